// Who may read a database file: its owner and group, never others.
#include "DbSnapshot.h"
#include "DbTestSupport.h"
#include "FileAccess.h"
#include "FileModes.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using db::Connection;
using db::OpenMode;

using testsupport::modeOf;
using testsupport::setMode;
using testsupport::Umask;

namespace {

const char* const kJournals[] = {"-wal", "-shm"};

class DbFileAccess : public DbTest {
protected:
    // A database in WAL with a row written; the connection keeps its -wal and
    // -shm beside it while it is open.
    Connection withJournals(const QString& name)
    {
        Connection c = create(name);
        c.exec(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
        return c;
    }
};

} // namespace

TEST_F(DbFileAccess, ANewDatabaseAndItsJournalsAreForOwnerAndGroup)
{
    for (const mode_t mask : {mode_t(022), mode_t(002), mode_t(0)}) {
        SCOPED_TRACE(mask);
        const Umask umask(mask);
        const QString path = file(QStringLiteral("novy-%1.add").arg(mask));
        const Connection c = withJournals(QFileInfo(path).fileName());
        const mode_t expected = 0660 & ~mask;
        EXPECT_EQ(modeOf(path), expected);
        for (const char* journal : kJournals)
            EXPECT_EQ(modeOf(path + QLatin1String(journal)), expected) << journal;
    }
}

TEST_F(DbFileAccess, AFileOpenedForWorkLosesOtherAccessWithItsJournals)
{
    const Umask umask(0);
    using Open = std::function<void(Connection&, const QString&)>;
    const struct {
        const char* name;
        Open open;
    } openers[] = {
        {"ReadWrite", [](Connection& c, const QString& p) { c.open(p); }},
        {"Create", [](Connection& c, const QString& p) { c.open(p, OpenMode::Create); }},
        {"Existing", [](Connection& c, const QString& p) { c.openExisting(p, db::OpenChecks{{}, true}); }},
    };
    for (const auto& o : openers) {
        SCOPED_TRACE(o.name);
        const QString path = file(QString::fromLatin1(o.name) + QStringLiteral(".add"));
        // Readable for everyone before this open, journals included.
        const Connection earlier = withJournals(QFileInfo(path).fileName());
        ASSERT_TRUE(setMode(path, 0644));
        ASSERT_TRUE(setMode(path + "-wal", 0666));
        ASSERT_TRUE(setMode(path + "-shm", 0604));

        Connection c;
        o.open(c, path);
        EXPECT_EQ(modeOf(path), mode_t(0640));
        EXPECT_EQ(modeOf(path + "-wal"), mode_t(0660));
        EXPECT_EQ(modeOf(path + "-shm"), mode_t(0600));
    }
}

TEST_F(DbFileAccess, ReadingOnlyLeavesTheModeAlone)
{
    const QString path = file(QStringLiteral("citat.add"));
    withJournals(QFileInfo(path).fileName()).close();
    ASSERT_TRUE(setMode(path, 0644));
    Connection c(path, OpenMode::ReadOnly);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT x FROM t")).toInt(), 1);
    EXPECT_EQ(modeOf(path), mode_t(0644));
}

TEST_F(DbFileAccess, ASnapshotIsSharedWithTheGroup)
{
    for (const mode_t mask : {mode_t(022), mode_t(0)}) {
        SCOPED_TRACE(mask);
        const Umask umask(mask);
        const QString source = file(QStringLiteral("zdroj-%1.add").arg(mask));
        withJournals(QFileInfo(source).fileName()).close();
        const QString target = file(QStringLiteral("kopia-%1.add").arg(mask));
        db::snapshotDatabase(source, target);
        EXPECT_EQ(modeOf(target), 0660 & ~mask);
    }
}
