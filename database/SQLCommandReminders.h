#pragma once
#include "SQLCommandBase.h"

// Payment reminders (tbUpomienka) and the invoices they list (tbUpomFakt,
// keyed by UpomID_FK and the invoice, Fakt_FK; rows that name no invoice by
// UpomID_FK and FaktCislo).
//
// A reminder's invoice row names its invoice by ID (Fakt_FK), so that an
// invoice and a credit note of one number stay apart; a row stored before
// rows named it, whose invoice could not be told, is matched by number.
// "Today" is CGlobalVar::today(); an invoice is overdue when its due
// date lies before it. Unpaid: SumSDph above Uhrada (as the triggers keep
// it) by at least a cent. The offers (take-over, free, by ID) return ID,
// Cislo, SumSDph, Uhrada, VarSymb, DatumSplat, CisloDokladu, Nazov (the
// name of the reminder that holds the invoice, empty for a free one) and
// Fakt_FK (the invoice's ID; empty for such an older row).
class SQLRemindersCommands {
public:
    // Every reminder, in ID order.
    db::Statement getUpomienky() const;
    // "num": the next ID, for showing only.
    db::Statement getTbUpomienkyMaxID() const;
    // The save of a reminder: an empty ID inserts a new row under the next ID
    // (RETURNING ID), any other updates that row and fails when it is gone.
    db::Statement getInsertIntoTbUpomienky(const QString& ID, const QString& Nazov, const QString& Cislo,
                                           const QString& NazovVyst, const QString& UlicaVyst,
                                           const QString& PscVyst, const QString& HoreText,
                                           const QString& DoleText, const QString& Vybavuje, const QString& Tel,
                                           const QString& ObecVyst, const QString& IcoVyst,
                                           const QString& DicVyst, const QString& NazovOdber,
                                           const QString& PscOdber, const QString& ObecOdber,
                                           const QString& IcoOdber) const;
    db::Statement getDeleteFromTbUpomienkaByID(const QString& id) const;
    // Another reminder (not id) of this name; an empty id or 0 excludes none.
    db::Statement getSelectTbUpomienkyByName(const QString& name, const QString& id) const;
    // The reminder's invoice rows with the name of the reminder each was
    // taken over from (Nazov), in invoice-number order.
    db::Statement getTbUpomFakt(const QString& UpomID_FK) const;
    // The still unpaid book-51 invoices on the customer's reminders numbered
    // upomCislo that no reminder has taken over, with their current amounts.
    db::Statement getUlozeneUpomByObchPartAUpomCisl(const QString& Ico, const QString& upomCislo) const;
    // The invoices, still unpaid, on the customer's reminders numbered
    // upomCislo with their stored amounts, then the partner's free overdue
    // invoices.
    db::Statement getUlozenePredosleAnoveUpomByObchPartAUpomCisl(const QString& Ico, const QString& upomCislo,
                                                                 const QString& obchpID) const;
    // The still unpaid book-51 invoices of reminder UpomID_FK with their
    // current amounts, then the partner's free overdue invoices; upomCislo
    // is not used.
    db::Statement getUlozeneUpomAVolnePoSplatnostiNeuhradeneFakturyByObchPart(const QString& Ico,
                                                                              const QString& upomCislo,
                                                                              const QString& obchpID,
                                                                              const QString& UpomID_FK) const;
    // The invoices of idList ("12,15") with the name of the latest reminder
    // that lists them; paid or not.
    db::Statement getPoSplatnostiNeuhradeneFakturyByObchByID2(const QString& idList) const;
    // One invoice of a reminder: inserted, or its values rewritten when the
    // reminder lists the invoice already. A new row is linked
    // (AddedFromUpomID) to the other reminder named Nazov; its own name or
    // an empty one leaves the link empty. An existing row keeps its link.
    // FaktDatSplStr gets the due date as "dd.MM.yyyy"; Fakt_FK is the
    // invoice's ID (empty: not known, an existing row keeps its own).
    db::Statement getInsertIntoTbUpomFakt(const QString& UpomID_FK, const QString& FaktCislo,
                                          const QString& FaktSumSDph, const QString& FaktUhrada,
                                          const QString& FaktVarSymb, const QString& FaktDatumSplat,
                                          const QString& FaktCisloDokladu, const QString& Nazov,
                                          const QString& Fakt_FK = QString()) const;
    db::Statement getDeleteFromTbUpomFaktBy(const QString& UpomID_FK, const QString& FaktCislo) const;
    db::Statement getDeleteFromTbUpomFaktByUpomID_FK(const QString& UpomID_FK) const;
    // The reminder print: one row per invoice with the reminder's columns,
    // the amounts as texts with two decimals and FaktDlh, what is still owed
    // on the invoice as a number; in invoice-number order.
    db::Statement getTlacUponienka(const QString& ID) const;
};
