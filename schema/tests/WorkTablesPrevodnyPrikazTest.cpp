/*
 * Follows the work table of invoices to pay from its creation through filling to a later update.
 * SetUp makes an empty source table and an empty work table on one connection; a test adds
 * invoices with source(), hands a query over them to the filler and reads the result with rows().
 * The filler adds to a total owned by the caller, and on failure shows a message and returns
 * false, so the tests check table, total and messages together. The updater needs a filled table,
 * because it rewrites the row of an invoice that is already there.
 */
#include "ControlTempTableU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "YearDbFixture.h"

#include <QObject>
#include <QStringList>

#include <ostream>

#include <gtest/gtest.h>

// Has to stay outside the anonymous namespace, or GoogleTest's lookup for QString would miss it.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

CControlTempTable& ctt() { return CControlTempTable::instance(); }

// The invoices to pay as a query gives them; untyped columns keep each value
// as it was written (a text amount stays a text).
class PrevodnyPrikazWorkTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn().exec(QStringLiteral("CREATE TEMP TABLE src (ID, Cislo, SumBezDph, SumaDph, SumSDph, VarSymb, SpecSymb,"
                                   " KonsSymb, ObchPartn_FK, Nazov, Account, Code, Iban, Bic)"));
        const QString name = CGlobalVar::instance().getTempPrevodnyPrikazAdsTableName();
        table = ctt().CreateAdsTablePrevodnyPrikaz(conn(), &form, name);
    }

    db::Connection& conn() { return year.conn(); }

    // The row must hold fourteen values in the column order of src, because they are bound by
    // position. A default QVariant is bound as null.
    void source(const QVariantList& row)
    {
        year.exec(QStringLiteral("INSERT INTO src VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), row);
    }

    QList<QVariantMap> rows()
    {
        return year.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table->sqlName()));
    }

    // The order of these members matters: form, and the work table if form owns it, must be
    // destroyed while the connection of year still exists.
    testsupport::YearDb year;
    QObject form;
    // Set anew by SetUp for each test. A plain pointer, so the fixture does not delete it.
    WorkTable* table = nullptr;
    ui::ScriptedMessages scripted;
};

TEST_F(PrevodnyPrikazWorkTable, ColumnsInOrder)
{
    QStringList layout;
    for (const WorkColumn& c : table->columns()) {
        // Each column becomes one word made of name, type letter, width if not zero, and display
        // format if there is one: Nazov:S200, SumaDph:F/#0.00, ID:I. An unexpected type shows as a
        // question mark and fails the comparison.
        const char* type = c.type == ftString    ? "S"
                           : c.type == ftInteger ? "I"
                           : c.type == ftFloat   ? "F"
                           : c.type == ftBoolean ? "L"
                                                 : "?";
        layout << c.name + QLatin1Char(':') + QLatin1String(type) + (c.width ? QString::number(c.width) : QString())
                      + (c.displayFormat.isEmpty() ? QString() : QLatin1Char('/') + c.displayFormat);
    }
    EXPECT_EQ(layout.join(QLatin1Char(' ')),
              QStringLiteral("SelectZoznam:L ID:I Cislo:S10 Nazov:S200 Account:S26 Code:S4 Iban:S34 Bic:S12"
                             " SumBezDph:F/#0.00 SumaDph:F/#0.00 SumSDph:S15 VarSymb:S10 SpecSymb:S10 KonsSymb:S4"
                             " RefPlat:S34 Comment:S140 ObchPartn_FK:I"));
    QStringList onConnection;
    // Asks the database itself, in its temp schema, so the column list held by the object is
    // checked against the table really created.
    for (const db::ColumnInfo& c : conn().columns(table->tableName(), QStringLiteral("temp")))
        onConnection << c.name;
    EXPECT_EQ(onConnection, table->columnNames());
    EXPECT_TRUE(scripted.shown().isEmpty());
}

TEST_F(PrevodnyPrikazWorkTable, FillBuildsTheReferenceAndAddsTheAmountsToTheCent)
{
    // The longest symbols give the longest reference: three labels of 3 characters plus 10, 10 and
    // 4 digits make 33, which fits the width of 34 in RefPlat.
    source({10, "FP-1", 100.0, 20.5, 120.5, "1234567890", "1234567890", "0308", 7, QStringLiteral("Čierny s.r.o."),
            "1234567890", "0900", "SK3109000000001234567890", "GIBASKBX"});
    // An amount that is no number is kept as its text and counts as nothing.
    source({11, "FP-2", 10.0, 2.0, "n/a", QVariant(), "", QVariant(), 8, "Beta", QVariant(), QVariant(), QVariant(),
            QVariant()});
    // The third decimal separates the two uses of SumSDph: the total takes the amount rounded to
    // cents, 0.13, while the row keeps 0.125 as text.
    source({12, "FP-3", 0.1, 0.025, 0.125, "77", QVariant(), "8", 7, "Gama", "", "", "", ""});

    db::Query ds(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
    ASSERT_TRUE(ds.next()); // the filler goes back to the first row itself
    double celkom = 100.0;  // added to, never reset
    // The last argument leaves no trace in the result; each reference is built from the symbols of
    // its own row.
    EXPECT_TRUE(ctt().setAdsTablePrevodnyPrikaz(ds, table, celkom, QStringLiteral("/VSignored")));
    EXPECT_TRUE(scripted.shown().isEmpty());
    // The starting 100 plus 120.5, nothing for the text amount, and 0.13 give 220.63.
    EXPECT_DOUBLE_EQ(celkom, 100.0 + 120.5 + 0.13);

    const QList<QVariantMap> r = rows();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].value("RefPlat").toString(), QStringLiteral("/VS1234567890/SS1234567890/KS0308"));
    EXPECT_EQ(r[0].value("RefPlat").toString().size(), 33);
    EXPECT_EQ(r[0].value("SumSDph").toString(), QStringLiteral("120.5"));
    EXPECT_EQ(r[0].value("SumBezDph").toDouble(), 100.0);
    EXPECT_EQ(r[0].value("Nazov").toString(), QStringLiteral("Čierny s.r.o."));
    EXPECT_EQ(r[0].value("Iban").toString(), QStringLiteral("SK3109000000001234567890"));
    EXPECT_EQ(r[0].value("ObchPartn_FK").toInt(), 7);
    EXPECT_EQ(r[1].value("SumSDph").toString(), QStringLiteral("n/a"));
    // A null symbol and an empty one look the same here: the label stays and nothing follows it.
    EXPECT_EQ(r[1].value("RefPlat").toString(), QStringLiteral("/VS/SS/KS"));
    EXPECT_EQ(r[2].value("SumSDph").toString(), QStringLiteral("0.125"));
    EXPECT_EQ(r[2].value("RefPlat").toString(), QStringLiteral("/VS77/SS/KS8"));
    for (const QVariantMap& row : r) {
        // Rows start unticked; the source has no column for the tick or the comment, so the filler
        // supplies both.
        EXPECT_EQ(row.value("SelectZoznam").toInt(), 0);
        // Empty, not null.
        EXPECT_EQ(row.value("Comment").typeId(), QMetaType::QString);
        EXPECT_TRUE(row.value("Comment").toString().isEmpty());
    }
}

TEST_F(PrevodnyPrikazWorkTable, EmptySourceLeavesTheTotal)
{
    db::Query ds(conn(), QStringLiteral("SELECT * FROM src"));
    double celkom = 42.5;
    // No rows is a success, not a failure: the result is true and no message appears.
    EXPECT_TRUE(ctt().setAdsTablePrevodnyPrikaz(ds, table, celkom, QString()));
    EXPECT_EQ(celkom, 42.5);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(scripted.shown().isEmpty());
}

// The amount of a row is read before its columns are assigned: a row that
// fails still counts, the rows before it stay, and the caller learns of it.
TEST_F(PrevodnyPrikazWorkTable, FailureIsShownAndReported)
{
    source({1, "FP-1", 10.0, 2.0, 12.0, "1", "", "", 7, "Alfa", "", "", "", ""});
    // SumBezDph is a float column, so this text cannot be converted. In SumSDph, a string column,
    // such a text would be kept.
    source({2, "FP-2", "desať", 2.0, 3.0, "2", "", "", 7, "Beta", "", "", "", ""});
    source({3, "FP-3", 10.0, 2.0, 5.0, "3", "", "", 7, "Gama", "", "", "", ""});
    db::Query ds(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
    double celkom = 0;
    EXPECT_FALSE(ctt().setAdsTablePrevodnyPrikaz(ds, table, celkom, QString()));
    // 12 from the first row plus 3 from the failing one. The 5 of the third row is missing because
    // filling stops at the failure.
    EXPECT_DOUBLE_EQ(celkom, 15.0);
    const QList<QVariantMap> r = rows();
    // The failing row leaves nothing half written behind.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].value("ID").toInt(), 1);
    ASSERT_EQ(scripted.shown().size(), 1);
    EXPECT_TRUE(scripted.shown()[0].text.startsWith(QStringLiteral("CControlTempTable.setAdsTablePrevodnyPrikaz>> ")))
        << scripted.shown()[0].text.toStdString();

    // No table at all fails the same way.
    scripted.service().clearShown();
    // The total gets a new start value to show that, without a table, the failure comes before any
    // amount is added.
    celkom = 1;
    EXPECT_FALSE(ctt().setAdsTablePrevodnyPrikaz(ds, nullptr, celkom, QString()));
    EXPECT_EQ(celkom, 1);
    ASSERT_EQ(scripted.shown().size(), 1);
    EXPECT_TRUE(scripted.shown()[0].text.startsWith(QStringLiteral("CControlTempTable.setAdsTablePrevodnyPrikaz>> ")));
}

TEST_F(PrevodnyPrikazWorkTable, UpdateRewritesTheInvoiceAndKeepsTickReferenceAndComment)
{
    source({1, "FP-1", 10.0, 2.0, 12.0, "11", "22", "0308", 7, "Alfa", "1", "0900", "SK1", "B1"});
    source({2, "FP-2", 20.0, 4.0, 24.0, "33", "", "", 7, "Beta", "", "", "", ""});
    db::Query ds(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
    double celkom = 0;
    ASSERT_TRUE(ctt().setAdsTablePrevodnyPrikaz(ds, table, celkom, QString()));
    // Sets the two columns that belong to the user rather than to the invoice, so that a later
    // overwrite would be noticed.
    year.exec(
        QStringLiteral("UPDATE %1 SET SelectZoznam = 1, Comment = 'Za tovar' WHERE ID = 1").arg(table->sqlName()));

    // The aliases repeat the column names of src. Every invoice field differs from the filled row
    // except the ID, by which the row is found.
    db::Query changed(conn(), QStringLiteral("SELECT 1 AS ID, 'FP-1A' AS Cislo, 11.0 AS SumBezDph, 2.2 AS SumaDph,"
                                             " 13.2 AS SumSDph, '99' AS VarSymb, '' AS SpecSymb, '' AS KonsSymb,"
                                             " 9 AS ObchPartn_FK, 'Alfa nová' AS Nazov, '2' AS Account,"
                                             " '1100' AS Code, 'SK2' AS Iban, 'B2' AS Bic"));
    // The query is passed without a next(). There is no total among the arguments, so the change
    // from 12 to 13.2 does not reach celkom.
    ctt().updateAdsTablePrevodnyPrikaz(changed, table);
    EXPECT_TRUE(scripted.shown().isEmpty());

    const QList<QVariantMap> r = rows();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].value("Cislo").toString(), QStringLiteral("FP-1A"));
    EXPECT_EQ(r[0].value("Nazov").toString(), QStringLiteral("Alfa nová"));
    EXPECT_EQ(r[0].value("SumSDph").toString(), QStringLiteral("13.2"));
    EXPECT_EQ(r[0].value("VarSymb").toString(), QStringLiteral("99"));
    EXPECT_EQ(r[0].value("ObchPartn_FK").toInt(), 9);
    EXPECT_EQ(r[0].value("Code").toString(), QStringLiteral("1100"));
    EXPECT_EQ(r[0].value("SelectZoznam").toInt(), 1);
    // The reference still carries the old symbols although VarSymb is now 99: an update does not
    // rebuild it.
    EXPECT_EQ(r[0].value("RefPlat").toString(), QStringLiteral("/VS11/SS22/KS0308"));
    EXPECT_EQ(r[0].value("Comment").toString(), QStringLiteral("Za tovar"));
    // The other invoice is checked because an update that missed its row filter would show here.
    EXPECT_EQ(r[1].value("Nazov").toString(), QStringLiteral("Beta"));
}

} // namespace
