#pragma once
#include "DbStatement.h"

#include <QString>

// The opening balances of the chart (MaDat, Dal of tbUctOsnova), the accounts
// with their month-by-month states and the account card (the journal
// entries of one account between two dates). Dates come as "dd.MM.yyyy" (or
// ISO): from inclusive, to exclusive. An ID or date that is no such value
// gives an empty statement. Entries carried over from the previous year
// (OldYear) are in the opening balances already, so the card leaves them out
// as the month turnovers do.
class SQLBalancesCommands {
public:
    // ID, SyntUcet, AnalyUcet, NazovPolozky and the opening MaDat, Dal
    // rounded to the cent, account 701 left out; with lastId only the rows
    // above it. Unordered: a caller may append its ORDER BY (rp: the pair).
    db::Statement getTbUctOsnovaPocStav2(const QString& lastId) const;
    // The same row of one account, unrounded.
    db::Statement getTbUctOsnovaPocStavPriEdit(const QString& lastId) const;
    // The totals of all opening balances (701 included) as texts "0.00".
    db::Statement getSucetTbUctOsnovaPocStav() const;
    // The opening balance of an existing account; running it fails (db::Error)
    // when no row has the ID, and nothing is written.
    db::Statement getInsertIntoTbUctOsnovaPocStav(const QString& ID, const QString& MaDat, const QString& Dal) const;
    // The accounts of the account lists, those of kind "U" left out (an
    // account without a kind is listed), ordered by SU and AU.
    db::Statement getTbUctOsnovaStavyNaUctochLenUcty() const;
    // The whole chart row of one account (with its monthly turnovers), none
    // for an account of kind "U".
    db::Statement getTbUctOsnovaStavyNaUctochLenObraty3(const QString& ID) const;
    // The card: ID, Dennik_FK, Cislo, Datum, MaDat, Dal, Popis of each entry
    // on the account, ordered by Datum and ID; an entry with the account on
    // both sides is listed once with its amount in both columns.
    db::Statement getKonta(const QString& UctOsn_FK, const QString& UctNaMesiacFKFrom,
                           const QString& UctNaMesiacFKTo) const;
    // One row MaDat, Dal: the card's turnovers, 0 without entries.
    db::Statement getSumKonta(const QString& UctOsn_FK, const QString& UctNaMesiacFKFrom,
                              const QString& UctNaMesiacFKTo) const;
};
