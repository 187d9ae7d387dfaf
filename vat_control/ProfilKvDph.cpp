/*
 * Supplies the descriptions of the yearly members, shared static objects for the older ones and a
 * fresh value for 2025 because its flag varies by call, and picks the export's XML root by period.
 */
#include "ProfilKvDph.h"

namespace kvdph {

Profil profil2025(bool b2025)
{
    Profil p;
    p.trieda = QStringLiteral("TFKonVykDph2025");
    p.dotazy = Dotazy::Od2025;
    p.b2025 = b2025;
    p.xmlRoot = QStringLiteral("KVDPH_2025");
    return p;
}

const Profil& profil2023()
{
    static const Profil p{QStringLiteral("TFKontrolVykazDanPridHodn2023"), Dotazy::Od2021, false,
                          QStringLiteral("KVDPH_2023"), false, false};
    return p;
}

// No official schema of 2021 exists; the 2016 one serves periods up to June 2023.
const Profil& profil2021()
{
    static const Profil p{QStringLiteral("TFKontrolVykazDanPridHodn2021"), Dotazy::Od2021, false,
                          QStringLiteral("KVDPH_2016"), false, false};
    return p;
}

const Profil& profilDo2020()
{
    static const Profil p{QStringLiteral("TFKontrolVykazDanPridHodn"), Dotazy::Do2020, false,
                          QStringLiteral("KVDPH_2016"), false, true};
    return p;
}

QString xmlRootObdobia(const Profil& profil, int uctovanyRok, int obdobieMesiac)
{
    if (profil.dotazy != Dotazy::Od2021)
        return profil.xmlRoot;
    // June 2023 (2023, 6) gives KVDPH_2016, while July 2023 (2023, 7) and January 2024 (2024, 1)
    // give KVDPH_2023, whichever of the two Od2021 members was passed in.
    return uctovanyRok > 2023 || (uctovanyRok == 2023 && obdobieMesiac > 6) ? profil2023().xmlRoot
                                                                            : profil2021().xmlRoot;
}

} // namespace kvdph
