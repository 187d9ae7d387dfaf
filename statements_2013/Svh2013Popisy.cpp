/*
 * Turns a row number of the balance sheet into its printed caption, by position in one constant
 * table of UTF-8 literals. The number is checked against the table's size, lowered by one to an
 * index, and the literal found there is converted to a new QString. In the abbreviated print,
 * naplnitRiadky writes the result to the Popis column beside the row number. Position is the only
 * link between caption and row: the numbers after the entries are comments, so two swapped entries
 * still compile and mislabel both rows. No call changes anything, so calls may come in any order.
 */
#include "Svh2013Popisy.h"

#include <array>

namespace svh2013 {

namespace {

// The statutory captions of the layout's rows, with the accounts the
// statement names in them.
constexpr std::array<const char*, 125> kPopisy{
    "SPOLU MAJETOK r. 002 + r. 030 + r. 061", // 001
    "Neobežný majetok r. 003 + r. 011 + r. 021", // 002
    "Dlhodobý nehmotný majetok súčet (r. 004 až r. 010)", // 003
    "Aktivované náklady na vývoj (012) - /072, 091A/", // 004
    "Softvér (013) - /073, 091A/", // 005
    "Oceniteľné práva (014) - /074, 091A/", // 006
    "Goodwill (015) - /075, 091A/", // 007
    "Ostatný dlhodobý nehmotný majetok (019, 01X) - /079, 07X, 091A/", // 008
    "Obstarávaný dlhodobý nehmotný majetok (041) - 093", // 009
    "Poskytnuté preddavky na dlhodobý nehmotný majetok (051) - 095A", // 010
    "Dlhodobý hmotný majetok súčet (r. 012 až r. 020)", // 011
    "Pozemky (031) - 092A", // 012
    "Stavby (021) - /081, 092A", // 013
    "Samostatné hnuteľné veci a súbory hnuteľných vecí (022) - /082, 092A/", // 014
    "Pestovateľské celky trvalých porastov (025) - /085, 092A/", // 015
    "Základné stádo a ťažné zvieratá (026) - /086, 092A/", // 016
    "Ostatný dlhodobý hmotný majetok (029, 02X, 032) - /089, 08X, 092A/", // 017
    "Obstarávaný dlhodobý hmotný majetok (042) - 094", // 018
    "Poskytnuté preddavky na dlhodobý hmotný majetok (052) - 095A", // 019
    "Opravná položka k nadobudnutému majetku (+/- 097) +/- 098", // 020
    "Dlhodobý finančný majetok súčet (r. 022 až r. 029)", // 021
    "Podielové cenné papiere a podiely v dcérskej účtovnej jednotke (061) - 096A", // 022
    "Podielové cenné papiere a podiely v spoločnosti s podstatným vplyvom (062) - 096A", // 023
    "Ostatné dlhodobé cenné papiere a podiely (063, 065) - 096A", // 024
    "Pôžičky účtovnej jednotke v konsolidovanom celku (066A) - 096A", // 025
    "Ostatný dlhodobý finančný majetok (067A, 069, 06XA) - 096A", // 026
    "Pôžičky s dobou splatnosti najviac jeden rok (066A, 067A, 06XA) - 096A", // 027
    "Obstarávaný dlhodobý finančný majetok (043) - 096A", // 028
    "Poskytnuté preddavky na dlhodobý finančný majetok (053) - 095A", // 029
    "Obežný majetok r. 031 + r. 038 + r. 046 + r. 055", // 030
    "Zásoby súčet (r. 032 až r. 037)", // 031
    "Materiál (112, 119, 11X) - /191, 19X/", // 032
    "Nedokončená výroba a polotovary vlastnej výroby (121, 122, 12X) - /192, 193, 19X/", // 033
    "Výrobky (123) - 194", // 034
    "Zvieratá (124) - 195", // 035
    "Tovar (132, 133, 13X, 139) - /196, 19X/", // 036
    "Poskytnuté preddavky na zásoby (314A) - 391A", // 037
    "Dlhodobé pohľadávky súčet (r. 039 až r. 045)", // 038
    "Pohľadávky z obchodného styku (311A, 312A, 313A, 314A, 315A, 31XA) - 391A", // 039
    "Čistá hodnota zákazky (316A)", // 040
    "Pohľadávky voči dcérskej účtovnej jednotke a materskej účtovnej jednotke (351A) - 391A", // 041
    "Ostatné pohľadávky v rámci konsolidovaného celku (351A) - 391A", // 042
    "Pohľadávky voči spoločníkom, členom a združeniu (354A, 355A, 358A, 35XA) - 391A", // 043
    "Iné pohľadávky (335A, 33XA, 371A, 373A, 374A, 375A, 376A, 378A) - 391A", // 044
    "Odložená daňová pohľadávka (481A)", // 045
    "Krátkodobé pohľadávky súčet (r. 047 až r. 054)", // 046
    "Pohľadávky z obchodného styku (311A, 312A, 313A, 314A, 315A, 31XA) - 391A", // 047
    "Čistá hodnota zákazky (316A)", // 048
    "Pohľadávky voči dcérskej účtovnej jednotke a materskej účtovnej jednotke (351A) - 391A", // 049
    "Ostatné pohľadávky v rámci konsolidovaného celku (351A) - 391A", // 050
    "Pohľadávky voči spoločníkom, členom a združeniu (354A, 355A, 358A, 35XA, 398A) - 391A", // 051
    "Sociálne poistenie (336) - 391A", // 052
    "Daňové pohľadávky a dotácie (341, 342, 343, 345, 346, 347) - 391A", // 053
    "Iné pohľadávky (335A, 33XA, 371A, 373A, 374A, 375A, 376A,378A) - 391A", // 054
    "Finančné účty súčet (r. 056 až r. 060)", // 055
    "Peniaze (211, 213, 21X)", // 056
    "Účty v bankách (221A, 22X +/- 261)", // 057
    "Účty v bankách s dobou viazanosti dlhšou ako jeden rok 22XA", // 058
    "Krátkodobý finančný majetok (251, 253, 256, 257, 25X) - /291, 29X/", // 059
    "Obstarávaný krátkodobý finančný majetok (259, 314A) - 291", // 060
    "Časové rozlíšenie súčet (r. 062 až r. 065)", // 061
    "Náklady budúcich období dlhodobé (381A, 382A)", // 062
    "Náklady budúcich období krátkodobé (381A, 382A)", // 063
    "Príjmy budúcich období dlhodobé (385A)", // 064
    "Príjmy budúcich období krátkodobé (385A)", // 065
    "SPOLU VLASTNÉ IMANIE A ZÁVÄZKY r. 067 + r. 088 + r. 121", // 066
    "Vlastné imanie r. 068 + r. 073 + r. 080 + r. 084 + r. 087", // 067
    "Základné imanie súčet (r. 069 až 072)", // 068
    "Základné imanie (411 alebo +/- 491)", // 069
    "Vlastné akcie a vlastné obchodné podiely (/-/252)", // 070
    "Zmena základného imania +/- 419", // 071
    "Pohľadávky za upísané vlastné imanie (/-/353)", // 072
    "Kapitálové fondy súčet (r. 074 až 079)", // 073
    "Emisné ážio (412)", // 074
    "Ostatné kapitálové fondy (413)", // 075
    "Zákonný rezervný fond (Nedeliteľný fond) z kapitálových vkladov (417, 418)", // 076
    "Oceňovacie rozdiely z precenenia majetku a záväzkov (+/- 414)", // 077
    "Oceňovacie rozdiely z kapitálových účastín (+/- 415)", // 078
    "Oceňovacie rozdiely z precenenia pri zlúčení, splynutí a rozdelení (+/- 416)", // 079
    "Fondy zo zisku súčet (r. 081 až r. 083)", // 080
    "Zákonný rezervný fond (421)", // 081
    "Nedeliteľný fond (422)", // 082
    "Štatutárne fondy a ostatné fondy (423, 427, 42X)", // 083
    "Výsledok hospodárenia minulých rokov r. 085 + r. 086", // 084
    "Nerozdelený zisk minulých rokov (428)", // 085
    "Neuhradená strata minulých rokov (/-/429)", // 086
    "Výsledok hospodárenia za účtovné obdobie po zdanení /+-/ r. 001 - (r. 068 + r. 073 + r. 080 + r. 084 + r. 088 + r. 121)", // 087
    "Záväzky r. 89 + r. 94 + r. 106 + r. 117 + r. 118", // 088
    "Rezervy súčet (r. 090 až r. 093)", // 089
    "Rezervy zákonné dlhodobé (451A)", // 090
    "Rezervy zákonné krátkodobé (323A, 451A)", // 091
    "Ostatné dlhodobé rezervy (459A, 45XA)", // 092
    "Ostatné krátkodobé rezervy (323A, 32X, 459A, 45XA)", // 093
    "Dlhodobé záväzky súčet (r. 095 až r. 105)", // 094
    "Dlhodobé záväzky z obchodného styku (321A, 479A)", // 095
    "Čistá hodnota zákazky (316A)", // 096
    "Dlhodobé nevyfakturované dodávky (476A)", // 097
    "Dlhodobé záväzky voči dcérskej účtovnej jednotke a materskej účtovnej jednotke (471A)", // 098
    "Ostatné dlhodobé záväzky v rámci konsolidovaného celku (471A)", // 099
    "Dlhodobé prijaté preddavky (475A)", // 100
    "Dlhodobé zmenky na úhradu (478A)", // 101
    "Vydané dlhopisy (473A/-/255A)", // 102
    "Záväzky zo sociálneho fondu (472)", // 103
    "Ostatné dlhodobé záväzky (474A, 479A, 47XA, 372A, 373A, 377A)", // 104
    "Odložený daňový záväzok (481A)", // 105
    "Krátkodobé záväzky súčet (r. 107 až r. 116)", // 106
    "Záväzky z obchodného styku (321, 322, 324, 325, 32X, 475A, 478A, 479A, 47XA)", // 107
    "Čistá hodnota zákazky (316A)", // 108
    "Nevyfakturované dodávky (326, 476A)", // 109
    "Záväzky voči dcérskej účtovnej jednotke a materskej účtovnej jednotke (361A, 471A)", // 110
    "Ostatné záväzky v rámci konsolidovaného celku (361A, 36XA, 471A, 47XA)", // 111
    "Záväzky voči spoločníkom a združeniu (364, 365, 366, 367, 368, 398A, 478A, 479A)", // 112
    "Záväzky voči zamestnancom (331, 333, 33X, 479A)", // 113
    "Záväzky zo sociálneho poistenia (336, 479A)", // 114
    "Daňové záväzky a dotácie (341, 342, 343, 345, 346, 347, 34X)", // 115
    "Ostatné záväzky (372A, 373A, 377A, 379A, 474A, 479A, 47X)", // 116
    "Krátkodobé finančné výpomoci (241, 249, 24X, 473A, /-/255A)", // 117
    "Bankové úvery r. 119 + r. 120", // 118
    "Bankové úvery dlhodobé (461A, 46XA)", // 119
    "Bežné bankové úvery (221A, 231, 232, 23X, 461A, 46XA)", // 120
    "Časové rozlíšenie súčet (r. 122 až r. 125)", // 121
    "Výdavky budúcich období dlhodobé (383A)", // 122
    "Výdavky budúcich období krátkodobé (383A)", // 123
    "Výnosy budúcich období dlhodobé (384A)", // 124
    "Výnosy budúcich období krátkodobé (384A)", // 125
};

} // namespace

// Row 66 reads entry 65 and gives "SPOLU VLASTNÉ IMANIE A ZÁVÄZKY r. 067 + r. 088 + r. 121". The
// row references inside a caption are returned as plain text and nothing is added up here, so a
// caption and the rows that a total really adds have to be kept in step by hand. A caption cannot
// serve as a key to find its row, because several rows share one: 040, 048, 096 and 108 all give
// "Čistá hodnota zákazky (316A)". Each call builds its own string, which the caller may keep or
// change without touching the table.
QString popisRiadku(int riadok)
{
    // The test has to come before the subscript, because operator[] of std::array is not bound to
    // check anything: row 0 would ask for entry -1, and row 126 for entry 125, one past the last.
    // Both ends are included, so 1 and 125 pass. The upper bound is the array's declared size, not
    // the count of captions written in it. size() is unsigned, and the cast to int keeps the
    // comparison between signed numbers. A row outside gives a null QString, which also counts as
    // empty, so a caller gets no error and has to test the result where that matters.
    if (riadok < 1 || riadok > int(kPopisy.size()))
        return QString();
    // Rows count from 1 and entries from 0, hence the -1: row 1 reads entry 0 and row 125 reads
    // entry 124. Letters such as ž and á take two bytes in UTF-8, so the conversion has to be
    // fromUtf8; fromLatin1 would make two wrong characters of each. This relies on the literals
    // being compiled as UTF-8. With the size fixed at 125, one caption too many does not compile,
    // but one too few does: the last entry is then a null pointer, fromUtf8 makes a null string of
    // it, and row 125 loses its caption.
    return QString::fromUtf8(kPopisy[riadok - 1]);
}

} // namespace svh2013
