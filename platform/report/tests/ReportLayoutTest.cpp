/*
 * Checks how a template and its data sets become pages of placed items. The usual path is to load
 * the template, give the report its variables, parameters and sets, call layout() for a document,
 * let it lay out some or all pages, and compare the items' texts and rectangles. Positions are
 * millimetres from the page's corner, so the expected breaks follow from the band heights. Other
 * tests hold number, date and QR output against printf, Qt and libqrencode, or write pictures into
 * temporary folders and check which are shown or refused.
 */
#include "Report.h"
#include "ReportExpression.h"
#include "ReportLayout.h"

#include "PlatformErrors.h"
#include "ProgramInfo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <qrencode.h>

#include <sys/stat.h>
#include <unistd.h>

using report::Document;
using report::PageItem;
using report::Report;
using report::ReportError;
using report::TableDataSet;

namespace {

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The texts of a page's text items as shown (page count filled in).
QStringList texts(Document& document, int page)
{
    QStringList list;
    for (const PageItem& item : document.page(page).items)
        if (item.type == report::ObjectType::Text)
            list.append(document.itemText(item));
    return list;
}

QStringList allTexts(Document& document)
{
    QStringList list;
    for (int page = 0; page < document.pageCount(); ++page)
        list += texts(document, page);
    return list;
}

// The item of the first text item with this text; fails the test when none.
PageItem itemOf(Document& document, int page, const QString& text)
{
    // Looks at items of any type and returns a copy of the first match, so a text that occurs
    // twice on a page gives the upper or earlier placed one.
    for (const PageItem& item : document.page(page).items)
        if (document.itemText(item) == text)
            return item;
    // Records the failure without ending the test; the caller goes on with an empty item.
    ADD_FAILURE() << "no item " << text.toStdString() << " on page " << page + 1;
    return PageItem();
}

// Measured from the page's edge, so the top margin is included: the first band of a page with 10
// mm margins stands at 10.
double topOf(Document& document, int page, const QString& text)
{
    return itemOf(document, page, text).rect.top();
}

std::unique_ptr<TableDataSet> table(const QStringList& fields, const QList<QVariantList>& rows)
{
    return std::make_unique<TableDataSet>(fields, rows);
}

// Lays out to the last page at once. Tests about pages made on demand call report.layout() and
// ensurePage() themselves instead.
std::shared_ptr<Document> laidOut(Report& report)
{
    auto document = report.layout();
    document->layoutAll();
    return document;
}

// A data set of n rows that counts how many it was asked for.
class CountingDataSet : public report::DataSet {
public:
    explicit CountingDataSet(int rows) : rows_(rows) {}
    QStringList fieldNames() const override { return {"N"}; }
    QVariant value(int) const override { return current_; }

    // Read through a plain pointer after the set itself has been moved into the report.
    int reads = 0;

protected:
    // current_ is both the row number and the value shown. At the end it is left alone, so asking
    // again keeps answering false and counts nothing: only rows really delivered raise the count.
    bool fetch() override
    {
        if (current_ >= rows_)
            return false;
        ++reads;
        return ++current_ <= rows_;
    }
    // The count is kept, so rows read a second time after a restart show up as extra reads.
    void restart() override { current_ = 0; }

private:
    int rows_;
    int current_ = 0;
};

// The page breaks expected below rest on these heights: title 20, page header 10, column header 8,
// row 10, summary 15 and footer 10, on a 297 mm page with 10 mm margins.
const char* const kListing = R"(<report name="Zoznam">
  <page size="A4" margins="10 10 10 10"/>
  <band type="title" height="20"><text x="0" y="0" w="190" h="10">Zoznam dokladov</text></band>
  <band type="pageHeader" height="10"><text x="0" y="0" w="190" h="5">Organizácia [org]</text></band>
  <band type="columnHeader" height="8"><text x="0" y="0" w="50" h="5">Číslo</text></band>
  <band type="masterData" dataset="frxDBDataset1" height="10">
    <text x="0" y="0" w="50" h="5">[frxDBDataset1.Cislo]</text>
  </band>
  <band type="summary" height="15"><text x="0" y="0" w="50" h="5">Počet [COUNT(frxDBDataset1)]</text></band>
  <band type="pageFooter" height="10"><text x="0" y="5" w="50" h="5">strana [Page] z [TotalPages]</text></band>
</report>)";

// Both ends are included: numbered(47, 60) gives 14 texts.
QStringList numbered(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list.append(QStringLiteral("D%1").arg(i));
    return list;
}

} // namespace

TEST(LayoutTest, AListingFillsPagesWithItsBandsInPlace)
{
    Report report;
    report.loadFromText(kListing);
    // Set as ORG but written [org] in the template: variable names ignore case.
    report.setVariable("ORG", "Firma s.r.o.");
    QList<QVariantList> rows;
    for (int i = 1; i <= 60; ++i)
        rows.append({QStringLiteral("D%1").arg(i)});
    report.setDataSet("frxDBDataset1", table({"Cislo"}, rows));

    auto document = laidOut(report);
    ASSERT_EQ(document->pageCount(), 3);
    // Page 1: title 10-30, header 30-40, column header 40-48, then rows of 10 mm
    // down to the footer's 10 mm above the bottom margin (277): 22 rows.
    EXPECT_EQ(texts(*document, 0), QStringList({"Zoznam dokladov", "Organizácia Firma s.r.o.", "Číslo"})
                                       + numbered(1, 22) + QStringList({"strana 1 z 3"}));
    // Without the title the rows start at 28, and (277 - 28) / 10 leaves room for 24 of them, D23
    // to D46.
    EXPECT_EQ(texts(*document, 1), QStringList({"Organizácia Firma s.r.o.", "Číslo"}) + numbered(23, 46)
                                       + QStringList({"strana 2 z 3"}));
    EXPECT_EQ(texts(*document, 2), QStringList({"Organizácia Firma s.r.o.", "Číslo"}) + numbered(47, 60)
                                       + QStringList({"Počet 60", "strana 3 z 3"}));

    EXPECT_EQ(topOf(*document, 0, "Zoznam dokladov"), 10);
    EXPECT_EQ(topOf(*document, 0, "Organizácia Firma s.r.o."), 30);
    EXPECT_EQ(topOf(*document, 0, "Číslo"), 40);
    EXPECT_EQ(topOf(*document, 0, "D1"), 48);
    // The 22nd row: 48 + 21 * 10. It ends at 268, and a further row would end at 278, past the
    // footer's top at 277.
    EXPECT_EQ(topOf(*document, 0, "D22"), 258);
    EXPECT_EQ(topOf(*document, 1, "Organizácia Firma s.r.o."), 10);
    EXPECT_EQ(topOf(*document, 1, "D23"), 28);
    // The 14 rows of the last page run from 28 to 168.
    EXPECT_EQ(topOf(*document, 2, "Počet 60"), 168) << "the summary follows the last row";
    for (int page = 0; page < 3; ++page) {
        const QString footer = QStringLiteral("strana %1 z 3").arg(page + 1);
        // The footer band starts at 277 and its text lies 5 mm inside it, on the short last page
        // as well.
        EXPECT_EQ(topOf(*document, page, footer), 282) << "the footer stands at the bottom";
        EXPECT_EQ(itemOf(*document, page, footer).rect.left(), 10) << "x counts from the left margin";
        EXPECT_EQ(document->page(page).sizeMm, QSizeF(210, 297));
    }
}

TEST(LayoutTest, PageCountIsFilledInWhenKnown)
{
    Report report;
    report.loadFromText(kListing);
    report.setVariable("org", "");
    // Sixty equal rows; only their number matters here, as it makes three pages.
    QList<QVariantList> rows(60, QVariantList{"D"});
    report.setDataSet("frxDBDataset1", table({"Cislo"}, rows));

    auto document = report.layout();
    ASSERT_TRUE(document->ensurePage(1));
    EXPECT_FALSE(document->isComplete());
    // While the layout is under way the page count is the number of pages made so far, hence "z
    // 2". The copy taken here is shown again below with the final 3, which works because the item
    // holds a mark and itemText() fills it in.
    const PageItem footer = itemOf(*document, 1, "strana 2 z 2");
    EXPECT_TRUE(footer.text.contains(report::kTotalPagesMark)) << "the item keeps the mark";
    document->layoutAll();
    EXPECT_TRUE(document->isComplete());
    EXPECT_EQ(document->itemText(footer), "strana 2 z 3");
    // Index 3 would be a fourth page; asking for it answers false and does not throw.
    EXPECT_FALSE(document->ensurePage(3));
}

TEST(LayoutTest, PageOneOfALongListingReadsOnlyItsRows)
{
    Report report;
    // Without a page element the rows get the 277 mm that A4 leaves between 10 mm margins.
    report.loadFromText(R"(<report>
  <band type="masterData" dataset="frxDBDataset1" height="5">
    <text x="0" y="0" w="50" h="5">[frxDBDataset1.N]</text>
  </band>
</report>)");
    auto counting = std::make_unique<CountingDataSet>(10000);
    // The report owns the set from the next line on; the pointer is good for as long as the report
    // keeps it.
    CountingDataSet* data = counting.get();
    report.setDataSet("frxDBDataset1", std::move(counting));

    auto document = report.layout();
    ASSERT_TRUE(document->ensurePage(0));
    EXPECT_FALSE(document->isComplete());
    EXPECT_EQ(document->pageCount(), 1);
    EXPECT_EQ(texts(*document, 0).size(), 55) << "277 mm of 5 mm rows";
    EXPECT_LE(data->reads, 56) << "one row beyond the page at most";

    document->layoutAll();
    EXPECT_TRUE(document->isComplete());
    // Exactly one read per row: the layout went on from where the first page stopped. Starting
    // over would have added the first page's rows a second time.
    EXPECT_EQ(data->reads, 10000);
    // 10000 rows at 55 a page fill 181 pages and leave 45 rows for the last one.
    EXPECT_EQ(document->pageCount(), 182);
    EXPECT_EQ(texts(*document, 181).last(), "10000");
}

// A row brings the fields the template refers to, however it refers to
// them (a text, a group's condition, a band's condition, a sum); a field it
// never names is not read at all.
TEST(LayoutTest, ARowReadsTheFieldsTheTemplateNamesAndNoOther)
{
    // Notes which fields are asked for and otherwise behaves as the table. The counter is mutable
    // because value() is const.
    class FieldCountingSet : public TableDataSet {
    public:
        using TableDataSet::TableDataSet;
        QVariant value(int field) const override
        {
            ++asked[field];
            return TableDataSet::value(field);
        }
        mutable QMap<int, int> asked;
    };
    Report report;
    report.loadFromText(R"(<report>
  <band type="groupHeader" height="5" condition="frxDBDataset1.G"><text x="0" y="0" w="50" h="5">Skupina</text></band>
  <band type="masterData" dataset="frxDBDataset1" height="5" visible="frxDBDataset1.V &lt;&gt; ''">
    <text x="0" y="0" w="50" h="5">[frxDBDataset1.T]</text>
  </band>
  <band type="summary" height="5"><text x="0" y="0" w="50" h="5" format="n2">[SUM(frxDBDataset1.S)]</text></band>
</report>)");
    auto set = std::make_unique<FieldCountingSet>(
        QStringList{"G", "X", "V", "T", "S"},
        QList<QVariantList>{{1, "x", "a", "r1", 1.5}, {1, "x", "", "r2", 2}, {2, "x", "b", "r3", 3}});
    FieldCountingSet* data = set.get();
    report.setDataSet("frxDBDataset1", std::move(set));
    auto document = laidOut(report);
    // Row r2 is hidden by its empty V and yet counts in the sum: 1.5 + 2 + 3 = 6.5. It shares
    // group 1 with r1, so the header comes twice, not three times.
    EXPECT_EQ(allTexts(*document), QStringList({"Skupina", "r1", "Skupina", "r3", "6,50"}));
    EXPECT_EQ(data->asked.keys(), QList<int>({0, 2, 3, 4})) << "X (field 1) is named nowhere";
}

// The link names the detail's field first and the master's second. Detail rows are chosen by that
// match and not by position, so they may come in any order, as b of invoice 1 does after c of
// invoice 2.
TEST(LayoutTest, EachInvoiceIsFollowedByItsLinesAndTheirSum)
{
    Report report;
    report.loadFromText(R"(<report>
  <band type="masterData" dataset="frxDBDataset1" height="6">
    <text x="0" y="0" w="50" h="5">Faktúra [frxDBDataset1.Cislo]</text>
  </band>
  <band type="detailData" dataset="frxDBDataset2" master="frxDBDataset1" link="Doklad_FK=ID" height="5">
    <text x="5" y="0" w="50" h="5" format="n2">[frxDBDataset2.Text] [frxDBDataset2.Suma]</text>
  </band>
  <band type="detailFooter" height="5">
    <text x="5" y="0" w="50" h="5">Spolu za [frxDBDataset1.Cislo]:</text>
    <text x="60" y="0" w="30" h="5" format="n2">[SUM(frxDBDataset2.Suma)]</text>
  </band>
  <band type="summary" height="5">
    <text x="0" y="0" w="50" h="5" format="n2">Celkom [SUM(frxDBDataset2.Suma)]</text>
    <text x="60" y="0" w="50" h="5">[COUNT(frxDBDataset2)] riadky, [COUNT(frxDBDataset1)] faktúry</text>
  </band>
</report>)");
    report.setDataSet("frxDBDataset1", table({"ID", "Cislo"}, {{1, "F1"}, {2.0, "F2"}, {3, "F3"}}));
    // Links compare as trimmed texts: 2.0, " 2 " and "2" are one invoice.
    report.setDataSet("frxDBDataset2", table({"Doklad_FK", "Text", "Suma"}, {{"1", "a", "0.10"},
                                                                            {" 2 ", "c", "1234.5"},
                                                                            {1, "b", 0.2},
                                                                            {"2", "d", "-0.01"},
                                                                            {"9", "x", "100"}}));
    // Row x points to invoice 9, which does not exist, so it is neither printed nor summed: 0.10 +
    // 0.2 + 1234.5 - 0.01 = 1234.79 over 4 lines.
    auto document = laidOut(report);
    EXPECT_EQ(allTexts(*document), QStringList({"Faktúra F1", "a 0,10", "b 0,20", "Spolu za F1:", "0,30",
                                                "Faktúra F2", "c 1 234,50", "d -0,01", "Spolu za F2:", "1 234,49",
                                                "Faktúra F3", "Celkom 1 234,79", "4 riadky, 3 faktúry"}))
        << "an invoice without lines gets no footer; the summary sums the lines printed";
    EXPECT_EQ(topOf(*document, 0, "a 0,10"), 16);
    EXPECT_EQ(topOf(*document, 0, "0,30"), 26);
}

// A detail read a master row at a time: each invoice's rows are selected by
// its key when its page is laid out (not read whole before the first page),
// only those matching the link show, and a page laid out again from an
// earlier state shows the same rows.
TEST(LayoutTest, AKeyedDetailIsSelectedAnInvoiceAtATime)
{
    Report report;
    report.loadFromText(R"(<report>
  <band type="groupHeader" height="1" condition="frxDBDataset1.ID" name="faktura" newPage="true"></band>
  <band type="masterData" dataset="frxDBDataset1" height="6">
    <text x="0" y="0" w="50" h="5">Faktúra [frxDBDataset1.Cislo]</text>
  </band>
  <band type="detailData" dataset="frxDBDataset2" master="frxDBDataset1" link="Doklad_FK=ID" height="5">
    <text x="5" y="0" w="50" h="5">[frxDBDataset2.Text]</text>
  </band>
</report>)");
    // Far more pages than the document keeps, so that an early page has to be made again below.
    constexpr int kInvoices = 100;
    QList<QVariantList> invoices;
    for (int i = 1; i <= kInvoices; ++i)
        invoices.append({i, QStringLiteral("F%1").arg(i)});
    report.setDataSet("frxDBDataset1", table({"ID", "Cislo"}, invoices));
    // Shared between the test and the function the report's data set holds, so both see the same
    // list.
    auto selected = std::make_shared<QList<int>>();
    // Takes the set's own fields, the fields that form the key, and a function returning the rows
    // for one key.
    report.setDataSet("frxDBDataset2",
                      std::make_unique<report::KeyedRowsDataSet>(
                          QStringList{"Doklad_FK", "Text"}, QStringList{"ID"}, [selected](const QVariantList& keys) {
                              const int id = keys.value(0).toInt();
                              selected->append(id);
                              // A row of another link value is left out by the link.
                              return QList<QVariantList>{{id, QStringLiteral("%1 a").arg(id)},
                                                         {id + 1000, QStringLiteral("cudzí")},
                                                         {id, QStringLiteral("%1 b").arg(id)}};
                          }));
    auto document = report.layout();
    ASSERT_TRUE(document->ensurePage(0));
    EXPECT_EQ(texts(*document, 0), QStringList({"Faktúra F1", "1 a", "1 b"}));
    // One selection beyond the first page is allowed, for finding out where the page ends.
    EXPECT_LE(selected->size(), 2) << "the first page selects the first invoices only";

    document->layoutAll();
    ASSERT_EQ(document->pageCount(), kInvoices);
    const qsizetype counted = selected->size();
    EXPECT_EQ(counted, kInvoices) << "each invoice selected once while counting";
    // Page 58 is no longer kept: it is laid out again and selects its invoice again.
    EXPECT_EQ(texts(*document, 57), QStringList({"Faktúra F58", "58 a", "58 b"}));
    // The count grows and the last key is 58, so the page was rebuilt from its own invoice's rows.
    EXPECT_GT(selected->size(), counted);
    EXPECT_EQ(selected->last(), 58);
}

// Two listings under one master row (a statement's two sides): each detail
// without a link lists its whole set, under its own header, which comes again
// at the top of every page its rows go on to and never stays alone at the foot
// of a page.
TEST(LayoutTest, DetailsWithoutLinkListTheirSetsUnderTheirHeadersOnEveryPage)
{
    Report report;
    report.loadFromText(R"(<report>
  <page size="A5" margins="10 10 10 10"/>
  <band type="masterData" dataset="frxDBDataset1" height="10">
    <text x="0" y="0" w="50" h="5">Hlavička [frxDBDataset1.Nazov]</text>
  </band>
  <band type="detailHeader" dataset="frxDBDataset2" height="8"><text x="0" y="0" w="50" h="5">Aktíva</text></band>
  <band type="detailData" dataset="frxDBDataset2" master="frxDBDataset1" height="10">
    <text x="0" y="0" w="50" h="5">[frxDBDataset2.R]</text>
  </band>
  <band type="detailHeader" dataset="frxDBDataset3" height="8"><text x="0" y="0" w="50" h="5">Pasíva</text></band>
  <band type="detailData" dataset="frxDBDataset3" master="frxDBDataset1" height="10">
    <text x="0" y="0" w="50" h="5">[frxDBDataset3.R]</text>
  </band>
  <band type="pageFooter" height="5"><text x="0" y="0" w="50" h="5">strana [Page]</text></band>
</report>)");
    // A5: 210 mm less 20 of margins and 5 of footer leave 185 mm a page.
    QList<QVariantList> aktiva, pasiva;
    for (int i = 1; i <= 20; ++i)
        aktiva.append({QStringLiteral("A%1").arg(i)});
    for (int i = 1; i <= 3; ++i)
        pasiva.append({QStringLiteral("P%1").arg(i)});
    report.setDataSet("frxDBDataset1", table({"Nazov"}, {{"Firma"}}));
    report.setDataSet("frxDBDataset2", table({"R"}, aktiva));
    report.setDataSet("frxDBDataset3", table({"R"}, pasiva));
    auto document = laidOut(report);
    // A header repeated on page 2 must not restart its detail: the listing goes on with A17.
    ASSERT_EQ(document->pageCount(), 2);
    // Page 1: 10 + 8 + 16 rows of 10 = 178; page 2: the header again, 4 rows,
    // then the other side under its header.
    QStringList strana1{"Hlavička Firma", "Aktíva"};
    for (int i = 1; i <= 16; ++i)
        strana1.append(QStringLiteral("A%1").arg(i));
    strana1.append("strana 1");
    EXPECT_EQ(texts(*document, 0), strana1);
    EXPECT_EQ(texts(*document, 1),
              (QStringList{"Aktíva", "A17", "A18", "A19", "A20", "Pasíva", "P1", "P2", "P3", "strana 2"}));
    EXPECT_EQ(topOf(*document, 1, "Aktíva"), 10);
    EXPECT_EQ(topOf(*document, 1, "A17"), 18);

    // A header with room for itself but not for its first row goes on with it.
    aktiva.resize(15); // 168 mm used: room for the header (8), not for its row (10)
    report.setDataSet("frxDBDataset2", table({"R"}, aktiva));
    report.setDataSet("frxDBDataset3", table({"R"}, pasiva));
    document = laidOut(report);
    ASSERT_EQ(document->pageCount(), 2);
    EXPECT_FALSE(texts(*document, 0).contains("Pasíva"));
    EXPECT_EQ(texts(*document, 1), (QStringList{"Pasíva", "P1", "P2", "P3", "strana 2"}));

    // A detail without rows shows no header.
    report.setDataSet("frxDBDataset2", table({"R"}, {}));
    report.setDataSet("frxDBDataset3", table({"R"}, pasiva));
    document = laidOut(report);
    EXPECT_EQ(allTexts(*document), (QStringList{"Hlavička Firma", "Pasíva", "P1", "P2", "P3", "strana 1"}));
}

TEST(LayoutTest, NestedGroupsCloseWithTheirTotalsAndTheSummaryWithAll)
{
    Report report;
    report.loadFromText(R"(<report>
  <band type="groupHeader" condition="frxDBDataset1.Stredisko" name="g1" height="5">
    <text x="0" y="0" w="50" h="5">Stredisko [frxDBDataset1.Stredisko]</text>
  </band>
  <band type="groupHeader" condition="frxDBDataset1.Ucet" name="g2" height="5">
    <text x="0" y="0" w="50" h="5">Účet [frxDBDataset1.Ucet]</text>
  </band>
  <band type="masterData" dataset="frxDBDataset1" height="5">
    <text x="0" y="0" w="50" h="5" format="n2">[frxDBDataset1.Suma]</text>
  </band>
  <band type="groupFooter" group="g2" height="5">
    <text x="0" y="0" w="50" h="5">Spolu účet [frxDBDataset1.Ucet]</text>
    <text x="60" y="0" w="50" h="5" format="n2">[SUM(frxDBDataset1.Suma)]</text>
  </band>
  <band type="groupFooter" group="g1" height="5">
    <text x="0" y="0" w="50" h="5">Spolu stredisko [frxDBDataset1.Stredisko]</text>
    <text x="60" y="0" w="50" h="5" format="n2">[SUM(frxDBDataset1.Suma)]</text>
    <text x="120" y="0" w="50" h="5">[COUNT(frxDBDataset1)]</text>
  </band>
  <band type="summary" height="5">
    <text x="60" y="0" w="50" h="5" format="n2">[SUM(frxDBDataset1.Suma)]</text>
  </band>
</report>)");
    report.setDataSet("frxDBDataset1", table({"Stredisko", "Ucet", "Suma"}, {{"S1", "311", "10.00"},
                                                                            {"S1", "311", "0.10"},
                                                                            {"S1", "321", "0.20"},
                                                                            {"S2", "321", "5.00"}}));
    // A group ends when a row of the next one has been read, yet its footer must still show the
    // values and sum of the group just closed: 311 with 10.00 + 0.10, without the 0.20 of the row
    // that opened 321. When the outer value changes, the inner group closes first, so "Spolu účet
    // 321" stands before "Spolu stredisko S1".
    auto document = laidOut(report);
    // S2 keeps account 321, yet its account group starts afresh inside it.
    EXPECT_EQ(allTexts(*document),
              QStringList({"Stredisko S1", "Účet 311", "10,00", "0,10", "Spolu účet 311", "10,10",
                           "Účet 321", "0,20", "Spolu účet 321", "0,20", "Spolu stredisko S1", "10,30", "3",
                           "Stredisko S2", "Účet 321", "5,00", "Spolu účet 321", "5,00", "Spolu stredisko S2",
                           "5,00", "1", "15,30"}));
}

TEST(LayoutTest, PageSumsAndTheCarryOverFollowThePageBreak)
{
    Report report;
    report.loadFromText(R"(<report>
  <band type="pageHeader" height="10">
    <text x="0" y="0" w="50" h="5" format="n2">Prenos [SUM(frxDBDataset1.Suma)]</text>
  </band>
  <band type="masterData" dataset="frxDBDataset1" height="10"/>
  <band type="summary" height="10">
    <text x="0" y="0" w="50" h="5" format="n2">Celkom [SUM(frxDBDataset1.Suma)]</text>
  </band>
  <band type="pageFooter" height="10">
    <text x="0" y="0" w="50" h="5" format="n2">Strana [SUM(frxDBDataset1.Suma)]</text>
  </band>
</report>)");
    // The amounts are texts. Thirty times 0.10 must show as 3,00, and a page's 25 as 2,50.
    report.setDataSet("frxDBDataset1", table({"Suma"}, QList<QVariantList>(30, QVariantList{"0.10"})));
    auto document = laidOut(report);
    // 25 rows fit between the header (10-20) and the footer (277-287).
    ASSERT_EQ(document->pageCount(), 2);
    // One and the same SUM means something else by band: in the page header what earlier pages
    // carried over, in the page footer this page's rows, in the summary all rows. Here that is 0,
    // then 25 * 0.10.
    EXPECT_EQ(texts(*document, 0), QStringList({"Prenos 0,00", "Strana 2,50"}));
    // The five rows left give the page its 0,50, while the header carries the 2,50 and the summary
    // shows both together.
    EXPECT_EQ(texts(*document, 1), QStringList({"Prenos 2,50", "Celkom 3,00", "Strana 0,50"}));
}

TEST(LayoutTest, AGroupWithNewPageStartsEachValueOnItsOwnPage)
{
    Report report;
    report.loadFromText(R"(<report>
  <band type="title" height="5"><text x="0" y="0" w="50" h="5">Titul</text></band>
  <band type="groupHeader" condition="frxDBDataset1.Stredisko" newPage="frxDBDataset1.Stredisko &lt;&gt; 'S3'" height="5">
    <text x="0" y="0" w="50" h="5">[frxDBDataset1.Stredisko]</text>
  </band>
  <band type="masterData" dataset="frxDBDataset1" height="5"/>
</report>)");
    // Both S1 rows form one group with one header. The condition is evaluated for the row that
    // opens the group: it holds for S1 and S2 and fails for S3. S1 still causes no break, because
    // no group stands before it, and so shares the page with the title.
    report.setDataSet("frxDBDataset1", table({"Stredisko"}, {{"S1"}, {"S1"}, {"S2"}, {"S3"}}));
    auto document = laidOut(report);
    ASSERT_EQ(document->pageCount(), 2) << "no page before the first group; S3 asks for none";
    EXPECT_EQ(texts(*document, 0), QStringList({"Titul", "S1"}));
    EXPECT_EQ(texts(*document, 1), QStringList({"S2", "S3"}));
}

TEST(LayoutTest, KeepTogetherMovesARowWithItsDetailsToTheNextPage)
{
    const char* xml = R"(<report>
  <page margins="10 10 10 10"/>
  <band type="masterData" dataset="frxDBDataset1" height="100" keepTogether="%1">
    <text x="0" y="0" w="50" h="5">[frxDBDataset1.Cislo]</text>
  </band>
  <band type="detailData" dataset="frxDBDataset2" master="frxDBDataset1" link="Doklad_FK=ID" height="40">
    <text x="0" y="0" w="50" h="5">[frxDBDataset2.Text]</text>
  </band>
</report>)";
    for (const bool together : {false, true}) {
        SCOPED_TRACE(together);
        Report report;
        // The %1 stands in the keepTogether attribute; both runs are otherwise the same template
        // and data.
        report.loadFromText(QString::fromLatin1(xml).arg(together ? "true" : "false").toUtf8());
        report.setDataSet("frxDBDataset1", table({"ID", "Cislo"}, {{1, "F1"}, {2, "F2"}}));
        report.setDataSet("frxDBDataset2", table({"Doklad_FK", "Text"}, {{2, "a"}, {2, "b"}}));
        auto document = laidOut(report);
        // F1 takes 10-110; F2 (100) fits below it, its two lines (80) do not.
        if (together) {
            // Row and lines need 100 + 80 = 180 mm and only 177 are left below F1, so F2 moves
            // with both its lines.
            EXPECT_EQ(texts(*document, 0), QStringList({"F1"}));
            EXPECT_EQ(texts(*document, 1), QStringList({"F2", "a", "b"}));
        } else {
            // F2 ends at 210 and line a at 250; line b would end at 290, beyond the bottom margin
            // at 287, and goes on alone.
            EXPECT_EQ(texts(*document, 0), QStringList({"F1", "F2", "a"}));
            EXPECT_EQ(texts(*document, 1), QStringList({"b"}));
        }
    }
}

// The band can fit on no page, so it has to be placed at the top of a fresh one anyway; moving it
// on until it fits would never end. Each row takes one page, with the page header above it.
TEST(LayoutTest, ABandHigherThanAPageTakesAPageOfItsOwn)
{
    Report report;
    report.loadFromText(R"(<report>
  <band type="pageHeader" height="10"><text x="0" y="0" w="50" h="5">Hlavička</text></band>
  <band type="masterData" dataset="frxDBDataset1" height="400">
    <text x="0" y="0" w="50" h="5">[frxDBDataset1.N]</text>
  </band>
</report>)");
    report.setDataSet("frxDBDataset1", table({"N"}, {{1}, {2}, {3}}));
    auto document = laidOut(report);
    ASSERT_EQ(document->pageCount(), 3);
    EXPECT_EQ(texts(*document, 2), QStringList({"Hlavička", "3"}));
}

TEST(LayoutTest, StretchedTextGrowsItsBandAndMovesWhatIsBelow)
{
    Report report;
    report.loadFromText(R"(<report>
  <band type="masterData" dataset="frxDBDataset1" height="12">
    <text x="0" y="0" w="30" h="5" wrap="true" stretch="true">[frxDBDataset1.Text]</text>
    <rect x="40" y="0" w="20" h="5"/>
    <line x1="0" y1="6" x2="100" y2="6"/>
    <text x="0" y="7" w="30" h="5">pod</text>
  </band>
</report>)");
    const QString longText = "Dlhý text, ktorý sa do tridsiatich milimetrov nezmestí na jeden riadok ani náhodou";
    report.setDataSet("frxDBDataset1", table({"Text"}, {{longText}, {"krátky"}}));
    auto document = laidOut(report);
    Document& d = *document;

    const PageItem stretched = itemOf(d, 0, longText);
    // The expected height comes from the layout's own measuring function, so the test does not
    // depend on which font the machine has.
    const double needed = report::detail::textHeightMm(stretched.font, 30, longText, true);
    ASSERT_GT(needed, 10) << "the text takes several lines";
    // The template gives the text 5 mm; what it needs beyond that is the distance that lower
    // objects and the next row move.
    const double grow = needed - 5;
    EXPECT_NEAR(stretched.rect.height(), needed, 1e-9);

    QList<PageItem> rect;
    QList<PageItem> line;
    // Frames and lines have no text to be found by, so they are collected by type, one of each per
    // row.
    for (const PageItem& item : d.page(0).items) {
        if (item.type == report::ObjectType::Rect)
            rect.append(item);
        if (item.type == report::ObjectType::Line)
            line.append(item);
    }
    ASSERT_EQ(rect.size(), 2);
    ASSERT_EQ(line.size(), 2);
    // Left is the 10 mm margin plus x = 40. The frame starts at the same height as the text, so
    // the growth does not touch it.
    EXPECT_EQ(rect[0].rect, QRectF(50, 10, 20, 5)) << "beside the text: stays";
    EXPECT_NEAR(line[0].rect.top(), 16 + grow, 1e-9) << "below the text: moves";
    // A line keeps its second point apart from its rectangle; had only one of the two moved, the
    // level line would be drawn slanting.
    EXPECT_NEAR(line[0].lineEnd.y(), 16 + grow, 1e-9);
    EXPECT_NEAR(itemOf(d, 0, "pod").rect.top(), 17 + grow, 1e-9);
    // The first band would end at 10 + 12 = 22, plus the growth.
    EXPECT_NEAR(topOf(d, 0, "krátky"), 22 + grow, 1e-9) << "the band grew by as much";
    EXPECT_EQ(itemOf(d, 0, "krátky").rect.height(), 5) << "a short text keeps its height";
}

// One condition and whether it holds; it is put on an object and on a band alike.
struct Visibility {
    const char* name;
    const char* condition;
    bool shown;
};

class VisibilityTest : public ::testing::TestWithParam<Visibility> {};

TEST_P(VisibilityTest, ShowsAnObjectOrABandOnlyWhenItsConditionHolds)
{
    const Visibility& v = GetParam();
    // Conditions contain < and >, which must be escaped inside an XML attribute. Single quotes may
    // stay, as the attribute is written in double ones.
    const QString condition = QString::fromUtf8(v.condition).toHtmlEscaped();
    Report report;
    // arg() fills both %1 marks, the object's and the band's, with the same condition.
    report.loadFromText(QStringLiteral(R"(<report>
  <band type="masterData" dataset="frxDBDataset1" height="5">
    <text x="0" y="0" w="50" h="5" visible="%1">objekt</text>
  </band>
  <band type="summary" height="7" visible="%1"><text x="0" y="0" w="50" h="5">pásmo</text></band>
  <band type="summary" height="5"><text x="0" y="0" w="50" h="5">koniec</text></band>
</report>)")
                            .arg(condition)
                            .toUtf8());
    report.setVariable("Typ", "F");
    report.setParameters({"12.50"});
    report.setDataSet("frxDBDataset1", table({"Suma", "Nazov", "Pocet"}, {{"0.00", "Abc", " 7.00 "}}));
    auto document = laidOut(report);
    // The data row takes 10-15 even when its object is hidden, because the object's condition is
    // not the band's. The last summary therefore stands at 15, or at 22 below a shown band of 7
    // mm.
    const QStringList shown = texts(*document, 0);
    EXPECT_EQ(shown.contains("objekt"), v.shown);
    EXPECT_EQ(shown.contains("pásmo"), v.shown);
    // A hidden band takes no room.
    EXPECT_EQ(topOf(*document, 0, "koniec"), v.shown ? 22 : 15);
}

// Two sides that both read as numbers are compared as numbers, texts included: "0.00" equals 0, "
// 7.00 " equals 7, and 10 is greater than 9, which a comparison of texts would deny. Otherwise
// they are compared as texts, and there case matters: Abc is not abc. Names of variables do ignore
// case, as TYP finds Typ. Arithmetic comes before the comparison: 7 * 2 - 4 = 10.
INSTANTIATE_TEST_SUITE_P(
    Conditions, VisibilityTest,
    ::testing::Values(Visibility{"True", "true", true}, Visibility{"False", "FALSE", false},
                      Visibility{"ZeroAmountText", "frxDBDataset1.Suma <> 0", false},
                      Visibility{"NumbersAsNumbers", "10 > 9", true},
                      Visibility{"NumericTextsAsNumbers", "frxDBDataset1.Pocet = 7", true},
                      Visibility{"TextsAsTexts", "frxDBDataset1.Nazov < 'Abd'", true},
                      Visibility{"TextEquality", "frxDBDataset1.Nazov = 'abc'", false},
                      Visibility{"Variable", "TYP = 'F'", true},
                      Visibility{"Parameter", "#0 >= 12.5", true},
                      Visibility{"PageNumber", "Page <= 1", true},
                      Visibility{"Arithmetic", "frxDBDataset1.Pocet * 2 - 4 = 10", true}),
    [](const ::testing::TestParamInfo<Visibility>& info) { return std::string(info.param.name); });

// One bracketed text, its format and the value of field V, with what the page must show. An empty
// format leaves the attribute out.
struct Shown {
    const char* name;
    const char* content;
    const char* format;
    QVariant value; // frxDBDataset1.V
    const char* text;
};

class ValueTest : public ::testing::TestWithParam<Shown> {};

TEST_P(ValueTest, ShowsAsFormatted)
{
    const Shown& s = GetParam();
    Report report;
    const QString format = *s.format ? QStringLiteral(" format=\"%1\"").arg(s.format) : QString();
    // The two-argument arg() fills both marks in one pass, so a percent sign in the content would
    // not be taken for a mark.
    report.loadFromText(QStringLiteral(R"(<report>
  <band type="masterData" dataset="frxDBDataset1" height="5">
    <text x="0" y="0" w="50" h="5"%1>%2</text>
  </band>
</report>)")
                            .arg(format, QString::fromUtf8(s.content).toHtmlEscaped())
                            .toUtf8());
    report.setVariable("Org", "Firma");
    report.setParameters({"A", "12.50"});
    // Nic is a null field and Text has blanks on both ends, for the cases about empty values and
    // TRIM.
    report.setDataSet("frxDBDataset1", table({"V", "Nic", "Text"}, {{s.value, QVariant(), "  Účtovná kniha "}}));
    auto document = laidOut(report);
    ASSERT_EQ(document->page(0).items.size(), 1);
    EXPECT_EQ(document->itemText(document->page(0).items[0]), QString::fromUtf8(s.text));
}

// The n formats group by a space and use a decimal comma, the f formats write a plain number with
// a point. Rounding is half up on the decimal digits, so 1.005 gives 1,01 although its binary
// value lies just below; a result of zero loses its minus. A trailing + makes the decimals a
// minimum: 12.3450 shows 12,345 and 1234.5 shows 1 234,50. What does not read as a number or a
// date is shown unchanged: 30.02.2024 stays as it is, and so does a date with an unexpected tail.
INSTANTIATE_TEST_SUITE_P(
    Formats, ValueTest,
    ::testing::Values(
        Shown{"N2Grouped", "[frxDBDataset1.V]", "n2", "1234.5", "1 234,50"},
        Shown{"N2Negative", "[frxDBDataset1.V]", "n2", "-1234567.891", "-1 234 567,89"},
        Shown{"N2PaddedText", "[frxDBDataset1.V]", "n2", " 7.00 ", "7,00"},
        Shown{"N2HalfCentUp", "[frxDBDataset1.V]", "n2", 1.005, "1,01"},
        Shown{"N2NegativeZero", "[frxDBDataset1.V]", "n2", -0.001, "0,00"},
        Shown{"N0", "[frxDBDataset1.V]", "n0", 1234.5, "1 235"},
        Shown{"F2", "[frxDBDataset1.V]", "f2", "1234.5", "1234.50"},
        Shown{"F2Integer", "[frxDBDataset1.V]", "f2", qlonglong(-3), "-3.00"},
        Shown{"F2Millions", "[frxDBDataset1.V]", "f2", 12345678.125, "12345678.13"},
        Shown{"N2PlusKeepsTheDecimalsItHas", "[frxDBDataset1.V]", "n2+", "12.3450", "12,345"},
        Shown{"N2PlusFillsToTwo", "[frxDBDataset1.V]", "n2+", 1234.5, "1 234,50"},
        Shown{"N2PlusWholeNumber", "[frxDBDataset1.V]", "n2+", qlonglong(-3), "-3,00"},
        Shown{"N2PlusFourDecimals", "[frxDBDataset1.V]", "n2+", "-0.0001", "-0,0001"},
        Shown{"N2PlusBinaryDrift", "[frxDBDataset1.V]", "n2+", 0.1 + 0.2, "0,30"},
        Shown{"F0PlusIsAPlainNumber", "[frxDBDataset1.V]", "f0+", "91.885", "91.885"},
        Shown{"NonNumberPassesThrough", "[frxDBDataset1.V]", "n2", "311-A", "311-A"},
        Shown{"EmptyStaysEmpty", "<[frxDBDataset1.Nic]>", "n2", 0, "<>"},
        Shown{"DateFromIso", "[frxDBDataset1.V]", "d:dd.MM.yyyy", "2024-02-29", "29.02.2024"},
        Shown{"DateFromTimestamp", "[frxDBDataset1.V]", "d:dd.MM.yyyy", "2024-12-31 23:05:09.007", "31.12.2024"},
        Shown{"DateFromSlovakText", "[frxDBDataset1.V]", "d:yyyy-MM-dd", "05.01.2023", "2023-01-05"},
        Shown{"DateFromPaddedText", "[frxDBDataset1.V]", "d:yyyy-MM-dd", " 05.01.2023 ", "2023-01-05"},
        Shown{"DateFromIsoWithT", "[frxDBDataset1.V]", "d:dd.MM.yyyy", "2024-02-29T10:00", "29.02.2024"},
        Shown{"IsoWithOtherTailIsNoDate", "[frxDBDataset1.V]", "d:dd.MM.yyyy", "2024-02-29x", "2024-02-29x"},
        Shown{"SlovakTextWithTimeIsNoDate", "[frxDBDataset1.V]", "d:yyyy-MM-dd", "05.01.2023 10:00", "05.01.2023 10:00"},
        Shown{"DayNotInTheCalendar", "[frxDBDataset1.V]", "d:yyyy-MM-dd", "30.02.2024", "30.02.2024"},
        Shown{"DateValue", "[frxDBDataset1.V]", "d:d.M.yy", QDate(2023, 1, 5), "5.1.23"},
        Shown{"NotADate", "[frxDBDataset1.V]", "d:dd.MM.yyyy", "neplatný", "neplatný"},
        Shown{"FormatForEveryBracket", "[frxDBDataset1.V] / [#1]", "n1", "2", "2,0 / 12,5"},
        Shown{"UnformattedDouble", "[frxDBDataset1.V]", "", 0.1 + 0.2, "0.3"},
        Shown{"UnformattedDate", "[frxDBDataset1.V]", "", QDate(2024, 2, 29), "29.02.2024"}),
    [](const ::testing::TestParamInfo<Shown>& info) { return std::string(info.param.name); });

// [[ stands for one literal bracket, and a bracket inside quotes does not end the expression; two
// quotes inside a quoted text mean one. A + adds when both sides read as numbers, so "0.20" and
// '0.10' give 0.30, and joins otherwise. An empty field beside a number counts as 0, while
// division by zero gives an empty value and not an error. Multiplication and division bind
// tighter: (2 + 3) * 4 - 6 / 3 = 18.
INSTANTIATE_TEST_SUITE_P(
    Expressions, ValueTest,
    ::testing::Values(
        Shown{"Literal", "Obdobie [[1] je [Org]", "", 0, "Obdobie [1] je Firma"},
        Shown{"VariableIgnoresCase", "[ORG][org]", "", 0, "FirmaFirma"},
        Shown{"Parameters", "[#0][#1]", "", 0, "A12.50"},
        Shown{"ParameterAsNumber", "[#1 * 2]", "", 0, "25"},
        Shown{"Precedence", "[(2 + 3) * 4 - 6 / 3]", "", 0, "18"},
        Shown{"UnaryMinus", "[-frxDBDataset1.V + 1]", "", "2.5", "-1.5"},
        Shown{"NumericTextsAdd", "[frxDBDataset1.V + '0.10']", "f2", "0.20", "0.30"},
        Shown{"TextJoins", "['Účet ' + frxDBDataset1.V]", "", "311", "Účet 311"},
        Shown{"EmptyCountsAsZeroBesideANumber", "[frxDBDataset1.Nic + frxDBDataset1.V + frxDBDataset1.Nic]", "", "5", "5"},
        Shown{"DivisionByZeroIsEmpty", "<[frxDBDataset1.V / 0]>", "n2", "5", "<>"},
        Shown{"Left", "[LEFT(TRIM(frxDBDataset1.Text), 4)]", "", 0, "Účto"},
        Shown{"LeftOfANumberText", "[LEFT(frxDBDataset1.V, 3)]", "", "311000", "311"},
        Shown{"Trim", "|[TRIM(frxDBDataset1.Text)]|", "", 0, "|Účtovná kniha|"},
        Shown{"QuotedText", "['it''s [x]']", "", 0, "it's [x]"},
        Shown{"PageNumber", "[Page]/[TotalPages]", "", 0, "1/1"}),
    [](const ::testing::TestParamInfo<Shown>& info) { return std::string(info.param.name); });

// Dates written as texts are read without the date parser when they have
// its exact form; what is shown must be what the parser would give.
TEST(LayoutTest, ADateTextShowsAsTheDateParserReadsIt)
{
    const QLocale slovak(QLocale::Slovak, QLocale::Slovakia);
    int checked = 0;
    // Months run from 0 to 13 and days from 0 to 32, so that the impossible neighbours of the real
    // dates are tried too, along with 29 February in leap and common years.
    for (const QString pattern : {QStringLiteral("d.M.yyyy"), QStringLiteral("dd.MM.yyyy")})
    for (const char* year : {"0000", "0001", "0999", "1000", "1999", "2024", "2025", "9999"})
        for (int month = 0; month <= 13; ++month)
            for (int day = 0; day <= 32; ++day) {
                const QString y = QString::fromLatin1(year);
                const QString m = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
                const QString d = QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
                // Each date is written both ways, Slovak and ISO, and both must show in the same
                // pattern.
                for (const auto& [text, format] :
                     {std::pair{d + '.' + m + '.' + y, QStringLiteral("dd.MM.yyyy")},
                      std::pair{y + '-' + m + '-' + d, QStringLiteral("yyyy-MM-dd")}}) {
                    const QDate parsed = QDate::fromString(text, format);
                    // Where Qt finds no valid date, the text itself is expected back. Year 0000
                    // belongs here, as QDate has no year 0.
                    const QString expected = parsed.isValid() ? slovak.toString(parsed, pattern) : text;
                    ASSERT_EQ(report::detail::formatValue(text, "d:" + pattern), expected) << text.toStdString();
                    // A real date value must show just as its text does.
                    if (parsed.isValid())
                        ASSERT_EQ(report::detail::formatValue(parsed, "d:" + pattern), expected)
                            << text.toStdString();
                    ++checked;
                }
            }
    // 14784 texts; the count proves that the loops ran in full and the checks were not skipped.
    EXPECT_EQ(checked, 2 * 8 * 14 * 33 * 2);
}

// What a number format shows: the value's 15 significant digits as printf
// writes them, rounded half up at the format's decimals, thousands grouped
// with a space; the way the formats have always read them.
QString expectedNumber(double value, int decimals, bool grouped)
{
    char buffer[64];
    // One digit before the point and 14 after it make the 15 significant digits. The sign is left
    // off and put back at the end.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::abs(value));
    const QString printed = QString::fromLatin1(buffer);
    const int e = int(printed.indexOf(QLatin1Char('e')));
    QString mantissa = printed.left(e);
    mantissa.remove(QLatin1Char('.'));
    // How far the 15-digit whole number has to be moved to count in units of the last decimal
    // shown. For 1.005 at 2 decimals it is 0 - 14 + 2 = -12: the first 3 digits, 100, are kept,
    // the next digit is 5, and so 101 becomes 1,01.
    const int shift = printed.mid(e + 1).toInt() - 14 + decimals;
    QString digits;
    if (shift >= 0) {
        digits = mantissa + QString(shift, QLatin1Char('0'));
    } else if (-shift > mantissa.size()) {
        // More than 15 digits would go, so the value is less than a tenth of the last decimal and
        // cannot round up to it.
        digits = QStringLiteral("0");
    } else {
        // Half up on the decimal digits, then no leading zeros.
        qint64 kept = mantissa.left(mantissa.size() + shift).toLongLong();
        // When all 15 digits are dropped, kept is 0 and the first digit alone decides: 0.005 at 2
        // decimals has shift -15, and its 5 raises the result to 0.01.
        if (mantissa.at(mantissa.size() + shift) >= QLatin1Char('5'))
            ++kept;
        digits = QString::number(kept);
    }
    // Decided after rounding, so that -0.001 at 2 decimals loses its minus.
    const bool zero = digits.count(QLatin1Char('0')) == digits.size();
    // Leaves at least one digit before the point: 1 at 2 decimals becomes 001, that is 0 and 01.
    digits = digits.rightJustified(decimals + 1, QLatin1Char('0'));
    QString whole = digits.left(digits.size() - decimals);
    // Goes from the right, so an inserted space does not shift the places still to come: 1234567
    // is split at 4 and then at 1.
    for (int i = int(whole.size()) - 3; grouped && i > 0; i -= 3)
        whole.insert(i, QLatin1Char(' '));
    QString text = (value < 0 && !zero ? QStringLiteral("-") : QString()) + whole;
    if (decimals > 0)
        text += (grouped ? QLatin1Char(',') : QLatin1Char('.')) + digits.right(decimals);
    return text;
}

TEST(LayoutTest, ANumberFormatShowsTheValuesFifteenDigitsRoundedHalfUp)
{
    // Ties at the rounding place, both zeros, carries such as 9.995, and values far too large or
    // too small for the decimals shown.
    QList<double> values = {0.0, -0.0, 0.005, -0.005, 1.005, 2.675, 0.125, 0.5, 9.995, 99999.995, 1e15,
                            123456789.125, -1234567.891, 1e-7, 5e-10, 999999999999.995, 0.045, 1e300, -2.5e-300};
    // A fixed start makes the sequence the same on each run, so a failing value comes up again.
    std::uint64_t seed = 987654321;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double cents = double(qint64(seed >> 24) % 10000000000LL) / 100.0;
        // The shift leaves 53 bits, which a double holds exactly; dividing by a power of two up to
        // 2^59 spreads the values over many magnitudes.
        const double any = double(qint64(seed >> 11)) / double(1ULL << (seed % 60));
        values << cents << -cents << cents / 3 << any << -any;
    }
    for (const double v : values)
        for (const char* format : {"n0", "n2", "f2", "f3", "n9", "f0"}) {
            // The format is one letter and one digit, so both are read straight from its
            // characters.
            const int decimals = format[1] - '0';
            const bool grouped = format[0] == 'n';
            ASSERT_EQ(report::detail::formatValue(v, QString::fromLatin1(format)), expectedNumber(v, decimals, grouped))
                << v << " " << format;
        }
    // Written out by hand, so these three do not depend on expectedNumber being right.
    EXPECT_EQ(report::detail::formatValue(1234567.891, QStringLiteral("n2")), QStringLiteral("1 234 567,89"));
    EXPECT_EQ(report::detail::formatValue(-0.004, QStringLiteral("f2")), QStringLiteral("0.00"));
    EXPECT_EQ(report::detail::formatValue(QStringLiteral("1.005"), QStringLiteral("f2")), QStringLiteral("1.01"));
}

// Amounts written as texts are read without the number parser where they
// are short plain decimals; each must be the double the parser gives.
TEST(LayoutTest, AnAmountTextReadsAsTheNumberParserReadsIt)
{
    // Signs, leading zeros, blanks around the number, a point at either end, and numbers with more
    // digits than a double keeps: 9007199254740993 is 2^53 + 1 and has no double of its own.
    QStringList texts = {"0",     "-0.00",  "+5",          "007.50",           " 12.30 ", "1.005", "0.1",
                         "-0.07", "12.",    ".5",          "123456789012.34",  "999999999999999",
                         "1234567890123456", "12345678901234.56", "0.000000000000001", "9007199254740993"};
    // Every cent amount of a wide range, on both signs.
    std::uint64_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const qint64 cents = qint64(seed >> 20) % 100000000000000LL;
        // The cents are padded to two digits, so 5 cents are written .05 and not .5.
        const QString text = QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
        texts << text << QLatin1Char('-') + text;
        // Here the decimals are not padded, which gives one to three of them.
        texts << QString::number(cents % 1000000) + QLatin1Char('.') + QString::number(qint64(seed % 1000));
    }
    for (const QString& text : texts) {
        bool ok = false;
        // Qt's parser is given the trimmed text; the blanks in " 12.30 " are for toNumber to cope
        // with.
        const double parsed = text.trimmed().toDouble(&ok);
        double read = 0;
        ASSERT_EQ(report::detail::toNumber(text, read), ok) << text.toStdString();
        if (ok) {
            // Equal to the last bit, not merely near: a value one step off could round to another
            // cent once summed.
            ASSERT_EQ(read, parsed) << text.toStdString();
            // -0.0 == 0.0 holds, so only the sign bit shows whether "-0.00" kept its sign.
            ASSERT_EQ(std::signbit(read), std::signbit(parsed)) << text.toStdString();
        }
    }
    for (const char* bad : {"", "-", "1.2.3", "1,50", "1e5", "abc", "- 1"}) {
        double read = 0;
        EXPECT_FALSE(report::detail::toNumber(QString::fromLatin1(bad), read)) << bad;
    }
}

TEST(LayoutTest, AQrCodeHasTheModulesOfLibqrencode)
{
    // The accented letters at the end make the encoding matter: the code must carry the UTF-8
    // bytes.
    const QString payload = "0004A000002AEJRC0OFU0C1TB7VQT0FTR0000000Q00000000000000000000000000 Žltý kôň";
    Report report;
    report.loadFromText(R"(<report>
  <band type="masterData" dataset="frxDBDataset1" height="30">
    <qrcode x="10" y="2" w="25" h="25">[frxDBDataset1.QR]</qrcode>
  </band>
</report>)");
    report.setDataSet("frxDBDataset1", table({"QR"}, {{payload}, {""}}));
    auto document = laidOut(report);
    ASSERT_EQ(document->page(0).items.size(), 1) << "an empty text gets no code";
    const PageItem item = document->page(0).items[0];
    EXPECT_EQ(item.type, report::ObjectType::QrCode);
    // The margins are added to x and y of the template: 10 + 10 and 10 + 2.
    EXPECT_EQ(item.rect, QRectF(20, 12, 25, 25));

    // Version 0 lets the library take the smallest code that holds the text, and level M is the
    // template's default.
    QRcode* code = QRcode_encodeString8bit(payload.toUtf8().constData(), 0, QR_ECLEVEL_M);
    ASSERT_NE(code, nullptr);
    // The image has one pixel per module and no white border of its own; scaling to the item's
    // rectangle is left to whoever draws it.
    ASSERT_EQ(item.image.size(), QSize(code->width, code->width));
    int different = 0;
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x) {
            // libqrencode uses the other bits of a module's byte for its kind; only the lowest one
            // says black or white.
            const bool set = code->data[y * code->width + x] & 1;
            if (item.image.pixelColor(x, y) != (set ? QColor(Qt::black) : QColor(Qt::white)))
                ++different;
        }
    QRcode_free(code);
    EXPECT_EQ(different, 0);
    // Called directly, an empty text is an error; in a layout the item is left out beforehand.
    EXPECT_THROW(report::qrCodeImage(""), ReportError);
}

// The modules libqrencode gives for the text at a level and in one mode.
QImage expectedQr(const QByteArray& text, QRecLevel level, QRencodeMode mode)
{
    // The text goes in as a single segment of the given mode. The simpler encoding call used above
    // would not allow the mode to be chosen so freely.
    QRinput* input = QRinput_new2(0, level);
    QRinput_append(input, mode, int(text.size()), reinterpret_cast<const unsigned char*>(text.constData()));
    QRcode* code = QRcode_encodeInput(input);
    QRinput_free(input);
    QImage image(code->width, code->width, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                image.setPixel(x, y, qRgb(0, 0, 0));
    QRcode_free(code);
    return image;
}

// The attributes are put into the qrcode element as written; level and mode are what they must
// come to in libqrencode's terms.
struct QrCase {
    const char* name;
    const char* attributes;
    QRecLevel level;
    QRencodeMode mode;
};

class QrLevelTest : public ::testing::TestWithParam<QrCase> {};

TEST_P(QrLevelTest, DrawsTheCodeAtTheTemplatesLevelAndMode)
{
    const QrCase& c = GetParam();
    // A PAY by square string: base32hex, all in the alphanumeric set.
    const QByteArray payload = "0006E0000BN2LLV9VKLP59OVDNQ8OGE25FSH0BBU7GKO42ANNKS9KUV3PR7M6Q3G";
    Report report;
    report.loadFromText(QStringLiteral(R"(<report>
  <band type="masterData" dataset="frxDBDataset1" height="40">
    <qrcode x="0" y="0" w="36" h="36" %1>[frxDBDataset1.QR]</qrcode>
  </band>
</report>)").arg(QLatin1String(c.attributes)).toUtf8());
    report.setDataSet("frxDBDataset1", table({"QR"}, {{QString::fromLatin1(payload)}}));
    auto document = laidOut(report);
    ASSERT_EQ(document->page(0).items.size(), 1);
    EXPECT_EQ(document->page(0).items[0].image, expectedQr(payload, c.level, c.mode));
}

// A template that names neither attribute gets level M in 8-bit mode. The alphanumeric mode packs
// two characters into 11 bits where 8-bit takes 16, so a wrong mode can change the size of the
// code and not only its modules.
INSTANTIATE_TEST_SUITE_P(
    Layout, QrLevelTest,
    ::testing::Values(QrCase{"DefaultIsLevelMIn8Bit", "", QR_ECLEVEL_M, QR_MODE_8},
                      QrCase{"LowAlphanumeric", R"(level="L" mode="alphanumeric")", QR_ECLEVEL_L, QR_MODE_AN},
                      QrCase{"High8Bit", R"(level="H" mode="8bit")", QR_ECLEVEL_H, QR_MODE_8},
                      QrCase{"QuartileAlphanumeric", R"(level="Q" mode="alphanumeric")", QR_ECLEVEL_Q, QR_MODE_AN}),
    [](const ::testing::TestParamInfo<QrCase>& info) { return std::string(info.param.name); });

TEST(LayoutTest, AQrCodeRefusesWhatItsModeCannotCarryAndUnknownAttributes)
{
    // The alphanumeric mode knows digits, capitals, the space and nine signs; the next line uses
    // all nine.
    EXPECT_THROW(report::qrCodeImage("lowercase", report::QrLevel::L, report::QrMode::Alphanumeric), ReportError);
    EXPECT_NO_THROW(report::qrCodeImage("ABC 123$%*+-./:", report::QrLevel::L, report::QrMode::Alphanumeric));
    for (const char* attributes : {R"(level="X")", R"(mode="kanji")"}) {
        const QByteArray xml = QByteArray(R"(<report><band type="title" height="40"><qrcode x="0" y="0" w="30" h="30" )")
            + attributes + R"(>A</qrcode></band></report>)";
        // Found when the template is checked, without data or a layout, and reported as exactly
        // one fault each.
        EXPECT_EQ(report::checkTemplate(xml).size(), 1) << attributes;
    }
}

// A page that is only counted makes no QR images; a code its mode cannot
// carry stops the page that shows it, naming the template's line.
TEST(LayoutTest, AQrCodeIsMadeWhenItsPageIsHandedOut)
{
    Report report;
    report.loadFromText(R"(<report>
  <band type="masterData" dataset="frxDBDataset1" height="300">
    <qrcode x="0" y="0" w="30" h="30" level="L" mode="alphanumeric">[frxDBDataset1.QR]</qrcode>
  </band>
</report>)");
    // At 300 mm each row takes a page of its own, so the code that cannot be encoded stands alone
    // on page 2.
    report.setDataSet("frxDBDataset1", table({"QR"}, {{"ABC 1"}, {"malé písmená"}}));
    auto document = report.layout();
    // Must pass in spite of the second row: the item is placed with its text, and its image is
    // made only when page() is called.
    document->layoutAll();
    ASSERT_EQ(document->pageCount(), 2);
    const PageItem first = document->page(0).items.value(0);
    EXPECT_EQ(first.text, "ABC 1");
    EXPECT_EQ(first.image, report::qrCodeImage("ABC 1", report::QrLevel::L, report::QrMode::Alphanumeric));
    try {
        document->page(1);
        ADD_FAILURE() << "a code that cannot be encoded was handed out";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains("riadok 3")) << e.message().toStdString();
    }
}

TEST(LayoutTest, ReportWithoutMasterDataPrintsItsBandsOnce)
{
    Report report;
    report.loadFromText(R"(<report>
  <band type="title" height="10"><text x="0" y="0" w="50" h="5">Súvaha [frxDBDataset3.Nazov]</text></band>
  <band type="pageHeader" height="10"><text x="0" y="0" w="50" h="5">Hlavička</text></band>
  <band type="columnHeader" height="10"><text x="0" y="0" w="50" h="5">Stĺpce</text></band>
  <band type="summary" height="10"><text x="0" y="0" w="50" h="5">Spolu</text></band>
  <band type="pageFooter" height="10"><text x="0" y="0" w="50" h="5">[Page] z [TotalPages]</text></band>
</report>)");
    // A set no band reads shows its first row.
    report.setDataSet("frxDBDataset3", table({"Nazov"}, {{"Firma a.s."}, {"iná"}}));
    // The title names a field of a set that no band is bound to, and it still has to find a
    // current row.
    auto document = laidOut(report);
    ASSERT_EQ(document->pageCount(), 1);
    EXPECT_EQ(texts(*document, 0), QStringList({"Súvaha Firma a.s.", "Hlavička", "Spolu", "1 z 1"}))
        << "no data rows, no column header";
}

// A bracketed text that cannot be evaluated and the words the message must contain.
struct LayoutFault {
    const char* name;
    const char* text;
    const char* words;
};

class LayoutFaultTest : public ::testing::TestWithParam<LayoutFault> {};

TEST_P(LayoutFaultTest, NamesTheUnknownAndItsLine)
{
    const LayoutFault& f = GetParam();
    Report report;
    report.loadFromText(QStringLiteral(R"(<report>
  <band type="masterData" dataset="frxDBDataset1" height="5">

    <text x="0" y="0" w="50" h="5">%1</text>
  </band>
</report>)")
                            .arg(QString::fromUtf8(f.text))
                            .toUtf8(),
                        "Chyby");
    report.setDataSet("frxDBDataset1", table({"Cislo"}, {{"1"}}));
    report.setParameters({"a"});
    // Creating the layout and running it are both inside, as the fault may be found at either
    // step.
    try {
        report.layout()->layoutAll();
        FAIL() << "laid out";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().startsWith("Chyby, riadok 4: ")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(f.words))) << e.message().toStdString();
    }
}

// Only #0 is set, so #1 is a parameter not given. #0 holds "a", which is fine as a text and fails
// once it is multiplied.
INSTANTIATE_TEST_SUITE_P(
    Faults, LayoutFaultTest,
    ::testing::Values(LayoutFault{"Field", "[frxDBDataset1.Suma]", "neznáme pole „frxDBDataset1.Suma“"},
                      LayoutFault{"DataSet", "[frxDBDataset2.Suma]", "neznámy údajový zdroj „frxDBDataset2“"},
                      LayoutFault{"Variable", "[obdobie]", "neznáma premenná „obdobie“"},
                      LayoutFault{"Parameter", "[#1]", "parameter #1 nie je zadaný"},
                      LayoutFault{"TextInArithmetic", "[#0 * 2]", "„a“ nie je číslo"}),
    [](const ::testing::TestParamInfo<LayoutFault>& info) { return std::string(info.param.name); });

TEST(LayoutTest, APictureIsDecodedOnceUntilItsFileChanges)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Images"));
    const QString file = dir.filePath("Images/hlavicka.png");
    QImage red(6, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(file));

    Report report;
    report.setBaseDir(dir.path());
    report.loadFromText(R"(<report>
  <band type="masterData" dataset="frxDBDataset1" height="20">
    <picture x="0" y="0" w="40" h="20" file="Images/hlavicka.png"/>
  </band>
</report>)");
    report.setDataSet("frxDBDataset1", table({"Cislo"}, {{"1"}}));
    const QImage first = laidOut(report)->page(0).items.value(0).image;
    ASSERT_EQ(first.pixelColor(0, 0), QColor(Qt::red));
    // Equal cache keys mean that both images share the same pixel data; a second decoding would
    // give a new key even for the same picture.
    EXPECT_EQ(laidOut(report)->page(0).items.value(0).image.cacheKey(), first.cacheKey())
        << "the next print shows the picture decoded before";

    // Another picture under the same name is read anew.
    QImage blue(9, 3, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(file));
    const QImage second = laidOut(report)->page(0).items.value(0).image;
    // The size differs from the red picture's 6 by 2, so an old image cannot pass for the new one.
    EXPECT_EQ(second.size(), QSize(9, 3));
    EXPECT_EQ(second.pixelColor(0, 0), QColor(Qt::blue));

    // A picture gone is missed, not shown from memory.
    ASSERT_TRUE(QFile::remove(file));
    try {
        // layout() itself has to fail, before any page is asked for.
        report.layout();
        FAIL() << "laid out without its picture";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains("Images/hlavicka.png")) << e.message().toStdString();
    }
}

// A form's frames each over a picture of their own: a frame on a later page
// shows its picture there as on the first page, and a picture that cannot
// be read stops the print before its first page, whichever page shows it.
TEST(LayoutTest, APictureOfALaterPageShowsThereAndAFaultyOneStopsThePrintFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Images"));
    // An ASSERT in a lambda leaves only the lambda: the failure is recorded, but the test goes on.
    const auto save = [&dir](const char* name, const QColor& color, int width) {
        QImage image(width, 2, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("Images/") + name)));
    };
    // Each picture has a width of its own, by which the items are told apart below.
    save("hlavicka.png", Qt::red, 5);
    save("ramec.png", Qt::blue, 7);
    save("koniec.png", Qt::green, 9);

    Report report;
    report.setBaseDir(dir.path());
    report.loadFromText(R"(<report>
  <band type="title" height="20">
    <picture x="0" y="0" w="40" h="20" file="Images/hlavicka.png"/>
  </band>
  <band type="masterData" dataset="frxDBDataset1" height="100">
    <picture x="0" y="0" w="40" h="10" file="Images/ramec.png"/>
    <text x="50" y="0" w="40" h="5">[frxDBDataset1.N]</text>
  </band>
  <band type="summary" height="20">
    <picture x="0" y="0" w="40" h="20" file="Images/koniec.png"/>
  </band>
</report>)");
    report.setDataSet("frxDBDataset1", table({"N"}, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}}));
    auto document = laidOut(report);
    // Page 1 holds the title (10-30) and rows 1 and 2 (30-230), page 2 rows 3 and 4 (10-210), page
    // 3 row 5 and the summary.
    ASSERT_EQ(document->pageCount(), 3);
    // Per page: the widths of its pictures, in place order.
    const QList<QList<int>> widths = {{5, 7, 7}, {7, 7}, {7, 9}};
    for (int page = 0; page < document->pageCount(); ++page) {
        QList<int> found;
        for (const PageItem& item : document->page(page).items)
            if (item.type == report::ObjectType::Picture)
                found.append(item.image.width());
        EXPECT_EQ(found, widths[page]) << "page " << page + 1;
    }

    // Each faulty file of the last page's picture, named before page 1.
    struct Fault {
        const char* name;
        QByteArray bytes; // null: no file
    };
    // A null array stands for a missing file, while "" is empty but not null and so writes a file
    // of no bytes.
    const Fault faults[] = {{"Missing", QByteArray()}, {"NoPicture", "nie je obrázok"}, {"Empty", ""}};
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        const QString file = dir.filePath("Images/koniec.png");
        // Takes away the good picture or the file of the case before; without it the missing case
        // would find one.
        QFile::remove(file);
        if (!f.bytes.isNull()) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(f.bytes);
        }
        try {
            // Only layout() is called: a picture that first appears on the last page must be found
            // faulty before page 1 exists.
            report.layout();
            FAIL() << "the print began";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains("Images/koniec.png")) << e.message().toStdString();
        }
    }
}

// A picture a data field names is data (the organisation's signature) that
// may lie in a folder the group writes: a link or a second name another
// member put at its name is refused with the rule's sentence naming it
// (078), and the file it leads to is not shown.
TEST(LayoutTest, AFieldsPictureIsNotReadThroughAMembersLink)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Images/electricSign"));
    // Set-group-ID with full rights for owner and group: a folder in which other members may
    // create and replace files.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath("Images/electricSign")).constData(), 02770), 0);
    QTemporaryDir outside;
    const QString his = outside.filePath("jeho.png");
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(his));
    const QString stored = dir.filePath("Images/electricSign/12345678electricSign.png");
    const struct {
        const char* name;
        bool hardLink;
        const char* sentence;
    } cases[] = {
        {"a link", false, " je odkaz na iné miesto."},
        {"a second name", true, " má viac mien"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither kind of link can be made over an existing name, so the one from the case before
        // has to go.
        QFile::remove(stored);
        // A hard link is a second name for the same file and works only within one file system, so
        // both temporary folders must lie on the same one.
        if (c.hardLink)
            ASSERT_EQ(::link(QFile::encodeName(his).constData(), QFile::encodeName(stored).constData()), 0);
        else
            ASSERT_TRUE(QFile::link(his, stored));
        Report report;
        report.setBaseDir(dir.path());
        report.loadFromText(R"(<report>
  <band type="masterData" dataset="frxDBDataset1" height="50">
    <picture x="0" y="0" w="40" h="20" field="frxDBDataset1.Obr"/>
  </band>
</report>)");
        report.setDataSet("frxDBDataset1", table({"Obr"}, {{"Images/electricSign/12345678electricSign.png"}}));
        try {
            // The path comes from a data row, so the refusal may come only while the pages are
            // laid out.
            report.layout()->layoutAll();
            ADD_FAILURE() << "shown";
        } catch (const std::exception& e) {
            EXPECT_EQ(platform::refusalCodeOf(e), QStringLiteral("078"));
            const QString text = platform::exceptionMessage(e);
            // The sentence must follow the full path of the stored name, not that of the file the
            // link leads to.
            EXPECT_TRUE(text.contains(stored + QString::fromUtf8(c.sentence))) << text.toStdString();
        }
    }
    // The member's own file in its place is shown.
    QFile::remove(stored);
    // A copy is a new file with a single name, so neither reason for refusal applies.
    ASSERT_TRUE(QFile::copy(his, stored));
    Report report;
    report.setBaseDir(dir.path());
    report.loadFromText(R"(<report>
  <band type="masterData" dataset="frxDBDataset1" height="50">
    <picture x="0" y="0" w="40" h="20" field="frxDBDataset1.Obr"/>
  </band>
</report>)");
    report.setDataSet("frxDBDataset1", table({"Obr"}, {{"Images/electricSign/12345678electricSign.png"}}));
    auto document = laidOut(report);
    ASSERT_EQ(document->pageCount(), 1);
    EXPECT_EQ(document->page(0).items[0].image.size(), QSize(8, 4));
}

// Unless the report names a folder, a template's own picture ships with the
// programs and is read beside them, and a picture a data field names (the
// organisation's signature) is the program folder's: neither is looked for
// in the other folder.
TEST(LayoutTest, ATemplatesPictureShipsAndAFieldsPictureIsTheProgramFolders)
{
    QTemporaryDir programs, home;
    // The environment variable and the shipped folder hold for the whole process. The old values
    // are taken when this object is made, before the lines below change them, and the destructor
    // puts them back even when an ASSERT leaves the test early.
    struct Folders {
        bool hadHome = qEnvironmentVariableIsSet("MARLIT_HOME");
        QByteArray previousHome = qgetenv("MARLIT_HOME");
        ~Folders()
        {
            platform::testing::setShippedFolder(QString());
            if (hadHome)
                qputenv("MARLIT_HOME", previousHome);
            else
                qunsetenv("MARLIT_HOME");
        }
    } folders;
    qputenv("MARLIT_HOME", QFile::encodeName(home.path()));
    platform::testing::setShippedFolder(programs.path());
    // Creates the folders on the way, as both temporary directories start empty.
    const auto save = [](const QString& file, const QColor& color, int width) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        QImage image(width, 2, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(file));
    };
    const QString hlavicka = QStringLiteral("Images/hlavicka.png");
    const QString podpis = QStringLiteral("Images/electricSign/12345678electricSign.png");
    // The widths 5 and 7 tell below which folder each item was read from.
    save(programs.filePath(hlavicka), Qt::red, 5);
    save(home.filePath(podpis), Qt::blue, 7);

    Report report;
    report.loadFromText(R"(<report>
  <band type="masterData" dataset="frxDBDataset1" height="20">
    <picture x="0" y="0" w="40" h="20" file="Images/hlavicka.png"/>
    <picture x="50" y="0" w="40" h="20" field="frxDBDataset1.Obr"/>
  </band>
</report>)");
    report.setDataSet("frxDBDataset1", table({"Obr"}, {{podpis}}));
    {
        auto document = laidOut(report);
        ASSERT_EQ(document->page(0).items.size(), 2);
        EXPECT_EQ(document->page(0).items[0].image.width(), 5);
        EXPECT_EQ(document->page(0).items[1].image.width(), 7);
    }

    // Each only in the other folder: not found.
    const struct {
        const char* what;
        QString from, to; // moved
        QString named;    // what the failure names
    } cases[] = {
        {"the template's picture in the program folder", programs.filePath(hlavicka), home.filePath(hlavicka),
         hlavicka},
        {"the field's picture beside the programs", home.filePath(podpis), programs.filePath(podpis), podpis},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.to).absolutePath()));
        ASSERT_TRUE(QFile::rename(c.from, c.to));
        try {
            // The template's picture and the field's may fail at different steps, so both are
            // covered.
            report.layout()->layoutAll();
            // Does not end the test, so the file is moved back below and the next case starts from
            // the right folders.
            ADD_FAILURE() << "laid out";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(c.named)) << e.message().toStdString();
        }
        // Undoes the move; otherwise the template's picture would still be missing in the second
        // case and fail in place of the field's.
        ASSERT_TRUE(QFile::rename(c.to, c.from));
    }
}

TEST(LayoutTest, PicturesAndTheBackgroundComeFromImagesOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Images/Formulare"));
    QImage form(21, 29, QImage::Format_RGB32);
    form.fill(Qt::yellow);
    ASSERT_TRUE(form.save(dir.filePath("Images/Formulare/suvaha.png")));
    QImage signature(8, 4, QImage::Format_RGB32);
    signature.fill(Qt::blue);
    ASSERT_TRUE(signature.save(dir.filePath("Images/podpis.png")));
    QByteArray stamp;
    QBuffer buffer(&stamp);
    buffer.open(QIODevice::WriteOnly);
    // Gives the bytes of a PNG file, as a data field would hold them. Only the size is checked
    // later, so the pixels do not matter.
    QImage(3, 3, QImage::Format_RGB32).save(&buffer, "PNG");

    Report report;
    report.setBaseDir(dir.path());
    report.loadFromText(R"(<report>
  <page background="Images/Formulare/suvaha.png"/>
  <band type="masterData" dataset="frxDBDataset1" height="200">
    <picture x="0" y="0" w="40" h="20" file="Images/podpis.png"/>
    <picture x="50" y="0" w="40" h="20" field="frxDBDataset1.Obr"/>
  </band>
</report>)");
    // Three rows of 200 mm make three pages, one for each kind of content: the bytes of a picture,
    // a path, and null.
    report.setDataSet("frxDBDataset1", table({"Obr"}, {{stamp}, {"Images/podpis.png"}, {QVariant()}}));
    auto document = laidOut(report);
    ASSERT_EQ(document->pageCount(), 3);
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(document->page(page).background.size(), QSize(21, 29));
        // The same key on each page shows that the pages share one decoded image.
        EXPECT_EQ(document->page(page).background.cacheKey(), document->page(0).background.cacheKey())
            << "read once for the document";
    }
    EXPECT_EQ(document->page(0).items[0].image.size(), QSize(8, 4));
    EXPECT_EQ(document->page(0).items[1].image.size(), QSize(3, 3)) << "bytes of a field";
    EXPECT_EQ(document->page(1).items[1].image.size(), QSize(8, 4)) << "a path in a field";
    EXPECT_EQ(document->page(2).items.size(), 1) << "an empty field shows nothing";

    // A field cannot lead outside Images/.
    report.setDataSet("frxDBDataset1", table({"Obr"}, {{"Images/../../etc/passwd"}}));
    // The path begins with Images/ as required but climbs out again through "..", so looking at
    // its beginning is not enough.
    EXPECT_THROW(report.layout()->layoutAll(), ReportError);
    // A missing background names the file.
    report.setBaseDir(dir.filePath("Images"));
    // With the base moved into Images the background would have to lie in Images/Images/Formulare,
    // where there is none. The template stays loaded, and layout() fails on its own, with the path
    // named as the template writes it.
    try {
        report.layout();
        FAIL() << "laid out without its background";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains("Images/Formulare/suvaha.png")) << e.message().toStdString();
    }
}
