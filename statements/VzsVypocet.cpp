#include "VzsVypocet.h"

#include "UctyVykazu.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "ExceptionU.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "WorkTableU.h"

#include <QList>
#include <QRegularExpression>

#include <cmath>
#include <optional>
#include <vector>

namespace vzs {

namespace {

// A total: the first group added, every further group's sum subtracted from
// what stands so far (row 28 is (03..07) - (11..14), row 61 (56 - 57) - 60).
struct Vzorec {
    int riadok;
    std::vector<std::vector<int>> skupiny;
};

const std::vector<Vzorec>& vzorce()
{
    static const std::vector<Vzorec> v{
        {2, {{3, 4, 5, 6, 7, 8, 9}}},
        {10, {{11, 12, 13, 14, 15, 20, 21, 24, 25, 26}}},
        {15, {{16, 17, 18, 19}}},
        {21, {{22, 23}}},
        {27, {{2}, {10}}},
        {28, {{3, 4, 5, 6, 7}, {11, 12, 13, 14}}},
        {29, {{30, 31, 35, 39, 42, 43, 44}}},
        {31, {{32, 33, 34}}},
        {35, {{36, 37, 38}}},
        {39, {{40, 41}}},
        {45, {{46, 47, 48, 49, 52, 53, 54}}},
        {49, {{50, 51}}},
        {55, {{29}, {45}}},
        {56, {{27, 55}}},
        {57, {{58, 59}}},
        {61, {{56}, {57}, {60}}},
    };
    return v;
}

const Vzorec* vzorec(int riadok)
{
    for (const Vzorec& v : vzorce())
        if (v.riadok == riadok)
            return &v;
    return nullptr;
}

const QString kGetSumFromDB = QStringLiteral("TFVykazZiskovAStrat2015.getSumFromDB");
const QString kGetSumBySU = QStringLiteral("TFVykazZiskovAStrat2015.getSumBySU");
const QString kHodnotyRiadkov = QStringLiteral("TFVykazZiskovAStrat2015.hodnotyRiadkov");
const QString kVzs = QStringLiteral("VZS");

// The accounts a row takes while nothing is assigned to it: the row, "-"
// and the account prefixes.
const QStringList kPredvolene{QStringLiteral("32-665")};

// A month range as the value queries take it ("01" ... "12", not reversed).
bool platnyRozsahMesiacov(const QString& od, const QString& po)
{
    const std::optional<qint64> a = sqlcmd::wholeNumber(od);
    const std::optional<qint64> b = sqlcmd::wholeNumber(po);
    return a && b && *a >= 1 && *b <= 12 && *a <= *b;
}

// The code list of a row of statement "VZS" (the first such row; empty
// without one).
QString pridelenieRiadku(db::Connection& pravidla, const QString& riadok)
{
    const QVariant v = sqlcmd::scalar(
        pravidla, {QStringLiteral("SELECT PridelenieSUAU FROM tbVykaz WHERE RiadokCislo = ? AND VykazZnak = ?"
                                  " ORDER BY ID LIMIT 1"),
                   {riadok, kVzs}});
    return v.isNull() ? QString() : v.toString();
}

// Whether a code counts in a row with the prefix: two characters (the
// code's first two, and no exclusion text in it), none (every code) or three
// (the code's first three); any other prefix takes none.
bool kodPredpony(const QString& kod, const QString& predpona, const QString& vylucenie)
{
    switch (predpona.size()) {
    case 0:
        return true;
    case 2:
        return kod.left(2) == predpona
            && (vylucenie.isEmpty() || !kod.contains(vylucenie, Qt::CaseInsensitive));
    case 3:
        return kod.left(3) == predpona;
    default:
        return false;
    }
}

// The arguments of the account selection of a code, told by its length:
// SSS, SSSAAA, SSS-SSS, SSSAAA-AAA (the fourth, resp. seventh, character is
// not examined). Any other length selects nothing.
struct ArgumentyKodu {
    bool platny = false;
    QString suOd, suDo, auOd, auDo;
};

ArgumentyKodu argumentyKodu(const QString& kod)
{
    ArgumentyKodu a;
    switch (kod.size()) {
    case 3:
        a.suOd = kod;
        break;
    case 6:
        a.suOd = kod.left(3);
        a.auOd = kod.mid(3, 3);
        break;
    case 7:
        a.suOd = kod.left(3);
        a.suDo = kod.mid(4, 3);
        break;
    case 10:
        a.suOd = kod.left(3);
        a.auOd = kod.mid(3, 3);
        a.auDo = kod.mid(7, 3);
        break;
    default:
        return a;
    }
    a.platny = true;
    return a;
}

// A field read as text, as a number; null or no number: 0.
double cisloPola(const db::Query& q, int stlpec)
{
    if (q.isNull(stlpec))
        return 0.0;
    return static_cast<double>(hodnota(q.asString(stlpec)));
}

// The value of one code: the turnovers of its accounts over the months, the
// side's difference. A code that selects nothing known gives 0.
double hodnotaKodu(const QString& kod, bool maDatStrana, db::Connection& hodnoty, const QString& odMesiac,
                   const QString& doMesiac)
{
    const ArgumentyKodu a = argumentyKodu(kod);
    if (!a.platny)
        return 0.0;
    const db::Statement st =
        CSQLCommand::instance().getVykazy(a.suOd, a.suDo, a.auOd, a.auDo, odMesiac, doMesiac);
    if (st.sql.isEmpty())
        return 0.0;
    db::Query q = sqlcmd::openQuery(hodnoty, st);
    const int vMaDat = q.columnIndex(QStringLiteral("VMaDat"));
    const int vDal = q.columnIndex(QStringLiteral("VDal"));
    if (vMaDat < 0 || vDal < 0)
        throw platform::PlainException(QStringLiteral("Dopyt na obraty účtov nemá stĺpce VMaDat a VDal"));
    double maDat = 0.0, dal = 0.0;
    while (q.next()) {
        maDat += cisloPola(q, vMaDat);
        dal += cisloPola(q, vDal);
    }
    return maDatStrana ? maDat - dal : dal - maDat;
}

// ---- the rows from one read of the chart --------------------------------

using vykazy::Ucet;
using vykazy::Vyber;

// The balance as the value queries give it: turnovers of the side less
// those of the other, plus the opening balance of the side.
double zostatok(const Ucet& u, bool dal)
{
    return dal ? (u.obratDal - u.obratMaDat) + (u.pocDal - u.pocMaDat)
               : (u.obratMaDat - u.obratDal) + (u.pocMaDat - u.pocDal);
}

// The opening balance of the side.
double pocStav(const Ucet& u, bool dal)
{
    return dal ? u.pocDal - u.pocMaDat : u.pocMaDat - u.pocDal;
}

// The turnovers alone, as an assigned code counts them.
double obrat(const Ucet& u, bool dal)
{
    return dal ? u.obratDal - u.obratMaDat : u.obratMaDat - u.obratDal;
}

bool neprazdne(const QString& t)
{
    return !t.trimmed().isEmpty();
}


Vyber vyberKodov(const QString& kod)
{
    const ArgumentyKodu a = argumentyKodu(kod);
    Vyber v;
    if (!a.platny || !neprazdne(a.suOd))
        return v;
    v.su = a.suOd.trimmed();
    if (!neprazdne(a.suDo) && !neprazdne(a.auOd) && !neprazdne(a.auDo)) {
        v.druh = Vyber::Druh::Synt;
    } else if (neprazdne(a.suDo) && !neprazdne(a.auOd) && !neprazdne(a.auDo)) {
        const std::optional<qint64> od = sqlcmd::wholeNumber(a.suOd);
        const std::optional<qint64> po = sqlcmd::wholeNumber(a.suDo);
        if (od && po) {
            v.druh = Vyber::Druh::SyntRozsah;
            v.od = *od;
            v.po = *po;
        }
    } else if (!neprazdne(a.suDo) && neprazdne(a.auOd)) {
        if (!neprazdne(a.auDo)) {
            v.druh = Vyber::Druh::Analyt;
            v.au = a.auOd.trimmed();
        } else {
            const std::optional<qint64> od = sqlcmd::wholeNumber(a.auOd);
            const std::optional<qint64> po = sqlcmd::wholeNumber(a.auDo);
            if (od && po) {
                v.druh = Vyber::Druh::AnalytRozsah;
                v.od = *od;
                v.po = *po;
            }
        }
    }
    return v;
}

// A row from fixed accounts: a list of synthetic accounts, or a group of
// those beginning with the given digits.
struct PevnyRiadok {
    int riadok;
    bool dal; // credit side: credit - debit
    bool skupina;
    const char* ucty;
};

const PevnyRiadok kPevneRiadky[] = {
    {1, true, false, "601,602,604,606,607"},
    {3, true, false, "604,607"},
    {4, true, false, "601"},
    {5, true, false, "602,606"},
    {6, true, true, "61"},
    {7, true, true, "62"},
    {8, true, false, "641,642"},
    {9, true, false, "644,645,646,648,655,657"},
    {11, false, false, "504,507"},
    {12, false, false, "501,502,503"},
    {13, false, false, "505"},
    {14, false, true, "51"},
    {16, false, false, "521,522"},
    {17, false, false, "523"},
    {18, false, false, "524,525,526"},
    {19, false, false, "527,528"},
    {20, false, true, "53"},
    {22, false, false, "551"},
    {23, false, false, "553"},
    {24, false, false, "541,542"},
    {25, false, false, "547"},
    {26, false, false, "543,544,545,546,548,549,555,557"},
    {30, true, false, "661"},
    {42, true, false, "663"},
    {43, true, false, "664,667"},
    {44, true, false, "668"},
    {46, false, false, "561"},
    {47, false, false, "566"},
    {48, false, false, "565"},
    {52, false, false, "563"},
    {53, false, false, "564,567"},
    {54, false, false, "568,569"},
    {58, false, false, "591,595"},
    {59, false, false, "592"},
    {60, false, false, "596"},
};

// A synthetic account shared out by the codes assigned to its rows; what
// they leave (and every opening balance) goes to the remainder row.
struct DelenyUcet {
    const char* ucet;
    bool dal;
    std::vector<int> riadky; // in the order in which they claim an account
    int zvysok;
};

const DelenyUcet kDeleneUcty[] = {
    {"665", true, {32, 33, 34}, 32},
    {"666", true, {36, 37, 38}, 38},
    {"662", true, {40}, 41},
    {"562", false, {50, 51}, 51},
};

// The first rule of each row of statement "VZS".
QHash<QString, QString> pravidlaVzs(db::Connection& pravidla)
{
    QHash<QString, QString> out;
    db::Query q = sqlcmd::openQuery(
        pravidla, {QStringLiteral("SELECT RiadokCislo, PridelenieSUAU FROM tbVykaz WHERE VykazZnak = ? ORDER BY ID"),
                   {kVzs}});
    while (q.next()) {
        if (q.isNull(0))
            continue;
        const QString riadok = q.asString(0);
        if (!out.contains(riadok))
            out.insert(riadok, q.asString(1));
    }
    return out;
}


} // namespace

bool jeSucet(int riadok)
{
    return vzorec(riadok) != nullptr;
}

const QList<int>& poradieSuctov()
{
    static const QList<int> poradie{2, 15, 21, 10, 27, 28, 31, 35, 39, 29, 49, 45, 55, 56, 57, 61};
    return poradie;
}

long double hodnota(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok); // "." only, no thousands separator
    if (!ok || !std::isfinite(v))
        return 0.0L;
    return v;
}

QString format00(long double value)
{
    return CService::sumaText(double(value));
}

QString naFormat00(const QString& text)
{
    return format00(hodnota(text));
}

bool jeZapisSumy(const QString& text)
{
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("-?([0-9]+\\.?[0-9]*|\\.[0-9]+)?")));
    return !text.isEmpty() && re.match(text).hasMatch();
}

QString textCisla(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return worktable::numberText(value);
}

QString sucet(int riadok, const std::function<QString(int riadok)>& text)
{
    const Vzorec* v = vzorec(riadok);
    if (!v) // a detail row has no formula
        return QString();
    long double vysledok = 0.0L;
    bool prva = true;
    for (const std::vector<int>& skupina : v->skupiny) {
        long double s = 0.0L;
        for (int r : skupina)
            s += hodnota(naFormat00(text(r)));
        vysledok = prva ? s : vysledok - s;
        prva = false;
    }
    return format00(vysledok);
}

void prepocitatSucty(QMap<int, QString>& stlpec)
{
    for (int r : poradieSuctov())
        stlpec[r] = sucet(r, [&stlpec](int x) { return stlpec.value(x); });
}

bool kodPatriPredpone(const QString& kod, const QString& predpona, const QString& vylucenie)
{
    return kodPredpony(kod, predpona, vylucenie);
}

vykazy::Vyber vyberKodu(const QString& kod)
{
    return vyberKodov(kod);
}

QStringList kodyPridelenia(const QString& pridelenie)
{
    QStringList kody;
    QString s = pridelenie;
    s.replace(QLatin1Char('\r'), QLatin1Char(','));
    s.replace(QLatin1Char('\n'), QLatin1Char(','));
    for (const QString& k : s.split(QLatin1Char(','))) {
        const QString t = k.trimmed();
        if (!t.isEmpty())
            kody << t;
    }
    return kody;
}

QString getSumFromDB(const db::Statement& sql, db::Connection& connection, const QString& location)
{
    try {
        if (sql.sql.trimmed().isEmpty())
            throw platform::PlainException(
                QStringLiteral("Prázdny dopyt na hodnoty výkazu (chybný zoznam účtov alebo rozsah mesiacov)"));
        db::Query q = sqlcmd::openQuery(connection, sql);
        const int stlpec = q.columnIndex(QStringLiteral("Vysledok"));
        if (stlpec < 0)
            throw platform::PlainException(QStringLiteral("Dopyt na hodnoty výkazu nemá stĺpec Vysledok"));
        double sum = 0.0;
        while (q.next())
            sum += cisloPola(q, stlpec);
        return textCisla(sum);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location.isEmpty() ? kGetSumFromDB : location);
    }
}

QString getSumBySU(const QString& exclusion, const QString& row, const QString& prefix, bool debitSide,
                   db::Connection& hodnoty, db::Connection& pravidla, const QString& firstMonth,
                   const QString& lastMonth, const QString& location)
{
    try {
        if (!platnyRozsahMesiacov(firstMonth, lastMonth))
            throw platform::PlainException(QStringLiteral("Nesprávny rozsah mesiacov %1 - %2").arg(firstMonth, lastMonth));
        const QStringList kody = kodyPridelenia(pridelenieRiadku(pravidla, row));
        double sum = 0.0;
        if (!kody.isEmpty()) {
            for (const QString& kod : kody)
                if (kodPredpony(kod, prefix, exclusion))
                    sum += hodnotaKodu(kod, debitSide, hodnoty, firstMonth, lastMonth);
        } else if (prefix.size() == 3) {
            for (const QString& p : kPredvolene)
                if (p.left(2) == row && p.mid(3).toUpper().contains(prefix.toUpper())) {
                    sum = hodnotaKodu(prefix, debitSide, hodnoty, firstMonth, lastMonth);
                    break;
                }
        }
        return textCisla(sum);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location.isEmpty() ? kGetSumBySU : location);
    }
}

} // namespace vzs

namespace vzs {

QMap<int, double> hodnotyRiadkov(db::Connection& hodnoty, db::Connection& pravidla)
{
    try {
        QMap<int, double> out;
        for (int r = 1; r <= 61; ++r)
            if (!jeSucet(r))
                out.insert(r, 0.0);

        // Each listed account to the rows that list it.
        QHash<QString, QList<const PevnyRiadok*>> presne;
        QList<const PevnyRiadok*> skupiny;
        for (const PevnyRiadok& p : kPevneRiadky) {
            if (p.skupina) {
                skupiny << &p;
                continue;
            }
            for (const QString& u : QString::fromLatin1(p.ucty).split(QLatin1Char(',')))
                presne[u].append(&p);
        }

        // The selections of the codes of each shared row, within its account.
        const QHash<QString, QString> pravidlaRiadkov = pravidlaVzs(pravidla);
        QHash<int, QList<Vyber>> vyberyRiadkov;
        QHash<QString, const DelenyUcet*> delene;
        for (const DelenyUcet& d : kDeleneUcty) {
            delene.insert(QString::fromLatin1(d.ucet), &d);
            for (int r : d.riadky) {
                QList<Vyber>& vybery = vyberyRiadkov[r];
                const QString riadok = QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
                for (const QString& kod : kodyPridelenia(pravidlaRiadkov.value(riadok)))
                    if (kodPredpony(kod, QString::fromLatin1(d.ucet), QString()))
                        vybery << vyberKodov(kod);
            }
        }

        // The chart rows of classes 5 and 6 with the turnovers of the year.
        db::Query q = sqlcmd::openQuery(hodnoty, vykazy::dotazUctov(12, {QStringLiteral("5"), QStringLiteral("6")}));
        Ucet u;
        while (q.next()) {
            vykazy::citatUcet(q, u);
            if (u.synNull)
                continue;

            const auto p = presne.constFind(u.syn);
            if (p != presne.cend())
                for (const PevnyRiadok* r : *p)
                    out[r->riadok] += zostatok(u, r->dal);
            for (const PevnyRiadok* r : skupiny)
                if (u.syn.startsWith(QLatin1String(r->ucty)))
                    out[r->riadok] += zostatok(u, r->dal);

            const DelenyUcet* d = delene.value(u.syn);
            if (!d)
                continue;
            // The first row whose codes cover the account takes its
            // turnovers; the remainder row keeps the rest of its balance:
            // all of it when no code covers it, else its opening balance.
            bool pokryty = false;
            for (int r : d->riadky) {
                for (const Vyber& v : vyberyRiadkov.value(r))
                    if ((pokryty = v.obsahuje(u)))
                        break;
                if (pokryty) {
                    out[r] += obrat(u, d->dal);
                    break;
                }
            }
            out[d->zvysok] += pokryty ? pocStav(u, d->dal) : zostatok(u, d->dal);
        }
        return out;
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, kHodnotyRiadkov);
    }
}

} // namespace vzs
