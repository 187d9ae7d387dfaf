#include "SQLCommandVatReturn.h"
#include "SQLCommandReportsInternal.h"

#include <QStringList>

namespace {

using sqlcmd::reports::kValidInvoice;
using sqlcmd::reports::Params;
using sqlcmd::reports::periodBounds;
using sqlcmd::reports::types;
using sqlcmd::reports::typesUpToJune2025;
using sqlcmd::reports::vatSelect;

// What the laws change: the types whose lines count as foreign ('Z') and
// the reverse-charge types ('P').
struct InputLayout {
    QStringList foreign;
    QStringList reverseCharge;
};

// Up to June 2025 a stored type of July 2025 counts where the return puts it.
const InputLayout kBase{typesUpToJune2025({"05", "07", "16", "17"}), typesUpToJune2025({"09"})};
const InputLayout k2021{typesUpToJune2025({"05", "07", "14", "15"}), typesUpToJune2025({"09"})};
const InputLayout k2025{types({"05", "05a", "07", "14", "15"}), types({"09", "09a", "09b"})};

// The lines of the documents of `doc` (DennikCislo, ID, Kniha, Cislo) from
// the VAT select `vat`; a document without a line keeps one row with empty
// line columns.
QString bookLines(const QString& doc, const QString& vat)
{
    return QStringLiteral("SELECT doc.DennikCislo, doc.Kniha, doc.Cislo, v.DanTyp,"
                          " FloatToChar(v.ZakladDane, 8, 2) AS ZakladDane, FloatToChar(v.SumaDPH, 8, 2) AS SumaDPH,"
                          " v.DanT FROM (%1) AS doc LEFT JOIN (%2) AS v"
                          " ON v.TableID = doc.DennikCislo AND v.TableInID = doc.ID")
        .arg(doc, vat);
}

db::Statement comparison(const InputLayout& layout, const QString& dtfrom, const QString& dtto)
{
    QVariant from, to;
    if (!periodBounds(dtfrom, dtto, from, to))
        return {};
    db::Statement st;
    Params p(st);
    const QString fromDt = p.value(from);
    const QString toDt = p.value(to);
    auto inPeriod = [&](const QString& column) {
        return QStringLiteral("%1 >= %2 AND %1 < %3").arg(column, fromDt, toDt);
    };

    const QString foreignClass = QStringLiteral("iif(rdph.DanTyp IN (%1), 'Z', 'T')").arg(p.codes(layout.foreign));
    const QString reverseList = p.codes(layout.reverseCharge);
    const QString reverseClass = QStringLiteral("iif(rdph.DanTyp IN (%1), 'P', 'T')").arg(reverseList);
    const QString reverseRows =
        QStringLiteral("rdph.DanTyp IN (%1) AND coalesce(rdph.PrenesDanPov, 0) = 1").arg(reverseList);
    const QString inputRows =
        QStringLiteral("rdph.DanTyp IN (SELECT Typ FROM tbDanPolozky WHERE DanSmer LIKE '%VS%')");

    // The books: received invoices and credit notes, cash payments (a null
    // Prijem reads as a payment, as every flag reads as coalesce(x,0)), and
    // the received documents with reverse charge once more.
    const QString received =
        QStringLiteral("SELECT fakt.DennikCislo, fakt.ID, iif(fakt.DennikCislo = 50, 'FaP', 'DoP') AS Kniha, fakt.Cislo"
                       " FROM tbKnihFaktur fakt WHERE %1 AND fakt.DennikCislo IN (50, 52) AND %2")
            .arg(kValidInvoice, inPeriod(QStringLiteral("fakt.DatumZauct")));
    const QString payments =
        QStringLiteral("SELECT pk.DennikCislo, pk.ID, zpkl.Znak AS Kniha, pk.Cislo"
                       " FROM tbPokladna pk JOIN tbZoznamPokladna zpkl ON pk.DennikCislo = zpkl.Cislo"
                       " WHERE coalesce(pk.Prijem, 0) = 0 AND %1")
            .arg(inPeriod(QStringLiteral("pk.DatumZauct")));
    const QString withReverse =
        received
        + QStringLiteral(" AND EXISTS (SELECT 1 FROM tbRozpisDPH rdph WHERE rdph.TableID = fakt.DennikCislo"
                         " AND rdph.TableInID = fakt.ID AND %1)")
              .arg(reverseRows);
    const QString books = bookLines(received, vatSelect(foreignClass, inputRows, true)) + QStringLiteral(" UNION ALL ")
        + bookLines(payments, vatSelect(foreignClass, inputRows, true)) + QStringLiteral(" UNION ALL ")
        + bookLines(withReverse, vatSelect(reverseClass, reverseRows, true));

    // The return: every VAT line of the period's invoices and cash
    // documents (both by posting date), one total per book, number and
    // type, whatever the bases of its lines.
    const QString vatReturn =
        QStringLiteral("SELECT d.DennikCislo, d.Cislo, rdph.DanTyp, TOTAL(rdph.ZakladDane) AS ZakladDane,"
                       " TOTAL(rdph.SumaDPH) AS SumaDPH"
                       " FROM (SELECT fakt.ID, fakt.DennikCislo, fakt.Cislo FROM tbKnihFaktur fakt WHERE %1 AND %2"
                       " UNION ALL SELECT pk.ID, pk.DennikCislo, pk.Cislo FROM tbPokladna pk WHERE %3) AS d"
                       " JOIN tbRozpisDPH rdph ON rdph.TableID = d.DennikCislo AND rdph.TableInID = d.ID"
                       " GROUP BY d.DennikCislo, d.Cislo, rdph.DanTyp")
            .arg(kValidInvoice, inPeriod(QStringLiteral("fakt.DatumZauct")), inPeriod(QStringLiteral("pk.DatumZauct")));

    // The book belongs to the match: a received invoice and a cash payment
    // (or two books) may carry the same number.
    st.sql = QStringLiteral("SELECT allDVS.Cislo AS DVSCislo, allDVS.Kniha AS DVSKniha, allDVS.ZakladDane AS DVSZakladDane,"
                            " allDVS.SumaDPH AS DVSSumaDPH, joinDPriz.Cislo AS DPCislo, joinDPriz.DanTyp AS DPDanTyp,"
                            " FloatToChar(joinDPriz.ZakladDane, 8, 2) AS DPZakladDane,"
                            " FloatToChar(joinDPriz.SumaDPH, 8, 2) AS DPSumaDPH, allDVS.DanT"
                            " FROM (%1) AS allDVS LEFT JOIN (%2) AS joinDPriz"
                            " ON joinDPriz.DennikCislo = allDVS.DennikCislo AND joinDPriz.Cislo = allDVS.Cislo"
                            " AND joinDPriz.DanTyp = allDVS.DanTyp"
                            " ORDER BY joinDPriz.DanTyp, allDVS.Kniha, allDVS.Cislo, allDVS.DanT")
                 .arg(books, vatReturn);
    return st;
}

} // namespace

db::Statement SQLVatReturnCommands::getDanPriznanieVedlaDanNaVstupe(const QString& dtfrom, const QString& dtto) const
{
    return comparison(kBase, dtfrom, dtto);
}

db::Statement SQLVatReturnCommands::getDanPriznanieVedlaDanNaVstupe2021(const QString& dtfrom,
                                                                        const QString& dtto) const
{
    return comparison(k2021, dtfrom, dtto);
}

db::Statement SQLVatReturnCommands::getDanPriznanieVedlaDanNaVstupe2025(const QString& dtfrom,
                                                                        const QString& dtto) const
{
    return comparison(k2025, dtfrom, dtto);
}
