#pragma once
#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "TempProgramFolder.h"
#include "YearSchemaU.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Lock waits of 200 ms instead of the program's 10 s while it lives.
class ShortLockWait {
public:
    ShortLockWait() { db::Connection::setBusyTimeoutMs(200); }
    ~ShortLockWait() { db::Connection::setBusyTimeoutMs(db::Connection::kBusyTimeoutMs); }
    ShortLockWait(const ShortLockWait&) = delete;
    ShortLockWait& operator=(const ShortLockWait&) = delete;
};

// A program folder that is also the current folder (the script log and the
// error log are written there) and an organisation IČO in the shared state.
// The tables a year module's connect requires, and a partner table to write.
inline const char* const kYearTables =
    "CREATE TABLE tbUctObdMes (ID INTEGER PRIMARY KEY, UctMesiacNazov CHAR(12), Uctuje INTEGER, Uzatv INTEGER);"
    "CREATE TABLE tbPartner (ID INTEGER PRIMARY KEY, Nazov TEXT NOT NULL, Poznamka TEXT);"
    "CREATE TABLE tbUctObdRok (ID INTEGER PRIMARY KEY, UctRok INTEGER);"
    "CREATE TABLE tbVerzia (ID INTEGER PRIMARY KEY, version TEXT);"
    "CREATE TABLE tbOrg (ID INTEGER PRIMARY KEY, Ico TEXT);";

class DataModuleTest : public ::testing::Test {
protected:
    static constexpr const char* kIco = "12345678";

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        cwd = std::make_unique<testsupport::CurrentFolder>(folder.path());
        CGlobalVar::instance().setTxtIco(QString::fromLatin1(kIco));
    }

    void TearDown() override
    {
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setTxtIco(QString());
        gv.setTempJednotkyPreRozpisAdsTableName(QString());
        gv.setTempZoznamRozpisDPHAdsTableName(QString());
        cwd.reset();
    }

    // Creates a database file (folders included) and runs the SQL in it.
    static QString makeDatabase(const QString& path, const QString& sql = {})
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        db::Connection c(path, db::OpenMode::Create);
        if (!sql.isEmpty())
            c.exec(sql);
        return path;
    }

    // SHA-256 of a file's bytes; empty when it cannot be read.
    static QByteArray fileHash(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    QString yearPath(const QString& year) const { return CGlobalVar::instance().getYearDBFilePath(year); }

    QString scriptLog() const
    {
        return QString::fromUtf8(folder.readFile(QStringLiteral("transactionText.txt")));
    }

    // The script log with each entry's time replaced by "T".
    QString scriptLogWithoutTimes() const
    {
        static const QRegularExpression time(QStringLiteral("^-- \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "),
                                             QRegularExpression::MultilineOption);
        return scriptLog().replace(time, QStringLiteral("-- T "));
    }

    static QVariant scalar(db::Connection& c, const QString& sql, const QVariantList& values = {})
    {
        db::Query q(c, sql);
        q.bindAll(values);
        return q.next() ? q.value(0) : QVariant();
    }

    static QStringList column(db::Connection& c, const QString& sql)
    {
        db::Query q(c, sql);
        QStringList out;
        while (q.next())
            out.append(q.asString(0));
        return out;
    }

    testsupport::TempProgramFolder folder;
    std::unique_ptr<testsupport::CurrentFolder> cwd;
};

// A year database the program has already used: made by the schema code and
// connected once (the first connect turns the new file to WAL).
class UsedYearDbTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        path = folder.filePath(QStringLiteral("WivoDB2024/WivoDB2024.add"));
        ASSERT_TRUE(yearschema::createYearDatabase(path));
        connectAndClose();
    }

    // Connects the file as the program does, with its upkeep, and closes it.
    void connectAndClose()
    {
        TDM_AdsConn dm;
        ASSERT_TRUE(dm.setConnectToDefDBWithReindex(path, stADS_LOCAL, "", ""));
        dm.adsDisconnect();
    }

    QString path;
};
