#pragma once
#include "SvhVypocet.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// What a computed balance sheet leaves unsaid (both layouts): the balances
// that no row counts or more than one does, the stored codes no term of
// their row takes, and the result row against the result of the books.
namespace svh {

// One column's check, taken from the sums of its fill.
struct StlpecPokrytia {
    QString nazov;       // "bežné obdobie", "predchádzajúce obdobie"
    QString boxVysledku; // the result row's box of the column: "Edit_100Bezne"
    QList<Nezapocitany> ucty;
    double vysledokUctov = 0.0;
    bool kodyMinulehoRoka = false; // its codes are last year's database's
    // Its balances are those last year's books left (this year's opening
    // balances, or last year's database): no entry of this year moves them.
    bool knihyMinulehoRoka = false;
    // What the books themselves leave between the result row and their
    // result (Sumy::nevyrovnanie): all of it, and its opening balances' part.
    double nevyrovnanie = 0.0;
    double nevyrovnaniePociatku = 0.0;
    // What the advice of one column weighs against another's: the balances
    // of the analytic accounts of accounts split by side, and the rows'
    // codes as stored (Sumy::zostatkyObojstrannych, Sumy::ulozeneKody).
    QHash<QString, double> zostatkyObojstrannych;
    QHash<QString, QStringList> kodyRiadkov;
    // The tax accounts whose analytic accounts of both sides a row nets
    // together (Sumy::danoveSpolu).
    QList<DanoveSpolu> danoveSpolu;
};

struct Pokrytie {
    QString riadokVysledku = QStringLiteral("100"); // "087" in the 2013 layout
    QList<StlpecPokrytia> stlpce;
    QList<KodMimoRiadku> kody;
    Rozlozenie rozlozenie; // the layout of the sums added
};

// Adds the column of sums (their terms taken already) to the check;
// kodyMinulehoRoka: the sums read last year's database's codes. The advice
// of every column added so far is weighed against the others: a balance
// whose analytic account is on the other side in another column that reads
// the same database's codes is offered only rows that take its code by
// each column's side, or else the synthetic account's code on a two-sided
// row of each side (Nezapocitany::kodRady). A column that reads another
// database's codes is offered its own database's analytic code.
void pridatStlpec(Pokrytie& pokrytie, Sumy& sumy, bool konecnyStav, const QString& nazov,
                  const QString& boxVysledku, bool kodyMinulehoRoka = false);

// The protocol the user reads: the balances no row counts with their name,
// column, side (MD, Dal) and amount, the stored codes that left them out
// ("riadok 073 má kód 221001") and the rows that could take them on their
// side with the code to give them ("kód 221003"), and by how much they
// move the result row (a tax account netted with the others offered its
// synthetic account's code, in every column); those a row's code takes on
// the other side with that row and code, and the rows of their own side
// (a customer's credit
// on 311 and a supplier's debit on 321, which no row takes, with the
// accounts to re-book them to and the entry that re-books an overpayment,
// or, of last year's books, with where they come from); those counted more
// than once with their rows; the analytic accounts of both sides of a tax
// account that a row nets together, with that row and what they net to;
// the codes their rows ignore with what those rows take; what a code does
// (of a tax account in rows 063 and 133 apart); for each column whose
// result row (as the boxes now show it)
// differs from the books' result, both, the difference and what of it the
// named balances and books that do not balance make. Empty when there is
// nothing to name.
QString textPokrytia(const Pokrytie& pokrytie, const Texty& texty);
// What happened, one sentence per cause in this order: balances left out,
// balances on the other side, balances counted more than once, analytic
// accounts of a tax account netted together, codes ignored, books that do
// not balance (their opening balances, or their
// turnovers), and a result row that differs from the books by more than
// those explain (an amount typed). Empty when textPokrytia is.
QString nadpisPokrytia(const Pokrytie& pokrytie, const Texty& texty);

// Shows the protocol whole in a dialog (kind "Pokrytie": the heading above
// a read-only list Memo_Pokrytie that wraps its long sentences): after a
// fill with "OK"; before a print with "Tlačiť" and "Späť". The message
// service records the heading and the list. Whether the print goes on
// (always true after a fill); nothing is shown when there is nothing to
// name.
bool ukazatPokrytie(QWidget* parent, const QString& titulok, const Pokrytie& pokrytie, const Texty& texty,
                    bool predTlacou);

} // namespace svh
