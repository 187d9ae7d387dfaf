// Opening the list of business partners over 10,000 partners as the page
// does it (the form made: its work table built and filled, the name order's
// index made, the grid attached; then the order switched to "Sídlo", whose
// index is made then, and the first rows painted), against a bare fill of
// the same work table by the same filler plus one CREATE INDEX.
//
//   ratio     list open, switch and paint time / bare fill and index time,
//             both measured in one run (goal: within 2)
//   build_ms, order_ms, paint_ms   the three parts of the open
#include "WidgetBenchMain.h"
#include "ControlTempTableU.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "TFObchodnePartnery.h"
#include "WorkTableU.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPartners = 10000;
constexpr int kObec = 14; // the grid column of the town

struct Fixture {
    testsupport::FormDb db;

    Fixture()
    {
        // Names, towns and streets in mixed case with Slovak letters, so that
        // the collation has work to do; IDs not in name order.
        db.conn().exec(QStringLiteral(
            "BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)"
            " INSERT INTO tbObchPart (ID, Nazov, Ico, Dic, Account, Code, Bic, Iban, DicDph, Zastupca, Ulica,"
            " OrientacneCislo, SupisneCislo, Psc, Obec, TelCislo, MobCislo, EMail, IsPlatDph)"
            " SELECT i,"
            " iif(i % 3 = 0, 'Šťastný ', iif(i % 3 = 1, 'čierny ', 'Žltý ')) || ((i * 7919) % 10007) || ' s.r.o.',"
            " printf('%08d', (i * 104729) % 99999989), printf('%010d', i * 31), printf('%010d', i),"
            " '0900', 'GIBASKBX', 'SK31' || printf('%020d', i), 'SK' || printf('%010d', i * 31),"
            " 'Ján Novák ' || i, iif(i % 2 = 0, 'Hlavná ', 'Školská ') || (i % 120), (i % 90) || '/A',"
            " 1000 + i % 5000, printf('%05d', 1000 + (i * 13) % 9000),"
            " iif(i % 4 = 0, 'Bratislava', iif(i % 4 = 1, 'Košice', iif(i % 4 = 2, 'Žilina', 'Čadca'))) || ' '"
            " || (i % 50), '02/' || i, '0905 ' || i, 'partner' || i || '@example.sk', i % 2 FROM n;"
            "COMMIT;"));
    }

    // The page's open and the switch to the town order, timed in three
    // parts; the form is closed and freed after, untimed.
    struct Open {
        qint64 build = 0;  // the form made with its list
        qint64 order = 0;  // the switch to the town order
        qint64 paint = 0;  // the first rows painted
        qint64 total() const { return build + order + paint; }
    };
    void listOpen(benchmark::State& state, Open& open)
    {
        QElapsedTimer timer;
        timer.start();
        auto form = std::make_unique<TFObchodnePartnery>();
        form->setFromWidthHeight(700, 1200);
        form->disableKeyPreview();
        form->show();
        open.build += timer.nsecsElapsed();
        timer.restart();
        form->chooseOrder(form->orderOfColumn(kObec));
        open.order += timer.nsecsElapsed();
        timer.restart();
        form->grid()->viewport()->grab();
        open.paint += timer.nsecsElapsed();
        if (form->model()->rowCount() != kPartners || form->model()->blocksRead() < 1
            || form->model()->value(0, QStringLiteral("Obec")).toString() != QStringLiteral("Bratislava 0"))
            state.SkipWithError("the list does not show every partner in the town order");
        form->close();
    }

    // The same work table made and filled by its filler, and one index on
    // it, timed; dropped after, untimed.
    qint64 bareFill(benchmark::State& state)
    {
        db::Connection& conn = db.conn();
        CControlTempTable& ctt = CControlTempTable::instance();
        CGlobalVar& gv = CGlobalVar::instance();
        auto owner = std::make_unique<QObject>();
        QElapsedTimer timer;
        timer.start();
        WorkTable* table = nullptr;
        {
            db::Query query = sqlcmd::openQuery(conn, CSQLCommand::instance().getTbObchParty2(QString()));
            table = ctt.CreateAdsTableObchPart(conn, owner.get(), gv.getTempObchPartAdsTableName());
            ctt.setAdsTableObchPart(query, table);
        }
        ui::createIndex(conn, table->tableName(), gv.getObchPartIndexFileName(), QStringLiteral("Obec"),
                        {{QStringLiteral("Obec")}});
        const qint64 ns = timer.nsecsElapsed();
        if (table->rowCount() != kPartners)
            state.SkipWithError("the bare fill did not copy every partner");
        table->deleteIndexFile(gv.getObchPartIndexFileName());
        owner.reset();
        return ns;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Both sides in one run, alternating, with their ratio.
void BM_ListOpenToBareFillRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    Fixture::Open open;
    qint64 bareNs = 0;
    for (auto _ : state) {
        f.listOpen(state, open);
        bareNs += f.bareFill(state);
    }
    const auto ms = [&state](qint64 ns) { return double(ns) / 1e6 / double(state.iterations()); };
    state.counters["open_ms"] = ms(open.total());
    state.counters["build_ms"] = ms(open.build);
    state.counters["order_ms"] = ms(open.order);
    state.counters["paint_ms"] = ms(open.paint);
    state.counters["bare_ms"] = ms(bareNs);
    state.counters["ratio"] = bareNs > 0 ? double(open.total()) / double(bareNs) : 0.0;
    const QList<ui::ShownMessage> shown = f.db.messages().shown();
    if (!shown.isEmpty())
        state.SkipWithError(shown.first().text.toStdString().c_str());
}
BENCHMARK(BM_ListOpenToBareFillRatio)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
