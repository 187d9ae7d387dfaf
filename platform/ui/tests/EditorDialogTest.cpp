// The editor dialog base: the close protocol on every close path, the keys,
// the exit checks with their focus colours, the change timer, and the
// common field checks with their typing filters.
#include "EditorDialog.h"

#include "FormTexts.h"
#include "MessageService.h"
#include "PlatformErrors.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using ui::Answer;
using ui::FieldEdit;

namespace {

// Catalogue texts a test can recognise; the error box is recorded as a
// message of kind "ErrorBox" whose text ends with "|" and the code.
class TestTexts : public ui::FormTexts {
public:
    // Number 10 keeps real words because the close tests compare the whole question, "Skutočne
    // zmeniť údaje?", whose question mark is added by the code that asks. Another number gives a
    // text such as "K7", so a wrong question is recognised at once.
    QString confirmationText(int number) const override
    {
        return number == 10 ? QStringLiteral("Skutočne zmeniť údaje") : QStringLiteral("K%1").arg(number);
    }
    // The code stays visible in the text: the required-text check is expected to show "E1!!|001",
    // which is this text for 1, the check's own "!!", and the code appended by showErrorBox.
    QString errorText(int code) const override { return QStringLiteral("E%1").arg(code); }
    void showErrorBox(QWidget*, const QString& message, const QString& code) const override
    {
        // The box itself has no content. Passing it through the message service records its kind
        // and text, which shownOf("ErrorBox") reads back; "Poznámka!!" with code "001" is found as
        // "Poznámka!!|001".
        QDialog box;
        ui::MessageService::instance().execDialog(box, QStringLiteral("ErrorBox"), message + QLatin1Char('|') + code);
    }
};

// A small editor: a required name, a note whose check the test switches, a
// combo box, and a save that the test lets pass, fail or throw.
class FixtureDialog : public ui::EditorDialog {
public:
    FixtureDialog()
    {
        // Also the kind under which the message service records the dialog when it is run by
        // execModal, as the test of execModal expects.
        setObjectName(QStringLiteral("FFixture"));
        setWindowTitle(QStringLiteral("Skúšobný editor"));
        // The check reads Edit_Meno through this when it runs, by which time the assignment is
        // done. It notes the next widget before judging, so the size of menoNext is the number of
        // checks run, whether they passed or not.
        Edit_Meno = addEdit(QStringLiteral("Edit_Meno"), QStringLiteral("Meno"), 20, [this](QWidget* next) {
            menoNext.append(next);
            return ui::fieldcheck::requiredText(Edit_Meno);
        });
        // The order of the steps matters: a check is counted before it can throw or refuse, and
        // the focus is moved on only by a check that passes. checkThrows wins over checkPasses
        // when both are set to fail.
        Edit_Poznamka = addEdit(QStringLiteral("Edit_Poznamka"), QStringLiteral("Poznámka"), 20, [this](QWidget*) {
            ++poznamkaChecks;
            if (checkThrows)
                throw platform::PlainException(QStringLiteral("zlá hodnota"));
            if (!checkPasses) {
                ui::formTexts().showErrorBox(this, QStringLiteral("Poznámka!!"), QStringLiteral("001"));
                return false;
            }
            if (moveOnTo)
                moveOnTo->setFocus(Qt::OtherFocusReason);
            return true;
        });
        ComboBox_Druh = new QComboBox(Panel_Main);
        ComboBox_Druh->setObjectName(QStringLiteral("ComboBox_Druh"));
        ComboBox_Druh->addItems({QStringLiteral("A"), QStringLiteral("B")});
        fieldsLayout()->addRow(QStringLiteral("Druh"), ComboBox_Druh);
        // The combo box is not made by addEdit, so it has to be watched explicitly for a different
        // item to count as a change. Its starting item is "A", index 0, which Qt selects when the
        // first item is added.
        watch(ComboBox_Druh);
    }

    void prepare(bool isNew, const QString& meno = QStringLiteral("Ján"))
    {
        // The values are filled in before the change timer starts, so they are what later edits
        // are compared with: "Jana" is a change from "Ján", and typing "Ján" again is none.
        Edit_Meno->setText(meno);
        Edit_Poznamka->setText(QStringLiteral("pozn"));
        setNewRecord(isNew);
        startChangeTimer();
    }
    void buttonNavigation(bool on) { setButtonNavigation(on); }
    void markNew(bool isNew) { setNewRecord(isNew); }
    void markOffered(bool offered) { setOfferedRecord(offered); }
    void sparingExits(bool on) { checks().setSparingExits(on); }

    FieldEdit* Edit_Meno = nullptr;
    FieldEdit* Edit_Poznamka = nullptr;
    QComboBox* ComboBox_Druh = nullptr;

    bool checkPasses = true;
    bool checkThrows = false;
    bool savePasses = true;
    bool saveThrows = false;
    QWidget* moveOnTo = nullptr; // where a passing note check moves the focus
    int poznamkaChecks = 0;
    // Counts attempts, including those that fail or throw; savedMeno tells whether one succeeded.
    int saveCalls = 0;
    QList<QWidget*> menoNext; // what each check of Edit_Meno was told
    QString savedMeno;

protected:
    // The save is counted first, then throws if told to. The name is copied only on success, so an
    // empty savedMeno proves that nothing was stored, and a filled one shows which text the save
    // saw.
    bool ulozitUdaje() override
    {
        ++saveCalls;
        if (saveThrows)
            throw platform::PlainException(QStringLiteral("Disk je plný"));
        if (savePasses)
            savedMeno = Edit_Meno->text();
        return savePasses;
    }
};

// Delivers the key straight to the target, whether or not it has the focus, so tests assert the
// focus themselves where it matters. No release follows. Events are processed afterwards because a
// focus change made by the key queues the exit check of the field left.
void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &event);
    QCoreApplication::processEvents();
}

// Moves the focus as a user would and lets the queued exit check run.
void focus(QWidget* w)
{
    // The reason is part of the test: sparing exits tell a Tab from a mouse click, and the test
    // for them uses its own click helper with the mouse reason.
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

class EditorDialogTest : public ::testing::Test {
protected:
    // The catalogue is installed by address, so it has to be taken out in TearDown, while the
    // member still exists; otherwise the pointer would outlive the fixture object.
    void SetUp() override { ui::setFormTexts(&texts); }
    void TearDown() override { ui::setFormTexts(nullptr); }

    // The window is made active first, since a widget has the focus only in the active window. A
    // failed ASSERT here returns from this helper only, so the calling test would still go on.
    static void showWithFocus(FixtureDialog& d, QWidget* field)
    {
        d.show();
        QApplication::setActiveWindow(&d);
        focus(field);
        ASSERT_TRUE(field->hasFocus());
    }

    // Keeps the order in which the messages were shown and gives an empty list when there is none
    // of that kind. Only clearShown empties the record, so tests that go on after a first box
    // either clear it or count the earlier ones.
    QStringList shownOf(const char* kind) const
    {
        QStringList texts;
        for (const ui::ShownMessage& m : messages.shown())
            if (m.kind == QLatin1String(kind))
                texts << m.text;
        return texts;
    }

    TestTexts texts;
    ui::ScriptedMessages messages;
};

// ---- The close protocol -------------------------------------------------------------

enum class Path { Ulozit, Koniec, EscTwice, CloseBox, Done };

// One row: the state of the record, the way the close is asked for, what the question, check and
// save answer, and the expected end. No row is saved without being closed, as a successful save
// ends the dialog.
struct CloseCase {
    const char* name;
    bool isNew;
    bool changed;
    Path path;
    std::optional<Answer> answer; // the answer to "Skutočne zmeniť údaje?"; none: not asked
    bool checkPasses;
    bool savePasses;
    bool closed;
    bool saved;
};

// EditorDialogTest is already a GoogleTest fixture, so the parameter is added by
// WithParamInterface; TestWithParam would bring in a second Test base.
class CloseProtocol : public EditorDialogTest, public ::testing::WithParamInterface<CloseCase> {};

// Prepares the dialog with the name "Ján", applies the row's change, queues the answer and asks
// for the close along the row's path. Afterwards it compares the question, the visibility, the
// result, the saved name and the timer, so that each path is held to the same protocol.
TEST_P(CloseProtocol, EndsOpenOrClosedSavedOrNot)
{
    const CloseCase& c = GetParam();
    FixtureDialog d;
    d.prepare(c.isNew);
    d.checkPasses = c.checkPasses;
    d.savePasses = c.savePasses;
    showWithFocus(d, d.Edit_Meno);
    // Counted rather than flagged, so that a close which ends the dialog twice fails the test.
    int finished = 0;
    QObject::connect(&d, &QDialog::finished, [&finished] { ++finished; });
    const QString typed = c.changed ? QStringLiteral("Jana") : QStringLiteral("Ján");
    d.Edit_Meno->setText(typed);
    // Queued before the close is asked for, because the question is answered while the click or
    // key is still being handled.
    if (c.answer)
        messages.service().pushAnswer(*c.answer);
    // Runs the comparison by hand instead of waiting for a tick, so that the state of "Uložiť" is
    // settled before it is clicked.
    d.Timer_ChangedRecordTimer();

    switch (c.path) {
    // Clicking a disabled button does nothing in Qt. That is how UnchangedUlozitIsDisabled ends
    // open and unsaved, without a question.
    case Path::Ulozit: d.BitBtn_Ulozit->click(); break;
    case Path::Koniec: d.BitBtn_Cancel->click(); break;
    case Path::EscTwice:
        // The first Esc only takes the focus from the field to the panel; the second, pressed on
        // the panel, asks for the close.
        press(d.Edit_Meno, Qt::Key_Escape);
        ASSERT_TRUE(d.Panel_Main->hasFocus());
        press(d.Panel_Main, Qt::Key_Escape);
        break;
    case Path::CloseBox: d.close(); break;
    // Called through QDialog, where done is public and virtual, so the editor's own protocol still
    // decides: in DoneAbortStaysOpen the code is Accepted and yet the dialog stays open.
    case Path::Done: static_cast<QDialog&>(d).done(QDialog::Accepted); break;
    }
    QCoreApplication::processEvents();

    const QStringList questions = shownOf("question");
    if (c.answer) {
        ASSERT_EQ(questions.size(), 1);
        EXPECT_EQ(questions.at(0), QStringLiteral("Skutočne zmeniť údaje?"));
    } else {
        EXPECT_TRUE(questions.isEmpty());
    }
    // A queued answer left over would mean the question was never put, even if the dialog ended as
    // expected.
    EXPECT_EQ(messages.service().pendingAnswers(), 0);
    EXPECT_EQ(finished, c.closed ? 1 : 0);
    EXPECT_EQ(d.isVisible(), !c.closed);
    EXPECT_EQ(d.isSaved(), c.saved);
    EXPECT_EQ(d.savedMeno, c.saved ? typed : QString());
    if (c.closed) {
        // The result follows the save and not the code asked for: UnchangedDoneClosesAtOnce calls
        // done with Accepted, saves nothing and has to end Rejected.
        EXPECT_EQ(d.result(), c.saved ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_FALSE(d.Timer_ChangedRecord->isActive());
    } else {
        // Staying open keeps everything typed.
        EXPECT_EQ(d.Edit_Meno->text(), typed);
        EXPECT_TRUE(d.Timer_ChangedRecord->isActive());
    }
}

// KoniecYesSaves, for example: an existing record, the name changed from "Ján" to "Jana", Koniec
// clicked, Yes queued, check and save passing, so the dialog closes with "Jana" saved.
// NewRecordUlozitSaves stores the untouched "Ján", because "Uložiť" is enabled for a new record
// without any change.
const CloseCase kCloseCases[] = {
    // name                                  new    changed path            answer          check  save   closed saved
    {"UnchangedKoniecClosesAtOnce",          false, false, Path::Koniec,   std::nullopt,   true,  true,  true,  false},
    {"UnchangedEscTwiceClosesAtOnce",        false, false, Path::EscTwice, std::nullopt,   true,  true,  true,  false},
    {"UnchangedCloseBoxClosesAtOnce",        false, false, Path::CloseBox, std::nullopt,   true,  true,  true,  false},
    {"UnchangedDoneClosesAtOnce",            false, false, Path::Done,     std::nullopt,   true,  true,  true,  false},
    {"UnchangedUlozitIsDisabled",            false, false, Path::Ulozit,   std::nullopt,   true,  true,  false, false},
    {"UlozitChecksAndSaves",                 false, true,  Path::Ulozit,   std::nullopt,   true,  true,  true,  true},
    {"UlozitFailedCheckStaysOpen",           false, true,  Path::Ulozit,   std::nullopt,   false, true,  false, false},
    {"UlozitFailedSaveStaysOpen",            false, true,  Path::Ulozit,   std::nullopt,   true,  false, false, false},
    {"KoniecYesSaves",                       false, true,  Path::Koniec,   Answer::Yes,    true,  true,  true,  true},
    {"KoniecYesFailedSaveStaysOpen",         false, true,  Path::Koniec,   Answer::Yes,    true,  false, false, false},
    {"KoniecNoClosesUnsaved",                false, true,  Path::Koniec,   Answer::No,     true,  true,  true,  false},
    {"KoniecAbortStaysOpen",                 false, true,  Path::Koniec,   Answer::Abort,  true,  true,  false, false},
    {"EscTwiceYesSaves",                     false, true,  Path::EscTwice, Answer::Yes,    true,  true,  true,  true},
    {"EscTwiceNoClosesUnsaved",              false, true,  Path::EscTwice, Answer::No,     true,  true,  true,  false},
    {"EscTwiceAbortStaysOpen",               false, true,  Path::EscTwice, Answer::Abort,  true,  true,  false, false},
    {"CloseBoxYesFailedCheckStaysOpen",      false, true,  Path::CloseBox, Answer::Yes,    false, true,  false, false},
    {"CloseBoxNoClosesUnsaved",              false, true,  Path::CloseBox, Answer::No,     true,  true,  true,  false},
    {"CloseBoxAbortStaysOpen",               false, true,  Path::CloseBox, Answer::Abort,  true,  true,  false, false},
    {"DoneYesSaves",                         false, true,  Path::Done,     Answer::Yes,    true,  true,  true,  true},
    {"DoneAbortStaysOpen",                   false, true,  Path::Done,     Answer::Abort,  true,  true,  false, false},
    // A new record untouched is the form's proposal: nothing to lose.
    {"UntouchedNewRecordClosesAtOnce",       true,  false, Path::Koniec,   std::nullopt,   true,  true,  true,  false},
    {"UntouchedNewRecordEscTwiceCloses",     true,  false, Path::EscTwice, std::nullopt,   true,  true,  true,  false},
    {"ChangedNewRecordAsks",                 true,  true,  Path::Koniec,   Answer::No,     true,  true,  true,  false},
    {"NewRecordUlozitSaves",                 true,  false, Path::Ulozit,   std::nullopt,   true,  true,  true,  true},
};

// The row's name becomes part of the test's name, where GoogleTest accepts only letters, digits
// and underscores and no duplicates.
INSTANTIATE_TEST_SUITE_P(EditorDialog, CloseProtocol, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// A record new when the form was prepared or first shown is the form's
// proposal; one that becomes new once shown (a change no watched value
// shows) and one the form says is no proposal ask, untouched or not.
TEST_F(EditorDialogTest, TheFormsOwnWordOnItsRecordDecidesTheQuestion)
{
    // When the record is marked new: not at all, by prepare, between prepare and the first show,
    // or after the dialog is shown.
    enum class Kedy { Nikdy, Pripravou, PredUkazanim, PoUkazani };
    struct Case {
        const char* name;
        Kedy novy;
        // No value means that setOfferedRecord is not called, which is a case of its own: the
        // dialog then judges by when the record became new.
        std::optional<bool> offered; // setOfferedRecord after the preparation
        bool asked;
    };
    const Case cases[] = {
        {"new when prepared", Kedy::Pripravou, std::nullopt, false},
        {"new before it is first shown", Kedy::PredUkazanim, std::nullopt, false},
        {"new once shown", Kedy::PoUkazani, std::nullopt, true},
        {"new, no proposal by the form's word", Kedy::Pripravou, false, true},
        {"new, a proposal by the form's word", Kedy::Pripravou, true, false},
        {"existing untouched", Kedy::Nikdy, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One message record serves all the rows, so it is emptied for each; otherwise the count
        // of questions would include those of earlier rows.
        messages.service().clearShown();
        FixtureDialog d;
        d.prepare(c.novy == Kedy::Pripravou);
        if (c.novy == Kedy::PredUkazanim)
            d.markNew(true);
        if (c.offered)
            d.markOffered(*c.offered);
        showWithFocus(d, d.Edit_Meno);
        if (c.novy == Kedy::PoUkazani)
            d.markNew(true);
        // Pushed only where a question is due. In the other rows an unexpected question shows in
        // the count below, and an expected one that is not put leaves its answer pending.
        if (c.asked)
            messages.service().pushAnswer(Answer::No);
        d.BitBtn_Cancel->click();
        EXPECT_EQ(shownOf("question").size(), c.asked ? 1 : 0);
        EXPECT_FALSE(d.isVisible());
        EXPECT_FALSE(d.isSaved());
        EXPECT_EQ(messages.service().pendingAnswers(), 0);
        // "Uložiť" stays for any new record.
        EXPECT_EQ(d.isChanged(), c.novy != Kedy::Nikdy);
    }
}

TEST_F(EditorDialogTest, AnExceptionInTheSaveIsShownAndTheDialogStaysOpen)
{
    FixtureDialog d;
    d.prepare(false);
    d.saveThrows = true;
    showWithFocus(d, d.Edit_Meno);
    d.Edit_Meno->setText(QStringLiteral("Jana"));
    d.Timer_ChangedRecordTimer();
    d.BitBtn_Ulozit->click();

    const QStringList boxes = shownOf("ErrorBox");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.at(0).startsWith(QStringLiteral("Disk je plný Exception - "))) << boxes.at(0).toStdString();
    EXPECT_TRUE(boxes.at(0).contains(QStringLiteral(".ulozitUdaje>> ")));
    EXPECT_TRUE(boxes.at(0).endsWith(QStringLiteral("|???")));
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.isSaved());
    EXPECT_EQ(d.Edit_Meno->text(), QStringLiteral("Jana"));

    // The same through the question on Koniec.
    messages.service().clearShown();
    // saveThrows is still set, so answering Yes runs into the same exception. The question must
    // not turn a failed save into a close.
    messages.service().pushAnswer(Answer::Yes);
    d.BitBtn_Cancel->click();
    EXPECT_EQ(shownOf("ErrorBox").size(), 1);
    EXPECT_TRUE(d.isVisible());
}

// The dialog is never shown here: a new record has "Uložiť" enabled after prepare, and the click
// works on a hidden button. The name passes its check and the note's check throws, so the save
// must not be reached and the note is marked as failed.
TEST_F(EditorDialogTest, AnExceptionInTheFullCheckCountsAsFailure)
{
    FixtureDialog d;
    d.prepare(true);
    d.checkThrows = true;
    d.BitBtn_Ulozit->click();
    const QStringList boxes = shownOf("ErrorBox");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.at(0).endsWith(QStringLiteral(".controllBeforePost>> Exception - zlá hodnota|???")))
        << boxes.at(0).toStdString();
    EXPECT_EQ(d.saveCalls, 0);
    EXPECT_EQ(d.Edit_Poznamka->state(), FieldEdit::State::Failed);
}

// The first Esc leaves an invalid field without its check and without the
// red mark; the second closes, asking about the unsaved change.
TEST_F(EditorDialogTest, DoubleEscLeavesTheFieldUncheckedThenCloses)
{
    FixtureDialog d;
    d.prepare(false);
    showWithFocus(d, d.Edit_Meno);
    EXPECT_EQ(d.Edit_Meno->state(), FieldEdit::State::Focused);
    d.Edit_Meno->clear();

    press(d.Edit_Meno, Qt::Key_Escape);
    EXPECT_TRUE(d.Panel_Main->hasFocus());
    EXPECT_TRUE(messages.shown().isEmpty());
    // An empty list shows that the check did not run at all, which the lack of an error box alone
    // would not prove.
    EXPECT_TRUE(d.menoNext.isEmpty());
    EXPECT_EQ(d.Edit_Meno->state(), FieldEdit::State::Normal);
    EXPECT_TRUE(d.isVisible());

    // The skip was for that one exit only.
    focus(d.Edit_Meno);
    // Leaving by Tab runs the check again: the empty name is refused and the focus comes back to
    // it, which the next Esc relies on.
    focus(d.Edit_Poznamka);
    EXPECT_EQ(shownOf("ErrorBox"), QStringList{QStringLiteral("E1!!|001")});
    ASSERT_TRUE(d.Edit_Meno->hasFocus());
    // Esc also takes away the red mark that the refused check has just left.
    press(d.Edit_Meno, Qt::Key_Escape);
    EXPECT_EQ(d.Edit_Meno->state(), FieldEdit::State::Normal);

    messages.service().clearShown();
    // The cleared name differs from the "Ján" of the preparation, so closing has to ask; No drops
    // the change without checking the field.
    messages.service().pushAnswer(Answer::No);
    press(d.Panel_Main, Qt::Key_Escape);
    EXPECT_EQ(shownOf("question"), QStringList{QStringLiteral("Skutočne zmeniť údaje?")});
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.isSaved());
}

TEST_F(EditorDialogTest, LeavingAFieldRunsItsCheckAfterTheFocusHasMoved)
{
    FixtureDialog d;
    d.prepare(false);
    showWithFocus(d, d.Edit_Meno);
    d.Edit_Meno->clear();
    // Taking the focus back to the name also makes it leave the note. With this set, a check
    // wrongly run for the note would add a second error box.
    d.checkPasses = false; // the note's check would complain too

    // Set directly and not through focus(), which would process the events and hide the moment
    // before the queued check runs.
    d.Edit_Poznamka->setFocus(Qt::TabFocusReason);
    // Queued: nothing has run while the focus change was going on.
    EXPECT_TRUE(d.menoNext.isEmpty());
    QCoreApplication::processEvents();

    ASSERT_EQ(d.menoNext.size(), 1);
    EXPECT_EQ(d.menoNext.at(0), d.Edit_Poznamka);
    EXPECT_EQ(shownOf("ErrorBox"), QStringList{QStringLiteral("E1!!|001")});
    EXPECT_TRUE(d.Edit_Meno->hasFocus());
    EXPECT_EQ(d.Edit_Meno->state(), FieldEdit::State::Failed);
    // The check took the focus back; the note it passed over was not checked.
    EXPECT_EQ(d.poznamkaChecks, 0);
    EXPECT_EQ(d.Edit_Poznamka->state(), FieldEdit::State::Normal);

    // A valid value passes and the colour follows the focus.
    d.Edit_Meno->setText(QStringLiteral("Eva"));
    d.checkPasses = true;
    focus(d.Edit_Poznamka);
    EXPECT_EQ(d.Edit_Meno->state(), FieldEdit::State::Normal);
    EXPECT_EQ(d.Edit_Poznamka->state(), FieldEdit::State::Focused);
    EXPECT_EQ(d.Edit_Poznamka->palette().color(QPalette::Base), QColor(Qt::yellow));
    // Still the one box of the refused empty name; the valid value added none.
    EXPECT_EQ(shownOf("ErrorBox").size(), 1);
}

// With sparing exits an empty field waits for the save, a refusal is said
// once for a text, and a passing check leaves a clicked field its focus.
TEST_F(EditorDialogTest, SparingExitsPutWhatTheUserDoesFirst)
{
    FixtureDialog d;
    d.sparingExits(true);
    d.prepare(false);
    showWithFocus(d, d.Edit_Meno);
    // Only the reason of the focus change is that of a mouse; no button is pressed. It is what
    // tells the exit check that the user chose the field.
    const auto click = [](QWidget* w) {
        w->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    };

    // Empty: not judged when left, by click or by Tab.
    d.Edit_Meno->clear();
    click(d.Edit_Poznamka);
    focus(d.Edit_Meno);
    focus(d.Edit_Poznamka);
    EXPECT_TRUE(d.menoNext.isEmpty());
    EXPECT_TRUE(shownOf("ErrorBox").isEmpty());
    EXPECT_TRUE(d.Edit_Poznamka->hasFocus());

    // Refused once for a text: left again unchanged, nothing; changed, again.
    const int pred = d.poznamkaChecks;
    focus(d.Edit_Poznamka);
    d.checkPasses = false;
    click(d.ComboBox_Druh);
    EXPECT_EQ(d.poznamkaChecks, pred + 1);
    EXPECT_EQ(d.Edit_Poznamka->state(), FieldEdit::State::Failed);
    // The text is the one just refused, so leaving again neither runs the check nor shows a box.
    // The red mark stays as the sign that the note is still wrong, and the focus is free to go.
    focus(d.Edit_Poznamka);
    click(d.ComboBox_Druh);
    EXPECT_EQ(d.poznamkaChecks, pred + 1);
    EXPECT_TRUE(d.ComboBox_Druh->hasFocus());
    EXPECT_EQ(d.Edit_Poznamka->state(), FieldEdit::State::Failed);
    focus(d.Edit_Poznamka);
    // A new text makes the earlier refusal void. The check runs a second time and fails again,
    // which gives the second of the two boxes expected below.
    d.Edit_Poznamka->setText(QStringLiteral("iná"));
    click(d.ComboBox_Druh);
    EXPECT_EQ(d.poznamkaChecks, pred + 2);
    EXPECT_EQ(shownOf("ErrorBox"), (QStringList{QStringLiteral("Poznámka!!|001"), QStringLiteral("Poznámka!!|001")}));

    // A passing check that moves on: a click keeps its field, Tab moves on.
    d.checkPasses = true;
    // The note's check now passes and sends the focus to the combo box. After a click on the name,
    // the name has to keep it; after a Tab to the name, the check's move wins. The empty name
    // itself is not judged on the way.
    d.moveOnTo = d.ComboBox_Druh;
    focus(d.Edit_Poznamka);
    d.Edit_Poznamka->setText(QStringLiteral("dobrá"));
    click(d.Edit_Meno);
    EXPECT_EQ(d.poznamkaChecks, pred + 3);
    EXPECT_TRUE(d.Edit_Meno->hasFocus());
    EXPECT_EQ(d.Edit_Poznamka->state(), FieldEdit::State::Normal);
    focus(d.Edit_Poznamka);
    focus(d.Edit_Meno);
    EXPECT_EQ(d.poznamkaChecks, pred + 4);
    EXPECT_TRUE(d.ComboBox_Druh->hasFocus());

    // The save judges the empty name.
    messages.service().clearShown();
    d.Edit_Meno->clear();
    // Asks for a close with saving, which runs the full check. The note passes, so the single box
    // comes from the empty name that the exits let through.
    d.requestClose(true);
    EXPECT_EQ(shownOf("ErrorBox"), QStringList{QStringLiteral("E1!!|001")});
    EXPECT_TRUE(d.isVisible());
}

TEST_F(EditorDialogTest, NoExitCheckWhenTheFocusGoesToKoniecOrToAnotherWindow)
{
    FixtureDialog d;
    d.prepare(false);
    showWithFocus(d, d.Edit_Meno);
    d.Edit_Meno->clear();

    // A user on the way to cancelling must not be stopped by an error about the field. The name is
    // empty here, so a check that ran would both fill menoNext and show a box.
    focus(d.BitBtn_Cancel);
    EXPECT_TRUE(d.menoNext.isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(d.Edit_Meno->state(), FieldEdit::State::Normal);

    focus(d.Edit_Meno);
    QWidget other;
    other.show();
    // Here the focus leaves the window and not the field for another one, so the field keeps the
    // colour of the field being edited.
    QApplication::setActiveWindow(&other);
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.menoNext.isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
    // Still the field being edited.
    EXPECT_EQ(d.Edit_Meno->state(), FieldEdit::State::Focused);
}

// A click on the form's panel, or on a button that takes no focus (a
// picker's "..."), does not leave the field: its check does not run between
// the press and the release, however long the button is held.
TEST_F(EditorDialogTest, AClickOnThePanelOrOnANoFocusButtonLeavesTheField)
{
    FixtureDialog d;
    auto* picker = new QPushButton(QStringLiteral("..."), d.Panel_Main);
    picker->setFocusPolicy(Qt::NoFocus);
    d.Panel_Main->layout()->addWidget(picker);
    int clicks = 0;
    QObject::connect(picker, &QPushButton::clicked, [&clicks] { ++clicks; });
    d.prepare(false);
    showWithFocus(d, d.Edit_Meno);
    d.Edit_Meno->clear();

    // The name is empty, so a check started by either click would show itself in menoNext and in
    // an error box, and would keep the user from finishing the click.
    for (QWidget* target : {static_cast<QWidget*>(picker), d.Panel_Main}) {
        SCOPED_TRACE(target->objectName().toStdString());
        // Spontaneous, as the window system gives them: the press gives the
        // focus by the click policies.
        QTest::mousePress(target, Qt::LeftButton);
        QCoreApplication::processEvents();
        QTest::mouseRelease(target, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(d.Edit_Meno->hasFocus());
        EXPECT_TRUE(d.menoNext.isEmpty());
        EXPECT_TRUE(shownOf("ErrorBox").isEmpty());
    }
    // The picker is clicked once and the panel once. The picker's click has to arrive although the
    // button never takes the focus.
    EXPECT_EQ(clicks, 1);
}

// "Uložiť" clicked right after typing into a field: the field's exit check
// runs while the button is held (when the window system serves it between
// the press and the release) or after the click. Either way one click saves,
// or its one error box says why not, also when the passing check moves the
// focus on (as the entry editor's analytic account moves it to the book).
TEST_F(EditorDialogTest, OneClickOnUlozitAfterTypingSavesOrSaysWhyNot)
{
    // The rows cross what the note's check does (moves on, stays, fails) with when it runs and
    // whether exits are sparing. A held row is the harder one: the check may move the focus off
    // the button before the mouse is released.
    struct Case {
        const char* name;
        bool sparing;
        bool passes;
        bool movesOn;
        bool held; // the queued check runs between the press and the release
    };
    const Case cases[] = {
        {"moves on, held", false, true, true, true},         {"moves on, quick", false, true, true, false},
        {"moves on, held, sparing", true, true, true, true}, {"stays, held", false, true, false, true},
        {"stays, held, sparing", true, true, false, true},   {"fails, held", false, false, false, true},
        {"fails, quick", false, false, false, false},        {"fails, held, sparing", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.service().clearShown();
        FixtureDialog d;
        d.sparingExits(c.sparing);
        d.prepare(false);
        d.checkPasses = c.passes;
        d.moveOnTo = c.movesOn ? d.ComboBox_Druh : nullptr;
        showWithFocus(d, d.Edit_Poznamka);
        int finished = 0;
        QObject::connect(&d, &QDialog::finished, [&finished] { ++finished; });
        // Typing changes the note, and that enables "Uložiť" at once, without a timer call. The
        // check of the note is still to come, since the focus has not left it.
        QTest::keyClicks(d.Edit_Poznamka, QStringLiteral("000"));
        ASSERT_TRUE(d.BitBtn_Ulozit->isEnabled());

        QTest::mousePress(d.BitBtn_Ulozit, Qt::LeftButton);
        // Processing events here lets the queued check run while the button is down; without it
        // the check waits until after the release.
        if (c.held)
            QCoreApplication::processEvents();
        QTest::mouseRelease(d.BitBtn_Ulozit, Qt::LeftButton);
        QCoreApplication::processEvents();

        // Exactly one finish and one save: the exit check and the click together must neither lose
        // the save nor run it twice.
        if (c.passes) {
            EXPECT_EQ(finished, 1);
            EXPECT_EQ(d.saveCalls, 1);
            EXPECT_TRUE(d.isSaved());
            EXPECT_TRUE(shownOf("ErrorBox").isEmpty());
        } else {
            EXPECT_EQ(finished, 0);
            EXPECT_EQ(d.saveCalls, 0);
            // One box, although the note could be refused both when left and by the full check of
            // the save.
            EXPECT_EQ(shownOf("ErrorBox"), QStringList{QStringLiteral("Poznámka!!|001")});
            // A refused check takes the focus back during the press, and the button must not stay
            // drawn as pressed.
            EXPECT_FALSE(d.BitBtn_Ulozit->isDown());
            EXPECT_TRUE(d.isVisible());
        }
    }
}

TEST_F(EditorDialogTest, NoExitCheckRunsOnceTheDialogCloses)
{
    FixtureDialog d;
    d.prepare(false);
    showWithFocus(d, d.Edit_Meno);
    d.Edit_Meno->clear();
    // The focus leaves the field, and before its queued check runs the
    // dialog is closed.
    d.Edit_Poznamka->setFocus(Qt::TabFocusReason);
    messages.service().pushAnswer(Answer::No);
    // The cleared name is a change, so the close asks and takes the queued No. The check queued by
    // the focus change is served at the latest by the next line, when it must find the dialog
    // closed and do nothing.
    d.close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.menoNext.isEmpty());
    EXPECT_TRUE(shownOf("ErrorBox").isEmpty());
}

// ---- Keys ---------------------------------------------------------------------------

TEST_F(EditorDialogTest, KeysMoveBetweenControls)
{
    FixtureDialog d;
    d.prepare(false);
    showWithFocus(d, d.Edit_Meno);

    struct Move {
        const char* name;
        QWidget* from;
        int key;
        Qt::KeyboardModifiers modifiers;
        QWidget* to;
    };
    // The rows depend on their order: each starts at the control where the one before it ended,
    // which the ASSERT in the loop holds. A row added in the middle has to keep the chain.
    const Move moves[] = {
        {"edit Enter", d.Edit_Meno, Qt::Key_Return, Qt::NoModifier, d.Edit_Poznamka},
        {"edit Up", d.Edit_Poznamka, Qt::Key_Up, Qt::NoModifier, d.Edit_Meno},
        {"edit Down", d.Edit_Meno, Qt::Key_Down, Qt::NoModifier, d.Edit_Poznamka},
        {"edit Shift+Down stays", d.Edit_Poznamka, Qt::Key_Down, Qt::ShiftModifier, d.Edit_Poznamka},
        {"edit keypad Enter", d.Edit_Poznamka, Qt::Key_Enter, Qt::NoModifier, d.ComboBox_Druh},
        {"combo Left", d.ComboBox_Druh, Qt::Key_Left, Qt::NoModifier, d.Edit_Poznamka},
        {"edit Enter to combo", d.Edit_Poznamka, Qt::Key_Return, Qt::NoModifier, d.ComboBox_Druh},
        {"combo Right", d.ComboBox_Druh, Qt::Key_Right, Qt::NoModifier, d.BitBtn_Ulozit},
    };
    // "Uložiť" takes part in the focus chain only while enabled.
    d.Edit_Meno->setText(QStringLiteral("Jana"));
    d.Timer_ChangedRecordTimer();
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        ASSERT_TRUE(m.from->hasFocus());
        press(m.from, m.key, m.modifiers);
        EXPECT_TRUE(m.to->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
    }
    // Left and Right moved the focus and did not change the chosen item.
    EXPECT_EQ(d.ComboBox_Druh->currentIndex(), 0);

    // Enter on a button presses it, unless the dialog moves on with it.
    press(d.BitBtn_Ulozit, Qt::Key_Right);
    ASSERT_TRUE(d.BitBtn_Cancel->hasFocus());
    // Abort keeps the dialog open, so the one question recorded proves that Enter pressed Koniec
    // while the same dialog serves the steps below.
    messages.service().pushAnswer(Answer::Abort);
    press(d.BitBtn_Cancel, Qt::Key_Return);
    EXPECT_EQ(shownOf("question").size(), 1);
    // From here on Enter moves on instead of pressing: from "Uložiť" to Koniec, and from Koniec,
    // the last control, round to the name. The count of questions stays at one and nothing is
    // saved, so no button was pressed.
    d.buttonNavigation(true);
    press(d.BitBtn_Cancel, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_TRUE(d.BitBtn_Ulozit->hasFocus());
    press(d.BitBtn_Ulozit, Qt::Key_Return);
    EXPECT_TRUE(d.BitBtn_Cancel->hasFocus());
    press(d.BitBtn_Cancel, Qt::Key_Return);
    EXPECT_TRUE(d.Edit_Meno->hasFocus());
    EXPECT_EQ(shownOf("question").size(), 1);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.isSaved());
}

// ---- Change timer -------------------------------------------------------------------

TEST_F(EditorDialogTest, ChangeTimerEnablesUlozitExactlyWhenChanged)
{
    FixtureDialog d;
    auto* timer = d.findChild<QTimer*>(QStringLiteral("Timer_ChangedRecord"));
    // The timer has to be found by its object name as well as through the member, and it stays
    // idle until prepare starts it.
    ASSERT_EQ(timer, d.Timer_ChangedRecord);
    EXPECT_FALSE(timer->isActive());
    d.prepare(false);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
    // A typed change shows at once, before the next tick.
    d.Edit_Poznamka->setText(QStringLiteral("iná"));
    // No call of the timer's slot comes before this: the edit itself updates the button. The note
    // is then set back so that the rows below start from an unchanged record.
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
    d.Edit_Poznamka->setText(QStringLiteral("pozn"));
    EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());

    const struct {
        const char* name;
        QString meno;
        int druh;
        bool changed;
    } states[] = {
        {"typed", QStringLiteral("Jana"), 0, true},
        {"typed back", QStringLiteral("Ján"), 0, false},
        {"other item", QStringLiteral("Ján"), 1, true},
        {"item back", QStringLiteral("Ján"), 0, false},
    };
    // Each row sets both fields and is compared with the prepared values, not with the row before
    // it. "item back" is therefore unchanged although an item was chosen in between, and the timer
    // keeps running whichever way the comparison ends.
    for (const auto& s : states) {
        SCOPED_TRACE(s.name);
        d.Edit_Meno->setText(s.meno);
        d.ComboBox_Druh->setCurrentIndex(s.druh);
        d.Timer_ChangedRecordTimer();
        EXPECT_EQ(d.isChanged(), s.changed);
        EXPECT_EQ(d.BitBtn_Ulozit->isEnabled(), s.changed);
        EXPECT_TRUE(timer->isActive());
    }

    FixtureDialog fresh;
    fresh.prepare(true);
    EXPECT_TRUE(fresh.isChanged());
    EXPECT_TRUE(fresh.BitBtn_Ulozit->isEnabled());
}

TEST_F(EditorDialogTest, ExecModalRunsTheDialogThroughTheMessageService)
{
    FixtureDialog d;
    d.prepare(false);
    // The handler plays the user: it gets the dialog being run, types, saves and returns the
    // result that execModal is expected to hand back. The cast holds because the only dialog run
    // in this test is the FixtureDialog above.
    messages.service().pushDialogHandler([](QDialog& dialog) {
        auto& f = static_cast<FixtureDialog&>(dialog);
        f.Edit_Meno->setText(QStringLiteral("Eva"));
        // Brings the button up to date before the click, which a disabled button would ignore.
        f.Timer_ChangedRecordTimer();
        f.BitBtn_Ulozit->click();
        return f.result();
    });
    EXPECT_EQ(d.execModal(), QDialog::Accepted);
    EXPECT_EQ(d.savedMeno, QStringLiteral("Eva"));
    ASSERT_FALSE(messages.shown().isEmpty());
    EXPECT_EQ(messages.shown().at(0).kind, QStringLiteral("FFixture"));
}

// ---- Typing filters and common checks -----------------------------------------------

enum class Filter { Account, Amount };

struct TypingCase {
    const char* name;
    Filter filter;
    const char* before;
    const char* typed; // typed at the end, or pasted over the whole text
    bool pasteOverAll;
    const char* after;
};

class TypingFilter : public ::testing::TestWithParam<TypingCase> {};

// QLineEdit asks its validator about the whole text that an edit would give and takes back an edit
// found invalid, so the result is all or nothing: "12a" pasted over "123" leaves "123", not "12".
// A validator may also rewrite the text it is shown, as when "1,5" becomes "1.5".
TEST_P(TypingFilter, KeepsOnlyWhatTheFieldTakes)
{
    const TypingCase& c = GetParam();
    QLineEdit edit;
    if (c.filter == Filter::Account)
        edit.setValidator(new ui::AccountPartValidator(&edit));
    else
        edit.setValidator(new ui::AmountValidator(&edit));
    edit.setText(QString::fromUtf8(c.before));
    if (c.pasteOverAll) {
        // The clipboard belongs to the whole application, so each pasting row fills it itself just
        // before it pastes.
        QApplication::clipboard()->setText(QString::fromUtf8(c.typed));
        edit.selectAll();
        edit.paste();
    } else {
        edit.end(false);
        edit.insert(QString::fromUtf8(c.typed));
    }
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.after));
}

// In the account rows the limit is three digits, counted on the resulting text: "4" after "123" is
// dropped, while "045" over the selected "123" fits. In the amount rows a lone "-" has to be
// accepted, or no negative number could be typed.
const TypingCase kTypingCases[] = {
    {"AccountDigit", Filter::Account, "12", "3", false, "123"},
    {"AccountFourthDigitDropped", Filter::Account, "123", "4", false, "123"},
    {"AccountLetterDropped", Filter::Account, "1", "a", false, "1"},
    {"AccountPasteOverSelection", Filter::Account, "123", "045", true, "045"},
    {"AccountPasteWithLetterRefused", Filter::Account, "123", "12a", true, "123"},
    {"AccountPasteTooLongRefused", Filter::Account, "", "1234", true, ""},
    {"AmountCommaBecomesPoint", Filter::Amount, "12", ",", false, "12."},
    {"AmountPastedCommaBecomesPoint", Filter::Amount, "", "1,5", true, "1.5"},
    {"AmountSecondPointDropped", Filter::Amount, "1.5", ".", false, "1.5"},
    {"AmountLeadingMinus", Filter::Amount, "", "-", false, "-"},
    {"AmountMinusThenDigit", Filter::Amount, "-", "3", false, "-3"},
    {"AmountLetterDropped", Filter::Amount, "5", "e", false, "5"},
    {"AmountPasteWithBlankRefused", Filter::Amount, "7", "1 000", true, "7"},
    {"AmountPasteNumber", Filter::Amount, "7", "-12.25", true, "-12.25"},
};

INSTANTIATE_TEST_SUITE_P(EditorDialog, TypingFilter, ::testing::ValuesIn(kTypingCases),
                         [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

enum class Check { Synthetic, Analytic, Amount, Required };

// A check may rewrite the text as well as judge it, so a row gives both the verdict and the text
// left in the field. In the rows that are refused the text stays as typed, for the user to
// correct.
struct FieldCheckCase {
    const char* name;
    Check check;
    const char* text;
    bool passes;
    const char* after;    // the text after the check
    const char* errorBox; // "" when none
};

// Takes the dialog fixture for its catalogue and message record, although no dialog is made: the
// checks show their own error boxes.
class FieldCheck : public EditorDialogTest, public ::testing::WithParamInterface<FieldCheckCase> {};

TEST_P(FieldCheck, PassesRewritesOrRefuses)
{
    const FieldCheckCase& c = GetParam();
    // A bare line edit without a validator, so that texts which typing filters would stop, such as
    // "3a", still reach the check.
    QLineEdit edit;
    edit.setText(QString::fromUtf8(c.text));
    bool passed = false;
    switch (c.check) {
    case Check::Synthetic: passed = ui::fieldcheck::syntheticAccount(&edit); break;
    case Check::Analytic: passed = ui::fieldcheck::analyticAccount(&edit); break;
    case Check::Amount: passed = ui::fieldcheck::amount(&edit); break;
    case Check::Required: passed = ui::fieldcheck::requiredText(&edit); break;
    }
    EXPECT_EQ(passed, c.passes);
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.after));
    const QStringList boxes = shownOf("ErrorBox");
    // Looks at the first character, which ends the string in the rows whose error text is "".
    if (*c.errorBox)
        EXPECT_EQ(boxes, QStringList{QString::fromUtf8(c.errorBox)});
    else
        EXPECT_TRUE(boxes.isEmpty());
}

// The two account checks differ on zero: an empty analytic account becomes "000" and passes, while
// the synthetic one refuses both an empty text and "000". A single "7" is padded to "007". Amounts
// end with two decimals and a point, so "3,25" becomes "3.25" and an empty field "0.00".
const FieldCheckCase kFieldCheckCases[] = {
    {"SyntheticPadded", Check::Synthetic, "7", true, "007", ""},
    {"SyntheticWhole", Check::Synthetic, "343", true, "343", ""},
    {"SyntheticZeroRefused", Check::Synthetic, "000", false, "000", "E1 a E8!!|001"},
    {"SyntheticEmptyRefused", Check::Synthetic, "", false, "", "E1 a E8!!|001"},
    {"SyntheticLetterRefused", Check::Synthetic, "3a", false, "3a", "E1 a E8!!|001"},
    {"AnalyticEmptyIsZero", Check::Analytic, "", true, "000", ""},
    {"AnalyticPadded", Check::Analytic, "12", true, "012", ""},
    {"AmountEmptyIsZero", Check::Amount, "", true, "0.00", ""},
    {"AmountTwoDecimals", Check::Amount, "12.5", true, "12.50", ""},
    {"AmountComma", Check::Amount, "3,25", true, "3.25", ""},
    {"AmountNegative", Check::Amount, "-3", true, "-3.00", ""},
    {"RequiredGiven", Check::Required, "Výroba", true, "Výroba", ""},
    {"RequiredEmptyRefused", Check::Required, "", false, "", "E1!!|001"},
    {"RequiredBlankRefused", Check::Required, "  ", false, "  ", "E1!!|001"},
};

INSTANTIATE_TEST_SUITE_P(EditorDialog, FieldCheck, ::testing::ValuesIn(kFieldCheckCases),
                         [](const ::testing::TestParamInfo<FieldCheckCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
