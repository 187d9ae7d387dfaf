#pragma once
#include "SQLCommandBase.h"

// The invoice book (tbKnihFaktur), the line items of issued invoices
// (tbJednotkyPreRozpis) and the VAT breakdown of documents (tbRozpisDPH).
// Values arrive as the texts the forms hold and are bound, never written into
// the SQL. Parameters named tbName must be plain table names (a leading '#'
// allowed for work tables); anything else throws platform::ConvertError.
// The getInsertInto... saves take an empty ID for a new row and the row's ID
// for an edit (see SQLCommandBase.h); the work-table save is the exception:
// it updates the row with its ID or adds it when the table has none.
class SQLInvoiceCommands {
public:
    // ---- invoice book -------------------------------------------------
    db::Statement getTbKnihaFakturMaxID(const QString& tbName) const;

    // Grid of a book of received (50, 52) or issued (51, 53) documents: one
    // row per non-cancelled document with its partner, the amount paid on it
    // (Uhrada) and its latest payment entry (UctCislo, Dennik_FK, Datum).
    // witholdyera and Zalohova are the form's conditions
    // "(OldYear=True or OldYear=False)", "( OldYear=False)",
    // "( Zalohova = True)", "( Zalohova = False)" (any "or" of
    // <column>=True/False); the received book lists advance and regular
    // documents together and ignores Zalohova. A non-empty lastId selects
    // the documents above it (insertEdit) or exactly that one.
    db::Statement getTbKnihaFakturByFakturDobropPrij(const QString& DennikCislo, const QString& lastId,
                                                     const QString& witholdyera, const QString& Zalohova,
                                                     bool insertEdit) const;
    db::Statement getTbKnihaFakturByFakturDobropVystav(const QString& DennikCislo, const QString& lastId,
                                                       const QString& witholdyera, const QString& Zalohova,
                                                       bool insertEdit) const;

    // One document with its partner (inner join: no partner, no row).
    db::Statement gettbKnihaFakturByID(const QString& id) const;

    // The save of a document: an empty ID inserts a new one under the next
    // ID, a given ID updates that one (see SQLCommandBase.h). With
    // canPrecislovat, a new document
    // also moves its book's numbering (book 54 for advance invoices) to the
    // number after Cislo, never backwards; a Cislo that is not a whole
    // number leaves the numbering alone.
    db::Script getInsertIntoKnihaFaktur(
        const QString& ID, const QString& DennikCislo, const QString& Cislo, const QString& DatumZaknihovania,
        const QString& DatumPrian, const QString& DatumVystav, const QString& DatumDodania,
        const QString& DatVyhot, const QString& DatumSplat, const QString& DatumZauct, const QString& SumBezDph,
        const QString& SumSDph, const QString& SumaDph, const QString& VarSymb, const QString& SpecSymb,
        const QString& CisloDokladu, const QString& KonsSymb, const QString& CisloObjednavky,
        const QString& Popis, const QString& ObchPartn_FK, const QString& HoreText, const QString& DoleText,
        const QString& VystavilPriezviskoMeno, const QString& VystavilTelefon, const QString& FormaUhrady,
        const QString& DodaciListCislo, const QString& OldYear, const QString& Storno, const QString& Zalohova,
        const QString& Zahranicne, const QString& Nezdanitelna, const QString& tbName,
        bool canPrecislovat) const;

    // Update only, for a document that already exists in the next year.
    db::Statement getUpdateKnihaFakturPriPrechNovyRok(
        const QString& ID, const QString& DennikCislo, const QString& Cislo, const QString& DatumZaknihovania,
        const QString& DatumPrian, const QString& DatumVystav, const QString& DatumDodania,
        const QString& DatVyhot, const QString& DatumSplat, const QString& DatumZauct, const QString& SumBezDph,
        const QString& SumSDph, const QString& SumaDph, const QString& VarSymb, const QString& SpecSymb,
        const QString& CisloDokladu, const QString& KonsSymb, const QString& CisloObjednavky,
        const QString& Popis, const QString& ObchPartn_FK, const QString& HoreText, const QString& DoleText,
        const QString& VystavilPriezviskoMeno, const QString& VystavilTelefon, const QString& FormaUhrady,
        const QString& DodaciListCislo, const QString& OldYear, const QString& Storno, const QString& Zalohova,
        const QString& Zahranicne, const QString& Nezdanitelna, const QString& tbName) const;

    // ---- invoice line items -------------------------------------------
    db::Statement getTbJednotkyPreRozpisMaxID(const QString& tbName) const;

    // The save of a line (empty ID: new, see SQLCommandBase.h). Druh and PovrchUpr are written only with
    // CanAddDatas (only that organisation's tables have the columns).
    db::Statement getInsertIntoJednotkyPreRozpis(const QString& ID, const QString& FakturaID_FK,
                                                 const QString& NazovPolozky, const QString& Mnozstvo,
                                                 const QString& JednotkovaCena, const QString& SadzbaDPH,
                                                 const QString& SumaDPH, const QString& CenaBezDPH,
                                                 const QString& DanTyp, const QString& Druh,
                                                 const QString& PovrchUpr, const QString& PrenesDanPov,
                                                 const QString& tbName, bool CanAddDatas) const;
    db::Statement getUpdateJednotkyPreRozpisPriPrechNovyRok(const QString& ID, const QString& FakturaID_FK,
                                                            const QString& NazovPolozky, const QString& Mnozstvo,
                                                            const QString& JednotkovaCena,
                                                            const QString& SadzbaDPH, const QString& SumaDPH,
                                                            const QString& CenaBezDPH, const QString& DanTyp,
                                                            const QString& Druh, const QString& PovrchUpr,
                                                            const QString& PrenesDanPov, const QString& tbName,
                                                            bool CanAddDatas) const;

    // Removes lines never filled in (no quantity, price, rate or name) and
    // VAT breakdown rows without base, rate and VAT.
    db::Script getDeleteEmthyRowsTbJednotkyPreRozpis() const;

    // ---- VAT breakdown --------------------------------------------------
    // The rows of one document; with a stamp only those changed after it.
    db::Statement getRozpisDPH(const QString& TableID, const QString& TableInID,
                               const QString& lastModifiedDateTime) const;
    db::Statement getTbRozpisDPHMaxID() const;

    db::Statement getInsertIntotbRozpisDPH(const QString& ID, const QString& TableID, const QString& TableInID,
                                           const QString& Popis, const QString& ZakladDane,
                                           const QString& SadzdbaDane, const QString& SumaDPH,
                                           const QString& SadzbaDPHID, const QString& DanTyp,
                                           const QString& PrenesDanPov, const QString& OdpDan,
                                           const QString& tbName) const;
    // The same save into the breakdown's work table, which has no key and
    // holds the base and the VAT as texts.
    db::Script getInsertIntoTemptbRozpisDPH(const QString& ID, const QString& TableID, const QString& TableInID,
                                            const QString& Popis, const QString& ZakladDane,
                                            const QString& SadzdbaDane, const QString& SumaDPH,
                                            const QString& SadzbaDPHID, const QString& DanTyp,
                                            const QString& PrenesDanPov, const QString& OdpDan,
                                            const QString& tbName) const;
    // Update only; PrenesDanPov and OdpDan keep their values.
    db::Statement getUpdatetbRozpisDPHPriPrechNovyRok(const QString& ID, const QString& TableID,
                                                      const QString& TableInID, const QString& Popis,
                                                      const QString& ZakladDane, const QString& SadzdbaDane,
                                                      const QString& SumaDPH, const QString& SadzbaDPHID,
                                                      const QString& DanTyp, const QString& tbName) const;
    // The same values for every row of the listed documents ("12,15,16")
    // of book TableID.
    db::Statement getUpdateTbRozpisDPHMoreRows(const QString& TableID, const QString& Popis,
                                               const QString& ZakladDane, const QString& SadzdbaDane,
                                               const QString& SumaDPH, const QString& SadzbaDPHID,
                                               const QString& DanTyp, const QString& parIdListString,
                                               const QString& tbName) const;
    db::Statement getDeleteEmthyRowsTbSadzbaDPH() const;
};
