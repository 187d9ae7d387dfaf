// Pages laid out again: a document keeps only the pages near the ones last
// asked for, so every other page is laid out anew from a saved state. Each
// page asked for in any order must be the page the layout made when it went
// through the report from the start: its items, their places and texts, the
// page number and the page total, the running sums and the carried-over
// ones, whichever cursor reads the rows and whoever else moved it meanwhile.
#include "Report.h"
#include "ReportData.h"
#include "ReportOutput.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using report::DataSet;
using report::Document;
using report::Page;
using report::PageItem;
using report::Report;
using report::TableDataSet;

// A listing of accounts: running and page sums, a carry-over in the page
// header, group footers with their sums, stretched texts and "z [TotalPages]".
const char* const kLedger = R"(<report name="Kniha">
  <page size="A4" margins="10 10 10 10"/>
  <band type="title" height="12"><text x="0" y="0" w="190" h="8">Kniha [org]</text></band>
  <band type="pageHeader" height="6">
    <text x="0" y="0" w="100" h="5" format="n2">Prenos [SUM(frxDBDataset1.Suma)]</text>
  </band>
  <band type="columnHeader" height="6"><text x="0" y="0" w="50" h="5">Doklad</text></band>
  <band type="groupHeader" condition="frxDBDataset1.Ucet" name="ucet" height="6">
    <text x="0" y="0" w="80" h="5">Účet [frxDBDataset1.Ucet]</text>
  </band>
  <band type="masterData" dataset="frxDBDataset1" height="5">
    <text x="0" y="0" w="30" h="5">[frxDBDataset1.Cislo]</text>
    <text x="30" y="0" w="40" h="5" wrap="true" stretch="true">[frxDBDataset1.Popis]</text>
    <text x="100" y="0" w="30" h="5" format="n2">[frxDBDataset1.Suma]</text>
  </band>
  <band type="groupFooter" group="ucet" height="6">
    <text x="0" y="0" w="80" h="5" format="n2">Spolu [frxDBDataset1.Ucet] [SUM(frxDBDataset1.Suma)] ([COUNT(frxDBDataset1)])</text>
  </band>
  <band type="summary" height="6">
    <text x="0" y="0" w="80" h="5" format="n2">Celkom [SUM(frxDBDataset1.Suma)]</text>
  </band>
  <band type="pageFooter" height="6">
    <text x="0" y="0" w="80" h="5" format="n2">Strana [SUM(frxDBDataset1.Suma)]</text>
    <text x="100" y="0" w="80" h="5">Strana [Page] z [TotalPages]</text>
  </band>
</report>)";

// Invoices with their lines, kept together, and a group that starts a page.
const char* const kInvoices = R"(<report name="Faktury">
  <page size="A4" margins="10 10 10 10"/>
  <band type="groupHeader" condition="frxDBDataset1.Stredisko" newPage="true" height="6">
    <text x="0" y="0" w="80" h="5">Stredisko [frxDBDataset1.Stredisko]</text>
  </band>
  <band type="masterData" dataset="frxDBDataset1" height="6" keepTogether="true">
    <text x="0" y="0" w="50" h="5">Faktúra [frxDBDataset1.Cislo]</text>
  </band>
  <band type="detailData" dataset="frxDBDataset2" master="frxDBDataset1" link="Doklad_FK=ID" height="5">
    <text x="5" y="0" w="80" h="5" format="n2">[frxDBDataset2.Text] [frxDBDataset2.Suma]</text>
  </band>
  <band type="detailFooter" height="5">
    <text x="5" y="0" w="80" h="5" format="n2">Spolu [SUM(frxDBDataset2.Suma)]</text>
  </band>
  <band type="summary" height="5">
    <text x="0" y="0" w="80" h="5">[COUNT(frxDBDataset2)] riadkov, [COUNT(frxDBDataset1)] faktúr</text>
  </band>
  <band type="pageFooter" height="6">
    <text x="0" y="0" w="80" h="5">[Page]/[TotalPages]</text>
  </band>
</report>)";

// A statement: one header row carrying two long sections, each under its
// header, with page sums, the sections' sums and a page total.
const char* const kStatement = R"(<report name="Vykaz">
  <page size="A4" margins="10 10 10 10"/>
  <band type="masterData" dataset="frxDBDataset1" height="20">
    <text x="0" y="0" w="80" h="5">Výkaz [frxDBDataset1.Cislo]</text>
  </band>
  <band type="detailHeader" dataset="frxDBDataset2" height="8">
    <text x="0" y="0" w="80" h="5">Oddiel A</text>
  </band>
  <band type="detailData" dataset="frxDBDataset2" master="frxDBDataset1" height="5">
    <text x="0" y="0" w="40" h="5">[frxDBDataset2.Text]</text>
    <text x="40" y="0" w="40" h="5" wrap="true" stretch="true">[frxDBDataset2.Popis]</text>
    <text x="100" y="0" w="30" h="5" format="n2">[frxDBDataset2.Suma]</text>
  </band>
  <band type="detailHeader" dataset="frxDBDataset3" height="8">
    <text x="0" y="0" w="80" h="5">Oddiel B</text>
  </band>
  <band type="detailData" dataset="frxDBDataset3" master="frxDBDataset1" height="5">
    <text x="0" y="0" w="80" h="5" format="n2">[frxDBDataset3.Text] [frxDBDataset3.Suma]</text>
  </band>
  <band type="detailFooter" height="5">
    <text x="0" y="0" w="80" h="5" format="n2">Spolu [SUM(frxDBDataset2.Suma)] [SUM(frxDBDataset3.Suma)]</text>
  </band>
  <band type="pageFooter" height="6">
    <text x="0" y="0" w="80" h="5" format="n2">[SUM(frxDBDataset2.Suma)] [Page]/[TotalPages]</text>
  </band>
</report>)";

// A form of two sheets, the second only for even rows.
const char* const kSheets = R"(<report name="Formular">
  <page size="A4" margins="10 10 10 10"/>
  <band type="sheet" dataset="frxDBDataset1">
    <text x="5" y="7" w="60" h="5">[frxDBDataset1.Cislo] [Page]/[TotalPages]</text>
  </band>
  <band type="sheet" dataset="frxDBDataset1" visible="frxDBDataset1.Parny = 1">
    <text x="5" y="7" w="60" h="5" format="n2">[frxDBDataset1.Suma] [COUNT(frxDBDataset1)]</text>
  </band>
</report>)";

QList<QVariantList> ledgerRows()
{
    QList<QVariantList> rows;
    for (int i = 1; i <= 2500; ++i)
        rows.append({QStringLiteral("%1").arg(311 + i / 97), QStringLiteral("D%1").arg(i),
                     i % 7 == 0 ? QStringLiteral("dlhší popis dokladu, ktorý sa nezmestí na jeden riadok %1").arg(i)
                                : QStringLiteral("popis %1").arg(i),
                     QStringLiteral("%1.%2").arg(i % 1000).arg(i % 100, 2, 10, QLatin1Char('0'))});
    return rows;
}

// A set of one cursor.
class OneCursorDataSet : public DataSet {
public:
    OneCursorDataSet(QStringList fields, QList<QVariantList> rows) : fields_(std::move(fields)), rows_(std::move(rows))
    {
    }
    QStringList fieldNames() const override { return fields_; }
    QVariant value(int field) const override { return rows_.at(current_).value(field); }

    int reads = 0;

protected:
    bool fetch() override
    {
        if (current_ + 1 >= rows_.size())
            return false;
        ++reads;
        ++current_;
        return true;
    }
    void restart() override { current_ = -1; }

private:
    QStringList fields_;
    QList<QVariantList> rows_;
    int current_ = -1;
};

enum class Cursor { Own, Shared };

struct Case {
    const char* name;
    const char* xml;
    Cursor cursor;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// One report of a case, its master rows read through a set of the chosen kind.
std::unique_ptr<Report> makeReport(const Case& c)
{
    auto report = std::make_unique<Report>();
    report->loadFromText(c.xml);
    report->setVariable(QStringLiteral("org"), QStringLiteral("Firma s.r.o."));
    QStringList fields;
    QList<QVariantList> rows;
    if (c.xml == kLedger) {
        fields = {QStringLiteral("Ucet"), QStringLiteral("Cislo"), QStringLiteral("Popis"), QStringLiteral("Suma")};
        rows = ledgerRows();
    } else if (c.xml == kInvoices) {
        fields = {QStringLiteral("ID"), QStringLiteral("Cislo"), QStringLiteral("Stredisko")};
        QList<QVariantList> lines;
        for (int i = 1; i <= 500; ++i) {
            rows.append({i, QStringLiteral("F%1").arg(i), QStringLiteral("S%1").arg(i / 90)});
            for (int k = 0; k < i % 6; ++k)
                lines.append({i, QStringLiteral("riadok %1").arg(k + 1), (i * 7 + k) / 4.0});
        }
        report->setDataSet(QStringLiteral("frxDBDataset2"),
                           std::make_unique<TableDataSet>(
                               QStringList{QStringLiteral("Doklad_FK"), QStringLiteral("Text"), QStringLiteral("Suma")},
                               lines));
    } else if (c.xml == kStatement) {
        fields = {QStringLiteral("Cislo")};
        rows.append({QStringLiteral("V1")});
        QList<QVariantList> a;
        for (int i = 1; i <= 1500; ++i)
            a.append({QStringLiteral("A%1").arg(i),
                      i % 9 == 0 ? QStringLiteral("dlhší popis riadku, ktorý sa nezmestí na jeden riadok %1").arg(i)
                                 : QStringLiteral("riadok %1").arg(i),
                      i * 1.5});
        QList<QVariantList> b;
        for (int i = 1; i <= 900; ++i)
            b.append({QStringLiteral("B%1").arg(i), i * 0.25});
        // The sections' rows through the chosen kind of set as well.
        const auto section = [&c](QStringList names, QList<QVariantList> sectionRows) -> std::unique_ptr<DataSet> {
            if (c.cursor == Cursor::Own)
                return std::make_unique<TableDataSet>(std::move(names), std::move(sectionRows));
            return std::make_unique<OneCursorDataSet>(std::move(names), std::move(sectionRows));
        };
        report->setDataSet(QStringLiteral("frxDBDataset2"),
                           section({QStringLiteral("Text"), QStringLiteral("Popis"), QStringLiteral("Suma")}, a));
        report->setDataSet(QStringLiteral("frxDBDataset3"), section({QStringLiteral("Text"), QStringLiteral("Suma")}, b));
    } else {
        fields = {QStringLiteral("Cislo"), QStringLiteral("Suma"), QStringLiteral("Parny")};
        for (int i = 1; i <= 70; ++i)
            rows.append({QStringLiteral("R%1").arg(i), i * 1.25, i % 2 == 0 ? 1 : 0});
    }
    if (c.cursor == Cursor::Own)
        report->setDataSet(QStringLiteral("frxDBDataset1"), std::make_unique<TableDataSet>(fields, rows));
    else
        report->setDataSet(QStringLiteral("frxDBDataset1"), std::make_unique<OneCursorDataSet>(fields, rows));
    return report;
}

// Everything a page shows, in a comparable form; raw: the page total as
// the mark that stands for it while the count is not known.
QStringList signature(Document& document, const Page& page, bool raw = false)
{
    QStringList out{QStringLiteral("%1x%2").arg(page.sizeMm.width()).arg(page.sizeMm.height())};
    for (const PageItem& item : page.items)
        out.append(QStringLiteral("%1 %2,%3 %4x%5 %6,%7 %8")
                       .arg(int(item.type))
                       .arg(item.rect.x(), 0, 'f', 3)
                       .arg(item.rect.y(), 0, 'f', 3)
                       .arg(item.rect.width(), 0, 'f', 3)
                       .arg(item.rect.height(), 0, 'f', 3)
                       .arg(item.lineEnd.x(), 0, 'f', 3)
                       .arg(item.lineEnd.y(), 0, 'f', 3)
                       .arg(raw ? item.text : document.itemText(item)));
    return out;
}

// The pages as the layout makes them going through the report once: each
// page asked for as soon as it is counted.
QList<QStringList> inOnePass(const Case& c, bool raw = false)
{
    auto report = makeReport(c);
    auto document = report->layout();
    QList<Page> pages;
    for (int i = 0; document->ensurePage(i); ++i)
        pages.append(document->page(i));
    QList<QStringList> out;
    for (const Page& page : pages)
        out.append(signature(*document, page, raw));
    return out;
}

class PagesAgainTest : public ::testing::TestWithParam<Case> {};

TEST_P(PagesAgainTest, AnyPageInAnyOrderIsThePageOfTheFirstPass)
{
    const QList<QStringList> expected = inOnePass(GetParam());
    const int count = int(expected.size());
    ASSERT_GT(count, 40) << "enough pages that most are laid out again";

    auto report = makeReport(GetParam());
    auto document = report->layout();
    document->layoutAll();
    ASSERT_EQ(document->pageCount(), count);
    // Backwards from the end, then jumps both ways, then forwards.
    QList<int> order;
    for (int i = count - 1; i >= 0; --i)
        order.append(i);
    order += {count / 2, 0, count - 1, 17, 16, 15, 33, count / 3, count - 2, 1, count / 2 + 1, count / 2 - 1};
    for (int i = 0; i < count; ++i)
        order.append(i);
    for (int index : order) {
        SCOPED_TRACE(testing::Message() << "page " << index + 1);
        ASSERT_EQ(signature(*document, document->page(index)), expected[index]);
    }
    EXPECT_TRUE(document->page(count).items.isEmpty()) << "no such page";
}

TEST_P(PagesAgainTest, PagesAskedForWhileTheCountRunsKeepTheirPlace)
{
    const QList<QStringList> expected = inOnePass(GetParam());
    const QList<QStringList> expectedRaw = inOnePass(GetParam(), true);
    const int count = int(expected.size());

    auto report = makeReport(GetParam());
    auto document = report->layout();
    // As the preview does: the count goes on between the pages shown.
    const int shown[] = {0, 1, 30, 2, 20, 31, 5};
    for (int index : shown) {
        document->ensurePage(document->pageCount() + 6);
        ASSERT_TRUE(document->ensurePage(index));
        EXPECT_EQ(signature(*document, document->page(index), true), expectedRaw[index]) << "page " << index + 1;
    }
    document->layoutAll();
    ASSERT_EQ(document->pageCount(), count);
    for (int index : shown)
        EXPECT_EQ(signature(*document, document->page(index)), expected[index]) << "page " << index + 1;
}

TEST_P(PagesAgainTest, AnotherReaderOfTheRowsDoesNotMoveThePages)
{
    const QList<QStringList> expected = inOnePass(GetParam());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    auto report = makeReport(GetParam());
    auto document = report->layout();
    document->layoutAll();
    const int count = document->pageCount();
    DataSet* rows = report->dataSet(QStringLiteral("frxDBDataset1"));
    for (int index : {count / 2, count / 2 + 1, 3, 4, count - 1}) {
        // The CSV export reads the same set from its start.
        report::writeCsv(*rows, dir.filePath(QStringLiteral("zoznam.csv")));
        rows->next();
        EXPECT_EQ(signature(*document, document->page(index)), expected[index]) << "page " << index + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Reports, PagesAgainTest,
                         testing::Values(Case{"ledger", kLedger, Cursor::Own},
                                         Case{"ledger_one_cursor", kLedger, Cursor::Shared},
                                         Case{"invoices", kInvoices, Cursor::Own},
                                         Case{"invoices_one_cursor", kInvoices, Cursor::Shared},
                                         Case{"statement", kStatement, Cursor::Own},
                                         Case{"statement_one_cursor", kStatement, Cursor::Shared},
                                         Case{"sheets", kSheets, Cursor::Own},
                                         Case{"sheets_one_cursor", kSheets, Cursor::Shared}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(PagesAgain, GoingThroughAllPagesReadsTheRowsAboutTwice)
{
    // The count once, then the pages once: not once per page.
    Report report;
    report.loadFromText(kLedger);
    report.setVariable(QStringLiteral("org"), QString());
    const QList<QVariantList> rows = ledgerRows();
    auto data = std::make_unique<OneCursorDataSet>(
        QStringList{QStringLiteral("Ucet"), QStringLiteral("Cislo"), QStringLiteral("Popis"), QStringLiteral("Suma")},
        rows);
    OneCursorDataSet* counted = data.get();
    report.setDataSet(QStringLiteral("frxDBDataset1"), std::move(data));
    auto document = report.layout();
    document->layoutAll();
    ASSERT_GT(document->pageCount(), 40);
    for (int i = 0; i < document->pageCount(); ++i)
        document->page(i);
    EXPECT_LE(counted->reads, 2 * rows.size());
    // And a page from far back costs the rows before it, not the pages.
    const int before = counted->reads;
    document->page(document->pageCount() / 2);
    EXPECT_LE(counted->reads - before, rows.size());
}

TEST(PagesAgain, TheFirstPageOfOneLongMasterRowComesBeforeItsOtherPages)
{
    // One header row whose sections fill many pages: page 1 is laid out
    // without the rest, and the pages that follow are those of one pass.
    const Case statement{"statement", kStatement, Cursor::Own};
    const QList<QStringList> expected = inOnePass(statement, true);
    ASSERT_GT(expected.size(), 40);

    auto report = makeReport(statement);
    auto document = report->layout();
    ASSERT_TRUE(document->ensurePage(0));
    EXPECT_FALSE(document->isComplete());
    EXPECT_LE(document->pageCount(), 2);
    EXPECT_EQ(signature(*document, document->page(0), true), expected[0]);
    ASSERT_TRUE(document->ensurePage(25));
    EXPECT_LE(document->pageCount(), 27);
    EXPECT_EQ(signature(*document, document->page(25), true), expected[25]);
}

TEST(PagesAgain, TheRowsOfADetailWithoutLinkAreReadAsTheirPagesAreLaidOut)
{
    const Case statement{"statement_one_cursor", kStatement, Cursor::Shared};
    auto report = makeReport(statement);
    auto* section = dynamic_cast<OneCursorDataSet*>(report->dataSet(QStringLiteral("frxDBDataset2")));
    ASSERT_NE(section, nullptr);
    auto document = report->layout();
    ASSERT_TRUE(document->ensurePage(0));
    EXPECT_GT(section->reads, 0);
    EXPECT_LT(section->reads, 100) << "page 1 reads the rows it shows, not the section";

    // Once each, however often their pages are laid out again.
    document->layoutAll();
    for (int i : {document->pageCount() - 1, 3, document->pageCount() / 2, 0})
        document->page(i);
    EXPECT_EQ(section->reads, 1500);
}

} // namespace
