/*
 * Checks which VAT rates templateseed::insertSadzbyDph writes to tbSadzDph for a given year, and
 * that it writes either all of them or none. Both tests empty the table first, run the seeding on
 * the fixture's connection and compare the whole table as strings made by rates().
 */
#include "TemplateSeedData.h"

#include "DbConnection.h"
#include "DbError.h"
#include "YearDbFixture.h"

#include <QStringList>

#include <gtest/gtest.h>

using testsupport::YearDbTest;

namespace {

// "ID/Typ/Sadzba/AktivInactiv" of every rate, by ID.
QStringList rates(testsupport::YearDb& year)
{
    QStringList out;
    // QString::number writes a double without trailing zeros, so a rate of 23 gives "1/1/23/1"
    // whether the column holds an integer or a real.
    for (const QVariantMap& r : year.rows(QStringLiteral("SELECT * FROM tbSadzDph ORDER BY ID")))
        out << QStringLiteral("%1/%2/%3/%4")
                   .arg(r.value(QStringLiteral("ID")).toString(), r.value(QStringLiteral("Typ")).toString(),
                        QString::number(r.value(QStringLiteral("Sadzba")).toDouble()),
                        r.value(QStringLiteral("AktivInactiv")).toString());
    return out;
}

} // namespace

TEST_F(YearDbTest, ANewYearGetsTheVatRatesInForceThatYear)
{
    // The years sit on both sides of each change: 2006/2007 adds the rate of 10, 2010/2011 goes
    // from 19 to 20, 2022/2023 adds 5 and moves zero from ID 3 to 4, and 2024/2025 goes from 20
    // and 10 to 23 and 19.
    const struct {
        int rok;
        QStringList expected;
    } cases[] = {
        {2026, {"1/1/23/1", "2/2/19/1", "3/3/5/1", "4/4/0/1"}},
        {2025, {"1/1/23/1", "2/2/19/1", "3/3/5/1", "4/4/0/1"}},
        {2024, {"1/1/20/1", "2/2/10/1", "3/3/5/1", "4/4/0/1"}},
        {2023, {"1/1/20/1", "2/2/10/1", "3/3/5/1", "4/4/0/1"}},
        {2022, {"1/1/20/1", "2/2/10/1", "3/3/0/1"}},
        {2015, {"1/1/20/1", "2/2/10/1", "3/3/0/1"}},
        {2011, {"1/1/20/1", "2/2/10/1", "3/3/0/1"}},
        {2010, {"1/1/19/1", "2/2/10/1", "3/3/0/1"}},
        {2007, {"1/1/19/1", "2/2/10/1", "3/3/0/1"}},
        {2006, {"1/1/19/1", "2/2/0/1"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.rok);
        // Without this the rows of the previous year would still be there, and seeding skips a
        // table that has rows.
        year.exec(QStringLiteral("DELETE FROM tbSadzDph"));
        EXPECT_EQ(templateseed::insertSadzbyDph(year.conn(), k.rok), k.expected.size());
        EXPECT_EQ(rates(year), k.expected);
        // Descriptions fit the editor's 40 characters.
        for (const QVariant& popis : year.column(db::Statement{QStringLiteral("SELECT Popis FROM tbSadzDph")},
                                                 QStringLiteral("Popis"))) {
            EXPECT_FALSE(popis.toString().isEmpty());
            EXPECT_LE(popis.toString().size(), 40);
        }
    }
    // The table still holds the last case, 2006, with the rates 19 and 0, so exactly one row
    // matches.
    EXPECT_EQ(year.value(QStringLiteral("SELECT Popis FROM tbSadzDph WHERE Sadzba = 0")).toString(),
              QStringLiteral("Nulová sadzba (oslobodené)"));
}

TEST_F(YearDbTest, VatRatesAreSeededOnlyIntoAnEmptyTableAndWhole)
{
    // Rates already there stay as they are.
    year.exec(QStringLiteral("DELETE FROM tbSadzDph"));
    year.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES (7, 7, 'Vlastná', 21, 0)"));
    EXPECT_EQ(templateseed::insertSadzbyDph(year.conn(), 2025), 0);
    EXPECT_EQ(rates(year), QStringList{QStringLiteral("7/7/21/0")});

    // A failure on the way leaves the table empty, not half seeded.
    year.exec(QStringLiteral("DELETE FROM tbSadzDph"));
    // 2025 has four rates, so the failure comes midway. ABORT undoes only the statement that
    // failed; rows inserted by earlier statements vanish only if the seeding runs in one
    // transaction and rolls it back.
    year.exec(QStringLiteral("CREATE TEMP TRIGGER stop_third BEFORE INSERT ON main.tbSadzDph WHEN NEW.ID = 3"
                             " BEGIN SELECT RAISE(ABORT, 'stop'); END"));
    EXPECT_THROW(templateseed::insertSadzbyDph(year.conn(), 2025), db::Error);
    EXPECT_TRUE(rates(year).isEmpty());
}
