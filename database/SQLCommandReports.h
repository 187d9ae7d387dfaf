#pragma once
#include "SQLCommandBase.h"

#include <QDate>
#include <QVariantMap>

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
    // The same rows in the same order, read an account number (suau) at a
    // time: the numbers in order, and the rows of one number. Ties of suau
    // and Cislo keep the order the statement above gives them (the account's
    // ID, then Datum, Popis, MaDat, Dal, the contra account, Dennik_FK, the
    // debit side first, the entry's ID). A print of a whole year holds one
    // account's rows instead of sorting the year's.
    db::GroupedStatement getObratovaProtiuctovaPredvahaPoUctoch(const QString& dtOd, const QString& dtDo,
                                                                const QString& parMonth) const;
    // ======================================================================
    // Shared rules of the listings below. Dates arrive as "dd.MM.yyyy" texts
    // and are bound as ISO dates; an empty or invalid date, book, ID or month
    // gives an empty statement. Logical flags are read as coalesce(x, 0). A
    // column name a query returns twice gets "_1" the second time (Ico,
    // Ico_1). The organisation's own data (tbZakladParam of the master
    // database) come in as its record (DM_AdsMaster().loadZakladParam())
    // and are bound as values; no path ever stands in SQL.
    // ======================================================================

    // --- journal overviews, invoice books, documents, cash (SQLCommandReportsDocuments.cpp)

    // Entries of the open month of journal Dennik_FK (not old-year), each on
    // both sides: Cislo, Dr, Datum, SyntUcet, AnalyUcet, the thirteen budget
    // columns Prg ... DoplRozl, MaDat, Dal, Popis, VarSymb (credit side:
    // Pr_VarSymb), Plnenie, ID, DatStr; ordered by entry ID.
    db::Statement getTlacPrehladUctovDennikaByDennikFK2(const QString& Dennik_FK) const;
    // The same without the budget columns: Cislo, Dr, Datum, SyntUcet,
    // AnalyUcet, MaDat, Dal, Popis, VarSymb, ID, groupSpol, DatStr; ordered
    // by Cislo, Datum.
    db::Statement getTlacPrehladUctovDennikaByDennikFKWithOutRozp(const QString& Dennik_FK) const;
    // The closing entries of the work table tmpTableName (checked by
    // sqlcmd::checkedTable; another name gives an empty statement): Cislo,
    // Dr, Datum, SyntUcet, AnalyUcet, MaDat, Dal, Popis, VarSymb, ID,
    // groupSpol; ordered by Cislo as a number. Dennik_FK is not used.
    db::Statement getTlacPrehladUctovDennikaByDennikFKUzav(const QString& Dennik_FK,
                                                           const QString& tmpTableName) const;
    // Debit and credit sums per journal and month up to parMesiac (1-12) on
    // the analytic accounts of synthetic account parSyntUcet: Nazov, month,
    // Cislo, suau, MaDat, Dal (numbers), grp; ordered by Cislo as a number.
    db::Statement getTlacSucetMadatDalBankaPokladnaPodlaCislo(const QString& parSyntUcet,
                                                              const QString& parMesiac) const;
    // One row per entry of the open month of journal Dennik_FK with both
    // account texts in MaDat and Dal and the budget columns (no caller).
    db::Statement getTlacPrehladUctovDennikaByDennikFK(const QString& Dennik_FK) const;
    // The opening balance of a synthetic account: one row, zoztatok =
    // SUM(MaDat) - SUM(Dal) of its chart rows.
    db::Statement getZostatokSyntUctu(const QString& syntUcet) const;
    // Nazov of the cash desk / journal whose Cislo is given (the journal's
    // Cislo as stored, "05").
    db::Statement getNazovPokladneByCislo(const QString& cislo) const;
    db::Statement getNazovDennikaByCislo(const QString& cislo) const;

    // Received invoices and credit notes (books 50, 52) booked from obFrom to
    // ObTo (both inclusive), not cancelled, with what was paid on each within
    // the period: Cislo, VarSymb, DatumZaknihovania, SumBezDph, DatumSplat,
    // DatumZauct, Uhradene, Datum (of the last payment; null when Uhradene
    // comes to 0.00), Ico, Nazov, Popis, groupSpol, DennikCislo; ordered by
    // DennikCislo, Cislo.
    db::Statement getTlacPrijateFaktZaObdobie(const QString& obFrom, const QString& ObTo) const;
    // Issued invoices and credit notes (51, 53), the same columns without
    // DennikCislo; payments summed per document (book, ID).
    db::Statement getTlacvystaveneFaktZaObdobie(const QString& obFrom, const QString& ObTo) const;
    // Advance invoices of book 51 issued from obFrom to ObTo (inclusive).
    db::Statement getTlacZalohoveFaktZaObdobie(const QString& obFrom, const QString& ObTo) const;
    // Liquidation sheet of invoice id of book DennikCislo; Odberatel is the
    // organisation's Nazov from zakladParam.
    db::Statement getTlacLikvidacnyListByID(const QString& id, const QVariantMap& zakladParam,
                                            const QString& DennikCislo) const;

    // Print by documents: the parts and their union; dennikCislo is not used.
    db::Statement getTlacPodlaDokladovFaPDoPZauctoFaktury(const QString& dennikCislo) const;
    db::Statement getTlacPodlaDokladovFaVDoVZauctoFaktury(const QString& dennikCislo) const;
    db::Statement getTlacPodlaDokladovFaPDoPUhradFaktury(const QString& dennikCislo) const;
    db::Statement getTlacPodlaDokladovFaVDoVUhradFaktury(const QString& dennikCislo) const;
    db::Statement getTlacPodlaDokladovFaVKompenSDoVUhradFaktury1(const QString& dennikCislo) const;
    db::Statement getTlacPodlaDokladovFaVKompenSDoVUhradFaktury2(const QString& dennikCislo) const;
    db::Statement getTlacPodlaDokladovZauctPoklPrijem(const QString& dennikCislo) const;
    db::Statement getTlacPodlaDokladovZauctPoklVydaj(const QString& dennikCislo) const;
    db::Statement getTlacPodlaDokladovZauctoUhradFaktury(const QString& dennikCislo) const;

    // Expense / receipt voucher of cash document id with the organisation's
    // data; the partner's Ico and IcDph first, the organisation's as Ico_1,
    // IcDph_1. A document of the other kind gives no row.
    db::Statement getTlacPokladnaVydavkovy(const QString& id, const QVariantMap& zakladParam) const;
    db::Statement getTlacPokladnaPrijmovy(const QString& id, const QVariantMap& zakladParam) const;
    // Cash book of desk DennikCislo, documents issued from obFrom to ObTo
    // (inclusive): Cislo, DatumVystav, Ucel, DatumZauct, Prijem, Vydavok,
    // Rozdiel, DennikCislo, groupSpol; in issue-date order.
    db::Statement getTlacPokladKnihaZaObdobie(const QString& DennikCislo, const QString& obFrom,
                                              const QString& ObTo) const;
    // Whether the last month of a month range counts.
    enum class EqualsSignal { Inclusive, Exclusive };
    // Receipt and expense totals of desk DennikCislo over the accounting
    // months mesiacOd .. mesiacDo: one row Prijem, Vydavok (texts; null when
    // no document).
    db::Statement getPokladKnihaAllPrijemVydavok(const QString& DennikCislo, const QString& mesiacOd,
                                                 const QString& mesiacDo, EqualsSignal equalsSignal) const;

    // --- account card, partner statements, budget, year-end, lists (SQLCommandReportsBalances.cpp)

    // Movements of chart row UctOsn_FK from the date from (inclusive) to to
    // (exclusive): Dennik_FK, Cislo, Datum, MaDat, Dal, Popis, groupSpol.
    db::Statement getTlacKonta(const QString& UctOsn_FK, const QString& UctNaMesiacFKFrom,
                               const QString& UctNaMesiacFKTo) const;
    // The signed balance of the row before the month of the from date: PocStav.
    db::Statement getPocStavFromUctOsnova(const QString& UctOsn_FK, const QString& UctNaMesiacFKFrom,
                                          const QString& UctNaMesiacFKTo) const;
    // Statements of supplier (321) / customer (311) accounts: invoices booked
    // from saldoOd (inclusive) to saldoDo (exclusive) with their payment
    // lines, filtered by the states uhrad, ciastuhrad, neuhrad ("Áno"/"Nie"),
    // the days after the due date dniOd .. dniDo (whole numbers; an unpaid
    // invoice counts them to dnes) and ico ("00000000" for all). Columns:
    // CUK, Cislo, VarSymb, DatumSplat, DniPoSpl, CUD, DokladCislo, Datum,
    // MaDat, Dal, Popis, ICO, DatumZaknihovania, Nazov, salUct.
    db::Statement getTlacSaldoKontoDodavatelia(const QString& saldoOd, const QString& saldoDo, const QString& uhrad,
                                               const QString& ciastuhrad, const QString& neuhrad,
                                               const QString& dniOd, const QString& dniDo, const QString& ico,
                                               const QDate& dnes) const;
    db::Statement getTlacSaldoKontoOdberatelia(const QString& saldoOd, const QString& saldoDo, const QString& uhrad,
                                               const QString& ciastuhrad, const QString& neuhrad,
                                               const QString& dniOd, const QString& dniDo, const QString& ico,
                                               const QDate& dnes) const;
    // Two rows Suma: customer invoices as posted, then supplier invoices.
    db::Statement getStavPohlZavaz() const;

    // Budget plan ZoznRozp_FK, rows whose first Pol digit lies in PolFrom..PolTo.
    db::Statement getTlacTbRozpPlanAll(const QString& PolFrom, const QString& PolTo,
                                       const QString& ZoznRozp_FK) const;
    // Balance of the budget sides per kind of member (the accounting year's plan).
    db::Statement getTlacKontVyrovRozpoctu() const;
    // Fulfilment of revenue / expenditure rows of the accounting year's plan
    // up to the open month.
    db::Statement getRozpPlneniePrijmov() const;
    db::Statement getRozpPlnenieVydavkovZaObdobie() const;

    // Year-end balances by account class.
    db::Statement getUcetZiskovAstratKonecnyUcetSuvahovyRozdiel() const;
    db::Statement getUcetZiskovAstratKonecnyUcetSuvahovy() const;
    db::Statement getUcetZiskovAstratZaciatocnyUcetSuvahovy() const;
    db::Statement getUctyOd500Do600() const;
    db::Statement getUctyOd600Do700() const;
    db::Statement getUctyOd0Do500MaDat() const;
    db::Statement getUctyOd0Do500Dal() const;
    db::Statement getVynosNaklad() const;
    db::Statement getKoncorocnyZostatok() const;
    db::Statement getUpdateUcetZiskovAstrat(const QString& ID) const;
    db::Statement getUpdateKonecnyUcetSuvahovy(const QString& ID) const;
    db::Statement getUpdateZaciatocnyUcetSuvahovy(const QString& ID) const;

    // The pre-set postings and the business partners in the chosen order
    // (the position of the dialog's sort list; another value: Typ / MobCislo).
    db::Statement getTlacZozPredKont(int parOrdBy) const;
    db::Statement getTlacZozObchPart(int parOrdBy) const;

    // --- invoice payments, payment lists, open invoices (SQLCommandReportsUhrady.cpp)

    // What is paid on the invoices of book DennikCislo (311: 51 or 53; 321:
    // 50 or 52; another book: empty statement), booked from dtFrom on (empty:
    // all), by the rule that keeps tbKnihFaktur.Uhrada, so that it equals
    // the sum of their Uhrada: one row Pr_FaktKnih (311) / FaktKnih (321)
    // and Ciastka (a number), none when nothing is paid.
    db::Statement getUhradaPreKnihFaktur311By(const QString& dtFrom, const QString& DennikCislo) const;
    db::Statement getUhradaPreKnihFaktur321By(const QString& dtFrom, const QString& DennikCislo) const;
    // The entries of [dtFrom, dtTo) that pay issued (311) or received (321)
    // documents, by the rule of Uhrada: every column and ff ("311"/"321"),
    // by Datum. The documents' postings (SQLUzavierkaCommands::zauctujeDoklad)
    // and the offsets between two documents of the pair, the same with
    // zauctUhr "za"/"uh".
    db::Statement getTlacUhrada311By(const QString& dtFrom, const QString& dtTo) const;
    db::Statement getTlacZauctovanie311By(const QString& dtFrom, const QString& dtTo) const;
    db::Statement getTlacUhrada321By(const QString& dtFrom, const QString& dtTo) const;
    db::Statement getTlacZauctovanie321By(const QString& dtFrom, const QString& dtTo) const;
    // The invoices open into the next year, one row each: neither advance
    // nor cancelled, open by SQLUzavierkaCommands::otvorenaFakturaPodmienka
    // (the carry-over's rule). DennikCislo, Cislo, DatumVystav, DatumSplat,
    // DatumZauct, SumBezDph, SumaDph, SumSDph, Ciastka (what is paid, all
    // kinds together; null when nothing is), VarSymb, SpecSymb,
    // CisloDokladu, KonsSymb, CisloObjednavky, Popis, HoreText, DoleText,
    // VystavilPriezviskoMeno, VystavilTelefon, FormaUhrady, DodaciListCislo;
    // by DennikCislo, Cislo.
    db::Statement getBuducorocneFaktury() const;

    // --- VAT overviews and the VAT protocol (SQLCommandReportsVat.cpp)

    // Documents posted (output: booked / issued) from obFrom (inclusive) to
    // ObTo (exclusive) with their VAT rows per rate and type: Kniha, Cislo,
    // Zauctovane, Uhradene, Typ, Popis, SadzdbaDane, ZakladDane, SumaDPH,
    // Spolu, DanT, groupSpol. Three layouts: base, 2021, 2025.
    db::Statement getTlacRozpisDPHNaVstupe(const QString& obFrom, const QString& ObTo) const;
    db::Statement getTlacRozpisDPHNaVstupe2021(const QString& obFrom, const QString& ObTo) const;
    db::Statement getTlacRozpisDPHNaVstupe2025(const QString& obFrom, const QString& ObTo) const;
    db::Statement getTlacRozpisDPHNaVystupe(const QString& obFrom, const QString& ObTo) const;
    db::Statement getTlacRozpisDPHNaVystupe2021(const QString& obFrom, const QString& ObTo) const;
    db::Statement getTlacRozpisDPHNaVystupe2025(const QString& obFrom, const QString& ObTo) const;
    // VAT sum per document and VAT type of the period: DennikCislo, Cislo,
    // DanTyp, SumaDPH, PrenesDanPov.
    db::Statement danpriznanieProtokoll(const QString& UctNaMesiac_FKFrom, const QString& UctNaMesiac_FKTo) const;

    // --- document prints (SQLCommandReportsPrints.cpp)

    // The issued invoice id of book kniha as its prints show it, one row:
    // the invoice, its partner (op) and the organisation from zakladParam
    // (the master's record: Dodavetel, Ico_1, Dic_1, IcDph, ObchRegist,
    // Ulica_1 (the street with its house number), Psc_1, Obec_1, Account,
    // Code, Iban, Bic, TypOrganKod, TypOrganNazov) with the name of its bank
    // (Nazov); SumBezDph is the total with VAT, DennikCisloID the book and
    // the ID joined as text. An invoice without partner or bank still has
    // its row. No number: no statement.
    db::Statement getTlacVyslaFakturaHlavicka(const QString& id, const QVariantMap& zakladParam,
                                              const QString& kniha) const;
    // The invoice's lines ordered by ID with DennikFakIDFK (book and invoice
    // ID as text); firma: the column set of the first customer firm; platca:
    // the prints of a VAT payer.
    db::Statement getTlacVyslaFakturaRozpis(const QString& id, const QString& kniha, bool firma, bool platca) const;
    // The VAT breakdown of the invoice per rate: ZakladDane, SadzdbaDane,
    // SumaDPH (texts, 2 decimals), SadzbaDPHID, TableInID, TableIDTableInID, groupID.
    db::Statement getTlacVyslaFakturaRozpisDph(const QString& id, const QString& kniha) const;
    // The postings of invoice id of book kniha per account for its
    // liquidation sheet: ID (the invoice), SUAU ("518/000"), MaDat (the
    // entries' debit sides) and Dal (their credit sides), sums as text with 2
    // decimals, by SUAU. Book 50 finds its entries by their credit-side
    // link (Pr_FaktKnih, Pr_Fakt_FK) in journal 50, book 53 by the debit-side
    // one (FaktKnih, Fakt_FK) in journal 53; another book has no statement.
    db::Statement getTlacLikvidacnyListSumar(const QString& id, const QString& kniha) const;
    // The postings of cash document number cislo of cash book kniha: ID,
    // MaDat and Dal (the debit and credit accounts as "211/000"; empty when
    // the account is gone), Ciastka (text, 2 decimals), Dennik_FK, Cislo. The
    // journal's integer Cislo is matched by value ("0000000012" is 12).
    db::Statement getTlacPokladnaRozpis(const QString& kniha, const QString& cislo) const;
};
