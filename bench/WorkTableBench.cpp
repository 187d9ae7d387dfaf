// Filling the journal work table from the journal grid query (conversions,
// book marks and account pairs per row, one prepared insert in one
// transaction) against a bare INSERT INTO temp ... SELECT * of the same rows,
// 80,000 entries.
//
//   BM_JournalWorkTableFillToBareRatio
//     ratio     fill time / bare INSERT ... SELECT time, both measured in
//               one run (goal: within 2)
//     fill_ms, bare_ms   the two sides per iteration
#include "ControlTempTableU.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "YearSchemaU.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kEntries = 80000;

struct Fixture {
    QTemporaryDir dir;
    db::Connection conn;
    db::Statement loader;

    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("WivoDB2024.add"));
        yearschema::createYearDatabase(path);
        conn.open(path);
        conn.exec(QStringLiteral(
            "BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)"
            " INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) SELECT i, 200 + i * 7, '00' || (i % 10) FROM n;"
            "INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky) SELECT ID, ID, 'Účet' FROM tbRozpocUcty;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
            " INSERT INTO tbRozpPlan (ID, Prg, PodPrg, Prj, DruhClen, Zdr, Kap, Odd, Skup, Tried, PodTr, Pol, PodP,"
            " DoplRozl) SELECT i, '01', '1', '2', 'D1', '41', '07', '04', '1', '2', '3', 600 + i, '001', i % 5 FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 80000)"
            " INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, PredkTyp_FK, Uct_UctOsn_FK,"
            " Pr_UctOsn_FK, HS, Ciastka, FaktKnih, VarSymb, Fakt_FK, Pr_FaktKnih, Pr_VarSymb, Pr_Fakt_FK,"
            " RozpPlan_FK, Plnenie, CezKniha, OldYear, UctNaMesiac_FK)"
            " SELECT i, 1 + i % 3, i, date('2024-01-01', '+' || (i % 28) || ' days'), 'Zápis číslo ' || i,"
            " iif(i % 4 = 0, 'PK' || (i % 9), NULL), 1 + i % 60, 1 + (i * 7) % 60, iif(i % 5 = 0, 'H1', NULL),"
            " round((i % 10000) * 1.37, 2), iif(i % 2 = 0, 50 + i % 4, NULL), iif(i % 2 = 0, '2024' || i, NULL),"
            " iif(i % 2 = 0, i, NULL), iif(i % 3 = 0, 1, NULL), iif(i % 3 = 0, 'PV' || i, NULL),"
            " iif(i % 3 = 0, i, NULL), iif(i % 7 = 0, 1 + i % 200, NULL), iif(i % 7 = 0, i * 0.5, NULL),"
            " iif(i % 2 = 0, 50 + i % 4, NULL), 0, 1 FROM n;"
            "COMMIT;"));
        loader = CSQLCommand::instance().getUctovDennik2(QString(), QString());
    }

    db::Query openLoader()
    {
        db::Query q(conn, loader.sql);
        if (!loader.positional.isEmpty())
            q.bindAll(loader.positional);
        return q;
    }

    // One fill of the journal work table as a form makes it (create, fill,
    // free); the rows written. elapsedNs gets the time without the count.
    qint64 fillWorkTable(qint64* elapsedNs = nullptr)
    {
        QElapsedTimer timer;
        timer.start();
        auto form = std::make_unique<QObject>();
        CControlTempTable& ctt = CControlTempTable::instance();
        WorkTable* t = ctt.CreateAdsTableUctDennik(conn, form.get(), QStringLiteral("#TempViewDataUctovDennikov"));
        db::Query ds = openLoader();
        ctt.setAdsTableUctDennik(ds, t);
        if (elapsedNs)
            *elapsedNs += timer.nsecsElapsed();
        const qint64 rows = t->rowCount();
        timer.restart();
        form.reset(); // the table goes with its form
        if (elapsedNs)
            *elapsedNs += timer.nsecsElapsed();
        return rows;
    }

    // The same rows copied as they come, into a table made for them.
    qint64 bareCopy(qint64* elapsedNs = nullptr)
    {
        QElapsedTimer timer;
        timer.start();
        conn.exec(QStringLiteral("CREATE TEMP TABLE bare AS SELECT * FROM (") + loader.sql + QStringLiteral(") WHERE 0"));
        db::Query ins(conn, QStringLiteral("INSERT INTO temp.bare SELECT * FROM (") + loader.sql + QLatin1Char(')'));
        if (!loader.positional.isEmpty())
            ins.bindAll(loader.positional);
        const qint64 n = ins.execute();
        conn.exec(QStringLiteral("DROP TABLE temp.bare"));
        if (elapsedNs)
            *elapsedNs += timer.nsecsElapsed();
        return n;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void check(benchmark::State& state, qint64 rows)
{
    if (rows != kEntries)
        state.SkipWithError("not every entry was copied");
}

void BM_FillJournalWorkTable(benchmark::State& state)
{
    ui::ScriptedMessages scripted; // a failure is recorded, never shown
    Fixture& f = fixture();
    for (auto _ : state)
        check(state, f.fillWorkTable());
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_FillJournalWorkTable)->Unit(benchmark::kMillisecond);

void BM_BareInsertSelect(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        check(state, f.bareCopy());
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_BareInsertSelect)->Unit(benchmark::kMillisecond);

// Both in one run, alternating, with their ratio as a counter (goal: within 2).
void BM_JournalWorkTableFillToBareRatio(benchmark::State& state)
{
    ui::ScriptedMessages scripted;
    Fixture& f = fixture();
    qint64 fillNs = 0, bareNs = 0;
    for (auto _ : state) {
        check(state, f.fillWorkTable(&fillNs));
        check(state, f.bareCopy(&bareNs));
    }
    state.counters["fill_ms"] = double(fillNs) / 1e6 / double(state.iterations());
    state.counters["bare_ms"] = double(bareNs) / 1e6 / double(state.iterations());
    state.counters["ratio"] = bareNs > 0 ? double(fillNs) / double(bareNs) : 0.0;
}
BENCHMARK(BM_JournalWorkTableFillToBareRatio)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
