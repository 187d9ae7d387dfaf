/*
 * Draws the two pages of a return layout as images and derives the fields of the matching print
 * template. Both sides start from the same layout, so a template field falls on the box painted in
 * the picture beneath it. A page is painted from the back forwards: frame and heading, then the
 * fixed drawings, then the input boxes with their labels. The template side instead turns the
 * boxes into print fields, bringing both pages to one common width.
 */
#include "StranyRozlozenia.h"

#include "StranyDph2025.h"

#include <QColor>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace dpdph {
namespace {

using strany::Druh;

const QColor kPasRiadku(0xf2, 0xf2, 0xf2);

QString rokyRozlozenia(const Rozlozenie& r)
{
    // Selects by the layout's own year, not by the period being filed. Any year not listed gets
    // the text for periods up to 2017, so a new layout needs its own case.
    switch (r.rok) {
    case 2021:
        return QStringLiteral("Obdobia 01/2021 – 06/2025");
    case 2020:
        return QStringLiteral("Obdobia roku 2020");
    case 2018:
        return QStringLiteral("Obdobia rokov 2018 a 2019");
    default:
        return QStringLiteral("Obdobia do roku 2017");
    }
}

// The painter keeps its pen, brush and font from one drawing to the next, so each kind has to set
// what it depends on. A kind without a case draws nothing.
void kresba(QPainter& p, const Kresba& k)
{
    switch (k.druh) {
    case Kresba::Nadpis:
        p.fillRect(k.rect, kreslenie::kHlavickaStlpca);
        p.setPen(Qt::black);
        p.setFont(kreslenie::pismo(14, true));
        p.drawText(k.rect.adjusted(10, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter, k.text);
        break;
    case Kresba::Text:
        kreslenie::text(p, k.rect, k.text, 13);
        break;
    case Kresba::Popis:
        p.setPen(kreslenie::kPopis);
        p.setFont(kreslenie::pismo(11));
        p.drawText(k.rect, Qt::AlignLeft | Qt::AlignBottom, k.text);
        break;
    case Kresba::Tag:
        p.setPen(Qt::black);
        p.setFont(kreslenie::pismo(13, true));
        p.drawText(k.rect, Qt::AlignRight | Qt::AlignVCenter, k.text);
        break;
    case Kresba::Stlpec:
        p.setPen(Qt::black);
        p.setFont(kreslenie::pismo(11, true));
        p.drawText(k.rect, Qt::AlignCenter, k.text);
        break;
    case Kresba::Ciara:
        p.setPen(QPen(kreslenie::kCiara, 1));
        // Only the top edge of the rectangle matters. The end is left plus width because
        // QRect::right() is one less: left 40 and width 100 end at 140, not 139.
        p.drawLine(k.rect.left(), k.rect.top(), k.rect.left() + k.rect.width(), k.rect.top());
        break;
    case Kresba::Pas:
        p.fillRect(k.rect, kPasRiadku);
        break;
    case Kresba::Ramcek:
        p.setPen(QPen(kreslenie::kRam, 1));
        // Without this a brush left from earlier drawing would fill the frame and cover what lies
        // under it.
        p.setBrush(Qt::NoBrush);
        p.drawRect(k.rect);
        p.setPen(kreslenie::kPopis);
        p.setFont(kreslenie::pismo(11));
        p.drawText(k.rect.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop, k.text);
        break;
    }
}

void hlavicka(QPainter& p, const Rozlozenie& r, int strana, int sirka)
{
    p.setPen(QPen(kreslenie::kRam, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(24, 16, sirka - 48, kVyskaStranyRozlozenia - 32));
    p.setPen(Qt::black);
    p.setFont(kreslenie::pismo(22, true));
    p.drawText(QRect(40, 26, sirka - 80, 32), Qt::AlignCenter,
               QStringLiteral("Daňové priznanie k dani z pridanej hodnoty"));
    p.setFont(kreslenie::pismo(12));
    p.drawText(QRect(40, 58, sirka - 80, 18), Qt::AlignCenter,
               QStringLiteral("podľa zákona č. 222/2004 Z. z. o dani z pridanej hodnoty"));
    p.setPen(kreslenie::kPopis);
    p.setFont(kreslenie::pismo(11));
    p.drawText(QRect(40, 58, 250, 18), Qt::AlignLeft | Qt::AlignVCenter, rokyRozlozenia(r));
    // Measured from the right edge because the pages differ in width; the box ends 42 pixels
    // before it.
    const QRect cislo(sirka - 142, 28, 100, 26);
    p.setPen(QPen(kreslenie::kRam, 1));
    p.drawRect(cislo);
    p.setFont(kreslenie::pismo(13, true));
    p.drawText(cislo, Qt::AlignCenter, QStringLiteral("Strana %1").arg(strana));
    p.setPen(QPen(kreslenie::kRam, 2));
    p.drawLine(32, 86, sirka - 32, 86);
}

} // namespace

QImage nakreslitStranu(const Rozlozenie& r, int strana)
{
    const QSize velkost = velkostStrany(strana);
    // An empty size marks a page that does not exist. Past this point anything other than page 1
    // can be taken as page 2.
    if (velkost.isEmpty())
        return {};
    // Kept in a local because s refers into it and the painting lambda uses s.
    const Zostava z = zostavaRozlozenia(r);
    const Strana& s = strana == 1 ? z.s1 : z.s2;
    return kreslenie::strana(velkost.width(), velkost.height(), [&](QPainter& p) {
        hlavicka(p, r, strana, velkost.width());
        for (const Kresba& k : s.kresby)
            kresba(p, k);
        for (const strany::Pole& pole : s.polia) {
            // A button lives on the screen only: the picture is also the
            // printed page, where it has no place.
            if (pole.druh == Druh::Tlacidlo)
                continue;
            kreslenie::ramcek(p, pole.rect);
            // Nothing stands right of a check box's label on these pages.
            kreslenie::popisPola(p, pole, 11, 880);
        }
    });
}

QString nazovSablony(const Rozlozenie& r)
{
    return QStringLiteral("%1_DanovePriznanie.xml").arg(r.rok);
}

QList<kreslenie::PoleSablony> poliaSablony(const Rozlozenie& r, int strana)
{
    // The template writer takes one page width; page 2 is narrower, so its
    // boxes are stretched to page 1's width to land on the same millimetres.
    const double k = strana == 2 ? double(kSirkaStrany1) / kSirkaStrany2 : 1.0;
    QList<kreslenie::PoleSablony> out;
    for (const strany::Pole& p : poliaRozlozenia(r)) {
        const QString pole = poleTlace2025(p.nazov);
        // A control with no print field yields an empty name and is left out.
        if (p.strana != strana || pole.isEmpty())
            continue;
        const int x1 = int(std::lround(p.rect.left() * k));
        // Both edges are rounded, not the width, so boxes that touch still touch after stretching.
        // With a factor of 1.25, boxes 10 to 21 and 21 to 32 become 13 to 26 and 26 to 40; a
        // rounded width of 14 would push the first to 27, into its neighbour.
        const int x2 = int(std::lround((p.rect.left() + p.rect.width()) * k));
        out.append({QRect(x1, p.rect.y(), x2 - x1, p.rect.height()), pole, p.nazov.startsWith(QLatin1String("Edit_r")),
                    p.druh == Druh::Check});
    }
    return out;
}

bool zapisatSablonuRozlozenia(const Rozlozenie& r, const QString& path)
{
    // Page 1's width is passed for both pages, which holds only because poliaSablony stretches
    // page 2 to it; change the two together.
    return kreslenie::zapisatSablonu(path, QStringLiteral("DanovePriznanie%1").arg(r.rok), 2, vzorObrazkov(r),
                                     kSirkaStrany1, kVyskaStranyRozlozenia,
                                     [&r](int strana) { return poliaSablony(r, strana); });
}

} // namespace dpdph
