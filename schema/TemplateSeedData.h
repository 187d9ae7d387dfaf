#pragma once
#include <QString>

#include <vector>

namespace db { class Connection; }

// The rows a new organisation's year database starts with. Texts are UTF-8.
namespace templateseed {

struct UctovaSkupina { // a synthetic account of tbCiselnUOPod
    const char* SU;
    const char* Nazov;
    const char* Druh;
};
struct Banka { // tbBankUstav
    const char* Kod;
    const char* Nazov;
    const char* Bic;
};
struct SKNace { // tbSKNace
    const char* Code;
    const char* OfficialTitle;
};
struct DanovyUrad { // tbDanUrad
    const char* Nazov;
    const char* Ulica;
    const char* PSC;
    const char* Miesto;
};
struct KnihaFaktur { // tbZoznamKnihaFaktur
    int Cislo;
    const char* Znak;
    const char* Nazov;
    bool SoZaUctovanim;
};
struct SadzbaDph { // tbSadzDph
    double Sadzba; // per cent
    const char* Popis;
};

const std::vector<UctovaSkupina>& ciselnikUOPod();
const std::vector<Banka>& banky();
const std::vector<SKNace>& skNace();
const std::vector<DanovyUrad>& danoveUrady();
const std::vector<KnihaFaktur>& knihyFaktur();
// Names of the accounting months 1..12 (the catalogue's month table).
QString nazovMesiaca(int month);

// The cash desk a new organisation starts with.
constexpr int kPokladnaCislo = 31;
// Numbering of a new book; the year's database gets its own start when made.
inline const char* const kCislovanie = "0000000001";

// Inserts the seed rows into a freshly made year database, inside the
// caller's transaction: the months (month 1 open), the year row, the version,
// the invoice books 50 to 54, one cash desk, the VAT types, the code lists
// above and the invoice-related accounts (datamodule::uctySuvisiaceSKnihouFaktur).
// Values are bound, never written into the SQL.
void insertYearSeedRows(db::Connection& conn);

// The VAT rates a new year database starts with: those in force in its year
// under § 27 of the VAT act (zákon č. 222/2004 Z. z.), so that documents can
// be entered before anyone opens the rate list. Highest first, the 0 % row
// last (the invoice book looks it up for the VAT type "00"):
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
