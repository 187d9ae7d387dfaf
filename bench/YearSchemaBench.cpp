// Inserting a year's worth of journal entries in one transaction: into
// tbUctovDennik with everything the database keeps up to date (change
// stamps, SynchTables, month turnovers, paid amounts), and the same rows into
// a copy of the table with the same indexes but no triggers. Each runs on a
// connection as it opens, and on one whose temporary files are kept in
// memory (argument 1): a statement that fires triggers inside a transaction
// keeps a statement journal, which otherwise spills into a temporary file.
// BM_JournalInsertRatio runs both sides in one run and reports their ratio
// (goal: within 3); BM_JournalInsertGrowth inserts a large year and compares
// the cost of an entry at its end with that at its start, on both tables.
// The copy without triggers grows by itself (its indexes get deeper and a
// save of a thousand entries dirties twice as many of their pages at the end
// as at the start: pages_growth_bare), so what the triggers add to the
// growth is the journal's growth over the copy's (goal: growth_vs_bare
// within 1.2). The journal's absolute growth (growth: an entry's cost over
// the last 20,000 against the first 20,000, 1.8 to 1.95 measured) is
// reported beside it, with the copy's (growth_bare): most of it is the
// B-tree depth and index maintenance that the copy without triggers shows as
// well, so it is no goal of its own. added_growth is what the triggers add
// to an entry, at the end over the start. Both sides commit once per
// thousand entries, so a slow disk's syncs weigh little in either.
#include "BenchYear.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "TableDef.h"
#include "YearSchemaU.h"

#include <QFile>
#include <QTemporaryDir>
#include <QVariantList>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

constexpr int kEntries = 50000;
constexpr int kGrowthEntries = 200000;
constexpr int kGrowthWindow = 20000;
constexpr int kAccounts = 60;
constexpr int kInvoicesPerBook = 1000;
const QString kCopy = QStringLiteral("tbUctovDennikKopia");

// The columns the journal's save script writes, with the month the
// catalogue writes explicitly.
const QString kColumns = QStringLiteral(
    "ID, Dennik_FK, Cislo, Datum, DatStr, Popis, PredkTyp_FK, Uct_UctOsn_FK, Pr_UctOsn_FK, HS, Ciastka, "
    "FaktKnih, VarSymb, Fakt_FK, Pr_FaktKnih, Pr_VarSymb, Pr_Fakt_FK, RozpPlan_FK, RozpPlanPopis, Plnenie, "
    "CezKniha, OldYear, UctNaMesiac_FK");

// A year's mix of entries spread over twelve months: postings of invoices
// through their books, payments through a bank journal, and plain entries.
// With recentDocuments an entry names one of the documents of its weeks (as
// a document is posted and paid soon after it is issued), otherwise any.
std::vector<QVariantList> makeRows(int count, bool recentDocuments)
{
    std::mt19937 rng(7u);
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
    std::vector<QVariantList> rows;
    rows.reserve(count);
    for (int id = 1; id <= count; ++id) {
        const int month = 1 + int((qint64(id) - 1) * 12 / count);
        const QString date = QStringLiteral("2024-%1-%2").arg(month, 2, 10, QLatin1Char('0')).arg(pick(1, 28), 2, 10, QLatin1Char('0'));
        const double amount = pick(100, 500000) / 100.0;
        const int kind = pick(0, 9);
        int issued = pick(1, kInvoicesPerBook);
        int received = kInvoicesPerBook + pick(1, kInvoicesPerBook);
        if (recentDocuments) {
            constexpr int kSpread = 20;
            const int centre = kSpread + 1 + int(qint64(id) * (kInvoicesPerBook - 2 * kSpread - 1) / count);
            issued = centre + issued % (2 * kSpread + 1) - kSpread;
            received = kInvoicesPerBook + centre + received % (2 * kSpread + 1) - kSpread;
        }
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
    return rows;
}

struct Fixture {
    QTemporaryDir dir;
    QString base;
    std::vector<QVariantList> rows;
    std::vector<QVariantList> yearRows; // made on first use

    Fixture()
    {
        base = dir.filePath(QStringLiteral("base.add"));
        yearschema::createYearDatabase(base);
        db::Connection conn(base, db::OpenMode::ReadWrite);
        {
            db::Transaction t(conn);
            bench::addAccountsAndInvoices(conn, kAccounts, kInvoicesPerBook);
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

        rows = makeRows(kEntries, false);
    }

    const std::vector<QVariantList>& bigYear()
    {
        if (yearRows.empty())
            yearRows = makeRows(kGrowthEntries, true);
        return yearRows;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

using Clock = std::chrono::steady_clock;

QString insertSql(const QString& table)
{
    QStringList marks;
    for (int i = 0; i < 23; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, kColumns, marks.join(QLatin1Char(',')));
}

// A fresh copy of the base file for one run.
QString freshCopy(Fixture& f)
{
    const QString file = f.dir.filePath(QStringLiteral("run.add"));
    removeDatabaseFiles(file);
    QFile::copy(f.base, file);
    return file;
}

// Pages the connection has written out of its cache since the last call.
qint64 pagesWritten(db::Connection& conn)
{
    int current = 0, highest = 0;
    sqlite3_db_status(conn.handle(), SQLITE_DBSTATUS_CACHE_WRITE, &current, &highest, 1);
    return current;
}

// Inserts rows[from, to) in one transaction; returns the nanoseconds taken.
qint64 insertRange(db::Connection& conn, db::Query& insert, const std::vector<QVariantList>& rows, size_t from,
                   size_t to)
{
    const auto start = Clock::now();
    db::Transaction t(conn);
    for (size_t i = from; i < to; ++i) {
        insert.bindAll(rows[i]);
        insert.execute();
    }
    t.commit();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

// The whole of the fixture's rows into table on a fresh file, timed.
qint64 timedYear(Fixture& f, const QString& table)
{
    db::Connection conn(freshCopy(f), db::OpenMode::ReadWrite);
    db::Query insert(conn, insertSql(table));
    return insertRange(conn, insert, f.rows, 0, f.rows.size());
}

void insertAll(benchmark::State& state, const QString& table)
{
    const bool memoryTempStore = state.range(0) != 0;
    Fixture& f = fixture();
    const QString sql = insertSql(table);
    for (auto _ : state) {
        state.PauseTiming();
        const QString file = freshCopy(f);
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

// Both sides in one run, alternating, so that a busy machine slows both.
void BM_JournalInsertRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 withNs = 0, withoutNs = 0;
    for (auto _ : state) {
        withoutNs += timedYear(f, kCopy);
        withNs += timedYear(f, QStringLiteral("tbUctovDennik"));
    }
    const double n = double(state.iterations());
    state.counters["with_ms"] = double(withNs) / 1e6 / n;
    state.counters["without_ms"] = double(withoutNs) / 1e6 / n;
    state.counters["ratio"] = withoutNs > 0 ? double(withNs) / double(withoutNs) : 0.0;
    state.SetItemsProcessed(state.iterations() * 2 * kEntries);
}

// A large year inserted in saves of a thousand entries: the cost of an entry
// over the last 20,000 against that over the first 20,000, with the
// triggers (growth) and on the copy without them (growth_bare, what the
// table and its indexes alone add as they grow), and the pages a save
// writes at the end against the start (pages_growth, pages_growth_bare).
// Entries name documents of their own weeks, as a document is paid soon
// after it is issued.
void BM_JournalInsertGrowth(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::vector<QVariantList>& rows = f.bigYear();
    constexpr size_t kSave = 1000;
    const size_t lastStart = rows.size() - kGrowthWindow;
    struct Side {
        double growth = 0, firstUs = 0, lastUs = 0, pagesGrowth = 0;
    };
    Side journal, bare;
    for (auto _ : state) {
        for (const QString& table : {QStringLiteral("tbUctovDennik"), kCopy}) {
            db::Connection conn(freshCopy(f), db::OpenMode::ReadWrite);
            db::Query insert(conn, insertSql(table));
            qint64 first = 0, last = 0, firstPages = 0, lastPages = 0;
            for (size_t from = 0; from < rows.size(); from += kSave) {
                const size_t to = std::min(rows.size(), from + kSave);
                pagesWritten(conn);
                const qint64 ns = insertRange(conn, insert, rows, from, to);
                const qint64 pages = pagesWritten(conn);
                if (to <= size_t(kGrowthWindow)) {
                    first += ns;
                    firstPages += pages;
                }
                if (from >= lastStart) {
                    last += ns;
                    lastPages += pages;
                }
            }
            Side& side = table == kCopy ? bare : journal;
            side.growth += first > 0 ? double(last) / double(first) : 0.0;
            side.firstUs += double(first) / 1e3 / kGrowthWindow;
            side.lastUs += double(last) / 1e3 / kGrowthWindow;
            side.pagesGrowth += firstPages > 0 ? double(lastPages) / double(firstPages) : 0.0;
        }
    }
    const double n = double(state.iterations());
    state.counters["first_us"] = journal.firstUs / n;
    state.counters["last_us"] = journal.lastUs / n;
    state.counters["growth"] = journal.growth / n;
    state.counters["growth_bare"] = bare.growth / n;
    state.counters["first_bare_us"] = bare.firstUs / n;
    state.counters["last_bare_us"] = bare.lastUs / n;
    state.counters["growth_vs_bare"] = bare.growth > 0 ? journal.growth / bare.growth : 0.0;
    // What the triggers add to an entry, at the end against the start.
    const double addedFirst = journal.firstUs - bare.firstUs;
    state.counters["added_growth"] = addedFirst > 0 ? (journal.lastUs - bare.lastUs) / addedFirst : 0.0;
    state.counters["pages_growth"] = journal.pagesGrowth / n;
    state.counters["pages_growth_bare"] = bare.pagesGrowth / n;
}

} // namespace

BENCHMARK(BM_JournalInsertsWithoutTriggers)
    ->ArgName("tempStoreMemory")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_JournalInsertsWithTriggers)
    ->ArgName("tempStoreMemory")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_JournalInsertRatio)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_JournalInsertGrowth)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
