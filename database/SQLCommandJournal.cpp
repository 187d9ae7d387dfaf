/*
 * Builds the SQL texts and bound values for reading, saving, changing and deleting journal entries
 * and cash documents, and for finding which documents are posted; nothing is executed here.
 * Journal reads share one path: a small inner select chooses the entries, and journalQuery wraps
 * it with account numbers and budget columns. Document lists are put together from text fragments,
 * with the rule of what posts or pays a document taken from SQLUzavierkaCommands, so that lists,
 * sums and posting dates agree. Plain placeholders are positional, so wherever a fragment is added
 * to a text, its values must be appended in the same order.
 */
#include "SQLCommandJournal.h"
#include "SQLCommandUzavierka.h"

#include "PlatformErrors.h"

#include <QDate>
#include <QRegularExpression>

#include <limits>

using sqlcmd::Col;
using sqlcmd::Kind;

namespace {

// Account numbers of a chart-of-accounts row; joined once per side.
const QString kAccountNumbers =
    QStringLiteral("SELECT uo.ID, SyntUcet, AnalyUcet FROM tbUctOsnova uo, tbRozpocUcty rp WHERE RozpUct_FK = rp.ID");

// Whether the grid drops repeated rows. The joins around `inner` are on
// primary keys, so entries listed by their IDs come out once each, and
// there DISTINCT would only cost a temporary B-tree; the month grid and
// the joined variants keep it.
enum class Inner { Listed, Distinct };

// The journal grid around the entries chosen by `inner` (alias ud inside,
// udjoin outside); `lastColumn` is what the caller's variant shows last.
QString journalQuery(const QString& inner, const QString& lastColumn, Inner kind)
{
    // The wrapper has no placeholders of its own and uses inner once, so the values bound for
    // inner can be passed on unchanged. The LEFT JOINs keep an entry whose accounts or budget row
    // do not exist; its joined columns are then null. A single arg() call with several arguments
    // replaces in one pass, so %3 is filled in both places and a percent sign inside inner is not
    // expanded again.
    return QStringLiteral(
               "SELECT %4udjoin.ID, udjoin.Dennik_FK, udjoin.Uct_UctOsn_FK, udjoin.Pr_UctOsn_FK,"
               " udjoin.Pr_UctOsn_FK, udjoin.Cislo, udjoin.Datum, udjoin.Popis, udjoin.PredkTyp_FK,"
               " rpjoinUct.SyntUcet AS Uct_SyntUcet, rpjoinUct.AnalyUcet AS Uct_AnalyUcet,"
               " rpjoinPr.SyntUcet AS Pr_SyntUcet, rpjoinPr.AnalyUcet AS Pr_AnalyUcet,"
               " udjoin.Ciastka, udjoin.FaktKnih, udjoin.VarSymb, udjoin.Pr_FaktKnih, udjoin.Pr_VarSymb,"
               " udjoin.CezKniha, udjoin.HS, udjoin.Fakt_FK, udjoin.Pr_Fakt_FK,"
               " rppjoin.Prg, rppjoin.PodPrg, rppjoin.Prj, rppjoin.DruhClen, rppjoin.Zdr, rppjoin.Kap,"
               " rppjoin.Odd, rppjoin.Skup, rppjoin.Tried, rppjoin.PodTr, rppjoin.Pol, rppjoin.PodP,"
               " rppjoin.DoplRozl, udjoin.Plnenie, udjoin.UctNaMesiac_FK, %1"
               " FROM (%2) AS udjoin"
               " LEFT JOIN (%3) AS rpjoinUct ON rpjoinUct.ID = udjoin.Uct_UctOsn_FK"
               " LEFT JOIN (%3) AS rpjoinPr ON rpjoinPr.ID = udjoin.Pr_UctOsn_FK"
               " LEFT JOIN (SELECT ID, Prg, PodPrg, Prj, DruhClen, Zdr, Kap, Odd, Skup, Tried, PodTr, Pol, PodP,"
               " DoplRozl FROM tbRozpPlan rpp) AS rppjoin ON rppjoin.ID = udjoin.RozpPlan_FK")
        .arg(lastColumn, inner, kAccountNumbers,
             kind == Inner::Distinct ? QStringLiteral("DISTINCT ") : QString());
}

// Decides how openMonthJournal reads its ids text: as one ID for Above and Equal, as a list of IDs
// for InList.
enum class IdFilter { Above, Equal, InList };

// The grid of the open month with its optional journal and ID filters.
db::Statement openMonthJournal(const QString& dennikFK, const QString& ids, IdFilter filter)
{
    // The list stays empty for Above and Equal, so list.isEmpty() further down also means "not
    // listed": it decides about NOT INDEXED and about DISTINCT. In SQLite, NOT INDEXED still
    // allows the lookup by the integer primary key.
    const QList<qint64> list = filter == IdFilter::InList ? sqlcmd::parseIdList(ids) : QList<qint64>();
    // Listed entries are read by their keys: through the journal's month
    // index each would cost a second search.
    db::Statement inner{QStringLiteral("SELECT * FROM tbUctovDennik ud%1 WHERE ud.OldYear = 0"
                                       " AND ud.UctNaMesiac_FK = ")
                                .arg(list.isEmpty() ? QString() : QStringLiteral(" NOT INDEXED"))
                            + sqlcmd::openMonthQuery(),
                        {}, {}};
    // The journal's condition comes before the ID condition in the text, so its value has to be
    // bound first as well.
    sqlcmd::addFilter(inner, QStringLiteral("ud.Dennik_FK = ?"), dennikFK, Kind::Number);
    // Each case adds at most one condition, on top of the open month and OldYear = 0. An ID never
    // brings in an entry of another month.
    switch (filter) {
    case IdFilter::Above:
        sqlcmd::addFilter(inner, QStringLiteral("ud.ID > ?"), ids, Kind::Number);
        break;
    case IdFilter::Equal:
        sqlcmd::addFilter(inner, QStringLiteral("ud.ID = ?"), ids, Kind::Number);
        break;
    case IdFilter::InList:
        // An empty list adds no condition, so the result is then the whole open month of the
        // journal and not an empty grid. idPlaceholders is handed inner.positional so that the IDs
        // follow the journal's value.
        if (!list.isEmpty())
            inner.sql += QStringLiteral(" AND ud.ID IN (%1)").arg(db::idPlaceholders(list, inner.positional));
        break;
    }
    // This variant has no journal name to show and fills the last column with an empty text, which
    // keeps the number of columns the same as in the other variants.
    return {journalQuery(inner.sql, QStringLiteral("'' AS zdnazov"), list.isEmpty() ? Inner::Distinct : Inner::Listed),
            inner.positional, {}};
}

// The text twin of a date column: "dd.MM.yyyy" of the same day.
QString dateText(const QString& date)
{
    // An empty date gives a null text, so the twin is empty whenever the date is.
    if (date.isEmpty())
        return {};
    // "yyyy-MM-dd" rearranged; no second parse of the same day.
    const QString iso = sqlcmd::toValue(date, Kind::Date).toString();
    // The pieces are cut by position: "2024-03-07" gives "07" from position 8, "03" from position
    // 5 and "2024" from the left, joined to "07.03.2024".
    return iso.mid(8, 2) + QLatin1Char('.') + iso.mid(5, 2) + QLatin1Char('.') + iso.left(4);
}

// A book or document key that the posting checks compare; empty counts as 0.
QVariant keyOrZero(const QString& text)
{
    // A comparison with null matches no row in SQL, so an empty key is turned into 0 and finds the
    // entries that hold 0 there.
    return sqlcmd::toValue(text.isEmpty() ? QStringLiteral("0") : text, Kind::Number);
}

// The period rule of the cash lists, for the alias given.
QString upToOpenMonth(const QString& alias)
{
    // Starts with AND, so it can only follow an existing WHERE condition, and it adds no
    // placeholder. The comparison takes the open month and those before it, while the journal grid
    // takes the open month alone. A document with a null month is left out.
    return QStringLiteral(" AND %1.UctNaMesiac_FK <= %2").arg(alias, sqlcmd::openMonthQuery());
}

// ---- unposted documents of one book ----

// A book number of the caller: a whole number, else platform::ConvertError.
qint64 bookNumber(const QString& text)
{
    // Throws before any statement is built, so a caller gets either a whole book number or an
    // exception.
    const QVariant value = sqlcmd::toValue(text, Kind::Number);
    // A number that arrives as a double is refused here, because toLongLong would make it whole
    // and could so select the documents of another book.
    if (value.typeId() == QMetaType::Double)
        throw platform::ConvertError(QStringLiteral("'%1' nie je celé číslo").arg(text));
    return value.toLongLong();
}

// The invoice books and the side on which a book's own posting names its
// invoice: received documents on the credit side, issued on the debit side.
bool isInvoiceBook(qint64 book)
{
    // The range 50 to 53 is also written out in getZauctovanieDokladu, getUpdateDatumZauctDokladu
    // and getDatumZauctDokladu, and the single numbers appear in ownSide, kInvoiceCud and
    // updateDatumZauctText. A change of the book numbers has to reach all of these places.
    return book >= 50 && book <= 53;
}

// Gives the prefix of the column names on that side: "Pr_" for 50 and 52, an empty text for other
// books. unpostedInvoices only asks whether it is empty, which it turns into the credit side flag.
QString ownSide(qint64 book)
{
    return book == 50 || book == 52 ? QStringLiteral("Pr_") : QString();
}

// The columns every picker row has, of an invoice kf.
const QString kInvoiceCud =
    QStringLiteral("CASE kf.DennikCislo WHEN 50 THEN 'FaP' WHEN 51 THEN 'FaV' WHEN 52 THEN 'DoP' ELSE 'DoV' END AS CUD");
// The column pklPV tells receipts from expenses in the list of cash documents; invoices carry it
// empty so that both lists have the same columns.
const QString kInvoiceAmounts =
    QStringLiteral("FloatToChar(kf.SumBezDph, 8, 2) AS SumBezDph, FloatToChar(kf.SumaDph, 8, 2) AS SumaDph, '' AS pklPV");

// The unposted documents of a cash book: their postings add up to nothing
// (SQLUzavierkaCommands::nezauctovanyDoklad: a receipt posted on the debit
// side, an expense on the credit side, in whatever journal). Bound: the book.
QString unpostedCashDocuments()
{
    // The last argument tells the rule that the document is a cash document and not an invoice;
    // unpostedInvoices passes true in the same place.
    const auto unposted = [](bool dal) {
        return SQLUzavierkaCommands::nezauctovanyDoklad(QStringLiteral("kf.DennikCislo"), QStringLiteral("kf.ID"), dal,
                                                        false);
    };
    // The columns are renamed to those of unpostedInvoices: the issue date stands as
    // DatumZaknihovania, the purpose as Popis and the document number as VarSymb. A document with
    // a null Prijem counts as an expense both in the condition and in pklPV. The inner join leaves
    // out documents whose book is not in tbZoznamPokladna.
    return QStringLiteral("SELECT kf.ID, kf.Cislo, kf.DatumVystav AS DatumZaknihovania, zpkl.Znak AS CUD,"
                          " kf.Ucel AS Popis, kf.Cislo AS VarSymb, FloatToChar(kf.SumaBezDph, 8, 2) AS SumBezDph,"
                          " FloatToChar(kf.SumaDph, 8, 2) AS SumaDph,"
                          " CASE WHEN kf.Prijem = 1 THEN 'P' ELSE 'V' END AS pklPV"
                          " FROM tbPokladna kf JOIN tbZoznamPokladna zpkl ON zpkl.Cislo = kf.DennikCislo"
                          " WHERE kf.DennikCislo = ?"
                          " AND iif(coalesce(kf.Prijem, 0) = 1, %1, %2)")
        .arg(unposted(false), unposted(true));
}

// The invoices of an invoice book that are not cancelled and whose postings
// add up to nothing (SQLUzavierkaCommands::nezauctovanyDoklad). Bound: the book.
QString unpostedInvoices(qint64 book)
{
    // The side is fixed by the book when the text is built, so one text serves one kind of book:
    // for book 50 ownSide gives "Pr_" and the credit side is tested, for book 51 it is empty and
    // the debit side is tested. The only placeholder is the book.
    return QStringLiteral("SELECT kf.ID, kf.Cislo, kf.DatumZaknihovania, %1, kf.Popis, kf.VarSymb, %2"
                          " FROM tbKnihFaktur kf"
                          " WHERE kf.DennikCislo = ? AND kf.Storno = 0 AND %3")
        .arg(kInvoiceCud, kInvoiceAmounts,
             SQLUzavierkaCommands::nezauctovanyDoklad(QStringLiteral("kf.DennikCislo"), QStringLiteral("kf.ID"),
                                                      !ownSide(book).isEmpty(), true));
}

// The count wraps the very text of the list, so the number and the rows shown cannot follow
// different rules. The callers pass the list without its ORDER BY, which a count does not need.
db::Statement countOf(const QString& list, const QVariantList& values)
{
    return {QStringLiteral("SELECT count(*) AS num FROM (%1)").arg(list), values, {}};
}

// The invoices of a book with one variable symbol, neither from the old
// year, cancelled nor advance invoices, one row each; ciastka and uhrada are
// scalar expressions over the invoice kf. Bound: the book, the symbol.
db::Statement sameVarSymb(const QString& book, const QString& varSymb, const QString& ciastka, const QString& uhrada)
{
    // Here ciastka and uhrada stand in the text before the two placeholders. They must not contain
    // a "?" of their own, or the book and the symbol would be bound to the wrong places; posted
    // and receivedPaid therefore refer to the columns of kf.
    return {QStringLiteral("SELECT kf.ID, kf.Cislo, kf.DatumZaknihovania, FloatToChar(kf.SumSDph, 8, 2) AS SumSDph,"
                           " %1 AS Ciastka, %2 AS Uhrada, %3, kf.Popis, kf.VarSymb, %4"
                           " FROM tbKnihFaktur kf"
                           " WHERE kf.DennikCislo = ? AND kf.VarSymb = ?"
                           " AND kf.OldYear = 0 AND kf.Storno = 0 AND kf.Zalohova = 0"
                           " ORDER BY kf.Cislo")
                .arg(ciastka, uhrada, kInvoiceCud, kInvoiceAmounts),
            {bookNumber(book), sqlcmd::toValue(varSymb, Kind::Text)},
            {}};
}

// What the invoice's postings hold (SQLUzavierkaCommands::zauctujeDoklad;
// posted on the credit side for dal); null when none.
QString posted(bool dal)
{
    // The sub-select is tied to the outer invoice by column names, so it is worked out for each
    // invoice row. SUM over no entries is null, which tells "nothing posted" apart from postings
    // that add up to 0.00.
    return QStringLiteral("(SELECT FloatToChar(SUM(ud.Ciastka), 8, 2) FROM tbUctovDennik ud WHERE %1)")
        .arg(SQLUzavierkaCommands::zauctujeDoklad(QStringLiteral("ud"), QStringLiteral("kf.DennikCislo"),
                                                  QStringLiteral("kf.ID"), dal, true));
}

// What is paid on a received invoice kf by the rule of the kept amount
// Uhrada (SQLUzavierkaCommands::uhradaZaznamu), its entries found by the
// invoice's symbol too; null when no entry pays it.
QString receivedPaid()
{
    // All three keys must agree on one side of the entry: the book, the symbol and the invoice's
    // ID. An entry that names the book on one side and the ID on the other does not match.
    const auto side = [](bool dal) {
        const QString p = dal ? QStringLiteral("Pr_") : QString();
        return QStringLiteral("ud.%1FaktKnih = kf.DennikCislo AND ud.%1VarSymb = kf.VarSymb AND ud.%1Fakt_FK = kf.ID")
            .arg(p);
    };
    // An entry can name the invoice on its debit side, its credit side or both, so each side adds
    // its amount only where that side names it. An entry matching on the debit side alone adds its
    // debit amount plus 0. The WHERE repeats the side conditions together with the payment rule,
    // so that without a paying entry the sum runs over no rows and is null, not 0.
    return QStringLiteral("(SELECT FloatToChar(SUM(iif(%1, %2, 0) + iif(%3, %4, 0)), 8, 2) FROM tbUctovDennik ud"
                          " WHERE (%1 AND %5) OR (%3 AND %6))")
        .arg(side(false), SQLUzavierkaCommands::uhradaZaznamu(QStringLiteral("ud"), false), side(true),
             SQLUzavierkaCommands::uhradaZaznamu(QStringLiteral("ud"), true),
             SQLUzavierkaCommands::platiZaznam(QStringLiteral("ud"), false),
             SQLUzavierkaCommands::platiZaznam(QStringLiteral("ud"), true));
}

} // namespace

// --- accounting journal -------------------------------------------------------

db::Statement SQLJournalCommands::getUctovDennik2(const QString& dennikFK, const QString& lastId) const
{
    // The comparison is strict: a caller that passes the highest ID it already holds gets only the
    // entries added after it.
    return openMonthJournal(dennikFK, lastId, IdFilter::Above);
}

// Rereads one entry, for instance after it was edited. The filter of the open month still applies,
// so an entry that belongs to another month gives no row.
db::Statement SQLJournalCommands::getUctovDennikPriEdit(const QString& dennikFK, const QString& lastId) const
{
    return openMonthJournal(dennikFK, lastId, IdFilter::Equal);
}

// The listed entries are held to the open month and the journal too, so the result can have fewer
// rows than the list has IDs.
db::Statement SQLJournalCommands::getUctovDennikPriMultiEdit(const QString& dennikFK,
                                                             const QString& parIdListString) const
{
    return openMonthJournal(dennikFK, parIdListString, IdFilter::InList);
}

// Unlike the month grid, this has no built-in limit on month or year; whatever limit is wanted has
// to come in the condition.
db::Statement SQLJournalCommands::getZuctovanieAleboUhradaFakturFromUctovDennikBy(const db::Condition& where) const
{
    // These are the columns handed to the condition when it is turned into SQL under the alias ud.
    // The list is static and so built only once.
    static const QStringList columns{
        QStringLiteral("ID"), QStringLiteral("Dennik_FK"), QStringLiteral("Cislo"), QStringLiteral("Datum"),
        QStringLiteral("DatStr"), QStringLiteral("Popis"), QStringLiteral("PredkTyp_FK"),
        QStringLiteral("Uct_UctOsn_FK"), QStringLiteral("Pr_UctOsn_FK"), QStringLiteral("HS"),
        QStringLiteral("Ciastka"), QStringLiteral("FaktKnih"), QStringLiteral("VarSymb"), QStringLiteral("Fakt_FK"),
        QStringLiteral("Pr_FaktKnih"), QStringLiteral("Pr_VarSymb"), QStringLiteral("Pr_Fakt_FK"),
        QStringLiteral("RozpPlan_FK"), QStringLiteral("RozpPlanPopis"), QStringLiteral("Plnenie"),
        QStringLiteral("CezKniha"), QStringLiteral("OldYear"), QStringLiteral("UctNaMesiac_FK")};
    db::Statement st;
    // The journal's number is cast to an integer to be compared with Dennik_FK. The join is an
    // inner one, so an entry whose journal is not in tbZoznDennik is left out. If a number were
    // listed twice with the same name, each entry would come out twice, and the DISTINCT of the
    // wrapper folds the two into one.
    QString inner = QStringLiteral("SELECT ud.*, zd.Nazov AS zdNazov FROM tbUctovDennik ud, tbZoznDennik zd"
                                   " WHERE ud.Dennik_FK = CAST(zd.Cislo AS INTEGER)");
    // An empty condition adds nothing and gives the entries of all listed journals. Otherwise the
    // condition is passed st.positional for its values; they are the only ones in this statement.
    if (!where.isEmpty())
        inner += QStringLiteral(" AND ") + where.toSql(columns, st.positional, QStringLiteral("ud"));
    // The journal's name exists only in this inner select, so udjoin.zdNazov can be asked for here
    // and not in the other variants.
    st.sql = journalQuery(inner, QStringLiteral("udjoin.zdNazov"), Inner::Distinct);
    return st;
}

// Reads entries by ID alone, whatever their month, journal or year, whereas
// getUctovDennikPriMultiEdit keeps to the open month.
db::Statement SQLJournalCommands::getUctovDennikByID(const QString& idString) const
{
    db::Statement st;
    const QString inner =
        QStringLiteral("SELECT * FROM tbUctovDennik ud WHERE ud.ID IN (%1)").arg(sqlcmd::idListPlaceholders(idString, st.positional));
    // The last column of this variant is the key of the budget row; the common columns show only
    // that row's contents, not its key.
    st.sql = journalQuery(inner, QStringLiteral("udjoin.RozpPlan_FK"), Inner::Listed);
    return st;
}

db::Statement SQLJournalCommands::getUctovDennikMaxID() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbUctovDennik"));
}

// An empty ID makes a new entry, a given one updates that entry. The posting date of a document
// the entry posts is not touched by this statement; getUpdateDatumZauctDokladu works it out
// afterwards, once the entry is stored.
db::Statement SQLJournalCommands::getInsertIntoUctovDennik(
    const QString& ID, const QString& Dennik_FK, const QString& Cislo, const QString& Datum,
    const QString& Popis, const QString& PredkTyp_FK, const QString& Uct_UctOsn_FK,
    const QString& Pr_UctOsn_FK, const QString& HS, const QString& Ciastka, const QString& FaktKnih,
    const QString& VarSymb, const QString& Fakt_FK, const QString& Pr_FaktKnih,
    const QString& Pr_VarSymb, const QString& Pr_Fakt_FK, const QString& RozpPlan_FK,
    const QString& RozpPlanPopis, const QString& Plnenie, const QString& CezKniha,
    const QString& OldYear) const
{
    // DatStr is always derived from Datum here, so the date and its text twin cannot drift apart.
    // PredkTyp_FK is saved as text in spite of its key-like name. UctNaMesiac_FK, by which the
    // month grid filters, is not among the columns passed.
    return sqlcmd::saveStatement(QStringLiteral("tbUctovDennik"), ID,
                                 {{QStringLiteral("Dennik_FK"), Dennik_FK, Kind::Number},
                                  {QStringLiteral("Cislo"), Cislo, Kind::Number},
                                  {QStringLiteral("Datum"), Datum, Kind::Date},
                                  {QStringLiteral("DatStr"), dateText(Datum), Kind::Text},
                                  {QStringLiteral("Popis"), Popis, Kind::Text},
                                  {QStringLiteral("PredkTyp_FK"), PredkTyp_FK, Kind::Text},
                                  {QStringLiteral("Uct_UctOsn_FK"), Uct_UctOsn_FK, Kind::Number},
                                  {QStringLiteral("Pr_UctOsn_FK"), Pr_UctOsn_FK, Kind::Number},
                                  {QStringLiteral("HS"), HS, Kind::Text},
                                  {QStringLiteral("Ciastka"), Ciastka, Kind::Number},
                                  {QStringLiteral("FaktKnih"), FaktKnih, Kind::Number},
                                  {QStringLiteral("VarSymb"), VarSymb, Kind::Text},
                                  {QStringLiteral("Fakt_FK"), Fakt_FK, Kind::Number},
                                  {QStringLiteral("Pr_FaktKnih"), Pr_FaktKnih, Kind::Number},
                                  {QStringLiteral("Pr_VarSymb"), Pr_VarSymb, Kind::Text},
                                  {QStringLiteral("Pr_Fakt_FK"), Pr_Fakt_FK, Kind::Number},
                                  {QStringLiteral("RozpPlan_FK"), RozpPlan_FK, Kind::Number},
                                  {QStringLiteral("RozpPlanPopis"), RozpPlanPopis, Kind::Text},
                                  {QStringLiteral("Plnenie"), Plnenie, Kind::Number},
                                  {QStringLiteral("CezKniha"), CezKniha, Kind::Number},
                                  {QStringLiteral("OldYear"), OldYear, Kind::Logical}});
}

// Gives all the listed entries the same values. Each column below is passed even when its text is
// empty, so a caller that wants to change just some of them uses
// getUpdateTbUctovDennikVybraneStlpce. The parameters without a name are accepted and ignored.
db::Statement SQLJournalCommands::getUpdateTbUctovDennikMoreRows(
    const QString& /*Dennik_FK*/, const QString& Cislo, const QString& Datum, const QString& Popis,
    const QString& PredkTyp_FK, const QString& Uct_UctOsn_FK, const QString& Pr_UctOsn_FK,
    const QString& HS, const QString& Ciastka, const QString& FaktKnih, const QString& VarSymb,
    const QString& Fakt_FK, const QString& Pr_FaktKnih, const QString& Pr_VarSymb,
    const QString& Pr_Fakt_FK, const QString& /*RozpPlan_FK*/, const QString& /*RozpPlanPopis*/,
    const QString& /*Plnenie*/, const QString& /*CezKniha*/, const QString& /*OldYear*/,
    const QString& parIdListString) const
{
    // The journal, the book, the budget and the carry-over mark stay with
    // each entry; only the posting itself is rewritten.
    return sqlcmd::updateMoreRows(QStringLiteral("tbUctovDennik"), parIdListString,
                                  {{QStringLiteral("Cislo"), Cislo, Kind::Number},
                                   {QStringLiteral("Datum"), Datum, Kind::Date},
                                   {QStringLiteral("DatStr"), dateText(Datum), Kind::Text},
                                   {QStringLiteral("Popis"), Popis, Kind::Text},
                                   {QStringLiteral("PredkTyp_FK"), PredkTyp_FK, Kind::Text},
                                   {QStringLiteral("Uct_UctOsn_FK"), Uct_UctOsn_FK, Kind::Number},
                                   {QStringLiteral("Pr_UctOsn_FK"), Pr_UctOsn_FK, Kind::Number},
                                   {QStringLiteral("HS"), HS, Kind::Text},
                                   {QStringLiteral("Ciastka"), Ciastka, Kind::Number},
                                   {QStringLiteral("FaktKnih"), FaktKnih, Kind::Number},
                                   {QStringLiteral("VarSymb"), VarSymb, Kind::Text},
                                   {QStringLiteral("Fakt_FK"), Fakt_FK, Kind::Number},
                                   {QStringLiteral("Pr_FaktKnih"), Pr_FaktKnih, Kind::Number},
                                   {QStringLiteral("Pr_VarSymb"), Pr_VarSymb, Kind::Text},
                                   {QStringLiteral("Pr_Fakt_FK"), Pr_Fakt_FK, Kind::Number}});
}

// Removes the entry alone. The document it posted keeps its posting date until
// getUpdateDatumZauctDokladu is run for that document.
db::Statement SQLJournalCommands::getdeleteFromUctovDennikByID(const QString& ID) const
{
    return sqlcmd::deleteById(QStringLiteral("tbUctovDennik"), ID);
}

// Counts the entries that name the document on either side, whatever their amount, journal or
// purpose, so a payment counts as well as a posting. An entry that names it on both sides meets
// the OR once and counts as one.
db::Statement SQLJournalCommands::isZauctovaFaktura(const QString& faktKnih, const QString& id) const
{
    const QVariant book = sqlcmd::toValue(faktKnih, Kind::Number);
    const QVariant doc = sqlcmd::toValue(id, Kind::Number);
    return {QStringLiteral("SELECT COUNT(ID) AS pocetID FROM tbUctovDennik ud"
                           " WHERE (ud.FaktKnih = ? AND ud.Fakt_FK = ?) OR (ud.Pr_FaktKnih = ? AND ud.Pr_Fakt_FK = ?)"),
            {book, doc, book, doc}, {}};
}

// Finds the numbers of the entries made through one book in one journal that name the document.
// Each half removes its own repeats, but UNION ALL does not compare the halves, so a number found
// on both sides comes back twice.
db::Statement SQLJournalCommands::getIsKnihaZauctovana(const QString& CezKniha, const QString& Dennik_FK,
                                                        const QString& FaktKnih, const QString& Fakt_FK,
                                                        const QString& Pr_FaktKnih,
                                                        const QString& Pr_Fakt_FK) const
{
    // These two values are bound in both halves, so they are converted once. The keys of the debit
    // and credit sides are given separately and may name different documents.
    const QVariant through = sqlcmd::toValue(CezKniha, Kind::Number);
    const QVariant journal = sqlcmd::toValue(Dennik_FK, Kind::Number);
    return {QStringLiteral("SELECT DISTINCT Cislo FROM tbUctovDennik"
                           " WHERE CezKniha = ? AND Dennik_FK = ? AND FaktKnih = ? AND Fakt_FK = ?"
                           " UNION ALL"
                           " SELECT DISTINCT Cislo FROM tbUctovDennik"
                           " WHERE CezKniha = ? AND Dennik_FK = ? AND Pr_FaktKnih = ? AND Pr_Fakt_FK = ?"),
            {through, journal, keyOrZero(FaktKnih), keyOrZero(Fakt_FK),
             through, journal, keyOrZero(Pr_FaktKnih), keyOrZero(Pr_Fakt_FK)},
            {}};
}

// Sums what the entries made through the invoice's own book hold for it, next to the invoice's
// total. The joins are inner ones, so an invoice without such an entry gives no row and not a sum
// of zero.
db::Statement SQLJournalCommands::getCiastocnezauctovaneUdajeKnihaFakturByID(const QString& ID) const
{
    // The OR takes an entry once even when both of its sides carry the ID, so its amount is not
    // doubled. Everything selected outside the SUM is repeated in GROUP BY and depends on the
    // invoice alone, which makes the result a single row.
    return {QStringLiteral("SELECT kf.ID, kf.Cislo, kf.DatumZaknihovania, zkf.Znak AS CUD, kf.Popis, kf.VarSymb,"
                           " FloatToChar(kf.SumSDph, 8, 2) AS Suma, kf.SumSDph,"
                           " FloatToChar(SUM(ud.Ciastka), 8, 2) AS Ciastka"
                           " FROM tbZoznamKnihaFaktur zkf, tbKnihFaktur kf, tbUctovDennik ud"
                           " WHERE kf.ID = ? AND zkf.Cislo = kf.DennikCislo AND kf.DennikCislo = ud.CezKniha"
                           " AND (kf.ID = ud.Fakt_FK OR kf.ID = ud.Pr_Fakt_FK)"
                           " GROUP BY kf.ID, kf.Cislo, kf.DatumZaknihovania, zkf.Znak, kf.Popis,"
                           " kf.VarSymb, FloatToChar(kf.SumSDph, 8, 2), kf.SumSDph"),
            {sqlcmd::toValue(ID, Kind::Number)}, {}};
}

// Returns one row for each matching entry, with the same invoice data in each: three entries give
// three equal rows, and no entry gives none.
db::Statement SQLJournalCommands::getZauctovaneUdajeKnihaFakturByID(const QString& ID) const
{
    return {QStringLiteral("SELECT kf.ID, kf.Cislo, kf.DatumZaknihovania, kf.Popis,\n"
                           "      kf.VarSymb, FloatToChar(kf.SumSDph, 8, 2) AS Suma\n"
                           " FROM tbKnihFaktur kf, tbUctovDennik ud\n"
                           " WHERE kf.ID = ? AND kf.DennikCislo = ud.CezKniha AND\n"
                           "     (kf.ID = ud.Fakt_FK OR kf.ID = ud.Pr_Fakt_FK)"),
            {sqlcmd::toValue(ID, Kind::Number)}, {}};
}

// --- posting date and posted sum of a document ------------------------------------

db::Statement SQLJournalCommands::getZauctovanieDokladu(const QString& kniha, const QString& ID, bool dal) const
{
    // The rule is given "?" in place of the document's columns, so the values must be bound in the
    // order in which the rule's text uses them, the book before the ID. The sum is null when no
    // entry posts the document.
    const QVariant k = sqlcmd::toValue(kniha, Kind::Number);
    const bool faktura = k.toLongLong() >= 50 && k.toLongLong() <= 53;
    return {QStringLiteral("SELECT SUM(u.Ciastka) AS Ciastka FROM tbUctovDennik u WHERE %1")
                .arg(SQLUzavierkaCommands::zauctujeDoklad(QStringLiteral("u"), QStringLiteral("?"), QStringLiteral("?"),
                                                          dal, faktura)),
            {k, sqlcmd::toValue(ID, Kind::Number)},
            {}};
}

// Builds an SQL expression for the posting date a document should have after entry zaznam was
// saved or removed. Both doklad, an alias with the columns DennikCislo, ID and DatumZauct, and
// zaznam are written into the text as they are, so they must be SQL names or placeholders and
// never input of a user.
QString SQLJournalCommands::datumZauctDokladu(const QString& doklad, bool dal, bool faktura, const QString& zaznam)
{
    const QString zauctuje =
        SQLUzavierkaCommands::zauctujeDoklad(QStringLiteral("u"), doklad + QStringLiteral(".DennikCislo"),
                                             doklad + QStringLiteral(".ID"), dal, faktura);
    // The postings that give a date: those of more than nothing. A date
    // once given outlives a reversal of the postings: only a document that
    // no entry posts loses it.
    const QString datujuce =
        QStringLiteral("FROM tbUctovDennik u WHERE %1 AND RoundD(u.Ciastka, 2) <> 0").arg(zauctuje);
    // Say the date is 5 March and entry 7 is saved with 9 March. If another posting of more than
    // nothing exists, 5 March stays; if entry 7 is the only one, the date becomes 9 March; if its
    // amount is 0.00, both sub-selects are empty and 5 March stays. A document without a date
    // takes that of entry 7, or the earliest posting when entry 7 does not post it.
    return QStringLiteral("(CASE WHEN NOT EXISTS (SELECT 1 FROM tbUctovDennik u WHERE %1) THEN NULL"
                          " WHEN %2.DatumZauct IS NOT NULL AND EXISTS (SELECT 1 %3 AND u.ID IS NOT %4)"
                          " THEN %2.DatumZauct"
                          " ELSE coalesce((SELECT u.Datum %3 AND u.ID = %4), (SELECT MIN(u.Datum) %3), %2.DatumZauct)"
                          " END)")
        .arg(zauctuje, doklad, datujuce, zaznam);
}

// Must run after the entry has been written or deleted, because the date is worked out from the
// entries as they then stand in tbUctovDennik. For a deleted entry the ID matches nothing, and the
// remaining postings decide.
db::Statement SQLJournalCommands::getUpdateDatumZauctDokladu(qint64 kniha, qint64 ID, bool dal, qint64 zaznamID) const
{
    const bool faktura = kniha >= 50 && kniha <= 53;
    // One text per kind of document and side, made once: it runs after
    // every save of an entry that posts a document.
    static const QString texty[2][2] = {{updateDatumZauctText(false, false), updateDatumZauctText(false, true)},
                                        {updateDatumZauctText(true, false), updateDatumZauctText(true, true)}};
    // The booleans index the table as 0 and 1: first cash or invoice, then debit or credit side,
    // in the order of the initialisers above. The values follow the numbers in the text: ?1 is the
    // document, ?2 the book and ?3 the entry.
    return {texty[faktura][dal], {ID, kniha, zaznamID}, {}};
}

// Called only to fill the static table in getUpdateDatumZauctDokladu, so the text may depend on
// nothing but the two flags; everything that differs between documents is bound.
QString SQLJournalCommands::updateDatumZauctText(bool faktura, bool dal)
{
    // Received documents are posted on the credit side, issued ones on the
    // debit side; a cash receipt on the debit side, an expense on the credit
    // side. The date is worked out once, in the sub-select (its LIMIT keeps
    // SQLite from merging it into the update, which would work it out for
    // the write and again for the test), for a document of the side alone.
    const QString strana = faktura ? QStringLiteral("s.DennikCislo IN (%1)").arg(dal ? "50, 52" : "51, 53")
                                   : QStringLiteral("coalesce(s.Prijem, 0) = %1").arg(dal ? 0 : 1);
    // Numbered placeholders let the ID, the book and the entry be used several times while each is
    // bound once. A document of the other side gives no row in n and is left alone: book 50 does
    // not pass "IN (51, 53)". The last condition skips the write when the date would not change,
    // and IS NOT compares nulls correctly, so a date can be both set and cleared.
    return QStringLiteral("UPDATE %1 AS d SET DatumZauct = n.Datum"
                          " FROM (SELECT %2 AS Datum FROM %1 s WHERE s.ID = ?1 AND s.DennikCislo = ?2 AND %3"
                          " LIMIT 1) n"
                          " WHERE d.ID = ?1 AND d.DennikCislo = ?2 AND d.DatumZauct IS NOT n.Datum")
        .arg(faktura ? QStringLiteral("tbKnihFaktur") : QStringLiteral("tbPokladna"),
             datumZauctDokladu(QStringLiteral("s"), dal, faktura, QStringLiteral("?3")), strana);
}

// Reads back the date that getUpdateDatumZauctDokladu may have changed. Books 50 to 53 are looked
// up among the invoices, any other number among the cash documents.
db::Statement SQLJournalCommands::getDatumZauctDokladu(qint64 kniha, qint64 ID) const
{
    const bool faktura = kniha >= 50 && kniha <= 53;
    return {QStringLiteral("SELECT DatumZauct FROM %1 WHERE ID = ? AND DennikCislo = ?")
                .arg(faktura ? QStringLiteral("tbKnihFaktur") : QStringLiteral("tbPokladna")),
            {ID, kniha},
            {}};
}

db::Statement SQLJournalCommands::getSumSDphKnihaFaktur(const QString& ID) const
{
    return {QStringLiteral("SELECT SumSDph FROM tbKnihFaktur WHERE ID = ?"), {sqlcmd::toValue(ID, Kind::Number)}, {}};
}

db::Statement SQLJournalCommands::getSumSDphPokladna(const QString& ID) const
{
    return {QStringLiteral("SELECT SumSDph FROM tbPokladna WHERE ID = ?"), {sqlcmd::toValue(ID, Kind::Number)}, {}};
}

// --- unposted documents of one book --------------------------------------------

db::Statement SQLJournalCommands::getNezauctovaneUdajePokladna(const QString& Dennik_FK) const
{
    // The order is added here and not in the shared text, which getNezauctovaneUdajePokladnaCount
    // uses without it.
    return {unpostedCashDocuments() + QStringLiteral(" ORDER BY kf.Cislo"), {bookNumber(Dennik_FK)}, {}};
}

db::Statement SQLJournalCommands::getNezauctovaneUdajePokladnaCount(const QString& Dennik_FK) const
{
    return countOf(unpostedCashDocuments(), {bookNumber(Dennik_FK)});
}

// The second parameter is ignored, as the mark shown in the column CUD is worked out from the
// book's number.
db::Statement SQLJournalCommands::getNezauctovaneUdajeKnihaFaktur(const QString& Dennik_FK,
                                                                  const QString& /*cud*/) const
{
    const qint64 book = bookNumber(Dennik_FK);
    // A whole number outside 50 to 53 gives an empty statement without SQL, which the caller has
    // to recognise before running it; a number that is not whole has already thrown in bookNumber.
    if (!isInvoiceBook(book))
        return {};
    return {unpostedInvoices(book) + QStringLiteral(" ORDER BY kf.Cislo"), {book}, {}};
}

// Uses the same test and the same text as the list, so it also returns an empty statement for a
// book outside 50 to 53. The count is in the column num.
db::Statement SQLJournalCommands::getNezauctovaneUdajeKnihaFakturCount(const QString& Dennik_FK) const
{
    const qint64 book = bookNumber(Dennik_FK);
    if (!isInvoiceBook(book))
        return {};
    return countOf(unpostedInvoices(book), {book});
}

// The variant without posted and paid amounts. It fills both columns with empty texts, so the
// three variants return the same columns.
db::Statement SQLJournalCommands::getKnihaFakturSameVarSymb(const QString& Dennik_FK, const QString& VarSymb) const
{
    return sameVarSymb(Dennik_FK, VarSymb, QStringLiteral("''"), QStringLiteral("''"));
}

// For received documents: what posts them is summed on the credit side, and what is paid on them
// is added. The book is not compared with 50 and 52 here, so the caller has to choose the variant
// that fits it.
db::Statement SQLJournalCommands::get5052KnihaFakturSameVarSymb(const QString& Dennik_FK,
                                                                const QString& VarSymb) const
{
    return sameVarSymb(Dennik_FK, VarSymb, posted(true), receivedPaid());
}

// For issued documents: the postings are summed on the debit side and Uhrada is an empty text, so
// this variant does not tell what was paid.
db::Statement SQLJournalCommands::get5153KnihaFakturSameVarSymb(const QString& Dennik_FK,
                                                                const QString& VarSymb) const
{
    return sameVarSymb(Dennik_FK, VarSymb, posted(false), QStringLiteral("''"));
}

// --- cash and bank balances -----------------------------------------------------

db::Statement SQLJournalCommands::getZostatokPokladnaBankaByDennkID(const QString& /*DennikFK*/, int mesiacID) const
{
    // Month 0 is allowed and means the opening balance alone; outside 0 to 12 the result is an
    // empty statement without SQL. The account parameter is ignored: the query returns every
    // account under 211, 221 and 222, and the caller picks out its own.
    if (mesiacID < 0 || mesiacID > 12)
        return {};
    // An opening balance or turnover never written counts as 0, so that one
    // empty column does not blank the whole balance.
    QString zost = QStringLiteral("(coalesce(uo.MaDat, 0) - coalesce(uo.Dal, 0))");
    // Adds the turnover of each month up to mesiacID to the opening balance. An opening of 100 on
    // the debit side with 50 debit and 80 credit in month 1 gives 100 + (50 - 80) = 70, shown as
    // ZMaDat 70 and ZDal 0; with a credit of 180 the balance is -30, shown as ZMaDat 0 and ZDal
    // 30.
    for (int m = 1; m <= mesiacID; ++m)
        zost += QStringLiteral(" + (coalesce(uo.%1, 0) - coalesce(uo.%2, 0))")
                    .arg(sqlcmd::maDatColumn(m), sqlcmd::dalColumn(m));
    // Rounded to the cent before the sign is judged: a sum of amounts that
    // cancel out is a zero balance, not a speck on the debit side.
    return {QStringLiteral("SELECT DISTINCT d.SyntUcet, d.AnalyUcet,"
                           " iif(d.Zost > 0, d.Zost, 0.0) AS ZMaDat,"
                           " iif(d.Zost <= 0, 0.0 - d.Zost, 0.0) AS ZDal"
                           " FROM (SELECT DISTINCT uo.ID, rpu.SyntUcet, rpu.AnalyUcet, RoundD(%1, 2) AS Zost"
                           " FROM tbUctOsnova uo, tbRozpocUcty rpu"
                           " WHERE uo.RozpUct_FK = rpu.ID"
                           " AND (rpu.SyntUcet = '221' OR rpu.SyntUcet = '211' OR rpu.SyntUcet = '222')) AS d")
                .arg(zost),
            {}, {}};
}

// --- cash books -------------------------------------------------------------

db::Statement SQLJournalCommands::getTbZoznamPokladnaMaxID() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbZoznamPokladna"));
}

db::Statement SQLJournalCommands::getZoznamPokladnaIDByCislo(const QString& Cislo) const
{
    return {QStringLiteral("SELECT ID FROM tbZoznamPokladna WHERE Cislo = ?"),
            {sqlcmd::toValue(Cislo, Kind::Number)}, {}};
}

db::Statement SQLJournalCommands::getZoznamPokladna2(const QString& lastId) const
{
    return sqlcmd::loadAbove(QStringLiteral("tbZoznamPokladna"), lastId);
}

db::Statement SQLJournalCommands::getZoznamPokladnaPriEdit(const QString& lastId) const
{
    // This text has no WHERE yet, unlike the other texts given to addFilter in the cash lists, so
    // the filter has to begin the clause itself.
    db::Statement st{QStringLiteral("SELECT * FROM tbZoznamPokladna"), {}, {}};
    sqlcmd::addFilter(st, QStringLiteral("ID = ?"), lastId, Kind::Number);
    return st;
}

// The new ID is worked out inside the INSERT, so no separate query for it is needed: with 4 as the
// highest ID the book gets 5, and in an empty table MAX is null and the book gets 1. RETURNING
// hands the ID back to the caller.
db::Statement SQLJournalCommands::getInsertIntoZoznamPokladna(const QString& ID, const QString& Znak,
                                                               const QString& Cislo, const QString& Nazov) const
{
    // A new book starts its numbering at 1; an existing one keeps its
    // number, mark and numbering and is only renamed.
    if (ID.isEmpty())
        return {QStringLiteral("INSERT INTO tbZoznamPokladna (ID, Znak, Cislo, Nazov, SoZaUctovanim, Cislovanie, PocStav)"
                               " SELECT COALESCE(MAX(ID), 0) + 1, ?, ?, ?, 1, '0000000001', 0 FROM tbZoznamPokladna"
                               " RETURNING ID"),
                {sqlcmd::toValue(Znak, Kind::Text), sqlcmd::toValue(Cislo, Kind::Number), sqlcmd::toValue(Nazov, Kind::Text)},
                {}};
    // The text stops at WHERE because existingRowCondition supplies the condition. It is given
    // st.positional after the name is already in it, which matches the order of the placeholders.
    // Znak and Cislo are not used on this path.
    db::Statement st{QStringLiteral("UPDATE tbZoznamPokladna SET Nazov = ? WHERE "), {sqlcmd::toValue(Nazov, Kind::Text)}, {}};
    st.sql += sqlcmd::existingRowCondition(QStringLiteral("tbZoznamPokladna"), ID, st.positional);
    return st;
}

// The stored value is the next number to be used, not the last one used, and it is a text: a new
// book starts at '0000000001' and getInsertIntoPokladna keeps the width of ten digits.
db::Statement SQLJournalCommands::getCislovaniePokladna(const QString& DennikCislo) const
{
    return {QStringLiteral("SELECT Cislovanie FROM tbZoznamPokladna WHERE Cislo = ?"),
            {sqlcmd::toValue(DennikCislo, Kind::Number)}, {}};
}

db::Statement SQLJournalCommands::getSoZaUctovanimPokladna(const QString& DennikCislo) const
{
    return {QStringLiteral("SELECT SoZaUctovanim FROM tbZoznamPokladna WHERE Cislo = ?"),
            {sqlcmd::toValue(DennikCislo, Kind::Number)}, {}};
}

db::Statement SQLJournalCommands::getPocStavPokladna(const QString& DennikCislo) const
{
    return {QStringLiteral("SELECT PocStav FROM tbZoznamPokladna WHERE Cislo = ?"),
            {sqlcmd::toValue(DennikCislo, Kind::Number)}, {}};
}

// --- cash documents -----------------------------------------------------------

db::Statement SQLJournalCommands::getTbPokladnaMaxID() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbPokladna"));
}

// Lists the documents of one cash book up to the open month, with lastId limiting them to those
// above it. The order of the rows is not fixed here; getPokladnaByDennikCislo3 sorts by number.
db::Statement SQLJournalCommands::getPokladnaByDennikCislo2(const QString& DennikCislo, const QString& lastId) const
{
    db::Statement st{QStringLiteral("SELECT * FROM tbPokladna pkl WHERE pkl.DennikCislo = ?") + upToOpenMonth(QStringLiteral("pkl")),
                     {sqlcmd::toValue(DennikCislo, Kind::Number)}, {}};
    sqlcmd::addFilter(st, QStringLiteral("pkl.ID > ?"), lastId, Kind::Number);
    return st;
}

// The counterpart of getPokladnaByDennikCislo2 for a single row. Both conditions of the list still
// hold, so a document of another book, or of a month after the open one, is not found by its ID.
db::Statement SQLJournalCommands::getPokladnaByDennikCisloPriEdit(const QString& DennikCislo,
                                                                   const QString& lastId) const
{
    db::Statement st{QStringLiteral("SELECT * FROM tbPokladna pkl WHERE pkl.DennikCislo = ?") + upToOpenMonth(QStringLiteral("pkl")),
                     {sqlcmd::toValue(DennikCislo, Kind::Number)}, {}};
    sqlcmd::addFilter(st, QStringLiteral("pkl.ID = ?"), lastId, Kind::Number);
    return st;
}

// Adds to each document the sum of its postings, in the column zauct. Receipts and expenses are
// read by separate halves because they are posted on opposite sides, and the side is fixed when
// the SQL text is built.
db::Statement SQLJournalCommands::getPokladnaByDennikCislo3(const QString& DennikCislo, const QString& lastId) const
{
    const QVariant book = sqlcmd::toValue(DennikCislo, Kind::Number);
    const QVariant above = sqlcmd::toValueOrNull(lastId, Kind::Number);
    // The same test, lastId.isEmpty(), decides about this placeholder and about the value bound in
    // the loop below; the two must stay in step.
    const QString idFilter = lastId.isEmpty() ? QString() : QStringLiteral(" AND pk.ID > ?");

    // What posts each document (SQLUzavierkaCommands::zauctujeDoklad: a
    // receipt on the debit side, an expense on the credit side, in whatever
    // journal), entries carried from the year before left out.
    auto part = [&](bool prijem) {
        // For a receipt the text asks for Prijem = 1 and the debit side, for an expense Prijem = 0
        // and the credit side. A document that nothing posts has a null zauct, not 0, and one with
        // a null Prijem falls into neither half.
        return QStringLiteral("SELECT pk.*, (SELECT SUM(ud.Ciastka) FROM tbUctovDennik ud"
                              " WHERE coalesce(ud.OldYear, 0) = 0 AND %2) AS zauct FROM tbPokladna pk"
                              " WHERE pk.Prijem = %1 AND pk.DennikCislo = ?")
                   .arg(prijem ? QStringLiteral("1") : QStringLiteral("0"),
                        SQLUzavierkaCommands::zauctujeDoklad(QStringLiteral("ud"), QStringLiteral("pk.DennikCislo"),
                                                             QStringLiteral("pk.ID"), !prijem, false))
               + upToOpenMonth(QStringLiteral("pk")) + idFilter;
    };

    db::Statement st;
    // A document has one value of Prijem and so appears in at most one half, which is why UNION
    // ALL is enough. The order is set outside, so that receipts and expenses are mixed by number.
    st.sql = QStringLiteral("SELECT dd.* FROM (") + part(true) + QStringLiteral(" UNION ALL ") + part(false)
             + QStringLiteral(") AS dd ORDER BY dd.Cislo");
    // Each half has its own placeholders, so the values are bound twice: book 1 with lastId 40
    // gives 1, 40, 1, 40, and without lastId 1, 1.
    for (int i = 0; i < 2; ++i) {
        st.positional << book;
        if (!lastId.isEmpty())
            st.positional << above;
    }
    return st;
}

// Unlike the lists above, the sums have no month limit, so documents of months after the open one
// are included.
db::Statement SQLJournalCommands::getPokladKnihaAllPrijemVydavok2(const QString& DennikCislo) const
{
    const QVariant book = sqlcmd::toValue(DennikCislo, Kind::Number);
    // One pass over the desk's documents for both sums; a side without a
    // document stays null.
    return {QStringLiteral("SELECT FloatToChar(SUM(iif(Prijem = 1, SumSDph, NULL)), 8, 2) AS Prijem,"
                           " FloatToChar(SUM(iif(Prijem = 0, SumSDph, NULL)), 8, 2) AS Vydavok"
                           " FROM tbPokladna WHERE DennikCislo = ?"),
            {book}, {}};
}

// Saves a cash document and, where its number allows, moves the numbering of its book. The result
// is a script of one statement when the numbering is left alone.
db::Script SQLJournalCommands::getInsertIntoPokladna(
    const QString& ID, const QString& DennikCislo, const QString& Prijem, const QString& Cislo,
    const QString& Ico, const QString& IcDph, const QString& Firma, const QString& Osoba, const QString& Ucel,
    const QString& DatumVystav, const QString& DatumZauct, const QString& SumaBezDph, const QString& SumSDph,
    const QString& SumaDph, const QString& ObchPartn_FK) const
{
    const QString table = QStringLiteral("tbPokladna");
    // One list serves both the new document and the edit. Each date goes in with its text twin
    // made from the same input, so the two columns always agree.
    QList<Col> cols{{QStringLiteral("DennikCislo"), DennikCislo, Kind::Number},
                          {QStringLiteral("Prijem"), Prijem, Kind::Logical},
                          {QStringLiteral("Cislo"), Cislo, Kind::Text},
                          {QStringLiteral("Ico"), Ico, Kind::Text},
                          {QStringLiteral("IcDph"), IcDph, Kind::Text},
                          {QStringLiteral("Firma"), Firma, Kind::Text},
                          {QStringLiteral("Osoba"), Osoba, Kind::Text},
                          {QStringLiteral("Ucel"), Ucel, Kind::Text},
                          {QStringLiteral("DatumVystav"), DatumVystav, Kind::Date},
                          {QStringLiteral("DatumZauct"), DatumZauct, Kind::Date},
                          {QStringLiteral("DatVysStr"), dateText(DatumVystav), Kind::Text},
                          {QStringLiteral("DatZaUctStr"), dateText(DatumZauct), Kind::Text},
                          {QStringLiteral("SumaBezDph"), SumaBezDph, Kind::Number},
                          {QStringLiteral("SumSDph"), SumSDph, Kind::Number},
                          {QStringLiteral("SumaDph"), SumaDph, Kind::Number},
                          {QStringLiteral("ObchPartn_FK"), ObchPartn_FK, Kind::Number}};
    // On an edit the posting date and its twin are taken out of the list, so they keep their
    // stored values: the date follows the postings through getUpdateDatumZauctDokladu, and the
    // text held by a form could put an older one back.
    if (!ID.isEmpty())
        cols.removeIf([](const Col& c) {
            return c.name == QLatin1String("DatumZauct") || c.name == QLatin1String("DatZaUctStr");
        });

    // Only a whole document number moves the book's numbering, and only
    // forward: a number typed out of order must not make the next one
    // repeat a number already used.
    static const QRegularExpression digits(QStringLiteral("^\\d+\\z"));
    // Spaces around the number are ignored for the numbering only; the document itself is saved
    // with Cislo as given.
    const QString number = Cislo.trimmed();
    bool ok = false;
    // The pattern comes first because toLongLong would also accept a sign. "FP12" fails the
    // pattern and leaves ok false; a number of digits too large for 64 bits passes the pattern,
    // but toLongLong then sets ok to false.
    const qint64 n = digits.match(number).hasMatch() ? number.toLongLong(&ok) : 0;
    // The largest 64-bit number is refused as well, since adding 1 to it would overflow. In all
    // these cases the document is still saved, just without touching the numbering.
    if (!ok || n == std::numeric_limits<qint64>::max() || DennikCislo.isEmpty())
        return {sqlcmd::saveStatement(table, ID, cols)};

    // Number "0000000041" gives 42, written as "0000000042". If the book already stands at
    // "0000000050", the test 50 < 42 fails and it keeps its place; a book with no numbering yet
    // takes the new value. The value is bound as text for the column and as a number for the
    // comparison, as texts of different lengths would not compare by size.
    const qint64 next = n + 1;
    const db::Statement numbering{
        QStringLiteral("UPDATE tbZoznamPokladna SET Cislovanie = ?"
                       " WHERE Cislo = ? AND (Cislovanie IS NULL OR CAST(Cislovanie AS INTEGER) < ?)"),
        {QString::number(next).rightJustified(10, QLatin1Char('0')), sqlcmd::toValue(DennikCislo, Kind::Number), next},
        {}};
    return sqlcmd::saveScriptWithNumbering(table, ID, cols, numbering);
}

// Reads documents by ID alone, without the limits on book and month that the lists have.
db::Statement SQLJournalCommands::getPokladnaByID(const QString& idListString) const
{
    db::Statement st;
    st.sql = QStringLiteral("SELECT * FROM tbPokladna WHERE ID IN (%1)").arg(sqlcmd::idListPlaceholders(idListString, st.positional));
    return st;
}

// Gives all the listed documents the same values. Unlike the save of a single existing document,
// it does write DatumZauct and its text twin. The book, the partner and the numbering of the book
// are not part of it.
db::Statement SQLJournalCommands::getUpdateTbPokladnaMoreRows(
    const QString& Prijem, const QString& Cislo, const QString& Ico, const QString& IcDph, const QString& Firma,
    const QString& Osoba, const QString& Ucel, const QString& DatumVystav, const QString& DatumZauct,
    const QString& SumaBezDph, const QString& SumSDph, const QString& SumaDph,
    const QString& parIdListString) const
{
    return sqlcmd::updateMoreRows(QStringLiteral("tbPokladna"), parIdListString,
                                  {{QStringLiteral("Prijem"), Prijem, Kind::Logical},
                                   {QStringLiteral("Cislo"), Cislo, Kind::Text},
                                   {QStringLiteral("Ico"), Ico, Kind::Text},
                                   {QStringLiteral("IcDph"), IcDph, Kind::Text},
                                   {QStringLiteral("Firma"), Firma, Kind::Text},
                                   {QStringLiteral("Osoba"), Osoba, Kind::Text},
                                   {QStringLiteral("Ucel"), Ucel, Kind::Text},
                                   {QStringLiteral("DatumVystav"), DatumVystav, Kind::Date},
                                   {QStringLiteral("DatumZauct"), DatumZauct, Kind::Date},
                                   {QStringLiteral("DatVysStr"), dateText(DatumVystav), Kind::Text},
                                   {QStringLiteral("DatZaUctStr"), dateText(DatumZauct), Kind::Text},
                                   {QStringLiteral("SumaBezDph"), SumaBezDph, Kind::Number},
                                   {QStringLiteral("SumSDph"), SumSDph, Kind::Number},
                                   {QStringLiteral("SumaDph"), SumaDph, Kind::Number}});
}

// Looks for other documents of the book that already use the number. For a new document the empty
// ID is bound as null; NOT (ID IS NULL) is then true for each stored document, while a comparison
// with <> would give null and find nothing.
db::Statement SQLJournalCommands::getDatumVystavByCisloPokladna(const QString& DennikCislo, const QString& Cislo,
                                                                const QString& ID) const
{
    return {QStringLiteral("SELECT DatumVystav FROM tbPokladna WHERE DennikCislo = ? AND Cislo = ? AND NOT (ID IS ?)"),
            {sqlcmd::toValue(DennikCislo, Kind::Number), sqlcmd::toValue(Cislo, Kind::Text),
             sqlcmd::toValueOrNull(ID, Kind::Number)},
            {}};
}

// The book's number is compared with the entry's Dennik_FK. The cast drops leading zeros, so
// document "0000000042" finds the entries numbered 42.
db::Statement SQLJournalCommands::getCountUctovDennikPokladna(const QString& DennikCislo, const QString& Cislo) const
{
    // The journal keeps the number as a whole number, the document as text.
    return {QStringLiteral("SELECT count(*) AS num FROM tbUctovDennik WHERE Dennik_FK = ? AND Cislo = CAST(? AS INTEGER)"),
            {sqlcmd::toValue(DennikCislo, Kind::Number), sqlcmd::toValue(Cislo, Kind::Text)}, {}};
}

// Removes the VAT breakdown first and then the document. Journal entries that post the document
// are not touched.
db::Script SQLJournalCommands::getDeletePokladna(const QString& DennikCislo, const QString& ID) const
{
    // The breakdown is keyed by the book and the document's ID together, since the same ID can
    // occur in another book's table. The two statements bind the same values in opposite order,
    // following their texts.
    const QVariant book = sqlcmd::toValue(DennikCislo, Kind::Number);
    const QVariant id = sqlcmd::toValue(ID, Kind::Number);
    // Nothing of the document stays behind for a later document that takes its ID.
    return {
        {QStringLiteral("DELETE FROM tbRozpisDPH WHERE TableID = ? AND TableInID = ?"), {book, id}, {}},
        {QStringLiteral("DELETE FROM tbPokladna WHERE ID = ? AND DennikCislo = ?"), {id, book}, {}},
    };
}

// Changes only the columns that are set in zmena, for all the listed entries. A column without a
// value is left out of the UPDATE and keeps what each entry has, while one set to an empty text is
// still written.
db::Statement SQLJournalCommands::getUpdateTbUctovDennikVybraneStlpce(const ZmenaUctovDennika& zmena,
                                                                       const QString& parIdListString) const
{
    QList<Col> stlpce;
    const auto pridat = [&stlpce](const char* name, const std::optional<QString>& value, Kind kind) {
        if (value)
            stlpce.append({QString::fromLatin1(name), *value, kind});
    };
    pridat("Cislo", zmena.Cislo, Kind::Number);
    pridat("Datum", zmena.Datum, Kind::Date);
    // The text twin follows the date: it is written exactly when Datum is, or the two columns
    // would show different days.
    if (zmena.Datum)
        stlpce.append({QStringLiteral("DatStr"), dateText(*zmena.Datum), Kind::Text});
    pridat("Popis", zmena.Popis, Kind::Text);
    pridat("PredkTyp_FK", zmena.PredkTyp_FK, Kind::Text);
    pridat("Uct_UctOsn_FK", zmena.Uct_UctOsn_FK, Kind::Number);
    pridat("Pr_UctOsn_FK", zmena.Pr_UctOsn_FK, Kind::Number);
    pridat("Ciastka", zmena.Ciastka, Kind::Number);
    pridat("FaktKnih", zmena.FaktKnih, Kind::Number);
    pridat("VarSymb", zmena.VarSymb, Kind::Text);
    pridat("Fakt_FK", zmena.Fakt_FK, Kind::Number);
    pridat("Pr_FaktKnih", zmena.Pr_FaktKnih, Kind::Number);
    pridat("Pr_VarSymb", zmena.Pr_VarSymb, Kind::Text);
    pridat("Pr_Fakt_FK", zmena.Pr_Fakt_FK, Kind::Number);
    // Without a single column there would be nothing to put after SET, so the call is refused with
    // an exception instead of passing on an empty list.
    if (stlpce.isEmpty())
        throw platform::ConvertError(QStringLiteral("Žiadny stĺpec na zmenu záznamov %1").arg(parIdListString));
    return sqlcmd::updateMoreRows(QStringLiteral("tbUctovDennik"), parIdListString, stlpce);
}
