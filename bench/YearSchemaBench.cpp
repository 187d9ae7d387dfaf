// Inserting a year's worth of journal entries in one transaction: into
// tbUctovDennik with everything the database keeps up to date (change
// stamps, SynchTables, month turnovers, paid amounts), and the same rows into
// a copy of the table with the same indexes but no triggers. Each runs on a
// connection as it opens, and on one whose temporary files are kept in
// memory (argument 1): a statement that fires triggers inside a transaction
// keeps a statement journal, which otherwise spills into a temporary file.
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "TableDef.h"
#include "YearSchemaU.h"

#include <QFile>
#include <QTemporaryDir>
#include <QVariantList>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kEntries = 50000;
constexpr int kAccounts = 60;
constexpr int kInvoicesPerBook = 1000;
const QString kCopy = QStringLiteral("tbUctovDennikKopia");

// The columns the journal's save script writes, with the month the
// catalogue writes explicitly.
const QString kColumns = QStringLiteral(
    "ID, Dennik_FK, Cislo, Datum, DatStr, Popis, PredkTyp_FK, Uct_UctOsn_FK, Pr_UctOsn_FK, HS, Ciastka, "
    "FaktKnih, VarSymb, Fakt_FK, Pr_FaktKnih, Pr_VarSymb, Pr_Fakt_FK, RozpPlan_FK, RozpPlanPopis, Plnenie, "
    "CezKniha, OldYear, UctNaMesiac_FK");

struct Fixture {
    QTemporaryDir dir;
    QString base;
    std::vector<QVariantList> rows;

    Fixture()
    {
        base = dir.filePath(QStringLiteral("base.add"));
        yearschema::createYearDatabase(base);
        db::Connection conn(base, db::OpenMode::ReadWrite);
        {
            db::Transaction t(conn);
            for (int a = 1; a <= kAccounts; ++a) {
                conn.execute({QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, '000')"),
                              {a, QString::number(200 + a * 7)}});
                conn.execute({QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) "
                                             "VALUES (?, ?, 'Účet', 'A')"),
                              {a, a}});
            }
            for (int i = 1; i <= 2 * kInvoicesPerBook; ++i)
                conn.execute({QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, SumSDph, Storno, "
                                             "Zalohova, OldYear) VALUES (?, ?, ?, 1000, 0, 0, 0)"),
                              {i, i <= kInvoicesPerBook ? 51 : 50, QString::number(i)}});
            // The same table and indexes, without the triggers.
            TableDef copy = *yearschema::tableDef(QStringLiteral("tbUctovDennik"));
            copy.name = kCopy;
            conn.exec(createTableSql(copy, false));
            for (const yearschema::IndexDef& ix : yearschema::indexDefs())
                if (ix.table == QLatin1String("tbUctovDennik"))
                    conn.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                  .arg(quoteIdentifier(ix.name + QStringLiteral("_kopia")), kCopy,
                                       ix.columns.join(QStringLiteral(", "))));
            t.commit();
        }
        conn.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        conn.close();

        // A year's mix: postings of invoices through their books, payments
        // through a bank journal, and plain entries.
        std::mt19937 rng(7u);
        const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
        rows.reserve(kEntries);
        for (int id = 1; id <= kEntries; ++id) {
            const int month = 1 + (id - 1) * 12 / kEntries;
            const QString date = QStringLiteral("2024-%1-%2").arg(month, 2, 10, QLatin1Char('0')).arg(pick(1, 28), 2, 10, QLatin1Char('0'));
            const double amount = pick(100, 500000) / 100.0;
            const int kind = pick(0, 9);
            const int issued = pick(1, kInvoicesPerBook);
            const int received = kInvoicesPerBook + pick(1, kInvoicesPerBook);
            QVariant fk = 0, f = 0, pk = 0, p = 0;
            int dennik = pick(1, 5);
            int cez = dennik;
            if (kind < 2) { // issued invoice posted through book 51
                dennik = cez = 51;
                fk = 51;
                f = issued;
            } else if (kind < 4) { // received invoice posted through book 50
                dennik = cez = 50;
                pk = 50;
                p = received;
            } else if (kind == 4) { // payment of an issued invoice
                pk = 51;
                p = issued;
            } else if (kind == 5) { // payment of a received invoice
                fk = 50;
                f = received;
            }
            rows.push_back({id, dennik, id, date, date, QStringLiteral("Zápis %1").arg(id), QString(),
                            pick(1, kAccounts), pick(1, kAccounts), QString(), amount, fk,
                            QStringLiteral("VS"), f, pk, QString(), p, QVariant(), QString(), 0, cez, 0, month});
        }
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void insertAll(benchmark::State& state, const QString& table)
{
    const bool memoryTempStore = state.range(0) != 0;
    Fixture& f = fixture();
    const QString file = f.dir.filePath(QStringLiteral("run.add"));
    QStringList marks;
    for (int i = 0; i < 23; ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, kColumns, marks.join(QLatin1Char(',')));
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(file + QLatin1String(suffix));
        QFile::copy(f.base, file);
        {
            db::Connection conn(file, db::OpenMode::ReadWrite);
            if (memoryTempStore)
                conn.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
            state.ResumeTiming();
            {
                db::Transaction t(conn);
                db::Query insert(conn, sql);
                for (const QVariantList& row : f.rows) {
                    insert.bindAll(row);
                    insert.execute();
                }
                t.commit();
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_JournalInsertsWithTriggers(benchmark::State& state)
{
    insertAll(state, QStringLiteral("tbUctovDennik"));
}

void BM_JournalInsertsWithoutTriggers(benchmark::State& state)
{
    insertAll(state, kCopy);
}

} // namespace

BENCHMARK(BM_JournalInsertsWithoutTriggers)
    ->ArgName("tempStoreMemory")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_JournalInsertsWithTriggers)
    ->ArgName("tempStoreMemory")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
