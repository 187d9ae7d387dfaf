// Draws the nine page pictures of the balance sheet (layout from December
// 2014), or writes the template of its pre-printed print:
//   svh_strany <row labels .tsv> <folder>  ->  <folder>/2014_svh-str1.bmp ... str9.bmp
//   svh_strany --sablona <file>            ->  the template (DefReporty/2014_Suvaha.xml)
// The build runs the first into the program folder's Images/svh/2014/. Both
// place every box by the layout of SvhRozlozenie, as the form does.
#include "KresliStrany.h"
#include "SvhRozlozenie.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

using namespace svhstrany;
using namespace kreslenie;

// The rows run from 1 to 145 and kPoslednyAktivny divides them: rows 1 to 78 carry four amounts,
// rows 79 to 145 two. The columns, the heads and the split of page 7 follow from this number.
constexpr int kPrvyRiadok = 1;
constexpr int kPoslednyAktivny = 78;
constexpr int kPoslednyRiadok = 145;


constexpr int kLavyOkraj = 30;    // the table's left edge
constexpr int kOznacenieDo = 118; // column a ends, the label column b starts
// The first table of a page starts here; on page 7 riadky moves the second head below the last
// asset row.
constexpr int kHlavaTop = 112;    // the column heads below the page head

// The rows of each page of rows, as the form shows them.
struct RiadkyStrany {
    // Both ends belong to the page; a range whose end lies before its start holds no row.
    int od, po;
};
// Rows begin on page 2, so the index is strana - 2: page 7 reads r[5], rows 71 to 89. Page 1 and
// numbers out of range get 0 to -1, over which a loop from od to po does not run. The table has
// eight entries, so kPocetStran above 9 would need another range here.
RiadkyStrany riadkyStrany(int strana)
{
    static const RiadkyStrany r[] = {{1, 14}, {15, 28}, {29, 42}, {43, 56}, {57, 70}, {71, 89}, {90, 117}, {118, 145}};
    return strana >= 2 && strana <= kPocetStran ? r[strana - 2] : RiadkyStrany{0, -1};
}

// The order matters: pasRiadku takes the first entry for the topmost box and, of four, the second
// for the lowest. The names are also the keys for polohaRiadku and the endings of the print
// table's fields, so renaming one touches both.
QStringList stlpce(int riadok)
{
    if (riadok <= kPoslednyAktivny)
        return {QStringLiteral("Brutto"), QStringLiteral("Korekcia"), QStringLiteral("Netto2"),
                QStringLiteral("Netto3")};
    return {QStringLiteral("Bezne"), QStringLiteral("Predch")};
}

// Pads with zeros, 7 becoming "007"; the printed row number and the template's field names both
// use it.
QString trojcifer(int riadok) { return QStringLiteral("%1").arg(riadok, 3, 10, QLatin1Char('0')); }

// A label split into its designation ("A.II.1.", "1.a.") and its text.
QPair<QString, QString> rozdelitPopis(const QString& popis)
{
    // A part is one capital, a Roman number, digits or one of a to c, closed by a dot, and a space
    // must follow the last part. "A.II.1. Text" gives "A.II.1." and "Text"; "A.II.Text" does not
    // match, so the whole label becomes the text and the designation stays empty.
    static const QRegularExpression oznacenie(QStringLiteral("^((?:[A-Z]|[IVX]+|[0-9]+|[a-c])\\.)+(?= )"));
    const QRegularExpressionMatch m = oznacenie.match(popis);
    if (!m.hasMatch())
        return {QString(), popis};
    return {m.captured(0), popis.mid(m.capturedLength()).trimmed()};
}

void nadpis(QPainter& p, int strana)
{
    p.setPen(QPen(kRam, 2));
    // Without a brush drawRect draws outlines only, for the page frame and for the page number's
    // box.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(20, 16, kSirkaStrany - 40, kVyskaStrany - 32));

    const QRect cislo(kSirkaStrany - 170, 26, 130, 28);
    p.setPen(QPen(kRam, 1));
    p.drawRect(cislo);
    p.setPen(Qt::black);
    p.setFont(pismo(14, true));
    p.drawText(cislo, Qt::AlignCenter, QStringLiteral("Strana %1").arg(strana));
    // Page 1 has one large centred title and leaves here, so the lookup of an Edit_IcoStr box
    // below is made for the later pages alone.
    if (strana == 1) {
        p.setFont(pismo(34, true));
        p.drawText(QRect(kLavyOkraj, 40, kSirkaStrany - 2 * kLavyOkraj, 56), Qt::AlignCenter,
                   QStringLiteral("SÚVAHA Úč POD 1 - 01"));
        return;
    }
    p.drawText(QRect(kLavyOkraj + 10, 26, 400, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Úč POD 1 - 01"));
    const QRect ico = poloha(QStringLiteral("Edit_IcoStr%1").arg(strana));
    p.setFont(pismo(26, true));
    // The title starts 40 pixels right of the IČO box and ends 40 before the page's edge: (right +
    // 40) + (width - right - 80) = width - 40, which is also where the page number's box ends.
    p.drawText(QRect(ico.right() + 40, ico.top(), kSirkaStrany - ico.right() - 80, ico.height()),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("SÚVAHA"));
}

void box(QPainter& p, const Pole& pole)
{
    const QRect r = pole.rect;
    ramcek(p, r);
    popisPola(p, pole, 15, 200);
}

// The captions of page 1 that belong to no single box.
void strana1(QPainter& p)
{
    // The captions take their places from the form's boxes by control name, so they move along
    // when the layout moves a box. The names must match those of the layout exactly.
    const auto pred = [](const char* nazov) { return poloha(QString::fromLatin1(nazov)); };
    const QRect riadna = pred("CheckBox_Riadna");
    const QRect zost = pred("CheckBox_Zost");
    const QRect od = pred("Edit_MesiacOd");
    const QRect po = pred("Edit_MesiacDo");
    const QRect predOd = pred("Edit_PedObdMesiacOd");
    const QRect predPo = pred("Edit_PedObdMesiacDo");
    // One height for the three captions of this group, measured from the CheckBox_Riadna box: a
    // caption of 28 pixels starting 38 above leaves a gap of 10.
    const int skupina = riadna.top() - 38;
    text(p, QRect(riadna.left() - 10, skupina, 240, 28), QStringLiteral("Účtovná závierka"), 16, true);
    text(p, QRect(zost.left() - 10, skupina, 240, 28), QStringLiteral("Účtovná závierka"), 16, true);
    text(p, QRect(od.left() - 50, skupina, 500, 28), QStringLiteral("Za obdobie"), 16, true);
    text(p, QRect(predOd.left() - 50, predOd.top() - 38, 560, 28),
         QStringLiteral("Bezprostredne predchádzajúce obdobie"), 16, true);
    // The word gets a strip of 40 pixels starting 50 left of its box, so right-aligned it ends 10
    // pixels before the box.
    for (const QRect& r : {od, predOd})
        text(p, QRect(r.left() - 50, r.top(), 40, r.height()), QStringLiteral("od"), 16, false, Qt::AlignRight);
    for (const QRect& r : {po, predPo})
        text(p, QRect(r.left() - 50, r.top(), 40, r.height()), QStringLiteral("do"), 16, false, Qt::AlignRight);
    // The statement's date carries one label for its three boxes.
    const QPair<const char*, QString> datum[] = {{"Edit_Den01", QStringLiteral("deň")},
                                                 {"Edit_Mesiac01", QStringLiteral("mesiac")},
                                                 {"Edit_Rok01", QStringLiteral("rok")}};
    for (const auto& [nazov, popis] : datum) {
        const QRect r = pred(nazov);
        p.setPen(kPopis);
        p.setFont(pismo(12));
        // The strip is 10 pixels wider than the box on either side, so that a word such as
        // "mesiac" has room under a narrow box and stays centred on it.
        p.drawText(QRect(r.x() - 10, r.bottom() + 3, r.width() + 20, 16), Qt::AlignHCenter | Qt::AlignTop, popis);
    }
    const QRect ulica = pred("Edit_Ulica");
    text(p, QRect(ulica.left(), ulica.top() - 58, 600, 26), QStringLiteral("Sídlo účtovnej jednotky"), 16, true);
    const QRect zostavena = pred("Edit_ZostavenyDen");
    const QRect schvalena = pred("Edit_SchvalenyDen");
    text(p, QRect(zostavena.left(), zostavena.top() - 34, 240, 26), QStringLiteral("Zostavená dňa:"), 16, true);
    text(p, QRect(schvalena.left(), schvalena.top() - 34, 240, 26), QStringLiteral("Schválená dňa:"), 16, true);

    // The frame starts level with the captions of the two dates. Of its 160 pixels the text below
    // gets 160 - 6 - 110 = 44; the rest stays free for the signature.
    const QRect podpis(560, zostavena.top() - 34, 580, 160);
    p.setPen(QPen(kRam, 1));
    p.drawRect(podpis);
    text(p, podpis.adjusted(10, 6, -10, -110),
         QStringLiteral("Podpisový záznam člena štatutárneho orgánu účtovnej jednotky alebo fyzickej osoby, "
                        "ktorá je účtovnou jednotkou"),
         13);
    p.setPen(QPen(kCiara, 1));
    p.drawLine(kLavyOkraj, 1540, kSirkaStrany - kLavyOkraj, 1540);
    text(p, QRect(kLavyOkraj + 20, 1550, kSirkaStrany - 2 * kLavyOkraj - 40, 60),
         QStringLiteral("Údaje o účtovnej jednotke vyplňte paličkovým písmom; riadky súvahy sú na stranách 2 až 9."),
         13);
}

// The columns of a page's table, from the reference boxes of its rows.
struct Stlpce {
    // The anchors give the horizontal places; the heights of the rows come from polohaRiadku.
    QRect lavy, pravy; // the two box columns
    int cisloOd, cisloDo; // the row number column c
};

// Page 7 needs both kinds, so the caller says which half it is drawing. The number column is
// derived from the left boxes: with these at 600 it runs from 516 to 588, and its head, 4 pixels
// wider on both sides, from 512 to 592.
Stlpce stlpceStrany(int strana, bool aktivum)
{
    const QRect lavy = kotva(strana, aktivum ? QStringLiteral("Brutto") : QStringLiteral("Bezne"));
    const QRect pravy = kotva(strana, aktivum ? QStringLiteral("Netto2") : QStringLiteral("Predch"));
    return {lavy, pravy, lavy.left() - 84, lavy.left() - 12};
}

void bunka(QPainter& p, const QRect& r, const QString& nazov, const QString& znak)
{
    // The fill comes first, as it would otherwise cover the inner half of the frame and the texts.
    p.fillRect(r, kHlavickaStlpca);
    p.setPen(QPen(kRam, 1));
    p.drawRect(r);
    p.setPen(Qt::black);
    // A column letter keeps the lowest 15 pixels for itself and the name is fitted into what is
    // left; without a letter the name has the whole cell.
    textVnutri(p, r.adjusted(3, 1, -3, znak.isEmpty() ? -1 : -15), Qt::AlignCenter, nazov, 13, true);
    if (!znak.isEmpty()) {
        p.setFont(pismo(12));
        p.drawText(QRect(r.left(), r.bottom() - 15, r.width(), 14), Qt::AlignCenter, znak);
    }
}

// The column heads of the assets or the liabilities between top and bottom.
void hlavickaStlpcov(QPainter& p, int strana, bool aktivum, int hore, int dole)
{
    const Stlpce s = stlpceStrany(strana, aktivum);
    const int vyska = dole - hore;
    bunka(p, QRect(kLavyOkraj, hore, kOznacenieDo - kLavyOkraj, vyska), QStringLiteral("Označenie"),
          QStringLiteral("a"));
    bunka(p, QRect(kOznacenieDo, hore, s.cisloOd - 4 - kOznacenieDo, vyska),
          aktivum ? QStringLiteral("STRANA AKTÍV") : QStringLiteral("STRANA PASÍV"), QStringLiteral("b"));
    bunka(p, QRect(s.cisloOd - 4, hore, s.cisloDo - s.cisloOd + 8, vyska), QStringLiteral("Číslo riadku"),
          QStringLiteral("c"));
    // The border between the two amount columns lies 8 pixels left of the right boxes. riadky
    // draws its column rules at this same x and at the edges of the number column, so a change
    // here has to be made there too.
    const int stred = s.pravy.left() - 8;
    const QRect lavy(s.cisloDo + 4, hore, stred - (s.cisloDo + 4), vyska);
    const QRect pravy(stred, hore, kSirkaStrany - kLavyOkraj - stred, vyska);
    if (!aktivum) {
        // The liabilities have one amount per period, so two undivided cells of full height are
        // enough.
        bunka(p, lavy, QStringLiteral("Bežné účtovné obdobie"), QString());
        bunka(p, pravy, QStringLiteral("Bezprostredne predchádzajúce účtovné obdobie"), QString());
        return;
    }
    // Brutto over Korekcia on the left, this year's Netto over last
    // year's on the right, as the boxes of each row lie.
    const int tretina = vyska / 3;
    bunka(p, QRect(lavy.left(), hore, lavy.width(), tretina), QStringLiteral("Bežné účtovné obdobie"), QString());
    bunka(p, QRect(lavy.left(), hore + tretina, lavy.width(), tretina), QStringLiteral("Brutto - časť 1"), QString());
    bunka(p, QRect(lavy.left(), hore + 2 * tretina, lavy.width(), vyska - 2 * tretina),
          QStringLiteral("Korekcia - časť 2"), QString());
    const int polovica = vyska / 2;
    bunka(p, QRect(pravy.left(), hore, pravy.width(), polovica), QStringLiteral("Bežné účtovné obdobie\nNetto"),
          QString());
    bunka(p, QRect(pravy.left(), hore + polovica, pravy.width(), vyska - polovica),
          QStringLiteral("Bezprostredne predchádzajúce účtovné obdobie\nNetto"), QString());
}

// The band of a row: from above its first box to below its last.
QRect pasRiadku(int riadok)
{
    const QStringList s = stlpce(riadok);
    const QRect prvy = polohaRiadku(riadok, s.first());
    // With four columns the second one, Korekcia, lies below Brutto and closes the band; with two,
    // both boxes share a line and the first serves for top and bottom.
    const QRect posledny = polohaRiadku(riadok, s.at(s.size() == 4 ? 1 : 0));
    // QRect's bottom() is top + height - 1, hence the closing + 1. Boxes reaching from 200 to 250
    // give a band from 195 to 256, 62 pixels high.
    return QRect(kLavyOkraj, prvy.top() - 5, kSirkaStrany - 2 * kLavyOkraj, posledny.bottom() + 6 - (prvy.top() - 5) + 1);
}

void riadokStrany(QPainter& p, int strana, int riadok, const QString& popis)
{
    const bool aktivum = riadok <= kPoslednyAktivny;
    const Stlpce s = stlpceStrany(strana, aktivum);
    const QRect pas = pasRiadku(riadok);
    p.setPen(QPen(kCiara, 1));
    p.drawLine(pas.left(), pas.bottom(), pas.right(), pas.bottom());

    const auto [oznacenie, nazov] = rozdelitPopis(popis);
    // Totals and the headings of the sections stand out.
    static const QRegularExpression cislica(QStringLiteral("[0-9]"));
    // A designation without a digit marks a section: "A.II." is bold, "A.II.1." is not. An empty
    // designation does not count as one, so such a row is bold only through its text.
    const bool tucne = nazov.contains(QStringLiteral("súčet")) || nazov.startsWith(QStringLiteral("SPOLU"))
        || (!oznacenie.isEmpty() && !oznacenie.contains(cislica));
    p.setPen(Qt::black);
    textVnutri(p, QRect(kLavyOkraj + 4, pas.top() + 2, kOznacenieDo - kLavyOkraj - 8, pas.height() - 4),
               Qt::AlignLeft | Qt::AlignVCenter, oznacenie, 14, tucne);
    textVnutri(p, QRect(kOznacenieDo + 6, pas.top() + 2, s.cisloOd - 4 - kOznacenieDo - 12, pas.height() - 4),
               Qt::AlignLeft | Qt::AlignVCenter, nazov, 15, tucne);
    p.setPen(Qt::black);
    p.setFont(pismo(16, true));
    p.drawText(QRect(s.cisloOd, pas.top(), s.cisloDo - s.cisloOd, pas.height()), Qt::AlignCenter,
               trojcifer(riadok));
    // The boxes come last, so their white covers whatever of the rules and texts reaches under
    // them.
    for (const QString& stlpec : stlpce(riadok))
        ramcek(p, polohaRiadku(riadok, stlpec));
}

// The column heads and the rows of a page of rows; page 7 holds the last
// assets and, below them, the first liabilities.
void riadky(QPainter& p, int strana, const QHash<int, QString>& popisy)
{
    const RiadkyStrany rs = riadkyStrany(strana);
    int hore = kHlavaTop;
    for (const bool aktivum : {true, false}) {
        // The page's range is cut at row 78. Page 7 gives 71 to 78, then 79 to 89; page 3 gives 15
        // to 28, then 79 to 28, which is empty and skipped. On pages 8 and 9 the first pass is the
        // empty one.
        const int od = aktivum ? rs.od : qMax(rs.od, kPoslednyAktivny + 1);
        const int po = aktivum ? qMin(rs.po, kPoslednyAktivny) : rs.po;
        if (od > po)
            continue;
        const QRect prvy = pasRiadku(od);
        // The head fills the space down to the first row, so its height follows from the layout
        // and not from a constant.
        hlavickaStlpcov(p, strana, aktivum, hore, prvy.top() - 1);
        const Stlpce s = stlpceStrany(strana, aktivum);
        const int dole = pasRiadku(po).bottom();
        // The column rules of the table.
        p.setPen(QPen(kCiara, 1));
        // The rules are drawn before the rows, because the boxes of the rows must lie over them.
        for (const int x : {kOznacenieDo, s.cisloOd - 4, s.cisloDo + 4, s.pravy.left() - 8})
            p.drawLine(x, prvy.top(), x, dole);
        p.setPen(QPen(kRam, 1));
        p.drawRect(QRect(kLavyOkraj, prvy.top(), kSirkaStrany - 2 * kLavyOkraj, dole - prvy.top()));
        for (int r = od; r <= po; ++r)
            riadokStrany(p, strana, r, popisy.value(r));
        // Read by the second pass: the head of the liabilities starts 6 pixels below the last
        // asset row.
        hore = dole + 6;
    }
}

QImage nakreslit(int cislo, const QHash<int, QString>& popisy)
{
    return strana(kSirkaStrany, kVyskaStrany, [&](QPainter& p) {
        // The order is the stacking order: page head, then captions or rows, then the head boxes
        // on top.
        nadpis(p, cislo);
        if (cislo == 1)
            strana1(p);
        else
            riadky(p, cislo, popisy);
        // The picture is also the print's background: the form's own button
        // lies over it on screen, a print carries no control.
        for (const Pole& pole : polia())
            if (pole.strana == cislo && pole.druh != Druh::Tlacidlo)
                box(p, pole);
    });
}

// ---- The template of the pre-printed print -------------------------------

bool zapisatSablonu(const QString& path)
{
    // The namespace must be written out: the function of the same name here hides the shared one.
    return kreslenie::zapisatSablonu(
        path, QStringLiteral("Suvaha"), kPocetStran, QStringLiteral("Images/svh/2014/2014_svh-str%1.bmp"),
        kSirkaStrany, kVyskaStrany, [](int strana) {
            QList<PoleSablony> out;
            for (const Pole& pole : polia()) {
                // A control without a field in the print table gives an empty name and gets no
                // text object; its box is still part of the picture.
                const QString nazov = poleTabulky(pole.nazov);
                if (pole.strana == strana && pole.druh != Druh::Tlacidlo && !nazov.isEmpty())
                    out.append({pole.rect, nazov, false, pole.druh == Druh::Check});
            }
            const RiadkyStrany rs = riadkyStrany(strana);
            // An amount's field is "r", the three-digit row and the column, as in "r007Brutto".
            // The range of page 1 is empty, so that page gets its head fields alone.
            for (int r = rs.od; r <= rs.po; ++r)
                for (const QString& stlpec : stlpce(r))
                    out.append({polohaRiadku(r, stlpec), QLatin1Char('r') + trojcifer(r) + stlpec, true, false});
            return out;
        });
}

} // namespace

int main(int argc, char** argv)
{
    // Drawn without a screen, also where a display exists.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen while this object is built, so the variable has to be set before it;
    // a value set by the caller is kept. Fonts and text drawing need the object, so it precedes
    // the pictures.
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: svh_strany <row labels .tsv> <output folder>\n"
                             "       svh_strany --sablona <template .xml>\n");
        return 2;
    }
    // Tested before the labels are read, since the template needs none. Exit codes: 2 for wrong
    // arguments, 1 for a failure, 0 for success.
    if (args.at(1) == QLatin1String("--sablona")) {
        if (!zapisatSablonu(args.at(2))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
            return 1;
        }
        return 0;
    }
    QString chyba;
    // A missing label for one of the 145 rows ends the run here, before a picture is written.
    const QHash<int, QString> popisy = nacitatPopisy(args.at(1), QLatin1Char('s'), kPrvyRiadok, kPoslednyRiadok, chyba);
    if (!chyba.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(chyba));
        return 1;
    }
    return ulozitStrany(args.at(2), QStringLiteral("2014_svh-str%1.bmp"), kPocetStran,
                        [&popisy](int cislo) { return nakreslit(cislo, popisy); });
}
