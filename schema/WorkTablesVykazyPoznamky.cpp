/*
 * Builds, in code, the fixed list of form fields for a two-page printed form: each entry pairs a
 * name with a kind, page, pixel rectangle and label. Two small factories inside one builder fill
 * the entries, single fields are written out, and repeated table rows come from loops that append
 * a row number to a name stem. The order of appending is the order callers see, so moving a line
 * changes more than the picture. The list is built once and then shared read-only, and control
 * names are derived from its entries.
 */
#include "WorkTablesVykazyPoznamky.h"

namespace poznamky {

namespace {

constexpr int kLavo = 60;
// With the left margin this puts the right edge at 60 + 1120 = 1180; the tables below end at the
// same edge.
constexpr int kSirkaRiadku = 1120;
constexpr int kVyska = 40;
constexpr int kVyskaDlheho = 120; // 300 characters wrap into four lines of the print
constexpr int kBox = 26;

// The columns of the staff figures and the valuation table.
constexpr int kBezneX = 760;
// The first column ends at 760 + 200 = 960, which leaves a gap of 20, and this one ends at 1180.
constexpr int kPredchX = 980;
constexpr int kStlpecSirka = 200;
constexpr int kOcenenieBoxX = 560;
constexpr int kOcenenieTextX = 620;

// The rows of the valuation table: the item of assets or liabilities.
const char* const kPolozkyOcenenia[16] = {
    "Dlhodobý nehmotný majetok",
    "Dlhodobý hmotný majetok",
    "Dlhodobý finančný majetok",
    "Zásoby nakupované",
    "Zásoby vytvorené vlastnou činnosťou",
    "Pohľadávky",
    "Krátkodobý finančný majetok",
    "Časové rozlíšenie na strane aktív",
    "Rezervy",
    "Záväzky",
    "Bankové úvery a výpomoci",
    "Časové rozlíšenie na strane pasív",
    "Deriváty",
    "Majetok a záväzky v cudzej mene",
    "Podiely a cenné papiere",
    "Ostatné položky",
};

QList<Pole> zostavit()
{
    // Names are read as Latin-1 and must stay plain ASCII, while labels carry Slovak letters and
    // need UTF-8.
    const auto text = [](const char* nazov, int dlzka, int strana, QRect rect, const char* popis,
                         Popis kde = Popis::Nad) {
        Pole p;
        p.nazov = QString::fromLatin1(nazov);
        p.druh = Druh::Text;
        p.dlzka = dlzka;
        p.strana = strana;
        p.rect = rect;
        p.popis = QString::fromUtf8(popis);
        p.kde = kde;
        // Lengths of 50 and below stay on one line; here only the 300-character fields exceed
        // that.
        p.viacRiadkov = dlzka > 50;
        return p;
    };
    // Takes QString rather than a literal because some names are built with a row number. The
    // length stays 0 and the wrap flag false.
    const auto box = [](const QString& nazov, int strana, QPoint kde, const QString& popis,
                        Popis kdePopisu = Popis::Vpravo) {
        Pole p;
        p.nazov = nazov;
        p.druh = Druh::Box;
        p.strana = strana;
        p.rect = QRect(kde, QSize(kBox, kBox));
        p.popis = popis;
        p.kde = kdePopisu;
        return p;
    };
    const auto u = [](const char* t) { return QString::fromUtf8(t); };

    QList<Pole> out;
    // ---- page 1 ----
    out << text("Str1Ico", 11, 1, QRect(kLavo, 230, 300, kVyska), "IČO")
        << text("Str1Dic", 11, 1, QRect(420, 230, 300, kVyska), "DIČ")
        << text("Str1ObchRegist", 50, 1, QRect(kLavo, 320, kSirkaRiadku, kVyska),
                "Označenie obchodného registra a číslo zápisu")
        << text("Str1ObchMen", 50, 1, QRect(kLavo, 410, kSirkaRiadku, kVyska),
                "Obchodné meno (názov) účtovnej jednotky")
        << text("Str1Sidlo", 50, 1, QRect(kLavo, 500, kSirkaRiadku, kVyska), "Sídlo účtovnej jednotky")
        << text("Str1OpisHosCin", 300, 1, QRect(kLavo, 590, kSirkaRiadku, kVyskaDlheho),
                "Opis hlavnej hospodárskej činnosti");
    const struct {
        const char* bezne;
        const char* predch;
        const char* popis;
        int y;
    } zamestnanci[] = {
        {"Str1PriPrePocZamBezUctObd", "Str1PriPrePocZamPredchUctObd", "Priemerný prepočítaný počet zamestnancov", 800},
        {"Str1StavZamBezUctObd", "Str1StavZamPredchUctObd",
         "Stav zamestnancov ku dňu, ku ktorému sa zostavuje účtovná závierka", 860},
        {"Str1PocVedZamBezUctObd", "Str1PocVedZamPredchUctObd", "Počet vedúcich zamestnancov", 920},
    };
    // Only the first column carries the label, to its left; the second gets none, so the text is
    // not drawn twice for one row.
    for (const auto& z : zamestnanci)
        out << text(z.bezne, 14, 1, QRect(kBezneX, z.y, kStlpecSirka, kVyska), z.popis, Popis::Vlavo)
            << text(z.predch, 14, 1, QRect(kPredchX, z.y, kStlpecSirka, kVyska), "", Popis::Ziadny);
    out << text("Str1DatSchvUzaPredchObd", 10, 1, QRect(kBezneX, 990, kStlpecSirka, kVyska),
                "Dátum schválenia účtovnej závierky za predchádzajúce účtovné obdobie", Popis::Vlavo)
        << box(u("Str1Riad"), 1, QPoint(kLavo, 1090), u("riadna"))
        << box(u("Str1MimoRiad"), 1, QPoint(400, 1090), u("mimoriadna"))
        << box(u("Str1Prieb"), 1, QPoint(740, 1090), u("priebežná"))
        << text("Str1InfPriPos", 300, 1, QRect(kLavo, 1170, kSirkaRiadku, kVyskaDlheho),
                "Ďalšie informácie o účtovnej jednotke")
        << box(u("Str1PokrAno"), 1, QPoint(kBezneX, 1337), u("áno"))
        << box(u("Str1PokrNie"), 1, QPoint(kPredchX, 1337), u("nie"))
        << text("Str1SpoUrcOceMajZav", 300, 1, QRect(kLavo, 1440, kSirkaRiadku, kVyskaDlheho),
                "Spôsob určenia ocenenia jednotlivých zložiek majetku a záväzkov");

    // ---- page 2 ----
    out << text("Str2Ico", 11, 2, QRect(kLavo, 160, 300, kVyska), "IČO")
        << text("Str2Dic", 11, 2, QRect(420, 160, 300, kVyska), "DIČ");
    // The bound must match the size of kPolozkyOcenenia, read at n - 1. The row number becomes
    // part of the field names, so reordering the items would give existing names another meaning.
    for (int n = 1; n <= 16; ++n) {
        // Row 1 starts at 300 and row 16 at 300 + 15 * 50 = 1050, ending at 1090, above the boxes
        // at 1160.
        const int y = 300 + (n - 1) * 50;
        // The offset of 7 centres the box of 26 in the row height of 40: (40 - 26) / 2.
        out << box(QStringLiteral("Str2OceMajZavUJR%1").arg(n), 2, QPoint(kOcenenieBoxX, y + 7),
                   QString::fromUtf8(kPolozkyOcenenia[n - 1]), Popis::Vlavo);
        // The width reaches the common right edge: 60 + 1120 - 620 = 560. The name is set
        // afterwards, since the factory accepts only a fixed string.
        Pole t = text("", 30, 2, QRect(kOcenenieTextX, y, kLavo + kSirkaRiadku - kOcenenieTextX, kVyska), "",
                      Popis::Ziadny);
        t.nazov = QStringLiteral("Str2OceMajZavPozR%1").arg(n);
        out << t;
    }
    out << box(u("Str2DlhNehMaj"), 2, QPoint(kLavo, 1160), u("dlhodobý nehmotný majetok"))
        << box(u("Str2DlhHmoMaj1"), 2, QPoint(kLavo, 1210), u("dlhodobý hmotný majetok – účtovné odpisy"))
        << box(u("Str2DlhHmoMaj2"), 2, QPoint(kLavo, 1260), u("dlhodobý hmotný majetok – daňové odpisy"));
    // The depreciation table: kind, period, rate, method.
    const struct {
        const char* nazov;
        int dlzka;
        int x;
        int w;
    } odpisy[] = {{"Str2SpoZosDruhMajR", 30, kLavo, 420},
                  {"Str2SpoZosDobOdpR", 30, 500, 260},
                  {"Str2SpoZosSadOdpR", 14, 780, 160},
                  {"Str2SpoZosOdpMetR", 30, 960, 220}};
    // Rows are the outer loop, so the four cells of a row stay adjacent in the list; the rows
    // start at 1400, 1460 and 1520.
    for (int n = 1; n <= 3; ++n)
        for (const auto& o : odpisy) {
            Pole t = text("", o.dlzka, 2, QRect(o.x, 1400 + (n - 1) * 60, o.w, kVyska), "", Popis::Ziadny);
            t.nazov = QString::fromLatin1(o.nazov) + QString::number(n);
            out << t;
        }
    return out;
}

} // namespace

const QList<Pole>& polia()
{
    // Built on the first call, with thread-safe initialisation by the language; later calls return
    // a reference to the same list.
    static const QList<Pole> zoznam = zostavit();
    return zoznam;
}

QString nazovOvladaca(const Pole& pole)
{
    // Str1Ico gives Edit_Str1Ico and Str1Riad gives CheckBox_Str1Riad. A new kind would fall into
    // the check box branch.
    return (pole.druh == Druh::Text ? QStringLiteral("Edit_") : QStringLiteral("CheckBox_")) + pole.nazov;
}

} // namespace poznamky
