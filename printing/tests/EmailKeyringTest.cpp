// The e-mail form against a real desktop keyring (gnome-keyring on a private
// bus) and without any bus. The program runs in a child process of the test
// (the DISABLED_ scenarios below, run only from here), so that the test's
// own process never holds a bus connection.
#include "EmailVlastny.h"

#include "IniFile.h"
#include "KeyringSession.h"
#include "MessageService.h"
#include "PasswordStore.h"
#include "ProgramInfo.h"
#include "SmtpTestServer.h"
#include "TempProgramFolder.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using mailtest::KeyringSession;
using mailtest::SmtpTestServer;

namespace {

// Taken from the test server's own constants, so the password the form sends and the text searched
// for on disk are the same bytes.
const QString kPassword = QString::fromUtf8(SmtpTestServer::kPassword);
const QString kUser = QString::fromUtf8(SmtpTestServer::kUser);
// Environment variable that ties the two sides together: runChild() sets it, and the child fixture
// skips its scenario when it is unset or empty.
const char* const kChildFlag = "MARLIT_KEYRING_CHILD";

// Returns the paths of the files below root whose bytes contain the text as UTF-8. A file that
// cannot be opened is passed over, and an encoded or encrypted copy of the text does not match.
QStringList filesHolding(const QString& root, const QString& text)
{
    QStringList found;
    // Hidden is needed because the keyring keeps its files below .local, and a folder with a
    // leading dot would not be entered without it.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8()))
            found << f.fileName();
    }
    return found;
}

// ---- the child's side: the program with the keyring the process finds ----

class EmailKeyringChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so enabling disabled tests by hand
        // does not reach the user's own keyring.
        if (qEnvironmentVariableIsEmpty(kChildFlag))
            GTEST_SKIP() << "run by EmailKeyringTest only";
        mail::setPasswordStore(nullptr); // the desktop keyring
    }

    // One send from the form; the kinds of dialogs and boxes it showed.
    QStringList send()
    {
        // Without this the second send() of a scenario would return the first one's entries too,
        // and first() would look at the wrong send.
        messages.service().clearShown();
        // A new form for each send, so a password that is not asked for again must come from the
        // keyring or the session's memory, not from the form.
        TFEmailVlastny form;
        form.Edit_To->setText(QStringLiteral("a@x.sk"));
        form.Edit_Subject->setText(QStringLiteral("Faktúra č. 5"));
        form.BitBtn_Send->click();
        QStringList kinds;
        for (const ui::ShownMessage& m : messages.shown())
            kinds << m.kind + QStringLiteral(": ") + m.text;
        // Entries keep the order in which they appeared, each as "kind: text", so a whole entry
        // can be compared with kSent.
        return kinds;
    }

    // Queues the answer to one password dialog. It must be called before send(), because the
    // dialog opens while the click there is running. rememberOffered is written when the handler
    // runs, so its target must live until then.
    static void answerPassword(bool remember, bool* rememberOffered = nullptr)
    {
        ui::MessageService::instance().pushDialogHandler([remember, rememberOffered](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("Edit_Heslo"))->setText(kPassword);
            auto* box = d.findChild<QCheckBox*>(QStringLiteral("CheckBox_Zapamatat"));
            if (rememberOffered)
                *rememberOffered = box->isEnabled();
            // setChecked() works on a disabled box too, so whether the choice was offered has to
            // be read separately, above.
            box->setChecked(remember);
            d.findChild<QPushButton*>(QStringLiteral("BitBtn_OK"))->click();
            return d.result();
        });
    }

    // The child has no server object to ask. The address must equal the Host that account()
    // writes, or the lookups in the password store would miss.
    static QString host() { return QStringLiteral("127.0.0.1"); }

    ui::ScriptedMessages messages;
};

const QString kSent = QStringLiteral("information: Email bol úspešne odoslaný!");

// Expects three entries in order: the notice that the password moved, the sending dialog, the
// success box. A password dialog would make a fourth and fail the count.
TEST_F(EmailKeyringChild, DISABLED_PasswordKeyMovesIntoTheKeyring)
{
    ASSERT_TRUE(mail::passwordStore().available());
    const QStringList shown = send();
    ASSERT_EQ(shown.size(), 3) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("presunuté do kľúčenky"))) << shown.at(0).toStdString();
    EXPECT_TRUE(shown.at(1).startsWith(QStringLiteral("TFOdosielanieEmailu")));
    EXPECT_EQ(shown.at(2), kSent);
    // A newly built store does the reading, so the value comes from the keyring and not from
    // something the store in use has kept.
    EXPECT_EQ(mail::KeychainPasswordStore().read(host(), kUser), kPassword);
}

// Needs the keyring as DISABLED_PasswordKeyMovesIntoTheKeyring left it, with the password inside.
// It sends three times: with the kept password, with a typed one, and with the one just
// remembered.
TEST_F(EmailKeyringChild, DISABLED_RememberedPasswordIsNotAskedAgain)
{
    ASSERT_TRUE(mail::passwordStore().available());
    // Kept from the earlier process.
    EXPECT_EQ(send().last(), kSent);
    EXPECT_EQ(messages.shown().first().kind, QStringLiteral("TFOdosielanieEmailu"));

    // Forgotten, asked, remembered: the next send does not ask.
    mail::passwordStore().remove(host(), kUser);
    EXPECT_FALSE(mail::KeychainPasswordStore().read(host(), kUser).has_value());
    // One answer is queued for two sends. The first uses it up, and the second must start with the
    // sending dialog.
    answerPassword(true);
    QStringList shown = send();
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("TFEmailHeslo"))) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(shown.last(), kSent);
    shown = send();
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("TFOdosielanieEmailu"))) << shown.first().toStdString();
    EXPECT_EQ(shown.last(), kSent);
}

TEST_F(EmailKeyringChild, DISABLED_WithoutBusAskedOnceASession)
{
    ASSERT_FALSE(mail::passwordStore().available());
    // Starts as true, so the check below holds only if the handler ran and found the box disabled.
    bool rememberOffered = true;
    answerPassword(false, &rememberOffered);
    QStringList shown = send();
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("TFEmailHeslo"))) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(shown.last(), kSent);
    EXPECT_FALSE(rememberOffered);
    // Same process, new form and no answer queued: the password typed a moment ago has to come
    // from the session's memory.
    shown = send();
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("TFOdosielanieEmailu"))) << shown.first().toStdString();
    EXPECT_EQ(shown.last(), kSent);
}

// ---- the test's side: servers, keyring, and what is left on disk ----------

class EmailKeyringTest : public ::testing::Test {
protected:
    testsupport::TempProgramFolder folder;
    QTemporaryDir tmp;

    // Writes the account the child will read. The text in more lands in the [SMTP] section, so it
    // must be whole "Key=value" lines ending in CRLF; the Password key gets in that way.
    void account(const SmtpTestServer& s, const QByteArray& more = {})
    {
        folder.writeFile(QStringLiteral("Email/connSettings.ini"),
                         "[SMTP]\r\nFrom=uctovnik@firma.sk\r\nUsername=" + kUser.toUtf8() + "\r\nHost=" + s.host().toUtf8()
                             + "\r\nPort=" + QByteArray::number(s.port()) + "\r\nCaFile=" + s.caFile().toUtf8() + "\r\n"
                             + more);
    }

    // Runs one child scenario to its end and reports its output on failure. The environment is
    // passed by value because the flag is added to it.
    static void runChild(const QString& test, QProcessEnvironment env)
    {
        env.insert(QString::fromLatin1(kChildFlag), QStringLiteral("1"));
        int code = -1;
        const QString output = mailtest::runTestInChild(QStringLiteral("EmailKeyringChild.") + test, env, &code);
        EXPECT_EQ(code, 0) << output.toStdString();
        // The exit code alone is not enough: a skipped test or a filter that matches nothing also
        // ends with 0, but then the output does not say that 1 test passed.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }
};

TEST_F(EmailKeyringTest, KeyringKeepsThePasswordAcrossSessionsAndNoFileHoldsIt)
{
    SmtpTestServer server(tmp.filePath(QStringLiteral("server")));
    ASSERT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
    KeyringSession keyring(tmp.filePath(QStringLiteral("keyring")));
    ASSERT_TRUE(keyring.failure().isEmpty()) << keyring.failure().toStdString();
    account(server, "Password=" + kPassword.toUtf8() + "\r\n");

    runChild(QStringLiteral("DISABLED_PasswordKeyMovesIntoTheKeyring"), keyring.environment());
    EXPECT_FALSE(ini::IniFile(folder.filePath(QStringLiteral("Email/connSettings.ini")))
                     .valueExists(QStringLiteral("SMTP"), QStringLiteral("Password")));
    // A second process with the same keyring; the order matters, as this scenario starts from the
    // password the first one stored.
    runChild(QStringLiteral("DISABLED_RememberedPasswordIsNotAskedAgain"), keyring.environment());

    // One mail from the first child and three from the second.
    EXPECT_EQ(server.messages().size(), 4);
    // Shows that the keyring did write to disk, so the empty search below is not empty merely
    // because nothing was stored.
    EXPECT_FALSE(QDir(keyring.home() + QStringLiteral("/.local/share/keyrings"))
                     .entryList({QStringLiteral("*.keyring")}, QDir::Files)
                     .isEmpty());
    EXPECT_EQ(filesHolding(keyring.home(), kPassword), QStringList());
    EXPECT_EQ(filesHolding(folder.path(), kPassword), QStringList());
}

TEST_F(EmailKeyringTest, WithoutBusThePasswordIsAskedOnceASessionAndWrittenNowhere)
{
    SmtpTestServer server(tmp.filePath(QStringLiteral("server")));
    ASSERT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
    account(server);
    const QString home = tmp.filePath(QStringLiteral("home"));

    runChild(QStringLiteral("DISABLED_WithoutBusAskedOnceASession"), mailtest::withoutBus(home));

    // Both sends of the scenario arrived, so the password was in use when the searches below find
    // no trace of it.
    EXPECT_EQ(server.messages().size(), 2);
    EXPECT_EQ(filesHolding(home, kPassword), QStringList());
    EXPECT_EQ(filesHolding(folder.path(), kPassword), QStringList());
}

} // namespace
