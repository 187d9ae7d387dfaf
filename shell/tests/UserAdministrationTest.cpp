/*
 * Drives the user administration dialogs against a real users database and checks both what they
 * show and what ends up in tbUserAccount. The dialogs are modal, so each test first queues a
 * handler or an answer with the message service and then clicks; the handler runs inside that
 * click, and a dialog opened from another one needs its own handler queued before the step that
 * opens it. Results are read back over a separate connection, apart from the DM_AdsUsers module
 * that the dialogs share. Reading the shown messages also empties their list, so each check sees
 * only what came after the one before.
 */
#include "TFAddActualPassw.h"
#include "TFAddUsers.h"
#include "TFZoznamUsers.h"

#include "DataModule_AdsUsers.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "MainWindowSupport.h"
#include "MasterSchemaU.h"
#include "PasswordHashU.h"
#include "SignInU.h"
#include "UsersConsolWindowTextU.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Given to the first account in SetUp, used again to sign in, and tried as a wrong key to another
// person's account.
const QString kAdminPassw = QStringLiteral("správca");
// Eight levels, each written as a digit in front of its letters; here all are 2, read and write.
// Tests compare the whole string, so a single altered level shows.
const QString kAllRw = QStringLiteral("2FaP2FaV2DoP2DoV2FaZ2Po2Ud2Zn");

// One account copied out of the database, so it stays valid after the connection is closed. An id
// of 0 stands for an account that was not found.
struct Row {
    int id;
    QString name;
    QString passw;
    QString authority;
};

// A users database made by the program's first start ("admin", ID 1, rights
// "111") with two bookkeepers: jana (2) and peter (3).
class UserAdministrationTest : public testsupport::FormTest {
protected:
    // The order matters: the folder has to exist before the database file, and the handler has to
    // be queued before ensureUsersDatabase(), which asks for the new password while it runs.
    void SetUp() override
    {
        QDir().mkpath(QFileInfo(usersFile()).absolutePath());
        db.messages().service().pushDialogHandler([](QDialog& d) {
            auto& question = static_cast<TFHesloSpravcu&>(d);
            question.Edit_UserPassw->setText(kAdminPassw);
            question.Edit_UserPasswZnova->setText(kAdminPassw);
            question.BitBtn_UlozitClick();
            return question.result();
        });
        ASSERT_TRUE(TFSignIn::ensureUsersDatabase(nullptr));
        db::Connection c(usersFile());
        // The INSERTs name no columns, so they depend on the table's order of ID, Name, Passw and
        // Authority.
        c.execute(db::Statement{QStringLiteral("INSERT INTO tbUserAccount VALUES (2, 'jana', ?, ?)"),
                                {passwordhash::hashPassword(QStringLiteral("jana1"), 1000), kAllRw}});
        c.execute(db::Statement{QStringLiteral("INSERT INTO tbUserAccount VALUES (3, 'peter', ?, ?)"),
                                {passwordhash::hashPassword(QStringLiteral("peter1"), 1000),
                                 QStringLiteral("1FaP2FaV1DoP2DoV2FaZ1Po2Ud2Zn")}});
        // Throws away the password question shown during set-up, so it does not count in the
        // tests.
        db.takeShown();
    }
    // The module outlives the fixture, so a connection a test left open is closed here before the
    // next set-up.
    void TearDown() override { DM_AdsUsers().adsDisconnect(); }

    // Taken from CGlobalVar so that the tests and the program open the same file.
    static QString usersFile() { return CGlobalVar::instance().getDbUsersFilePath(); }

    // Opens its own connection on each call and so returns what is stored, whatever the dialogs
    // still hold. Ordering by ID gives a fixed sequence to compare with.
    static QList<Row> rows()
    {
        QList<Row> out;
        db::Connection c(usersFile());
        db::Query q(c, QStringLiteral("SELECT ID, Name, Passw, Authority FROM tbUserAccount ORDER BY ID"));
        while (q.next())
            out << Row{q.asInt(0), q.asString(1), q.asString(2), q.asString(3)};
        return out;
    }
    // A missing account gives a row with ID 0 and empty texts, so the checks on it fail with a
    // plain difference.
    static Row row(int id)
    {
        for (const Row& r : rows())
            if (r.id == id)
                return r;
        return Row{0, {}, {}, {}};
    }
    static QStringList names()
    {
        QStringList out;
        for (const Row& r : rows())
            out << r.name;
        return out;
    }

    // The solution codes of the error boxes since the last call.
    QStringList errorCodes()
    {
        // Takes what follows the marker: a box ending in "Kód riešenia:048" gives "048".
        // takeShown() empties the list, so messages of other kinds are dropped along with the
        // errors.
        QStringList codes;
        for (const QString& shown : db.takeShown())
            if (shown.startsWith(QLatin1String("ErrorBox: ")))
                codes << shown.section(QStringLiteral("Kód riešenia:"), 1);
        return codes;
    }

    // A sign-in as the program's start-up does it; true when signed in.
    bool signIn(const QString& name, const QString& passw)
    {
        // Queued before runSignIn(), which does not return until the dialog is done. Afterwards
        // the messages are dropped, so that a sign-in used as a check does not disturb later ones.
        db.messages().service().pushDialogHandler([name, passw](QDialog& d) {
            auto& dialog = static_cast<TFSignIn&>(d);
            dialog.Edit_UserName->setText(name);
            dialog.Edit_UserPassw->setText(passw);
            dialog.Button1Click();
            return dialog.result();
        });
        const bool ok = TFSignIn::runSignIn(nullptr);
        db.takeShown();
        return ok;
    }

    // The prompt's answer: the password typed and "Uložiť", or "Koniec".
    void answerPrompt(const QString& passw, bool save = true)
    {
        // Only queues the answer, so it must be called before the step that opens the prompt. Both
        // values are captured by copy because the handler runs after this function has returned.
        db.messages().service().pushDialogHandler([passw, save](QDialog& d) {
            auto& prompt = static_cast<TFAddActualPassw&>(d);
            EXPECT_EQ(prompt.Edit_UserPassw->echoMode(), QLineEdit::Password);
            prompt.Edit_UserPassw->setText(passw);
            (save ? prompt.BitBtn_Ulozit : prompt.BitBtn_Cancel)->click();
            return prompt.result();
        });
    }

    // The list as the user signed in with ID id sees it.
    static void openList(TFZoznamUsers& list, int id)
    {
        // The values are read anew, so the list gets the hash and rights stored at this moment, as
        // after a real sign-in.
        const Row r = row(id);
        list.setParams(id, r.name, r.passw, r.authority);
    }
    static void select(TFZoznamUsers& list, const QString& name)
    {
        // For a name not listed findText() gives -1, which leaves nothing selected.
        list.ComboBox_UserName->setCurrentIndex(list.ComboBox_UserName->findText(name));
    }
    static QStringList listed(const TFZoznamUsers& list)
    {
        QStringList out;
        for (int i = 0; i < list.ComboBox_UserName->count(); ++i)
            out << list.ComboBox_UserName->itemText(i);
        return out;
    }

    // "Edit" of the selected account, the dialog run by act after the
    // current-password check.
    void editSelected(TFZoznamUsers& list, const QString& current, std::function<void(TFAddUsers&)> act)
    {
        // Two dialogs are nested here. The outer handler queues the prompt's answer first and then
        // calls the timer slot that opens the prompt; the password fields must still be empty
        // before that.
        db.messages().service().pushDialogHandler([this, current, act](QDialog& d) {
            auto& dialog = static_cast<TFAddUsers&>(d);
            EXPECT_TRUE(dialog.Edit_UserPassw->text().isEmpty());
            EXPECT_TRUE(dialog.Edit_UserPasswZnova->text().isEmpty());
            answerPrompt(current);
            dialog.Timer1Timer();
            if (act && dialog.result() == 0)
                act(dialog);
            return dialog.result();
        });
        // The handler runs inside this click, so when it returns both dialogs are finished and the
        // results can be checked.
        list.BitBtn_Edit->click();
    }
};

TEST_F(UserAdministrationTest, TheListShowsWhatTheSignedInUserMayManage)
{
    // Who is signed in decides the list, "Pridať" and "Vymazať"; vymazatOnFirst is for the account
    // selected on opening.
    struct Case {
        int signedIn;
        QStringList listed;
        bool pridat;
        bool vymazatOnFirst;
        const char* other; // another listed account: "Vymazať" for it
        bool vymazatOnOther;
    };
    // The administrator sees everybody and may add; a bookkeeper sees only his own account and can
    // neither add nor delete.
    const Case cases[] = {
        {1, {"admin", "jana", "peter"}, true, false, "jana", true},
        {2, {"jana"}, false, false, nullptr, false},
        {3, {"peter"}, false, false, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signedIn);
        TFZoznamUsers list;
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Používatelia"));
        openList(list, c.signedIn);
        EXPECT_EQ(listed(list), c.listed);
        EXPECT_EQ(list.ComboBox_UserName->currentIndex(), 0);
        EXPECT_EQ(list.BitBtn_Pridat->isEnabled(), c.pridat);
        EXPECT_TRUE(list.BitBtn_Edit->isEnabled());
        EXPECT_EQ(list.BitBtn_Vymazat->isEnabled(), c.vymazatOnFirst);
        // "Vymazať" has to follow the selection in both directions: on for another account, off
        // again on returning to admin.
        if (c.other) {
            select(list, QString::fromLatin1(c.other));
            EXPECT_EQ(list.BitBtn_Vymazat->isEnabled(), c.vymazatOnOther);
            select(list, QStringLiteral("admin"));
            EXPECT_FALSE(list.BitBtn_Vymazat->isEnabled());
        }
        // The levels are kept, hidden.
        for (QLineEdit* e : list.Edits_Authority) {
            EXPECT_TRUE(e->isReadOnly());
            EXPECT_TRUE(e->isHidden());
        }
        select(list, QStringLiteral("peter"));
        // Jana's list does not contain peter, so nothing is selected there and no levels can be
        // compared.
        if (c.signedIn != 2) {
            QStringList levels;
            for (QLineEdit* e : list.Edits_Authority)
                levels << e->text();
            // Peter's rights are stored as "1FaP2FaV1DoP2DoV2FaZ1Po2Ud2Zn". Its digits 1, 2, 1, 2,
            // 2, 1, 2, 2 give these eight texts in the same order, 1 as r and 2 as rw.
            EXPECT_EQ(levels, (QStringList{"r", "rw", "r", "rw", "rw", "r", "rw", "rw"}));
        }
    }
}

TEST_F(UserAdministrationTest, NobodyDeletesTheAdministratorAndOthersDeleteNothing)
{
    {
        // Forced past the disabled button: the question, then the plain message.
        TFZoznamUsers list;
        openList(list, 1);
        select(list, QStringLiteral("admin"));
        // The question is answered with Yes, so only the rule inside vymazat() can keep the
        // account.
        db.messages().service().pushAnswer(ui::Answer::Yes);
        list.vymazat();
        EXPECT_EQ(db.takeShown(),
                  (QStringList{"question: " + CUsersConsolWindowText::getText(5),
                               QStringLiteral("information: Používateľské meno: 'admin' vymazať nesmie!!")}));
    }
    {
        TFZoznamUsers list;
        openList(list, 2);
        // No answer and no handler are queued for these two calls. Both have to return before
        // showing anything, so the rights are checked ahead of the question and of the dialog.
        list.vymazat();
        list.BitBtn_PridatClick();
        EXPECT_TRUE(db.takeShown().isEmpty());
    }
    EXPECT_EQ(names(), (QStringList{"admin", "jana", "peter"}));
}

TEST_F(UserAdministrationTest, DeleteAsksAndRemovesTheAccountByItsID)
{
    TFZoznamUsers list;
    openList(list, 1);
    select(list, QStringLiteral("jana"));
    // After No the database must be untouched; after Yes the row is gone from the table and from
    // the list, which are checked separately.
    db.messages().service().pushAnswer(ui::Answer::No);
    list.BitBtn_Vymazat->click();
    EXPECT_EQ(names(), (QStringList{"admin", "jana", "peter"}));

    db.messages().service().pushAnswer(ui::Answer::Yes);
    list.BitBtn_Vymazat->click();
    EXPECT_EQ(names(), (QStringList{"admin", "peter"}));
    EXPECT_EQ(listed(list), (QStringList{"admin", "peter"}));

    // Gone meanwhile through another program: nothing deleted, said, reloaded.
    select(list, QStringLiteral("peter"));
    {
        // Deleted over another connection, so the list still offers peter and can learn of it only
        // from the database.
        db::Connection other(usersFile());
        other.exec(QStringLiteral("DELETE FROM tbUserAccount WHERE ID = 3"));
    }
    db.takeShown();
    db.messages().service().pushAnswer(ui::Answer::Yes);
    list.vymazat();
    EXPECT_EQ(errorCodes(), QStringList{"050"});
    EXPECT_EQ(listed(list), QStringList{"admin"});
    EXPECT_EQ(names(), QStringList{"admin"});
}

TEST_F(UserAdministrationTest, EditingAsksForTheAccountsCurrentPassword)
{
    struct Case {
        QString typed;
        bool save; // false: "Koniec" in the prompt
    };
    // Another account's password, the administrator's too, is no key.
    const Case refused[] = {{"zlé", true}, {"", true}, {"jana1", false}, {"peter1", true}, {kAdminPassw, true}};
    // The stored hash shows even a save of the same password, because each save makes a new salt.
    const Row before = row(2);
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed.toStdString());
        TFZoznamUsers list;
        openList(list, 1);
        select(list, QStringLiteral("jana"));
        // Rejected is 0, so starting from -1 also catches a handler that did not run.
        int result = -1;
        db.messages().service().pushDialogHandler([&](QDialog& d) {
            auto& dialog = static_cast<TFAddUsers&>(d);
            // Queued from inside the running handler, just ahead of the timer slot that opens the
            // prompt.
            answerPrompt(c.typed, c.save);
            dialog.Timer1Timer();
            // Closed at once: no question, no save.
            dialog.Edit_UserPassw->setText(QStringLiteral("nové"));
            dialog.BitBtn_Ulozit->click();
            result = dialog.result();
            return result;
        });
        list.BitBtn_Edit->click();
        EXPECT_EQ(result, int(QDialog::Rejected));
        EXPECT_EQ(errorCodes(), QStringList{"049"});
        // The prompt passes the typed password on through a static value, which must be empty
        // again once it has been dealt with.
        EXPECT_EQ(TFAddActualPassw::getPassw(), QString());
        const Row after = row(2);
        EXPECT_EQ(after.passw, before.passw);
        EXPECT_EQ(after.name, before.name);
        EXPECT_EQ(list.ComboBox_UserName->currentText(), QStringLiteral("jana"));
    }
}

TEST_F(UserAdministrationTest, TheRightPasswordSavedAgainStillSignsInWithANewSalt)
{
    const Row before = row(2);
    {
        TFZoznamUsers list;
        openList(list, 2);
        editSelected(list, QStringLiteral("jana1"), [](TFAddUsers& d) {
            // Once the check is passed both fields hold the current password. That filling in does
            // not count as a change.
            EXPECT_EQ(d.Edit_UserPassw->text(), QStringLiteral("jana1"));
            EXPECT_EQ(d.Edit_UserPasswZnova->text(), QStringLiteral("jana1"));
            EXPECT_FALSE(d.isChanged());
            EXPECT_EQ(TFAddActualPassw::getPassw(), QString());
            // Closed by way of requestClose(true) with nothing edited. The hash compared below
            // differs all the same, which shows that the account was written again.
            d.requestClose(true);
        });
        EXPECT_TRUE(errorCodes().isEmpty());
    }
    const Row after = row(2);
    EXPECT_NE(after.passw, before.passw);
    EXPECT_TRUE(after.passw.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_EQ(after.authority, kAllRw);
    // Signing in proves that the new hash still belongs to the same password, which the comparison
    // of texts cannot show.
    EXPECT_TRUE(signIn(QStringLiteral("jana"), QStringLiteral("jana1")));
}

TEST_F(UserAdministrationTest, ANewPasswordReplacesTheOld)
{
    {
        TFZoznamUsers list;
        openList(list, 1);
        select(list, QStringLiteral("peter"));
        // The administrator edits, but it is peter's password that the prompt wants.
        editSelected(list, QStringLiteral("peter1"), [](TFAddUsers& d) {
            d.Edit_UserPassw->setText(QStringLiteral("nové heslo"));
            d.Edit_UserPasswZnova->setText(QStringLiteral("nové heslo"));
            EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
            d.BitBtn_Ulozit->click();
        });
        // Reloaded and on the edited account.
        EXPECT_EQ(list.ComboBox_UserName->currentText(), QStringLiteral("peter"));
    }
    EXPECT_EQ(row(3).authority, QStringLiteral("1FaP2FaV1DoP2DoV2FaZ1Po2Ud2Zn"));
    // Both halves are needed: the old password must stop working, and the new one must work,
    // non-ASCII letter and inner blank included.
    EXPECT_FALSE(signIn(QStringLiteral("peter"), QStringLiteral("peter1")));
    EXPECT_TRUE(signIn(QStringLiteral("peter"), QStringLiteral("nové heslo")));
}

TEST_F(UserAdministrationTest, AddChecksTheNameAndPasswordsAndSavesANewAccount)
{
    // Each attempt sets all three fields and names the one error code it must produce.
    struct Attempt {
        QString name;
        const char* passw;
        const char* znova;
        const char* code;
    };
    // Names are compared without their outer blanks: "   " counts as empty and " admin " clashes
    // with admin. A name of 26 characters or with a line break gets the same 001 as an empty one.
    // The name rows have matching passwords and the password rows a valid name, so each code has a
    // single cause.
    const Attempt attempts[] = {
        {"", "a", "a", "001"},
        {"   ", "a", "a", "001"},
        {"jana", "a", "a", "052"},
        {" admin ", "a", "a", "052"},
        {QString(26, QLatin1Char('x')), "a", "a", "001"},
        {"O'Neil\nx", "a", "a", "001"},
        {"O'Neil", "a", "b", "051"},
        {"O'Neil", "", "", "001"},
    };
    TFZoznamUsers list;
    openList(list, 1);
    // Capturing by reference works here because the handler runs inside the click below, while the
    // local values still exist.
    db.messages().service().pushDialogHandler([&](QDialog& d) {
        auto& dialog = static_cast<TFAddUsers&>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pridať používateľa"));
        EXPECT_EQ(dialog.Edit_UserPassw->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog.Edit_UserPasswZnova->echoMode(), QLineEdit::Password);
        for (QComboBox* combo : dialog.ComboBoxes)
            EXPECT_FALSE(combo->isVisibleTo(&dialog));
        // The same dialog goes through all the attempts. It must stay open after each refusal, and
        // since every field is set again nothing carries over from one attempt to the next.
        for (const Attempt& a : attempts) {
            dialog.Edit_UserName->setText(a.name);
            dialog.Edit_UserPassw->setText(QString::fromUtf8(a.passw));
            dialog.Edit_UserPasswZnova->setText(QString::fromUtf8(a.znova));
            dialog.BitBtn_Ulozit->click();
            EXPECT_EQ(errorCodes(), QStringList{QString::fromLatin1(a.code)}) << a.name.toStdString();
            EXPECT_EQ(dialog.result(), 0);
        }
        // The outer blanks must be cut off before saving, while the apostrophe, which would end a
        // text in SQL, has to be stored as part of the name.
        dialog.Edit_UserName->setText(QStringLiteral(" O'Neil "));
        dialog.Edit_UserPassw->setText(QStringLiteral("heslo"));
        dialog.Edit_UserPasswZnova->setText(QStringLiteral("heslo"));
        dialog.BitBtn_Ulozit->click();
        return dialog.result();
    });
    list.BitBtn_Pridat->click();
    EXPECT_TRUE(errorCodes().isEmpty());
    EXPECT_EQ(listed(list), (QStringList{"admin", "jana", "peter", "O'Neil"}));
    // The greatest ID was 3, so the new account is 4. Its level boxes were hidden, and it is
    // stored with full rights without having been asked.
    const Row added = row(4);
    EXPECT_EQ(added.name, QStringLiteral("O'Neil"));
    EXPECT_EQ(added.authority, kAllRw);
    EXPECT_TRUE(passwordhash::verifyPassword(QStringLiteral("heslo"), added.passw));

    select(list, QStringLiteral("O'Neil"));
    db.messages().service().pushAnswer(ui::Answer::Yes);
    list.BitBtn_Vymazat->click();
    EXPECT_EQ(names(), (QStringList{"admin", "jana", "peter"}));
}

TEST_F(UserAdministrationTest, ANewAccountGetsTheGreatestIDPlusOne)
{
    struct Case {
        QList<int> ids; // the accounts there before
        int expected;
    };
    // An empty table gives 1, and {1, 2, 3} gives 4. The accounts {1, 7} give 8: the gap is not
    // filled, and the number of rows, which would lead to 3, plays no part.
    const Case cases[] = {{{}, 1}, {{1, 2, 3}, 4}, {{1, 7}, 8}};
    for (const Case& c : cases) {
        {
            // The block closes this connection before the module opens the same file.
            db::Connection other(usersFile());
            other.exec(QStringLiteral("DELETE FROM tbUserAccount"));
            for (int id : c.ids)
                other.execute(db::Statement{QStringLiteral("INSERT INTO tbUserAccount VALUES (?, ?, 'x', '2')"),
                                            {id, QStringLiteral("u%1").arg(id)}});
        }
        // Otherwise the list opens the module's connection; a dialog used without the list needs
        // it opened by hand.
        DM_AdsUsers().setConnectToDefDBWithReindex(usersFile(), stADS_LOCAL, QStringLiteral("AdsSys"), QString());
        {
            TFAddUsers dialog;
            dialog.addNewUser(-1);
            dialog.Edit_UserName->setText(QStringLiteral("nový"));
            dialog.Edit_UserPassw->setText(QStringLiteral("x"));
            dialog.Edit_UserPasswZnova->setText(QStringLiteral("x"));
            dialog.BitBtn_Ulozit->click();
            EXPECT_TRUE(dialog.isSaved());
        }
        // Closed before the table is read back and, in the next round, emptied from outside.
        DM_AdsUsers().adsDisconnect();
        EXPECT_EQ(row(c.expected).name, QStringLiteral("nový")) << c.expected;
        EXPECT_EQ(rows().size(), c.ids.size() + 1);
    }
}

TEST_F(UserAdministrationTest, RenamesAreCheckedAndTheAdministratorKeepsHisNameAndRights)
{
    TFZoznamUsers list;
    openList(list, 1);
    select(list, QStringLiteral("jana"));
    // Captures this because errorCodes() belongs to the fixture.
    editSelected(list, QStringLiteral("jana1"), [this](TFAddUsers& d) {
        EXPECT_TRUE(d.Edit_UserName->isEnabled());
        for (QComboBox* combo : d.ComboBoxes)
            EXPECT_TRUE(combo->isEnabled());
        // Another account's name is refused with or without outer blanks, and the dialog stays
        // open, so the next name can be tried in it.
        for (const char* taken : {"peter", " peter ", "admin"}) {
            d.Edit_UserName->setText(QString::fromLatin1(taken));
            d.BitBtn_Ulozit->click();
            EXPECT_EQ(errorCodes(), QStringList{"052"}) << taken;
            EXPECT_EQ(d.result(), 0);
        }
        // Her own name, as stored, is no clash; a changed level is written.
        d.Edit_UserName->setText(QStringLiteral(" jana "));
        d.ComboBoxes[5]->setCurrentIndex(authority::kRead);
        d.BitBtn_Ulozit->click();
        EXPECT_TRUE(errorCodes().isEmpty());
    });
    EXPECT_EQ(row(2).name, QStringLiteral("jana"));
    // ComboBoxes[5] is the sixth level, so only the sixth digit goes from 2 to 1: "Z2Po" becomes
    // "Z1Po" and the rest stays as in kAllRw.
    EXPECT_EQ(row(2).authority, QStringLiteral("2FaP2FaV2DoP2DoV2FaZ1Po2Ud2Zn"));

    select(list, QStringLiteral("admin"));
    editSelected(list, kAdminPassw, [](TFAddUsers& d) {
        EXPECT_EQ(d.Edit_UserName->text(), QStringLiteral("admin"));
        // Even the administrator himself cannot alter these. The save below must change his
        // password only and leave "111" as it is, not rewrite it in the eight-level form.
        EXPECT_FALSE(d.Edit_UserName->isEnabled());
        for (QComboBox* combo : d.ComboBoxes)
            EXPECT_FALSE(combo->isEnabled());
        d.Edit_UserPassw->setText(QStringLiteral("iné"));
        d.Edit_UserPasswZnova->setText(QStringLiteral("iné"));
        d.BitBtn_Ulozit->click();
    });
    const Row admin = row(1);
    EXPECT_EQ(admin.name, QStringLiteral("admin"));
    EXPECT_EQ(admin.authority, QStringLiteral("111"));
    EXPECT_TRUE(passwordhash::verifyPassword(QStringLiteral("iné"), admin.passw));

    // Locked whoever edits, also over rights an older save had rewritten.
    TFAddUsers direct;
    // The third argument is the account's rights, the fourth those of the person editing. Neither
    // is "111" here, so the lock has to come from the ID or the name.
    direct.edit(1, QStringLiteral("admin"), kAllRw, kAllRw);
    EXPECT_FALSE(direct.Edit_UserName->isEnabled());
}

TEST_F(UserAdministrationTest, ABookkeeperEditsOnlyHimselfWithoutTouchingHisRights)
{
    TFZoznamUsers list;
    openList(list, 3);
    editSelected(list, QStringLiteral("peter1"), [](TFAddUsers& d) {
        EXPECT_TRUE(d.Edit_UserName->isEnabled());
        // Same dialog, different lock: a bookkeeper may change his name but not his levels.
        for (QComboBox* combo : d.ComboBoxes)
            EXPECT_FALSE(combo->isEnabled());
        // Only the name is edited, so the old password has to keep working under the new name, as
        // the sign-in below checks.
        d.Edit_UserName->setText(QStringLiteral("Peter Novák"));
        d.BitBtn_Ulozit->click();
    });
    EXPECT_EQ(listed(list), QStringList{"Peter Novák"});
    EXPECT_EQ(row(3).authority, QStringLiteral("1FaP2FaV1DoP2DoV2FaZ1Po2Ud2Zn"));
    EXPECT_TRUE(signIn(QStringLiteral("Peter Novák"), QStringLiteral("peter1")));
}

TEST_F(UserAdministrationTest, AnAccountDeletedMeanwhileIsNotWrittenAgain)
{
    struct Case {
        bool beforePrompt; // deleted before the prompt, else before "Uložiť"
        QStringList kinds;
    };
    // Deleted early, the account is missed before the prompt appears. Deleted late, the prompt is
    // answered correctly and the save itself has to notice.
    const Case cases[] = {
        {true, {"FAddUsers", "ErrorBox"}},
        {false, {"FAddUsers", "FAddActualPassw", "ErrorBox"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beforePrompt);
        // The last round deleted jana, so she is put back; OR REPLACE lets the same statement
        // serve the first round, where she still exists.
        db::Connection(usersFile())
            .execute(db::Statement{QStringLiteral("INSERT OR REPLACE INTO tbUserAccount VALUES (2, 'jana', ?, ?)"),
                                   {passwordhash::hashPassword(QStringLiteral("jana1"), 1000), kAllRw}});
        TFZoznamUsers list;
        openList(list, 1);
        select(list, QStringLiteral("jana"));
        const auto drop = [] { db::Connection(usersFile()).exec(QStringLiteral("DELETE FROM tbUserAccount WHERE ID = 2")); };
        db.messages().service().pushDialogHandler([&](QDialog& d) {
            auto& dialog = static_cast<TFAddUsers&>(d);
            if (c.beforePrompt)
                drop();
            else
                answerPrompt(QStringLiteral("jana1"));
            dialog.Timer1Timer();
            if (!c.beforePrompt) {
                drop();
                // The name is changed so that there is something to save. Had the row been written
                // again, it would show up in the names compared below.
                dialog.Edit_UserName->setText(QStringLiteral("jana2"));
                dialog.BitBtn_Ulozit->click();
            }
            return dialog.result();
        });
        list.BitBtn_Edit->click();
        const QStringList kinds = db.takeShownKinds();
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(names(), (QStringList{"admin", "peter"}));
        EXPECT_EQ(listed(list), (QStringList{"admin", "peter"}));
    }
}

TEST_F(UserAdministrationTest, KoniecAfterAChangeAsksWhetherToSave)
{
    // asked tells whether the question comes at all, closed whether the dialog ends after it.
    struct Case {
        bool change;
        ui::Answer answer; // to question 10
        bool asked;
        bool closed;
    };
    // Without a change no question comes, so the answer in the first row is not used. No closes
    // and drops the entries; Abort returns to the dialog.
    const Case cases[] = {
        {false, ui::Answer::Yes, false, true},
        {true, ui::Answer::No, true, true},
        {true, ui::Answer::Abort, true, false},
    };
    DM_AdsUsers().setConnectToDefDBWithReindex(usersFile(), stADS_LOCAL, QStringLiteral("AdsSys"), QString());
    for (const Case& c : cases) {
        TFAddUsers dialog;
        int finished = 0;
        // The signal is counted because result() cannot tell the cases apart: it is 0 for an open
        // dialog and for a rejected one.
        QObject::connect(&dialog, &QDialog::finished, [&finished] { ++finished; });
        dialog.addNewUser(-1);
        if (c.change) {
            dialog.Edit_UserName->setText(QStringLiteral("nový"));
            dialog.Edit_UserPassw->setText(QStringLiteral("x"));
            // Queued only where a question is expected, so that no answer is left over for the
            // next round.
            db.messages().service().pushAnswer(c.answer);
        }
        dialog.BitBtn_Cancel->click();
        EXPECT_EQ(db.takeShown(), c.asked ? QStringList{QStringLiteral("question: Skutočne zmeniť údaje?")}
                                          : QStringList());
        EXPECT_EQ(finished, c.closed ? 1 : 0);
        // Staying open is worth something only if the entries survive, so they are checked too.
        if (!c.closed) {
            EXPECT_EQ(dialog.Edit_UserName->text(), QStringLiteral("nový"));
            EXPECT_EQ(dialog.Edit_UserPassw->text(), QStringLiteral("x"));
        }
    }
    EXPECT_EQ(names(), (QStringList{"admin", "jana", "peter"}));
}

TEST_F(UserAdministrationTest, AFailingWriteKeepsTheDialogOpenAndLogsNoPassword)
{
    // The trigger makes every INSERT into the table fail while reading goes on working, so the
    // checks before the save pass and only the write breaks down.
    db::Connection(usersFile())
        .exec(QStringLiteral("CREATE TRIGGER zamok BEFORE INSERT ON tbUserAccount "
                             "BEGIN SELECT RAISE(ABORT, 'zápis odmietnutý'); END"));
    DM_AdsUsers().setConnectToDefDBWithReindex(usersFile(), stADS_LOCAL, QStringLiteral("AdsSys"), QString());
    TFAddUsers dialog;
    int finished = 0;
    QObject::connect(&dialog, &QDialog::finished, [&finished] { ++finished; });
    dialog.addNewUser(-1);
    dialog.Edit_UserName->setText(QStringLiteral("nový"));
    dialog.Edit_UserPassw->setText(QStringLiteral("tajnéHeslo7"));
    dialog.Edit_UserPasswZnova->setText(QStringLiteral("tajnéHeslo7"));
    dialog.BitBtn_Ulozit->click();
    EXPECT_EQ(errorCodes(), QStringList{"???"});
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(dialog.isSaved());
    // The entries must still be there, so that the save can be tried again without typing them
    // anew.
    EXPECT_EQ(dialog.Edit_UserName->text(), QStringLiteral("nový"));
    EXPECT_EQ(dialog.Edit_UserPassw->text(), QStringLiteral("tajnéHeslo7"));
    EXPECT_EQ(names(), (QStringList{"admin", "jana", "peter"}));
    QFile log(QDir::current().filePath(QStringLiteral("ErrorLogFile.log")));
    // The log need not exist, in which case there is nothing to search. The password is an unusual
    // text, so a match would not be chance.
    if (log.open(QIODevice::ReadOnly))
        EXPECT_FALSE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("tajnéHeslo7")));
}

TEST_F(UserAdministrationTest, TheUsersDatabaseIsClosedWhateverWayTheListCloses)
{
    // Esc, the button and the window's own close take different routes into the dialog, and each
    // has to end in a disconnect.
    const std::function<void(TFZoznamUsers&)> ways[] = {
        [](TFZoznamUsers& l) { testsupport::pressKey(&l, Qt::Key_Escape); },
        [](TFZoznamUsers& l) { l.BitBtn_Koniec->click(); },
        [](TFZoznamUsers& l) { l.close(); },
    };
    for (const auto& way : ways) {
        TFZoznamUsers list;
        openList(list, 1);
        // The list has to be the active window for the key press to act as it would for a user.
        testsupport::showActive(&list);
        EXPECT_TRUE(DM_AdsUsers().getAdsConnection().isOpen());
        way(list);
        EXPECT_FALSE(DM_AdsUsers().getAdsConnection().isOpen());
    }

    // A load that fails after the connect: nothing is shown, the error goes
    // to the opener, the database is closed.
    db::Connection(usersFile()).exec(QStringLiteral("ALTER TABLE tbUserAccount DROP COLUMN Authority"));
    EXPECT_ANY_THROW(TFZoznamUsers::otvorit(nullptr, {"1", "admin", "x", "111"}));
    EXPECT_TRUE(db.takeShownKinds().isEmpty());
    EXPECT_FALSE(DM_AdsUsers().getAdsConnection().isOpen());
}

TEST_F(UserAdministrationTest, TheOpenerTakesTheSignedInValuesOnlyWhenWellFormed)
{
    struct Case {
        QStringList args;
        bool opened;
    };
    // The arguments are ID, name, hash and rights, all as text. An ID that is not purely a number
    // is refused, empty or "1 OR 1=1" included, and so are rights in neither of the two forms used
    // above, "111" or the eight levels.
    const Case cases[] = {
        {{"1", "admin", "h", "111"}, true},
        {{"2", "jana", "h", kAllRw}, true},
        {{"x", "admin", "h", "111"}, false},
        {{"", "admin", "h", "111"}, false},
        {{"1 OR 1=1", "admin", "h", "111"}, false},
        {{"2", "jana", "h", "rw"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char('|')).toStdString());
        // Stays empty when the handler does not run, which is how a refused opening is recognised.
        QStringList shownNames;
        db.messages().service().pushDialogHandler([&](QDialog& d) {
            auto& list = static_cast<TFZoznamUsers&>(d);
            shownNames = listed(list);
            return int(QDialog::Rejected);
        });
        TFZoznamUsers::otvorit(nullptr, c.args);
        EXPECT_EQ(!shownNames.isEmpty(), c.opened);
        // A refused opening leaves its handler in the queue; the next round would otherwise run
        // that one, with references into a round already over.
        db.messages().service().clearQueues();
        EXPECT_FALSE(DM_AdsUsers().getAdsConnection().isOpen());
    }
}

// The administrator opens the user administration from the main window.
TEST_F(UserAdministrationTest, SpravaPouzivatelovOpensTheListForTheSignedInUser)
{
    TForm1 form;
    // The opener has to be registered under this name for the main window to reach the list.
    EXPECT_TRUE(bool(ui::FormOpeners::instance().opener(QStringLiteral("TFZoznamUsers"))));
    // The permission is checked before and after the sign-in, so it is seen to depend on the user
    // and not to be given to the form from the start.
    EXPECT_FALSE(form.jePovolena(form.Spravapuzivatelov1));
    ASSERT_TRUE(signIn(QStringLiteral("admin"), kAdminPassw));
    TForm1TestAccess::pripojit(form);
    EXPECT_TRUE(form.jePovolena(form.Spravapuzivatelov1));

    QStringList shownNames;
    db.messages().service().pushDialogHandler([&](QDialog& d) {
        shownNames = listed(static_cast<TFZoznamUsers&>(d));
        return int(QDialog::Rejected);
    });
    form.Spravapuzivatelov1->trigger();
    EXPECT_EQ(shownNames, (QStringList{"admin", "jana", "peter"}));
    EXPECT_FALSE(DM_AdsUsers().getAdsConnection().isOpen());
}

} // namespace

namespace {

// The prompt comes by itself once the account dialog is first shown.
TEST_F(UserAdministrationTest, TheFirstShowAsksForTheCurrentPasswordOnce)
{
    DM_AdsUsers().setConnectToDefDBWithReindex(usersFile(), stADS_LOCAL, QStringLiteral("AdsSys"), QString());
    TFAddUsers dialog;
    // The last two arguments differ: the rights of the edited account, then those of the
    // administrator who edits it.
    dialog.edit(2, QStringLiteral("jana"), kAllRw, QStringLiteral("111"));
    // Queued before the dialog is shown, because the prompt then comes up from the event loop
    // without a further call.
    answerPrompt(QStringLiteral("jana1"));
    testsupport::showActive(&dialog);
    QCoreApplication::processEvents();
    EXPECT_EQ(db.takeShownKinds(), QStringList{"FAddActualPassw"});
    EXPECT_EQ(dialog.Edit_UserPassw->text(), QStringLiteral("jana1"));
    // The fields were filled in by the program, which must not count as an edit.
    EXPECT_FALSE(dialog.BitBtn_Ulozit->isEnabled());

    dialog.hide();
    // No answer is queued this time. Showing the dialog again must not bring the prompt back, or a
    // password already confirmed would be asked for twice.
    testsupport::showActive(&dialog);
    QCoreApplication::processEvents();
    EXPECT_TRUE(db.takeShownKinds().isEmpty());
    dialog.Edit_UserPasswZnova->setText(QStringLiteral("jana2"));
    // A change in the repeat field alone is enough to enable the button; whether the two agree is
    // checked on saving.
    EXPECT_TRUE(dialog.BitBtn_Ulozit->isEnabled());
}

// The prompt's keys are those of the editor dialogs: the first Esc leaves
// the edit, the second closes with no password; Enter moves on.
TEST_F(UserAdministrationTest, ThePromptsKeys)
{
    TFAddActualPassw prompt;
    int finished = 0;
    // Counting the signal tells an Esc that only moved the focus from one that closed the prompt.
    QObject::connect(&prompt, &QDialog::finished, [&finished] { ++finished; });
    testsupport::showActive(&prompt);
    prompt.Edit_UserPassw->setFocus();
    QCoreApplication::processEvents();
    prompt.Edit_UserPassw->setText(QStringLiteral("jana1"));

    testsupport::pressKey(prompt.Edit_UserPassw, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), prompt.BitBtn_Ulozit);
    // Enter has moved the focus to the button, so it is put back to let the first Esc start from
    // the edit.
    prompt.Edit_UserPassw->setFocus();
    QCoreApplication::processEvents();
    testsupport::pressKey(prompt.Edit_UserPassw, Qt::Key_Escape);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(QApplication::focusWidget(), prompt.Panel_Main);
    // Sent to the panel, since that is where the first Esc left the focus. The text typed before
    // must not come out as a password.
    testsupport::pressKey(prompt.Panel_Main, Qt::Key_Escape);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(TFAddActualPassw::getPassw(), QString());
}

} // namespace
