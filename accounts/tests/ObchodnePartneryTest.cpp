// The list of business partners: page and picker, columns and orders,
// search and filter per order, the delete refused while any document names
// the partner, column widths, the merge after an add and the reload after
// an edit.
#include "TFObchodnePartnery.h"

#include "DbConnection.h"
#include "FormTestFixture.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "IniFile.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// In the global namespace because QString is there and GoogleTest looks the function up by its
// argument; without it a failed comparison would not print readable text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::answerDialog;
using testsupport::columnTexts;

// One row of tbObchPart, reduced to the fields the tests sort, search or filter by. The texts are
// UTF-8 and are converted in seed().
struct Partner {
    int id;
    const char* nazov;
    const char* ico;
    const char* dicDph;
    const char* bic;
    // A QVariant, so that it can be NULL, as for partner 4; a plain int would have to use a real
    // number for "none".
    QVariant supisneCislo;
    const char* psc;
    const char* obec;
};

// By name (the first order): abeceda 2, Abrakadabra 3, Cesta 5, Čierny 1,
// O'Neil 4; by IČO: 5, 2, 1, 3, 4.
const Partner kPartneri[] = {
    {1, "Čierny s.r.o.", "12345678", "SK2020123456", "TATRSKBX", 1520, "81101", "Bratislava"},
    {2, "abeceda a.s.", "12300000", "SK2020999999", "SUBASKBX", 12, "04001", "Košice"},
    {3, "Abrakadabra", "31200000", "", "", 7, "01001", "Žilina"},
    {4, "O'Neil Ltd", "45600000", "", "", QVariant(), "90201", "Pezinok"},
    {5, "Cesta", "00123456", "", "", 300, "83104", "Bratislava"},
};

// Positions in the grid's model, which pressTitle takes to choose an order. They must agree with
// the list of titles in the first test: Bic is 6 and comes before DičDph at 8.
enum Column { cNazov = 1, cIco = 2, cDicDph = 8, cBic = 6, cSupisneCislo = 12, cPsc = 13, cObec = 14 };

class ObchodnePartneryTest : public testsupport::FormTest {
protected:
    // The IDs are given, not generated, so the tests can name partners by number. IsPlatDph is 1
    // for each of them, which the editor test relies on.
    void seed(std::initializer_list<Partner> partneri)
    {
        for (const Partner& p : partneri)
            db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, DicDph, Bic, SupisneCislo, Psc, Obec,"
                                   " IsPlatDph) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                    {p.id, QString::fromUtf8(p.nazov), QString::fromUtf8(p.ico), QString::fromUtf8(p.dicDph),
                     QString::fromUtf8(p.bic), p.supisneCislo, QString::fromUtf8(p.psc), QString::fromUtf8(p.obec)});
    }
    void seedAll() { seed({kPartneri[0], kPartneri[1], kPartneri[2], kPartneri[3], kPartneri[4]}); }

    // The list as page 4 prepares it.
    std::unique_ptr<TFObchodnePartnery> page()
    {
        auto form = std::make_unique<TFObchodnePartnery>();
        form->setFromWidthHeight(500, 1000);
        // Leaves the keys to the grid instead of letting the form take them first, as the picker
        // does.
        form->disableKeyPreview();
        return form;
    }

    // What the database holds, sorted by ID; shownIds() gives what the grid displays, in its
    // current order. Comparing both tells a stored change from a displayed one.
    QList<int> storedIds()
    {
        QList<int> out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT ID FROM tbObchPart ORDER BY ID")))
            out << r["ID"].toInt();
        return out;
    }

    static QList<int> shownIds(const TFObchodnePartnery& form)
    {
        QList<int> out;
        for (const QString& id : columnTexts(form.grid(), "ID"))
            out << id.toInt();
        return out;
    }

    static int current(const TFObchodnePartnery& form) { return form.currentValue("ID").toInt(); }

    // Names of the indexes on the form's temporary table, read from SQLite's schema for temporary
    // objects. Just the part after the last colon is kept, which is the name of the sorted field.
    QStringList indexes()
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT name FROM temp.sqlite_master WHERE type = 'index'"
                                                           " AND tbl_name = '#TempViewDataObchPart' ORDER BY name")))
            out << r["name"].toString().section(QLatin1Char(':'), -1);
        return out;
    }

    bool workTableExists()
    {
        return db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempViewDataObchPart"));
    }

    // Put together from the same text table the form uses, so the test depends on which messages
    // are shown and not on their wording.
    static QString usedPartnerMessage()
    {
        const ui::FormTexts& t = ui::formTexts();
        return QStringLiteral("ErrorBox: ") + t.confirmationText(11) + QLatin1Char(' ') + t.errorText(27)
            + QStringLiteral(" Kód riešenia:027");
    }
};

TEST_F(ObchodnePartneryTest, ThePageShowsItsColumnsAndOrdersAndMakesEachIndexWhenFirstWalked)
{
    seedAll();
    auto form = page();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Obchodní partneri"));
    EXPECT_EQ(form->Label_Header->text(), QStringLiteral("Obchodní partneri"));
    EXPECT_FALSE(form->Panel_Header->isHidden());
    EXPECT_TRUE(form->Button_Vybrat->isHidden());
    EXPECT_FALSE(form->selectionMode());

    const QAbstractItemModel* model = form->grid()->model();
    // An assertion, because the loop below reads 19 titles by index and must not run with a
    // different number of columns.
    ASSERT_EQ(model->columnCount(), 19);
    const QStringList titles{"ID",         "Názov ",     "IČO ",       "DIČ ",      "Číslo účtu", "Kód banky",
                             "Bic",        "IBAN ",      "DičDph ",    "Zástupca ", "Ulica ",     "Orien.čislo",
                             "Súp.číslo",  "PSČ ",       "Sídlo ",     "Tel. Číslo", "Mob. číslo", "e-mail",
                             "PlatcaDph"};
    QList<int> hidden;
    for (int c = 0; c < 19; ++c) {
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), titles[c]);
        if (form->grid()->isColumnHidden(c))
            hidden << c;
    }
    EXPECT_EQ(hidden, (QList<int>{0, 15, 16, 17, 18}));
    EXPECT_EQ(shownIds(*form), (QList<int>{2, 3, 5, 1, 4}));

    const QMenu* sortMenu = form->popupMenu()->findChild<QMenu*>("MenuItem_Triedit");
    ASSERT_TRUE(sortMenu);
    QStringList shown;
    QStringList notShown;
    // Splits the menu into visible and hidden entries. Bic is in neither list, though pressing its
    // title does sort by it, as the search and filter tests do.
    for (const QAction* a : sortMenu->actions())
        (a->isVisible() ? shown : notShown) << a->text();
    EXPECT_EQ(shown, (QStringList{"Názov", "IČO", "DIČ", "Číslo účtu", "Kód banky", "DičDph", "Zástupca", "Ulica",
                                  "Orien.čislo", "Súp.číslo", "PSČ", "Sídlo"}));
    EXPECT_EQ(notShown, (QStringList{"Tel. Číslo", "Mob. číslo", "e-mail"}));
    ASSERT_EQ(form->orders().size(), 14);

    // Built, the list names its order by the field; a sort by the title.
    EXPECT_EQ(form->Label_Hladanie->text(), QStringLiteral("Hľadanie podľa \"Nazov\":"));
    EXPECT_EQ(form->Label_Filter->text(), QStringLiteral("Filter podľa \"Nazov\":"));
    EXPECT_EQ(form->grid()->sortedFields(), QStringList{"Nazov"});
    // The rows were sorted when they were loaded, so no index is needed yet. One is made for a
    // field when orderQuery() is first called in its order.
    EXPECT_TRUE(indexes().isEmpty());
    form->Edit_Hladanie->setText(QStringLiteral("a"));
    EXPECT_TRUE(indexes().isEmpty()); // a search walks the rows sorted at the load
    form->model()->orderQuery();
    EXPECT_EQ(indexes(), QStringList{"Nazov"});
    form->Edit_Hladanie->clear();

    testsupport::pressTitle(form->grid(), cObec);
    EXPECT_EQ(form->Label_Hladanie->text(), QStringLiteral("Hľadanie podľa \"Sídlo \":"));
    EXPECT_EQ(form->Label_Filter->text(), QStringLiteral("Filter podľa \"Sídlo \":"));
    // Bratislava twice, then Košice, Pezinok and Žilina. Within Bratislava 1 comes before 5,
    // although by name Cesta would come before Čierny.
    EXPECT_EQ(shownIds(*form), (QList<int>{1, 5, 2, 4, 3}));
    EXPECT_EQ(form->grid()->sortedFields(), QStringList{"Obec"});
    // Sorting by town does not make an index, and neither does the search that follows.
    EXPECT_EQ(indexes(), QStringList{"Nazov"});
    form->Edit_Hladanie->setText(QStringLiteral("b"));
    EXPECT_EQ(indexes(), QStringList{"Nazov"});
    form->model()->orderQuery();
    // The index of the earlier order is kept beside the new one, so going back to it needs no
    // second build.
    EXPECT_EQ(indexes(), (QStringList{"Nazov", "Obec"}));
    form->Edit_Hladanie->clear();
    // A press on a hidden or unsortable place leaves the order.
    testsupport::pressTitle(form->grid(), -1);
    EXPECT_EQ(form->Label_Filter->text(), QStringLiteral("Filter podľa \"Sídlo \":"));

    // The menu and the column title lead to the same order and the same label; the label now
    // carries the title "Názov " instead of the field name it had at the start.
    sortMenu->findChild<QAction*>("MenuItem_Triedit_Nazov")->trigger();
    EXPECT_EQ(form->Label_Hladanie->text(), QStringLiteral("Hľadanie podľa \"Názov \":"));
    EXPECT_EQ(shownIds(*form), (QList<int>{2, 3, 5, 1, 4}));
}

// Search in each order: the first row in that order whose field begins with
// the text, any case; in the orders of numbers only digits search.
struct SearchCase {
    const char* name;
    int column;       // the order, chosen by its title
    // 32767 is what a QLineEdit allows when no limit is set; the IČO order limits the text to 8
    // characters and Bic to 11.
    int length;       // of the search edit
    const char* text;
    int found;        // the row then current; the starting row 3 when nothing is found
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

// Joins the parameter to the existing fixture, so that the seeding and reading helpers stay
// available.
class ObchodnePartnerySearchTest : public ObchodnePartneryTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(ObchodnePartnerySearchTest, FindsTheFirstPartnerOfTheOrder)
{
    const SearchCase& c = GetParam();
    seedAll();
    auto form = page();
    testsupport::pressTitle(form->grid(), c.column);
    form->showSearch();
    EXPECT_EQ(form->Edit_Hladanie->maxLength(), c.length);
    // Starting on partner 3 makes a failed search visible: the current row then stays 3 instead of
    // moving to the first row.
    ASSERT_TRUE(form->locate("ID", 3));
    form->Edit_Hladanie->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(current(*form), c.found);
    // A search moves the current row and leaves the list whole, unlike a filter.
    EXPECT_EQ(form->model()->rowCount(), 5);
}

// By IČO the order is 5, 2, 1, 3, 4, so "123" stops at 12300000 (partner 2) and not at 12345678
// (partner 1). "8" in the PSČ order meets 81101 before 83104. In the order of Súp.číslo "15" finds
// 1520, while "1a" is ignored for its letter and the row stays at 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObchodnePartnerySearchTest,
    ::testing::Values(SearchCase{"NameLowerCase", cNazov, 32767, "ab", 2},
                      SearchCase{"NameUpperCase", cNazov, 32767, "AB", 2},
                      SearchCase{"NameLonger", cNazov, 32767, "abr", 3},
                      SearchCase{"NameSmallCaron", cNazov, 32767, "č", 1},
                      SearchCase{"NameApostrophe", cNazov, 32767, "o'n", 4},
                      SearchCase{"NameNone", cNazov, 32767, "x", 3},
                      SearchCase{"Ico", cIco, 8, "123", 2},
                      SearchCase{"SupisneCislo", cSupisneCislo, 32767, "15", 1},
                      SearchCase{"SupisneCisloWithALetter", cSupisneCislo, 32767, "1a", 3},
                      SearchCase{"Psc", cPsc, 32767, "8", 1},
                      SearchCase{"PscWithALetter", cPsc, 32767, "a", 3},
                      SearchCase{"Obec", cObec, 32767, "ko", 2},
                      SearchCase{"Bic", cBic, 11, "tatr", 1}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// The filter of each order: a prefix; case ignored in the orders that
// upper-case it; the land-register number positions instead of filtering.
struct FilterCase {
    const char* name;
    int column;
    const char* text;
    // IDs in the order of the grid, so both the selection and the sorting are checked.
    QList<int> shown;
    // 0 when the filter leaves no row: the value of a missing row converts to 0, which is no
    // partner's ID.
    int current;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class ObchodnePartneryFilterTest : public ObchodnePartneryTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(ObchodnePartneryFilterTest, KeepsThePartnersWhoseFieldBeginsWithTheText)
{
    const FilterCase& c = GetParam();
    seedAll();
    auto form = page();
    testsupport::pressTitle(form->grid(), c.column);
    form->showFilter();
    // Partner 3 stays current if the filter keeps it; otherwise the first remaining row becomes
    // current. That is why "ab" gives 3 and "123" gives 2.
    ASSERT_TRUE(form->locate("ID", 3));
    form->Edit_Filter->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(shownIds(*form), c.shown);
    EXPECT_EQ(current(*form), c.current);
    // No message may appear, in particular for the text with an apostrophe, which would end a
    // string literal if it were put into SQL unescaped.
    EXPECT_TRUE(db.takeShown().isEmpty());

    // Closed, the filter shows every partner again.
    form->BitBtn1->click();
    EXPECT_EQ(form->model()->rowCount(), 5);
}

// DičDph compares with case, so "sk" finds nothing where "SK2020" finds two partners, while Bic
// ignores case. In the order of Súp.číslo the rows stand as NULL, 7, 12, 300, 1520; "30" keeps the
// five of them and moves to 300, partner 5, and "3a" leaves the row at 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObchodnePartneryFilterTest,
    ::testing::Values(FilterCase{"Ico", cIco, "123", {2, 1}, 2},
                      FilterCase{"NameLowerCase", cNazov, "ab", {2, 3}, 3},
                      FilterCase{"NameUpperCase", cNazov, "AB", {2, 3}, 3},
                      FilterCase{"NameSmallCaron", cNazov, "či", {1}, 1},
                      FilterCase{"NameApostrophe", cNazov, "o'neil", {4}, 4},
                      FilterCase{"DicDphKeepsCase", cDicDph, "sk", {}, 0},
                      FilterCase{"DicDph", cDicDph, "SK2020", {1, 2}, 1},
                      FilterCase{"BicIgnoresCase", cBic, "suba", {2}, 2},
                      FilterCase{"Obec", cObec, "bRA", {1, 5}, 1},
                      FilterCase{"SupisneCisloPositions", cSupisneCislo, "30", {4, 3, 2, 5, 1}, 5},
                      FilterCase{"SupisneCisloWithALetter", cSupisneCislo, "3a", {4, 3, 2, 5, 1}, 3}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// The picker stands on the IČO it was given, else on the first row; Esc
// leaves it with -1, Enter, a double click and "Vybrať" give the ID, which
// the caller reads after freeing the form.
struct PickCase {
    const char* name;
    const char* ico;
    // Recorded as soon as the dialog runs and before act, so it shows where the picker placed
    // itself.
    int positionedOn;
    std::function<void(TFObchodnePartnery&)> act;
    // -1 stands for no pick.
    int picked;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class ObchodnePartneryPickerTest : public ObchodnePartneryTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(ObchodnePartneryPickerTest, GivesThePickedIdAfterTheFormIsFreed)
{
    const PickCase& c = GetParam();
    seedAll();
    // 0 is no partner's ID, so a handler that did not run would fail the comparison.
    int positioned = 0;
    {
        // The block frees the form before the checks: the static pick must outlive it, and its
        // temporary table must not.
        TFObchodnePartnery form;
        form.selectModeF();
        // The IČO must be given before execModal, since the handler expects the picker to stand on
        // its row already.
        form.setIco(QString::fromUtf8(c.ico));
        EXPECT_TRUE(form.keyPreview());
        EXPECT_TRUE(form.selectionMode());
        EXPECT_FALSE(form.Button_Vybrat->isHidden());
        answerDialog([&](QDialog&) {
            positioned = current(form);
            c.act(form);
        });
        form.execModal(nullptr);
    }
    EXPECT_EQ(positioned, c.positionedOn);
    EXPECT_FALSE(workTableExists());
    EXPECT_EQ(TFObchodnePartnery::getSelectedID(), c.picked);

    // A new form forgets the last pick.
    TFObchodnePartnery next;
    EXPECT_EQ(TFObchodnePartnery::getSelectedID(), -1);
}

// The IČO is matched from the left: "1234" skips 12300000 and finds 12345678, partner 1. "999"
// matches nobody, so the picker stays on partner 2, the first by name. With Esc partner 2 is
// current as well, yet the result is -1, because standing on a row is not a pick.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObchodnePartneryPickerTest,
    ::testing::Values(
        PickCase{"UnknownIcoEnter", "999", 2,
                 [](TFObchodnePartnery& f) { testsupport::pressKey(f.grid(), Qt::Key_Return); }, 2},
        PickCase{"EmptyIcoEsc", "", 2, [](TFObchodnePartnery& f) { testsupport::pressKey(f.grid(), Qt::Key_Escape); },
                 -1},
        PickCase{"KnownIcoEnter", "1234", 1,
                 [](TFObchodnePartnery& f) { testsupport::pressKey(f.grid(), Qt::Key_Return); }, 1},
        PickCase{"DoubleClick", "456", 4,
                 [](TFObchodnePartnery& f) { testsupport::doubleClickRow(f.grid(), f.currentRow()); }, 4},
        PickCase{"Vybrat", "00123456", 5, [](TFObchodnePartnery& f) { f.Button_Vybrat->click(); }, 5}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

// Any document naming the partner keeps it; a free partner goes and the row
// after it (before it, for the last) becomes current.
struct DeleteCase {
    const char* name;
    // The partner made current before the delete.
    int id;
    const char* namedBy; // the document table naming the partner, or none
    ui::Answer answer;
    bool byKey;          // Delete pressed in the grid instead of "Vymazať"
    bool keyPreview;     // the form takes the keys first (the picker), not the page
    // False both when a document stands in the way and when the question is answered with No; the
    // test tells the two apart by the messages shown.
    bool deleted;
    int currentAfter;
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class ObchodnePartneryDeleteTest : public ObchodnePartneryTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(ObchodnePartneryDeleteTest, IsRefusedWhileADocumentNamesThePartner)
{
    const DeleteCase& c = GetParam();
    seedAll();
    // A table name cannot be a bound parameter, so it is put into the text, while the partner's ID
    // is bound. The document takes ID 1, which leaves 2 free for the invoice of partner 3 even
    // when both go into tbKnihFaktur.
    if (c.namedBy)
        db.exec(QStringLiteral("INSERT INTO %1 (ID, ObchPartn_FK) VALUES (1, ?)").arg(QLatin1String(c.namedBy)),
                {c.id});
    // A document of another partner never counts.
    db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, ObchPartn_FK) VALUES (2, 3)"));
    // A form built without the page settings keeps its key preview, which puts the Delete key on
    // another route: through the form before the grid.
    std::unique_ptr<TFObchodnePartnery> form = c.keyPreview ? std::make_unique<TFObchodnePartnery>() : page();
    ASSERT_TRUE(form->locate("ID", c.id));
    db.takeShown();

    // One answer: a second question would show that one press deleted twice.
    db.messages().service().pushAnswer(c.answer);
    if (c.byKey)
        testsupport::pressKey(form->grid(), Qt::Key_Delete);
    else
        form->BitBtn_Vymazat->click();

    // Kept in a variable, because taking the messages empties the list and they are examined
    // several times.
    const QStringList shown = db.takeShown();
    ASSERT_GE(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("question: ") + ui::formTexts().confirmationText(5));
    EXPECT_EQ(shown.filter(QStringLiteral("question: ")).size(), 1);
    // A refusal needs a Yes that did not lead to a deletion; after a No the question must be the
    // single message.
    const bool refused = c.answer == ui::Answer::Yes && !c.deleted;
    EXPECT_EQ(shown.mid(1), refused ? QStringList{usedPartnerMessage()} : QStringList());
    EXPECT_EQ(storedIds().contains(c.id), !c.deleted);
    EXPECT_EQ(form->model()->rowCount(), c.deleted ? 4 : 5);
    EXPECT_EQ(current(*form), c.currentAfter);
    // The last known ID has to drop from 5 to 4 when partner 5 goes. The add merges partners above
    // this number, so one saved later with ID 5 again would otherwise be missed.
    if (c.deleted)
        EXPECT_EQ(CGlobalVar::instance().getLastIDTbObchPart(), c.id == 5 ? 4 : 5);
}

// By name the rows are 2, 3, 5, 1, 4. Deleting 2 therefore makes 3 current, deleting 5 makes 1
// current, and deleting 4, the last, goes back to 1. The refused and unanswered cases stay on 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObchodnePartneryDeleteTest,
    ::testing::Values(DeleteCase{"Free", 2, nullptr, ui::Answer::Yes, false, false, true, 3},
                      DeleteCase{"FreeByTheDeleteKey", 2, nullptr, ui::Answer::Yes, true, false, true, 3},
                      DeleteCase{"FreeByTheDeleteKeyInThePicker", 2, nullptr, ui::Answer::Yes, true, true, true, 3},
                      DeleteCase{"TheLastRowSelectsThePreviousOne", 4, nullptr, ui::Answer::Yes, false, false, true,
                                 1},
                      DeleteCase{"TheHighestId", 5, nullptr, ui::Answer::Yes, false, false, true, 1},
                      DeleteCase{"NamedByAnInvoice", 2, "tbKnihFaktur", ui::Answer::Yes, false, false, false, 2},
                      DeleteCase{"NamedByACashDocument", 2, "tbPokladna", ui::Answer::Yes, false, false, false, 2},
                      DeleteCase{"NamedByAnOffset", 2, "tbVzajomZapoc", ui::Answer::Yes, false, false, false, 2},
                      DeleteCase{"NamedByADeliveryNote", 2, "tbDodacList", ui::Answer::Yes, true, false, false, 2},
                      DeleteCase{"AnsweredNo", 2, nullptr, ui::Answer::No, false, false, false, 2}),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// With no rows left there is nothing to edit, delete or pick, so the buttons have to follow the
// deletion at once and not just at the next load.
TEST_F(ObchodnePartneryTest, DeletingTheOnlyPartnerLeavesOnlyAddEnabled)
{
    seed({kPartneri[3]});
    TFObchodnePartnery form; // selection mode: "Vybrať" shown
    EXPECT_TRUE(form.Button_Vybrat->isEnabled());
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form.BitBtn_Vymazat->click();
    EXPECT_TRUE(storedIds().isEmpty());
    EXPECT_FALSE(form.hasRows());
    EXPECT_TRUE(form.BitBtn_Pridat->isEnabled());
    EXPECT_FALSE(form.BitBtn_Edit->isEnabled());
    EXPECT_FALSE(form.BitBtn_Vymazat->isEnabled());
    EXPECT_FALSE(form.Button_Vybrat->isEnabled());
    // Nothing to pick: Enter does nothing.
    testsupport::pressKey(form.grid(), Qt::Key_Return);
    EXPECT_EQ(TFObchodnePartnery::getSelectedID(), -1);
}

// The add merges the partners above the last known ID; the edit reloads its
// partner. Rows are written as the editor would write them.
TEST_F(ObchodnePartneryTest, AddAndEditRefreshBringTheStoredRows)
{
    seedAll();
    auto form = page();
    db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, IsPlatDph) VALUES (6, 'Ďalší partner', '777', 0)"));
    // The list works on its own copy of the rows, so a partner written straight to the table does
    // not appear until the refresh is called.
    EXPECT_EQ(form->model()->rowCount(), 5);

    form->setAdsTableObchPart();
    // Ďalší sorts with D: after Čierny and before O'Neil.
    EXPECT_EQ(shownIds(*form), (QList<int>{2, 3, 5, 1, 6, 4}));
    EXPECT_EQ(current(*form), 6);
    EXPECT_EQ(CGlobalVar::instance().getLastIDTbObchPart(), 6);

    db.exec(QStringLiteral("UPDATE tbObchPart SET Nazov = 'Ábel', Obec = 'Trnava' WHERE ID = 4"));
    // The edit is given the ID because it reloads one known partner, while the add finds the new
    // ones by itself.
    form->updateAdsTableObchPart(4);
    // Á sorts as A here, so Ábel stands between abeceda and Abrakadabra, and the renamed partner
    // moves from near the end to second place while staying current.
    EXPECT_EQ(shownIds(*form), (QList<int>{2, 4, 3, 5, 1, 6}));
    EXPECT_EQ(form->currentValue("Obec").toString(), QStringLiteral("Trnava"));
    EXPECT_EQ(current(*form), 4);
    EXPECT_TRUE(db.takeShown().isEmpty());
}

// Through the editor: "Pridať" saves a new partner, an apostrophe and all,
// and the list stands on it; Enter in the page opens the current partner
// with the values of its row and the list shows the change.
TEST_F(ObchodnePartneryTest, TheEditorsAddAndEditReachTheList)
{
    seedAll();
    auto form = page();
    db.takeShown();

    QStringList dialogs;
    // The handler also notes the dialog's name in dialogs, which shows that one dialog, the
    // editor, was opened.
    answerDialog({{"Edit_Nazov", "O'Brien & syn"}, {"Edit_Ico", "77700000"}, {"Edit_Dic", "2020777000"}},
                 "BitBtn_Ulozit", &dialogs);
    form->BitBtn_Pridat->click();
    EXPECT_EQ(dialogs, QStringList{"FAddEditObchodnePartnery"});
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
    // ID 6 is the highest stored ID plus one. Reading the name back from the table shows that the
    // apostrophe was stored as typed.
    EXPECT_EQ(db.value(QStringLiteral("SELECT Nazov FROM tbObchPart WHERE ID = 6")).toString(),
              QStringLiteral("O'Brien & syn"));
    EXPECT_EQ(current(*form), 6);
    // O'Brien comes between Čierny and O'Neil, so the new partner is sorted in and not just
    // appended.
    EXPECT_EQ(shownIds(*form), (QList<int>{2, 3, 5, 1, 6, 4}));

    ASSERT_TRUE(form->locate("ID", 4));
    QStringList given;
    bool firma = false;
    answerDialog([&](QDialog& dialog) {
        // Read before anything is changed, so these are the values the editor was opened with. The
        // NULL house number has to appear as an empty text, not as 0.
        for (const char* name : {"Edit_Nazov", "Edit_Ico", "Edit_SupisneCislo", "Edit_Psc", "Edit_Obec"})
            given << dialog.findChild<QLineEdit*>(QLatin1String(name))->text();
        firma = dialog.findChild<QAbstractButton*>("CheckBox_IsPlatDph")->isChecked();
        dialog.findChild<QLineEdit*>("Edit_Obec")->setText(QStringLiteral("Modra"));
        auto* ulozit = dialog.findChild<QPushButton*>("BitBtn_Ulozit");
        // click() does not move the focus by itself. Setting it first lets an edit field that has
        // it lose it, as a mouse press on the button would.
        ulozit->setFocus();
        ulozit->click();
    });
    // In the page Enter opens the editor; in the picker the same key picks the row.
    testsupport::pressKey(form->grid(), Qt::Key_Return);

    EXPECT_EQ(given, (QStringList{"O'Neil Ltd", "45600000", "", "90201", "Pezinok"}));
    EXPECT_TRUE(firma);
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
    EXPECT_EQ(current(*form), 4);
    EXPECT_EQ(form->currentValue("Obec").toString(), QStringLiteral("Modra"));
    // Still the six partners there were after the add: the edit replaced the row and did not bring
    // in a second one.
    EXPECT_EQ(form->model()->rowCount(), 6);
}

TEST_F(ObchodnePartneryTest, AFailedRefreshIsShownAndTheListKeepsItsRows)
{
    seedAll();
    auto form = page();
    db.takeShown();
    // Renaming the table makes the queries on it fail, which stands in for a database error during
    // a refresh. The form was loaded before, so it has rows to keep.
    db.exec(QStringLiteral("ALTER TABLE tbObchPart RENAME TO tbObchPartInak"));

    form->setAdsTableObchPart();
    form->updateAdsTableObchPart(1);

    const QStringList shown = db.takeShown();
    // Each failed call shows one message and returns normally. The count is asserted because the
    // checks below read both by index.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral(" - TFObchodnePartnery.setAdsTableObchPart>> "))) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains(QStringLiteral(" - TFObchodnePartnery.updateAdsTableObchPart>> "))) << shown[1].toStdString();
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("Kód riešenia:???"))) << shown[1].toStdString();
    // The shown rows come from the temporary table, which a failed refresh must leave as it was.
    EXPECT_EQ(form->model()->rowCount(), 5);
}

// A width file from an earlier close is read; one with fewer sections leaves
// the other columns at their design widths.
TEST_F(ObchodnePartneryTest, ColumnWidthsSurviveReopeningAndMissingSectionsKeepTheirDefaults)
{
    seedAll();
    QList<int> design;
    {
        auto form = page();
        // Hidden columns are noted as -1, since their width is not one that was designed. The
        // later comparison stops before column 15 and starts after column 0, so these marks are
        // not used.
        for (int c = 0; c < 19; ++c)
            design << (form->grid()->isColumnHidden(c) ? -1 : form->grid()->columnWidth(c));
        form->grid()->setColumnWidth(1, 301);
        form->grid()->setColumnWidth(14, 97);
        // The widths are written at the close, so both changes above have to come before it.
        EXPECT_TRUE(form->close());
        EXPECT_FALSE(workTableExists());
    }
    const QString path = db.folder().filePath("INI/TbObchodnePartneryColmunwidth.ini");
    {
        const ini::IniFile file(path);
        EXPECT_EQ(file.readString("col1", "Value", ""), QStringLiteral("301"));
        EXPECT_EQ(file.readString("col14", "Value", ""), QStringLiteral("97"));
        // Hidden columns are written too.
        EXPECT_FALSE(file.readString("col18", "Value", "").isEmpty());
    }
    {
        auto again = page();
        EXPECT_EQ(again->grid()->columnWidth(1), 301);
        EXPECT_EQ(again->grid()->columnWidth(14), 97);
        // The file has a width for column 0 as well, and applying it must not make the hidden
        // column appear.
        EXPECT_TRUE(again->grid()->isColumnHidden(0));
    }

    // Without this the 301 and 97 from the first part would remain in the file, and the sections
    // would not be missing.
    ASSERT_TRUE(QFile::remove(path));
    {
        ini::IniFile file(path);
        file.writeInteger("col0", "Value", 40);
        file.writeInteger("col1", "Value", 222);
        file.writeInteger("col2", "Value", 88);
    }
    auto fewer = page();
    EXPECT_EQ(fewer->grid()->columnWidth(1), 222);
    EXPECT_EQ(fewer->grid()->columnWidth(2), 88);
    // Column 14 is included: it was 97 while the old file existed and must be back at its design
    // width now.
    for (int c = 3; c < 15; ++c)
        EXPECT_EQ(fewer->grid()->columnWidth(c), design[c]) << c;
}

TEST_F(ObchodnePartneryTest, PrintIsDisabledUntilThePrintDialogIsGiven)
{
    seedAll();
    auto form = page();
    EXPECT_EQ(form->SpeedButton_Tlac->text(), QStringLiteral("Tlač"));
    EXPECT_FALSE(form->SpeedButton_Tlac->isEnabled());

    QStringList calls;
    // Giving the form its print function is what enables the button; the form itself is not
    // rebuilt.
    form->setTlacoveZostavy([&](QWidget* owner, const QStringList& args) {
        calls << owner->objectName() + QLatin1Char(' ') + args.join(QLatin1Char('|'));
    });
    ASSERT_TRUE(form->SpeedButton_Tlac->isEnabled());
    form->SpeedButton_Tlac->click();
    // The owner's object name, then the arguments joined by a bar. The bar at the end shows a
    // third argument that is empty.
    EXPECT_EQ(calls, QStringList{"FObchodnePartnery ZozObchPart|Obchodní partneri|"});
}

} // namespace
