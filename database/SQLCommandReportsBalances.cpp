#include "SQLCommandReports.h"
#include "SQLCommandReportsInternal.h"
#include "SQLCommandUzavierka.h"

#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace {

using sqlcmd::dateOrNone;
using sqlcmd::wholeNumber;
using sqlcmd::reports::amount;
using sqlcmd::reports::balanceAfter;

// Every chart row with its account number, class and year-end balance Zost
// (positive for a debit balance). RozpID is null for a row without an
// account number, which then belongs to no class.
const QString kYearEnd = QStringLiteral(
    "z AS (SELECT uo.ID, uo.NazovPolozky, uo.Druh, rpu.ID AS RozpID, rpu.SyntUcet, rpu.AnalyUcet,"
    " CAST(rpu.SyntUcet AS INTEGER) AS Trieda, %1 AS Zost"
    " FROM tbUctOsnova uo LEFT JOIN tbRozpocUcty rpu ON uo.RozpUct_FK = rpu.ID)")
                               .arg(balanceAfter(12));

QString accountClass(int from, int to)
{
    return QStringLiteral("z.Trieda >= %1 AND z.Trieda < %2").arg(from).arg(to);
}

// The debit and the credit side of a balance, each rounded to the cent.
const QString kDebitSide = QStringLiteral("round(iif(z.Zost > 0, z.Zost, 0), 2)");
const QString kCreditSide = QStringLiteral("round(iif(z.Zost < 0, -z.Zost, 0), 2)");

// "(SELECT sum FROM z WHERE class)": one number also for an empty class.
QString classSum(const QString& value, int from, int to)
{
    return QStringLiteral("(SELECT round(total(%1), 2) FROM z WHERE %2)").arg(value, accountClass(from, to));
}

// One part of the closing or opening overview: the rows of one class under
// the closing account su/au with its caption.
struct OverviewPart {
    QString su;
    QString caption;
    int from, to;
};

db::Statement closingOverview(std::initializer_list<OverviewPart> parts)
{
    db::Statement st;
    QStringList selects;
    for (const OverviewPart& p : parts) {
        selects << QStringLiteral("SELECT ? AS SU, ? AS AU, ? AS NazovPolozky, z.NazovPolozky AS NazovPolozky_1,"
                                  " z.SyntUcet, z.AnalyUcet, FloatToChar(%1, 8, 2) AS SUMZMaDat,"
                                  " FloatToChar(%2, 8, 2) AS SUMZDal FROM z WHERE %3")
                       .arg(kDebitSide, kCreditSide, accountClass(p.from, p.to));
        st.positional << p.su << QStringLiteral("000") << p.caption;
    }
    st.sql = QStringLiteral("WITH ") + kYearEnd + QStringLiteral(" SELECT * FROM (")
             + selects.join(QStringLiteral(" UNION ALL "))
             + QStringLiteral(") AS d ORDER BY SU, AU, SyntUcet, AnalyUcet, NazovPolozky_1");
    return st;
}

// One UPDATE of chart row ID: each column set to its sum over z.
db::Statement yearEndUpdate(const QString& ID, const QList<QPair<const char*, QString>>& sets)
{
    const std::optional<qint64> id = wholeNumber(ID);
    if (!id)
        return {};
    QStringList assignments;
    for (const auto& [column, value] : sets)
        assignments << QLatin1String(column) + QStringLiteral(" = ") + value;
    return {QStringLiteral("WITH ") + kYearEnd + QStringLiteral(" UPDATE tbUctOsnova SET ")
                + assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ID = ?"),
            {*id}, {}};
}

// The sides of one partner statement: the books of its documents, the
// entry columns (book, document) that name a document on the side it is
// posted on, and where its amounts show.
struct SaldoSide {
    const char* books;
    const char* posted;
    const char* postedId;
    bool postedOnDebit; // the document's amount in MaDat, its payments in Dal
    const char* account;
};

const SaldoSide kSuppliers{"50, 52", "Pr_FaktKnih", "Pr_Fakt_FK", false, "321"};
const SaldoSide kCustomers{"51, 53", "FaktKnih", "Fakt_FK", true, "311"};

// The three payment states of an invoice (Suma its amount, Uhradene the sum
// paid, both rounded to the cent, with their signs). What is owed is taken
// in the direction of the amount (a credit note's lies below zero), so a
// payment of the opposite sign leaves more owed; an invoice of 0 owes
// nothing and counts as paid.
const QString kPaid = QStringLiteral("(iif(s.Suma < 0, -1, 1) * (s.Suma - s.Uhradene) < 0.005)");
const QString kPartlyPaid = QStringLiteral("(s.Uhradene <> 0 AND iif(s.Suma < 0, -1, 1) * (s.Suma - s.Uhradene) >= 0.005)");
const QString kUnpaid = QStringLiteral("(s.Uhradene = 0 AND s.Suma <> 0)");

// The state filter, as the dialog reads: each state answered "Nie" is left
// out whatever the others say; "Áno" or no answer keeps it. The three
// states part every invoice, so with all three answered this lists exactly
// the states answered "Áno".
QString stateFilter(const QString& uhrad, const QString& ciastuhrad, const QString& neuhrad)
{
    const QString nie = QStringLiteral("Nie");
    QString filter;
    const std::pair<const QString*, const QString*> states[] = {
        {&uhrad, &kPaid}, {&ciastuhrad, &kPartlyPaid}, {&neuhrad, &kUnpaid}};
    for (const auto& [answer, condition] : states)
        if (answer->trimmed() == nie)
            filter += QStringLiteral(" AND NOT ") + *condition;
    return filter;
}

db::Statement partnerStatement(const SaldoSide& side, const QString& saldoOd, const QString& saldoDo,
                               const QString& uhrad, const QString& ciastuhrad, const QString& neuhrad,
                               const QString& dniOd, const QString& dniDo, const QString& ico, const QDate& dnes)
{
    static const QRegularExpression eightDigits(QStringLiteral("^[0-9]{8}\\z"));
    const std::optional<QVariant> od = dateOrNone(saldoOd);
    const std::optional<QVariant> doo = dateOrNone(saldoDo);
    const std::optional<qint64> daysFrom = wholeNumber(dniOd);
    const std::optional<qint64> daysTo = wholeNumber(dniDo);
    const QString partner = ico.trimmed();
    if (!od || !doo || !daysFrom || !daysTo || !dnes.isValid() || !eightDigits.match(partner).hasMatch())
        return {};
    const bool allPartners = partner == QLatin1String("00000000");

    // The rows of the balance views (Saldo...Zauct, Saldo...Uhrada), with
    // each source read once instead of once per use of a view. A document's
    // payments are the entries that pay it by the rule of the paid amount
    // Uhrada (SQLUzavierkaCommands::uhradaZaznamu): named on its paying side
    // (p1) or, as an offset or a refund, on its posted side (p2), there with
    // the amount negated; p1 and p2 give the sum of each entry's cents, the
    // least and the greatest of them and the date of the last one, each read
    // in the order of its document index.
    // zauct holds the posted amount of each document: its postings
    // (SQLUzavierkaCommands::zauctujeDoklad), whatever the journal. The
    // document's line shows its book with the number of its posting in the
    // book's own journal, else the document's own number: an entry of
    // another journal (a bank's re-posting) is no number of the book.
    // f holds the documents of the statement. While all of a document's
    // payments stand (VsetkyStoja: SQLUzavierkaCommands::vsetkyStoja), its
    // last payment is the last of them and each has its line; the payments
    // of the other documents are judged once, all in one pass (sp,
    // SQLUzavierkaCommands::stojaceUhrady): their last payment is the last
    // that stands, and their lines are those that stand, dated, and the
    // parts taken back, without a date or days and after the others (what
    // is left out, a payment with what took it back, or 0.00, adds up to
    // nothing). DniPoSpl, printed and
    // filtered alike, counts from the due date: for an invoice paid in full
    // (or beyond, or of nothing) to its last payment, for one with an open
    // rest to the statement's day (dnes). The filter reads the days overdue:
    // a negative count (not yet due, paid early) and no due date are 0 days;
    // "Do" 0 sets no upper bound, so the defaults (0 to 0) list every invoice
    // of the period and add up to what the books hold. The invoice's payment
    // lines, each with its own days, are read through the same indexes and
    // go with it, in the order of their entries where nothing else tells
    // them apart.
    const QString books = QLatin1String(side.books);
    const bool platobnaDal = side.postedOnDebit; // the side the documents are paid on
    const QString postedAmount = QStringLiteral("z.Suma");
    const QString zero = QStringLiteral("'0.00'");
    const QString smer = SQLUzavierkaCommands::smerUhrady(QStringLiteral("kf.SumSDph"));
    const auto amounts = [&](const QString& paid) {
        return side.postedOnDebit ? QStringLiteral("%1, %2").arg(zero, paid) : QStringLiteral("%1, %2").arg(paid, zero);
    };
    // A line of a payment of a document whose payments all stand: the entry
    // u paying the document of v on the side given, with what it pays. The
    // unary plus keeps the planner from reading every entry of the books by
    // the rule's book terms instead of each document's own.
    const auto paymentLine = [&](bool dal) {
        const QString paid =
            QStringLiteral("printf('%.2f', %1)").arg(SQLUzavierkaCommands::uhradaZaznamu(QStringLiteral("u"), dal));
        return QStringLiteral("SELECT v.CUK, v.Cislo, v.VarSymb, v.DatumSplat,"
                              " CAST(julianday(u.Datum) - julianday(v.DatumSplat) AS INTEGER), u.Dennik_FK,"
                              " CAST(u.Cislo AS TEXT), u.Datum, %1, u.Popis, v.ICO, v.DatumZaknihovania, v.Nazov,"
                              " v.faktID, 1, u.ID FROM v JOIN tbUctovDennik u ON u.%2FaktKnih = v.CUD"
                              " AND u.%2Fakt_FK = v.faktID WHERE v.VsetkyStoja AND +(%3) AND u.Dennik_FK IS NOT NULL")
            .arg(amounts(paid), dal ? QStringLiteral("Pr_") : QString(),
                 SQLUzavierkaCommands::platiZaznam(QStringLiteral("u"), dal));
    };
    // What the entries pay on one side, per document, the least and the
    // greatest of it and the date of the last one.
    const auto paidOnSide = [&](bool dal, bool platobna) {
        const QString p = dal ? QStringLiteral("Pr_") : QString();
        return QStringLiteral("SELECT u.%1FaktKnih AS Kniha, u.%1Fakt_FK AS FaktID, total(%2) AS Suma, %5"
                              " FROM tbUctovDennik u WHERE u.%1FaktKnih IN (%3) AND %4 GROUP BY u.%1FaktKnih, u.%1Fakt_FK")
            .arg(p, SQLUzavierkaCommands::uhradaZaznamu(QStringLiteral("u"), dal), books,
                 SQLUzavierkaCommands::platiZaznam(QStringLiteral("u"), dal),
                 SQLUzavierkaCommands::krajneUhrady(QStringLiteral("u"), platobna));
    };
    const QString uhradene = QStringLiteral("round(coalesce(p1.Suma, 0) + coalesce(p2.Suma, 0), 2)");
    // The columns of a payment's line, beside those the rule reads.
    const QString kStlpce = QStringLiteral("Dennik_FK, Cislo, Popis");
    const QString vsetkyStoja = SQLUzavierkaCommands::vsetkyStoja(
        QStringLiteral("min(coalesce(p1.Najmenej, 1e300), coalesce(p2.Najmenej, 1e300))"),
        QStringLiteral("max(coalesce(p1.Najviac, -1e300), coalesce(p2.Najviac, -1e300))"), smer);
    // The columns of a document's line, as f, s and v pass them on.
    const QString cols = QStringLiteral("faktID, CUK, CUD, Cislo, VarSymb, DatumSplat, DokladCislo, MaDat, Dal, Popis,"
                                        " ICO, DatumZaknihovania, Nazov, Suma, Uhradene, VsetkyStoja");
    const QString ofF = QStringLiteral("f.") + QString(cols).replace(QStringLiteral(", "), QStringLiteral(", f."));
    const QString ofT = QStringLiteral("t.") + QString(cols).replace(QStringLiteral(", "), QStringLiteral(", t."));
    db::Statement st;
    st.sql = QStringLiteral(
                 "WITH p1 AS (%3),"
                 " p2 AS (%4),"
                 " zauct AS (SELECT u.%1 AS Kniha, u.%2 AS FaktID, printf('%.2f', RoundD(total(u.Ciastka), 2)) AS Suma,"
                 " MIN(iif(u.Dennik_FK = u.%1, u.Cislo, NULL)) AS Cislo FROM tbUctovDennik u WHERE u.%1 IN (%5) AND %14"
                 " GROUP BY u.%1, u.%2),"
                 " f AS (SELECT kf.ID AS faktID, zkf.Znak AS CUK, kf.DennikCislo AS CUD, kf.Cislo,"
                 " kf.VarSymb, kf.DatumSplat, coalesce(CAST(z.Cislo AS TEXT), kf.Cislo) AS DokladCislo,"
                 " %6 AS MaDat,"
                 " %7 AS Dal, kf.Popis, op.Ico AS ICO, kf.DatumZaknihovania, op.Nazov,"
                 " round(coalesce(CAST(z.Suma AS REAL), 0), 2) AS Suma,"
                 " %15 AS Uhradene, %10 AS VsetkyStoja, %16 AS Smer,"
                 " iif(p1.Datum IS NULL OR p2.Datum > p1.Datum, p2.Datum, p1.Datum) AS Posledna"
                 " FROM tbKnihFaktur kf JOIN zauct z ON z.Kniha = kf.DennikCislo AND z.FaktID = kf.ID"
                 " LEFT JOIN p1 ON p1.Kniha = kf.DennikCislo AND p1.FaktID = kf.ID"
                 " LEFT JOIN p2 ON p2.Kniha = kf.DennikCislo AND p2.FaktID = kf.ID"
                 " LEFT JOIN tbZoznamKnihaFaktur zkf ON zkf.Cislo = kf.DennikCislo"
                 " LEFT JOIN tbObchPart op ON op.ID = kf.ObchPartn_FK"
                 " WHERE kf.Storno = 0 AND kf.DatumZaknihovania >= ? AND kf.DatumZaknihovania < ?%8),"
                 " sp AS (%17),"
                 " sd AS (SELECT Kniha, Doklad, MAX(iif(Stoji, Datum, NULL)) AS Datum FROM sp GROUP BY Kniha, Doklad),"
                 " s AS (SELECT %18, t.Datum,"
                 " CAST(julianday(iif(iif(t.Suma < 0, -1, 1) * (t.Suma - t.Uhradene) < 0.005,"
                 " coalesce(t.Datum, t.DatumSplat), ?)) - julianday(t.DatumSplat) AS INTEGER) AS DniPoSpl"
                 " FROM (SELECT %19, iif(abs(f.Uhradene) > 0.005, iif(f.VsetkyStoja, f.Posledna, sd.Datum), NULL)"
                 " AS Datum FROM f LEFT JOIN sd ON sd.Kniha = f.CUD AND sd.Doklad = f.faktID) t),"
                 " v AS MATERIALIZED (SELECT %20, Datum, DniPoSpl FROM s WHERE max(coalesce(s.DniPoSpl, 0), 0) >= ?%9)"
                 " SELECT CUK, Cislo, VarSymb, DatumSplat, DniPoSpl, CUD, DokladCislo, Datum, MaDat, Dal, Popis, ICO,"
                 " DatumZaknihovania, Nazov, '%11' AS salUct FROM ("
                 "SELECT v.CUK, v.Cislo, v.VarSymb, v.DatumSplat, v.DniPoSpl, v.CUD, v.DokladCislo, v.Datum,"
                 " v.MaDat, v.Dal, v.Popis, v.ICO, v.DatumZaknihovania, v.Nazov, v.faktID, 0 AS Riadok, NULL AS Zapis"
                 " FROM v"
                 " UNION ALL %12"
                 " UNION ALL %13"
                 " UNION ALL SELECT v.CUK, v.Cislo, v.VarSymb, v.DatumSplat,"
                 " iif(p.Stoji, CAST(julianday(p.Datum) - julianday(v.DatumSplat) AS INTEGER), NULL), p.Dennik_FK,"
                 " CAST(p.Cislo AS TEXT), iif(p.Stoji, p.Datum, NULL), %21, p.Popis, v.ICO, v.DatumZaknihovania,"
                 " v.Nazov, v.faktID, iif(p.Stoji, 1, 2), p.ID FROM v JOIN sp p ON p.Kniha = v.CUD"
                 " AND p.Doklad = v.faktID WHERE (p.Stoji OR p.Vratena) AND p.Dennik_FK IS NOT NULL)"
                 " AS Egyben"
                 " ORDER BY Nazov, Cislo, VarSymb, faktID, Riadok, Datum, CUD, CAST(DokladCislo AS INTEGER), Zapis")
                 .arg(QLatin1String(side.posted), QLatin1String(side.postedId), paidOnSide(platobnaDal, true),
                      paidOnSide(!platobnaDal, false), books, side.postedOnDebit ? postedAmount : zero,
                      side.postedOnDebit ? zero : postedAmount,
                      allPartners ? QString() : QStringLiteral(" AND trim(op.Ico) = ?"),
                      (*daysTo == 0 ? QString() : QStringLiteral(" AND max(coalesce(s.DniPoSpl, 0), 0) <= ?"))
                          + stateFilter(uhrad, ciastuhrad, neuhrad))
                 .arg(vsetkyStoja, QLatin1String(side.account), paymentLine(platobnaDal), paymentLine(!platobnaDal),
                      SQLUzavierkaCommands::nieJeUhradou(QStringLiteral("u"), !side.postedOnDebit), uhradene, smer,
                      // The payments of the documents of f not all of whose
                      // payments stand.
                      SQLUzavierkaCommands::stojaceUhrady(
                          SQLUzavierkaCommands::platbyFaktur(QStringLiteral("f"), QStringLiteral("f.CUD"),
                                                             QStringLiteral("f.faktID"), QStringLiteral("f.Smer"),
                                                             QStringLiteral("NOT f.VsetkyStoja"), kStlpce),
                          kStlpce),
                      ofT)
                 .arg(ofF, QString(cols).replace(QStringLiteral("Suma, Uhradene, "), QString()),
                      amounts(QStringLiteral("printf('%.2f', p.Ciastka)")));
    st.positional << *od << *doo;
    if (!allPartners)
        st.positional << partner;
    st.positional << dnes.toString(Qt::ISODate) << *daysFrom;
    if (*daysTo != 0)
        st.positional << *daysTo;
    return st;
}

// Budget rows of the plan of the accounting year.
const QString kYearPlan = QStringLiteral(
    "rpp.ZoznRozp_FK IN (SELECT zrpp.ID FROM tbZoznamRozpocPlan zrpp WHERE zrpp.Rok IN (SELECT UctRok FROM tbUctObdRok))");

// Whether the first character of Pol is a digit within the bounds; a
// letter is no digit at all.
QString polDigitBetween(const QString& from, const QString& to)
{
    return QStringLiteral("(substr(rpp.Pol, 1, 1) GLOB '[0-9]' AND CAST(substr(rpp.Pol, 1, 1) AS INTEGER) BETWEEN %1 AND %2)")
        .arg(from, to);
}

const QString kRevenueRow = polDigitBetween(QStringLiteral("1"), QStringLiteral("5"));
const QString kExpenditureRow = polDigitBetween(QStringLiteral("6"), QStringLiteral("8"));

// The fulfilment per budget row up to the open month.
const QString kFulfilment = QStringLiteral(
    "pl AS (SELECT ud.RozpPlan_FK, total(ud.Plnenie) AS Plnenie FROM tbUctovDennik ud"
    " WHERE ud.RozpPlan_FK IS NOT NULL AND ud.UctNaMesiac_FK <= %1 GROUP BY ud.RozpPlan_FK)")
                                  .arg(sqlcmd::openMonthQuery());

const QString kClassification =
    QStringLiteral("rpp.Prg, rpp.PodPrg, rpp.Prj, rpp.DruhClen, rpp.Zdr, rpp.Kap, rpp.Pol, rpp.PodP, rpp.DoplRozl");

// Names of the source of funding and of the kind of member; a row whose
// code has no name is still listed.
const QString kBudgetNames = QStringLiteral(
    "(SELECT zdrfin.Nazov FROM tbZdrojFinanc zdrfin WHERE zdrfin.Zdr = rpp.Zdr ORDER BY zdrfin.ID LIMIT 1) AS zdrfinNazov,"
    " (SELECT drh.Nazov FROM tbDruhClene drh WHERE drh.Druh = rpp.DruhClen ORDER BY drh.ID LIMIT 1) AS drhNazov");

// The account text "synt/analy" of the chart rows, for the pre-set postings.
const QString kAccountTexts = QStringLiteral(
    "SELECT uo.ID, rpu.SyntUcet, rpu.AnalyUcet, rpu.SyntUcet || '/' || rpu.AnalyUcet AS SUAU"
    " FROM tbUctOsnova uo JOIN tbRozpocUcty rpu ON uo.RozpUct_FK = rpu.ID");

} // namespace

// --- account card and partner statements ------------------------------------

db::Statement SQLCommandReports::getTlacKonta(const QString& UctOsn_FK, const QString& UctNaMesiacFKFrom,
                                              const QString& UctNaMesiacFKTo) const
{
    const std::optional<qint64> id = wholeNumber(UctOsn_FK);
    const std::optional<QVariant> od = dateOrNone(UctNaMesiacFKFrom);
    const std::optional<QVariant> doo = dateOrNone(UctNaMesiacFKTo);
    if (!id || !od || !doo)
        return {};
    // An entry with the account on both sides shows on both. Entries carried
    // over from the previous year are in the opening balance already.
    return {QStringLiteral("SELECT ud.Dennik_FK, ud.Cislo, ud.Datum,"
                           " FloatToChar(iif(ud.Uct_UctOsn_FK = ?, coalesce(ud.Ciastka, 0), 0.00), 8, 2) AS MaDat,"
                           " FloatToChar(iif(ud.Pr_UctOsn_FK = ?, coalesce(ud.Ciastka, 0), 0.00), 8, 2) AS Dal,"
                           " ud.Popis, '1' AS groupSpol FROM tbUctovDennik ud"
                           " WHERE (ud.Uct_UctOsn_FK = ? OR ud.Pr_UctOsn_FK = ?) AND ud.Datum >= ? AND ud.Datum < ?"
                           " AND coalesce(ud.OldYear, 0) = 0 ORDER BY ud.Datum, ud.ID"),
            {*id, *id, *id, *id, *od, *doo},
            {}};
}

db::Statement SQLCommandReports::getPocStavFromUctOsnova(const QString& UctOsn_FK, const QString& UctNaMesiacFKFrom,
                                                         const QString& /*UctNaMesiacFKTo*/) const
{
    const std::optional<qint64> id = wholeNumber(UctOsn_FK);
    if (!id)
        return {};
    // The month of the from date; of a text that is no date, its month
    // digits "dd.MM", and January when they are none.
    int month = 1;
    if (const std::optional<QVariant> od = dateOrNone(UctNaMesiacFKFrom)) {
        month = QDate::fromString(od->toString(), Qt::ISODate).month();
    } else {
        bool ok = false;
        const int m = UctNaMesiacFKFrom.mid(3, 2).toInt(&ok);
        if (ok && m >= 1 && m <= 12)
            month = m;
    }
    return {QStringLiteral("SELECT FloatToChar(%1, 8, 2) AS PocStav FROM tbUctOsnova uo WHERE uo.ID = ?")
                .arg(balanceAfter(month - 1)),
            {*id},
            {}};
}

db::Statement SQLCommandReports::getTlacSaldoKontoDodavatelia(const QString& saldoOd, const QString& saldoDo,
                                                              const QString& uhrad, const QString& ciastuhrad,
                                                              const QString& neuhrad, const QString& dniOd,
                                                              const QString& dniDo, const QString& ico,
                                                              const QDate& dnes) const
{
    return partnerStatement(kSuppliers, saldoOd, saldoDo, uhrad, ciastuhrad, neuhrad, dniOd, dniDo, ico, dnes);
}

db::Statement SQLCommandReports::getTlacSaldoKontoOdberatelia(const QString& saldoOd, const QString& saldoDo,
                                                              const QString& uhrad, const QString& ciastuhrad,
                                                              const QString& neuhrad, const QString& dniOd,
                                                              const QString& dniDo, const QString& ico,
                                                              const QDate& dnes) const
{
    return partnerStatement(kCustomers, saldoOd, saldoDo, uhrad, ciastuhrad, neuhrad, dniOd, dniDo, ico, dnes);
}

db::Statement SQLCommandReports::getStavPohlZavaz() const
{
    return {QStringLiteral("SELECT Suma FROM ("
                           "SELECT 1 AS k, round(total(CAST(MaDat AS REAL)), 2) AS Suma FROM SaldoOdberateliaZauct"
                           " UNION ALL SELECT 2, round(total(CAST(Dal AS REAL)), 2) FROM SaldoDodavateliaZauct)"
                           " AS d ORDER BY k"),
            {},
            {}};
}

// --- budget ---------------------------------------------------------------------

db::Statement SQLCommandReports::getTlacTbRozpPlanAll(const QString& PolFrom, const QString& PolTo,
                                                      const QString& ZoznRozp_FK) const
{
    const std::optional<qint64> from = wholeNumber(PolFrom);
    const std::optional<qint64> to = wholeNumber(PolTo);
    const std::optional<qint64> plan = wholeNumber(ZoznRozp_FK);
    if (!from || !to || !plan)
        return {};
    return {QStringLiteral("SELECT %1, rpp.Nazov,"
                           " FloatToChar(rpp.PrijemPovod, 8, 2) AS PrijemPovod,"
                           " FloatToChar(rpp.PrijemUpraveny, 8, 2) AS PrijemUpraveny,"
                           " FloatToChar(rpp.VydavPovod, 8, 2) AS VydavPovod,"
                           " FloatToChar(rpp.VydavUpraveny, 8, 2) AS VydavUpraveny"
                           " FROM tbRozpPlan rpp WHERE rpp.ZoznRozp_FK = ? AND %2"
                           " ORDER BY rpp.Prg, rpp.PodPrg, rpp.Prj, rpp.DruhClen, rpp.Zdr, rpp.Kap, rpp.Pol, rpp.PodP,"
                           " rpp.ID")
                .arg(kClassification, polDigitBetween(QStringLiteral("?"), QStringLiteral("?"))),
            {*plan, *from, *to},
            {}};
}

db::Statement SQLCommandReports::getTlacKontVyrovRozpoctu() const
{
    return {QStringLiteral("WITH ") + kFulfilment
                + QStringLiteral(
                    ", k AS (SELECT rpp.DruhClen,"
                    " total(iif(%1, pl.Plnenie, 0)) AS PlneniePrijem, total(iif(%2, pl.Plnenie, 0)) AS PlnenieVydav,"
                    " total(rpp.PrijemPovod) AS PrijemPovod, total(rpp.PrijemUpraveny) AS PrijemUpraveny,"
                    " total(rpp.VydavPovod) AS VydavPovod, total(rpp.VydavUpraveny) AS VydavUpraveny"
                    " FROM tbRozpPlan rpp LEFT JOIN pl ON pl.RozpPlan_FK = rpp.ID WHERE %3 GROUP BY rpp.DruhClen)"
                    " SELECT k.DruhClen, FloatToChar(k.PlneniePrijem, 8, 2) AS PlneniePrijem,"
                    " FloatToChar(k.PlnenieVydav, 8, 2) AS PlnenieVydav,"
                    " FloatToChar(k.PrijemPovod, 8, 2) AS PrijemPovod,"
                    " FloatToChar(k.PrijemUpraveny, 8, 2) AS PrijemUpraveny,"
                    " FloatToChar(k.VydavPovod, 8, 2) AS VydavPovod,"
                    " FloatToChar(k.VydavUpraveny, 8, 2) AS VydavUpraveny,"
                    " (SELECT drh.Nazov FROM tbDruhClene drh WHERE drh.Druh = k.DruhClen ORDER BY drh.ID LIMIT 1)"
                    " AS Nazov FROM k ORDER BY k.DruhClen")
                      .arg(kRevenueRow, kExpenditureRow, kYearPlan),
            {},
            {}};
}

db::Statement SQLCommandReports::getRozpPlneniePrijmov() const
{
    return {QStringLiteral("WITH ") + kFulfilment
                + QStringLiteral(" SELECT %1, rpp.Nazov, FloatToChar(rpp.PrijemPovod, 8, 2) AS PrijemPovod,"
                                 " FloatToChar(rpp.PrijemUpraveny, 8, 2) AS PrijemUpraveny,"
                                 " FloatToChar(coalesce(pl.Plnenie, 0), 8, 2) AS Plnenie, %2"
                                 " FROM tbRozpPlan rpp LEFT JOIN pl ON pl.RozpPlan_FK = rpp.ID WHERE %3 AND %4"
                                 " ORDER BY %1, rpp.ID")
                      .arg(kClassification, kBudgetNames, kYearPlan, kRevenueRow),
            {},
            {}};
}

db::Statement SQLCommandReports::getRozpPlnenieVydavkovZaObdobie() const
{
    // The planned expenditure goes out under the revenue names the report reads.
    return {QStringLiteral("WITH ") + kFulfilment
                + QStringLiteral(" SELECT %1, rpp.Nazov, FloatToChar(rpp.VydavPovod, 8, 2) AS PrijemPovod,"
                                 " FloatToChar(rpp.VydavUpraveny, 8, 2) AS PrijemUpraveny,"
                                 " FloatToChar(coalesce(pl.Plnenie, 0), 8, 2) AS Plnenie,"
                                 " prc.ProgNaz, prc.PPrgNaz, prc.ProjNaz, rpp.Odd, rpp.Skup, rpp.Tried, rpp.PodTr, %2"
                                 " FROM tbRozpPlan rpp LEFT JOIN pl ON pl.RozpPlan_FK = rpp.ID"
                                 " LEFT JOIN tbProgClen prc ON prc.ID = rpp.ProgClen_FK WHERE %3 AND %4"
                                 " ORDER BY %1, rpp.Odd, rpp.Skup, rpp.Tried, rpp.PodTr, rpp.ID")
                      .arg(kClassification, kBudgetNames, kYearPlan, kExpenditureRow),
            {},
            {}};
}

// --- year-end balances ------------------------------------------------------------

db::Statement SQLCommandReports::getUcetZiskovAstratKonecnyUcetSuvahovyRozdiel() const
{
    return {QStringLiteral("WITH ") + kYearEnd
                + QStringLiteral(" SELECT round(total(%1), 2) AS md, round(total(%2), 2) AS d FROM z"
                                 " WHERE z.RozpID IS NOT NULL AND coalesce(z.Druh, '') <> 'U'")
                      .arg(kDebitSide, kCreditSide),
            {},
            {}};
}

db::Statement SQLCommandReports::getUcetZiskovAstratKonecnyUcetSuvahovy() const
{
    return closingOverview({{QStringLiteral("702"), QStringLiteral("Konečný účet súvahový"), 0, 500},
                            {QStringLiteral("710"), QStringLiteral("Účet ziskov a strát"), 500, 700},
                            {QStringLiteral("800"), QStringLiteral(""), 800, 900},
                            {QStringLiteral("900"), QStringLiteral(""), 900, 1000}});
}

db::Statement SQLCommandReports::getUcetZiskovAstratZaciatocnyUcetSuvahovy() const
{
    return closingOverview({{QStringLiteral("701"), QStringLiteral("Začiatočný účet súvahový"), 0, 500},
                            {QStringLiteral("710"), QStringLiteral("Účet ziskov a strát"), 500, 700}});
}

db::Statement SQLCommandReports::getUctyOd500Do600() const
{
    return {QStringLiteral("WITH ") + kYearEnd + QStringLiteral(" SELECT ") + classSum(QStringLiteral("abs(z.Zost)"), 500, 600)
                + QStringLiteral(" AS SUMZMaDat"),
            {},
            {}};
}

db::Statement SQLCommandReports::getUctyOd600Do700() const
{
    return {QStringLiteral("WITH ") + kYearEnd + QStringLiteral(" SELECT ") + classSum(QStringLiteral("abs(z.Zost)"), 600, 700)
                + QStringLiteral(" AS SUMZDal"),
            {},
            {}};
}

namespace {

// The balance-sheet class on one side plus that side of the opening
// balance of the opening balance account 701/000 (0 without one).
db::Statement balanceSheetWithOpening(const QString& side, const char* openingColumn, const char* alias)
{
    return {QStringLiteral("WITH ") + kYearEnd
                + QStringLiteral(" SELECT round(%1 + (SELECT total(coalesce(uo.%2, 0)) FROM tbUctOsnova uo"
                                 " JOIN tbRozpocUcty rpu ON uo.RozpUct_FK = rpu.ID"
                                 " WHERE rpu.SyntUcet = ? AND rpu.AnalyUcet = ?), 2) AS %3")
                      .arg(classSum(side, 0, 500), QLatin1String(openingColumn), QLatin1String(alias)),
            {QStringLiteral("701"), QStringLiteral("000")},
            {}};
}

} // namespace

db::Statement SQLCommandReports::getUctyOd0Do500MaDat() const
{
    return balanceSheetWithOpening(kCreditSide, "Dal", "SUMZDal");
}

db::Statement SQLCommandReports::getUctyOd0Do500Dal() const
{
    return balanceSheetWithOpening(kDebitSide, "MaDat", "SUMZMaDat");
}

db::Statement SQLCommandReports::getVynosNaklad() const
{
    // Revenue: credit minus debit on revenue accounts (class 6); costs: debit
    // minus credit on cost accounts (class 5). Entries of the previous year
    // are already in the opening balances.
    return {QStringLiteral(
                "WITH e AS (SELECT round(coalesce(ud.Ciastka, 0), 2) AS Ciastka,"
                " substr(rm.SyntUcet, 1, 1) AS MaTrieda, substr(rd.SyntUcet, 1, 1) AS DalTrieda"
                " FROM tbUctovDennik ud"
                " LEFT JOIN tbUctOsnova um ON um.ID = ud.Uct_UctOsn_FK LEFT JOIN tbRozpocUcty rm ON rm.ID = um.RozpUct_FK"
                " LEFT JOIN tbUctOsnova ux ON ux.ID = ud.Pr_UctOsn_FK LEFT JOIN tbRozpocUcty rd ON rd.ID = ux.RozpUct_FK"
                " WHERE coalesce(ud.OldYear, 0) = 0)"
                " SELECT Suma FROM ("
                "SELECT 1 AS k, round(total(iif(e.DalTrieda = '6', e.Ciastka, 0) - iif(e.MaTrieda = '6', e.Ciastka, 0)), 2)"
                " AS Suma FROM e"
                " UNION ALL"
                " SELECT 2, round(total(iif(e.MaTrieda = '5', e.Ciastka, 0) - iif(e.DalTrieda = '5', e.Ciastka, 0)), 2)"
                " FROM e) AS d ORDER BY k"),
            {},
            {}};
}

db::Statement SQLCommandReports::getKoncorocnyZostatok() const
{
    return {QStringLiteral("WITH ") + kYearEnd
                + QStringLiteral(" SELECT z.ID, %1 AS ZMaDat, %2 AS ZDal FROM z ORDER BY z.ID").arg(kDebitSide, kCreditSide),
            {},
            {}};
}

db::Statement SQLCommandReports::getUpdateUcetZiskovAstrat(const QString& ID) const
{
    return yearEndUpdate(ID, {{"Dal13", classSum(QStringLiteral("abs(z.Zost)"), 500, 600)},
                              {"MaDat13", classSum(QStringLiteral("abs(z.Zost)"), 600, 700)}});
}

db::Statement SQLCommandReports::getUpdateKonecnyUcetSuvahovy(const QString& ID) const
{
    return yearEndUpdate(ID, {{"Dal13", classSum(kDebitSide, 0, 500)}, {"MaDat13", classSum(kCreditSide, 0, 500)}});
}

db::Statement SQLCommandReports::getUpdateZaciatocnyUcetSuvahovy(const QString& ID) const
{
    return yearEndUpdate(ID, {{"MaDat14", classSum(kDebitSide, 0, 500)}, {"Dal14", classSum(kCreditSide, 0, 500)}});
}

// --- lists ----------------------------------------------------------------------------

db::Statement SQLCommandReports::getTlacZozPredKont(int parOrdBy) const
{
    static const char* const columns[] = {"prk.Typ", "prk.Popis", "MaDatSUAU", "DalSUAU"};
    const char* order = parOrdBy >= 0 && parOrdBy < 4 ? columns[parOrdBy] : columns[0];
    return {QStringLiteral("SELECT prk.*, ma.SUAU AS MaDatSUAU, dl.SUAU AS DalSUAU,"
                           " ma.SyntUcet AS MaDatSyntUcet, ma.AnalyUcet AS MaDatAnalyUcet,"
                           " dl.SyntUcet AS DalSyntUcet, dl.AnalyUcet AS DalAnalyUcet"
                           " FROM tbPredkontacie prk"
                           " LEFT JOIN (%1) AS ma ON ma.ID = prk.Uct_UctOsn_FK"
                           " LEFT JOIN (%1) AS dl ON dl.ID = prk.Pr_UctOsn_FK"
                           " ORDER BY %2, prk.ID")
                .arg(kAccountTexts, QLatin1String(order)),
            {},
            {}};
}

db::Statement SQLCommandReports::getTlacZozObchPart(int parOrdBy) const
{
    static const char* const columns[] = {"Nazov", "Ico", "Iban", "Obec"};
    const char* order = parOrdBy >= 0 && parOrdBy < 4 ? columns[parOrdBy] : "MobCislo";
    return {QStringLiteral("SELECT * FROM tbObchPart ORDER BY %1, ID").arg(QLatin1String(order)), {}, {}};
}
