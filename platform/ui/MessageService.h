#pragma once
#include <QList>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <mutex>

class QDialog;
class QFontMetrics;
class QMessageBox;
class QSize;
class QWidget;

namespace ui {

enum class Answer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

// One message box or dialog shown while the service was scripted.
struct ShownMessage {
    QString kind;  // "information", "warning", "error", "question" or the dialog's kind
    QString title;
    QString text;
    Answer answer = Answer::Ok;
    int dialogResult = 0; // the result handed back by execDialog
};

// Every message box, confirmation and modal dialog of the program goes through
// here. Scripted mode (tests) never enters a modal loop: it records what would
// have been shown and hands back queued answers, or the default answer.
class MessageService {
public:
    static MessageService& instance();

    Answer information(QWidget* parent, const QString& title, const QString& text);
    Answer warning(QWidget* parent, const QString& title, const QString& text);
    Answer error(QWidget* parent, const QString& title, const QString& text);
    Answer question(QWidget* parent, const QString& title, const QString& text,
                    QList<Answer> buttons = {Answer::Yes, Answer::No},
                    Answer defaultAnswer = Answer::Yes);

    // Runs a modal dialog: dialog.exec() in real use. Scripted, it records
    // (kind, text), sets the dialog's result and returns it without showing it.
    // An error box ("ErrorBox") whose text is on an error box still open is
    // not shown a second time over it (QDialog::Rejected). Letters and digits
    // typed while an error box is up go, once it is answered, to the control
    // that has the focus then.
    int execDialog(QDialog& dialog, const QString& kind, const QString& text);

    void setScripted(bool scripted);
    bool isScripted() const;
    // Answers for the next message boxes, in order. An answer that is not one
    // of the box's buttons is a fault of the test and throws std::logic_error.
    void pushAnswer(Answer answer);
    // Results for the next dialogs, in order (default when none: QDialog::Accepted).
    void pushDialogResult(int result);
    // A handler for the next dialog: it may fill the dialog's widgets and
    // returns the dialog's result, as if the user had done it.
    void pushDialogHandler(std::function<int(QDialog&)> handler);
    int pendingAnswers() const;
    int pendingDialogResults() const;
    void clearQueues();

    QList<ShownMessage> shown() const;
    void clearShown();

private:
    MessageService() = default;
    Answer box(int icon, QWidget* parent, const QString& kind, const QString& title,
               const QString& text, const QList<Answer>& buttons, Answer defaultAnswer);

    mutable std::mutex mutex_;
    bool scripted_ = false;
    QList<QString> openErrorBoxes_; // texts of the error boxes being shown
    std::deque<Answer> answers_;
    std::deque<std::function<int(QDialog&)>> dialogResults_;
    QList<ShownMessage> shown_;
};

// Turns scripting on for a test, starting from empty queues and an empty
// record, and puts the previous mode back when it goes out of scope.
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    MessageService& service() const { return MessageService::instance(); }
    QList<ShownMessage> shown() const { return service().shown(); }

private:
    bool previous_;
};

QString answerName(Answer answer);

// The largest a message window may grow to show its text whole: most of the
// screen of parent (the primary one without a parent), and never more than
// a 1280 × 800 screen holds.
QSize messageWindowLimit(const QWidget* parent);
// The text with each word wider than width (a long path, an archive's name)
// broken into lines that fit, each ending after the last folder separator,
// "_", "-" or "." that fits (where the width ends when none does): shown
// whole, never shortened. Spaces and line breaks stay as they are.
QString wrapLongWords(const QString& text, const QFontMetrics& metrics, int width);
// A message box whose text would be taller than messageWindowLimit shows
// the text in an area that scrolls; a shorter one stays as Qt lays it out.
// Either is wide enough for its title beside the title bar's buttons (up to
// messageWindowLimit).
void fitMessageBox(QMessageBox& box);

// Holds back the keys typed into a window while it is up (an error box):
// printable keys without Ctrl or Alt are kept from it and handed, by
// release(), to the control that has the focus once the window is gone.
// Other keys (Enter, Esc, Space, Tab) reach the window as usual.
class HeldKeys : public QObject {
public:
    explicit HeldKeys(QWidget* window);
    ~HeldKeys() override;
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

    // The keys held so far, as their texts.
    QString text() const;
    // Sends the held keys, after the events now pending (the focus moves of
    // the caller), to the focus widget of that moment.
    void release();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* window_;
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    QList<Key> keys_;
};

} // namespace ui
