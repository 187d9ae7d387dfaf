/*
 * Gives the geometry of the statement's four page pictures and the names of the picture files.
 * Head fields come as a fixed list with absolute rectangles, while row boxes are computed:
 * stranaRiadku picks the page, kotva gives the rectangle of the page's first row, and polohaRiadku
 * moves it down by a constant step plus a correction from posun. The picture year is chosen
 * separately, by looking at which files exist, and obrazok turns such a year into a path pattern.
 */
#include "Vzs2013Rozlozenie.h"

#include "Vzs2013.h"

#include "ProgramInfo.h"

#include <QFileInfo>

namespace vzs2013strany {
namespace {

using strany::Druh;
using strany::Kde;
using strany::Pole;

constexpr int kH = 40;    // height of a head box
constexpr int kMaly = 60; // a box of two characters
// Distance from the top of one row to the next before posun corrects it; with boxes 38 high it
// leaves 17 pixels between them.
constexpr int kRiadok = 55;

// The order of the calls is the order of the list that polia() hands out, so a field moved here
// also moves for whoever walks that list.
QList<Pole> vytvoritPolia()
{
    QList<Pole> p;
    const auto edit = [&p](int strana, const QString& nazov, QRect rect, const QString& popis, Kde kde = Kde::Nad) {
        p.append({strana, nazov, rect, popis, kde, Druh::Edit});
    };
    const auto e1 = [&edit](const char* nazov, QRect rect, const QString& popis, Kde kde = Kde::Nad) {
        edit(1, QString::fromLatin1(nazov), rect, popis, kde);
    };
    const auto check = [&p](const char* nazov, int x, int y, const QString& popis) {
        p.append({1, QString::fromLatin1(nazov), QRect(x, y, 24, 24), popis, Kde::Vpravo, Druh::Check});
    };

    // Date of the statement.
    e1("Edit_Den01", QRect(760, 178, kMaly, kH), QStringLiteral("deň"), Kde::Pod);
    e1("Edit_Mesiac01", QRect(830, 178, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    e1("Edit_Rok01", QRect(900, 178, kMaly, kH), QStringLiteral("rok"), Kde::Pod);
    // Identification.
    e1("Edit_DanIC", QRect(60, 290, 300, kH), QStringLiteral("Daňové identifikačné číslo"));
    e1("Edit_ICO", QRect(420, 290, 250, kH), QStringLiteral("IČO"));
    e1("Edit_SKNace01", QRect(740, 290, kMaly, kH), QStringLiteral("SK NACE"));
    // One caption stands over the first of the three boxes; this one and the next get an empty
    // text.
    e1("Edit_SKNace02", QRect(820, 290, kMaly, kH), QString());
    e1("Edit_SKNace03", QRect(900, 290, 40, kH), QString());
    p.append({1, QStringLiteral("BitBtn_DanUrad"), QRect(960, 290, 40, kH), QString(), Kde::Nikde, Druh::Tlacidlo});
    // Kind of statement.
    check("CheckBox_Riadna", 80, 400, QStringLiteral("riadna"));
    check("CheckBox_Zost", 700, 400, QStringLiteral("zostavená"));
    check("CheckBox_Mimoriadna", 80, 440, QStringLiteral("mimoriadna"));
    check("CheckBox_Schv", 700, 440, QStringLiteral("schválená"));
    // The period and the one before it.
    e1("Edit_MesiacOd", QRect(130, 560, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    e1("Edit_RokOd", QRect(200, 560, kMaly, kH), QStringLiteral("rok"), Kde::Pod);
    e1("Edit_MesiacDo", QRect(340, 560, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    e1("Edit_RokDo", QRect(410, 560, kMaly, kH), QStringLiteral("rok"), Kde::Pod);
    e1("Edit_PedObdMesiacOd", QRect(750, 560, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    e1("Edit_PedObdRokOd", QRect(820, 560, kMaly, kH), QStringLiteral("rok"), Kde::Pod);
    e1("Edit_PedObdMesiacDo", QRect(960, 560, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    e1("Edit_PedObdRokDo", QRect(1030, 560, kMaly, kH), QStringLiteral("rok"), Kde::Pod);
    // Business name and seat.
    e1("Edit_ObchMeno01", QRect(60, 680, 1000, kH), QStringLiteral("Obchodné meno (názov) účtovnej jednotky"));
    e1("Edit_ObchMeno02", QRect(60, 730, 1000, kH), QString());
    e1("Edit_Ulica", QRect(60, 840, 1000, kH), QStringLiteral("Ulica"));
    e1("Edit_Cislo", QRect(1080, 840, 150, kH), QStringLiteral("Číslo"));
    e1("Edit_Psc", QRect(60, 920, 150, kH), QStringLiteral("PSČ"));
    e1("Edit_Obec", QRect(240, 920, 990, kH), QStringLiteral("Názov obce"));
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

    for (int strana = 2; strana <= 4; ++strana)
        edit(strana, QStringLiteral("Edit_DicStr%1").arg(strana), QRect(160, 100, 300, kH), QStringLiteral("DIČ"),
             Kde::Vlavo);
    return p;
}

// Any page other than 2 and 3 gets 55, so the page has to be validated before; polohaRiadku does
// that through the null rectangle of kotva.
int prvyRiadok(int strana)
{
    return strana == 2 ? 1 : strana == 3 ? 28 : 55;
}

// The offsets are absolute for the page, not added up from group to group. From row 06 to row 07
// the distance is therefore 55 - 2 = 53 pixels, and from row 46 (+6) to row 47 (+18) it is 55 + 12
// = 67. Rows 28 and 55 start their pages at 0 again.
int posun(int riadok)
{
    if (riadok <= 6)
        return 0;
    if (riadok <= 13)
        return -2;
    if (riadok <= 20)
        return -4;
    if (riadok <= 27)
        return -6;
    if (riadok <= 45)
        return 0;
    if (riadok == 46)
        return 6;
    if (riadok <= 50)
        return 18;
    if (riadok <= 54)
        return 16;
    return 0;
}

} // namespace

const QList<strany::Pole>& polia()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<strany::Pole> p = vytvoritPolia();
    return p;
}

QRect kotva(int strana, int stlpec)
{
    // Needed because the choices below test just for column 1 and would take any other number for
    // column 2.
    if (stlpec != 1 && stlpec != 2)
        return QRect();
    switch (strana) {
    case 2:
        return QRect(stlpec == 1 ? 528 : 886, 219, 339, 38);
    case 3:
        return QRect(stlpec == 1 ? 521 : 879, 218, 339, 38);
    case 4:
        return QRect(stlpec == 1 ? 525 : 883, 219, 339, 38);
    default:
        return QRect();
    }
}

// Row 47 in column 2 lies on page 3, whose anchor is at 879 / 218: 19 rows below row 28 make 1045,
// the offset adds 18, so the top is 218 + 1063 = 1281. A row outside 01 to 61 has page 0, for
// which kotva returns a null rectangle, and the function ends there.
QRect polohaRiadku(int riadok, int stlpec)
{
    const int strana = vzs2013::stranaRiadku(riadok);
    const QRect k = kotva(strana, stlpec);
    if (k.isNull())
        return QRect();
    return k.translated(0, (riadok - prvyRiadok(strana)) * kRiadok + posun(riadok));
}

QString rokRozlozenia(const QString& uctovanyRok)
{
    bool ok = false;
    const int rok = uctovanyRok.toInt(&ok);
    int vysledok = 2013;
    // The loop does not stop at a year without pictures, so gaps are allowed: with files for 2013
    // and 2015, the accounting year 2016 gives 2015. A text that is no number, or a year before
    // 2013, skips the loop and leaves 2013. The bound 9999 limits the number of file lookups when
    // the year is absurdly large.
    for (int y = 2013; ok && y <= rok && y <= 9999; ++y)
        if (QFileInfo::exists(platform::shippedPath(QStringLiteral("Images/vzs/%1/%1_vzs-str1.jpg").arg(y))))
            vysledok = y;
    return QString::number(vysledok);
}

QString obrazok(const QString& rok)
{
    // The page's %1 is joined on after arg() has run; inside the first literal it would be
    // replaced by the year as well. For "2013" the result is "Images/vzs/2013/2013_vzs-str%1.bmp",
    // ready for another arg() with the page number.
    return QStringLiteral("Images/vzs/%1/%1_vzs-str").arg(rok) + QStringLiteral("%1.bmp");
}

} // namespace vzs2013strany
