// One fill of page 2 of the VAT return in each of its layouts before July
// 2025 (2021, 2020, 2018 and before 2018; VypocetDphRozlozenia: the summed
// rows from the breakdowns of the quarter's posted invoices and cash
// documents, then the derived rows), against the minimal query that gives
// the same sums: one pass over the breakdown rows, each kept when the
// quarter's documents (read once) hold its document, summed by type (the
// quarter's documents joined to their rows through the breakdowns' index
// measured slower than the fill itself, ratio 0.78 to 0.84, so it is not
// the bare side). The
// year holds 15,000 invoices in four books and 3,000 cash documents in three
// cash books, nine in ten in the quarter (some invoices advance, cancelled
// or carried over), and 60,000 breakdown rows over the types the layouts sum.
// The page's own computation (some fifty derived rows) is small, so the goal
// is that of a plain query.
//
//   BM_VatReturnLayoutFillToBareRatio/<layout>   0: 2021, 1: 2020, 2: 2018, 3: before 2018
//     ratio     fill / bare, both measured in one run (goal: within 3)
//     fill_ms, bare_ms   the two sides per iteration
#include "DanPriznanieRok.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "RozlozenieDph.h"
#include "VypocetDph2025.h"
#include "VypocetDphRozlozenia.h"

#include <QElapsedTimer>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

const dpdph::Rozlozenie& rozlozenie(int i)
{
    switch (i) {
    case 0: return dpdph::rozlozenie2021();
    case 1: return dpdph::rozlozenie2020();
    case 2: return dpdph::rozlozenie2018();
    default: return dpdph::rozlozenieDo2018();
    }
}

// The types any of the layouts sums.
QStringList typyRozlozeni()
{
    QStringList kody;
    for (int i = 0; i < 4; ++i)
        for (const dpdph::RiadokRozlozenia& r : rozlozenie(i).riadky)
            if (!r.danTyp.isEmpty() && !kody.contains(r.danTyp))
                kody << r.danTyp;
    return kody;
}

struct Fixture : bench::DanPriznanieRok {
    dpdph::Obdobie kvartal = dpdph::obdobie(2024, QString(), QStringLiteral("2"));
    int typov = 0; // the types the breakdowns hold

    Fixture() : DanPriznanieRok(typyRozlozeni()) { typov = int(typyRozlozeni().size()); }

    // One fill of page 2 as the return's worker runs it; the summed rows
    // that came out non-zero.
    int fill(const dpdph::Rozlozenie& r, qint64* elapsedNs)
    {
        QElapsedTimer timer;
        timer.start();
        dpdph::MapaRiadkov m;
        dpdph::VypocetDphRozlozenia v(r, m);
        v.fillTabSheet2(conn, kvartal, QStringLiteral("2020123456"), QStringLiteral("1020304050"));
        *elapsedNs += timer.nsecsElapsed();
        int nenulove = 0;
        for (const dpdph::RiadokRozlozenia& riadok : r.riadky)
            nenulove += !riadok.danTyp.isEmpty() && m.text(riadok.nazov) != QLatin1String("0.00");
        return nenulove;
    }

    // The quarter's breakdowns summed by type; the types summed.
    int bare(qint64* elapsedNs)
    {
        QElapsedTimer timer;
        timer.start();
        db::Query q(conn, QStringLiteral(
                              "SELECT DanTyp, SUM(ZakladDane), SUM(SumaDPH) FROM tbRozpisDPH"
                              " WHERE (TableID, TableInID) IN"
                              " (SELECT DennikCislo, ID FROM tbKnihFaktur WHERE Zalohova = 0 AND Storno = 0"
                              " AND OldYear = 0 AND DatumZauct >= '2024-04-01' AND DatumZauct < '2024-07-01'"
                              " UNION ALL SELECT DennikCislo, ID FROM tbPokladna"
                              " WHERE DatumZauct >= '2024-04-01' AND DatumZauct < '2024-07-01')"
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

void BM_VatReturnLayoutFillToBareRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    const dpdph::Rozlozenie& r = rozlozenie(int(state.range(0)));
    int summed = 0;
    for (const dpdph::RiadokRozlozenia& riadok : r.riadky)
        summed += !riadok.danTyp.isEmpty();
    qint64 fillNs = 0, bareNs = 0;
    for (auto _ : state) {
        // Nearly every summed row must come out non-zero, and every type be summed.
        if (f.fill(r, &fillNs) < summed * 9 / 10)
            state.SkipWithError("the fill left rows empty");
        if (f.bare(&bareNs) != f.typov)
            state.SkipWithError("not every type was summed");
    }
    state.counters["fill_ms"] = double(fillNs) / 1e6 / double(state.iterations());
    state.counters["bare_ms"] = double(bareNs) / 1e6 / double(state.iterations());
    state.counters["ratio"] = bareNs > 0 ? double(fillNs) / double(bareNs) : 0.0;
}
BENCHMARK(BM_VatReturnLayoutFillToBareRatio)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
