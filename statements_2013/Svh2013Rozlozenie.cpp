/*
 * Computes where the boxes lie on the page pictures and which year's pictures are used. The head
 * controls come as a fixed list built once by vytvoritPolia. Amount boxes are derived instead:
 * polohaRiadku takes the reference box from kotva, which finds the reference row by riadokKotvy
 * and its top by hornyOkraj, then moves it down by the row's distance and by korekcia.
 * svh2013::stlpce decides which columns a row has, and a bad row or column travels up as an empty
 * QRect. The picture year and path are worked out apart from the geometry.
 */
#include "Svh2013Rozlozenie.h"

#include "Svh2013.h"

#include "ProgramInfo.h"

#include <QFileInfo>

namespace svh2013strany {
namespace {

using strany::Druh;
using strany::Kde;
using strany::Pole;

constexpr int kH = 40;    // height of a box
constexpr int kMaly = 60; // a box of two characters

// The row boxes' columns: left edge and width.
constexpr int kLavyStlpec = 590;
// The left column ends at 590 + 270 = 860, so 20 pixels stay between the two; the right one ends
// at 1150, inside the page width of 1192.
constexpr int kPravyStlpec = 880;
constexpr int kSirkaSumy = 270;
constexpr int kDruhyRiadok = 50; // Korekcia and Netto3 below Brutto and Netto2

// An asset row holds two lines of boxes: the second ends 50 + 40 = 90 below the row's top, which
// leaves 11 before the next row. A liability row has one line of 40 in its pitch of 50.
constexpr int kKrokAktiv = 101;
constexpr int kKrokPasiv = 50;

QList<Pole> vytvoritPolia()
{
    QList<Pole> p;
    const auto e1 = [&p](const char* nazov, QRect rect, const QString& popis, Kde kde = Kde::Nad) {
        p.append({1, QString::fromLatin1(nazov), rect, popis, kde, Druh::Edit});
    };
    const auto check = [&p](const char* nazov, int x, int y, const QString& popis) {
        p.append({1, QString::fromLatin1(nazov), QRect(x, y, 24, 24), popis, Kde::Vpravo, Druh::Check});
    };

    // Date of the statement.
    e1("Edit_Den01", QRect(700, 178, kMaly, kH), QStringLiteral("deň"), Kde::Pod);
    e1("Edit_Mesiac01", QRect(770, 178, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    e1("Edit_Rok01", QRect(840, 178, kMaly, kH), QStringLiteral("rok"), Kde::Pod);
    // Identification.
    e1("Edit_DanIC", QRect(60, 290, 300, kH), QStringLiteral("Daňové identifikačné číslo"));
    e1("Edit_ICO", QRect(400, 290, 250, kH), QStringLiteral("IČO"));
    e1("Edit_SKNace01", QRect(700, 290, kMaly, kH), QStringLiteral("SK NACE"));
    e1("Edit_SKNace02", QRect(780, 290, kMaly, kH), QString());
    e1("Edit_SKNace03", QRect(860, 290, 40, kH), QString());
    // Kind of statement.
    check("CheckBox_Riadna", 80, 400, QStringLiteral("riadna"));
    check("CheckBox_Zost", 640, 400, QStringLiteral("zostavená"));
    check("CheckBox_Mimoriadna", 80, 440, QStringLiteral("mimoriadna"));
    check("CheckBox_Schv", 640, 440, QStringLiteral("schválená"));
    // The period and the one before it.
    e1("Edit_MesiacOd", QRect(130, 560, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    e1("Edit_RokOd", QRect(200, 560, kMaly, kH), QStringLiteral("rok"), Kde::Pod);
    e1("Edit_MesiacDo", QRect(340, 560, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    e1("Edit_RokDo", QRect(410, 560, kMaly, kH), QStringLiteral("rok"), Kde::Pod);
    e1("Edit_PedObdMesiacOd", QRect(700, 560, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    e1("Edit_PedObdRokOd", QRect(770, 560, kMaly, kH), QStringLiteral("rok"), Kde::Pod);
    e1("Edit_PedObdMesiacDo", QRect(910, 560, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    e1("Edit_PedObdRokDo", QRect(980, 560, kMaly, kH), QStringLiteral("rok"), Kde::Pod);
    // Business name and seat.
    e1("Edit_ObchMeno01", QRect(60, 680, 1000, kH), QStringLiteral("Obchodné meno (názov) účtovnej jednotky"));
    e1("Edit_ObchMeno02", QRect(60, 730, 1000, kH), QString());
    e1("Edit_Ulica", QRect(60, 840, 860, kH), QStringLiteral("Ulica"));
    e1("Edit_Cislo", QRect(940, 840, 190, kH), QStringLiteral("Číslo"));
    e1("Edit_Psc", QRect(60, 920, 150, kH), QStringLiteral("PSČ"));
    e1("Edit_Obec", QRect(240, 920, 890, kH), QStringLiteral("Názov obce"));
    e1("Edit_TelPredCislo", QRect(60, 1020, 100, kH), QStringLiteral("Smerové číslo"));
    e1("Edit_TelCislo", QRect(180, 1020, 300, kH), QStringLiteral("Telefónne číslo"));
    e1("Edit_FaxPredcislo", QRect(560, 1020, 100, kH), QStringLiteral("Smerové číslo"));
    e1("Edit_FaxCislo", QRect(680, 1020, 300, kH), QStringLiteral("Faxové číslo"));
    e1("Edit_Mail", QRect(60, 1110, 1000, kH), QStringLiteral("E-mailová adresa"));
    // Dates compiled and approved.
    e1("Edit_ZostavenyDen", QRect(60, 1230, kMaly, kH), QStringLiteral("deň"), Kde::Pod);
    e1("Edit_ZostavenyMesiac", QRect(130, 1230, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    e1("Edit_ZostavenyRok", QRect(200, 1230, kMaly, kH), QStringLiteral("rok"), Kde::Pod);
    e1("Edit_SchvalenyDen", QRect(380, 1230, kMaly, kH), QStringLiteral("deň"), Kde::Pod);
    e1("Edit_SchvalenyMesiac", QRect(450, 1230, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    e1("Edit_SchvalenyRok", QRect(520, 1230, kMaly, kH), QStringLiteral("rok"), Kde::Pod);
    // The picker's button closes the page's tab order.
    p.append({1, QStringLiteral("BitBtn_DanUrad"), QRect(920, 290, 40, kH), QString(), Kde::Nikde, Druh::Tlacidlo});

    for (int strana = 2; strana <= kPocetStran; ++strana)
        p.append({strana, QStringLiteral("Edit_DicStr%1").arg(strana), QRect(160, 100, 300, kH), QStringLiteral("DIČ"),
                  Kde::Vlavo, Druh::Edit});
    return p;
}

// The top of a reference row's first line.
int hornyOkraj(int kotvaRiadok)
{
    switch (kotvaRiadok) {
    case 66:
        return 1210; // below row 065 on page 6
    case 70:
    case 98:
        return 200;
    default:
        return 230;
    }
}

// The pictures' drift down a page, by row.
int korekcia(int riadok)
{
    struct Pasmo {
        int od;
        int po;
        int posun;
    };
    // The bands do not overlap, so at most one matches. Rows in none get 0: the asset rows, 066 to
    // 074, and 098, where a new page starts the drift again.
    static const Pasmo pasma[] = {
        {75, 79, 2},   {80, 83, 4},   {84, 86, 5},    {87, 90, 7},    {91, 97, 9},    {99, 102, 2},
        {103, 108, 4}, {109, 112, 6}, {113, 118, 8}, {119, 122, 10}, {123, 125, 12},
    };
    for (const Pasmo& p : pasma)
        if (riadok >= p.od && riadok <= p.po)
            return p.posun;
    return 0;
}

} // namespace

const QList<strany::Pole>& polia()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // while the program runs.
    static const QList<strany::Pole> p = vytvoritPolia();
    return p;
}

int riadokKotvy(int riadok)
{
    static const int kotvy[] = {1, 15, 29, 43, 57, 66, 70, 98};
    if (riadok < 1 || riadok > svh2013::kPoslednyRiadok)
        return 0;
    // The last reference row not above the given one wins, so the list must stay ascending: 69
    // passes 57 and 66 but not 70, which gives 66.
    int k = 0;
    for (int r : kotvy)
        if (riadok >= r)
            k = r;
    return k;
}

QRect kotva(int riadok, const QString& stlpec)
{
    const int k = riadokKotvy(riadok);
    // The column is checked before its side is chosen, since below, a name other than Brutto,
    // Korekcia and Bezne falls to the right column; an unknown name would otherwise get a box
    // there.
    if (k == 0 || !svh2013::stlpce(riadok).contains(stlpec))
        return QRect();
    const bool lavy = stlpec == QLatin1String("Brutto") || stlpec == QLatin1String("Korekcia")
        || stlpec == QLatin1String("Bezne");
    const bool druhyRiadok = stlpec == QLatin1String("Korekcia") || stlpec == QLatin1String("Netto3");
    return QRect(lavy ? kLavyStlpec : kPravyStlpec, hornyOkraj(k) + (druhyRiadok ? kDruhyRiadok : 0), kSirkaSumy, kH);
}

QRect polohaRiadku(int riadok, const QString& stlpec)
{
    const QRect k = kotva(riadok, stlpec);
    if (k.isNull())
        return QRect();
    const int krok = svh2013::jeAktivum(riadok) ? kKrokAktiv : kKrokPasiv;
    // Row 80, column Bezne: reference row 70 has its top at 200, the distance adds 10 x 50 = 500
    // and the drift 4, so the box starts at 704.
    return k.translated(0, (riadok - riadokKotvy(riadok)) * krok + korekcia(riadok));
}

QString rokRozlozenia(const QString& uctovanyRok)
{
    bool ok = false;
    const int rok = uctovanyRok.toInt(&ok);
    int vysledok = 2013;
    // A year without a picture is passed over and does not end the search: with 2013 and 2015
    // present, 2016 gives 2015. Text that is no number, or a year before 2013, skips the loop, and
    // 9999 bounds the file checks for a huge number.
    for (int y = 2013; ok && y <= rok && y <= 9999; ++y)
        if (QFileInfo::exists(platform::shippedPath(QStringLiteral("Images/svh/%1/%1_svh-str1.jpg").arg(y))))
            vysledok = y;
    return QString::number(vysledok);
}

QString obrazok(const QString& rok)
{
    // The part with the page's %1 is joined after arg has run, because arg replaces every %1 in
    // its string and would put the year there too.
    return QStringLiteral("Images/svh/%1/%1_svh-str").arg(rok) + QStringLiteral("%1.bmp");
}

} // namespace svh2013strany
