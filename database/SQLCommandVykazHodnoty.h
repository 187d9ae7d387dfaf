#pragma once
#include "SQLCommandBase.h"

// The values of the financial statements from the chart of accounts:
// tbUctOsnova joined with tbRozpocUcty (uo.RozpUct_FK = rp.ID). Accounts,
// groups and bounds are bound as values, never spliced. Month arguments are
// texts "01" ... "12"; the month columns are named by sqlcmd::maDatColumn /
// dalColumn. An empty account list, a month text that is no month or a
// reversed month range gives an empty statement (empty sql), which the
// callers refuse with a clear error; so does any argument combination a
// member does not know.
//
// The value members give one row per chart row of the chosen accounts with
// the single column Vysledok.
class SQLVykazHodnotyCommands {
public:
    // synucet: synthetic accounts separated by commas (blanks around an item
    // and empty items dropped), matched exactly (IN).
    // Vysledok = debit months od..do - credit months od..do + (MaDat - Dal).
    db::Statement getVykazZiskovAStratBezAnalitikyMaDatDal(const QString& synucet, const QString& odMesiac,
                                                           const QString& doMesiac) const;
    // credit - debit + (Dal - MaDat).
    db::Statement getVykazZiskovAStratBezAnalitikyDalMaDat(const QString& synucet, const QString& odMesiac,
                                                           const QString& doMesiac) const;
    // synucet: prefixes (every synthetic account beginning with an item);
    // all twelve months whatever is passed.
    db::Statement getVykazZiskovAStratSkupinaSynMaDatDal(const QString& synucet, const QString& odMesiac,
                                                         const QString& doMesiac) const;
    db::Statement getVykazZiskovAStratSkupinaSynDalMaDat(const QString& synucet, const QString& odMesiac,
                                                         const QString& doMesiac) const;
    // The opening balance alone: MaDat - Dal, or Dal - MaDat (exact accounts).
    db::Statement getVykazZiskovAStratBezAnalitikyPocStavyMaDatMinusDal(const QString& synucet) const;
    db::Statement getVykazZiskovAStratBezAnalitikyPocStavyDalMinusMaDat(const QString& synucet) const;
    // The same opening balances as the previous period's values; the two
    // Skupina members take prefixes.
    db::Statement getPredchObdVykazZiskovAStratBezAnalitikyMaDatDal(const QString& synucet) const;
    db::Statement getPredchObdVykazZiskovAStratBezAnalitikyDalMaDat(const QString& synucet) const;
    db::Statement getPredchObdVykazZiskovAStratSkupinaSynMaDatDal(const QString& synucet) const;
    db::Statement getPredchObdVykazZiskovAStratSkupinaSynDalMaDat(const QString& synucet) const;

    // One row per chart row of the selection with VMaDat, VDal (the debit
    // and credit turnovers of the months od..do) and MaDat, Dal (opening).
    // Selection: suFrom alone that synthetic account; suFrom and suTo the
    // synthetic accounts from suFrom to suTo (as integers); suFrom and
    // auFrom that analytic account; suFrom, auFrom and auTo the analytic
    // accounts of suFrom from auFrom to auTo (as integers, so "010" lies in
    // "001"-"099"). Anything else: empty statement.
    db::Statement getVykazy(const QString& suFrom, const QString& suTo, const QString& auFrom, const QString& auTo,
                            const QString& odMesiac, const QString& doMesiac) const;
    // A two-sided account: the selection of getVykazy with VMaDat, VDal over
    // all twelve months, MaDat, Dal, SyntUcet, AnalyUcet. suFrom alone: one
    // row per analytic account, for "A" those whose year balance (turnovers
    // and opening) is 0 or more, for "P" below 0; the other selections one
    // summed row, for either side. Another activaPassiva: empty statement.
    db::Statement obojstrannyUcet(const QString& suFrom, const QString& suTo, const QString& auFrom,
                                  const QString& auTo, const QString& activaPassiva) const;
    // The same without the side: suFrom alone gives every analytic account's
    // row, and the caller takes the side from each row's sign.
    db::Statement obojstrannyUcet20230216(const QString& suFrom, const QString& suTo, const QString& auFrom,
                                          const QString& auTo) const;
};
