/*
 * Runs a Python SMTP server as a child process for one test, with a CA and server certificate made
 * fresh by openssl. The folder is the channel between the two sides: the constructor writes the
 * certificates there, starts the script on it and waits for a port file, and messages() later
 * reads the JSON files found below it. Each step runs only if the one before it succeeded, and the
 * first error stays in failure_, so check failure() before using port(). Give each server a folder
 * of its own, since a port file left by an earlier one could be read as this one's.
 */
#include "SmtpTestServer.h"
#include "WaitLimit.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTcpServer>

namespace mailtest {

namespace {

QString script()
{
    // The macro has to be a quoted string literal, because it is joined to the file name at
    // compile time.
    return QStringLiteral(MARLIT_MAIL_TESTSERVER_DIR "/smtp_test_server.py");
}

// A CA and a server certificate for 127.0.0.1 signed by it.
QString makeCertificates(const QString& folder)
{
    // Clients compare the address they connect to with the certificate's subjectAltName. host()
    // returns an IP address, so an IP entry is needed and the DNS name alone would not match.
    const QString ext = QDir(folder).filePath(QStringLiteral("server.ext"));
    QFile f(ext);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + ext;
    f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n");
    // Closing flushes the text to disk before the signing step below reads it.
    f.close();
    const QString openssl = QStringLiteral("openssl");
    // Shared by both key-making calls: a new P-256 key, left unencrypted by -nodes so that openssl
    // does not stop to ask for a passphrase.
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // The file names are relative and resolve because runTool() uses folder as the working
    // directory. From here on e stays empty while all goes well, and the first error skips the
    // remaining steps.
    QString e = runTool(openssl,
                        QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
                            + QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                                          QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                                          QStringLiteral("-subj"), QStringLiteral("/CN=Mail Test CA")},
                        folder);
    if (e.isEmpty())
        e = runTool(openssl,
                    QStringList{QStringLiteral("req")} + ec
                        + QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                                      QStringLiteral("server.csr"), QStringLiteral("-subj"),
                                      QStringLiteral("/CN=127.0.0.1")},
                    folder);
    // Signing a request does not take over extensions by itself, so the subjectAltName comes in
    // through -extfile. -CAcreateserial makes the serial number file that a new CA does not have
    // yet.
    if (e.isEmpty())
        e = runTool(openssl,
                    {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
                     QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                     QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), QStringLiteral("server.pem"),
                     QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                     QStringLiteral("server.ext")},
                    folder);
    return e;
}

} // namespace

// An empty result means success, and the program's output is then dropped. A program that cannot
// start, runs out of time, crashes or exits with another code than 0 gives its command line, Qt's
// error text and its merged output.
QString runTool(const QString& program, const QStringList& args, const QString& folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(testsupport::kWaitLimitMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ")
            + p.errorString() + QLatin1Char(' ') + QString::fromUtf8(p.readAll());
    return QString();
}

SmtpTestServer::SmtpTestServer(const QString& folder, Mode mode) : folder_(folder)
{
    QDir().mkpath(folder_);
    // Needs the folder from the line above, both for writing server.ext and as openssl's working
    // directory.
    failure_ = makeCertificates(folder_);
    if (!failure_.isEmpty())
        return;
    // Silent is the fall-through case, so a new Mode value would also start the server as silent
    // until it gets a branch of its own here.
    const QString modeName = mode == Mode::StartTls ? QStringLiteral("starttls")
        : mode == Mode::OldTls                      ? QStringLiteral("oldtls")
        : mode == Mode::NoStartTls                  ? QStringLiteral("plain")
                                                    : QStringLiteral("silent");
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The absolute path picks the system's Python whatever PATH says, for instance inside a
    // virtual environment.
    process_->start(QStringLiteral("/usr/bin/python3"),
                    {script(), modeName, folder_, QString::fromUtf8(kUser), QString::fromUtf8(kPassword)});
    if (!process_->waitForStarted(testsupport::kWaitLimitMs)) {
        failure_ = QStringLiteral("python3: ") + process_->errorString();
        return;
    }
    // Started when its port file is there (written whole, then renamed), or
    // failed when it has ended: waited for, however loaded the machine is.
    const QDeadlineTimer limit(testsupport::kWaitLimitMs);
    QFile portFile(QDir(folder_).filePath(QStringLiteral("port")));
    while (!limit.hasExpired()) {
        // Opening fails until the file exists, and the same QFile can then be tried again in the
        // next round.
        if (portFile.open(QIODevice::ReadOnly)) {
            port_ = portFile.readAll().trimmed().toInt();
            return;
        }
        // The state is asked first because waitForFinished() returns false at once for a process
        // that has already ended, and the loop would then spin until the limit. For a running one
        // the call is the 20 ms pause between two looks.
        if (process_->state() == QProcess::NotRunning || process_->waitForFinished(20)) {
            failure_ = QStringLiteral("the SMTP test server ended at once");
            return;
        }
    }
    failure_ = QStringLiteral("the SMTP test server did not start");
}

SmtpTestServer::~SmtpTestServer()
{
    // process_ is null when the certificates failed. The wait after the kill reaps the child
    // before the QProcess goes.
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(testsupport::kWaitLimitMs);
    }
}

QString SmtpTestServer::caFile() const
{
    return QDir(folder_).filePath(QStringLiteral("ca.pem"));
}

QList<QJsonObject> SmtpTestServer::messages() const
{
    QList<QJsonObject> result;
    QDir dir(QDir(folder_).filePath(QStringLiteral("messages")));
    // Oldest first holds only while the file names sort in order of arrival. The sort is by text,
    // so 10.json would come before 2.json, but 0002.json before 0010.json. A folder that does not
    // exist gives an empty list.
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        // A file that opens but holds no JSON object still adds an empty object, so the list's
        // length counts the files read.
        if (f.open(QIODevice::ReadOnly))
            result << QJsonDocument::fromJson(f.readAll()).object();
    }
    return result;
}

int closedPort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port. It must be read before close(), after which
    // serverPort() returns 0. Nothing reserves the port afterwards, so ask for it shortly before
    // use.
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace mailtest
