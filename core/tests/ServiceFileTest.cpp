/*
 * Checks the CService functions that work on files and folders, on the running program and on the
 * action log, mostly by what they leave on disk. A test makes a temporary folder, fills it with
 * put(), calls CService and reads the outcome back with get() and names(). Two ways of copying are
 * set against each other: CopyDir keeps an existing target and copydir2 replaces it. The modes of
 * their copies are checked under a known umask.
 */
#include "FileModes.h"
#include "PlatformErrors.h"
#include "ServiceU.h"
#include "TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using testsupport::CurrentFolder;

namespace {

// Creates missing parent folders and replaces an existing file. ASSERT leaves only the function it
// stands in, so after a failure here the calling test still goes on.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The marker tells an absent file from an empty one.
QByteArray get(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Hidden entries and subfolders are listed too, so that leftovers show. Sorting by name gives a
// fixed order, with a (2).fr3 before a.fr3 because a blank sorts before a dot.
QStringList names(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(ServiceFiles, WriteFileAppendsAndReWriteFileReplaces)
{
    QTemporaryDir dir;
    const QString f = dir.filePath("transactionText.txt");
    CService::WriteFile(QString::fromUtf8("prvý"), f);
    EXPECT_EQ(get(f), QString::fromUtf8("prvý\r\n").toUtf8());
    CService::WriteFile("druhy", f);
    EXPECT_EQ(get(f), QString::fromUtf8("prvý\r\ndruhy\r\n").toUtf8());
    CService::ReWriteFile("nový", f);
    EXPECT_EQ(get(f), QByteArray("nový\r\n"));
    // Unlike CopyDir, WriteFile does not create the missing folder, so it raises.
    EXPECT_THROW(CService::WriteFile("x", dir.filePath("missing/x.txt")), platform::InOutError);
}

TEST(ServiceFiles, CopyDirCopiesFilesOnlyAndKeepsExistingTargets)
{
    QTemporaryDir dir;
    const QString from = dir.filePath("DefReporty");
    const QString to = dir.filePath("Reporty");
    put(from + "/a.fr3", "a");
    put(from + "/b.fr3", "b");
    put(from + "/noext", "n");
    put(from + "/sub/c.fr3", "c");
    put(to + "/a.fr3", "old");

    EXPECT_TRUE(CService::CopyDir(from + "/*.*", to));
    // The mask *.* also takes noext, which has no dot, while the folder sub stays behind. Since
    // a.fr3 was already there, its copy becomes a (2).fr3.
    EXPECT_EQ(names(to), QStringList({"a (2).fr3", "a.fr3", "b.fr3", "noext"}));
    EXPECT_EQ(get(to + "/a.fr3"), "old");
    EXPECT_EQ(get(to + "/a (2).fr3"), "a");

    // A pattern copies only its matches; a folder source its files.
    const QString to2 = dir.filePath("x");
    EXPECT_TRUE(CService::CopyDir(from + "/b*", to2));
    EXPECT_EQ(names(to2), QStringList({"b.fr3"}));
    const QString to3 = dir.filePath("y");
    EXPECT_TRUE(CService::CopyDir(from, to3));
    EXPECT_EQ(names(to3), QStringList({"a.fr3", "b.fr3", "noext"}));
}

TEST(ServiceFiles, CopyDirOfOneFileToAFileName)
{
    QTemporaryDir dir;
    put(dir.filePath("DefReporty/r.fr3"), "tpl");
    // Neither this file nor its folder exists yet, so the last part of the path serves as the new
    // file's name and the folder is made.
    const QString target = dir.filePath("Reporty/r.fr3");
    EXPECT_TRUE(CService::CopyDir(dir.filePath("DefReporty/r.fr3"), target));
    EXPECT_EQ(get(target), "tpl");
    // Into an existing folder, with a free name on collision.
    EXPECT_TRUE(CService::CopyDir(dir.filePath("DefReporty/r.fr3"), dir.filePath("Reporty")));
    EXPECT_EQ(names(dir.filePath("Reporty")), QStringList({"r (2).fr3", "r.fr3"}));
    // Backslashes of stored paths are accepted.
    EXPECT_TRUE(CService::CopyDir(dir.filePath("DefReporty") + "\\r.fr3", dir.filePath("Z")));
    // Z did not exist, so it is now the file itself and not a folder holding r.fr3.
    EXPECT_EQ(get(dir.filePath("Z")), "tpl");

    EXPECT_FALSE(CService::CopyDir(dir.filePath("DefReporty/none.fr3"), dir.filePath("Q")));
    EXPECT_FALSE(CService::CopyDir(dir.filePath("nowhere/*.*"), dir.filePath("Q")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Q")));
}

TEST(ServiceFiles, DelTreeDeletesForGoodAndNeverRaises)
{
    QTemporaryDir dir;
    put(dir.filePath("db/Ver11/x.add"), "x");
    put(dir.filePath("db/.hidden"), "h");
    EXPECT_TRUE(CService::DelTree(dir.filePath("db")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("db")));
    EXPECT_FALSE(CService::DelTree(dir.filePath("db")));
    EXPECT_FALSE(CService::DelTree(QString()));
}

TEST(ServiceFiles, DeleteDirectoryWithAndWithoutContent)
{
    QTemporaryDir dir;
    const QString d = dir.filePath("d");
    put(d + "/f.txt", "f");
    put(d + "/sub/g.txt", "g");
    put(d + "/sub/.h", "h");
    EXPECT_FALSE(CService::DeleteDirectory(d, false));
    // The refusal comes before any deletion: f.txt is still there.
    EXPECT_EQ(names(d), QStringList({"f.txt", "sub"}));
    EXPECT_TRUE(CService::DeleteDirectory(d, true));
    EXPECT_FALSE(QFileInfo::exists(d));

    QDir().mkpath(dir.filePath("empty"));
    EXPECT_TRUE(CService::DeleteDirectory(dir.filePath("empty"), false));
    // The call before removed the folder, and a missing one gives false.
    EXPECT_FALSE(CService::DeleteDirectory(dir.filePath("empty"), true));
}

TEST(ServiceFiles, MakeDirCreatesParentsRelativeToTheCurrentFolder)
{
    QTemporaryDir dir;
    // Relative paths now resolve inside dir. Declared after dir, this object is destroyed before
    // the temporary folder is removed.
    CurrentFolder cwd(dir.path());
    CService::MakeDir("data/x");
    EXPECT_TRUE(QFileInfo(dir.filePath("data/x")).isDir());
    CService::MakeDir(dir.filePath("abs/a/b"));
    EXPECT_TRUE(QFileInfo(dir.filePath("abs/a/b")).isDir());
    CService::MakeDir(dir.filePath("abs/a/b")); // exists: nothing happens
    // A plain file in the place of a parent folder blocks the path below it.
    put(dir.filePath("file"), "f");
    CService::MakeDir(dir.filePath("file/sub")); // cannot be made: silent
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("file/sub")));
}

TEST(ServiceFiles, PathPartsCountedFromTheRight)
{
    // The path is cut just after the nth delimiter from the right: 2 in /a/b/c.txt gives /a/ and
    // b/c.txt. The two parts joined make the path again. With n at 0, or above the number of
    // delimiters, the whole path counts as the part after the cut.
    const struct {
        int n;
        const char* path;
        const char* after;
        const char* to;
    } cases[] = {
        {1, "/a/b/c.txt", "c.txt", "/a/b/"},
        {2, "/a/b/c.txt", "b/c.txt", "/a/"},
        {3, "/a/b/c.txt", "a/b/c.txt", "/"},
        {5, "/a/b/c.txt", "/a/b/c.txt", ""},
        {1, "C:\\a\\b\\c.txt", "c.txt", "C:\\a\\b\\"},
        {2, "C:\\a\\b\\c.txt", "b\\c.txt", "C:\\a\\"},
        {0, "/a/b", "/a/b", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.path);
        EXPECT_EQ(CService::getAfterPathDelimeter(c.n, c.path), QString::fromUtf8(c.after));
        EXPECT_EQ(CService::getToPathDelimeter(c.n, c.path), QString::fromUtf8(c.to));
    }
}

TEST(ServiceFiles, ProgramInformation)
{
    EXPECT_EQ(CService::GetAppVersion(), "1.1.2.3");

    QStringList lines{"stale"};
    // The lines come out in alphabetical order, not as requested: 3 is asked for first and twice,
    // yet its two lines follow the file name. The stale entry has to be gone.
    CService::VersionInformation(lines, {3, 3, 9, 1, 7});
    // The file version twice, the product version, the file name under its
    // whole label (longer than the others' 14 characters), and nothing for
    // the company, which the program does not state.
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_EQ(lines, QStringList({QString::fromUtf8("Originálne meno = ") + exe,
                                  QString::fromUtf8("Súbor verzia   = 1.1.2.3"),
                                  QString::fromUtf8("Súbor verzia   = 1.1.2.3"),
                                  QString::fromUtf8("Verzia         = 1.1.2.3")}));

    EXPECT_FALSE(CService::getPcUserName().isEmpty());
    EXPECT_LE(CService::getPcUserName().size(), 80);
}

TEST(ServiceFiles, ProcessMemorySizeOfARunningProgram)
{
    // This is the kernel's name for the process. Linux cuts it to 15 characters, so it can differ
    // from the executable's file name.
    QFile comm("/proc/self/comm");
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    const QString self = QString::fromLocal8Bit(comm.readAll()).trimmed();
    quint32 size = 0;
    EXPECT_TRUE(CService::GetProcessMemorySize(self, size));
    EXPECT_GT(size, 0u);

    // When no such program runs, the caller's variable must keep its value.
    quint32 untouched = 77;
    EXPECT_FALSE(CService::GetProcessMemorySize("no-such-program-xyz", untouched));
    EXPECT_EQ(untouched, 77u);
}

TEST(ServiceFiles, Copydir2CollectsMatchingFilesIntoOneFolder)
{
    QTemporaryDir dir;
    put(dir.filePath("s/a.txt"), "new");
    put(dir.filePath("s/b.dat"), "b");
    put(dir.filePath("s/x.txt/c.txt"), "c"); // a folder matching the mask
    put(dir.filePath("d/a.txt"), "old");
    // The search goes down into subfolders but drops their paths, so c.txt lands directly in d.
    // The folder x.txt matches the mask and is still not copied itself. The old a.txt is
    // overwritten, where CopyDir would have added a (2).txt.
    CService::copydir2(dir.filePath("s"), dir.filePath("d"), "*.txt");
    EXPECT_EQ(names(dir.filePath("d")), QStringList({"a.txt", "c.txt"}));
    EXPECT_EQ(get(dir.filePath("d/a.txt")), "new");
}

// A copy is the owner's and the group's (0660 less the umask), never the
// source's mode, also where it replaces a file.
TEST(ServiceFiles, CopiesHaveTheProgramsModeWhateverTheSource)
{
    // 0660 without the bits of 022 is 0640, the mode expected below. The umask holds for the whole
    // process, so it is set before the copies are made.
    const testsupport::Umask umask(022);
    QTemporaryDir dir;
    put(dir.filePath("s/citatelny.txt"), "a");
    put(dir.filePath("s/spustitelny.txt"), "b");
    put(dir.filePath("s/vlastny.txt"), "c");
    // None of these modes is 0640, nor is that of the old file in d2, so a mode carried over from
    // either side would show.
    ASSERT_TRUE(testsupport::setMode(dir.filePath("s/citatelny.txt"), 0644));
    ASSERT_TRUE(testsupport::setMode(dir.filePath("s/spustitelny.txt"), 0755));
    ASSERT_TRUE(testsupport::setMode(dir.filePath("s/vlastny.txt"), 0600));
    put(dir.filePath("d2/citatelny.txt"), "stary");
    ASSERT_TRUE(testsupport::setMode(dir.filePath("d2/citatelny.txt"), 0644));

    EXPECT_TRUE(CService::CopyDir(dir.filePath("s"), dir.filePath("d1")));
    CService::copydir2(dir.filePath("s"), dir.filePath("d2"), "*.txt");
    for (const char* d : {"d1", "d2"})
        for (const QString& name : names(dir.filePath(QString::fromLatin1(d)))) {
            const QString path = dir.filePath(QString::fromLatin1(d) + '/' + name);
            EXPECT_EQ(testsupport::modeOf(path), mode_t(0640)) << path.toStdString();
        }
    // The loop checks only the files it finds; this makes sure that none is absent from d2.
    EXPECT_EQ(names(dir.filePath("d2")), names(dir.filePath("s")));
    EXPECT_EQ(get(dir.filePath("d2/citatelny.txt")), "a");
}

TEST(ServiceActionLog, AppendsToLogAkciiAndTheIcoInTheCurrentFolder)
{
    QTemporaryDir dir;
    CurrentFolder cwd(dir.path());
    CService::logAkcii("12", "Delete", "tbUctOsnova", "05.03.2024 14:07:09", "2024", "12345678");
    CService::logAkcii("13", "Delete", "tbDPH", "05.03.2024 14:08:00", "2024", "12345678");
    // The last argument goes into the file's name and not into the line, whose five fields are
    // joined by semicolons.
    EXPECT_EQ(get(dir.filePath("logAkcii12345678")),
              "12;Delete;tbUctOsnova;05.03.2024 14:07:09;2024\r\n"
              "13;Delete;tbDPH;05.03.2024 14:08:00;2024\r\n");
    EXPECT_THROW(CService::logAkcii("1", "Delete", "t", "d", "2024", "/../../x"),
                 platform::InOutError);
}
