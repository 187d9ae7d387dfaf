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
struct DanPolozka { // tbDanPolozky
    const char* Typ;
    const char* Popis;
    const char* DanSmer; // contains "VY" for output tax, "VS" for input tax
};
struct KnihaFaktur { // tbZoznamKnihaFaktur
    int Cislo;
    const char* Znak;
    const char* Nazov;
    bool SoZaUctovanim;
};

const std::vector<UctovaSkupina>& ciselnikUOPod();
const std::vector<Banka>& banky();
const std::vector<SKNace>& skNace();
const std::vector<DanovyUrad>& danoveUrady();
const std::vector<DanPolozka>& danovePolozky();
const std::vector<KnihaFaktur>& knihyFaktur();
// Names of the accounting months 1..12.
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

} // namespace templateseed
