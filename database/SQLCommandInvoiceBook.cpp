/*
 * Builds the invoice book's statements for checking a journal number, counting a document's VAT
 * rows and deleting a document with its dependent rows.
 */
#include "SQLCommandInvoices.h"

using sqlcmd::Kind;

// ---- invoice book commands --------------------------------------------------------

db::Statement SQLInvoiceCommands::getCountZoznDennikByCislo(const QString& Cislo) const
{
    // Journal numbers are two-digit texts ("50").
    return {QStringLiteral("SELECT COUNT(ID) AS num FROM tbZoznDennik WHERE Cislo = ?"), {Cislo}, {}};
}

db::Statement SQLInvoiceCommands::getCountRozpisDPHDokladu(const QString& TableID, const QString& TableInID) const
{
    // TableID holds the book number and TableInID the document's ID, as the delete below shows.
    return {QStringLiteral("SELECT COUNT(*) AS num FROM tbRozpisDPH WHERE TableID = ? AND TableInID = ?"),
            {sqlcmd::toValue(TableID, Kind::Number), sqlcmd::toValue(TableInID, Kind::Number)},
            {}};
}

db::Script SQLInvoiceCommands::getDeleteKnihaFaktur(const QString& DennikCislo, const QString& ID) const
{
    // Both values are converted once and shared by the statements, but their order differs: book
    // 50 and ID 7 bind as 50, 7 for tbRozpisDPH and as 7, 50 for tbKnihFaktur.
    const QVariant book = sqlcmd::toValue(DennikCislo, Kind::Number);
    const QVariant id = sqlcmd::toValue(ID, Kind::Number);
    // Nothing of the document stays behind for a later document that takes its ID.
    return {
        {QStringLiteral("DELETE FROM tbJednotkyPreRozpis WHERE FakturaID_FK = ?"), {id}, {}},
        {QStringLiteral("DELETE FROM tbRozpisDPH WHERE TableID = ? AND TableInID = ?"), {book, id}, {}},
        {QStringLiteral("DELETE FROM tbKnihFaktur WHERE ID = ? AND DennikCislo = ?"), {id, book}, {}},
    };
}
