#pragma once
#include "Hlavicka2013.h"
#include "VykazPredch.h"
#include "VzsSubory.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

namespace db {
class Connection;
struct Statement;
} // namespace db
namespace ini {
class IniFile;
} // namespace ini

// "Výkaz ziskov a strát" in the layout before December 2014 without its
// window: the head, rows 01 to 61 in two columns (1 this period, 2 the
// previous one) from the books of a year and of the year before, the
// sixteen sum rows and the INI files. Everything lives as box texts: a map
// objectName -> text ("Edit_011" -> "950.00"; check boxes "True" / "False").
namespace vzs2013 {

using Texty = vykaz2013::Texty;

constexpr int kPrvyRiadok = 1;
constexpr int kPoslednyRiadok = 61;

// "Edit_" + two-digit row + column digit: "Edit_011", "Edit_612".
QString nazovBoxu(int riadok, int stlpec);
// The row and the column of a row box's name (characters 6-7 and 8), 0
// when the name is no row box ("Edit_DicStr2", "Edit_631", "Edit_013").
int riadokMena(const QString& nazov);
int stlpecMena(const QString& nazov);
// The page of a row: 2 (01-27), 3 (28-54), 4 (55-61); 0 otherwise.
int stranaRiadku(int riadok);

// The sixteen sum rows: 03, 04, 08, 11, 12, 26, 29, 46, 47, 48, 51, 54, 55,
// 58, 59, 61. The 45 others are read from the books.
bool jeSucet(int riadok);

// One sum row of a column from the texts of its terms: each read as a
// number ("." decimal point; empty, "-" or no number: 0), rounded to the
// cent as the box shows it (half away from zero on its decimal value: 1.005
// counts 1.01, 10.555 counts 10.56), added in whole cents, "0.00".
// Both columns by the same formulas. Empty for a row that is no sum row.
QString sucet(int riadok, int stlpec, const Texty& texty);
// All sixteen sum rows of a column again, in ascending order (each finds
// its terms done); the other rows stay as they are.
void recalcColumn(Texty& texty, int stlpec);

// ---- the books ----

// The sum of column Vysledok of a value query (vzs::getSumFromDB), trail
// " >>TFVykazZiskovAStrat.getSumFromDB".
QString getSumFromDB(const db::Statement& sql, db::Connection& connection);
// The accounts assigned to a row (vzs::getSumBySU): row definitions of
// tbVykaz 'VZS' on pravidla (this year's database, whatever year the
// balances come from), turnovers of the months on hodnoty alone, default
// "32-665"; trail " >>TFVykazZiskovAStrat.getSumBySU".
QString getSumBySU(const QString& vylucene, const QString& riadok, const QString& ucet, bool maDatMinusDal,
                   db::Connection& hodnoty, db::Connection& pravidla, const QString& odMesiac,
                   const QString& doMesiac);

// The 45 account rows of one column from one read of the chart of hodnoty
// (classes 5 and 6, months 01 to 12), with the row definitions of pravidla:
// listed accounts and groups their balance of the year with the opening
// balance, debit - credit or credit - debit; 505 shared out by the codes of
// rows 02 and 09, 665 by those of rows 30, 31 and 32 (turnovers only).
// Each account counts once: the first row whose codes cover it takes it,
// the rest of 505 goes to row 09 and the rest of 665 to row 32, so that row
// 61 is the books' result. Throws platform::PlainException with its trail.
QMap<int, double> hodnotyRiadkov(db::Connection& hodnoty, db::Connection& pravidla);

// The account rows of one column, read at the first need and kept for one
// fill.
class Knihy {
public:
    Knihy(db::Connection& hodnoty, db::Connection& pravidla);
    const QMap<int, double>& riadky();

private:
    db::Connection& hodnoty_;
    db::Connection& pravidla_;
    QMap<int, double> riadky_;
    bool nacitane_ = false;
};

// ---- the fill ----

// The head: the organisation's lines and the dates and periods
// (vykaz2013::naplnitHlavicku). Trail " >>TFVykazZiskovAStrat.fillTabSheet1".
void fillTabSheet1(Texty& texty);
// This period of pages 2 (rows 01-27), 3 (28-54) and 4 (55-61):
// Edit_DicStr<N> from Edit_DanIC, each account row's value ("0.00") into
// column 1 and "0" into its column 2, the sum rows of column 1 as the walk
// reaches them. Trail " >>TFVykazZiskovAStrat.fillTabSheet<N>"; the rows
// written before a failure keep their new texts.
void fillTabSheet2(Texty& texty, Knihy& knihy);
void fillTabSheet3(Texty& texty, Knihy& knihy);
void fillTabSheet4(Texty& texty, Knihy& knihy);
// The previous period from last year's database when its file is there
// (opened read-only, closed in every case): the account rows by the same
// table with this year's row definitions (tentoRok) into column 2, its sum
// rows at the same points, Edit_DicStr3 / Edit_DicStr4 from Edit_DanIC.
// False, nothing changed, without the file. Trail
// " >>TFVykazZiskovAStrat.nacitatpredchUdaje".
bool nacitatpredchUdaje(Texty& texty, db::Connection& tentoRok);

// ---- the INI files ----

// INI/VykZisStr<IČO>Str1<rok>.ini and INI/VykZisStr<IČO><rok>.ini in the
// program folder, and INI/VykZisStr<IČO>Nahradene<rok>.ini, where the
// previous period typed goes aside once last year's database replaces it.
QString iniHlavicky(int rok);
QString iniRiadkov(int rok);
QString iniNahradene(int rok);
// Header file: DIC, ICO, SKNace 01-03, UctZ1, UctZ2, ObchodneMeno 01-02,
// Ulica, Cislo, PSC, Obec, Telefon (TelPredCislo, TelCislo), Fax
// (FaxPredcislo, FaxCislo), Mail, every text as the box holds it. UctZ1 "1"
// when CheckBox_Riadna is ticked, else "2" when CheckBox_Mimoriadna is,
// else not written (the file keeps its value); UctZ2 likewise of
// CheckBox_Zost / CheckBox_Schv.
void ulozitHlavicku(ini::IniFile& subor, const Texty& texty);
// Into empty boxes only: each box alone, the SK NACE parts only when all
// three are empty, the name lines only when both are. UctZ1 / UctZ2 read as
// whole numbers (missing or none: 0): 0 or 1 ticks the first box of the
// pair and clears the second, 2 the other way round, another number leaves
// the pair.
void nacitatHlavicku(const ini::IniFile& subor, Texty& texty);
// The rows file, the same as the current layout's (VzsSubory): Bezne from
// column 1 and, while the previous period is typed, Predch from column 2;
// last year's Bezne into column 2; this year's Predch back into column 2.
using vzs::nacitatPredchOtvoreny;
using vzs::nacitatPredchRok;
using vzs::ulozitRiadky;

// setFromIniFile: the header file of the accounting year into the head,
// last year's rows file into column 2. The message of refused stored
// amounts (empty: none). Trail " >>TFVykazZiskovAStrat.setFromIniFile".
QString setFromIniFile(Texty& texty);
// saveToIniFile: the header file, and the rows file: after a completed fill
// whole (Bezne and, while the previous period is typed, Predch), else only
// the previous period typed since the fill failed (zadane: objectName ->
// text), beside what the file holds, since a failed fill's rows would
// become next year's previous period. ponechat: the stored previous period
// that the whole rows would remove, kept where it is (its putting aside
// failed). Each file in one batch. What the files that could not be
// written say, each with its code.
QList<vykaz::Hlasenie> saveToIniFile(const Texty& texty, bool predchOtvoreny, bool naplnenieDokoncene,
                                     const Texty& zadane = {}, const vykaz::PredchNahradene* ponechat = nullptr);

// The whole fill of a showing, in order: head, pages 2-4, setFromIniFile,
// nacitatpredchUdaje, the typed previous period back (predchOtvoreny),
// recalcColumn(2). Each step throws with its trail; the steps before keep
// their writes. The message of refused stored amounts (empty: none).
QString naplnit(Texty& texty, db::Connection& tentoRok, bool predchOtvoreny);

} // namespace vzs2013
