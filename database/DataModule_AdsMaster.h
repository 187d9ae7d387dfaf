#pragma once
#include "DataModuleSupport.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

// The connection to the organisation's master database: the organisation
// record tbZakladParam and the list of accounting years UctRok. A connect
// writes nothing but upkeep: a rebuild of outdated indexes, the switch of a
// file not in WAL yet.
class TDM_AdsMaster {
public:
    TDM_AdsMaster();
    ~TDM_AdsMaster();
    TDM_AdsMaster(const TDM_AdsMaster&) = delete;
    TDM_AdsMaster& operator=(const TDM_AdsMaster&) = delete;

    static TDM_AdsMaster& instance();
    static void create();
    static void destroy();

    // The table names listed by the last connect with reindexing.
    QStringList StringsOfNewDBTables;

    db::Connection& getAdsConnection() { return AdsConnection1; }

    // False, with the open connection kept, when the file is missing. The
    // file is checked before anything is written (datamodule::
    // openCheckedDatabase): a damaged, read-only or locked file, or one
    // without UctRok and tbZakladParam, raises Exception and leaves the module
    // disconnected. The server types, user and password are not used.
    bool setConnectToDefDB(const QString& fileName, TAdsServerTypes srTyp, const QString& userName,
                           const QString& passw);
    bool setConnectToDefDBWithReindex(const QString& fileName, TAdsServerTypes srTyp,
                                      const QString& userName, const QString& passw);
    void adsDisconnect();

    // Logs the script and runs it in one transaction on the master database.
    bool adsConnExecute(const db::Script& script);
    bool adsConnExecute(const db::Statement& statement);

    // Makes Rok the only active year, adding its row (ID MAX+1, or 1) when
    // it is missing. One transaction.
    void setNovyUctovnyRok(const QString& Rok);
    // Makes Rok the only active year. A year without a row changes nothing
    // and raises, so that an active year is never lost.
    void setPrenastavitUctovnyRok(const QString& Rok);
    // The writes of both, for a transaction the caller has open on
    // connection, where the master database is the attached schema named
    // (empty: the connection's own): Rok becomes the only active year of
    // UctRok; a year without a row is added (ID MAX+1, or 1) with pridat,
    // and raises Exception, nothing written, without it. Logged with the
    // transaction's outcome. The year closing switches the year and closes
    // the old year's months in one transaction this way.
    static void zapisatAktivnyRok(db::Connection& connection, const QString& schema, const QString& Rok,
                                  bool pridat);

    // The organisation record: the first row of tbZakladParam as column
    // name -> value (empty when there is none) ...
    QVariantMap loadZakladParam();
    // ... and the change of the given columns of that row (a row with ID 1 is
    // inserted when the table is empty). Unknown columns raise.
    void saveZakladParam(const QVariantMap& values);

    // "AdsQuery_Rok", "AdsQuery_RokOneRow" and "AdsTable_tbZakladParam".
    static db::Statement lookupQuery(const QString& componentName);
    db::Query openLookup(const QString& componentName);
    db::Query AdsQuery_Rok() { return openLookup(QStringLiteral("AdsQuery_Rok")); }
    db::Query AdsQuery_RokOneRow() { return openLookup(QStringLiteral("AdsQuery_RokOneRow")); }

private:
    bool connect(const QString& fileName);
    void setReindex();
    void deleteTemporaryTables();

    db::Connection AdsConnection1;
};

TDM_AdsMaster& DM_AdsMaster();
