// Saving a large year of journal entries the way the program saves one: the
// catalogue's insert of a new entry run through the year data module
// (adsConnExecute2, script log on), all inside one outer transaction; against
// the same rows through one prepared INSERT with explicit IDs. Both fire the
// same triggers, on copies of the same year database, in one run.
//
//   ratio                 catalogue time / prepared time for 200,000 entries
//                         (whole runs, commit included; goal: within 1.5)
//   growth                catalogue: time per entry saving 200,000 entries
//                         over that saving 20,000 (goal: within 1.2)
//   tail_growth           catalogue: time per entry over the last tenth of the
//                         200,000 over that of the first tenth
//   prepared_tail_growth  the same for the prepared insert: what the triggers
//                         and the table themselves add as the year fills
//
// The data module writes transactionText.txt into the current folder, so the
// benchmark works in a temporary folder of its own.
#include "BenchYear.h"
#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "SQLCommandU.h"
#include "TableDef.h"
#include "YearSchemaU.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kAccounts = 60;
constexpr int kInvoicesPerBook = 1000;

// The columns the catalogue writes for the rows below (the empty ones it
// leaves out: PredkTyp_FK, HS, Pr_VarSymb, RozpPlan_FK, RozpPlanPopis).
const QString kPreparedInsert = QStringLiteral(
    "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, DatStr, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK, "
    "Ciastka, FaktKnih, VarSymb, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, Plnenie, CezKniha, OldYear) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// One entry as a form holds it.
struct Entry {
    int dennik, cislo, uct, prUct, faktKnih, fakt, prFaktKnih, prFakt, cezKniha;
    QDate datum;
    QString popis, ciastka, varSymb;
};

// A year's mix spread over twelve months: postings of invoices through their
// books, payments through a bank journal, and plain entries.
std::vector<Entry> makeEntries(int count)
{
    std::mt19937 rng(7u);
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
    std::vector<Entry> entries;
    entries.reserve(count);
    for (int i = 1; i <= count; ++i) {
        Entry e{};
        e.datum = QDate(2024, 1 + (i - 1) * 12 / count, pick(1, 28));
        e.cislo = i;
        e.popis = QStringLiteral("Zápis %1").arg(i);
        e.uct = pick(1, kAccounts);
        e.prUct = pick(1, kAccounts);
        e.ciastka = QString::number(pick(100, 500000) / 100.0, 'f', 2);
        e.varSymb = QStringLiteral("VS%1").arg(i);
        e.dennik = e.cezKniha = pick(1, 5);
        const int kind = pick(0, 9);
        const int issued = pick(1, kInvoicesPerBook);
        const int received = kInvoicesPerBook + pick(1, kInvoicesPerBook);
        if (kind < 2) { // issued invoice posted through book 51
            e.dennik = e.cezKniha = e.faktKnih = 51;
            e.fakt = issued;
        } else if (kind < 4) { // received invoice posted through book 50
            e.dennik = e.cezKniha = e.prFaktKnih = 50;
            e.prFakt = received;
        } else if (kind == 4) { // payment of an issued invoice
            e.prFaktKnih = 51;
            e.prFakt = issued;
        } else if (kind == 5) { // payment of a received invoice
            e.faktKnih = 50;
            e.fakt = received;
        }
        entries.push_back(e);
    }
    return entries;
}

struct Fixture {
    QTemporaryDir dir;
    QString base;
    QString previousFolder = QDir::currentPath();

    Fixture()
    {
        QDir::setCurrent(dir.path()); // the script log and the error log land here
        base = dir.filePath(QStringLiteral("base.add"));
        yearschema::createYearDatabase(base);
        db::Connection conn(base, db::OpenMode::ReadWrite);
        db::Transaction t(conn);
        bench::addAccountsAndInvoices(conn, kAccounts, kInvoicesPerBook);
        t.commit();
    }

    ~Fixture() { QDir::setCurrent(previousFolder); }

    QString freshCopy(const QString& name) const
    {
        const QString file = dir.filePath(name);
        removeDatabaseFiles(file);
        QFile::copy(base, file);
        return file;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

QString text(int n)
{
    return QString::number(n);
}

// Nanoseconds per window of a tenth of the entries.
struct Run {
    qint64 totalNs = 0;
    qint64 commitNs = 0; // the outer commit and what ends with it
    std::vector<qint64> windowNs;
};

Run saveThroughCatalogue(const std::vector<Entry>& entries, const QString& file)
{
    TDM_AdsConn& dm = TDM_AdsConn::instance();
    dm.setConnectToDefDB(file, stADS_LOCAL, QString(), QString());
    const CSQLCommand& sql = CSQLCommand::instance();
    const size_t window = entries.size() / 10;
    Run run;
    QElapsedTimer total, part;
    total.start();
    part.start();
    {
        db::Transaction t(dm.getAdsConnection());
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            dm.adsConnExecute2(sql.getInsertIntoUctovDennik(
                QString(), text(e.dennik), text(e.cislo), e.datum.toString(QStringLiteral("dd.MM.yyyy")), e.popis,
                QString(), text(e.uct), text(e.prUct), QString(), e.ciastka, text(e.faktKnih), e.varSymb,
                text(e.fakt), text(e.prFaktKnih), QString(), text(e.prFakt), QString(), QString(), QStringLiteral("0"),
                text(e.cezKniha), QStringLiteral("False")));
            if ((i + 1) % window == 0)
                run.windowNs.push_back(part.nsecsElapsed()), part.restart();
        }
        part.restart();
        t.commit();
    }
    run.commitNs = part.nsecsElapsed();
    run.totalNs = total.nsecsElapsed();
    dm.adsDisconnect();
    return run;
}

Run saveThroughPreparedInsert(const std::vector<Entry>& entries, const QString& file)
{
    db::Connection conn(file, db::OpenMode::ReadWrite);
    const size_t window = entries.size() / 10;
    Run run;
    QElapsedTimer total, part;
    total.start();
    part.start();
    {
        db::Transaction t(conn);
        db::Query insert(conn, kPreparedInsert);
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            insert.bindAll(QVariantList{qint64(i + 1), e.dennik, e.cislo, e.datum.toString(Qt::ISODate),
                                        e.datum.toString(QStringLiteral("dd.MM.yyyy")), e.popis, e.uct, e.prUct,
                                        e.ciastka.toDouble(), e.faktKnih, e.varSymb, e.fakt, e.prFaktKnih, e.prFakt,
                                        0, e.cezKniha, 0});
            insert.execute();
            if ((i + 1) % window == 0)
                run.windowNs.push_back(part.nsecsElapsed()), part.restart();
        }
        part.restart();
        t.commit();
    }
    run.commitNs = part.nsecsElapsed();
    run.totalNs = total.nsecsElapsed();
    return run;
}

qint64 rowCount(const QString& file)
{
    db::Connection conn(file, db::OpenMode::ReadWrite);
    db::Query q(conn, QStringLiteral("SELECT count(ID) FROM tbUctovDennik"));
    return q.next() ? q.asInt64(0) : -1;
}

double growthOf(const Run& run)
{
    return run.windowNs.size() == 10 && run.windowNs.front() > 0
        ? double(run.windowNs.back()) / double(run.windowNs.front())
        : 0.0;
}

void BM_JournalSaveCatalogueToPrepared(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::vector<Entry> entries = makeEntries(200000);
    const std::vector<Entry> smaller(entries.begin(), entries.begin() + 20000);
    Run catalogue, catalogueSmall, prepared;
    for (auto _ : state) {
        const QString preparedFile = f.freshCopy(QStringLiteral("prepared.add"));
        prepared = saveThroughPreparedInsert(entries, preparedFile);
        const QString smallFile = f.freshCopy(QStringLiteral("WivoDB2023.add"));
        QFile::remove(QDir::current().filePath(QStringLiteral("transactionText.txt")));
        catalogueSmall = saveThroughCatalogue(smaller, smallFile);
        const QString catalogueFile = f.freshCopy(QStringLiteral("WivoDB2024.add"));
        QFile::remove(QDir::current().filePath(QStringLiteral("transactionText.txt")));
        catalogue = saveThroughCatalogue(entries, catalogueFile);
        if (rowCount(preparedFile) != qint64(entries.size()) || rowCount(catalogueFile) != qint64(entries.size())
            || rowCount(smallFile) != qint64(smaller.size()))
            state.SkipWithError("not every entry was saved");
        state.SetIterationTime(double(catalogue.totalNs + catalogueSmall.totalNs + prepared.totalNs) / 1e9);
    }
    const double n = double(entries.size());
    const double perEntry = double(catalogue.totalNs) / 1e3 / n;
    const double perEntrySmall = double(catalogueSmall.totalNs) / 1e3 / double(smaller.size());
    state.counters["catalogue_s"] = double(catalogue.totalNs) / 1e9;
    state.counters["prepared_s"] = double(prepared.totalNs) / 1e9;
    state.counters["catalogue_us_per_entry"] = perEntry;
    state.counters["catalogue_us_per_entry_20k"] = perEntrySmall;
    state.counters["prepared_us_per_entry"] = double(prepared.totalNs) / 1e3 / n;
    state.counters["catalogue_commit_s"] = double(catalogue.commitNs) / 1e9;
    state.counters["prepared_commit_s"] = double(prepared.commitNs) / 1e9;
    state.counters["ratio"] = prepared.totalNs > 0 ? double(catalogue.totalNs) / double(prepared.totalNs) : 0.0;
    state.counters["growth"] = perEntrySmall > 0 ? perEntry / perEntrySmall : 0.0;
    const double window = n / 10.0;
    if (catalogue.windowNs.size() == 10 && prepared.windowNs.size() == 10) {
        state.counters["catalogue_first_us"] = double(catalogue.windowNs.front()) / 1e3 / window;
        state.counters["catalogue_last_us"] = double(catalogue.windowNs.back()) / 1e3 / window;
        state.counters["prepared_first_us"] = double(prepared.windowNs.front()) / 1e3 / window;
        state.counters["prepared_last_us"] = double(prepared.windowNs.back()) / 1e3 / window;
    }
    state.counters["tail_growth"] = growthOf(catalogue);
    state.counters["prepared_tail_growth"] = growthOf(prepared);
    state.counters["log_MB"] =
        double(QFileInfo(QDir::current().filePath(QStringLiteral("transactionText.txt"))).size()) / 1e6;
}
BENCHMARK(BM_JournalSaveCatalogueToPrepared)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
