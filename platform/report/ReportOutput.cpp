#include "ReportOutput.h"

#include "ReportHeap.h"

#include "PlatformErrors.h"
#include "Report.h"
#include "SaveFile.h"
#include "ReportData.h"

#include <QDate>
#include <QDateTime>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace report {

namespace {

// Qt's PDF engine compresses every page through two buffers of 10 MB that
// it allocates and frees again. With glibc's own trimming each page grows
// the heap by them and gives them back to the system, which costs more
// than the page itself. While pages are written the freed top of the heap
// is kept (its untouched pages take no memory); afterwards it is given back
// and both thresholds are the program's again (HeapPolicy.h).
class KeptHeapTop {
public:
    KeptHeapTop()
    {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, kMmapWhileWriting);
        mallopt(M_TRIM_THRESHOLD, kTrimWhileWriting);
#endif
    }
    ~KeptHeapTop()
    {
#if defined(__GLIBC__)
        mallopt(M_TRIM_THRESHOLD, kTrimDefault);
        mallopt(M_MMAP_THRESHOLD, kMmapDefault);
        malloc_trim(0);
#endif
    }
    KeptHeapTop(const KeptHeapTop&) = delete;
    KeptHeapTop& operator=(const KeptHeapTop&) = delete;

    // After every so many pages the free memory below the kept top is given
    // back: the buffers land a little higher as the writer's own lists
    // grow, and what they touched would otherwise stay resident.
    void pageWritten()
    {
#if defined(__GLIBC__)
        if (++pages_ % kPagesBetweenTrims == 0)
            malloc_trim(kKeptTop);
#endif
    }

private:
    static constexpr int kPagesBetweenTrims = 128;
    static constexpr size_t kKeptTop = 24 * 1024 * 1024;
    int pages_ = 0;
    static constexpr int kMmapWhileWriting = 32 * 1024 * 1024;
    static constexpr int kTrimWhileWriting = 96 * 1024 * 1024;
    static constexpr int kMmapDefault = platform::kHeapMmapThreshold;
    static constexpr int kTrimDefault = detail::kTrimForReports;
};

constexpr double kMmPerPoint = 25.4 / 72.0; // 0.3528 mm

QString cannotOpen(const QString& path, const QString& reason)
{
    return QStringLiteral("Súbor sa nedá otvoriť na zápis: %1 (%2)").arg(path, reason);
}

QString cannotWrite(const QString& path, const QString& reason)
{
    return QStringLiteral("Zápis do súboru zlyhal: %1 (%2)").arg(path, reason);
}

QRectF scaled(const QRectF& mm, double ppm)
{
    return QRectF(mm.x() * ppm, mm.y() * ppm, mm.width() * ppm, mm.height() * ppm);
}

// The item's font at the painter's scale: its size in points becomes mm on
// paper, then device pixels; the device's dpi turns that back into points so
// the size is exact (a pixel size would be rounded to whole pixels).
QFont deviceFont(const QFont& itemFont, const QPainter& painter, double ppm)
{
    QFont font = itemFont;
    // Unhinted glyphs scale linearly, so a line wraps alike at every zoom.
    font.setHintingPreference(QFont::PreferNoHinting);
    const double points = itemFont.pointSizeF() > 0 ? itemFont.pointSizeF() : 9.0;
    const double pixels = points * kMmPerPoint * ppm;
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
    if (dpi > 0)
        font.setPointSizeF(std::max(0.1, pixels * 72.0 / dpi));
    else
        font.setPixelSize(std::max(1, qRound(pixels)));
    return font;
}

QPen itemPen(const PageItem& item, double ppm)
{
    QPen pen(item.color.isValid() ? item.color : QColor(Qt::black));
    pen.setWidthF(std::max(0.0, item.frameWidth) * ppm);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void paintText(QPainter& painter, const Document& document, const PageItem& item, double ppm)
{
    const QRectF r = scaled(item.rect, ppm);
    if (item.fill.isValid() && item.fill.alpha() > 0)
        painter.fillRect(r, item.fill);

    const QString text = document.itemText(item);
    if (!text.isEmpty()) {
        painter.setFont(deviceFont(item.font, painter, ppm));
        painter.setPen(item.color.isValid() ? item.color : QColor(Qt::black));
        int flags = int(item.align);
        if (item.wrap)
            flags |= Qt::TextWordWrap;
        painter.drawText(r, flags, text);
    }

    if (item.frameSides != 0 && item.frameWidth > 0) {
        painter.setPen(itemPen(item, ppm));
        if (item.frameSides & Qt::TopEdge)
            painter.drawLine(r.topLeft(), r.topRight());
        if (item.frameSides & Qt::BottomEdge)
            painter.drawLine(r.bottomLeft(), r.bottomRight());
        if (item.frameSides & Qt::LeftEdge)
            painter.drawLine(r.topLeft(), r.bottomLeft());
        if (item.frameSides & Qt::RightEdge)
            painter.drawLine(r.topRight(), r.bottomRight());
    }
}

void paintItem(QPainter& painter, const Document& document, const PageItem& item, double ppm)
{
    switch (item.type) {
    case ObjectType::Text:
        paintText(painter, document, item, ppm);
        break;
    case ObjectType::Line:
        if (item.frameWidth > 0) {
            painter.setPen(itemPen(item, ppm));
            painter.drawLine(item.rect.topLeft() * ppm, item.lineEnd * ppm);
        }
        break;
    case ObjectType::Rect: {
        const QRectF r = scaled(item.rect, ppm);
        if (item.fill.isValid() && item.fill.alpha() > 0)
            painter.fillRect(r, item.fill);
        if (item.frameWidth > 0) {
            painter.setPen(itemPen(item, ppm));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
        }
        break;
    }
    case ObjectType::Picture:
        if (!item.image.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(scaled(item.rect, ppm), item.image);
        }
        break;
    case ObjectType::QrCode: {
        // A page made elsewhere than by a layout may bring only the text.
        const QImage image = !item.image.isNull() || item.text.isEmpty()
            ? item.image
            : qrCodeImage(item.text, item.qrLevel, item.qrMode);
        if (!image.isNull()) {
            // Square, and scaled without smoothing so that modules stay sharp.
            const QRectF r = scaled(item.rect, ppm);
            const double side = std::min(r.width(), r.height());
            const QRectF square(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(square, image);
        }
        break;
    }
    }
}

} // namespace

QPageLayout pageLayout(const Page& page)
{
    const QSizeF size = page.sizeMm;
    const bool landscape = size.width() > size.height();
    const QSizeF portrait = landscape ? size.transposed() : size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

namespace {

// An export written a piece at a time under a temporary name and renamed
// when complete; a failure leaves the old file as it was.
class LineFile {
public:
    explicit LineFile(const QString& path) : path_(path), file_(path)
    {
        if (!file_.open(QIODevice::WriteOnly))
            throw platform::InOutError(cannotOpen(path_, file_.errorString()));
    }

    void write(const QByteArray& bytes) { file_.write(bytes); }

    void commit()
    {
        if (file_.error() != QFileDevice::NoError || !file_.commit())
            throw platform::InOutError(cannotWrite(path_, file_.errorString()));
    }

private:
    QString path_;
    platform::SaveFile file_;
};

// Puts the data set back before its first row however the writer leaves.
struct RewindGuard {
    DataSet& data;
    ~RewindGuard() { data.rewind(); }
};

QString csvText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray:
        return QString(); // a blob (a picture) has no text
    default:
        return value.toString();
    }
}

QString csvField(const QString& text)
{
    static const QString special = QStringLiteral(";\"\r\n");
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return special.contains(c); }))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// RTF text: ASCII only; the rest as \uN? (N a signed 16-bit UTF-16 unit).
QByteArray rtfEscaped(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        if (c == '\r') {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += "\\line ";
        } else if (c == '\n') {
            out += "\\line ";
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            continue;
        } else if (c < 0x80) {
            out += char(c);
        } else {
            out += "\\u" + QByteArray::number(int(short(c))) + '?';
        }
    }
    return out;
}

int twips(double mm)
{
    return qRound(mm * 1440.0 / 25.4);
}

// The text items of a page as lines in reading order: tops within about a
// millimetre form one line, its items from left to right.
QList<QStringList> readingLines(const Document& document, const Page& page)
{
    struct Cell {
        QRectF rect;
        QString text;
    };
    QList<Cell> texts;
    for (const PageItem& item : page.items) {
        if (item.type != ObjectType::Text)
            continue;
        QString text = document.itemText(item);
        if (!text.trimmed().isEmpty())
            texts.append({item.rect, std::move(text)});
    }
    std::stable_sort(texts.begin(), texts.end(), [](const Cell& a, const Cell& b) {
        if (a.rect.top() != b.rect.top())
            return a.rect.top() < b.rect.top();
        return a.rect.left() < b.rect.left();
    });

    constexpr double kSameLineMm = 1.0;
    QList<QStringList> lines;
    for (qsizetype i = 0; i < texts.size();) {
        const double top = texts.at(i).rect.top();
        qsizetype end = i;
        while (end < texts.size() && texts.at(end).rect.top() - top <= kSameLineMm)
            ++end;
        QList<Cell> line = texts.mid(i, end - i);
        std::stable_sort(line.begin(), line.end(),
                         [](const Cell& a, const Cell& b) { return a.rect.left() < b.rect.left(); });
        QStringList cells;
        for (const Cell& cell : line)
            cells.append(cell.text);
        lines.append(cells);
        i = end;
    }
    return lines;
}

} // namespace

void paintPage(QPainter& painter, Document& document, int index, double pixelsPerMm)
{
    if (index < 0 || !document.ensurePage(index))
        return;
    paintPage(painter, document, document.page(index), pixelsPerMm);
}

void paintPage(QPainter& painter, const Document& document, const Page& page, double pixelsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (!page.background.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(QPointF(0, 0), page.sizeMm * pixelsPerMm), page.background);
    }
    for (const PageItem& item : page.items) {
        painter.save();
        paintItem(painter, document, item, pixelsPerMm);
        painter.restore();
    }
    painter.restore();
}

void writePdf(Document& document, const QString& path)
{
    // The count first (the page total printed on the pages), then one page
    // at a time.
    document.layoutAll();

    platform::SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw platform::InOutError(cannotOpen(path, file.errorString()));
    {
        KeptHeapTop heap;
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Marlit"));
        writer.setPageLayout(document.pageCount() > 0 ? pageLayout(document.page(0)) : pageLayout(Page{}));
        QPainter painter;
        if (!painter.begin(&writer))
            throw platform::InOutError(cannotWrite(path, QStringLiteral("PDF")));
        const double ppm = writer.resolution() / 25.4;
        for (int i = 0; i < document.pageCount(); ++i) {
            const Page page = document.page(i);
            if (i > 0) {
                writer.setPageLayout(pageLayout(page));
                writer.newPage();
            }
            paintPage(painter, document, page, ppm);
            heap.pageWritten();
        }
        painter.end();
    }
    if (file.error() != QFileDevice::NoError || !file.commit())
        throw platform::InOutError(cannotWrite(path, file.errorString()));
}

void print(Document& document, QPrinter& printer)
{
    document.layoutAll();
    const int count = document.pageCount();
    if (count == 0)
        return;

    QList<int> pages;
    const QPageRanges ranges = printer.pageRanges();
    const bool someOnly = printer.printRange() == QPrinter::PageRange && !ranges.isEmpty();
    for (int n = 1; n <= count; ++n)
        if (!someOnly || ranges.contains(n))
            pages.append(n - 1);
    if (pages.isEmpty())
        return;

    // A printer that cannot make copies itself gets each one printed.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QList<int> sequence;
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c)
            sequence += pages;
    } else {
        for (int p : pages)
            for (int c = 0; c < copies; ++c)
                sequence.append(p);
    }

    // The template's margins are in its items: paint from the paper's corner.
    printer.setFullPage(true);
    KeptHeapTop heap;
    QPainter painter;
    if (!painter.begin(&printer))
        throw platform::InOutError(QStringLiteral("Tlač sa nedá začať: %1")
                                       .arg(printer.outputFileName().isEmpty() ? printer.printerName()
                                                                               : printer.outputFileName()));
    const double ppm = printer.resolution() / 25.4;
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    bool first = true;
    for (int index : sequence) {
        if (!first && !printer.newPage()) {
            painter.end();
            throw platform::InOutError(QStringLiteral("Tlač sa nedá dokončiť: %1").arg(printer.printerName()));
        }
        first = false;
        const Page page = document.page(index);
        const QSizeF size = page.sizeMm;
        // A page larger than the paper is shrunk to fit; never enlarged.
        double scale = 1.0;
        if (size.width() > paper.width() + 0.5 || size.height() > paper.height() + 0.5)
            scale = std::min(paper.width() / size.width(), paper.height() / size.height());
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, document, page, ppm);
        painter.restore();
        heap.pageWritten();
    }
    painter.end();
}

void writeCsv(DataSet& data, const QString& path)
{
    data.rewind();
    RewindGuard guard{data};

    // Line by line: a long listing is never held whole.
    LineFile file(path);
    const QStringList names = data.fieldNames();
    QStringList cells;
    for (const QString& name : names)
        cells.append(csvField(name));
    file.write(cells.join(QLatin1Char(';')).toUtf8() + "\r\n");
    const int fields = int(names.size());
    while (data.next()) {
        cells.clear();
        for (int f = 0; f < fields; ++f)
            cells.append(csvField(csvText(data.value(f))));
        file.write(cells.join(QLatin1Char(';')).toUtf8() + "\r\n");
    }
    file.commit();
}

void writeRtf(Document& document, const QString& path)
{
    document.layoutAll();

    LineFile file(path);
    const Page first = document.pageCount() > 0 ? document.page(0) : Page{};
    const QSizeF size = first.sizeMm;
    QByteArray head;
    head += "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\r\n";
    head += "{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\r\n";
    head += "\\paperw" + QByteArray::number(twips(size.width())) + "\\paperh"
            + QByteArray::number(twips(size.height())) + "\\margl567\\margr567\\margt567\\margb567";
    if (size.width() > size.height())
        head += "\\landscape";
    head += "\r\n\\pard\\plain\\f0\\fs18\r\n";
    file.write(head);

    for (int p = 0; p < document.pageCount(); ++p) {
        if (p > 0)
            file.write("\\page\r\n");
        for (const QStringList& cells : readingLines(document, document.page(p))) {
            QByteArray line;
            for (qsizetype c = 0; c < cells.size(); ++c) {
                if (c > 0)
                    line += "\\tab ";
                line += rtfEscaped(cells.at(c));
            }
            file.write(line + "\\par\r\n");
        }
    }
    file.write("}\r\n");
    file.commit();
}

} // namespace report
