// Draws the eight page pictures of the 2013-layout balance sheet into a
// folder:
//   svh2013_strany <folder>   ->  <folder>/2013_svh-str1.bmp ... str8.bmp
// The build runs it into the program folder's Images/svh/2013/. White pages
// with the titles, the head's box labels and, on pages 2 to 8, the rows with
// their captions where the form lays its boxes.
#include "KresliStrany.h"
#include "Svh2013.h"
#include "Svh2013Popisy.h"
#include "Svh2013Rozlozenie.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cstdio>

namespace {

using namespace svh2013strany;
using namespace kreslenie;

// Side margin in pixels. Content keeps between x 40 and kSirkaStrany - 40, while the page frame is
// drawn further out, at 20.
constexpr int kOkraj = 40;
constexpr int kTextSirka = 440; // the caption column
// The caption column ends at 40 + 440 = 480, which leaves a gap of 10 px before the numbers.
// Widening the captions means moving this column too.
constexpr int kCisloLeft = 490;
constexpr int kCisloSirka = 80;

// Draws what stands outside the rows: frame, form code, page number and title, then the box labels
// on page 1 or the units line on the others. The coordinates are fixed numbers, so they have to be
// moved by hand when the layout moves its boxes.
void nadpis(QPainter& p, int strana)
{
    p.setPen(QPen(kRam, 2));
    p.drawRect(QRect(20, 16, kSirkaStrany - 40, kVyskaStrany - 32));
    p.setPen(Qt::black);
    p.setFont(pismo(14, true));
    p.drawText(QRect(kOkraj, 28, 400, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Úč POD 1 - 01"));
    p.drawText(QRect(kSirkaStrany - 170, 26, 130, 28), Qt::AlignCenter, QStringLiteral("Strana %1").arg(strana));
    p.setFont(pismo(22, true));
    // On page 1 the larger heading takes y 60 to 100, so the title drops to 110. Elsewhere it
    // takes 40 to 72, and the units line starts right at 72.
    p.drawText(QRect(kOkraj, strana == 1 ? 110 : 40, kSirkaStrany - 2 * kOkraj, 32), Qt::AlignCenter,
               QStringLiteral("SÚVAHA"));
    if (strana == 1) {
        p.setFont(pismo(26, true));
        p.drawText(QRect(kOkraj, 60, kSirkaStrany - 2 * kOkraj, 40), Qt::AlignCenter, QStringLiteral("ÚČTOVNÁ ZÁVIERKA"));
        text(p, QRect(420, 178, 270, 40), QStringLiteral("zostavená k"), 18, true, Qt::AlignRight);
        text(p, QRect(kOkraj + 20, 360, 560, 28), QStringLiteral("Účtovná závierka:"), 16, true);
        text(p, QRect(620, 360, 520, 28), QStringLiteral("Účtovná závierka:"), 16, true);
        text(p, QRect(kOkraj + 20, 510, 500, 28), QStringLiteral("Za obdobie"), 16, true);
        text(p, QRect(620, 500, 540, 56), QStringLiteral("Bezprostredne predchádzajúce obdobie"), 16, true);
        text(p, QRect(kOkraj + 20, 790, 600, 24), QStringLiteral("Sídlo účtovnej jednotky"), 16, true);
        text(p, QRect(60, 1184, 300, 24), QStringLiteral("Zostavená dňa:"), 16, true);
        text(p, QRect(380, 1184, 300, 24), QStringLiteral("Schválená dňa:"), 16, true);
    } else {
        // The boxes and the prints carry cents (two decimals), not whole euros.
        text(p, QRect(kOkraj, 72, kSirkaStrany - 2 * kOkraj, 20), QStringLiteral("(v eurách a centoch)"), 13, false,
             Qt::AlignCenter);
    }
}

// The column heads above a side's first row on a page.
void hlavicky(QPainter& p, int prvyRiadok, int hore)
{
    // The given row decides the side for the whole head, so both anchor names must be columns
    // which that side has.
    const bool aktiva = svh2013::jeAktivum(prvyRiadok);
    const QRect l = kotva(prvyRiadok, aktiva ? QStringLiteral("Brutto") : QStringLiteral("Bezne"));
    const QRect r = kotva(prvyRiadok, aktiva ? QStringLiteral("Netto2") : QStringLiteral("Predch"));
    // The cells end 8 px above the anchor box and their height follows from hore: an anchor top of
    // 220 with hore 146 gives 220 - 8 - 146 = 66 px.
    const int dole = l.top() - 8;
    const QList<QPair<QRect, QString>> h = {
        {QRect(kOkraj, hore, kTextSirka, dole - hore), aktiva ? QStringLiteral("AKTÍVA") : QStringLiteral("PASÍVA")},
        {QRect(kCisloLeft, hore, kCisloSirka, dole - hore), QStringLiteral("Číslo riadku")},
        {QRect(l.left(), hore, l.width(), dole - hore),
         aktiva ? QStringLiteral("Bežné účtovné obdobie: Brutto / Korekcia") : QStringLiteral("Bežné účtovné obdobie")},
        {QRect(r.left(), hore, r.width(), dole - hore),
         aktiva ? QStringLiteral("Netto: bežné / predchádzajúce obdobie")
                : QStringLiteral("Bezprostredne predchádzajúce účtovné obdobie")},
    };
    for (const auto& [rect, nazov] : h) {
        p.fillRect(rect, kHlavickaStlpca);
        p.setPen(QPen(kRam, 1));
        p.drawRect(rect);
        p.setPen(Qt::black);
        textVnutri(p, rect.adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, nazov, 14, true);
    }
}

// Goes through all row numbers and draws those the layout puts on this page. The boxes come from
// polohaRiadku, which the template writer uses as well, so picture and print agree only while
// neither adds an offset of its own.
void riadky(QPainter& p, int strana)
{
    // One flag per side, because a page can hold both; with a single flag the second side would
    // get no head.
    bool prvyAktiv = true;
    bool prvyPasiv = true;
    for (int riadok = 1; riadok <= svh2013::kPoslednyRiadok; ++riadok) {
        if (svh2013::stranaRiadku(riadok) != strana)
            continue;
        const bool aktivum = svh2013::jeAktivum(riadok);
        // A reference, so that clearing it below reaches the flag of the row's own side.
        bool& prvy = aktivum ? prvyAktiv : prvyPasiv;
        // The head above row 66 runs from 70 to 8 px over its anchor and is thus 62 px high; the
        // others start at the fixed 146.
        if (prvy) {
            // Page 6 carries the first liability rows below its assets.
            hlavicky(p, riadok, riadok == 66 ? kotva(66, QStringLiteral("Bezne")).top() - 70 : 146);
            prvy = false;
        }
        const QStringList stlpce = svh2013::stlpce(riadok);
        // Starts as a null rectangle, which a union ignores, so the result is the bounds of the
        // row's boxes and does not reach back to the origin.
        QRect pas;
        for (const QString& s : stlpce)
            pas |= polohaRiadku(riadok, s);
        // Only the vertical extent of the union is kept. Boxes from y 300 to 339 give a band from
        // 296 to 343, and the line under the row is drawn at 344.
        pas = QRect(kOkraj, pas.top() - 4, kSirkaStrany - 2 * kOkraj, pas.height() + 8);
        p.setPen(QPen(kCiara, 1));
        p.drawLine(pas.left(), pas.bottom() + 1, pas.right(), pas.bottom() + 1);
        p.setPen(Qt::black);
        textVnutri(p, QRect(kOkraj + 4, pas.top() + 1, kTextSirka - 8, pas.height() - 2),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, svh2013::popisRiadku(riadok), 14,
                   svh2013::jeSucet(riadok));
        p.setFont(pismo(16, true));
        p.drawText(QRect(kCisloLeft, pas.top(), kCisloSirka, pas.height()), Qt::AlignCenter,
                   QStringLiteral("%1").arg(riadok, 3, 10, QLatin1Char('0')));
        for (const QString& s : stlpce) {
            const QRect b = polohaRiadku(riadok, s);
            p.setPen(QPen(kRam, 1));
            p.setBrush(Qt::white);
            // A 1 px outline runs one pixel past the right and bottom edge of its rectangle, so
            // growing only the left and top puts the border just outside the box on all four
            // sides: x 600 to 699 is framed at 599 and 700.
            p.drawRect(b.adjusted(-1, -1, 0, 0));
            // The white brush must not stay set: on page 6 a head follows drawn rows, and its
            // outline would then paint white over the head's fill.
            p.setBrush(Qt::NoBrush);
        }
    }
}

// The parameter is cislo because a parameter named strana would hide the function called here.
QImage nakreslit(int cislo)
{
    return strana(kSirkaStrany, kVyskaStrany, [&](QPainter& p) {
        nadpis(p, cislo);
        if (cislo > 1)
            riadky(p, cislo);
        // polia() covers all the pages, hence the page test. Buttons are skipped and leave no mark
        // in the picture.
        for (const strany::Pole& pole : polia())
            if (pole.strana == cislo && pole.druh != strany::Druh::Tlacidlo) {
                ramcek(p, pole.rect);
                popisPola(p, pole, 14, 400);
            }
    });
}

} // namespace

int main(int argc, char** argv)
{
    // The platform is chosen when the application object is built, so the variable has to be set
    // before it. Offscreen lets the build run without a display; a value the caller has set is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: svh2013_strany <output folder>\n");
        return 2;
    }
    return ulozitStrany(args.at(1), QStringLiteral("2013_svh-str%1.bmp"), kPocetStran, nakreslit);
}
