/*
 * Checks the account balances by month, the list of accounts and the card of one account, all
 * against a small chart built by the tests. account() adds accounts with opening balances and
 * entry() books amounts between them in a chosen month; the forms are built afterwards and read
 * what is stored. The expected figures follow one rule: opening balance plus debits minus credits,
 * shown on the debit side when positive and on the credit side when negative. KartaTest reuses the
 * same data for the card, and one of its tests compares the card with the monthly view month by
 * month.
 */
#include "TFKonta.h"
#include "TFKontoNaUctOsn.h"
#include "TFUctOsnovaStavyNaUctoch.h"

#include "DbConnection.h"
#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "IniFile.h"
#include "QueryModel.h"
#include "SQLCommandU.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::columnTexts;

// The literals hold accented letters in UTF-8; the conversion is spelled out so that they compare
// equal to texts from the database and the widgets.
QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A chart of our own; entries saved through the catalogue in the month open
// at the time, so that the database's triggers keep the month turnovers.
class KontaTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // Rows that refer to others go first: the entries name accounts, and the accounts point to
        // tbRozpocUcty through RozpUct_FK. The reverse order would leave references to deleted
        // rows in between.
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        db.exec(QStringLiteral("DELETE FROM tbUctOsnova"));
        db.exec(QStringLiteral("DELETE FROM tbRozpocUcty"));
    }

    // One account takes two rows: its number in tbRozpocUcty and its name, kind and opening
    // balances in tbUctOsnova, joined by RozpUct_FK. The ID returned is that of tbUctOsnova, which
    // entry(), locate() and karta() expect. Balances left out are stored as NULL.
    qint64 account(const char* synt, const char* analy, const char* nazov, const QVariant& maDat = {},
                   const QVariant& dal = {}, const QVariant& druh = QStringLiteral("A"))
    {
        // MAX over an empty table is NULL, which COALESCE turns into 0, so the first ID is 1.
        const qint64 rp = db.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpocUcty")).toLongLong();
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                {rp, str(synt), str(analy)});
        const qint64 uo = db.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbUctOsnova")).toLongLong();
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                               " VALUES (?, ?, ?, ?, ?, ?)"),
                {uo, rp, str(nazov), druh, maDat, dal});
        return uo;
    }

    // The first account is debited and the second credited with the same amount. Passing one
    // account twice, as seed() does with 7, books both sides on it and leaves its balance as it
    // was.
    void entry(int month, const char* datum, qint64 debit, qint64 credit, const char* ciastka)
    {
        // The comparison is evaluated for each row, so this opens the given month and closes the
        // others in one statement. It must come before the insert, because the turnovers go to the
        // month that is open then.
        db.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = ?)"), {month});
        // Numbers the documents 1, 2, 3 and so on in the order of the calls; the card tests name
        // entries by these numbers.
        ++cislo_;
        const db::Statement st = CSQLCommand::instance().getInsertIntoUctovDennik(
            QString(), QStringLiteral("1"), QString::number(cislo_), str(datum), QStringLiteral("Doklad %1").arg(cislo_),
            QString(), QString::number(debit), QString::number(credit), QString(), str(ciastka), {}, {}, {}, {}, {},
            {}, {}, {}, {}, QStringLiteral("1"), QStringLiteral("False"));
        db.conn().execute(st);
    }

    // Four accounts; 343/001 "Daň" has entries in January to March.
    void seed()
    {
        pokladna = account("211", "001", "Pokladnica", 1000.0, 0.0);
        dph = account("343", "001", "Daň z pridanej hodnoty", 100.0, 0.0);
        // The apostrophes and the percent sign are there for the filter tests, where they must be
        // taken as plain text.
        dodavatel = account("321", "001", "Dodávatelia 'A' 100%", 0.0, 250.0);
        // Kind "U" keeps this account out of the lists, while the next one, with a NULL kind, must
        // stay in. A plain SQL "Druh <> 'U'" would drop the NULL too.
        account("999", "001", "Podsúvahový", {}, {}, QStringLiteral("U"));
        account("311", "002", "odberatelia bez druhu", {}, {}, QVariant());
        // As signed balances, dph starts at 100 and goes to -50 in January, -30 in February and
        // -42.50 in March; pokladna goes 1000, 980, 992.50; dodavatel goes from -250 to -100.
        entry(1, "15.01.2024", dodavatel, dph, "150");
        entry(2, "10.02.2024", dph, pokladna, "20");
        entry(3, "05.03.2024", dph, dph, "7");
        entry(3, "25.03.2024", pokladna, dph, "12.5");
    }

    // Builds the form as a page embedded in a window rather than as a dialog: it gets its size
    // from outside and leaves the keys to its child widgets.
    template <class T> std::unique_ptr<T> page()
    {
        auto form = std::make_unique<T>();
        form->setFromWidthHeight(600, 900);
        form->disableKeyPreview();
        return form;
    }

    // Filled by seed(); a test that does not call it sees 0, which is no account's ID.
    qint64 pokladna = 0, dph = 0, dodavatel = 0;
    int cislo_ = 0;
};

// ---- "Stavy na účtoch" ----------------------------------------------------------

QStringList zostatky(const TFUctOsnovaStavyNaUctoch& form)
{
    // Joins the closing balances of each month as "debit/credit"; index 0 is January. Both columns
    // come from the same grid, so they have the same length.
    QStringList out;
    const QStringList ma = columnTexts(form.DBGrid_Detail, QStringLiteral("ZMaDat"));
    const QStringList dal = columnTexts(form.DBGrid_Detail, QStringLiteral("ZDal"));
    for (int i = 0; i < ma.size(); ++i)
        out << ma[i] + QLatin1Char('/') + dal[i];
    return out;
}

// The monthly grid has to be refilled whenever the current account changes, whether by sorting, by
// locate() or by a search. The fourth value in the checks is April, which has no entries and so
// repeats the balance of March.
TEST_F(KontaTest, MonthlyGridFollowsTheAccountThroughSortingAndSearching)
{
    seed();
    auto form = page<TFUctOsnovaStavyNaUctoch>();
    // Kind "U" left out, an account without a kind listed.
    EXPECT_EQ(columnTexts(form->grid(), QStringLiteral("SyntUcet")), (QStringList{"211", "311", "321", "343"}));
    ASSERT_EQ(form->detailModel()->rowCount(), 12);
    EXPECT_EQ(columnTexts(form->DBGrid_Detail, QStringLiteral("UctMesiacNazov")).first(), QStringLiteral("Január"));
    // 211: 1000 debit, February credit 20, March debit 12.50.
    EXPECT_EQ(zostatky(*form).mid(0, 4),
              (QStringList{"1000.00/0.00", "980.00/0.00", "992.50/0.00", "992.50/0.00"}));

    form->chooseOrder(UctyNaUctochZoznam::Dal); // 321 has the largest credit: last
    ASSERT_TRUE(form->locate(QStringLiteral("ID"), dodavatel));
    // 321: 250 credit, January debit 150.
    EXPECT_EQ(zostatky(*form).first(), QStringLiteral("0.00/100.00"));

    form->chooseOrder(UctyNaUctochZoznam::SuAu);
    form->showSearch();
    // "3430" runs over the end of 343 into 001, so it matches only if both parts of the number are
    // searched as one text, "343001".
    ASSERT_TRUE(form->search(QStringLiteral("3430")));
    EXPECT_EQ(form->currentValue(QStringLiteral("ID")).toLongLong(), dph);
    // 343: 100 debit, January credit 150, February debit 20, March 7 both sides and credit 12.50.
    EXPECT_EQ(zostatky(*form).mid(0, 4),
              (QStringList{"0.00/50.00", "0.00/30.00", "0.00/42.50", "0.00/42.50"}));
    // Index 2 is March. The 7.00 booked on both sides stays visible as a turnover, although it
    // does not move the balance.
    EXPECT_EQ(columnTexts(form->DBGrid_Detail, QStringLiteral("MaDat")).at(2), QStringLiteral("7.00"));
}

TEST_F(KontaTest, AnEmptyChartLeavesTheMonthlyGridEmpty)
{
    auto form = page<TFUctOsnovaStavyNaUctoch>();
    EXPECT_FALSE(form->hasRows());
    EXPECT_EQ(form->detailModel()->rowCount(), 0);
    // A press right of the titles chooses nothing.
    const int order = form->currentOrder();
    testsupport::pressTitle(form->grid(), -1);
    EXPECT_EQ(form->currentOrder(), order);
}

TEST_F(KontaTest, MonthlyWidthsAreRestoredAtEachAccountAndStoredAtClosing)
{
    seed();
    // The test writes the width file before any form has been closed, so the folder may not exist
    // yet.
    QDir().mkpath(db.folder().filePath("INI"));
    {
        ini::IniFile file(db.folder().filePath("INI/TbUctOsnovaStavyNaUctochColmunwidth.ini"));
        file.writeString("col0", "Value", "111");
        // Not a number, so column 3 has to keep the width it already has.
        file.writeString("col3", "Value", "x");
    }
    auto form = page<TFUctOsnovaStavyNaUctoch>();
    EXPECT_EQ(form->DBGrid_Detail->columnWidth(0), 111);
    // This change is not stored, because the form is not closed. Moving to another account reads
    // the file again and must bring back 111, not 50.
    form->DBGrid_Detail->setColumnWidth(0, 50);
    const int col3 = form->DBGrid_Detail->columnWidth(3);
    ASSERT_TRUE(form->locate(QStringLiteral("ID"), dph));
    EXPECT_EQ(form->DBGrid_Detail->columnWidth(0), 111);
    EXPECT_EQ(form->DBGrid_Detail->columnWidth(3), col3);

    // Set after the last move between accounts, since another move would read the stored widths
    // again before the close could write this one.
    form->DBGrid_Detail->setColumnWidth(4, 99);
    EXPECT_TRUE(form->close());
    const ini::IniFile file(db.folder().filePath("INI/TbUctOsnovaStavyNaUctochColmunwidth.ini"));
    EXPECT_EQ(file.readString("col4", "Value", ""), QStringLiteral("99"));
    EXPECT_FALSE(db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempViewDataUctOsnovaStavyNaUctoch")));
}

// ---- "Kontá" ----------------------------------------------------------------------

TEST_F(KontaTest, FilterOfEachOrder)
{
    seed();
    auto form = page<TFKonta>();
    struct Case {
        int order;
        const char* text;
        QStringList synt;
    };
    // Numbers and amounts are matched as text from the left: "100." finds 100.00 but not 1000.00,
    // and "3430" finds 343/001. Names ignore case, accented letters included. "%" and "_" are
    // wildcards in SQL LIKE; taken as plain characters they find nothing, since no name begins
    // with them, even though the name of 321 contains a percent sign.
    const Case cases[] = {
        {UctyNaUctochZoznam::SuAu, "3430", {"343"}},
        {UctyNaUctochZoznam::SuAu, "32", {"321"}},
        {UctyNaUctochZoznam::Nazov, "daň z", {"343"}},
        {UctyNaUctochZoznam::Nazov, "ODBER", {"311"}},
        {UctyNaUctochZoznam::Nazov, "Dodávatelia 'A", {"321"}},
        {UctyNaUctochZoznam::Nazov, "%", {}},
        {UctyNaUctochZoznam::Nazov, "_", {}},
        {UctyNaUctochZoznam::MaDat, "1000", {"211"}},
        {UctyNaUctochZoznam::MaDat, "100.", {"343"}},
        {UctyNaUctochZoznam::Dal, "250.00", {"321"}},
        {UctyNaUctochZoznam::Au, "002", {"311"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The order comes first, because the filter text applies to the field of the current
        // order.
        form->chooseOrder(c.order);
        form->showFilter();
        form->Edit_Filter->setText(str(c.text));
        EXPECT_EQ(columnTexts(form->grid(), QStringLiteral("SyntUcet")), c.synt);
        // Closing the filter brings back the whole list, so a case does not start from the rows of
        // the one before; the count of 4 after the loop confirms it for the last.
        form->hideFilter();
    }
    EXPECT_EQ(columnTexts(form->grid(), QStringLiteral("SyntUcet")).size(), 4);
    form->chooseOrder(UctyNaUctochZoznam::SuAu);
    form->showSearch();
    form->Edit_Hladanie->setText(QStringLiteral("3430"));
    EXPECT_EQ(form->currentValue(QStringLiteral("ID")).toLongLong(), dph);
}

class KartaTest : public KontaTest {
protected:
    // The number and name passed to setKonto are the same for any id. That does no harm here: the
    // rows and sums that the tests compare depend on the ID.
    std::unique_ptr<TFKontoNaUctOsn> karta(qint64 id, int od, int po)
    {
        auto form = std::make_unique<TFKontoNaUctOsn>();
        form->setKonto(QString::number(id), QStringLiteral("343"), QStringLiteral("001"), QStringLiteral("Daň"));
        // Months count from 1 and combo box entries from 0, so January is index 0.
        form->ComboBox_Od->setCurrentIndex(od - 1);
        form->ComboBox_Do->setCurrentIndex(po - 1);
        return form;
    }

    // Opening balance, debit turnover, credit turnover, closing debit, closing credit. The opening
    // balance is one signed number, while the closing balance is split over two fields.
    static QStringList pata(const TFKontoNaUctOsn& f)
    {
        return {f.Edit_PocStav->text(), f.Edit_ObratyMaDat->text(), f.Edit_ObratyDal->text(),
                f.Edit_ZostatokMaDat->text(), f.Edit_ZostatokDal->text()};
    }
};

TEST_F(KartaTest, RangeOfMonthsWithBroughtForwardTurnoversAndClosing)
{
    seed();
    struct Case {
        const char* name;
        int od, po;
        QStringList cisla;
        QStringList pata;
    };
    // March alone opens with 100 - 150 + 20 = -30, has 7 on the debit side and 7 + 12.50 = 19.50
    // on the credit side, and closes at -42.50, shown as 42.50 credit. With the range from March
    // to February no entry fits, but the opening balance is still that of March, so it closes at
    // 30.00 credit.
    const Case cases[] = {
        {"January", 1, 1, {"1"}, {"100.00", "0.00", "150.00", "0.00", "50.00"}},
        {"March alone", 3, 3, {"3", "4"}, {"-30.00", "7.00", "19.50", "0.00", "42.50"}},
        {"the year", 1, 12, {"1", "2", "3", "4"}, {"100.00", "27.00", "169.50", "0.00", "42.50"}},
        {"from after to", 3, 2, {}, {"-30.00", "0.00", "0.00", "0.00", "30.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = karta(dph, c.od, c.po);
        EXPECT_EQ(columnTexts(form->DBGrid1, QStringLiteral("Cislo")), c.cisla);
        EXPECT_EQ(pata(*form), c.pata);
    }
    // Both sides once: March 5th shows 7.00 in both columns.
    auto marec = karta(dph, 3, 3);
    EXPECT_EQ(columnTexts(marec->DBGrid1, QStringLiteral("MaDat")), (QStringList{"7.00", "0.00"}));
    EXPECT_EQ(columnTexts(marec->DBGrid1, QStringLiteral("Dal")), (QStringList{"7.00", "12.50"}));
    EXPECT_EQ(columnTexts(marec->DBGrid1, QStringLiteral("Datum")), (QStringList{"05.03.2024", "25.03.2024"}));
    EXPECT_EQ(marec->datumOd(), QStringLiteral("01.03.2024"));
    // The end is the first day after the range, not its last day, so no length of a month has to
    // be known.
    EXPECT_EQ(marec->datumDo(), QStringLiteral("01.04.2024"));
}

TEST_F(KartaTest, ClosingBalanceSides)
{
    const qint64 kredit = account("321", "009", "Kredit", 0.0, 150.0);
    const qint64 nula = account("321", "010", "Nula");
    // 0.1 + 0.2 - 0.3 is not exactly zero in binary floating point; the tiny rest must not appear
    // as a balance on either side.
    const qint64 spat = account("321", "011", "Späť na nulu", 0.1, 0.0);
    entry(1, "02.01.2024", spat, nula, "0.2");
    entry(1, "03.01.2024", nula, spat, "0.3");
    EXPECT_EQ(pata(*karta(kredit, 1, 1)).mid(3), (QStringList{"0.00", "150.00"}));
    // The account has no opening balance, is credited with 0.2 and debited with 0.3, which leaves
    // 0.10 debit. In February the same 0.10 is the opening balance and, without entries, the
    // closing one.
    EXPECT_EQ(pata(*karta(nula, 1, 1)).mid(3), (QStringList{"0.10", "0.00"}));
    EXPECT_EQ(pata(*karta(spat, 1, 1)).mid(3), (QStringList{"0.00", "0.00"}));
    EXPECT_EQ(pata(*karta(nula, 2, 2)), (QStringList{"0.10", "0.00", "0.00", "0.10", "0.00"}));
}

// Two separately displayed results must agree: the card limited to a single month and that month's
// row in the monthly grid, for three accounts and twelve months.
TEST_F(KartaTest, TurnoversOfEveryMonthEqualTheMonthlyView)
{
    seed();
    auto stavy = page<TFUctOsnovaStavyNaUctoch>();
    for (qint64 id : {pokladna, dph, dodavatel}) {
        ASSERT_TRUE(stavy->locate(QStringLiteral("ID"), id));
        const QStringList ma = columnTexts(stavy->DBGrid_Detail, QStringLiteral("MaDat"));
        const QStringList dal = columnTexts(stavy->DBGrid_Detail, QStringLiteral("Dal"));
        const QStringList zMa = columnTexts(stavy->DBGrid_Detail, QStringLiteral("ZMaDat"));
        const QStringList zDal = columnTexts(stavy->DBGrid_Detail, QStringLiteral("ZDal"));
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE(m);
            auto form = karta(id, m, m);
            const QStringList p = pata(*form);
            // For a month without turnovers the grid cell may be empty where the card shows 0.00,
            // so both are brought to the same text. The balances are compared as they are.
            const auto orZero = [](const QString& t) { return t.isEmpty() ? QStringLiteral("0.00") : t; };
            EXPECT_EQ(p[1], orZero(ma[m - 1]));
            EXPECT_EQ(p[2], orZero(dal[m - 1]));
            EXPECT_EQ(p[3], zMa[m - 1]);
            EXPECT_EQ(p[4], zDal[m - 1]);
        }
    }
}

TEST_F(KartaTest, PrintHandsTheAccountAndTheRangeToTheDialog)
{
    seed();
    ui::FormOpeners& openers = ui::FormOpeners::instance();
    QStringList args;
    {
        auto bez = karta(dph, 2, 3);
        // No print dialog is registered yet. The card used for printing is built anew after the
        // registration below.
        EXPECT_FALSE(bez->SpeedButton_Tlac->isEnabled());
    }
    // The openers are shared by the whole process and this one writes to a local variable by
    // reference, so both are removed again before the test ends.
    openers.set(QStringLiteral("TFTlacoveZostavy"), [&args](QWidget*, const QStringList& a) {
        args = a;
        return ui::FormResult{};
    });
    openers.set(ui::printNeed(QStringLiteral("KontaZaObdobie")), [](QWidget*, const QStringList&) {
        return ui::FormResult{};
    });
    auto form = karta(dph, 2, 3);
    ASSERT_TRUE(form->SpeedButton_Tlac->isEnabled());
    form->SpeedButton_Tlac->click();
    openers.remove(QStringLiteral("TFTlacoveZostavy"));
    openers.remove(ui::printNeed(QStringLiteral("KontaZaObdobie")));
    // The range February to March is handed over as dates, from 1 February to 1 April, the day
    // after its end. The account goes both as an ID and as its printed number and name.
    EXPECT_EQ(args, (QStringList{"KontaZaObdobie", str("Kontá - pohyby na účtoch"), "", QString::number(dph),
                                 "01.02.2024", "01.04.2024", "343", "001", str("Daň")}));
}

TEST_F(KartaTest, DoubleClickOpensTheCardOfTheRowAndEscCloses)
{
    seed();
    auto form = page<TFKonta>();
    ASSERT_TRUE(form->locate(QStringLiteral("ID"), dph));
    QStringList shown;
    testsupport::answerDialog([&shown](QDialog& d) {
        // A cast to a reference throws if another kind of dialog opens, so a wrong dialog cannot
        // pass unnoticed.
        auto& karta = dynamic_cast<TFKontoNaUctOsn&>(d);
        shown << karta.Edit_SU->text() + QLatin1Char('/') + karta.Edit_AU->text()
              << karta.ComboBox_Od->currentText() << karta.ComboBox_Do->currentText();
        // Esc must close the card, otherwise the double click below would not return.
        testsupport::pressKey(&karta, Qt::Key_Escape);
    });
    testsupport::doubleClickRow(form->grid(), form->currentRow());
    // The card starts with January to January, although seed() leaves March as the open month.
    EXPECT_EQ(shown, (QStringList{"343/001", str("Január"), str("Január")}));
}

} // namespace
