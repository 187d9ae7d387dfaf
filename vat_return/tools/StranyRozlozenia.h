#pragma once
#include "KresliStrany.h"
#include "PoleStrany.h"
#include "RozlozenieDph.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// The two pages of the returns before July 2025 (layouts 2021, 2020, 2018
// and before 2018), drawn from the layout table: page 1 the filer and the
// period, page 2 the rows with their codes' columns and marks.
namespace dpdph {

constexpr int kSirkaStrany1 = 1010;
constexpr int kSirkaStrany2 = 1004;
constexpr int kVyskaStranyRozlozenia = 1413;

// The page image's size in pixels; empty for another page than 1 or 2.
QSize velkostStrany(int strana);

// Every box of the layout's two pages: page 1 in the 2025 return's places
// (the period as the month and quarter edits), page 2 the rows in number
// order, the base column left of the tax column, then the row marks.
QList<strany::Pole> poliaRozlozenia(const Rozlozenie& r);

// The page image of page 1 or 2, every box of poliaRozlozenia drawn and
// labelled; a null image for another page. Needs a QGuiApplication.
QImage nakreslitStranu(const Rozlozenie& r, int strana);

// "Images/dpdph/<year>/<year>_DanPrizn-Str%1.jpg" under the program folder,
// the layout's own year (2013 before 2018).
QString vzorObrazkov(const Rozlozenie& r);
// "<year>_DanovePriznanie.xml", the template over those images.
QString nazovSablony(const Rozlozenie& r);

// The template's fields of a page: every box but the button, over its box,
// the amounts right-aligned, the marks a cross.
QList<kreslenie::PoleSablony> poliaSablony(const Rozlozenie& r, int strana);
bool zapisatSablonuRozlozenia(const Rozlozenie& r, const QString& path);

} // namespace dpdph
