#pragma once
#include "SvhPokrytie.h"
#include "SvhVypocet.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The balance sheet of the 2013 layout (TFSuvaha) without its window: its
// rows and boxes, the rules of its edit boxes, the fill of pages 2 to 8 from
// this year's and last year's books, and its 24 total routines. Amounts live
// as box texts: objectName ("Edit_043Brutto") -> text.
namespace svh2013 {

using Texty = svh::Texty;

constexpr int kPoslednyAktivny = 65; // rows 001-065 assets, 066-125 equity and liabilities
constexpr int kPoslednyRiadok = 125;

bool jeAktivum(int riadok);
// The 24 total rows: 001, 002, 003, 011, 021, 030, 031, 038, 046, 055, 061;
// 066, 067, 068, 073, 080, 084, 087, 088, 089, 094, 106, 118, 121.
bool jeSucet(int riadok);
// "Brutto", "Korekcia", "Netto2", "Netto3" (001-065), "Bezne", "Predch"
// (066-125), empty otherwise.
QStringList stlpce(int riadok);
// "Edit_" + three digits + column.
QString nazovBoxu(int riadok, const QString& stlpec);
// The page of a row: 2 (001-014), 3 (015-028), 4 (029-042), 5 (043-056),
// 6 (057-069), 7 (070-097), 8 (098-125); 0 otherwise.
int stranaRiadku(int riadok);

// ---- the edit boxes' rules --------------------------------------------------------

// Characters 6 to 8 of a box name as a number when it lies in 1-125
// ("Edit_004Brutto" 4), else 0: such a box is a row box.
int riadokBoxu(const QString& nazov);
// The eighteen date, period and postcode boxes that take digits only.
bool jeCiselnyBox(const QString& nazov);
// Whether a box takes the text a key or a paste would leave in it: the
// eighteen boxes digits only (CService::IsDigit), row boxes a number
// (CService::IsFloat, a lone "-" too), the rest anything.
bool prijatText(const QString& nazov, const QString& text);
// A typed character: Esc, Enter and Backspace always pass; any other is
// judged on the box's text with the character appended.
bool prijatZnak(const QString& nazov, const QString& text, QChar znak);
// The text a box shows after it is left: a row box drops a "." that ends
// the text and is its first one, then shows its number (0 when it is none)
// as "0.00" ("12." 12.00, "1.2." 0.00); other boxes keep their text.
QString poOpusteni(const QString& nazov, const QString& text);

// ---- amounts --------------------------------------------------------------------

// A box's value: its text as a number with "." (empty or no number: 0).
double hodnota(const QString& text);
// "0.00", half away from zero on the decimal text (CService::sumaText).
QString format00(double value);
// A box as the cents it shows.
qint64 centy(const QString& text);

// ---- account sums -----------------------------------------------------------------

// The default accounts of the rows ("RRR-acc,acc,...").
const QStringList& predvoleneUctySVH2013();
const QStringList& predvoleneObojstranneUcty2013();
// The sums' settings of this layout: the two tables, signed two-sided
// terms, trails of "TFSuvaha".
svh::Rozlozenie rozlozenie2013();

// ---- totals ---------------------------------------------------------------------

// One total routine (sumRow001 ... sumRow121): each box it reads counts as
// the cents it shows; writes its row's boxes as "0.00" (an asset total's
// Netto2 is its own Brutto less its own Korekcia; row 087 is row 001 less
// 068, 073, 080, 084, 088 and 121). Nothing for a row that is no total.
void sumRow(int riadok, Texty& texty);
// The closing pass's order of the 24.
const QList<int>& poradieSuctov();
void prepocitatVsetko(Texty& texty);

// ---- the fill -----------------------------------------------------------------

// Called before each computed row of the fill (tests inject a failure).
using PredRiadkom = std::function<void(int riadok)>;

// Pages 2 to 8 from the books, then the closing pass. The current columns
// (Brutto, Korekcia, Netto2, Bezne) come from rok with the months of
// Edit_MesiacOd to Edit_MesiacDo; Netto3 and Predch from last year's
// database predchRokCesta with those of Edit_PedObdMesiacOd to
// Edit_PedObdMesiacDo, read only and through its own tbVykaz, and only when
// that file exists. Every page copies Edit_DanIC into its Edit_DicStr<k>.
// Throws platform::PlainException "<message> - <class>
// >>TFSuvaha.fillTabSheet<k>" for the page that failed; the boxes written
// before stay, no later page and no total is written. Last year's file is
// closed in every case. With pokrytie, a fill that ran to its end leaves
// there the check of what its sums counted (result row 087).
void naplnit(db::Connection& rok, const QString& predchRokCesta, Texty& texty, const PredRiadkom& predRiadkom = {},
             svh::Pokrytie* pokrytie = nullptr);

} // namespace svh2013
