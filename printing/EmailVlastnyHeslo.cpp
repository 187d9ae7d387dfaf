/*
 * Reads the SMTP account from its INI file and finds the password that belongs to it, without
 * leaving that password in the file. citatEmailUcet returns the account and hands a password still
 * found there to uchovat, which puts it into the keyring or into session memory. hesloPreServer
 * later looks in these two places and, when both have nothing, asks with the TFEmailHeslo dialog.
 * The pair of host and user links the two calls, so a moved password is found again only under the
 * pair it was stored with.
 */
#include "EmailVlastnyHeslo.h"

#include "IniFile.h"
#include "MailSender.h"
#include "MessageService.h"
#include "PasswordStore.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSmtp = QStringLiteral("SMTP");
const QString kConnSettings = QStringLiteral("Email/connSettings.ini");

// Keeps a password: in the keyring when one answers, else (or when the
// keyring refuses it) in this session's memory. True for the keyring.
bool uchovat(const QString& host, const QString& user, const QString& heslo)
{
    auto& store = mail::passwordStore();
    if (store.available()) {
        // A mail::Error from the write is not passed on: the password goes to session memory
        // below, and the false result lets the caller tell the user. Other exceptions leave the
        // function.
        try {
            store.write(host, user, heslo);
            return true;
        } catch (const mail::Error&) {
        }
    }
    mail::sessionPasswords().write(host, user, heslo);
    return false;
}

} // namespace

EmailUcet citatEmailUcet(QWidget* owner, const QString& defaultHost)
{
    const QString subor = platform::programPath(kConnSettings);
    ini::IniFile ini(subor);
    EmailUcet ucet;
    ucet.from = ini.readString(kSmtp, QStringLiteral("From")).trimmed();
    ucet.username = ini.readString(kSmtp, QStringLiteral("Username")).trimmed();
    ucet.host = ini.readString(kSmtp, QStringLiteral("Host")).trimmed();
    ucet.port = ini.readString(kSmtp, QStringLiteral("Port")).trimmed();
    ucet.caFile = ini.readString(kSmtp, QStringLiteral("CaFile")).trimmed();
    if (!ini.valueExists(kSmtp, QStringLiteral("Password")))
        return ucet;

    // Unlike the other fields the password is not trimmed, since spaces at its ends can be part of
    // it.
    const QString heslo = ini.readString(kSmtp, QStringLiteral("Password"));
    const QString host = ucet.host.isEmpty() ? defaultHost.trimmed() : ucet.host;
    // Without the server and the user nothing could keep it, and nothing is
    // sent either: it is moved at the first send with a whole account.
    if (!heslo.isEmpty() && (host.isEmpty() || ucet.username.isEmpty()))
        return ucet;
    const QString title = QGuiApplication::applicationDisplayName();
    // Keeping comes before deleting: if uchovat throws, the key is still in the file. An empty
    // password is not stored, but its key is removed all the same.
    const bool doKlucenky = !heslo.isEmpty() && uchovat(host, ucet.username, heslo);
    try {
        ini.beginBatch();
        ini.deleteKey(kSmtp, QStringLiteral("Password"));
        ini.commit();
    } catch (const platform::PlainException& e) {
        ui::MessageService::instance().warning(
            owner, title,
            QStringLiteral("Heslo v súbore %1 nemožno odstrániť: %2\nOdstráňte kľúč „Password“ zo súboru ručne.")
                .arg(kConnSettings, e.message()));
        // The account stays usable: a password that was there has been kept above. With the key
        // still in the file, the next call tries the move again.
        return ucet;
    }
    ui::MessageService::instance().information(
        owner, title,
        doKlucenky ? QStringLiteral("Heslo zo súboru %1 bolo presunuté do kľúčenky a zo súboru odstránené.")
                         .arg(kConnSettings)
                   : QStringLiteral("Heslo zo súboru %1 bolo zo súboru odstránené; kľúčenka nie je dostupná, "
                                    "heslo sa pamätá len do ukončenia programu.")
                         .arg(kConnSettings));
    return ucet;
}

std::optional<QString> hesloPreServer(QWidget* owner, const QString& host, const QString& user)
{
    auto& store = mail::passwordStore();
    const bool klucenka = store.available();
    if (klucenka) {
        if (auto heslo = store.read(host, user))
            return heslo;
    }
    // Asked even when a keyring answers, because uchovat puts a password here when the keyring
    // refuses the write.
    if (auto heslo = mail::sessionPasswords().read(host, user))
        return heslo;

    TFEmailHeslo dialog(owner, host, user, klucenka);
    if (ui::MessageService::instance().execDialog(dialog, QStringLiteral("TFEmailHeslo"), user + QLatin1Char('@') + host)
        != QDialog::Accepted)
        return std::nullopt;
    const QString heslo = dialog.heslo();
    // An accepted but empty field counts as no password, the same as a cancelled dialog.
    if (heslo.isEmpty())
        return std::nullopt;
    // With a keyring present and the box unticked the password is returned but stored nowhere, so
    // the next call asks again. Without a keyring zapamatat() is false, which leads to the session
    // branch.
    if (dialog.zapamatat()) {
        if (!uchovat(host, user, heslo))
            ui::MessageService::instance().warning(owner, QGuiApplication::applicationDisplayName(),
                                                   QStringLiteral("Heslo nemožno uložiť do kľúčenky; pamätá sa len "
                                                                  "do ukončenia programu."));
    } else if (!klucenka) {
        // Asked once a session where nothing can keep it longer.
        mail::sessionPasswords().write(host, user, heslo);
    }
    return heslo;
}

TFEmailHeslo::TFEmailHeslo(QWidget* parent, const QString& host, const QString& user, bool keyringAvailable)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFEmailHeslo"));
    setWindowTitle(QStringLiteral("Heslo"));
    auto* layout = new QVBoxLayout(this);
    // The two-argument arg() fills both places in one pass, so a "%2" inside the user name stays
    // as it is.
    auto* text = new QLabel(QStringLiteral("Heslo pre %1 na serveri %2:").arg(user, host), this);
    text->setObjectName(QStringLiteral("Label_Heslo"));
    // The user and host come from outside the program; as plain text, markup characters in them
    // are shown as written.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);
    Edit_Heslo = new QLineEdit(this);
    Edit_Heslo->setObjectName(QStringLiteral("Edit_Heslo"));
    Edit_Heslo->setEchoMode(QLineEdit::Password);
    layout->addWidget(Edit_Heslo);
    CheckBox_Zapamatat = new QCheckBox(QStringLiteral("Zapamätať heslo"), this);
    CheckBox_Zapamatat->setObjectName(QStringLiteral("CheckBox_Zapamatat"));
    // Without a keyring nothing could keep it beyond this session.
    CheckBox_Zapamatat->setEnabled(keyringAvailable);
    layout->addWidget(CheckBox_Zapamatat);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BitBtn_OK"));
    ok->setDefault(true);
    auto* zrusit = buttons->addButton(QStringLiteral("Zrušiť"), QDialogButtonBox::RejectRole);
    zrusit->setObjectName(QStringLiteral("BitBtn_Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString TFEmailHeslo::heslo() const
{
    return Edit_Heslo->text();
}

bool TFEmailHeslo::zapamatat() const
{
    // A disabled box counts as unticked whatever its state, so the keyring is not tried if it was
    // missing when the dialog opened.
    return CheckBox_Zapamatat->isEnabled() && CheckBox_Zapamatat->isChecked();
}
