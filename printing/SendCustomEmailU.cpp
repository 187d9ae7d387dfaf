/*
 * Sends one e-mail on a worker thread while a modal progress form waits on it, then tells the user
 * the outcome. The settings are stored first and gathered into an account and a message at each
 * send, so port, CA file and timeouts must be set before setSettings, which sends at once. Input
 * is checked before the worker is made. The worker keeps the result in its own fields, and odoslat
 * reads them after the form's modal run to choose the message and the return value.
 */
#include "SendCustomEmailU.h"

#include "MessageService.h"
#include "PasswordStore.h"
#include "ProgressDialog.h"
#include "WindowPlacement.h"
#include "Worker.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include <atomic>

namespace {

// Both timeouts are in seconds and shared by every CSendCustomEmail object, so setTimeouts on one
// changes the later sends of the others.
int connectTimeout = 30;
int replyTimeout = 60;

class TOdosielanieThread : public ui::Worker {
public:
    TOdosielanieThread(const mail::Account& account, const mail::Message& message, QObject* parent)
        : ui::Worker(parent), account_(account), message_(message)
    {
    }

    void prerusit() { cancelled_ = true; }
    bool odoslany() const { return sent_; }
    QString chyba() const { return error_; }
    mail::Error::Kind druhChyby() const { return kind_; }

protected:
    // Only a mail::Error is caught here. Any other exception leaves Execute with error_ empty and
    // kind_ still Other, which odoslat relies on when it picks the text.
    void Execute() override
    {
        try {
            mail::send(account_, message_, [this] { return cancelled_.load(); });
            sent_ = true;
        } catch (const mail::Error& e) {
            error_ = e.message();
            kind_ = e.kind();
        }
    }

private:
    mail::Account account_;
    mail::Message message_;
    // Atomic because the button sets it on the main thread while mail::send polls it from the
    // worker. It is never lowered, so a worker serves one send.
    std::atomic<bool> cancelled_{false};
    // Read on the main thread once the worker has ended.
    bool sent_ = false;
    QString error_;
    mail::Error::Kind kind_ = mail::Error::Kind::Other;
};

// The small progress form of a send.
class TFOdosielanieEmailu : public ui::ProgressDialog {
public:
    TFOdosielanieEmailu(QWidget* owner, TOdosielanieThread* worker)
        : ui::ProgressDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("TFOdosielanieEmailu"));
        setProgressLook(260, 90);
        auto* label = new QLabel(QStringLiteral("Odosielanie…"), this);
        label->setObjectName(QStringLiteral("Label_Odosielanie"));
        // Label and button are both centred on a width of 260: 12 + 236 + 12 and 80 + 100 + 80.
        // Changing the width means changing both.
        label->setGeometry(12, 12, 236, 22);
        label->setAlignment(Qt::AlignCenter);
        auto* prerusit = new QPushButton(QStringLiteral("Prerušiť"), this);
        prerusit->setObjectName(QStringLiteral("BitBtn_Prerusit"));
        prerusit->setGeometry(80, 48, 100, 28);
        // The lambda holds the bare worker pointer, so the worker must exist for as long as the
        // button can be clicked.
        QObject::connect(prerusit, &QPushButton::clicked, this, [worker, prerusit] {
            worker->prerusit();
            prerusit->setEnabled(false);
        });
        setWorker(worker);
        ui::centerOnOwner(this);
    }
};

} // namespace

CSendCustomEmail::CSendCustomEmail(QWidget* owner) : owner_(owner) {}

void CSendCustomEmail::setConnection(int port, const QString& caFile)
{
    globPort = port;
    globCaFile = caFile;
}

void CSendCustomEmail::setTimeouts(int connectSeconds, int replySeconds)
{
    connectTimeout = connectSeconds;
    replyTimeout = replySeconds;
}

// Seven of the eight parameters are strings, so swapped arguments still compile. Returns true only
// when the mail was sent.
bool CSendCustomEmail::setSettings(const QString& parHost, const QString& parFrom, const QString& parTo,
                                   const QString& parSubject, const QString& parAttachment,
                                   const QString& parUsername, const QString& parPassword,
                                   const QStringList& parBody)
{
    globHost = parHost;
    globFrom = parFrom;
    globTo = parTo;
    globSubject = parSubject;
    globAttachment = parAttachment;
    globUsername = parUsername;
    globPassword = parPassword;
    globBody = parBody;
    return odoslat();
}

bool CSendCustomEmail::odoslat()
{
    // Cleared first so that a send never shows the error or login refusal of the one before.
    lastError_.clear();
    loginRefused_ = false;

    mail::Account account;
    account.host = globHost.trimmed();
    account.port = globPort;
    account.user = globUsername;
    account.password = globPassword;
    account.caFile = globCaFile;
    account.connectTimeoutSeconds = connectTimeout;
    account.replyTimeoutSeconds = replyTimeout;
    mail::Message message;
    message.from = globFrom;
    message.recipients = mail::splitAddresses(globTo);
    message.subject = globSubject;
    message.bodyLines = globBody;
    message.attachment = globAttachment;

    auto& messages = ui::MessageService::instance();
    const QString title = QGuiApplication::applicationDisplayName();
    try {
        // Bad input is told without the progress form.
        mail::check(account, message);
    } catch (const mail::Error& e) {
        lastError_ = e.message();
        messages.error(owner_, title, QStringLiteral("ERROR: ") + lastError_);
        return false;
    }

    auto* worker = new TOdosielanieThread(account, message, nullptr);
    TFOdosielanieEmailu form(owner_, worker);
    form.startWorker();
    form.execModal(QStringLiteral("TFOdosielanieEmailu"), globTo);

    if (worker->odoslany()) {
        messages.information(owner_, title, QStringLiteral("Email bol úspešne odoslaný!"));
        return true;
    }
    // An empty chyba() means the failure did not come with a mail::Error text, so the worker's own
    // failureMessage() is used.
    lastError_ = worker->chyba().isEmpty() ? worker->failureMessage() : worker->chyba();
    if (worker->druhChyby() == mail::Error::Kind::Login) {
        // The password kept for this server and user is the wrong one.
        loginRefused_ = true;
        // Removed under the trimmed account.host, not globHost, and from both stores, so neither
        // keeps the refused password.
        mail::passwordStore().remove(account.host, account.user);
        mail::sessionPasswords().remove(account.host, account.user);
    }
    messages.error(owner_, title, QStringLiteral("ERROR: ") + lastError_);
    return false;
}
