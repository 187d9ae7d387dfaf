/*
 * Describes the three pages of the 2025 VAT return once, as a list of boxes and a list of printed
 * parts, and serves everything else from that description. The strana functions fill a Zostava,
 * zostav turns it into one layout, and rozlozenie keeps that layout for the life of the program.
 * From it come the field list and positions for callers, the drawn page images and the XML report
 * template, so a box moved in the description moves in all of them. Coordinates are page pixels;
 * only the template converts them to millimetres.
 */
#include "StranyDph2025.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>

namespace dpdph {
namespace {

// Where a box's label sits on the page image.
enum class Kde { Nad, Pod, Vpravo, Vlavo, Nikde };
enum class Druh { Edit, Check, Combo, Tlacidlo };

struct Box {
    Pole pole;
    Kde kde;
    Druh druh;
};

// Printed parts of a page that carry no control.
enum class Ozdoba { Nadpis, Text, Popis, Tag, Stlpec, Ciara, Pas, Ramcek };

// Painted in list order, so a part that must lie under another has to be appended first, as a row
// band is before its text.
struct Kresba {
    int strana;
    Ozdoba druh;
    QRect rect;
    QString text;
};

struct Rozlozenie {
    QList<Box> boxy;
    QList<Kresba> kresby;
    // The pole of every entry in boxy, in the same order, filled once boxy is complete.
    QList<Pole> polia;
    QHash<QString, QString> popisyRiadkov; // "Edit_r01" -> the row's text
};

constexpr int kEditH = 24;
constexpr int kCheck = 18;
constexpr int kSuma = 150;          // an amount of 14 characters
constexpr int kVlavo = 32;          // section headings span the frame
constexpr int kSirkaPasu = 952;
constexpr int kNadpisH = 24;

// Collects the pages while they are described. Row marks go to a list of their own, and zostav
// joins them to the boxes at the end; until then r is not complete.
class Zostava {
public:
    Rozlozenie r;
    QList<Box> znacky; // row marks, listed after every edit

    void box(int strana, const QString& nazov, QRect rect, const QString& popis, Kde kde, Druh druh = Druh::Edit)
    {
        r.boxy.append({Pole{strana, nazov, rect, popis}, kde, druh});
    }
    void box(int strana, const char* nazov, QRect rect, const QString& popis, Kde kde, Druh druh = Druh::Edit)
    {
        box(strana, QString::fromLatin1(nazov), rect, popis, kde, druh);
    }
    void check(int strana, const char* nazov, int x, int y, const QString& popis, Kde kde = Kde::Vpravo)
    {
        box(strana, nazov, QRect(x, y, kCheck, kCheck), popis, kde, Druh::Check);
    }
    void kresba(int strana, Ozdoba druh, QRect rect, const QString& text = {})
    {
        r.kresby.append({strana, druh, rect, text});
    }
    // Headings and row bands start on the 8-pixel grid of JPEG blocks: a
    // colour edge inside a block costs far more than one on its border.
    static int naMriezku(int y) { return (y + 7) / 8 * 8; }
    void nadpis(int strana, int y, const QString& text)
    {
        // Callers start on a multiple of 8 or round with naMriezku, which rounds up: 262 gives
        // (262 + 7) / 8 * 8 = 264, and 840 stays 840. The check runs in debug builds only.
        Q_ASSERT(y % 8 == 0);
        kresba(strana, Ozdoba::Nadpis, QRect(kVlavo, y, kSirkaPasu, kNadpisH), text);
    }
};

// The two tax numbers: page 1 takes them, pages 2 and 3 repeat them.
void identifikacia(Zostava& z, int strana, const char* dpid, const char* dic, int y)
{
    z.kresba(strana, Ozdoba::Tag, QRect(40, y, 26, kEditH), QStringLiteral("SK"));
    z.box(strana, dpid, QRect(70, y, 120, kEditH), QStringLiteral("Identifikačné číslo pre daň (IČ DPH)"), Kde::Nad);
    z.box(strana, dic, QRect(340, y, 120, kEditH),
          QStringLiteral("Daňové identifikačné číslo (DIČ) / rodné číslo"), Kde::Nad);
}

void strana1(Zostava& z)
{
    const int s = 1;
    constexpr int kMedzera = 26; // between one section's last box and the next heading
    // Each part is placed relative to the heading of its section at y, and each heading follows
    // from the one before. The headings land at 104, 264, 384, 584, 688, 840, 1000 and 1160.
    int y = 104;
    z.nadpis(s, y, QStringLiteral("I. Identifikácia daňového subjektu"));
    // A label above a box starts 18 pixels higher and is 16 high: with the box at y + 50 it fills
    // y + 32 to y + 48, clear of the heading that ends at y + 24.
    identifikacia(z, s, "Edit_DPID", "Edit_DIC", y + 50);
    z.box(s, "Edit_DanUradMeno", QRect(70, y + 108, 400, kEditH), QStringLiteral("Daňový úrad"), Kde::Nad);
    // The button has no label and is not drawn, yet it stays in the field list so that its
    // position can be looked up.
    z.box(s, "BitBtn_DanUrad", QRect(478, y + 108, 24, kEditH), {}, Kde::Nikde, Druh::Tlacidlo);

    // The last box of the section ends at y + 108 + 24, hence 132. From 104 this gives 104 + 132 +
    // 26 = 262, rounded up to 264.
    y = Zostava::naMriezku(y + 132 + kMedzera);
    z.nadpis(s, y, QStringLiteral("II. Druh daňového priznania"));
    z.check(s, "CheckBox_DrPrRiad", 50, y + 51, QStringLiteral("riadne"));
    z.check(s, "CheckBox_DrPrOprav", 170, y + 51, QStringLiteral("opravné"));
    z.check(s, "CheckBox_DrPrDodatoc", 300, y + 51, QStringLiteral("dodatočné"));
    z.kresba(s, Ozdoba::Popis, QRect(520, y + 30, 450, 16),
             QStringLiteral("Dátum zistenia dôvodov na podanie dodatočného daňového priznania"));
    z.box(s, "Edit_DodaDtDen", QRect(520, y + 48, 36, kEditH), QStringLiteral("deň"), Kde::Pod);
    z.box(s, "Edit_DodaDtMes", QRect(572, y + 48, 36, kEditH), QStringLiteral("mesiac"), Kde::Pod);
    z.box(s, "Edit_DodaDtRok", QRect(624, y + 48, 56, kEditH), QStringLiteral("rok"), Kde::Pod);

    // 88 reaches past the date boxes to the captions below them: 48 + 24 for the box, then 2 + 14
    // for the caption.
    y = Zostava::naMriezku(y + 88 + kMedzera);
    z.nadpis(s, y, QStringLiteral("III. Daňové priznanie podáva"));
    z.check(s, "CheckBox_PlatPridHod", 50, y + 40, QStringLiteral("platiteľ dane"));
    z.check(s, "CheckBox_InaOsob", 50, y + 72, QStringLiteral("registrovaná osoba"));
    z.check(s, "CheckBox_PovPod", 50, y + 104, QStringLiteral("iná povinná osoba"));
    z.check(s, "CheckBox_zdanosobOdpDane", 520, y + 40, QStringLiteral("zdaniteľná osoba"));
    z.check(s, "CheckBox_DanZastDovozTovar", 520, y + 72, QStringLiteral("daňový zástupca pri dovoze tovaru"));
    z.check(s, "CheckBox_DanZastaaDovozTovar", 520, y + 104, QStringLiteral("daňový zástupca podľa § 69aa"));
    z.kresba(s, Ozdoba::Ciara, QRect(44, y + 138, 926, 0));
    z.check(s, "CheckBox_BezPovinnNarokOdpDan", 50, y + 150,
            QStringLiteral("Nevznikla povinnosť platiť daň ani nárok na odpočítanie dane"));

    y = Zostava::naMriezku(y + 168 + kMedzera);
    z.nadpis(s, y, QStringLiteral("IV. Zdaňovacie obdobie"));
    z.box(s, "ComboBox_ZdaObdMes", QRect(70, y + 50, 70, kEditH), QStringLiteral("mesiac"), Kde::Nad, Druh::Combo);
    z.box(s, "ComboBox_ZdaObdStvRok", QRect(200, y + 50, 70, kEditH), QStringLiteral("štvrťrok"), Kde::Nad,
          Druh::Combo);
    z.box(s, "Edit_ZdanDtRok", QRect(330, y + 50, 60, kEditH), QStringLiteral("rok"), Kde::Nad);

    y = Zostava::naMriezku(y + 74 + kMedzera);
    z.nadpis(s, y, QStringLiteral("V. Obchodné meno alebo názov"));
    z.box(s, "Edit_ObchMeno01", QRect(70, y + 38, 400, kEditH), QStringLiteral("1."), Kde::Vlavo);
    z.box(s, "Edit_ObchMeno02", QRect(70, y + 70, 400, kEditH), QStringLiteral("2."), Kde::Vlavo);
    z.box(s, "Edit_ObchMeno03", QRect(70, y + 102, 400, kEditH), QStringLiteral("3."), Kde::Vlavo);

    y = Zostava::naMriezku(y + 126 + kMedzera);
    z.nadpis(s, y, QStringLiteral("VI. Adresa sídla alebo trvalého pobytu"));
    z.box(s, "Edit_Ulica", QRect(70, y + 50, 300, kEditH), QStringLiteral("Ulica"), Kde::Nad);
    z.box(s, "Edit_Cislo", QRect(390, y + 50, 90, kEditH), QStringLiteral("Číslo domu"), Kde::Nad);
    z.box(s, "Edit_Psc", QRect(540, y + 50, 70, kEditH), QStringLiteral("PSČ"), Kde::Nad);
    z.box(s, "Edit_Obec", QRect(630, y + 50, 300, kEditH), QStringLiteral("Obec"), Kde::Nad);
    z.box(s, "Edit_TelCislo", QRect(70, y + 108, 140, kEditH), QStringLiteral("Telefónne číslo"), Kde::Nad);
    z.box(s, "Edit_Email", QRect(240, y + 108, 340, kEditH), QStringLiteral("E-mail"), Kde::Nad);

    y = Zostava::naMriezku(y + 132 + kMedzera);
    z.nadpis(s, y, QStringLiteral("VII. Osoba oprávnená na podanie daňového priznania"));
    z.box(s, "Edit_OpravnenaOsoba", QRect(70, y + 50, 400, kEditH), QStringLiteral("Meno a priezvisko alebo názov"),
          Kde::Nad);
    z.box(s, "Edit_OprOsobTelCislo", QRect(70, y + 108, 140, kEditH), QStringLiteral("Telefónne číslo"), Kde::Nad);
    z.box(s, "Edit_OprOsobEmail", QRect(240, y + 108, 340, kEditH), QStringLiteral("E-mail"), Kde::Nad);

    y = Zostava::naMriezku(y + 132 + kMedzera);
    z.nadpis(s, y, QStringLiteral("VIII. Vyhlásenie"));
    z.kresba(s, Ozdoba::Text, QRect(44, y + 34, 920, 16),
             QStringLiteral("Vyhlasujem, že údaje uvedené v daňovom priznaní sú správne a úplné."));
    z.kresba(s, Ozdoba::Popis, QRect(70, y + 66, 200, 16), QStringLiteral("Dátum"));
    z.box(s, "Edit_DtDen", QRect(70, y + 84, 36, kEditH), QStringLiteral("deň"), Kde::Pod);
    z.box(s, "Edit_DtMes", QRect(122, y + 84, 36, kEditH), QStringLiteral("mesiac"), Kde::Pod);
    z.box(s, "Edit_DtRok", QRect(174, y + 84, 56, kEditH), QStringLiteral("rok"), Kde::Pod);
    z.kresba(s, Ozdoba::Ramcek, QRect(520, y + 66, 420, 120), QStringLiteral("Podpis"));
}

// One amount line: a base box, a tax box or both; a null part is absent.
struct Riadok {
    const char* zaklad;
    const char* dan;
    const char* popis;
    bool znacka = false; // a row mark beside the box (page 3)
};

// The 210 pixels between the columns are the 150 of the base box plus the 60 that the row number
// left of the tax box takes up.
constexpr int kStlpecZaklad = 600; // page 2 base column
constexpr int kStlpecDan = 810;    // page 2 tax column
constexpr int kStlpecSuma = 740;   // page 3 amount column
constexpr int kStlpecZnacka = 920; // page 3 mark column

// Both the box and its entry in popisyRiadkov get their name here, so the two cannot drift apart;
// 01a becomes Edit_r01a.
QString nazovRiadku(const char* cislo)
{
    return QStringLiteral("Edit_r") + QString::fromLatin1(cislo);
}

// A section of rows under its heading and column captions; returns the y below it.
int sekcia(Zostava& z, int strana, int y, const QString& nadpis, const QList<Riadok>& riadky, int rozostup)
{
    // On page 2 the first section comes in at 172 and its heading moves to 176. Heading 24, gap 4
    // and captions 20 make 48, so the rows start on the grid too, here at 224. The row spacing has
    // to stay a multiple of 8, or the bands leave the grid.
    y = Zostava::naMriezku(y);
    z.nadpis(strana, y, nadpis);
    y += kNadpisH + 4;
    if (strana == 2) {
        z.kresba(strana, Ozdoba::Stlpec, QRect(kStlpecZaklad - 40, y, kSuma + 40, 16),
                 QStringLiteral("Základ dane (eur)"));
        z.kresba(strana, Ozdoba::Stlpec, QRect(kStlpecDan - 40, y, kSuma + 40, 16), QStringLiteral("Daň (eur)"));
    } else {
        z.kresba(strana, Ozdoba::Stlpec, QRect(kStlpecSuma - 40, y, kSuma + 40, 16), QStringLiteral("Suma (eur)"));
        z.kresba(strana, Ozdoba::Stlpec, QRect(kStlpecZnacka - 30, y, kCheck + 60, 16), QStringLiteral("Označenie"));
    }
    y += 20;
    bool pas = false;
    for (const Riadok& riadok : riadky) {
        // Bands lie under the second, fourth and further even rows. The band is appended before
        // the text of its row because its solid fill would otherwise cover the text.
        if (pas)
            z.kresba(strana, Ozdoba::Pas, QRect(40, y, 936, rozostup));
        pas = !pas;
        const int boxY = y + (rozostup - kEditH) / 2;
        // The text starts at 50 and must end where the row number begins, 60 left of the first
        // box: 600 - 60 - 50 = 490 on page 2, 630 on page 3.
        const int textSirka = (strana == 2 ? kStlpecZaklad : kStlpecSuma) - 60 - 50;
        z.kresba(strana, Ozdoba::Text, QRect(50, y, textSirka, rozostup), QString::fromUtf8(riadok.popis));
        // Both numbers of a row share its text, so the base and the tax box look up the same
        // description. The text is decoded as UTF-8 because of its Slovak letters.
        for (const char* cislo : {riadok.zaklad, riadok.dan})
            if (cislo)
                z.r.popisyRiadkov.insert(nazovRiadku(cislo), QString::fromUtf8(riadok.popis));
        if (strana == 2) {
            if (riadok.zaklad) {
                z.box(strana, nazovRiadku(riadok.zaklad), QRect(kStlpecZaklad, boxY, kSuma, kEditH),
                      QString::fromLatin1(riadok.zaklad), Kde::Vlavo);
            }
            if (riadok.dan) {
                z.box(strana, nazovRiadku(riadok.dan), QRect(kStlpecDan, boxY, kSuma, kEditH),
                      QString::fromLatin1(riadok.dan), Kde::Vlavo);
            }
        } else {
            // Page 3 has a single amount column, so a row gives one box, named after whichever
            // part is set. With both set only the base box would appear, and at least one has to
            // be set.
            const char* cislo = riadok.zaklad ? riadok.zaklad : riadok.dan;
            z.box(strana, nazovRiadku(cislo), QRect(kStlpecSuma, boxY, kSuma, kEditH), QString::fromLatin1(cislo),
                  Kde::Vlavo);
            if (riadok.znacka) {
                // Centres the 18-pixel mark on the 24-pixel box, 3 pixels down. Its name takes a
                // capital R, as in CheckBox_R24.
                const QRect znacka(kStlpecZnacka, boxY + (kEditH - kCheck) / 2, kCheck, kCheck);
                z.znacky.append({Pole{strana, QStringLiteral("CheckBox_R") + QString::fromLatin1(cislo), znacka, {}},
                                 Kde::Nikde, Druh::Check});
            }
        }
        y += rozostup;
    }
    // The 12 pixels are the least gap; rounding the next heading can add to it. The first section
    // of page 2 ends at 224 + 9 * 48 = 656, returns 668, and the next heading stands at 672.
    return y + 12;
}

void strana2(Zostava& z)
{
    const int s = 2;
    // These names carry a page suffix because a name identifies one box: poloha2025 and
    // poleTlace2025 both look fields up by it.
    identifikacia(z, s, "Edit_DPIDStr2", "Edit_DICStr2", 120);
    int y = 172;
    // Each section passes on the y it ended at, so a row added to one pushes down those below it.
    y = sekcia(z, s, y, QStringLiteral("Daň na výstupe"),
               {
                   // The types' rates as D.1 of the control statement takes
                   // them: 01 and 01a reduced, 03 basic (datamodule::sadzbyTypov).
                   {"01", "02", "Dodanie tovarov a služieb – znížená sadzba dane 5 %"},
                   {"01a", "02a", "Dodanie tovarov a služieb – znížená sadzba dane 19 %"},
                   {"03", "04", "Dodanie tovarov a služieb – základná sadzba dane 23 %"},
                   {"05", "06", "Nadobudnutie tovaru z iného členského štátu – znížená sadzba 5 %"},
                   {"05a", "06a", "Nadobudnutie tovaru z iného členského štátu – znížená sadzba 19 %"},
                   {"07", "08", "Nadobudnutie tovaru z iného členského štátu – základná sadzba 23 %"},
                   {"09", "10", "Prenesenie daňovej povinnosti na príjemcu – základná sadzba dane 23 %"},
                   {"09a", "10a", "Prenesenie daňovej povinnosti na príjemcu – znížená sadzba dane 19 %"},
                   {"09b", "10b", "Prenesenie daňovej povinnosti na príjemcu – znížená sadzba dane 5 %"},
               },
               48);
    y = sekcia(z, s, y, QStringLiteral("Odpočítanie dane"),
               {
                   {"11", "12", "Odpočítanie dane"},
                   {"11a", "12a", "Odpočítanie dane"},
                   {"11b", "12b", "Odpočítanie dane"},
                   {"11c", "12c", "Odpočítanie dane"},
                   {"11d", "12d", "Odpočítanie dane"},
                   {"11e", "12e", "Odpočítanie dane"},
               },
               48);
    sekcia(z, s, y, QStringLiteral("Dodanie bez dane a daň na výstupe celkom"),
           {
               {"13", nullptr, "Dodanie tovarov a služieb bez dane spolu (r. 14 + r. 15)"},
               {"14", nullptr, "Dodanie tovaru do iného členského štátu"},
               {"15", nullptr, "Dodanie tovarov a služieb s prenesením daňovej povinnosti na príjemcu"},
               {nullptr, "16", "Ostatná daň na výstupe"},
               {nullptr, "17", "Daň na výstupe celkom"},
           },
           48);
}

void strana3(Zostava& z)
{
    const int s = 3;
    // The spelling differs from Edit_DICStr2, and the lookup in poleTlace2025 is case-sensitive,
    // so a change here has to be made in its table as well.
    identifikacia(z, s, "Edit_DPIDStr3", "Edit_DicStr3", 120);
    int y = 172;
    // The page carries 26 rows, against 20 on page 2, at a spacing of 40, which is again a
    // multiple of 8. The last row ends at 1392.
    y = sekcia(z, s, y, QStringLiteral("Odpočítanie dane"),
               {
                   {nullptr, "18", "Odpočítanie dane pri nadobudnutí tovaru z iného členského štátu – základná sadzba"},
                   {nullptr, "18a", "Odpočítanie dane pri nadobudnutí tovaru z iného členského štátu – sadzba 19 %"},
                   {nullptr, "19", "Odpočítanie dane spolu (r. 08, 10 až 10b, 12 až 12e, 20 až 23c)"},
                   {nullptr, "20", "Odpočítanie dane"},
                   {nullptr, "20a", "Odpočítanie dane"},
                   {nullptr, "21", "Odpočítanie dane"},
                   {nullptr, "22", "Odpočítanie dane"},
                   {nullptr, "22a", "Odpočítanie dane"},
                   {nullptr, "23", "Odpočítanie dane"},
                   {nullptr, "23a", "Odpočítanie dane"},
                   {nullptr, "23b", "Odpočítanie dane"},
                   {nullptr, "23c", "Odpočítanie dane"},
               },
               40);
    y = sekcia(z, s, y, QStringLiteral("Ďalšie údaje"),
               {
                   {"24", nullptr, "Daň na výstupe aj odpočítanie – základ dane", true},
                   {nullptr, "25", "Daň na výstupe aj odpočítanie – daň", true},
                   {"26", nullptr, "Ďalšia daň na výstupe – základ dane", true},
                   {nullptr, "27", "Ďalšia daň na výstupe – daň", true},
                   {nullptr, "28", "Ďalšia daň na výstupe", true},
                   {nullptr, "29", "Ďalšia daň na výstupe", true},
                   {nullptr, "30", "Ďalšie odpočítanie dane"},
                   {nullptr, "31", "Ďalšie odpočítanie dane"},
               },
               40);
    sekcia(z, s, y, QStringLiteral("Vlastná daňová povinnosť a nadmerný odpočet"),
           {
               {nullptr, "32", "Vlastná daňová povinnosť"},
               {nullptr, "33", "Nadmerný odpočet", true},
               {nullptr, "34", "Odpočet od vlastnej daňovej povinnosti"},
               {nullptr, "35", "Vlastná daňová povinnosť na úhradu (r. 32 – r. 34)"},
               {nullptr, "36", "Ostatné", true},
               {nullptr, "37", "Ostatné", true},
           },
           40);
}

Rozlozenie zostav()
{
    Zostava z;
    strana1(z);
    strana2(z);
    strana3(z);
    // The marks come after the edits: the form walks the edits, the marks are
    // not tab stops.
    z.r.boxy += z.znacky;
    // Has to run after the marks have joined, or they would be missing from the field list, and
    // with it from poloha2025 and the template.
    for (const Box& b : z.r.boxy)
        z.r.polia.append(b.pole);
    return z.r;
}

const Rozlozenie& rozlozenie()
{
    // Built on the first call and then kept, so the references given to callers stay valid and no
    // page is described twice.
    static const Rozlozenie r = zostav();
    return r;
}

const QColor kFarbaPasu(0x3c, 0x5a, 0x78);
const QColor kFarbaRamu(0x40, 0x40, 0x40);
const QColor kFarbaCiary(0xc8, 0xd0, 0xd8);
const QColor kFarbaPasuRiadku(0xee, 0xf2, 0xf6);
const QColor kFarbaPopisu(0x30, 0x30, 0x30);

// Sizes are in pixels, not points, so text keeps its proportion to the boxes whatever the
// resolution of the screen. The family comes from the application, so an application object has to
// exist.
QFont pismo(int px, bool tucne = false)
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(px);
    f.setBold(tucne);
    return f;
}

// Draws what all three pages have in common. It ends with the line at y 86, above the first
// heading at 104 on page 1 and the labels of the tax numbers, which begin at 102 on pages 2 and 3.
void hlavicka(QPainter& p, int strana)
{
    p.setPen(QPen(kFarbaRamu, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(24, 16, kSirkaStrany - 48, kVyskaStrany - 32));

    p.setPen(Qt::black);
    p.setFont(pismo(22, true));
    p.drawText(QRect(40, 26, kSirkaStrany - 80, 32), Qt::AlignCenter,
               QStringLiteral("Daňové priznanie k dani z pridanej hodnoty"));
    p.setFont(pismo(12));
    p.drawText(QRect(40, 58, kSirkaStrany - 80, 18), Qt::AlignCenter,
               QStringLiteral("podľa zákona č. 222/2004 Z. z. o dani z pridanej hodnoty"));

    const QRect cislo(kSirkaStrany - 142, 28, 100, 26);
    p.setPen(QPen(kFarbaRamu, 1));
    p.drawRect(cislo);
    p.setFont(pismo(13, true));
    p.drawText(cislo, Qt::AlignCenter, QStringLiteral("Strana %1").arg(strana));

    p.setPen(QPen(kFarbaPasu, 2));
    p.drawLine(32, 86, kSirkaStrany - 32, 86);
}

void kresba(QPainter& p, const Kresba& k)
{
    // The painter keeps its pen, font and brush from one part to the next, so each case sets what
    // it uses.
    switch (k.druh) {
    case Ozdoba::Nadpis:
        p.fillRect(k.rect, kFarbaPasu);
        p.setPen(Qt::white);
        p.setFont(pismo(14, true));
        p.drawText(k.rect.adjusted(10, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter, k.text);
        break;
    case Ozdoba::Text:
        p.setPen(kFarbaPopisu);
        p.setFont(pismo(13));
        p.drawText(k.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, k.text);
        break;
    case Ozdoba::Popis:
        p.setPen(kFarbaPopisu);
        p.setFont(pismo(11));
        p.drawText(k.rect, Qt::AlignLeft | Qt::AlignBottom, k.text);
        break;
    case Ozdoba::Tag:
        p.setPen(Qt::black);
        p.setFont(pismo(13, true));
        p.drawText(k.rect, Qt::AlignRight | Qt::AlignVCenter, k.text);
        break;
    case Ozdoba::Stlpec:
        p.setPen(kFarbaPasu);
        p.setFont(pismo(11, true));
        p.drawText(k.rect, Qt::AlignCenter, k.text);
        break;
    case Ozdoba::Ciara:
        p.setPen(QPen(kFarbaCiary, 1));
        // Adds the width itself because QRect::right() is left plus width minus 1: 44 + 926 ends
        // the line at 970.
        p.drawLine(k.rect.left(), k.rect.top(), k.rect.left() + k.rect.width(), k.rect.top());
        break;
    case Ozdoba::Pas:
        p.fillRect(k.rect, kFarbaPasuRiadku);
        break;
    case Ozdoba::Ramcek:
        p.setPen(QPen(kFarbaRamu, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(k.rect);
        p.setPen(kFarbaPopisu);
        p.setFont(pismo(11));
        p.drawText(k.rect.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop, k.text);
        break;
    }
}

void box(QPainter& p, const Box& b)
{
    // A button lives on the screen only: the picture is also the printed
    // page, where it has no place.
    if (b.druh == Druh::Tlacidlo)
        return;
    const QRect r = b.pole.rect;
    // The outline lies just outside the control, so it stays visible around it.
    const QRect ram = r.adjusted(-1, -1, 0, 0);
    p.setPen(QPen(kFarbaRamu, 1));
    p.setBrush(Qt::white);
    // drawRect with a one-pixel pen covers one pixel more than the width. For a box at x 70, 120
    // wide, the rectangle starts at 69 with width 121 and its edges fall on 69 and 190, either
    // side of the control's 70 to 189.
    p.drawRect(ram);
    p.setBrush(Qt::NoBrush);
    if (b.pole.popis.isEmpty() || b.kde == Kde::Nikde)
        return;

    p.setPen(kFarbaPopisu);
    switch (b.kde) {
    case Kde::Nad:
        p.setFont(pismo(11));
        p.drawText(QRect(r.x(), r.y() - 18, 500, 16), Qt::AlignLeft | Qt::AlignBottom, b.pole.popis);
        break;
    case Kde::Pod:
        p.setFont(pismo(10));
        p.drawText(QRect(r.x() - 12, r.bottom() + 3, r.width() + 24, 14), Qt::AlignHCenter | Qt::AlignTop,
                   b.pole.popis);
        break;
    case Kde::Vpravo:
        p.setFont(pismo(13));
        p.drawText(QRect(r.right() + 9, r.y() - 4, 440, r.height() + 8), Qt::AlignLeft | Qt::AlignVCenter,
                   b.pole.popis);
        break;
    case Kde::Vlavo:
        p.setPen(Qt::black);
        p.setFont(pismo(13, true));
        // The number ends 8 pixels left of the box; this is the 60-pixel margin that sekcia keeps
        // free.
        p.drawText(QRect(r.x() - 60, r.y(), 52, r.height()), Qt::AlignRight | Qt::AlignVCenter, b.pole.popis);
        break;
    case Kde::Nikde:
        break;
    }
}

} // namespace

const QList<Pole>& polia2025()
{
    return rozlozenie().polia;
}

// Answers for the amount rows only, such as Edit_r01; any other name gives an empty text.
QString popisRiadku2025(const QString& nazov)
{
    return rozlozenie().popisyRiadkov.value(nazov);
}

// The first call indexes the fields by name for later ones. An unknown name gives a null
// rectangle, and of two fields with one name the later would win.
QRect poloha2025(const QString& nazov)
{
    static const QHash<QString, QRect> podlaMena = [] {
        QHash<QString, QRect> h;
        for (const Pole& p : rozlozenie().polia)
            h.insert(p.nazov, p.rect);
        return h;
    }();
    return podlaMena.value(nazov);
}

// Paints a page from the bottom up: header, printed parts, then boxes, whose white fill has to
// cover the row bands. A page number outside 1 to 3 gives a null image.
QImage nakreslitStranu2025(int strana)
{
    if (strana < 1 || strana > 3)
        return {};
    QImage obraz(kSirkaStrany, kVyskaStrany, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    hlavicka(p, strana);
    for (const Kresba& k : rozlozenie().kresby)
        if (k.strana == strana)
            kresba(p, k);
    for (const Box& b : rozlozenie().boxy)
        if (b.pole.strana == strana)
            box(p, b);
    // The painter has to let go of the image before it is returned.
    p.end();
    return obraz;
}

// Translates a control name into the column name of the print data: Edit_r01 gives r01,
// CheckBox_R24 gives CheckBoxR24. An empty result means the field is not printed, as with
// BitBtn_DanUrad.
QString poleTlace2025(const QString& nazov)
{
    static const QHash<QString, QString> zvlastne = {
        {QStringLiteral("Edit_DPIDStr2"), QStringLiteral("DPID2")},
        {QStringLiteral("Edit_DICStr2"), QStringLiteral("Dic2")},
        {QStringLiteral("Edit_DPIDStr3"), QStringLiteral("DPID3")},
        {QStringLiteral("Edit_DicStr3"), QStringLiteral("Dic3")},
        {QStringLiteral("ComboBox_ZdaObdMes"), QStringLiteral("ZdanDtMes")},
        {QStringLiteral("ComboBox_ZdaObdStvRok"), QStringLiteral("ZdanStvrtRok")},
    };
    // The table goes first, because Edit_DPIDStr2 would otherwise match the prefix rule and come
    // out as DPIDStr2.
    if (const auto it = zvlastne.constFind(nazov); it != zvlastne.cend())
        return it.value();
    if (nazov.startsWith(QLatin1String("Edit_")))
        return nazov.mid(5);
    if (nazov.startsWith(QLatin1String("CheckBox_")))
        return QStringLiteral("CheckBox") + nazov.mid(9);
    return {};
}

// Writes the report template: one band per page with its image as background, and over it one text
// per printable field at the position it has in the image.
QByteArray sablona2025()
{
    // The page images span the A4 sheet.
    const double mmX = 210.0 / kSirkaStrany;
    const double mmY = 297.0 / kVyskaStrany;
    // One decimal, and with a point in any locale, as QString::number does not follow the locale.
    const auto mm = [](double v) { return QString::number(v, 'f', 1); };
    // Tells amount rows, which are right-aligned, from other fields: r01 and r12e match, DtRok
    // does not.
    static const QRegularExpression riadok(QStringLiteral("^r[0-9]{2}[a-e]?$"));

    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report name=\"DanovePriznanie2025\">\n"
                                 "  <page size=\"A4\" orientation=\"portrait\" margins=\"0 0 0 0\"/>\n");
    for (int strana = 1; strana <= 3; ++strana) {
        xml += QStringLiteral("  <band type=\"sheet\" dataset=\"frxDBDataset1\""
                              " background=\"Images/dpdph/2025/2025_DanPrizn-Str%1.jpg\">\n")
                   .arg(strana);
        for (const Pole& p : polia2025()) {
            const QString pole = poleTlace2025(p.nazov);
            if (p.strana != strana || pole.isEmpty())
                continue;
            const QString poloha = QStringLiteral("x=\"%1\" y=\"%2\" w=\"%3\" h=\"%4\"")
                                       .arg(mm(p.rect.x() * mmX), mm(p.rect.y() * mmY), mm(p.rect.width() * mmX),
                                            mm(p.rect.height() * mmY));
            // A check box prints an X that shows only when its column equals 1.
            if (pole.startsWith(QLatin1String("CheckBox")))
                xml += QStringLiteral("    <text %1 font=\"DejaVu Sans,9,bold\" align=\"center\" valign=\"center\""
                                      " visible=\"frxDBDataset1.%2 = 1\">X</text>\n")
                           .arg(poloha, pole);
            else
                xml += QStringLiteral("    <text %1 font=\"DejaVu Sans,9\" align=\"%2\" valign=\"center\">"
                                      "[frxDBDataset1.%3]</text>\n")
                           .arg(poloha, riadok.match(pole).hasMatch() ? QStringLiteral("right") : QStringLiteral("left"),
                                pole);
        }
        xml += QStringLiteral("  </band>\n");
    }
    xml += QStringLiteral("</report>\n");
    return xml.toUtf8();
}

} // namespace dpdph
