#include "FileAccess.h"
#include "SaveFile.h"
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

// Every writer leaves 0660 less the umask, on a new file and on one it
// replaces or appends to, whatever mode that had (readable by everyone, or
// the owner's alone).
TEST(FileAccess, AWrittenFileGetsTheSharedMode)
{
    using Write = std::function<void(const QString&)>;
    const Write save = [](const QString& p) { saveFile(p, "nový obsah\r\n"); };
    const Write rewrite = [](const QString& p) { rewriteFile(p, QStringLiteral("nový obsah")); };
    const Write append = [](const QString& p) { appendLine(p, QStringLiteral("ďalší riadok")); };
    const Write saveFileObject = [](const QString& p) {
        SaveFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("export\r\n");
        ASSERT_TRUE(f.commit());
    };
    const struct {
        const char* name;
        Write write;
    } writers[] = {{"save", save}, {"rewrite", rewrite}, {"append", append}, {"SaveFile", saveFileObject}};
    const struct {
        mode_t umask;
        mode_t after;
    } umasks[] = {{022, 0640}, {0, 0660}, {007, 0660}, {077, 0600}};
    const mode_t befores[] = {0 /* no file yet */, 0644, 0666, 0604, 0600};

    QTemporaryDir dir;
    for (const auto& u : umasks)
        for (const auto& w : writers)
            for (const mode_t before : befores) {
                const QString name = QStringLiteral("%1-%2-%3").arg(QString::fromLatin1(w.name)).arg(u.umask, 3, 8, QLatin1Char('0')).arg(before, 4, 8, QLatin1Char('0'));
                SCOPED_TRACE(name.toStdString());
                const Umask umask(u.umask);
                const QString path = dir.filePath(name);
                if (before)
                    makeFile(path, before);
                w.write(path);
                EXPECT_EQ(modeOf(path), u.after);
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
