// The list of mutual offsets over 5,000 offsets with 20,000 lines, through
// the list form itself: its load (the form made, its work table filled, the
// grid attached) and its incremental refresh after a new offset (the 20
// offsets saved meanwhile merged in, as when the editor of a new offset closes),
// against a bare select of the same rows (every offset with its partner, and
// the 20 above the last ID) stepped through on the same connection.
//
//   ratio     load and refresh time / bare select time, both measured in one
//             run (goal: within 3)
//   load_ms, refresh_ms, bare_ms   the parts
#include "WidgetBenchMain.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "VzajomZapoc.h"
#include "WorkTableModel.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kOffsets = 5000;
constexpr int kNew = 20;

struct Fixture {
    testsupport::FormDb db;
    int next = kOffsets + 1;

    Fixture()
    {
        db.conn().exec(QStringLiteral(
            "BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
            " INSERT INTO tbObchPart (ID, Nazov, Ico, Dic, DicDph, Ulica, OrientacneCislo, SupisneCislo, Psc, Obec)"
            " SELECT i, iif(i % 2 = 0, 'Šťastný ', 'čierny ') || i || ' s.r.o.', printf('%08d', i),"
            " printf('%010d', i), 'SK' || printf('%010d', i), 'Hlavná ' || (i % 120), (i % 90) || '/A', i,"
            " printf('%05d', 1000 + i), 'Žilina ' || (i % 50) FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
            " INSERT INTO tbVzajomZapoc (ID, Cislo, ObchPartn_FK, SumPoh, SumZav)"
            " SELECT i, printf('%010d', i), 1 + i % 1000, (i * 37) % 10000 / 4.0, (i * 53) % 10000 / 4.0 FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
            " INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo, Cislo, DatumVystav,"
            " VarSymb, Zapocitane, SumSDph)"
            " SELECT i, 1 + (i - 1) / 4, i, iif(i % 2 = 0, 50, 51), printf('%010d', i), '2024-03-05', i, i % 500,"
            " i % 700 FROM n;"
            "COMMIT;"));
    }

    // New offsets saved by someone else while the list is open.
    void dalsieZapocty()
    {
        for (int k = 0; k < kNew; ++k, ++next)
            db.exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo, ObchPartn_FK, SumPoh, SumZav)"
                                   " VALUES (?, ?, 1, 10, 20)"),
                    {next, QString::number(next)});
    }

    struct Cas {
        qint64 load = 0;
        qint64 refresh = 0;
    };
    void zoznam(benchmark::State& state, Cas& cas)
    {
        QElapsedTimer timer;
        timer.start();
        auto form = std::make_unique<TFVzajomZapoc>();
        form->disableKeyPreview();
        cas.load += timer.nsecsElapsed();
        const int pred = form->model()->rowCount();
        dalsieZapocty();
        timer.restart();
        form->setAdsTableVzajomZapoc();
        cas.refresh += timer.nsecsElapsed();
        if (form->model()->rowCount() != pred + kNew)
            state.SkipWithError("the refresh did not bring the new offsets in");
        form->close();
    }

    // The same rows selected and read, column by column, with nothing else.
    qint64 bare(benchmark::State& state, int lastId)
    {
        QElapsedTimer timer;
        timer.start();
        int rows = 0;
        for (const QString& od : {QString(), QString::number(lastId)}) {
            db::Query q = sqlcmd::openQuery(db.conn(), CSQLCommand::instance().getTbVzajomZapoc(od));
            const int columns = q.columnCount();
            while (q.next()) {
                for (int c = 0; c < columns; ++c)
                    benchmark::DoNotOptimize(q.value(c));
                ++rows;
            }
        }
        const qint64 ns = timer.nsecsElapsed();
        if (rows < kOffsets + kNew)
            state.SkipWithError("the bare select missed rows");
        return ns;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_VzajomZapocListToBareSelectRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    Fixture::Cas cas;
    qint64 bareNs = 0;
    for (auto _ : state) {
        f.zoznam(state, cas);
        bareNs += f.bare(state, f.next - kNew - 1);
    }
    const auto ms = [&state](qint64 ns) { return double(ns) / 1e6 / double(state.iterations()); };
    state.counters["load_ms"] = ms(cas.load);
    state.counters["refresh_ms"] = ms(cas.refresh);
    state.counters["bare_ms"] = ms(bareNs);
    state.counters["ratio"] = bareNs > 0 ? double(cas.load + cas.refresh) / double(bareNs) : 0.0;
    // Only a message counts as a failure.
    for (const ui::ShownMessage& m : f.db.messages().shown())
        if (m.kind == QLatin1String("error") || m.kind == QLatin1String("warning")
            || m.kind == QLatin1String("information")) {
            state.SkipWithError(m.text.toStdString().c_str());
            break;
        }
}
BENCHMARK(BM_VzajomZapocListToBareSelectRatio)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
