/*
 * Tests the code-list work tables: temporary tables on a database connection that hold accounts,
 * partners, pre-set postings, cost centres and constant symbols. A typical test stores rows in the
 * year database, creates a work table, opens a query on the stored rows and passes it to a filler,
 * then reads the work table back with plain SQL. Edits go through a second query for one ID and an
 * update method that rewrites that row. The tests share the CControlTempTable singleton, while the
 * database object and the parent of the tables belong to the fixture. Message boxes are scripted,
 * so each test can check what was shown, or that nothing was.
 */
#include "ControlTempTableU.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "YearDbFixture.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads stand in the global
// namespace beside the Qt types. Inside the unnamed namespace below they would not be found that
// way.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// The type name comes first because two variants may differ in type while their text is the same,
// such as a text 1 and an integer 1. Null prints as a bare word, which keeps it apart from an
// empty string.
static void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << (v.isNull() ? std::string("null") : std::string(v.typeName()) + " " + v.toString().toStdString());
}

namespace {

// "Name:S11", "Name:I", "Name:L" (the only types these tables use).
QStringList describe(const QList<WorkColumn>& columns)
{
    QStringList out;
    for (const WorkColumn& c : columns) {
        // Only text columns carry a width. An unforeseen type turns into a question mark, so the
        // comparison with the expected layout fails and names the column.
        switch (c.type) {
        case ftString: out << c.name + QStringLiteral(":S") + QString::number(c.width); break;
        case ftInteger: out << c.name + QStringLiteral(":I"); break;
        case ftBoolean: out << c.name + QStringLiteral(":L"); break;
        default: out << c.name + QStringLiteral(":?"); break;
        }
        // A display format is added after a slash to the entry just written. The layouts expected
        // below hold no slash, so a column that gained a format would fail the comparison.
        if (!c.displayFormat.isEmpty())
            out.last() += QLatin1Char('/') + c.displayFormat;
    }
    return out;
}

// Opens a statement with whichever kind of parameters it carries: named values are looked at
// first, then positional ones, and a statement with neither stays unbound. No row is fetched here,
// so a caller that needs a current row has to call next() itself.
db::Query openQuery(db::Connection& conn, const db::Statement& st)
{
    db::Query q(conn, st.sql);
    if (!st.named.isEmpty())
        q.bindAll(st.named);
    else if (!st.positional.isEmpty())
        q.bindAll(st.positional);
    return q;
}

CControlTempTable& ctt() { return CControlTempTable::instance(); }
const CGlobalVar& names() { return CGlobalVar::instance(); }

// Gives each test a year database with empty code lists and a QObject to act as parent of the work
// tables.
class CodeListWorkTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests insert fixed IDs and count rows, so rows left in these tables would collide or
        // upset the counts. Referring tables are emptied before those they refer to:
        // tbPredkontacie points to tbUctOsnova, which points to tbRozpocUcty.
        conn().exec(QStringLiteral("DELETE FROM tbPredkontacie; DELETE FROM tbUctOsnova; DELETE FROM tbRozpocUcty;"
                                   " DELETE FROM tbHospStred; DELETE FROM tbKonSymb; DELETE FROM tbObchPart;"));
    }

    db::Connection& conn() { return year.conn(); }

    QList<QVariantMap> rows(const WorkTable* t, const QString& orderBy = QStringLiteral("rowid"))
    {
        // The table names begin with a # sign, so the SQL is built from sqlName() and not from the
        // plain name. Without an orderBy the rows come by rowid, which the update checks use to
        // see that a row kept its place.
        return year.rows(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(t->sqlName(), orderBy));
    }

    // Accounts of the chart: budget pair and the chart row of the same ID.
    void addAccount(int id, const char* synt, const char* analy, const QString& nazov, const QVariant& maDat = 0.0)
    {
        // The budget account goes in first because the chart row refers to it through RozpUct_FK.
        // Both take the same id, so account 311/001 added with id 1 is reached from chart row 1.
        year.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                  {id, QString::fromLatin1(synt), QString::fromLatin1(analy)});
        // An empty QVariant for maDat stores NULL; Dal is fixed at 0 and Druh at 'A'.
        year.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                                 " VALUES (?, ?, ?, 'A', ?, 0)"),
                  {id, id, nazov, maDat});
    }

    // The order of these two members matters: form is destroyed first and takes its child work
    // tables with it while the connection in year still exists.
    testsupport::YearDb year;
    QObject form;
};

// ---- column lists ---------------------------------------------------------------------------

TEST_F(CodeListWorkTables, ColumnListsOfEachTable)
{
    ui::ScriptedMessages scripted;
    using Create = WorkTable* (WorkTablesCodeLists::*)(db::Connection&, QObject*, const QString&);
    // Each case pairs a table name and its creating method with the layout in the notation of
    // describe(). The lists are compared element by element, so the order of the columns counts as
    // well as their types and widths.
    const struct {
        QString name;
        Create create;
        const char* layout;
    } cases[] = {
        {names().getTempRozpocUctyAdsTableName(), &WorkTablesCodeLists::CreateAdsTableRozpocUcty,
         "ID:I SyntUcet:S3 AnalyUcet:S3"},
        {names().getTempUctOsnovaAdsTableName(), &WorkTablesCodeLists::CreateAdsTableUctOsnova,
         "ID:I SyntUcet:S3 AnalyUcet:S3 NazovPolozky:S200 Druh:S2 MaDat:S15 Dal:S15"},
        {QStringLiteral("#TempVybratAnalitiku"), &WorkTablesCodeLists::CreateAdsTableVybratAnalitikuNaVykaz,
         "SelectZoznam:L ID:I SyntUcet:S3 AnalyUcet:S3 NazovPolozky:S200 Druh:S2"},
        {names().getTempObchPartAdsTableName(), &WorkTablesCodeLists::CreateAdsTableObchPart,
         "ID:I Nazov:S200 Ico:S15 Dic:S15 Account:S26 Code:S4 Bic:S11 Iban:S34 DicDph:S17 Zastupca:S200 "
         "Ulica:S200 OrientacneCislo:S12 SupisneCislo:I Psc:S6 Obec:S200 TelCislo:S14 MobCislo:S14 EMail:S60 "
         "IsPlatDph:L"},
        {names().getTempPredkontacieAdsTableName(), &WorkTablesCodeLists::CreateAdsTablePredkontacie,
         "ID:I Typ:S10 Popis:S25 Uct_UctOsn_FK:I Pr_UctOsn_FK:I MaDatSUAU:S8 DalSUAU:S8 MaDatSyntUcet:S3 "
         "MaDatAnalyUcet:S3 DalSyntUcet:S3 DalAnalyUcet:S3"},
        {names().getTempPredkontacieListSourceAdsTableName(),
         &WorkTablesCodeLists::CreateAdsTablePredkontacieListSource, "Typ:S10"},
        {names().getTempHospStrediskoAdsTableName(), &WorkTablesCodeLists::CreateAdsTableHospStredisko,
         "ID:I Kod:S3 Nazov:S200"},
        {names().getTempKonSymbAdsTableName(), &WorkTablesCodeLists::CreateAdsTableKonSymb,
         "ID:I KonSymb:S4 Popis:S50"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name.toStdString());
        // The parentheses around the member access are required, because a call binds more tightly
        // than the .* operator. The method pointers are those of WorkTablesCodeLists, applied here
        // to the CControlTempTable object.
        WorkTable* t = (ctt().*k.create)(conn(), &form, k.name);
        ASSERT_NE(t, nullptr);
        // The parent owns the table, so the tests never delete one they got from a creating
        // method.
        EXPECT_EQ(t->parent(), &form);
        EXPECT_EQ(describe(t->columns()),
                  QString::fromLatin1(k.layout).split(QLatin1Char(' '), Qt::SkipEmptyParts));
        // The column list held by the object is compared with what the connection reports for the
        // temp schema. This proves that the table really exists there, with the same columns in
        // the same order.
        QStringList onConnection;
        for (const db::ColumnInfo& c : conn().columns(k.name, QStringLiteral("temp")))
            onConnection << c.name;
        EXPECT_EQ(onConnection, t->columnNames());
    }
    EXPECT_TRUE(scripted.shown().isEmpty());
}

// ---- chart of accounts and budget accounts ----------------------------------------------------

TEST_F(CodeListWorkTables, ChartFillAndUpdateInPlace)
{
    ui::ScriptedMessages scripted;
    addAccount(1, "311", "001", QStringLiteral("Odberatelia"), 1250.5);
    // The empty QVariant leaves this account without a MaDat amount, so the fill also meets a NULL
    // in a column that the work table keeps as text.
    addAccount(2, "321", "001", QStringLiteral("Dodávatelia"), QVariant());
    addAccount(3, "701", "000", QStringLiteral("Otvorenie"));

    WorkTable* t = ctt().CreateAdsTableUctOsnova(conn(), &form, names().getTempUctOsnovaAdsTableName());
    db::Query grid = openQuery(conn(), CSQLCommand::instance().gettbUctOsnova2(QString()));
    // The query is handed over without a next() call and both rows arrive, so this filler starts
    // at the first row by itself.
    ctt().setAdsTableUctOsnova(grid, t);
    QList<QVariantMap> r = rows(t, QStringLiteral("ID"));
    ASSERT_EQ(r.size(), 2); // the query leaves 701 out
    EXPECT_EQ(r[0]["SyntUcet"], "311");
    EXPECT_EQ(r[0]["AnalyUcet"], "001");
    EXPECT_EQ(r[0]["MaDat"], "1250.50"); // the query's two decimals, kept as text
    EXPECT_EQ(r[0]["Dal"], "0.00");
    EXPECT_EQ(r[1]["NazovPolozky"], "Dodávatelia");

    // The user renames account 2; the row is replaced where it stands.
    year.exec(QStringLiteral("UPDATE tbUctOsnova SET NazovPolozky = 'Dodávatelia tuzemskí', MaDat = 10 WHERE ID = 2"));
    // This query delivers account 2 alone. The updater must change that row and leave account 1 as
    // it was, which the checks on r[1] and r[0] show.
    db::Query one = openQuery(conn(), CSQLCommand::instance().gettbUctOsnovaPriEdit(QStringLiteral("2")));
    ctt().updateAdsTableUctOsnova(one, t);
    ASSERT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();
    r = rows(t);
    // Still two rows: the update has not added a second row for account 2.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1]["ID"], 2LL);
    EXPECT_EQ(r[1]["NazovPolozky"], "Dodávatelia tuzemskí");
    // The number 10 set above arrives as the text 10.00, with the same two decimals as after the
    // first fill.
    EXPECT_EQ(r[1]["MaDat"], "10.00");
    EXPECT_EQ(r[0]["NazovPolozky"], "Odberatelia");

    // The budget accounts are reloaded by the same filler, which appends.
    WorkTable* b = ctt().CreateAdsTableRozpocUcty(conn(), &form, names().getTempRozpocUctyAdsTableName());
    db::Query budget = openQuery(conn(), CSQLCommand::instance().getTbRozpocUcty(QString()));
    ctt().setAdsTableRozpocUcty(budget, b);
    // All three accounts are here, 701 included: leaving it out is a matter of the chart query,
    // not of the budget accounts.
    EXPECT_EQ(b->rowCount(), 3);
    EXPECT_EQ(rows(b, QStringLiteral("ID")).value(2)["SyntUcet"], "701");
}

// A row is ticked when the given text contains its analytic number: a plain
// case-sensitive substring search, so 01 is found inside 001.
TEST_F(CodeListWorkTables, AnalyticChoicePresetsTheTick)
{
    ui::ScriptedMessages scripted;
    // An empty analytic number is expected unticked, although a plain substring search finds an
    // empty text in any string. An empty list ticks nothing either, and abc does not match ABC.
    const struct {
        const char* list;
        const char* analy;
        qlonglong ticked;
    } cases[] = {
        {"001,002", "001", 1}, {"002,003", "001", 0}, {"001", "01", 1},
        {"abc", "ABC", 0},     {"001", "", 0},        {"", "001", 0},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.list) + " / " + k.analy);
        // Each case gets a name of its own, #TempVyber1 to #TempVyber6, because the tables of the
        // earlier cases still live under form on the same connection.
        WorkTable* t = ctt().CreateAdsTableVybratAnalitikuNaVykaz(conn(), &form, QStringLiteral("#TempVyber%1").arg(++n));
        // A one-row dataset made of constants is enough here; only the analytic number changes
        // from case to case and is bound as a parameter.
        db::Query ds(conn(), QStringLiteral("SELECT 5 AS ID, '602' AS SyntUcet, ? AS AnalyUcet, 'Tržby' AS NazovPolozky,"
                                            " 'V' AS Druh"));
        ds.bind(0, QString::fromLatin1(k.analy));
        ctt().setAdsTableVybratAnalitikuNaVykaz(QString::fromLatin1(k.list), ds, t);
        const QList<QVariantMap> r = rows(t);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0]["SelectZoznam"], k.ticked);
        EXPECT_EQ(r[0]["NazovPolozky"], "Tržby");
    }
    EXPECT_TRUE(scripted.shown().isEmpty());
}

// ---- partners -------------------------------------------------------------------------------

TEST_F(CodeListWorkTables, PartnersFillAndRefreshByLocatingTheID)
{
    ui::ScriptedMessages scripted;
    // The company number is derived from the id, so partner 2 gets 36000000 + 2 = 36000002, the
    // value checked further down. Dic is not among the inserted columns.
    auto addPartner = [&](int id, const QString& nazov, const QVariant& supisne, int platca) {
        year.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, Psc, Obec, SupisneCislo, EMail, IsPlatDph)"
                                 " VALUES (?, ?, ?, '01001', 'Žilina', ?, 'info@firma.sk', ?)"),
                  {id, nazov, QString::number(36000000 + id), supisne, platca});
    };
    addPartner(1, QStringLiteral("Alfa s.r.o."), 1234, 1);
    addPartner(2, QStringLiteral("Beta, a.s."), QVariant(), 0);

    WorkTable* t = ctt().CreateAdsTableObchPart(conn(), &form, names().getTempObchPartAdsTableName());
    db::Query grid = openQuery(conn(), CSQLCommand::instance().getTbObchParty2(QString()));
    ctt().setAdsTableObchPart(grid, t);
    QList<QVariantMap> r = rows(t, QStringLiteral("ID"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0]["SupisneCislo"], 1234LL);
    EXPECT_EQ(r[1]["SupisneCislo"], QVariant()); // no land-register number: null, not 0
    EXPECT_EQ(r[0]["IsPlatDph"], 1LL);
    EXPECT_EQ(r[1]["IsPlatDph"], 0LL);
    EXPECT_EQ(r[1]["Ico"], "36000002");
    // The Dic that was never entered reads as empty text, while the missing SupisneCislo above
    // stays null.
    EXPECT_EQ(r[1]["Dic"], "");

    // The form refreshes changed partners: a row found is replaced, otherwise appended.
    year.exec(QStringLiteral("UPDATE tbObchPart SET Nazov = 'Beta Slovakia, a.s.', SupisneCislo = 77 WHERE ID = 2"));
    addPartner(3, QStringLiteral("Gama"), QVariant(), 1);
    for (int id : {2, 3}) {
        db::Query one = openQuery(conn(), CSQLCommand::instance().getTbObchPartyPriEdit(QString::number(id)));
        // Partner 2 is in the table since the first fill and partner 3 was stored only afterwards,
        // so the loop runs each branch once.
        if (t->containsKey(id))
            ctt().updateAdsTableObchPart(one, t);
        else
            ctt().setAdsTableObchPart(one, t);
    }
    ASSERT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();
    r = rows(t);
    // Three rows and not four: partner 2 was replaced, and only partner 3 was appended. The
    // reading is by rowid, so partner 3 comes last.
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[1]["Nazov"], "Beta Slovakia, a.s.");
    EXPECT_EQ(r[1]["SupisneCislo"], 77LL);
    EXPECT_EQ(r[2]["Nazov"], "Gama");
}

// ---- pre-set postings -------------------------------------------------------------------------

TEST_F(CodeListWorkTables, PresetPostingsFillWithAccountPairsAndUpdate)
{
    ui::ScriptedMessages scripted;
    addAccount(1, "343", "001", QStringLiteral("DPH"));
    addAccount(2, "321", "000", QStringLiteral("Dodávatelia"));
    // Posting 1 has an account on both sides. Posting 2 has NULL in Uct_UctOsn_FK, to show what a
    // side without an account looks like in the work table.
    year.exec(QStringLiteral("INSERT INTO tbPredkontacie (ID, Typ, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK) VALUES"
                             " (1, 'DPHD', 'DPH dodávateľ', 1, 2), (2, 'BEZ', 'Bez účtu', NULL, 2)"));
    WorkTable* t = ctt().CreateAdsTablePredkontacie(conn(), &form, names().getTempPredkontacieAdsTableName());
    db::Query ds = openQuery(conn(), CSQLCommand::instance().getPredkontacia2(QString()));
    ASSERT_TRUE(ds.next()); // moved on: the filler goes back to the first row
    ctt().setAdsTablePredkontacie(ds, t);
    QList<QVariantMap> r = rows(t, QStringLiteral("ID"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0]["MaDatSUAU"], "343/001");
    EXPECT_EQ(r[0]["DalSUAU"], "321/000");
    EXPECT_EQ(r[0]["MaDatAnalyUcet"], "001");
    EXPECT_EQ(r[1]["Uct_UctOsn_FK"], QVariant());
    // A side without an account gives an empty text and not a lone slash, while its key column
    // stays null.
    EXPECT_EQ(r[1]["MaDatSUAU"], "");
    EXPECT_EQ(r[1]["DalSyntUcet"], "321");

    year.exec(QStringLiteral("UPDATE tbPredkontacie SET Uct_UctOsn_FK = 1, Popis = 'Opravené' WHERE ID = 2"));
    db::Query one = openQuery(conn(), CSQLCommand::instance().getPredkontaciaPriEdit(QStringLiteral("2")));
    ctt().updateAdsTablePredkontacie(one, t);
    ASSERT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();
    r = rows(t, QStringLiteral("ID"));
    EXPECT_EQ(r[1]["Popis"], "Opravené");
    // The update has to carry the texts that depend on the key as well: once Uct_UctOsn_FK goes
    // from NULL to 1, the pair changes from empty to 343/001.
    EXPECT_EQ(r[1]["MaDatSUAU"], "343/001");
    EXPECT_EQ(r[1]["Uct_UctOsn_FK"], 1LL);
}

// The cost-centre, constant-symbol and type-list fillers copy from the
// dataset's current row on.
TEST_F(CodeListWorkTables, FillersThatContinueSkipTheRowsBefore)
{
    ui::ScriptedMessages scripted;
    // Four rows per list make the starting point visible, since each dataset is moved to its third
    // row before the fill. A filler that went back to the start would copy four rows, and one that
    // stepped on before reading would copy only the last.
    year.exec(QStringLiteral("INSERT INTO tbHospStred (ID, Kod, Nazov) VALUES (1, 'A', 'Výroba'), (2, 'B', 'Predaj'),"
                             " (3, 'C', 'Správa'), (4, 'D', 'Doprava')"));
    year.exec(QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (1, '0008', 'Platby'),"
                             " (2, '0138', 'Odvody'), (3, '0308', 'Služby'), (4, '0558', 'Ostatné')"));
    year.exec(QStringLiteral("INSERT INTO tbPredkontacie (ID, Typ) VALUES (1, 'FA1'), (2, 'FA2'), (3, 'FA3'), (4, 'fb')"));
    const struct {
        QString name;
        QString sql;
        WorkTable* (WorkTablesCodeLists::*create)(db::Connection&, QObject*, const QString&);
        void (WorkTablesCodeLists::*fill)(db::Query&, WorkTable*);
        const char* column;
        QVariantList expected;
    } cases[] = {
        {names().getTempHospStrediskoAdsTableName(), QStringLiteral("SELECT * FROM tbHospStred ORDER BY ID"),
         &WorkTablesCodeLists::CreateAdsTableHospStredisko, &WorkTablesCodeLists::setAdsTableHospStredisko, "Kod",
         {"C", "D"}},
        {names().getTempKonSymbAdsTableName(), QStringLiteral("SELECT * FROM tbKonSymb ORDER BY ID"),
         &WorkTablesCodeLists::CreateAdsTableKonSymb, &WorkTablesCodeLists::setAdsTableKonSymb, "KonSymb",
         {"0308", "0558"}},
        {names().getTempPredkontacieListSourceAdsTableName(),
         QStringLiteral("SELECT Typ FROM tbPredkontacie WHERE upper(Typ) LIKE upper(?) || '%' ORDER BY Typ"),
         &WorkTablesCodeLists::CreateAdsTablePredkontacieListSource,
         &WorkTablesCodeLists::setAdsTablePredkontacieListSource, "Typ", {"FA3", "fb"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name.toStdString());
        WorkTable* t = (ctt().*k.create)(conn(), &form, k.name);
        db::Query ds(conn(), k.sql);
        // Only the type list has a parameter. Both sides of its LIKE go through upper(), so the
        // prefix f finds FA1 to FA3 as well as fb, and fb sorts last.
        if (ds.parameterCount() > 0)
            ds.bind(0, QStringLiteral("f"));
        ASSERT_TRUE(ds.next());
        ASSERT_TRUE(ds.next());
        ASSERT_TRUE(ds.next()); // on the third row
        (ctt().*k.fill)(ds, t);
        // Reading by rowid also checks the sequence of copying, for example C before D.
        EXPECT_EQ(year.column(db::Statement{QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t->sqlName())},
                              QString::fromLatin1(k.column)),
                  k.expected);
    }
    EXPECT_TRUE(scripted.shown().isEmpty());
}

TEST_F(CodeListWorkTables, CostCentreAndConstantSymbolUpdateInPlace)
{
    ui::ScriptedMessages scripted;
    year.exec(QStringLiteral("INSERT INTO tbHospStred (ID, Kod, Nazov) VALUES (1, 'A', 'Výroba'), (2, 'B', 'Predaj')"));
    year.exec(QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (1, '0008', 'Platby'), (2, '0138', 'x')"));
    WorkTable* h = ctt().CreateAdsTableHospStredisko(conn(), &form, names().getTempHospStrediskoAdsTableName());
    WorkTable* k = ctt().CreateAdsTableKonSymb(conn(), &form, names().getTempKonSymbAdsTableName());
    db::Query hs = openQuery(conn(), CSQLCommand::instance().getHospStredisko(QString()));
    db::Query ks = openQuery(conn(), CSQLCommand::instance().getTbKonSymb(QString()));
    // These two fillers copy from the current row on, so each dataset must be moved to its first
    // row before the call.
    ASSERT_TRUE(hs.next());
    ASSERT_TRUE(ks.next());
    ctt().setAdsTableHospStredisko(hs, h);
    ctt().setAdsTableKonSymb(ks, k);

    year.exec(QStringLiteral("UPDATE tbHospStred SET Nazov = 'Obchod' WHERE ID = 2"));
    year.exec(QStringLiteral("UPDATE tbKonSymb SET Popis = 'Odvody poistného' WHERE ID = 2"));
    db::Query h2(conn(), QStringLiteral("SELECT * FROM tbHospStred WHERE ID = 2"));
    db::Query k2(conn(), QStringLiteral("SELECT * FROM tbKonSymb WHERE ID = 2"));
    // The updaters, unlike the fillers above, get their query without a preceding next().
    ctt().updateAdsTableHospStredisko(h2, h);
    ctt().updateAdsTableKonSymb(k2, k);
    ASSERT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();
    // Comparing the whole column shows three things at once: the new name in second place, the
    // first row unchanged and no row added.
    EXPECT_EQ(year.column(db::Statement{QStringLiteral("SELECT Nazov FROM %1 ORDER BY rowid").arg(h->sqlName())},
                          QStringLiteral("Nazov")),
              (QVariantList{"Výroba", "Obchod"}));
    EXPECT_EQ(year.column(db::Statement{QStringLiteral("SELECT Popis FROM %1 ORDER BY rowid").arg(k->sqlName())},
                          QStringLiteral("Popis")),
              (QVariantList{"Platby", "Odvody poistného"}));
}

// ---- failures ---------------------------------------------------------------------------------

// A filler that fails with its fixed text drops the caught message; one that
// reports in the error box returns normally.
TEST_F(CodeListWorkTables, FillersReportTheirWay)
{
    ui::ScriptedMessages scripted;
    WorkTable* predk = ctt().CreateAdsTablePredkontacie(conn(), &form, names().getTempPredkontacieAdsTableName());
    WorkTable* chart = ctt().CreateAdsTableUctOsnova(conn(), &form, names().getTempUctOsnovaAdsTableName());
    WorkTable* konSymb = ctt().CreateAdsTableKonSymb(conn(), &form, names().getTempKonSymbAdsTableName());
    // The calls are kept as functions so that one loop can run them all. The space at the end of
    // each location is part of the expected message.
    const struct {
        const char* name;
        std::function<void()> call;
        const char* location;
    } fixed[] = {
        {"pre-set postings from a dataset that is not open",
         [&] {
             // A query constructed without connection or SQL stands for a dataset that was never
             // opened.
             db::Query closed;
             ctt().setAdsTablePredkontacie(closed, predk);
         },
         "CControlTempTable.setAdsTablePredkontacie "},
        {"chart from a dataset without the columns",
         [&] {
             // ID is the only column here, so the filler fails when it needs the others.
             db::Query q(conn(), QStringLiteral("SELECT 1 AS ID"));
             ctt().setAdsTableUctOsnova(q, chart);
         },
         "CControlTempTable.setAdsTableUctOsnova "},
        {"constant symbols into no table",
         [&] {
             db::Query q(conn(), QStringLiteral("SELECT 1 AS ID, '0008' AS KonSymb, '' AS Popis"));
             // The query stands on a valid row with all three columns, which leaves the null table
             // as the reason for the failure.
             q.next();
             ctt().setAdsTableKonSymb(q, nullptr);
         },
         "CControlTempTable.setAdsTableKonSymb "},
        {"analytic choice with an ID that is no number",
         [&] {
             WorkTable* t = ctt().CreateAdsTableVybratAnalitikuNaVykaz(conn(), &form, QStringLiteral("#TempVyber"));
             // The ID column of the work table is an integer, and the text 'x' cannot be turned
             // into one.
             db::Query q(conn(), QStringLiteral("SELECT 'x' AS ID, '' AS SyntUcet, '' AS AnalyUcet,"
                                                " '' AS NazovPolozky, '' AS Druh"));
             ctt().setAdsTableVybratAnalitikuNaVykaz(QString(), q, t);
         },
         "CControlTempTable.setAdsTableVybratAnalitikuNaVykaz "},
    };
    for (const auto& k : fixed) {
        SCOPED_TRACE(k.name);
        try {
            k.call();
            // Reached only when the call returns normally. The failure is recorded and the loop
            // goes on with the next case; an exception of another type is not caught here and ends
            // the test.
            ADD_FAILURE() << "no exception";
        } catch (const platform::PlainException& e) {
            // The whole message is compared, so nothing of the underlying error may follow the
            // location.
            EXPECT_EQ(e.message(), QString::fromLatin1(k.location));
        }
    }
    // The fillers that throw must not show a box as well. The list also has to be empty here
    // because the two calls below are counted from zero.
    EXPECT_TRUE(scripted.shown().isEmpty());

    db::Query partners(conn(), QStringLiteral("SELECT 1 AS ID"));
    // Both calls get no table, report the error themselves and return, so the second one is
    // reached and two messages are expected in the order of the calls.
    ctt().setAdsTableObchPart(partners, nullptr);
    ctt().setAdsTableRozpocUcty(partners, nullptr);
    const QList<ui::ShownMessage> shown = scripted.shown();
    ASSERT_EQ(shown.size(), 2);
    // Only the location and the exception class are fixed; the error text after the dash is left
    // open.
    EXPECT_TRUE(shown[0].text.startsWith("CControlTempTable.setAdsTableObchPart>> EDatabaseError - "));
    EXPECT_TRUE(shown[1].text.startsWith("CControlTempTable.setAdsTableRozpocUcty>> EDatabaseError - "));
}

// The editors drop the type list before they make it again only when the
// flag says it exists, so the flag is set even when the creation failed.
TEST_F(CodeListWorkTables, TypeListSetsItsCreatedFlagAfterAFailureToo)
{
    ui::ScriptedMessages scripted;
    CGlobalVar& g = CGlobalVar::instance();
    const QString name = g.getTempPredkontacieListSourceAdsTableName();
    // This table takes the name first, so the creation below meets an existing table and fails.
    WorkTable keep(conn(), name, {wcString("Typ", 10)});
    keep.create();

    // Cleared beforehand, so that a true value afterwards can only come from the call.
    g.setPredkontacieListSourceCreated(false);
    WorkTable* t = ctt().CreateAdsTablePredkontacieListSource(conn(), &form, name);
    // The caller gets a table object even though the creation failed and was reported in the error
    // box.
    EXPECT_NE(t, nullptr);
    EXPECT_TRUE(g.getPredkontacieListSourceCreated());
    ASSERT_EQ(scripted.shown().size(), 1);
    EXPECT_TRUE(scripted.shown()[0].text.startsWith("CControlTempTable.CreateAdsTablePredkontacieListSource>> "));

    // Dropping the table frees the name, so the second creation succeeds. The message count
    // therefore stays at 1, and the flag is set on this path too.
    keep.drop();
    g.setPredkontacieListSourceCreated(false);
    ctt().CreateAdsTablePredkontacieListSource(conn(), &form, name);
    EXPECT_TRUE(g.getPredkontacieListSourceCreated());
    EXPECT_EQ(scripted.shown().size(), 1);
    // The flag lives in a global singleton and outlasts the fixture, so it is put back for the
    // tests that follow.
    g.setPredkontacieListSourceCreated(false);
}

} // namespace
