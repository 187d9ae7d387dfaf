// The locks SQLite holds for a connection belong to the whole process: a
// check, a header read or a copy of a file that a connection of this process
// holds open must leave them in place. Another process (db_lock_probe) tells
// whether the file is still locked.
#include "DbError.h"
#include "DbFileReader.h"
#include "DbFileUse.h"
#include "DbFolderSnapshot.h"
#include "DbTestSupport.h"
#include "WaitLimit.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>
#include <sqlite3.h>

using db::Connection;

namespace {

// "free" or "busy": what another process finds when it asks for the file's
// exclusive lock; anything else is the probe's failure.
QString probe(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral(DB_LOCK_PROBE_PATH), {path});
    if (!p.waitForStarted(testsupport::kWaitLimitMs))
        return QStringLiteral("not started: ") + p.errorString();
    // A process that got stuck ends the test rather than hangs it.
    if (!p.waitForFinished(testsupport::kWaitLimitMs))
        return QStringLiteral("not finished");
    const QString said = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || (p.exitCode() != 0 && p.exitCode() != 3))
        return QStringLiteral("failed: ") + QString::fromUtf8(p.readAllStandardError()).trimmed();
    return said;
}

struct Action {
    const char* name;
    std::function<void(const QString& file, const QString& spare)> run;
};

void PrintTo(const Action& a, std::ostream* os)
{
    *os << a.name;
}

class ProcessLocksTest : public DbTest, public ::testing::WithParamInterface<Action> {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("org")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("copy")));
        path = dir.filePath(QStringLiteral("org/book.add"));
        Connection c(path, db::OpenMode::Create);
        c.exec(QStringLiteral("CREATE TABLE Data (ID INTEGER PRIMARY KEY, Txt TEXT);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                              "INSERT INTO Data SELECT i, printf('riadok %06d %.150c', i, 'x') FROM n;"));
        ASSERT_EQ(scalar(c, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    }

    QString path;
};

// The table's root page gets an invalid page type: the schema still reads,
// a quick check finds the damage.
void damageTable(const QString& path)
{
    qint64 root = 0;
    qint64 pageSize = 0;
    {
        Connection c(path, db::OpenMode::ReadOnly);
        db::Query q(c, QStringLiteral("SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema"
                                      " WHERE name = 'Data'"));
        ASSERT_TRUE(q.next());
        root = q.asInt64(0);
        pageSize = q.asInt64(1);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((root - 1) * pageSize));
    ASSERT_EQ(f.write(QByteArray(1, char(0x42))), 1);
}

} // namespace

TEST_P(ProcessLocksTest, ConnectionOfThisProcessKeepsItsLock)
{
    // A damaged table lets the copy take the file as its plain bytes.
    if (QByteArray(GetParam().name).startsWith("copy"))
        damageTable(path);
    Connection holder(path);
    holder.exec(QStringLiteral("BEGIN"));
    EXPECT_EQ(scalar(holder, QStringLiteral("SELECT count(*) FROM sqlite_schema")).toInt(), 1);
    ASSERT_TRUE(holder.inTransaction());
    ASSERT_EQ(probe(path), QStringLiteral("busy"));

    GetParam().run(path, dir.filePath(QStringLiteral("copy")));

    EXPECT_EQ(probe(path), QStringLiteral("busy"));
    EXPECT_TRUE(holder.inTransaction());
    EXPECT_EQ(scalar(holder, QStringLiteral("SELECT count(*) FROM sqlite_schema")).toInt(), 1);
    holder.close();
    // Nothing of this process is left holding the file.
    EXPECT_EQ(probe(path), QStringLiteral("free"));
}

INSTANTIATE_TEST_SUITE_P(
    WhileHeld, ProcessLocksTest,
    ::testing::Values(
        Action{"openExisting",
               [](const QString& file, const QString&) {
                   Connection other;
                   other.openExisting(file, db::OpenChecks{{QStringLiteral("Data")}, true});
                   EXPECT_TRUE(other.isOpen());
               }},
        Action{"openExistingRefused",
               [](const QString& file, const QString&) {
                   Connection other;
                   EXPECT_THROW(other.openExisting(file, db::OpenChecks{{QStringLiteral("Missing")}, false}),
                                db::Error);
                   EXPECT_FALSE(other.isOpen());
               }},
        Action{"isFileInUse", [](const QString& file, const QString&) { EXPECT_TRUE(db::isFileInUse(file)); }},
        Action{"hasDatabaseHeader", [](const QString& file, const QString&) { EXPECT_TRUE(db::hasDatabaseHeader(file)); }},
        Action{"fileReader",
               [](const QString& file, const QString&) {
                   const db::FileReader reader(file);
                   EXPECT_EQ(reader.read(0, 15), QByteArray("SQLite format 3"));
                   EXPECT_EQ(reader.size(), QFileInfo(file).size());
               }},
        Action{"copyUnsoundAsPlainBytes",
               [](const QString& file, const QString& spare) {
                   db::FolderSnapshotOptions options;
                   options.isDatabase = [](const QString&) { return true; };
                   options.quickCheck = true;
                   bool unsound = false;
                   options.unsoundDatabase = [&unsound](const QString&, const db::Error&) { return unsound = true; };
                   db::copyFolderWithSnapshots(QFileInfo(file).absolutePath(), spare, options);
                   EXPECT_TRUE(unsound);
                   const QString copy = QDir(spare).filePath(QStringLiteral("org/book.add"));
                   QFile b(copy);
                   ASSERT_TRUE(b.open(QIODevice::ReadOnly)) << copy.toStdString();
                   const db::FileReader original(file);
                   EXPECT_TRUE(b.readAll() == original.read(0, original.size()));
               }}),
    [](const ::testing::TestParamInfo<Action>& info) { return std::string(info.param.name); });
