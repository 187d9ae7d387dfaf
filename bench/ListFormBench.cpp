// The list-form base on 100,000 rows:
//  (1) the full load as a form does it (fill the work table, attach it to the
//      form, paint the first rows) against the bare fill alone (goal: 2);
//  (2) a search keystroke (ListForm::search of a text in the middle of the
//      order) against the bare indexed query on the order's index: SELECT
//      rowid ... WHERE SLOVAK_KEY(col) >= SLOVAK_KEY(?) ORDER BY SLOVAK_KEY(col),
//      col LIMIT 1 (the index of a SLOVAK column starts with the key; made
//      for the bare query, untimed) (goal: 3); the list's first keystroke is
//      timed apart (first_search_ms);
//  (3) the first keystroke of a list just opened against a later keystroke,
//      first_search_ratio (goal: 3), each the median of its keystrokes (the
//      first of 41 fresh lists, 20 later ones of each, the two texts of
//      these in pairs), so that a keystroke a preemption lengthened moves
//      neither: the load sorts the rows as it reads them and makes no index,
//      and the first keystroke must not wait for one;
//  (4) the open (the full load of (1)) plus that first keystroke against the
//      bare fill plus the index of the order (the open of a list that made
//      its index), open_search_ratio (goal: 1.2).
// Each reports the ratio of its two sides, measured in one run, as `ratio`;
// (3) and (4) under their names too.
#include "WidgetBenchMain.h"
#include "BenchSupport.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "ListForm.h"
#include "MessageService.h"
#include "WorkTableU.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kRows = 100000;
const QString kTable = QStringLiteral("#TempBenchList");

// Source rows: codes in scattered order, Slovak names in mixed case, amounts.
void makeSource(db::Connection& conn)
{
    conn.exec(QStringLiteral(
        "CREATE TABLE tbSource (ID INTEGER PRIMARY KEY, Kod TEXT, Nazov TEXT, Suma REAL);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
        " INSERT INTO tbSource SELECT i,"
        " char(65 + (i * 7919) % 26) || char(97 + (i * 104729) % 26) || printf('%06d', (i * 7919) % 100003),"
        " iif(i % 3 = 0, 'Šálka ', iif(i % 3 = 1, 'čaj ', 'Chlieb ')) || ((i * 31) % 100000),"
        " round(((i * 37) % 200000) / 7.0, 2) FROM n;"));
}

QList<WorkColumn> workColumns()
{
    return {wcInteger(QStringLiteral("ID")), wcString(QStringLiteral("Kod"), 10),
            wcString(QStringLiteral("Nazov"), 60), wcString(QStringLiteral("Suma"), 15)};
}

// The fill as every list form does it: a work table made and filled from
// the source query with one prepared insert in one transaction.
std::unique_ptr<WorkTable> fillWorkTable(db::Connection& conn)
{
    auto table = std::make_unique<WorkTable>(conn, kTable, workColumns());
    table->create();
    db::Query source(conn, QStringLiteral("SELECT ID, Kod, Nazov, Suma FROM tbSource"));
    const int rows = table->fill(source, {copy(QStringLiteral("ID")), copy(QStringLiteral("Kod")),
                                         copy(QStringLiteral("Nazov")), copy(QStringLiteral("Suma"))});
    if (rows != kRows)
        throw std::runtime_error("not every row was copied");
    return table;
}

class BenchList : public ui::ListForm {
public:
    explicit BenchList(db::Connection& conn)
        : conn_(conn)
    {
        setCaption(QStringLiteral("Zoznam"));
        setIndexFile(QStringLiteral("bench_adsqList.adi"));
        setColumns({{QStringLiteral("ID"), QStringLiteral("ID"), true},
                    {QStringLiteral("Kod"), QStringLiteral("Kód")},
                    {QStringLiteral("Nazov"), QStringLiteral("Názov")},
                    {QStringLiteral("Suma"), QStringLiteral("Suma"), false, Qt::AlignRight}});
        setOrders({{QStringLiteral("Kód"), QStringLiteral("Kod"), {{QStringLiteral("Kod")}}, 10, false, 1},
                   {QStringLiteral("Názov"), QStringLiteral("Nazov"), {{QStringLiteral("Nazov")}}, 0, true, 2},
                   {QStringLiteral("Suma"), QStringLiteral("Suma"), {{QStringLiteral("Suma"), true}}, 0, false, 3}});
        resize(900, 600);
    }

    void fullLoad() override
    {
        table_ = fillWorkTable(conn_);
        attachTable(conn_, kTable);
    }
    void releaseTable() override { table_.reset(); }

    using ui::ListForm::detachTable;

private:
    db::Connection& conn_;
    std::unique_ptr<WorkTable> table_;
};

struct Fixture {
    QTemporaryDir dir;
    db::Connection conn;
    // Typed texts of codes in the middle of the order, in another case than
    // stored; two, so that every keystroke moves the row.
    QString texts[2];

    Fixture()
    {
        qputenv("MARLIT_HOME", dir.path().toUtf8());
        conn.open(dir.filePath(QStringLiteral("WivoDB2024.add")), db::OpenMode::Create);
        makeSource(conn);
        db::Query middle(conn, QStringLiteral("SELECT Kod FROM tbSource ORDER BY Kod COLLATE SLOVAK LIMIT 1 OFFSET ?"));
        middle.bind(0, kRows / 2);
        if (middle.next())
            texts[0] = middle.asString(0).left(5).toLower();
        middle.reset();
        middle.bind(0, kRows / 2 + 997);
        if (middle.next())
            texts[1] = middle.asString(0).left(5).toUpper();
    }

    // The bare fill, timed; the table is dropped afterwards, untimed. With
    // indexNs, the index of the default order (SLOVAK collation) made on the
    // filled table is timed too, apart: the share of the load it takes.
    qint64 bareFill(qint64* indexNs = nullptr)
    {
        QElapsedTimer timer;
        timer.start();
        auto table = fillWorkTable(conn);
        const qint64 ns = timer.nsecsElapsed();
        if (indexNs) {
            timer.restart();
            ui::createIndex(conn, kTable, QStringLiteral("bench_adsqList.adi"), QStringLiteral("Kod"),
                            {{QStringLiteral("Kod")}});
            *indexNs += timer.nsecsElapsed();
        }
        table.reset();
        return ns;
    }

    // Fill, attach and show the first rows, timed; the form is made before
    // and closed after, untimed. With firstNs, the first keystroke after it
    // is timed too, apart.
    qint64 fullLoad(benchmark::State& state, qint64* firstNs = nullptr)
    {
        auto form = std::make_unique<BenchList>(conn);
        form->show();
        // The rows are painted as on screen, into an image made beforehand
        // (a window paints into its backing store, made when it is shown).
        QPixmap screen(form->grid()->viewport()->size());
        screen.fill();
        QElapsedTimer timer;
        timer.start();
        form->fullLoad();
        form->grid()->viewport()->render(&screen);
        const qint64 ns = timer.nsecsElapsed();
        if (form->model()->rowCount() != kRows || form->model()->blocksRead() < 1)
            state.SkipWithError(("the first rows were not shown: " + std::to_string(form->model()->rowCount()) + " " + std::to_string(form->model()->blocksRead())).c_str());
        if (firstNs) {
            timer.restart();
            const bool found = form->search(texts[1]);
            *firstNs += timer.nsecsElapsed();
            if (!found)
                state.SkipWithError("not found");
        }
        form->close();
        return ns;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The bare fill alone: the reference the ratios below divide by, run first
// so that they start with the fill warm. No goal of its own.
void BM_BareFill(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.bareFill());
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BareFill)->Unit(benchmark::kMillisecond)->Iterations(5);

// Both in one run, alternating, with their ratio as a counter (goal: 2).
// index_ms is the index of the default order alone, which the load no longer
// makes (the first search does).
void BM_FullLoadToFillRatio(benchmark::State& state)
{
    ui::ScriptedMessages scripted; // a failure is recorded, never shown
    Fixture& f = fixture();
    qint64 loadNs = 0, fillNs = 0, indexNs = 0;
    // One load untimed, as BM_BareFill warms the fill: the first load of a
    // run is the first to grow the heap for the index and the grid.
    f.fullLoad(state);
    for (auto _ : state) {
        loadNs += f.fullLoad(state);
        fillNs += f.bareFill(&indexNs);
    }
    state.counters["index_ms"] = double(indexNs) / 1e6 / double(state.iterations());
    state.counters["load_ms"] = double(loadNs) / 1e6 / double(state.iterations());
    state.counters["fill_ms"] = double(fillNs) / 1e6 / double(state.iterations());
    state.counters["ratio"] = fillNs > 0 ? double(loadNs) / double(fillNs) : 0.0;
    if (!scripted.shown().isEmpty())
        state.SkipWithError(scripted.shown().first().text.toStdString().c_str());
}
BENCHMARK(BM_FullLoadToFillRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

// A search keystroke against the bare indexed query (goal: 3).
void BM_SearchToBareRatio(benchmark::State& state)
{
    ui::ScriptedMessages scripted;
    Fixture& f = fixture();
    BenchList form(f.conn);
    form.show();
    form.fullLoad();
    const QString* texts = f.texts;
    // The first keystroke of the list just opened, once.
    QElapsedTimer first;
    first.start();
    if (!form.search(texts[1]))
        state.SkipWithError("not found");
    const qint64 firstNs = first.nsecsElapsed();
    // The bare query walks the order's index: made for it, untimed.
    ui::createIndex(f.conn, kTable, QStringLiteral("bench_bare.adi"), QStringLiteral("Kod"), {{QStringLiteral("Kod")}});
    db::Query bare(f.conn, QStringLiteral("SELECT rowid FROM temp.\"%1\" WHERE SLOVAK_KEY(Kod) >= SLOVAK_KEY(?)"
                                          " ORDER BY SLOVAK_KEY(Kod), Kod LIMIT 1")
                               .arg(kTable));
    qint64 searchNs = 0, bareNs = 0, locateNs = 0;
    QElapsedTimer timer;
    int i = 0;
    for (auto _ : state) {
        const QString& text = texts[i++ & 1];
        timer.restart();
        const bool found = form.search(text);
        searchNs += timer.nsecsElapsed();
        if (!found)
            state.SkipWithError("not found");
        timer.restart();
        // The model's query alone, to show where the time of a keystroke goes.
        benchmark::DoNotOptimize(form.model()->locatePrefix(QStringLiteral("Kod"), text));
        locateNs += timer.nsecsElapsed();
        timer.restart();
        bare.bind(0, text.toLower());
        const bool bareFound = bare.next();
        qint64 rowid = bareFound ? bare.asInt64(0) : -1;
        bare.reset();
        bareNs += timer.nsecsElapsed();
        benchmark::DoNotOptimize(rowid);
    }
    state.counters["first_search_ms"] = double(firstNs) / 1e6;
    state.counters["search_us"] = double(searchNs) / 1e3 / double(state.iterations());
    state.counters["locate_us"] = double(locateNs) / 1e3 / double(state.iterations());
    state.counters["bare_us"] = double(bareNs) / 1e3 / double(state.iterations());
    state.counters["ratio"] = bareNs > 0 ? double(searchNs) / double(bareNs) : 0.0;
    form.close();
}
BENCHMARK(BM_SearchToBareRatio)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The first keystroke of a list just opened against a later keystroke of the
// same list (goal: 3). Each iteration opens the list afresh and lets it
// paint (untimed), times its first keystroke, then kLater keystrokes, two
// texts in turn, the list painted between them (untimed) as between the
// keystrokes of a user. Both sides are medians of their keystrokes, of
// some tens of microseconds each: a mean of them moves by a multiple with
// one preemption.
void BM_FirstSearchToLaterRatio(benchmark::State& state)
{
    constexpr int kLater = 20;
    ui::ScriptedMessages scripted;
    Fixture& f = fixture();
    std::vector<qint64> first;
    std::vector<qint64> later;
    first.reserve(std::size_t(state.max_iterations));
    later.reserve(std::size_t(state.max_iterations) * kLater / 2);
    QElapsedTimer timer;
    for (auto _ : state) {
        BenchList form(f.conn);
        form.show();
        form.fullLoad();
        QApplication::processEvents();
        timer.start();
        bool found = form.search(f.texts[1]);
        first.push_back(timer.nsecsElapsed());
        // The two texts cost apart: each sample is a pair of keystrokes, one
        // of each, so that the median does not fall between the two.
        for (int i = 0; i < kLater; i += 2) {
            qint64 pair = 0;
            for (int j = 0; j < 2; ++j) {
                QApplication::processEvents();
                timer.restart();
                found = form.search(f.texts[j]) && found;
                pair += timer.nsecsElapsed();
            }
            later.push_back(pair / 2);
        }
        if (!found)
            state.SkipWithError("not found");
        form.close();
    }
    const double firstMedian = bench::median(first);
    const double laterMedian = bench::median(later);
    state.counters["first_search_us"] = firstMedian / 1e3;
    state.counters["later_search_us"] = laterMedian / 1e3;
    state.counters["first_search_ratio"] = laterMedian > 0 ? firstMedian / laterMedian : 0.0;
    state.counters["ratio"] = state.counters["first_search_ratio"];
    bench::skipOnMessage(state, scripted.shown());
}
BENCHMARK(BM_FirstSearchToLaterRatio)->Unit(benchmark::kMillisecond)->Iterations(41);

// The open of a list (the full load of BM_FullLoadToFillRatio) and its first
// keystroke against the bare fill and the index of the order (goal: 1.2), in
// turn.
void BM_OpenSearchToFillIndexRatio(benchmark::State& state)
{
    ui::ScriptedMessages scripted;
    Fixture& f = fixture();
    qint64 loadNs = 0, firstNs = 0, fillNs = 0, indexNs = 0;
    f.fullLoad(state); // untimed, as in BM_FullLoadToFillRatio
    for (auto _ : state) {
        loadNs += f.fullLoad(state, &firstNs);
        fillNs += f.bareFill(&indexNs);
    }
    state.counters["load_ms"] = bench::ms(loadNs, state);
    state.counters["first_search_ms"] = bench::ms(firstNs, state);
    state.counters["fill_ms"] = bench::ms(fillNs, state);
    state.counters["index_ms"] = bench::ms(indexNs, state);
    state.counters["open_search_ratio"] =
        fillNs + indexNs > 0 ? double(loadNs + firstNs) / double(fillNs + indexNs) : 0.0;
    state.counters["ratio"] = state.counters["open_search_ratio"];
    bench::skipOnMessage(state, scripted.shown());
}
BENCHMARK(BM_OpenSearchToFillIndexRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
