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
#include "DbConnection.h"
#include "DbQuery.h"
#include "VypocetDph2025.h"
#include "YearSchemaU.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kInvoices = 15000;
constexpr int kCash = 3000;
constexpr int kRows = 60000;

const char* const kTypy[] = {"01", "01a", "03", "05", "05a", "07", "09", "09a", "09b", "11", "11a", "11b",
                             "11c", "11d", "11e", "14", "15", "16", "20", "20a", "21", "22", "22a", "23",
                             "23a", "23b", "23c", "24", "26", "28", "29", "30", "31", "34", "36", "37"};

struct Fixture {
    QTemporaryDir dir;
    db::Connection conn;
    dpdph::Obdobie kvartal = dpdph::obdobie(2024, QString(), QStringLiteral("2"));

    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("WivoDB2024.add"));
        yearschema::createYearDatabase(path);
        conn.open(path);
        QStringList typy;
        for (const char* t : kTypy)
            typy << QStringLiteral("(%1, '%2')").arg(typy.size()).arg(QString::fromLatin1(t));
        // Day d of the quarter for nine documents in ten, July for the tenth.
        const QString den = QStringLiteral("iif(i % 10 = 0, date('2024-07-01', '+' || (i % 30) || ' days'),"
                                           " date('2024-04-01', '+' || (i % 91) || ' days'))");
        conn.exec(QStringLiteral("BEGIN;"
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                 " INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, DatumZauct,"
                                 " Zalohova, Storno, OldYear)"
                                 " SELECT i, 50 + i % 4, CAST(i AS TEXT), %2, %2, i % 37 = 0, i % 41 = 0,"
                                 " i % 43 = 0 FROM n;"
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %3)"
                                 " INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, DatumVystav, DatumZauct)"
                                 " SELECT i, 31 + i % 3, i % 2, CAST(i AS TEXT), %2, %2 FROM n;")
                      .arg(kInvoices)
                      .arg(den)
                      .arg(kCash));
        // Five rows in six on invoices, the sixth on cash documents.
        conn.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1),"
                                 " typy(k, t) AS (VALUES %2),"
                                 " r(i, kniha, doklad) AS (SELECT i,"
                                 "   iif(i % 6 = 0, 31 + (1 + i * 7919 % %4) % 3, 50 + (1 + i * 7919 % %3) % 4),"
                                 "   iif(i % 6 = 0, 1 + i * 7919 % %4, 1 + i * 7919 % %3) FROM n)"
                                 " INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, ZakladDane, SumaDPH,"
                                 " OdpDan)"
                                 " SELECT r.i, r.kniha, r.doklad, typy.t, round((r.i % 1000) * 1.37, 2),"
                                 " round((r.i % 997) * 0.23 - iif(r.i % 11 = 0, 50, 0), 2), r.i % 5 = 0"
                                 " FROM r JOIN typy ON typy.k = (r.i * 31 + r.i / 7) % %5;"
                                 "COMMIT;")
                      .arg(kRows)
                      .arg(typy.join(QLatin1Char(',')))
                      .arg(kInvoices)
                      .arg(kCash)
                      .arg(int(std::size(kTypy))));
    }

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
    if (typy != int(std::size(kTypy)))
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
