// Draws the four page pictures of the profit and loss statement (layout from
// December 2014) into a folder, or writes the template of its pre-printed print:
//   vzs_strany <row labels .tsv> <folder>  ->  <folder>/2014_vzs-str1.bmp ... str4.bmp
//   vzs_strany --sablona <file>            ->  the template (DefReporty/2014_VykazZiskovAStrat.xml)
// The build runs it into the program folder's Images/vzs/2014/. White pages
// with the official titles, the head's box labels and, on pages 2 to 4, the
// rows v01-v61 of the label file where the form lays its boxes.
#include "KresliStrany.h"
#include "VzsRozlozenie.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTextStream>

#include <cstdio>

namespace {

using namespace vzsstrany;
using namespace kreslenie;


constexpr int kLavyOkraj = 40;
// The label column ends at 40 + 395 = 435, 5 pixels before the number column, which reaches from
// 440 to 510. The amount boxes of the layout must start to the right of that.
constexpr int kTextSirka = 395;   // the label column of the rows
constexpr int kCisloLeft = 440;   // the row number column
constexpr int kCisloSirka = 70;

// Page 1 stacks three title lines down to y = 150; the later pages need two, ending at y = 92,
// which leaves them clear of the column heads that riadky starts at 150.
void nadpis(QPainter& p, int strana)
{
    p.setPen(QPen(kRam, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(20, 16, kSirkaStrany - 40, kVyskaStrany - 32));

    p.setPen(Qt::black);
    p.setFont(pismo(14, true));
    p.drawText(QRect(kLavyOkraj, 28, 400, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Úč POD 2 - 01"));
    // The box ends at width - 40, in line with the right margin of the titles.
    const QRect cislo(kSirkaStrany - 170, 26, 130, 28);
    p.setPen(QPen(kRam, 1));
    p.drawRect(cislo);
    p.setFont(pismo(14, true));
    p.drawText(cislo, Qt::AlignCenter, QStringLiteral("Strana %1").arg(strana));

    p.setPen(Qt::black);
    if (strana == 1) {
        p.setFont(pismo(26, true));
        p.drawText(QRect(kLavyOkraj, 56, kSirkaStrany - 2 * kLavyOkraj, 36), Qt::AlignCenter,
                   QStringLiteral("ÚČTOVNÁ ZÁVIERKA"));
        p.setFont(pismo(16));
        p.drawText(QRect(kLavyOkraj, 92, kSirkaStrany - 2 * kLavyOkraj, 24), Qt::AlignCenter,
                   QStringLiteral("podnikateľov v podvojnom účtovníctve"));
        p.setFont(pismo(22, true));
        p.drawText(QRect(kLavyOkraj, 118, kSirkaStrany - 2 * kLavyOkraj, 32), Qt::AlignCenter,
                   QStringLiteral("VÝKAZ ZISKOV A STRÁT"));
    } else {
        p.setFont(pismo(22, true));
        p.drawText(QRect(kLavyOkraj, 40, kSirkaStrany - 2 * kLavyOkraj, 32), Qt::AlignCenter,
                   QStringLiteral("VÝKAZ ZISKOV A STRÁT"));
        p.setFont(pismo(13));
        // The boxes and the prints carry cents (two decimals), not whole euros.
        p.drawText(QRect(kLavyOkraj, 72, kSirkaStrany - 2 * kLavyOkraj, 20), Qt::AlignCenter,
                   QStringLiteral("(v eurách a centoch)"));
    }
}

// Passes the label sizes of this form: letters 14 pixels high above a box, or up to 400 pixels of
// width to the right of it.
void box(QPainter& p, const Pole& pole)
{
    ramcek(p, pole.rect);
    popisPola(p, pole, 14, 400);
}

// The captions of page 1 that belong to no single box.
void strana1(QPainter& p)
{
    // The captions of this page stand at fixed pixels, while the boxes come from the layout.
    // Whoever moves a box there has to move its caption here as well.
    text(p, QRect(480, 178, 270, 40), QStringLiteral("zostavená k"), 18, true,
         Qt::AlignRight);
    text(p, QRect(kLavyOkraj + 20, 360, 600, 28), QStringLiteral("Účtovná závierka:"), 16, true);
    text(p, QRect(680, 360, 560, 28), QStringLiteral("Účtovná závierka:"), 16, true);
    text(p, QRect(kLavyOkraj + 20, 530, 500, 28), QStringLiteral("Za obdobie"), 16, true);
    // Right-aligned, so the word ends at the strip's right edge: "od" at 60 + 66 = 126, "do" at
    // 336. The pair for the preceding period below works alike, ending at 746 and 956.
    text(p, QRect(60, 580, 66, 40), QStringLiteral("od"), 16, false, Qt::AlignRight);
    text(p, QRect(270, 580, 66, 40), QStringLiteral("do"), 16, false, Qt::AlignRight);
    text(p, QRect(620, 520, 620, 56), QStringLiteral("Bezprostredne predchádzajúce obdobie"), 16, true);
    text(p, QRect(680, 580, 66, 40), QStringLiteral("od"), 16, false, Qt::AlignRight);
    text(p, QRect(890, 580, 66, 40), QStringLiteral("do"), 16, false, Qt::AlignRight);
    text(p, QRect(kLavyOkraj + 20, 806, 600, 24), QStringLiteral("Sídlo účtovnej jednotky"), 16, true);
    text(p, QRect(60, 1324, 300, 24), QStringLiteral("Zostavená dňa:"), 16, true);
    text(p, QRect(380, 1324, 300, 24), QStringLiteral("Schválená dňa:"), 16, true);

    const QRect podpis(680, 1320, 550, 150);
    p.setPen(QPen(kRam, 1));
    p.drawRect(podpis);
    // The text gets 150 - 6 - 100 = 44 pixels at the top; the space under it is left for the
    // signature.
    text(p, podpis.adjusted(10, 6, -10, -100),
         QStringLiteral("Podpisový záznam člena štatutárneho orgánu účtovnej jednotky alebo fyzickej osoby, "
                        "ktorá je účtovnou jednotkou"),
         13);
    p.setPen(QPen(kCiara, 1));
    p.drawLine(kLavyOkraj, 1520, kSirkaStrany - kLavyOkraj, 1520);
    text(p, QRect(kLavyOkraj + 20, 1530, kSirkaStrany - 2 * kLavyOkraj - 40, 60),
         QStringLiteral("Údaje o účtovnej jednotke vyplňte paličkovým písmom podľa vzoru; riadky výkazu sú na "
                        "stranách 2 až 4."),
         13);
}

// The column heads and the rows of a page of rows.
void riadky(QPainter& p, int strana, const QHash<int, QString>& popisy)
{
    // The reference boxes of the page give the amount columns their left edge and width, and the
    // first one's top gives the lower end of the heads.
    const QRect k1 = kotva(strana, 1);
    const QRect k2 = kotva(strana, 2);
    const int hore = 150;
    // The heads end 8 pixels above the reference box. That box must lie well below y = 158, or the
    // heads have no height left for name and letter.
    const int dole = k1.top() - 8;
    const QRect hlavicky[] = {
        QRect(kLavyOkraj, hore, kTextSirka, dole - hore),
        QRect(kCisloLeft, hore, kCisloSirka, dole - hore),
        QRect(k1.left(), hore, k1.width(), dole - hore),
        QRect(k2.left(), hore, k2.width(), dole - hore),
    };
    const QString nazvy[] = {
        QStringLiteral("Text"),
        QStringLiteral("Číslo riadku"),
        QStringLiteral("Bežné účtovné obdobie"),
        QStringLiteral("Bezprostredne predchádzajúce účtovné obdobie"),
    };
    const QString znaky[] = {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("1"), QStringLiteral("2")};
    // The three arrays belong together by index: cell, name and letter of one column. A further
    // column needs an entry in each of them and a higher limit here.
    for (int i = 0; i < 4; ++i) {
        const QRect r = hlavicky[i];
        p.fillRect(r, kHlavickaStlpca);
        p.setPen(QPen(kRam, 1));
        p.drawRect(r);
        p.setPen(Qt::black);
        // The lowest 18 pixels of the cell stay free for the column letter drawn next; the name is
        // made smaller until it fits above it.
        textVnutri(p, r.adjusted(4, 2, -4, -18), Qt::AlignCenter, nazvy[i], 14, true);
        p.setFont(pismo(12));
        p.drawText(QRect(r.left(), r.bottom() - 17, r.width(), 16), Qt::AlignCenter, znaky[i]);
    }

    // The layout decides through stranaRiadku which page a row is on, so the whole range is walked
    // and the other pages' rows are skipped; no list of ranges has to be kept here.
    for (int riadok = kPrvyRiadok; riadok <= kPoslednyRiadok; ++riadok) {
        if (stranaRiadku(riadok) != strana)
            continue;
        const QRect b1 = polohaRiadku(riadok, 1);
        const QRect b2 = polohaRiadku(riadok, 2);
        const int stred = b1.center().y();
        // The band is 52 pixels high around the middle of the first box: a middle of 300 gives 274
        // to 325, with the rule at 326. The second box has no say in it, so both must lie at the
        // same height, and rows closer than 52 pixels would overlap.
        const QRect pas(kLavyOkraj, stred - 26, kSirkaStrany - 2 * kLavyOkraj, 52);
        p.setPen(QPen(kCiara, 1));
        p.drawLine(pas.left(), pas.bottom() + 1, pas.right(), pas.bottom() + 1);

        const QString popis = popisy.value(riadok);
        // The totals stand out, as on the official form.
        const bool sucet = popis.startsWith(QLatin1Char('*')) || popis.endsWith(QStringLiteral("súčet"));
        p.setPen(Qt::black);
        textVnutri(p, QRect(kLavyOkraj + 4, pas.top() + 1, kTextSirka - 8, pas.height() - 2),
                   Qt::AlignLeft | Qt::AlignVCenter, popis, 14, sucet);
        p.setFont(pismo(16, true));
        // At least two digits, 7 becoming "07". The number is centred on the box's height, not on
        // the band's.
        p.drawText(QRect(kCisloLeft, b1.top(), kCisloSirka, b1.height()), Qt::AlignCenter,
                   QStringLiteral("%1").arg(riadok, 2, 10, QLatin1Char('0')));
        for (const QRect& b : {b1, b2}) {
            p.setPen(QPen(kRam, 1));
            p.setBrush(Qt::white);
            // The outline lies just outside the box. A one-pixel pen draws a rectangle one pixel
            // wider than its width, so a box covering x 100 to 149 becomes 99 with width 51 and
            // gets its lines at 99 and 150. The box's own pixels stay white.
            p.drawRect(b.adjusted(-1, -1, 0, 0));
            // The brush is painter state; left white it would fill the outlines drawn after this.
            p.setBrush(Qt::NoBrush);
        }
    }
}

QImage nakreslit(int cislo, const QHash<int, QString>& popisy)
{
    // The shared strana runs this drawing and returns the finished picture, so the labels can be
    // captured by reference. The head boxes come last and lie over the page's captions.
    return strana(kSirkaStrany, kVyskaStrany, [&](QPainter& p) {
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
    // Written with its namespace, as the function defined here hides the shared one of the same
    // name. The page count of 4 and the picture name must agree with the ulozitStrany call in
    // main, or the template points to pictures that are not written.
    return kreslenie::zapisatSablonu(
        path, QStringLiteral("VykazZiskovAStrat"), 4, QStringLiteral("Images/vzs/2014/2014_vzs-str%1.bmp"),
        kSirkaStrany, kVyskaStrany, [](int strana) {
            QList<PoleSablony> out;
            for (const Pole& pole : polia()) {
                // Empty for a control without a field in the print table; such a box appears in
                // the picture but gets no text object.
                const QString nazov = poleTabulky(pole.nazov);
                // The print table carries each page's DIČ, not its IČO.
                if (pole.strana == strana && pole.druh != Druh::Tlacidlo && !nazov.isEmpty()
                    && !pole.nazov.startsWith(QLatin1String("Edit_IcoStr")))
                    out.append({pole.rect, nazov, false, pole.druh == Druh::Check});
            }
            // Page 1 gets amounts only if the layout puts a row there; the test by stranaRiadku is
            // the same one that riadky draws by, so template and picture agree.
            for (int r = kPrvyRiadok; r <= kPoslednyRiadok; ++r)
                if (stranaRiadku(r) == strana)
                    for (int stlpec : {1, 2})
                        out.append({polohaRiadku(r, stlpec), QLatin1Char('r') + nazovRiadku(r, stlpec).mid(5), true,
                                    false});
            return out;
        });
}

} // namespace

int main(int argc, char** argv)
{
    // Drawn without a screen, also where a display exists.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform while building this object, so the variable must already be set; a
    // value from the caller's environment stays in force.
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    // The program's own name counts as the first of the three.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vzs_strany <row labels .tsv> <output folder>\n"
                             "       vzs_strany --sablona <template .xml>\n");
        return 2;
    }
    // The template needs no labels, so this way leaves before the label file is read.
    if (args.at(1) == QLatin1String("--sablona")) {
        if (!zapisatSablonu(args.at(2))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
            return 1;
        }
        return 0;
    }
    QString chyba;
    // The prefix picks this form's lines from the label file. A row without a label fills chyba,
    // and the run ends before a picture is written.
    const QHash<int, QString> popisy = nacitatPopisy(args.at(1), QLatin1Char('v'), kPrvyRiadok, kPoslednyRiadok, chyba);
    if (!chyba.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(chyba));
        return 1;
    }
    // The result is the exit code as it stands: 0 when the four pictures are written, 1 after a
    // failure already reported.
    return ulozitStrany(args.at(2), QStringLiteral("2014_vzs-str%1.bmp"), 4,
                        [&popisy](int cislo) { return nakreslit(cislo, popisy); });
}
