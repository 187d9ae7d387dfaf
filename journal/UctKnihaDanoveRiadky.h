#pragma once
#include <QList>
#include <QString>

#include <optional>

namespace db {
class Connection;
class Query;
} // namespace db

// The VAT lines of a posted document: once the entries made for an invoice
// (books 50-53) or a cash document have together reached its tax base, the
// entry editor writes the document's VAT line and, as the document needs,
// the self-assessment line of a foreign invoice, the reverse-charge line and
// the deduction line. The accounts come from INI/Settings.ini and are put
// into the chart of accounts when they are missing. The writes run inside
// the caller's transaction, so the entry and its lines stay together.
namespace uctkniha {

// An account by its synthetic and analytic number.
struct CisloUctu {
    QString su;
    QString au;
};

// The posting accounts of Settings.ini, read anew on every call. A value
// that is missing or no account number gives the built-in one: input VAT
// 343/000, output VAT 343/001, deduction 548/000.
struct DanoveUcty {
    CisloUctu vstup;
    CisloUctu vystup;
    CisloUctu odpocet;
};
DanoveUcty danoveUcty();

// What the document form left for the posting in CGlobalVar.
struct DanovyDoklad {
    double zaklad = 0;      // tax base
    double sumaDph = 0;     // VAT total
    double dphPriZauct = 0; // VAT to post (modes 0 and 1)
    double dphPdp = 0;      // reverse-charge VAT (mode 2)
    double odpDan = 0;      // deductible part (mode 3)
    bool zahranicna = false;
    bool prenesenaDan = false;
    bool odpocet = false;
    bool prijem = false; // cash receipt (true) or payment
};
DanovyDoklad danovyDoklad();

// The sums a document's VAT breakdown hands to its posting.
struct SumyRozpisu {
    int riadkov = 0;            // rows
    double zakladDane = 0;      // Z: every ZakladDane
    double sumaDPH = 0;         // S: every SumaDPH
    double sumaDphPdp = 0;      // P: SumaDPH of the PrenesDanPov rows
    double sumOdpDan = 0;       // O: half the SumaDPH of the OdpDan rows (not reverse charge), on cents
    double sumDphPriZaUct = 0;  // E: the rest of that SumaDPH, plus the SumaDPH of the ordinary rows
    bool prenesDanPov = false;  // some row is reverse charge
    bool odpDan = false;        // some row (not reverse charge) has OdpDan
    double zakladDanePresne = 0; // Z as the rows hold it, before rounding
    double sumaDPHPresne = 0;    // S as the rows hold it
    double sumaDphPdpPresne = 0; // P as the rows hold it
};
// Over every row of a query with the columns ZakladDane, SumaDPH (numbers,
// or texts where an empty one or no number counts 0), PrenesDanPov and
// OdpDan: each sum rounded once to the cent as a decimal, half away from
// zero (CService::naCentyDesatinne), as the return rounds the same rows
// (VAT rows of 74.785 give 74.79). O + E is exactly S - P.
SumyRozpisu sumyRozpisu(db::Query& riadky);
// The values a document hands to its posting: its base and foreign flag
// and, for a VAT payer, the VAT values of its sums: sumaDph S - P, dphPdp
// P, dphPriZauct E, odpDan O and the two flags; a non-payer's are 0.
DanovyDoklad danovyDoklad(double zakladDane, bool zahranicne, const SumyRozpisu& s, bool platca);
// What the list of a document hands to its posting ("Zaúčtovať" in "Kniha
// faktúr" and "Pokladňa"), read from the year: the sums of its stored
// breakdown rows (tbRozpisDPH of its book and ID) for a VAT payer
// (CGlobalVar); an invoice's base is theirs, or its SumBezDph without rows,
// a cash document's is theirs, or for a non-payer its SumSDph; prijem as
// the cash document is kept. Nothing when book kniha (an invoice book
// 50-53, else a cash desk) has no document doklad.
std::optional<DanovyDoklad> danovyDokladZRoka(db::Connection& conn, int kniha, qint64 doklad);

// The posted base has reached the document's base: in absolute value and
// to the cent, since credit notes are negative.
bool zakladZauctovany(double zauctovane, double zaklad);

// The kinds of line, by the number the journal's rules give them.
enum RezimDph {
    DphPodlaKnihy = 0, // the VAT line by book
    Zahranicna = 1,    // self-assessment of a foreign invoice
    PrenesenaDan = 2,  // reverse charge
    Odpocet = 3,       // deduction
};

// The lines a posting writes, in order, by journal: 50 and 52 the VAT line
// (or the foreign one), reverse charge, deduction; 51 and 53 the VAT line
// (or the foreign one); any other journal the VAT line (or the foreign one)
// and the deduction.
QList<RezimDph> rezimyDanovychRiadkov(int dennik, const DanovyDoklad& d);

// One side of a VAT line: the chart row the entry holds, or a VAT or
// deduction account that is created when the chart lacks it.
struct UcetRiadku {
    enum class Druh { Zaznamu, Dph, Odpocet };
    Druh druh = Druh::Zaznamu;
    int id = -1;     // Zaznamu: the chart row
    CisloUctu cislo; // Dph, Odpocet: the account
};

struct DanovyRiadok {
    RezimDph rezim = DphPodlaKnihy;
    UcetRiadku maDat;
    UcetRiadku dal;
    double ciastka = 0;        // rounded to the cent
    bool prepojenia = false;   // carries the entry's document links
};

// The line of one kind for an entry of journal dennik whose accounts are
// maDatId and dalId. Nothing when the document has no VAT (except the
// reverse-charge line), and for the VAT line of a journal that is neither an
// invoice book (50-53) nor a cash desk (31-41): such a journal has no VAT
// account. The deduction line credits dalId; the caller passes the chart
// row of the entry's credit account numbers.
std::optional<DanovyRiadok> danovyRiadok(RezimDph rezim, int dennik, const DanovyDoklad& d, const DanoveUcty& u,
                                         int maDatId, int dalId);

// The chart row of an account, created when missing: first its number pair
// in tbRozpocUcty, then the chart row in tbUctOsnova (kind "P", named "Daň z
// pridanej hodnoty" for the VAT accounts, "Odpocet" for the deduction one);
// both exist: the first chart row of the pair. Writes through
// TDM_AdsConn::adsConnExecute2; meant to run inside the caller's transaction.
int getOrCreateUcetDph(const CisloUctu& u);
int getOrCreateUcetOdpocet(const CisloUctu& u);

// The entry a line belongs to, as it was written.
struct ZaznamRiadku {
    QString dennik;
    QString cislo;
    QString datum;
    QString popis;
    QString hs;
    int cezKniha = 0;
    int faktKnih = 0;
    int fakt = 0;
    QString varSymb;
    int prFaktKnih = 0;
    int prFakt = 0;
    QString prVarSymb;
};

// Writes one line of the entry (its accounts made sure of first) as a new
// journal row. Failures are raised with this function's location.
void setPredkontacneUcty(const DanovyRiadok& r, const ZaznamRiadku& z);

// What the postings of document doklad of book kniha hold of it
// (SQLUzavierkaCommands::zauctujeDoklad; dal: its posting side is the
// credit side, as a received invoice's or a cash payment's). Its VAT lines
// are the postings whose other side is the VAT account of that side (input
// VAT against the credit side, output VAT against the debit side), on any
// of its analytic accounts, or, against the credit side, the deduction
// account itself; every other posting posts its base. Its self-assessment and reverse-charge lines name no document:
// they are the entries of the book's journal made through the book under
// the document's number, input VAT against output VAT, with no document on
// either side. Amounts in cents, each entry rounded to the cent.
struct ZauctovanieDokladu {
    qint64 zaklad = 0;       // the base posted
    qint64 dph = 0;          // on the VAT account of its side (the VAT line by book)
    qint64 odpocet = 0;      // on the deduction account
    qint64 samozdanenie = 0; // input against output VAT (foreign invoice, reverse charge)
    int danoveRiadky = 0;    // VAT lines posted, of any kind
};
// bezZaznamu: an entry left out (the one being edited); -1 none.
ZauctovanieDokladu zauctovanieDokladu(db::Connection& conn, int kniha, qint64 doklad, bool dal,
                                      const DanoveUcty& u, qint64 bezZaznamu = -1);

// The number of document doklad of book kniha (an invoice book, else a
// cash desk) as its entries carry it, under which its self-assessment and
// reverse-charge lines stand in the book's journal; empty when there is no
// such document.
QString cisloDokladuVDenniku(db::Connection& conn, int kniha, qint64 doklad);

// Whether an invoice (faktura: books 50 to 53) or a cash document with
// postings falls short of its total, so that the posting of what it lacks
// is offered (SQLUzavierkaCommands::getNedozauctovanaFaktura, ...Pokladna).
bool nedozauctovany(db::Connection& conn, bool faktura, qint64 doklad);
// Whether its posting is to be made or finished, by its postings alone:
// unposted (its postings add up to nothing, reversed ones too) or posted
// short of its total (SQLUzavierkaCommands::getNaZauctovanieFaktury, ...).
bool naZauctovanie(db::Connection& conn, bool faktura, qint64 doklad);

// Of the lines a document calls for, what it still lacks by what is posted
// (z): each line's amount less what lines of its kind hold (the
// self-assessment and the reverse-charge lines share one pool), kept only
// where something remains in the direction of its amount; never more than
// the line, never a line of 0.00.
QList<DanovyRiadok> chybajuceDanoveRiadky(const QList<DanovyRiadok>& riadky, const ZauctovanieDokladu& z);

// The kind of VAT line a posting of a document is by the account on its
// other side, as zauctovanieDokladu counts it (dal: its posting side is the
// credit side): the deduction account against the credit side the
// deduction line, any analytic account of the VAT account of that side
// the VAT line by book; nothing for any other account (a posting of its
// base).
std::optional<RezimDph> rezimProtiuctu(bool dal, const CisloUctu& protiucet, const DanoveUcty& u);
// Whether a posting of a document against the chart row protiucetId posts
// its base (rezimProtiuctu finds no VAT line in it); a row the chart lacks
// counts as base. Only such an entry completes the document's missing VAT
// lines: one on the VAT account itself is the user's own VAT work.
bool zauctujeZaklad(db::Connection& conn, bool dal, int protiucetId, const DanoveUcty& u);

// The lines a document of journal dennik calls for (amounts only: the
// entry's accounts are not known), and of them what it still lacks.
QList<DanovyRiadok> danoveRiadkyDokladu(int dennik, const DanovyDoklad& d, const DanoveUcty& u);

// The account the postings of document doklad of book kniha carry on its
// posting side (dal: the credit side), the latest one's; nothing when no
// posting names it there.
std::optional<CisloUctu> ucetStranyDokladu(db::Connection& conn, int kniha, qint64 doklad, bool dal);

// What a posting of a document whose base is posted whole proposes: the
// first VAT line it lacks that carries its links (the line by book, the
// deduction), else the first it lacks (self-assessment, reverse charge),
// for what that line lacks, with its accounts by number: the VAT and
// deduction accounts of u and, on the document's posting side, the account
// its postings carry there (empty when none does). Nothing when the
// document lacks no VAT line.
struct NavrhDph {
    DanovyRiadok riadok;  // the line, for what it lacks
    CisloUctu maDat;
    CisloUctu dal;
    CisloUctu ucetStrany; // the posting side's account
};
std::optional<NavrhDph> navrhChybajucejDph(db::Connection& conn, int kniha, qint64 doklad, bool dal,
                                           const DanovyDoklad& d, const DanoveUcty& u);
// The lines a document of journal dennik calls for, with their accounts:
// ucetStranyId, a chart row, on its posting side. Without one (-1), only
// the lines that need none (self-assessment, reverse charge).
QList<DanovyRiadok> danoveRiadkySUctom(int dennik, const DanovyDoklad& d, const DanoveUcty& u, int ucetStranyId);
// The chart row of a line's account, made when it is a VAT or deduction
// account the chart lacks (as setPredkontacneUcty makes it).
int idUctuRiadku(const UcetRiadku& u);

// What a posting of document doklad of book kniha (posting side dal, the
// values d) against the account protiucet carries when that account makes
// it a VAT line (rezimProtiuctu): what that line still lacks by the
// document's postings, the entry bezZaznamu left out; 0 when nothing.
// Nothing when the posting is one of its base.
std::optional<double> chybaRiadkuProti(db::Connection& conn, int kniha, qint64 doklad, bool dal,
                                       const DanovyDoklad& d, const CisloUctu& protiucet, qint64 bezZaznamu = -1);

} // namespace uctkniha
