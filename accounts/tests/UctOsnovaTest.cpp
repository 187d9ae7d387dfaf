/*
 * Runs the chart of accounts form in its two roles, as a list embedded in a page and as a modal
 * picker, against a database filled by each test. A test seeds the tables first, then builds the
 * form, drives its real widgets and compares the grid, the tables, the messages and the log file.
 * Whatever a dialog or a question is to be answered with is registered before the click or key
 * that opens it. The picked ID is held statically by the form class: it outlives the form that set
 * it, and building the next form resets it to -1.
 */
#include "TFUctOsnova.h"

#include "DbConnection.h"
#include "FormTestFixture.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "IniFile.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Lets gtest print a QString as readable text when a comparison fails. It is found by
// argument-dependent lookup, so it has to stand in the global namespace, where QString lives, and
// not in the unnamed one below.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::answerDialog;
using testsupport::columnTexts;

struct Ucet {
    int id;
    const char* su;
    const char* au;
    const char* nazov;
    const char* druh;
    // A QVariant and not a double, so that a row can have no amount at all, as 518/001 does, next
    // to one with a stored 0.0.
    QVariant maDat;
    QVariant dal;
};

// The grid's order (SU a AU) is not the order of the IDs.
const Ucet kUcty[] = {
    {1, "211", "001", "Pokladnica", "A", 100.5, QVariant()},
    {2, "343", "001", "DPH", "P", 0.0, 20.0},
    {3, "518", "001", "Ostatné služby", "N", QVariant(), QVariant()},
    {4, "321", "001", "Dodávatelia", "P", 0.0, 0.0},
    {5, "701", "000", "Začiatočný účet súvahový", "U", 1000.0, 500.0},
};

// The helpers look at a result from different sides: ids() reads the tables, accounts() the grid,
// current() the selected row and actionLog() the file on disk. A test that changes data usually
// compares several of them, since the form has to keep them in step.
class UctOsnovaTest : public testsupport::FormTest {
protected:
    // The number pair of a row gets an ID of its own (100 + the row's).
    void seed(std::initializer_list<Ucet> ucty)
    {
        // The number pair is inserted before the account whose RozpUct_FK names it. As the two IDs
        // differ, account 3 with pair 103 for example, code that confused them would touch the
        // wrong row or none.
        for (const Ucet& u : ucty) {
            db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                    {100 + u.id, QString::fromUtf8(u.su), QString::fromUtf8(u.au)});
            db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                                   " VALUES (?, ?, ?, ?, ?, ?)"),
                    {u.id, 100 + u.id, QString::fromUtf8(u.nazov), QString::fromUtf8(u.druh), u.maDat, u.dal});
        }
    }
    // An initializer_list cannot be made from an array, so the rows are named one by one. A row
    // added to kUcty has to be added here too, and the row counts in the tests change with it.
    void seedUcty() { seed({kUcty[0], kUcty[1], kUcty[2], kUcty[3], kUcty[4]}); }

    // The list as page 0 prepares it.
    std::unique_ptr<TFUctOsnova> page()
    {
        // A form as built is a picker with key preview on. After the two calls below it acts as
        // the page's list, where Enter and a double click open the editor instead of taking the
        // account.
        auto form = std::make_unique<TFUctOsnova>();
        form->setFromWidthHeight(500, 900);
        form->disableKeyPreview();
        return form;
    }

    QStringList ids(const QString& table)
    {
        QStringList out;
        // A table name cannot be a bound parameter, so it is put into the SQL text. Callers pass
        // literals only.
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT ID FROM %1 ORDER BY ID").arg(table)))
            out << r["ID"].toString();
        return out;
    }

    static QStringList accounts(const TFUctOsnova& form)
    {
        // The two columns are read separately and joined by row index. value(i) gives an empty
        // string if the second list were shorter, so a mismatch shows as "211/" and not as a
        // crash.
        const QStringList su = columnTexts(form.grid(), "SyntUcet");
        const QStringList au = columnTexts(form.grid(), "AnalyUcet");
        QStringList out;
        for (int i = 0; i < su.size(); ++i)
            out << su[i] + QLatin1Char('/') + au.value(i);
        return out;
    }

    static QString current(const TFUctOsnova& form)
    {
        return form.currentValue("SyntUcet").toString() + QLatin1Char('/') + form.currentValue("AnalyUcet").toString();
    }

    QString actionLog() const
    {
        QFile file(db.folder().filePath(QStringLiteral("logAkcii") + QLatin1String(testsupport::FormDb::kIco)));
        // A log that does not exist reads as empty, so "nothing was logged" holds whether the file
        // is missing or has no lines.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    static QString usedAccountMessage()
    {
        // The wording is taken from the form texts, so what is fixed here is the composition:
        // confirmation 11, a space, error 27 and the closing code.
        const ui::FormTexts& t = ui::formTexts();
        return QStringLiteral("ErrorBox: ") + t.confirmationText(11) + QLatin1Char(' ') + t.errorText(27)
            + QStringLiteral(" Kód riešenia:027");
    }

    bool workTableExists()
    {
        // A temp table is visible only on the connection that created it, so the question is put
        // to the connection of the fixture's database.
        return db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempViewDataUctOsnova"));
    }
};

TEST_F(UctOsnovaTest, Account701IsNeitherListedNorSummed)
{
    seedUcty();
    auto form = page();

    EXPECT_EQ(form->windowTitle(), QStringLiteral("Účtová osnova"));
    EXPECT_EQ(accounts(*form), (QStringList{"211/001", "321/001", "343/001", "518/001"}));
    // Amounts as "#0.00" texts; none stored is 0.
    EXPECT_EQ(columnTexts(form->grid(), "MaDat"), (QStringList{"100.50", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(columnTexts(form->grid(), "Dal"), (QStringList{"0.00", "0.00", "20.00", "0.00"}));
    // Of the listed accounts only 211/001 has a MaDat amount. Were 701 counted with its 1000 and
    // 500, the two sums would read 1100.50 and 520.00.
    EXPECT_EQ(form->Edit_MaDatSpolu->text(), QStringLiteral("100.50"));
    EXPECT_EQ(form->Edit_DalSpolu->text(), QStringLiteral("20.00"));
    EXPECT_TRUE(form->Edit_MaDatSpolu->isReadOnly());
    EXPECT_TRUE(form->Edit_MaDatSpolu->alignment() & Qt::AlignRight);
}

TEST_F(UctOsnovaTest, AnEmptyChartSumsToZeroAndOffersOnlyAdd)
{
    // Nothing is seeded, so there is no current row for editing, deleting or adjusting, and adding
    // is the one action left of the four.
    auto form = page();
    EXPECT_EQ(form->Edit_MaDatSpolu->text(), QStringLiteral("0.00"));
    EXPECT_EQ(form->Edit_DalSpolu->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(form->BitBtn_Pridat->isEnabled());
    EXPECT_FALSE(form->BitBtn_Edit->isEnabled());
    EXPECT_FALSE(form->BitBtn_Vymazat->isEnabled());
    EXPECT_FALSE(form->Button_Prisposobit->isEnabled());
}

TEST_F(UctOsnovaTest, TheGridHasTheTitlesAndTheSumsSitUnderTheirColumns)
{
    seedUcty();
    auto form = page();
    // The positions compared below exist only after the layout has run, which showing the form
    // brings about.
    form->show();
    const QAbstractItemModel* model = form->grid()->model();
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    // The leading spaces belong to the titles of the two amount columns. The search label repeats
    // them, as a later test expects.
    EXPECT_EQ(titles, (QStringList{"ID", "Synt.Účet", "Ana.Účet", "Názov položky", "Druh", "      MáDať",
                                   "        Dal"}));
    EXPECT_TRUE(form->grid()->isColumnHidden(0));
    EXPECT_TRUE(model->headerData(5, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>()
                & Qt::AlignRight);

    // Widening column 3 pushes columns 5 and 6 to the right, so the sum fields pass only if they
    // follow a resize and not just the first layout.
    form->grid()->setColumnWidth(3, 250);
    const QHeaderView* header = form->grid()->horizontalHeader();
    for (const auto& [edit, column] : {std::pair{form->Edit_MaDatSpolu, 5}, std::pair{form->Edit_DalSpolu, 6}}) {
        // The header gives a position inside the grid's viewport, while the field has its own
        // parent. Both are mapped to the form before their left edges are compared.
        const int left = form->grid()->viewport()->mapTo(form.get(), QPoint(header->sectionViewportPosition(column), 0)).x();
        EXPECT_EQ(edit->mapTo(form.get(), QPoint(0, 0)).x(), left);
        EXPECT_EQ(edit->width(), header->sectionSize(column));
    }
}

// What refuses a delete, and what a free account's delete removes.
struct DeleteCase {
    const char* name;
    const char* use; // SQL that makes the account used; empty: nothing
    int deleteId;
    ui::Answer answer;
    // Tells what happens after a Yes. With the answer No nothing is deleted either, though this is
    // false, so the test derives the outcome from both fields.
    bool refused;
};

// Failure output then names the case instead of dumping the bytes of the struct.
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class UctOsnovaDeleteTest : public UctOsnovaTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(UctOsnovaDeleteTest, DeletesOnlyAFreeAccount)
{
    const DeleteCase& c = GetParam();
    seedUcty();
    if (*c.use)
        db.exec(QString::fromUtf8(c.use));
    auto form = page();
    ASSERT_TRUE(form->locate("ID", c.deleteId));
    // Drops whatever was shown while the form was being built, so that the first message taken
    // after the click is the delete question.
    db.takeShown();

    // The answer has to be waiting before the click, as the question is asked while click() is
    // still running.
    db.messages().service().pushAnswer(c.answer);
    form->BitBtn_Vymazat->click();

    QStringList shown = db.takeShown();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.takeFirst(), QStringLiteral("question: ") + ui::formTexts().confirmationText(5));
    const bool deleted = c.answer == ui::Answer::Yes && !c.refused;
    // A refusal comes after the confirmation: the question is shown first in all cases, and the
    // error follows only if it was answered with Yes.
    if (c.refused && c.answer == ui::Answer::Yes)
        EXPECT_EQ(shown, QStringList{usedAccountMessage()});
    else
        EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();

    const QString id = QString::number(c.deleteId);
    const QString pair = QString::number(100 + c.deleteId);
    EXPECT_EQ(ids("tbUctOsnova").contains(id), !deleted);
    EXPECT_EQ(ids("tbRozpocUcty").contains(pair), !deleted);
    EXPECT_EQ(ids("tbUctOsnova").size(), deleted ? 4 : 5);
    EXPECT_EQ(ids("tbRozpocUcty").size(), deleted ? 4 : 5);
    // The list is one shorter than the table, because 701/000 is stored but not listed: 5 rows
    // give 4, and 4 give 3.
    EXPECT_EQ(form->model()->rowCount(), deleted ? 3 : 4);
    if (deleted) {
        // The pattern is anchored at both ends, so the log must consist of this single entry, with
        // its CRLF. Only the digits of the date and time are left open.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1;Delete;tbUctOsnova;\\d\\d\\.\\d\\d\\.\\d{4} "
                                                      "\\d\\d:\\d\\d:\\d\\d;2024\\r\\n$")
                                           .arg(id))
                        .match(actionLog())
                        .hasMatch())
            << actionLog().toStdString();
        // 518/001 was the last row: the one before it follows.
        EXPECT_EQ(current(*form), QStringLiteral("343/001"));
    } else {
        // A delete that was refused or declined leaves no trace in the log, and the selection
        // stays on the account it was asked for.
        EXPECT_TRUE(actionLog().isEmpty());
        EXPECT_EQ(form->currentValue("ID").toInt(), c.deleteId);
    }
}

// Account 2 is 343/001, refused though no row uses it. The next four cases name account 3 once in
// each of the two account columns of tbUctovDennik and of tbPredkontacie, because a check of one
// column alone would let the other use through. In "Free" the journal row names accounts 1 and 4,
// which must not hold back account 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, UctOsnovaDeleteTest,
    ::testing::Values(
        DeleteCase{"ProtectedSyntheticAccountUnused", "", 2, ui::Answer::Yes, true},
        DeleteCase{"UsedOnTheCreditSideOnly",
                   "INSERT INTO tbUctovDennik (ID, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka) VALUES (1, 1, 3, 10)", 3,
                   ui::Answer::Yes, true},
        DeleteCase{"UsedOnTheDebitSide",
                   "INSERT INTO tbUctovDennik (ID, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka) VALUES (1, 3, 1, 10)", 3,
                   ui::Answer::Yes, true},
        DeleteCase{"NamedByAPresetPostingOnTheDebitSide",
                   "INSERT INTO tbPredkontacie (ID, Typ, Uct_UctOsn_FK, Pr_UctOsn_FK) VALUES (1, 'SLU', 3, 4)", 3,
                   ui::Answer::Yes, true},
        DeleteCase{"NamedByAPresetPostingOnTheCreditSide",
                   "INSERT INTO tbPredkontacie (ID, Typ, Uct_UctOsn_FK, Pr_UctOsn_FK) VALUES (1, 'POK', 1, 3)", 3,
                   ui::Answer::Yes, true},
        DeleteCase{"Free",
                   "INSERT INTO tbUctovDennik (ID, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka) VALUES (1, 1, 4, 10)", 3,
                   ui::Answer::Yes, false},
        DeleteCase{"AnsweredNo", "", 3, ui::Answer::No, false}),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// The pair and the row go together: when the row cannot go, the pair stays.
TEST_F(UctOsnovaTest, AFailedDeleteLeavesThePairAndWritesNoLogLine)
{
    seedUcty();
    // Only the delete from tbUctOsnova is blocked, so a pair deleted before it would stay deleted
    // unless the form undoes that step. A temp trigger belongs to its connection, and it fires
    // here because the form deletes through the same one.
    db.exec(QStringLiteral("CREATE TEMP TRIGGER zamok BEFORE DELETE ON main.tbUctOsnova"
                           " BEGIN SELECT RAISE(ABORT, 'zamknuté'); END"));
    auto form = page();
    ASSERT_TRUE(form->locate("ID", 3));
    db.takeShown();

    db.messages().service().pushAnswer(ui::Answer::Yes);
    form->BitBtn_Vymazat->click();

    const QStringList shown = db.takeShown();
    // The first message is the confirmation, the second the error, which must carry the database's
    // own text so that the user learns the cause.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("ErrorBox: "))) << shown[1].toStdString();
    EXPECT_TRUE(shown[1].contains(QStringLiteral("zamknuté"))) << shown[1].toStdString();
    EXPECT_TRUE(ids("tbUctOsnova").contains("3"));
    EXPECT_TRUE(ids("tbRozpocUcty").contains("103"));
    EXPECT_TRUE(actionLog().isEmpty());
    EXPECT_EQ(form->model()->rowCount(), 4);
}

// Search and filter in the default order split the text: characters 1-3 for
// the synthetic account, 4-6 for the beginning of the analytic one.
class UctOsnovaSearchTest : public UctOsnovaTest {
protected:
    void SetUp() override
    {
        // The IDs are out of step with the account numbers, 343/100 having 11 and 343/001 having
        // 12, so a search that walked the rows by ID would stop at the wrong one.
        seed({{10, "342", "000", "Ostatné priame dane", "P", 0.0, 0.0},
              {11, "343", "100", "DPH - iné", "P", 0.0, 0.0},
              {12, "343", "001", "DPH", "P", 0.0, 0.0},
              {13, "343", "002", "DPH - nárok", "P", 0.0, 0.0},
              {14, "344", "000", "Ostatné dane", "P", 0.0, 0.0}});
        form = page();
    }
    // A member of the derived class is destroyed before those of its bases, so the form is gone
    // before the database it works on.
    std::unique_ptr<TFUctOsnova> form;
};

TEST_F(UctOsnovaSearchTest, TheSearchSplitsTheTextIntoSyntheticAndAnalyticAccount)
{
    form->showSearch();
    EXPECT_EQ(form->Edit_Hladanie->maxLength(), 6);
    EXPECT_EQ(form->Label_Hladanie->text(), QStringLiteral("Hľadanie podľa \"SU a AU\":"));
    const struct {
        const char* text;
        // "3430" means 343 with an analytic number beginning with 0, so 343/001 is the first hit,
        // and "3431" skips on to 343/100. "34" is a beginning of the synthetic number alone and
        // finds 342/000. For "3439" there is no such account, and the selection ends on the first
        // row.
        const char* account;
    } cases[] = {{"3430", "343/001"}, {"3431", "343/100"}, {"343002", "343/002"},
                 {"344", "344/000"},  {"34", "342/000"},   {"3439", "342/000"}};
    for (const auto& c : cases) {
        // Setting the text is enough to start the search; no key has to be pressed.
        form->Edit_Hladanie->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(current(*form), QString::fromLatin1(c.account)) << c.text;
    }
}

TEST_F(UctOsnovaSearchTest, TheFilterSplitsTheTextTheSameWay)
{
    form->showFilter();
    form->Edit_Filter->setText(QStringLiteral("3430"));
    // 343/100 drops out because its analytic number does not begin with 0. With "343" alone there
    // is no analytic part to compare, so all three accounts of 343 remain.
    EXPECT_EQ(accounts(*form), (QStringList{"343/001", "343/002"}));
    form->Edit_Filter->setText(QStringLiteral("343"));
    EXPECT_EQ(accounts(*form), (QStringList{"343/001", "343/002", "343/100"}));
    form->Edit_Filter->setText(QString());
    EXPECT_EQ(form->model()->rowCount(), 5);
}

TEST_F(UctOsnovaSearchTest, TheOtherOrdersSearchTheirColumnWithTheirLength)
{
    const QMenu* sortMenu = form->popupMenu()->findChild<QMenu*>("MenuItem_Triedit");
    ASSERT_TRUE(sortMenu);
    QStringList menu;
    for (const QAction* a : sortMenu->actions())
        if (a->isVisible())
            menu << a->text();
    EXPECT_EQ(menu, (QStringList{"SU a AU", "SU", "AU", "Názov pol.", "Druh"}));

    // Columns are numbered as in the model, where 0 is the hidden ID. 32767 is QLineEdit's own
    // default, so the name is searched without a limit of its own. "dph - n" and "p" show that
    // case is ignored. The rows are equal in the last three columns, so the hit there is the first
    // one, 342/000.
    const struct {
        int column;
        const char* title;
        int length;
        const char* search;
        const char* account;
    } cases[] = {{1, "Synt.Účet", 3, "344", "344/000"},      {2, "Ana.Účet", 3, "1", "343/100"},
                 {3, "Názov položky", 32767, "dph - n", "343/002"}, {4, "Druh", 1, "p", "342/000"},
                 {5, "      MáDať", 15, "0", "342/000"},         {6, "        Dal", 15, "0.0", "342/000"}};
    for (const auto& c : cases) {
        // Each round ends with the filter open, so the search is opened anew before the next title
        // is pressed.
        form->showSearch();
        testsupport::pressTitle(form->grid(), c.column);
        EXPECT_EQ(form->Label_Hladanie->text(), QStringLiteral("Hľadanie podľa \"%1\":").arg(QString::fromUtf8(c.title)));
        EXPECT_EQ(form->Edit_Hladanie->maxLength(), c.length) << c.title;
        form->Edit_Hladanie->setText(QString::fromUtf8(c.search));
        EXPECT_EQ(current(*form), QString::fromLatin1(c.account)) << c.title;
        form->showFilter();
        EXPECT_EQ(form->Edit_Filter->maxLength(), c.length) << c.title;
    }
}

TEST_F(UctOsnovaTest, AnAmountColumnSortsByValue)
{
    // The amounts are chosen so that order by text differs from order by value: as texts they
    // would run 10.00, 100.00, 2.50, 9.00.
    seed({{1, "211", "001", "Pokladnica", "A", 10.0, 0.0},
          {2, "221", "001", "Banka", "A", 9.0, 0.0},
          {3, "222", "001", "Banka 2", "A", 100.0, 0.0},
          {4, "231", "001", "Úver", "P", 2.5, 0.0}});
    auto form = page();
    testsupport::pressTitle(form->grid(), 5);
    EXPECT_EQ(columnTexts(form->grid(), "MaDat"), (QStringList{"2.50", "9.00", "10.00", "100.00"}));
    EXPECT_EQ(form->grid()->sortedFields(), QStringList{"MaDat"});

    // A press right of the last title falls on no column: the order stays.
    const int order = form->currentOrder();
    testsupport::pressTitle(form->grid(), -1);
    EXPECT_EQ(form->currentOrder(), order);
    EXPECT_EQ(columnTexts(form->grid(), "MaDat"), (QStringList{"2.50", "9.00", "10.00", "100.00"}));
}

// ---- the picker ------------------------------------------------------------------

struct PositionCase {
    const char* name;
    const char* su;
    const char* au;
    const char* account;
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class UctOsnovaPositionTest : public UctOsnovaTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(UctOsnovaPositionTest, StandsOnTheRequestedAccount)
{
    const PositionCase& c = GetParam();
    seed({{10, "342", "000", "Ostatné priame dane", "P", 0.0, 0.0},
          {12, "343", "002", "DPH - nárok", "P", 0.0, 0.0},
          {11, "343", "001", "DPH", "P", 0.0, 0.0},
          {14, "344", "000", "Ostatné dane", "P", 0.0, 0.0}});
    TFUctOsnova form;
    // The form is first moved to the last row, which no case expects. Otherwise the cases that end
    // on 342/000, the top row, would pass even if the call below did nothing.
    ASSERT_TRUE(form.locate("ID", 14));
    form.setSelSUSelAU(QString::fromLatin1(c.su), QString::fromLatin1(c.au));
    EXPECT_EQ(current(form), QString::fromLatin1(c.account));
}

// The request is met as far as it can be: the exact account, else the first one of its synthetic
// number (343/005 gives 343/001), else the top of the list. A partial number such as "34" counts
// as a beginning.
INSTANTIATE_TEST_SUITE_P(
    Cases, UctOsnovaPositionTest,
    ::testing::Values(PositionCase{"BothNumbers", "343", "002", "343/002"},
                      PositionCase{"MissingAnalyticAccount", "343", "005", "343/001"},
                      PositionCase{"MissingSyntheticAccount", "999", "001", "342/000"},
                      PositionCase{"Prefixes", "34", "", "342/000"}),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

// The picker gives the ID after the form is freed: -1 after Esc.
struct PickCase {
    const char* name;
    // Gets the form and not the dialog, since the actions need its grid, its current row and its
    // button.
    std::function<void(TFUctOsnova&)> act;
    int id;
    int result;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class UctOsnovaPickerTest : public UctOsnovaTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(UctOsnovaPickerTest, GivesThePickAfterTheFormIsFreed)
{
    const PickCase& c = GetParam();
    seedUcty();
    int result = -1;
    {
        // The inner block destroys the form before the ID is read, so the pick cannot depend on
        // the form still being there.
        TFUctOsnova form;
        EXPECT_TRUE(form.keyPreview());
        EXPECT_TRUE(form.selectionMode());
        EXPECT_FALSE(form.Button_Vybrat->isHidden());
        // Puts the selection on 343/001, which is ID 2, the number that the accepting cases
        // expect.
        form.setSelSUSelAU(QStringLiteral("343"), QStringLiteral("001"));
        answerDialog([&](QDialog&) { c.act(form); });
        result = form.execModal(nullptr);
    }
    EXPECT_EQ(TFUctOsnova::getSelectedID(), c.id);
    EXPECT_EQ(result, c.result);

    // A new form forgets the last pick.
    TFUctOsnova next;
    EXPECT_EQ(TFUctOsnova::getSelectedID(), -1);
}

// Esc must give -1 although a row is selected at that moment. The other three ways take the same
// row and differ only in how they are triggered.
INSTANTIATE_TEST_SUITE_P(
    Cases, UctOsnovaPickerTest,
    ::testing::Values(
        PickCase{"Esc", [](TFUctOsnova& f) { testsupport::pressKey(f.grid(), Qt::Key_Escape); }, -1,
                 QDialog::Rejected},
        PickCase{"Enter", [](TFUctOsnova& f) { testsupport::pressKey(f.grid(), Qt::Key_Return); }, 2,
                 QDialog::Accepted},
        PickCase{"DoubleClick", [](TFUctOsnova& f) { testsupport::doubleClickRow(f.grid(), f.currentRow()); }, 2,
                 QDialog::Accepted},
        PickCase{"Vybrat", [](TFUctOsnova& f) { f.Button_Vybrat->click(); }, 2, QDialog::Accepted}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

// The picker's own keys: H opens the search, D duplicates, P adds; typed
// into the search box they are text.
TEST_F(UctOsnovaTest, ThePickersKeysOpenTheSearchAndTheEditor)
{
    seedUcty();
    TFUctOsnova form;
    form.setSelSUSelAU(QStringLiteral("518"), QString());
    QStringList dialogs;
    QString suShown;
    // The registered answers are used in order. This first one serves the picker, and the keys it
    // presses open two editors, which the next two answers serve while this one is still running.
    answerDialog([&](QDialog&) {
        testsupport::pressKey(form.grid(), Qt::Key_H);
        EXPECT_FALSE(form.Panel_Hladanie->isHidden());
        // Typed into the search box, D must not duplicate. If it did, a third editor would open
        // and the list of dialogs would no longer match.
        testsupport::pressKey(form.Edit_Hladanie, Qt::Key_D);
        testsupport::pressKey(form.grid(), Qt::Key_D);
        testsupport::pressKey(form.grid(), Qt::Key_P);
        testsupport::pressKey(form.grid(), Qt::Key_Escape);
    });
    answerDialog([&](QDialog& d) {
        dialogs << d.objectName();
        suShown = d.findChild<QLineEdit*>("Edit_SU")->text() + QLatin1Char('/')
            + d.findChild<QLineEdit*>("Edit_AU")->text();
    });
    answerDialog([&](QDialog& d) { dialogs << d.objectName(); });
    form.execModal(nullptr);

    EXPECT_EQ(dialogs, (QStringList{"FAddEditUctovaOsnova", "FAddEditUctovaOsnova"}));
    // The duplicate starts from the selected account: 518 with an empty analytic number stood on
    // 518/001.
    EXPECT_EQ(suShown, QStringLiteral("518/001"));
    EXPECT_EQ(TFUctOsnova::getSelectedID(), -1);
}

// ---- add, edit, duplicate ----------------------------------------------------------

TEST_F(UctOsnovaTest, AnAddIsMergedAndSummed)
{
    seedUcty();
    auto form = page();
    answerDialog([](QDialog& d) {
        d.findChild<QLineEdit*>("Edit_SU")->setText(QStringLiteral("311"));
        d.findChild<QLineEdit*>("Edit_AU")->setText(QStringLiteral("001"));
        d.findChild<QLineEdit*>("Edit_Nazov")->setText(QStringLiteral("Odberatelia"));
        d.findChild<QComboBox*>("ComboBox_Druh")->setCurrentIndex(0);
        d.findChild<QLineEdit*>("Edit_MaDat")->setText(QStringLiteral("50"));
        auto* ulozit = d.findChild<QPushButton*>("BitBtn_Ulozit");
        // click() does not move the focus. Setting it first makes the field that has it lose it,
        // as when the user presses the button, so whatever the editor does on leaving a field
        // happens before the save.
        ulozit->setFocus();
        ulozit->click();
    });
    form->BitBtn_Pridat->click();

    EXPECT_EQ(accounts(*form), (QStringList{"211/001", "311/001", "321/001", "343/001", "518/001"}));
    EXPECT_EQ(current(*form), QStringLiteral("311/001"));
    EXPECT_EQ(form->currentValue("MaDat").toString(), QStringLiteral("50.00"));
    // 100.50 from 211/001 and the new 50 make 150.50. The new ID is 6, as 701/000 holds 5 although
    // it is not listed.
    EXPECT_EQ(form->Edit_MaDatSpolu->text(), QStringLiteral("150.50"));
    EXPECT_EQ(CGlobalVar::instance().getLastIDTbUctOsnova(), 6);
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

TEST_F(UctOsnovaTest, AnEditChangesItsRowInPlaceAndTheSums)
{
    seedUcty();
    auto form = page();
    ASSERT_TRUE(form->locate("ID", 1));
    QStringList shown;
    answerDialog([&](QDialog& d) {
        for (const char* name : {"Edit_SU", "Edit_AU", "Edit_Nazov", "Edit_MaDat", "Edit_Dal"})
            shown << d.findChild<QLineEdit*>(name)->text();
        d.findChild<QLineEdit*>("Edit_Nazov")->setText(QStringLiteral("Pokladnica EUR"));
        d.findChild<QLineEdit*>("Edit_MaDat")->setText(QStringLiteral("80.25"));
        auto* ulozit = d.findChild<QPushButton*>("BitBtn_Ulozit");
        ulozit->setFocus();
        ulozit->click();
    });
    form->BitBtn_Edit->click();

    // An amount that was never stored reaches the editor as 0.00: account 1 was seeded without a
    // Dal value.
    EXPECT_EQ(shown, (QStringList{"211", "001", "Pokladnica", "100.50", "0.00"}));
    EXPECT_EQ(columnTexts(form->grid(), "NazovPolozky").value(0), QStringLiteral("Pokladnica EUR"));
    EXPECT_EQ(form->currentValue("MaDat").toString(), QStringLiteral("80.25"));
    EXPECT_EQ(form->currentValue("ID").toInt(), 1);
    EXPECT_EQ(form->model()->rowCount(), 4);
    // The other listed accounts have no MaDat amount, so the sum equals the edited one: 80.25 in
    // place of 100.50, not added to it.
    EXPECT_EQ(form->Edit_MaDatSpolu->text(), QStringLiteral("80.25"));
}

TEST_F(UctOsnovaTest, ADuplicateIsSavedAsANewAccount)
{
    seedUcty();
    auto form = page();
    ASSERT_TRUE(form->locate("ID", 1));
    answerDialog([&](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>("Edit_Nazov")->text(), QStringLiteral("Pokladnica"));
        d.findChild<QLineEdit*>("Edit_AU")->setText(QStringLiteral("002"));
        auto* ulozit = d.findChild<QPushButton*>("BitBtn_Ulozit");
        ulozit->setFocus();
        ulozit->click();
    });
    form->duplovat();

    EXPECT_EQ(accounts(*form), (QStringList{"211/001", "211/002", "321/001", "343/001", "518/001"}));
    EXPECT_EQ(current(*form), QStringLiteral("211/002"));
    // The amounts are copied with the rest, so the sum doubles: 2 x 100.50 is 201.00.
    EXPECT_EQ(form->Edit_MaDatSpolu->text(), QStringLiteral("201.00"));
    EXPECT_EQ(ids("tbUctOsnova").size(), 6);
    EXPECT_EQ(db.value("SELECT NazovPolozky FROM tbUctOsnova WHERE ID = 6").toString(), QStringLiteral("Pokladnica"));
}

// Moved to 701 by an edit, the account leaves the list and its sums.
TEST_F(UctOsnovaTest, AnAccountRenumberedTo701LeavesTheList)
{
    seedUcty();
    auto form = page();
    ASSERT_TRUE(form->locate("ID", 1));
    answerDialog([](QDialog& d) {
        d.findChild<QLineEdit*>("Edit_SU")->setText(QStringLiteral("701"));
        d.findChild<QLineEdit*>("Edit_AU")->setText(QStringLiteral("001"));
        auto* ulozit = d.findChild<QPushButton*>("BitBtn_Ulozit");
        ulozit->setFocus();
        ulozit->click();
    });
    form->BitBtn_Edit->click();

    // The database is asked first: the account is still stored, now under 701, so its absence from
    // the list below comes from the list's own rule and not from a lost row.
    ASSERT_EQ(db.value("SELECT ru.SyntUcet FROM tbUctOsnova uo, tbRozpocUcty ru WHERE uo.ID = 1 AND ru.ID = uo.RozpUct_FK")
                  .toString(),
              QStringLiteral("701"));
    EXPECT_EQ(accounts(*form), (QStringList{"321/001", "343/001", "518/001"}));
    EXPECT_EQ(form->Edit_MaDatSpolu->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

// In the page, Enter and a double click edit the current account.
TEST_F(UctOsnovaTest, InThePageEnterAndADoubleClickEdit)
{
    seedUcty();
    auto form = page();
    ASSERT_TRUE(form->locate("ID", 2));
    QStringList shown;
    // One answer for each of the two editors, opened by the Enter and by the double click.
    for (int i = 0; i < 2; ++i)
        answerDialog([&](QDialog& d) { shown << d.objectName() + QLatin1Char(' ') + d.findChild<QLineEdit*>("Edit_SU")->text(); });
    testsupport::pressKey(form->grid(), Qt::Key_Return);
    testsupport::doubleClickRow(form->grid(), form->currentRow());

    EXPECT_EQ(shown, (QStringList{"FAddEditUctovaOsnova 343", "FAddEditUctovaOsnova 343"}));
    EXPECT_EQ(TFUctOsnova::getSelectedID(), -1);
}

// The second name goes to the editor only for the two firms that keep one.
struct SecondNameCase {
    const char* name;
    const char* ico;
    const char* shown;
};

void PrintTo(const SecondNameCase& c, std::ostream* os) { *os << c.name; }

class UctOsnovaSecondNameTest : public UctOsnovaTest, public ::testing::WithParamInterface<SecondNameCase> {};

TEST_P(UctOsnovaSecondNameTest, ReachesTheEditorOnlyForItsFirms)
{
    const SecondNameCase& c = GetParam();
    seedUcty();
    // seed() does not fill the second name, so it is added here, before the form reads the row.
    db.exec(QStringLiteral("UPDATE tbUctOsnova SET NazovPolozkyFr = 'Caisse' WHERE ID = 1"));
    // The firm is set before the form is built, so the form knows it from the start.
    CGlobalVar::instance().setTxtIco(QString::fromLatin1(c.ico));
    auto form = page();
    ASSERT_TRUE(form->locate("ID", 1));
    // Starts with a text no case expects. If it started empty, the last case would pass even if no
    // editor had opened.
    QString shown = QStringLiteral("(no editor)");
    answerDialog([&](QDialog& d) { shown = d.findChild<QLineEdit*>("Edit_NazovFr")->text(); });
    form->BitBtn_Edit->click();
    EXPECT_EQ(shown, QString::fromLatin1(c.shown));
}

// The stored name is the same in all three cases and only the firm's number differs, so the empty
// field of the last one comes from the firm and not from missing data.
INSTANTIATE_TEST_SUITE_P(Cases, UctOsnovaSecondNameTest,
                         ::testing::Values(SecondNameCase{"Pirsonel", "50417293", "Caisse"},
                                           SecondNameCase{"Quintara", "61720548", "Caisse"},
                                           SecondNameCase{"AnyOther", "12345678", ""}),
                         [](const ::testing::TestParamInfo<SecondNameCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- print, widths -----------------------------------------------------------------

TEST_F(UctOsnovaTest, PrintIsDisabledUntilAPrintDialogIsGiven)
{
    seedUcty();
    auto form = page();
    EXPECT_FALSE(form->SpeedButton_Tlac->isHidden());
    EXPECT_EQ(form->SpeedButton_Tlac->text(), QStringLiteral("Tlač"));
    EXPECT_FALSE(form->SpeedButton_Tlac->isEnabled());

    QStringList calls;
    form->setTlacoveZostavy([&](QWidget* owner, const QStringList& args) {
        calls << owner->objectName() + QLatin1Char(' ') + args.join(QLatin1Char('|'));
    });
    // click() on a disabled button does nothing, so the test stops here if handing over the print
    // dialog has not enabled it.
    ASSERT_TRUE(form->SpeedButton_Tlac->isEnabled());
    form->SpeedButton_Tlac->click();
    // Joined by '|', the text stands for four arguments, the last two of them empty. A caller's
    // print function gets all four.
    EXPECT_EQ(calls, QStringList{"FUctOsnova uctovaOsova|Účtová osnova||"});
}

TEST_F(UctOsnovaTest, ColumnWidthsWrittenAtCloseAreReadAtTheNextOpen)
{
    seedUcty();
    {
        auto form = page();
        QTableView* grid = form->findChild<QTableView*>("DBGrid_UctOsnova");
        ASSERT_TRUE(grid);
        grid->setColumnWidth(3, 333);
        grid->setColumnWidth(6, 91);
        // The widths are written and the work table is dropped by closing, not by destroying: the
        // form still exists when the next line looks for the table.
        EXPECT_TRUE(form->close());
        EXPECT_FALSE(workTableExists());
    }
    const ini::IniFile file(db.folder().filePath("INI/TbUctOsnovaColmunwidth.ini"));
    EXPECT_EQ(file.readString("col3", "Value", ""), QStringLiteral("333"));
    EXPECT_EQ(file.readString("col6", "Value", ""), QStringLiteral("91"));
    // The file has an entry for the hidden ID column as well, so reading the widths back must not
    // bring that column into view, which the last check makes sure of.
    EXPECT_FALSE(file.readString("col0", "Value", "").isEmpty());

    auto again = page();
    EXPECT_EQ(again->grid()->columnWidth(3), 333);
    EXPECT_EQ(again->grid()->columnWidth(6), 91);
    EXPECT_TRUE(again->grid()->isColumnHidden(0));
}

} // namespace
