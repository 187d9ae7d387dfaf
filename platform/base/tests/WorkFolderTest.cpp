#include "FileOps.h"
#include "KilledRun.h"
#include "WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;

namespace {

const QString kPredpona = QStringLiteral("Database2-");

// Writes a file, its folders made; throws on failure (also in a child).
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write");
}

QStringList folders(const QString& parent)
{
    return QDir(parent).entryList({kPredpona + QLatin1Char('*')},
                                  QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// A working folder is held by its lock file from its first moment while the
// object lives, and goes with everything in it when the object goes.
TEST(WorkFolder, HeldWhileItLivesAndGoneWithItsContents)
{
    QTemporaryDir dir;
    QString path;
    {
        WorkFolder work(dir.path(), kPredpona);
        ASSERT_TRUE(work.isValid());
        path = work.path();
        EXPECT_EQ(folders(dir.path()), QStringList{QFileInfo(path).fileName()});
        put(path + QStringLiteral("/udaje/12345678/Master/Master.add"), "kópia");
        FileLock other;
        EXPECT_FALSE(other.tryLock(path + QStringLiteral("/.zamok")));
        EXPECT_TRUE(removeAbandonedWorkFolders(dir.path(), kPredpona).isEmpty());
        EXPECT_TRUE(QFileInfo(path + QStringLiteral("/udaje/12345678/Master/Master.add")).isFile());
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(folders(dir.path()).isEmpty());
}

// Folders of runs killed midway go; a folder another running process works
// in, one held through another open file description, one without its lock
// file (not known to be a working folder), one the caller keeps and a link
// stay, and what a link leads to is not touched.
TEST(WorkFolder, OnlyFoldersNobodyHoldsAreRemoved)
{
    QTemporaryDir dir;
    const QString parent = dir.path();
    const auto killed = [&parent] {
        const QStringList before = folders(parent);
        EXPECT_TRUE(testsupport::killedRun([&parent] {
            auto* work = new WorkFolder(parent, kPredpona);
            put(work->path() + QStringLiteral("/udaje/12345678/Master/Master.add"), "kópia");
        }));
        QStringList after = folders(parent);
        for (const QString& name : before)
            after.removeAll(name);
        EXPECT_EQ(after.size(), 1);
        return parent + QLatin1Char('/') + after.value(0);
    };
    const QString zabity = killed();
    const QString ponechany = killed();
    ASSERT_TRUE(QFileInfo(zabity + QStringLiteral("/udaje/12345678/Master/Master.add")).isFile());

    const QStringList predBehom = folders(parent);
    testsupport::ChildRun beh([&parent] {
        WorkFolder work(parent, kPredpona);
        put(work.path() + QStringLiteral("/udaje/Master.add"), "iný proces");
        testsupport::ChildRun::pause();
    });
    ASSERT_TRUE(beh.paused());
    QStringList behove = folders(parent);
    for (const QString& name : predBehom)
        behove.removeAll(name);
    ASSERT_EQ(behove.size(), 1);
    const QString vBehu = parent + QLatin1Char('/') + behove.first();

    const WorkFolder drzany(parent, kPredpona);
    put(parent + QStringLiteral("/Database2-stary/12345678/Master/Master.add"), "staršia verzia");
    // A link to a folder of a killed run elsewhere.
    QTemporaryDir inde;
    ASSERT_TRUE(testsupport::killedRun([&inde] {
        auto* cudzi = new WorkFolder(inde.path(), kPredpona);
        put(cudzi->path() + QStringLiteral("/a.txt"), "a");
    }));
    const QStringList cudzie = folders(inde.path());
    ASSERT_EQ(cudzie.size(), 1);
    ASSERT_TRUE(QFile::link(inde.filePath(cudzie.first()), parent + QStringLiteral("/Database2-odkaz")));

    EXPECT_EQ(removeAbandonedWorkFolders(parent, kPredpona, {ponechany}), QStringList{zabity});

    QStringList zostali = {QFileInfo(ponechany).fileName(), QFileInfo(vBehu).fileName(),
                           QFileInfo(drzany.path()).fileName(), QStringLiteral("Database2-odkaz"),
                           QStringLiteral("Database2-stary")};
    zostali.sort();
    EXPECT_EQ(folders(parent), zostali);
    EXPECT_TRUE(QFileInfo(vBehu + QStringLiteral("/udaje/Master.add")).isFile());
    EXPECT_TRUE(QFileInfo(inde.filePath(cudzie.first()) + QStringLiteral("/a.txt")).isFile());
    EXPECT_TRUE(QFileInfo(parent + QStringLiteral("/Database2-stary/12345678/Master/Master.add")).isFile());

    // The other process ends its run and removes its folder itself.
    EXPECT_TRUE(beh.finish());
    EXPECT_FALSE(QFileInfo::exists(vBehu));
}
