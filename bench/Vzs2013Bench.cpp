// Both columns of the 2013-layout profit and loss statement (this year's
// rows from its books through the page fills, last year's from last year's
// database read-only with this year's rules, then the sum rows of each),
// against the least read of what the fill reads, in the same run: each
// year's rows of the statement's rules and its chart rows of classes 5 and 6
// with their opening sides and year's turnovers (the statement reads no
// other class), stepped through. Each
// year's chart holds 2,000 analytic accounts over the synthetic accounts of
// the statement's rows and some balance sheet ones, with debit and credit
// turnovers in every month; this year's rules assign codes to rows 02, 09,
// 30, 31 and 32.
//
//   ratio     fill time / plain read time, both measured in one run
//             (goal: within 3)
//   fill_ms, read_ms   the two sides per iteration
#include "DbConnection.h"
#include "DbQuery.h"
#include "SQLCommandBase.h"
#include "Vzs2013.h"
#include "VzsVypocet.h"
#include "YearSchemaU.h"

#include <QElapsedTimer>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kAccounts = 2000;

const char* const kSynteticke[] = {
    "601", "602", "604", "606", "607", "611", "612", "613", "614", "621", "622", "623", "624", "641", "642",
    "644", "645", "646", "648", "655", "657", "661", "662", "663", "664", "665", "666", "667", "668", "501",
    "502", "503", "504", "505", "507", "511", "512", "513", "518", "521", "522", "523", "524", "525", "526",
    "527", "528", "531", "532", "538", "541", "542", "543", "544", "545", "546", "547", "548", "549", "551",
    "553", "555", "557", "561", "562", "563", "564", "565", "566", "567", "568", "569", "591", "592", "595",
    "596", "597", "598", "697", "698", "682", "582", "593", "594", "211", "221", "311", "321", "331", "336", "343", "395", "013", "022", "112", "131",
};

// The chart rows of classes 5 and 6 (row i is of synthetic account i % count).
int triedy56()
{
    int n = 0;
    for (int i = 1; i <= kAccounts; ++i) {
        const char c = kSynteticke[i % int(std::size(kSynteticke))][0];
        n += c == '5' || c == '6';
    }
    return n;
}

// A year database at path with the chart above; seed varies the amounts.
void naplnRok(db::Connection& conn, int seed)
{
    QStringList synt, mesiace;
    int k = 0;
    for (const char* s : kSynteticke)
        synt << QStringLiteral("(%1, '%2')").arg(k++).arg(QString::fromLatin1(s));
    QStringList stlpce;
    for (int m = 1; m <= 12; ++m) {
        stlpce << sqlcmd::maDatColumn(m) << sqlcmd::dalColumn(m);
        mesiace << QStringLiteral("round((i * 37 + %1 * 11 + %2) % 900 + ((i * 7 + %1) % 100) / 100.0, 2)")
                       .arg(m)
                       .arg(seed)
                << QStringLiteral("round((i * 53 + %1 * 17 + %2) % 1200 + ((i * 11 + %1) % 100) / 100.0, 2)")
                       .arg(m)
                       .arg(seed);
    }
    conn.exec(QStringLiteral("BEGIN;"
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1),"
                             " s(k, su) AS (VALUES %2)"
                             " INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet)"
                             " SELECT i, s.su, substr('00' || (i / %3 + 1), -3) FROM n JOIN s ON s.k = i % %3;"
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                             " INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal, %4)"
                             " SELECT i, i, 'Účet ' || i, 'A', iif(i % 7 = 0, i % 500, 0), iif(i % 11 = 0, i % 300, 0),"
                             " %5 FROM n;"
                             "COMMIT;")
                  .arg(kAccounts)
                  .arg(synt.join(QLatin1Char(',')))
                  .arg(int(std::size(kSynteticke)))
                  .arg(stlpce.join(QStringLiteral(", ")), mesiace.join(QStringLiteral(", "))));
}

struct Fixture {
    QTemporaryDir dir;
    db::Connection tento;
    db::Connection minuly;

    Fixture()
    {
        const QString cestaMinuly = dir.filePath(QStringLiteral("WivoDB2013.add"));
        yearschema::createYearDatabase(cestaMinuly);
        {
            db::Connection c(cestaMinuly);
            naplnRok(c, 3);
        }
        minuly.open(cestaMinuly, db::OpenMode::ReadOnly);

        const QString cesta = dir.filePath(QStringLiteral("WivoDB2014.add"));
        yearschema::createYearDatabase(cesta);
        tento.open(cesta);
        naplnRok(tento, 0);
        tento.exec(QStringLiteral("INSERT INTO tbVykaz (ID, VykazZnak, RiadokCislo, PridelenieSUAU) VALUES"
                                  " (1, 'VZS', '02', '505001-010, 505011'), (2, 'VZS', '09', '505012-020'),"
                                  " (3, 'VZS', '30', '665001-005'), (4, 'VZS', '31', '665006, 665007'),"
                                  " (5, 'VZS', '32', '665010-020')"));
    }

    // Both columns as the form fills them; the account rows that came out
    // non-zero.
    int fill(qint64* elapsedNs)
    {
        QElapsedTimer timer;
        timer.start();
        vzs2013::Texty t;
        t.insert(QStringLiteral("Edit_DanIC"), QStringLiteral("2020123456"));
        vzs2013::Knihy knihy(tento, tento);
        vzs2013::fillTabSheet2(t, knihy);
        vzs2013::fillTabSheet3(t, knihy);
        vzs2013::fillTabSheet4(t, knihy);
        const QMap<int, double> predch = vzs2013::hodnotyRiadkov(minuly, tento);
        for (auto it = predch.cbegin(); it != predch.cend(); ++it)
            t[vzs2013::nazovBoxu(it.key(), 2)] = vzs::format00(it.value());
        vzs2013::recalcColumn(t, 2);
        int nenulove = 0;
        for (int r = 1; r <= 61; ++r)
            for (int s = 1; s <= 2; ++s)
                nenulove += !vzs2013::jeSucet(r) && t.value(vzs2013::nazovBoxu(r, s)) != QLatin1String("0.00");
        benchmark::DoNotOptimize(t);
        *elapsedNs += timer.nsecsElapsed();
        return nenulove;
    }

    // What the statement reads of each year, the least way: the rules'
    // rows of the statement, and the chart rows of classes 5 and 6 with
    // their opening sides and their year's debit and credit turnovers
    // (filled in every row here), stepped through.
    int read(qint64* elapsedNs)
    {
        QStringList ma, dal;
        for (int m = 1; m <= 12; ++m) {
            ma << QStringLiteral("uo.") + sqlcmd::maDatColumn(m);
            dal << QStringLiteral("uo.") + sqlcmd::dalColumn(m);
        }
        const QString ucty = QStringLiteral("SELECT rp.SyntUcet, rp.AnalyUcet, %1, %2, uo.MaDat, uo.Dal"
                                            " FROM tbUctOsnova uo JOIN tbRozpocUcty rp ON uo.RozpUct_FK = rp.ID"
                                            " WHERE rp.SyntUcet >= '5' AND rp.SyntUcet < '7'")
                                 .arg(ma.join(QLatin1Char('+')), dal.join(QLatin1Char('+')));
        QElapsedTimer timer;
        timer.start();
        int riadky = 0;
        for (db::Connection* c : {&tento, &minuly}) {
            db::Query pravidla(tento, QStringLiteral("SELECT RiadokCislo, PridelenieSUAU FROM tbVykaz WHERE VykazZnak = 'VZS'"));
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
    // 45 account rows per column.
    if (nenulove < 85)
        state.SkipWithError("the fill left rows empty");
}

void checkRead(benchmark::State& state, int riadky)
{
    if (riadky != 2 * triedy56())
        state.SkipWithError("not every chart row of classes 5 and 6 was read");
}

void BM_Vzs2013FillBothColumns(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 ns = 0;
    for (auto _ : state)
        checkFill(state, f.fill(&ns));
}
BENCHMARK(BM_Vzs2013FillBothColumns)->Unit(benchmark::kMillisecond);

void BM_Vzs2013PlainChartRead(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 ns = 0;
    for (auto _ : state)
        checkRead(state, f.read(&ns));
}
BENCHMARK(BM_Vzs2013PlainChartRead)->Unit(benchmark::kMillisecond);

// Both in one run, alternating, with their ratio as a counter.
void BM_Vzs2013FillToReadRatio(benchmark::State& state)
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
BENCHMARK(BM_Vzs2013FillToReadRatio)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

BENCHMARK_MAIN();
