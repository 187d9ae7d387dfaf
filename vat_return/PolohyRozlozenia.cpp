/*
 * Computes where the boxes and drawings of a return's two pages stand, from the table of rows,
 * marks and contacts in a Rozlozenie. Page 1 has fixed coordinates with a few choices by layout;
 * page 2 is stacked from the rows, top down, with a running y. Both append to their page of one
 * Zostava: input boxes to polia, headings, captions and lines to kresby. The order of polia is
 * kept when the pages are joined, so the order of the calls matters.
 */
#include "PolohyRozlozenia.h"

#include "RozlozenieDph.h"

#include <QHash>

namespace dpdph {
namespace {

using strany::Druh;
using strany::Kde;
using strany::Pole;

constexpr int kEditH = 24;
constexpr int kCheck = 18;
constexpr int kSuma = 150;          // an amount of 14 characters
constexpr int kNadpisH = 24;
// The columns must leave room for each other: a base box covers 540 to 690, its mark 698 to 716, a
// tax box 770 to 920 and its mark starts at 940.
constexpr int kStlpecZaklad = 540;  // page 2 base column
constexpr int kStlpecDan = 770;     // page 2 tax column
constexpr int kStlpecZnacka = 940;  // page 2 mark column
constexpr int kRozostup = 34;       // one row of page 2
// Follows from the heading at 176: 24 for the heading, 4 of gap, then 20 for the column captions
// make 224. Moving the heading means changing this too.
constexpr int kPrvyRiadok = 224;    // the top of the first row of page 2

QString rr(const QString& nazov)
{
    // Counts on the six characters of "Edit_r"; the rest serves as the row's caption, in the
    // formulas and in the name of its mark.
    return nazov.mid(6); // "Edit_r07" -> "07"
}

// The two tax numbers: page 1 takes them, page 2 repeats them.
void identifikacia(Strana& s, int strana, const char* dpid, const char* dic, int y)
{
    s.kresby.append({Kresba::Tag, QRect(40, y, 26, kEditH), QStringLiteral("SK")});
    Zostava::box(s, strana, QString::fromLatin1(dpid), QRect(70, y, 120, kEditH),
                 QStringLiteral("Identifikačné číslo pre daň (IČ DPH)"), Kde::Nad);
    Zostava::box(s, strana, QString::fromLatin1(dic), QRect(340, y, 120, kEditH),
                 QStringLiteral("Daňové identifikačné číslo (DIČ) / rodné číslo"), Kde::Nad);
}

void nadpis(Strana& s, int y, int sirka, const QString& text)
{
    // Leaves 32 on either side of the page, hence 64 off the width.
    s.kresby.append({Kresba::Nadpis, QRect(32, y, sirka - 64, kNadpisH), text});
}

bool maKontakt(const Rozlozenie& r, const QString& nazov)
{
    // One telling field is enough for the callers to decide which set of contact boxes a layout
    // has.
    for (const KontaktnePole& k : r.kontakty)
        if (k.nazov == nazov)
            return true;
    return false;
}

// Page 1: the boxes the layouts share with the 2025 return stay where that
// return has them.
void strana1(Zostava& z, const Rozlozenie& r)
{
    Strana& s = z.s1;
    const int sirka = kSirkaStrany1;
    nadpis(s, 104, sirka, QStringLiteral("I. Identifikácia daňového subjektu"));
    identifikacia(s, 1, "Edit_DPID", "Edit_DIC", 154);
    z.edit1("Edit_DanUradMeno", QRect(70, 212, 400, kEditH), QStringLiteral("Daňový úrad"));
    Zostava::box(s, 1, QStringLiteral("BitBtn_DanUrad"), QRect(478, 212, 24, kEditH), {}, Kde::Nikde, Druh::Tlacidlo);

    nadpis(s, 264, sirka, QStringLiteral("II. Druh daňového priznania"));
    // The checks sit 3 lower than the date boxes at 312, so that 18 high checks and 24 high boxes
    // share a middle line at 324.
    z.check1(QStringLiteral("CheckBox_DrPrRiad"), 50, 315, QStringLiteral("riadne"));
    z.check1(QStringLiteral("CheckBox_DrPrOprav"), 170, 315, QStringLiteral("opravné"));
    z.check1(QStringLiteral("CheckBox_DrPrDodatoc"), 300, 315, QStringLiteral("dodatočné"));
    // Drawn apart because it belongs to all three date boxes; their own captions go below them and
    // leave the space above free.
    s.kresby.append({Kresba::Popis, QRect(520, 294, 450, 16),
                     QStringLiteral("Dátum zistenia dôvodov na podanie dodatočného daňového priznania")});
    z.edit1("Edit_DodaDtDen", QRect(520, 312, 36, kEditH), QStringLiteral("deň"), Kde::Pod);
    z.edit1("Edit_DodaDtMes", QRect(572, 312, 36, kEditH), QStringLiteral("mesiac"), Kde::Pod);
    z.edit1("Edit_DodaDtRok", QRect(624, 312, 56, kEditH), QStringLiteral("rok"), Kde::Pod);

    nadpis(s, 384, sirka, QStringLiteral("III. Daňové priznanie podáva"));
    // Only the captions are kept here; which of these boxes appear, and in what order, comes from
    // the layout. A name not in the table would get an empty caption.
    static const QHash<QString, QString> popisPlatitela = {
        {QStringLiteral("CheckBox_PlatPridHod"), QStringLiteral("platiteľ dane")},
        {QStringLiteral("CheckBox_InaOsob"), QStringLiteral("registrovaná osoba")},
        {QStringLiteral("CheckBox_PovPod"), QStringLiteral("iná povinná osoba")},
        {QStringLiteral("CheckBox_zdanosobOdpDane"), QStringLiteral("zdaniteľná osoba")},
        {QStringLiteral("CheckBox_DanZastDovozTovar"), QStringLiteral("daňový zástupca pri dovoze tovaru")},
        {QStringLiteral("CheckBox_DanZastaaDovozTovar"), QStringLiteral("daňový zástupca podľa § 69aa")},
    };
    // Three boxes a column, in the order of DrPr2.
    for (int i = 0; i < r.druhPlatitela.size(); ++i) {
        const QString& nazov = r.druhPlatitela.at(i);
        // The fifth box (i = 4) stands at x 520, y 424 + 1 * 32 = 456. The grid holds six boxes: a
        // seventh would land on the fourth.
        z.check1(nazov, i < 3 ? 50 : 520, 424 + (i % 3) * 32, popisPlatitela.value(nazov));
    }
    s.kresby.append({Kresba::Ciara, QRect(44, 522, 926, 0), {}});
    z.check1(QStringLiteral("CheckBox_BezPovinnNarokOdpDan"), 50, 534,
             QStringLiteral("Nevznikla povinnosť platiť daň ani nárok na odpočítanie dane"));

    nadpis(s, 584, sirka, QStringLiteral("IV. Zdaňovacie obdobie"));
    z.edit1("Edit_ZdanDtMes", QRect(70, 634, 40, kEditH), QStringLiteral("mesiac"));
    z.edit1("Edit_ZdanStvrtRok", QRect(200, 634, 30, kEditH), QStringLiteral("štvrťrok"));
    z.edit1("Edit_ZdanDtRok", QRect(330, 634, 60, kEditH), QStringLiteral("rok"));

    nadpis(s, 688, sirka, QStringLiteral("V. Obchodné meno alebo názov"));
    // With the captions at the left the three lines can follow each other every 32, with 8 between
    // the boxes.
    z.edit1("Edit_ObchMeno01", QRect(70, 726, 400, kEditH), QStringLiteral("1."), Kde::Vlavo);
    z.edit1("Edit_ObchMeno02", QRect(70, 758, 400, kEditH), QStringLiteral("2."), Kde::Vlavo);
    z.edit1("Edit_ObchMeno03", QRect(70, 790, 400, kEditH), QStringLiteral("3."), Kde::Vlavo);

    nadpis(s, 840, sirka, QStringLiteral("VI. Adresa sídla alebo trvalého pobytu"));
    z.edit1("Edit_Ulica", QRect(70, 890, 300, kEditH), QStringLiteral("Ulica"));
    z.edit1("Edit_Cislo", QRect(390, 890, 90, kEditH), QStringLiteral("Číslo domu"));
    z.edit1("Edit_Psc", QRect(540, 890, 70, kEditH), QStringLiteral("PSČ"));
    z.edit1("Edit_Obec", QRect(630, 890, 300, kEditH), QStringLiteral("Obec"));
    // Before 2018 a prefix and a number of telephone and fax, no e-mail.
    if (maKontakt(r, QStringLiteral("Edit_FaxCislo"))) {
        z.edit1("Edit_TelPredCislo", QRect(70, 948, 60, kEditH), QStringLiteral("predčíslie"));
        z.edit1("Edit_TelCislo", QRect(150, 948, 120, kEditH), QStringLiteral("Telefónne číslo"));
        z.edit1("Edit_FaxPredcislo", QRect(320, 948, 60, kEditH), QStringLiteral("predčíslie"));
        z.edit1("Edit_FaxCislo", QRect(400, 948, 120, kEditH), QStringLiteral("Fax"));
    } else {
        // Edit_TelCislo exists in both branches, only wider and further left here, so code that
        // reads the number need not know the layout.
        z.edit1("Edit_TelCislo", QRect(70, 948, 140, kEditH), QStringLiteral("Telefónne číslo"));
        z.edit1("Edit_Email", QRect(240, 948, 340, kEditH), QStringLiteral("E-mail"));
    }

    nadpis(s, 1000, sirka, QStringLiteral("VII. Osoba oprávnená na podanie daňového priznania"));
    z.edit1("Edit_OpravnenaOsoba", QRect(70, 1050, 400, kEditH), QStringLiteral("Meno a priezvisko alebo názov"));
    // Asked separately from the fax above: the two groups of contacts are chosen independently.
    if (maKontakt(r, QStringLiteral("Edit_OprOsobTelPredCislo"))) {
        z.edit1("Edit_OprOsobTelPredCislo", QRect(70, 1108, 60, kEditH), QStringLiteral("predčíslie"));
        z.edit1("Edit_OprOsobTelCislo", QRect(150, 1108, 120, kEditH), QStringLiteral("Telefónne číslo"));
    } else {
        z.edit1("Edit_OprOsobTelCislo", QRect(70, 1108, 140, kEditH), QStringLiteral("Telefónne číslo"));
        z.edit1("Edit_OprOsobEmail", QRect(240, 1108, 340, kEditH), QStringLiteral("E-mail"));
    }

    nadpis(s, 1160, sirka, QStringLiteral("VIII. Vyhlásenie"));
    s.kresby.append({Kresba::Text, QRect(44, 1194, 920, 16),
                     QStringLiteral("Vyhlasujem, že údaje uvedené v daňovom priznaní sú správne a úplné.")});
    s.kresby.append({Kresba::Popis, QRect(70, 1226, 200, 16), QStringLiteral("Dátum")});
    z.edit1("Edit_DtDen", QRect(70, 1244, 36, kEditH), QStringLiteral("deň"), Kde::Pod);
    z.edit1("Edit_DtMes", QRect(122, 1244, 36, kEditH), QStringLiteral("mesiac"), Kde::Pod);
    z.edit1("Edit_DtRok", QRect(174, 1244, 56, kEditH), QStringLiteral("rok"), Kde::Pod);
    s.kresby.append({Kresba::Ramcek, QRect(520, 1226, 420, 120), QStringLiteral("Podpis")});
}

// The column a row is written in: its own, or for a derived row that of its
// first member.
Stlpec stlpecRiadku(const Rozlozenie& r, const RiadokRozlozenia& riadok)
{
    // Only a row without a VAT type is looked up as derived; one with a type keeps its own column.
    const Odvodeny* o = riadok.danTyp.isEmpty() ? r.odvodeny(riadok.nazov) : nullptr;
    if (!o || o->cleny.isEmpty())
        return riadok.stlpec;
    const RiadokRozlozenia* prvy = r.riadok(o->cleny.first().riadok);
    // The first member may be derived itself, so the search goes on until it meets a row with a
    // column of its own. A row that names itself first stops at once, but a longer circle of
    // derived rows must not occur, as the recursion would not end.
    return prvy && prvy != &riadok ? stlpecRiadku(r, *prvy) : riadok.stlpec;
}

QString vzorec(const QList<Clen>& cleny)
{
    QString out;
    for (const Clen& c : cleny) {
        // The sign stands before each member but the first: rows 07 and 08, the second negative,
        // give "r. 07 – r. 08".
        if (!out.isEmpty())
            out += c.znamienko < 0 ? QStringLiteral(" – ") : QStringLiteral(" + ");
        out += QStringLiteral("r. ") + rr(c.riadok);
    }
    return out;
}

QString popisRiadku(const Rozlozenie& r, const RiadokRozlozenia& riadok)
{
    // A VAT type takes precedence; the derived kinds are described only for rows without one, and
    // a row that is neither gets an empty text.
    if (!riadok.danTyp.isEmpty())
        return QStringLiteral("Typ DPH %1").arg(riadok.danTyp)
               + (riadok.bezZnamienka ? QStringLiteral(" (bez znamienka)") : QString());
    const Odvodeny* o = r.odvodeny(riadok.nazov);
    if (!o)
        return {};
    switch (o->druh) {
    case Odvodeny::Sucet:
        return QStringLiteral("Spolu (%1)").arg(vzorec(o->cleny));
    case Odvodeny::Kladna:
        return QStringLiteral("Vlastná daňová povinnosť");
    case Odvodeny::Zaporna:
        return QStringLiteral("Nadmerný odpočet");
    case Odvodeny::Rozdiel:
        return QStringLiteral("Vlastná daňová povinnosť na úhradu (%1)").arg(vzorec(o->cleny));
    }
    return {};
}

void hlavickaRiadkov(Strana& s, int y, int sirka, const QString& text, bool zaklad)
{
    nadpis(s, y, sirka, text);
    // Changes only the local copy: the caller has to move its own y past the heading and the
    // captions.
    y += kNadpisH + 4;
    if (zaklad)
        s.kresby.append(
            {Kresba::Stlpec, QRect(kStlpecZaklad - 20, y, kSuma + 40, 16), QStringLiteral("Základ dane (eur)")});
    // Each caption reaches 20 beyond its box on both sides, 750 to 940 over a box at 770 to 920,
    // so a centred text stays over the box.
    s.kresby.append({Kresba::Stlpec, QRect(kStlpecDan - 20, y, kSuma + 40, 16), QStringLiteral("Daň (eur)")});
    s.kresby.append({Kresba::Stlpec, QRect(kStlpecZnacka - 20, y, kCheck + 30, 16), QStringLiteral("Ozn.")});
}

// Page 2: one line per row, or per base and tax of one code; the balance
// under a heading of its own.
void strana2(Zostava& z, const Rozlozenie& r)
{
    Strana& s = z.s2;
    const int sirka = kSirkaStrany2;
    identifikacia(s, 2, "Edit_DPIDStr2", "Edit_DICStr2", 120);
    hlavickaRiadkov(s, 176, sirka, QStringLiteral("Základ dane a daň"), true);
    // Collected apart while the rows are laid out, then appended behind them.
    QList<Pole> znacky;
    int y = kPrvyRiadok;
    bool pas = false;
    // A row's mark right of its box: a base row's between the columns.
    const auto box = [&](const RiadokRozlozenia& riadok, int x, int boxY) {
        Zostava::box(s, 2, riadok.nazov, QRect(x, boxY, kSuma, kEditH), rr(riadok.nazov), Kde::Vlavo);
        const int xZnacky = x == kStlpecZaklad ? kStlpecZaklad + kSuma + 8 : kStlpecZnacka;
        // Only a mark the layout lists is placed: "Edit_r07" looks for "CheckBox_R07". It is
        // centred on the box, (24 - 18) / 2 = 3 below its top.
        if (r.znacky.contains(QStringLiteral("CheckBox_R") + rr(riadok.nazov)))
            znacky.append(Pole{2, QStringLiteral("CheckBox_R") + rr(riadok.nazov),
                               QRect(xZnacky, boxY + (kEditH - kCheck) / 2, kCheck, kCheck), {}, Kde::Nikde,
                               Druh::Check});
    };
    // Runs by index because a base and its tax use up two rows in one pass.
    for (int i = 0; i < r.riadky.size(); ++i) {
        const RiadokRozlozenia& riadok = r.riadky.at(i);
        const Odvodeny* o = r.odvodeny(riadok.nazov);
        // The row of the positive balance opens the second section. The 12 here and the 24 + 4 +
        // 20 after the heading push it down by 60.
        if (o && o->druh == Odvodeny::Kladna) {
            y += 12;
            hlavickaRiadkov(s, y, sirka, QStringLiteral("Vlastná daňová povinnosť a nadmerný odpočet"), false);
            y += kNadpisH + 4 + 20;
        }
        // Every second line gets a band, starting with the second. The switch is not reset at the
        // balance heading, so the alternation runs through it.
        if (pas)
            s.kresby.append({Kresba::Pas, QRect(40, y, sirka - 80, kRozostup), {}});
        pas = !pas;
        // Ends 60 before the base column, which leaves room for the row number at the left of the
        // box. A shared line carries the text of its base row.
        s.kresby.append({Kresba::Text, QRect(50, y, kStlpecZaklad - 50 - 60, kRozostup), popisRiadku(r, riadok)});
        const int boxY = y + (kRozostup - kEditH) / 2;
        const Stlpec stlpec = stlpecRiadku(r, riadok);
        box(riadok, stlpec == Stlpec::ZakladDane ? kStlpecZaklad : kStlpecDan, boxY);
        // The base and the tax of one code share a line.
        if (stlpec == Stlpec::ZakladDane && !riadok.danTyp.isEmpty() && i + 1 < r.riadky.size()) {
            // The pair is recognised only when the tax row follows its base directly in the
            // layout's table; otherwise each takes a line of its own.
            const RiadokRozlozenia& dalsi = r.riadky.at(i + 1);
            if (dalsi.danTyp == riadok.danTyp && dalsi.stlpec == Stlpec::SumaDPH) {
                box(dalsi, kStlpecDan, boxY);
                // The tax row is placed already; without this it would appear a second time on the
                // next line.
                ++i;
            }
        }
        // Once per line, not per row: a pair moves y by 34, not 68.
        y += kRozostup;
    }
    // The marks come after the rows: they are not tab stops.
    s.polia += znacky;
}

} // namespace

void Zostava::box(Strana& s, int strana, const QString& nazov, QRect rect, const QString& popis, Kde kde, Druh druh)
{
    // The order of the calls is the order of the list; nothing is sorted later.
    s.polia.append(Pole{strana, nazov, rect, popis, kde, druh});
}

void Zostava::edit1(const char* nazov, QRect rect, const QString& popis, Kde kde)
{
    // The name is taken as Latin-1, which suits the plain ASCII names; captions with Slovak
    // letters come as QString.
    box(s1, 1, QString::fromLatin1(nazov), rect, popis, kde);
}

void Zostava::check1(const QString& nazov, int x, int y, const QString& popis)
{
    box(s1, 1, nazov, QRect(x, y, kCheck, kCheck), popis, Kde::Vpravo, Druh::Check);
}

Zostava zostavaRozlozenia(const Rozlozenie& r)
{
    Zostava z;
    strana1(z, r);
    strana2(z, r);
    return z;
}

QSize velkostStrany(int strana)
{
    if (strana == 1)
        return {kSirkaStrany1, kVyskaStranyRozlozenia};
    if (strana == 2)
        return {kSirkaStrany2, kVyskaStranyRozlozenia};
    // Any other page number gives an invalid size (-1 by -1), which a caller can test with
    // isValid().
    return {};
}

QList<strany::Pole> poliaRozlozenia(const Rozlozenie& r)
{
    // The whole layout is built anew on each call, drawings included, though only the boxes are
    // returned, page 1 before page 2.
    const Zostava z = zostavaRozlozenia(r);
    return z.s1.polia + z.s2.polia;
}

QString vzorObrazkov(const Rozlozenie& r)
{
    // The second "%1" is added after arg() has run, because arg() would replace it with the year
    // as well. For 2021 the result is "Images/dpdph/2021/2021_DanPrizn-Str%1.jpg", with the page
    // number still to be filled in.
    return QStringLiteral("Images/dpdph/%1/%1_DanPrizn-Str").arg(r.rok) + QStringLiteral("%1.jpg");
}

} // namespace dpdph
