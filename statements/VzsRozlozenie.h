#pragma once
#include "PoleStrany.h"

#include <QList>
#include <QRect>
#include <QString>

// Where the boxes of the profit and loss statement (layout from December
// 2014) lie on its four page pictures (1292 x 1828 pixels). The form lays
// its controls out by it and the page pictures are drawn by it (the vzs_strany
// tool, run by the build), so both always agree. Needs no window system.
namespace vzsstrany {

constexpr int kSirkaStrany = 1292;
constexpr int kVyskaStrany = 1828;
constexpr int kPrvyRiadok = 1;
constexpr int kPoslednyRiadok = 61;

using strany::Druh;
using strany::Kde;
using strany::Pole;

// The head controls: page 1 in its tab order (the SK NACE button
// BitBtn_DanUrad beside the SK NACE boxes), then the DIČ and IČO copies of
// pages 2 to 4.
const QList<Pole>& polia();
// A head control's rectangle by its objectName; an empty one when none.
QRect poloha(const QString& nazov);

// The page of a row: 2 for rows 01-27, 3 for 28-54, 4 for 55-61; 0 otherwise.
int stranaRiadku(int riadok);
// The row box of a row and column (1 this period, 2 the previous one):
// "Edit_011" ... "Edit_612".
QString nazovRiadku(int riadok, int stlpec);
// The row of a box name: its sixth and seventh characters as a number, 0
// when they are none ("Edit_271" 27, "Edit_DicStr2" 0).
int riadokMena(const QString& nazov);
// The column of a row box name: its eighth character when that is "1" or
// "2" and the name has a row; 0 otherwise.
int stlpecMena(const QString& nazov);

// The first row of each page carries the page's two anchors (Edit_011 and
// Edit_012, Edit_281 and Edit_282, Edit_551 and Edit_552) at their design
// places; an empty rectangle for any other page or column.
QRect kotva(int strana, int stlpec);
// The place of a row box: left, width and height of its column's anchor;
// the top from the page's anchor row, 55 pixels a row, less the page's
// correction for the drift of the printed rows (page 2: 0, 2, 4, 6 from rows
// 01, 07, 14, 21; page 3: 0, 2, 5 from rows 28, 37, 41; page 4: 1 below
// the anchor row). An anchor is where it was designed. Empty for a row
// outside 01-61 or another column.
QRect polohaRiadku(int riadok, int stlpec);

} // namespace vzsstrany
