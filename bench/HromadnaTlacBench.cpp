// The batch print of a range of issued invoices of 5 lines each with their
// payment codes, through the range form's own job from "Tlač".
//
// First page: 1,000 invoices, the time to the first page of the preview
// against the least the job must do before it: step the range's header rows
// once (the values their codes are checked by, the stored total as the code
// pays it, with the check), then read the first
// invoice's lines and VAT rows by their indexes and build its code.
// Every read is an indexed lookup or one step of the range, so the bare
// side grows linearly with the invoices.
//
//   ratio     first page time / bare time, five prints after the process's
//             first, the sides taking turns going first (goal: at most 2)
//   process_first_ms: the process's first print (fonts, the template's first read)
//   cpu_ratio the same with the CPU time of the process (every thread) over
//             the same spans, from "Tlač" to the first page shown and the
//             bare side's own: on a loaded machine the job's hand-overs
//             between its worker and the window wait for a processor
//
// Whole PDF: 1,000 invoices, the time to the whole PDF against a bare
// QPdfWriter loop in the same run that paints the same 1,000 pages: the same
// texts in the same fonts and places, the same lines, one QR image encoded
// from each page's code. The pages' contents are taken from the print
// beforehand, so the bare side does no reading, layout or formatting. Both
// sides keep the heap's freed top while they write (the PDF engine's per-page
// buffers), so that the ratio is the program's own work.
//
//   ratio     whole PDF time / bare PDF time, the sums of four prints each
//             (goal: at most 2)
//   cpu_ratio the same with the CPU time of the process over the same spans
//             (from "Tlač" to the PDF written, the bare writer's own)
//
// Memory: the whole PDF of 10,000 invoices against that of 1,000, each
// written by a child process of its own (its year made there, the form
// open) that reports the growth of its peak resident memory (VmHWM) from
// "Tlač" on, the median of three children of each size (where the heap
// happens to place the PDF writer's buffers moves a peak by some 0.5 MB);
// the same for stepping the rows the print reads alone, whose own growth
// (SQLite's page cache filling with the year's pages) is no part of the
// print. Each child also times the bare first-page side on its year.
//
//   ratio        the print's own peak growth (PDF less bare rows) of 10,000
//                invoices / that of 1,000 (goal: at most 1.3)
//   total_ratio  the whole peak growth of 10,000 / that of 1,000
//   small_mb, large_mb: whole peak growth; query_small_mb, query_large_mb:
//   that of the bare rows; small_pages, large_pages
//   bare_growth  bare first-page time of 10,000 / that of 1,000 (linear: at
//                most about 10; a single timing, so only a rough figure)
#include "DataModule_AdsMaster.h"
#include "DbQuery.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "HeapPolicy.h"
#include "HromadnaTlac.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "QRCodeStringU.h"
#include "Report.h"
#include "ReportOutput.h"
#include "ReportWindows.h"
#include "SQLCommandBase.h"
#include "ServiceU.h"
#include "BenchSupport.h"
#include "WidgetBenchMain.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// The CPU time of the whole process (every thread) in ms.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

constexpr int kInvoices = 1000;
constexpr int kLargeInvoices = 10000;
constexpr int kLines = 5;
constexpr qint64 kFirst = 2024000001;

// A year of the range's invoices in a program folder with the shipped templates.
struct Rok {
    testsupport::FormDb db;
    int invoices;

    explicit Rok(int n) : invoices(n)
    {
        QDirIterator it(QStringLiteral(MARLIT_DIST_DIR "/DefReporty"), QDir::Files);
        while (it.hasNext()) {
            it.next();
            QFile f(it.filePath());
            if (f.open(QIODevice::ReadOnly))
                db.folder().writeFile(QStringLiteral("DefReporty/") + it.fileName(), f.readAll());
        }
        const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
        if (!createMasterDatabase(path)
            || !DM_AdsMaster().setConnectToDefDB(path, stADS_LOCAL, QString(), QString()))
            throw std::runtime_error("no master database");
        DM_AdsMaster().saveZakladParam({{QStringLiteral("Nazov"), QStringLiteral("Firma s.r.o.")},
                                        {QStringLiteral("Ico"), QStringLiteral("12345678")},
                                        {QStringLiteral("Iban"), QStringLiteral("SK31 1200 0000 1987 4263 7541")},
                                        {QStringLiteral("Bic"), QStringLiteral("TATRSKBX")},
                                        {QStringLiteral("BankUst_FK"), 907}});
        db.exec(QStringLiteral("INSERT INTO tbBankUstav (ID, Kod, Nazov, Bic) VALUES (907, '1200', 'Prima banka',"
                               " 'TATRSKBX')"));
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, DicDph, Obec) VALUES (3, 'Gama s.r.o.',"
                               " '33333333', 'SK2020333333', 'Nitra')"));
        db.exec(QStringLiteral("BEGIN"));
        int riadok = 1;
        for (int i = 1; i <= invoices; ++i) {
            const QString cislo = QString::number(kFirst - 1 + i);
            db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, KonsSymb, DatumVystav,"
                                   " DatumSplat, SumSDph, ObchPartn_FK, Zalohova, Storno, OldYear)"
                                   " VALUES (?, 51, ?, ?, '0308', '2024-01-12', '2024-01-26', ?, 3, 0, 0, 0)"),
                    {i, cislo, cislo, 12.0 * kLines + i % 7});
            for (int l = 0; l < kLines; ++l, ++riadok)
                db.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo,"
                                       " JednotkovaCena, SadzbaDPH, SumaDPH, CenaBezDPH, PrenesDanPov)"
                                       " VALUES (?, ?, ?, 1, 10, 20, 2, 10, 0)"),
                        {riadok, i, QStringLiteral("Položka %1").arg(l + 1)});
            db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH,"
                                   " SadzbaDPHID, DanTyp, PrenesDanPov) VALUES (?, 51, ?, 50, 20, 10, 1, '01', 0)"),
                    {i, i});
        }
        db.exec(QStringLiteral("COMMIT"));
        CGlobalVar::instance().setIsPlatcaDPH(true);
    }
    ~Rok() { DM_AdsMaster().adsDisconnect(); }
};

// A span's wall time and the process's CPU time over it, in ms.
struct Cas {
    double ms = 0;
    double cpu = 0;
};

// Both clocks started together and read together.
class Stopky {
public:
    void start()
    {
        cpu0_ = cpuMs();
        t_.start();
    }
    Cas cas() const
    {
        const double ms = t_.nsecsElapsed() / 1e6;
        return {ms, cpuMs() - cpu0_};
    }

private:
    QElapsedTimer t_;
    double cpu0_ = 0;
};

// The form's job from "Tlač" over the year's invoices; done runs on the
// preview. The time from "Tlač" to done's end: what builds and closes the
// form, and the worker's end after the preview, are outside it.
Cas tlac(const Rok& rok, const std::function<void(report::Document&)>& done, int& strany,
         const std::function<void()>& predTlacou = {})
{
    TFTlacoveZostavyHromadnaTlac f;
    f.setTlacParameters(51, false);
    f.ComboBox_FaktCisloOd->setCurrentText(QString::number(kFirst));
    f.ComboBox_FaktCisloDo->setCurrentText(QString::number(kFirst - 1 + rok.invoices));
    f.ComboBox_WitQrCod->setCurrentText(QStringLiteral("Áno"));
    Stopky t;
    Cas cas{-1, 0};
    ui::MessageService::instance().pushDialogHandler([&](QDialog& dialog) {
        auto* w = dynamic_cast<report::PreviewWindow*>(&dialog);
        if (!w)
            return int(QDialog::Rejected);
        done(w->document());
        cas = t.cas();
        strany = w->document().pageCount();
        return int(QDialog::Accepted);
    });
    if (predTlacou)
        predTlacou();
    t.start();
    f.Button1Click();
    f.cakatNaKoniec();
    if (cas.ms < 0)
        throw std::runtime_error("no preview");
    return cas;
}

// ---- bare first page ----

// The range's header rows stepped once with their codes checked, then the
// first invoice's lines and VAT rows by their indexes and its code built.
Cas bareFirstPage(const Rok& rok)
{
    Stopky t;
    t.start();
    db::Connection& c = const_cast<Rok&>(rok).db.conn();
    qint64 n = 0;
    qint64 prva = -1;
    QRCodeCollector chyby;
    const auto kod = [&](const db::Query& q, bool postavit) {
        const QString suma = CService::sumaText(q.value(3).toDouble());
        const QString iban = QStringLiteral("SK3112000000198742637541");
        if (postavit)
            return GetQrCodStr(iban, QStringLiteral("TATRSKBX"), suma, QString(), q.value(1).toString(),
                               q.value(2).toString(), QString(), QString(), QStringLiteral("Firma s.r.o."), QString(),
                               QString(), &chyby);
        CanGetQrCodStr(iban, QStringLiteral("TATRSKBX"), suma, q.value(1).toString(), q.value(2).toString(), QString(),
                       QString(), QStringLiteral("Firma s.r.o."), QString(), QString(), &chyby);
        return QString();
    };
    {
        db::Query q = sqlcmd::openQuery(
            c, {QStringLiteral("SELECT kf.ID, kf.VarSymb, kf.KonsSymb, kf.SumSDph, op.DicDph FROM tbKnihFaktur kf"
                               " LEFT JOIN tbObchPart op ON op.ID = kf.ObchPartn_FK WHERE kf.DennikCislo = 51"
                               " AND CAST(kf.Cislo AS INTEGER) BETWEEN ? AND ? ORDER BY CAST(kf.Cislo AS INTEGER)"),
                {kFirst, kFirst - 1 + rok.invoices},
                {}});
        while (q.next()) {
            if (prva < 0) {
                prva = q.value(0).toLongLong();
                n += kod(q, true).size();
            }
            kod(q, false);
            n += q.value(4).toString().size();
        }
    }
    for (const char* sql : {"SELECT j.NazovPolozky, j.Mnozstvo, j.JednotkovaCena, j.SadzbaDPH, j.CenaBezDPH, j.SumaDPH"
                            " FROM tbJednotkyPreRozpis j WHERE j.FakturaID_FK = ? ORDER BY j.ID",
                            "SELECT sum(r.ZakladDane), r.SadzdbaDane, sum(r.SumaDPH) FROM tbRozpisDPH r"
                            " WHERE r.TableID = 51 AND r.TableInID = ? GROUP BY r.SadzdbaDane"}) {
        db::Query q = sqlcmd::openQuery(c, {QString::fromLatin1(sql), {prva}, {}});
        while (q.next())
            n += q.value(0).toString().size();
    }
    benchmark::DoNotOptimize(n);
    return t.cas();
}

// ---- bare PDF ----

// What a page shows, at the PDF's resolution.
struct BareItem {
    report::ObjectType type;
    QRectF rect;
    QString text;
    QFont font;
    int flags = 0;
    QColor color;
    QPen pen;
    QList<QLineF> lines;
};

constexpr int kDpi = 300;

QList<QList<BareItem>> pagesOf(report::Document& doc)
{
    const double ppm = kDpi / 25.4;
    QList<QList<BareItem>> pages;
    for (int p = 0; p < doc.pageCount(); ++p) {
        QList<BareItem> items;
        for (const report::PageItem& item : doc.page(p).items) {
            BareItem b;
            b.type = item.type;
            b.rect = QRectF(item.rect.topLeft() * ppm, item.rect.size() * ppm);
            b.text = item.type == report::ObjectType::Text ? doc.itemText(item) : item.text;
            b.font = item.font;
            b.font.setHintingPreference(QFont::PreferNoHinting);
            b.flags = int(item.align) | (item.wrap ? Qt::TextWordWrap : 0);
            b.color = item.color.isValid() ? item.color : QColor(Qt::black);
            b.pen = QPen(b.color, std::max(0.0, item.frameWidth) * ppm, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            const QRectF& r = b.rect;
            if (item.type == report::ObjectType::Line)
                b.lines << QLineF(item.rect.topLeft() * ppm, item.lineEnd * ppm);
            if (item.type == report::ObjectType::Text && item.frameWidth > 0) {
                if (item.frameSides & Qt::TopEdge)
                    b.lines << QLineF(r.topLeft(), r.topRight());
                if (item.frameSides & Qt::BottomEdge)
                    b.lines << QLineF(r.bottomLeft(), r.bottomRight());
                if (item.frameSides & Qt::LeftEdge)
                    b.lines << QLineF(r.topLeft(), r.bottomLeft());
                if (item.frameSides & Qt::RightEdge)
                    b.lines << QLineF(r.topRight(), r.bottomRight());
            }
            items << b;
        }
        pages << items;
    }
    return pages;
}

// The heap's freed top kept while pages are written and the memory below it
// given back every 128 pages, as the program's PDF output does.
struct KeptHeapTop {
    void pageWritten()
    {
#if defined(__GLIBC__)
        if (++pages % 128 == 0)
            malloc_trim(24 * 1024 * 1024);
#endif
    }
    int pages = 0;
    KeptHeapTop()
    {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 96 * 1024 * 1024);
#endif
    }
    ~KeptHeapTop()
    {
#if defined(__GLIBC__)
        mallopt(M_TRIM_THRESHOLD, platform::kHeapKeptTop);
        mallopt(M_MMAP_THRESHOLD, platform::kHeapMmapThreshold);
        malloc_trim(0);
#endif
    }
};

Cas barePdf(const QList<QList<BareItem>>& pages, const QString& path)
{
    Stopky t;
    t.start();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("bare PDF not written");
    {
        KeptHeapTop heap;
        QPdfWriter writer(&file);
        writer.setResolution(kDpi);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter));
        QPainter painter(&writer);
        for (qsizetype p = 0; p < pages.size(); ++p) {
            if (p > 0)
                writer.newPage();
            for (const BareItem& b : pages.at(p)) {
                if (b.type == report::ObjectType::Text && !b.text.isEmpty()) {
                    painter.setFont(b.font);
                    painter.setPen(b.color);
                    painter.drawText(b.rect, b.flags, b.text);
                } else if (b.type == report::ObjectType::QrCode) {
                    const double side = std::min(b.rect.width(), b.rect.height());
                    painter.drawImage(QRectF(b.rect.topLeft(), QSizeF(side, side)),
                                      report::qrCodeImage(b.text, report::QrLevel::L, report::QrMode::Alphanumeric));
                }
                if (!b.lines.isEmpty()) {
                    painter.setPen(b.pen);
                    painter.drawLines(b.lines);
                }
            }
            heap.pageWritten();
        }
    }
    file.close();
    return t.cas();
}

Rok& rok()
{
    static Rok r(kInvoices);
    return r;
}

void BM_HromadnaTlacPrvaStrana(benchmark::State& state)
{
    rok();
    int strany = 0;
    // The process's first print also loads the fonts and reads the template
    // for the first time: told apart, it does not count in the ratio.
    const double prvaMs = tlac(rok(), [](report::Document& doc) { doc.ensurePage(0); }, strany).ms;
    double sucet = 0, sucetBare = 0, cpu = 0, cpuBare = 0;
    int iteration = 0;
    // Both clocks of a side over the same span; the sides take turns going
    // first, so that a machine changing speed in one direction favours
    // neither.
    for (auto _ : state) {
        Cas p, b;
        const auto program = [&] { p = tlac(rok(), [](report::Document& doc) { doc.ensurePage(0); }, strany); };
        const auto bareSide = [&] { b = bareFirstPage(rok()); };
        bench::inTurn(iteration, program, bareSide);
        state.SetIterationTime(p.ms / 1000);
        sucet += p.ms;
        sucetBare += b.ms;
        cpu += p.cpu;
        cpuBare += b.cpu;
    }
    state.counters["cpu_ratio"] = cpu / cpuBare;
    state.counters["ratio"] = sucet / sucetBare;
    state.counters["first_page_ms"] = sucet / double(state.iterations());
    state.counters["bare_ms"] = sucetBare / double(state.iterations());
    state.counters["process_first_ms"] = prvaMs;
}

void BM_HromadnaTlacCelePdf(benchmark::State& state)
{
    rok();
    const QString pdf = rok().db.folder().filePath(QStringLiteral("hromadna.pdf"));
    const QString bare = rok().db.folder().filePath(QStringLiteral("bare.pdf"));
    // The pages' contents for the bare side, untimed.
    QList<QList<BareItem>> pages;
    int strany = 0;
    tlac(rok(), [&pages](report::Document& doc) {
        doc.layoutAll();
        pages = pagesOf(doc);
    }, strany);
    double sucet = 0, sucetBare = 0, cpu = 0, cpuBare = 0;
    int iteration = 0;
    // The sides take turns going first, so that a machine changing speed
    // in one direction favours neither.
    for (auto _ : state) {
        Cas p, b;
        const auto program = [&] {
            p = tlac(rok(), [&pdf](report::Document& doc) { report::writePdf(doc, pdf); }, strany);
        };
        const auto bareSide = [&] { b = barePdf(pages, bare); };
        bench::inTurn(iteration, program, bareSide);
        state.SetIterationTime(p.ms / 1000);
        sucet += p.ms;
        sucetBare += b.ms;
        cpu += p.cpu;
        cpuBare += b.cpu;
    }
    state.counters["cpu_ratio"] = cpu / cpuBare;
    state.counters["ratio"] = sucet / sucetBare;
    state.counters["pdf_ms"] = sucet / double(state.iterations());
    state.counters["bare_ms"] = sucetBare / double(state.iterations());
    state.counters["pages"] = strany;
    state.counters["pdf_kb"] = QFile(pdf).size() / 1024.0;
    state.counters["bare_kb"] = QFile(bare).size() / 1024.0;
}

// ---- peak memory, one child process per size ----

const char* const kChildFlag = "--peak-of";

// The rows the print reads, stepped bare: the range's header rows (in the
// table's order: a sort would add memory of its own) and each invoice's
// lines and VAT rows by their indexes. Their growth is SQLite's page cache
// filling with the year's pages, no part of the print.
void bareRows(const Rok& rok)
{
    db::Connection& c = const_cast<Rok&>(rok).db.conn();
    db::Query riadky(c, QStringLiteral("SELECT * FROM tbJednotkyPreRozpis j WHERE j.FakturaID_FK = ?"));
    db::Query dph(c, QStringLiteral("SELECT * FROM tbRozpisDPH r WHERE r.TableID = 51 AND r.TableInID = ?"));
    db::Query q = sqlcmd::openQuery(
        c, {QStringLiteral("SELECT kf.*, op.* FROM tbKnihFaktur kf LEFT JOIN tbObchPart op ON op.ID = kf.ObchPartn_FK"
                           " WHERE kf.DennikCislo = 51 AND CAST(kf.Cislo AS INTEGER) BETWEEN ? AND ?"),
            {kFirst, kFirst - 1 + rok.invoices},
            {}});
    qint64 n = 0;
    while (q.next()) {
        for (db::Query* d : {&riadky, &dph}) {
            d->bindAll({q.value(QStringLiteral("ID"))});
            while (d->next())
                ++n;
        }
    }
    benchmark::DoNotOptimize(n);
}

// The child: what = "pdf" the whole PDF of a year of `invoices` from
// "Tlač" (the form open before), "query" the bare rows; prints "<pages>
// <growth kB> <bare first page ms>".
int childMain(const QString& what, int invoices)
{
    Rok r(invoices);
    const QString pdf = r.db.folder().filePath(QStringLiteral("hromadna.pdf"));
    const double bare = bareFirstPage(r).ms;
    qint64 before = -1;
    const auto reset = [&before] {
        if (bench::resetPeakMemory())
            before = bench::statusKb("VmRSS");
    };
    int pages = 0;
    if (what == QLatin1String("pdf")) {
        tlac(r, [&pdf](report::Document& doc) { report::writePdf(doc, pdf); }, pages, reset);
    } else {
        reset();
        bareRows(r);
        pages = 1;
    }
    if (before < 0)
        return 2;
    std::printf("%d %lld %f\n", pages, bench::statusKb("VmHWM") - before, bare);
    return 0;
}

struct Peak {
    int pages = 0;
    double mb = 0;
    double bareMs = 0;
};

Peak runChild(const char* what, int invoices)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildFlag), QLatin1String(what), QString::number(invoices)});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {};
    const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (out.size() != 3)
        return {};
    return {out[0].toInt(), out[1].toDouble() / 1024.0, out[2].toDouble()};
}

// The child of the median peak growth of three, run in turn with the other size's.
constexpr int kChildRuns = 3;

Peak median(std::vector<Peak> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Peak& a, const Peak& b) { return a.mb < b.mb; });
    return runs[runs.size() / 2];
}

void BM_HromadnaTlacPamat(benchmark::State& state)
{
    Peak small, large, querySmall, queryLarge;
    for (auto _ : state) {
        std::vector<Peak> smalls, larges;
        for (int run = 0; run < kChildRuns; ++run) {
            smalls.push_back(runChild("pdf", kInvoices));
            larges.push_back(runChild("pdf", kLargeInvoices));
        }
        small = median(smalls);
        large = median(larges);
        querySmall = runChild("query", kInvoices);
        queryLarge = runChild("query", kLargeInvoices);
    }
    if (small.pages == 0 || large.pages == 0 || querySmall.pages == 0 || queryLarge.pages == 0
        || small.mb <= querySmall.mb) {
        state.SkipWithError("a child failed (no pages, or the peak could not be reset)");
        return;
    }
    state.counters["small_pages"] = small.pages;
    state.counters["large_pages"] = large.pages;
    state.counters["small_mb"] = small.mb;
    state.counters["large_mb"] = large.mb;
    state.counters["query_small_mb"] = querySmall.mb;
    state.counters["query_large_mb"] = queryLarge.mb;
    state.counters["total_ratio"] = large.mb / small.mb;
    state.counters["ratio"] = (large.mb - queryLarge.mb) / (small.mb - querySmall.mb);
    state.counters["bare_small_ms"] = small.bareMs;
    state.counters["bare_large_ms"] = large.bareMs;
    state.counters["bare_growth"] = large.bareMs / small.bareMs;
}

BENCHMARK(BM_HromadnaTlacPrvaStrana)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HromadnaTlacCelePdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_HromadnaTlacPamat)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], kChildFlag) == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return childMain(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    return bench::runWidgetBenchmarks(argc, argv);
}
