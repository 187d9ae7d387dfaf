#include "TableDef.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "PlatformErrors.h"
#include "SafePath.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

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
    const struct stat made = buildDatabaseFile(temp, makeTable);
    folder.writeFile(QStringLiteral("Database/Ver10/X/X.add"), "the books of a year");

    EXPECT_FALSE(publishDatabaseFile(temp, path, made));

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
    const struct stat made =
        buildDatabaseFile(temp, [](db::Connection& conn) { conn.exec(QStringLiteral("CREATE TABLE u (ID INTEGER)")); });

    replaceDatabaseFile(temp, path, made);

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

// Another member swaps the finished temporary file, just before it is renamed
// into place, for a link to a file of his own or for a second name of it: the
// file is refused with the rule's sentence naming the temporary name (078),
// the final name keeps what it held (nothing, or the old database), and his
// file is as it was.
TEST_F(DatabaseFileTest, ATemporaryFileSwappedBeforeItsRenameIsRefusedByName)
{
    QTemporaryDir outside;
    const QString his = outside.filePath(QStringLiteral("jeho.add"));
    const struct {
        const char* name;
        bool replace;  // replaceDatabaseFile over an old file, else publishDatabaseFile
        bool hardLink; // a second name of his file, else a symbolic link to it
        const char* sentence;
    } cases[] = {
        {"publish, a link", false, false, " je odkaz na iné miesto."},
        {"publish, a second name", false, true, " má viac mien"},
        {"replace, a link", true, false, " je odkaz na iné miesto."},
        {"replace, a second name", true, true, " má viac mien"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        removeDatabaseFiles(path);
        if (c.replace)
            ASSERT_TRUE(createDatabaseFile(path, makeTable));
        const QByteArray before = QFileInfo::exists(path) ? folder.readFile(QStringLiteral("Database/Ver10/X/X.add"))
                                                          : QByteArray();
        // The group may write the folder, as in an office.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), 02770), 0);
        {
            QFile f(his);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("his own file");
        }
        const struct stat made =
            buildDatabaseFile(temp, [](db::Connection& conn) { conn.exec(QStringLiteral("CREATE TABLE novy (a)")); });
        const QString aside = temp + QStringLiteral(".aside");
        bool swapped = false;
        platform::testing::setPathHook([&](const char* stage, const QString& at) {
            if (swapped || QByteArray(stage) != "rename" || QDir::cleanPath(at) != QDir::cleanPath(path))
                return;
            swapped = QFile::rename(temp, aside)
                && (c.hardLink ? ::link(QFile::encodeName(his).constData(), QFile::encodeName(temp).constData()) == 0
                               : QFile::link(his, temp));
        });
        try {
            if (c.replace)
                replaceDatabaseFile(temp, path, made);
            else
                publishDatabaseFile(temp, path, made);
            ADD_FAILURE() << "put in place";
        } catch (const platform::InOutError& e) {
            EXPECT_EQ(e.refusalCode(), QStringLiteral("078"));
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(temp) + QString::fromUtf8(c.sentence)))
                << e.message().toStdString();
        }
        platform::testing::setPathHook({});
        EXPECT_TRUE(swapped);

        const QFileInfo target(path);
        EXPECT_FALSE(target.isSymLink());
        if (c.replace) {
            EXPECT_EQ(folder.readFile(QStringLiteral("Database/Ver10/X/X.add")), before);
        } else {
            EXPECT_FALSE(target.exists());
        }
        QFile hisFile(his);
        ASSERT_TRUE(hisFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(hisFile.readAll(), QByteArray("his own file"));
        // The link stays for the sentence to name; the member removes it.
        EXPECT_TRUE(QFileInfo(temp).isSymLink() || QFileInfo(temp).isFile());
        QFile::remove(temp);
        QFile::remove(aside);
        QFile::remove(his);
    }
}
