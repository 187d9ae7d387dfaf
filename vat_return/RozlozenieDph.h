#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "VypocetDph2025.h"

class SQLCodeListCommands;

namespace db { struct Statement; }

namespace dpdph {

// The two-page returns of the years before July 2025 differ only in data:
// their rows, formulas, checks, print table and years. One table per layout.

enum class Stlpec { ZakladDane, SumaDPH };

// A row of page 2. danTyp empty: a derived row (see Odvodeny).
struct RiadokRozlozenia {
    QString nazov;     // "Edit_r01"
    int dlzka;         // max. length of the edit
    QString danTyp;    // the VAT type code summed
    Stlpec stlpec;     // the column summed
    bool bezZnamienka; // shown as its absolute value
};

// A summand of a derived row or of the balance.
struct Clen {
    QString riadok;
    int znamienko; // +1 or -1
};

// A derived row: a plain sum of its members, the balance B of its members
// when positive (Kladna) or negative without sign (Zaporna), or a
// difference rounded to cents that may be negative (Rozdiel).
struct Odvodeny {
    enum Druh { Sucet, Kladna, Zaporna, Rozdiel };
    QString riadok;
    Druh druh;
    QList<Clen> cleny;
};

// What a click on CheckBox_DrPrRiad does.
enum class PravidloRiadneho {
    ZrusiOstatne,       // ticking it clears the corrective and the supplementary box
    ZrusiOstatneTrvale, // the same, and a click cannot clear it
};

// The print tables of the layouts (CControlTempTable creators).
enum class TlacovaTabulka { DoRoku2018, Od2018, Od2021 };

// A box of page 1 stored in the INI file and written to the print record.
struct KontaktnePole {
    QString nazov;       // "Edit_TelCislo"
    int dlzka;
    QString sekcia;      // INI section
    QString kluc;        // INI key
    QString tlacovePole; // field of the print record
    bool predcislo;      // the print field takes characters 2 to 4 ("0905" -> "905")
};

using KontrolaSql = db::Statement (SQLCodeListCommands::*)(const QString&, const QString&) const;

struct KontrolaDanTypu {
    QString nazov;      // "controllDanTyp0705"
    KontrolaSql sql;
    QString polozka;    // the menu item of its list print
    int chyba;          // error catalogue entry (55, 56, 57)
    QString tlacKluc;   // report key "tlacControllDanTyp0705"
};

struct Rozlozenie {
    int rok = 0;      // 2021, 2020, 2018, 2013 (before 2018)
    QString trieda;   // "TFDanPrizn2021": named in error locations
    QList<RiadokRozlozenia> riadky; // r01 ... in number order
    QStringList znacky;             // the row check boxes ("CheckBox_R24", ...)
    QList<Odvodeny> odvodene;       // in the order the fill computes them
    QStringList poradiePrepoctu;    // the order leaving a row recomputes them
    QList<KontrolaDanTypu> kontroly;
    bool kontrolaR31R33 = false;    // the line check "046" after controllDatum
    TlacovaTabulka tlacovaTabulka = TlacovaTabulka::Od2018;
    int xmlRok = 0;                 // the year handed to TFDPDPHCreateXML::setParams
    QString zaciatokObrazkov;       // the image year when no year has images
    QString rokSablony;             // fixed template year; empty: the image year
    PravidloRiadneho riadne = PravidloRiadneho::ZrusiOstatne;
    QStringList druhPlatitela;      // the kind-of-filer boxes, DrPr2 "1" ... in this order
    QList<KontaktnePole> kontakty;

    // The rows' names and the print fields "DPID2", "Dic2", "r01" ...
    QStringList nazvyRiadkov() const;
    QStringList poliaTlace() const;
    const RiadokRozlozenia* riadok(const QString& nazov) const; // without case; null when none
    const Odvodeny* odvodeny(const QString& nazov) const;
    // The derived rows leaving row nazov recomputes (directly or through
    // another derived row), in poradiePrepoctu; the row itself never.
    QStringList prepocet(const QString& nazov) const;
};

const Rozlozenie& rozlozenie2021();
const Rozlozenie& rozlozenie2020();
const Rozlozenie& rozlozenie2018();
const Rozlozenie& rozlozenieDo2018();

// The layout of an accounting year and open month; null for the 2025 form
// (2025 from July on, and later years).
const Rozlozenie* rozlozeniePreRok(int uctovanyRok, int mesiacID);

// The image year: the newest year from 2013 up to the accounting year with
// a page-1 image (for the 2021 layout up to 2024: it files 2025 only up to
// June, and the images from 2025 are of the later layout), else
// zaciatokObrazkov. jeObrazok tells whether a year's page-1 image exists.
QString rokObrazkov(const Rozlozenie& r, int uctovanyRok, const std::function<bool(const QString& rok)>& jeObrazok);
// The same, looking for Images/dpdph/<y>/<y>_DanPrizn-Str1.jpg beside the programs.
QString rokObrazkov(const Rozlozenie& r, int uctovanyRok);
// The prefix year of the return's template: the fixed year or the image year.
QString rokSablony(const Rozlozenie& r, int uctovanyRok, const std::function<bool(const QString& rok)>& jeObrazok);

// The period pair of page 1.
// A month of one character padded to two ("3" -> "03").
QString doplnenyMesiac(const QString& mesiac);
// Month "01"-"12" (one or two characters) and quarter "1"-"4"; not both filled.
bool platnyMesiac(const QString& mesiac);
bool platnyStvrtrok(const QString& stvrtrok);
bool platneObdobie(const QString& mesiac, const QString& stvrtrok);
// Leaving a box checks the pair only when the focus leaves the pair.
bool kontrolovatPriOdchode(const QString& opusteny, const QString& dalsi);
// The bounds of the period: a quarter "1"-"4" wins over the month.
Obdobie obdobiePary(int rok, const QString& mesiac, const QString& stvrtrok);

} // namespace dpdph
