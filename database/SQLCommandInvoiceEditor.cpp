/*
 * Builds the invoice editor's statements: a book's settings, look-ups among the other documents,
 * and the journal entries of a document's own posting. Values are bound in the order of the
 * question marks. The count and the update of those entries share one WHERE text, so both select
 * by the same rule.
 */
#include "SQLCommandInvoices.h"

using sqlcmd::Kind;

// ---- invoice editor -----------------------------------------------------------

db::Statement SQLInvoiceCommands::getCislovanieKnihaFaktur(const QString& DennikCislo) const
{
    // Should several rows bear the book's number, the one with the lowest ID answers.
    return {QStringLiteral("SELECT Cislovanie FROM tbZoznamKnihaFaktur WHERE Cislo = ? ORDER BY ID LIMIT 1"),
            {sqlcmd::toValue(DennikCislo, Kind::Number)},
            {}};
}

db::Statement SQLInvoiceCommands::getSoZaUctovanimKnihaFaktur(const QString& DennikCislo) const
{
    return {QStringLiteral("SELECT SoZaUctovanim FROM tbZoznamKnihaFaktur WHERE Cislo = ? ORDER BY ID LIMIT 1"),
            {sqlcmd::toValue(DennikCislo, Kind::Number)},
            {}};
}

// The edited document is left out by its ID. A NULL bound there would match no row, as NOT (ID =
// NULL) is NULL.
db::Statement SQLInvoiceCommands::getDatumVystavByCisloKnihaFaktur(const QString& DennikCislo,
                                                                   const QString& Cislo, const QString& ID) const
{
    return {QStringLiteral("SELECT DatumVystav FROM tbKnihFaktur WHERE DennikCislo = ? AND Cislo = ?"
                           " AND NOT (ID = ?) ORDER BY ID"),
            {sqlcmd::toValue(DennikCislo, Kind::Number), Cislo, sqlcmd::toValue(ID, Kind::Number)},
            {}};
}

// Counts across all books, cancelled documents included, since neither is tested.
db::Statement SQLInvoiceCommands::getCountVarSymbKnihaFaktur(const QString& ID, const QString& VarSymb) const
{
    return {QStringLiteral("SELECT COUNT(ID) AS num FROM tbKnihFaktur WHERE NOT (ID = ?) AND VarSymb = ?"),
            {sqlcmd::toValue(ID, Kind::Number), VarSymb},
            {}};
}

namespace {

// The entries a received document's own posting wrote: through book 50 or
// 52, the document on the credit side. The side's book counts too: a credit
// side may name a cash document whose ID equals the invoice's.
const char* const kVlastneZaznamy =
    " WHERE Pr_Fakt_FK = ? AND Pr_FaktKnih = ? AND (CezKniha = 50 OR CezKniha = 52)";

} // namespace

// For document 7 of book 50, an entry with Pr_Fakt_FK 7 and Pr_FaktKnih 50 counts only if CezKniha
// is 50 or 52.
db::Statement SQLInvoiceCommands::getCountPrVarSymbUctovDennik(const QString& DennikCislo, const QString& ID) const
{
    return {QStringLiteral("SELECT COUNT(ID) AS num FROM tbUctovDennik") + QLatin1String(kVlastneZaznamy),
            {sqlcmd::toValue(ID, Kind::Number), sqlcmd::toValue(DennikCislo, Kind::Number)},
            {}};
}

db::Statement SQLInvoiceCommands::getUpdatePrVarSymbUctovDennik(const QString& DennikCislo, const QString& ID,
                                                                const QString& VarSymb) const
{
    // The SET mark precedes those of the shared WHERE, so VarSymb is bound first, then the ID,
    // then the book.
    return {QStringLiteral("UPDATE tbUctovDennik SET Pr_VarSymb = ?") + QLatin1String(kVlastneZaznamy),
            {sqlcmd::toValueOrNull(VarSymb, Kind::Text), sqlcmd::toValue(ID, Kind::Number),
             sqlcmd::toValue(DennikCislo, Kind::Number)},
            {}};
}
