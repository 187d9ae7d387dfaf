// The journal form in plain mode: what it loads, its grid, orders, search and
// filter, the other-book chooser, the keys, and its commands (add, edit,
// duplicate, ticks, deletes, bank-side sums, balances, print).
#include "TFUctKniha.h"

#include "DbConnection.h"
#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "SettingsU.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// It stands outside the unnamed namespace because gtest finds a PrintTo by argument-dependent
// lookup, which searches the namespace of QString, the global one. Failed comparisons of strings
// and string lists then print readable text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::answerDialog;
using testsupport::columnTexts;

// Chart rows (ID = tbRozpocUcty ID).
enum Ucet { U221 = 1, U221b, U311, U518, U602 };

// Keys under which the form looks up windows it does not open itself. Buttons that need them stay
// disabled until a test registers an opener under the key, and come alive at once without
// reopening the form.
const QString kPrint = QStringLiteral("TFTlacoveZostavy");
const QString kMultiEdit = QStringLiteral("TFMultiEditUctKniha");

// One row of tbUctovDennik in the order the tests write it. It is an aggregate, so a test can
// leave off the tail; to reach predkTyp it passes {} for the month, which keeps that NULL.
struct Zaznam {
    int id;
    int dennik;
    int cislo;
    const char* datum; // "dd.MM.yyyy"
    const char* popis;
    // The debit side (the MáDať column), with prUct as the credit side (Dal). Both are keys of
    // tbUctOsnova, and SetUp gives those rows the same IDs as the chart, so the Ucet values fit
    // directly.
    int uct;
    int prUct;
    // A QVariant so that a test can store a NULL amount, which the grid shows as 0.00.
    QVariant ciastka;
    QVariant mesiac = {}; // the open month when not given
    // An entry with 1 here is left out of the grid even when its date lies in the open month.
    int oldYear = 0;
    const char* predkTyp = nullptr;
};

// Seeds a small chart of accounts and three journals, then offers helpers in two groups: those
// that write or read the tables directly, and those that act on the form as a user would.
// Comparing the two groups shows whether the grid and the database agree.
class UctKnihaTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // 2023 is the first year, so January 2024 takes no other month's dates.
        master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2023, 2024);
        // A fixed today makes the dates testable: the first new entry is proposed 15.01.2024, and
        // entries without a month of their own count for January.
        CGlobalVar::instance().setClock([] { return QDate(2024, 1, 15); });
        const struct {
            int id;
            const char* su;
            const char* au;
        } ucty[] = {{U221, "221", "000"}, {U221b, "221", "001"}, {U311, "311", "000"}, {U518, "518", "000"},
                    {U602, "602", "000"}};
        // Each account goes into both tables under one ID. U221 and U221b share the synthetic
        // account 221 and differ only in the analytic part, 000 against 001, which the account
        // filter and the edit dialog must tell apart.
        for (const auto& u : ucty) {
            db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                    {u.id, QString::fromLatin1(u.su), QString::fromLatin1(u.au)});
            db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (?, ?, ?, 'A')"),
                    {u.id, u.id, QStringLiteral("Účet ") + QString::fromLatin1(u.su)});
        }
        // The IDs deliberately differ from the numbers. Entries name their journal by number, so
        // Dennik_FK 5 means the row '05' with ID 1. The row '01' comes last by ID but must come
        // first in the chooser, and the long name of '35' is there to be shortened.
        db.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov, Rozpoctom) VALUES"
                               " (1, '05', 'Banka - VÚB', 0), (2, '35', 'Pokladňa hlavná centrum', 0),"
                               " (3, '01', 'Banka SLSP', 0)"));
        // Drops whatever was shown while seeding, so that a test's check of messages sees only its
        // own.
        db.takeShown();
    }
    void TearDown() override
    {
        // The openers live in a process-wide singleton. One left behind would enable buttons in
        // the next test, and its lambda may refer to locals of a test that has ended. Removing all
        // the keys here spares the tests from tracking which they set.
        ui::FormOpeners::instance().remove(kPrint);
        for (const char* key : {"PrehladUctovDennikByDennikFK", "PrehladUctovDennikByDennikFKWithOutRozp"})
            ui::FormOpeners::instance().remove(ui::printNeed(QLatin1String(key)));
        ui::FormOpeners::instance().remove(kMultiEdit);
        master_.reset();
    }

    // Writes the row past the form, so no hook, log line or refresh takes place. Call it before
    // otvorit, or make the form read again afterwards.
    void zaznam(const Zaznam& z)
    {
        // The date is stored twice, as an ISO date in Datum and as the given text in DatStr. A
        // text in another format gives an invalid QDate and leaves Datum without a date.
        const QDate d = QDate::fromString(QString::fromLatin1(z.datum), QStringLiteral("dd.MM.yyyy"));
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, DatStr, Popis, PredkTyp_FK,"
                               " Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka, OldYear, UctNaMesiac_FK)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {z.id, z.dennik, z.cislo, d.toString(Qt::ISODate), QString::fromLatin1(z.datum),
                 QString::fromUtf8(z.popis), z.predkTyp ? QVariant(QString::fromLatin1(z.predkTyp)) : QVariant(),
                 z.uct, z.prUct, z.ciastka, z.oldYear, z.mesiac});
    }

    // The five entries of journal 5 the search cases look at.
    void zaznamyNaHladanie()
    {
        // The only entry with an apostrophe in its text and the only one with a pre-set type, so
        // it sorts after the NULLs in that column.
        zaznam({11, 5, 1, "05.01.2024", "Úhrada O'Brien", U518, U221, 100, {}, 0, "BV"});
        // Holds a real percent sign. This is also the entry each search starts from.
        zaznam({12, 5, 2, "10.01.2024", "100% záloha", U221, U602, 25.5});
        // Shares number 12 with the next entry, so only the date separates them. Its underscore
        // tests literal matching, and its amount begins with 12 like the 125 of entry 15.
        zaznam({13, 5, 12, "10.01.2024", "Poplatok_banka", U221b, U518, 1250});
        zaznam({14, 5, 12, "20.01.2024", "čistiaca služba", U518, U221b, 9.9});
        // A capital Č against the small č of entry 14 tests that accented letters match in either
        // case.
        zaznam({15, 5, 20, "15.01.2024", "Čaj", U311, U221, 125});
    }

    // Loads the journal but does not show the window. That is enough for clicks and for reading
    // the grid; tests that need focus or keys call ukazat afterwards.
    static std::unique_ptr<TFUctKniha> otvorit(int dennik = 5, const char* meno = "Banka - VÚB")
    {
        auto form = std::make_unique<TFUctKniha>();
        form->setFromDennikFK(dennik, QString::fromUtf8(meno), QStringLiteral("TFZoznamFaktPoklUctDen"));
        return form;
    }

    // The IDs in the order the grid displays them, so a comparison checks the sort and the filter
    // together.
    static QList<int> ids(const TFUctKniha& form)
    {
        QList<int> out;
        for (const QString& s : columnTexts(form.grid(), "ID"))
            out << s.toInt();
        return out;
    }
    static int aktualne(const TFUctKniha& form) { return form.currentValue("ID").toInt(); }

    // Keys and focus need an active window: QApplication::focusWidget() is null without one. The
    // pending events are handled here so that the focus is settled before the test sends its keys.
    static void ukazat(TFUctKniha& form)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
    }

    // Gives an empty string when the file does not exist, which is how the tests recognise that
    // nothing was logged.
    QString logAkcii() const
    {
        QFile file(db.folder().filePath(QStringLiteral("logAkcii") + QLatin1String(testsupport::FormDb::kIco)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Reads the table itself, to be set beside ids(): a row can be gone from one and still be in
    // the other.
    QList<int> idsVDatabaze()
    {
        QList<int> out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT ID FROM tbUctovDennik ORDER BY ID")))
            out << r["ID"].toInt();
        return out;
    }
    // Keeps only the error boxes. The questions are taken out of the list along with them, so a
    // test that wants to check questions calls takeShown itself. Store the result if it is needed
    // twice.
    QStringList chyby()
    {
        return db.takeShown().filter(QStringLiteral("ErrorBox"));
    }

    // A double click on a row's number (the tick column takes its own clicks).
    static void dvojklik(TFUctKniha& form, int id)
    {
        // A failed ASSERT leaves only this helper; the test itself carries on after the call.
        // Locating the entry also makes its row the current one.
        ASSERT_TRUE(form.locate("ID", id));
        QTableView* grid = form.grid();
        const QModelIndex index = form.model()->index(form.currentRow(), form.model()->fieldIndex("Cislo"));
        const QPointF at(grid->visualRect(index).center());
        const QPointF global(grid->viewport()->mapToGlobal(at.toPoint()));
        // This is the sequence Qt delivers for a double click: the second press arrives as
        // MouseButtonDblClick in place of a MouseButtonPress.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            // A release names the left button as its cause but no longer lists it among the
            // buttons held down.
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type, at, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            // An item view receives its mouse events through the viewport, so the event goes
            // there, with a position in viewport coordinates.
            QApplication::sendEvent(grid->viewport(), &event);
        }
    }

    // Ticks the row of the entry through the grid's tick box.
    static void zaskrtnut(TFUctKniha& form, int id, bool checked = true)
    {
        // Ticking moves the current row to the entry as well, so a test that cares about the
        // current row must locate it again.
        ASSERT_TRUE(form.locate("ID", id));
        const QModelIndex tick = form.model()->index(form.currentRow(), form.model()->checkColumn());
        // Setting the check state through the model is the path a tick box in the view uses too.
        // False means that the model refused the change.
        ASSERT_TRUE(form.model()->setData(tick, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
    }

    std::unique_ptr<testsupport::MasterYears> master_;
};

// ---- loading ---------------------------------------------------------------------------

TEST_F(UctKnihaTest, ShowsThisJournalsEntriesOfTheOpenMonthOnly)
{
    // Six entries, three of which must be missing: 4 belongs to February, 5 has OldYear 1 and 6 is
    // in journal 1. The IDs run against the expected order, so a grid sorted by ID would fail.
    zaznam({1, 5, 10, "03.01.2024", "Desiaty", U518, U221, 12.5});
    zaznam({2, 5, 2, "20.01.2024", "Druhý neskôr", U221, U602, 1000});
    zaznam({3, 5, 2, "04.01.2024", "Druhý skôr", U221, U602, QVariant()});
    zaznam({4, 5, 3, "03.02.2024", "Február", U518, U221, 5, 2});
    zaznam({5, 5, 4, "02.01.2024", "Minulý rok", U518, U221, 5, {}, 1});
    zaznam({6, 1, 1, "02.01.2024", "Iný denník", U518, U221, 5});
    auto form = otvorit();

    EXPECT_EQ(form->windowTitle(), QStringLiteral("Účtovný dennik - Banka - VÚB"));
    // "Číslo a dátum": entry 2 before 10, the two 2s by date.
    EXPECT_EQ(ids(*form), (QList<int>{3, 2, 1}));
    EXPECT_EQ(columnTexts(form->grid(), "Cislo"), (QStringList{"2", "2", "10"}));
    // Entry 3 has no amount and still reads 0.00; the others are brought to two decimals.
    EXPECT_EQ(columnTexts(form->grid(), "Ciastka"), (QStringList{"0.00", "1000.00", "12.50"}));
    EXPECT_EQ(columnTexts(form->grid(), "MaDatSUAU"), (QStringList{"221/000", "221/000", "518/000"}));
    EXPECT_EQ(form->Label_Hladanie->text(), QStringLiteral("Hľadanie podľa \"Číslo a dátum\":"));
    EXPECT_EQ(form->grid()->sortedFields(), (QStringList{"Cislo", "Datum"}));
    // The last row is current after a load.
    EXPECT_EQ(aktualne(*form), 1);
    EXPECT_TRUE(chyby().isEmpty());
}

TEST_F(UctKnihaTest, TheGridHasFortyTitledColumnsAndAnAmountOnTheRight)
{
    zaznam({1, 5, 1, "03.01.2024", "Prvý", U518, U221, 1});
    auto form = otvorit();
    const QAbstractItemModel* model = form->grid()->model();
    // An ASSERT, because the loop below and the width checks count on exactly these columns.
    ASSERT_EQ(model->columnCount(), 40);
    QStringList shown;
    for (int c = 0; c < 40; ++c)
        if (!form->grid()->isColumnHidden(c))
            shown << model->headerData(c, Qt::Horizontal).toString();
    // The blanks inside the titles belong to the header texts and are compared too. FaK and
    // Var.Symbol occur twice, once for each side of the entry.
    EXPECT_EQ(shown, (QStringList{"     ", "Číslo       ", "Dátum    ", "Popis                      ", "Predk. Typ",
                                  "MáDať  ", "FaK", "Var.Symbol", "Dal     ", "FaK", "Var.Symbol",
                                  "        Čiastka"}));
    const int ciastka = form->model()->fieldIndex("Ciastka");
    // Header and cells carry their own alignment, so both are checked. The test is for one bit,
    // since a vertical flag may be combined with it.
    EXPECT_TRUE(model->headerData(ciastka, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>()
                & Qt::AlignRight);
    EXPECT_TRUE(model->index(0, ciastka).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);

    // All forty widths go to the width file when the form closes.
    form->grid()->setColumnWidth(9, 321);
    // Closing is what must write the widths and drop the temporary table, so both are looked at
    // only after it.
    form->close();
    ini::IniFile file(db.folder().filePath(QStringLiteral("INI/TbUctKnihaColmunwidth.ini")));
    EXPECT_EQ(file.readInteger("col9", "Value", 0), 321);
    // Column 39 is hidden in plain mode, and Qt reports a width of 0 for a hidden column. A value
    // above 0 therefore shows that the form saves the width the column would have when visible. A
    // missing key would fail as well, as the default is 0.
    EXPECT_GT(file.readInteger("col39", "Value", 0), 0);
    EXPECT_FALSE(db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempViewDataUctovDennikov")));
}

TEST_F(UctKnihaTest, AnEmptyJournalOffersAddAndTheBalancesOnly)
{
    // The journal does have an entry, but in February, so "empty" here means empty in the open
    // month.
    zaznam({1, 5, 1, "03.02.2024", "Február", U518, U221, 1, 2});
    auto form = otvorit();
    ui::FormOpeners::instance().set(kPrint, [](QWidget*, const QStringList&) { return ui::FormResult(); });
    EXPECT_EQ(form->model()->rowCount(), 0);
    EXPECT_TRUE(form->BitBtn_Pridat->isEnabled());
    EXPECT_TRUE(form->BitBtn_Zostatok->isEnabled());
    EXPECT_FALSE(form->BitBtn_Edit->isEnabled());
    EXPECT_FALSE(form->BitBtn_Vymazat->isEnabled());
    EXPECT_FALSE(form->SpeedButton_Tlac->isEnabled());
    EXPECT_FALSE(form->Button_Prisposobit->isEnabled());

    // "Zostatok" opens the balances window all the same.
    QStringList dialogs;
    // The handler has to be queued before the click, because the click runs the dialog modally and
    // returns only once it is closed.
    answerDialog([&](QDialog& d) { dialogs << d.objectName(); });
    form->BitBtn_Zostatok->click();
    EXPECT_EQ(dialogs, QStringList{"FZostatokPokladnaBanka"});
    EXPECT_TRUE(chyby().isEmpty());
}

// ---- budget mode and the print key -------------------------------------------------------------

struct RozpocetCase {
    // Becomes the last part of the test's name, so it must be unique and made of plain letters and
    // digits: the case with the value "Áno" is called "Ano".
    const char* name;
    const char* rozpoctom; // nullptr: not in Settings.ini
    bool budget;
    // The key that the form passes to the print dialog. It differs by mode, and the button also
    // waits for the print registered under it.
    const char* printKey;
};

// Sits beside its type, where gtest looks for it. Without it a failing case would be printed as
// raw bytes.
void PrintTo(const RozpocetCase& c, std::ostream* os) { *os << c.name; }

// Takes the seeding and helpers from the plain fixture and adds only the parameter.
class UctKnihaRozpocetTest : public UctKnihaTest, public ::testing::WithParamInterface<RozpocetCase> {};

TEST_P(UctKnihaRozpocetTest, BudgetColumnsMenuItemsAndPrintFollowTheSetting)
{
    const RozpocetCase& c = GetParam();
    // Written before the form is opened, so that the form finds the setting while loading. In the
    // case without a value nothing is written, which tests the default: plain mode.
    if (c.rozpoctom)
        CSettings::write(settings::rozpoctom, QString::fromUtf8(c.rozpoctom));
    zaznam({1, 5, 1, "03.01.2024", "Prvý", U518, U221, 1});
    auto form = otvorit();

    const int plnenie = form->model()->fieldIndex("Plnenie");
    EXPECT_EQ(!form->grid()->isColumnHidden(plnenie), c.budget);
    EXPECT_EQ(!form->grid()->isColumnHidden(form->model()->fieldIndex("Prg")), c.budget);
    // The column is filled in both modes; plain mode only hides it. columnTexts reads it either
    // way.
    EXPECT_EQ(columnTexts(form->grid(), "Plnenie"), QStringList{"0.00"});

    QStringList menu;
    // Skips the actions that are not visible, so the list is what a user would see in the menu.
    for (const QAction* a : form->popupMenu()->findChild<QMenu*>("MenuItem_Triedit")->actions())
        if (a->isVisible())
            menu << a->text();
    QStringList expected{"Číslo a dátum", "Čislo", "Dátum", "Popis", "Predk.Typ", "MaDat", "Fakt.kniha", "Var.Symb.",
                         "Dal", "Pr_Fakt.kniha", "Pr_Var.Symb.", "Čiastka", "HS"};
    // The fourteen further orders belong to the budget columns and follow the thirteen that both
    // modes have.
    if (c.budget)
        expected << QStringList{"Prg",  "PodPrg", "Prj",   "Druh.člen.", "Zdoj", "Kap",        "Odd",
                                "Skup", "Tried",  "PodTr", "Pol",        "PodP", "Dopl.rozl.", "Plnenie"};
    EXPECT_EQ(menu, expected);

    // "Tlač" waits for the print dialog's form and its key's print, then hands it the key.
    EXPECT_FALSE(form->SpeedButton_Tlac->isEnabled());
    QList<QStringList> printed;
    // The lambda refers to the local list and stays in the singleton until TearDown removes it.
    ui::FormOpeners::instance().set(kPrint, [&](QWidget*, const QStringList& args) {
        printed << args;
        return ui::FormResult();
    });
    // One of the two conditions is met and the button must still wait for the other.
    EXPECT_FALSE(form->SpeedButton_Tlac->isEnabled());
    ui::FormOpeners::instance().set(ui::printNeed(QString::fromLatin1(c.printKey)),
                                    [](QWidget*, const QStringList&) { return ui::FormResult(); });
    // click() does nothing on a disabled button, so a failure here would otherwise turn up as a
    // confusing empty list below.
    ASSERT_TRUE(form->SpeedButton_Tlac->isEnabled());
    form->SpeedButton_Tlac->click();
    EXPECT_EQ(printed, (QList<QStringList>{{QString::fromLatin1(c.printKey), "Prehľad účtovného dennika", "", "5"}}));
}

// The lambda names the instances, for example
// Cases/UctKnihaRozpocetTest.BudgetColumnsMenuItemsAndPrintFollowTheSetting/Missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, UctKnihaRozpocetTest,
    ::testing::Values(RozpocetCase{"Missing", nullptr, false, "PrehladUctovDennikByDennikFKWithOutRozp"},
                      RozpocetCase{"False", "False", false, "PrehladUctovDennikByDennikFKWithOutRozp"},
                      RozpocetCase{"True", "True", true, "PrehladUctovDennikByDennikFK"},
                      // Any other text is budget mode, print included.
                      RozpocetCase{"Ano", "Áno", true, "PrehladUctovDennikByDennikFK"}),
    [](const ::testing::TestParamInfo<RozpocetCase>& info) { return std::string(info.param.name); });

// ---- orders, search and filter -----------------------------------------------------------------

struct HladanieCase {
    const char* name;
    int stlpec; // the title pressed; -1 the default order
    const char* title;
    // Follows the column: 7 fits an account such as 221/000 and 10 a date. The default order
    // allows 20, a number padded to 10 characters followed by a 10-character date. 32767 is
    // QLineEdit's own default, meaning no special limit.
    int maxLength;
    bool filter; // filter, else search (from entry 12)
    const char* text;
    // A search expects exactly one ID, while a filter lists its rows in display order, so the sort
    // is checked with it.
    QList<int> ids; // filter: the rows shown; search: the current row
};

TEST_F(UctKnihaTest, SearchAndFilterByTheOrdersColumn)
{
    zaznamyNaHladanie();
    auto form = otvorit();
    // Matching is by the start of the text. Filter "1" in the default order finds numbers 1, 12
    // and 12 but not 2 or 20. "12", eight blanks and "20.01" reach into the date and leave entry
    // 14. "1%" finds nothing although "100% záloha" begins with 1, and "Úhrada_" does not match
    // "Úhrada O'Brien". Amount "12" matches 125.00 and 1250.00 but not 25.50. Where a column takes
    // no search the current row stays on 12, and where it takes no filter all five rows remain.
    const HladanieCase cases[] = {
        {"number and date: number", -1, "Číslo a dátum", 20, true, "1", {11, 13, 14}},
        {"number and date: 20 characters", -1, "Číslo a dátum", 20, true, "12        20.01", {14}},
        {"number and date: search by both", -1, "Číslo a dátum", 20, false, "12        2", {14}},
        {"number and date: search by number", -1, "Číslo a dátum", 20, false, "12", {13}},
        {"number: search", 7, "Číslo", 10, false, "20", {15}},
        {"number: filter", 7, "Číslo", 10, true, "2", {12, 15}},
        {"date: filter", 8, "Dátum    ", 10, true, "10.", {12, 13}},
        {"date: search", 8, "Dátum    ", 10, false, "15", {15}},
        {"description: č finds Č", 9, "Popis                      ", 32767, false, "č", {15}},
        {"description: filter in any case", 9, "Popis                      ", 32767, true, "č", {15, 14}},
        {"description: apostrophe", 9, "Popis                      ", 32767, true, "úhrada o'", {11}},
        {"description: percent as typed", 9, "Popis                      ", 32767, true, "100%", {12}},
        {"description: percent is no wildcard", 9, "Popis                      ", 32767, true, "1%", {}},
        {"description: underscore is no wildcard", 9, "Popis                      ", 32767, true, "Poplatok_b", {13}},
        {"description: underscore literal", 9, "Popis                      ", 32767, true, "Úhrada_", {}},
        {"debit account: filter", 11, "MáDať  ", 7, true, "221/0", {12, 13}},
        {"debit account: search", 11, "MáDať  ", 7, false, "5", {11}},
        {"amount: no search", 21, "Čiastka", 15, false, "1", {12}},
        {"amount: filter on the text", 21, "Čiastka", 15, true, "12", {15, 13}},
        {"amount: a comma is a full stop", 21, "Čiastka", 15, true, "9,9", {14}},
        {"pre-set type: no search", 10, "Predk. Typ", 32767, false, "B", {12}},
        {"pre-set type: no filter", 10, "Predk. Typ", 32767, true, "B", {12, 13, 14, 15, 11}},
    };
    // All cases share one form, so each must leave it without a filter or search text; that is why
    // both branches hide their panel at the end.
    for (const HladanieCase& c : cases) {
        // Only this call brings back the default order after a title was pressed. Cases in a row
        // press the same title again and still expect ascending rows, so a second press must not
        // reverse the order.
        if (c.stlpec < 0)
            form->setTriedenie(-1);
        else
            testsupport::pressTitle(form->grid(), c.stlpec);
        const QString title = QString::fromUtf8(c.title);
        const QString text = QString::fromUtf8(c.text);
        if (c.filter) {
            // The panel is opened before its label and length are checked, and the order has to be
            // chosen before that, because both depend on it.
            form->showFilter();
            EXPECT_EQ(form->Label_Filter->text(), QStringLiteral("Filter podľa \"%1\":").arg(title)) << c.name;
            EXPECT_EQ(form->Edit_Filter->maxLength(), c.maxLength) << c.name;
            form->Edit_Filter->setText(text);
            EXPECT_EQ(ids(*form), c.ids) << c.name;
            form->hideFilter();
        } else {
            form->showSearch();
            EXPECT_EQ(form->Label_Hladanie->text(), QStringLiteral("Hľadanie podľa \"%1\":").arg(title)) << c.name;
            EXPECT_EQ(form->Edit_Hladanie->maxLength(), c.maxLength) << c.name;
            // A fixed starting row makes a search that does nothing visible: the current entry is
            // then still 12.
            ASSERT_TRUE(form->locate("ID", 12));
            form->Edit_Hladanie->setText(text);
            EXPECT_EQ(QList<int>{aktualne(*form)}, c.ids) << c.name;
            form->hideSearch();
        }
    }
    // Covers all the cases at once. An apostrophe that broke the filter's expression would leave
    // an error box here.
    EXPECT_TRUE(chyby().isEmpty());
}

TEST_F(UctKnihaTest, TitlesOfNumberAndAmountChooseTheirNumericOrders)
{
    // The values are picked so that sorting as text would differ: the numbers would run 10, 100, 9
    // and the amounts 10.00, 100.00, 9.00.
    zaznam({1, 5, 10, "03.01.2024", "a", U518, U221, 100});
    zaznam({2, 5, 9, "03.01.2024", "b", U518, U221, 9});
    zaznam({3, 5, 100, "03.01.2024", "c", U518, U221, 10});
    auto form = otvorit();
    testsupport::pressTitle(form->grid(), 7);
    EXPECT_EQ(columnTexts(form->grid(), "Cislo"), (QStringList{"9", "10", "100"}));
    EXPECT_EQ(form->grid()->sortedFields(), QStringList{"Cislo"});
    testsupport::pressTitle(form->grid(), 21);
    EXPECT_EQ(columnTexts(form->grid(), "Ciastka"), (QStringList{"9.00", "10.00", "100.00"}));
    EXPECT_EQ(form->grid()->sortedFields(), QStringList{"Ciastka"});
    // The negative codes choose an order without a title: the label shows that -2 is the number
    // and -3 the amount.
    form->setTriedenie(-2);
    EXPECT_EQ(form->Label_Hladanie->text(), QStringLiteral("Hľadanie podľa \"Číslo\":"));
    form->setTriedenie(-3);
    EXPECT_EQ(form->Label_Hladanie->text(), QStringLiteral("Hľadanie podľa \"Čiastka\":"));
}

// ---- the other-book chooser --------------------------------------------------------------------

TEST_F(UctKnihaTest, TheChooserListsTheBooksAndOpensTheOneChosen)
{
    zaznam({1, 5, 1, "03.01.2024", "Prvý", U518, U221, 1});
    auto form = otvorit();
    QStringList items;
    for (int i = 0; i < form->ComboBox_UDC->count(); ++i)
        items << form->ComboBox_UDC->itemText(i);
    // Journals come by number, not by ID, followed by the other books. Long names are shortened:
    // "Pokladňa hlavná centrum" becomes its first 14 characters and a full stop.
    EXPECT_EQ(items, (QStringList{"D01-Banka SLSP", "D05-Banka - VÚB", "D35-Pokladňa hlavn.", "P01-Pokladňa - Hla.",
                                  "FaP-Prijaté faktúry", "FaV-Vystav. faktúry", "DoP-Dobropis došlá -",
                                  "DoV-Vystav. Dobrop.", "FaZ-Záloh. faktúry"}));
    // The form selects its own book by the number it was opened with, 5 matching "05".
    EXPECT_EQ(form->ComboBox_UDC->currentText(), QStringLiteral("D05-Banka - VÚB"));
    EXPECT_TRUE(TFUctKniha::getOpenOtherKnih().isEmpty());

    const struct {
        const char* item;
        const char* code;
    } cases[] = {{"D05-Banka - VÚB", "D05"}, {"P01-Pokladňa - Hla.", "P01"}, {"FaZ-Záloh. faktúry", "FaZ"},
                 {"DoP-Dobropis došlá -", "DoP"}};
    for (const auto& c : cases) {
        // A new form for each choice, since choosing closes the one in use. The first case picks
        // the journal already open, and it closes just the same.
        auto journal = otvorit();
        EXPECT_TRUE(CGlobalVar::instance().getZoznamFaktPoklUctDen().isEmpty()); // cleared by a new form
        const int index = journal->ComboBox_UDC->findText(QString::fromUtf8(c.item));
        // findText gives -1 when the item is missing, and going on with that index would choose
        // nothing.
        ASSERT_GE(index, 0) << c.item;
        // Chosen while the journal is shown: it closes.
        answerDialog([&](QDialog&) { emit journal->ComboBox_UDC->activated(index); });
        // Blocks until the form closes; the queued handler runs inside it. The handler emits
        // activated itself because changing the current index in code does not send that signal.
        journal->execModal(nullptr);
        EXPECT_EQ(TFUctKniha::getOpenOtherKnih(), QString::fromLatin1(c.code)) << c.item;
        EXPECT_EQ(CGlobalVar::instance().getZoznamFaktPoklUctDen(), QString::fromLatin1(c.code)) << c.item;
        EXPECT_FALSE(db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempViewDataUctovDennikov")));
    }
    // The choice outlives the form.
    EXPECT_EQ(TFUctKniha::getOpenOtherKnih(), QStringLiteral("DoP"));
}

TEST_F(UctKnihaTest, WithoutJournalsTheChooserStaysEmpty)
{
    // Removing the journals empties the whole chooser: the invoice books, which are not rows of
    // this table, disappear with them.
    db.exec(QStringLiteral("DELETE FROM tbZoznDennik"));
    auto form = otvorit();
    EXPECT_EQ(form->ComboBox_UDC->count(), 0);
}

// ---- keys ---------------------------------------------------------------------------------------

TEST_F(UctKnihaTest, EscapeClearsThenLeavesTheEditsAndElsewhereCloses)
{
    zaznamyNaHladanie();
    auto form = otvorit();
    ukazat(*form);

    form->showSearch();
    form->Edit_Hladanie->setText(QStringLiteral("12"));
    // The first Esc only clears the text; the focus stays, so the second one reaches the same
    // edit.
    testsupport::pressKey(form->Edit_Hladanie, Qt::Key_Escape);
    EXPECT_TRUE(form->Edit_Hladanie->text().isEmpty());
    EXPECT_TRUE(form->isVisible());
    testsupport::pressKey(form->Edit_Hladanie, Qt::Key_Escape);
    EXPECT_NE(QApplication::focusWidget(), form->Edit_Hladanie);
    EXPECT_TRUE(form->isVisible());

    // The filter panel's close button: filter off, panel hidden, form open.
    form->showFilter();
    form->Edit_Filter->setText(QStringLiteral("2"));
    ASSERT_EQ(ids(*form), (QList<int>{12, 15}));
    // Esc in the filter edit clears the text too, and all five rows come back at once.
    testsupport::pressKey(form->Edit_Filter, Qt::Key_Escape);
    EXPECT_EQ(form->model()->rowCount(), 5);
    // Filters again so that the button's Esc has something to undo; otherwise the row count below
    // would prove nothing.
    form->Edit_Filter->setText(QStringLiteral("2"));
    form->BitBtn1->setFocus();
    testsupport::pressKey(form->BitBtn1, Qt::Key_Escape);
    EXPECT_TRUE(form->Panel_Filter->isHidden());
    EXPECT_EQ(form->model()->rowCount(), 5);
    EXPECT_TRUE(form->isVisible());

    // In the grid, Esc closes the form.
    form->grid()->setFocus();
    // With the focus in the grid no edit takes the key, so it reaches the form. Closing this way
    // must drop the temporary table too.
    testsupport::pressKey(form->grid(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempViewDataUctovDennikov")));
}

TEST_F(UctKnihaTest, LetterKeysActOnlyOutsideTheEditsAndWithTheirButtons)
{
    zaznam({1, 5, 1, "03.01.2024", "Prvý", U518, U221, 1});
    auto form = otvorit();
    ukazat(*form);
    QStringList dialogs;
    ui::FormOpeners::instance().set(kPrint, [&](QWidget*, const QStringList&) {
        dialogs << kPrint;
        return ui::FormResult();
    });
    // T acts through its button, which needs this second registration as well; without it the key
    // would do nothing.
    ui::FormOpeners::instance().set(ui::printNeed(QStringLiteral("PrehladUctovDennikByDennikFKWithOutRozp")),
                                    [](QWidget*, const QStringList&) { return ui::FormResult(); });
    // Three handlers for four keys: Z, E and D open dialogs, while T goes to the registered
    // opener. They are used in the order queued, so the recorded names also prove the order of the
    // keys.
    for (int i = 0; i < 3; ++i)
        answerDialog([&](QDialog& d) { dialogs << d.objectName(); });

    form->grid()->setFocus();
    for (int key : {Qt::Key_Z, Qt::Key_T, Qt::Key_E, Qt::Key_D})
        testsupport::pressKey(form->grid(), key);
    EXPECT_EQ(dialogs, (QStringList{"FZostatokPokladnaBanka", kPrint, "FAddEditUctKniha", "FAddEditUctKniha"}));

    // Typed into the search edit they are text.
    dialogs.clear();
    form->showSearch();
    for (int key : {Qt::Key_Z, Qt::Key_T, Qt::Key_P})
        testsupport::pressKey(form->Edit_Hladanie, key);
    EXPECT_TRUE(dialogs.isEmpty());
    db.messages().service().clearQueues();
}

// ---- add, edit, duplicate -------------------------------------------------------------------------

TEST_F(UctKnihaTest, AddProposesTheLastNumberAndDateAndShowsTheNewEntry)
{
    zaznam({1, 5, 3, "03.01.2024", "Prvý", U518, U221, 1});
    auto form = otvorit();
    // Collects "number|date" as the dialog proposes them. The first has no number although the
    // journal already holds number 3, so the proposal comes from the last save and not from the
    // table.
    QStringList proposed;
    answerDialog([&](QDialog& d) {
        proposed << d.findChild<QLineEdit*>("Edit_Cislo")->text() + QLatin1Char('|')
                + d.findChild<QLineEdit*>("Edit_Datum")->text();
        const QMap<QString, QString> texts{{"Edit_Cislo", "7"},    {"Edit_Datum", "12.01.2024"},
                                           {"Edit_Popis", "Nový"}, {"Edit_SU", "518"},
                                           {"Edit_AU", "000"},     {"Edit_SUPrt", "221"},
                                           {"Edit_AUPrt", "000"},  {"Edit_Ciastka", "40"}};
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            d.findChild<QLineEdit*>(it.key())->setText(it.value());
        auto* ulozit = d.findChild<QPushButton*>("BitBtn_Ulozit");
        // click() does not move the focus as a mouse would. Setting it first makes the edit just
        // filled lose the focus, so whatever it does on leaving happens before the save.
        ulozit->setFocus();
        ulozit->click();
    });
    form->BitBtn_Pridat->click();
    ASSERT_TRUE(chyby().isEmpty());
    EXPECT_EQ(ids(*form), (QList<int>{1, 2}));
    EXPECT_EQ(aktualne(*form), 2);
    EXPECT_EQ(form->currentValue("Ciastka").toString(), QStringLiteral("40.00"));
    // The entry has 221 on the credit side, hence 40.00 under Dal. Entry 1 has number 3 and is not
    // counted.
    EXPECT_EQ(form->getSumyText(), QStringLiteral("Číslo: 7  MáDať: 0.00 Dal: 40.00"));
    EXPECT_EQ(CGlobalVar::instance().getLastIDTbUctovDennikov(), 2);

    // The next entry is proposed the number and date saved last.
    answerDialog([&](QDialog& d) {
        proposed << d.findChild<QLineEdit*>("Edit_Cislo")->text() + QLatin1Char('|')
                + d.findChild<QLineEdit*>("Edit_Datum")->text();
    });
    // This dialog is only read and then closed without saving, so the row count below stays at 2.
    form->BitBtn_Pridat->click();
    // The first one today's day in the open month.
    EXPECT_EQ(proposed, (QStringList{"|15.01.2024", "7|12.01.2024"}));
    EXPECT_EQ(form->model()->rowCount(), 2);
}

TEST_F(UctKnihaTest, EditGetsTheEntrysValuesAndReloadsItsRow)
{
    // Uses account 221/001, so the dialog has to show the analytic part 001 and not the 000 of its
    // neighbour.
    zaznam({1, 5, 3, "03.01.2024", "Prvý", U518, U221b, 15.5, {}, 0});
    zaznam({2, 5, 4, "04.01.2024", "Druhý", U518, U221, 1});
    auto form = otvorit();
    // Needed because loading leaves the last row current, and "Edit" would otherwise take entry 2.
    ASSERT_TRUE(form->locate("ID", 1));
    QStringList shown;
    answerDialog([&](QDialog& d) {
        for (const char* name : {"Edit_Cislo", "Edit_Datum", "Edit_Popis", "Edit_SU", "Edit_AU", "Edit_SUPrt",
                                 "Edit_AUPrt", "Edit_Ciastka"})
            shown << d.findChild<QLineEdit*>(name)->text();
        d.findChild<QLineEdit*>("Edit_Popis")->setText(QStringLiteral("Opravený"));
        auto* ulozit = d.findChild<QPushButton*>("BitBtn_Ulozit");
        ulozit->setFocus();
        ulozit->click();
    });
    form->BitBtn_Edit->click();
    EXPECT_EQ(shown, (QStringList{"3", "03.01.2024", "Prvý", "518", "000", "221", "001", "15.50"}));
    // The changed row stays in its place and the other keeps its text; the new description can
    // only come from reading the entry again.
    EXPECT_EQ(columnTexts(form->grid(), "Popis"), (QStringList{"Opravený", "Druhý"}));
    EXPECT_EQ(aktualne(*form), 1);
    EXPECT_EQ(form->model()->rowCount(), 2);
    EXPECT_TRUE(chyby().isEmpty());
}

TEST_F(UctKnihaTest, DuplicateSavesANewEntryPrefilledFromTheCurrentOne)
{
    zaznam({1, 5, 3, "03.01.2024", "Vzor", U518, U221, 15.5});
    auto form = otvorit();
    ukazat(*form);
    QString popis;
    answerDialog([&](QDialog& d) {
        popis = d.findChild<QLineEdit*>("Edit_Popis")->text();
        auto* ulozit = d.findChild<QPushButton*>("BitBtn_Ulozit");
        ulozit->setFocus();
        ulozit->click();
    });
    form->grid()->setFocus();
    testsupport::pressKey(form->grid(), Qt::Key_D);
    EXPECT_EQ(popis, QStringLiteral("Vzor"));
    EXPECT_EQ(ids(*form), (QList<int>{1, 2}));
    // Checked in the table as well, to make sure the copy was saved and not merely shown.
    EXPECT_EQ(db.value(QStringLiteral("SELECT Popis FROM tbUctovDennik WHERE ID = 2")).toString(), QStringLiteral("Vzor"));
    EXPECT_TRUE(chyby().isEmpty());
}

// ---- ticks --------------------------------------------------------------------------------------------

TEST_F(UctKnihaTest, TicksEnterTheListInTickingOrder)
{
    // The IDs 1, 12 and 13 share their first digit. A list searched as plain text instead of by
    // whole IDs would confuse 1 with 12 when ticking or unticking.
    zaznam({1, 5, 1, "03.01.2024", "Prvý", U518, U221, 1});
    zaznam({12, 5, 2, "03.01.2024", "Dvanásty", U518, U221, 1});
    zaznam({13, 5, 3, "03.01.2024", "Trinásty", U518, U221, 1});
    auto form = otvorit();
    ukazat(*form);

    // Space on the grid ticks 12, the tick box then 1.
    ASSERT_TRUE(form->locate("ID", 12));
    form->grid()->setFocus();
    testsupport::pressKey(form->grid(), Qt::Key_Space);
    zaskrtnut(*form, 1);
    EXPECT_EQ(form->getIdListString(), QStringLiteral("12,1"));
    const int riadok12 = form->model()->locateValue("ID", 12);
    // A ticked row is coloured across its cells, here looked at in column 3. The row is found by
    // ID, as its position depends on the order.
    EXPECT_EQ(form->model()->index(riadok12, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(0xC0, 0xDC, 0xC0));
    EXPECT_FALSE(form->model()->index(form->model()->locateValue("ID", 13), 3).data(Qt::BackgroundRole).isValid());

    // Unticking removes; ticking all adds the rest in the grid's order.
    zaskrtnut(*form, 12, false);
    EXPECT_EQ(form->getIdListString(), QStringLiteral("1"));
    // Entry 1 is already in the list and keeps its first place; it is not added twice.
    testsupport::pressTitle(form->grid(), 0);
    EXPECT_EQ(form->getIdListString(), QStringLiteral("1,12,13"));
    EXPECT_EQ(form->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("  X  "));
    // With everything ticked the same title clears all, and the X goes from the header.
    testsupport::pressTitle(form->grid(), 0);
    EXPECT_TRUE(form->getIdListString().isEmpty());
    EXPECT_FALSE(form->model()->isChecked(0));
    EXPECT_EQ(form->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("     "));
}

TEST_F(UctKnihaTest, WithTicksEditActsOnTheTickedEntries)
{
    zaznam({1, 5, 1, "03.01.2024", "Prvý", U518, U221, 1});
    zaznam({12, 5, 2, "03.01.2024", "Dvanásty", U518, U221, 1});
    zaznam({13, 5, 3, "03.01.2024", "Trinásty", U518, U221, 1});
    auto form = otvorit();
    QStringList dialogs;
    // Queued once for both double clicks. If the first one opened a dialog, it would use up this
    // handler and the check that follows would fail.
    answerDialog([&](QDialog& d) { dialogs << d.objectName() + QLatin1Char(' ') + d.findChild<QLineEdit*>("Edit_Popis")->text(); });

    // One tick: a double click elsewhere does nothing, on the ticked row it edits.
    zaskrtnut(*form, 12);
    dvojklik(*form, 13);
    EXPECT_TRUE(dialogs.isEmpty());
    dvojklik(*form, 12);
    EXPECT_EQ(dialogs, QStringList{"FAddEditUctKniha Dvanásty"});

    // Two ticks: "Edit" waits for the multiple editing.
    zaskrtnut(*form, 1);
    EXPECT_EQ(form->getIdListString(), QStringLiteral("12,1"));
    // More than one tick sends "Edit" to an opener that is not registered yet, so it is disabled.
    // Deleting needs no opener and stays available.
    EXPECT_FALSE(form->BitBtn_Edit->isEnabled());
    EXPECT_TRUE(form->BitBtn_Vymazat->isEnabled());
    QList<QStringList> opened;
    // Stands in for the multiple editing window and changes the table behind the form's back, so
    // the new texts can appear only if the form reads the ticked entries again.
    ui::FormOpeners::instance().set(kMultiEdit, [&](QWidget*, const QStringList& args) {
        opened << args;
        db.exec(QStringLiteral("UPDATE tbUctovDennik SET Popis = 'Spolu' WHERE ID IN (1, 12)"));
        return ui::FormResult();
    });
    ASSERT_TRUE(form->BitBtn_Edit->isEnabled());
    form->BitBtn_Edit->click();
    EXPECT_EQ(opened, (QList<QStringList>{{"12,1"}}));
    EXPECT_EQ(columnTexts(form->grid(), "Popis"), (QStringList{"Spolu", "Spolu", "Trinásty"}));
    EXPECT_EQ(form->getIdListString(), QStringLiteral("12,1")); // the ticks stay
    EXPECT_TRUE(form->model()->isChecked(0));
}

// ---- delete ---------------------------------------------------------------------------------------------

TEST_F(UctKnihaTest, DeletingOneAsksOnceAndLogsOneLine)
{
    zaznam({1, 5, 7, "03.01.2024", "Prvý", U518, U221, 1});
    zaznam({2, 5, 8, "04.01.2024", "Druhý", U518, U221, 1});
    zaznam({3, 5, 9, "05.01.2024", "Tretí", U518, U221, 1});
    auto form = otvorit();
    QList<int> hook;
    // Records the ID with a minus for a deletion, so one list holds which entries came, why and in
    // what order.
    form->setZmenaZaznamu([&](db::Query& z, bool vymazany) {
        hook << (vymazany ? -1 : 1) * z.asInt(QStringLiteral("ID"));
    });
    ASSERT_TRUE(form->locate("ID", 2));
    db.takeShown();

    // The answer must be waiting before the click, because the question is asked while the click
    // runs.
    db.messages().service().pushAnswer(ui::Answer::No);
    form->BitBtn_Vymazat->click();
    EXPECT_EQ(idsVDatabaze(), (QList<int>{1, 2, 3}));

    db.messages().service().pushAnswer(ui::Answer::Yes);
    form->BitBtn_Vymazat->click();
    // The two identical questions belong to the two clicks, first answered No and then Yes.
    EXPECT_EQ(db.takeShown(), (QStringList{"question: " + ui::formTexts().confirmationText(5),
                                           "question: " + ui::formTexts().confirmationText(5)}));
    EXPECT_EQ(idsVDatabaze(), (QList<int>{1, 3}));
    EXPECT_EQ(ids(*form), (QList<int>{1, 3}));
    EXPECT_EQ(aktualne(*form), 3); // the next row
    // A single call: answering No does not reach the hook.
    EXPECT_EQ(hook, QList<int>{-2});
    const QStringList lines = logAkcii().split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    // The line begins with the entry's number 8, not its ID 2, and names the table with the
    // journal. The time is matched by its form only.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^8;Delete;tbUctovDennik-5;\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d;2024$"))
                    .match(lines[0])
                    .hasMatch())
        << lines[0].toStdString();
}

TEST_F(UctKnihaTest, DeletingTwoTickedAsksOnceAndDeletesBoth)
{
    zaznam({1, 5, 7, "03.01.2024", "Prvý", U518, U221, 1});
    zaznam({2, 5, 8, "04.01.2024", "Druhý", U518, U221, 1});
    zaznam({3, 5, 9, "05.01.2024", "Tretí", U518, U221, 1});
    auto form = otvorit();
    QList<int> hook;
    form->setZmenaZaznamu([&](db::Query& z, bool vymazany) {
        hook << (vymazany ? -1 : 1) * z.asInt(QStringLiteral("ID"));
    });
    // Ticked against the grid's order, so that the hook and the log can show which order the
    // deletion follows.
    zaskrtnut(*form, 3);
    zaskrtnut(*form, 1);
    db.takeShown();
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form->BitBtn_Vymazat->click();

    EXPECT_EQ(db.takeShown(), QStringList{"question: " + ui::formTexts().confirmationText(5)});
    EXPECT_EQ(idsVDatabaze(), QList<int>{2});
    EXPECT_EQ(ids(*form), QList<int>{2});
    EXPECT_EQ(hook, (QList<int>{-3, -1})); // in ticking order
    EXPECT_TRUE(form->getIdListString().isEmpty());
    // Each deleted entry keeps its line in the audit trail.
    const QStringList lines = logAkcii().split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("9;Delete;tbUctovDennik-5;")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("7;Delete;tbUctovDennik-5;")));
}

TEST_F(UctKnihaTest, AFailingDeleteOfSeveralDeletesNone)
{
    zaznam({1, 5, 7, "03.01.2024", "Prvý", U518, U221, 1});
    zaznam({2, 5, 8, "04.01.2024", "Druhý", U518, U221, 1});
    zaznam({3, 5, 9, "05.01.2024", "Tretí", U518, U221, 1});
    // Entry 3 is ticked first and its deletion succeeds; the trigger then stops entry 1. Only a
    // common transaction can bring 3 back, so the order of the ticks below matters.
    db.exec(QStringLiteral("CREATE TRIGGER zlyhanie BEFORE DELETE ON tbUctovDennik WHEN OLD.ID = 1"
                           " BEGIN SELECT RAISE(ABORT, 'zaznam 1 sa nesmie zmazat'); END"));
    auto form = otvorit();
    zaskrtnut(*form, 3);
    zaskrtnut(*form, 1);
    db.takeShown();
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form->BitBtn_Vymazat->click();

    const QStringList errors = chyby();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("TFUctKniha.BitBtn_VymazatClick"))) << errors[0].toStdString();
    EXPECT_EQ(idsVDatabaze(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(ids(*form), (QList<int>{1, 2, 3}));
    // The ticks survive the failure, so the user can try again with the same choice.
    EXPECT_EQ(form->getIdListString(), QStringLiteral("3,1"));
    // Entry 3 had got as far as being deleted, yet no line may remain for a deletion that was
    // undone.
    EXPECT_TRUE(logAkcii().isEmpty());
}

TEST_F(UctKnihaTest, AHookFailingOnADeleteKeepsTheEntry)
{
    zaznam({1, 5, 7, "03.01.2024", "Prvý", U518, U221, 1});
    auto form = otvorit();
    // The hook takes part in the deletion: when it throws, the entry must stay and no line be
    // logged.
    form->setZmenaZaznamu([](db::Query&, bool) { throw std::runtime_error("doklad sa nedá upraviť"); });
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form->BitBtn_Vymazat->click();
    EXPECT_EQ(chyby().size(), 1);
    EXPECT_EQ(idsVDatabaze(), QList<int>{1});
    EXPECT_TRUE(logAkcii().isEmpty());
}

TEST_F(UctKnihaTest, ANewEntryTakingADeletedEntrysIdAppears)
{
    zaznam({1, 5, 1, "03.01.2024", "Prvý", U518, U221, 1});
    zaznam({2, 5, 2, "04.01.2024", "Druhý", U518, U221, 2});
    auto form = otvorit();
    ASSERT_TRUE(form->locate("ID", 2));
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form->BitBtn_Vymazat->click();
    ASSERT_EQ(ids(*form), QList<int>{1});

    answerDialog({{"Edit_Cislo", "3"}, {"Edit_Datum", "05.01.2024"}, {"Edit_SU", "518"}, {"Edit_AU", "000"},
                  {"Edit_SUPrt", "221"}, {"Edit_AUPrt", "000"}, {"Edit_Ciastka", "3"}},
                 QStringLiteral("BitBtn_Ulozit"));
    form->BitBtn_Pridat->click();
    // The new entry gets ID 2 once more, since 1 is the highest left after the deletion.
    ASSERT_EQ(idsVDatabaze(), (QList<int>{1, 2})); // MAX(ID) + 1 again
    EXPECT_EQ(ids(*form), (QList<int>{1, 2}));
    // Number 3 proves that the row is the new entry and not the old number 2 shown again.
    EXPECT_EQ(columnTexts(form->grid(), "Cislo"), (QStringList{"1", "3"}));
}

// ---- bank-side sums ------------------------------------------------------------------------------------------

TEST_F(UctKnihaTest, TheBankSideSumsOfTheEntryNumberInABankJournal)
{
    // All but entry 4 carry number 3. Entry 1 has the bank account on the credit side; 2 and 3
    // have it on the debit side, giving 30 + 0.01 = 30.01. Entry 5 has the same number but is in
    // journal 35 and must not be added.
    zaznam({1, 5, 3, "03.01.2024", "Z banky", U518, U221, 100});
    zaznam({2, 5, 3, "03.01.2024", "Do banky", U221, U602, 30});
    zaznam({3, 5, 3, "03.01.2024", "Do banky", U221, U602, 0.01});
    zaznam({4, 5, 4, "04.01.2024", "Bez banky", U518, U602, 5});
    zaznam({5, 35, 3, "03.01.2024", "Pokladňa", U518, U221, 100});
    auto form = otvorit();

    ASSERT_TRUE(form->locate("ID", 1));
    EXPECT_EQ(form->Label_SumaMaDatDal->text(), QStringLiteral("Číslo: 3  MáDať: 30.01 Dal: 100.00"));
    ASSERT_TRUE(form->locate("ID", 4));
    // Number 4 has no entry that touches the bank account, so the text is empty and not a line of
    // zeros.
    EXPECT_TRUE(form->getSumyText().isEmpty());

    // A change of the number's entries shows with R.
    ASSERT_TRUE(form->locate("ID", 2));
    // Changed directly in the table, so the sums can only be right after a new read: 50 + 0.01 =
    // 50.01.
    db.exec(QStringLiteral("UPDATE tbUctovDennik SET Ciastka = 50 WHERE ID = 2"));
    ukazat(*form);
    form->grid()->setFocus();
    testsupport::pressKey(form->grid(), Qt::Key_R);
    EXPECT_EQ(form->getSumyText(), QStringLiteral("Číslo: 3  MáDať: 50.01 Dal: 100.00"));

    // Journals above 30 have none.
    auto pokladna = otvorit(35, "Pokladňa hlavná centrum");
    // Makes sure the journal has loaded its entry, which does have 221 on a side. Otherwise the
    // empty text would prove nothing.
    ASSERT_TRUE(pokladna->hasRows());
    EXPECT_TRUE(pokladna->getSumyText().isEmpty());
}

// ---- refreshes ---------------------------------------------------------------------------------------------------

TEST_F(UctKnihaTest, EveryFetchedEntryPassesTheHook)
{
    zaznam({1, 5, 1, "03.01.2024", "Prvý", U518, U221, 1});
    auto form = otvorit();
    QList<int> hook;
    form->setZmenaZaznamu([&](db::Query& z, bool vymazany) {
        hook << (vymazany ? -1 : 1) * z.asInt(QStringLiteral("ID"));
    });
    answerDialog({{"Edit_Cislo", "2"}, {"Edit_Datum", "05.01.2024"}, {"Edit_SU", "518"}, {"Edit_AU", "000"},
                  {"Edit_SUPrt", "221"}, {"Edit_AUPrt", "000"}, {"Edit_Ciastka", "3"}},
                 QStringLiteral("BitBtn_Ulozit"));
    form->BitBtn_Pridat->click();
    // Adding leaves the new entry current, so the first one has to be located again before
    // editing.
    ASSERT_TRUE(form->locate("ID", 1));
    answerDialog({{"Edit_Popis", "Zmena"}}, QStringLiteral("BitBtn_Ulozit"));
    form->BitBtn_Edit->click();
    // Only the entry just saved passes through each time, not the whole grid, and without the
    // minus of a deletion.
    EXPECT_EQ(hook, (QList<int>{2, 1}));
    EXPECT_EQ(columnTexts(form->grid(), "Popis"), (QStringList{"Zmena", ""}));
}

TEST_F(UctKnihaTest, AFailedRefreshIsShownAndLeavesTheGridAndTheStamp)
{
    zaznam({1, 5, 1, "03.01.2024", "Prvý", U518, U221, 1});
    auto form = otvorit();
    // Captured by reference, so the same hook can fail first and let the later refresh through.
    bool zlyhat = true;
    form->setZmenaZaznamu([&](db::Query&, bool) {
        if (zlyhat)
            throw std::runtime_error("doklad sa nedá upraviť");
    });
    const QMap<QString, QString> novy{{"Edit_Cislo", "2"},   {"Edit_Datum", "05.01.2024"}, {"Edit_SU", "518"},
                                      {"Edit_AU", "000"},    {"Edit_SUPrt", "221"},        {"Edit_AUPrt", "000"},
                                      {"Edit_Ciastka", "3"}};
    answerDialog(novy, QStringLiteral("BitBtn_Ulozit"));
    // The dialog saves the entry and only then does the refresh fail in the hook. Entry 2 is thus
    // in the table but not in the grid.
    form->BitBtn_Pridat->click();
    const QStringList errors = chyby();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("TFUctKniha.setAdsTableUctDennik"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].endsWith(QStringLiteral("???"))) << errors[0].toStdString();
    EXPECT_EQ(ids(*form), QList<int>{1});
    // The last ID must not move past an entry that was never shown; staying at 1 is what lets a
    // later refresh still find entry 2.
    EXPECT_EQ(CGlobalVar::instance().getLastIDTbUctovDennikov(), 1);

    // The next refresh brings the entry saved then.
    zlyhat = false;
    // The dialog is closed without saving, so entry 2 can only come from the refresh that follows
    // it.
    answerDialog([](QDialog&) {});
    form->BitBtn_Pridat->click();
    EXPECT_EQ(ids(*form), (QList<int>{1, 2}));
}

} // namespace
