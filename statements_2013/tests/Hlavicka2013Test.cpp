// The head of the 2013-layout statements: the organisation's lines, the
// dates and periods, and last year's database opened read-only.
#include "Hlavicka2013.h"
#include "Vzs2013Fixture.h"

#include <gtest/gtest.h>

namespace {

using vykaz2013::Texty;

struct OrganizaciaCase {
    const char* name;
    QVariantMap zaznam;
    QList<QPair<const char*, QString>> boxy; // after the fill; the boxes start as "stare"
};

void PrintTo(const OrganizaciaCase& c, std::ostream* os) { *os << c.name; }

class OrganizaciaTest : public ::testing::TestWithParam<OrganizaciaCase> {};

TEST_P(OrganizaciaTest, TheLinesOfTheRecord)
{
    Texty t;
    for (const char* box : {"Edit_ObchMeno01", "Edit_ObchMeno02", "Edit_Cislo", "Edit_Ulica", "Edit_DanIC"})
        t.insert(QString::fromLatin1(box), QStringLiteral("stare"));
    vykaz2013::naplnitOrganizaciu(GetParam().zaznam, t);
    for (const auto& [box, text] : GetParam().boxy)
        EXPECT_EQ(t.value(QString::fromLatin1(box)), text) << box;
    // The 2013 forms have no register lines.
    EXPECT_FALSE(t.contains(QStringLiteral("Edit_OznObchReg1")));
}

QVariantMap zaznam(const QString& nazov, const QString& supisne, const QString& orientacne)
{
    return {{QStringLiteral("Nazov"), nazov},          {QStringLiteral("SupisneCislo"), supisne},
            {QStringLiteral("OrientacneCislo"), orientacne}, {QStringLiteral("Dic"), QStringLiteral("2020123456")},
            {QStringLiteral("ObchRegist"), QStringLiteral("OR Bratislava")}};
}

const QString k37 = QString(37, QLatin1Char('a'));

INSTANTIATE_TEST_SUITE_P(
    Cases, OrganizaciaTest,
    ::testing::Values(
        OrganizaciaCase{"NameOf37InTheFirstLine", zaznam(k37, QStringLiteral("12"), QStringLiteral("3a")),
                        {{"Edit_ObchMeno01", k37}, {"Edit_ObchMeno02", QStringLiteral("stare")},
                         {"Edit_Cislo", QStringLiteral("12/3a")}, {"Edit_DanIC", QStringLiteral("2020123456")}}},
        OrganizaciaCase{"NameOf38SplitsAfter37", zaznam(k37 + QLatin1Char('b'), QStringLiteral("12"), QString()),
                        {{"Edit_ObchMeno01", k37}, {"Edit_ObchMeno02", QStringLiteral("b")},
                         {"Edit_Cislo", QStringLiteral("12")}}},
        OrganizaciaCase{"BeyondTwoLinesIsDropped", zaznam(k37 + k37 + QStringLiteral("cc"), QString(), QString()),
                        {{"Edit_ObchMeno02", k37}, {"Edit_Cislo", QStringLiteral("stare")}}},
        OrganizaciaCase{"NoRecordChangesNothing", QVariantMap(),
                        {{"Edit_ObchMeno01", QStringLiteral("stare")}, {"Edit_Ulica", QStringLiteral("stare")},
                         {"Edit_DanIC", QStringLiteral("stare")}}}));

TEST(DatumyTest, TodayAndThePeriodsOfTheYearAndTheOneBefore)
{
    struct Case {
        const char* rok;
        const char* rokOd;
        const char* predch;
    };
    const QList<Case> cases = {{"2013", "13", "12"}, {"2014", "14", "13"}, {"2000", "00", "99"}, {"x", "", ""}};
    for (const Case& c : cases) {
        Texty t;
        vykaz2013::naplnitDatumy(QDate(2015, 3, 7), QString::fromLatin1(c.rok), t);
        const QList<QPair<const char*, const char*>> boxy = {
            {"Edit_Den01", "07"},          {"Edit_Mesiac01", "03"},       {"Edit_Rok01", "15"},
            {"Edit_ZostavenyDen", "07"},   {"Edit_ZostavenyMesiac", "03"}, {"Edit_ZostavenyRok", "15"},
            {"Edit_MesiacOd", "01"},       {"Edit_MesiacDo", "12"},        {"Edit_PedObdMesiacOd", "01"},
            {"Edit_PedObdMesiacDo", "12"}, {"Edit_RokOd", c.rokOd},        {"Edit_RokDo", c.rokOd},
            {"Edit_PedObdRokOd", c.predch}, {"Edit_PedObdRokDo", c.predch},
        };
        for (const auto& [box, text] : boxy)
            EXPECT_EQ(t.value(QString::fromLatin1(box)), QString::fromLatin1(text)) << c.rok << ' ' << box;
    }
}

class MinulyRokTest : public vzs2013test::Rok2014Test {};

TEST_F(MinulyRokTest, LastYearsDatabaseIsOpenedReadOnlyWhenItIsThere)
{
    EXPECT_FALSE(vykaz2013::existujeMinulyRok());
    EXPECT_EQ(vykaz2013::otvoritMinulyRok(), nullptr);
    EXPECT_TRUE(vykaz2013::cestaMinulehoRoka().endsWith(QStringLiteral("WivoDB2013/WivoDB2013.add")));

    rok2013([](db::Connection&) {});
    const QByteArray pred = vzs2013test::obsah(cesta2013());
    {
        const std::unique_ptr<db::Connection> c = vykaz2013::otvoritMinulyRok();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isReadOnly());
        EXPECT_ANY_THROW(c->exec(QStringLiteral("DELETE FROM tbVykaz")));
    }
    EXPECT_EQ(vzs2013test::obsah(cesta2013()), pred);

    CGlobalVar::instance().setUctovanyRok(QStringLiteral("x"));
    EXPECT_EQ(vykaz2013::cestaMinulehoRoka(), QString());
}

// Last year's database is this organisation's by the IČO its tbOrg names,
// as opening a year checks it; another organisation's, or one that names
// none, counts as missing and is named with why, and is never opened.
TEST_F(MinulyRokTest, AnotherOrganisationsDatabaseCountsAsMissingAndIsNamed)
{
    const struct {
        const char* name;
        const char* sql;
        bool existuje;
        const char* preco; // what the opening says after the file's path
    } cases[] = {
        {"this organisation's", "", true, ""},
        {"another organisation's", "UPDATE tbOrg SET Ico = '87654321'", false,
         " patrí inej organizácii (IČO 87654321, táto organizácia má IČO 12345678)"},
        {"another IČO with blanks", "UPDATE tbOrg SET Ico = ' 12345678'", false,
         " patrí inej organizácii (IČO  12345678, táto organizácia má IČO 12345678)"},
        {"no IČO", "DELETE FROM tbOrg", false,
         " patrí inej organizácii (neuvádza IČO, táto organizácia má IČO 12345678)"},
        {"no organisation table", "DROP TABLE tbOrg", false, " sa nedá prečítať"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rok2013([&c](db::Connection& conn) {
            if (*c.sql)
                conn.exec(QString::fromUtf8(c.sql));
        });
        const QByteArray pred = vzs2013test::obsah(cesta2013());
        QString upozornenie;
        EXPECT_EQ(vykaz2013::existujeMinulyRok(&upozornenie), c.existuje);
        EXPECT_EQ(vykaz2013::otvoritMinulyRok() != nullptr, c.existuje);
        if (c.existuje)
            EXPECT_EQ(upozornenie, QString());
        else
            EXPECT_TRUE(upozornenie.startsWith(QStringLiteral("Databáza minulého roka ") + cesta2013()
                                               + QString::fromUtf8(c.preco)))
                << upozornenie.toStdString();
        EXPECT_EQ(vzs2013test::obsah(cesta2013()), pred);
    }
}

} // namespace
