#pragma once
#include "SvhVypocet.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace ini {
class IniFile;
} // namespace ini

// The balance sheet's rules for what the user enters, without window: the
// header checks, the period months, the recalculation after a row box is
// left, and what its two INI files hold. Boxes are texts by objectName
// (svh::Texty); the kind check boxes ticks by objectName.
namespace svh {

using Zaskrtnutia = QHash<QString, bool>; // CheckBox_Riadna ... -> ticked

// What a check says of a box.
struct Verdikt {
    bool ok = true;
    QString text;   // the box's text after the check (a passed one-character
                    // day, month or year padded to two: "5" -> "05")
    QString sprava; // on failure: the message as the error box shows it
    QString kod;    // on failure: "001" or "072"
    QString fokus;  // on failure: the box that takes the focus back
                    // (Edit_ObchMeno01 for the name lines)
};

// The fifteen checked header boxes (case ignored): Edit_Den01,
// Edit_Mesiac01, Edit_Rok01, Edit_MesiacOd, Edit_RokOd, Edit_MesiacDo,
// Edit_RokDo, Edit_ObchMeno01, Edit_ObchMeno02, Edit_Cislo, Edit_Psc,
// Edit_Obec, Edit_ZostavenyDen, Edit_ZostavenyMesiac, Edit_ZostavenyRok.
bool jeKontrolovany(const QString& nazov);
// The check of one header box over the texts (a name not checked: ok, its
// text unchanged). Failure: label + CErrorText getErrorMsg(1) + "!!!",
// code "001".
Verdikt checkEditStrana1(const QString& nazov, const Texty& texty);
// The months in order: getErrorMsg(72) with "#1"/"#2" replaced ("Mesiac od",
// "Mesiac do"; "Predchádz. Mesiac od", "Predchádz. Mesiac do") + "!!!",
// code "072", focus Edit_MesiacOd / Edit_PedObdMesiacOd.
Verdikt checkMesiacOdDo(const Texty& texty);
Verdikt checkPedObdMesiacOdDo(const Texty& texty);
// checkMesiacOd, checkMesiacDo, checkMesiacOdDo, checkPedObdMesiacOdDo to
// the first failure; when all pass, the two months of the period in texty
// are padded ("7" -> "07"). The failing verdict, else ok.
Verdikt skontrolovatObdobie(Texty& texty);

// The sum rows a leaf row feeds, nearest first, before 100, 080, 079
// (empty for a sum row, 085, 086 and a row outside 001-145).
const QList<int>& retazec(int riadok);
// After a row box was left: the box's own text as "0.00" first, then the
// row's chain, rows 100, 080, 079, and an asset row's Netto2 = Brutto -
// Korekcia last. Nothing for a sum row or a name that is no row box.
void prepocitatPoOpusteni(const QString& nazov, Texty& texty);

// An amount as a row box takes it, typed or stored: an optional "-", one
// to eight digits, optionally "." and decimals, at most 11 characters
// besides the sign, so that its "0.00" form fits the box ("12.50", "-3",
// "0", "7."; not "", "12,5", "1e308", "NaN", " 5", "123456789.00").
bool jeSuma(const QString& text);

// ---- the INI files ----
// Header file: (section, key, box) in the order written: DIC/DIC
// Edit_DanIC, ICO/ICO Edit_ICO, SKNace/SKNace01..03, (UctZ1, UctZ2 from the
// kind boxes), ObchodneMeno/ObchodneMeno01..02, Ulica/Ulica, Cislo/Cislo,
// PSC/PSC, Obec/Obec, OznObchReg/OznObchReg1..2, Telefon/TelCislo,
// Fax/FaxCislo, Mail/Mail.
// Every text as the box holds it, empty too; UctZ1 1/2/3 by the first
// ticked of Riadna, Mimoriadna, Priebezna, UctZ2 1/2 by Zost, Schv; none
// ticked: the key keeps what the file holds.
void ulozitHlavicku(ini::IniFile& subor, const Texty& texty, const Zaskrtnutia& zaskrtnute);
// Into empty boxes only: DIČ, IČO and the nine address and contact boxes
// each alone, the SK NACE parts only when all three are empty, the name
// lines only when both are; the kind boxes always by UctZ1/UctZ2 read as
// whole numbers (0 or 1, 2, 3 tick one alone; another number changes
// nothing).
void nacitatHlavicku(const ini::IniFile& subor, Texty& texty, Zaskrtnutia& zaskrtnute);
// The rows a rows file holds, by layout: R001 to R<posledny>, Netto2 /
// Netto3 up to poslednyAktivny, Bezne / Predch after it, and the file's
// [Vzor] Rok, which tells the two layouts' files of one name apart.
struct RiadkySuboru {
    int posledny = kPoslednyRiadok;
    int poslednyAktivny = kPoslednyAktivny;
    QString vzor; // "2014": this layout; "2013": the layout before December 2014
};
const RiadkySuboru& riadkySuboru2014();
// Whether a rows file is of the layout: its [Vzor] Rok is the layout's, or
// the file has none (written before the key existed).
bool jeSuborVzoru(const ini::IniFile& subor, const RiadkySuboru& vzor);

// Rows file: sections R001 ... R145, Netto2 (001-078) or Bezne (079-145);
// with predchOtvoreny also Netto3 / Predch (the previous period typed while
// last year's database is missing); without it those keys are removed.
// [Vzor] Rok names the layout.
void ulozitRiadky(ini::IniFile& subor, const Texty& texty, bool predchOtvoreny);
void ulozitRiadky(ini::IniFile& subor, const Texty& texty, bool predchOtvoreny, const RiadkySuboru& vzor);
// A rows file that could not be written at the closing: the sentence that
// no amount of the rows was stored, those typed among them
// (vykaz::neulozene adds why, with its code).
QString neulozeneRiadky();
// Last year's rows file into the previous-period boxes: Netto2 -> Netto3,
// Bezne -> Predch; "0" where the file, section or key is missing, and
// everywhere when the file is another layout's. A stored amount that is no
// jeSuma (an empty one too) leaves its box empty; the rows of such amounts
// are returned, in order.
QList<int> nacitatPredchRok(const ini::IniFile& minulyRok, Texty& texty);
QList<int> nacitatPredchRok(const ini::IniFile& minulyRok, Texty& texty, const RiadkySuboru& vzor);
// This year's stored previous-period boxes (the Netto3 / Predch keys), only
// those present and only from a file of the layout; a stored amount that is
// no jeSuma as above.
QList<int> nacitatPredchOtvoreny(const ini::IniFile& tentoRok, Texty& texty);
QList<int> nacitatPredchOtvoreny(const ini::IniFile& tentoRok, Texty& texty, const RiadkySuboru& vzor);

// This layout's rows file while last year's database is missing: the
// previous period only where its box differs from what the books gave it
// (predchZKnih: the fill's previous-period boxes), since only such an
// amount was typed; the keys of the others removed, and [Vzor] Predch
// "zadane" marks the file as such.
void ulozitRiadkyZadane(ini::IniFile& subor, const Texty& texty, const Texty& predchZKnih);
// After a fill that failed, while last year's database is missing: the
// previous period typed (zadane: box -> text) alone, so that no amount of
// the failed fill reaches the file that becomes next year's previous period;
// every other key stays as stored. vsetky: zadane holds every amount typed
// (the stored ones were read back at the opening), so the previous-period
// keys of the other rows go; otherwise those stay. The file is marked as
// ulozitRiadkyZadane marks it when vsetky, when it is so marked already or
// when it holds no previous period (else an earlier version's file keeps
// its reading). Nothing is written into another layout's file.
enum class PredchZadane { Ulozene, BezZmeny, InyVzor };
PredchZadane ulozitLenPredchZadane(ini::IniFile& subor, const Texty& zadane, bool vsetky);
// The same for a layout that keeps every previous box it stores (the 2013
// layout): the previous-period keys of the boxes given alone (zadane: box
// -> text, the amounts typed since the fill failed), every other key as
// stored, and [Vzor] Rok names the layout once something is written.
// Nothing is written into another layout's file (InyVzor).
PredchZadane ulozitPredchZadane(ini::IniFile& subor, const Texty& zadane, const RiadkySuboru& vzor);
// The closing's warning when those amounts were not stored because the
// rows file (subor) is another layout's.
QString textPredchInehoVzoru(const QString& subor);
// The typed previous period back over the books' (nacitatPredchOtvoreny) from
// a file so marked. A file written before holds every previous box as the
// fill left it, the books' own among them, maybe of codes since changed: of
// it only an amount where the books give 0 counts as typed; the others that
// differ from the books' go to nevzate (row, amount as "0.00"), in row
// order, so that the user is told what was not taken.
QList<int> nacitatPredchZadany(const ini::IniFile& tentoRok, Texty& texty,
                               QList<std::pair<int, QString>>* nevzate = nullptr);

} // namespace svh
