/*
 * Tests the static helpers of CKiszolgalo. The date, text and payment helpers are run over tables
 * of inputs and expected results, with a fixed day standing for today where the result depends on
 * it. The file helpers work in a temporary program folder, where the tests check the returned
 * value, what is on disk afterwards and the access modes. The last two tests bring in another
 * user, first holding a database open and then placing links through the path hook, to show that a
 * copy or removal which cannot go ahead leaves the target as it was.
 */
#include "DbConnection.h"
#include "DbHolder.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "PlatformErrors.h"
#include "QuandelServiceU.h"
#include "SafePath.h"
#include "TempProgramFolder.h"
#include "FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

using testsupport::ProgramFolderTest;

namespace {

// Passed in as today so that completed dates and counted rental years do not change with the day
// the tests run.
const QDate kToday(2024, 6, 15);

QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(Kiszolgalo, DateHelpers)
{
    // 1900 and 2100 are divisible by 100 but not by 400, so they are not leap years; 2000 and 2400
    // are.
    for (const auto& [year, leap] : {std::pair{1900, false}, {2000, true}, {2012, true}, {2023, false},
                                     {2100, false}, {2400, true}})
        EXPECT_EQ(CKiszolgalo::getSzokoev(year), leap) << year;

    const struct {
        const char* typed;
        const char* completed;
    } shortDates[] = {
        {"5", "05.06.2024"},   {"5.", "05.06.2024"},    {"5.3", "05.03.2024"}, {"05.3.", "05.03.2024"},
        {"31.12", "31.12.2024"}, {"32", "32"},          {"0", "0"},            {"5.13", "5.13"},
        {"5.0", "5.0"},        {"5.3.2023", "5.3.2023"}, {"", ""},             {"a", "a"},
        {"123", "123"},        {"1.2.3.4", "1.2.3.4"},  {"5.x", "5.x"},
    };
    // A day alone gets the month and year of today, a day and month get the year, and both parts
    // are padded to two digits. What cannot be a date, such as 32 or 5.13, comes back as typed,
    // and so does a date that already has three parts: 5.3.2023 is not padded.
    for (const auto& c : shortDates)
        EXPECT_EQ(CKiszolgalo::getAdvantageDateInStr(q(c.typed), kToday), q(c.completed)) << c.typed;
    // Without a date given, today's month and year complete it.
    EXPECT_EQ(CKiszolgalo::getAdvantageDateInStr(QStringLiteral("5")),
              QStringLiteral("05.") + QDate::currentDate().toString(QStringLiteral("MM.yyyy")));

    const struct {
        const char* text;
        QDate date;
    } dates[] = {
        {"05.03.2024", QDate(2024, 3, 5)}, {" 5. 3.2024 ", QDate(2024, 3, 5)}, {"29.02.2024", QDate(2024, 2, 29)},
        {"29.02.2023", QDate()},           {"2024-03-05", QDate()},            {"", QDate()},
        {"5.3", QDate()},
    };
    for (const auto& c : dates) {
        EXPECT_EQ(CKiszolgalo::getdate(q(c.text)), c.date) << c.text;
        // Texts with spaces are left out, because getdate accepts them and the table says nothing
        // about how the format check takes them.
        if (!QString::fromUtf8(c.text).contains(QLatin1Char(' ')))
            EXPECT_EQ(CKiszolgalo::IsDateFormatEqualsWithSysDateFormat(q(c.text)), c.date.isValid()) << c.text;
    }

    const struct {
        const char* format;
        char separator;
    } separators[] = {{"dd.MM.yyyy", '.'}, {"dd/MM/yyyy", '/'}, {"yyyy-MM-dd", '-'}, {"ddMMyyyy", ' '}, {"", ' '}};
    // A format without any separator, or an empty one, gives a space.
    for (const auto& c : separators)
        EXPECT_EQ(CKiszolgalo::getDateSeparator(q(c.format)), QLatin1Char(c.separator)) << c.format;
    EXPECT_EQ(CKiszolgalo::getDateFormat(), QStringLiteral("dd.MM.yyyy"));
}

TEST(Kiszolgalo, TextHelpers)
{
    const struct {
        const char* input;
        const char* wrapped;
    } wraps[] = {
        {"", ""},
        {"a;b;c", "a;b;c"},
        // two pieces of 15 fill a line exactly
        {"aaaaaaaaaaaaaa;bbbbbbbbbbbbbb;c", "aaaaaaaaaaaaaa;bbbbbbbbbbbbbb;\r\nc"},
        {"aaaaaaaaaaa;bbbbbbbbbbb;ccccccccccc;", "aaaaaaaaaaa;bbbbbbbbbbb;\r\nccccccccccc;"},
        // a piece longer than a line stands whole on its own
        {"ab;xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx;cd", "ab;\r\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx;\r\ncd"},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx;ab", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx;\r\nab"},
        {"bez bodkočiarky, ale dlhší ako tridsať znakov", "bez bodkočiarky, ale dlhší ako tridsať znakov"},
    };
    // Lines hold up to 30 characters and break after a semicolon. A piece that would pass the
    // limit starts a new line, and one longer than the limit is not cut. A text without a
    // semicolon is a single piece and stays whole, however long.
    for (const auto& c : wraps)
        EXPECT_EQ(CKiszolgalo::stringfelszabdalasa(q(c.input)), q(c.wrapped)) << c.input;

    // The same texts as the captions of the window's check boxes; the progress message continues
    // after them, as in "3/7".
    const QStringList statuses{q("Vytvorí sa archív"), q("Prebieha sa aktualizácia"), q("Koniec")};
    const struct {
        const char* text;
        QStringList list;
        int index;
    } selects[] = {
        {"Prebieha sa aktualizácia 3/7", statuses, 1},
        {"Koniec", statuses, 2},
        {"koniec", statuses, -1},      // letter case counts
        {"Prebieha", statuses, -1},    // the text must begin with the list's text
        {"Koniec", {q("Koniec sa"), q("Kon"), q("Koniec")}, 1},
        {"x", {}, -1},
    };
    // The answer is the first entry the text begins with, not the best one. "Koniec" skips "Koniec
    // sa", which is longer than the text, and stops at "Kon" with index 1, although the exact
    // "Koniec" follows. No match and an empty list give -1.
    for (const auto& c : selects)
        EXPECT_EQ(CKiszolgalo::StringToCaseSelect(q(c.text), c.list), c.index) << c.text;

    EXPECT_EQ(CKiszolgalo::getcountChar(QLatin1Char('.'), QStringLiteral("01.02.2024")), 2);
    // Letter case counts: the capital A is not among the two.
    EXPECT_EQ(CKiszolgalo::getcountChar(QLatin1Char('a'), QStringLiteral("Aaa")), 2);
    EXPECT_EQ(CKiszolgalo::getcountChar(QLatin1Char('a'), QString()), 0);

    // The server is what stands between the two leading slashes and the next one, or the end of
    // the text, with either kind of slash.
    for (const auto& [path, server] : {std::pair{"\\\\server\\share\\Database", "server"}, {"//nas/data/x", "nas"},
                                       {"\\\\srv", "srv"}})
        EXPECT_EQ(CKiszolgalo::getConnectName(q(path)), q(server)) << path;

    // The decimal separator is the point, whatever the locale, so 1,5 is refused. "nan" is refused
    // as well, though common number parsers accept it.
    for (const auto& [text, isFloat] : {std::pair{"1.5", true}, {"-2", true}, {"1e3", true}, {"-", false},
                                        {"", false}, {"1,5", false}, {"abc", false}, {"nan", false}})
        EXPECT_EQ(CKiszolgalo::IsFloat(q(text)), isFloat) << text;

    // The operations shared with the main program, as the run relies on them.
    EXPECT_EQ(CKiszolgalo::getErrorCodeFromErrormessage(QStringLiteral("Error 5175: index")), 5175);
    EXPECT_EQ(CKiszolgalo::getErrorCodeFromErrormessage(QStringLiteral("no code")), 0);
    // Counts delimiters from the end and keeps the one it stops at: the first from the end is the
    // slash before Ver11, so the result ends with a slash.
    EXPECT_EQ(CKiszolgalo::getToPathDelimeter(1, QStringLiteral("/inst/Database/Ver11")), "/inst/Database/");
    // Here the delimiter itself is dropped: the text after the slash before Database is returned,
    // without a leading slash.
    EXPECT_EQ(CKiszolgalo::getAfterPathDelimeter(2, QStringLiteral("/inst/Database/Ver11")), "Database/Ver11");
    // 0.125 has an exact binary form, so this is a true tie. Both signs round away from zero, not
    // to the even digit.
    EXPECT_EQ(double(CKiszolgalo::RoundD(0.125L, 2)), 0.13);
    EXPECT_EQ(double(CKiszolgalo::RoundD(-0.125L, 2)), -0.13);
    QStringList parts;
    // The "<>s<>" inside a field is left as it is; splitting does not interpret it.
    CKiszolgalo::SplitDelimeter1(QLatin1Char(';'), QStringLiteral("1;Text<>s<>medzerou"), parts);
    EXPECT_EQ(parts, (QStringList{"1", "Text<>s<>medzerou"}));
    // parts still holds the two fields from above. Four entries afterwards, not six, show that the
    // list is emptied before it is filled.
    CKiszolgalo::selfSplit(QLatin1Char('.'), QStringLiteral("1.1.2.3"), parts);
    EXPECT_EQ(parts, (QStringList{"1", "1", "2", "3"}));
    EXPECT_TRUE(CKiszolgalo::IsDigit(QStringLiteral("1123")));
    EXPECT_FALSE(CKiszolgalo::IsDigit(QStringLiteral("1.1")));

    // The tool carries no version information.
    EXPECT_EQ(CKiszolgalo::GetAppVersion(), QString());
    EXPECT_EQ(CKiszolgalo::GetAppVersion(QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(CKiszolgalo::GetVersion(QStringLiteral("/bin/sh")), QString());
}

TEST(Kiszolgalo, RentalDebtAndFullPayment)
{
    // Today 15.06.2024; a rate per year of the rental.
    const struct {
        // Start of the rental. The years due are counted from here, and a year that has begun
        // counts whole.
        QDate od;
        // The date of issue decides the currency of the comparison: crowns before 2009, euros from
        // then on.
        QDate vystaveni;
        // The rate for one year, then what was paid in crowns and in euros; the two payments are
        // converted at 30.126 and added up.
        double sadzba, skk, eur;
        // True while the payments stay below the years due times the rate. For the rental begun on
        // 10.01.2022 that is three years, so a rate of 0.25 makes 0.75 due: 0.5 paid rounds to 0
        // and is too little, 1.5 rounds to 2 and is enough.
        bool dlzny;
    } debts[] = {
        // begun 2020, anniversary passed: five years due
        {QDate(2020, 3, 1), QDate(2024, 1, 10), 100, 0, 499.99, true},
        {QDate(2020, 3, 1), QDate(2024, 1, 10), 100, 0, 500, false},
        // anniversary still to come: four years
        {QDate(2020, 9, 1), QDate(2024, 1, 10), 100, 0, 400, false},
        {QDate(2020, 9, 1), QDate(2024, 1, 10), 100, 0, 399.99, true},
        // before the euro the payments count in whole crowns, a half to the even one
        {QDate(2022, 1, 10), QDate(2008, 12, 31), 0.25, 0.5, 0, true},
        {QDate(2022, 1, 10), QDate(2008, 12, 31), 0.25, 1.5, 0, false},
        {QDate(2022, 1, 10), QDate(2008, 12, 31), 1000, 2000, 33.2, false}, // 2000 + 1000.18
        // from 2009 crowns become euros, rounded to the cent
        {QDate(2024, 1, 1), QDate(2009, 1, 1), 1, 30, 0, false},   // 0.9958 -> 1.00
        {QDate(2024, 1, 1), QDate(2009, 1, 1), 1, 29.9, 0, true},  // 0.9925 -> 0.99
    };
    // The rental's end lies in 2030, after today in all these cases, so it does not shorten the
    // years counted.
    for (const auto& c : debts)
        EXPECT_EQ(CKiszolgalo::IsDlzny(c.od, QDate(2030, 1, 1), c.vystaveni, c.sadzba, c.skk, c.eur, kToday), c.dlzny)
            << c.od.toString().toStdString() << " " << c.skk << " " << c.eur;

    const struct {
        QDate od, doo, vystaveni;
        double sadzba, skk, eur;
        bool vyplatil;
    } full[] = {
        {QDate(2020, 1, 1), QDate(2022, 1, 1), QDate(2020, 2, 1), 100, 0, 200, true}, // 731 days: two years
        {QDate(2020, 1, 1), QDate(2022, 1, 1), QDate(2020, 2, 1), 100, 0, 199.99, false},
        {QDate(2020, 1, 1), QDate(2022, 7, 3), QDate(2020, 2, 1), 100, 0, 299.99, false}, // 914 days: three
        {QDate(2020, 1, 1), QDate(2022, 6, 30), QDate(2020, 2, 1), 100, 0, 200, true},   // 911 days: two
        {QDate(2008, 1, 1), QDate(2009, 1, 1), QDate(2008, 5, 5), 1000, 970, 1, true},   // 1000.126 -> 1000
        {QDate(2008, 1, 1), QDate(2009, 1, 1), QDate(2008, 5, 5), 1000, 969, 1, false},
    };
    // No today is passed: the whole period counts, in years rounded to the nearest. 914 days are
    // just over two and a half years and count as three, 911 just under and count as two. In the
    // last case 969 crowns and 1 euro make 999.126, rounded to 999, which is below the 1000 due.
    for (const auto& c : full)
        EXPECT_EQ(CKiszolgalo::vyplatilCeluDobu(c.od, c.doo, c.vystaveni, c.sadzba, c.skk, c.eur), c.vyplatil)
            << c.doo.toString().toStdString() << " " << c.skk << " " << c.eur;
}

class KiszolgaloFiles : public ProgramFolderTest {};

TEST_F(KiszolgaloFiles, WriteFileAppendsLinesAndFailsPlainly)
{
    const QString log = folder.filePath("1lofFile");
    // The file does not exist yet: the first call creates it, and the second adds its line after
    // the first.
    CKiszolgalo::WriteFile(q("Prebieha sa aktualizácia"), log);
    CKiszolgalo::WriteFile(q("Koniec"), log);
    EXPECT_EQ(folder.readFile("1lofFile"), q("Prebieha sa aktualizácia\r\nKoniec\r\n").toUtf8());

    // A folder cannot be written as a file.
    QString message;
    // The handler for Exception stands first, so that raising that type fails the test instead of
    // passing on to the message check.
    try {
        CKiszolgalo::WriteFile(QStringLiteral("x"), folder.filePath("CSV"));
        ADD_FAILURE() << "written";
    } catch (const Exception&) {
        ADD_FAILURE() << "the tool raises the plain exception";
    } catch (const platform::PlainException& e) {
        message = e.message();
    }
    EXPECT_TRUE(message.startsWith("CKiszolgalo.WriteFile EInOutError - ")) << message.toStdString();
    // The failure reaches the caller through the thrown message alone; no error log appears in the
    // program folder.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("ErrorLogFile.log")));
}

TEST_F(KiszolgaloFiles, CopyDirCopiesATreeAndNeverReplaces)
{
    folder.writeFile("src/Data/a.txt", "A");
    folder.writeFile("src/Data/sub/b.txt", "B");
    folder.writeFile("src/Data/sub/deep/c.add", "C");
    // A folder without files has to be copied too, so a copy driven by files alone would not be
    // enough.
    QDir().mkpath(folder.filePath("src/Data/empty"));

    // The source's own name is kept below the target: Data arrives as dst/new/Data, and the
    // missing target folders are made on the way.
    EXPECT_TRUE(CKiszolgalo::CopyDir(folder.filePath("src/Data"), folder.filePath("dst/new")));
    EXPECT_EQ(folder.readFile("dst/new/Data/a.txt"), "A");
    EXPECT_EQ(folder.readFile("dst/new/Data/sub/b.txt"), "B");
    EXPECT_EQ(folder.readFile("dst/new/Data/sub/deep/c.add"), "C");
    EXPECT_TRUE(QFileInfo(folder.filePath("dst/new/Data/empty")).isDir());

    // Copied again over a changed copy: what stands there stays, the rest comes.
    folder.writeFile("dst/new/Data/a.txt", "kept");
    QFile::remove(folder.filePath("dst/new/Data/sub/b.txt"));
    // False means that something was not copied, not that nothing was: a.txt stood there and was
    // kept, while the missing b.txt was copied. The slash at the end of the source makes no
    // difference to where the copy lands.
    EXPECT_FALSE(CKiszolgalo::CopyDir(folder.filePath("src/Data/"), folder.filePath("dst/new")));
    EXPECT_EQ(folder.readFile("dst/new/Data/a.txt"), "kept");
    EXPECT_EQ(folder.readFile("dst/new/Data/sub/b.txt"), "B");

    // A single file lands in the folder.
    EXPECT_TRUE(CKiszolgalo::CopyDir(folder.filePath("src/Data/a.txt"), folder.filePath("dst/one")));
    EXPECT_EQ(folder.readFile("dst/one/a.txt"), "A");

    // A copy into its own source ends.
    EXPECT_TRUE(CKiszolgalo::CopyDir(folder.filePath("src/Data/sub"), folder.filePath("src/Data/sub")));
    // The copy lands inside the folder being read. It must not be picked up as part of the source,
    // or the copying would go on into sub/sub/sub and deeper.
    EXPECT_EQ(folder.readFile("src/Data/sub/sub/b.txt"), "B");
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("src/Data/sub/sub/sub")));

    EXPECT_FALSE(CKiszolgalo::CopyDir(folder.filePath("missing"), folder.filePath("dst/x")));
    // The source is looked at first, so a missing one does not leave an empty target folder
    // behind.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("dst/x")));
    EXPECT_FALSE(CKiszolgalo::CopyDir(QString(), folder.filePath("dst/x")));
}

TEST_F(KiszolgaloFiles, CopyFolderReplacesOneFile)
{
    folder.writeFile("a.ini", "new");
    folder.writeFile("b.ini", "old");
    // Unlike CopyDir, this replaces a file that is already there; the target is the full file
    // name, not the folder to copy into.
    EXPECT_TRUE(CKiszolgalo::CopyFolder(folder.filePath("a.ini"), folder.filePath("b.ini")));
    EXPECT_EQ(folder.readFile("b.ini"), "new");
    EXPECT_TRUE(CKiszolgalo::CopyFolder(folder.filePath("a.ini"), folder.filePath("c.ini")));
    EXPECT_EQ(folder.readFile("c.ini"), "new");
    // Three ways to fail: a missing source, a folder at the target's name, and a target folder
    // that does not exist, which is not created here. None of them harms b.ini, as the check below
    // shows.
    EXPECT_FALSE(CKiszolgalo::CopyFolder(folder.filePath("missing.ini"), folder.filePath("b.ini")));
    EXPECT_FALSE(CKiszolgalo::CopyFolder(folder.filePath("a.ini"), folder.filePath("CSV")));
    EXPECT_FALSE(CKiszolgalo::CopyFolder(folder.filePath("a.ini"), folder.filePath("nie/je/b.ini")));
    EXPECT_EQ(folder.readFile("b.ini"), "new");
    // Nothing left behind under a temporary name.
    EXPECT_EQ(QDir(folder.path()).entryList({".*ini*"}, QDir::Files | QDir::Hidden).size(), 0);
}

// A copy does not take over the source's mode: it is the owner's and the
// group's, 0660 less the umask, also where it replaces a file.
TEST_F(KiszolgaloFiles, CopiesGiveNoAccessToOthers)
{
    using testsupport::modeOf;
    folder.writeFile("src/Data/a.ini", "A");
    // 0664 lets others read the source, so a copy that took over its mode would be noticed.
    ASSERT_TRUE(testsupport::setMode(folder.filePath("src/Data/a.ini"), 0664));

    // Mask 002 leaves 0660 unchanged, mask 022 takes the group's write bit and gives 0640.
    for (const mode_t mask : {mode_t(002), mode_t(022)}) {
        SCOPED_TRACE(mask);
        const testsupport::Umask umask(mask);
        // The mask goes into the names in octal, dst-2 and dst-22, so that the second pass makes
        // new files; CopyDir would leave existing ones alone, with the mode of the first pass.
        const QString dst = QStringLiteral("dst-%1").arg(mask, 0, 8);
        const QString b = QStringLiteral("b-%1.ini").arg(mask, 0, 8);
        folder.writeFile(b, "stary");
        // The file to be replaced is readable by others as well, so its mode must not be carried
        // over either.
        ASSERT_TRUE(testsupport::setMode(folder.filePath(b), 0644));
        EXPECT_TRUE(CKiszolgalo::CopyDir(folder.filePath("src/Data"), folder.filePath(dst)));
        EXPECT_EQ(modeOf(folder.filePath(dst + "/Data/a.ini")), 0660 & ~mask);
        EXPECT_TRUE(CKiszolgalo::CopyFolder(folder.filePath("src/Data/a.ini"), folder.filePath(b)));
        EXPECT_EQ(modeOf(folder.filePath(b)), 0660 & ~mask);
        EXPECT_EQ(folder.readFile(b), "A");
    }
    EXPECT_EQ(modeOf(folder.filePath("src/Data/a.ini")), mode_t(0664));
}

TEST_F(KiszolgaloFiles, DeleteDirectoryAndMakeDir)
{
    CKiszolgalo::MakeDir(folder.filePath("tempDir/UpdateDB"));
    EXPECT_TRUE(QFileInfo(folder.filePath("tempDir/UpdateDB")).isDir());
    folder.writeFile("tempDir/UpdateDB/InstallPath.ini", "[InstallResult]\r\nValue=True\r\n");
    folder.writeFile("tempDir/x/y.txt", "y");

    // Without the second argument set, a folder that has content is left whole and the answer is
    // false; with it, the tree is removed. A folder that is already gone gives false again.
    EXPECT_FALSE(CKiszolgalo::DeleteDirectory(folder.filePath("tempDir"), false));
    EXPECT_TRUE(QFileInfo(folder.filePath("tempDir/x/y.txt")).isFile());
    EXPECT_TRUE(CKiszolgalo::DeleteDirectory(folder.filePath("tempDir"), true));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("tempDir")));
    EXPECT_FALSE(CKiszolgalo::DeleteDirectory(folder.filePath("tempDir"), true));
}

// A year database another user has open, a copy of the program in a process
// of its own or a connection inside a write: neither replaced by a copy nor
// removed with its folder; the other user's commit and later save land in the
// file a new connection reads. Once they are gone, both go ahead.
TEST_F(KiszolgaloFiles, ADatabaseAnotherUserHasOpenIsNeitherReplacedNorRemoved)
{
    const QString rok = folder.filePath("Database/Ver10/12345678/WivoDB2024/WivoDB2024.add");
    folder.writeFile("novy.add", "SQLite format 3 iný obsah");
    // Opens a connection of its own for each count, so it sees what is committed in the file now
    // standing at that path, not what the other user's connection holds.
    const auto riadky = [&rok] {
        db::Connection c(rok);
        db::Query q(c, QStringLiteral("SELECT count(*) FROM Data"));
        return q.next() ? q.asInt(0) : -1;
    };
    // Both kinds are needed, because POSIX file locks do not conflict within one process: a check
    // that relies on them notices another process but not a connection in this one.
    for (const bool vProcese : {true, false}) {
        SCOPED_TRACE(vProcese ? "process" : "connection");
        QDir().mkpath(QFileInfo(rok).absolutePath());
        QFile::remove(rok);
        db::Connection(rok, db::OpenMode::Create).exec(QStringLiteral("CREATE TABLE Data (ID INTEGER)"));
        testsupport::DbHolder proces(QStringLiteral(DB_HOLDER_PATH));
        std::unique_ptr<db::Connection> spojenie;
        // Gives both kinds of user the same answer, "ok", so the steps below need no branches. An
        // error on the local connection is thrown instead of returned.
        const auto run = [&](const QString& sql) {
            if (vProcese)
                return proces.run(sql);
            spojenie->exec(sql);
            return QStringLiteral("ok");
        };
        if (vProcese)
            ASSERT_EQ(proces.start(rok), QStringLiteral("open"));
        else
            spojenie = std::make_unique<db::Connection>(rok);
        // BEGIN IMMEDIATE takes the write lock at once, so the copy and the removal below meet a
        // transaction that is under way with a row not yet committed.
        ASSERT_EQ(run(QStringLiteral("BEGIN IMMEDIATE")), QStringLiteral("ok"));
        ASSERT_EQ(run(QStringLiteral("INSERT INTO Data VALUES (1)")), QStringLiteral("ok"));

        EXPECT_FALSE(CKiszolgalo::CopyFolder(folder.filePath("novy.add"), rok));
        EXPECT_FALSE(CKiszolgalo::DeleteDirectory(folder.filePath("Database"), true));

        EXPECT_EQ(run(QStringLiteral("COMMIT")), QStringLiteral("ok"));
        EXPECT_EQ(run(QStringLiteral("INSERT INTO Data VALUES (2)")), QStringLiteral("ok"));
        // Had the file been replaced or removed, the other user would have gone on writing to the
        // old one, and a new connection would not find both rows at this path.
        EXPECT_EQ(riadky(), 2);
        // Both are ended whichever one was used; resetting an empty pointer does nothing.
        spojenie.reset();
        ASSERT_TRUE(proces.finish());
        EXPECT_EQ(riadky(), 2);
        // The refused copy must not leave its temporary file beside the database.
        EXPECT_EQ(QDir(folder.filePath("Database/Ver10/12345678/WivoDB2024")).entryList({".*"}, QDir::Files | QDir::Hidden),
                  QStringList());

        EXPECT_TRUE(CKiszolgalo::CopyFolder(folder.filePath("novy.add"), rok));
        EXPECT_EQ(folder.readFile("Database/Ver10/12345678/WivoDB2024/WivoDB2024.add"), "SQLite format 3 iný obsah");
        EXPECT_TRUE(CKiszolgalo::DeleteDirectory(folder.filePath("Database"), true));
        EXPECT_FALSE(QFileInfo::exists(rok));
    }
}

// In a folder the group may write, another member's doing while a file is
// copied over another: the copy's temporary name swapped for a link to his
// file just before the rename, or a link at the -wal of the database copied
// over (met while it is checked for use). Each is thrown as the rule's
// refusal naming what was met (078), never a silent false nor a success;
// the target keeps its bytes and his file is untouched.
TEST_F(KiszolgaloFiles, CopyFolderTellsALinkByItsSentence)
{
    // Outside the program folder, so the link leads to a place the copy has no business in.
    QTemporaryDir vonku;
    const QString jeho = vonku.filePath("jeho.txt");
    const struct {
        const char* nazov;
        QString ciel;   // below the program folder
        bool vymena;    // the temporary name swapped, else a link at the target's -wal
    } pripady[] = {
        {"the temporary name swapped", QStringLiteral("INI/b.ini"), true},
        {"a link at the database's -wal", QStringLiteral("Database/Ver10/12345678/WivoDB2024/WivoDB2024.add"), false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        const QString ciel = folder.filePath(p.ciel);
        QDir().mkpath(QFileInfo(ciel).absolutePath());
        // Goes up from the target's folder to the program folder itself and opens each level to
        // the group. For INI/b.ini that is INI and then the program folder; the loop stops at the
        // first path outside it.
        for (QString f = QFileInfo(ciel).absolutePath(); f.startsWith(folder.path()); f = QFileInfo(f).absolutePath())
            ASSERT_TRUE(testsupport::setMode(f, 02770)) << f.toStdString();
        if (p.vymena) {
            folder.writeFile(p.ciel, "old");
        } else {
            QFile::remove(ciel);
            db::Connection(ciel, db::OpenMode::Create).exec(QStringLiteral("CREATE TABLE Data (ID INTEGER)"));
        }
        const QByteArray pred = folder.readFile(p.ciel);
        folder.writeFile("novy.add", "SQLite format 3 iný obsah");
        {
            QFile f(jeho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("his own");
        }
        // Holds the name the refusal is expected to give. In the swap case it starts as the -wal
        // name, which also marks that the swap is still to come, and the hook then puts the
        // temporary name in.
        QString odkaz = ciel + QStringLiteral("-wal");
        if (!p.vymena)
            ASSERT_TRUE(QFile::link(jeho, odkaz));
        platform::testing::setPathHook([&](const char* stage, const QString& path) {
            if (!p.vymena || QByteArray(stage) != "rename" || QDir::cleanPath(path) != ciel)
                return;
            // The end of the temporary name is not known beforehand, so it is looked up in the
            // folder just before the rename. If there is not exactly one such file, the hook does
            // nothing and the missing refusal fails the test.
            const QStringList docasne = QDir(QFileInfo(ciel).absolutePath())
                                            .entryList({QStringLiteral(".b.ini.tmp-*")}, QDir::Files | QDir::Hidden);
            if (docasne.size() != 1 || !odkaz.endsWith(QLatin1String("-wal")))
                return;
            odkaz = QFileInfo(ciel).absolutePath() + QLatin1Char('/') + docasne.first();
            // The finished copy is moved aside and a link takes its name, so the rename would put
            // the link where the target stands.
            QFile::rename(odkaz, odkaz + QStringLiteral(".bokom"));
            QFile::link(jeho, odkaz);
        });
        try {
            CKiszolgalo::CopyFolder(folder.filePath("novy.add"), ciel);
            ADD_FAILURE() << "no refusal";
        } catch (const std::exception& e) {
            QString veta;
            QString kod;
            // refusalOf yields the sentence and the code, and fails for an exception of another
            // kind, so a general copying error does not pass for a refusal.
            ASSERT_TRUE(refusalOf(e, veta, kod)) << platform::exceptionMessage(e).toStdString();
            EXPECT_EQ(kod, QStringLiteral("078"));
            EXPECT_TRUE(veta.startsWith(QDir::toNativeSeparators(odkaz) + QStringLiteral(" je odkaz na iné miesto.")))
                << veta.toStdString();
        }
        // The hook refers to locals of this pass and has to go before the next one sets up its
        // files.
        platform::testing::setPathHook({});
        // A rename moves a link as it is, so a swap that went unnoticed would show here as a link
        // at the target's name.
        EXPECT_FALSE(QFileInfo(ciel).isSymLink());
        EXPECT_EQ(folder.readFile(p.ciel), pred);
        QFile f(jeho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("his own"));
    }
}
