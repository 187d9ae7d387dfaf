#pragma once
#include "PlatformErrors.h"

#include <QString>
#include <QStringList>

#include <functional>

// Sending one e-mail over SMTP (libcurl): STARTTLS required, TLS 1.2 or
// later, the server's certificate and name verified.
namespace mail {

// A mail could not be sent. The message says in Slovak what happened and
// what to do, then, after "Technické údaje: ", curl's text and the server's
// last reply; nothing of the login.
class Error : public platform::PlainException {
public:
    enum class Kind { Input, Attachment, Connection, Login, Cancelled, Other };

    Error(const QString& message, Kind kind) : PlainException(message), kind_(kind) {}
    QString className() const override { return QStringLiteral("EMailError"); }
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

struct Account {
    QString host;
    int port = 587;
    QString user;
    QString password;
    // A PEM file of the CA to trust instead of the system's store; empty:
    // the system's store.
    QString caFile;
    int connectTimeoutSeconds = 30;
    // The longest wait for a reply of the server or a stalled transfer.
    int replyTimeoutSeconds = 60;
};

struct Message {
    QString from;
    QStringList recipients;
    QString subject;
    QStringList bodyLines;
    // Full path of the one file attached; empty: none.
    QString attachment;
};

// Asked while the mail is on its way (on the sending thread); true stops it.
using CancelCheck = std::function<bool()>;

// Sends the message. Throws Error: bad input (named, nothing sent), the
// attachment gone or unreadable (the file named, nothing sent), or what the
// connection, the server or the cancel check ended it with.
void send(const Account& account, const Message& message, const CancelCheck& cancelled = {});
// The checks of the input that send makes first: the account, the addresses
// and the attachment's name (a control character there is refused: the name
// goes into a header), not the attachment's file; throws Error of kind Input.
void check(const Account& account, const Message& message);

// The addresses of a list separated by commas, blanks around them dropped,
// empty entries left out.
QStringList splitAddresses(const QString& list);
// Empty when the address is one we send to: one "@" with text on both
// sides, no blank, line break or other control character, no '<' or '>';
// else what is wrong with it (Slovak, for the user).
QString addressFault(const QString& address);
// The subject's line breaks as blanks, encoded as RFC 2047 words when it is
// not plain ASCII.
QByteArray encodedSubject(const QString& subject);

} // namespace mail
