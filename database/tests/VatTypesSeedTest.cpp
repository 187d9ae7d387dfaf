// The VAT types (tbDanPolozky) of a year database: every code the current
// return sums is there with the direction its rows need, and a file that
// lacks some gets them at connect without touching the rows it has.
#include "DataModuleTestSupport.h"

#include "DataModuleSupport.h"
#include "DbQuery.h"

#include <QMap>

namespace {

// Each helper opens the year file itself and lets go of it on return, so no connection of the
// helpers is open when connectAndClose() runs or the file is hashed.
class VatTypesSeedTest : public UsedYearDbTest {
protected:
    void exec(const QString& sql)
    {
        db::Connection c(path, db::OpenMode::ReadWrite);
        c.exec(sql);
    }

    // Typ -> "Popis|DanSmer" of every row.
    QMap<QString, QString> types()
    {
        db::Connection c(path, db::OpenMode::ReadOnly);
        // A NULL direction becomes '', so such a row reads "Popis|" and still splits into two
        // parts.
        db::Query q(c, QStringLiteral("SELECT Typ, Popis, coalesce(DanSmer, '') FROM tbDanPolozky"));
        // Keyed by Typ: a code stored twice would count once here, with the row read last.
        QMap<QString, QString> out;
        while (q.next())
            out.insert(q.asString(0), q.asString(1) + QLatin1Char('|') + q.asString(2));
        return out;
    }
};

} // namespace

TEST_F(VatTypesSeedTest, EveryCodeTheReturnSumsIsThereWithItsDirectionAndRows)
{
    // code, direction it must carry, the return's rows its description names
    struct Case {
        const char* typ;
        // Empty for 36 and 37, whose direction is then not checked. 05 is listed twice because its
        // one row has to carry both directions.
        const char* smer;
        const char* riadky;
    };
    const Case cases[] = {
        {"01", "VY", "r. 01 a 02"},   {"01a", "VY", "r. 01a a 02a"}, {"03", "VY", "r. 03 a 04"},
        {"05", "VS", "r. 05 a 06"},   {"05", "VY", "r. 05 a 06"},    {"05a", "VS", "r. 05a a 06a"},
        {"07", "VS", "r. 07 a 08"},   {"09", "VS", "r. 09 a 10"},    {"09a", "VS", "r. 09a a 10a"},
        {"09b", "VS", "r. 09b a 10b"}, {"11", "VS", "r. 11 a 12"},   {"11e", "VS", "r. 11e a 12e"},
        {"14", "VS", "r. 14"},        {"15", "VS", "r. 15"},         {"16", "VY", "r. 16"},
        {"20", "VS", "r. 20"},        {"20a", "VS", "r. 20a"},       {"21", "VS", "r. 21"},
        {"22a", "VS", "r. 22a"},      {"23c", "VS", "r. 23c"},       {"24", "VY", "r. 24 a 25"},
        {"26", "VY", "r. 26 a 27"},   {"28", "VY", "r. 28"},         {"29", "VY", "r. 29"},
        {"30", "VS", "r. 30"},        {"31", "VS", "r. 31"},         {"34", "VS", "r. 34"},
        {"36", "", "r. 36"},          {"37", "", "r. 37"},
    };
    const QMap<QString, QString> rows = types();
    EXPECT_EQ(rows.size(), static_cast<int>(datamodule::danovePolozky().size()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typ);
        // Has to end the test: value() of an absent code is an empty string, which splits into one
        // part, and parts.at(1) would be out of range.
        ASSERT_TRUE(rows.contains(QString::fromLatin1(c.typ)));
        const QStringList parts = rows.value(QString::fromLatin1(c.typ)).split(QLatin1Char('|'));
        // The words after the row number close it off: "r. 20" followed by them does not match a
        // text with "r. 20a daňového priznania".
        EXPECT_TRUE(parts.at(0).contains(QString::fromLatin1(c.riadky) + QStringLiteral(" daňového priznania")))
            << parts.at(0).toStdString();
        if (*c.smer)
            EXPECT_TRUE(parts.at(1).contains(QString::fromLatin1(c.smer)));
    }
    // Output-only rows never reach the input side of the comparison print.
    for (const char* typ : {"01", "01a", "03", "26", "28", "29"})
        EXPECT_FALSE(rows.value(QString::fromLatin1(typ)).contains(QStringLiteral("VS"))) << typ;
}

TEST_F(VatTypesSeedTest, AFileLackingTypesGetsThemAtConnectAndKeepsItsOwnRows)
{
    // Two codes go missing, and 01 gets a text and a direction unlike the VY it should carry. The
    // connect must add the two and leave 01 alone, even its changed direction.
    exec(QStringLiteral("DELETE FROM tbDanPolozky WHERE Typ IN ('05a', '23c');"
                        "UPDATE tbDanPolozky SET Popis = 'vlastný popis', DanSmer = 'VS' WHERE Typ = '01'"));
    connectAndClose();
    QMap<QString, QString> rows = types();
    EXPECT_EQ(rows.size(), static_cast<int>(datamodule::danovePolozky().size()));
    EXPECT_EQ(rows.value(QStringLiteral("05a")),
              QStringLiteral("Daň na výstupe aj odpočítanie – r. 05a a 06a daňového priznania, nadobudnutie tovaru, "
                             "znížená sadzba 19 % (od 7/2025)|VS/VY"));
    EXPECT_TRUE(rows.contains(QStringLiteral("23c")));
    EXPECT_EQ(rows.value(QStringLiteral("01")), QStringLiteral("vlastný popis|VS"));

    // Complete once: the next connect writes nothing.
    const QByteArray complete = fileHash(path);
    connectAndClose();
    EXPECT_EQ(fileHash(path), complete);
}

// The descriptions of an earlier version named no rate: a row that still
// holds one gets the current text at connect, a row the user wrote stays.
TEST_F(VatTypesSeedTest, AnEarlierDescriptionTakesTheOneNamingTheRate)
{
    // Four cases: 01 and 09b get full earlier texts and must change; 01a gets one without the
    // closing "daňového priznania" and must stay as a user's own; 20 gets a text and a direction
    // that the connect is expected to leave as they are.
    exec(QStringLiteral("UPDATE tbDanPolozky SET Popis = 'Daň na výstupe – r. 01 a 02 daňového priznania'"
                        " WHERE Typ = '01';"
                        "UPDATE tbDanPolozky SET Popis = 'Prenesenie daňovej povinnosti – r. 09b a 10b daňového"
                        " priznania' WHERE Typ = '09b';"
                        "UPDATE tbDanPolozky SET Popis = 'Daň na výstupe – r. 01a a 02a' WHERE Typ = '01a';"
                        "UPDATE tbDanPolozky SET Popis = 'Odpočítanie dane – r. 20 daňového priznania', DanSmer = 'VS'"
                        " WHERE Typ = '20'"));
    connectAndClose();
    const QMap<QString, QString> rows = types();
    EXPECT_TRUE(rows.value(QStringLiteral("01")).contains(QStringLiteral("znížená sadzba: od 7/2025 5 %")))
        << rows.value(QStringLiteral("01")).toStdString();
    EXPECT_TRUE(rows.value(QStringLiteral("09b")).contains(QStringLiteral("znížená sadzba 5 %")))
        << rows.value(QStringLiteral("09b")).toStdString();
    EXPECT_EQ(rows.value(QStringLiteral("01a")), QStringLiteral("Daň na výstupe – r. 01a a 02a|VY"));
    EXPECT_EQ(rows.value(QStringLiteral("20")), QStringLiteral("Odpočítanie dane – r. 20 daňového priznania|VS"));

    const QByteArray complete = fileHash(path);
    connectAndClose();
    EXPECT_EQ(fileHash(path), complete);
}

TEST_F(VatTypesSeedTest, TheFillSkipsAFileWithoutTheTable)
{
    // Calls the fill directly on one open connection instead of through a connect, so its return
    // value can be checked.
    db::Connection c(path, db::OpenMode::ReadWrite);
    EXPECT_EQ(datamodule::doplnitDanovePolozky(c), 0);
    c.exec(QStringLiteral("DELETE FROM tbDanPolozky WHERE Typ LIKE '1%'"));
    // The result counts the rows put in: 0 for the full table, 12 after the codes beginning with 1
    // are gone. Five of those (11, 11e, 14, 15, 16) are among the cases of the first test.
    EXPECT_EQ(datamodule::doplnitDanovePolozky(c), 12);
    EXPECT_FALSE(c.inTransaction());
    c.exec(QStringLiteral("DROP TABLE tbDanPolozky"));
    EXPECT_EQ(datamodule::doplnitDanovePolozky(c), 0);
}
