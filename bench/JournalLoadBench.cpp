// Loading one journal-month into the journal form's work table, as the form
// does it (TFUctKniha::naplnitTabulku: the work table made, filled from the
// journal grid query with book marks and account pairs per row, its amounts
// written "#0.00", then dropped), against a bare INSERT INTO temp ... SELECT
// of the same rows into a table made for them (then dropped). The year holds
// 100,000 entries; the journal's open month 3,000 of them.
//
//   ratio     form load time / bare copy time, both measured in one run
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "SqlFunctionsU.h"
#include "TFUctKniha.h"
#include "WorkTableU.h"
#include "YearSchemaU.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kEntries = 100000;
constexpr int kJournalMonth = 3000; // journal 5 in January, the open month
constexpr int kJournal = 5;
const QString kTable = QStringLiteral("#TempViewDataUctovDennikov");

struct Fixture {
    QTemporaryDir dir;
    db::Connection conn;
    db::Statement loader;

    Fixture()
    {
        registerProgramSqlFunctions();
        const QString path = dir.filePath(QStringLiteral("WivoDB2024.add"));
        yearschema::createYearDatabase(path);
        conn.open(path);
        // The first 3,000 entries are journal 5's January; the others spread
        // over nine journals and twelve months, none of them journal 5's January.
        conn.exec(QStringLiteral(
            "BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)"
            " INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) SELECT i, 200 + i * 7, '00' || (i % 10) FROM n;"
            "INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky) SELECT ID, ID, 'Účet' FROM tbRozpocUcty;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
            " INSERT INTO tbRozpPlan (ID, Prg, PodPrg, Prj, DruhClen, Zdr, Kap, Odd, Skup, Tried, PodTr, Pol, PodP,"
            " DoplRozl) SELECT i, '01', '1', '2', 'D1', '41', '07', '04', '1', '2', '3', 600 + i, '001', i % 5 FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000),"
            " e(i, dennik, mesiac) AS (SELECT i, iif(i <= 3000, 5, 1 + i % 9),"
            " iif(i <= 3000, 1, iif(1 + i % 9 = 5 AND 1 + (i / 9) % 12 = 1, 2, 1 + (i / 9) % 12)) FROM n)"
            " INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, PredkTyp_FK, Uct_UctOsn_FK,"
            " Pr_UctOsn_FK, HS, Ciastka, FaktKnih, VarSymb, Fakt_FK, Pr_FaktKnih, Pr_VarSymb, Pr_Fakt_FK,"
            " RozpPlan_FK, Plnenie, CezKniha, OldYear, UctNaMesiac_FK)"
            " SELECT i, dennik, 1 + i % 700, date('2024-01-01', '+' || (mesiac - 1) || ' months', '+' || (i % 28) || ' days'),"
            " 'Zápis číslo ' || i, iif(i % 4 = 0, 'PK' || (i % 9), NULL), 1 + i % 60, 1 + (i * 7) % 60,"
            " iif(i % 5 = 0, 'H1', NULL), round((i % 10000) * 1.37, 2), iif(i % 2 = 0, 50 + i % 4, NULL),"
            " iif(i % 2 = 0, '2024' || i, NULL), iif(i % 2 = 0, i, NULL), iif(i % 3 = 0, 31, NULL),"
            " iif(i % 3 = 0, 'PV' || i, NULL), iif(i % 3 = 0, i, NULL), iif(i % 7 = 0, 1 + i % 200, NULL),"
            " iif(i % 7 = 0, i * 0.5, NULL), iif(i % 2 = 0, 50 + i % 4, NULL), 0, mesiac FROM e;"
            "COMMIT;"));
        loader = CSQLCommand::instance().getUctovDennik2(QString::number(kJournal), QString());
    }

    // The form's load: made, filled and formatted; then dropped with its owner.
    qint64 formLoad(qint64* elapsedNs)
    {
        QElapsedTimer timer;
        timer.start();
        auto owner = std::make_unique<QObject>();
        WorkTable* table = TFUctKniha::naplnitTabulku(conn, owner.get(), kTable, kJournal);
        const qint64 ns = timer.nsecsElapsed();
        const qint64 rows = table->rowCount();
        timer.restart();
        owner.reset();
        *elapsedNs += ns + timer.nsecsElapsed();
        return rows;
    }

    // The same rows copied as they come into a table made for them.
    qint64 bareCopy(qint64* elapsedNs)
    {
        QElapsedTimer timer;
        timer.start();
        db::Query make(conn, QStringLiteral("CREATE TEMP TABLE bare AS SELECT * FROM (") + loader.sql
                                 + QStringLiteral(") WHERE 0"));
        make.bindAll(loader.positional);
        make.execute();
        db::Query ins(conn, QStringLiteral("INSERT INTO temp.bare SELECT * FROM (") + loader.sql + QLatin1Char(')'));
        ins.bindAll(loader.positional);
        const qint64 n = ins.execute();
        conn.exec(QStringLiteral("DROP TABLE temp.bare"));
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
    if (rows != kJournalMonth)
        state.SkipWithError(("the journal-month has " + std::to_string(rows) + " rows").c_str());
}

// Both sides in one run, alternating, with their ratio (goal: within 3).
void BM_JournalLoadToBareRatio(benchmark::State& state)
{
    ui::ScriptedMessages scripted; // a failure is recorded, never shown
    Fixture& f = fixture();
    qint64 loadNs = 0, bareNs = 0;
    for (auto _ : state) {
        check(state, f.formLoad(&loadNs));
        check(state, f.bareCopy(&bareNs));
    }
    state.counters["load_ms"] = double(loadNs) / 1e6 / double(state.iterations());
    state.counters["bare_ms"] = double(bareNs) / 1e6 / double(state.iterations());
    state.counters["ratio"] = bareNs > 0 ? double(loadNs) / double(bareNs) : 0.0;
    if (!scripted.shown().isEmpty())
        state.SkipWithError(scripted.shown().first().text.toStdString().c_str());
}
BENCHMARK(BM_JournalLoadToBareRatio)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
