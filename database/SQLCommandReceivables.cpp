#include "SQLCommandReceivables.h"

namespace {

// The invoice with its partner; SumSDph is what is still to be paid, not
// rounded here: the payment order rounds it to the cent as every statutory
// file does. The flags count null as false. An invoice whose partner is gone
// drops out.
const QString kColumns = QStringLiteral(
    "SELECT kf.ID, kf.Cislo, kf.SumBezDph, kf.SumaDph,"
    " kf.SumSDph - coalesce(kf.Uhrada, 0) AS SumSDph,"
    " kf.VarSymb, kf.SpecSymb, kf.KonsSymb, kf.ObchPartn_FK,"
    " op.Nazov, op.Account, op.Code, op.Iban, op.Bic"
    " FROM tbKnihFaktur kf JOIN tbObchPart op ON op.ID = kf.ObchPartn_FK");

// The ID breaks ties of equal numbers, so that the order is always the same.
const QString kOrder = QStringLiteral(" ORDER BY kf.Cislo, kf.ID");

} // namespace

db::Statement SQLReceivablesCommands::getNeuhradenePrijateFaktury() const
{
    // The open amount is compared to the cent: an invoice paid in full by
    // several payments must not show a remainder below the cent.
    return {kColumns
                + QStringLiteral(" WHERE kf.DennikCislo = 50 AND coalesce(kf.Storno, 0) = 0"
                                 " AND coalesce(kf.Zalohova, 0) = 0 AND coalesce(kf.OldYear, 0) = 0"
                                 " AND RoundD(kf.SumSDph - coalesce(kf.Uhrada, 0), 2) > 0")
                + kOrder,
            {},
            {}};
}

db::Statement SQLReceivablesCommands::getPrevodnyPrikazFaktury(const QList<qint32>& ids) const
{
    db::Statement st;
    const QList<qint64> list(ids.cbegin(), ids.cend());
    st.sql = kColumns + QStringLiteral(" WHERE kf.ID IN (%1)").arg(db::idPlaceholders(list, st.positional)) + kOrder;
    return st;
}
