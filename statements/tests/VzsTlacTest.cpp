// The profit and loss statement's print tables, filled from the boxes, and
// the shipped templates they feed: the pre-printed form and the abbreviated
// listing, written to PDF and read back.
#include "VzsTlac.h"

#include "DbQuery.h"
#include "GlobalVarU.h"
#include "PlatformErrors.h"
#include "Report.h"
#include "ReportCatalog.h"
#include "ReportData.h"
#include "ReportOutput.h"
#include "VzsRozlozenie.h"
#include "WorkTableU.h"
#include "YearDbFixture.h"
#include "WaitLimit.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tables are created with form as their parent. A derived fixture's members are destroyed before
// those of its base, so whatever form still owns is deleted before the base fixture's members go.
class VzsTlacTest : public testsupport::YearDbTest {
protected:
    QObject form;
};

// Reads a whole work table back as one map per row, keyed by column name. The size of a map is
// therefore the number of columns, which the tests below compare with a fixed count.
QList<QVariantMap> riadky(db::Connection& conn, const WorkTable& tabulka)
{
    // The table name is joined into the text because SQL cannot bind an identifier. SQLite
    // promises no order without ORDER BY; the rowid gives the order in which rows were inserted
    // into a freshly filled table.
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

// Counts the temporary tables of this connection whose names start with the given text. The prefix
// goes into a LIKE pattern, so an underscore or percent sign in it would act as a wildcard; the
// '#' used below does not.
int tabuliek(db::Connection& conn, const QString& predpona)
{
    db::Query q(conn, QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table' AND name LIKE ?"));
    q.bind(0, predpona + QLatin1Char('%'));
    // The -1 keeps a query that returned no row apart from a true count of 0.
    return q.next() ? q.asInt(0) : -1;
}

// The header texts shared by the tests, keyed by the name of the box. No dialling code is among
// them, which is why those columns are expected to be NULL later.
svh::Texty hlavicka()
{
    return {{"Edit_Den01", "31"},        {"Edit_Mesiac01", "12"},      {"Edit_Rok01", "24"},
            {"Edit_DanIC", "2020123456"}, {"Edit_ICO", "12345678"},      {"Edit_ObchMeno01", "Firma s.r.o."},
            {"Edit_Psc", "811 01"},       {"Edit_Obec", "Bratislava"},   {"Edit_OznObchReg1", "OR OS Bratislava I"},
            {"Edit_OznObchReg2", "Vložka 123/B"}, {"Edit_TelCislo", "0900123456"}};
}

// Fills all 122 amount boxes, then checks the one row of the table against the same texts, so a
// column bound to the wrong box shows up as a wrong number.
TEST_F(VzsTlacTest, ThePrePrintedTableHoldsEveryBox)
{
    svh::Texty texty = hlavicka();
    texty.insert("Edit_DicStr2", "0123456789");
    texty.insert("Edit_DicStr3", "2020123456");
    texty.insert("Edit_DicStr4", "2020123456");
    QStringList polia;
    for (int r = 1; r <= 61; ++r)
        for (int s : {1, 2}) {
            // Each box gets a number of its own: row 1 gives 11.50 and 12.00, row 27 gives 271.50
            // and 272.00. Swapped rows or columns therefore cannot cancel out.
            const QString box = vzsstrany::nazovRiadku(r, s);
            texty.insert(box, QStringLiteral("%1.%2").arg(r * 10 + s).arg(s == 1 ? "50" : "00"));
        }
    // These three replace values from the loop, to cover a fraction with a trailing zero, a
    // negative amount and an empty box.
    texty.insert("Edit_011", "10.50");
    texty.insert("Edit_272", "-3.00");
    texty.insert("Edit_611", "");
    WorkTable* t = vzs::naplnitTlac(year.conn(), &form, texty, {{"CheckBox_Priebezna", true}});
    EXPECT_EQ(t->parent(), &form);
    // The name is a fixed prefix, fourteen digits and, optionally, an underscore with a further
    // number. Tests should match this pattern and not a fixed name.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^#vykasystr1[0-9]{14}(_[0-9]+)?$")).match(t->tableName()).hasMatch())
        << t->tableName().toStdString();
    const QList<QVariantMap> r = riadky(year.conn(), *t);
    ASSERT_EQ(r.size(), 1);
    // 61 rows times 2 columns make 122 amounts; the other 43 columns hold texts and flags.
    EXPECT_EQ(r[0].size(), 165);
    for (int riadok = 1; riadok <= 61; ++riadok)
        for (int s : {1, 2}) {
            const QString box = vzsstrany::nazovRiadku(riadok, s);
            // Dropping the five characters of "Edit_" and adding "r" turns Edit_011 into the
            // column r011.
            const QString pole = QLatin1Char('r') + box.mid(5);
            ASSERT_TRUE(r[0].contains(pole)) << pole.toStdString();
            // A NULL read as a double is also 0, so comparing numbers alone would not tell an
            // empty box from a typed zero. The empty case needs its own check.
            if (texty.value(box).isEmpty())
                EXPECT_TRUE(r[0].value(pole).isNull()) << "an empty box is no zero";
            else
                EXPECT_EQ(r[0].value(pole).toDouble(), texty.value(box).toDouble()) << pole.toStdString();
        }
    EXPECT_EQ(r[0].value("r011").toDouble(), 10.5);
    EXPECT_EQ(r[0].value("r272").toDouble(), -3.0);
    EXPECT_EQ(r[0].value("Dic2").toString(), "0123456789") << "text with its leading zero";
    EXPECT_EQ(r[0].value("OznObchReg1").toString(), "OR OS Bratislava I");
    EXPECT_EQ(r[0].value("Psc").toString(), "811 01");
    EXPECT_TRUE(r[0].value("TelPredCislo").isNull());
    EXPECT_TRUE(r[0].value("FaxPredcislo").isNull());
    // CheckBox_Priebezna was passed as true and gives 1; CheckBox_Riadna was not passed at all and
    // gives 0, not NULL.
    EXPECT_EQ(r[0].value("CheckBpriebezna").toInt(), 1);
    EXPECT_EQ(r[0].value("CheckBRiadna").toInt(), 0);
}

// The space and the comma make "1 234,00" unreadable as a number. The call must throw and name the
// box, and must leave neither a temporary table nor a table object behind.
TEST_F(VzsTlacTest, ABoxThatHoldsNoNumberStopsThePrePrintedPrintNamingIt)
{
    svh::Texty texty = hlavicka();
    texty.insert("Edit_352", "1 234,00");
    try {
        vzs::naplnitTlac(year.conn(), &form, texty, {});
        // FAIL leaves the test by a plain return, so the handler below does not swallow it.
        FAIL() << "filled";
    } catch (const platform::ConvertError& e) {
        EXPECT_TRUE(e.message().contains("Edit_352")) << e.message().toStdString();
    }
    // The database and the form are checked separately: a table could be dropped while its object
    // stays a child of form, or the other way round.
    EXPECT_EQ(tabuliek(year.conn(), "#vykasystr1"), 0);
    EXPECT_TRUE(form.findChildren<WorkTable*>().isEmpty());
}

// Covers which rows are listed and that their amounts are stored as typed. Unlike the pre-printed
// table, this one accepts a text that is no number.
TEST_F(VzsTlacTest, TheAbbreviatedPrintListsTheRowsThatCarryAnAmount)
{
    struct Case {
        const char* name;
        svh::Texty texty;
        QList<QStringList> riadky; // RiadokC, Bezne, Predch
    };
    // In the second case row 05 is listed because of -50.00, and its 0.00 is kept beside it, while
    // row 06 with 0.00 and an empty box is left out. In the third, "12.5" is not padded to
    // "12.50", and "abc" is carried over unchanged. "-0.00" counts as zero, so the first case
    // lists nothing.
    const Case cases[] = {
        {"AllZero", {{"Edit_011", "0.00"}, {"Edit_012", ""}, {"Edit_611", "-0.00"}}, {}},
        {"NegativeBesideZeroAndZeroBesideEmpty",
         {{"Edit_051", "-50.00"}, {"Edit_052", "0.00"}, {"Edit_061", "0.00"}, {"Edit_062", ""}},
         {{"05", "-50.00", "0.00"}}},
        {"FirstAndLastRowsAsTyped",
         {{"Edit_011", "12.5"}, {"Edit_612", "7"}, {"Edit_301", "abc"}, {"Edit_302", "1.00"}},
         {{"01", "12.5", ""}, {"30", "abc", "1.00"}, {"61", "", "7"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        svh::Texty texty = hlavicka();
        // The amounts of the case are merged into the common header, so each case starts from the
        // same header texts.
        texty.insert(c.texty);
        const vzs::TlacSkratena t = vzs::naplnitTlacSkratenu(year.conn(), &form, texty, {});
        const QList<QVariantMap> h = riadky(year.conn(), *t.hlavicka);
        ASSERT_EQ(h.size(), 1);
        EXPECT_EQ(h[0].size(), 40);
        EXPECT_EQ(h[0].value("ObchMeno01").toString(), "Firma s.r.o.");
        // The box was filled in hlavicka(), so an empty result shows that the text was left out on
        // purpose and was not simply missing from the input. The test accepts NULL and an empty
        // text alike.
        EXPECT_TRUE(h[0].value("OznObchReg1").toString().isEmpty()) << "the abbreviated one leaves it out";
        EXPECT_TRUE(h[0].value("OznObchReg2").toString().isEmpty());
        const QList<QVariantMap> r = riadky(year.conn(), *t.riadky);
        // This has to be an ASSERT, since the loop below indexes the expected rows by the number
        // of rows read.
        ASSERT_EQ(r.size(), c.riadky.size());
        for (qsizetype i = 0; i < r.size(); ++i) {
            EXPECT_EQ((QStringList{r[i].value("RiadokC").toString(), r[i].value("Bezne").toString(),
                                   r[i].value("Predch").toString()}),
                      c.riadky[i]);
            // toInt reads in base ten, so the leading zero of "05" does no harm and gives row 5.
            EXPECT_EQ(r[i].value("Popis").toString(), vzs::popisRiadku(c.riadky[i][0].toInt()));
        }
        for (const QString& meno : {t.hlavicka->tableName(), t.riadky->tableName()})
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^##vykasystrTBTable[13][0-9]{14}(_[0-9]+)?$"))
                            .match(meno)
                            .hasMatch())
                << meno.toStdString();
        // Each case removes its two tables from the database and then frees the objects. The drop
        // comes first because it needs the live object, and the delete also takes the object off
        // the children of form.
        for (WorkTable* w : {t.hlavicka, t.riadky}) {
            w->drop();
            delete w;
        }
    }
}

TEST_F(VzsTlacTest, EveryRowHasItsWholeOfficialText)
{
    QSet<QString> texty;
    for (int r = 1; r <= 61; ++r) {
        EXPECT_FALSE(vzs::popisRiadku(r).isEmpty()) << r;
        texty.insert(vzs::popisRiadku(r));
    }
    // Rows run from 1 to 61; the numbers just outside give an empty text and no error.
    EXPECT_TRUE(vzs::popisRiadku(0).isEmpty());
    EXPECT_TRUE(vzs::popisRiadku(62).isEmpty());
    EXPECT_EQ(vzs::popisRiadku(1), "Čistý obrat (časť účt. tr. 6 podľa zákona)");
    EXPECT_EQ(vzs::popisRiadku(61), "Výsledok hospodárenia za účtovné obdobie po zdanení (+/-) (r. 56 - r. 57 - r. 60)");
    // These rows have long texts, and the length check catches one that was cut short. The first
    // and last rows are compared in full above.
    for (int r : {8, 10, 21, 33, 37})
        EXPECT_GT(vzs::popisRiadku(r).size(), 90) << r;
}

// ---- the shipped templates ----

QString pdfText(report::Report& rep)
{
    // Lays the report out, writes it as a PDF and has pdftotext turn that back into text. The test
    // thus sees what really reached the file.
    const std::shared_ptr<report::Document> doc = rep.layout();
    doc->layoutAll();
    // The folder and the PDF in it are deleted when the function returns, so the tool must have
    // read the file by then.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("vykaz.pdf"));
    report::writePdf(*doc, pdf);
    QProcess p;
    // The "-" sends the text to standard output. The path is empty when the tool is not installed,
    // so a caller has to check for it first.
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {pdf, QStringLiteral("-")});
    p.waitForFinished(testsupport::kWaitLimitMs);
    // simplified() turns line breaks and runs of spaces into single spaces, so a label wrapped
    // over several lines can still be found as one phrase.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// The position in tabulky decides the name of the data set: the first table becomes frxDBDataset1,
// the second frxDBDataset2. The templates refer to these names, so the header must come before the
// rows.
void nacitat(report::Report& rep, db::Connection& conn, const QList<WorkTable*>& tabulky, const char* kluc)
{
    rep.setBaseDir(QStringLiteral(MARLIT_BIN_DIR));
    int i = 0;
    for (WorkTable* w : tabulky)
        rep.setDataSet(QStringLiteral("frxDBDataset%1").arg(++i),
                       std::make_unique<report::QueryDataSet>(db::Query(
                           conn, QStringLiteral("SELECT * FROM ") + w->sqlName() + QStringLiteral(" ORDER BY rowid"))));
    // The file name is looked up in the catalogue by its key and gets the prefix 2014_ afterwards.
    // A wrong catalogue entry therefore fails these tests too.
    const QString nazov = report::catalogTemplateFile(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/FastReport.ini"),
                                                      QString::fromLatin1(kluc));
    rep.loadFromFile(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/2014_") + nazov);
    // As the form's print gives it.
    rep.setVariable(QStringLiteral("pata"), CGlobalVar::instance().getTextTlacPata());
}

TEST_F(VzsTlacTest, TheTemplatesPrintTheNameTheLastRowAndWholeTexts)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    svh::Texty texty = hlavicka();
    // Row 08 is filled because its long text has to wrap, and row 61 because it is the last one.
    texty.insert("Edit_081", "2500.00");
    texty.insert("Edit_611", "98765.43");
    {
        SCOPED_TRACE("pre-printed");
        WorkTable* t = vzs::naplnitTlac(year.conn(), &form, texty, {{"CheckBox_Riadna", true}});
        report::Report rep;
        nacitat(rep, year.conn(), {t}, "vykazziskovstrat");
        const std::shared_ptr<report::Document> doc = rep.layout();
        doc->layoutAll();
        EXPECT_EQ(doc->pageCount(), 4);
        // Each page needs its picture, or the amounts would be printed without the form behind
        // them.
        for (int i = 0; i < doc->pageCount(); ++i)
            EXPECT_FALSE(doc->page(i).background.isNull()) << i + 1;
        const QString text = pdfText(rep);
        EXPECT_TRUE(text.contains("Firma s.r.o.")) << text.toStdString();
        EXPECT_TRUE(text.contains("98765.43"));
        EXPECT_TRUE(text.contains("2500.00"));
    }
    {
        SCOPED_TRACE("abbreviated");
        const vzs::TlacSkratena t = vzs::naplnitTlacSkratenu(year.conn(), &form, texty, {});
        report::Report rep;
        nacitat(rep, year.conn(), {t.hlavicka, t.riadky}, "vykazziskovstratself");
        const QString text = pdfText(rep);
        EXPECT_TRUE(text.contains("Firma s.r.o.")) << text.toStdString();
        EXPECT_TRUE(text.contains("98765.43"));
        // The text of row 8 is over 90 characters long, so finding it whole proves that no part
        // was lost at a line end.
        EXPECT_TRUE(text.contains(vzs::popisRiadku(8))) << "wrapped, not cut";
        EXPECT_TRUE(text.contains("811 01 Bratislava"));
        EXPECT_TRUE(text.contains(QStringLiteral("Tlačené s programom: Pavena")));
    }
}

// Every field of the pre-printed template is a column of its table, and every
// column a box fills has its place on the form.
TEST_F(VzsTlacTest, ThePrePrintedTemplateCoversItsTable)
{
    const QString path = QStringLiteral(MARLIT_DIST_DIR "/DefReporty/2014_VykazZiskovAStrat.xml");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    EXPECT_TRUE(report::checkTemplate(xml).isEmpty()) << report::checkTemplate(xml).join('\n').toStdString();
    QSet<QString> vSablone;
    // The name ends at the first character that is no letter, digit or underscore. Both
    // "[frxDBDataset1.Obec]" and a condition such as "frxDBDataset1.CheckBRiadna = 1" therefore
    // yield the bare column name.
    static const QRegularExpression pole(QStringLiteral("frxDBDataset1\\.(\\w+)"));
    for (auto it = pole.globalMatch(QString::fromUtf8(xml)); it.hasNext();)
        vSablone.insert(it.next().captured(1));
    // The table is filled just for its list of columns, so the header texts are enough.
    WorkTable* t = vzs::naplnitTlac(year.conn(), &form, hlavicka(), {});
    QSet<QString> stlpce;
    for (const WorkColumn& c : t->columns())
        stlpce.insert(c.name);
    for (const QString& p : vSablone)
        EXPECT_TRUE(stlpce.contains(p)) << p.toStdString();
    // The subtraction changes stlpce, so it has to follow the check that each template field is a
    // column. What remains are columns without a place on the form.
    stlpce.subtract(vSablone);
    // The comparison is exact: a new column that the template does not print fails here until it
    // is placed or listed.
    EXPECT_EQ(stlpce, (QSet<QString>{"TelPredCislo", "FaxPredcislo"})) << "no box fills the dialling codes";
}

} // namespace
