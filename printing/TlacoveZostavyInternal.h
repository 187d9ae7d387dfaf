#pragma once
#include "DbStatement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <initializer_list>
#include <utility>

class TFTlacoveZostavy;
namespace report {
class Report;
}

// What the parts of the print dialog share.
namespace tlac {

// Failures of a print that the dialog shows as its own: the program's
// Exception and the report kit's (catalogue, template, layout, file copy).
// A refusal with its code is none: it goes on as it is.
bool jeChybaTlace(const std::exception& e);
// The working copy of a shipped template file, made from the shipped one on
// first use and kept afterwards, so a designed template stays.
QString pracovnaSablona(const QString& file);
// The template of a key: its file from the catalogue (FastReport.ini or
// SineaReport.ini in the shipped folder) and its working copy.
QString sablona(const QString& katalog, const QString& key);
// The preview (mode 1) or the designer (mode 2) of a loaded report.
void ukaz(TFTlacoveZostavy* dialog, report::Report& rep, const QString& path, int mode);

// <program folder>/INI/Tlac_Date.ini: the remembered values, one section per key.
QString tlacDateIniPath();

// "Január" ... "December".
const QStringList& mesiace();

// "TFTlacoveZostavy." + method.
QString location(const char* method);

// Whether the key is one of the keys.
bool jeJeden(const QString& kind, std::initializer_list<const char*> keys);

// The listing of the closing or opening entries without its zero entries
// (the closing makes one for every account, used or not); a statement of
// another shape is returned as it is.
db::Statement bezNulovychZapisov(db::Statement listing);

// The text of a print that is not built yet, and the program's Exception with it.
QString nedostupnaText(const QString& kind);
[[noreturn]] void nedostupna(const QString& kind);

// The statement of a key with the page's values and what its report
// remembers; written only once the report is ready, so a print that fails
// leaves the remembered values as they were.
struct Udaje {
    db::Statement prikaz = {};
    // Name and value: a number or a text ("01.03.2024", "03.2024").
    QList<std::pair<QString, QVariant>> hodnoty = {};
    // The section of several keys that share their values ("FaP", "Pok");
    // empty: the key's own.
    QString sekcia = {};
    // Writes the values under the section; nothing without a statement.
    void zapamatat(const QString& key) const;
    // The same rows read in groups, for a print that would otherwise sort
    // a whole year's rows; prikaz stays for everything else.
    db::GroupedStatement poSkupinach = {};
};

// The layout of the VAT breakdown, and of the VAT return check, for the
// period that begins in month mesiacObdobia of year rok (an integer text,
// 2013 when it is none): base before 2021, 2021 up to June 2025, 2025 from
// July 2025 on. The period decides, as for the return, not the open month.
enum class RozpisDphRozlozenie { Zakladne, Od2021, Od2025 };
RozpisDphRozlozenie rozlozenieDph(const QString& rok, int mesiacObdobia);

// A text read as an amount ("20.00", " 5.25"); 0 when it is no finite number.
double suma(const QString& text);

// The cash book's balance: opening balance + receipts - expenses, each read
// by suma, rounded to the cent and written in the shortest form
// ("115.25", "100", "-0.5").
QString rozdielPokladne(const QString& pocStav, const QString& prijem, const QString& vydavok);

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
