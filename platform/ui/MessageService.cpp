#include "MessageService.h"

#include <QDialog>
#include <QMessageBox>

#include <stdexcept>

namespace ui {

namespace {

QMessageBox::StandardButton toButton(Answer a)
{
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

Answer fromButton(int button, Answer fallback)
{
    switch (button) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: return fallback;
    }
}

} // namespace

QString answerName(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return QStringLiteral("Ok");
    case Answer::Cancel: return QStringLiteral("Cancel");
    case Answer::Yes: return QStringLiteral("Yes");
    case Answer::No: return QStringLiteral("No");
    case Answer::Abort: return QStringLiteral("Abort");
    case Answer::Retry: return QStringLiteral("Retry");
    case Answer::Ignore: return QStringLiteral("Ignore");
    }
    return QString();
}

MessageService& MessageService::instance()
{
    static MessageService service;
    return service;
}

Answer MessageService::information(QWidget* parent, const QString& title, const QString& text)
{
    return box(QMessageBox::Information, parent, QStringLiteral("information"), title, text,
               {Answer::Ok}, Answer::Ok);
}

Answer MessageService::warning(QWidget* parent, const QString& title, const QString& text)
{
    return box(QMessageBox::Warning, parent, QStringLiteral("warning"), title, text,
               {Answer::Ok}, Answer::Ok);
}

Answer MessageService::error(QWidget* parent, const QString& title, const QString& text)
{
    return box(QMessageBox::Critical, parent, QStringLiteral("error"), title, text,
               {Answer::Ok}, Answer::Ok);
}

Answer MessageService::question(QWidget* parent, const QString& title, const QString& text,
                                QList<Answer> buttons, Answer defaultAnswer)
{
    if (buttons.isEmpty())
        buttons = {Answer::Yes, Answer::No};
    return box(QMessageBox::Question, parent, QStringLiteral("question"), title, text, buttons,
               defaultAnswer);
}

Answer MessageService::box(int icon, QWidget* parent, const QString& kind, const QString& title,
                           const QString& text, const QList<Answer>& buttons, Answer defaultAnswer)
{
    {
        std::lock_guard lock(mutex_);
        if (scripted_) {
            Answer answer = defaultAnswer;
            if (!answers_.empty()) {
                answer = answers_.front();
                answers_.pop_front();
                if (!buttons.contains(answer))
                    throw std::logic_error(
                        QStringLiteral("Scripted answer %1 is not a button of \"%2\"")
                            .arg(answerName(answer), text)
                            .toStdString());
            }
            shown_.append(ShownMessage{kind, title, text, answer, 0});
            return answer;
        }
    }

    QMessageBox::StandardButtons std;
    for (Answer a : buttons)
        std |= toButton(a);
    QMessageBox mb(static_cast<QMessageBox::Icon>(icon), title, text, std, parent);
    if (buttons.contains(defaultAnswer))
        mb.setDefaultButton(toButton(defaultAnswer));
    const int pressed = mb.exec();
    // A box closed without a button (Esc on a box without Cancel) gives the
    // escape answer Qt chose; anything unknown counts as Cancel.
    return fromButton(pressed, Answer::Cancel);
}

int MessageService::execDialog(QDialog& dialog, const QString& kind, const QString& text)
{
    std::function<int(QDialog&)> handler;
    bool scripted = false;
    {
        std::lock_guard lock(mutex_);
        scripted = scripted_;
        if (scripted && !dialogResults_.empty()) {
            handler = std::move(dialogResults_.front());
            dialogResults_.pop_front();
        }
    }
    if (!scripted)
        return dialog.exec();
    qsizetype at = 0;
    {
        // Recorded before the handler runs, so that messages the handler
        // causes come after their dialog.
        std::lock_guard lock(mutex_);
        at = shown_.size();
        shown_.append(ShownMessage{kind, dialog.windowTitle(), text, Answer::Ok, 0});
    }
    // The handler runs unlocked: it may itself use the service.
    const int result = handler ? handler(dialog) : int(QDialog::Accepted);
    dialog.setResult(result);
    std::lock_guard lock(mutex_);
    if (at < shown_.size()) {
        shown_[at].answer = result == QDialog::Rejected ? Answer::Cancel : Answer::Ok;
        shown_[at].dialogResult = result;
    }
    return result;
}

void MessageService::setScripted(bool scripted)
{
    std::lock_guard lock(mutex_);
    scripted_ = scripted;
}

bool MessageService::isScripted() const
{
    std::lock_guard lock(mutex_);
    return scripted_;
}

void MessageService::pushAnswer(Answer answer)
{
    std::lock_guard lock(mutex_);
    answers_.push_back(answer);
}

void MessageService::pushDialogResult(int result)
{
    pushDialogHandler([result](QDialog&) { return result; });
}

void MessageService::pushDialogHandler(std::function<int(QDialog&)> handler)
{
    std::lock_guard lock(mutex_);
    dialogResults_.push_back(std::move(handler));
}

int MessageService::pendingAnswers() const
{
    std::lock_guard lock(mutex_);
    return int(answers_.size());
}

int MessageService::pendingDialogResults() const
{
    std::lock_guard lock(mutex_);
    return int(dialogResults_.size());
}

void MessageService::clearQueues()
{
    std::lock_guard lock(mutex_);
    answers_.clear();
    dialogResults_.clear();
}

QList<ShownMessage> MessageService::shown() const
{
    std::lock_guard lock(mutex_);
    return shown_;
}

void MessageService::clearShown()
{
    std::lock_guard lock(mutex_);
    shown_.clear();
}

ScriptedMessages::ScriptedMessages()
    : previous_(MessageService::instance().isScripted())
{
    auto& s = MessageService::instance();
    s.setScripted(true);
    s.clearQueues();
    s.clearShown();
}

ScriptedMessages::~ScriptedMessages()
{
    auto& s = MessageService::instance();
    s.clearQueues();
    s.clearShown();
    s.setScripted(previous_);
}

} // namespace ui
