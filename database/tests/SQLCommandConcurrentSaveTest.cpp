/*
 * Runs two saver processes at once against one year database and compares what they report with
 * what the database then holds. The test empties the journal, starts both processes, and turns
 * their output into SaverResult values with collect(); the maps of entry number to ID are then
 * checked row by row. Both processes must be started before either is collected, since collect()
 * blocks until its process ends and the saves would otherwise not overlap.
 */
#include "SQLCommandU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "YearDbFixture.h"
#include "WaitLimit.h"

#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

constexpr int kEntries = 300;

struct SaverResult {
    // Stays -1 unless the process ended normally, so a crash cannot pass for the 0 the test
    // expects.
    int exitCode = -1;
    QHash<int, qint64> saved; // entry number -> ID the saver was given
    QStringList failures;
};

SaverResult collect(QProcess& p)
{
    SaverResult r;
    EXPECT_TRUE(p.waitForFinished(testsupport::kWaitLimitMs)) << "the saver did not finish";
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char(' '));
        // A line such as "saved 12 57" records entry 12 under ID 57. Other output is kept as a
        // failure, which makes the test fail and shows the text.
        if (parts.value(0) == QLatin1String("saved") && parts.size() == 3)
            r.saved.insert(parts[1].toInt(), parts[2].toLongLong());
        else
            r.failures << line;
    }
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (!err.isEmpty())
        r.failures << err;
    return r;
}

} // namespace

// Two users save new journal entries into one year database at the same
// time; every entry either of them was told is saved must be there, under
// the ID it was given and with its own description.
TEST(ConcurrentSave, TwoProcessesSavingNewEntriesKeepEveryEntry)
{
    testsupport::YearDb year;
    // The comparison gives 1 for ID 3 and 0 for the other rows, so the flag ends up set on that
    // row alone.
    year.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 3)"));
    year.exec(QStringLiteral("DELETE FROM tbUctovDennik"));

    const QStringList markers{QStringLiteral("A"), QStringLiteral("B")};
    QProcess savers[2];
    for (int i = 0; i < 2; ++i)
        savers[i].start(QStringLiteral(JOURNAL_SAVER_PATH),
                        {year.databasePath(), QString::number(kEntries), markers[i]});
    for (QProcess& p : savers)
        ASSERT_TRUE(p.waitForStarted(testsupport::kWaitLimitMs)) << p.errorString().toStdString();
    const SaverResult results[2] = {collect(savers[0]), collect(savers[1])};

    QSet<qint64> allIds;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(markers[i].toStdString());
        EXPECT_EQ(results[i].exitCode, 0) << results[i].failures.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(results[i].failures.isEmpty()) << results[i].failures.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(results[i].saved.size(), kEntries);
        // Each entry the saver counted is under its ID with its own text: none rewritten.
        for (auto it = results[i].saved.constBegin(); it != results[i].saved.constEnd(); ++it) {
            EXPECT_EQ(year.cell(QStringLiteral("tbUctovDennik"), it.value(), QStringLiteral("Popis")).toString(),
                      QStringLiteral("%1-%2").arg(markers[i]).arg(it.key()));
            allIds.insert(it.value());
        }
    }
    // An ID handed to both savers would be held once in the set, leaving fewer than 600.
    EXPECT_EQ(allIds.size(), 2 * kEntries);
    EXPECT_EQ(year.value(QStringLiteral("SELECT count(*) FROM tbUctovDennik")).toInt(), 2 * kEntries);
    EXPECT_EQ(year.value(QStringLiteral("SELECT count(DISTINCT ID) FROM tbUctovDennik")).toInt(), 2 * kEntries);
    for (const QString& m : markers)
        EXPECT_EQ(year.value(QStringLiteral("SELECT count(DISTINCT Popis) FROM tbUctovDennik WHERE Popis LIKE ?"),
                             {m + QStringLiteral("-%")})
                      .toInt(),
                  kEntries)
            << m.toStdString();
}
