#include "SQLCommandUzavierka.h"
#include "SQLCommandReportsInternal.h"

#include <QStringList>

namespace {

// Parts of a composed list, and the wrapping of a list that is ordered.
const QString kUnionAll = QStringLiteral("\nunion all \n");

QString ordered(const QStringList& parts, const QString& order)
{
    return QStringLiteral("select * from (\n") + parts.join(kUnionAll) + QStringLiteral("\n) as d order by ") + order;
}

// The side of a journal entry on which it names a document: the book and
// the document's ID. Both columns together match the entry indexes.
struct Side {
    const char* kniha;
    const char* fakt;
};
constexpr Side kDebit{"FaktKnih", "Fakt_FK"};
constexpr Side kCredit{"Pr_FaktKnih", "Pr_Fakt_FK"};

// "uzd.<book> = <book> AND uzd.<ID> = <ID>": the entry uzd names the
// document. Entries go by an alias of their own, so that these conditions
// fit into a caller's query whatever its aliases.
QString names(const Side& s, const QString& book, const QString& id)
{
    return QStringLiteral("uzd.%1 = %2 AND uzd.%3 = %4").arg(QLatin1String(s.kniha), book, QLatin1String(s.fakt), id);
}

QString entryExists(const QString& condition)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM tbUctovDennik uzd WHERE %1)").arg(condition);
}

// The amounts of the matching entries, each rounded to the cent; 0 without one.
QString entrySum(const QString& condition)
{
    return QStringLiteral("(SELECT total(RoundD(uzd.Ciastka, 2)) FROM tbUctovDennik uzd WHERE %1)").arg(condition);
}

// A sum of amounts rounded to the cent that holds something.
QString nonZero(const QString& sum)
{
    return QStringLiteral("abs(%1) > 0.005").arg(sum);
}

// A payment or an offset is an entry not made through an invoice book.
const QString kPaymentEntry = QStringLiteral("NOT (uzd.CezKniha BETWEEN 50 AND 53)");

// The entry uzd posts the document of the book and ID given, which it names
// on its own side (SQLUzavierkaCommands::zauctujeDoklad).
QString posts(const Side& own, const QString& book, const QString& id, bool invoice)
{
    return SQLUzavierkaCommands::zauctujeDoklad(QStringLiteral("uzd"), book, id, &own == &kCredit, invoice);
}

// The listed columns of an invoice and of a cash document under the alias
// given, the mark of the book they are kept in (zkf, zpkl) as CUD. An
// issued advance invoice is kept in book 51 but is no invoice of it: it
// goes by the mark of its own list, book 54's ("FaZ").
QString invoiceColumns(const QString& a)
{
    return QStringLiteral("%1.ID, %1.Cislo, GetDateInCHAR(%1.DatumZaknihovania) AS DatumZaknihovania,"
                          " iif(%1.DennikCislo = 51 AND coalesce(%1.Zalohova, 0) = 1,"
                          " coalesce((SELECT z54.Znak FROM tbZoznamKnihaFaktur z54 WHERE z54.Cislo = 54 LIMIT 1), 'FaZ'),"
                          " zkf.Znak) AS CUD,"
                          " %1.Popis AS Popis, %1.VarSymb AS VarSymb, FloatToChar(%1.SumSDph, 8, 2) AS Suma")
        .arg(a);
}

QString cashColumns(const QString& a)
{
    return QStringLiteral("%1.ID, %1.Cislo, GetDateInCHAR(%1.DatumVystav) AS DatumZaknihovania, zpkl.Znak AS CUD,"
                          " %1.Ucel AS Popis, %1.Cislo AS VarSymb, FloatToChar(%1.SumSDph, 8, 2) AS Suma")
        .arg(a);
}

const QString kInvoiceBooks = QStringLiteral("tbKnihFaktur kf JOIN tbZoznamKnihaFaktur zkf ON zkf.Cislo = kf.DennikCislo");
const QString kCashBooks = QStringLiteral("tbPokladna pkl JOIN tbZoznamPokladna zpkl ON zpkl.Cislo = pkl.DennikCislo");

const QString kNotCancelled = SQLUzavierkaCommands::platnaFaktura(QStringLiteral("kf"));
const QString kNotAdvance = QStringLiteral("coalesce(kf.Zalohova, 0) = 0");
const QString kAdvance = QStringLiteral("coalesce(kf.Zalohova, 0) = 1");

QString invoiceSelect(const QString& where)
{
    return QStringLiteral("select ") + invoiceColumns(QStringLiteral("kf")) + QStringLiteral(" from ") + kInvoiceBooks
           + QStringLiteral(" where ") + where;
}

QString cashSelect(const QString& where)
{
    return QStringLiteral("select ") + cashColumns(QStringLiteral("pkl")) + QStringLiteral(" from ") + kCashBooks
           + QStringLiteral(" where ") + where;
}

QString cashKind(bool prijem)
{
    return QStringLiteral("coalesce(pkl.Prijem, 0) = %1").arg(prijem ? 1 : 0);
}

// The side on which a book's own posting names its document: received
// documents (50, 52) and cash expenses on the credit side, issued ones
// (51, 53) and cash receipts on the debit side.
const Side& ownSide(int book)
{
    return book == 50 || book == 52 ? kCredit : kDebit;
}

const Side& otherSide(const Side& s)
{
    return &s == &kDebit ? kCredit : kDebit;
}

// --- unposted ----------------------------------------------------------------

// Cash documents of one kind with an entry made through their book that
// names them on the side given.
QString cashWithPosting(bool prijem, const Side& s)
{
    return cashSelect(cashKind(prijem) + QStringLiteral(" and ")
                      + entryExists(names(s, QStringLiteral("pkl.DennikCislo"), QStringLiteral("pkl.ID"))
                                    + QStringLiteral(" AND uzd.CezKniha = pkl.DennikCislo")));
}

// A document of 0.00 (in cents) has nothing to post: its posting is never
// offered (documentPosting), so it is never unposted either. Nor is it
// unpaid: with nothing paid, the open rule (openCondition) asks the same.
QString somethingToPost(const QString& sumSDph)
{
    return nonZero(QStringLiteral("RoundD(coalesce(%1, 0), 2)").arg(sumSDph));
}

// Cash documents of one kind whose postings add up to nothing (none, or
// reversed and not posted again).
QString unpostedCash(bool prijem)
{
    return cashSelect(cashKind(prijem) + QStringLiteral(" and ") + somethingToPost(QStringLiteral("pkl.SumSDph"))
                      + QStringLiteral(" and ")
                      + SQLUzavierkaCommands::nezauctovanyDoklad(QStringLiteral("pkl.DennikCislo"),
                                                                 QStringLiteral("pkl.ID"), !prijem, false));
}

// Invoices whose postings add up to nothing; advance invoices are left out
// of the issued ones only (those of book 51, whose list shows them apart).
QString unpostedInvoices(int book)
{
    const QString b = QString::number(book);
    QString where = QStringLiteral("kf.DennikCislo = %1 and ").arg(b) + kNotCancelled;
    if (book == 51)
        where += QStringLiteral(" and ") + kNotAdvance;
    return invoiceSelect(where + QStringLiteral(" and ") + somethingToPost(QStringLiteral("kf.SumSDph"))
                         + QStringLiteral(" and ")
                         + SQLUzavierkaCommands::nezauctovanyDoklad(b, QStringLiteral("kf.ID"), &ownSide(book) == &kCredit,
                                                                    true));
}

// --- partly posted -------------------------------------------------------------

// Whether the posted amount P of a document d differs from its total: a
// shortfall, and with excessToo an excess too (the closing's check and the
// year-progress check). Both amounts are compared rounded to the cent and
// with their signs: a posting of the opposite sign is no posting of the
// total, however equal the figures look without sign. A credit note's
// shortfall lies above its (negative) total.
QString postedDiffers(bool excessToo)
{
    const QString diff = QStringLiteral("(RoundD(d.SumSDph, 2) - RoundD(d.P, 2))");
    if (excessToo)
        return QStringLiteral("abs%1 > 0.005").arg(diff);
    return QStringLiteral("iif(d.SumSDph < 0, -%1, %1) > 0.005").arg(diff);
}

// Documents and their posted amount P: the signed sum of their postings,
// each once, whatever the book (a credit note's posting is negative, a
// positive line of it takes that much off); 0 without one. A document is
// posted when P holds something (nonZero): postings reversed and not posted
// again leave it unposted, whatever its posting date.
// With withS, S tells whether any entry posts it, whatever their sum.
// Advance invoices are left out but with advanceToo.
QString postedInvoices(int first, bool withS = false, bool advanceToo = false)
{
    const QString posting = posts(ownSide(first), QStringLiteral("kf.DennikCislo"), QStringLiteral("kf.ID"), true);
    return QStringLiteral("select kf.ID, kf.DennikCislo, kf.Cislo, kf.DatumZaknihovania, kf.Popis, kf.VarSymb, kf.SumSDph, "
                          "kf.Zalohova, %1 AS P%2 from tbKnihFaktur kf where kf.DennikCislo in (%3, %4) and %5%6")
        .arg(entrySum(posting), withS ? QStringLiteral(", %1 AS S").arg(entryExists(posting)) : QString())
        .arg(first)
        .arg(first + 2)
        .arg(kNotCancelled, advanceToo ? QString() : QStringLiteral(" and ") + kNotAdvance);
}

QString postedCash(bool prijem, bool withS = false)
{
    const QString posting =
        posts(prijem ? kDebit : kCredit, QStringLiteral("pkl.DennikCislo"), QStringLiteral("pkl.ID"), false);
    return QStringLiteral("select pkl.ID, pkl.DennikCislo, pkl.Cislo, pkl.DatumVystav, pkl.Ucel, pkl.SumSDph, %1 AS P%2 "
                          "from tbPokladna pkl where %3")
        .arg(entrySum(posting), withS ? QStringLiteral(", %1 AS S").arg(entryExists(posting)) : QString(),
             cashKind(prijem));
}

// "LIMIT -1 OFFSET 0" keeps SQLite from merging the documents' select into
// the outer one, which would sum the postings anew for each use of P.
QString partlyPostedInvoices(int first, bool excessToo)
{
    return QStringLiteral("select %1, d.SumSDph, FloatToChar(d.P, 8, 2) AS Ciastka from (%2 LIMIT -1 OFFSET 0) d "
                          "JOIN tbZoznamKnihaFaktur zkf ON zkf.Cislo = d.DennikCislo where %3 and %4")
        .arg(invoiceColumns(QStringLiteral("d")), postedInvoices(first), nonZero(QStringLiteral("d.P")),
             postedDiffers(excessToo));
}

QString partlyPostedCash(bool prijem, bool excessToo)
{
    return QStringLiteral("select %1, d.SumSDph, FloatToChar(d.P, 8, 2) AS Ciastka from (%2 LIMIT -1 OFFSET 0) d "
                          "JOIN tbZoznamPokladna zpkl ON zpkl.Cislo = d.DennikCislo where %3 and %4")
        .arg(cashColumns(QStringLiteral("d")), postedCash(prijem), nonZero(QStringLiteral("d.P")),
             postedDiffers(excessToo));
}

// What one document of the two parts is asked: posted (P holds something)
// with P other than its total; with a posting (of whatever sum) short of its
// total; or, posted or not, short of its total. The last is whether Z posts
// it: an advance invoice too (the checks list a received one unposted), a
// cancelled one never.
enum class Judged { Differs, ShortWithPosting, Short };

db::Statement documentPosting(bool faktura, qint64 id, Judged judged)
{
    const bool withS = judged == Judged::ShortWithPosting;
    const bool advanceToo = judged == Judged::Short;
    const QString first = faktura ? postedInvoices(50, withS, advanceToo) : postedCash(true, withS);
    const QString second = faktura ? postedInvoices(51, withS, advanceToo) : postedCash(false, withS);
    QString where = postedDiffers(judged == Judged::Differs);
    if (judged == Judged::Differs)
        where.prepend(nonZero(QStringLiteral("d.P")) + QStringLiteral(" and "));
    else if (withS)
        where.prepend(QStringLiteral("d.S and "));
    return {QStringLiteral("select d.SumSDph, d.P from (%1%2%3) d where d.ID = ? and %4")
                .arg(first, kUnionAll, second, where),
            {id},
            {}};
}

db::Statement query(const QString& sql)
{
    return {sql, {}, {}};
}

// --- payments --------------------------------------------------------------------

// The entries that name an invoice a on one side, the entries' alias uzd.
QString namingEntries(const QString& a, const Side& s, const QString& schema = QString())
{
    return QStringLiteral("FROM %1tbUctovDennik uzd WHERE %2")
        .arg(schema.isEmpty() ? QString() : schema + QLatin1Char('.'),
             names(s, a + QStringLiteral(".DennikCislo"), a + QStringLiteral(".ID")));
}

// What is paid on the invoice a (SQLUzavierkaCommands::uhradaZaznamu),
// one sub-select per side, each fit for the side's index.
QString paidOn(const QString& a, const QString& schema = QString())
{
    return QStringLiteral("((SELECT total(%1) %2) + (SELECT total(%3) %4))")
        .arg(SQLUzavierkaCommands::uhradaZaznamu(QStringLiteral("uzd"), false, schema),
             namingEntries(a, kDebit, schema), SQLUzavierkaCommands::uhradaZaznamu(QStringLiteral("uzd"), true, schema),
             namingEntries(a, kCredit, schema));
}

QString anyPayment(const QString& a)
{
    return QStringLiteral("(EXISTS (SELECT 1 %1 AND %2) OR EXISTS (SELECT 1 %3 AND %4))")
        .arg(namingEntries(a, kDebit), SQLUzavierkaCommands::platiZaznam(QStringLiteral("uzd"), false),
             namingEntries(a, kCredit), SQLUzavierkaCommands::platiZaznam(QStringLiteral("uzd"), true));
}

// What is still owed on a total (a missing one 0) of which paid is paid,
// both with their signs, taken in the direction of the total: a credit
// note's total lies below zero, and a payment of the opposite sign raises
// what is owed instead of lowering it. Below zero: paid beyond the total.
QString owed(const QString& sumSDph, const QString& paid)
{
    return QStringLiteral("(%3 * (RoundD(coalesce(%1, 0), 2) - (%2)))")
        .arg(sumSDph, paid, SQLUzavierkaCommands::smerDokladu(sumSDph));
}

// The open rule over a total and what is paid on it.
QString openCondition(const QString& sumSDph, const QString& paid)
{
    return QStringLiteral("(%1 > 0.005)").arg(owed(sumSDph, paid));
}

QString overpaidCondition(const QString& sumSDph, const QString& paid)
{
    return QStringLiteral("(%1 < -0.005)").arg(owed(sumSDph, paid));
}

// Invoices of the books given with what is paid on them (U), by a
// condition on kf, one row each. "LIMIT -1 OFFSET 0" keeps SQLite from
// merging the select into the outer one, which would sum the payments anew
// for each use of U.
QString invoicesWithPaid(const QString& books, const QString& where)
{
    return QStringLiteral("select kf.ID, kf.DennikCislo, kf.Cislo, kf.DatumZaknihovania, kf.Popis, kf.VarSymb, "
                          "kf.SumSDph, kf.Zalohova, %1 AS U from tbKnihFaktur kf where kf.DennikCislo in (%2) and %3 "
                          "LIMIT -1 OFFSET 0")
        .arg(paidOn(QStringLiteral("kf")), books, where);
}

// Invoices not cancelled nor advance invoices paid something (a payment or
// an offset, and U not 0.00: payments reversed leave an invoice unpaid)
// whose paid amount U differs from the total: open or overpaid, or with
// onlyOverpaid overpaid alone.
QString partlyPaid(bool vystavene, bool onlyOverpaid = false)
{
    const QString inner = invoicesWithPaid(vystavene ? QStringLiteral("51, 53") : QStringLiteral("50, 52"),
                                           QStringList{kNotCancelled, kNotAdvance, anyPayment(QStringLiteral("kf"))}
                                               .join(QStringLiteral(" and ")));
    const QString overpaid = overpaidCondition(QStringLiteral("d.SumSDph"), QStringLiteral("d.U"));
    return QStringLiteral("select %1, d.SumSDph, FloatToChar(d.U, 8, 2) AS Ciastka from (%2) d "
                          "JOIN tbZoznamKnihaFaktur zkf ON zkf.Cislo = d.DennikCislo where %3 and %4")
        .arg(invoiceColumns(QStringLiteral("d")), inner, nonZero(QStringLiteral("d.U")),
             onlyOverpaid ? overpaid
                          : QStringLiteral("(%1 or %2)")
                                .arg(openCondition(QStringLiteral("d.SumSDph"), QStringLiteral("d.U")), overpaid));
}

// An invoice of book b is unpaid when it is owed on by the carry-over's rule
// (SQLUzavierkaCommands::dlhujucaFaktura: not cancelled, open, here over U
// taken once) and what is paid on it comes to 0.00: no entry pays it, or
// its payments were reversed. A document of 0.00 is owed nothing, so it is
// never unpaid.
QString unpaidInvoices(int book)
{
    return QStringLiteral("select %1 from (%2) d JOIN tbZoznamKnihaFaktur zkf ON zkf.Cislo = d.DennikCislo "
                          "where not %3 and %4")
        .arg(invoiceColumns(QStringLiteral("d")), invoicesWithPaid(QString::number(book), kNotCancelled),
             nonZero(QStringLiteral("d.U")), openCondition(QStringLiteral("d.SumSDph"), QStringLiteral("d.U")));
}

// Advance invoices owed on, with what is paid on them: the carry-over
// leaves every advance invoice behind, its final invoice settles it.
QString openAdvanceInvoices()
{
    return QStringLiteral("select %1, d.SumSDph, FloatToChar(d.U, 8, 2) AS Ciastka from (%2) d "
                          "JOIN tbZoznamKnihaFaktur zkf ON zkf.Cislo = d.DennikCislo where %3")
        .arg(invoiceColumns(QStringLiteral("d")),
             invoicesWithPaid(QStringLiteral("50, 51, 52, 53"), kNotCancelled + QStringLiteral(" and ") + kAdvance),
             openCondition(QStringLiteral("d.SumSDph"), QStringLiteral("d.U")));
}

// --- wrong sides -------------------------------------------------------------------

QString wronglyPostedCash(bool prijem)
{
    return cashWithPosting(prijem, prijem ? kCredit : kDebit);
}

// An own posting (made through the invoice's book) naming the invoice on
// the side it is paid on: it neither posts nor pays it.
QString wronglyPostedInvoices(int book)
{
    const QString b = QString::number(book);
    const Side& wrong = otherSide(ownSide(book));
    // The book term is kept off the index ("+"): without it SQLite walks a
    // whole book's entries through the CezKniha index for each invoice
    // instead of looking the invoice up by its side.
    return invoiceSelect(QStringLiteral("kf.DennikCislo = %1 and ").arg(b) + kNotCancelled + QStringLiteral(" and ")
                         + entryExists(names(wrong, b, QStringLiteral("kf.ID"))
                                       + QStringLiteral(" AND +uzd.CezKniha = %1").arg(b)));
}

// An entry naming the invoice on the side it is paid on that pays nothing
// of it (made through another invoice book, or with its other book
// missing) and is no own posting on the wrong side either. An entry naming
// it on its own side posts it (or, as an offset, pays it): it is never
// listed here.
QString wronglyPaidInvoices(int book)
{
    const QString b = QString::number(book);
    const Side& own = ownSide(book);
    const Side& paying = otherSide(own);
    return invoiceSelect(QStringLiteral("kf.DennikCislo = %1 and ").arg(b) + kNotCancelled + QStringLiteral(" and ")
                         + entryExists(names(paying, b, QStringLiteral("kf.ID"))
                                       + QStringLiteral(" AND uzd.CezKniha IS NOT %1"
                                                        " AND NOT coalesce(uzd.%2 IS NOT NULL AND %3, 0)")
                                             .arg(b, QLatin1String(own.kniha), kPaymentEntry)));
}

// --- chart of accounts ---------------------------------------------------------------

// The year-end balance of the chart row uo, positive on the debit side.
QString yearEnd()
{
    return sqlcmd::reports::balanceAfter(12);
}

// A balance split by side and rounded to the cent: the debit part when it
// is positive, the credit part otherwise.
QString debitPart(const QString& zost)
{
    return QStringLiteral("iif(%1 > 0, RoundD(%1, 2), 0.00)").arg(zost);
}

QString creditPart(const QString& zost)
{
    return QStringLiteral("iif(%1 > 0, 0.00, RoundD(-(%1), 2))").arg(zost);
}

// The chart rows that have their account number, whose synthetic account
// passes the numeric test.
QString chartRowsWhere(const QString& test)
{
    return QStringLiteral("RozpUct_FK IN (SELECT rpu.ID FROM tbRozpocUcty rpu WHERE %1)").arg(test);
}

db::Statement yearEndOfClass(const QString& test)
{
    const QString zost = QStringLiteral("z.Zost");
    return query(QStringLiteral("select * from (select z.ID, z.uct, %1 AS MaDat, %2 AS Dal from "
                                "(select uo.ID, rpu.SyntUcet || '/' || rpu.AnalyUcet AS uct, %3 AS Zost "
                                "from tbUctOsnova uo JOIN tbRozpocUcty rpu ON rpu.ID = uo.RozpUct_FK where %4) z) as d")
                     .arg(debitPart(zost), creditPart(zost), yearEnd(), test));
}

db::Statement period13Of(const char* synt)
{
    return {QStringLiteral("select z.ID, iif(z.MDD > 0, z.MDD, 0.00) AS MaDat, iif(z.MDD < 0, -z.MDD, 0.00) AS Dal "
                           "from (select uo.ID, coalesce(uo.MaDat13, 0) - coalesce(uo.Dal13, 0) AS MDD "
                           "from tbUctOsnova uo JOIN tbRozpocUcty rpu ON rpu.ID = uo.RozpUct_FK "
                           "where rpu.SyntUcet = ? and rpu.AnalyUcet = ?) z"),
            {QString::fromLatin1(synt), QStringLiteral("000")},
            {}};
}

const char* const kMonthNames[12] = {"Január", "Február", "Marec",     "Apríl",   "Máj",      "Jún",
                                     "Júl",    "August",  "September", "Október", "November", "December"};

} // namespace

// --- year-run checks -----------------------------------------------------------------

db::Statement SQLUzavierkaCommands::getNezauctovaneUdajeAllPokladnaKnihaFaktur() const
{
    return query(ordered({unpostedCash(true), unpostedCash(false), unpostedInvoices(50), unpostedInvoices(51),
                          unpostedInvoices(52), unpostedInvoices(53)},
                         QStringLiteral("Cislo, CUD, ID")));
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllPokladnaKnihaFaktur() const
{
    return query(QStringList{getCiastocnezauctovaneUdajeAllFaV().sql, getCiastocnezauctovaneUdajeAllFaP().sql,
                             getCiastocnezauctovaneUdajeAllPokladnaPrijem().sql,
                             getCiastocnezauctovaneUdajeAllPokladnaVydaj().sql}
                     .join(kUnionAll));
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllFaV() const
{
    return query(partlyPostedInvoices(51, false));
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllFaP() const
{
    return query(partlyPostedInvoices(50, false));
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllPokladnaPrijem() const
{
    return query(partlyPostedCash(true, false));
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllPokladnaVydaj() const
{
    return query(partlyPostedCash(false, false));
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllPokladnaKnihaFakturFromKontrolaPriebehuRoka() const
{
    return query(QStringList{getCiastocnezauctovaneUdajeAllFaVFromKontrolaPriebehuRoka().sql,
                             getCiastocnezauctovaneUdajeAllFaPFromKontrolaPriebehuRoka().sql,
                             getCiastocnezauctovaneUdajeAllPokladnaPrijemFromKontrolaPriebehuRoka().sql,
                             getCiastocnezauctovaneUdajeAllPokladnaVydajFromKontrolaPriebehuRoka().sql}
                     .join(kUnionAll));
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllFaVFromKontrolaPriebehuRoka() const
{
    return query(partlyPostedInvoices(51, true));
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllFaPFromKontrolaPriebehuRoka() const
{
    return query(partlyPostedInvoices(50, true));
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllPokladnaPrijemFromKontrolaPriebehuRoka() const
{
    return query(partlyPostedCash(true, true));
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllPokladnaVydajFromKontrolaPriebehuRoka() const
{
    return query(partlyPostedCash(false, true));
}

db::Statement SQLUzavierkaCommands::getNezhodneZauctovanieFaktury(qint64 id) const
{
    return documentPosting(true, id, Judged::Differs);
}

db::Statement SQLUzavierkaCommands::getNezhodneZauctovaniePokladne(qint64 id) const
{
    return documentPosting(false, id, Judged::Differs);
}

db::Statement SQLUzavierkaCommands::getNedozauctovanaFaktura(qint64 id) const
{
    return documentPosting(true, id, Judged::ShortWithPosting);
}

db::Statement SQLUzavierkaCommands::getNedozauctovanaPokladna(qint64 id) const
{
    return documentPosting(false, id, Judged::ShortWithPosting);
}

db::Statement SQLUzavierkaCommands::getNaZauctovanieFaktury(qint64 id) const
{
    return documentPosting(true, id, Judged::Short);
}

db::Statement SQLUzavierkaCommands::getNaZauctovaniePokladne(qint64 id) const
{
    return documentPosting(false, id, Judged::Short);
}

db::Statement SQLUzavierkaCommands::getNeuhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka() const
{
    return query(ordered({unpaidInvoices(50), unpaidInvoices(51), unpaidInvoices(52), unpaidInvoices(53)},
                         QStringLiteral("substr(DatumZaknihovania, 7, 4), CUD, Cislo, ID")));
}

db::Statement SQLUzavierkaCommands::getCiastocneUhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka() const
{
    return query(getCiastocneUhradeneUdajeAllFaVFromKontrolaPriebehuRoka().sql + kUnionAll
                 + getCiastocneUhradeneUdajeAllFaPFromKontrolaPriebehuRoka().sql);
}

db::Statement SQLUzavierkaCommands::getCiastocneUhradeneUdajeAllFaVFromKontrolaPriebehuRoka() const
{
    return query(partlyPaid(true));
}

db::Statement SQLUzavierkaCommands::getCiastocneUhradeneUdajeAllFaPFromKontrolaPriebehuRoka() const
{
    return query(partlyPaid(false));
}

db::Statement SQLUzavierkaCommands::getNadmerneUhradeneUdajeAllKnihaFaktur() const
{
    return query(ordered({partlyPaid(true, true), partlyPaid(false, true)}, QStringLiteral("Cislo, CUD, ID")));
}

db::Statement SQLUzavierkaCommands::getNeuhradeneZalohoveFaktury() const
{
    return query(ordered({openAdvanceInvoices()}, QStringLiteral("Cislo, CUD, ID")));
}

db::Statement SQLUzavierkaCommands::getZlezauctovaneUdajeFaPFaVDoPDoVPokladnaPrijemVydaj() const
{
    return query(ordered({wronglyPostedCash(true), wronglyPostedCash(false), wronglyPostedInvoices(50),
                          wronglyPostedInvoices(51), wronglyPostedInvoices(52), wronglyPostedInvoices(53)},
                         QStringLiteral("Cislo, CUD, ID")));
}

db::Statement SQLUzavierkaCommands::getZleUhradeneUdajeFaPFaVDoPDoV() const
{
    return query(ordered({wronglyPaidInvoices(50), wronglyPaidInvoices(51), wronglyPaidInvoices(52),
                          wronglyPaidInvoices(53)},
                         QStringLiteral("Cislo, CUD, ID")));
}

QString SQLUzavierkaCommands::zauctujeDoklad(const QString& zaznam, const QString& kniha, const QString& id, bool dal,
                                             bool faktura, const QString& schema)
{
    const QString vlastna = dal ? QStringLiteral("Pr_") : QString();
    QString podmienka = QStringLiteral("%1.%2FaktKnih = %3 AND %1.%2Fakt_FK = %4").arg(zaznam, vlastna, kniha, id);
    if (faktura)
        podmienka += QStringLiteral(" AND ") + nieJeUhradou(zaznam, dal, schema);
    return podmienka;
}

QString SQLUzavierkaCommands::zauctovanaSuma(const QString& kniha, const QString& id, bool dal, bool faktura,
                                            const QString& schema)
{
    return QStringLiteral("(SELECT total(RoundD(uzd.Ciastka, 2)) FROM %1tbUctovDennik uzd WHERE %2)")
        .arg(schema.isEmpty() ? QString() : schema + QLatin1Char('.'),
             zauctujeDoklad(QStringLiteral("uzd"), kniha, id, dal, faktura, schema));
}

QString SQLUzavierkaCommands::nezauctovanyDoklad(const QString& kniha, const QString& id, bool dal, bool faktura)
{
    return QStringLiteral("abs(%1) < 0.005").arg(zauctovanaSuma(kniha, id, dal, faktura));
}

QString SQLUzavierkaCommands::nieJeUhradou(const QString& zaznam, bool dal, const QString& schema)
{
    return QStringLiteral("NOT coalesce(%1, 0)").arg(platiNaVlastnejStrane(zaznam, dal, schema));
}

QString SQLUzavierkaCommands::smerDokladu(const QString& sumSDph)
{
    return QStringLiteral("iif(coalesce(%1, 0) < 0, -1, 1)").arg(sumSDph);
}

namespace {

// The books of the documents an entry pays on side dal (the credit side):
// received documents are paid on the debit side, issued ones on the credit
// side; the others are posted there.
QString platobneKnihy(bool dal)
{
    return dal ? QStringLiteral("51, 53") : QStringLiteral("50, 52");
}

QString vlastneKnihy(bool dal)
{
    return platobneKnihy(!dal);
}

// A payment or a refund is an entry made through no invoice book; a NULL
// book pays nothing.
QString mimoKnihFaktur(const QString& zaznam)
{
    return QStringLiteral("NOT (%1.CezKniha BETWEEN 50 AND 53)").arg(zaznam);
}

QString strana(const QString& zaznam, bool dal, const char* stlpec)
{
    return zaznam + (dal ? QStringLiteral(".Pr_") : QStringLiteral(".")) + QLatin1String(stlpec);
}

} // namespace

QString SQLUzavierkaCommands::uhradovyUcet(const QString& uctId, const QString& schema)
{
    // Classes 2 to 4 hold money, settlements, advances, loans and equity;
    // of them stock and securities (25x), taxes (34x) and accruals (38x)
    // are what a document itself is booked to.
    const QString s = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
    return QStringLiteral("EXISTS (SELECT 1 FROM %1tbUctOsnova puo JOIN %1tbRozpocUcty pru ON pru.ID = puo.RozpUct_FK"
                          " WHERE puo.ID = %2 AND substr(pru.SyntUcet, 1, 1) IN ('2', '3', '4')"
                          " AND substr(pru.SyntUcet, 1, 2) NOT IN ('25', '34', '38'))")
        .arg(s, uctId);
}

QString SQLUzavierkaCommands::platiNaVlastnejStrane(const QString& zaznam, bool dal, const QString& schema)
{
    // The other side: a document of the invoice's kind, or an account
    // that settles it rather than books it. A CASE, so that the chart is
    // read only for an entry no book made whose other side names no such
    // document (AND and OR work out both their sides); 0 or 1, never null.
    return QStringLiteral("(CASE WHEN NOT coalesce(%1, 0) THEN 0 WHEN coalesce(%2 IN (%3), 0) THEN 1 ELSE %4 END)")
        .arg(mimoKnihFaktur(zaznam), strana(zaznam, !dal, "FaktKnih"), vlastneKnihy(dal),
             uhradovyUcet(zaznam + (dal ? QStringLiteral(".Uct_UctOsn_FK") : QStringLiteral(".Pr_UctOsn_FK")),
                         schema));
}

QString SQLUzavierkaCommands::platiZaznam(const QString& zaznam, bool dal, const QString& schema)
{
    const QString kniha = strana(zaznam, dal, "FaktKnih");
    return QStringLiteral("(%1 IN (%2) AND %3 AND %4 IS NOT NULL OR %1 IN (%5) AND %6)")
        .arg(kniha, platobneKnihy(dal), mimoKnihFaktur(zaznam), strana(zaznam, !dal, "FaktKnih"), vlastneKnihy(dal),
             platiNaVlastnejStrane(zaznam, dal, schema));
}

QString SQLUzavierkaCommands::uhradaZaznamu(const QString& zaznam, bool dal, const QString& schema)
{
    const QString kniha = strana(zaznam, dal, "FaktKnih");
    const QString suma = QStringLiteral("RoundD(%1.Ciastka, 2)").arg(zaznam);
    return QStringLiteral("(CASE WHEN %1 IN (%2) THEN iif(%3 AND %4 IS NOT NULL, %5, 0)"
                          " WHEN %1 IN (%6) THEN iif(%7, -%5, 0) ELSE 0 END)")
        .arg(kniha, platobneKnihy(dal), mimoKnihFaktur(zaznam), strana(zaznam, !dal, "FaktKnih"), suma,
             vlastneKnihy(dal), platiNaVlastnejStrane(zaznam, dal, schema));
}

QString SQLUzavierkaCommands::smerUhrady(const QString& sumSDph)
{
    return QStringLiteral("iif(%1 < 0, -1, 1)").arg(sumSDph);
}

QString SQLUzavierkaCommands::platbyFaktur(const QString& zdroj, const QString& kniha, const QString& doklad,
                                           const QString& smer, const QString& podmienka, const QString& stlpce,
                                           const QString& platnost)
{
    QString dalsie;
    for (const QString& s : stlpce.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (s.trimmed() != QLatin1String("Dennik_FK"))
            dalsie += QStringLiteral(", x.") + s.trimmed();
    // CROSS JOIN keeps the source outside, so that each invoice's entries
    // are read through its index rather than every entry of the books.
    QStringList strany;
    for (const bool dal : {false, true}) {
        const QString uhrada = uhradaZaznamu(QStringLiteral("x"), dal);
        strany << QStringLiteral("SELECT x.%1FaktKnih AS Kniha, x.%1Fakt_FK AS Doklad, x.ID, %2 AS Strana, x.Datum,"
                                 " x.Dennik_FK,"
                                 " %3 AS Ciastka, %4 AS Smer%5 FROM %6 CROSS JOIN tbUctovDennik x ON x.%1FaktKnih = %7"
                                 " AND x.%1Fakt_FK = %8 WHERE ")
                          .arg(dal ? QStringLiteral("Pr_") : QString(), dal ? QStringLiteral("1") : QStringLiteral("0"),
                               platnost.isEmpty() ? uhrada : QStringLiteral("iif(%1, %2, 0)").arg(platnost, uhrada),
                               smer, dalsie, zdroj, kniha, doklad)
                      + (podmienka.isEmpty() ? QStringLiteral("1") : podmienka);
    }
    return strany.join(QStringLiteral(" UNION ALL "));
}

namespace {

// The columns of platby that the rule's selects pass on, and the window of
// one invoice's entries of one size in their order.
QStringList stlpceUhrad(const QString& stlpce, const QString& kniha, const QString& doklad)
{
    QStringList nazvy = {kniha,
                         doklad,
                         QStringLiteral("ID"),
                         QStringLiteral("Strana"),
                         QStringLiteral("Datum"),
                         QStringLiteral("Dennik_FK"),
                         QStringLiteral("Ciastka"),
                         QStringLiteral("Smer")};
    for (const QString& s : stlpce.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!nazvy.contains(s.trimmed()))
            nazvy << s.trimmed();
    return nazvy;
}

// One day's payments come before its reversals, so that a reversal takes
// back a payment of its own day whatever order they were typed in; payments
// of one day go by their journal's number, then by entry.
QString oknoUhrad(const QString& kniha, const QString& doklad)
{
    return QStringLiteral("WINDOW w AS (PARTITION BY %1, %2, abs(K) ORDER BY Datum, K < 0, Dennik_FK, ID, Strana)")
        .arg(kniha, doklad);
}

} // namespace

QString SQLUzavierkaCommands::urovneUhrad(const QString& platby, const QString& stlpce, const QString& kniha,
                                          const QString& doklad)
{
    const QStringList nazvy = stlpceUhrad(stlpce, kniha, doklad);
    return QStringLiteral("SELECT %1, K, sum(sign(K)) OVER (w ROWS UNBOUNDED PRECEDING) AS S,"
                          " sum(sign(K)) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) AS N"
                          " FROM (SELECT p.%2, CAST(round(p.Ciastka * 100) AS INTEGER) * p.Smer AS K FROM (%3) p) %4")
        .arg(nazvy.join(QStringLiteral(", ")), nazvy.join(QStringLiteral(", p.")), platby, oknoUhrad(kniha, doklad));
}

QString SQLUzavierkaCommands::poslednaStojaca()
{
    return QStringLiteral("(K > 0 AND S = N)");
}

QString SQLUzavierkaCommands::stojaceUhrady(const QString& platby, const QString& stlpce, const QString& kniha,
                                            const QString& doklad)
{
    // With S of urovneUhrad: a reversal takes back the payment nearest
    // before it, so a payment is taken back exactly when S later falls
    // below its own S. A reversal takes nothing back when nothing before
    // it is left to take: it is a new low of S below 0.
    return QStringLiteral(
               "SELECT %1, K > 0 AND S <= min(S) OVER (w ROWS BETWEEN CURRENT ROW AND UNBOUNDED FOLLOWING) AS Stoji,"
               " K < 0 AND S < min(0, coalesce(min(S) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0))"
               " AS Vratena FROM (%2) %3")
        .arg(stlpceUhrad(stlpce, kniha, doklad).join(QStringLiteral(", ")), urovneUhrad(platby, stlpce, kniha, doklad),
             oknoUhrad(kniha, doklad));
}

QString SQLUzavierkaCommands::krajneUhrady(const QString& zaznam, bool platobna)
{
    // Rounding keeps the order.
    const QString znak = platobna ? QString() : QStringLiteral("-");
    return QStringLiteral("%1RoundD(%2(%3.Ciastka), 2) AS Najmenej, %1RoundD(%4(%3.Ciastka), 2) AS Najviac,"
                          " MAX(%3.Datum) AS Datum")
        .arg(znak, platobna ? QStringLiteral("MIN") : QStringLiteral("MAX"), zaznam,
             platobna ? QStringLiteral("MAX") : QStringLiteral("MIN"));
}

QString SQLUzavierkaCommands::vsetkyStoja(const QString& najmensia, const QString& najvacsia, const QString& smer)
{
    return QStringLiteral("iif(%3 < 0, %2 < -0.005, %1 > 0.005)").arg(najmensia, najvacsia, smer);
}

QString SQLUzavierkaCommands::zaplateneNaFakture(const QString& alias, const QString& schema)
{
    return paidOn(alias.isEmpty() ? QStringLiteral("tbKnihFaktur") : alias, schema);
}

QString SQLUzavierkaCommands::zaplateneZoZaznamov(const QString& alias, const QString& zaznamy)
{
    return zaplateneNaFakture(alias).replace(QStringLiteral("FROM tbUctovDennik uzd"),
                                             QStringLiteral("FROM %1 uzd").arg(zaznamy));
}

QString SQLUzavierkaCommands::maUhraduFaktura(const QString& alias)
{
    return anyPayment(alias.isEmpty() ? QStringLiteral("tbKnihFaktur") : alias);
}

QString SQLUzavierkaCommands::otvorenaPodmienka(const QString& sumSDph, const QString& zaplatene)
{
    return openCondition(sumSDph, zaplatene);
}

QString SQLUzavierkaCommands::otvorenaFakturaPodmienka(const QString& alias, const QString& schema)
{
    const QString a = alias.isEmpty() ? QStringLiteral("tbKnihFaktur") : alias;
    return openCondition(a + QStringLiteral(".SumSDph"), zaplateneNaFakture(a, schema));
}

QString SQLUzavierkaCommands::platnaFaktura(const QString& alias)
{
    return QStringLiteral("coalesce(%1.Storno, 0) = 0").arg(alias.isEmpty() ? QStringLiteral("tbKnihFaktur") : alias);
}

QString SQLUzavierkaCommands::dlhujucaFaktura(const QString& alias, const QString& schema)
{
    return QStringLiteral("(%1 AND %2)").arg(platnaFaktura(alias), otvorenaFakturaPodmienka(alias, schema));
}

// --- year-end columns of the chart of accounts --------------------------------------------

db::Script SQLUzavierkaCommands::getCount12Mounth() const
{
    // One pass over the chart: the balance is computed once per row.
    return {{QStringLiteral("UPDATE tbUctOsnova SET MaDat12 = %1, Dal12 = %2 FROM "
                            "(select uo.ID, %3 AS Zost from tbUctOsnova uo"
                            " JOIN tbRozpocUcty rpu ON rpu.ID = uo.RozpUct_FK) z"
                            " WHERE tbUctOsnova.ID = z.ID")
                 .arg(debitPart(QStringLiteral("z.Zost")), creditPart(QStringLiteral("z.Zost")), yearEnd()),
             {},
             {}}};
}

db::Script SQLUzavierkaCommands::getCount13Mounth() const
{
    return {{QStringLiteral("UPDATE tbUctOsnova SET MaDat13 = Dal12, Dal13 = MaDat12 WHERE ")
                 + chartRowsWhere(QStringLiteral("CAST(rpu.SyntUcet AS INTEGER) < 700")),
             {},
             {}}};
}

db::Script SQLUzavierkaCommands::getCount14Mounth() const
{
    return {{QStringLiteral("UPDATE tbUctOsnova SET MaDat14 = Dal13, Dal14 = MaDat13 WHERE ")
                 + chartRowsWhere(QStringLiteral("CAST(rpu.SyntUcet AS INTEGER) < 500")),
             {},
             {}}};
}

db::Statement SQLUzavierkaCommands::getCount12702Mounth() const
{
    return yearEndOfClass(QStringLiteral("CAST(rpu.SyntUcet AS INTEGER) < 500"));
}

db::Statement SQLUzavierkaCommands::getCount12710Mounth() const
{
    return yearEndOfClass(QStringLiteral("CAST(rpu.SyntUcet AS INTEGER) >= 500 AND CAST(rpu.SyntUcet AS INTEGER) < 700"));
}

db::Statement SQLUzavierkaCommands::getSelect702MaDat13Dal13() const
{
    return period13Of("702");
}

db::Statement SQLUzavierkaCommands::getSelect710MaDat13Dal13() const
{
    return period13Of("710");
}

db::Statement SQLUzavierkaCommands::selectUzatOtvUct() const
{
    return query(QStringLiteral(
        "select z.ID, z.suct, z.NazovPolozky, z.Druh, z.MaDat12, z.Dal12, z.MaDat13, z.Dal13, z.MaDat14, z.Dal14,"
        " iif(z.MDD > 0, z.MDD, 0.00) AS zMaDat, iif(z.MDD < 0, -z.MDD, 0.00) AS zDal from"
        " (select uo.ID, CAST(trim(rpu.SyntUcet) || '/' || trim(rpu.AnalyUcet) AS TEXT) AS suct, uo.NazovPolozky,"
        " uo.Druh, uo.MaDat12, uo.Dal12, uo.MaDat13, uo.Dal13, uo.MaDat14, uo.Dal14,"
        " (coalesce(uo.MaDat12, 0) - coalesce(uo.Dal12, 0)) + (coalesce(uo.MaDat13, 0) - coalesce(uo.Dal13, 0))"
        " + (coalesce(uo.MaDat14, 0) - coalesce(uo.Dal14, 0)) AS MDD"
        " from tbUctOsnova uo JOIN tbRozpocUcty rpu ON rpu.ID = uo.RozpUct_FK) z"));
}

// --- months ------------------------------------------------------------------------------

db::Script SQLUzavierkaCommands::updateWithChangeMesiacID(const db::Statement& cmd, const QString& /*tbName*/,
                                                           const QString& /*id*/) const
{
    if (cmd.sql.trimmed().isEmpty())
        return {};
    return {cmd};
}

db::Statement SQLUzavierkaCommands::getRebuiltKnihaFakturUctNaMesiac_FK() const
{
    // A row without a readable issue date keeps its month.
    const QString mesiac = QStringLiteral("CAST(strftime('%m', DatumVystav) AS INTEGER)");
    return query(QStringLiteral("UPDATE tbKnihFaktur SET UctNaMesiac_FK = %1"
                                " WHERE strftime('%m', DatumVystav) IS NOT NULL AND UctNaMesiac_FK IS NOT %1")
                     .arg(mesiac));
}

QString SQLUzavierkaCommands::nazovMesiaca(int mesiac)
{
    return mesiac >= 1 && mesiac <= 12 ? QString::fromUtf8(kMonthNames[mesiac - 1]) : QString();
}

QString SQLUzavierkaCommands::stlpecMaDat(int mesiac, bool uo)
{
    const QString c = sqlcmd::maDatColumn(mesiac);
    return uo && !c.isEmpty() ? QStringLiteral("uo.") + c : c;
}

QString SQLUzavierkaCommands::stlpecDal(int mesiac, bool uo)
{
    const QString c = sqlcmd::dalColumn(mesiac);
    return uo && !c.isEmpty() ? QStringLiteral("uo.") + c : c;
}
