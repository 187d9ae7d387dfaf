// One build of the ten sections of the VAT control statement for March 2025
// (nine section queries, ten work tables made in place of the ones in use,
// filled and indexed, all in one transaction), against one
// plain select of the month's VAT lines joined with their invoices, stepped
// through. The year holds 20,000 invoices in the books 50 to 53 over 500
// partners, March holding 2,000 of them, and 4,000 cash documents spread
// over the twelve months; 80,000 VAT lines, three on each invoice and five
// on each cash document, over the section types, some with reverse charge,
// some half deductible, some cash lines at 3000 or more.
//
//   ratio     build time / plain select time, both measured in one run
//             (goal: within 7)
//   build_ms, select_ms   the two sides per iteration
#include "WidgetBenchMain.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "FormTestFixture.h"
#include "KvDphPravidla.h"
#include "SekcieKvDph.h"
#include "WorkTableU.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kInvoices = 20000;
constexpr int kMarch = 2000; // invoices 1 .. 2000
constexpr int kCash = 4000;
constexpr int kLines = 80000;
constexpr int kInvoiceLines = 3 * kInvoices;

const QString kFrom = QStringLiteral("01.03.2025");
const QString kTo = QStringLiteral("01.04.2025");

struct Fixture {
    testsupport::FormDb db;
    kvdph::Sekcie sekcie{db.conn()};

    Fixture()
    {
        // A month other than March for the invoices after the first 2,000.
        const QString ineMesiace =
            QStringLiteral("date(printf('2025-%02d-01', iif(i % 11 < 2, i % 11 + 1, i % 11 + 2)),"
                           " '+' || (i % 28) || ' days')");
        db.conn().exec(
            QStringLiteral(
                "BEGIN;"
                "DELETE FROM tbSadzDph;"
                "INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                " (1, 1, 'Základná sadzba', 23, 1), (2, 2, 'Znížená sadzba', 19, 1);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
                " INSERT INTO tbObchPart (ID, Nazov, DicDph)"
                " SELECT i, 'Partner ' || i, 'SK' || (2020000000 + i) FROM n;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {faktury})"
                " INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, CisloDokladu, DatumVystav, DatumZauct,"
                " ObchPartn_FK, OldYear, Zalohova, Storno)"
                " SELECT i, 50 + i % 4, printf('%010d', i), printf('%010d', i * 7), 'FA-' || i, d, d, 1 + i % 500,"
                " 0, i % 97 = 0, i % 89 = 0"
                " FROM (SELECT i, iif(i <= {marec}, date('2025-03-01', '+' || (i % 31) || ' days'), {ineMesiace})"
                " AS d FROM n);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {pokladna})"
                " INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, IcDph, DatumVystav, DatumZauct)"
                " SELECT i, 31, i % 3 = 0, 'P' || i, iif(i % 7 = 0, NULL, 'SK' || (1020000000 + i % 50)), d, d"
                " FROM (SELECT i, date(printf('2025-%02d-01', 1 + i % 12), '+' || (i % 28) || ' days') AS d FROM n);"
                "COMMIT;")
                .replace(QLatin1String("{faktury}"), QString::number(kInvoices))
                .replace(QLatin1String("{marec}"), QString::number(kMarch))
                .replace(QLatin1String("{ineMesiace}"), ineMesiace)
                .replace(QLatin1String("{pokladna}"), QString::number(kCash)));
        // Types of every section; three lines an invoice, five a cash document.
        db.conn().exec(
            QStringLiteral(
                "BEGIN;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {riadky}),"
                " typy(k, t) AS (VALUES (0, '01'), (1, '01a'), (2, '03'), (3, '00'), (4, '05'), (5, '07'), (6, '09'),"
                " (7, '09a'), (8, '20'), (9, '21'), (10, '22'), (11, '22a'), (12, '23'), (13, '23a')),"
                " r(i, kniha, doklad) AS (SELECT i,"
                "   iif(i <= {naFakturach}, 50 + ((i - 1) / 3 + 1) % 4, 31),"
                "   iif(i <= {naFakturach}, (i - 1) / 3 + 1, (i - {naFakturach} - 1) / 5 + 1) FROM n)"
                " INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, SadzbaDPHID, SadzdbaDane, ZakladDane,"
                " SumaDPH, PrenesDanPov, OdpDan)"
                " SELECT r.i, r.kniha, r.doklad, typy.t, 1 + r.i % 2, iif(r.i % 2 = 0, 23, 19),"
                " round((r.i % 997) * 3.37, 3), iif(r.kniha = 31 AND r.i % 50 = 0, 3000 + r.i % 100,"
                " round((r.i % 997) * 0.67, 3)), (r.i / 2) % 3 = 0, (r.i / 3) % 5 = 0"
                " FROM r JOIN typy ON typy.k = (r.i * 5 + r.i / 13) % 14;"
                "COMMIT;")
                .replace(QLatin1String("{riadky}"), QString::number(kLines))
                .replace(QLatin1String("{naFakturach}"), QString::number(kInvoiceLines)));
    }

    qint64 build(benchmark::State& state)
    {
        QElapsedTimer timer;
        timer.start();
        sekcie.nacitat(kFrom, kTo, kvdph::profil2025(true));
        const qint64 ns = timer.nsecsElapsed();
        for (const char* kod : {"A1", "A2", "B1", "B2", "B32", "C1", "C2"})
            if (sekcie.tabulka(QLatin1String(kod))->rowCount() == 0)
                state.SkipWithError("a section came out empty");
        return ns;
    }

    qint64 plainSelect(benchmark::State& state)
    {
        QElapsedTimer timer;
        timer.start();
        db::Query q(db.conn(), QStringLiteral("SELECT fakt.ID, fakt.DennikCislo, fakt.Cislo, rdph.DanTyp,"
                                              " rdph.ZakladDane, rdph.SumaDPH FROM tbKnihFaktur fakt"
                                              " JOIN tbRozpisDPH rdph ON rdph.TableID = fakt.DennikCislo"
                                              " AND rdph.TableInID = fakt.ID"
                                              " WHERE fakt.DatumZauct >= ? AND fakt.DatumZauct < ?"));
        q.bindAll(QVariantList{QStringLiteral("2025-03-01"), QStringLiteral("2025-04-01")});
        int rows = 0;
        double s = 0;
        while (q.next()) {
            s += q.asDouble(4) + q.asDouble(5);
            ++rows;
        }
        benchmark::DoNotOptimize(s);
        const qint64 ns = timer.nsecsElapsed();
        if (rows != 3 * kMarch)
            state.SkipWithError("the select does not return the month's lines");
        return ns;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_Build(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        f.build(state);
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);

void BM_PlainSelect(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        f.plainSelect(state);
}
BENCHMARK(BM_PlainSelect)->Unit(benchmark::kMillisecond);

// Both sides in one run, alternating, with their ratio.
void BM_BuildToSelectRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 buildNs = 0;
    qint64 selectNs = 0;
    for (auto _ : state) {
        buildNs += f.build(state);
        selectNs += f.plainSelect(state);
    }
    const auto ms = [&state](qint64 ns) { return double(ns) / 1e6 / double(state.iterations()); };
    state.counters["build_ms"] = ms(buildNs);
    state.counters["select_ms"] = ms(selectNs);
    state.counters["ratio"] = selectNs > 0 ? double(buildNs) / double(selectNs) : 0.0;
}
BENCHMARK(BM_BuildToSelectRatio)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
