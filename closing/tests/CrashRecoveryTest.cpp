// Kill-and-restart trials: a helper process makes one kind of database and is
// killed at a chosen write; whatever it leaves must not stand in the way of
// the next start, and the next attempt must make the database.

#include "ProgressCreateNewDBU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "TableDef.h"
#include "TempProgramFolder.h"
#include "TemplateDatabaseU.h"
#include "TemplateSeedData.h"
#include "YearSchemaU.h"
#include "WaitLimit.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#ifndef CLOSING_CRASH_HELPER
#error "CLOSING_CRASH_HELPER must name the helper executable"
#endif

namespace {

// Selects in the fixture which file is the target, how it is prepared, how it is checked and how
// the next start remakes it. MissingTemplate and StaleTemplate share a target and a helper kind;
// they differ only in what prepare() leaves at that target before an attempt.
enum class Kind { Users, Master, Year, MissingTemplate, StaleTemplate };

// One parameter of the suite: name becomes the test's suffix, kind steers the fixture in this
// process, and helperKind is the word passed to the helper on its command line.
struct KillCase {
    const char* name;
    Kind kind;
    const char* helperKind;
};

void PrintTo(const KillCase& c, std::ostream* os)
{
    *os << c.name;
}

// The defaults describe a run that did not end by itself: neither killed nor exit code 0, so both
// the kill check and the success check fail on it.
struct HelperRun {
    bool killed = false;
    int exitCode = -1;
    long writePoints = -1; // printed by a run that ends
    QString errors;
};

// Runs the helper once in the given folder. With killAt 0 it runs to its end and prints how many
// write points it passed; with n it is to be killed at the n-th.
HelperRun runCrashHelper(const QString& programFolder, const char* kind, long killAt)
{
    QProcess process;
    process.setWorkingDirectory(programFolder);
    process.start(QStringLiteral(CLOSING_CRASH_HELPER), {QString::fromLatin1(kind), QString::number(killAt)});
    HelperRun run;
    // waitForFinished is also false when the helper could not be started, so that case ends here
    // too, with the same text.
    if (!process.waitForFinished(testsupport::kWaitLimitMs)) {
        process.kill();
        process.waitForFinished(testsupport::kWaitLimitMs);
        run.errors = QStringLiteral("the helper did not end");
        return run;
    }
    // Qt reports CrashExit for a process that was killed; a helper that merely ends with an error
    // code is a normal exit and does not count as killed.
    run.killed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    // A killed run leaves no number on its output, and toLong would give 0 for that; ok keeps such
    // a run at -1, apart from a real count.
    bool ok = false;
    const long points = process.readAllStandardOutput().trimmed().toLong(&ok);
    run.writePoints = ok ? points : -1;
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A year template made before the current seed rows: one seed row fewer.
void buildOlderYearTemplate(db::Connection& conn)
{
    yearschema::buildYearDatabase(conn);
    conn.exec(QStringLiteral("DELETE FROM tbDanUrad WHERE ID = 1"));
}

QStringList temporaryFilesBelow(const QString& folder)
{
    QStringList found;
    // Hidden files are listed too, and the match is on ".tmp" anywhere in the path, so side files
    // such as "x.add.tmp-wal" count as leftovers as well.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.contains(QLatin1String(".tmp")))
            found << file;
    }
    return found;
}

// Every point while there are few; else the first and last ones (the
// opening writes, the journal switch and the rename) and some in between.
QList<long> killPoints(long total)
{
    // Up to 18 points are all tried. With 40 the list is 1 to 6, then 6 + i * 28 / 7 = 10, 14, 18,
    // 22, 26, 30, then 35 to 40. Multiplying before dividing spreads the middle ones evenly; from
    // 19 points on the three groups do not overlap.
    QList<long> points;
    constexpr long kEdge = 6;
    if (total <= 3 * kEdge) {
        for (long n = 1; n <= total; ++n)
            points << n;
        return points;
    }
    for (long n = 1; n <= kEdge; ++n)
        points << n;
    for (long i = 1; i <= kEdge; ++i)
        points << kEdge + i * (total - 2 * kEdge) / (kEdge + 1);
    for (long n = total - kEdge + 1; n <= total; ++n)
        points << n;
    return points;
}

class KillAndRestart : public ::testing::TestWithParam<KillCase> {
protected:
    // Declared before cwd, which is built from its path; destruction runs the other way round, so
    // cwd goes before the folder does.
    testsupport::TempProgramFolder folder;
    testsupport::CurrentFolder cwd{folder.path()};
    ui::ScriptedMessages scripted;
    CGlobalVar& g = CGlobalVar::instance();

    void SetUp() override
    {
        g.setTxtIco(QStringLiteral("12345678"));
        // The pause is a static setting of the class, not of this fixture, so TearDown has to set
        // it again for the tests that follow.
        TProgressCreateNewDB::setMasterStepPause(0);
        // The copies start from current templates, as they do after the
        // first database of a program folder.
        if (kind() == Kind::Year)
            templatedb::ensureTemplate(templatedb::yearTemplateFilePath(), templatedb::TemplateKind::Year);
        // prepare() removes the target only, so a template made here stays for all runs of the
        // test, and the write points counted in the whole run still fit the killed ones.
        if (kind() == Kind::Master)
            templatedb::ensureTemplate(templatedb::masterTemplateFilePath(), templatedb::TemplateKind::Master);
    }
    void TearDown() override
    {
        TProgressCreateNewDB::setMasterStepPause(300);
        g.setTxtIco(QString());
    }

    Kind kind() const { return GetParam().kind; }

    // The file whose presence decides everything after a kill. For both template kinds it is the
    // template "Default" itself, not a database made from it.
    QString target() const
    {
        switch (kind()) {
        case Kind::Users: return g.getDbUsersFilePath();
        case Kind::Master: return g.getMasterDBFilePath();
        case Kind::Year: return g.getYearDBFilePath(QStringLiteral("2024"));
        case Kind::MissingTemplate:
        case Kind::StaleTemplate: return templatedb::templateFilePath(QStringLiteral("Default"));
        }
        // Reached only by a value outside the enumeration; the switch has no default, so that a
        // compiler can warn about a new Kind left out here.
        return QString();
    }

    // The state before each attempt.
    void prepare() const
    {
        // Each attempt starts without the target, since an existing file would change what the
        // helper does. Only the stale kind then gets a file back, the older template.
        removeDatabaseFiles(target());
        if (kind() == Kind::StaleTemplate)
            templatedb::makeTemplateFile(target(), buildOlderYearTemplate);
    }

    HelperRun runHelper(long killAt) const { return runCrashHelper(folder.path(), GetParam().helperKind, killAt); }

    // What a later start opens: a complete database of the kind.
    void expectComplete(const QString& file) const
    {
        SCOPED_TRACE(file.toStdString());
        db::Connection conn(file, db::OpenMode::ReadOnly);
        {
            // quick_check answers with the single row "ok" for a sound database. The block ends
            // the query before the connection is used further.
            db::Query check(conn, QStringLiteral("PRAGMA quick_check"));
            ASSERT_TRUE(check.next());
            EXPECT_EQ(check.asString(0), QStringLiteral("ok"));
        }
        EXPECT_TRUE(conn.indexesCurrent());
        const QStringList tables = conn.tables();
        // A query without rows gives an invalid value, which turns into 0 or an empty string, so a
        // missing row fails the comparisons below instead of passing unseen.
        const auto scalar = [&conn](const QString& sql) {
            db::Query q(conn, sql);
            return q.next() ? q.value(0) : QVariant();
        };
        switch (kind()) {
        case Kind::Users:
            EXPECT_EQ(tables, QStringList{QStringLiteral("tbUserAccount")});
            // The table list says nothing about indexes, so the index on the name is looked up
            // separately; a file with the table but without it is half made.
            EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'index' "
                                            "AND name = 'tbUserAccount_Name'"))
                          .toInt(),
                      1);
            break;
        case Kind::Master:
            EXPECT_EQ(tables, (QStringList{QStringLiteral("UctRok"), QStringLiteral("tbZakladParam")}));
            break;
        case Kind::Year:
            EXPECT_EQ(tables.size(), yearschema::tableDefs().size());
            // A bare copy of the template has the same tables. The organisation and the year show
            // that the steps after the copy were done before the file got its final name.
            EXPECT_EQ(scalar(QStringLiteral("SELECT Ico FROM tbOrg")).toString(), QStringLiteral("12345678"));
            EXPECT_EQ(scalar(QStringLiteral("SELECT UctRok FROM tbUctObdRok")).toInt(), 2024);
            break;
        case Kind::MissingTemplate:
        case Kind::StaleTemplate:
            EXPECT_EQ(tables.size(), yearschema::tableDefs().size());
            // One row is enough, because after a kill the stale template may still be in place,
            // and it lacks a seed row by design.
            EXPECT_GE(scalar(QStringLiteral("SELECT count(*) FROM tbDanUrad")).toInt(), 1);
            break;
        }
    }

    // The next start makes what is missing (and remakes a stale template).
    void retry() const
    {
        // Taken before anything is made: a late kill can leave the finished file at its final
        // name. Then createUsersDatabase must answer false, and the master and year creations are
        // skipped, as they refuse an existing database.
        const bool present = QFileInfo::exists(target());
        switch (kind()) {
        case Kind::Users:
            EXPECT_EQ(createUsersDatabase(target()), !present);
            break;
        case Kind::Master:
            if (!present)
                EXPECT_TRUE(TProgressCreateNewDB::createDatabase(nullptr, QStringLiteral("Master"), QString()));
            break;
        case Kind::Year:
            if (!present)
                EXPECT_TRUE(TProgressCreateNewDB::createDatabase(nullptr, QStringLiteral("UctDB"),
                                                                 QStringLiteral("2024")));
            break;
        case Kind::MissingTemplate:
        case Kind::StaleTemplate:
            // The first result is left open, since the kill may have come before or after the new
            // template took its place. The second call must answer false: the template now counts
            // as current and nothing is remade.
            templatedb::ensureTemplate(target(), templatedb::TemplateKind::Year);
            EXPECT_FALSE(templatedb::ensureTemplate(target(), templatedb::TemplateKind::Year));
            EXPECT_EQ(db::Connection(target(), db::OpenMode::ReadOnly).tables().size(),
                      yearschema::tableDefs().size());
            break;
        }
        expectComplete(target());
        // Whatever temporary file the killed helper left must be gone by now, not only the one of
        // this attempt.
        EXPECT_EQ(temporaryFilesBelow(folder.path()), QStringList());
    }
};

} // namespace

// An undisturbed run first counts the write points; then each chosen point gets a fresh start, a
// kill, a look at what was left and a retry in this process.
TEST_P(KillAndRestart, AKillAtAnyWriteLeavesNoHalfMadeDatabaseAndTheRetryMakesIt)
{
    prepare();
    const HelperRun whole = runHelper(0);
    ASSERT_FALSE(whole.killed);
    ASSERT_EQ(whole.exitCode, 0) << whole.errors.toStdString();
    // With no write points the loop below would have nothing to kill and the test would pass
    // without trying anything.
    ASSERT_GT(whole.writePoints, 0);
    expectComplete(target());

    for (const long n : killPoints(whole.writePoints)) {
        SCOPED_TRACE("killed at write point " + std::to_string(n) + " of " + std::to_string(whole.writePoints));
        prepare();
        const HelperRun run = runHelper(n);
        ASSERT_TRUE(run.killed) << run.errors.toStdString();
        if (kind() == Kind::StaleTemplate)
            ASSERT_TRUE(QFileInfo::exists(target())); // the old one or the new one, never none
        // A target that is absent is fine here, one that is present must be complete; there is no
        // third outcome.
        if (QFileInfo::exists(target()))
            expectComplete(target());
        retry();
        // An ASSERT inside expectComplete() or retry() leaves only that function, so the loop has
        // to ask for failures itself.
        if (HasFatalFailure() || HasFailure())
            return; // one point's failures say enough
    }

    // One past the last point: the run ends.
    prepare();
    // Shows that the count was exact: a kill set one beyond it is never reached.
    const HelperRun last = runHelper(whole.writePoints + 1);
    EXPECT_FALSE(last.killed);
    EXPECT_EQ(last.exitCode, 0) << last.errors.toStdString();
    expectComplete(target());
}

TEST(TemplatesInUse, AnotherProcessTakesCurrentTemplatesAsTheyAre)
{
    // The helper learns the fingerprints in its own process; templates this
    // process made must count as current there, read and never rewritten.
    testsupport::TempProgramFolder folder;
    testsupport::CurrentFolder cwd{folder.path()};
    CGlobalVar::instance().setTxtIco(QStringLiteral("12345678"));
    templatedb::ensureTemplateDatabases();
    const QStringList templates{templatedb::yearTemplateFilePath(), templatedb::masterTemplateFilePath()};
    QList<QByteArray> bytes;
    // The times are kept beside the bytes because a rewrite with the same content would show only
    // there.
    QList<QDateTime> modified;
    for (const QString& file : templates) {
        bytes << bytesOf(file);
        modified << QFileInfo(file).lastModified();
    }

    // The kinds run one after another in the same folder, so the templates must come through all
    // three unchanged.
    for (const char* kind : {"master", "year", "template"}) {
        SCOPED_TRACE(kind);
        const HelperRun run = runCrashHelper(folder.path(), kind, 0);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    }
    for (int i = 0; i < templates.size(); ++i) {
        SCOPED_TRACE(templates[i].toStdString());
        EXPECT_EQ(bytesOf(templates[i]), bytes[i]);
        EXPECT_EQ(QFileInfo(templates[i]).lastModified(), modified[i]);
    }
    CGlobalVar::instance().setTxtIco(QString());
}

INSTANTIATE_TEST_SUITE_P(, KillAndRestart,
                         ::testing::Values(KillCase{"Users", Kind::Users, "users"},
                                           KillCase{"Master", Kind::Master, "master"},
                                           KillCase{"YearFromTemplate", Kind::Year, "year"},
                                           KillCase{"MissingTemplate", Kind::MissingTemplate, "template"},
                                           KillCase{"StaleTemplate", Kind::StaleTemplate, "template"}),
                         [](const ::testing::TestParamInfo<KillCase>& info) {
                             // The names are letters only, as gtest requires of a suffix, and
                             // differ from each other; the two template cases could not be told
                             // apart by their helper kind.
                             return std::string(info.param.name);
                         });
