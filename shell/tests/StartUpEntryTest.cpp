#include "Marlit2014U.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Each test keeps its lock in a temporary folder of its own.
class StartUpEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hadTmp_ = qEnvironmentVariableIsSet("TMPDIR");
        oldTmp_ = qgetenv("TMPDIR");
        ASSERT_TRUE(tmp_.isValid());
        qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
    }
    void TearDown() override
    {
        if (hadTmp_)
            qputenv("TMPDIR", oldTmp_);
        else
            qunsetenv("TMPDIR");
    }

    QTemporaryDir tmp_;

private:
    bool hadTmp_ = false;
    QByteArray oldTmp_;
};

TEST_F(StartUpEntryTest, SecondCopyEndsAtOnce)
{
    EXPECT_EQ(instanceLockFile(), QDir(tmp_.path()).filePath(QStringLiteral("WINMarlit2013")));
    std::unique_ptr<QLockFile> first = lockSingleInstance();
    ASSERT_TRUE(first);
    EXPECT_FALSE(lockSingleInstance());

    // The entry gives up before it makes an application or a window.
    char name[] = "Marlit2014";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(runMarlit2014(1, argv), 0);

    first.reset();
    EXPECT_TRUE(lockSingleInstance());
}

TEST_F(StartUpEntryTest, LockOfACopyThatEndedWithoutReleasingItIsTakenOver)
{
    const QString file = instanceLockFile();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A copy that ends without releasing its lock.
        QLockFile lock(file);
        lock.setStaleLockTime(0);
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(file));

    EXPECT_TRUE(lockSingleInstance());
}

} // namespace
