// The balance sheet's pages 2 to 9 filled from the books as the form fills
// them (one account sums object, the eight page fills, every sum row, then
// the coverage list of both columns with its heading), against the least
// read of what the fill reads: the statement's rules and every chart row
// with its account, opening sides and year's turnovers (a balance sheet
// reads every class), stepped through. The chart holds 3,000 analytic
// accounts over the synthetic accounts of the statement, with opening
// balances and debit and credit turnovers in every month; every leaf row has
// three codes in tbVykaz "SVH" (its account, one analytic account, an
// analytic range).
//
//   ratio     fill time / plain read time, both measured in one run
//             (goal: within 3)
//   fill_ms, read_ms   the two sides per iteration
#include "DbConnection.h"
#include "DbQuery.h"
#include "SQLCommandBase.h"
#include "SvhPokrytie.h"
#include "SvhVypocet.h"
#include "YearSchemaU.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <iterator>

namespace {

constexpr int kAccounts = 3000;

// Each leaf row and the account its codes name.
const struct {
    int riadok;
    const char* ucet;
} kRiadky[] = {
    {4, "012"},   {5, "013"},   {6, "014"},   {7, "015"},   {8, "019"},   {9, "041"},   {10, "095"},  {12, "092"},
    {13, "092"},  {14, "092"},  {15, "092"},  {16, "092"},  {17, "029"},  {18, "094"},  {19, "095"},  {20, "097"},
    {22, "061"},  {23, "062"},  {24, "063"},  {25, "066"},  {26, "066"},  {27, "067"},  {28, "065"},  {29, "069"},
    {30, "221"},  {31, "096"},  {32, "095"},  {35, "119"},  {36, "121"},  {37, "123"},  {38, "124"},  {39, "139"},
    {40, "314"},  {43, "311"},  {44, "311"},  {45, "311"},  {46, "316"},  {47, "351"},  {48, "351"},  {49, "354"},
    {50, "373"},  {51, "335"},  {52, "481"},  {55, "311"},  {56, "311"},  {57, "311"},  {58, "316"},  {59, "351"},
    {60, "351"},  {61, "354"},  {62, "336"},  {63, "391"},  {64, "376"},  {65, "378"},  {67, "251"},  {68, "253"},
    {69, "252"},  {70, "314"},  {72, "211"},  {73, "221"},  {75, "381"},  {76, "382"},  {77, "385"},  {78, "385"},
    {82, "411"},  {83, "419"},  {84, "353"},  {85, "412"},  {86, "413"},  {88, "417"},  {89, "421"},  {91, "423"},
    {92, "427"},  {94, "414"},  {95, "415"},  {96, "416"},  {98, "428"},  {99, "429"},  {104, "321"}, {105, "321"},
    {106, "321"}, {107, "316"}, {108, "471"}, {109, "471"}, {110, "479"}, {111, "475"}, {112, "478"}, {113, "473"},
    {114, "472"}, {115, "336"}, {116, "377"}, {117, "481"}, {119, "451"}, {120, "459"}, {121, "461"}, {124, "321"},
    {125, "322"}, {126, "324"}, {127, "316"}, {128, "361"}, {129, "471"}, {130, "398"}, {131, "331"}, {132, "336"},
    {133, "342"}, {134, "373"}, {135, "379"}, {137, "323"}, {138, "459"}, {139, "461"}, {140, "473"}, {142, "383"},
    {143, "383"}, {144, "384"}, {145, "384"},
};

// Accounts only the fixed terms read.
const char* const kPevne[] = {"021", "022", "025", "026", "031", "032", "042", "043", "051", "052", "053", "072",
                              "073", "074", "075", "079", "081", "082", "085", "086", "089", "093", "098", "112",
                              "122", "132", "133", "191", "192", "193", "194", "195", "196", "213", "231", "232",
                              "241", "249", "255", "259", "261", "291", "341", "343", "364", "365", "366", "367",
                              "368", "333", "418", "422", "491"};

struct Fixture {
    QTemporaryDir dir;
    db::Connection rok;
    int uctyCelkom = 0;

    Fixture()
    {
        const QString cesta = dir.filePath(QStringLiteral("WivoDB2024.add"));
        yearschema::createYearDatabase(cesta);
        rok.open(cesta);

        QStringList synteticke;
        for (const auto& r : kRiadky)
            if (!synteticke.contains(QLatin1String(r.ucet)))
                synteticke << QString::fromLatin1(r.ucet);
        for (const char* u : kPevne)
            if (!synteticke.contains(QLatin1String(u)))
                synteticke << QString::fromLatin1(u);
        QStringList synt, stlpce, mesiace;
        for (int k = 0; k < synteticke.size(); ++k)
            synt << QStringLiteral("(%1, '%2')").arg(k).arg(synteticke.at(k));
        for (int m = 1; m <= 12; ++m) {
            stlpce << sqlcmd::maDatColumn(m) << sqlcmd::dalColumn(m);
            mesiace << QStringLiteral("round((i * 37 + %1 * 11) % 900 + ((i * 7 + %1) % 100) / 100.0, 2)").arg(m)
                    << QStringLiteral("round((i * 53 + %1 * 17) % 1200 + ((i * 11 + %1) % 100) / 100.0, 2)").arg(m);
        }
        rok.exec(QStringLiteral("BEGIN;"
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1),"
                                " s(k, su) AS (VALUES %2)"
                                " INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet)"
                                " SELECT i, s.su, substr('00' || (i / %3 + 1), -3) FROM n JOIN s ON s.k = i % %3;"
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                " INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal, %4)"
                                " SELECT i, i, 'Účet ' || i, 'A', (i * 13) % 5000, (i * 29) % 4000, %5 FROM n;"
                                "COMMIT;")
                     .arg(kAccounts)
                     .arg(synt.join(QLatin1Char(',')))
                     .arg(synteticke.size())
                     .arg(stlpce.join(QStringLiteral(", ")), mesiace.join(QStringLiteral(", "))));

        rok.exec(QStringLiteral("DELETE FROM tbVykaz"));
        int id = 0;
        for (const auto& r : kRiadky) {
            const QString u = QString::fromLatin1(r.ucet);
            rok.execute({QStringLiteral("INSERT INTO tbVykaz (ID, VykazZnak, Text, RiadokCislo, PridelenieSUAU)"
                                        " VALUES (?, 'SVH', 'Riadok', ?, ?)"),
                         {++id, QStringLiteral("%1").arg(r.riadok, 3, 10, QLatin1Char('0')),
                          QStringLiteral("%1, %1%2, %1010-099").arg(u).arg(1 + r.riadok % 9, 3, 10, QLatin1Char('0'))}});
        }
    }

    // The leaf boxes that came out non-zero.
    int fill(qint64* elapsedNs)
    {
        QElapsedTimer timer;
        timer.start();
        svh::Texty texty;
        svh::Sumy sumy(rok, QStringLiteral("12"));
        for (int strana = 2; strana <= 9; ++strana)
            svh::fillStrana(strana, sumy, texty);
        svh::prepocitatVsetko(texty);
        svh::Pokrytie pokrytie;
        svh::pridatStlpec(pokrytie, sumy, true, QStringLiteral("bežné obdobie"),
                          svh::nazovBoxu(100, QStringLiteral("Bezne")));
        svh::pridatStlpec(pokrytie, sumy, false, QStringLiteral("predchádzajúce obdobie"),
                          svh::nazovBoxu(100, QStringLiteral("Predch")));
        const QString zoznam = svh::nadpisPokrytia(pokrytie, texty) + svh::textPokrytia(pokrytie, texty);
        benchmark::DoNotOptimize(texty);
        benchmark::DoNotOptimize(zoznam);
        *elapsedNs += timer.nsecsElapsed();
        int nenulove = 0;
        for (auto it = texty.cbegin(); it != texty.cend(); ++it)
            nenulove += !svh::jeSucet(svh::riadokMena(it.key())) && it.value() != QLatin1String("0.00");
        return nenulove;
    }

    // What the fill reads, the least way: the statement's rules, and every
    // chart row with its account, its opening sides and its year's debit
    // and credit turnovers (filled in every row here), stepped through.
    int read(qint64* elapsedNs)
    {
        QStringList ma, dal;
        for (int m = 1; m <= 12; ++m) {
            ma << QStringLiteral("uo.") + sqlcmd::maDatColumn(m);
            dal << QStringLiteral("uo.") + sqlcmd::dalColumn(m);
        }
        const QString ucty = QStringLiteral("SELECT rp.SyntUcet, rp.AnalyUcet, uo.MaDat, uo.Dal, %1, %2"
                                            " FROM tbUctOsnova uo JOIN tbRozpocUcty rp ON uo.RozpUct_FK = rp.ID")
                                 .arg(ma.join(QLatin1Char('+')), dal.join(QLatin1Char('+')));
        QElapsedTimer timer;
        timer.start();
        int riadky = 0;
        db::Query pravidla(rok, QStringLiteral("SELECT RiadokCislo, PridelenieSUAU FROM tbVykaz WHERE VykazZnak = 'SVH'"));
        while (pravidla.next()) {
            benchmark::DoNotOptimize(pravidla.value(0));
            benchmark::DoNotOptimize(pravidla.value(1));
        }
        db::Query q(rok, ucty);
        while (q.next()) {
            for (int i = 0; i < 6; ++i)
                benchmark::DoNotOptimize(q.value(i));
            ++riadky;
        }
        *elapsedNs += timer.nsecsElapsed();
        return riadky;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void checkFill(benchmark::State& state, int nenulove)
{
    // About 115 leaf rows, most with two or four non-zero boxes.
    if (nenulove < 150)
        state.SkipWithError("the fill left rows empty");
}

void checkRead(benchmark::State& state, int riadky)
{
    if (riadky != kAccounts)
        state.SkipWithError("not every chart row was read");
}

void BM_FillPages2To9(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 ns = 0;
    for (auto _ : state)
        checkFill(state, f.fill(&ns));
}
BENCHMARK(BM_FillPages2To9)->Unit(benchmark::kMillisecond);

void BM_PlainBalanceRead(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 ns = 0;
    for (auto _ : state)
        checkRead(state, f.read(&ns));
}
BENCHMARK(BM_PlainBalanceRead)->Unit(benchmark::kMillisecond);

// Both in one run, alternating, with their ratio as a counter.
void BM_BalanceSheetFillToReadRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 fillNs = 0, readNs = 0;
    for (auto _ : state) {
        checkFill(state, f.fill(&fillNs));
        checkRead(state, f.read(&readNs));
    }
    state.counters["fill_ms"] = double(fillNs) / 1e6 / double(state.iterations());
    state.counters["read_ms"] = double(readNs) / 1e6 / double(state.iterations());
    state.counters["ratio"] = readNs > 0 ? double(fillNs) / double(readNs) : 0.0;
}
BENCHMARK(BM_BalanceSheetFillToReadRatio)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

BENCHMARK_MAIN();
