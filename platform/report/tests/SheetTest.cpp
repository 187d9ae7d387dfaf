// Templates of pre-printed forms: sheets read, laid out one page per sheet
// and row over their own page pictures, and exported to PDF page by page.
#include "MessageService.h"
#include "Report.h"
#include "ReportData.h"
#include "ReportTemplate.h"
#include "ReportWindows.h"
#include "WaitLimit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using report::BandType;
using report::Document;
using report::PageItem;
using report::Report;
using report::TableDataSet;

// Three sheets over their own pictures: names, an amount, the page count.
const QByteArray kForm = R"(<report name="Formular">
  <page size="A4" margins="10 10 10 10" background="Images/strana.png"/>
  <band type="sheet" dataset="frxDBDataset1" background="Images/s1.png">
    <text x="5" y="7" w="60" h="5">[frxDBDataset1.Nazov] s1</text>
    <text x="5" y="20" w="10" h="4" wrap="true" stretch="true">[frxDBDataset1.Nazov] má dlhý popis na viac riadkov</text>
  </band>
  <band type="sheet" dataset="frxDBDataset1" background="Images/s2.png">
    <text x="100" y="200" w="30" h="5" align="right" format="f2">[frxDBDataset1.Suma]</text>
  </band>
  <band type="sheet" dataset="frxDBDataset1" background="Images/s3.png">
    <text x="0" y="270" w="60" h="5">[frxDBDataset1.Nazov] [Page]/[TotalPages]</text>
    <text x="100" y="270" w="60" h="5">riadok [COUNT(frxDBDataset1)]</text>
  </band>
</report>)";

// The page element's own picture. It differs in colour from the three sheets, so a page showing it
// instead of a sheet's picture can be told apart.
const QColor kStrana(Qt::yellow);
// Indexed by sheet: entry i is the colour of s(i+1).png. With six pages in row order, page index p
// shows entry p % 3.
const QList<QColor> kSheetColors{Qt::red, Qt::green, Qt::blue};

// Gives each test a fresh temporary folder with four one-colour pictures and a report that
// resolves its relative picture paths against that folder. A test loads a template, sets the data
// and then calls laidOut() or opens a preview.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Images")));
        picture(QStringLiteral("strana.png"), kStrana, 4);
        // The width is i + 1, so s1.png is 1 pixel wide, s2.png 2 and s3.png 3, while strana.png
        // is 4. A test can therefore recognise a picture by its width as well as by its colour.
        for (int i = 0; i < kSheetColors.size(); ++i)
            picture(QStringLiteral("s%1.png").arg(i + 1), kSheetColors[i], i + 1);
        report.setBaseDir(dir.path());
    }

    // A plain picture in Images/, wide enough to tell it from the others.
    void picture(const QString& name, const QColor& color, int width)
    {
        QImage image(width, 2, QImage::Format_RGB32);
        image.fill(color);
        // A failed ASSERT leaves only this helper, not SetUp(), which goes on with the next
        // picture. The fatal failure still keeps the test body from running.
        ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("Images/") + name)));
    }

    // Two rows for kForm. The second has a null Suma, to cover an amount field without a value.
    void twoRows()
    {
        report.setDataSet(QStringLiteral("frxDBDataset1"),
                          std::make_unique<TableDataSet>(QStringList{QStringLiteral("Nazov"), QStringLiteral("Suma")},
                                                         QList<QVariantList>{{QStringLiteral("Prvá"), 1234.5},
                                                                             {QStringLiteral("Druhá"), QVariant()}}));
    }

    // Runs the layout to its end before handing the document over, so tests can read the page
    // count and any page straight away.
    std::shared_ptr<Document> laidOut()
    {
        auto document = report.layout();
        document->layoutAll();
        return document;
    }

    // Declared before the report so that it is destroyed after it: the folder with the pictures
    // outlives the report that refers to it.
    QTemporaryDir dir;
    Report report;
};

// The finished texts of one page, in the order of its items. The page index counts from 0.
QStringList texts(Document& document, int page)
{
    QStringList list;
    for (const PageItem& item : document.page(page).items)
        list.append(document.itemText(item));
    return list;
}

// Full path of a program on the PATH, or an empty string when it is not installed.
QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Returns the standard output, or an empty string when the program runs past the wait limit or
// exits with a non-zero code. A caller that ignores the result has to check the program's effect
// itself.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(testsupport::kWaitLimitMs) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Compares each channel with a tolerance, since a picture drawn into a PDF and rendered again need
// not keep its exact values. A difference of 39 passes and 40 does not, which still keeps pure
// red, green and blue well apart.
bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

} // namespace

TEST(SheetTemplate, ReadsItsDataSetPictureHeightAndCondition)
{
    // The page element may follow the sheets: the default height still takes its margins.
    const report::Template t = report::Template::parse(R"(<report name="Suvaha">
  <band type="sheet" dataset="frxDBDataset1" background="Images/svh/2014/2014_svh-str1.bmp">
    <text x="1" y="2" w="30" h="5">[frxDBDataset1.Ico]</text>
  </band>
  <band type="sheet" dataset="FRXDBDATASET1" height="120" visible="frxDBDataset1.Strany &gt; 1"/>
  <page size="A4" margins="5 15 5 12"/>
</report>)");
    ASSERT_EQ(t.bands.size(), 2);
    EXPECT_EQ(t.bands[0].type, BandType::Sheet);
    EXPECT_EQ(t.bands[0].dataset, QStringLiteral("frxDBDataset1"));
    EXPECT_EQ(t.bands[0].background, QStringLiteral("Images/svh/2014/2014_svh-str1.bmp"));
    // A4 is 297 mm high; the second and fourth margins, 15 and 12, are top and bottom, which
    // leaves 270.
    EXPECT_EQ(t.bands[0].height, 297 - 15 - 12);
    EXPECT_EQ(t.bands[0].objects.size(), 1);
    // A height given on the band wins over the 270 mm default.
    EXPECT_EQ(t.bands[1].height, 120);
    EXPECT_TRUE(t.bands[1].background.isEmpty());
    EXPECT_EQ(t.bands[1].visible, QStringLiteral("frxDBDataset1.Strany > 1"));
    // An empty list means the check has no complaints about the form that the other tests lay out.
    EXPECT_EQ(report::checkTemplate(kForm), QStringList());
}

TEST_F(SheetTest, EachRowFillsEverySheetOnAPageOfItsOwnOverItsPicture)
{
    report.loadFromText(kForm);
    twoRows();
    auto document = laidOut();

    // Two rows times three sheets. All sheets of the first row come before those of the second.
    ASSERT_EQ(document->pageCount(), 6);
    // Page numbers run on across rows, so the third sheet reads 3/6 and then 6/6, while COUNT
    // gives the number of the current row. The null amount of the second row still yields an item,
    // with empty text.
    const QList<QStringList> expected{
        {"Prvá s1", "Prvá má dlhý popis na viac riadkov"},
        {"1234.50"},
        {"Prvá 3/6", "riadok 1"},
        {"Druhá s1", "Druhá má dlhý popis na viac riadkov"},
        {""},
        {"Druhá 6/6", "riadok 2"},
    };
    for (int page = 0; page < 6; ++page) {
        EXPECT_EQ(texts(*document, page), expected[page]) << "page " << page + 1;
        const QImage& background = document->page(page).background;
        // For example page index 4 is the second row's second sheet: 4 % 3 = 1, so the picture
        // must be 2 wide and green.
        EXPECT_EQ(background.width(), page % 3 + 1) << "page " << page + 1;
        EXPECT_EQ(background.pixelColor(0, 0), kSheetColors[page % 3]) << "page " << page + 1;
        EXPECT_EQ(document->page(page).sizeMm, QSizeF(210, 297));
    }
    // Places as in other bands, from the margins; a form's box does not grow.
    const QList<PageItem>& first = document->page(0).items;
    // The margins of 10 mm are added to the object's place: 5 + 10 = 15 and 7 + 10 = 17.
    EXPECT_EQ(first[0].rect, QRectF(15, 17, 60, 5));
    // The text is too long for a box 10 mm wide and 4 mm high, yet the height stays 4 although the
    // object asks to stretch.
    EXPECT_EQ(first[1].rect, QRectF(15, 30, 10, 4));
    EXPECT_EQ(document->page(1).items[0].rect, QRectF(110, 210, 30, 5));
}

TEST_F(SheetTest, ASheetThatIsNotVisibleMakesNoPageAndOneWithoutPictureTakesThePages)
{
    report.loadFromText(R"(<report>
  <page background="Images/strana.png"/>
  <band type="sheet" dataset="frxDBDataset1">
    <text x="0" y="0" w="60" h="5">[frxDBDataset1.N] [Page] z [TotalPages]</text>
  </band>
  <band type="sheet" dataset="frxDBDataset1" background="Images/s2.png" visible="frxDBDataset1.N = 2">
    <text x="0" y="0" w="60" h="5">príloha [frxDBDataset1.N] [Page] z [TotalPages]</text>
  </band>
</report>)");
    report.setDataSet(QStringLiteral("frxDBDataset1"),
                      std::make_unique<TableDataSet>(QStringList{QStringLiteral("N")}, QList<QVariantList>{{1}, {2}}));
    auto document = laidOut();
    // Row 1 fills only the first sheet, because the second requires N = 2; row 2 fills both. That
    // makes 1 + 2 = 3 pages, and the skipped sheet counts neither in the page numbers nor in the
    // total.
    ASSERT_EQ(document->pageCount(), 3);
    EXPECT_EQ(texts(*document, 0), QStringList{"1 1 z 3"});
    EXPECT_EQ(texts(*document, 1), QStringList{"2 2 z 3"});
    EXPECT_EQ(texts(*document, 2), QStringList{"príloha 2 3 z 3"});
    EXPECT_EQ(document->page(0).background.pixelColor(0, 0), kStrana);
    EXPECT_EQ(document->page(1).background.pixelColor(0, 0), kStrana);
    EXPECT_EQ(document->page(2).background.pixelColor(0, 0), QColor(Qt::green));

    // Nothing to print, nothing printed.
    report.setDataSet(QStringLiteral("frxDBDataset1"),
                      std::make_unique<TableDataSet>(QStringList{QStringLiteral("N")}));
    // The empty data set replaces the earlier one under the same name, and the loaded template is
    // laid out again without being reloaded.
    EXPECT_EQ(laidOut()->pageCount(), 0);
}

TEST_F(SheetTest, AMissingPictureNamesItsFileAsThePagesPictureDoes)
{
    report.loadFromText(kForm);
    twoRows();
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("Images/s2.png"))));
    try {
        // The error is expected from layout() itself, before any page is asked for.
        report.layout();
        FAIL() << "laid out without the picture of its second sheet";
    } catch (const report::ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Images/s2.png"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("riadok 7"))) << e.message().toStdString();
    }
}

TEST_F(SheetTest, ThePdfOfThePreviewHasEverySheetOverItsOwnPicture)
{
    if (tool("pdfinfo").isEmpty() || tool("pdftoppm").isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    // Stands in for message boxes during the export; anything shown there would mean that the
    // export reported something.
    ui::ScriptedMessages messages;
    report.loadFromText(kForm);
    twoRows();
    const QString pdf = dir.filePath(QStringLiteral("formular.pdf"));
    {
        // The inner block destroys the window before the PDF is examined.
        report::PreviewWindow window(report, QStringLiteral("Formulár"));
        window.exportPdf(pdf);
    }
    EXPECT_TRUE(messages.shown().isEmpty());

    const QString info = run(tool("pdfinfo"), {pdf});
    // The word boundary keeps a count such as 60 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +6\\b")))) << info.toStdString();

    // Each page drawn small: its middle shows its own sheet's picture.
    const QString stem = dir.filePath(QStringLiteral("strana"));
    // The output is ignored here; a failed run shows up below as a wrong number of pictures.
    run(tool("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("10"), QStringLiteral("-png"), pdf, stem});
    // Sorting by name gives page order, as the six numbers have the same number of digits.
    const QStringList rendered = QDir(dir.path()).entryList({QStringLiteral("strana-*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(rendered.size(), 6) << rendered.join(' ').toStdString();
    for (int page = 0; page < 6; ++page) {
        const QImage image(dir.filePath(rendered[page]));
        ASSERT_FALSE(image.isNull());
        // No text of the form reaches the middle of the page, so this pixel belongs to the
        // background picture.
        const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
        EXPECT_TRUE(near(middle, kSheetColors[page % 3])) << "page " << page + 1 << ": " << middle.name().toStdString();
    }
}
