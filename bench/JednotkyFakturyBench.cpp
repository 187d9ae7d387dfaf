// Saving an issued invoice of 300 lines and their 300 VAT rows the way its
// editor saves them: the lines machinery's write-back of both work tables
// appended to one script (new rows inserted under the IDs the inserts give)
// and run through the year data module (script log on) inside the save's
// transaction, as the editor runs it; against bare prepared INSERTs of the
// same rows with explicit IDs in one transaction. Both sides on the same
// year database in one run: each iteration times them back to back, the
// save's lines made beforehand, the sides taking turns going first, so that
// the two times of a pair meet the same load of the machine.
//
//   ratio            the median of the iterations' write-back time /
//                    prepared time (goal: within 2)
//   save_ms, bare_ms the two sides per iteration (their means)
#include "WidgetBenchMain.h"
#include "BenchSupport.h"
#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "JednotkyFaktury.h"
#include "WorkTableU.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kLines = 300;

struct Fixture {
    testsupport::FormDb db;
    QObject owner;

    Fixture()
    {
        CGlobalVar::instance().setIsPlatcaDPH(true);
        db.conn().exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv)"
                                      " VALUES (41, 1, 'základná', 20, 1)"));
    }

    void vycistit() { db.conn().exec(QStringLiteral("DELETE FROM tbJednotkyPreRozpis; DELETE FROM tbRozpisDPH;")); }

    // The invoice's lines added through the machinery, untimed, on tables
    // that hold none of the invoice's rows.
    std::unique_ptr<JednotkyFaktury> pripravit()
    {
        vycistit();
        // The editor outlives this call with the machinery.
        auto n = std::make_shared<int>(0);
        auto jp = std::make_shared<JednotkyFaktury*>(nullptr);
        auto j = std::make_unique<JednotkyFaktury>(&owner, [n, jp, this](qint64 id, const QString&, bool) {
            const int i = ++*n;
            db.conn().execute({QStringLiteral("UPDATE %1 SET NazovPolozky = ?, Mnozstvo = ?, JednotkovaCena = ?,"
                                              " SadzbaDPH = 20, SumaDPH = ?, CenaBezDPH = ?, DanTyp = '20' WHERE ID = ?")
                                   .arg((*jp)->jednotky()->sqlName()),
                               {QStringLiteral("Položka číslo %1").arg(i), i % 7 + 1, 10.5 + i, (10.5 + i) * (i % 7 + 1) / 5,
                                (10.5 + i) * (i % 7 + 1), id},
                               {}});
            return true;
        });
        *jp = j.get();
        j->createAdsTableJednotkyPreRozpis(QStringLiteral("7"));
        j->openAdsTableJednotkyPreRozpisPovod(QStringLiteral("7"));
        j->openZoznamRozpisDPH(QStringLiteral("51"), QStringLiteral("7"));
        j->openAdsTableZoznamRozpisDPHPovod(QStringLiteral("51"), QStringLiteral("7"));
        for (int i = 0; i < kLines; ++i)
            j->pridat();
        return j;
    }

    // The prepared lines saved, timed.
    qint64 ulozenie(benchmark::State& state, JednotkyFaktury& jf)
    {
        vycistit();
        JednotkyFaktury* j = &jf;
        // As the invoice's editor saves: its transaction around the script.
        QElapsedTimer timer;
        timer.start();
        {
            db::Transaction transaction(db.conn());
            db::Script script;
            j->AdsTableJednotkyPreRozpisPost(script, QStringLiteral("7"));
            j->AdsTableZoznamRozpisDPHPost(script, QStringLiteral("7"));
            TDM_AdsConn::instance().adsConnExecute2(script);
            transaction.commit();
        }
        const qint64 ns = timer.nsecsElapsed();
        if (db.value(QStringLiteral("SELECT COUNT(*) FROM tbJednotkyPreRozpis")).toInt() != kLines
            || db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt() != kLines)
            state.SkipWithError("the save did not write every row");
        return ns;
    }

    // The same rows through two prepared INSERTs with explicit IDs.
    qint64 holeInserty(benchmark::State& state)
    {
        vycistit();
        QElapsedTimer timer;
        timer.start();
        {
            db::Connection& conn = db.conn();
            db::Transaction t(conn);
            db::Query linka(conn, QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo,"
                                                 " JednotkovaCena, SadzbaDPH, SumaDPH, CenaBezDPH, DanTyp, PrenesDanPov)"
                                                 " VALUES (?, 7, ?, ?, ?, 20, ?, ?, '20', 0)"));
            db::Query rozpis(conn, QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, Popis, ZakladDane,"
                                                  " SadzdbaDane, SumaDPH, SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan)"
                                                  " VALUES (?, 51, 7, NULL, ?, 20, ?, 41, '20', 0, 0)"));
            for (int n = 1; n <= kLines; ++n) {
                const double cena = (10.5 + n) * (n % 7 + 1);
                linka.bindAll({n, QStringLiteral("Položka číslo %1").arg(n), n % 7 + 1, 10.5 + n, cena / 5, cena});
                linka.execute();
                rozpis.bindAll({n, cena, cena / 5});
                rozpis.execute();
            }
            t.commit();
        }
        const qint64 ns = timer.nsecsElapsed();
        if (db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt() != kLines)
            state.SkipWithError("the inserts did not write every row");
        return ns;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_JednotkyFakturySaveToBareInsertRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 saveNs = 0;
    qint64 bareNs = 0;
    std::vector<double> pomery;
    int iteration = 0;
    for (auto _ : state) {
        const std::unique_ptr<JednotkyFaktury> j = f.pripravit();
        qint64 save = 0;
        qint64 bare = 0;
        bench::inTurn(
            iteration, [&] { save = f.ulozenie(state, *j); }, [&] { bare = f.holeInserty(state); });
        saveNs += save;
        bareNs += bare;
        if (bare > 0)
            pomery.push_back(double(save) / double(bare));
    }
    const auto ms = [&state](qint64 ns) { return double(ns) / 1e6 / double(state.iterations()); };
    state.counters["save_ms"] = ms(saveNs);
    state.counters["bare_ms"] = ms(bareNs);
    std::sort(pomery.begin(), pomery.end());
    const std::size_t n = pomery.size();
    state.counters["ratio"] = n == 0 ? 0.0 : n % 2 == 1 ? pomery[n / 2] : (pomery[n / 2 - 1] + pomery[n / 2]) / 2.0;
}
BENCHMARK(BM_JednotkyFakturySaveToBareInsertRatio)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
