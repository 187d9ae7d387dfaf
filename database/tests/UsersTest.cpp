/*
 * Runs TDM_AdsUsers against a small SQLite user database that is built anew in a temporary program
 * folder for each test. SetUp writes the file with one account, the tests open it through
 * connect(), and accounts() counts rows over the connection under test. The checks cover what
 * connecting, scripts, reindexing and disconnecting leave behind, after success and after failure.
 */
#include "DataModule_AdsUsers.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

namespace {

class UsersTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        path = makeDatabase(QStringLiteral("Database/Ver10/DBUsers/DBUsers.add"));
    }

    QString makeDatabase(const QString& relative)
    {
        const QString file = folder.filePath(relative);
        // SQLite creates a missing file but not missing folders, so the path to it has to exist
        // first. conn ends with this function, and the object under test opens the file through a
        // connection of its own.
        QDir().mkpath(QFileInfo(file).absolutePath());
        db::Connection conn(file, db::OpenMode::Create);
        conn.exec(QStringLiteral("CREATE TABLE tbUserAccount (ID INTEGER PRIMARY KEY, Name CHAR(25), "
                                 "Passw TEXT, Authority CHAR(50));"
                                 "CREATE INDEX ixName ON tbUserAccount (Name);"
                                 "INSERT INTO tbUserAccount VALUES (1, 'admin', 'h', '111');"));
        return file;
    }

    qint64 accounts()
    {
        db::Query q(users.getAdsConnection(), QStringLiteral("SELECT count(*) FROM tbUserAccount"));
        q.next();
        return q.asInt64(0);
    }

    void connect()
    {
        // ASSERT_TRUE leaves this helper alone, not the test that called it: after a failed
        // connect the test still goes on to its own checks.
        ASSERT_TRUE(users.setConnectToDefDBWithReindex(path, stADS_LOCAL, QStringLiteral("AdsSys"), QString()));
    }

    testsupport::CurrentFolder current{folder.path()};
    QString path;
    TDM_AdsUsers users;
};

} // namespace

TEST_F(UsersTest, ConnectsListsAndReindexesTheTables)
{
    connect();
    EXPECT_TRUE(users.getAdsConnection().isOpen());
    EXPECT_EQ(users.StringsOfNewDBTables, QStringList{QStringLiteral("tbUserAccount")});
    EXPECT_EQ(accounts(), 1);
}

TEST_F(UsersTest, AMissingFileGivesFalseAndKeepsTheOpenConnection)
{
    // Connecting first gives the failed call something to lose: the list holds tbUserAccount and
    // must end up empty, while the connection must still point to path.
    connect();
    const QString missing = folder.filePath(QStringLiteral("Database/Ver10/DBUsers/None.add"));
    EXPECT_FALSE(users.setConnectToDefDBWithReindex(missing, stADS_LOCAL, QString(), QString()));
    EXPECT_TRUE(users.StringsOfNewDBTables.isEmpty());
    EXPECT_EQ(users.getAdsConnection().path(), path);
    EXPECT_EQ(accounts(), 1);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(UsersTest, AScriptRunsWhole)
{
    connect();
    // The first statement binds by position, the second by name, with {} in place of its
    // positional values. The UPDATE changes the row the INSERT added, from '2' to '2FaP', so the
    // result also depends on their order.
    const db::Script script{
        {QStringLiteral("INSERT INTO tbUserAccount (ID, Name, Passw, Authority) VALUES (?, ?, ?, ?)"),
         {2, QStringLiteral("O'Neil"), QStringLiteral("x"), QStringLiteral("2")}},
        {QStringLiteral("UPDATE tbUserAccount SET Authority = :a WHERE ID = :id"), {},
         {{QStringLiteral("a"), QStringLiteral("2FaP")}, {QStringLiteral("id"), 2}}},
    };
    EXPECT_TRUE(users.adsConnExecute2(script));
    db::Query q(users.getAdsConnection(), QStringLiteral("SELECT Name, Authority FROM tbUserAccount WHERE ID = 2"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString("Name"), QStringLiteral("O'Neil"));
    EXPECT_EQ(q.asString("Authority"), QStringLiteral("2FaP"));
    // Account scripts carry password hashes: no script log.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("transactionText.txt")));
}

TEST_F(UsersTest, AFailingStatementUndoesTheWholeScriptAndIsRaisedWithItsLocation)
{
    connect();
    // The DELETE takes the one seeded account and the INSERT then fails, so a count of 1
    // afterwards means the DELETE was rolled back.
    const db::Script script{
        {QStringLiteral("DELETE FROM tbUserAccount WHERE ID = ?"), {1}},
        {QStringLiteral("INSERT INTO tbNoSuchTable VALUES (?)"), {1}},
    };
    try {
        users.adsConnExecute2(script);
        FAIL() << "no failure raised";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("TDM_AdsUsers.adsConnExecute2 EDatabaseError - ")))
            << e.message().toStdString();
    }
    EXPECT_EQ(accounts(), 1);
    EXPECT_FALSE(users.getAdsConnection().inTransaction());
}

TEST_F(UsersTest, FailuresOfConnectAndReindexAreRaisedWithTheirLocation)
{
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* prefix;
        bool openAfter;
    };
    folder.writeFile(QStringLiteral("Broken.add"), QByteArray(4096, 'x'));
    // The order matters: the first case runs before anything has connected, so no connection is
    // open after it; the second connects by itself and keeps its connection through the failure.
    const Case cases[] = {
        {"file that is no database",
         [&] { users.setConnectToDefDBWithReindex(folder.filePath(QStringLiteral("Broken.add")), stADS_LOCAL,
                                                  QString(), QString()); },
         "Súbor databázy ", false},
        {"table that is gone",
         [&] {
             connect();
             // Outdated indexes, so that the run is made.
             users.getAdsConnection().exec(QStringLiteral("PRAGMA user_version = 0"));
             // setReindex works from this list, so a name without a table makes it fail.
             users.StringsOfNewDBTables = {QStringLiteral("tbGone")};
             users.setReindex();
         },
         "TDM_AdsUsers.setReindex EDatabaseError - ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.run();
            ADD_FAILURE() << "no failure raised";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.prefix))) << e.message().toStdString();
        }
        EXPECT_EQ(users.getAdsConnection().isOpen(), c.openAfter);
    }
}

TEST_F(UsersTest, DisconnectClosesTheConnectionAndItsQuery)
{
    connect();
    // SQLite does not fully close a connection while a statement prepared on it is left, so the
    // disconnect has to release this query as well.
    users.AdsQ_tbUserAccount.prepare(users.getAdsConnection(), QStringLiteral("SELECT * FROM tbUserAccount"));
    users.adsDisconnect();
    EXPECT_FALSE(users.getAdsConnection().isOpen());
    EXPECT_FALSE(users.AdsQ_tbUserAccount.isPrepared());
    users.adsDisconnect(); // closing twice is harmless
}
