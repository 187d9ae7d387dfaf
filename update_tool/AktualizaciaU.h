#pragma once
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace db { class Connection; }

// The upgrade of one year database to the program's version, without
// windows: what the update tool's worker runs on each year database.
namespace aktualizacia {

// One table whose text copies of its date columns ("dd.MM.yyyy") are filled
// from the dates.
struct Migracia {
    QString zaciatok; // "KniFak-Begin"
    QString koniec;   // "KniFak-End"
    QString tabulka;
    QList<QPair<QString, QString>> stlpce; // date column -> text column
};

// The seven tables in the order they are migrated.
const QList<Migracia>& migracie();
// "UPDATE <table> SET <text> = GetDateInCHAR(<date>), ..." over every row
// (a NULL date gives a NULL text), for the pairs whose two columns the
// table on conn has: a text copy the database does not carry has no reader
// to fill it for. Empty when no pair is left.
QString migraciaSql(const db::Connection& conn, const Migracia& migracia);

// Told before each migration (riadky < 0) and after it with the rows updated
// (0 when it had nothing to fill).
using Priebeh = std::function<void(const Migracia& migracia, qint64 riadky)>;

// Upgrades the year database on conn in one transaction: the script (empty:
// none) with the database's triggers in force, then every trigger and view
// dropped so that the migrations move no change stamp, SynchTables row or
// turnover, the seven migrations, the program's current views and triggers
// made again, and tbVerzia stamped with verzia. A failure rolls it all back
// and is raised (db::Error); the database is then as it was. A script that
// ends the transaction itself is refused (platform::PlainException) before
// anything else runs. The connection
// must have been opened after registerProgramSqlFunctions and
// yearschema::registerYearDbFunctions.
void upgradeYearDatabase(db::Connection& conn, const QString& script, const QString& verzia,
                         const Priebeh& priebeh = {});
// The same with the program's version (platform::programVersion).
void upgradeYearDatabase(db::Connection& conn, const QString& script);

} // namespace aktualizacia
