#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantMap>

// The organisation's lines of a statement's head without a window: the
// boxes by objectName -> text, so that every statement form (and its tests)
// takes the same rules.
namespace vykaz {

// From a record of tbZakladParam (column names, case ignored; empty: no
// record, nothing changes): Dic -> Edit_DanIC, Ico -> Edit_ICO, Nazov ->
// Edit_ObchMeno01/02 and, with registerLines, ObchRegist ->
// Edit_OznObchReg1/2 (up to 37 characters the first line alone, the second
// keeping its text; longer: 37 + the next 37, the rest dropped), Ulica ->
// Edit_Ulica, the house number (SupisneCislo/OrientacneCislo, or the one
// given; neither: Edit_Cislo unchanged) -> Edit_Cislo, Psc -> Edit_Psc,
// Obec -> Edit_Obec.
void naplnitOrganizaciu(const QVariantMap& zakladParam, QHash<QString, QString>& texty, bool registerLines);

// The end of a statement's period: the last day of month mesiac (1-12)
// of the accounting year rok, 31 December for the whole year; invalid for
// a year or a month that is none.
QDate koniecObdobia(int rok, int mesiac = 12);
// The statement's dates from the accounting year rok: Edit_Den01,
// Edit_Mesiac01, Edit_Rok01 ("zostavená k") the end of its period, 31
// December of rok ("dd", "MM", "yy"; empty for a year that is none), and
// Edit_ZostavenyDen, Edit_ZostavenyMesiac, Edit_ZostavenyRok the day it is
// drawn up, dnes. The statement is dated by its period, not by the day it
// is printed.
void naplnitDatumy(const QDate& dnes, int rok, QHash<QString, QString>& texty);
// The month of the period's end, Edit_MesiacDo read as a whole number 1-12
// (leading zero or not); 0 when it is none.
int mesiacKoncaObdobia(const QHash<QString, QString>& texty);
// "Zostavená k" from the period the boxes show: Edit_Den01, Edit_Mesiac01,
// Edit_Rok01 the end of the period (koniecObdobia of rok and
// mesiacKoncaObdobia: 30.06. for January to June). The month used; 0, and
// nothing changed, when Edit_MesiacDo holds no month or rok is no year.
int datovatKoncomObdobia(int rok, QHash<QString, QString>& texty);

// What a statement's opening says of last year's database that is there but
// counts as missing, its column typed as without one: a file that cannot be
// read (a copy cut short), another organisation's (ico: the IČO it names,
// empty when none), or another year's (rok: the year it names, empty when
// none).
QString textNecitatelnehoMinulehoRoka(const QString& cesta);
QString textMinulehoRokaInejOrganizacie(const QString& cesta, const QString& ico);
QString textMinulehoRokaInehoRoka(const QString& cesta, const QString& rok);

// Last year's database file (CGlobalVar::getYearDBFilePath of the
// accounting year - 1); empty without an organisation or a year.
QString cestaMinulehoRoka();

// Last year's database as the statements take it.
struct MinulyRok {
    bool existuje = false;
    QString cesta;       // empty without an organisation or a year
    QString upozornenie; // a file there that counts as missing: what the opening says of it
    QString kod;         // the error box's code when upozornenie is a refusal (a link: 078)
};
// Whether that file is there, holds a database SQLite can read and is this
// organisation's and last year's by the checks that opening a year makes
// (its tbOrg names the organisation's IČO, 048; its tbUctObdRok names the
// year before the accounting year): a copy cut short holds no books, and
// another organisation's or another year's are not these, so every
// statement types its previous column as without one. A link or a second
// name the file-access rule does not read through, or a folder this user
// may not enter, counts as missing too, told by the rule's own sentence
// with its code. The file is only read.
MinulyRok zistitMinulyRok();
// The same; upozornenie gets what the opening says of a file that counts
// as missing.
bool existujeMinulyRok(QString* upozornenie = nullptr);

} // namespace vykaz
