// The cash book opened as the list of books opens it (the form made, not
// timed; setDennikCislo: the desk's documents up to the open month copied
// into the work table, the order's index made, the grid attached, the
// receipts and payments of the whole year summed with the opening balance,
// the book box filled). The year's open month is June; desk 31 holds 20,000
// documents up to June and 2,000 after it, desk 32 a tenth of that.
//
// BM_PokladnaOpenToBareRatio: desk 31 against the minimal equivalent: the
// desk's documents up to the open month stepped through (the columns the
// list shows, no order: the list orders by its own index), its receipts
// and payments summed in one grouped query and its opening balance read.
//   ratio      form open / bare, both measured in one run (goal: within 3)
//
// BM_PokladnaGrowth: the form open on desk 31 against desk 32.
//   growth     20k / 2k documents (goal: within 11, linear)
#include "BenchSupport.h"
#include "WidgetBenchMain.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "FormTestFixture.h"
#include "MessageService.h"
#include "TFPokladna.h"

#include <QElapsedTimer>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kVelka = 31;
constexpr int kMala = 32;
constexpr int kDokladov = 20000; // desk 31 up to the open month

struct Fixture {
    testsupport::FormDb db;

    Fixture()
    {
        db.conn().exec(QStringLiteral(
            "BEGIN;"
            "UPDATE tbUctObdMes SET Uctuje = iif(ID = 6, 1, 0);"
            "DELETE FROM tbZoznamPokladna;"
            "INSERT INTO tbZoznamPokladna (ID, Znak, Cislo, Nazov, SoZaUctovanim, Cislovanie, PocStav) VALUES"
            " (1, 'P01', 31, 'Pokladňa hlavná', 0, '0000000001', 500),"
            " (2, 'P02', 32, 'Pokladňa centra', 0, '0000000001', 50);"
            // Desk 31: IDs 1..22000, desk 32: 22001..24200; one in eleven after June.
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 24200),"
            " r(i, mesiac) AS (SELECT i, iif(i % 11 = 0, 7 + i % 6, 1 + i % 6) FROM n)"
            " INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Ico, IcDph, Firma, Osoba, Ucel, DatumVystav,"
            " DatumZauct, SumaBezDph, SumaDph, SumSDph, ObchPartn_FK, UctNaMesiac_FK)"
            " SELECT i, iif(i <= 22000, 31, 32), i % 3 <> 0, printf('%010d', iif(i <= 22000, i, i - 22000)),"
            " printf('%08d', i % 700 * 7919), 'SK' || printf('%010d', i % 700), 'Firma ' || (i % 700) || ' s.r.o.',"
            " 'Ján Novák', 'Nákup materiálu číslo ' || i,"
            " date('2024-01-01', '+' || (mesiac - 1) || ' months', '+' || (i % 28) || ' days'),"
            " date('2024-01-01', '+' || (mesiac - 1) || ' months', '+' || (i % 28) || ' days'),"
            " round((i % 997) * 1.0, 2), round((i % 997) * 0.2, 2), round((i % 997) * 1.2, 2), 1 + i % 700, mesiac"
            " FROM r;"
            "COMMIT;"));
    }

    // The form's open on the desk, timed; it is freed after, untimed.
    qint64 form(benchmark::State& state, int desk, int expected)
    {
        auto form = std::make_unique<TFPokladna>();
        QElapsedTimer timer;
        timer.start();
        form->setDennikCislo(QString::number(desk), QStringLiteral("Pokladňa"), QStringLiteral("P01"));
        const qint64 ns = timer.nsecsElapsed();
        if (form->model()->rowCount() != expected || form->Edit_Prijmy->text().isEmpty())
            state.SkipWithError("the cash book does not list the desk's documents");
        return ns;
    }

    // The same rows and totals, bare.
    qint64 bare(benchmark::State& state)
    {
        QElapsedTimer timer;
        timer.start();
        int rows = 0;
        {
            db::Query q(db.conn(),
                        QStringLiteral("SELECT ID, Prijem, Cislo, Ico, IcDph, Firma, Osoba, Ucel, DatumVystav,"
                                       " DatumZauct, SumSDph FROM tbPokladna WHERE DennikCislo = ?"
                                       " AND UctNaMesiac_FK <= (SELECT ID FROM tbUctObdMes WHERE Uctuje = 1)"));
            q.bind(0, kVelka);
            while (q.next())
                ++rows;
        }
        double sumy = 0;
        {
            db::Query q(db.conn(), QStringLiteral("SELECT Prijem, SUM(SumSDph) FROM tbPokladna"
                                                  " WHERE DennikCislo = ? GROUP BY Prijem"));
            q.bind(0, kVelka);
            while (q.next())
                sumy += q.asDouble(1);
            db::Query p(db.conn(), QStringLiteral("SELECT PocStav FROM tbZoznamPokladna WHERE Cislo = ?"));
            p.bind(0, kVelka);
            if (p.next())
                sumy += p.asDouble(0);
        }
        const qint64 ns = timer.nsecsElapsed();
        benchmark::DoNotOptimize(sumy);
        if (rows != kDokladov)
            state.SkipWithError("the bare query does not give the desk's documents");
        return ns;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void checkMessages(benchmark::State& state)
{
    bench::skipOnMessage(state, fixture().db.messages().shown());
}

void BM_PokladnaOpenToBareRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 formNs = 0;
    qint64 bareNs = 0;
    for (auto _ : state) {
        formNs += f.form(state, kVelka, kDokladov);
        bareNs += f.bare(state);
    }
    state.counters["open_ms"] = bench::ms(formNs, state);
    state.counters["bare_ms"] = bench::ms(bareNs, state);
    state.counters["ratio"] = bareNs > 0 ? double(formNs) / double(bareNs) : 0.0;
    checkMessages(state);
}
BENCHMARK(BM_PokladnaOpenToBareRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PokladnaGrowth(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 bigNs = 0;
    qint64 smallNs = 0;
    for (auto _ : state) {
        bigNs += f.form(state, kVelka, kDokladov);
        smallNs += f.form(state, kMala, kDokladov / 10);
    }
    state.counters["open20k_ms"] = bench::ms(bigNs, state);
    state.counters["open2k_ms"] = bench::ms(smallNs, state);
    state.counters["growth"] = smallNs > 0 ? double(bigNs) / double(smallNs) : 0.0;
    checkMessages(state);
}
BENCHMARK(BM_PokladnaGrowth)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
