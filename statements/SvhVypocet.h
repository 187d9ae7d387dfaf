#pragma once
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace db {
class Connection;
} // namespace db

// The balance sheet (layout from December 2014) without its window: its
// rows and boxes, the thirty sum rows, the account sums its rows are made of
// and the fill of pages 2 to 9 from the books. Amounts live as box texts:
// a map objectName ("Edit_043Brutto") -> text.
namespace svh {

constexpr int kPrvyRiadok = 1;
constexpr int kPoslednyAktivny = 78; // rows 001-078 assets, 079-145 equity and liabilities
constexpr int kPoslednyRiadok = 145;

using Texty = QHash<QString, QString>;

// Rows 001-078.
bool jeAktivum(int riadok);
// The thirty sum rows: 001, 002, 003, 011, 021, 033, 034, 041, 042, 053,
// 054, 066, 071, 074; 079, 080, 081, 087, 090, 093, 097, 100, 101, 102,
// 103, 118, 122, 123, 136, 141.
bool jeSucet(int riadok);
// The full order of the sum rows: 074, 071, 066, 054, 053, 042, 041, 034,
// 033, 021, 011, 003, 002, 141, 103, 102, 118, 123, 122, 136, 101, 081, 087,
// 090, 093, 097, 001, 100, 080, 079.
const QList<int>& poradieSuctov();

// The columns of a row: "Brutto", "Korekcia", "Netto2", "Netto3" (assets),
// "Bezne", "Predch" (the rest); empty outside 001-145.
QStringList stlpce(int riadok);
// The previous-period column of a row: "Netto3" or "Bezne"'s twin "Predch".
QString stlpecPredch(int riadok);
// "Edit_" + three digits + column: "Edit_043Brutto".
QString nazovBoxu(int riadok, const QString& stlpec);
// The row of a box name: characters 6 to 8 as a number 1-145, else 0
// ("Edit_043Brutto" 43, "Edit_DicStr2" 0). Case of "Edit_" ignored.
int riadokMena(const QString& nazov);
// The column of a row box's name ("Brutto" ...), empty when the name is no
// row box of a column its row has.
QString stlpecMena(const QString& nazov);
// The page of a row: 2 (001-014), 3 (015-028), 4 (029-042), 5 (043-056),
// 6 (057-070), 7 (071-089), 8 (090-117), 9 (118-145); 0 otherwise.
int stranaRiadku(int riadok);

// A box's value: its text as a number with "." and an optional exponent
// (empty or no number: 0).
double hodnota(const QString& text);
// "0.00" (CService::sumaText: half away from zero); never "-0.00".
QString format00(double value);
// An amount in whole cents as CService::centyDesatinne counts them (format00
// writes them).
qint64 centy(double value);

// One sum row's operation (setSumRiadok<r>, row 100 setVysledokRiadok100):
// reads its terms' texts as format00 shows them (so 0.004 + 0.004 adds
// 0.00 + 0.00) and writes its own row's boxes as "0.00"; the Netto2 of an
// asset sum row is its own Brutto - Korekcia. Nothing for a row that is no
// sum row.
void setSumRiadok(int riadok, Texty& texty);
// All thirty in the full order.
void prepocitatVsetko(Texty& texty);

// The account sums of one fill, read on the year's connection. The
// statement rows (tbVykaz "SVH") are read once, when it is made (the first
// row of a row number; " 57 " and "57" are row 057); the chart's balances
// once, at the first sum that needs them (one getVykazy read of every
// account, both columns from it); each distinct selection of accounts is
// summed once per column and kept for the life of the object, so that make
// one per fill.
//
// A column's balance: current (konecnyStav true) the opening balance plus
// the turnovers of months 01 to doMesiac (the balance at the end of the
// period), previous (false) the opening balance alone. maDatMinusDal: debit
// minus credit, else credit minus debit.
//
// Codes of a row (PridelenieSUAU split at commas and line breaks, trimmed,
// empty items dropped): SSS, SSSAAA, SSS-SSS (the synthetic accounts from
// the first to the last), SSSAAA-AAA (analytic range as whole numbers);
// anything else (letters, quotes, blanks inside, other lengths) counts
// nothing.
// What sets one layout's sums apart.
struct Rozlozenie {
    // The default tables ("RRR-acc,acc,..."): the accounts a row without
    // codes takes by itself, through getSumBySU and getSumBySUObojstranny.
    QStringList predvoleneUcty;
    QStringList predvoleneObojstranneUcty;
    // Two-sided terms signed instead of limited to a side: a three-digit
    // code (and a default account) keeps the analytic accounts whose
    // balance at the end of the year is a debit or zero ('A') or a credit
    // ('P'), other codes every account they select; the result is their
    // debit minus credit, negated without maDatMinusDal, whatever its sign.
    bool obojstrannePodpisane = false;
    // The form named in the trails: "<formular>.getSumBySU" ...
    QString formular = QStringLiteral("TFSuvaha2015");

    // One term of a row through which the row's codes count: the account
    // or group and its excluded accounts as getSumBySU takes them, and the
    // side of a two-sided term ('A', 'P'; null for an S term).
    struct ClenRiadku {
        QString ucet;
        QString vylucene;
        QChar strana;
        // The balance the term shows as a positive amount of its column:
        // 'A' a debit (gross of an asset row), 'P' a credit (correction,
        // equity and liabilities).
        QChar kladna;
        // Whether it admits a range of synthetic accounts ("341-343"); the
        // tax accounts' terms take single accounts only, a range of them
        // is read with the others netted together.
        bool rozsahy = true;
        // A tax account's term: the code of the synthetic account takes the
        // account's net balance (its analytic accounts netted) when that
        // lies on the term's side, and nothing otherwise, as the joint term
        // nets it; a code of analytic accounts takes those of the side.
        bool netto = false;
    };
    // The terms of each row ("RRR") through which codes count. A default
    // account and every term that reads its account whatever the codes say
    // (F, D, C, the tax accounts) leave out what the rows' codes count, so
    // that no account counts twice: a code under an S term takes its
    // accounts whole; under a two-sided term its analytic accounts of that
    // term's side (with signed two-sided terms only a three-digit code, any
    // other code whole). A code that none of its row's terms admits takes
    // nothing; a row missing here admits none.
    QHash<QString, QList<ClenRiadku>> clenyRiadkov;
    // The synthetic accounts each row ("RRR") reads whatever the codes say
    // (F, D and C terms, the tax accounts, 491 beside 411). A code naming
    // only them changes nothing: it is accepted and passed over, so it
    // neither replaces the row's defaults nor takes the account from
    // another row.
    QHash<QString, QStringList> pevneUcty;
    // Of those, the accounts a row reads only in place of another that
    // shows 0.00 (491 beside 411): no code brings them in.
    QHash<QString, QStringList> nahradneUcty;
    // The accounts the layout splits by side: a term that shows a debit as
    // positive (an asset row's gross) and one that shows a credit (a
    // correction, equity and liabilities) can both take them, by their
    // account, a group or as read always (221, 316, 335, 336, ...). Not an
    // account a row deducts by design (255 from the bonds issued, 252, 353).
    // urcitObojstranne fills it.
    QSet<QString> obojstranneUcty;
    // The accounts a row ("RRR") shows with their sign whatever side their
    // balance is on, as its caption marks them ("+/- 261", "/-/353"): a
    // balance of the other side there is the layout's own, not one netted.
    // urcitObeStrany fills it.
    QHash<QString, QStringList> obeStrany;
};

// Fills obojstranneUcty from clenyRiadkov and from the accounts rows read
// whatever their codes say, each with the side its term shows positive.
void urcitObojstranne(Rozlozenie& rozlozenie, const QList<std::pair<QString, QChar>>& pevneStrany);
// Fills obeStrany from the rows' captions (popis of rows 1 to posledny).
void urcitObeStrany(Rozlozenie& rozlozenie, const std::function<QString(int)>& popis, int posledny);
// Whether a row's code of analytic accounts ("335001", "221001-009") takes
// under an S term only the balances of the term's side: in a layout whose
// two-sided terms are not signed, for an account it splits by side, so
// that one code serves a column whatever side the account's balance is on.
bool kodLenStranyClena(const Rozlozenie& rozlozenie, const QString& kod);

// The codes of a row that it cannot take: none of its terms admits them and
// they name no account the row always counts (a code of no valid form too),
// or they are a range of accounts it counts always of which it takes some
// by a code of their own ("341-343" on row 063: passed over, the range
// would not do what "341, 342, 343" do), in their order; every code of a
// row that takes none.
QStringList kodyMimoClenov(const Rozlozenie& rozlozenie, const QString& riadok, const QStringList& kody);
// Whether a code of the row only names accounts the row counts whatever its
// codes say, so that no term takes it as a code ("231" on row 139).
bool kodPevnehoUctu(const Rozlozenie& rozlozenie, const QString& riadok, const QString& kod);
// What a row's codes may name, for the user, items apart by "; ": "45x",
// "221 so zostatkom Dal; 23x; 46x", "22x okrem 221; 221 so zostatkom MD;
// 261"; a group stands whole where the row takes its excluded accounts too.
// Empty for a row that takes no codes.
QString uctyRiadku(const Rozlozenie& rozlozenie, const QString& riadok);
// The rows that could take an analytic account's balance through its code
// on their own side ("030", "139"), in order: a term admits the code and
// shows the balance as a positive amount (a debit in an asset row's gross,
// a credit in a correction or a liability row), or the row reads the
// account always.
QStringList riadkyUctu(const Rozlozenie& rozlozenie, const QString& syn, double zostatok);
// The refusal of a row's codes that it cannot take (kodyMimoClenov), for
// the user: which codes and what the row takes; a range of accounts that
// the row reads always but for some names those it does not take
// ("341-347 (rozsah obsahuje aj účet 344)" on row 063), or, when it takes
// them by a code of their own, says that the range mixes the two (344 on
// row 133); a range of accounts it reads always and takes by codes of their
// own names those codes ("341-343" on row 063: 341, 342, 343). Empty when
// the row takes every code.
QString odmietnutieKodov(const Rozlozenie& rozlozenie, const QString& riadok, const QStringList& kody);

// A row's stored codes that bear on a balance no row counts: the row takes
// the account by default and its codes replaced that default (strana
// null), or a code names the account but takes only the other side's
// balances (strana 'A' debit, 'P' credit).
struct KodyRiadku {
    QString riadok;
    QStringList kody;
    QChar strana;
};
// An account's balance that the statement counts in no row, in more than
// one, or in one on the other side: the analytic account ("391/000", the
// synthetic account alone when the chart row has no analytic part), its
// debit minus credit and the rows whose terms took it (none, or two and
// more; a row twice when two of its terms did; the one row of a balance on
// the other side).
struct Nezapocitany {
    QString ucet;
    double zostatok = 0.0;
    QStringList riadky;
    QString nazov;           // the chart's name of the account
    QStringList mozneRiadky; // one no row counts, or one on the other side:
                             // the rows that could take it on its side (riadkyUctu)
    QList<KodyRiadku> kody;  // one no row counts: the codes that left it out;
                             // one counted more than once: the codes that took it
    bool inaStrana = false;  // no row takes it on its side, some on the other
    // Where its analytic account's code cannot serve every column (its
    // balance is on the other side in another column that reads the same
    // database's codes, and each row offered would take it there too): the
    // synthetic account's code, which takes each column's balances by their
    // side, for every row of mozneRiadky (a two-sided row of each side) in
    // place of the codes of nahradit: those rows' codes of the account, and
    // the other rows' codes of it, which the synthetic code would count a
    // second time. Empty: the analytic account's own code.
    QString kodRady;
    QList<KodyRiadku> nahradit;
    // A balance of an account the layout splits by side (221, 316, ...)
    // that a row's code takes on the other side, netted with that side's
    // balances (a credit subtracted in an asset row): the row, the code and
    // the side the row shows ('A' MD, 'P' Dal). Empty otherwise.
    KodyRiadku opacnaStrana;
    bool naOpacnejStrane() const { return !opacnaStrana.riadok.isEmpty(); }
    // Netted with the other tax accounts by the joint term of rows 063 and
    // 133: the code to give is its synthetic account's, which takes the
    // account netted on the row's side in every column.
    bool danovy = false;
};

// An analytic account's balance in a column: "345/001", the chart's name,
// debit minus credit.
struct ZostatokAnalytiky {
    QString ucet;
    QString nazov;
    double zostatok = 0.0;
};

// A tax account whose analytic accounts of both sides one row takes netted
// together (the joint term of rows 063 and 133, or the account's own code):
// the synthetic account and its name, the row, the analytic accounts with
// their balances and what they net to.
struct DanoveSpolu {
    QString ucet;
    QString nazov;
    QString riadok;
    QList<ZostatokAnalytiky> analytiky;
    double zostatok = 0.0;
};
} // namespace svh

// Grown in place: a fill may name many balances.
Q_DECLARE_TYPEINFO(svh::KodyRiadku, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(svh::Nezapocitany, Q_RELOCATABLE_TYPE);

namespace svh {

// Whether a row takes a code of its by the side of each column's balance,
// in every term that admits it (a two-sided term, or kodLenStranyClena),
// so that one code serves both columns whatever side a balance is on.
bool kodPodlaStrany(const Rozlozenie& rozlozenie, const QString& riadok, const QString& kod);
// The two-sided rows that take a synthetic account by its side, one of
// each side (those of the default table first): "057", "120"; empty when
// the layout has no such row on either side.
QStringList obojstranneRiadky(const Rozlozenie& rozlozenie, const QString& syn);
// A stored code that its row cannot take (kodyMimoClenov).
struct KodMimoRiadku {
    QString riadok;
    QString kod;
    bool minulyRok = false; // stored in last year's database
    QString berie;          // what the row takes (uctyRiadku)
};

// The current layout's tables, as Sumy(rok, doMesiac) uses them.
Rozlozenie rozlozenie2015();

class Sumy {
public:
    // doMesiac: "01" ... "12" (one digit accepted). Throws
    // platform::PlainException "<message> - <class> >>TFSuvaha2015.getSumBySU"
    // when the rules cannot be read, and for a month that is none.
    Sumy(db::Connection& rok, const QString& doMesiac);
    // The rules (tbVykaz "SVH") read on one connection, the balances on
    // another, so a year's rules can sum another year's books; the layout's
    // tables and sign rule from rozlozenie.
    Sumy(db::Connection& pravidla, db::Connection& zostatky, const QString& doMesiac, Rozlozenie rozlozenie);
    ~Sumy();
    Sumy(const Sumy&) = delete;
    Sumy& operator=(const Sumy&) = delete;

    // The balance of the row's codes that match ucet (three characters: the
    // code's first three equal it; two characters: its first two equal it
    // and its first three do not occur in vylucene, case ignored; empty:
    // every code; else none). A row without codes takes the account ucet
    // itself when the default table lists it for the row (less what other
    // rows' codes count, Rozlozenie::clenyRiadkov), else 0. Throws
    // platform::PlainException "... >>TFSuvaha2015.getSumBySU" when the
    // balances cannot be read.
    double getSumBySU(const QString& vylucene, const QString& riadok, const QString& ucet, bool maDatMinusDal,
                      bool konecnyStav);
    // A two-sided account: the side's part of the column's balance taken
    // per analytic account: 'A' adds the debit balances, 'P' the credit
    // balances (both as positive amounts), for codes and defaults alike.
    double getSumBySUObojstranny(const QString& vylucene, const QString& riadok, const QString& ucet,
                                 QChar strana, bool konecnyStav);
    // 341, 342, 343, 345, 346, 347 netted together (less what codes count):
    // 'A' their debit balance, 'P' their credit balance, else 0; and the
    // row's codes of one of those accounts (a range of them is none): the
    // synthetic account's code ("343") its net balance when that is on the
    // side (a debit on 'A', a credit on 'P', as a positive amount; on the
    // other side nothing, the joint balance keeps it), a code of analytic
    // accounts those of the side. riadok: the row the term is of.
    double getSumDanoveUcty(QChar strana, bool konecnyStav, const QString& riadok = QString());
    // The balance of a synthetic account less what the rows' codes count
    // (the F terms). This and getSumDanoveUcty throw "...
    // >>TFSuvaha2015.getSumFromDB".
    double getSumUctu(const QString& ucet, bool maDatMinusDal, bool konecnyStav, const QString& riadok = QString());

    // With Rozlozenie::obojstrannePodpisane: the signed two-sided term
    // (without it, the side's positive part as above).
    double getSumBySUObojstranny(const QString& vylucene, const QString& riadok, const QString& ucet,
                                 QChar strana, bool maDatMinusDal, bool konecnyStav);
    // The balance of a synthetic account over the months odMesiac to
    // doMesiac: their turnovers and the opening balance (the D and C
    // terms). Months that are none, or a reversed range, throw
    // "... >><formular>.getSumFromDB".
    double getSumUctuZaMesiace(const QString& ucet, bool maDatMinusDal, const QString& odMesiac,
                               const QString& doMesiac, const QString& riadok = QString());

    // After the terms of a column were taken: every analytic account of
    // classes 0 to 4 but 431 whose balance in the column is not zero to the
    // cent and that no term took, or more than one did, or that one row's
    // code took on the other side while another row could take it on its
    // own (Nezapocitany::opacnaStrana), in account order, with its name.
    // Not listed are the balances of a synthetic account that no row can
    // take on either side (riadkyUctu: none) when they net to zero (395
    // with both sides), and those the tax accounts' joint term nets within
    // their own account (343/000's input VAT against 343/001's output VAT
    // while 343's part of the joint balance is on the row's side or zero).
    // A tax account whose part is on the other side while some of its
    // analytic accounts are on the row's side is listed once, as its
    // synthetic account ("343", named from the list of synthetic accounts,
    // tbCiselnUOPod) with that part.
    QList<Nezapocitany> nezapocitane(bool konecnyStav);
    // After the terms of a column were taken: the tax accounts whose
    // analytic accounts with a debit and with a credit balance (to the cent)
    // one term nets together, by account; the analytic accounts in account
    // order.
    QList<DanoveSpolu> danoveSpolu(bool konecnyStav);
    // The result of the period as the books hold it: credit minus debit of
    // the accounts of classes 5 and 6 and of 431 and 710 in the column.
    double vysledokUctov(bool konecnyStav);
    // By how much the books themselves leave the result row apart from that
    // result: debit minus credit of every account of classes 0 to 6 and of
    // 710 in the column (zero when the books balance), and the part of it
    // that their opening balances make.
    double nevyrovnanie(bool konecnyStav);
    double nevyrovnaniePociatku();
    // The stored codes that no term of their row admits (kodyMimoClenov),
    // by row.
    QList<KodMimoRiadku> kodyMimoClenov() const;
    // Each row's codes as stored ("057" -> 221001, 221002), those passed
    // over too.
    QHash<QString, QStringList> ulozeneKody() const;
    // The column's balance of each analytic account of an account the
    // layout splits by side, by its name as nezapocitane gives it.
    QHash<QString, double> zostatkyObojstrannych(bool konecnyStav);
    const Rozlozenie& rozlozenie() const;

    // Queries run so far (the benchmark and tests read it).
    int pocetDotazov() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The row boxes of one page (2 to 9) that are no sum rows, from the books:
// Brutto, Korekcia, Netto2 (= Brutto - Korekcia, row 020 too), Netto3 of
// asset rows, Bezne and Predch of the others, every one as "0.00" (Netto2
// and Netto3 from the rounded parts). Writes them into texty and nothing
// else. Throws platform::PlainException "<message> - <class>
// >>TFSuvaha2015.fillTabSheet<strana>".
void fillStrana(int strana, Sumy& sumy, Texty& texty);

} // namespace svh
