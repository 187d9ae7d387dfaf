#pragma once
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>

#include <memory>

namespace mailtest {

// An SMTP server for one test: Debian's Python with aiosmtpd, listening on
// 127.0.0.1 on a free port, its CA and certificate made by openssl in the
// given folder. Ended by its process id when the object goes.
class SmtpTestServer {
public:
    enum class Mode {
        StartTls,   // STARTTLS required, AUTH only after it
        OldTls,     // as StartTls, but TLS 1.0 and 1.1 only
        NoStartTls, // no STARTTLS offered
        Silent,     // accepts connections, never answers
    };

    static constexpr const char* kUser = "uctovnik@firma.sk";
    static constexpr const char* kPassword = "Tajné heslo 7";

    SmtpTestServer(const QString& folder, Mode mode = Mode::StartTls);
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    // Empty when it runs; else why not.
    QString failure() const { return failure_; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return port_; }
    // The PEM file of the CA that signed the server's certificate.
    QString caFile() const;
    // The messages accepted so far, oldest first.
    QList<QJsonObject> messages() const;

private:
    QString folder_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    QString failure_;
};

// A port on 127.0.0.1 where nothing listens.
int closedPort();
// Runs a program to its end; its output when it fails, else empty.
QString runTool(const QString& program, const QStringList& args, const QString& folder);

} // namespace mailtest
