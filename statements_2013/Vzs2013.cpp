/*
 * Works out a profit and loss statement of rows 1 to 61 in two columns, held as a map from box
 * names to texts. naplnit runs the fill: head, this year's column page by page, the INI files,
 * last year's database, then the sums of column 2. Account rows come from one pass over the chart
 * of accounts, cached in a Knihy; sum rows are added up from the texts already in the map. So each
 * step sees what earlier ones wrote, and the order of the steps decides which source wins.
 * saveToIniFile writes the head and the rows back to yearly INI files, from which the next year
 * takes its previous period.
 */
#include "Vzs2013.h"

#include "SvhKontroly.h"
#include "UctyVykazu.h"
#include "VzsSubory.h"
#include "VzsVypocet.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "SQLCommandU.h"
#include "ServiceU.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <vector>

namespace vzs2013 {

namespace {

const QString kTrieda = QStringLiteral("TFVykazZiskovAStrat.");
const QString kVzs = QStringLiteral("VZS");
const QString kDanIC = QStringLiteral("Edit_DanIC");

// The text given to rethrowWrappedPlain, such as "TFVykazZiskovAStrat.fillTabSheet2", so an error
// names the step it passed through.
QString trail(const char* metoda)
{
    return kTrieda + QLatin1String(metoda);
}

// ---- the row table ---------------------------------------------------------------

// An account row: synthetic accounts and groups (the synthetic accounts
// beginning with two digits) read debit - credit or credit - debit, and the
// account assigned through the row definitions.
struct RiadokUctov {
    int riadok;
    const char* maDat;
    const char* dal;
    const char* skupinaMaDat;
    const char* skupinaDal;
    const char* pridelene; // getSumBySU's account, "" none
    bool pridelenieMaDat;
};

// Together with the sum rows of vzorce this covers each row from 1 to 61 once. Apart from the
// shared accounts in the pridelene column, no account is reached by two rows, neither by number
// nor through its group; one that were would be added to both. The lists carry no blanks, because
// zoznam splits at the comma without trimming.
const RiadokUctov kRiadky[] = {
    {1, "", "604,607", "", "", "", false},
    {2, "504,507", "", "", "", "505", true},
    {5, "", "601,602,606", "", "", "", false},
    {6, "", "", "", "61", "", false},
    {7, "", "", "", "62", "", false},
    {9, "501,502,503", "", "", "", "505", true},
    {10, "", "", "51", "", "", false},
    {13, "521,522", "", "", "", "", false},
    {14, "523", "", "", "", "", false},
    {15, "524,525,526", "", "", "", "", false},
    {16, "527,528", "", "", "", "", false},
    {17, "", "", "53", "", "", false},
    {18, "551,553", "", "", "", "", false},
    {19, "", "641,642", "", "", "", false},
    {20, "541,542", "", "", "", "", false},
    {21, "547", "", "", "", "", false},
    {22, "", "644,645,646,648,655,657", "", "", "", false},
    {23, "543,544,545,546,548,549,555,557", "", "", "", "", false},
    {24, "", "697", "", "", "", false},
    {25, "597", "", "", "", "", false},
    {27, "", "661", "", "", "", false},
    {28, "561", "", "", "", "", false},
    {30, "", "", "", "", "665", false},
    {31, "", "", "", "", "665", false},
    {32, "", "", "", "", "665", false},
    {33, "", "666", "", "", "", false},
    {34, "566", "", "", "", "", false},
    {35, "", "664,667", "", "", "", false},
    {36, "564,567", "", "", "", "", false},
    {37, "565", "", "", "", "", false},
    {38, "", "662", "", "", "", false},
    {39, "562", "", "", "", "", false},
    {40, "", "663", "", "", "", false},
    {41, "563", "", "", "", "", false},
    {42, "", "668", "", "", "", false},
    {43, "568,569", "", "", "", "", false},
    {44, "", "698", "", "", "", false},
    {45, "598", "", "", "", "", false},
    {49, "591,595", "", "", "", "", false},
    {50, "592", "", "", "", "", false},
    {52, "", "", "", "68", "", false},
    {53, "", "", "58", "", "", false},
    {56, "593", "", "", "", "", false},
    {57, "594", "", "", "", "", false},
    {60, "596", "", "", "", "", false},
};

// An account shared out by the codes of its rows, in the order in which
// they claim it; what they leave goes to the remainder row.
struct DelenyUcet {
    const char* ucet;
    bool maDat;
    // Claim order: an account covered by the codes of two rows counts in the earlier one only.
    std::vector<int> riadky;
    int zvysok;
};

// Account 505 goes to row 2 where row 2's codes cover it and otherwise to row 9. These accounts
// stay out of the maDat, dal and group lists of kRiadky, since hodnotyRiadkov adds what it finds
// there as well.
const DelenyUcet kDeleneUcty[] = {
    {"505", true, {2, 9}, 9},
    {"665", false, {30, 31, 32}, 32},
};

// ---- the sum rows ----------------------------------------------------------------

struct Clen {
    // One term of a sum row: the row it reads and the sign, 1 or -1, with which it enters.
    int riadok;
    int znamienko;
};

struct Vzorec {
    int riadok;
    std::vector<Clen> cleny;
};

// In ascending order, which is also the order in which each finds its terms
// done. Rows 24 and 25 enter row 26 as the form's caption has them,
// "- r. 24 + r. 25", like rows 44 and 45 in row 46.
const std::vector<Vzorec>& vzorce()
{
    static const std::vector<Vzorec> v{
        {3, {{1, 1}, {2, -1}}},
        {4, {{5, 1}, {6, 1}, {7, 1}}},
        {8, {{9, 1}, {10, 1}}},
        {11, {{3, 1}, {4, 1}, {8, -1}}},
        {12, {{13, 1}, {14, 1}, {15, 1}, {16, 1}}},
        {26, {{11, 1}, {12, -1}, {17, -1}, {18, -1}, {19, 1}, {20, -1}, {21, -1}, {22, 1}, {23, -1}, {24, -1},
              {25, 1}}},
        {29, {{30, 1}, {31, 1}, {32, 1}}},
        {46, {{27, 1}, {28, -1}, {29, 1}, {33, 1}, {34, -1}, {35, 1}, {36, -1}, {37, -1}, {38, 1}, {39, -1},
              {40, 1}, {41, -1}, {42, 1}, {43, -1}, {44, -1}, {45, 1}}},
        {47, {{26, 1}, {46, 1}}},
        {48, {{49, 1}, {50, 1}}},
        {51, {{47, 1}, {48, -1}}},
        {54, {{52, 1}, {53, -1}}},
        {55, {{56, 1}, {57, 1}}},
        {58, {{54, 1}, {55, -1}}},
        {59, {{47, 1}, {54, 1}}},
        {61, {{51, 1}, {58, 1}, {60, -1}}},
    };
    return v;
}

// Also the test for a sum row: nullptr means the row is read from the books.
const Vzorec* vzorec(int riadok)
{
    for (const Vzorec& v : vzorce())
        if (v.riadok == riadok)
            return &v;
    return nullptr;
}

// The sum rows the walk through a column computes once the row is written
// (29 a first time after 28, again after 32).
QList<int> suctyPoRiadku(int riadok)
{
    // The cases are account rows, because the walk skips sum rows before it asks here. Within a
    // list the order matters: after row 10, row 8 = 9 + 10 must stand before row 11 = 3 + 4 - 8
    // reads it. A sum row missing here would stay unwritten by the walk, though recalcColumn would
    // still reach it.
    switch (riadok) {
    case 2: return {3};
    case 7: return {4};
    case 10: return {8, 11};
    case 16: return {12};
    case 25: return {26};
    case 28: return {29};
    case 32: return {29};
    case 45: return {46, 47};
    case 50: return {48, 51};
    case 53: return {54};
    case 57: return {55, 58, 59};
    case 60: return {61};
    default: return {};
    }
}

// Row 7 gives "07", the form used both in box names and in the lookup of the row definitions.
QString dvojcifernyRiadok(int riadok)
{
    return QStringLiteral("%1").arg(riadok, 2, 10, QLatin1Char('0'));
}

// A box's amount in whole cents as the box shows it.
qint64 centy(const QString& text)
{
    return CService::centyDesatinne(double(vzs::hodnota(text)));
}

QString zCentov(qint64 c)
{
    // The sign is written apart from the digits, since whole division would lose it for small
    // amounts: -5 cents gives 0 and 5, shown as "-0.05".
    const qint64 a = c < 0 ? -c : c;
    return QStringLiteral("%1%2.%3")
        .arg(c < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

QStringList zoznam(const char* ucty)
{
    return QString::fromLatin1(ucty).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// ---- one read of the chart --------------------------------------------------------

using vykazy::Ucet;
using vykazy::Vyber;

// Turnovers plus opening balance, seen from one side. With turnovers of 500 debit and 120 credit
// and an opening debit of 30 it gives 410 for debit - credit and -410 the other way.
double zostatok(const Ucet& u, bool maDat)
{
    return maDat ? (u.obratMaDat - u.obratDal) + (u.pocMaDat - u.pocDal)
                 : (u.obratDal - u.obratMaDat) + (u.pocDal - u.pocMaDat);
}

// Turnovers alone, used for the shared accounts; the account with 500 debit, 120 credit and an
// opening debit of 30 gives 380 here.
double obrat(const Ucet& u, bool maDat)
{
    return maDat ? u.obratMaDat - u.obratDal : u.obratDal - u.obratMaDat;
}

// The first definition of each row of statement "VZS".
QHash<QString, QString> pravidlaVzs(db::Connection& pravidla)
{
    QHash<QString, QString> out;
    db::Query q = sqlcmd::openQuery(
        pravidla, {QStringLiteral("SELECT RiadokCislo, PridelenieSUAU FROM tbVykaz WHERE VykazZnak = ? ORDER BY ID"),
                   {kVzs}});
    while (q.next()) {
        // A definition without a row number has no key to be found under.
        if (q.isNull(0))
            continue;
        const QString riadok = q.asString(0);
        // The query sorts by ID, so the definition with the lowest ID wins and later ones for the
        // same row are dropped.
        if (!out.contains(riadok))
            out.insert(riadok, q.asString(1));
    }
    return out;
}

// ---- the fill ------------------------------------------------------------------------

// The walk through a column's rows od..po: the account rows from the books,
// the sum rows at their points.
void naplnitRiadky(Texty& texty, Knihy& knihy, int stlpec, int od, int po,
                   const std::function<void(int riadok)>& predRiadkom = {})
{
    // The chart is read here, before any text changes, so a failed read leaves the texts as they
    // were.
    const QMap<int, double>& riadky = knihy.riadky();
    for (int r = od; r <= po; ++r) {
        // Called before the sum rows are skipped, so it sees every row number of the range.
        if (predRiadkom)
            predRiadkom(r);
        // Sum rows have no amount in the books; they are written below, right after the account
        // row that completes their terms.
        if (jeSucet(r))
            continue;
        texty[nazovBoxu(r, stlpec)] = vzs::format00(riadky.value(r, 0.0));
        // Last year's column waits for its database, its file or the user.
        if (stlpec == 1)
            texty[nazovBoxu(r, 2)] = QStringLiteral("0");
        // sucet reads the texts just stored, so a sum row adds the amounts as the boxes show them
        // and not the unrounded ones from the books.
        for (int s : suctyPoRiadku(r))
            texty[nazovBoxu(s, stlpec)] = sucet(s, stlpec, texty);
    }
}

void fillStrana(int strana, Texty& texty, Knihy& knihy, int od, int po)
{
    // Copies what Edit_DanIC holds at this moment, which is why the head has to be filled before
    // the pages.
    texty[QStringLiteral("Edit_DicStr%1").arg(strana)] = texty.value(kDanIC);
    naplnitRiadky(texty, knihy, 1, od, po);
}

// ---- the INI files -------------------------------------------------------------------

enum class Skupina { Sam, SkNace, Meno };

struct PoleHlavicky {
    const char* sekcia;
    const char* kluc;
    const char* box;
    // Decides when a stored value may fill the box: Sam looks at its own box, while the fields of
    // SkNace and of Meno are filled together, and only if all boxes of the group are empty.
    Skupina skupina;
};

// The order here is the order in which ulozitHlavicku writes the keys.
const PoleHlavicky kPolia[] = {
    {"DIC", "DIC", "Edit_DanIC", Skupina::Sam},
    {"ICO", "ICO", "Edit_ICO", Skupina::Sam},
    {"SKNace", "SKNace01", "Edit_SKNace01", Skupina::SkNace},
    {"SKNace", "SKNace02", "Edit_SKNace02", Skupina::SkNace},
    {"SKNace", "SKNace03", "Edit_SKNace03", Skupina::SkNace},
    {"ObchodneMeno", "ObchodneMeno01", "Edit_ObchMeno01", Skupina::Meno},
    {"ObchodneMeno", "ObchodneMeno02", "Edit_ObchMeno02", Skupina::Meno},
    {"Ulica", "Ulica", "Edit_Ulica", Skupina::Sam},
    {"Cislo", "Cislo", "Edit_Cislo", Skupina::Sam},
    {"PSC", "PSC", "Edit_Psc", Skupina::Sam},
    {"Obec", "Obec", "Edit_Obec", Skupina::Sam},
    {"Telefon", "TelPredCislo", "Edit_TelPredCislo", Skupina::Sam},
    {"Telefon", "TelCislo", "Edit_TelCislo", Skupina::Sam},
    {"Fax", "FaxPredcislo", "Edit_FaxPredcislo", Skupina::Sam},
    {"Fax", "FaxCislo", "Edit_FaxCislo", Skupina::Sam},
    {"Mail", "Mail", "Edit_Mail", Skupina::Sam},
};

// A pair of check boxes kept as 1 (the first) or 2 (the second).
struct Dvojica {
    // Names the key and also the section it stands in.
    const char* kluc;
    const char* prvy;
    const char* druhy;
};

const Dvojica kDvojice[] = {
    {"UctZ1", "CheckBox_Riadna", "CheckBox_Mimoriadna"},
    {"UctZ2", "CheckBox_Zost", "CheckBox_Schv"},
};

// Check boxes share the text map with the edit boxes, so their state is kept as the words "True"
// and "False".
QString zaskrtnutie(bool ano)
{
    return ano ? QStringLiteral("True") : QStringLiteral("False");
}

bool jeZaskrtnute(const Texty& texty, const char* box)
{
    // A box missing from the map reads as an empty text and so counts as not checked.
    return texty.value(QLatin1String(box)).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

bool skupinaPrazdna(Skupina s, const Texty& texty)
{
    for (const PoleHlavicky& p : kPolia)
        if (p.skupina == s && !texty.value(QLatin1String(p.box)).isEmpty())
            return false;
    return true;
}

// A whole number as the file holds it; anything else 0.
qint64 celeCislo(const QString& text)
{
    // " 2 " gives 2; an empty text, "1a" or a number too large for 64 bits gives 0.
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// The suffix and the year follow each other directly: suffix "Str1" and year 2013 end the name in
// "Str12013.ini".
QString iniCesta(const QString& pripona, int rok)
{
    return platform::programPath(QStringLiteral("INI/") + CGlobalVar::instance().getVykZisStrIniPrepozicionName()
                                 + pripona + QString::number(rok) + QStringLiteral(".ini"));
}

} // namespace

// ---- boxes ---------------------------------------------------------------------------

QString nazovBoxu(int riadok, int stlpec)
{
    // Row 7 in column 1 is "Edit_071", row 46 in column 2 is "Edit_462". riadokMena and stlpecMena
    // take the name apart by these fixed positions.
    return QStringLiteral("Edit_") + dvojcifernyRiadok(riadok) + QString::number(stlpec);
}

// The row of a box name, 0 for any name that is not a row box, so callers can use it as a test.
// "Edit_462" gives 46; "Edit_ICO" has the right length but fails on its letters.
int riadokMena(const QString& nazov)
{
    if (nazov.size() != 8 || !nazov.startsWith(QLatin1String("Edit_"), Qt::CaseInsensitive))
        return 0;
    const QStringView cisla = QStringView(nazov).mid(5);
    // Checked digit by digit, because toInt would also accept a sign or a leading blank.
    for (const QChar c : cisla)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    const int riadok = cisla.left(2).toInt();
    const int stlpec = cisla.mid(2).toInt();
    if (riadok < kPrvyRiadok || riadok > kPoslednyRiadok || stlpec < 1 || stlpec > 2)
        return 0;
    return riadok;
}

int stlpecMena(const QString& nazov)
{
    // Position 7 is read only after riadokMena has accepted the name, which guarantees eight
    // characters and a column of 1 or 2.
    return riadokMena(nazov) == 0 ? 0 : nazov.at(7).digitValue();
}

// The limits have to agree with the row ranges that fillTabSheet2 to fillTabSheet4 pass on. Rows
// outside 1 to 61 give 0.
int stranaRiadku(int riadok)
{
    if (riadok >= 1 && riadok <= 27)
        return 2;
    if (riadok >= 28 && riadok <= 54)
        return 3;
    if (riadok >= 55 && riadok <= 61)
        return 4;
    return 0;
}

bool jeSucet(int riadok)
{
    return vzorec(riadok) != nullptr;
}

// ---- sum rows ------------------------------------------------------------------------

QString sucet(int riadok, int stlpec, const Texty& texty)
{
    // A row that is no sum row gives a null text instead of an amount.
    const Vzorec* v = vzorec(riadok);
    if (!v)
        return QString();
    // Added in whole cents, so no binary fractions build up. Row 3 with "1000.10" in row 1 and
    // "200.05" in row 2 is 100010 - 20005 = 80005, shown as "800.05".
    qint64 c = 0;
    for (const Clen& clen : v->cleny)
        c += clen.znamienko * centy(texty.value(nazovBoxu(clen.riadok, stlpec)));
    return zCentov(c);
}

// One pass is enough because vzorce is ordered: row 11 reads 3, 4 and 8, which this loop has
// already renewed. Account rows are left untouched.
void recalcColumn(Texty& texty, int stlpec)
{
    for (const Vzorec& v : vzorce())
        texty[nazovBoxu(v.riadok, stlpec)] = sucet(v.riadok, stlpec, texty);
}

// ---- the books -------------------------------------------------------------------------

QString getSumFromDB(const db::Statement& sql, db::Connection& connection)
{
    return vzs::getSumFromDB(sql, connection, trail("getSumFromDB"));
}

QString getSumBySU(const QString& vylucene, const QString& riadok, const QString& ucet, bool maDatMinusDal,
                   db::Connection& hodnoty, db::Connection& pravidla, const QString& odMesiac,
                   const QString& doMesiac)
{
    return vzs::getSumBySU(vylucene, riadok, ucet, maDatMinusDal, hodnoty, pravidla, odMesiac, doMesiac,
                           trail("getSumBySU"));
}

// Gives the unrounded amount of every account row. The tables are first turned into lookups, then
// the chart is read once and each account is added to the rows that want it, instead of one query
// for each row.
QMap<int, double> hodnotyRiadkov(db::Connection& hodnoty, db::Connection& pravidla)
{
    try {
        QMap<int, double> out;
        struct Citanie {
            int riadok;
            bool maDat;
        };
        // Accounts named in full are found by hash; groups are prefixes and have to be tried one
        // by one.
        QHash<QString, QList<Citanie>> presne;
        QList<QPair<QString, Citanie>> skupiny;
        for (const RiadokUctov& r : kRiadky) {
            // Every account row gets its entry, so a row without any account in the books stays at
            // 0.
            out.insert(r.riadok, 0.0);
            for (const QString& u : zoznam(r.maDat))
                presne[u].append({r.riadok, true});
            for (const QString& u : zoznam(r.dal))
                presne[u].append({r.riadok, false});
            for (const QString& g : zoznam(r.skupinaMaDat))
                skupiny.append({g, {r.riadok, true}});
            for (const QString& g : zoznam(r.skupinaDal))
                skupiny.append({g, {r.riadok, false}});
        }

        // What the codes of each sharing row select of its account.
        const QHash<QString, QString> definicie = pravidlaVzs(pravidla);
        // Kept by row number alone. That works because each sharing row stands under just one
        // account in kDeleneUcty; a row listed under two would mix their selections.
        QHash<int, QList<Vyber>> vyberyRiadkov;
        QHash<QString, const DelenyUcet*> delene;
        for (const DelenyUcet& d : kDeleneUcty) {
            delene.insert(QString::fromLatin1(d.ucet), &d);
            for (int r : d.riadky)
                for (const QString& kod : vzs::kodyPridelenia(definicie.value(dvojcifernyRiadok(r))))
                    if (vzs::kodPatriPredpone(kod, QString::fromLatin1(d.ucet), QString()))
                        vyberyRiadkov[r] << vzs::vyberKodu(kod);
        }

        db::Query q =
            sqlcmd::openQuery(hodnoty, vykazy::dotazUctov(12, {QStringLiteral("5"), QStringLiteral("6")}));
        Ucet u;
        while (q.next()) {
            vykazy::citatUcet(q, u);
            // Without a synthetic account there is nothing to match a row by.
            if (u.synNull)
                continue;
            // The three lookups below do not exclude one another: an account is added wherever it
            // matches, so only the tables keep it from counting twice.
            const auto p = presne.constFind(u.syn);
            if (p != presne.cend())
                for (const Citanie& c : *p)
                    out[c.riadok] += zostatok(u, c.maDat);
            for (const auto& [skupina, c] : skupiny)
                if (u.syn.startsWith(skupina))
                    out[c.riadok] += zostatok(u, c.maDat);

            const DelenyUcet* d = delene.value(u.syn);
            if (!d)
                continue;
            // The first row whose codes cover the account takes its
            // turnovers, the remainder row what no code covers.
            int riadok = d->zvysok;
            // Stops at the first row that covers the account, so its whole turnover goes to
            // exactly one row and the parts add up to the full account.
            for (int r : d->riadky) {
                bool pokryty = false;
                for (const Vyber& v : vyberyRiadkov.value(r))
                    if ((pokryty = v.obsahuje(u)))
                        break;
                if (pokryty) {
                    riadok = r;
                    break;
                }
            }
            out[riadok] += obrat(u, d->maDat);
        }
        return out;
    } catch (const std::exception& e) {
        // Has to throw, since no value is returned after it.
        rethrowWrappedPlain(e, trail("hodnotyRiadkov"));
    }
}

Knihy::Knihy(db::Connection& hodnoty, db::Connection& pravidla)
    : hodnoty_(hodnoty)
    , pravidla_(pravidla)
{
}

const QMap<int, double>& Knihy::riadky()
{
    // The flag is set only after the read succeeded, so a read that threw is tried again at the
    // next call. Once loaded, later changes in the books are not seen by this object.
    if (!nacitane_) {
        riadky_ = hodnotyRiadkov(hodnoty_, pravidla_);
        nacitane_ = true;
    }
    return riadky_;
}

// ---- the fill ----------------------------------------------------------------------------

void fillTabSheet1(Texty& texty)
{
    try {
        vykaz2013::naplnitHlavicku(texty);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, trail("fillTabSheet1"));
    }
}

void fillTabSheet2(Texty& texty, Knihy& knihy)
{
    try {
        fillStrana(2, texty, knihy, 1, 27);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, trail("fillTabSheet2"));
    }
}

// Needs page 2 done: row 47 adds row 26 from there to row 46.
void fillTabSheet3(Texty& texty, Knihy& knihy)
{
    try {
        fillStrana(3, texty, knihy, 28, 54);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, trail("fillTabSheet3"));
    }
}

// Needs page 3 done: row 59 reads rows 47 and 54, row 58 reads row 54 and row 61 reads row 51.
void fillTabSheet4(Texty& texty, Knihy& knihy)
{
    try {
        fillStrana(4, texty, knihy, 55, 61);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, trail("fillTabSheet4"));
    }
}

// Overwrites column 2 with amounts from last year's database. False means there is no such
// database and the column keeps what it had.
bool nacitatpredchUdaje(Texty& texty, db::Connection& tentoRok)
{
    try {
        // Closed when it goes, also after a failure.
        const std::unique_ptr<db::Connection> minulyRok = vykaz2013::otvoritMinulyRok();
        if (!minulyRok)
            return false;
        // The amounts come from last year's books, but the row definitions from this year's
        // database, so both columns share accounts out by the same rules. Declared after the
        // connection, it is also destroyed before it.
        Knihy knihy(*minulyRok, tentoRok);
        naplnitRiadky(texty, knihy, 2, kPrvyRiadok, kPoslednyRiadok, [&texty](int r) {
            if (r == 28)
                texty[QStringLiteral("Edit_DicStr3")] = texty.value(kDanIC);
            else if (r == 56)
                texty[QStringLiteral("Edit_DicStr4")] = texty.value(kDanIC);
        });
        return true;
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, trail("nacitatpredchUdaje"));
    }
}

// ---- the INI files -------------------------------------------------------------------------

QString iniHlavicky(int rok)
{
    return iniCesta(QStringLiteral("Str1"), rok);
}

// Read back a year later: setFromIniFile opens the file of the year before for the previous
// period.
QString iniRiadkov(int rok)
{
    return iniCesta(QString(), rok);
}

QString iniNahradene(int rok)
{
    return iniCesta(QStringLiteral("Nahradene"), rok);
}

void ulozitHlavicku(ini::IniFile& subor, const Texty& texty)
{
    for (const PoleHlavicky& p : kPolia) {
        // ObchodneMeno01 occurs once in kPolia, so the check box pairs are written once, just
        // ahead of the name.
        if (p.skupina == Skupina::Meno && QLatin1String(p.kluc) == QLatin1String("ObchodneMeno01")) {
            for (const Dvojica& d : kDvojice) {
                const QString kluc = QLatin1String(d.kluc);
                // With neither box checked nothing is written, and a value already in the file
                // stays. With both checked the first one counts.
                if (jeZaskrtnute(texty, d.prvy))
                    subor.writeString(kluc, kluc, QStringLiteral("1"));
                else if (jeZaskrtnute(texty, d.druhy))
                    subor.writeString(kluc, kluc, QStringLiteral("2"));
            }
        }
        subor.writeString(QLatin1String(p.sekcia), QLatin1String(p.kluc), texty.value(QLatin1String(p.box)));
    }
}

// The file only fills gaps: a box that already has a text keeps it. With the first name line
// filled and the second empty, the second is not taken from the file either, so lines of two
// different names cannot mix.
void nacitatHlavicku(const ini::IniFile& subor, Texty& texty)
{
    // Decided before any box is set, so that a group sees the boxes as they were.
    const bool skNace = skupinaPrazdna(Skupina::SkNace, texty);
    const bool meno = skupinaPrazdna(Skupina::Meno, texty);
    for (const PoleHlavicky& p : kPolia) {
        const QString box = QLatin1String(p.box);
        const bool naplnit = p.skupina == Skupina::SkNace ? skNace
            : p.skupina == Skupina::Meno                  ? meno
                                                          : texty.value(box).isEmpty();
        if (!naplnit)
            continue;
        const QString ulozene = subor.readString(QLatin1String(p.sekcia), QLatin1String(p.kluc));
        if (!ulozene.isEmpty())
            texty[box] = ulozene;
    }
    for (const Dvojica& d : kDvojice) {
        const qint64 n = celeCislo(subor.readString(QLatin1String(d.kluc), QLatin1String(d.kluc)));
        // A text that is no number arrives as 0 and checks the first box, just like 1. Other
        // numbers, such as 3, leave the pair as it is. Unlike the edit boxes, the pair is set even
        // if it already has a state.
        if (n != 0 && n != 1 && n != 2)
            continue;
        texty[QLatin1String(d.prvy)] = zaskrtnutie(n != 2);
        texty[QLatin1String(d.druhy)] = zaskrtnutie(n == 2);
    }
}

// The head comes from this year's file, the previous period from last year's. Returns an empty
// text, or the message about the rows whose stored sums are not valid.
QString setFromIniFile(Texty& texty)
{
    try {
        const int rok = CGlobalVar::instance().getUctovanyRokByInteger();
        nacitatHlavicku(ini::IniFile(iniHlavicky(rok)), texty);
        const ini::IniFile minulyRok(iniRiadkov(rok - 1));
        const QList<int> neplatne = nacitatPredchRok(minulyRok, texty);
        return neplatne.isEmpty() ? QString() : vzs::neplatneSumy(minulyRok.fileName(), neplatne);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, trail("setFromIniFile"));
    }
}

// Each file is written on its own and its failure collected, so a head that cannot be saved does
// not keep the rows from being saved. With an unfinished fill, the row file is written only if the
// previous period was open and zadane holds something; otherwise it is left alone.
QList<vykaz::Hlasenie> saveToIniFile(const Texty& texty, bool predchOtvoreny, bool naplnenieDokoncene,
                                     const Texty& zadane, const vykaz::PredchNahradene* ponechat)
{
    QList<vykaz::Hlasenie> chyby;
    const auto zapisat = [&chyby](const QString& cesta, const std::function<void(ini::IniFile&)>& obsah,
                                  const QString& neulozene) {
        try {
            ini::IniFile subor(cesta);
            subor.beginBatch();
            obsah(subor);
            subor.commit();
        } catch (const std::exception& e) {
            if (!neulozene.isEmpty()) {
                chyby << vykaz::neulozene(neulozene, e);
                return;
            }
            QString text;
            QString kod;
            if (!refusalOf(e, text, kod) || kod.isEmpty())
                chyby << vykaz::Hlasenie{platform::exceptionMessage(e), QStringLiteral("???")};
            else
                chyby << vykaz::Hlasenie{text, kod};
        }
    };
    const int rok = CGlobalVar::instance().getUctovanyRokByInteger();
    zapisat(iniHlavicky(rok), [&texty](ini::IniFile& f) { ulozitHlavicku(f, texty); }, QString());
    // Rows of a fill that failed would become next year's previous period:
    // of such a fill only what was typed over the previous period.
    if (naplnenieDokoncene)
        zapisat(
            iniRiadkov(rok),
            [&texty, predchOtvoreny, ponechat](ini::IniFile& f) {
                ulozitRiadky(f, texty, predchOtvoreny);
                // Runs after the rows are written and in the same batch, so it has the last word
                // on the keys it touches; null means there is nothing to put back.
                if (ponechat)
                    ponechat->vratit(f);
            },
            QStringLiteral("Sumy riadkov výkazu ziskov a strát vrátane súm zadaných ručne sa neuložili"));
    else if (predchOtvoreny && !zadane.isEmpty())
        zapisat(iniRiadkov(rok), [&zadane](ini::IniFile& f) { vzs::ulozitPredchZadane(f, zadane); },
                QStringLiteral("Sumy predchádzajúceho obdobia zadané ručne sa neuložili"));
    return chyby;
}

// Column 2 is written in layers, each over the one before: "0" from the walk, last year's INI
// file, last year's database, and, if the previous period is open, the amounts in this year's own
// file.
QString naplnit(Texty& texty, db::Connection& tentoRok, bool predchOtvoreny)
{
    fillTabSheet1(texty);
    // One object serves all three pages, so the chart is read once. This year's database supplies
    // both the amounts and the row definitions.
    Knihy knihy(tentoRok, tentoRok);
    fillTabSheet2(texty, knihy);
    fillTabSheet3(texty, knihy);
    fillTabSheet4(texty, knihy);
    QStringList spravy;
    // Has to follow the pages: their walk sets column 2 to "0" and would wipe out amounts read
    // earlier. The head boxes must be filled by then too, as only empty ones are taken from the
    // file.
    if (const QString s = setFromIniFile(texty); !s.isEmpty())
        spravy << s;
    // The result is not needed here: without last year's database the amounts from the INI file
    // simply stay.
    nacitatpredchUdaje(texty, tentoRok);
    if (predchOtvoreny) {
        try {
            const ini::IniFile tentoRokIni(iniRiadkov(CGlobalVar::instance().getUctovanyRokByInteger()));
            if (const QList<int> neplatne = nacitatPredchOtvoreny(tentoRokIni, texty); !neplatne.isEmpty())
                spravy << vzs::neplatneSumy(tentoRokIni.fileName(), neplatne);
        } catch (const std::exception& e) {
            rethrowWrappedPlain(e, trail("setFromIniFile"));
        }
    }
    // The files may have changed rows of column 2 after its sums were made. Column 1 needs no
    // second pass, its sums were completed during the walk.
    recalcColumn(texty, 2);
    return spravy.join(QLatin1Char('\n'));
}

} // namespace vzs2013
