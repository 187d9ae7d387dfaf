// The e-mail form: what it sends through a real SMTP server (aiosmtpd with
// STARTTLS required), how it fails, where the password comes from and goes,
// and the texts it keeps between uses.
#include "EmailVlastny.h"
#include "EmailVlastnyHeslo.h"

#include "FormTestFixture.h"
#include "IniFile.h"
#include "MessageService.h"
#include "PasswordStore.h"
#include "SendCustomEmailU.h"
#include "SmtpTestServer.h"
#include "TempProgramFolder.h"
#include "WaitLimit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using mailtest::SmtpTestServer;

namespace {

// The same constants the server is built on, so a refused login comes from what a test does and
// not from differing values.
const QString kPassword = QString::fromUtf8(SmtpTestServer::kPassword);
const QString kUser = QString::fromUtf8(SmtpTestServer::kUser);
// The connect and reply timeouts against the local server: the tests' wait
// limit, as a loaded machine may delay the server; a short one only where
// the timeout itself is what a test looks at.
const int kLimitS = testsupport::kWaitLimitMs / 1000;
// Holds bytes that are not valid UTF-8 and a run of 2000 bytes without a line break, longer than
// an SMTP line may be, so an attachment handled as text would not arrive unchanged.
const QByteArray kPdf = QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n") + QByteArray(2000, '\x07') + "\n%%EOF\n";

class EmailVlastnyTest : public ::testing::Test {
public:
    testsupport::TempProgramFolder folder;
    ui::ScriptedMessages messages;
    QTemporaryDir serverDir;
    // Not owned: it points into the store handed to setPasswordStore(), and is valid until
    // useKeyring() or TearDown() installs another one.
    mail::MemoryPasswordStore* keyring = nullptr;
    // The store that was installed before the test, held here until TearDown() puts it back.
    std::unique_ptr<mail::PasswordStore> previous;

    void SetUp() override { useKeyring(true); }

    // Store, session passwords and timeouts belong to the whole process, so they are reset here;
    // otherwise the next test would inherit this one's password or its short timeout.
    void TearDown() override
    {
        mail::setPasswordStore(std::move(previous));
        mail::sessionPasswords().clear();
        CSendCustomEmail::setTimeouts(30, 60);
    }

    // Installs an empty in-memory keyring, or with false one that reports itself unavailable. A
    // test may call it again to start over; keyring then points to the new store.
    void useKeyring(bool available)
    {
        auto store = std::make_unique<mail::MemoryPasswordStore>(available);
        keyring = store.get();
        auto old = mail::setPasswordStore(std::move(store));
        // Only the store from before the test is kept. On a later call the old one is this
        // fixture's own memory store, which is dropped.
        if (!previous)
            previous = std::move(old);
        // A password remembered for the session would otherwise answer in place of the dialog or
        // the new store.
        mail::sessionPasswords().clear();
        CSendCustomEmail::setTimeouts(kLimitS, kLimitS);
    }

    // Starts a server in a numbered folder of its own, so several servers in one test do not share
    // files. A failed start is recorded as a test failure, but the object is still returned.
    std::unique_ptr<SmtpTestServer> server(SmtpTestServer::Mode mode = SmtpTestServer::Mode::StartTls)
    {
        static int n = 0;
        auto s = std::make_unique<SmtpTestServer>(serverDir.filePath(QString::number(++n)), mode);
        EXPECT_TRUE(s->failure().isEmpty()) << s->failure().toStdString();
        return s;
    }

    // Email/connSettings.ini for the server, with the lines given added.
    void account(const SmtpTestServer& s, const QByteArray& more = {}, bool withCa = true)
    {
        QByteArray ini = "[SMTP]\r\nFrom=uctovnik@firma.sk\r\nUsername=" + kUser.toUtf8() + "\r\nHost="
            + s.host().toUtf8() + "\r\nPort=" + QByteArray::number(s.port()) + "\r\n";
        // Without CaFile the form has no reason to trust the server's certificate; the "untrusted
        // certificate" case depends on that.
        if (withCa)
            ini += "CaFile=" + s.caFile().toUtf8() + "\r\n";
        folder.writeFile(QStringLiteral("Email/connSettings.ini"), ini + more);
    }

    // Answers the password dialog; its objectName goes to the log.
    static void answerPassword(const QString& password, bool remember, QStringList* log = nullptr)
    {
        // Queued for the next dialog, so it must come before the click that opens it. The log
        // pointer is used only when the dialog appears and must still be valid then.
        testsupport::answerDialog([password, remember, log](QDialog& d) {
            if (log)
                log->append(d.objectName());
            d.findChild<QLineEdit*>(QStringLiteral("Edit_Heslo"))->setText(password);
            auto* box = d.findChild<QCheckBox*>(QStringLiteral("CheckBox_Zapamatat"));
            // With remember false the box stays as the form set it up; it is not unchecked here.
            if (remember)
                box->setChecked(true);
            d.findChild<QPushButton*>(QStringLiteral("BitBtn_OK"))->click();
        });
    }

    // Plays the user's choice in the file dialog. The handler is queued first, because the click
    // opens the dialog and returns after it has been answered.
    static void chooseFile(TFEmailVlastny& form, const QString& path)
    {
        ui::MessageService::instance().pushDialogHandler([path](QDialog& d) {
            qobject_cast<QFileDialog*>(&d)->selectFile(path);
            return int(QDialog::Accepted);
        });
        form.BitBtn_Attachment->click();
    }

    // Writes kPdf under the given name and returns its full path. The name goes in unchanged, even
    // with a line break in it.
    QString pdf(const QString& name = QStringLiteral("faktura-5.pdf"))
    {
        folder.writeFile(QStringLiteral("Doklady/") + name, kPdf);
        return folder.filePath(QStringLiteral("Doklady/") + name);
    }

    // The values cover what mail tends to damage: two recipients in one field, letters outside
    // ASCII in the subject, and a body of two lines.
    static void fill(TFEmailVlastny& form, const QString& to = QStringLiteral("a@x.sk, b@y.sk"))
    {
        form.Edit_To->setText(to);
        form.Edit_Subject->setText(QStringLiteral("Faktúra č. 5"));
        form.Memo_Body->setPlainText(QStringLiteral("Dobrý deň\nĎakujem"));
    }

    // Texts of one kind of box, in the order shown; an empty list means no such box appeared.
    QStringList shown(const QString& kind) const
    {
        QStringList texts;
        for (const ui::ShownMessage& m : messages.shown())
            if (m.kind == kind)
                texts << m.text;
        return texts;
    }

    // Kinds of all boxes and dialogs in order, a dialog under its object name. Tests count
    // password dialogs with it and print it when a send went wrong.
    QStringList kinds() const
    {
        QStringList k;
        for (const ui::ShownMessage& m : messages.shown())
            k << m.kind;
        return k;
    }

    // Files below a folder that hold the text (as UTF-8).
    static QStringList filesHolding(const QString& root, const QString& text)
    {
        // An unreadable file is passed over, and only the plain UTF-8 bytes match, not an encoded
        // form of the text.
        QStringList found;
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8()))
                found << f.fileName();
        }
        return found;
    }
};

TEST_F(EmailVlastnyTest, SentMailArrivesIntactAndTheFormClosesKeepingItsTexts)
{
    auto s = server();
    account(*s);
    TFEmailVlastny form;
    form.show();
    fill(form);
    chooseFile(form, pdf());
    QStringList log;
    // Queued after chooseFile(), whose own handler has been used up by then, so this one meets the
    // password dialog.
    answerPassword(kPassword, true, &log);

    // The click returns only when the send has ended, so the server's messages can be read
    // straight away.
    form.BitBtn_Send->click();

    const auto got = s->messages();
    // Stops here when nothing arrived, as first() below needs an entry; the boxes shown are
    // printed to tell why.
    ASSERT_EQ(got.size(), 1) << kinds().join(QLatin1Char(',')).toStdString()
                             << shown(QStringLiteral("error")).join(QLatin1Char(',')).toStdString();
    const QJsonObject& m = got.first();
    EXPECT_EQ(m[QStringLiteral("mail_from")].toString(), QStringLiteral("uctovnik@firma.sk"));
    EXPECT_EQ(m[QStringLiteral("rcpt_tos")].toArray(), QJsonArray({QStringLiteral("a@x.sk"), QStringLiteral("b@y.sk")}));
    EXPECT_EQ(m[QStringLiteral("subject")].toString(), QStringLiteral("Faktúra č. 5"));
    // The mail ends with a line break that the memo does not have.
    EXPECT_EQ(m[QStringLiteral("body")].toString(), QStringLiteral("Dobrý deň\nĎakujem\n"));
    const QJsonArray files = m[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first()[QStringLiteral("filename")].toString(), QStringLiteral("faktura-5.pdf"));
    // The server reports the attachment in base64; decoding it compares the file byte for byte.
    EXPECT_EQ(QByteArray::fromBase64(files.first()[QStringLiteral("data")].toString().toLatin1()), kPdf);

    EXPECT_EQ(log, QStringList{QStringLiteral("TFEmailHeslo")});
    EXPECT_EQ(shown(QStringLiteral("information")), QStringList{QStringLiteral("Email bol úspešne odoslaný!")});
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // From here on the files on disk are checked, not the form: they are what the next form would
    // start from.
    const ini::IniFile ini(folder.filePath(QStringLiteral("INI/Email.ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("MAIL"), QStringLiteral("To")), QStringLiteral("a@x.sk, b@y.sk"));
    EXPECT_EQ(ini.readString(QStringLiteral("MAIL"), QStringLiteral("Subject")), QStringLiteral("Faktúra č. 5"));
    // On disk the lines end in CRLF, the last one included, while the memo holds a bare "\n" and
    // none at the end.
    EXPECT_EQ(folder.readFile(QStringLiteral("Email/Body.txt")), QStringLiteral("Dobrý deň\r\nĎakujem\r\n").toUtf8());
    // The path of the chosen file is kept, not just its folder.
    EXPECT_EQ(ini::IniFile(folder.filePath(QStringLiteral("INI/DialogInitialDir.ini")))
                  .readString(QStringLiteral("lastdirKontEmailAttachment"), QStringLiteral("value")),
              folder.filePath(QStringLiteral("Doklady/faktura-5.pdf")));
    EXPECT_EQ(keyring->read(s->host(), kUser), kPassword);
}

// Each failure: "ERROR: …" naming it, the form open, nothing delivered.
TEST_F(EmailVlastnyTest, FailuresAreShownAndTheFormStaysOpen)
{
    // One way to fail. prepare runs after the form is shown and filled, so it can change the
    // account file, the timeouts or the form; it may be empty. words is a piece of text the error
    // must contain.
    struct Case {
        const char* name;
        SmtpTestServer::Mode mode;
        std::function<void(EmailVlastnyTest&, SmtpTestServer&, TFEmailVlastny&)> prepare;
        const char* words;
    };
    // Words such as "onnect" and "imeout" leave out the first letter, so they match with a capital
    // or a small one.
    const Case cases[] = {
        {"closed port", SmtpTestServer::Mode::StartTls,
         [](EmailVlastnyTest& t, SmtpTestServer& s, TFEmailVlastny&) {
             // The CA file is still given, so the port nobody listens on is the one thing wrong
             // with the account.
             t.folder.writeFile(QStringLiteral("Email/connSettings.ini"),
                                "[SMTP]\r\nFrom=uctovnik@firma.sk\r\nUsername=" + kUser.toUtf8()
                                    + "\r\nHost=127.0.0.1\r\nPort=" + QByteArray::number(mailtest::closedPort())
                                    + "\r\nCaFile=" + s.caFile().toUtf8() + "\r\n");
         },
         "onnect"},
        {"untrusted certificate", SmtpTestServer::Mode::StartTls,
         [](EmailVlastnyTest& t, SmtpTestServer& s, TFEmailVlastny&) { t.account(s, {}, false); }, "certificate"},
        {"no STARTTLS", SmtpTestServer::Mode::NoStartTls,
         [](EmailVlastnyTest& t, SmtpTestServer& s, TFEmailVlastny&) { t.account(s); }, "STARTTLS"},
        {"silent server", SmtpTestServer::Mode::Silent,
         [](EmailVlastnyTest& t, SmtpTestServer& s, TFEmailVlastny&) {
             t.account(s);
             // Only the reply timeout is short. The server accepts the connection and then says
             // nothing, so the wait for its reply is what runs out.
             CSendCustomEmail::setTimeouts(kLimitS, 1);
         },
         "imeout"},
        {"Prerušiť", SmtpTestServer::Mode::Silent,
         [](EmailVlastnyTest& t, SmtpTestServer& s, TFEmailVlastny&) {
             t.account(s);
             // Both limits stay long, so the button ends the send and not a timeout. The password
             // is in the keyring already, so the first dialog to open is the sending one, which
             // has this button.
             CSendCustomEmail::setTimeouts(kLimitS, kLimitS);
             ui::MessageService::instance().pushDialogHandler([](QDialog& d) {
                 d.findChild<QPushButton*>(QStringLiteral("BitBtn_Prerusit"))->click();
                 return int(QDialog::Rejected);
             });
         },
         "prerušené"},
        {"vanished attachment", SmtpTestServer::Mode::StartTls,
         [](EmailVlastnyTest& t, SmtpTestServer& s, TFEmailVlastny& f) {
             t.account(s);
             const QString file = t.pdf(QStringLiteral("zmizne.pdf"));
             // The file exists when it is chosen and is gone before the send, so the failure can
             // show only when the send needs its content.
             chooseFile(f, file);
             QFile::remove(file);
         },
         "zmizne.pdf"},
        {"line break in the attachment's name", SmtpTestServer::Mode::StartTls,
         [](EmailVlastnyTest& t, SmtpTestServer& s, TFEmailVlastny& f) {
             t.account(s);
             // A line break inside a name could end a mail header early, so such a name is
             // expected to be refused before anything is sent.
             chooseFile(f, t.pdf(QStringLiteral("faktúra\n5.pdf")));
         },
         "Názov prílohy „"},
        {"only TLS 1.1 and older", SmtpTestServer::Mode::OldTls,
         [](EmailVlastnyTest& t, SmtpTestServer& s, TFEmailVlastny&) { t.account(s); },
         "ponúka iba zastarané zabezpečenie TLS 1.1 alebo staršie"},
        {"no Username", SmtpTestServer::Mode::StartTls,
         [](EmailVlastnyTest& t, SmtpTestServer& s, TFEmailVlastny&) {
             t.folder.writeFile(QStringLiteral("Email/connSettings.ini"),
                                "[SMTP]\r\nFrom=uctovnik@firma.sk\r\nPort=" + QByteArray::number(s.port()) + "\r\n");
         },
         "Username"},
        {"no From", SmtpTestServer::Mode::StartTls,
         [](EmailVlastnyTest& t, SmtpTestServer&, TFEmailVlastny&) {
             t.folder.writeFile(QStringLiteral("Email/connSettings.ini"), "[SMTP]\r\nUsername=u@firma.sk\r\n");
         },
         "From"},
        {"no connSettings.ini", SmtpTestServer::Mode::StartTls, {}, "From"},
        {"port no number", SmtpTestServer::Mode::StartTls,
         [](EmailVlastnyTest& t, SmtpTestServer&, TFEmailVlastny&) {
             // "58x" has to be refused as a whole and quoted in the error, not read as 58.
             t.folder.writeFile(QStringLiteral("Email/connSettings.ini"),
                                "[SMTP]\r\nFrom=uctovnik@firma.sk\r\nUsername=u@firma.sk\r\nPort=58x\r\n");
         },
         "„58x“"},
        {"recipient without @", SmtpTestServer::Mode::StartTls,
         [](EmailVlastnyTest& t, SmtpTestServer& s, TFEmailVlastny& f) {
             // One good and one bad address: the error names the bad one, and the good one gets no
             // mail either.
             t.account(s);
             f.Edit_To->setText(QStringLiteral("a@x.sk, bx.sk"));
         },
         "„bx.sk“"},
        {"no recipient", SmtpTestServer::Mode::StartTls,
         [](EmailVlastnyTest& t, SmtpTestServer& s, TFEmailVlastny& f) {
             t.account(s);
             // Split at the comma and trimmed, this leaves no address at all, although the field
             // is not empty.
             f.Edit_To->setText(QStringLiteral(" , "));
         },
         "príjemca"},
        {"no host", SmtpTestServer::Mode::StartTls,
         [](EmailVlastnyTest& t, SmtpTestServer& s, TFEmailVlastny& f) {
             t.account(s);
             // The account file does name a host, so this shows that the form's field decides.
             f.Edit_Host->clear();
         },
         "Host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.service().clearShown();
        // An answer left over from one case would otherwise be given to a dialog of the next.
        messages.service().clearQueues();
        CSendCustomEmail::setTimeouts(kLimitS, kLimitS);
        // Each case starts without an account file and with the default texts; the case with an
        // empty prepare depends on this.
        QFile::remove(folder.filePath(QStringLiteral("Email/connSettings.ini")));
        keyring->clear();
        auto s = server(c.mode);
        // With the password in the keyring no password dialog is expected, so the one error box
        // comes from the failure the case is about.
        keyring->write(s->host(), kUser, kPassword);
        TFEmailVlastny form;
        // No account file exists when the form is built, so the host is filled in by hand. It also
        // has to match the host the password was stored under.
        form.Edit_Host->setText(s->host());
        form.show();
        fill(form);
        if (c.prepare)
            c.prepare(*this, *s, form);

        form.BitBtn_Send->click();

        const QStringList errors = shown(QStringLiteral("error"));
        // An ASSERT leaves the whole test, so the cases after a failing one do not run; the trace
        // names the case.
        ASSERT_EQ(errors.size(), 1) << kinds().join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(errors.first().startsWith(QStringLiteral("ERROR: "))) << errors.first().toStdString();
        EXPECT_TRUE(errors.first().contains(QString::fromUtf8(c.words))) << errors.first().toStdString();
        // Whatever the failure, the error text must not show the password.
        EXPECT_FALSE(errors.first().contains(kPassword));
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.Edit_Subject->text(), QStringLiteral("Faktúra č. 5"));
        EXPECT_TRUE(s->messages().isEmpty());
        // Every queued answer was used; in the "Prerušiť" case this proves that the sending dialog
        // did open.
        EXPECT_EQ(messages.service().pendingDialogResults(), 0);
        form.close();
    }
}

TEST_F(EmailVlastnyTest, RefusedLoginForgetsTheStoredPassword)
{
    auto s = server();
    account(*s);
    // A wrong password is stored, so the first send asks nothing and is refused by the server.
    keyring->write(s->host(), kUser, QStringLiteral("staré heslo"));
    TFEmailVlastny form;
    form.show();
    fill(form);

    form.BitBtn_Send->click();

    const QStringList errors = shown(QStringLiteral("error"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("ERROR: ")));
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("ERROR: Server odmietol meno alebo heslo.")))
        << errors.first().toStdString();
    // The server's own SMTP code for failed authentication stays in the message beside the plain
    // words.
    EXPECT_TRUE(errors.first().contains(QStringLiteral("535"))) << errors.first().toStdString();
    // If the refused password were kept, the next send would use it again without asking, and fail
    // in the same way.
    EXPECT_FALSE(keyring->read(s->host(), kUser).has_value());
    EXPECT_TRUE(form.isVisible());

    // The next send asks again, and the right password goes through.
    QStringList log;
    // The same form is used again, so a refusal must leave it able to send. Remember is false
    // here: the mail goes out and the keyring stays empty.
    answerPassword(kPassword, false, &log);
    form.BitBtn_Send->click();
    EXPECT_EQ(log, QStringList{QStringLiteral("TFEmailHeslo")});
    EXPECT_EQ(s->messages().size(), 1);
    EXPECT_FALSE(keyring->read(s->host(), kUser).has_value()); // not to be remembered
}

TEST_F(EmailVlastnyTest, RememberedPasswordIsNotAskedAgainAndAnotherHostAsksForItsOwn)
{
    auto s = server();
    account(*s);
    QStringList log;
    for (int i = 0; i < 2; ++i) {
        // Only the first round has an answer queued; the second must manage with the remembered
        // password.
        if (i == 0)
            answerPassword(kPassword, true, &log);
        TFEmailVlastny form;
        fill(form);
        form.BitBtn_Send->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(log.size(), 1);
    EXPECT_EQ(s->messages().size(), 2);

    // "localhost" is the same server by another name: its own secret.
    TFEmailVlastny form;
    fill(form);
    // Passwords are filed by host and user, so a new host name has none yet, even though the same
    // server stands behind it.
    form.Edit_Host->setText(QStringLiteral("localhost"));
    // The user cancels the password dialog, so this third send must deliver nothing.
    ui::MessageService::instance().pushDialogResult(QDialog::Rejected);
    form.BitBtn_Send->click();
    // Counted over the whole test, as the list is not cleared: one dialog in the first round and
    // one now.
    ASSERT_EQ(kinds().count(QStringLiteral("TFEmailHeslo")), 2);
    // The last thing shown is the password dialog, whose text names the host it asks for; no
    // sending dialog or error box follows the cancel.
    EXPECT_TRUE(messages.shown().last().text.endsWith(QStringLiteral("@localhost")));
    EXPECT_EQ(s->messages().size(), 2);
    EXPECT_TRUE(form.isVisible() || form.result() != QDialog::Accepted);
}

TEST_F(EmailVlastnyTest, WithoutKeyringThePasswordIsAskedOnceASessionAndWrittenNowhere)
{
    // Replaces the store SetUp() installed with an unavailable one, before any form looks for a
    // password.
    useKeyring(false);
    auto s = server();
    account(*s);
    QStringList log;
    answerPassword(kPassword, false, &log);
    // One answer for two rounds with a new form each, so the second password can come only from
    // the session's memory.
    for (int i = 0; i < 2; ++i) {
        TFEmailVlastny form;
        fill(form);
        form.BitBtn_Send->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(log.size(), 1);
    EXPECT_EQ(s->messages().size(), 2);
    // The unavailable store must not be written to at all, so that nothing seems to be kept which
    // is not.
    EXPECT_EQ(keyring->size(), 0);
    EXPECT_EQ(filesHolding(folder.path(), kPassword), QStringList());
}

// A "Password" key left in the file goes into the keyring, or with none
// into the session's memory, and leaves the file; the user is told.
TEST_F(EmailVlastnyTest, PasswordKeyLeavesTheFile)
{
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available);
        // A new store and an empty session for each round; otherwise the second would find the
        // password the first one moved.
        useKeyring(available);
        messages.service().clearShown();
        auto s = server();
        account(*s, "Password=" + kPassword.toUtf8() + "\r\n");
        TFEmailVlastny form;
        fill(form);
        // No dialog answer is queued: the key in the file has to supply the password for this very
        // send.
        form.BitBtn_Send->click();

        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(kinds().count(QStringLiteral("TFEmailHeslo")), 0);
        EXPECT_EQ(s->messages().size(), 1);
        const ini::IniFile ini(folder.filePath(QStringLiteral("Email/connSettings.ini")));
        EXPECT_FALSE(ini.valueExists(QStringLiteral("SMTP"), QStringLiteral("Password")));
        // Only the Password key is taken out; the rest of the account must survive the rewriting
        // of the file.
        EXPECT_EQ(ini.readString(QStringLiteral("SMTP"), QStringLiteral("From")), QStringLiteral("uctovnik@firma.sk"));
        EXPECT_EQ(filesHolding(folder.path(), kPassword), QStringList());
        // Exactly one of the two places holds the password: the keyring when it is available, the
        // session's memory when it is not.
        EXPECT_EQ(keyring->read(s->host(), kUser).has_value(), available);
        EXPECT_EQ(mail::sessionPasswords().read(s->host(), kUser).has_value(), !available);
        const QStringList info = shown(QStringLiteral("information"));
        ASSERT_FALSE(info.isEmpty());
        // The notice about the move comes before the box that reports the mail as sent, so it is
        // the first information shown.
        EXPECT_TRUE(info.first().contains(available ? QStringLiteral("do kľúčenky") : QStringLiteral("len do ukončenia")))
            << info.first().toStdString();
    }
}

// Without a user the send is refused, and the password is not dropped with
// nowhere to keep it; the first send with a whole account moves it.
TEST_F(EmailVlastnyTest, PasswordKeyWaitsForAWholeAccount)
{
    auto s = server();
    const QString file = QStringLiteral("Email/connSettings.ini");
    // A whole account except for Username. A password is filed under host and user, so without a
    // user there is no entry it could go to.
    const QByteArray bezMena = "[SMTP]\r\nFrom=uctovnik@firma.sk\r\nHost=127.0.0.1\r\nPassword=" + kPassword.toUtf8()
        + "\r\n";
    folder.writeFile(file, bezMena);
    TFEmailVlastny form;
    fill(form);
    form.BitBtn_Send->click();
    EXPECT_EQ(shown(QStringLiteral("error")).size(), 1);
    // Compared byte for byte: a refused send must not rewrite the file, or the only copy of the
    // password could be lost.
    EXPECT_EQ(folder.readFile(file), bezMena);
    EXPECT_EQ(keyring->size(), 0);

    account(*s, "Password=" + kPassword.toUtf8() + "\r\n");
    // The form built with the incomplete account sends now, so the account is read at the send and
    // not only when the form is made.
    form.BitBtn_Send->click();
    EXPECT_EQ(s->messages().size(), 1);
    EXPECT_FALSE(folder.readFile(file).contains("Password"));
    EXPECT_EQ(keyring->read(s->host(), kUser), kPassword);
}

TEST_F(EmailVlastnyTest, FirstCloseMakesTheBodyFileAndReopeningRestoresTheTexts)
{
    // The folder must be missing at the start, so that the closing form has to create it as well
    // as the file.
    ASSERT_FALSE(QDir(folder.filePath(QStringLiteral("Email"))).exists());
    {
        // The inner block destroys the first form before the second is built, so the texts can
        // pass between them only through the files.
        TFEmailVlastny form;
        form.show();
        EXPECT_EQ(form.Edit_To->text(), QString());
        EXPECT_EQ(form.Memo_Body->toPlainText(), QString());
        fill(form);
        // Closing by Cancel keeps the texts too; no mail has to be sent for that.
        form.BitBtn_Cancel->click();
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_EQ(folder.readFile(QStringLiteral("Email/Body.txt")), QStringLiteral("Dobrý deň\r\nĎakujem\r\n").toUtf8());

    TFEmailVlastny again;
    EXPECT_EQ(again.Edit_To->text(), QStringLiteral("a@x.sk, b@y.sk"));
    EXPECT_EQ(again.Edit_Subject->text(), QStringLiteral("Faktúra č. 5"));
    // The final line break that saving added is taken off again, so the body does not grow by an
    // empty line each time the form is reopened.
    EXPECT_EQ(again.Memo_Body->toPlainText(), QStringLiteral("Dobrý deň\nĎakujem"));
    // The attachment is not restored, so a file from an earlier mail does not go out with the next
    // one.
    EXPECT_EQ(again.Edit_Attachment->text(), QString());
}

TEST_F(EmailVlastnyTest, OnlyTheDialogsChoiceIsAttached)
{
    auto s = server();
    account(*s);
    keyring->write(s->host(), kUser, kPassword);
    TFEmailVlastny form;
    fill(form);
    // The path is real and readable but is only put into the field. The mail must still go out
    // without it, as the attachment is taken from the file dialog's choice.
    form.Edit_Attachment->setText(pdf());

    form.BitBtn_Send->click();

    ASSERT_EQ(s->messages().size(), 1);
    EXPECT_TRUE(s->messages().first()[QStringLiteral("attachments")].toArray().isEmpty());
}

TEST_F(EmailVlastnyTest, AttachmentDialogStartsInTheLastFolderWithTheThreeFilters)
{
    const QString first = pdf();
    // A file path is stored under this key, as a send with an attachment leaves it; the dialog
    // should start in that file's folder.
    ini::IniFile(folder.filePath(QStringLiteral("INI/DialogInitialDir.ini")))
        .writeString(QStringLiteral("lastdirKontEmailAttachment"), QStringLiteral("value"), first);
    TFEmailVlastny form;
    form.show();
    QString start;
    QStringList filters;
    // The handler notes the dialog's settings and cancels. It holds references to the locals,
    // which is sound because it runs during the click below.
    ui::MessageService::instance().pushDialogHandler([&](QDialog& d) {
        auto* files = qobject_cast<QFileDialog*>(&d);
        start = files->directory().absolutePath();
        filters = files->nameFilters();
        return int(QDialog::Rejected);
    });
    form.BitBtn_Attachment->click();

    EXPECT_EQ(start, QFileInfo(first).absolutePath());
    EXPECT_EQ(filters, QStringList({QStringLiteral("PDF files (*.pdf)"), QStringLiteral("Zip files (*.zip)"),
                                    QStringLiteral("Rar files (*.rar)")}));
    // A cancelled dialog must leave neither a path to attach nor a text in the field.
    EXPECT_EQ(form.cestaPrilohy(), QString());
    EXPECT_EQ(form.Edit_Attachment->text(), QString());
}

TEST_F(EmailVlastnyTest, EnterMovesOnInTheEditsAndStartsALineInTheBody)
{
    TFEmailVlastny form;
    // Keyboard focus needs an active window; with the form merely created, the focus checks below
    // would have nothing to look at.
    testsupport::showActive(&form);
    // One key press: the widget that has the focus, the key, and the widget that should have it
    // afterwards.
    struct Case {
        QWidget* from;
        int key;
        QWidget* to;
    };
    const Case cases[] = {
        {form.Edit_To, Qt::Key_Return, form.Edit_Subject},
        {form.Edit_To, Qt::Key_Down, form.Edit_Subject},
        {form.Edit_Subject, Qt::Key_Enter, form.Memo_Body},
        {form.Edit_Subject, Qt::Key_Up, form.Edit_To},
    };
    for (const Case& c : cases) {
        c.from->setFocus(Qt::OtherFocusReason);
        // Lets the focus change settle before the key is sent, and again after it before the
        // result is read.
        QCoreApplication::processEvents();
        testsupport::pressKey(c.from, c.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.to) << c.from->objectName().toStdString() << " " << c.key;
    }
    form.Memo_Body->setPlainText(QStringLiteral("Dobrý deň"));
    // setPlainText() leaves the cursor at the start, where Return would put the line break in
    // front of the text.
    form.Memo_Body->moveCursor(QTextCursor::End);
    form.Memo_Body->setFocus(Qt::OtherFocusReason);
    testsupport::pressKey(form.Memo_Body, Qt::Key_Return);
    EXPECT_EQ(form.Memo_Body->toPlainText(), QStringLiteral("Dobrý deň\n"));
    // In the body Return belongs to the text, so unlike in the edits the focus must stay where it
    // is.
    EXPECT_EQ(QApplication::focusWidget(), form.Memo_Body);
}

} // namespace
