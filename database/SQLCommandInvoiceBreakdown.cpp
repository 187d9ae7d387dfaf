#include "SQLCommandInvoices.h"

using sqlcmd::Kind;

namespace {

const QString kRozpis = QStringLiteral("tbRozpisDPH");

} // namespace

db::Statement SQLInvoiceCommands::getTbDanPolozky() const
{
    return {QStringLiteral("SELECT Typ, Popis FROM tbDanPolozky ORDER BY Typ"), {}, {}};
}

db::Statement SQLInvoiceCommands::getNulovaSadzbaDPHID() const
{
    return {QStringLiteral("SELECT ID FROM tbSadzDph WHERE AktivInactiv = 1 AND Sadzba = 0 ORDER BY ID LIMIT 1"),
            {},
            {}};
}

db::Statement SQLInvoiceCommands::getDeleteTbRozpisDPHByID(const QString& ID) const
{
    return sqlcmd::deleteById(kRozpis, ID);
}

db::Statement SQLInvoiceCommands::getReserveTbRozpisDPH(const QString& TableID, const QString& TableInID) const
{
    // The flags are written as 0 (logicals are never null); base, rate and
    // VAT stay null, which marks the row as a reservation.
    return sqlcmd::insertNewRow(kRozpis, {{QStringLiteral("TableID"), TableID, Kind::Number},
                                          {QStringLiteral("TableInID"), TableInID, Kind::Number},
                                          {QStringLiteral("PrenesDanPov"), QString(), Kind::Logical},
                                          {QStringLiteral("OdpDan"), QString(), Kind::Logical}});
}
