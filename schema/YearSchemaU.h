#pragma once
#include "TableDef.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

// The layout of a year database and the objects it keeps up to date itself:
// change stamps, SynchTables, the month stamp, the month turnovers of the
// chart of accounts, the paid amount of invoices and the balance views.
namespace yearschema {

struct IndexDef {
    QString name;
    QString table;
    QStringList columns; // column names; SQL expressions with sqlColumns
    bool unique = false;
    bool sqlColumns = false;
    QString where;       // the rows of a partial index; empty: every row
    // A unique index of document numbers: what its book is called where the
    // start-up names numbers held twice (empty for the other indexes).
    QString dokladyPopis;
};

// A document number that more than one row of a year file holds. Such a
// file keeps working without the unique index of that number; nothing is
// renumbered.
struct ZdvojeneCislo {
    QString kniha; // the book or the kind of document, as the start-up names it
    QString cislo;
    int pocet = 0;
};

// Every table of a year database, in creation order, columns in order.
const QList<TableDef>& tableDefs();
// nullptr when the year database has no such table (names compare without case).
const TableDef* tableDef(const QString& name);
const QList<IndexDef>& indexDefs();

// The tables SynchTables keeps a row for, and those DeleteSynchTables keeps
// the time of the last delete for.
const QStringList& synchTables();
const QStringList& deleteSynchTables();
// The tables whose month stamp UctNaMesiac_FK is filled from the open month.
const QStringList& monthStampTables();

// Turnover columns of tbUctOsnova for months 1..12 ("MaDatJan", "DalJan", ...),
// as sqlcmd::maDatColumn and sqlcmd::dalColumn name them.
QString maDatColumn(int month);
QString dalColumn(int month);

// The statements that make the views and the triggers, in order. Views and
// triggers call the SQL function RoundD (registerYearDbFunctions). Values
// the database keeps (turnovers, Uhrada) are no change of their row: they
// move neither its ModifyDate nor SynchTables, which follow the program's
// own writes. The triggers that mark which offset an entry posts are not
// among them: they come with their column (createSchema,
// doplnitZapoctyDennika), so that no file has them without it.
QStringList viewSql();
QStringList triggerSql();

// Registers RoundD(x, d) for every connection opened afterwards: x rounded to
// d places by CService::RoundD, NULL for NULL. Safe to call more than once.
// The module also registers it when the program loads it.
void registerYearDbFunctions();

// Makes tables, indexes, views, triggers and the SynchTables and
// DeleteSynchTables rows in an empty database, without seed rows, in one
// transaction (a savepoint when the caller has one open). The triggers
// expect SQLite's default of recursive_triggers off.
void createSchema(db::Connection& conn);

// Makes the indexes of indexDefs() that an older file lacks (of the tables
// it has), in one transaction; a file with all of them is only read. A unique
// index of document numbers is made only where no number is held twice; the
// numbers held twice keep it from being made and are listed in zdvojene (in
// the order of indexDefs(), then by book and number). Returns the indexes
// made. Throws db::Error.
int doplnitIndexy(db::Connection& conn, QList<ZdvojeneCislo>* zdvojene = nullptr);

// The numbers held twice that keep the unique index of the document numbers
// ix from being made (empty for another index). Reads only.
QList<ZdvojeneCislo> zdvojeneCisla(db::Connection& conn, const IndexDef& ix);

// Gives an older file's reminder invoice rows (tbUpomFakt) the invoice they
// name (Fakt_FK, the tbKnihFaktur ID), so that a credit note of the same
// number is not taken for the invoice: the column is added and each stored
// row linked where the customer's issued documents of that number leave no
// doubt; the rows' key by number becomes the key by invoice (one row per
// invoice, one per number for the rows that name none) where no invoice is
// linked twice on a reminder. One transaction; a file that has both is only
// read. True when the file was changed. Throws db::Error.
bool doplnitFaktUpomienok(db::Connection& conn);
// Whether the file still keys a reminder's invoice rows by number (one row
// per number: an invoice and a credit note of one number cannot both stand).
bool klucUpomienokPodlaCisla(db::Connection& conn);

// Gives an older file the triggers that keep tbKnihFaktur.Uhrada as this
// program makes them (an offset against a document of the same kind counts
// by the size of its amount, in the direction of the document's total) and
// every invoice's Uhrada counted anew by them. One transaction; a file that
// has them is only read. True when the file was changed. Throws db::Error.
bool obnovitUhrady(db::Connection& conn);
// Every invoice's Uhrada counted anew by the rule its triggers keep, inside
// the caller's transaction (after the triggers are made anew).
void prepocitatUhrady(db::Connection& conn);

// Gives an older file the views of viewSql() as this program makes them
// (the balance objects read what posts a document by the rule of
// SQLUzavierkaCommands::zauctujeDoklad): each view whose text differs is
// made anew. One transaction; a file that has them all is only read. True
// when the file was changed. Throws db::Error.
bool obnovitPohlady(db::Connection& conn);

// A document given its posting date when an older file was opened.
struct DanyDatumZauct {
    QString kniha; // the book's mark: FaP, FaV, DoP, DoV or the cash desk's Znak
    QString cislo;
    QDate datum;
};

// Gives an older file's invoices (books 50 to 53) and cash documents whose
// postings (SQLUzavierkaCommands::zauctujeDoklad) add up to something but
// that have no posting date (an earlier version set it only through the
// document's own book) the date of their first posting, by the rule of
// SQLJournalCommands::datumZauctDokladu; stored dates stay. One
// transaction; a file without such documents is only read. Of them, the
// documents a VAT return reads (invoices neither cancelled, advance nor
// carried over from the year before, and cash documents) are listed in
// dane, by book and number. True when the file was changed. Throws db::Error.
bool doplnitDatumyZauct(db::Connection& conn, QList<DanyDatumZauct>* dane = nullptr);

// Gives an older file the record of which offset a journal entry posts
// (tbUctovDennik.VzajomZapoc_FK, its triggers and indexes): the set-offs
// already in the journal are marked once, in the order they were entered,
// as the triggers would have marked them. A file whose triggers are not
// those of this program gets them anew, and loses the marks on what is no
// set-off of the year. One transaction; a file that has it all is only
// read. True when the file was changed. Throws db::Error.
bool doplnitZapoctyDennika(db::Connection& conn);

// The schema of createSchema and the seed rows of a new organisation, built
// into an empty database inside the caller's transaction.
void buildYearDatabase(db::Connection& conn);

// Makes a complete year database file at path (folders included): the
// schema of createSchema and the seed rows of a new organisation, in one
// transaction, left as one self-contained file (no -wal beside it), through
// createDatabaseFile. An existing file is left untouched and false returned.
// On a failure the half-made file is removed and the failure raised (db::Error,
// platform::InOutError).
bool createYearDatabase(const QString& path);

} // namespace yearschema
