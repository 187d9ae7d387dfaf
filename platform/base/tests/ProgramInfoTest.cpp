#include "ProgramInfo.h"

#include <QDir>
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
