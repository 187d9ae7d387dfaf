#include "PlatformErrors.h"
#include "SaveFile.h"
#include "FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::modeOf;
using testsupport::setMode;
using testsupport::Umask;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nečitateľný>");
}

void makeFile(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << path.toStdString();
    f.write(bytes);
    f.close();
    ASSERT_TRUE(setMode(path, mode));
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(CopyNewFile, TheCopyHasTheBytesAndTheSharedModeWhateverTheSource)
{
    const Umask umask(022);
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i) // more than one block
        bytes += QByteArray::number(i) + ';';
    QTemporaryDir dir;
    for (const mode_t source : {0644, 0666, 0600, 0755}) {
        SCOPED_TRACE(source);
        const QString from = dir.filePath(QStringLiteral("zdroj-%1").arg(source, 0, 8));
        const QString to = dir.filePath(QStringLiteral("kopia-%1").arg(source, 0, 8));
        makeFile(from, bytes, source);

        platform::copyNewFile(from, to);

        EXPECT_EQ(readAll(to), bytes);
        EXPECT_EQ(modeOf(to), mode_t(0640));
        EXPECT_EQ(modeOf(from), source);
    }
}

TEST(CopyNewFile, AnExistingTargetOrAMissingSourceIsRefusedAndNothingIsLeft)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("zdroj.txt"));
    const QString taken = dir.filePath(QStringLiteral("obsadeny.txt"));
    makeFile(from, "nový", 0640);
    makeFile(taken, "starý", 0600);
    const QStringList before = entries(dir.path());

    const struct {
        QString from;
        QString to;
    } cases[] = {{from, taken}, {dir.filePath(QStringLiteral("nie je.txt")), dir.filePath(QStringLiteral("ciel.txt"))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        try {
            platform::copyNewFile(c.from, c.to);
            ADD_FAILURE() << "copied";
        } catch (const platform::InOutError& e) {
            EXPECT_TRUE(e.message().contains(c.from)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.to)) << e.message().toStdString();
        }
        EXPECT_EQ(entries(dir.path()), before);
    }
    EXPECT_EQ(readAll(taken), QByteArray("starý"));
    EXPECT_EQ(modeOf(taken), mode_t(0600));
}

namespace {

// The hook of a test, taken away however the test ends.
struct Hook {
    explicit Hook(std::function<void(const char*, const QString&)> f) { platform::testing::setPathHook(std::move(f)); }
    ~Hook() { platform::testing::setPathHook({}); }
};

// The temporary file a save of name is writing in folder.
QString temporaryOf(const QString& folder, const QString& name)
{
    const QStringList found = QDir(folder).entryList({QLatin1Char('.') + name + QStringLiteral(".tmp-*")},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    return found.size() == 1 ? QDir(folder).filePath(found.first()) : QString();
}

// What another member of the group does to a save's temporary file: moves
// it aside and puts a link (or a second name) to his own file in its place.
void swapForLink(const QString& temporary, const QString& secret, bool hard)
{
    ASSERT_FALSE(temporary.isEmpty());
    ASSERT_EQ(::rename(QFile::encodeName(temporary).constData(),
                       QFile::encodeName(temporary + QStringLiteral(".odlozeny")).constData()),
              0);
    if (hard)
        ASSERT_EQ(::link(QFile::encodeName(secret).constData(), QFile::encodeName(temporary).constData()), 0);
    else
        ASSERT_TRUE(QFile::link(secret, temporary));
}

// The same with a file of his own, made at the temporary name.
void swapForFile(const QString& temporary)
{
    ASSERT_FALSE(temporary.isEmpty());
    ASSERT_EQ(::rename(QFile::encodeName(temporary).constData(),
                       QFile::encodeName(temporary + QStringLiteral(".odlozeny")).constData()),
              0);
    makeFile(temporary, "jeho", 0660);
}

// A file system that can neither exchange two names nor refuse to replace
// one (a FUSE mount such as bindfs), for as long as the object lives.
struct WithoutExchange {
    explicit WithoutExchange(bool on = true) { platform::testing::setRenameFlagsRefused(on); }
    ~WithoutExchange() { platform::testing::setRenameFlagsRefused(false); }
};

nlink_t linksOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_nlink : 0;
}

} // namespace

// Another member swaps a save's temporary file for a link (or a second name
// of his own file, or a file of his own) before it is renamed into place, or
// at the very moment of the rename, also where the file system cannot
// exchange two names: the save reports failure with the sentence naming
// what stands at the temporary name (code 078), and the saved name keeps
// what it held (or stays missing), never the member's link or file, never
// nothing.
TEST(SaveFile, ASwappedTemporaryNameIsRefusedAndTheNameKeepsItsFile)
{
    enum Swap { Link, SecondName, OwnFile };
    const struct {
        const char* what;
        bool atRename; // swapped after the save's own check, just before the rename
        bool existing; // the saved name holds a file already
        Swap swap;
    } cases[] = {
        {"a link before the commit", false, true, Link},
        {"a second name before the commit", false, true, SecondName},
        {"a link at the rename", true, true, Link},
        {"a second name at the rename", true, true, SecondName},
        {"a file of his own at the rename", true, true, OwnFile},
        {"a link at the rename of a new file", true, false, Link},
        {"a file of his own at the rename of a new file", true, false, OwnFile},
    };
    for (const bool exchange : {true, false}) {
        const WithoutExchange without(!exchange);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(exchange ? "the exchange" : "without the exchange");
            QTemporaryDir dir;
            QTemporaryDir outside;
            ASSERT_TRUE(setMode(dir.path(), 02770));
            const QString secret = outside.filePath(QStringLiteral("tajne"));
            makeFile(secret, "tajné", 0600);
            const QString target = dir.filePath(QStringLiteral("Settings.ini"));
            if (c.existing)
                makeFile(target, "[Stare]\r\n", 0660);

            platform::SaveFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_GT(f.write("[Nove]\r\n"), 0);
            QString swapped = temporaryOf(dir.path(), QStringLiteral("Settings.ini"));
            const auto swap = [&] {
                if (c.swap == OwnFile)
                    swapForFile(swapped);
                else
                    swapForLink(swapped, secret, c.swap == SecondName);
            };
            bool done = false;
            const Hook hook([&](const char* stage, const QString& path) {
                if (c.atRename && !done && QByteArray(stage) == "rename" && path == target) {
                    done = true;
                    swap();
                }
            });
            if (!c.atRename)
                swap();

            EXPECT_FALSE(f.commit());
            EXPECT_EQ(f.systemError(), c.swap == SecondName ? EMLINK : ELOOP);
            EXPECT_TRUE(f.errorString().contains(swapped)) << f.errorString().toStdString();
            EXPECT_EQ(done, c.atRename);
            EXPECT_FALSE(QFileInfo(target).isSymLink());
            if (c.existing)
                EXPECT_EQ(readAll(target), QByteArray("[Stare]\r\n"));
            else
                EXPECT_FALSE(QFileInfo::exists(target));
            // The member's file as it was, still at the name he put it, for
            // the sentence to be true.
            EXPECT_EQ(readAll(secret), QByteArray("tajné"));
            EXPECT_EQ(modeOf(secret), mode_t(0600));
            EXPECT_TRUE(QFileInfo(swapped).isSymLink() || QFileInfo(swapped).isFile());
            if (c.swap == OwnFile)
                EXPECT_EQ(readAll(swapped), QByteArray("jeho"));
            // Nothing of the save is left but what the member moved aside.
            for (const QString& e : entries(dir.path()))
                EXPECT_TRUE(e == QStringLiteral("Settings.ini") || dir.filePath(e) == swapped
                            || dir.filePath(e) == swapped + QStringLiteral(".odlozeny"))
                    << e.toStdString();
        }
    }
}

// Where the file system can neither exchange two names nor refuse to
// replace one (a FUSE mount such as bindfs), the file written takes its
// name all the same, with that one name: a save over a file and of a new
// one, a copy to a new name, and a copy over a file; a copy to a taken name
// is refused and changes nothing. A descriptor the writer keeps is one of
// the file at its name (on a FUSE mount an open file's name that goes
// would stay as a second one).
TEST(SaveFile, WithoutTheExchangeTheFileWrittenTakesItsNameAlone)
{
    const WithoutExchange without;
    QTemporaryDir dir;
    ASSERT_TRUE(setMode(dir.path(), 02770));
    const QString stary = dir.filePath(QStringLiteral("stary.ini"));
    const QString novy = dir.filePath(QStringLiteral("novy.ini"));
    const QString zdroj = dir.filePath(QStringLiteral("zdroj.rpt"));
    const QString kopia = dir.filePath(QStringLiteral("kopia.rpt"));
    makeFile(stary, "[Stare]\r\n", 0660);
    makeFile(zdroj, "šablóna", 0660);
    for (const QString& target : {stary, novy}) {
        SCOPED_TRACE(target.toStdString());
        platform::SaveFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_GT(f.write("[Nove]\r\n"), 0);
        ASSERT_TRUE(f.commit()) << f.errorString().toStdString();
        EXPECT_EQ(readAll(target), QByteArray("[Nove]\r\n"));
        EXPECT_EQ(linksOf(target), nlink_t(1));
    }
    platform::copyNewFile(zdroj, kopia);
    EXPECT_EQ(readAll(kopia), QByteArray("šablóna"));
    EXPECT_EQ(linksOf(kopia), nlink_t(1));
    EXPECT_THROW(platform::copyNewFile(stary, kopia), platform::InOutError);
    EXPECT_EQ(readAll(kopia), QByteArray("šablóna"));
    platform::copyOverFile(stary, kopia);
    EXPECT_EQ(readAll(kopia), QByteArray("[Nove]\r\n"));
    EXPECT_EQ(linksOf(kopia), nlink_t(1));
    const QStringList expected{QStringLiteral("kopia.rpt"), QStringLiteral("novy.ini"), QStringLiteral("stary.ini"),
                               QStringLiteral("zdroj.rpt")};
    EXPECT_EQ(entries(dir.path()), expected);

    // A new name from a file whose descriptor is kept, as a lock file's is.
    platform::OpenFolder folder;
    ASSERT_EQ(folder.open(dir.path()), 0);
    QByteArray temporary;
    const int fd = platform::createTemporaryAt(folder, "zamok", temporary, O_RDWR);
    ASSERT_GE(fd, 0);
    struct stat written {};
    ASSERT_EQ(::fstat(fd, &written), 0);
    EXPECT_EQ(platform::commitTemporaryAt(folder, temporary, "novy.ini", written, false, fd), EEXIST);
    EXPECT_EQ(readAll(novy), QByteArray("[Nove]\r\n"));
    ASSERT_EQ(platform::commitTemporaryAt(folder, temporary, "zamok", written, false, fd), 0);
    struct stat held {};
    struct stat named {};
    ASSERT_EQ(::fstat(fd, &held), 0);
    ASSERT_EQ(::lstat(QFile::encodeName(dir.filePath(QStringLiteral("zamok"))).constData(), &named), 0);
    EXPECT_EQ(held.st_ino, named.st_ino);
    EXPECT_EQ(named.st_nlink, nlink_t(1));
    EXPECT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("zamok"))), QByteArray("x"));
    EXPECT_EQ(entries(dir.path()).size(), expected.size() + 1);
}

// A copy's temporary file swapped for a link at the moment of its rename:
// refused with the sentence (078), and nothing stands at the copy's name.
TEST(CopyNewFile, ASwappedTemporaryNameIsRefused)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    ASSERT_TRUE(setMode(dir.path(), 02770));
    const QString secret = outside.filePath(QStringLiteral("tajne"));
    makeFile(secret, "tajné", 0600);
    const QString from = dir.filePath(QStringLiteral("zdroj.rpt"));
    const QString to = dir.filePath(QStringLiteral("kopia.rpt"));
    makeFile(from, "šablóna", 0640);
    bool done = false;
    const Hook hook([&](const char* stage, const QString& path) {
        if (!done && QByteArray(stage) == "rename" && path == to) {
            done = true;
            swapForLink(temporaryOf(dir.path(), QStringLiteral("kopia.rpt")), secret, false);
        }
    });
    try {
        platform::copyNewFile(from, to);
        ADD_FAILURE() << "copied";
    } catch (const platform::InOutError& e) {
        EXPECT_EQ(e.refusalCode(), QStringLiteral("078")) << e.message().toStdString();
    }
    EXPECT_TRUE(done);
    EXPECT_FALSE(QFileInfo::exists(to));
    EXPECT_FALSE(QFileInfo(to).isSymLink());
    EXPECT_EQ(readAll(secret), QByteArray("tajné"));
}

// The folder of the writer's own that a commit killed midway left where the
// file system cannot exchange names (with the file it was putting in
// place) goes at the next save of that file once it is a minute old; a
// younger one, another file's and one that is not the writer's alone stay.
TEST(SaveFile, AFolderOfACommitKilledMidwayGoesAtTheNextSave)
{
    QTemporaryDir dir;
    ASSERT_TRUE(setMode(dir.path(), 02770));
    const QString target = dir.filePath(QStringLiteral("Settings.ini"));
    const auto left = [&](const QString& name, mode_t mode, qint64 ageSeconds) {
        const QString folder = dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        makeFile(folder + QStringLiteral("/subor"), "napoly", 0600);
        EXPECT_TRUE(setMode(folder, mode));
        const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - ageSeconds, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
        return folder;
    };
    const QString dead = left(QStringLiteral(".Settings.ini.tmp-mrtvy1"), 0700, 3600);
    const QString young = left(QStringLiteral(".Settings.ini.tmp-cerstv"), 0700, 1);
    const QString open = left(QStringLiteral(".Settings.ini.tmp-otvore"), 0770, 3600);
    const QString other = left(QStringLiteral(".Ine.ini.tmp-mrtvy2"), 0700, 3600);

    platform::SaveFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Nove]\r\n");
    ASSERT_TRUE(f.commit());

    EXPECT_FALSE(QFileInfo::exists(dead));
    for (const QString& stays : {young, open, other})
        EXPECT_TRUE(QFileInfo::exists(stays + QStringLiteral("/subor"))) << stays.toStdString();
    EXPECT_EQ(readAll(target), QByteArray("[Nove]\r\n"));
}
