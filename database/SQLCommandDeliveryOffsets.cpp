/*
 * Builds the SQL for mutual offsets, delivery notes and a few invoice lookups, and hands it back
 * as text with the values for its ? marks; nothing is run here and the class keeps no state. Lists
 * and edit forms read a header through the three helpers below, which join the partner, while
 * saves, deletes by ID and next-ID queries go through sqlcmd. A document is one header row plus
 * detail rows that carry its ID. For a new document the header therefore has to be saved first,
 * and the ID that save returns goes into each detail row.
 */
#include "SQLCommandDeliveryOffsets.h"

using sqlcmd::Col;
using sqlcmd::Kind;

namespace {

// The partner's columns after a header's own: its ID renamed, so that the
// header keeps "ID".
const QString kPartner = QStringLiteral(
    "op.ID AS ID_1, op.Nazov, op.Ico, op.Dic, op.Account, op.Code, op.Bic, op.Iban, op.DicDph, op.Zastupca,"
    " op.Ulica, op.OrientacneCislo, op.SupisneCislo, op.Psc, op.Obec, op.TelCislo, op.MobCislo, op.EMail,"
    " op.IsPlatDph");

// An inner join, so a header whose ObchPartn_FK matches no tbObchPart row is left out of both the
// list and the edit query. The two print queries use a left join and still return it. The text
// ends after the join condition, so that callers can add their own WHERE.
QString headerSelect(const QString& table, const QString& alias)
{
    // With tbDodacList and dl this gives "SELECT dl.*, op.ID AS ID_1, ... FROM tbDodacList dl JOIN
    // tbObchPart op ON dl.ObchPartn_FK = op.ID". The three texts go in through one arg call, which
    // fills all the markers in a single pass, so an inserted text is not searched for markers
    // again.
    return QStringLiteral("SELECT %2.*, %3 FROM %1 %2 JOIN tbObchPart op ON %2.ObchPartn_FK = op.ID")
        .arg(table, alias, kPartner);
}

db::Statement headersAbove(const QString& table, const QString& alias, const QString& lastId)
{
    db::Statement st{headerSelect(table, alias), {}, {}};
    // The column needs its alias: both joined tables have an ID, and a bare name would be
    // ambiguous.
    sqlcmd::addFilter(st, alias + QStringLiteral(".ID > ?"), lastId, Kind::Number);
    // The order goes on last because SQL takes WHERE before ORDER BY. Ascending IDs also let a
    // caller pass the ID of the last row it holds as the next lastId.
    st.sql += QStringLiteral(" ORDER BY %1.ID").arg(alias);
    return st;
}

db::Statement headerById(const QString& table, const QString& alias, const QString& id)
{
    // The alias in the condition picks the header's ID, not the partner's. An ID that matches
    // nothing gives an empty result, not an error.
    return {headerSelect(table, alias) + QStringLiteral(" WHERE %1.ID = ?").arg(alias),
            {sqlcmd::toValue(id, Kind::Number)},
            {}};
}

} // namespace

// ---- mutual offsets ---------------------------------------------------------------------------

db::Statement SQLDeliveryOffsetsCommands::getTbVzajomZapoc(const QString& lastId) const
{
    return headersAbove(QStringLiteral("tbVzajomZapoc"), QStringLiteral("vzp"), lastId);
}

db::Statement SQLDeliveryOffsetsCommands::getTbVzajomZapocPriEdit(const QString& idTemp) const
{
    return headerById(QStringLiteral("tbVzajomZapoc"), QStringLiteral("vzp"), idTemp);
}

// Don't pass this number on as the Id of a save: a filled Id means an update of an existing row,
// and a new offset is saved with an empty one. Two forms open at once can be shown the same
// number.
db::Statement SQLDeliveryOffsetsCommands::getTbVzajomZapocMaxID() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbVzajomZapoc"));
}

db::Statement SQLDeliveryOffsetsCommands::getInsertIntoTbVzajomZapoc(const QString& Id, const QString& Cislo,
                                                                     const QString& ObchPartn_FK,
                                                                     const QString& Datum, const QString& SumPoh,
                                                                     const QString& SumZav) const
{
    // Datum is bound twice, as a date for Datum and without a kind for DatStr, so one argument
    // sets both columns and they can't be given different days. SumPoh and SumZav are stored as
    // passed in; nothing here adds them up from the documents.
    return sqlcmd::saveStatement(QStringLiteral("tbVzajomZapoc"), Id,
                                 {{QStringLiteral("Cislo"), Cislo},
                                  {QStringLiteral("ObchPartn_FK"), ObchPartn_FK, Kind::Number},
                                  {QStringLiteral("Datum"), Datum, Kind::Date},
                                  {QStringLiteral("DatStr"), Datum},
                                  {QStringLiteral("SumPoh"), SumPoh, Kind::Number},
                                  {QStringLiteral("SumZav"), SumZav, Kind::Number}});
}

// Both conditions are needed: the two sides of an offset share one table and differ only in
// DennikCislo. For offset 7, "51" and "50" are two separate calls.
db::Statement SQLDeliveryOffsetsCommands::getSelectFromTbVzajomZapocRozpisByVzajomZapoc_FK_PK(
    const QString& VzajomZapoc_FK_PK, const QString& DennikCislo) const
{
    return {QStringLiteral("SELECT * FROM tbVzajomZapocRozpis WHERE VzajomZapoc_FK_PK = ? AND DennikCislo = ?"
                           " ORDER BY ID"),
            {sqlcmd::toValue(VzajomZapoc_FK_PK, Kind::Number), sqlcmd::toValue(DennikCislo, Kind::Number)},
            {}};
}

db::Statement SQLDeliveryOffsetsCommands::getTbVzajomZapocRozpisMaxID() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbVzajomZapocRozpis"));
}

db::Statement SQLDeliveryOffsetsCommands::getInsertIntoTbVzajomZapocRozpis(
    const QString& Id, const QString& VzajomZapoc_FK_PK, const QString& Fakt_FK, const QString& DennikCislo,
    const QString& Cislo, const QString& DatumVystav, const QString& VarSymb, const QString& Zapocitane,
    const QString& SumSDph) const
{
    // VzajomZapoc_FK_PK must be the ID of an offset already saved, and DennikCislo decides which
    // side the row is later read back on. With another book number the row would be missing from
    // both sides, though deleting the offset would still remove it.
    return sqlcmd::saveStatement(QStringLiteral("tbVzajomZapocRozpis"), Id,
                                 {{QStringLiteral("VzajomZapoc_FK_PK"), VzajomZapoc_FK_PK, Kind::Number},
                                  {QStringLiteral("Fakt_FK"), Fakt_FK, Kind::Number},
                                  {QStringLiteral("DennikCislo"), DennikCislo, Kind::Number},
                                  {QStringLiteral("Cislo"), Cislo},
                                  {QStringLiteral("DatumVystav"), DatumVystav, Kind::Date},
                                  {QStringLiteral("VarSymb"), VarSymb},
                                  {QStringLiteral("Zapocitane"), Zapocitane, Kind::Number},
                                  {QStringLiteral("SumSDph"), SumSDph, Kind::Number}});
}

db::Script SQLDeliveryOffsetsCommands::getDeleteTbVzajomZapoc(const QString& Id) const
{
    // The documents first: left behind they would come back in a later
    // offset of the same ID.
    return {{QStringLiteral("DELETE FROM tbVzajomZapocRozpis WHERE VzajomZapoc_FK_PK = ?"),
             {sqlcmd::toValue(Id, Kind::Number)},
             {}},
            sqlcmd::deleteById(QStringLiteral("tbVzajomZapoc"), Id)};
}

// Removes one document only. The statement leaves SumPoh and SumZav of the offset as they were, so
// the header has to be saved again with new sums.
db::Statement SQLDeliveryOffsetsCommands::getDeleteTbVzajomZapocRozpis(const QString& Id) const
{
    return sqlcmd::deleteById(QStringLiteral("tbVzajomZapocRozpis"), Id);
}

// ---- delivery notes -------------------------------------------------------------------------

db::Statement SQLDeliveryOffsetsCommands::getTbDodacieList(const QString& lastId) const
{
    return headersAbove(QStringLiteral("tbDodacList"), QStringLiteral("dl"), lastId);
}

db::Statement SQLDeliveryOffsetsCommands::getTbDodacieListPriEdit(const QString& idTemp) const
{
    return headerById(QStringLiteral("tbDodacList"), QStringLiteral("dl"), idTemp);
}

db::Statement SQLDeliveryOffsetsCommands::getTbDodacListMaxID() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbDodacList"));
}

db::Statement SQLDeliveryOffsetsCommands::getInsertIntoTbDodacList(const QString& Id, const QString& Cislo,
                                                                   const QString& ObchPartn_FK,
                                                                   const QString& Datum,
                                                                   const QString& ZakazCislo) const
{
    // ObchPartn_FK has to point to an existing partner, or the saved note won't show up in
    // getTbDodacieList.
    return sqlcmd::saveStatement(QStringLiteral("tbDodacList"), Id,
                                 {{QStringLiteral("Cislo"), Cislo},
                                  {QStringLiteral("ObchPartn_FK"), ObchPartn_FK, Kind::Number},
                                  {QStringLiteral("Datum"), Datum, Kind::Date},
                                  {QStringLiteral("DatStr"), Datum},
                                  {QStringLiteral("ZakazCislo"), ZakazCislo}});
}

db::Statement SQLDeliveryOffsetsCommands::getTbDodacListByCislo(const QString& Cislo, const QString& Id) const
{
    // An unsaved note has no ID, so 0 stands in for it. A null there would make NOT (ID = ?)
    // unknown for each row, and no duplicate would be found. If row 3 carries the number, an empty
    // Id returns 3, while Id "3" returns nothing, so a note doesn't clash with itself.
    return {QStringLiteral("SELECT ID FROM tbDodacList WHERE Cislo = ? AND NOT (ID = ?)"),
            {Cislo, sqlcmd::toValue(Id.isEmpty() ? QStringLiteral("0") : Id, Kind::Number)},
            {}};
}

db::Script SQLDeliveryOffsetsCommands::getDeleteTbDodacList(const QString& Id) const
{
    // The lines first: left behind they would come back in a later note of
    // the same ID.
    return {{QStringLiteral("DELETE FROM tbDodacListRozpis WHERE DodacList_FK_PK = ?"),
             {sqlcmd::toValue(Id, Kind::Number)},
             {}},
            sqlcmd::deleteById(QStringLiteral("tbDodacList"), Id)};
}

// The note's ID goes out as DodacList_FK_PK, the name its goods lines use for the same value.
db::Statement SQLDeliveryOffsetsCommands::getDodaciListTlac(const QString& id) const
{
    // Left join: a note whose partner is gone still prints.
    return {QStringLiteral("SELECT dl.ID AS DodacList_FK_PK, dl.Cislo, dl.Datum, dl.ZakazCislo, %1, dl.DatStr"
                           " FROM tbDodacList dl LEFT JOIN tbObchPart op ON dl.ObchPartn_FK = op.ID WHERE dl.ID = ?")
                .arg(kPartner),
            {sqlcmd::toValue(id, Kind::Number)},
            {}};
}

db::Statement SQLDeliveryOffsetsCommands::getSelectFromTbDodacieListRozpisDodacList_FK_PK(
    const QString& DodacList_FK_PK) const
{
    return {QStringLiteral("SELECT * FROM tbDodacListRozpis WHERE DodacList_FK_PK = ? ORDER BY ID"),
            {sqlcmd::toValue(DodacList_FK_PK, Kind::Number)},
            {}};
}

db::Statement SQLDeliveryOffsetsCommands::getTbDodacieListRozpisTlac(const QString& DodacList_FK_PK) const
{
    // Shares the form's query, so a change to its columns or order changes the printed note too.
    return getSelectFromTbDodacieListRozpisDodacList_FK_PK(DodacList_FK_PK);
}

db::Statement SQLDeliveryOffsetsCommands::getTbDodacListRozpisMaxID() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbDodacListRozpis"));
}

db::Statement SQLDeliveryOffsetsCommands::getInsertIntoTbDodacListRozpis(
    const QString& Id, const QString& DodacList_FK_PK, const QString& KodTovaru, const QString& Nazov,
    const QString& Pocet, const QString& MernJedn, const QString& JednotkovaCena, const QString& SadzbaDPH,
    const QString& SumaDPH) const
{
    // DodacList_FK_PK ties the line to its note, and both the line query and the note's delete
    // find it by that column alone.
    return sqlcmd::saveStatement(QStringLiteral("tbDodacListRozpis"), Id,
                                 {{QStringLiteral("DodacList_FK_PK"), DodacList_FK_PK, Kind::Number},
                                  {QStringLiteral("KodTovaru"), KodTovaru},
                                  {QStringLiteral("Nazov"), Nazov},
                                  {QStringLiteral("Pocet"), Pocet, Kind::Number},
                                  {QStringLiteral("MernJedn"), MernJedn},
                                  {QStringLiteral("JednotkovaCena"), JednotkovaCena, Kind::Number},
                                  {QStringLiteral("SadzbaDPH"), SadzbaDPH, Kind::Number},
                                  {QStringLiteral("SumaDPH"), SumaDPH, Kind::Number}});
}

db::Statement SQLDeliveryOffsetsCommands::getDeleteTbDodacListRozpis(const QString& Id) const
{
    return sqlcmd::deleteById(QStringLiteral("tbDodacListRozpis"), Id);
}

db::Statement SQLDeliveryOffsetsCommands::getObchPartnKnihFaktur(const QString& FaktID) const
{
    return {QStringLiteral("SELECT ObchPartn_FK FROM tbKnihFaktur WHERE ID = ?"),
            {sqlcmd::toValue(FaktID, Kind::Number)},
            {}};
}

db::Statement SQLDeliveryOffsetsCommands::getJednotkyPreRozpisFaktury(const QString& FaktID) const
{
    return {QStringLiteral("SELECT * FROM tbJednotkyPreRozpis WHERE FakturaID_FK = ? ORDER BY ID"),
            {sqlcmd::toValue(FaktID, Kind::Number)},
            {}};
}

db::Statement SQLDeliveryOffsetsCommands::getTbVzajomZapocByCislo(const QString& Cislo, const QString& Id) const
{
    // Works as getTbDodacListByCislo does, with 0 for an offset not yet saved.
    return {QStringLiteral("SELECT ID FROM tbVzajomZapoc WHERE Cislo = ? AND NOT (ID = ?)"),
            {Cislo, sqlcmd::toValue(Id.isEmpty() ? QStringLiteral("0") : Id, Kind::Number)},
            {}};
}

db::Statement SQLDeliveryOffsetsCommands::getTbKnihFakturByCisloDennik(const QString& Cislo,
                                                                       const QString& DennikCislo) const
{
    // The same number may occur in more than one book, hence the second condition. Several rows
    // can still come back, lowest ID first.
    return {QStringLiteral("SELECT * FROM tbKnihFaktur WHERE Cislo = ? AND DennikCislo = ? ORDER BY ID"),
            {Cislo, sqlcmd::toValue(DennikCislo, Kind::Number)},
            {}};
}

db::Statement SQLDeliveryOffsetsCommands::getTbKnihFakturByID(const QString& FaktID) const
{
    return {QStringLiteral("SELECT * FROM tbKnihFaktur WHERE ID = ?"), {sqlcmd::toValue(FaktID, Kind::Number)}, {}};
}
// For a missing partner the op columns are null, and the cast keeps SupisneCislo null as well.
db::Statement SQLDeliveryOffsetsCommands::getVzajomZapocTlac(const QString& id) const
{
    // Left join: an offset whose partner is gone still prints its number.
    return {QStringLiteral("SELECT vzp.ID, vzp.Cislo, vzp.Datum, vzp.DatStr, vzp.SumPoh, vzp.SumZav, op.Nazov, op.Ico,"
                           " op.DicDph, op.Ulica, op.OrientacneCislo, CAST(op.SupisneCislo AS TEXT) AS SupisneCislo,"
                           " op.Psc, op.Obec FROM tbVzajomZapoc vzp LEFT JOIN tbObchPart op ON op.ID = vzp.ObchPartn_FK"
                           " WHERE vzp.ID = ?"),
            {sqlcmd::toValue(id, Kind::Number)},
            {}};
}

db::Statement SQLDeliveryOffsetsCommands::getVzajomZapocRozpisTlac(const QString& VzajomZapoc_FK_PK,
                                                                   const QString& DennikCislo) const
{
    // Unlike the form's query, this sorts by Cislo; ID settles the order of equal numbers, so
    // repeated prints agree.
    return {QStringLiteral("SELECT * FROM tbVzajomZapocRozpis WHERE VzajomZapoc_FK_PK = ? AND DennikCislo = ?"
                           " ORDER BY Cislo, ID"),
            {sqlcmd::toValue(VzajomZapoc_FK_PK, Kind::Number), sqlcmd::toValue(DennikCislo, Kind::Number)},
            {}};
}
