#pragma once
#include "SQLCommandBase.h"

// The queries behind the prints: each returns the statement whose result set
// a report template reads. The column aliases are the templates' interface
// and keep their spelling. Amounts are texts with two decimals and a point
// (FloatToChar(x,8,2)), dates shown as text "dd.MM.yyyy" (GetDateInCHAR).
// Arguments are the texts the print dialog holds; every value is bound. A
// query whose arguments cannot give a result returns an empty statement
// (empty sql), which the dialog treats as "no data".
class SQLCommandReports {
public:
    // --- general ledger and trial balances ------------------------------------

    // General ledger of the months mesiacOd..mesiacDo (1-12): per month and
    // account (not of kind 'U') ID = month, SyntUcet, AnalyUcet,
    // NazovPolozky, MaDat, Dal (the month's turnovers), Mesiac (Slovak month
    // name), ZMaDat, ZDal (balance after the month by side); ordered by
    // month, then account. A range ending before it starts, or outside 1-12,
    // gives an empty statement.
    db::Statement getHlavnaKnihaZaObdobie(int mesiacOd, int mesiacDo) const;

    // Trial balance up to month mesiacID ("1"-"12"): SyntUcet, AnalyUcet,
    // PocStav, MaDatRoc, DalRoc, MaDatNaMes, DalNaMes, ZostMadat, ZostDal,
    // NazovPolozky, jedn, MaDat, Dal; accounts of kind 'U' left out.
    // UctNullOrNotNull "1" keeps only accounts with an opening balance or a
    // turnover; VyberUctovPodla (trimmed digits) keeps accounts whose
    // synthetic number starts with it. Another mesiacID: empty statement.
    db::Statement getHlavnaKnihaAnalyticZaObdobie(const QString& mesiacID, const QString& UctNullOrNotNull,
                                                  const QString& VyberUctovPodla) const;
    // The same with NazovPolozkyFr in place of MaDat and Dal.
    db::Statement getHlavnaKnihaFrAnalyticZaObdobie(const QString& mesiacID, const QString& UctNullOrNotNull,
                                                    const QString& VyberUctovPodla) const;
    // The closing period (13) and the opening period (14).
    db::Statement getHlavnaKnihaAnalyticZaObdobie13() const;
    db::Statement getHlavnaKnihaAnalyticZaObdobie14() const;

    // "Hlavná kniha - položková": every account with its entries dated from
    // dtOd (inclusive) to dtDo (exclusive), both "dd.MM.yyyy", each entry on
    // its debit and on its credit account: osnID, Cislo, Datum, Popis, uct,
    // MaDat, Dal, pruct, NazovPolozky, suau, PocStav, Dennik_FK, PocStav2
    // (the balance before the period: opening balance and the turnovers of
    // the parMonth months before it, "0"-"12"; null for another parMonth);
    // ordered by suau, Cislo. Accounts without entries are listed only with
    // an opening balance. An empty or invalid date: empty statement.
    db::Statement getObratovaProtiuctovaPredvaha(const QString& dtOd, const QString& dtDo,
                                                 const QString& parMonth) const;
};
