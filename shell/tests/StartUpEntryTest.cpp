#include "Marlit2014U.h"

#include "FileModes.h"
#include "OsUser.h"
#include "ScriptedMain.h"

#include <QDir>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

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
    QTemporaryDir home_;
    ScopedEnv tmpDir_{"TMPDIR", tmp_.path()};
    ScopedEnv runtimeDir_{"XDG_RUNTIME_DIR", runtime_.path()};
    ScopedEnv homeDir_{"HOME", home_.path()};
};

// A lock the program cannot trust, in the folder it would use: another
// user's file, a link or a folder another member put there (the folder open
// to him for a moment), or no folder of the user's own at all (a home
// folder others may write). The program's main says so in one box with its
// code and ends, instead of ending without a word as a second copy does;
// nothing is written where another user may write.
TEST(StartUpLock, ALockThatCannotBeTrustedIsSaid)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another OS user needs root";
    const uid_t member = testsupport::unusedUid();
    const gid_t group = testsupport::unusedGid();
    QTemporaryDir program;
    ASSERT_TRUE(testsupport::setMode(program.path(), 0755));
    // Made by the member in the runtime folder, opened to him meanwhile.
    const auto planted = [&](const QString& runtime, const std::function<int()>& make) {
        EXPECT_TRUE(testsupport::setMode(runtime, 0777));
        EXPECT_EQ(testsupport::runAs(member, group, 022, make), 0);
        EXPECT_TRUE(testsupport::setMode(runtime, 0700));
    };
    const struct {
        const char* what;
        bool inRuntime; // planted in the runtime folder; else the home folder others may write
        std::function<int(const QByteArray& lock)> make;
        const char* begins;
        const char* code;
    } cases[] = {
        {"another user's file", true, [](const QByteArray& lock) {
             const int fd = ::open(lock.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
             return fd >= 0 && ::write(fd, "1\n", 2) == 2 && ::close(fd) == 0 ? 0 : 1;
         }, "Zámok spustenej kópie programu", "080"},
        {"a link", true, [](const QByteArray& lock) {
             return ::symlink("/tmp/jeho-zamok", lock.constData());
         }, "Zámok spustenej kópie programu", "078"},
        {"a folder", true, [](const QByteArray& lock) {
             return ::mkdir(lock.constData(), 0755);
         }, "Na mieste zámku spustenej kópie programu", "078"},
        {"a home folder others may write", false, {}, "Priečinok ", "080"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir runtime;
        QTemporaryDir home;
        const QString lock = runtime.filePath(QStringLiteral("WINMarlit2013"));
        if (c.inRuntime)
            planted(runtime.path(), [&] { return c.make(QFile::encodeName(lock)); });
        else
            ASSERT_TRUE(testsupport::setMode(home.path(), 0777));
        const QStringList before = testsupport::folderListing(runtime.path());
        QProcessEnvironment env;
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), c.inRuntime ? runtime.path() : QString());
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("TMPDIR"), home.path());

        const testsupport::ScriptedRun run =
            testsupport::runScriptedMain(QStringLiteral(MARLIT2014_SCRIPTED), program.path(), {}, env);

        EXPECT_TRUE(run.ended) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_EQ(run.texts.size(), 1) << run.output.toStdString();
        const QString box = run.shown(QStringLiteral("ErrorBox")).value(0);
        EXPECT_TRUE(box.startsWith(QString::fromUtf8(c.begins))) << box.toStdString();
        if (c.inRuntime)
            EXPECT_TRUE(box.contains(lock)) << box.toStdString();
        else
            EXPECT_TRUE(box.contains(home.path())) << box.toStdString();
        EXPECT_TRUE(box.endsWith(QStringLiteral("Kód riešenia:") + QString::fromLatin1(c.code))) << box.toStdString();
        EXPECT_EQ(testsupport::folderListing(runtime.path()), before);
        if (!c.inRuntime)
            EXPECT_TRUE(QDir(home.path()).isEmpty()) << testsupport::folderListing(home.path()).join(' ').toStdString();
        EXPECT_TRUE(QDir(program.path()).isEmpty());
    }
}

// The lock is each user's own: in the session's runtime folder when it is
// the user's own, else in a folder the program makes for the user alone in
// the home folder; never where another user could make it first.
TEST_F(StartUpEntryTest, LockIsTheUsersOwn)
{
    EXPECT_EQ(instanceLockFile(), QDir(runtime_.path()).filePath(QStringLiteral("WINMarlit2013")));

    const QString own = QDir(home_.path()).filePath(QStringLiteral(".cache/Marlit2014"));
    QTemporaryDir shared; // a runtime folder others may write
    ASSERT_TRUE(testsupport::setMode(shared.path(), 0777));
    for (const QString& session : {QString(), shared.path()}) {
        SCOPED_TRACE(session.toStdString());
        runtimeDir_.set(session);
        EXPECT_EQ(instanceLockFile(), QDir(own).filePath(QStringLiteral("WINMarlit2013")));
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, mode_t(0700));
        EXPECT_EQ(st.st_uid, ::geteuid());
        std::unique_ptr<QLockFile> lock = lockSingleInstance();
        ASSERT_TRUE(lock);
        EXPECT_TRUE(QFileInfo::exists(instanceLockFile()));
        EXPECT_FALSE(lockSingleInstance());
    }
    EXPECT_TRUE(QDir(shared.path()).isEmpty());
    EXPECT_EQ(QDir(tmp_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(shared.path()).fileName()});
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
