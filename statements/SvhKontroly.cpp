/*
 * Validates header boxes of a balance sheet form, recalculates its totals after an amount box is
 * left, and moves header and row values between the form and INI files. The form is held in a
 * Texty map from box name to text, which the recalculating and loading functions change in place,
 * while single checks only return a Verdikt with the outcome, message and box to focus. Static
 * tables drive the checks, sum chains and header keys. A row file carries a layout mark, tested
 * before amounts are taken from it, and possibly a second mark saying its previous-period amounts
 * were entered by hand.
 */
#include "SvhKontroly.h"

#include "ErrorTextU.h"
#include "IniFile.h"
#include "ServiceU.h"

#include <limits>

namespace svh {

namespace {

const QString kKodUdaja = QStringLiteral("001");
const QString kKodPoradia = QStringLiteral("072");
const QString kMesiacOd = QStringLiteral("Edit_MesiacOd");
const QString kMesiacDo = QStringLiteral("Edit_MesiacDo");
const QString kPedObdMesiacOd = QStringLiteral("Edit_PedObdMesiacOd");
const QString kPedObdMesiacDo = QStringLiteral("Edit_PedObdMesiacDo");
const QString kObchMeno01 = QStringLiteral("Edit_ObchMeno01");
const QString kObchMeno02 = QStringLiteral("Edit_ObchMeno02");

// A row box takes 11 characters; "0.00" of eight digits fills them.
constexpr qsizetype kZnakovSumy = 11;
// Without this bound "123456789" would fit into 11 characters, yet the same amount with ".00"
// needs 12.
constexpr qsizetype kCelychCifier = 8;

// ---- header checks ---------------------------------------------------------------

// A text of digits only as a number (large ones held at the top); -1 for
// anything else, the empty text included: "1a" is no number.
qint64 celeCislo(const QString& text)
{
    if (text.isEmpty() || !CService::IsDigit(text))
        return -1;
    constexpr qint64 strop = std::numeric_limits<int>::max();
    qint64 n = 0;
    // Clamping after each digit keeps n * 10 + 9 far inside qint64 for a text of any length;
    // "99999999999" ends as 2147483647 and stays there.
    for (const QChar c : text)
        n = qMin(strop, n * 10 + (c.unicode() - '0'));
    return n;
}

// A text as a whole number where anything else counts 0.
qint64 celeAleboNula(const QString& text)
{
    // Turns the -1 of celeCislo() into 0, so callers that compare or count need no separate case
    // for empty or mixed text.
    return qMax<qint64>(0, celeCislo(text));
}

enum class Pravidlo {
    Dlzka, // od to po characters
    Cislo, // a whole number from od to po
    Meno,  // either name line of od to po characters
};

// Equals the ceiling celeCislo() clamps to, so a number with any count of digits still passes n <=
// po; for lengths it is simply out of reach.
constexpr int kBezHranice = std::numeric_limits<int>::max();

// One row of the check table. The meaning of od and po depends on pravidlo: a length for Dlzka and
// Meno, a numeric value for Cislo; both ends are inclusive.
struct Kontrola {
    const char* box;
    Pravidlo pravidlo;
    int od;
    int po;
    bool doplnit; // one character passed gets a leading "0"
    // Put in front of the error message. It holds UTF-8 bytes with Slovak letters, so it has to be
    // converted with fromUtf8(), unlike the ASCII box names, which go through QLatin1String.
    const char* popis;
};

// The checked header boxes in the order of their dispatch; both name lines
// share one check.
const Kontrola kKontroly[] = {
    {"Edit_Den01", Pravidlo::Dlzka, 1, 2, true, "Dňa: "},
    {"Edit_Mesiac01", Pravidlo::Dlzka, 1, 2, true, "Dňa: "},
    {"Edit_Rok01", Pravidlo::Dlzka, 1, 2, true, "Dňa: "},
    {"Edit_MesiacOd", Pravidlo::Cislo, 1, 12, true, "Za obdobie - Mesiac: "},
    {"Edit_RokOd", Pravidlo::Cislo, 0, kBezHranice, true, "Za obdobie - Rok: "},
    {"Edit_MesiacDo", Pravidlo::Cislo, 1, 12, true, "Za obdobie - Mesiac: "},
    {"Edit_RokDo", Pravidlo::Cislo, 0, kBezHranice, true, "Za obdobie - Rok: "},
    {"Edit_ObchMeno01", Pravidlo::Meno, 1, 37, false, "'Obchodné meno: ' "},
    {"Edit_ObchMeno02", Pravidlo::Meno, 1, 37, false, "'Obchodné meno: ' "},
    {"Edit_Cislo", Pravidlo::Dlzka, 1, kBezHranice, false, "Číslo: "},
    {"Edit_Psc", Pravidlo::Dlzka, 1, 6, false, "PSČ: "},
    {"Edit_Obec", Pravidlo::Dlzka, 1, 31, false, "Obec: "},
    {"Edit_ZostavenyDen", Pravidlo::Dlzka, 1, 2, true, "Zostavená dňa: "},
    {"Edit_ZostavenyMesiac", Pravidlo::Dlzka, 1, 2, true, "Zostavená dňa: "},
    {"Edit_ZostavenyRok", Pravidlo::Dlzka, 2, 2, false, "Zostavená dňa: "},
};

// Ignores letter case, so the caller's spelling may differ from the table's. The pointer refers to
// the static table and needs no freeing; nullptr means the box has no check.
const Kontrola* najdiKontrolu(const QString& nazov)
{
    for (const Kontrola& k : kKontroly)
        if (nazov.compare(QLatin1String(k.box), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

bool dlzkaMedzi(const QString& text, int od, int po)
{
    return text.size() >= od && text.size() <= po;
}

// Decides by the rule alone and changes nothing. The Meno rule ignores the text argument and reads
// both name boxes from texty, so leaving either one judges the pair.
bool prejde(const Kontrola& k, const QString& text, const Texty& texty)
{
    switch (k.pravidlo) {
    case Pravidlo::Dlzka:
        return dlzkaMedzi(text, k.od, k.po);
    case Pravidlo::Cislo: {
        const qint64 n = celeCislo(text);
        // The years have od = 0, which still rejects empty or mixed text because celeCislo() gives
        // -1 for it. For a month "12" passes, "13" and "0" do not.
        return n >= k.od && n <= k.po;
    }
    case Pravidlo::Meno:
        return dlzkaMedzi(texty.value(kObchMeno01), k.od, k.po) || dlzkaMedzi(texty.value(kObchMeno02), k.od, k.po);
    }
    return false;
}

Verdikt zamietnute(const QString& text, const QString& sprava, const QString& kod, const QString& fokus)
{
    return Verdikt{false, text, sprava, kod, fokus};
}

// Compares two boxes as numbers, so "9" and "09" are equal and equal months pass. Anything not a
// number counts 0: an empty start passes against any end, while "5" against an empty end is
// refused because 5 > 0. A refusal sends the focus to the starting box.
Verdikt poradie(const Texty& texty, const QString& od, const QString& po, const QString& nazovOd,
                const QString& nazovDo)
{
    const QString text = texty.value(od);
    if (celeAleboNula(text) <= celeAleboNula(texty.value(po)))
        return Verdikt{true, text, {}, {}, {}};
    QString sprava = CErrorText::instance().getErrorMsg(72);
    // The message text carries the placeholders #1 and #2 for the captions of the two boxes.
    sprava.replace(QStringLiteral("#1"), nazovOd);
    sprava.replace(QStringLiteral("#2"), nazovDo);
    return zamietnute(text, sprava + QStringLiteral("!!!"), kKodPoradia, od);
}

// ---- recalculation -----------------------------------------------------------------

struct Retazec {
    // Both ends are inclusive and the ranges do not overlap, so retazec() can stop at the first
    // match. A new range must keep to that.
    int od;
    int po;
    QList<int> sucty;
};

// The sum rows above each range of leaf rows, nearest first.
const QList<Retazec>& retazce()
{
    static const QList<Retazec> r{
        {4, 10, {3, 2, 1}},         {12, 20, {11, 2, 1}},       {22, 32, {21, 2, 1}},
        {35, 40, {34, 33, 1}},      {43, 45, {42, 41, 33, 1}},  {46, 52, {41, 33, 1}},
        {55, 57, {54, 53, 33, 1}},  {58, 65, {53, 33, 1}},      {67, 70, {66, 33, 1}},
        {72, 73, {71, 33, 1}},      {75, 78, {74, 1}},          {82, 84, {81}},
        {88, 89, {87}},             {91, 92, {90}},             {94, 96, {93}},
        {98, 99, {97}},             {104, 106, {103, 102, 101}}, {107, 117, {102, 101}},
        {119, 120, {118, 101}},     {121, 121, {101}},          {124, 126, {123, 122, 101}},
        {127, 135, {122, 101}},     {137, 138, {136, 101}},     {139, 140, {101}},
        {142, 145, {141}},
    };
    return r;
}

// Profit or loss, equity, and the total of equity and liabilities: last after
// every change, so that row 079 keeps equal to row 001.
const int kZaverRetazca[] = {100, 80, 79};

// A box's value as "0.00" shows it.
double zobrazene(const Texty& texty, const QString& nazov)
{
    // Goes through the text form on purpose: the result is the rounded amount, so a difference of
    // two such values agrees with the figures on the form.
    return hodnota(format00(hodnota(texty.value(nazov))));
}

// ---- INI files -------------------------------------------------------------------

// How stored header values go into boxes: each alone when empty, or the
// whole group only when all its boxes are empty.
enum class Skupina { Sam, SkNace, Meno };

// Ties a header box to its INI section and key. The same table serves saving and loading, so a
// changed key here affects both and stops values in existing files from being found.
struct PoleHlavicky {
    const char* sekcia;
    const char* kluc;
    const char* box;
    Skupina skupina;
};

// In the order written; the kinds follow SK NACE.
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
    {"OznObchReg", "OznObchReg1", "Edit_OznObchReg1", Skupina::Sam},
    {"OznObchReg", "OznObchReg2", "Edit_OznObchReg2", Skupina::Sam},
    {"Telefon", "TelCislo", "Edit_TelCislo", Skupina::Sam},
    {"Fax", "FaxCislo", "Edit_FaxCislo", Skupina::Sam},
    {"Mail", "Mail", "Edit_Mail", Skupina::Sam},
};

// A kind: its section and key (same name) and its boxes, the value 1, 2, 3
// naming the first, second, third.
struct Druh {
    const char* kluc;
    // Position matters: the stored value is the index plus one, so reordering the boxes would
    // change the meaning of saved files.
    QList<const char*> boxy;
};

const QList<Druh>& druhy()
{
    static const QList<Druh> d{
        {"UctZ1", {"CheckBox_Riadna", "CheckBox_Mimoriadna", "CheckBox_Priebezna"}},
        {"UctZ2", {"CheckBox_Zost", "CheckBox_Schv"}},
    };
    return d;
}

// Stores the first ticked box of a kind, for example "2" for CheckBox_Schv under UctZ2. With no
// box ticked nothing is written, and a value already in the file stays.
void ulozitDruhy(ini::IniFile& subor, const Zaskrtnutia& zaskrtnute)
{
    for (const Druh& d : druhy()) {
        for (int i = 0; i < d.boxy.size(); ++i) {
            if (zaskrtnute.value(QLatin1String(d.boxy.at(i)), false)) {
                subor.writeString(QLatin1String(d.kluc), QLatin1String(d.kluc), QString::number(i + 1));
                break;
            }
        }
    }
}

void nacitatDruhy(const ini::IniFile& subor, Zaskrtnutia& zaskrtnute)
{
    for (const Druh& d : druhy()) {
        qint64 n = celeAleboNula(subor.readString(QLatin1String(d.kluc), QLatin1String(d.kluc), QStringLiteral("0")));
        // A missing key, a zero and a text that is no number all arrive here as 0 and select the
        // first box.
        if (n == 0)
            n = 1;
        // A value beyond the list, such as 3 for UctZ2 with its two boxes, leaves the ticks of
        // that kind as they were.
        if (n > d.boxy.size())
            continue;
        // Sets every box of the kind, not just the chosen one, so exactly one of them ends up
        // ticked.
        for (int i = 0; i < d.boxy.size(); ++i)
            zaskrtnute[QLatin1String(d.boxy.at(i))] = i + 1 == n;
    }
}

bool skupinaPrazdna(Skupina s, const Texty& texty)
{
    for (const PoleHlavicky& p : kPolia)
        if (p.skupina == s && !texty.value(QLatin1String(p.box)).isEmpty())
            return false;
    return true;
}

QString sekciaRiadku(int riadok)
{
    // Pads to three digits: row 7 is section "R007". Saving and loading both build the name here
    // and so agree on it.
    return QStringLiteral("R%1").arg(riadok, 3, 10, QLatin1Char('0'));
}

const QString kVzor = QStringLiteral("Vzor");
const QString kVzorRok = QStringLiteral("Rok");
const QString kVzorPredch = QStringLiteral("Predch");
const QString kPredchZadane = QStringLiteral("zadane");

// The current-period column a row stores: Netto2 of assets, Bezne of the rest.
QString stlpecBezny(int riadok, const RiadkySuboru& vzor)
{
    return riadok <= vzor.poslednyAktivny ? QStringLiteral("Netto2") : QStringLiteral("Bezne");
}

// The previous-period counterpart of stlpecBezny(). The split follows the given layout's last
// asset row, not a fixed one.
QString stlpecPredchVzoru(int riadok, const RiadkySuboru& vzor)
{
    return riadok <= vzor.poslednyAktivny ? QStringLiteral("Netto3") : QStringLiteral("Predch");
}

// A stored amount, empty when it is none a box would take (its row noted):
// a damaged file never gives a number of its own.
QString ulozenaSuma(const ini::IniFile& subor, const QString& sekcia, const QString& kluc, int riadok,
                    QList<int>& neplatne)
{
    // A key stored with an empty text also fails jeSuma(), so its row is noted like a damaged one.
    const QString text = subor.readString(sekcia, kluc);
    if (jeSuma(text))
        return text;
    neplatne << riadok;
    return QString();
}

} // namespace

// ---- amounts -------------------------------------------------------------------------

bool jeSuma(const QString& text)
{
    // The minus sign is taken off before the length is measured, so "-12345678.00" passes although
    // it has 12 characters.
    const QStringView t = text.startsWith(QLatin1Char('-')) ? QStringView(text).mid(1) : QStringView(text);
    if (t.isEmpty() || t.size() > kZnakovSumy)
        return false;
    const auto cislica = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype cele = 0;
    while (cele < t.size() && cislica(t.at(cele)))
        ++cele;
    // At least one digit must precede the point: ".50" is refused, "0.50" accepted.
    if (cele < 1 || cele > kCelychCifier)
        return false;
    if (cele == t.size())
        return true;
    if (t.at(cele) != QLatin1Char('.'))
        return false;
    // The number of decimals is limited only by the total length. "1.234" passes and so does "5.",
    // with nothing after the point.
    for (qsizetype i = cele + 1; i < t.size(); ++i)
        if (!cislica(t.at(i)))
            return false;
    return true;
}

// ---- header checks ---------------------------------------------------------------

bool jeKontrolovany(const QString& nazov)
{
    return najdiKontrolu(nazov) != nullptr;
}

// Checks one header box without storing anything. A box missing from the table passes with its
// text unchanged. On success the returned text may be padded, "5" becoming "05", and the caller
// has to write it back for the form to show it.
Verdikt checkEditStrana1(const QString& nazov, const Texty& texty)
{
    const Kontrola* k = najdiKontrolu(nazov);
    if (!k)
        return Verdikt{true, texty.value(nazov), {}, {}, {}};
    // The lookup ignores case, so the table's spelling, not the caller's, is used as the key into
    // texty from here on.
    const QString box = QLatin1String(k->box);
    const QString text = texty.value(box);
    if (!prejde(*k, text, texty)) {
        const QString sprava =
            QString::fromUtf8(k->popis) + CErrorText::instance().getErrorMsg(1) + QStringLiteral("!!!");
        // Both name lines share one rule, so a failure always points to the first line, even when
        // the second was being left.
        return zamietnute(text, sprava, kKodUdaja, k->pravidlo == Pravidlo::Meno ? kObchMeno01 : box);
    }
    const bool doplnit = k->doplnit && text.size() == 1;
    return Verdikt{true, doplnit ? CService::fillOustartText(QStringLiteral("0"), text, 2) : text, {}, {}, {}};
}

Verdikt checkMesiacOdDo(const Texty& texty)
{
    return poradie(texty, kMesiacOd, kMesiacDo, QStringLiteral("Mesiac od"), QStringLiteral("Mesiac do"));
}

Verdikt checkPedObdMesiacOdDo(const Texty& texty)
{
    return poradie(texty, kPedObdMesiacOd, kPedObdMesiacDo, QStringLiteral("Predchádz. Mesiac od"),
                   QStringLiteral("Predchádz. Mesiac do"));
}

// Runs the month checks in a fixed order and returns the first refusal. Each month must be valid
// by itself before the two are compared, otherwise a text that is no number would enter the
// comparison as 0.
Verdikt skontrolovatObdobie(Texty& texty)
{
    const Verdikt od = checkEditStrana1(kMesiacOd, texty);
    if (!od.ok)
        return od;
    const Verdikt po = checkEditStrana1(kMesiacDo, texty);
    if (!po.ok)
        return po;
    // Both comparisons are evaluated while the list is built; if both fail, the one for the
    // current period is reported.
    for (const Verdikt& v : {checkMesiacOdDo(texty), checkPedObdMesiacOdDo(texty)})
        if (!v.ok)
            return v;
    // The padded months are stored only after all checks have passed, so a refusal leaves texty
    // untouched.
    texty[kMesiacOd] = od.text;
    texty[kMesiacDo] = po.text;
    return {};
}

// ---- recalculation -----------------------------------------------------------------

const QList<int>& retazec(int riadok)
{
    static const QList<int> ziadny;
    for (const Retazec& r : retazce())
        if (riadok >= r.od && riadok <= r.po)
            return r.sucty;
    return ziadny;
}

// Recomputes what depends on one amount box. Leaving a box of row 5 rounds it, then sums rows 3, 2
// and 1, then 100, 80 and 79. Names without an amount column and sum rows are ignored, since
// totals are not typed in.
void prepocitatPoOpusteni(const QString& nazov, Texty& texty)
{
    const int riadok = riadokMena(nazov);
    const QString stlpec = stlpecMena(nazov);
    if (stlpec.isEmpty() || jeSucet(riadok))
        return;
    // Rounded first, so that every total adds what the box shows.
    const QString box = nazovBoxu(riadok, stlpec);
    texty[box] = format00(hodnota(texty.value(box)));
    for (int r : retazec(riadok))
        setSumRiadok(r, texty);
    for (int r : kZaverRetazca)
        setSumRiadok(r, texty);
    if (jeAktivum(riadok)) {
        // Net is gross less correction, both as shown: "100.00" and "30.00" give "70.00". Whatever
        // Netto2 held before is replaced.
        const double netto = zobrazene(texty, nazovBoxu(riadok, QStringLiteral("Brutto")))
            - zobrazene(texty, nazovBoxu(riadok, QStringLiteral("Korekcia")));
        texty[nazovBoxu(riadok, QStringLiteral("Netto2"))] = format00(netto);
    }
}

// ---- the INI files -------------------------------------------------------------------

void ulozitHlavicku(ini::IniFile& subor, const Texty& texty, const Zaskrtnutia& zaskrtnute)
{
    bool druhyZapisane = false;
    for (const PoleHlavicky& p : kPolia) {
        // The kinds are not in kPolia, so they are slotted in just before the first name line; the
        // flag keeps the second name line from writing them again.
        if (!druhyZapisane && p.skupina == Skupina::Meno) {
            ulozitDruhy(subor, zaskrtnute);
            druhyZapisane = true;
        }
        subor.writeString(QLatin1String(p.sekcia), QLatin1String(p.kluc), texty.value(QLatin1String(p.box)));
    }
}

// Fills only empty boxes, so what the user has typed wins over the file. If just the second name
// line is filled, neither line is loaded, which avoids mixing two names. The check boxes are
// different: they are set from the file whatever their state.
void nacitatHlavicku(const ini::IniFile& subor, Texty& texty, Zaskrtnutia& zaskrtnute)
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
        // An empty or missing value is skipped, so it creates no entry in texty.
        if (!ulozene.isEmpty())
            texty[box] = ulozene;
    }
    nacitatDruhy(subor, zaskrtnute);
}

const RiadkySuboru& riadkySuboru2014()
{
    static const RiadkySuboru r{kPoslednyRiadok, kPoslednyAktivny, QStringLiteral("2014")};
    return r;
}

bool jeSuborVzoru(const ini::IniFile& subor, const RiadkySuboru& vzor)
{
    // A file without the mark is accepted for whichever layout the caller asks about; only a mark
    // naming another layout is refused.
    if (!subor.valueExists(kVzor, kVzorRok))
        return true;
    return subor.readString(kVzor, kVzorRok) == vzor.vzor;
}

void ulozitRiadky(ini::IniFile& subor, const Texty& texty, bool predchOtvoreny)
{
    ulozitRiadky(subor, texty, predchOtvoreny, riadkySuboru2014());
}

// Writes the layout mark and the current-period column of every row. The previous-period column is
// written only when it is open for entry.
void ulozitRiadky(ini::IniFile& subor, const Texty& texty, bool predchOtvoreny, const RiadkySuboru& vzor)
{
    subor.writeString(kVzor, kVzorRok, vzor.vzor);
    for (int r = kPrvyRiadok; r <= vzor.posledny; ++r) {
        const QString sekcia = sekciaRiadku(r);
        const QString bezny = stlpecBezny(r, vzor);
        subor.writeString(sekcia, bezny, texty.value(nazovBoxu(r, bezny)));
        const QString predch = stlpecPredchVzoru(r, vzor);
        if (predchOtvoreny)
            subor.writeString(sekcia, predch, texty.value(nazovBoxu(r, predch)));
        else if (subor.valueExists(sekcia, predch))
            subor.deleteKey(sekcia, predch);
    }
}

QList<int> nacitatPredchRok(const ini::IniFile& minulyRok, Texty& texty)
{
    return nacitatPredchRok(minulyRok, texty, riadkySuboru2014());
}

// Last year's current column becomes this year's previous column: for an asset row, Netto2 in the
// file goes to the Netto3 box. Every row is overwritten. A missing key, or a file of another
// layout, gives "0"; a damaged amount gives an empty box and its row number in the returned list.
QList<int> nacitatPredchRok(const ini::IniFile& minulyRok, Texty& texty, const RiadkySuboru& vzor)
{
    // Another layout's rows would land in the wrong rows.
    const bool citat = jeSuborVzoru(minulyRok, vzor);
    QList<int> neplatne;
    for (int r = kPrvyRiadok; r <= vzor.posledny; ++r) {
        const QString sekcia = sekciaRiadku(r);
        const QString bezny = stlpecBezny(r, vzor);
        QString text = QStringLiteral("0");
        if (citat && minulyRok.valueExists(sekcia, bezny))
            text = ulozenaSuma(minulyRok, sekcia, bezny, r, neplatne);
        texty[nazovBoxu(r, stlpecPredchVzoru(r, vzor))] = text;
    }
    return neplatne;
}

QList<int> nacitatPredchOtvoreny(const ini::IniFile& tentoRok, Texty& texty)
{
    return nacitatPredchOtvoreny(tentoRok, texty, riadkySuboru2014());
}

// Takes over only rows whose previous-period key exists; the others keep their text. A file of
// another layout changes nothing and reports no damaged rows.
QList<int> nacitatPredchOtvoreny(const ini::IniFile& tentoRok, Texty& texty, const RiadkySuboru& vzor)
{
    QList<int> neplatne;
    if (!jeSuborVzoru(tentoRok, vzor))
        return neplatne;
    for (int r = kPrvyRiadok; r <= vzor.posledny; ++r) {
        const QString sekcia = sekciaRiadku(r);
        const QString predch = stlpecPredchVzoru(r, vzor);
        if (tentoRok.valueExists(sekcia, predch))
            texty[nazovBoxu(r, predch)] = ulozenaSuma(tentoRok, sekcia, predch, r, neplatne);
    }
    return neplatne;
}

// Saves all rows, then removes the previous-period keys that need not be kept, so the remaining
// ones are amounts that differ from the books. The mark written here lets nacitatPredchZadany()
// apply them without comparing.
void ulozitRiadkyZadane(ini::IniFile& subor, const Texty& texty, const Texty& predchZKnih)
{
    const RiadkySuboru& vzor = riadkySuboru2014();
    ulozitRiadky(subor, texty, true, vzor);
    subor.writeString(kVzor, kVzorPredch, kPredchZadane);
    for (int r = kPrvyRiadok; r <= vzor.posledny; ++r) {
        const QString predch = stlpecPredchVzoru(r, vzor);
        const QString box = nazovBoxu(r, predch);
        // Sums follow their rows.
        const auto zKnih = predchZKnih.constFind(box);
        // The comparison is by text, so "5" against "5.00" counts as different and is kept, as is
        // a row the books have no entry for.
        if ((jeSucet(r) || (zKnih != predchZKnih.cend() && *zKnih == texty.value(box)))
            && subor.valueExists(sekciaRiadku(r), predch))
            subor.deleteKey(sekciaRiadku(r), predch);
    }
}

QString neulozeneRiadky()
{
    return QStringLiteral("Sumy riadkov súvahy vrátane súm zadaných ručne sa neuložili");
}

// Updates only the previous-period amounts and leaves the current column alone. With vsetky the
// map is taken as the complete set, so keys missing from it are deleted; without it they stay.
PredchZadane ulozitLenPredchZadane(ini::IniFile& subor, const Texty& zadane, bool vsetky)
{
    const RiadkySuboru& vzor = riadkySuboru2014();
    if (!jeSuborVzoru(subor, vzor))
        return PredchZadane::InyVzor;
    bool oznacit = vsetky || subor.readString(kVzor, kVzorPredch) == kPredchZadane;
    if (!oznacit) {
        oznacit = true;
        // An unmarked file may be marked only if it holds no previous-period key at all, since
        // existing ones could come from the books. This has to run before the loop below, whose
        // own writes would otherwise be found here.
        for (int r = kPrvyRiadok; r <= vzor.posledny && oznacit; ++r)
            oznacit = !subor.valueExists(sekciaRiadku(r), stlpecPredchVzoru(r, vzor));
    }
    bool zmena = false;
    for (int r = kPrvyRiadok; r <= vzor.posledny; ++r) {
        const QString sekcia = sekciaRiadku(r);
        const QString predch = stlpecPredchVzoru(r, vzor);
        const auto z = zadane.constFind(nazovBoxu(r, predch));
        if (z != zadane.cend()) {
            // Writing only real differences lets the result tell Ulozene from BezZmeny.
            if (!subor.valueExists(sekcia, predch) || subor.readString(sekcia, predch) != *z) {
                subor.writeString(sekcia, predch, *z);
                zmena = true;
            }
        } else if (vsetky && subor.valueExists(sekcia, predch)) {
            subor.deleteKey(sekcia, predch);
            zmena = true;
        }
    }
    if (zmena && oznacit) {
        subor.writeString(kVzor, kVzorRok, vzor.vzor);
        subor.writeString(kVzor, kVzorPredch, kPredchZadane);
    }
    return zmena ? PredchZadane::Ulozene : PredchZadane::BezZmeny;
}

// Variant for a given layout: it adds or replaces amounts but deletes none, skips texts that are
// not amounts, and sets only the layout mark, not the mark for amounts entered by hand.
PredchZadane ulozitPredchZadane(ini::IniFile& subor, const Texty& zadane, const RiadkySuboru& vzor)
{
    if (!jeSuborVzoru(subor, vzor))
        return PredchZadane::InyVzor;
    bool zmena = false;
    for (int r = kPrvyRiadok; r <= vzor.posledny; ++r) {
        const QString sekcia = sekciaRiadku(r);
        const QString predch = stlpecPredchVzoru(r, vzor);
        const auto z = zadane.constFind(nazovBoxu(r, predch));
        if (z == zadane.cend() || !jeSuma(*z))
            continue;
        if (!subor.valueExists(sekcia, predch) || subor.readString(sekcia, predch) != *z) {
            subor.writeString(sekcia, predch, *z);
            zmena = true;
        }
    }
    if (zmena)
        subor.writeString(kVzor, kVzorRok, vzor.vzor);
    return zmena ? PredchZadane::Ulozene : PredchZadane::BezZmeny;
}

QString textPredchInehoVzoru(const QString& subor)
{
    return QStringLiteral("Sumy predchádzajúceho obdobia zadané ručne sa neuložili: výpočet súvahy sa nedokončil a "
                          "súbor %1 patrí inému vzoru súvahy. Zadajte ich znova po úspešnom výpočte.")
        .arg(subor);
}

// In a marked file the stored amounts win over texty. In an unmarked one they only fill rows whose
// amount is 0, and differing amounts are appended to nevzate, which may be null. The returned list
// names rows with damaged amounts.
QList<int> nacitatPredchZadany(const ini::IniFile& tentoRok, Texty& texty, QList<std::pair<int, QString>>* nevzate)
{
    if (tentoRok.readString(kVzor, kVzorPredch) == kPredchZadane)
        return nacitatPredchOtvoreny(tentoRok, texty);
    // The file is read into a copy, so that stored and present amounts can be compared row by row
    // before texty is changed.
    Texty ulozene = texty;
    const QList<int> neplatne = nacitatPredchOtvoreny(tentoRok, ulozene);
    for (int r = kPrvyRiadok; r <= kPoslednyRiadok; ++r) {
        const QString box = nazovBoxu(r, stlpecPredch(r));
        if (jeSucet(r))
            continue;
        const QString ulozena = ulozene.value(box);
        if (hodnota(texty.value(box)) == 0) {
            // For a row without a stored key the copy still holds the present text, so this
            // changes nothing; a damaged amount leaves the box empty.
            texty[box] = ulozena;
        } else if (nevzate && jeSuma(ulozena) && centy(hodnota(ulozena)) != centy(hodnota(texty.value(box)))) {
            // Typed by the user or the books' under codes since changed:
            // which, the file cannot tell.
            *nevzate << std::pair<int, QString>{r, format00(hodnota(ulozena))};
        }
    }
    return neplatne;
}

} // namespace svh
