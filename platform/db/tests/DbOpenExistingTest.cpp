/*
 * Runs Connection::openExisting over damaged, healthy and already current files. The refusal tests
 * build one broken file per case, open it from a connection that already holds another database,
 * and expect a certain SQLite code, a closed connection and an unchanged file. The remaining tests
 * cover journal mode, writes through a -wal, empty files and the collation version kept in
 * user_version. File hashes and sizes taken before and after an opening show whether it wrote
 * something. The fixture shortens the process-wide lock wait and puts it back afterwards.
 */
#include "DbCollation.h"
#include "DbError.h"
#include "DbTestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <memory>
#include <ostream>
#include <sqlite3.h>

using db::Connection;
using db::OpenChecks;
using db::OpenMode;

namespace {

QByteArray sha256(const QString& path)
{
    // An unreadable path gives an empty array, so a missing file or a folder compares equal before
    // and after; the exists() check covers those cases.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

qint64 fileSize(const QString& path)
{
    return QFileInfo(path).size();
}

QByteArray randomBytes(int size, quint32 seed)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

void overwrite(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile f(path);
    // ReadWrite keeps the rest of the file, where WriteOnly alone would truncate it. A failed
    // ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(offset));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The damage cases reckon their offsets in pages of this size, so it has to match the page size of
// the files create() makes.
constexpr int kPageSize = 4096;

// Short lock waits, so that a locked file is given up quickly.
class OpenExistingTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The timeout is static and outlives the test, hence the reset in TearDown.
        Connection::setBusyTimeoutMs(200);
    }
    void TearDown() override { Connection::setBusyTimeoutMs(Connection::kBusyTimeoutMs); }

    // A WAL database of some hundred pages, closed, so that no -wal is left.
    QString makeDatabase(const QString& name, const QString& table = QStringLiteral("Data")) const
    {
        Connection c = create(name);
        // The single arg() call fills %1 and leaves printf's %06d alone. A text is 7 + 6 + 1 + 150
        // = 164 characters long, so 3000 rows and their index spread over enough pages to damage
        // some in the middle.
        c.exec(QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, Txt TEXT);"
                              "CREATE INDEX ix%1 ON %1 (Txt COLLATE SLOVAK);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                              "INSERT INTO %1 SELECT i, printf('riadok %06d %.150c', i, 'x') FROM n;")
                   .arg(table));
        return file(name);
    }

    // The table is created as Data but asked for as data, so healthy files pass only if the names
    // are matched without regard to case.
    static OpenChecks checks() { return OpenChecks{{QStringLiteral("data")}, true}; }
};

// ---- Refusals -----------------------------------------------------------------

enum class Damage {
    Missing,
    Folder,
    ZeroBytes,
    HeaderCutShort,
    RandomBytes,
    CutMidPage,
    CutToFewerPages,
    ThreePagesOverwritten,
    ReadOnlyBits,
    Locked,
    RequiredTableMissing,
    IndexUnderAnUnknownCollation,
};

struct RefusalCase {
    const char* name;
    Damage damage;
    // The low byte of SQLite's extended code, so a more detailed variant of the same error still
    // matches.
    int primaryCode;
};

// GoogleTest finds this by argument lookup; without it a failing case would be shown as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name << " -> code " << c.primaryCode;
}

class RefusalTest : public OpenExistingTest, public ::testing::WithParamInterface<RefusalCase> {
protected:
    // Damages the file as the case says; returns the connection that holds
    // its lock, when there is one.
    std::unique_ptr<Connection> prepare(const QString& path)
    {
        switch (GetParam().damage) {
        case Damage::Missing:
            break;
        case Damage::Folder:
            QDir().mkpath(path);
            break;
        case Damage::ZeroBytes:
            // Opening for writing creates the file, and the temporary QFile closes it at once with
            // nothing in it.
            QFile(path).open(QIODevice::WriteOnly);
            break;
        case Damage::HeaderCutShort:
            makeDatabase(QFileInfo(path).fileName());
            // SQLite's header takes 100 bytes and starts with a 16-byte signature. At 60 bytes the
            // signature is whole but the header is not, hence CORRUPT and not NOTADB.
            QFile::resize(path, 60);
            break;
        case Damage::RandomBytes: {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(randomBytes(8 * kPageSize, 7));
            break;
        }
        case Damage::CutMidPage:
            makeDatabase(QFileInfo(path).fileName());
            // Takes 1000 bytes off the last page, leaving 3096 of its 4096, so the size is no
            // longer a whole number of pages.
            QFile::resize(path, fileSize(path) - 1000);
            break;
        case Damage::CutToFewerPages:
            makeDatabase(QFileInfo(path).fileName());
            // The division rounds down to whole pages: 251 pages become 125. The size looks
            // regular, and just the page count in the header disagrees with it.
            QFile::resize(path, fileSize(path) / kPageSize / 2 * kPageSize);
            break;
        case Damage::ThreePagesOverwritten: {
            makeDatabase(QFileInfo(path).fileName());
            const qint64 pages = fileSize(path) / kPageSize;
            // Starts on a page boundary and leaves the header and the size intact. With 250 pages
            // the offset is 125 * 4096 = 512000, so pages 126 to 128 are lost, counted from 1.
            overwrite(path, pages / 2 * kPageSize, randomBytes(3 * kPageSize, 11));
            break;
        }
        case Damage::ReadOnlyBits:
            makeDatabase(QFileInfo(path).fileName());
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther);
            break;
        case Damage::Locked: {
            makeDatabase(QFileInfo(path).fileName());
            auto locker = std::make_unique<Connection>(path);
            // In WAL mode BEGIN EXCLUSIVE alone still lets readers in; the exclusive locking mode
            // keeps them out too. It is set first so that the transaction takes its locks under
            // it.
            locker->exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"));
            return locker;
        }
        case Damage::RequiredTableMissing:
            // A sound database whose one table has another name, so the required table is what it
            // lacks.
            makeDatabase(QFileInfo(path).fileName(), QStringLiteral("Iny"));
            break;
        case Damage::IndexUnderAnUnknownCollation: {
            makeDatabase(QFileInfo(path).fileName());
            Connection c(path);
            // A collation is registered for one connection, while the index that names it stays in
            // the file. Once c is closed, a later connection meets a name it does not know.
            sqlite3_create_collation(c.handle(), "FOREIGNCOLL", SQLITE_UTF8, nullptr,
                                     [](void*, int n1, const void* a, int n2, const void* b) {
                                         // SQLite passes lengths and not terminated strings, so
                                         // both sizes go into the arrays.
                                         return QByteArray(static_cast<const char*>(a), n1)
                                             .compare(QByteArray(static_cast<const char*>(b), n2));
                                     });
            c.exec(QStringLiteral("CREATE INDEX ixForeign ON Data (Txt COLLATE FOREIGNCOLL)"));
            break;
        }
        }
        return nullptr;
    }
};

TEST_P(RefusalTest, IsRefusedWithItsCodeTheConnectionClosedAndNoByteChanged)
{
    const QString path = file(QStringLiteral("Data.add"));
    // Must live until openExisting has been tried, as destroying it releases the lock. It is null
    // in the other cases.
    const std::unique_ptr<Connection> locker = prepare(path);
    const QByteArray before = sha256(path);
    const bool existed = QFileInfo::exists(path);
    const bool walBefore = QFileInfo::exists(path + QStringLiteral("-wal"));

    // Starts out open on another database, so the checks below also show that a refusal does not
    // leave the connection on its former file.
    Connection c = create(QStringLiteral("other.db"));
    try {
        c.openExisting(path, checks());
        ADD_FAILURE() << "opened";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.primaryCode(), GetParam().primaryCode) << e.what();
        EXPECT_TRUE(e.message().contains(path)) << e.what();
    }
    EXPECT_FALSE(c.isOpen());
    EXPECT_TRUE(c.path().isEmpty());
    EXPECT_EQ(sha256(path), before);
    EXPECT_EQ(QFileInfo::exists(path), existed);
    // A -wal may exist beforehand, as with the locked file, so its presence is compared and not
    // simply expected to be false.
    EXPECT_EQ(QFileInfo::exists(path + QStringLiteral("-wal")), walBefore);
    // Undoes ReadOnlyBits, since some platforms do not delete a file without write permission.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// NOTADB also stands for sound databases that are not the expected one, as with the missing table
// and the foreign collation. A file of zero bytes gets it too, although SQLite itself takes such a
// file for an empty database.
INSTANTIATE_TEST_SUITE_P(
    DamagedFiles, RefusalTest,
    ::testing::Values(RefusalCase{"Missing", Damage::Missing, SQLITE_CANTOPEN},
                      RefusalCase{"Folder", Damage::Folder, SQLITE_CANTOPEN},
                      RefusalCase{"ZeroBytes", Damage::ZeroBytes, SQLITE_NOTADB},
                      RefusalCase{"HeaderCutShort", Damage::HeaderCutShort, SQLITE_CORRUPT},
                      RefusalCase{"RandomBytes", Damage::RandomBytes, SQLITE_NOTADB},
                      RefusalCase{"CutMidPage", Damage::CutMidPage, SQLITE_CORRUPT},
                      RefusalCase{"CutToFewerPages", Damage::CutToFewerPages, SQLITE_CORRUPT},
                      RefusalCase{"ThreePagesOverwritten", Damage::ThreePagesOverwritten, SQLITE_CORRUPT},
                      RefusalCase{"ReadOnlyBits", Damage::ReadOnlyBits, SQLITE_READONLY},
                      RefusalCase{"LockedPastTheTimeout", Damage::Locked, SQLITE_BUSY},
                      RefusalCase{"RequiredTableMissing", Damage::RequiredTableMissing, SQLITE_NOTADB},
                      RefusalCase{"IndexUnderAnUnknownCollation", Damage::IndexUnderAnUnknownCollation,
                                  SQLITE_NOTADB}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// ---- Healthy files --------------------------------------------------------------

TEST_F(OpenExistingTest, AHealthyFileOpensForWorkAndAFileInRollbackModeIsSwitchedToWal)
{
    const QString wal = makeDatabase(QStringLiteral("wal.add"));
    const QString rollback = makeDatabase(QStringLiteral("rollback.add"));
    // Leaving WAL is recorded in the file, and the temporary connection closes at the end of the
    // statement, before the loop opens the file again.
    Connection(rollback).exec(QStringLiteral("PRAGMA journal_mode=DELETE"));

    for (const QString& path : {wal, rollback}) {
        SCOPED_TRACE(path.toStdString());
        Connection c;
        c.openExisting(path, checks());
        EXPECT_TRUE(c.isOpen());
        EXPECT_EQ(c.path(), path);
        EXPECT_FALSE(c.isReadOnly());
        EXPECT_EQ(scalar(c, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        // Statement journals and work tables stay in memory.
        EXPECT_EQ(scalar(c, QStringLiteral("PRAGMA temp_store")).toInt(), 2);
        // A negative cache_size counts KiB, a positive one pages.
        EXPECT_EQ(scalar(c, QStringLiteral("PRAGMA main.cache_size")).toInt(), -Connection::kPageCacheKiB);
        c.exec(QStringLiteral("INSERT INTO Data (ID, Txt) VALUES (5000, 'Čaj')"));
        // UPPER_SK is not built into SQLite, so this also shows that openExisting registers the
        // program's own functions.
        EXPECT_EQ(scalar(c, QStringLiteral("SELECT UPPER_SK(Txt) FROM Data WHERE ID = 5000")).toString(),
                  QStringLiteral("ČAJ"));
    }
    // Without checks any database file will do.
    Connection plain;
    plain.openExisting(wal);
    // The 3000 rows made at the start and row 5000 inserted in the loop.
    EXPECT_EQ(count(plain, QStringLiteral("Data")), 3001);
}

TEST_F(OpenExistingTest, ACurrentFileIsOpenedAndReadWithNoByteWritten)
{
    const QString path = makeDatabase(QStringLiteral("current.add"));
    // Stamps the file before the hash is taken, so the opening below has no reason to do so.
    Connection(path).markIndexesCurrent();
    // Another connection keeps pages in the -wal that no checkpoint has moved yet.
    Connection other(path);
    // This connection has to stay open to the end: closing the last one would checkpoint the -wal
    // into the file and change both measures.
    other.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0; UPDATE Data SET Txt = 'iný' WHERE ID = 1"));
    const QByteArray before = sha256(path);
    const qint64 walBefore = fileSize(path + QStringLiteral("-wal"));
    ASSERT_GT(walBefore, 0);

    {
        // The inner block closes c before the comparison, so closing is held to the same rule as
        // opening.
        Connection c;
        c.openExisting(path, checks());
        EXPECT_TRUE(c.indexesCurrent());
        EXPECT_EQ(count(c, QStringLiteral("Data")), 3000);
        // The new text is still just in the -wal, so reading it proves that the log is not passed
        // over.
        EXPECT_EQ(scalar(c, QStringLiteral("SELECT Txt FROM Data WHERE ID = 1")).toString(), QStringLiteral("iný"));
        // Temporary tables live in a database of their own, so even this write must not touch the
        // file.
        c.exec(QStringLiteral("CREATE TEMP TABLE \"#Praca\" (a TEXT); DROP TABLE temp.\"#Praca\""));
    }
    EXPECT_EQ(sha256(path), before);
    EXPECT_EQ(fileSize(path + QStringLiteral("-wal")), walBefore);
}

TEST_F(OpenExistingTest, AnEmptyFileOpenedForWorkStaysEmptyAndCreateMakesItADatabase)
{
    const QString path = file(QStringLiteral("empty.add"));
    QFile(path).open(QIODevice::WriteOnly);
    {
        // ReadWrite accepts the empty file but must not write a header into it; that is left to
        // Create below.
        Connection c(path, OpenMode::ReadWrite);
        EXPECT_TRUE(c.isOpen());
    }
    EXPECT_EQ(fileSize(path), 0);

    Connection c(path, OpenMode::Create);
    EXPECT_EQ(scalar(c, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_GT(fileSize(path), 0);
}

TEST_F(OpenExistingTest, IndexesAreCurrentOnlyUnderTheProgramsCollationVersion)
{
    const struct {
        const char* name;
        qint64 userVersion;
        bool current;
    } cases[] = {
        {"new file", 0, false},
        {"the program's version", db::collationVersion(), true},
        {"another version", qint64(db::collationVersion()) + 1, false},
    };
    const QString path = makeDatabase(QStringLiteral("versions.add"));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The same file serves all the cases, so this overwrites the version that
        // markIndexesCurrent left in the previous pass.
        Connection(path).exec(QStringLiteral("PRAGMA user_version = %1").arg(k.userVersion));
        Connection c;
        c.openExisting(path);
        EXPECT_EQ(c.indexesCurrent(), k.current);
        c.markIndexesCurrent();
        EXPECT_TRUE(c.indexesCurrent());
        EXPECT_EQ(scalar(c, QStringLiteral("PRAGMA user_version")).toLongLong(), db::collationVersion());
    }
}

} // namespace
