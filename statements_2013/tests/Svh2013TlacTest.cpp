// The 2013-layout balance sheet's print tables: the pre-printed one with
// every box in its field, and the abbreviated one listing every row that
// shows an amount, losses and the last row included.
#include "Svh2013Popisy.h"
#include "Svh2013Tlac.h"

#include "DbQuery.h"
#include "GlobalVarU.h"
#include "PlatformErrors.h"
#include "Report.h"
#include "ReportCatalog.h"
#include "ReportData.h"
#include "ReportOutput.h"
#include "WorkTableU.h"
#include "YearDbFixture.h"
#include "WaitLimit.h"

#include <QFile>
#include <QObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tests call the filling functions directly and read back the tables they make, with no real
// form involved.
class Svh2013TlacTest : public testsupport::YearDbTest {
protected:
    // A bare object stands in as the owner of the work tables: the filling functions make them its
    // children. Being a member of the derived class, it is destroyed before the members of the
    // base, and it deletes any table objects it still owns.
    QObject form;
};

// Rows come in the order they were written. Each row is a map keyed by column name, which loses
// the column order; tests that care about the order ask stlpceTabulky instead.
QList<QVariantMap> riadky(db::Connection& conn, const WorkTable& tabulka)
{
    db::Query q(conn, QStringLiteral("SELECT * FROM ") + tabulka.sqlName() + QStringLiteral(" ORDER BY rowid"));
    QList<QVariantMap> out;
    while (q.next()) {
        QVariantMap r;
        for (int i = 0; i < q.columnCount(); ++i)
            r.insert(q.columnNames()[i], q.value(i));
        out << r;
    }
    return out;
}

QStringList stlpceTabulky(const WorkTable& tabulka)
{
    QStringList out;
    for (const WorkColumn& c : tabulka.columns())
        out << c.name;
    return out;
}

// The caller supplies the LIKE wildcard in the pattern. If the query gives no row the result is
// -1, which cannot be mistaken for the expected count of 0.
int tabuliek(db::Connection& conn, const QString& vzor)
{
    db::Query q(conn, QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table' AND name LIKE ?"));
    q.bind(0, vzor);
    return q.next() ? q.asInt(0) : -1;
}

// Pads a row number to three digits, as the field names have it: 7 gives "007" and 87 gives "087".
QString rrr(int r)
{
    return QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'));
}

// Every row box at "0.00".
svh2013::Texty nuly()
{
    // The columns of a row come from stlpce(r), so asset and liability rows each get their own
    // boxes. Head boxes such as the company name are not included; tests add those they need.
    svh2013::Texty t;
    for (int r = 1; r <= svh2013::kPoslednyRiadok; ++r)
        for (const QString& s : svh2013::stlpce(r))
            t.insert(svh2013::nazovBoxu(r, s), QStringLiteral("0.00"));
    return t;
}

// ---- the pre-printed print ----------------------------------------------------------------

TEST_F(Svh2013TlacTest, ThePagesListTheirRowsInPageOrder)
{
    const QList<QStringList> z = svh2013::zoznamyTlace();
    ASSERT_EQ(z.size(), 8);
    QList<int> velkosti;
    for (const QStringList& l : z)
        velkosti << l.size();
    // An asset page has the tax number and 14 rows of 4 amounts: 1 + 56 = 57. The fifth page has
    // rows 057 to 065 with 4 amounts and 066 to 069 with 2: 1 + 36 + 8 = 45. The next two have 28
    // liability rows of 2 amounts, again 57, and the last page lists nothing.
    EXPECT_EQ(velkosti, (QList<int>{57, 57, 57, 57, 45, 57, 57, 0}));
    EXPECT_EQ(z[0].mid(0, 5), (QStringList{"Dic2", "r001Brutto", "r001Korekcia", "r001Netto2", "r001Netto3"}));
    // Index 0 is the tax number and rows 057 to 064 fill 1 to 32, so row 065 starts at 33 and its
    // Netto2 is at 35. The slice crosses from four amounts a row to two.
    EXPECT_EQ(z[4].mid(35, 5), (QStringList{"r065Netto2", "r065Netto3", "r066Bezne", "r066Predch", "r067Bezne"}));
    EXPECT_EQ(z[4].last(), "r069Predch");
    // The number in the tax field runs two ahead of the list index: list 0 has Dic2, list 5 has
    // Dic7 and list 6 has Dic8.
    EXPECT_EQ(z[5].mid(0, 2), (QStringList{"Dic7", "r070Bezne"}));
    EXPECT_EQ(z[6].first(), "Dic8");
    EXPECT_EQ(z[6].last(), "r125Predch");
    for (const QStringList& l : z)
        for (const QString& n : l)
            EXPECT_FALSE(n.startsWith("Ico")) << n.toStdString();
}

TEST_F(Svh2013TlacTest, EveryFieldHoldsItsBox)
{
    svh2013::Texty texty = nuly();
    // Every Netto3 its own amount, and a sample of the other boxes.
    for (int r = 1; r <= svh2013::kPoslednyAktivny; ++r)
        texty[svh2013::nazovBoxu(r, "Netto3")] = QStringLiteral("%1.%2").arg(r * 100).arg(r % 100, 2, 10, QLatin1Char('0'));
    // The sample takes first and last rows of pages, both signs, single cents and a text with one
    // decimal, so that a shift at a page boundary or a lost sign shows.
    const struct {
        const char* pole;
        const char* box;
        const char* text;
    } sumy[] = {
        {"r001Brutto", "Edit_001Brutto", "123456.78"},  {"r002Korekcia", "Edit_002Korekcia", "-45.10"},
        {"r014Netto2", "Edit_014Netto2", "0.01"},       {"r015Brutto", "Edit_015Brutto", "15.00"},
        {"r028Korekcia", "Edit_028Korekcia", "-0.01"},  {"r033Netto2", "Edit_033Netto2", "33.33"},
        {"r043Brutto", "Edit_043Brutto", "12.5"},       {"r056Netto2", "Edit_056Netto2", "99999999.99"},
        {"r057Korekcia", "Edit_057Korekcia", "57.00"},  {"r065Netto2", "Edit_065Netto2", "-65.00"},
        {"r066Bezne", "Edit_066Bezne", "6600.00"},      {"r069Predch", "Edit_069Predch", "69.69"},
        {"r070Bezne", "Edit_070Bezne", "-700.00"},      {"r087Bezne", "Edit_087Bezne", "-1500.00"},
        {"r087Predch", "Edit_087Predch", "200.00"},     {"r097Predch", "Edit_097Predch", "97.00"},
        {"r098Bezne", "Edit_098Bezne", "98.00"},        {"r117Predch", "Edit_117Predch", "1.17"},
        {"r125Bezne", "Edit_125Bezne", "10.00"},        {"r125Predch", "Edit_125Predch", "-5.00"},
    };
    for (const auto& s : sumy)
        texty[s.box] = s.text;
    texty["Edit_090Bezne"] = "";
    // The trailing space is part of the 40 characters and must arrive too: the name is neither cut
    // nor trimmed.
    const QString meno40 = QStringLiteral("Obchodná spoločnosť Horná Dolná, s.r.o. ");
    ASSERT_EQ(meno40.size(), 40);
    texty.insert({{"Edit_DanIC", "2020123456"}, {"Edit_ICO", "01234567"}, {"Edit_ObchMeno01", meno40},
                  {"Edit_Psc", "811 01"}, {"Edit_Obec", "Bratislava"}, {"Edit_TelPredCislo", "0905"},
                  {"Edit_TelCislo", "123456"}, {"Edit_FaxPredcislo", "02"}, {"Edit_Mail", "uctaren@firma.sk"},
                  {"Edit_MesiacOd", "01"}, {"Edit_RokDo", "14"}});
    // Each page's tax number ends in its own digit, "0201234562" to "0201234568", so that mixed-up
    // pages would show. The leading zero would be lost if the column were numeric.
    for (int k = 2; k <= 8; ++k)
        texty.insert(QStringLiteral("Edit_DicStr%1").arg(k), QStringLiteral("020123456%1").arg(k));

    WorkTable* tabulka = svh2013::naplnitTlac(year.conn(), &form, texty, {{"CheckBox_Riadna", true}});
    ASSERT_NE(tabulka, nullptr);
    EXPECT_EQ(tabulka->parent(), &form);
    // The name is the prefix, 14 digits and, where needed, an underscore with a number.
    EXPECT_TRUE(QRegularExpression("^#SuvahaTlac1[0-9]{14}(_[0-9]+)?$").match(tabulka->tableName()).hasMatch())
        << tabulka->tableName().toStdString();
    const QList<QVariantMap> rs = riadky(year.conn(), *tabulka);
    ASSERT_EQ(rs.size(), 1);
    const QVariantMap& r = rs[0];
    // The seven filled page lists give 6 * 57 + 45 = 387 columns, and the head adds 40.
    ASSERT_EQ(r.size(), 427);
    for (const auto& s : sumy) {
        // The type is checked as well as the value: amounts must be stored as numbers. Both sides
        // of the comparison convert the same text, so exact equality is sound here.
        EXPECT_EQ(r.value(s.pole).typeId(), QMetaType::Double) << s.pole;
        EXPECT_EQ(r.value(s.pole).toDouble(), QString(s.text).toDouble()) << s.pole;
    }
    for (int n = 1; n <= svh2013::kPoslednyAktivny; ++n)
        EXPECT_EQ(r.value("r" + rrr(n) + "Netto3").toDouble(), texty.value(svh2013::nazovBoxu(n, "Netto3")).toDouble())
            << n;
    EXPECT_TRUE(r.value("r090Bezne").isNull()) << "an empty box is no zero";
    EXPECT_EQ(r.value("Dic4").typeId(), QMetaType::QString);
    EXPECT_EQ(r.value("Dic4").toString(), "0201234564") << "text with its leading zero";
    EXPECT_EQ(r.value("Dic8").toString(), "0201234568");
    EXPECT_EQ(r.value("Dic").toString(), "2020123456");
    EXPECT_EQ(r.value("Ico").toString(), "01234567");
    EXPECT_EQ(r.value("TelPredCislo").toString(), "0905");
    EXPECT_EQ(r.value("FaxPredcislo").toString(), "02");
    EXPECT_EQ(r.value("EMail").toString(), "uctaren@firma.sk");
    for (const char* pole : {"OznObchReg1", "OznObchReg2", "CheckBpriebezna"})
        EXPECT_TRUE(r.value(pole).isNull()) << pole;
    // A check box given as true is stored as 1, and one absent from the map as 0, not as null.
    EXPECT_EQ(r.value("CheckBRiadna").toInt(), 1);
    EXPECT_EQ(r.value("CheckBMimoriadna").toInt(), 0);
    EXPECT_EQ(r.value("ObchMeno01").toString(), meno40) << "nothing is cut";
    EXPECT_EQ(r.value("Psc").toString(), "811 01");
}

TEST_F(Svh2013TlacTest, ATextThatIsNoNumberStopsNamingTheBoxAndLeavesNoTable)
{
    // A decimal comma, letters and a space between thousands are all refused. The conversion does
    // not follow local habits: a number here has a decimal point and no grouping.
    const struct {
        const char* box;
        const char* text;
    } cases[] = {{"Edit_043Korekcia", "12,50"}, {"Edit_125Predch", "abc"}, {"Edit_070Bezne", "1 234.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        svh2013::Texty texty = nuly();
        texty[c.box] = c.text;
        try {
            // Reaching the line after this call means that the bad text was accepted, so it is
            // reported as a failure.
            svh2013::naplnitTlac(year.conn(), &form, texty, {});
            ADD_FAILURE() << "filled";
        } catch (const platform::ConvertError& e) {
            EXPECT_TRUE(e.message().contains(c.box)) << e.message().toStdString();
        }
        // The failed filling must clean up after itself on both sides: no table on the connection
        // and no table object left under the owner.
        EXPECT_EQ(tabuliek(year.conn(), "#SuvahaTlac1%"), 0);
        EXPECT_TRUE(form.findChildren<WorkTable*>().isEmpty());
    }
}

// ---- the abbreviated print ----------------------------------------------------------------

TEST_F(Svh2013TlacTest, TheAbbreviatedPrintListsEveryRowThatShowsAnAmount)
{
    // Each case starts from all boxes at 0.00 and lists the rows expected in each table, with
    // their amounts as text.
    struct Case {
        const char* name;
        svh2013::Texty zmeny; // over all boxes at 0.00
        // RiadokC -> the texts in the table's field order
        QList<QPair<QString, QStringList>> aktiva;
        QList<QPair<QString, QStringList>> pasiva;
    };
    // A row is listed when one of its amounts is not zero at two decimals: "0.004", "-0.00" and an
    // empty box do not count, while "-0.01" does. A listed row keeps its texts as they were typed,
    // so "12.5", "7." and even "abc" come through, where the pre-printed table would refuse "abc".
    // Asset amounts stand in the order Brutto, Netto2, Korekcia, Netto3, which is why the -3.00 of
    // row 040 is third.
    const Case cases[] = {
        {"AllZero", {}, {}, {}},
        {"EmptyBoxesAndLessThanACent", {{"Edit_001Brutto", ""}, {"Edit_070Predch", "0.004"}, {"Edit_071Bezne", "-0.00"}},
         {}, {}},
        {"TheLossOfThePeriod", {{"Edit_087Bezne", "-1500.00"}}, {}, {{"087", {"-1500.00", "0.00"}}}},
        {"NegativeEquityRows", {{"Edit_070Bezne", "-20.00"}, {"Edit_072Predch", "-3.00"}, {"Edit_086Bezne", "-0.01"}},
         {}, {{"070", {"-20.00", "0.00"}}, {"072", {"0.00", "-3.00"}}, {"086", {"-0.01", "0.00"}}}},
        {"TheLastRowWithOneAmount", {{"Edit_125Bezne", "10.00"}}, {}, {{"125", {"10.00", "0.00"}}}},
        {"OnlyThePreviousYear", {{"Edit_010Netto3", "500.00"}, {"Edit_010Korekcia", ""}},
         {{"010", {"0.00", "0.00", "", "500.00"}}}, {}},
        {"KeptAsTyped", {{"Edit_005Brutto", "12.5"}, {"Edit_005Netto2", "abc"}, {"Edit_100Predch", "7."}},
         {{"005", {"12.5", "abc", "0.00", "0.00"}}}, {{"100", {"0.00", "7."}}}},
        {"StatementOrderAcrossGaps",
         {{"Edit_065Netto3", "1.00"}, {"Edit_001Brutto", "2.00"}, {"Edit_040Korekcia", "-3.00"},
          {"Edit_125Predch", "4.00"}, {"Edit_066Bezne", "5.00"}, {"Edit_101Bezne", "1234567890.12"}},
         {{"001", {"2.00", "0.00", "0.00", "0.00"}}, {"040", {"0.00", "0.00", "-3.00", "0.00"}},
          {"065", {"0.00", "0.00", "0.00", "1.00"}}},
         {{"066", {"5.00", "0.00"}}, {"101", {"1234567890.12", "0.00"}}, {"125", {"0.00", "4.00"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        svh2013::Texty texty = nuly();
        // Inserting a whole map replaces the values of keys already there, so the changes win over
        // the zeros.
        texty.insert(c.zmeny);
        texty.insert("Edit_ObchMeno01", "Firma s.r.o.");
        const svh2013::TlacSkratena t = svh2013::naplnitTlacSkratenu(year.conn(), &form, texty, {});
        ASSERT_TRUE(t.hlavicka && t.aktiva && t.pasiva);
        for (WorkTable* w : {t.hlavicka, t.aktiva, t.pasiva})
            EXPECT_EQ(w->parent(), &form);
        const QList<QVariantMap> h = riadky(year.conn(), *t.hlavicka);
        // The header has its one row even in the cases where neither list has any.
        ASSERT_EQ(h.size(), 1);
        // The same 40 head columns that the pre-printed table has beside its 387 page columns.
        EXPECT_EQ(h[0].size(), 40);
        EXPECT_EQ(h[0].value("ObchMeno01").toString(), "Firma s.r.o.");
        // Netto2 comes before Korekcia in the table, although the boxes of the pre-printed pages
        // have them the other way round.
        EXPECT_EQ(stlpceTabulky(*t.aktiva), (QStringList{"Popis", "RiadokC", "Brutto", "Netto2", "Korekcia", "Netto3"}));
        EXPECT_EQ(stlpceTabulky(*t.pasiva), (QStringList{"Popis", "RiadokC", "Bezne", "Predch"}));
        for (const auto& [tabulka, ocakavane] : {std::pair{t.aktiva, c.aktiva}, std::pair{t.pasiva, c.pasiva}}) {
            const QList<QVariantMap> r = riadky(year.conn(), *tabulka);
            ASSERT_EQ(r.size(), ocakavane.size());
            // The first two columns, the line text and the row number, are checked on their own;
            // the rest are the amounts, compared in table order.
            const QStringList polia = stlpceTabulky(*tabulka).mid(2);
            for (qsizetype i = 0; i < r.size(); ++i) {
                EXPECT_EQ(r[i].value("RiadokC").toString(), ocakavane[i].first);
                EXPECT_EQ(r[i].value("Popis").toString(), svh2013::popisRiadku(ocakavane[i].first.toInt()));
                QStringList sumy;
                for (const QString& p : polia)
                    sumy << r[i].value(p).toString();
                EXPECT_EQ(sumy, ocakavane[i].second) << ocakavane[i].first.toStdString();
            }
        }
        // The tables are dropped and their objects deleted after each case, so the count after the
        // loop must be zero. Deleting an object also takes it off its owner, so it is not deleted
        // twice.
        for (WorkTable* w : {t.hlavicka, t.aktiva, t.pasiva}) {
            w->drop();
            delete w;
        }
    }
    EXPECT_EQ(tabuliek(year.conn(), "#SuvahaTBTable%"), 0);
}

TEST_F(Svh2013TlacTest, TheAbbreviatedHeaderTakesTheDiallingCodesAndLeavesTheRegisterEmpty)
{
    // No row box is given at all here; the header does not depend on them.
    svh2013::Texty texty{{"Edit_TelPredCislo", "0905"}, {"Edit_FaxPredcislo", "02"}, {"Edit_Psc", "811 01"},
                         {"Edit_DanIC", "2020123456"}};
    const svh2013::TlacSkratena t =
        svh2013::naplnitTlacSkratenu(year.conn(), &form, texty, {{"CheckBox_Schv", true}, {"CheckBox_Priebezna", true}});
    // value(0) gives an empty map when the table has no row, so the checks below would fail rather
    // than read past the end.
    const QVariantMap h = riadky(year.conn(), *t.hlavicka).value(0);
    EXPECT_EQ(h.value("TelPredCislo").toString(), "0905");
    EXPECT_EQ(h.value("FaxPredcislo").toString(), "02");
    EXPECT_EQ(h.value("Psc").toString(), "811 01");
    EXPECT_EQ(h.value("Dic").toString(), "2020123456");
    // A checked box reaches the column with its flag, whereas CheckBox_Priebezna is passed as true
    // and its column is still null, like the two register fields.
    EXPECT_EQ(h.value("CheckBSchvalena").toInt(), 1);
    for (const char* pole : {"OznObchReg1", "OznObchReg2", "CheckBpriebezna"})
        EXPECT_TRUE(h.value(pole).isNull()) << pole;
    // The captured digit tells which table it is; exactly 14 digits must follow it, with an
    // optional number after an underscore.
    const QRegularExpression meno(QStringLiteral("^#SuvahaTBTable([123])[0-9]{14}(_[0-9]+)?$"));
    int i = 0;
    for (WorkTable* w : {t.hlavicka, t.aktiva, t.pasiva}) {
        const QRegularExpressionMatch m = meno.match(w->tableName());
        EXPECT_TRUE(m.hasMatch()) << w->tableName().toStdString();
        // The header is table 1, the assets 2 and the liabilities 3.
        EXPECT_EQ(m.captured(1).toInt(), ++i);
    }
}

TEST_F(Svh2013TlacTest, EveryRowHasItsLineText)
{
    for (int r = 1; r <= svh2013::kPoslednyRiadok; ++r)
        EXPECT_FALSE(svh2013::popisRiadku(r).isEmpty()) << r;
    // Row numbers just outside 1 to 125 give an empty text instead of failing.
    EXPECT_TRUE(svh2013::popisRiadku(0).isEmpty());
    EXPECT_TRUE(svh2013::popisRiadku(126).isEmpty());
    // Whole texts are compared at both ends of the layout, on either side of the change from
    // assets to liabilities, and on lines with long formulas or account lists, where a shifted
    // table or a cut text would show.
    const struct {
        int riadok;
        const char* text;
    } texty[] = {
        {1, "SPOLU MAJETOK r. 002 + r. 030 + r. 061"},
        {33, "Nedokončená výroba a polotovary vlastnej výroby (121, 122, 12X) - /192, 193, 19X/"},
        {66, "SPOLU VLASTNÉ IMANIE A ZÁVÄZKY r. 067 + r. 088 + r. 121"},
        {87, "Výsledok hospodárenia za účtovné obdobie po zdanení /+-/ r. 001 - (r. 068 + r. 073 + r. 080 + r. 084 "
             "+ r. 088 + r. 121)"},
        {117, "Krátkodobé finančné výpomoci (241, 249, 24X, 473A, /-/255A)"},
        {125, "Výnosy budúcich období krátkodobé (384A)"},
    };
    for (const auto& t : texty)
        EXPECT_EQ(svh2013::popisRiadku(t.riadok), QString::fromUtf8(t.text)) << t.riadok;
    // The repeated lines of the layout.
    for (const auto& [a, b] : {std::pair{39, 47}, std::pair{42, 50}, std::pair{40, 96}, std::pair{48, 108}})
        EXPECT_EQ(svh2013::popisRiadku(a), svh2013::popisRiadku(b)) << a << " " << b;
}

// ---- the shipped templates ----------------------------------------------------------------

// The report of a shipped "2013_" template over the tables, as PDF text.
QString pdfText(db::Connection& conn, const QList<WorkTable*>& tabulky, const char* kluc)
{
    report::Report rep;
    rep.setBaseDir(QStringLiteral(MARLIT_BIN_DIR));
    // The datasets are numbered by their place in the list, so the caller must pass header, assets
    // and liabilities in that order; the pre-printed report takes its single table as dataset 1.
    int i = 0;
    for (WorkTable* w : tabulky)
        rep.setDataSet(QStringLiteral("frxDBDataset%1").arg(++i),
                       std::make_unique<report::QueryDataSet>(db::Query(
                           conn, QStringLiteral("SELECT * FROM ") + w->sqlName() + QStringLiteral(" ORDER BY rowid"))));
    // The catalogue gives the bare file name, and the "2013_" prefix is added when the file is
    // loaded.
    const QString nazov = report::catalogTemplateFile(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/FastReport.ini"),
                                                      QString::fromLatin1(kluc));
    rep.loadFromFile(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/2013_") + nazov);
    // As the form's print gives it.
    rep.setVariable(QStringLiteral("pata"), CGlobalVar::instance().getTextTlacPata());
    const std::shared_ptr<report::Document> doc = rep.layout();
    doc->layoutAll();
    // The folder and the PDF in it vanish when the function returns, so the text has to be read
    // completely before that.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("suvaha.pdf"));
    report::writePdf(*doc, pdf);
    QProcess p;
    // The dash makes the tool write the text to standard output instead of a file.
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {pdf, QStringLiteral("-")});
    p.waitForFinished(testsupport::kWaitLimitMs);
    // Every run of spaces and line breaks becomes one space, so a text that wraps over several
    // printed lines is still found as one string.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

TEST_F(Svh2013TlacTest, TheAbbreviatedTemplatePrintsWholeLinesAndTheLoss)
{
    // Without the tool there is no text to search, so the test is skipped rather than failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    svh2013::Texty texty = nuly();
    // Three different amounts go to an asset row, the loss and a previous-year liability, so each
    // one found in the text points to its own list.
    texty.insert({{"Edit_001Brutto", "98765.43"}, {"Edit_087Bezne", "-1500.00"}, {"Edit_066Predch", "321.00"},
                  {"Edit_ObchMeno01", "Firma s.r.o."}, {"Edit_Psc", "811 01"}, {"Edit_Obec", "Bratislava"},
                  {"Edit_TelPredCislo", "0905"}, {"Edit_TelCislo", "123456"}});
    const svh2013::TlacSkratena t = svh2013::naplnitTlacSkratenu(year.conn(), &form, texty, {});
    const QString text = pdfText(year.conn(), {t.hlavicka, t.aktiva, t.pasiva}, "suvahaself");
    // The long line of row 087 must be there whole. The town and the telephone are searched for
    // together with their postcode and dialling code, so the two fields have to print side by
    // side.
    for (const QString& ocakavany :
         {svh2013::popisRiadku(87), QStringLiteral("98765.43"), QStringLiteral("-1500.00"), QStringLiteral("321.00"),
          QStringLiteral("811 01 Bratislava"), QStringLiteral("0905 123456"), QStringLiteral("Firma s.r.o."),
          QStringLiteral("Tlačené s programom: Pavena")})
        EXPECT_TRUE(text.contains(ocakavany)) << ocakavany.toStdString() << "\n" << text.toStdString();
}

// Every field of the pre-printed template is a column of its table, and
// every column a box fills has its place on the form, on its own page.
TEST_F(Svh2013TlacTest, ThePrePrintedTemplateCoversItsTable)
{
    QFile f(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/2013_Suvaha.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    EXPECT_TRUE(report::checkTemplate(xml).isEmpty()) << report::checkTemplate(xml).join('\n').toStdString();
    // One sheet band for each page of the form, the last one included although its list of fields
    // is empty.
    EXPECT_EQ(QString::fromUtf8(xml).count(QStringLiteral("<band type=\"sheet\"")), 8);
    QSet<QString> vSablone;
    // The part after the dot is the field name. A set is enough, as a field used on several pages
    // is still one column.
    static const QRegularExpression pole(QStringLiteral("frxDBDataset1\\.(\\w+)"));
    for (auto it = pole.globalMatch(QString::fromUtf8(xml)); it.hasNext();)
        vSablone.insert(it.next().captured(1));
    // Zeros will do: the test compares column names, not values.
    WorkTable* t = svh2013::naplnitTlac(year.conn(), &form, nuly(), {});
    QSet<QString> stlpce;
    for (const WorkColumn& c : t->columns())
        stlpce.insert(c.name);
    // A field without a column would have nothing to print, so the template may not name any.
    for (const QString& p : vSablone)
        EXPECT_TRUE(stlpce.contains(p)) << p.toStdString();
    // What remains after this are the columns with no place on the form. They must be just the
    // three that the filling leaves null; one more would mean a box whose text does not reach the
    // paper.
    stlpce.subtract(vSablone);
    EXPECT_EQ(stlpce, (QSet<QString>{"CheckBpriebezna", "OznObchReg1", "OznObchReg2"}));
}

TEST_F(Svh2013TlacTest, ThePrePrintedTemplatePrintsTheHeadAndTheLoss)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    svh2013::Texty texty = nuly();
    // The values are spread from the first asset row to row 125 and the tax number of the eighth
    // page, so finding them all shows that pages from both ends were printed.
    texty.insert({{"Edit_001Brutto", "98765.43"}, {"Edit_087Bezne", "-1500.00"}, {"Edit_125Predch", "321.00"},
                  {"Edit_ObchMeno01", "Firma s.r.o."}, {"Edit_Psc", "811 01"}, {"Edit_DicStr8", "2020123456"}});
    WorkTable* t = svh2013::naplnitTlac(year.conn(), &form, texty, {{"CheckBox_Riadna", true}});
    // The same helper is used with one table, as every field of this template refers to dataset 1.
    const QString text = pdfText(year.conn(), {t}, "suvaha");
    for (const char* ocakavany : {"98765.43", "-1500.00", "321.00", "811 01", "Firma s.r.o.", "2020123456"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(ocakavany))) << ocakavany << "\n" << text.toStdString();
}

} // namespace
