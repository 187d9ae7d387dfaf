// Opening the received invoices (book 50) in the invoice book as the list of
// books does it (the form made, setFakturDobropPrijVystav: the book's query
// run, its rows copied into the work table with their totals written "#0.00",
// the number order's index made, the grid attached, the book box filled and
// both totals summed), against the least SELECT of the same rows (the
// invoices with their partners and what pays each, grouped in one pass over
// the paying entries, with the number, journal and date of the last payment
// that stands: the last payment while every payment pays in the invoice's
// direction, else the last that stands of those of the invoices with a
// payment of 0.00 or of the other sign, judged in one pass; no formatting),
// every value read. The year holds 20,000 invoices of book 50 over 500
// partners and about 60,900 journal entries: a third the invoices' own
// postings (through book 50), a third their payments through the bank
// journal, a third other entries, and the entries that take the rule's slow
// way: a bank entry of 0.00 on one invoice in 50, the payment returned by
// the bank and made again on one in 40, 5.00 of it taken back on one in 100.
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
#include <QDate>
#include <QElapsedTimer>
#include <QMap>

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
            // The rule's slow way, after each invoice's payment p: a bank
            // entry of 0.00, the payment returned three days later and made
            // again five days after that, or 5.00 of it taken back.
            "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Ciastka, FaktKnih, Fakt_FK,"
            " Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
            " SELECT 100000 + 4 * p.Fakt_FK + k.n, 5, 6000 + 4 * p.Fakt_FK + k.n,"
            " date(p.Datum, '+' || CASE k.n WHEN 0 THEN 2 WHEN 1 THEN 3 WHEN 2 THEN 8 ELSE 4 END || ' days'),"
            " 'Zápis ' || p.Fakt_FK, CASE k.n WHEN 0 THEN 0 WHEN 1 THEN -p.Ciastka WHEN 2 THEN p.Ciastka ELSE -5 END,"
            " 50, p.Fakt_FK, 0, 0, 5, 0, 1"
            " FROM tbUctovDennik p JOIN (SELECT 0 AS n UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3) k"
            " WHERE p.ID <= 60000 AND p.ID % 3 = 1 AND CASE k.n WHEN 0 THEN p.Fakt_FK % 50 = 3"
            " WHEN 3 THEN p.Fakt_FK % 100 = 11 ELSE p.Fakt_FK % 40 = 7 END;"
            "COMMIT;"));
    }

    // The last payment (number, journal, date) of each invoice, as the
    // form lists it and as the least SELECT gives it: they must agree.
    bool sameLastPayments()
    {
        const auto key = [](const QVariant& cislo, const QVariant& dennik, const QVariant& datum) {
            // The grid shows its dates as "dd.MM.yyyy".
            QDate d = QDate::fromString(datum.toString(), QStringLiteral("dd.MM.yyyy"));
            if (!d.isValid())
                d = QDate::fromString(datum.toString(), Qt::ISODate);
            return QStringLiteral("%1|%2|%3").arg(cislo.toString(), dennik.toString(),
                                                  d.isValid() ? d.toString(Qt::ISODate) : datum.toString());
        };
        QMap<qint64, QString> formRows, bareRows;
        auto form = std::make_unique<TFKnihaFaktur>();
        form->setFakturDobropPrijVystav(50, false);
        const auto* m = form->model();
        for (int r = 0; r < m->rowCount(); ++r)
            formRows.insert(m->value(r, QStringLiteral("ID")).toLongLong(),
                            key(m->value(r, QStringLiteral("UctCislo")), m->value(r, QStringLiteral("Dennik_FK")),
                                m->value(r, QStringLiteral("Datum"))));
        form->close();
        db::Query q(db.conn(), bareSql());
        while (q.next())
            bareRows.insert(q.value(0).toLongLong(), key(q.value(46), q.value(47), q.value(48)));
        return !formRows.isEmpty() && formRows == bareRows;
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
    // not made through an invoice book: summed, with the number, journal and
    // date of the last payment that stands), every value read once. While
    // every payment of an invoice pays in its direction the last one is the
    // greatest by date, journal and entry (its ID the last 19 characters of
    // Kluc); else its payments are judged, those of all such invoices in one
    // pass: of those of one size in the order of date (a day's payments
    // before its reversals, by journal), journal and entry, the last that
    // stands is the last to lift S, the payments less the reversals so far,
    // to N, all of them.
    static const QString& bareSql()
    {
        static const QString platby = QStringLiteral(
            "SELECT ud.FaktKnih AS Kniha, ud.Fakt_FK AS Doklad, ud.ID, ud.Datum, ud.Dennik_FK, ud.Ciastka"
            " FROM tbUctovDennik ud WHERE ud.FaktKnih = 50 AND ud.Pr_FaktKnih IS NOT NULL"
            " AND NOT (ud.CezKniha BETWEEN 50 AND 53)"
            " UNION ALL SELECT ud.Pr_FaktKnih, ud.Pr_Fakt_FK, ud.ID, ud.Datum, ud.Dennik_FK, -ud.Ciastka"
            " FROM tbUctovDennik ud WHERE ud.Pr_FaktKnih = 50 AND ud.FaktKnih IN (50, 52)"
            " AND NOT (ud.CezKniha BETWEEN 50 AND 53)");
        static const QString sql = QStringLiteral(
            "WITH p AS (SELECT Kniha, Doklad, SUM(Ciastka) AS Ciastka, MIN(Ciastka) AS Najmenej,"
            " MAX(Ciastka) AS Najviac, MAX(Datum || substr('00' || Dennik_FK, -2) || substr('0000000000000000000' || ID, -19))"
            " AS Kluc"
            " FROM (%1) GROUP BY Kniha, Doklad),"
            " pomale AS (SELECT p.Doklad, iif(kf.SumSDph < 0, -1, 1) AS Smer FROM p"
            " JOIN tbKnihFaktur kf ON kf.ID = p.Doklad"
            " WHERE NOT iif(kf.SumSDph < 0, p.Najviac < -0.005, p.Najmenej > 0.005)),"
            " j AS (SELECT x.Fakt_FK AS Doklad, x.ID, x.Datum, x.Dennik_FK, CAST(round(x.Ciastka * 100) AS INTEGER) * Smer AS K"
            " FROM pomale CROSS JOIN tbUctovDennik x ON x.FaktKnih = 50 AND x.Fakt_FK = pomale.Doklad"
            " WHERE x.Pr_FaktKnih IS NOT NULL AND NOT (x.CezKniha BETWEEN 50 AND 53)"
            " UNION ALL SELECT x.Pr_Fakt_FK, x.ID, x.Datum, x.Dennik_FK, -CAST(round(x.Ciastka * 100) AS INTEGER) * Smer"
            " FROM pomale CROSS JOIN tbUctovDennik x ON x.Pr_FaktKnih = 50 AND x.Pr_Fakt_FK = pomale.Doklad"
            " WHERE x.FaktKnih IN (50, 52) AND NOT (x.CezKniha BETWEEN 50 AND 53)),"
            " s AS (SELECT Doklad, MAX(iif(K > 0 AND S = N,"
            " Datum || substr('00' || Dennik_FK, -2) || substr('0000000000000000000' || ID, -19), NULL)) AS Kluc FROM ("
            "SELECT Doklad, ID, Datum, Dennik_FK, K, sum(sign(K)) OVER (w ROWS UNBOUNDED PRECEDING) AS S,"
            " sum(sign(K)) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) AS N FROM j"
            " WINDOW w AS (PARTITION BY Doklad, abs(K) ORDER BY Datum, K < 0, Dennik_FK, ID)) GROUP BY Doklad)"
            " SELECT kf.ID, kf.DennikCislo, kf.Cislo, kf.DatumZaknihovania, kf.DatumPrian, kf.DatumVystav,"
            " kf.DatumDodania, kf.DatVyhot, kf.DatumSplat, kf.DatumZauct, kf.SumBezDph, kf.SumaDph, kf.SumSDph,"
            " kf.VarSymb, kf.CisloDokladu, kf.KonsSymb, kf.CisloObjednavky, kf.Popis, kf.Storno, kf.Zalohova,"
            " kf.ObchPartn_FK, kf.DodaciListCislo, kf.FormaUhrady, kf.HoreText, kf.DoleText,"
            " kf.VystavilPriezviskoMeno, kf.VystavilTelefon, kf.OldYear, kf.Zahranicne, kf.Nezdanitelna,"
            " kf.SpecSymb, op.Nazov, op.Ico, op.Dic, op.Account, op.Code, op.DicDph, op.Zastupca, op.Ulica,"
            " op.OrientacneCislo, op.SupisneCislo, op.Psc, op.Obec, op.Bic, op.Iban,"
            " p.Ciastka, lp.Cislo, lp.Dennik_FK, lp.Datum"
            " FROM tbKnihFaktur kf LEFT JOIN tbObchPart op ON op.ID = kf.ObchPartn_FK"
            " LEFT JOIN p ON p.Kniha = kf.DennikCislo AND p.Doklad = kf.ID"
            " LEFT JOIN s ON s.Doklad = kf.ID"
            " LEFT JOIN tbUctovDennik lp ON lp.ID = iif(abs(coalesce(p.Ciastka, 0)) > 0.005, CAST(substr(iif(iif("
            "kf.SumSDph < 0, p.Najviac < -0.005, p.Najmenej > 0.005), p.Kluc, s.Kluc), -19) AS INTEGER), NULL)"
            " WHERE kf.DennikCislo = 50 AND kf.Storno = 0 AND kf.OldYear = 0")
                                        .arg(platby);
        return sql;
    }

    qint64 queryAlone(benchmark::State& state)
    {
        const QString& sql = bareSql();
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
    // Untimed: the least SELECT dates the last payments as the book does.
    if (!f.sameLastPayments()) {
        state.SkipWithError("the least SELECT gives other last payments than the book");
        return;
    }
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
