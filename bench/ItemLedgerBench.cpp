// The item ledger ("Hlavná kniha - položková") of a year with 80,000 journal
// entries (160,000 rows: each entry on its debit and its credit account),
// through the shipped template, in the same run: the time to the first page
// of the preview against the least query for the rows that page shows, and
// the time to the whole PDF against stepping all the rows by one statement
// that sorts them all.
//
// The least query for the first page: the first account by its number with
// its name and opening balance, its entries of the period on either side
// sorted by their number alone and cut one row after the rows the page shows
// (those the page's layout read of its data, 53), so that the last number
// shown is whole (each entry of the first account is on both its sides: no
// number has more than two rows); only those read whole, joined with their
// contra account's number and sorted as the page sorts the rows of a number
// (by the row's texts), the page's rows kept. That these are the page's rows
// in its order is checked once, untimed. The days are compared as the texts
// they are (a DATE column's numeric affinity would try each bound as a
// number on every entry).
//
// The first page is measured twice over, each time until the page is laid
// out (the preview keeps the report while it shows it). Warm
// (BM_ItemLedgerWarmFirstPage): the first pages after one untimed first page
// of the process, against the least query (goal: ratio within 2). First of
// a process (BM_ItemLedgerFirstPageOfProcess): the first page of a fresh
// process, which also pays what a process does once (the template's first
// read, the statements' first compile, the first pages of the year read),
// against the least a fresh process does for the same page: the least query
// (the layout measures none of the page's texts: none of them stretches).
// Each side runs in child processes of its own, alternating, on the same
// year (goal: ratio within 3).
//
//   ratio     first page (or whole PDF) time / bare time; the whole PDF
//             has no goal of its own: it also reads and compiles the
//             template and lays out its pages, which no query does
//   page_ms, query_ms (bare_ms), rows, pages
//
// And the memory of the whole PDF of a year of 200,000 entries (about 7,000
// pages) against that of a year of 20,000 entries (about 700 pages), each
// written by a child process of its own that reports the growth of its peak
// resident memory (VmHWM) over what it held before the report started; the
// same for stepping the report's rows alone (an account at a time, as the
// print reads them), whose own growth (SQLite's page cache and the sort of
// an account's rows) is no part of the report.
//
//   ratio        the report's own peak growth (PDF less bare query) of the
//                7,000-page PDF / that of the 700-page PDF (goal: within 1.3)
//   total_ratio  the whole peak growth of the 7,000-page PDF / that of the
//                700-page PDF
//   small_mb, large_mb: whole peak growth; query_small_mb, query_large_mb:
//   that of the bare query; small_pages, large_pages
#include "DbConnection.h"
#include "DbQuery.h"
#include "Report.h"
#include "ReportData.h"
#include "ReportOutput.h"
#include "SQLCommandU.h"
#include "SqlFunctionsU.h"
#include "BenchSupport.h"
#include "WidgetBenchMain.h"
#include "YearSchemaU.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kEntries = 80000;
constexpr int kSmallEntries = 20000;
constexpr int kLargeEntries = 200000;

// A year of 200 accounts, some with an opening balance, and `entries`
// entries spread over the year, their month turnovers kept by the triggers.
void createYear(const QString& path, int entries)
{
    yearschema::createYearDatabase(path);
    db::Connection conn;
    conn.open(path);
    conn.exec(QStringLiteral(
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
        " INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) SELECT i, 200 + i * 3, '00' || (i % 10) FROM n;"
        "INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, MaDat, Dal)"
        " SELECT ID, ID, 'Účet ' || ID, iif(ID % 3 = 0, ID * 10.5, 0), iif(ID % 5 = 0, ID * 2.25, 0)"
        " FROM tbRozpocUcty;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
        " INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka,"
        " UctNaMesiac_FK)"
        " SELECT i, 1 + i % 9, i, date('2024-01-01', '+' || (i % 12) || ' months', '+' || (i % 28) || ' days'),"
        " 'Zápis číslo ' || i, 1 + i % 200, 1 + (i * 7) % 200, round((i % 10000) * 1.37, 2), 1 + i % 12 FROM n;"
        "COMMIT;")
                  .arg(entries));
}

db::Statement ledgerStatement()
{
    return CSQLCommand::instance().getObratovaProtiuctovaPredvaha(QStringLiteral("01.01.2024"),
                                                                  QStringLiteral("01.01.2025"), QStringLiteral("0"));
}

// The same rows read an account at a time, as the print reads them.
db::GroupedStatement ledgerGroups()
{
    return CSQLCommand::instance().getObratovaProtiuctovaPredvahaPoUctoch(
        QStringLiteral("01.01.2024"), QStringLiteral("01.01.2025"), QStringLiteral("0"));
}

// The report as the print dialog sets it up for a preview.
std::unique_ptr<report::Report> ledgerReport(db::Connection& conn)
{
    auto r = std::make_unique<report::Report>();
    r->loadFromFile(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/HlavnaKnihaPolozkova.xml"));
    r->setDataSet(QStringLiteral("frxDBDataset1"),
                  std::make_unique<report::GroupedQueryDataSet>(conn, ledgerGroups()));
    r->setVariable(QStringLiteral("org"), QStringLiteral("Bratislava"));
    r->setVariable(QStringLiteral("orgNazov"), QStringLiteral("Firma s.r.o."));
    r->setVariable(QStringLiteral("pata"), QStringLiteral("Tlačené s programom"));
    r->setVariable(QStringLiteral("FaPDateFrom"), QStringLiteral("01.01.2024"));
    r->setVariable(QStringLiteral("FaPDateTo"), QStringLiteral("31.12.2024"));
    return r;
}

// The rows the first page shows, the least way, every value read: the
// first account by its number, its entries of the period on either side
// sorted by their number and cut after the page's rows at a whole number,
// only those read whole, joined with their contra account's number and
// sorted as the page sorts a number's rows. keys: each row's number, sides,
// contra account and journal, for the check.
qint64 firstPageRows(db::Connection& conn, qint64 pageRows, QStringList* keys = nullptr)
{
    db::Query prvy(conn, QStringLiteral("SELECT uo.ID, uo.NazovPolozky, uo.MaDat, uo.Dal FROM tbRozpocUcty rp"
                                        " JOIN tbUctOsnova uo ON uo.RozpUct_FK = rp.ID"
                                        " ORDER BY rp.SyntUcet || '/' || rp.AnalyUcet LIMIT 1"));
    if (!prvy.next())
        return 0;
    const QVariant ucet = prvy.value(0);
    for (int c = 1; c < 4; ++c)
        benchmark::DoNotOptimize(prvy.value(c));
    db::Query q(conn, QStringLiteral(
                          "SELECT e.Cislo, e.Datum, e.Popis, iif(k.strana = 1, e.Ciastka, 0), iif(k.strana = 2, e.Ciastka, 0),"
                          " pr.SyntUcet, pr.AnalyUcet, e.Dennik_FK"
                          " FROM (SELECT Cislo, ID, 1 AS strana FROM tbUctovDennik"
                          " WHERE Uct_UctOsn_FK = ?1 AND +Datum >= ?2 AND +Datum < ?3"
                          " UNION ALL SELECT Cislo, ID, 2 FROM tbUctovDennik"
                          " WHERE Pr_UctOsn_FK = ?1 AND +Datum >= ?2 AND +Datum < ?3 ORDER BY 1 LIMIT ?4 + 1) k"
                          " CROSS JOIN tbUctovDennik e ON e.ID = k.ID"
                          " CROSS JOIN tbUctOsnova po ON po.ID = iif(k.strana = 1, e.Pr_UctOsn_FK, e.Uct_UctOsn_FK)"
                          " JOIN tbRozpocUcty pr ON pr.ID = po.RozpUct_FK"
                          " ORDER BY e.Cislo, e.Datum, e.Popis, iif(k.strana = 1, FloatToChar(e.Ciastka, 8, 2), '0.00'),"
                          " iif(k.strana = 2, FloatToChar(e.Ciastka, 8, 2), '0.00'), po.ID, e.Dennik_FK, k.strana, e.ID"
                          " LIMIT ?4"));
    q.bindAll({ucet, QStringLiteral("2024-01-01"), QStringLiteral("2025-01-01"), pageRows});
    qint64 rows = 0;
    while (q.next()) {
        for (int c = 0; c < 8; ++c)
            benchmark::DoNotOptimize(q.value(c));
        if (keys)
            *keys << QStringLiteral("%1 %2 %3 %4/%5 %6")
                         .arg(q.value(0).toString())
                         .arg(q.value(3).toDouble(), 0, 'f', 2)
                         .arg(q.value(4).toDouble(), 0, 'f', 2)
                         .arg(q.value(5).toString(), q.value(6).toString(), q.value(7).toString());
        ++rows;
    }
    return rows;
}

// The same for the first rows the report's data gives, as the page shows them.
QStringList pageKeys(db::Connection& conn, qint64 pageRows)
{
    report::GroupedQueryDataSet rows(conn, ledgerGroups());
    const int cislo = rows.fieldIndex(QStringLiteral("Cislo"));
    const int maDat = rows.fieldIndex(QStringLiteral("MaDat"));
    const int dal = rows.fieldIndex(QStringLiteral("Dal"));
    const int pruct = rows.fieldIndex(QStringLiteral("pruct"));
    const int dennik = rows.fieldIndex(QStringLiteral("Dennik_FK"));
    QStringList keys;
    while (keys.size() < pageRows && rows.next())
        keys << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(rows.value(cislo).toString())
                    .arg(rows.value(maDat).toDouble(), 0, 'f', 2)
                    .arg(rows.value(dal).toDouble(), 0, 'f', 2)
                    .arg(rows.value(pruct).toString(), rows.value(dennik).toString());
    return keys;
}

// The time to the first page of the preview (ns), -1 when there is none.
// The preview keeps the report while it is shown: freeing it is not timed.
// rowsRead: the rows the page read of its data.
qint64 firstPage(db::Connection& conn, qint64* rowsRead = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    auto r = ledgerReport(conn);
    auto doc = r->layout();
    const bool ok = doc->ensurePage(0);
    const qint64 ns = timer.nsecsElapsed();
    if (rowsRead)
        *rowsRead = r->dataSet(QStringLiteral("frxDBDataset1"))->position();
    return ok ? ns : -1;
}

struct Fixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("WivoDB2024.add"));
    db::Connection conn;
    db::Statement ledger;

    Fixture()
    {
        registerProgramSqlFunctions();
        createYear(path, kEntries);
        conn.open(path);
        ledger = ledgerStatement();
    }

    qint64 bare(qint64* elapsedNs)
    {
        QElapsedTimer timer;
        timer.start();
        db::Query q = sqlcmd::openQuery(conn, ledger);
        qint64 rows = 0;
        while (q.next())
            ++rows;
        *elapsedNs += timer.nsecsElapsed();
        return rows;
    }

    // The rows the first page reads, from a page laid out once; 0 when the
    // least query does not give them.
    qint64 pageRows()
    {
        if (pageRows_ == 0) {
            ::firstPage(conn, &pageRows_);
            QStringList bare;
            firstPageRows(conn, pageRows_, &bare);
            if (bare != pageKeys(conn, pageRows_))
                pageRows_ = -1;
        }
        return qMax<qint64>(pageRows_, 0);
    }

    qint64 pageBare(qint64* elapsedNs)
    {
        const qint64 n = pageRows();
        QElapsedTimer timer;
        timer.start();
        const qint64 rows = firstPageRows(conn, n);
        *elapsedNs += timer.nsecsElapsed();
        return rows;
    }

    int firstPage(qint64* elapsedNs)
    {
        const qint64 ns = ::firstPage(conn);
        if (ns < 0)
            return 0;
        *elapsedNs += ns;
        return 1;
    }

    qint64 pageRows_ = 0;

    int wholePdf(qint64* elapsedNs)
    {
        QElapsedTimer timer;
        timer.start();
        auto r = ledgerReport(conn);
        auto doc = r->layout();
        doc->layoutAll();
        report::writePdf(*doc, dir.filePath(QStringLiteral("HlavnaKnihaPolozkova.pdf")));
        *elapsedNs += timer.nsecsElapsed();
        return doc->pageCount();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ItemLedgerWarmFirstPage(benchmark::State& state)
{
    Fixture& f = fixture();
    // The process's first page (and first query) is the other benchmark's.
    qint64 untimed = 0;
    f.firstPage(&untimed);
    f.pageBare(&untimed);
    qint64 pageNs = 0, bareNs = 0, rows = 0;
    for (auto _ : state) {
        if (f.firstPage(&pageNs) != 1)
            state.SkipWithError("no first page");
        rows = f.pageBare(&bareNs);
        if (f.pageRows() == 0)
            state.SkipWithError("the least query does not give the page's rows in its order");
        else if (rows != f.pageRows())
            state.SkipWithError("the first account has fewer entries than the page shows");
    }
    state.counters["rows"] = double(rows);
    state.counters["page_ms"] = double(pageNs) / 1e6 / double(state.iterations());
    state.counters["query_ms"] = double(bareNs) / 1e6 / double(state.iterations());
    state.counters["ratio"] = bareNs > 0 ? double(pageNs) / double(bareNs) : 0.0;
}
BENCHMARK(BM_ItemLedgerWarmFirstPage)->Unit(benchmark::kMillisecond)->Iterations(50);

// ---- the first page of a process, each side in children of its own ----

const char* const kFirstPageFlag = "--first-page-of";

// The child: "page" the first page of the year's ledger, "bare" the least
// query for the page's rows (pageRows of them); prints the time in ms. The
// connection is open before either side starts.
int firstPageChild(const QString& what, const QString& yearPath, qint64 pageRows)
{
    registerProgramSqlFunctions();
    db::Connection conn;
    conn.open(yearPath);
    qint64 ns = -1;
    if (what == QLatin1String("page")) {
        ns = firstPage(conn);
    } else {
        QElapsedTimer timer;
        timer.start();
        if (firstPageRows(conn, pageRows) == pageRows)
            ns = timer.nsecsElapsed();
    }
    if (ns < 0)
        return 3;
    std::printf("%.3f\n", double(ns) / 1e6);
    return 0;
}

double runFirstPageChild(const QString& what)
{
    Fixture& f = fixture();
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kFirstPageFlag), what, f.path, QString::number(f.pageRows())});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const double ms = child.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

void BM_ItemLedgerFirstPageOfProcess(benchmark::State& state)
{
    if (fixture().pageRows() == 0) {
        state.SkipWithError("the least query does not give the page's rows in its order");
        return;
    }
    double pageMs = 0, bareMs = 0;
    for (auto _ : state) {
        const double page = runFirstPageChild(QStringLiteral("page"));
        const double bare = runFirstPageChild(QStringLiteral("bare"));
        if (page < 0 || bare < 0) {
            state.SkipWithError("a child failed");
            return;
        }
        pageMs += page;
        bareMs += bare;
        state.SetIterationTime(page / 1000);
    }
    const double n = double(state.iterations());
    state.counters["page_ms"] = pageMs / n;
    state.counters["bare_ms"] = bareMs / n;
    state.counters["ratio"] = bareMs > 0 ? pageMs / bareMs : 0.0;
}
BENCHMARK(BM_ItemLedgerFirstPageOfProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ItemLedgerPdfToQueryRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 pdfNs = 0, bareNs = 0;
    int pages = 0;
    for (auto _ : state) {
        pages = f.wholePdf(&pdfNs);
        f.bare(&bareNs);
    }
    state.counters["pages"] = pages;
    state.counters["pdf_ms"] = double(pdfNs) / 1e6 / double(state.iterations());
    state.counters["query_ms"] = double(bareNs) / 1e6 / double(state.iterations());
    state.counters["ratio"] = bareNs > 0 ? double(pdfNs) / double(bareNs) : 0.0;
}
BENCHMARK(BM_ItemLedgerPdfToQueryRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- peak memory, one child process per size ----

const char* const kChildFlag = "--peak-of";

// The child: what = "pdf" writes the whole PDF of the year's ledger, "query"
// steps its query alone. Prints "<pages> <growth kB>": the peak resident
// memory while it ran over what the process held before.
int childMain(const QString& what, const QString& yearPath, const QString& pdfPath)
{
    registerProgramSqlFunctions();
    db::Connection conn;
    conn.open(yearPath);
    auto r = ledgerReport(conn);
    const bool reset = bench::resetPeakMemory();
    const qint64 before = bench::statusKb("VmRSS");
    if (!reset)
        return 2;
    int pages = 0;
    if (what == QLatin1String("pdf")) {
        auto doc = r->layout();
        report::writePdf(*doc, pdfPath);
        pages = doc->pageCount();
    } else {
        report::GroupedQueryDataSet rows(conn, ledgerGroups());
        while (rows.next())
            ++pages;
    }
    std::printf("%d %lld\n", pages, bench::statusKb("VmHWM") - before);
    return 0;
}

struct Growth {
    int pages = 0;
    double mb = 0;
};

Growth runChild(const QString& what, const QString& yearPath, const QString& pdfPath)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildFlag), what, yearPath, pdfPath});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {};
    const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
    if (out.size() != 2)
        return {};
    return {out[0].toInt(), out[1].toDouble() / 1024.0};
}

// Both years, made once when the benchmark first runs.
struct MemoryFixture {
    QTemporaryDir dir;
    QString small = dir.filePath(QStringLiteral("small/WivoDB2024.add"));
    QString large = dir.filePath(QStringLiteral("large/WivoDB2024.add"));

    MemoryFixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("small"));
        QDir(dir.path()).mkpath(QStringLiteral("large"));
        createYear(small, kSmallEntries);
        createYear(large, kLargeEntries);
    }
};

void BM_ItemLedgerPdfPeakMemoryRatio(benchmark::State& state)
{
    static MemoryFixture f;
    const QString pdf = f.dir.filePath(QStringLiteral("HlavnaKnihaPolozkova.pdf"));
    Growth small, large, querySmall, queryLarge;
    for (auto _ : state) {
        small = runChild(QStringLiteral("pdf"), f.small, pdf);
        large = runChild(QStringLiteral("pdf"), f.large, pdf);
        querySmall = runChild(QStringLiteral("query"), f.small, pdf);
        queryLarge = runChild(QStringLiteral("query"), f.large, pdf);
    }
    if (small.pages == 0 || large.pages == 0 || small.mb <= querySmall.mb) {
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
}
BENCHMARK(BM_ItemLedgerPdfPeakMemoryRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Fonts and the PDF writer need an application; no window is shown.
    if (argc == 5 && qstrcmp(argv[1], kFirstPageFlag) == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return firstPageChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                              QByteArray(argv[4]).toLongLong());
    }
    if (argc == 5 && qstrcmp(argv[1], kChildFlag) == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return childMain(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                         QString::fromLocal8Bit(argv[4]));
    }
    return bench::runWidgetBenchmarks(argc, argv);
}
