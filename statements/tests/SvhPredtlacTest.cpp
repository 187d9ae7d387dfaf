// The pre-printed balance sheet as it leaves the program: the shipped
// template over the pictures the build draws and a print table filled from
// the boxes gives the nine pages of the form, each over its own picture,
// every amount where its box is.
#include "SvhTlac.h"
#include "SvhVypocet.h"

#include "DbQuery.h"
#include "GlobalVarU.h"
#include "Report.h"
#include "ReportData.h"
#include "ReportOutput.h"
#include "WorkTableU.h"
#include "YearDbFixture.h"
#include "WaitLimit.h"

#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class SvhPredtlacTest : public testsupport::YearDbTest {
protected:
    QObject owner;
};

// The texts of a page's items.
QStringList texty(const report::Page& page)
{
    QStringList out;
    for (const report::PageItem& item : page.items)
        if (item.type == report::ObjectType::Text)
            out.append(item.text.trimmed());
    return out;
}

TEST_F(SvhPredtlacTest, NinePagesOverTheirPicturesWithTheBoxesOfEachPage)
{
    svh::Texty boxy;
    boxy.insert("Edit_DanIC", "2020123456");
    boxy.insert("Edit_ICO", "01234567");
    boxy.insert("Edit_ObchMeno01", "Účtovná jednotka, s.r.o.");
    for (int p = 2; p <= 9; ++p) {
        boxy.insert(QStringLiteral("Edit_DicStr%1").arg(p), "2020123456");
        boxy.insert(QStringLiteral("Edit_IcoStr%1").arg(p), "01234567");
    }
    boxy.insert("Edit_004Brutto", "1000.00");
    boxy.insert("Edit_004Korekcia", "300.00");
    boxy.insert("Edit_004Netto2", "700.00");
    boxy.insert("Edit_107Bezne", "250.00");
    svh::prepocitatVsetko(boxy);
    // An amount box left empty prints nothing rather than 0.00.
    boxy.insert("Edit_145Predch", "");
    WorkTable* tabulka = svh::naplnitTlac(year.conn(), &owner, boxy, {{"CheckBox_Riadna", true}});

    report::Report rep;
    rep.setBaseDir(QStringLiteral(MARLIT_BIN_DIR));
    rep.setDataSet(QStringLiteral("frxDBDataset1"),
                   std::make_unique<report::QueryDataSet>(db::Query(
                       year.conn(), QStringLiteral("SELECT * FROM ") + tabulka->sqlName())));
    rep.loadFromFile(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/2014_Suvaha.xml"));
    const std::shared_ptr<report::Document> doc = rep.layout();
    doc->layoutAll();
    ASSERT_EQ(doc->pageCount(), 9);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_FALSE(doc->page(i).background.isNull());
        if (i > 0) {
            EXPECT_TRUE(texty(doc->page(i)).contains("01234567"));
        }
    }
    EXPECT_NE(doc->page(0).background, doc->page(1).background);
    EXPECT_TRUE(texty(doc->page(0)).contains("Účtovná jednotka, s.r.o."));
    EXPECT_TRUE(texty(doc->page(0)).contains("X"));
    // Page 2 has rows 001-014, page 7 the first liability rows, page 8 row 107.
    for (const char* suma : {"1000.00", "300.00", "700.00"})
        EXPECT_TRUE(texty(doc->page(1)).contains(QString::fromLatin1(suma))) << suma;
    EXPECT_TRUE(texty(doc->page(6)).contains("700.00"));  // row 079 equals row 001
    EXPECT_TRUE(texty(doc->page(6)).contains("450.00"));  // row 100: 700 - 250
    EXPECT_TRUE(texty(doc->page(7)).contains("250.00"));
    EXPECT_FALSE(texty(doc->page(3)).contains("1000.00"));
}

// The abbreviated statement as it leaves the program: the shipped template
// over the three tables, written to a PDF and read back.
TEST_F(SvhPredtlacTest, TheAbbreviatedStatementPrintsWholeCaptionsAmountsAndHeader)
{
    const QString nastroj = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (nastroj.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    svh::Texty boxy{{"Edit_ObchMeno01", "Účtovná jednotka, s.r.o."}, {"Edit_ICO", "01234567"},
                    {"Edit_DanIC", "2020123456"}, {"Edit_Psc", "811 01"}, {"Edit_Obec", "Bratislava"},
                    {"Edit_044Brutto", "1234567890.12"}, {"Edit_044Netto2", "1234567890.12"},
                    {"Edit_100Bezne", "-1200.00"}};
    // Enough rows for a second page, so the headings show again.
    for (int r = 4; r <= 78; ++r)
        boxy.insert(svh::nazovBoxu(r, QStringLiteral("Netto3")), QStringLiteral("%1.00").arg(r));
    const svh::TlacSkratena t = svh::naplnitTlacSkratenu(year.conn(), &owner, boxy, {{"CheckBox_Riadna", true}});

    report::Report rep;
    rep.setBaseDir(QStringLiteral(MARLIT_BIN_DIR));
    int i = 0;
    for (WorkTable* w : {t.hlavicka, t.aktiva, t.pasiva})
        rep.setDataSet(QStringLiteral("frxDBDataset%1").arg(++i),
                       std::make_unique<report::QueryDataSet>(db::Query(
                           year.conn(), QStringLiteral("SELECT * FROM ") + w->sqlName() + QStringLiteral(" ORDER BY rowid"))));
    rep.loadFromFile(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/2014_SuvahaSelf.xml"));
    // As the form's print gives it.
    rep.setVariable(QStringLiteral("pata"), CGlobalVar::instance().getTextTlacPata());
    const std::shared_ptr<report::Document> doc = rep.layout();
    doc->layoutAll();
    ASSERT_EQ(doc->pageCount(), 2);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("suvaha.pdf"));
    report::writePdf(*doc, pdf);
    QProcess p;
    p.start(nastroj, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(testsupport::kWaitLimitMs));
    // Wrapped captions come back line by line: compare without the breaks.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    EXPECT_TRUE(text.contains(svh::popisRiadku(44).simplified())) << text.toStdString();
    EXPECT_TRUE(text.contains("1234567890.12"));
    EXPECT_TRUE(text.contains("811 01 Bratislava"));
    EXPECT_TRUE(text.contains("-1200.00"));
    EXPECT_TRUE(text.contains("Účtovná jednotka, s.r.o."));
    EXPECT_EQ(text.count("AKTÍVA"), 2) << "the assets' headings on both pages they run on";
    EXPECT_TRUE(text.contains("Strana 2 z 2"));
    EXPECT_EQ(text.count(QStringLiteral("Tlačené s programom: Pavena")), 2) << "the footer on both pages";
    EXPECT_EQ(text.count("VLASTNÉ IMANIE A ZÁVÄZKY"), 1);
}

} // namespace
