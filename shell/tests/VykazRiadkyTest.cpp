// The statement rows of "Základné nastavenia": the account-list rule, the
// rules of a post, the write at once, deletes, the hint list, the search and
// the pages inside the dialog.
#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "DbConnection.h"
#include "ErrorTextU.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "UsersConsolWindowTextU.h"
#include "VykazRiadkyU.h"
#include "WorkTableModel.h"
#include "WorkTableU.h"
#include "ZakladneNastaveniaU.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// ---- the rules without widgets --------------------------------------------------------

TEST(VykazRules, AccountLists)
{
    // An item is a synthetic account of three digits or an analytic one with more. A range repeats
    // just the last three digits of its end: "343001-005" runs from 343001 to 343005.
    struct Case {
        const char* name;
        const char* list;
        bool valid;
    };
    // The end of a range must be greater than its start, so "501-501" fails as "518-501" does.
    // Empty items are passed over, but at least one real item is needed, which is why ",\n" is
    // refused while "311,,321," is taken.
    const Case cases[] = {
        {"two synthetic accounts", "311,321", true},
        {"analytic, synthetic range, analytic range", "311001,501-518,343001-005", true},
        {"a line break separates", "311\n321", true},
        {"a Windows line break separates", "311\r\n321", true},
        {"an empty item is skipped", "311,,321,", true},
        {"a blank after the comma", "311, 321", false},
        {"two digits", "31", false},
        {"a synthetic range to itself", "501-501", false},
        {"an analytic range to itself", "343001-001", false},
        {"a synthetic range falling", "518-501", false},
        {"a letter in the first end", "5x1-600", false},
        {"a letter in the last end", "501-6x0", false},
        {"a letter in the analytic end", "343001-0x5", false},
        {"a letter in the synthetic part", "3x3001-005", false},
        {"eight characters", "31100100", false},
        {"empty", "", false},
        {"only separators", ",\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isPridelenieSUAUValid(QString::fromUtf8(c.list)), c.valid) << c.name;
}

// The width is three digits for SVH and two for VZS and DP. Padding adds zeros in front and does
// not shorten: "005" stays as it is under VZS. Empty text and text with a letter come back
// unchanged, so that the post can refuse them.
TEST(VykazRules, RowNumbersArePaddedToTheKindsWidth)
{
    struct Case {
        const char* znak;
        const char* typed;
        const char* padded;
    };
    const Case cases[] = {
        {"SVH", "5", "005"}, {"SVH", "123", "123"}, {"VZS", "5", "05"}, {"DP", "7", "07"},
        {"VZS", "005", "005"}, {"SVH", "", ""},     {"SVH", "5a", "5a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(riadokCisloPadded(QString::fromLatin1(c.znak), QString::fromLatin1(c.typed)),
                  QString::fromLatin1(c.padded))
            << c.znak << " " << c.typed;
}

// ---- one page -----------------------------------------------------------------------------

QString errorText(int code)
{
    // Expected boxes are put together from the same text table by code, so rewording a message
    // does not break the tests.
    return CErrorText::instance().getErrorMsg(code);
}

// Gives each test a database with tbVykaz and a way to work a page as a user would. What the page
// shows is read from its widgets and model, and what was really written is read from the table
// through stored().
class VykazPage : public testsupport::FormTest {
protected:
    // Writes straight to the table, past the page's padding and checks, so a test can also set up
    // rows that a post would refuse. A page loaded earlier does not take such a row in by itself.
    void addRow(qint64 id, const char* znak, const char* riadok, const QString& ucty,
                const QString& text = QStringLiteral("Riadok"))
    {
        db.exec(QStringLiteral("INSERT INTO tbVykaz (ID, VykazZnak, Text, RiadokCislo, PridelenieSUAU) VALUES (?, ?, ?, ?, ?)"),
                {id, QString::fromLatin1(znak), text, QString::fromLatin1(riadok), ucty});
    }

    std::unique_ptr<TVykazRiadkyPage> page(const char* znak)
    {
        // The constructor only fixes the kind; the rows come with nacitat. Rows a test wants on
        // the page must therefore be added before this call.
        auto p = std::make_unique<TVykazRiadkyPage>(QString::fromLatin1(znak));
        p->nacitat();
        return p;
    }

    // What a user does: the three fields of the current row typed over.
    static void type(TVykazRiadkyPage& p, const QString& riadok, const QString& text, const QString& ucty)
    {
        // Selecting and inserting goes through the field's input rules, and replaces the old
        // number instead of adding to it.
        p.Edit_RiadokCislo->selectAll();
        p.Edit_RiadokCislo->insert(riadok);
        p.Memo_Text->setPlainText(text);
        p.Memo_Ucty->setPlainText(ucty);
    }

    static void click(TVykazRiadkyPage& p, TVykazNavigator::Button b)
    {
        // click() on a disabled button does nothing and says nothing, so without this check a test
        // could pass or fail for the wrong reason.
        ASSERT_TRUE(p.DBNavigator->button(b)->isEnabled()) << int(b);
        p.DBNavigator->button(b)->click();
    }

    // "kind riadok text accounts" of every row of tbVykaz, by ID.
    QStringList stored()
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM tbVykaz ORDER BY ID")))
            out << QStringList{r["ID"].toString(), r["VykazZnak"].toString(), r["RiadokCislo"].toString(),
                               r["Text"].toString(), r["PridelenieSUAU"].toString()}
                       .join(QLatin1Char(' '));
        return out;
    }

    // Returns the error boxes shown since the last call and empties the record, including messages
    // of other kinds. A second call straight after it gives an empty list.
    QStringList errorBoxes()
    {
        QStringList out;
        for (const ui::ShownMessage& m : db.messages().shown())
            if (m.kind == QLatin1String("ErrorBox"))
                out << m.text;
        db.messages().service().clearShown();
        return out;
    }
};

TEST_F(VykazPage, LoadsItsKindInRowNumberOrder)
{
    addRow(1, "SVH", "010", QStringLiteral("311"));
    addRow(2, "SVH", "002", QStringLiteral("321"));
    addRow(3, "VZS", "01", QStringLiteral("601"));
    auto p = page("SVH");
    // Row 010 was stored first but 002 becomes current: the order follows the row number, not the
    // ID. The VZS row is left out.
    ASSERT_EQ(p->rowCount(), 2);
    EXPECT_EQ(p->currentRow(), 0);
    EXPECT_EQ(p->Edit_RiadokCislo->text(), "002");
    EXPECT_EQ(p->Memo_Ucty->toPlainText(), "321");
    // The current row is edited in the fields, while the number of the second row is read from a
    // label of the grid.
    EXPECT_EQ(p->DBCtrlGrid->findChild<QLabel*>(QStringLiteral("Label_RiadokCislo2"))->text(), "010");
    EXPECT_EQ(p->table()->indexTags(CGlobalVar::instance().getSuvahaIndexFileName()), QStringList{"RiadokCislo"});
    const QString name = CGlobalVar::instance().getTempSuvahaAdsTableName();
    // The page works on a temporary table of its own, which exists from nacitat until zatvorit. A
    // page left open would keep its table in the connection.
    EXPECT_TRUE(db.conn().tables(QStringLiteral("temp")).contains(name));
    p->zatvorit();
    EXPECT_FALSE(db.conn().tables(QStringLiteral("temp")).contains(name));
    EXPECT_TRUE(errorBoxes().isEmpty());
}

TEST_F(VykazPage, APostPadsTheRowNumberAndWritesTheRowAtOnce)
{
    struct Case {
        const char* znak;
        const char* typed;
        const char* saved;
        const char* ucty;
    };
    // Balance sheet rows take only the accounts their terms count.
    const Case cases[] = {{"SVH", "57", "057", "311,312"}, {"VZS", "5", "05", "601,602"}, {"DP", "7", "07", "601,602"}};
    // The table is not emptied between the cases and the IDs run across the kinds, so the three
    // posts get 1, 2 and 3.
    qint64 id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.znak);
        auto p = page(c.znak);
        click(*p, TVykazNavigator::Insert);
        ++id;
        // The new row shows the number it would get.
        EXPECT_EQ(p->model()->bufferValue(QStringLiteral("ID")).toLongLong(), id);
        type(*p, QString::fromLatin1(c.typed), QStringLiteral("Tržby"), QString::fromLatin1(c.ucty));
        click(*p, TVykazNavigator::Post);
        EXPECT_TRUE(errorBoxes().isEmpty());
        EXPECT_FALSE(p->model()->isEditing());
        EXPECT_EQ(p->Edit_RiadokCislo->text(), QString::fromLatin1(c.saved));
        EXPECT_EQ(stored().last(), QStringLiteral("%1 %2 %3 Tržby %4").arg(id).arg(c.znak, c.saved, c.ucty));
        // The posted row is still the current one after the post, now with its saved ID.
        EXPECT_EQ(p->model()->value(p->currentRow(), QStringLiteral("ID")).toLongLong(), id);
    }
}

TEST_F(VykazPage, LeavingTheRowNumberPadsIt)
{
    auto p = page("SVH");
    click(*p, TVykazNavigator::Insert);
    type(*p, QStringLiteral("5"), QStringLiteral("Aktíva"), QStringLiteral("311"));
    // The event is sent straight to the field, so no shown window or real focus is needed. Both
    // the text and the edit buffer must change, since a post saves from the buffer.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(p->Edit_RiadokCislo, &out);
    EXPECT_EQ(p->Edit_RiadokCislo->text(), "005");
    EXPECT_EQ(p->model()->bufferValue(QStringLiteral("RiadokCislo")).toString(), "005");
}

TEST_F(VykazPage, ARowNumberIsUniqueWithinItsKind)
{
    struct Case {
        const char* name;
        const char* znak;
        const char* typed;
        bool refused;
    };
    // The typed number is padded before it is compared: "5" under SVH becomes 005 and meets row 1.
    // Under VZS, "005" keeps its three digits and differs from the stored 05. Under DP, "5"
    // becomes 05, which VZS has too, but another kind does not count.
    const Case cases[] = {
        {"the same number", "SVH", "005", true},
        {"the same number unpadded", "SVH", "5", true},
        {"the same number of the profit and loss kind", "VZS", "05", true},
        {"another kind's number", "VZS", "005", false},
        {"another kind's number padded alike", "DP", "5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbVykaz"));
        addRow(1, "SVH", "005", QStringLiteral("311"));
        addRow(2, "VZS", "05", QStringLiteral("601"));
        auto p = page(c.znak);
        // Counted before Insert, which already adds a row to the page, so an accepted post must
        // end at one more than this.
        const int rows = p->rowCount();
        click(*p, TVykazNavigator::Insert);
        type(*p, QString::fromLatin1(c.typed), QStringLiteral("Nový"), QStringLiteral("321"));
        click(*p, TVykazNavigator::Post);
        const QStringList boxes = errorBoxes();
        if (c.refused) {
            EXPECT_EQ(boxes, QStringList{QStringLiteral("Riadok ") + errorText(7) + QStringLiteral("!! Kód riešenia:007")});
            EXPECT_TRUE(p->model()->isEditing()); // kept with what was typed
            EXPECT_EQ(p->Memo_Text->toPlainText(), "Nový");
            EXPECT_EQ(stored().size(), 2);
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
            EXPECT_EQ(stored().size(), 3);
            EXPECT_EQ(p->rowCount(), rows + 1);
        }
    }
}

TEST_F(VykazPage, TheRulesOfAPostKeepTheRowInEdit)
{
    // Each case breaks one rule and leaves the other fields good, so the box can come from that
    // rule alone. The fields are filled in after Insert and the check runs at Post.
    struct Case {
        const char* name;
        const char* riadok;
        const char* text;
        const char* ucty;
        QString box;
    };
    const QString e1 = errorText(1);
    // A caption of blanks counts as missing. The account checks depend on the row: row 139 takes
    // 221 but not 311, so the box names just 311. For row 063 the range 341-347 fails because it
    // includes 344, while 341-343 fails although each of its accounts is allowed singly.
    const Case cases[] = {
        {"no caption", "5", "  ", "311", "Text: " + e1 + "!! Kód riešenia:001"},
        {"no row number", "", "Aktíva", "311", "Riadok: " + e1 + " a " + errorText(8) + "!! Kód riešenia:001"},
        {"a letter in the row number", "5a", "Aktíva", "311", "Riadok: " + e1 + " a " + errorText(8) + "!! Kód riešenia:001"},
        {"a wrong account list", "5", "Aktíva", "311, 321", "Účty: " + errorText(46) + "!! Kód riešenia:046"},
        {"no account list", "5", "Aktíva", "", "Účty: " + errorText(46) + "!! Kód riešenia:046"},
        {"a code for a row that takes none", "100", "Výsledok hospodárenia", "431",
         "Riadok 100 súvahy sa z priradených účtov nepočíta, účty mu nemožno priradiť!! Kód riešenia:046"},
        {"a code its row does not take", "139", "Bankové úvery", "221,311",
         "Riadok 139 súvahy nezapočíta účty 311. Riadku možno priradiť len účty: 221 so zostatkom Dal; 23x; "
         "46x!! Kód riešenia:046"},
        {"a range its row reads always but for one account", "063", "Daňové pohľadávky", "341-347",
         "Riadok 063 súvahy nezapočíta účty 341-347 (rozsah obsahuje aj účet 344). Riadku možno priradiť len účty: "
         "341; 342; 343; 345; 346; 347; 391!! Kód riešenia:046"},
        {"a range of accounts its row reads always and takes by their own codes", "063", "Daňové pohľadávky",
         "341-343",
         "Riadok 063 súvahy neprijme rozsah 341-343: účty, ktoré riadok započítava vždy, prijme ako kód len každý "
         "samostatne (zadajte 341,342,343). Riadku možno priradiť len účty: 341; 342; 343; 345; 346; 347; 391!! Kód "
         "riešenia:046"},
    };
    auto p = page("SVH");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row refused in the case before is still in edit, so it is dropped here for Insert to
        // begin with a fresh one. On the first pass there is nothing to drop.
        p->cancelRow();
        click(*p, TVykazNavigator::Insert);
        type(*p, QString::fromUtf8(c.riadok), QString::fromUtf8(c.text), QString::fromUtf8(c.ucty));
        click(*p, TVykazNavigator::Post);
        EXPECT_EQ(errorBoxes(), QStringList{c.box});
        // The refused row stays a new row, not an edit of a stored one, so a corrected post would
        // still insert it.
        EXPECT_EQ(p->model()->editState(), ui::WorkTableModel::EditState::Insert);
        EXPECT_EQ(p->Memo_Ucty->toPlainText(), QString::fromUtf8(c.ucty));
        EXPECT_TRUE(stored().isEmpty());
    }
}

// A code naming an account that its row counts always is saved without a
// word: it changes nothing. The tax accounts' codes as the refusal of their
// range names them are saved too.
TEST_F(VykazPage, ACodeOfAnAccountItsRowAlwaysCountsIsSaved)
{
    // The code 461200 passes for row 139 because it is an analytic account under the allowed 46x.
    // Row 063 takes 341, 342 and 343 one by one, the accounts it refuses as the range 341-343.
    const std::pair<const char*, const char*> cases[] = {
        {"139", "221,231,461200"}, {"072", "211"}, {"073", "261"}, {"070", "291"}, {"082", "411"},
        {"063", "341,342,343"},
    };
    auto p = page("SVH");
    for (const auto& [riadok, ucty] : cases) {
        SCOPED_TRACE(riadok);
        click(*p, TVykazNavigator::Insert);
        type(*p, QString::fromLatin1(riadok), QStringLiteral("Riadok"), QString::fromLatin1(ucty));
        click(*p, TVykazNavigator::Post);
        EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('|').toStdString();
        EXPECT_FALSE(p->model()->isEditing());
        // The ID and kind in front are left out of the comparison. The blank before the number
        // makes sure that the whole number is matched and not just its end.
        EXPECT_TRUE(stored().last().endsWith(QStringLiteral(" %1 Riadok %2").arg(QString::fromLatin1(riadok),
                                                                                 QString::fromLatin1(ucty))))
            << stored().last().toStdString();
    }
}

TEST_F(VykazPage, AnEmptyNewRowVanishesWhenPosted)
{
    addRow(1, "SVH", "001", QStringLiteral("311"));
    auto p = page("SVH");
    click(*p, TVykazNavigator::Insert);
    // Insert shows the blank row on the page at once, before anything is stored. Posting it
    // untouched takes it away again without the box for a missing caption, and the earlier row
    // becomes current.
    EXPECT_EQ(p->rowCount(), 2);
    click(*p, TVykazNavigator::Post);
    EXPECT_EQ(p->rowCount(), 1);
    EXPECT_FALSE(p->model()->isEditing());
    EXPECT_EQ(p->Edit_RiadokCislo->text(), "001");
    EXPECT_TRUE(errorBoxes().isEmpty());
    EXPECT_EQ(stored().size(), 1);
}

TEST_F(VykazPage, ANewRowNeverTakesAnIdWrittenMeanwhile)
{
    auto p = page("SVH");
    click(*p, TVykazNavigator::Insert);
    // The number shown at Insert is a forecast: the table is empty, so it is 1. It is not
    // reserved.
    ASSERT_EQ(p->model()->bufferValue(QStringLiteral("ID")).toLongLong(), 1);
    // Another user writes row 1 while this one is typed.
    addRow(1, "VZS", "01", QStringLiteral("601"), QStringLiteral("Cudzí"));
    type(*p, QStringLiteral("57"), QStringLiteral("Aktíva"), QStringLiteral("311"));
    click(*p, TVykazNavigator::Post);
    // The post finds ID 1 taken and stores the row as 2, leaving the other user's row untouched.
    // The page then holds the new ID as well, so that later edits reach the right row.
    EXPECT_EQ(stored(), (QStringList{"1 VZS 01 Cudzí 601", "2 SVH 057 Aktíva 311"}));
    EXPECT_EQ(p->model()->value(p->currentRow(), QStringLiteral("ID")).toLongLong(), 2);

    // An edit whose row another user deleted is not written and stays in edit.
    db.exec(QStringLiteral("DELETE FROM tbVykaz WHERE ID = 2"));
    // Changing the caption puts the row in edit with ID 2, which tbVykaz no longer has. The post
    // must notice this and report it, or the change would be lost in silence.
    p->Memo_Text->setPlainText(QStringLiteral("Zmenené"));
    click(*p, TVykazNavigator::Post);
    EXPECT_EQ(errorBoxes().size(), 1);
    EXPECT_TRUE(p->model()->isEditing());
    // The page's own work table still holds the row, so the typed text is not lost although
    // tbVykaz has nothing to update.
    EXPECT_EQ(p->table()->rowCount(), 1);
    EXPECT_EQ(stored(), QStringList{"1 VZS 01 Cudzí 601"});
}

TEST_F(VykazPage, DeletesAskOnTheStatementsButNotOnTheVatReturn)
{
    struct Case {
        const char* znak;
        bool asked;
        ui::Answer answer;
        bool deleted;
    };
    // A No keeps the row and a Yes removes it. DP deletes without asking, so the answer in its
    // case serves just to label the trace.
    const Case cases[] = {
        {"SVH", true, ui::Answer::No, false},
        {"SVH", true, ui::Answer::Yes, true},
        {"VZS", true, ui::Answer::No, false},
        {"DP", false, ui::Answer::Yes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.znak) + " " + ui::answerName(c.answer).toStdString());
        db.exec(QStringLiteral("DELETE FROM tbVykaz"));
        addRow(7, c.znak, "01", QStringLiteral("311"));
        auto p = page(c.znak);
        // Empties the record of messages, so that what is compared below comes from the delete
        // alone.
        db.takeShown();
        // An answer is queued just where a question is expected, so that none is left over for a
        // later case.
        if (c.asked)
            db.messages().service().pushAnswer(c.answer);
        click(*p, TVykazNavigator::Delete);
        EXPECT_EQ(db.takeShown(), c.asked ? QStringList{"question: " + CUsersConsolWindowText::getText(5)} : QStringList());
        EXPECT_EQ(stored().size(), c.deleted ? 0 : 1);
        // The row must go from, or stay in, three places together: tbVykaz, the page and the
        // page's work table.
        EXPECT_EQ(p->rowCount(), c.deleted ? 0 : 1);
        EXPECT_EQ(p->table()->rowCount(), c.deleted ? 0 : 1);
    }
}

TEST_F(VykazPage, TheHintListsRowsOfEveryKindUsingTheAccount)
{
    // The rows are of all three kinds, since the hint looks beyond the page's own kind. The last
    // list could not be posted; it holds the two characters that SQL LIKE treats as wildcards.
    addRow(1, "SVH", "001", QStringLiteral("501-518"));
    addRow(2, "SVH", "002", QStringLiteral("511"));
    addRow(3, "VZS", "02", QStringLiteral("311,501"));
    addRow(4, "DP", "03", QStringLiteral("321"));
    addRow(5, "DP", "04", QStringLiteral("3_1,1%0"));
    struct Case {
        const char* name;
        const char* typed;
        QStringList lines;
    };
    // An account matches by its first characters at the start of a list or after a comma. "5"
    // finds 511 and the 501 in "311,501". "3215" is cut to 321 and finds row 03. Were the
    // underscore in "3_" a wildcard, 321 and 311 would match too.
    const Case cases[] = {
        // Row 001 is the current one: never listed.
        {"begins with or follows a comma", "5", {"002(511)", "02(311,501)"}},
        {"every item", "32,51", {"002(511)", "03(321)"}},
        {"three characters of an item", "3215", {"03(321)"}},
        {"a percent sign is itself", "%", {}},
        {"an underscore is itself", "3_", {"04(3_1,1%0)"}},
        {"a percent sign after a comma", "1%", {"04(3_1,1%0)"}},
    };
    auto p = page("SVH");
    ASSERT_EQ(p->Edit_RiadokCislo->text(), "001");
    for (const Case& c : cases) {
        // Setting the text refreshes the hint at once, with no post. Unfinished lists such as "5"
        // raise no box here, because the account rule is applied at the post.
        p->Memo_Ucty->setPlainText(QString::fromUtf8(c.typed));
        QStringList lines = p->Memo_Hint->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Sorted because the order of the hint lines is not part of what is checked.
        lines.sort();
        EXPECT_EQ(lines, c.lines) << c.name;
    }
    EXPECT_TRUE(errorBoxes().isEmpty());
}

TEST_F(VykazPage, SearchGoesToTheFirstRowBeginningWithTheText)
{
    addRow(1, "SVH", "001", QStringLiteral("311"));
    addRow(2, "SVH", "020", QStringLiteral("321"));
    addRow(3, "SVH", "021", QStringLiteral("331"));
    addRow(4, "DP", "02", QStringLiteral("343"));
    auto svh = page("SVH");
    // Both 020 and 021 begin with "02"; the lower one is taken. The search runs as the text
    // changes, with no button or key needed.
    svh->Edit_Hladanie->setText(QStringLiteral("02"));
    EXPECT_EQ(svh->Edit_RiadokCislo->text(), "020");
    svh->Edit_Hladanie->setText(QStringLiteral("9"));
    EXPECT_EQ(svh->Edit_RiadokCislo->text(), "020"); // nothing found: stays
    // The VAT return's search acts on its own rows.
    auto dp = page("DP");
    dp->Edit_Hladanie->setText(QStringLiteral("02"));
    EXPECT_EQ(dp->Edit_RiadokCislo->text(), "02");
    EXPECT_EQ(svh->Edit_RiadokCislo->text(), "020");
}

TEST_F(VykazPage, MovingPostsThePendingRowFirst)
{
    addRow(1, "SVH", "057", QStringLiteral("311"));
    addRow(2, "SVH", "126", QStringLiteral("321"));
    auto p = page("SVH");
    // Changing a field is enough to put the row in edit; no button is pressed for it.
    p->Memo_Text->setPlainText(QStringLiteral("Zmenené"));
    EXPECT_TRUE(p->model()->isEditing());
    // Next saves the pending row and moves on after that, so the change to row 057 is in tbVykaz
    // by the time 126 is shown.
    click(*p, TVykazNavigator::Next);
    EXPECT_FALSE(p->model()->isEditing());
    EXPECT_EQ(p->Edit_RiadokCislo->text(), "126");
    EXPECT_EQ(stored().first(), "1 SVH 057 Zmenené 311");
    // A post refused keeps the row where it is.
    p->Memo_Ucty->setPlainText(QStringLiteral("3"));
    // The list "3" is too short to be an account, so the post is refused and the move is called
    // off. Moving anyway would drop what was typed.
    click(*p, TVykazNavigator::Prior);
    EXPECT_EQ(errorBoxes().size(), 1);
    EXPECT_EQ(p->Edit_RiadokCislo->text(), "126");
    EXPECT_TRUE(p->model()->isEditing());
}

TEST_F(VykazPage, AnInsertPutsTheFocusIntoTheCaptionOnlyOnThePageShown)
{
    auto p = page("VZS");
    bool shown = false;
    // The page calls this function at each Insert instead of keeping the answer, so changing the
    // variable later takes effect. The variable is captured by reference and must live as long as
    // the page uses it.
    p->setIsCurrentPage([&shown] { return shown; });
    p->show();
    // focusWidget() reports a widget of the active window, so the page has to be shown and made
    // active before the focus can be checked.
    QApplication::setActiveWindow(p.get());
    p->Edit_Hladanie->setFocus();
    click(*p, TVykazNavigator::Insert);
    // The page is said not to be current, so Insert must leave the focus where the user put it.
    EXPECT_EQ(QApplication::focusWidget(), p->Edit_Hladanie);
    p->cancelRow();
    shown = true;
    click(*p, TVykazNavigator::Insert);
    EXPECT_EQ(QApplication::focusWidget(), p->Memo_Text);
}

// ---- the pages in the dialog ----------------------------------------------------------------

class VykazDialog : public VykazPage {
protected:
    void SetUp() override
    {
        // The dialog also needs the master database, so one is created with an active year and the
        // firm's record. The firm's number is the one the fixture uses for its own data.
        const QString master = CGlobalVar::instance().getMasterDBFilePath();
        ASSERT_TRUE(createMasterDatabase(master));
        {
            // The inner block closes this connection before the data module opens the same file.
            db::Connection m(master);
            m.exec(QStringLiteral("INSERT INTO UctRok (ID, Rok, Active) VALUES (1, 2024, 1)"));
            m.execute({QStringLiteral("INSERT INTO tbZakladParam (ID, Ico, Nazov, ObchRegist, Pobocka, Ulica, "
                                      "BankUst_FK, PlatcaDph) VALUES (1, ?, 'Firma s.r.o.', 'OR', 'Bratislava', "
                                      "'Hlavná 1', 1, 0)"),
                       {QString::fromLatin1(testsupport::FormDb::kIco)}});
        }
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(master, stADS_LOCAL, QString(), QString()));
    }

    void TearDown() override
    {
        // The module is disconnected and then destroyed, so the next test starts with a new one
        // that is not tied to this test's file.
        DM_AdsMaster().adsDisconnect();
        TDM_AdsMaster::destroy();
    }

    QStringList tempTables() { return db.conn().tables(QStringLiteral("temp")); }
};

TEST_F(VykazDialog, EachPageLoadsItsKindAndTheTablesGoAtTheClose)
{
    addRow(1, "VZS", "01", QStringLiteral("601"));
    addRow(2, "SVH", "001", QStringLiteral("311"));
    addRow(3, "SVH", "002", QStringLiteral("321"));
    addRow(4, "DP", "01", QStringLiteral("343"));
    TFZakladneNastavenia d;
    EXPECT_EQ(d.VykazVZS->rowCount(), 1);
    EXPECT_EQ(d.VykazSVH->rowCount(), 2);
    EXPECT_EQ(d.VykazDP->rowCount(), 1);
    // The dialog holds three pages of one class, so their widgets carry the kind in the object
    // name to be told apart.
    for (const char* name : {"DBCtrlGrid_SVH", "DBNavigator_VZS", "Memo_HintDP", "Edit_HladanieSVH",
                             "Edit_RiadokCisloVZS", "Memo_TextDP", "Memo_UctySVH"})
        EXPECT_NE(d.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    // One temporary table for each page. Nothing was changed, so the close needs no scripted
    // answer, and it must remove all three.
    EXPECT_EQ(tempTables().size(), 3);
    d.BitBtn_Cancel->click();
    EXPECT_TRUE(tempTables().isEmpty());
}

TEST_F(VykazDialog, APostedRowStaysAfterKoniecAndNo)
{
    // Declared outside the block because the slot writes to it and it is read after the dialog is
    // gone. The stored rows are also read after that, when the dialog can no longer change them.
    bool finished = false;
    {
        TFZakladneNastavenia d;
        QObject::connect(&d, &QDialog::finished, [&finished] { finished = true; });
        d.TVDblClick(d.TV->topLevelItem(5)); // "Súvaha"
        TVykazRiadkyPage& p = *d.VykazSVH;
        click(p, TVykazNavigator::Insert);
        type(p, QStringLiteral("57"), QStringLiteral("Aktíva"), QStringLiteral("311"));
        click(p, TVykazNavigator::Post);
        // Something else changed, so that the close asks.
        d.Edit_Ulica->setText(QStringLiteral("Nová 2"));
        // No throws away the changed street, but the posted row was written at its own Post and is
        // not part of what the close can undo.
        db.messages().service().pushAnswer(ui::Answer::No);
        d.BitBtn_Cancel->click();
        EXPECT_FALSE(d.isSaved());
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(stored(), QStringList{"1 SVH 057 Aktíva 311"});
}

TEST_F(VykazDialog, TheSignatureButtonOpensItsDialog)
{
    TFZakladneNastavenia d;
    ASSERT_TRUE(d.Button_ElectricSign->isEnabled());
    // The signature dialog is ended at once with this result, so the click returns instead of
    // waiting for a user.
    db.messages().service().pushDialogResult(QDialog::Rejected);
    db.takeShown();
    d.Button_ElectricSign->click();
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    // The record begins with the class name of the dialog, so its title may change without
    // breaking the test.
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("TFElectricSign: "))) << shown.first().toStdString();
}

// What a user types goes to the widget that has the focus, key by key:
// "139" typed into the empty first row's number stays the row's number
// whole, and the caption and the accounts go where Tab takes them.
TEST_F(VykazDialog, ARowNumberTypedIntoTheEmptyFirstRowIsKeptWhole)
{
    // The focused widget is looked up again for each character, so what follows a Tab goes to the
    // widget that the Tab moved to.
    const auto klaves = [](QChar c) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        // Qt's key codes for ASCII letters are those of the capitals, so "a" is sent as Key_A.
        // Letters such as "é" are sent as an unknown key, and the text of the event carries the
        // character.
        const int key = c == QLatin1Char('\t') ? int(Qt::Key_Tab)
            : c.unicode() < 128                 ? int(QChar(c).toUpper().unicode())
                                                : int(Qt::Key_unknown);
        const QString text = c == QLatin1Char('\t') ? QString() : QString(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &release);
    };
    TFZakladneNastavenia d;
    d.TVDblClick(d.TV->topLevelItem(5)); // "Súvaha"
    d.show();
    QApplication::setActiveWindow(&d);
    TVykazRiadkyPage& p = *d.VykazSVH;
    // There is no row and no Insert is clicked: the first key has to start the row itself. If
    // doing so reset the field or moved the focus, "1" would be lost or "39" would land elsewhere.
    ASSERT_EQ(p.rowCount(), 0);
    p.Edit_RiadokCislo->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), p.Edit_RiadokCislo);
    for (const QChar c : QString::fromUtf8("139\tBankové úvery\t221,461200"))
        klaves(c);
    EXPECT_EQ(p.Edit_RiadokCislo->text(), QStringLiteral("139"));
    EXPECT_EQ(p.Memo_Text->toPlainText(), QString::fromUtf8("Bankové úvery"));
    // The second Tab left the caption and nothing has moved the focus since, so the accounts were
    // typed into the right field.
    EXPECT_EQ(QApplication::focusWidget(), p.Memo_Ucty);
    click(p, TVykazNavigator::Post);
    EXPECT_TRUE(errorBoxes().isEmpty());
    EXPECT_EQ(stored(), QStringList{QString::fromUtf8("1 SVH 139 Bankové úvery 221,461200")});
    d.BitBtn_Cancel->click();
}

} // namespace
