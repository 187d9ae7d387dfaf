/*
 * Finds a folder that neither the group nor others may write, and points the environment at it.
 * The session's folder is only judged, never made; when it fails, the two folders below home are
 * made where missing, each opened through the descriptor of the one above. A failure comes back as
 * a sentence in why, which runtimeFolder extends into the refusal. useRuntimeFolder acts on that
 * result, so it runs second.
 */
#include "RuntimeFolder.h"

#include "FileAccess.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const char kCache[] = ".cache";
const char kOwn[] = "Marlit2014";

QString ownerName(uid_t uid)
{
    if (const struct passwd* pw = ::getpwuid(uid))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(uid);
}

// Why the folder st describes (shown as path) is not this user's own; empty
// when it is. mayBeRoots: a folder of root's passes too (a home folder
// above the one made).
QString notOwn(const struct stat& st, const QString& path, bool mayBeRoots)
{
    // The tests run from kind to owner to mode, and the first that fails gives the sentence. For a
    // folder of this user, mode 0777 is reported as open to anyone, 0775 as open to the group, and
    // 0755 passes.
    const QString shown = QDir::toNativeSeparators(path);
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("%1 nie je priečinok").arg(shown);
    if (st.st_uid != ::geteuid() && !(mayBeRoots && st.st_uid == 0))
        return QStringLiteral("Priečinok %1 patrí používateľovi %2").arg(shown, ownerName(st.st_uid));
    if (st.st_mode & S_IWOTH)
        return QStringLiteral("Priečinok %1 môže meniť ktokoľvek").arg(shown);
    if (st.st_mode & S_IWGRP)
        return QStringLiteral("Priečinok %1 môže meniť skupina").arg(shown);
    return {};
}

// The folder name in the open folder parent (path), made for this user
// alone where missing and judged as opened; its descriptor, or -1 with why.
int ownFolderIn(int parent, const char* name, const QString& path, QString& why)
{
    // A name already taken is no failure here: whatever stands there is opened and judged below
    // like a folder just made.
    if (::mkdirat(parent, name, 0700) != 0 && errno != EEXIST) {
        why = QStringLiteral("Priečinok %1 sa nedá vytvoriť (%2)")
                  .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
        return -1;
    }
    // O_NOFOLLOW turns a link away instead of judging its target. The owner and mode are then read
    // from the descriptor, so a name swapped afterwards cannot change what was judged.
    const int fd = ::openat(parent, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        why = errno == ELOOP || errno == ENOTDIR
            ? QStringLiteral("%1 nie je priečinok").arg(QDir::toNativeSeparators(path))
            : QStringLiteral("Priečinok %1 sa nedá otvoriť (%2)")
                  .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    why = notOwn(st, path, false);
    if (!why.isEmpty()) {
        ::close(fd);
        return -1;
    }
    // The caller owns the descriptor and closes it.
    return fd;
}

QString homeFolder()
{
    QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty())
        if (const struct passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
            home = QFile::decodeName(pw->pw_dir);
    return home.isEmpty() ? QString() : QDir::cleanPath(QDir(home).absolutePath());
}

// "<home>/.cache/Marlit2014", made and judged; empty with why.
QString folderInHome(QString& why)
{
    const QString home = homeFolder();
    if (home.isEmpty()) {
        why = QStringLiteral("Používateľ nemá domovský priečinok");
        return {};
    }
    // The way down to home is judged before anything is opened or made; a non-empty answer is the
    // reason and ends the search.
    why = othersOnTheWay(home);
    if (!why.isEmpty())
        return {};
    // Opened without O_NOFOLLOW, unlike the folders below it: home itself may be a link.
    const int homeFd = ::open(QFile::encodeName(home).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (homeFd < 0 || ::fstat(homeFd, &st) != 0) {
        why = QStringLiteral("Priečinok %1 sa nedá otvoriť (%2)")
                  .arg(QDir::toNativeSeparators(home), QString::fromLocal8Bit(std::strerror(errno)));
        if (homeFd >= 0)
            ::close(homeFd);
        return {};
    }
    // A home owned by root passes, but its mode is still tested: a home of mode 0775 is refused
    // even when it is the user's own.
    why = notOwn(st, home, true);
    const QString cache = home + QLatin1Char('/') + QLatin1String(kCache);
    // When home was refused, nothing is made in it and why keeps its sentence; -1 then leads to
    // the return after homeFd is closed.
    const int cacheFd = why.isEmpty() ? ownFolderIn(homeFd, kCache, cache, why) : -1;
    ::close(homeFd);
    if (cacheFd < 0)
        return {};
    const QString own = cache + QLatin1Char('/') + QLatin1String(kOwn);
    const int ownFd = ownFolderIn(cacheFd, kOwn, own, why);
    ::close(cacheFd);
    if (ownFd < 0)
        return {};
    ::close(ownFd);
    return own;
}

bool sessionsOwn(const QString& folder)
{
    // An unset variable and a relative path fail here, before the file system is asked about the
    // folder itself.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !othersOnTheWay(folder).isEmpty())
        return false;
    struct stat st {};
    // stat follows a link at the last name, so the target is judged. The reason from notOwn is
    // dropped, since a failure here only leads to the home folder.
    return ::stat(QFile::encodeName(folder).constData(), &st) == 0 && notOwn(st, folder, false).isEmpty();
}

} // namespace

RuntimeFolder runtimeFolder()
{
    RuntimeFolder found;
    const QString session = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (sessionsOwn(session)) {
        found.path = QDir::cleanPath(session);
        return found;
    }
    QString why;
    found.path = folderInHome(why);
    if (found.path.isEmpty()) {
        // why has no full stop, because the text added here carries its sentence on after a comma.
        found.refusal = why
            + QStringLiteral(", a tak program nemá kde mať zámok, ktorý bráni spusteniu jeho druhej kópie: v "
                             "priečinku, do ktorého môže zapisovať aj iný používateľ, by ho ten mohol vytvoriť "
                             "skôr a program by sa nespustil. Priečinok XDG_RUNTIME_DIR (alebo %1 v domovskom "
                             "priečinku) musí patriť vám a nesmú doň zapisovať iní.")
                  .arg(QStringLiteral("%1/%2").arg(QLatin1String(kCache), QLatin1String(kOwn)));
        found.code = rootRefusalCode();
    }
    return found;
}

void useRuntimeFolder(const RuntimeFolder& folder)
{
    if (folder.path.isEmpty()) {
        // The program only says why and ends: Qt gets no temporary folder to
        // make its runtime folder in either.
        qunsetenv("XDG_RUNTIME_DIR");
        // /dev/null is not a folder, so nothing can be made beneath it.
        qputenv("TMPDIR", "/dev/null");
        return;
    }
    // A session value that differs only in spelling is left alone: "/run/user/1000/" cleans to
    // "/run/user/1000" and equals the path found. An unset variable gives an empty text, differs,
    // and is set.
    if (folder.path != QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR")))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path));
}

} // namespace platform
