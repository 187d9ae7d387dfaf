// The head of the 2013-layout statements: the organisation's lines, the
// dates and periods, and last year's database opened read-only.
#include "Hlavicka2013.h"
#include "Vzs2013Fixture.h"

#include "FileModes.h"

#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using vykaz2013::Texty;

// A case compares just the boxes it lists. A box expected to still hold "stare" shows that the
// fill left it alone, while a box missing from the list is not checked in that case.
struct OrganizaciaCase {
    const char* name;
    QVariantMap zaznam;
    QList<QPair<const char*, QString>> boxy; // after the fill; the boxes start as "stare"
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay in the same
// namespace as the struct; a failing case is then shown by its name.
void PrintTo(const OrganizaciaCase& c, std::ostream* os) { *os << c.name; }

class OrganizaciaTest : public ::testing::TestWithParam<OrganizaciaCase> {};

TEST_P(OrganizaciaTest, TheLinesOfTheRecord)
{
    // The old text tells a box the fill skipped from one it wrote as empty. Edit_OznObchReg1 is
    // deliberately not among them, so the last check catches any write to it.
    Texty t;
    for (const char* box : {"Edit_ObchMeno01", "Edit_ObchMeno02", "Edit_Cislo", "Edit_Ulica", "Edit_DanIC"})
        t.insert(QString::fromLatin1(box), QStringLiteral("stare"));
    vykaz2013::naplnitOrganizaciu(GetParam().zaznam, t);
    for (const auto& [box, text] : GetParam().boxy)
        EXPECT_EQ(t.value(QString::fromLatin1(box)), text) << box;
    // The 2013 forms have no register lines.
    EXPECT_FALSE(t.contains(QStringLiteral("Edit_OznObchReg1")));
}

// Every record built here carries ObchRegist, so the check that no register line appears has
// something to catch. There is no street key, and Edit_Ulica is compared only for the empty
// record.
QVariantMap zaznam(const QString& nazov, const QString& supisne, const QString& orientacne)
{
    return {{QStringLiteral("Nazov"), nazov},          {QStringLiteral("SupisneCislo"), supisne},
            {QStringLiteral("OrientacneCislo"), orientacne}, {QStringLiteral("Dic"), QStringLiteral("2020123456")},
            {QStringLiteral("ObchRegist"), QStringLiteral("OR Bratislava")}};
}

// Exactly as long as the first name line: 37 letters fit, and a 38th is the first to move to the
// second line.
const QString k37 = QString(37, QLatin1Char('a'));

// The third name has 37 + 37 + 2 letters: the second line takes letters 38 to 74 and "cc" is lost.
// The house number joins both parts with a slash ("12/3a"), leaves the slash out when the second
// is empty ("12"), and with both empty the box is not touched.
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

// The statement is dated by the end of its year, whatever day it is
// printed; only the day it is drawn up is today.
TEST(DatumyTest, TheEndOfTheYearTodayAndThePeriodsOfTheYearAndTheOneBefore)
{
    // The expected texts for one accounting year: rokOd and predch are the two-digit year and the
    // one before it.
    struct Case {
        const char* rok;
        const char* rokOd;
        const char* predch;
        const char* den; // of the statement's date
    };
    // For 2000 the year before is "99", so it must come from the full year and not from the two
    // digits. A year that is no number empties the statement's date and the year boxes, while the
    // months of the periods and today's date are still filled.
    const QList<Case> cases = {
        {"2013", "13", "12", "31"}, {"2014", "14", "13", "31"}, {"2000", "00", "99", "31"}, {"x", "", "", ""}};
    for (const Case& c : cases) {
        Texty t;
        // Today is passed in as 7 March 2015, a year none of the cases uses, so a box that mixes
        // up today and the statement's year shows.
        vykaz2013::naplnitDatumy(QDate(2015, 3, 7), QString::fromLatin1(c.rok), t);
        const QList<QPair<const char*, const char*>> boxy = {
            {"Edit_Den01", c.den},         {"Edit_Mesiac01", *c.den ? "12" : ""}, {"Edit_Rok01", c.rokOd},
            {"Edit_ZostavenyDen", "07"},   {"Edit_ZostavenyMesiac", "03"}, {"Edit_ZostavenyRok", "15"},
            {"Edit_MesiacOd", "01"},       {"Edit_MesiacDo", "12"},        {"Edit_PedObdMesiacOd", "01"},
            {"Edit_PedObdMesiacDo", "12"}, {"Edit_RokOd", c.rokOd},        {"Edit_RokDo", c.rokOd},
            {"Edit_PedObdRokOd", c.predch}, {"Edit_PedObdRokDo", c.predch},
        };
        // A missing box also reads as an empty text here, so for "x" the test accepts both a box
        // written empty and one not written.
        for (const auto& [box, text] : boxy)
            EXPECT_EQ(t.value(QString::fromLatin1(box)), QString::fromLatin1(text)) << c.rok << ' ' << box;
    }
}

class MinulyRokTest : public vzs2013test::Rok2014Test {};

TEST_F(MinulyRokTest, LastYearsDatabaseIsOpenedReadOnlyWhenItIsThere)
{
    // Nothing has been made for 2013 yet: the check says no and the opening returns null without
    // throwing, yet the path is already known.
    EXPECT_FALSE(vykaz2013::existujeMinulyRok());
    EXPECT_EQ(vykaz2013::otvoritMinulyRok(), nullptr);
    EXPECT_TRUE(vykaz2013::cestaMinulehoRoka().endsWith(QStringLiteral("WivoDB2013/WivoDB2013.add")));

    rok2013([](db::Connection&) {});
    // The bytes are compared only after the inner block has closed the connection, so a write made
    // on closing would show too.
    const QByteArray pred = vzs2013test::obsah(cesta2013());
    {
        const std::unique_ptr<db::Connection> c = vykaz2013::otvoritMinulyRok();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isReadOnly());
        EXPECT_ANY_THROW(c->exec(QStringLiteral("DELETE FROM tbVykaz")));
    }
    EXPECT_EQ(vzs2013test::obsah(cesta2013()), pred);

    // The accounting year sits in a process-wide singleton, and the checks above need it to be
    // 2014, so it is changed last. A year that is no number has no year before it, and the path is
    // empty.
    CGlobalVar::instance().setUctovanyRok(QStringLiteral("x"));
    EXPECT_EQ(vykaz2013::cestaMinulehoRoka(), QString());
}

// Last year's database is this organisation's by the IČO its tbOrg names,
// as opening a year checks it; another organisation's, or one that names
// none, counts as missing and is named with why, and is never opened.
TEST_F(MinulyRokTest, AnotherOrganisationsDatabaseCountsAsMissingAndIsNamed)
{
    // An empty sql keeps the database as rok2013 makes it. The IČO is compared with its blanks,
    // which is why the message shows two spaces before 12345678. When both the organisation and
    // the year are wrong, the organisation is the one reported.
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
        // Opening it would make 2012 the accounting year.
        {"another year's", "UPDATE tbUctObdRok SET UctRok = 2012", false,
         " patrí inému roku (rok 2012, minulý rok je 2013)"},
        {"no year", "UPDATE tbUctObdRok SET UctRok = NULL", false,
         " patrí inému roku (neuvádza rok, minulý rok je 2013)"},
        {"no year table", "DROP TABLE tbUctObdRok", false, " sa nedá prečítať"},
        {"another organisation's of another year",
         "UPDATE tbOrg SET Ico = '87654321'; UPDATE tbUctObdRok SET UctRok = 2012", false,
         " patrí inej organizácii (IČO 87654321, táto organizácia má IČO 12345678)"},
    };
    // Each round needs a new database from rok2013: the case after DROP TABLE tbOrg expects a
    // complaint about the year, which is reached only with the organisation in place again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rok2013([&c](db::Connection& conn) {
            if (*c.sql)
                conn.exec(QString::fromUtf8(c.sql));
        });
        const QByteArray pred = vzs2013test::obsah(cesta2013());
        QString upozornenie;
        // The reason comes back through the optional pointer and must stay empty when the database
        // is accepted.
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

// A link or a second name at last year's database where the group may
// write, or a link on the way to it, is never read through: it counts as
// missing, told by the file-access rule's own sentence with its code, and
// what it leads to stays as it was.
TEST_F(MinulyRokTest, ALinkAtLastYearsDatabaseIsToldByTheRulesSentenceWithItsCode)
{
    // The real file ends up in this directory, outside the folder where last year's database is
    // looked for, and goes away with it.
    QTemporaryDir vonku;
    const QString priecinok = QFileInfo(cesta2013()).absolutePath();
    // pripravit moves the database's content to skutocna and leaves a link at the expected path.
    // It returns void because the ASSERT macros use a bare return.
    const struct {
        const char* name;
        std::function<void(const QString& skutocna)> pripravit;
        QString veta; // what the rule says first
    } cases[] = {
        {"a link at the file",
         [&](const QString& skutocna) {
             ASSERT_TRUE(QFile::rename(cesta2013(), skutocna));
             ASSERT_TRUE(QFile::link(skutocna, cesta2013()));
         },
         cesta2013() + QStringLiteral(" je odkaz na iné miesto.")},
        {"a second name of the file",
         [&](const QString& skutocna) {
             ASSERT_TRUE(QFile::copy(cesta2013(), skutocna));
             ASSERT_TRUE(QFile::remove(cesta2013()));
             // The system call is used because QFile::link makes a symbolic link on Unix. A hard
             // link works only within one file system, so both directories must be on the same
             // one.
             ASSERT_EQ(::link(QFile::encodeName(skutocna).constData(), QFile::encodeName(cesta2013()).constData()),
                       0);
         },
         QStringLiteral("Súbor ") + cesta2013() + QStringLiteral(" má viac mien (pevné odkazy)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString skutocna =
            vonku.filePath(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')));
        rok2013([](db::Connection&) {});
        c.pripravit(skutocna);
        // Mode 02770 lets the group write to the folder, the condition under which a second name
        // is refused. It is set after the preparation and put back to 0700 before the next round.
        ASSERT_TRUE(testsupport::setMode(priecinok, 02770));
        const QByteArray pred = vzs2013test::obsah(skutocna);
        const vykaz::MinulyRok m = vykaz::zistitMinulyRok();
        EXPECT_FALSE(m.existuje);
        EXPECT_TRUE(m.upozornenie.startsWith(c.veta)) << m.upozornenie.toStdString();
        EXPECT_EQ(m.kod, QStringLiteral("078"));
        EXPECT_EQ(vykaz2013::otvoritMinulyRok(), nullptr);
        EXPECT_EQ(vzs2013test::obsah(skutocna), pred);
        ASSERT_TRUE(testsupport::setMode(priecinok, 0700));
        // This removes only the name at the expected path, not the file in vonku, so the next
        // round starts with that path free.
        QFile::remove(cesta2013());
    }
}

} // namespace
