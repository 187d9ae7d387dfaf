// The pre-set posting editor: a unique code that stays as it is once
// journal entries carry it, two accounts that must be in the chart and must
// differ, the exit checks that depend on where the focus goes, the chart
// pickers, and a save that stores the accepted chart rows.
#include "TFAddEditPredkontacie.h"
#include "ErrorMsg.h"

#include "FormTestFixture.h"
#include "FormTexts.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <ostream>

// Checks the posting editor against a database filled with a small chart of accounts. Tests fill
// the dialog's boxes directly, through focus moves or through the chart pickers, then press save
// or Esc and compare the error boxes, the focus and the rows of tbPredkontacie. Two tables of
// cases drive the save checks and the exit checks. Expected messages are built from the program's
// own text catalogue. Answers for a modal dialog or picker must be set up before the call that
// opens it, and reading the error boxes also empties the list.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using State = ui::FieldEdit::State;

// Chart rows whose IDs differ from those of their number pairs, so that a
// save of the wrong ID shows.
struct Ucet {
    int id;
    int rozpId;
    const char* su;
    const char* au;
};
// Rows 11 and 14 share the synthetic number 518 and differ only in the analytic one, so a lookup
// by the synthetic number alone would not tell them apart.
const Ucet kUcty[] = {{11, 1, "518", "000"}, {12, 2, "321", "001"}, {13, 3, "221", "000"}, {14, 4, "518", "100"}};

class AddEditPredkontacieTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // A chart row points to its number pair through RozpUct_FK, so the pair is written first.
        for (const Ucet& u : kUcty) {
            db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                    {u.rozpId, QString::fromLatin1(u.su), QString::fromLatin1(u.au)});
            db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh)"
                                   " VALUES (?, ?, ?, 'N')"),
                    {u.id, u.rozpId, QStringLiteral("Účet ") + QString::fromLatin1(u.su)});
        }
    }

    // md and dal are IDs of chart rows, not of number pairs: 11 and 12 mean 518/000 on the debit
    // side and 321/001 on the credit side. The row goes straight into the table, past the dialog's
    // checks.
    void seed(int id, const QString& typ, const QString& popis, int md, int dal)
    {
        db.exec(QStringLiteral("INSERT INTO tbPredkontacie (ID, Typ, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {id, typ, popis, md, dal});
    }
    // The entry refers to the posting by its code text, not by its ID, which is why changing a
    // code in use would cut the entry off from its posting. The new ID is one above the highest,
    // or 1 in an empty table.
    void journalEntryWith(const QString& typ, bool oldYear)
    {
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, PredkTyp_FK, OldYear) VALUES ((SELECT COALESCE(MAX(ID), "
                               "0) + 1 FROM tbUctovDennik), ?, ?)"),
                {typ, oldYear ? 1 : 0});
    }

    // "ID Typ Popis debit credit" of the stored rows, by ID.
    QStringList stored()
    {
        QStringList out;
        // This arg() fills the markers in one pass, so a percent sign inside a code or description
        // is not expanded again. An empty description leaves two spaces in a row, as in "1 NS  14
        // 12".
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM tbPredkontacie ORDER BY ID")))
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r["ID"].toString(), r["Typ"].toString(), r["Popis"].toString(),
                            r["Uct_UctOsn_FK"].toString(), r["Pr_UctOsn_FK"].toString());
        return out;
    }

    // The prefix is the word that errorBoxes() filters by, so the result can be compared with its
    // entries directly.
    static QString errorBox(const QString& message, const char* code)
    {
        return QStringLiteral("ErrorBox: ") + errorBoxText(message, QLatin1String(code));
    }
    // An empty code and a code that another posting has give this same message, so a case cannot
    // tell the two reasons apart by the text.
    static QString codeRefused()
    {
        const ui::FormTexts& t = ui::formTexts();
        return errorBox(t.errorText(1) + QStringLiteral(" alebo ") + t.errorText(7) + QStringLiteral("!!"), "001");
    }
    // Covers a synthetic number that is empty or not a number, on either side. It shares the code
    // "001" with codeRefused(), and only the wording differs.
    static QString accountRefused()
    {
        const ui::FormTexts& t = ui::formTexts();
        return errorBox(t.errorText(1) + QStringLiteral(" a ") + t.errorText(8) + QStringLiteral("!!"), "001");
    }
    // account: "518/999", the account named in the message.
    static QString notInChart(const QString& account)
    {
        // The account has to be given as the dialog shows it after padding: a typed 7 under 518 is
        // reported as "518/007".
        return errorBox(ui::formTexts().errorText(25) + QStringLiteral(": ") + account + QStringLiteral("!!"), "025");
    }
    static QString sameAccount() { return errorBox(ui::formTexts().errorText(32), "032"); }

    // Fills the boxes without moving the focus, so the values reach the save as typed and the save
    // itself has to pad and look them up.
    static void type(TFAddEditPredkontacie& d, const QString& typ, const QString& popis, const QString& su,
                     const QString& au, const QString& suPrt, const QString& auPrt)
    {
        d.Edit_Typ->setText(typ);
        d.Edit_Popis->setText(popis);
        d.Edit_SU->setText(su);
        d.Edit_AU->setText(au);
        d.Edit_SUPrt->setText(suPrt);
        d.Edit_AUPrt->setText(auPrt);
    }
    // Presses "Uložiť"; true when the dialog closed.
    static bool save(TFAddEditPredkontacie& d)
    {
        // click() runs the connected slots before it returns, so the flag is final when it is
        // read. On a disabled button click() does nothing, so a posting without changes also gives
        // false.
        bool closed = false;
        QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
        d.BitBtn_Ulozit->click();
        return closed;
    }
    // Takes the messages shown since the last call and drops those that are not error boxes. A
    // second call in a row finds nothing, so a test that needs the list twice keeps it in a
    // variable.
    QStringList errorBoxes() { return db.takeShown().filter(QStringLiteral("ErrorBox")); }
};

TEST_F(AddEditPredkontacieTest, ANewPostingStoresTheChartRowsItsNumbersWereAcceptedAs)
{
    TFAddEditPredkontacie d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Predkontácie - Editácia"));
    d.insert(-1);
    // A new posting counts as changed from the start.
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
    // The answers are prepared first because execModal() comes back only after the dialog has
    // closed.
    testsupport::answerDialog({{"Edit_Typ", "NS"},
                               {"Edit_Popis", "Nákup služieb"},
                               {"Edit_SU", "518"},
                               {"Edit_AU", "0"},
                               {"Edit_SUPrt", "321"},
                               {"Edit_AUPrt", "1"}},
                              "BitBtn_Ulozit");
    EXPECT_EQ(d.execModal(), QDialog::Accepted);
    EXPECT_TRUE(errorBoxes().isEmpty());
    // The typed 518 and 0 become 518/000, chart row 11, and 321 and 1 become 321/001, chart row
    // 12. Saving the IDs of the number pairs would give 1 and 2 instead.
    EXPECT_EQ(stored(), QStringList{"1 NS Nákup služieb 11 12"});
    // The numbers are shown padded to three digits.
    EXPECT_EQ(d.Edit_AU->text(), QStringLiteral("000"));
    EXPECT_EQ(d.Edit_AUPrt->text(), QStringLiteral("001"));

    // The second posting gets the next ID and debits the account that the first one credits: an
    // account may appear in several postings, just not on both sides of one.
    TFAddEditPredkontacie second;
    second.insert(-1);
    type(second, QStringLiteral("BU"), QStringLiteral("Úhrada"), QStringLiteral("321"), QStringLiteral("001"),
         QStringLiteral("221"), QStringLiteral("000"));
    EXPECT_TRUE(save(second));
    // The inner parentheses keep the commas between the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(stored(), (QStringList{"1 NS Nákup služieb 11 12", "2 BU Úhrada 12 13"}));
}

TEST_F(AddEditPredkontacieTest, TheBoxesTakeTheirLengths)
{
    TFAddEditPredkontacie d;
    d.insert(-1);
    // insert() adds text at the cursor as typing does, and what exceeds the length is cut off:
    // twelve letters leave ten.
    d.Edit_Typ->insert(QStringLiteral("ABCDEFGHIJKL"));
    EXPECT_EQ(d.Edit_Typ->text(), QStringLiteral("ABCDEFGHIJ"));
    d.Edit_Popis->insert(QString(30, QLatin1Char('x')));
    EXPECT_EQ(d.Edit_Popis->text().size(), 25);
    for (QLineEdit* e : {d.Edit_SU, d.Edit_AU, d.Edit_SUPrt, d.Edit_AUPrt}) {
        // The letter stays, since these boxes limit only the length here. A number such as "5a8"
        // is refused later, by the account check.
        e->insert(QStringLiteral("51a8"));
        EXPECT_EQ(e->text(), QStringLiteral("51a")) << e->objectName().toStdString();
    }
    // With this policy a click gives the picker button the focus, which the exit checks take into
    // account, while Tab passes it by.
    EXPECT_EQ(d.BitBtn1->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(d.BitBtn2->focusPolicy(), Qt::ClickFocus);
}

// The full check: the first failure is shown, nothing is written and the
// dialog stays open.
struct SaveCase {
    const char* name;
    int id; // -1 a new posting, else the posting 2 ("BU") edited
    const char* typ;
    const char* su;
    const char* au;
    const char* suPrt;
    const char* auPrt;
    const char* message; // "" saved; "code", "account", "same", or the account not in the chart
    const char* savedAs; // the stored row when saved
};

// Makes gtest name the case in its output instead of dumping the bytes of the struct. It is found
// through the argument's type, so it stays in the namespace of SaveCase.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class AddEditPredkontacieSaveTest : public AddEditPredkontacieTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(AddEditPredkontacieSaveTest, ChecksBeforeSaving)
{
    const SaveCase& c = GetParam();
    seed(1, QStringLiteral("NS"), QStringLiteral("Nákup"), 11, 12);
    seed(2, QStringLiteral("BU"), QStringLiteral("Úhrada"), 12, 13);
    // The apostrophe would end a quoted SQL string early, so this code shows whether the search
    // for a taken code handles it as plain data.
    seed(3, QStringLiteral("L'X"), QStringLiteral("Apostrof"), 14, 12);
    // Taken after the seeding and before the dialog exists, as the state a refused save must leave
    // untouched.
    const QStringList before = stored();

    TFAddEditPredkontacie d;
    if (c.id == -1)
        d.insert(-1);
    else
        d.edit(2, 12, 13, QStringLiteral("BU"), QStringLiteral("Úhrada"), QStringLiteral("321"), QStringLiteral("001"),
               QStringLiteral("221"), QStringLiteral("000"));
    // The description is the same in each case and differs from the seeded ones, so an edit that
    // keeps its own code still has a change to save.
    type(d, QString::fromUtf8(c.typ), QStringLiteral("Popis"), QString::fromLatin1(c.su), QString::fromLatin1(c.au),
         QString::fromLatin1(c.suPrt), QString::fromLatin1(c.auPrt));
    const bool closed = save(d);

    const QString m = QString::fromLatin1(c.message);
    // Read once and kept, because the call empties the list and both branches below need it.
    const QStringList shown = errorBoxes();
    if (m.isEmpty()) {
        EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(closed);
        EXPECT_TRUE(stored().contains(QString::fromUtf8(c.savedAs))) << stored().join(QLatin1Char('|')).toStdString();
        return;
    }
    // The words are tested first and a slash marks an account. Whatever remains counts as "same",
    // so a misspelt word in the table would silently expect the message about equal accounts.
    const QString expected = m == QLatin1String("code") ? codeRefused()
        : m == QLatin1String("account")                 ? accountRefused()
        : m.contains(QLatin1Char('/'))                  ? notInChart(m)
                                                        : sameAccount();
    EXPECT_EQ(shown, QStringList{expected});
    EXPECT_FALSE(closed);
    EXPECT_FALSE(d.isSaved());
    EXPECT_EQ(stored(), before);
}

// With three postings seeded, a new one gets ID 4. "EmptyAnalyticIsZeroes" turns 518 with nothing
// into 518/000 and 321 with 1 into 321/001, hence "4 Z Popis 11 12". In "OneAccountOnBothSides"
// the credit 518 with 0 equals the debit 518/000 only after padding, so the comparison must not
// use the typed text. The case names become parts of test names and must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddEditPredkontacieSaveTest,
    ::testing::Values(
        SaveCase{"NewWithAnotherPostingsCode", -1, "NS", "518", "000", "321", "001", "code", ""},
        SaveCase{"NewWithAnApostropheCodeTaken", -1, "L'X", "518", "000", "321", "001", "code", ""},
        SaveCase{"NewWithoutCode", -1, "", "518", "000", "321", "001", "code", ""},
        SaveCase{"EditToAnotherPostingsCode", 2, "NS", "321", "001", "221", "000", "code", ""},
        SaveCase{"EditKeepingItsOwnCode", 2, "BU", "518", "100", "221", "000", "", "2 BU Popis 14 13"},
        SaveCase{"NewWithAnApostropheCodeFree", -1, "O'K", "221", "000", "321", "001", "", "4 O'K Popis 13 12"},
        SaveCase{"EmptyAnalyticIsZeroes", -1, "Z", "518", "", "321", "1", "", "4 Z Popis 11 12"},
        SaveCase{"EmptyDebitSynthetic", -1, "Z", "", "000", "321", "001", "account", ""},
        SaveCase{"EmptyCreditSynthetic", -1, "Z", "518", "000", "", "", "account", ""},
        SaveCase{"SyntheticNotANumber", -1, "Z", "5a8", "000", "321", "001", "account", ""},
        SaveCase{"DebitNotInChart", -1, "Z", "518", "999", "321", "001", "518/999", ""},
        SaveCase{"CreditNotInChart", -1, "Z", "518", "000", "999", "000", "999/000", ""},
        SaveCase{"OneAccountOnBothSides", -1, "Z", "518", "000", "518", "0", "same", ""}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// Typed 518 with no analytic number is 518/000, which must be in the chart.
TEST_F(AddEditPredkontacieTest, AnEmptyAnalyticNumberIsLookedUpAsZeroes)
{
    // Only the chart row goes; the number pair 518/000 stays in tbRozpocUcty, and so does 518/100
    // in the chart. The check therefore has to look for a chart row with the full number.
    db.exec(QStringLiteral("DELETE FROM tbUctOsnova WHERE ID = 11"));
    TFAddEditPredkontacie d;
    d.insert(-1);
    type(d, QStringLiteral("Z"), QString(), QStringLiteral("518"), QString(), QStringLiteral("321"),
         QStringLiteral("001"));
    EXPECT_FALSE(save(d));
    EXPECT_EQ(errorBoxes(), QStringList{notInChart(QStringLiteral("518/000"))});
    // The padding is kept although the save was refused, and both boxes of the side turn red,
    // since the pair as a whole was not found.
    EXPECT_EQ(d.Edit_AU->text(), QStringLiteral("000"));
    EXPECT_EQ(d.Edit_SU->state(), State::Failed);
    EXPECT_EQ(d.Edit_AU->state(), State::Failed);
    EXPECT_TRUE(stored().isEmpty());
}

// Journal entries of any year keep the code; the rest may still change.
TEST_F(AddEditPredkontacieTest, ACodeThatJournalEntriesCarryCannotBeChanged)
{
    seed(1, QStringLiteral("L'X"), QStringLiteral("Nákup"), 11, 12);
    seed(2, QStringLiteral("BU"), QStringLiteral("Úhrada"), 12, 13);
    // The entry is marked as one of an old year, so a search limited to the current year would
    // miss it and leave the code open to change.
    journalEntryWith(QStringLiteral("L'X"), true);

    TFAddEditPredkontacie used;
    used.edit(1, 11, 12, QStringLiteral("L'X"), QStringLiteral("Nákup"), QStringLiteral("518"), QStringLiteral("000"),
              QStringLiteral("321"), QStringLiteral("001"));
    EXPECT_FALSE(used.Edit_Typ->isEnabled());
    // Nothing has been changed yet. The edits below enable the button, without which the click in
    // save() would have no effect.
    EXPECT_FALSE(used.BitBtn_Ulozit->isEnabled());
    used.Edit_Popis->setText(QStringLiteral("Nákup materiálu"));
    used.Edit_SUPrt->setText(QStringLiteral("221"));
    used.Edit_AUPrt->setText(QStringLiteral("000"));
    EXPECT_TRUE(save(used));
    // The credit side moves from 12 to 13, the chart row of 221/000, while the locked code is
    // saved as it was.
    EXPECT_EQ(stored().at(0), QStringLiteral("1 L'X Nákup materiálu 11 13"));

    // No journal entry carries "BU", so an entry with another posting's code must not lock this
    // one.
    TFAddEditPredkontacie free;
    free.edit(2, 12, 13, QStringLiteral("BU"), QStringLiteral("Úhrada"), QStringLiteral("321"), QStringLiteral("001"),
              QStringLiteral("221"), QStringLiteral("000"));
    EXPECT_TRUE(free.Edit_Typ->isEnabled());
}

// ---- exit checks, told where the focus went ------------------------------------------

class AddEditPredkontacieFocusTest : public AddEditPredkontacieTest {
protected:
    void SetUp() override
    {
        // The base fills the chart of accounts that the exit checks look in, so it runs before any
        // focus moves.
        AddEditPredkontacieTest::SetUp();
        d.insert(-1);
        // The code box has the focus first; a valid code lets it go quietly.
        d.Edit_Typ->setText(QStringLiteral("T1"));
        d.show();
        // A widget has the focus only while its window is active; without this the focus moves
        // below would not take effect.
        QApplication::setActiveWindow(&d);
    }
    // Focus into from, the text typed, then the focus to the target.
    void leave(QLineEdit* from, const QString& text, QWidget* to)
    {
        from->setFocus(Qt::TabFocusReason);
        // Handles what the move into the box has queued before the text is set, so a check of the
        // box left earlier does not mix with the one being tested.
        QCoreApplication::processEvents();
        from->setText(text);
        to->setFocus(Qt::MouseFocusReason);
        // Lets work queued by the focus change finish, including a focus sent elsewhere, so the
        // caller sees the final state.
        QCoreApplication::processEvents();
    }
    // gtest builds a new fixture for each test, so no focus, text or red mark carries over from
    // one case to the next.
    TFAddEditPredkontacie d;
};

struct ExitCase {
    const char* name;
    const char* su;     // typed before
    const char* from;   // the edit left
    const char* text;   // typed into it
    const char* to;     // the widget clicked
    const char* message; // "" none, "account", or the account not in the chart
    const char* focus;  // objectName with the focus afterwards
    const char* au;     // the debit analytic number afterwards
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class AddEditPredkontacieExitTest : public AddEditPredkontacieFocusTest,
                                    public ::testing::WithParamInterface<ExitCase> {};

TEST_P(AddEditPredkontacieExitTest, DependsOnWhereTheFocusGoes)
{
    const ExitCase& c = GetParam();
    // Set while the focus is in another box, so the synthetic number gets no exit check of its own
    // here.
    d.Edit_SU->setText(QString::fromLatin1(c.su));
    // Drops whatever was shown during the preparation, so that only messages caused by leave() are
    // compared.
    db.takeShown();
    // The boxes are found by object name. findChild() returns null for an unknown name, so the
    // table must spell the names exactly.
    leave(d.findChild<QLineEdit*>(QLatin1String(c.from)), QString::fromLatin1(c.text),
          d.findChild<QWidget*>(QLatin1String(c.to)));

    const QString m = QString::fromLatin1(c.message);
    const QStringList expected = m.isEmpty() ? QStringList()
        : m == QLatin1String("account")      ? QStringList{accountRefused()}
                                             : QStringList{notInChart(QLatin1String(c.message))};
    EXPECT_EQ(errorBoxes(), expected);
    // Stops here when nothing has the focus, since the next line uses the pointer.
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focus));
    EXPECT_EQ(d.Edit_AU->text(), QLatin1String(c.au));
}

// The clicked widget and the final focus often differ. In "FoundAccountMovesToTheCreditSide"
// 518/100 is chart row 14, so the focus goes on to Edit_SUPrt although Edit_Typ was clicked. In
// "MissingAccountSendsToThePicker" 7 becomes 007, 518/007 is not in the chart, and the focus lands
// on the picker button. "BackToTheSyntheticChecksNothing" pads 5 to 005 but does not look up
// 999/005, because the user is returning to the other half of the number.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddEditPredkontacieExitTest,
    ::testing::Values(
        ExitCase{"EmptySyntheticTowardsAnalytic", "", "Edit_SU", "", "Edit_AU", "", "Edit_AU", ""},
        ExitCase{"EmptySyntheticTowardsPicker", "", "Edit_SU", "", "BitBtn1", "", "BitBtn1", ""},
        ExitCase{"EmptySyntheticElsewhere", "", "Edit_SU", "", "Edit_Popis", "account", "Edit_SU", ""},
        ExitCase{"SyntheticPadded", "", "Edit_SU", "21", "Edit_AU", "", "Edit_AU", ""},
        ExitCase{"BothEmptyOfferThePicker", "", "Edit_AU", "", "Edit_SUPrt", "", "BitBtn1", ""},
        ExitCase{"BackToTheSyntheticChecksNothing", "999", "Edit_AU", "5", "Edit_SU", "", "Edit_SU", "005"},
        ExitCase{"EmptyAnalyticBecomesZeroesAndMovesOn", "518", "Edit_AU", "", "Edit_Popis", "", "Edit_SUPrt", "000"},
        ExitCase{"FoundAccountMovesToTheCreditSide", "518", "Edit_AU", "100", "Edit_Typ", "", "Edit_SUPrt", "100"},
        ExitCase{"MissingAccountSendsToThePicker", "518", "Edit_AU", "7", "Edit_SUPrt", "518/007", "BitBtn1", "007"}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(AddEditPredkontacieFocusTest, AFoundCreditAccountMovesToSave)
{
    // Going from the synthetic to the analytic box stays within one side, so the pair is looked up
    // only at the next step. The empty debit side is not judged by either move.
    leave(d.Edit_SUPrt, QStringLiteral("321"), d.Edit_AUPrt);
    leave(d.Edit_AUPrt, QStringLiteral("1"), d.Edit_Typ);
    EXPECT_TRUE(errorBoxes().isEmpty());
    EXPECT_TRUE(d.BitBtn_Ulozit->hasFocus());
    // The chart row is already known before any save: the exit check found 321/001 and kept its ID
    // 12.
    EXPECT_EQ(d.getPrt_UctOsnFK(), 12);
}

// After "025" the side is red and the picker has the focus; the first Esc
// parks the focus and takes the red off that side.
TEST_F(AddEditPredkontacieFocusTest, EscAfterAMissingAccountClearsTheRed)
{
    d.Edit_SUPrt->setText(QStringLiteral("999"));
    leave(d.Edit_AUPrt, QStringLiteral("000"), d.Edit_Typ);
    EXPECT_EQ(errorBoxes(), QStringList{notInChart(QStringLiteral("999/000"))});
    // The key press below goes to this button, so the test stops if the focus is not there.
    ASSERT_TRUE(d.BitBtn2->hasFocus());
    EXPECT_EQ(d.Edit_SUPrt->state(), State::Failed);
    EXPECT_EQ(d.Edit_AUPrt->state(), State::Failed);

    testsupport::pressKey(d.BitBtn2, Qt::Key_Escape);
    EXPECT_TRUE(d.Panel_Main->hasFocus());
    EXPECT_EQ(d.Edit_SUPrt->state(), State::Normal);
    EXPECT_EQ(d.Edit_AUPrt->state(), State::Normal);
    // Esc closes a QDialog by default, so this shows that the first press is used up by clearing
    // the red side.
    EXPECT_TRUE(d.isVisible());
}

// ---- pickers over the chart of accounts ------------------------------------------------

TEST_F(AddEditPredkontacieTest, PickedAccountsFillTheSidesAndAreSaved)
{
    TFAddEditPredkontacie d;
    d.insert(-1);
    d.Edit_Typ->setText(QStringLiteral("NS"));
    QStringList pickers;
    // Each answer is set up before its click, because the click opens the picker and the answer
    // has to be waiting by then.
    testsupport::answerListPicker(QStringLiteral("ID"), 14, &pickers);
    d.BitBtn1->click();
    testsupport::answerListPicker(QStringLiteral("ID"), 12, &pickers);
    d.BitBtn2->click();

    EXPECT_EQ(pickers, (QStringList{"FUctOsnova", "FUctOsnova"}));
    EXPECT_EQ(d.Edit_SU->text(), QStringLiteral("518"));
    EXPECT_EQ(d.Edit_AU->text(), QStringLiteral("100"));
    EXPECT_EQ(d.Edit_SUPrt->text(), QStringLiteral("321"));
    EXPECT_EQ(d.Edit_AUPrt->text(), QStringLiteral("001"));
    // Both values are chart row IDs, already set by the pick. The number pair behind 518/100 has
    // the ID 4, so a mix-up would show here.
    EXPECT_EQ(d.getUct_UctOsnFK(), 14);
    EXPECT_EQ(d.getPrt_UctOsnFK(), 12);
    EXPECT_TRUE(save(d));
    // The description was never filled in, and an empty one does not stop the save.
    EXPECT_EQ(stored(), QStringList{"1 NS  14 12"});
    EXPECT_TRUE(errorBoxes().isEmpty());
}

TEST_F(AddEditPredkontacieTest, PickingTheDebitAccountAsCreditKeepsTheOldCredit)
{
    seed(1, QStringLiteral("NS"), QStringLiteral("Nákup"), 11, 12);
    TFAddEditPredkontacie d;
    d.edit(1, 11, 12, QStringLiteral("NS"), QStringLiteral("Nákup"), QStringLiteral("518"), QStringLiteral("000"),
           QStringLiteral("321"), QStringLiteral("001"));
    // Row 11 is already the debit account, so the pick is refused at once, without waiting for the
    // save, and the old credit numbers and ID stay together.
    testsupport::answerListPicker(QStringLiteral("ID"), 11);
    d.BitBtn2->click();

    EXPECT_EQ(errorBoxes(), QStringList{sameAccount()});
    EXPECT_EQ(d.Edit_SUPrt->text(), QStringLiteral("321"));
    EXPECT_EQ(d.Edit_AUPrt->text(), QStringLiteral("001"));
    EXPECT_EQ(d.getPrt_UctOsnFK(), 12);

    // A picker closed without a pick changes nothing either.
    testsupport::answerListPicker(QStringLiteral("ID"), QVariant());
    d.BitBtn1->click();
    EXPECT_TRUE(errorBoxes().isEmpty());
    EXPECT_EQ(d.Edit_SU->text(), QStringLiteral("518"));
    EXPECT_EQ(d.getUct_UctOsnFK(), 11);
}

// The save is one statement that updates its own row only: a posting deleted
// meanwhile is not made again.
TEST_F(AddEditPredkontacieTest, AnEditOfAVanishedPostingFailsAndStaysOpen)
{
    TFAddEditPredkontacie d;
    // No posting is seeded, so ID 5 matches no row, just as if it had been deleted while the
    // dialog was open.
    d.edit(5, 11, 12, QStringLiteral("NS"), QStringLiteral("Nákup"), QStringLiteral("518"), QStringLiteral("000"),
           QStringLiteral("321"), QStringLiteral("001"));
    // Makes a change so that the save button is enabled and the write is really tried.
    d.Edit_Popis->setText(QStringLiteral("Nákup 2"));
    EXPECT_FALSE(save(d));
    const QStringList shown = errorBoxes();
    // Stops unless there is exactly one box, since the lines below read the first entry.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("TFAddEditPredkontacie.ulozitUdaje>> ")));
    // A failed write has no numbered code like the "001" of the field checks; its text names the
    // method where it failed.
    EXPECT_TRUE(shown.at(0).endsWith(QStringLiteral("Kód riešenia:???")));
    EXPECT_TRUE(stored().isEmpty());
}

} // namespace
