/*
 * Creates the work table of the VAT return in four layouts and compares its columns with those
 * expected. A list of layouts drives the main checks: it pairs a creator, wrapped to one common
 * call shape, with the line names to pass in and the column counts to expect. A created table is
 * header columns, then the caller's lines, then check boxes, and the tests cut the column list at
 * those borders. Further tests store a row, pass duplicate names and check the 2025 line lists.
 * The tables are children of the fixture's form and go with it.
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

QString tbName() { return worktable::stampedName(QStringLiteral("#danPriznanie")); }

// "r01", "r02", ... "r<last>".
QStringList riadky(int last)
{
    QStringList out;
    for (int i = 1; i <= last; ++i)
        out << QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

// The two leading names count as lines too, so nazvyDo2021(38) has 40 entries and nazvyDo2021(37)
// has 39.
QStringList nazvyDo2021(int last) { return QStringList{QStringLiteral("DPID2"), QStringLiteral("Dic2")} + riadky(last); }

// "Name:S50", "Name:B".
QString describe(const WorkColumn& c)
{
    // Width is written for text columns only; a type other than these two becomes a question mark
    // and so fails the comparison.
    switch (c.type) {
    case ftString: return c.name + QStringLiteral(":S") + QString::number(c.width);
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

// The creators as one shape: two lists, the second used by 2025 only.
using Creator = std::function<WorkTable*(db::Connection&, QObject*, const QString&, const QStringList&,
                                         const QStringList&)>;

// Drops the second list, as this creator takes one; the wrappers for 2018 and 2021 do the same.
Creator pred2018()
{
    return [](db::Connection& c, QObject* com, const QString& n, const QStringList& a, const QStringList&) {
        return ctt().CreateAdsTableTlacDanovepriznanie(c, com, n, a);
    };
}
Creator v2018()
{
    return [](db::Connection& c, QObject* com, const QString& n, const QStringList& a, const QStringList&) {
        return ctt().CreateAdsTableTlacDanovepriznanie2018(c, com, n, a);
    };
}
Creator v2021()
{
    return [](db::Connection& c, QObject* com, const QString& n, const QStringList& a, const QStringList&) {
        return ctt().CreateAdsTableTlacDanovepriznanie2021(c, com, n, a);
    };
}
Creator v2025()
{
    return [](db::Connection& c, QObject* com, const QString& n, const QStringList& a, const QStringList& b) {
        return ctt().CreateAdsTableTlacDanovepriznanie2025(c, com, n, a, b);
    };
}

// `hlavicka` is the number of header columns and so also the index of the first line column.
// `columns` is the sum of header, both name lists and check boxes; `checkBoxes` names the last
// part in table order, separated by single spaces.
struct Layout {
    const char* name;
    Creator create;
    QStringList nazvy1;
    QStringList nazvy2;
    int columns;
    int hlavicka;
    const char* checkBoxes;
};

QList<Layout> layouts()
{
    // The totals add up as 37 + 40 + 6 = 83, 38 + 40 + 6 = 84, 38 + 39 + 9 = 86 and 38 + 65 + 9 =
    // 112; a change to a line list or the check boxes needs its total changed too.
    return {
        {"before 2018", pred2018(), nazvyDo2021(38), {}, 83, 37,
         "CheckBoxR26 CheckBoxR27 CheckBoxR28 CheckBoxR32 CheckBoxR37 CheckBoxR38"},
        {"2018 and 2020", v2018(), nazvyDo2021(38), {}, 84, 38,
         "CheckBoxR26 CheckBoxR27 CheckBoxR28 CheckBoxR32 CheckBoxR37 CheckBoxR38"},
        {"2021", v2021(), nazvyDo2021(37), {}, 86, 38,
         "CheckBoxR24 CheckBoxR25 CheckBoxR26 CheckBoxR27 CheckBoxR28 CheckBoxR29 CheckBoxR33 CheckBoxR36 CheckBoxR37"},
        {"2025", v2025(), WorkTablesVatReturn::nazvyStrana2_2025(), WorkTablesVatReturn::nazvyStrana3_2025(), 112, 38,
         "CheckBoxR24 CheckBoxR25 CheckBoxR26 CheckBoxR27 CheckBoxR28 CheckBoxR29 CheckBoxR33 CheckBoxR36 CheckBoxR37"},
    };
}

class VatReturnWorkTables : public testsupport::YearDbTest {
protected:
    // Asks SQLite itself for the columns, so the real table is checked apart from the WorkTable's
    // own description; cid is the column's position.
    QStringList tableColumns(const WorkTable* t)
    {
        QStringList out;
        for (const QVariantMap& r : year.rows(QStringLiteral("SELECT name FROM pragma_table_info(?, 'temp') ORDER BY cid"),
                                              {t->tableName()}))
            out << r.value(QStringLiteral("name")).toString();
        return out;
    }

    QObject form;
};

} // namespace

// Header, the lines in the caller's order as texts of 14, the layout's check
// boxes; the table on the connection has exactly the columns described.
TEST_F(VatReturnWorkTables, EachLayoutHasItsColumnsInOrder)
{
    ui::ScriptedMessages scripted;
    for (const Layout& k : layouts()) {
        SCOPED_TRACE(k.name);
        WorkTable* t = k.create(year.conn(), &form, tbName(), k.nazvy1, k.nazvy2);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->parent(), &form);
        EXPECT_EQ(t->columns().size(), k.columns);
        EXPECT_EQ(tableColumns(t), t->columnNames());

        const QStringList nazvy = k.nazvy1 + k.nazvy2;
        // For 2021 the lines are columns 38 to 76, counted from 0, and the check boxes begin at 38
        // + 39 = 77.
        const QList<WorkColumn> lines = t->columns().mid(k.hlavicka, nazvy.size());
        QStringList expectedLines;
        for (const QString& n : nazvy)
            expectedLines << n + QStringLiteral(":S14");
        EXPECT_EQ(describe(lines), expectedLines);

        QStringList checks;
        for (const WorkColumn& c : t->columns().mid(k.hlavicka + nazvy.size()))
            checks << describe(c);
        // Turns "CheckBoxR26 CheckBoxR27" into "CheckBoxR26:B CheckBoxR27:B"; the last name has no
        // space after it and gets its suffix separately.
        EXPECT_EQ(checks.join(QLatin1Char(' ')),
                  QString::fromLatin1(k.checkBoxes).replace(QLatin1Char(' '), QStringLiteral(":B ")) + ":B");
    }
    EXPECT_TRUE(scripted.shown().isEmpty());
}

// The two 69aa agents are distinct flags; the layout before 2018 has a fax
// and neither e-mail.
TEST_F(VatReturnWorkTables, HeaderColumns)
{
    const QStringList h = describe(WorkTablesVatReturn::hlavickaColumns());
    ASSERT_EQ(h.size(), 38);
    EXPECT_EQ(h.mid(0, 4), (QStringList{"DPID:S10", "DIC:S10", "DanUradMeno:S50", "CheckBoxDrPrRiad:B"}));
    EXPECT_EQ(h.mid(16, 4), (QStringList{"CheckBoxzdanosobOdpDane:B", "CheckBoxDanZastDovozTovar:B",
                                         "CheckBoxBezPovinnNarokOdpDan:B", "CheckBoxDanZastaaDovozTovar:B"}));
    EXPECT_EQ(h.mid(28, 10), (QStringList{"TelPredCislo:S4", "TelCislo:S13", "Email:S100", "OpravnenaOsoba:S37",
                                          "OprOsobTelPredCislo:S4", "OprOsobTelCislo:S13", "OprOsobEmail:S40",
                                          "DtDen:S2", "DtMes:S2", "DtRok:S4"}));

    // With no line names the table is the header and six check boxes, 43 columns. Compared with
    // hlavickaColumns the header lacks one flag and two e-mails and gains two fax columns: 38 - 3
    // + 2 = 37.
    WorkTable* t = ctt().CreateAdsTableTlacDanovepriznanie(year.conn(), &form, tbName(), {});
    const QStringList p = describe(t->columns());
    ASSERT_EQ(p.size(), 37 + 6);
    EXPECT_EQ(p.mid(18, 2), (QStringList{"CheckBoxBezPovinnNarokOdpDan:B", "ObchMeno01:S37"}));
    EXPECT_EQ(p.mid(27, 10), (QStringList{"TelPredCislo:S4", "TelCislo:S13", "FaxPredcislo:S4", "FaxCislo:S8",
                                          "OpravnenaOsoba:S37", "OprOsobTelPredCislo:S4", "OprOsobTelCislo:S13",
                                          "DtDen:S2", "DtMes:S2", "DtRok:S4"}));
    EXPECT_EQ(t->columnIndex(QStringLiteral("DanUradMeno")), 2);
    EXPECT_EQ(t->column(QStringLiteral("DanUradMeno"))->width, 50);
}

// A form's fields reach the table whole: the widest texts of the four mended
// columns, and the flags as logicals.
TEST_F(VatReturnWorkTables, RowTakesTheFormsTexts)
{
    WorkTable* t = ctt().CreateAdsTableTlacDanovepriznanie2021(year.conn(), &form, tbName(), nazvyDo2021(37));
    const QString urad = QStringLiteral("Daňový úrad pre vybrané daňové subjekty Bratislava");
    const QString mail = QStringLiteral("uctovnicka.opravnena@priklad-firma.sk");
    t->appendRow({{"DanUradMeno", urad},
                  {"TelCislo", "+421912345678"},
                  {"OprOsobTelCislo", "+421905111222"},
                  {"OprOsobEmail", mail},
                  {"CheckBoxDrPrRiad", "True"},
                  {"r01", "1234,50"}});
    // value(0) yields an empty map if no row was stored, so the checks below fail instead of
    // reading past the list.
    const QVariantMap r = year.rows(QStringLiteral("SELECT * FROM ") + t->sqlName()).value(0);
    EXPECT_EQ(r["DanUradMeno"], urad);
    EXPECT_EQ(r["TelCislo"], "+421912345678");
    EXPECT_EQ(r["OprOsobTelCislo"], "+421905111222");
    EXPECT_EQ(r["OprOsobEmail"], mail);
    EXPECT_EQ(r["CheckBoxDrPrRiad"].toInt(), 1);
    EXPECT_EQ(r["r01"], "1234,50");
    // SQLite does not enforce a declared text length, so the read-back alone proves nothing about
    // the width. The office name fills its 50 characters exactly; the e-mail takes 37 of 40.
    EXPECT_LE(urad.size(), t->column(QStringLiteral("DanUradMeno"))->width);
    EXPECT_LE(mail.size(), t->column(QStringLiteral("OprOsobEmail"))->width);
}

TEST_F(VatReturnWorkTables, EmptyListsGiveHeaderAndCheckBoxesOnly)
{
    for (const Layout& k : layouts()) {
        SCOPED_TRACE(k.name);
        WorkTable* t = k.create(year.conn(), &form, tbName(), {}, {});
        // For 2021 that is 86 - 39 = 47 columns, 38 of the header and 9 check boxes. With the
        // lines gone, the first check box moves up to index `hlavicka`.
        EXPECT_EQ(t->columns().size(), k.columns - k.nazvy1.size() - k.nazvy2.size());
        EXPECT_TRUE(t->exists());
        EXPECT_EQ(t->columns().at(k.hlavicka).name, QString::fromLatin1(k.checkBoxes).section(QLatin1Char(' '), 0, 0));
    }
}

// A name twice (in one list, across the two lists, or equal to a header
// column, in any case) fails by the trail; the object stays with the form
// and no table is left.
TEST_F(VatReturnWorkTables, DuplicateNameFailsWithTrail)
{
    ui::ScriptedMessages scripted;
    const struct {
        const char* what;
        Creator create;
        QStringList a, b;
        const char* column;
        const char* location;
    } cases[] = {
        {"twice in a list", v2018(), {"r01", "r02", "r01"}, {}, "r01", "CreateAdsTableTlacDanovepriznanie2018"},
        {"across the pages", v2025(), {"r17"}, {"r18", "r17"}, "r17", "CreateAdsTableTlacDanovepriznanie2025"},
        {"a header column", pred2018(), {"Obec"}, {}, "Obec", "CreateAdsTableTlacDanovepriznanie"},
        {"a check box, other case", v2021(), {"checkboxr24"}, {}, "CheckBoxR24", "CreateAdsTableTlacDanovepriznanie2021"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Objects from failed cases stay on the form, so the count is taken anew for each case.
        const int before = form.children().size();
        const QString name = tbName();
        try {
            k.create(year.conn(), &form, name, k.a, k.b);
            ADD_FAILURE() << "no failure";
        } catch (const platform::PlainException& e) {
            // The error arrives as a plain Exception; the class of the original error survives
            // inside the message text.
            EXPECT_EQ(e.className(), "Exception");
            EXPECT_TRUE(e.message().contains(QStringLiteral("duplicate column name"), Qt::CaseInsensitive))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(k.column), Qt::CaseInsensitive));
            // The method's trail follows the class name with no separator and ends in a space, as
            // in " - EDatabaseErrorCControlTempTable.CreateAdsTableTlacDanovepriznanie2018 ".
            EXPECT_TRUE(e.message().endsWith(QStringLiteral(" - EDatabaseErrorCControlTempTable.")
                                             + QString::fromLatin1(k.location) + QLatin1Char(' ')))
                << e.message().toStdString();
        }
        EXPECT_EQ(form.children().size(), before + 1);
        EXPECT_FALSE(year.conn().tables(QStringLiteral("temp")).contains(name, Qt::CaseInsensitive));
    }
    EXPECT_TRUE(scripted.shown().isEmpty());
}

TEST_F(VatReturnWorkTables, TheFormsLineLists2025)
{
    const QStringList a = WorkTablesVatReturn::nazvyStrana2_2025();
    const QStringList b = WorkTablesVatReturn::nazvyStrana3_2025();
    // These 37 names and the 28 of the next page are the 65 lines behind the total of 112 in the
    // 2025 layout.
    EXPECT_EQ(a.size(), 37);
    EXPECT_EQ(b.size(), 28);
    EXPECT_EQ(a.mid(0, 6), (QStringList{"DPID2", "Dic2", "r01", "r02", "r01a", "r02a"}));
    // Variants come in pairs here: r09 and r10, then both with a, then both with b, whereas r23 is
    // followed directly by its own a, b and c. Sorting the names would break this order.
    EXPECT_EQ(a.mid(14, 6), (QStringList{"r09", "r10", "r09a", "r10a", "r09b", "r10b"}));
    EXPECT_EQ(a.last(), "r17");
    EXPECT_EQ(b.mid(0, 3), (QStringList{"DPID3", "Dic3", "r18"}));
    EXPECT_EQ(b.mid(10, 5), (QStringList{"r23", "r23a", "r23b", "r23c", "r24"}));
    EXPECT_EQ(b.last(), "r37");
}
