// The listings of the print dialog over a year of 20,000 invoices (books 51
// and 53 issued, 50 and 52 received, over 500 partners) and 60,000 journal
// entries (each invoice's posting through its book, payments through the
// bank journal, offsets of an issued against a received invoice):
//  - the issued-invoice list of the whole year, stepped through against the
//    list's own SQL without its formatting functions (its dates and amounts
//    as stored), the same rows in the same order with what was paid on each
//    in the period and the date of its last payment; the bare side thus
//    reads the rows the least way the list's plan does, and what the list
//    adds is its formatting; and, as a further figure, against the bare
//    SELECT of its invoice rows alone, which reads none of the 33,000
//    payment entries the list sums;
//  - the customers' statement (every state, every partner, any days after
//    due), stepped through against a bare SELECT of the same rows in the same
//    order: each invoice followed by its payment entries, sorted as the
//    statement sorts them, read as stored (no formatting functions, sums,
//    days after due or state filter); and, as a further figure, against the
//    bare SELECT of its invoice rows alone (a third of its rows);
//  - the first preview page of the issued-invoice list with its template.
//
//   ratio     listing time / bare SELECT time (first page: page time / list
//             query time), both measured in one run (goal: within 3)
//   invoices_ratio  listing time / time of the bare SELECT of its invoice
//             rows alone
//   rows, list_ms, bare_ms, invoices_bare_ms, page_ms
#include "DbConnection.h"
#include "DbQuery.h"
#include "Report.h"
#include "SQLCommandU.h"
#include "SqlFunctionsU.h"
#include "WidgetBenchMain.h"
#include "YearSchemaU.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kInvoices = 20000;
constexpr int kPartners = 500;
// Postings (one per invoice) + payments + offsets.
constexpr int kPayments = 35000;
constexpr int kOffsets = 5000;

const QString kTemplate = QStringLiteral(MARLIT_DIST_DIR "/DefReporty/VystaveneFaktZaObdobie.xml");

struct Fixture {
    QTemporaryDir dir;
    db::Connection conn;
    db::Statement issuedList;
    db::Statement issuedBare;
    db::Statement issuedPaid;
    db::Statement customers;
    db::Statement customersBare;
    db::Statement customersInvoices;

    Fixture()
    {
        registerProgramSqlFunctions();
        yearschema::registerYearDbFunctions();
        const QString path = dir.filePath(QStringLiteral("WivoDB2024.add"));
        yearschema::createYearDatabase(path);
        conn.open(path);
        // A side without an invoice names book 0, as the journal writes it.
        // (No printf in the SQL: its "%010d" would read as an argument of arg().)
        // Book of invoice i: six in ten issued invoices (51), two issued
        // credit notes (53), one received invoice (50), one received credit
        // note (52). Credit notes carry negative amounts; one in 97 is
        // cancelled. Payments pay half an invoice each, so the first 15,000
        // invoices are paid, the rest half paid, and the offsets cover a
        // tenth of the first 5,000 issued ones.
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

        const CSQLCommand& sql = CSQLCommand::instance();
        issuedList = sql.getTlacvystaveneFaktZaObdobie(QStringLiteral("01.01.2024"), QStringLiteral("31.12.2024"));
        issuedBare = {QStringLiteral("SELECT Cislo, VarSymb, DatumZaknihovania, SumSDph, DatumSplat, DatumZauct,"
                                     " ObchPartn_FK, Popis FROM tbKnihFaktur"
                                     " WHERE DennikCislo IN (51, 53) AND Storno = 0"
                                     " AND DatumZaknihovania BETWEEN ? AND ?"),
                      {QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")},
                      {}};
        // The list's own SQL without its formatting functions (dates and
        // amounts as stored).
        const QString platby = QStringLiteral(
            "(SELECT ud.%2 AS Kniha, ud.%3 AS FaktID, SUM(CAST(ud.Ciastka AS REAL)) AS Ciastka,"
            " MAX(ud.Datum) AS Datum FROM tbUctovDennik ud WHERE ud.%2 IN (51, 53) AND ud.%4"
            " AND NOT (ud.CezKniha BETWEEN 50 AND 53) AND ud.Datum >= ?1 AND ud.Datum <= ?2"
            " GROUP BY ud.%2, ud.%3) AS %1");
        issuedPaid = {
            QStringLiteral(
                "SELECT kf.Cislo, kf.VarSymb, kf.DatumZaknihovania, kf.SumSDph, kf.DatumSplat, kf.DatumZauct,"
                " iif(p1.Ciastka IS NULL, p2.Ciastka, p1.Ciastka + coalesce(p2.Ciastka, 0)) AS Uhradene,"
                " iif(p1.Datum IS NULL OR p2.Datum > p1.Datum, p2.Datum, p1.Datum) AS Datum,"
                " op.Ico, op.Nazov, kf.Popis, '1' AS groupSpol"
                " FROM tbKnihFaktur kf JOIN tbObchPart op ON kf.ObchPartn_FK = op.ID"
                " LEFT JOIN %1 ON p1.Kniha = kf.DennikCislo AND p1.FaktID = kf.ID"
                " LEFT JOIN %2 ON p2.Kniha = kf.DennikCislo AND p2.FaktID = kf.ID"
                " WHERE coalesce(kf.Storno, 0) = 0 AND +kf.DennikCislo IN (51, 53)"
                " AND +kf.DatumZaknihovania >= ?1 AND +kf.DatumZaknihovania <= ?2"
                " ORDER BY kf.Cislo, kf.ID")
                .arg(platby.arg(QStringLiteral("p1"), QStringLiteral("Pr_FaktKnih"), QStringLiteral("Pr_Fakt_FK"),
                                QStringLiteral("FaktKnih IS NOT NULL")),
                     platby.arg(QStringLiteral("p2"), QStringLiteral("FaktKnih"), QStringLiteral("Fakt_FK"),
                                QStringLiteral("Pr_FaktKnih IN (51, 53)"))),
            {QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")},
            {}};
        const QString ano = QStringLiteral("Áno");
        customers = sql.getTlacSaldoKontoOdberatelia(QStringLiteral("01.01.2024"), QStringLiteral("01.01.2025"), ano,
                                                     ano, ano, QStringLiteral("-100000"), QStringLiteral("100000"),
                                                     QStringLiteral("00000000"), QDate(2025, 1, 15));
        // The statement's rows plainly: the invoices posted through their
        // book, then the entries paying each on its paying side or
        // offsetting it on its posted side.
        const QString invoices = QStringLiteral(
            " FROM tbKnihFaktur kf LEFT JOIN tbObchPart op ON op.ID = kf.ObchPartn_FK"
            " WHERE kf.DennikCislo IN (51, 53) AND kf.Storno = 0 AND kf.DatumZaknihovania >= ?1"
            " AND kf.DatumZaknihovania < ?2 AND EXISTS (SELECT 1 FROM tbUctovDennik z"
            " WHERE z.FaktKnih = kf.DennikCislo AND z.Fakt_FK = kf.ID AND z.CezKniha = z.FaktKnih)");
        const QString payments = QStringLiteral(
            " UNION ALL SELECT kf.Cislo, kf.VarSymb, kf.DatumSplat, u.Dennik_FK, u.Cislo, u.Datum, u.Ciastka,"
            " u.Popis, op.Ico, kf.DatumZaknihovania, op.Nazov, kf.ID, 1, u.ID"
            " FROM tbUctovDennik u JOIN tbKnihFaktur kf ON %1"
            " LEFT JOIN tbObchPart op ON op.ID = kf.ObchPartn_FK"
            " WHERE kf.DennikCislo IN (51, 53) AND kf.Storno = 0 AND kf.DatumZaknihovania >= ?1"
            " AND kf.DatumZaknihovania < ?2 AND %2 AND NOT (u.CezKniha BETWEEN 50 AND 53)"
            " AND u.Dennik_FK IS NOT NULL AND EXISTS (SELECT 1 FROM tbUctovDennik z"
            " WHERE z.FaktKnih = kf.DennikCislo AND z.Fakt_FK = kf.ID AND z.CezKniha = z.FaktKnih)");
        customersBare = {
            QStringLiteral("SELECT Cislo, VarSymb, DatumSplat, CUD, DokladCislo, Datum, Ciastka, Popis, Ico,"
                           " DatumZaknihovania, Nazov FROM ("
                           "SELECT kf.Cislo, kf.VarSymb, kf.DatumSplat, kf.DennikCislo AS CUD, NULL AS DokladCislo,"
                           " NULL AS Datum, kf.SumSDph AS Ciastka, kf.Popis, op.Ico, kf.DatumZaknihovania, op.Nazov,"
                           " kf.ID AS faktID, 0 AS Riadok, NULL AS Zapis")
                + invoices
                + payments.arg(QStringLiteral("kf.ID = u.Pr_Fakt_FK AND kf.DennikCislo = u.Pr_FaktKnih"),
                               QStringLiteral("u.FaktKnih IS NOT NULL"))
                + payments.arg(QStringLiteral("kf.ID = u.Fakt_FK AND kf.DennikCislo = u.FaktKnih"),
                               QStringLiteral("u.Pr_FaktKnih IN (51, 53)"))
                + QStringLiteral(") ORDER BY Nazov, Cislo, VarSymb, faktID, Riadok, Datum, CUD,"
                                 " CAST(DokladCislo AS INTEGER), Zapis"),
            {QStringLiteral("2024-01-01"), QStringLiteral("2025-01-01")},
            {}};
        customersInvoices = {QStringLiteral("SELECT Cislo, VarSymb, DatumSplat, DatumZaknihovania, SumSDph,"
                                            " ObchPartn_FK, Popis FROM tbKnihFaktur WHERE DennikCislo IN (51, 53)"
                                            " AND Storno = 0 AND DatumZaknihovania >= ? AND DatumZaknihovania < ?"),
                             {QStringLiteral("2024-01-01"), QStringLiteral("2025-01-01")},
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

    // The list as the print dialog sets it up for a preview, laid out to
    // its first page.
    bool firstPage(qint64* ns)
    {
        QElapsedTimer timer;
        timer.start();
        report::Report r;
        r.loadFromFile(kTemplate);
        r.setDataSet(QStringLiteral("frxDBDataset1"),
                     std::make_unique<report::QueryDataSet>(conn, issuedList));
        r.setVariable(QStringLiteral("org"), QStringLiteral("Bratislava"));
        r.setVariable(QStringLiteral("orgNazov"), QStringLiteral("Firma s.r.o."));
        r.setVariable(QStringLiteral("pata"), QStringLiteral("Tlačené s programom"));
        r.setVariable(QStringLiteral("FaPDateFrom"), QStringLiteral("01.01.2024"));
        r.setVariable(QStringLiteral("FaPDateTo"), QStringLiteral("31.12.2024"));
        auto doc = r.layout();
        const bool ok = doc->ensurePage(0);
        *ns += timer.nsecsElapsed();
        return ok;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void report(benchmark::State& state, qint64 rows, qint64 listNs, qint64 bareNs)
{
    const double n = double(state.iterations());
    state.counters["rows"] = double(rows);
    state.counters["list_ms"] = double(listNs) / 1e6 / n;
    state.counters["bare_ms"] = double(bareNs) / 1e6 / n;
    state.counters["ratio"] = bareNs > 0 ? double(listNs) / double(bareNs) : 0.0;
}

// A further SELECT measured in the same run, reported as <name>_bare_ms and
// <name>_ratio.
struct Further {
    const db::Statement* st;
    const char* name;
};

// Both sides in one run, alternating; the bare side must see the same rows.
void compare(benchmark::State& state, const db::Statement& list, const db::Statement& bare, Further further = {})
{
    Fixture& f = fixture();
    if (list.sql.isEmpty()) {
        state.SkipWithError("the listing gives no statement");
        return;
    }
    qint64 listNs = 0, bareNs = 0, furtherNs = 0, rows = 0, bareRows = 0;
    for (auto _ : state) {
        rows = f.step(list, &listNs);
        bareRows = f.step(bare, &bareNs);
        if (further.st)
            f.step(*further.st, &furtherNs);
    }
    if (bareRows == 0 || rows != bareRows)
        state.SkipWithError("the listing and the bare SELECT see different rows");
    report(state, rows, listNs, bareNs);
    if (further.st) {
        const std::string name = further.name;
        state.counters[name + "_bare_ms"] = double(furtherNs) / 1e6 / double(state.iterations());
        state.counters[name + "_ratio"] = furtherNs > 0 ? double(listNs) / double(furtherNs) : 0.0;
    }
}

void BM_IssuedInvoiceListToBareRatio(benchmark::State& state)
{
    compare(state, fixture().issuedList, fixture().issuedPaid, {&fixture().issuedBare, "invoices"});
}
BENCHMARK(BM_IssuedInvoiceListToBareRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CustomerStatementToBareRatio(benchmark::State& state)
{
    compare(state, fixture().customers, fixture().customersBare, {&fixture().customersInvoices, "invoices"});
}
BENCHMARK(BM_CustomerStatementToBareRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_IssuedInvoiceListFirstPage(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!QFileInfo::exists(kTemplate)) {
        for (auto _ : state)
            state.SkipWithError("no template VystaveneFaktZaObdobie.xml");
        return;
    }
    qint64 pageNs = 0, listNs = 0, rows = 0;
    for (auto _ : state) {
        try {
            if (!f.firstPage(&pageNs))
                state.SkipWithError("no first page");
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        rows = f.step(f.issuedList, &listNs);
    }
    const double n = double(state.iterations());
    state.counters["rows"] = double(rows);
    state.counters["page_ms"] = double(pageNs) / 1e6 / n;
    state.counters["list_ms"] = double(listNs) / 1e6 / n;
    state.counters["ratio"] = listNs > 0 ? double(pageNs) / double(listNs) : 0.0;
}
BENCHMARK(BM_IssuedInvoiceListFirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Fonts and the PDF writer need an application; no window is shown.
    return bench::runWidgetBenchmarks(argc, argv);
}
