/*
 * Holds the shared connection to the users database and runs account scripts on it. A connect
 * checks the file, lists its tables and rebuilds outdated indexes from that list, in this order.
 * The public accounts query is prepared on the same connection, so it is released before the
 * connection is reopened, closed or destroyed.
 */
#include "DataModule_AdsUsers.h"

#include "DataModuleSupport.h"
#include "ExceptionU.h"

#include <QDir>

#include <sqlite3.h>

namespace {

std::unique_ptr<TDM_AdsUsers>& slot()
{
    static std::unique_ptr<TDM_AdsUsers> inst;
    return inst;
}

// "<location> <class name> - <message>"; engine failures are wrapped too.
[[noreturn]] void rethrowLocated(const std::exception& e, const char* location)
{
    if (platform::isRefusal(e))
        platform::rethrowRefusal(e);
    throw Exception(locatedMessage(QString::fromLatin1(location), e));
}

} // namespace

TDM_AdsUsers::~TDM_AdsUsers()
{
    // The query must not outlive the connection it was prepared on.
    AdsQ_tbUserAccount = db::Query();
}

TDM_AdsUsers& TDM_AdsUsers::instance()
{
    if (!slot())
        create();
    return *slot();
}

void TDM_AdsUsers::create()
{
    if (!slot())
        slot() = std::make_unique<TDM_AdsUsers>();
}

void TDM_AdsUsers::destroy()
{
    slot().reset();
}

TDM_AdsUsers& DM_AdsUsers()
{
    return TDM_AdsUsers::instance();
}

bool TDM_AdsUsers::setConnectToDefDBWithReindex(const QString& fileName, TAdsServerTypes /*srTyp*/,
                                                const QString& /*userName*/, const QString& /*passw*/)
{
    try {
        StringsOfNewDBTables.clear();
        if (!datamodule::databaseFileExists(fileName))
            return false;
        // Released only once the file is known to exist, so a false return leaves both the query
        // and the connection as they were.
        AdsQ_tbUserAccount = db::Query();
        datamodule::openCheckedDatabase(AdsConnection1, fileName, datamodule::usersDatabaseTables());
        StringsOfNewDBTables = AdsConnection1.tables();
        setReindex();
        return true;
    } catch (const std::exception& e) {
        rethrowLocated(e, "TDM_AdsUsers.setConnectToDefDBWithReindex");
    }
}

// Turns the false of a missing file into an Exception with an error code, so callers need not test
// a result.
void TDM_AdsUsers::connectExisting(const QString& fileName)
{
    if (!setConnectToDefDBWithReindex(fileName, stADS_LOCAL, QStringLiteral("AdsSys"), QString()))
        throw Exception(QStringLiteral("Súbor databázy %1 sa nepodarilo otvoriť: v tej chvíli na svojom mieste nebol. "
                                       "Skontrolujte, či je prístupný, a skúste to znova.")
                            .arg(QDir::toNativeSeparators(fileName)),
                        SQLITE_CANTOPEN, datamodule::kodNepouzitelnejDatabazy());
}

void TDM_AdsUsers::setReindex()
{
    try {
        if (AdsConnection1.indexesCurrent())
            return;
        for (const QString& table : StringsOfNewDBTables)
            datamodule::reindexTable(AdsConnection1, table);
        // Skipped when a table fails, so the rebuild is tried again at the next connect.
        AdsConnection1.markIndexesCurrent();
    } catch (const std::exception& e) {
        // During a connect the caller adds its own location too, so the text then names both
        // operations.
        rethrowLocated(e, "TDM_AdsUsers.setReindex");
    }
}

void TDM_AdsUsers::adsDisconnect()
{
    try {
        // SQLite does not fully close a connection that still has a prepared statement, so the
        // query goes first.
        AdsQ_tbUserAccount = db::Query();
        AdsConnection1.close();
    } catch (const std::exception& e) {
        rethrowLocated(e, "TDM_AdsUsers.adsDisconnect");
    }
}

bool TDM_AdsUsers::adsConnExecute2(const db::Script& script)
{
    try {
        AdsConnection1.runScript(script);
        return true;
    } catch (const std::exception& e) {
        rethrowLocated(e, "TDM_AdsUsers.adsConnExecute2");
    }
}

bool TDM_AdsUsers::adsConnExecute2(const db::Statement& statement)
{
    // Wrapped as a script of one statement, so it gets the same transaction and error text.
    return adsConnExecute2(db::Script{statement});
}
