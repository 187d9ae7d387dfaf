#pragma once
#include "SQLCommandBase.h"

// The mutual offsets of receivables and payables (tbVzajomZapoc with its
// documents in tbVzajomZapocRozpis) and the delivery notes (tbDodacList with
// its goods lines in tbDodacListRozpis).
//
// The loaders join the partner: the header's own ID is "ID", the partner's
// "ID_1"; a date comes as Datum (ISO) and DatStr ("dd.MM.yyyy"). The saves
// are those of sqlcmd::saveStatement: an empty ID saves a new row under the
// next ID (RETURNING ID), any other updates that row and fails when it is
// gone. DatStr follows the Datum argument. No row is ever saved to reserve an
// ID: a form keeps its new rows until the save.
class SQLDeliveryOffsetsCommands {
public:
    // ---- mutual offsets -----------------------------------------------------
    // Every offset with its partner; with lastId, only those above it.
    db::Statement getTbVzajomZapoc(const QString& lastId) const;
    db::Statement getTbVzajomZapocPriEdit(const QString& idTemp) const;
    // "num": the next ID, for showing only.
    db::Statement getTbVzajomZapocMaxID() const;
    db::Statement getInsertIntoTbVzajomZapoc(const QString& Id, const QString& Cislo, const QString& ObchPartn_FK,
                                             const QString& Datum, const QString& SumPoh,
                                             const QString& SumZav) const;
    // The documents of one side of an offset: book "51" the receivables, "50" the payables.
    db::Statement getSelectFromTbVzajomZapocRozpisByVzajomZapoc_FK_PK(const QString& VzajomZapoc_FK_PK,
                                                                      const QString& DennikCislo) const;
    db::Statement getTbVzajomZapocRozpisMaxID() const;
    db::Statement getInsertIntoTbVzajomZapocRozpis(const QString& Id, const QString& VzajomZapoc_FK_PK,
                                                   const QString& Fakt_FK, const QString& DennikCislo,
                                                   const QString& Cislo, const QString& DatumVystav,
                                                   const QString& VarSymb, const QString& Zapocitane,
                                                   const QString& SumSDph) const;
    // An offset with its documents, in one script.
    db::Script getDeleteTbVzajomZapoc(const QString& Id) const;
    db::Statement getDeleteTbVzajomZapocRozpis(const QString& Id) const;
    // The print of one offset: its number, date and sums with its partner's
    // name and address (SupisneCislo as text).
    db::Statement getVzajomZapocTlac(const QString& id) const;
    // One side of the offset for the print, by document number.
    db::Statement getVzajomZapocRozpisTlac(const QString& VzajomZapoc_FK_PK, const QString& DennikCislo) const;

    // ---- delivery notes -------------------------------------------------------
    // Every note with its partner; with lastId, only those above it.
    db::Statement getTbDodacieList(const QString& lastId) const;
    db::Statement getTbDodacieListPriEdit(const QString& idTemp) const;
    db::Statement getTbDodacListMaxID() const;
    db::Statement getInsertIntoTbDodacList(const QString& Id, const QString& Cislo, const QString& ObchPartn_FK,
                                           const QString& Datum, const QString& ZakazCislo) const;
    // "ID" of the notes other than Id that carry the number Cislo (compared as typed).
    db::Statement getTbDodacListByCislo(const QString& Cislo, const QString& Id) const;
    // A note with its goods lines, in one script.
    db::Script getDeleteTbDodacList(const QString& Id) const;
    // The print of one note: DodacList_FK_PK, Cislo, Datum, ZakazCislo, the
    // partner's columns (its ID as ID_1) and DatStr.
    db::Statement getDodaciListTlac(const QString& id) const;
    db::Statement getSelectFromTbDodacieListRozpisDodacList_FK_PK(const QString& DodacList_FK_PK) const;
    // The same lines in ID order, for the print.
    db::Statement getTbDodacieListRozpisTlac(const QString& DodacList_FK_PK) const;
    db::Statement getTbDodacListRozpisMaxID() const;
    db::Statement getInsertIntoTbDodacListRozpis(const QString& Id, const QString& DodacList_FK_PK,
                                                 const QString& KodTovaru, const QString& Nazov,
                                                 const QString& Pocet, const QString& MernJedn,
                                                 const QString& JednotkovaCena, const QString& SadzbaDPH,
                                                 const QString& SumaDPH) const;
    db::Statement getDeleteTbDodacListRozpis(const QString& Id) const;
    // "ObchPartn_FK" of an invoice of the invoice book.
    db::Statement getObchPartnKnihFaktur(const QString& FaktID) const;
    // The items of an invoice (tbJednotkyPreRozpis) in ID order.
    db::Statement getJednotkyPreRozpisFaktury(const QString& FaktID) const;
    // ---- mutual offsets: checks and invoice lookups ---------------------------------
    // "ID" of the offsets other than Id that carry the number Cislo.
    db::Statement getTbVzajomZapocByCislo(const QString& Cislo, const QString& Id) const;
    // The invoices of a book with the number Cislo, in ID order.
    db::Statement getTbKnihFakturByCisloDennik(const QString& Cislo, const QString& DennikCislo) const;
    db::Statement getTbKnihFakturByID(const QString& FaktID) const;
};
