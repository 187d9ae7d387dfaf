/*
 * Runs record forms: it checks fields as they are left, enables the save button while the form
 * differs from its starting values, and decides whether the dialog may close. FieldChecks sees the
 * focus leave an edit and queues that edit's check; saving drops the queued ones and runs the
 * checks in order. Buttons, Esc and the window's close box lead to requestClose, which saves or
 * asks and calls finish when closing is allowed. A form adds its controls, fills them and then
 * calls startChangeTimer, which stores the values compared later.
 */
#include "EditorDialog.h"

#include "DateEdit.h"
#include "FormTexts.h"
#include "MessageService.h"
#include "PlatformErrors.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

// Focus going to another window or a popup (a message box, a combo's list)
// does not leave the field.
bool leavesField(const QFocusEvent* event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isUpperAlnum(QChar c)
{
    return isAsciiDigit(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// An empty text passes, which lets AccountPartValidator accept a cleared field; syntheticAccount
// tests for it separately.
bool allDigits(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), isAsciiDigit);
}

// The error box of a failed full check: "<location>>> <class> - <message>".
void showCheckFailure(QWidget* parent, const QString& location, const std::exception& e)
{
    try {
        formTexts().showErrorBox(parent,
                                 location + QStringLiteral(">> ") + platform::exceptionClassName(e)
                                     + QStringLiteral(" - ") + platform::exceptionMessage(e),
                                 QStringLiteral("???"));
    } catch (...) {
        // The check has failed either way.
    }
}

// The inner parts of compound controls (a combo box's edit, a spin box's
// edit) belong to their control.
bool isInnerPart(const QWidget* w)
{
    const QWidget* p = w->parentWidget();
    return w->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QComboBox*>(p)
        || qobject_cast<const QAbstractSpinBox*>(p);
}

// Watches a button the user is pressing while an exit check runs: another
// window (a message box) or the mouse's release ends that press.
class PressWatch : public QObject {
public:
    explicit PressWatch(QAbstractButton* button)
        : button_(button)
    {
        if (button_)
            button_->installEventFilter(this);
    }
    ~PressWatch() override
    {
        if (button_)
            button_->removeEventFilter(this);
    }
    bool interrupted() const { return interrupted_; }

protected:
    // Only looks on and lets the event reach the button. A focus move inside the dialog is no
    // interruption, as the check itself may cause one.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            interrupted_ = true;
        else if (event->type() == QEvent::FocusOut && !leavesField(static_cast<QFocusEvent*>(event)))
            interrupted_ = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QAbstractButton> button_;
    bool interrupted_ = false;
};

} // namespace

// ---- FieldEdit ------------------------------------------------------------------------

FieldEdit::FieldEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void FieldEdit::setState(State state)
{
    state_ = state;
    QPalette p = palette();
    const QColor base = state == State::Focused ? QColor(Qt::yellow)
        : state == State::Failed                ? QColor(Qt::red)
                                                : QApplication::palette(this).color(QPalette::Base);
    p.setColor(QPalette::Base, base);
    setPalette(p);
}

void FieldEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Focus coming back from a message box or a popup gives the colour too, but keeps the cursor
    // and the selection as they were.
    setState(State::Focused);
    // After the mouse press that gave the focus has placed the cursor.
    if (!leavesField(event))
        return;
    if (entry_ == Entry::SelectAll) {
        QMetaObject::invokeMethod(this, &QLineEdit::selectAll, Qt::QueuedConnection);
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            deselect();
            end(false);
        },
        Qt::QueuedConnection);
}

void FieldEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A failed exit check turns it red afterwards.
    if (leavesField(event))
        setState(State::Normal);
}

// ---- FieldChecks ----------------------------------------------------------------------

FieldChecks::FieldChecks(QDialog* dialog)
    : QObject(dialog), dialog_(dialog)
{
}

void FieldChecks::add(QLineEdit* edit, Check check, WhenEmpty whenEmpty)
{
    if (!edit || checks_.contains(edit))
        return;
    order_.append(edit);
    checks_.insert(edit, std::move(check));
    whenEmpty_.insert(edit, whenEmpty);
    edit->installEventFilter(this);
    // The maps are keyed by address: an entry left behind would make a new edit at that address
    // look added already. order_ needs no such step, as its pointers turn null and runAll passes
    // over them.
    connect(edit, &QObject::destroyed, this, [this, edit] {
        checks_.remove(edit);
        whenEmpty_.remove(edit);
        refused_.remove(edit);
    });
}

void FieldChecks::setSkipTarget(QWidget* target)
{
    skipTarget_ = target;
}

void FieldChecks::skipNext()
{
    auto* focus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // Set only when a checked edit has the focus; otherwise no leaving would use the flag up now,
    // and it would silence a later check.
    skip_ = focus && checks_.contains(focus);
}

void FieldChecks::stop()
{
    stopped_ = true;
}

void FieldChecks::setEditState(QLineEdit* edit, FieldEdit::State state)
{
    if (!edit)
        return;
    if (auto* field = qobject_cast<FieldEdit*>(edit)) {
        field->setState(state);
        return;
    }
    QPalette p = edit->palette();
    const QColor base = state == FieldEdit::State::Focused ? QColor(Qt::yellow)
        : state == FieldEdit::State::Failed                ? QColor(Qt::red)
                                                           : QApplication::palette(edit).color(QPalette::Base);
    p.setColor(QPalette::Base, base);
    edit->setPalette(p);
}

// Runs ahead of the edit's own focus handlers and swallows nothing. A leaving is either skipped,
// spared because there is nothing new to say, or queued for runExitCheck with the widget that now
// has the focus.
bool FieldChecks::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut)
        return QObject::eventFilter(watched, event);
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || !checks_.contains(edit))
        return QObject::eventFilter(watched, event);
    const auto* focus = static_cast<QFocusEvent*>(event);
    if (!leavesField(focus))
        return QObject::eventFilter(watched, event);

    if (type == QEvent::FocusIn) {
        setEditState(edit, FieldEdit::State::Focused);
        if (!qobject_cast<FieldEdit*>(edit))
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

    setEditState(edit, FieldEdit::State::Normal);
    QWidget* next = QApplication::focusWidget();
    const bool skip = skip_ || (next && next == skipTarget_);
    skip_ = false;
    // inCheck_ holds while a check runs, so the focus moves a check makes do not start further
    // checks.
    if (skip || stopped_ || inCheck_ || !checks_.value(edit))
        return QObject::eventFilter(watched, event);
    if (sparing_) {
        // An empty field is judged on save: leaving it says nothing yet; a
        // refusal is said once for a text.
        if (edit->text().trimmed().isEmpty() && whenEmpty_.value(edit) == WhenEmpty::Skip)
            return QObject::eventFilter(watched, event);
        // The refused text is remembered per edit: the same text gets only the red mark back, a
        // changed one is checked again.
        const auto refused = refused_.constFind(edit);
        if (refused != refused_.constEnd() && *refused == edit->text()) {
            // Still red, once the edit has painted its leaving.
            QPointer<QLineEdit> left(edit);
            QMetaObject::invokeMethod(
                this,
                [left] {
                    if (left && !left->hasFocus())
                        setEditState(left.data(), FieldEdit::State::Failed);
                },
                Qt::QueuedConnection);
            return QObject::eventFilter(watched, event);
        }
    }
    // The check, and its error box, once the focus has arrived; a full check
    // (the save) meanwhile takes its place.
    QPointer<QLineEdit> left(edit);
    QPointer<QWidget> target(next);
    const bool mouse = focus->reason() == Qt::MouseFocusReason;
    // A queued call cannot be taken back, so it carries the present number and does nothing if
    // generation_ has moved on when its turn comes.
    const quint64 generation = generation_;
    QMetaObject::invokeMethod(
        this,
        [this, left, target, mouse, generation] {
            if (generation == generation_)
                runExitCheck(left.data(), target.data(), mouse);
        },
        Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

// Called from the event queue, so the edit may be gone or the checks stopped by now. A refusal, or
// a check that did not run through, ends with the edit red and its text in refused_.
void FieldChecks::runExitCheck(QLineEdit* edit, QWidget* next, bool mouse)
{
    if (stopped_ || !edit || !checks_.contains(edit))
        return;
    const Check check = checks_.value(edit);
    // A button the user is pressing (the press gave it the focus, its
    // release has not come yet): a check that moves the focus would cancel
    // the press, and the click would be lost without a word.
    QPointer<QAbstractButton> pressed(mouse ? qobject_cast<QAbstractButton*>(next) : nullptr);
    if (pressed && !pressed->isDown())
        pressed = nullptr;
    const PressWatch watch(pressed.data());
    bool passed = false;
    inCheck_ = true;
    const bool ran = guardHandler(dialog_, [&] { passed = check(next); });
    // A check that passes may move on (to the next field, to a picker); a
    // control the user clicked keeps the focus all the same (with sparing
    // exits), and so does a button being pressed, whose press goes on to
    // its click. A failed check has said why in its error box.
    const bool keepPress = pressed && !watch.interrupted();
    QPointer<QWidget> target(next);
    QWidget* now = QApplication::focusWidget();
    // The focus is put back only if it has moved within this dialog; when a check has sent it to
    // another window, it stays there.
    if (ran && passed && ((sparing_ && mouse) || keepPress) && target && now != target
        && target->window() == dialog_ && now && now->window() == dialog_ && target->isEnabled()
        && target->isVisible() && target->focusPolicy() != Qt::NoFocus)
        target->setFocus(Qt::MouseFocusReason);
    // A button that loses the focus also loses its pressed state, and the release would then give
    // no click. Setting it down again restores the press.
    if (ran && passed && keepPress && pressed && pressed->hasFocus() && pressed->isEnabled() && !pressed->isDown())
        pressed->setDown(true);
    // A refusal ends the press as its error box does on the screen.
    if (!(ran && passed) && pressed && pressed->isDown())
        pressed->setDown(false);
    // Cleared only after the focus moves above, which must not count as leaving a field.
    inCheck_ = false;
    if (ran && passed) {
        refused_.remove(edit);
        if (!edit->hasFocus())
            setEditState(edit, FieldEdit::State::Normal);
    } else {
        refused_.insert(edit, edit->text());
        setEditState(edit, FieldEdit::State::Failed);
    }
}

// Runs the checks in the order the edits were added and stops at the first refusal, so one failed
// save marks one edit. An exception counts as a refusal, and current then names the edit whose
// check threw.
bool FieldChecks::runAll(const QString& location)
{
    dropPending();
    inCheck_ = true;
    bool passed = true;
    QLineEdit* current = nullptr;
    try {
        for (const QPointer<QLineEdit>& edit : std::as_const(order_)) {
            current = edit.data();
            const Check check = checks_.value(current);
            if (!current || !check)
                continue;
            // No widget is taking the focus here, so checks must cope with null as their target.
            if (!check(nullptr)) {
                passed = false;
                break;
            }
        }
    } catch (const std::exception& e) {
        showCheckFailure(dialog_, location, e);
        passed = false;
    }
    inCheck_ = false;
    if (!passed)
        setEditState(current, FieldEdit::State::Failed);
    return passed;
}

// ---- Validators -----------------------------------------------------------------------

QValidator::State AccountPartValidator::validate(QString& input, int& /*pos*/) const
{
    return input.size() <= 3 && allDigits(input) ? Acceptable : Invalid;
}

QValidator::State AmountValidator::validate(QString& input, int& /*pos*/) const
{
    // The comma is changed in the input itself, so "1,5" appears as "1.5" while it is typed.
    input.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression shape(QStringLiteral("^-?[0-9]*(\\.[0-9]*)?$"));
    if (!shape.match(input).hasMatch())
        return Invalid;
    // "-", "." and "-." lead to a number; "" is no amount yet, which the
    // check reads as 0.00.
    const bool hasDigit = std::any_of(input.cbegin(), input.cend(), [](QChar c) { return c.isDigit(); });
    return hasDigit || input.isEmpty() ? Acceptable : Intermediate;
}

// Qt calls this when editing ends on a text that is not Acceptable: a lone "-" is cleared, and
// fieldcheck::amount turns an empty text into "0.00".
void AmountValidator::fixup(QString& input) const
{
    input.replace(QLatin1Char(','), QLatin1Char('.'));
    int pos = 0;
    if (validate(input, pos) != Acceptable)
        input.clear();
}

DateValidator::DateValidator(QObject* parent)
    : QValidator(parent)
{
    // The typing helper belongs to the edit and dies with it, so no pointer is kept. With a parent
    // that is not a line edit, only the comma rule applies.
    if (auto* edit = qobject_cast<QLineEdit*>(parent))
        new DateTextTyping(edit);
}

QValidator::State DateValidator::validate(QString& input, int& /*pos*/) const
{
    input.replace(QLatin1Char(','), QLatin1Char('.'));
    return Acceptable;
}

LimitValidator::LimitValidator(QLineEdit* edit, Chars chars, int limit)
    : QValidator(edit), chars_(chars), limit_(limit), previous_(edit->text())
{
    // Follows texts set by code as well as typed ones, so validate compares with what the edit
    // held just before.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { previous_ = t; });
}

// Compares the new text with the previous one, so a stored text that breaks the rule can still be
// corrected. With a limit of 5 and 8 characters present, deleting one passes although 7 is over
// the limit, and adding one is refused. A limit of 0 or less means no limit.
QValidator::State LimitValidator::validate(QString& input, int& /*pos*/) const
{
    if (chars_ == Chars::UpperAlnum)
        input = input.toUpper();
    if (foreign(input) > foreign(previous_))
        return Invalid;
    if (limit_ > 0 && input.size() > limit_ && input.size() > previous_.size())
        return Invalid;
    return Acceptable;
}

qsizetype LimitValidator::foreign(const QString& text) const
{
    if (chars_ == Chars::Any)
        return 0;
    const auto allowed = chars_ == Chars::Digits ? isAsciiDigit : isUpperAlnum;
    return std::count_if(text.cbegin(), text.cend(), [allowed](QChar c) { return !allowed(c); });
}

// ---- Common field checks ----------------------------------------------------------------

namespace fieldcheck {

namespace {

bool fail(QLineEdit* edit, const QString& message)
{
    formTexts().showErrorBox(edit->window(), message, QStringLiteral("001"));
    if (edit->isEnabled())
        edit->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace

// Pads on success: "21" becomes "021", and a longer number stays whole. "000" is refused because
// its value is 0, and so is a number too long for toLongLong, which also reads as 0.
bool syntheticAccount(QLineEdit* edit)
{
    const QString text = edit->text();
    if (text.isEmpty() || !allDigits(text) || text.toLongLong() <= 0) {
        const FormTexts& t = formTexts();
        return fail(edit, t.errorText(1) + QStringLiteral(" a ") + t.errorText(8) + QStringLiteral("!!"));
    }
    edit->setText(text.rightJustified(3, QLatin1Char('0')));
    return true;
}

// Refuses nothing: an empty text becomes "000" and "5" becomes "005".
bool analyticAccount(QLineEdit* edit)
{
    edit->setText(edit->text().rightJustified(3, QLatin1Char('0')));
    return true;
}

// Returns where the focus is going, which is the picker if this call sent it there. With su
// filled, "5" in au becomes "005" and an empty au "000"; with su empty, au is left as typed. Going
// back to su offers no picker, so the user can fill it in.
QWidget* completeAnalyticAccount(QLineEdit* su, QLineEdit* au, QWidget* picker, QWidget* next, bool offerPicker)
{
    QWidget* toward = next;
    const bool suEmpty = su->text().isEmpty();
    if (suEmpty && au->text().isEmpty() && toward != su) {
        // Nothing typed on this side: the picker is offered.
        if (offerPicker && picker->isEnabled()) {
            picker->setFocus(Qt::OtherFocusReason);
            toward = picker;
        }
    } else if (!suEmpty && au->text().isEmpty() && toward != su) {
        au->setText(QStringLiteral("000"));
    }
    if (!suEmpty)
        au->setText(au->text().rightJustified(3, QLatin1Char('0')));
    return toward;
}

// Rewrites the text with two decimals: "12,5" becomes "12.50" and an empty text "0.00". What is no
// number is left as it stands, and the check still passes.
bool amount(QLineEdit* edit)
{
    const QString text = edit->text().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = text.isEmpty();
    const double value = ok ? 0.0 : text.toDouble(&ok);
    // The typing filter lets only numbers in; a text set otherwise stays.
    if (!ok)
        return true;
    edit->setText(QString::number(value, 'f', 2));
    return true;
}

bool requiredText(QLineEdit* edit, const QString& suffix)
{
    if (!edit->text().trimmed().isEmpty())
        return true;
    return fail(edit, formTexts().errorText(1) + suffix);
}

} // namespace fieldcheck

// ---- EditorDialog -----------------------------------------------------------------------

EditorDialog::EditorDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    Panel_Main = panel;
    Panel_Main->setObjectName(QStringLiteral("Panel_Main"));
    // The first Esc parks the focus here; a second Esc closes the dialog.
    // Only Esc puts it here: a click on the panel, or on a button that takes
    // no focus (a picker's), must leave the focus, and the field's exit
    // check, where they are.
    Panel_Main->setFocusPolicy(Qt::NoFocus);

    form_ = new QFormLayout;
    BitBtn_Ulozit = new QPushButton(QStringLiteral("Uložiť"), Panel_Main);
    BitBtn_Ulozit->setObjectName(QStringLiteral("BitBtn_Ulozit"));
    BitBtn_Ulozit->setEnabled(false);
    BitBtn_Cancel = new QPushButton(QStringLiteral("Koniec"), Panel_Main);
    BitBtn_Cancel->setObjectName(QStringLiteral("BitBtn_Cancel"));
    connect(BitBtn_Ulozit, &QPushButton::clicked, this, [this] { requestClose(true); });
    connect(BitBtn_Cancel, &QPushButton::clicked, this, [this] { requestClose(false); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn_Ulozit);
    buttons->addWidget(BitBtn_Cancel);
    auto* inner = new QVBoxLayout(Panel_Main);
    inner->addLayout(form_);
    inner->addStretch();
    inner->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Panel_Main);

    checks_ = new FieldChecks(this);
    // Moving the focus to "Koniec" starts no exit check, so a user who gives up is not told about
    // a half-filled field.
    checks_->setSkipTarget(BitBtn_Cancel);

    Timer_ChangedRecord = new QTimer(this);
    Timer_ChangedRecord->setObjectName(QStringLiteral("Timer_ChangedRecord"));
    Timer_ChangedRecord->setInterval(100);
    connect(Timer_ChangedRecord, &QTimer::timeout, this, [this] { Timer_ChangedRecordTimer(); });

    installKeyFilters();
}

EditorDialog::~EditorDialog()
{
    // The edits lose the focus while they go: no check, no tick any more.
    closing_ = true;
    checks_->stop();
    Timer_ChangedRecord->stop();
}

int EditorDialog::execModal()
{
    return MessageService::instance().execDialog(*this, objectName(), windowTitle());
}

// The panel owns the edit; the caller must not delete it through a second owner. A maxLength of 0
// or less keeps Qt's own limit. The edit gets its exit check, its place in the change watch and
// the dialog's key handling here.
FieldEdit* EditorDialog::addEdit(const QString& objectName, const QString& label, int maxLength,
                                 FieldChecks::Check check, FieldChecks::WhenEmpty whenEmpty)
{
    auto* edit = new FieldEdit(Panel_Main);
    edit->setObjectName(objectName);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    auto* caption = new QLabel(label, Panel_Main);
    caption->setBuddy(edit);
    form_->addRow(caption, edit);
    checks_->add(edit, std::move(check), whenEmpty);
    watch(edit);
    edit->installEventFilter(this);
    return edit;
}

// Watching the same control twice only renews its tab order. The value stored here is provisional,
// as startChangeTimer takes the values again. Spin boxes have no signal connected, so the timer
// finds their changes at its next tick.
void EditorDialog::watch(QWidget* control)
{
    if (!control)
        return;
    // The fields come first in the tab order, the buttons last.
    QWidget::setTabOrder(control, BitBtn_Ulozit);
    QWidget::setTabOrder(BitBtn_Ulozit, BitBtn_Cancel);
    for (const QPointer<QWidget>& w : std::as_const(watched_))
        if (w == control)
            return;
    watched_.append(control);
    initial_.insert(control, currentValue(control));
    // "Uložiť" follows a change at once; the timer keeps it right for
    // changes no signal tells of.
    const auto follow = [this] {
        // The timer is idle while a form is being filled before startChangeTimer, so loading
        // values does not turn the button on.
        if (Timer_ChangedRecord->isActive())
            BitBtn_Ulozit->setEnabled(isChanged());
    };
    if (auto* e = qobject_cast<QLineEdit*>(control))
        connect(e, &QLineEdit::textChanged, this, follow);
    else if (auto* c = qobject_cast<QComboBox*>(control))
        connect(c, &QComboBox::currentIndexChanged, this, follow);
    else if (auto* b = qobject_cast<QAbstractButton*>(control))
        connect(b, &QAbstractButton::toggled, this, follow);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(control))
        connect(t, &QPlainTextEdit::textChanged, this, follow);
    else if (auto* t = qobject_cast<QTextEdit*>(control))
        connect(t, &QTextEdit::textChanged, this, follow);
}

void EditorDialog::setButtonNavigation(bool on)
{
    buttonNavigation_ = on;
}

// Turns a control's state into a text to compare. A combo box counts by index, so another text at
// the same index is no change; a type not handled here gives an empty text and never seems
// changed.
QString EditorDialog::currentValue(QWidget* control) const
{
    if (auto* e = qobject_cast<QLineEdit*>(control))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(control))
        return QString::number(c->currentIndex());
    if (auto* b = qobject_cast<QAbstractButton*>(control))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* t = qobject_cast<QPlainTextEdit*>(control))
        return t->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(control))
        return t->toPlainText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(control))
        return s->text();
    return {};
}

// A new record counts as changed from the start, so it can be saved untouched.
bool EditorDialog::isChanged() const
{
    return newRecord_ || valuesChanged();
}

// Compares with the stored values, not with past edits: typing the old text back makes the form
// unchanged again. Deleted controls are passed over.
bool EditorDialog::valuesChanged() const
{
    for (const QPointer<QWidget>& w : watched_)
        if (w && currentValue(w.data()) != initial_.value(w.data()))
            return true;
    return false;
}

// Call it once the controls hold the record's values: what they hold now is the unchanged state,
// and anything filled in later counts as a change. Clearing first also drops the entries of
// deleted controls.
void EditorDialog::startChangeTimer(int intervalMs)
{
    initial_.clear();
    for (const QPointer<QWidget>& w : std::as_const(watched_))
        if (w)
            initial_.insert(w.data(), currentValue(w.data()));
    newWhenPrepared_ = newRecord_;
    installKeyFilters();
    Timer_ChangedRecord->setInterval(intervalMs);
    BitBtn_Ulozit->setEnabled(isChanged());
    if (!closing_)
        Timer_ChangedRecord->start();
}

void EditorDialog::Timer_ChangedRecordTimer()
{
    const bool running = Timer_ChangedRecord->isActive();
    Timer_ChangedRecord->stop();
    BitBtn_Ulozit->setEnabled(isChanged());
    if (running && !closing_)
        Timer_ChangedRecord->start();
}

// ---- Checks, save and close ---------------------------------------------------------------

bool EditorDialog::controllBeforePost()
{
    return checks_->runAll(location("controllBeforePost"));
}

bool EditorDialog::runFullCheck()
{
    // A field left by the click that saves is judged here, once.
    checks_->dropPending();
    try {
        return controllBeforePost();
    } catch (const std::exception& e) {
        showCheckFailure(this, location("controllBeforePost"), e);
        return false;
    }
}

bool EditorDialog::checkAndSave()
{
    if (!runFullCheck())
        return false;
    bool written = false;
    // A save that does not run through and one that returns false both leave the dialog open,
    // since closeAllowed passes the result on.
    if (!guarded([&] { written = ulozitUdaje(); }, location("ulozitUdaje")))
        return false;
    // A later failure does not reset this: one successful write makes finish report Accepted, even
    // if the dialog is then closed without saving.
    if (written)
        saved_ = true;
    return written;
}

// Decides without closing anything. With withSave, or after Yes, the answer is whether the save
// went through, so a failed save keeps the dialog open. No lets it close unsaved, and Abort keeps
// it open.
bool closeAllowed(QDialog* dialog, bool withSave, bool changed, const std::function<bool()>& checkAndSave)
{
    if (withSave)
        return checkAndSave();
    if (!changed)
        return true;
    const Answer a = MessageService::instance().question(dialog, dialog->windowTitle(),
                                                         formTexts().confirmationText(10) + QStringLiteral("?"),
                                                         {Answer::Yes, Answer::No, Answer::Abort}, Answer::Yes);
    if (a == Answer::Yes)
        return checkAndSave();
    return a == Answer::No;
}

void EditorDialog::requestClose(bool withSave)
{
    if (closing_)
        return;
    bool close = false;
    // Nothing typed into an offered record: there is nothing to lose. A
    // record new when the form was prepared is the form's proposal.
    const bool offered = offeredSet_ ? offered_ : newWhenPrepared_ && newRecord_;
    // An offered record left untouched closes without a question, though isChanged would be true
    // for it. By default, a record that became new only after the preparation still asks.
    const bool changed = offered ? valuesChanged() : isChanged();
    guarded([&] { close = closeAllowed(this, withSave, changed, [this] { return checkAndSave(); }); },
            location("requestClose"));
    if (close)
        finish();
}

void EditorDialog::finish()
{
    // Set before QDialog::done, so that a close event on the way is accepted and a further
    // requestClose does nothing.
    closing_ = true;
    checks_->stop();
    Timer_ChangedRecord->stop();
    QDialog::done(saved_ ? QDialog::Accepted : QDialog::Rejected);
}

// Calls from outside, such as accept(), are turned into a close request and their result number is
// dropped; finish works the result out from saved_.
void EditorDialog::done(int result)
{
    if (closing_) {
        QDialog::done(result);
        return;
    }
    requestClose(false);
}

void EditorDialog::reject()
{
    requestClose(false);
}

void EditorDialog::closeEvent(QCloseEvent* event)
{
    if (!closing_)
        requestClose(false);
    // requestClose may have set closing_ through finish, so the flag is tested again here instead
    // of using else.
    if (closing_)
        event->accept();
    else
        event->ignore();
}

bool EditorDialog::guarded(const std::function<void()>& body, const QString& location)
{
    return guardHandler(this, body, location);
}

QString EditorDialog::location(const char* method) const
{
    return QString::fromLatin1(metaObject()->className()) + QLatin1Char('.') + QString::fromLatin1(method);
}

// ---- Keys ---------------------------------------------------------------------------------

void EditorDialog::installKeyFilters()
{
    // Called again whenever controls may have been added; installing the same filter twice does
    // not make it run twice.
    const QList<QWidget*> controls = findChildren<QWidget*>();
    for (QWidget* w : controls) {
        // A combo box's inner edit would be taken for a line edit, and Down would leave the box
        // instead of changing its item.
        if (isInnerPart(w))
            continue;
        if (w == Panel_Main || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
            || qobject_cast<QAbstractButton*>(w))
            w->installEventFilter(this);
    }
}

void EditorDialog::showEvent(QShowEvent* event)
{
    installKeyFilters();
    // What the form did before the user first sees it is its preparation.
    if (!shown_) {
        shown_ = true;
        newWhenPrepared_ = newRecord_;
    }
    QDialog::showEvent(event);
}

void EditorDialog::escape(QWidget* focus)
{
    if (!focus || focus == Panel_Main || focus == this) {
        requestClose(false);
        return;
    }
    // The field is left as it is: no check, no red mark.
    checks_->skipNext();
    // skipNext has to come first, because setFocus makes the field lose the focus at once.
    Panel_Main->setFocus(Qt::OtherFocusReason);
}

// True means the key is used up here. A combo box keeps Up and Down for its list and moves by Left
// and Right; a check box has no key for going back. The check box is tested before the general
// button case, as it is a QAbstractButton too and must not depend on buttonNavigation_.
bool EditorDialog::handleKey(QWidget* control, QKeyEvent* event)
{
    const int k = event->key();
    if (k == Qt::Key_Escape) {
        escape(control);
        return true;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    bool next = false;
    bool previous = false;
    if (qobject_cast<QLineEdit*>(control)) {
        next = !shift && (enter || k == Qt::Key_Down);
        previous = !shift && k == Qt::Key_Up;
    } else if (qobject_cast<QComboBox*>(control)) {
        next = !shift && (enter || k == Qt::Key_Right);
        previous = !shift && k == Qt::Key_Left;
    } else if (qobject_cast<QCheckBox*>(control)) {
        next = !shift && (enter || k == Qt::Key_Right);
    } else if (qobject_cast<QAbstractButton*>(control) && buttonNavigation_) {
        next = !shift && (enter || k == Qt::Key_Down || k == Qt::Key_Right);
        previous = k == Qt::Key_Left || k == Qt::Key_Up;
    }
    if (next)
        focusNextChild();
    else if (previous)
        focusPreviousChild();
    return next || previous;
}

bool EditorDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* control = qobject_cast<QWidget*>(watched);
        if (control && control->window() == this && handleKey(control, static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void EditorDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc from controls without the filter arrives here. QDialog's own handling would call reject
    // and miss the step of parking the focus first.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        escape(QApplication::focusWidget());
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ui
