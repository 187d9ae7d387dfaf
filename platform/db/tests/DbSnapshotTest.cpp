/*
 * Exercises copying a SQLite database, alone or inside a folder, while it is being written,
 * damaged or tampered with. The tests build a source in the fixture's temporary folder, arrange a
 * fault there, call the copy and then compare folder listings, file bytes and rows. Success is
 * judged by opening the copy, refusal by the error's code and message and by nothing having
 * changed on disk. Listings taken as "before" therefore have to come after the fault is arranged
 * and before the copy is called. The last test works through a path hook that runs inside the
 * copy, and has to remove it again before it ends.
 */
#include "DbError.h"
#include "DbFolderSnapshot.h"
#include "DbSnapshot.h"
#include "DbTestSupport.h"
#include "SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <ostream>
#include <sqlite3.h>

using db::Connection;
using db::OpenMode;

namespace {

// Sorted by name, so two listings compare directly. Hidden brings in dot files such as a temporary
// copy, and System brings in links that point nowhere, which Qt otherwise leaves out.
QStringList listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A file that is absent or can't be opened gives the same empty array as an empty file, so callers
// that care about the difference also compare listings.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SnapshotTest : public DbTest {
protected:
    // A WAL database whose committed rows still lie in its -wal, with an index
    // under the Slovak collation.
    Connection makeSource(int rows)
    {
        Connection c = create(QStringLiteral("zdroj.add"));
        c.exec(QStringLiteral("CREATE TABLE tbOrg (ID INTEGER PRIMARY KEY, Nazov TEXT);"
                              "CREATE INDEX ixNazov ON tbOrg (Nazov COLLATE SLOVAK);"));
        // The recursion counts from 1 to rows, so 300 gives IDs 1 to 300 in the new table. The
        // first SELECT has no condition, so even 0 would insert one row.
        c.execute(db::Statement{QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                               "INSERT INTO tbOrg (Nazov) SELECT 'Čučoriedka ' || i FROM n"),
                                {rows},
                                {}});
        // Handed back open on purpose of the -wal: SQLite folds the log into the main file and
        // removes it when the last connection closes, which is what callers get with
        // makeSource(10).close().
        return c;
    }
};

enum class SourceState { OpenWithUncommittedWrite, Closed };

class SnapshotCopy : public SnapshotTest, public ::testing::WithParamInterface<SourceState> {};

TEST_P(SnapshotCopy, HoldsExactlyTheCommittedRowsInOneFile)
{
    Connection source = makeSource(300);
    Connection writer;
    if (GetParam() == SourceState::OpenWithUncommittedWrite) {
        // With an empty -wal the rows would already be in the main file, and the case would not
        // show that the copy reads the log.
        ASSERT_GT(QFileInfo(file(QStringLiteral("zdroj.add-wal"))).size(), 0);
        writer.open(file(QStringLiteral("zdroj.add")));
        // IMMEDIATE takes the write lock at once. The transaction is left open, and writer lives
        // to the end of the test, so the copy is made while these changes are pending.
        writer.exec(QStringLiteral("BEGIN IMMEDIATE; DELETE FROM tbOrg WHERE ID < 100;"
                                   "INSERT INTO tbOrg (Nazov) VALUES ('nepotvrdené');"));
    } else {
        source.close();
    }

    const QString target = file(QStringLiteral("kopia.add"));
    db::snapshotDatabase(file(QStringLiteral("zdroj.add")), target);

    // Listed before the copy is opened, so that anything found here was left by the snapshot. The
    // prefix lets the source's own -wal and -shm pass; a leftover temporary name fails.
    const QStringList beside = listing(dir.path());
    EXPECT_TRUE(beside.contains(QStringLiteral("kopia.add")));
    for (const QString& name : beside)
        EXPECT_TRUE(name.startsWith(QStringLiteral("zdroj.add")) || name == QStringLiteral("kopia.add"))
            << name.toStdString();
    // Header bytes 18 and 19: 1 is the rollback journal, 2 would be WAL.
    const QByteArray header = readFile(target).left(20);
    // Stops here if the copy is absent or too short, since the next lines index into the array.
    ASSERT_EQ(header.size(), 20);
    EXPECT_EQ(header[18], 1);
    EXPECT_EQ(header[19], 1);

    Connection copy(target, OpenMode::ReadOnly);
    // Had the pending transaction leaked in, 99 deleted rows and one added would make this 202.
    EXPECT_EQ(count(copy, QStringLiteral("tbOrg")), 300);
    // Also compares the index with its table, so the rows must still be in order under the Slovak
    // collation in the copy.
    EXPECT_EQ(scalar(copy, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(scalar(copy, QStringLiteral("SELECT count(*) FROM tbOrg WHERE Nazov = 'nepotvrdené'")).toInt(), 0);
    copy.close();
    // A second look, now that a reader has opened and closed the copy: it must still be one file
    // with nothing beside it.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-shm")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-journal")));
}

INSTANTIATE_TEST_SUITE_P(Db, SnapshotCopy,
                         ::testing::Values(SourceState::OpenWithUncommittedWrite, SourceState::Closed),
                         [](const auto& info) {
                             return info.param == SourceState::Closed ? std::string("SourceClosed")
                                                                      : std::string("SourceBeingWritten");
                         });

enum class Fault {
    ExistingTarget,
    DanglingLinkAtTarget,
    MissingSource,
    MissingTargetFolder,
    SourceNoDatabase,
    DamagedPageChecked
};

// One refusal: the fault to arrange, the SQLite primary result code the error must carry, and
// whether the copy is asked to check its result.
struct FaultCase {
    const char* label;
    Fault fault;
    int primaryCode;
    // Off unless a case sets it, so the other refusals have to come from the copying itself and
    // not from the check.
    bool quickCheck = false;
};

// googletest finds this by argument lookup; without it a failing case would be shown as the raw
// bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.label; }

class SnapshotRefusal : public SnapshotTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SnapshotRefusal, LeavesEverythingAsItWas)
{
    // Not const, because some faults are made by pointing one of the two paths somewhere else.
    QString source = file(QStringLiteral("zdroj.add"));
    QString target = file(QStringLiteral("kopia.add"));
    makeSource(10).close();
    switch (GetParam().fault) {
    // The braces end the QFile's life at the break, which flushes its buffered bytes to disk
    // before the folder is listed and the copy runs. The other cases that write a file rely on the
    // same.
    case Fault::ExistingTarget: {
        QFile existing(target);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("predošlá kópia");
        break;
    }
    case Fault::DanglingLinkAtTarget:
        // The link is at the target and its destination does not exist. An exists() test follows
        // links and would call this name free, while the listing still shows it.
        ASSERT_TRUE(QFile::link(file(QStringLiteral("nikde")), target));
        break;
    case Fault::MissingSource:
        source = file(QStringLiteral("chyba.add"));
        break;
    case Fault::MissingTargetFolder:
        target = file(QStringLiteral("chyba/kopia.add"));
        break;
    case Fault::SourceNoDatabase: {
        source = file(QStringLiteral("text.add"));
        QFile text(source);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        // A whole page of text, without the header string a SQLite file begins with, so it is
        // refused as not a database and not as damaged.
        text.write(QByteArray(4096, 'x'));
        break;
    }
    case Fault::DamagedPageChecked: {
        // The last page (a leaf of the table or its index) overwritten: the
        // pages copy as they are, the check of the copy finds it.
        QFile damaged(source);
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        const qint64 page = 4096;
        // Three pages at least, so the last one can't be page 1. Overwriting page 1 would destroy
        // the header and give SQLITE_NOTADB where this case expects SQLITE_CORRUPT.
        ASSERT_GE(damaged.size(), 3 * page);
        damaged.seek(damaged.size() - page);
        damaged.write(QByteArray(page, char(0x5a)));
        break;
    }
    }
    // Taken with the fault in place. Where the target already exists this holds the earlier copy's
    // bytes; in the other cases it is empty.
    const QStringList before = listing(dir.path());
    const QByteArray targetBytes = readFile(target);

    try {
        db::snapshotDatabase(source, target, GetParam().quickCheck);
        FAIL() << "copied";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.primaryCode(), GetParam().primaryCode) << e.message().toStdString();
        // Several faults share one code, so the message must also name one of the two paths.
        EXPECT_TRUE(e.message().contains(source) || e.message().contains(target)) << e.message().toStdString();
    }
    QStringList after = listing(dir.path());
    // A WAL source that was read gets its -wal and -shm beside it.
    if (GetParam().fault == Fault::DamagedPageChecked)
        after.removeIf([](const QString& name) { return name == "zdroj.add-wal" || name == "zdroj.add-shm"; });
    EXPECT_EQ(after, before);
    EXPECT_EQ(readFile(target), targetBytes);
}

// The same damaged pages copy without a word when nobody checks them: the
// check is what finds them.
TEST_F(SnapshotTest, DamagedPageCopiesUnchecked)
{
    const QString source = file(QStringLiteral("zdroj.add"));
    makeSource(10).close();
    QFile damaged(source);
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    damaged.seek(damaged.size() - 4096);
    damaged.write(QByteArray(4096, char(0x5a)));
    // Closed by hand, since the object lives on to the end of the test and its buffered page must
    // be on disk before the copy reads it.
    damaged.close();
    db::snapshotDatabase(source, file(QStringLiteral("kopia.add")));
    // Sizes are compared and not bytes, because the headers differ: the source is marked as WAL
    // and its copy as using a rollback journal.
    EXPECT_EQ(readFile(file(QStringLiteral("kopia.add"))).size(), readFile(source).size());
}

INSTANTIATE_TEST_SUITE_P(
    Db, SnapshotRefusal,
    ::testing::Values(FaultCase{"ExistingTarget", Fault::ExistingTarget, SQLITE_CANTOPEN},
                      FaultCase{"DanglingLinkAtTarget", Fault::DanglingLinkAtTarget, SQLITE_CANTOPEN},
                      FaultCase{"MissingSource", Fault::MissingSource, SQLITE_CANTOPEN},
                      FaultCase{"MissingTargetFolder", Fault::MissingTargetFolder, SQLITE_CANTOPEN},
                      FaultCase{"SourceNoDatabase", Fault::SourceNoDatabase, SQLITE_NOTADB},
                      FaultCase{"DamagedPageChecked", Fault::DamagedPageChecked, SQLITE_CORRUPT, true}),
    [](const auto& info) { return std::string(info.param.label); });

// A folder copy that takes what it is told to: damaged databases, handed to
// the caller, come as their bytes with their journals; others stay out.
TEST_F(SnapshotTest, FolderCopyTakesUnsoundDatabasesAsTheirBytes)
{
    const QString org = file(QStringLiteral("12345678"));
    ASSERT_TRUE(QDir().mkpath(org + QStringLiteral("/Master")));
    // Stays open during both folder copies, so this database is copied while in use.
    Connection good(org + QStringLiteral("/Master/Master.add"), OpenMode::Create);
    good.exec(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
    const QByteArray text(5000, 't');
    const QByteArray wal("nie je to wal");
    // Three files: text under a database's name, a journal beside it that is no real journal, and
    // a note to be left out.
    for (const auto& [name, bytes] : {std::pair{"/zly.add", text}, std::pair{"/zly.add-wal", wal},
                                      std::pair{"/poznamka.txt", QByteArray("iné")}}) {
        QFile f(org + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const QString target = file(QStringLiteral("kopia"));
    ASSERT_TRUE(QDir().mkpath(target));

    db::FolderSnapshotOptions options;
    // Both callbacks get paths relative to the copied folder, as "zly.add". Since "zly.add-wal"
    // does not end in ".add", it is not taken for a database itself.
    options.isDatabase = [](const QString& relative) { return relative.endsWith(QStringLiteral(".add")); };
    options.include = [](const QString& relative, bool) { return relative != QStringLiteral("poznamka.txt"); };
    options.quickCheck = true;
    QStringList told;
    // Records the path and code, as "zly.add 26" for SQLITE_NOTADB, and returns true to have the
    // bytes taken as they are.
    options.unsoundDatabase = [&told](const QString& relative, const db::Error& e) {
        told << relative + QStringLiteral(" ") + QString::number(e.primaryCode());
        return true;
    };
    db::copyFolderWithSnapshots(org, target, options);

    // Exactly one entry: the handler was called once for the damaged file and not for the sound
    // Master.add.
    EXPECT_EQ(told, QStringList{QStringLiteral("zly.add %1").arg(SQLITE_NOTADB)});
    // The copy lands in a subfolder of the target that bears the source folder's name.
    const QString copy = target + QStringLiteral("/12345678");
    EXPECT_EQ(readFile(copy + QStringLiteral("/zly.add")), text);
    EXPECT_EQ(readFile(copy + QStringLiteral("/zly.add-wal")), wal);
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("/poznamka.txt")));
    Connection snapshot(copy + QStringLiteral("/Master/Master.add"), OpenMode::ReadOnly);
    EXPECT_EQ(count(snapshot, QStringLiteral("t")), 1);
    snapshot.close();
    // A sound database arrives as a snapshot in one file, so its journal is not brought along as
    // that of zly.add is.
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("/Master/Master.add-wal")));

    // Without a handler the damage ends the copy.
    options.unsoundDatabase = {};
    const QString again = file(QStringLiteral("znova"));
    ASSERT_TRUE(QDir().mkpath(again));
    EXPECT_THROW(db::copyFolderWithSnapshots(org, again, options), db::Error);
}

} // namespace

// Another member swaps the copy's temporary file for a link to his own
// database just before it is renamed into place: the copy is refused naming
// what stands at the temporary name, nothing stands at the target, and his
// database is as it was.
TEST_F(SnapshotTest, ATemporaryNameSwappedBeforeTheRenameIsRefused)
{
    // Owner and group may both write to the folder, which is what lets another member replace
    // names in it.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                      | QFileDevice::WriteGroup | QFileDevice::ExeGroup));
    makeSource(10).close();
    QTemporaryDir outside;
    const QString his = outside.filePath(QStringLiteral("jeho.add"));
    {
        // The block closes this connection before the file's bytes are recorded for the comparison
        // at the end.
        Connection c(his, OpenMode::Create);
        c.exec(QStringLiteral("CREATE TABLE jeho (y);"));
    }
    const QByteArray hisBytes = readFile(his);
    const QString target = file(QStringLiteral("kopia.add"));
    // Empty until the hook has made its swap. That keeps the hook to one swap and later proves
    // that it took place.
    QString swapped;
    platform::testing::setPathHook([&](const char* stage, const QString& path) {
        if (!swapped.isEmpty() || QByteArray(stage) != "rename" || path != target)
            return;
        const QStringList found = QDir(dir.path()).entryList({QStringLiteral(".kopia.add.tmp-*")},
                                                             QDir::Files | QDir::Hidden | QDir::System);
        // Without exactly one candidate the hook does nothing, swapped stays empty and the check
        // after the copy fails.
        if (found.size() != 1)
            return;
        swapped = dir.filePath(found.first());
        // The real temporary file is moved aside first, because a link can't be made at a name
        // that is taken.
        QFile::rename(swapped, swapped + QStringLiteral(".odlozeny"));
        QFile::link(his, swapped);
    });
    try {
        db::snapshotDatabase(file(QStringLiteral("zdroj.add")), target);
        // Unlike FAIL(), this does not return from the test, so the hook below is still removed.
        ADD_FAILURE() << "copied";
    } catch (const db::Error& e) {
        // ELOOP is what Linux reports when a path opened with O_NOFOLLOW turns out to be a link.
        EXPECT_EQ(e.refusedErrno(), ELOOP) << e.message().toStdString();
        EXPECT_EQ(e.refusedFile(), swapped) << e.message().toStdString();
    }
    // The hook holds references to this test's locals, so it must be gone before they are.
    platform::testing::setPathHook({});
    EXPECT_FALSE(swapped.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));
    // exists() follows links and is false for one that points nowhere, so a link left at the
    // target needs its own test.
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(readFile(his), hisBytes);
}
