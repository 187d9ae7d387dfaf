#pragma once
#include "DataModuleSupport.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"

#include <QString>
#include <QStringList>

#include <memory>

// The connection to the users database. It is open only while the sign-in or
// the user administration is open. Every failure of its operations is raised
// as the program's Exception "TDM_AdsUsers.<operation> <class name> - <message>".
class TDM_AdsUsers {
public:
    TDM_AdsUsers() = default;
    ~TDM_AdsUsers();
    TDM_AdsUsers(const TDM_AdsUsers&) = delete;
    TDM_AdsUsers& operator=(const TDM_AdsUsers&) = delete;

    // The single instance, made on first use.
    static TDM_AdsUsers& instance();
    static void create();
    static void destroy();

    // The table names listed by the last connect, in the order the database
    // gives them.
    QStringList StringsOfNewDBTables;

    // The accounts query of the user administration. It is prepared on
    // getAdsConnection() by its user and finalized when the connection closes.
    db::Query AdsQ_tbUserAccount;

    db::Connection& getAdsConnection() { return AdsConnection1; }

    // Connects to fileName, lists its tables and reindexes them when needed;
    // true when connected. False, with the connection left as it was, when
    // the file is missing. The file is checked before anything is written
    // (datamodule::openCheckedDatabase): a damaged, read-only or locked file,
    // or one without tbUserAccount, raises Exception and leaves the module
    // disconnected. The server types, user and password are not used.
    bool setConnectToDefDBWithReindex(const QString& fileName, TAdsServerTypes srTyp, const QString& userName,
                                      const QString& passw);
    // The same for a file that was there a moment ago (the start made it or
    // saw it): one gone meanwhile raises Exception with its sentence and
    // code, never leaving the module to be read disconnected.
    void connectExisting(const QString& fileName);
    // When the indexes were built under another collation version, REINDEX
    // of every listed table and then the mark that they are current; the
    // first failure ends the run.
    void setReindex();
    void adsDisconnect();

    // Runs the statements in one transaction: a failing statement rolls back
    // the whole script. Nothing is written to the script log (account scripts
    // carry password hashes). Returns true.
    bool adsConnExecute2(const db::Script& script);
    bool adsConnExecute2(const db::Statement& statement);

private:
    db::Connection AdsConnection1;
};

// The program's users data module.
TDM_AdsUsers& DM_AdsUsers();
