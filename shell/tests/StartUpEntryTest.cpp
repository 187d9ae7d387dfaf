#include "Marlit2014U.h"

#include <QDir>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// An environment variable set for a test and put back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value)
        : name_(name)
        , had_(qEnvironmentVariableIsSet(name))
        , old_(qgetenv(name))
    {
        set(value);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    void set(const QString& value) const
    {
        if (value.isNull())
            qunsetenv(name_);
        else
            qputenv(name_, QFile::encodeName(value));
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// Each test keeps its lock in a temporary and a runtime folder of its own.
class StartUpEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        ASSERT_TRUE(runtime_.isValid());
    }

    QTemporaryDir tmp_;
    QTemporaryDir runtime_;
    ScopedEnv tmpDir_{"TMPDIR", tmp_.path()};
    ScopedEnv runtimeDir_{"XDG_RUNTIME_DIR", runtime_.path()};
};

// The lock is each user's own: in the session's runtime folder, or with the
// user's id in its name in the temporary folder when the session has none.
TEST_F(StartUpEntryTest, LockIsTheUsersOwn)
{
    EXPECT_EQ(instanceLockFile(), QDir(runtime_.path()).filePath(QStringLiteral("WINMarlit2013")));

    runtimeDir_.set(QString());
    EXPECT_EQ(instanceLockFile(),
              QDir(tmp_.path()).filePath(QStringLiteral("WINMarlit2013-%1").arg(::getuid())));
    std::unique_ptr<QLockFile> lock = lockSingleInstance();
    ASSERT_TRUE(lock);
    EXPECT_TRUE(QFileInfo::exists(instanceLockFile()));
    // Another user's lock, under the shared name of old, stops nobody.
    lock.reset();
    QLockFile other(QDir(tmp_.path()).filePath(QStringLiteral("WINMarlit2013")));
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_TRUE(lockSingleInstance());
}

TEST_F(StartUpEntryTest, SecondCopyEndsAtOnce)
{
    EXPECT_EQ(instanceLockFile(), QDir(runtime_.path()).filePath(QStringLiteral("WINMarlit2013")));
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

// Qt's standard buttons speak Slovak when its translation is installed; a
// folder without it changes nothing and stops nothing.
TEST(StartUpTranslations, QtsOwnSlovakTexts)
{
    QCoreApplication* app = QCoreApplication::instance();
    ASSERT_NE(app, nullptr);
    const QString yes = QStringLiteral("&Yes");
    auto translatedYes = [&yes] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };

    QTemporaryDir empty;
    EXPECT_FALSE(loadQtTranslations(*app, empty.path()));
    EXPECT_EQ(translatedYes(), yes);

    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_sk.qm")))
        GTEST_SKIP() << "qtbase_sk.qm is not installed (qt6-translations-l10n)";
    ASSERT_TRUE(loadQtTranslations(*app, folder));
    EXPECT_EQ(translatedYes(), QStringLiteral("Án&o"));
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("Án&o"));
        EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Nie"));
        EXPECT_EQ(box.button(QMessageBox::Abort)->text(), QStringLiteral("Prerušiť"));
    }
    for (QTranslator* t : app->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    EXPECT_EQ(translatedYes(), yes);
}

} // namespace
