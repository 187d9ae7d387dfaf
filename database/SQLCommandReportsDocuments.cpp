#include "SQLCommandReports.h"
#include "SQLCommandUzavierka.h"

#include "PlatformErrors.h"

#include <QStringList>

#include <optional>

namespace {

// An entry not made through one of the invoice books: it pays the documents
// it names. A NULL book pays nothing, as in the kept amount Uhrada.
const QString kPaymentEntry = QStringLiteral("NOT (ud.CezKniha BETWEEN 50 AND 53)");

using sqlcmd::dateOrNone;
using sqlcmd::wholeNumber;

// Each entry of `source` (alias ud) once on its debit and once on its credit
// account (alias rpu), `common` and the side's own columns in every line,
// Strana 0 for the debit line and 1 for the credit line.
QString entrySides(const QString& source, const QString& common, const QString& debit, const QString& credit,
                   const QString& where)
{
    const QString part = QStringLiteral("SELECT %1, %2 FROM %3 ud, tbUctOsnova uo, tbRozpocUcty rpu"
                                        " WHERE ud.%4 = uo.ID AND uo.RozpUct_FK = rpu.ID%5");
    return part.arg(common, debit + QStringLiteral(", 0 AS Strana"), source, QStringLiteral("Uct_UctOsn_FK"), where)
           + QStringLiteral(" UNION ALL ")
           + part.arg(common, credit + QStringLiteral(", 1"), source, QStringLiteral("Pr_UctOsn_FK"), where);
}

// The entries of the open month of one journal on both sides, with the
// amount texts of the overviews.
db::Statement journalSides(const QString& Dennik_FK, const QString& select, const QString& tail)
{
    const std::optional<qint64> dennik = wholeNumber(Dennik_FK);
    if (!dennik)
        return {};
    const QString where = QStringLiteral(" AND coalesce(ud.OldYear, 0) = 0 AND ud.UctNaMesiac_FK = %1"
                                         " AND ud.Dennik_FK = ?")
                              .arg(sqlcmd::openMonthQuery());
    const QString sides = entrySides(
        QStringLiteral("tbUctovDennik"),
        QStringLiteral("ud.ID, ud.Cislo, ud.PredkTyp_FK, rpu.SyntUcet, rpu.AnalyUcet, ud.Datum, ud.Popis,"
                       " ud.RozpPlan_FK, ud.DatStr"),
        QStringLiteral("FloatToChar(ud.Ciastka, 8, 2) AS MaDat, FloatToChar(0.00, 8, 2) AS Dal,"
                       " ud.VarSymb AS VarSymb, FloatToChar(ud.Plnenie, 8, 2) AS Plnenie"),
        QStringLiteral("FloatToChar(0.00, 8, 2), FloatToChar(ud.Ciastka, 8, 2), ud.Pr_VarSymb, FloatToChar(0.00, 8, 2)"),
        where);
    return {select + QStringLiteral(" FROM (") + sides + QStringLiteral(") AS d") + tail, {*dennik, *dennik}, {}};
}

const QString kBudgetColumns = QStringLiteral(
    "rpp.Prg, rpp.PodPrg, rpp.Prj, rpp.DruhClen, rpp.Zdr, rpp.Kap, rpp.Odd, rpp.Skup, rpp.Tried, rpp.PodTr,"
    " rpp.Pol, rpp.PodP, rpp.DoplRozl");

// ---- invoice books ------------------------------------------------------------

// Received (books 50, 52) or issued (51, 53) invoices and credit notes booked
// within the period, each on one line with what was paid on it within the
// period and the date of its last payment that stands (not an entry of
// 0.00, a payment taken back or a part taken back; none when what is paid
// comes to 0.00, its payments reversed). The payments are summed per
// document before the join, so that neither several payment entries nor an
// offset of two documents repeat the invoice's line.
db::Statement invoiceBook(const QString& obFrom, const QString& ObTo, bool received)
{
    const std::optional<QVariant> od = dateOrNone(obFrom);
    const std::optional<QVariant> doo = dateOrNone(ObTo);
    if (!od || !doo)
        return {};

    // What the entries of the period pay on a document (the rule of the
    // kept amount Uhrada, SQLUzavierkaCommands::uhradaZaznamu): named on its
    // paying side (p1; the debit side of a received one) and, as an offset
    // or a refund, on its posting side (p2). Each is summed on its own, p1
    // in the order of its index without a sort, so that the entries are
    // read once.
    const QString books = received ? QStringLiteral("50, 52") : QStringLiteral("51, 53");
    const auto payments = [&](bool dal, bool platobna) {
        const QString p = dal ? QStringLiteral("Pr_") : QString();
        return QStringLiteral("SELECT ud.%1FaktKnih AS Kniha, ud.%1Fakt_FK AS FaktID, total(%3) AS Ciastka, %5"
                              " FROM tbUctovDennik ud WHERE ud.%1FaktKnih IN (%2) AND %4"
                              " AND ud.Datum >= ?1 AND ud.Datum <= ?2 GROUP BY ud.%1FaktKnih, ud.%1Fakt_FK")
            .arg(p, books, SQLUzavierkaCommands::uhradaZaznamu(QStringLiteral("ud"), dal),
                 SQLUzavierkaCommands::platiZaznam(QStringLiteral("ud"), dal),
                 SQLUzavierkaCommands::krajneUhrady(QStringLiteral("ud"), platobna));
    };
    const QString listed = QStringLiteral("coalesce(kf.Storno, 0) = 0 AND %2kf.DennikCislo IN (%1)"
                                          " AND %2kf.DatumZaknihovania >= ?1 AND %2kf.DatumZaknihovania <= ?2")
                               .arg(books,
                                    // Issued documents are read in the order of the number's
                                    // index, which is the list's order: the unary plus keeps
                                    // the planner from choosing the book's index and a sort.
                                    received ? QString() : QStringLiteral("+"));
    // The date is that of the last payment of the period that stands: the
    // last one while they all pay something in the document's direction
    // (SQLUzavierkaCommands::vsetkyStoja), none while all pay something the
    // other way (each a part taken back), else the last of those that the
    // rule leaves standing (neither an entry of 0.00, nor a payment taken
    // back, nor a part taken back). The documents paid both ways or with an
    // entry of 0.00 (pomale: by p1, or by p2 with p1) have the payments of
    // the period judged, all in one pass (sp,
    // SQLUzavierkaCommands::urovneUhrad), and sd holds their last that
    // stands.
    const QString smer = SQLUzavierkaCommands::smerUhrady(QStringLiteral("kf.SumSDph"));
    const QString vsetkyStoja = SQLUzavierkaCommands::vsetkyStoja(
        QStringLiteral("min(coalesce(p1.Najmenej, 1e300), coalesce(p2.Najmenej, 1e300))"),
        QStringLiteral("max(coalesce(p1.Najviac, -1e300), coalesce(p2.Najviac, -1e300))"), smer);
    const QString jednehoZnamienka = QStringLiteral("(%1 > 0.005 OR %2 < -0.005)");
    const QString pomale =
        QStringLiteral("SELECT Kniha, FaktID FROM p1 WHERE NOT %1 UNION SELECT p2.Kniha, p2.FaktID FROM p2"
                       " LEFT JOIN p1 ON p1.Kniha = p2.Kniha AND p1.FaktID = p2.FaktID WHERE NOT %2")
            .arg(jednehoZnamienka.arg(QStringLiteral("Najmenej"), QStringLiteral("Najviac")),
                 jednehoZnamienka.arg(QStringLiteral("min(p2.Najmenej, coalesce(p1.Najmenej, 1e300))"),
                                      QStringLiteral("max(p2.Najviac, coalesce(p1.Najviac, -1e300))")));
    const QString sp = SQLUzavierkaCommands::urovneUhrad(SQLUzavierkaCommands::platbyFaktur(
        QStringLiteral("pomale JOIN tbKnihFaktur kf ON kf.ID = pomale.FaktID AND kf.DennikCislo = pomale.Kniha"),
        QStringLiteral("kf.DennikCislo"), QStringLiteral("kf.ID"), smer, listed, QString(),
        QStringLiteral("x.Datum >= ?1 AND x.Datum <= ?2")));

    db::Statement st;
    st.sql = QStringLiteral("WITH p1 AS (%1), p2 AS (%2), pomale AS MATERIALIZED (%8), sp AS (%3),"
                            " sd AS (SELECT Kniha, Doklad, MAX(iif(%9, Datum, NULL)) AS Datum FROM sp"
                            " GROUP BY Kniha, Doklad)"
                            " SELECT kf.Cislo, kf.VarSymb, GetDateInCHAR(kf.DatumZaknihovania) AS DatumZaknihovania,"
                            " FloatToChar(kf.SumSDph, 8, 2) AS SumBezDph, GetDateInCHAR(kf.DatumSplat) AS DatumSplat,"
                            " GetDateInCHAR(kf.DatumZauct) AS DatumZauct,"
                            " FloatToChar(iif(p1.Ciastka IS NULL, p2.Ciastka, p1.Ciastka + coalesce(p2.Ciastka, 0)), 8, 2)"
                            " AS Uhradene,"
                            " iif(abs(coalesce(p1.Ciastka, 0) + coalesce(p2.Ciastka, 0)) > 0.005, iif(%4,"
                            " iif(p1.Datum IS NULL OR p2.Datum > p1.Datum, p2.Datum, p1.Datum), sd.Datum), NULL) AS Datum,"
                            " op.Ico, op.Nazov, kf.Popis, '1' AS groupSpol%5"
                            " FROM tbKnihFaktur kf JOIN tbObchPart op ON kf.ObchPartn_FK = op.ID"
                            " LEFT JOIN p1 ON p1.Kniha = kf.DennikCislo AND p1.FaktID = kf.ID"
                            " LEFT JOIN p2 ON p2.Kniha = kf.DennikCislo AND p2.FaktID = kf.ID"
                            " LEFT JOIN sd ON sd.Kniha = kf.DennikCislo AND sd.Doklad = kf.ID"
                            " WHERE %6 ORDER BY %7kf.Cislo, kf.ID")
                 .arg(payments(!received, true), payments(received, false), sp, vsetkyStoja,
                      received ? QStringLiteral(", kf.DennikCislo") : QString(), listed,
                      received ? QStringLiteral("kf.DennikCislo, ") : QString(),
                      pomale, SQLUzavierkaCommands::poslednaStojaca());
    st.positional = {*od, *doo};
    return st;
}

// ---- print by documents ---------------------------------------------------------

// The columns of every part: the document, then the entry that posted or paid it.
const QString kDocumentColumns = QStringLiteral(
    "d.CUD, d.Cislo, d.DatumZaknihovania, d.VarSymb, d.Suma, dd.Cislo AS uctCislo, dd.Datum, dd.md, dd.FaktKnih,"
    " dd.mdVarSymb, dd.Fakt_FK, dd.d, dd.Pr_FaktKnih, dd.dVarSymb, dd.Pr_Fakt_FK, dd.Ciastka");

// The invoices and credit notes of two books, without advance and cancelled ones.
QString invoiceDocuments(const char* books)
{
    return QStringLiteral("SELECT DISTINCT kf.ID, kf.Cislo, kf.DennikCislo, kf.DatumZaknihovania, zkf.Znak AS CUD,"
                          " kf.Popis, kf.VarSymb, FloatToChar(kf.SumSDph, 8, 2) AS Suma, kf.SumSDph"
                          " FROM tbZoznamKnihaFaktur zkf, tbKnihFaktur kf"
                          " WHERE coalesce(kf.Storno, 0) = 0 AND coalesce(kf.Zalohova, 0) = 0"
                          " AND zkf.Cislo = kf.DennikCislo AND kf.DennikCislo IN (%1)")
        .arg(QLatin1String(books));
}

// Every receipt or every expense of the cash desks; its kind (bound) stands
// in the variable symbol.
QString cashDocuments(bool receipt)
{
    return QStringLiteral("SELECT DISTINCT pkl.ID, pkl.Cislo, pkl.DennikCislo, pkl.DatumVystav AS DatumZaknihovania,"
                          " zpkl.Znak AS CUD, pkl.Ucel AS Popis, ? AS VarSymb, FloatToChar(pkl.SumSDph, 8, 2) AS Suma,"
                          " pkl.SumSDph FROM tbZoznamPokladna zpkl, tbPokladna pkl"
                          " WHERE zpkl.Cislo = pkl.DennikCislo AND coalesce(pkl.Prijem, 0) = %1")
        .arg(receipt ? 1 : 0);
}

enum class Entries { Payment, All };

// The journal entries with both account texts.
QString documentEntries(Entries kind)
{
    QString sql = QStringLiteral(
        "SELECT ud.Cislo, ud.Datum, rpu1.SyntUcet || '/' || rpu1.AnalyUcet AS md, ud.VarSymb AS mdVarSymb,"
        " rpu2.SyntUcet || '/' || rpu2.AnalyUcet AS d, ud.Pr_VarSymb AS dVarSymb, ud.Ciastka, ud.Fakt_FK,"
        " ud.FaktKnih, ud.Pr_Fakt_FK, ud.Pr_FaktKnih, ud.CezKniha, ud.Uct_UctOsn_FK, ud.Pr_UctOsn_FK"
        " FROM tbUctovDennik ud, tbUctOsnova uo1, tbRozpocUcty rpu1, tbUctOsnova uo2, tbRozpocUcty rpu2"
        " WHERE ud.Uct_UctOsn_FK = uo1.ID AND uo1.RozpUct_FK = rpu1.ID"
        " AND ud.Pr_UctOsn_FK = uo2.ID AND uo2.RozpUct_FK = rpu2.ID");
    if (kind == Entries::Payment)
        sql += QStringLiteral(" AND ") + kPaymentEntry;
    return sql;
}

const QString kDebitSide = QStringLiteral("d.ID = dd.Fakt_FK AND d.DennikCislo = dd.FaktKnih");
const QString kCreditSide = QStringLiteral("d.ID = dd.Pr_Fakt_FK AND d.DennikCislo = dd.Pr_FaktKnih");

// The postings of an invoice named on the side given (the credit side for
// received ones), by the one rule of what posts a document.
QString postingOf(bool credit)
{
    return (credit ? kCreditSide : kDebitSide) + QStringLiteral(" AND ")
           + SQLUzavierkaCommands::nieJeUhradou(QStringLiteral("dd"), credit);
}

// The payments of an invoice of the pair whose paying side is given (the
// credit side for issued ones), offsets against a document of its kind
// left to their own parts: on the paying side, and refunds on its posting
// side (SQLUzavierkaCommands::platiZaznam).
QString paymentOf(bool credit)
{
    const QString kind = credit ? QStringLiteral("51, 53") : QStringLiteral("50, 52");
    const auto side = [&](bool dal) {
        return QStringLiteral("(%1 AND %2 AND NOT coalesce(dd.%3FaktKnih IN (%4), 0))")
            .arg(dal ? kCreditSide : kDebitSide, SQLUzavierkaCommands::platiZaznam(QStringLiteral("dd"), dal),
                 dal ? QString() : QStringLiteral("Pr_"), kind);
    };
    return QStringLiteral("(%1 OR %2)").arg(side(credit), side(!credit));
}

// One part of the print: every document with the entries joined to it (a
// document without one keeps its line); an offset part keeps only the
// entries with both accounts.
QString documentPart(const QString& documents, Entries entries, const QString& join, const char* zaucUhr,
                     bool offset = false)
{
    QString sql = QStringLiteral("SELECT %1, '%2' AS zaucUhr FROM (%3) AS d LEFT JOIN (%4) AS dd ON %5")
                      .arg(kDocumentColumns, QLatin1String(zaucUhr), documents, documentEntries(entries), join);
    if (offset)
        sql += QStringLiteral(" GROUP BY d.CUD, d.Cislo, d.DatumZaknihovania, d.VarSymb, d.Suma, dd.Cislo, dd.Datum,"
                              " dd.md, dd.FaktKnih, dd.mdVarSymb, dd.Fakt_FK, dd.d, dd.Pr_FaktKnih, dd.dVarSymb,"
                              " dd.Pr_Fakt_FK, dd.Ciastka HAVING dd.md IS NOT NULL AND dd.d IS NOT NULL");
    return sql;
}

// ---- cash -------------------------------------------------------------------------

// A voucher: the cash document of the kind asked for and the organisation's
// data, bound.
db::Statement voucher(const QString& id, const QVariantMap& zakladParam, bool receipt)
{
    const std::optional<qint64> doklad = wholeNumber(id);
    if (!doklad)
        return {};
    db::Statement st;
    st.sql = QStringLiteral("SELECT pkl.ID, pkl.DennikCislo, pkl.Prijem, pkl.Cislo, pkl.Ico, pkl.IcDph, pkl.Firma,"
                            " pkl.Osoba, pkl.Ucel, pkl.DatumVystav, pkl.DatumZauct, pkl.SumSDph, pkl.UctNaMesiac_FK,"
                            " ? AS Dodavetel, ? AS Ico_1, ? AS Dic, ? AS IcDph_1, ? AS ObchRegist, ? AS Ulica,"
                            " ? AS Psc, ? AS Obec, ? AS TypOrganKod, ? AS TypOrganNazov,"
                            " FloatToChar(pkl.SumaDph, 8, 2) AS SumaDph, FloatToChar(pkl.SumaBezDph, 8, 2) AS SumaBezDph,"
                            " pkl.DatVysStr, pkl.DatZaUctStr"
                            " FROM tbPokladna pkl WHERE pkl.ID = ? AND coalesce(pkl.Prijem, 0) = %1")
                 .arg(receipt ? 1 : 0);
    for (const char* key : {"Nazov", "Ico", "Dic", "IcDph", "ObchRegist", "Ulica", "Psc", "Obec", "TypOrganKod",
                            "TypOrganNazov"})
        st.positional << zakladParam.value(QLatin1String(key));
    st.positional << *doklad;
    return st;
}

} // namespace

// ---- journal overviews ------------------------------------------------------------

db::Statement SQLCommandReports::getTlacPrehladUctovDennikaByDennikFK2(const QString& Dennik_FK) const
{
    // Within an entry its debit line first.
    return journalSides(Dennik_FK,
                        QStringLiteral("SELECT d.Cislo, d.PredkTyp_FK AS Dr, d.Datum, d.SyntUcet, d.AnalyUcet, ")
                            + kBudgetColumns
                            + QStringLiteral(", d.MaDat, d.Dal, d.Popis, d.VarSymb, d.Plnenie, d.ID, d.DatStr"),
                        QStringLiteral(" LEFT JOIN tbRozpPlan rpp ON rpp.ID = d.RozpPlan_FK ORDER BY d.ID, d.Strana"));
}

db::Statement SQLCommandReports::getTlacPrehladUctovDennikaByDennikFKWithOutRozp(const QString& Dennik_FK) const
{
    return journalSides(Dennik_FK,
                        QStringLiteral("SELECT d.Cislo, d.PredkTyp_FK AS Dr, d.Datum, d.SyntUcet, d.AnalyUcet, d.MaDat,"
                                       " d.Dal, d.Popis, d.VarSymb, d.ID, '1' AS groupSpol, d.DatStr"),
                        QStringLiteral(" ORDER BY d.Cislo, d.Datum, d.ID, d.Strana"));
}

db::Statement SQLCommandReports::getTlacPrehladUctovDennikaByDennikFKUzav(const QString& /*Dennik_FK*/,
                                                                        const QString& tmpTableName) const
{
    QString table;
    try {
        table = db::quoteIdentifier(sqlcmd::checkedTable(tmpTableName));
    } catch (const platform::ConvertError&) {
        return {};
    }
    // The work table holds only the closing entries: no year, month or
    // journal to choose.
    const QString sides = entrySides(
        table,
        QStringLiteral("ud.ID, ud.Cislo, ud.PredkTyp_FK, rpu.SyntUcet, rpu.AnalyUcet, ud.Datum, ud.Popis"),
        QStringLiteral("CAST(ud.Ciastka AS REAL) AS MaDat, 0.00 AS Dal, ud.VarSymb AS VarSymb, 0.00 AS Plnenie,"
                       " 0 AS RozpPlan_FK"),
        QStringLiteral("0.00, CAST(ud.Ciastka AS REAL), ud.Pr_VarSymb, 0.00, 0"), QString());
    return {QStringLiteral("SELECT d.Cislo, d.PredkTyp_FK AS Dr, d.Datum, d.SyntUcet, d.AnalyUcet,"
                           " FloatToChar(round(d.MaDat, 2), 8, 2) AS MaDat, FloatToChar(round(d.Dal, 2), 8, 2) AS Dal,"
                           " d.Popis, d.VarSymb, d.ID, '1' AS groupSpol FROM (")
                + sides + QStringLiteral(") AS d ORDER BY CAST(d.Cislo AS INTEGER), d.ID, d.Strana"),
            {}, {}};
}

db::Statement SQLCommandReports::getTlacSucetMadatDalBankaPokladnaPodlaCislo(const QString& parSyntUcet,
                                                                            const QString& parMesiac) const
{
    const std::optional<qint64> mesiac = wholeNumber(parMesiac);
    if (!mesiac || *mesiac < 1 || *mesiac > 12)
        return {};
    const QString month = QStringLiteral("CAST(strftime('%m', ud.Datum) AS INTEGER)");
    const QString part = QStringLiteral(
        "SELECT zd.Nazov, %1 AS month, ud.Cislo, rp.SyntUcet || '/' || rp.AnalyUcet AS suau, %2"
        " FROM tbUctovDennik ud, tbUctOsnova uo, tbRozpocUcty rp, tbZoznDennik zd"
        " WHERE ud.%3 = uo.ID AND uo.RozpUct_FK = rp.ID AND rp.SyntUcet = ? AND coalesce(ud.OldYear, 0) = 0"
        " AND %1 <= ? AND CAST(zd.Cislo AS INTEGER) = ud.Dennik_FK"
        " GROUP BY zd.Nazov, month, ud.Cislo, suau");
    const QString sql =
        QStringLiteral("SELECT Nazov, month, Cislo, suau, SUM(MaDat) AS MaDat, SUM(Dal) AS Dal, '1' AS grp FROM (")
        + part.arg(month, QStringLiteral("SUM(ud.Ciastka) AS MaDat, 0 AS Dal"), QStringLiteral("Uct_UctOsn_FK"))
        + QStringLiteral(" UNION ALL ")
        + part.arg(month, QStringLiteral("0 AS MaDat, SUM(ud.Ciastka) AS Dal"), QStringLiteral("Pr_UctOsn_FK"))
        + QStringLiteral(") AS d GROUP BY Nazov, month, Cislo, suau"
                         " ORDER BY CAST(Cislo AS INTEGER), month, Nazov, suau");
    return {sql, {parSyntUcet, *mesiac, parSyntUcet, *mesiac}, {}};
}

db::Statement SQLCommandReports::getTlacPrehladUctovDennikaByDennikFK(const QString& Dennik_FK) const
{
    const std::optional<qint64> dennik = wholeNumber(Dennik_FK);
    if (!dennik)
        return {};
    // One line per entry: two equal entries are two lines.
    return {QStringLiteral("SELECT ud.Cislo, ud.PredkTyp_FK AS Dr, ud.Datum,"
                           " rpu1.SyntUcet || '/' || rpu1.AnalyUcet AS MaDat,"
                           " rpu2.SyntUcet || '/' || rpu2.AnalyUcet AS Dal, FloatToChar(ud.Ciastka, 8, 2) AS Ciastka, ")
                + kBudgetColumns
                + QStringLiteral(", ud.Popis, ud.VarSymb, FloatToChar(ud.Plnenie, 8, 2) AS Plnenie"
                                 " FROM tbUctovDennik ud"
                                 " LEFT JOIN tbUctOsnova uo1 ON uo1.ID = ud.Uct_UctOsn_FK"
                                 " LEFT JOIN tbRozpocUcty rpu1 ON rpu1.ID = uo1.RozpUct_FK"
                                 " LEFT JOIN tbUctOsnova uo2 ON uo2.ID = ud.Pr_UctOsn_FK"
                                 " LEFT JOIN tbRozpocUcty rpu2 ON rpu2.ID = uo2.RozpUct_FK"
                                 " LEFT JOIN tbRozpPlan rpp ON rpp.ID = ud.RozpPlan_FK"
                                 " WHERE ud.UctNaMesiac_FK = ")
                + sqlcmd::openMonthQuery() + QStringLiteral(" AND ud.Dennik_FK = ? ORDER BY ud.ID"),
            {*dennik}, {}};
}

db::Statement SQLCommandReports::getZostatokSyntUctu(const QString& syntUcet) const
{
    // total() counts a missing amount as 0 and gives 0 without rows.
    return {QStringLiteral("SELECT total(uo.MaDat) - total(uo.Dal) AS zoztatok FROM tbUctOsnova uo, tbRozpocUcty rp"
                           " WHERE uo.RozpUct_FK = rp.ID AND rp.SyntUcet = ?"),
            {syntUcet}, {}};
}

db::Statement SQLCommandReports::getNazovPokladneByCislo(const QString& cislo) const
{
    const std::optional<qint64> n = wholeNumber(cislo);
    if (!n)
        return {};
    return {QStringLiteral("SELECT Nazov FROM tbZoznamPokladna WHERE Cislo = ?"), {*n}, {}};
}

db::Statement SQLCommandReports::getNazovDennikaByCislo(const QString& cislo) const
{
    // The journal's number is text there, with its leading zero.
    return {QStringLiteral("SELECT Nazov FROM tbZoznDennik WHERE Cislo = ?"), {cislo}, {}};
}

// ---- invoice books and the liquidation sheet -----------------------------------------

db::Statement SQLCommandReports::getTlacPrijateFaktZaObdobie(const QString& obFrom, const QString& ObTo) const
{
    return invoiceBook(obFrom, ObTo, true);
}

db::Statement SQLCommandReports::getTlacvystaveneFaktZaObdobie(const QString& obFrom, const QString& ObTo) const
{
    return invoiceBook(obFrom, ObTo, false);
}

db::Statement SQLCommandReports::getTlacZalohoveFaktZaObdobie(const QString& obFrom, const QString& ObTo) const
{
    const std::optional<QVariant> od = dateOrNone(obFrom);
    const std::optional<QVariant> doo = dateOrNone(ObTo);
    if (!od || !doo)
        return {};
    return {QStringLiteral("SELECT kf.Cislo, kf.VarSymb, GetDateInCHAR(kf.DatumVystav) AS DatumZaknihovania,"
                           " FloatToChar(kf.SumSDph, 8, 2) AS SumBezDph, GetDateInCHAR(kf.DatumSplat) AS DatumSplat,"
                           " kf.SpecSymb, kf.KonsSymb, kf.VystavilPriezviskoMeno, op.Ico, op.Nazov, '1' AS groupSpol"
                           " FROM tbKnihFaktur kf, tbObchPart op"
                           " WHERE coalesce(kf.OldYear, 0) = 0 AND coalesce(kf.Zalohova, 0) = 1"
                           " AND coalesce(kf.Storno, 0) = 0 AND kf.ObchPartn_FK = op.ID AND kf.DennikCislo = 51"
                           " AND kf.DatumVystav >= ? AND kf.DatumVystav <= ? ORDER BY kf.Cislo, kf.ID"),
            {*od, *doo}, {}};
}

db::Statement SQLCommandReports::getTlacLikvidacnyListByID(const QString& id, const QVariantMap& zakladParam,
                                                           const QString& DennikCislo) const
{
    const std::optional<qint64> faktura = wholeNumber(id);
    const std::optional<qint64> kniha = wholeNumber(DennikCislo);
    if (!faktura || !kniha)
        return {};
    return {QStringLiteral("SELECT kf.Cislo, kf.DatumVystav, kf.DatumDodania, kf.DatumSplat, kf.VarSymb,"
                           " kf.CisloObjednavky, kf.Popis, op.Nazov AS Dodavetel,"
                           " trim(op.Account) || '/' || trim(op.Code) AS ucet, ? AS Odberatel, kf.ID, kf.DatVyhot,"
                           " kf.Zalohova, kf.DatVysStr, kf.DatDodStr, kf.DatVyhStr, kf.DatSplStr, kf.DennikCislo"
                           " FROM tbKnihFaktur kf LEFT JOIN tbObchPart op ON kf.ObchPartn_FK = op.ID"
                           " WHERE kf.DennikCislo = ? AND kf.ID = ?"),
            {zakladParam.value(QStringLiteral("Nazov")), *kniha, *faktura}, {}};
}

// ---- print by documents ------------------------------------------------------------

db::Statement SQLCommandReports::getTlacPodlaDokladovFaPDoPZauctoFaktury(const QString& /*dennikCislo*/) const
{
    return {documentPart(invoiceDocuments("50, 52"), Entries::All, postingOf(true), "Z"), {}, {}};
}

db::Statement SQLCommandReports::getTlacPodlaDokladovFaVDoVZauctoFaktury(const QString& /*dennikCislo*/) const
{
    return {documentPart(invoiceDocuments("51, 53"), Entries::All, postingOf(false), "Z"), {}, {}};
}

db::Statement SQLCommandReports::getTlacPodlaDokladovFaPDoPUhradFaktury(const QString& /*dennikCislo*/) const
{
    return {documentPart(invoiceDocuments("50, 52"), Entries::Payment, paymentOf(false), "U"), {}, {}};
}

db::Statement SQLCommandReports::getTlacPodlaDokladovFaVDoVUhradFaktury(const QString& /*dennikCislo*/) const
{
    return {documentPart(invoiceDocuments("51, 53"), Entries::Payment, paymentOf(true), "U"), {}, {}};
}

db::Statement SQLCommandReports::getTlacPodlaDokladovFaVKompenSDoVUhradFaktury1(const QString& /*dennikCislo*/) const
{
    return {documentPart(invoiceDocuments("51, 53"), Entries::Payment,
                         kCreditSide + QStringLiteral(" AND dd.FaktKnih IN (51, 53)"), "U", true),
            {}, {}};
}

db::Statement SQLCommandReports::getTlacPodlaDokladovFaVKompenSDoVUhradFaktury2(const QString& /*dennikCislo*/) const
{
    return {documentPart(invoiceDocuments("51, 53"), Entries::Payment,
                         kDebitSide + QStringLiteral(" AND dd.Pr_FaktKnih IN (51, 53)"), "U", true),
            {}, {}};
}

db::Statement SQLCommandReports::getTlacPodlaDokladovZauctPoklPrijem(const QString& /*dennikCislo*/) const
{
    return {documentPart(cashDocuments(true), Entries::All, kDebitSide, "Z"), {QStringLiteral("Príjem")}, {}};
}

db::Statement SQLCommandReports::getTlacPodlaDokladovZauctPoklVydaj(const QString& /*dennikCislo*/) const
{
    return {documentPart(cashDocuments(false), Entries::All, kCreditSide, "Z"), {QStringLiteral("Výdaj")}, {}};
}

db::Statement SQLCommandReports::getTlacPodlaDokladovZauctoUhradFaktury(const QString& dennikCislo) const
{
    struct Part {
        const char* name; // shown in a comment line before the part; nullptr: none
        db::Statement st;
    };
    const Part parts[] = {
        {"getTlacPodlaDokladovFaPDoPZauctoFaktury", getTlacPodlaDokladovFaPDoPZauctoFaktury(dennikCislo)},
        {"getTlacPodlaDokladovFaVDoVZauctoFaktury", getTlacPodlaDokladovFaVDoVZauctoFaktury(dennikCislo)},
        {"getTlacPodlaDokladovFaPDoPUhradFaktury", getTlacPodlaDokladovFaPDoPUhradFaktury(dennikCislo)},
        {"getTlacPodlaDokladovFaVDoVUhradFaktury", getTlacPodlaDokladovFaVDoVUhradFaktury(dennikCislo)},
        {"getTlacPodlaDokladovFaVKompenSDoVUhradFaktury1", getTlacPodlaDokladovFaVKompenSDoVUhradFaktury1(dennikCislo)},
        {"getTlacPodlaDokladovFaVKompenSDoVUhradFaktury2", getTlacPodlaDokladovFaVKompenSDoVUhradFaktury2(dennikCislo)},
        {nullptr, getTlacPodlaDokladovZauctPoklPrijem(dennikCislo)},
        {nullptr, getTlacPodlaDokladovZauctPoklVydaj(dennikCislo)},
    };
    db::Statement st;
    QStringList texts;
    for (const Part& p : parts) {
        // A comment runs to the end of its line; the line break ends it.
        texts << (p.name ? QStringLiteral("\n-- %1\n").arg(QLatin1String(p.name)) : QString()) + p.st.sql;
        st.positional << p.st.positional;
    }
    // Equal lines merge; within a document its postings before its payments.
    st.sql = QStringLiteral("SELECT DISTINCT * FROM (") + texts.join(QStringLiteral(" UNION ALL "))
             + QStringLiteral("\n) AS d ORDER BY d.CUD, d.Cislo, d.DatumZaknihovania, d.VarSymb, d.Suma,"
                              " d.zaucUhr DESC, d.Datum, d.uctCislo");
    return st;
}

// ---- cash ------------------------------------------------------------------------------

db::Statement SQLCommandReports::getTlacPokladnaVydavkovy(const QString& id, const QVariantMap& zakladParam) const
{
    return voucher(id, zakladParam, false);
}

db::Statement SQLCommandReports::getTlacPokladnaPrijmovy(const QString& id, const QVariantMap& zakladParam) const
{
    return voucher(id, zakladParam, true);
}

db::Statement SQLCommandReports::getTlacPokladKnihaZaObdobie(const QString& DennikCislo, const QString& obFrom,
                                                             const QString& ObTo) const
{
    const std::optional<qint64> pokladna = wholeNumber(DennikCislo);
    const std::optional<QVariant> od = dateOrNone(obFrom);
    const std::optional<QVariant> doo = dateOrNone(ObTo);
    if (!pokladna || !od || !doo)
        return {};
    // Every document on a line of its own, however alike two of them are.
    return {QStringLiteral("SELECT d.Cislo, d.DatumVystav, d.Ucel, d.DatumZauct, d.Prijem, d.Vydavok,"
                           " round(CAST(d.Prijem AS REAL) - CAST(d.Vydavok AS REAL), 2) AS Rozdiel, d.DennikCislo,"
                           " '1' AS groupSpol FROM ("
                           "SELECT pkl.ID, pkl.DennikCislo, pkl.Cislo, pkl.DatumVystav, pkl.Ucel, pkl.DatumZauct,"
                           " iif(coalesce(pkl.Prijem, 0) = 1, FloatToChar(pkl.SumSDph, 8, 2), '0.00') AS Prijem,"
                           " iif(coalesce(pkl.Prijem, 0) = 1, '0.00', FloatToChar(pkl.SumSDph, 8, 2)) AS Vydavok"
                           " FROM tbPokladna pkl"
                           " WHERE pkl.DennikCislo = ? AND pkl.DatumVystav >= ? AND pkl.DatumVystav <= ?"
                           ") AS d ORDER BY d.DatumVystav, d.Cislo, d.ID"),
            {*pokladna, *od, *doo}, {}};
}

db::Statement SQLCommandReports::getPokladKnihaAllPrijemVydavok(const QString& DennikCislo, const QString& mesiacOd,
                                                                const QString& mesiacDo,
                                                                EqualsSignal equalsSignal) const
{
    const std::optional<qint64> pokladna = wholeNumber(DennikCislo);
    const std::optional<qint64> od = wholeNumber(mesiacOd);
    const std::optional<qint64> doo = wholeNumber(mesiacDo);
    if (!pokladna || !od || !doo)
        return {};
    // A side without a document stays null.
    return {QStringLiteral("SELECT FloatToChar(SUM(CASE WHEN coalesce(Prijem, 0) = 1 THEN SumSDph END), 8, 2) AS Prijem,"
                           " FloatToChar(SUM(CASE WHEN coalesce(Prijem, 0) = 0 THEN SumSDph END), 8, 2) AS Vydavok"
                           " FROM tbPokladna WHERE DennikCislo = ? AND UctNaMesiac_FK >= ? AND UctNaMesiac_FK %1 ?")
                .arg(equalsSignal == EqualsSignal::Inclusive ? QStringLiteral("<=") : QStringLiteral("<")),
            {*pokladna, *od, *doo}, {}};
}
