// The template catalogue: which file a report key names, what it refuses,
// and the rule that copies a shipped template into the working folder once.
#include "FileModes.h"
#include "PlatformErrors.h"
#include "ReportCatalog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Creates the missing parent folders and replaces the content of a file that already exists.
// ASSERT_TRUE needs a function returning void and leaves only this helper, so after a failed open
// the calling test is marked as failed but still runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file that can't be opened reads as empty, the same as an empty file. Comparing the result with
// non-empty expected bytes therefore fails in both cases.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// name becomes the end of the test's name through the lambda in INSTANTIATE_TEST_SUITE_P, so it
// must be unique in the list and hold only letters, digits or underscores.
struct NameCase {
    const char* name;
    QString value;
    bool bare;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

class BareFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(BareFileName, AcceptsOnlyAPlainName)
{
    EXPECT_EQ(report::isBareFileName(GetParam().value), GetParam().bare);
}

// "C:x.xml" has no separator at all, so looking for slashes alone would let it through.
// "sub\\x.xml" is sub\x.xml at run time, and must be refused even where a backslash is an ordinary
// character in file names.
INSTANTIATE_TEST_SUITE_P(
    Names, BareFileName,
    ::testing::Values(NameCase{"Plain", QStringLiteral("ObratovaPredvaha.xml"), true},
                      NameCase{"Diacritics", QStringLiteral("Účtovný denník.xml"), true},
                      NameCase{"Empty", QString(), false},
                      NameCase{"Blank", QStringLiteral("  "), false},
                      NameCase{"Dot", QStringLiteral("."), false},
                      NameCase{"DotDot", QStringLiteral(".."), false},
                      NameCase{"Parent", QStringLiteral("../x.xml"), false},
                      NameCase{"Absolute", QStringLiteral("/etc/passwd"), false},
                      NameCase{"Backslash", QStringLiteral("sub\\x.xml"), false},
                      NameCase{"Drive", QStringLiteral("C:x.xml"), false},
                      NameCase{"ControlCharacter", QStringLiteral("a\nb.xml"), false}),
    [](const auto& info) { return std::string(info.param.name); });

// A key is looked up as a section holding an entry of the same name. [InyKluc] breaks that on
// purpose with its entry "Iny". The SubFolder case expects sub\x.xml back unchanged, so a reader
// that treats the backslash as an escape, as QSettings does in INI files, would fail it.
const QByteArray kCatalog = "[Obratova]\r\n"
                            "Obratova=ObratovaPredvaha.xml\r\n"
                            "[Relativna]\r\n"
                            "Relativna=../x\r\n"
                            "[Absolutna]\r\n"
                            "Absolutna=/etc/passwd\r\n"
                            "[Podpriecinok]\r\n"
                            "Podpriecinok=sub\\x.xml\r\n"
                            "[Prazdna]\r\n"
                            "Prazdna=\r\n"
                            "[InyKluc]\r\n"
                            "Iny=Iny.xml\r\n";

// A case fills either file or errorPart. With both empty the last check would pass on any message,
// since every string contains the empty one.
struct CatalogCase {
    const char* name;
    QString key;
    QString file;      // the file found; empty: an error
    QString errorPart; // besides the key and the catalogue's name
};

void PrintTo(const CatalogCase& c, std::ostream* os)
{
    *os << c.name;
}

class Catalog : public ::testing::TestWithParam<CatalogCase> {};

TEST_P(Catalog, GivesTheFileOrAnErrorNamingKeyAndCatalogue)
{
    const CatalogCase& c = GetParam();
    QTemporaryDir dir;
    const QString catalog = dir.filePath(QStringLiteral("INI/Zostavy.ini"));
    writeFile(catalog, kCatalog);

    if (!c.file.isEmpty()) {
        EXPECT_EQ(report::catalogTemplateFile(catalog, c.key), c.file);
        return;
    }
    try {
        // A normal return falls through to ADD_FAILURE. An exception of another type isn't caught
        // here, and GoogleTest reports it as a failure itself.
        report::catalogTemplateFile(catalog, c.key);
        ADD_FAILURE() << "no error";
    } catch (const report::CatalogError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("„%1“").arg(c.key))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Zostavy.ini"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(c.errorPart)) << e.message().toStdString();
    }
}

// "OBRATOVA" must find [Obratova], so case doesn't count in the lookup. A missing section, a
// differently named entry and an empty value give the same kind of message, while a refused path
// is quoted in it: "Relativna" gives „../x“.
INSTANTIATE_TEST_SUITE_P(
    Keys, Catalog,
    ::testing::Values(CatalogCase{"Found", QStringLiteral("Obratova"), QStringLiteral("ObratovaPredvaha.xml"), {}},
                      CatalogCase{"FoundInOtherCase", QStringLiteral("OBRATOVA"), QStringLiteral("ObratovaPredvaha.xml"), {}},
                      CatalogCase{"Missing", QStringLiteral("Neznama"), {}, QStringLiteral("nemá šablónu v katalógu")},
                      CatalogCase{"KeyOtherThanSection", QStringLiteral("InyKluc"), {}, QStringLiteral("nemá šablónu")},
                      CatalogCase{"Empty", QStringLiteral("Prazdna"), {}, QStringLiteral("nemá šablónu v katalógu")},
                      CatalogCase{"ParentFolder", QStringLiteral("Relativna"), {}, QStringLiteral("Šablóna „../x“ tlačovej zostavy")},
                      CatalogCase{"AbsolutePath", QStringLiteral("Absolutna"), {}, QStringLiteral("„/etc/passwd“ tlačovej zostavy")},
                      CatalogCase{"SubFolder", QStringLiteral("Podpriecinok"), {}, QStringLiteral("„sub\\x.xml“ tlačovej zostavy")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CatalogFile, AMissingCatalogueIsNamed)
{
    // The folder stays empty, so the path passed below names a file that doesn't exist.
    QTemporaryDir dir;
    try {
        report::catalogTemplateFile(dir.filePath(QStringLiteral("Zostavy.ini")), QStringLiteral("Obratova"));
        ADD_FAILURE() << "no error";
    } catch (const report::CatalogError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Zostavy.ini"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("„Obratova“"))) << e.message().toStdString();
    }
}

class WorkingCopy : public ::testing::Test {
protected:
    // Must be declared before shipped and work, whose initialisers use it: members are initialised
    // in order of declaration. Each test gets its own fixture and so a fresh folder, in which
    // neither subfolder exists yet.
    QTemporaryDir dir;
    QString shipped = dir.filePath(QStringLiteral("DefReporty"));
    QString work = dir.filePath(QStringLiteral("Reporty/Org"));
};

TEST_F(WorkingCopy, IsCopiedOnceAndAnEditedCopySurvives)
{
    writeFile(shipped + QStringLiteral("/Predvaha.xml"), "<report name=\"povodna\"/>\r\n");

    const QString first = report::workingTemplate(shipped, work, QStringLiteral("Predvaha.xml"));
    EXPECT_EQ(first, work + QStringLiteral("/Predvaha.xml"));
    EXPECT_EQ(readFile(first), QByteArray("<report name=\"povodna\"/>\r\n"));
    // The exact list also catches a second visible file left beside the copy, such as a temporary
    // one.
    EXPECT_EQ(QDir(work).entryList(QDir::Files), QStringList{QStringLiteral("Predvaha.xml")});

    // Both files change before the second call, so the content read afterwards tells the outcomes
    // apart: "upravena" means the copy was kept, "nova verzia" that it was overwritten.
    writeFile(first, "<report name=\"upravena\"/>\r\n");
    writeFile(shipped + QStringLiteral("/Predvaha.xml"), "<report name=\"nova verzia\"/>\r\n");
    EXPECT_EQ(report::workingTemplate(shipped, work, QStringLiteral("Predvaha.xml")), first);
    EXPECT_EQ(readFile(first), QByteArray("<report name=\"upravena\"/>\r\n"));
}

// The copy is the owner's and the group's (0660 less the umask), whatever
// the shipped file's mode.
TEST_F(WorkingCopy, HasTheModeOfWhatTheProgramWrites)
{
    // Must be a named object set before the copies are made; an unnamed temporary would be gone at
    // the end of its statement. 0660 less 022 gives the 0640 expected below.
    const testsupport::Umask umask(022);
    writeFile(shipped + QStringLiteral("/Predvaha.xml"), "<report/>\r\n");
    writeFile(shipped + QStringLiteral("/Kniha.xml"), "<report/>\r\n");
    // One shipped mode is wider than 0640 and the other narrower, so a copy that takes over the
    // source's permissions fails for both files: 0644 stays 0644 under this umask, and 0600 stays
    // 0600.
    ASSERT_TRUE(testsupport::setMode(shipped + QStringLiteral("/Predvaha.xml"), 0644));
    ASSERT_TRUE(testsupport::setMode(shipped + QStringLiteral("/Kniha.xml"), 0600));

    for (const QString& file : {QStringLiteral("Predvaha.xml"), QStringLiteral("Kniha.xml")})
        EXPECT_EQ(testsupport::modeOf(report::workingTemplate(shipped, work, file)), mode_t(0640)) << file.toStdString();
}

TEST_F(WorkingCopy, NeitherPresentIsAnErrorNamingFileAndFolder)
{
    try {
        report::workingTemplate(shipped, work, QStringLiteral("Chyba.xml"));
        ADD_FAILURE() << "no error";
    } catch (const report::CatalogError& e) {
        // The whole message is compared, and the folder it names is the shipped one, not the
        // working one.
        EXPECT_EQ(e.message(), QStringLiteral("Šablóna Chyba.xml tlačovej zostavy sa nenašla v priečinku %1.").arg(shipped));
    }
    // A failed request must not leave an empty working folder behind, so the source has to be
    // found before the folder is created.
    EXPECT_FALSE(QFileInfo::exists(work));
}

} // namespace
