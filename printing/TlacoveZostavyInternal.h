#pragma once
#include <QString>
#include <QStringList>

// What the parts of the print dialog share.
namespace tlac {

// <program folder>/INI/Tlac_Date.ini: the remembered values, one section per key.
QString tlacDateIniPath();

// "Január" ... "December".
const QStringList& mesiace();

// "TFTlacoveZostavy." + method.
QString location(const char* method);

// The text of a print that is not built yet, and the program's Exception with it.
QString nedostupnaText(const QString& kind);
[[noreturn]] void nedostupna(const QString& kind);

// The page numbers of the page control.
enum Strana {
    PrijFaktZaObdobie = 0,
    PokladnicnaKniha = 1,
    ObratovaPredvaha = 2,
    KontaZaObdobie = 3,
    KontVyrovRozpoctu = 4,
    RozpPlneniePrijmov = 5,
    PrehladUctovDennik = 6,
    Saldokonto = 7,
    PrehladDPH = 8,
    PrehladDPHDPHnaVstupeVystupe = 9,
    HlavnaKnihaZaObdobie = 10,
    UhradaZauct = 11,
    VyslaFaktura = 12,
    DodaciList = 13,
    ZozPredKont = 14,
    ZozObchPart = 15,
};

} // namespace tlac
