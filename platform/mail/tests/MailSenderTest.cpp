/*
 * Sends mails through mail::send to a local SMTP server and checks what arrived or which
 * mail::Error came back. The fixture gives a test its own temporary folder, an account the server
 * accepts and a message that goes through, so that a test alters just the part it is about. A
 * successful send is judged by the JSON the server recorded. A failing one goes through failure(),
 * which turns the exception into a value whose kind and Slovak text are compared. The last two
 * tests need neither server nor fixture: they check address splitting and subject encoding alone.
 */
#include "MailSender.h"
#include "SmtpTestServer.h"
#include "WaitLimit.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using mailtest::SmtpTestServer;

namespace {

// Bytes that a text conversion on the way would damage: some that are not valid UTF-8, bare LF
// beside CR LF, and a run of NULs. The NULs are added by count because a QByteArray made from a C
// string ends at the first one.
const QByteArray kPdf = QByteArray("%PDF-1.4\n% \xe2\xe3\xcf\xd3\n1 0 obj <<>> endobj\n")
    + QByteArray(3000, '\0') + QByteArray("\r\n%%EOF\r\n");

// GoogleTest makes a new fixture object for each TEST_F, so the folder is fresh for a test and is
// removed with it.
class MailSenderTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    // The file is closed, and so flushed, when f goes out of scope; the whole content is on disk
    // before a send reads it.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    // The login and CA file are the server's own, so this account works as it stands and a failure
    // comes from what a test changes afterwards.
    static mail::Account account(const SmtpTestServer& server)
    {
        mail::Account a;
        a.host = server.host();
        a.port = server.port();
        a.user = QString::fromUtf8(SmtpTestServer::kUser);
        a.password = QString::fromUtf8(SmtpTestServer::kPassword);
        a.caFile = server.caFile();
        // The local server may be slow on a loaded machine: the tests' wait
        // limit; a short reply time only where the timeout is tested.
        a.connectTimeoutSeconds = testsupport::kWaitLimitMs / 1000;
        // Milliseconds to whole seconds by integer division: a limit under 1000 would give 0 here.
        a.replyTimeoutSeconds = testsupport::kWaitLimitMs / 1000;
        return a;
    }

    // Two recipients, and letters outside ASCII in both subject and body, so that the plain case
    // already exercises the encodings.
    static mail::Message message()
    {
        mail::Message m;
        m.from = QStringLiteral("uctovnik@firma.sk");
        m.recipients = {QStringLiteral("a@x.sk"), QStringLiteral("b@y.sk")};
        m.subject = QStringLiteral("Faktúra č. 5");
        m.bodyLines = {QStringLiteral("Dobrý deň"), QStringLiteral("Ďakujem")};
        return m;
    }

    // The failure of a send, none when it went.
    static std::optional<mail::Error> failure(const mail::Account& a, const mail::Message& m,
                                              const mail::CancelCheck& cancel = {})
    {
        // Only mail::Error becomes a value. Another exception passes through and GoogleTest
        // reports it as a failure of the test, so a wrong exception type cannot pass for an
        // expected error.
        try {
            mail::send(a, m, cancel);
        } catch (const mail::Error& e) {
            return e;
        }
        return std::nullopt;
    }
};

TEST_F(MailSenderTest, MessageArrivesIntactOverStartTls)
{
    SmtpTestServer server(path(QStringLiteral("server")));
    ASSERT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
    mail::Message m = message();
    // A space and an accented letter in the name: it must come back whole from the attachment's
    // headers.
    m.attachment = writeFile(QStringLiteral("faktúra 5.pdf"), kPdf);

    // Not wrapped in failure(): an exception here fails the test and its text is reported.
    mail::send(account(server), m);

    const auto got = server.messages();
    ASSERT_EQ(got.size(), 1);
    const QJsonObject& msg = got.first();
    // Sender and recipients are checked twice, in the envelope (mail_from, rcpt_tos) and in the
    // headers (from, to). The envelope holds one entry per recipient, the header one text joined
    // with a comma and a space.
    EXPECT_EQ(msg[QStringLiteral("mail_from")].toString(), QStringLiteral("uctovnik@firma.sk"));
    EXPECT_EQ(msg[QStringLiteral("rcpt_tos")].toArray(), QJsonArray({QStringLiteral("a@x.sk"), QStringLiteral("b@y.sk")}));
    EXPECT_EQ(msg[QStringLiteral("from")].toString(), QStringLiteral("uctovnik@firma.sk"));
    EXPECT_EQ(msg[QStringLiteral("to")].toString(), QStringLiteral("a@x.sk, b@y.sk"));
    EXPECT_EQ(msg[QStringLiteral("subject")].toString(), QStringLiteral("Faktúra č. 5"));
    // Each body line ends with a line break, the last one too: two lines give two.
    EXPECT_EQ(msg[QStringLiteral("body")].toString(), QStringLiteral("Dobrý deň\nĎakujem\n"));
    EXPECT_FALSE(msg[QStringLiteral("date")].toString().isEmpty());
    EXPECT_TRUE(msg[QStringLiteral("message_id")].toString().endsWith(QStringLiteral("@firma.sk>")));
    const QJsonArray files = msg[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(files.size(), 1);
    const QJsonObject file = files.first().toObject();
    EXPECT_EQ(file[QStringLiteral("filename")].toString(), QStringLiteral("faktúra 5.pdf"));
    EXPECT_EQ(file[QStringLiteral("content_type")].toString(), QStringLiteral("application/pdf"));
    // The server hands the content over as Base64, since a JSON string cannot hold arbitrary
    // bytes; decoded, it must equal the file byte for byte.
    EXPECT_EQ(QByteArray::fromBase64(file[QStringLiteral("data")].toString().toLatin1()), kPdf);
}

TEST_F(MailSenderTest, WithoutAttachmentTheMailGoesWithTextOnly)
{
    SmtpTestServer server(path(QStringLiteral("server")));
    ASSERT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
    mail::Message m = message();
    m.recipients = {QStringLiteral("a@x.sk")};
    // A line break in a subject would end the header and let the rest stand as a header of its
    // own. CR LF must arrive as one space, not two.
    m.subject = QStringLiteral("Riadok\r\nďalší");

    mail::send(account(server), m);

    const auto got = server.messages();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.first()[QStringLiteral("subject")].toString(), QStringLiteral("Riadok ďalší"));
    EXPECT_TRUE(got.first()[QStringLiteral("attachments")].toArray().isEmpty());
}

// Each way a send fails at the connection or the server: the kind, what the
// user reads first (Slovak, saying what to do), the technical text after it,
// and nothing delivered.
TEST_F(MailSenderTest, FailuresAreReportedAndNothingIsDelivered)
{
    // An empty change leaves the account and message as they are, for rows where the server's mode
    // alone causes the failure. The words are sought anywhere in the message; some lack their
    // first letter so that either case of it matches.
    struct Case {
        const char* name;
        SmtpTestServer::Mode mode;
        std::function<void(mail::Account&, mail::Message&, const QString& dir)> change;
        mail::Error::Kind kind;
        const char* words;
        const char* says; // the message's beginning
    };
    // Each row departs from a working setup in one respect, so the failure can be put down to it.
    // The silent server gets a reply time of 1 second to reach its timeout quickly.
    const Case cases[] = {
        {"closed port", SmtpTestServer::Mode::StartTls,
         [](mail::Account& a, mail::Message&, const QString&) { a.port = mailtest::closedPort(); },
         mail::Error::Kind::Connection, "onnect", "K serveru „127.0.0.1“ na porte "},
        {"untrusted certificate", SmtpTestServer::Mode::StartTls,
         [](mail::Account& a, mail::Message&, const QString&) { a.caFile.clear(); },
         mail::Error::Kind::Connection, "certificate",
         "Certifikát servera „127.0.0.1“ nie je dôveryhodný: nevydala ho známa certifikačná autorita alebo nepatrí "
         "serveru s týmto názvom. Skontrolujte názov servera; ak server používa certifikát vlastnej certifikačnej "
         "autority, uveďte súbor s jej certifikátom (PEM) v nastavení CaFile."},
        {"certificate of another CA", SmtpTestServer::Mode::StartTls,
         [](mail::Account& a, mail::Message&, const QString& dir) {
             // Makes a self-signed certificate that is well formed and readable but did not sign
             // the server's: the failure is then one of trust, not of reading the file. The tool
             // runs in the case's folder, where the relative file names land; an empty result
             // means it succeeded.
             const QString made = mailtest::runTool(
                 QStringLiteral("openssl"),
                 {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                  QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                  QStringLiteral("-keyout"), QStringLiteral("ina.key"), QStringLiteral("-out"), QStringLiteral("ina.pem"),
                  QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=Ina CA")},
                 dir);
             // ASSERT_TRUE returns from the function it stands in, which must return void; here
             // that is the lambda, not the test.
             ASSERT_TRUE(made.isEmpty()) << made.toStdString();
             a.caFile = dir + "/ina.pem";
         },
         mail::Error::Kind::Connection, "certificate", "Certifikát servera „127.0.0.1“ nie je dôveryhodný: nevydala ho "
                                                        "certifikačná autorita zo súboru „"},
        {"CaFile unreadable", SmtpTestServer::Mode::StartTls,
         [](mail::Account& a, mail::Message&, const QString& dir) { a.caFile = dir + "/nie je.pem"; },
         mail::Error::Kind::Connection, "nie je.pem", "Súbor certifikačnej autority „"},
        {"no STARTTLS", SmtpTestServer::Mode::NoStartTls, {}, mail::Error::Kind::Connection, "STARTTLS",
         "Server „127.0.0.1“ na porte "},
        {"only TLS 1.1 and older", SmtpTestServer::Mode::OldTls, {}, mail::Error::Kind::Connection, "SSL",
         "Server „127.0.0.1“ ponúka iba zastarané zabezpečenie TLS 1.1 alebo staršie; program vyžaduje TLS 1.2 "
         "alebo novšie. Požiadajte správcu servera o TLS 1.2, alebo použite iný SMTP server."},
        {"wrong password", SmtpTestServer::Mode::StartTls,
         [](mail::Account& a, mail::Message&, const QString&) { a.password = QStringLiteral("zlé heslo"); },
         mail::Error::Kind::Login, "535", "Server odmietol meno alebo heslo. Skontrolujte používateľské meno a heslo"},
        {"silent server", SmtpTestServer::Mode::Silent,
         [](mail::Account& a, mail::Message&, const QString&) { a.replyTimeoutSeconds = 1; },
         mail::Error::Kind::Connection, "imeout", "Server „127.0.0.1“ na porte "},
        {"vanished attachment", SmtpTestServer::Mode::StartTls,
         [](mail::Account&, mail::Message& m, const QString& dir) { m.attachment = dir + "/preč.pdf"; },
         mail::Error::Kind::Attachment, "preč.pdf", "Príloha „"},
        {"attachment is a folder", SmtpTestServer::Mode::StartTls,
         [](mail::Account&, mail::Message& m, const QString& dir) { m.attachment = dir; },
         mail::Error::Kind::Attachment, "nemožno čítať", "Prílohu „"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and server for each case: a mail recorded in one case cannot be counted in
        // the next.
        QTemporaryDir folder;
        SmtpTestServer server(folder.filePath(QStringLiteral("server")), c.mode);
        ASSERT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
        mail::Account a = account(server);
        mail::Message m = message();
        // Calling an empty std::function would throw std::bad_function_call.
        if (c.change)
            c.change(a, m, folder.path());
        // Started after the server is up, so that its start does not count towards the time limit
        // below.
        QElapsedTimer timer;
        timer.start();
        const auto e = failure(a, m);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->kind(), c.kind) << e->message().toStdString();
        EXPECT_TRUE(e->message().contains(QString::fromUtf8(c.words))) << e->message().toStdString();
        EXPECT_TRUE(e->message().startsWith(QString::fromUtf8(c.says))) << e->message().toStdString();
        if (c.kind == mail::Error::Kind::Connection || c.kind == mail::Error::Kind::Login) {
            // The technical text comes after what the user is to do.
            const QString technical = e->message().section(QStringLiteral("\nTechnické údaje: "), 1);
            EXPECT_TRUE(technical.contains(QString::fromUtf8(c.words))) << e->message().toStdString();
        }
        // Checked against the account after its change, so in the wrong password case it is the
        // mistyped password that must not be shown.
        EXPECT_FALSE(e->message().contains(a.password)) << e->message().toStdString();
        // Ended by its cause, never by waiting out the default reply time.
        EXPECT_LT(timer.elapsed(), mail::Account().replyTimeoutSeconds * 1000);
        EXPECT_TRUE(server.messages().isEmpty());
    }
}

TEST_F(MailSenderTest, CancelStopsAWaitingSend)
{
    SmtpTestServer server(path(QStringLiteral("server")), SmtpTestServer::Mode::Silent);
    ASSERT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
    mail::Account a = account(server);
    // Much longer than the cancel takes, so the two ways of ending cannot be confused.
    a.replyTimeoutSeconds = 60;
    QElapsedTimer timer;
    timer.start();

    // The check says no for the first 300 ms and yes from then on, so the send is not refused at
    // its start but has to ask again while it waits.
    const auto e = failure(a, message(), [&] { return timer.elapsed() > 300; });

    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->kind(), mail::Error::Kind::Cancelled);
    // Ended by the cancel, not by the server's silence.
    EXPECT_LT(timer.elapsed(), a.replyTimeoutSeconds * 1000);
}

// Bad input is named and stops the send before any connection: the server
// is a closed port, which would give a connection failure instead.
TEST_F(MailSenderTest, BadInputIsNamedBeforeConnecting)
{
    // No kind here, unlike the table above: every row must give Kind::Input.
    struct Case {
        std::function<void(mail::Account&, mail::Message&)> change;
        const char* words;
    };
    // Positions in the expected texts count from 1 within the file name, without its folder: in
    // "faktúra\n5.pdf" seven letters come first, so the line break is the 8th. A control character
    // is shown as "?" in the quoted path. The address with RCPT TO also holds a space, a second @
    // and angle brackets, yet the line break must be named.
    const Case cases[] = {
        {[](mail::Account&, mail::Message& m) { m.recipients = {QStringLiteral("ax.sk")}; }, "„ax.sk“: chýba v nej znak @"},
        {[](mail::Account&, mail::Message& m) { m.recipients = {QStringLiteral("a b@x.sk")}; }, "„a b@x.sk“: obsahuje medzeru"},
        {[](mail::Account&, mail::Message& m) { m.recipients = {QStringLiteral("a@x.sk\r\nRCPT TO:<c@z.sk>")}; },
         "obsahuje koniec riadka"},
        {[](mail::Account&, mail::Message& m) { m.recipients = {QStringLiteral("a@b@x.sk")}; }, "viac znakov @"},
        {[](mail::Account&, mail::Message& m) { m.recipients = {QStringLiteral("a@x.sk>")}; }, "< alebo >"},
        {[](mail::Account&, mail::Message& m) { m.recipients.clear(); }, "žiadny príjemca"},
        {[](mail::Account&, mail::Message& m) { m.from.clear(); }, "odosielateľa"},
        {[](mail::Account&, mail::Message& m) { m.from = QStringLiteral("uctovnik"); }, "odosielateľa „uctovnik“"},
        {[](mail::Account& a, mail::Message&) { a.user.clear(); }, "používateľské meno"},
        {[](mail::Account& a, mail::Message&) { a.host.clear(); }, "SMTP server (Host)"},
        {[](mail::Account& a, mail::Message&) { a.host = QStringLiteral("x.sk/@evil"); }, "„x.sk/@evil“"},
        {[](mail::Account& a, mail::Message&) { a.port = 0; }, "port"},
        {[](mail::Account& a, mail::Message&) { a.port = 70000; }, "port"},
        // The name goes into a header: a line break there would end it, a
        // blank line the part's headers. The file need not exist to be refused.
        {[](mail::Account&, mail::Message& m) { m.attachment = QStringLiteral("/tmp/faktúra\n5.pdf"); },
         "Názov prílohy „/tmp/faktúra?5.pdf“ obsahuje riadiaci znak U+000A na 8. mieste; e-mail nebol odoslaný. "
         "Súbor premenujte a priložte ho znova."},
        {[](mail::Account&, mail::Message& m) {
             // Four control characters stand on each side, hence the four question marks, and the
             // position given is that of the first. The type is written with a hyphen because a
             // slash would make the file name begin after it.
             m.attachment = QStringLiteral("/tmp/a\r\n\r\nContent-Type: text-html\r\n\r\n.pdf");
         },
         "„/tmp/a????Content-Type: text-html????.pdf“ obsahuje riadiaci znak U+000D na 2. mieste"},
        {[](mail::Account&, mail::Message& m) { m.attachment = QStringLiteral("/tmp/tab\t.pdf"); }, "U+0009 na 4. mieste"},
    };
    for (const Case& c : cases) {
        // Password and CA file stay at their defaults: the input is to be refused before either
        // could matter.
        mail::Account a;
        a.host = QStringLiteral("127.0.0.1");
        a.port = mailtest::closedPort();
        a.user = QStringLiteral("u@x.sk");
        mail::Message m = message();
        c.change(a, m);
        SCOPED_TRACE(c.words);
        const auto e = failure(a, m);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->kind(), mail::Error::Kind::Input) << e->message().toStdString();
        EXPECT_TRUE(e->message().contains(QString::fromUtf8(c.words))) << e->message().toStdString();
    }
}

TEST(MailAddresses, ListIsSplitAtCommas)
{
    const std::pair<QString, QStringList> cases[] = {
        {QStringLiteral("a@x.sk, b@y.sk"), {QStringLiteral("a@x.sk"), QStringLiteral("b@y.sk")}},
        {QStringLiteral(" a@x.sk ,,b@y.sk, "), {QStringLiteral("a@x.sk"), QStringLiteral("b@y.sk")}},
        {QStringLiteral("  "), {}},
        {QStringLiteral("a b@x.sk"), {QStringLiteral("a b@x.sk")}},
    };
    for (const auto& [list, addresses] : cases)
        EXPECT_EQ(mail::splitAddresses(list), addresses) << list.toStdString();
}

TEST(MailSubject, NonAsciiIsEncodedInWordsThatKeepCharactersWhole)
{
    // Plain ASCII must pass unchanged, without the encoded form.
    EXPECT_EQ(mail::encodedSubject(QStringLiteral("Invoice 5")), QByteArray("Invoice 5"));
    EXPECT_EQ(mail::encodedSubject(QStringLiteral("a\nb\r\nc")), QByteArray("a b c"));
    // 120 characters, 164 bytes in UTF-8. A word of at most 75 characters has room for 60 of
    // Base64, which is 45 bytes, so at least four words are needed and the places of the cuts
    // matter.
    const QString longText = QStringLiteral("Žltučký kôň úpäl ďábelské ódy ") .repeated(4);
    const QByteArray encoded = mail::encodedSubject(longText);
    QString decoded;
    // Base64 has no space in its alphabet, so a space can only stand between words.
    for (const QByteArray& word : encoded.split(' ')) {
        ASSERT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?=")) << word.toStdString();
        EXPECT_LE(word.size(), 75);
        // "=?UTF-8?B?" takes 10 characters and "?=" takes 2, hence the 12 taken off the length.
        const QByteArray bytes = QByteArray::fromBase64(word.mid(10, word.size() - 12));
        // A character cut in two would decode to replacement characters, and these encode to other
        // bytes than the ones read.
        EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes); // whole characters
        decoded += QString::fromUtf8(bytes);
    }
    // The spaces between words are not part of the text; those of the subject, its last one
    // included, must come from inside the words.
    EXPECT_EQ(decoded, longText);
}

} // namespace
