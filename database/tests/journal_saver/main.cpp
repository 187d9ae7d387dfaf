// journal_saver <year database> <count> <marker>
//
// Saves <count> new journal entries, each in its own transaction, through the
// catalogue's save of a new row. Entry i has the description "<marker>-<i>".
// Prints "saved <i> <ID>" for every entry whose transaction committed. A busy
// database is retried a few times; an entry that still fails is reported as
// "failed <i> <reason>" and the exit code is 1.
#include "DbConnection.h"
#include "DbError.h"
#include "SQLCommandU.h"
#include "WaitLimit.h"
#include "YearSchemaU.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTextStream>


int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        QTextStream(stderr) << "usage: journal_saver <database> <count> <marker>\n";
        return 2;
    }
    const int count = args.at(2).toInt();
    const QString marker = args.at(3);
    QTextStream out(stdout);

    yearschema::registerYearDbFunctions(); // the turnover triggers round with RoundD
    int failures = 0;
    try {
        db::Connection conn(args.at(1));
        const CSQLCommand& sql = CSQLCommand::instance();
        for (int i = 0; i < count; ++i) {
            const db::Script save{sql.getInsertIntoUctovDennik(
                QString(), QStringLiteral("77"), QString::number(i + 1), QStringLiteral("05.03.2024"),
                QStringLiteral("%1-%2").arg(marker).arg(i), {}, {}, {}, {}, QStringLiteral("1.25"), {}, {}, {}, {}, {},
                {}, {}, {}, QStringLiteral("0"), {}, QStringLiteral("False"))};
            QString reason;
            // Busy (each try waits the connection's busy timeout) until the
            // other writer lets go, however loaded the machine is.
            const QDeadlineTimer limit(testsupport::kWaitLimitMs);
            for (;;) {
                try {
                    conn.runScript(save);
                    out << "saved " << i << ' ' << conn.lastInsertRowId() << '\n';
                    reason.clear();
                    break;
                } catch (const db::Error& e) {
                    reason = e.engineMessage();
                    if (!e.isBusy() || limit.hasExpired())
                        break;
                }
            }
            if (!reason.isEmpty()) {
                out << "failed " << i << ' ' << reason << '\n';
                ++failures;
            }
        }
    } catch (const std::exception& e) {
        QTextStream(stderr) << e.what() << '\n';
        return 1;
    }
    out.flush();
    return failures == 0 ? 0 : 1;
}
