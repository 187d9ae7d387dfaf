#pragma once
#include <QString>

class QLineEdit;
class QWidget;

// What the VAT return forms of every layout share beside their base form:
// the header from the basic parameters, the walk back on Escape, the amount
// format and the prints of the period.
namespace dpdph {

class Riadky;
struct Obdobie;

// The taxpayer from the organisation's basic parameters (DIČ into both
// numbers, the name in three lines of 37, the address), today's date and
// the accounting year into Edit_ZdanDtRok. Throws what the read throws.
void naplnitHlavicku(Riadky& texty);

// The control before from in the focus chain that can take the focus,
// whether a tab stop or not; null when none.
QWidget* predchadzajuciOvladac(const QWidget* form, QWidget* from);

// An amount box as the computed rows are written ("0.00"); a text that is
// no number counts as 0. dropTrailingPoint: "12." is taken as "12".
void formatovatSumu(QLineEdit* edit, bool dropTrailingPoint);

// The print dialogs of the period: the tax payment protocol and the
// comparison with the input VAT.
void tlacitProtokol(QWidget* owner, const Obdobie& obdobie);
void tlacitPorovnanieDPHnaVstupe(QWidget* owner, const Obdobie& obdobie);

} // namespace dpdph
