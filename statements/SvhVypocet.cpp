#include "SvhVypocet.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "ExceptionU.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "SvhTlac.h"
#include "ServiceU.h"
#include "UctyVykazu.h"
#include "VzsVypocet.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringView>
#include <QVarLengthArray>
#include <QVector>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <iterator>
#include <optional>

namespace svh {

namespace {

const QString kSvh = QStringLiteral("SVH");
const QString kGetSumBySU = QStringLiteral(".getSumBySU");
const QString kGetSumFromDB = QStringLiteral(".getSumFromDB");
const QString kFillTabSheet = QStringLiteral("TFSuvaha2015.fillTabSheet");

const QString kBrutto = QStringLiteral("Brutto");
const QString kKorekcia = QStringLiteral("Korekcia");
const QString kNetto2 = QStringLiteral("Netto2");
const QString kNetto3 = QStringLiteral("Netto3");
const QString kBezne = QStringLiteral("Bezne");
const QString kPredch = QStringLiteral("Predch");

// ---- sum rows ------------------------------------------------------------------

// Each sum row but 100 and its terms, added in this order.
const QHash<int, QList<int>>& sucty()
{
    static const QHash<int, QList<int>> s{
        {1, {2, 33, 74}},
        {2, {3, 11, 21}},
        {3, {4, 5, 6, 7, 8, 9, 10}},
        {11, {12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {21, {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}},
        {33, {34, 41, 53, 66, 71}},
        {34, {35, 36, 37, 38, 39, 40}},
        {41, {42, 46, 47, 48, 49, 50, 51, 52}},
        {42, {43, 44, 45}},
        {53, {54, 58, 59, 60, 61, 62, 63, 64, 65}},
        {54, {55, 56, 57}},
        {66, {67, 68, 69, 70}},
        {71, {72, 73}},
        {74, {75, 76, 77, 78}},
        {79, {80, 101, 141}},
        {80, {81, 85, 86, 87, 90, 93, 97, 100}},
        {81, {82, 83, 84}},
        {87, {88, 89}},
        {90, {91, 92}},
        {93, {94, 95, 96}},
        {97, {98, 99}},
        {101, {102, 118, 121, 122, 136, 139, 140}},
        {102, {103, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117}},
        {103, {104, 105, 106}},
        {118, {119, 120}},
        {122, {123, 127, 128, 129, 130, 131, 132, 133, 134, 135}},
        {123, {124, 125, 126}},
        {136, {137, 138}},
        {141, {142, 143, 144, 145}},
    };
    return s;
}

// Row 100, the result of the period: row 001's net amount less these rows.
constexpr int kVysledok = 100;
const QList<int> kOdpocetVysledku{81, 85, 86, 87, 90, 93, 97, 101, 141};

// A box as it shows after leaving it: its value rounded as format00 writes it.
double zobrazene(const Texty& texty, const QString& nazov)
{
    const double v = hodnota(texty.value(nazov));
    // The cents' decimal value as a double is what its text reads back as.
    if (std::fabs(v) < 1e15)
        return CService::naCentyDesatinne(v);
    return hodnota(format00(v));
}

long double sucetStlpca(const QList<int>& cleny, const QString& stlpec, const Texty& texty)
{
    long double s = 0.0L;
    for (int r : cleny)
        s += zobrazene(texty, nazovBoxu(r, stlpec));
    return s;
}

// ---- codes and selections ------------------------------------------------------

bool cislice(const QString& t, int od, int pocet)
{
    for (int i = od; i < od + pocet; ++i)
        if (t.at(i) < QLatin1Char('0') || t.at(i) > QLatin1Char('9'))
            return false;
    return true;
}

using vykazy::Ucet;
using vykazy::Vyber;

// The accounts a code selects. Strict forms only: SSS, SSSAAA, SSS-SSS,
// SSSAAA-AAA of ASCII digits; anything else selects nothing.

Vyber vyberKodu(const QString& kod)
{
    Vyber v;
    const qsizetype n = kod.size();
    if (n == 3 && cislice(kod, 0, 3)) {
        v.druh = Vyber::Druh::Synt;
        v.su = kod;
    } else if (n == 6 && cislice(kod, 0, 6)) {
        v.druh = Vyber::Druh::Analyt;
        v.su = kod.left(3);
        v.au = kod.mid(3);
    } else if (n == 7 && kod.at(3) == QLatin1Char('-') && cislice(kod, 0, 3) && cislice(kod, 4, 3)) {
        v.druh = Vyber::Druh::SyntRozsah;
        v.od = kod.left(3).toLongLong();
        v.po = kod.mid(4).toLongLong();
    } else if (n == 10 && kod.at(6) == QLatin1Char('-') && cislice(kod, 0, 6) && cislice(kod, 7, 3)) {
        v.druh = Vyber::Druh::AnalytRozsah;
        v.su = kod.left(3);
        v.od = kod.mid(3, 3).toLongLong();
        v.po = kod.mid(7).toLongLong();
    }
    return v;
}

// Whether a code of a row counts for the term's account: three characters
// its first three, two characters its first two unless its first three are
// excluded, empty every code.
bool kodPatri(const QString& kod, const QString& ucet, const QString& vylucene)
{
    switch (ucet.size()) {
    case 0:
        return true;
    case 2: {
        if (QStringView(kod).left(2) != ucet)
            return false;
        const QStringView prve = QStringView(kod).left(3);
        for (const QStringView v : QStringView(vylucene).tokenize(QLatin1Char(',')))
            if (v.trimmed().compare(prve, Qt::CaseInsensitive) == 0)
                return false;
        return true;
    }
    case 3:
        return QStringView(kod).left(3) == ucet;
    default:
        return false;
    }
}

// What a row of equity or liabilities deducts by design, as the layout's
// "/-/" says: own shares 252 (the 2013 layout's row 070), subscribed capital
// receivable 353, own bonds 255. Their debit balance there is no balance on
// the other side.
const QStringList kOdpocitaneUcty{QStringLiteral("252"), QStringLiteral("255"), QStringLiteral("353")};

// The rows' default accounts: "RRR-acc,acc,...".
const QStringList kPredvoleneUctySVH{
    QStringLiteral("022-061"),
    QStringLiteral("023-062"),
    QStringLiteral("024-063"),
    QStringLiteral("025-066"),
    QStringLiteral("027-067"),
    QStringLiteral("028-065,069"),
    QStringLiteral("057-311,312,313,314,315"),
    QStringLiteral("061-354,355,358"),
    QStringLiteral("064-376"),
    QStringLiteral("065-335,371,374,375,378"),
    QStringLiteral("067-251,253,256,257"),
    QStringLiteral("075-381,382"),
    QStringLiteral("078-385"),
    QStringLiteral("110-479"),
    QStringLiteral("111-475"),
    QStringLiteral("112-478"),
    QStringLiteral("113-473,255"),
    QStringLiteral("120-459"),
    QStringLiteral("121-461"),
    // 475 and 478 by default in their long-term rows 111 and 112 alone.
    QStringLiteral("126-321,322,324,325,326,476"),
    QStringLiteral("128-361"),
    QStringLiteral("134-377"),
    QStringLiteral("135-372,379,474"),
    QStringLiteral("137-323,451"),
    QStringLiteral("143-383"),
    QStringLiteral("144-384"),
    QStringLiteral("088-421,417"),
};

// A two-sided account by default in one asset and one liability row: 316
// in 058 and 107, 373 in 064 and 134.
const QStringList kPredvoleneObojstranneUcty{
    QStringLiteral("052-481"),
    QStringLiteral("058-316"),
    QStringLiteral("061-398"),
    QStringLiteral("062-336"),
    QStringLiteral("063-341,342,343,345,346,347"),
    QStringLiteral("064-373"),
    QStringLiteral("073-221"),
    QStringLiteral("117-481"),
    QStringLiteral("130-398"),
    QStringLiteral("132-336"),
    QStringLiteral("133-341,342,343,345,346,347"),
    QStringLiteral("050-373"),
    QStringLiteral("051-336"),
    QStringLiteral("107-316"),
    QStringLiteral("115-336"),
    QStringLiteral("134-373"),
    QStringLiteral("139-221"),
};

const QStringList kDanoveUcty{QStringLiteral("341"), QStringLiteral("342"), QStringLiteral("343"),
                              QStringLiteral("345"), QStringLiteral("346"), QStringLiteral("347")};

// A row number as the rules key it: three digits, 001 to 145 (" 57 " is
// 057); empty for any other text.
QString klucRiadku(const QString& text)
{
    // The fills ask with the key itself.
    if (text.size() == 3 && cislice(text, 0, 3)) {
        const int r = (text.at(0).unicode() - '0') * 100 + (text.at(1).unicode() - '0') * 10 + text.at(2).unicode() - '0';
        return r >= kPrvyRiadok && r <= kPoslednyRiadok ? text : QString();
    }
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 3 || !cislice(t, 0, int(t.size())))
        return {};
    const int r = t.toInt();
    if (r < kPrvyRiadok || r > kPoslednyRiadok)
        return {};
    return QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'));
}

} // namespace

// ---- rows and names --------------------------------------------------------------

bool jeAktivum(int riadok)
{
    return riadok >= kPrvyRiadok && riadok <= kPoslednyAktivny;
}

bool jeSucet(int riadok)
{
    return riadok == kVysledok || sucty().contains(riadok);
}

const QList<int>& poradieSuctov()
{
    static const QList<int> poradie{74,  71,  66,  54,  53,  42,  41,  34,  33,  21,  11, 3,  2,  141, 103,
                                    102, 118, 123, 122, 136, 101, 81,  87,  90,  93,  97, 1, 100, 80, 79};
    return poradie;
}

QStringList stlpce(int riadok)
{
    if (jeAktivum(riadok))
        return {kBrutto, kKorekcia, kNetto2, kNetto3};
    if (riadok > kPoslednyAktivny && riadok <= kPoslednyRiadok)
        return {kBezne, kPredch};
    return {};
}

QString stlpecPredch(int riadok)
{
    if (jeAktivum(riadok))
        return kNetto3;
    if (riadok > kPoslednyAktivny && riadok <= kPoslednyRiadok)
        return kPredch;
    return {};
}

QString nazovBoxu(int riadok, const QString& stlpec)
{
    if (riadok < 0 || riadok > 999)
        return QStringLiteral("Edit_%1").arg(riadok, 3, 10, QLatin1Char('0')) + stlpec;
    // Made for every box a fill writes or a sum reads: one allocation.
    QString out;
    out.reserve(8 + stlpec.size());
    out += QLatin1String("Edit_");
    out += QChar(u'0' + riadok / 100);
    out += QChar(u'0' + riadok / 10 % 10);
    out += QChar(u'0' + riadok % 10);
    out += stlpec;
    return out;
}

int riadokMena(const QString& nazov)
{
    if (nazov.size() < 8 || !nazov.startsWith(QLatin1String("Edit_"), Qt::CaseInsensitive) || !cislice(nazov, 5, 3))
        return 0;
    const int r = nazov.mid(5, 3).toInt();
    return r >= kPrvyRiadok && r <= kPoslednyRiadok ? r : 0;
}

QString stlpecMena(const QString& nazov)
{
    const int r = riadokMena(nazov);
    if (r == 0)
        return {};
    const QString stlpec = nazov.mid(8);
    return stlpce(r).contains(stlpec) ? stlpec : QString();
}

int stranaRiadku(int riadok)
{
    static const int hranice[] = {14, 28, 42, 56, 70, 89, 117, 145}; // last row of pages 2 to 9
    if (riadok < kPrvyRiadok)
        return 0;
    for (int i = 0; i < int(std::size(hranice)); ++i)
        if (riadok <= hranice[i])
            return i + 2;
    return 0;
}

double hodnota(const QString& text)
{
    // The texts the fill writes, "-123.45": whole cents below 1e13 divided
    // by 100 are exactly the double their text reads as.
    const qsizetype n = text.size();
    const qsizetype zaciatok = n > 0 && text.at(0) == QLatin1Char('-') ? 1 : 0;
    if (n - zaciatok >= 4 && n - zaciatok <= 16 && text.at(n - 3) == QLatin1Char('.')) {
        qint64 centy = 0;
        bool cisla = true;
        for (qsizetype i = zaciatok; i < n && cisla; ++i) {
            if (i == n - 3)
                continue;
            const char16_t c = text.at(i).unicode();
            cisla = c >= u'0' && c <= u'9';
            centy = centy * 10 + (c - u'0');
        }
        if (cisla) {
            const double v = double(centy) / 100.0;
            return zaciatok ? -v : v;
        }
    }
    return double(vzs::hodnota(text));
}

qint64 centy(double value)
{
    return CService::centyDesatinne(value);
}

QString format00(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return CService::sumaText(value);
    // sumaText's cents, written without its several temporary texts.
    const qint64 centy = svh::centy(value);
    quint64 a = centy < 0 ? quint64(-centy) : quint64(centy);
    char16_t t[24];
    int i = 24;
    t[--i] = char16_t(u'0' + a % 10);
    a /= 10;
    t[--i] = char16_t(u'0' + a % 10);
    a /= 10;
    t[--i] = u'.';
    do {
        t[--i] = char16_t(u'0' + a % 10);
        a /= 10;
    } while (a != 0);
    if (centy < 0)
        t[--i] = u'-';
    return QString(reinterpret_cast<const QChar*>(t + i), 24 - i);
}

// ---- sum rows ----------------------------------------------------------------

void setSumRiadok(int riadok, Texty& texty)
{
    if (riadok == kVysledok) {
        const long double bezne = zobrazene(texty, nazovBoxu(1, kNetto2)) - sucetStlpca(kOdpocetVysledku, kBezne, texty);
        const long double predch =
            zobrazene(texty, nazovBoxu(1, kNetto3)) - sucetStlpca(kOdpocetVysledku, kPredch, texty);
        texty[nazovBoxu(riadok, kBezne)] = format00(double(bezne));
        texty[nazovBoxu(riadok, kPredch)] = format00(double(predch));
        return;
    }
    const auto it = sucty().constFind(riadok);
    if (it == sucty().cend())
        return;
    const QList<int>& cleny = *it;
    if (jeAktivum(riadok)) {
        const QString brutto = format00(double(sucetStlpca(cleny, kBrutto, texty)));
        const QString korekcia = format00(double(sucetStlpca(cleny, kKorekcia, texty)));
        texty[nazovBoxu(riadok, kBrutto)] = brutto;
        texty[nazovBoxu(riadok, kKorekcia)] = korekcia;
        // The net amount of a total is its own gross less its own correction.
        texty[nazovBoxu(riadok, kNetto2)] = format00(hodnota(brutto) - hodnota(korekcia));
        texty[nazovBoxu(riadok, kNetto3)] = format00(double(sucetStlpca(cleny, kNetto3, texty)));
    } else {
        texty[nazovBoxu(riadok, kBezne)] = format00(double(sucetStlpca(cleny, kBezne, texty)));
        texty[nazovBoxu(riadok, kPredch)] = format00(double(sucetStlpca(cleny, kPredch, texty)));
    }
}

void prepocitatVsetko(Texty& texty)
{
    for (int r : poradieSuctov())
        setSumRiadok(r, texty);
}

// ---- account sums ----------------------------------------------------------------

namespace {

// Debit minus credit at the end of the period, or the opening balance.
double debet(const Ucet& u, bool konecnyStav)
{
    return konecnyStav ? (u.obratMaDat - u.obratDal) + (u.pocMaDat - u.pocDal) : u.pocMaDat - u.pocDal;
}

} // namespace

namespace {

// A short text as a hash key. Qt's own string hash costs here far more than
// the few characters of an account or a row number are worth, and a fill
// looks such keys up thousands of times.
size_t hashTextu(QStringView text, size_t seed) noexcept
{
    size_t h = seed ^ size_t(14695981039346656037ULL);
    for (const QChar c : text) {
        h ^= c.unicode();
        h *= size_t(1099511628211ULL);
    }
    return h;
}

struct Kluc {
    QString text;
    Kluc() = default;
    Kluc(const QString& t) : text(t) {} // NOLINT: a text is a key as it is
    bool operator==(const Kluc& o) const { return text == o.text; }
};

size_t qHash(const Kluc& k, size_t seed = 0) noexcept
{
    return hashTextu(k.text, seed);
}

// A selection as a key: what Vyber::kluc tells apart, without making its
// text for every term.
struct KlucVyberu {
    Vyber::Druh druh = Vyber::Druh::Nic;
    QString su, au;
    qint64 od = 0, po = 0;

    explicit KlucVyberu(const Vyber& v) : druh(v.druh)
    {
        switch (druh) {
        case Vyber::Druh::Nic:
            break;
        case Vyber::Druh::Synt:
            su = v.su;
            break;
        case Vyber::Druh::Analyt:
            su = v.su;
            au = v.au;
            break;
        case Vyber::Druh::SyntRozsah:
            od = v.od;
            po = v.po;
            break;
        case Vyber::Druh::AnalytRozsah:
            su = v.su;
            od = v.od;
            po = v.po;
            break;
        }
    }
    bool operator==(const KlucVyberu&) const = default;
};

size_t qHash(const KlucVyberu& k, size_t seed = 0) noexcept
{
    return qHashMulti(hashTextu(k.au, hashTextu(k.su, seed)), int(k.druh), k.od, k.po);
}

// A term's part of a selection as a key (Sumy::Impl::cast).
struct KlucCasti {
    KlucVyberu vyber;
    QChar strana;
    bool bezNarokov = false;
    bool konecnyStav = false;
    bool operator==(const KlucCasti&) const = default;
};

size_t qHash(const KlucCasti& k, size_t seed = 0) noexcept
{
    return qHashMulti(qHash(k.vyber, seed), k.strana.unicode(), k.bezNarokov, k.konecnyStav);
}

// An analytic account's key: a null analytic part apart from a blank one.
struct KlucAnalytiky {
    QString syn;
    QString ana;
    bool anaNull = true;

    explicit KlucAnalytiky(const Ucet& u) : syn(u.syn), ana(u.anaNull ? QString() : u.ana), anaNull(u.anaNull) {}
    bool operator==(const KlucAnalytiky& o) const { return anaNull == o.anaNull && syn == o.syn && ana == o.ana; }
};

size_t qHash(const KlucAnalytiky& k, size_t seed = 0)
{
    return hashTextu(k.ana, hashTextu(k.syn, seed)) ^ size_t(k.anaNull);
}

QString nazovAnalytiky(const Ucet& u)
{
    if (u.anaNull || std::all_of(u.ana.cbegin(), u.ana.cend(), [](QChar c) { return c.isSpace(); }))
        return u.syn;
    QString out;
    out.reserve(u.syn.size() + 1 + u.ana.size());
    out += u.syn;
    out += QLatin1Char('/');
    out += u.ana;
    return out;
}

// Balance sheet accounts: classes 0 to 4 but 431, which holds a result.
bool jeSuvahovy(const QString& syn)
{
    return !syn.isEmpty() && syn.at(0) >= QLatin1Char('0') && syn.at(0) <= QLatin1Char('4')
        && syn != QLatin1String("431");
}

// The result's accounts: classes 5 and 6, 431 and 710.
bool jeVysledkovy(const QString& syn)
{
    return (!syn.isEmpty() && (syn.at(0) == QLatin1Char('5') || syn.at(0) == QLatin1Char('6')))
        || syn == QLatin1String("431") || syn == QLatin1String("710");
}

// Whether a term admits a code (its form not checked).
bool clenBerie(const Rozlozenie::ClenRiadku& c, const QString& kod, const Vyber& v)
{
    return kodPatri(kod, c.ucet, c.vylucene) && (c.rozsahy || v.druh != Vyber::Druh::SyntRozsah);
}

// A code taken by a term of the row: of a valid form and admitted.
bool clenPrijima(const Rozlozenie::ClenRiadku& c, const QString& kod)
{
    const Vyber v = vyberKodu(kod);
    return v.druh != Vyber::Druh::Nic && clenBerie(c, kod, v);
}

bool clenyPrijimaju(const QList<Rozlozenie::ClenRiadku>& cleny, const QString& kod)
{
    for (const Rozlozenie::ClenRiadku& c : cleny)
        if (clenPrijima(c, kod))
            return true;
    return false;
}

QString trojmiestny(qint64 cislo)
{
    return QStringLiteral("%1").arg(cislo, 3, 10, QLatin1Char('0'));
}

// A code whose accounts are all among those the row always reads.
bool lenPevneUcty(const QStringList& pevne, const QString& kod)
{
    if (pevne.isEmpty())
        return false;
    const Vyber v = vyberKodu(kod);
    switch (v.druh) {
    case Vyber::Druh::Nic:
        return false;
    case Vyber::Druh::Synt:
    case Vyber::Druh::Analyt:
    case Vyber::Druh::AnalytRozsah:
        return pevne.contains(v.su);
    case Vyber::Druh::SyntRozsah:
        if (v.od > v.po || v.po - v.od > 999)
            return false;
        for (qint64 i = v.od; i <= v.po; ++i)
            if (!pevne.contains(trojmiestny(i)))
                return false;
        return true;
    }
    return false;
}

// The accounts of a range of synthetic accounts that the row reads always
// and that a term of it also takes by a code of their own (the tax accounts
// of rows 063 and 133): passed over as read always, the range would not do
// what their codes do.
QStringList samostatneKody(const QList<Rozlozenie::ClenRiadku>& cleny, const QStringList& pevne, const QString& kod)
{
    const Vyber v = vyberKodu(kod);
    QStringList out;
    if (v.druh != Vyber::Druh::SyntRozsah || v.od > v.po || v.po - v.od > 999)
        return out;
    for (qint64 i = v.od; i <= v.po; ++i) {
        const QString u = trojmiestny(i);
        if (pevne.contains(u) && clenyPrijimaju(cleny, u))
            out << u;
    }
    return out;
}

// "a", "a a b", "a, b a c"
QString zoznamA(const QStringList& polozky)
{
    if (polozky.size() < 2)
        return polozky.join(QString());
    return polozky.mid(0, polozky.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" a ") + polozky.last();
}

} // namespace

void urcitObojstranne(Rozlozenie& rozlozenie, const QList<std::pair<QString, QChar>>& pevneStrany)
{
    // Per account the sides a term shows positive: 1 a debit, 2 a credit.
    QHash<QString, int> strany;
    const auto pridat = [&](const QString& ucet, QChar kladna) {
        if (!kladna.isNull())
            strany[ucet] |= kladna == QLatin1Char('A') ? 1 : 2;
    };
    for (const QList<Rozlozenie::ClenRiadku>& cleny : std::as_const(rozlozenie.clenyRiadkov))
        for (const Rozlozenie::ClenRiadku& c : cleny) {
            if (c.ucet.size() == 3) {
                pridat(c.ucet, c.kladna);
            } else if (c.ucet.size() == 2) {
                for (char cislica = '0'; cislica <= '9'; ++cislica) {
                    const QString u = c.ucet + QLatin1Char(cislica);
                    if (kodPatri(u, c.ucet, c.vylucene))
                        pridat(u, c.kladna);
                }
            }
        }
    for (const auto& [ucet, kladna] : pevneStrany)
        pridat(ucet, kladna);
    rozlozenie.obojstranneUcty.clear();
    for (auto it = strany.cbegin(); it != strany.cend(); ++it)
        if (it.value() == 3 && !kOdpocitaneUcty.contains(it.key()))
            rozlozenie.obojstranneUcty.insert(it.key());
}

void urcitObeStrany(Rozlozenie& rozlozenie, const std::function<QString(int)>& popis, int posledny)
{
    // "+/- 261", "(+/- 097) +/- 098", "/-/353", "473A/-/255A".
    static const QRegularExpression znacka(QStringLiteral("(?:\\+/-|/-/)\\s*(\\d{3})"));
    rozlozenie.obeStrany.clear();
    for (int r = 1; r <= posledny; ++r) {
        QStringList ucty;
        for (const QRegularExpressionMatch& m : znacka.globalMatch(popis(r)))
            ucty << m.captured(1);
        if (!ucty.isEmpty())
            rozlozenie.obeStrany.insert(trojmiestny(r), ucty);
    }
}

bool kodLenStranyClena(const Rozlozenie& rozlozenie, const QString& kod)
{
    if (rozlozenie.obojstrannePodpisane)
        return false;
    const Vyber v = vyberKodu(kod);
    return (v.druh == Vyber::Druh::Analyt || v.druh == Vyber::Druh::AnalytRozsah)
        && rozlozenie.obojstranneUcty.contains(v.su);
}

QStringList kodyMimoClenov(const Rozlozenie& rozlozenie, const QString& riadok, const QStringList& kody)
{
    const QString r = klucRiadku(riadok);
    const QList<Rozlozenie::ClenRiadku> cleny = rozlozenie.clenyRiadkov.value(r);
    const QStringList pevne = rozlozenie.pevneUcty.value(r);
    QStringList out;
    for (const QString& kod : kody) {
        const QString k = kod.trimmed();
        if (!clenyPrijimaju(cleny, k) && (!lenPevneUcty(pevne, k) || !samostatneKody(cleny, pevne, k).isEmpty()))
            out << k;
    }
    return out;
}

bool kodPevnehoUctu(const Rozlozenie& rozlozenie, const QString& riadok, const QString& kod)
{
    const QString r = klucRiadku(riadok);
    const QString k = kod.trimmed();
    return !clenyPrijimaju(rozlozenie.clenyRiadkov.value(r), k) && lenPevneUcty(rozlozenie.pevneUcty.value(r), k);
}

QString odmietnutieKodov(const Rozlozenie& rozlozenie, const QString& riadok, const QStringList& kody)
{
    const QStringList mimo = kodyMimoClenov(rozlozenie, riadok, kody);
    if (mimo.isEmpty())
        return {};
    const QString r = klucRiadku(riadok);
    const QString berie = uctyRiadku(rozlozenie, riadok);
    if (berie.isEmpty())
        return QStringLiteral("Riadok %1 súvahy sa z priradených účtov nepočíta, účty mu nemožno priradiť")
            .arg(r.isEmpty() ? riadok : r);
    const QStringList pevne = rozlozenie.pevneUcty.value(r);
    const QList<Rozlozenie::ClenRiadku> cleny = rozlozenie.clenyRiadkov.value(r);
    const auto zoznam = [](QStringList ucty) {
        constexpr int kNajviac = 5;
        const bool dalsie = ucty.size() > kNajviac;
        ucty = ucty.mid(0, kNajviac);
        return QStringLiteral("%1 %2%3")
            .arg(ucty.size() == 1 ? QStringLiteral("účet") : QStringLiteral("účty"), ucty.join(QStringLiteral(", ")),
                 dalsie ? QStringLiteral(" a ďalšie") : QString());
    };
    QStringList polozky;
    QStringList vety;
    for (const QString& kod : mimo) {
        // A range the row reads always but for some: those stop it, either
        // as accounts the row does not take, or as accounts it takes only
        // by a code of their own, which a range of accounts read always
        // cannot be.
        const Vyber v = vyberKodu(kod);
        QStringList bez;
        QStringList vlastnymKodom;
        QStringList vzdy;
        if (v.druh == Vyber::Druh::SyntRozsah && v.od <= v.po && v.po - v.od <= 999)
            for (qint64 i = v.od; i <= v.po; ++i) {
                const QString u = trojmiestny(i);
                if (pevne.contains(u))
                    vzdy << u;
                else if (clenyPrijimaju(cleny, u))
                    vlastnymKodom << u;
                else
                    bez << u;
            }
        const QStringList samostatne = samostatneKody(cleny, pevne, kod);
        if (!vzdy.isEmpty() && bez.isEmpty() && vlastnymKodom.isEmpty() && !samostatne.isEmpty()) {
            // Named as the rows page takes them, without spaces.
            vety << QStringLiteral("Riadok %1 súvahy neprijme rozsah %2: účty, ktoré riadok započítava vždy, prijme "
                                   "ako kód len každý samostatne (zadajte %3).")
                        .arg(r, kod, samostatne.join(QLatin1Char(',')));
        } else if (vzdy.isEmpty() || (bez.isEmpty() && vlastnymKodom.isEmpty())) {
            polozky << kod;
        } else if (!bez.isEmpty()) {
            polozky << QStringLiteral("%1 (rozsah obsahuje aj %2)").arg(kod, zoznam(bez));
        } else {
            const QString ine = vlastnymKodom.size() == 1
                ? QStringLiteral("účtom %1, ktorý riadok započíta len ako samostatný kód").arg(vlastnymKodom.first())
                : QStringLiteral("účtami %1, ktoré riadok započíta len ako samostatné kódy")
                      .arg(vlastnymKodom.join(QStringLiteral(", ")));
            vety << QStringLiteral("Riadok %1 súvahy neprijme rozsah %2: spája účty, ktoré riadok započítava vždy "
                                   "(%3), s %4.")
                        .arg(r, kod, vzdy.join(QStringLiteral(", ")), ine);
        }
    }
    if (!polozky.isEmpty())
        vety.prepend(QStringLiteral("Riadok %1 súvahy nezapočíta účty %2.").arg(r, polozky.join(QStringLiteral(", "))));
    return vety.join(QLatin1Char(' ')) + QStringLiteral(" Riadku možno priradiť len účty: ") + berie;
}

QString uctyRiadku(const Rozlozenie& rozlozenie, const QString& riadok)
{
    const QString r = klucRiadku(riadok);
    // Accounts taken whole, two-sided ones by their sides, and groups with
    // the accounts their terms leave out (those every term of the group does).
    // A row has a few: lists, not sets.
    const auto pridat = [](QStringList& zoznam, const QString& u) {
        if (!zoznam.contains(u))
            zoznam << u;
    };
    QStringList cele;
    for (const QString& u : rozlozenie.pevneUcty.value(r))
        pridat(cele, u);
    QMap<QString, QSet<QChar>> strany;
    QMap<QString, QStringList> skupiny;
    for (const Rozlozenie::ClenRiadku& c : rozlozenie.clenyRiadkov.value(r)) {
        if (c.ucet.size() == 2) {
            QStringList vylucene;
            for (const QStringView v : QStringView(c.vylucene).tokenize(QLatin1Char(','), Qt::SkipEmptyParts))
                pridat(vylucene, v.trimmed().toString());
            auto it = skupiny.find(c.ucet);
            if (it == skupiny.end())
                skupiny.insert(c.ucet, vylucene);
            else
                it->removeIf([&](const QString& v) { return !vylucene.contains(v); });
        } else if (c.ucet.size() == 3) {
            if (c.strana.isNull())
                pridat(cele, c.ucet);
            else
                strany[c.ucet].insert(c.strana);
        }
    }
    for (auto it = strany.cbegin(); it != strany.cend(); ++it)
        if (it->size() > 1)
            pridat(cele, it.key());
    QMap<QString, QString> polozky; // by the digits they begin with
    for (auto it = skupiny.cbegin(); it != skupiny.cend(); ++it) {
        QStringList okrem;
        for (const QString& v : *it)
            if (!cele.contains(v))
                okrem << v;
        okrem.sort();
        polozky.insert(it.key(), it.key() + QLatin1Char('x')
                                     + (okrem.isEmpty() ? QString() : QStringLiteral(" okrem ") + zoznamA(okrem)));
    }
    // An account in a group item that does not leave it out is said by it.
    const auto vSkupine = [&](const QString& u) {
        const auto it = skupiny.constFind(u.left(2));
        return it != skupiny.cend() && (!it->contains(u) || cele.contains(u));
    };
    for (const QString& u : std::as_const(cele))
        if (!vSkupine(u))
            polozky.insert(u, u);
    for (auto it = strany.cbegin(); it != strany.cend(); ++it)
        if (!cele.contains(it.key()) && !vSkupine(it.key()))
            polozky.insert(it.key() + QLatin1Char('~'),
                           it.key()
                               + (it->contains(QLatin1Char('A')) ? QStringLiteral(" so zostatkom MD")
                                                                 : QStringLiteral(" so zostatkom Dal")));
    return QStringList(polozky.values()).join(QStringLiteral("; "));
}

namespace {

// Which rows could take a synthetic account's balance through a code on
// their own side, from one pass over a layout's terms: three-digit terms
// and the accounts rows read always by account, groups by their two digits.
class IndexRiadkov {
public:
    explicit IndexRiadkov(const Rozlozenie& r)
    {
        for (auto it = r.clenyRiadkov.cbegin(); it != r.clenyRiadkov.cend(); ++it)
            for (const Rozlozenie::ClenRiadku& c : *it)
                if (c.ucet.size() == 3)
                    ucty_[c.ucet].append({it.key(), c.kladna, {}});
                else if (c.ucet.size() == 2)
                    skupiny_[c.ucet].append({it.key(), c.kladna, c.vylucene});
        // Read always, whatever the side ("+/- 261"); not those read only
        // in place of another account, nor those a term of the row takes by
        // their side (the tax accounts, netted together but for codes).
        for (auto it = r.pevneUcty.cbegin(); it != r.pevneUcty.cend(); ++it) {
            const QStringList nahradne = r.nahradneUcty.value(it.key());
            const QList<Rozlozenie::ClenRiadku> cleny = r.clenyRiadkov.value(it.key());
            const auto poStranach = [&](const QString& u) {
                for (const Rozlozenie::ClenRiadku& c : cleny)
                    if (c.ucet == u && !c.strana.isNull())
                        return true;
                return false;
            };
            for (const QString& u : *it)
                if (!nahradne.contains(u) && !poStranach(u))
                    ucty_[u].append({it.key(), QChar(), {}});
        }
    }

    QStringList riadky(const QString& syn, double zostatok) const
    {
        const QChar strana = zostatok < 0 ? QLatin1Char('P') : QLatin1Char('A');
        const auto naStrane = [&](QChar kladna) { return kladna.isNull() || kladna == strana; };
        QStringList out;
        for (const Clen& c : ucty_.value(syn))
            if (naStrane(c.kladna))
                out << c.riadok;
        for (const Clen& c : skupiny_.value(syn.left(2)))
            if (naStrane(c.kladna) && kodPatri(syn, syn.left(2), c.vylucene))
                out << c.riadok;
        out.removeDuplicates();
        out.sort();
        return out;
    }

private:
    struct Clen {
        QString riadok;
        QChar kladna; // null: read always
        QString vylucene;
    };
    QHash<Kluc, QList<Clen>> ucty_;
    QHash<Kluc, QList<Clen>> skupiny_;
};

} // namespace

QStringList riadkyUctu(const Rozlozenie& rozlozenie, const QString& syn, double zostatok)
{
    return IndexRiadkov(rozlozenie).riadky(syn, zostatok);
}

bool kodPodlaStrany(const Rozlozenie& rozlozenie, const QString& riadok, const QString& kod)
{
    const Vyber v = vyberKodu(kod);
    if (v.druh == Vyber::Druh::Nic)
        return false;
    const QString r = klucRiadku(riadok);
    // A row that reads the account always takes it whole, unless a term of
    // it takes the code (the tax accounts by their side).
    bool prijima = false;
    for (const Rozlozenie::ClenRiadku& c : rozlozenie.clenyRiadkov.value(r)) {
        if (!clenBerie(c, kod, v))
            continue;
        prijima = true;
        const bool podlaStrany = c.strana.isNull()
            ? kodLenStranyClena(rozlozenie, kod)
            : !rozlozenie.obojstrannePodpisane || v.druh == Vyber::Druh::Synt;
        if (!podlaStrany)
            return false;
    }
    return prijima;
}

QStringList obojstranneRiadky(const Rozlozenie& rozlozenie, const QString& syn)
{
    QStringList predvolene[2];
    for (const QString& e : rozlozenie.predvoleneObojstranneUcty)
        if (e.mid(4).split(QLatin1Char(',')).contains(syn))
            predvolene[0] << e.left(3);
    QStringList riadky = rozlozenie.clenyRiadkov.keys();
    riadky.sort();
    QString strany[2]; // 'A', 'P'
    for (int kolo = 0; kolo < 2; ++kolo)
        for (const QString& r : std::as_const(riadky)) {
            if (kolo == 0 && !predvolene[0].contains(r))
                continue;
            for (const Rozlozenie::ClenRiadku& c : rozlozenie.clenyRiadkov.value(r))
                if (c.ucet == syn && !c.strana.isNull()) {
                    QString& s = strany[c.strana == QLatin1Char('A') ? 0 : 1];
                    if (s.isEmpty())
                        s = r;
                }
        }
    if (strany[0].isEmpty() || strany[1].isEmpty())
        return {};
    return {strany[0], strany[1]};
}

namespace {

// An analytic account of the chart: its first row, the first name its rows
// give, and the balances of its rows added in chart order.
struct Analytika {
    Ucet ucet;
    QString nazov;
    int nazovOd = 0, nazovDlzka = 0; // or the bytes of Impl::nazvy it is made of
    double konecny = 0;
    double pociatok = 0;
    bool suvahovy = false;
    double stlpec(bool konecnyStav) const { return konecnyStav ? konecny : pociatok; }
};

} // namespace
} // namespace svh

// Grown in place: the chart's accounts are many.
Q_DECLARE_TYPEINFO(svh::Analytika, Q_RELOCATABLE_TYPE);

namespace svh {

struct Sumy::Impl {
    Impl(db::Connection& z, Rozlozenie r) : rok(z), rozlozenie(std::move(r)) {}

    db::Connection& rok; // the balances
    Rozlozenie rozlozenie;
    int doMesiac = 12;
    QHash<Kluc, QStringList> kody; // "057" -> the row's codes
    // The codes as stored, of the rows where some were passed over (a code
    // of an account the row always reads): "139" -> 231, 461200.
    QHash<Kluc, QStringList> ulozeneKody;
    int dotazy = 0;

    // The chart from one read: its analytic accounts in the order of their
    // first rows with the balances of their rows added in chart order
    // (debit minus credit at the end of the period and at its opening), so
    // that a term adds them as one pass over its rows would; and the result
    // of the books in both columns.
    bool nacitane = false;
    QList<Analytika> analytiky;
    double vysledok[2] = {0.0, 0.0};
    // Debit minus credit of classes 0 to 6 and 710: the opening, the end.
    double rovnovaha[2] = {0.0, 0.0};
    QHash<KlucAnalytiky, int> indexAnalytiky; // -> index + 1
    bool indexHotovy = false;
    QHash<Kluc, QVector<int>> podlaSynt; // synthetic account -> its analytic accounts
    QHash<KlucVyberu, QVector<int>> vybery; // a selection -> its analytic accounts

    // A selection's part that a term takes: its debit minus credit and the
    // analytic accounts it took.
    struct Cast {
        double suma = 0.0;
        QVector<int> analytiky;
    };
    QHash<KlucCasti, Cast> pamat;

    // Per column (0 previous, 1 current): for each analytic account the
    // terms (indices into cleny, "riadok\tterm", riadkyClenov, kodyClenov
    // and kladnaClenov) that took it.
    QStringList cleny;
    QStringList riadkyClenov;
    QStringList kodyClenov;       // the row's code a term took it by; empty: none
    QVector<QChar> kladnaClenov;  // the side the term shows as positive ('A', 'P')
    QVector<char> nettoClenov;    // a tax account's code taking its net balance
    QHash<Kluc, int> indexClena;
    QVector<QVarLengthArray<int, 2>> vzate[2];
    std::optional<QList<KodMimoRiadku>> kodyMimo;
    // Per column: each tax account's part of the tax accounts' joint
    // balance (the joint term's key ends in "\tDA" or "\tDP").
    QHash<QString, double> danovePodiely[2];
    bool spolocnyDanovyClen(int clen) const
    {
        const QString& k = cleny.at(clen);
        return k.endsWith(QLatin1String("\tDA")) || k.endsWith(QLatin1String("\tDP"));
    }

    // Per chart row: the opening debit and credit, then the debit and
    // credit turnovers of months 1 to 12 (the D and C terms), and its
    // analytic account.
    struct Mesacny {
        Ucet ucet;
        int analytika = 0;
        std::array<double, 26> a{};
    };
    bool mesiaceNacitane = false;
    QHash<Kluc, QVector<Mesacny>> mesiace; // by synthetic account

    QString trail(const QString& operacia) const { return rozlozenie.formular + operacia; }

    // The default tables split once ("RRR-acc,acc,..."): asked for every
    // term of a row without codes.
    struct Predvolene {
        QString riadok;
        QStringList ucty;
    };
    std::optional<QList<Predvolene>> predvolene[2];

    // Whether the row's entry of the default table (the two-sided one)
    // lists the account, case ignored.
    bool predvoleny(const QString& riadok, const QString& ucet, bool obojstranny)
    {
        std::optional<QList<Predvolene>>& tabulka = predvolene[obojstranny ? 1 : 0];
        if (!tabulka) {
            tabulka.emplace();
            for (const QString& e :
                 obojstranny ? rozlozenie.predvoleneObojstranneUcty : rozlozenie.predvoleneUcty)
                tabulka->append({e.left(3), e.mid(4).split(QLatin1Char(','))});
        }
        for (const Predvolene& p : std::as_const(*tabulka))
            if (p.riadok == riadok)
                for (const QString& u : p.ucty)
                    if (u.compare(ucet, Qt::CaseInsensitive) == 0)
                        return true;
        return false;
    }

    // The accounts the layout splits by side (Rozlozenie::obojstranneUcty).
    bool jeObojstranny(const QString& syn) const { return rozlozenie.obojstranneUcty.contains(syn); }

    // The side a term takes of a code's balances: a two-sided term its own
    // (stranaKodu), an S term its positive side for a code of analytic
    // accounts of an account split by side (kodLenStranyClena); null: whole.
    QChar stranaKoduClena(const QString& kod, const Vyber& v, const Rozlozenie::ClenRiadku& c) const
    {
        if (!c.strana.isNull())
            return stranaKodu(v, c.strana);
        return kodLenStranyClena(rozlozenie, kod) ? c.kladna : QChar();
    }

    // The rows that could take a balance of a synthetic account, by side.
    std::optional<IndexRiadkov> indexRiadkov;
    QHash<Kluc, QStringList> mozne[2];

    const QStringList& mozneRiadky(const QString& syn, double zostatok)
    {
        QHash<Kluc, QStringList>& m = mozne[zostatok < 0 ? 1 : 0];
        auto it = m.constFind(syn);
        if (it == m.cend()) {
            if (!indexRiadkov)
                indexRiadkov.emplace(rozlozenie);
            it = m.insert(syn, indexRiadkov->riadky(syn, zostatok));
        }
        return *it;
    }

    // The stored codes that left a balance out, worked out once per fill:
    // per synthetic account and side the rows that take it by default and
    // have codes of their own, and every code a term admits with the side
    // it limits a balance of each side to (null: it takes it).
    struct KodRiadku {
        QString riadok;
        QString kod;
        Vyber vyber;
        QChar ina[2]; // for a debit and a credit balance
    };
    bool kodyRiadkovHotove = false;
    QList<KodRiadku> kodyRiadkov;            // in row order
    QHash<Kluc, QVector<int>> kodyPodlaSynt; // a synthetic account's codes
    QVector<int> kodyRozsahov;               // ranges of synthetic accounts
    // An account's rows with codes that take it by default, in row order,
    // with the side of the term (null: whole).
    QHash<Kluc, QList<std::pair<QString, QChar>>> predvoleneRiadky;

    void nacitajKodyRiadkov()
    {
        if (kodyRiadkovHotove)
            return;
        kodyRiadkovHotove = true;
        QStringList riadky;
        for (auto it = kody.cbegin(); it != kody.cend(); ++it)
            if (!it->isEmpty())
                riadky << it.key().text;
        riadky.sort();
        for (const QString& r : std::as_const(riadky)) {
            const QList<Rozlozenie::ClenRiadku> cleny = rozlozenie.clenyRiadkov.value(r);
            // The accounts the row takes by default, which its codes replaced.
            for (const Rozlozenie::ClenRiadku& c : cleny)
                if (predvoleny(r, c.ucet, !c.strana.isNull()))
                    predvoleneRiadky[c.ucet].append({r, c.strana});
            for (const QString& kod : *kody.constFind(r)) {
                KodRiadku k{r, kod, vyberKodu(kod), {}};
                if (k.vyber.druh == Vyber::Druh::Nic)
                    continue;
                for (int i = 0; i < 2; ++i) {
                    const QChar strana = i == 0 ? QLatin1Char('A') : QLatin1Char('P');
                    for (const Rozlozenie::ClenRiadku& c : cleny) {
                        if (!clenBerie(c, kod, k.vyber))
                            continue;
                        const QChar s = stranaKoduClena(kod, k.vyber, c);
                        if (s.isNull() || s == strana) {
                            k.ina[i] = QChar();
                            break;
                        }
                        k.ina[i] = s;
                    }
                }
                if (k.ina[0].isNull() && k.ina[1].isNull())
                    continue;
                const int index = int(kodyRiadkov.size());
                if (k.vyber.druh == Vyber::Druh::SyntRozsah)
                    kodyRozsahov << index;
                else
                    kodyPodlaSynt[k.vyber.su] << index;
                kodyRiadkov << k;
            }
        }
    }

    // Per synthetic account and side: the rows with codes that take its
    // balance by default, with the codes that select the whole account but
    // take only the other side, by row; and the codes of single analytic
    // accounts that may, judged per account.
    struct KodySynt {
        QList<KodyRiadku> spolocne;
        QVector<int> analyticke;
    };
    QHash<Kluc, KodySynt> kodySynt[2];

    const KodySynt& kodySyntetickeho(const Analytika& a, int s)
    {
        QHash<Kluc, KodySynt>& m = kodySynt[s];
        const QString& syn = a.ucet.syn;
        auto it = m.constFind(syn);
        if (it != m.cend())
            return *it;
        const QChar strana = s == 1 ? QLatin1Char('P') : QLatin1Char('A');
        KodySynt out;
        QString predosly;
        for (const auto& [riadok, stranaTermu] : predvoleneRiadky.value(syn))
            if ((stranaTermu.isNull() || stranaTermu == strana) && riadok != predosly) {
                // The row's codes as the user stored them, those passed over too.
                const auto ulozene = ulozeneKody.constFind(riadok);
                out.spolocne.append({riadok, ulozene != ulozeneKody.cend() ? *ulozene : *kody.constFind(riadok), QChar()});
                predosly = riadok;
            }
        QVector<int> kandidati = kodyPodlaSynt.value(syn) + kodyRozsahov;
        std::sort(kandidati.begin(), kandidati.end());
        for (int i : std::as_const(kandidati)) {
            const KodRiadku& k = kodyRiadkov.at(i);
            if (k.ina[s].isNull())
                continue;
            if (k.vyber.druh == Vyber::Druh::Synt || k.vyber.druh == Vyber::Druh::SyntRozsah) {
                if (k.vyber.obsahuje(a.ucet))
                    out.spolocne.append({k.riadok, {k.kod}, k.ina[s]});
            } else {
                out.analyticke << i;
            }
        }
        // A row's default first, then its codes.
        std::stable_sort(out.spolocne.begin(), out.spolocne.end(),
                         [](const KodyRiadku& x, const KodyRiadku& y) { return x.riadok < y.riadok; });
        return *m.insert(syn, out);
    }

    // The stored codes that left an analytic account's balance out, by row:
    // those of the rows that take it by default (they replaced the
    // default), and codes selecting it whose terms take only the other side.
    QList<KodyRiadku> kodyZostatku(const Analytika& a, bool konecnyStav)
    {
        nacitajKodyRiadkov();
        const int s = stranaAnalytiky(a.konecny, a.stlpec(konecnyStav)) == QLatin1Char('P') ? 1 : 0;
        const KodySynt& k = kodySyntetickeho(a, s);
        QList<KodyRiadku> out = k.spolocne;
        const qsizetype spolocnych = out.size();
        for (int i : k.analyticke) {
            const KodRiadku& kod = kodyRiadkov.at(i);
            if (kod.vyber.obsahuje(a.ucet))
                out.append({kod.riadok, {kod.kod}, kod.ina[s]});
        }
        if (spolocnych > 0 && out.size() > spolocnych)
            std::stable_sort(out.begin(), out.end(),
                             [](const KodyRiadku& x, const KodyRiadku& y) { return x.riadok < y.riadok; });
        return out;
    }

    void zaznamenat(const QString& riadok, const QString& clen, const QVector<int>& zoznam, bool konecnyStav,
                    QChar kladna = QChar(), const QString& kod = QString(), bool netto = false)
    {
        if (zoznam.isEmpty())
            return;
        const QString k = riadok + QLatin1Char('\t') + clen;
        auto it = indexClena.constFind(k);
        if (it == indexClena.cend()) {
            it = indexClena.insert(k, int(cleny.size()));
            cleny << k;
            riadkyClenov << riadok;
            kodyClenov << kod;
            kladnaClenov << kladna;
            nettoClenov << char(netto ? 1 : 0);
        }
        QVector<QVarLengthArray<int, 2>>& v = vzate[konecnyStav ? 1 : 0];
        if (v.size() < analytiky.size())
            v.resize(analytiky.size());
        for (int a : zoznam)
            if (!v[a].contains(*it))
                v[a].append(*it);
    }

    void nacitajMesiace()
    {
        if (mesiaceNacitane)
            return;
        nacitaj();
        ++dotazy;
        QStringList stlpce{QStringLiteral("coalesce(uo.MaDat, 0)"), QStringLiteral("coalesce(uo.Dal, 0)")};
        for (int m = 1; m <= 12; ++m)
            stlpce << QStringLiteral("coalesce(uo.%1, 0)").arg(sqlcmd::maDatColumn(m))
                   << QStringLiteral("coalesce(uo.%1, 0)").arg(sqlcmd::dalColumn(m));
        for (QString& s : stlpce)
            s = QStringLiteral("CAST(") + s + QStringLiteral(" AS REAL)");
        db::Query q = sqlcmd::openQuery(
            rok, {QStringLiteral("SELECT rp.SyntUcet, rp.AnalyUcet, ") + stlpce.join(QStringLiteral(", "))
                      + QStringLiteral(" FROM tbUctOsnova uo JOIN tbRozpocUcty rp ON uo.RozpUct_FK = rp.ID"
                                       " WHERE rp.SyntUcet IS NOT NULL"),
                  {}});
        QHash<Kluc, QVector<Mesacny>> nove;
        while (q.next()) {
            Mesacny m;
            m.ucet.synNull = false;
            m.ucet.syn = q.asString(0);
            m.ucet.anaNull = q.isNull(1);
            m.ucet.ana = q.asString(1);
            vykazy::doplnitCisla(m.ucet);
            for (int i = 0; i < 26; ++i)
                m.a[i] = q.asDouble(i + 2);
            m.analytika = analytika(m.ucet);
            nove[m.ucet.syn].append(m);
        }
        mesiace = std::move(nove);
        mesiaceNacitane = true;
    }

    // The side an analytic account's balance is on: signed two-sided terms
    // by its balance at the end of the year (to the cent, zero a debit), the
    // others by the column's balance (zero: none).
    QChar stranaAnalytiky(double konecny, double stlpec) const
    {
        if (rozlozenie.obojstrannePodpisane)
            return CService::naCenty(konecny) >= 0 ? QLatin1Char('A') : QLatin1Char('P');
        if (stlpec > 0)
            return QLatin1Char('A');
        return stlpec < 0 ? QLatin1Char('P') : QChar();
    }

    // What the rows' codes count in their own terms (Rozlozenie::clenyRiadkov):
    // a selection, and the side it is limited to (null: whole).
    struct Narok {
        Vyber vyber;
        QChar strana;
        // A tax account's code of the synthetic account: its analytic
        // accounts all, when their net balance is on strana.
        bool netto = false;
    };
    bool narokyNacitane = false;
    QList<Narok> naroky;
    // Per column: the analytic accounts the codes take (filled once).
    QVector<char> zabrateStlpca[2];
    bool zabrateHotove[2] = {false, false};

    void nacitajNaroky()
    {
        if (narokyNacitane)
            return;
        narokyNacitane = true;
        for (auto it = kody.cbegin(); it != kody.cend(); ++it) {
            const auto clenyIt = rozlozenie.clenyRiadkov.constFind(it.key().text);
            if (clenyIt == rozlozenie.clenyRiadkov.cend())
                continue;
            for (const QString& kod : it.value()) {
                const Vyber v = vyberKodu(kod);
                if (v.druh == Vyber::Druh::Nic)
                    continue;
                bool pocita = false;
                bool cely = false;
                bool netto = false;
                QChar strana;
                for (const Rozlozenie::ClenRiadku& c : *clenyIt) {
                    if (!clenBerie(c, kod, v))
                        continue;
                    pocita = true;
                    netto = netto || nettoKodu(c, v);
                    const QChar s = stranaKoduClena(kod, v, c);
                    if (s.isNull() || (!strana.isNull() && strana != s))
                        cely = true;
                    else
                        strana = s;
                }
                if (pocita)
                    naroky.append({v, cely ? QChar() : strana, !cely && netto});
            }
        }
    }

    // The side a code takes under a two-sided term: with signed terms only
    // a synthetic account's code is limited to it.
    QChar stranaKodu(const Vyber& v, QChar strana) const
    {
        if (rozlozenie.obojstrannePodpisane && v.druh != Vyber::Druh::Synt)
            return {};
        return strana;
    }

    // Whether a term takes a code by its account's net balance.
    static bool nettoKodu(const Rozlozenie::ClenRiadku& c, const Vyber& v)
    {
        return c.netto && v.druh == Vyber::Druh::Synt;
    }

    // The side of a selection's net balance in the column, to the cent
    // (zero: none).
    QChar stranaNetto(const Vyber& v, bool konecnyStav)
    {
        double s = 0.0;
        for (int i : vyber(v))
            s += analytiky.at(i).stlpec(konecnyStav);
        const qint64 c = CService::naCenty(s);
        if (c == 0)
            return {};
        return c > 0 ? QLatin1Char('A') : QLatin1Char('P');
    }

    // A tax account's code of the synthetic account: all its analytic
    // accounts when their net balance is on the side, else none.
    Cast castNetto(const Vyber& v, QChar strana, bool konecnyStav)
    {
        if (stranaNetto(v, konecnyStav) != strana)
            return {};
        return cast(v, QChar(), false, konecnyStav);
    }

    // Whether the codes take an analytic account in the column: each code's
    // selection marked once.
    bool zabrata(int a, bool konecnyStav)
    {
        const int s = konecnyStav ? 1 : 0;
        if (!zabrateHotove[s]) {
            nacitajNaroky();
            QVector<char>& z = zabrateStlpca[s];
            z.fill(0, analytiky.size());
            for (const Narok& n : std::as_const(naroky)) {
                if (n.netto) {
                    if (stranaNetto(n.vyber, konecnyStav) == n.strana)
                        for (int i : vyber(n.vyber))
                            z[i] = 1;
                    continue;
                }
                for (int i : vyber(n.vyber)) {
                    const Analytika& an = analytiky.at(i);
                    if (n.strana.isNull() || n.strana == stranaAnalytiky(an.konecny, an.stlpec(konecnyStav)))
                        z[i] = 1;
                }
            }
            zabrateHotove[s] = true;
        }
        return zabrateStlpca[s].at(a) != 0;
    }

    // The same for one chart row and any balance (the D and C terms' months).
    bool zabratyUcet(const Ucet& u, int a, double konecny, double stlpec)
    {
        // The side of signed terms is the year's, the same in every column.
        if (rozlozenie.obojstrannePodpisane)
            return zabrata(a, true);
        nacitajNaroky();
        for (const Narok& n : std::as_const(naroky)) {
            if (!n.vyber.obsahuje(u))
                continue;
            // Months are no column of an account's net balance: that of
            // the period's end decides.
            if (n.netto ? stranaNetto(n.vyber, true) == n.strana
                        : n.strana.isNull() || n.strana == stranaAnalytiky(konecny, stlpec))
                return true;
        }
        return false;
    }

    // Made at the first look-up: only the month terms ask by account.
    int analytika(const Ucet& u)
    {
        if (!indexHotovy) {
            indexAnalytiky.reserve(analytiky.size());
            for (int i = 0; i < analytiky.size(); ++i)
                indexAnalytiky.insert(KlucAnalytiky(analytiky.at(i).ucet), i + 1);
            indexHotovy = true;
        }
        return indexAnalytiky.value(KlucAnalytiky(u), 0) - 1;
    }

    // The account a chart row names: its texts and the numbers they cast to
    // are made once per distinct text, since a chart repeats its synthetic
    // accounts and analytic numbers on many rows.
    struct TextUctu {
        QString text;
        qint64 cislo = 0;
        bool neprazdny = false; // more than blanks
        bool vysledkovy = false;
        bool suvahovy = false;
        int syntIndex = -1; // its place in the synthetic accounts, once one
    };
    struct TextyUctov {
        QList<TextUctu> texty;
        QHash<Kluc, int> podlaTextu;
        // A text column's UTF-8 of up to seven bytes packed with its length
        // into a number: hashing a number is what a row can afford.
        QHash<quint64, int> podlaBajtov;

        int pridat(const QString& text)
        {
            const auto it = podlaTextu.constFind(text);
            if (it != podlaTextu.cend())
                return *it;
            TextUctu t;
            t.text = text;
            t.cislo = vykazy::cisloTextu(text);
            for (const QChar c : text)
                if (c != QLatin1Char(' ')) {
                    t.neprazdny = true;
                    break;
                }
            t.vysledkovy = jeVysledkovy(text);
            t.suvahovy = jeSuvahovy(text);
            texty.append(t);
            return *podlaTextu.insert(text, int(texty.size()) - 1);
        }

        // -1 for NULL.
        int stlpca(const db::Query& q, sqlite3_stmt* st, int stlpec)
        {
            const int typ = sqlite3_column_type(st, stlpec);
            if (typ == SQLITE_NULL)
                return -1;
            if (typ != SQLITE_TEXT)
                return pridat(q.asString(stlpec));
            const auto* data = reinterpret_cast<const unsigned char*>(sqlite3_column_text(st, stlpec));
            const int dlzka = sqlite3_column_bytes(st, stlpec);
            if (dlzka > 7)
                return pridat(QString::fromUtf8(reinterpret_cast<const char*>(data), dlzka));
            quint64 kluc = quint64(dlzka) << 56;
            for (int i = 0; i < dlzka; ++i)
                kluc |= quint64(data[i]) << (8 * i);
            const auto it = podlaBajtov.constFind(kluc);
            if (it != podlaBajtov.cend())
                return *it;
            const int i = pridat(QString::fromUtf8(reinterpret_cast<const char*>(data), dlzka));
            podlaBajtov.insert(kluc, i);
            return i;
        }
    };

    // A balance column as Query::asDouble reads it.
    static double cislo(const db::Query& q, sqlite3_stmt* st, int stlpec)
    {
        switch (sqlite3_column_type(st, stlpec)) {
        case SQLITE_NULL:
            return 0.0;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return sqlite3_column_double(st, stlpec);
        default:
            return q.asDouble(stlpec);
        }
    }

    // The chart's names as read, UTF-8 one after another: an account's name
    // is made a text only when a list names the account.
    QByteArray nazvy;

    QString nazov(const Analytika& a) const
    {
        if (a.nazovDlzka == 0)
            return a.nazov;
        return QString::fromUtf8(nazvy.constData() + a.nazovOd, a.nazovDlzka).trimmed();
    }

    // The analytic accounts of the balance sheet by their written account
    // ("311/001") and in that order, and the chart's names once made: both
    // columns' lists name many of the same accounts.
    bool nazvyHotove = false;
    QStringList nazvyUctov;      // by analytic account
    QVector<int> poradieNazvov;  // the balance sheet's analytic accounts in account order
    QStringList nazvyZOsnovy;    // by analytic account, made at the first use
    QVector<char> nazovHotovy;

    void pripravitNazvy()
    {
        if (nazvyHotove)
            return;
        nazvyHotove = true;
        nazvyUctov.clear();
        nazvyUctov.reserve(analytiky.size());
        poradieNazvov.clear();
        for (int i = 0; i < analytiky.size(); ++i) {
            nazvyUctov << (analytiky.at(i).suvahovy ? nazovAnalytiky(analytiky.at(i).ucet) : QString());
            if (analytiky.at(i).suvahovy)
                poradieNazvov << i;
        }
        std::stable_sort(poradieNazvov.begin(), poradieNazvov.end(),
                         [&](int x, int y) { return nazvyUctov.at(x) < nazvyUctov.at(y); });
        nazvyZOsnovy = QStringList(analytiky.size(), QString());
        nazovHotovy = QVector<char>(analytiky.size(), 0);
    }

    // The names of the synthetic accounts (tbCiselnUOPod), read when a list
    // first names a synthetic account.
    std::optional<QHash<QString, QString>> nazvySynt;

    QString nazovSyntetickeho(const QString& syn)
    {
        if (!nazvySynt) {
            nazvySynt.emplace();
            try {
                db::Query q(rok, QStringLiteral("SELECT SU, Nazov FROM tbCiselnUOPod"));
                while (q.next())
                    nazvySynt->insert(q.asString(0).trimmed(), q.asString(1).trimmed());
            } catch (const db::Error&) {
                // Without the list the account is named by its number alone;
                // its balances are counted all the same.
            }
        }
        return nazvySynt->value(syn);
    }

    const QString& nazovUctu(int i)
    {
        if (!nazovHotovy.at(i)) {
            nazvyZOsnovy[i] = nazov(analytiky.at(i));
            nazovHotovy[i] = 1;
        }
        return nazvyZOsnovy.at(i);
    }

    // Whether a name has a character other than a blank: a byte below 128
    // of none is one.
    static bool maZnak(const char* data, int dlzka)
    {
        for (int i = 0; i < dlzka; ++i) {
            const unsigned char c = static_cast<unsigned char>(data[i]);
            if (c < 0x80 && c != ' ' && (c < 0x09 || c > 0x0d))
                return true;
        }
        return false;
    }

    // Every chart row from one read: the selections are summed from it, so
    // a fill costs one pass over the chart however many rows and codes it
    // has.
    void nacitaj()
    {
        if (nacitane)
            return;
        ++dotazy;
        db::Query q = sqlcmd::openQuery(rok, vykazy::dotazZostatkov(doMesiac));
        QList<Analytika> noveAnalytiky;
        QByteArray noveNazvy;
        // (synthetic text, analytic text or -1 for NULL) -> index + 1
        QHash<quint64, int> novyIndex;
        QList<QVector<int>> analytikySynt;
        TextyUctov texty;
        double noveVysledky[2] = {0.0, 0.0};
        double novaRovnovaha[2] = {0.0, 0.0};
        while (q.next()) {
            sqlite3_stmt* st = q.handle();
            const int syn = texty.stlpca(q, st, 0);
            if (syn < 0)
                continue;
            const int ana = texty.stlpca(q, st, 1);
            Ucet u;
            // The opening sides are cast to REAL, the turnovers of two and
            // more months are sums: numbers either way; a single month's
            // column may hold a text.
            if (doMesiac > 1) {
                u.obratMaDat = sqlite3_column_double(st, 2);
                u.obratDal = sqlite3_column_double(st, 3);
            } else {
                u.obratMaDat = cislo(q, st, 2);
                u.obratDal = cislo(q, st, 3);
            }
            u.pocMaDat = sqlite3_column_double(st, 4);
            u.pocDal = sqlite3_column_double(st, 5);
            const double k = debet(u, true);
            const double p = debet(u, false);
            if (texty.texty.at(syn).vysledkovy) {
                noveVysledky[0] -= p;
                noveVysledky[1] -= k;
            }
            if (texty.texty.at(syn).vysledkovy || texty.texty.at(syn).suvahovy) {
                novaRovnovaha[0] += p;
                novaRovnovaha[1] += k;
            }
            // One look-up: the index is kept one up, 0 is a new account.
            int& index = novyIndex[(quint64(quint32(syn)) << 32) | quint32(ana)];
            if (index == 0) {
                index = int(noveAnalytiky.size()) + 1;
                TextUctu& s = texty.texty[syn];
                if (s.syntIndex < 0) {
                    s.syntIndex = int(analytikySynt.size());
                    analytikySynt.append(QVector<int>());
                }
                analytikySynt[s.syntIndex].append(index - 1);
                u.synNull = false;
                u.syn = s.text;
                u.synCislo = s.cislo;
                u.anaNull = ana < 0;
                if (ana >= 0) {
                    const TextUctu& a = texty.texty.at(ana);
                    u.ana = a.text;
                    u.anaCislo = a.cislo;
                    u.anaNeprazdny = a.neprazdny;
                }
                noveAnalytiky.append({u, QString(), 0, 0, 0.0, 0.0, s.suvahovy});
            }
            Analytika& a = noveAnalytiky[index - 1];
            a.konecny += k;
            a.pociatok += p;
            if (a.nazov.isEmpty() && a.nazovDlzka == 0) {
                const int typ = sqlite3_column_type(st, vykazy::kStlpecNazvu);
                if (typ == SQLITE_TEXT) {
                    const char* data = reinterpret_cast<const char*>(sqlite3_column_text(st, vykazy::kStlpecNazvu));
                    const int dlzka = sqlite3_column_bytes(st, vykazy::kStlpecNazvu);
                    if (maZnak(data, dlzka)) {
                        a.nazovOd = int(noveNazvy.size());
                        a.nazovDlzka = dlzka;
                        noveNazvy.append(data, dlzka);
                    } else {
                        a.nazov = QString::fromUtf8(data, dlzka).trimmed();
                    }
                } else if (typ != SQLITE_NULL) {
                    a.nazov = q.asString(vykazy::kStlpecNazvu).trimmed();
                }
            }
        }
        QHash<Kluc, QVector<int>> novePodlaSynt;
        novePodlaSynt.reserve(analytikySynt.size());
        for (const TextUctu& t : std::as_const(texty.texty))
            if (t.syntIndex >= 0)
                novePodlaSynt.insert(t.text, analytikySynt.at(t.syntIndex));
        analytiky = std::move(noveAnalytiky);
        nazvy = std::move(noveNazvy);
        podlaSynt = std::move(novePodlaSynt);
        vysledok[0] = noveVysledky[0];
        vysledok[1] = noveVysledky[1];
        rovnovaha[0] = novaRovnovaha[0];
        rovnovaha[1] = novaRovnovaha[1];
        nacitane = true;
    }

    // The analytic accounts of a selection, in order.
    const QVector<int>& vyber(const Vyber& v)
    {
        nacitaj();
        const KlucVyberu k(v);
        auto it = vybery.constFind(k);
        if (it != vybery.cend())
            return *it;
        QVector<int> out;
        if (v.druh == Vyber::Druh::SyntRozsah) {
            for (int i = 0; i < analytiky.size(); ++i)
                if (v.obsahuje(analytiky.at(i).ucet))
                    out << i;
        } else if (v.druh != Vyber::Druh::Nic) {
            for (int i : podlaSynt.value(v.su))
                if (v.obsahuje(analytiky.at(i).ucet))
                    out << i;
        }
        return *vybery.insert(k, out);
    }

    // The part of a selection a term takes, by its analytic accounts: with
    // a side ('A', 'P') only those on it, bezNarokov leaves out what the
    // rows' codes count. The debit minus credit of the column.
    Cast cast(const Vyber& v, QChar strana, bool bezNarokov, bool konecnyStav)
    {
        if (v.druh == Vyber::Druh::Nic)
            return {};
        const KlucCasti k{KlucVyberu(v), strana, bezNarokov, konecnyStav};
        const auto it = pamat.constFind(k);
        if (it != pamat.cend())
            return *it;
        Cast c;
        for (int i : vyber(v)) {
            const Analytika& an = analytiky.at(i);
            const double stlpec = an.stlpec(konecnyStav);
            if (!strana.isNull() && stranaAnalytiky(an.konecny, stlpec) != strana)
                continue;
            if (bezNarokov && zabrata(i, konecnyStav))
                continue;
            c.suma += stlpec;
            c.analytiky << i;
        }
        pamat.insert(k, c);
        return c;
    }

    // A two-sided term: debit minus credit of what the row's codes (or its
    // default account) take on the side.
    double obojstranny(const QString& vylucene, const QString& riadok, const QString& ucet, QChar strana,
                       bool konecnyStav)
    {
        if (strana != QLatin1Char('A') && strana != QLatin1Char('P'))
            return 0.0;
        const QString r = klucRiadku(riadok);
        const QStringList kodyRiadku = kody.value(r);
        const QString clen = QStringLiteral("O") + ucet + QLatin1Char('/') + vylucene + strana;
        double s = 0.0;
        if (!kodyRiadku.isEmpty()) {
            // Each code apart: two codes taking one account count it twice.
            for (int i = 0; i < kodyRiadku.size(); ++i)
                if (kodPatri(kodyRiadku.at(i), ucet, vylucene)) {
                    const Vyber v = vyberKodu(kodyRiadku.at(i));
                    const Cast c = cast(v, stranaKodu(v, strana), false, konecnyStav);
                    s += c.suma;
                    zaznamenat(r, clen + QLatin1Char('#') + QString::number(i), c.analytiky, konecnyStav, strana,
                               kodyRiadku.at(i));
                }
        } else if (ucet.size() == 3 && predvoleny(r, ucet, true)) {
            const Cast c = cast(vyberKodu(ucet), strana, true, konecnyStav);
            s = c.suma;
            zaznamenat(r, clen, c.analytiky, konecnyStav, strana);
        }
        return s;
    }

    Cast synt(const QString& ucet, bool bezNarokov, bool konecnyStav)
    {
        Vyber v;
        v.su = ucet.trimmed();
        if (!v.su.isEmpty())
            v.druh = Vyber::Druh::Synt;
        return cast(v, QChar(), bezNarokov, konecnyStav);
    }
};

Sumy::Sumy(db::Connection& rok, const QString& doMesiac) : Sumy(rok, rok, doMesiac, rozlozenie2015())
{
}

Sumy::Sumy(db::Connection& pravidla, db::Connection& zostatky, const QString& doMesiac, Rozlozenie rozlozenie)
    : d(std::make_unique<Impl>(zostatky, std::move(rozlozenie)))
{
    try {
        const std::optional<qint64> m = sqlcmd::wholeNumber(doMesiac);
        if (!m || *m < 1 || *m > 12)
            throw platform::PlainException(QStringLiteral("Nesprávny mesiac obdobia: %1").arg(doMesiac));
        d->doMesiac = int(*m);

        ++d->dotazy;
        db::Query q = sqlcmd::openQuery(
            pravidla, {QStringLiteral("SELECT RiadokCislo, PridelenieSUAU FROM tbVykaz WHERE VykazZnak = ? ORDER BY ID"),
                  {kSvh}});
        while (q.next()) {
            if (q.isNull(0))
                continue;
            // Only the first row of a row number counts.
            const QString riadok = klucRiadku(q.asString(0));
            if (riadok.isEmpty() || d->kody.contains(riadok))
                continue;
            // A code naming only accounts its row reads always is passed over.
            QStringList kody = vzs::kodyPridelenia(q.isNull(1) ? QString() : q.asString(1));
            const QStringList ulozene = kody;
            if (kody.removeIf([&](const QString& k) { return kodPevnehoUctu(d->rozlozenie, riadok, k); }) > 0)
                d->ulozeneKody.insert(riadok, ulozene);
            d->kody.insert(riadok, kody);
        }
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, d->trail(kGetSumBySU));
    }
}

Sumy::~Sumy() = default;

double Sumy::getSumBySU(const QString& vylucene, const QString& riadok, const QString& ucet, bool maDatMinusDal,
                        bool konecnyStav)
{
    try {
        const QString r = klucRiadku(riadok);
        const QStringList kody = d->kody.value(r);
        const QString clen = QStringLiteral("S") + ucet + QLatin1Char('/') + vylucene;
        const QChar kladna = maDatMinusDal ? QLatin1Char('A') : QLatin1Char('P');
        double s = 0.0;
        if (!kody.isEmpty()) {
            // Each code apart: two codes taking one account count it twice.
            for (int i = 0; i < kody.size(); ++i)
                if (kodPatri(kody.at(i), ucet, vylucene)) {
                    const QChar strana =
                        kodLenStranyClena(d->rozlozenie, kody.at(i)) ? kladna : QChar();
                    const Impl::Cast c = d->cast(vyberKodu(kody.at(i)), strana, false, konecnyStav);
                    s += c.suma;
                    d->zaznamenat(r, clen + QLatin1Char('#') + QString::number(i), c.analytiky, konecnyStav, kladna,
                                  kody.at(i));
                }
        } else if (ucet.size() == 3 && d->predvoleny(r, ucet, false)) {
            const Impl::Cast c = d->cast(vyberKodu(ucet), QChar(), true, konecnyStav);
            s = c.suma;
            d->zaznamenat(r, clen, c.analytiky, konecnyStav, kladna);
        }
        return maDatMinusDal ? s : 0.0 - s;
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, d->trail(kGetSumBySU));
    }
}

double Sumy::getSumBySUObojstranny(const QString& vylucene, const QString& riadok, const QString& ucet,
                                   QChar strana, bool konecnyStav)
{
    try {
        // The side's amount, positive: a debit on 'A', a credit on 'P'.
        const double s = d->obojstranny(vylucene, riadok, ucet, strana, konecnyStav);
        return strana == QLatin1Char('A') ? s : 0.0 - s;
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, d->trail(kGetSumBySU));
    }
}

double Sumy::getSumBySUObojstranny(const QString& vylucene, const QString& riadok, const QString& ucet,
                                   QChar strana, bool maDatMinusDal, bool konecnyStav)
{
    if (!d->rozlozenie.obojstrannePodpisane)
        return getSumBySUObojstranny(vylucene, riadok, ucet, strana, konecnyStav);
    try {
        const double s = d->obojstranny(vylucene, riadok, ucet, strana, konecnyStav);
        return maDatMinusDal ? s : 0.0 - s;
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, d->trail(kGetSumBySU));
    }
}

double Sumy::getSumUctuZaMesiace(const QString& ucet, bool maDatMinusDal, const QString& odMesiac,
                                 const QString& doMesiac, const QString& riadok)
{
    try {
        const std::optional<qint64> od = sqlcmd::wholeNumber(odMesiac);
        const std::optional<qint64> po = sqlcmd::wholeNumber(doMesiac);
        if (!od || !po || *od < 1 || *po > 12 || *od > *po)
            throw platform::PlainException(
                QStringLiteral("Nesprávne obdobie: mesiace %1 až %2").arg(odMesiac, doMesiac));
        d->nacitajMesiace();
        const auto it = d->mesiace.constFind(ucet.trimmed());
        if (it == d->mesiace.cend())
            return 0.0;
        double s = 0.0;
        QVector<int> analytiky;
        for (const Impl::Mesacny& m : *it) {
            double konecny = m.a[0] - m.a[1];
            for (int i = 1; i <= 12; ++i)
                konecny += m.a[2 * i] - m.a[2 * i + 1];
            double stlpec = m.a[0] - m.a[1];
            for (qint64 i = *od; i <= *po; ++i)
                stlpec += m.a[2 * i] - m.a[2 * i + 1];
            if (m.analytika >= 0 && d->zabratyUcet(m.ucet, m.analytika, konecny, stlpec))
                continue;
            s += stlpec;
            if (m.analytika >= 0 && !analytiky.contains(m.analytika))
                analytiky << m.analytika;
        }
        d->zaznamenat(klucRiadku(riadok), (maDatMinusDal ? QStringLiteral("D") : QStringLiteral("C")) + ucet,
                      analytiky, true, maDatMinusDal ? QLatin1Char('A') : QLatin1Char('P'));
        return maDatMinusDal ? s : 0.0 - s;
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, d->trail(kGetSumFromDB));
    }
}

double Sumy::getSumDanoveUcty(QChar strana, bool konecnyStav, const QString& riadok)
{
    try {
        if (strana != QLatin1Char('A') && strana != QLatin1Char('P'))
            return 0.0;
        const QString r = klucRiadku(riadok);
        double b = 0.0;
        QVector<int> analytiky;
        for (const QString& u : kDanoveUcty) {
            const Impl::Cast c = d->synt(u, true, konecnyStav);
            b += c.suma;
            analytiky << c.analytiky;
            d->danovePodiely[konecnyStav ? 1 : 0].insert(u, c.suma);
        }
        // The joint balance goes whole to the side it is on (zero: 'A'); an
        // analytic account of the other side in it is netted there.
        const bool aktiva = CService::naCenty(b) >= 0;
        if (aktiva == (strana == QLatin1Char('A')))
            d->zaznamenat(r, QStringLiteral("D") + strana, analytiky, konecnyStav, strana);
        // The row's codes of single tax accounts, each apart.
        double kody = 0.0;
        const QStringList kodyRiadku = d->kody.value(r);
        for (int i = 0; i < kodyRiadku.size(); ++i) {
            const Vyber v = vyberKodu(kodyRiadku.at(i));
            if (v.druh == Vyber::Druh::Nic || v.druh == Vyber::Druh::SyntRozsah || !kDanoveUcty.contains(v.su))
                continue;
            // The account's code takes it as the joint term would, netted;
            // a code of analytic accounts those of the side.
            const bool netto = v.druh == Vyber::Druh::Synt;
            const Impl::Cast c = netto ? d->castNetto(v, strana, konecnyStav) : d->cast(v, strana, false, konecnyStav);
            kody += c.suma;
            d->zaznamenat(r, QStringLiteral("D") + strana + QLatin1Char('#') + QString::number(i), c.analytiky,
                          konecnyStav, strana, kodyRiadku.at(i), netto);
        }
        if (strana == QLatin1Char('A'))
            return (b > 0 ? b : 0.0) + kody;
        return (b < 0 ? -b : 0.0) - kody;
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, d->trail(kGetSumFromDB));
    }
}

double Sumy::getSumUctu(const QString& ucet, bool maDatMinusDal, bool konecnyStav, const QString& riadok)
{
    try {
        const Impl::Cast c = d->synt(ucet, true, konecnyStav);
        d->zaznamenat(klucRiadku(riadok), QStringLiteral("F") + ucet, c.analytiky, konecnyStav,
                      maDatMinusDal ? QLatin1Char('A') : QLatin1Char('P'));
        return maDatMinusDal ? c.suma : 0.0 - c.suma;
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, d->trail(kGetSumFromDB));
    }
}

QList<Nezapocitany> Sumy::nezapocitane(bool konecnyStav)
{
    try {
        d->nacitaj();
        const QVector<QVarLengthArray<int, 2>>& vzate = d->vzate[konecnyStav ? 1 : 0];
        QList<Nezapocitany> out;
        // The balances of accounts no row can take, by synthetic account.
        QHash<Kluc, double> bezRiadku;
        // In account order, their names made once for both columns.
        d->pripravitNazvy();
        // The tax accounts with an analytic account on the side of the
        // joint term: what such an account nets against the others is its
        // net balance, named once by the account.
        QSet<QString> danoveObeStrany;
        QSet<QString> danoveNazvane;
        for (int i = 0; i < vzate.size() && i < d->analytiky.size(); ++i) {
            if (vzate.at(i).size() != 1 || !d->spolocnyDanovyClen(vzate.at(i).front()))
                continue;
            const double zostatok = CService::naCenty(d->analytiky.at(i).stlpec(konecnyStav));
            if (zostatok != 0
                && (zostatok < 0 ? QLatin1Char('P') : QLatin1Char('A')) == d->kladnaClenov.at(vzate.at(i).front()))
                danoveObeStrany.insert(d->analytiky.at(i).ucet.syn);
        }
        for (const int i : std::as_const(d->poradieNazvov)) {
            const Analytika& a = d->analytiky.at(i);
            if (!a.suvahovy)
                continue;
            const double zostatok = CService::naCenty(a.stlpec(konecnyStav));
            if (zostatok == 0)
                continue;
            const int pocet = i < vzate.size() ? int(vzate.at(i).size()) : 0;
            if (pocet == 1) {
                // Named when a row took it on the other side (by a code, by
                // default, always or netted with the other tax accounts):
                // of an account the layout splits by side when another row
                // could take it on its own; of an account with rows of one
                // side only unless the row's caption shows it either way.
                const int c = vzate.at(i).front();
                const QString& kod = d->kodyClenov.at(c);
                const QChar kladna = d->kladnaClenov.at(c);
                const QChar strana = zostatok < 0 ? QLatin1Char('P') : QLatin1Char('A');
                if (kladna.isNull() || kladna == strana)
                    continue;
                // A tax account's code took the account netted, its net
                // balance on the row's side.
                if (d->nettoClenov.at(c))
                    continue;
                // The joint term of the tax accounts nets the analytic
                // accounts of each tax account, as a bookkeeper expects
                // (input and output VAT on 343); only a balance whose
                // account's part lies on its own side is netted against
                // another account, and of an account whose analytic
                // accounts lie on both sides only that part: named by the
                // account.
                QString ucet = d->nazvyUctov.at(i);
                double suma = zostatok;
                bool uctom = false;
                if (d->spolocnyDanovyClen(c)) {
                    const double podiel =
                        CService::naCenty(d->danovePodiely[konecnyStav ? 1 : 0].value(a.ucet.syn));
                    if (podiel == 0 || (podiel < 0) != (zostatok < 0))
                        continue;
                    if (danoveObeStrany.contains(a.ucet.syn)) {
                        if (danoveNazvane.contains(a.ucet.syn))
                            continue;
                        danoveNazvane.insert(a.ucet.syn);
                        ucet = a.ucet.syn;
                        suma = podiel;
                        uctom = true;
                    }
                }
                const QString& riadok = d->riadkyClenov.at(c);
                const bool obojstranny = d->jeObojstranny(a.ucet.syn);
                if (!obojstranny && d->rozlozenie.obeStrany.value(riadok).contains(a.ucet.syn))
                    continue;
                const QStringList& ine = d->mozneRiadky(a.ucet.syn, zostatok);
                QStringList mozne;
                if (!ine.isEmpty() && !(ine.size() == 1 && ine.first() == riadok)) {
                    mozne = ine;
                    mozne.removeAll(riadok);
                }
                if (obojstranny && mozne.isEmpty())
                    continue;
                Nezapocitany n;
                n.ucet = std::move(ucet);
                n.zostatok = suma;
                n.riadky = {riadok};
                n.nazov = uctom ? d->nazovSyntetickeho(a.ucet.syn) : d->nazovUctu(i);
                n.mozneRiadky = mozne;
                n.inaStrana = mozne.isEmpty();
                n.opacnaStrana = {riadok, kod.isEmpty() ? QStringList() : QStringList{kod}, kladna};
                n.danovy = d->spolocnyDanovyClen(c);
                out << std::move(n);
                continue;
            }
            Nezapocitany n{d->nazvyUctov.at(i), zostatok, {}, d->nazovUctu(i), {}, {}, false, {}};
            if (pocet == 0) {
                n.mozneRiadky = d->mozneRiadky(a.ucet.syn, zostatok);
                if (n.mozneRiadky.isEmpty()) {
                    n.inaStrana = !d->mozneRiadky(a.ucet.syn, -zostatok).isEmpty();
                    if (!n.inaStrana)
                        bezRiadku[a.ucet.syn] += zostatok;
                }
                n.kody = d->kodyZostatku(a, konecnyStav);
            }
            if (pocet > 0) {
                for (int c : vzate.at(i)) {
                    n.riadky << d->riadkyClenov.at(c);
                    // The codes that took it, a row's together.
                    const QString& kod = d->kodyClenov.at(c);
                    if (kod.isEmpty())
                        continue;
                    const QString& riadok = d->riadkyClenov.at(c);
                    auto it = std::find_if(n.kody.begin(), n.kody.end(),
                                           [&](const KodyRiadku& k) { return k.riadok == riadok; });
                    if (it == n.kody.end())
                        n.kody.append({riadok, {kod}, QChar()});
                    else if (!it->kody.contains(kod))
                        it->kody << kod;
                }
                std::sort(n.kody.begin(), n.kody.end(),
                          [](const KodyRiadku& x, const KodyRiadku& y) { return x.riadok < y.riadok; });
            }
            n.riadky.sort();
            out << std::move(n);
        }
        // Those change nothing when they net to zero (395 with both sides).
        out.removeIf([&](const Nezapocitany& n) {
            if (!n.riadky.isEmpty() || bezRiadku.isEmpty())
                return false;
            const auto it = bezRiadku.constFind(n.ucet.left(3));
            return it != bezRiadku.cend() && CService::naCenty(*it) == 0;
        });
        return out;
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, d->trail(kGetSumFromDB));
    }
}

QList<DanoveSpolu> Sumy::danoveSpolu(bool konecnyStav)
{
    try {
        d->nacitaj();
        d->pripravitNazvy();
        const QVector<QVarLengthArray<int, 2>>& vzate = d->vzate[konecnyStav ? 1 : 0];
        // (term, tax account) -> its analytic accounts the term nets, in
        // account order.
        QList<std::pair<int, QString>> poradie;
        QHash<std::pair<int, QString>, QVector<int>> skupiny;
        for (const int i : std::as_const(d->poradieNazvov)) {
            if (i >= vzate.size())
                continue;
            const Analytika& a = d->analytiky.at(i);
            if (!kDanoveUcty.contains(a.ucet.syn) || CService::naCenty(a.stlpec(konecnyStav)) == 0)
                continue;
            for (const int c : vzate.at(i)) {
                if (!d->spolocnyDanovyClen(c) && !d->nettoClenov.at(c))
                    continue;
                const std::pair<int, QString> kluc{c, a.ucet.syn};
                auto it = skupiny.find(kluc);
                if (it == skupiny.end()) {
                    poradie << kluc;
                    it = skupiny.insert(kluc, {});
                }
                it->append(i);
            }
        }
        QList<DanoveSpolu> out;
        for (const auto& kluc : std::as_const(poradie)) {
            const QVector<int>& analytiky = skupiny.value(kluc);
            bool maDat = false;
            bool dal = false;
            for (const int i : analytiky) {
                const double z = CService::naCenty(d->analytiky.at(i).stlpec(konecnyStav));
                (z > 0 ? maDat : dal) = true;
            }
            if (!maDat || !dal)
                continue;
            DanoveSpolu ds;
            ds.ucet = kluc.second;
            ds.nazov = d->nazovSyntetickeho(kluc.second);
            ds.riadok = d->riadkyClenov.at(kluc.first);
            double spolu = 0.0;
            for (const int i : analytiky) {
                const double z = CService::naCenty(d->analytiky.at(i).stlpec(konecnyStav));
                ds.analytiky.append({d->nazvyUctov.at(i), d->nazovUctu(i), z});
                spolu += z;
            }
            ds.zostatok = CService::naCenty(spolu);
            out << std::move(ds);
        }
        std::stable_sort(out.begin(), out.end(),
                         [](const DanoveSpolu& x, const DanoveSpolu& y) { return x.ucet < y.ucet; });
        return out;
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, d->trail(kGetSumFromDB));
    }
}

double Sumy::vysledokUctov(bool konecnyStav)
{
    try {
        d->nacitaj();
        return CService::naCenty(d->vysledok[konecnyStav ? 1 : 0]);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, d->trail(kGetSumFromDB));
    }
}

double Sumy::nevyrovnanie(bool konecnyStav)
{
    try {
        d->nacitaj();
        return CService::naCenty(d->rovnovaha[konecnyStav ? 1 : 0]);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, d->trail(kGetSumFromDB));
    }
}

double Sumy::nevyrovnaniePociatku()
{
    return nevyrovnanie(false);
}

QList<KodMimoRiadku> Sumy::kodyMimoClenov() const
{
    if (!d->kodyMimo) {
        QStringList riadky;
        for (auto it = d->kody.cbegin(); it != d->kody.cend(); ++it)
            riadky << it.key().text;
        riadky.sort();
        QList<KodMimoRiadku> out;
        for (const QString& r : std::as_const(riadky)) {
            // As stored: a range passed over as read always is named too.
            const auto ulozene = d->ulozeneKody.constFind(r);
            const QStringList mimo = svh::kodyMimoClenov(
                d->rozlozenie, r, ulozene != d->ulozeneKody.cend() ? *ulozene : d->kody.value(r));
            const QString berie = mimo.isEmpty() ? QString() : uctyRiadku(d->rozlozenie, r);
            for (const QString& kod : mimo)
                out << KodMimoRiadku{r, kod, false, berie};
        }
        d->kodyMimo = out;
    }
    return *d->kodyMimo;
}

QHash<QString, QStringList> Sumy::ulozeneKody() const
{
    QHash<QString, QStringList> out;
    for (auto it = d->kody.cbegin(); it != d->kody.cend(); ++it)
        out.insert(it.key().text, d->ulozeneKody.value(it.key(), it.value()));
    return out;
}

QHash<QString, double> Sumy::zostatkyObojstrannych(bool konecnyStav)
{
    try {
        d->nacitaj();
        d->pripravitNazvy();
        QHash<QString, double> out;
        for (int i = 0; i < d->analytiky.size(); ++i) {
            const Analytika& a = d->analytiky.at(i);
            if (d->jeObojstranny(a.ucet.syn))
                out[a.suvahovy ? d->nazvyUctov.at(i) : nazovAnalytiky(a.ucet)] += a.stlpec(konecnyStav);
        }
        return out;
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, d->trail(kGetSumFromDB));
    }
}

const Rozlozenie& Sumy::rozlozenie() const
{
    return d->rozlozenie;
}

int Sumy::pocetDotazov() const
{
    return d->dotazy;
}

// ---- page fills ------------------------------------------------------------------

namespace {

// One term of a row: S (the row's codes or default, getSumBySU), O (two-sided,
// getSumBySUObojstranny), D (the tax accounts together), F (a synthetic
// account whatever the rules say). plus: debit side (S, F) or side 'A' (O,
// D). nahrada: the F account read instead when the first shows 0.00.
struct Clen {
    char druh = 'S';
    bool plus = true;
    QString ucet;
    QString vylucene;
    QString nahrada;
};

// "S+311", "S-31/311,312" (a group and its excluded accounts), "O+316",
// "D-", "F-411>491".
QList<Clen> cleny(const char* text)
{
    QList<Clen> out;
    for (const QString& t : QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Clen c;
        c.druh = char(t.at(0).unicode());
        c.plus = t.at(1) == QLatin1Char('+');
        QString zvysok = t.mid(2);
        const qsizetype nahrada = zvysok.indexOf(QLatin1Char('>'));
        if (nahrada >= 0) {
            c.nahrada = zvysok.mid(nahrada + 1);
            zvysok.truncate(nahrada);
        }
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

// The rows filled from the books: asset rows their Brutto and Korekcia
// terms, the others the terms of both columns.
struct Plnenie {
    QList<int> riadky;
    const char* brutto;
    const char* korekcia;
};

const Plnenie kPlnenie[] = {
    {{4}, "F+012", "F-072 S-091"},
    {{5}, "F+013", "F-073 S-091"},
    {{6}, "F+014", "F-074 S-091"},
    {{7}, "F+015", "F-075 S-091"},
    {{8}, "F+019 S+01/019", "F-079 S-07/079 S-091"},
    {{9}, "F+041", "F-093"},
    {{10}, "F+051", "S-095"},
    {{12}, "F+031", "S-092"},
    {{13}, "F+021", "F-081 S-092"},
    {{14}, "F+022", "F-082 S-092"},
    {{15}, "F+025", "F-085 S-092"},
    {{16}, "F+026", "F-086 S-092"},
    {{17}, "F+029 F+032 S+02/029", "F-089 S-08/089 S-092"},
    {{18}, "F+042", "F-094"},
    {{19}, "F+052", "S-095"},
    {{20}, "F+097", "F-098"},
    {{22}, "S+061 S+062 S+063", "S-096"},
    {{23}, "S+062", "S-096"},
    {{24}, "S+063", "S-096"},
    {{25, 26}, "S+066", "S-096"},
    {{27}, "S+067", "S-096"},
    {{28}, "S+065 S+069 S+06/065,069", "S-096"},
    {{29}, "S+066 S+067 S+069 S+06/066,067,069", "S-096"},
    {{30}, "S+22", ""},
    {{31}, "F+043", "S-096"},
    // The advances on long-term financial assets: 053, or 055 in charts
    // that number them so.
    {{32}, "F+053 F+055", "S-095"},
    {{35}, "F+112 F+119 S+11/112,119", "F-191 S-19/191"},
    {{36}, "F+121 F+122 S+12/121,122", "F-192 F-193 S-19/192,193"},
    {{37}, "F+123", "F-194"},
    {{38}, "F+124", "F-195"},
    {{39}, "F+132 F+133 S+13/132,133 F+139", "F-196 S-19/196"},
    {{40}, "S+314", "S-391"},
    {{43, 44, 45, 55, 56, 57}, "S+311 S+312 S+313 S+314 S+315 S+31/311,312,313,314,315", "S-391"},
    {{46}, "O+316", ""},
    {{47, 48, 59, 60}, "S+351", "S-391"},
    {{49}, "S+354 S+355 S+358 S+35/354,355,358", "S-391"},
    {{50}, "S+373 S+376", ""},
    {{51}, "S+335 S+336 S+33/335,336 S+371 S+374 S+375 S+378", "S-391"},
    {{52}, "O+481", ""},
    {{58}, "O+316", ""},
    {{61}, "S+354 S+355 S+358 S+35/354,355,358 O+398", "S-391"},
    {{62}, "O+336", "S-391"},
    {{63}, "D+", "S-391"},
    {{64}, "S+376 O+373", ""},
    {{65}, "S+335 S+33/335 S+371 S+374 S+375 S+378", "S-391"},
    {{67, 68}, "S+251 S+253 S+256 S+257 S+25/251,253,256,257", "S-291 S-29/291"},
    {{69}, "S+252", ""},
    {{70}, "F+259 S+314", "F-291"},
    {{72}, "F+211 F+213 S+21/211,213", ""},
    {{73}, "S+22/221 O+221 F+261", ""},
    {{75, 76}, "S+381 S+382", ""},
    {{77, 78}, "S+385", ""},

    {{82}, "F-411>491", nullptr},
    {{83}, "F-419", nullptr},
    {{84}, "F-353", nullptr},
    {{85}, "F-412", nullptr},
    {{86}, "F-413", nullptr},
    {{88}, "S-417 F-418 S-421 F-422", nullptr},
    {{89}, "S-417 S-421", nullptr},
    {{91}, "F-423 S-42/423", nullptr},
    {{92}, "F-427 S-42/427", nullptr},
    {{94}, "F-414", nullptr},
    {{95}, "F-415", nullptr},
    {{96}, "F-416", nullptr},
    {{98}, "F-428", nullptr},
    {{99}, "F-429", nullptr},
    {{104, 105, 106}, "S-321 S-475 S-476", nullptr},
    {{107, 127}, "O-316", nullptr},
    {{108, 109}, "S-471 S-47/471", nullptr},
    {{110}, "S-479 S-47/479", nullptr},
    {{111}, "S-475", nullptr},
    {{112}, "S-478", nullptr},
    // Bonds less the debit balance of own bonds: 255's credit-side balance
    // is that debit with a minus sign.
    {{113}, "S-473 S-255", nullptr},
    {{114}, "F-472", nullptr},
    {{115}, "S-336 S-372 S-474 S-47/474", nullptr},
    {{116, 134}, "S-377 O-373", nullptr},
    {{117}, "O-481", nullptr},
    {{119}, "S-451", nullptr},
    {{120}, "S-459 S-45/459", nullptr},
    {{121}, "S-461 S-46/461", nullptr},
    {{124, 125, 126}, "S-321 S-322 S-324 S-325 S-326 S-32/321,322,324,325,326 S-475 S-476 S-478 S-47/475,476,478",
     nullptr},
    {{128, 129}, "S-361 S-36/361 S-471 S-47/471", nullptr},
    {{130}, "F-364 F-365 F-366 F-367 F-368 O-398 S-478 S-479", nullptr},
    {{131}, "F-331 F-333 S-33/331,333 S-479", nullptr},
    {{132}, "O-336", nullptr},
    {{133}, "S-34/341,342,343,345,346,347 D-", nullptr},
    {{135}, "S-372 S-379 S-474 S-475 S-479 S-47/474,475,479", nullptr},
    {{137}, "S-323 S-451", nullptr},
    {{138}, "S-323 S-32/323 S-459 S-45/459", nullptr},
    {{139}, "F-231 O-221 F-232 S-23/231,232 S-461 S-46/461", nullptr},
    {{140}, "F-241 F-249 S-24/241,249 S-473 S-255", nullptr},
    {{142, 143}, "S-383", nullptr},
    {{144, 145}, "S-384", nullptr},
};

struct ClenyRiadku {
    QList<Clen> brutto;   // or the terms of a liability row
    QList<Clen> korekcia; // asset rows only
};

const QHash<int, ClenyRiadku>& clenyRiadkov()
{
    static const QHash<int, ClenyRiadku> h = [] {
        QHash<int, ClenyRiadku> out;
        for (const Plnenie& p : kPlnenie)
            for (int r : p.riadky)
                out.insert(r, {cleny(p.brutto), p.korekcia ? cleny(p.korekcia) : QList<Clen>()});
        return out;
    }();
    return h;
}

} // namespace

Rozlozenie rozlozenie2015()
{
    static const Rozlozenie rozlozenie = [] {
        Rozlozenie r;
        r.predvoleneUcty = kPredvoleneUctySVH;
        r.predvoleneObojstranneUcty = kPredvoleneObojstranneUcty;
        // The terms through which codes count: S terms whole, two-sided ones
        // on their side; the accounts F and D terms read always.
        QList<std::pair<QString, QChar>> pevneStrany;
        for (const Plnenie& p : kPlnenie)
            for (int riadok : p.riadky) {
                const QString kluc = trojmiestny(riadok);
                QList<Rozlozenie::ClenRiadku>& out = r.clenyRiadkov[kluc];
                QStringList& pevne = r.pevneUcty[kluc];
                for (const char* text : {p.brutto, p.korekcia}) {
                    if (!text)
                        continue;
                    for (const Clen& c : cleny(text)) {
                        const QChar strana = c.plus ? QLatin1Char('A') : QLatin1Char('P');
                        if (c.druh == 'S')
                            out.append({c.ucet, c.vylucene, QChar(), strana});
                        else if (c.druh == 'O')
                            out.append({c.ucet, c.vylucene, strana, strana});
                        else if (c.druh == 'F') {
                            pevne << c.ucet;
                            pevneStrany.append({c.ucet, strana});
                            if (!c.nahrada.isEmpty()) {
                                pevne << c.nahrada;
                                r.nahradneUcty[kluc] << c.nahrada;
                            }
                        } else if (c.druh == 'D') {
                            // Netted together, but a code of one of them
                            // takes its net balance on the row's side (a
                            // code of analytic accounts those of the side).
                            pevne << kDanoveUcty;
                            for (const QString& u : kDanoveUcty) {
                                pevneStrany.append({u, strana});
                                out.append({u, QString(), strana, strana, false, true});
                            }
                        }
                    }
                }
                if (pevne.isEmpty())
                    r.pevneUcty.remove(kluc);
            }
        urcitObojstranne(r, pevneStrany);
        urcitObeStrany(r, popisRiadku, kPoslednyRiadok);
        return r;
    }();
    return rozlozenie;
}

namespace {

double hodnotaClena(const Clen& c, const QString& riadok, Sumy& sumy, bool konecnyStav)
{
    switch (c.druh) {
    case 'S':
        return sumy.getSumBySU(c.vylucene, riadok, c.ucet, c.plus, konecnyStav);
    case 'O':
        return sumy.getSumBySUObojstranny(c.vylucene, riadok, c.ucet, c.plus ? QLatin1Char('A') : QLatin1Char('P'),
                                          konecnyStav);
    case 'D':
        return sumy.getSumDanoveUcty(c.plus ? QLatin1Char('A') : QLatin1Char('P'), konecnyStav, riadok);
    case 'F': {
        const double v = sumy.getSumUctu(c.ucet, c.plus, konecnyStav, riadok);
        if (!c.nahrada.isEmpty() && format00(v) == QLatin1String("0.00"))
            return sumy.getSumUctu(c.nahrada, c.plus, konecnyStav, riadok);
        return v;
    }
    default:
        return 0.0;
    }
}

double sucetClenov(const QList<Clen>& cleny, const QString& riadok, Sumy& sumy, bool konecnyStav)
{
    long double s = 0.0L;
    for (const Clen& c : cleny)
        s += hodnotaClena(c, riadok, sumy, konecnyStav);
    return double(s);
}

// An amount as it shows: rounded as format00 writes it, which is the
// double of its cents' decimal value.
double naZobrazenie(double v)
{
    if (std::fabs(v) < 1e15)
        return CService::naCentyDesatinne(v);
    return hodnota(format00(v));
}

} // namespace

void fillStrana(int strana, Sumy& sumy, Texty& texty)
{
    if (strana < 2 || strana > 9)
        return;
    try {
        for (int r = kPrvyRiadok; r <= kPoslednyRiadok; ++r) {
            if (stranaRiadku(r) != strana || jeSucet(r))
                continue;
            const auto it = clenyRiadkov().constFind(r);
            if (it == clenyRiadkov().cend())
                continue;
            const QString riadok = QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'));
            if (jeAktivum(r)) {
                const double brutto = sucetClenov(it->brutto, riadok, sumy, true);
                const double korekcia = sucetClenov(it->korekcia, riadok, sumy, true);
                texty[nazovBoxu(r, kBrutto)] = format00(brutto);
                texty[nazovBoxu(r, kKorekcia)] = format00(korekcia);
                texty[nazovBoxu(r, kNetto2)] = format00(naZobrazenie(brutto) - naZobrazenie(korekcia));
                const double bruttoPredch = sucetClenov(it->brutto, riadok, sumy, false);
                const double korekciaPredch = sucetClenov(it->korekcia, riadok, sumy, false);
                texty[nazovBoxu(r, kNetto3)] = format00(naZobrazenie(bruttoPredch) - naZobrazenie(korekciaPredch));
            } else {
                texty[nazovBoxu(r, kBezne)] = format00(sucetClenov(it->brutto, riadok, sumy, true));
                texty[nazovBoxu(r, kPredch)] = format00(sucetClenov(it->brutto, riadok, sumy, false));
            }
        }
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, kFillTabSheet + QString::number(strana));
    }
}

} // namespace svh
