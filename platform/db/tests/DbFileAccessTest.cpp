// Who may read a database file: its owner and group, never others.
#include "DbError.h"
#include "DbFileUse.h"
#include "DbInternal.h"
#include "DbFolderSnapshot.h"
#include "DbSnapshot.h"
#include "DbTestSupport.h"
#include "FileAccess.h"
#include "FileModes.h"
#include "SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <functional>

#include <sqlite3.h>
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

// In a folder its group may write (an office's program folder), a database
// and its journals are the group's whatever the umask of whoever made or
// opened them, and one an earlier version made for its owner alone gets the
// group's access back when its owner opens it for work.
TEST_F(DbFileAccess, InAGroupsFolderADatabaseAndItsJournalsAreTheGroups)
{
    const gid_t group = ::geteuid() == 0 ? testsupport::unusedGid() : ::getegid();
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), uid_t(-1), group), 0);
    ASSERT_TRUE(setMode(dir.path(), 02770));
    const auto groupOf = [](const QString& p) {
        struct stat st {};
        return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_gid : gid_t(-1);
    };
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(mask);
        const Umask umask(mask);
        const QString path = file(QStringLiteral("novy-%1.add").arg(mask));
        const Connection c = withJournals(QFileInfo(path).fileName());
        for (const char* suffix : {"", "-wal", "-shm"}) {
            EXPECT_EQ(modeOf(path + QLatin1String(suffix)), mode_t(0660)) << suffix;
            EXPECT_EQ(groupOf(path + QLatin1String(suffix)), group) << suffix;
        }
    }
    const Umask umask(077);
    const QString path = file(QStringLiteral("starsi.add"));
    withJournals(QFileInfo(path).fileName()).close();
    ASSERT_TRUE(setMode(path, 0600));
    Connection c;
    c.openExisting(path, db::OpenChecks{{}, false});
    EXPECT_EQ(modeOf(path), mode_t(0660));
}

// A link, or a second name of a file outside, at the database's name or at
// a journal's (SQLite would follow it, and root would give it the
// database's owner): refused before anything is read, the file outside as
// it was.
TEST_F(DbFileAccess, ALinkAtTheFileOrAJournalIsRefused)
{
    // A folder the group may write: another member could have put them.
    ASSERT_TRUE(setMode(dir.path(), 02770));
    QTemporaryDir outside;
    const QString secret = outside.filePath(QStringLiteral("tajne"));
    {
        QFile f(secret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("tajné");
    }
    ASSERT_TRUE(setMode(secret, 0600));
    const QString database = file(QStringLiteral("databaza.add"));
    withJournals(QFileInfo(database).fileName()).close();

    const auto link = [&](const QString& at, bool hard) {
        return hard ? ::link(QFile::encodeName(secret).constData(), QFile::encodeName(at).constData()) == 0
                    : QFile::link(secret, at);
    };
    const struct {
        const char* what;
        QString at;
        bool hard;
    } cases[] = {
        {"a link at the file", file(QStringLiteral("odkaz.add")), false},
        {"a second name at the file", file(QStringLiteral("meno.add")), true},
        {"a link at the -wal", database + QStringLiteral("-wal"), false},
        {"a second name at the -shm", database + QStringLiteral("-shm"), true},
        {"a link at the -journal", database + QStringLiteral("-journal"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(link(c.at, c.hard));
        const QString opened = c.at.endsWith(QStringLiteral(".add")) ? c.at : database;
        // For work, as an existing file, and read-only (the organisation
        // list reads every master so, and SQLite still makes a -shm).
        for (const int how : {0, 1, 2}) {
            Connection connection;
            try {
                if (how == 0)
                    connection.open(opened);
                else if (how == 1)
                    connection.openExisting(opened, db::OpenChecks{{}, false});
                else
                    connection.open(opened, OpenMode::ReadOnly);
                ADD_FAILURE() << "opened " << how;
            } catch (const db::Error& e) {
                EXPECT_EQ(e.code(), SQLITE_CANTOPEN_SYMLINK) << e.message().toStdString();
            }
            EXPECT_FALSE(connection.isOpen());
        }
        // The check whether another program has it open refuses what it
        // would open there, never reporting it free; it opens no -shm (its
        // connection keeps the WAL index in memory).
        if (c.at.endsWith(QStringLiteral("-shm"))) {
            EXPECT_FALSE(db::isFileInUse(opened));
        } else {
            try {
                const bool inUse = db::isFileInUse(opened);
                ADD_FAILURE() << "judged " << inUse;
            } catch (const db::Error& e) {
                EXPECT_EQ(e.refusedErrno(), c.hard ? EMLINK : ELOOP) << e.message().toStdString();
                EXPECT_EQ(e.refusedFile(), c.at);
            }
        }
        EXPECT_EQ(modeOf(secret), mode_t(0600));
        QFile f(secret);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("tajné"));
        ASSERT_EQ(::unlink(QFile::encodeName(c.at).constData()), 0);
    }
}

// A folder of the database's path that is a link (Database/ moved to another
// disk): where only its owner may write the folder holding the link, it is
// followed and every open works; where the group may write it, every open —
// for work, read-only and the check whether it is in use — is refused naming
// the link, the plain reader finds no database there, and nothing is made
// where it leads.
TEST_F(DbFileAccess, AFolderLinkOnTheWayIsFollowedOnlyWhereItsOwnerPutIt)
{
    QTemporaryDir disk;
    ASSERT_TRUE(QDir(disk.path()).mkpath(QStringLiteral("Database")));
    {
        Connection c(disk.filePath(QStringLiteral("Database/databaza.add")), OpenMode::Create);
        c.exec(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
    }
    const QString link = file(QStringLiteral("Database"));
    ASSERT_TRUE(QFile::link(disk.filePath(QStringLiteral("Database")), link));
    const QString path = link + QStringLiteral("/databaza.add");

    ASSERT_TRUE(setMode(dir.path(), 0700));
    {
        Connection work;
        work.openExisting(path, db::OpenChecks{{}, true});
        EXPECT_EQ(scalar(work, QStringLiteral("SELECT x FROM t")).toInt(), 1);
        Connection reading(path, OpenMode::ReadOnly);
        EXPECT_EQ(scalar(reading, QStringLiteral("SELECT x FROM t")).toInt(), 1);
    }
    EXPECT_FALSE(db::isFileInUse(path));
    EXPECT_TRUE(db::hasDatabaseHeader(path));

    ASSERT_TRUE(setMode(dir.path(), 02770));
    const QStringList before = QDir(disk.filePath(QStringLiteral("Database"))).entryList(QDir::Files);
    using Open = std::function<void()>;
    const struct {
        const char* what;
        Open open;
    } opens[] = {
        {"for work", [&] { Connection().openExisting(path, db::OpenChecks{{}, false}); }},
        {"new", [&] { Connection(path, OpenMode::ReadWrite); }},
        {"read-only", [&] { Connection(path, OpenMode::ReadOnly); }},
    };
    for (const auto& o : opens) {
        SCOPED_TRACE(o.what);
        try {
            o.open();
            ADD_FAILURE() << "opened";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.code(), SQLITE_CANTOPEN_SYMLINK) << e.message().toStdString();
            EXPECT_EQ(e.refusedFile(), link);
            EXPECT_EQ(e.refusedErrno(), ELOOP);
        }
    }
    try {
        const bool inUse = db::isFileInUse(path);
        ADD_FAILURE() << "judged " << inUse;
    } catch (const db::Error& e) {
        EXPECT_EQ(e.refusedFile(), link);
        EXPECT_EQ(e.refusedErrno(), ELOOP);
    }
    EXPECT_FALSE(db::hasDatabaseHeader(path));
    EXPECT_EQ(QDir(disk.filePath(QStringLiteral("Database"))).entryList(QDir::Files), before);
}

// A folder swapped for a link while SQLite opens the files of a database
// (its -wal and -shm come after the file itself): every file SQLite opens
// is reached by the rule, so nothing is made or changed where it leads.
TEST_F(DbFileAccess, AFolderSwappedWhileTheEngineOpensIsNotFollowed)
{
    ASSERT_TRUE(setMode(dir.path(), 02770));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("rok")));
    const QString path = file(QStringLiteral("rok/databaza.add"));
    {
        Connection c(path, OpenMode::Create);
        c.exec(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
    }
    QTemporaryDir elsewhere;
    {
        Connection c(elsewhere.filePath(QStringLiteral("databaza.add")), OpenMode::Create);
        c.exec(QStringLiteral("CREATE TABLE cudzia (y);"));
    }
    const QStringList before = QDir(elsewhere.path()).entryList(QDir::Files);
    bool swapped = false;
    platform::testing::setPathHook([&](const char* stage, const QString& p) {
        // Once the file itself is open: the journals are reached by name.
        if (!swapped && QByteArray(stage) == "walk" && p == file(QStringLiteral("rok"))
            && QFileInfo::exists(path + QStringLiteral("-shm"))) {
            swapped = true;
            QDir(dir.path()).rename(QStringLiteral("rok"), QStringLiteral("rok.old"));
            QFile::link(elsewhere.path(), file(QStringLiteral("rok")));
        }
    });
    try {
        Connection c;
        c.openExisting(path, db::OpenChecks{{}, false});
        c.exec(QStringLiteral("INSERT INTO t VALUES (2)"));
    } catch (const db::Error&) {
        // Refused somewhere on the way; where it stops does not matter.
    }
    platform::testing::setPathHook({});
    EXPECT_TRUE(swapped);
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), before);
    Connection check(elsewhere.filePath(QStringLiteral("databaza.add")), OpenMode::ReadOnly);
    EXPECT_EQ(check.tables(), QStringList{QStringLiteral("cudzia")});
}

namespace {

using OpenCall = int (*)(const char*, int, int);
using UnlinkCall = int (*)(const char*);

// SQLite's own open and unlink as they stand (the file-access rule's, or
// the system's without it), with a step of the test run just before each.
struct EngineCalls {
    static inline sqlite3_syscall_ptr open = nullptr;
    static inline sqlite3_syscall_ptr unlink = nullptr;
    static inline std::function<void(const char* call, const QString& path)> before;
};

int openAfterStep(const char* path, int flags, int mode)
{
    if (EngineCalls::before)
        EngineCalls::before("open", QFile::decodeName(path));
    return reinterpret_cast<OpenCall>(EngineCalls::open)(path, flags, mode);
}

int unlinkAfterStep(const char* path)
{
    if (EngineCalls::before)
        EngineCalls::before("unlink", QFile::decodeName(path));
    return reinterpret_cast<UnlinkCall>(EngineCalls::unlink)(path);
}

// Another member's swap at the last moment: after every check of this
// layer, as SQLite itself opens or removes a file. Not the layer's own hook,
// so that the test sees what SQLite's calls do, whatever reaches them.
class BeforeEngineCalls {
public:
    explicit BeforeEngineCalls(std::function<void(const char*, const QString&)> step)
    {
        db::detail::installFileRule();
        vfs_ = sqlite3_vfs_find(nullptr);
        EngineCalls::open = vfs_->xGetSystemCall(vfs_, "open");
        EngineCalls::unlink = vfs_->xGetSystemCall(vfs_, "unlink");
        EngineCalls::before = std::move(step);
        vfs_->xSetSystemCall(vfs_, "open", reinterpret_cast<sqlite3_syscall_ptr>(&openAfterStep));
        vfs_->xSetSystemCall(vfs_, "unlink", reinterpret_cast<sqlite3_syscall_ptr>(&unlinkAfterStep));
    }
    ~BeforeEngineCalls()
    {
        vfs_->xSetSystemCall(vfs_, "open", EngineCalls::open);
        vfs_->xSetSystemCall(vfs_, "unlink", EngineCalls::unlink);
        EngineCalls::before = {};
    }
    BeforeEngineCalls(const BeforeEngineCalls&) = delete;
    BeforeEngineCalls& operator=(const BeforeEngineCalls&) = delete;

private:
    sqlite3_vfs* vfs_ = nullptr;
};

// Every file of folder with what it holds, its mode and owner.
QMap<QString, testsupport::FileState> contents(const QString& folder)
{
    QMap<QString, testsupport::FileState> found;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                      | QDir::NoDotAndDotDot))
        found.insert(name, testsupport::fileState(QDir(folder).filePath(name)));
    return found;
}

} // namespace

// A database's folder swapped for a link to another member's folder just
// as SQLite itself opens the file, its -wal or its -shm, or removes its
// -wal: for work, read-only, the check whether it is in use and ATTACH
// alike. SQLite's own calls go through the rule, so each is refused naming
// the link, and nothing in the member's folder is read, made, changed or
// removed.
TEST_F(DbFileAccess, AFolderSwappedJustAsTheEngineOpensIsNotFollowed)
{
    using Step = std::function<void(const QString& path)>;
    const struct {
        const char* what;
        const char* call;
        const char* suffix; // of the file whose open or removal the swap comes before
        Step step;
        bool refused;
        int nth = 1; // which of SQLite's calls for the file
    } cases[] = {
        // The second open: the first is the header's reader.
        {"for work, the file", "open", "",
         [](const QString& p) { Connection().openExisting(p, db::OpenChecks{{}, false}); }, true, 2},
        {"for work, its -wal", "open", "-wal",
         [](const QString& p) { Connection().openExisting(p, db::OpenChecks{{}, false}); }, true},
        {"for work, its -shm", "open", "-shm",
         [](const QString& p) { Connection().openExisting(p, db::OpenChecks{{}, false}); }, true},
        {"read-only, the file", "open", "",
         [](const QString& p) {
             Connection c(p, OpenMode::ReadOnly);
             c.tables();
         },
         true},
        {"read-only, its -shm", "open", "-shm",
         [](const QString& p) {
             Connection c(p, OpenMode::ReadOnly);
             c.tables();
         },
         true},
        {"whether it is in use, the file", "open", "", [](const QString& p) { db::isFileInUse(p); }, true},
        {"whether it is in use, its -wal", "open", "-wal", [](const QString& p) { db::isFileInUse(p); }, true},
        {"attached, the file", "open", "",
         [](const QString& p) {
             Connection c(QFileInfo(p).absolutePath() + QStringLiteral("/../iny.add"), OpenMode::Create);
             c.attach(p, QStringLiteral("rok"));
             c.tables(QStringLiteral("rok"));
         },
         true},
        {"its -wal removed as the last connection closes", "unlink", "-wal",
         [](const QString& p) {
             Connection c(p);
             c.exec(QStringLiteral("INSERT INTO t VALUES (3)"));
         },
         false},
    };
    ASSERT_TRUE(setMode(dir.path(), 02770));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir outside;
        const QString folder = file(QStringLiteral("rok"));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("rok")));
        const QString path = folder + QStringLiteral("/databaza.add");
        {
            Connection made(path, OpenMode::Create);
            made.exec(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
        }
        {
            // The member's database of the same name, with a -wal beside it.
            Connection his(outside.filePath(QStringLiteral("databaza.add")), OpenMode::Create);
            his.exec(QStringLiteral("CREATE TABLE jeho (y); INSERT INTO jeho VALUES (2);"));
        }
        {
            QFile wal(outside.filePath(QStringLiteral("databaza.add-wal")));
            ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
            wal.write("jeho -wal");
        }
        const auto before = contents(outside.path());
        const QString engineFile = QFileInfo(path).canonicalFilePath() + QLatin1String(c.suffix);
        bool swapped = false;
        int calls = 0;
        {
            const BeforeEngineCalls engine([&](const char* call, const QString& p) {
                if (swapped || QByteArray(call) != c.call || p != engineFile || ++calls < c.nth)
                    return;
                swapped = true;
                QDir(dir.path()).rename(QStringLiteral("rok"), QStringLiteral("rok.old"));
                QFile::link(outside.path(), folder);
            });
            try {
                c.step(path);
                EXPECT_FALSE(c.refused) << "not refused";
            } catch (const db::Error& e) {
                EXPECT_TRUE(c.refused) << e.message().toStdString();
                EXPECT_EQ(e.refusedErrno(), ELOOP) << e.message().toStdString();
                EXPECT_EQ(e.refusedFile(), folder) << e.message().toStdString();
            }
        }
        EXPECT_TRUE(swapped);
        EXPECT_EQ(contents(outside.path()), before);
        ASSERT_TRUE(QFile::remove(folder));
        ASSERT_TRUE(QDir(file(QStringLiteral("rok.old"))).removeRecursively());
        QFile::remove(file(QStringLiteral("iny.add")));
    }
}

// A link another member put at a database's name, or in place of its folder,
// where the group may write: attaching it, asking whether it is in use and
// copying it are each refused naming the link, whether it leads to a
// database or nowhere, never followed, reported free or missing.
TEST_F(DbFileAccess, ALinkAtAnAttachedCheckedOrCopiedPathIsRefusedNamingIt)
{
    ASSERT_TRUE(setMode(dir.path(), 02770));
    QTemporaryDir outside;
    {
        Connection his(outside.filePath(QStringLiteral("databaza.add")), OpenMode::Create);
        his.exec(QStringLiteral("CREATE TABLE jeho (y); INSERT INTO jeho VALUES (2);"));
    }
    const auto before = contents(outside.path());
    Connection main = create(QStringLiteral("hlavna.add"));
    using Use = std::function<void(const QString&)>;
    const struct {
        const char* what;
        Use use;
    } uses[] = {
        {"attached", [&](const QString& p) { main.attach(p, QStringLiteral("iny")); }},
        {"checked for use", [](const QString& p) { db::isFileInUse(p); }},
        {"copied", [&](const QString& p) { db::snapshotDatabase(p, file(QStringLiteral("kopia.add"))); }},
    };
    const struct {
        const char* what;
        QString link;  // made by the member
        QString leads; // to
        QString path;  // the database used
    } links[] = {
        {"a link at the file", file(QStringLiteral("rok.add")), outside.filePath(QStringLiteral("databaza.add")),
         file(QStringLiteral("rok.add"))},
        {"a link at the file leading nowhere", file(QStringLiteral("rok.add")),
         outside.filePath(QStringLiteral("nic.add")), file(QStringLiteral("rok.add"))},
        {"its folder a link", file(QStringLiteral("rok")), outside.path(), file(QStringLiteral("rok/databaza.add"))},
        {"its folder a link, the file not there", file(QStringLiteral("rok")), outside.path(),
         file(QStringLiteral("rok/nic.add"))},
    };
    for (const auto& l : links) {
        SCOPED_TRACE(l.what);
        ASSERT_TRUE(QFile::link(l.leads, l.link));
        for (const auto& u : uses) {
            SCOPED_TRACE(u.what);
            try {
                u.use(l.path);
                ADD_FAILURE() << "used";
            } catch (const db::Error& e) {
                EXPECT_EQ(e.refusedErrno(), ELOOP) << e.message().toStdString();
                EXPECT_EQ(e.refusedFile(), l.link) << e.message().toStdString();
            }
            EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("kopia.add"))));
        }
        EXPECT_EQ(main.tables(QStringLiteral("main")), QStringList());
        EXPECT_EQ(contents(outside.path()), before);
        ASSERT_TRUE(QFile::remove(l.link));
    }
}
