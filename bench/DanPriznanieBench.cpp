// One fill of pages 2 and 3 of the 2025 VAT return (every base and tax row
// from the breakdowns of the quarter's posted invoices and cash documents,
// then the computed rows), against one bare grouped sum of the breakdown
// table. The year holds 15,000 invoices in four books, 3,000 cash documents
// in three cash books and 60,000 breakdown rows over the return's types;
// nine documents in ten lie in the quarter, some invoices are advance,
// cancelled or carried over.
//
//   BM_VatReturnFillToBareRatio
//     ratio     fill time / bare SELECT SUM ... GROUP BY DanTyp time, both
//               measured in one run (goal: within 3)
//     fill_ms, bare_ms   the two sides per iteration
#include "DanPriznanieRok.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "VypocetDph2025.h"

#include <QElapsedTimer>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

const QStringList kTypy = {"01", "01a", "03", "05", "05a", "07", "09", "09a", "09b", "11", "11a", "11b",
                           "11c", "11d", "11e", "14", "15", "16", "20", "20a", "21", "22", "22a", "23",
                           "23a", "23b", "23c", "24", "26", "28", "29", "30", "31", "34", "36", "37"};

struct Fixture : bench::DanPriznanieRok {
    dpdph::Obdobie kvartal = dpdph::obdobie(2024, QString(), QStringLiteral("2"));

    Fixture() : DanPriznanieRok(kTypy) {}

    // One fill of both pages as the return's worker runs it; the rows
    // that came out non-zero.
    int fill(qint64* elapsedNs)
    {
        QElapsedTimer timer;
        timer.start();
        dpdph::MapaRiadkov m;
        dpdph::VypocetDph2025 v(m);
        v.fillTabSheet2(conn, kvartal, QStringLiteral("2020123456"), QStringLiteral("1020304050"));
        v.fillTabSheet3(conn, kvartal, QStringLiteral("2020123456"), QStringLiteral("1020304050"));
        *elapsedNs += timer.nsecsElapsed();
        int nenulove = 0;
        for (auto it = m.texty.cbegin(); it != m.texty.cend(); ++it)
            nenulove += it.key().startsWith(QLatin1String("Edit_r")) && it.value() != QLatin1String("0.00");
        return nenulove;
    }

    // The breakdown table's sums per type, every row stepped through.
    int bare(qint64* elapsedNs)
    {
        QElapsedTimer timer;
        timer.start();
        db::Query q(conn, QStringLiteral("SELECT DanTyp, SUM(ZakladDane), SUM(SumaDPH) FROM tbRozpisDPH"
                                         " GROUP BY DanTyp"));
        int typy = 0;
        double s = 0;
        while (q.next()) {
            s += q.asDouble(1) + q.asDouble(2);
            ++typy;
        }
        benchmark::DoNotOptimize(s);
        *elapsedNs += timer.nsecsElapsed();
        return typy;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void checkFill(benchmark::State& state, int nenulove)
{
    // 53 rows come from the sums; nearly all of them must be non-zero.
    if (nenulove < 45)
        state.SkipWithError("the fill left rows empty");
}

void checkBare(benchmark::State& state, int typy)
{
    if (typy != int(kTypy.size()))
        state.SkipWithError("not every type was summed");
}

void BM_FillPages(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 ns = 0;
    for (auto _ : state)
        checkFill(state, f.fill(&ns));
}
BENCHMARK(BM_FillPages)->Unit(benchmark::kMillisecond);

void BM_BareGroupedSum(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 ns = 0;
    for (auto _ : state)
        checkBare(state, f.bare(&ns));
}
BENCHMARK(BM_BareGroupedSum)->Unit(benchmark::kMillisecond);

// Both in one run, alternating, with their ratio as a counter (goal: within 3).
void BM_VatReturnFillToBareRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 fillNs = 0, bareNs = 0;
    for (auto _ : state) {
        checkFill(state, f.fill(&fillNs));
        checkBare(state, f.bare(&bareNs));
    }
    state.counters["fill_ms"] = double(fillNs) / 1e6 / double(state.iterations());
    state.counters["bare_ms"] = double(bareNs) / 1e6 / double(state.iterations());
    state.counters["ratio"] = bareNs > 0 ? double(fillNs) / double(bareNs) : 0.0;
}
BENCHMARK(BM_VatReturnFillToBareRatio)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
