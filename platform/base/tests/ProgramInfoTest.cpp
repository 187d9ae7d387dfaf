#include "ProgramInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Puts MARLIT_HOME back as it was.
class HomeGuard {
public:
    HomeGuard() : had_(qEnvironmentVariableIsSet("MARLIT_HOME")), value_(qgetenv("MARLIT_HOME")) {}
    ~HomeGuard()
    {
        if (had_)
            qputenv("MARLIT_HOME", value_);
        else
            qunsetenv("MARLIT_HOME");
    }

private:
    bool had_;
    QByteArray value_;
};

} // namespace

// The folder follows the variable each time it changes, a relative one
// from the working folder of the moment, and paths are joined to it.
TEST(ProgramInfoTest, TheFolderFollowsTheHomeVariableAndPathsJoinIt)
{
    HomeGuard guard;
    QTemporaryDir a, b;
    ASSERT_TRUE(a.isValid() && b.isValid());

    qputenv("MARLIT_HOME", a.path().toLocal8Bit());
    EXPECT_EQ(platform::programFolder(), QDir::cleanPath(a.path()));
    EXPECT_EQ(platform::programPath(QStringLiteral("INI/Settings.ini")),
              QDir::cleanPath(a.path()) + QStringLiteral("/INI/Settings.ini"));
    EXPECT_EQ(platform::programPath(QStringLiteral("/etc/x.ini")), QStringLiteral("/etc/x.ini"));

    qputenv("MARLIT_HOME", (b.path() + QStringLiteral("/")).toLocal8Bit());
    EXPECT_EQ(platform::programFolder(), QDir::cleanPath(b.path()));
    EXPECT_EQ(platform::programPath(QStringLiteral("INI")), QDir::cleanPath(b.path()) + QStringLiteral("/INI"));

    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(a.path()));
    qputenv("MARLIT_HOME", "sub");
    EXPECT_EQ(platform::programFolder(), QDir::cleanPath(a.path() + QStringLiteral("/sub")));
    ASSERT_TRUE(QDir::setCurrent(b.path()));
    EXPECT_EQ(platform::programFolder(), QDir::cleanPath(b.path() + QStringLiteral("/sub")));
    QDir::setCurrent(before);

    qputenv("MARLIT_HOME", a.path().toLocal8Bit());
    EXPECT_EQ(platform::programFolder(), QDir::cleanPath(a.path()));
}

// What ships with the programs is read beside the executable, at its real
// path, whatever MARLIT_HOME names; a test names another folder through the
// testing hook (taken at its real path too) and gets the executable's back.
TEST(ProgramInfoTest, TheShippedFolderIsTheExecutablesWhateverTheHomeVariable)
{
    HomeGuard guard;
    QTemporaryDir home, other;
    ASSERT_TRUE(home.isValid() && other.isValid());
    const QString executables = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();

    for (const QByteArray& value : {QByteArray(), home.path().toLocal8Bit()}) {
        SCOPED_TRACE(value.toStdString());
        if (value.isEmpty())
            qunsetenv("MARLIT_HOME");
        else
            qputenv("MARLIT_HOME", value);
        EXPECT_EQ(platform::shippedFolder(), executables);
        EXPECT_EQ(platform::shippedPath(QStringLiteral("SQL/sql1.sql")), executables + QStringLiteral("/SQL/sql1.sql"));
    }
    EXPECT_EQ(platform::programFolder(), QFileInfo(home.path()).canonicalFilePath());

    const QString link = home.filePath(QStringLiteral("dodane"));
    ASSERT_TRUE(QFile::link(other.path(), link));
    platform::testing::setShippedFolder(link);
    EXPECT_EQ(platform::shippedFolder(), QFileInfo(other.path()).canonicalFilePath());
    EXPECT_EQ(platform::programFolder(), QFileInfo(home.path()).canonicalFilePath());
    platform::testing::setShippedFolder(QString());
    EXPECT_EQ(platform::shippedFolder(), executables);
}
