/*
 * Builds the SQL for the VAT overviews of the input and the output side, and for a list of the VAT
 * of each document per type. The six overview methods differ only in the VatLayout they hand to
 * vatOverview, which checks the period, binds the values through one Params and joins the results
 * of block into a single UNION. Input blocks start from the documents and attach their VAT sums;
 * output blocks start from the VAT sums and attach the documents. danpriznanieProtokoll shares
 * only periodBounds and kNoTax and writes its own statement. Dates that periodBounds refuses give
 * an empty statement in both paths.
 */
#include "SQLCommandReports.h"
#include "SQLCommandReportsInternal.h"

#include <QStringList>

namespace {

using sqlcmd::reports::kValidInvoice;
using sqlcmd::reports::Params;
using sqlcmd::reports::periodBounds;
using sqlcmd::reports::types;
using sqlcmd::reports::typesUpToJune2025;
using sqlcmd::reports::vatSelect;

// Where the VAT types of each layout differ. Both sides read the documents
// posted in the period, by their posting date, as the return and the
// control statement take them, so that the overview adds up to the return.
struct VatLayout {
    bool output;
    QStringList invoiceBaseOnly;  // types whose amount is the base alone ('Z'), invoices
    // For cash documents this list decides only the letter in DanT, and with it the sorting; block
    // still prints Spolu as base plus VAT.
    QStringList cashBaseOnly;     // the same for the cash documents
    QStringList reverseCharge;    // types of the reverse-charge block ('P')
    QString zeroRateType;         // output: the only type kept at the rate 0
    // Stands after the whole UNION, so it may name only result columns of block, such as Typ or
    // Kniha.
    QString order;
};

// Used in opposite ways: the overviews add rows of this type to those of their side,
// danpriznanieProtokoll leaves them out.
const QString kNoTax = QStringLiteral("00");
// The strings here must stay above the layouts, which copy them during static initialisation; that
// runs in the order of definition.
const QString kOrderBase = QStringLiteral("Typ, DanT");
const QString kOrder2025 = QStringLiteral("Typ, DanT, Kniha, Cislo");

// One block of the overview over the document select `doc` and the VAT
// select `v`; invoices show the base alone for the classes 'Z' and 'P',
// cash documents always base plus VAT.
QString block(const QString& from, const QString& where, bool invoices)
{
    // Base and VAT are rounded before they are added, so that Spolu equals the sum of the two
    // printed columns: 10.006 and 2.306 print as 10.01 and 2.31 and give 12.32, where rounding the
    // sum 12.312 would give 12.31.
    const QString spolu = invoices ? QStringLiteral("FloatToChar(iif(v.DanT = 'T', round(v.ZakladDane, 2)"
                                                    " + round(v.SumaDPH, 2), round(v.ZakladDane, 2)), 8, 2)")
                                   : QStringLiteral("FloatToChar(round(v.ZakladDane, 2) + round(v.SumaDPH, 2), 8, 2)");
    // All blocks must return the same columns in the same order, as they are joined by UNION. The
    // three texts go in through one arg call, which does not search the inserted SQL for further
    // markers.
    return QStringLiteral("SELECT DISTINCT doc.Kniha, doc.Cislo, doc.Zauctovane, '' AS Uhradene, v.Typ, v.Popis,"
                          " v.SadzdbaDane, FloatToChar(round(v.ZakladDane, 2), 8, 2) AS ZakladDane,"
                          " FloatToChar(round(v.SumaDPH, 2), 8, 2) AS SumaDPH, %1 AS Spolu, v.DanT,"
                          " '1' AS groupSpol FROM %2 WHERE %3")
        .arg(spolu, from, where);
}

// The side decides where a block starts. On the input side the document select sets which rows are
// read; on the output side the conditions on the VAT rows do, and the document only adds its book,
// number and date.
db::Statement vatOverview(const VatLayout& layout, const QString& obFrom, const QString& ObTo)
{
    QVariant from, to;
    if (!periodBounds(obFrom, ObTo, from, to))
        return {};
    db::Statement st;
    Params p(st);
    const QString fromDt = p.value(from);
    const QString toDt = p.value(to);
    // The end date is excluded: 01.06.2025 to 01.07.2025 takes a document posted on 30 June and
    // not one posted on 1 July. The bounds are numbered placeholders, so this text can be repeated
    // for any column without binding them again.
    auto inPeriod = [&](const QString& column) {
        return QStringLiteral("%1 >= %2 AND %1 < %3").arg(column, fromDt, toDt);
    };
    // Gives the class expression for vatSelect: 'Z' for a listed type, 'T' for the rest. It reads
    // the alias rdph, so it works only inside a select over the VAT rows.
    auto baseOnly = [&](const QStringList& list) {
        return QStringLiteral("iif(rdph.DanTyp IN (%1), 'Z', 'T')").arg(p.codes(list));
    };
    const QString reverseList = p.codes(layout.reverseCharge);
    // Both uses go with reverseRows, which filters by the same list, so the class there comes out
    // as 'P' and block prints the base alone.
    const QString reverseClass = QStringLiteral("iif(rdph.DanTyp IN (%1), 'P', 'T')").arg(reverseList);
    // Needs the type and the mark together; a mark never written counts as not set. The alias rdph
    // lets the same text serve in vatSelect and in the EXISTS test of the input side.
    const QString reverseRows =
        QStringLiteral("rdph.DanTyp IN (%1) AND coalesce(rdph.PrenesDanPov, 0) = 1").arg(reverseList);
    // The types of the side by their direction, and the rows without tax.
    const QString sideRows = QStringLiteral("(rdph.DanTyp IN (SELECT Typ FROM tbDanPolozky WHERE DanSmer LIKE '%1')"
                                            " OR rdph.DanTyp = %2)")
                                 .arg(layout.output ? QStringLiteral("%VY%") : QStringLiteral("%VS%"),
                                      p.code(kNoTax));
    // Also drops a row whose rate is NULL, since NOT (NULL = 0) is not true. On the input side
    // this removes the documents for which the left join found no VAT rows.
    const QString nonZeroRate = QStringLiteral("NOT (v.SadzdbaDane = 0)");

    QStringList blocks;
    if (!layout.output) {
        auto received = [&](const QString& extra) {
            return QStringLiteral("(SELECT fakt.DennikCislo, fakt.ID, iif(fakt.DennikCislo = 50, 'FaP', 'DoP') AS Kniha,"
                                  " fakt.Cislo, GetDateInCHAR(fakt.DatumZauct) AS Zauctovane FROM tbKnihFaktur fakt"
                                  " WHERE %1 AND fakt.DennikCislo IN (50, 52) AND %2%3) AS doc")
                .arg(kValidInvoice, inPeriod(QStringLiteral("fakt.DatumZauct")), extra);
        };
        // A VAT row names its document by book and ID together, so both must match. Invoices and
        // cash documents can share this text because both selects expose DennikCislo and ID under
        // the alias doc.
        const QString join = QStringLiteral(" ON v.TableID = doc.DennikCislo AND v.TableInID = doc.ID");
        // Received invoices and credit notes.
        blocks << block(received({}) + QStringLiteral(" LEFT JOIN (")
                            + vatSelect(baseOnly(layout.invoiceBaseOnly), sideRows, false) + QStringLiteral(") AS v")
                            + join,
                        nonZeroRate, true);
        // Cash expenses.
        blocks << block(QStringLiteral("(SELECT pk.DennikCislo, pk.ID, zpkl.Znak AS Kniha, pk.Cislo,"
                                       " GetDateInCHAR(pk.DatumZauct) AS Zauctovane"
                                       " FROM tbPokladna pk JOIN tbZoznamPokladna zpkl ON pk.DennikCislo = zpkl.Cislo"
                                       " WHERE coalesce(pk.Prijem, 0) = 0 AND %1) AS doc LEFT JOIN (")
                                .arg(inPeriod(QStringLiteral("pk.DatumZauct")))
                            + vatSelect(baseOnly(layout.cashBaseOnly), sideRows, false) + QStringLiteral(") AS v")
                            + join,
                        nonZeroRate, false);
        // Received documents with reverse charge.
        const QString hasReverse = QStringLiteral(
                                       " AND EXISTS (SELECT 1 FROM tbRozpisDPH rdph WHERE rdph.TableID = fakt.DennikCislo"
                                       " AND rdph.TableInID = fakt.ID AND %1)")
                                       .arg(reverseRows);
        // The first block does not exclude marked rows. One whose type also passes sideRows
        // therefore appears twice, there as 'T' with base plus VAT and here as 'P' with the base
        // alone; the differing DanT keeps UNION from merging them.
        blocks << block(received(hasReverse) + QStringLiteral(" LEFT JOIN (")
                            + vatSelect(reverseClass, reverseRows, false) + QStringLiteral(") AS v") + join,
                        nonZeroRate, true);
    } else {
        // The VAT rows carry the document conditions; the documents give
        // the book's mark, the number and the posting date.
        const QString invoiceRows =
            QStringLiteral("rdph.TableID BETWEEN 50 AND 53 AND EXISTS (SELECT 1 FROM tbKnihFaktur fakt"
                           " WHERE fakt.ID = rdph.TableInID AND fakt.DennikCislo = rdph.TableID AND %1 AND %2)")
                .arg(kValidInvoice, inPeriod(QStringLiteral("fakt.DatumZauct")));
        // The conditions match those of invoiceRows, so a VAT row finds its own invoice. If the
        // book is missing from tbZoznamKnihaFaktur, the left join still keeps the amounts, with
        // Kniha, Cislo and Zauctovane empty.
        const QString invoices =
            QStringLiteral(" LEFT JOIN (SELECT fakt.DennikCislo, fakt.ID, zfakt.Znak AS Kniha, fakt.Cislo,"
                           " GetDateInCHAR(fakt.DatumZauct) AS Zauctovane FROM tbKnihFaktur fakt"
                           " JOIN tbZoznamKnihaFaktur zfakt ON zfakt.Cislo = fakt.DennikCislo WHERE %1 AND %2) AS doc"
                           " ON doc.DennikCislo = v.TableID AND doc.ID = v.TableInID")
                .arg(kValidInvoice, inPeriod(QStringLiteral("fakt.DatumZauct")));
        // Reads v.DanTyp, so the blocks using it call vatSelect with byType true. It contains a
        // bare OR and is the whole WHERE of its block; a condition added with AND would need
        // brackets around it.
        const QString keptRate =
            QStringLiteral("%1 OR (v.SadzdbaDane = 0 AND v.DanTyp = %2)").arg(nonZeroRate, p.code(layout.zeroRateType));
        // Issued and received invoices without reverse charge.
        const QString ownCharge = QStringLiteral(" AND coalesce(rdph.PrenesDanPov, 0) = 0 AND ");
        // ownCharge leaves the marked rows out here, so that an invoice with both kinds is split:
        // its marked rows can appear only in the reverse-charge block below.
        blocks << block(QStringLiteral("(")
                            + vatSelect(baseOnly(layout.invoiceBaseOnly), sideRows + ownCharge + invoiceRows, true)
                            + QStringLiteral(") AS v") + invoices,
                        keptRate, true);
        // Cash receipts.
        const QString receipt =
            QStringLiteral("coalesce(pk.Prijem, 0) = 1 AND %1").arg(inPeriod(QStringLiteral("pk.DatumZauct")));
        // The receipt condition is tested here to choose the VAT rows and again in the joined
        // select; a change to one has to reach the other, which the shared text ensures.
        const QString receiptRows =
            QStringLiteral(" AND rdph.TableID BETWEEN 30 AND 49 AND EXISTS (SELECT 1 FROM tbPokladna pk"
                           " WHERE pk.ID = rdph.TableInID AND pk.DennikCislo = rdph.TableID AND %1)")
                .arg(receipt);
        // The arg call belongs to the last literal only, so the SQL from vatSelect is not searched
        // for markers.
        blocks << block(QStringLiteral("(") + vatSelect(baseOnly(layout.cashBaseOnly), sideRows + receiptRows, false)
                            + QStringLiteral(") AS v LEFT JOIN (SELECT pk.DennikCislo, pk.ID, zpkl.Znak AS Kniha, pk.Cislo,"
                                             " GetDateInCHAR(pk.DatumZauct) AS Zauctovane FROM tbPokladna pk"
                                             " JOIN tbZoznamPokladna zpkl ON pk.DennikCislo = zpkl.Cislo WHERE %1) AS doc"
                                             " ON doc.DennikCislo = v.TableID AND doc.ID = v.TableInID")
                                  .arg(receipt),
                        nonZeroRate, false);
        // Reverse charge.
        blocks << block(QStringLiteral("(")
                            + vatSelect(reverseClass, reverseRows + QStringLiteral(" AND ") + invoiceRows, true)
                            + QStringLiteral(") AS v") + invoices,
                        keptRate, true);
    }
    // UNION also removes lines that are equal in every column, within a block and across blocks.
    st.sql = blocks.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY ") + layout.order;
    return st;
}

// The layouts up to June 2025 take a stored type of July 2025 where the
// return puts it (05a with 05, 09a and 09b with 09).
const VatLayout kInputBase{false, typesUpToJune2025({"05", "07", "16", "17"}),
                           typesUpToJune2025({"05", "07", "16", "17"}), typesUpToJune2025({"09"}), QString(),
                           kOrderBase};
// Invoices class 14 and 15 as 'Z' while cash expenses keep 16 and 17, so the two lists must not be
// merged.
const VatLayout kInput2021{false, typesUpToJune2025({"05", "07", "14", "15"}),
                           typesUpToJune2025({"05", "07", "16", "17"}), typesUpToJune2025({"09"}), QString(),
                           kOrderBase};
// types takes the codes as they stand, so 05a, 09a and 09b have to be listed here.
const VatLayout kInput2025{false, types({"05", "05a", "07", "14", "15"}), types({"05", "05a", "07", "16", "17"}),
                           types({"09", "09a", "09b"}), QString(), kOrder2025};
// At the rate 0 type 16 passes keptRate here; with kOutput2021 it is dropped and type 14 passes.
// The kept type is also in the base-only list, so an invoice base of 1000.00 prints Spolu 1000.00.
const VatLayout kOutputBase{true, typesUpToJune2025({"05", "07", "16", "17"}),
                            typesUpToJune2025({"05", "07", "16", "17"}), typesUpToJune2025({"09"}),
                            QStringLiteral("16"), kOrderBase};
const VatLayout kOutput2021{true, typesUpToJune2025({"05", "07", "14", "15"}),
                            typesUpToJune2025({"05", "07", "14", "15"}), typesUpToJune2025({"09"}),
                            QStringLiteral("14"), kOrderBase};
const VatLayout kOutput2025{true, types({"05", "05a", "07", "14", "15"}), types({"05", "05a", "07", "14", "15"}),
                            types({"09", "09a", "09b"}), QStringLiteral("14"), kOrder2025};

} // namespace

// The layout is fixed by the method called and is not compared with the dates, so the caller has
// to pick the one that fits the period.
db::Statement SQLCommandReports::getTlacRozpisDPHNaVstupe(const QString& obFrom, const QString& ObTo) const
{
    return vatOverview(kInputBase, obFrom, ObTo);
}

db::Statement SQLCommandReports::getTlacRozpisDPHNaVstupe2021(const QString& obFrom, const QString& ObTo) const
{
    return vatOverview(kInput2021, obFrom, ObTo);
}

db::Statement SQLCommandReports::getTlacRozpisDPHNaVstupe2025(const QString& obFrom, const QString& ObTo) const
{
    return vatOverview(kInput2025, obFrom, ObTo);
}

db::Statement SQLCommandReports::getTlacRozpisDPHNaVystupe(const QString& obFrom, const QString& ObTo) const
{
    return vatOverview(kOutputBase, obFrom, ObTo);
}

db::Statement SQLCommandReports::getTlacRozpisDPHNaVystupe2021(const QString& obFrom, const QString& ObTo) const
{
    return vatOverview(kOutput2021, obFrom, ObTo);
}

db::Statement SQLCommandReports::getTlacRozpisDPHNaVystupe2025(const QString& obFrom, const QString& ObTo) const
{
    return vatOverview(kOutput2025, obFrom, ObTo);
}

// Sums by book, number, type and mark: a document with 23.00 of unmarked and 46.00 of marked VAT
// of one type gives two lines, the second with 'P'. The inner join leaves out documents without
// VAT rows. ?1 and ?2 serve both halves of the UNION ALL, so the bound list must keep the order
// from, to, kNoTax.
db::Statement SQLCommandReports::danpriznanieProtokoll(const QString& UctNaMesiac_FKFrom,
                                                       const QString& UctNaMesiac_FKTo) const
{
    QVariant from, to;
    if (!periodBounds(UctNaMesiac_FKFrom, UctNaMesiac_FKTo, from, to))
        return {};
    // Invoices and every cash document by their posting date, as the
    // return takes them; each with its VAT per type and reverse-charge mark.
    return {QStringLiteral(
                "SELECT d.DennikCislo, d.Cislo, v.DanTyp, round(SUM(v.sm), 2) AS SumaDPH, v.PrenesDanPov"
                " FROM (SELECT fakt.ID, fakt.Cislo, fakt.DennikCislo FROM tbKnihFaktur fakt"
                " WHERE coalesce(fakt.Zalohova, 0) = 0 AND coalesce(fakt.Storno, 0) = 0"
                " AND coalesce(fakt.OldYear, 0) = 0 AND fakt.DatumZauct >= ?1 AND fakt.DatumZauct < ?2"
                " UNION ALL SELECT pk.ID, pk.Cislo, pk.DennikCislo FROM tbPokladna pk"
                " WHERE pk.DatumZauct >= ?1 AND pk.DatumZauct < ?2) AS d"
                " JOIN (SELECT rdph.TableID, rdph.TableInID, rdph.DanTyp, TOTAL(rdph.SumaDPH) AS sm,"
                " iif(coalesce(rdph.PrenesDanPov, 0) = 1, 'P', '') AS PrenesDanPov FROM tbRozpisDPH rdph"
                " GROUP BY rdph.TableID, rdph.TableInID, rdph.DanTyp, iif(coalesce(rdph.PrenesDanPov, 0) = 1, 'P', ''))"
                " AS v ON d.DennikCislo = v.TableID AND d.ID = v.TableInID"
                " WHERE NOT (v.DanTyp = ?3)"
                " GROUP BY d.DennikCislo, d.Cislo, v.DanTyp, v.PrenesDanPov"
                " ORDER BY v.DanTyp, d.DennikCislo, d.Cislo, v.PrenesDanPov"),
            {from, to, kNoTax},
            {}};
}
