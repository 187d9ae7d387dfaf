/*
 * Checks how numbered error texts are loaded from a semicolon-separated file and looked up by
 * code, and which fixed texts CUsersConsolWindowText gives for its numbers. Loading happens when a
 * CErrorText is constructed, so a test has to arrange the catalogue file before it creates the
 * object. A code without a text gives an empty string, while a file that cannot be read, or that
 * lies in the program folder alone, makes the constructor throw a plain exception. The last test
 * separates the folder of the shipped files from the program folder; in the earlier ones a file
 * written to the fixture's folder is the one loaded.
 */
#include "ErrorTextU.h"
#include "ExceptionU.h"
#include "FileAccess.h"
#include "ProgramInfo.h"
#include "TempProgramFolder.h"
#include "TextFile.h"
#include "UsersConsolWindowTextU.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::ProgramFolderTest;

namespace {

// Relative path, joined by the tests to the fixture's program folder or to the separate folder of
// the shipped files.
const char* kCatalogue = "CSV/ErroTextRiesenie.csv";

} // namespace

class ErrorTextCatalogue : public ProgramFolderTest {};

TEST_F(ErrorTextCatalogue, LoadsCodesAndTextsWithTheirSpaces)
{
    // The lines cover a repeated code, two spaces inside a text, a code that is no number, a line
    // without a separator, a blank line, a third field, a bare \n and a last line with no ending.
    folder.writeFile(kCatalogue, QString::fromUtf8("Kód;Text\r\n"
                                                   "27;Účet je už použitý v účtovníctve\r\n"
                                                   "1;Nesprávny  údaj\r\n"
                                                   "27;druhý text sa nepoužije\r\n"
                                                   "abc;kód nie je číslo\r\n"
                                                   "5\r\n"
                                                   "\r\n"
                                                   "8;v poriadku;ďalšie pole\n"
                                                   "9;posledný bez konca riadku")
                                     .toUtf8());
    const CErrorText t;
    // Code 27 shows that the first of two lines wins. Code 5 has a line without a text and code 2
    // has no line; both give an empty string, so getErrorMsg cannot tell them apart. Asking for 0
    // shows that the "abc" line is not taken for code 0.
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {27, "Účet je už použitý v účtovníctve"},
        {1, "Nesprávny  údaj"},
        {8, "v poriadku"},
        {9, "posledný bez konca riadku"},
        {5, ""},
        {2, ""},
        {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.getErrorMsg(c.code), QString::fromUtf8(c.text)) << c.code;
    // One entry for each line after the header, blank and repeated ones included: 27, 1, 27, abc,
    // 5, blank, 8, 9.
    EXPECT_EQ(t.TErroTextFromCSVList().size(), 8);
    // Index 3 is the "abc" line: it keeps its place in the list, with -1 for the unreadable code.
    EXPECT_EQ(t.TErroTextFromCSVList().at(3).kod, -1);
}

TEST_F(ErrorTextCatalogue, ReadsAWindows1250File)
{
    // The test above feeds UTF-8 to the same constructor and nothing here announces another
    // encoding, so the loader has to recognise it from the bytes.
    folder.writeFile(kCatalogue,
                     platform::encodeWindows1250(QString::fromUtf8(
                         "Kód;Text\r\n49;Nesprávne heslo, skúste znova\r\n13;Neplatný IBAN účtu")));
    const CErrorText t;
    EXPECT_EQ(t.getErrorMsg(49), QString::fromUtf8("Nesprávne heslo, skúste znova"));
    EXPECT_EQ(t.getErrorMsg(13), QString::fromUtf8("Neplatný IBAN účtu"));
}

TEST_F(ErrorTextCatalogue, MissingOrHeaderOnlyFileGivesAnEmptyCatalogue)
{
    // Without this the fixture's own copy of the catalogue would be loaded.
    QFile::remove(folder.filePath(kCatalogue));
    EXPECT_TRUE(CErrorText().TErroTextFromCSVList().isEmpty());
    folder.writeFile(kCatalogue, "Kod;Text\r\n");
    EXPECT_TRUE(CErrorText().TErroTextFromCSVList().isEmpty());
}

TEST_F(ErrorTextCatalogue, AnUnreadableFileIsLoggedAndEndsTheLoad)
{
    // The file has to go first, because mkpath cannot make a folder where a file of that name
    // stands.
    QFile::remove(folder.filePath(kCatalogue));
    ASSERT_TRUE(QDir(folder.path()).mkpath(kCatalogue)); // a folder: cannot be read
    // A fixed moment lets the whole log line be compared. The clock outlives this test unless it
    // is reset, which is why the code below records failures without returning early.
    setLogClock([] { return QDateTime(QDate(2024, 3, 5), QTime(8, 0, 1)); });
    QString message;
    try {
        CErrorText t;
        ADD_FAILURE() << "loaded";
    } catch (const Exception&) {
        // This handler stands before the PlainException one so that a logging exception is
        // reported even if it could be caught as a plain one too.
        ADD_FAILURE() << "the loader raises the plain exception";
    } catch (const platform::PlainException& e) {
        message = e.message();
    }
    setLogClock({});
    // The place comes first, then the error class. The rest is not compared, as the wording of the
    // cause may differ between systems.
    EXPECT_TRUE(message.startsWith("CErrorText.readErrorTextExcel EInOutError - ")) << message.toStdString();
    // The moment is written as day.month.year and time, so 5 March 2024, 8:00:01 becomes
    // "05.03.2024 08:00:01". Comparing the whole file also shows that the failure was logged once.
    EXPECT_EQ(QString::fromUtf8(folder.readFile("ErrorLogFile.log")),
              "05.03.2024 08:00:01 - " + message + "\r\n");
}

TEST_F(ErrorTextCatalogue, TheShippedCatalogueCoversTheCodesInUse)
{
    const CErrorText t; // the copy of dist/CSV in the program folder
    for (int code : {1, 4, 7, 8, 9, 13, 15, 25, 26, 27, 28, 29, 30, 32, 33, 34, 37, 39, 40, 41,
                     43, 44, 46, 47, 48, 49, 50, 51, 52, 53, 55, 56, 57, 58, 59, 60, 61, 62, 63,
                     65, 66, 68, 69, 70, 71, 72, 73})
        EXPECT_FALSE(t.getErrorMsg(code).isEmpty()) << code;
    EXPECT_TRUE(t.getErrorMsg(72).contains("#1"));
    EXPECT_TRUE(t.getErrorMsg(72).contains("#2"));
    // Holds only while the loader leaves the end of a text untrimmed.
    EXPECT_TRUE(t.getErrorMsg(65).endsWith(". ")); // "Suma dokladu: ..." follows directly
}

// Numbers without a text, such as 0, -1, 8 or 20, give an empty string and no error. The lone \r
// in text 6 and the space that ends text 18 belong to the texts.
TEST(UsersConsolWindowText, NumberedTexts)
{
    const struct {
        int n;
        const char* text;
    } cases[] = {
        {1, "Ukončiť program?"},
        {6, "Pred vymazaním záznamu je doporučené previesť archiváciu !!\rSkutočne vymazať záznam?"},
        {11, "Zmazanie nebolo úspešné!!"},
        {18, "Povolená tolerancia je väčšia od nastavenia "},
        {19, "Máte viac ako jeden zoznam v databáze automaticky sa prvý vyberie!!"},
        {0, ""}, {-1, ""}, {8, ""}, {9, ""}, {14, ""}, {20, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUsersConsolWindowText::getText(c.n), QString::fromUtf8(c.text)) << c.n;
}

// The catalogue ships with the programs: it is read beside them, never in
// the program folder, whose group may put a CSV/ of its own there. Where
// only the program folder has one (an installation that copied what ships
// into it), the load is refused with the sentence saying where it belongs
// and code 080, and that copy is not read.
TEST_F(ErrorTextCatalogue, TheCatalogueIsReadBesideTheProgramsOnly)
{
    QTemporaryDir beside;
    // From here on the shipped files are looked for in beside, so the two copies can be told
    // apart. Being declared after beside, this object is destroyed before that folder is deleted.
    const testsupport::ShippedFolder shipped(beside.path());
    const QString besideCatalogue = beside.filePath(QString::fromLatin1(kCatalogue));
    // The ASSERT inside leaves only this lambda: a file that cannot be opened fails the test, but
    // the loop goes on.
    const auto write = [](const QString& path, const char* text) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("Kod;Text\r\n1;") + text + "\r\n");
    };
    const struct {
        const char* what;
        bool inProgramFolder;
        bool besideThePrograms;
        // A pointer keeps two outcomes apart: nullptr means that the constructor must throw, ""
        // that it loads but has no text for code 1. A catalogue missing from both folders is
        // therefore no error.
        const char* text; // of code 1; nullptr: refused
    } cases[] = {
        {"both", true, true, "dodaný"},
        {"beside the programs only", false, true, "dodaný"},
        {"in the program folder only", true, false, nullptr},
        {"neither", false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both copies are removed first, since one left by the previous case would change which
        // folder has a catalogue.
        QFile::remove(folder.filePath(kCatalogue));
        QFile::remove(besideCatalogue);
        if (c.inProgramFolder)
            write(folder.filePath(kCatalogue), "podstrčený");
        if (c.besideThePrograms)
            write(besideCatalogue, "dodaný");
        try {
            const CErrorText t;
            // Getting here means that the load succeeded, so the refused case must stop; the
            // ASSERT in the handler below is its counterpart for an unexpected refusal.
            ASSERT_NE(c.text, nullptr) << "loaded";
            EXPECT_EQ(t.getErrorMsg(1), QString::fromUtf8(c.text));
        } catch (const platform::PlainException& e) {
            ASSERT_EQ(c.text, nullptr) << e.message().toStdString();
            EXPECT_EQ(e.refusalCode(), platform::rootRefusalCode());
            // The message has to name both places: the path where the file is expected and the
            // program folder.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Súbor ") + platform::shippedPath(kCatalogue)
                                               + QStringLiteral(" chýba vedľa programov")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(platform::programFolder())) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("nainštalovať"))) << e.message().toStdString();
        }
    }
}
