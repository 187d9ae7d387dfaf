// Where a path's links are followed: in a folder only its owner (this user
// or root) may write, its owner put them there; in one the group or others
// may write, another member could have, and nothing is reached through one,
// also when a name is swapped between the check and the use.
#include "SafePath.h"

#include "FileAccess.h"
#include "FileModes.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "SaveFile.h"
#include "TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

using testsupport::setMode;

namespace {

void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

QByteArray readThrough(const QString& path)
{
    const int fd = openPath(path, O_RDONLY);
    if (fd < 0)
        return QByteArray("errno ") + QByteArray::number(errno);
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return QByteArray(buffer, int(qMax<ssize_t>(n, 0)));
}

// The hook of a test, taken away however the test ends.
struct Hook {
    explicit Hook(std::function<void(const char*, const QString&)> f) { platform::testing::setPathHook(std::move(f)); }
    ~Hook() { platform::testing::setPathHook({}); }
};

// A program folder of its own, by MARLIT_HOME, for one test.
struct Home {
    explicit Home(const QString& path) : previous(qgetenv("MARLIT_HOME")) { qputenv("MARLIT_HOME", QFile::encodeName(path)); }
    ~Home()
    {
        if (previous.isEmpty())
            qunsetenv("MARLIT_HOME");
        else
            qputenv("MARLIT_HOME", previous);
    }
    QByteArray previous;
};

class SafePathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(outside.isValid());
        secret = outside.filePath(QStringLiteral("tajne"));
        put(secret, "tajné");
        ASSERT_TRUE(setMode(secret, 0600));
    }

    QString at(const QString& relative) const { return home.filePath(relative); }

    QTemporaryDir home;
    QTemporaryDir outside;
    Home env{home.path()};
    QString secret;
};

} // namespace

// A folder on the way that is a link: refused where the group may write,
// followed where only its owner may.
TEST_F(SafePathTest, ALinkOnTheWayIsFollowedOnlyWhereItsOwnerPutIt)
{
    put(outside.filePath(QStringLiteral("INI/DBConn.ini")), "[ConnectPath]\r\n");
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("INI")), at(QStringLiteral("INI"))));
    const QString file = at(QStringLiteral("INI/DBConn.ini"));

    ASSERT_TRUE(setMode(home.path(), 0700));
    EXPECT_EQ(readThrough(file), QByteArray("[ConnectPath]\r\n"));
    EXPECT_EQ(realPath(file), QFileInfo(outside.filePath(QStringLiteral("INI/DBConn.ini"))).canonicalFilePath());

    ASSERT_TRUE(setMode(home.path(), 02770));
    EXPECT_EQ(readThrough(file), QByteArray("errno ") + QByteArray::number(ELOOP));
    EXPECT_EQ(refusedPath(file), at(QStringLiteral("INI")));
    int err = 0;
    EXPECT_TRUE(realPath(file, &err).isEmpty());
    EXPECT_EQ(err, ELOOP);
    // The sentence names the link, and a write is refused the same way.
    EXPECT_EQ(unsafeToWrite(file), ELOOP);
    const QString text = cannotWriteText(file, ELOOP);
    EXPECT_TRUE(text.startsWith(at(QStringLiteral("INI")) + QStringLiteral(" je odkaz"))) << text.toStdString();
    try {
        saveFile(file, "nové");
        ADD_FAILURE() << "saved";
    } catch (const InOutError& e) {
        EXPECT_EQ(e.refusalCode(), QStringLiteral("078"));
    }
    EXPECT_EQ(bytesOf(outside.filePath(QStringLiteral("INI/DBConn.ini"))), QByteArray("[ConnectPath]\r\n"));
}

// The sticky bit keeps another member from removing or renaming what is
// not his in a folder the group may write, but he may still put a link of
// his own there: such a folder is no owner's alone, and a link in it is not
// followed, whoever owns the folder.
TEST_F(SafePathTest, ALinkInAStickyFolderOthersMayWriteIsNotFollowed)
{
    put(outside.filePath(QStringLiteral("INI/DBConn.ini")), "[ConnectPath]\r\n");
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("INI")), at(QStringLiteral("INI"))));
    const QString file = at(QStringLiteral("INI/DBConn.ini"));
    for (const mode_t mode : {mode_t(03770), mode_t(01777), mode_t(01730)}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(setMode(home.path(), mode));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(home.path()).constData(), &st), 0);
        EXPECT_FALSE(isTrustedFolder(st));
        EXPECT_EQ(readThrough(file), QByteArray("errno ") + QByteArray::number(ELOOP));
        EXPECT_EQ(refusedPath(file), at(QStringLiteral("INI")));
    }
    // Only its owner may write it, the sticky bit or not: followed.
    ASSERT_TRUE(setMode(home.path(), 01700));
    EXPECT_EQ(readThrough(file), QByteArray("[ConnectPath]\r\n"));
}

// A second name of another file where the group may write: not read.
TEST_F(SafePathTest, ASecondNameIsNotReadWhereTheGroupMayWrite)
{
    ASSERT_TRUE(setMode(home.path(), 02770));
    const QString name = at(QStringLiteral("ErrorLogFile.log"));
    ASSERT_EQ(::link(QFile::encodeName(secret).constData(), QFile::encodeName(name).constData()), 0);
    EXPECT_EQ(readThrough(name), QByteArray("errno ") + QByteArray::number(EMLINK));
    try {
        appendLine(name, QStringLiteral("riadok"));
        ADD_FAILURE() << "appended";
    } catch (const InOutError& e) {
        EXPECT_EQ(e.refusalCode(), QStringLiteral("078"));
    }
    EXPECT_EQ(bytesOf(secret), QByteArray("tajné"));
}

// The program folder reached through a link (moved to another disk, a
// versioned folder): taken at its real path, it works as any other.
TEST_F(SafePathTest, TheProgramFolderThroughALinkWorks)
{
    QTemporaryDir above;
    ASSERT_TRUE(setMode(above.path(), 02770)); // even where the link lies in a group's folder
    const QString link = above.filePath(QStringLiteral("ucto"));
    ASSERT_TRUE(QFile::link(home.path(), link));
    ASSERT_TRUE(setMode(home.path(), 02770));
    const Home through(link);
    EXPECT_EQ(programFolder(), QFileInfo(home.path()).canonicalFilePath());
    EXPECT_EQ(programFolderAsGiven(), link);
    put(at(QStringLiteral("INI/Settings.ini")), "[A]\r\n");
    for (const QString& spelled : {programPath(QStringLiteral("INI/Settings.ini")),
                                   link + QStringLiteral("/INI/Settings.ini")}) {
        SCOPED_TRACE(spelled.toStdString());
        const QByteArray bytes = "[A]\r\nb=" + spelled.toUtf8() + "\r\n";
        EXPECT_NO_THROW(saveFile(spelled, bytes));
        EXPECT_EQ(readThrough(spelled), bytes);
    }
    EXPECT_EQ(realPath(link + QStringLiteral("/INI/Settings.ini")), programPath(QStringLiteral("INI/Settings.ini")));
}

// A name swapped for a link at the moment between judging a file and
// opening it: the file judged is the one opened.
TEST_F(SafePathTest, ANameSwappedAfterTheCheckIsNotFollowed)
{
    ASSERT_TRUE(setMode(home.path(), 02770));
    const QString file = at(QStringLiteral("INI/DBConn.ini"));
    put(file, "náš");
    const QString aside = at(QStringLiteral("INI/odlozene"));
    int swaps = 0;
    const Hook hook([&](const char* stage, const QString& path) {
        if (QByteArray(stage) == "open" && path == file && swaps++ == 0) {
            ASSERT_EQ(::rename(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()), 0);
            ASSERT_TRUE(QFile::link(secret, file));
        }
    });
    EXPECT_EQ(readThrough(file), QByteArray("náš"));
    EXPECT_EQ(swaps, 1);
}

// A folder swapped for a link just before it is opened on the way.
TEST_F(SafePathTest, AFolderSwappedOnTheWayIsRefused)
{
    ASSERT_TRUE(setMode(home.path(), 02770));
    put(at(QStringLiteral("INI/DBConn.ini")), "náš");
    put(outside.filePath(QStringLiteral("INI/DBConn.ini")), "cudzí");
    const Hook hook([&](const char* stage, const QString& path) {
        if (QByteArray(stage) == "walk" && path == at(QStringLiteral("INI"))
            && !QFileInfo(path).isSymLink()) {
            ASSERT_TRUE(QDir(home.path()).rename(QStringLiteral("INI"), QStringLiteral("INI.old")));
            ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("INI")), path));
        }
    });
    EXPECT_EQ(readThrough(at(QStringLiteral("INI/DBConn.ini"))), QByteArray("errno ") + QByteArray::number(ELOOP));
    try {
        saveFile(at(QStringLiteral("INI/DBConn.ini")), "nový");
        ADD_FAILURE() << "saved";
    } catch (const InOutError& e) {
        EXPECT_EQ(e.refusalCode(), QStringLiteral("078"));
    }
    EXPECT_EQ(bytesOf(outside.filePath(QStringLiteral("INI/DBConn.ini"))), QByteArray("cudzí"));
}

// A folder's removal during which another member swaps a folder inside for
// a link to his own private folder: the link goes, his files stay.
TEST_F(SafePathTest, ARemovalNeverFollowsAFolderSwappedForALink)
{
    ASSERT_TRUE(setMode(home.path(), 02770));
    const QString work = at(QStringLiteral("Database/.obnova-abc123"));
    put(work + QStringLiteral("/udaje/12345678/Master/Master.add"), "master");
    put(work + QStringLiteral("/udaje/12345678/WivoDB2024/WivoDB2024.add"), "rok");
    const QString victim = outside.filePath(QStringLiteral("sukromne"));
    put(victim + QStringLiteral("/a.txt"), "a");
    put(victim + QStringLiteral("/b/c.txt"), "c");
    const QString swapped = work + QStringLiteral("/udaje/12345678");
    bool done = false;
    const Hook hook([&](const char* stage, const QString& path) {
        if (QByteArray(stage) == "remove" && path == work + QStringLiteral("/udaje") && !done) {
            done = true;
            ASSERT_TRUE(QDir().rename(swapped, at(QStringLiteral("Database/presunute"))));
            ASSERT_TRUE(QFile::link(victim, swapped));
        }
    });
    EXPECT_EQ(removeTree(work), 0);
    EXPECT_TRUE(done);
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_EQ(bytesOf(victim + QStringLiteral("/a.txt")), QByteArray("a"));
    EXPECT_EQ(bytesOf(victim + QStringLiteral("/b/c.txt")), QByteArray("c"));
}

// A save killed midway leaves its temporary file; the next save of the same
// file removes it once nobody holds it. A failed or cancelled save leaves
// none.
TEST_F(SafePathTest, TheTemporaryFileOfAKilledSaveGoesAtTheNextSave)
{
    const QString file = at(QStringLiteral("INI/Settings.ini"));
    put(file, "[A]\r\n");
    const auto leftover = [&](const char* suffix, qint64 ageSeconds) {
        const QString path = at(QStringLiteral("INI/.Settings.ini.tmp-%1").arg(QLatin1String(suffix)));
        put(path, "napoly");
        const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - ageSeconds, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        return path;
    };
    const QString dead = leftover("mrtvy1", 3600);
    const QString fresh = leftover("cerstv", 1);
    const QString held = leftover("drzany", 3600);
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const QString otherFile = leftover("X", 3600).replace(QStringLiteral(".Settings.ini.tmp-X"),
                                                          QStringLiteral(".Ine.ini.tmp-mrtvy2"));
    put(otherFile, "iný");

    saveFile(file, "[B]\r\n");
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_TRUE(QFileInfo::exists(fresh));   // its writer may only just have made it
    EXPECT_TRUE(QFileInfo::exists(held));    // its writer is at work
    EXPECT_TRUE(QFileInfo::exists(otherFile)); // another file's
    ::close(holder);

    const auto temporaries = [&] {
        QStringList names = QDir(at(QStringLiteral("INI"))).entryList(
            {QStringLiteral(".Settings.ini.tmp-*")}, QDir::Files | QDir::Hidden);
        names.removeAll(QFileInfo(fresh).fileName());
        names.removeAll(QFileInfo(held).fileName());
        return names;
    };
    {
        SaveFile cancelled(file);
        ASSERT_TRUE(cancelled.open(QIODevice::WriteOnly));
        cancelled.write("zrušené");
        cancelled.cancelWriting();
    }
    {
        SaveFile dropped(file);
        ASSERT_TRUE(dropped.open(QIODevice::WriteOnly));
        dropped.write("bez commit");
    }
    {
        // A failing rename: a folder stands at the name now.
        const QString folderFile = at(QStringLiteral("INI/Priecinok.ini"));
        SaveFile failing(folderFile);
        ASSERT_TRUE(failing.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QDir().mkpath(folderFile + QStringLiteral("/x")));
        failing.write("x");
        EXPECT_FALSE(failing.commit());
        EXPECT_TRUE(QDir(at(QStringLiteral("INI")))
                        .entryList({QStringLiteral(".Priecinok.ini.tmp-*")}, QDir::Files | QDir::Hidden)
                        .isEmpty());
    }
    EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(bytesOf(file), QByteArray("[B]\r\n"));
}

// Where only its owner may write, a link at a file's name was put there by
// the owner: a save replaces the file it leads to. Where the group may
// write, the name itself is replaced and what it led to stays.
TEST_F(SafePathTest, ASaveAtALinkReplacesWhatTheRuleSays)
{
    const QString target = outside.filePath(QStringLiteral("Settings.ini"));
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group);
        put(target, "[Stare]\r\n");
        const QString name = at(QStringLiteral("Settings.ini"));
        QFile::remove(name);
        ASSERT_TRUE(QFile::link(target, name));
        ASSERT_TRUE(setMode(home.path(), group ? 02770 : 0700));
        saveFile(name, "[Nove]\r\n");
        EXPECT_EQ(QFileInfo(name).isSymLink(), !group);
        EXPECT_EQ(bytesOf(target), group ? QByteArray("[Stare]\r\n") : QByteArray("[Nove]\r\n"));
        EXPECT_EQ(bytesOf(name), QByteArray("[Nove]\r\n"));
    }
}

// Trust follows who may write a folder: a link in a folder closed to the
// group's and others' writes is followed only when that folder is this
// user's or root's. Another user's such folder is no more trusted than a
// group's: he put the link there.
TEST_F(SafePathTest, ALinkInAnotherUsersFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder of another user needs root";
    put(outside.filePath(QStringLiteral("Ver10/DBUsers.add")), "jeho");
    const QString database = at(QStringLiteral("Database"));
    ASSERT_TRUE(QDir().mkpath(database));
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("Ver10")), database + QStringLiteral("/Ver10")));
    const QString file = database + QStringLiteral("/Ver10/DBUsers.add");
    const struct {
        const char* what;
        uid_t owner;
        bool followed;
    } cases[] = {
        {"root's", 0, true},
        {"another user's", testsupport::unusedUid(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::lchown(QFile::encodeName(database).constData(), c.owner, 0), 0);
        ASSERT_TRUE(setMode(database, 0755));
        EXPECT_EQ(readThrough(file), c.followed ? QByteArray("jeho") : "errno " + QByteArray::number(ELOOP));
        EXPECT_EQ(unsafeToWrite(file), c.followed ? 0 : ELOOP);
        if (!c.followed)
            EXPECT_EQ(refusedPath(file), database + QStringLiteral("/Ver10"));
    }
}

// A folder on the way swapped for a link while a working folder is made in
// it (a restore's, an organisation's new folders): what is made is made in
// the folder that was judged and held, or refused, never where the link
// leads.
TEST_F(SafePathTest, AFolderSwappedWhileAWorkingFolderIsMadeIsNotFollowed)
{
    ASSERT_TRUE(setMode(home.path(), 02770));
    const QString a = at(QStringLiteral("a"));
    const QString b = at(QStringLiteral("a/b"));
    const QString moved = at(QStringLiteral("a.old"));
    const auto swap = [&] {
        ASSERT_TRUE(QDir().rename(a, moved));
        ASSERT_TRUE(QFile::link(outside.path(), a));
    };
    const auto listing = [](const QString& folder) {
        QStringList all;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all << it.next().mid(folder.size());
        all.sort();
        return all;
    };
    enum class Way { FolderAt, Temporary, Folders };
    const struct {
        const char* what;
        Way way;
    } cases[] = {
        {"a folder made in a folder held open", Way::FolderAt},
        {"a working folder", Way::Temporary},
        {"folders made down a path", Way::Folders},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(b));
        ASSERT_TRUE(setMode(a, 02770));
        ASSERT_TRUE(setMode(b, 02770));
        // The member's folder of the same names.
        put(outside.filePath(QStringLiteral("b/jeho")), "jeho");
        const QStringList before = listing(outside.path());
        bool swapped = false;
        const Hook hook([&](const char* stage, const QString& path) {
            // Once a is open on the way to b.
            if (!swapped && QByteArray(stage) == "walk" && path == b) {
                swapped = true;
                swap();
            }
        });
        switch (c.way) {
        case Way::FolderAt: {
            OpenFolder folder;
            ASSERT_EQ(folder.open(b), 0);
            EXPECT_TRUE(swapped);
            EXPECT_EQ(makeFolderAt(folder, "c"), 0);
            EXPECT_TRUE(QFileInfo(moved + QStringLiteral("/b/c")).isDir());
            break;
        }
        case Way::Temporary: {
            TemporaryFolder work(b + QStringLiteral("/.obnova-"));
            ASSERT_TRUE(work.isValid()) << work.errorString().toStdString();
            EXPECT_TRUE(swapped);
            EXPECT_EQ(QDir(moved + QStringLiteral("/b")).entryList({QStringLiteral(".obnova-*")},
                                                                  QDir::Dirs | QDir::Hidden).size(),
                      1);
            EXPECT_EQ(work.remove(), 0);
            EXPECT_TRUE(QDir(moved + QStringLiteral("/b")).entryList({QStringLiteral(".obnova-*")},
                                                                    QDir::Dirs | QDir::Hidden).isEmpty());
            break;
        }
        case Way::Folders:
            EXPECT_EQ(makeFolders(b + QStringLiteral("/c/d")), ELOOP);
            EXPECT_TRUE(swapped);
            break;
        }
        EXPECT_EQ(listing(outside.path()), before);
        ASSERT_TRUE(QFile::remove(a));
        ASSERT_TRUE(QDir(moved).removeRecursively());
    }
}
