#include "SQLCommandKontrolnyVykaz.h"
#include "DataModuleSupport.h"
#include "SQLCommandReportsInternal.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace {

using sqlcmd::reports::kValidInvoice;
using sqlcmd::reports::Params;
using sqlcmd::reports::periodBounds;
using sqlcmd::reports::types;

// The lines are summed as stored and the sum rounded once to the cent on its
// decimal value, as the file writes it: the grid, the print and the file show
// one figure. Rounding each line first would round twice and part from the
// VAT return, which rounds the sum of a type's lines.
QString cent(const QString& expression)
{
    return QStringLiteral("NaCentyDesatinne(%1)").arg(expression);
}

QString sum(const QString& column)
{
    return cent(QStringLiteral("SUM(%1)").arg(column));
}

// The statement with the period's bounds bound first; false for bounds that
// are empty or no date.
struct Period {
    db::Statement st;
    Params p{st};
    QString from;
    QString to;
    bool ok = false;

    Period(const QString& tmFrom, const QString& tmTo)
    {
        QVariant f, t;
        ok = periodBounds(tmFrom, tmTo, f, t);
        if (ok) {
            from = p.value(f);
            to = p.value(t);
        }
    }
    QString contains(const QString& column) const
    {
        return QStringLiteral("%1 >= %2 AND %1 < %3").arg(column, from, to);
    }
};

// The types whose lines the members before 2025 take: those of the return's
// rows of the layout before July 2025 with the types of July 2025 that land in
// them (01a with 01, 05a with 05, 09a and 09b with 09), so that the statement
// takes every line the return sums.
QStringList rowTypes(std::initializer_list<const char*> rows)
{
    QStringList out;
    for (const char* row : rows)
        out << datamodule::typyRiadku(datamodule::RozlozenieSadzieb::Do06_2025, QString::fromLatin1(row));
    return out;
}

// ---- invoices per document and rate (A.1, A.2, B.1, C.1, C.2) ------------------

// The lines of one selection: of these types (every line when empty), with
// the reverse-charge flag when asked for.
struct Selection {
    QStringList types;
    bool reverseCharge = false;
};

const QStringList kDocumentColumns = {QStringLiteral("ID"),         QStringLiteral("DennikCislo"),
                                      QStringLiteral("Cislo"),      QStringLiteral("DatumVystav"),
                                      QStringLiteral("ZakladDane"), QStringLiteral("SumaDPH"),
                                      QStringLiteral("Sadzba"),     QStringLiteral("Ico")};
const QStringList kOutgoingCreditColumns = kDocumentColumns + QStringList{QStringLiteral("CisloDokladu")};
const QStringList kCreditReceivedColumns = {QStringLiteral("ID"),           QStringLiteral("DennikCislo"),
                                            QStringLiteral("Cislo"),        QStringLiteral("CisloDokladu"),
                                            QStringLiteral("ZakladDane"),   QStringLiteral("SumaDPH"),
                                            QStringLiteral("Sadzba"),       QStringLiteral("Ico")};

const QString kOwnNumber = QStringLiteral("fakt.Cislo");
const QString kVarSymb = QStringLiteral("fakt.VarSymb");
// A received invoice goes by the supplier's number; the variable symbol
// stands in when that was left blank.
const QString kSupplierNumber =
    QStringLiteral("iif(trim(coalesce(fakt.CisloDokladu, '')) = '', fakt.VarSymb, fakt.CisloDokladu)");

struct InvoiceSection {
    int book;
    QList<Selection> selections; // their rows one after the other
    QString number;              // the expression shown as Cislo
    QStringList columns;         // the columns returned, in order
};

// One row per invoice of the book, selection and rate (the line's tbSadzDph
// row), the lines of each selection summed, in the order of the number.
// Invoices without a partner drop out. The book's invoices of the period are
// found through the index of the book and the posting date, and their lines
// by the invoice, rather than every line of the book or every invoice of the
// period. The selections' types
// never overlap, so each line belongs to at most one of them and the period
// is read once for all; the rows are summed and ordered in one select, as a
// subquery would copy every row once more. The rows are grouped by the terms
// of the order (the number adds nothing to the invoice's ID), so that one
// sort serves both. The number's Slovak key comes first: it orders as the
// collation does as far as it goes, so the sort compares whole numbers for
// nearly every pair and calls the collation only where two keys tie.
db::Statement invoiceFrame(const QString& tmFrom, const QString& tmTo, const InvoiceSection& s)
{
    Period period(tmFrom, tmTo);
    if (!period.ok)
        return {};
    Params& p = period.p;
    const QString book = p.value(s.book);
    QStringList conditions;
    QString vyber = QStringLiteral("CASE");
    for (int i = 0; i < s.selections.size(); ++i) {
        const Selection& sel = s.selections.at(i);
        QStringList terms;
        if (!sel.types.isEmpty())
            terms << QStringLiteral("rpdph.DanTyp IN (%1)").arg(p.codes(sel.types));
        if (sel.reverseCharge)
            terms << QStringLiteral("coalesce(rpdph.PrenesDanPov, 0) = 1");
        const QString condition = terms.isEmpty() ? QStringLiteral("1") : terms.join(QStringLiteral(" AND "));
        conditions << QLatin1Char('(') + condition + QLatin1Char(')');
        vyber += QStringLiteral(" WHEN %1 THEN %2").arg(condition, QString::number(i + 1));
    }
    vyber += QStringLiteral(" END");
    // One selection needs no key of its own.
    const QString poVybere = s.selections.size() == 1 ? QString() : vyber + QStringLiteral(", ");
    const QHash<QString, QString> stlpce{
        {QStringLiteral("ID"), QStringLiteral("fakt.ID")},
        {QStringLiteral("DennikCislo"), QStringLiteral("fakt.DennikCislo")},
        {QStringLiteral("Cislo"), s.number},
        {QStringLiteral("CisloDokladu"), QStringLiteral("fakt.CisloDokladu")},
        {QStringLiteral("DatumVystav"), QStringLiteral("fakt.DatumVystav")},
        {QStringLiteral("ZakladDane"), sum(QStringLiteral("rpdph.ZakladDane"))},
        {QStringLiteral("SumaDPH"), sum(QStringLiteral("rpdph.SumaDPH"))},
        {QStringLiteral("Sadzba"), QStringLiteral("sdph.Sadzba")},
        {QStringLiteral("Ico"), QStringLiteral("obp.DicDph")},
    };
    QStringList vystup;
    for (const QString& c : s.columns)
        vystup << stlpce.value(c) + QStringLiteral(" AS ") + c;
    period.st.sql =
        QStringLiteral("SELECT %1"
                       " FROM tbKnihFaktur fakt JOIN tbObchPart obp ON obp.ID = fakt.ObchPartn_FK"
                       " JOIN tbRozpisDPH rpdph ON rpdph.TableID = fakt.DennikCislo AND rpdph.TableInID = fakt.ID"
                       " JOIN tbSadzDph sdph ON sdph.ID = rpdph.SadzbaDPHID"
                       " WHERE fakt.DennikCislo = %2 AND %3 AND %4 AND (%5)"
                       " GROUP BY SLOVAK_KEY(%7), %7 COLLATE SLOVAK, fakt.ID, %6sdph.Sadzba"
                       " ORDER BY SLOVAK_KEY(%7), %7 COLLATE SLOVAK, fakt.ID, %6sdph.Sadzba")
            .arg(vystup.join(QStringLiteral(", ")), book, kValidInvoice,
                 period.contains(QStringLiteral("fakt.DatumZauct")), conditions.join(QStringLiteral(" OR ")),
                 poVybere, s.number);
    return period.st;
}

InvoiceSection a1(const QStringList& typy)
{
    return {51, {{typy, false}}, kOwnNumber, kDocumentColumns};
}

// Every reverse-charge line of type 00; the goods are entered by hand, so
// an invoice without item lines is taken as well.
const InvoiceSection kA2{51, {{types({"00"}), true}}, kOwnNumber, kDocumentColumns};

InvoiceSection b1(const QStringList& foreign, const QStringList& reverse)
{
    return {50, {{foreign, false}, {reverse, true}}, kSupplierNumber, kDocumentColumns};
}

const InvoiceSection kC1{53, {{}}, kOwnNumber, kOutgoingCreditColumns};
const InvoiceSection kC2{52, {{}}, kVarSymb, kCreditReceivedColumns};

// ---- received invoices per line rate (B.2) -------------------------------------

const QStringList kDeductibleBase = types({"22", "23", "25"});
const QStringList kDeductible2021 = types({"20", "21", "22", "23"});
const QStringList kDeductible2025 = types({"20", "20a", "21", "22", "22a", "23", "23a", "23b", "23c"});

// The deductible VAT of 2025: half of a line whose flag OdpDan is set, the
// sum rounded once as the VAT return's weighted sum is.
const QString kOdpDan =
    cent(QStringLiteral("SUM(rdph.SumaDPH * iif(coalesce(rdph.OdpDan, 0) = 1, 0.5, 1))"))
    + QStringLiteral(" AS OdpDan");

// One row per received invoice and the line's own rate SadzdbaDane; every
// line of the types is summed once. The invoices are found and the rows
// grouped and ordered as in invoiceFrame.
db::Statement receivedFrame(const QString& tmFrom, const QString& tmTo, const QStringList& typy,
                            bool odpDan)
{
    Period period(tmFrom, tmTo);
    if (!period.ok)
        return {};
    Params& p = period.p;
    period.st.sql =
        QStringLiteral("SELECT fakt.ID, fakt.DennikCislo, %1 AS Cislo, fakt.DatumVystav, %2 AS ZakladDane,"
                       " %3 AS SumaDPH, rdph.SadzdbaDane AS SadzbaDane, obp.DicDph AS Ico%4"
                       " FROM tbKnihFaktur fakt JOIN tbObchPart obp ON obp.ID = fakt.ObchPartn_FK"
                       " JOIN tbRozpisDPH rdph ON rdph.TableID = fakt.DennikCislo AND rdph.TableInID = fakt.ID"
                       " WHERE fakt.DennikCislo = %5 AND %6 AND %7 AND rdph.DanTyp IN (%8)"
                       " GROUP BY SLOVAK_KEY(%1), %1 COLLATE SLOVAK, fakt.ID, rdph.SadzdbaDane"
                       " ORDER BY SLOVAK_KEY(%1), %1 COLLATE SLOVAK, fakt.ID, rdph.SadzdbaDane")
            .arg(kSupplierNumber, sum(QStringLiteral("rdph.ZakladDane")), sum(QStringLiteral("rdph.SumaDPH")),
                 odpDan ? QStringLiteral(", ") + kOdpDan : QString(), p.value(50), kValidInvoice,
                 period.contains(QStringLiteral("fakt.DatumZauct")), p.codes(typy));
    return period.st;
}

// ---- cash payments (B.3, B.3.1, B.3.2) -----------------------------------------

// The split at 3000 is tested on each line's VAT
// in cents, as the file writes it (2999.995 is 3000.00).
enum class Limit { None, Below, AtLeast };

// The lines of the types on payments (Prijem not set) of the listed cash
// books posted in the period. B.3 and B.3.1 give one row of totals, null
// when nothing qualifies; B.3.2 one row per VAT number of the payments that
// have such lines, an empty one for the payments without it, with the
// numbers of its documents, by which a refusal of the row names them. The
// list of cash books is read once for the query, not once per document; the
// unary plus keeps the period's documents the way in.
db::Statement cashFrame(const QString& tmFrom, const QString& tmTo, const QStringList& typy, Limit limit,
                        bool odpDan)
{
    Period period(tmFrom, tmTo);
    if (!period.ok)
        return {};
    Params& p = period.p;
    QString lines = QStringLiteral("rdph.DanTyp IN (%1)").arg(p.codes(typy));
    if (limit != Limit::None)
        lines += QStringLiteral(" AND %1 %2 %3")
                     .arg(cent(QStringLiteral("rdph.SumaDPH")),
                          limit == Limit::Below ? QStringLiteral("<") : QStringLiteral(">="), p.value(3000));
    const bool perIcDph = limit == Limit::AtLeast;
    const QString icDph = QStringLiteral("trim(coalesce(pk.IcDph, ''))");
    period.st.sql =
        QStringLiteral("SELECT %1%2 AS ZakladDane, %3 AS SumaDPH%4%5"
                       " FROM tbPokladna pk JOIN tbRozpisDPH rdph ON rdph.TableID = pk.DennikCislo"
                       " AND rdph.TableInID = pk.ID"
                       " WHERE coalesce(pk.Prijem, 0) = 0 AND %6"
                       " AND +pk.DennikCislo IN (SELECT Cislo FROM tbZoznamPokladna)"
                       " AND %7%8")
            .arg(perIcDph ? icDph + QStringLiteral(" AS IcDph, ") : QString(), sum(QStringLiteral("rdph.ZakladDane")),
                 sum(QStringLiteral("rdph.SumaDPH")), odpDan ? QStringLiteral(", ") + kOdpDan : QString(),
                 perIcDph ? QStringLiteral(", group_concat(DISTINCT pk.Cislo) AS Doklady") : QString(),
                 period.contains(QStringLiteral("pk.DatumZauct")), lines,
                 perIcDph ? QStringLiteral(" GROUP BY %1 ORDER BY IcDph COLLATE SLOVAK").arg(icDph) : QString());
    return period.st;
}

const QStringList kCashBase = types({"23", "25"});

// ---- cash sales (D.1) ----------------------------------------------------------

// One row over every cash document posted in the period, receipts and
// payments alike; null when no line qualifies. A line without an amount
// counts as 0, so that it cannot blank the turnover.
db::Statement salesFrame(const QString& tmFrom, const QString& tmTo, const QStringList& reduced)
{
    Period period(tmFrom, tmTo);
    if (!period.ok)
        return {};
    Params& p = period.p;
    const QString reducedList = p.codes(reduced);
    const QString basicList = p.code(QStringLiteral("03"));
    const auto sucet = [&](const QString& list, const QString& column) {
        return sum(QStringLiteral("iif(rdph.DanTyp IN (%1), coalesce(%2, 0.0), 0.0)").arg(list, column));
    };
    // The turnover adds the four amounts as they are written.
    period.st.sql =
        QStringLiteral("SELECT %8 AS Obrat,"
                       " s.ZakladDaneZaklad, s.SumaDaneZaklad, s.ZakladDaneZnizena, s.SumaDaneZnizena"
                       " FROM (SELECT %1 AS ZakladDaneZaklad, %2 AS SumaDaneZaklad, %3 AS ZakladDaneZnizena,"
                       " %4 AS SumaDaneZnizena"
                       " FROM tbPokladna pk JOIN tbRozpisDPH rdph ON rdph.TableID = pk.DennikCislo"
                       " AND rdph.TableInID = pk.ID"
                       " WHERE %5 AND rdph.DanTyp IN (%6, %7)) AS s")
            .arg(sucet(basicList, QStringLiteral("rdph.ZakladDane")), sucet(basicList, QStringLiteral("rdph.SumaDPH")),
                 sucet(reducedList, QStringLiteral("rdph.ZakladDane")), sucet(reducedList, QStringLiteral("rdph.SumaDPH")),
                 period.contains(QStringLiteral("pk.DatumZauct")), reducedList, basicList,
                 cent(QStringLiteral("s.ZakladDaneZaklad + s.SumaDaneZaklad + s.ZakladDaneZnizena"
                                     " + s.SumaDaneZnizena")));
    return period.st;
}

} // namespace

db::Statement SQLKontrolnyVykazCommands::getSelectbTableA1(const QString& tmFrom, const QString& tmTo) const
{
    return invoiceFrame(tmFrom, tmTo, a1(rowTypes({"01", "03"})));
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableA12021(const QString& tmFrom, const QString& tmTo) const
{
    return invoiceFrame(tmFrom, tmTo, a1(rowTypes({"01", "03"})));
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableA12025(const QString& tmFrom, const QString& tmTo) const
{
    return invoiceFrame(tmFrom, tmTo, a1(types({"01", "01a", "03"})));
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableA2(const QString& tmFrom, const QString& tmTo) const
{
    return invoiceFrame(tmFrom, tmTo, kA2);
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableA22021(const QString& tmFrom, const QString& tmTo) const
{
    return invoiceFrame(tmFrom, tmTo, kA2);
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableB1(const QString& tmFrom, const QString& tmTo) const
{
    return invoiceFrame(tmFrom, tmTo, b1(rowTypes({"05", "07"}), rowTypes({"09"})));
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableB12021(const QString& tmFrom, const QString& tmTo) const
{
    return invoiceFrame(tmFrom, tmTo, b1(rowTypes({"05", "07"}), rowTypes({"09"})));
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableB12025(const QString& tmFrom, const QString& tmTo) const
{
    return invoiceFrame(tmFrom, tmTo, b1(types({"05", "05a", "07"}), types({"09", "09a", "09b"})));
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableB2(const QString& tmFrom, const QString& tmTo) const
{
    return receivedFrame(tmFrom, tmTo, kDeductibleBase, false);
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableB22021(const QString& tmFrom, const QString& tmTo) const
{
    return receivedFrame(tmFrom, tmTo, kDeductible2021, false);
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableB22025(const QString& tmFrom, const QString& tmTo) const
{
    return receivedFrame(tmFrom, tmTo, kDeductible2025, true);
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableB3(const QString& tmFrom, const QString& tmTo) const
{
    return cashFrame(tmFrom, tmTo, kCashBase, Limit::None, false);
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableB32021(const QString& tmFrom, const QString& tmTo) const
{
    return cashFrame(tmFrom, tmTo, kDeductible2021, Limit::None, false);
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableB31(const QString& tmFrom, const QString& tmTo) const
{
    return cashFrame(tmFrom, tmTo, kCashBase, Limit::Below, false);
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableB312021(const QString& tmFrom, const QString& tmTo) const
{
    return cashFrame(tmFrom, tmTo, kDeductible2021, Limit::Below, false);
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableB312025(const QString& tmFrom, const QString& tmTo) const
{
    return cashFrame(tmFrom, tmTo, kDeductible2025, Limit::Below, true);
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableB32(const QString& tmFrom, const QString& tmTo) const
{
    return cashFrame(tmFrom, tmTo, kCashBase, Limit::AtLeast, false);
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableB322021(const QString& tmFrom, const QString& tmTo) const
{
    return cashFrame(tmFrom, tmTo, kDeductible2021, Limit::AtLeast, false);
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableB322025(const QString& tmFrom, const QString& tmTo) const
{
    return cashFrame(tmFrom, tmTo, kDeductible2025, Limit::AtLeast, true);
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableC1(const QString& tmFrom, const QString& tmTo) const
{
    return invoiceFrame(tmFrom, tmTo, kC1);
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableC12021(const QString& tmFrom, const QString& tmTo) const
{
    return invoiceFrame(tmFrom, tmTo, kC1);
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableC2(const QString& tmFrom, const QString& tmTo) const
{
    return invoiceFrame(tmFrom, tmTo, kC2);
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableC22021(const QString& tmFrom, const QString& tmTo) const
{
    return invoiceFrame(tmFrom, tmTo, kC2);
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableD1(const QString& tmFrom, const QString& tmTo) const
{
    return salesFrame(tmFrom, tmTo, rowTypes({"01"}));
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableD12021(const QString& tmFrom, const QString& tmTo) const
{
    return salesFrame(tmFrom, tmTo, rowTypes({"01"}));
}

db::Statement SQLKontrolnyVykazCommands::getSelectbTableD12025(const QString& tmFrom, const QString& tmTo) const
{
    return salesFrame(tmFrom, tmTo, types({"01", "01a"}));
}
