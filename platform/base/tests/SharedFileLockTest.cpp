#include "FileModes.h"
#include "PlatformErrors.h"
#include "SafePath.h"
#include "SharedFileLock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

// Another running copy's lock: a descriptor of its own, so the kernel judges
// it as it judges another process's.
class InaKopia {
public:
    explicit InaKopia(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660))
    {
    }
    ~InaKopia() { ::close(fd_); }
    InaKopia(const InaKopia&) = delete;
    InaKopia& operator=(const InaKopia&) = delete;

    bool zdielat() { return set(F_RDLCK); }
    bool sama() { return set(F_WRLCK); }
    void pustit() { set(F_UNLCK); }

private:
    bool set(short type)
    {
        struct flock fl {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        return ::fcntl(fd_, F_OFD_SETLK, &fl) == 0;
    }

    int fd_;
};

void zapisat(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray citat(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What stands at path itself (a link not followed).
ino_t inode(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A folder the members of group may work in, as a shared installation's.
bool priecinokPreSkupinu(const QString& path, gid_t group)
{
    // The temporary folder's own parent must let them through.
    struct stat parent {};
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &parent) != 0
        || (parent.st_mode & S_IXOTH) == 0)
        return false;
    return ::chown(QFile::encodeName(path).constData(), 0, group) == 0 && testsupport::setMode(path, 0770);
}

// Another OS user of the machine: a child process with its own user ID, the
// group given as its only one and a umask of its own. Each step runs there
// when the test asks for it and answers with a number (a LockFileError's
// errno negated, INT_MIN when the process is gone). Root only.
class PouzivatelOs {
public:
    using Krok = std::function<int()>;

    PouzivatelOs(uid_t uid, gid_t gid, mode_t mask, std::vector<Krok> kroky)
    {
        int tam[2];
        int spat[2];
        if (::pipe(tam) != 0 || ::pipe(spat) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::close(tam[1]);
            ::close(spat[0]);
            if (::setgroups(1, &gid) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(5);
            ::umask(mask);
            char c = 0;
            for (const Krok& krok : kroky) {
                if (::read(tam[0], &c, 1) != 1)
                    ::_exit(0);
                int odpoved = 0;
                try {
                    odpoved = krok();
                } catch (const LockFileError& e) {
                    odpoved = -e.error();
                } catch (...) {
                    odpoved = -1000;
                }
                if (::write(spat[1], &odpoved, sizeof odpoved) != sizeof odpoved)
                    ::_exit(6);
            }
            while (::read(tam[0], &c, 1) == 1) {
            }
            ::_exit(0);
        }
        ::close(tam[0]);
        ::close(spat[1]);
        tam_ = tam[1];
        spat_ = spat[0];
    }

    ~PouzivatelOs()
    {
        ::close(tam_);
        ::close(spat_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }

    PouzivatelOs(const PouzivatelOs&) = delete;
    PouzivatelOs& operator=(const PouzivatelOs&) = delete;

    int krok()
    {
        const char c = 'k';
        int odpoved = 0;
        if (::write(tam_, &c, 1) != 1 || ::read(spat_, &odpoved, sizeof odpoved) != sizeof odpoved)
            return INT_MIN;
        return odpoved;
    }

private:
    pid_t pid_ = -1;
    int tam_ = -1;
    int spat_ = -1;
};

} // namespace

// Against another copy: shared locks share, an exclusive one is alone.
TEST(SharedFileLock, SharedLocksShareAndAnExclusiveOneIsAlone)
{
    enum Ina { Nikto, Zdiela, Sama };
    const struct {
        const char* what;
        Ina ina;
        bool shared;    // ours shared, else exclusive
        bool taken;
    } cases[] = {
        {"shared, nobody else", Nikto, true, true},
        {"exclusive, nobody else", Nikto, false, true},
        {"shared beside a shared one", Zdiela, true, true},
        {"exclusive beside a shared one", Zdiela, false, false},
        {"shared beside an exclusive one", Sama, true, false},
        {"exclusive beside an exclusive one", Sama, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("12345678.zamok"));
        InaKopia ina(path);
        if (c.ina == Zdiela)
            ASSERT_TRUE(ina.zdielat());
        if (c.ina == Sama)
            ASSERT_TRUE(ina.sama());
        SharedFileLock lock;
        EXPECT_EQ(c.shared ? lock.lockShared(path) : lock.lockExclusive(path), c.taken);
        EXPECT_EQ(lock.isLocked(), c.taken);
        EXPECT_EQ(lock.isExclusive(), c.taken && !c.shared);
        EXPECT_EQ(lock.path(), c.taken ? path : QString());
        if (c.taken) {
            // Held: the other copy cannot take it alone, nor share an
            // exclusive one; let go, it can.
            EXPECT_FALSE(InaKopia(path).sama());
            EXPECT_EQ(InaKopia(path).zdielat(), c.shared);
            lock.unlock();
            ina.pustit();
            EXPECT_TRUE(InaKopia(path).sama());
        }
    }
}

// A lock file is made for those who may use what it guards, whatever the
// umask of its maker: the read and write bits and the group of like (the
// database), or of its folder while there is none; never for others. It
// stays, and one that exists is taken as it is: never replaced nor changed.
TEST(SharedFileLock, TheFileIsMadeForTheGroupAndStays)
{
    const testsupport::Umask umask(022);
    const struct {
        const char* what;
        int like;      // the mode of like; 0: like missing; -1: none given
        mode_t folder;
        mode_t made;
    } cases[] = {
        {"like a database of the group", 0660, 0700, 0660},
        {"like a database of its owner", 0600, 0770, 0600},
        {"like a database for everyone, not for others", 0666, 0700, 0660},
        {"no like: the folder's", -1, 0770, 0660},
        {"like not made yet: the folder's", 0, 0750, 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("12345678.zamok"));
        const QString master = dir.filePath(QStringLiteral("Master.add"));
        if (c.like > 0) {
            zapisat(master, "databáza");
            ASSERT_TRUE(testsupport::setMode(master, mode_t(c.like)));
        }
        ASSERT_TRUE(testsupport::setMode(dir.path(), c.folder));
        {
            SharedFileLock lock;
            ASSERT_TRUE(lock.lockShared(path, 0, c.like >= 0 ? master : QString()));
            EXPECT_EQ(testsupport::modeOf(path), c.made);
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            EXPECT_EQ(st.st_gid, ::getegid());
        }
        EXPECT_TRUE(QFileInfo(path).isFile());
        // Made under another name: none is left.
        QStringList subory{QStringLiteral("12345678.zamok")};
        if (c.like > 0)
            subory.append(QStringLiteral("Master.add"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), subory);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("12345678.zamok"));
    const QString master = dir.filePath(QStringLiteral("Master.add"));
    zapisat(master, "databáza");
    ASSERT_TRUE(testsupport::setMode(master, 0660));
    // One an earlier version made for its maker alone: opened by its owner
    // it is given the group's access, never replaced.
    zapisat(path, "iný");
    ASSERT_TRUE(testsupport::setMode(path, 0640));
    const ino_t pred = inode(path);
    {
        SharedFileLock lock;
        ASSERT_TRUE(lock.lockExclusive(path, master));
        EXPECT_EQ(inode(path), pred);
        EXPECT_EQ(testsupport::modeOf(path), mode_t(0660));
    }
    EXPECT_EQ(citat(path), QByteArray("iný"));

    SharedFileLock vMissingFolder;
    const QString chyba = dir.filePath(QStringLiteral("chyba/12345678.zamok"));
    try {
        vMissingFolder.lockShared(chyba, 0, master);
        ADD_FAILURE() << "taken without its folder";
    } catch (const LockFileError& e) {
        EXPECT_EQ(e.path(), chyba);
        EXPECT_EQ(e.error(), ENOENT);
    }
    EXPECT_FALSE(vMissingFolder.isLocked());
}

// A lock file that cannot be opened for reading and writing is refused, shared
// and alone alike, with its path and the errno; what stands there stays.
TEST(SharedFileLock, AnUnusableFileIsRefused)
{
    const bool root = ::geteuid() == 0;
    const uid_t iny = testsupport::unusedUid();
    const gid_t skupina = testsupport::unusedGid();
    const struct {
        const char* what;
        std::function<void(const QString& path)> urobit;
        int chyba;
        bool inyPouzivatel; // tried by another user (root may open anything)
    } cases[] = {
        {"a folder at its path", [](const QString& path) { QDir().mkpath(path); }, EISDIR, false},
        {"a link at its path",
         [](const QString& path) {
             zapisat(path + QStringLiteral(".ciel"), "");
             QFile::link(path + QStringLiteral(".ciel"), path);
         },
         ELOOP, false},
        {"a second name of a file outside",
         [](const QString& path) {
             zapisat(path + QStringLiteral(".ciel"), "tajné");
             testsupport::setMode(path + QStringLiteral(".ciel"), 0600);
             ::link(QFile::encodeName(path + QStringLiteral(".ciel")).constData(), QFile::encodeName(path).constData());
         },
         EMLINK, false},
        {"a pipe at its path", [](const QString& path) { ::mkfifo(QFile::encodeName(path).constData(), 0660); },
         EINVAL, false},
        {"mode 000",
         [](const QString& path) {
             zapisat(path, "");
             testsupport::setMode(path, 0);
         },
         EACCES, root},
        {"another owner's, for its owner alone",
         [](const QString& path) {
             zapisat(path, "");
             testsupport::setMode(path, 0600);
         },
         EACCES, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.inyPouzivatel && !root) {
            // Only root can make a file of another owner.
            continue;
        }
        QTemporaryDir dir;
        if (c.inyPouzivatel)
            ASSERT_TRUE(priecinokPreSkupinu(dir.path(), skupina));
        const QString path = dir.filePath(QStringLiteral("12345678.zamok"));
        c.urobit(path);
        const ino_t pred = inode(path);
        // What a link leads to keeps its mode and owner.
        const QString ciel = path + QStringLiteral(".ciel");
        const mode_t modCiela = testsupport::modeOf(ciel);
        SharedFileLock shared;
        SharedFileLock alone;
        const auto skusit = [&](SharedFileLock& lock, bool exclusive) -> int {
            try {
                exclusive ? lock.lockExclusive(path) : lock.lockShared(path);
                return 0;
            } catch (const LockFileError& e) {
                return e.path() == path && !lock.isLocked() ? e.error() : -1;
            }
        };
        if (c.inyPouzivatel) {
            PouzivatelOs ine(iny, skupina, 002, {[&] { return skusit(shared, false); }, [&] { return skusit(alone, true); }});
            EXPECT_EQ(ine.krok(), c.chyba);
            EXPECT_EQ(ine.krok(), c.chyba);
        } else {
            EXPECT_EQ(skusit(shared, false), c.chyba);
            EXPECT_EQ(skusit(alone, true), c.chyba);
        }
        EXPECT_EQ(inode(path), pred);
        EXPECT_EQ(testsupport::modeOf(ciel), modCiela);
    }
}

// Two OS users of one group share an installation, each with a umask of
// their own (022 is Debian's default): whoever opens the organisation first
// makes the lock file, and the other one opens it too, works in the
// organisation's database and, once alone, takes the file alone. Root makes
// a lock file for its database's owner and group.
TEST(SharedFileLock, TwoUsersOfOneGroupShareIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "two OS users need root";
    const uid_t prvy = testsupport::unusedUid();
    const uid_t druhy = testsupport::unusedUid(prvy);
    const gid_t skupina = testsupport::unusedGid();
    const struct {
        const char* what;
        mode_t prvaMaska;
        mode_t druhaMaska;
    } cases[] = {{"the user with umask 022 first", 022, 002}, {"the user with umask 002 first", 002, 022}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(priecinokPreSkupinu(dir.path(), skupina));
        const QString path = dir.filePath(QStringLiteral("12345678.zamok"));
        // The organisation's database, as the program makes it for the group.
        const QString master = dir.filePath(QStringLiteral("Master.add"));
        zapisat(master, "databáza");
        ASSERT_EQ(::chown(QFile::encodeName(master).constData(), druhy, skupina), 0);
        ASSERT_TRUE(testsupport::setMode(master, 0660));

        SharedFileLock lock;
        SharedFileLock alone;
        PouzivatelOs a(prvy, skupina, c.prvaMaska,
                       {[&] { return int(lock.lockShared(path, 0, master)); }, [&] {
                            lock.unlock();
                            return 1;
                        }});
        PouzivatelOs b(druhy, skupina, c.druhaMaska,
                       {[&] { return int(lock.lockShared(path, 0, master)); },
                        [&] {
                            QFile f(master);
                            return int(f.open(QIODevice::ReadWrite | QIODevice::Append) && f.write("zápis") > 0);
                        },
                        [&] { return int(alone.lockExclusive(path, master)); },
                        [&] { return int(alone.lockExclusive(path, master)); }});
        ASSERT_EQ(a.krok(), 1);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, prvy);
        EXPECT_EQ(st.st_gid, skupina);
        EXPECT_EQ(st.st_mode & 07777, mode_t(0660));
        EXPECT_EQ(b.krok(), 1); // shares it
        EXPECT_EQ(b.krok(), 1); // and works
        EXPECT_EQ(b.krok(), 0); // not alone while the first one holds it
        EXPECT_EQ(a.krok(), 1);
        EXPECT_EQ(b.krok(), 1);
        EXPECT_EQ(citat(master), QByteArray("databázazápis"));
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("12345678.zamok"));
    const QString master = dir.filePath(QStringLiteral("Master.add"));
    zapisat(master, "databáza");
    ASSERT_EQ(::chown(QFile::encodeName(master).constData(), prvy, skupina), 0);
    ASSERT_TRUE(testsupport::setMode(master, 0660));
    const testsupport::Umask umask(022);
    SharedFileLock lock;
    ASSERT_TRUE(lock.lockExclusive(path, master));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, prvy);
    EXPECT_EQ(st.st_gid, skupina);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0660));
}

// A shared lock waits while another copy holds the file alone: it is taken
// once that copy lets go within the wait, and refused after the wait.
TEST(SharedFileLock, ASharedLockWaitsForAnExclusiveOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("12345678.zamok"));
    InaKopia ina(path);
    ASSERT_TRUE(ina.sama());

    QElapsedTimer cas;
    cas.start();
    SharedFileLock lock;
    EXPECT_FALSE(lock.lockShared(path, 150));
    EXPECT_GE(cas.elapsed(), 150);
    EXPECT_FALSE(lock.isLocked());

    std::thread pusti([&ina] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ina.pustit();
    });
    EXPECT_TRUE(lock.lockShared(path, 60 * 1000));
    pusti.join();
    EXPECT_TRUE(lock.isLocked());
    EXPECT_FALSE(InaKopia(path).sama());
}

// The process's own locks never refuse each other: a shared one is granted
// under its exclusive one, an exclusive one is taken over its shared ones,
// and letting go of the exclusive one leaves the file shared while a shared
// one of the process remains.
TEST(SharedFileLock, TheProcessesOwnLocksShareOneHold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("12345678.zamok"));

    auto spojenie = std::make_unique<SharedFileLock>();
    ASSERT_TRUE(spojenie->lockShared(path));
    SharedFileLock obnova;
    ASSERT_TRUE(obnova.lockExclusive(path));
    EXPECT_FALSE(InaKopia(path).zdielat());
    SharedFileLock druha;
    EXPECT_FALSE(druha.lockExclusive(path)); // alone once only

    // The reconnect under the exclusive lock, and the exclusive one let go.
    spojenie = std::make_unique<SharedFileLock>();
    ASSERT_TRUE(spojenie->lockShared(path, 0));
    obnova.unlock();
    EXPECT_TRUE(InaKopia(path).zdielat());
    EXPECT_FALSE(InaKopia(path).sama());

    // Moved, still held; the last one let go frees the file.
    SharedFileLock presunuty = std::move(*spojenie);
    EXPECT_FALSE(spojenie->isLocked());
    EXPECT_TRUE(presunuty.isLocked());
    EXPECT_FALSE(InaKopia(path).sama());
    presunuty.unlock();
    EXPECT_TRUE(InaKopia(path).sama());

    // Over the process's shared lock while another copy shares too: refused,
    // and the process's shared lock stays.
    ASSERT_TRUE(presunuty.lockShared(path));
    InaKopia ina(path);
    ASSERT_TRUE(ina.zdielat());
    EXPECT_FALSE(obnova.lockExclusive(path));
    ina.pustit();
    EXPECT_FALSE(InaKopia(path).sama());
}

// The kernel lets a lock go with its holder, however the holder ends, and a
// program started meanwhile inherits none.
TEST(SharedFileLock, GoesWithItsHolderAndIsNotInherited)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("12345678.zamok"));

    int rura[2];
    ASSERT_EQ(::pipe(rura), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(rura[0]);
        SharedFileLock lock;
        const char stav = lock.lockExclusive(path) ? 'a' : 'n';
        if (::write(rura[1], &stav, 1) != 1)
            ::_exit(3);
        ::pause();
        ::_exit(4);
    }
    ::close(rura[1]);
    char stav = 0;
    ASSERT_EQ(::read(rura[0], &stav, 1), 1);
    ::close(rura[0]);
    EXPECT_EQ(stav, 'a');
    SharedFileLock lock;
    EXPECT_FALSE(lock.lockShared(path));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(lock.lockShared(path));

    ASSERT_TRUE(lock.lockExclusive(path));
    QProcess program;
    program.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(program.waitForStarted());
    lock.unlock();
    EXPECT_TRUE(InaKopia(path).sama());
    program.kill();
    program.waitForFinished();
}

namespace {

// The inode of the file this process has open under path's name, -1 when
// none (or only one removed from the folder since, "(deleted)").
long drzanyInode(const QString& path)
{
    const QByteArray wanted = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const QByteArray link = QFile::encodeName(fds.filePath(fd));
        const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
        if (n <= 0 || QByteArray(target, int(n)) != wanted)
            continue;
        struct stat st {};
        return ::stat(link.constData(), &st) == 0 ? long(st.st_ino) : -1;
    }
    return -1;
}

} // namespace

// Copies that find the lock file missing at the same moment each make one:
// the first put in place is the lock, the others' are never put over it,
// so that every copy holds the very file that stands at the path.
TEST(SharedFileLock, CopiesRacingToMakeTheFileAllLockTheSameOne)
{
    constexpr int kCopies = 4;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("12345678.zamok"));
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<std::pair<pid_t, int>> copies;
        for (int i = 0; i < kCopies; ++i) {
            int answer[2];
            ASSERT_EQ(::pipe(answer), 0);
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(start[1]);
                ::close(answer[0]);
                char c = 0;
                if (::read(start[0], &c, 1) != 0)
                    ::_exit(2);
                long held = -2;
                try {
                    SharedFileLock lock;
                    if (lock.lockShared(path, 2000))
                        held = drzanyInode(path);
                    if (::write(answer[1], &held, sizeof held) != sizeof held)
                        ::_exit(3);
                } catch (...) {
                }
                ::_exit(0);
            }
            ::close(answer[1]);
            copies.emplace_back(pid, answer[0]);
        }
        // Closing the write end lets every copy go at once.
        ::close(start[1]);
        std::vector<long> held;
        for (const auto& [pid, fd] : copies) {
            long inodeHeld = -3;
            EXPECT_EQ(::read(fd, &inodeHeld, sizeof inodeHeld), ssize_t(sizeof inodeHeld));
            held.push_back(inodeHeld);
            ::close(fd);
        }
        ::close(start[0]);
        for (const auto& [pid, fd] : copies) {
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
        for (const long h : held)
            EXPECT_EQ(h, long(inode(path)));
    }
}

namespace {

// The hook of a test, taken away however the test ends.
struct Hook {
    explicit Hook(std::function<void(const char*, const QString&)> f) { platform::testing::setPathHook(std::move(f)); }
    ~Hook() { platform::testing::setPathHook({}); }
};

QStringList vsetko(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// In an office's folders another member may put a link where the lock
// file's folder was, beforehand or at any moment while the lock is taken:
// the lock file is reached through its folder held open by the rule, so the
// link is refused with the rule's sentence naming it (code 078), or, once
// the folder is open, the lock is the one in the folder judged. Nothing is
// made, locked or changed where the link leads; a temporary name swapped
// while the file is made is refused too, and no link is left at its name.
TEST(SharedFileLock, ALinkInItsFolderIsNeverFollowed)
{
    enum class Kedy { Predtym, PriCeste, PriOtvoreni, PriPremenovani, DocasnyPriPremenovani };
    const struct {
        const char* what;
        Kedy kedy;
        bool existuje; // the lock file is there already
        bool odmietnuty;
    } cases[] = {
        {"a link there before", Kedy::Predtym, true, true},
        {"a link there before, the file not made yet", Kedy::Predtym, false, true},
        {"swapped as the path is walked", Kedy::PriCeste, false, true},
        {"swapped once the folder is open", Kedy::PriOtvoreni, true, false},
        {"swapped while the file is put in place", Kedy::PriPremenovani, false, false},
        {"its temporary name swapped for a link", Kedy::DocasnyPriPremenovani, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        QTemporaryDir outside;
        const QString database = home.filePath(QStringLiteral("Database"));
        const QString ver = database + QStringLiteral("/Ver10");
        const QString moved = database + QStringLiteral("/Ver10.old");
        ASSERT_TRUE(QDir().mkpath(ver));
        ASSERT_TRUE(testsupport::setMode(home.path(), 02770));
        ASSERT_TRUE(testsupport::setMode(database, 02770));
        ASSERT_TRUE(testsupport::setMode(ver, 02770));
        const QString path = ver + QStringLiteral("/12345678.zamok");
        if (c.existuje)
            zapisat(path, "");
        // The member's folder, with a lock file of his own in it.
        const QString cudzi = outside.filePath(QStringLiteral("Ver10"));
        ASSERT_TRUE(QDir().mkpath(cudzi));
        zapisat(cudzi + QStringLiteral("/12345678.zamok"), "jeho");
        const QStringList predtym = vsetko(cudzi);
        const auto vymenit = [&] {
            ASSERT_TRUE(QDir().rename(ver, moved));
            ASSERT_TRUE(QFile::link(cudzi, ver));
        };
        QString docasny;
        bool vymenene = false;
        const Hook hook([&](const char* stage, const QString& p) {
            if (vymenene)
                return;
            const QByteArray s(stage);
            if ((c.kedy == Kedy::PriCeste && s == "walk" && p == ver)
                || (c.kedy == Kedy::PriOtvoreni && s == "open" && p == path)
                || (c.kedy == Kedy::PriPremenovani && s == "rename" && p == path)) {
                vymenene = true;
                vymenit();
            } else if (c.kedy == Kedy::DocasnyPriPremenovani && s == "rename" && p == path) {
                vymenene = true;
                const QStringList d = QDir(ver).entryList({QStringLiteral(".12345678.zamok.tmp-*")},
                                                          QDir::Files | QDir::Hidden | QDir::System);
                ASSERT_EQ(d.size(), 1);
                docasny = QDir(ver).filePath(d.first());
                ASSERT_TRUE(QDir().rename(docasny, docasny + QStringLiteral(".odlozeny")));
                ASSERT_TRUE(QFile::link(cudzi + QStringLiteral("/12345678.zamok"), docasny));
            }
        });
        if (c.kedy == Kedy::Predtym) {
            vymenene = true;
            vymenit();
        }

        SharedFileLock lock;
        try {
            EXPECT_TRUE(lock.lockShared(path));
            EXPECT_FALSE(c.odmietnuty) << "taken";
        } catch (const LockFileError& e) {
            EXPECT_TRUE(c.odmietnuty) << e.message().toStdString();
            EXPECT_EQ(e.refusalCode(), QStringLiteral("078")) << e.message().toStdString();
            EXPECT_EQ(e.error(), ELOOP);
            EXPECT_EQ(e.path(), path);
            const QString met = c.kedy == Kedy::DocasnyPriPremenovani ? docasny : ver;
            EXPECT_EQ(e.refusedPath(), met);
            EXPECT_TRUE(e.message().startsWith(met + QStringLiteral(" je odkaz"))) << e.message().toStdString();
        }
        EXPECT_TRUE(vymenene);
        EXPECT_EQ(lock.isLocked(), !c.odmietnuty);
        // The member's folder as it was, and his lock file free.
        EXPECT_EQ(vsetko(cudzi), predtym);
        EXPECT_EQ(citat(cudzi + QStringLiteral("/12345678.zamok")), QByteArray("jeho"));
        EXPECT_TRUE(InaKopia(cudzi + QStringLiteral("/12345678.zamok")).sama());
        if (lock.isLocked()) {
            // The file locked is the one in the folder that was judged.
            const QString nas = (vymenene && c.kedy != Kedy::DocasnyPriPremenovani ? moved : ver)
                + QStringLiteral("/12345678.zamok");
            EXPECT_FALSE(InaKopia(nas).sama());
        }
        if (c.kedy == Kedy::DocasnyPriPremenovani)
            EXPECT_FALSE(QFileInfo(path).isSymLink());
    }
}
