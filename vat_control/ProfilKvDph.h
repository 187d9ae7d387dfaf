#pragma once
#include <QString>

namespace kvdph {

// The query set that builds the sections of a member.
enum class Dotazy {
    Do2020, // the queries without suffix; C.1 and C.2 without OpZaDa
    Od2021, // the 2021 queries, B.1 to B.3.2 with their plain fillers
    Od2025, // A.1 and D.1 of 2025; B.1 to B.3.2 by b2025
};

// What sets one yearly member of the control statement apart from the
// others; everything else they share.
struct Profil {
    QString trieda;          // the class named in failure locations and the dialog kind
    Dotazy dotazy = Dotazy::Od2025;
    bool b2025 = false;      // Od2025: B.1 to B.3.2 in their 2025 variant
    QString xmlRoot;         // the root of the XML version the export writes
    bool menuD = true;       // the grids of D.1 and D.2 have the pop-up menu
    bool posunHlavicky = false; // header controls 5 px lower unless the pictures are of 2017

    // C.1 and C.2 carry "OpZaDa".
    bool sOpZaDa() const { return dotazy != Dotazy::Do2020; }
};

// The 2025 member for a period with or without the 2025 variant of B.1 to B.3.2.
Profil profil2025(bool b2025);
// The member for 2023 from July and for 2024.
const Profil& profil2023();
// The member for 2021, 2022 and 2023 up to June.
const Profil& profil2021();
// The member up to 2020.
const Profil& profilDo2020();

// The root element the export writes for a period (obdobieMesiac: its first
// month). The members of 2021 and 2023 differ only in it, so it follows the
// period, not the member the open month chose: the 2016 schema up to June
// 2023, the 2023 one from July 2023.
QString xmlRootObdobia(const Profil& profil, int uctovanyRok, int obdobieMesiac);

} // namespace kvdph
