#include "FileAccess.h"
#include "PlatformErrors.h"
#include "SharedFileLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <fcntl.h>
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

// The lock file is made for the group (0660 less the umask) and stays.
TEST(SharedFileLock, TheFileIsMadeForTheGroupAndStays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("12345678.zamok"));
    {
        SharedFileLock lock;
        ASSERT_TRUE(lock.lockShared(path));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, sharedFileMode());
    }
    EXPECT_TRUE(QFileInfo(path).isFile());

    SharedFileLock vMissingFolder;
    EXPECT_THROW(vMissingFolder.lockShared(dir.filePath(QStringLiteral("chyba/12345678.zamok"))), InOutError);
    EXPECT_FALSE(vMissingFolder.isLocked());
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
