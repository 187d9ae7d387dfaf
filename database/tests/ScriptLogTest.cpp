// The script log "transactionText.txt": each script with its outcome once it
// is known, the owner's only, rotated by size, never an entry cut.
#include "DataModuleTestSupport.h"

#include "DataModuleSupport.h"
#include "DataModule_Ads.h"
#include "DbError.h"
#include "DbTransaction.h"
#include "FileModes.h"
#include "OsUser.h"
#include "PlatformErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRegularExpression>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The name is bound, not spliced into the SQL, so a quote in it needs no escaping here. A null
// QVariant becomes NULL, which the NOT NULL rule on Nazov refuses; one test uses that to make a
// script fail.
db::Statement insertPartner(int id, const QVariant& name)
{
    return {"INSERT INTO tbPartner (ID, Nazov) VALUES (?, ?)", {id, name}};
}

// Builds the line the log should hold for insertPartner. The name goes in as given, so a caller
// must double its quotes itself: "O''Brien" here for a bound "O'Brien". The name is filled in
// last, so a percent sign with a digit inside it would not be taken for a placeholder.
QString insertLine(int id, const QString& name)
{
    return QStringLiteral("INSERT INTO tbPartner (ID, Nazov) VALUES (%1, '%2');\r\n").arg(id).arg(name);
}

class ScriptLogTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        path = makeDatabase(folder.filePath("a/WivoDB2024.add"), QString::fromLatin1(kYearTables));
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
        // module without a database.
        ASSERT_TRUE(dm.setConnectToDefDB(path, stADS_LOCAL, "", ""));
    }

    // Each entry's time replaced by "T", checked to be one.
    static QString withoutTimes(QString text)
    {
        // The multiline option lets the anchor match at each line start, so the header of every
        // entry is replaced and not just the first. "-- 2026-01-02 10:00:00.000 potvrdené" becomes
        // "-- T potvrdené"; a time in another shape stays as it is and makes the comparison with
        // the expected text fail.
        static const QRegularExpression time(QStringLiteral("^-- \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "),
                                             QRegularExpression::MultilineOption);
        return text.replace(time, QStringLiteral("-- T "));
    }
    QString logWithoutTimes() const { return withoutTimes(QString::fromUtf8(folder.readFile("transactionText.txt"))); }

    int partners() { return scalar(dm.getAdsConnection(), "SELECT count(*) FROM tbPartner").toInt(); }

    // Kept so that a test can reconnect the module or open a second connection to the same
    // database.
    QString path;
    TDM_AdsConn dm;
};

} // namespace

TEST_F(ScriptLogTest, ACommittedScriptIsLoggedOnceAsCommitted)
{
    EXPECT_TRUE(dm.adsConnExecute2(db::Script{insertPartner(1, "Prvý"), insertPartner(2, "O'Brien")}));
    // Two statements of one script share a single header line, and the bound quote comes out
    // doubled, so that the logged line is valid SQL.
    EXPECT_EQ(logWithoutTimes(), QStringLiteral("-- T potvrdené\r\n") + insertLine(1, "Prvý") + insertLine(2, "O''Brien"));
}

TEST_F(ScriptLogTest, AScriptRefusedByTheBusyTimeoutIsLoggedAsFailedWithTheEngineMessage)
{
    ShortLockWait shortWait;
    // The module reconnects while shortWait is alive, so its connection is opened under the short
    // wait instead of the one set up before it.
    dm.adsDisconnect();
    ASSERT_TRUE(dm.setConnectToDefDB(path, stADS_LOCAL, "", ""));
    db::Connection other(path);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without any row being written, so the
    // module's insert below meets a lock it cannot get.
    other.exec("BEGIN IMMEDIATE");

    try {
        dm.adsConnExecute2(insertPartner(1, "Prvý"));
        ADD_FAILURE() << "the locked database took the write";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.primaryCode(), 5 /* SQLITE_BUSY */);
        // The header carries the engine's own message, taken from the exception, so the test does
        // not depend on its wording.
        EXPECT_EQ(logWithoutTimes(), QStringLiteral("-- T zlyhalo: ") + e.engineMessage() + QStringLiteral("\r\n")
                                         + insertLine(1, "Prvý"));
    }
    EXPECT_FALSE(logWithoutTimes().contains(QStringLiteral("potvrdené")));
    other.exec("ROLLBACK");
    // The other connection has let go of its lock by now, and zero rows show that the refused
    // insert did not slip in later.
    EXPECT_EQ(partners(), 0);
}

TEST_F(ScriptLogTest, AScriptInsideAnOuterTransactionTakesItsOutcomeWhenItEnds)
{
    // One way for the outer transaction to end. The function gets the connection as well as the
    // transaction, because some endings nest a second transaction or close the connection. Both
    // scripts of a case must show the same outcome, and rowsAfter checks it against the table.
    struct Case {
        const char* name;
        std::function<void(db::Connection&, db::Transaction&)> end;
        const char* outcome;
        int rowsAfter;
    };
    const Case cases[] = {
        {"commit", [](db::Connection&, db::Transaction& t) { t.commit(); }, "potvrdené", 2},
        {"rollback", [](db::Connection&, db::Transaction& t) { t.rollback(); }, "vrátené späť", 0},
        {"an exception unwinds", [](db::Connection&, db::Transaction&) { throw std::runtime_error("stop"); },
         "vrátené späť", 0},
        {"a nested transaction commits, the outer rolls back",
         [](db::Connection& c, db::Transaction& t) {
             // The inner commit must not settle the waiting entries: the outer rollback still
             // undoes their rows, so an entry written here as committed would be wrong.
             db::Transaction inner(c);
             c.exec("UPDATE tbPartner SET Poznamka = 'x'");
             inner.commit();
             t.rollback();
         },
         "vrátené späť", 0},
        {"the connection closes", [](db::Connection& c, db::Transaction&) { c.close(); }, "vrátené späť", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case starts without a log; otherwise the entries of the case before would fail both
        // the check that nothing is written yet and the exact comparison.
        QFile::remove(folder.filePath("transactionText.txt"));
        // The reference is taken before a possible reconnect and used after it, so the loop relies
        // on the module reopening this same connection object.
        db::Connection& c = dm.getAdsConnection();
        if (!c.isOpen())
            ASSERT_TRUE(dm.setConnectToDefDB(path, stADS_LOCAL, "", ""));
        // This runs straight on the connection, not through adsConnExecute2, and leaves no entry:
        // the exact comparison below has no room for one.
        c.exec("DELETE FROM tbPartner");
        // The transaction lives inside the try block, so its destructor has run before the log is
        // read. In the exception case that destructor is what ends the transaction.
        try {
            db::Transaction outer(c);
            dm.adsConnExecute2(insertPartner(1, "Prvý"));
            dm.adsConnExecute2(insertPartner(2, "Druhý"));
            // Nothing is known yet, so nothing is written.
            EXPECT_FALSE(QFile::exists(folder.filePath("transactionText.txt")));
            k.end(c, outer);
        } catch (const std::runtime_error&) {
        }
        const QString header = QStringLiteral("-- T ") + QString::fromUtf8(k.outcome) + QStringLiteral("\r\n");
        // Each script has its own header, even though both outcomes became known at the same
        // moment, and the entries keep the order in which the scripts ran.
        EXPECT_EQ(logWithoutTimes(), header + insertLine(1, "Prvý") + header + insertLine(2, "Druhý"));
        // The case that closes the connection needs it open again before its rows can be counted.
        if (!c.isOpen())
            ASSERT_TRUE(dm.setConnectToDefDB(path, stADS_LOCAL, "", ""));
        EXPECT_EQ(partners(), k.rowsAfter);
    }
}

TEST_F(ScriptLogTest, AFailedScriptInsideACommittedTransactionStaysFailed)
{
    db::Connection& c = dm.getAdsConnection();
    db::Transaction outer(c);
    dm.adsConnExecute2(insertPartner(1, "Prvý"));
    EXPECT_THROW(dm.adsConnExecute2(insertPartner(2, QVariant())), db::Error);
    outer.commit();
    // The failed entry comes first although its script ran second. Its outcome was known at once,
    // while the first script had to wait for the commit.
    EXPECT_EQ(logWithoutTimes(), QStringLiteral("-- T zlyhalo: NOT NULL constraint failed: tbPartner.Nazov\r\n"
                                                "INSERT INTO tbPartner (ID, Nazov) VALUES (2, NULL);\r\n"
                                                "-- T potvrdené\r\n")
                                     + insertLine(1, "Prvý"));
    // The failure undid its own statement and not the outer transaction, so the first partner is
    // there after the commit.
    EXPECT_EQ(partners(), 1);
}

// Raw BEGIN/COMMIT is not reported: the entry is written, its outcome unknown,
// as soon as the connection is seen outside a transaction again.
TEST_F(ScriptLogTest, ATransactionEndedByRawCommitLeavesItsEntriesOutcomeUnknown)
{
    db::Connection& c = dm.getAdsConnection();
    c.exec("BEGIN");
    dm.adsConnExecute2(insertPartner(1, "Prvý"));
    c.exec("COMMIT");
    // The raw COMMIT alone does not bring the entry out; it still waits for the next use of the
    // module.
    EXPECT_FALSE(QFile::exists(folder.filePath("transactionText.txt")));
    // This script runs outside any transaction. It first flushes the entry left waiting, with its
    // outcome unknown, and then adds its own as committed.
    dm.adsConnExecute2(insertPartner(2, "Druhý"));
    EXPECT_EQ(logWithoutTimes(),
              QStringLiteral("-- T výsledok neznámy (transakcia skončila mimo db::Transaction)\r\n")
                  + insertLine(1, "Prvý") + QStringLiteral("-- T potvrdené\r\n") + insertLine(2, "Druhý"));
}

TEST_F(ScriptLogTest, AScriptTheCallerRunsTakesTheOutcomeOfItsTransaction)
{
    db::Connection& c = dm.getAdsConnection();
    const db::Script script{insertPartner(1, "Prvý")};
    // Outside a transaction there is no outcome to wait for, so the call throws. It must also
    // leave nothing behind, since the log is expected to hold a single entry at the end.
    EXPECT_THROW(datamodule::logScriptInTransaction(c, script), db::Error);
    {
        db::Transaction t(c);
        // This call logs the script without running it. The caller executes the statement itself,
        // and the entry takes its outcome from the commit.
        datamodule::logScriptInTransaction(c, script);
        c.execute(script.first());
        t.commit();
    }
    EXPECT_EQ(logWithoutTimes(), QStringLiteral("-- T potvrdené\r\n") + insertLine(1, "Prvý"));
}

TEST_F(ScriptLogTest, EachStatementIsWrittenTrimmedInUtf8WithOneSemicolon)
{
    // Half of a surrogate pair has no UTF-8 form. The expected line goes through Qt's own
    // conversion, after the placeholder is replaced, so the test does not fix which substitute
    // character is written.
    const QString loneSurrogate = QStringLiteral("SELECT '") + QChar(0xd800) + QStringLiteral("', ?");
    // A statement and its logged line without the line end. Outer blanks go, inner ones stay:
    // "SELECT ?  ;  " gives "SELECT 'a'  ;" and no second semicolon. A question mark inside quotes
    // is not a placeholder, and a named one without a value stays as written. A null QString is
    // logged as an empty text, a null QVariant as NULL, and an empty statement as a lone
    // semicolon.
    const struct Case {
        db::Statement statement;
        QByteArray line;
    } cases[] = {
        {{"  UPDATE t SET a = ? WHERE id = ?\t\r\n", {QString::fromUtf8("Žltý kôň 😀 'x'"), 7}},
         QString::fromUtf8("UPDATE t SET a = 'Žltý kôň 😀 ''x''' WHERE id = 7;").toUtf8()},
        {{"DELETE FROM t WHERE id = ?;", {1}}, "DELETE FROM t WHERE id = 1;"},
        {{"SELECT ?  ;  ", {"a"}}, "SELECT 'a'  ;"},
        {{QString::fromUtf8("\u00a0SELECT ?\u2003"), {2.5}}, "SELECT 2.5;"},
        {{QString::fromUtf8(" \u00a0 SELECT ? "), {QString()}}, "SELECT '';"},
        {{QString::fromUtf8("SELECT 'ä?', ?, :n"), {QVariant()}}, QString::fromUtf8("SELECT 'ä?', NULL, :n;").toUtf8()},
        {{"SELECT :a, :b", {}, {{"a", 1e15}, {"b", -0.0}}}, "SELECT 1e+15, 0.0;"},
        {{" SELECT 1 "}, "SELECT 1;"},
        {{"   "}, ";"},
        {{""}, ";"},
        {{loneSurrogate, {1}}, QString(loneSurrogate).replace(QLatin1Char('?'), QLatin1Char('1')).toUtf8() + ";"},
    };
    // All cases go into one script, so a single header is expected, followed by the lines in the
    // order of the table.
    db::Script script;
    QByteArray expected = "-- T potvrdené\r\n";
    for (const Case& k : cases) {
        script << k.statement;
        expected += k.line + "\r\n";
    }
    db::Connection& c = dm.getAdsConnection();
    {
        db::Transaction t(c);
        // The statements are logged and not executed, so they need not be valid SQL.
        datamodule::logScriptInTransaction(c, script);
        t.commit();
    }
    EXPECT_EQ(logWithoutTimes().toUtf8(), expected);
}

// The log is shared as everything the program writes: no access for
// others, read and write for the group (less the umask outside a group's
// folder); a log left readable by others loses that on the next entry.
TEST_F(ScriptLogTest, TheLogIsSharedAsEverythingTheProgramWrites)
{
    const QString log = folder.filePath("transactionText.txt");
    // Returns the permission bits, or 0 when the log does not exist, so a missing log fails the
    // comparisons too.
    const auto mode = [&log] {
        struct stat st {};
        return ::stat(QFile::encodeName(log).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    // With this umask the group loses its write bit: 0660 becomes the 0640 expected below.
    const testsupport::Umask umask(022);
    dm.adsConnExecute2(insertPartner(1, "Prvý"));
    EXPECT_EQ(mode(), 0640u);
    ASSERT_EQ(::chmod(QFile::encodeName(log).constData(), 0644), 0);
    dm.adsConnExecute2(insertPartner(2, "Druhý"));
    EXPECT_EQ(mode(), 0640u);
}

// A link where the log lies is never written through: the entry is not
// written (the error log says why) and what the link leads to stays.
// Where the group may write, another member could have put the link; in a
// folder only its owner may write, the owner did, and it is followed.
TEST_F(ScriptLogTest, TheLogIsNeverWrittenThroughALink)
{
    // Group write access puts the folder in the case where a link is refused. The leading 2 is the
    // setgid bit, which hands the folder's group on to new files.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 02770), 0);
    const QString log = folder.filePath("transactionText.txt");
    QTemporaryDir outside;
    const QString secret = outside.filePath("tajne");
    {
        QFile f(secret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("tajné");
    }
    // The log's name becomes a link to the file outside, so an ordinary append would change that
    // file.
    ASSERT_TRUE(QFile::link(secret, log));
    dm.adsConnExecute2(insertPartner(1, "Prvý"));
    QFile f(secret);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("tajné"));
    // The link itself stays too: it is neither removed nor replaced by a fresh log.
    EXPECT_TRUE(QFileInfo(log).isSymLink());
}

// In a group's folder a log that another member (or an earlier version) left
// for its owner alone cannot be appended to: it is kept, untouched, as the
// previous log, and the group gets a new one with the entry.
TEST_F(ScriptLogTest, ALogAnotherMemberNarrowedIsKeptAsThePreviousOne)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the member's write switches user IDs: root only";
    const gid_t group = testsupport::unusedGid();
    const uid_t owner = testsupport::unusedUid();
    const uid_t member = testsupport::unusedUid(owner);
    const QByteArray native = QFile::encodeName(folder.path());
    // An owner of -1 tells chown to leave the owner alone, so just the group changes.
    ASSERT_EQ(::chown(native.constData(), uid_t(-1), group), 0);
    ASSERT_EQ(::chmod(native.constData(), 02770), 0);
    const QString log = folder.filePath("transactionText.txt");
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("-- cudzí záznam\r\n");
    }
    ASSERT_EQ(::chown(QFile::encodeName(log).constData(), owner, group), 0);
    // With 0600 the member cannot open this log, but write access to the folder is enough to
    // rename it, and a rename changes neither its bytes nor its owner.
    ASSERT_EQ(::chmod(QFile::encodeName(log).constData(), 0600), 0);

    EXPECT_EQ(testsupport::runAs(member, group, 022,
                                 [] {
                                     datamodule::appendToScriptLog("-- nový záznam\r\n");
                                     return 0;
                                 }),
              0);

    const testsupport::FileState previous = testsupport::fileState(folder.filePath("transactionText.1.txt"));
    EXPECT_EQ(previous.bytes, QByteArray("-- cudzí záznam\r\n"));
    EXPECT_EQ(previous.owner, owner);
    const testsupport::FileState now = testsupport::fileState(log);
    EXPECT_EQ(now.bytes, QByteArray("-- nový záznam\r\n"));
    EXPECT_EQ(now.owner, member);
    EXPECT_EQ(now.group, group);
    // The umask of 022 given to runAs would leave 0640. In a group's folder the log keeps the
    // group's write bit, so that the next member can append.
    EXPECT_EQ(now.mode, mode_t(0660));
}

TEST_F(ScriptLogTest, AFullLogIsKeptAsThePreviousFileAndANewOneBegins)
{
    const QString log = folder.filePath("transactionText.txt");
    const QString previous = folder.filePath("transactionText.1.txt");
    // The second round finds a previous log already in place and must replace it; the first line
    // of the kept file tells which round it came from.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // Just below the limit, with a first line that tells the rounds apart.
        {
            QFile f(log);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray("round ") + QByteArray::number(round) + "\r\n");
            // Ten bytes are left, fewer than the header line alone needs, so the entry cannot fit
            // and the log has to rotate first.
            ASSERT_TRUE(f.resize(datamodule::kScriptLogLimit - 10));
        }
        dm.adsConnExecute2(insertPartner(round, "Prvý"));
        // The unchanged size shows that no part of the new entry went into the old file before it
        // was set aside.
        EXPECT_EQ(QFileInfo(previous).size(), datamodule::kScriptLogLimit - 10);
        QFile kept(previous);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readLine(), QByteArray("round ") + QByteArray::number(round) + "\r\n");
        EXPECT_EQ(logWithoutTimes(), QStringLiteral("-- T potvrdené\r\n") + insertLine(round, "Prvý"));
    }
    EXPECT_FALSE(QFile::exists(folder.filePath("transactionText.2.txt")));
}

// A real short write: the file size limit lets only part of the entry through.
TEST_F(ScriptLogTest, AShortWriteIsCutBackSoNoEntryIsEverCut)
{
    const QByteArray first = "-- 2026-01-02 10:00:00.000 potvrdené\r\nDELETE FROM tbPartner;\r\n";
    datamodule::appendToScriptLog(first);

    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, it lets the
    // write return an error that the code can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // Room for the first entry and ten bytes of the second, so the second write starts and cannot
    // finish. The soft limit alone is lowered, which lets it be raised again afterwards.
    tight.rlim_cur = rlim_t(first.size() + 10);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The result is kept in a flag and checked after the limit is restored, because the limit
    // holds for the whole process and every file it writes.
    bool refused = false;
    try {
        datamodule::appendToScriptLog("-- 2026-01-02 10:00:01.000 potvrdené\r\nDELETE FROM tbOrg;\r\n");
    } catch (const platform::InOutError&) {
        refused = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(refused);
    // The ten bytes that did get through are gone again, and the first entry is intact.
    EXPECT_EQ(folder.readFile("transactionText.txt"), first);
}

// The database's outcome is the truth; a log that cannot be written is noted
// in the error log instead of turning a done save into a failure.
TEST_F(ScriptLogTest, ALogThatCannotBeWrittenLeavesTheSaveDoneAndIsNoted)
{
    // A directory under the log's name cannot be opened for writing, not even by root, so the
    // append fails whoever runs the test.
    ASSERT_TRUE(QDir(folder.path()).mkdir("transactionText.txt"));
    EXPECT_TRUE(dm.adsConnExecute2(insertPartner(1, "Prvý")));
    EXPECT_EQ(partners(), 1);
    EXPECT_TRUE(QString::fromUtf8(folder.readFile("ErrorLogFile.log")).contains(QStringLiteral("transactionText.txt")));
}


// A bulk save far larger than one write piece, rotating on the way: every
// entry whole, in order, each with its outcome line, none lost.
TEST_F(ScriptLogTest, ABulkSaveIsWrittenWholeInOrderAcrossTheRotation)
{
    constexpr int kEntries = 30000;
    const QString log = folder.filePath("transactionText.txt");
    const QString previous = folder.filePath("transactionText.1.txt");
    // Leaves 2 MiB free. An entry takes about 125 bytes, so 30000 of them come to some 3.7 MB and
    // the log has to rotate partway through.
    const qint64 filled = datamodule::kScriptLogLimit - 2 * 1024 * 1024;
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(filled));
    }
    db::Connection& c = dm.getAdsConnection();
    {
        // All entries wait for this one commit, so they are written together and not one by one.
        db::Transaction t(c);
        for (int i = 1; i <= kEntries; ++i)
            dm.adsConnExecute2(insertPartner(i, QStringLiteral("Partner %1 s dlhším názvom").arg(i)));
        t.commit();
    }
    EXPECT_EQ(partners(), kEntries);

    QFile kept(previous);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Skips the filler bytes, so that what is read starts with the first entry of this save.
    ASSERT_TRUE(kept.seek(filled));
    // The previous file comes first because it holds the older entries; joined this way, the two
    // must give the full sequence without a gap or a repeat.
    const QString written = withoutTimes(QString::fromUtf8(kept.readAll())) + logWithoutTimes();
    QString expected;
    for (int i = 1; i <= kEntries; ++i)
        expected += QStringLiteral("-- T potvrdené\r\n") + insertLine(i, QStringLiteral("Partner %1 s dlhším názvom").arg(i));
    // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of text.
    EXPECT_TRUE(written == expected);
    EXPECT_LE(QFileInfo(previous).size(), datamodule::kScriptLogLimit);
    // The new file begins with a header, so the rotation fell between two entries and not inside
    // one.
    EXPECT_TRUE(folder.readFile("transactionText.txt").startsWith("-- "));
}

// A bulk save larger than the log keeps: only its newest entries wait in
// memory, and the log says how many older ones it let go.
TEST_F(ScriptLogTest, ABulkSaveLargerThanTheLogKeepsItsNewestEntriesAndSaysWhatWasLetGo)
{
    constexpr int kEntries = 30;
    // Half a million equal letters, so thirty entries come to about 15 MB. Neighbouring entries
    // differ in their letter: 1 gives "b", 25 gives "z" and 26 gives "a" again.
    auto name = [](int i) { return QString(500 * 1000, QChar(u'a' + i % 26)); };
    db::Connection& c = dm.getAdsConnection();
    {
        db::Transaction t(c);
        for (int i = 1; i <= kEntries; ++i)
            dm.adsConnExecute2(insertPartner(i, name(i)));
        t.commit();
    }
    EXPECT_EQ(partners(), kEntries);

    const QString written =
        withoutTimes(QString::fromUtf8(folder.readFile("transactionText.1.txt"))) + logWithoutTimes();
    // Matches the header that stands in for the dropped entries and captures their number. It has
    // no statement of its own beneath it.
    static const QRegularExpression gap(
        QStringLiteral("^-- T potvrdené \\((\\d+) starších skriptov tejto transakcie sa do záznamu nezmestilo\\)\r\n"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = gap.match(written);
    ASSERT_TRUE(m.hasMatch());
    const int letGo = m.captured(1).toInt();
    EXPECT_GT(letGo, 0);
    // The exact number is left open; the bounds require that something was dropped and something
    // kept.
    EXPECT_LT(letGo, kEntries);
    QString expected;
    // The dropped entries must be the oldest. With 10 let go, the log has to go on with entry 11
    // and end with entry 30.
    for (int i = letGo + 1; i <= kEntries; ++i)
        expected += QStringLiteral("-- T potvrdené\r\n") + insertLine(i, name(i));
    EXPECT_TRUE(written.mid(m.capturedEnd()) == expected);
}
