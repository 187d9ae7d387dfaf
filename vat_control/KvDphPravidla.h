#pragma once
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The rules of the VAT control statement that need no window: the section
// codes, the period, the choice of the query variant, and the checks of the
// header and of a section row. Every check returns a verdict; the form shows
// it.
namespace kvdph {

// "A1", "A2", "B1", "B2", "B31", "B32", "C1", "C2", "D1", "D2".
const QStringList& kodySekcii();
// The key field of a section table ("CisloFakt", "ZakladDane", ...); the
// grid and the XML file show the rows in its order, then in entry order.
QString klucSekcie(const QString& kod);

// A number of a text, def when it is no whole number.
int cislo(const QString& text, int def);

// The month of the period: the month when it is above 0 and the quarter 0,
// the quarter times 3 when the month is 0 and the quarter above 0, else 1
// (texts read with default 0).
int obdobieMesiac(const QString& mesiac, const QString& stvrtrok);
// B.1 to B.3.2 use their 2025 variant after June 2025 and from 2026 on.
bool variant2025(int uctovanyRok, int obdobieMesiac);

// The period bounds "dd.MM.yyyy" for the accounting year rok (text) and the
// header's month and quarter texts: a month 1 to 12 with an empty quarter,
// or a quarter 1 to 4 with an empty month; anything else gives "" for both.
// A month or quarter text that is not a whole number raises
// platform::ConvertError.
QString getDatumOd(const QString& rok, const QString& mesiac, const QString& stvrtrok);
QString getDatumDo(const QString& rok, const QString& mesiac, const QString& stvrtrok);

// The verdict of a check: ok, or the whole message and its solution code.
struct Verdikt {
    bool ok = true;
    QString sprava;
    QString kod;
};

// The header of the statement as its edits hold it.
struct Hlavicka {
    QString icDph;
    bool riadny = false;
    bool opravny = false;
    bool dodatocny = false;
    QString mesiac;
    QString stvrtrok;
    QString rok;
    QString meno;
    QString ulica;
    QString cislo;
    QString psc;
    QString obec;
    QString stat;
    QString telefon;
    QString email;
};

// The header checks, each with its label + the catalogue text of code 1 +
// "!!!" and code "001" on failure: VAT number exactly 10 digits; one kind
// ticked; month 1 to 12 or quarter 1 to 4, not both; year 4 digits; name,
// house number not empty; postcode 1 to 6, town and state 1 to 31
// characters.
Verdikt controllIcDph(const Hlavicka& h);
Verdikt controllDruh(const Hlavicka& h);
Verdikt controllObdobie(const Hlavicka& h);
Verdikt controllRok(const Hlavicka& h);
Verdikt controllNazov(const Hlavicka& h);
Verdikt controllCislo(const Hlavicka& h);
Verdikt controllPsc(const Hlavicka& h);
Verdikt controllObec(const Hlavicka& h);
Verdikt controllStat(const Hlavicka& h);
// The seat's address judged whole (house number, postcode, town, state):
// the message of each field that fails, one line each in that order, so
// that the user learns every gap at once; polia names those fields
// ("Cislo", "Psc", "Obec", "Stat").
struct VerdiktAdresy : Verdikt {
    QStringList polia;
};
VerdiktAdresy controllAdresa(const Hlavicka& h);
// All of them in the order the form runs them, the address whole; the
// first failure.
Verdikt controllHlavicka(const Hlavicka& h);

// The check of a section row before it is saved (field -> value, as the
// grid holds it; texts or numbers). It may correct the row (the zero fill of
// all-digit VAT numbers); on failure the message is
// "Chyba!! Tabuľka <kod>! Nesprávné údaje : " + the field's text + "!!!",
// code "000". Dates must be real dates "dd.MM.yyyy"; document numbers 1 to
// 32 characters, not blank.
Verdikt beforePost(const QString& kod, QVariantMap& riadok);

} // namespace kvdph
