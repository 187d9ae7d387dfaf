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
    // (Uhrada) and its latest payment entry (UctCislo, Dennik_FK, Datum;
    // Datum null while what is paid comes to 0.00).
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

    // The same grid limited to the last pocet documents of the book in the
    // order of their numbers, the payments summed for those documents alone:
    // the rows a picker shows first. Fewer than pocet rows: the whole book.
    db::Statement getTbKnihaFakturKoniecKnihy(const QString& DennikCislo, const QString& witholdyera,
                                              const QString& Zalohova, int pocet) const;
    // The same grid limited to the documents of the IDs in doklady (a JSON
    // array), the payments summed for those documents alone.
    db::Statement getTbKnihaFakturDoklady(const QString& DennikCislo, const QString& witholdyera,
                                          const QString& Zalohova, const QString& doklady) const;

    // One document with its partner (inner join: no partner, no row).
    db::Statement gettbKnihaFakturByID(const QString& id) const;

    // The save of a document: an empty ID inserts a new one under the next
    // ID, a given ID updates that one (see SQLCommandBase.h) and keeps its
    // posting date (DatumZauct, DatZauStr), which only its postings set
    // (SQLJournalCommands::datumZauctDokladu). With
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
    // The same save of a work table's line whose values come converted
    // already: hodnota(column, kind) gives the column's value as a
    // sqlcmd::ColValue takes it (SourceRow::value). Nothing is made into a
    // text and back: the write-back of a long invoice saves hundreds.
    using HodnotaStlpca = std::function<std::optional<QVariant>(const QString& column, sqlcmd::Kind kind)>;
    db::Statement getInsertIntoJednotkyPreRozpis(const QString& ID, const QString& FakturaID_FK,
                                                 const HodnotaStlpca& hodnota, const QString& tbName,
                                                 bool CanAddDatas) const;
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
    // The same of a work table's breakdown row whose values come converted
    // already, TableInID given (see getInsertIntoJednotkyPreRozpis).
    db::Statement getInsertIntotbRozpisDPH(const QString& ID, const QString& TableInID, const HodnotaStlpca& hodnota,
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

    // ---- VAT breakdown forms (SQLCommandInvoiceBreakdown.cpp) ---------------
    // The VAT types offered for a breakdown row: Typ, Popis, ordered by Typ.
    db::Statement getTbDanPolozky() const;
    // The ID of the active 0 % rate of tbSadzDph (the lowest ID when there
    // are several); no row when the year has none.
    db::Statement getNulovaSadzbaDPHID() const;
    // One breakdown row by its ID.
    db::Statement getDeleteTbRozpisDPHByID(const QString& ID) const;

    // ---- invoice book commands (SQLCommandInvoiceBook.cpp) --------------------
    // "num": journals of the journal list with that number ("50").
    db::Statement getCountZoznDennikByCislo(const QString& Cislo) const;
    // "num": breakdown rows of document TableInID of book TableID.
    db::Statement getCountRozpisDPHDokladu(const QString& TableID, const QString& TableInID) const;
    // The delete of a document of book DennikCislo: its lines
    // (tbJednotkyPreRozpis), its VAT breakdown rows (tbRozpisDPH by book and
    // ID) and the row itself; one script, run as one transaction.
    db::Script getDeleteKnihaFaktur(const QString& DennikCislo, const QString& ID) const;

    // ---- invoice editor (SQLCommandInvoiceEditor.cpp) -------------------------
    // "Cislovanie": the next number of book DennikCislo.
    db::Statement getCislovanieKnihaFaktur(const QString& DennikCislo) const;
    // "SoZaUctovanim" of book DennikCislo.
    db::Statement getSoZaUctovanimKnihaFaktur(const QString& DennikCislo) const;
    // "DatumVystav" of the other documents (ID not ID) of the book with
    // that number.
    db::Statement getDatumVystavByCisloKnihaFaktur(const QString& DennikCislo, const QString& Cislo,
                                                   const QString& ID) const;
    // "num": documents of any book other than ID with that variable symbol.
    db::Statement getCountVarSymbKnihaFaktur(const QString& ID, const QString& VarSymb) const;
    // "num": journal entries made through book 50 or 52 that name
    // document ID of book DennikCislo on their credit side.
    db::Statement getCountPrVarSymbUctovDennik(const QString& DennikCislo, const QString& ID) const;
    // Their Pr_VarSymb rewritten (an empty symbol is written as null).
    db::Statement getUpdatePrVarSymbUctovDennik(const QString& DennikCislo, const QString& ID,
                                                const QString& VarSymb) const;

    // ---- invoice import ---------------------------------------------------------
    // Cislovanie of book DennikCislo moved to the given next number (written
    // with 10 digits), never backwards.
    db::Statement getPosunutCislovanieKnihaFaktur(const QString& DennikCislo, qint64 cislovanie) const;
};
