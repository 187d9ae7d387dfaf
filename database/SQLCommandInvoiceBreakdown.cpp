/*
 * Builds the statements that list VAT types, find the zero VAT rate and delete one breakdown row
 * by ID.
 */
#include "SQLCommandInvoices.h"

using sqlcmd::Kind;

namespace {

const QString kRozpis = QStringLiteral("tbRozpisDPH");

} // namespace

db::Statement SQLInvoiceCommands::getTbDanPolozky() const
{
    return {QStringLiteral("SELECT Typ, Popis FROM tbDanPolozky ORDER BY Typ"), {}, {}};
}

// Of several active zero rates the lowest ID wins; without one, no row comes back.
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
