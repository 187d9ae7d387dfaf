// The account card over a year of 100,000 journal entries, 20,000 of them on
// the account (on either side, some on both): the card's lines (getKonta),
// its turnovers (getSumKonta) and its brought-forward balance
// (getPocStavFromUctOsnova), stepped through, against a bare SELECT of the
// same entries through the journal's account indexes in the same order, read
// as stored.
//
//   ratio   card time / bare SELECT time, both measured in one run (goal: within 2)
//   rows, card_ms, bare_ms, lines_ms (the lines alone)
#include "DbConnection.h"
#include "DbQuery.h"
#include "SQLCommandU.h"
#include "SqlFunctionsU.h"
#include "YearSchemaU.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kEntries = 100000;
constexpr int kOnAccount = 20000; // every fifth entry

struct Fixture {
    QTemporaryDir dir;
    db::Connection conn;

    Fixture()
    {
        registerProgramSqlFunctions();
        yearschema::registerYearDbFunctions();
        const QString path = dir.filePath(QStringLiteral("WivoDB2024.add"));
        yearschema::createYearDatabase(path);
        conn.open(path);
        // Account 1 is the card's; entry i is on it when i % 5 = 0, on the
        // debit side when i % 10 = 0, else on the credit side, and on both
        // sides when i % 1000 = 0.
        conn.exec(QStringLiteral(
                      "BEGIN;"
                      "DELETE FROM tbUctOsnova; DELETE FROM tbRozpocUcty;"
                      "INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES"
                      " (1, '221', '001'), (2, '311', '000'), (3, '321', '000'), (4, '602', '000'), (5, '501', '000');"
                      "INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                      " SELECT ID, ID, 'Účet ' || SyntUcet, 'A', 100, 0 FROM tbRozpocUcty;"
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1),"
                      " e(i, d) AS (SELECT i, date('2024-01-01', '+' || (i % 365) || ' days') FROM n)"
                      " INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK,"
                      " Ciastka, CezKniha, OldYear, UctNaMesiac_FK)"
                      " SELECT i, 2, i, d, 'Doklad číslo ' || i,"
                      " iif(i % 10 = 0 OR i % 1000 = 0, 1, 2 + i % 2), iif(i % 10 = 5 OR i % 1000 = 0, 1, 4 + i % 2),"
                      " round(10 + (i % 997) * 1.5, 2), 2, 0, CAST(strftime('%m', d) AS INTEGER) FROM e;"
                      "COMMIT;")
                      .arg(kEntries));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

qint64 step(db::Connection& conn, const db::Statement& st, qint64* rows = nullptr)
{
    db::Query q = sqlcmd::openQuery(conn, st);
    qint64 n = 0;
    while (q.next()) {
        for (int c = 0; c < q.columnCount(); ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++n;
    }
    if (rows)
        *rows = n;
    return n;
}

void BM_AccountCardToBareRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    const CSQLCommand& sql = CSQLCommand::instance();
    const QString id = QStringLiteral("1"), od = QStringLiteral("01.01.2024"), po = QStringLiteral("01.01.2025");
    const db::Statement bare{
        QStringLiteral("SELECT ud.ID, ud.Dennik_FK, ud.Cislo, ud.Datum, ud.Ciastka, ud.Uct_UctOsn_FK, ud.Pr_UctOsn_FK,"
                       " ud.Popis FROM tbUctovDennik ud WHERE ud.ID IN ("
                       "SELECT ID FROM tbUctovDennik WHERE Uct_UctOsn_FK = ?1 UNION"
                       " SELECT ID FROM tbUctovDennik WHERE Pr_UctOsn_FK = ?1) ORDER BY ud.Datum, ud.ID"),
        {1},
        {}};
    qint64 cardNs = 0, bareNs = 0, linesNs = 0, rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        step(f.conn, sql.getKonta(id, od, po), &rows);
        linesNs += t.nsecsElapsed();
        step(f.conn, sql.getSumKonta(id, od, po));
        step(f.conn, sql.getPocStavFromUctOsnova(id, od, po));
        cardNs += t.nsecsElapsed();
        t.restart();
        step(f.conn, bare);
        bareNs += t.nsecsElapsed();
    }
    const double n = double(state.iterations());
    state.counters["rows"] = double(rows);
    state.counters["card_ms"] = double(cardNs) / 1e6 / n;
    state.counters["bare_ms"] = double(bareNs) / 1e6 / n;
    state.counters["lines_ms"] = double(linesNs) / 1e6 / n;
    state.counters["ratio"] = bareNs > 0 ? double(cardNs) / double(bareNs) : 0.0;
    if (rows != kOnAccount)
        state.SkipWithError("the card does not list every entry of the account");
}
BENCHMARK(BM_AccountCardToBareRatio)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
