/*
 * Holds the geometry of the statement's pages: a fixed list of head controls, and row boxes whose
 * places are calculated. For a row box the path is row to page (stranaRiadku), page and column to
 * anchor (kotva), then anchor plus pitch less a correction (polohaRiadku). nazovRiadku builds the
 * name of a row box, and riadokMena and stlpecMena take it apart again, so the three have to keep
 * to one pattern. The one thing kept between calls is the constant list behind polia.
 */
#include "VzsRozlozenie.h"


namespace vzsstrany {
namespace {

constexpr int kRiadok = 55; // the pitch of the printed rows
constexpr int kH = 40;      // height of a head box
constexpr int kMaly = 60;   // a box of two characters

// The order of the calls is the order of the list, and so the tab order of page 1; a new control
// belongs where the user should reach it, not at the end.
QList<Pole> vytvoritPolia()
{
    QList<Pole> p;
    const auto edit = [&p](int strana, const char* nazov, QRect rect, const QString& popis, Kde kde = Kde::Nad) {
        p.append({strana, QString::fromLatin1(nazov), rect, popis, kde, Druh::Edit});
    };
    // Check boxes are fixed to page 1, 24 pixels square, with their text to the right.
    const auto check = [&p](const char* nazov, int x, int y, const QString& popis) {
        p.append({1, QString::fromLatin1(nazov), QRect(x, y, 24, 24), popis, Kde::Vpravo, Druh::Check});
    };

    // Date of the statement.
    edit(1, "Edit_Den01", QRect(760, 178, kMaly, kH), QStringLiteral("deň"), Kde::Pod);
    edit(1, "Edit_Mesiac01", QRect(830, 178, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    edit(1, "Edit_Rok01", QRect(900, 178, kMaly, kH), QStringLiteral("rok"), Kde::Pod);
    // Identification.
    edit(1, "Edit_DanIC", QRect(60, 290, 300, kH), QStringLiteral("Daňové identifikačné číslo"));
    edit(1, "Edit_ICO", QRect(420, 290, 250, kH), QStringLiteral("IČO"));
    edit(1, "Edit_SKNace01", QRect(740, 290, kMaly, kH), QStringLiteral("SK NACE"));
    // An empty description marks a box that continues the one before it and shares its label; the
    // second lines of the business name and of the register entry do the same.
    edit(1, "Edit_SKNace02", QRect(820, 290, kMaly, kH), QString());
    edit(1, "Edit_SKNace03", QRect(900, 290, 40, kH), QString());
    p.append({1, QStringLiteral("BitBtn_DanUrad"), QRect(960, 290, 40, kH), QString(), Kde::Nikde, Druh::Tlacidlo});
    // Kind of statement, row by row.
    check("CheckBox_Riadna", 80, 400, QStringLiteral("riadna"));
    // The left and right columns alternate, so the order runs across each line before going down.
    check("CheckBox_Zost", 700, 400, QStringLiteral("zostavená"));
    check("CheckBox_Mimoriadna", 80, 440, QStringLiteral("mimoriadna"));
    check("CheckBox_Schv", 700, 440, QStringLiteral("schválená"));
    check("CheckBox_Priebezna", 80, 480, QStringLiteral("priebežná"));
    // The period and the one before it.
    edit(1, "Edit_MesiacOd", QRect(130, 580, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    edit(1, "Edit_RokOd", QRect(200, 580, kMaly, kH), QStringLiteral("rok"), Kde::Pod);
    edit(1, "Edit_MesiacDo", QRect(340, 580, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    edit(1, "Edit_RokDo", QRect(410, 580, kMaly, kH), QStringLiteral("rok"), Kde::Pod);
    edit(1, "Edit_PedObdMesiacOd", QRect(750, 580, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    edit(1, "Edit_PedObdRokOd", QRect(820, 580, kMaly, kH), QStringLiteral("rok"), Kde::Pod);
    edit(1, "Edit_PedObdMesiacDo", QRect(960, 580, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    edit(1, "Edit_PedObdRokDo", QRect(1030, 580, kMaly, kH), QStringLiteral("rok"), Kde::Pod);
    // Business name, seat and register.
    edit(1, "Edit_ObchMeno01", QRect(60, 700, 1000, kH), QStringLiteral("Obchodné meno (názov) účtovnej jednotky"));
    edit(1, "Edit_ObchMeno02", QRect(60, 750, 1000, kH), QString());
    edit(1, "Edit_Ulica", QRect(60, 860, 1000, kH), QStringLiteral("Ulica"));
    edit(1, "Edit_Cislo", QRect(1080, 860, 150, kH), QStringLiteral("Číslo"));
    edit(1, "Edit_Psc", QRect(60, 940, 150, kH), QStringLiteral("PSČ"));
    edit(1, "Edit_Obec", QRect(240, 940, 990, kH), QStringLiteral("Názov obce"));
    edit(1, "Edit_OznObchReg1", QRect(60, 1030, 1170, kH),
         QStringLiteral("Označenie obchodného registra a číslo zápisu obchodnej spoločnosti"));
    edit(1, "Edit_OznObchReg2", QRect(60, 1080, 1170, kH), QString());
    edit(1, "Edit_TelCislo", QRect(60, 1170, 300, kH), QStringLiteral("Telefónne číslo"));
    edit(1, "Edit_FaxCislo", QRect(420, 1170, 300, kH), QStringLiteral("Faxové číslo"));
    edit(1, "Edit_Mail", QRect(60, 1250, 1000, kH), QStringLiteral("E-mailová adresa"));
    // Dates compiled and approved.
    edit(1, "Edit_ZostavenyDen", QRect(60, 1370, kMaly, kH), QStringLiteral("deň"), Kde::Pod);
    edit(1, "Edit_ZostavenyMesiac", QRect(130, 1370, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    edit(1, "Edit_ZostavenyRok", QRect(200, 1370, kMaly, kH), QStringLiteral("rok"), Kde::Pod);
    edit(1, "Edit_SchvalenyDen", QRect(380, 1370, kMaly, kH), QStringLiteral("deň"), Kde::Pod);
    edit(1, "Edit_SchvalenyMesiac", QRect(450, 1370, kMaly, kH), QStringLiteral("mesiac"), Kde::Pod);
    edit(1, "Edit_SchvalenyRok", QRect(520, 1370, kMaly, kH), QStringLiteral("rok"), Kde::Pod);

    // The head of the row pages.
    for (int strana = 2; strana <= 4; ++strana) {
        // The temporary byte array lives until the end of this whole call, and edit makes its own
        // QString of the name, so the pointer does not outlive its text.
        edit(strana, QStringLiteral("Edit_DicStr%1").arg(strana).toLatin1().constData(), QRect(160, 100, 300, kH),
             QStringLiteral("DIČ"), Kde::Vlavo);
        edit(strana, QStringLiteral("Edit_IcoStr%1").arg(strana).toLatin1().constData(), QRect(600, 100, 250, kH),
             QStringLiteral("IČO"), Kde::Vlavo);
    }
    return p;
}

} // namespace

const QList<Pole>& polia()
{
    // Built at the first call and never changed afterwards, so the returned reference and pointers
    // into the list stay valid while the program runs.
    static const QList<Pole> p = vytvoritPolia();
    return p;
}

QRect poloha(const QString& nazov)
{
    return strany::poloha(polia(), nazov);
}

// The ranges meet without a gap (27/28, 54/55); they have to agree with the anchor rows 1, 28 and
// 55 that polohaRiadku counts from.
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

// The row is padded to two digits, which the fixed positions read by riadokMena depend on: row 5,
// column 2 gives "Edit_052".
QString nazovRiadku(int riadok, int stlpec)
{
    return QStringLiteral("Edit_%1%2").arg(riadok, 2, 10, QLatin1Char('0')).arg(stlpec);
}

// Does not test the range: "Edit_991" gives 99. stlpecMena adds that test.
int riadokMena(const QString& nazov)
{
    bool ok = false;
    const int r = nazov.mid(5, 2).toInt(&ok);
    // Only two digits count ("Edit_-1" or "Edit_ 1" is no row).
    if (!ok || nazov.size() < 7 || !nazov.at(5).isDigit() || !nazov.at(6).isDigit())
        return 0;
    return r;
}

int stlpecMena(const QString& nazov)
{
    const int r = riadokMena(nazov);
    // Exactly eight characters are required, which also makes at(7) below valid: "Edit_271" gives
    // 1, while "Edit_27", "Edit_2710" and "Edit_621" give 0.
    if (r < kPrvyRiadok || r > kPoslednyRiadok || nazov.size() != 8)
        return 0;
    const QChar c = nazov.at(7);
    return c == QLatin1Char('1') ? 1 : c == QLatin1Char('2') ? 2 : 0;
}

// The pages differ slightly: the second column lies 360 pixels to the right of the first on page 2
// but 358 on pages 3 and 4, and the boxes are 40 and 38 pixels high. Both anchors of a page share
// one top.
QRect kotva(int strana, int stlpec)
{
    if (stlpec != 1 && stlpec != 2)
        return {};
    switch (strana) {
    case 2:
        return stlpec == 1 ? QRect(519, 219, 339, 40) : QRect(879, 219, 339, 40);
    case 3:
        return stlpec == 1 ? QRect(524, 221, 339, 38) : QRect(882, 221, 339, 38);
    case 4:
        return stlpec == 1 ? QRect(525, 221, 339, 38) : QRect(883, 221, 339, 38);
    default:
        return {};
    }
}

QRect polohaRiadku(int riadok, int stlpec)
{
    const int strana = stranaRiadku(riadok);
    const QRect vlastna = kotva(strana, stlpec);
    // Page 0 or a wrong column ends here, so the switch below sees pages 2 to 4 alone.
    if (strana == 0 || vlastna.isNull())
        return {};
    int top = 0;
    switch (strana) {
    case 2: {
        if (riadok == 1)
            return vlastna;
        // The correction grows down the page and is tested from the largest row down. Row 14: 219
        // + 13 * 55 - 4 = 930.
        const int posun = riadok >= 21 ? 6 : riadok >= 14 ? 4 : riadok >= 7 ? 2 : 0;
        // The top comes from the anchor of column 1 for both columns, so the two boxes of a row
        // stay level.
        top = kotva(2, 1).top() + (riadok - 1) * kRiadok - posun;
        break;
    }
    case 3: {
        if (riadok == 28)
            return vlastna;
        // Counted from row 28: row 41 lies at 221 + 13 * 55 - 5 = 931.
        const int posun = riadok >= 41 ? 5 : riadok >= 37 ? 2 : 0;
        top = kotva(3, 1).top() + (riadok - 28) * kRiadok - posun;
        break;
    }
    case 4:
        // The early return matters here: the formula below would put the anchor row itself one
        // pixel too high.
        if (riadok == 55)
            return vlastna;
        // Row 56: 221 + 55 - 1 = 275; row 61: 221 + 330 - 1 = 550.
        top = vlastna.top() + (riadok - 55) * kRiadok - 1;
        break;
    }
    return QRect(vlastna.left(), top, vlastna.width(), vlastna.height());
}

} // namespace vzsstrany
