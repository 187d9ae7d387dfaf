// The start-up's one-time upgrade of an older year file that does not record
// yet which journal entry posts which mutual offset
// (yearschema::doplnitZapoctyDennika): the column, its triggers and indexes.
// The file cannot tell which entry was written after which offset, so no
// set-off is marked. Each pair of invoices has an offset and two set-offs:
// one last written the day before the offset was saved and one after it,
// among three other entries each. The same upgrade of a year with 10 times
// the pairs, entries and set-offs, in one run, each on a fresh copy of its
// file; the sizes take turns, so that a machine changing speed meanwhile
// changes both alike, and each size's quickest of the repetitions counts.
//
//   growth        time per set-off of the large year over that of the small
//                 one (goal: within 1.1, i.e. 10 times the set-offs in no
//                 more than 11 times the time)
//   small_ms, large_ms   the two upgrades
//   small_setoffs, large_setoffs   the set-offs of each year
#include "BenchYear.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "TableDef.h"
#include "YearSchemaU.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>

namespace {

constexpr int kSmallPairs = 1000;
constexpr int kAccounts = 60;
constexpr int kRepetitions = 3;

// An older year file with pairs pairs of invoices, an offset of each pair,
// and five entries per pair: a set-off before the offset, three others (a
// payment of the pair's received invoice, a posting through its book, a
// plain entry), a set-off after it.
QString olderYear(const QTemporaryDir& dir, int pairs)
{
    const QString path = dir.filePath(QStringLiteral("base%1.add").arg(pairs));
    yearschema::createYearDatabase(path);
    db::Connection conn(path, db::OpenMode::ReadWrite);
    db::Transaction t(conn);
    for (const char* sql : {"DROP TRIGGER trg_tbUctovDennik_zapocet_ins", "DROP TRIGGER trg_tbUctovDennik_zapocet_upd",
                            "DROP TRIGGER trg_tbVzajomZapoc_zapocet_del", "DROP INDEX ix_tbUctovDennik_VzajomZapoc_FK",
                            "ALTER TABLE tbUctovDennik DROP COLUMN VzajomZapoc_FK"})
        conn.exec(QString::fromLatin1(sql));
    bench::addAccountsAndInvoices(conn, kAccounts, 0);
    // Pair p: issued invoice p, received invoice pairs + p, offset p.
    const QString n = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) ");
    conn.execute({n + QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, ObchPartn_FK, SumSDph, Storno,"
                                     " Zalohova, OldYear) SELECT i + k.o, k.kniha, 'F' || (i + k.o), 1, 100, 0, 0, 0"
                                     " FROM n, (SELECT 0 AS o, 51 AS kniha UNION ALL SELECT ?1, 50) k"),
                  {pairs}});
    conn.execute({n + QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo, ObchPartn_FK, Datum, SumPoh, SumZav)"
                                     " SELECT i, i, 1, '2024-03-15', 60, 60 FROM n"),
                  {pairs}});
    conn.execute({n + QStringLiteral("INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo,"
                                     " Zapocitane) SELECT 2 * i - 1 + k.o, i, i + k.o * ?1, k.kniha, 60"
                                     " FROM n, (SELECT 0 AS o, 51 AS kniha UNION ALL SELECT 1, 50) k"),
                  {pairs}});
    // Entry 5p - 4 + j of pair p: j = 0 the set-off before, 4 the one after.
    conn.execute({n + QStringLiteral(
                          "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka,"
                          " FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear)"
                          " SELECT 5 * i - 4 + j.j, iif(j.j = 2, 50, 21), 5 * i - 4 + j.j, '2024-03-10', 1 + j.j, 7,"
                          " CASE j.j WHEN 0 THEN 40 WHEN 4 THEN 60 ELSE 25 END,"
                          " CASE WHEN j.j IN (0, 1, 4) THEN 50 ELSE 0 END,"
                          " CASE WHEN j.j IN (0, 1, 4) THEN ?1 + i ELSE 0 END,"
                          " CASE WHEN j.j IN (0, 4) THEN 51 WHEN j.j = 2 THEN 50 ELSE 0 END,"
                          " CASE WHEN j.j IN (0, 4) THEN i WHEN j.j = 2 THEN ?1 + i ELSE 0 END,"
                          " iif(j.j = 2, 50, 0), 0"
                          " FROM n, (SELECT 0 AS j UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3"
                          " UNION ALL SELECT 4) j ORDER BY 1"),
                  {pairs}});
    // Each entry last written on its day: one set-off before the offset, one after it.
    conn.exec(QStringLiteral("UPDATE tbUctovDennik SET ModifyDate = CASE ID % 5 WHEN 1 THEN '2024-03-10 09:00:00.000'"
                             " ELSE '2024-03-20 09:00:00.000' END"));
    t.commit();
    return path;
}

struct Fixture {
    QTemporaryDir dir;
    QString small = olderYear(dir, kSmallPairs);
    QString large = olderYear(dir, 10 * kSmallPairs);

    // The upgrade of a fresh copy of file, in ns; the entries it marked.
    qint64 upgrade(const QString& file, qint64* marked)
    {
        const QString copy = dir.filePath(QStringLiteral("copy.add"));
        removeDatabaseFiles(copy);
        QFile::copy(file, copy);
        db::Connection conn(copy, db::OpenMode::ReadWrite);
        QElapsedTimer timer;
        timer.start();
        yearschema::doplnitZapoctyDennika(conn);
        const qint64 ns = timer.nsecsElapsed();
        db::Query q(conn, QStringLiteral("SELECT count(VzajomZapoc_FK) FROM tbUctovDennik"));
        *marked = q.next() ? q.asInt64(0) : -1;
        return ns;
    }
};

void BM_ZapoctyDennikaUpgradeGrowth(benchmark::State& state)
{
    Fixture f;
    qint64 small = std::numeric_limits<qint64>::max(), large = small;
    for (auto _ : state) {
        qint64 ns = 0;
        for (int r = 0; r < kRepetitions; ++r) {
            qint64 markedSmall = 0, markedLarge = 0;
            const qint64 s = f.upgrade(f.small, &markedSmall);
            const qint64 l = f.upgrade(f.large, &markedLarge);
            // No entry of an older file is shown to come after its offset.
            if (markedSmall != 0 || markedLarge != 0) {
                state.SkipWithError("the upgrade marked an entry of an unknown order");
                return;
            }
            small = std::min(small, s);
            large = std::min(large, l);
            ns += s + l;
        }
        state.SetIterationTime(double(ns) / 1e9);
    }
    state.counters["small_ms"] = double(small) / 1e6;
    state.counters["large_ms"] = double(large) / 1e6;
    state.counters["small_setoffs"] = 2 * kSmallPairs;
    state.counters["large_setoffs"] = 20 * kSmallPairs;
    state.counters["growth"] = double(large) / 10.0 / double(small);
}
BENCHMARK(BM_ZapoctyDennikaUpgradeGrowth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
