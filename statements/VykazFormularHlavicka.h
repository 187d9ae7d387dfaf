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
// cannot be read (a copy cut short): its column is typed as without one.
QString textNecitatelnehoMinulehoRoka(const QString& cesta);

// Last year's database file (CGlobalVar::getYearDBFilePath of the
// accounting year - 1); empty without an organisation or a year.
QString cestaMinulehoRoka();
// Whether that file is there and holds a database SQLite can read: a copy
// cut short holds no books, and every statement types its previous column
// as without one. A file that is there but cannot be read is given in
// necitatelny, for the opening to name it (textNecitatelnehoMinulehoRoka).
// The file is read once, read only.
bool existujeMinulyRok(QString* necitatelny = nullptr);

} // namespace vykaz
