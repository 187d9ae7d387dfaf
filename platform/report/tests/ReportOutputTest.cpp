// The outputs of laid-out pages: PDF read back with pdftotext, printing a
// page range, CSV of a data set byte for byte, RTF in reading order, and
// what the painter puts on a page.
#include "PlatformErrors.h"
#include "Report.h"
#include "ReportData.h"
#include "ReportOutput.h"
#include "FileModes.h"
#include "WaitLimit.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

namespace {

using report::Document;
using report::Page;
using report::PageItem;

// Positions and sizes are in millimetres on the page. DejaVu Sans has the Slovak letters the tests
// look for, so extracted text can be compared with the literals.
PageItem textItem(double x, double y, const QString& text, double w = 80, double h = 6)
{
    PageItem item;
    item.type = report::ObjectType::Text;
    item.rect = QRectF(x, y, w, h);
    item.text = text;
    item.font = QFont(QStringLiteral("DejaVu Sans"));
    item.font.setPointSizeF(10);
    return item;
}

// Put into a text where the page total belongs. Tests build texts with it and then look for the
// real number, as in "strana 1 z 2".
const QString kMark = QString(report::kTotalPagesMark);

// Page 1 portrait, page 2 landscape, each with its number and the count.
std::shared_ptr<Document> twoPages()
{
    Page first;
    first.items.append(textItem(10, 10, QStringLiteral("Obratová predvaha")));
    first.items.append(textItem(10, 280, QStringLiteral("strana 1 z ") + kMark));
    PageItem line;
    line.type = report::ObjectType::Line;
    // The rectangle has no size and gives one end of the line; lineEnd gives the other, at the
    // same height of 18 mm.
    line.rect = QRectF(10, 18, 0, 0);
    line.lineEnd = QPointF(200, 18);
    line.frameWidth = 0.3;
    first.items.append(line);

    Page second;
    // The first page keeps the default size, which the PDF test expects to be A4 upright; this one
    // swaps the sides to 297 x 210 mm, so a writer using one size for the whole file would be
    // noticed.
    second.sizeMm = QSizeF(297, 210);
    second.items.append(textItem(10, 10, QStringLiteral("Účet 311 Odberatelia")));
    second.items.append(textItem(10, 190, QStringLiteral("strana 2 z ") + kMark));
    return Document::fromPages({first, second});
}

// Gives an empty string if the program is not on the search path; tests use that to skip what
// depends on it.
QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// A program that does not start, does not finish in time or exits with an error yields an empty
// string, the same as one that prints nothing. One still running at the time limit is killed when
// the QProcess is destroyed.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(testsupport::kWaitLimitMs) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of each page of a PDF (pdftotext ends every page with a form feed).
QStringList pdfPages(const QString& path)
{
    // The "-" sends the text to standard output, and -layout keeps words that stand side by side
    // on one line.
    QStringList pages = run(tool("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    // Two pages arrive as "a\fb\f" and split into three parts, the last one empty. One part at
    // most is dropped, so a blank last page still counts. A failed run splits into a single empty
    // string and ends as an empty list, which the callers' size checks catch.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

class OutputTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Folders are listed too, so a test can notice a folder that an output created, not just a
    // leftover file.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
    QTemporaryDir dir;
};

TEST_F(OutputTest, PdfHasBothPagesInTheirSizesWithThePageCountFilledIn)
{
    if (tool("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    auto doc = twoPages();
    report::writePdf(*doc, path(QStringLiteral("predvaha.pdf")));

    EXPECT_EQ(files(), QStringList{QStringLiteral("predvaha.pdf")}); // no temporary file left
    const QStringList pages = pdfPages(path(QStringLiteral("predvaha.pdf")));
    // Fatal, because the lines below index both pages.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Obratová predvaha"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("strana 1 z 2"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Účet 311 Odberatelia"))) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("strana 2 z 2"))) << pages[1].toStdString();

    // The sizes are an extra check: without pdfinfo the text checks above still count.
    if (!tool("pdfinfo").isEmpty()) {
        const QString info = run(tool("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                   QStringLiteral("2"), path(QStringLiteral("predvaha.pdf"))});
        // PDF sizes are in points: 210 mm / 25.4 * 72 = 595.3 and 297 mm gives 841.9, which may be
        // shown rounded to 842. The second page must have them the other way round.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +595[.\\d]* x 84[12][.\\d]* "))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +2 size: +84[12][.\\d]* x 595[.\\d]* "))))
            << info.toStdString();
    }
}

struct UnwritableCase {
    const char* name;
    const char* target; // below the test's folder
    bool makeFolder;    // the target exists as a folder
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes, so
// it has to stay in the namespace of the struct.
void PrintTo(const UnwritableCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnwritableTarget : public OutputTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableTarget, EveryFileOutputFailsNamingTheFileAndLeavesNothing)
{
    const UnwritableCase& c = GetParam();
    const QString target = path(QString::fromLatin1(c.target));
    if (c.makeFolder)
        ASSERT_TRUE(QDir().mkpath(target));
    // Taken after the folder case has made its folder, so that folder is part of the expected
    // state. In the missing-folder case the list is empty, and an output that created "nie" would
    // be caught.
    const QStringList before = files();
    auto doc = twoPages();
    report::TableDataSet data({QStringLiteral("A")}, {{1}});

    const std::function<void()> outputs[] = {
        [&] { report::writePdf(*doc, target); },
        [&] { report::writeRtf(*doc, target); },
        [&] { report::writeCsv(data, target); },
    };
    // The three writers get the same target in turn. A missing error is recorded without ending
    // the loop, so the others are still tried; an exception of another type leaves the test and
    // fails it.
    for (const auto& output : outputs) {
        try {
            output();
            ADD_FAILURE() << "no error for " << c.target;
        } catch (const platform::InOutError& e) {
            EXPECT_TRUE(e.message().contains(target)) << e.message().toStdString();
        }
        // Compared after each writer, also when it threw, so a leftover is reported at the writer
        // that made it.
        EXPECT_EQ(files(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, UnwritableTarget,
                         ::testing::Values(UnwritableCase{"AFolder", "vystup.pdf", true},
                                           UnwritableCase{"MissingFolder", "nie/je/vystup.pdf", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An export is the owner's and the group's, 0660 less the umask, also over
// a file that was readable by everyone or by its owner alone.
TEST_F(OutputTest, EveryFileOutputHasTheProgramsModeNewOrReplacing)
{
    // With this mask 0660 & ~0022 = 0640, the mode expected after each write below.
    const testsupport::Umask umask(022);
    auto doc = twoPages();
    report::TableDataSet data({QStringLiteral("A")}, {{1}});
    const struct {
        const char* name;
        std::function<void(const QString&)> output;
    } outputs[] = {
        {"pdf", [&](const QString& p) { report::writePdf(*doc, p); }},
        {"rtf", [&](const QString& p) { report::writeRtf(*doc, p); }},
        {"csv", [&](const QString& p) { report::writeCsv(data, p); }},
    };
    // Three formats times four starting states give twelve targets. The state 0 means that no file
    // exists beforehand; the others are modes of a file to be replaced.
    for (const auto& o : outputs)
        for (const mode_t before : {mode_t(0), mode_t(0644), mode_t(0666), mode_t(0600)}) {
            // The mode goes into the name in octal, so 0644 for the PDF gives "pdf-644" and no
            // target is used twice.
            const QString target = path(QStringLiteral("%1-%2").arg(QString::fromLatin1(o.name)).arg(before, 0, 8));
            SCOPED_TRACE(target.toStdString());
            if (before) {
                QFile old(target);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("stary export");
                old.close();
                // Set after the file is created, because creation is subject to the umask: a file
                // meant to be 0666 would come out as 0644.
                ASSERT_TRUE(testsupport::setMode(target, before));
            }
            o.output(target);
            EXPECT_EQ(testsupport::modeOf(target), mode_t(0640));
            QFile written(target);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            // The right mode alone would not show that the old content was replaced.
            EXPECT_NE(written.readAll(), QByteArray("stary export"));
        }
}

TEST_F(OutputTest, PrintHonoursThePrintersPageRange)
{
    if (tool("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    auto doc = twoPages();
    QPrinter printer(QPrinter::HighResolution);
    // Printing into a PDF needs no printer and lets the result be read back as text.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(QStringLiteral("tlac.pdf")));
    printer.setPrintRange(QPrinter::PageRange);
    // Pages count from 1 and both ends belong to the range, so 2 to 2 selects the landscape page.
    printer.setFromTo(2, 2);
    report::print(*doc, printer);

    const QStringList pages = pdfPages(path(QStringLiteral("tlac.pdf")));
    ASSERT_EQ(pages.size(), 1);
    // The number and the total are those of the document, not of the printed part: "2 z 2",
    // although one page came out.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("strana 2 z 2"))) << pages[0].toStdString();
}

TEST_F(OutputTest, CsvQuotesWhatNeedsItInUtf8WithCrLfAndRewinds)
{
    // The third heading contains the separator, so the heading line has to follow the quoting
    // rules as well.
    report::TableDataSet data({QStringLiteral("Nazov"), QStringLiteral("Suma"), QStringLiteral("Poznámka;2")});
    data.addRow({QStringLiteral("Účet; 311"), 1234.5, QStringLiteral("povedal \"áno\"")});
    // The null value must become an empty field with no quotes, and the line break inside the
    // first field must stay as it is.
    data.addRow({QStringLiteral("riadok\r\ndruhý"), qlonglong(7), QVariant()});
    data.addRow({QStringLiteral("Ťažné zariadenie"), QDate(2024, 1, 5), QStringLiteral("riadok\nďalší")});
    data.next(); // a cursor left somewhere: the export starts from the first row

    report::writeCsv(data, path(QStringLiteral("data.csv")));

    QFile f(path(QStringLiteral("data.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Separators, quotes and line breaks, CR LF or a lone LF, put a field in quotes, and inner
    // quotes are doubled; a space alone does not, as "Ťažné zariadenie" shows. Numbers keep a
    // decimal point, and the date 2024-01-05 becomes 05.01.2024.
    const QByteArray expected = QStringLiteral("Nazov;Suma;\"Poznámka;2\"\r\n"
                                               "\"Účet; 311\";1234.5;\"povedal \"\"áno\"\"\"\r\n"
                                               "\"riadok\r\ndruhý\";7;\r\n"
                                               "Ťažné zariadenie;05.01.2024;\"riadok\nďalší\"\r\n")
                                    .toUtf8();
    // Comparing raw bytes also fixes the encoding, the absence of a byte order mark and the CR LF
    // after the last row.
    EXPECT_EQ(f.readAll(), expected);
    EXPECT_EQ(files(), QStringList{QStringLiteral("data.csv")});

    // One step after the export must land on the first row, so the writer has to leave the cursor
    // before it.
    ASSERT_TRUE(data.next());
    EXPECT_EQ(data.value(0).toString(), QStringLiteral("Účet; 311"));
}

TEST_F(OutputTest, RtfHasThePagesTextsInReadingOrderAndOnePageBreak)
{
    Page first;
    // Items are added out of reading order on purpose. This one lies 0.6 mm lower than "Účet" at
    // 20 but must share its line, to the right of it.
    first.items.append(textItem(120, 20.6, QStringLiteral("Má dať")));
    // Braces delimit groups in RTF, so these must come out escaped.
    first.items.append(textItem(10, 40, QStringLiteral("Spolu {1}")));
    first.items.append(textItem(10, 20, QStringLiteral("Účet")));
    first.items.append(textItem(10, 10, QStringLiteral("Hlavná kniha")));
    PageItem rect;
    rect.type = report::ObjectType::Rect;
    rect.rect = QRectF(5, 5, 100, 100);
    first.items.append(rect);
    Page second;
    second.items.append(textItem(10, 10, QStringLiteral("strana 2 z ") + kMark));
    auto doc = Document::fromPages({first, second});

    report::writeRtf(*doc, path(QStringLiteral("kniha.rtf")));

    QFile f(path(QStringLiteral("kniha.rtf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    // The search starts at the first \fs18, so matches in the header before it do not count.
    const QByteArray body = rtf.mid(rtf.indexOf("\\fs18"));
    // Letters outside ASCII appear as their decimal code with "?" as the substitute for old
    // readers: á is 225, Ú 218, č 269 and ť 357. The \tab stands between two texts of one line,
    // \par ends a line.
    const QList<QByteArray> wanted = {
        "Hlavn\\u225?", "kniha\\par", "\\u218?\\u269?et\\tab M\\u225? da\\u357?\\par",
        "Spolu \\{1\\}\\par", "\\page", "strana 2 z 2\\par",
    };
    qsizetype at = 0;
    for (const QByteArray& w : wanted) {
        // Searching from the end of the previous match makes this a check of order. A miss gives
        // -1, which fails the comparison; the position then stays put, so later pieces are still
        // looked for.
        const qsizetype found = body.indexOf(w, at);
        EXPECT_GE(found, at) << "missing or out of order: " << w.constData() << "\n" << body.constData();
        if (found >= 0)
            at = found + w.size();
    }
    // Two pages need one break between them and none after the last.
    EXPECT_EQ(rtf.count("\\page"), 1);
    // Escaped braces are text, so they are subtracted before opening and closing ones are
    // compared; "\{1\}" would otherwise count as a group.
    EXPECT_EQ(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
}

// One object painted alone on a page, and the colour one pixel must then have. The image matters
// to the QR cases and the fill to the others; the unused one stays empty.
struct PaintCase {
    const char* name;
    report::ObjectType type;
    QImage image;
    QColor fill;
    QPoint probe;       // device pixel
    QColor expected;
};

void PrintTo(const PaintCase& c, std::ostream* os)
{
    *os << c.name;
}

QImage modules()
{
    // 2 x 2 modules: black and white on the diagonal.
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(1, 1, qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(255, 255, 255));
    image.setPixel(0, 1, qRgb(255, 255, 255));
    return image;
}

class Painting : public ::testing::TestWithParam<PaintCase> {};

// At 4 px per mm a 10 mm square covers 40 px; each QR module 20 px.
TEST_P(Painting, PutsEachKindOfObjectInItsPlace)
{
    const PaintCase& c = GetParam();
    Page page;
    // 30 mm at 4 px per mm is 120 px, the size of the canvas. The object from 10 to 20 mm takes
    // pixels 40 to 79, so the probe at (5, 5) is well outside it.
    page.sizeMm = QSizeF(30, 30);
    PageItem item;
    item.type = c.type;
    item.rect = QRectF(10, 10, 10, 10);
    item.image = c.image;
    item.fill = c.fill;
    item.frameWidth = 0;
    page.items.append(item);
    auto doc = Document::fromPages({page});

    QImage canvas(120, 120, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the white has to be set before painting.
    canvas.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read and before the canvas it paints on
        // can go away.
        QPainter painter(&canvas);
        report::paintPage(painter, *doc, 0, 4.0);
    }
    // Exact equality matters here. The modules meet at pixel 60, so smoothing would mix black into
    // the white at (61, 41) and give a grey.
    EXPECT_EQ(canvas.pixelColor(c.probe), c.expected) << c.probe.x() << "," << c.probe.y();
    // Nothing outside the object.
    EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::white));
}

// The QR probes sit one pixel inside a module edge: smoothing would blur them.
INSTANTIATE_TEST_SUITE_P(
    Objects, Painting,
    ::testing::Values(PaintCase{"QrBlackModuleSharp", report::ObjectType::QrCode, modules(), {}, {41, 41}, Qt::black},
                      PaintCase{"QrWhiteModuleSharp", report::ObjectType::QrCode, modules(), {}, {61, 41}, Qt::white},
                      PaintCase{"QrLastModuleSharp", report::ObjectType::QrCode, modules(), {}, {78, 78}, Qt::black},
                      PaintCase{"RectFill", report::ObjectType::Rect, {}, QColor(Qt::red), {50, 50}, Qt::red},
                      PaintCase{"TextFill", report::ObjectType::Text, {}, QColor(Qt::blue), {42, 78}, Qt::blue}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PaintingBackground, CoversTheWholePageBelowTheItems)
{
    Page page;
    page.sizeMm = QSizeF(20, 10);
    // The image has 4 x 2 pixels but the page takes 100 x 50 on the canvas, so it must be
    // stretched. The green probes lie near opposite corners to show that it reaches both.
    page.background = QImage(4, 2, QImage::Format_RGB32);
    page.background.fill(Qt::green);
    PageItem box;
    box.type = report::ObjectType::Rect;
    box.rect = QRectF(5, 2, 5, 5);
    box.fill = Qt::red;
    box.frameWidth = 0;
    page.items.append(box);
    auto doc = Document::fromPages({page});

    QImage canvas(100, 50, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        report::paintPage(painter, *doc, 0, 5.0);
    }
    EXPECT_EQ(canvas.pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(canvas.pixelColor(98, 48), QColor(Qt::green));
    // At 5 px per mm the box spans 25 to 49 across and 10 to 34 down. Red at (35, 20) shows that
    // it was painted over the background.
    EXPECT_EQ(canvas.pixelColor(35, 20), QColor(Qt::red));
}

} // namespace

// A picture on every page (the same decoded picture, as a layout gives it) is
// written into the PDF once; each page's own QR code, given by its text
// alone, is encoded when the page is painted.
TEST_F(OutputTest, PdfHoldsAPictureOfEveryPageOnce)
{
    QImage picture(120, 120, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // Pseudo-random pixels hardly compress, so the picture dominates the file size. The
            // unsigned arithmetic wraps around by definition and the seed is fixed, so each run
            // gets the same picture.
            seed = seed * 1103515245u + 12345u;
            // The shift drops the lowest bits, the least random ones of such a generator, and
            // leaves 24 bits of colour.
            picture.setPixel(x, y, seed >> 8);
        }
    const auto pdfOf = [&](int count) {
        QList<Page> pages;
        for (int p = 0; p < count; ++p) {
            Page page;
            PageItem logo;
            logo.type = report::ObjectType::Picture;
            logo.rect = QRectF(10, 10, 40, 40);
            // Copies of a QImage share their pixels and cache key, so the pages hold the same
            // picture. Building it anew for each page would test something else.
            logo.image = picture;
            PageItem code;
            code.type = report::ObjectType::QrCode;
            code.rect = QRectF(10, 60, 30, 30);
            // The image is left unset, and the text differs from page to page. Capitals, digits
            // and the space are within the QR alphanumeric set; lower-case letters would not be.
            code.text = QStringLiteral("FAKTURA %1").arg(p + 1);
            code.qrLevel = report::QrLevel::L;
            code.qrMode = report::QrMode::Alphanumeric;
            page.items = {logo, code, textItem(10, 100, QStringLiteral("Faktúra %1").arg(p + 1))};
            pages.append(page);
        }
        const QString file = path(QStringLiteral("faktury%1.pdf").arg(count));
        report::writePdf(*Document::fromPages(pages), file);
        return QFileInfo(file).size();
    };
    const qint64 one = pdfOf(1);
    const qint64 thirty = pdfOf(30);
    // A precondition for the next check: with a tiny picture, repeating it would hardly show in
    // the size.
    ASSERT_GT(one, 15000) << "the picture takes more than a page's texts";
    // The 29 further pages may add 29 * 4000 = 116000 bytes for their texts, codes and page data.
    // The picture is 120 * 120 * 3 = 43200 bytes raw; even at a third of that, a copy per page
    // would add 417600 and fail.
    EXPECT_LT(thirty - one, 29 * 4000) << "one: " << one << ", thirty: " << thirty;
}
