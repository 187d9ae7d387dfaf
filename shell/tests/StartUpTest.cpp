/*
 * Runs the main form's start-up against a program folder on disk and checks which dialogs came up,
 * what the databases and INI files hold and which menus stay usable. Most cases seed a user, an
 * organisation and a stored connect path, queue the dialog answers with script(), and only then
 * build a TForm1 and call priSpusteniProgramu(), because the start-up uses up the answers while it
 * runs. CGlobalVar, the two connection modules and the message service live outside the form, so
 * cases that start the program repeatedly have to clear what the last round left there. Menu
 * states are compared as mask strings, and the parameter timer's slot is called by hand instead of
 * being waited for.
 */
#include "StartUpSupport.h"

#include "ErrorTextU.h"
#include "GlobalVarU.h"
#include "ProgramInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include <functional>

using namespace startup;

namespace {

// Builds a new IniFile for each call, so a check reads the file as the start-up left it and no
// reader is kept between checks.
QString iniValue(const QString& file, const QString& section, const QString& key)
{
    return ini::IniFile(file).readString(section, key);
}

} // namespace

// The first start in an empty program folder: the administrator's password,
// the sign-in, a new organisation, its first year, the two databases.
TEST_F(StartUpTest, FirstStartCreatesUsersOrganisationAndYear)
{
    // Only the shipped catalogue: no INI/, no Database/.
    QDir(folder.filePath(QStringLiteral("INI"))).removeRecursively();
    // With no users database and no stored connect path, the start-up has nothing to sign in
    // against or connect to and must take each creating step.
    QDir(folder.filePath(QStringLiteral("Database"))).removeRecursively();
    Answers answers;
    answers.newIco = QStringLiteral("12345678");
    answers.newName = QStringLiteral("Prvá účtovná s.r.o.");
    answers.year = 2024;
    script(answers);

    TForm1 form;
    form.priSpusteniProgramu();

    // List equality checks order and count too. The first progress window belongs to the master
    // database, made after the organisation is chosen, the second to the year database, made after
    // the year is chosen.
    EXPECT_EQ(shownKinds(), (QStringList{"FHesloSpravcu", "FSignIn", "FVyberOrganizacie", "TProgressCreateNewDB",
                                         "FVyberRoka", "TProgressCreateNewDB"}));
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();

    {
        // The block closes this connection before the next database is read. The second next() has
        // to fail, which proves that exactly one account was made.
        db::Connection users(root() + QStringLiteral("/DBUsers/DBUsers.add"));
        db::Query q(users, QStringLiteral("SELECT Name, Passw FROM tbUserAccount"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.asString(0), QStringLiteral("admin"));
        // Only the prefix can be compared, since the salt makes the rest of the hash differ from
        // run to run.
        EXPECT_TRUE(q.asString(1).startsWith(QStringLiteral("pbkdf2-sha256$")));
        EXPECT_FALSE(q.next());
    }
    {
        db::Connection master(masterPath(QStringLiteral("12345678")));
        db::Query q(master, QStringLiteral("SELECT ID, Rok, Active FROM UctRok"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.asInt(0), 1);
        EXPECT_EQ(q.asInt(1), 2024);
        EXPECT_TRUE(q.asBool(2));
        EXPECT_FALSE(q.next());
    }
    // Asserted because the two queries after it read this file; without it their failures would
    // hide the real cause.
    ASSERT_TRUE(QFileInfo::exists(yearPath(QStringLiteral("12345678"), 2024)));
    EXPECT_EQ(yearValue(QStringLiteral("12345678"), 2024, QStringLiteral("SELECT Ico FROM tbOrg")).toString(),
              QStringLiteral("12345678"));
    EXPECT_EQ(yearValue(QStringLiteral("12345678"), 2024, QStringLiteral("SELECT UctRok FROM tbUctObdRok")).toInt(),
              2024);

    // What was chosen in the dialogs must have reached the shared state as well as the window:
    // month ID 1 here and "Január" in Edit_Mesiac are the same fact seen from both sides.
    const CGlobalVar& gv = CGlobalVar::instance();
    EXPECT_EQ(gv.getprogUserName(), QStringLiteral("admin"));
    EXPECT_EQ(gv.getTxtIco(), QStringLiteral("12345678"));
    EXPECT_EQ(gv.getTxtOrganizacia(), answers.newName);
    EXPECT_EQ(gv.getUctovanyRok(), QStringLiteral("2024"));
    EXPECT_EQ(gv.getUctovanyMesiacID(), 1);
    EXPECT_EQ(gv.getDBPath(), yearPath(QStringLiteral("12345678"), 2024));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Pavena - Verzia: ") + platform::programVersion()
                                      + QStringLiteral(" - Prvá účtovná s.r.o. (IČO: 12345678)"));
    EXPECT_EQ(form.Edit_Rok->text(), QStringLiteral("2024"));
    EXPECT_EQ(form.Edit_Mesiac->text(), QStringLiteral("Január"));
    EXPECT_EQ(form.Label_Panel_DatabasePath->text(), yearPath(QStringLiteral("12345678"), 2024));
    EXPECT_TRUE(DM_AdsConn().getAdsConnection().isOpen());
    EXPECT_FALSE(form.ListBox_ApplicationInform->findItems(QStringLiteral("Súbor verzia"), Qt::MatchStartsWith)
                     .isEmpty());

    // Connection path and user are kept, never a password.
    const QString dbConn = folder.filePath(QStringLiteral("INI/DBConn.ini"));
    EXPECT_EQ(iniValue(dbConn, "ConnectPath", "Value"), masterPath(QStringLiteral("12345678")));
    EXPECT_EQ(iniValue(dbConn, "userName", "Value"), QStringLiteral("AdsSys"));
    EXPECT_EQ(iniValue(dbConn, "connectioType", "value"), QStringLiteral("Local"));
    // The whole section has to be absent; an empty value under it would not be enough.
    EXPECT_FALSE(ini::IniFile(dbConn).sectionExists(QStringLiteral("passw")));
    // The expected date comes from the program's own clock, the one setClock() replaces, so both
    // sides use the same notion of today.
    EXPECT_EQ(iniValue(folder.filePath(QStringLiteral("INI/Settings.ini")), "DTPSystemDatum", "Value"),
              gv.today().toString(QStringLiteral("dd.MM.yyyy")));

    // The new organisation's record has no bank yet: the parameter timer
    // limits the menus and keeps checking.
    EXPECT_EQ(menuMask(form), kConnected);
    EXPECT_FALSE(form.zakladneParametreFilled);
    ASSERT_TRUE(form.Timer_ZakladNastaven->isActive());
    // Calling the slot directly keeps the check independent of the event loop. With parameters
    // missing, one tick moves the mask from kConnected to kParametersIncomplete and leaves the
    // timer running for another look.
    form.Timer_ZakladNastavenTimer();
    EXPECT_EQ(menuMask(form), kParametersIncomplete);
    EXPECT_TRUE(form.Timer_ZakladNastaven->isActive());
}

// The next start finds the organisation through INI/DBConn.ini: only the
// sign-in is asked, nothing is created.
TEST_F(StartUpTest, NextStartConnectsTheStoredOrganisation)
{
    // The short path needs all three: an account to sign in with, an organisation on disk and the
    // stored path to it. A path to an organisation that is not there brings up FVyberOrganizacie
    // instead, as NoUserOrNoOrganisation shows.
    addUser(QStringLiteral("admin"), kHeslo);
    addOrganisation(QStringLiteral("12345678"), QStringLiteral("Firma"), 2025);
    storeConnectPath(masterPath(QStringLiteral("12345678")));
    script(Answers{});

    TForm1 form;
    form.priSpusteniProgramu();

    EXPECT_EQ(shownKinds(), QStringList{"FSignIn"});
    EXPECT_EQ(CGlobalVar::instance().getTxtOrganizacia(), QStringLiteral("Firma"));
    EXPECT_EQ(CGlobalVar::instance().getUctovanyRok(), QStringLiteral("2025"));
    // The seeded organisation counts as complete from the start, so a single tick opens the menus
    // fully and stops the timer, the opposite of what a newly created organisation gets.
    EXPECT_TRUE(form.zakladneParametreFilled);
    form.Timer_ZakladNastavenTimer();
    EXPECT_EQ(menuMask(form), kParametersComplete);
    EXPECT_FALSE(form.Timer_ZakladNastaven->isActive());
}

// The info panel's version lines show whole: each label as it is spelt,
// and each line within the panel's width.
TEST_F(StartUpTest, TheInfoPanelShowsItsLinesWhole)
{
    addUser(QStringLiteral("admin"), kHeslo);
    addOrganisation(QStringLiteral("12345678"), QStringLiteral("Firma"), 2025);
    storeConnectPath(masterPath(QStringLiteral("12345678")));
    script(Answers{});

    TForm1 form;
    form.priSpusteniProgramu();
    // The viewport width compared below is that of the laid-out window, so the form has to be
    // shown first.
    form.show();

    const QListWidget* list = form.ListBox_ApplicationInform;
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    // The expected name is taken from the running executable, which here is the test program.
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_TRUE(lines.contains(QStringLiteral("Originálne meno = ") + exe)) << lines.join('|').toStdString();
    // The program's own name, as the caption and the prints give it.
    EXPECT_TRUE(lines.contains(QStringLiteral("Obchodné meno  = Pavena"))) << lines.join('|').toStdString();
    // Measured in pixels with the list's own font; a line exactly as wide as the viewport still
    // passes.
    const QFontMetrics metrics(list->font());
    for (const QString& line : std::as_const(lines))
        EXPECT_LE(metrics.horizontalAdvance(line), list->viewport()->width()) << line.toStdString();
}

// A stored connection path in Windows form (drive letter, backslashes), with
// a password key beside it.
TEST_F(StartUpTest, StoredWindowsPathGivesTheIcoAndThePasswordKeyGoes)
{
    addUser(QStringLiteral("admin"), kHeslo);
    addOrganisation(QStringLiteral("12345678"), QStringLiteral("Firma"), 2024);
    // Written as raw text so that the drive letter, backslashes, CRLF line ends and the password
    // reach the program unaltered. The path does not lie in the test folder; the start-up has to
    // take 12345678 from it and store masterPath() of that organisation in its place.
    folder.writeFile(QStringLiteral("INI/DBConn.ini"),
                     "[ConnectPath]\r\nValue=C:\\Pavena\\Database\\Ver10\\12345678\\Master\\Master.add\r\n"
                     "[userName]\r\nValue=AdsSys\r\n[passw]\r\nValue=tajne\r\n");
    script(Answers{});

    TForm1 form;
    form.priSpusteniProgramu();

    EXPECT_EQ(shownKinds(), QStringList{"FSignIn"});
    EXPECT_EQ(menuMask(form), kConnected);
    const ini::IniFile dbConn(folder.filePath(QStringLiteral("INI/DBConn.ini")));
    EXPECT_EQ(dbConn.readString("ConnectPath", "Value"), masterPath(QStringLiteral("12345678")));
    EXPECT_FALSE(dbConn.sectionExists(QStringLiteral("passw")));
    // The raw file text is searched too, because a value could remain in the file although the
    // parser no longer reports its section.
    EXPECT_FALSE(folder.readFile(QStringLiteral("INI/DBConn.ini")).contains("tajne"));
}

// A year database that is not the organisation's own or not of an allowed
// version is refused, and the menus stay limited even with complete
// parameters.
TEST_F(StartUpTest, RefusedYearDatabaseKeepsTheMenusLimited)
{
    struct Case {
        const char* name;
        const char* change;
        QString box; // the error box's text; empty: none
    };
    // Expected texts come from the catalogue the program reads. An empty text is ruled out first,
    // since a missing catalogue would otherwise give the same bare suffix on both sides and pass.
    const QString text48 = CErrorText::instance().getErrorMsg(48);
    const QString text69 = CErrorText::instance().getErrorMsg(69);
    ASSERT_FALSE(text48.isEmpty());
    const Case cases[] = {
        {"another organisation", "UPDATE tbOrg SET Ico = '87654321'", text48 + "!! Kód riešenia:048"},
        {"older version", "UPDATE tbVerzia SET version = '1.1.2.2'",
         text69 + " 1.1.2.2 Dovolene:1.1.2.3!! Kód riešenia:069"},
        {"no version row", "DELETE FROM tbVerzia", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString ico = QStringLiteral("12345678");
        // Each round damages its year database, so everything is rebuilt from nothing. The user is
        // added again as well, because the users database lies under root() too.
        QDir(root()).removeRecursively();
        addUser(QStringLiteral("admin"), kHeslo);
        addOrganisation(ico, QStringLiteral("Firma"), 2024);
        // The temporary connection ends with this statement, so the change is written and the file
        // closed before the start-up opens it.
        db::Connection(yearPath(ico, 2024)).exec(QString::fromLatin1(c.change));
        storeConnectPath(masterPath(ico));
        // The message service outlives the round: old boxes would be counted by errorBoxes(), and
        // unused answers would be given to the wrong dialogs.
        messages.service().clearShown();
        messages.service().clearQueues();
        script(Answers{});

        TForm1 form;
        form.priSpusteniProgramu();

        EXPECT_EQ(errorBoxes(), c.box.isEmpty() ? QStringList() : QStringList{c.box});
        EXPECT_FALSE(DM_AdsConn().getAdsConnection().isOpen());
        EXPECT_EQ(menuMask(form), kRefused);
        // Complete parameters do not open the menus up again.
        EXPECT_TRUE(form.zakladneParametreFilled);
        // The tick has complete parameters to work with, yet must leave the mask at kRefused and
        // only stop the timer.
        form.Timer_ZakladNastavenTimer();
        EXPECT_EQ(menuMask(form), kRefused);
        EXPECT_FALSE(form.Timer_ZakladNastaven->isActive());
        // The master module outlives the form, so it is disconnected before the next round removes
        // the files.
        DM_AdsMaster().adsDisconnect();
    }
}

// What the 100 ms timer does, by the state of the connection and of the
// organisation's basic parameters.
TEST_F(StartUpTest, ParameterTimerRules)
{
    addUser(QStringLiteral("admin"), kHeslo);
    addOrganisation(QStringLiteral("12345678"), QStringLiteral("Firma"), 2024);
    storeConnectPath(masterPath(QStringLiteral("12345678")));
    script(Answers{});
    TForm1 form;
    form.priSpusteniProgramu();
    ASSERT_EQ(menuMask(form), kConnected);

    // filled is what the form believes about the parameters before the tick; mask and timerAgain
    // are what the tick must leave behind.
    struct Case {
        const char* name;
        bool filled;
        QString mask;
        bool timerAgain;
    };
    const Case cases[] = {
        {"complete", true, kParametersComplete, false},
        {"incomplete", false, kParametersIncomplete, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rounds start from the connected state, since a tick changes the menus. The first
        // round leaves the timer stopped, so the second one also shows it running again
        // afterwards.
        form.setMenuState(TForm1::MenuState::Connected);
        form.Prihlasitsa1->setEnabled(true);
        form.zakladneParametreFilled = c.filled;
        form.Timer_ZakladNastavenTimer();
        EXPECT_EQ(menuMask(form), c.mask);
        EXPECT_EQ(form.Timer_ZakladNastaven->isActive(), c.timerAgain);
    }

    // A cancelled organisation change leaves the organisation out of reach;
    // the timer does not bring its menus back.
    messages.service().clearQueues();
    Answers cancel;
    cancel.cancelOrganisation = true;
    script(cancel);
    form.zmenitOrganizaciu();
    // Only the first eight places of the mask are compared; the later ones are left open here.
    EXPECT_EQ(menuMask(form).left(8), kNoOrganisation.left(8));
    form.zakladneParametreFilled = true;
    form.Timer_ZakladNastavenTimer();
    EXPECT_FALSE(form.CategoryButtons1->isEnabled());
    EXPECT_FALSE(form.Operacie1->menuAction()->isEnabled());
    EXPECT_FALSE(form.Timer_ZakladNastaven->isActive());
}

// The rule is a static function of one row, so it is checked without a form, a database or the
// fixture.
TEST(StartUpParameters, CompleteRecord)
{
    struct Case {
        const char* name;
        QVariantMap row;
        bool complete;
    };
    // The base record is a complete non-payer: PlatcaDph is 0 and Dic is an invalid QVariant, as
    // for a column without a value.
    const QVariantMap full{{"Nazov", "Firma"}, {"Ico", "12345678"}, {"BankUst_FK", 3}, {"PlatcaDph", 0},
                           {"Dic", QVariant()}};
    // Works on a copy, and insert() replaces a column already there, so each case differs from the
    // full record only in the columns it names. For instance, {"PlatcaDph", 1} alone leaves Dic
    // without a value and makes the record incomplete.
    auto with = [&full](std::initializer_list<std::pair<const char*, QVariant>> changes) {
        QVariantMap r = full;
        for (const auto& [column, value] : changes)
            r.insert(QString::fromLatin1(column), value);
        return r;
    };
    // DIČ counts only for a payer. Text made of blanks is treated as missing, and an empty map,
    // the result of finding no row, is incomplete.
    const Case cases[] = {
        {"non-payer without DIČ", full, true},
        {"non-payer with DIČ", with({{"Dic", "2020123456"}}), true},
        {"payer without DIČ", with({{"PlatcaDph", 1}}), false},
        {"payer with blank DIČ", with({{"PlatcaDph", 1}, {"Dic", "  "}}), false},
        {"payer with DIČ", with({{"PlatcaDph", 1}, {"Dic", "2020123456"}}), true},
        {"name blank", with({{"Nazov", "   "}}), false},
        {"IČO missing", with({{"Ico", QVariant()}}), false},
        {"no bank", with({{"BankUst_FK", QVariant()}}), false},
        {"no row", QVariantMap(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TForm1::zakladneParametreComplete(c.row), c.complete);
    }
}

// The default date of new documents: today's day in the open month, or
// its last day when the open month has no such day.
TEST_F(StartUpTest, DefaultDocumentDate)
{
    struct Case {
        QDate today;
        int openMonth;
        QDate expected;
    };
    // On 30 January with February open there is no 30 February, so the date falls back to the
    // 29th, 2024 being a leap year. On 15 January with March open the day exists and stays the
    // 15th.
    const Case cases[] = {
        {QDate(2024, 1, 30), 2, QDate(2024, 2, 29)},
        {QDate(2024, 1, 15), 3, QDate(2024, 3, 15)},
    };
    addUser(QStringLiteral("admin"), kHeslo);
    addOrganisation(QStringLiteral("12345678"), QStringLiteral("Firma"), 2024);
    storeConnectPath(masterPath(QStringLiteral("12345678")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString().toStdString());
        // The comparison yields 1 for the row with the given ID and 0 for the others, so one
        // statement opens a month and closes the rest. With openMonth 2, only row 2 is left open.
        db::Connection(yearPath(QStringLiteral("12345678"), 2024))
            .execute({QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = ?)"), {c.openMonth}});
        // Dropping the singleton clears the values of the last round. The clock has to be set
        // after that, on the new instance, and before the start-up reads the date.
        CGlobalVar::destroy();
        CGlobalVar::instance().setClock([d = c.today] { return d; });
        messages.service().clearQueues();
        script(Answers{});

        TForm1 form;
        form.priSpusteniProgramu();

        const CGlobalVar& gv = CGlobalVar::instance();
        // The three dates rest on the open month, so a wrong month ends the test here.
        ASSERT_EQ(gv.getUctovanyMesiacID(), c.openMonth);
        EXPECT_EQ(gv.getLastPrFaktDt(QStringLiteral("2024")), c.expected);
        EXPECT_EQ(gv.getLastVysFaktDt(QStringLiteral("2024"), QDate()), c.expected);
        EXPECT_EQ(gv.getLastPklDt(QStringLiteral("2024"), QDate()), c.expected);
        // Both modules keep their connections beyond the form; they are closed before the next
        // round writes to the year database from outside.
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
    }
}

// Without a signed-in user only "Služby" stays usable and no database is
// touched; a stored organisation that is gone and a cancelled choice leave
// the program without an organisation, creating nothing.
TEST_F(StartUpTest, NoUserOrNoOrganisation)
{
    addUser(QStringLiteral("admin"), kHeslo);
    {
        Answers cancel;
        cancel.cancelSignIn = true;
        script(cancel);
        TForm1 form;
        form.priSpusteniProgramu();
        EXPECT_EQ(menuMask(form), kNotSignedIn);
        EXPECT_EQ(shownKinds(), QStringList{"FSignIn"});
        EXPECT_TRUE(CGlobalVar::instance().getprogUserName().isEmpty());
    }
    {
        // Without this the sign-in of the first block would be counted again in the list below.
        messages.service().clearShown();
        messages.service().clearQueues();
        // No organisation 99999999 was added, so the stored path leads nowhere and the choice has
        // to be offered.
        storeConnectPath(masterPath(QStringLiteral("99999999")));
        Answers cancel;
        cancel.cancelOrganisation = true;
        script(cancel);
        TForm1 form;
        form.priSpusteniProgramu();
        EXPECT_EQ(shownKinds(), (QStringList{"FSignIn", "FVyberOrganizacie"}));
        EXPECT_EQ(menuMask(form), kNoOrganisation);
        EXPECT_TRUE(CGlobalVar::instance().getTxtIco().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/99999999")));
        EXPECT_FALSE(DM_AdsMaster().getAdsConnection().isOpen());
    }
}

// A master database that cannot be made (something else lies at its path)
// is reported with code 071 and leaves the organisation out of reach.
TEST_F(StartUpTest, MasterThatCannotBeMadeIsReported)
{
    addUser(QStringLiteral("admin"), kHeslo);
    // mkpath() makes a directory where the database file belongs, so a file cannot be created at
    // that path.
    ASSERT_TRUE(QDir().mkpath(masterPath(QStringLiteral("12345678"))));
    storeConnectPath(masterPath(QStringLiteral("12345678")));
    script(Answers{});

    TForm1 form;
    form.priSpusteniProgramu();

    const QStringList boxes = errorBoxes();
    // Other boxes may come before it, so only the last is compared; last() needs a list that is
    // not empty.
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.last(), CErrorText::instance().getErrorMsg(71) + QStringLiteral("!! Kód riešenia:071"));
    EXPECT_EQ(menuMask(form), kRefused);
    EXPECT_FALSE(shownKinds().contains(QStringLiteral("FVyberRoka")));
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/12345678/WivoDB2017")));
}

// Numbers use '.' as the decimal separator for the whole run, whatever the
// regional settings say; the user's own short date format is remembered.
TEST(StartUpFormats, DecimalSeparatorIsAPoint)
{
    // Slovak writes a decimal comma, so a point in the results can only come from the program's
    // own setting.
    QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
    {
        // The form is gone before the checks, which shows that the number format is set for the
        // whole process and does not end with the window.
        TForm1 form;
        form.setDateFormats(QStringLiteral("dd.MM.yyyy"), QStringLiteral("."));
    }
    // "1234.50" also shows that no thousands separator is written.
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1234.50"));
    bool ok = false;
    EXPECT_DOUBLE_EQ(QLocale().toDouble(QStringLiteral("2.25"), &ok), 2.25);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CGlobalVar::instance().getGloSysForDatTim(), QLocale::system().dateFormat(QLocale::ShortFormat));
    // The default locale belongs to the process, so it is put back for the tests that follow.
    QLocale::setDefault(QLocale::system());
}

// "Služby" / "Prihlásiť sa" disconnects the year database and runs the whole
// start-up again, sign-in first.
TEST_F(StartUpTest, SignInAgainStartsOver)
{
    addUser(QStringLiteral("admin"), kHeslo);
    addOrganisation(QStringLiteral("12345678"), QStringLiteral("Firma"), 2024);
    storeConnectPath(masterPath(QStringLiteral("12345678")));
    script(Answers{}, 1);
    TForm1 form;
    form.priSpusteniProgramu();
    ASSERT_TRUE(DM_AdsConn().getAdsConnection().isOpen());

    messages.service().clearShown();
    Answers cancel;
    cancel.cancelSignIn = true;
    script(cancel, 1);
    // trigger() returns once the whole start-up has run, so the checks can follow directly. The
    // year database was open before, and the cancelled sign-in must leave it closed and the user
    // name empty.
    form.Prihlasitsa1->trigger();
    EXPECT_EQ(shownKinds(), QStringList{"FSignIn"});
    EXPECT_FALSE(DM_AdsConn().getAdsConnection().isOpen());
    EXPECT_TRUE(CGlobalVar::instance().getprogUserName().isEmpty());
    EXPECT_EQ(menuMask(form), kNotSignedIn);

    messages.service().clearShown();
    script(Answers{}, 1);
    // trigger() does nothing on an action that was explicitly disabled, so this also proves that
    // the item stayed usable after the cancelled sign-in.
    form.Prihlasitsa1->trigger();
    EXPECT_EQ(shownKinds(), QStringList{"FSignIn"});
    EXPECT_TRUE(DM_AdsConn().getAdsConnection().isOpen());
    EXPECT_EQ(menuMask(form), kConnected);
}
