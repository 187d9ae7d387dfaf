/*
 * Checks the column layouts of the temporary print tables that CControlTempTable creates for the
 * balance sheet and the profit and loss statement. WorkTablesVykazy supplies 40 header columns and
 * lists of column names; a creator turns them into a WorkTable on the connection, owned by the
 * form passed in. The tests compare the expected strings with the object's own columns and with
 * what SQLite reports for the temp schema. The last two tests force a failure and check the trail
 * in the exception's message. Each creation needs a name not yet in use on the connection.
 */
#include "ControlTempTableU.h"

#include "DbConnection.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "YearDbFixture.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

CControlTempTable& ctt() { return CControlTempTable::instance(); }

QString tbName() { return worktable::stampedName(QStringLiteral("#tlacVykaz")); }

// "Name:S15", "Name:F", "Name:B".
QString describe(const WorkColumn& c)
{
    // A float carries its display format and a text its width, so an expected "r011:F" also
    // demands an empty format. Any type but these three gives ":?", which no literal expectation
    // here contains.
    switch (c.type) {
    case ftString: return c.name + QStringLiteral(":S") + QString::number(c.width);
    case ftFloat: return c.name + QStringLiteral(":F") + c.displayFormat;
    case ftBoolean: return c.name + QStringLiteral(":B");
    default: return c.name + QStringLiteral(":?");
    }
}

QStringList describe(const QList<WorkColumn>& columns)
{
    QStringList out;
    for (const WorkColumn& c : columns)
        out << describe(c);
    return out;
}

// The balance sheet lists of the 2013 layout: "Dic<k+1>" alone at the head
// of each list, four columns up to line 065, two after, an empty eighth.
QList<QStringList> zoznamySuvaha2013()
{
    // First and last line of each page. Pages 1 to 4 have 14 lines of four columns, 56 names and
    // the head. Page 5 has 9 lines of four and 4 of two, 44 names and the head. With two pages of
    // 28 two-column lines that makes 387 names, and with the 40 header columns the 427 expected
    // below.
    const int hranice[][2] = {{1, 14}, {15, 28}, {29, 42}, {43, 56}, {57, 69}, {70, 97}, {98, 125}};
    QList<QStringList> out;
    for (int k = 0; k < 7; ++k) {
        QStringList z{QStringLiteral("Dic%1").arg(k + 2)};
        for (int r = hranice[k][0]; r <= hranice[k][1]; ++r) {
            const QString n = QStringLiteral("r%1").arg(r, 3, 10, QLatin1Char('0'));
            if (r <= 65)
                z << n + "Brutto" << n + "Korekcia" << n + "Netto2" << n + "Netto3";
            else
                z << n + "Bezne" << n + "Predch";
        }
        out << z;
    }
    out << QStringList{};
    return out;
}

class VykazyWorkTables : public testsupport::YearDbTest {
protected:
    // Reads the names from the database and not from the object, so a column that the WorkTable
    // lists but the table lacks would show. The 'temp' argument limits the lookup to temporary
    // tables, and cid gives the order of the columns.
    QStringList tableColumns(const WorkTable* t)
    {
        QStringList out;
        for (const QVariantMap& r : year.rows(QStringLiteral("SELECT name FROM pragma_table_info(?, 'temp') ORDER BY cid"),
                                              {t->tableName()}))
            out << r.value(QStringLiteral("name")).toString();
        return out;
    }

    // Owns the tables a test creates. As a member of the derived fixture it is destroyed before
    // the members of the base fixture, and its child WorkTables go with it.
    QObject form;
};

} // namespace

TEST_F(VykazyWorkTables, HeaderColumns)
{
    const QStringList h = describe(WorkTablesVykazy::hlavickaVykazuColumns());
    ASSERT_EQ(h.size(), 40);
    EXPECT_EQ(h.mid(0, 14), (QStringList{"Den01:S2", "Mesiac01:S2", "Rok01:S2", "Dic:S15", "Ico:S15", "SKNace01:S2",
                                         "SKNace02:S2", "SKNace03:S1", "CheckBRiadna:B", "CheckBMimoriadna:B",
                                         "CheckBZostavena:B", "CheckBSchvalena:B", "CheckBpriebezna:B",
                                         "MesiacOd:S2"}));
    EXPECT_EQ(h.mid(20, 14), (QStringList{"PedObdRokDo:S2", "ObchMeno01:S37", "ObchMeno02:S37", "Ulica:S37",
                                          "Cislo:S8", "Psc:S5", "OznObchReg1:S37", "OznObchReg2:S37", "Obec:S31",
                                          "TelPredCislo:S4", "TelCislo:S8", "FaxPredcislo:S4", "FaxCislo:S8",
                                          "EMail:S37"}));
    EXPECT_EQ(h.last(), "SchvalenyRok:S2");

    // This creator takes no lists, so its table must be exactly the header, both in the object and
    // in the database.
    WorkTable* t = ctt().CreateSuvahaSelfTlacTbTable1(year.conn(), &form, tbName());
    EXPECT_EQ(describe(t->columns()), h);
    EXPECT_EQ(tableColumns(t), t->columnNames());
    // The forms write CheckBPriebezna: found without regard to case.
    EXPECT_EQ(t->columnIndex(QStringLiteral("CheckBPriebezna")), 12);
}

TEST_F(VykazyWorkTables, TheFormsLists)
{
    const QList<QStringList> vzs = WorkTablesVykazy::zoznamyVykazZiskovAStrat();
    ASSERT_EQ(vzs.size(), 3);
    EXPECT_EQ(vzs[0].size(), 55);
    EXPECT_EQ(vzs[1].size(), 55);
    EXPECT_EQ(vzs[2].size(), 15);
    EXPECT_EQ(vzs[0].mid(0, 5), (QStringList{"Dic2", "r011", "r012", "r021", "r022"}));
    EXPECT_EQ(vzs[0].last(), "r272");
    EXPECT_EQ(vzs[1].mid(0, 3), (QStringList{"Dic3", "r281", "r282"}));
    EXPECT_EQ(vzs[2].mid(0, 3), (QStringList{"Dic4", "r551", "r552"}));
    EXPECT_EQ(vzs[2].last(), "r612");

    const QList<QStringList> suv = WorkTablesVykazy::zoznamySuvaha2015();
    ASSERT_EQ(suv.size(), 8);
    QList<int> sizes;
    for (const QStringList& z : suv)
        sizes << z.size();
    EXPECT_EQ(sizes, (QList<int>{58, 58, 58, 58, 58, 56, 58, 58}));
    EXPECT_EQ(suv[0].mid(0, 6), (QStringList{"Dic2", "Ico2", "r001Brutto", "r001Korekcia", "r001Netto2", "r001Netto3"}));
    EXPECT_EQ(suv[5].mid(0, 3), (QStringList{"Dic7", "Ico7", "r071Brutto"}));
    EXPECT_EQ(suv[5].mid(33, 4), (QStringList{"r078Netto3", "r079Bezne", "r079Predch", "r080Bezne"}));
    EXPECT_EQ(suv[7].mid(0, 3), (QStringList{"Dic9", "Ico9", "r118Bezne"}));
    EXPECT_EQ(suv[7].last(), "r145Predch");
}

// The single-row tables: header, then a float column per list name in
// list order, the page heads as texts; no display formats.
TEST_F(VykazyWorkTables, SingleRowTablesHaveTheListsColumns)
{
    const QList<QStringList> vzs = WorkTablesVykazy::zoznamyVykazZiskovAStrat();
    const QList<QStringList> s2013 = zoznamySuvaha2013();
    const struct {
        const char* what;
        // Deferred, so that the table is created inside the loop under the SCOPED_TRACE of its
        // case. The lambdas hold vzs and s2013 by reference; both are declared before the array
        // and outlive it.
        std::function<WorkTable*()> create;
        QStringList names;
        // Total including the 40 header columns: 40 + 55 + 55 + 15 = 165 for profit and loss, 40 +
        // 462 = 502 for the 2015 balance sheet, and just 40 when the lists are empty.
        int columns;
        QStringList pageHeads;
    } cases[] = {
        {"profit and loss", [&] { return ctt().CreateAdsTableTlacVykazZiskovAStrat(year.conn(), &form, tbName(),
                                                                                  vzs[0], vzs[1], vzs[2]); },
         vzs[0] + vzs[1] + vzs[2], 165, {"Dic2", "Dic3", "Dic4"}},
        {"balance sheet 2015",
         [&] { return ctt().CreateAdsTableTlacSuvaha(year.conn(), &form, tbName(), WorkTablesVykazy::zoznamySuvaha2015()); },
         [] { QStringList all; for (const QStringList& z : WorkTablesVykazy::zoznamySuvaha2015()) all << z; return all; }(),
         502, {"Dic2", "Ico2", "Dic3", "Ico3", "Dic4", "Ico4", "Dic5", "Ico5", "Dic6", "Ico6", "Dic7", "Ico7", "Dic8",
               "Ico8", "Dic9", "Ico9"}},
        {"balance sheet 2013", [&] { return ctt().CreateAdsTableTlacSuvaha(year.conn(), &form, tbName(), s2013); },
         [&] { QStringList all; for (const QStringList& z : s2013) all << z; return all; }(),
         427, {"Dic2", "Dic3", "Dic4", "Dic5", "Dic6", "Dic7", "Dic8"}},
        {"balance sheet, two lists only",
         [&] { return ctt().CreateAdsTableTlacSuvaha(year.conn(), &form, tbName(), {{"Dic2", "r001Brutto"}, {"Dic3"}}); },
         {"Dic2", "r001Brutto", "Dic3"}, 43, {"Dic2", "Dic3"}},
        {"profit and loss, empty lists",
         [&] { return ctt().CreateAdsTableTlacVykazZiskovAStrat(year.conn(), &form, tbName(), {}, {}, {}); },
         {}, 40, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkTable* t = c.create();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->parent(), &form);
        EXPECT_TRUE(t->exists());
        ASSERT_EQ(t->columns().size(), c.columns);
        EXPECT_EQ(tableColumns(t), t->columnNames());
        EXPECT_EQ(describe(t->columns().mid(0, 40)), describe(WorkTablesVykazy::hlavickaVykazuColumns()));

        // heads collects the page heads in the order of names. Comparing it with pageHeads proves
        // that each listed head occurs once and in that order, so a mistyped head in a case cannot
        // slip through as a float column.
        QStringList expected, heads;
        for (const QString& n : c.names) {
            const bool head = c.pageHeads.contains(n);
            expected << n + (head ? QStringLiteral(":S15") : QStringLiteral(":F"));
            if (head)
                heads << n;
        }
        EXPECT_EQ(describe(t->columns().mid(40)), expected);
        EXPECT_EQ(heads, c.pageHeads);
        EXPECT_TRUE(t->displayFormats().values().join(QString()).isEmpty());
    }
}

TEST_F(VykazyWorkTables, AbbreviatedPrintTables)
{
    WorkTable* t2 = ctt().CreateSuvahaSelfTlacTbTable2(year.conn(), &form, tbName());
    EXPECT_EQ(describe(t2->columns()), (QStringList{"Popis:S90", "RiadokC:S3", "Brutto:S12", "Netto2:S12",
                                                    "Korekcia:S12", "Netto3:S12"}));
    EXPECT_EQ(tableColumns(t2), t2->columnNames());
    WorkTable* t3 = ctt().CreateSuvahaSelfTlacTbTable3(year.conn(), &form, tbName());
    EXPECT_EQ(describe(t3->columns()), (QStringList{"Popis:S90", "RiadokC:S3", "Bezne:S12", "Predch:S12"}));
    EXPECT_EQ(tableColumns(t3), t3->columnNames());

    // The amounts of this table are texts of 12 characters, so "1234.50" comes back with its
    // trailing zero. Predch is left out of the row on purpose of nothing: a row need not name
    // every column.
    t3->appendRow({{"Popis", QStringLiteral("Výsledok hospodárenia")}, {"RiadokC", "061"}, {"Bezne", "1234.50"}});
    const QVariantMap r = year.rows(QStringLiteral("SELECT * FROM ") + t3->sqlName()).value(0);
    EXPECT_EQ(r["RiadokC"], "061");
    EXPECT_EQ(r["Bezne"], "1234.50");
}

// An IČO at a page head keeps its leading zeros; an amount is a number.
TEST_F(VykazyWorkTables, PageHeadKeepsTheTextOfAnIco)
{
    const QList<QStringList> suv = WorkTablesVykazy::zoznamySuvaha2015();
    WorkTable* t = ctt().CreateAdsTableTlacSuvaha(year.conn(), &form, tbName(), suv);
    // Covers the header's Ico and the page head Ico2. Read as a number, "00123456" would become
    // 123456 and differ from the expected text. The amounts 1500.25 and -12.5 are exact in binary,
    // so the doubles can be compared for equality.
    t->appendRow({{"Ico", "00123456"}, {"Ico2", "00123456"}, {"Dic9", "2020123456"}, {"r001Brutto", "1500.25"}});
    const QVariantMap r = year.rows(QStringLiteral("SELECT * FROM ") + t->sqlName()).value(0);
    EXPECT_EQ(r["Ico"], QVariant(QStringLiteral("00123456")));
    EXPECT_EQ(r["Ico2"], QVariant(QStringLiteral("00123456")));
    EXPECT_EQ(r["Dic9"], QVariant(QStringLiteral("2020123456")));
    EXPECT_EQ(r["r001Brutto"].toDouble(), 1500.25);

    const QList<QStringList> vzs = WorkTablesVykazy::zoznamyVykazZiskovAStrat();
    WorkTable* v = ctt().CreateAdsTableTlacVykazZiskovAStrat(year.conn(), &form, tbName(), vzs[0], vzs[1], vzs[2]);
    v->appendRow({{"Dic4", "0020123456"}, {"r611", "-12.5"}});
    const QVariantMap rv = year.rows(QStringLiteral("SELECT * FROM ") + v->sqlName()).value(0);
    EXPECT_EQ(rv["Dic4"], QVariant(QStringLiteral("0020123456")));
    EXPECT_EQ(rv["r611"].toDouble(), -12.5);
}

// A name twice (in a list, across lists, or equal to a header column in any
// case) fails by the trail; the object stays with the form and no table is
// left.
TEST_F(VykazyWorkTables, RepeatedNameFailsWithTrail)
{
    // Has to live through all the cases: its empty shown() at the end proves that the failures
    // travel by exception and put up no message.
    ui::ScriptedMessages scripted;
    const struct {
        const char* what;
        std::function<WorkTable*(const QString&)> create;
        const char* column;
        const char* location;
    } cases[] = {
        {"twice in a list",
         [&](const QString& n) {
             return ctt().CreateAdsTableTlacVykazZiskovAStrat(year.conn(), &form, n, {"r011", "r011"}, {}, {});
         },
         "r011", "CreateAdsTableTlacVykazZiskovAStrat"},
        {"across lists",
         [&](const QString& n) {
             return ctt().CreateAdsTableTlacVykazZiskovAStrat(year.conn(), &form, n, {"Dic2"}, {}, {"r611", "dic2"});
         },
         "Dic2", "CreateAdsTableTlacVykazZiskovAStrat"},
        {"a header column",
         [&](const QString& n) {
             return ctt().CreateAdsTableTlacSuvaha(year.conn(), &form, n, {{"r001Brutto"}, {}, {"Obec"}});
         },
         "Obec", "CreateAdsTableTlacSuvaha"},
        {"a header column, other case",
         [&](const QString& n) { return ctt().CreateAdsTableTlacSuvaha(year.conn(), &form, n, {{"ico"}}); }, "Ico",
         "CreateAdsTableTlacSuvaha"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = form.children().size();
        const QString name = tbName();
        try {
            c.create(name);
            ADD_FAILURE() << "no failure";
        } catch (const platform::PlainException& e) {
            EXPECT_EQ(e.className(), "Exception");
            EXPECT_TRUE(e.message().contains(QStringLiteral("duplicate column name"), Qt::CaseInsensitive))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.column), Qt::CaseInsensitive));
            // The trail follows the database's own text: " - ", then EDatabaseError and
            // CControlTempTable without a separator, a dot, the creator's name and a closing
            // blank. endsWith needs that blank too.
            EXPECT_TRUE(e.message().endsWith(QStringLiteral(" - EDatabaseErrorCControlTempTable.")
                                             + QString::fromLatin1(c.location) + QLatin1Char(' ')))
                << e.message().toStdString();
        }
        // The WorkTable is already a child of the form when creating its table fails, so a failed
        // call still adds one child, which the form frees. The count is taken anew in each round
        // because the children add up over the cases.
        EXPECT_EQ(form.children().size(), before + 1);
        EXPECT_FALSE(year.conn().tables(QStringLiteral("temp")).contains(name, Qt::CaseInsensitive));
    }
    EXPECT_TRUE(scripted.shown().isEmpty());
}

// A table of the name still on the connection fails the same way, for the
// creators without lists too.
TEST_F(VykazyWorkTables, NameInUseFailsWithTrail)
{
    const QString name = tbName();
    // This table holds the name for the whole test, since the form keeps it. The creators then
    // collide whatever their layout: the second with equal columns, the other two with different
    // ones.
    ctt().CreateSuvahaSelfTlacTbTable2(year.conn(), &form, name);
    const struct {
        const char* location;
        std::function<WorkTable*()> create;
    } cases[] = {
        {"CreateSuvahaSelfTlacTbTable1", [&] { return ctt().CreateSuvahaSelfTlacTbTable1(year.conn(), &form, name); }},
        {"CreateSuvahaSelfTlacTbTable2", [&] { return ctt().CreateSuvahaSelfTlacTbTable2(year.conn(), &form, name); }},
        {"CreateSuvahaSelfTlacTbTable3", [&] { return ctt().CreateSuvahaSelfTlacTbTable3(year.conn(), &form, name); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        try {
            c.create();
            ADD_FAILURE() << "no failure";
        } catch (const platform::PlainException& e) {
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("CControlTempTable.") + QString::fromLatin1(c.location)
                                             + QLatin1Char(' ')))
                << e.message().toStdString();
        }
    }
}
