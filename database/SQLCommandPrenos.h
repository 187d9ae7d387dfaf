#pragma once
#include "DbStatement.h"

#include <QString>

// The statements of the transfer of a closed year into the next year's
// database. They run on the next year's connection, with the closed year's
// database attached under the schema given ("stary"); unqualified tables are
// the next year's. The closed year is only read. Each code-list, chart and
// balance step is set-based (INSERT ... SELECT, UPDATE ... FROM): no row
// passes through the program. New rows get the table's largest ID + 1 (ID is
// the rowid of every year table), in the order of the closed year's IDs.
//
// Accounts are compared by their trimmed synthetic and analytic parts, and
// synthetic accounts as CAST(trim(SyntUcet) AS INTEGER). 702 and 710 are
// never carried.
class SQLPrenosCommands {
public:
    // --- shared rules ------------------------------------------------------------
    // The key by which a business partner of one year is the same as one of
    // the other: its trimmed IČO when it has one, else its trimmed name and
    // town (so partners without an IČO never fold into one). Text, never NULL.
    static QString partnerKluc(const QString& alias);
    // An account's key "SyntUcet/AnalyUcet", both trimmed, from its
    // tbRozpocUcty row under the alias. Text, never NULL.
    static QString ucetKluc(const QString& alias);
    // The closing state of the cash book under the alias (tbZoznamPokladna of
    // the schema): its PocStav plus the entries of its journal with the book
    // on the debit side only, minus those with it on the credit side only,
    // each sum rounded to the cent; a side without entries counts 0.
    static QString stavPokladne(const QString& alias, const QString& schema);

    // --- steps -------------------------------------------------------------------
    // 2: several chart rows of 701/000 become the one with the lowest ID: the
    // journal entries, pre-set postings and opening rows that name another
    // are moved onto it, then the others are deleted; several tbRozpocUcty
    // rows 701/000 likewise. Nothing happens with one.
    static db::Script zlucitZaciatocnyUcet();
    // 3, 4, 5, 21: the code list replaced by the closed year's rows, IDs kept.
    static db::Script druhy(const QString& schema);
    static db::Script danoveUrady(const QString& schema);
    static db::Script vykazy(const QString& schema);
    static db::Script sadzbyDph(const QString& schema);
    // 6: partners of the closed year whose key (partnerKluc) the next year
    // does not have, one per key, with new IDs.
    static db::Statement obchodniPartneri(const QString& schema);
    // 7: pre-set postings whose Typ the next year does not have, new IDs,
    // account references unchanged.
    static db::Statement predkontacie(const QString& schema);
    // 8: account numbers (not 702, 710) whose ID the next year does not have.
    static db::Statement rozpoctoveUcty(const QString& schema);
    // 9: cash books whose Cislo the next year does not have, new IDs, with
    // their closing state (stavPokladne) as PocStav.
    static db::Statement pokladne(const QString& schema);
    // 10: journals whose Cislo the next year does not have, new IDs.
    static db::Statement zoznamDennikov(const QString& schema);
    // 11: chart rows (not 702, 710): the year-end balance (opening balance
    // plus the twelve months, rounded) as the opening balance, MaDat when
    // positive, else Dal; rows whose ID the next year has get only MaDat and
    // Dal, the others are inserted with their ID.
    static db::Script uctovaOsnova(const QString& schema);
    // 12: MaDat and Dal 0 on the accounts 500 to 699 of the next year.
    static db::Statement vynulovatVysledkoveUcty();
    // 13: accounts (not 702, 710) the next year lacks: the account number
    // with a new ID, then its chart row (one per account) with a new ID and
    // MaDat, Dal 0.
    static db::Script chybajuceUcty(const QString& schema);
    // 14: the opening balance of every account (not 702, 710, not 501 to 699)
    // onto the next year's chart rows of the same account; accounts the next
    // year lacks are passed over.
    static db::Statement pociatocneStavy(const QString& schema);
    // 22: 431/000 found or made ("Výsledok hospodárenia v schvaľovaní", P),
    // opening with the closed year's period-14 columns of 431/000.
    static db::Script vysledokHospodarenia(const QString& schema);
    // 23: 701/000 found or made ("Začiatočný účet súvahový", U) in the next
    // year by its account number, opening with the closed year's period-13
    // columns of 702/000 swapped: MaDat = Dal13, Dal = MaDat13.
    static db::Script zaciatocnyUcet(const QString& schema);
    // 24: the invoice books numbered from "<rok>000001" (ten characters),
    // the cash books from "0000000001".
    static db::Script cislovanie(int rok);
    // 25: each cash book of the next year whose Cislo the closed year has
    // opens with that book's closing state.
    static db::Statement stavyPokladni(const QString& schema);
    // 26: December of the next year open again.
    static db::Statement otvoritDecember();
    // 27: whether the next year's tbOrg names the organisation 50417293, and
    // the item column added (text) when a database lacks it.
    static db::Statement jeZakaznik50417293();
    static db::Statement doplnitStlpecRozpisu(const QString& stlpec);
};
