#pragma once
#include "UctKnihaDanoveRiadky.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace db {
class Connection;
struct Statement;
} // namespace db

// The rules of one journal entry that need no focus: what the entry editor
// and the multiple-entry editor check and complete, as plain functions over
// the year connection. A rule that fails returns the message and the
// solution code of its error box; showing it and moving the focus is the
// editor's part. Values are bound, never written into the SQL. Database
// failures pass to the caller (db::Error).
namespace uctkniha {

// The message and three-digit code of a failed rule.
struct Chyba {
    QString sprava;
    QString kod;
};

// ---- books ----------------------------------------------------------------

// The invoice books: "FaP" 50, "FaV" 51, "DoP" 52, "DoV" 53.
// The book of a mark, ignoring case; 0 for any other mark.
int cisloKnihy(const QString& znak);
// The mark of an invoice book; empty for any other number.
QString znakKnihy(int cislo);
// Exactly one of the four marks (case counts).
bool jeZnakKnihyFaktur(const QString& znak);
// Whether the text may still become a mark ("", "f", "fA", "DoV"), ignoring
// case: the typing filter of the book-mark edits.
bool mozeBytZnakomKnihy(const QString& text);
// The book through which an entry of journal dennik is made (CezKniha):
// the journal itself for the invoice books 50-53 and the cash desks 31-41,
// otherwise 0.
int cezKnihu(int dennik);
// The mark (Znak) of the cash desk numbered cislo; empty when there is none.
QString znakPokladne(db::Connection& conn, int cislo);

// ---- numbers and symbols ----------------------------------------------------

// The value of a text made of digits only (no sign, no blanks) as a 64-bit
// number, when it is above 0; nothing otherwise (also on overflow).
std::optional<qint64> kladneCislo(const QString& text);
// The entry number: a positive number, else error 1 + " a " + error 8 +
// "!!", code "001".
std::optional<Chyba> kontrolaCisla(const QString& cislo);
// Malformed number, symbol or account: error 1 + " a " + error 8 + "!!",
// code "001".
Chyba chybaFormatu();
// A symbol that is a positive number, left-padded with "0" to 10
// characters, unless the side's mark is "FaP" or "DoP" ignoring case
// (received documents keep the supplier's symbol); any other text as it is.
QString doplnenyVarSymbol(const QString& varSymb, const QString& znakKnihy);

// ---- accounts -----------------------------------------------------------------

// Whether a side's account carries invoices: tbUctySuvisiacKnihFakt has a
// row whose Su begins with su, ignoring case (the first such row counts),
// and whose Au is empty or equals au. An empty su never does.
bool jeUcetFaktur(db::Connection& conn, const QString& su, const QString& au);
// A cash side: the synthetic account is "211".
bool jeUcetPokladne(const QString& su);
// What a side's synthetic account demands of its book: "311" books 51 or
// 53, "321" books 50 or 52. Failure: error 39, code "039".
std::optional<Chyba> kontrola311321(const QString& su, int kniha);
// Which side a book ban concerns.
enum class Strana { MaDat, Dal };
struct Zakaz {
    Chyba chyba;
    Strana strana;
};
// The accounts an entry made through an invoice book may not use: through 50
// debit 321 (58), through 51 credit 311 (59), through 52 debit 321 (60),
// through 53 credit 311 (61); message error n + "!!", code "0nn".
std::optional<Zakaz> zakazPreKnihu(int cezKniha, const QString& suMaDat, const QString& suDal);
// One account on both sides: an ID above 0, both IDs equal and both marks
// equal. Then error 32, code "032".
std::optional<Chyba> rovnakyUcet(int idMaDat, int idDal, const QString& znakMaDat, const QString& znakDal);

// The chart row of a synthetic and analytic account; nothing when the chart
// has none (or only a row with ID 0).
std::optional<int> idUctu(db::Connection& conn, const QString& su, const QString& au);

// ---- pre-set postings and cost centres ------------------------------------------

// The accounts of a pre-set posting (the first row of each side) and its
// description; nothing when the type is unknown.
struct UctyPredkontacie {
    int maDatId = 0;
    QString maDatSU, maDatAU;
    int dalId = 0;
    QString dalSU, dalAU;
    QString popis;
    // All four account parts are filled.
    bool uplne() const;
};
std::optional<UctyPredkontacie> uctyPredkontacie(db::Connection& conn, const QString& typ);
// The description of a pre-set posting; nothing when the type is unknown.
std::optional<QString> popisPredkontacie(db::Connection& conn, const QString& typ);
// The code of a cost centre as stored; nothing when there is none.
std::optional<QString> kodHospStrediska(db::Connection& conn, const QString& kod);
// The type-ahead lists: one column "Typ" with the pre-set types, or the
// cost-centre codes, that begin with the prefix, ignoring case, in
// ascending order (the prefix is bound; "%" and "_" match themselves).
db::Statement typyPredkontacieOd(const QString& prefix);
db::Statement kodyHospStrediskaOd(const QString& prefix);

// ---- the entry date ---------------------------------------------------------------

// The shape of a date. text is completed in place inside the accounting
// period (a day or a day and month of the open month, "," read as ".")
// and a one-digit day or month written out ("7.1.2025" gives 07.01.2025)
// before it is checked: empty, not shaped dd.MM.yyyy or no real date
// (31.02.2024, or a day the open month lacks) fails with error 4 + today
// "dd.MM.yyyy" + " ", code "004". Every date field of the editors takes
// its text by this rule.
std::optional<Chyba> kontrolaTvaruDatumu(QString& text);
// The date of a journal entry: first kontrolaTvaruDatumu, then
//  - in the open month: passes (in January of the first year too: the
//    journal holds only the year's dates);
//  - through book 50 the received invoice of book 50 whose Cislo is the
//    entry's number (compared as whole numbers) decides: a date more than 15 days away from its issue
//    date minus 15 days fails with "Datum Zauctovania: Maximalne '15' dni od
//    datumu:'<issue date - 15>'!! ", a December date with "Nemozete
//    zauctovat v decembri!! ", both code "004"; a date of another year, or
//    no such invoice, fails as outside the month;
//  - outside the month: error 29 + " " + open month + "." + year + "!!",
//    code "028".
std::optional<Chyba> kontrolaDatumu(db::Connection& conn, QString& text, int cezKniha, const QString& cislo);
// The booking date of a document (an invoice, a cash document): first
// kontrolaTvaruDatumu, then in the open month, or earlier while January of
// the organisation's first year is open (last year's open documents keep
// their own dates); else as outside the month (error 29, code "028").
std::optional<Chyba> kontrolaDatumuDokladu(QString& text);
// The date a new document or journal entry proposes from the one remembered
// (the last saved, "Zapamätať si posledné údaje"): that date while it lies
// in the open month; outside it, or none, today's day in the open month,
// what a new one proposes without it. No proposal lies outside the month.
QDate navrhDatumu(const QDate& zapamatany);

// The date a posting of a document proposes (book kniha, ID doklad, its
// own date datumDokladu "dd.MM.yyyy", the entry's number cislo): its own
// date where an entry may carry it (kontrolaDatumu through the book).
// Otherwise a document posted already (its posting date set: its VAT period
// is decided and stays) proposes today's day in the open month, where the
// rest of it is booked without moving what a filed return declared; an
// unposted document keeps its own date, since its first posting decides its
// period, and the refusal says what to do (radaDatumuDokladu).
QString navrhDatumuZauctovania(db::Connection& conn, int kniha, qint64 doklad, const QString& datumDokladu,
                               const QString& cislo);
// What to do when the posting of a document is refused for the date datum
// before the open month, added to the refusal: of the open year, open that
// month or book it in the open month (the rest of a posted document, its
// posting date and return left as they are; an unposted one then goes into
// the open month's return); of an earlier year, book it in the open month.
// Empty for a date that is not before the open month.
QString radaDatumuDokladu(db::Connection& conn, int kniha, qint64 doklad, const QString& datum);

// ---- documents behind a variable symbol --------------------------------------------

// The non-advance invoices of a book with a variable symbol.
struct Faktura {
    int id = 0;
    double sumSDph = 0;
    double sumBezDph = 0;
};
QList<Faktura> fakturySVarSymbolom(db::Connection& conn, int kniha, const QString& varSymb);
// The amount a picked or found invoice puts into the entry: its total
// without VAT for a debit 311 or a credit 321, with VAT for a debit 321 or
// a credit 311; nothing for other accounts (the amount stays).
std::optional<double> ciastkaFaktury(Strana strana, const QString& su, double sumSDph, double sumBezDph);
// The ID of the cash document of book kniha whose number is cislo; 0 when
// there is none.
int idDokladuPokladne(db::Connection& conn, int kniha, const QString& cislo);
// Whether the invoice an entry posts through its own book is posted already
// under another number: through book 50 or 52 the credit-side document,
// through 51 or 53 the debit-side one, when it is a non-advance invoice;
// the entries made through that book in that journal which name it on the
// same side are posted "already" unless one of them has the entry's number
// (numbers compared as whole numbers). Any other book: false.
bool jeUzZauctovanaFaktura(db::Connection& conn, int cezKniha, int fakturaMaDat, int fakturaDal,
                           const QString& cislo);
// The refusal of such an entry (jeUzZauctovanaFaktura), code "044": the
// invoice named as menoDokladu names it, and the number its entries of the
// book's journal carry, under which any other entry of it, a storno
// included, is to be saved ("… uložte s „Číslo“ 2024001."). Nothing when
// the entry is not refused.
std::optional<Chyba> chybaZauctovanejFaktury(db::Connection& conn, int cezKniha, int fakturaMaDat, int fakturaDal,
                                             const QString& cislo);

// ---- an entry written whole ---------------------------------------------------------

// Whether a side's account carries a document, as the entry editor's save
// keeps one: 311, 321, 211 or an invoice account. Any other side is saved
// without its book, symbol and document.
bool nesieDoklad(db::Connection& conn, const QString& su, const QString& au);

// One side of an entry as it is written.
struct StranaZapisu {
    QString su, au; // its account
    int kniha = 0;  // FaktKnih or Pr_FaktKnih
    QString varSymb;
    int doklad = 0; // Fakt_FK or Pr_Fakt_FK
};
// The field of a side a refusal is about.
enum class Pole { Ucet, Kniha, VarSymb };
struct OdmietnutieZapisu {
    Chyba chyba;
    Strana strana;
    Pole pole;
};
// What the entry editor's save refuses of an entry written without it (the
// multiple edit), on the sides whose account, book or symbol the write
// sets (maDatZapis, dalZapis), each given with what nesieDoklad leaves of
// it: on an invoice account a book 50-53 (error 1, or 39 for 311 and 321)
// and an invoice of that book (62 without a document, 44 when the document
// is no invoice of the book); on the cash account a cash document of the
// side's book (63, 44); on 311 and 321 the book of their kind (39); then,
// for the two, one account on both sides (32) and the accounts the entry's
// invoice book may not use (58-61). Nothing when the entry passes.
std::optional<OdmietnutieZapisu> odmietnutieZapisu(db::Connection& conn, int cezKniha, int uctId, int prUctId,
                                                   const StranaZapisu& maDat, const StranaZapisu& dal,
                                                   bool maDatZapis, bool dalZapis);

// ---- overpayment ---------------------------------------------------------------------

// The entry as the overpayment check sees it.
struct Uhrada {
    int cezKniha = 0;
    int faktKnih = 0, faktId = 0;     // debit-side document
    int prFaktKnih = 0, prFaktId = 0; // credit-side document
    int idZaznamu = -1;               // the edited entry; -1 for a new one
    double ciastka = 0;               // the amount in the editor
    bool ulozena = false;             // read as stored (ulozeneUhrady): counted as the year holds it
    int uctId = 0, prUctId = 0;       // the accounts of the two sides
};
struct Preplatok {
    double suma = 0;     // the document's total with VAT
    double uhradene = 0; // the payments, this one included
    int dokladId = 0;    // the document paid
    double povodne = 0;  // what it was paid before the save (uhradeneDokladu)
    // The payments pass the total: a credit note's (below zero) when they
    // go further below it.
    bool nadmerna() const { return dalej(uhradene, suma); }
    // Whether paid amount a goes further than b in the document's direction.
    bool dalej(double a, double b) const { return suma < 0 ? a < b : a > b; }
    // What the user is asked about: the save takes the payments past the
    // total and further than they were. A save that leaves what the
    // document is paid as it was, or lowers it, asks nothing.
    bool zvysuje() const { return nadmerna() && dalej(uhradene, povodne); }
};
// The payment an entry makes of an invoice it names, when it is not made
// through an invoice book: by the rule of the paid amount
// (SQLUzavierkaCommands::platiZaznam; a refund or an offset named on the
// invoice's posting side counts negative): the document's total and what
// its payments come to, each stored entry counted once (the edited one
// skipped) plus the amount in the editor, both rounded to cents. The
// payments are the entries its paid amount (Uhrada) counts, by the same
// rule (SQLUzavierkaCommands::zaplateneNaFakture), the entries carried from
// the year before among them, and what saved offsets set off of it and no
// entry has posted. Of two documents the entry pays (an offset), the one
// it takes further past its total; else the first of them, the documents
// it pays on their paying sides before those on their posting sides, the
// debit side's first; with dokladId above 0 that document alone. Nothing
// when the entry pays no such document. povodne stays 0, as if nothing
// were paid before: the caller that knows the year before the save sets it
// (uhradeneDokladu).
std::optional<Preplatok> uhradaDokladu(db::Connection& conn, const Uhrada& u, int dokladId = 0);
// What document dokladId is paid as the year stands, by the rule of
// uhradaDokladu; nothing when there is no such document.
std::optional<double> uhradeneDokladu(db::Connection& conn, int dokladId);
// "Nadmerná úhrada Suma dokladu: 100.00 Uhradené: 110.00!!" when the
// payments exceed the total; empty otherwise.
QString textPreplatku(const Preplatok& p);
// What is still open on the document the entry pays: its total less the
// other stored payments (p taken with no amount in the editor), in cents;
// 0 when nothing is (the payments reach the total, or pass it).
double otvorenaSuma(const Preplatok& p);
// Whether the user has agreed to this overpayment already: one of the
// agreed ones is of the same document and the payments go no further.
bool odsuhlasenyPreplatok(const Preplatok& p, const QList<Preplatok>& odsuhlasene);
// A document named by its book, number and symbol, as a message begins
// ("FaV č. 2024030, Var. symbol 0002024030: "); empty when it is not stored.
QString menoDokladu(db::Connection& conn, int dokladId);
// The question asked before an overpayment is saved: the document named
// by its book, number and symbol ("FaV č. 2024030, Var. symbol
// 0002024030: "), textPreplatku and "\nUložiť záznam aj s nadmernou
// úhradou?".
QString otazkaPreplatku(db::Connection& conn, const Preplatok& p);
// The listed entries ("12,15") that name a document on either side, as
// stored, in the order of their IDs: each as the checks see it when it is
// edited (its own ID and amount).
QList<Uhrada> ulozeneUhrady(db::Connection& conn, const QString& idList);

// ---- posting beyond the total ----------------------------------------------------------

// A document an entry names on its posting side (an invoice of books 50 to
// 53 on the side its book posts it, a cash receipt on the debit side, a
// cash expense on the credit side) with what its postings hold
// (SQLUzavierkaCommands::zauctujeDoklad), each rounded to the cent.
struct Zauctovanie {
    int kniha = 0;
    int dokladId = 0;
    bool dal = false;       // named on the credit side
    double suma = 0;        // its total with VAT
    double zauctovane = 0;  // its postings now
    double povodne = 0;     // its postings before the save
    // Posted beyond the total (a credit note's further below zero), and
    // further than before the save.
    bool prekrocene() const;
    // The same document, named on the same side.
    bool tenIsty(const Zauctovanie& ine) const;
};
// The documents the sides of an entry name on their posting sides, as the
// year stands (povodne as zauctovane).
QList<Zauctovanie> zauctovanieDokladov(db::Connection& conn, int faktKnih, int faktId, int prFaktKnih,
                                       int prFaktId);
// Of those, the documents the rule counts an entry a posting of
// (SQLUzavierkaCommands::zauctujeDoklad: an offset is none), the entry as it
// is to be saved given by the journal's columns (tbUctovDennik), each
// missing one NULL.
QList<Zauctovanie> zauctovaneZaznamom(db::Connection& conn, const QVariantMap& zaznam);
// The documents that the listed entries ("12,15") and the sides given name
// on their posting sides, each once, as the year stands.
QList<Zauctovanie> zauctovanieZaznamov(db::Connection& conn, const QString& idList, int faktKnih, int faktId,
                                       int prFaktKnih, int prFaktId);
// Those of zauctovanieZaznamov now that a save posted further beyond their
// totals than before it (pred).
QList<Zauctovanie> prekroceneDoklady(const QList<Zauctovanie>& pred, const QList<Zauctovanie>& po);
// The warning after a save that posted a document beyond its total: the
// document named ("FaV č. 2024001, Var. symbol 0000000123: ", a cash
// document by its desk and number), error 65, "Suma dokladu: 100.00
// Zaúčtované: 160.00!!" and what to do.
QString textPrekrocenia(db::Connection& conn, const Zauctovanie& z);

// A document whose base is posted whole while its VAT lines, by its stored
// VAT breakdown (danovyDokladZRoka), lack something: what they lack.
struct NedostatokDph {
    Zauctovanie doklad;
    QList<DanovyRiadok> chybajuce;
    // What the lines lack together, in cents, whatever their signs.
    qint64 centy() const;
};
// The documents of zoznam (as they stand: read anew) that are so short.
QList<NedostatokDph> nedostatokDph(db::Connection& conn, const QList<Zauctovanie>& zoznam);
// Those of po that a save left shorter of their VAT than before it (pred).
QList<NedostatokDph> skratenaDph(const QList<NedostatokDph>& pred, const QList<NedostatokDph>& po);
// The warning after a save that left a document short of its VAT: the
// document named, what it lacks with its total and postings ("DPH 46.00
// (Suma dokladu: 246.00 Zaúčtované: 200.00)") and what to do: "Zaúčtovať"
// (Z) of its list while it is posted short of its total, else its entries
// corrected.
QString textNedostatkuDph(db::Connection& conn, const NedostatokDph& n);

// The notice after a save of an edited entry that completed a document's
// base: an edited entry writes no VAT line, so the document is named
// ("FaV č. 2024001, Var. symbol 0000000123: ", a cash document by its desk
// and number) with the lines it still lacks ("DPH 46.00", "odpočet …",
// "samozdanenie …", "prenesená daňová povinnosť …") and how to finish it:
// "Zaúčtovať" (Z) of its list.
QString textChybajucejDph(db::Connection& conn, const Zauctovanie& z, const QList<DanovyRiadok>& chybajuce);
// The notice after a save of a new entry that completed the base of a
// document this journal was not opened to post, and so wrote the VAT lines
// it lacked: the document named, then each line written, by kind, amount,
// accounts and where it stands ("DPH 46.00, MáDať 311/000, Dal 343/001, v
// denníku 21 pod č. 7"). zaznam is the entry as it was written.
QString textDoplnenejDph(db::Connection& conn, const Zauctovanie& z, const QList<DanovyRiadok>& zapisane,
                         const ZaznamRiadku& zaznam);

// Whether an entry made through book cezKniha that names an invoice on its
// posting side (strana), with the book inaKniha and the account inyUcetId
// on its other side, pays it there instead of posting it (an offset, a
// refund): SQLUzavierkaCommands::platiNaVlastnejStrane.
bool platiNaVlastnejStrane(db::Connection& conn, int cezKniha, Strana strana, int inaKniha, int inyUcetId);
// ---- the posting date ------------------------------------------------------------------

// An entry's documents and accounts, as stored (or as they were before a
// change): what decides which documents it posts.
struct ZaznamDokladov {
    qint64 id = 0;
    std::optional<int> cezKniha; // none: made through no book known (NULL)
    int faktKnih = 0;
    qint64 faktId = 0;
    int prFaktKnih = 0;
    qint64 prFaktId = 0;
    int uctId = 0, prUctId = 0;
};
// A document the posting date of which an entry may move: book, ID, and
// whether it is named on the credit side.
struct DokladZaznamu {
    int kniha = 0;
    qint64 doklad = 0;
    bool dal = false;
};
// The documents the entry posts by the one rule
// (SQLUzavierkaCommands::zauctujeDoklad): an invoice of books 50 to 53
// named on the side its book posts it on that the entry does not pay there
// (platiNaVlastnejStrane), and a cash document of a desk (31 to 40) named on
// either side (its kind decides in the statement). A payment names none of
// them: its documents' posting dates are left alone without a statement.
QList<DokladZaznamu> dokladyZaznamu(db::Connection& conn, const ZaznamDokladov& z);

// What a posting of an invoice proposes for its base: the invoice's base
// less what its postings hold of it (UctKnihaDanoveRiadky's
// zauctovanieDokladu, the entry edited, bezZaznamu, left out), never below
// nothing nor beyond the base; nothing when the side is no posting of it
// (not its posting side, or an entry that pays it there by
// platiNaVlastnejStrane, with the book inaKniha and the account inyUcetId on
// the other side).
std::optional<double> zakladNaZauctovanie(db::Connection& conn, int cezKniha, Strana strana, int kniha,
                                          int dokladId, int inaKniha, int inyUcetId, double zaklad, int bezZaznamu);
// What a refund of an invoice (named on its posting side, paying it there)
// proposes: what its payments pass its total by, in the total's direction
// (an invoice of 100.00 paid 120.00: 20.00; a credit note of -50.00 paid
// -60.00: -10.00), p taken with no amount in the editor; 0 when they do not.
double preplatenaSuma(const Preplatok& p);

} // namespace uctkniha
