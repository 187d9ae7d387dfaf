#pragma once
#include "DbConnection.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The update tool's three data modules, each holding one connection: the
// master of an organisation (TDMMaster), a year database to reindex
// (TDM_DefalultDBReindex) and a year database to upgrade (TDMDefault). Used
// by the worker only, one database at a time.
class TDMUpdateModule : public QObject {
    Q_OBJECT
public:
    explicit TDMUpdateModule(QObject* parent = nullptr);
    ~TDMUpdateModule() override;

    // Connects AdsConnection1 to the existing database file fileName (never
    // creates one) once it has passed the checks the program's start-up
    // makes, the check of every page included; the master and reindex
    // modules then reindex it (setReindex). srTyp, userName and passw are
    // accepted and ignored. The previous connection is closed first, so a
    // refused file never leaves the module working on another database.
    // False, with the connection closed and the file unchanged, when the file
    // is missing, damaged or cannot be opened as a database
    // (dovodOdmietnutia tells why); a failed reindex leaves it connected and
    // returns false. Raises nothing.
    bool setConnectToDefDB(const QString& fileName, int srTyp = 1, const QString& userName = QStringLiteral("AdsSys"),
                           const QString& passw = QString());
    // Closes the connection; true. A failure throws the plain exception
    // "TFUpdate.disconnect <class> - <message>".
    bool setDisconnect();
    db::Connection& getAdsConnection() { return AdsConnection1; }
    bool isConnected() const { return AdsConnection1.isOpen(); }
    // What the user reads about the file the last connect refused, naming
    // it; empty after a connect that opened its file.
    const QString& dovodOdmietnutia() const { return dovodOdmietnutia_; }
    // Its error box's code where the user can act on it (077 a missing
    // right, 078 a link or a second name); empty for other refusals.
    const QString& kodOdmietnutia() const { return kodOdmietnutia_; }

    // The tables of the connected database (master and reindex modules).
    QStringList StringsOfNewDBTables;

signals:
    // AdsConnection1 was connected or disconnected.
    void connected();
    void disconnected();

protected:
    // REINDEX of the module's tables with its log lines; throws the plain
    // exception with the module's location.
    virtual void setReindex() {}
    // sqlText as one script in one transaction; throws the plain exception
    // "<message> - <class> TDMDefault.adsConnExecute".
    void executeAllOrNothing(const QString& sqlText);
    // REINDEX of one table of the connected database; throws db::Error.
    void reindexTable(const QString& table);
    // Whether setConnectToDefDB lists the tables and reindexes.
    virtual bool reindexuje() const { return false; }

    db::Connection AdsConnection1;

private:
    QString dovodOdmietnutia_;
    QString kodOdmietnutia_;
};

class TDMMaster : public TDMUpdateModule {
    Q_OBJECT
public:
    using TDMUpdateModule::TDMUpdateModule;
    // Runs sqlText as one script in one transaction: all or nothing. Throws
    // the plain exception "<message> - <class> TDMDefault.adsConnExecute".
    void adsConnExecute(const QString& sqlText);

protected:
    // Every table, one REINDEX each; "1reindexTDMMaster" in the program
    // folder (deleted first) gets each name before and after. Throws the
    // plain exception "<message> - <class> >>TDMMaster.setReindex".
    void setReindex() override;
    bool reindexuje() const override { return true; }
};

class TDMDefault : public TDMUpdateModule {
    Q_OBJECT
public:
    using TDMUpdateModule::TDMUpdateModule;
    // As TDMMaster::adsConnExecute.
    void adsConnExecute(const QString& sqlText);
};

class TDM_DefalultDBReindex : public TDMUpdateModule {
    Q_OBJECT
public:
    using TDMUpdateModule::TDMUpdateModule;

protected:
    // The tables whose names begin with "tb": "Start reindex - <name>",
    // REINDEX, "End reindex - <name>" in "1reindexTDMDefault" in the program
    // folder (deleted first). Throws the plain exception
    // "<message> - <class> >>TDMDefault.setReindex".
    void setReindex() override;
    bool reindexuje() const override { return true; }
};
