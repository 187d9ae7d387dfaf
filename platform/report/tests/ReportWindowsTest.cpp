// The preview and the designer, headless: the preview's lazy layout,
// navigation, print and exports through scripted dialogs; the designer's
// check, save, preview and close.
#include "MessageService.h"
#include "PlatformErrors.h"
#include "Report.h"
#include "ReportData.h"
#include "ReportOutput.h"
#include "ReportWindows.h"
#include "WaitLimit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <optional>

namespace {

using report::DesignerWindow;
using report::PreviewWindow;

// 200 rows of 8 mm below a 10 mm page header: 7 pages of A4.
const QByteArray kListing = R"(<report name="Zoznam">
  <page size="A4" margins="10 10 10 10"/>
  <band type="pageHeader" height="10">
    <text x="0" y="0" w="190" h="6">Zoznam, strana [Page] z [TotalPages]</text>
  </band>
  <band type="masterData" height="8" dataset="frxDBDataset1">
    <text x="0" y="0" w="100" h="6">[frxDBDataset1.Nazov]</text>
    <text x="100" y="0" w="40" h="6" align="right" format="n2">[frxDBDataset1.Suma]</text>
  </band>
</report>
)";
// The page count follows from this: 297 mm less two margins of 10 and a header of 10 leaves 267
// mm, room for 33 rows of 8 mm. 200 rows fill six pages with 198 and put 2 on a seventh.
constexpr int kRows = 200;
// Must be changed together with kRows and the heights in kListing.
constexpr int kPages = 7;

// Supplies the data set that kListing names. Row 1 is "Položka 1" with 10.5, which the format
// tests look for, and the last is "Položka 200".
void fillReport(report::Report& report)
{
    // The report takes the data set over by the move below, so a new one is built for each report.
    auto data = std::make_unique<report::TableDataSet>(QStringList{QStringLiteral("Nazov"), QStringLiteral("Suma")});
    for (int i = 1; i <= kRows; ++i)
        data->addRow({QStringLiteral("Položka %1").arg(i), i * 10.5});
    report.setDataSet(QStringLiteral("frxDBDataset1"), std::move(data));
}

// Gives the texts of one page as a reader would see them, with the index counted from 0.
QStringList pageTexts(report::Document& doc, int index)
{
    QStringList texts;
    // The page must be laid out before page() is asked for it, since the document lays out its
    // pages as they are needed.
    doc.ensurePage(index);
    // The texts are asked from the document and not from the item alone, because the page total is
    // known only to the document and can still change while it counts.
    for (const report::PageItem& item : doc.page(index).items)
        texts.append(doc.itemText(item));
    return texts;
}

// Returns empty bytes when the file cannot be opened, so a missing file shows up as a failed
// comparison.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT leaves only this helper; the calling test goes on with a recorded failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Sends the press and release straight to the widget. The events are handled before sendEvent
// returns, and neither focus nor a visible window is needed, which lets the tests run headless.
void pressKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// Finds a widget by type and object name at any depth below the window. The tests depend on these
// names, so renaming a button in the window means renaming it here.
template <class W>
W* child(QWidget& window, const char* name)
{
    W* w = window.findChild<W*>(QString::fromLatin1(name));
    // Adds the name to the failure, since a null pointer alone would not tell which widget was
    // looked for.
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Answers the next file dialog with a file; records the name it offered.
void answerFileDialog(const QString& file, QString* offered = nullptr)
{
    // The handler is only queued here and runs when the window opens its dialog, so it must be
    // pushed before the click. The file name is copied into it, but offered is a pointer and has
    // to outlive that dialog.
    ui::MessageService::instance().pushDialogHandler([file, offered](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files)
            return int(QDialog::Rejected);
        // Read before selectFile, which replaces the name the window proposed.
        if (offered && !files->selectedFiles().isEmpty())
            *offered = QFileInfo(files->selectedFiles().first()).fileName();
        files->selectFile(file);
        return int(QDialog::Accepted);
    });
}

// The kinds in the order they were shown, which lets one comparison check both what was opened and
// how often.
QStringList shownKinds()
{
    QStringList kinds;
    for (const ui::ShownMessage& m : ui::MessageService::instance().shown())
        kinds.append(m.kind);
    return kinds;
}

// Reads a PDF back as text. pdftotext ends each page with a form feed, so counting them counts
// pages, and splitting at them leaves one empty piece at the end. The tests using it look for the
// program first and skip if it is not installed.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
            {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(testsupport::kWaitLimitMs);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives each preview test the listing with its 200 rows, a temporary folder and scripted messages
// in place of dialogs waiting for a user.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The folders the dialogs remember go into a program folder of the test's own.
        hadHome_ = qEnvironmentVariableIsSet("MARLIT_HOME");
        // qgetenv returns the same empty value for a variable that is unset and one that is empty,
        // so whether it was set is kept separately.
        oldHome_ = qgetenv("MARLIT_HOME");
        qputenv("MARLIT_HOME", dir.path().toUtf8());
        report.loadFromText(kListing);
        fillReport(report);
    }
    // The environment belongs to the whole process. Without putting it back, later tests would
    // keep a folder that is deleted with this fixture.
    void TearDown() override
    {
        if (hadHome_)
            qputenv("MARLIT_HOME", oldHome_);
        else
            qunsetenv("MARLIT_HOME");
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    report::Report report;
    // Holds the scripted answers and the list of what was shown. A test queues its answer here
    // before it does the thing that opens the dialog.
    ui::ScriptedMessages messages;

private:
    bool hadHome_ = false;
    QByteArray oldHome_;
};

TEST_F(PreviewTest, OpensOnPageOneAndLaysOutTheRestWhileIdle)
{
    PreviewWindow window(report, QStringLiteral("Zoznam položiek"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Náhľad - Zoznam položiek"));
    EXPECT_EQ(window.currentPage(), 0);
    // Opening lays out only what the first page needs; the rest is still to come.
    EXPECT_FALSE(window.document().isComplete());
    auto* count = child<QLabel>(window, "Label_PageCount");
    // The plus marks a count that is still growing.
    EXPECT_TRUE(count->text().endsWith(QLatin1Char('+'))) << count->text().toStdString();

    // No event loop runs in a test, so the idle layout moves on only through these calls. The
    // upper limit makes a layout that never completes fail the next check and not hang.
    for (int i = 0; i < 100000 && !window.document().isComplete(); ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(window.document().isComplete());
    EXPECT_EQ(count->text(), QStringLiteral("z %1").arg(kPages));
    // Page 1 was laid out before the total was known, yet it must show the final one: the total is
    // filled in when the text is asked for.
    EXPECT_TRUE(pageTexts(window.document(), 0).contains(QStringLiteral("Zoznam, strana 1 z %1").arg(kPages)));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(PreviewTest, ButtonsAndKeysMoveThroughThePages)
{
    PreviewWindow window(report, QStringLiteral("Zoznam"));
    auto* scroll = child<QScrollArea>(window, "ScrollArea_Page");
    struct Step {
        const char* what;
        std::function<void()> act;
        int page;
    };
    // Builds a step that looks the button up again when it runs. The name is captured by value, as
    // the parameter is gone by then.
    const auto click = [&](const char* name) { return [&window, name] { child<QToolButton>(window, name)->click(); }; };
    const auto key = [&](int k) { return [scroll, k] { pressKey(scroll, k); }; };
    // Each step starts from the page the one before left, so their order matters. Moves past
    // either end must stay where they are, and Last has to finish the layout first to know that
    // the end is index 6.
    const Step steps[] = {
        {"Next", click("ToolButton_Next"), 1},
        {"Next again", click("ToolButton_Next"), 2},
        {"Prev", click("ToolButton_Prev"), 1},
        {"Last", click("ToolButton_Last"), kPages - 1},
        {"Next at the end", click("ToolButton_Next"), kPages - 1},
        {"First", click("ToolButton_First"), 0},
        {"Prev at the start", click("ToolButton_Prev"), 0},
        {"PageDown", key(Qt::Key_PageDown), 1},
        {"End", key(Qt::Key_End), kPages - 1},
        {"PageUp", key(Qt::Key_PageUp), kPages - 2},
        {"Home", key(Qt::Key_Home), 0},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(window.currentPage(), s.page) << s.what;
        // The spin box counts pages from 1 and currentPage from 0.
        EXPECT_EQ(child<QSpinBox>(window, "SpinBox_Page")->value(), s.page + 1) << s.what;
    }
    // Last and End needed the whole document, so the count is final here without the plus.
    EXPECT_EQ(child<QLabel>(window, "Label_PageCount")->text(), QStringLiteral("z %1").arg(kPages));
    // On the first page the button is disabled, and a click on a disabled button does nothing.
    EXPECT_FALSE(child<QToolButton>(window, "ToolButton_Prev")->isEnabled());
}

// A listing of 3000 rows, 91 pages: the preview keeps only the pages near
// the one shown and lays out any other again when it is shown.
class LongPreviewTest : public ::testing::Test {
protected:
    static constexpr int kLongRows = 3000;
    // 33 rows fit a page as in the short listing, so 3000 rows fill 90 pages with 2970 and leave
    // 30 for page 91.
    static constexpr int kLongPages = 91;

    // Used for both reports of the fixture, so that the preview and the reference have the same
    // template and rows.
    static void fill(report::Report& r)
    {
        r.loadFromText(kListing);
        auto data = std::make_unique<report::TableDataSet>(QStringList{QStringLiteral("Nazov"), QStringLiteral("Suma")});
        for (int i = 1; i <= kLongRows; ++i)
            data->addRow({QStringLiteral("Položka %1").arg(i), i * 10.5});
        r.setDataSet(QStringLiteral("frxDBDataset1"), std::move(data));
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        fill(report);
        fill(reference);
        // The reference is laid out once from start to end, without dropping and repeating pages.
        // Its own report and data keep it apart from the reading the preview does.
        referenceDoc = reference.layout();
        referenceDoc->layoutAll();
        // Checked here so that a changed row height shows up as a wrong count and not as a row of
        // differing pictures.
        ASSERT_EQ(referenceDoc->pageCount(), kLongPages);
    }

    // The page as the view must show it: the reference document's page,
    // painted at the view's size and scale.
    // painted at the view's size and scale, with the page count of the
    // preview's document (still counting or not).
    QImage expected(PreviewWindow& window, QWidget* view, int index)
    {
        // The image has the size of the view, so both pictures can be compared pixel by pixel.
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        // The items come from the reference but the document is the preview's, which supplies the
        // page total it has reached. The scale is pixels per millimetre: at zoom 1 and 96 dpi it
        // is 96 / 25.4, about 3.78, which makes an A4 page about 794 pixels wide.
        report::paintPage(painter, window.document(), referenceDoc->page(index),
                          window.zoom() * view->logicalDpiX() / 25.4);
        // The painter is ended before the image is converted, so that all drawing is in it.
        painter.end();
        // The grabbed view is brought to the same format, because images of different formats do
        // not compare as equal.
        return image.convertToFormat(QImage::Format_ARGB32);
    }

    QTemporaryDir dir;
    report::Report report;
    report::Report reference;
    std::shared_ptr<report::Document> referenceDoc;
    ui::ScriptedMessages messages;
};

TEST_F(LongPreviewTest, ShowsThePageItStandsOnWhereverItGoes)
{
    PreviewWindow window(report, QStringLiteral("Zoznam"));
    auto* view = child<QWidget>(window, "PageView");
    auto* scroll = child<QScrollArea>(window, "ScrollArea_Page");
    auto* spin = child<QSpinBox>(window, "SpinBox_Page");
    struct Step {
        const char* what;
        std::function<void()> act;
        int page;
    };
    const auto click = [&](const char* name) { return [&window, name] { child<QToolButton>(window, name)->click(); }; };
    const auto key = [&](int k) { return [scroll, k] { pressKey(scroll, k); }; };
    // Lets a little of the idle layout run between two moves, so that it can disturb the page
    // shown if the two are not kept apart.
    const auto idle = [] {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    };
    // The jumps go far enough to leave the pages near the one shown, both backwards and forwards,
    // so pages once dropped have to be laid out again. The spin box takes page numbers and the
    // last column an index: 40 leads to 39.
    const Step steps[] = {
        {"the first page at once", [] {}, 0},
        {"Next", click("ToolButton_Next"), 1},
        {"Last, the count done first", click("ToolButton_Last"), kLongPages - 1},
        {"PageUp", key(Qt::Key_PageUp), kLongPages - 2},
        {"PageUp", key(Qt::Key_PageUp), kLongPages - 3},
        {"to page 40", [spin] { spin->setValue(40); }, 39},
        {"Prev", click("ToolButton_Prev"), 38},
        {"to page 17", [spin] { spin->setValue(17); }, 16},
        {"Prev", click("ToolButton_Prev"), 15},
        {"Next, the layout going on meanwhile", [&] { idle(); child<QToolButton>(window, "ToolButton_Next")->click(); }, 16},
        {"Home", key(Qt::Key_Home), 0},
        {"End", key(Qt::Key_End), kLongPages - 1},
        {"to page 60", [spin] { spin->setValue(60); }, 59},
        {"First", click("ToolButton_First"), 0},
    };
    for (const Step& s : steps) {
        s.act();
        // Asserted, since the steps after a wrong page would all fail as well.
        ASSERT_EQ(window.currentPage(), s.page) << s.what;
        EXPECT_EQ(spin->value(), s.page + 1) << s.what;
        // Read anew at each step because the layout may still be counting, and the header must
        // show the count the document has now.
        const int count = window.document().pageCount();
        EXPECT_TRUE(pageTexts(window.document(), s.page)
                        .contains(QStringLiteral("Zoznam, strana %1 z %2").arg(s.page + 1).arg(count)))
            << s.what;
        // The texts above come from the document, so only this comparison proves what is painted.
        // It catches a view that still shows the previous page.
        EXPECT_TRUE(view->grab().toImage().convertToFormat(QImage::Format_ARGB32) == expected(window, view, s.page))
            << s.what << ": the view shows another page";
    }
    EXPECT_EQ(child<QLabel>(window, "Label_PageCount")->text(), QStringLiteral("z %1").arg(kLongPages));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(LongPreviewTest, PrintsAndExportsEveryPageWithItsNumber)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    PreviewWindow window(report, QStringLiteral("Zoznam"));
    // Index 44 is page 45, in the middle, so the export must start with pages the preview is not
    // standing on.
    window.showPage(44);

    const QString pdf = dir.filePath(QStringLiteral("zoznam.pdf"));
    window.exportPdf(pdf);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    // Drops the empty piece after the last form feed, which would count as page 92.
    pages.removeLast();
    ASSERT_EQ(pages.size(), kLongPages);
    for (int i = 0; i < kLongPages; ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Zoznam, strana %1 z %2").arg(i + 1).arg(kLongPages)))
            << "page " << i + 1;
        // The first row of a page is i * 33 + 1: 34 on page 2 and 2971 on page 91. The space after
        // the number keeps row 34 from being found in "Položka 340".
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Položka %1 ").arg(i * 33 + 1))) << "page " << i + 1;
    }

    // Pages 30 to 33 of two uncollated copies on a printer that makes none.
    const QString printed = dir.filePath(QStringLiteral("tlac.pdf"));
    // The handler sets the printer inside the dialog as a user would: output to a PDF and a range
    // of pages.
    messages.service().pushDialogHandler([&](QDialog& dialog) {
        auto* printDialog = qobject_cast<QPrintDialog*>(&dialog);
        if (!printDialog)
            return int(QDialog::Rejected);
        QPrinter* printer = printDialog->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printed);
        printer->setPrintRange(QPrinter::PageRange);
        // Pages are counted from 1 and both ends belong to the range, so 30 to 33 gives four
        // sheets.
        printer->setFromTo(30, 33);
        return int(QDialog::Accepted);
    });
    child<QToolButton>(window, "ToolButton_Print")->click();
    QStringList sheets = pdfText(printed).split(QLatin1Char('\f'));
    // Again the empty piece after the last form feed.
    sheets.removeLast();
    ASSERT_EQ(sheets.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(sheets[i].contains(QStringLiteral("Zoznam, strana %1 z %2").arg(30 + i).arg(kLongPages)));
    EXPECT_EQ(window.currentPage(), 44) << "the view stays where it was";
}

TEST_F(PreviewTest, EscapeClosesTheWindow)
{
    PreviewWindow window(report, QStringLiteral("Zoznam"));
    bool closed = false;
    QObject::connect(&window, &QDialog::finished, [&] { closed = true; });
    // The key goes to the scroll area, which also takes the paging keys, and must still close the
    // dialog around it.
    pressKey(child<QScrollArea>(window, "ScrollArea_Page"), Qt::Key_Escape);
    EXPECT_TRUE(closed);
}

// One export format: the button that starts it, its file suffix and a check of the written file.
struct ExportCase {
    const char* name;
    const char* button;
    // Used for the file chosen in the dialog and for the name the window is expected to propose.
    const char* suffix;
    std::function<void(const QString& file)> check;
};

// googletest finds this by the type's namespace and prints the name in failures. Without it the
// parameter would be printed as raw bytes.
void PrintTo(const ExportCase& c, std::ostream* os)
{
    *os << c.name;
}

class PreviewExport : public PreviewTest, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(PreviewExport, WritesTheFileChosenInTheFileDialog)
{
    const ExportCase& c = GetParam();
    // Only the PDF is read through pdftotext; the other two formats are tested without it.
    if (QString::fromLatin1(c.suffix) == QLatin1String("pdf")
        && QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    PreviewWindow window(report, QStringLiteral("Zoznam"));
    const QString target = path(QStringLiteral("vystup.") + QLatin1String(c.suffix));
    QString offered;
    answerFileDialog(target, &offered);

    child<QToolButton>(window, c.button)->click();

    // The proposed name is the report name from the template, "Zoznam", with the suffix of the
    // format. The name chosen in the dialog is a different one, so the two cannot be mixed up.
    EXPECT_EQ(offered, QStringLiteral("Zoznam.") + QLatin1String(c.suffix));
    EXPECT_EQ(shownKinds(), QStringList{QStringLiteral("file-save")});
    // The written file must be the only one listed in the folder, so no half-written or temporary
    // file may stay beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(target).fileName()});
    c.check(target);
}

// The three formats count pages and rows in their own way: the PDF has a form feed for each of the
// 7 pages, the RTF a break only between pages, and the CSV a line per row plus the heading.
INSTANTIATE_TEST_SUITE_P(
    Formats, PreviewExport,
    ::testing::Values(
        ExportCase{"Pdf", "ToolButton_ExportPdf", "pdf",
                   [](const QString& file) {
                       const QString text = pdfText(file);
                       EXPECT_EQ(text.count(QLatin1Char('\f')), kPages);
                       // arg() fills both places of %1, so this looks for "Zoznam, strana 7 z 7",
                       // the header of the last page.
                       EXPECT_TRUE(text.contains(QStringLiteral("Zoznam, strana %1 z %1").arg(kPages)));
                       EXPECT_TRUE(text.contains(QStringLiteral("Položka 200")));
                   }},
        ExportCase{"Rtf", "ToolButton_ExportRtf", "rtf",
                   [](const QString& file) {
                       const QByteArray rtf = readFile(file);
                       // Seven pages have six breaks between them.
                       EXPECT_EQ(rtf.count("\\page"), kPages - 1);
                       EXPECT_TRUE(rtf.contains("Polo\\u382?ka 1\\tab 10,50\\par")) << rtf.left(600).constData();
                   }},
        ExportCase{"Csv", "ToolButton_ExportCsv", "csv",
                   [](const QString& file) {
                       const QByteArray csv = readFile(file);
                       // 200 rows and the line with the column names.
                       EXPECT_EQ(csv.count("\r\n"), kRows + 1);
                       // The CSV carries the value 10.5 from the data set and not the formatted
                       // "10,50" of the page. The two bytes C5 BE are ž in UTF-8.
                       EXPECT_TRUE(csv.startsWith("Nazov;Suma\r\nPolo\xC5\xBEka 1;10.5\r\n"));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A report given a name of its own (a form's print of a period) proposes its
// files by it, made a file name; without one, by the template's name.
TEST_F(PreviewTest, TheExportsProposeTheReportsOwnNameWhenItHasOne)
{
    // The slash of "02/2026" cannot stand in a file name and becomes an underscore. The empty name
    // falls back to "Zoznam" from the template.
    const struct {
        const char* name;
        const char* offered;
    } cases[] = {{"DanovePriznanie2026", "DanovePriznanie2026.csv"}, {"Výkaz 02/2026", "Výkaz 02_2026.csv"},
                 {"", "Zoznam.csv"}};
    for (const auto& c : cases) {
        // Set before the preview is built. The report is shared by the three rounds, so the last
        // one also shows that an empty name clears the one before.
        report.setExportName(QString::fromUtf8(c.name));
        PreviewWindow window(report, QStringLiteral("Zoznam"));
        QString offered;
        answerFileDialog(path(QStringLiteral("vystup.csv")), &offered);
        child<QToolButton>(window, "ToolButton_ExportCsv")->click();
        EXPECT_EQ(offered, QString::fromUtf8(c.offered)) << c.name;
    }
}

// The save dialog of an export starts where the last export went; a cancelled
// or failed one leaves that folder as it was.
TEST_F(PreviewTest, TheExportDialogStartsWhereTheLastExportWent)
{
    PreviewWindow window(report, QStringLiteral("Zoznam"));
    const QString exporty = path(QStringLiteral("Exporty"));
    ASSERT_TRUE(QDir().mkpath(exporty));
    QStringList startFolders;
    // Queues one dialog that notes its starting folder and then takes the file, or cancels when
    // the name is empty.
    auto answer = [&startFolders](const QString& file) {
        ui::MessageService::instance().pushDialogHandler([&startFolders, file](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            if (!files)
                return int(QDialog::Rejected);
            // Noted before selectFile, which may itself move the dialog into the folder of the
            // file.
            startFolders << files->directory().absolutePath();
            if (file.isEmpty())
                return int(QDialog::Rejected);
            files->selectFile(file);
            return int(QDialog::Accepted);
        });
    };
    answer(QDir(exporty).filePath(QStringLiteral("zoznam.pdf")));
    child<QToolButton>(window, "ToolButton_ExportPdf")->click();
    ASSERT_TRUE(QFileInfo::exists(QDir(exporty).filePath(QStringLiteral("zoznam.pdf"))));
    // The first dialog must start elsewhere; otherwise the comparison at the end would hold even
    // if the folder were never remembered.
    EXPECT_NE(startFolders.value(0), QFileInfo(exporty).absoluteFilePath());

    // The second dialog is cancelled, so the third must still start in Exporty.
    answer(QString());
    child<QToolButton>(window, "ToolButton_ExportPdf")->click();
    // The folder of this file does not exist, so the export fails after the dialog was accepted.
    // The fourth dialog shows that this did not change the starting folder.
    answer(path(QStringLiteral("nie/je/priecinok.csv")));
    child<QToolButton>(window, "ToolButton_ExportCsv")->click();
    answer(QString());
    child<QToolButton>(window, "ToolButton_ExportRtf")->click();

    const QString expected = QFileInfo(exporty).absoluteFilePath();
    // Without the first entry, the other three start in Exporty: after the export that worked,
    // after the cancelled one and after the failed one. They belong to PDF, CSV and RTF, so the
    // formats share one folder.
    EXPECT_EQ(startFolders.mid(1), (QStringList{expected, expected, expected}));
}

TEST_F(PreviewTest, AFailedExportShowsTheErrorBoxAndACancelledOneWritesNothing)
{
    PreviewWindow window(report, QStringLiteral("Zoznam"));
    const QString folder = path(QStringLiteral("priecinok"));
    ASSERT_TRUE(QDir().mkpath(folder));

    // A folder cannot be opened as a file for writing, which makes the export fail without any
    // change of permissions.
    window.exportPdf(folder);
    const QList<ui::ShownMessage> shown = messages.shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(shown[0].text.contains(folder)) << shown[0].text.toStdString();

    messages.service().pushDialogResult(QDialog::Rejected);
    child<QToolButton>(window, "ToolButton_ExportCsv")->click();
    // Only files are listed, so the folder made above does not count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    // The list goes on from the error above: the cancelled export adds its file dialog but no
    // second error.
    EXPECT_EQ(shownKinds(), (QStringList{QStringLiteral("error"), QStringLiteral("file-save")}));
}

TEST_F(PreviewTest, PrintsThroughThePrintDialogOnlyWhenAccepted)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    PreviewWindow window(report, QStringLiteral("Zoznam"));
    const QString target = path(QStringLiteral("tlac.pdf"));
    // The refusal comes first, because a file written by the accepted round would already be there
    // when the refused one looks for it.
    for (int result : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        messages.service().pushDialogHandler([&](QDialog& dialog) {
            auto* printDialog = qobject_cast<QPrintDialog*>(&dialog);
            if (!printDialog)
                return int(QDialog::Rejected);
            printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            // Set in both rounds, so if a refused dialog printed all the same, its output would
            // land here and be noticed.
            printDialog->printer()->setOutputFileName(target);
            return result;
        });
        child<QToolButton>(window, "ToolButton_Print")->click();
        EXPECT_EQ(QFileInfo::exists(target), result == QDialog::Accepted);
    }
    EXPECT_EQ(shownKinds(), (QStringList{QStringLiteral("print"), QStringLiteral("print")}));
    // The refused round left nothing, so these 7 pages are those of the accepted print.
    EXPECT_EQ(pdfText(target).count(QLatin1Char('\f')), kPages);
}

TEST_F(PreviewTest, PageSetupChangesThePrinterOfTheNextPrint)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    PreviewWindow window(report, QStringLiteral("Zoznam"));
    const QString target = path(QStringLiteral("tlac.pdf"));
    messages.service().pushDialogHandler([](QDialog& dialog) {
        auto* setup = qobject_cast<QPageSetupDialog*>(&dialog);
        if (!setup)
            return int(QDialog::Rejected);
        // Changes the printer held by the dialog. Nothing is printed yet.
        setup->printer()->setPageOrientation(QPageLayout::Landscape);
        return int(QDialog::Accepted);
    });
    child<QToolButton>(window, "ToolButton_PageSetup")->click();
    // This handler sets only the output and not the orientation, so a landscape result can come
    // only from the page setup before it.
    messages.service().pushDialogHandler([&](QDialog& dialog) {
        auto* printDialog = qobject_cast<QPrintDialog*>(&dialog);
        if (!printDialog)
            return int(QDialog::Rejected);
        printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        printDialog->printer()->setOutputFileName(target);
        return int(QDialog::Accepted);
    });
    child<QToolButton>(window, "ToolButton_Print")->click();

    EXPECT_EQ(shownKinds(), (QStringList{QStringLiteral("page-setup"), QStringLiteral("print")}));
    QProcess p;
    p.start(pdfinfo, {target});
    p.waitForFinished(testsupport::kWaitLimitMs);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    // A4 on its side is 841.89 by 595.28 points. The pattern accepts 841 or 842 with any decimals,
    // since rounding may go either way.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size: +84[12][.\\d]* x 595"))))
        << info.toStdString();
}

TEST_F(PreviewTest, ShowPreviewRunsTheWindowThroughTheServiceSizedForTheScreen)
{
    QString title;
    QSize size, minimum;
    double zoom = 0;
    // The window lives only while showPreview runs, so its properties are copied out in the
    // handler and compared afterwards.
    messages.service().pushDialogHandler([&](QDialog& dialog) {
        title = dialog.windowTitle();
        size = dialog.size();
        minimum = dialog.minimumSizeHint();
        // The cast relies on showPreview opening no other dialog first; the single shown message
        // below confirms it.
        zoom = static_cast<PreviewWindow&>(dialog).zoom();
        return int(QDialog::Rejected);
    });
    report::showPreview(report, QStringLiteral("Zoznam"), nullptr, {}, 1.25);

    EXPECT_EQ(title, QStringLiteral("Náhľad - Zoznam"));
    EXPECT_LE(size.width(), 1280);
    EXPECT_LE(size.height(), 800);
    // A tool bar with a wide minimum would push the window past the screen even if its size were
    // set smaller.
    EXPECT_LE(minimum.width(), 1280);
    EXPECT_DOUBLE_EQ(zoom, 1.25);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].kind, QStringLiteral("preview"));
}

// A preview or designer given a place (the print dialog gives one from the
// top of the screen) opens with its whole frame, caption included, in that
// place: the place is not taken for the window's inside, which would put
// the caption above it.
TEST_F(PreviewTest, APlacedWindowOpensWithItsCaptionInItsPlace)
{
    // The place touches the top of the screen, so a caption put above it would have a negative y
    // and fall outside.
    const QRect place(50, 0, 720, 560);
    for (const bool designer : {false, true}) {
        SCOPED_TRACE(designer);
        QRect frame;
        messages.service().pushDialogHandler([&](QDialog& dialog) {
            // The handler takes the place of running the dialog, so the window has to be shown
            // here. Its frame is read after the events of showing have been handled.
            dialog.show();
            QCoreApplication::processEvents();
            frame = dialog.frameGeometry();
            dialog.hide();
            return int(QDialog::Rejected);
        });
        if (designer) {
            const QString file = path(QStringLiteral("Zoznam.xml"));
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kListing);
            // Closed so that the designer finds the whole template when it reads the file.
            f.close();
            report::showDesigner(report, file, nullptr, place);
        } else {
            report::showPreview(report, QStringLiteral("Zoznam"), nullptr, place);
        }
        EXPECT_TRUE(place.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                           << frame.height();
        // Containing the frame is not enough, as a window moved further down would pass as well.
        // The corner must match exactly.
        EXPECT_EQ(frame.topLeft(), place.topLeft());
    }
}

TEST(PreviewFailure, AReportThatCannotBeLaidOutShowsTheErrorBox)
{
    ui::ScriptedMessages messages;
    // No template and no data were loaded, so there is nothing to lay out.
    report::Report empty;
    report::showPreview(empty, QStringLiteral("Zoznam"), nullptr);
    // One message in all: the error box alone, with no preview opened before or after it.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].kind, QStringLiteral("error"));
}

// The listing's rows, with a read fault at row failAt (a database gone away).
class FailingDataSet : public report::TableDataSet {
public:
    explicit FailingDataSet(int failAt)
        : TableDataSet({QStringLiteral("Nazov"), QStringLiteral("Suma")}), failAt_(failAt)
    {
        for (int i = 1; i <= kRows; ++i)
            addRow({QStringLiteral("Položka %1").arg(i), i * 10.5});
    }
    // Its rows fail as the layout reads them, on any cursor.
    std::unique_ptr<report::DataSet> clone() const override { return nullptr; }

protected:
    // Counts the rows asked for and throws from row failAt_ on. With 100, rows 1 to 99 are read,
    // which is exactly three full pages of 33.
    bool fetch() override
    {
        if (++read_ >= failAt_)
            throw platform::PlainException(QStringLiteral("Spojenie s databázou sa prerušilo"));
        return TableDataSet::fetch();
    }
    void restart() override
    {
        // Counting starts again with each pass, so the fault comes at the same row however often
        // the data is read from the start.
        read_ = 0;
        TableDataSet::restart();
    }

private:
    int failAt_;
    int read_ = 0;
};

TEST(PreviewFailure, ALayoutThatFailsLaterTurnsPrintAndTheExportsOff)
{
    ui::ScriptedMessages messages;
    report::Report report;
    report.loadFromText(kListing);
    // Page 1 needs only the first 33 rows, so the window opens normally and the fault comes later,
    // in the idle layout.
    report.setDataSet(QStringLiteral("frxDBDataset1"), std::make_unique<FailingDataSet>(100));
    PreviewWindow window(report, QStringLiteral("Zoznam"));
    // The buttons must work at first, or finding them disabled at the end would prove nothing.
    for (const char* name : {"ToolButton_Print", "ToolButton_ExportPdf", "ToolButton_ExportRtf", "ToolButton_ExportCsv"})
        EXPECT_TRUE(child<QToolButton>(window, name)->isEnabled()) << name;

    // Drives the idle layout until the box appears, with a limit in case it never does.
    for (int i = 0; i < 100000 && messages.shown().isEmpty(); ++i)
        QCoreApplication::processEvents();

    // A single box: the layout must not be tried again and report the same fault on each idle
    // turn.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(messages.shown()[0].text.contains(QStringLiteral("Spojenie s databázou sa prerušilo")));
    // A document that cannot be completed must not be printed or exported in part.
    for (const char* name : {"ToolButton_Print", "ToolButton_ExportPdf", "ToolButton_ExportRtf", "ToolButton_ExportCsv"})
        EXPECT_FALSE(child<QToolButton>(window, name)->isEnabled()) << name;
}

// A refusal met while laying out (a picture at a member's link) is its
// sentence with its code, as everywhere else.
class RefusingDataSet : public FailingDataSet {
public:
    RefusingDataSet() : FailingDataSet(1) {}

protected:
    // Throws on the first row without counting, so unlike its base class it does not let even the
    // first page be laid out.
    bool fetch() override
    {
        throw platform::InOutError(QStringLiteral("Images/electricSign/x.png je odkaz na iné miesto."),
                                   QStringLiteral("078"));
    }
};

TEST(PreviewFailure, ARefusalShowsItsSentenceWithItsCode)
{
    ui::ScriptedMessages messages;
    report::Report report;
    report.loadFromText(kListing);
    report.setDataSet(QStringLiteral("frxDBDataset1"), std::make_unique<RefusingDataSet>());
    report::showPreview(report, QStringLiteral("Zoznam"), nullptr);
    ASSERT_EQ(messages.shown().size(), 1);
    // The box joins the sentence and the code of the exception: the code "078" follows the
    // sentence after "Kód riešenia:".
    EXPECT_EQ(messages.shown()[0].text,
              QStringLiteral("Images/electricSign/x.png je odkaz na iné miesto. Kód riešenia:078"));
}

// ---- designer ---------------------------------------------------------------

// Line 4 carries an attribute the format does not know.
QString broken()
{
    return QString::fromUtf8(kListing).replace(QStringLiteral("<text x=\"0\" y=\"0\" w=\"190\""),
                                               QStringLiteral("<text xx=\"0\" y=\"0\" w=\"190\""));
}

// A valid template that differs from kListing only in the report's name, which shows in the file
// and in the loaded template alike.
QString renamed(const QString& name)
{
    return QString::fromUtf8(kListing).replace(QStringLiteral("name=\"Zoznam\""),
                                               QStringLiteral("name=\"%1\"").arg(name));
}

// The designer saves with CR LF, while kListing and the editor's text have LF alone. The copy is
// needed because replace changes the string it is called on.
QByteArray withCrLf(const QString& text)
{
    return QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8();
}

class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("Zoznam.xml"));
        // Written with LF. A file that still equals kListing byte for byte has therefore not been
        // saved by the designer, not even with the same text.
        writeFile(file, kListing);
        // Loaded from the file and not from text, so that the report knows its template path,
        // which the tests compare after saving and previewing.
        report.loadFromFile(file);
        fillReport(report);
    }

    QTemporaryDir dir;
    QString file;
    report::Report report;
    ui::ScriptedMessages messages;
};

TEST_F(DesignerTest, CheckListsTheFaultsWithTheirLines)
{
    DesignerWindow window(report, file);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Návrh zostavy - Zoznam.xml"));
    EXPECT_EQ(window.text(), QString::fromUtf8(kListing));
    auto* findings = child<QListWidget>(window, "ListWidget_Findings");

    window.setText(broken());
    child<QPushButton>(window, "Button_Check")->click();
    ASSERT_GE(findings->count(), 1);
    // Goes through all findings, because the one broken element may give several.
    for (int i = 0; i < findings->count(); ++i)
        EXPECT_TRUE(findings->item(i)->text().contains(QStringLiteral("riadok 4"))) << findings->item(i)->text().toStdString();
    // Sends the signal a double click or Enter on the finding would give.
    emit findings->itemActivated(findings->item(0));
    EXPECT_EQ(child<QPlainTextEdit>(window, "PlainTextEdit_Template")->textCursor().blockNumber(), 3);

    window.setText(QString::fromUtf8(kListing));
    child<QPushButton>(window, "Button_Check")->click();
    // A valid text clears the old findings and leaves a single line saying that the template is in
    // order.
    ASSERT_EQ(findings->count(), 1);
    EXPECT_EQ(findings->item(0)->text(), QStringLiteral("Šablóna je v poriadku."));
}

TEST_F(DesignerTest, SaveRefusesABrokenTextAndWritesAValidOne)
{
    DesignerWindow window(report, file);
    window.setText(broken());
    // The refusal must leave both the file and the template in the report as they were, as the
    // next two checks show.
    child<QPushButton>(window, "Button_Save")->click();
    EXPECT_EQ(readFile(file), kListing);
    EXPECT_EQ(report.reportTemplate().name, QStringLiteral("Zoznam"));

    window.setText(renamed(QStringLiteral("Nový zoznam")));
    EXPECT_TRUE(window.save());
    // The text is unchanged apart from its line ends.
    EXPECT_EQ(readFile(file), withCrLf(renamed(QStringLiteral("Nový zoznam"))));
    // Saving also loads the new template into the report, so a later preview or print uses it at
    // once.
    EXPECT_EQ(report.reportTemplate().name, QStringLiteral("Nový zoznam"));
    EXPECT_EQ(report.templatePath(), file);
    // No temporary or backup copy may stay beside the template.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Zoznam.xml")});
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(DesignerTest, PreviewShowsTheEditedTextAndPutsTheFileBack)
{
    DesignerWindow window(report, file);
    // Changes the report name and the heading on the page: the heading proves that the edited text
    // was previewed, the name that the report got its own template back.
    window.setText(renamed(QStringLiteral("Skúška")).replace(QStringLiteral("Zoznam, strana"), QStringLiteral("Skúška, strana")));
    QStringList firstPage;
    messages.service().pushDialogHandler([&](QDialog& dialog) {
        // The texts are read inside the handler, while the preview and its document still exist.
        firstPage = pageTexts(static_cast<PreviewWindow&>(dialog).document(), 0);
        return int(QDialog::Rejected);
    });
    child<QPushButton>(window, "Button_Preview")->click();

    EXPECT_TRUE(firstPage.contains(QStringLiteral("Položka 1")));
    // The text searched for ends before the total, as the preview may still be counting its pages
    // at this point.
    EXPECT_TRUE(firstPage.filter(QStringLiteral("Skúška, strana 1 z")).size() == 1) << firstPage.join('|').toStdString();
    // The preview works on the same report object, so the template and path from before must be
    // back in it afterwards.
    EXPECT_EQ(report.reportTemplate().name, QStringLiteral("Zoznam"));
    EXPECT_EQ(report.templatePath(), file);
    // Previewing must not save: the file still has its first content.
    EXPECT_EQ(readFile(file), kListing);
}

// One way of closing the designer: with or without a change, the answer to the question, and what
// must come of it.
struct CloseCase {
    const char* name;
    bool edit;
    std::optional<ui::Answer> answer; // none: no question expected
    bool closed;
    bool saved;
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class DesignerClose : public DesignerTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(DesignerClose, AsksAboutUnsavedChanges)
{
    const CloseCase& c = GetParam();
    DesignerWindow window(report, file);
    bool closed = false;
    // A QDialog emits finished when it closes, so this tells a closed window from one that stayed
    // open.
    QObject::connect(&window, &QDialog::finished, [&] { closed = true; });
    if (c.edit)
        window.setText(renamed(QStringLiteral("Zmenený")));
    // An answer is queued only where a question is expected.
    if (c.answer)
        messages.service().pushAnswer(*c.answer);

    child<QPushButton>(window, "Button_Close")->click();

    EXPECT_EQ(closed, c.closed);
    const QList<ui::ShownMessage> shown = messages.shown();
    // Without changes no question may be shown, and with changes exactly one.
    ASSERT_EQ(shown.size(), c.answer ? 1 : 0);
    if (c.answer)
        EXPECT_EQ(shown[0].text, QStringLiteral("Uložiť zmeny šablóny?"));
    // A saved text is compared with CR LF. In the other cases the file must still be the untouched
    // original with LF.
    EXPECT_EQ(readFile(file), c.saved ? withCrLf(renamed(QStringLiteral("Zmenený"))) : kListing);
}

// No change closes without asking, Yes saves and closes, No closes and drops the change, and
// Cancel neither closes nor saves.
INSTANTIATE_TEST_SUITE_P(Answers, DesignerClose,
                         ::testing::Values(CloseCase{"Unchanged", false, std::nullopt, true, false},
                                           CloseCase{"Save", true, ui::Answer::Yes, true, true},
                                           CloseCase{"Drop", true, ui::Answer::No, true, false},
                                           CloseCase{"StayOpen", true, ui::Answer::Cancel, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesignerTest, ShowDesignerRunsTheWindowThroughTheService)
{
    QString title;
    messages.service().pushDialogHandler([&](QDialog& dialog) {
        title = dialog.windowTitle();
        // The text was not changed, so closing brings no further question and the count below
        // stays at one.
        return int(QDialog::Rejected);
    });
    report::showDesigner(report, file, nullptr);
    EXPECT_EQ(title, QStringLiteral("Návrh zostavy - Zoznam.xml"));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].kind, QStringLiteral("designer"));
    // The service is given the full path, while the window's title shows only the file name.
    EXPECT_EQ(messages.shown()[0].text, file);
}

} // namespace
