/*
 * Puts messages and modal dialogs in front of the user, or, while scripted, records them and
 * answers from queues without opening a window. The message calls all end in box(), which builds a
 * QMessageBox and widens or wraps it through fitMessageBox before exec(); dialogs built by the
 * caller go through execDialog. One mutex guards the mode, the queues, the record and the list of
 * open error boxes. It is released before a modal loop or a dialog handler runs, because either
 * may call the service again. HeldKeys filters the application's key presses while an error box is
 * up and replays them afterwards.
 */
#include "MessageService.h"

#include "DbError.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTextDocument>
#include <QWidget>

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
    // Reached only by a value outside the enumeration. The switch has no default, so that
    // compilers can warn when an Answer is added without a case.
    return QMessageBox::Ok;
}

// Takes an int because QMessageBox::exec() returns one; a code without a matching Answer becomes
// fallback.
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

// The screen a window of parent shows on; the primary one without a parent.
const QScreen* screenOf(const QWidget* parent)
{
    return parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
}

// Marks a box that fitMessageBox gave room for its title.
constexpr const char* kTitleRoom = "marlitTitleRoom";
// What a title bar takes beside its title: the icon and three buttons on
// either side of a centred title.
constexpr int kTitleBarButtons = 200;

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

// Works on the available area, without task bars. An area of 1920 × 1040 is first capped to 1280 ×
// 800 and gives 1152 × 720; one of 1024 × 728 gives 921 × 655. Multiplying before dividing
// matters, as 9 / 10 alone is 0 in integers.
QSize messageWindowLimit(const QWidget* parent)
{
    const QScreen* screen = screenOf(parent);
    const QSize area = screen ? screen->availableGeometry().size() : QSize(1280, 800);
    return QSize(qMin(area.width(), 1280) * 9 / 10, qMin(area.height(), 800) * 9 / 10);
}

namespace {

// Where a long word may end a line: after a folder's separator or a joint
// of a file name.
bool lineMayEndAfter(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('-')
        || c == QLatin1Char('.');
}

// Cuts line after line off the front of the word until the rest fits. Each pass takes at least one
// character, even when width is smaller than a single character, so the loop ends.
QString breakWord(const QString& word, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    QString rest = word;
    while (rest.size() > 1 && metrics.horizontalAdvance(rest) > width) {
        qsizetype fit = 1;
        while (fit < rest.size() && metrics.horizontalAdvance(rest.left(fit + 1)) <= width)
            ++fit;
        // A cut here would part the two halves of a surrogate pair, so it moves one unit back.
        // Index fit exists, because the whole rest is known to be wider than width.
        if (fit > 1 && rest.at(fit).isLowSurrogate())
            --fit;
        qsizetype cut = fit;
        // Looks backwards for a joint, but not into the first third, so that a line does not
        // become very short. With fit 12 it tries cuts 12 down to 5; if none follows a joint, the
        // cut stays at 12.
        for (qsizetype i = fit; i > fit / 3; --i) {
            if (lineMayEndAfter(rest.at(i - 1))) {
                cut = i;
                break;
            }
        }
        lines << rest.left(cut);
        rest = rest.mid(cut);
    }
    lines << rest;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Copies the white space between words unchanged and replaces only words that are too wide. Pieces
// that fit are left alone by a second run, so wrapping the same text again at that width does not
// break them further.
QString wrapLongWords(const QString& text, const QFontMetrics& metrics, int width)
{
    static const QRegularExpression word(QStringLiteral("\\S+"));
    QString out;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& m : word.globalMatch(text)) {
        out += text.mid(from, m.capturedStart() - from);
        const QString w = m.captured();
        out += metrics.horizontalAdvance(w) > width ? breakWord(w, metrics, width) : w;
        from = m.capturedEnd();
    }
    // The white space after the last word, or the whole text if it holds no word.
    return out + text.mid(from);
}

// Works on the parts QMessageBox builds for itself, found by Qt's internal label name and its grid
// layout; if either is not there, the box is left as it is. An existing ScrollArea_Message means
// that the box was already fitted.
void fitMessageBox(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!label || !grid || box.findChild<QScrollArea*>(QStringLiteral("ScrollArea_Message")))
        return;
    const QSize limit = messageWindowLimit(box.parentWidget());
    // The scroll area marks only boxes with a long text. This property keeps a second call on a
    // shorter one from adding another spacer.
    if (!box.property(kTitleRoom).toBool()) {
        // Qt widens a box for its title by 50 pixels only: the title bar's
        // icon and buttons then cut a title longer than the text
        // ("Expo… Dane)"). Title bars draw it bold, in the title font.
        box.setProperty(kTitleRoom, true);
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        // A title 300 pixels wide asks for 500; one of 1100 would ask for 1300 and is held to the
        // limit, 1152 on a large screen.
        const int room = qMin(limit.width(), QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kTitleBarButtons);
        // A spacer of no height in a new last row, across all columns, sets a least width for the
        // grid without moving its other rows. The grid takes ownership of it.
        grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      qMax(1, grid->columnCount()));
    }
    // Qt's own box is at most half the screen wide, 500 pixels, and at most
    // the screen less 480 pixels; its icon and margins take about 150 of it.
    const QScreen* screen = screenOf(box.parentWidget());
    const int screenWidth = screen ? screen->availableGeometry().width() : 1280;
    // A screen 1920 wide gives min(960, 500, 1440) - 150 = 350; one 800 wide gives min(400, 500,
    // 320) - 150 = 170. The floor of 150 keeps the width positive on very narrow screens.
    const int width = qMax(150, qMin(qMin(screenWidth / 2, 500), screenWidth - 480) - 150);
    // Text that looks like markup is not wrapped: its tags would be measured as words although
    // they are not displayed, and a line break could land inside one.
    if (label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()))
        label->setText(wrapLongWords(label->text(), label->fontMetrics(), width));
    // Part of the limit is kept for what surrounds the text: a limit 720 high leaves 600 for the
    // label. The height is measured after wrapping, since the added line breaks make the text
    // taller.
    const int room = limit.height() - 120;
    if (label->heightForWidth(width) <= room)
        return;
    auto* scroll = new QScrollArea(&box);
    scroll->setObjectName(QStringLiteral("ScrollArea_Message"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The label follows the width of the viewport and wraps there, which is why no horizontal bar
    // is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setBackgroundRole(QPalette::NoRole);
    // replaceWidget hands back the old layout item, which the caller must delete. The item does
    // not own the label, so the label lives on and is adopted by the scroll area in the next step.
    delete grid->replaceWidget(label, scroll);
    scroll->setWidget(label);
    // Must follow setWidget, which switches the label's background filling on; without this the
    // text would stand on a patch of its own.
    label->setAutoFillBackground(false);
    // The bar's width is added so that the label keeps the width it was measured with: 350 and a
    // bar of 16 make 366.
    scroll->setFixedSize(width + scroll->verticalScrollBar()->sizeHint().width(), room);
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
    // A list passed empty means the same as the default argument.
    if (buttons.isEmpty())
        buttons = {Answer::Yes, Answer::No};
    return box(QMessageBox::Question, parent, QStringLiteral("question"), title, text, buttons,
               defaultAnswer);
}

// The text is settled before the two modes part, so the record holds what the window would show.
// Questions keep their text as given.
Answer MessageService::box(int icon, QWidget* parent, const QString& kind, const QString& title,
                           const QString& shownText, const QList<Answer>& buttons, Answer defaultAnswer)
{
    // A failure that only waited too long for another user's write is told
    // as such, never with the engine's text.
    const QString text =
        kind != QLatin1String("question") && db::isBusyFailure(shownText) ? db::busyMessage() : shownText;
    {
        // The lock ends with this block. exec() below runs an event loop in which other code may
        // ask for a message, and std::mutex cannot be locked twice by one thread.
        std::lock_guard lock(mutex_);
        if (scripted_) {
            Answer answer = defaultAnswer;
            // A queued answer is taken off before it is checked, so one that does not fit is used
            // up, and the throw leaves no entry in the record. Only queued answers are checked
            // against the buttons, not the default.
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
    // Needs the title, text and buttons in place, and has to come before exec() shows the box.
    fitMessageBox(mb);
    const int pressed = mb.exec();
    // A box closed without a button (Esc on a box without Cancel) gives the
    // escape answer Qt chose; anything unknown counts as Cancel.
    return fromButton(pressed, Answer::Cancel);
}

// The check for an error box already open comes before the queue is touched, so a suppressed box
// uses up no queued result and leaves no record. The mode is read once; a handler that changes it
// does not affect the dialog it runs for.
int MessageService::execDialog(QDialog& dialog, const QString& kind, const QString& text)
{
    const bool errorBox = kind == QLatin1String("ErrorBox");
    std::function<int(QDialog&)> handler;
    bool scripted = false;
    {
        std::lock_guard lock(mutex_);
        // Two checks of one action may find the same fault: one box says it.
        if (errorBox && openErrorBoxes_.contains(text))
            return QDialog::Rejected;
        scripted = scripted_;
        if (scripted && !dialogResults_.empty()) {
            handler = std::move(dialogResults_.front());
            dialogResults_.pop_front();
        }
    }
    // Keeps the text listed for as long as the call lasts. The destructor takes it off again on
    // every way out, also when a handler throws; otherwise later error boxes with this text would
    // be suppressed.
    struct OpenBox {
        MessageService* service;
        QString text;
        bool on;
        OpenBox(MessageService* s, const QString& t, bool o)
            : service(s), text(t), on(o)
        {
            if (on) {
                std::lock_guard lock(service->mutex_);
                service->openErrorBoxes_.append(text);
            }
        }
        ~OpenBox()
        {
            if (on) {
                std::lock_guard lock(service->mutex_);
                service->openErrorBoxes_.removeOne(text);
            }
        }
    } open(this, text, errorBox);
    if (!scripted) {
        if (!errorBox)
            return dialog.exec();
        // What the user typed on, not seeing the box come up, is not lost in it.
        HeldKeys held(&dialog);
        const int result = dialog.exec();
        // Has to follow exec(): queued earlier, the keys would be delivered by the dialog's own
        // event loop, while the dialog still has the focus.
        held.release();
        return result;
    }
    qsizetype at = 0;
    {
        // Recorded before the handler runs, so that messages the handler
        // causes come after their dialog.
        std::lock_guard lock(mutex_);
        // Remembers the entry's place, because the handler may add more. With the dialog at index
        // 2 and a message from the handler at 3, the result still goes into entry 2.
        at = shown_.size();
        shown_.append(ShownMessage{kind, dialog.windowTitle(), text, Answer::Ok, 0});
    }
    // The handler runs unlocked: it may itself use the service.
    const int result = handler ? handler(dialog) : int(QDialog::Accepted);
    // Lets callers read dialog.result() as they would after exec(), which
    // ProgressDialog::execModal does. The handler's return value replaces a result it set on the
    // dialog itself.
    dialog.setResult(result);
    std::lock_guard lock(mutex_);
    // The handler may have called clearShown(), and then the place may no longer exist.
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

// Wrapped as a handler so that plain results and handlers share one queue and keep their common
// order.
void MessageService::pushDialogResult(int result)
{
    pushDialogHandler([result](QDialog&) { return result; });
}

// An empty function also takes a place in the queue; execDialog then answers QDialog::Accepted.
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

// Returns a copy made under the lock, so the caller can walk through it while further messages are
// recorded.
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

// The former mode is read in the initialiser, before scripting goes on. Of an outer scope, a
// nested one restores the mode but not the queues or the record, which it empties on entry and on
// exit.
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

namespace ui {

// The filter sits on the application, since a key press goes to the child widget with the focus
// and a filter on the window alone would miss it.
HeldKeys::HeldKeys(QWidget* window)
    : window_(window)
{
    qApp->installEventFilter(this);
}

// Does nothing after release(), which has removed the filter already. Keys not released by then
// are dropped.
HeldKeys::~HeldKeys()
{
    qApp->removeEventFilter(this);
}

QString HeldKeys::text() const
{
    QString out;
    for (const Key& k : keys_)
        out += k.text;
    return out;
}

// Returning true swallows the event, false lets it go on. The application filter also sees events
// for objects that are not widgets, so the type is tested before the cast.
bool HeldKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != window_)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const QString text = key->text();
    // Shift is not in this list, so capital letters are held like small ones.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Arrow and function keys carry no text, Enter and Esc a control character, and Space counts
    // as white space, so they all pass. "a", "7" and "?" are held.
    if (text.size() != 1 || !text.at(0).isPrint() || text.at(0).isSpace())
        return false;
    keys_.append({key->key(), key->modifiers(), text});
    return true;
}

// The keys move into a local list that the queued call copies, because this object may be gone
// when the call runs; in execDialog it is a local variable. A second release() finds no keys and
// sends nothing.
void HeldKeys::release()
{
    qApp->removeEventFilter(this);
    if (keys_.isEmpty())
        return;
    const QList<Key> keys = std::move(keys_);
    keys_.clear();
    // The application is the receiver, not this object: Qt drops queued calls whose receiver has
    // been destroyed.
    QMetaObject::invokeMethod(
        qApp,
        [keys] {
            for (const Key& k : keys) {
                // Asked anew for each key, since a key may move the focus. Once no widget has it,
                // the remaining keys are dropped.
                QWidget* focus = QApplication::focusWidget();
                if (!focus)
                    return;
                QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
                QApplication::sendEvent(focus, &press);
                QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
                QApplication::sendEvent(focus, &release);
            }
        },
        Qt::QueuedConnection);
}

} // namespace ui
