/*
 * Starts a private D-Bus session bus with a gnome-keyring-daemon on it, and builds environments
 * that point child processes at that bus or at none. The constructor works in order: folders, bus,
 * keyring, then polling until the secrets name is owned. The first step to fail leaves its reason
 * in failure_ and returns without an exception, so the destructor still ends what did start. A
 * test checks failure() first, then hands environment() or withoutBus() to runTestInChild(), which
 * starts this same executable again with one test selected.
 */
#include "KeyringSession.h"
#include "WaitLimit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/types.h>

namespace mailtest {

namespace {

// Overwrites or removes what env inherited from the user's desktop, so a program started with it
// keeps its files below home. With home /tmp/t/home the runtime folder is /tmp/t/home/run. Only
// that folder is created here; the data, config and cache paths are just named.
void privateFolders(QProcessEnvironment& env, const QString& home)
{
    const QString runtime = QDir(home).filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    // The XDG base directory rules want the runtime folder open to its owner alone, mode 0700,
    // whatever the umask gave it.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(home).filePath(QStringLiteral(".cache")));
    // Programs may pick a keyring backend by the desktop's name, find the user's own keyring
    // through GNOME_KEYRING_CONTROL, or open a window on the display, so none of these may be
    // passed on.
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    env.remove(QStringLiteral("DESKTOP_SESSION"));
    env.remove(QStringLiteral("KDE_FULL_SESSION"));
    env.remove(QStringLiteral("GNOME_KEYRING_CONTROL"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
}

} // namespace

KeyringSession::KeyringSession(const QString& folder) : home_(QDir(folder).filePath(QStringLiteral("home")))
{
    QDir().mkpath(home_);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    privateFolders(env, home_);

    QProcess bus;
    bus.setProcessEnvironment(env);
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--fork"), QStringLiteral("--print-address=1"),
               QStringLiteral("--print-pid=1")});
    // With --fork the started process exits as soon as the daemon runs in the background, so
    // waiting for its end does not wait for the bus itself.
    if (!bus.waitForFinished(testsupport::kWaitLimitMs) || bus.exitCode() != 0) {
        failure_ = QStringLiteral("dbus-daemon: ") + bus.errorString() + QString::fromUtf8(bus.readAllStandardError());
        return;
    }
    // The two print options put the address on the first line and the daemon's pid on the second.
    const QStringList lines = QString::fromUtf8(bus.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() < 2) {
        failure_ = QStringLiteral("dbus-daemon gave no address and pid");
        return;
    }
    address_ = lines.at(0).trimmed();
    // Text that is no number gives 0, which the destructor takes as no bus to signal.
    busPid_ = lines.at(1).trimmed().toLongLong();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);

    keyring_ = std::make_unique<QProcess>();
    keyring_->setProcessEnvironment(env);
    keyring_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    keyring_->setStandardOutputFile(QProcess::nullDevice());
    // --foreground keeps the daemon as this QProcess's own child, so that state() and terminate()
    // act on the daemon itself.
    keyring_->start(QStringLiteral("gnome-keyring-daemon"),
                    {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                     QStringLiteral("--components=secrets")});
    if (!keyring_->waitForStarted(testsupport::kWaitLimitMs)) {
        failure_ = QStringLiteral("gnome-keyring-daemon: ") + keyring_->errorString();
        return;
    }
    // The login keyring's password, made up for this test.
    keyring_->write("kluc-testu");
    keyring_->waitForBytesWritten(testsupport::kWaitLimitMs);
    // The daemon reads the password from its standard input up to the end of input, so the channel
    // has to be closed before it can unlock. No newline is sent, as it would count as part of the
    // password.
    keyring_->closeWriteChannel();

    // The secrets service has its name on the bus once the keyring answers.
    bool ready = false;
    QString state;
    const QDeadlineTimer limit(testsupport::kWaitLimitMs);
    while (!ready && !limit.hasExpired() && keyring_->state() == QProcess::Running) {
        QProcess ask;
        ask.setProcessEnvironment(env);
        // The question goes to the bus driver, not to the secrets service, so asking does not make
        // the bus start a service of that name.
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--dest=org.freedesktop.DBus"),
                   QStringLiteral("--print-reply"), QStringLiteral("/org/freedesktop/DBus"),
                   QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:org.freedesktop.secrets")});
        ask.waitForFinished(testsupport::kWaitLimitMs);
        const QByteArray reply = ask.readAll();
        ready = reply.contains("boolean true");
        // Kept from the latest round only, to show in failure_ what the bus last said and whether
        // the keyring still ran.
        state = QStringLiteral(" (%1, keyring %2)")
                    .arg(QString::fromUtf8(reply + ask.readAllStandardError()).simplified(),
                         keyring_->state() == QProcess::Running ? QStringLiteral("running") : QStringLiteral("ended"));
        // Also the pause between two rounds: it returns false after 50 ms while the keyring runs,
        // and true as soon as it ends.
        if (!ready && keyring_->waitForFinished(50))
            break; // the keyring ended: it will not come up
    }
    if (!ready)
        failure_ = QStringLiteral("the keyring did not come up on the private bus") + state;
}

KeyringSession::~KeyringSession()
{
    // keyring_ is null when the bus failed first. The keyring goes before the bus it is connected
    // to, with SIGTERM first and SIGKILL only if that runs out of time.
    if (keyring_ && keyring_->state() != QProcess::NotRunning) {
        keyring_->terminate();
        if (!keyring_->waitForFinished(testsupport::kWaitLimitMs)) {
            keyring_->kill();
            keyring_->waitForFinished(testsupport::kWaitLimitMs);
        }
    }
    // The forked bus is no child of a QProcess here, so it can only be signalled by pid. The check
    // matters: kill() with pid 0 would signal the test's whole process group.
    if (busPid_ > 0)
        ::kill(static_cast<pid_t>(busPid_), SIGTERM);
}

QProcessEnvironment KeyringSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    privateFolders(env, home_);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    return env;
}

// The address is set to a socket path that nothing here creates, rather than removed: without the
// variable a D-Bus library may look for a bus by other means.
QProcessEnvironment withoutBus(const QString& home)
{
    QDir().mkpath(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    privateFolders(env, home);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + QDir(home).filePath(QStringLiteral("no-bus")));
    return env;
}

// The exit code goes out through exitCode, which must not be null; -1 stands for a child that
// crashed or ran out of time. Disabled tests are run too, so a test that makes sense only in such
// a child can be marked disabled and still be started from here.
QString runTestInChild(const QString& testName, const QProcessEnvironment& env, int* exitCode)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + testName, QStringLiteral("--gtest_also_run_disabled_tests")});
    const bool ended = child.waitForFinished(testsupport::kWaitLimitMs);
    if (!ended)
        child.kill(), child.waitForFinished(testsupport::kWaitLimitMs);
    *exitCode = ended && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return QString::fromUtf8(child.readAll());
}

} // namespace mailtest
