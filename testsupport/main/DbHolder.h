#pragma once
#include "WaitLimit.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// Another copy of the program working in a database file: the helper
// db_holder (its path given by the test's build) in a process of its own,
// holding the file open on one connection from start() until finish(), and
// running the SQL a test sends it there; or holding an organisation's lock
// file as a copy of the program or a restore does (see its usage).
class DbHolder {
public:
    explicit DbHolder(QString helper)
        : helper_(std::move(helper))
    {
    }
    ~DbHolder() { finish(); }
    DbHolder(const DbHolder&) = delete;
    DbHolder& operator=(const DbHolder&) = delete;

    // "open" once the file is open and read; otherwise what went wrong.
    QString start(const QString& database) { return startWith({database}); }

    // The helper started with these arguments (its options, then the
    // database): its first line.
    QString startWith(const QStringList& arguments)
    {
        process_.start(helper_, arguments);
        if (!process_.waitForStarted(kWaitLimitMs))
            return QStringLiteral("not started: ") + process_.errorString();
        return answer();
    }

    // The next line the helper prints, waited for.
    QString nextLine() { return answer(); }

    // One line of SQL run on the helper's connection: "ok" or "error <message>".
    QString run(const QString& sql)
    {
        process_.write(sql.toUtf8() + '\n');
        return answer();
    }

    // Closes the connection and ends the process: true when it ended well.
    bool finish()
    {
        if (process_.state() == QProcess::NotRunning)
            return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(kWaitLimitMs)) {
            process_.kill();
            process_.waitForFinished(kWaitLimitMs);
            return false;
        }
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }

private:
    QString answer()
    {
        while (!process_.canReadLine()) {
            if (process_.state() == QProcess::NotRunning || !process_.waitForReadyRead(kWaitLimitMs))
                return QStringLiteral("no answer: ") + QString::fromUtf8(process_.readAllStandardError());
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    QString helper_;
    QProcess process_;
};

} // namespace testsupport
