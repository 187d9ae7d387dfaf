#pragma once
#include "SvhKontroly.h"
#include "Svh2013.h"

namespace ini {
class IniFile;
} // namespace ini

// What the 2013-layout balance sheet does with what the user enters,
// without its window: the totals that follow a row box that is left, and
// what its rows file holds. Boxes are texts by objectName (svh2013::Texty).
namespace svh2013 {

// The total routines that follow a row box left, in order: its group
// total, the higher totals of its side, then 087, 067, 066 (rows 122-125
// skip 088). Empty for a total row and outside 001-125.
QList<int> suctyPoOpusteni(int riadok);
// A row box left, however: its text as "0.00" first (poOpusteni), then the
// totals of suctyPoOpusteni and, for an asset input row, its Netto2 as
// Brutto less Korekcia. Nothing else for a total row's box or a name that
// is no row box.
void prepocitatPoOpusteni(const QString& nazov, Texty& texty);

// The rows file of this layout: R001-R125, Netto2 to 065, Bezne from 066,
// [Vzor] Rok "2013".
const svh::RiadkySuboru& riadkySuboru();

} // namespace svh2013
