#pragma once
#include "SQLCommandBase.h"

// Statements of the code lists: account numbers and the chart of accounts,
// business partners, the lists of journals and invoice books, VAT rates,
// pre-set postings, cost centres, constant symbols, statement rows, tax
// offices, SK NACE codes, and the upkeep of SynchTables.
//
// Arguments are the texts the forms hold (see sqlcmd::Kind); an empty text
// is an absent value: left out of an insert and set to null by an update,
// unless a method says otherwise. A text that does not fit its column's kind
// throws platform::ConvertError before anything runs.
//
// Saves (getInsertInto...): an empty ID saves a new row under the next ID,
// a given ID updates that row and fails when it is gone (SQLCommandBase.h).
// The plain inserts take an empty ID the same way; with a given ID they
// insert that ID and fail when it is taken.
class SQLCodeListCommands {
public:
    // --- SynchTables ---------------------------------------------------------
    // Drops the row of tbUctOsnovaPocStav, adds the column lstId (default 0)
    // when it is missing and sets lstId of every row to MAX(ID) of the table
    // the row names, or 0 for an empty table. A row naming no table of the
    // database fails the whole operation (db::Error).
    sqlcmd::Operation getlstIdInSynchTables() const;

    // --- tbRozpocUcty ----------------------------------------------------------
    db::Statement getTbRozpocUcty(const QString& lastModifiedDateTime) const;
    db::Statement getTbRozpocUctyMaxID() const;
    db::Statement getTbRozpocUctyBy(const QString& SyntUcet, const QString& AnalyUcet) const;
    db::Statement gettbRozpocUctyByID(const QString& id) const;
    // A plain insert: every value is written as given, an empty text as ''.
    db::Statement getInsertIntoRozpUcty(const QString& id, const QString& SyntUcet, const QString& AnalyUcet) const;
    db::Statement getInsertIntoRozpUctyFromUctovOsnov(const QString& id, const QString& SyntUcet,
                                                      const QString& AnalyUcet) const;

    // --- tbUctOsnova ------------------------------------------------------------
    // The chart-of-accounts grid (accounts of 701 left out): MaDat and Dal as
    // texts with two decimals, groupSpol '1'.
    db::Statement gettbUctOsnova2(const QString& lastId) const;
    db::Statement gettbUctOsnovaPriEdit(const QString& lastId) const;
    db::Statement getSelectFromtbUctOsnovaByID(const QString& id) const;
    db::Statement getSelectFromtbUctOsnovaByIDSyntUcetAnalyUcet(const QString& SyntUcet,
                                                                const QString& AnalyUcet) const;
    // An empty NazovPolozkyFr is neither inserted nor updated: the stored
    // second name stays.
    db::Statement getInsertIntotbUctOsnova(const QString& ID, const QString& RozpUct_FK,
                                           const QString& NazovPolozky, const QString& Druh,
                                           const QString& MaDat, const QString& Dal,
                                           const QString& NazovPolozkyFr) const;
    db::Statement getTbUctOsnovaMaxID() const;

    // --- tbObchPart, tbObchPartWoIco -----------------------------------------
    db::Statement getTbObchPartMaxID() const;
    db::Statement getTbObchParty2(const QString& lastId) const;
    db::Statement getTbObchPartyPriEdit(const QString& lastId) const;
    db::Statement gettbObchPartByID(const QString& id) const;
    // Compared as text: "123" does not find "00000123".
    db::Statement gettbObchPartByIco(const QString& Ico) const;
    db::Statement getInsertIntoObchPart(const QString& ID, const QString& Nazov, const QString& Ico,
                                        const QString& Dic, const QString& Account, const QString& Code,
                                        const QString& Bic, const QString& Iban, const QString& DicDph,
                                        const QString& Zastupca, const QString& Ulica,
                                        const QString& OrientacneCislo, const QString& SupisneCislo,
                                        const QString& Psc, const QString& Obec, const QString& TelCislo,
                                        const QString& MobCislo, const QString& EMail,
                                        const QString& IsPlatDph) const;
    db::Statement getTbObchPartWoIcoMaxID() const;
    db::Statement getTbObchPartWoIco(const QString& lastId) const;
    db::Statement getTbObchPartWoIcoPriEdit(const QString& lastId) const;
    db::Statement gettbObchPartWoIcoByID(const QString& id) const;
    db::Statement getInsertIntoObchPartWoIco(const QString& ID, const QString& Nazov, const QString& Iban,
                                             const QString& Zastupca, const QString& Ulica,
                                             const QString& OrientacneCislo, const QString& SupisneCislo,
                                             const QString& Psc, const QString& Obec, const QString& TelCislo,
                                             const QString& MobCislo, const QString& EMail) const;

    // --- tbZoznDennik, tbZoznamKnihaFaktur ------------------------------------
    // orderby is a sort clause such as "Order by Cislo": "ORDER BY" and
    // column names, each optionally with ASC or DESC. Anything else throws
    // platform::ConvertError; an empty text sorts nothing.
    db::Statement getZoznamDennikov2(const QString& lastId, const QString& orderby) const;
    db::Statement getZoznamDennikovPriEdit(const QString& lastId, const QString& orderby) const;
    db::Statement getZoznamDennikovMaxID() const;
    // A new journal (empty ID) gets the three values; an existing one keeps
    // its Cislo and gets Nazov and Rozpoctom. Values are written as given
    // (no null rule).
    db::Statement getInsertIntoZoznamDennikov(const QString& ID, const QString& Cislo, const QString& Nazov,
                                              const QString& Rozpoctom) const;
    db::Statement getZoznamDennikovIDByCislo(const QString& Cislo) const;
    db::Statement getZoznamKnihaFaktur() const;
    db::Statement getInsertIntoZoznamKnihaFaktur(const QString& ID, const QString& SoZaUctovanim,
                                                 const QString& Cislovanie) const;

    // --- plain inserts into small code lists (values written as given) -------
    db::Statement getInsertIntoNazvRozOddiel(const QString& id, const QString& odd, const QString& nazov) const;
    db::Statement getInsertIntoBankUstav(const QString& id, const QString& kod, const QString& nazov) const;
    db::Statement getInsertIntoSadzDph(const QString& id, const QString& typ, const QString& popis,
                                       const QString& sadzba) const;
    db::Statement getTbZakladParamMaxID() const;

    // --- tbSadzDph ----------------------------------------------------------------
    // The active rates, by Typ.
    db::Statement getTbSadDph() const;
    db::Statement getTbSadzbaDPHMaxId() const;
    db::Statement getInsertIntoTbSadzbaDPH(const QString& ID, const QString& Typ, const QString& Popis,
                                           const QString& Sadzba, const QString& AktivInactiv) const;

    // --- tbPredkontacie -----------------------------------------------------------
    db::Statement getTbPredkontacieMaxId() const;
    // Pre-set postings with the numbers of both accounts (MaDatSUAU,
    // DalSUAU as "343/001", and the four parts); a missing account gives nulls.
    db::Statement getPredkontacia2(const QString& lastId) const;
    db::Statement getPredkontaciaPriEdit(const QString& lastId) const;
    db::Statement getInsertIntotbPredkontacie(const QString& ID, const QString& Typ, const QString& Popis,
                                              const QString& Uct_UctOsn_FK, const QString& Pr_UctOsn_FK) const;

    // --- tbHospStred ----------------------------------------------------------------
    db::Statement getTbHospStrediskoMaxId() const;
    // Every cost centre; the stamp is not used.
    db::Statement getHospStredisko(const QString& lastModifiedDateTime) const;
    db::Statement getInsertIntotbHospStredisko(const QString& ID, const QString& Kod, const QString& Nazov) const;
    // Column num: cost centres other than ID with this code (an empty ID
    // counts every one).
    db::Statement getCountKodInHospStred(const QString& Kod, const QString& ID) const;

    // --- tbKonSymb ------------------------------------------------------------------
    db::Statement getTbKonSymbMaxId() const;
    // Every constant symbol; the stamp is not used.
    db::Statement getTbKonSymb(const QString& lastModifiedDateTime) const;
    db::Statement getInsertIntotbKonSymb(const QString& ID, const QString& KonSymb, const QString& Popis) const;
    // Column num: constant symbols other than ID with this symbol (an empty
    // ID counts every one).
    db::Statement getCountKonSymbInKonSymb(const QString& KonSymb, const QString& ID) const;

    // --- tbVykaz --------------------------------------------------------------------
    db::Statement getTbVykazMaxID() const;
    // tbName names the table written (the settings pass "tbVykaz").
    db::Statement getInsertIntotbVykaz(const QString& ID, const QString& VykazZnak, const QString& Text,
                                       const QString& RiadokCislo, const QString& PridelenieSUAU,
                                       const QString& tbName) const;
    db::Statement deleteFromtbVykazByID(const QString& ID) const;
    // Column num: rows of statement znak other than ID with this row number
    // (compared as text).
    db::Statement gettbVykazRiadokExsist(const QString& ID, const QString& RiadokCislo, const QString& znak) const;

    // --- tbDanUrad ------------------------------------------------------------------
    db::Statement getTbZoznamDanUradMaxID() const;
    db::Statement getZoznamDanUrad2(const QString& lastId) const;
    db::Statement getZoznamDanUradPriEdit(const QString& lastId) const;
    // Fax is accepted and not written.
    db::Statement getInsertIntoTbDanUrad(const QString& ID, const QString& Nazov, const QString& Ulica,
                                         const QString& PSC, const QString& Miesto, const QString& Fax) const;

    // --- tbSKNace -------------------------------------------------------------------
    db::Statement getZoznamSKNace(const QString& lastModifiedDateTime) const;

    // --- cost centres and constant symbols: usage and delete ------------------------
    // Column num: journal entries whose cost centre is the code.
    db::Statement getPocetUctovDennikHS(const QString& HS) const;
    db::Statement deleteFromtbHospStredByID(const QString& ID) const;
    // Column num: invoices whose constant symbol is the symbol.
    db::Statement getPocetKnihFakturKonsSymb(const QString& KonsSymb) const;
    db::Statement deleteFromtbKonSymbByID(const QString& ID) const;

    // --- chart-of-accounts editor ------------------------------------------------
    // Column num: chart rows other than ID whose number pair is RozpUct_FK.
    db::Statement getCountUctOsnovaByRozpUctFK(const QString& RozpUct_FK, const QString& ID) const;
    // Column RozpUct_FK: the number pair of the chart row ID.
    db::Statement getRozpUctFKFromUctOsnovaByID(const QString& ID) const;

    // --- pre-set postings: code, usage and delete ----------------------------------
    // Column num: pre-set postings other than ID with this code (an empty ID
    // counts every one).
    db::Statement getCountTypInPredkontacie(const QString& Typ, const QString& ID) const;
    // Column num: journal entries of any year that carry the code.
    db::Statement getPocetUctovDennikPredkTyp(const QString& Typ) const;
    // Column num: journal entries that carry the code and are not marked
    // OldYear (a null flag counts as not marked).
    db::Statement getPocetUctovDennikPredkTypNotOldYear(const QString& Typ) const;
    db::Statement deleteFromtbPredkontacieByID(const QString& ID) const;

    // --- chart of accounts list: sums, usage and delete -----------------------------
    // Columns MaDat, Dal: the opening balances of the chart without 701 (null
    // for an empty chart).
    db::Statement getSumMaDatDalUctOsnova() const;
    // Column num: journal entries with the chart row ID on either side.
    db::Statement getPocetUctovDennikUctOsnova(const QString& ID) const;
    // Column num: pre-set postings with the chart row ID on either side.
    db::Statement getPocetPredkontacieUctOsnova(const QString& ID) const;
    // Column NazovPolozkyFr of the chart row ID (the column must exist).
    db::Statement getNazovPolozkyFrFromtbUctOsnova(const QString& ID) const;
    db::Statement deleteFromtbRozpocUctyByID(const QString& ID) const;
    db::Statement deleteFromtbUctOsnovaByID(const QString& ID) const;

    // --- VAT rates: checks and delete -------------------------------------------------
    // Column num: rates other than ID with this rate, active or not, compared
    // as numbers (an empty ID counts every one).
    db::Statement getCountSadzbaInSadzDph(const QString& Sadzba, const QString& ID) const;
    // Column num: VAT breakdown lines whose SadzbaDPHID is ID.
    db::Statement getCountSadzbaDPHIDInRozpisDPH(const QString& ID) const;
    db::Statement deleteFromtbSadzDphByID(const QString& ID) const;

    // --- tax offices: delete ---------------------------------------------------------
    db::Statement deleteFromtbDanUradByID(const QString& ID) const;

    // --- item kinds (tbDruh) -------------------------------------------------------------
    // Every kind with an empty stamp; else the kinds whose ModifyDate is later
    // than the ISO stamp ("yyyy-MM-dd hh:mm:ss", compared as text).
    db::Statement getTbDruh(const QString& lastModifiedDateTime) const;
    db::Statement getTbDruhMaxId() const;
    db::Statement getInsertIntotbDruh(const QString& ID, const QString& Druh) const;
    // Column num: kinds other than ID with this text (an empty ID counts
    // every one).
    db::Statement getCountDruhInTbDruh(const QString& Druh, const QString& ID) const;
    db::Statement deleteFromtbDruhByID(const QString& ID) const;

    // --- VAT-type checks of received invoices and credit notes ------------------------
    // Columns ID, Cislo, DennikCislo, DanTyp, DatumVystav, and the line's
    // Sadzba (SadzdbaDane), Zahranicne and PrenesDanPov (0 for none; a cash
    // document is never foreign) and the book's mark Kniha (Znak of its book
    // list, null without one): one row per
    // breakdown line whose VAT type does not fit its document, among the
    // documents the VAT return sums: posted (DatumZauct) from
    // UctNaMesiac_FKFrom (inclusive) to UctNaMesiac_FKTo (exclusive), both ISO
    // dates "yyyy-MM-dd", without advance, cancelled and carried-over ones;
    // ordered by Cislo. Flags are read as coalesce(x,0)
    // (a null Zahranicne is domestic, a null PrenesDanPov no reverse charge);
    // a line without DanTyp fits no document and one without SumaDPH has no VAT.
    // A line of a rate-bound type (datamodule::sadzbyTypov of the member's
    // layout) whose rate is another rate in force in the period does not fit
    // either: the foreign check names those of the foreign received
    // documents, the domestic check those of every other document the return
    // sums (issued invoices and credit notes, received ones with reverse
    // charge, cash documents); a line without a rate is not judged. The
    // domestic check of a layout before July 2025 also names a line of those
    // documents whose type that layout does not have yet
    // (datamodule::typyOd07_2025), with or without VAT.
    db::Statement getControllDanTyp0705(const QString& UctNaMesiac_FKFrom, const QString& UctNaMesiac_FKTo) const;
    db::Statement getControllDanTyp070505a(const QString& UctNaMesiac_FKFrom, const QString& UctNaMesiac_FKTo) const;
    db::Statement getControllDanTyp2225(const QString& UctNaMesiac_FKFrom, const QString& UctNaMesiac_FKTo) const;
    db::Statement getControllDanTyp2023(const QString& UctNaMesiac_FKFrom, const QString& UctNaMesiac_FKTo) const;
    db::Statement getControllDanTyp2020a2323a23b23c(const QString& UctNaMesiac_FKFrom,
                                                     const QString& UctNaMesiac_FKTo) const;
    db::Statement getControllDanTyp00(const QString& UctNaMesiac_FKFrom, const QString& UctNaMesiac_FKTo) const;

    // --- business partners: checks, usage and delete ----------------------------------
    // Column num: partners other than ID whose IČO is Ico, both compared as
    // numbers of digits (leading zeros do not count: "123" finds "00000123").
    // An empty ID excludes nothing; an empty Ico (or zeros only) finds none.
    db::Statement getCountIcoInObchPart(const QString& Ico, const QString& ID) const;
    // Column num: invoices, cash documents, mutual offsets and delivery notes
    // whose ObchPartn_FK is ID.
    db::Statement getPocetDokladovObchPart(const QString& ID) const;
    db::Statement deleteFromtbObchPartByID(const QString& ID) const;
    // Column Bic of the bank whose code is Kod, leading zeros ignored on both
    // sides ("900" finds "0900"); no row when none, nor for an empty code.
    db::Statement getBicByKodBanky(const QString& Kod) const;
};
