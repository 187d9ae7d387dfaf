/*
 * Takes the work tables of tax offices, SK NACE codes, item kinds, VAT rates and failing documents
 * through creation, filling and, for two of them, updating. Rows inserted into the source tables
 * are selected by the SQL commands, copied by a filler into a work table and read back in
 * insertion order. The methods differ in where they start: some continue from the query's current
 * row, so the caller must step it first, while others are handed an unstepped query. They also
 * differ in how they fail, by exception or by message box, which the last test sets side by side.
 */
#include "ControlTempTableU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "SQLCommandBase.h"
#include "SQLCommandU.h"
#include "YearDbFixture.h"

#include <QObject>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

namespace {

CControlTempTable& ctt() { return CControlTempTable::instance(); }
const CGlobalVar& names() { return CGlobalVar::instance(); }
const CSQLCommand& sql() { return CSQLCommand::instance(); }

// "Name:S50", "Name:I", "Name:F".
QStringList describe(const QList<WorkColumn>& columns)
{
    // Flattens the columns into words that can be compared with a layout string in one go. A float
    // column adds its display format directly after the F, so a bare Sadzba:F also states that the
    // rate has none.
    QStringList out;
    for (const WorkColumn& c : columns) {
        switch (c.type) {
        case ftString: out << c.name + QStringLiteral(":S") + QString::number(c.width); break;
        case ftInteger: out << c.name + QStringLiteral(":I"); break;
        case ftFloat: out << c.name + QStringLiteral(":F") + c.displayFormat; break;
        default: out << c.name + QStringLiteral(":?"); break;
        }
    }
    return out;
}

class SmallCodeListWorkTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Empties the code lists first, so that the counts and IDs expected below come only from
        // rows the tests insert themselves.
        year.exec(QStringLiteral("DELETE FROM tbDanUrad; DELETE FROM tbSKNace; DELETE FROM tbDruh;"
                                 " DELETE FROM tbSadzDph;"));
        year.exec(QStringLiteral("INSERT INTO tbDanUrad (ID, Nazov, Ulica, PSC, Miesto, Fax) VALUES"
                                 " (1, 'DÚ Bratislava', 'Ševčenkova 32', '85101', 'Bratislava', '02/1234'),"
                                 " (2, 'DÚ Žilina', 'Janka Kráľa 15', '01040', 'Žilina', NULL),"
                                 " (3, 'DÚ Košice', 'Štúrova 27', '04001', 'Košice', '055/987')"));
    }

    // The work tables must be created on this very connection: they are temporary, and year reads
    // them back through it.
    db::Connection& conn() { return year.conn(); }

    QList<QVariantMap> rows(const WorkTable* t)
    {
        return year.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t->sqlName()));
    }
    // One column over all rows in insertion order, so a single comparison covers the values, their
    // order and the number of rows.
    QVariantList column(const WorkTable* t, const QString& name)
    {
        return year.column(db::Statement{QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t->sqlName())}, name);
    }

    // Comes before form so that it is destroyed after it; the work tables owned by form need the
    // connection until they are gone.
    testsupport::YearDb year;
    QObject form;
};

} // namespace

TEST_F(SmallCodeListWorkTables, EachTableHasItsColumns)
{
    ui::ScriptedMessages scripted;
    using Create = WorkTable* (WorkTablesCodeLists::*)(db::Connection&, QObject*, const QString&);
    // The five creators share one signature, so a member pointer can drive them all from a table.
    // Calling it on ctt() works because CControlTempTable inherits these methods from
    // WorkTablesCodeLists.
    const struct {
        QString name;
        Create create;
        const char* layout;
    } cases[] = {
        {names().getTempZaznamDanUradAdsTableName(), &WorkTablesCodeLists::CreateAdsTableZoznDanUrad,
         "ID:I Nazov:S50 Ulica:S50 PSC:S6 Miesto:S50 Fax:S15"},
        {names().getTempZaznamSKNaceAdsTableName(), &WorkTablesCodeLists::CreateAdsTableZoznSKNace,
         "Code:S8 OfficialTitle:S300"},
        {names().getTempDruhAdsTableName(), &WorkTablesCodeLists::CreateAdsTableDruh, "ID:I Druh:S30"},
        {names().getTempSadDphAdsTableName(), &WorkTablesCodeLists::CreAdsTabSadDph,
         "ID:I Typ:I Popis:S200 Sadzba:F"},
        {worktable::stampedName(QStringLiteral("#tlacControllDanTyp0705")),
         &WorkTablesCodeLists::CreateAdsTableControllDanTypInDPH, "Cislo:S10 DennikCislo:I DanTyp:S2 DatumVystav:S10"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name.toStdString());
        WorkTable* t = (ctt().*k.create)(conn(), &form, k.name);
        ASSERT_NE(t, nullptr);
        // The form passed in becomes the owner, so the caller must not delete the table while
        // relying on form to do so.
        EXPECT_EQ(t->parent(), &form);
        EXPECT_TRUE(t->exists());
        // Compares names, order, types and widths together; a column that is added, moved or
        // resized fails here.
        EXPECT_EQ(describe(t->columns()), QString::fromLatin1(k.layout).split(QLatin1Char(' ')));
    }
    EXPECT_TRUE(scripted.shown().isEmpty());
}

// The tax-office and SK NACE fillers copy from the dataset's current row on;
// the tax-office updater rewrites every column of the office's row.
TEST_F(SmallCodeListWorkTables, TaxOfficesAndSkNaceContinueFromTheCurrentRow)
{
    ui::ScriptedMessages scripted;
    WorkTable* t = ctt().CreateAdsTableZoznDanUrad(conn(), &form, names().getTempZaznamDanUradAdsTableName());
    db::Query all = sqlcmd::openQuery(conn(), sql().getZoznamDanUrad2(QString()));
    // The empty body only steps the query, stopping on office 3 or running off the end.
    while (all.next() && all.value(QStringLiteral("ID")).toInt() != 3) {
    }
    // Tells the two ways out of the loop apart: without a current row the filler would have
    // nothing to continue from.
    ASSERT_TRUE(all.hasRow()); // on the last row
    // One row results because the filler does not go back to the first row; offices 1 and 2 were
    // already passed.
    ctt().setAdsTableZoznDanUrad(all, t);
    QList<QVariantMap> r = rows(t);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]["ID"], 3LL);
    EXPECT_EQ(r[0]["Miesto"], "Košice");
    EXPECT_EQ(r[0]["Fax"], "055/987");

    // The offices above the last ID, from the first row: both appended.
    db::Query above = sqlcmd::openQuery(conn(), sql().getZoznamDanUrad2(QString()));
    // This step is required: it puts the query on office 1, where the filler takes over.
    ASSERT_TRUE(above.next());
    ctt().setAdsTableZoznDanUrad(above, t);
    // The filler neither clears the table nor matches IDs. The three offices are appended after
    // the row already there, so 3 appears twice.
    EXPECT_EQ(column(t, QStringLiteral("ID")), (QVariantList{3LL, 1LL, 2LL, 3LL}));

    // An edited office: its row takes all six columns, ID included.
    year.exec(QStringLiteral("UPDATE tbDanUrad SET Nazov = 'DÚ pre vybrané daňové subjekty', Ulica = NULL,"
                             " PSC = '81000', Fax = '02/999' WHERE ID = 2"));
    db::Query one = sqlcmd::openQuery(conn(), sql().getZoznamDanUradPriEdit(QStringLiteral("2")));
    ASSERT_TRUE(one.next());
    // The row is found by its ID, 2, which by now sits at index 2, behind the first copy of office
    // 3 and office 1.
    ctt().updateAdsTableZoznDanUrad(one, t);
    r = rows(t);
    ASSERT_EQ(r.size(), 4);
    // Comparing the whole map means that a missing or extra column fails too. The null Ulica
    // arrives as an empty string, not as null.
    const QVariantMap expected{{QStringLiteral("ID"), 2LL},          {QStringLiteral("Nazov"), "DÚ pre vybrané daňové subjekty"},
                               {QStringLiteral("Ulica"), ""},         {QStringLiteral("PSC"), "81000"},
                               {QStringLiteral("Miesto"), "Žilina"}, {QStringLiteral("Fax"), "02/999"}};
    EXPECT_EQ(r[2], expected);
    EXPECT_EQ(r[1]["Nazov"], "DÚ Bratislava");

    year.exec(QStringLiteral("INSERT INTO tbSKNace (ID, Code, OfficialTitle) VALUES"
                             " (1, '01.11', 'Pestovanie obilnín'), (2, '62.01', 'Počítačové programovanie'),"
                             " (3, '69.20', 'Účtovnícke činnosti')"));
    WorkTable* n = ctt().CreateAdsTableZoznSKNace(conn(), &form, names().getTempZaznamSKNaceAdsTableName());
    db::Query nace = sqlcmd::openQuery(conn(), sql().getZoznamSKNace(QString()));
    ASSERT_TRUE(nace.next());
    // The second step moves past 01.11, so the filler starts at 62.01 and copies only the last two
    // codes.
    ASSERT_TRUE(nace.next());
    ctt().setAdsTableZoznSKNace(nace, n);
    EXPECT_EQ(column(n, QStringLiteral("Code")), (QVariantList{"62.01", "69.20"}));
    EXPECT_EQ(column(n, QStringLiteral("OfficialTitle")).value(1), "Účtovnícke činnosti");
    EXPECT_TRUE(scripted.shown().isEmpty());
}

// After an add or an edit the list merges the kinds changed since its last
// load: each onto the row of its own ID, a new one appended.
TEST_F(SmallCodeListWorkTables, ChangedItemKindsKeepTheirOwnRows)
{
    ui::ScriptedMessages scripted;
    // The seeded ModifyDate is the same moment that is later passed to getTbDruh as the time of
    // the last load. The statements after the load leave that column out.
    year.exec(QStringLiteral("INSERT INTO tbDruh (ID, Druh, ModifyDate) VALUES (1, 'Tovar', '2024-01-01 08:00:00.000'),"
                             " (2, 'Služby', '2024-01-01 08:00:00.000'), (3, 'Obaly', '2024-01-01 08:00:00.000')"));
    WorkTable* t = ctt().CreateAdsTableDruh(conn(), &form, names().getTempDruhAdsTableName());
    db::Query load = sqlcmd::openQuery(conn(), sql().getTbDruh(QString()));
    // The query is passed unstepped, unlike with the tax-office and SK NACE fillers.
    ctt().setAdsTableDruh(load, t);
    EXPECT_EQ(column(t, QStringLiteral("Druh")), (QVariantList{"Tovar", "Služby", "Obaly"}));

    // Kinds 1 and 3 change while 2 between them does not, so an updater that wrote rows by
    // position instead of by ID would put a text in the wrong place.
    year.exec(QStringLiteral("UPDATE tbDruh SET Druh = 'Tovar na predaj' WHERE ID = 1"));
    year.exec(QStringLiteral("UPDATE tbDruh SET Druh = 'Obalový materiál' WHERE ID = 3"));
    year.exec(QStringLiteral("INSERT INTO tbDruh (ID, Druh) VALUES (4, 'Doprava')"));
    db::Query changed = sqlcmd::openQuery(conn(), sql().getTbDruh(QStringLiteral("01.01.2024 08:00:00")));
    ASSERT_TRUE(changed.next()); // the updater starts from the first row itself
    ctt().updateAdsTableDruh(changed, t);
    ASSERT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();
    // The edited kinds keep their places and the new one goes to the end; no ID appears twice.
    EXPECT_EQ(column(t, QStringLiteral("ID")), (QVariantList{1LL, 2LL, 3LL, 4LL}));
    EXPECT_EQ(column(t, QStringLiteral("Druh")),
              (QVariantList{"Tovar na predaj", "Služby", "Obalový materiál", "Doprava"}));
}

TEST_F(SmallCodeListWorkTables, VatRatesKeepADecimalRate)
{
    ui::ScriptedMessages scripted;
    // Three cases in one seed: a whole rate, a rate with a decimal that would be lost in an
    // integer column, and a rate with AktivInactiv 0 that the query must leave out.
    year.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                             " (1, 1, 'Základná sadzba', 20, 1), (2, 2, 'Znížená sadzba', 10.5, 1),"
                             " (3, 3, 'Zrušená', 14, 0)"));
    WorkTable* t = ctt().CreAdsTabSadDph(conn(), &form, names().getTempSadDphAdsTableName());
    db::Query ds = sqlcmd::openQuery(conn(), sql().getTbSadDph());
    ctt().setAdsTabSadDph(ds, t);
    // Checked before the rows, so that a failure prints the text of the message box and not just a
    // wrong count. value(0) gives an empty entry when the list is empty, where an index would be
    // out of range.
    ASSERT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();
    const QList<QVariantMap> r = rows(t);
    ASSERT_EQ(r.size(), 2); // active rates only
    EXPECT_DOUBLE_EQ(r[0]["Sadzba"].toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(r[1]["Sadzba"].toDouble(), 10.5);
    EXPECT_EQ(r[1]["Typ"], 2LL);
    EXPECT_EQ(r[1]["Popis"], "Znížená sadzba");
}

TEST_F(SmallCodeListWorkTables, FailingDocumentsAreCopiedWithTheDateAsText)
{
    ui::ScriptedMessages scripted;
    // Two documents from different books, 50 and 52, both dated inside the period queried below.
    year.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, DatumZauct, Zahranicne)"
                             " VALUES (1, 50, '2025000001', '2025-03-10', '2025-03-10', 0),"
                             " (2, 52, '2025000002', '2025-03-12', '2025-03-12', 0)"));
    // TableID repeats the DennikCislo of the document and TableInID its ID, which ties each VAT
    // line to one document.
    year.exec(QStringLiteral("INSERT INTO tbRozpisDPH (TableID, TableInID, DanTyp, SumaDPH) VALUES"
                             " (50, 1, '01', 0), (52, 2, '05a', 0)"));
    WorkTable* t = ctt().CreateAdsTableControllDanTypInDPH(conn(), &form,
                                                           worktable::stampedName(QStringLiteral("#tlacControllDanTyp00")));
    db::Query ds = sqlcmd::openQuery(conn(), sql().getControllDanTyp00(QStringLiteral("2025-03-01"),
                                                                       QStringLiteral("2025-04-01")));
    ctt().setAdsTableControllDanTypInDPH(ds, t);
    ASSERT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();
    const QList<QVariantMap> r = rows(t);
    ASSERT_EQ(r.size(), 2);
    // The date reaches the table as day.month.year text: 2025-03-10 becomes 10.03.2025.
    // DennikCislo stays a number.
    EXPECT_EQ(r[0], (QVariantMap{{QStringLiteral("Cislo"), "2025000001"},
                                 {QStringLiteral("DennikCislo"), 50LL},
                                 {QStringLiteral("DanTyp"), "01"},
                                 {QStringLiteral("DatumVystav"), "10.03.2025"}}));
    // DanTyp is declared with a width of 2, yet the three characters come back: the width does not
    // cut the value.
    EXPECT_EQ(r[1]["DanTyp"], "05a"); // kept whole
}

// Each method fails in its own way: the two creators of the tax offices and
// SK NACE codes raise the trail, their fillers the fixed text, the rest show
// the error box and return.
TEST_F(SmallCodeListWorkTables, FailuresAreReportedTheirWay)
{
    ui::ScriptedMessages scripted;
    const QString danUrad = names().getTempZaznamDanUradAdsTableName();
    const QString druh = names().getTempDruhAdsTableName();
    // Occupies the name in advance, so that the creator called later runs into an existing table.
    // Built without form as its parent, it does not count among the children of form.
    WorkTable keep(conn(), danUrad, {wcString(QStringLiteral("Nazov"), 50)});
    keep.create();
    // The same obstacle for the item kinds, whose creator answers with a message box instead of an
    // exception.
    WorkTable keepDruh(conn(), druh, {wcString(QStringLiteral("Druh"), 30)});
    keepDruh.create();

    const struct {
        const char* name;
        std::function<void()> call;
        QString message; // the whole message, or its end after the caught message
        bool whole;
    } raised[] = {
        {"tax offices over an existing table",
         [&] { ctt().CreateAdsTableZoznDanUrad(conn(), &form, danUrad); },
         QStringLiteral(" - EDatabaseErrorCControlTempTable.CreateAdsTableZoznDanUrad "), false},
        {"tax offices into no table",
         [&] {
             db::Query q(conn(), QStringLiteral("SELECT * FROM tbDanUrad"));
             // The query stands on a valid row, so the null table is the only thing that can fail.
             q.next();
             ctt().setAdsTableZoznDanUrad(q, nullptr);
         },
         QStringLiteral("CControlTempTable.setAdsTableZoznDanUrad "), true},
        {"SK NACE from a dataset without the columns",
         [&] {
             // This creation succeeds and the table stays with form: it is the one child counted
             // after the loop.
             WorkTable* n = ctt().CreateAdsTableZoznSKNace(conn(), &form, QStringLiteral("#TempNace2"));
             // The dataset has neither Code nor OfficialTitle, so the filler fails on reading its
             // columns.
             db::Query q(conn(), QStringLiteral("SELECT 1 AS Kod"));
             q.next();
             ctt().setAdsTableZoznSKNace(q, n);
         },
         QStringLiteral("CControlTempTable.setAdsTableZoznSKNace "), true},
    };
    for (const auto& k : raised) {
        SCOPED_TRACE(k.name);
        // Only PlainException is caught; any other type leaves the loop and GoogleTest reports it
        // as a failure of the test.
        try {
            k.call();
            ADD_FAILURE() << "no exception";
        } catch (const platform::PlainException& e) {
            // A creator puts the caught database message in front of its own trail, so only the
            // end can be compared. The fillers raise a fixed text, which must match completely.
            if (k.whole)
                EXPECT_EQ(e.message(), k.message);
            else
                EXPECT_TRUE(e.message().endsWith(k.message)) << e.message().toStdString();
        }
    }
    // The methods that raise leave the display to their caller, so there must be no box up to this
    // point.
    EXPECT_TRUE(scripted.shown().isEmpty());
    // The failed creator left no object with the form.
    EXPECT_EQ(form.findChildren<WorkTable*>().size(), 1);

    // keepDruh already holds the name, so creation fails, but the caller still gets a table object
    // and cannot tell the failure from the pointer.
    WorkTable* made = ctt().CreateAdsTableDruh(conn(), &form, druh);
    EXPECT_NE(made, nullptr); // returned after the error box too
    // The text rate cannot be converted to the float column Sadzba. The creator for this table
    // succeeds, so only its filler adds a message.
    db::Query rates(conn(), QStringLiteral("SELECT 1 AS ID, 1 AS Typ, 'x' AS Popis, 'dvadsať' AS Sadzba"));
    WorkTable* s = ctt().CreAdsTabSadDph(conn(), &form, QStringLiteral("#TempSadDph2"));
    ctt().setAdsTabSadDph(rates, s);
    db::Query kinds(conn(), QStringLiteral("SELECT 1 AS ID, 'Tovar' AS Druh"));
    // With no table to write to, the updater shows its box and returns normally.
    ctt().updateAdsTableDruh(kinds, nullptr);
    const QList<ui::ShownMessage> shown = scripted.shown();
    // One box for each of the three failing calls, in the order of the calls. The assertion stops
    // the test here, since the indexes below need all three entries.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("CControlTempTable.CreateAdsTableDruh>> EDatabaseError - ")));
    // The error class tells the causes apart: a failed conversion here, a database error in the
    // other two.
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("CControlTempTable.setAdsTabSadDph>> EConvertError - ")));
    EXPECT_TRUE(shown[2].text.startsWith(QStringLiteral("CControlTempTable.updateAdsTableDruh>> EDatabaseError - ")));
}
