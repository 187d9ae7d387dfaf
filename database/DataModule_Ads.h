#pragma once
#include "DataModuleSupport.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"

#include <QString>
#include <QStringList>

#include <memory>

// The connection to the database of the accounting year being worked on.
// Forms and workers run their queries on getAdsConnection() and their write
// scripts through adsConnExecute2.
class TDM_AdsConn {
public:
    TDM_AdsConn();
    ~TDM_AdsConn();
    TDM_AdsConn(const TDM_AdsConn&) = delete;
    TDM_AdsConn& operator=(const TDM_AdsConn&) = delete;

    // The single instance, made on first use.
    static TDM_AdsConn& instance();
    static void create();
    static void destroy();

    // The table names listed by the last connect with reindexing or by
    // setReindexNewDB, in the order the database gives them.
    QStringList StringsOfNewDBTables;

    db::Connection& getAdsConnection() { return AdsConnection1; }

    // Both log the script to "transactionText.txt" (values written in as
    // literals) and run it in one transaction: a failing statement rolls back
    // the whole script and the failure reaches the caller. Return true.
    bool adsConnExecute2(const db::Script& script);
    bool adsConnExecute2(const db::Statement& statement);
    bool adsConnExecute(const db::Script& script);
    bool adsConnExecute(const db::Statement& statement);

    // False, with the open connection kept, when the file is missing. The
    // file is checked before anything is written (datamodule::
    // openCheckedDatabase): a damaged, read-only or locked file, or one
    // without the year tables, raises Exception and leaves the module
    // disconnected. The server types, user and password are not used.
    bool setConnectToDefDB(const QString& fileName, TAdsServerTypes srTyp, const QString& userName,
                           const QString& passw);
    // Connects as setConnectToDefDB, clears empty flags of a file not yet
    // recorded as checked (sqlcmd::clearNullLogicalsOnce), lists the tables,
    // reindexes them when their indexes are outdated and removes the
    // item-lines work table.
    bool setConnectToDefDBWithReindex(const QString& fileName, TAdsServerTypes srTyp,
                                      const QString& userName, const QString& passw);
    void adsDisconnect();

    // True for the four balance objects (exact, case-sensitive).
    bool cantReindex(const QString& txt) const;
    // When the file's indexes were built under another collation version
    // (Connection::indexesCurrent), REINDEX of every listed table but the four
    // balance objects, then the mark that they are current. Either way removes
    // the VAT-breakdown and item-lines work tables.
    void setReindex();
    // Lists that database's tables into StringsOfNewDBTables and reindexes
    // them as setReindex does.
    void setReindexNewDB(db::Connection& parAdsConnection);
    // Removes the item-lines work table when it is there.
    void deleteTemporaryTables();

    // The ready-made lookup datasets, by component name ("AdsQuery_tbUctObdMes",
    // "Adsq_EkonClene", "Sinea1", ...). Throws platform::PlainException for an
    // unknown name.
    static db::Statement lookupQuery(const QString& componentName);
    static QStringList lookupNames();
    // The lookup prepared on the year connection.
    db::Query openLookup(const QString& componentName);

private:
    void reindexListed(db::Connection& connection, const char* location);

    db::Connection AdsConnection1;
};

// The program's year data module.
TDM_AdsConn& DM_AdsConn();
