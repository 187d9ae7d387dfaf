/*
 * Sends one mail through libcurl's easy interface and turns what stops it into an Error with a
 * Slovak text and a kind. send runs check, reads the attachment into memory, builds the recipient
 * list, headers and MIME parts, then blocks in curl_easy_perform. Meanwhile curl calls back into
 * onDebug and onProgress, which share the Transfer on send's stack. After a failure the curl code,
 * the SMTP reply code and, for a failed TLS handshake, the result of a second probing connection
 * choose the text in failureText, while kindOf maps the curl code alone. Input and attachment
 * faults are thrown before curl is touched.
 */
#include "MailSender.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace mail {

namespace {

void initCurl()
{
    // curl's global setup must not run twice at once, and send may be called from several threads:
    // call_once lets one thread do it while the others wait.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Being noreturn, it lets the checks below read as plain guards: the code after a call can rely on
// the condition having been met.
[[noreturn]] void inputFault(const QString& text)
{
    throw Error(text, Error::Kind::Input);
}

// The text goes in unaltered, so one that may hold control characters has to pass through shown
// first.
QString quoted(const QString& text)
{
    return QStringLiteral("„") + text + QStringLiteral("“");
}

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

// A path as a message shows it: a control character as "?", so that a line
// break in a name does not break the message.
QString shown(const QString& path)
{
    QString s = path;
    for (QChar& c : s)
        if (isControl(c))
            c = QLatin1Char('?');
    return s;
}

// The attachment's name goes into the header of its MIME part, where a line
// break would end the header (and a blank line the part's headers): such a
// name is refused, naming the file and the character.
void checkAttachmentName(const QString& path)
{
    // Only the last part of the path is checked, since that is all the MIME part carries; the
    // folders above it may have any name.
    const QString name = QFileInfo(path).fileName();
    // The place is counted from 1 and the code point is padded to four hex digits: for "a\nb.pdf"
    // the loop stops at i = 1 and the message names U+000A at place 2.
    for (qsizetype i = 0; i < name.size(); ++i)
        if (isControl(name.at(i)))
            inputFault(QStringLiteral("Názov prílohy %1 obsahuje riadiaci znak U+%2 na %3. mieste; e-mail nebol "
                                      "odoslaný. Súbor premenujte a priložte ho znova.")
                           .arg(quoted(shown(path)),
                                QString::number(name.at(i).unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                           .arg(i + 1));
}

// The host as it goes into the URL: IDN as ASCII, only the characters of a
// host name, so that nothing typed can change the URL's other parts.
QByteArray checkedHost(const QString& host)
{
    // Blanks around the typed host are dropped here and again where send puts the host into a
    // message, so both speak of the same name.
    const QString h = host.trimmed();
    if (h.isEmpty())
        inputFault(QStringLiteral("Nie je zadaný SMTP server (Host)."));
    // toAce gives an empty result for a name it can't convert, which the next check treats as an
    // invalid host.
    const QByteArray ace = QUrl::toAce(h);
    // The first and last characters must be a letter or digit, and the optional group lets a
    // one-letter host pass. "mail.example.com" matches; "mail.example.com:25", "user@host" and
    // "host/x" don't, because a colon, "@" or slash would be read as another part of the URL.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    if (ace.isEmpty() || !re.match(QString::fromLatin1(ace)).hasMatch())
        inputFault(QStringLiteral("Neplatný názov SMTP servera %1.").arg(quoted(h)));
    return ace;
}

QByteArray mimeType(const QString& fileName)
{
    // suffix() is what follows the last dot, compared in lower case: "A.PDF" is sent as PDF, while
    // "a.tar.gz" gives "gz" and falls through to the general binary type.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return "application/pdf";
    if (suffix == QLatin1String("zip"))
        return "application/zip";
    if (suffix == QLatin1String("rar"))
        return "application/vnd.rar";
    return "application/octet-stream";
}

// Loads the whole file, so the transfer no longer depends on it: a file that vanishes or can't be
// read is reported before any connection is made.
QByteArray readAttachment(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw Error(QStringLiteral("Príloha %1 neexistuje; e-mail nebol odoslaný.").arg(quoted(path)),
                    Error::Kind::Attachment);
    QFile file(path);
    // For something that isn't a regular file, such as a folder, open is never tried; errorString
    // would then have nothing to tell, so the message uses its own words.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Prílohu %1 nemožno čítať: %2; e-mail nebol odoslaný.")
                        .arg(quoted(path), info.isFile() ? file.errorString() : QStringLiteral("nie je súbor")),
                    Error::Kind::Attachment);
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own: it returns what it got up to the error. Without
    // this check a truncated attachment would be sent as if complete.
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Prílohu %1 nemožno čítať: %2; e-mail nebol odoslaný.")
                        .arg(quoted(path), file.errorString()),
                    Error::Kind::Attachment);
    return bytes;
}

// What the transfer gathers while it runs: the server's last reply and the
// cancel check.
struct Transfer {
    // Borrowed from send's parameter, not owned; it has to outlive the transfer. Null or an empty
    // function means the send can't be cancelled.
    const CancelCheck* cancelled = nullptr;
    QByteArray lastReply;
};

int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    // Only the server's replies are kept: what we send carries the login.
    if (type == CURLINFO_HEADER_IN) {
        // The data curl hands over is not null-terminated, so the size has to be passed along.
        QByteArray line(data, static_cast<qsizetype>(size));
        line = line.trimmed();
        if (!line.isEmpty()) {
            // Of a reply with several lines the last one is kept: "250-SIZE\r\n250 OK\r\n" is
            // trimmed at the end, cut after its remaining line break, and leaves "250 OK". Each
            // later reply overwrites the one before.
            const qsizetype cut = line.lastIndexOf('\n');
            static_cast<Transfer*>(user)->lastReply = cut < 0 ? line : line.mid(cut + 1).trimmed();
        }
    }
    return 0;
}

// curl calls this repeatedly during the transfer, on the thread that is in curl_easy_perform. A
// nonzero result makes curl stop with CURLE_ABORTED_BY_CALLBACK, which send turns into an Error of
// kind Cancelled.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* t = static_cast<Transfer*>(user);
    // The function is tested before it is called because send's default argument is an empty one,
    // and calling that would throw through curl's C code.
    return t->cancelled && *t->cancelled && (*t->cancelled)() ? 1 : 0;
}

// These deleters tie curl's objects to unique_ptr, so that they are freed on each return and each
// throw in send and in the TLS probe.
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};

void append(std::unique_ptr<curl_slist, SlistDeleter>& list, const QByteArray& line)
{
    // curl copies the line, so a temporary may be passed. On failure it returns null and leaves
    // the old list as it was, still owned by the unique_ptr.
    curl_slist* next = curl_slist_append(list.get(), line.constData());
    if (!next)
        throw std::bad_alloc();
    // For a list that isn't empty, curl returns the same head again. A plain reset(next) would
    // free that head and then keep the dangling pointer, so ownership is given up first.
    list.release();
    list.reset(next);
}

// Sorts curl's codes for callers that react by kind and not by text. A refusal of a sender or
// recipient has no case here and comes out as Other; the user learns the details from failureText
// and the server's reply.
Error::Kind kindOf(CURLcode code)
{
    switch (code) {
    case CURLE_LOGIN_DENIED:
        return Error::Kind::Login;
    case CURLE_ABORTED_BY_CALLBACK:
        return Error::Kind::Cancelled;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
        return Error::Kind::Connection;
    default:
        return Error::Kind::Other;
    }
}

// Whether the server at url makes a TLS 1.0 or 1.1 connection after
// STARTTLS: asked only once it has refused TLS 1.2 and later, to tell the
// user why. Nothing is sent over it, not even the login, and it ends there.
bool connectsOnlyWithOldTls(const QByteArray& url, const Account& account, const QByteArray& caFile)
{
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    // Without a handle the question stays open; false leads to the general text about a failed
    // secure connection, which claims nothing about old TLS.
    if (!curl)
        return false;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Makes curl stop once the connection is set up, so no mail is handed over.
    curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // The range has both ends: without the upper limit a newer version could be negotiated and the
    // answer would say nothing about old ones.
    curl_easy_setopt(c, CURLOPT_SSLVERSION,
                     static_cast<long>(CURL_SSLVERSION_TLSv1_0 | CURL_SSLVERSION_MAX_TLSv1_1));
    // OpenSSL's default level no longer allows these versions at all.
    curl_easy_setopt(c, CURLOPT_SSL_CIPHER_LIST, "DEFAULT:@SECLEVEL=0");
    if (!account.caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(account.connectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(account.replyTimeoutSeconds));
    const CURLcode code = curl_easy_perform(c);
    // A certificate is judged only after the handshake has been made.
    return code == CURLE_OK || code == CURLE_PEER_FAILED_VERIFICATION;
}

// What the user reads first when a send fails: what happened, in words, and
// what to do about it. The technical text follows it.
QString failureText(CURLcode code, long reply, const Account& account, const QString& host, bool oldTls)
{
    const QString server = quoted(host);
    const QString port = QString::number(account.port);
    // These causes are settled by curl's code alone and win over any reply code; the rest fall out
    // of the switch to the tests below.
    switch (code) {
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("Server odmietol meno alebo heslo. Skontrolujte používateľské meno a heslo a odošlite "
                              "e-mail znova; niektorí poskytovatelia vyžadujú pre programy osobitné heslo pre "
                              "aplikácie.");
    case CURLE_PEER_FAILED_VERIFICATION:
        // The advice depends on which authorities were in force: without CaFile the user may need
        // to name one, with it the file itself may be the wrong one.
        if (account.caFile.isEmpty())
            return QStringLiteral("Certifikát servera %1 nie je dôveryhodný: nevydala ho známa certifikačná autorita "
                                  "alebo nepatrí serveru s týmto názvom. Skontrolujte názov servera; ak server "
                                  "používa certifikát vlastnej certifikačnej autority, uveďte súbor s jej "
                                  "certifikátom (PEM) v nastavení CaFile.")
                .arg(server);
        return QStringLiteral("Certifikát servera %1 nie je dôveryhodný: nevydala ho certifikačná autorita zo súboru "
                              "%2 (nastavenie CaFile) alebo nepatrí serveru s týmto názvom. Skontrolujte názov "
                              "servera a súbor v nastavení CaFile; bez nastavenia CaFile platia certifikačné "
                              "autority systému.")
            .arg(server, quoted(account.caFile));
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Súbor certifikačnej autority %1 z nastavenia CaFile sa nedá načítať. Opravte cestu v "
                              "nastavení CaFile, alebo ho vymažte, aby platili certifikačné autority systému.")
            .arg(quoted(account.caFile));
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("Server %1 na porte %2 neponúka šifrované spojenie (STARTTLS); bez neho program "
                              "heslo ani e-mail neposiela. Skontrolujte server a port (šifrované odosielanie "
                              "býva na porte 587).")
            .arg(server, port);
    case CURLE_SSL_CONNECT_ERROR:
        // oldTls is true only if send's extra probe got through with TLS 1.0 or 1.1; otherwise the
        // cause is unknown and the text points to server and port.
        if (oldTls)
            return QStringLiteral("Server %1 ponúka iba zastarané zabezpečenie TLS 1.1 alebo staršie; program "
                                  "vyžaduje TLS 1.2 alebo novšie. Požiadajte správcu servera o TLS 1.2, alebo "
                                  "použite iný SMTP server.")
                .arg(server);
        return QStringLiteral("Zabezpečené spojenie so serverom %1 na porte %2 sa nepodarilo nadviazať. "
                              "Skontrolujte server a port (šifrované odosielanie býva na porte 587).")
            .arg(server, port);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Server %1 na porte %2 neodpovedá. Skontrolujte server a port, pripojenie k "
                              "internetu a či spojenie neblokuje firewall, a odošlite e-mail znova.")
            .arg(server, port);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("K serveru %1 na porte %2 sa nedá pripojiť. Skontrolujte server a port, pripojenie "
                              "k internetu a či spojenie neblokuje firewall.")
            .arg(server, port);
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Server %1 sa nenašiel. Skontrolujte názov servera a pripojenie k internetu.").arg(server);
    default:
        break;
    }
    // SMTP replies from 400 up are refusals, 4xx temporary and 5xx permanent. This comes before
    // the test for a broken connection, so a server that answers 550 and then hangs up is reported
    // as having refused the mail.
    if (reply >= 400)
        return QStringLiteral("Server %1 e-mail neprijal. Skontrolujte adresu odosielateľa a adresy príjemcov; "
                              "dôvod uvádza odpoveď servera.")
            .arg(server);
    if (code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR || code == CURLE_GOT_NOTHING
        || code == CURLE_WEIRD_SERVER_REPLY)
        return QStringLiteral("Server %1 spojenie nečakane ukončil. Skontrolujte server a port a odošlite e-mail "
                              "znova.")
            .arg(server);
    return QStringLiteral("E-mail sa nepodarilo odoslať.");
}

} // namespace

QStringList splitAddresses(const QString& list)
{
    QStringList result;
    for (const QString& part : list.split(QLatin1Char(','))) {
        // Blanks around an address are the list's; one inside it is a fault.
        QString a = part;
        // Only spaces and tabs are stripped, not all white space as trimmed() would: a line break
        // stays in the address, where addressFault finds and names it.
        while (!a.isEmpty() && (a.front() == QLatin1Char(' ') || a.front() == QLatin1Char('\t')))
            a.remove(0, 1);
        while (!a.isEmpty() && (a.back() == QLatin1Char(' ') || a.back() == QLatin1Char('\t')))
            a.chop(1);
        if (!a.isEmpty())
            result << a;
    }
    return result;
}

// Returns the first fault found, so the order of the tests decides which text the user sees.
// Nothing is trimmed here: a caller that allows blanks around an address must drop them first, as
// check does for the sender.
QString addressFault(const QString& address)
{
    if (address.isEmpty())
        return QStringLiteral("adresa je prázdna");
    for (const QChar c : address) {
        // Tested ahead of isSpace, which is also true for line breaks and would report them as a
        // blank.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return QStringLiteral("obsahuje koniec riadka");
        if (c.isSpace())
            return QStringLiteral("obsahuje medzeru");
        // The format category holds invisible characters such as the zero-width space U+200B,
        // which come along with pasted text and can't be seen in the field.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QStringLiteral("obsahuje riadiaci znak");
        // SMTP puts the address between angle brackets, so one inside it would end it early.
        if (c == QLatin1Char('<') || c == QLatin1Char('>'))
            return QStringLiteral("obsahuje znak < alebo >");
    }
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at < 0)
        return QStringLiteral("chýba v nej znak @");
    // The search starts after the first "@", so any hit is a second one: in "a@b@c" at is 1 and
    // the next is found at 3.
    if (address.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return QStringLiteral("obsahuje viac znakov @");
    if (at == 0 || at == address.size() - 1)
        return QStringLiteral("pred znakom @ alebo za ním nič nie je");
    return QString();
}

QByteArray encodedSubject(const QString& subject)
{
    QString s = subject;
    // The pair goes first so that it becomes one blank; replacing the single characters first
    // would leave two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool ascii = true;
    // Control characters such as a tab also count as not plain, so they travel encoded and never
    // appear raw in the header.
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            ascii = false;
    if (ascii)
        return s.toLatin1();
    // Encoded words of at most 75 characters: 45 bytes of UTF-8 at most in
    // each, a character never split between two.
    QByteArray result;
    QByteArray chunk;
    // Turns the gathered bytes into one encoded word. The 45 bytes give 60 base64 characters, and
    // the frame around them adds 12, so a word has at most 72. The blank between two words isn't
    // part of the subject: readers drop it when decoding.
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!result.isEmpty())
            result += ' ';
        result += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        QString one(s.at(i));
        // A character outside the basic plane takes two QChars; they are joined and encoded
        // together, since half a pair has no UTF-8 form.
        if (s.at(i).isHighSurrogate() && i + 1 < s.size())
            one += s.at(++i);
        const QByteArray bytes = one.toUtf8();
        // Flushes before the character that would not fit. Thirty "č" of two bytes each make two
        // words: after 22 the chunk holds 44 bytes, the next would make 46, so the remaining 8 go
        // into the second word.
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
    }
    flush();
    return result;
}

void check(const Account& account, const Message& message)
{
    // Called for its exceptions only; send calls it again to get the converted name.
    checkedHost(account.host);
    if (account.port < 1 || account.port > 65535)
        inputFault(QStringLiteral("Neplatný port SMTP servera: %1.").arg(account.port));
    if (account.user.isEmpty())
        inputFault(QStringLiteral("Nie je zadané používateľské meno pre SMTP server."));
    if (message.from.trimmed().isEmpty())
        inputFault(QStringLiteral("Nie je zadaná adresa odosielateľa."));
    // The sender is judged without the blanks around it, just as send uses it; the recipients
    // below are taken as they are, so a blank around one is a fault.
    if (const QString f = addressFault(message.from.trimmed()); !f.isEmpty())
        inputFault(QStringLiteral("Neplatná adresa odosielateľa %1: %2.").arg(quoted(message.from), f));
    if (message.recipients.isEmpty())
        inputFault(QStringLiteral("Nie je zadaný žiadny príjemca."));
    for (const QString& r : message.recipients)
        if (const QString f = addressFault(r); !f.isEmpty())
            inputFault(QStringLiteral("Neplatná adresa príjemcu %1: %2.").arg(quoted(r), f));
    if (!message.attachment.isEmpty())
        checkAttachmentName(message.attachment);
}

// Blocks until the mail is accepted or has failed; returning normally means success, and failures
// leave as exceptions.
void send(const Account& account, const Message& message, const CancelCheck& cancelled)
{
    // Everything is checked before a byte goes out.
    check(account, message);
    const QByteArray host = checkedHost(account.host);
    QByteArray attachment;
    if (!message.attachment.isEmpty())
        attachment = readAttachment(message.attachment);

    initCurl();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw Error(QStringLiteral("Odoslanie e-mailu zlyhalo: knižnicu curl nemožno inicializovať."),
                    Error::Kind::Other);
    CURL* c = curl.get();
    const QByteArray from = message.from.trimmed().toUtf8();

    std::unique_ptr<curl_slist, SlistDeleter> rcpt;
    for (const QString& r : message.recipients)
        append(rcpt, r.toUtf8());

    // The Message-ID gets the sender's domain in its ASCII form; check has made sure that there is
    // exactly one "@" with text after it. If the domain can't be converted, the server's name
    // stands in.
    QByteArray domain = QUrl::toAce(QString::fromUtf8(from.mid(from.indexOf('@') + 1)));
    if (domain.isEmpty())
        domain = host;
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    // curl_slist_append copies its text, so these temporaries may go at once. The line breaks are
    // curl's to add: check and encodedSubject keep them out of the addresses and the subject,
    // where they would start a new header.
    append(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    append(headers, "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" + domain
                        + ">");
    append(headers, "From: " + from);
    append(headers, "To: " + message.recipients.join(QStringLiteral(", ")).toUtf8());
    append(headers, "Subject: " + encodedSubject(message.subject));

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
    curl_mimepart* textPart = curl_mime_addpart(mime.get());
    // Mail lines end with CRLF, the last one too; an empty list of lines still gives a body of one
    // empty line.
    const QByteArray body = message.bodyLines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    // curl_mime_data copies the bytes. The length is passed explicitly, which matters most for the
    // attachment below: binary data may contain zero bytes.
    curl_mime_data(textPart, body.constData(), static_cast<size_t>(body.size()));
    curl_mime_type(textPart, "text/plain; charset=UTF-8");
    curl_mime_encoder(textPart, "quoted-printable");
    if (!message.attachment.isEmpty()) {
        curl_mimepart* file = curl_mime_addpart(mime.get());
        curl_mime_data(file, attachment.constData(), static_cast<size_t>(attachment.size()));
        curl_mime_filename(file, QFileInfo(message.attachment).fileName().toUtf8().constData());
        curl_mime_type(file, mimeType(message.attachment).constData());
        curl_mime_encoder(file, "base64");
    }

    Transfer transfer;
    transfer.cancelled = &cancelled;
    // Zeroed so that an untouched buffer reads as empty, which the error path relies on.
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray url = "smtp://" + host + ":" + QByteArray::number(account.port);
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    // curl takes a path as bytes, so the name is converted to the file system's encoding.
    const QByteArray caFile = QFile::encodeName(account.caFile);

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // STARTTLS after EHLO, and nothing in the clear when the server has none.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // A lower bound only: newer versions are still negotiated when both sides have them.
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    // The first option checks the chain of the certificate, the second that it belongs to this
    // host; either one alone would accept a wrong server.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!account.caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    // curl copies strings given to setopt, but not these lists or the MIME tree: they must stay
    // alive until the transfer is over.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(account.connectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(account.replyTimeoutSeconds));
    // Less than one byte per second over the whole reply timeout ends the transfer, so a stalled
    // upload doesn't hang for good; it arrives as CURLE_OPERATION_TIMEDOUT.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(account.replyTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    // The debug callback is only called in verbose mode; with it set, curl hands the trace to
    // onDebug instead of writing it to stderr.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &transfer);
    // Progress is off by default, and onProgress, and with it the cancel check, would never be
    // called.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_OK)
        return;
    if (code == CURLE_ABORTED_BY_CALLBACK)
        throw Error(QStringLiteral("Odosielanie e-mailu bolo prerušené."), Error::Kind::Cancelled);

    // The buffer holds the more exact text when curl has filled it; otherwise the general text for
    // the code is used.
    QString technical = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code)).trimmed();
    long reply = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
    // Only a refusal is quoted: after a timeout, say, the last reply may be a harmless 250 that
    // would mislead.
    if (reply >= 400 && !transfer.lastReply.isEmpty())
        technical += QStringLiteral("; odpoveď servera: ") + QString::fromUtf8(transfer.lastReply);
    // The probe costs another connection with its own timeouts, so the code is tested first and
    // the probe runs after a failed handshake only.
    const bool oldTls = code == CURLE_SSL_CONNECT_ERROR && connectsOnlyWithOldTls(url, account, caFile);
    throw Error(failureText(code, reply, account, account.host.trimmed(), oldTls)
                    + QStringLiteral("\nTechnické údaje: ") + technical,
                kindOf(code));
}

} // namespace mail
