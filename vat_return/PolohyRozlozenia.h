#pragma once
#include "PoleStrany.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

// Where the boxes and the printed parts of the two pages of the returns
// before July 2025 (layouts 2021, 2020, 2018 and before 2018) lie: the form
// places its controls there, the dpdph_strany tool draws the page images and
// templates from it. Needs no window system.
namespace dpdph {

struct Rozlozenie;

constexpr int kSirkaStrany1 = 1010;
constexpr int kSirkaStrany2 = 1004;
constexpr int kVyskaStranyRozlozenia = 1413;

// Printed parts of a page without a control.
struct Kresba {
    enum Druh { Nadpis, Text, Popis, Tag, Stlpec, Ciara, Pas, Ramcek };
    Druh druh;
    QRect rect;
    QString text;
};

struct Strana {
    QList<strany::Pole> polia;
    QList<Kresba> kresby;
};

struct Zostava {
    Strana s1;
    Strana s2;

    static void box(Strana& s, int strana, const QString& nazov, QRect rect, const QString& popis, strany::Kde kde,
                    strany::Druh druh = strany::Druh::Edit);
    void edit1(const char* nazov, QRect rect, const QString& popis, strany::Kde kde = strany::Kde::Nad);
    void check1(const QString& nazov, int x, int y, const QString& popis);
};

// Both pages of a layout: page 1 the filer and the period, page 2 the rows
// with their codes' columns and marks.
Zostava zostavaRozlozenia(const Rozlozenie& r);

// The page image's size in pixels; empty for another page than 1 or 2.
QSize velkostStrany(int strana);

// Every box of the layout's two pages: page 1 in the 2025 return's places
// (the period as the month and quarter edits), page 2 the rows in number
// order, the base column left of the tax column, then the row marks.
QList<strany::Pole> poliaRozlozenia(const Rozlozenie& r);

// "Images/dpdph/<year>/<year>_DanPrizn-Str%1.jpg" under the shipped folder,
// the layout's own year (2013 before 2018).
QString vzorObrazkov(const Rozlozenie& r);

} // namespace dpdph
