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
// amounts are compared rounded to two decimals and with their signs.
class SQLUzavierkaCommands {
public:
    // --- year-run checks -------------------------------------------------------
    // Columns of every list: ID, Cislo, DatumZaknihovania (dd.MM.yyyy text; a
    // cash document's date of issue), CUD (the Znak of the document's book),
    // Popis (a cash document's Ucel), VarSymb (a cash document's number),
    // Suma (SumSDph as text with two decimals); the partly posted and partly
    // paid lists add SumSDph (number) and Ciastka (the posted or paid amount,
    // text). Cancelled invoices (Storno) and books other than the cash books
    // and 50 to 53 are never listed. A composed list joins its parts with
    // "\nunion all \n"; an ordered one wraps them as
    // "select * from (...) as d order by ...".
    //
    // What posts a document is zauctujeDoklad, what pays an invoice the
    // entries zaplateneNaFakture counts.

    // A document is posted when its postings (zauctujeDoklad) add up to
    // something in cents: one whose postings were reversed and not posted
    // again is unposted, whatever its posting date.
    //
    // Unposted documents, ordered by Cislo (advance invoices of book 51 left
    // out, and a document of 0.00, which has nothing to post: Z offers each
    // document listed, getNaZauctovanieFaktury and ...Pokladne).
    db::Statement getNezauctovaneUdajeAllPokladnaKnihaFaktur() const;
    // Partly posted: posted documents (invoices neither cancelled nor
    // advance); the posted amount P is the signed sum of their postings
    // (each entry once, amounts rounded to the cent), a credit note's as an
    // invoice's. Listed when round(P, 2) falls short of
    // round(SumSDph, 2) in the direction of the total's sign (a posting of
    // the opposite sign falls short of it too). The four parts in the order
    // issued, received, cash receipts, cash expenses.
    db::Statement getCiastocnezauctovaneUdajeAllPokladnaKnihaFaktur() const;
    db::Statement getCiastocnezauctovaneUdajeAllFaV() const;
    db::Statement getCiastocnezauctovaneUdajeAllFaP() const;
    db::Statement getCiastocnezauctovaneUdajeAllPokladnaPrijem() const;
    db::Statement getCiastocnezauctovaneUdajeAllPokladnaVydaj() const;
    // The same with any difference, an excess too (the year-progress check
    // and the closing's check).
    db::Statement getCiastocnezauctovaneUdajeAllPokladnaKnihaFakturFromKontrolaPriebehuRoka() const;
    db::Statement getCiastocnezauctovaneUdajeAllFaVFromKontrolaPriebehuRoka() const;
    db::Statement getCiastocnezauctovaneUdajeAllFaPFromKontrolaPriebehuRoka() const;
    db::Statement getCiastocnezauctovaneUdajeAllPokladnaPrijemFromKontrolaPriebehuRoka() const;
    db::Statement getCiastocnezauctovaneUdajeAllPokladnaVydajFromKontrolaPriebehuRoka() const;
    // The same judgement of one document, for its editor after a save: the
    // invoice (books 50 to 53) or the cash document with that ID, when it is
    // posted and P differs from its total: SumSDph and P (numbers); no row
    // otherwise.
    db::Statement getNezhodneZauctovanieFaktury(qint64 id) const;
    db::Statement getNezhodneZauctovaniePokladne(qint64 id) const;
    // The same with a shortfall alone (the partly posted rule): a document
    // with a posting (of whatever sum: one reversed too) that falls short
    // of its total, whose posting is to be finished; no row for one without
    // a posting, posted whole or beyond.
    db::Statement getNedozauctovanaFaktura(qint64 id) const;
    db::Statement getNedozauctovanaPokladna(qint64 id) const;
    // Whether the posting of a document is to be made or finished, by its
    // postings alone: P (0 without a posting) falls short of its total in
    // the direction of its sign (unposted, reversed, or posted in part); no
    // row for one posted whole or beyond, nor for a total of 0, nor for a
    // cancelled invoice. Advance invoices are judged as any other.
    db::Statement getNaZauctovanieFaktury(qint64 id) const;
    db::Statement getNaZauctovaniePokladne(qint64 id) const;
    // Unpaid invoices of books 50 to 53 (advance invoices included): owed on
    // (dlhujucaFaktura, the carry-over's rule) while what is paid on them
    // (zaplateneNaFakture) comes to 0.00, no entry paying them or their
    // payments reversed; a document of 0.00 is owed nothing and never
    // listed. Ordered by the year of DatumZaknihovania, CUD, Cislo.
    db::Statement getNeuhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka() const;
    // Advance invoices owed on (dlhujucaFaktura: unpaid or paid in part),
    // which the carry-over leaves behind (the final invoice settles an
    // advance invoice): the year's closing names them. With SumSDph and
    // Ciastka (U, signed); ordered by Cislo, CUD, ID.
    db::Statement getNeuhradeneZalohoveFaktury() const;
    // Partly or excessively paid invoices (neither cancelled nor advance):
    // at least one payment or offset, U not 0.00, and the paid amount U (as
    // otvorenaFakturaPodmienka counts it; Ciastka = U, signed) leaves the
    // invoice open or paid in excess by that rule. Issued, then received;
    // not ordered.
    db::Statement getCiastocneUhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka() const;
    db::Statement getCiastocneUhradeneUdajeAllFaVFromKontrolaPriebehuRoka() const;
    db::Statement getCiastocneUhradeneUdajeAllFaPFromKontrolaPriebehuRoka() const;
    // Of those, the invoices paid in excess alone (the closing's check):
    // issued and received, ordered by Cislo, CUD, ID.
    db::Statement getNadmerneUhradeneUdajeAllKnihaFaktur() const;
    // Posted on the wrong side: an entry made through the document's book
    // naming it on its paying side. Paid on the wrong side: an entry naming
    // the invoice on its paying side that pays nothing by the rule (made
    // through another invoice book, or without a book on its other side) and
    // is no such posting. An entry naming a document on its posting side is
    // one of its postings (or an offset that pays it): never listed here.
    // Ordered by Cislo.
    db::Statement getZlezauctovaneUdajeFaPFaVDoPDoVPokladnaPrijemVydaj() const;
    db::Statement getZleUhradeneUdajeFaPFaVDoPDoV() const;

    // The one rule of what posts a document: an SQL condition (no values)
    // that the entry under alias zaznam names the document of book kniha and
    // ID id (SQL expressions) on its posting side - the credit side (dal) for
    // received invoices and credit notes (50, 52) and cash expenses, the
    // debit side for issued ones (51, 53) and cash receipts - in whatever
    // journal and through whatever book it was made. Of an invoice
    // (faktura), an entry that pays it on that side (platiNaVlastnejStrane:
    // an offset or a refund) is left out.
    // The other side's account is read from the chart of the schema given
    // (an attached year), the main one by default.
    static QString zauctujeDoklad(const QString& zaznam, const QString& kniha, const QString& id, bool dal,
                                  bool faktura, const QString& schema = QString());
    // What the postings of the document of book kniha and ID id (SQL
    // expressions) hold, by that rule: a sub-select of their amounts, each
    // rounded to the cent, 0 without one (its entries under the alias
    // "uzd").
    static QString zauctovanaSuma(const QString& kniha, const QString& id, bool dal, bool faktura,
                                  const QString& schema = QString());
    // The document is unposted: its postings add up to nothing in cents.
    static QString nezauctovanyDoklad(const QString& kniha, const QString& id, bool dal, bool faktura);
    // Its second half: the entry under alias zaznam, naming an invoice on
    // its posting side (the credit side for dal), does not pay it there.
    static QString nieJeUhradou(const QString& zaznam, bool dal, const QString& schema = QString());
    // The direction of a document's total (an SQL expression): -1 below
    // zero (a credit note), else 1; a missing total counts 1.
    static QString smerDokladu(const QString& sumSDph);

    // --- what pays an invoice ---------------------------------------------------
    // The one rule of what pays an invoice, read by every query, view and
    // trigger that counts it. An entry made through no invoice book (a NULL
    // CezKniha pays nothing) pays the invoice it names:
    //  - on the invoice's paying side (the debit side of a received invoice
    //    or credit note, 50 and 52; the credit side of an issued one, 51 and
    //    53) when its other side names any book: with the entry's amount;
    //  - on the invoice's posting side when its other side names a document
    //    of the invoice's kind (an offset of an invoice and its credit note)
    //    or is an account the document is settled through rather than
    //    booked to (uhradovyUcet: money sent back, an overpayment re-booked
    //    to another settlement account, an advance's settlement undone):
    //    with the entry's amount taken negative, the way the same money
    //    booked on the paying side counts.
    // Each amount rounded to the cent. The other side's account is read from
    // the chart of accounts of the schema given (an attached year "stary"),
    // the main one by default.
    //
    // Whether the chart account with the ID uctId (an SQL expression) is one
    // an invoice is settled through: a synthetic account of classes 2, 3 or
    // 4 (money, settlements, advances, loans, equity) other than 25x, 34x
    // and 38x. Every other account (classes 0, 1, 5 to 9, stock and
    // securities 25x, taxes 34x, accruals 38x) and a missing one is one a
    // document is booked to: an entry against it posts.
    static QString uhradovyUcet(const QString& uctId, const QString& schema = QString());
    // The entry under alias zaznam pays the invoice it names on its posting
    // side, the credit side for dal (an offset or a refund).
    static QString platiNaVlastnejStrane(const QString& zaznam, bool dal, const QString& schema = QString());
    // The entry under alias zaznam pays the invoice it names on side dal
    // (the credit side), whichever side of the invoice that is.
    static QString platiZaznam(const QString& zaznam, bool dal, const QString& schema = QString());
    // What the entry under alias zaznam pays, with its sign, of the invoice
    // it names on side dal: its amount on the invoice's paying side, the
    // amount negated on its posting side, 0 when it pays nothing of it.
    static QString uhradaZaznamu(const QString& zaznam, bool dal, const QString& schema = QString());
    // The direction in which an invoice of the total sumSDph (an SQL
    // expression) is paid: 1, or -1 for one below zero (a credit note).
    static QString smerUhrady(const QString& sumSDph);
    // The payments that stand. platby is a select of invoices' payments,
    // one row per entry and side that names an invoice and pays it
    // (platiZaznam): the invoice's book and ID in the columns named kniha
    // and doklad, ID (the entry), Strana (0 its debit side, 1 its credit
    // side), Datum, Dennik_FK (the entry's journal), Ciastka (what it pays,
    // uhradaZaznamu), Smer (the invoice's smerUhrady) and the further
    // columns named in stlpce (a comma-separated list, carried along). The
    // result is a select of the same rows and columns with Stoji and
    // Vratena (1 or 0) beside them.
    // A payment is an entry paying in the invoice's direction, a reversal
    // one paying the opposite; an entry paying 0.00 is neither. Among an
    // invoice's payments and reversals of one size (to the cent), in the
    // order of date (a day's payments before its reversals, those by their
    // journal's number), entry and side, each reversal takes back the latest
    // payment on or before it that no earlier reversal took back; one with
    // none there takes back nothing. A payment not taken back stands
    // (Stoji): it gives the invoice a payment date, a payment document and a
    // dated line of a partner statement. A reversal that takes nothing back
    // is a part taken back (Vratena): it lowers what is paid, and a
    // statement shows it without a date, but it dates nothing. What stands
    // and what is taken back in part add up to what is paid. Only the rows
    // of platby count: a select of one period's entries is judged within the
    // period. All the invoices' payments are judged in one pass: the cost
    // grows with their number (and its logarithm), whatever their invoices.
    static QString stojaceUhrady(const QString& platby, const QString& stlpce = QString(),
                                 const QString& kniha = QStringLiteral("Kniha"),
                                 const QString& doklad = QStringLiteral("Doklad"));
    // The rows of platby (as stojaceUhrady takes them) with K, S and N, in
    // one window pass: K what each pays in cents in its invoice's
    // direction, S the payments less the reversals of the invoice's entries
    // of the size of K up to it (in stojaceUhrady's order), N all of them.
    // Where only the last payment that stands is wanted: see
    // poslednaStojaca.
    static QString urovneUhrad(const QString& platby, const QString& stlpce = QString(),
                               const QString& kniha = QStringLiteral("Kniha"),
                               const QString& doklad = QStringLiteral("Doklad"));
    // The condition on a row of urovneUhrad that it is the last payment of
    // its size that stands: the last to lift S to N (after it S never falls
    // below N again, and every later payment is taken back). An invoice's
    // last payment that stands is the last of its rows that meet it, by
    // date, journal and entry.
    static QString poslednaStojaca();
    // The payments of the invoices a source gives, as stojaceUhrady takes
    // them: zdroj is a FROM clause (tables and joins) whose rows name an
    // invoice by its book kniha, its ID doklad and its direction smer (SQL
    // expressions over them; smerUhrady of its total), podmienka a
    // condition on its rows. Each entry (alias "x") that names such an
    // invoice on a side gives a row of the columns Kniha, Doklad, ID,
    // Strana, Datum, Ciastka and Smer, and the entry's columns named in
    // stlpce (a comma-separated list). Ciastka is what it pays
    // (uhradaZaznamu), 0.00 where it pays nothing or fails platnost, a
    // condition on x (the entries of a period): the rule passes over such
    // an entry. No condition on x narrows its rows, so that the entries are
    // read through each invoice's index alone: for such a condition SQLite
    // may build, where the file has statistics, a filter that reads every
    // entry of the books.
    static QString platbyFaktur(const QString& zdroj, const QString& kniha, const QString& doklad, const QString& smer,
                                const QString& podmienka, const QString& stlpce = QString(),
                                const QString& platnost = QString());
    // For an aggregate over entries (alias zaznam) that all name their
    // invoice on its paying side (platobna) or all on its posting side, each
    // paying it (platiZaznam): the least (Najmenej) and the greatest
    // (Najviac) of what they pay, each on the cent, and the date of the last
    // of them (Datum). An entry pays its own amount on the paying side and
    // its amount negated on the posting side (uhradaZaznamu), so these
    // follow from the entries' own amounts, read once each.
    static QString krajneUhrady(const QString& zaznam, bool platobna);
    // Whether every payment of an invoice of direction smer stands, for a
    // query that has the least (najmensia) and the greatest (najvacsia) of
    // what they pay at hand: while every one pays something in the
    // invoice's direction, none is taken back. While every one pays
    // something the other way, none stands. Only the other invoices, paid
    // both ways or with an entry of 0.00 (no payment), need their payments
    // judged (stojaceUhrady).
    static QString vsetkyStoja(const QString& najmensia, const QString& najvacsia, const QString& smer);

    // The one rule of an open (not fully paid) invoice, for any query over
    // tbKnihFaktur under the alias given (its ID, DennikCislo and SumSDph are
    // read): what is owed, round(SumSDph, 2) - U taken in the direction of
    // the total's sign (a credit note's below zero), exceeds 0.005, where U
    // is what the entries pay on the invoice (uhradaZaznamu, a missing sum
    // 0: the rule by which the database keeps Uhrada). A payment of the
    // opposite sign raises what is owed. An SQL condition without values; an
    // invoice of another book counts U as 0.
    // Its sub-selects name their entries "uzd", an alias the caller's query
    // leaves to them. With a schema ("stary"), the entries and the chart are
    // read from that attached database.
    static QString otvorenaFakturaPodmienka(const QString& alias, const QString& schema = QString());
    // Its two parts, for a query that also shows what is paid: U of the
    // invoice under the alias (same schema rule), and the rule over a total
    // and such a U computed once (a column of an inner select).
    static QString zaplateneNaFakture(const QString& alias, const QString& schema = QString());
    static QString otvorenaPodmienka(const QString& sumSDph, const QString& zaplatene);
    // The invoice under the alias (tbKnihFaktur when empty) counts in what
    // is owed: it is not cancelled. A cancelled invoice is owed nothing,
    // whatever its entries: no check lists it, nothing carries it.
    static QString platnaFaktura(const QString& alias);
    // The one rule of an invoice owed on, for the checks and the carry-over
    // alike: not cancelled (platnaFaktura) and open
    // (otvorenaFakturaPodmienka, so never one of 0.00 with nothing paid).
    // The year-progress check lists it as unpaid while nothing is paid on
    // it, else as paid in part (an advance invoice as unpaid only); the
    // carry-over takes it but for an advance invoice, which the year's
    // closing names instead (getNeuhradeneZalohoveFaktury). Same schema rule.
    static QString dlhujucaFaktura(const QString& alias, const QString& schema = QString());
    // U of the invoice under the alias counted over the entries zaznamy in
    // place of the journal: a sub-select in parentheses with the columns
    // FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, Uct_UctOsn_FK,
    // Pr_UctOsn_FK, CezKniha and Ciastka (the
    // journal less an entry being edited, or that entry as it is to be
    // saved), so that a question about a payment counts what Uhrada will.
    static QString zaplateneZoZaznamov(const QString& alias, const QString& zaznamy);
    // Whether any entry counts in U (1/0), so that an invoice never paid can
    // be told from one paid to 0.
    static QString maUhraduFaktura(const QString& alias);

    // --- year-end columns of the chart of accounts ------------------------------
    // MaDat12/Dal12 := the year-end balance Zost (opening balance plus the
    // twelve months) split by side and rounded to the cent: MaDat12 = Zost
    // when Zost > 0, Dal12 = -Zost otherwise, the other side 0.00; for every
    // chart row with its tbRozpocUcty row. Each script is one UPDATE.
    db::Script getCount12Mounth() const;
    // Synthetic accounts below 700 (CAST(SyntUcet AS INTEGER)): MaDat13 :=
    // Dal12, Dal13 := MaDat12.
    db::Script getCount13Mounth() const;
    // Synthetic accounts below 500: MaDat14 := Dal13, Dal14 := MaDat13.
    db::Script getCount14Mounth() const;
    // Year-end balances of the accounts below 500 (702) and from 500 to 699
    // (710): ID, uct (SyntUcet/AnalyUcet, untrimmed), MaDat, Dal (split and
    // rounded as in getCount12Mounth).
    db::Statement getCount12702Mounth() const;
    db::Statement getCount12710Mounth() const;
    // The period-13 balance of 702/000 and 710/000 (MaDat13 - Dal13, not
    // rounded): ID, MaDat, Dal.
    db::Statement getSelect702MaDat13Dal13() const;
    db::Statement getSelect710MaDat13Dal13() const;
    // Every chart row with its account: ID, suct (trimmed "SyntUcet/AnalyUcet"
    // text), NazovPolozky, Druh, MaDat12, Dal12, MaDat13, Dal13, MaDat14,
    // Dal14, zMaDat, zDal: MDD, the sum of the three period differences, by
    // side (not rounded, a missing column 0). Not ordered.
    db::Statement selectUzatOtvUct() const;

    // --- months -------------------------------------------------------------------
    // The month switch around a change of a document: cmd alone, run in one
    // transaction (the month stamp trigger fills only a missing month, so
    // the open month need not move); an empty cmd gives an empty script.
    db::Script updateWithChangeMesiacID(const db::Statement& cmd, const QString& tbName, const QString& id) const;
    // Sets each invoice's accounting month to the month of its issue date
    // where they differ, in one UPDATE; rows without an issue date keep
    // theirs; the open month (Uctuje) is not touched.
    db::Statement getRebuiltKnihaFakturUctNaMesiac_FK() const;

    // Month n (1-12): its Slovak name ("Január" ... "December") and its
    // turnover columns of tbUctOsnova (sqlcmd::maDatColumn, dalColumn),
    // qualified with "uo." when asked; empty for any other month.
    static QString nazovMesiaca(int mesiac);
    static QString stlpecMaDat(int mesiac, bool uo = false);
    static QString stlpecDal(int mesiac, bool uo = false);
};
