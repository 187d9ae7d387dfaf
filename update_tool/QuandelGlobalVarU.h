#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

// The update tool's own small shared state; the main program's CGlobalVar is
// a different object. One instance for the tool's run.
namespace quandel {

class CGlobalVar {
public:
    static CGlobalVar& instance();

    void setUctovanyRok(const QString& uctovanyRokTemp) { uctovanyRok = uctovanyRokTemp; }
    QString getUctovanyRok() const { return uctovanyRok; }
    void setTxtIco(const QString& parIco) { txtIco = parIco; }
    QString getTxtIco() const { return txtIco; }
    void SetServerTime(const QDateTime& value) { serverTime = value; }
    QDateTime GerverTime() const { return serverTime; }
    void setZalohaZipFileName(const QString& name) { zalohaZipFileName = name; }
    QString getZalohaZipFileName() const { return zalohaZipFileName; }
    void setdbFolderName(const QString& txt) { dbFolderName = txt; }
    QString getdbFolderName() const { return dbFolderName; }

    // "ZalWivo" + getUctovanyRok + getTxtIco; the tool sets no year, so
    // "ZalWivo" and the IČO.
    QString getZalohaNamePrepozition() const
    {
        return QStringLiteral("ZalWivo") + uctovanyRok + txtIco;
    }
    // "Database".
    static QString getRootDBFolderName() { return QStringLiteral("Database"); }
    // {"Databases"}.
    static QStringList getDefaultDBTableNames() { return {QStringLiteral("Databases")}; }
    // txtIco + "/" + "WivoDB" + getUctovanyRok.
    QString getDbFoldernameArok() const { return txtIco + QStringLiteral("/WivoDB") + uctovanyRok; }

    // Back to the state of a fresh start (tests).
    void reset() { *this = CGlobalVar(); }

private:
    CGlobalVar() = default;
    CGlobalVar(const CGlobalVar&) = default;
    CGlobalVar& operator=(const CGlobalVar&) = default;

    QDateTime serverTime;
    QString zalohaZipFileName;
    QString dbFolderName;
    QString uctovanyRok;
    QString txtIco;
};

} // namespace quandel
