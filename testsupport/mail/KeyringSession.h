#pragma once
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

namespace mailtest {

// A desktop keyring of its own for a test: a private session bus
// (dbus-daemon --session --fork) and gnome-keyring-daemon with its secrets
// component, unlocked, under a HOME of its own. Both ended by their process
// ids when the object goes. The test's own process never connects to the
// bus: the program runs against it in a child process (environment()).
class KeyringSession {
public:
    explicit KeyringSession(const QString& folder);
    ~KeyringSession();
    KeyringSession(const KeyringSession&) = delete;
    KeyringSession& operator=(const KeyringSession&) = delete;

    // Empty when the keyring answers on the bus; else why not.
    QString failure() const { return failure_; }
    QString home() const { return home_; }
    QString busAddress() const { return address_; }
    // The environment of a process that uses this keyring.
    QProcessEnvironment environment() const;

private:
    QString home_;
    QString address_;
    qint64 busPid_ = 0;
    std::unique_ptr<QProcess> keyring_;
    QString failure_;
};

// The environment of a process without any session bus, HOME as given.
QProcessEnvironment withoutBus(const QString& home);

// Runs the test executable itself with only the given test, in env; its
// output, with its exit code on the first line.
QString runTestInChild(const QString& testName, const QProcessEnvironment& env, int* exitCode);

} // namespace mailtest
