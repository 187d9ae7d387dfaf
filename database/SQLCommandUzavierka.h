#pragma once
#include "SQLCommandBase.h"

#include <QString>

// The checks of the books before a closing and the year-end columns of the
// chart of accounts: unposted, partly posted, unpaid, partly paid, wrongly
// posted and wrongly paid documents of the cash books and of the invoice
// books 50 to 53 (each over the whole year database, no values); the
// year-end balance (period 12), the closing (13) and opening (14) movements
// of tbUctOsnova; the balances closed against 702 and 710; the closing
// overview; the month switch and the invoice-month rebuild; and the table of
// the monthly turnover columns. Logical flags are read as coalesce(x, 0);
// amounts are compared rounded to two decimals and without sign, so credit
// notes are checked like invoices.
class SQLUzavierkaCommands {
public:
    // --- year-run checks -------------------------------------------------------
    // Columns of every list: ID, Cislo, DatumZaknihovania (dd.MM.yyyy text; a
    // cash document's date of issue), CUD (the book's mark), Popis (a cash
    // document's Ucel), VarSymb (a cash document's number), Suma (SumSDph as
    // text with two decimals); the partly posted and partly paid lists add
    // SumSDph (number) and Ciastka (the posted or paid amount, text).

    // Unposted documents, ordered by Cislo.
    db::Statement getNezauctovaneUdajeAllPokladnaKnihaFaktur() const;
    // Partly posted: posted amount below the total (the year closing). The
    // four parts joined by "union all" in the order issued, received, cash
    // receipts, cash expenses.
    db::Statement getCiastocnezauctovaneUdajeAllPokladnaKnihaFaktur() const;
    db::Statement getCiastocnezauctovaneUdajeAllFaV() const;
    db::Statement getCiastocnezauctovaneUdajeAllFaP() const;
    db::Statement getCiastocnezauctovaneUdajeAllPokladnaPrijem() const;
    db::Statement getCiastocnezauctovaneUdajeAllPokladnaVydaj() const;
    // Posted amount different from the total (the year-progress check).
    db::Statement getCiastocnezauctovaneUdajeAllPokladnaKnihaFakturFromKontrolaPriebehuRoka() const;
    db::Statement getCiastocnezauctovaneUdajeAllFaVFromKontrolaPriebehuRoka() const;
    db::Statement getCiastocnezauctovaneUdajeAllFaPFromKontrolaPriebehuRoka() const;
    db::Statement getCiastocnezauctovaneUdajeAllPokladnaPrijemFromKontrolaPriebehuRoka() const;
    db::Statement getCiastocnezauctovaneUdajeAllPokladnaVydajFromKontrolaPriebehuRoka() const;
    // Unpaid invoices (no payment and no offset), ordered by the year of
    // DatumZaknihovania, CUD, Cislo.
    db::Statement getNeuhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka() const;
    // Partly or excessively paid invoices: issued, then received.
    db::Statement getCiastocneUhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka() const;
    db::Statement getCiastocneUhradeneUdajeAllFaVFromKontrolaPriebehuRoka() const;
    db::Statement getCiastocneUhradeneUdajeAllFaPFromKontrolaPriebehuRoka() const;
    // Posted on the wrong side; paid on the wrong side. Ordered by Cislo.
    db::Statement getZlezauctovaneUdajeFaPFaVDoPDoVPokladnaPrijemVydaj() const;
    db::Statement getZleUhradeneUdajeFaPFaVDoPDoV() const;

    // The one rule of an open (not fully paid) invoice, for any query over
    // tbKnihFaktur under the alias given: |SumSDph| exceeds the absolute sum
    // of every payment and offset of the invoice by more than 0.005. An SQL
    // condition without values; it agrees with the trigger-kept Uhrada.
    static QString otvorenaFakturaPodmienka(const QString& alias);

    // --- year-end columns of the chart of accounts ------------------------------
    // MaDat12/Dal12 := the year-end balance split by side and rounded to two
    // decimals, for every chart row with its tbRozpocUcty row.
    db::Script getCount12Mounth() const;
    // Synthetic accounts below 700: MaDat13 := Dal12, Dal13 := MaDat12.
    db::Script getCount13Mounth() const;
    // Synthetic accounts below 500: MaDat14 := Dal13, Dal14 := MaDat13.
    db::Script getCount14Mounth() const;
    // Year-end balances of the accounts below 500 (702) and from 500 to 699
    // (710): ID, uct, MaDat, Dal.
    db::Statement getCount12702Mounth() const;
    db::Statement getCount12710Mounth() const;
    // The period-13 balance of 702/000 and 710/000: ID, MaDat, Dal.
    db::Statement getSelect702MaDat13Dal13() const;
    db::Statement getSelect710MaDat13Dal13() const;
    // Every chart row: ID, suct, NazovPolozky, Druh, MaDat12, Dal12, MaDat13,
    // Dal13, MaDat14, Dal14, zMaDat, zDal (the final balance by side).
    db::Statement selectUzatOtvUct() const;

    // --- months -------------------------------------------------------------------
    // The month switch around a change of a document: cmd alone, run in one
    // transaction (the month stamp trigger fills only a missing month, so
    // the open month need not move).
    db::Script updateWithChangeMesiacID(const db::Statement& cmd, const QString& tbName, const QString& id) const;
    // Sets each invoice's accounting month to the month of its issue date,
    // without touching the open month.
    db::Statement getRebuiltKnihaFakturUctNaMesiac_FK() const;

    // Month n (1-12): its Slovak name and its turnover columns of tbUctOsnova,
    // qualified with "uo." when asked.
    static QString nazovMesiaca(int mesiac);
    static QString stlpecMaDat(int mesiac, bool uo = false);
    static QString stlpecDal(int mesiac, bool uo = false);
};
