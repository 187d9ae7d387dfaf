/*
 * Checks how CCreateDatabase::CreateDatabase turns a source file, a folder name and a file name
 * into a new, empty database below Database, and what it leaves alone when it refuses or fails.
 * Each test works in a temporary program folder with a real SQLite source file, calls the method
 * through create() and then looks at the files on disk and at the path held by the CGlobalVar
 * singleton. That path starts as a marker text, so a failed call that still wrote to it shows.
 */
#include "CreateDatabaseU.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "PlatformErrors.h"
#include "TempProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class CreateDatabaseTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        CGlobalVar::instance().setDBPath(QStringLiteral("unchanged"));
        templatePath = folder.filePath(QStringLiteral("Default/Default.add"));
        QDir().mkpath(QFileInfo(templatePath).absolutePath());
        db::Connection conn(templatePath, db::OpenMode::Create);
        // The source holds a table so that a new empty database can be told from a mere copy of
        // the source.
        conn.exec(QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY)"));
    }

    // Hashes the whole content, so a single changed byte shows when the value is taken before and
    // after a call.
    QByteArray templateHash() const
    {
        QFile f(templatePath);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
    }

    // Passes templatePath as it stands at the moment of the call, so a test can point it at
    // another source first.
    void create(const QString& folderName, const QString& name)
    {
        CCreateDatabase::instance().CreateDatabase(templatePath, false, QStringLiteral("AdsSys"), QString(),
                                                   folderName, name);
    }

    QString templatePath;
    // Built with the fixture and so before SetUp runs; folder belongs to the base class and
    // already exists by then.
    testsupport::CurrentFolder current{folder.path()};
};

} // namespace

TEST_F(CreateDatabaseTest, MakesAnEmptyDatabaseAndRecordsItsPath)
{
    const QByteArray before = templateHash();
    create(QStringLiteral("12345678/WivoDB2024"), QStringLiteral("WivoDB"));

    const QString expected = folder.filePath(QStringLiteral("Database/12345678/WivoDB2024/WivoDB.add"));
    // Both sides are made absolute, so the test holds whether the recorded path is relative or
    // absolute.
    EXPECT_EQ(QFileInfo(CGlobalVar::instance().getDBPath()).absoluteFilePath(), QFileInfo(expected).absoluteFilePath());
    ASSERT_TRUE(QFileInfo(expected).isFile());
    db::Connection conn(expected);
    EXPECT_TRUE(conn.tables().isEmpty());
    EXPECT_EQ(templateHash(), before); // the source is only read
}

TEST_F(CreateDatabaseTest, AnExistingDatabaseIsNeverTouched)
{
    const QString existing = folder.filePath(QStringLiteral("Database/12345678/WivoDB2024/WivoDB.add"));
    QDir().mkpath(QFileInfo(existing).absolutePath());
    {
        // The inner scope closes this connection before create() runs, so the later check reads
        // what is in the file.
        db::Connection conn(existing, db::OpenMode::Create);
        conn.exec(QStringLiteral("CREATE TABLE tbData (ID INTEGER PRIMARY KEY); INSERT INTO tbData VALUES (5);"));
    }
    folder.writeFile(QStringLiteral("Database/12345678/WivoDB2024/other.txt"), "keep");

    create(QStringLiteral("12345678/WivoDB2024"), QStringLiteral("WivoDB"));

    // A database that already exists is no error: its path is recorded just as for a new one.
    EXPECT_EQ(QFileInfo(CGlobalVar::instance().getDBPath()).absoluteFilePath(), QFileInfo(existing).absoluteFilePath());
    EXPECT_EQ(folder.readFile(QStringLiteral("Database/12345678/WivoDB2024/other.txt")), QByteArray("keep"));
    db::Connection conn(existing);
    db::Query q(conn, QStringLiteral("SELECT ID FROM tbData"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt(0), 5);

    // Not even a file that is no database is replaced.
    folder.writeFile(QStringLiteral("Database/Other/X.add"), "not a database");
    create(QStringLiteral("Other"), QStringLiteral("X"));
    EXPECT_EQ(folder.readFile(QStringLiteral("Database/Other/X.add")), QByteArray("not a database"));
}

TEST_F(CreateDatabaseTest, ASourceThatCannotBeOpenedFailsBeforeAnythingElse)
{
    struct Case {
        const char* name;
        QByteArray contents; // empty: no file
    };
    // The second case is a file of 4096 bytes that does not start with the SQLite header, so it
    // exists but cannot be read as a database.
    const Case cases[] = {{"missing", {}}, {"not a database", QByteArray(4096, 'x')}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        templatePath = folder.filePath(QStringLiteral("Default/Bad.add"));
        // Both cases share one file name; removing it first makes sure that "missing" really has
        // no file.
        QFile::remove(templatePath);
        if (!c.contents.isEmpty())
            folder.writeFile(QStringLiteral("Default/Bad.add"), c.contents);
        EXPECT_THROW(create(QStringLiteral("12345678/WivoDB2024"), QStringLiteral("WivoDB")), db::Error);
        // The marker and the absent folder together show the order: the source is opened before
        // the path is recorded or a folder made.
        EXPECT_EQ(CGlobalVar::instance().getDBPath(), QStringLiteral("unchanged"));
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Database/12345678"))));
    }
}

TEST_F(CreateDatabaseTest, NamesThatWouldLeaveTheDatabaseFolderAreRefused)
{
    // The first seven rows vary the folder, the last three the file name. "12345678/../../outside"
    // climbs from Database/12345678 to the program folder and would end in its "outside", which is
    // looked for after the loop. Backslashes are refused too, though some platforms take them as
    // ordinary characters.
    const char* const cases[][2] = {
        {"", "WivoDB"},
        {"..", "WivoDB"},
        {"../outside", "WivoDB"},
        {"12345678/../../outside", "WivoDB"},
        {"12345678\\..\\..", "WivoDB"},
        {"/tmp/outside", "WivoDB"},
        {"12345678", ""},
        {"12345678", ".."},
        {"12345678", "../WivoDB"},
        {"12345678", "sub/WivoDB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c[0]) + " | " + c[1]);
        EXPECT_THROW(create(QString::fromUtf8(c[0]), QString::fromUtf8(c[1])), platform::PlainException);
        EXPECT_EQ(CGlobalVar::instance().getDBPath(), QStringLiteral("unchanged"));
    }
    // QDir::isEmpty finds no entries in a folder that does not exist either, so this holds whether
    // or not Database was made.
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("Database"))).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("outside"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/outside/WivoDB.add")));
}
