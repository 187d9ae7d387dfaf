// The offer of a new first payment reminder: the picker of the partner's
// invoices ("Upomienka - neuhradené vystavené faktúry", setObchPartIDCisloUpom
// on a made form, the widgets not timed) lists the invoices of the partner's
// reminders numbered 0 that are still unpaid and the partner's overdue
// unpaid issued invoices on no reminder. The year holds 60,000 issued
// invoices over 100 partners (600 each; one in three paid, one in three
// half paid), due through the year, today the 1st of October, and 6,000
// reminders of the other partners naming 18,000 invoices; the partner has a
// reminder numbered 0 with 5 unpaid invoices. About 300 rows are offered.
//
// BM_UpomienkaOfferToBareRatio: the picker against the minimal query that
// gives the same rows: the partner's overdue unpaid invoices by the
// partner's index less those any reminder names (one pass over the
// reminders' invoices), and the invoices of its reminders numbered 0 still
// unpaid (its reminders first, then their rows by the reminder's key).
//   ratio      picker / bare, both measured in one run (goal: within 3)
#include "BenchSupport.h"
#include "WidgetBenchMain.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "NeuhradeneVysleFaktrury.h"

#include <QDate>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString kIco = QStringLiteral("00007919"); // partner 1

struct Fixture {
    testsupport::FormDb db;
    int expected = 0;

    Fixture()
    {
        CGlobalVar::instance().setClock([] { return QDate(2024, 10, 1); });
        db.conn().exec(QStringLiteral(
            "BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)"
            " INSERT INTO tbObchPart (ID, Nazov, Ico, Dic, Obec, Ulica, IsPlatDph)"
            " SELECT i, 'Odberateľ ' || i || ' s.r.o.', printf('%08d', i * 7919), printf('%010d', i), 'Žilina',"
            " 'Hlavná ' || i, 1 FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000)"
            " INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, DatumSplat, DatumZauct, SumBezDph,"
            " SumaDph, SumSDph, VarSymb, CisloDokladu, ObchPartn_FK, OldYear, Storno, Zalohova, Zahranicne,"
            " Nezdanitelna)"
            " SELECT i, 51, printf('%010d', i), date('2024-01-01', '+' || (i % 346) || ' days'),"
            " date('2024-01-15', '+' || (i % 346) || ' days'), date('2024-01-01', '+' || (i % 346) || ' days'),"
            " 100 + i % 997, 0, 100 + i % 997, printf('%010d', i), 'FA-' || i, 1 + i % 100, 0, 0, 0, 0, 0"
            " FROM n;"
            // Paid through the bank: in full, in half or not at all.
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000)"
            " INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Ciastka, FaktKnih, Fakt_FK,"
            " Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
            " SELECT i, 5, i, '2024-03-01', 'Úhrada ' || i, iif(i % 3 = 0, 100 + i % 997, (100 + i % 997) / 2.0),"
            " 0, 0, 51, i, 5, 0, 1 FROM n WHERE i % 3 <> 2;"
            // Reminders of partners 2 to 100, three invoices each.
            "WITH RECURSIVE n(r) AS (SELECT 1 UNION ALL SELECT r + 1 FROM n WHERE r < 6000)"
            " INSERT INTO tbUpomienka (ID, Nazov, Cislo, IcoOdber)"
            " SELECT r, 'Upomienka ' || r, 1, printf('%08d', (2 + r % 99) * 7919) FROM n;"
            "WITH RECURSIVE n(r) AS (SELECT 1 UNION ALL SELECT r + 1 FROM n WHERE r < 6000),"
            " j(j) AS (VALUES (0), (1), (2)),"
            " f(r, id) AS (SELECT r, (1 + r % 99) + 100 * ((r / 99) * 3 + j) FROM n, j)"
            " INSERT INTO tbUpomFakt (UpomID_FK, FaktCislo, FaktSumSDph, FaktUhrada, FaktVarSymb, FaktDatumSplat,"
            " FaktCisloDokladu, Fakt_FK)"
            " SELECT f.r, fk.Cislo, fk.SumSDph, fk.Uhrada, fk.VarSymb, fk.DatumSplat, fk.CisloDokladu, fk.ID"
            " FROM f JOIN tbKnihFaktur fk ON fk.ID = f.id;"
            // Partner 1's reminder numbered 0.
            "INSERT INTO tbUpomienka (ID, Nazov, Cislo, IcoOdber) VALUES (6001, 'Predošlá', 0, '00007919');"
            "INSERT INTO tbUpomFakt (UpomID_FK, FaktCislo, FaktSumSDph, FaktUhrada, FaktVarSymb, FaktDatumSplat,"
            " FaktCisloDokladu, Fakt_FK)"
            " SELECT 6001, Cislo, SumSDph, Uhrada, VarSymb, DatumSplat, CisloDokladu, ID FROM tbKnihFaktur"
            " WHERE ID IN (100, 200, 400, 500, 700);"
            "COMMIT;"));
    }

    qint64 picker(benchmark::State& state)
    {
        auto form = std::make_unique<TFNeuhradeneVysleFaktrury>();
        QElapsedTimer timer;
        timer.start();
        form->setObchPartIDCisloUpom(1, 1, true, kIco, QString());
        const qint64 ns = timer.nsecsElapsed();
        const int rows = form->model() ? form->model()->rowCount() : 0;
        if (rows < 100 || (expected && rows != expected))
            state.SkipWithError("the picker does not offer the bare side's rows");
        return ns;
    }

    qint64 bare(benchmark::State& state)
    {
        QElapsedTimer timer;
        timer.start();
        db::Query q(db.conn(),
                    QStringLiteral(
                        "SELECT fk.ID, fk.Cislo, fk.SumSDph, fk.Uhrada, fk.VarSymb, fk.DatumSplat, fk.CisloDokladu"
                        " FROM tbKnihFaktur fk WHERE fk.ObchPartn_FK = 1 AND +fk.DennikCislo IN (51, 53)"
                        " AND fk.Zalohova = 0 AND fk.Storno = 0 AND fk.DatumSplat < '2024-10-01'"
                        " AND round(fk.SumSDph - fk.Uhrada, 2) > 0"
                        " AND fk.ID NOT IN (SELECT Fakt_FK FROM tbUpomFakt WHERE Fakt_FK IS NOT NULL)"
                        " UNION ALL"
                        " SELECT upfk.UpomID_FK, upfk.FaktCislo, upfk.FaktSumSDph, upfk.FaktUhrada, upfk.FaktVarSymb,"
                        " upfk.FaktDatumSplat, upfk.FaktCisloDokladu"
                        " FROM tbUpomienka up CROSS JOIN tbUpomFakt upfk ON upfk.UpomID_FK = up.ID"
                        " JOIN tbKnihFaktur fk ON fk.ID = upfk.Fakt_FK"
                        " WHERE up.IcoOdber = ? AND up.Cislo = 0 AND round(fk.SumSDph - fk.Uhrada, 2) > 0"));
        q.bind(0, kIco);
        int rows = 0;
        while (q.next())
            ++rows;
        const qint64 ns = timer.nsecsElapsed();
        if (expected && rows != expected)
            state.SkipWithError("the bare side gives other rows");
        expected = rows;
        return ns;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_UpomienkaOfferToBareRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 pickerNs = 0;
    qint64 bareNs = 0;
    for (auto _ : state) {
        bareNs += f.bare(state);
        pickerNs += f.picker(state);
    }
    state.counters["rows"] = f.expected;
    state.counters["picker_ms"] = bench::ms(pickerNs, state);
    state.counters["bare_ms"] = bench::ms(bareNs, state);
    state.counters["ratio"] = bareNs > 0 ? double(pickerNs) / double(bareNs) : 0.0;
    const QList<ui::ShownMessage> shown = f.db.messages().shown();
    if (!shown.isEmpty())
        state.SkipWithError(shown.first().text.toStdString().c_str());
}
BENCHMARK(BM_UpomienkaOfferToBareRatio)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
