#pragma once
#include <QDate>
#include <QDateEdit>
#include <QPointer>

class QKeyEvent;
class QLineEdit;

namespace ui {

// The date typed over a selected part of a date text ("dd.MM.yyyy"), by the
// rule the picker below follows: the pieces typed (split at ".") replace the
// pieces of the text from the selected one on, the pieces after them stay;
// what more pieces than the text has left can only be a whole date and
// replaces the text ("13.01.2025" over the selected year). A run typed
// inside one piece is typed as usual. before is the text the run began
// over, selectionStart and selectionLength its selection, run what has been
// typed since ("," already read as "."). The text and the cursor position
// after the run.
struct DateTextTyped {
    QString text;
    int cursor = 0;
};
DateTextTyped dateTypedOver(const QString& before, int selectionStart, int selectionLength, const QString& run);

// Typing into a date text edit by that rule: digits typed over a selection
// begin a run that separators and digits continue; any other key, a click
// or the focus leaving ends it. The edit's text changes as typed text does
// (textEdited, the validator). Owned by the edit.
class DateTextTyping : public QObject {
public:
    explicit DateTextTyping(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLineEdit> edit_;
    bool running_ = false;
    QString before_;
    int start_ = 0;
    int length_ = 0;
    QString run_;
};

// A date picker whose date can be typed whole, digits and separators, as in
// a text field. Typing over a selection replaces it: digits typed over a
// selected section change that section (and go on to the next ones), and
// what can only be a whole date ("13.01.2025" over the selected year) is
// taken as the whole date, from the first section. A separator typed right
// after a section completed by its digits (and so already left for the next
// one) is taken as that step, not as a second one that would skip a section;
// "," is typed as ".".
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One digit or separator as the picker types it.
    void typeKey(QChar c);
    // The section of the text at a cursor position.
    int sectionOfPosition(int position) const;
    // Whether the run typed from the section 'from' stays within the sections.
    bool fitsFrom(int from, const QString& run) const;
    // Types the run again over the date it started from.
    void replayRun();
    void endRun();

    bool sectionCompleted_ = false; // the last digit moved on to the next section
    // Digits and separators typed since they began over a selection.
    bool running_ = false;
    QString run_;
    QDate runDate_;
    int runSection_ = 0;
};

} // namespace ui
