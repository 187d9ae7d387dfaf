// Memory over a working day: 50 rounds of the walk through the main window
// (every page's list form with its editors, print and what it opens; the
// modal forms of the menus; every print of "Tlač" previewed and paged to its
// end; every dialog shown, painted and left again) over a year of 5,000
// journal entries, 1,000 partners and 300 accounts. The process's memory is
// read after every round:
//   - the resident set as the status bar reads it ("raw"). The allocator keeps
//     freed memory below a block still in use and gives it back later, so
//     the raw figure of the same walk goes up and down by some 10 MB from
//     run to run without anything growing;
//   - the resident set once the allocator has given its free pages back
//     (malloc_trim): what the process really holds, the goal's figure;
//   - the heap in use (glibc's count of allocated bytes).
//
//   ratio          resident set (free pages given back) after the last round /
//                  after the first (goal: within 1.10)
//   rss_raw_ratio  the same of the raw resident set (for orientation)
//   heap_ratio     heap in use after the last round / after the first
//   rss_first_MB, rss_last_MB, rss_raw_first_MB, rss_raw_last_MB,
//   heap_first_MB, heap_last_MB
//   round_ms       one round's time (for orientation only)
// Every round's figures go to stderr, one line a round.
#include "WidgetBenchMain.h"

#include "../shell/tests/WorkingDayWalk.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr int kRounds = 50;
constexpr int kEntries = 5000;
constexpr int kPartners = 1000;
constexpr int kAccounts = 300;

double residentMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heapMB()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

void fill(testsupport::FormDb& db)
{
    db::Connection& conn = db.conn();
    db::Transaction tx(conn);
    db::Query rozp(conn, QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"));
    db::Query osn(conn, QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (?, ?, ?, ?)"));
    for (int i = 1; i <= kAccounts; ++i) {
        rozp.bindAll({i, QString::number(200 + i % 400), QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'))});
        rozp.execute();
        rozp.reset();
        osn.bindAll({i, i, QStringLiteral("Účet %1").arg(i), i % 2 ? QStringLiteral("A") : QStringLiteral("P")});
        osn.execute();
        osn.reset();
    }
    conn.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov, Rozpoctom) VALUES (1, '05', 'Banka - VÚB', 0)"));
    db::Query e(conn, QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, DatStr, Popis,"
                                     " Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka, OldYear, UctNaMesiac_FK)"
                                     " VALUES (?, 5, ?, ?, ?, ?, ?, ?, ?, 0, 1)"));
    for (int i = 1; i <= kEntries; ++i) {
        const QDate d(2024, 1, 1 + i % 28);
        e.bindAll({i, i, d.toString(Qt::ISODate), d.toString(QStringLiteral("dd.MM.yyyy")),
                   QStringLiteral("Zápis %1").arg(i), 1 + i % kAccounts, 1 + (i * 7) % kAccounts, 10.0 + i % 977});
        e.execute();
        e.reset();
    }
    db::Query p(conn, QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (?, ?, ?)"));
    for (int i = 1; i <= kPartners; ++i) {
        p.bindAll({i, QStringLiteral("Partner %1 s.r.o.").arg(i), QStringLiteral("%1").arg(10000000 + i)});
        p.execute();
        p.reset();
    }
    conn.exec(QStringLiteral("INSERT INTO tbPredkontacie (ID, Typ, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK)"
                             " VALUES (1, 'BU', 'Úhrada odberateľa', 1, 2)"));
    tx.commit();
}

void BM_WorkingDayMemory(benchmark::State& state)
{
    testsupport::FormDb db;
    fill(db);
    workingday::copyPrintFiles(QStringLiteral(MARLIT_DIST_DIR), db.folder().path());
    CGlobalVar::instance().settabSheetOpened(-1);
    CGlobalVar::instance().setClock([] { return QDate(2024, 1, 15); });
    TForm1 form;
    TForm1TestAccess::pripojit(form);
    form.nastavitPlatcuDPH(true);
    form.nastavitRozpocet(true);

    for (auto _ : state) {
        QList<double> raw, rss, heap;
        QElapsedTimer timer;
        timer.start();
        for (int round = 1; round <= kRounds; ++round) {
            workingday::walkOnce(form);
            db.takeShown();
            raw << residentMB();
            heap << heapMB();
            malloc_trim(0);
            rss << residentMB();
            const workingday::Alive a = workingday::alive(db.conn());
            std::fprintf(stderr, "round %2d  rss %7.1f MB (raw %7.1f MB)  heap %7.1f MB  widgets %d  objects %d"
                                 "  statements %d  temp tables %d  files %d\n",
                         round, rss.last(), raw.last(), heap.last(), a.widgets, a.appObjects, a.statements,
                         a.tempTables, a.openFiles);
        }
        state.counters["round_ms"] = double(timer.elapsed()) / kRounds;
        state.counters["rss_first_MB"] = rss.first();
        state.counters["rss_last_MB"] = rss.last();
        state.counters["heap_first_MB"] = heap.first();
        state.counters["heap_last_MB"] = heap.last();
        state.counters["rss_raw_first_MB"] = raw.first();
        state.counters["rss_raw_last_MB"] = raw.last();
        state.counters["ratio"] = rss.last() / rss.first();
        state.counters["rss_raw_ratio"] = raw.last() / raw.first();
        state.counters["heap_ratio"] = heap.last() / heap.first();
    }
    form.hide();
}
BENCHMARK(BM_WorkingDayMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
