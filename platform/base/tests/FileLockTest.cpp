#include "FileOps.h"
#include "PlatformErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

// A lock made by create is held from its first moment; nobody else takes it
// until its holder lets go, and its contents travel through the lock.
TEST(FileLock, HeldUntilItsHolderLetsGo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral(".zamok"));
    auto holder = std::make_unique<FileLock>();
    holder->create(path);
    EXPECT_TRUE(holder->isLocked());
    // Nothing but the lock file: the temporary name is gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{".zamok"});
    holder->write("/cesta/k/archivu.zip");

    FileLock other;
    EXPECT_FALSE(other.tryLock(path));
    EXPECT_THROW(other.write("x"), InOutError);
    holder.reset();
    ASSERT_TRUE(other.tryLock(path));
    EXPECT_EQ(other.read(), QByteArray("/cesta/k/archivu.zip"));

    // An existing file is never replaced by create.
    FileLock second;
    EXPECT_THROW(second.create(path), InOutError);
}

// A lock that no longer stands at its path holds nothing: missing, removed
// or replaced after it was opened.
TEST(FileLock, OnlyTheFileAtItsPathCounts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral(".zamok"));
    FileLock lock;
    EXPECT_FALSE(lock.tryLock(path));
    EXPECT_FALSE(lock.isLocked());

    {
        FileLock holder;
        holder.create(path);
        // The holder removes its folder's contents, the lock file with them,
        // and a new file takes the name.
        ASSERT_TRUE(QFile::remove(path));
        QFile replacement(path);
        ASSERT_TRUE(replacement.open(QIODevice::WriteOnly));
        replacement.close();
        // The new file is not the held one: it can be locked.
        EXPECT_TRUE(lock.tryLock(path));
        lock.unlock();
    }
    EXPECT_TRUE(lock.tryLock(path));
}
