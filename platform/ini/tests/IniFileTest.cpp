/*
 * Drives ini::IniFile against real files in a temporary folder and judges it mainly by the bytes
 * left on disk. The fixture gives a test its own empty folder and the path of a Settings.ini that
 * is not there yet. A test usually puts raw bytes at that path without going through the class,
 * makes an IniFile on it, acts, and then reads the file raw or through a second object, so that a
 * value held only in memory cannot pass for one that was written. The byte comparisons also pin
 * line ends, order and spelling, so a change to the written form shows up here even when reading
 * back still works.
 */
#include "IniFile.h"
#include "PlatformErrors.h"
#include "SafePath.h"
#include "TextFile.h"
#include "FileModes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using ini::IniFile;

using testsupport::modeOf;
using testsupport::Umask;

namespace {

// A file that cannot be opened gives the same empty array as an empty one, so a comparison with
// expected content fails without a check of its own; where absence itself matters the tests ask
// QFile::exists. The file is opened without the Text flag, so CR LF is compared as it stands.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// ASSERT_TRUE may return early and so needs a void function; a failure leaves only this helper,
// and the calling test goes on. An existing file is truncated in place, so it stays the same file
// with the same mode. The bytes are flushed when f goes out of scope, before the caller looks at
// the path.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Hidden and system entries are listed too, so that a temporary file left behind under a dotted
// name, or a dangling link, would show. Sorting by name lets two listings be compared directly.
QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// googletest makes a new object of this class for a test, so no file passes from one test to
// another. The folder and what is in it are removed with dir.
class IniFileTest : public ::testing::Test {
protected:
    // Must stay declared before path: members are initialised in this order, and path is built
    // from dir.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Settings.ini"));
};

} // namespace

// The values are chosen around what could cut them short: commas, an inner '=', outer spaces, a
// value that is only '=', an empty one and letters outside ASCII.
TEST_F(IniFileTest, ValuesAreTakenWholeAndSurviveARoundTrip)
{
    struct Case { const char* key; QString value; };
    const std::vector<Case> cases = {
        {"Columns", QStringLiteral("120,80,80,200")},
        {"Filter", QStringLiteral("Rok=2024 AND Mesiac=3")},
        {"Spaces", QStringLiteral("  vedľa seba  ")},
        {"Equals", QStringLiteral("=")},
        {"Empty", QString()},
        {"Slovak", QStringLiteral("Účtovná jednotka, s. r. o.; Žilina")},
    };
    {
        // Outside a batch the file is rewritten at each of these calls, so the six keys also show
        // that a rewrite keeps what the earlier ones stored.
        IniFile ini(path);
        for (const Case& c : cases)
            ini.writeString(QStringLiteral("Grid"), QString::fromLatin1(c.key), c.value);
    }
    // A new object has nothing but the file to answer from.
    IniFile reread(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(reread.valueExists(QStringLiteral("Grid"), QString::fromLatin1(c.key)));
        // The default is deliberately not empty: for the key Empty the answer must be the stored
        // empty value, and "default" would mean that it was taken for missing.
        EXPECT_EQ(reread.readString(QStringLiteral("Grid"), QString::fromLatin1(c.key),
                                    QStringLiteral("default")),
                  c.value);
    }
    const QByteArray bytes = readBytes(path);
    EXPECT_TRUE(bytes.startsWith("[Grid]\r\nColumns=120,80,80,200\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Equal counts mean that no LF stands without a CR before it.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count("\n"));
    // Decoded as UTF-8 the word is found once; in another encoding it would not be found, and two
    // hits would mean a line written twice.
    EXPECT_EQ(QString::fromUtf8(bytes).count(QStringLiteral("Účtovná")), 1);
}

TEST_F(IniFileTest, SectionsAndKeysIgnoreCase)
{
    // The two headers differ in case from each other and from the names asked for below, so
    // neither folding only the request nor only the file's text would be enough.
    writeBytes(path, "[Nastavenie]\r\nValue=5\r\n[DATA]\r\nCesta=/tmp\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger(QStringLiteral("nastavenie"), QStringLiteral("value")), 5);
    EXPECT_EQ(ini.readString(QStringLiteral("Data"), QStringLiteral("CESTA")), QStringLiteral("/tmp"));
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("NASTAVENIE")));
    EXPECT_TRUE(ini.valueExists(QStringLiteral("data"), QStringLiteral("cesta")));

    // Writing with other case replaces the value and keeps the file's spelling.
    ini.writeInteger(QStringLiteral("NASTAVENIE"), QStringLiteral("value"), 7);
    EXPECT_EQ(readBytes(path), QByteArray("[Nastavenie]\r\nValue=7\r\n[DATA]\r\nCesta=/tmp\r\n"));
    EXPECT_EQ(ini.sections(), QStringList({QStringLiteral("Nastavenie"), QStringLiteral("DATA")}));
    EXPECT_EQ(ini.keys(QStringLiteral("nastavenie")), QStringList{QStringLiteral("Value")});
}

TEST_F(IniFileTest, KeysAreTrimmedValuesKeptAsWritten)
{
    // Spaces lie inside the brackets, around the key and around the value; only the last are
    // content. The second line ends in a bare LF, which must be taken as a line end as well.
    writeBytes(path, "[ A ]\r\n  Key  = x y \r\nOther=1\n");
    IniFile ini(path);
    EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("A")});
    // Of "  Key  = x y " the key becomes "Key", while the value keeps one space at either end.
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("Key")), QStringLiteral(" x y "));
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("Other")), QStringLiteral("1"));
}

TEST_F(IniFileTest, ReadsAWindows1250File)
{
    const QString name = QStringLiteral("Ľubomír Šťastný, Košice – Čierna Ťahanovská ôäňžý");
    // In Windows-1250 the accented letters are single bytes that do not form valid UTF-8 here,
    // which is what makes the reader choose the other encoding. The key Počet has such a letter
    // too, so finding it depends on the decoding as much as the values do.
    writeBytes(path, platform::encodeWindows1250(QStringLiteral("[Firma]\r\nMeno=") + name
                                                 + QStringLiteral("\r\nPočet=3\r\n")));
    IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("firma"), QStringLiteral("meno")), name);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Firma"), QStringLiteral("Počet")), 3);

    // The next write turns the file into UTF-8.
    ini.writeInteger(QStringLiteral("Firma"), QStringLiteral("Počet"), 4);
    // The untouched Meno line must be converted along with the changed one; carrying its old bytes
    // over would leave two encodings in one file.
    EXPECT_EQ(QString::fromUtf8(readBytes(path)),
              QStringLiteral("[Firma]\r\nMeno=") + name + QStringLiteral("\r\nPočet=4\r\n"));
}

TEST_F(IniFileTest, CommentsBlankLinesAndLeadingLinesAreKept)
{
    // Holds the kinds of line that are not keys: a leading comment, blank lines, a remark after a
    // header, a comment inside a section and text without '='.
    const QByteArray original =
        "; settings of the program\r\n"
        "\r\n"
        "[Okno]   ; main window\r\n"
        "; position\r\n"
        "Left=10\r\n"
        "not a key line\r\n"
        "Top=20\r\n"
        "\r\n"
        "[Tlac]\r\n"
        "Tlaciaren=PDF\r\n";
    writeBytes(path, original);
    IniFile ini(path);
    // Only lines with a key are listed; the comment and "not a key line" belong to the section but
    // stay out of its keys.
    EXPECT_EQ(ini.keys(QStringLiteral("Okno")), QStringList({QStringLiteral("Left"), QStringLiteral("Top")}));

    ini.writeInteger(QStringLiteral("Okno"), QStringLiteral("Top"), 25);
    // A new key goes after the last line of its section that is not blank, so Width lands under
    // Top and the blank line still separates it from [Tlac].
    ini.writeInteger(QStringLiteral("Okno"), QStringLiteral("Width"), 800);
    // A new section is added at the end, with a blank line put before it.
    ini.writeString(QStringLiteral("Nove"), QStringLiteral("Kluc"), QStringLiteral("a"));
    EXPECT_EQ(readBytes(path),
              QByteArray("; settings of the program\r\n"
                         "\r\n"
                         "[Okno]   ; main window\r\n"
                         "; position\r\n"
                         "Left=10\r\n"
                         "not a key line\r\n"
                         "Top=25\r\n"
                         "Width=800\r\n"
                         "\r\n"
                         "[Tlac]\r\n"
                         "Tlaciaren=PDF\r\n"
                         "\r\n"
                         "[Nove]\r\n"
                         "Kluc=a\r\n"));
}

TEST_F(IniFileTest, EraseSectionAndDeleteKeyKeepTheRestInOrder)
{
    writeBytes(path, "[A]\r\na=1\r\nb=2\r\nc=3\r\n\r\n[B]\r\nx=1\r\n\r\n[C]\r\ny=2\r\n");
    IniFile ini(path);

    // Case differs in both names: "a" and "B" must reach section A and its key b.
    ini.deleteKey(QStringLiteral("a"), QStringLiteral("B"));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("A"), QStringLiteral("b")));
    EXPECT_EQ(ini.keys(QStringLiteral("A")), QStringList({QStringLiteral("a"), QStringLiteral("c")}));

    // The blank line after x=1 belongs to section B and goes with it; the one after c=3 belongs to
    // A and stays. That leaves exactly one blank line between A and C.
    ini.eraseSection(QStringLiteral("b"));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("B")));
    EXPECT_EQ(ini.sections(), QStringList({QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(readBytes(path), QByteArray("[A]\r\na=1\r\nc=3\r\n\r\n[C]\r\ny=2\r\n"));

    // Nothing to remove: the file is left alone.
    const QString other = dir.filePath(QStringLiteral("Missing.ini"));
    // No file exists here, so if either call saved without having changed something, it would
    // create one.
    IniFile missing(other);
    missing.eraseSection(QStringLiteral("A"));
    missing.deleteKey(QStringLiteral("A"), QStringLiteral("a"));
    EXPECT_FALSE(QFile::exists(other));
}

TEST_F(IniFileTest, TypedReadsFallBackToTheDefault)
{
    // Valid values stand beside near misses, so that the tables below can tell a strict parse from
    // one that takes whatever prefix it can read.
    writeBytes(path,
               "[T]\r\n"
               "int=42\r\nintSpaces= -7 \r\nintBad=12abc\r\nintFloat=1.5\r\nintEmpty=\r\n"
               "dot=1.25\r\ncomma=3,5\r\nfloatBad=x\r\nfloatTwo=1,234.5\r\n"
               "one=1\r\nzero=0\r\nTrue=TRUE\r\nfalse=False\r\ntwo=2\r\nboolBad=yes\r\n");
    IniFile ini(path);
    const QString t = QStringLiteral("T");

    struct IntCase { const char* key; int def; int expected; };
    // Good values get 0 as default and bad ones 9, so a result shows which way it came. " -7 " is
    // trimmed before it is parsed; "12abc" gives 9, not 12, and "1.5" is not cut down to 1.
    for (const IntCase& c : std::vector<IntCase>{
             {"int", 0, 42}, {"intSpaces", 0, -7}, {"intBad", 9, 9}, {"intFloat", 9, 9},
             {"intEmpty", 9, 9}, {"missing", 9, 9}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.readInteger(t, QString::fromLatin1(c.key), c.def), c.expected);
    }

    struct FloatCase { const char* key; double def; double expected; };
    // "3,5" reads as 3.5, but "1,234.5" is no number: a comma is a decimal separator, not a
    // thousands mark, and with both signs present the default 2.5 comes back.
    for (const FloatCase& c : std::vector<FloatCase>{
             {"dot", 0, 1.25}, {"comma", 0, 3.5}, {"int", 0, 42.0}, {"floatBad", 2.5, 2.5},
             {"floatTwo", 2.5, 2.5}, {"intEmpty", 2.5, 2.5}, {"missing", 2.5, 2.5}}) {
        SCOPED_TRACE(c.key);
        EXPECT_DOUBLE_EQ(ini.readFloat(t, QString::fromLatin1(c.key), c.def), c.expected);
    }

    struct BoolCase { const char* key; bool def; bool expected; };
    // The names "true" and "FALSE" are keys, found in the file as True and false. boolBad is asked
    // with both defaults, because with one alone a fixed answer could pass for the fallback.
    for (const BoolCase& c : std::vector<BoolCase>{
             {"one", false, true}, {"zero", true, false}, {"true", false, true},
             {"FALSE", true, false}, {"two", false, true}, {"boolBad", true, true},
             {"boolBad", false, false}, {"missing", true, true}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.readBool(t, QString::fromLatin1(c.key), c.def), c.expected);
    }

    // A missing key in a section that exists and a missing section are separate paths to the
    // default.
    EXPECT_EQ(ini.readString(t, QStringLiteral("missing"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.readString(QStringLiteral("NoSection"), QStringLiteral("int"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(IniFileTest, TypedWritesUseThePlainForms)
{
    IniFile ini(path);
    ini.writeBool(QStringLiteral("S"), QStringLiteral("On"), true);
    ini.writeBool(QStringLiteral("S"), QStringLiteral("Off"), false);
    ini.writeInteger(QStringLiteral("S"), QStringLiteral("Int"), -15);
    ini.writeFloat(QStringLiteral("S"), QStringLiteral("Float"), 0.1);
    ini.writeFloat(QStringLiteral("S"), QStringLiteral("Big"), 1234567.891);
    // The floats pin the number format: 0.1 must not gain digits from its binary form, and
    // 1234567.891 must be neither rounded to six significant digits nor given an exponent.
    EXPECT_EQ(readBytes(path),
              QByteArray("[S]\r\nOn=1\r\nOff=0\r\nInt=-15\r\nFloat=0.1\r\nBig=1234567.891\r\n"));
    IniFile reread(path);
    EXPECT_TRUE(reread.readBool(QStringLiteral("S"), QStringLiteral("On")));
    EXPECT_DOUBLE_EQ(reread.readFloat(QStringLiteral("S"), QStringLiteral("Big")), 1234567.891);
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsCreatedOnFirstWrite)
{
    // Making the object on a missing file neither throws nor creates it; the file first appears
    // with the write further down.
    IniFile ini(path);
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("A")));
    EXPECT_TRUE(ini.keys(QStringLiteral("A")).isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(readBytes(path), QByteArray("[A]\r\nk=v\r\n"));

    // Reading in a folder that does not exist simply gives the default; only the write needs the
    // folder and throws.
    IniFile nowhere(dir.filePath(QStringLiteral("no/such/folder/X.ini")));
    EXPECT_EQ(nowhere.readInteger(QStringLiteral("A"), QStringLiteral("k"), 3), 3);
    EXPECT_THROW(nowhere.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")),
                 platform::InOutError);
    // The value that could not be written must not stay in the object either, or it would answer
    // with something the file does not hold.
    EXPECT_FALSE(nowhere.valueExists(QStringLiteral("A"), QStringLiteral("k")));
}

// Settings are not for other users of the machine: a written file is the
// owner's and the group's, 0660 less the umask, whatever mode an earlier
// program left on it.
TEST_F(IniFileTest, AWrittenFileGivesNoAccessToOthers)
{
    // The two ways of writing are kept as functions so that one table can run both over the same
    // kinds of file.
    const auto single = [](IniFile& ini) { ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")); };
    const auto batch = [](IniFile& ini) {
        ini.beginBatch();
        ini.writeInteger(QStringLiteral("A"), QStringLiteral("n"), 1);
        ini.commit();
    };
    // The mode before is sometimes wider and sometimes narrower than the result: 0666 loses the
    // access of others, while 0600 gains that of the group.
    const struct {
        const char* name;
        mode_t before; // 0: no file yet
        std::function<void(IniFile&)> write;
    } cases[] = {
        {"Single0644.ini", 0644, single},
        {"Single0666.ini", 0666, single},
        {"Single0600.ini", 0600, single},
        {"Batch0664.ini", 0664, batch},
        {"SingleNew.ini", 0, single},
        {"BatchNew.ini", 0, batch},
    };
    // With mask 0 the expected mode is 0660; with 022 it is 0640, since the group's write bit is
    // taken away.
    for (const mode_t mask : {mode_t(0), mode_t(022)}) {
        const Umask umask(mask);
        for (const auto& c : cases) {
            // The mask is part of the name, in octal ("0-..." and "22-..."), so the second pass
            // does not find the files of the first; the two New cases need a path without a file.
            const QString name = QStringLiteral("%1-%2").arg(mask, 0, 8).arg(QString::fromLatin1(c.name));
            SCOPED_TRACE(name.toStdString());
            const QString file = dir.filePath(name);
            if (c.before) {
                writeBytes(file, "[A]\r\nk=stare\r\n");
                // Set explicitly, because the umask acts when a file is created: under 022 a plain
                // write could not leave 0666.
                ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.before), 0);
            }
            IniFile ini(file);
            c.write(ini);
            EXPECT_EQ(modeOf(file), 0660 & ~mask);
        }
    }
}

TEST_F(IniFileTest, TwoObjectsOnOneFileKeepEachOthersWrites)
{
    // Both objects are made while the file is missing, so the second has no key "one" in memory.
    // Its write keeps that key only because it reads the file again first.
    IniFile first(path);
    IniFile second(path);
    first.writeString(QStringLiteral("A"), QStringLiteral("one"), QStringLiteral("1"));
    second.writeString(QStringLiteral("A"), QStringLiteral("two"), QStringLiteral("2"));
    IniFile reread(path);
    EXPECT_EQ(reread.keys(QStringLiteral("A")), QStringList({QStringLiteral("one"), QStringLiteral("two")}));
}

// A file read again shows what it holds now, whoever changed it and however
// little: the same size written over at once, replaced by another file,
// removed, or written by this class.
TEST_F(IniFileTest, AFileReadAgainShowsItsContentOfNow)
{
    // Makes a new object at each call, so the value comes from a fresh reading; "-" stands for a
    // missing file or key.
    const auto value = [this] { return IniFile(path).readString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("-")); };
    writeBytes(path, "[A]\r\nk=1\r\n");
    EXPECT_EQ(value(), QStringLiteral("1"));
    EXPECT_EQ(value(), QStringLiteral("1"));
    // Same length and written right after the last reading, so neither size nor a coarse
    // modification time would give the change away.
    writeBytes(path, "[A]\r\nk=2\r\n");
    EXPECT_EQ(value(), QStringLiteral("2"));

    const QString other = dir.filePath(QStringLiteral("other.ini"));
    writeBytes(other, "[A]\r\nk=3\r\n");
    // QFile::rename does not replace an existing file, so the name has to be freed first.
    // Afterwards a different file lies at the same path.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
    EXPECT_EQ(value(), QStringLiteral("3"));

    IniFile(path).writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("4"));
    EXPECT_EQ(value(), QStringLiteral("4"));

    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(value(), QStringLiteral("-"));
}

TEST_F(IniFileTest, LineBreaksInAValueCannotAddKeysOrSections)
{
    IniFile ini(path);
    // Written as it stands, this value would start a section B with a key Heslo.
    ini.writeString(QStringLiteral("A"), QStringLiteral("Poznamka"),
                    QStringLiteral("prvý\r\n[B]\nHeslo=x"));
    IniFile reread(path);
    EXPECT_EQ(reread.sections(), QStringList{QStringLiteral("A")});
    EXPECT_EQ(reread.keys(QStringLiteral("A")), QStringList{QStringLiteral("Poznamka")});
    // CR and LF become one space each: two after "prvý", one before "Heslo". The later '=' is part
    // of the value.
    EXPECT_EQ(reread.readString(QStringLiteral("A"), QStringLiteral("Poznamka")),
              QStringLiteral("prvý  [B] Heslo=x"));
}

TEST_F(IniFileTest, ARepeatedSectionActsAsOne)
{
    // Section A comes twice, the second time in lower case, with x in both parts and z only in the
    // second.
    writeBytes(path, "[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nx=9\r\nz=3\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.sections(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(ini.keys(QStringLiteral("A")), QStringList({QStringLiteral("x"), QStringLiteral("z")}));
    // The first occurrence wins, so x is 1 and not 9, while z is still found in the later part.
    EXPECT_EQ(ini.readInteger(QStringLiteral("A"), QStringLiteral("x")), 1);
    EXPECT_EQ(ini.readInteger(QStringLiteral("A"), QStringLiteral("z")), 3);
    // Both x lines have to go; if only the first were removed, x=9 would come to light.
    ini.deleteKey(QStringLiteral("A"), QStringLiteral("x"));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("A"), QStringLiteral("x")));
    ini.eraseSection(QStringLiteral("A"));
    EXPECT_EQ(readBytes(path), QByteArray("[B]\r\ny=2\r\n"));
}

TEST_F(IniFileTest, ABatchReachesTheFileOnlyAtCommitByReplacingIt)
{
    const QByteArray original = "[Old]\r\nkeep=1\r\ngone=2\r\n";
    writeBytes(path, original);
    IniFile ini(path);
    ini.beginBatch();
    EXPECT_TRUE(ini.inBatch());
    // [Old] stays first although its key is changed last: a write keeps the place of an existing
    // line. The deleted key is left out.
    QByteArray expected = "[Old]\r\nkeep=x\r\n";
    for (int i = 1; i <= 145; ++i) {
        const QString section = QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'));
        // A quarter is exact in binary, so the text is i followed by ".25" without rounding; the
        // zero-padded names run from R001 to R145.
        ini.writeFloat(section, QStringLiteral("Bezne"), i + 0.25);
        expected += "\r\n[" + section.toLatin1() + "]\r\nBezne=" + QByteArray::number(i) + ".25\r\n";
    }
    ini.writeString(QStringLiteral("Old"), QStringLiteral("keep"), QStringLiteral("x"));
    ini.deleteKey(QStringLiteral("Old"), QStringLiteral("gone"));

    // Nothing written yet: the file and another reader still see the old content,
    // the batch's own object sees its changes.
    EXPECT_EQ(readBytes(path), original);
    // Another object made during the batch reads the file and so still finds the key that the
    // batch has deleted.
    EXPECT_EQ(IniFile(path).readInteger(QStringLiteral("Old"), QStringLiteral("gone")), 2);
    EXPECT_DOUBLE_EQ(ini.readFloat(QStringLiteral("R145"), QStringLiteral("Bezne")), 145.25);
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Old"), QStringLiteral("gone")));

    // The old file, still open, keeps the old bytes: the new file replaced
    // it rather than overwriting it in place.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    ini.commit();
    EXPECT_FALSE(ini.inBatch());
    EXPECT_EQ(readBytes(path), expected);
    EXPECT_EQ(old.readAll(), original);
    // The temporary file made for the commit must be gone, leaving the one name in the folder.
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("Settings.ini")});

    // Out of the batch a write goes to the file at once again.
    ini.writeString(QStringLiteral("Old"), QStringLiteral("keep"), QStringLiteral("y"));
    // The changed value and the first batch section are checked together: a single write after the
    // batch keeps what the commit stored.
    EXPECT_TRUE(readBytes(path).startsWith("[Old]\r\nkeep=y\r\n\r\n[R001]\r\n"));
}

TEST_F(IniFileTest, ABatchStartsFromTheFileAtItsBeginningAndKeepsItsComments)
{
    IniFile ini(path);   // made while the file is missing
    writeBytes(path,
               "; settings of the program\r\n"
               "[Okno]   ; main window\r\n"
               "; position\r\n"
               "Left=10\r\n"
               "Top=20\r\n"
               "\r\n"
               "[Stare]\r\n"
               "x=1\r\n"
               "\r\n"
               "[Tlac]\r\n"
               "Tlaciaren=PDF\r\n"
               "Kopie=2\r\n");
    // The object has been empty since it was made, so this call has to read the file; otherwise
    // commit would write the batch's few keys alone and lose the comments, Left and Tlaciaren.
    ini.beginBatch();
    ini.writeInteger(QStringLiteral("okno"), QStringLiteral("TOP"), 25);
    ini.writeInteger(QStringLiteral("Okno"), QStringLiteral("Width"), 800);
    ini.eraseSection(QStringLiteral("stare"));
    ini.deleteKey(QStringLiteral("Tlac"), QStringLiteral("kopie"));
    ini.writeString(QStringLiteral("Nove"), QStringLiteral("Kluc"), QStringLiteral("a"));
    ini.commit();
    // Top keeps the file's spelling although "TOP" was written, and the erased section takes its
    // blank line along, so one is left before [Tlac].
    EXPECT_EQ(readBytes(path),
              QByteArray("; settings of the program\r\n"
                         "[Okno]   ; main window\r\n"
                         "; position\r\n"
                         "Left=10\r\n"
                         "Top=25\r\n"
                         "Width=800\r\n"
                         "\r\n"
                         "[Tlac]\r\n"
                         "Tlaciaren=PDF\r\n"
                         "\r\n"
                         "[Nove]\r\n"
                         "Kluc=a\r\n"));
}

TEST_F(IniFileTest, CommitMakesTheMissingFolder)
{
    const QString target = dir.filePath(QStringLiteral("INI/2024/Hlavicka.ini"));
    IniFile ini(target);
    ini.beginBatch();
    ini.writeString(QStringLiteral("ICO"), QStringLiteral("ICO"), QStringLiteral("12345678"));
    ini.writeString(QStringLiteral("Obec"), QStringLiteral("Obec"), QStringLiteral("Žilina"));
    // The folders are a matter for commit: writes within the batch must not touch the disk. Two
    // levels are missing here, INI and 2024.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("INI"))));
    ini.commit();
    EXPECT_EQ(QString::fromUtf8(readBytes(target)),
              QStringLiteral("[ICO]\r\nICO=12345678\r\n\r\n[Obec]\r\nObec=Žilina\r\n"));
}

TEST_F(IniFileTest, AFailedCommitThrowsLeavesNoTemporaryFileAndEndsTheBatch)
{
    // The obstacle is placed either before the object is made or after the batch's write; the
    // second kind shows a failure that nothing before commit could have met.
    struct Case {
        const char* name;
        const char* target;
        const char* obstacle;     // made at this place
        bool obstacleIsFolder;
        bool madeDuringBatch;
    };
    const std::vector<Case> cases = {
        {"a folder at the file's path", "Settings.ini", "Settings.ini", true, false},
        {"a folder made at the path during the batch", "Settings.ini", "Settings.ini", true, true},
        {"a file where its folder should be", "INI/Settings.ini", "INI", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case, so one obstacle does not stand in the way of the
        // next.
        QTemporaryDir folder;
        const QString target = folder.filePath(QString::fromLatin1(c.target));
        const QString obstacle = folder.filePath(QString::fromLatin1(c.obstacle));
        // The return type is void because ASSERT_TRUE leaves the lambda with a bare return; a
        // failure inside does not end the test.
        const std::function<void()> makeObstacle = [&] {
            if (c.obstacleIsFolder)
                ASSERT_TRUE(QDir().mkdir(obstacle));
            else
                writeBytes(obstacle, "not a folder");
        };
        if (!c.madeDuringBatch)
            makeObstacle();
        // With the obstacle already in place, making the object, beginBatch and the write must all
        // pass without throwing; they stand outside the try block.
        IniFile ini(target);
        ini.beginBatch();
        ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
        if (c.madeDuringBatch)
            makeObstacle();
        // Taken after the obstacle is made and just before commit, so any difference afterwards
        // comes from the commit itself.
        const QStringList before = folderEntries(folder.path());

        try {
            ini.commit();
            ADD_FAILURE() << "commit did not throw";
        } catch (const platform::InOutError& e) {
            // The message has to name the file asked for, even when the obstacle is the folder
            // above it.
            EXPECT_TRUE(e.message().contains(target)) << e.message().toStdString();
        }
        EXPECT_FALSE(ini.inBatch());
        EXPECT_EQ(folderEntries(folder.path()), before);
        // The batch's value is dropped on failure; kept in memory, it could slip into the file
        // with a later write.
        EXPECT_FALSE(ini.valueExists(QStringLiteral("A"), QStringLiteral("k")));
        // The obstacle is still there, so a second attempt to write would throw here and fail the
        // test.
        ini.commit();   // the batch is over: nothing left to write

        // Once the way is clear, a write reaches the file at once and alone.
        if (c.obstacleIsFolder)
            ASSERT_TRUE(QDir().rmdir(obstacle));
        else
            ASSERT_TRUE(QFile::remove(obstacle));
        // A single write does not make folders, and the last case has just removed the file that
        // stood where INI belongs. Where the folder exists already, mkpath changes nothing and
        // succeeds.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
        ini.writeString(QStringLiteral("B"), QStringLiteral("k"), QStringLiteral("w"));
        // Only section B: nothing of the failed batch has been carried over.
        EXPECT_EQ(readBytes(target), QByteArray("[B]\r\nk=w\r\n"));
    }
}

TEST_F(IniFileTest, AWindows1250FileChangedInABatchIsWrittenBackAsUtf8)
{
    const QString name = QStringLiteral("Ľubomír Šťastný, Košice – Čierna Ťahanovská");
    // The comment before the first section has accented letters too, so lines kept as written must
    // also pass through the decoding.
    writeBytes(path, platform::encodeWindows1250(QStringLiteral("; údaje firmy\r\n[firma]\r\nmeno=") + name
                                                 + QStringLiteral("\r\npočet=3\r\nulica=Hlavná 1\r\n")));
    IniFile ini(path);
    ini.beginBatch();
    ini.writeInteger(QStringLiteral("FIRMA"), QStringLiteral("Počet"), 4);
    ini.writeString(QStringLiteral("Firma"), QStringLiteral("Ulica"), QStringLiteral("Nová 2"));
    ini.writeString(QStringLiteral("Firma"), QStringLiteral("Obec"), QStringLiteral("Žilina"));
    ini.commit();
    // Existing keys keep their lower-case spelling, počet and ulica, while the new key Obec takes
    // the caller's.
    EXPECT_EQ(QString::fromUtf8(readBytes(path)),
              QStringLiteral("; údaje firmy\r\n[firma]\r\nmeno=") + name
                  + QStringLiteral("\r\npočet=4\r\nulica=Nová 2\r\nObec=Žilina\r\n"));
    IniFile reread(path);
    EXPECT_EQ(reread.readString(QStringLiteral("Firma"), QStringLiteral("Meno")), name);
}

// A link, or a second name of another file, where the file lies: a write
// would copy what it leads to into the program's file, so it is refused
// with a sentence naming it, and what it leads to stays as it was.
// In a folder the group may write, another member could have put the link.
TEST_F(IniFileTest, AWriteAtALinkOrASecondNameIsRefused)
{
    const QString folder = QFileInfo(path).absolutePath();
    // The group's write bit is what makes this the case of a shared folder; QTemporaryDir makes
    // one for its owner alone.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02770), 0);
    QTemporaryDir outside;
    const QString secret = outside.filePath(QStringLiteral("tajne.ini"));
    writeBytes(secret, "[Heslo]\r\nvalue=tajné\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
    // A hard link is the same file under a second name and no link to look at, so it has to be
    // recognised in another way than a symbolic one; both must end in the same refusal.
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard);
        ASSERT_TRUE(hard ? ::link(QFile::encodeName(secret).constData(), QFile::encodeName(path).constData()) == 0
                         : QFile::link(secret, path));
        // A single write and a batch run against the same link, which also shows that the first
        // refusal left it in place.
        for (const bool batch : {false, true}) {
            IniFile ini(path);
            try {
                if (batch) {
                    ini.beginBatch();
                    ini.writeString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"));
                    ini.commit();
                } else {
                    ini.writeString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"));
                }
                ADD_FAILURE() << "written";
            } catch (const platform::InOutError& e) {
                EXPECT_EQ(e.refusalCode(), QStringLiteral("078"));
                EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
            }
        }
        // Checked after both ways of writing, so neither may have changed the content behind the
        // link.
        EXPECT_EQ(readBytes(secret), QByteArray("[Heslo]\r\nvalue=tajné\r\n"));
        // Removes only the name at path, not the file behind it; the next pass could not make its
        // link while the name is taken.
        ASSERT_EQ(::unlink(QFile::encodeName(path).constData()), 0);
    }
}

// Another member swaps the file for a link to a private file just as a write
// reads it again: what is read is the file judged, never what the link leads
// to, and the write finds the link at the name and is refused (078); the
// private file stays as it was.
TEST_F(IniFileTest, ANameSwappedWhileAWriteReadsItLeaksNothing)
{
    const QString folder = QFileInfo(path).absolutePath();
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02770), 0);
    // Made while the path is empty, so anything the object knows later comes from the reading
    // within the write.
    IniFile ini(path);
    // Written by another program since: the write reads it again.
    writeBytes(path, "[A]\r\nx=1\r\n");
    QTemporaryDir outside;
    const QString secret = outside.filePath(QStringLiteral("tajne.ini"));
    writeBytes(secret, "[Heslo]\r\nvalue=tajné\r\n");
    int swaps = 0;
    // Runs inside the write, at the stage "open" for this path, and swaps only the first time. The
    // count goes up at each such call, so it also tells how often the stage was reached.
    platform::testing::setPathHook([&](const char* stage, const QString& p) {
        if (QByteArray(stage) == "open" && p == path && swaps++ == 0) {
            QFile::rename(path, path + QStringLiteral(".old"));
            QFile::link(secret, path);
        }
    });
    try {
        ini.writeString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2"));
        ADD_FAILURE() << "written";
    } catch (const platform::InOutError& e) {
        EXPECT_EQ(e.refusalCode(), QStringLiteral("078"));
    }
    // The lambda refers to locals of this test, so it is taken out before they go and before the
    // checks below open files.
    platform::testing::setPathHook({});
    // Shows that the swap really took place; without it the checks after it would prove nothing.
    // It also means that the path reached this stage once only.
    EXPECT_EQ(swaps, 1);
    // The object must not have picked up the linked file's section, even in memory.
    EXPECT_EQ(ini.readString(QStringLiteral("Heslo"), QStringLiteral("value")), QString());
    EXPECT_EQ(readBytes(secret), QByteArray("[Heslo]\r\nvalue=tajné\r\n"));
    // The file moved aside has not gained y=2 either: the refused write changed neither file.
    EXPECT_EQ(readBytes(path + QStringLiteral(".old")), QByteArray("[A]\r\nx=1\r\n"));
}
