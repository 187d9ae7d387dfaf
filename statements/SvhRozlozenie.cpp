/*
 * Works out where each box lies on the nine page pictures, from constants and formulas alone. Head
 * controls form a fixed list, built once by vytvoritPolia and searched by name through poloha,
 * while a row box is calculated on request. For that, polohaRiadku finds the row's page, takes the
 * column's reference box from kotva and moves it down by posun. A page, row or column that does
 * not fit gives an empty QRect instead of an error, so callers have to test for it.
 */
#include "SvhRozlozenie.h"


namespace svhstrany {
namespace {

// The boxes carry a 27-pixel font: a box is 40 pixels high, a digit takes
// at most 18 pixels and a letter 28, and the frame and margins 16.
constexpr int kH = 40;
constexpr int kCislica = 18;
constexpr int kPismeno = 28;
constexpr int kOkraj = 16;
// Box width for a number of digits: cisla(2) is 2 * 18 + 16 = 52. The widest letter box, text(37),
// is 37 * 28 + 16 = 1052 and from x 50 ends at 1102, inside the page's 1190 pixels.
constexpr int cisla(int znakov) { return znakov * kCislica + kOkraj; }
constexpr int text(int znakov) { return znakov * kPismeno + kOkraj; }
constexpr int kKontrola = 28; // a check box

// Row boxes: 11 characters, two columns right of the labels; the second
// line of an asset row 50 pixels below its first.
constexpr int kRiadokSirka = cisla(11);
// A row box is 214 wide, so the left column ends at 890, 30 pixels before the right one, which
// ends at 1134.
constexpr int kLavyStlpec = 676;
constexpr int kPravyStlpec = 920;
// With boxes 40 high this leaves 10 pixels between the two lines, and the second ends 90 below the
// row's top, within the 101-pixel step of asset rows in posun.
constexpr int kDruhyRiadok = 50;
constexpr int kPrvyRiadokStrany = 210; // the first row below the column heads
// The second line of row 078 ends at 210 + 707 + 50 + 40 = 1007, so the liability rows starting
// here do not run into it.
constexpr int kPrvyPasivny7 = 1100;    // row 079, below the assets of page 7

constexpr int kPrvyAktivny = 1;
constexpr int kPoslednyAktivny = 78;
constexpr int kPoslednyRiadok = 145;

int stranaRiadku(int r)
{
    if (r < kPrvyAktivny || r > kPoslednyRiadok)
        return 0;
    // Pages 2 to 6 hold 14 rows each: row 14 gives 2 + 13 / 14 = 2, row 15 gives 2 + 14 / 14 = 3
    // and row 70 gives 6. The later pages have uneven lengths and need fixed limits.
    if (r <= 70)
        return 2 + (r - 1) / 14;
    if (r <= 89)
        return 7;
    return r <= 117 ? 8 : 9;
}

// Page 7 has two reference rows, 71 for assets and 79 for liabilities, so the page number alone
// does not decide. 0 means the page has no rows of that side; kotva turns it into an empty box.
int prvyRiadokStrany(int strana, bool aktivum)
{
    static const int aktiva[] = {1, 15, 29, 43, 57, 71};
    if (aktivum)
        return strana >= 2 && strana <= 7 ? aktiva[strana - 2] : 0;
    switch (strana) {
    case 7: return 79;
    case 8: return 90;
    case 9: return 118;
    default: return 0;
    }
}

bool jeAktivnyStlpec(const QString& s)
{
    return s == QLatin1String("Brutto") || s == QLatin1String("Korekcia") || s == QLatin1String("Netto2")
        || s == QLatin1String("Netto3");
}

bool jePasivnyStlpec(const QString& s) { return s == QLatin1String("Bezne") || s == QLatin1String("Predch"); }

// The row's offset from its page's reference row.
int posun(int r)
{
    switch (stranaRiadku(r)) {
    case 2: return 101 * (r - 1);
    case 3: return 101 * (r - 15);
    case 4: return 101 * (r - 29);
    // Taken literally the formula would move row 43 by -2 as well, but polohaRiadku returns the
    // reference box before it asks for an offset. The shift therefore reaches rows 44 to 56 only:
    // row 44 lies 99 below row 43.
    case 5: return 101 * (r - 43) - 2;
    case 6: return 101 * (r - 57);
    case 7: return r <= kPoslednyAktivny ? 101 * (r - 71) : 51 * (r - 79);
    case 8: {
        // c is the whole correction up to the row, not an addition per row, and the tests must run
        // from the highest limit down because the first match wins. Row 104 gives 50 * 14 + 5 =
        // 705.
        const int c = r >= 111 ? 9 : r >= 107 ? 7 : r >= 104 ? 5 : r >= 100 ? 4 : r >= 95 ? 2 : 0;
        return 50 * (r - 90) + c;
    }
    case 9: {
        // Row 125 has a correction of its own: it gives 50 * 7 + 8 = 358, and row 126 gives 50 * 8
        // + 12 = 412.
        const int c = r >= 138 ? 18 : r >= 130 ? 15 : r >= 126 ? 12 : r >= 125 ? 8 : r >= 123 ? 4 : 0;
        return 50 * (r - 118) + c;
    }
    default: return 0;
    }
}

QList<Pole> vytvoritPolia()
{
    // The order of the calls below is the order of the list, which the header gives as the tab
    // order of page 1, so moving a call changes more than the layout.
    QList<Pole> p;
    const auto edit = [&p](int strana, const QString& nazov, QRect rect, const QString& popis, Kde kde = Kde::Nad) {
        p.append({strana, nazov, rect, popis, kde, Druh::Edit});
    };
    const auto hlava = [&edit](const char* nazov, QRect rect, const QString& popis, Kde kde = Kde::Nad) {
        edit(1, QString::fromLatin1(nazov), rect, popis, kde);
    };
    const auto check = [&p](const char* nazov, int x, int y, const QString& popis) {
        p.append({1, QString::fromLatin1(nazov), QRect(x, y, kKontrola, kKontrola), popis, Kde::Vpravo, Druh::Check});
    };
    const int d2 = cisla(2);
    // A step of 66 leaves 14 pixels between two-digit boxes.
    const int krok2 = d2 + 14; // day, month and year side by side

    // The date of the statement, below the title.
    hlava("Edit_Den01", QRect(560, 110, d2, kH), QStringLiteral("Dňa"), Kde::Vlavo);
    // The empty caption is intended: the one beside the day serves the whole date.
    hlava("Edit_Mesiac01", QRect(560 + krok2, 110, d2, kH), QString());
    hlava("Edit_Rok01", QRect(560 + 2 * krok2, 110, d2, kH), QString());
    // Identification.
    hlava("Edit_DanIC", QRect(50, 190, cisla(10), kH), QStringLiteral("DIČ"));
    hlava("Edit_ICO", QRect(290, 190, cisla(8), kH), QStringLiteral("IČO"));
    hlava("Edit_SKNace01", QRect(500, 190, d2, kH), QStringLiteral("SK NACE"));
    hlava("Edit_SKNace02", QRect(500 + krok2, 190, d2, kH), QString());
    hlava("Edit_SKNace03", QRect(500 + 2 * krok2, 190, cisla(1), kH), QString());
    // Starts 14 pixels right of Edit_SKNace03: 500 + 132 + 34 + 14 = 680.
    p.append({1, QStringLiteral("BitBtn_DanUrad"), QRect(500 + 2 * krok2 + cisla(1) + 14, 190, kH, kH), QString(),
              Kde::Nikde, Druh::Tlacidlo});
    // Kind of statement: two groups below one caption each.
    check("CheckBox_Riadna", 60, 300, QStringLiteral("riadna"));
    check("CheckBox_Zost", 310, 300, QStringLiteral("zostavená"));
    check("CheckBox_Mimoriadna", 60, 340, QStringLiteral("mimoriadna"));
    check("CheckBox_Schv", 310, 340, QStringLiteral("schválená"));
    // The period and the one before it: month and year, from and to.
    const int od = 610;
    const int po = 790;
    const QString mesiac = QStringLiteral("mesiac");
    const QString rok = QStringLiteral("rok");
    hlava("Edit_MesiacOd", QRect(od, 300, d2, kH), mesiac, Kde::Pod);
    hlava("Edit_RokOd", QRect(od + krok2, 300, d2, kH), rok, Kde::Pod);
    hlava("Edit_MesiacDo", QRect(po, 300, d2, kH), mesiac, Kde::Pod);
    hlava("Edit_RokDo", QRect(po + krok2, 300, d2, kH), rok, Kde::Pod);
    hlava("Edit_PedObdMesiacOd", QRect(od, 410, d2, kH), mesiac, Kde::Pod);
    hlava("Edit_PedObdRokOd", QRect(od + krok2, 410, d2, kH), rok, Kde::Pod);
    hlava("Edit_PedObdMesiacDo", QRect(po, 410, d2, kH), mesiac, Kde::Pod);
    hlava("Edit_PedObdRokDo", QRect(po + krok2, 410, d2, kH), rok, Kde::Pod);
    // Business name, seat and register: the long texts one a line.
    hlava("Edit_ObchMeno01", QRect(50, 520, text(37), kH), QStringLiteral("Obchodné meno (názov) účtovnej jednotky"));
    hlava("Edit_ObchMeno02", QRect(50, 568, text(37), kH), QString());
    hlava("Edit_Ulica", QRect(50, 688, text(37), kH), QStringLiteral("Ulica"));
    hlava("Edit_Cislo", QRect(50, 768, text(8), kH), QStringLiteral("Číslo"));
    hlava("Edit_Psc", QRect(330, 768, cisla(5), kH), QStringLiteral("PSČ"));
    hlava("Edit_Obec", QRect(50, 848, text(31), kH), QStringLiteral("Obec"));
    hlava("Edit_OznObchReg1", QRect(50, 936, text(37), kH),
          QStringLiteral("Označenie obchodného registra a číslo zápisu obchodnej spoločnosti"));
    hlava("Edit_OznObchReg2", QRect(50, 984, text(37), kH), QString());
    hlava("Edit_TelCislo", QRect(50, 1072, text(8), kH), QStringLiteral("Telefónne číslo"));
    hlava("Edit_FaxCislo", QRect(330, 1072, text(8), kH), QStringLiteral("Faxové číslo"));
    hlava("Edit_Mail", QRect(50, 1152, text(37), kH), QStringLiteral("E-mailová adresa"));
    // Dates compiled and approved.
    const QString den = QStringLiteral("deň");
    hlava("Edit_ZostavenyDen", QRect(50, 1254, d2, kH), den, Kde::Pod);
    hlava("Edit_ZostavenyMesiac", QRect(50 + krok2, 1254, d2, kH), mesiac, Kde::Pod);
    hlava("Edit_ZostavenyRok", QRect(50 + 2 * krok2, 1254, d2, kH), rok, Kde::Pod);
    hlava("Edit_SchvalenyDen", QRect(300, 1254, d2, kH), den, Kde::Pod);
    hlava("Edit_SchvalenyMesiac", QRect(300 + krok2, 1254, d2, kH), mesiac, Kde::Pod);
    hlava("Edit_SchvalenyRok", QRect(300 + 2 * krok2, 1254, d2, kH), rok, Kde::Pod);
    // Lies at y 380 below the other check boxes but is added after the dates, which makes it the
    // last entry of page 1.
    check("CheckBox_Priebezna", 60, 380, QStringLiteral("priebežná"));

    // The head of the row pages.
    for (int strana = 2; strana <= kPocetStran; ++strana) {
        // The page number becomes part of the name; boxHlavicky builds the same names for the
        // print columns Dic2 to Dic9 and Ico2 to Ico9, so both must change together.
        edit(strana, QStringLiteral("Edit_DicStr%1").arg(strana), QRect(130, 64, cisla(10), kH),
             QStringLiteral("DIČ"), Kde::Vlavo);
        edit(strana, QStringLiteral("Edit_IcoStr%1").arg(strana), QRect(470, 64, cisla(8), kH),
             QStringLiteral("IČO"), Kde::Vlavo);
    }
    return p;
}

} // namespace

const QList<Pole>& polia()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<Pole> p = vytvoritPolia();
    return p;
}

QRect poloha(const QString& nazov)
{
    return strany::poloha(polia(), nazov);
}

QRect kotva(int strana, const QString& stlpec)
{
    const bool aktivum = jeAktivnyStlpec(stlpec);
    if (!aktivum && !jePasivnyStlpec(stlpec))
        return {};
    if (prvyRiadokStrany(strana, aktivum) == 0)
        return {};
    const bool vlavo = stlpec == QLatin1String("Brutto") || stlpec == QLatin1String("Korekcia")
        || stlpec == QLatin1String("Bezne");
    const bool druhyRiadok = stlpec == QLatin1String("Korekcia") || stlpec == QLatin1String("Netto3");
    // On page 7 Bezne starts at 1100, Brutto at 210 and Korekcia at 210 + 50 = 260.
    const int top = (!aktivum && strana == 7 ? kPrvyPasivny7 : kPrvyRiadokStrany) + (druhyRiadok ? kDruhyRiadok : 0);
    return QRect(vlavo ? kLavyStlpec : kPravyStlpec, top, kRiadokSirka, kH);
}

QRect polohaRiadku(int riadok, const QString& stlpec)
{
    const int strana = stranaRiadku(riadok);
    // A row of 0 or less also counts as an asset here; the page test in the next condition rejects
    // it.
    const bool aktivum = riadok <= kPoslednyAktivny;
    if (strana == 0 || (aktivum ? !jeAktivnyStlpec(stlpec) : !jePasivnyStlpec(stlpec)))
        return {};
    const QRect k = kotva(strana, stlpec);
    // The reference row keeps its design place.
    if (riadok == prvyRiadokStrany(strana, aktivum))
        return k;
    // Row 95 in Predch: left 920, top 210 + 252 = 462. Row 72 in Korekcia: left 676, top 260 + 101
    // = 361, as the reference box already includes the second line.
    return QRect(k.left(), k.top() + posun(riadok), k.width(), k.height());
}

} // namespace svhstrany
