// The 2013-layout balance sheet's pages 2 to 8 filled from the books, both
// columns (this year's database and last year's, opened read only by the
// fill), then the closing pass of its 24 totals and the coverage list of
// both columns with its heading, as the form shows it; against the least
// read of what the fill reads: last year's file opened read only, and of
// each year the statement's rules, every chart row with its account, opening
// sides and year's turnovers, and each synthetic account's balance over the
// period (the terms read by synthetic account), stepped through. Each year's
// chart holds 3,000 analytic accounts over the synthetic accounts of the
// statement, with opening balances and debit and credit turnovers in every
// month; rows with account terms have three codes in tbVykaz "SVH" (their
// account, one analytic account, an analytic range).
//
//   ratio     fill time / plain read time, both measured in one run
//             (goal: within 3)
//   fill_ms, read_ms   the two sides per iteration
#include "DbConnection.h"
#include "DbQuery.h"
#include "SQLCommandBase.h"
#include "Svh2013.h"
#include "YearSchemaU.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kAccounts = 3000;

// Rows with codes and the account their codes name.
const struct {
    int riadok;
    const char* ucet;
} kRiadky[] = {
    {4, "091"},   {8, "019"},   {10, "095"},  {12, "092"},  {13, "092"},  {17, "029"},  {19, "095"},  {22, "096"},
    {25, "066"},  {26, "067"},  {27, "066"},  {29, "095"},  {32, "191"},  {33, "192"},  {36, "139"},  {37, "314"},
    {39, "311"},  {40, "316"},  {41, "351"},  {42, "351"},  {43, "354"},  {44, "335"},  {45, "481"},  {47, "311"},
    {48, "316"},  {49, "351"},  {50, "351"},  {51, "354"},  {52, "336"},  {53, "342"},  {54, "371"},  {56, "213"},
    {57, "221"},  {58, "221"},  {59, "251"},  {60, "314"},  {62, "381"},  {63, "382"},  {64, "385"},  {65, "385"},
    {83, "423"},  {90, "451"},  {91, "323"},  {92, "459"},  {93, "323"},  {95, "321"},  {96, "316"},  {97, "476"},
    {98, "471"},  {99, "471"},  {100, "475"}, {101, "478"}, {102, "473"}, {104, "474"}, {105, "481"}, {107, "475"},
    {108, "316"}, {109, "476"}, {110, "361"}, {111, "361"}, {112, "398"}, {113, "479"}, {114, "336"}, {115, "341"},
    {116, "372"}, {117, "473"}, {119, "461"}, {120, "221"}, {122, "383"}, {123, "383"}, {124, "384"}, {125, "384"},
};

// Accounts only the D and C terms read.
const char* const kPevne[] = {"012", "013", "014", "015", "041", "051", "031", "021", "022", "025", "026",
                              "032", "042", "052", "097", "098", "061", "062", "063", "065", "069", "043",
                              "053", "112", "119", "121", "122", "123", "124", "132", "133", "193", "194",
                              "195", "196", "072", "073", "074", "075", "079", "093", "081", "082", "085",
                              "086", "089", "094", "211", "261", "253", "256", "257", "259", "291", "252",
                              "419", "353", "411", "491", "412", "413", "417", "418", "414", "415", "416",
                              "421", "422", "427", "428", "429", "472", "322", "324", "325", "326", "364",
                              "365", "366", "367", "368", "331", "333", "241", "249", "231", "232"};

void naplnitRok(const QString& cesta, int posun)
{
    yearschema::createYearDatabase(cesta);
    db::Connection rok(cesta);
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
        mesiace << QStringLiteral("round((i * 37 + %1 * 11 + %2) % 900 + ((i * 7 + %1) % 100) / 100.0, 2)").arg(m).arg(posun)
                << QStringLiteral("round((i * 53 + %1 * 17 + %2) % 1200 + ((i * 11 + %1) % 100) / 100.0, 2)").arg(m).arg(posun);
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

struct Fixture {
    QTemporaryDir dir;
    QString cestaMinuly;
    db::Connection rok;

    Fixture()
    {
        const QString cesta = dir.filePath(QStringLiteral("WivoDB2014.add"));
        cestaMinuly = dir.filePath(QStringLiteral("WivoDB2013.add"));
        naplnitRok(cesta, 0);
        naplnitRok(cestaMinuly, 5);
        rok.open(cesta);
    }

    // The previous-period boxes of input rows that came out non-zero.
    int fill(qint64* elapsedNs)
    {
        QElapsedTimer timer;
        timer.start();
        svh2013::Texty texty{{QStringLiteral("Edit_MesiacOd"), QStringLiteral("01")},
                             {QStringLiteral("Edit_MesiacDo"), QStringLiteral("12")},
                             {QStringLiteral("Edit_PedObdMesiacOd"), QStringLiteral("01")},
                             {QStringLiteral("Edit_PedObdMesiacDo"), QStringLiteral("12")}};
        svh::Pokrytie pokrytie;
        svh2013::naplnit(rok, cestaMinuly, texty, {}, &pokrytie);
        const QString zoznam = svh::nadpisPokrytia(pokrytie, texty) + svh::textPokrytia(pokrytie, texty);
        benchmark::DoNotOptimize(texty);
        benchmark::DoNotOptimize(zoznam);
        *elapsedNs += timer.nsecsElapsed();
        int nenulove = 0;
        for (auto it = texty.cbegin(); it != texty.cend(); ++it)
            nenulove += !svh2013::jeSucet(svh2013::riadokBoxu(it.key()))
                && (it.key().endsWith(QLatin1String("Netto3")) || it.key().endsWith(QLatin1String("Predch")))
                && it.value() != QLatin1String("0.00");
        return nenulove;
    }

    // What the fill reads of each year, the least way: last year's file
    // opened read only, as the fill opens it; each year's rules of the
    // statement, every chart row with its account, its opening sides and its
    // year's debit and credit turnovers, and the balance of each synthetic
    // account over the opening and the months 1 to 12 (the period's terms;
    // all columns are filled here), stepped through.
    int read(qint64* elapsedNs)
    {
        QStringList ma, dal, zostatok{QStringLiteral("uo.MaDat - uo.Dal")};
        for (int m = 1; m <= 12; ++m) {
            ma << QStringLiteral("uo.") + sqlcmd::maDatColumn(m);
            dal << QStringLiteral("uo.") + sqlcmd::dalColumn(m);
            zostatok << QStringLiteral("uo.%1 - uo.%2").arg(sqlcmd::maDatColumn(m), sqlcmd::dalColumn(m));
        }
        const QString ucty = QStringLiteral("SELECT rp.SyntUcet, rp.AnalyUcet, uo.MaDat, uo.Dal, %1, %2"
                                            " FROM tbUctOsnova uo JOIN tbRozpocUcty rp ON uo.RozpUct_FK = rp.ID")
                                 .arg(ma.join(QLatin1Char('+')), dal.join(QLatin1Char('+')));
        const QString synteticke = QStringLiteral("SELECT rp.SyntUcet, SUM(%1) FROM tbUctOsnova uo"
                                                  " JOIN tbRozpocUcty rp ON uo.RozpUct_FK = rp.ID GROUP BY rp.SyntUcet")
                                       .arg(zostatok.join(QStringLiteral(" + ")));
        QElapsedTimer timer;
        timer.start();
        int riadky = 0;
        db::Connection minulyRok(cestaMinuly, db::OpenMode::ReadOnly);
        for (db::Connection* c : {&rok, &minulyRok}) {
            db::Query pravidla(*c, QStringLiteral("SELECT RiadokCislo, PridelenieSUAU FROM tbVykaz WHERE VykazZnak = 'SVH'"));
            while (pravidla.next()) {
                benchmark::DoNotOptimize(pravidla.value(0));
                benchmark::DoNotOptimize(pravidla.value(1));
            }
            db::Query q(*c, ucty);
            while (q.next()) {
                for (int i = 0; i < 6; ++i)
                    benchmark::DoNotOptimize(q.value(i));
                ++riadky;
            }
            db::Query s(*c, synteticke);
            while (s.next()) {
                benchmark::DoNotOptimize(s.value(0));
                benchmark::DoNotOptimize(s.value(1));
            }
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
    // About 100 input rows with a previous-period box, most of them non-zero.
    if (nenulove < 50)
        state.SkipWithError("the fill left last year's column empty");
}

void checkRead(benchmark::State& state, int riadky)
{
    if (riadky != 2 * kAccounts)
        state.SkipWithError("not every chart row was read");
}

// Both in one run, alternating, with their ratio as a counter.
void BM_BalanceSheet2013FillToReadRatio(benchmark::State& state)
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
BENCHMARK(BM_BalanceSheet2013FillToReadRatio)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

BENCHMARK_MAIN();
