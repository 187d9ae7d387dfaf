// The listings of the print dialog over a year of 20,000 invoices (books 51
// and 53 issued, 50 and 52 received, over 500 partners) and about 61,600
// journal entries (each invoice's posting through its book, payments through
// the bank journal, offsets of an issued against a received invoice, and the
// entries that take the rule of the payments that stand its slow way: a bank
// entry of 0.00 on one invoice in 50, the first payment returned by the bank
// and made again on one in 40, 5.00 of it taken back on one in 100):
//  - the issued-invoice list of the whole year, stepped through against the
//    list's own SQL without its formatting functions (its dates and amounts
//    as stored), the same rows in the same order with what was paid on each
//    in the period and the date of its last payment that stands: the last
//    payment's date while every payment pays in the invoice's direction,
//    else the last one that the invoice's payments of the period, judged
//    once, leave standing; the bare side thus reads the rows the least way
//    the list's plan does, and what the list adds is its formatting; and,
//    as a further figure, against the bare SELECT of its invoice rows alone,
//    which reads none of the 34,000 payment entries the list sums;
//  - the customers' statement (every state, every partner, any days after
//    due), stepped through against a bare SELECT of the same rows in the same
//    order: each invoice followed by its payment entries, sorted as the
//    statement sorts them, read as stored (no formatting functions, sums,
//    days after due or state filter), those of an invoice with an entry of
//    0.00 or of the opposite sign judged in one pass by the same rule (the
//    payments that stand, and the parts taken back without a date after
//    them); and, as a further figure, against the bare SELECT of its
//    invoice rows alone (a third of its rows);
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
            // The rule's slow way, each entry after the invoice's first
            // payment p (entry %2 + the invoice's ID): a bank entry of 0.00
            // on one invoice in 50; the payment returned by the bank three
            // days later and made again five days after that on one in 40;
            // 5.00 of it taken back on one in 100.
            "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka,"
            " FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, VarSymb, CezKniha, OldYear, UctNaMesiac_FK)"
            " SELECT 100000 + 4 * (p.ID - %2) + k.n, 2, 50000 + 4 * (p.ID - %2) + k.n, %5,"
            " CASE k.n WHEN 0 THEN 'Nulový zápis' WHEN 1 THEN 'Vrátená úhrada' WHEN 2 THEN 'Úhrada znova'"
            " ELSE 'Vrátená časť' END, p.Uct_UctOsn_FK, p.Pr_UctOsn_FK,"
            " CASE k.n WHEN 0 THEN 0 WHEN 1 THEN -p.Ciastka WHEN 2 THEN p.Ciastka ELSE -5 * iif(p.Ciastka < 0, -1, 1) END,"
            " p.FaktKnih, p.Fakt_FK, p.Pr_FaktKnih, p.Pr_Fakt_FK, p.VarSymb, 2, 0, CAST(strftime('%m', %5) AS INTEGER)"
            " FROM tbUctovDennik p JOIN (SELECT 0 AS n UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3) k"
            " WHERE p.ID BETWEEN %2 + 1 AND %2 + %2 AND CASE k.n WHEN 0 THEN (p.ID - %2) % 50 = 3"
            " WHEN 3 THEN (p.ID - %2) % 100 = 11 ELSE (p.ID - %2) % 40 = 7 END;"
            "COMMIT;")
                      .arg(kPartners)
                      .arg(kInvoices)
                      .arg(kPayments)
                      .arg(kOffsets)
                      .arg(QStringLiteral("min(date(p.Datum, '+' || CASE k.n WHEN 0 THEN 2 WHEN 1 THEN 3"
                                          " WHEN 2 THEN 8 ELSE 4 END || ' days'), '2024-12-31')")));

        const CSQLCommand& sql = CSQLCommand::instance();
        issuedList = sql.getTlacvystaveneFaktZaObdobie(QStringLiteral("01.01.2024"), QStringLiteral("31.12.2024"));
        issuedBare = {QStringLiteral("SELECT Cislo, VarSymb, DatumZaknihovania, SumSDph, DatumSplat, DatumZauct,"
                                     " ObchPartn_FK, Popis FROM tbKnihFaktur"
                                     " WHERE DennikCislo IN (51, 53) AND Storno = 0"
                                     " AND DatumZaknihovania BETWEEN ? AND ?"),
                      {QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")},
                      {}};
        // The list's own SQL without its formatting functions (dates and
        // amounts as stored). The last payment's date is read while every
        // payment of the period pays in the invoice's direction; else the
        // payments of the period of the invoices paid with both signs or
        // 0.00 are judged in one pass: of those of one size in the order of
        // date (a day's payments before its reversals), journal and entry,
        // the last that stands is the last to lift S, the payments less the
        // reversals so far, to N, all of them.
        const QString platby = QStringLiteral(
            "SELECT ud.%1 AS Kniha, ud.%2 AS FaktID, %4SUM(CAST(ud.Ciastka AS REAL)) AS Ciastka,"
            " %4%5(ud.Ciastka) AS Najmenej, %4%6(ud.Ciastka) AS Najviac,"
            " MAX(ud.Datum) AS Datum FROM tbUctovDennik ud WHERE ud.%1 IN (51, 53) AND ud.%3"
            " AND NOT (ud.CezKniha BETWEEN 50 AND 53) AND ud.Datum >= ?1 AND ud.Datum <= ?2"
            " GROUP BY ud.%1, ud.%2");
        const QString judged = QStringLiteral(
            "SELECT x.%1 AS FaktID, x.Datum, x.Dennik_FK, x.ID, %3CAST(round(x.Ciastka * 100) AS INTEGER)"
            " * iif(kf.SumSDph < 0, -1, 1) AS K FROM pomale JOIN tbKnihFaktur kf ON kf.ID = pomale.FaktID"
            " CROSS JOIN tbUctovDennik x ON x.%2 = kf.DennikCislo AND x.%1 = kf.ID"
            " WHERE x.%4 AND NOT (x.CezKniha BETWEEN 50 AND 53) AND x.Datum >= ?1 AND x.Datum <= ?2");
        issuedPaid = {
            QStringLiteral(
                "WITH p1 AS (%1), p2 AS (%2),"
                " pomale AS (SELECT FaktID FROM p1 WHERE NOT (Najmenej > 0.005 OR Najviac < -0.005)"
                " UNION SELECT FaktID FROM p2),"
                " j AS (%3 UNION ALL %4),"
                " sd AS (SELECT FaktID, MAX(iif(K > 0 AND S = N, Datum, NULL)) AS Datum FROM ("
                "SELECT FaktID, Datum, K, sum(sign(K)) OVER (w ROWS UNBOUNDED PRECEDING) AS S,"
                " sum(sign(K)) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) AS N FROM j"
                " WINDOW w AS (PARTITION BY FaktID, abs(K) ORDER BY Datum, K < 0, Dennik_FK, ID)) GROUP BY FaktID)"
                " SELECT kf.Cislo, kf.VarSymb, kf.DatumZaknihovania, kf.SumSDph, kf.DatumSplat, kf.DatumZauct,"
                " iif(p1.Ciastka IS NULL, p2.Ciastka, p1.Ciastka + coalesce(p2.Ciastka, 0)) AS Uhradene,"
                " iif(abs(coalesce(p1.Ciastka, 0) + coalesce(p2.Ciastka, 0)) > 0.005,"
                " iif(iif(kf.SumSDph < 0, max(coalesce(p1.Najviac, -1e300), coalesce(p2.Najviac, -1e300)) < -0.005,"
                " min(coalesce(p1.Najmenej, 1e300), coalesce(p2.Najmenej, 1e300)) > 0.005),"
                " iif(p1.Datum IS NULL OR p2.Datum > p1.Datum, p2.Datum, p1.Datum), sd.Datum), NULL) AS Datum,"
                " op.Ico, op.Nazov, kf.Popis, '1' AS groupSpol"
                " FROM tbKnihFaktur kf JOIN tbObchPart op ON kf.ObchPartn_FK = op.ID"
                " LEFT JOIN p1 ON p1.Kniha = kf.DennikCislo AND p1.FaktID = kf.ID"
                " LEFT JOIN p2 ON p2.Kniha = kf.DennikCislo AND p2.FaktID = kf.ID"
                " LEFT JOIN sd ON sd.FaktID = kf.ID"
                " WHERE coalesce(kf.Storno, 0) = 0 AND +kf.DennikCislo IN (51, 53)"
                " AND +kf.DatumZaknihovania >= ?1 AND +kf.DatumZaknihovania <= ?2"
                " ORDER BY kf.Cislo, kf.ID")
                .arg(platby.arg(QStringLiteral("Pr_FaktKnih"), QStringLiteral("Pr_Fakt_FK"),
                                QStringLiteral("FaktKnih IS NOT NULL"), QString(), QStringLiteral("MIN"),
                                QStringLiteral("MAX")),
                     // On the posting side the amount is taken negated.
                     platby.arg(QStringLiteral("FaktKnih"), QStringLiteral("Fakt_FK"),
                                QStringLiteral("Pr_FaktKnih IN (51, 53)"), QStringLiteral("-"), QStringLiteral("MAX"),
                                QStringLiteral("MIN")),
                     judged.arg(QStringLiteral("Pr_Fakt_FK"), QStringLiteral("Pr_FaktKnih"), QString(),
                                QStringLiteral("FaktKnih IS NOT NULL")),
                     judged.arg(QStringLiteral("Fakt_FK"), QStringLiteral("FaktKnih"), QStringLiteral("-"),
                                QStringLiteral("Pr_FaktKnih IN (51, 53)"))),
            {QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")},
            {}};
        const QString ano = QStringLiteral("Áno");
        customers = sql.getTlacSaldoKontoOdberatelia(QStringLiteral("01.01.2024"), QStringLiteral("01.01.2025"), ano,
                                                     ano, ano, QStringLiteral("-100000"), QStringLiteral("100000"),
                                                     QStringLiteral("00000000"), QDate(2025, 1, 15));
        // The statement's rows plainly: the invoices posted through their
        // book, then the entries paying each on its paying side or
        // offsetting it on its posted side (the amount negated where the
        // rule counts it: K, in cents, in the invoice's direction). An
        // invoice with an entry that pays 0.00 or the opposite way has its
        // entries judged, all such in one pass: of those of one size in the
        // order of date (a day's payments before its reversals), journal and
        // entry, a payment stands while S, the payments less the reversals so
        // far, never falls below its own, and a reversal is a part taken back
        // when it sets a new low of S below 0; a part taken back comes without
        // a date, after the others.
        const QString invoices = QStringLiteral(
            " FROM tbKnihFaktur kf LEFT JOIN tbObchPart op ON op.ID = kf.ObchPartn_FK"
            " WHERE kf.DennikCislo IN (51, 53) AND kf.Storno = 0 AND kf.DatumZaknihovania >= ?1"
            " AND kf.DatumZaknihovania < ?2 AND EXISTS (SELECT 1 FROM tbUctovDennik z"
            " WHERE z.FaktKnih = kf.DennikCislo AND z.Fakt_FK = kf.ID AND z.CezKniha = z.FaktKnih)");
        const QString payments = QStringLiteral(
            "SELECT f.ID AS faktID, f.Cislo AS FaktCislo, f.VarSymb, f.DatumSplat, f.Ico, f.DatumZaknihovania,"
            " f.Nazov, u.ID, u.Dennik_FK, u.Cislo, u.Datum, u.Ciastka, u.Popis,"
            " %3CAST(round(u.Ciastka * 100) AS INTEGER) * f.Smer AS K"
            " FROM f JOIN tbUctovDennik u ON %1 WHERE %2 AND NOT (u.CezKniha BETWEEN 50 AND 53)"
            " AND u.Dennik_FK IS NOT NULL");
        const QString lines = QStringLiteral(
            " UNION ALL SELECT p.FaktCislo, p.VarSymb, p.DatumSplat, p.Dennik_FK, p.Cislo, %1, p.Ciastka, p.Popis,"
            " p.Ico, p.DatumZaknihovania, p.Nazov, p.faktID, %2, p.ID FROM %3 p%4");
        customersBare = {
            QStringLiteral("WITH f AS MATERIALIZED (SELECT kf.ID, kf.Cislo, kf.VarSymb, kf.DatumSplat, kf.DennikCislo,"
                           " kf.SumSDph, kf.Popis, op.Ico, kf.DatumZaknihovania, op.Nazov,"
                           " iif(kf.SumSDph < 0, -1, 1) AS Smer")
                + invoices
                + QStringLiteral("), p AS MATERIALIZED (")
                + payments.arg(QStringLiteral("u.Pr_Fakt_FK = f.ID AND u.Pr_FaktKnih = f.DennikCislo"),
                               QStringLiteral("u.FaktKnih IS NOT NULL"), QString())
                + QStringLiteral(" UNION ALL ")
                + payments.arg(QStringLiteral("u.Fakt_FK = f.ID AND u.FaktKnih = f.DennikCislo"),
                               QStringLiteral("u.Pr_FaktKnih IN (51, 53)"), QStringLiteral("-"))
                + QStringLiteral("), pomale AS (SELECT DISTINCT faktID FROM p WHERE K <= 0),"
                                 " j AS (SELECT faktID, FaktCislo, VarSymb, DatumSplat, Ico, DatumZaknihovania, Nazov,"
                                 " ID, Dennik_FK, Cislo, Datum, Ciastka, Popis,"
                                 " K > 0 AND S <= min(S) OVER (w ROWS BETWEEN CURRENT ROW AND UNBOUNDED"
                                 " FOLLOWING) AS Stoji, K < 0 AND S < min(0, coalesce(min(S) OVER (w ROWS"
                                 " BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)) AS Vratena"
                                 " FROM (SELECT faktID, FaktCislo, VarSymb, DatumSplat, Ico, DatumZaknihovania, Nazov,"
                                 " ID, Dennik_FK, Cislo, Datum, Ciastka, Popis, K,"
                                 " sum(sign(K)) OVER (w ROWS UNBOUNDED PRECEDING) AS S,"
                                 " FROM p WHERE faktID IN pomale WINDOW w AS (PARTITION BY faktID, abs(K)"
                                 " ORDER BY Datum, K < 0, Dennik_FK, ID))"
                                 " WINDOW w AS (PARTITION BY faktID, abs(K) ORDER BY Datum, K < 0, Dennik_FK, ID))"
                                 " SELECT Cislo, VarSymb, DatumSplat, CUD, DokladCislo, Datum, Ciastka, Popis, Ico,"
                                 " DatumZaknihovania, Nazov FROM ("
                                 "SELECT f.Cislo, f.VarSymb, f.DatumSplat, f.DennikCislo AS CUD, NULL AS DokladCislo,"
                                 " NULL AS Datum, f.SumSDph AS Ciastka, f.Popis, f.Ico, f.DatumZaknihovania, f.Nazov,"
                                 " f.ID AS faktID, 0 AS Riadok, NULL AS Zapis FROM f")
                + lines.arg(QStringLiteral("p.Datum"), QStringLiteral("1"), QStringLiteral("p"),
                            QStringLiteral(" WHERE p.faktID NOT IN pomale"))
                + lines.arg(QStringLiteral("iif(p.Stoji, p.Datum, NULL)"), QStringLiteral("iif(p.Stoji, 1, 2)"),
                            QStringLiteral("j"), QStringLiteral(" WHERE p.Stoji OR p.Vratena"))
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

// The dates of the last payments, row by row, as a statement gives them.
QStringList paymentDates(db::Connection& conn, const db::Statement& st)
{
    QStringList out;
    db::Query q = sqlcmd::openQuery(conn, st);
    while (q.next())
        out << q.value(QStringLiteral("Datum")).toString();
    return out;
}

void BM_IssuedInvoiceListToBareRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    // Untimed: the bare side judges the payments as the list does.
    if (paymentDates(f.conn, f.issuedList) != paymentDates(f.conn, f.issuedPaid)) {
        state.SkipWithError("the bare SELECT dates the last payments otherwise");
        return;
    }
    compare(state, f.issuedList, f.issuedPaid, {&f.issuedBare, "invoices"});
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
