// The invoices open into the next year (CSQLCommand::getBuducorocneFaktury)
// over a year of 20,000 invoices (books 51 and 53 issued, 50 and 52
// received, over 500 partners) and 60,000 journal entries (each invoice's
// posting through its book, 35,000 bank payments of half an invoice each,
// 5,000 offsets of a received against an issued invoice), stepped through
// against a bare SELECT of the same invoices (neither advance nor cancelled,
// the same columns, the same order, no payments read, no formatting).
//
//   ratio     open-invoice query time / bare SELECT time, both measured in
//             one run (goal: within 3)
//   rows, bare_rows, list_ms, bare_ms
#include "DbConnection.h"
#include "DbQuery.h"
#include "SQLCommandU.h"
#include "SqlFunctionsU.h"
#include "YearSchemaU.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kInvoices = 20000;
constexpr int kPartners = 500;
// Postings (one per invoice) + payments + offsets.
constexpr int kPayments = 35000;
constexpr int kOffsets = 5000;

struct Fixture {
    QTemporaryDir dir;
    db::Connection conn;
    db::Statement open;
    db::Statement bare;

    Fixture()
    {
        registerProgramSqlFunctions();
        yearschema::registerYearDbFunctions();
        const QString path = dir.filePath(QStringLiteral("WivoDB2024.add"));
        yearschema::createYearDatabase(path);
        conn.open(path);
        // The year of the listings benchmark: a side without an invoice
        // names book 0, as the journal writes it; payments pay half an
        // invoice each, so the first 15,000 invoices are paid and the rest
        // half paid; one invoice in 97 is cancelled.
        conn.exec(QStringLiteral(
            "BEGIN;"
            "INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES"
            " (1, '311', '000'), (2, '321', '000'), (3, '221', '000'), (4, '602', '000'), (5, '501', '000');"
            "INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
            " SELECT ID, ID, 'Účet ' || SyntUcet, 'A', 0, 0 FROM tbRozpocUcty;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            " INSERT INTO tbObchPart (ID, Nazov, Ico, Dic, Obec, Ulica, IsPlatDph)"
            " SELECT i, iif(i % 3 = 0, 'Šťastný ', iif(i % 3 = 1, 'čierny ', 'Žltý ')) || i || ' s.r.o.',"
            " substr('00000000' || (i * 7919), -8), substr('0000000000' || i, -10), iif(i % 2 = 0, 'Žilina', 'Košice'), 'Hlavná ' || i, 1"
            " FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2),"
            " b(i, book, d) AS (SELECT i, CASE WHEN i % 10 < 6 THEN 51 WHEN i % 10 < 8 THEN 53"
            " WHEN i % 10 = 8 THEN 50 ELSE 52 END, date('2024-01-01', '+' || (i % 360) || ' days') FROM n)"
            " INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumVystav, DatumSplat, DatumZauct,"
            " SumBezDph, SumaDph, SumSDph, VarSymb, Popis, ObchPartn_FK, OldYear, Storno, Zalohova, Uhrada)"
            " SELECT i, book, substr('0000000000' || i, -10), d, d, date(d, '+14 days'), d,"
            " iif(book IN (52, 53), -1, 1) * round(100 + (i % 997) * 2.5, 2),"
            " iif(book IN (52, 53), -1, 1) * round(20 + (i % 997) * 0.5, 2),"
            " iif(book IN (52, 53), -1, 1) * round(120 + (i % 997) * 3.0, 2),"
            " substr('0000000000' || (i * 13), -10), 'Dodávka tovaru číslo ' || i, 1 + i % %1, 0, iif(i % 97 = 0, 1, 0), 0, 0"
            " FROM b;"
            // The postings through the invoice books.
            "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka,"
            " FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, VarSymb, CezKniha, OldYear, UctNaMesiac_FK)"
            " SELECT kf.ID, kf.DennikCislo, kf.ID, kf.DatumZauct, 'Zaúčtovanie ' || kf.Cislo,"
            " iif(kf.DennikCislo IN (51, 53), 1, 5), iif(kf.DennikCislo IN (51, 53), 4, 2), kf.SumSDph,"
            " iif(kf.DennikCislo IN (51, 53), kf.DennikCislo, 0), iif(kf.DennikCislo IN (51, 53), kf.ID, 0),"
            " iif(kf.DennikCislo IN (50, 52), kf.DennikCislo, 0), iif(kf.DennikCislo IN (50, 52), kf.ID, 0),"
            " kf.VarSymb, kf.DennikCislo, 0, CAST(strftime('%m', kf.DatumZauct) AS INTEGER) FROM tbKnihFaktur kf;"
            // Payments through the bank journal.
            "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %3),"
            " p(k, kf) AS (SELECT k, 1 + (k - 1) % %2 FROM n)"
            " INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka,"
            " FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, VarSymb, CezKniha, OldYear, UctNaMesiac_FK)"
            " SELECT %2 + p.k, 2, p.k, min(date(f.DatumZauct, '+' || (10 + p.k % 30) || ' days'), '2024-12-31'),"
            " 'Úhrada ' || f.Cislo, iif(f.DennikCislo IN (51, 53), 3, 2), iif(f.DennikCislo IN (51, 53), 1, 3),"
            " round(f.SumSDph / 2, 2),"
            " iif(f.DennikCislo IN (50, 52), f.DennikCislo, 0), iif(f.DennikCislo IN (50, 52), f.ID, 0),"
            " iif(f.DennikCislo IN (51, 53), f.DennikCislo, 0), iif(f.DennikCislo IN (51, 53), f.ID, 0),"
            " f.VarSymb, 2, 0, CAST(strftime('%m', min(date(f.DatumZauct, '+' || (10 + p.k % 30) || ' days'),"
            " '2024-12-31')) AS INTEGER) FROM p JOIN tbKnihFaktur f ON f.ID = p.kf;"
            // Offsets: a received invoice (book 50) against an issued one (51).
            "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %4)"
            " INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka,"
            " FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
            " SELECT %2 + %3 + n.k, 3, n.k, '2024-12-20', 'Zápočet ' || n.k, 2, 1, 10.0,"
            " 50, 10 * ((n.k - 1) % 2000) + 8, 51, 10 * ((n.k - 1) % 2000) + 1 + (n.k % 5), NULL, 0, 12 FROM n;"
            "COMMIT;")
                      .arg(kPartners)
                      .arg(kInvoices)
                      .arg(kPayments)
                      .arg(kOffsets));

        open = CSQLCommand::instance().getBuducorocneFaktury();
        bare = {QStringLiteral("SELECT DennikCislo, Cislo, DatumVystav, DatumSplat, DatumZauct, SumBezDph, SumaDph,"
                               " SumSDph, Uhrada, VarSymb, SpecSymb, CisloDokladu, KonsSymb, CisloObjednavky, Popis,"
                               " HoreText, DoleText, VystavilPriezviskoMeno, VystavilTelefon, FormaUhrady,"
                               " DodaciListCislo FROM tbKnihFaktur WHERE Zalohova = 0 AND Storno = 0"
                               " ORDER BY DennikCislo, Cislo"),
                {},
                {}};
    }

    // Steps a statement through all its rows; the time is added to *ns.
    qint64 step(const db::Statement& st, qint64* ns)
    {
        QElapsedTimer timer;
        timer.start();
        db::Query q = sqlcmd::openQuery(conn, st);
        qint64 rows = 0;
        while (q.next())
            ++rows;
        *ns += timer.nsecsElapsed();
        return rows;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_BuducorocneFakturyToBareRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 listNs = 0, bareNs = 0, rows = 0, bareRows = 0;
    for (auto _ : state) {
        rows = f.step(f.open, &listNs);
        bareRows = f.step(f.bare, &bareNs);
    }
    if (rows == 0 || bareRows == 0)
        state.SkipWithError("no open invoices or no invoices");
    const double n = double(state.iterations());
    state.counters["rows"] = double(rows);
    state.counters["bare_rows"] = double(bareRows);
    state.counters["list_ms"] = double(listNs) / 1e6 / n;
    state.counters["bare_ms"] = double(bareNs) / 1e6 / n;
    state.counters["ratio"] = bareNs > 0 ? double(listNs) / double(bareNs) : 0.0;
}
BENCHMARK(BM_BuducorocneFakturyToBareRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
