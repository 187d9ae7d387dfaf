/*
 * Holds the shared connection to the master database, opens and reindexes its file, and writes the
 * active accounting year and the organisation record. Both connect operations go through
 * connect(), which turns down a missing file before the connection is touched; the reindexing one
 * then fills StringsOfNewDBTables, the list setReindex walks, so the listing has to come first.
 * The year operations open a transaction and leave the row changes to zapisatAktivnyRok, which can
 * also work in a transaction its caller holds. Most failures get the name of the operation added
 * on their way out.
 */
#include "DataModule_AdsMaster.h"
#include "DbStatement.h"
#include "DbConnectionsU.h"
#include "DbTransaction.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "SqlFunctionsU.h"

#include <utility>

namespace {

// Holds the one instance: empty until create() and again after destroy(). Being a local static, it
// is constructed on first use and does not depend on the initialisation order of other files.
std::unique_ptr<TDM_AdsMaster>& slot()
{
    static std::unique_ptr<TDM_AdsMaster> inst;
    return inst;
}

// Refusals are passed on through rethrowRefusal without a location; any other Exception is
// replaced by one whose text names the operation. Because it never returns, the bool functions can
// end in a catch block without a return value.
[[noreturn]] void rethrowLocated(const Exception& e, const char* location)
{
    if (platform::isRefusal(e))
        platform::rethrowRefusal(e);
    throw Exception(locatedMessage(QString::fromLatin1(location), e));
}

// The year as the callers pass it, digits only.
int yearNumber(const QString& Rok)
{
    bool ok = false;
    // Surrounding spaces are ignored, so " 2024 " gives 2024, while an empty text or "2024a"
    // clears ok and raises with the text as it was passed.
    const int year = Rok.trimmed().toInt(&ok);
    if (!ok)
        throw platform::ConvertError(QStringLiteral("'%1' nie je platné celé číslo").arg(Rok));
    return year;
}

// Reads the first column of the first row, or 0 when the query gives no row.
qint64 scalarInt(db::Connection& c, const QString& sql, const QVariantList& values = {})
{
    db::Query q(c, sql);
    q.bindAll(values);
    return q.next() ? q.asInt64(0) : 0;
}

struct Lookup {
    const char* name;
    const char* sql;
};

const Lookup kLookups[] = {
    {"AdsQuery_Rok", "SELECT * FROM UctRok ORDER BY Rok"},
    {"AdsQuery_RokOneRow", "SELECT * FROM UctRok WHERE Active = 1"},
    {"AdsTable_tbZakladParam", "SELECT * FROM tbZakladParam ORDER BY ID"},
};

} // namespace

// The published pointer refers to a member of this object, so it is valid only while the object
// lives; the destructor withdraws it.
TDM_AdsMaster::TDM_AdsMaster()
{
    registerProgramSqlFunctions();
    setMasterConnection(&AdsConnection1);
}

TDM_AdsMaster::~TDM_AdsMaster()
{
    // Withdraws only its own pointer. A connection that was set as master since then stays in
    // place.
    if (masterConnection() == &AdsConnection1)
        setMasterConnection(nullptr);
}

TDM_AdsMaster& TDM_AdsMaster::instance()
{
    // A call after destroy() makes a new, unconnected instance, and references obtained before
    // destroy() must not be used any more.
    if (!slot())
        create();
    return *slot();
}

void TDM_AdsMaster::create()
{
    if (!slot())
        slot() = std::make_unique<TDM_AdsMaster>();
}

void TDM_AdsMaster::destroy()
{
    slot().reset();
}

TDM_AdsMaster& DM_AdsMaster()
{
    return TDM_AdsMaster::instance();
}

// ---- Connecting -------------------------------------------------------------

bool TDM_AdsMaster::connect(const QString& fileName)
{
    // Cleared before the file check, so after a false return the list is empty even though the
    // earlier connection is still open.
    StringsOfNewDBTables.clear();
    if (!datamodule::databaseFileExists(fileName))
        return false;
    datamodule::openCheckedDatabase(AdsConnection1, fileName, datamodule::masterDatabaseTables());
    return true;
}

bool TDM_AdsMaster::setConnectToDefDB(const QString& fileName, TAdsServerTypes /*srTyp*/,
                                      const QString& /*userName*/, const QString& /*passw*/)
{
    try {
        return connect(fileName);
    } catch (const Exception& e) {
        rethrowLocated(e, "TDM_AdsMaster.setConnectToDefDB");
    }
}

bool TDM_AdsMaster::setConnectToDefDBWithReindex(const QString& fileName, TAdsServerTypes /*srTyp*/,
                                                 const QString& /*userName*/, const QString& /*passw*/)
{
    try {
        if (!connect(fileName))
            return false;
        // setReindex works from this list. Without it the loop would rebuild nothing and still
        // mark the indexes as current.
        StringsOfNewDBTables = AdsConnection1.tables();
        setReindex();
        deleteTemporaryTables();
        return true;
    } catch (const Exception& e) {
        rethrowLocated(e, "TDM_AdsMaster.setConnectToDefDBWithReindex");
    }
}

void TDM_AdsMaster::adsDisconnect()
{
    try {
        AdsConnection1.close();
    } catch (const Exception& e) {
        rethrowLocated(e, "TDM_AdsMaster.adsDisconnect");
    }
}

// Only indexes built under another collation version are rebuilt. The
// failing table is announced before the run stops; the trail then carries the
// location twice, once from the table and once from the run.
void TDM_AdsMaster::setReindex()
{
    try {
        if (AdsConnection1.indexesCurrent())
            return;
        for (const QString& name : std::as_const(StringsOfNewDBTables)) {
            if (datamodule::isNeverReindexed(name))
                continue;
            try {
                datamodule::reindexTable(AdsConnection1, name);
            } catch (const std::exception& e) {
                ui::MessageService::instance().information(nullptr, QString(), QStringLiteral("Exception"));
                rethrowWrapped(e, QStringLiteral("TDM_AdsMaster.setReindex"));
            }
        }
        // Reached only when no rebuild failed. After a failure the mark is not set, so the next
        // connect with reindexing tries again.
        AdsConnection1.markIndexesCurrent();
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TDM_AdsMaster.setReindex"));
    }
}

void TDM_AdsMaster::deleteTemporaryTables()
{
    datamodule::dropWorkTable(AdsConnection1, CGlobalVar::instance().getTempJednotkyPreRozpisAdsTableName());
}

// ---- Scripts and years ------------------------------------------------------

bool TDM_AdsMaster::adsConnExecute(const db::Script& script)
{
    try {
        datamodule::runLoggedScript(AdsConnection1, script);
        return true;
    } catch (const Exception& e) {
        // Here the message comes first: "<message> - <class name> TDM_AdsMaster.adsConnExecute".
        throw Exception(e.message() + QStringLiteral(" - ") + e.className()
                        + QStringLiteral(" TDM_AdsMaster.adsConnExecute"));
    }
}

bool TDM_AdsMaster::adsConnExecute(const db::Statement& statement)
{
    return adsConnExecute(db::Script{statement});
}

void TDM_AdsMaster::zapisatAktivnyRok(db::Connection& connection, const QString& schema, const QString& Rok,
                                      bool pridat)
{
    // Converted before any statement runs, so a text that is no number raises with the database
    // untouched.
    const int year = yearNumber(Rok);
    // A schema name cannot be bound as a parameter, so it goes into the SQL text as a quoted
    // identifier; the year and the ID are bound.
    const QString uctRok =
        schema.isEmpty() ? QStringLiteral("UctRok") : db::quoteIdentifier(schema) + QStringLiteral(".UctRok");
    // The next ID is taken before any row changes.
    const qint64 maxid = scalarInt(connection, QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM ") + uctRok);
    const bool listed =
        scalarInt(connection, QStringLiteral("SELECT count(*) FROM %1 WHERE Rok = ?").arg(uctRok), {year}) > 0;
    // Must come before the UPDATE that clears Active, otherwise an unlisted year would leave no
    // year active.
    if (!listed && !pridat)
        throw Exception(QStringLiteral("Účtovný rok %1 nie je v zozname účtovných rokov").arg(Rok));
    // All rows are cleared first, then the wanted one is set. With rows ID 1 for 2023 and ID 2 for
    // 2024 and Rok "2025" to be added, maxid is 3, both rows get Active 0 and (3, 2025, 1) is
    // inserted. For "2023" no row is added and row 1 becomes active.
    db::Script script{db::Statement{QStringLiteral("UPDATE %1 SET Active = 0").arg(uctRok)}};
    if (listed)
        script.append(db::Statement{QStringLiteral("UPDATE %1 SET Active = 1 WHERE Rok = ?").arg(uctRok), {year}});
    else
        script.append(db::Statement{QStringLiteral("INSERT INTO %1 (ID, Rok, Active) VALUES (?, ?, 1)").arg(uctRok),
                                    {maxid, year}});
    // The statements run one by one on the connection, since the transaction belongs to the
    // caller. A failing one leaves the loop by exception, and commit or rollback remains the
    // caller's business.
    datamodule::logScriptInTransaction(connection, script);
    for (const db::Statement& statement : std::as_const(script))
        connection.execute(statement);
}

void TDM_AdsMaster::setNovyUctovnyRok(const QString& Rok)
{
    try {
        // A year that is no number begins no transaction.
        yearNumber(Rok);
        db::Transaction transaction(AdsConnection1);
        zapisatAktivnyRok(AdsConnection1, QString(), Rok, true);
        transaction.commit();
    } catch (const Exception& e) {
        rethrowWrapped(e, QStringLiteral("TDM_AdsMaster.setNovyUctovnyRok"));
    }
}

void TDM_AdsMaster::setPrenastavitUctovnyRok(const QString& Rok)
{
    try {
        // Checked here as well, so that a bad year raises before a transaction is begun.
        yearNumber(Rok);
        db::Transaction transaction(AdsConnection1);
        // With false the year must already be listed; otherwise the call raises and commit() is
        // not reached.
        zapisatAktivnyRok(AdsConnection1, QString(), Rok, false);
        transaction.commit();
    } catch (const Exception& e) {
        rethrowWrapped(e, QStringLiteral("TDM_AdsMaster.setPrenastavitUctovnyRok"));
    }
}

// Writes nothing. A year whose database file is missing (say, while a backup
// is being restored) keeps its row: dropping it would lose the year for good,
// and the main window asks before it makes a new database for a listed year.
// ---- Organisation record ----------------------------------------------------

QVariantMap TDM_AdsMaster::loadZakladParam()
{
    // The row with the lowest ID is the record; saveZakladParam picks its row by the same order,
    // so both work on the same one.
    db::Query q(AdsConnection1, QStringLiteral("SELECT * FROM tbZakladParam ORDER BY ID LIMIT 1"));
    QVariantMap record;
    if (!q.next())
        return record;
    const QStringList names = q.columnNames();
    for (int i = 0; i < names.size(); ++i)
        record.insert(names.at(i), q.value(i));
    return record;
}

void TDM_AdsMaster::saveZakladParam(const QVariantMap& values)
{
    // Without columns the UPDATE below would have an empty SET list, which is not valid SQL.
    if (values.isEmpty())
        return;
    // Column names end up in the SQL text, so each key must match a column of the table, in any
    // letter case, and the table's own spelling is used. An unknown key raises before the
    // transaction begins.
    const QList<db::ColumnInfo> columns = AdsConnection1.columns(QStringLiteral("tbZakladParam"));
    QStringList names;
    QVariantList bound;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        QString found;
        for (const db::ColumnInfo& c : columns)
            if (c.name.compare(it.key(), Qt::CaseInsensitive) == 0)
                found = c.name;
        if (found.isEmpty())
            throw platform::PlainException(
                QStringLiteral("Tabuľka tbZakladParam nemá stĺpec \"%1\"").arg(it.key()));
        names.append(found);
        bound.append(it.value());
    }

    db::Transaction transaction(AdsConnection1);
    db::Query current(AdsConnection1, QStringLiteral("SELECT ID FROM tbZakladParam ORDER BY ID LIMIT 1"));
    if (current.next()) {
        const QVariant id = current.value(0);
        // Ends the read before the row is written; the ID was copied out beforehand because the
        // query's row is gone after this.
        current.reset();
        QStringList sets;
        for (const QString& n : std::as_const(names))
            sets.append(db::quoteIdentifier(n) + QStringLiteral(" = ?"));
        // The ID goes last because its placeholder follows those of the SET list: values a and b
        // for the row with ID 4 bind as a, b, 4.
        bound.append(id);
        AdsConnection1.execute(db::Statement{
            QStringLiteral("UPDATE tbZakladParam SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))), bound});
    } else {
        QStringList cols;
        for (const QString& n : std::as_const(names))
            cols.append(db::quoteIdentifier(n));
        // An ID given by the caller is kept. Otherwise ID 1 is put at the front of both lists,
        // which must stay in step: two given columns make three names, three values and "?, ?, ?".
        if (!names.contains(QStringLiteral("ID"), Qt::CaseInsensitive)) {
            cols.prepend(QStringLiteral("ID"));
            bound.prepend(1);
        }
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks.append(QStringLiteral("?"));
        AdsConnection1.execute(db::Statement{QStringLiteral("INSERT INTO tbZakladParam (%1) VALUES (%2)")
                                                 .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                             bound});
    }
    transaction.commit();
}

// ---- Queries by name --------------------------------------------------------

db::Statement TDM_AdsMaster::lookupQuery(const QString& componentName)
{
    // The name must match exactly, including letter case.
    for (const Lookup& l : kLookups)
        if (componentName == QLatin1String(l.name))
            return db::Statement{QString::fromUtf8(l.sql)};
    throw platform::PlainException(QStringLiteral("Neznámy dataset \"%1\"").arg(componentName));
}

db::Query TDM_AdsMaster::openLookup(const QString& componentName)
{
    // Only the SQL text is handed over, as the lookups have no parameters to bind.
    return db::Query(AdsConnection1, lookupQuery(componentName).sql);
}
