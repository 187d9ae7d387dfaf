// Draws the four page pictures of the 2013-layout profit and loss statement
// into a folder, or writes the template of its pre-printed print:
//   vzs2013_strany <folder>             ->  <folder>/2013_vzs-str1.bmp ... str4.bmp
//   vzs2013_strany --sablona <file>     ->  the template (DefReporty/2013_VykazZiskovAStrat.xml)
// The build runs it into the program folder's Images/vzs/2013/. White pages
// with the titles, the head's box labels and, on pages 2 to 4, the rows with
// the layout's own captions where the form lays its boxes.
#include "KresliStrany.h"
#include "Vzs2013.h"
#include "Vzs2013Rozlozenie.h"
#include "Vzs2013Tlac.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cstdio>

namespace {

using namespace vzs2013strany;
using namespace kreslenie;

constexpr int kOkraj = 40;
constexpr int kTextSirka = 400; // the caption column
// Captions end at x 440 and the numbers take 445 to 515, so the layout's first value column has to
// begin right of 515.
constexpr int kCisloLeft = 445;
constexpr int kCisloSirka = 70;

// Draws the parts that do not depend on the rows. Page 1 gets the labels of the head's boxes at
// fixed positions, which must follow any change of the layout; the other pages get the units line,
// whose place at y 72 is where the 32 px title at 40 ends.
void nadpis(QPainter& p, int strana)
{
    p.setPen(QPen(kRam, 2));
    p.drawRect(QRect(20, 16, kSirkaStrany - 40, kVyskaStrany - 32));
    p.setPen(Qt::black);
    p.setFont(pismo(14, true));
    p.drawText(QRect(kOkraj, 28, 400, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Úč POD 2 - 01"));
    p.drawText(QRect(kSirkaStrany - 170, 26, 130, 28), Qt::AlignCenter, QStringLiteral("Strana %1").arg(strana));
    p.setFont(pismo(22, true));
    p.drawText(QRect(kOkraj, strana == 1 ? 110 : 40, kSirkaStrany - 2 * kOkraj, 32), Qt::AlignCenter,
               QStringLiteral("VÝKAZ ZISKOV A STRÁT"));
    if (strana == 1) {
        p.setFont(pismo(26, true));
        p.drawText(QRect(kOkraj, 60, kSirkaStrany - 2 * kOkraj, 40), Qt::AlignCenter, QStringLiteral("ÚČTOVNÁ ZÁVIERKA"));
        text(p, QRect(480, 178, 270, 40), QStringLiteral("zostavená k"), 18, true, Qt::AlignRight);
        text(p, QRect(kOkraj + 20, 360, 600, 28), QStringLiteral("Účtovná závierka:"), 16, true);
        text(p, QRect(680, 360, 560, 28), QStringLiteral("Účtovná závierka:"), 16, true);
        text(p, QRect(kOkraj + 20, 510, 500, 28), QStringLiteral("Za obdobie"), 16, true);
        text(p, QRect(620, 500, 620, 56), QStringLiteral("Bezprostredne predchádzajúce obdobie"), 16, true);
        text(p, QRect(kOkraj + 20, 790, 600, 24), QStringLiteral("Sídlo účtovnej jednotky"), 16, true);
        text(p, QRect(60, 1184, 300, 24), QStringLiteral("Zostavená dňa:"), 16, true);
        text(p, QRect(380, 1184, 300, 24), QStringLiteral("Schválená dňa:"), 16, true);
    } else {
        // The boxes and the prints carry cents (two decimals), not whole euros.
        text(p, QRect(kOkraj, 72, kSirkaStrany - 2 * kOkraj, 20), QStringLiteral("(v eurách a centoch)"), 13, false,
             Qt::AlignCenter);
    }
}

// Draws the column heads once and then the rows of this page. It is meant for pages that hold
// rows: both heads of the value columns take their place and width from the page's anchors, and
// nakreslit leaves page 1 out.
void riadky(QPainter& p, int strana)
{
    const QRect k1 = kotva(strana, 1);
    const QRect k2 = kotva(strana, 2);
    const int hore = 150;
    // Both value columns share the first one's anchor for the lower edge, so the heads line up. An
    // anchor top of 220 gives cells from 150 to 212, thus 62 px high.
    const int dole = k1.top() - 8;
    const QList<QPair<QRect, QString>> hlavicky = {
        {QRect(kOkraj, hore, kTextSirka, dole - hore), QStringLiteral("Text")},
        {QRect(kCisloLeft, hore, kCisloSirka, dole - hore), QStringLiteral("Číslo riadku")},
        {QRect(k1.left(), hore, k1.width(), dole - hore), QStringLiteral("Bežné účtovné obdobie")},
        {QRect(k2.left(), hore, k2.width(), dole - hore), QStringLiteral("Bezprostredne predchádzajúce účtovné obdobie")},
    };
    for (const auto& [r, nazov] : hlavicky) {
        // The fill comes before the outline, otherwise it would cover the border's left and top
        // edges.
        p.fillRect(r, kHlavickaStlpca);
        p.setPen(QPen(kRam, 1));
        p.drawRect(r);
        p.setPen(Qt::black);
        textVnutri(p, r.adjusted(4, 2, -4, -2), Qt::AlignCenter, nazov, 14, true);
    }
    // The whole range is walked and filtered by page, so moving a row to another page is a matter
    // of stranaRiadku alone.
    for (int riadok = vzs2013::kPrvyRiadok; riadok <= vzs2013::kPoslednyRiadok; ++riadok) {
        if (vzs2013::stranaRiadku(riadok) != strana)
            continue;
        const QRect b1 = polohaRiadku(riadok, 1);
        // The band has a fixed height of 52 px around the middle of the first box, whatever the
        // box height. A box from y 200 to 229 has its centre at 214, which gives a band from 188
        // to 239 and a line at 240. Boxes must stay lower than the band to clear that line.
        const QRect pas(kOkraj, b1.center().y() - 26, kSirkaStrany - 2 * kOkraj, 52);
        p.setPen(QPen(kCiara, 1));
        p.drawLine(pas.left(), pas.bottom() + 1, pas.right(), pas.bottom() + 1);
        p.setPen(Qt::black);
        textVnutri(p, QRect(kOkraj + 4, pas.top() + 1, kTextSirka - 8, pas.height() - 2),
                   Qt::AlignLeft | Qt::AlignVCenter, vzs2013::popisRiadku(riadok), 14, vzs2013::jeSucet(riadok));
        p.setFont(pismo(16, true));
        // The number is centred on the box and not on the band, so it stays level with the values
        // beside it. It is padded to two digits: 7 is drawn as 07.
        p.drawText(QRect(kCisloLeft, b1.top(), kCisloSirka, b1.height()), Qt::AlignCenter,
                   QStringLiteral("%1").arg(riadok, 2, 10, QLatin1Char('0')));
        for (const QRect& b : {b1, polohaRiadku(riadok, 2)}) {
            p.setPen(QPen(kRam, 1));
            p.setBrush(Qt::white);
            // The outline lands one pixel outside the box on each side, which leaves the box area
            // itself white and whole.
            p.drawRect(b.adjusted(-1, -1, 0, 0));
            p.setBrush(Qt::NoBrush);
        }
    }
}

// Paints one page in layers: titles, then rows, then the frames and labels of the head's fields on
// top. ulozitStrany gets this function as its page painter.
QImage nakreslit(int cislo)
{
    return strana(kSirkaStrany, kVyskaStrany, [&](QPainter& p) {
        nadpis(p, cislo);
        if (cislo > 1)
            riadky(p, cislo);
        for (const strany::Pole& pole : polia())
            if (pole.strana == cislo && pole.druh != strany::Druh::Tlacidlo) {
                ramcek(p, pole.rect);
                popisPola(p, pole, 14, 400);
            }
    });
}

// Writes the print template from the same box positions as the pictures, so that printed values
// fall into the drawn boxes. The picture names and the page count given here must match those in
// main, or the template points at pictures that are not written.
bool sablona(const QString& path)
{
    return kreslenie::zapisatSablonu(
        path, QStringLiteral("VykazZiskovAStrat"), 4, QStringLiteral("Images/vzs/2013/2013_vzs-str%1.bmp"),
        kSirkaStrany, kVyskaStrany, [](int strana) {
            QList<PoleSablony> out;
            for (const strany::Pole& pole : polia()) {
                // An empty result means the print table has no column for this field, and the
                // field is left out of the template.
                const QString nazov = poleTabulky(pole.nazov);
                if (pole.strana == strana && pole.druh != strany::Druh::Tlacidlo && !nazov.isEmpty())
                    out.append({pole.rect, nazov, false, pole.druh == strany::Druh::Check});
            }
            // Adds two fields for each row of the page. The field name is r followed by the box
            // name without its first five characters, so a box name ending in 012 after a prefix
            // of five gives r012. A prefix of another length would break the link to the print
            // table.
            for (int r = vzs2013::kPrvyRiadok; r <= vzs2013::kPoslednyRiadok; ++r)
                if (vzs2013::stranaRiadku(r) == strana)
                    for (int stlpec : {1, 2})
                        out.append({polohaRiadku(r, stlpec), QLatin1Char('r') + vzs2013::nazovBoxu(r, stlpec).mid(5),
                                    true, false});
            return out;
        });
}

} // namespace

int main(int argc, char** argv)
{
    // Has to precede the application object, which picks its platform on construction. Only an
    // unset or empty variable is filled, so a caller can still choose another platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    // The template mode is tested first because it takes one argument more. The exit codes are 0
    // for a written template, 1 when it cannot be written and 2 for a wrong call.
    if (args.size() == 3 && args.at(1) == QLatin1String("--sablona")) {
        if (sablona(args.at(2)))
            return 0;
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: vzs2013_strany <output folder>\n"
                             "       vzs2013_strany --sablona <template .xml>\n");
        return 2;
    }
    // The picture mode hands over the exit code of ulozitStrany unchanged.
    return ulozitStrany(args.at(1), QStringLiteral("2013_vzs-str%1.bmp"), 4, nakreslit);
}
