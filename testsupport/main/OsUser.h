#pragma once
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <climits>
#include <functional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Other OS users of the machine, for the tests of an installation that the
// members of a group share (root only: the tests switch user IDs).
namespace testsupport {

// Runs step in a child process with user ID uid, gid as its only group and
// mask as its umask; returns what step returned, INT_MIN when the child
// could not become that user or died, and INT_MIN + 1 when step threw. The
// child touches files and databases only: it runs no event loop.
inline int runAs(uid_t uid, gid_t gid, mode_t mask, const std::function<int()>& step)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return INT_MIN;
    const pid_t pid = ::fork();
    if (pid < 0)
        return INT_MIN;
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (::setgroups(1, &gid) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(5);
        ::umask(mask);
        int answer = INT_MIN + 1;
        try {
            answer = step();
        } catch (...) {
        }
        if (::write(pipeFds[1], &answer, sizeof answer) != sizeof answer)
            ::_exit(6);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    int answer = INT_MIN;
    if (::read(pipeFds[0], &answer, sizeof answer) != sizeof answer)
        answer = INT_MIN;
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return answer;
}

// What an administrator does for an office (the README's set-up): the
// folder and everything in it given to group, read and write for the
// group, nothing for others, folders set-group-ID. False when it failed.
inline bool shareWithGroup(const QString& folder, gid_t group)
{
    const auto share = [group](const QString& path, bool isFolder) {
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || S_ISLNK(st.st_mode))
            return S_ISLNK(st.st_mode);
        const mode_t mode = isFolder ? (st.st_mode & 0770) | 02770 : (st.st_mode & 0770) | 0660;
        return ::chown(native.constData(), uid_t(-1), group) == 0 && ::chmod(native.constData(), mode) == 0;
    };
    if (!share(folder, true))
        return false;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!share(path, it.fileInfo().isDir() && !it.fileInfo().isSymLink()))
            return false;
    }
    return true;
}

// What in folder is not the group's as an office's installation needs it:
// each file not 0660 or not of group, each folder not 2770 or not of group,
// as "<path> <mode> <group>" relative to folder. Names that skip() accepts
// are left out.
inline QStringList notTheGroups(const QString& folder, gid_t group,
                                const std::function<bool(const QString&)>& skip = {})
{
    QStringList faults;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(folder.size() + 1);
        if (skip && skip(relative))
            continue;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        const mode_t want = S_ISDIR(st.st_mode) ? 02770 : 0660;
        if ((st.st_mode & 07777) != want || st.st_gid != group)
            faults << QStringLiteral("%1 %2 %3").arg(relative).arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')).arg(st.st_gid);
    }
    return faults;
}

// The first ```sh block of the README after the line heading (a "## " or
// "### " title); empty when there is none.
inline QString readmeBlock(const QString& readme, const QString& heading)
{
    QFile file(readme);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    qsizetype i = lines.indexOf(heading);
    if (i < 0)
        return {};
    while (++i < lines.size() && lines[i] != QLatin1String("```sh"))
        if (lines[i].startsWith(QLatin1String("## ")))
            return {};
    QStringList block;
    while (++i < lines.size() && lines[i] != QLatin1String("```"))
        block << lines[i];
    return block.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Runs script with bash in folder; true when it ended with 0, else false and
// its output in why.
inline bool runShell(const QString& script, const QString& folder, QString* why = nullptr)
{
    QProcess bash;
    bash.setWorkingDirectory(folder);
    bash.setProcessChannelMode(QProcess::MergedChannels);
    bash.start(QStringLiteral("bash"), {QStringLiteral("-euc"), script});
    const bool ended = bash.waitForFinished(120000);
    const QString output = QString::fromUtf8(bash.readAll());
    if (why)
        *why = output;
    return ended && bash.exitStatus() == QProcess::NormalExit && bash.exitCode() == 0;
}

// Where the README's office set-up puts things, moved below a test's folder.
struct Office {
    QString programs;      // /opt/marlit
    QString programFolder; // /srv/ucto, $MARLIT_HOME
    QString launcher;      // /usr/local/bin/marlit
};

// The README's office set-up ("### An office: one program folder for a
// group"), its shell block run by root as it stands, with only its places
// moved: /opt/marlit, /srv/ucto and /usr/local/bin/marlit into office's
// paths, build/bin/ to buildBin, the group uctaren to group by number, and
// the lines that add the group and its members left out (the members are
// user IDs of nobody). True when it ran through, else false and why.
inline bool layOutOffice(const QString& readme, const QString& buildBin, const Office& office, gid_t group,
                         QString* why)
{
    QString script = readmeBlock(readme, QStringLiteral("### An office: one program folder for a group"));
    if (script.isEmpty()) {
        if (why)
            *why = QStringLiteral("no set-up block in ") + readme;
        return false;
    }
    QStringList kept;
    for (const QString& line : script.split(QLatin1Char('\n')))
        if (!line.startsWith(QLatin1String("groupadd")) && !line.startsWith(QLatin1String("usermod")))
            kept << line;
    script = kept.join(QLatin1Char('\n'));
    script.replace(QStringLiteral("/usr/local/bin/marlit"), office.launcher);
    script.replace(QStringLiteral("/opt/marlit"), office.programs);
    script.replace(QStringLiteral("/srv/ucto"), office.programFolder);
    script.replace(QStringLiteral("build/bin/"), buildBin + QLatin1Char('/'));
    script.replace(QStringLiteral("uctaren"), QString::number(group));
    return runShell(script, QFileInfo(office.programFolder).absolutePath(), why);
}

} // namespace testsupport
