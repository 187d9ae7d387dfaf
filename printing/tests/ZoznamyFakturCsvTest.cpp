// The invoice lists and the partner statements as their CSV export prints
// them, against the same listings written the plain way: the payments summed
// in one query over both kinds of entry, and the statements read from the
// year's balance views (Saldo...Zauct, Saldo...Uhrada) as they stand. A year
// of a few hundred documents with the awkward cases: cancelled and
// unposted documents, a cancel flag of NULL, documents posted twice, credit
// notes, amounts of half a cent, payments without a journal or a book,
// offsets between the two kinds and within one kind, refunds through the
// bank, a partner that is missing, shares a name or has spaces around its
// IČO.
#include "SQLCommandU.h"

#include "DbQuery.h"
#include "ReportData.h"
#include "ReportOutput.h"
#include "TextFile.h"
#include "YearDbFixture.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using sqlcmd::dateOrNone;
using sqlcmd::wholeNumber;

const QString kPaymentEntry = QStringLiteral("NOT (ud.CezKniha BETWEEN 50 AND 53)");

// ---- the listings written the plain way ------------------------------------------------

db::Statement plainInvoiceBook(const QString& obFrom, const QString& ObTo, bool received)
{
    const std::optional<QVariant> od = dateOrNone(obFrom);
    const std::optional<QVariant> doo = dateOrNone(ObTo);
    const QString books = received ? QStringLiteral("50, 52") : QStringLiteral("51, 53");
    const QString own = received ? QStringLiteral("FaktKnih") : QStringLiteral("Pr_FaktKnih");
    const QString ownId = received ? QStringLiteral("Fakt_FK") : QStringLiteral("Pr_Fakt_FK");
    const QString ownAccount = received ? QStringLiteral("Uct_UctOsn_FK") : QStringLiteral("Pr_UctOsn_FK");
    const QString other = received ? QStringLiteral("Pr_FaktKnih") : QStringLiteral("FaktKnih");
    const QString otherId = received ? QStringLiteral("Pr_Fakt_FK") : QStringLiteral("Fakt_FK");
    const QString inPeriod = QStringLiteral(" AND ud.Datum >= ? AND ud.Datum <= ?");
    // Each entry on the cent; on a document's paying side as it stands, on
    // its posting side (an offset against its kind, a refund against money
    // or another settlement account) negated. No payment date while the
    // payments come to 0.00. The date is the last one of a payment of the
    // period that stands. Of a document's entries of one size, in the order
    // of date, entry and side, S counts those paying in the direction of
    // its total less those paying the opposite, up to each, and N all of
    // them: a payment stands when it lifts S to a level above 0 that the
    // end still holds and that no later payment lifts S to again (else a
    // reversal took it back).
    const QString entries =
        QStringLiteral("SELECT ud.%1 AS Kniha, ud.%2 AS FaktID, RoundD(CAST(ud.Ciastka AS REAL), 2) AS Ciastka,"
                       " ud.Datum, ud.ID, %9 AS Strana"
                       " FROM tbUctovDennik ud WHERE %5 AND ud.%1 IN (%6) AND ud.%3 IS NOT NULL%7"
                       " UNION ALL SELECT ud.%3, ud.%4, -RoundD(CAST(ud.Ciastka AS REAL), 2), ud.Datum, ud.ID, %10"
                       " FROM tbUctovDennik ud WHERE %5 AND ud.%3 IN (%6)"
                       " AND (ud.%1 IN (%6) OR ud.%8 IN (SELECT o.ID FROM tbUctOsnova o"
                       " JOIN tbRozpocUcty r ON r.ID = o.RozpUct_FK WHERE substr(r.SyntUcet, 1, 1) IN ('2', '3', '4')"
                       " AND substr(r.SyntUcet, 1, 2) NOT IN ('25', '34', '38')))%7")
            .arg(own, ownId, other, otherId, kPaymentEntry, books, inPeriod, ownAccount,
                 received ? QStringLiteral("0") : QStringLiteral("1"))
            .arg(received ? QStringLiteral("1") : QStringLiteral("0"));
    const QString sameSize = QStringLiteral("l.Kniha = k.Kniha AND l.FaktID = k.FaktID AND abs(l.K) = abs(k.K)");
    const QString upTo = QStringLiteral("(l.Datum < k.Datum OR l.Datum = k.Datum AND (l.ID < k.ID OR l.ID = k.ID"
                                        " AND l.Strana <= k.Strana))");
    const QString levels =
        QStringLiteral("k AS (SELECT pl.Kniha, pl.FaktID, pl.Ciastka, pl.Datum, pl.ID, pl.Strana,"
                       " CAST(round(pl.Ciastka * 100) AS INTEGER) * iif(f.SumSDph < 0, -1, 1) AS K FROM pl"
                       " LEFT JOIN tbKnihFaktur f ON f.ID = pl.FaktID AND f.DennikCislo = pl.Kniha),"
                       " ks AS (SELECT k.Kniha, k.FaktID, k.Ciastka, k.Datum, k.ID, k.Strana, k.K,"
                       " (SELECT total(sign(l.K)) FROM k l WHERE %1 AND %2) AS S,"
                       " (SELECT total(sign(l.K)) FROM k l WHERE %1) AS N FROM k)")
            .arg(sameSize, upTo);
    const QString payments =
        QStringLiteral("SELECT Kniha, FaktID, SUM(Ciastka) AS Ciastka, MAX(CASE WHEN K > 0 AND S >= 1 AND S <= N"
                       " AND NOT EXISTS (SELECT 1 FROM ks l WHERE l.Kniha = ks.Kniha AND l.FaktID = ks.FaktID"
                       " AND l.K = ks.K AND l.S = ks.S AND (l.Datum > ks.Datum OR l.Datum = ks.Datum"
                       " AND (l.ID > ks.ID OR l.ID = ks.ID AND l.Strana > ks.Strana)))"
                       " THEN Datum END) AS Datum FROM ks GROUP BY Kniha, FaktID");
    db::Statement st;
    st.sql = QStringLiteral("WITH pl AS (%5), %6 "
                            "SELECT kf.Cislo, kf.VarSymb, GetDateInCHAR(kf.DatumZaknihovania) AS DatumZaknihovania,"
                            " FloatToChar(kf.SumSDph, 8, 2) AS SumBezDph, GetDateInCHAR(kf.DatumSplat) AS DatumSplat,"
                            " GetDateInCHAR(kf.DatumZauct) AS DatumZauct, FloatToChar(p.Ciastka, 8, 2) AS Uhradene,"
                            " iif(abs(p.Ciastka) > 0.005, p.Datum, NULL) AS Datum, op.Ico, op.Nazov, kf.Popis,"
                            " '1' AS groupSpol%1"
                            " FROM tbKnihFaktur kf JOIN tbObchPart op ON kf.ObchPartn_FK = op.ID"
                            " LEFT JOIN (%2) AS p ON p.Kniha = kf.DennikCislo AND p.FaktID = kf.ID"
                            " WHERE coalesce(kf.Storno, 0) = 0 AND kf.DennikCislo IN (%3)"
                            " AND kf.DatumZaknihovania >= ? AND kf.DatumZaknihovania <= ?"
                            " ORDER BY %4kf.Cislo, kf.ID")
                 .arg(received ? QStringLiteral(", kf.DennikCislo") : QString(), payments, books,
                      received ? QStringLiteral("kf.DennikCislo, ") : QString(), entries, levels);
    st.positional = {*od, *doo, *od, *doo, *od, *doo};
    return st;
}

// Each state answered "Nie" left out; "Áno", nothing or another text keeps it.
QString plainStateFilter(const QString& uhrad, const QString& ciastuhrad, const QString& neuhrad)
{
    // What is owed, in the direction of the amount: a payment of the
    // opposite sign leaves more owed.
    const QString paid = QStringLiteral("(iif(s.Suma < 0, -1, 1) * (s.Suma - s.Uhradene) < 0.005)");
    const QString partly = QStringLiteral("(s.Uhradene <> 0 AND iif(s.Suma < 0, -1, 1) * (s.Suma - s.Uhradene) >= 0.005)");
    const QString unpaid = QStringLiteral("(s.Uhradene = 0 AND s.Suma <> 0)");
    QStringList leftOut;
    const std::pair<const QString*, const QString*> states[] = {
        {&uhrad, &paid}, {&ciastuhrad, &partly}, {&neuhrad, &unpaid}};
    for (const auto& [answer, condition] : states)
        if (answer->trimmed() == QStringLiteral("Nie"))
            leftOut << QStringLiteral("NOT ") + *condition;
    return leftOut.isEmpty() ? QString() : QStringLiteral(" AND ") + leftOut.join(QStringLiteral(" AND "));
}

db::Statement plainPartnerStatement(bool customers, const QString& saldoOd, const QString& saldoDo,
                                    const QString& uhrad, const QString& ciastuhrad, const QString& neuhrad,
                                    const QString& dniOd, const QString& dniDo, const QString& ico, const QDate& dnes)
{
    const char* zauct = customers ? "SaldoOdberateliaZauct" : "SaldoDodavateliaZauct";
    const char* uhrada = customers ? "SaldoOdberateliaUhrada" : "SaldoDodavateliaUhrada";
    const char* amount = customers ? "MaDat" : "Dal";
    const char* paid = customers ? "Dal" : "MaDat";
    const char* account = customers ? "311" : "321";
    const bool allPartners = ico.trimmed() == QLatin1String("00000000");
    db::Statement st;
    st.sql = QStringLiteral(
                 "WITH d AS (SELECT faktID, round(total(CAST(%1 AS REAL)), 2) AS Uhradene FROM %2 GROUP BY faktID),"
                 " s AS (SELECT z.faktID, z.CUK, z.Cislo, z.VarSymb, z.DatumSplat, z.CUD, z.DokladCislo, z.Datum,"
                 " z.MaDat, z.Dal, z.Popis, z.ICO, z.DatumZaknihovania, z.Nazov,"
                 " round(coalesce(CAST(z.%3 AS REAL), 0), 2) AS Suma, d.Uhradene,"
                 " CASE WHEN iif(CAST(z.%3 AS REAL) < 0, -1, 1) * (round(coalesce(CAST(z.%3 AS REAL), 0), 2) - d.Uhradene)"
                 " < 0.005"
                 " THEN CAST(julianday(coalesce(z.Datum, z.DatumSplat)) - julianday(z.DatumSplat) AS INTEGER)"
                 " ELSE CAST(julianday(?) - julianday(z.DatumSplat) AS INTEGER) END AS DniPoSpl"
                 " FROM %4 z JOIN d ON d.faktID = z.faktID"
                 " WHERE z.DatumZaknihovania >= ? AND z.DatumZaknihovania < ?%5),"
                 " o AS (SELECT *, CASE WHEN DniPoSpl > 0 THEN DniPoSpl ELSE 0 END AS Oneskorenie FROM s),"
                 " v AS (SELECT * FROM o AS s WHERE s.Oneskorenie >= ? AND (? = 0 OR s.Oneskorenie <= ?)%6)"
                 " SELECT CUK, Cislo, VarSymb, DatumSplat, DniPoSpl, CUD, DokladCislo, Datum, MaDat, Dal, Popis, ICO,"
                 " DatumZaknihovania, Nazov, '%7' AS salUct FROM ("
                 "SELECT v.CUK, v.Cislo, v.VarSymb, v.DatumSplat, v.DniPoSpl, v.CUD, v.DokladCislo, v.Datum,"
                 " v.MaDat, v.Dal, v.Popis, v.ICO, v.DatumZaknihovania, v.Nazov, v.faktID, 0 AS Riadok FROM v"
                 " UNION ALL"
                 " SELECT u.CUK, u.Cislo, u.VarSymb, u.DatumSplat,"
                 " CAST(julianday(u.Datum) - julianday(u.DatumSplat) AS INTEGER), u.CUD, u.DokladCislo, u.Datum,"
                 " u.MaDat, u.Dal, u.Popis, u.ICO, u.DatumZaknihovania, u.Nazov, v.faktID, iif(u.Datum IS NULL, 2, 1)"
                 " FROM v JOIN %2 u ON u.faktID = v.faktID WHERE u.CUD IS NOT NULL) AS Egyben"
                 " ORDER BY Nazov, Cislo, VarSymb, faktID, Riadok, Datum, CUD, CAST(DokladCislo AS INTEGER)")
                 .arg(QLatin1String(paid), QLatin1String(uhrada), QLatin1String(amount), QLatin1String(zauct),
                      allPartners ? QString() : QStringLiteral(" AND trim(z.ICO) = ?"),
                      plainStateFilter(uhrad, ciastuhrad, neuhrad), QLatin1String(account));
    st.positional << dnes.toString(Qt::ISODate) << *dateOrNone(saldoOd) << *dateOrNone(saldoDo);
    if (!allPartners)
        st.positional << ico.trimmed();
    st.positional << *wholeNumber(dniOd) << *wholeNumber(dniDo) << *wholeNumber(dniDo);
    return st;
}

// ---- the year --------------------------------------------------------------------------

class ListingsCsvTest : public testsupport::YearDbTest {
protected:
    void SetUp() override
    {
        // Document i: book 50, 51, 52, 53 by i % 4 (credit notes 52 and 53
        // negative), booked from December 2023 to January 2025. Numbers
        // repeat, as a year file from before may hold them (it keeps working
        // without the unique index of a book's numbers).
        year.exec(QStringLiteral("DROP INDEX ux_tbKnihFaktur_Cislo"));
        year.run(db::Script{
            {QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (1, '311', '000'),"
                            " (2, '321', '000'), (3, '221', '000'), (4, '602', '000'), (5, '501', '000')")},
            {QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                            " SELECT ID, ID, 'Účet ' || SyntUcet, 'A', 0, 0 FROM tbRozpocUcty")},
            {QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (1, 'Alfa s.r.o.', '11111111'),"
                            " (2, 'Beta a.s.', '22222222'), (3, 'Čierny s.r.o.', '33333333'),"
                            " (4, 'Alfa s.r.o.', '44444444'), (5, 'Žltý', NULL), (6, ' Medzera ', ' 55555555 '),"
                            " (7, 'ďateľ', '77777777'), (8, 'Alfa s.r.o.', '11111111')")},
            {QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400),"
                " d(i, book, booked) AS (SELECT i, CASE i % 4 WHEN 0 THEN 50 WHEN 1 THEN 51 WHEN 2 THEN 52"
                " ELSE 53 END, date('2023-12-20', '+' || (i * 7 % 400) || ' days') FROM n)"
                " INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumVystav, DatumSplat,"
                " DatumZauct, SumBezDph, SumaDph, SumSDph, VarSymb, Popis, ObchPartn_FK, OldYear, Storno, Zalohova)"
                " SELECT i, book, substr('000' || (i % 150), -3), booked, booked,"
                " iif(i % 23 = 0, NULL, date(booked, '+' || (i % 30) || ' days')), iif(i % 19 = 0, NULL, booked),"
                " 0, 0, iif(i % 29 = 0, 0, iif(book IN (52, 53), -1, 1) * ((i * 37 % 5000) / 4.0 + 0.005 * (i % 2))),"
                " iif(i % 11 = 0, NULL, 'VS' || (i % 90)), 'Faktúra ' || i, 1 + i % 9, 0,"
                " CASE WHEN i % 37 = 0 THEN 1 WHEN i % 41 = 0 THEN NULL ELSE 0 END, 0 FROM d")},
            // Postings through the document's book; every 13th unposted,
            // every 17th posted twice.
            {QStringLiteral(
                "INSERT INTO tbUctovDennik (Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka,"
                " FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
                " SELECT kf.DennikCislo, 1000 + kf.ID + k.n * 4000, kf.DatumZaknihovania, 'Zaúčtovanie ' || kf.ID,"
                " iif(kf.DennikCislo IN (51, 53), 1, 5), iif(kf.DennikCislo IN (51, 53), 4, 2),"
                " iif(k.n = 0, kf.SumSDph, 1.115),"
                " iif(kf.DennikCislo IN (51, 53), kf.DennikCislo, 0), iif(kf.DennikCislo IN (51, 53), kf.ID, 0),"
                " iif(kf.DennikCislo IN (50, 52), kf.DennikCislo, 0), iif(kf.DennikCislo IN (50, 52), kf.ID, 0),"
                " kf.DennikCislo, 0, 1 FROM tbKnihFaktur kf JOIN (SELECT 0 AS n UNION ALL SELECT 1) AS k"
                " WHERE kf.ID % 13 <> 0 AND (k.n = 0 OR kf.ID % 17 = 0)")},
            // Payments through the bank journals 2 to 4: some without a
            // journal, a book or a counter-document.
            {QStringLiteral(
                "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 700)"
                " INSERT INTO tbUctovDennik (Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka,"
                " FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
                " SELECT iif(n.k % 31 = 0, NULL, 2 + n.k % 3), 100 + n.k,"
                " date(kf.DatumZaknihovania, '+' || (n.k % 45) || ' days'), 'Úhrada ' || n.k, 3, 1,"
                " round(kf.SumSDph / (1 + n.k % 3), 3),"
                " iif(kf.DennikCislo IN (50, 52), kf.DennikCislo, iif(n.k % 29 = 0, NULL, 0)),"
                " iif(kf.DennikCislo IN (50, 52), kf.ID, 0),"
                " iif(kf.DennikCislo IN (51, 53), kf.DennikCislo, iif(n.k % 29 = 0, NULL, 0)),"
                " iif(kf.DennikCislo IN (51, 53), kf.ID, 0), iif(n.k % 43 = 0, NULL, 2), 0, 1"
                " FROM n JOIN tbKnihFaktur kf ON kf.ID = 1 + n.k * 7 % 400 AND kf.ID % 5 <> 0")},
            // Offsets: a received against an issued document, and within
            // each kind a credit note against an invoice; one made through a
            // book, which pays nothing.
            {QStringLiteral(
                "WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < 59)"
                " INSERT INTO tbUctovDennik (Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka,"
                " FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
                " SELECT 5, 900 + n.k, date('2024-01-10', '+' || (n.k * 5) || ' days'), 'Zápočet ' || n.k, 2, 1,"
                " 10.005 + n.k, CASE n.k % 3 WHEN 0 THEN 50 WHEN 1 THEN 53 ELSE 50 END,"
                " CASE n.k % 3 WHEN 0 THEN 4 * (n.k + 1) WHEN 1 THEN 4 * n.k + 3 ELSE 4 * (n.k + 1) END,"
                " CASE n.k % 3 WHEN 0 THEN 51 WHEN 1 THEN 51 ELSE 52 END,"
                " CASE n.k % 3 WHEN 0 THEN 4 * n.k + 1 WHEN 1 THEN 4 * n.k + 5 ELSE 4 * n.k + 2 END,"
                " iif(n.k = 7, 51, 5), 0, 1 FROM n")},
            // Refunds through the bank, each document named on its posting
            // side against 221: an issued one debited 311, a received one
            // credited 321.
            {QStringLiteral(
                "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 40)"
                " INSERT INTO tbUctovDennik (Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka,"
                " FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
                " SELECT 3, 1900 + n.k, date(kf.DatumZaknihovania, '+3 days'), 'Vrátenie ' || n.k,"
                " iif(kf.DennikCislo IN (51, 53), 1, 3), iif(kf.DennikCislo IN (51, 53), 3, 2), 2.505 + n.k,"
                " iif(kf.DennikCislo IN (51, 53), kf.DennikCislo, 0), iif(kf.DennikCislo IN (51, 53), kf.ID, 0),"
                " iif(kf.DennikCislo IN (50, 52), kf.DennikCislo, 0), iif(kf.DennikCislo IN (50, 52), kf.ID, 0),"
                " 3, 0, 1 FROM n JOIN tbKnihFaktur kf ON kf.ID = n.k * 9")},
        });
    }

    // The CSV export of a statement's rows.
    QByteArray csv(const db::Statement& st)
    {
        EXPECT_FALSE(st.sql.isEmpty());
        report::QueryDataSet data(sqlcmd::openQuery(year.conn(), st));
        const QString path = dir.filePath(QStringLiteral("zoznam.csv"));
        report::writeCsv(data, path);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir;
    CSQLCommand& sql = CSQLCommand::instance();
};

TEST_F(ListingsCsvTest, InvoiceListsPrintAsWrittenThePlainWay)
{
    struct Case {
        const char *od, *doo;
        bool received;
        int rows;
    };
    const Case cases[] = {
        {"01.01.2024", "31.12.2024", false, 150}, {"01.01.2024", "31.12.2024", true, 150},
        {"15.03.2024", "20.06.2024", false, 35},  {"15.03.2024", "20.06.2024", true, 35},
        {"01.01.2023", "31.12.2025", false, 165}, {"01.01.2023", "31.12.2025", true, 165},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.od << " - " << c.doo << (c.received ? " received" : " issued"));
        const QString od = QString::fromLatin1(c.od);
        const QString doo = QString::fromLatin1(c.doo);
        const db::Statement listing =
            c.received ? sql.getTlacPrijateFaktZaObdobie(od, doo) : sql.getTlacvystaveneFaktZaObdobie(od, doo);
        const QByteArray expected = csv(plainInvoiceBook(od, doo, c.received));
        EXPECT_GT(expected.count("\r\n"), c.rows);
        EXPECT_EQ(csv(listing), expected);
    }
}

TEST_F(ListingsCsvTest, PartnerStatementsPrintAsReadFromTheBalanceViews)
{
    struct Case {
        const char *od, *doo, *uhrad, *ciastuhrad, *neuhrad, *dniOd, *dniDo, *ico;
        QDate dnes;
        int rows;
    };
    const Case cases[] = {
        {"01.01.2024", "01.01.2025", "Áno", "Áno", "Áno", "-100000", "100000", "00000000", {2025, 1, 15}, 350},
        {"01.12.2023", "01.02.2025", "Áno", "Áno", "Áno", "-100000", "100000", "00000000", {2025, 1, 15}, 400},
        {"01.01.2024", "01.01.2025", "Nie", "Áno", "Áno", "0", "30", "00000000", {2025, 1, 15}, 15},
        {"01.01.2024", "01.01.2025", "Nie", "", "", "0", "30", "00000000", {2025, 1, 15}, 15},
        {"01.01.2024", "01.01.2025", "Áno", "Áno", "Áno", "0", "0", "00000000", {2025, 1, 15}, 350},
        {"01.01.2024", "01.01.2025", "Áno", "Áno", "Áno", "1", "30", "00000000", {2024, 6, 30}, 90},
        {"01.01.2024", "01.01.2025", "Nie", "Áno", "Áno", "31", "0", "00000000", {2024, 10, 1}, 100},
        {"01.01.2024", "01.01.2025", "Áno", "Nie", "Nie", "-10", "10", "00000000", {2024, 12, 31}, 80},
        {"01.03.2024", "01.07.2024", "Nie", "Nie", "Áno", "-100000", "100000", "00000000", {2024, 6, 30}, 5},
        {"01.01.2024", "01.01.2025", "Ano", "", "x", "-100000", "100000", "11111111", {2025, 1, 15}, 80},
        {"01.01.2024", "01.01.2025", "Áno", "Áno", "Áno", "-100000", "100000", "55555555", {2025, 1, 15}, 30},
        {"01.01.2024", "01.01.2025", "Nie", "Nie", "Nie", "-100000", "100000", "00000000", {2025, 1, 15}, 0},
    };
    for (bool customers : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (customers ? "customers " : "suppliers ") << c.od << " - " << c.doo
                                            << " " << c.uhrad << "/" << c.ciastuhrad << "/" << c.neuhrad << " "
                                            << c.dniOd << ".." << c.dniDo << " " << c.ico);
            const QString a[] = {QString::fromUtf8(c.od),      QString::fromUtf8(c.doo),   QString::fromUtf8(c.uhrad),
                                 QString::fromUtf8(c.ciastuhrad), QString::fromUtf8(c.neuhrad),
                                 QString::fromUtf8(c.dniOd),   QString::fromUtf8(c.dniDo), QString::fromUtf8(c.ico)};
            const db::Statement listing =
                customers ? sql.getTlacSaldoKontoOdberatelia(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], c.dnes)
                          : sql.getTlacSaldoKontoDodavatelia(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], c.dnes);
            const QByteArray expected =
                csv(plainPartnerStatement(customers, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], c.dnes));
            EXPECT_GE(expected.count("\r\n") - 1, c.rows);
            EXPECT_EQ(csv(listing), expected);
        }
}

// The statements sum each document's payment entries themselves: a kept
// paid amount (Uhrada) out of step with the journal, as in a file an older
// program kept, moves no document between the states and changes no line.
TEST_F(ListingsCsvTest, PartnerStatementsDoNotTrustTheKeptPaidAmount)
{
    year.run(db::Script{{QStringLiteral("UPDATE tbKnihFaktur SET Uhrada = CASE ID % 3 WHEN 0 THEN 0"
                                        " WHEN 1 THEN SumSDph ELSE NULL END")}});
    struct Case {
        const char *uhrad, *ciastuhrad, *neuhrad;
        int rows;
    };
    const Case cases[] = {
        {"Áno", "Áno", "Áno", 350},
        {"Áno", "Nie", "Nie", 80},
        {"Nie", "Áno", "Nie", 20},
        {"Nie", "Nie", "Áno", 15},
    };
    const QString od = QStringLiteral("01.01.2024"), doo = QStringLiteral("01.01.2025");
    const QString all = QStringLiteral("00000000"), from = QStringLiteral("-100000"), to = QStringLiteral("100000");
    const QDate dnes(2025, 1, 15);
    for (bool customers : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (customers ? "customers " : "suppliers ") << c.uhrad << "/"
                                            << c.ciastuhrad << "/" << c.neuhrad);
            const QString u = QString::fromUtf8(c.uhrad), cu = QString::fromUtf8(c.ciastuhrad),
                          n = QString::fromUtf8(c.neuhrad);
            const db::Statement listing = customers
                                              ? sql.getTlacSaldoKontoOdberatelia(od, doo, u, cu, n, from, to, all, dnes)
                                              : sql.getTlacSaldoKontoDodavatelia(od, doo, u, cu, n, from, to, all, dnes);
            const QByteArray expected = csv(plainPartnerStatement(customers, od, doo, u, cu, n, from, to, all, dnes));
            EXPECT_GE(expected.count("\r\n") - 1, c.rows);
            EXPECT_EQ(csv(listing), expected);
        }
}

} // namespace
