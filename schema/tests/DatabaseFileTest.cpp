#include "TableDef.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

class DatabaseFileTest : public testsupport::ProgramFolderTest {
protected:
    QString path = folder.filePath(QStringLiteral("Database/Ver10/X/X.add"));
    QString temp = temporaryDatabasePath(path);

    static void makeTable(db::Connection& conn) { conn.exec(QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY)")); }

    QStringList filesBeside() const
    {
        return QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

} // namespace

TEST_F(DatabaseFileTest, ANewFileIsOneCompleteFileUnderItsOwnNameOnly)
{
    // What a killed attempt left under the temporary name.
    folder.writeFile(QDir(folder.path()).relativeFilePath(temp), "half a database");
    folder.writeFile(QDir(folder.path()).relativeFilePath(temp + QStringLiteral("-journal")), "its journal");

    ASSERT_TRUE(createDatabaseFile(path, makeTable));

    EXPECT_EQ(filesBeside(), QStringList{QStringLiteral("X.add")});
    // Rollback-journal mode in the header, so the file may be copied as it is.
    const QByteArray header = folder.readFile(QStringLiteral("Database/Ver10/X/X.add")).left(20);
    EXPECT_EQ(header.at(18), 1);
    EXPECT_EQ(header.at(19), 1);
    db::Connection conn(path, db::OpenMode::ReadOnly);
    EXPECT_TRUE(conn.indexesCurrent());
    EXPECT_EQ(conn.tables(), QStringList{QStringLiteral("t")});
}

TEST_F(DatabaseFileTest, AFailedBuildLeavesNoFileAtAll)
{
    EXPECT_THROW(createDatabaseFile(path,
                                    [](db::Connection& conn) {
                                        makeTable(conn);
                                        throw std::runtime_error("the build failed");
                                    }),
                 std::runtime_error);
    EXPECT_TRUE(filesBeside().isEmpty());
}

TEST_F(DatabaseFileTest, AFinishedFileNeverReplacesOneThatIsThere)
{
    buildDatabaseFile(temp, makeTable);
    folder.writeFile(QStringLiteral("Database/Ver10/X/X.add"), "the books of a year");

    EXPECT_FALSE(publishDatabaseFile(temp, path));

    EXPECT_EQ(folder.readFile(QStringLiteral("Database/Ver10/X/X.add")), QByteArray("the books of a year"));
    EXPECT_EQ(filesBeside(), QStringList{QStringLiteral("X.add")});
}

TEST_F(DatabaseFileTest, ReplacingRemovesTheOldFilesWalSoItIsNeverAppliedToTheNewOne)
{
    ASSERT_TRUE(createDatabaseFile(path, makeTable));
    {
        db::Connection old(path);
        old.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
        QFile::copy(path + QStringLiteral("-wal"), path + QStringLiteral("-wal.keep"));
    }
    QFile::rename(path + QStringLiteral("-wal.keep"), path + QStringLiteral("-wal"));
    buildDatabaseFile(temp, [](db::Connection& conn) { conn.exec(QStringLiteral("CREATE TABLE u (ID INTEGER)")); });

    replaceDatabaseFile(temp, path);

    EXPECT_EQ(filesBeside(), QStringList{QStringLiteral("X.add")});
    db::Connection conn(path, db::OpenMode::ReadOnly);
    EXPECT_EQ(conn.tables(), QStringList{QStringLiteral("u")});
}

// A WAL left beside the final name by a database removed by hand belongs to
// no file: it must not be replayed into the new one.
TEST_F(DatabaseFileTest, AStrayWalBesideTheFinalNameIsNotAppliedToTheNewFile)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString kept = folder.filePath(QStringLiteral("stale-wal"));
    {
        db::Connection old(path, db::OpenMode::Create);
        old.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        old.exec(QStringLiteral("CREATE TABLE stary (a)"));
        ASSERT_TRUE(QFile::copy(path + QStringLiteral("-wal"), kept));
    }
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    ASSERT_TRUE(QFile::copy(kept, path + QStringLiteral("-wal")));

    ASSERT_TRUE(createDatabaseFile(path, makeTable));

    EXPECT_EQ(filesBeside(), QStringList{QStringLiteral("X.add")});
    db::Connection conn(path, db::OpenMode::ReadOnly);
    EXPECT_EQ(conn.tables(), QStringList{QStringLiteral("t")});
}
