/*
 * Checks CGlobalVar, the object that holds the programs' shared state: the organisation and year,
 * clocks, remembered dates, work tables and chosen rows. Paths and names are worked out from the
 * current fields and the INI files at the time of the call, so a test sets or writes these first
 * and then asks. A number or year of the wrong shape ends in a plain exception and never becomes
 * part of a path. Every test but the last works on its own object in a temporary program folder;
 * the last one uses the single instance of the process.
 */
#include "GlobalVarU.h"

#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

// A program folder of its own for every test; MARLIT_HOME points to it.
class GlobalVarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Presence is saved apart from the value because qgetenv returns an empty array both for
        // an unset variable and for an empty one. TearDown needs the flag to choose between
        // restoring and unsetting.
        hadHome_ = qEnvironmentVariableIsSet("MARLIT_HOME");
        oldHome_ = qgetenv("MARLIT_HOME");
        qputenv("MARLIT_HOME", dir_.path().toUtf8());
        // The expected absolute paths are built from this cleaned form, which has forward slashes
        // and no trailing one.
        home_ = QDir::cleanPath(dir_.path());
    }

    // GoogleTest calls this even when an assertion ended the test early, so the changed variable
    // does not reach later tests.
    void TearDown() override
    {
        if (hadHome_)
            qputenv("MARLIT_HOME", oldHome_);
        else
            qunsetenv("MARLIT_HOME");
    }

    // Makes the missing folders and replaces the file as a whole. A failed ASSERT leaves this
    // helper only, not the test that called it.
    void writeFile(const QString& relative, const QByteArray& content)
    {
        const QString path = home_ + QLatin1Char('/') + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    // Sets the two fields that the path and name builders combine; the values are passed on
    // unchecked so that tests can hand in refused ones.
    void organisation(const QString& ico, const QString& year)
    {
        gv_.setTxtIco(ico);
        gv_.setUctovanyRok(year);
    }

    QTemporaryDir dir_;
    QString home_;
    bool hadHome_ = false;
    QByteArray oldHome_;
    // A new object for each test, separate from CGlobalVar::instance(). It is constructed before
    // SetUp sets MARLIT_HOME, so the expected paths can only come out if the program folder is
    // looked up after construction.
    CGlobalVar gv_;
};

QString allowedVersion()
{
    return QString(platform::programVersion()).remove(QLatin1Char('.'));
}

// ---- Database locations ----------------------------------------------------

TEST_F(GlobalVarTest, DatabaseRootFollowsDBVerIni)
{
    struct Case {
        const char* content; // nullptr: no file
        const char* root;
    };
    // The folder takes the leading part of AktCis: 1123 gives Ver11, while the short 7 is used
    // whole. Section and key are found in either case of letters. A missing file, section or key
    // leads to Ver10.
    const Case cases[] = {
        {nullptr, "Database/Ver10"},
        {"[Version]\r\nAktCis=1123\r\n", "Database/Ver11"},
        {"[version]\r\naktcis=1123\r\n", "Database/Ver11"},
        {"[Version]\r\nAktCis=7\r\n", "Database/Ver7"},
        {"[Other]\r\nAktCis=1123\r\n", "Database/Ver10"},
        {"[Version]\r\nDalsi=1123\r\n", "Database/Ver10"},
    };
    for (const Case& c : cases) {
        // Each case starts without the file of the previous one. The object stays the same
        // throughout, so the root has to be read again at each call.
        QFile::remove(home_ + QStringLiteral("/Database/DBVer.ini"));
        if (c.content)
            writeFile(QStringLiteral("Database/DBVer.ini"), c.content);
        SCOPED_TRACE(c.content ? c.content : "no file");
        EXPECT_EQ(gv_.getDbRootFoldername(), QString::fromUtf8(c.root));
        EXPECT_EQ(gv_.getDbUsersRootFoldername(), QString::fromUtf8(c.root));
    }
}

TEST_F(GlobalVarTest, PathsOfAnOrganisationAndYear)
{
    writeFile(QStringLiteral("Database/DBVer.ini"), "[Version]\r\nAktCis=1123\r\n");
    organisation(QStringLiteral("50417293"), QStringLiteral("2024"));

    // The folder getters give relative paths without the program folder; the file getters further
    // down give absolute ones.
    EXPECT_EQ(gv_.getDefaultDbFolderPath(), QStringLiteral("Database/Ver11/Default50417293"));
    EXPECT_EQ(gv_.getDbFoldernameArok(), QStringLiteral("50417293/WivoDB2024"));
    EXPECT_EQ(gv_.getMasterDbFoldername(), QStringLiteral("50417293/Master"));
    // Ends at "WivoDB" without the year, although 2024 is set.
    EXPECT_EQ(gv_.getDBFolderPath(), QStringLiteral("Database/Ver11/50417293/WivoDB"));
    EXPECT_EQ(gv_.getMasterDefaultDbFolderName(), QStringLiteral("MasterDefault"));
    // This file path lies directly under the program folder, unlike the template folder above,
    // which is under Database/Ver11.
    EXPECT_EQ(gv_.getDefaultDbPath(), home_ + QStringLiteral("/Default50417293/Default50417293.add"));

    // The year comes from the argument and not from the object, where 2024 is set.
    EXPECT_EQ(gv_.getYearDBFilePath(QStringLiteral("2023")),
              home_ + QStringLiteral("/Database/Ver11/50417293/WivoDB2023/WivoDB2023.add"));
    EXPECT_EQ(gv_.getMasterDBFilePath(), home_ + QStringLiteral("/Database/Ver11/50417293/Master/Master.add"));
    // The users' database belongs to the version and not to an organisation, so no IČO appears in
    // the path.
    EXPECT_EQ(gv_.getDbUsersFilePath(), home_ + QStringLiteral("/Database/Ver11/DBUsers/DBUsers.add"));
}

TEST_F(GlobalVarTest, PathsFollowAChangeOfOrganisationYearAndVersion)
{
    organisation(QStringLiteral("12345678"), QStringLiteral("2023"));
    EXPECT_EQ(gv_.getDbFoldernameArok(), QStringLiteral("12345678/WivoDB2023"));
    EXPECT_EQ(gv_.getDBFolderPath(), QStringLiteral("Database/Ver10/12345678/WivoDB"));

    // Organisation, year and INI file all change after the first answers were given; a path kept
    // from before would show up here. AktCis=1200 leads to Ver12.
    organisation(QStringLiteral("87654321"), QStringLiteral("2025"));
    writeFile(QStringLiteral("Database/DBVer.ini"), "[Version]\r\nAktCis=1200\r\n");
    EXPECT_EQ(gv_.getDbFoldernameArok(), QStringLiteral("87654321/WivoDB2025"));
    EXPECT_EQ(gv_.getDBFolderPath(), QStringLiteral("Database/Ver12/87654321/WivoDB"));
}

TEST_F(GlobalVarTest, TemplateDatabaseOfTheTwoOwnOrganisations)
{
    // An exact match picks a template of its own and other values share "Default". Even an empty
    // number or one with a leading space is accepted here, whereas the getters in icoUsers throw
    // for them.
    const std::pair<const char*, const char*> cases[] = {
        {"50417293", "Default50417293"},
        {"61720548", "Default61720548"},
        {"12345678", "Default"},
        {"", "Default"},
        {" 50417293", "Default"},
    };
    for (const auto& [ico, name] : cases) {
        gv_.setTxtIco(QString::fromUtf8(ico));
        SCOPED_TRACE(ico);
        EXPECT_EQ(gv_.getDefaultDbFolderName(), QString::fromUtf8(name));
        EXPECT_EQ(gv_.getDefaultDbName(), QString::fromUtf8(name));
        EXPECT_EQ(gv_.getDefaultDbFolderPath(), QStringLiteral("Database/Ver10/") + QString::fromUtf8(name));
    }
}

// Every member that puts the IČO into a path or file name, with its name in the trail.
struct IcoUser {
    // Compared with the end of the error message, so it must be spelled exactly as the method
    // writes it there.
    const char* method;
    // A plain function pointer, which a lambda without captures converts to. Pointers to members
    // would not fit all entries, since getYearDBFilePath needs an argument.
    QString (*call)(const CGlobalVar&);
};
// Both the refusal loop and the check with a valid number run over this array, so a new getter
// that uses the IČO is covered as soon as it is listed here.
const IcoUser icoUsers[] = {
    {"getDBFolderPath", [](const CGlobalVar& g) { return g.getDBFolderPath(); }},
    {"getDbFoldernameArok", [](const CGlobalVar& g) { return g.getDbFoldernameArok(); }},
    {"getMasterDbFoldername", [](const CGlobalVar& g) { return g.getMasterDbFoldername(); }},
    {"getYearDBFilePath", [](const CGlobalVar& g) { return g.getYearDBFilePath(QStringLiteral("2024")); }},
    {"getMasterDBFilePath", [](const CGlobalVar& g) { return g.getMasterDBFilePath(); }},
    {"getSuvahaIniPrepozicionName", [](const CGlobalVar& g) { return g.getSuvahaIniPrepozicionName(); }},
    {"getVykZisStrIniPrepozicionName", [](const CGlobalVar& g) { return g.getVykZisStrIniPrepozicionName(); }},
    {"getDPDPHIniPrepozicionName", [](const CGlobalVar& g) { return g.getDPDPHIniPrepozicionName(); }},
    {"getKontVykDPDPHIniPrepozicionName",
     [](const CGlobalVar& g) { return g.getKontVykDPDPHIniPrepozicionName(); }},
    {"getZalohaNamePrepozition", [](const CGlobalVar& g) { return g.getZalohaNamePrepozition(); }},
};

// Runs call and returns the plain exception's message; fails when none or another class is raised.
template <typename F>
QString plainFailure(F call)
{
    try {
        call();
    } catch (const platform::PlainException& e) {
        // The handler also takes classes derived from PlainException, so the exact type is
        // compared to catch those.
        EXPECT_TRUE(typeid(e) == typeid(platform::PlainException)) << "a logging exception was raised";
        return e.message();
    }
    // The test goes on with an empty text, which then fails the callers' checks of the message as
    // well.
    ADD_FAILURE() << "no exception";
    return {};
}

TEST_F(GlobalVarTest, RefusedIcoIsAnErrorNeverAPath)
{
    // Covers an empty number, seven and nine digits, a letter and outer spaces. "../../.." and
    // "5041/293" are eight characters long, so a check of the length alone would let them into a
    // path. The last entry has eight full-width digits, which a Unicode digit test would accept.
    const char* refused[] = {"", "5041729", "504172930", "5041729a", " 50417293", "50417293 ",
                             "../../..", "5041/293", "５０４１７２９３"};
    for (const char* ico : refused) {
        // The year is valid here, so the number is the only thing left to refuse.
        organisation(QString::fromUtf8(ico), QStringLiteral("2024"));
        for (const IcoUser& u : icoUsers) {
            SCOPED_TRACE(std::string(ico) + " " + u.method);
            const QString msg = plainFailure([&] { u.call(gv_); });
            EXPECT_TRUE(msg.contains(QStringLiteral("IČO"))) << msg.toStdString();
            // The trail has to end with the getter that was called, also where that getter might
            // get part of its result from another one.
            EXPECT_TRUE(msg.endsWith(QStringLiteral(" - Exception >>CGlobalVar.") + QLatin1String(u.method)))
                << msg.toStdString();
        }
    }
    // The eight-digit IČO passes every one of them.
    organisation(QStringLiteral("00123456"), QStringLiteral("2024"));
    // The leading zeros must survive, which they would not if the number were turned into an
    // integer on the way.
    for (const IcoUser& u : icoUsers)
        EXPECT_TRUE(u.call(gv_).contains(QStringLiteral("00123456"))) << u.method;
}

TEST_F(GlobalVarTest, RefusedYearIsAnErrorNeverAPath)
{
    // "20x4", "../1" and "-202" have four characters like a real year, and "-202" even converts to
    // a number, so neither length nor conversion is enough as a check.
    const char* refused[] = {"", "24", "20245", "20x4", "../1", " 2024", "-202"};
    for (const char* year : refused) {
        SCOPED_TRACE(year);
        organisation(QStringLiteral("50417293"), QString::fromUtf8(year));
        EXPECT_TRUE(plainFailure([&] { gv_.getDbFoldernameArok(); })
                        .endsWith(QStringLiteral(">>CGlobalVar.getDbFoldernameArok")));
        EXPECT_TRUE(plainFailure([&] { gv_.getZalohaNamePrepozition(); })
                        .endsWith(QStringLiteral(">>CGlobalVar.getZalohaNamePrepozition")));
        // The object's own year is made valid again, so the refusal below can only come from the
        // argument.
        organisation(QStringLiteral("50417293"), QStringLiteral("2024"));
        EXPECT_TRUE(plainFailure([&] { gv_.getYearDBFilePath(QString::fromUtf8(year)); })
                        .contains(QStringLiteral("účtovný rok")));
    }
}

// ---- Organisation, period and fixed settings ---------------------------------

TEST_F(GlobalVarTest, AccountingYearAsNumber)
{
    // Unlike the path builders, this getter does not throw: text that is not a number as a whole
    // gives 0, so "20x4" is not read as 20.
    const std::pair<const char*, int> cases[] = {{"2024", 2024}, {"", 0}, {"20x4", 0}, {"rok", 0}};
    for (const auto& [text, number] : cases) {
        gv_.setUctovanyRok(QString::fromUtf8(text));
        EXPECT_EQ(gv_.getUctovanyRokByInteger(), number) << text;
    }
}

TEST_F(GlobalVarTest, DatabaseVersionDefaultsWhenEmpty)
{
    // The default comes with the setter: an object never set answers with an empty text, and
    // storing an empty one turns it into 1.0.0.0.
    EXPECT_EQ(gv_.getVerziaDB(), QString());
    gv_.setVerziaDB(QString());
    EXPECT_EQ(gv_.getVerziaDB(), QStringLiteral("1.0.0.0"));
    gv_.setVerziaDB(QStringLiteral("1.1.2.3"));
    EXPECT_EQ(gv_.getVerziaDB(), QStringLiteral("1.1.2.3"));
}

TEST_F(GlobalVarTest, OwnOrganisationsAreMatchedExactly)
{
    struct Case {
        const char* ico;
        bool pirsonel;
        bool quintara;
    };
    // A space before or after the number is not trimmed away, so such a value matches neither
    // organisation.
    const Case cases[] = {
        {"50417293", true, false},  {"61720548", false, true}, {" 50417293", false, false},
        {"50417293 ", false, false}, {"", false, false},        {"12345678", false, false},
    };
    for (const Case& c : cases) {
        gv_.setTxtIco(QString::fromUtf8(c.ico));
        EXPECT_EQ(gv_.getIsIcoEqualsWithPirsonelIco(), c.pirsonel) << c.ico;
        EXPECT_EQ(gv_.getIsIcoEqualsWithQuintaraIco(), c.quintara) << c.ico;
    }
}

TEST_F(GlobalVarTest, NameStemsCarryIcoAndYear)
{
    organisation(QStringLiteral("50417293"), QStringLiteral("2024"));
    EXPECT_EQ(gv_.getSuvahaIniPrepozicionName(), QStringLiteral("Suvaha50417293"));
    EXPECT_EQ(gv_.getVykZisStrIniPrepozicionName(), QStringLiteral("VykZisStr50417293"));
    EXPECT_EQ(gv_.getDPDPHIniPrepozicionName(), QStringLiteral("DPdph50417293"));
    EXPECT_EQ(gv_.getKontVykDPDPHIniPrepozicionName(), QStringLiteral("KontVykDPdph50417293"));
    // The year stands before the number: "ZalWivo", 2024, 50417293. IsEqualsVersia expects the
    // same order in a file name, so the two have to change together.
    EXPECT_EQ(gv_.getZalohaNamePrepozition(), QStringLiteral("ZalWivo202450417293"));
    EXPECT_EQ(gv_.getTextTlacPata(), QStringLiteral("Tlačené s programom: Pavena"));
}

TEST_F(GlobalVarTest, BookNumberRanges)
{
    // Each pair is the first and last number of a range. The ranges meet without overlapping: 30
    // ends one and 31 starts the next.
    EXPECT_EQ(gv_.getBankaCislo(), (TarrayOfInteger{1, 30}));
    EXPECT_EQ(gv_.getPokladnaCislo(), (TarrayOfInteger{31, 40}));
}

TEST_F(GlobalVarTest, DatabaseLoginComesFromSettingsNotFromTheFields)
{
    // The fields stay empty until the start-up sets them.
    EXPECT_EQ(gv_.getDBUserName(), QString());
    EXPECT_EQ(gv_.getMasterDBUserName(), QString());

    // These calls are static and need no object. The fresh program folder has no DBConn.ini yet,
    // so the built-in name is returned.
    EXPECT_EQ(CGlobalVar::defaultDBUserName(), QStringLiteral("AdsSys"));
    EXPECT_EQ(CGlobalVar::defaultDBPasw(), QString());

    writeFile(QStringLiteral("INI/DBConn.ini"), "[userName]\r\nValue=Uctovnik\r\n[passw]\r\nValue=\r\n");
    // The file was written after the first call and is used at once, so the settings are not kept
    // between calls.
    EXPECT_EQ(CGlobalVar::defaultDBUserName(), QStringLiteral("Uctovnik"));
    EXPECT_EQ(CGlobalVar::defaultDBPasw(), QString());
}

// ---- Backup names and versions -------------------------------------------------

TEST_F(GlobalVarTest, AllowedVersionsWrittenWithDots)
{
    // The version is given with its dots here, although backup names carry it without them.
    EXPECT_EQ(gv_.getDovolenaVerziaNaArchiv(), platform::programVersion());
}

TEST_F(GlobalVarTest, BackupNameAcceptedForAnyYearOfItsOrganisationAndItsVersion)
{
    const QString v = allowedVersion();
    // The tail with date and time plays no part in the check: a name that stops after the version
    // is accepted as well.
    const QString stamp = QStringLiteral("_01_02_2024_10_20_30.zip");
    struct Case {
        QString year;
        QString fileName;
        bool accepted;
    };
    // An accepted name is "ZalWivo", four digits, the current IČO and the version digits. In
    // "ZalWivo20250417293" the year has three digits, so taking four leaves "0417293", which is
    // not the IČO. Upper and lower case differ. A folder in front is ignored, but in the last case
    // the matching part is itself a folder and the file is kopia.zip.
    const Case cases[] = {
        {QStringLiteral("2024"), QStringLiteral("ZalWivo202450417293") + v + stamp, true},
        {QStringLiteral("2024"), QStringLiteral("/home/jan/Zálohy/ZalWivo202450417293") + v + stamp, true},
        {QStringLiteral("2024"), QStringLiteral("ZalWivo202450417293") + v, true},
        // Any year's archive of the organisation, whatever year is open.
        {QStringLiteral("2025"), QStringLiteral("ZalWivo202450417293") + v + stamp, true},
        {QStringLiteral("2024"), QStringLiteral("ZalWivo201950417293") + v + stamp, true},
        {QString(), QStringLiteral("ZalWivo202350417293") + v + stamp, true},
        {QStringLiteral("2024"), QStringLiteral("ZalWivo20x450417293") + v + stamp, false},
        {QStringLiteral("2024"), QStringLiteral("ZalWivo20250417293") + v + stamp, false},
        {QStringLiteral("2024"), QStringLiteral("ZalWivo50417293") + v + stamp, false},
        {QStringLiteral("2024"), QStringLiteral("zalwivo202450417293") + v + stamp, false},
        {QStringLiteral("2024"), QStringLiteral("ZalWivo2024504172931122") + stamp, false},
        // Another organisation's archive, also one whose number starts alike.
        {QStringLiteral("2024"), QStringLiteral("ZalWivo202461720548") + v + stamp, false},
        {QStringLiteral("2024"), QStringLiteral("ZalWivo202450417294") + v + stamp, false},
        {QStringLiteral("2024"), QStringLiteral("/x/ZalWivo202450417293") + v + QStringLiteral("/kopia.zip"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName.toStdString() + " in " + c.year.toStdString());
        organisation(QStringLiteral("50417293"), c.year);
        // Made anew for each case, so the messages counted below belong to this file name alone.
        ui::ScriptedMessages messages;
        EXPECT_EQ(gv_.IsEqualsVersia(c.fileName), c.accepted);
        const QList<ui::ShownMessage> shown = messages.shown();
        if (c.accepted) {
            EXPECT_TRUE(shown.isEmpty());
        } else {
            // An ASSERT, because the lines below read shown[0]. IsEqualsVersia reports a refusal
            // to the user itself, in one error box that names the version digits needed.
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].kind, QStringLiteral("ErrorBox"));
            EXPECT_TRUE(shown[0].text.contains(QStringLiteral("Verzia musi byt: ") + v + QStringLiteral(",!!")))
                << shown[0].text.toStdString();
            EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral("001"))) << shown[0].text.toStdString();
        }
    }
}

TEST_F(GlobalVarTest, BackupCheckWithoutAnOrganisationIsAnError)
{
    ui::ScriptedMessages messages;
    // With no organisation there is nothing to compare the name with. This is a failure of the
    // call and not a refused archive, so it throws and shows no message box.
    organisation(QString(), QString());
    const QString msg = plainFailure([&] { gv_.IsEqualsVersia(QStringLiteral("ZalWivo") + allowedVersion()); });
    EXPECT_TRUE(msg.endsWith(QStringLiteral(">>CGlobalVar.IsEqualsVersia"))) << msg.toStdString();
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(GlobalVarTest, VersionCheckIgnoresDots)
{
    QString dottedPlusDigit = platform::programVersion() + QStringLiteral("4");
    // Once the dots are gone, the text has to begin with the allowed digits: one more digit at the
    // end still passes, while a zero in front does not. An empty version is refused.
    const std::pair<QString, bool> cases[] = {
        {platform::programVersion(), true},
        {dottedPlusDigit, true},
        {allowedVersion(), true},
        {QStringLiteral("1.1.2.2"), false},
        {QStringLiteral("0.1.1.2.3"), false},
        {QString(), false},
    };
    for (const auto& [version, allowed] : cases)
        EXPECT_EQ(gv_.IsEqualsVersia2(version), allowed) << version.toStdString();
}

// ---- Remembered dates per year -------------------------------------------------

TEST_F(GlobalVarTest, RememberedDateIsKeptPerYear)
{
    // No call below stores this date, so getting it back proves that nothing was remembered for
    // the year asked for.
    const QDate fallback(2000, 1, 1);
    // The setter is given no year and files the date under the date's own. The second date of 2024
    // replaces the first; the one of 2023, though set last, leaves 2024 alone.
    gv_.setLastVysFaktDt(QDate(2024, 3, 15));
    gv_.setLastVysFaktDt(QDate(2024, 3, 20));
    gv_.setLastVysFaktDt(QDate(2023, 12, 31));
    EXPECT_EQ(gv_.getLastVysFaktDt(QStringLiteral("2024"), fallback), QDate(2024, 3, 20));
    EXPECT_EQ(gv_.getLastVysFaktDt(QStringLiteral("2023"), fallback), QDate(2023, 12, 31));
    EXPECT_EQ(gv_.getLastVysFaktDt(QStringLiteral("2022"), fallback), fallback);
    EXPECT_EQ(gv_.getLastVysFaktDt(QString(), fallback), fallback);

    // The three lists are separate.
    EXPECT_EQ(gv_.getLastPklDt(QStringLiteral("2024"), fallback), fallback);
    gv_.setLastPklDt(QDate(2024, 5, 2));
    EXPECT_EQ(gv_.getLastPklDt(QStringLiteral("2024"), fallback), QDate(2024, 5, 2));
    EXPECT_EQ(gv_.getLastVysFaktDt(QStringLiteral("2024"), fallback), QDate(2024, 3, 20));

    gv_.setLastPrFaktDt(QDate(2024, 6, 7));
    // This getter takes no fallback; what it returns when nothing is remembered is checked in the
    // next test.
    EXPECT_EQ(gv_.getLastPrFaktDt(QStringLiteral("2024")), QDate(2024, 6, 7));
}

TEST_F(GlobalVarTest, ReceivedInvoiceDateDefaultsToTodaysDayInTheAccountingMonth)
{
    struct Case {
        QDate today;
        const char* year;
        int month;
        QDate expected;
    };
    // The default joins today's day with the accounting month and year: 15 March 2025 with month 4
    // of 2024 gives 15 April 2024. 29 February becomes the 28th in 2023 but stays in the leap year
    // 2028. Without a year, or with a month such as 0 or 13, no date can be built and today's is
    // returned.
    const Case cases[] = {
        {QDate(2025, 3, 15), "2024", 4, QDate(2024, 4, 15)},
        // A day the month lacks gives its last day, never a date outside it.
        {QDate(2025, 3, 31), "2024", 4, QDate(2024, 4, 30)},
        {QDate(2024, 2, 29), "2023", 2, QDate(2023, 2, 28)},
        {QDate(2024, 2, 29), "2028", 2, QDate(2028, 2, 29)},
        {QDate(2025, 1, 10), "", 0, QDate(2025, 1, 10)},     // no period yet
        {QDate(2025, 1, 10), "2024", 13, QDate(2025, 1, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " " + c.year);
        // The date is copied into the lambda, so the clock does not depend on the loop's variable.
        gv_.setClock([d = c.today] { return d; });
        gv_.setUctovanyRok(QString::fromUtf8(c.year));
        gv_.setUctovanyMesiacID(c.month);
        // Nothing was remembered for 2019, which forces the default. The year of the result comes
        // from the object, not from this argument.
        EXPECT_EQ(gv_.getLastPrFaktDt(QStringLiteral("2019")), c.expected);
    }
    // An empty function brings back the system date.
    gv_.setClock({});
    EXPECT_EQ(gv_.today(), QDate::currentDate());
}

TEST_F(GlobalVarTest, TheMomentComesFromItsOwnClock)
{
    const QDateTime fixed(QDate(2026, 12, 14), QTime(9, 5, 7));
    // The moment and the date have separate clocks, so a caller that needs both fixed has to set
    // both.
    gv_.setDateTimeClock([fixed] { return fixed; });
    gv_.setClock([] { return QDate(2020, 1, 1); });
    EXPECT_EQ(gv_.now(), fixed); // the date clock does not move it
    gv_.setDateTimeClock({});
    gv_.setClock({});
    // The real time moves on between calls, so the result is checked to lie between two readings
    // and not for equality.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = gv_.now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, QDateTime::currentDateTime());
}

// ---- Shared work tables and chosen rows ------------------------------------------

struct SharedTable {
    const char* name;
    // Pointers to members let one loop run the same steps for each table. In a call such as
    // (gv_.*t.get)() the inner parentheses are required, because the call would otherwise bind
    // before the .* operator.
    void (CGlobalVar::*set)(QObject*);
    QObject* (CGlobalVar::*get)() const;
    void (CGlobalVar::*destroy)();
    bool (CGlobalVar::*isPresent)() const;
};
// The four pointers of an entry have to belong to the same table, since the loop sets through one
// and checks through the others.
const SharedTable sharedTables[] = {
    {"ZoznamRozpisDPH", &CGlobalVar::setAdsTableZoznamRozpisDPH, &CGlobalVar::getAdsTableZoznamRozpisDPH,
     &CGlobalVar::destroyAdsTableZoznamRozpisDPH, &CGlobalVar::getIsAdsTableZoznamRozpisDPH},
    {"JednotkyPreRozpis", &CGlobalVar::setAdsTableJednotkyPreRozpis, &CGlobalVar::getAdsTableJednotkyPreRozpis,
     &CGlobalVar::destroyAdsTableJednotkyPreRozpis, &CGlobalVar::getIsAdsTableJednotkyPreRozpis},
    {"RozpisPoh", &CGlobalVar::setAdsTableRozpisPoh, &CGlobalVar::getAdsTableRozpisPoh,
     &CGlobalVar::destroyAdsTableRozpisPoh, &CGlobalVar::getIsAdsTableRozpisPoh},
    {"RozpisZav", &CGlobalVar::setAdsTableRozpisZav, &CGlobalVar::getAdsTableRozpisZav,
     &CGlobalVar::destroyAdsTableRozpisZav, &CGlobalVar::getIsAdsTableRozpisZav},
    {"DodacieListRozpis", &CGlobalVar::setAdsTableDodacieListRozpis, &CGlobalVar::getAdsTableDodacieListRozpis,
     &CGlobalVar::destroyAdsTableDodacieListRozpis, &CGlobalVar::getIsAdsTableDodacieListRozpis},
};

TEST_F(GlobalVarTest, SharedWorkTableFlags)
{
    for (const SharedTable& t : sharedTables) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ((gv_.*t.get)(), nullptr);
        EXPECT_FALSE((gv_.*t.isPresent)());

        // The test owns the table; gv_ is given a bare pointer and must not delete it.
        auto table = std::make_unique<QObject>();
        (gv_.*t.set)(table.get());
        EXPECT_EQ((gv_.*t.get)(), table.get());
        EXPECT_TRUE((gv_.*t.isPresent)());

        // Giving it up clears the flag only; the table stays its owner's.
        (gv_.*t.destroy)();
        // The pointer outlives the flag, so a caller has to ask isPresent and cannot rely on a
        // null pointer to learn that the table was given up.
        EXPECT_EQ((gv_.*t.get)(), table.get());
        EXPECT_FALSE((gv_.*t.isPresent)());

        // A table its owner has freed is neither returned nor present.
        (gv_.*t.set)(table.get());
        // The set call above raised the flag again, so the answers below come from the freed table
        // and not from the earlier destroy. A bare stored pointer would still hold the old address
        // here.
        table.reset();
        EXPECT_EQ((gv_.*t.get)(), nullptr);
        EXPECT_FALSE((gv_.*t.isPresent)());
    }
}

TEST_F(GlobalVarTest, SelectedGridRows)
{
    // The same row may be added twice; the list keeps both entries and the order of adding.
    for (qint32 id : {7, 3, 7, 9})
        gv_.addSelectedDbGridRowList(id);
    // Removing an id that is not in the list changes nothing.
    gv_.deleteFromSelectedDbGridRowList(42);
    EXPECT_EQ(gv_.getSelectedDbGridRowList(), (QList<qint32>{7, 3, 7, 9}));
    // Takes out the first match only: 7, 3, 7, 9 becomes 3, 7, 9.
    gv_.deleteFromSelectedDbGridRowList(7);
    EXPECT_EQ(gv_.getSelectedDbGridRowList(), (QList<qint32>{3, 7, 9}));
    gv_.clearelectedDbGridRowList();
    EXPECT_TRUE(gv_.getSelectedDbGridRowList().isEmpty());
}

TEST_F(GlobalVarTest, ReminderInvoicesRemovedByIdAndNumber)
{
    // Equal arguments build equal records, so a newly made one can name the entry to remove.
    auto invoice = [](const char* id, const char* cislo) {
        RUpomFakt r;
        r.ID = QString::fromUtf8(id);
        r.Cislo = QString::fromUtf8(cislo);
        r.Nazov = QStringLiteral("Odberateľ ") + r.ID;
        return r;
    };
    gv_.addRUpomFaktList(invoice("1", "2024001"));
    gv_.addRUpomFaktList(invoice("2", "2024002"));
    gv_.addRUpomFaktList(invoice("3", "2024003"));
    gv_.addRUpomFaktList(invoice("2", "2024002"));
    gv_.addRUpomFaktList(invoice("2", "2024099"));

    // Both entries with ID 2 and number 2024002 go, unlike the grid rows, where one call removes
    // one entry. The record 2/2024099 shares the ID alone and stays, and the order of the rest is
    // kept.
    gv_.deleteFromRUpomFaktList(invoice("2", "2024002"));
    QStringList left;
    for (const RUpomFakt& r : gv_.getRUpomFaktList())
        left << r.ID + QLatin1Char('/') + r.Cislo;
    EXPECT_EQ(left, (QStringList{"1/2024001", "3/2024003", "2/2024099"}));

    gv_.clearRUpomFaktList();
    EXPECT_TRUE(gv_.getRUpomFaktList().isEmpty());
}

// ---- Work-table and index names ------------------------------------------------

TEST_F(GlobalVarTest, IndexNamesArePerUserAndEmptyBeforeAYearIsConnected)
{
    // The names stay empty until setIndexFileNames is called, so that call has to come before any
    // use of them.
    EXPECT_EQ(gv_.getUctOsnovaIndexFileName(), QString());
    EXPECT_EQ(gv_.getSadDphIndexFileName(), QString());

    // Set before the index names are made, to show that setIndexFileNames does not overwrite it.
    gv_.setTmpTbRozpisPohlIndexFileName(QStringLiteral("#TempRozpisPoh01022024102030"));
    gv_.setIndexFileNames(QStringLiteral("jan"));
    // The getters run while this array is built, so it has to stand after setIndexFileNames. The
    // part after the user's name follows no common pattern, as the "2" in ZoznamRozpisDPH2 and the
    // doubled ending of the TbDodacieList name show, so each is compared as written.
    const std::pair<QString, const char*> cases[] = {
        {gv_.getUctOsnovaIndexFileName(), "jan_adsqUctOsnova.adi"},
        {gv_.getvybratKnihaFakturIndexFileName(), "jan_adsqVybratKnihaFaktur.adi"},
        {gv_.getvybratPokladnaIndexFileName(), "jan_adsqVybratPokladnaIndexFileName.adi"},
        {gv_.getZoznamRozpisDPHIndexFileName(), "jan_adsqZoznamRozpisDPH2.adi"},
        {gv_.getVysavRozpPlanIndexFileName(), "jan_adsqVydavRozpPlan.adi"},
        {gv_.getDodacieListIndexFileName(), "jan_adsqTbDodacieListIndexFileNameIndexFileName.adi"},
        {gv_.getSadDphIndexFileName(), "jan_adsqTbCisSadDphIndexFileName.adi"},
        // Work-table names of their forms: left as they were.
        {gv_.getTmpTbRozpisPohlIndexFileName(), "#TempRozpisPoh01022024102030"},
        {gv_.getTmpTbRozpisZavIndexFileName(), ""},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(value, QString::fromUtf8(expected));

    // Without an argument the name of the operating system's user is the prefix, and names already
    // made for "jan" are replaced.
    gv_.setIndexFileNames();
    EXPECT_EQ(gv_.getUctOsnovaIndexFileName(), platform::osUserName() + QStringLiteral("_adsqUctOsnova.adi"));
}

TEST(GlobalVarInstance, OneInstanceUntilDestroyed)
{
    // Drops an instance that earlier code in the same process may have left, so the test starts
    // from empty fields.
    CGlobalVar::destroy();
    CGlobalVar& a = CGlobalVar::instance();
    a.setTxtIco(QStringLiteral("50417293"));
    EXPECT_EQ(&CGlobalVar::instance(), &a);
    EXPECT_EQ(CGlobalVar::instance().getTxtIco(), QStringLiteral("50417293"));
    // The reference a must not be used from here on, as the object it names is gone.
    CGlobalVar::destroy();
    CGlobalVar::create();
    // The new instance has none of the old values: the number set above is empty again.
    EXPECT_EQ(CGlobalVar::instance().getTxtIco(), QString());
    // Leaves no instance with this test's state behind for later tests.
    CGlobalVar::destroy();
}

} // namespace
