// The shipped templates of the 2013-layout profit and loss statement's
// prints, laid out over the tables the prints fill and read back as PDF
// text; and the page pictures the build draws.
#include "Vzs2013Rozlozenie.h"
#include "Vzs2013Tlac.h"

#include "DbQuery.h"
#include "GlobalVarU.h"
#include "Report.h"
#include "ReportCatalog.h"
#include "ReportData.h"
#include "ReportOutput.h"
#include "WorkTableU.h"
#include "YearDbFixture.h"
#include "WaitLimit.h"

#include <QFile>
#include <QImage>
#include <QObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A bare QObject takes the place of the form that the print functions ask for. As a member of the
// derived fixture it is destroyed before the database of the base class.
class Vzs2013TlacTest : public testsupport::YearDbTest {
protected:
    QObject form;
};

vzs2013::Texty vykaz()
{
    vzs2013::Texty t{{"Edit_Den01", "31"},         {"Edit_Mesiac01", "12"},         {"Edit_Rok01", "14"},
                     {"Edit_DanIC", "2020123456"}, {"Edit_ICO", "12345678"},        {"Edit_ObchMeno01", "Firma s.r.o."},
                     {"Edit_Psc", "811 01"},       {"Edit_Obec", "Bratislava"},     {"Edit_TelPredCislo", "0905"},
                     {"Edit_TelCislo", "123456"},  {"Edit_DicStr4", "2020123456"}};
    // Every amount box gets 0.00, so the two losses set below are the only amounts that differ
    // from zero.
    for (int r = 1; r <= 61; ++r)
        for (int c = 1; c <= 2; ++c)
            t.insert(vzs2013::nazovBoxu(r, c), QStringLiteral("0.00"));
    // The two years lose different amounts, so finding both texts in the print shows that both
    // columns were printed and not one of them twice.
    t["Edit_611"] = QStringLiteral("-1500.00");
    t["Edit_612"] = QStringLiteral("-800.00");
    return t;
}

// Lays the report out to its last page, writes it as PDF and reads it back through pdftotext,
// which sends the text to standard output for the file name "-". Line breaks and runs of blanks
// become single blanks, so a caption broken over two lines is still found. If the program does not
// start, the text is empty and the caller's checks fail.
QString pdfText(report::Report& rep)
{
    const std::shared_ptr<report::Document> doc = rep.layout();
    doc->layoutAll();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("vykaz.pdf"));
    report::writePdf(*doc, pdf);
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {pdf, QStringLiteral("-")});
    p.waitForFinished(testsupport::kWaitLimitMs);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

void nacitat(report::Report& rep, db::Connection& conn, const QList<WorkTable*>& tabulky, const char* kluc)
{
    // The template's pictures are looked for in the build's output directory, where the drawn
    // pages lie.
    rep.setBaseDir(QStringLiteral(MARLIT_BIN_DIR));
    int i = 0;
    // The tables become frxDBDataset1, frxDBDataset2 and so on in the order of the list, and the
    // templates refer to them by these names, so the head must come before the rows. Sorting by
    // rowid keeps the rows in the order they were written, which a plain SELECT does not promise.
    for (WorkTable* w : tabulky)
        rep.setDataSet(QStringLiteral("frxDBDataset%1").arg(++i),
                       std::make_unique<report::QueryDataSet>(db::Query(
                           conn, QStringLiteral("SELECT * FROM ") + w->sqlName() + QStringLiteral(" ORDER BY rowid"))));
    // The catalogue gives the file name for a key, and the prefix 2013_ added below picks the
    // template of this layout.
    const QString nazov = report::catalogTemplateFile(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/FastReport.ini"),
                                                      QString::fromLatin1(kluc));
    rep.loadFromFile(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/2013_") + nazov);
    // As the form's print gives it.
    rep.setVariable(QStringLiteral("pata"), CGlobalVar::instance().getTextTlacPata());
}

TEST_F(Vzs2013TlacTest, TheTemplatesPrintTheHeadAndALossInBothYears)
{
    // Checked before any printing, since the text can only be read back with that program.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const vzs2013::Texty texty = vykaz();
    {
        SCOPED_TRACE("pre-printed");
        WorkTable* t = vzs2013::naplnitTlac(year.conn(), &form, texty, {{"CheckBox_Riadna", true}});
        report::Report rep;
        nacitat(rep, year.conn(), {t}, "vykazziskovstrat");
        const std::shared_ptr<report::Document> doc = rep.layout();
        doc->layoutAll();
        EXPECT_EQ(doc->pageCount(), 4);
        // A page without a background would mean that its picture was not found, and the amounts
        // would print on blank paper.
        for (int i = 0; i < doc->pageCount(); ++i)
            EXPECT_FALSE(doc->page(i).background.isNull()) << i + 1;
        const QString text = pdfText(rep);
        EXPECT_TRUE(text.contains("Firma s.r.o.")) << text.toStdString();
        EXPECT_TRUE(text.contains("-1500.00"));
        EXPECT_TRUE(text.contains("-800.00"));
        EXPECT_TRUE(text.contains("0905"));
    }
    {
        SCOPED_TRACE("abbreviated");
        // This print takes two tables, one for the head and one for the rows. It also joins the
        // phone parts, so 0905 123456 is expected as one text, where the pre-printed form is
        // checked for the prefix alone.
        const vzs2013::TlacSkratena t = vzs2013::naplnitTlacSkratenu(year.conn(), &form, texty, {});
        report::Report rep;
        nacitat(rep, year.conn(), {t.hlavicka, t.riadky}, "vykazziskovstratself");
        const QString text = pdfText(rep);
        EXPECT_TRUE(text.contains("Firma s.r.o.")) << text.toStdString();
        EXPECT_TRUE(text.contains("-1500.00"));
        EXPECT_TRUE(text.contains("-800.00"));
        EXPECT_TRUE(text.contains("Výsledok hospodárenia za účtovné obdobie po zdanení"));
        EXPECT_TRUE(text.contains("0905 123456"));
        EXPECT_TRUE(text.contains(QStringLiteral("Tlačené s programom: Pavena")));
    }
}

// Every field of the pre-printed template is a column of its table, and every
// column a box fills has its place on the form.
TEST_F(Vzs2013TlacTest, ThePrePrintedTemplateCoversItsTable)
{
    QFile f(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/2013_VykazZiskovAStrat.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    EXPECT_TRUE(report::checkTemplate(xml).isEmpty()) << report::checkTemplate(xml).join('\n').toStdString();
    // A set, because a field may stand in several places of the template and should count once.
    QSet<QString> vSablone;
    static const QRegularExpression pole(QStringLiteral("frxDBDataset1\\.(\\w+)"));
    for (auto it = pole.globalMatch(QString::fromUtf8(xml)); it.hasNext();)
        vSablone.insert(it.next().captured(1));
    WorkTable* t = vzs2013::naplnitTlac(year.conn(), &form, vykaz(), {});
    QSet<QString> stlpce;
    for (const WorkColumn& c : t->columns())
        stlpce.insert(c.name);
    // First direction: a field that is not a column of the table could not be filled in print.
    for (const QString& p : vSablone)
        EXPECT_TRUE(stlpce.contains(p)) << p.toStdString();
    stlpce.subtract(vSablone);
    // Second direction: what remains are columns without a place on the form, and exactly these
    // three may be left. A new column without a field fails here, and so does giving one of the
    // three a field without changing this list.
    EXPECT_EQ(stlpce, (QSet<QString>{"CheckBpriebezna", "OznObchReg1", "OznObchReg2"}));
}

TEST_F(Vzs2013TlacTest, TheBuildDrawsTheFourPagesAtTheLayoutsSize)
{
    for (int n = 1; n <= 4; ++n) {
        // An image that cannot be loaded is null and has the size 0 x 0, so a picture that was not
        // drawn fails the same check as one of the wrong size.
        const QImage img(QStringLiteral(MARLIT_BIN_DIR "/") + vzs2013strany::obrazok(QStringLiteral("2013")).arg(n));
        EXPECT_EQ(img.size(), QSize(vzs2013strany::kSirkaStrany, vzs2013strany::kVyskaStrany)) << n;
    }
}

} // namespace
