/*
 * Exercises packing, verifying, extracting and publishing of ZIP archives with real files in a
 * temporary folder. Source trees are built with writeFile, sent through the zip functions and
 * compared, bytes included, through tree(), so that stray files show up as well as wrong content.
 * Archives with odd names, file types or damage are built with libzip directly by writeRawArchive.
 * The parameterised suites take their cases from the tables below them. The last cases watch the
 * life of a publish's temporary file: a path hook swaps it, a killed run leaves it behind, and a
 * lock or a paused process keeps it in use.
 */
#include "ZipArchive.h"
#include "FileModes.h"
#include "KilledRun.h"
#include "PlatformErrors.h"
#include "SafePath.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>
// libzip's "struct zip" would clash with namespace zip: its declarations live
// in a namespace of their own (C linkage keeps the symbols as they are).
#include <inttypes.h>
#include <stdio.h>
#include <sys/types.h>
#include <time.h>
namespace libzip {
#include <zip.h>
} // namespace libzip

#include <ostream>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// Readable failure output for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using testsupport::modeOf;
using testsupport::Umask;

namespace {

// Source trees keep their files below this folder and extract gets it as topFolder, so an entry
// with any other first segment counts as outside.
const QString kTop = QStringLiteral("12345678");
// Stands in for the bytes of a folder in tree(), so that an empty folder and an empty file of the
// same name compare as different.
const QByteArray kDirectory = QByteArrayLiteral("<priečinok>");

// Returns nothing because the ASSERT macros need a void function. A failed ASSERT leaves this
// helper alone: the failure is recorded, but the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // mkpath also succeeds when the folder is already there, so several files can be written into
    // one folder.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    // NewOnly makes the open fail when the path exists, so a test cannot replace a file by
    // accident.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file that cannot be opened gives the same empty array as an empty file; a caller for whom the
// difference matters has to check existence itself.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file and folder below root with its bytes; links and other special
// files show as such, so that nothing escapes the comparison.
QMap<QString, QByteArray> tree(const QString& root)
{
    // Keys are paths relative to root, so trees at different places, such as a source and its
    // extraction, can be compared with ==.
    QMap<QString, QByteArray> result;
    // Hidden brings in dot files such as temporary names; System brings in FIFOs and links whose
    // target is missing. Links are not followed, so the walk stays below root.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString name = QDir(root).relativeFilePath(info.filePath());
        // Asked first because isDir() and isFile() answer for a link's target: a link to b.txt
        // would otherwise be recorded as a plain file with the bytes of b.txt.
        if (info.isSymLink())
            result[name] = "<odkaz>";
        else if (info.isDir())
            result[name] = kDirectory;
        else if (info.isFile())
            result[name] = readFile(info.filePath());
        else
            result[name] = "<iný>";
    }
    return result;
}

// The same seed gives the same bytes on each run, so a failure can be repeated. Such data hardly
// compresses, which keeps the archive about as large as its source.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

// One entry for writeRawArchive. The name is raw bytes, not text, so that forms packFolder would
// not produce can be written as well.
struct RawEntry {
    QByteArray name;
    QByteArray data;
    mode_t unixMode = 0; // 0: no Unix attributes
    // True keeps the data uncompressed, so its bytes can be found and changed in the finished
    // archive.
    bool stored = false;
};

// An archive made with libzip directly, names taken byte for byte.
void writeRawArchive(const QString& path, const QList<RawEntry>& entries)
{
    using namespace libzip;
    // ZIP_EXCL makes the open fail when something already stands at path, so an archive is never
    // added to by mistake.
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    ASSERT_NE(archive, nullptr);
    for (const RawEntry& entry : entries) {
        // The source refers to the entry's buffer without copying or freeing it (last argument 0).
        // libzip reads it in zip_close, so entries must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        ASSERT_NE(source, nullptr);
        // After a successful add the archive owns the source, so it is not freed here.
        const zip_int64_t index = zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << zip_strerror(archive);
        // A Unix mode belongs in the upper 16 bits of the external attributes. For a link, S_IFLNK
        // | 0777 is 0xA1FF, which becomes 0xA1FF0000. With mode 0 the call is left out and the
        // entry carries no mode of its own.
        if (entry.unixMode != 0)
            ASSERT_EQ(zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                       zip_uint32_t(entry.unixMode) << 16),
                      0);
        ASSERT_EQ(zip_set_file_compression(archive, zip_uint64_t(index),
                                           entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0),
                  0);
    }
    // The archive is written here; the calls before it only collect what is to be written.
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// GoogleTest makes a new object for each test, so each one has its own empty folder, which
// QTemporaryDir removes at the end.
class ZipArchiveTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with a folder
    // that could not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// ---- Round trip -------------------------------------------------------------------

TEST_F(ZipArchiveTest, TreeRoundTripsByteForByte)
{
    // The parent of the organisation's folder is what gets packed, so kTop becomes the first
    // segment of each entry name, as extract expects.
    const QString source = path(QStringLiteral("zdroj"));
    const QString org = source + QLatin1Char('/') + kTop;
    writeFile(org + QStringLiteral("/Master/Master.add"), randomBytes(5000, 1));
    // Three megabytes of data beside files of a few bytes: progress is counted by bytes, so this
    // file makes up nearly all of the job.
    writeFile(org + QStringLiteral("/WivoDB2024/WivoDB2024.add"), randomBytes(3 * 1024 * 1024, 2));
    writeFile(org + QStringLiteral("/a/b/c/hlboko.txt"), QByteArray(20000, 'x'));
    writeFile(org + QStringLiteral("/.skryty"), "skrytý obsah");
    writeFile(org + QStringLiteral("/Účtovná závierka ľščťžýáíé.txt"), "diakritika");
    // Adds no bytes to the total but must still become an entry and get its progress report.
    writeFile(org + QStringLiteral("/prazdny.txt"), QByteArray());
    ASSERT_TRUE(QDir().mkpath(org + QStringLiteral("/Prázdny priečinok")));

    QList<std::pair<QString, int>> told;
    const QString archive = path(QStringLiteral("zaloha.zip"));
    zip::packFolder(source, archive, [&](const QString& entry, int percent) { told.append({entry, percent}); });

    const QStringList names = zip::entryNames(archive);
    // Thirteen entries: the six files, and all seven folders with a closing slash, not just the
    // empty one.
    const QStringList expected = {
        kTop + QStringLiteral("/"),
        kTop + QStringLiteral("/.skryty"),
        kTop + QStringLiteral("/Master/"),
        kTop + QStringLiteral("/Master/Master.add"),
        kTop + QStringLiteral("/Prázdny priečinok/"),
        kTop + QStringLiteral("/WivoDB2024/"),
        kTop + QStringLiteral("/WivoDB2024/WivoDB2024.add"),
        kTop + QStringLiteral("/a/"),
        kTop + QStringLiteral("/a/b/"),
        kTop + QStringLiteral("/a/b/c/"),
        kTop + QStringLiteral("/a/b/c/hlboko.txt"),
        kTop + QStringLiteral("/prazdny.txt"),
        kTop + QStringLiteral("/Účtovná závierka ľščťžýáíé.txt"),
    };
    // Sorted copies are compared because the order in which the folder is walked is not what is
    // checked here.
    QStringList sortedNames = names;
    QStringList sortedExpected = expected;
    sortedNames.sort();
    sortedExpected.sort();
    EXPECT_EQ(sortedNames, sortedExpected);

    // One report per file, by bytes, ending at 100.
    ASSERT_EQ(told.size(), 6);
    // Equal values in a row are allowed: of about 3.17 million bytes, a file of a dozen bytes
    // cannot move the percentage by a whole step.
    int last = 0;
    for (const auto& [entry, percent] : told) {
        EXPECT_TRUE(names.contains(entry)) << entry.toStdString();
        EXPECT_GE(percent, last);
        last = percent;
    }
    EXPECT_EQ(last, 100);

    // Starts at 0, so a verify that reported nothing would fail the check below.
    int verified = 0;
    zip::verify(archive, [&](const QString&, int percent) { verified = percent; });
    EXPECT_EQ(verified, 100);

    const QString target = path(QStringLiteral("obnova"));
    ASSERT_TRUE(QDir().mkpath(target));
    zip::extract(archive, target, kTop);
    // Covers content, accented and hidden names, and the empty folder, which shows in the map
    // through its marker.
    EXPECT_EQ(tree(target), tree(source));
}

// An archive without entries must still be a real file that each reader accepts. libzip by default
// leaves no file for an empty archive, so packing has to handle this case separately.
TEST_F(ZipArchiveTest, EmptyFolderGivesEmptyArchive)
{
    const QString source = path(QStringLiteral("prazdny"));
    ASSERT_TRUE(QDir().mkpath(source));
    const QString archive = path(QStringLiteral("prazdny.zip"));
    zip::packFolder(source, archive);
    EXPECT_TRUE(zip::entryNames(archive).isEmpty());
    zip::verify(archive);
    const QString target = path(QStringLiteral("ciel"));
    ASSERT_TRUE(QDir().mkpath(target));
    zip::extract(archive, target, kTop);
    EXPECT_TRUE(tree(target).isEmpty());
}

// The protocol of an archive is its comment: written as given, read back as
// text, cut by whole characters when too long for the format.
TEST_F(ZipArchiveTest, CommentTravelsWithTheArchive)
{
    const QString source = path(QStringLiteral("zdroj"));
    writeFile(source + QStringLiteral("/12345678/Master/Master.add"), "master");
    // Accented letters and CRLF line ends are there on purpose: the comment has to come back
    // without any change of encoding or line ends.
    const QString protokol = QStringLiteral("Súbory uložené bajt po bajte:\r\n12345678/Master/Master.add: poškodený\r\n");
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("ciel"))));
    const QString archive = zip::publishFolder(source, path(QStringLiteral("ciel")), QStringLiteral("s.zip"), {}, protokol);
    EXPECT_EQ(zip::archiveComment(archive), protokol);
    zip::verify(archive);

    const QString bez = path(QStringLiteral("bez.zip"));
    zip::packFolder(source, bez);
    EXPECT_TRUE(zip::archiveComment(bez).isEmpty());

    const QString dlhy = path(QStringLiteral("dlhy.zip"));
    // 40000 characters make 80000 bytes, above the limit of 65535. That limit is odd, so a cut at
    // exactly 65535 would split a character; the longest whole cut is 65534 bytes, or 32767
    // characters.
    zip::packFolder(source, dlhy, {}, QString(40000, QChar(0x0161))); // "š", two bytes each
    const QString precitany = zip::archiveComment(dlhy);
    EXPECT_LE(precitany.toUtf8().size(), 0xffff);
    // The lower bound rules out a comment that was dropped or cut far too short, which the upper
    // bound alone would accept.
    EXPECT_GT(precitany.size(), 30000);
    // Half a character would be read back as a replacement character and break this equality.
    EXPECT_EQ(precitany, QString(precitany.size(), QChar(0x0161)));
}

// An archive holds books: neither the archive nor what comes out of it is
// for other users of the machine, whatever the umask and the stored modes.
TEST_F(ZipArchiveTest, NothingMadeIsForOthers)
{
    const QString source = path(QStringLiteral("zdroj"));
    const QString master = source + QLatin1Char('/') + kTop + QStringLiteral("/Master/Master.add");
    writeFile(master, "obsah");
    // Gives the source a wider mode than any result may have, so a mode copied from the source
    // would show up below.
    ASSERT_EQ(::chmod(QFile::encodeName(master).constData(), 0666), 0);

    // With umask 022 files are expected as 0640 and folders as 0750; with 0 as 0660 and 0770. The
    // second run shows that the bits for others are missing without any help from the umask.
    for (const mode_t mask : {mode_t(022), mode_t(0)}) {
        SCOPED_TRACE(mask);
        // Set before the folders of this round are made, because their own modes follow from the
        // umask too.
        const Umask umask(mask);
        // The mask is written in decimal, so 022 gives "zalohy-18" and 0 gives "zalohy-0"; each
        // round works in folders of its own.
        const QString folder = path(QStringLiteral("zalohy-%1").arg(mask));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString archive = zip::publishFolder(source, folder, QStringLiteral("zaloha.zip"));
        EXPECT_EQ(modeOf(archive), 0660 & ~mask);
        // Packed alone, and of an empty folder (the end record only).
        zip::packFolder(source, folder + QStringLiteral("/zabalene.zip"));
        EXPECT_EQ(modeOf(folder + QStringLiteral("/zabalene.zip")), 0660 & ~mask);
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("prazdny"))));
        zip::packFolder(path(QStringLiteral("prazdny")), folder + QStringLiteral("/prazdny.zip"));
        EXPECT_EQ(modeOf(folder + QStringLiteral("/prazdny.zip")), 0660 & ~mask);

        const QString target = path(QStringLiteral("obnova-%1").arg(mask));
        ASSERT_TRUE(QDir().mkpath(target));
        zip::extract(archive, target, kTop);
        // At mask 0 the top folder is expected as plain 0770, while Master inside it carries the
        // set-group-ID bit as well.
        EXPECT_EQ(modeOf(target + QLatin1Char('/') + kTop), 0770 & ~mask);
        // Without a umask the folder above is one its group may write: what
        // is made in it is the group's, set-group-ID.
        EXPECT_EQ(modeOf(target + QLatin1Char('/') + kTop + QStringLiteral("/Master")),
                  mask == 0 ? mode_t(02770) : 0770 & ~mask);
        EXPECT_EQ(modeOf(target + QLatin1Char('/') + kTop + QStringLiteral("/Master/Master.add")), 0660 & ~mask);
    }
}

// Not even while it is being written: every file in the archive's folder,
// seen whenever a packed file is told, already has the shared mode.
TEST_F(ZipArchiveTest, AnArchiveBeingWrittenIsNotForOthers)
{
    const QString source = path(QStringLiteral("zdroj"));
    writeFile(source + QLatin1Char('/') + kTop + QStringLiteral("/Master/Master.add"), randomBytes(70000, 5));
    writeFile(source + QLatin1Char('/') + kTop + QStringLiteral("/b.txt"), "b");
    for (const mode_t mask : {mode_t(022), mode_t(0)}) {
        SCOPED_TRACE(mask);
        const Umask umask(mask);
        const QString folder = path(QStringLiteral("zalohy-%1").arg(mask));
        ASSERT_TRUE(QDir().mkpath(folder));
        QMap<QString, mode_t> seen;
        // Runs inside packFolder, while the archive is unfinished. Hidden and System are listed
        // too, so a temporary name would be caught along with the final one.
        const auto look = [&](const QString&, int) {
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
                seen.insert(name, modeOf(folder + QLatin1Char('/') + name));
        };
        zip::packFolder(source, folder + QStringLiteral("/zabalene.zip"), look);
        // Without this the loop below would pass on an empty map, with no mode ever looked at.
        ASSERT_FALSE(seen.isEmpty());
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            EXPECT_EQ(it.value(), 0660 & ~mask) << it.key().toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"zabalene.zip"});
        EXPECT_EQ(modeOf(folder + QStringLiteral("/zabalene.zip")), 0660 & ~mask);
    }
}

// ---- Packing refused ----------------------------------------------------------------

enum class PackFault { ExistingArchive, LinkBelow, DanglingLinkBelow, FifoBelow, ProgressThrows };

// One reason for packFolder to fail. The fault selects what the test puts in its way.
struct PackCase {
    const char* label;
    PackFault fault;
    const char* messagePart; // besides the archive's path
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const PackCase& c, std::ostream* os) { *os << c.label; }

class PackRefusal : public ZipArchiveTest, public ::testing::WithParamInterface<PackCase> {};

// Sets up the fault, notes the state of the output folder, then expects zip::Error with the given
// text and the output folder exactly as it was.
TEST_P(PackRefusal, LeavesNothingAtTheArchive)
{
    const QString source = path(QStringLiteral("zdroj"));
    writeFile(source + QStringLiteral("/12345678/Master/Master.add"), randomBytes(70000, 3));
    writeFile(source + QStringLiteral("/12345678/b.txt"), "b");
    const QString outFolder = path(QStringLiteral("vystup"));
    ASSERT_TRUE(QDir().mkpath(outFolder));
    const QString archive = outFolder + QStringLiteral("/zaloha.zip");
    // Lies one folder further down beside an ordinary file, so the refusal has to come from the
    // walk through sub-folders.
    const QByteArray nested = QFile::encodeName(source + QStringLiteral("/12345678/Master/zvlastny"));

    zip::Progress progress;
    switch (GetParam().fault) {
    case PackFault::ExistingArchive:
        writeFile(archive, "predošlá záloha");
        break;
    case PackFault::LinkBelow:
        // Resolves to 12345678/b.txt, an ordinary file inside the source: the link is refused for
        // being a link, not for where it leads.
        ASSERT_EQ(::symlink("../b.txt", nested.constData()), 0);
        break;
    case PackFault::DanglingLinkBelow:
        // A check for existence follows the link and says there is nothing here; packing must
        // refuse it, not skip it.
        ASSERT_EQ(::symlink("/nikde/nic", nested.constData()), 0);
        break;
    case PackFault::FifoBelow:
        // Opening a FIFO for reading normally waits for a writer, so it has to be recognised by
        // its type before it is opened.
        ASSERT_EQ(::mkfifo(nested.constData(), 0600), 0);
        break;
    case PackFault::ProgressThrows:
        progress = [](const QString&, int) { throw zip::Error(QStringLiteral("zastavené")); };
        break;
    }
    // Taken after the fault is in place, so in the ExistingArchive case it holds the old archive
    // with its bytes, which must survive the refusal.
    const auto before = tree(outFolder);

    try {
        zip::packFolder(source, archive, progress);
        FAIL() << "packed";
    } catch (const zip::Error& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().messagePart))) << e.message().toStdString();
        // A link is the file-access rule's refusal, with its code.
        const bool link = GetParam().fault == PackFault::LinkBelow || GetParam().fault == PackFault::DanglingLinkBelow;
        EXPECT_EQ(e.refusalCode(), link ? QStringLiteral("078") : QString());
    }
    // The map includes hidden files, so a temporary file left behind would fail this as well as a
    // partial archive.
    EXPECT_EQ(tree(outFolder), before);
}

// The label becomes the last part of the test's name, so it may hold only letters, digits and
// underscores and must be unique in the suite.
INSTANTIATE_TEST_SUITE_P(
    Zip, PackRefusal,
    ::testing::Values(PackCase{"ExistingArchive", PackFault::ExistingArchive, "zaloha.zip"},
                      PackCase{"LinkBelow", PackFault::LinkBelow, "12345678/Master/zvlastny je odkaz"},
                      PackCase{"DanglingLinkBelow", PackFault::DanglingLinkBelow, "12345678/Master/zvlastny je odkaz"},
                      PackCase{"FifoBelow", PackFault::FifoBelow, "12345678/Master/zvlastny nie je obyčajný súbor"},
                      PackCase{"ProgressThrows", PackFault::ProgressThrows, "zastavené"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- Hostile archives ----------------------------------------------------------------

struct HostileCase {
    const char* label;
    QByteArray name;
    // With 0 the name alone is the ground for refusal. The link and FIFO cases have a harmless
    // name below the top folder, so there the type alone decides.
    mode_t unixMode;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.label; }

class HostileArchive : public ZipArchiveTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileArchive, RefusedBeforeAnythingIsWritten)
{
    // A harmless entry first: it must not be written either.
    const QString archive = path(QStringLiteral("zly.zip"));
    // The second entry's data is what a symbolic link would point to; in the other cases it is
    // merely content.
    writeRawArchive(archive, {RawEntry{"12345678/Master/Master.add", "obsah", S_IFREG | 0644},
                              RawEntry{GetParam().name, "../../etc/passwd", GetParam().unixMode}});
    // The target lies one level down, so that "../x" or "12345678/../../x" would land in "rodic",
    // still inside the folder whose tree is compared.
    const QString parent = path(QStringLiteral("rodic"));
    const QString target = parent + QStringLiteral("/ciel");
    ASSERT_TRUE(QDir().mkpath(target));
    const auto before = tree(dir.path());

    try {
        zip::extract(archive, target, kTop);
        FAIL() << "extracted";
    } catch (const zip::Error& e) {
        // The entry must be named as it stands in the archive, not in a tidied form.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Nebezpečná položka ") + QString::fromUtf8(GetParam().name)))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(archive)) << e.message().toStdString();
    }
    EXPECT_EQ(tree(dir.path()), before);
    EXPECT_TRUE(tree(target).isEmpty());
}

// "12345678/../../x" starts with the allowed folder, so a comparison of the beginning would let it
// through; its segments have to be looked at.
INSTANTIATE_TEST_SUITE_P(
    Zip, HostileArchive,
    ::testing::Values(HostileCase{"Parent", "../x", 0},
                      HostileCase{"Absolute", "/etc/x", 0},
                      HostileCase{"Backslashes", "a\\..\\x", 0},
                      HostileCase{"DriveLetter", "C:x", 0},
                      HostileCase{"ParentInsideTop", "12345678/../../x", 0},
                      HostileCase{"OtherTop", "99999999/x", 0},
                      HostileCase{"SymbolicLink", "12345678/link", S_IFLNK | 0777},
                      HostileCase{"Fifo", "12345678/fifo", S_IFIFO | 0644}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- Damage ----------------------------------------------------------------------------

TEST_F(ZipArchiveTest, FlippedByteFailsVerifyAndExtract)
{
    // The marker stands between two runs of other letters, so it can be found in the archive and
    // changed without touching any header.
    const QByteArray data = QByteArray(4000, 'A') + "stred" + QByteArray(4000, 'B');
    const QString archive = path(QStringLiteral("poskodeny.zip"));
    // The intact first entry shows that the error names the entry that is damaged and not simply
    // the first one.
    writeRawArchive(archive, {RawEntry{"12345678/a.txt", "v poriadku", 0, false},
                              RawEntry{"12345678/data.bin", data, 0, true}});
    QByteArray bytes = readFile(archive);
    const qsizetype at = bytes.indexOf("stred");
    ASSERT_GT(at, 0);
    // One letter changes and the length stays, so the sizes still agree and the CRC is what tells
    // the damage.
    bytes[at] = 'S';
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
    // Closing flushes the buffered bytes; verify opens the archive by its path and must find them
    // on the disk.
    file.close();

    try {
        zip::verify(archive);
        FAIL() << "verified";
    } catch (const zip::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Poškodený súbor 12345678/data.bin v archíve ") + archive))
            << e.message().toStdString();
    }

    const QString target = path(QStringLiteral("ciel"));
    ASSERT_TRUE(QDir().mkpath(target));
    EXPECT_THROW(zip::extract(archive, target, kTop), zip::Error);
    // The CRC is known to be wrong only after the data has been read, so the file already begun
    // must be gone again after the failure.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/12345678/data.bin")));
}

// A file with the wrong content and a missing file must give the same opening sentence in each of
// the three readers.
TEST_F(ZipArchiveTest, NoArchiveRefusedByEveryReader)
{
    const QString junk = path(QStringLiteral("nie-je-archiv.zip"));
    writeFile(junk, "PK toto nie je archív");
    const QString missing = path(QStringLiteral("chyba.zip"));
    const QString target = path(QStringLiteral("ciel"));
    ASSERT_TRUE(QDir().mkpath(target));
    for (const QString& archive : {junk, missing}) {
        const QString expected = QStringLiteral("Archív %1 sa nedá otvoriť").arg(archive);
        // The lambdas capture archive by reference and are used up within the same round of the
        // loop.
        const std::function<void()> readers[] = {
            [&] { zip::entryNames(archive); },
            [&] { zip::verify(archive); },
            [&] { zip::extract(archive, target, kTop); },
        };
        for (const auto& read : readers) {
            try {
                read();
                // Not fatal, so the remaining readers are still tried after one has failed.
                ADD_FAILURE() << "read " << archive.toStdString();
            } catch (const zip::Error& e) {
                EXPECT_TRUE(e.message().startsWith(expected)) << e.message().toStdString();
            }
        }
    }
    EXPECT_TRUE(tree(target).isEmpty());
}

// ---- Entry names ------------------------------------------------------------------------

struct NameCase {
    // An empty top means no limit to a folder; an empty reason means the name is allowed.
    const char* name;
    const char* top;
    const char* reason;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.name << "\" below \"" << c.top << '"'; }

// Needs no temporary folder: the function under test takes two strings and returns one.
class EntryName : public ::testing::TestWithParam<NameCase> {};

// The whole reason is compared, so for a name with several faults the table also fixes which one
// is reported.
TEST_P(EntryName, JudgedByItsSegments)
{
    EXPECT_EQ(zip::unsafeEntryReason(QString::fromUtf8(GetParam().name), QString::fromUtf8(GetParam().top)),
              QString::fromUtf8(GetParam().reason));
}

// Pairs at the borders of the rules: "..ž" and "x.." contain dots but are not the segment "..",
// while "12345678x/a" shares the beginning of the top folder without lying in it. "/12345678/x"
// must be reported as absolute, not as outside the folder.
INSTANTIATE_TEST_SUITE_P(
    Zip, EntryName,
    ::testing::Values(NameCase{"12345678/Master/Master.add", "12345678", ""},
                      NameCase{"12345678/", "12345678", ""},
                      NameCase{"12345678", "12345678", ""},
                      NameCase{"Účty/..ž../x..", "Účty", ""},
                      NameCase{"a/b", "", ""},
                      NameCase{"12345678x/a", "12345678", "mimo priečinka 12345678"},
                      NameCase{"99999999/x", "12345678", "mimo priečinka 12345678"},
                      NameCase{"x", "12345678", "mimo priečinka 12345678"},
                      NameCase{"", "", "prázdny názov"},
                      NameCase{"../x", "", "obsahuje \"..\""},
                      NameCase{"12345678/../../x", "12345678", "obsahuje \"..\""},
                      NameCase{"12345678/a/..", "12345678", "obsahuje \"..\""},
                      NameCase{"12345678/./x", "12345678", "obsahuje \".\""},
                      NameCase{"/etc/x", "", "absolútna cesta"},
                      NameCase{"/12345678/x", "12345678", "absolútna cesta"},
                      NameCase{"a\\..\\x", "", "obsahuje spätnú lomku"},
                      NameCase{"12345678\\x", "12345678", "obsahuje spätnú lomku"},
                      NameCase{"C:x", "", "písmeno jednotky"},
                      NameCase{"c:/x", "", "písmeno jednotky"}));

} // namespace

// Another member swaps the archive's temporary file for his own archive
// before it is read back, or just before it is renamed into place: the
// backup is refused with the sentence naming the temporary name (code 078),
// and no archive of his content stands under the backup's name.
TEST_F(ZipArchiveTest, ATemporaryNameSwappedBeforeThePublishIsRefused)
{
    const QString source = path(QStringLiteral("zdroj"));
    writeFile(source + QStringLiteral("/12345678/Master/Master.add"), "master");
    // A valid archive of the same source: reading it back finds nothing wrong, so the refusal has
    // to come from noticing that the file is a different one.
    const QString his = path(QStringLiteral("jeho.zip"));
    zip::packFolder(source, his);
    const QByteArray hisBytes = readFile(his);
    const struct {
        const char* what;
        const char* stage;
    } cases[] = {{"before it is read back", "open"}, {"at the rename", "rename"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = path(QStringLiteral("ciel-%1").arg(QLatin1String(c.stage)));
        ASSERT_TRUE(QDir().mkpath(target));
        // Sets 0770 whatever the umask, which makes this a folder where other members of the group
        // may rename and replace files.
        ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                      | QFileDevice::WriteGroup | QFileDevice::ExeGroup));
        // Holds the temporary path once the swap is done and, while empty, tells the hook that it
        // has yet to act.
        QString swapped;
        platform::testing::setPathHook([&](const char* stage, const QString& p) {
            // The hook is called at other stages and for other paths too; it acts once, at the
            // stage under test.
            if (!swapped.isEmpty() || QByteArray(stage) != c.stage)
                return;
            // The path means different things: at "open" it is the temporary file itself, at
            // "rename" it is the final name s.zip.
            const bool ours = QByteArray(c.stage) == "open"
                ? QFileInfo(p).absolutePath() == target && QFileInfo(p).fileName().startsWith(QStringLiteral(".s.zip.tmp-"))
                : p == target + QStringLiteral("/s.zip");
            if (!ours)
                return;
            // The temporary name ends in random characters and the rename stage gives only the
            // final name, so it is looked up in the folder.
            const QStringList found = QDir(target).entryList({QStringLiteral(".s.zip.tmp-*")},
                                                             QDir::Files | QDir::Hidden | QDir::System);
            if (found.size() != 1)
                return;
            swapped = QDir(target).filePath(found.first());
            // Moved aside first because QFile::copy does not replace an existing file. The copy is
            // then a new file under the name the packing still uses.
            QFile::rename(swapped, swapped + QStringLiteral(".odlozeny"));
            QFile::copy(his, swapped);
        });
        try {
            zip::publishFolder(source, target, QStringLiteral("s.zip"));
            // Not FAIL, which would return at once and leave the hook installed with references to
            // variables that no longer exist.
            ADD_FAILURE() << "published";
        } catch (const platform::PlainException& e) {
            EXPECT_EQ(e.refusalCode(), QStringLiteral("078")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(swapped)) << e.message().toStdString();
        }
        platform::testing::setPathHook({});
        // Shows that the swap took place; a hook that never matched would otherwise go unnoticed.
        EXPECT_FALSE(swapped.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/s.zip")));
        // The other member's file is left as it is: cleaning up after the refusal must not delete
        // what the packing did not write.
        EXPECT_EQ(readFile(swapped), hisBytes);
    }
}

// ---- Packings cut off ------------------------------------------------------------

namespace {

// The hidden files of folder: what packings make besides their archives.
QStringList hiddenFiles(const QString& folder)
{
    // Sorted by name, so that results can be compared as whole lists.
    QStringList names = QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System,
                                               QDir::Name);
    return names;
}

// Last written seconds ago.
void setAge(const QString& path, qint64 seconds)
{
    // UTIME_OMIT leaves the access time alone; only the time of the last write, by which leftovers
    // are judged, is moved back.
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
        << path.toStdString();
}

} // namespace

// A packing killed while the archive is being written leaves one file: its
// own temporary file (libzip makes none of its own beside it). The next
// packing into the folder removes it once nobody has held or written it for
// a minute, with what older builds left (a temporary name's own temporary
// name, libzip's file beside it); another writer's temporary file stays.
TEST_F(ZipArchiveTest, WhatAKilledPackingLeftGoesAtTheNextPacking)
{
    const QString source = path(QStringLiteral("zdroj"));
    writeFile(source + QStringLiteral("/12345678/Master/Master.add"), randomBytes(70000, 7));
    writeFile(source + QStringLiteral("/12345678/b.txt"), "b");
    const QString target = path(QStringLiteral("ZalohaPriObnove"));
    ASSERT_TRUE(QDir().mkpath(target));

    // The run ends at its first progress report, when the temporary file exists and the rename is
    // still to come.
    ASSERT_TRUE(testsupport::killedRun([&] {
        zip::publishFolder(source, target, QStringLiteral("s.zip"),
                           [](zip::Phase, const QString&, int) { testsupport::killHere(); });
    }));
    const QStringList left = hiddenFiles(target);
    ASSERT_EQ(left.size(), 1) << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(left.first().startsWith(QStringLiteral(".s.zip.tmp-"))) << left.first().toStdString();
    // Without the Hidden flag the list shows ordinary names only: nothing may stand under the
    // archive's own name yet.
    EXPECT_TRUE(QDir(target).entryList(QDir::Files).isEmpty());

    // Just written: its packing may only just have made it.
    zip::removeLeftovers(target);
    // Nobody holds the file any more, so its recent write time is what keeps it.
    EXPECT_EQ(hiddenFiles(target), left);

    for (const char* older : {"..z.zip.tmp-abcdef.tmp-ghijkl", "..z.zip.tmp-abcdef.tmp-ghijkl.MNOPQR", ".z.zip.tmp-stuvwx"})
        writeFile(target + QLatin1Char('/') + QLatin1String(older), "PK");
    // As old as the others and not locked either, so its name, which has no ".zip" before ".tmp-",
    // is the one thing that saves it.
    const QString others = target + QStringLiteral("/.Settings.ini.tmp-abcdef");
    writeFile(others, "[A]\r\n");
    // 120 seconds is past the one-minute limit for each hidden file, the foreign one included.
    for (const QString& name : hiddenFiles(target))
        setAge(target + QLatin1Char('/') + name, 120);

    // Published under another name than the killed run's, so the clean-up has to cover leftovers
    // of any archive in the folder.
    const QString archive = zip::publishFolder(source, target, QStringLiteral("t.zip"));
    EXPECT_EQ(hiddenFiles(target), QStringList{QFileInfo(others).fileName()});
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{QStringLiteral("t.zip")});
    EXPECT_NO_THROW(zip::verify(archive));
}

// A temporary file a packing still uses stays, however long ago it was last
// written: one another process is writing (stopped midway), one held through
// another open file description. Neither a clean-up nor the next packing into
// the folder takes it, and the other process's archive is then whole.
TEST_F(ZipArchiveTest, ATemporaryFileInUseStays)
{
    const QString source = path(QStringLiteral("zdroj"));
    writeFile(source + QStringLiteral("/12345678/Master/Master.add"), randomBytes(70000, 8));
    writeFile(source + QStringLiteral("/12345678/b.txt"), "b");
    const QString target = path(QStringLiteral("ZalohaPriObnove"));
    ASSERT_TRUE(QDir().mkpath(target));

    // A second process packs into the same folder and stops at a report of the packing phase, with
    // its temporary file half written and still locked.
    testsupport::ChildRun other([&] {
        zip::publishFolder(source, target, QStringLiteral("jeho.zip"), [](zip::Phase phase, const QString&, int) {
            if (phase == zip::Phase::Pack)
                testsupport::ChildRun::pause();
        });
    });
    ASSERT_TRUE(other.paused());
    QStringList inUse = hiddenFiles(target);
    ASSERT_EQ(inUse.size(), 1) << inUse.join(QLatin1Char(' ')).toStdString();
    const QString held = target + QStringLiteral("/.drzany.zip.tmp-abcdef");
    writeFile(held, "PK");
    // A lock taken with flock belongs to the open file description, so it also stands against
    // another open of the file in this same process. Reading access is enough for it.
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // LOCK_NB makes the call fail at once instead of waiting if somebody else had the lock.
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    inUse << QFileInfo(held).fileName();
    // The held name was added at the end, while hiddenFiles returns its names sorted: ".drzany…"
    // comes before ".jeho…".
    inUse.sort();
    // An hour is far beyond the one-minute limit, so age no longer protects these files and the
    // locks alone must.
    for (const QString& name : inUse)
        setAge(target + QLatin1Char('/') + name, 3600);

    zip::removeLeftovers(target);
    EXPECT_EQ(hiddenFiles(target), inUse);
    // The clean-up at the start of a publish has to respect the locks just as the direct call
    // above does.
    const QString mine = zip::publishFolder(source, target, QStringLiteral("moj.zip"));
    EXPECT_EQ(hiddenFiles(target), inUse);
    EXPECT_NO_THROW(zip::verify(mine));

    // Lets the other process run to its end; its temporary file then becomes jeho.zip, and the one
    // held here, whose lock is still in place, remains.
    ASSERT_TRUE(other.finish());
    EXPECT_EQ(hiddenFiles(target), QStringList{QFileInfo(held).fileName()});
    EXPECT_NO_THROW(zip::verify(target + QStringLiteral("/jeho.zip")));
    ::close(holder);
}
