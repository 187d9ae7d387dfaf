/*
 * Shows a laid-out report in a modal preview window and edits a template's XML in a modal designer
 * window. The preview takes a Document from the report, lays out page 1 at once and leaves the
 * rest to a timer; a page reaches the screen through showPage, which copies it into the page view,
 * and printing and the exports finish the layout first. The designer checks its text before a
 * preview or a save; a tried-out text is loaded into the report and replaced by the file's
 * template afterwards. Both windows hold a reference to the caller's Report, which must outlive
 * them.
 */
#include "ReportWindows.h"

#include "ExportPath.h"
#include "FormTexts.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "Report.h"
#include "ReportOutput.h"
#include "TextFile.h"
#include "WaitCursor.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace report {

namespace {

// Both windows fit a 1280 x 800 screen with its panels.
constexpr int kWindowWidth = 1100;
constexpr int kWindowHeight = 720;

// An exception with a refusal code takes the first way, which has no title; others go to the
// message service with the title. When a window's constructor throws, showPreview and showDesigner
// pass the owner instead, as there is no window to stand over.
void showFailure(QWidget* window, const QString& title, const std::exception& e)
{
    // A refusal (a link, a file another user could have changed) is its
    // sentence with its code, as everywhere else.
    if (const QString code = platform::refusalCodeOf(e); !code.isEmpty()) {
        ui::formTexts().showErrorBox(window, platform::exceptionMessage(e), code);
        return;
    }
    ui::MessageService::instance().error(window, title, platform::exceptionMessage(e));
}

// Runs a user's action; a failure shows the error box instead of ending the
// program inside a slot. False after a failure.
bool guarded(QWidget* window, const std::function<void()>& action)
{
    // Catches what derives from std::exception; anything else passes through to the caller.
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        showFailure(window, window->windowTitle(), e);
        return false;
    }
}

// Hands the events of watched widgets to a function first.
class EventHook : public QObject {
public:
    // The hook's result is the filter's result: true swallows the event, false lets it go on to
    // the watched widget.
    EventHook(QObject* parent, std::function<bool(QObject*, QEvent*)> hook)
        : QObject(parent), hook_(std::move(hook))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override { return hook_(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> hook_;
};

// A file name made of a template's name: a name only, no folder part.
QString safeFileName(const QString& name, const QString& suffix)
{
    // With suffix "pdf", the name "Mzdy 1/2" becomes "Mzdy 1_2.pdf".
    QString base = name.trimmed();
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    base.replace(forbidden, QStringLiteral("_"));
    // Runs after the replacement, so "../a" is first ".._a" and ends as "_a"; no name starts with
    // a dot.
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    // Reached by a blank name and by one made of dots alone.
    if (base.isEmpty())
        base = QStringLiteral("Zostava");
    return base + QLatin1Char('.') + suffix;
}

// A caption may bring its own dash: "máj" and "- máj" both give "Náhľad - máj".
QString previewCaption(const QString& caption)
{
    const QString c = caption.trimmed();
    if (c.isEmpty())
        return QStringLiteral("Náhľad");
    if (c.startsWith(QLatin1Char('-')))
        return QStringLiteral("Náhľad ") + c;
    return QStringLiteral("Náhľad - ") + c;
}

void placeWindow(QWidget& window, QWidget* owner, const QRect& area)
{
    // Without an owner the primary screen sets the limits.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!area.isEmpty()) {
        // The place is the frame's, within what the screen leaves free.
        const QRect free = screen ? area.intersected(screen->availableGeometry()) : QRect();
        // An area wholly off the screen has an empty intersection; the wanted place is then used
        // as it stands.
        ui::placeFrame(&window, free.isEmpty() ? area : free);
        return;
    }
    // boundedTo takes the smaller of each dimension: with 1024 x 768 available the limit is 984 x
    // 708, and so is the window; with 1280 x 800 the full 1100 x 720 stays.
    QSize size(kWindowWidth, kWindowHeight);
    if (screen)
        size = size.boundedTo(screen->availableSize() - QSize(40, 60));
    window.resize(size);
}

// The tool bar's icons: the style reads its icon files each time it is
// asked, so each is made once for the style and goes with it.
QIcon toolIcon(QStyle* style, QStyle::StandardPixmap which)
{
    static QHash<const QStyle*, QHash<int, QIcon>> made;
    auto it = made.find(style);
    if (it == made.end()) {
        it = made.insert(style, {});
        // Without the removal, a later style created at the same address would be given the icons
        // of the one destroyed. The connection is made once per entry, when the entry is inserted.
        QObject::connect(style, &QObject::destroyed, [style] { made.remove(style); });
    }
    auto icon = it->constFind(int(which));
    if (icon == it->cend())
        icon = it->insert(int(which), style->standardIcon(which));
    return *icon;
}

// The page on screen: white paper painted by the same code as the PDF. It
// holds the page it shows; the document keeps only the pages near it.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent)
        : QWidget(parent)
    {
        // Qt then does not erase the background before painting, so paintEvent must fill the whole
        // widget itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Not owned: the window's Private holds the shared pointer that keeps the document alive.
    Document* document = nullptr;
    // Zero-based; -1 until a page has been set, and then the view paints blank paper.
    int index = -1;
    Page page;
    double zoom = 1.0;

    // At 96 dpi and zoom 1 this is 96 / 25.4 = 3.78 pixels, so a page 210 mm wide takes 794
    // pixels.
    double pixelsPerMm() const { return zoom * logicalDpiX() / 25.4; }

    // Before a page is set, the size of a default Page gives the blank paper its dimensions.
    QSizeF pageSizeMm() const { return index >= 0 ? page.sizeMm : Page{}.sizeMm; }

    void fitToPage()
    {
        // The widget's size follows from page and zoom, so both must be set before this call. The
        // update at the end is needed when the new page is as large as the old one: setFixedSize
        // then changes nothing and would not repaint.
        const QSizeF px = pageSizeMm() * pixelsPerMm();
        setFixedSize(std::max(1, qRound(px.width())), std::max(1, qRound(px.height())));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!document || index < 0)
            return;
        // The scale is the one fitToPage sized the widget with, so the page just fills it.
        paintPage(painter, *document, page, pixelsPerMm());
    }
};

} // namespace

// ---- preview ----------------------------------------------------------------

struct PreviewWindow::Private {
    PreviewWindow* q = nullptr;
    Report& report;
    QString caption;
    std::shared_ptr<Document> doc;
    // Zero-based index of the page shown; the spin box and the printer's page range count from 1.
    int current = 0;
    // Chosen in the zoom list, or computed by applyZoom from the viewport's width while fitWidth
    // is set.
    double zoom = 1.0;
    bool fitWidth = false;
    // Set by layoutFailed and not cleared again: the pages laid out before the failure stay
    // viewable, but printing and the exports are off for this window.
    bool failed = false;
    // The -1 differs from every real count, so the first updateControls repaints the view.
    int shownCount = -1;
    QTimer layoutTimer;
    // Made by thePrinter on first use and then kept, so what the user sets in the page setup
    // dialog is still there when the print dialog opens.
    std::unique_ptr<QPrinter> printer;
    // The event filters whose functions use this struct; the destructor deletes them first.
    QList<QObject*> hooks;

    QToolButton* first = nullptr;
    QToolButton* prev = nullptr;
    QSpinBox* pageSpin = nullptr;
    QLabel* pageCount = nullptr;
    QToolButton* next = nullptr;
    QToolButton* last = nullptr;
    QComboBox* zoomCombo = nullptr;
    QList<QToolButton*> outputs; // print and exports: off once the layout failed
    QScrollArea* scroll = nullptr;
    PageView* view = nullptr;

    Private(PreviewWindow* window, Report& r, const QString& c)
        : q(window), report(r), caption(c)
    {
    }

    QToolButton* addButton(QHBoxLayout* bar, const QString& name, const QString& tip, const QString& text,
                           const QIcon& icon = {})
    {
        auto* b = new QToolButton(q);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setText(text);
        b->setAutoRaise(true);
        // An icon theme may lack the icon asked for and give a null one; the button then shows its
        // text. The text is set in both cases.
        if (!icon.isNull()) {
            b->setIcon(icon);
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        } else {
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        bar->addWidget(b);
        return b;
    }

    void build()
    {
        QStyle* style = q->style();
        auto* bar = new QHBoxLayout;
        bar->setSpacing(2);
        first = addButton(bar, QStringLiteral("ToolButton_First"), QStringLiteral("Prvá strana"),
                          QStringLiteral("|<"), toolIcon(style, QStyle::SP_MediaSkipBackward));
        prev = addButton(bar, QStringLiteral("ToolButton_Prev"), QStringLiteral("Predchádzajúca strana"),
                         QStringLiteral("<"), toolIcon(style, QStyle::SP_ArrowLeft));
        pageSpin = new QSpinBox(q);
        pageSpin->setObjectName(QStringLiteral("SpinBox_Page"));
        // Without this, typing 12 would first jump to page 1, as each digit would report a change.
        pageSpin->setKeyboardTracking(false);
        pageSpin->setMinimumWidth(70);
        bar->addWidget(pageSpin);
        pageCount = new QLabel(q);
        pageCount->setObjectName(QStringLiteral("Label_PageCount"));
        pageCount->setMinimumWidth(60);
        bar->addWidget(pageCount);
        next = addButton(bar, QStringLiteral("ToolButton_Next"), QStringLiteral("Ďalšia strana"),
                         QStringLiteral(">"), toolIcon(style, QStyle::SP_ArrowRight));
        last = addButton(bar, QStringLiteral("ToolButton_Last"), QStringLiteral("Posledná strana"),
                         QStringLiteral(">|"), toolIcon(style, QStyle::SP_MediaSkipForward));
        bar->addSpacing(12);

        zoomCombo = new QComboBox(q);
        zoomCombo->setObjectName(QStringLiteral("ComboBox_Zoom"));
        // Each entry carries its factor as data, 0.5 for "50 %"; zoomChosen reads the data, not
        // the text.
        for (int percent : {50, 75, 100, 150, 200})
            zoomCombo->addItem(QStringLiteral("%1 %").arg(percent), percent / 100.0);
        // The factor 0 stands for fitting the width. This entry must stay the last one, as setZoom
        // finds it by its position.
        zoomCombo->addItem(QStringLiteral("Šírka strany"), 0.0);
        bar->addWidget(zoomCombo);
        bar->addSpacing(12);

        QToolButton* printButton = addButton(bar, QStringLiteral("ToolButton_Print"), QStringLiteral("Tlačiť"),
                                             QStringLiteral("Tlačiť"), QIcon::fromTheme(QStringLiteral("document-print")));
        QToolButton* setup = addButton(bar, QStringLiteral("ToolButton_PageSetup"), QStringLiteral("Nastavenie strany"),
                                       QStringLiteral("Strana"));
        bar->addSpacing(12);
        QToolButton* pdf = addButton(bar, QStringLiteral("ToolButton_ExportPdf"), QStringLiteral("Export do PDF"),
                                     QStringLiteral("PDF"));
        QToolButton* rtf = addButton(bar, QStringLiteral("ToolButton_ExportRtf"), QStringLiteral("Export do RTF"),
                                     QStringLiteral("RTF"));
        QToolButton* csv = addButton(bar, QStringLiteral("ToolButton_ExportCsv"), QStringLiteral("Export do CSV"),
                                     QStringLiteral("CSV"));
        outputs = {printButton, pdf, rtf, csv};
        bar->addStretch(1);
        QToolButton* close = addButton(bar, QStringLiteral("ToolButton_Close"), QStringLiteral("Zavrieť"),
                                       QStringLiteral("Zavrieť"));

        scroll = new QScrollArea(q);
        scroll->setObjectName(QStringLiteral("ScrollArea_Page"));
        scroll->setBackgroundRole(QPalette::Dark);
        // The paper widget grows with the viewport, which lets its layout keep a small page
        // centred.
        scroll->setWidgetResizable(true);
        // A scroll bar that came and went with the page's height would change the viewport's
        // width, and with it the zoom when the width is fitted.
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto* paper = new QWidget;
        auto* paperLayout = new QVBoxLayout(paper);
        // applyZoom counts on these side margins when it fits the page's width.
        paperLayout->setContentsMargins(12, 12, 12, 12);
        view = new PageView(paper);
        view->setObjectName(QStringLiteral("PageView"));
        paperLayout->addWidget(view, 0, Qt::AlignHCenter | Qt::AlignTop);
        scroll->setWidget(paper);

        auto* main = new QVBoxLayout(q);
        main->setContentsMargins(6, 6, 6, 6);
        main->addLayout(bar);
        main->addWidget(scroll, 1);

        QObject::connect(first, &QToolButton::clicked, q, [this] { q->showPage(0); });
        QObject::connect(prev, &QToolButton::clicked, q, [this] { q->showPage(current - 1); });
        QObject::connect(next, &QToolButton::clicked, q, [this] { q->showPage(current + 1); });
        QObject::connect(last, &QToolButton::clicked, q, [this] { showLast(); });
        // The comparison skips a value that already matches the page shown, so the page is not
        // fetched again.
        QObject::connect(pageSpin, &QSpinBox::valueChanged, q, [this](int value) {
            if (value - 1 != current)
                q->showPage(value - 1);
        });
        QObject::connect(zoomCombo, &QComboBox::currentIndexChanged, q, [this](int) { zoomChosen(); });
        QObject::connect(printButton, &QToolButton::clicked, q, [this] { printDocument(); });
        QObject::connect(setup, &QToolButton::clicked, q, [this] { pageSetup(); });
        QObject::connect(pdf, &QToolButton::clicked, q, [this] {
            askAndExport(QStringLiteral("Export do PDF"), QStringLiteral("pdf"), QStringLiteral("PDF (*.pdf)"),
                         [this](const QString& path) { q->exportPdf(path); });
        });
        QObject::connect(rtf, &QToolButton::clicked, q, [this] {
            askAndExport(QStringLiteral("Export do RTF"), QStringLiteral("rtf"), QStringLiteral("RTF (*.rtf)"),
                         [this](const QString& path) { q->exportRtf(path); });
        });
        QObject::connect(csv, &QToolButton::clicked, q, [this] {
            askAndExport(QStringLiteral("Export do CSV"), QStringLiteral("csv"), QStringLiteral("CSV (*.csv)"),
                         [this](const QString& path) { q->exportCsv(path); });
        });
        QObject::connect(close, &QToolButton::clicked, q, &QDialog::reject);

        // An interval of 0 fires each time the event loop has handled what was waiting, so clicks
        // and painting get their turn between two steps.
        layoutTimer.setInterval(0);
        QObject::connect(&layoutTimer, &QTimer::timeout, q, [this] { layoutStep(); });

        // Page keys navigate wherever the focus is (the scroll area and the
        // spin box would take them for themselves).
        auto* keys = new EventHook(q, [this](QObject*, QEvent* event) { return navigationKey(event); });
        // Installed after the widgets above exist: a widget added later would keep its page keys
        // to itself until the filter is installed on it too.
        hooks.append(keys);
        q->installEventFilter(keys);
        for (QWidget* w : q->findChildren<QWidget*>())
            if (w->window() == q) // not inside the zoom list's popup
                w->installEventFilter(keys);
        // Watches the viewport, not the window, as its width is what applyZoom measures. The
        // result false leaves the resize to the scroll area, which needs it as well.
        auto* resize = new EventHook(q, [this](QObject*, QEvent* event) {
            if (event->type() == QEvent::Resize && fitWidth)
                applyZoom();
            return false;
        });
        hooks.append(resize);
        scroll->viewport()->installEventFilter(resize);
    }

    bool navigationKey(QEvent* event)
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Combinations such as Shift+End or Ctrl+Home stay with the focused widget, where they
        // select or move within the spin box's text.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
            return false;
        switch (key->key()) {
        case Qt::Key_PageDown:
            // No bounds are checked here; showPage limits the index at both ends.
            q->showPage(current + 1);
            return true;
        case Qt::Key_PageUp:
            q->showPage(current - 1);
            return true;
        case Qt::Key_Home:
            q->showPage(0);
            return true;
        case Qt::Key_End:
            showLast();
            return true;
        default:
            return false;
        }
    }

    // A failed layout counts as complete, so that nothing waits for or asks for further pages.
    bool complete() const { return failed || doc->isComplete(); }

    void layoutFailed(const std::exception& e)
    {
        // The order matters: updateControls reads the flag, and the timer must be stopped before
        // the error box opens, since an event loop running under the box would otherwise start the
        // next layout step.
        failed = true;
        layoutTimer.stop();
        updateControls();
        showFailure(q, q->windowTitle(), e);
    }

    // A few pages at a time, so that the window stays responsive.
    void layoutStep()
    {
        if (complete()) {
            layoutTimer.stop();
            updateControls();
            return;
        }
        bool more = true;
        try {
            // The time is checked between pages: a page begun within the 25 ms is finished even if
            // it takes longer.
            const QDeadlineTimer deadline(25);
            // Asks for the page just after those present: with 3 pages laid out, for index 3.
            // False ends the loop and, below, the timer.
            while (more && !doc->isComplete() && !deadline.hasExpired())
                more = doc->ensurePage(doc->pageCount());
        } catch (const std::exception& e) {
            layoutFailed(e);
            return;
        }
        if (!more || doc->isComplete())
            layoutTimer.stop();
        updateControls();
    }

    // Everything laid out (printing and the exports need it); false after a
    // failure, which the error box has told.
    bool layoutAll()
    {
        // No second error box: the user was told when the layout failed.
        if (failed)
            return false;
        try {
            // Declared inside the try block, so the busy cursor is gone before the handler shows
            // its error box.
            ui::WaitCursor busy;
            doc->layoutAll();
        } catch (const std::exception& e) {
            layoutFailed(e);
            return false;
        }
        layoutTimer.stop();
        updateControls();
        return true;
    }

    void showLast()
    {
        // The result is not used: after a failure the last page that was laid out is shown.
        // Without pages the index is -1, which showPage turns into 0 and then leaves at its empty
        // check.
        layoutAll();
        q->showPage(doc->pageCount() - 1);
    }

    void updateControls()
    {
        const int count = doc->pageCount();
        const bool done = complete();
        {
            // Changing the range or the value would otherwise emit valueChanged and call showPage
            // from inside this update.
            const QSignalBlocker block(pageSpin);
            // The upper limit is the count laid out so far and grows as the layout goes on.
            // Without pages, range and value are 0.
            pageSpin->setRange(count > 0 ? 1 : 0, std::max(count, 0));
            pageSpin->setValue(count > 0 ? current + 1 : 0);
        }
        pageSpin->setEnabled(count > 1 || !done);
        // While the layout runs the count is a lower bound and reads "z 12+"; at the end it reads
        // "z 12".
        pageCount->setText(done ? QStringLiteral("z %1").arg(count) : QStringLiteral("z %1+").arg(count));
        first->setEnabled(current > 0);
        prev->setEnabled(current > 0);
        // On the last page known so far the buttons stay enabled while the layout is unfinished,
        // because showPage can lay out the page that follows.
        const bool more = current + 1 < count || !done;
        next->setEnabled(more);
        last->setEnabled(more);
        for (QToolButton* b : outputs)
            b->setEnabled(!failed);
        // The page count printed on the page follows the layout.
        if (count != shownCount) {
            shownCount = count;
            view->update();
        }
    }

    void applyZoom()
    {
        if (fitWidth) {
            // The page's width in pixels at zoom 1, so that dividing by it gives the factor
            // directly.
            const double pagePx = view->pageSizeMm().width() * view->logicalDpiX() / 25.4;
            // The 24 are the paper layout's left and right margins of 12 each, with 2 pixels to
            // spare. A viewport 1000 wide leaves 974, which for a page of 794 pixels gives a zoom
            // of about 1.23.
            const int margins = 24 + 2;
            const int available = scroll->viewport()->width() - margins;
            // With a viewport too narrow to hold anything beside the margins, the previous zoom
            // stays.
            if (pagePx > 0 && available > 0)
                zoom = std::clamp(available / pagePx, 0.1, 8.0);
        }
        // The view gets the factor first, as fitToPage computes its size from it.
        view->zoom = zoom;
        view->fitToPage();
    }

    void zoomChosen()
    {
        const double value = zoomCombo->currentData().toDouble();
        // For the width entry zoom is left alone here; applyZoom works it out and does so again on
        // each resize of the viewport.
        fitWidth = value <= 0;
        if (!fitWidth)
            zoom = value;
        applyZoom();
    }

    QPrinter& thePrinter()
    {
        if (!printer) {
            printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setDocName(caption);
            printer->setCopyCount(report.copies());
            // Puts the origin at the paper's corner instead of the printable area's.
            printer->setFullPage(true);
            // The first page sets the paper the dialogs start with; later calls leave the layout
            // alone, so a choice of the user is not overwritten.
            if (doc->pageCount() > 0)
                printer->setPageLayout(pageLayout(doc->page(0)));
        }
        return *printer;
    }

    void printDocument()
    {
        // The whole layout comes before the dialog, because the dialog's page limits need the
        // final count.
        if (!layoutAll() || doc->pageCount() == 0)
            return;
        QPrinter& p = thePrinter();
        QPrintDialog dialog(&p, q);
        dialog.setWindowTitle(QStringLiteral("Tlačiť"));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
        dialog.setMinMax(1, doc->pageCount());
        if (ui::MessageService::instance().execDialog(dialog, QStringLiteral("print"), caption) != QDialog::Accepted)
            return;
        // The current page is known to this window, not to the printer, so the choice is turned
        // into a range of one page: index 4 becomes from 5 to 5.
        if (p.printRange() == QPrinter::CurrentPage) {
            p.setPrintRange(QPrinter::PageRange);
            p.setFromTo(current + 1, current + 1);
        }
        output([&] { print(*doc, p); });
    }

    // Printing and the exports: the whole layout first, then the output with
    // the busy cursor; a failure shows the error box.
    void output(const std::function<void()>& write)
    {
        if (!layoutAll())
            return;
        // A failure here, such as a path that cannot be written, does not set failed: the layout
        // is intact and the user can try again. The cursor lives inside the lambda and so ends
        // before the box opens.
        guarded(q, [&] {
            ui::WaitCursor busy;
            write();
        });
    }

    void pageSetup()
    {
        // Changes the printer that printDocument will use; the document on screen is not laid out
        // again.
        QPageSetupDialog dialog(&thePrinter(), q);
        dialog.setWindowTitle(QStringLiteral("Nastavenie strany"));
        ui::MessageService::instance().execDialog(dialog, QStringLiteral("page-setup"), caption);
    }

    QString templateName() const
    {
        // The first name that is not blank wins: the report's export name, the template's name,
        // then the template file's name without its last suffix. An empty result is turned into a
        // default by safeFileName.
        if (!report.exportName().trimmed().isEmpty())
            return report.exportName();
        if (report.hasTemplate() && !report.reportTemplate().name.trimmed().isEmpty())
            return report.reportTemplate().name;
        if (!report.templatePath().isEmpty())
            return QFileInfo(report.templatePath()).completeBaseName();
        return QString();
    }

    void askAndExport(const QString& title, const QString& suffix, const QString& filter,
                      const std::function<void(const QString&)>& exporter)
    {
        const QString folder = ui::lastExportFolder();
        QFileDialog dialog(q, title, folder, filter);
        dialog.setObjectName(QStringLiteral("FileDialog_Export"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Added when the user types a name without a suffix.
        dialog.setDefaultSuffix(suffix);
        dialog.selectFile(QDir(folder).filePath(safeFileName(templateName(), suffix)));
        if (ui::MessageService::instance().execDialog(dialog, QStringLiteral("file-save"), title) != QDialog::Accepted)
            return;
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty() || files.first().isEmpty())
            return;
        exporter(files.first());
        // The exporters report their failures in a box and return normally, so a file standing at
        // the path decides whether its folder is remembered.
        if (QFileInfo(files.first()).isFile())
            ui::rememberExportFolder(files.first());
    }

    // The data set of the first masterData band, as the CSV export takes it.
    QString masterDataSet() const
    {
        if (report.hasTemplate()) {
            for (const TemplateBand& band : report.reportTemplate().bands)
                if (band.type == BandType::MasterData && !band.dataset.isEmpty())
                    return band.dataset;
        }
        // Also reached by a template made of sheet bands, which has no masterData band.
        return QStringLiteral("frxDBDataset1");
    }
};

PreviewWindow::PreviewWindow(Report& report, const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , d(std::make_unique<Private>(this, report, caption))
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(previewCaption(caption));

    // Page 1 now; the rest while the window waits for the user.
    d->doc = report.layout();
    // An exception from this first page leaves the constructor and is shown by showPreview, so no
    // empty window appears.
    d->doc->ensurePage(0);

    // Creates the widgets that the lines below use, so it must come before them.
    d->build();
    resize(kWindowWidth, kWindowHeight);
    d->view->document = d->doc.get();
    // A report can come out without pages; the view then keeps index -1 and shows blank paper.
    if (d->doc->pageCount() > 0) {
        d->view->page = d->doc->page(0);
        d->view->index = 0;
    }
    d->applyZoom();
    d->updateControls();
    // Started last, because each step updates controls that must exist by then.
    if (!d->doc->isComplete())
        d->layoutTimer.start();
}

PreviewWindow::~PreviewWindow()
{
    // The hooks are also children of the window. Deleting one takes it off the window's list of
    // children, so the base destructor does not delete it a second time.
    d->layoutTimer.stop();
    // The hooks call into d, which goes before the child widgets.
    qDeleteAll(d->hooks);
}

Document& PreviewWindow::document()
{
    return *d->doc;
}

Report& PreviewWindow::report()
{
    return d->report;
}

int PreviewWindow::currentPage() const
{
    return d->current;
}

void PreviewWindow::showPage(int index)
{
    if (index < 0)
        index = 0;
    // Lays out as far as the page asked for. With 3 pages so far and index 5, a report that ends
    // after 4 pages gives index 3 below. After a failure the method goes on and shows the nearest
    // page there is.
    if (index >= d->doc->pageCount() && !d->complete()) {
        try {
            ui::WaitCursor busy;
            d->doc->ensurePage(index);
        } catch (const std::exception& e) {
            d->layoutFailed(e);
        }
    }
    const int count = d->doc->pageCount();
    if (count == 0)
        return;
    if (index >= count)
        index = count - 1;
    // The second comparison catches a view that has no page yet while current is already 0.
    const bool moved = index != d->current || d->view->index != index;
    if (moved) {
        // A page away from the last ones shown is laid out again.
        try {
            ui::WaitCursor busy;
            d->view->page = d->doc->page(index);
        } catch (const std::exception& e) {
            d->layoutFailed(e);
            return;
        }
    }
    // Set after the page has been fetched: if that throws, index, view and controls still agree on
    // the old page.
    d->current = index;
    d->view->index = index;
    // Pages may differ in size, so the view is sized anew, and the new page starts at its top.
    if (moved) {
        d->applyZoom();
        d->scroll->verticalScrollBar()->setValue(0);
    }
    // Needed even when the page stays the same: the call may have laid out more pages, and the
    // spin box must go back to the page really shown.
    d->updateControls();
}

double PreviewWindow::zoom() const
{
    return d->zoom;
}

void PreviewWindow::setZoom(double zoom)
{
    QComboBox* combo = d->zoomCombo;
    if (zoom <= 0) {
        // The combo box emits nothing when the index is already the current one, so zoomChosen is
        // called directly here and at the end.
        combo->setCurrentIndex(combo->count() - 1);
        d->zoomChosen();
        return;
    }
    zoom = std::clamp(zoom, 0.1, 8.0);
    int at = -1;
    // Keeps the factors ascending: 1.25 finds 1.5 as the first larger value at index 3 and goes in
    // there as "125 %". A factor above them all, such as 3, keeps the starting value and lands
    // just before the width entry.
    int insertAt = combo->count() - 1; // before "Šírka strany"
    // Leaves out the width entry, whose 0 is no factor. The tolerance lets 1.0004 select the
    // existing "100 %".
    for (int i = 0; i < combo->count() - 1; ++i) {
        const double value = combo->itemData(i).toDouble();
        if (qAbs(value - zoom) < 0.0005)
            at = i;
        else if (value > zoom && insertAt == combo->count() - 1)
            insertAt = i;
    }
    if (at < 0) {
        combo->insertItem(insertAt, QStringLiteral("%1 %").arg(qRound(zoom * 100)), zoom);
        at = insertAt;
    }
    combo->setCurrentIndex(at);
    d->zoomChosen();
}

void PreviewWindow::exportPdf(const QString& path)
{
    // A failure ends in the error box and is not thrown on, so a caller of this method gets no
    // result to test; the same holds for the other exports.
    d->output([&] { writePdf(*d->doc, path); });
}

void PreviewWindow::exportRtf(const QString& path)
{
    d->output([&] { writeRtf(*d->doc, path); });
}

void PreviewWindow::exportCsv(const QString& path)
{
    const QString name = d->masterDataSet();
    DataSet* data = d->report.dataSet(name);
    // Checked before the output starts, so a missing data set costs no full layout.
    if (!data) {
        ui::MessageService::instance().error(this, windowTitle(),
                                             QStringLiteral("Zostava nemá údaje %1 na export.").arg(name));
        return;
    }
    // The document reads the same cursor while it is laid out; the export
    // rewinds it, so the layout ends first.
    d->output([&] { writeCsv(*data, path); });
}

// ---- designer ---------------------------------------------------------------

struct DesignerWindow::Private {
    DesignerWindow* q = nullptr;
    Report& report;
    QString path;
    // The template's text as last read or written, with LF line ends; changed() compares the
    // editor with it.
    QString savedText;
    QPlainTextEdit* editor = nullptr;
    QListWidget* findings = nullptr;

    Private(DesignerWindow* window, Report& r, const QString& p)
        : q(window), report(r), path(p)
    {
    }

    QString fileName() const { return QFileInfo(path).fileName(); }

    // The editor's text with LF line ends, as it is compared and saved.
    QString editedText() const
    {
        return q->text().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }

    QPushButton* addButton(QHBoxLayout* bar, const QString& name, const QString& text)
    {
        auto* b = new QPushButton(text, q);
        b->setObjectName(name);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the
        // findings list would press one of them instead of going to the finding's line.
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    }

    void build()
    {
        editor = new QPlainTextEdit(q);
        editor->setObjectName(QStringLiteral("PlainTextEdit_Template"));
        editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        // One line of the file stays one line on screen, which matches the line numbers in the
        // findings.
        editor->setLineWrapMode(QPlainTextEdit::NoWrap);
        editor->setTabChangesFocus(false);

        findings = new QListWidget(q);
        findings->setObjectName(QStringLiteral("ListWidget_Findings"));

        auto* split = new QSplitter(Qt::Vertical, q);
        split->addWidget(editor);
        split->addWidget(findings);
        split->setStretchFactor(0, 4);
        split->setStretchFactor(1, 1);

        auto* bar = new QHBoxLayout;
        QPushButton* checkButton = addButton(bar, QStringLiteral("Button_Check"), QStringLiteral("Kontrola"));
        QPushButton* previewButton = addButton(bar, QStringLiteral("Button_Preview"), QStringLiteral("Náhľad"));
        QPushButton* saveButton = addButton(bar, QStringLiteral("Button_Save"), QStringLiteral("Uložiť"));
        bar->addStretch(1);
        QPushButton* closeButton = addButton(bar, QStringLiteral("Button_Close"), QStringLiteral("Zavrieť"));

        auto* main = new QVBoxLayout(q);
        main->addWidget(split, 1);
        main->addLayout(bar);

        QObject::connect(checkButton, &QPushButton::clicked, q, [this] { q->check(); });
        QObject::connect(previewButton, &QPushButton::clicked, q, [this] { preview(); });
        QObject::connect(saveButton, &QPushButton::clicked, q, [this] { q->save(); });
        QObject::connect(closeButton, &QPushButton::clicked, q, &QDialog::reject);
        QObject::connect(findings, &QListWidget::itemActivated, q,
                         [this](QListWidgetItem* item) { goToLine(item->text()); });
    }

    void load()
    {
        // Line ends are unified before the text is kept; otherwise a file with CRLF would look
        // changed as soon as it was opened.
        savedText = platform::readTextFile(path).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        editor->setPlainText(savedText);
    }

    // A finding names its line ("riadok 4, stĺpec 12: ..."); activating it
    // puts the cursor there.
    void goToLine(const QString& finding)
    {
        // The column is optional. The message that the template is in order has no line number and
        // so does nothing when activated.
        static const QRegularExpression where(QStringLiteral("riadok\\s+(\\d+)(?:,\\s*stĺpec\\s+(\\d+))?"),
                                              QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = where.match(finding);
        if (!m.hasMatch())
            return;
        const QTextBlock block = editor->document()->findBlockByNumber(m.captured(1).toInt() - 1);
        if (!block.isValid())
            return;
        QTextCursor cursor(block);
        const int column = m.captured(2).toInt();
        // Column 12 moves 11 characters into the line. A block's length includes its line end, so
        // length - 1 is the last place within the line. A missing column converts to 0 and leaves
        // the cursor at the line's start.
        if (column > 1)
            cursor.setPosition(block.position() + std::min(column - 1, block.length() - 1));
        editor->setTextCursor(cursor);
        editor->centerCursor();
        editor->setFocus();
    }

    void preview()
    {
        if (!q->check().isEmpty())
            return;
        // Read before the load below, which may change the path the report holds.
        const QString original = report.templatePath();
        if (!guarded(q, [&] { report.loadFromText(q->text().toUtf8(), fileName()); }))
            return;
        // Runs until the preview is closed. The reload must wait for that, as the preview window
        // works on this same report.
        showPreview(report, fileName(), q);
        // The report goes back to the template on file: an unsaved text is
        // only tried out.
        try {
            report.loadFromFile(original.isEmpty() ? path : original);
        } catch (const std::exception&) {
            // A file that does not load is told when the report is next
            // printed; the preview itself has run.
        }
    }

    bool write()
    {
        const QString text = editedText();
        // Works on a copy, since text itself must keep its LF ends for savedText. As no CRLF is
        // left in it, "a\nb" becomes "a\r\nb" without a doubled carriage return.
        const QByteArray bytes = QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8();
        if (!guarded(q, [&] { platform::saveFile(path, bytes); }))
            return false;
        // Set after the write has succeeded; after a failure changed() stays true and closing asks
        // again.
        savedText = text;
        // A failure to reload is shown, but the method still returns true, because the text is on
        // disk.
        guarded(q, [&] { report.loadFromFile(path); });
        return true;
    }

    // Compares the contents, so an edit that has been taken back does not count as a change.
    bool changed() const { return editedText() != savedText; }
};

DesignerWindow::DesignerWindow(Report& report, const QString& templatePath, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , d(std::make_unique<Private>(this, report, templatePath))
{
    setObjectName(QStringLiteral("DesignerWindow"));
    setWindowTitle(QStringLiteral("Návrh zostavy - ") + d->fileName());
    d->build();
    resize(kWindowWidth, kWindowHeight);
    // Needs the editor that build() makes. A file that cannot be read throws from here, out of the
    // constructor, to showDesigner.
    d->load();
}

DesignerWindow::~DesignerWindow() = default;

QString DesignerWindow::text() const
{
    return d->editor->toPlainText();
}

void DesignerWindow::setText(const QString& text)
{
    d->editor->setPlainText(text);
}

QStringList DesignerWindow::check()
{
    // Checks the text in the editor, saved or not. An empty result means a valid template, and
    // both preview and save go on only then.
    const QStringList found = checkTemplate(text().toUtf8());
    d->findings->clear();
    if (found.isEmpty())
        d->findings->addItem(QStringLiteral("Šablóna je v poriadku."));
    else
        d->findings->addItems(found);
    return found;
}

bool DesignerWindow::save()
{
    // A template with findings is not written; the list shows what stands in the way.
    if (!check().isEmpty())
        return false;
    return d->write();
}

void DesignerWindow::reject()
{
    // The close button, Escape and the window's own close box all come through reject in a
    // QDialog, so this one question covers them.
    if (d->changed()) {
        const ui::Answer answer = ui::MessageService::instance().question(
            this, windowTitle(), QStringLiteral("Uložiť zmeny šablóny?"),
            {ui::Answer::Yes, ui::Answer::No, ui::Answer::Cancel}, ui::Answer::Yes);
        if (answer == ui::Answer::Cancel)
            return;
        // A save refused for its findings or failed on disk keeps the window open, so the edits
        // are not lost.
        if (answer == ui::Answer::Yes && !save())
            return;
    }
    QDialog::reject();
}

// ---- modal entry points -----------------------------------------------------

void showPreview(Report& report, const QString& caption, QWidget* owner, const QRect& area, double zoom)
{
    std::unique_ptr<PreviewWindow> window;
    try {
        // The constructor lays out the first page and can throw; the box then takes its title from
        // the caption, as no window exists.
        window = std::make_unique<PreviewWindow>(report, caption, owner);
    } catch (const std::exception& e) {
        showFailure(owner, previewCaption(caption), e);
        return;
    }
    placeWindow(*window, owner, area);
    // Comes after the placing, so that fitting the width starts from the window's final size;
    // later changes reach applyZoom through the resize hook.
    window->setZoom(zoom);
    ui::MessageService::instance().execDialog(*window, QStringLiteral("preview"), caption);
}

void showDesigner(Report& report, const QString& templatePath, QWidget* owner, const QRect& area)
{
    std::unique_ptr<DesignerWindow> window;
    try {
        // The constructor reads the template file, so a missing one is told here and no window
        // opens.
        window = std::make_unique<DesignerWindow>(report, templatePath, owner);
    } catch (const std::exception& e) {
        showFailure(owner, QStringLiteral("Návrh zostavy - ") + QFileInfo(templatePath).fileName(), e);
        return;
    }
    placeWindow(*window, owner, area);
    ui::MessageService::instance().execDialog(*window, QStringLiteral("designer"), templatePath);
}

} // namespace report
