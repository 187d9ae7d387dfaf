#pragma once
#include "PoleStrany.h"

#include <QList>
#include <QRect>
#include <QString>

// Where the boxes of the balance sheet (layout from December 2014) lie on
// its nine page pictures (kSirkaStrany x kVyskaStrany pixels). The form lays
// its controls out by it, the build draws the page pictures by it (the
// svh_strany tool) and the pre-printed print's template places its fields by
// it, so all three agree. Needs no window system.
namespace svhstrany {

constexpr int kSirkaStrany = 1190;
constexpr int kVyskaStrany = 1684;
constexpr int kPocetStran = 9;

using strany::Druh;
using strany::Kde;
using strany::Pole;

// The head controls: page 1 in its tab order (Edit_Den01 ...
// Edit_SchvalenyRok, the kind check boxes CheckBox_Riadna, CheckBox_Zost,
// CheckBox_Mimoriadna, CheckBox_Schv, CheckBox_Priebezna, the SK NACE button
// BitBtn_DanUrad beside Edit_SKNace03), then Edit_DicStr<p> and
// Edit_IcoStr<p> of pages 2 to 9.
const QList<Pole>& polia();
// A head control's rectangle by its objectName; an empty one when none.
QRect poloha(const QString& nazov);

// The reference box of a column on a page: the first row of the page
// (001, 015, 029, 043, 057, 071 for Brutto, Korekcia, Netto2, Netto3;
// 079, 090, 118 for Bezne, Predch) at its design place. Empty for a page
// without that column.
QRect kotva(int strana, const QString& stlpec);
// The place of a row box: left, width and height of its column's reference
// box on its page, the top the reference's top plus the row's offset (page
// 2: 101 x (r - 1); 3: 101 x (r - 15); 4: 101 x (r - 29); 5: 101 x (r - 43)
// - 2; 6: 101 x (r - 57); 7: 101 x (r - 71) for 072-078 and 51 x (r - 79)
// for 080-089; 8: 50 x (r - 90) + c, c 0 to 094, 2 for 095-099, 4 for
// 100-103, 5 for 104-106, 7 for 107-110, 9 from 111; 9: 50 x (r - 118) + c,
// c 0 to 122, 4 for 123-124, 8 for 125, 12 for 126-129, 15 for 130-137,
// 18 from 138). An asset row's Brutto and Netto2 lie on its first line,
// Korekcia and Netto3 on its second. Empty for a row outside 001-145 or a
// column the row does not have.
QRect polohaRiadku(int riadok, const QString& stlpec);

} // namespace svhstrany
