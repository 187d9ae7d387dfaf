// The customers' statement (every state, every partner, any days after due)
// stepped through over two years of 100 issued invoices each, paid through
// the bank journal in entries of 10.00, one of which is taken back by a
// reversal (-10.00) in the middle of them: 10 entries per invoice in the one
// year, 100 in the other. Every invoice thus has its payments judged by the
// rule of the payments that stand (the reversal takes back the payment
// before it), the payments of one size of each invoice all in one group.
//
// BM_CustomerStatementPaymentsGrowth: the statement of the year of 100
// entries per invoice against that of 10, both measured in one run.
//   growth    100 per invoice / 10 per invoice (goal: within 11, linear in
//             the payments)
//   ms10, ms100           the two statements per iteration
//   rows10, rows100       their rows (each invoice and the lines of its
//                         payments that stand)
#include "BenchSupport.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "SQLCommandU.h"
#include "SqlFunctionsU.h"
#include "YearSchemaU.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kInvoices = 100;

// A year of kInvoices issued invoices of 10.00 x (payments - 2), each
// posted through its book and paid by `payments` bank entries of 10.00 a
// day apart, the middle one -10.00.
struct Year {
    QTemporaryDir dir;
    db::Connection conn;
    db::Statement statement;

    explicit Year(int payments)
    {
        const QString path = dir.filePath(QStringLiteral("WivoDB2024.add"));
        yearschema::createYearDatabase(path);
        conn.open(path);
        conn.exec(QStringLiteral(
                      "BEGIN;"
                      "INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES"
                      " (1, '311', '000'), (3, '221', '000'), (4, '602', '000');"
                      "INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                      " SELECT ID, ID, 'Účet ' || SyntUcet, 'A', 0, 0 FROM tbRozpocUcty;"
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)"
                      " INSERT INTO tbObchPart (ID, Nazov, Ico) SELECT i, 'Odberateľ ' || i,"
                      " substr('00000000' || (i * 7919), -8) FROM n;"
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                      " INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumVystav, DatumSplat,"
                      " DatumZauct, SumBezDph, SumaDph, SumSDph, VarSymb, Popis, ObchPartn_FK, OldYear, Storno,"
                      " Zalohova, Uhrada)"
                      " SELECT i, 51, substr('0000000000' || i, -10), '2024-01-02', '2024-01-02', '2024-01-16',"
                      " '2024-01-02', 10.0 * (%2 - 2), 0, 10.0 * (%2 - 2), substr('0000000000' || i, -10),"
                      " 'Faktúra ' || i, 1 + i % 10, 0, 0, 0, 0 FROM n;"
                      "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK,"
                      " Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
                      " SELECT ID, 51, ID, DatumZauct, 'Zaúčtovanie', 1, 4, SumSDph, 51, ID, 0, 0, 51, 0, 1"
                      " FROM tbKnihFaktur;"
                      "WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < %2 - 1)"
                      " INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK,"
                      " Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
                      " SELECT %1 + kf.ID * %2 + n.k, 2, kf.ID * %2 + n.k, date('2024-01-05', '+' || n.k || ' days'),"
                      " 'Úhrada', 3, 1, iif(n.k = %2 / 2, -10.0, 10.0), 0, 0, 51, kf.ID, 2, 0, 1"
                      " FROM tbKnihFaktur kf CROSS JOIN n;"
                      "COMMIT;")
                      .arg(kInvoices)
                      .arg(payments));
        const QString ano = QStringLiteral("Áno");
        statement = CSQLCommand::instance().getTlacSaldoKontoOdberatelia(
            QStringLiteral("01.01.2024"), QStringLiteral("01.01.2025"), ano, ano, ano, QStringLiteral("-100000"),
            QStringLiteral("100000"), QStringLiteral("00000000"), QDate(2025, 1, 15));
    }

    // The statement stepped through; its rows.
    qint64 step(qint64* ns)
    {
        QElapsedTimer timer;
        timer.start();
        db::Query q = sqlcmd::openQuery(conn, statement);
        qint64 rows = 0;
        while (q.next())
            ++rows;
        *ns += timer.nsecsElapsed();
        return rows;
    }
};

struct Fixture {
    Fixture()
    {
        registerProgramSqlFunctions();
        yearschema::registerYearDbFunctions();
        desat = std::make_unique<Year>(10);
        sto = std::make_unique<Year>(100);
    }
    std::unique_ptr<Year> desat;
    std::unique_ptr<Year> sto;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_CustomerStatementPaymentsGrowth(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 ns10 = 0, ns100 = 0, rows10 = 0, rows100 = 0;
    int turn = 0;
    for (auto _ : state)
        bench::inTurn(turn, [&] { rows10 = f.desat->step(&ns10); }, [&] { rows100 = f.sto->step(&ns100); });
    // Each invoice and its payments that stand: all but the reversal and
    // the payment it takes back.
    if (rows10 != kInvoices * (1 + 10 - 2) || rows100 != kInvoices * (1 + 100 - 2))
        state.SkipWithError("the statements do not list the payments that stand");
    state.counters["ms10"] = bench::ms(ns10, state);
    state.counters["ms100"] = bench::ms(ns100, state);
    state.counters["rows10"] = double(rows10);
    state.counters["rows100"] = double(rows100);
    state.counters["growth"] = ns10 > 0 ? double(ns100) / double(ns10) : 0.0;
}
BENCHMARK(BM_CustomerStatementPaymentsGrowth)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
