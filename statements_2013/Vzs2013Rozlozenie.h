#pragma once
#include "PoleStrany.h"

#include <QList>
#include <QRect>
#include <QString>

// Where the boxes of the 2013-layout profit and loss statement lie on its
// four page pictures (1292 x 1800 pixels), and which pictures the form
// shows. The form lays its controls out by it and the page tool draws the
// pictures by it. Needs no window system.
namespace vzs2013strany {

constexpr int kSirkaStrany = 1292;
constexpr int kVyskaStrany = 1800;

// The head controls: page 1 in its tab order (BitBtn_DanUrad beside the SK
// NACE boxes), then the DIČ copies Edit_DicStr2 to Edit_DicStr4.
const QList<strany::Pole>& polia();

// The first row of each page carries the page's two templates at their
// design places (Edit_011 / Edit_012 at 528 / 886, top 219; Edit_281 /
// Edit_282 at 521 / 879, top 218; Edit_551 / Edit_552 at 525 / 883, top
// 219; 339 x 38); empty for another page or column.
QRect kotva(int strana, int stlpec);
// A row box: left, width and height of its column's template, the top the
// template's + 55 a row + the page's offset (page 2: 0 for rows 01-06, -2
// for 07-13, -4 for 14-20, -6 for 21-27; page 3: 0 for 28-45, +6 for 46,
// +18 for 47-50, +16 for 51-54; page 4: none). Empty outside 01-61 or 1-2.
QRect polohaRiadku(int riadok, int stlpec);

// The layout year of the pictures: the latest year y from 2013 up to the
// accounting year (2013 when it is no number) for which
// Images/vzs/<y>/<y>_vzs-str1.jpg ships beside the programs; else 2013.
QString rokRozlozenia(const QString& uctovanyRok);
// A page picture below the shipped folder: Images/vzs/<rok>/<rok>_vzs-str<N>.bmp,
// with %1 for the page.
QString obrazok(const QString& rok);

} // namespace vzs2013strany
