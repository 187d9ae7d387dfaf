#pragma once
#include "DbCondition.h"
#include "SQLCommandBase.h"

// Statements of the accounting journal (tbUctovDennik) and of the cash desk
// (tbZoznamPokladna, tbPokladna). Arguments are the texts the forms hold
// ("17", "12.50", "True", "05.03.2024"); an empty text is an absent value.
// A text that is not of its column's kind throws platform::ConvertError
// before anything runs.
class SQLJournalCommands {
public:
    // --- accounting journal -------------------------------------------------

    // The journal grid: entries of the open month (tbUctObdMes.Uctuje) that
    // were not carried over from the previous year, of one journal when
    // dennikFK is given, with the account numbers of both sides
    // (Uct_SyntUcet, Uct_AnalyUcet, Pr_SyntUcet, Pr_AnalyUcet), the budget
    // item's classification and an empty zdnazov. Optional filters:
    // ID > lastId (full or incremental load) ...
    db::Statement getUctovDennik2(const QString& dennikFK, const QString& lastId) const;
    // ... ID = lastId (one row after an edit) ...
    db::Statement getUctovDennikPriEdit(const QString& dennikFK, const QString& lastId) const;
    // ... ID in "12,15,16" (the rows edited together).
    db::Statement getUctovDennikPriMultiEdit(const QString& dennikFK, const QString& parIdListString) const;

    // The grid columns with the journal's name as zdNazov, of every month,
    // for the entries matching the condition over columns of tbUctovDennik,
    // such as Dennik_FK = 50, Pr_FaktKnih = 50, Pr_Fakt_FK = <invoice ID>. An
    // empty condition gives every entry. A column the journal does not have
    // throws db::Error before anything runs.
    db::Statement getZuctovanieAleboUhradaFakturFromUctovDennikBy(const db::Condition& where) const;

    // The grid columns with RozpPlan_FK last, for the listed IDs ("12,15,16")
    // of any month.
    db::Statement getUctovDennikByID(const QString& idString) const;

    db::Statement getUctovDennikMaxID() const;

    // An empty ID saves a new entry under the next ID (returned, see
    // SQLCommandBase.h); a given ID updates that entry and fails when it is
    // gone. Empty values: left out of an insert, null in an update. DatStr
    // gets the date of Datum as "dd.MM.yyyy"; the accounting month is the
    // database's (the open month at the time of the insert).
    db::Statement getInsertIntoUctovDennik(
        const QString& ID, const QString& Dennik_FK, const QString& Cislo, const QString& Datum,
        const QString& Popis, const QString& PredkTyp_FK, const QString& Uct_UctOsn_FK,
        const QString& Pr_UctOsn_FK, const QString& HS, const QString& Ciastka, const QString& FaktKnih,
        const QString& VarSymb, const QString& Fakt_FK, const QString& Pr_FaktKnih,
        const QString& Pr_VarSymb, const QString& Pr_Fakt_FK, const QString& RozpPlan_FK,
        const QString& RozpPlanPopis, const QString& Plnenie, const QString& CezKniha,
        const QString& OldYear) const;

    // One set of values for the listed entries. Writes Cislo, Datum, DatStr,
    // Popis, PredkTyp_FK, both accounts, HS, Ciastka and both document
    // references (empty ones as null); Dennik_FK, RozpPlan_FK, RozpPlanPopis,
    // Plnenie, CezKniha and OldYear are accepted and left as they are.
    db::Statement getUpdateTbUctovDennikMoreRows(
        const QString& Dennik_FK, const QString& Cislo, const QString& Datum, const QString& Popis,
        const QString& PredkTyp_FK, const QString& Uct_UctOsn_FK, const QString& Pr_UctOsn_FK,
        const QString& HS, const QString& Ciastka, const QString& FaktKnih, const QString& VarSymb,
        const QString& Fakt_FK, const QString& Pr_FaktKnih, const QString& Pr_VarSymb,
        const QString& Pr_Fakt_FK, const QString& RozpPlan_FK, const QString& RozpPlanPopis,
        const QString& Plnenie, const QString& CezKniha, const QString& OldYear,
        const QString& parIdListString) const;

    db::Statement getdeleteFromUctovDennikByID(const QString& ID) const;

    // pocetID: the entries that name the document (faktKnih, id) on either
    // side. IDs of different books overlap (cash documents have their own),
    // so the book is part of the match.
    db::Statement isZauctovaFaktura(const QString& faktKnih, const QString& id) const;

    // Cislo of the entries made through book CezKniha in journal Dennik_FK
    // that name the document on the debit side (FaktKnih, Fakt_FK), then
    // those naming it on the credit side; an empty book or ID counts as 0.
    db::Statement getIsKnihaZauctovana(const QString& CezKniha, const QString& Dennik_FK,
                                       const QString& FaktKnih, const QString& Fakt_FK,
                                       const QString& Pr_FaktKnih, const QString& Pr_Fakt_FK) const;

    // One row for the invoice when entries made through its own book post
    // it: ID, Cislo, DatumZaknihovania, CUD, Popis, VarSymb, Suma, SumSDph
    // and Ciastka (the entries' sum as text).
    db::Statement getCiastocnezauctovaneUdajeKnihaFakturByID(const QString& ID) const;
    // The invoice once per such entry: ID, Cislo, DatumZaknihovania, Popis,
    // VarSymb, Suma.
    db::Statement getZauctovaneUdajeKnihaFakturByID(const QString& ID) const;

    // --- posting date and posted sum of a document ------------------------------
    // One row of a document's postings (book kniha, ID), by the one rule of
    // what posts a document (SQLUzavierkaCommands::zauctujeDoklad; posted on
    // the credit side for dal, else on the debit side): Ciastka, their sum,
    // null when there is none.
    db::Statement getZauctovanieDokladu(const QString& kniha, const QString& ID, bool dal) const;
    // The one rule of a document's posting date (DatumZauct, which puts it
    // into the period of the VAT return and the control statement): an SQL
    // expression of the date the document under the alias doklad (its
    // DennikCislo, ID and DatumZauct are read) has after the entry whose ID
    // the SQL expression zaznam gives was saved (NULL: none, as after a
    // delete). Its postings are those of SQLUzavierkaCommands::zauctujeDoklad
    // (dal, faktura as there); an entry of 0.00 gives no date.
    //  - No entry posts it (each deleted, or naming another document): NULL.
    //  - A document with a date keeps it while any entry posts it, whatever
    //    their sum (a reversal and a new posting, in either order, leave it
    //    in the month it was declared), unless the saved entry is its only
    //    posting of more than 0.00: then the entry's date.
    //  - A document without a date takes the saved entry's date when that
    //    entry is one of its postings of more than 0.00, else the date of
    //    its first such posting (none: no date).
    static QString datumZauctDokladu(const QString& doklad, bool dal, bool faktura, const QString& zaznam);
    // The document of book kniha (an invoice of 50 to 53, else a cash
    // document) and ID, named on side dal (the credit side) of an entry,
    // takes the posting date of datumZauctDokladu after the entry zaznamID
    // (0: none) was saved or deleted; a document not posted on that side
    // is left alone. Written only when the date changes; nothing else of
    // the row changes (its month stays).
    db::Statement getUpdateDatumZauctDokladu(qint64 kniha, qint64 ID, bool dal, qint64 zaznamID) const;
    // Its text for an invoice (faktura) or a cash document named on side
    // dal; bound ?1 the ID, ?2 the book, ?3 the entry.
    static QString updateDatumZauctText(bool faktura, bool dal);
    // DatumZauct of that document (no row: no such document).
    db::Statement getDatumZauctDokladu(qint64 kniha, qint64 ID) const;
    // SumSDph of one invoice or cash document.
    db::Statement getSumSDphKnihaFaktur(const QString& ID) const;
    db::Statement getSumSDphPokladna(const QString& ID) const;

    // --- unposted documents of one book ------------------------------------
    // Rows share the columns ID, Cislo, DatumZaknihovania, CUD, Popis,
    // VarSymb, SumBezDph, SumaDph (texts with two decimals) and pklPV, so
    // that one picker reads them all. Book numbers are the caller's texts;
    // a text that is no whole number throws platform::ConvertError. A
    // document is named by its book and its ID together (a cash document's
    // ID may equal an invoice's).

    // The cash book's documents whose postings add up to nothing
    // (SQLUzavierkaCommands::nezauctovanyDoklad: a receipt posted on the
    // debit side, an expense on the credit side, in whatever journal), by
    // Cislo; DatumZaknihovania
    // is the date of issue, CUD the book's Znak, Popis the document's Ucel,
    // VarSymb its number, pklPV "P" for a receipt, "V" for an expense.
    db::Statement getNezauctovaneUdajePokladna(const QString& Dennik_FK) const;
    // num: how many rows getNezauctovaneUdajePokladna lists.
    db::Statement getNezauctovaneUdajePokladnaCount(const QString& Dennik_FK) const;
    // The invoice book's invoices (50-53) that are not cancelled and whose
    // postings add up to nothing (SQLUzavierkaCommands::nezauctovanyDoklad:
    // entries of any journal naming the book and the invoice on the credit
    // side for 50 and 52, on the debit side for 51 and 53, no offset), by
    // Cislo; advance invoices
    // are listed too; cud is not used. CUD
    // is "FaP", "FaV", "DoP" or "DoV", pklPV empty. For any other book an
    // empty statement (sql empty).
    db::Statement getNezauctovaneUdajeKnihaFaktur(const QString& Dennik_FK, const QString& cud) const;
    // num: how many rows getNezauctovaneUdajeKnihaFaktur lists (empty
    // statement for any other book).
    db::Statement getNezauctovaneUdajeKnihaFakturCount(const QString& Dennik_FK) const;
    // The book's invoices with the variable symbol that are neither from the
    // old year, cancelled nor advance invoices, one row each by Cislo, with
    // SumSDph as text, Ciastka and Uhrada empty texts.
    db::Statement getKnihaFakturSameVarSymb(const QString& Dennik_FK, const QString& VarSymb) const;
    // The same for received documents (50, 52) with Ciastka, the sum of the
    // invoice's postings (SQLUzavierkaCommands::zauctujeDoklad, on the credit
    // side; null when none), and Uhrada, its payments (entries
    // made through no invoice book naming it and its symbol on the debit
    // side) and its offsets (the same on the credit side against a received
    // invoice or credit note, FaktKnih 50 or 52) together, an offset between
    // two received documents by its size in the direction of its total; a
    // missing part
    // counts 0, null when there is neither. Both texts with two decimals.
    db::Statement get5052KnihaFakturSameVarSymb(const QString& Dennik_FK, const QString& VarSymb) const;
    // The same for issued documents (51, 53) with Ciastka from the invoice's
    // postings on the debit side; Uhrada empty.
    db::Statement get5153KnihaFakturSameVarSymb(const QString& Dennik_FK, const QString& VarSymb) const;

    // --- cash and bank balances ----------------------------------------------
    // SyntUcet, AnalyUcet, ZMaDat, ZDal: the balance of every chart row of
    // 211, 221 and 222 after month mesiacID (opening balance plus the month
    // turnovers January to mesiacID), a positive one as ZMaDat (ZDal 0),
    // any other as ZDal without sign (ZMaDat 0); one row per distinct
    // account and balance, no order. DennikFK is not used. Month 0 gives
    // the opening balances alone; a month outside 0..12 an empty statement.
    db::Statement getZostatokPokladnaBankaByDennkID(const QString& DennikFK, int mesiacID) const;

    // --- cash books ---------------------------------------------------------

    db::Statement getTbZoznamPokladnaMaxID() const;
    db::Statement getZoznamPokladnaIDByCislo(const QString& Cislo) const;
    db::Statement getZoznamPokladna2(const QString& lastId) const;
    db::Statement getZoznamPokladnaPriEdit(const QString& lastId) const;
    // An empty ID: a new book with SoZaUctovanim True, Cislovanie
    // "0000000001" and PocStav 0. A given ID: that book changes only its
    // name (and must exist).
    db::Statement getInsertIntoZoznamPokladna(const QString& ID, const QString& Znak,
                                              const QString& Cislo, const QString& Nazov) const;
    // One row of book DennikCislo: Cislovanie (its next document number),
    // SoZaUctovanim and PocStav (the opening state).
    db::Statement getCislovaniePokladna(const QString& DennikCislo) const;
    db::Statement getSoZaUctovanimPokladna(const QString& DennikCislo) const;
    db::Statement getPocStavPokladna(const QString& DennikCislo) const;

    // --- cash documents -----------------------------------------------------

    db::Statement getTbPokladnaMaxID() const;
    // Documents of one cash book up to the open month, optionally ID > lastId.
    db::Statement getPokladnaByDennikCislo2(const QString& DennikCislo, const QString& lastId) const;
    // The same, optionally ID = lastId.
    db::Statement getPokladnaByDennikCisloPriEdit(const QString& DennikCislo, const QString& lastId) const;
    // The same documents (optionally ID > lastId) with zauct, the sum of the
    // journal entries made through the book that name the document's number
    // (receipts on the debit side, expenses on the credit side); null when
    // none. Ordered by Cislo.
    db::Statement getPokladnaByDennikCislo3(const QString& DennikCislo, const QString& lastId) const;
    // One row: Prijem and Vydavok, the totals with VAT of the book's receipts
    // and expenses as texts with two decimals.
    db::Statement getPokladKnihaAllPrijemVydavok2(const QString& DennikCislo) const;

    // The save of one cash document (empty ID: new; a saved one keeps its
    // posting date, DatumZauct and DatZaUctStr, which only its postings set,
    // SQLJournalCommands::datumZauctDokladu). A new document whose number is
    // a whole number n also sets its book's Cislovanie to n+1 (ten digits),
    // unless the book's next number is already higher; any other number
    // leaves the numbering alone.
    db::Script getInsertIntoPokladna(const QString& ID, const QString& DennikCislo, const QString& Prijem,
                                     const QString& Cislo, const QString& Ico, const QString& IcDph,
                                     const QString& Firma, const QString& Osoba, const QString& Ucel,
                                     const QString& DatumVystav, const QString& DatumZauct,
                                     const QString& SumaBezDph, const QString& SumSDph,
                                     const QString& SumaDph, const QString& ObchPartn_FK) const;

    db::Statement getPokladnaByID(const QString& idListString) const;
    // DatumVystav of the other documents (ID other than ID) of book
    // DennikCislo numbered Cislo.
    db::Statement getDatumVystavByCisloPokladna(const QString& DennikCislo, const QString& Cislo,
                                                const QString& ID) const;
    // "num": entries of journal DennikCislo whose number is the document
    // number Cislo (compared as whole numbers).
    db::Statement getCountUctovDennikPokladna(const QString& DennikCislo, const QString& Cislo) const;
    // The delete of a document of book DennikCislo: its VAT breakdown rows
    // and the row itself; one script, run as one transaction.
    db::Script getDeletePokladna(const QString& DennikCislo, const QString& ID) const;

    // One set of values for the listed documents; the book, the partner and
    // the period stay.
    db::Statement getUpdateTbPokladnaMoreRows(const QString& Prijem, const QString& Cislo, const QString& Ico,
                                              const QString& IcDph, const QString& Firma, const QString& Osoba,
                                              const QString& Ucel, const QString& DatumVystav,
                                              const QString& DatumZauct, const QString& SumaBezDph,
                                              const QString& SumSDph, const QString& SumaDph,
                                              const QString& parIdListString) const;
    // The posting columns one multiple edit writes; an absent value leaves
    // every listed entry's own value (a column that differed between them).
    // A present empty text is written as null, so a common 0 is passed as "0".
    struct ZmenaUctovDennika {
        std::optional<QString> Cislo, Datum, Popis, PredkTyp_FK, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka, FaktKnih,
            VarSymb, Fakt_FK, Pr_FaktKnih, Pr_VarSymb, Pr_Fakt_FK;
    };
    // "UPDATE tbUctovDennik SET <the present columns> WHERE ID IN (...)",
    // DatStr with Datum; HS, the journal, the book through which the entry
    // was made, the budget and the carry-over mark are never assigned. Throws
    // platform::ConvertError for a list that is not made of integers, and
    // when no column is present.
    db::Statement getUpdateTbUctovDennikVybraneStlpce(const ZmenaUctovDennika& zmena,
                                                     const QString& parIdListString) const;
};
