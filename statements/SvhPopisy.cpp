/*
 * Turns a row number of the balance sheet into the Slovak caption printed for that row. The
 * captions sit in one constant table in row order, with no row number stored beside them, so a
 * caption's position is its only link to its row: the first entry is row 001 and the last is row
 * 145. The lookup checks the number against the table's size, subtracts one and decodes the entry
 * into a QString. Nothing here changes at run time, so calls need no preparation and may come in
 * any order. Inserting, dropping or swapping an entry shifts captions onto the wrong rows without
 * any error at the lookup.
 */
#include "SvhTlac.h"

#include <array>

namespace svh {

namespace {

// The statutory captions of the current layout's rows, with the accounts
// the statement names in them.
constexpr std::array<const char*, 145> kPopisy{
    "SPOLU MAJETOK r. 02 + r. 33 + r. 74", // 001
    "Neobežný majetok r. 03 + r. 11 + r. 21", // 002
    "Dlhodobý nehmotný majetok súčet (r. 04 až r. 10)", // 003
    "Aktivované náklady na vývoj (012) - /072, 091A/", // 004
    "Softvér (013) - /073, 091A/", // 005
    "Oceniteľné práva (014) - /074, 091A/", // 006
    "Goodwill (015) - /075, 091A/", // 007
    "Ostatný dlhodobý nehmotný majetok (019, 01X) - /079, 07X, 091A/", // 008
    "Obstarávaný dlhodobý nehmotný majetok (041) - /093/", // 009
    "Poskytnuté preddavky na dlhodobý nehmotný majetok (051) - /095A/", // 010
    "Dlhodobý hmotný majetok súčet (r. 12 až r. 20)", // 011
    "Pozemky (031) - /092A/", // 012
    "Stavby (021) - /081, 092A/", // 013
    "Samostatné hnuteľné veci a súbory hnuteľných vecí (022) - /082, 092A/", // 014
    "Pestovateľské celky trvalých porastov (025) - /085, 092A/", // 015
    "Základné stádo a ťažné zvieratá (026) - /086, 092A/", // 016
    "Ostatný dlhodobý hmotný majetok (029, 02X, 032) - /089, 08X, 092A/", // 017
    "Obstarávaný dlhodobý hmotný majetok (042) - /094/", // 018
    "Poskytnuté preddavky na dlhodobý hmotný majetok (052) - /095A/", // 019
    "Opravná položka k nadobudnutému majetku (+/- 097) +/- 098", // 020
    "Dlhodobý finančný majetok súčet (r. 22 až r. 32)", // 021
    "Podielové cenné papiere a podiely v prepojených účtovných jednotkách (061A, 062A, 063A) - /096A/", // 022
    "Podielové cenné papiere a podiely s podielovou účasťou okrem v prepojených účtovných jednotkách (062A) - /096A/", // 023
    "Ostatné realizovateľné cenné papiere a podiely (063A) - /096A/", // 024
    "Pôžičky prepojeným účtovným jednotkám (066A) - /096A/", // 025
    "Pôžičky v rámci podielovej účasti okrem prepojeným účtovným jednotkám (066A) - /096A/", // 026
    "Ostatné pôžičky (067A) - /096A/", // 027
    "Dlhové cenné papiere a ostatný dlhodobý finančný majetok (065A, 069A,06XA) - /096A/", // 028
    "Pôžičky a ostatný dlhodobý finančný majetok so zostatkovou dobou splatnosti najviac jeden rok (066A, 067A, 069A, 06XA) - /096A/", // 029
    "Účty v bankách s dobou viazanosti dlhšou ako jeden rok (22XA)", // 030
    "Obstarávaný dlhodobý finančný majetok (043) - /096A/", // 031
    "Poskytnuté preddavky na dlhodobý finančný majetok (053) - /095A/", // 032
    "Obežný majetok r. 34 + r. 41 + r. 53 + r. 66 + r. 71", // 033
    "Zásoby súčet (r. 35 až r. 40)", // 034
    "Materiál (112, 119, 11X) - /191, 19X/", // 035
    "Nedokončená výroba a polotovary vlastnej výroby (121, 122, 12X) - /192, 193, 19X/", // 036
    "Výrobky (123) - /194/", // 037
    "Zvieratá (124) - /195/", // 038
    "Tovar (132, 133, 13X, 139) - /196, 19X/", // 039
    "Poskytnuté preddavky na zásoby (314A) - /391A/", // 040
    "Dlhodobé pohľadávky súčet (r. 42 + r. 46 až r. 52)", // 041
    "Pohľadávky z obchodného styku súčet (r. 43 až r. 45)", // 042
    "Pohľadávky z obchodného styku voči prepojeným účtovným jednotkám (311A, 312A, 313A, 314A, 315A, 31XA) - /391A/", // 043
    "Pohľadávky z obchodného  styku v rámci podielovej účasti okrem pohľadávok voči prepojeným účtovným jednotkám (311A, 312A, 313A, 314A, 315A, 31XA) - /391A/", // 044
    "Ostatné pohľadávky z obchodného styku (311A, 312A, 313A, 314A, 315A, 31XA) - /391A/", // 045
    "Čistá hodnota zákazky (316A)", // 046
    "Ostatné pohľadávky voči prepojeným účtovným jednotkám (351A) - /391A/", // 047
    "Ostatné pohľadávky v rámci podielovej účasti okrem pohľadávok voči prepojeným účtovným jednotkám (351A) - /391A/", // 048
    "Pohľadávky voči spoločníkom, členom a združeniu (354A, 355A, 358A, 35XA) - /391A/", // 049
    "Pohľadávky z derivátových operácií (373A, 376A)", // 050
    "Iné pohľadávky (335A, 336A, 33XA, 371A, 374A, 375A, 378A) - /391A/", // 051
    "Odložená daňová pohľadávka (481A)", // 052
    "Krátkodobé pohľadávky súčet (r. 54 + r. 58 až r. 65)", // 053
    "Pohľadávky z obchodného styku súčet (r. 55 až r. 57)", // 054
    "Pohľadávky z obchodného styku voči prepojeným účtovným jednotkám (311A, 312A, 313A, 314A, 315A, 31XA) - /391A/", // 055
    "Pohľadávky z obchodného styku v rámci podielovej účasti okrem pohľadávok voči prepojeným účtovným jednotkám (311A, 312A, 313A, 314A, 315A, 31XA) - /391A/", // 056
    "Ostatné pohľadávky z obchodného styku (311A, 312A, 313A, 314A, 315A, 31XA) - /391A/", // 057
    "Čistá hodnota zákazky (316A)", // 058
    "Ostatné pohľadávky voči prepojeným účtovným jednotkám (351A) - /391A/", // 059
    "Ostatné pohľadávky v rámci podielovej účasti okrem pohľadávok voči prepojeným účtovným jednotkám (351A) - /391A/", // 060
    "Pohľadávky voči spoločníkom, členom a združeniu (354A, 355A, 358A, 35XA, 398A) - /391A/", // 061
    "Sociálne poistenie (336A) - /391A/", // 062
    "Daňové pohľadávky a dotácie (341, 342, 343, 345, 346, 347) - /391A/", // 063
    "Pohľadávky z derivátových operácií (373A, 376A)", // 064
    "Iné pohľadávky (335A, 33XA, 371A, 374A, 375A, 378A) - /391A/", // 065
    "Krátkodobý finančný majetok súčet (r. 67 až r. 70)", // 066
    "Krátkodobý finančný majetok v prepojených účtovných jednotkách (251A, 253A, 256A, 257A, 25XA) - /291A, 29XA/", // 067
    "Krátkodobý finančný majetok bez krátkodobého finančného majetku v prepojených účtovných jednotkách (251A, 253A, 256A, 257A, 25XA) - /291A, 29XA/", // 068
    "Vlastné akcie a vlastné obchodné podiely (252)", // 069
    "Obstarávaný krátkodobý finančný majetok (259, 314A) - /291A/", // 070
    "Finančné účty r. 72 + r. 73", // 071
    "Peniaze (211, 213, 21X)", // 072
    "Účty v bankách (221A, 22X, +/- 261)", // 073
    "Časové rozlíšenie súčet (r. 75 až r. 78)", // 074
    "Náklady budúcich období dlhodobé (381A, 382A)", // 075
    "Náklady budúcich období krátkodobé (381A, 382A)", // 076
    "Príjmy budúcich období dlhodobé (385A)", // 077
    "Príjmy budúcich období krátkodobé (385A)", // 078
    "SPOLU VLASTNÉ IMANIE A ZÁVÄZKY r. 80 + r. 101 + r. 141", // 079
    "Vlastné imanie r. 81 + r. 85 + r. 86 + r. 87 + r. 90 + r. 93 + r. 97 + r. 100", // 080
    "Základné imanie súčet (r. 82 až r. 84)", // 081
    "Základné imanie (411 alebo +/- 491)", // 082
    "Zmena základného imania +/- 419", // 083
    "Pohľadávky za upísané vlastné imanie (/-/353)", // 084
    "Emisné ážio (412)", // 085
    "Ostatné kapitálové fondy (413)", // 086
    "Zákonné rezervné fondy r. 88 + r. 89", // 087
    "Zákonný rezervný fond a nedeliteľný fond (417A, 418, 421A, 422)", // 088
    "Rezervný fond na vlastné akcie a vlastné podiely (417A, 421A)", // 089
    "Ostatné fondy zo zisku r. 91 + r. 92", // 090
    "Štatutárne fondy (423, 42X)", // 091
    "Ostatné fondy (427, 42X)", // 092
    "Oceňovacie rozdiely z precenenia súčet (r. 94 až r. 96)", // 093
    "Oceňovacie rozdiely z precenenia majetku a záväzkov (+/- 414)", // 094
    "Oceňovacie rozdiely z kapitálových účastín (+/- 415)", // 095
    "Oceňovacie rozdiely z precenenia pri zlúčení, splynutí a rozdelení (+/- 416)", // 096
    "Výsledok hospodárenia minulých rokov r. 98 + r. 99", // 097
    "Nerozdelený zisk minulých rokov (428)", // 098
    "Neuhradená strata minulých rokov (/-/429)", // 099
    "Výsledok hospodárenia za účtovné obdobie po zdanení /+-/ r. 01 - (r. 81 + r. 85 + r. 86 + r. 87 + r. 90 + r. 93 + r. 97 + r. 101 + r. 141)", // 100
    "Záväzky r. 102 + r. 118 + r. 121 + r. 122 + r. 136 + r. 139 + r. 140", // 101
    "Dlhodobé záväzky súčet (r. 103 + r. 107 až r. 117)", // 102
    "Dlhodobé záväzky z obchodného styku súčet (r. 104 až r. 106)", // 103
    "Záväzky z obchodného styku voči prepojeným účtovným jednotkám (321A, 475A, 476A)", // 104
    "Záväzky z obchodného styku v rámci podielovej účasti okrem záväzkov voči prepojeným účtovným jednotkám (321A, 475A, 476A)", // 105
    "Ostatné záväzky z obchodného styku (321A, 475A, 476A)", // 106
    "Čistá hodnota zákazky (316A)", // 107
    "Ostatné záväzky voči prepojeným účtovným jednotkám (471A, 47XA)", // 108
    "Ostatné záväzky v rámci podielovej účasti okrem záväzkov voči prepojeným účtovným jednotkám (471A, 47XA)", // 109
    "Ostatné dlhodobé záväzky (479A, 47XA)", // 110
    "Dlhodobé prijaté preddavky (475A)", // 111
    "Dlhodobé zmenky na úhradu (478A)", // 112
    "Vydané dlhopisy (473A/-/255A)", // 113
    "Záväzky zo sociálneho fondu (472)", // 114
    "Iné dlhodobé záväzky (336A, 372A, 474A, 47XA)", // 115
    "Dlhodobé záväzky z derivátových operácií (373A, 377A)", // 116
    "Odložený daňový záväzok (481A)", // 117
    "Dlhodobé rezervy r. 119 + r. 120", // 118
    "Zákonné rezervy (451A)", // 119
    "Ostatné rezervy (459A, 45XA)", // 120
    "Dlhodobé bankové úvery (461A, 46XA)", // 121
    "Krátkodobé záväzky súčet (r. 123 + r. 127 až r. 135)", // 122
    "Záväzky z obchodného styku súčet (r. 124 až r. 126)", // 123
    "Záväzky z obchodného styku voči prepojeným účtovným jednotkám (321A, 322A, 324A, 325A, 326A, 32XA, 475A, 476A, 478A, 47XA)", // 124
    "Záväzky z obchodného styku v rámci podielovej účasti okrem záväzkov voči prepojeným účtovným jednotkám (321A, 322A, 324A, 325A, 326A, 32XA, 475A, 476A, 478A, 47XA)", // 125
    "Ostatné záväzky z obchodného styku (321A, 322A, 324A, 325A, 326A, 32XA, 475A, 476A, 478A, 47XA)", // 126
    "Čistá hodnota zákazky (316A)", // 127
    "Ostatné záväzky voči prepojeným účtovným jednotkám (361A, 36XA, 471A, 47XA)", // 128
    "Ostatné záväzky v rámci podielovej účasti okrem záväzkov voči prepojeným účtovným jednotkám (361A, 36XA, 471A, 47XA)", // 129
    "Záväzky voči spoločníkom a združeniu (364, 365, 366, 367, 368, 398A, 478A, 479A)", // 130
    "Záväzky voči zamestnancom (331, 333, 33X, 479A)", // 131
    "Záväzky zo sociálneho poistenia (336A)", // 132
    "Daňové záväzky a dotácie (341, 342, 343, 345, 346, 347, 34X)", // 133
    "Záväzky z derivátových operácií (373A, 377A)", // 134
    "Iné záväzky (372A, 379A, 474A, 475A, 479A, 47XA)", // 135
    "Krátkodobé rezervy r. 137 + r. 138", // 136
    "Zákonné rezervy (323A, 451A)", // 137
    "Ostatné rezervy (323A, 32X, 459A, 45XA)", // 138
    "Bežné bankové úvery (221A, 231, 232, 23X, 461A, 46XA)", // 139
    "Krátkodobé finančné výpomoci (241, 249, 24X, 473A, /-/255A)", // 140
    "Časové rozlíšenie súčet (r. 142 až r. 145)", // 141
    "Výdavky budúcich období dlhodobé (383A)", // 142
    "Výdavky budúcich období krátkodobé (383A)", // 143
    "Výnosy budúcich období dlhodobé (384A)", // 144
    "Výnosy budúcich období krátkodobé (384A)", // 145
};

} // namespace

// Takes the row number as printed, counted from 1, and gives its caption as a new QString that the
// caller owns. The number must belong to the layout of this table: 100 gives the result for the
// accounting period, while 87, the result row in the 2013 layout, gives the statutory reserve
// funds here. The way back from caption to row is not unique, since several rows share the same
// text: "Čistá hodnota zákazky (316A)" stands at rows 46, 58, 107 and 127. Code that needs to
// identify a row must therefore keep its number and not compare captions.
QString popisRiadku(int riadok)
{
    // The range test has to come before the subtraction and the conversion to size_t below. Row 0
    // would become -1 and then a huge unsigned index, and the array's operator[] does no checking
    // of its own. Both ends count as valid, so 1 and 145 pass while 0, negative numbers and 146
    // get an empty string instead of an error; a caller that must tell a bad number from a good
    // one can test the result for emptiness. The upper limit follows the array's size, converted
    // to int so that two signed numbers are compared.
    if (riadok < 1 || riadok > int(kPopisy.size()))
        return {};
    // Rows count from 1 and the array from 0, hence the minus one: row 73 reads index 72, "Účty v
    // bankách (221A, 22X, +/- 261)", and row 145 reads index 144, the last entry. The captions are
    // plain char literals with Slovak letters, so they must reach this call as UTF-8 bytes; with
    // another encoding of the literals the accented letters would come out garbled while the plain
    // ones still looked right. The text is decoded anew at each call, so the table itself stays a
    // constant that needs no start-up code. An entry left out at the table's end would be a null
    // pointer, which fromUtf8 turns into an empty caption.
    return QString::fromUtf8(kPopisy[size_t(riadok - 1)]);
}

} // namespace svh
