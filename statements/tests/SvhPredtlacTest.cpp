// The pre-printed balance sheet as it leaves the program: the shipped
// template over the pictures the build draws and a print table filled from
// the boxes gives the nine pages of the form, each over its own picture,
// every amount where its box is.
#include "SvhTlac.h"
#include "SvhVypocet.h"

#include "DbQuery.h"
#include "Report.h"
#include "ReportData.h"
#include "WorkTableU.h"
#include "YearDbFixture.h"

#include <QObject>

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

} // namespace
