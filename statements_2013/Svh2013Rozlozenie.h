#pragma once
#include "PoleStrany.h"

#include <QList>
#include <QRect>
#include <QString>

// Where the boxes of the 2013-layout balance sheet lie on its eight page
// pictures (1192 x 1684 pixels), and which pictures the form shows. The form
// lays its controls out by it and the page tool draws the pictures by it.
// Needs no window system.
namespace svh2013strany {

constexpr int kSirkaStrany = 1192;
constexpr int kVyskaStrany = 1684;
constexpr int kPocetStran = 8;

// The head controls: page 1 in its tab order (BitBtn_DanUrad last), then
// Edit_DicStr2 to Edit_DicStr8 at the top of their pages.
const QList<strany::Pole>& polia();

// The reference row of a page (001, 015, 029, 043, 057; 066 for the
// liability rows of page 6; 070, 098) and the box of a column in it at its
// design place: Brutto / Netto2 on the row's first line, Korekcia / Netto3
// 50 lower, Bezne / Predch on one line. Empty for a row or column the page
// has no reference for.
int riadokKotvy(int riadok);
QRect kotva(int riadok, const QString& stlpec);
// A row box: the reference box of its column moved down by (row - reference
// row) x pitch (101 for asset rows, 50 for liability rows) + the row's
// correction (page 7: 075-079 2, 080-083 4, 084-086 5, 087-090 7, 091-097
// 9; page 8: 099-102 2, 103-108 4, 109-112 6, 113-118 8, 119-122 10,
// 123-125 12). Empty outside 001-125 or for a column the row has not.
QRect polohaRiadku(int riadok, const QString& stlpec);

// The layout year of the pictures: the latest year y from 2013 up to the
// accounting year (2013 when it is no number) for which
// Images/svh/<y>/<y>_svh-str1.jpg ships beside the programs; else 2013.
QString rokRozlozenia(const QString& uctovanyRok);
// A page picture below the shipped folder: Images/svh/<rok>/<rok>_svh-str<N>.bmp,
// with %1 for the page.
QString obrazok(const QString& rok);

} // namespace svh2013strany
