#pragma once
#include <vector>

namespace db { class Connection; }

// The VAT rates a new year database starts with: those in force in its year
// under § 27 of the VAT act (zákon č. 222/2004 Z. z.), so that documents can
// be entered before anyone opens the rate list.
namespace templateseed {

struct SadzbaDph { // tbSadzDph
    double Sadzba; // per cent
    const char* Popis;
};

// The rates of the year, highest first, the 0 % row last (the invoice book
// looks it up for the VAT type "00"):
//   from 2025      23, 19, 5, 0  (zákon č. 278/2024 Z. z.)
//   2023 - 2024    20, 10, 5, 0
//   2011 - 2022    20, 10, 0
//   2007 - 2010    19, 10, 0
//   up to 2006     19, 0
std::vector<SadzbaDph> sadzbyDph(int rok);

// Writes the year's rates into tbSadzDph when the table is empty, under IDs
// 1, 2, ... with Typ equal to the ID and AktivInactiv true; a table that has
// rows is left as it is. All rows or none: one transaction (a savepoint
// inside the caller's). Returns the rows written. Throws db::Error.
int insertSadzbyDph(db::Connection& conn, int rok);

} // namespace templateseed
