#include "PrenosNovyRok.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "SQLCommandUzavierka.h"
#include "TempProgramFolder.h"
#include "UzatOtvorUct.h"
#include "YearDbFixture.h"
#include "YearSchemaU.h"

#include <QCoreApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <ostream>
#include <stdexcept>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::YearDb;

QString text(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("null");
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', 2);
    return v.toString();
}

// Every row of every table of a database, every column, in rowid order.
QStringList vypis(db::Connection& conn)
{
    QStringList out;
    for (const QString& t : conn.tables()) {
        db::Query q(conn, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::quoteIdentifier(t)));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.columnCount(); ++i)
                cells << (q.isNull(i) ? QStringLiteral("null") : q.value(i).toString());
            out << t + QLatin1String(": ") + cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

// The rows of a query, each as its columns' texts joined by blanks.
QStringList riadky(YearDb& d, const QString& sql, const QVariantList& values = {})
{
    QStringList out;
    db::Query q(d.conn(), sql);
    if (!values.isEmpty())
        q.bindAll(values);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.columnCount(); ++i)
            cells << text(q.value(i));
        out << cells.join(QLatin1Char(' '));
    }
    return out;
}

QStringList attached(db::Connection& conn)
{
    QStringList out;
    db::Query q(conn, QStringLiteral("PRAGMA database_list"));
    while (q.next())
        out << q.asString(1);
    return out;
}

// An account: its number row and chart row under the same ID, with an
// opening balance and turnovers in January (the closed year's month
// columns are written as the journal's triggers would leave them).
struct Ucet {
    int id;
    const char* synt;
    const char* analy;
    double maDat = 0;
    double dal = 0;
    double obratMaDat = 0;
    double obratDal = 0;
};

void ucet(YearDb& d, const Ucet& u, const char* druh = "A")
{
    d.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
           {u.id, QString::fromUtf8(u.synt), QString::fromUtf8(u.analy)});
    d.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal, MaDatJan, DalJan) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
           {u.id, u.id, QStringLiteral("Účet %1").arg(QString::fromUtf8(u.synt)), QString::fromUtf8(druh), u.maDat,
            u.dal, u.obratMaDat, u.obratDal});
}

// Opening balance of the account synt/analy in a database: "MaDat Dal" of
// each of its chart rows.
QStringList otvorenie(YearDb& d, const char* synt, const char* analy = "000")
{
    return riadky(d,
                  QStringLiteral("SELECT uo.MaDat, uo.Dal FROM tbUctOsnova uo JOIN tbRozpocUcty r ON r.ID = uo.RozpUct_FK "
                                 "WHERE trim(r.SyntUcet) = ? AND trim(r.AnalyUcet) = ? ORDER BY uo.ID"),
                  {QString::fromUtf8(synt), QString::fromUtf8(analy)});
}

double suma(YearDb& d, const QString& sql)
{
    return d.value(sql).toDouble();
}

// The sum of every month turnover column of the chart.
QString obraty(YearDb& d)
{
    QStringList cols;
    for (int m = 1; m <= 12; ++m)
        cols << QStringLiteral("total(%1) + total(%2)").arg(yearschema::maDatColumn(m), yearschema::dalColumn(m));
    return text(d.value(QStringLiteral("SELECT ") + cols.join(QStringLiteral(" + ")) + QStringLiteral(" FROM tbUctOsnova")));
}

prenos::Volby volby(int rok = 2024, bool zakaznik = false)
{
    prenos::Volby v;
    v.roky = {rok > 0 ? rok : 2013};
    v.uctovnyRok = rok;
    v.zakaznik50417293 = zakaznik;
    return v;
}

// A closed year with a little of everything: the closing accounts with
// their period columns, balance-sheet and profit-and-loss accounts, code
// lists, partners, cash books with entries.
void naplnitStaryRok(YearDb& s)
{
    for (const Ucet& u : {Ucet{1, "211", "000", 100, 0, 1000, 400}, Ucet{2, "321", "000", 0, 0, 50.50, 300.50},
                          Ucet{3, "221", "001", 20, 0, 0, 20}, Ucet{4, "500", "000", 0, 0, 80, 0},
                          Ucet{5, "518", "000", 0, 0, 300, 0}, Ucet{6, "602", "000", 0, 0, 0, 500},
                          Ucet{10, "431", "000", 0, 35}})
        ucet(s, u);
    for (const Ucet& u : {Ucet{7, "702", "000"}, Ucet{8, "710", "000"}, Ucet{11, "701", "000"}})
        ucet(s, u, "U");
    s.exec(QStringLiteral("UPDATE tbUctOsnova SET MaDat13 = 950, Dal13 = 700 WHERE ID = 7"));
    s.exec(QStringLiteral("UPDATE tbUctOsnova SET MaDat13 = 35, MaDat14 = 0, Dal14 = 200 WHERE ID = 10"));

    s.exec(QStringLiteral("UPDATE tbZoznamPokladna SET PocStav = 100 WHERE Cislo = 31"));
    s.exec(QStringLiteral("INSERT INTO tbZoznamPokladna (ID, Znak, Cislo, Nazov, SoZaUctovanim, Cislovanie, PocStav) "
                          "VALUES (2, 'P45', 45, 'Valutová pokladňa', 1, '0000000017', NULL), "
                          "(3, 'P33', 33, 'Pokladňa bez pohybu', 1, '0000000004', 80)"));
    // Book 31: receipts 1,000.00 (against an account, no document on the
    // other side), payments 400.00, a move inside the book and an entry of
    // another journal naming the book; book 45: receipts only.
    s.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Ciastka, FaktKnih, Pr_FaktKnih, CezKniha) "
                          "VALUES (1, 31, 1, '2024-01-05', 1000, 31, NULL, 31), (2, 31, 2, '2024-01-06', 400, NULL, 31, 31), "
                          "(3, 31, 3, '2024-01-07', 55, 31, 31, 31), (4, 50, 1, '2024-01-08', 77, 31, 50, 50), "
                          "(5, 45, 1, '2024-01-09', 250, 45, NULL, 45)"));

    s.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, Obec, Bic, IsPlatDph) VALUES "
                          "(1, 'Alfa s.r.o.', ' 11111111 ', 'Nitra', NULL, 0), (2, 'Beta', NULL, 'Nitra', NULL, 0), "
                          "(3, 'Gama', '', 'Trnava', 'GAMABIC', 1), (4, 'Delta', '', 'Trnava', NULL, 0), "
                          "(5, 'Gama', NULL, 'Trnava', NULL, 0), (6, 'Epsilon', '22222222', 'Senec', NULL, 1), "
                          "(7, 'Epsilon 2', '22222222', 'Senec', NULL, 0)"));
    s.exec(QStringLiteral("INSERT INTO tbPredkontacie (ID, Typ, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK) VALUES "
                          "(1, 'FA', 'Faktúra', 2, 6), (2, 'BV', 'Banka', 1, 2), (3, 'BV', 'Banka 2', 3, 3)"));
    s.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov, Rozpoctom) VALUES "
                          "(1, '31', 'Pokladňa', 0), (2, '50', 'Došlé faktúry', NULL), (3, ' 50', 'Duplicita', 0)"));
}

void naplnitNovyRok(YearDb& n)
{
    n.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, Obec) VALUES "
                          "(1, 'Alfa', '11111111', 'Nitra'), (2, 'Beta', '', 'Nitra')"));
    n.exec(QStringLiteral("INSERT INTO tbPredkontacie (ID, Typ, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK) "
                          "VALUES (1, 'FA', 'Šablóna', 2, 6)"));
    n.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov, Rozpoctom) VALUES (1, '31', 'Pokladňa', 0)"));
}

class PrenosNovyRokTest : public ::testing::Test {
protected:
    void TearDown() override { prenos::setPoKroku({}); }

    prenos::Vysledok prenos(bool dbExsist, const prenos::Volby& v = volby())
    {
        return prenos::prenestDoNovehoRoka(novy.conn(), stary.databasePath(), dbExsist, v);
    }

    YearDb stary;
    YearDb novy;
    // The program's exception writes its log line into the current folder.
    testsupport::CurrentFolder cwd{novy.folder().path()};
};

TEST_F(PrenosNovyRokTest, ParsesTheChosenYearsStrictly)
{
    EXPECT_EQ(prenos::parseRoky(QStringLiteral("2014,2013")), (QList<int>{2014, 2013}));
    EXPECT_EQ(prenos::parseRoky(QStringLiteral("2024")), (QList<int>{2024}));
    for (const char* zly : {"2014;1", "2014, 2013", "", "20a4", "2014,", "12345", "2014,,2013", "2014 ", "2014\n", "'2014'"}) {
        SCOPED_TRACE(QString::fromUtf8(zly).toStdString());
        try {
            prenos::parseRoky(QString::fromUtf8(zly));
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Neplatný zoznam rokov \"%1\"").arg(QString::fromUtf8(zly)));
        }
    }

    CGlobalVar::create();
    CGlobalVar& g = CGlobalVar::instance();
    g.setGloSelOldYeaInUza(QStringLiteral("2024,2022"));
    g.setUctovanyRok(QStringLiteral("2024"));
    g.setTxtIco(QStringLiteral("50417293"));
    const prenos::Volby v = prenos::volbyZGlobalVar();
    EXPECT_EQ(v.roky, (QList<int>{2024, 2022}));
    EXPECT_EQ(v.uctovnyRok, 2024);
    EXPECT_TRUE(v.zakaznik50417293);
    EXPECT_EQ(v.skript, novy.folder().filePath(QStringLiteral("SQL/sql1.sql")));
    g.setGloSelOldYeaInUza(QStringLiteral("2024 OR 1=1"));
    EXPECT_THROW(prenos::volbyZGlobalVar(), Exception);
    CGlobalVar::destroy();
}

// Tax offices, statement rows and VAT rates become the closed year's; the
// item kinds only for the organisation 50417293.
TEST(PrenosNovyRokCiselniky, FirstTransferReplacesTheCodeLists)
{
    for (bool zakaznik : {false, true}) {
        SCOPED_TRACE(zakaznik ? "50417293" : "other organisation");
        YearDb stary;
        YearDb novy;
        testsupport::CurrentFolder cwd(novy.folder().path());
        stary.exec(QStringLiteral("DELETE FROM tbDanUrad"));
        stary.exec(QStringLiteral("INSERT INTO tbDanUrad (ID, Nazov, Ulica, PSC, Miesto, Fax) VALUES "
                                  "(7, 'Daňový úrad Nitra', 'Štúrova 1', '94901', 'Nitra', NULL), "
                                  "(9, 'Daňový úrad Žilina', 'Národná 2', '01001', 'Žilina', '041')"));
        stary.exec(QStringLiteral("INSERT INTO tbVykaz (ID, VykazZnak, Text, RiadokCislo, PridelenieSUAU) VALUES "
                                  "(3, 'S', 'Aktíva spolu', '001', '0-999')"));
        novy.exec(QStringLiteral("INSERT INTO tbVykaz (ID, VykazZnak, Text) VALUES (1, 'X', 'šablóna')"));
        stary.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES "
                                  "(1, 1, 'Základná', 23, 1), (2, 2, 'Znížená', 19, 0)"));
        novy.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES "
                                 "(1, 1, 'Stará', 20, 1), (5, 5, 'Iná', 10, 1)"));
        stary.exec(QStringLiteral("INSERT INTO tbDruh (ID, Druh) VALUES (2, 'Profil'), (4, 'Plech')"));
        novy.exec(QStringLiteral("INSERT INTO tbDruh (ID, Druh) VALUES (1, 'šablóna')"));
        ASSERT_GT(novy.value(QStringLiteral("SELECT count(*) FROM tbDanUrad")).toInt(), 2);
        const QStringList druhyPred = riadky(novy, QStringLiteral("SELECT ID, Druh FROM tbDruh ORDER BY ID"));

        prenos::prenestDoNovehoRoka(novy.conn(), stary.databasePath(), false, volby(2024, zakaznik));

        for (const char* sql : {"SELECT ID, Nazov, Ulica, PSC, Miesto, Fax FROM tbDanUrad ORDER BY ID",
                                "SELECT ID, VykazZnak, Text, RiadokCislo, PridelenieSUAU FROM tbVykaz ORDER BY ID",
                                "SELECT ID, Typ, Popis, Sadzba, AktivInactiv FROM tbSadzDph ORDER BY ID"})
            EXPECT_EQ(riadky(novy, QString::fromUtf8(sql)), riadky(stary, QString::fromUtf8(sql))) << sql;
        const QString druhy = QStringLiteral("SELECT ID, Druh FROM tbDruh ORDER BY ID");
        EXPECT_EQ(riadky(novy, druhy), zakaznik ? riadky(stary, druhy) : druhyPred);
    }
}

// Partners merge by IČO, or by name and town when they have none; pre-set
// postings by type, cash books and journals by number: nothing doubled, new
// rows under the next IDs.
TEST_F(PrenosNovyRokTest, FirstTransferMergesPartnersAndBooksWithoutDoubling)
{
    naplnitStaryRok(stary);
    naplnitNovyRok(novy);

    prenos(false);

    EXPECT_EQ(riadky(novy, QStringLiteral("SELECT ID, Nazov, coalesce(Ico, '-'), Obec, coalesce(Bic, '-'), IsPlatDph "
                                          "FROM tbObchPart ORDER BY ID")),
              (QStringList{"1 Alfa 11111111 Nitra - 0", "2 Beta  Nitra - 0", "3 Gama  Trnava GAMABIC 1",
                           "4 Delta  Trnava - 0", "5 Epsilon 22222222 Senec - 1"}));
    EXPECT_EQ(riadky(novy, QStringLiteral("SELECT ID, Typ, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK FROM tbPredkontacie "
                                          "ORDER BY ID")),
              (QStringList{"1 FA Šablóna 2 6", "2 BV Banka 1 2"}));
    EXPECT_EQ(riadky(novy, QStringLiteral("SELECT ID, Znak, Cislo, Nazov FROM tbZoznamPokladna ORDER BY ID")),
              (QStringList{"1 P01 31 Pokladňa - Hlavná pokladňa", "2 P45 45 Valutová pokladňa",
                           "3 P33 33 Pokladňa bez pohybu"}));
    EXPECT_EQ(riadky(novy, QStringLiteral("SELECT ID, Cislo, Nazov, Rozpoctom FROM tbZoznDennik ORDER BY ID")),
              (QStringList{"1 31 Pokladňa 0", "2 50 Došlé faktúry 0"}));
}

// The chart with the year-end balances as openings: a credit balance on
// Dal, 500 to 699 at zero, no 702 and 710; 431 from the closed year's
// period 14, 701 from 702's period 13 swapped; no turnovers.
TEST_F(PrenosNovyRokTest, FirstTransferOpensTheChart)
{
    naplnitStaryRok(stary);
    novy.exec(QStringLiteral("UPDATE tbUctObdMes SET Uzatv = 1 WHERE ID = 12"));

    const prenos::Vysledok v = prenos(false);

    struct Case {
        const char* synt;
        const char* analy;
        QStringList otvorenie;
    };
    const Case cases[] = {
        {"211", "000", {"700.00 0.00"}},  {"321", "000", {"0.00 250.00"}}, {"221", "001", {"0.00 0.00"}},
        {"500", "000", {"0.00 0.00"}},    {"518", "000", {"0.00 0.00"}},   {"602", "000", {"0.00 0.00"}},
        {"431", "000", {"0.00 200.00"}},  {"701", "000", {"700.00 950.00"}}, {"702", "000", {}},
        {"710", "000", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(otvorenie(novy, c.synt, c.analy), c.otvorenie) << c.synt << '/' << c.analy;
    EXPECT_EQ(riadky(novy, QStringLiteral("SELECT ID, SyntUcet, AnalyUcet FROM tbRozpocUcty ORDER BY ID")),
              (QStringList{"1 211 000", "2 321 000", "3 221 001", "4 500 000", "5 518 000", "6 602 000", "10 431 000",
                           "11 701 000"}));
    EXPECT_EQ(obraty(novy), QStringLiteral("0.00"));
    // No invoice came or went: December stays closed.
    EXPECT_FALSE(v.faktury);
    EXPECT_EQ(novy.cell(QStringLiteral("tbUctObdMes"), 12, QStringLiteral("Uzatv")).toInt(), 1);
}

// The item columns of the organisation 50417293 are added where a database
// lacks them; a database that has them keeps the table, its widths and its
// triggers as they are; other organisations are left alone.
TEST(PrenosNovyRokRozpis, AddsOnlyMissingItemColumnsForTheOneOrganisation)
{
    struct Case {
        const char* name;
        bool zakaznik;
        const char* tbOrgIco; // nullptr: no row
        bool bezStlpcov;      // the table made without Druh and PovrchUpr
        bool pridane;
    };
    const Case cases[] = {
        {"other organisation", false, "12345678", true, false},
        {"50417293 by the closing's options", true, nullptr, true, true},
        {"50417293 by the next year's tbOrg", false, " 50417293", true, true},
        {"columns there already", true, "50417293", false, true},
    };
    const QString schema = QStringLiteral(
        "SELECT type || ' ' || name || ' ' || coalesce(sql, '') FROM sqlite_master "
        "WHERE tbl_name = 'tbJednotkyPreRozpis' ORDER BY type, name");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YearDb stary;
        YearDb novy;
        testsupport::CurrentFolder cwd(novy.folder().path());
        if (c.tbOrgIco)
            novy.exec(QStringLiteral("INSERT INTO tbOrg (ID, Ico) VALUES (1, ?)"), {QString::fromUtf8(c.tbOrgIco)});
        if (c.bezStlpcov) {
            for (const QVariant& t : novy.column({QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                                                 "AND tbl_name = 'tbJednotkyPreRozpis'"), {}, {}},
                                                QStringLiteral("name")))
                novy.exec(QStringLiteral("DROP TRIGGER %1").arg(db::quoteIdentifier(t.toString())));
            novy.exec(QStringLiteral("DROP TABLE tbJednotkyPreRozpis"));
            TableDef bez = *yearschema::tableDef(QStringLiteral("tbJednotkyPreRozpis"));
            bez.columns.removeIf([](const ColumnDef& col) {
                return col.name == QLatin1String("Druh") || col.name == QLatin1String("PovrchUpr");
            });
            novy.exec(createTableSql(bez));
        }
        QStringList pred;
        for (const db::ColumnInfo& col : novy.conn().columns(QStringLiteral("tbJednotkyPreRozpis")))
            pred << col.name + QLatin1Char(' ') + col.type;
        const QStringList schemaPred = riadky(novy, schema);

        prenos::prenestDoNovehoRoka(novy.conn(), stary.databasePath(), false, volby(2024, c.zakaznik));

        QStringList po;
        for (const db::ColumnInfo& col : novy.conn().columns(QStringLiteral("tbJednotkyPreRozpis")))
            po << col.name + QLatin1Char(' ') + col.type;
        if (!c.bezStlpcov)
            EXPECT_EQ(riadky(novy, schema), schemaPred);
        else if (c.pridane)
            EXPECT_EQ(po, pred + QStringList({"Druh TEXT", "PovrchUpr TEXT"}));
        else
            EXPECT_EQ(po, pred);
    }
}

// The numbering starts again: the invoice books from the next year's first
// number (2014 when the year closed is not a number), the cash books from 1.
TEST(PrenosNovyRokCislovanie, FirstTransferNumbersTheBooksForTheNextYear)
{
    struct Case {
        int rok;
        const char* faktury;
    };
    for (const Case& c : {Case{2024, "2025000001"}, Case{0, "2014000001"}}) {
        SCOPED_TRACE(c.rok);
        YearDb stary;
        YearDb novy;
        testsupport::CurrentFolder cwd(novy.folder().path());
        novy.exec(QStringLiteral("UPDATE tbZoznamPokladna SET Cislovanie = '0000000093'"));

        prenos::prenestDoNovehoRoka(novy.conn(), stary.databasePath(), false, volby(c.rok));

        EXPECT_EQ(novy.column({QStringLiteral("SELECT DISTINCT Cislovanie FROM tbZoznamKnihaFaktur"), {}, {}},
                              QStringLiteral("Cislovanie")),
                  (QVariantList{QString::fromUtf8(c.faktury)}));
        EXPECT_EQ(novy.column({QStringLiteral("SELECT DISTINCT Cislovanie FROM tbZoznamPokladna"), {}, {}},
                              QStringLiteral("Cislovanie")),
                  (QVariantList{QStringLiteral("0000000001")}));
    }
}

// A cash book opens with its state at the year's end, found by its number:
// 100 + 1,000 - 400 = 700 (a move inside the book and another journal's
// entry count on neither side), a book with receipts only and one without
// entries keep what they have; in both modes.
TEST(PrenosNovyRokPokladne, CashBooksOpenWithTheirClosingState)
{
    struct Case {
        const char* name;
        bool dbExsist;
        QStringList stavy; // Cislo PocStav by ID
    };
    const Case cases[] = {
        {"first transfer", false, {"31 700.00", "45 250.00", "33 80.00"}},
        {"repeated transfer, the book under another ID", true, {"31 700.00", "45 250.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YearDb stary;
        YearDb novy;
        testsupport::CurrentFolder cwd(novy.folder().path());
        naplnitStaryRok(stary);
        if (c.dbExsist)
            novy.exec(QStringLiteral("INSERT INTO tbZoznamPokladna (ID, Znak, Cislo, Nazov, PocStav) "
                                     "VALUES (2, 'P02', 45, 'Valutová', 0)"));

        prenos::prenestDoNovehoRoka(novy.conn(), stary.databasePath(), c.dbExsist, volby());

        EXPECT_EQ(riadky(novy, QStringLiteral("SELECT Cislo, PocStav FROM tbZoznamPokladna ORDER BY ID")), c.stavy);
    }
}

// The closed year is only read, in both modes.
TEST_F(PrenosNovyRokTest, LeavesTheClosedYearUnchanged)
{
    naplnitStaryRok(stary);
    naplnitNovyRok(novy);
    const QStringList pred = vypis(stary.conn());

    prenos(false);
    prenos(true);

    EXPECT_EQ(vypis(stary.conn()), pred);
    EXPECT_EQ(attached(novy.conn()), QStringList{QStringLiteral("main")});
}

// A repeated transfer leaves the code lists and the numbering, adds the
// accounts the next year lacks and refreshes the openings of the balance
// sheet accounts (500 included, 501 to 699 not).
TEST_F(PrenosNovyRokTest, RepeatedTransferAddsAccountsAndRefreshesOpenings)
{
    naplnitStaryRok(stary);
    prenos(false);
    // Work in the next year, then more in the closed one.
    novy.exec(QStringLiteral("UPDATE tbUctOsnova SET MaDat = 1, Dal = 0 WHERE ID IN (4, 5)"));
    novy.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = '2025000017'"));
    novy.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (20, '999', '000')"));
    novy.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky) VALUES (20, 20, 'Nový účet')"));
    for (const Ucet& u : {Ucet{20, "022", "100", 0, 0, 90, 0}, Ucet{21, "548", "000", 0, 0, 40, 0}})
        ucet(stary, u);
    stary.exec(QStringLiteral("UPDATE tbUctOsnova SET MaDatJan = 120, MaDatFeb = 10 WHERE ID = 4"));
    stary.exec(QStringLiteral("UPDATE tbUctOsnova SET DalFeb = 100 WHERE ID = 1"));
    stary.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (8, 'Nový partner', '33333333')"));
    stary.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba) VALUES (1, 1, 'Nová', 23)"));
    const QString ciselniky = QStringLiteral(
        "SELECT 'P' || ID || Nazov FROM tbObchPart UNION ALL SELECT 'S' || ID || Popis FROM tbSadzDph "
        "UNION ALL SELECT 'D' || ID || Nazov FROM tbDanUrad UNION ALL SELECT 'K' || ID || Cislovanie FROM tbZoznamKnihaFaktur "
        "UNION ALL SELECT 'Z' || ID || Cislo FROM tbZoznDennik UNION ALL SELECT 'R' || ID || Typ FROM tbPredkontacie");
    const QStringList pred = riadky(novy, ciselniky);

    prenos(true);

    EXPECT_EQ(riadky(novy, ciselniky), pred);
    struct Case {
        const char* synt;
        const char* analy;
        QStringList otvorenie;
    };
    const Case cases[] = {
        {"022", "100", {"90.00 0.00"}}, {"548", "000", {"0.00 0.00"}},   {"500", "000", {"130.00 0.00"}},
        {"518", "000", {"1.00 0.00"}},  {"211", "000", {"600.00 0.00"}}, {"999", "000", {"null null"}},
        {"431", "000", {"0.00 200.00"}}, {"701", "000", {"700.00 950.00"}}, {"702", "000", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(otvorenie(novy, c.synt, c.analy), c.otvorenie) << c.synt << '/' << c.analy;
    // New rows under new IDs, the next year's own ID 20 untouched.
    EXPECT_EQ(riadky(novy, QStringLiteral("SELECT uo.ID, uo.RozpUct_FK, r.SyntUcet, uo.NazovPolozky FROM tbUctOsnova uo "
                                          "JOIN tbRozpocUcty r ON r.ID = uo.RozpUct_FK WHERE uo.ID >= 20 ORDER BY uo.ID")),
              (QStringList{"20 20 999 Nový účet", "21 21 022 Účet 022", "22 22 548 Účet 548"}));
}

// Several chart rows of 701/000 in the next year become the one with the
// lowest ID: entries, pre-set postings and turnovers follow it, the account
// number is one row, and it opens from 702 of the closed year.
TEST_F(PrenosNovyRokTest, MergesDuplicateOpeningBalanceAccounts)
{
    naplnitStaryRok(stary);
    novy.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES "
                             "(30, '701', '000'), (31, '701 ', '000'), (50, '211', '000')"));
    novy.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES "
                             "(40, 30, 'Začiatočný účet súvahový', 'U'), (41, 31, 'Kópia', 'U'), (42, 30, 'Kópia 2', 'U'), "
                             "(50, 50, 'Pokladnica', 'A')"));
    novy.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka) "
                             "VALUES (1, 20, 1, '2025-01-02', 41, 50, 100), (2, 20, 2, '2025-01-03', 50, 42, 30)"));
    novy.exec(QStringLiteral("INSERT INTO tbPredkontacie (ID, Typ, Uct_UctOsn_FK, Pr_UctOsn_FK) VALUES (1, 'OT', 42, 41)"));
    ASSERT_EQ(novy.cell(QStringLiteral("tbUctOsnova"), 41, QStringLiteral("MaDatJan")).toDouble(), 100.0);

    prenos(true);

    EXPECT_EQ(riadky(novy, QStringLiteral("SELECT uo.ID, uo.RozpUct_FK, uo.MaDat, uo.Dal, uo.MaDatJan, uo.DalJan "
                                          "FROM tbUctOsnova uo JOIN tbRozpocUcty r ON r.ID = uo.RozpUct_FK "
                                          "WHERE trim(r.SyntUcet) = '701'")),
              QStringList{"40 30 700.00 950.00 100.00 30.00"});
    EXPECT_EQ(riadky(novy, QStringLiteral("SELECT ID FROM tbRozpocUcty WHERE trim(SyntUcet) = '701'")),
              QStringList{"30"});
    EXPECT_EQ(riadky(novy, QStringLiteral("SELECT ID, Uct_UctOsn_FK, Pr_UctOsn_FK FROM tbUctovDennik ORDER BY ID")),
              (QStringList{"1 40 50", "2 50 40"}));
    EXPECT_EQ(riadky(novy, QStringLiteral("SELECT Uct_UctOsn_FK, Pr_UctOsn_FK FROM tbPredkontacie")),
              QStringList{"40 40"});
}

// A failure at any step leaves the next year as it was and comes out; the
// closed year is detached, so the next run works; the steps report in order.
TEST_F(PrenosNovyRokTest, AFailingStepLeavesTheNextYearUnchanged)
{
    naplnitStaryRok(stary);
    naplnitNovyRok(novy);
    const QStringList pred = vypis(novy.conn());
    prenos::setPoKroku([](int krok) {
        if (krok == 21)
            throw std::runtime_error("krok 21");
    });

    EXPECT_THROW(prenos(false), std::runtime_error);

    EXPECT_EQ(vypis(novy.conn()), pred);
    EXPECT_EQ(attached(novy.conn()), QStringList{QStringLiteral("main")});
    EXPECT_FALSE(novy.conn().inTransaction());

    QList<int> kroky;
    prenos::setPoKroku([&kroky](int krok) { kroky << krok; });
    prenos(false);
    QList<int> vsetky;
    for (int k = 1; k <= 28; ++k)
        vsetky << k;
    EXPECT_EQ(kroky, vsetky);
    EXPECT_EQ(otvorenie(novy, "211"), QStringList{"700.00 0.00"});
}

// The installation's script runs first, inside the transfer: its work is
// there after it, a failing one undoes the whole transfer, a missing one is
// no error, and one another user could have changed (the group may write
// it) is not run: the transfer is refused whole.
TEST_F(PrenosNovyRokTest, RunsTheInstallationScriptInsideTheTransfer)
{
    struct Case {
        const char* name;
        const char* skript; // nullptr: no file
        bool uspech;
        QStringList tabulka; // tbSkript afterwards; "missing" when absent
        mode_t mod = 0644;
    };
    const Case cases[] = {
        {"present",
         "CREATE TABLE IF NOT EXISTS tbSkript (ID INTEGER, Pocet INTEGER);\n"
         "INSERT INTO tbSkript SELECT 1, count(*) FROM tbUctOsnova;\n",
         true,
         {"1 0"}},
        {"failing", "CREATE TABLE tbSkript (ID INTEGER);\nINSERT INTO tbNeexistuje VALUES (1);\n", false, {"missing"}},
        {"absent", nullptr, true, {"missing"}},
        {"changeable by the group", "CREATE TABLE tbSkript (ID INTEGER, Pocet INTEGER);\n", false, {"missing"}, 0664},
    };
    naplnitStaryRok(stary);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YearDb n;
        prenos::Volby v = volby();
        v.skript = n.folder().filePath(QStringLiteral("SQL/sql1.sql"));
        if (c.skript) {
            n.folder().writeFile(QStringLiteral("SQL/sql1.sql"), QByteArray(c.skript));
            ASSERT_EQ(::chmod(QFile::encodeName(v.skript).constData(), c.mod), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(v.skript).absolutePath()).constData(), 0755), 0);
        }
        const QStringList pred = vypis(n.conn());

        if (c.uspech) {
            prenos::prenestDoNovehoRoka(n.conn(), stary.databasePath(), false, v);
            EXPECT_EQ(otvorenie(n, "211"), QStringList{"700.00 0.00"});
        } else {
            EXPECT_ANY_THROW(prenos::prenestDoNovehoRoka(n.conn(), stary.databasePath(), false, v));
            EXPECT_EQ(vypis(n.conn()), pred);
        }
        const bool ma = n.conn().tables().contains(QStringLiteral("tbSkript"));
        EXPECT_EQ(ma ? riadky(n, QStringLiteral("SELECT ID, Pocet FROM tbSkript")) : QStringList{"missing"}, c.tabulka);
    }
}

// Open invoices come along with their entries, which move no turnover of
// the next year; December of the next year is opened again.
TEST_F(PrenosNovyRokTest, CarriedInvoicesMoveNoTurnovers)
{
    naplnitStaryRok(stary);
    for (const Ucet& u : {Ucet{12, "311", "000"}, Ucet{13, "604", "000"}})
        ucet(stary, u);
    stary.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, DatumZaknihovania, "
                              "SumBezDph, SumSDph, SumaDph, Zalohova, Storno) "
                              "VALUES (1, 51, '2024000001', '2024-11-15', '2024-11-15', 1000, 1200, 200, 0, 0)"));
    stary.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Uct_UctOsn_FK, Pr_UctOsn_FK, "
                              "Ciastka, FaktKnih, Fakt_FK, CezKniha) "
                              "VALUES (10, 51, 1, '2024-11-15', 12, 13, 1200, 51, 1, 51)"));
    novy.exec(QStringLiteral("UPDATE tbUctObdMes SET Uzatv = 1 WHERE ID = 12"));

    const prenos::Vysledok v = prenos(false);

    EXPECT_TRUE(v.faktury);
    EXPECT_EQ(riadky(novy, QStringLiteral("SELECT SumSDph, OldYear FROM tbKnihFaktur")), QStringList{"1200.00 1"});
    EXPECT_EQ(riadky(novy, QStringLiteral("SELECT Ciastka, OldYear FROM tbUctovDennik")), QStringList{"1200.00 1"});
    EXPECT_EQ(obraty(novy), QStringLiteral("0.00"));
    EXPECT_EQ(novy.cell(QStringLiteral("tbUctObdMes"), 12, QStringLiteral("Uzatv")).toInt(), 0);
}

// An account the closed year got after the first transfer has another ID in
// the next year; a carried entry names the next year's row of its number.
TEST_F(PrenosNovyRokTest, CarriedEntriesNameTheNextYearsAccounts)
{
    naplnitStaryRok(stary);
    prenos(false);
    novy.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (20, '999', '000')"));
    novy.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky) VALUES (20, 20, 'Nový účet')"));
    ucet(stary, Ucet{20, "311", "100"});
    stary.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, DatumZaknihovania, "
                              "SumBezDph, SumSDph, SumaDph, Zalohova, Storno) "
                              "VALUES (1, 51, '2024000001', '2024-11-15', '2024-11-15', 100, 120, 20, 0, 0)"));
    stary.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Uct_UctOsn_FK, Pr_UctOsn_FK, "
                              "Ciastka, FaktKnih, Fakt_FK, CezKniha) "
                              "VALUES (10, 51, 1, '2024-11-15', 20, 6, 120, 51, 1, 51)"));

    prenos(true);

    EXPECT_EQ(riadky(novy, QStringLiteral("SELECT r.SyntUcet || '/' || r.AnalyUcet, d.Pr_UctOsn_FK FROM tbUctovDennik d "
                                          "JOIN tbUctOsnova uo ON uo.ID = d.Uct_UctOsn_FK "
                                          "JOIN tbRozpocUcty r ON r.ID = uo.RozpUct_FK")),
              QStringList{"311/100 6"});
}

// ---- a closed year made by the program's own closing -------------------------

// The closed year is the form database: its entries keep the turnovers, the
// year check's column scripts and the closing-and-opening form compute the
// period columns; the next year's openings then balance.
class PrenosUzavretehoRokuTest : public testsupport::FormTest {
protected:
    void ucet(int id, const char* synt, double maDat, double dal, const char* druh = "A")
    {
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, '000')"),
                {id, QString::fromUtf8(synt)});
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {id, id, QStringLiteral("Účet %1").arg(QString::fromUtf8(synt)), QString::fromUtf8(druh), maDat, dal});
    }

    void zapis(int id, int md, int d, double ciastka)
    {
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Uct_UctOsn_FK, Pr_UctOsn_FK, "
                               "Ciastka) VALUES (?, 20, ?, '2024-01-10', ?, ?, ?)"),
                {id, id, md, d, ciastka});
    }

    YearDb novy;
};

TEST_F(PrenosUzavretehoRokuTest, OpeningBalancesOfTheNextYearBalance)
{
    // Openings 211 1,000.00 against 411 800.00 and last year's profit of
    // 200.00 on 431; the year earns 500.00, spends 300.00 and 120.00.
    ucet(1, "211", 1000, 0);
    ucet(2, "411", 0, 800, "P");
    ucet(3, "431", 0, 200, "P");
    ucet(4, "321", 0, 0, "P");
    ucet(5, "501", 0, 0, "N");
    ucet(6, "518", 0, 0, "N");
    ucet(7, "601", 0, 0, "V");
    for (auto [id, synt] : {std::pair{8, "701"}, std::pair{9, "702"}, std::pair{10, "710"}})
        ucet(id, synt, 0, 0, "U");
    zapis(1, 1, 7, 500);
    zapis(2, 5, 1, 300);
    zapis(3, 6, 4, 120);
    ASSERT_EQ(db.value(QStringLiteral("SELECT DalJan FROM tbUctOsnova WHERE ID = 7")).toDouble(), 500.0);
    const SQLUzavierkaCommands sql;
    for (const db::Script& s : {sql.getCount12Mounth(), sql.getCount13Mounth(), sql.getCount14Mounth()})
        db.conn().runScript(s);
    {
        auto form = std::make_unique<TFUzatOtvorUct>();
        testsupport::showActive(form.get());
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->vypocitane());
        form->BitBtn_Ulozit->click();
    }
    ASSERT_TRUE(TFUzatOtvorUct::getZavierkaUspesna());
    testsupport::CurrentFolder cwd(novy.folder().path());

    prenos::prenestDoNovehoRoka(novy.conn(), db.conn().path(), false, volby());

    // 431 keeps its own 200.00 and receives the profit of 80.00.
    EXPECT_EQ(otvorenie(novy, "431"), QStringList{"0.00 280.00"});
    EXPECT_EQ(otvorenie(novy, "211"), QStringList{"1200.00 0.00"});
    EXPECT_EQ(otvorenie(novy, "321"), QStringList{"0.00 120.00"});
    EXPECT_EQ(otvorenie(novy, "601"), QStringList{"0.00 0.00"});
    const double maDat = suma(novy, QStringLiteral("SELECT total(MaDat) FROM tbUctOsnova"));
    const double dal = suma(novy, QStringLiteral("SELECT total(Dal) FROM tbUctOsnova"));
    EXPECT_GT(maDat, 0.0);
    EXPECT_DOUBLE_EQ(maDat, dal);
}

// The closing carries what the checks call open, and 311 opens with what the
// carried invoices owe. Issued invoices of the closed year: 246.00 posted
// and unpaid, 100.00 posted and paid 40.00, 246.00 cancelled (unposted,
// unpaid), an advance invoice of 500.00 (unposted, unpaid: the year's check
// names it instead) and one of 0.00. Only the first two are carried.
TEST_F(PrenosUzavretehoRokuTest, TheClosingCarriesWhatTheChecksCallOpenAnd311Agrees)
{
    ucet(1, "221", 1000, 0);
    ucet(2, "411", 0, 1000, "P");
    ucet(3, "311", 0, 0);
    ucet(4, "604", 0, 0, "V");
    ucet(5, "431", 0, 0, "P");
    for (auto [id, synt] : {std::pair{8, "701"}, std::pair{9, "702"}, std::pair{10, "710"}})
        ucet(id, synt, 0, 0, "U");
    const struct {
        int id;
        const char* cislo;
        double suma;
        int storno, zalohova;
    } faktury[] = {
        {1, "2024000001", 246, 0, 0},
        {2, "2024000002", 100, 0, 0},
        {3, "2024000003", 246, 1, 0},
        {4, "2024000004", 500, 0, 1},
        {5, "2024000005", 0, 0, 0},
    };
    for (const auto& f : faktury)
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumVystav,"
                               " DatumSplat, VarSymb, SumSDph, SumBezDph, Storno, Zalohova)"
                               " VALUES (?1, 51, ?2, '2024-11-05', '2024-11-05', '2024-11-20', ?2, ?3, ?3, ?4, ?5)"),
                {f.id, QString::fromLatin1(f.cislo), f.suma, f.storno, f.zalohova});
    // Postings 311/604 through the book, a payment 221/311 in the bank's journal.
    const auto zapis = [this](int id, int dennik, int cezKniha, int md, int d, double ciastka, int fakt, int prFakt) {
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, CezKniha, Cislo, Datum, Uct_UctOsn_FK,"
                               " Pr_UctOsn_FK, Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK)"
                               " VALUES (?1, ?2, ?3, ?1, '2024-11-05', ?4, ?5, ?6, ?7, ?8, ?9, ?10)"),
                {id, dennik, cezKniha, md, d, ciastka, fakt ? 51 : 0, fakt, prFakt ? 51 : 0, prFakt});
    };
    zapis(1, 51, 51, 3, 4, 246, 1, 0);
    zapis(2, 51, 51, 3, 4, 100, 2, 0);
    zapis(3, 2, 0, 1, 3, 40, 0, 2);

    // What the year's checks call open: unpaid, or paid in part and not
    // beyond; advance invoices only as unpaid.
    const SQLUzavierkaCommands sql;
    QStringList otvorene;
    for (const db::Statement& st : {sql.getNeuhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka(),
                                    sql.getCiastocneUhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka()})
        for (const QVariantMap& r : db.rows(st.sql))
            otvorene << r.value(QStringLiteral("Cislo")).toString();
    otvorene.sort();
    EXPECT_EQ(otvorene, (QStringList{"2024000001", "2024000002", "2024000004"}));

    for (const db::Script& s : {sql.getCount12Mounth(), sql.getCount13Mounth(), sql.getCount14Mounth()})
        db.conn().runScript(s);
    {
        auto form = std::make_unique<TFUzatOtvorUct>();
        testsupport::showActive(form.get());
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->vypocitane());
        form->BitBtn_Ulozit->click();
    }
    ASSERT_TRUE(TFUzatOtvorUct::getZavierkaUspesna());
    testsupport::CurrentFolder cwd(novy.folder().path());

    prenos::prenestDoNovehoRoka(novy.conn(), db.conn().path(), false, volby());

    // Carried: the open invoices but the advance invoice, each owing what it
    // owed; 311 opens with their sum.
    EXPECT_EQ(riadky(novy, QStringLiteral("SELECT Cislo, SumSDph - Uhrada, OldYear FROM tbKnihFaktur ORDER BY Cislo")),
              (QStringList{"2024000001 246.00 1", "2024000002 60.00 1"}));
    EXPECT_EQ(otvorenie(novy, "311"), QStringList{"306.00 0.00"});
    EXPECT_DOUBLE_EQ(suma(novy, QStringLiteral("SELECT total(SumSDph - Uhrada) FROM tbKnihFaktur WHERE DennikCislo = 51")),
                     306.0);
}

} // namespace
