#include "FileAccess.h"
#include "SaveFile.h"
#include "TextFile.h"
#include "FileModes.h"
#include "OsUser.h"
#include "PlatformErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

using testsupport::modeOf;
using testsupport::setMode;
using testsupport::FileState;
using testsupport::fileState;
using testsupport::Umask;

namespace {

void makeFile(const QString& path, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << path.toStdString();
    f.write("stary obsah\r\n");
    f.close();
    ASSERT_TRUE(setMode(path, mode));
}

} // namespace

TEST(FileAccess, RestrictingAddsOthersToTheUmaskAndKeepsTheRest)
{
    const struct {
        mode_t before;
        mode_t after;
    } cases[] = {{022, 027}, {002, 007}, {077, 077}, {0, 007}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        const Umask umask(c.before);
        EXPECT_EQ(currentUmask(), c.before);
        restrictFileAccess();
        EXPECT_EQ(currentUmask(), c.after);

        // What Qt makes from then on.
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a/b")));
        QFile f(dir.filePath(QStringLiteral("a/b/subor.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("a"))), 0777 & ~c.after);
        EXPECT_EQ(modeOf(f.fileName()), 0666 & ~c.after);
    }
}

TEST(FileAccess, SharedFileModeIsOwnerAndGroupLessTheUmask)
{
    const struct {
        mode_t umask;
        mode_t mode;
    } cases[] = {{022, 0640}, {027, 0640}, {002, 0660}, {007, 0660}, {0, 0660}, {077, 0600}};
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.umask);
        const Umask umask(c.umask);
        EXPECT_EQ(sharedFileMode(dir.path()), c.mode);
        // A file made for its owner alone, as QTemporaryFile makes it.
        const QString path = dir.filePath(QStringLiteral("kopia-%1").arg(c.umask));
        makeFile(path, 0600);
        EXPECT_EQ(setSharedFileMode(path), 0);
        EXPECT_EQ(modeOf(path), c.mode);
    }
    EXPECT_EQ(setSharedFileMode(dir.filePath(QStringLiteral("nie je"))), ENOENT);
}

// Every writer leaves 0660 less the umask, on a new file and on one it
// replaces or appends to, whatever mode that had (readable by everyone, or
// the owner's alone).
TEST(FileAccess, AWrittenFileGetsTheSharedMode)
{
    using Write = std::function<void(const QString&)>;
    const Write save = [](const QString& p) { saveFile(p, "nový obsah\r\n"); };
    const Write rewrite = [](const QString& p) { rewriteFile(p, QStringLiteral("nový obsah")); };
    const Write append = [](const QString& p) { appendLine(p, QStringLiteral("ďalší riadok")); };
    const Write saveFileObject = [](const QString& p) {
        SaveFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("export\r\n");
        ASSERT_TRUE(f.commit());
    };
    const struct {
        const char* name;
        Write write;
    } writers[] = {{"save", save}, {"rewrite", rewrite}, {"append", append}, {"SaveFile", saveFileObject}};
    const struct {
        mode_t umask;
        mode_t after;
    } umasks[] = {{022, 0640}, {0, 0660}, {007, 0660}, {077, 0600}};
    const mode_t befores[] = {0 /* no file yet */, 0644, 0666, 0604, 0600};

    QTemporaryDir dir;
    for (const auto& u : umasks)
        for (const auto& w : writers)
            for (const mode_t before : befores) {
                const QString name = QStringLiteral("%1-%2-%3").arg(QString::fromLatin1(w.name)).arg(u.umask, 3, 8, QLatin1Char('0')).arg(before, 4, 8, QLatin1Char('0'));
                SCOPED_TRACE(name.toStdString());
                const Umask umask(u.umask);
                const QString path = dir.filePath(name);
                if (before)
                    makeFile(path, before);
                w.write(path);
                EXPECT_EQ(modeOf(path), u.after);
            }
}

namespace {

// A folder as an office's administrator leaves it: the group may write,
// others may not, set-group-ID. Root gives it a group of its own, anyone
// else their own group.
gid_t makeGroupFolder(const QString& folder)
{
    const gid_t group = ::geteuid() == 0 ? testsupport::unusedGid() : ::getegid();
    if (::chown(QFile::encodeName(folder).constData(), uid_t(-1), group) != 0 || !setMode(folder, 02770))
        return gid_t(-1);
    return group;
}

} // namespace

// In a folder its group may write, what the programs make or rewrite is the
// group's, whatever the umask: files 0660 and folders 2770, with the
// folder's group (root's too), and a file narrowed before gets it back.
TEST(FileAccess, InAGroupsFolderWhatIsWrittenIsTheGroupsWhateverTheUmask)
{
    using Write = std::function<void(const QString&)>;
    const struct {
        const char* name;
        Write write;
    } writers[] = {
        {"save", [](const QString& p) { saveFile(p, "nový obsah\r\n"); }},
        {"rewrite", [](const QString& p) { rewriteFile(p, QStringLiteral("nový obsah")); }},
        {"append", [](const QString& p) { appendLine(p, QStringLiteral("ďalší riadok")); }},
        {"SaveFile", [](const QString& p) {
             SaveFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("export\r\n");
             ASSERT_TRUE(f.commit()) << f.errorString().toStdString();
         }},
    };
    for (const mode_t mask : {mode_t(002), mode_t(022), mode_t(027), mode_t(077)}) {
        SCOPED_TRACE(mask);
        QTemporaryDir dir;
        const gid_t group = makeGroupFolder(dir.path());
        ASSERT_NE(group, gid_t(-1));
        ASSERT_TRUE(isGroupFolder(dir.path()));
        const Umask umask(mask);
        EXPECT_EQ(sharedFileMode(dir.path()), mode_t(0660));
        EXPECT_EQ(sharedFolderMode(dir.path()), mode_t(02770));
        for (const auto& w : writers)
            for (const mode_t before : {mode_t(0), mode_t(0600), mode_t(0644)}) {
                const QString path = dir.filePath(QStringLiteral("%1-%2").arg(QString::fromLatin1(w.name)).arg(before, 0, 8));
                SCOPED_TRACE(path.toStdString());
                if (before)
                    makeFile(path, before);
                w.write(path);
                const FileState st = fileState(path);
                EXPECT_EQ(st.mode, mode_t(0660));
                EXPECT_EQ(st.group, group);
            }

        ASSERT_EQ(makeFolders(dir.filePath(QStringLiteral("a/b/c"))), 0);
        for (const char* f : {"a", "a/b", "a/b/c"}) {
            const FileState st = fileState(dir.filePath(QString::fromLatin1(f)));
            EXPECT_EQ(st.mode, mode_t(02770)) << f;
            EXPECT_EQ(st.group, group) << f;
        }
        EXPECT_EQ(makeFolders(dir.filePath(QStringLiteral("a/b"))), 0);
        EXPECT_EQ(makeFolders(dir.filePath(QStringLiteral("save-0/x"))), ENOTDIR);

        const QString kopia = dir.filePath(QStringLiteral("a/kopia"));
        copyNewFile(dir.filePath(QStringLiteral("save-0")), kopia);
        EXPECT_EQ(fileState(kopia).mode, mode_t(0660));
        EXPECT_EQ(fileState(kopia).group, group);

        // A database the program writes in place: the group gets what the
        // owner has, others nothing; one its owner keeps read-only stays so.
        const QString databaza = dir.filePath(QStringLiteral("Master.add"));
        makeFile(databaza, 0604);
        shareExistingFile(databaza);
        EXPECT_EQ(fileState(databaza).mode, mode_t(0660));
        EXPECT_EQ(fileState(databaza).group, group);
        const QString citanie = dir.filePath(QStringLiteral("citanie.add"));
        makeFile(citanie, 0400);
        shareExistingFile(citanie);
        EXPECT_EQ(fileState(citanie).mode, mode_t(0440));
    }

    // A folder anyone may write is no group's: the umask decides there.
    QTemporaryDir dir;
    ASSERT_TRUE(setMode(dir.path(), 01777));
    const Umask umask(022);
    EXPECT_FALSE(isGroupFolder(dir.path()));
    saveFile(dir.filePath(QStringLiteral("x")), "x");
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("x"))), mode_t(0640));
    ASSERT_EQ(makeFolders(dir.filePath(QStringLiteral("y"))), 0);
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("y"))), mode_t(0750));
}

// Another member's file in the group's folder, made for its owner alone by
// an earlier version: a whole rewrite replaces it with the group's, an
// append keeps its lines; in a folder of its owner alone it is refused
// with a sentence naming the file and its owner.
TEST(FileAccess, AnotherMembersNarrowedFileIsTheGroupsAgainAfterAWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "two OS users need root";
    const uid_t member = testsupport::unusedUid();
    QTemporaryDir dir;
    const gid_t group = makeGroupFolder(dir.path());
    ASSERT_NE(group, gid_t(-1));
    const QString ini = dir.filePath(QStringLiteral("DBConn.ini"));
    const QString log = dir.filePath(QStringLiteral("ErrorLogFile.log"));
    for (const QString& path : {ini, log}) {
        makeFile(path, 0640);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), member + 1, group), 0);
    }
    EXPECT_EQ(testsupport::runAs(member, group, 022, [&] {
                  rewriteFile(ini, QStringLiteral("[ConnectPath]"));
                  appendLine(log, QStringLiteral("ďalší riadok"));
                  return 1;
              }),
              1);
    for (const QString& path : {ini, log}) {
        const FileState st = fileState(path);
        EXPECT_EQ(st.mode, mode_t(0660)) << path.toStdString();
        EXPECT_EQ(st.group, group) << path.toStdString();
        EXPECT_EQ(st.owner, member) << path.toStdString();
    }
    EXPECT_EQ(fileState(ini).bytes, QByteArray("[ConnectPath]\r\n"));
    EXPECT_EQ(fileState(log).bytes, QByteArray("stary obsah\r\nďalší riadok\r\n"));

    // Without a group's folder another user's file stays as it is.
    QTemporaryDir own;
    ASSERT_EQ(::chown(QFile::encodeName(own.path()).constData(), member, group), 0);
    ASSERT_TRUE(setMode(own.path(), 0755));
    const QString cudzi = own.filePath(QStringLiteral("DBConn.ini"));
    makeFile(cudzi, 0644);
    const FileState pred = fileState(cudzi);
    for (const auto& write : std::initializer_list<std::function<void()>>{
             [&] { rewriteFile(cudzi, QStringLiteral("x")); }, [&] { appendLine(cudzi, QStringLiteral("x")); }}) {
        EXPECT_EQ(testsupport::runAs(member, group, 022, [&] {
                      try {
                          write();
                      } catch (const InOutError& e) {
                          return e.refusalCode() == QStringLiteral("077") && e.message().contains(cudzi)
                                  && e.message().contains(QStringLiteral("root"))
                              ? 1
                              : 2;
                      }
                      return 0;
                  }),
                  1);
    }
    EXPECT_EQ(fileState(cudzi), pred);
}

// A symbolic link or a second name of a file outside, put where the
// program writes: a whole file replaces the name itself, an append is
// refused with a sentence, and neither the mode, the owner nor a byte of
// the file outside changes.
TEST(FileAccess, NothingIsWrittenThroughALinkOrASecondName)
{
    QTemporaryDir outside;
    QTemporaryDir dir;
    ASSERT_NE(makeGroupFolder(dir.path()), gid_t(-1));
    const QString secret = outside.filePath(QStringLiteral("tajne"));
    makeFile(secret, 0600);

    using Make = std::function<bool(const QString&)>;
    const struct {
        const char* name;
        Make make;
    } links[] = {
        {"symbolic", [&](const QString& p) { return QFile::link(secret, p); }},
        {"hard", [&](const QString& p) {
             return ::link(QFile::encodeName(secret).constData(), QFile::encodeName(p).constData()) == 0;
         }},
    };
    for (const auto& l : links) {
        SCOPED_TRACE(l.name);
        const FileState before = fileState(secret);
        const auto name = [&](const char* w) { return dir.filePath(QStringLiteral("%1-%2").arg(QString::fromLatin1(l.name), QString::fromLatin1(w))); };

        // Replaced whole: the name holds the new file, the file outside stays.
        for (const char* w : {"save", "SaveFile"}) {
            const QString path = name(w);
            ASSERT_TRUE(l.make(path));
            if (QByteArray(w) == "save") {
                saveFile(path, "nový");
            } else {
                SaveFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("nový");
                ASSERT_TRUE(f.commit());
            }
            const FileState st = fileState(path);
            EXPECT_EQ(st.bytes, QByteArray("nový")) << w;
            EXPECT_EQ(st.links, nlink_t(1)) << w;
            EXPECT_EQ(st.mode, mode_t(0660)) << w;
        }
        // Written into in place: refused.
        const QString log = name("append");
        ASSERT_TRUE(l.make(log));
        try {
            appendLine(log, QStringLiteral("riadok"));
            ADD_FAILURE() << "appended";
        } catch (const InOutError& e) {
            EXPECT_EQ(e.refusalCode(), QStringLiteral("078"));
            EXPECT_TRUE(e.message().contains(log)) << e.message().toStdString();
        }
        EXPECT_NE(openForWriting(log, O_APPEND), 0);
        // A mode given or shared: never through it.
        EXPECT_NE(setSharedFileMode(log), 0);
        shareExistingFile(log);
        ASSERT_EQ(::unlink(QFile::encodeName(log).constData()), 0);
        EXPECT_EQ(fileState(secret), before);
    }

    // A pipe is no file: refused at once, nothing waits for a reader.
    const QString fifo = dir.filePath(QStringLiteral("rura"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0660), 0);
    EXPECT_EQ(openForWriting(fifo, O_APPEND | O_CREAT), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(unsafeToWrite(fifo), EINVAL);
    EXPECT_EQ(unsafeToWrite(dir.filePath(QStringLiteral("nie je"))), 0);
}

// What the user reads of a file that cannot be written: one sentence
// naming it and what to do, and the code of the error box.
TEST(FileAccess, AFileThatCannotBeWrittenIsToldInSlovak)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DBConn.ini"));
    makeFile(path, 0640);
    const struct {
        int err;
        const char* code;
        const char* says;
    } cases[] = {
        {EACCES, "077", "Správca počítača musí skupine používateľov programu dať právo"},
        {ELOOP, "078", "je odkaz na iné miesto"},
        {EMLINK, "078", "má viac mien"},
        {EISDIR, "078", "na jeho mieste je priečinok"},
        {EINVAL, "078", "nie je obyčajný súbor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const QString text = cannotWriteText(path, c.err);
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
        EXPECT_EQ(cannotWriteCode(c.err), QString::fromLatin1(c.code));
    }
    EXPECT_TRUE(cannotWriteText(path, EACCES).contains(QStringLiteral("vlastník")));
    EXPECT_TRUE(cannotWriteText(path, ENOSPC).isEmpty());
}

// Who may remove a link or give a file a single name is who may change the
// names of its folder: in a folder the group may write any member, in one
// with the sticky bit only the entry's owner or the administrator. A second
// name of a file the books may live under is never to be removed: a copy
// takes the name; one of a save's temporary name goes.
TEST(FileAccess, ASentenceSaysWhoMayMendTheNameByItsFolder)
{
    QTemporaryDir dir;
    const gid_t group = ::getegid();
    const struct {
        const char* what;
        mode_t folder;
        const char* who;
    } folders[] = {
        {"the group's folder", 02770, "ktorýkoľvek člen skupiny"},
        {"the group's sticky folder", 03770, "jeho vlastník"},
        {"a folder anyone may write", 0777, "ktokoľvek môže"},
        {"a sticky folder anyone may write", 01777, "jeho vlastník"},
    };
    int n = 0;
    for (const auto& f : folders) {
        SCOPED_TRACE(f.what);
        const QString folder = dir.filePath(QString::number(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), uid_t(-1), group), 0);
        ASSERT_TRUE(setMode(folder, f.folder));
        const QString link = folder + QStringLiteral("/DBConn.ini");
        ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("inde")), link));
        const QString file = folder + QStringLiteral("/Master.add");
        makeFile(file, 0660);
        ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                         QFile::encodeName(dir.filePath(QStringLiteral("druhe-%1").arg(n))).constData()),
                  0);
        const QString temporary = folder + QStringLiteral("/.Master.add.tmp-abcdef");
        makeFile(temporary, 0600);
        ASSERT_EQ(::link(QFile::encodeName(temporary).constData(),
                         QFile::encodeName(dir.filePath(QStringLiteral("tretie-%1").arg(n))).constData()),
                  0);

        const QString toLink = cannotWriteText(link, ELOOP);
        EXPECT_TRUE(toLink.contains(QString::fromUtf8(f.who))) << toLink.toStdString();
        const QString toName = cannotWriteText(file, EMLINK);
        EXPECT_TRUE(toName.contains(QString::fromUtf8(f.who))) << toName.toStdString();
        if (f.folder & S_ISVTX) {
            const QString owner = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
            EXPECT_TRUE(toLink.contains(QStringLiteral("jeho vlastník %1 alebo správca počítača musí").arg(owner)))
                << toLink.toStdString();
            EXPECT_FALSE(toLink.contains(QStringLiteral("ktorýkoľvek"))) << toLink.toStdString();
        }
        // The books' file: intact, the other name maybe outside, a copy
        // over its name; never its removal.
        for (const char* says : {"údaje sú neporušené", "mimo priečinka programu", "Toto meno súboru neodstraňujte",
                                 "cp -p", "mv "})
            EXPECT_TRUE(toName.contains(QString::fromUtf8(says))) << says << ": " << toName.toStdString();
        EXPECT_TRUE(toName.contains(QStringLiteral("\"%1.kopia\"").arg(file))) << toName.toStdString();
        EXPECT_FALSE(toName.contains(QStringLiteral("meno súboru odstrániť"))) << toName.toStdString();
        // A save's temporary name holds none of the books.
        EXPECT_TRUE(cannotWriteText(temporary, EMLINK).contains(QStringLiteral("toto meno súboru odstrániť")));
    }
}

// Root works only where no other user could change what it reads, runs or
// writes: the program folder and everything in it at every depth, folders
// and files alike, are root's and closed to the group's and others' writes,
// and so is what a link there leads to, with every folder on the way.
TEST(FileAccess, RootIsRefusedWhereAnotherUserMayChangeTheProgramFolder)
{
    if (::geteuid() != 0) {
        QTemporaryDir dir;
        ASSERT_TRUE(setMode(dir.path(), 02770));
        EXPECT_TRUE(rootRefusal({dir.path()}).isEmpty());
        GTEST_SKIP() << "the refusal is root's";
    }
    const uid_t member = testsupport::unusedUid();
    const gid_t group = testsupport::unusedGid();
    const auto owned = [](const QString& path, uid_t uid, gid_t gid, mode_t mode) {
        EXPECT_EQ(::lchown(QFile::encodeName(path).constData(), uid, gid), 0) << path.toStdString();
        EXPECT_TRUE(setMode(path, mode)) << path.toStdString();
    };
    // d: the program folder, e: a folder elsewhere (root's, 0700, in the
    // temporary folder). Returns what the refusal begins with; empty: none.
    using Make = std::function<QString(const QString& d, const QString& e)>;
    const struct {
        const char* what;
        Make make;
        const char* says;
    } cases[] = {
        {"root's own folders and files", [](const QString& d, const QString&) {
             makeFile(d + QStringLiteral("/INI/DBConn.ini"), 0640);
             return QString();
         }, nullptr},
        {"the folder the group may write", [](const QString& d, const QString&) {
             setMode(d, 02770);
             return QStringLiteral("Priečinok ") + d;
         }, "môže meniť skupina"},
        {"a folder in it others may write", [](const QString& d, const QString&) {
             setMode(d + QStringLiteral("/Database/Ver10"), 0777);
             return QStringLiteral("Priečinok ") + d + QStringLiteral("/Database/Ver10");
         }, "môže meniť ktokoľvek"},
        {"a folder of another user", [&](const QString& d, const QString&) {
             owned(d + QStringLiteral("/INI"), member, 0, 0755);
             return QStringLiteral("Priečinok ") + d + QStringLiteral("/INI");
         }, "patrí používateľovi"},
        {"a script the group may write", [](const QString& d, const QString&) {
             QDir(d).mkpath(QStringLiteral("SQL"));
             makeFile(d + QStringLiteral("/SQL/sql1.sql"), 0664);
             return QStringLiteral("Súbor ") + d + QStringLiteral("/SQL/sql1.sql");
         }, "môže meniť skupina"},
        {"a settings file root:group 0660", [&](const QString& d, const QString&) {
             makeFile(d + QStringLiteral("/INI/DBConn.ini"), 0600);
             owned(d + QStringLiteral("/INI/DBConn.ini"), 0, group, 0660);
             return QStringLiteral("Súbor ") + d + QStringLiteral("/INI/DBConn.ini");
         }, "môže meniť skupina"},
        {"a member's database deep in it", [&](const QString& d, const QString&) {
             QDir(d).mkpath(QStringLiteral("Database/Ver10/12345678/Master"));
             const QString master = d + QStringLiteral("/Database/Ver10/12345678/Master/Master.add");
             makeFile(master, 0600);
             owned(master, member, group, 0600);
             return QStringLiteral("Súbor ") + master;
         }, "patrí používateľovi"},
        {"a folder twenty deep the group may write", [](const QString& d, const QString&) {
             const QString deep = d + QStringLiteral("/Database") + QStringLiteral("/a").repeated(20);
             QDir().mkpath(deep);
             setMode(deep, 02770);
             return QStringLiteral("Priečinok ") + deep;
         }, "môže meniť skupina"},
        {"a link to a folder the group may write", [&](const QString& d, const QString& e) {
             QDir().mkpath(e + QStringLiteral("/Zalohy"));
             owned(e + QStringLiteral("/Zalohy"), 0, group, 02770);
             QFile::link(e + QStringLiteral("/Zalohy"), d + QStringLiteral("/Zalohy"));
             return QStringLiteral("Priečinok ") + e + QStringLiteral("/Zalohy, kam vedie odkaz ") + d
                 + QStringLiteral("/Zalohy,");
         }, "môže meniť skupina"},
        {"a member's file where a link leads", [&](const QString& d, const QString& e) {
             QDir().mkpath(e + QStringLiteral("/Database/Ver10"));
             makeFile(e + QStringLiteral("/Database/Ver10/DBVer.ini"), 0600);
             owned(e + QStringLiteral("/Database/Ver10/DBVer.ini"), member, 0, 0600);
             QDir(d + QStringLiteral("/Database")).removeRecursively();
             QFile::link(e + QStringLiteral("/Database"), d + QStringLiteral("/Database"));
             return QStringLiteral("Súbor ") + e + QStringLiteral("/Database/Ver10/DBVer.ini");
         }, "patrí používateľovi"},
        {"a link through a folder the group may write", [&](const QString& d, const QString& e) {
             QDir().mkpath(e + QStringLiteral("/spolocny/Database"));
             owned(e + QStringLiteral("/spolocny"), 0, group, 02770);
             QDir(d + QStringLiteral("/Database")).removeRecursively();
             QFile::link(e + QStringLiteral("/spolocny/Database"), d + QStringLiteral("/Database"));
             return QStringLiteral("Priečinok ") + e + QStringLiteral("/spolocny, cez ktorý vedie odkaz ") + d
                 + QStringLiteral("/Database,");
         }, "môže meniť skupina"},
        {"a link through a link the group may swap", [&](const QString& d, const QString& e) {
             QDir().mkpath(e + QStringLiteral("/Database"));
             QDir().mkpath(e + QStringLiteral("/spolocny"));
             QFile::link(e + QStringLiteral("/Database"), e + QStringLiteral("/spolocny/Database"));
             owned(e + QStringLiteral("/spolocny"), 0, group, 02770);
             QDir(d + QStringLiteral("/Database")).removeRecursively();
             QFile::link(QStringLiteral("../") + QFileInfo(e).fileName() + QStringLiteral("/spolocny/Database"),
                         d + QStringLiteral("/Database"));
             return QStringLiteral("Priečinok ") + e + QStringLiteral("/spolocny, cez ktorý vedie odkaz ") + d
                 + QStringLiteral("/Database,");
         }, "môže meniť skupina"},
        {"a link to a file the group may write", [&](const QString& d, const QString& e) {
             makeFile(e + QStringLiteral("/DBConn.ini"), 0600);
             owned(e + QStringLiteral("/DBConn.ini"), 0, group, 0660);
             QFile::link(e + QStringLiteral("/DBConn.ini"), d + QStringLiteral("/INI/DBConn.ini"));
             return QStringLiteral("Súbor ") + e + QStringLiteral("/DBConn.ini, kam vedie odkaz ") + d
                 + QStringLiteral("/INI/DBConn.ini,");
         }, "môže meniť skupina"},
        // A sticky folder anyone may write keeps root's entries root's: a
        // way through one to root's folder is root's alone, unlike a way
        // through such a folder without the sticky bit, or to another's
        // entry in it.
        {"a link through a sticky folder to root's folder in it", [](const QString& d, const QString& e) {
             QDir().mkpath(e + QStringLiteral("/verejny/korenov/Database"));
             setMode(e + QStringLiteral("/verejny"), 01777);
             QDir(d + QStringLiteral("/Database")).removeRecursively();
             QFile::link(e + QStringLiteral("/verejny/korenov/Database"), d + QStringLiteral("/Database"));
             return QString();
         }, nullptr},
        {"a link through a sticky folder to another's folder in it", [&](const QString& d, const QString& e) {
             QDir().mkpath(e + QStringLiteral("/verejny/jeho/Database"));
             owned(e + QStringLiteral("/verejny/jeho"), member, 0, 0755);
             setMode(e + QStringLiteral("/verejny"), 01777);
             QDir(d + QStringLiteral("/Database")).removeRecursively();
             QFile::link(e + QStringLiteral("/verejny/jeho/Database"), d + QStringLiteral("/Database"));
             return QStringLiteral("Priečinok ") + e + QStringLiteral("/verejny, cez ktorý vedie odkaz ") + d
                 + QStringLiteral("/Database,");
         }, "môže meniť ktokoľvek"},
        {"a link through a folder anyone may write, without the sticky bit", [](const QString& d, const QString& e) {
             QDir().mkpath(e + QStringLiteral("/verejny/korenov/Database"));
             setMode(e + QStringLiteral("/verejny"), 0777);
             QDir(d + QStringLiteral("/Database")).removeRecursively();
             QFile::link(e + QStringLiteral("/verejny/korenov/Database"), d + QStringLiteral("/Database"));
             return QStringLiteral("Priečinok ") + e + QStringLiteral("/verejny, cez ktorý vedie odkaz ") + d
                 + QStringLiteral("/Database,");
         }, "môže meniť ktokoľvek"},
        {"links to root's folders, back into itself and nowhere", [](const QString& d, const QString& e) {
             QDir().mkpath(e + QStringLiteral("/Zalohy/stare"));
             QFile::link(e + QStringLiteral("/Zalohy"), d + QStringLiteral("/Zalohy"));
             QFile::link(d, e + QStringLiteral("/Zalohy/stare/program"));
             QFile::link(QStringLiteral(".."), d + QStringLiteral("/Database/hore"));
             QFile::link(d + QStringLiteral("/nikde"), d + QStringLiteral("/INI/nikam"));
             return QString();
         }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        ASSERT_TRUE(setMode(dir.path(), 0755));
        QDir(dir.path()).mkpath(QStringLiteral("Database/Ver10/12345678"));
        QDir(dir.path()).mkpath(QStringLiteral("INI"));
        const QString begins = c.make(dir.path(), elsewhere.path());
        const QString text = rootRefusal({dir.path()});
        if (begins.isEmpty()) {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            continue;
        }
        EXPECT_TRUE(text.startsWith(begins)) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("ako člen skupiny"))) << text.toStdString();
    }
    EXPECT_EQ(rootRefusalCode(), QStringLiteral("080"));
}

// Root judges the way to the program folder too, from the root of the file
// system: a folder above it that another user could rename it in (one the
// group or others may write, one of another user) refuses root, and so does
// one on the way a link to it takes (MARLIT_HOME naming a link). A folder
// with the sticky bit that is root's keeps root's folder root's (the
// temporary folder). A folder judged alone (the folder of the executables)
// is judged with its way, not by what it holds.
TEST(FileAccess, RootIsRefusedWhereAnotherUserMayChangeAFolderAboveTheProgramFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the refusal is root's";
    const uid_t member = testsupport::unusedUid();
    const gid_t group = testsupport::unusedGid();
    const auto owned = [](const QString& path, uid_t uid, gid_t gid, mode_t mode) {
        EXPECT_EQ(::lchown(QFile::encodeName(path).constData(), uid, gid), 0) << path.toStdString();
        EXPECT_TRUE(setMode(path, mode)) << path.toStdString();
    };
    // a: a folder of root's 0755 in the temporary folder, with the program
    // folder a/nad/ucto (root's, 0755, nad too). Returns the folder to judge
    // and what the refusal begins with (empty: none).
    using Make = std::function<std::pair<QString, QString>(const QString& a)>;
    const struct {
        const char* what;
        Make make;
        const char* says;
    } cases[] = {
        {"root's folders all the way", [](const QString& a) {
             return std::pair{a + QStringLiteral("/nad/ucto"), QString()};
         }, nullptr},
        {"the parent the group may write", [&](const QString& a) {
             owned(a + QStringLiteral("/nad"), 0, group, 02770);
             return std::pair{a + QStringLiteral("/nad/ucto"), QStringLiteral("Priečinok ") + a
                                  + QStringLiteral("/nad na ceste k priečinku ") + a + QStringLiteral("/nad/ucto")};
         }, "môže meniť skupina"},
        {"a folder two above others may write", [&](const QString& a) {
             owned(a, 0, 0, 0777);
             return std::pair{a + QStringLiteral("/nad/ucto"),
                              QStringLiteral("Priečinok ") + a + QStringLiteral(" na ceste k priečinku ")};
         }, "môže meniť ktokoľvek"},
        {"the parent another user's", [&](const QString& a) {
             owned(a + QStringLiteral("/nad"), member, 0, 0755);
             return std::pair{a + QStringLiteral("/nad/ucto"),
                              QStringLiteral("Priečinok ") + a + QStringLiteral("/nad na ceste")};
         }, "patrí používateľovi"},
        {"a sticky parent of root's over root's folder", [&](const QString& a) {
             owned(a + QStringLiteral("/nad"), 0, group, 01777);
             return std::pair{a + QStringLiteral("/nad/ucto"), QString()};
         }, nullptr},
        {"a link of root's into a folder the group may write", [&](const QString& a) {
             owned(a + QStringLiteral("/nad"), 0, group, 02770);
             QDir().mkpath(a + QStringLiteral("/odkazy"));
             QFile::link(a + QStringLiteral("/nad/ucto"), a + QStringLiteral("/odkazy/ucto"));
             return std::pair{a + QStringLiteral("/odkazy/ucto"), QStringLiteral("Priečinok ") + a
                                  + QStringLiteral("/nad, cez ktorý vedie odkaz ") + a + QStringLiteral("/odkazy/ucto,")};
         }, "môže meniť skupina"},
        {"a link in a folder the group may write", [&](const QString& a) {
             QDir().mkpath(a + QStringLiteral("/odkazy"));
             QFile::link(a + QStringLiteral("/nad/ucto"), a + QStringLiteral("/odkazy/ucto"));
             owned(a + QStringLiteral("/odkazy"), 0, group, 02770);
             return std::pair{a + QStringLiteral("/odkazy/ucto"), QStringLiteral("Priečinok ") + a
                                  + QStringLiteral("/odkazy na ceste k priečinku ")};
         }, "môže meniť skupina"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a"));
        ASSERT_TRUE(QDir().mkpath(a + QStringLiteral("/nad/ucto/INI")));
        for (const QString& f : {a, a + QStringLiteral("/nad"), a + QStringLiteral("/nad/ucto"),
                                 a + QStringLiteral("/nad/ucto/INI")})
            ASSERT_TRUE(setMode(f, 0755));
        const auto [folder, begins] = c.make(a);
        const QStringList before = testsupport::folderListing(dir.path());
        for (const bool alone : {false, true}) {
            SCOPED_TRACE(alone ? "judged alone" : "with what it holds");
            const QString text = alone ? rootRefusal({}, {folder}) : rootRefusal({folder});
            if (begins.isEmpty()) {
                EXPECT_TRUE(text.isEmpty()) << text.toStdString();
                continue;
            }
            EXPECT_TRUE(text.startsWith(begins)) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("ako člen skupiny"))) << text.toStdString();
        }
        EXPECT_EQ(testsupport::folderListing(dir.path()), before);
    }
    // What a folder judged alone holds is not its look.
    QTemporaryDir dir;
    ASSERT_TRUE(setMode(dir.path(), 0755));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("CSV")));
    ASSERT_TRUE(setMode(dir.filePath(QStringLiteral("CSV")), 02770));
    EXPECT_FALSE(rootRefusal({dir.path()}).isEmpty());
    EXPECT_TRUE(rootRefusal({}, {dir.path()}).isEmpty());
}

// A script the programs run, and any other file that ships with them, is
// read only where no other user could have changed it: the file and its
// folder this user's or root's, closed to the group's and others' writes,
// the file with a single name. The refusal names what was met and says what
// the file is to the program; a missing shipped file is only not there.
TEST(FileAccess, AScriptOrAShippedFileIsReadOnlyWhereNoOtherUserCouldHaveChangedIt)
{
    const bool root = ::geteuid() == 0;
    using Make = std::function<void(const QString& folder, const QString& script)>;
    const struct {
        const char* what;
        Make make;
        const char* code;  // nullptr: read
        const char* says;
    } cases[] = {
        {"this user's", [](const QString&, const QString&) {}, nullptr, nullptr},
        {"the group may write the file", [](const QString&, const QString& s) { setMode(s, 0664); }, "080",
         "môže meniť skupina"},
        {"the group may write its folder", [](const QString& f, const QString&) { setMode(f, 02775); }, "080",
         "Priečinok"},
        {"another user's file", [root](const QString&, const QString& s) {
             if (root)
                 EXPECT_EQ(::chown(QFile::encodeName(s).constData(), testsupport::unusedUid(), 0), 0);
         }, root ? "080" : nullptr, "patrí používateľovi"},
        {"a second name", [](const QString& f, const QString& s) {
             EXPECT_EQ(::link(QFile::encodeName(s).constData(), QFile::encodeName(f + QStringLiteral("/ine")).constData()), 0);
         }, "078", "viac mien"},
        {"a link", [](const QString& f, const QString& s) {
             EXPECT_TRUE(QFile::rename(s, f + QStringLiteral("/povodny")));
             EXPECT_TRUE(QFile::link(f + QStringLiteral("/povodny"), s));
         }, "078", "je odkaz"},
    };
    const struct {
        const char* reader;
        std::function<QByteArray(const QString&)> read;
        const char* refusal; // what the sentence says the program does not do with it
    } readers[] = {
        {"a script", [](const QString& path) { return readScript(path); }, "nespustí"},
        {"a shipped file", [](const QString& path) { return readShippedFile(path); }, "nepoužije"},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.reader);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            QTemporaryDir dir;
            const QString folder = dir.filePath(QStringLiteral("SQL"));
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(setMode(folder, 0755));
            const QString script = folder + QStringLiteral("/sql1.sql");
            makeFile(script, 0644);
            c.make(folder, script);
            try {
                const QByteArray text = r.read(script);
                EXPECT_EQ(c.code, nullptr) << "read";
                EXPECT_EQ(text, QByteArray("stary obsah\r\n"));
            } catch (const InOutError& e) {
                ASSERT_NE(c.code, nullptr) << e.message().toStdString();
                EXPECT_EQ(e.refusalCode(), QString::fromLatin1(c.code));
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(script)) << e.message().toStdString();
                if (QLatin1String(c.code) == QLatin1String("080"))
                    EXPECT_TRUE(e.message().contains(QString::fromUtf8(r.refusal))) << e.message().toStdString();
            }
        }
    }
    QTemporaryDir dir;
    errno = 0;
    EXPECT_EQ(openShippedFile(dir.filePath(QStringLiteral("CSV/chyba.csv"))), -1);
    EXPECT_EQ(errno, ENOENT);
}
