/*
 * Computes the balance sheet as box texts, using two tables: the account terms of the computed
 * rows, and the rows each total adds. The fill goes page by page, takes the terms from this year's
 * sums and, when the file is there, last year's, and writes rounded amounts into the text map. The
 * totals then read those texts back, so they add the cents a reader sees. The period months must
 * be in the map before the fill starts. The same term table also feeds the settings given to the
 * sums, so a changed term alters both the amounts and the coverage check.
 */
#include "Svh2013.h"
#include "Svh2013Popisy.h"

#include "DbConnection.h"
#include "ExceptionU.h"
#include "ServiceU.h"

#include <QFileInfo>
#include <QHash>

#include <optional>

namespace svh2013 {

namespace {

const QString kBrutto = QStringLiteral("Brutto");
const QString kKorekcia = QStringLiteral("Korekcia");
const QString kNetto2 = QStringLiteral("Netto2");
const QString kNetto3 = QStringLiteral("Netto3");
const QString kBezne = QStringLiteral("Bezne");
const QString kPredch = QStringLiteral("Predch");
const QString kFillTabSheet = QStringLiteral("TFSuvaha.fillTabSheet");

// Each total but 087 and the rows it adds, in this order.
const QHash<int, QList<int>>& sucty()
{
    // A member may itself be a total, as 002 is under 001, which is why the totals need the order
    // of poradieSuctov(). No row stands under two totals; adding one twice would count its amount
    // twice at the top.
    static const QHash<int, QList<int>> s{
        {1, {2, 30, 61}},
        {2, {3, 11, 21}},
        {3, {4, 5, 6, 7, 8, 9, 10}},
        {11, {12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {21, {22, 23, 24, 25, 26, 27, 28, 29}},
        {30, {31, 38, 46, 55}},
        {31, {32, 33, 34, 35, 36, 37}},
        {38, {39, 40, 41, 42, 43, 44, 45}},
        {46, {47, 48, 49, 50, 51, 52, 53, 54}},
        {55, {56, 57, 58, 59, 60}},
        {61, {62, 63, 64, 65}},
        {66, {67, 88, 121}},
        {67, {68, 73, 80, 84, 87}},
        {68, {69, 70, 71, 72}},
        {73, {74, 75, 76, 77, 78, 79}},
        {80, {81, 82, 83}},
        {84, {85, 86}},
        {88, {89, 94, 106, 117, 118}},
        {89, {90, 91, 92, 93}},
        {94, {95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105}},
        {106, {107, 108, 109, 110, 111, 112, 113, 114, 115, 116}},
        {118, {119, 120}},
        {121, {122, 123, 124, 125}},
    };
    return s;
}

// Row 087, the result of the period: row 001 less these rows.
constexpr int kVysledok = 87;
// The totals 066 and 067 cannot stand here, because both contain row 087 itself. Their other parts
// are listed instead: 068, 073, 080 and 084 from 067, and 088 and 121 from 066.
const QList<int> kOdpocetVysledku{68, 73, 80, 84, 88, 121};

qint64 sucetStlpca(const QList<int>& cleny, const QString& stlpec, const Texty& texty)
{
    // Adds whole cents, so no binary fraction builds up however long the column is. A box missing
    // from the map reads as an empty text and counts as 0.
    qint64 s = 0;
    for (int r : cleny)
        s += centy(texty.value(nazovBoxu(r, stlpec)));
    return s;
}

QString zCentov(qint64 c)
{
    // The one way from cents back to a box text, so computed rows and totals share one format:
    // 123456 becomes "1234.56".
    return format00(double(c) / 100.0);
}

// ---- row tables ---------------------------------------------------------------

// One term: D (debit minus credit of a synthetic account over the period's
// months), C (credit minus debit, the same way), S (the row's codes or its
// default account, getSumBySU), O (two-sided, getSumBySUObojstranny). The
// flags follow the column: Brutto debit minus credit and side 'A', Korekcia
// and the liability rows credit minus debit and side 'P'.
struct Clen {
    char druh = 'S';
    bool odcitat = false;
    QString ucet;
    QString vylucene;
};

// "D012", "S01/019" (a group and its excluded accounts, verbatim), "O316",
// "-S255" (subtracted).
QList<Clen> cleny(const char* text)
{
    // Splits at spaces, then takes an optional minus, one letter for the kind and the account up
    // to the slash. "S01/019" gives kind S, account "01" and excluded "019"; "D012" leaves the
    // exclusion empty. An empty text gives no terms, so its column sums to 0. A comma at the end
    // of an exclusion list is kept.
    QList<Clen> out;
    for (QString t : QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Clen c;
        if (t.startsWith(QLatin1Char('-'))) {
            c.odcitat = true;
            t.remove(0, 1);
        }
        c.druh = char(t.at(0).unicode());
        QString zvysok = t.mid(1);
        const qsizetype lomka = zvysok.indexOf(QLatin1Char('/'));
        if (lomka >= 0) {
            c.vylucene = zvysok.mid(lomka + 1);
            zvysok.truncate(lomka);
        }
        c.ucet = zvysok;
        out << c;
    }
    return out;
}

// The computed rows: asset rows their Brutto and Korekcia terms (empty:
// 0), the others their terms (korekcia null).
struct Riadok {
    int riadok;
    const char* brutto;
    const char* korekcia;
};

// One entry for each row that is neither a total nor row 069, which has its own rule in
// zakladneImanie(). Keep the entries ascending, because riadkyStrany() keeps this order and does
// not sort. Row 008 reads: gross is the debit balance of 019 plus group 01 without 019; correction
// is the credit balance of 079 plus group 07 without 079 plus 091. An account named under D or C
// must be excluded from its group's S term in the same column, or it would be counted twice.
const Riadok kRiadky[] = {
    // page 2
    {4, "D012", "C072 S091"},
    {5, "D013", "C073 S091"},
    {6, "D014", "C074 S091"},
    {7, "D015", "C075 S091"},
    {8, "D019 S01/019", "C079 S07/079 S091"},
    {9, "D041", "C093"},
    {10, "D051", "S095"},
    {12, "D031", "S092"},
    {13, "D021", "C081 S092"},
    {14, "D022", "C082 S092"},
    // page 3
    {15, "D025", "C085 S092"},
    {16, "D026", "C086 S092"},
    {17, "D029 S02/029 D032", "C089 S08/089 S092"},
    {18, "D042", "C094"},
    {19, "D052", "S095"},
    {20, "D097", "C098"},
    {22, "D061", "S096"},
    {23, "D062", "S096"},
    {24, "D063 D065", "S096"},
    {25, "S066", "S096"},
    {26, "D069 S067 S06/067", "S096"},
    {27, "S066 S067 S06/066,067", "S096"},
    {28, "D043", "S096"},
    // page 4
    // The advances on long-term financial assets: 053, or 055 in charts
    // that number them so.
    {29, "D053 D055", "S095"},
    {32, "D112 D119 S11/112,119", "C191 S19/191"},
    {33, "D121 D122 S12/121,122", "C192 C193 S19/192,193"},
    {34, "D123", "C194"},
    {35, "D124", "C195"},
    {36, "D132 D133 D139 S13/132,133,139", "C196 S19/196"},
    {37, "S314", "S391"},
    {39, "S311 S312 S313 S314 S315 S31/311,312,313,314,315", "S391"},
    {40, "O316", ""},
    {41, "S351", "S391"},
    {42, "S351", "S391"},
    // page 5
    {43, "S354 S355 S358 S35/354,355,358", "S391"},
    {44, "S335 S33/335 S371 O373 S374 S375 S376 S378", "S391"},
    {45, "O481", ""},
    {47, "S311 S312 S313 S314 S315 S31/311,312,313,314,315", "S391"},
    {48, "O316", ""},
    {49, "S351", "S391"},
    {50, "S351", "S391"},
    {51, "S354 S355 S358 S35/354,355,358 O398", "S391"},
    {52, "O336", "S391"},
    {53, "O341 O342 O343 O345 O346 O347", "S391"},
    {54, "S335 S33/335 S371 O373 S374 S375 S376 S378", "S391"},
    {56, "D211 D213 S21/211,213", ""},
    // page 6; 261 at the end of the period in both columns, as row 057's
    // other terms and the current column take it.
    {57, "S22/221 O221 D261", ""},
    {58, "S22", ""},
    {59, "D251 D253 D256 D257 S25/251,253,256,257", "C291 S29/291"},
    // The allowance 291 goes to row 059; row 060 takes it only through its codes.
    {60, "D259 S314", "S291"},
    {62, "S381 S382", ""},
    {63, "S381 S382", ""},
    {64, "S385", ""},
    {65, "S385", ""},
    // page 7
    {70, "C252", nullptr},
    {71, "C419", nullptr},
    {72, "C353", nullptr},
    {74, "C412", nullptr},
    {75, "C413", nullptr},
    {76, "C417 C418", nullptr},
    {77, "C414", nullptr},
    {78, "C415", nullptr},
    {79, "C416", nullptr},
    {81, "C421", nullptr},
    {82, "C422", nullptr},
    {83, "C423 C427 S42/423,427", nullptr},
    {85, "C428", nullptr},
    {86, "C429", nullptr},
    {90, "S451", nullptr},
    {91, "S323 S451", nullptr},
    {92, "S459 S45/459", nullptr},
    {93, "S323 S32/323 S459 S45/459", nullptr},
    {95, "S321 S479", nullptr},
    {96, "O316", nullptr},
    {97, "S476", nullptr},
    // page 8
    {98, "S471", nullptr},
    {99, "S471", nullptr},
    {100, "S475", nullptr},
    {101, "S478", nullptr},
    // Bonds less own bonds: 255's credit-minus-debit is its debit balance
    // with a minus sign, so it is added.
    {102, "S473 S255", nullptr},
    {103, "C472", nullptr},
    {104, "S474 S479 S47/474,479 S372 O373 S377", nullptr},
    {105, "O481", nullptr},
    {107, "C321 C322 C324 C325 S32/321,322,324,325, S475 S478 S479 S47/475,478,479,", nullptr},
    {108, "O316", nullptr},
    // 476 at the end of the period in both columns, as row 097 takes it.
    {109, "C326 S476", nullptr},
    {110, "S361 S471", nullptr},
    {111, "S361 S36/361 S471 S47/471", nullptr},
    {112, "C364 C365 C366 C367 C368 O398 S478 S479", nullptr},
    {113, "C331 C333 S33/331,333 S479", nullptr},
    {114, "S479 O336", nullptr},
    {115, "S34/341,342,343,345,346,347 O341 O342 O343 O345 O346 O347", nullptr},
    {116, "S372 O373 S377 S379 S474 S479 S47/474,479", nullptr},
    {117, "C241 C249 S24/241,249 S473 S255", nullptr},
    {119, "S461 S46/461", nullptr},
    {120, "C231 O221 C232 S23/231,232 S461 S46/461", nullptr},
    {122, "S383", nullptr},
    {123, "S383", nullptr},
    {124, "S384", nullptr},
    {125, "S384", nullptr},
};

// Row 069: the share capital, or 491 (a sole trader's equity) when 411 shows 0.
constexpr int kZakladneImanie = 69;

// The parsed form of a Riadok. A null correction and an empty one both end as an empty list here;
// whether a row has a correction column is decided by jeAktivum().
struct ClenyRiadku {
    int riadok = 0;
    QList<Clen> brutto; // or a liability row's terms
    QList<Clen> korekcia;
};

// The rows of a page, in ascending order.
QList<ClenyRiadku> riadkyStrany(int strana)
{
    // Parsed once, at the first call, and kept for the life of the program, since the table is
    // constant. A page without computed rows gives an empty list, so the fill simply writes no
    // rows for it.
    static const QHash<int, QList<ClenyRiadku>> h = [] {
        QHash<int, QList<ClenyRiadku>> out;
        for (const Riadok& r : kRiadky)
            out[stranaRiadku(r.riadok)].append(
                {r.riadok, cleny(r.brutto), r.korekcia ? cleny(r.korekcia) : QList<Clen>()});
        return out;
    }();
    return h.value(strana);
}

// One column's source: a year's sums and the period's months.
struct Obdobie {
    // Held by reference, so the sums must outlive the Obdobie. naplnit() builds a new one for each
    // page around sums that live through the whole fill.
    svh::Sumy& sumy;
    QString od;
    QString po;
};

// Kinds D and C carry their own sign and ignore maDatMinusDal; S and O follow the column. So S391
// in a correction column is taken as credit minus debit, while S311 in the gross column of the
// same row is debit minus credit. Only D and C are given the months of the period.
double hodnotaClena(const Clen& c, const QString& riadok, bool maDatMinusDal, Obdobie& o)
{
    switch (c.druh) {
    case 'D':
        return o.sumy.getSumUctuZaMesiace(c.ucet, true, o.od, o.po, riadok);
    case 'C':
        return o.sumy.getSumUctuZaMesiace(c.ucet, false, o.od, o.po, riadok);
    case 'S':
        return o.sumy.getSumBySU(c.vylucene, riadok, c.ucet, maDatMinusDal, true);
    case 'O':
        return o.sumy.getSumBySUObojstranny(c.vylucene, riadok, c.ucet,
                                            maDatMinusDal ? QLatin1Char('A') : QLatin1Char('P'), maDatMinusDal,
                                            true);
    default:
        return 0.0;
    }
}

// A column of a row in the cents it shows.
qint64 sucetClenov(const QList<Clen>& cleny, int riadok, bool maDatMinusDal, Obdobie& o)
{
    // The sums know a row by its three-digit key, so row 4 is asked for as "004". The default
    // account tables start their entries with the same form.
    const QString r = QStringLiteral("%1").arg(riadok, 3, 10, QLatin1Char('0'));
    long double s = 0.0L;
    for (const Clen& c : cleny) {
        const double v = hodnotaClena(c, r, maDatMinusDal, o);
        s += c.odcitat ? -v : v;
    }
    // Rounded once, after all terms are added. Rounding each term would let the parts drift: two
    // terms of 0.004 give 0.01 together, but 0.00 if each were rounded first.
    return CService::centyDesatinne(double(s));
}

qint64 zakladneImanie(Obdobie& o)
{
    const QString riadok = QStringLiteral("069");
    const qint64 c411 =
        CService::centyDesatinne(o.sumy.getSumUctuZaMesiace(QStringLiteral("411"), false, o.od, o.po, riadok));
    // The test is on rounded cents, so a balance of 411 below half a cent counts as none and 491
    // is used. The two accounts are never added together. Each period decides for itself, so the
    // two columns of row 069 may come from different accounts.
    if (c411 != 0)
        return c411;
    return CService::centyDesatinne(o.sumy.getSumUctuZaMesiace(QStringLiteral("491"), false, o.od, o.po, riadok));
}

// Writes one page for both periods. A null predch means there is no last year: the Netto3 and
// Predch boxes are then left as they are, not set to zero. Total rows are not touched here, since
// they need rows from other pages and are computed after the last page.
void fillTabSheet(int strana, Obdobie& bezne, Obdobie* predch, Texty& texty, const PredRiadkom& predRiadkom)
{
    texty[QStringLiteral("Edit_DicStr%1").arg(strana)] = texty.value(QStringLiteral("Edit_DanIC"));
    for (const ClenyRiadku& r : riadkyStrany(strana)) {
        if (predRiadkom)
            predRiadkom(r.riadok);
        if (jeAktivum(r.riadok)) {
            // Net is gross less correction in every row, as the totals take
            // it. Row 020 too: its correction, 098's credit less debit, has
            // the opposite sign of its gross, 097, whichever side 097 is on.
            const qint64 b = sucetClenov(r.brutto, r.riadok, true, bezne);
            const qint64 k = sucetClenov(r.korekcia, r.riadok, false, bezne);
            texty[nazovBoxu(r.riadok, kBrutto)] = zCentov(b);
            texty[nazovBoxu(r.riadok, kKorekcia)] = zCentov(k);
            // Subtracts the rounded cents, not the raw sums, so the three boxes agree on paper:
            // 1000.00 gross and 250.50 correction show 749.50.
            texty[nazovBoxu(r.riadok, kNetto2)] = zCentov(b - k);
            if (predch) {
                const qint64 pb = sucetClenov(r.brutto, r.riadok, true, *predch);
                const qint64 pk = sucetClenov(r.korekcia, r.riadok, false, *predch);
                // Last year's gross and correction have no boxes in this layout, so only their
                // difference is kept. That is also why a total cannot rebuild Netto3 from its own
                // gross and correction.
                texty[nazovBoxu(r.riadok, kNetto3)] = zCentov(pb - pk);
            }
        } else {
            texty[nazovBoxu(r.riadok, kBezne)] = zCentov(sucetClenov(r.brutto, r.riadok, false, bezne));
            if (predch)
                texty[nazovBoxu(r.riadok, kPredch)] = zCentov(sucetClenov(r.brutto, r.riadok, false, *predch));
        }
    }
    // Row 069 is missing from the term table and is added by hand on its page, 6. It is the last
    // row of that page, so predRiadkom still sees the rows in ascending order.
    if (strana == stranaRiadku(kZakladneImanie)) {
        if (predRiadkom)
            predRiadkom(kZakladneImanie);
        texty[nazovBoxu(kZakladneImanie, kBezne)] = zCentov(zakladneImanie(bezne));
        if (predch)
            texty[nazovBoxu(kZakladneImanie, kPredch)] = zCentov(zakladneImanie(*predch));
    }
}

bool cislice(const QString& t)
{
    if (t.isEmpty())
        return false;
    // Compares with '0' to '9' rather than using QChar::isDigit(), which also accepts the digits
    // of other scripts.
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

// ---- rows and names ---------------------------------------------------------------

bool jeAktivum(int riadok)
{
    return riadok >= 1 && riadok <= kPoslednyAktivny;
}

bool jeSucet(int riadok)
{
    // Row 087 is tested apart because it subtracts and so has no entry in sucty().
    return riadok == kVysledok || sucty().contains(riadok);
}

QStringList stlpce(int riadok)
{
    if (jeAktivum(riadok))
        return {kBrutto, kKorekcia, kNetto2, kNetto3};
    if (riadok > kPoslednyAktivny && riadok <= kPoslednyRiadok)
        return {kBezne, kPredch};
    return {};
}

QString nazovBoxu(int riadok, const QString& stlpec)
{
    return svh::nazovBoxu(riadok, stlpec);
}

int stranaRiadku(int riadok)
{
    // Entry i closes page i + 2, and the first limit not below the row wins. Row 15 is above 14
    // but within 28, so i is 1 and the page is 3. Row 126 passes all seven limits and gives 0.
    static const int hranice[] = {14, 28, 42, 56, 69, 97, 125}; // last row of pages 2 to 8
    if (riadok < 1)
        return 0;
    for (int i = 0; i < 7; ++i)
        if (riadok <= hranice[i])
            return i + 2;
    return 0;
}

// ---- edit rules -------------------------------------------------------------------

int riadokBoxu(const QString& nazov)
{
    // Only the position is read, not the prefix. "Edit_043Brutto" gives "043" and so 43, while
    // "Edit_Den01" gives "Den" and so 0. A name that is too short yields fewer than three
    // characters and is also no row box.
    const QString t = nazov.mid(5, 3);
    if (t.size() != 3 || !cislice(t))
        return 0;
    const int r = t.toInt();
    return r >= 1 && r <= kPoslednyRiadok ? r : 0;
}

bool jeCiselnyBox(const QString& nazov)
{
    static const QStringList boxy{
        QStringLiteral("Edit_Den01"),          QStringLiteral("Edit_Mesiac01"),
        QStringLiteral("Edit_Rok01"),          QStringLiteral("Edit_MesiacOd"),
        QStringLiteral("Edit_RokOd"),          QStringLiteral("Edit_MesiacDo"),
        QStringLiteral("Edit_RokDo"),          QStringLiteral("Edit_PedObdMesiacOd"),
        QStringLiteral("Edit_PedObdRokOd"),    QStringLiteral("Edit_PedObdMesiacDo"),
        QStringLiteral("Edit_PedObdRokDo"),    QStringLiteral("Edit_ZostavenyDen"),
        QStringLiteral("Edit_ZostavenyMesiac"), QStringLiteral("Edit_ZostavenyRok"),
        QStringLiteral("Edit_SchvalenyDen"),   QStringLiteral("Edit_SchvalenyMesiac"),
        QStringLiteral("Edit_SchvalenyRok"),   QStringLiteral("Edit_Psc"),
    };
    return boxy.contains(nazov);
}

bool prijatText(const QString& nazov, const QString& text)
{
    if (jeCiselnyBox(nazov))
        return CService::IsDigit(text);
    if (riadokBoxu(nazov) != 0)
        return CService::IsFloat(text);
    return true;
}

bool prijatZnak(const QString& nazov, const QString& text, QChar znak)
{
    if (znak == QChar(0x1b) || znak == QLatin1Char('\r') || znak == QLatin1Char('\n') || znak == QLatin1Char('\b'))
        return true;
    // The character is judged at the end of the text, wherever the cursor stands: with "81" in
    // Edit_Psc and the key x, the text tested is "81x".
    return prijatText(nazov, text + znak);
}

QString poOpusteni(const QString& nazov, const QString& text)
{
    if (riadokBoxu(nazov) == 0)
        return text;
    QString t = text;
    const qsizetype bodka = t.indexOf(QLatin1Char('.'));
    if (bodka >= 0 && bodka == t.size() - 1)
        t.chop(1);
    return format00(hodnota(t));
}

// ---- amounts -----------------------------------------------------------------------

double hodnota(const QString& text)
{
    return svh::hodnota(text);
}

QString format00(double value)
{
    return CService::sumaText(value);
}

qint64 centy(const QString& text)
{
    return CService::centyDesatinne(hodnota(text));
}

// ---- account sums ------------------------------------------------------------------

const QStringList& predvoleneUctySVH2013()
{
    // Several rows may name the same account in their terms, but each account stands under one row
    // here. For example 385 is a term of rows 064 and 065 and is listed only under 065. Listing it
    // under both would give two rows the same default balance.
    static const QStringList t{
        QStringLiteral("025-066"),
        QStringLiteral("047-311,312,313,314,315"),
        QStringLiteral("051-354,355,358"),
        QStringLiteral("054-335,371,374,375,376,378"),
        QStringLiteral("063-381,382"),
        QStringLiteral("065-385"),
        QStringLiteral("091-451,323"),
        QStringLiteral("092-459"),
        QStringLiteral("097-476"),
        QStringLiteral("098-471"),
        QStringLiteral("100-475"),
        QStringLiteral("101-478"),
        QStringLiteral("102-473,255"),
        QStringLiteral("104-479"),
        QStringLiteral("111-361"),
        QStringLiteral("116-372,377,379,474"),
        QStringLiteral("119-461"),
        QStringLiteral("123-383"),
        QStringLiteral("124-384"),
    };
    return t;
}

const QStringList& predvoleneObojstranneUcty2013()
{
    // Here each account stands twice, once on an asset row and once on a liability row, such as
    // 316 under 048 and 096. The column's side, 'A' or 'P', tells the two apart. An entry for one
    // side alone would leave the other side's balance without a default row.
    static const QStringList t{
        QStringLiteral("045-481"),
        QStringLiteral("048-316"),
        QStringLiteral("051-398"),
        QStringLiteral("052-336"),
        QStringLiteral("053-341,342,343,345,346,347"),
        QStringLiteral("054-373"),
        QStringLiteral("057-221"),
        QStringLiteral("105-481"),
        QStringLiteral("112-398"),
        QStringLiteral("114-336"),
        QStringLiteral("115-341,342,343,345,346,347"),
        QStringLiteral("120-221"),
        // The credit sides of 316 and 373 in one row each, as in the
        // current layout (107 and 134).
        QStringLiteral("096-316"),
        QStringLiteral("116-373"),
    };
    return t;
}

svh::Rozlozenie rozlozenie2013()
{
    // Built once from the two default tables and kRiadky. Each call returns a copy, so a caller's
    // change to it does not reach later calls.
    static const svh::Rozlozenie rozlozenie = [] {
        svh::Rozlozenie r;
        r.predvoleneUcty = predvoleneUctySVH2013();
        r.predvoleneObojstranneUcty = predvoleneObojstranneUcty2013();
        r.obojstrannePodpisane = true;
        r.formular = QStringLiteral("TFSuvaha");
        QList<std::pair<QString, QChar>> pevneStrany;
        // A code takes its account out of the other rows' defaults (461 coded
        // for row 120 leaves row 119), so that each account counts once.
        for (const Riadok& riadok : kRiadky) {
            const QString kluc = QStringLiteral("%1").arg(riadok.riadok, 3, 10, QLatin1Char('0'));
            // The reference stays good through the round, because nothing else is added to
            // clenyRiadkov until the next row.
            QList<svh::Rozlozenie::ClenRiadku>& out = r.clenyRiadkov[kluc];
            QStringList pevne;
            const auto pridat = [&](const char* text, QChar strana) {
                if (!text)
                    return;
                for (const Clen& c : cleny(text)) {
                    // A subtracted term shows the other side's balance as positive.
                    const QChar kladna =
                        c.odcitat ? (strana == QLatin1Char('A') ? QLatin1Char('P') : QLatin1Char('A')) : strana;
                    // An S term is stored without a side and an O term with one; that empty QChar
                    // is what separates the two kinds in the list.
                    if (c.druh == 'S')
                        out.append({c.ucet, c.vylucene, QChar(), kladna});
                    else if (c.druh == 'O')
                        out.append({c.ucet, c.vylucene, strana, kladna});
                    else {
                        // D and C terms name their account outright, so they go to the fixed
                        // accounts and not to the row's coded terms. Row 008 ends with 019 and 079
                        // as fixed accounts, with 019 positive on side 'A' and 079 on 'P', and
                        // with 01, 07 and 091 as terms.
                        pevne << c.ucet;
                        pevneStrany.append({c.ucet, kladna});
                    }
                }
            };
            // The sides the fill gives its terms: gross 'A' (debit minus
            // credit), correction and liabilities 'P' (credit minus debit).
            pridat(riadok.brutto, jeAktivum(riadok.riadok) ? QLatin1Char('A') : QLatin1Char('P'));
            pridat(riadok.korekcia, QLatin1Char('P'));
            if (!pevne.isEmpty())
                r.pevneUcty.insert(kluc, pevne);
        }
        const QString imanie = QStringLiteral("%1").arg(kZakladneImanie, 3, 10, QLatin1Char('0'));
        r.pevneUcty.insert(imanie, {QStringLiteral("411"), QStringLiteral("491")});
        // 491 is also marked as a substitute, because zakladneImanie() reads it only when 411
        // shows 0. A change to that rule has to be repeated here, as row 069 does not pass through
        // the loop above.
        r.nahradneUcty.insert(imanie, {QStringLiteral("491")});
        pevneStrany.append({QStringLiteral("411"), QLatin1Char('P')});
        pevneStrany.append({QStringLiteral("491"), QLatin1Char('P')});
        // These two steps come last because they are given the terms and fixed accounts of the
        // whole layout, row 069 included. A row added after them would not be taken into account.
        svh::urcitObojstranne(r, pevneStrany);
        svh::urcitObeStrany(r, popisRiadku, kPoslednyRiadok);
        return r;
    }();
    return rozlozenie;
}

// ---- totals ----------------------------------------------------------------------

void sumRow(int riadok, Texty& texty)
{
    if (riadok == kVysledok) {
        // With 1000.00 in Netto2 of row 001 and 900.00 in the six subtracted rows together, the
        // result is 100.00; a loss comes out negative. Row 001 and those six must already be up to
        // date.
        const qint64 bezne = centy(texty.value(nazovBoxu(1, kNetto2))) - sucetStlpca(kOdpocetVysledku, kBezne, texty);
        const qint64 predch = centy(texty.value(nazovBoxu(1, kNetto3))) - sucetStlpca(kOdpocetVysledku, kPredch, texty);
        texty[nazovBoxu(riadok, kBezne)] = zCentov(bezne);
        texty[nazovBoxu(riadok, kPredch)] = zCentov(predch);
        return;
    }
    const auto it = sucty().constFind(riadok);
    // A row that is not a total returns before anything is written, so its computed boxes stay as
    // they are.
    if (it == sucty().cend())
        return;
    if (jeAktivum(riadok)) {
        const qint64 brutto = sucetStlpca(*it, kBrutto, texty);
        const qint64 korekcia = sucetStlpca(*it, kKorekcia, texty);
        texty[nazovBoxu(riadok, kBrutto)] = zCentov(brutto);
        texty[nazovBoxu(riadok, kKorekcia)] = zCentov(korekcia);
        // A total's net amount is its own gross less its own correction.
        texty[nazovBoxu(riadok, kNetto2)] = zCentov(brutto - korekcia);
        // Added up from the members' own Netto3 boxes, since the map holds no gross or correction
        // for last year.
        texty[nazovBoxu(riadok, kNetto3)] = zCentov(sucetStlpca(*it, kNetto3, texty));
    } else {
        texty[nazovBoxu(riadok, kBezne)] = zCentov(sucetStlpca(*it, kBezne, texty));
        texty[nazovBoxu(riadok, kPredch)] = zCentov(sucetStlpca(*it, kPredch, texty));
    }
}

const QList<int>& poradieSuctov()
{
    // Each total comes after the totals it reads: 088 after 089, 094, 106 and 118, and 001 after
    // 002, 030 and 061. Row 087 needs 001 and the equity and liability totals, then 067 takes in
    // 087, and 066 comes last. As 087 is the remainder, 066 always equals the net of 001 after a
    // full pass. Equal sides therefore do not prove that every account was counted.
    static const QList<int> poradie{121, 118, 106, 94, 89, 84, 80, 73, 68, 61, 46, 38,
                                    31,  21,  11,  3,  88, 55, 30, 2,  1,  87, 67, 66};
    return poradie;
}

void prepocitatVsetko(Texty& texty)
{
    for (int r : poradieSuctov())
        sumRow(r, texty);
}

// ---- the fill ----------------------------------------------------------------------

void naplnit(db::Connection& rok, const QString& predchRokCesta, Texty& texty, const PredRiadkom& predRiadkom,
             svh::Pokrytie* pokrytie)
{
    // Released on every way out, so last year's file is never left open.
    std::optional<db::Connection> minulyRok;
    // The sums are declared after the connection because locals are destroyed in reverse order:
    // last year's sums go before the database they were built on.
    std::optional<svh::Sumy> sumy;
    std::optional<svh::Sumy> sumyPredch;
    // Declared outside the try so that the handler can name the page reached. It is already 2
    // while the databases and sums are being prepared, so a failure there is reported under page
    // 2.
    int strana = 2;
    try {
        sumy.emplace(rok, rok, QStringLiteral("12"), rozlozenie2013());
        // An empty path or a missing file is not an error; the fill goes on with the current
        // period only. A file that exists but cannot be opened does end the fill with an
        // exception.
        if (!predchRokCesta.isEmpty() && QFileInfo(predchRokCesta).isFile()) {
            // Read only: last year's file stays as it is.
            minulyRok.emplace(predchRokCesta, db::OpenMode::ReadOnly);
            sumyPredch.emplace(*minulyRok, *minulyRok, QStringLiteral("12"), rozlozenie2013());
        }
        for (; strana <= 8; ++strana) {
            Obdobie bezne{*sumy, texty.value(QStringLiteral("Edit_MesiacOd")), texty.value(QStringLiteral("Edit_MesiacDo"))};
            std::optional<Obdobie> predch;
            if (sumyPredch)
                predch.emplace(Obdobie{*sumyPredch, texty.value(QStringLiteral("Edit_PedObdMesiacOd")),
                                       texty.value(QStringLiteral("Edit_PedObdMesiacDo"))});
            fillTabSheet(strana, bezne, predch ? &*predch : nullptr, texty, predRiadkom);
        }
        if (pokrytie) {
            *pokrytie = svh::Pokrytie();
            pokrytie->riadokVysledku = QStringLiteral("087");
            svh::pridatStlpec(*pokrytie, *sumy, true, QStringLiteral("bežné obdobie"), nazovBoxu(kVysledok, kBezne));
            if (sumyPredch)
                svh::pridatStlpec(*pokrytie, *sumyPredch, true, QStringLiteral("predchádzajúce obdobie"),
                                  nazovBoxu(kVysledok, kPredch), true);
        }
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, kFillTabSheet + QString::number(strana));
    }
    // Runs only after all pages succeeded. Without last year's file the totals of Netto3 and
    // Predch are still written, as 0.00 when the boxes they read are empty.
    prepocitatVsetko(texty);
}

} // namespace svh2013
