#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace db { class Connection; }

// The transfer of a closed year into the next year's database: code lists,
// the chart of accounts with its opening balances, the numbering, the cash
// desks' opening states and the open invoices.
namespace prenos {

// The schema under which the closed year's database is attached to the next
// year's connection for the transfer.
inline const QString kStaryRok = QStringLiteral("stary");

// The chosen invoice years as CGlobalVar::getGloSelOldYeaInUza keeps them
// ("2014,2013"): comma-separated four-digit years without blanks. Anything
// else ("2014;1", "2014, 2013", "", "20a4", "2014,,2013") throws the
// program's exception naming the text; no value ever reaches SQL as text.
QList<int> parseRoky(const QString& text);

// What the transfer needs beyond the two databases.
struct Volby {
    QList<int> roky;                // the chosen years, the closed year first
    int uctovnyRok = 0;             // the year being closed
    bool zakaznik50417293 = false;  // CGlobalVar::getIsIcoEqualsWithPirsonelIco
    QString skript;                 // SQL/sql1.sql beside the programs; empty or missing: none
};
// The options of the current closing from CGlobalVar and the shipped folder;
// throws as parseRoky does.
Volby volbyZGlobalVar();

struct Vysledok {
    // An invoice was added to the next year or removed from it (December of
    // the next year was then opened again).
    bool faktury = false;
    // The carried invoices kept in the next year because its entries,
    // offsets or reminders name them, though the closed year no longer
    // carries them: one line each.
    QStringList ponechaneFaktury;
    // The other carried invoices that both years pay, together beyond their
    // total: one line each.
    QStringList preplateneFaktury;
};

// Fills the next year's database (novy, open) from the closed year's
// database file (staryPath): attaches it as kStaryRok, only reads it, and
// runs every step in one transaction on novy, so that a failure leaves novy
// as it was and throws. dbExsist: the next year existed before this closing
// (a repeated transfer): the code lists and the numbering stay, missing
// accounts are added and the openings of the balance-sheet accounts
// refreshed. The attachment is dropped on every path. novy must not be in a
// transaction (SQLite attaches only outside one).
Vysledok prenestDoNovehoRoka(db::Connection& novy, const QString& staryPath, bool dbExsist, const Volby& volby);

// Called after each step with its number (1 to 28, in order, also for the
// steps the mode skips) inside the transaction; the open invoices (15 to 20)
// are one piece of work, reported as 15 and then 16 to 20 at once. A test
// makes it throw to see a failure at that step. Empty: nothing.
void setPoKroku(std::function<void(int krok)> hook);

} // namespace prenos
