// Opening the received invoices (book 50) in the invoice book as the list of
// books does it (the form made, setFakturDobropPrijVystav: the book's query
// run, its rows copied into the work table with their totals written "#0.00",
// the number order's index made, the grid attached, the book box filled and
// both totals summed), against the least SELECT of the same rows (the
// invoices with their partners and what pays each, grouped in one pass over
// the paying entries; no formatting), every value read. The year holds 20,000 invoices of book 50 over 500
// partners and 60,000 journal entries: a third the invoices' own postings
// (through book 50), a third their payments through the bank journal, a
// third other entries.
//
//   ratio     form load time / query stepping time, both measured in one run
//             (goal: within 3)
//   load_ms, query_ms   the two sides per iteration
#include "WidgetBenchMain.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "FormTestFixture.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "TFKnihaFaktur.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kInvoices = 20000;

struct Fixture {
    testsupport::FormDb db;

    Fixture()
    {
        db.conn().exec(QStringLiteral(
            "BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
            " INSERT INTO tbObchPart (ID, Nazov, Ico, Dic, Obec, Ulica, IsPlatDph)"
            " SELECT i, iif(i % 3 = 0, 'Šťastný ', iif(i % 3 = 1, 'čierny ', 'Žltý ')) || i || ' s.r.o.',"
            " printf('%08d', i * 7919), printf('%010d', i), iif(i % 2 = 0, 'Žilina', 'Košice'), 'Hlavná ' || i,"
            " 1 FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
            " INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumPrian, DatumVystav,"
            " DatumSplat, DatumZauct, SumBezDph, SumaDph, SumSDph, VarSymb, CisloDokladu, Popis, ObchPartn_FK,"
            " OldYear, Storno, Zalohova, Zahranicne, Nezdanitelna)"
            " SELECT i, 50, printf('%010d', i), date('2024-01-01', '+' || (i % 28) || ' days'),"
            " date('2024-01-01', '+' || (i % 28) || ' days'), date('2023-12-20', '+' || (i % 40) || ' days'),"
            " date('2024-01-15', '+' || (i % 60) || ' days'), iif(i % 3 = 0, NULL, '2024-01-28'),"
            " round((i % 997) * 1.25, 2), round((i % 997) * 0.25, 2), round((i % 997) * 1.5, 2),"
            " printf('%010d', i * 13), 'FA-' || i, 'Dodávka tovaru číslo ' || i, 1 + i % 500, 0, 0, 0, 0, 0"
            " FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000)"
            " INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Ciastka, FaktKnih, Fakt_FK,"
            " Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
            " SELECT i, iif(i % 3 = 0, 50, 5), 1 + i % 5000, date('2024-01-01', '+' || (i % 28) || ' days'),"
            " 'Zápis ' || i, round((i % 997) * 0.5, 2),"
            " iif(i % 3 = 2, 0, 50), iif(i % 3 = 2, 0, 1 + i % 20000),"
            " 0, 0, iif(i % 3 = 0, 50, 5), 0, 1 FROM n;"
            "COMMIT;"));
    }

    // The form's open, timed; it is closed and freed after, untimed.
    qint64 formLoad(benchmark::State& state)
    {
        QElapsedTimer timer;
        timer.start();
        auto form = std::make_unique<TFKnihaFaktur>();
        form->setFakturDobropPrijVystav(50, false);
        const qint64 ns = timer.nsecsElapsed();
        if (form->model()->rowCount() != kInvoices)
            state.SkipWithError("the book does not list every invoice");
        form->close();
        return ns;
    }

    // The least SELECT of the same rows: the book's invoices with their
    // partner's columns and what pays each (payments and offsets, entries
    // not made through an invoice book: summed, with the last number,
    // journal and date), every value read once.
    qint64 queryAlone(benchmark::State& state)
    {
        static const QString sql = QStringLiteral(
            "SELECT kf.ID, kf.DennikCislo, kf.Cislo, kf.DatumZaknihovania, kf.DatumPrian, kf.DatumVystav,"
            " kf.DatumDodania, kf.DatVyhot, kf.DatumSplat, kf.DatumZauct, kf.SumBezDph, kf.SumaDph, kf.SumSDph,"
            " kf.VarSymb, kf.CisloDokladu, kf.KonsSymb, kf.CisloObjednavky, kf.Popis, kf.Storno, kf.Zalohova,"
            " kf.ObchPartn_FK, kf.DodaciListCislo, kf.FormaUhrady, kf.HoreText, kf.DoleText,"
            " kf.VystavilPriezviskoMeno, kf.VystavilTelefon, kf.OldYear, kf.Zahranicne, kf.Nezdanitelna,"
            " kf.SpecSymb, op.Nazov, op.Ico, op.Dic, op.Account, op.Code, op.DicDph, op.Zastupca, op.Ulica,"
            " op.OrientacneCislo, op.SupisneCislo, op.Psc, op.Obec, op.Bic, op.Iban,"
            " p.Ciastka, p.Cislo, p.Dennik_FK, p.Datum"
            " FROM tbKnihFaktur kf LEFT JOIN tbObchPart op ON op.ID = kf.ObchPartn_FK"
            " LEFT JOIN (SELECT Kniha, Doklad, SUM(Ciastka) AS Ciastka, MAX(Cislo) AS Cislo,"
            " MAX(Dennik_FK) AS Dennik_FK, MAX(Datum) AS Datum FROM ("
            "SELECT ud.FaktKnih AS Kniha, ud.Fakt_FK AS Doklad, ud.Ciastka, ud.Cislo, ud.Dennik_FK, ud.Datum"
            " FROM tbUctovDennik ud WHERE ud.FaktKnih = 50 AND ud.Pr_FaktKnih IS NOT NULL"
            " AND NOT (ud.CezKniha BETWEEN 50 AND 53)"
            " UNION ALL SELECT ud.Pr_FaktKnih, ud.Pr_Fakt_FK, ud.Ciastka, ud.Cislo, ud.Dennik_FK, ud.Datum"
            " FROM tbUctovDennik ud WHERE ud.Pr_FaktKnih = 50 AND ud.FaktKnih IN (50, 52)"
            " AND NOT (ud.CezKniha BETWEEN 50 AND 53)) GROUP BY Kniha, Doklad) p"
            " ON p.Kniha = kf.DennikCislo AND p.Doklad = kf.ID"
            " WHERE kf.DennikCislo = 50 AND kf.Storno = 0 AND kf.OldYear = 0");
        QElapsedTimer timer;
        timer.start();
        db::Query query(db.conn(), sql);
        const int columns = query.columnCount();
        int rows = 0;
        while (query.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(query.value(c));
            ++rows;
        }
        const qint64 ns = timer.nsecsElapsed();
        if (rows != kInvoices)
            state.SkipWithError("the query does not return every invoice");
        return ns;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Both sides in one run, alternating, with their ratio.
void BM_KnihaFakturLoadToQueryRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 loadNs = 0;
    qint64 queryNs = 0;
    for (auto _ : state) {
        loadNs += f.formLoad(state);
        queryNs += f.queryAlone(state);
    }
    const auto ms = [&state](qint64 ns) { return double(ns) / 1e6 / double(state.iterations()); };
    state.counters["load_ms"] = ms(loadNs);
    state.counters["query_ms"] = ms(queryNs);
    state.counters["ratio"] = queryNs > 0 ? double(loadNs) / double(queryNs) : 0.0;
    const QList<ui::ShownMessage> shown = f.db.messages().shown();
    if (!shown.isEmpty())
        state.SkipWithError(shown.first().text.toStdString().c_str());
}
BENCHMARK(BM_KnihaFakturLoadToQueryRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
