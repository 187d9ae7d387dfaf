/*
 * Drives the sign-in dialog and the first-start question for the administrator's password with
 * scripted input, then checks what they leave in the users database, the global sign-in values,
 * the settings file and the shown messages. Most tests queue a handler or a ready result for each
 * expected dialog before they call runSignIn, in the order in which the dialogs are to open. Three
 * tests build TFSignIn themselves, because they look at keys, focus or a dialog that has to stay
 * open. The database is read back through a connection of the test's own, so the checks don't lean
 * on the connection that the sign-in uses.
 */
#include "SignInU.h"

#include "DataModule_AdsUsers.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "PasswordHashU.h"
#include "TempProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Relative to the program folder; usersFile() puts the test's own folder in front. The sign-in has
// to arrive at this same file for the tests to see its work.
const QString kUsersFile = QStringLiteral("Database/Ver10/DBUsers/DBUsers.add");

// One user to be put in the database before a sign-in. The password is held here as typed;
// makeUsers stores only its hash.
struct Account {
    int id;
    QString name;
    QString password;
    QString authority;
};

// Finds a widget by type and object name, at whatever depth it lies in the dialog. ADD_FAILURE
// records a missing one but doesn't leave the function, so null is still returned; a fatal ASSERT
// can't be used in a function that returns a value.
template <typename W>
W* child(QDialog& dialog, const char* name)
{
    W* w = dialog.findChild<W*>(QString::fromLatin1(name));
    if (!w)
        ADD_FAILURE() << "no widget " << name;
    return w;
}

class SignInTest : public testsupport::ProgramFolderTest {
protected:
    // The global values outlive a single test. Filling them with "stale" makes a later check for
    // four empty strings prove that the sign-in cleared them, not that they were never set.
    void SetUp() override
    {
        CGlobalVar& g = CGlobalVar::instance();
        g.setprogUserID(QStringLiteral("stale"));
        g.setprogUserName(QStringLiteral("stale"));
        g.setprogUserPassw(QStringLiteral("stale"));
        g.setprogUserAuthority(QStringLiteral("stale"));
    }
    // The users connection is shared by the whole process, so a test that ends early could leave
    // it open on this test's file. It is closed while the fixture, and with it the folder, still
    // exists.
    void TearDown() override { DM_AdsUsers().adsDisconnect(); }

    QString usersFile() const { return folder.filePath(kUsersFile); }

    // Creates the database and fills it, so that a following runSignIn finds users and doesn't ask
    // for an administrator's password. A failed ASSERT here leaves only this helper; the calling
    // test goes on.
    void makeUsers(const QList<Account>& accounts)
    {
        ASSERT_TRUE(createUsersDatabase(usersFile()));
        db::Connection c(usersFile());
        // The values are bound to the placeholders, so a name such as O'Brien needs no quoting.
        for (const Account& a : accounts)
            c.execute(db::Statement{QStringLiteral("INSERT INTO tbUserAccount VALUES (?, ?, ?, ?)"),
                                    {a.id, a.name, passwordhash::hashPassword(a.password, 1000), a.authority}});
    }

    // Reads the accounts from the file as text, ID included. The order by ID makes index 0 the
    // lowest one, which the tests rely on when they look at stored[0].
    QList<QStringList> rows()
    {
        QList<QStringList> out;
        db::Connection c(usersFile());
        db::Query q(c, QStringLiteral("SELECT ID, Name, Passw, Authority FROM tbUserAccount ORDER BY ID"));
        while (q.next())
            out << QStringList{q.asString(0), q.asString(1), q.asString(2), q.asString(3)};
        return out;
    }

    // Same order as the columns in rows(): ID, name, password hash, authority. Nobody signed in
    // means four empty strings.
    QStringList signInValues() const
    {
        const CGlobalVar& g = CGlobalVar::instance();
        return {g.getprogUserID(), g.getprogUserName(), g.getprogUserPassw(), g.getprogUserAuthority()};
    }

    // The solution codes of the error boxes shown, in order.
    QStringList errorCodes() const
    {
        QStringList codes;
        // Takes what follows the marker: "Nesprávne heslo! Kód riešenia:049" gives "049". A box
        // without the marker adds an empty string, so it still counts. Messages of the kind
        // "error" are passed over.
        for (const ui::ShownMessage& m : messages.shown())
            if (m.kind == QLatin1String("ErrorBox"))
                codes << m.text.section(QStringLiteral("Kód riešenia:"), 1);
        return codes;
    }

    // Types the name and password, presses "Prihlásiť sa"; the dialog is then
    // left by its close box unless the sign-in closed it.
    static std::function<int(QDialog&)> typeAndSignIn(const QString& name, const QString& password)
    {
        // Captured by value, because the handler runs only later, inside runSignIn, when the
        // caller's temporary strings are gone.
        return [name, password](QDialog& d) {
            child<QLineEdit>(d, "Edit_UserName")->setText(name);
            child<QLineEdit>(d, "Edit_UserPassw")->setText(password);
            child<QPushButton>(d, "Button1")->click();
            return d.result();
        };
    }

    // Built with the fixture, so it is in force before SetUp and the test body run.
    testsupport::CurrentFolder current{folder.path()};
    ui::ScriptedMessages messages;
};

} // namespace

// Two dialogs follow each other within one runSignIn: the password question, then the sign-in with
// the password just chosen. The handlers may capture the locals by reference because both run
// before that call returns.
TEST_F(SignInTest, AFirstStartCreatesTheUsersDatabaseAndTheAdministrator)
{
    ASSERT_FALSE(QFileInfo::exists(usersFile()));
    // Accented letters and spaces have to survive both the storing and the later check.
    const QString password = QStringLiteral("Ťažké heslo č. 1");
    auto& service = messages.service();
    service.pushDialogHandler([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("FHesloSpravcu"));
        EXPECT_TRUE(QFileInfo::exists(usersFile())); // made before the question
        EXPECT_EQ(child<QLineEdit>(d, "Edit_UserName")->text(), QStringLiteral("admin"));
        child<QLineEdit>(d, "Edit_UserPassw")->setText(password);
        child<QLineEdit>(d, "Edit_UserPasswZnova")->setText(password);
        child<QPushButton>(d, "BitBtn_Ulozit")->click();
        return d.result();
    });
    service.pushDialogHandler([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("FSignIn"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Prihlásiť sa"));
        EXPECT_EQ(child<QLineEdit>(d, "Edit_UserName")->text(), QStringLiteral("admin"));
        child<QLineEdit>(d, "Edit_UserPassw")->setText(password);
        child<QPushButton>(d, "Button1")->click();
        return d.result();
    });

    EXPECT_TRUE(TFSignIn::runSignIn(nullptr));

    const QList<QStringList> stored = rows();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0][0], QStringLiteral("1"));
    EXPECT_EQ(stored[0][1], QStringLiteral("admin"));
    EXPECT_TRUE(stored[0][2].startsWith(QStringLiteral("pbkdf2-sha256$")));
    // The stored text must not hold the password in readable form.
    EXPECT_FALSE(stored[0][2].contains(password));
    EXPECT_EQ(stored[0][3], QStringLiteral("111"));
    // The third value is the stored hash, not the password that was typed.
    EXPECT_EQ(signInValues(), (QStringList{QStringLiteral("1"), QStringLiteral("admin"), stored[0][2],
                                           QStringLiteral("111")}));
    EXPECT_TRUE(errorCodes().isEmpty());
    EXPECT_FALSE(DM_AdsUsers().getAdsConnection().isOpen());

    // User names stay unique in the database the program made.
    db::Connection c(usersFile());
    // ID 2 is still free, so it is the repeated name that has to cause the refusal.
    EXPECT_ANY_THROW(c.exec(QStringLiteral("INSERT INTO tbUserAccount VALUES (2, 'admin', 'x', '2')")));
}

// The database file is made before the question, so after a cancel it exists without any user. The
// next start must go by the missing user, not by the missing file, and ask again.
TEST_F(SignInTest, CancellingTheAdministratorsPasswordLeavesNobodySignedInAndAsksAgain)
{
    messages.service().pushDialogResult(QDialog::Rejected);
    EXPECT_FALSE(TFSignIn::runSignIn(nullptr));
    EXPECT_TRUE(QFileInfo::exists(usersFile()));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(signInValues(), QStringList(4, QString()));

    // Accepted without "Uložiť" stores nothing either.
    messages.service().pushDialogResult(QDialog::Accepted);
    EXPECT_FALSE(TFSignIn::runSignIn(nullptr));
    EXPECT_TRUE(rows().isEmpty());

    // The list isn't cleared between the two runs. Two questions and no FSignIn show that the
    // sign-in dialog never opened while there was no user.
    QStringList kinds;
    for (const ui::ShownMessage& m : messages.shown())
        kinds << m.kind;
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("FHesloSpravcu"), QStringLiteral("FHesloSpravcu")}));
}

// All attempts are made in one open dialog, so each refusal must leave it usable for the next
// attempt.
TEST_F(SignInTest, TheAdministratorsPasswordMustBeTypedTwiceAndNotEmpty)
{
    struct Attempt {
        const char* first;
        const char* second;
        const char* code; // nullptr: accepted
    };
    // Two empty fields get a code of their own, 001. One filled field beside an empty one counts
    // as a mismatch, 051, and so does "tajne" against "tajné": a missing accent is a difference.
    const Attempt attempts[] = {
        {"", "", "001"},
        {"tajné", "", "051"},
        {"tajné", "tajne", "051"},
        {"tajné", "tajné", nullptr},
    };
    messages.service().pushDialogHandler([&](QDialog& d) {
        auto& question = static_cast<TFHesloSpravcu&>(d);
        for (const Attempt& a : attempts) {
            // Earlier codes stay in the list, so the new one is found at the old size: the second
            // attempt starts with one code and expects its own at index 1.
            const int before = int(errorCodes().size());
            question.Edit_UserPassw->setText(QString::fromUtf8(a.first));
            question.Edit_UserPasswZnova->setText(QString::fromUtf8(a.second));
            question.BitBtn_Ulozit->click();
            if (a.code) {
                EXPECT_EQ(errorCodes().size(), before + 1) << a.first << "/" << a.second;
                EXPECT_EQ(errorCodes().value(before), QString::fromLatin1(a.code));
                // Zero is the result of a dialog that nothing has accepted yet.
                EXPECT_EQ(question.result(), 0);
            } else {
                EXPECT_EQ(int(errorCodes().size()), before);
                EXPECT_EQ(question.result(), int(QDialog::Accepted));
            }
        }
        return question.result();
    });
    // Once the password is stored the sign-in dialog follows at once. Closing it makes runSignIn
    // return false, although the administrator has been created.
    messages.service().pushDialogResult(QDialog::Rejected); // the sign-in itself
    EXPECT_FALSE(TFSignIn::runSignIn(nullptr));
    const QList<QStringList> stored = rows();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(passwordhash::verifyPassword(QStringLiteral("tajné"), stored[0][2]));
}

// Runs the cases one after another on the same database. A refusal that follows a success must
// also clear the values which that success left behind.
TEST_F(SignInTest, ASignInLooksTheNameUpExactlyAndChecksThePassword)
{
    makeUsers({{1, QStringLiteral("admin"), QStringLiteral("heslo"), QStringLiteral("111")},
               {2, QStringLiteral("O'Brien"), QStringLiteral("čučoriedka"), QStringLiteral("2")},
               {3, QStringLiteral("Ján"), QString(), QStringLiteral("2FaP2FaV2DoP2DoV2FaZ2Po2Ud2Zn")}});
    struct Case {
        const char* name;
        const char* password;
        const char* code; // nullptr: signed in
        // Compared only after a successful sign-in; 0 fills the place for the refused ones.
        int id;
    };
    // Code 049 means the name was found but the password is wrong, 050 that no such name exists.
    // Names must match in case, accents and trailing spaces, and quotes in a name are plain
    // characters. "?u?oriedka" is what "čučoriedka" becomes when it is squeezed into Latin-1, so a
    // lossy conversion would let it in. Ján may leave the password empty because his stored hash
    // was made from an empty one.
    const Case cases[] = {
        {"admin", "heslo", nullptr, 1},
        {"admin", "Heslo", "049", 0},
        {"admin", "", "049", 0},
        {"ADMIN", "heslo", "050", 0},
        {"admin ", "heslo", "050", 0},
        {"O'Brien", "čučoriedka", nullptr, 2},
        {"O'Brien", "cucoriedka", "049", 0},
        {"O'Brien", "?u?oriedka", "049", 0},
        {"x' OR '1'='1", "heslo", "050", 0},
        {"Ján", "", nullptr, 3},
        {"Jan", "", "050", 0},
        {"", "", "050", 0},
    };
    for (const Case& c : cases) {
        // Keeps errorCodes() to the boxes of this case alone.
        messages.service().clearShown();
        const QString name = QString::fromUtf8(c.name);
        messages.service().pushDialogHandler(typeAndSignIn(name, QString::fromUtf8(c.password)));
        const bool signedIn = TFSignIn::runSignIn(nullptr);
        EXPECT_EQ(signedIn, c.code == nullptr) << c.name << " / " << c.password;
        if (c.code) {
            EXPECT_EQ(errorCodes(), QStringList{QString::fromLatin1(c.code)}) << c.name << " / " << c.password;
            EXPECT_EQ(signInValues(), QStringList(4, QString()));
        } else {
            EXPECT_TRUE(errorCodes().isEmpty());
            EXPECT_EQ(signInValues().value(0), QString::number(c.id));
            EXPECT_EQ(signInValues().value(1), name);
            EXPECT_TRUE(passwordhash::verifyPassword(QString::fromUtf8(c.password), signInValues().value(2)));
        }
        // Holds after a success as well as after a refusal: the connection doesn't outlast the
        // dialog.
        EXPECT_FALSE(DM_AdsUsers().getAdsConnection().isOpen());
    }
    EXPECT_EQ(rows().size(), 3); // the sign-in writes nothing
}

TEST_F(SignInTest, TheErrorBoxesCarryTheCatalogueTexts)
{
    makeUsers({{1, QStringLiteral("admin"), QStringLiteral("heslo"), QStringLiteral("111")}});
    messages.service().pushDialogHandler([](QDialog& d) {
        // The cast relies on this being the sign-in dialog, which holds because makeUsers has
        // stored a user and no administrator question comes first.
        auto& signIn = static_cast<TFSignIn&>(d);
        signIn.Edit_UserName->setText(QStringLiteral("nikto"));
        // The password is still empty here, yet only the unknown name is reported: the name is
        // looked up first.
        signIn.Button1->click();
        signIn.Edit_UserName->setText(QStringLiteral("admin"));
        signIn.Edit_UserPassw->setText(QStringLiteral("zlé"));
        signIn.Button1->click();
        // After the failures the right password still signs in.
        signIn.Edit_UserPassw->setText(QStringLiteral("heslo"));
        signIn.Button1->click();
        return signIn.result();
    });
    EXPECT_TRUE(TFSignIn::runSignIn(nullptr));
    QStringList texts;
    for (const ui::ShownMessage& m : messages.shown())
        if (m.kind == QLatin1String("ErrorBox"))
            texts << m.text;
    // Compared as whole texts and in order, which also shows that the third, successful attempt
    // added no box.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Používateľ s týmto menom neexistuje! Kód riešenia:050"),
                                  QStringLiteral("Nesprávne heslo! Kód riešenia:049")}));
    EXPECT_EQ(signInValues().value(1), QStringLiteral("admin"));
}

// The tick alone decides what is remembered, not whether the sign-in succeeded. All cases share
// one settings file, so each has to overwrite what the one before it left.
TEST_F(SignInTest, TheRememberedNameFollowsTheTickAtEveryClose)
{
    makeUsers({{1, QStringLiteral("admin"), QStringLiteral("heslo"), QStringLiteral("111")}});
    struct Case {
        bool tick;
        bool signIn; // false: a failed attempt, then the close box
        // What the settings file must hold after the close. Without the tick the name is emptied,
        // not left at its former value.
        const char* savedName;
        const char* saveName;
    };
    const Case cases[] = {
        {true, true, "admin", "True"},
        {false, true, "", "False"},
        {true, false, "admin", "True"},
        {false, false, "", "False"},
    };
    for (const Case& c : cases) {
        messages.service().pushDialogHandler([&](QDialog& d) {
            auto& signIn = static_cast<TFSignIn&>(d);
            signIn.CheckBox_SaveName->setChecked(c.tick);
            signIn.Edit_UserName->setText(QStringLiteral("admin"));
            signIn.Edit_UserPassw->setText(c.signIn ? QStringLiteral("heslo") : QStringLiteral("zlé"));
            signIn.Button1->click();
            return signIn.result();
        });
        EXPECT_EQ(TFSignIn::runSignIn(nullptr), c.signIn);
        // Opened only after the dialog has closed, and anew for each case, so it reads what that
        // close has written.
        const ini::IniFile settings(folder.filePath(QStringLiteral("INI/Settings.ini")));
        EXPECT_EQ(settings.readString(QStringLiteral("users"), QStringLiteral("userName")),
                  QString::fromLatin1(c.savedName));
        EXPECT_EQ(settings.readString(QStringLiteral("users"), QStringLiteral("saveName")),
                  QString::fromLatin1(c.saveName));

        // The next dialog starts from what was written.
        messages.service().pushDialogHandler([&](QDialog& d) {
            auto& signIn = static_cast<TFSignIn&>(d);
            EXPECT_EQ(signIn.Edit_UserName->text(), QString::fromLatin1(c.savedName));
            EXPECT_EQ(signIn.CheckBox_SaveName->isChecked(), c.tick);
            EXPECT_TRUE(signIn.Edit_UserPassw->text().isEmpty());
            // Closes without an attempt.
            return int(QDialog::Rejected);
        });
        EXPECT_FALSE(TFSignIn::runSignIn(nullptr));
        // A sign-in that is merely closed signs out whoever was signed in before: after the first
        // case admin's values were set, and now all four are empty.
        EXPECT_EQ(signInValues(), QStringList(4, QString()));
    }
}

// Sends keys straight to the edits of a dialog shown without runSignIn, so no handler is needed
// and the test itself has to call FormClose at the end.
TEST_F(SignInTest, EscapeInAnEditDoesNotCloseAndEnterMovesOn)
{
    makeUsers({{1, QStringLiteral("admin"), QStringLiteral("heslo"), QStringLiteral("111")}});
    TFSignIn signIn;
    int finished = 0;
    QObject::connect(&signIn, &QDialog::finished, [&finished] { ++finished; });
    signIn.show();
    // QApplication::focusWidget() reports a widget only in the active window, so the focus checks
    // below depend on this and on the events being processed.
    QApplication::setActiveWindow(&signIn);
    signIn.Edit_UserName->setFocus();
    QApplication::processEvents();

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // A plain QDialog closes on an Escape that its edit leaves unhandled; here the dialog must
    // stay visible and never emit finished.
    QApplication::sendEvent(signIn.Edit_UserName, &escape);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(signIn.isVisible());

    // Fatal, because the moves below are only meaningful when they start from the name.
    ASSERT_EQ(QApplication::focusWidget(), signIn.Edit_UserName);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(signIn.Edit_UserName, &enter);
    EXPECT_EQ(QApplication::focusWidget(), signIn.Edit_UserPassw);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    // Up goes back to the name and Down forward again, so the arrows move between the edits as
    // Return does.
    QApplication::sendEvent(signIn.Edit_UserPassw, &up);
    EXPECT_EQ(QApplication::focusWidget(), signIn.Edit_UserName);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(signIn.Edit_UserName, &down);
    EXPECT_EQ(QApplication::focusWidget(), signIn.Edit_UserPassw);
    EXPECT_EQ(finished, 0);
    signIn.FormClose();
    EXPECT_FALSE(DM_AdsUsers().getAdsConnection().isOpen());
}

// makeUsers isn't called, so pressing the button is what first runs into the missing file.
TEST_F(SignInTest, AUsersDatabaseGoneMeanwhileIsReportedAndTheDialogStaysOpen)
{
    TFSignIn signIn; // nothing to connect to
    int finished = 0;
    QObject::connect(&signIn, &QDialog::finished, [&finished] { ++finished; });
    signIn.Edit_UserName->setText(QStringLiteral("admin"));
    signIn.Button1->click();
    ASSERT_EQ(messages.shown().size(), 1);
    // This is the kind "error", not "ErrorBox", so errorCodes() wouldn't list it and the text is
    // checked directly.
    EXPECT_EQ(messages.shown()[0].kind, QStringLiteral("error"));
    // Its sentence with its code, never the engine's words or a trail.
    EXPECT_TRUE(messages.shown()[0].text.startsWith(QStringLiteral("Súbor databázy ") + usersFile()))
        << messages.shown()[0].text.toStdString();
    EXPECT_TRUE(messages.shown()[0].text.endsWith(QStringLiteral("Kód riešenia:081")))
        << messages.shown()[0].text.toStdString();
    // The name of the routine that failed must not reach the user.
    EXPECT_FALSE(messages.shown()[0].text.contains(QStringLiteral("TFSignIn.Button1Click")));
    EXPECT_EQ(finished, 0);
    signIn.FormClose();
    EXPECT_EQ(signInValues(), QStringList(4, QString()));
    // The failed connect must not leave a new, empty database file in place of the missing one.
    EXPECT_FALSE(QFileInfo::exists(usersFile()));
}

// Enter in the password field signs in as the button does; a wrong password
// keeps the dialog open with its error box, and Enter in the name still moves on.
TEST_F(SignInTest, EnterInThePasswordSignsIn)
{
    makeUsers({{1, QStringLiteral("admin"), QStringLiteral("heslo"), QStringLiteral("111")}});
    struct Case {
        const char* password;
        bool signedIn;
    };
    // Each case gets a dialog of its own. The wrong password comes first, so the values checked
    // after the second case can't stem from an earlier success.
    for (const Case& c : {Case{"zle", false}, Case{"heslo", true}}) {
        messages.service().clearShown();
        TFSignIn signIn;
        int finished = 0;
        QObject::connect(&signIn, &QDialog::finished, [&finished] { ++finished; });
        signIn.show();
        QApplication::setActiveWindow(&signIn);
        EXPECT_TRUE(signIn.Button1->isDefault());
        signIn.Edit_UserName->setFocus();
        QApplication::processEvents();
        signIn.Edit_UserName->setText(QStringLiteral("admin"));
        // The Return key of the main keyboard here, the keypad's Enter further down: Qt gives them
        // different key codes, and both have to work.
        QKeyEvent enterName(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(signIn.Edit_UserName, &enterName);
        ASSERT_EQ(QApplication::focusWidget(), signIn.Edit_UserPassw);
        EXPECT_EQ(finished, 0);

        signIn.Edit_UserPassw->setText(QString::fromLatin1(c.password));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
        QApplication::sendEvent(signIn.Edit_UserPassw, &enter);
        EXPECT_EQ(finished, c.signedIn ? 1 : 0) << c.password;
        // Rejected is also the result of a dialog that was never finished, so the count of
        // finished signals is what shows that the refused one is still open.
        EXPECT_EQ(signIn.result(), c.signedIn ? QDialog::Accepted : QDialog::Rejected) << c.password;
        EXPECT_EQ(errorCodes(), c.signedIn ? QStringList() : QStringList{QStringLiteral("049")}) << c.password;
        // The successful sign-in has already closed its dialog; the refused one is still open and
        // is closed by hand.
        if (c.signedIn)
            EXPECT_EQ(signInValues().value(1), QStringLiteral("admin"));
        else
            signIn.FormClose();
    }
}
