#include "FileAccess.h"
#include "TextFile.h"
#include "FileModes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

using testsupport::modeOf;
using testsupport::setMode;
using testsupport::Umask;

namespace {

void makeFile(const QString& path, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << path.toStdString();
    f.write("stary obsah\r\n");
    f.close();
    ASSERT_TRUE(setMode(path, mode));
}

} // namespace

TEST(FileAccess, RestrictingAddsOthersToTheUmaskAndKeepsTheRest)
{
    const struct {
        mode_t before;
        mode_t after;
    } cases[] = {{022, 027}, {002, 007}, {077, 077}, {0, 007}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        const Umask umask(c.before);
        EXPECT_EQ(currentUmask(), c.before);
        restrictFileAccess();
        EXPECT_EQ(currentUmask(), c.after);

        // What Qt makes from then on.
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a/b")));
        QFile f(dir.filePath(QStringLiteral("a/b/subor.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("a"))), 0777 & ~c.after);
        EXPECT_EQ(modeOf(f.fileName()), 0666 & ~c.after);
    }
}

TEST(FileAccess, SharedFileModeIsOwnerAndGroupLessTheUmask)
{
    const struct {
        mode_t umask;
        mode_t mode;
    } cases[] = {{022, 0640}, {027, 0640}, {002, 0660}, {007, 0660}, {0, 0660}, {077, 0600}};
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.umask);
        const Umask umask(c.umask);
        EXPECT_EQ(sharedFileMode(), c.mode);
        // A file made for its owner alone, as QTemporaryFile makes it.
        const QString path = dir.filePath(QStringLiteral("kopia-%1").arg(c.umask));
        makeFile(path, 0600);
        EXPECT_EQ(setSharedFileMode(path), 0);
        EXPECT_EQ(modeOf(path), c.mode);
    }
    EXPECT_EQ(setSharedFileMode(dir.filePath(QStringLiteral("nie je"))), ENOENT);
}

// Whatever the umask, a file the program writes keeps its owner's and
// group's bits and gives nothing to others.
TEST(FileAccess, AWrittenFileLosesOtherAccess)
{
    const Umask umask(0);
    using Write = std::function<void(const QString&)>;
    const Write save = [](const QString& p) { saveFile(p, "nový obsah\r\n"); };
    const Write rewrite = [](const QString& p) { rewriteFile(p, QStringLiteral("nový obsah")); };
    const Write append = [](const QString& p) { appendLine(p, QStringLiteral("ďalší riadok")); };
    const struct {
        const char* name;
        mode_t before; // 0: no file yet
        Write write;
        mode_t after;
    } cases[] = {
        {"save0644", 0644, save, 0640},
        {"save0666", 0666, save, 0660},
        {"save0604", 0604, save, 0600},
        {"save0600", 0600, save, 0600},
        {"saveNew", 0, save, 0660},
        {"rewrite0664", 0664, rewrite, 0660},
        {"append0646", 0646, append, 0640},
        {"append0640", 0640, append, 0640},
        {"appendNew", 0, append, 0660},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        if (c.before)
            makeFile(path, c.before);
        c.write(path);
        EXPECT_EQ(modeOf(path), c.after);
    }
}

TEST(FileAccess, ALinkInTheFilesPlaceIsNotFollowed)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("cudzi.txt"));
    makeFile(target, 0644);
    const QString link = dir.filePath(QStringLiteral("odkaz.txt"));
    ASSERT_TRUE(QFile::link(target, link));

    dropOtherAccess(link);
    EXPECT_EQ(modeOf(target), mode_t(0644));
    dropOtherAccess(dir.filePath(QStringLiteral("nie je")));
}
