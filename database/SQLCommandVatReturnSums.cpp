#include "SQLCommandVatReturn.h"
#include "SQLCommandReportsInternal.h"

namespace {

// The documents of the period as (book, number), ?1 FROM and ?2 TO (ISO,
// TO excluded): invoices of every book, without advance, cancelled and
// carried-over ones, and cash documents of every cash book, both posted and
// by their posting date, as the control statement takes them.
const QString kDoklady = QStringLiteral(
    "SELECT DennikCislo, ID FROM tbKnihFaktur"
    " WHERE coalesce(Zalohova, 0) = 0 AND coalesce(Storno, 0) = 0 AND coalesce(OldYear, 0) = 0"
    " AND DatumZauct >= ?1 AND DatumZauct < ?2"
    " UNION ALL"
    " SELECT DennikCislo, ID FROM tbPokladna"
    " WHERE DatumZauct >= ?1 AND DatumZauct < ?2");

// A breakdown row marked OdpDan counts half of its tax; its base counts whole.
const QString kDanVazena = QStringLiteral("rdph.SumaDPH * iif(coalesce(rdph.OdpDan, 0) = 1, 0.5, 1)");

// The breakdown rows of the period's documents, matched on book and number.
// A membership test rather than a join: with most of a year's documents in
// the period (a quarter, the first months) one pass over the breakdowns
// beats a lookup per document, and a short period costs no more than that
// pass. Each breakdown row counts once.
const QString kRozpisDokladov = QStringLiteral(" FROM tbRozpisDPH rdph WHERE (rdph.TableID, rdph.TableInID) IN (")
    + kDoklady + QLatin1Char(')');

bool bounds(const QString& dtfrom, const QString& dtto, QVariantList& values)
{
    QVariant from, to;
    if (!sqlcmd::reports::periodBounds(dtfrom, dtto, from, to))
        return false;
    values = {from, to};
    return true;
}

} // namespace

db::Statement SQLVatReturnCommands::getSumFromRospisDPHByDanTyp(const QString& column, const QString& DanTyp,
                                                                const QString& dtfrom, const QString& dtto) const
{
    QString expression;
    if (column.compare(QStringLiteral("SumaDPH"), Qt::CaseInsensitive) == 0)
        expression = kDanVazena;
    else if (column.compare(QStringLiteral("ZakladDane"), Qt::CaseInsensitive) == 0)
        expression = QStringLiteral("rdph.ZakladDane");
    else
        return {};
    db::Statement st;
    if (!bounds(dtfrom, dtto, st.positional))
        return {};
    st.positional << DanTyp;
    st.sql = QStringLiteral("SELECT SUM(") + expression + QStringLiteral(") AS ii") + kRozpisDokladov
        + QStringLiteral(" AND rdph.DanTyp = ?3");
    return st;
}

db::Statement SQLVatReturnCommands::getSumyRozpisDPHPodlaDanTyp(const QString& dtfrom, const QString& dtto) const
{
    db::Statement st;
    if (!bounds(dtfrom, dtto, st.positional))
        return {};
    st.sql = QStringLiteral("SELECT rdph.DanTyp AS DanTyp, SUM(rdph.ZakladDane) AS ZakladDane, SUM(") + kDanVazena
        + QStringLiteral(") AS SumaDPH") + kRozpisDokladov + QStringLiteral(" GROUP BY rdph.DanTyp");
    return st;
}

db::Statement SQLVatReturnCommands::getSumyRozpisDPHPodlaDanTypPlne(const QString& dtfrom, const QString& dtto) const
{
    db::Statement st;
    if (!bounds(dtfrom, dtto, st.positional))
        return {};
    st.sql = QStringLiteral("SELECT rdph.DanTyp AS DanTyp, SUM(rdph.ZakladDane) AS ZakladDane,"
                            " SUM(rdph.SumaDPH) AS SumaDPH")
        + kRozpisDokladov + QStringLiteral(" GROUP BY rdph.DanTyp");
    return st;
}
