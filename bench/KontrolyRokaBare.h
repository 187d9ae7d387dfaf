#pragma once
// The least SELECTs of the rows of the year's checks (the year closing and
// the year-progress check): the same documents as the program's lists, with
// their columns as stored (no date or amount formatting), each list's
// documents found the plainest way: a document's own postings, payments and
// wrong entries looked up through the journal's document indexes, and the
// posted or paid amounts summed in one grouped pass over the entries of the
// side, joined to the documents. Written out here, apart from the program's
// own queries, so that a slower program query cannot slow the bare side too.
#include <QString>
#include <QStringList>

#include <tuple>
#include <utility>

namespace bench::kontroly {

struct Strana {
    const char* kniha;
    const char* doklad;
};
inline constexpr Strana kMaDat{"FaktKnih", "Fakt_FK"};
inline constexpr Strana kDal{"Pr_FaktKnih", "Pr_Fakt_FK"};

inline const Strana& ina(const Strana& s)
{
    return &s == &kMaDat ? kDal : kMaDat;
}

// Received documents (50, 52) are posted on the credit side, issued ones
// (51, 53) on the debit side; cash receipts on the debit, expenses on the
// credit side.
inline const Strana& vlastna(int kniha)
{
    return kniha == 50 || kniha == 52 ? kDal : kMaDat;
}

inline QString faktury()
{
    return QStringLiteral("SELECT kf.ID, kf.Cislo, kf.DatumZaknihovania AS Datum, z.Znak AS CUD, kf.Popis,"
                          " kf.VarSymb, kf.SumSDph AS Suma FROM tbKnihFaktur kf"
                          " JOIN tbZoznamKnihaFaktur z ON z.Cislo = kf.DennikCislo WHERE ");
}

inline QString pokladna()
{
    return QStringLiteral("SELECT pkl.ID, pkl.Cislo, pkl.DatumVystav AS Datum, z.Znak AS CUD, pkl.Ucel AS Popis,"
                          " pkl.Cislo AS VarSymb, pkl.SumSDph AS Suma FROM tbPokladna pkl"
                          " JOIN tbZoznamPokladna z ON z.Cislo = pkl.DennikCislo WHERE ");
}

// An entry naming the document (alias a) on side s, with a further
// condition; the condition's journal and book terms are kept off their
// indexes ("+"), so that the entry is found by the document.
inline QString zapis(const Strana& s, const QString& a, const QString& podmienka)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM tbUctovDennik u WHERE u.%1 = %2.DennikCislo AND u.%3 = %2.ID AND %4)")
        .arg(QLatin1String(s.kniha), a, QLatin1String(s.doklad), podmienka);
}

inline QString prijem(bool p)
{
    return p ? QStringLiteral("pkl.Prijem = 1") : QStringLiteral("coalesce(pkl.Prijem, 0) = 0");
}

const QString kPlatna = QStringLiteral("coalesce(kf.Storno, 0) = 0");
const QString kNieZalohova = QStringLiteral("coalesce(kf.Zalohova, 0) = 0");

// Documents without an own posting: of a cash document an entry through its
// book, of an invoice one of its book's journal, on its own side; advance
// invoices are left out of the issued ones.
inline QString nezauctovane()
{
    QStringList casti;
    for (bool p : {true, false})
        casti << pokladna() + prijem(p) + QStringLiteral(" AND NOT ")
                + zapis(p ? kMaDat : kDal, QStringLiteral("pkl"), QStringLiteral("+u.CezKniha = pkl.DennikCislo"));
    for (int kniha : {50, 51, 52, 53})
        casti << faktury()
                + QStringLiteral("kf.DennikCislo = %1 AND %2%3 AND NOT ")
                      .arg(QString::number(kniha), kPlatna, kniha == 51 ? QStringLiteral(" AND ") + kNieZalohova : QString())
                + zapis(vlastna(kniha), QStringLiteral("kf"), QStringLiteral("+u.Dennik_FK = kf.DennikCislo"));
    return casti.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 2, 4, 1");
}

// Documents with an own posting whose posted amount P (every entry naming
// them on their own side, each to the cent; of a credit note, 52 or 53, only
// the negative ones) differs from the total, both with their signs: a
// shortfall in the direction of the total's sign, and with ajPreplatok an
// excess too (the closing and the progress check).
inline QString ciastocneZauctovane(bool ajPreplatok)
{
    const QString rozdiel = QStringLiteral("(round(d.Suma, 2) - round(p.P, 2))");
    const QString lisi = ajPreplatok ? QStringLiteral("abs%1 > 0.005").arg(rozdiel)
                                     : QStringLiteral("iif(d.Suma < 0, -%1, %1) > 0.005").arg(rozdiel);
    // The entries of a side summed per document of the books given.
    const auto sucty = [](const Strana& s, const QString& knihy, const QString& dobropis, const QString& znamienko) {
        return QStringLiteral("(SELECT u.%1 AS Kniha, u.%2 AS Doklad,"
                              " total(iif(u.%1 = %4 AND NOT (u.Ciastka %5), 0, round(u.Ciastka, 2))) AS P,"
                              " max(u.Dennik_FK = u.%1 AND u.CezKniha = u.%1) AS Vlastny"
                              " FROM tbUctovDennik u WHERE u.%1 IN (%3) GROUP BY 1, 2) p")
            .arg(QLatin1String(s.kniha), QLatin1String(s.doklad), knihy, dobropis, znamienko);
    };
    const QString pokladne = QStringLiteral("SELECT Cislo FROM tbZoznamPokladna");
    const QString dokladFaktury = QStringLiteral(
        "SELECT d.ID, d.Cislo, d.Datum, z.Znak AS CUD, d.Popis, d.VarSymb, d.Suma, p.P FROM %1"
        " JOIN (SELECT kf.ID, kf.DennikCislo, kf.Cislo, kf.DatumZaknihovania AS Datum, kf.Popis, kf.VarSymb,"
        " kf.SumSDph AS Suma FROM tbKnihFaktur kf WHERE kf.DennikCislo IN (%2) AND %3 AND %4) d"
        " ON d.DennikCislo = p.Kniha AND d.ID = p.Doklad"
        " JOIN tbZoznamKnihaFaktur z ON z.Cislo = d.DennikCislo WHERE p.Vlastny AND %5");
    const QString dokladPokladne = QStringLiteral(
        "SELECT d.ID, d.Cislo, d.Datum, z.Znak AS CUD, d.Popis, d.VarSymb, d.Suma, p.P FROM %1"
        " JOIN (SELECT pkl.ID, pkl.DennikCislo, pkl.Cislo, pkl.DatumVystav AS Datum, pkl.Ucel AS Popis,"
        " pkl.Cislo AS VarSymb, pkl.SumSDph AS Suma FROM tbPokladna pkl WHERE %2) d"
        " ON d.DennikCislo = p.Kniha AND d.ID = p.Doklad"
        " JOIN tbZoznamPokladna z ON z.Cislo = d.DennikCislo WHERE p.Vlastny AND %3");
    return QStringList{
        dokladFaktury.arg(sucty(kMaDat, QStringLiteral("51, 53"), QStringLiteral("53"), QStringLiteral("< 0")),
                          QStringLiteral("51, 53"), kPlatna, kNieZalohova, lisi),
        dokladFaktury.arg(sucty(kDal, QStringLiteral("50, 52"), QStringLiteral("52"), QStringLiteral("< 0")),
                          QStringLiteral("50, 52"), kPlatna, kNieZalohova, lisi),
        dokladPokladne.arg(sucty(kMaDat, pokladne, QStringLiteral("NULL"), QStringLiteral(">= 0")), prijem(true), lisi),
        dokladPokladne.arg(sucty(kDal, pokladne, QStringLiteral("NULL"), QStringLiteral(">= 0")), prijem(false), lisi),
    }
        .join(QStringLiteral(" UNION ALL "));
}

// Entries through the document's own book naming it on the wrong side.
inline QString zleZauctovane()
{
    QStringList casti;
    for (bool p : {true, false})
        casti << pokladna() + prijem(p) + QStringLiteral(" AND ")
                + zapis(p ? kDal : kMaDat, QStringLiteral("pkl"), QStringLiteral("+u.CezKniha = pkl.DennikCislo"));
    for (int kniha : {50, 51, 52, 53})
        casti << faktury() + QStringLiteral("kf.DennikCislo = %1 AND %2 AND ").arg(QString::number(kniha), kPlatna)
                + zapis(ina(vlastna(kniha)), QStringLiteral("kf"),
                        QStringLiteral("+u.Dennik_FK = %1 AND +u.CezKniha = %1").arg(kniha));
    return casti.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 2, 4, 1");
}

// Invoices that no entry outside the invoice journals pays (on the paying
// side) or offsets (on the own side, against the matching book).
inline QString neuhradene()
{
    const QString mimo = QStringLiteral("u.Dennik_FK NOT IN (50, 51, 52, 53)");
    QStringList casti;
    const std::pair<int, int> knihy[] = {{50, 52}, {51, 53}, {52, 50}, {53, 51}};
    for (const auto& [kniha, protiKniha] : knihy) {
        const Strana& platiaca = ina(vlastna(kniha));
        casti << faktury() + QStringLiteral("kf.DennikCislo = %1 AND %2 AND NOT ").arg(QString::number(kniha), kPlatna)
                + zapis(platiaca, QStringLiteral("kf"), mimo) + QStringLiteral(" AND NOT ")
                + zapis(vlastna(kniha), QStringLiteral("kf"),
                        QStringLiteral("u.%1 = %2 AND ").arg(QLatin1String(platiaca.kniha)).arg(protiKniha) + mimo);
    }
    return QStringLiteral("SELECT * FROM (") + casti.join(QStringLiteral(" UNION ALL "))
        + QStringLiteral(") ORDER BY substr(Datum, 1, 4), CUD, Cislo, ID");
}

// Invoices with a payment or offset whose paid amount U (the paying side's
// entries not made through an invoice book, and the own side's offsets
// against a document of its kind, each to the cent, summed in one grouped
// pass each) is not their total: open or overpaid; with lenNadmerne
// overpaid alone (the closing's check).
inline QString ciastocneUhradene(bool lenNadmerne = false)
{
    const auto cast = [lenNadmerne](bool vystavene) {
        const QString knihy = vystavene ? QStringLiteral("51, 53") : QStringLiteral("50, 52");
        const Strana& platiaca = vystavene ? kDal : kMaDat;
        const Strana& vlastnaStrana = ina(platiaca);
        const QString sucet = QStringLiteral(
            "(SELECT u.%1 AS Kniha, u.%2 AS Doklad, total(round(u.Ciastka, 2)) AS U FROM tbUctovDennik u"
            " WHERE u.%1 IN (%3) AND u.%4 AND NOT (u.CezKniha BETWEEN 50 AND 53) GROUP BY 1, 2) %5");
        const QString u = QStringLiteral("(coalesce(p1.U, 0) + coalesce(p2.U, 0))");
        const QString suma = QStringLiteral("round(abs(coalesce(kf.SumSDph, 0)), 2)");
        return QStringLiteral("SELECT kf.ID, kf.Cislo, kf.DatumZaknihovania AS Datum, z.Znak AS CUD, kf.Popis,"
                              " kf.VarSymb, kf.SumSDph AS Suma, abs(%1) AS U FROM tbKnihFaktur kf"
                              " JOIN tbZoznamKnihaFaktur z ON z.Cislo = kf.DennikCislo"
                              " LEFT JOIN %2 ON p1.Kniha = kf.DennikCislo AND p1.Doklad = kf.ID"
                              " LEFT JOIN %3 ON p2.Kniha = kf.DennikCislo AND p2.Doklad = kf.ID"
                              " WHERE kf.DennikCislo IN (%4) AND %5 AND %6"
                              " AND (p1.Kniha IS NOT NULL OR p2.Kniha IS NOT NULL)"
                              " AND (%8abs(%1) - %7 > 0.005)")
            .arg(u,
                 sucet.arg(QLatin1String(platiaca.kniha), QLatin1String(platiaca.doklad), knihy,
                           QLatin1String(vlastnaStrana.kniha) + QStringLiteral(" IS NOT NULL"), QStringLiteral("p1")),
                 sucet.arg(QLatin1String(vlastnaStrana.kniha), QLatin1String(vlastnaStrana.doklad), knihy,
                           QLatin1String(platiaca.kniha) + QStringLiteral(" IN (") + knihy + QLatin1Char(')'),
                           QStringLiteral("p2")),
                 knihy, kPlatna, kNieZalohova, suma)
            .arg(lenNadmerne ? QString() : suma + QStringLiteral(" - abs(") + u + QStringLiteral(") > 0.005 OR "));
    };
    return cast(true) + QStringLiteral(" UNION ALL ") + cast(false);
}

// Invoices named on their own side by an entry of another journal than
// their posting's, other than the journal left out, and no offset against
// the matching book.
inline QString zleUhradene()
{
    QStringList casti;
    const std::tuple<int, int, int> knihy[] = {{50, 52, 51}, {51, 53, 51}, {52, 50, 52}, {53, 51, 53}};
    for (const auto& [kniha, protiKniha, vynechany] : knihy) {
        const Strana& s = vlastna(kniha);
        casti << faktury() + QStringLiteral("kf.DennikCislo = %1 AND %2 AND ").arg(QString::number(kniha), kPlatna)
                + zapis(s, QStringLiteral("kf"),
                        QStringLiteral("u.Dennik_FK <> u.CezKniha AND u.Dennik_FK <> %1 AND u.%2 IS NOT %3")
                            .arg(QString::number(vynechany), QLatin1String(ina(s).kniha), QString::number(protiKniha)));
    }
    return casti.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 2, 4, 1");
}

} // namespace bench::kontroly
