#pragma once
#include <QHash>
#include <QList>
#include <QString>

namespace ini {
class IniFile;
} // namespace ini

// The rows file of the profit and loss statement, the same in both layouts
// (rows 01 to 61, the boxes "Edit_" + two-digit row + column: 1 this
// period, 2 the previous one): sections R01 ... R61, Bezne from column 1,
// Predch from column 2 while that column is typed (last year's database
// missing). A stored amount is read as a typed one (svh::jeSuma): one that
// a box would not take leaves its box empty, and its row is returned, in
// order, for the opening to name (neplatneSumy).
namespace vzs {

using Texty = QHash<QString, QString>;

// Bezne from column 1; with predchOtvoreny also Predch from column 2,
// without it the Predch keys removed.
void ulozitRiadky(ini::IniFile& subor, const Texty& texty, bool predchOtvoreny);
// Predch from column 2 alone, each row whose box holds an amount (an empty
// box's key removed); the Bezne keys stay as stored.
void ulozitPredch(ini::IniFile& subor, const Texty& texty);
// Predch of the boxes of column 2 given (zadane: objectName -> text, the
// amounts typed) alone; every other key stays as stored.
void ulozitPredchZadane(ini::IniFile& subor, const Texty& zadane);
// Last year's rows file into column 2: Bezne of each row, "0" when missing.
QList<int> nacitatPredchRok(const ini::IniFile& minulyRok, Texty& texty);
// This year's stored Predch keys into column 2, only those present and not
// empty (an empty one holds nothing typed).
QList<int> nacitatPredchOtvoreny(const ini::IniFile& tentoRok, Texty& texty);
// The current layout's file of the previous period typed, kept aside once
// last year's database replaces it: INI/VykZisStr<IČO>PredchNahradene<rok>.ini.
QString iniPredchNahradene(int rok);
// The current layout's file of the previous period typed while last year's
// database is missing: INI/VykZisStr<IČO>Predch<rok>.ini below the program
// folder, apart from the rows file of the 2013 layout (VykZisStr<IČO><rok>),
// since a year may be shown in either layout.
QString iniPredchZadane(int rok);
// "Súbor … obsahuje neplatnú sumu v riadku 01; nepoužila sa."
QString neplatneSumy(const QString& subor, const QList<int>& riadky);

} // namespace vzs
