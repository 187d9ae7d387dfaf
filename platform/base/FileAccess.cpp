#include "FileAccess.h"

#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <set>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t kOthers = S_IRWXO;
constexpr mode_t kSharedFile = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP;
constexpr mode_t kSharedFolder = S_IRWXU | S_IRWXG;

// Linux tells the umask in /proc; umask() itself can read it only by setting
// another one for a moment.
bool umaskFromProc(mode_t& mask)
{
    std::FILE* f = std::fopen("/proc/self/status", "re");
    if (!f)
        return false;
    char line[256];
    unsigned value = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f))
        found = std::sscanf(line, "Umask: %o", &value) == 1;
    std::fclose(f);
    if (found)
        mask = mode_t(value) & 0777;
    return found;
}

bool groupOf(const struct stat& st, gid_t& group)
{
    if (!S_ISDIR(st.st_mode) || (st.st_mode & S_IWGRP) == 0 || (st.st_mode & S_IWOTH) != 0)
        return false;
    group = st.st_gid;
    return true;
}

// The folder's group when the folder is a group's: its group may write in
// it and others may not.
bool groupOfFolder(const QString& folder, gid_t& group)
{
    OpenFolder open;
    struct stat st {};
    if (open.open(folder.isEmpty() ? QStringLiteral(".") : folder) != 0 || ::fstat(open.fd(), &st) != 0)
        return false;
    return groupOf(st, group);
}

bool groupOfFolder(int folderFd, gid_t& group)
{
    struct stat st {};
    return ::fstat(folderFd, &st) == 0 && groupOf(st, group);
}

mode_t fileModeIn(bool groupFolder)
{
    return groupFolder ? kSharedFile : kSharedFile & ~currentUmask();
}

mode_t folderModeIn(bool groupFolder)
{
    // Set-group-ID, so that what others make inside takes the group too.
    return groupFolder ? kSharedFolder | S_ISGID : kSharedFolder & ~currentUmask();
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// The file the descriptor is open on may be changed by this process: a
// regular file with a single name (a hard link elsewhere would carry the
// change out of the books), its own or any when root.
bool mayChange(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && (st.st_uid == ::geteuid() || ::geteuid() == 0);
}

// chmod through a descriptor that may be an O_PATH one (which fchmod
// refuses): its /proc entry names the file itself, never a link.
int chmodDescriptor(int fd, mode_t mode, bool pathOnly)
{
    if (!pathOnly)
        return ::fchmod(fd, mode) == 0 ? 0 : errno;
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    return ::chmod(proc, mode) == 0 ? 0 : errno;
}

int chgrpDescriptor(int fd, gid_t group, bool pathOnly)
{
    const int rc = pathOnly ? ::fchownat(fd, "", uid_t(-1), group, AT_EMPTY_PATH) : ::fchown(fd, uid_t(-1), group);
    return rc == 0 ? 0 : errno;
}

int kindError(const struct stat& st)
{
    if (S_ISLNK(st.st_mode))
        return ELOOP;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    return st.st_nlink > 1 ? EMLINK : 0;
}

// What a file just made in folder gets: the mode and, in a group's folder,
// the group. A maker that is no member of that group keeps its own group.
int shareNew(int fd, bool groupFolder, gid_t group, bool pathOnly)
{
    struct stat st {};
    if (freshStat(fd, st) != 0)
        return errno;
    if (const int err = kindError(st))
        return err;
    if (groupFolder && st.st_gid != group && chgrpDescriptor(fd, group, pathOnly) != 0) {
        // Not a member of the folder's group: the mode still gives the
        // file's own group its access.
    }
    return chmodDescriptor(fd, fileModeIn(groupFolder), pathOnly);
}

void shareExisting(int fd, bool groupFolder, gid_t group, bool pathOnly)
{
    struct stat st {};
    if (freshStat(fd, st) != 0 || !mayChange(st))
        return;
    mode_t mode = st.st_mode & 07777 & ~kOthers;
    if (groupFolder) {
        // The group gets what the owner has: a file its owner keeps read-only
        // stays so.
        mode |= (st.st_mode & (S_IRUSR | S_IWUSR)) >> 3;
        if (st.st_gid != group && chgrpDescriptor(fd, group, pathOnly) != 0) {
            // Not a member: the file keeps its group.
        }
    }
    if (mode != (st.st_mode & 07777))
        chmodDescriptor(fd, mode, pathOnly);
}

QString ownerName(uid_t uid)
{
    if (const struct passwd* pw = ::getpwuid(uid))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(uid);
}

QString groupNameOf(gid_t gid)
{
    if (const struct group* gr = ::getgrgid(gid))
        return QString::fromLocal8Bit(gr->gr_name);
    return QString::number(gid);
}

// Who may remove the entry at path (a link, a name), as the start of a
// sentence that goes on with what to remove: in a folder its group may
// write any member may, since whoever may write a folder may remove what is
// in it; in a sticky one only its owner or the administrator.
QString whoMayRemove(const QString& path)
{
    struct stat folder {};
    if (::lstat(QFile::encodeName(folderOf(path)).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        return QStringLiteral("správca počítača musí");
    if (folder.st_mode & S_ISVTX) {
        struct stat entry {};
        if (::lstat(QFile::encodeName(path).constData(), &entry) == 0)
            return QStringLiteral("jeho vlastník %1 alebo správca počítača musí").arg(ownerName(entry.st_uid));
        return QStringLiteral("správca počítača musí");
    }
    if (folder.st_mode & S_IWOTH)
        return QStringLiteral("ktokoľvek môže");
    if (folder.st_mode & S_IWGRP)
        return QStringLiteral("ktorýkoľvek člen skupiny %1 (nielen správca počítača) môže")
            .arg(groupNameOf(folder.st_gid));
    return QStringLiteral("správca počítača musí");
}

// The temporary name of a save (".<name>.tmp-…").
bool isTemporaryName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.startsWith(QLatin1Char('.')) && name.contains(QStringLiteral(".tmp-"));
}

} // namespace

void restrictFileAccess()
{
    // The stricter mask stands for the moment in between.
    const mode_t previous = ::umask(S_IRWXG | S_IRWXO);
    ::umask(previous | kOthers);
}

mode_t currentUmask()
{
    mode_t mask = 0;
    if (umaskFromProc(mask))
        return mask;
    mask = ::umask(S_IRWXG | S_IRWXO);
    ::umask(mask);
    return mask;
}

bool isGroupFolder(const QString& folder)
{
    gid_t group = 0;
    return groupOfFolder(folder, group);
}

bool isGroupFolder(int folderFd)
{
    gid_t group = 0;
    return groupOfFolder(folderFd, group);
}

mode_t sharedFileMode(const QString& folder)
{
    return fileModeIn(isGroupFolder(folder));
}

mode_t sharedFolderMode(const QString& folder)
{
    return folderModeIn(isGroupFolder(folder));
}

int setSharedFileMode(int fd, const QString& folder)
{
    gid_t group = 0;
    const bool groupFolder = groupOfFolder(folder, group);
    return shareNew(fd, groupFolder, group, false);
}

int setSharedFileModeIn(int fd, int folderFd)
{
    gid_t group = 0;
    const bool groupFolder = groupOfFolder(folderFd, group);
    return shareNew(fd, groupFolder, group, false);
}

int setSharedFileMode(const QString& path)
{
    OpenFolder folder;
    QByteArray name;
    if (const int err = openParent(path, folder, name))
        return err;
    const int fd = ::openat(folder.fd(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    gid_t group = 0;
    const bool groupFolder = groupOfFolder(folder.fd(), group);
    const int err = shareNew(fd, groupFolder, group, true);
    ::close(fd);
    return err;
}

int makeFolders(const QString& folder)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    OpenFolder open;
    const int err = open.open(path);
    if (err == 0)
        return 0;
    if (err != ENOENT)
        return err;
    const QString parent = folderOf(path);
    if (parent == path)
        return err;
    if (const int parentErr = makeFolders(parent))
        return parentErr;
    OpenFolder above;
    QByteArray name;
    if (const int openErr = openParent(path, above, name))
        return openErr;
    // Made meanwhile by another copy counts as made.
    return makeFolderAt(above, name);
}

int setSharedFolderMode(const QString& folder)
{
    OpenFolder above;
    QByteArray name;
    if (const int err = openParent(folder, above, name))
        return err;
    return setSharedFolderModeAt(above.fd(), name);
}

int setSharedFolderModeAt(int parentFd, const QByteArray& name)
{
    // Through a descriptor of the folder: a link put in its place meanwhile
    // is refused, not followed.
    const int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int err = setSharedFolderMode(fd, parentFd);
    ::close(fd);
    return err;
}

int setSharedFolderMode(int fd, int parentFd)
{
    struct stat st {};
    gid_t group = 0;
    const bool groupFolder = groupOfFolder(parentFd, group);
    if (groupFolder && ::fstat(fd, &st) == 0 && st.st_gid != group && ::fchown(fd, uid_t(-1), group) != 0) {
        // Not a member of the folder's group: the folder keeps its own.
    }
    return ::fchmod(fd, folderModeIn(groupFolder)) == 0 ? 0 : errno;
}

void shareExistingFile(int fd, const QString& folder)
{
    gid_t group = 0;
    const bool groupFolder = groupOfFolder(folder, group);
    shareExisting(fd, groupFolder, group, false);
}

void shareExistingFileIn(int fd, int folderFd)
{
    gid_t group = 0;
    const bool groupFolder = groupOfFolder(folderFd, group);
    shareExisting(fd, groupFolder, group, false);
}

void shareExistingFile(const QString& path)
{
    OpenFolder folder;
    QByteArray name;
    if (openParent(path, folder, name) != 0)
        return;
    // Never a descriptor that could read or write: closing one would drop the
    // locks SQLite holds on a database through its own.
    const int fd = ::openat(folder.fd(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    gid_t group = 0;
    const bool groupFolder = groupOfFolder(folder.fd(), group);
    shareExisting(fd, groupFolder, group, true);
    ::close(fd);
}

int unsafeToWrite(const QString& path)
{
    OpenFolder folder;
    QByteArray name;
    if (const int err = openParent(path, folder, name))
        return err == ENOENT ? 0 : err == ELOOP ? ELOOP : 0;
    struct stat st {};
    if (freshStatAt(folder.fd(), name.constData(), st, AT_SYMLINK_NOFOLLOW) != 0)
        return 0;
    if (S_ISLNK(st.st_mode)) {
        if (!folder.trusted())
            return ELOOP;
        // Put by this user or root: what it leads to is judged.
        if (::fstatat(folder.fd(), name.constData(), &st, 0) != 0)
            return 0;
        return S_ISREG(st.st_mode) ? 0 : kindError(st);
    }
    const int err = kindError(st);
    if (err == EMLINK && folder.trusted())
        return 0;
    return err;
}

int openForWriting(const QString& path, int flags)
{
    OpenFolder folder;
    QByteArray name;
    if (const int err = openParent(path, folder, name)) {
        errno = err;
        return -1;
    }
    const bool create = (flags & O_CREAT) != 0;
    const bool truncate = (flags & O_TRUNC) != 0;
    // Checked before a byte is cut.
    const int base = (flags & ~(O_CREAT | O_EXCL | O_TRUNC | O_ACCMODE)) | O_WRONLY | O_NOCTTY;
    int fd = -1;
    bool made = false;
    if (create) {
        fd = openAt(folder, name, base | O_CREAT | O_EXCL, 0600);
        made = fd >= 0;
        if (fd < 0 && errno != EEXIST)
            return -1;
    }
    if (fd < 0) {
        fd = openAt(folder, name, base);
        if (fd < 0)
            return -1;
    }
    struct stat st {};
    int err = ::fstat(fd, &st) == 0 ? (S_ISREG(st.st_mode) ? 0 : kindError(st)) : errno;
    // A file written gets the shared mode whatever mode it had; another
    // member's keeps its own (only its owner may change it).
    if (err == 0 && (made || mayChange(st)))
        err = setSharedFileModeIn(fd, folder.fd());
    if (err == 0 && truncate && !made && ::ftruncate(fd, 0) != 0)
        err = errno;
    if (err != 0) {
        ::close(fd);
        if (made)
            ::unlinkat(folder.fd(), name.constData(), 0);
        errno = err;
        return -1;
    }
    return fd;
}

QString cannotWriteText(const QString& path, int err)
{
    const QString name = QDir::toNativeSeparators(path);
    switch (err) {
    case EACCES:
    case EPERM: {
        const QString advice = QStringLiteral(
            "Správca počítača musí skupine používateľov programu dať právo čítať a zapisovať do priečinka programu "
            "a do všetkého v ňom (inštalácia pre kanceláriu v README), potom to skúste znova.");
        // The file's owner when it can be seen, else its folder's.
        struct stat st {};
        QString what;
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
            what = (S_ISDIR(st.st_mode) ? QStringLiteral("do priečinka %1") : QStringLiteral("do súboru %1")).arg(name);
        } else if (::lstat(QFile::encodeName(folderOf(path)).constData(), &st) == 0) {
            what = QStringLiteral("do priečinka %1").arg(QDir::toNativeSeparators(folderOf(path)));
        } else {
            return QStringLiteral("K súboru %1 nemáte prístup: nemáte právo na jeho priečinok. ").arg(name) + advice;
        }
        return QStringLiteral("Nemáte právo zapisovať %1 (vlastník %2). ").arg(what, ownerName(st.st_uid)) + advice;
    }
    case EROFS:
        return QStringLiteral("Súbor %1 sa nedá zapísať: disk je len na čítanie.").arg(name);
    case ELOOP: {
        const QString link = refusedPath(path);
        return QStringLiteral("%1 je odkaz na iné miesto. V priečinku, do ktorého môžu zapisovať aj iní "
                              "používatelia, program cez odkaz nečíta ani nezapisuje, aby nezmenil ani neprezradil "
                              "súbor mimo svojich údajov: %2 odkaz odstrániť, potom to skúste znova.")
            .arg(QDir::toNativeSeparators(link), whoMayRemove(link));
    }
    case EMLINK: {
        const QString file = refusedPath(path);
        const QString shown = QDir::toNativeSeparators(file);
        // A temporary name of a save holds nothing of the books: another
        // member's file put there goes.
        if (isTemporaryName(file))
            return QStringLiteral("Súbor %1 má viac mien (pevné odkazy). V priečinku, do ktorého môžu zapisovať aj "
                                  "iní používatelia, program taký súbor nečíta ani doň nezapisuje, aby nezmenil ani "
                                  "neprezradil súbor mimo svojich údajov: %2 toto meno súboru odstrániť, potom to "
                                  "skúste znova.")
                .arg(shown, whoMayRemove(file));
        // Any other name may be the one the books live under, and the other
        // name the one outside: removing it would leave the data there only.
        return QStringLiteral("Súbor %1 má viac mien (pevné odkazy): jeho údaje sú neporušené, no jeho ďalšie meno "
                              "môže byť aj mimo priečinka programu a ten, kto ho má, môže súbor čítať aj meniť. V "
                              "priečinku, do ktorého môžu zapisovať aj iní používatelia, program taký súbor nečíta ani "
                              "doň nezapisuje. Toto meno súboru neodstraňujte, údaje by zostali len pod tým druhým. "
                              "Súbor dostane jediné meno svojou kópiou, ktorá ho nahradí na jeho mieste: keď so "
                              "súborom nikto nepracuje, %2 ju urobiť v jeho priečinku príkazmi cp -p \"%1\" "
                              "\"%1.kopia\" a mv \"%1.kopia\" \"%1\", potom to skúste znova.")
            .arg(shown, whoMayRemove(file));
    }
    case EAGAIN:
        // The rule met a link or another file on the way that is gone by the
        // time it is told.
        return QStringLiteral("Na ceste k súboru %1 dal iný používateľ počas práce programu odkaz na iné miesto alebo "
                              "iný súbor. V priečinku, do ktorého môžu zapisovať aj iní používatelia, program cez "
                              "odkaz nečíta ani nezapisuje, aby nezmenil ani neprezradil súbor mimo svojich údajov, "
                              "a tak túto prácu nedokončil. Skúste to znova; ak sa to opakuje, nechajte správcu "
                              "počítača zistiť, kto mení priečinky programu.")
            .arg(name);
    case EISDIR:
        return QStringLiteral("Súbor %1 sa nedá zapísať: na jeho mieste je priečinok. Premenujte alebo odstráňte ho, "
                              "potom to skúste znova.")
            .arg(name);
    case EINVAL:
    case ENXIO:
        return QStringLiteral("Súbor %1 sa nedá zapísať: na jeho mieste nie je obyčajný súbor. Správca počítača ho "
                              "musí odstrániť, potom to skúste znova.")
            .arg(name);
    default:
        return {};
    }
}

namespace {

QString groupName(gid_t gid)
{
    if (const struct group* gr = ::getgrgid(gid))
        return QString::fromLocal8Bit(gr->gr_name);
    return QString::number(gid);
}

// Who else than root and me may change what st describes: empty when
// nobody.
QString otherWriterThan(const struct stat& st, uid_t me)
{
    if (st.st_uid != 0 && st.st_uid != me)
        return QStringLiteral("patrí používateľovi %1").arg(ownerName(st.st_uid));
    if (st.st_mode & S_IWOTH)
        return QStringLiteral("môže meniť ktokoľvek");
    if (st.st_mode & S_IWGRP)
        return QStringLiteral("môže meniť skupina %1").arg(groupName(st.st_gid));
    return {};
}

// What to do about a shipped file or folder another user could change: the
// copy the programs use is the administrator's to lay out again, never one
// to take over as it is.
const QString kReinstall = QStringLiteral(
    "Čo sa dodáva s programom, má ležať vedľa programov v priečinku, do ktorého smie zapisovať len správca "
    "počítača: správca počítača tam musí program nainštalovať znova (inštalácia pre kanceláriu v README).");

// Who else may change what st describes: empty when only root may.
QString otherWriter(const struct stat& st)
{
    return otherWriterThan(st, 0);
}

// Follows the path text from the folder at folder (its real path; a text
// beginning with '/' from the root) as the kernel does, link after link,
// judging every folder a name is looked up in on the way: another user who
// may change one of them could put his own in place of what follows it. A
// folder with the sticky bit keeps root's entries root's (and me's, when it
// is root's or me's). False when none is another user's than root and me to
// change (or the path leads nowhere); else the folder met, who may change
// it, and the last link followed before it (empty when none was).
bool otherOnTheWay(const QString& folder, const QByteArray& text, QString& where, QString& who, QString& link,
                   uid_t me = 0)
{
    const auto ours = [me](uid_t uid) { return uid == 0 || uid == me; };
    const auto parts = [](const QByteArray& t) {
        return QFile::decodeName(t).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    };
    QStringList rest = parts(text);
    QString current = text.startsWith('/') ? QString() : folder; // empty: the root
    link.clear();
    int links = 0;
    while (!rest.isEmpty()) {
        const QString part = rest.takeFirst();
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            current = current.section(QLatin1Char('/'), 0, -2);
            continue;
        }
        const QString next = current + QLatin1Char('/') + part;
        struct stat here {};
        struct stat below {};
        if (::lstat(current.isEmpty() ? "/" : QFile::encodeName(current).constData(), &here) != 0
            || ::lstat(QFile::encodeName(next).constData(), &below) != 0)
            return false;
        who = otherWriterThan(here, me);
        if (!who.isEmpty() && ours(here.st_uid) && (here.st_mode & S_ISVTX) != 0 && ours(below.st_uid))
            who.clear();
        if (!who.isEmpty()) {
            where = current.isEmpty() ? QStringLiteral("/") : current;
            return true;
        }
        if (S_ISLNK(below.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink(QFile::encodeName(next).constData(), target, sizeof target);
            if (n <= 0 || size_t(n) >= sizeof target || ++links > 40)
                return false;
            const QByteArray t(target, int(n));
            rest = parts(t) + rest;
            if (t.startsWith('/'))
                current.clear();
            link = next;
            continue;
        }
        current = next;
    }
    return false;
}

} // namespace

QString othersOnTheWay(const QString& folder)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    QString where;
    QString who;
    QString link;
    if (!otherOnTheWay(QString(), QFile::encodeName(path), where, who, link, ::geteuid()))
        return {};
    if (!link.isEmpty())
        return QStringLiteral("Priečinok %1, cez ktorý vedie odkaz %2, %3")
            .arg(QDir::toNativeSeparators(where), QDir::toNativeSeparators(link), who);
    return QStringLiteral("Priečinok %1 na ceste k priečinku %2 %3")
        .arg(QDir::toNativeSeparators(where), QDir::toNativeSeparators(path), who);
}

namespace {

// Root's look at a program folder: everything the programs could read,
// run or write there, at every depth, and what a link there leads to, for
// the first thing another user may change.
class RootsLook {
public:
    // The first such thing below the open folder fd (shown as path), the
    // folder itself judged by the caller; empty when there is none.
    QString below(int fd, const QString& path)
    {
        struct stat st {};
        if (::fstat(fd, &st) == 0)
            seen_.insert({st.st_dev, st.st_ino});
        std::vector<Frame> stack;
        if (QString found = enter(stack, ::dup(fd), path); !found.isEmpty())
            return found;
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next >= top.names.size()) {
                ::close(top.fd);
                stack.pop_back();
                continue;
            }
            const QByteArray name = top.names.at(top.next++);
            const int parent = top.fd;
            const QString shown = top.shown + QLatin1Char('/') + QFile::decodeName(name);
            if (QString found = entry(stack, parent, name, shown); !found.isEmpty()) {
                for (Frame& f : stack)
                    ::close(f.fd);
                return found;
            }
        }
        return {};
    }

private:
    struct Frame {
        int fd = -1;
        QString shown;
        QList<QByteArray> names;
        qsizetype next = 0;
    };

    // Lists the folder open at fd (taken over) onto the stack.
    QString enter(std::vector<Frame>& stack, int fd, const QString& shown)
    {
        if (fd < 0)
            return unreadable(shown, errno);
        const int listFd = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
        if (!dir) {
            const int err = errno;
            if (listFd >= 0)
                ::close(listFd);
            ::close(fd);
            return unreadable(shown, err);
        }
        Frame frame;
        frame.fd = fd;
        frame.shown = shown;
        while (const dirent* e = ::readdir(dir)) {
            const QByteArray n(e->d_name);
            if (n != "." && n != "..")
                frame.names << n;
        }
        ::closedir(dir);
        stack.push_back(std::move(frame));
        return {};
    }

    // Gone meanwhile, or no folder any more, is nothing to judge; a folder
    // root cannot look into (no descriptor left) is not taken on trust.
    static QString unreadable(const QString& shown, int err)
    {
        if (err == ENOENT || err == ENOTDIR || err == ELOOP)
            return {};
        return QStringLiteral("Priečinok %1 sa nedá prezrieť (%2)")
            .arg(QDir::toNativeSeparators(shown), QString::fromLocal8Bit(std::strerror(err)));
    }

    static QString named(const struct stat& st, const QString& shown)
    {
        return (S_ISDIR(st.st_mode) ? QStringLiteral("Priečinok %1") : QStringLiteral("Súbor %1"))
            .arg(QDir::toNativeSeparators(shown));
    }

    QString entry(std::vector<Frame>& stack, int parent, const QByteArray& name, const QString& shown)
    {
        struct stat st {};
        if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return {};
        if (S_ISLNK(st.st_mode))
            return link(stack, parent, name, shown);
        if (const QString who = otherWriter(st); !who.isEmpty())
            return named(st, shown) + QLatin1Char(' ') + who;
        if (!S_ISDIR(st.st_mode) || !seen_.insert({st.st_dev, st.st_ino}).second)
            return {};
        return enter(stack, ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC),
                     shown);
    }

    // The programs follow a link in a folder only root may write: what it
    // leads to is judged, and every folder on the way there, as if it stood
    // in the link's place.
    QString link(std::vector<Frame>& stack, int parent, const QByteArray& name, const QString& shown)
    {
        const int target = ::openat(parent, name.constData(), O_PATH | O_CLOEXEC);
        if (target < 0)
            return {}; // leads nowhere: nothing is read or written there
        struct stat st {};
        const QString real = ::fstat(target, &st) == 0 ? descriptorPath(target) : QString();
        if (real.isEmpty()) {
            ::close(target);
            return {};
        }
        const QString via = QStringLiteral(", kam vedie odkaz %1,").arg(QDir::toNativeSeparators(shown));
        char text[4096];
        const ssize_t n = ::readlinkat(parent, name.constData(), text, sizeof text);
        if (n > 0 && size_t(n) < sizeof text) {
            if (QString found = onTheWay(descriptorPath(parent), QByteArray(text, int(n)), shown); !found.isEmpty()) {
                ::close(target);
                return found;
            }
        }
        if (const QString who = otherWriter(st); !who.isEmpty()) {
            ::close(target);
            return named(st, real) + via + QLatin1Char(' ') + who;
        }
        if (!S_ISDIR(st.st_mode) || !seen_.insert({st.st_dev, st.st_ino}).second) {
            ::close(target);
            return {};
        }
        const int fd = ::openat(target, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int err = errno;
        ::close(target);
        errno = err;
        return enter(stack, fd, real);
    }

    // The first folder on the way of the link shown, whose text is text,
    // from the folder at folder (its real path), that another user may
    // change (otherOnTheWay); empty when none is.
    static QString onTheWay(const QString& folder, const QByteArray& text, const QString& shown)
    {
        QString where;
        QString who;
        QString link;
        if (!otherOnTheWay(folder, text, where, who, link))
            return {};
        return QStringLiteral("Priečinok %1, cez ktorý vedie odkaz %2, %3")
            .arg(QDir::toNativeSeparators(where), QDir::toNativeSeparators(shown), who);
    }

    static QString descriptorPath(int fd)
    {
        char proc[64];
        std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
        char buffer[4096];
        const ssize_t n = ::readlink(proc, buffer, sizeof buffer - 1);
        return n > 0 ? QFile::decodeName(QByteArray(buffer, int(n))) : QString();
    }

    std::set<std::pair<dev_t, ino_t>> seen_;
};

} // namespace

namespace {

QString realFolderOf(const QString& folder)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : real;
}

// The folder beside the programs that is not the program folder too: what
// is met there was shipped, not written by the group.
bool shippedOnly(const QString& folder)
{
    const QString real = realFolderOf(folder);
    return real == shippedFolder() && real != programFolder();
}

} // namespace

QString rootRefusal(const QStringList& folders, const QStringList& foldersAlone)
{
    if (::geteuid() != 0)
        return {};
    const qsizetype whole = folders.size();
    const QStringList all = folders + foldersAlone;
    QStringList judged;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString& folder = all.at(i);
        if (folder.isEmpty())
            continue;
        // One folder named twice (the single user's layout) is looked at once.
        const QString real = realFolderOf(folder);
        if (judged.contains(real))
            continue;
        judged << real;
        // The way first: what lies beyond a folder another user may swap is
        // his to choose.
        QString found = othersOnTheWay(folder);
        if (found.isEmpty()) {
            const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                continue;
            struct stat st {};
            if (::fstat(fd, &st) == 0) {
                if (const QString who = otherWriter(st); !who.isEmpty())
                    found = QStringLiteral("Priečinok %1 %2").arg(QDir::toNativeSeparators(folder), who);
                else if (i < whole)
                    found = RootsLook().below(fd, folder);
            }
            ::close(fd);
        }
        if (found.isEmpty())
            continue;
        if (shippedOnly(folder))
            return found
                + QStringLiteral(", a tak program ako root nepracuje: spúšťal a čítal by aj to, čo môže vedľa programov "
                                 "v priečinku %1 podstrčiť iný používateľ. ")
                      .arg(QDir::toNativeSeparators(folder))
                + kReinstall;
        return found
            + QStringLiteral(", a tak v priečinku programu %1 program nepracuje ako root: čítal, spúšťal a zapisoval "
                             "by aj to, čo tam môže podstrčiť iný používateľ. Spustite program ako člen skupiny, "
                             "ktorej priečinok programu patrí (inštalácia pre kanceláriu v README).")
                  .arg(QDir::toNativeSeparators(folder));
    }
    return {};
}

QString rootRefusalCode()
{
    return QStringLiteral("080");
}

namespace {

// Who else than root and this user may change what st describes; empty
// when nobody.
QString scriptWriter(const struct stat& st)
{
    if (st.st_uid != 0 && st.st_uid != ::geteuid())
        return QStringLiteral("patrí používateľovi %1").arg(ownerName(st.st_uid));
    if (st.st_mode & S_IWOTH)
        return QStringLiteral("môže meniť ktokoľvek");
    if (st.st_mode & S_IWGRP)
        return QStringLiteral("môže meniť skupina %1").arg(groupName(st.st_gid));
    return {};
}

} // namespace

namespace {

// Opens path for reading by the rule and judges what is open: the file and
// the folder holding it belong to root or this user, neither the group nor
// others may write them, and the file has a single name. script names the
// file a script in the refusal. The descriptor, or -1 with errno when the
// file cannot be opened; a refusal throws.
int openJudged(const QString& path, bool script)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto refused = [&](const QString& what, const QString& who) {
        return InOutError(
            (script ? QStringLiteral("%1 %2, a tak program skript %3 nespustí: mohol ho zmeniť iný používateľ. ")
                    : QStringLiteral("%1 %2, a tak program súbor %3 nepoužije: mohol ho zmeniť iný používateľ. "))
                    .arg(what, who, shown)
                + kReinstall,
            rootRefusalCode());
    };
    OpenFolder folder;
    QByteArray name;
    int err = openParent(path, folder, name);
    const int fd = err == 0 ? openAt(folder, name, O_RDONLY | O_NOFOLLOW) : -1;
    if (fd < 0) {
        if (err == 0)
            err = errno;
        if (err == ELOOP || err == EMLINK)
            throw InOutError(cannotWriteText(path, err), cannotWriteCode(err));
        errno = err;
        return -1;
    }
    struct stat inFolder {};
    struct stat st {};
    if (::fstat(folder.fd(), &inFolder) != 0 || freshStat(fd, st) != 0) {
        err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    QString what;
    QString who = scriptWriter(inFolder);
    if (!who.isEmpty()) {
        what = QStringLiteral("Priečinok %1").arg(QDir::toNativeSeparators(folder.path()));
    } else if (!S_ISREG(st.st_mode)) {
        // No file to read (a folder has several names of its own).
        ::close(fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    } else if (who = scriptWriter(st); !who.isEmpty()) {
        what = (script ? QStringLiteral("Skript %1") : QStringLiteral("Súbor %1")).arg(shown);
    } else if (st.st_nlink > 1) {
        ::close(fd);
        throw InOutError(cannotWriteText(path, EMLINK), cannotWriteCode(EMLINK));
    } else {
        return fd;
    }
    ::close(fd);
    throw refused(what, who);
}

QByteArray readJudged(const QString& path, bool script)
{
    const int fd = openJudged(path, script);
    if (fd < 0) {
        const int err = errno;
        throw InOutError((script ? QStringLiteral("Skript %1 sa nedá čítať: %2")
                                 : QStringLiteral("Súbor %1 sa nedá čítať: %2"))
                             .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(err))));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    return readAll(fd, path);
}

} // namespace

QByteArray readScript(const QString& path)
{
    return readJudged(path, true);
}

int openShippedFile(const QString& path)
{
    return openJudged(path, false);
}

QByteArray readShippedFile(const QString& path)
{
    return readJudged(path, false);
}

QString shippedElsewhereText(const QString& relative)
{
    const QString beside = shippedPath(relative);
    const QString left = programPath(relative);
    if (shippedFolder() == programFolder() || QFileInfo::exists(beside) || !QFileInfo::exists(left))
        return {};
    return QStringLiteral("Súbor %1 chýba vedľa programov: čo sa dodáva s programom (CSV/, DefReporty/, Images/, SQL/, "
                          "XSD/, Help/), program číta len z priečinka %2, v ktorom ležia programy, a kópiu v priečinku "
                          "programu %3 nepoužije. Správca počítača to musí do priečinka %2 nainštalovať znova "
                          "(inštalácia pre kanceláriu v README).")
        .arg(QDir::toNativeSeparators(beside), QDir::toNativeSeparators(shippedFolder()),
             QDir::toNativeSeparators(programFolder()));
}

QString ruleRefusalText(const QString& path, int err, QString* code)
{
    int met = err;
    if (err == EEXIST || err == ENOTDIR || err == ENOENT) {
        // What stands there now: a link or a second name another member put
        // where the program made or expected its own.
        struct stat st {};
        met = 0;
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
            met = S_ISLNK(st.st_mode) ? ELOOP : S_ISREG(st.st_mode) && st.st_nlink > 1 ? EMLINK : 0;
        if (met == 0 && err != EEXIST) {
            // A folder on the way swapped for a link.
            const PathRefusal refusal = lastRefusal();
            if (refusal.err != 0 && refusedPath(path) == refusal.path)
                met = refusal.err;
        }
    }
    if (met == EISDIR || met == EINVAL || met == ENXIO)
        met = 0; // what the caller names in its own words
    const QString text = met != 0 ? cannotWriteText(path, met) : QString();
    if (code && !text.isEmpty())
        *code = cannotWriteCode(met);
    return text;
}

void throwFileError(const QString& path, int err, const QString& otherwise)
{
    if (err == EISDIR || err == EINVAL || err == ENXIO) {
        const QString text = cannotWriteText(path, err);
        if (!text.isEmpty())
            throw InOutError(text, cannotWriteCode(err));
    }
    QString code;
    const QString text = ruleRefusalText(path, err, &code);
    if (!text.isEmpty())
        throw InOutError(text, code);
    throw InOutError(otherwise);
}

QString cannotWriteCode(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("077");
    default:
        return QStringLiteral("078");
    }
}

} // namespace platform
