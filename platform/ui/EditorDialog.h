#pragma once
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QValidator>

#include <functional>

class QFormLayout;
class QPushButton;
class QShowEvent;
class QTimer;

namespace ui {

// The one edit of the editor dialogs: yellow with its text selected while it
// has the focus, red after its exit check failed, the window colour otherwise.
// Its exit check is owned by a FieldChecks object (below).
class FieldEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class State { Normal, Focused, Failed };
    // What entering the edit does to its text: select it all, so that typing
    // replaces it, or put the cursor after it, so that typing completes it
    // (a proposed beginning such as "Banka - ").
    enum class Entry { SelectAll, CursorAtEnd };
    explicit FieldEdit(QWidget* parent = nullptr);
    void setState(State state);
    State state() const { return state_; }
    void setEntry(Entry entry) { entry_ = entry; }
    Entry entry() const { return entry_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    State state_ = State::Normal;
    Entry entry_ = Entry::SelectAll;
};

// Exit checks and focus colours of a dialog's edits (FieldEdit or any
// QLineEdit registered here). On leaving an edit its check runs after the
// focus change has finished and is told which widget took the focus; no check
// runs when the focus goes to the skip target ("Koniec") or after skipNext()
// (the first Esc). A failed check turns the edit red; the check itself shows
// its error box and may move the focus (the edits it passes over meanwhile
// are not checked). The focus going to another window or a popup is not
// leaving the edit. With sparing exits (setSparingExits) the user's typing
// comes first: an empty edit is judged when the record is saved, not when it
// is left (unless registered with WhenEmpty::Check); an edit left unchanged
// after its check refused it is not refused again until it changes; a check
// that passes leaves the focus on the control the user clicked. A button
// whose press left the edit keeps that press through a passing check, so
// that its release clicks it, whatever the check did with the focus; a
// failing check's error box ends it. A full check (runAll) takes the place of
// the exit checks still waiting. Used by EditorDialog and by dialogs with a
// layout of their own (the basic settings).
class FieldChecks : public QObject {
    Q_OBJECT
public:
    using Check = std::function<bool(QWidget* next)>;
    // With sparing exits, whether the exit check runs when the edit is left
    // empty: Skip for checks that judge, Check for those that complete it.
    enum class WhenEmpty { Skip, Check };
    explicit FieldChecks(QDialog* dialog);

    // Registers an edit; its check (may be empty) runs on exit and, in
    // registration order, in runAll().
    void add(QLineEdit* edit, Check check, WhenEmpty whenEmpty = WhenEmpty::Skip);
    void setSkipTarget(QWidget* target);
    void setSparingExits(bool on) { sparing_ = on; }
    // The next exit check is skipped (Esc leaves a field as it is); only
    // while the focus is in one of the registered edits.
    void skipNext();
    // Stops every pending and future exit check (the dialog is closing).
    void stop();
    // Drops the exit checks waiting to run: a full check takes their place.
    void dropPending() { ++generation_; }
    // Every check in registration order (told no widget), stopping at the
    // first failure, which turns its edit red; an exception counts as failure
    // and is shown in the error box as <location> + ">> " + the exception's
    // class name + " - " + its message, with "???".
    bool runAll(const QString& location);

    // The colour of a state on any edit (FieldEdit::setState for a FieldEdit).
    static void setEditState(QLineEdit* edit, FieldEdit::State state);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void runExitCheck(QLineEdit* edit, QWidget* next, bool mouse);

    QDialog* dialog_;
    QList<QPointer<QLineEdit>> order_;
    QHash<QLineEdit*, Check> checks_;
    QHash<QLineEdit*, WhenEmpty> whenEmpty_;
    QHash<QLineEdit*, QString> refused_; // the text an exit check refused last
    bool sparing_ = false;
    QPointer<QWidget> skipTarget_;
    bool skip_ = false;
    bool stopped_ = false;
    bool inCheck_ = false; // a check runs: the focus it moves leaves no field
    quint64 generation_ = 0; // a full check drops the exit checks queued before it
};

// Typing filters of the common fields; a paste obeys them too.
// An account part (synthetic "SU" or analytic "AU"): digits only, at most 3.
class AccountPartValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
// An amount: a comma becomes a decimal point; only what reads as a number
// (a leading minus, one point) is kept.
class AmountValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};
// A date: a comma is typed as a point. On a line edit (its parent) a date
// typed over a selected part of the text follows the rule of DateTextTyping
// (DateEdit.h), as the date pickers take it.
class DateValidator : public QValidator {
public:
    explicit DateValidator(QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
};
// The characters an edit lets in and how long its text may grow (limit 0:
// no limit); UpperAlnum turns letters to capitals. A text the form set that
// breaks the rule (longer, or with other characters) stays as it is and can
// still be shortened.
class LimitValidator : public QValidator {
public:
    enum class Chars { Any, Digits, UpperAlnum };
    LimitValidator(QLineEdit* edit, Chars chars, int limit);
    void setLimit(int limit) { limit_ = limit; }
    int limit() const { return limit_; }
    State validate(QString& input, int& pos) const override;

private:
    qsizetype foreign(const QString& text) const;

    Chars chars_;
    int limit_;
    QString previous_;
};

// The common checks. Each shows its error box (formTexts()) and puts the
// focus back into the edit on failure; on success it may rewrite the text.
namespace fieldcheck {
// Synthetic account: non-empty whole number > 0, padded to 3 digits.
// Failure: error text 1 + " a " + error text 8 + "!!", code "001".
bool syntheticAccount(QLineEdit* edit);
// Analytic account: padded to 3 digits ("" gives "000"); always passes.
bool analyticAccount(QLineEdit* edit);
// The analytic number of an account side as its edit is left toward next
// (null in a full check): with both numbers empty and next not the
// synthetic edit, the focus goes to the side's picker when offerPicker and
// the picker is enabled; a typed synthetic number fills an empty analytic
// one with "000" (unless next is the synthetic edit) and pads it to 3
// digits. Returns where the focus is headed: next, or the picker.
QWidget* completeAnalyticAccount(QLineEdit* su, QLineEdit* au, QWidget* picker, QWidget* next, bool offerPicker);
// Amount: "" or a number, rewritten with two decimals ("" gives "0.00").
bool amount(QLineEdit* edit);
// Required text: not only blanks. Failure: error text 1 + suffix, code "001".
bool requiredText(QLineEdit* edit, const QString& suffix = QStringLiteral("!!"));
} // namespace fieldcheck

// The close protocol's decision: with "Uložiť" (withSave) check and save;
// otherwise a changed record asks confirmation text 10 + "?" with Yes (check
// and save), No (close) and Abort (stay); an unchanged one closes. True when
// the dialog may close. Failures of checkAndSave pass to the caller.
bool closeAllowed(QDialog* dialog, bool withSave, bool changed, const std::function<bool()>& checkAndSave);

// The base of the editor dialogs: Panel_Main with the fields, "Uložiť"
// (BitBtn_Ulozit) and "Koniec" (BitBtn_Cancel), the change timer, the keys
// and the close protocol, on every close path (both buttons only ask the
// dialog to close; Esc, the close box and done() go the same way):
//  - "Uložiť": full check, then save; stays open when either fails.
//  - otherwise, when changed: confirmation text 10 + "?" with Yes, No, Abort;
//    Yes checks and saves (stays open on failure), No closes, Abort stays.
//  - unchanged (a new record the form only proposed included): closes at once.
//    A record that was new when the form was prepared (startChangeTimer, or
//    the first showing) is one the form proposed, unless the form says
//    otherwise (setOfferedRecord): untouched, there is nothing to lose.
// Keys: the first Esc parks the focus on Panel_Main without checking the
// field, a second Esc closes; Enter/Down and Up move between edits, Enter/
// Right and Left between combo boxes, Enter/Right on check boxes, and, with
// setButtonNavigation, Enter/Down/Right and Left/Up between buttons.
// No exception leaves a handler: it is shown in the error box with "???" and
// the dialog stays open.
class EditorDialog : public QDialog {
    Q_OBJECT
public:
    explicit EditorDialog(QWidget* parent = nullptr);
    ~EditorDialog() override;

    QWidget* Panel_Main = nullptr;
    QPushButton* BitBtn_Ulozit = nullptr; // "Uložiť"
    QPushButton* BitBtn_Cancel = nullptr; // "Koniec"
    QTimer* Timer_ChangedRecord = nullptr;

    // Shows the dialog modally through ui::MessageService::execDialog (kind =
    // objectName()); returns the dialog's result.
    int execModal();
    // True when a save succeeded while the dialog was open.
    bool isSaved() const { return saved_; }
    bool isChanged() const;

    // The close protocol; withSave as "Uložiť" does.
    void requestClose(bool withSave);
    // The change timer's tick: "Uložiť" enabled exactly when changed.
    void Timer_ChangedRecordTimer();

protected:
    // ---- set-up -----------------------------------------------------------------
    QFormLayout* fieldsLayout() const { return form_; }
    // A labelled FieldEdit on Panel_Main (objectName, caption, maximum length
    // (0 none)), its exit check registered and its text watched for changes.
    FieldEdit* addEdit(const QString& objectName, const QString& label, int maxLength,
                       FieldChecks::Check check = {},
                       FieldChecks::WhenEmpty whenEmpty = FieldChecks::WhenEmpty::Skip);
    FieldChecks& checks() { return *checks_; }
    // A control whose value counts for "changed" (edits added by addEdit are
    // watched already; combo boxes compare their item index). It goes before
    // the buttons in the tab order; a change of its value updates "Uložiť"
    // at once once the change timer runs.
    void watch(QWidget* control);
    void setButtonNavigation(bool on);

    // ---- record -----------------------------------------------------------------
    // A new record counts as changed.
    void setNewRecord(bool isNew) { newRecord_ = isNew; }
    bool newRecord() const { return newRecord_; }
    // A new record that holds only what the form proposed ("Uložiť" stays
    // enabled as for any new record): closing it asks nothing until a
    // watched value differs from the proposal. Without this call a record
    // new when the form was prepared (startChangeTimer, or its first
    // showing) counts as proposed while it stays new.
    void setOfferedRecord(bool offered)
    {
        offered_ = offered;
        offeredSet_ = true;
    }
    // Remembers the watched controls' values as the initial ones and starts
    // the change timer (the preparation calls insert/edit end with it).
    void startChangeTimer(int intervalMs = 100);

    // The full check: the registered checks in order; override to add more.
    virtual bool controllBeforePost();
    // Writes the record; false keeps the dialog open.
    virtual bool ulozitUdaje() = 0;

    // Runs body under the shared guard; false after a failure.
    bool guarded(const std::function<void()>& body, const QString& location = {});
    // <class name>.<method>, the location of this dialog's messages.
    QString location(const char* method) const;

    void done(int result) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool checkAndSave();
    bool runFullCheck();
    bool valuesChanged() const;
    void finish();
    bool handleKey(QWidget* control, QKeyEvent* event);
    void escape(QWidget* focus);
    void installKeyFilters();
    QString currentValue(QWidget* control) const;

    QFormLayout* form_ = nullptr;
    FieldChecks* checks_ = nullptr;
    QList<QPointer<QWidget>> watched_;
    QHash<QWidget*, QString> initial_;
    bool newRecord_ = false;
    bool offered_ = false;
    bool offeredSet_ = false; // the form says itself whether its record is proposed
    bool newWhenPrepared_ = false;
    bool shown_ = false;
    bool saved_ = false;
    bool closing_ = false;
    bool buttonNavigation_ = false;
};

} // namespace ui
