// Saving a large year of journal entries the way the program saves one: the
// catalogue's insert of a new entry run through the year data module
// (adsConnExecute2, script log on), all inside one outer transaction; against
// the same rows through one prepared INSERT with explicit IDs. One entry in
// ten is a set-off of two invoices that a saved offset holds: the program's
// save leaves it to the year file's triggers to find the offset it posts,
// the prepared INSERT writes that offset itself (the file without the
// triggers of those marks), so that both give the same rows and the bare
// side does none of the finding. Every other trigger fires on both sides,
// on copies of the same year database, in one run. The two saves of
// 200,000 take turns, a thousand entries each, so that a machine changing
// speed meanwhile changes both sides alike. Growth is measured on the
// catalogue's saves alone, as the program saves: 20,000, then 200,000, then
// 20,000 again (their mean is the 20,000's time).
//
//   ratio                 catalogue time / prepared time for 200,000 entries
//                         (whole runs, commit included; goal: within 1.5)
//   growth                catalogue: time per entry saving 200,000 entries
//                         over that saving 20,000 (goal: within 1.2)
//   tail_growth           catalogue: time per entry over the last tenth of the
//                         200,000 saved alone over that of the first tenth
//   prepared_tail_growth  the same for the prepared insert: what the triggers
//                         and the table themselves add as the year fills
//   small_spread          how far the two saves of 20,000 differ; above a
//                         tenth the whole is measured again (attempts, at
//                         most three) and the steadiest measurement counts
//
// BM_JournalSavePostingDate: the same mix saved as the journal saves an
// entry, each save followed by the posting date of the documents the entry
// posts (uctkniha::dokladyZaznamu, then the posting-date statement through
// the data module); against the same saves followed by the least work that
// gives the same dates for this mix, whose postings are all above zero so
// that a document's first posting dates it: one UPDATE by key of a document
// without a date, for the postings alone. Both sides run their statements
// as the data module runs them, each on a connection of its own, and take
// turns, a thousand entries each, on copies of one year; growth comes from
// the journal's saves alone, 20,000, 200,000, then 20,000 again.
//
//   ratio              the journal's saves with their posting dates over the
//                      same saves with the least date work, 200,000 entries
//                      (goal: within 1.2)
//   growth             the posting date's time per posting, saving 200,000
//                      entries alone over saving 20,000 (goal: within 1.2)
//   posting_piece_us   its time per entry that posts a document
//   payment_piece_us   its time per payment or set-off: no statement runs
//                      for a document an entry does not post (goal: within
//                      1 µs)
//
// The data module writes transactionText.txt into the current folder, so the
// benchmark works in a temporary folder of its own.
#include "BenchYear.h"
#include "DataModuleSupport.h"
#include "DataModule_Ads.h"
#include "UctKnihaPravidla.h"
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

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kAccounts = 60;
constexpr int kInvoicesPerBook = 1000;
// Pairs of an issued and a received invoice, each held by an offset of its
// own that a set-off of the pair posts: about one set-off per pair.
constexpr int kPairs = 20000;
constexpr int kFirstPairInvoice = 2 * kInvoicesPerBook + 1;

int pairIssued(int pair) { return kFirstPairInvoice + pair - 1; }
int pairReceived(int pair) { return kFirstPairInvoice + kPairs + pair - 1; }

// The columns the catalogue writes for the rows below (the empty ones it
// leaves out: PredkTyp_FK, HS, Pr_VarSymb, RozpPlan_FK, RozpPlanPopis), and
// the offset a set-off posts.
const QString kPreparedInsert = QStringLiteral(
    "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, DatStr, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK, "
    "Ciastka, FaktKnih, VarSymb, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, Plnenie, CezKniha, OldYear, VzajomZapoc_FK) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// What an entry of the mix does to the documents it names.
enum Druh { Obycajny, Zauctovanie, Uhrada };

// One entry as a form holds it; zapocet: the offset a set-off posts.
struct Entry {
    int dennik, cislo, uct, prUct, faktKnih, fakt, prFaktKnih, prFakt, cezKniha, zapocet;
    QDate datum;
    QString popis, ciastka, varSymb;
    Druh druh;
};

// A year's mix spread over twelve months: postings of invoices through their
// books, payments and set-offs through a bank journal, and plain entries.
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
        e.druh = kind < 4 ? Zauctovanie : kind < 7 ? Uhrada : Obycajny;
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
        } else if (kind == 6) { // a set-off posting the offset of a pair
            e.zapocet = pick(1, kPairs);
            e.faktKnih = 50;
            e.fakt = pairReceived(e.zapocet);
            e.prFaktKnih = 51;
            e.prFakt = pairIssued(e.zapocet);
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
        // The pairs and their offsets, each with more to post than its set-offs take.
        conn.execute({QStringLiteral(
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1)"
                          " INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, ObchPartn_FK, SumSDph, Storno, Zalohova,"
                          " OldYear) SELECT ?2 + i - 1 + k.o, k.kniha, 'Z' || (?2 + i - 1 + k.o), 1, 1000000, 0, 0, 0"
                          " FROM n, (SELECT 0 AS o, 51 AS kniha UNION ALL SELECT ?1, 50) k"),
                      {kPairs, kFirstPairInvoice}});
        conn.execute({QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                                     " INSERT INTO tbVzajomZapoc (ID, Cislo, ObchPartn_FK, Datum, SumPoh, SumZav)"
                                     " SELECT i, i, 1, '2024-01-01', 1000000, 1000000 FROM n"),
                      {kPairs}});
        conn.execute({QStringLiteral(
                          "INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo, Zapocitane)"
                          " SELECT 2 * z.ID - 1 + k.o, z.ID, ?1 + z.ID - 1 + k.o * ?2, k.kniha, 1000000"
                          " FROM tbVzajomZapoc z, (SELECT 0 AS o, 51 AS kniha UNION ALL SELECT 1, 50) k"),
                      {kFirstPairInvoice, kPairs}});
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

    double perEntryUs(size_t entries) const { return double(totalNs) / 1e3 / double(entries); }
};

// A save of entries in one outer transaction, run a range at a time, so
// that two saves can take turns.
class Save {
public:
    explicit Save(const std::vector<Entry>& entries)
        : entries_(entries), window_(entries.size() / 10)
    {
    }
    virtual ~Save() = default;

    bool done() const { return next_ == entries_.size(); }

    // The next count entries (the transaction begun with the first).
    void saveNext(size_t count)
    {
        QElapsedTimer timer, window;
        timer.start();
        window.start();
        if (next_ == 0)
            begin();
        const size_t end = count < entries_.size() - next_ ? next_ + count : entries_.size();
        for (; next_ < end; ++next_) {
            save(entries_[next_]);
            if ((next_ + 1) % window_ == 0) {
                run_.windowNs.push_back(inWindow_ + window.nsecsElapsed());
                inWindow_ = 0;
                window.restart();
            }
        }
        inWindow_ += window.nsecsElapsed();
        run_.totalNs += timer.nsecsElapsed();
    }

    // The commit, timed, once every entry is saved.
    Run finish()
    {
        QElapsedTimer timer;
        timer.start();
        commit();
        run_.commitNs = timer.nsecsElapsed();
        run_.totalNs += run_.commitNs;
        return run_;
    }

protected:
    virtual void begin() = 0;
    virtual void save(const Entry& e) = 0;
    virtual void commit() = 0;

private:
    const std::vector<Entry>& entries_;
    const size_t window_;
    size_t next_ = 0;
    qint64 inWindow_ = 0;
    Run run_;
};

// The catalogue's insert through the year data module, as the journal's
// form saves an entry.
class CatalogueSave final : public Save {
public:
    CatalogueSave(const std::vector<Entry>& entries, const QString& file)
        : Save(entries), dm_(TDM_AdsConn::instance()), sql_(CSQLCommand::instance())
    {
        dm_.setConnectToDefDB(file, stADS_LOCAL, QString(), QString());
    }
    ~CatalogueSave() override
    {
        transaction_.reset();
        dm_.adsDisconnect();
    }

private:
    void begin() override { transaction_ = std::make_unique<db::Transaction>(dm_.getAdsConnection()); }
    void save(const Entry& e) override
    {
        dm_.adsConnExecute2(sql_.getInsertIntoUctovDennik(
            QString(), text(e.dennik), text(e.cislo), e.datum.toString(QStringLiteral("dd.MM.yyyy")), e.popis,
            QString(), text(e.uct), text(e.prUct), QString(), e.ciastka, text(e.faktKnih), e.varSymb, text(e.fakt),
            text(e.prFaktKnih), QString(), text(e.prFakt), QString(), QString(), QStringLiteral("0"),
            text(e.cezKniha), QStringLiteral("False")));
    }
    void commit() override { transaction_->commit(); }

    TDM_AdsConn& dm_;
    const CSQLCommand& sql_;
    std::unique_ptr<db::Transaction> transaction_;
};

// The same rows through one prepared INSERT with explicit IDs, each set-off
// with the offset it posts, in a file without the triggers that find it.
class PreparedSave final : public Save {
public:
    PreparedSave(const std::vector<Entry>& entries, const QString& file)
        : Save(entries), conn_(file, db::OpenMode::ReadWrite)
    {
        conn_.exec(QStringLiteral("DROP TRIGGER trg_tbUctovDennik_zapocet_ins"));
        conn_.exec(QStringLiteral("DROP TRIGGER trg_tbUctovDennik_zapocet_upd"));
    }
    ~PreparedSave() override
    {
        insert_.reset();
        transaction_.reset();
    }

private:
    void begin() override
    {
        transaction_ = std::make_unique<db::Transaction>(conn_);
        insert_ = std::make_unique<db::Query>(conn_, kPreparedInsert);
    }
    void save(const Entry& e) override
    {
        insert_->bindAll(QVariantList{qint64(++id_), e.dennik, e.cislo, e.datum.toString(Qt::ISODate),
                                      e.datum.toString(QStringLiteral("dd.MM.yyyy")), e.popis, e.uct, e.prUct,
                                      e.ciastka.toDouble(), e.faktKnih, e.varSymb, e.fakt, e.prFaktKnih, e.prFakt, 0,
                                      e.cezKniha, 0, e.zapocet > 0 ? QVariant(e.zapocet) : QVariant()});
        insert_->execute();
    }
    void commit() override
    {
        insert_.reset();
        transaction_->commit();
    }

    db::Connection conn_;
    std::unique_ptr<db::Transaction> transaction_;
    std::unique_ptr<db::Query> insert_;
    qint64 id_ = 0;
};

constexpr size_t kTurn = 1000;

// The two saves taking turns of count entries; the first one's run (and the
// other's, when asked for).
Run saveInTurns(Save& save, Save& other, size_t count, Run* otherRun = nullptr)
{
    while (!save.done() || !other.done()) {
        other.saveNext(count);
        save.saveNext(count);
    }
    const Run run = other.finish();
    if (otherRun)
        *otherRun = run;
    return save.finish();
}

qint64 rowCount(const QString& file)
{
    db::Connection conn(file, db::OpenMode::ReadWrite);
    db::Query q(conn, QStringLiteral("SELECT count(ID) FROM tbUctovDennik"));
    return q.next() ? q.asInt64(0) : -1;
}

// The set-offs each marked with the offset it posts, as makeEntries chose it.
bool marked(const QString& file, const std::vector<Entry>& entries)
{
    qint64 count = 0, sum = 0;
    for (const Entry& e : entries)
        if (e.zapocet > 0) {
            ++count;
            sum += e.zapocet;
        }
    db::Connection conn(file, db::OpenMode::ReadWrite);
    db::Query q(conn, QStringLiteral("SELECT count(VzajomZapoc_FK), total(VzajomZapoc_FK) FROM tbUctovDennik"));
    return q.next() && q.asInt64(0) == count && qint64(q.asDouble(1)) == sum;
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
    {
        // Untimed: what the first save of a process does once (the statements
        // prepared, the heap grown) is then paid by none of the timed ones.
        const std::vector<Entry> few(entries.begin(), entries.begin() + 2000);
        CatalogueSave warmUp(few, f.freshCopy(QStringLiteral("WivoDB2021.add")));
        PreparedSave bare(few, f.freshCopy(QStringLiteral("prepared_small.add")));
        saveInTurns(warmUp, bare, kTurn);
    }
    // One measurement. The ratio comes from the two saves of 200,000 taking
    // turns. Growth comes from saves alone, as the program saves (taking
    // turns, each evicts the other's pages from the processor's caches, which
    // costs a large year more than a small one): the 20,000, the 200,000,
    // the 20,000 again.
    struct Measurement {
        Run catalogue, prepared, alone, small, smallAfter;
        qint64 logBytes = 0;
        bool complete = false;
        double spread() const // how far the two saves of 20,000 differ
        {
            const double a = small.perEntryUs(20000), b = smallAfter.perEntryUs(20000);
            return a + b > 0 ? std::abs(a - b) / ((a + b) / 2) : 1.0;
        }
    };
    const auto measure = [&] {
        Measurement m;
        const QString preparedFile = f.freshCopy(QStringLiteral("prepared.add"));
        const QString catalogueFile = f.freshCopy(QStringLiteral("WivoDB2024.add"));
        QFile::remove(QDir::current().filePath(QStringLiteral("transactionText.txt")));
        {
            PreparedSave bare(entries, preparedFile);
            CatalogueSave save(entries, catalogueFile);
            m.catalogue = saveInTurns(save, bare, kTurn, &m.prepared);
        }
        m.logBytes = QFileInfo(QDir::current().filePath(QStringLiteral("transactionText.txt"))).size();
        bool complete = rowCount(preparedFile) == qint64(entries.size()) && rowCount(catalogueFile) == qint64(entries.size())
                        && marked(preparedFile, entries) && marked(catalogueFile, entries);
        const auto alone = [&](const std::vector<Entry>& rows, const QString& name) {
            const QString file = f.freshCopy(name);
            Run run;
            {
                CatalogueSave save(rows, file);
                save.saveNext(rows.size());
                run = save.finish();
            }
            complete = complete && rowCount(file) == qint64(rows.size());
            return run;
        };
        m.small = alone(smaller, QStringLiteral("WivoDB2023.add"));
        m.alone = alone(entries, QStringLiteral("WivoDB2025.add"));
        m.smallAfter = alone(smaller, QStringLiteral("WivoDB2022.add"));
        m.complete = complete;
        return m;
    };
    // A machine that changed speed meanwhile shows in the two saves of
    // 20,000: when they differ by more than a tenth, the whole is measured
    // again, at most three times, and the steadiest measurement counts.
    Measurement best;
    int attempts = 0;
    for (auto _ : state) {
        qint64 ns = 0;
        for (attempts = 1; attempts <= 3; ++attempts) {
            const Measurement m = measure();
            ns += m.catalogue.totalNs + m.prepared.totalNs + m.alone.totalNs + m.small.totalNs + m.smallAfter.totalNs;
            if (!m.complete) {
                state.SkipWithError("not every entry was saved with the offset it posts");
                return;
            }
            if (attempts == 1 || m.spread() < best.spread())
                best = m;
            if (best.spread() <= 0.1)
                break;
        }
        state.SetIterationTime(double(ns) / 1e9);
    }
    const Run& catalogue = best.catalogue;
    const Run& alone = best.alone;
    const Run& catalogueSmall = best.small;
    const Run& catalogueSmallAfter = best.smallAfter;
    const Run& prepared = best.prepared;
    state.counters["attempts"] = std::min(attempts, 3);
    state.counters["small_spread"] = best.spread();
    state.counters["log_MB"] = double(best.logBytes) / 1e6;
    const double n = double(entries.size());
    const double perEntry = alone.perEntryUs(entries.size());
    const double perEntrySmall =
        (catalogueSmall.perEntryUs(smaller.size()) + catalogueSmallAfter.perEntryUs(smaller.size())) / 2;
    state.counters["catalogue_s"] = double(catalogue.totalNs) / 1e9;
    state.counters["prepared_s"] = double(prepared.totalNs) / 1e9;
    state.counters["catalogue_us_per_entry"] = catalogue.perEntryUs(entries.size());
    state.counters["catalogue_alone_us_per_entry"] = perEntry;
    state.counters["catalogue_us_per_entry_20k"] = perEntrySmall;
    state.counters["catalogue_us_per_entry_20k_before"] = catalogueSmall.perEntryUs(smaller.size());
    state.counters["catalogue_us_per_entry_20k_after"] = catalogueSmallAfter.perEntryUs(smaller.size());
    state.counters["prepared_us_per_entry"] = prepared.perEntryUs(entries.size());
    state.counters["catalogue_commit_s"] = double(catalogue.commitNs) / 1e9;
    state.counters["prepared_commit_s"] = double(prepared.commitNs) / 1e9;
    state.counters["ratio"] = prepared.totalNs > 0 ? double(catalogue.totalNs) / double(prepared.totalNs) : 0.0;
    state.counters["growth"] = perEntrySmall > 0 ? perEntry / perEntrySmall : 0.0;
    const double window = n / 10.0;
    if (alone.windowNs.size() == 10 && prepared.windowNs.size() == 10) {
        state.counters["catalogue_first_us"] = double(alone.windowNs.front()) / 1e3 / window;
        state.counters["catalogue_last_us"] = double(alone.windowNs.back()) / 1e3 / window;
        state.counters["prepared_first_us"] = double(prepared.windowNs.front()) / 1e3 / window;
        state.counters["prepared_last_us"] = double(prepared.windowNs.back()) / 1e3 / window;
    }
    state.counters["tail_growth"] = growthOf(alone);
    state.counters["prepared_tail_growth"] = growthOf(prepared);
}
BENCHMARK(BM_JournalSaveCatalogueToPrepared)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// The catalogue's save of an entry followed by the posting dates of its
// documents: as the journal gives them, or (bare) by the least work that
// gives the same dates for this mix. Each side has a connection of its own
// and runs its statements as the data module runs them (the script log
// included), so that the two may take turns. The time of the dates is kept
// apart, by what the entry does.
class DatedSave final : public Save {
public:
    DatedSave(const std::vector<Entry>& entries, const QString& file, bool bare)
        : Save(entries), conn_(file, db::OpenMode::ReadWrite), sql_(CSQLCommand::instance()), bare_(bare)
    {
    }
    ~DatedSave() override
    {
        datum_.reset();
        transaction_.reset();
    }

    qint64 datesNs[3] = {0, 0, 0};
    qint64 entries[3] = {0, 0, 0};

private:
    void begin() override
    {
        transaction_ = std::make_unique<db::Transaction>(conn_);
        if (bare_)
            datum_ = std::make_unique<db::Query>(
                conn_, QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = ?1 WHERE ID = ?2 AND DennikCislo = ?3"
                                      " AND DatumZauct IS NULL"));
    }
    void save(const Entry& e) override
    {
        datamodule::runLoggedScript(
            conn_, {sql_.getInsertIntoUctovDennik(
                       QString(), text(e.dennik), text(e.cislo), e.datum.toString(QStringLiteral("dd.MM.yyyy")),
                       e.popis, QString(), text(e.uct), text(e.prUct), QString(), e.ciastka, text(e.faktKnih),
                       e.varSymb, text(e.fakt), text(e.prFaktKnih), QString(), text(e.prFakt), QString(), QString(),
                       QStringLiteral("0"), text(e.cezKniha), QStringLiteral("False"))});
        const qint64 id = conn_.lastInsertRowId();
        QElapsedTimer timer;
        timer.start();
        if (bare_) {
            if (e.druh == Zauctovanie) {
                const bool dal = e.prFakt > 0;
                datum_->bindAll(QVariantList{e.datum.toString(Qt::ISODate), dal ? e.prFakt : e.fakt,
                                             dal ? e.prFaktKnih : e.faktKnih});
                datum_->execute();
            }
        } else {
            uctkniha::ZaznamDokladov z;
            z.id = id;
            z.cezKniha = e.cezKniha;
            z.faktKnih = e.faktKnih;
            z.faktId = e.fakt;
            z.prFaktKnih = e.prFaktKnih;
            z.prFaktId = e.prFakt;
            z.uctId = e.uct;
            z.prUctId = e.prUct;
            for (const uctkniha::DokladZaznamu& d : uctkniha::dokladyZaznamu(conn_, z))
                datamodule::runLoggedScript(conn_, {sql_.getUpdateDatumZauctDokladu(d.kniha, d.doklad, d.dal, id)});
        }
        datesNs[e.druh] += timer.nsecsElapsed();
        ++entries[e.druh];
    }
    void commit() override
    {
        datum_.reset();
        transaction_->commit();
    }

    db::Connection conn_;
    const CSQLCommand& sql_;
    const bool bare_;
    std::unique_ptr<db::Transaction> transaction_;
    std::unique_ptr<db::Query> datum_;
};

// Every invoice's posting date, as text, in the order of their IDs.
QString dates(const QString& file)
{
    db::Connection conn(file, db::OpenMode::ReadWrite);
    db::Query q(conn, QStringLiteral("SELECT group_concat(ID || ':' || coalesce(DatumZauct, '-'), ',')"
                                     " FROM (SELECT ID, DatumZauct FROM tbKnihFaktur ORDER BY ID)"));
    return q.next() ? q.asString(0) : QString();
}

void BM_JournalSavePostingDate(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::vector<Entry> entries = makeEntries(200000);
    const std::vector<Entry> smaller(entries.begin(), entries.begin() + 20000);
    const auto us = [](const DatedSave& s, Druh d) {
        return s.entries[d] > 0 ? double(s.datesNs[d]) / 1e3 / double(s.entries[d]) : 0.0;
    };
    {
        // Untimed: what the first save of a process does once.
        const std::vector<Entry> few(entries.begin(), entries.begin() + 2000);
        DatedSave warmUp(few, f.freshCopy(QStringLiteral("WivoDB2021.add")), false);
        DatedSave bare(few, f.freshCopy(QStringLiteral("datum_small.add")), true);
        saveInTurns(warmUp, bare, kTurn);
    }
    // The journal's saves alone: its posting dates' time per posting.
    const auto alone = [&](const std::vector<Entry>& rows, const QString& name, double* payment, qint64* ns) {
        DatedSave s(rows, f.freshCopy(name), false);
        s.saveNext(rows.size());
        *ns += s.finish().totalNs;
        if (payment)
            *payment = us(s, Uhrada);
        return us(s, Zauctovanie);
    };
    double ratio = 0, growth = 0, postingUs = 0, paymentUs = 0, bareUs = 0, smallUs = 0;
    bool same = true;
    for (auto _ : state) {
        qint64 ns = 0;
        const QString programFile = f.freshCopy(QStringLiteral("WivoDB2024.add"));
        const QString bareFile = f.freshCopy(QStringLiteral("datum_bare.add"));
        Run program, bare;
        {
            DatedSave s(entries, programFile, false);
            DatedSave b(entries, bareFile, true);
            program = saveInTurns(s, b, kTurn, &bare);
            bareUs = us(b, Zauctovanie);
        }
        ns += program.totalNs + bare.totalNs;
        same = dates(programFile) == dates(bareFile);
        const double small = alone(smaller, QStringLiteral("WivoDB2023.add"), nullptr, &ns);
        postingUs = alone(entries, QStringLiteral("WivoDB2025.add"), &paymentUs, &ns);
        const double smallAfter = alone(smaller, QStringLiteral("WivoDB2022.add"), nullptr, &ns);
        smallUs = (small + smallAfter) / 2;
        ratio = bare.totalNs > 0 ? double(program.totalNs) / double(bare.totalNs) : 0.0;
        growth = smallUs > 0 ? postingUs / smallUs : 0.0;
        state.SetIterationTime(double(ns) / 1e9);
    }
    if (!same)
        state.SkipWithError("the two saves gave other posting dates");
    state.counters["ratio"] = ratio;
    state.counters["growth"] = growth;
    state.counters["posting_piece_us"] = postingUs;
    state.counters["posting_piece_us_20k"] = smallUs;
    state.counters["payment_piece_us"] = paymentUs;
    state.counters["bare_posting_us"] = bareUs;
}
BENCHMARK(BM_JournalSavePostingDate)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace


BENCHMARK_MAIN();
