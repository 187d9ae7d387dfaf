// The start-up's connect of a large year: TDM_AdsConn::
// setConnectToDefDBWithReindex of a year database holding 200,000 journal
// entries (with the invoices and accounts they name), against a bare open of
// the same file with the same checks (the year tables and PRAGMA
// quick_check, which reads the whole file and stays as the fail-closed
// check). The file has been connected once before, as a year in use has:
// what is measured is every later start.
//
//   ratio       connect time / bare open time, both measured in one run
//               (goal: within 1.3)
//   connect_ms, bare_ms   the two sides per iteration
//   empty_ms    the connect of an empty year, for scale
//
// BM_LargeYearResident: what the process holds while a year of 500,000
// entries is open and has been read whole (every page of its tables and
// indexes through the connection, whose page cache keeps what it read, up
// to its size): resident set with the allocator's free pages given back,
// before the open and after the read (for the page cache's size; no goal
// of its own).
//   file_MB, rss_before_MB, rss_read_MB, rss_grown_MB
#include "BenchYear.h"
#include "DataModuleSupport.h"
#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "TempProgramFolder.h"
#include "YearSchemaU.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <malloc.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>

#include <benchmark/benchmark.h>

namespace {

constexpr int kEntries = 200000;
constexpr int kAccounts = 60;
constexpr int kInvoicesPerBook = 1000;

struct Fixture {
    testsupport::TempProgramFolder folder;
    QString year;
    QString empty;

    Fixture()
    {
        year = folder.filePath(QStringLiteral("WivoDB2024/WivoDB2024.add"));
        empty = folder.filePath(QStringLiteral("WivoDB2025/WivoDB2025.add"));
        vytvorit(year, kEntries);
        yearschema::createYearDatabase(empty);
        // Each file as a year in use: connected once.
        for (const QString& file : {year, empty})
            connect(file);
    }

    // A year of that many entries.
    static void vytvorit(const QString& year, int zapisov)
    {
        yearschema::createYearDatabase(year);
        {
            db::Connection conn(year, db::OpenMode::ReadWrite);
            db::Transaction t(conn);
            bench::addAccountsAndInvoices(conn, kAccounts, kInvoicesPerBook);
            // A year's entries over twelve months: postings of invoices
            // through their books, their payments, and plain entries.
            conn.exec(QStringLiteral(
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                          " INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, DatStr, Popis, Uct_UctOsn_FK,"
                          " Pr_UctOsn_FK, Ciastka, FaktKnih, VarSymb, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, Plnenie,"
                          " CezKniha, OldYear, UctNaMesiac_FK)"
                          " SELECT i, k, i, d, d, 'Zápis ' || i, 1 + i % %2, 1 + (i * 7) % %2, (i % 50000) / 100.0,"
                          " iif(k = 51 OR i % 10 = 5, iif(k = 51, 51, 50), 0), 'VS',"
                          " iif(k = 51, 1 + i % %3, iif(i % 10 = 5, %3 + 1 + i % %3, 0)),"
                          " iif(k = 50 OR i % 10 = 4, iif(k = 50, 50, 51), 0),"
                          " iif(k = 50, %3 + 1 + i % %3, iif(i % 10 = 4, 1 + i % %3, 0)), 0, k, 0, m"
                          " FROM (SELECT i, m, printf('2024-%02d-%02d', m, 1 + i % 28) AS d,"
                          " CASE i % 10 WHEN 0 THEN 51 WHEN 1 THEN 51 WHEN 2 THEN 50 WHEN 3 THEN 50"
                          " ELSE 1 + i % 5 END AS k"
                          " FROM (SELECT i, 1 + (i - 1) * 12 / %1 AS m FROM n))")
                          .arg(zapisov)
                          .arg(kAccounts)
                          .arg(kInvoicesPerBook));
            t.commit();
        }
    }

    static void connect(const QString& file)
    {
        TDM_AdsConn dm;
        if (!dm.setConnectToDefDBWithReindex(file, stADS_LOCAL, QString(), QString()))
            throw std::runtime_error("the year database is missing");
        dm.adsDisconnect();
    }

    static void bareOpen(const QString& file)
    {
        db::Connection conn;
        conn.openExisting(file, db::OpenChecks{datamodule::yearDatabaseTables(), true});
        conn.close();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

qint64 timed(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

void BM_ConnectLargeYear(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        Fixture::connect(f.year);
}
BENCHMARK(BM_ConnectLargeYear)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BareOpenLargeYear(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        Fixture::bareOpen(f.year);
}
BENCHMARK(BM_BareOpenLargeYear)->Unit(benchmark::kMillisecond)->Iterations(5);

// Both sides in one run, alternating, with their ratio.
void BM_ConnectToBareOpenRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 connectNs = 0;
    qint64 bareNs = 0;
    qint64 emptyNs = 0;
    for (auto _ : state) {
        bareNs += timed([&] { Fixture::bareOpen(f.year); });
        connectNs += timed([&] { Fixture::connect(f.year); });
        emptyNs += timed([&] { Fixture::connect(f.empty); });
    }
    const auto ms = [&state](qint64 ns) { return double(ns) / 1e6 / double(state.iterations()); };
    state.counters["connect_ms"] = ms(connectNs);
    state.counters["bare_ms"] = ms(bareNs);
    state.counters["empty_ms"] = ms(emptyNs);
    state.counters["ratio"] = bareNs > 0 ? double(connectNs) / double(bareNs) : 0.0;
}
BENCHMARK(BM_ConnectToBareOpenRatio)->Unit(benchmark::kMillisecond)->Iterations(8);

double residentMB()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_LargeYearResident(benchmark::State& state)
{
    static testsupport::TempProgramFolder folder;
    static const QString velky = [] {
        const QString cesta = folder.filePath(QStringLiteral("WivoDB2023/WivoDB2023.add"));
        Fixture::vytvorit(cesta, 500000);
        return cesta;
    }();
    double pred = 0;
    double precitany = 0;
    for (auto _ : state) {
        pred = residentMB();
        db::Connection conn;
        conn.openExisting(velky, db::OpenChecks{datamodule::yearDatabaseTables(), false});
        // Every page of every table and index read through the connection.
        db::Query q(conn, QStringLiteral("PRAGMA integrity_check"));
        while (q.next())
            benchmark::DoNotOptimize(q.value(0));
        precitany = residentMB();
        conn.close();
    }
    state.counters["file_MB"] = double(QFileInfo(velky).size()) / (1024.0 * 1024.0);
    state.counters["rss_before_MB"] = pred;
    state.counters["rss_read_MB"] = precitany;
    state.counters["rss_grown_MB"] = precitany - pred;
}
BENCHMARK(BM_LargeYearResident)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
