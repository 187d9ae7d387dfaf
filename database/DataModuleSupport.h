#pragma once
#include "DbStatement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace db { class Connection; class Error; }

// Server types a connect may name. SQLite opens local files only, so the
// value is accepted and ignored.
enum TAdsServerType : unsigned {
    stADS_LOCAL = 1,
    stADS_REMOTE = 2,
    stADS_AIS = 4,
};
using TAdsServerTypes = unsigned;

// What the data modules of the year, master and users databases share.
namespace datamodule {

// The script log, in the current folder: each script with its outcome, once
// that is known. An entry is a line "-- <yyyy-MM-dd HH:mm:ss.zzz> <outcome>"
// (potvrdené, vrátené späť, zlyhalo: <engine message>, or výsledok neznámy
// when a transaction ended by raw COMMIT/ROLLBACK), then each statement with
// its values written in as SQL literals, ended by ';', one per line, CR LF.
// The file is the owner's only (0600) and is started anew past
// kScriptLogLimit, the full one kept as kScriptLogPreviousFile.
inline const QString kScriptLogFile = QStringLiteral("transactionText.txt");
inline const QString kScriptLogPreviousFile = QStringLiteral("transactionText.1.txt");
inline constexpr qint64 kScriptLogLimit = 10 * 1024 * 1024;

// Runs all the script's statements in one transaction (a savepoint inside an
// open one): a failing statement rolls back the whole script and its db::Error
// reaches the caller. Outside a transaction the entry is written at once;
// inside one it is written when the outermost db::Transaction ends, with that
// transaction's outcome; a failed script is written at once. A log that
// cannot be written never changes the outcome: the reason goes to the error
// log. Returns the rows changed.
qint64 runLoggedScript(db::Connection& connection, const db::Script& script);
// For a script the caller runs itself inside the connection's open
// transaction: its entry takes that transaction's outcome. Throws db::Error
// (SQLITE_MISUSE) outside a transaction.
void logScriptInTransaction(db::Connection& connection, const db::Script& script);
// Appends whole entries to the log with one write, rotating it first when it
// would pass kScriptLogLimit. A write that fails or falls short is cut back to
// the file's size before it, so no entry is ever cut. Throws
// platform::InOutError.
void appendToScriptLog(const QByteArray& entries);

// The balance objects every year database carries; they are never reindexed.
const QStringList& neverReindexedNames();
// Exact, case-sensitive comparison with those names.
bool isNeverReindexed(const QString& name);

// The database file of a connect: only the dictionary file itself counts.
// A file a folder on its way hides from this user (no right to enter it) is
// not missing: refused with an Exception whose refusalCode is set.
bool databaseFileExists(const QString& fileName);
// The same judgement without a throw: the errno of what hides the file
// (EACCES: a folder this user may not enter; ELOOP: a link the file-access
// rule does not follow, at its name or on the way), else 0 with *exists
// telling whether the file is there. Nothing is opened.
int databaseFileHidden(const QString& fileName, bool* exists);

// The IČO a year database names as its organisation's: tbOrg's first row
// (empty without one). A year database whose IČO is not the organisation's
// (CGlobalVar::getTxtIco) belongs to another organisation: opening a year
// and the closing refuse it (048), the statements take it for no last year.
// Throws db::Error.
QString icoRocnejDatabazy(db::Connection& connection);
bool jeDatabazaOrganizacie(db::Connection& connection);
// The accounting year a year database names (tbUctObdRok.UctRok of its row
// 1, which opening it makes the accounting year; empty without one). A year
// database at the path of another year is that year's, not this one's: the
// statements take one for no last year. Throws db::Error.
QString rokRocnejDatabazy(db::Connection& connection);
bool jeDatabazaRoka(db::Connection& connection, int rok);

// The tables every start-up reads from a database of each kind; a file
// without them is no database of the program.
const QStringList& yearDatabaseTables();
const QStringList& masterDatabaseTables();
const QStringList& usersDatabaseTables();

// Opens an existing database file for work once it has passed the checks of
// db::Connection::openExisting, the quick check included; a connection open
// on that very file already stays as it is. A refusal leaves
// the connection closed and the file untouched and raises the program's
// Exception with refusalMessage (the engine's reason goes to the error log)
// and a code (refusalCodeFor, else kodNepouzitelnejDatabazy); for a master
// or year database it adds the way back: a restore or another organisation.
void openCheckedDatabase(db::Connection& connection, const QString& fileName, const QStringList& requiredTables);
// What the user reads when the file is refused: the file and what to do.
QString refusalMessage(const db::Error& error, const QString& fileName);
// The error box's code of a refusal whose cause another user's file, a link
// or a file with several names is ("077", "078"); empty otherwise.
QString refusalCodeFor(const db::Error& error, const QString& fileName);
// The code openCheckedDatabase gives any other refusal (a damaged, read-only
// or busy file of the user's own): "081".
QString kodNepouzitelnejDatabazy();
// Why a step that replaces or removes a database file of an organisation
// does not go ahead while another connection has it open
// (db::isFileInUse): that another user works in the organisation, and when
// to run the step (akcia, in the accusative: "Obnovu údajov") again.
QString inyPouzivatelText(const QString& akcia);

// Whether the database file or one of its journals (-wal, -shm, -journal)
// has a second name (a hard link, which may lie outside the program folder)
// where the rule of SafePath refuses it.
bool maDruheMeno(const QString& fileName);
// Gives the database file and its journals a single name again where one has
// a second name: a copy of its bytes (its mode, shared as FileAccess says)
// put in place over its name; the other name keeps the old file, which the
// books no longer use. Only while no connection of any program has the
// database open: the file is held locked from the check to the last rename,
// so none opens it meanwhile. This process must have no connection to it.
// True when each has a single name now; false, nothing changed, while the
// database is in use or a copy cannot be made: the open that follows then
// refuses the file by its sentence (what to do instead).
bool datJedineMeno(const QString& fileName);

// REINDEX of one table of the main schema. Throws db::Error.
void reindexTable(db::Connection& connection, const QString& table);
// Drops a work table (a TEMP table of the connection) when it is there;
// nothing for an empty name. Throws db::Error.
void dropWorkTable(db::Connection& connection, const QString& name);

// ---- Invoice-related accounts -------------------------------------------------

// A row of tbUctySuvisiacKnihFakt: a journal side whose synthetic account
// begins with su, and whose analytic account is au (empty: any analytic
// account), names an invoice of an invoice book.
struct UcetSuvisiaciSKnihouFaktur {
    const char* su;
    const char* au;
};
// The rows every year database carries: receivables 311 and payables 321,
// each with any analytic account.
const std::vector<UcetSuvisiaciSKnihouFaktur>& uctySuvisiaceSKnihouFaktur();
// Writes those rows into tbUctySuvisiacKnihFakt when the table has no row
// (Au stored as ''), in one transaction (a savepoint inside an open one);
// a table with rows, or a database without the table, is only read, so a
// healthy file stays unwritten. Returns the rows written. Throws db::Error.
int doplnitUctySuvisiacKnihFakt(db::Connection& connection);

// ---- VAT types -------------------------------------------------------------------

// A row of tbDanPolozky: a VAT type code, its description (naming the rows
// of the return it fills) and its direction ("VY" output tax, "VS" input
// tax, both for the types a buyer declares and deducts).
struct DanovaPolozka {
    const char* Typ;
    const char* Popis;
    const char* DanSmer;
};
// The types every year database carries: those the VAT return layouts sum
// and check, and the rows of older layouts.
const std::vector<DanovaPolozka>& danovePolozky();
// Adds the types of danovePolozky() that tbDanPolozky lacks (by Typ), and
// gives a row still holding the description an earlier version wrote the
// current one, in one transaction; rows the user edited stay as they are. A
// database without the table, or with every type as it should be, is only
// read. Returns the rows added or rewritten. Throws db::Error.
int doplnitDanovePolozky(db::Connection& connection);

// ---- VAT rates of the types --------------------------------------------------------

// The rates of VAT in force on a day, in per cent: the basic rate and the
// reduced ones (the rate 0 is no type's own and is left out).
struct SadzbyDph {
    double zakladna = 0;
    QList<double> znizene;
};
SadzbyDph sadzbyDph(const QDate& den);

// The layouts of the return by the rows that tell rates apart: up to June
// 2025 one row for the reduced rates and one for the basic rate (01 and 03,
// 05 and 07, as D.1 of the control statement takes 01 and 03); from July
// 2025 a row of each rate (01 5 %, 01a 19 %, 03 23 %, and so 05, 05a, 07 and
// 09 23 %, 09a 19 %, 09b 5 %).
enum class RozlozenieSadzieb { Do06_2025, Od07_2025 };

// A VAT type whose rows take only some of the period's rates.
struct SadzbyTypu {
    QString typ;
    QList<double> sadzby; // the rates its rows take
};
// The rate-bound types of a layout with the rates their rows take in the
// period that begins on den. The other types take any rate.
QList<SadzbyTypu> sadzbyTypov(RozlozenieSadzieb rozlozenie, const QDate& den);

// The layout of the return whose period begins on den.
RozlozenieSadzieb rozlozenieSadzieb(const QDate& den);

// A type whose rows came with the layout from July 2025. Before July 2025
// it is in force in no period: its lines land in the rows of the type
// predtym, the one that took that kind of supply at every reduced rate (01a
// with 01, 05a with 05) or at any rate (09a and 09b with 09); predtym is
// empty where no earlier row takes them (11a to 11e, 20a, 22a, 23a to 23c).
struct TypOd07_2025 {
    QString typ;
    QString predtym;
};
const QList<TypOd07_2025>& typyOd07_2025();

// Whether the type is in force in the layout (every type is from July 2025).
bool typPlatny(RozlozenieSadzieb rozlozenie, const QString& typ);
// The type whose rows take a line of type typ in the layout: typ itself, or
// before July 2025 the earlier row of a type of July 2025 ("01" for "01a");
// empty where no row takes it.
QString riadokTypu(RozlozenieSadzieb rozlozenie, const QString& typ);
// The types whose lines the rows of type riadok take in the layout: riadok,
// and before July 2025 the types of July 2025 that land there ("01" takes
// "01" and "01a").
QStringList typyRiadku(RozlozenieSadzieb rozlozenie, const QString& riadok);
// The type of typ's kind (a supply 01, 01a, 03; an acquisition 05, 05a, 07;
// a reverse charge 09, 09a, 09b) that the layout has for a line at rate
// sadzba in the period that begins on den; empty for a type of no such kind
// and for a rate no type of the kind takes (one no longer in force).
QString typPreSadzbu(RozlozenieSadzieb rozlozenie, const QDate& den, const QString& typ, double sadzba);

} // namespace datamodule
