/*
 * Lets a date be typed whole over a selection, in a plain line edit and in a date picker. Both
 * keep the digits and separators typed since the selection as one run and, at each key, work the
 * result out again from the state the run began in. The line edit has its text rebuilt by
 * dateTypedOver, while the picker gets its start date back and the whole run typed into it once
 * more. Another key, a mouse press or the focus leaving ends the run.
 */
#include "DateEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace ui {

namespace {

// Some keyboard layouts need Shift for the digits, so a modifier pressed by itself must not end a
// run.
bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr;
}

// The date pieces of a text: a day, a month and a year.
constexpr int kDatePieces = 3;

} // namespace

// ---- a date typed over part of a text ----------------------------------------------------

DateTextTyped dateTypedOver(const QString& before, int selectionStart, int selectionLength, const QString& run)
{
    const QString head = before.left(selectionStart);
    const QString plain = head + run + before.mid(selectionStart + selectionLength);
    if (plain.count(QLatin1Char('.')) < kDatePieces)
        return {plain, int(head.size() + run.size())};

    const QStringList typed = run.split(QLatin1Char('.'));
    const int from = int(head.count(QLatin1Char('.')));
    // Over the selected year, "13." makes "01.02.13.": two pieces typed from index 2 would need
    // four, so the run alone becomes the text and the cursor goes to its end.
    if (from + typed.size() > kDatePieces)
        return {run, int(run.size())};
    const QStringList old = before.split(QLatin1Char('.'));
    QStringList pieces = old.mid(0, from);
    pieces += typed;
    const int cursor = int(pieces.join(QLatin1Char('.')).size());
    // Only the old pieces beyond those typed come back. The run "5.6" over the month of
    // "01.02.2025" fills pieces 1 and 2, leaves none to append and gives "01.5.6".
    pieces += old.mid(pieces.size());
    return {pieces.join(QLatin1Char('.')), cursor};
}

DateTextTyping::DateTextTyping(QLineEdit* edit)
    : QObject(edit), edit_(edit)
{
    edit->installEventFilter(this);
}

bool DateTextTyping::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusOut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        running_ = false;
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool plainKey = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const bool digit = plainKey && text.size() == 1 && text.at(0).isDigit();
        const bool separator = plainKey && (text == QLatin1String(".") || text == QLatin1String(","));
        if (!digit && !separator) {
            if (!isModifierKey(key->key()))
                running_ = false;
            break;
        }
        if (edit_->isReadOnly())
            break;
        // Only a digit over a selection starts a run; a separator there, or typing without a
        // selection, is left to the edit. The text and the selection are kept now because the
        // insert below replaces both.
        if (!running_ && digit && edit_->hasSelectedText()) {
            running_ = true;
            before_ = edit_->text();
            start_ = edit_->selectionStart();
            length_ = int(edit_->selectedText().size());
            run_.clear();
        }
        if (!running_)
            break;
        run_ += digit ? text.at(0) : QChar(u'.');
        const DateTextTyped typed = dateTypedOver(before_, start_, length_, run_);
        // Typed, not set: the edit's validator and textEdited see it.
        edit_->selectAll();
        edit_->insert(typed.text);
        edit_->setCursorPosition(typed.cursor);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

DateEdit::DateEdit(QWidget* parent)
    : QDateEdit(parent)
{
    // A click places a new selection: what was typed before is done.
    lineEdit()->installEventFilter(this);
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool digit = plain && text.size() == 1 && text.at(0).isDigit();
    const bool separator = plain && (text == QLatin1String(".") || text == QLatin1String(","));
    if (!digit && !separator) {
        if (!isModifierKey(event->key())) {
            endRun();
            sectionCompleted_ = false;
        }
        QDateEdit::keyPressEvent(event);
        return;
    }
    const QChar c = digit ? text.at(0) : QChar(u'.');
    QLineEdit* edit = lineEdit();
    if (!running_ && digit && edit->hasSelectedText() && sectionCount() > 0) {
        running_ = true;
        run_.clear();
        // The date before the first digit is kept, since replayRun starts from it at each key.
        // With the whole text selected the run begins at the first section.
        runDate_ = date();
        runSection_ = edit->selectedText() == edit->text() ? 0 : sectionOfPosition(edit->selectionStart());
    }
    event->accept();
    if (!running_) {
        typeKey(c);
        return;
    }
    run_ += c;
    replayRun();
}

void DateEdit::typeKey(QChar c)
{
    if (c == QLatin1Char('.')) {
        // After "13" the picker has left the day by itself, so the dot in "13." is dropped; sent
        // on, it would step over the month.
        if (sectionCompleted_) {
            sectionCompleted_ = false;
            return;
        }
        QKeyEvent point(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
        QDateEdit::keyPressEvent(&point);
        return;
    }
    const int before = currentSectionIndex();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
    QDateEdit::keyPressEvent(&key);
    // A changed section index is how the picker's own move shows. In the last section there is
    // nowhere to go, so the flag stays false.
    sectionCompleted_ = currentSectionIndex() != before;
}

// Counts groups of digits up to the position: in "01.02.2025" position 3 is in the second group,
// index 1. The caller has made sure that there is at least one section, as the bounds need.
int DateEdit::sectionOfPosition(int position) const
{
    const QString text = lineEdit()->text();
    int section = -1;
    bool inDigits = false;
    for (int i = 0; i < text.size() && i <= position; ++i) {
        const bool isDigit = text.at(i).isDigit();
        if (isDigit && !inDigits)
            ++section;
        inDigits = isDigit;
    }
    return qBound(0, section, sectionCount() - 1);
}

// Walks the run without touching the picker, keeping the section, the digits in it and their
// value. From the year, "13." fails at the dot, as no section follows; from the month, "13" fills
// the month and further digits go to the year.
bool DateEdit::fitsFrom(int from, const QString& run) const
{
    const auto width = [this](int i) {
        return sectionAt(i) == YearSection && displayFormat().contains(QLatin1String("yyyy")) ? 4 : 2;
    };
    // A section the picker leaves once no further digit can make it valid.
    const auto full = [this, &width](int i, int digits, int value) {
        if (digits >= width(i))
            return true;
        // A 4 can only be the day 4, as 40 is past 31, while a 3 waits for a second digit.
        if (sectionAt(i) == DaySection)
            return value * 10 > 31;
        if (sectionAt(i) == MonthSection)
            return value * 10 > 12;
        return false;
    };
    const int count = sectionCount();
    int section = from;
    int digits = 0;
    int value = 0;
    bool completed = false;
    for (const QChar c : run) {
        if (c == QLatin1Char('.')) {
            if (completed || digits == 0) {
                completed = false;
                continue;
            }
            // A step past the last section.
            if (section + 1 >= count)
                return false;
            ++section;
            digits = value = 0;
            continue;
        }
        completed = false;
        if (section >= count)
            return false;
        ++digits;
        value = value * 10 + c.digitValue();
        if (full(section, digits, value)) {
            ++section;
            digits = value = 0;
            completed = true;
        }
    }
    return true;
}

void DateEdit::replayRun()
{
    // More than the sections from the selected one can hold: a whole date.
    const int from = runSection_ > 0 && !fitsFrom(runSection_, run_) ? 0 : runSection_;
    const QDate before = date();
    {
        // Only the date the run ends at is told.
        const QSignalBlocker quiet(this);
        setDate(runDate_);
        setCurrentSectionIndex(from);
        setSelectedSection(sectionAt(from));
        sectionCompleted_ = false;
        for (const QChar c : run_)
            typeKey(c);
    }
    // Compared with the date after the previous key, not with runDate_, so listeners hear of a
    // change once and of an unchanged date not at all.
    if (date() != before) {
        emit dateTimeChanged(dateTime());
        emit dateChanged(date());
    }
}

void DateEdit::endRun()
{
    running_ = false;
    run_.clear();
}

void DateEdit::focusOutEvent(QFocusEvent* event)
{
    endRun();
    sectionCompleted_ = false;
    QDateEdit::focusOutEvent(event);
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        endRun();
        sectionCompleted_ = false;
    }
    return QDateEdit::eventFilter(watched, event);
}

} // namespace ui
