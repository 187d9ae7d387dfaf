#pragma once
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

// What a statement's opening says of last year's database that is there but
// counts as missing, its column typed as without one: a file that cannot be
// read (a copy cut short), or another organisation's (ico: the IČO it
// names, empty when none).
QString textNecitatelnehoMinulehoRoka(const QString& cesta);
QString textMinulehoRokaInejOrganizacie(const QString& cesta, const QString& ico);

// Last year's database file (CGlobalVar::getYearDBFilePath of the
// accounting year - 1); empty without an organisation or a year.
QString cestaMinulehoRoka();
// Whether that file is there, holds a database SQLite can read and is this
// organisation's by the check that opening a year makes (its tbOrg names
// the organisation's IČO, 048): a copy cut short holds no books and another
// organisation's are not this one's, so every statement types its previous
// column as without one. For a file that is there and counts as missing,
// upozornenie gets what the opening says of it. The file is only read.
bool existujeMinulyRok(QString* upozornenie = nullptr);

} // namespace vykaz
