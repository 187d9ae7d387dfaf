#pragma once
#include "DbStatement.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

// What the parts of the print dialog share.
namespace tlac {

// <program folder>/INI/Tlac_Date.ini: the remembered values, one section per key.
QString tlacDateIniPath();

// "Január" ... "December".
const QStringList& mesiace();

// "TFTlacoveZostavy." + method.
QString location(const char* method);

// Whether the key is one of the keys.
bool jeJeden(const QString& kind, std::initializer_list<const char*> keys);

// The text of a print that is not built yet, and the program's Exception with it.
QString nedostupnaText(const QString& kind);
[[noreturn]] void nedostupna(const QString& kind);

// The statement of a key with the page's values and what its report
// remembers; written only once the report is ready, so a print that fails
// leaves the remembered values as they were.
struct Udaje {
    db::Statement prikaz;
    QList<std::pair<QString, int>> hodnoty;
    // Writes the values under the key's section; nothing without a statement.
    void zapamatat(const QString& key) const;
};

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
