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

} // namespace

// Another member swaps a save's temporary file for a link (or a second name
// of his own file) before it is renamed into place, or at the very moment
// of the rename: the save reports failure with the sentence naming what
// stands at the temporary name (code 078), and the saved name keeps what it
// held (or stays missing), never the member's link.
TEST(SaveFile, ASwappedTemporaryNameIsRefusedAndTheNameKeepsItsFile)
{
    const struct {
        const char* what;
        bool atRename; // swapped after the save's own check, just before the rename
        bool existing; // the saved name holds a file already
        bool hard;
    } cases[] = {
        {"a link before the commit", false, true, false},
        {"a second name before the commit", false, true, true},
        {"a link at the rename", true, true, false},
        {"a second name at the rename", true, true, true},
        {"a link at the rename of a new file", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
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
        bool done = false;
        const Hook hook([&](const char* stage, const QString& path) {
            if (c.atRename && !done && QByteArray(stage) == "rename" && path == target) {
                done = true;
                swapForLink(swapped, secret, c.hard);
            }
        });
        if (!c.atRename)
            swapForLink(swapped, secret, c.hard);

        EXPECT_FALSE(f.commit());
        EXPECT_EQ(f.systemError(), c.hard ? EMLINK : ELOOP);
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
    }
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
