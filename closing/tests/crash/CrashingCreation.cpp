// Makes one kind of database in the program folder named by MARLIT_HOME, the
// way the program does, and dies by SIGKILL at the Nth write point:
//
//   closing_crash_helper <users|master|year|template> <N>
//
// A write point is each write, sync, truncation or deletion SQLite asks of a
// file, and the moments just before and just after each rename. N = 0 never
// kills; a run that ends prints the number of write points it went through.
// Exit code 0 when the database was made, 1 after a failure, 2 on misuse.

#include "GlobalVarU.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "ProgressCreateNewDBU.h"
#include "TemplateDatabaseU.h"

#include <QApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Atomic so that write points reached at the same time each get a number of their own, and only
// one of them can equal gKillAt.
std::atomic<long> gPoints{0};
// Set in main before a database is opened. Zero never matches, because the count is raised before
// it is compared and so starts at 1.
long gKillAt = 0;

void writePoint()
{
    // The kill comes before the counted operation is carried out: with N = 3 two points have been
    // passed and the third operation never happens. SIGKILL cannot be caught, so no destructor,
    // exit handler or SQLite rollback tidies up.
    if (++gPoints == gKillAt)
        ::kill(::getpid(), SIGKILL);
}

// ---- a VFS that passes everything to the default one, counting writes ----

sqlite3_vfs* gReal = nullptr;
// SQLite keeps the pointer it is given at registration, so this object has to live as long as the
// process.
sqlite3_vfs gCounting;

// SQLite allocates szOsFile bytes for a file and treats them as a sqlite3_file, so base must stay
// the first member. The default VFS's own file object follows this struct in the same block, and
// real points to it.
struct CountingFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f)
{
    return reinterpret_cast<CountingFile*>(f)->real;
}

// Nothing is freed here: the inner file object lies in the block that SQLite allocated and
// releases itself.
int xClose(sqlite3_file* f)
{
    return real(f)->pMethods->xClose(real(f));
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), buf, n, offset);
}
// A kill here leaves the whole write undone, never a part of it.
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 offset)
{
    writePoint();
    return real(f)->pMethods->xWrite(real(f), buf, n, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    writePoint();
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags)
{
    writePoint();
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}
int xUnlock(sqlite3_file* f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int n, void** out)
{
    return real(f)->pMethods->xFetch(real(f), offset, n, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p)
{
    return real(f)->pMethods->xUnfetch(real(f), offset, p);
}

// The leading 3 is the interface version; it tells SQLite that the shared-memory methods and
// xFetch and xUnfetch are present.
const sqlite3_io_methods gMethods = {
    3,        xClose,      xRead,        xWrite,   xTruncate,   xSync,     xFileSize,
    xLock,    xUnlock,     xCheckReservedLock,     xFileControl, xSectorSize, xDeviceCharacteristics,
    xShmMap,  xShmLock,    xShmBarrier,  xShmUnmap, xFetch,     xUnfetch,
};

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* counting = reinterpret_cast<CountingFile*>(file);
    // The first byte after the struct, 16 bytes in when pointers take 8; szOsFile is enlarged to
    // make room for it.
    counting->real = reinterpret_cast<sqlite3_file*>(counting + 1);
    // Cleared first, so that an open which fails before setting its methods can be told apart
    // below.
    counting->real->pMethods = nullptr;
    const int rc = gReal->xOpen(gReal, name, counting->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Mirroring the inner
    // file's state closes it exactly when it needs closing.
    counting->base.pMethods = counting->real->pMethods ? &gMethods : nullptr;
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    writePoint();
    return gReal->xDelete(gReal, name, syncDir);
}

void installCountingVfs()
{
    sqlite3_initialize();
    // Must come before the registration below: afterwards the default would be the counting VFS
    // itself, and each open would call itself without end.
    gReal = sqlite3_vfs_find(nullptr);
    if (!gReal || gReal->iVersion < 1) {
        std::fprintf(stderr, "no default VFS\n");
        std::exit(2);
    }
    // The copy keeps the default's remaining hooks and its private data, so only opening and
    // deleting need replacing.
    gCounting = *gReal;
    gCounting.zName = "counting";
    gCounting.pNext = nullptr;
    // Room for both objects in one block: a 16-byte wrapper and a 120-byte default file would ask
    // for 136 bytes.
    gCounting.szOsFile = int(sizeof(CountingFile)) + gReal->szOsFile;
    gCounting.xOpen = vfsOpen;
    gCounting.xDelete = vfsDelete;
    // The 1 makes it the default, so connections that name no VFS go through it too.
    sqlite3_vfs_register(&gCounting, 1);
}

// RTLD_NEXT looks past this program's own definition to the C library's; calling the function by
// its plain name would recurse.
template <typename F>
F realFunction(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

// ---- the renames: a write point on each side ----------------------------------

extern "C" int renameat2(int oldFolder, const char* from, int newFolder, const char* to, unsigned int flags) noexcept
{
    using Fn = int (*)(int, const char*, int, const char*, unsigned int);
    static const Fn next = realFunction<Fn>("renameat2");
    // Killed here, the file still has its old name; killed at the point after the call, it has the
    // new one but nothing later has run. Both points count even when the rename fails.
    writePoint();
    const int rc = next(oldFolder, from, newFolder, to, flags);
    writePoint();
    return rc;
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    using Fn = int (*)(const char*, const char*);
    static const Fn next = realFunction<Fn>("rename");
    writePoint();
    const int rc = next(from, to);
    writePoint();
    return rc;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <users|master|year|template> <N>\n", argv[0]);
        return 2;
    }
    // Before anything opens a database, since a file opened earlier would keep the default methods
    // and go uncounted.
    installCountingVfs();
    const QByteArray kind = argv[1];
    gKillAt = std::atol(argv[2]);
    // QApplication reads the variable when it is constructed; offscreen lets the helper run
    // without a display, and a value already set is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A failure is reported on stderr, never in a box that waits for a click.
    ui::ScriptedMessages scripted;
    CGlobalVar& g = CGlobalVar::instance();
    g.setTxtIco(QStringLiteral("12345678"));
    TProgressCreateNewDB::setMasterStepPause(0);

    bool made = false;
    try {
        if (kind == "users")
            made = createUsersDatabase(g.getDbUsersFilePath());
        else if (kind == "master")
            made = TProgressCreateNewDB::createDatabase(nullptr, QStringLiteral("Master"), QString());
        else if (kind == "year")
            made = TProgressCreateNewDB::createDatabase(nullptr, QStringLiteral("UctDB"), QStringLiteral("2024"));
        else if (kind == "template") {
            // Made, remade or found current: in each case a current template is there.
            templatedb::ensureTemplate(templatedb::templateFilePath(QStringLiteral("Default")),
                                       templatedb::TemplateKind::Year);
            // Reached only when ensureTemplate returns without throwing.
            made = true;
        }
        else {
            std::fprintf(stderr, "unknown kind %s\n", kind.constData());
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Printed before the verdict is looked at, so errors shown during a run that succeeded are not
    // lost.
    for (const ui::ShownMessage& m : scripted.shown())
        if (m.kind == QLatin1String("error"))
            std::fprintf(stderr, "%s\n", m.text.toUtf8().constData());
    if (!made)
        return 1;
    // Gives the caller its range: after a 40, runs with N from 1 to 40 cover each point once.
    std::printf("%ld\n", gPoints.load());
    return 0;
}
