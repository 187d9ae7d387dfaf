/*
 * Drives the creation of year and master databases through its window and checks the files, the
 * messages and the progress shown. Every test gets a temporary program folder as the current
 * folder, with a year template copied in from one built once per program. Some tests run the
 * window themselves with setUctRok, startThread and execModal to see its labels and bar; the
 * others call createDatabase, which does it in one step. Messages go to a scripted service, so
 * nothing waits for a user and the tests can count them. The number of the organisation is global
 * and part of the target path, so it is set before a path is asked for.
 */
#include "ProgressCreateNewDBU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "FileModes.h"
#include "GlobalVarU.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "TempProgramFolder.h"
#include "TemplateDatabaseU.h"
#include "YearSchemaU.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

// The year template, made once per test program by the schema code with its
// fingerprint, so that the program takes it for current (changes a test
// makes to it afterwards stay).
QString cachedYearTemplate()
{
    // These live until the program ends, and with them the folder holding the template. If the
    // build throws, call_once leaves the flag unset and the next test tries again.
    static std::unique_ptr<QTemporaryDir> dir;
    static QString path;
    static std::once_flag once;
    std::call_once(once, [] {
        dir = std::make_unique<QTemporaryDir>();
        path = dir->filePath(QStringLiteral("Default.add"));
        templatedb::makeTemplateFile(path, yearschema::buildYearDatabase);
    });
    return path;
}

// The first column of every row, in the query's order. The connection is opened and closed within
// the call, so it holds no lock on the file when the next step of a test begins.
QVariantList column(const QString& file, const QString& sql)
{
    db::Connection conn(file, db::OpenMode::ReadOnly);
    db::Query q(conn, sql);
    QVariantList values;
    while (q.next())
        values << q.value(0);
    return values;
}

// A file that cannot be opened gives the same empty array as an empty one, so the tests compare
// with content that is not empty.
QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CreateNewDB : public ::testing::Test {
protected:
    // Comes before cwd, which needs its path, and therefore outlives it.
    testsupport::TempProgramFolder folder;
    testsupport::CurrentFolder cwd{folder.path()}; // the program's exception logs here
    ui::ScriptedMessages scripted;
    CGlobalVar& g = CGlobalVar::instance();

    void SetUp() override
    {
        g.setTxtIco(QStringLiteral("12345678"));
        // The names of the work tables are global as well. A creation drops template tables of
        // these names, so they start empty here and only the test about them sets any.
        g.setTempZoznamRozpisDPHAdsTableName(QString());
        g.setTempJednotkyPreRozpisAdsTableName(QString());
        TProgressCreateNewDB::setMasterStepPause(0);
        installYearTemplate(QStringLiteral("Default"));
    }
    void TearDown() override
    {
        TProgressCreateNewDB::setMasterStepPause(300);
        g.setTxtIco(QString());
        g.setTempZoznamRozpisDPHAdsTableName(QString());
        g.setTempJednotkyPreRozpisAdsTableName(QString());
    }

    // Puts a year template in place; sql, when given, changes it afterwards.
    QString installYearTemplate(const QString& name, const QString& sql = QString())
    {
        const QString file = templatedb::templateFilePath(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        // QFile::copy does not overwrite, so a template installed earlier in the same test has to
        // go first.
        QFile::remove(file);
        if (!QFile::copy(cachedYearTemplate(), file))
            throw std::runtime_error("cannot install the template");
        // The copy takes over the permissions of its source; these are set outright so that the
        // template can be opened for writing just below.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        if (!sql.isEmpty()) {
            db::Connection conn(file);
            conn.exec(sql);
            // The change may still sit in the write-ahead log. The checkpoint moves it into the
            // main file and empties the log, so that a copy of the template file alone carries it.
            conn.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        return file;
    }

    // Any kind other than "Master" gives the path of the year 2024, the year the tests here use.
    // The path follows the organisation set at the time of the call.
    QString targetOf(const QString& kind) const
    {
        return kind == QLatin1String("Master") ? g.getMasterDBFilePath() : g.getYearDBFilePath(QStringLiteral("2024"));
    }

    // The scripted service also records windows, and message boxes of other kinds such as
    // "ErrorBox"; only the kind "error" is counted here.
    QList<ui::ShownMessage> errors() const
    {
        QList<ui::ShownMessage> list;
        for (const ui::ShownMessage& m : scripted.shown())
            if (m.kind == QLatin1String("error"))
                list << m;
        return list;
    }
};

} // namespace

TEST_F(CreateNewDB, ANewDatabaseIsMadeFromItsTemplateWithTheStepsShown)
{
    // The two kinds differ in the number of steps and in the last line shown; the year appears
    // only in the texts of the year database.
    const struct {
        const char* kind;
        int steps;
        const char* heading;
        const char* lastLine;
    } cases[] = {
        {"UctDB", 20, "Vytvorenie databázy-WivoDB2024!!", "Zapisujem rok účtovného obdobia:2024!!"},
        {"Master", 7, "Vytvorenie databázy-Master!!", "Premenujem databázu!!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The service keeps its record across rounds, so without this the second kind would be
        // judged by the messages of the first too.
        scripted.service().clearShown();
        const QString kind = QString::fromLatin1(c.kind);
        TProgressCreateNewDB form;
        form.setUctRok(QStringLiteral("2024"), kind);
        form.startThread();
        // The second start must have no effect: a second creation would find the database already
        // there and report an error, or move the bar past its steps.
        form.startThread();
        EXPECT_EQ(form.execModal(QStringLiteral("TProgressCreateNewDB")), QDialog::Accepted);

        EXPECT_TRUE(form.getVytvorena());
        EXPECT_TRUE(errors().isEmpty());
        // Maximum and value are checked apart: the first is the planned number of steps, the
        // second shows that each of them was counted.
        EXPECT_EQ(form.ProgressBar1->maximum(), c.steps);
        EXPECT_EQ(form.ProgressBar1->value(), c.steps);
        EXPECT_EQ(form.Label2->text(), QString::fromUtf8(c.heading));
        EXPECT_EQ(form.Label1->text(), QString::fromUtf8(c.lastLine));
        EXPECT_TRUE(QFileInfo(targetOf(kind)).isFile());
    }
    // The master is an empty copy of its template, which was made on the way.
    EXPECT_TRUE(QFileInfo::exists(templatedb::masterTemplateFilePath()));
    const QStringList masterTables = db::Connection(targetOf(QStringLiteral("Master"))).tables();
    EXPECT_TRUE(masterTables.contains(QStringLiteral("UctRok")));
    EXPECT_TRUE(masterTables.contains(QStringLiteral("tbZakladParam")));
    // The tables come with the copy, the rows do not: a new master knows no accounting year yet.
    EXPECT_TRUE(column(targetOf(QStringLiteral("Master")), QStringLiteral("SELECT * FROM UctRok")).isEmpty());
}

TEST_F(CreateNewDB, AYearDatabaseCarriesItsYearTheNumberingStartAndTheOrganisation)
{
    ASSERT_TRUE(TProgressCreateNewDB::createDatabase(nullptr, QStringLiteral("UctDB"), QStringLiteral("2024")));
    const QString file = targetOf(QStringLiteral("UctDB"));

    EXPECT_EQ(column(file, QStringLiteral("SELECT UctRok FROM tbUctObdRok")), QVariantList{2024});
    EXPECT_GE(column(file, QStringLiteral("SELECT ID FROM tbZoznamKnihaFaktur")).size(), 4);
    // DISTINCT leaves one value only if all books start alike: the year 2024 followed by 000001 in
    // six digits.
    EXPECT_EQ(column(file, QStringLiteral("SELECT DISTINCT Cislovanie FROM tbZoznamKnihaFaktur")),
              QVariantList{QStringLiteral("2024000001")});
    EXPECT_EQ(column(file, QStringLiteral("SELECT Ico FROM tbOrg")), QVariantList{QStringLiteral("12345678")});
    // The window went through the message service, and nothing else was shown.
    const QList<ui::ShownMessage> shown = scripted.shown();
    // The window itself is recorded as a shown message under its own name, so one entry means the
    // window and no error.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, QStringLiteral("TProgressCreateNewDB"));
}

TEST_F(CreateNewDB, AnExistingDatabaseIsRefusedAndLeftUntouched)
{
    for (const char* kind : {"UctDB", "Master"}) {
        SCOPED_TRACE(kind);
        scripted.service().clearShown();
        const QString target = targetOf(QString::fromLatin1(kind));
        // The content is deliberately no database: an attempt to open, replace or complete the
        // file would show in its bytes or in another message.
        folder.writeFile(QDir(folder.path()).relativeFilePath(target), QByteArray("the books of a year"));

        EXPECT_FALSE(TProgressCreateNewDB::createDatabase(nullptr, QString::fromLatin1(kind), QStringLiteral("2024")));

        EXPECT_EQ(bytesOf(target), QByteArray("the books of a year"));
        const QList<ui::ShownMessage> shown = errors();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].text.contains(QStringLiteral("už existuje"))) << shown[0].text.toStdString();
        EXPECT_TRUE(bytesOf(folder.filePath(QStringLiteral("ErrorLogFile.log"))).contains("už existuje"));
    }
}

TEST_F(CreateNewDB, AFailedCopyIsReportedAsAFailure)
{
    // A file where the organisation's folder belongs: nothing can be copied there.
    folder.writeFile(QStringLiteral("Database/Ver10/12345678"), QByteArray("x"));
    for (const char* kind : {"UctDB", "Master"}) {
        SCOPED_TRACE(kind);
        scripted.service().clearShown();
        TProgressCreateNewDB form;
        form.setUctRok(QStringLiteral("2024"), QString::fromLatin1(kind));
        form.startThread();
        EXPECT_EQ(form.execModal(QStringLiteral("TProgressCreateNewDB")), QDialog::Rejected);

        EXPECT_FALSE(form.getVytvorena());
        const QList<ui::ShownMessage> shown = errors();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Chyba"))) << shown[0].text.toStdString();
        // The steps stopped at the copy.
        EXPECT_EQ(form.ProgressBar1->value(), 3);
        EXPECT_FALSE(QFileInfo::exists(targetOf(QString::fromLatin1(kind))));
    }
}

TEST_F(CreateNewDB, AFailureAfterTheCopyRemovesTheHalfMadeDatabaseSoThatARetryWorks)
{
    // Without tbOrg the copy itself still succeeds, and the failure comes only when the
    // organisation is to be written; this is how the test gets past the copy.
    installYearTemplate(QStringLiteral("Default"), QStringLiteral("DROP TABLE tbOrg"));
    const QString target = targetOf(QStringLiteral("UctDB"));

    EXPECT_FALSE(TProgressCreateNewDB::createDatabase(nullptr, QStringLiteral("UctDB"), QStringLiteral("2024")));
    const QList<ui::ShownMessage> shown = errors();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("tbOrg"))) << shown[0].text.toStdString();
    // A file left at the final name would make the retry below be refused as an existing database.
    // The log is checked too, because SQLite ties it to a database by name.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-wal")));

    installYearTemplate(QStringLiteral("Default"));
    EXPECT_TRUE(TProgressCreateNewDB::createDatabase(nullptr, QStringLiteral("UctDB"), QStringLiteral("2024")));
    EXPECT_EQ(column(target, QStringLiteral("SELECT Ico FROM tbOrg")), QVariantList{QStringLiteral("12345678")});
}

// Another user's creation of the same database, under way (its temporary
// file held open and written): refused with the sentence that says so, and
// what they write stays. Once they are gone, a leftover is removed as ever.
TEST_F(CreateNewDB, ACreationAnotherUserHasUnderWayIsLeftToThem)
{
    for (const char* kind : {"UctDB", "Master"}) {
        SCOPED_TRACE(kind);
        scripted.service().clearShown();
        const QString target = targetOf(QString::fromLatin1(kind));
        // The creation writes under this name and gives the file its final one at the end, so two
        // users making the same database meet here.
        const QString temp = target + QStringLiteral(".tmp");
        QDir().mkpath(QFileInfo(temp).absolutePath());
        {
            db::Connection ich(temp, db::OpenMode::Create);
            // BEGIN IMMEDIATE takes the write lock at once and keeps it until the COMMIT below, so
            // the attempt in between meets a file that is truly in use.
            ich.exec(QStringLiteral("CREATE TABLE Ich (ID INTEGER); BEGIN IMMEDIATE; INSERT INTO Ich VALUES (1)"));

            EXPECT_FALSE(TProgressCreateNewDB::createDatabase(nullptr, QString::fromLatin1(kind),
                                                              QStringLiteral("2024")));

            const QList<ui::ShownMessage> shown = errors();
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral(
                "V organizácii práve pracuje iný používateľ. Vytvorenie databázy spustite, až keď ostatní "
                "používatelia organizáciu opustia.")))
                << shown[0].text.toStdString();
            EXPECT_FALSE(QFileInfo::exists(target));
            // Writing on through the same connection after the refusal shows that the attempt did
            // not disturb the open transaction.
            ich.exec(QStringLiteral("INSERT INTO Ich VALUES (2); COMMIT"));
        }
        // Both rows are read by name from the path, so the file there is still the other user's
        // and not one put in its place.
        EXPECT_EQ(column(temp, QStringLiteral("SELECT count(*) FROM Ich")), QVariantList{2});

        // The connection was closed with the block above. The same file is now a mere leftover,
        // which the creation may remove and replace.
        EXPECT_TRUE(TProgressCreateNewDB::createDatabase(nullptr, QString::fromLatin1(kind), QStringLiteral("2024")));
        EXPECT_TRUE(QFileInfo(target).isFile());
        EXPECT_FALSE(QFileInfo::exists(temp));
    }
}

TEST_F(CreateNewDB, TheOrganisationsWithATemplateOfTheirOwnGetIt)
{
    // A template of an organisation's own is named "Default" followed by its number. The extra
    // table marks it, so the database made tells which template it came from.
    installYearTemplate(QStringLiteral("Default50417293"), QStringLiteral("CREATE TABLE Marker (ID INTEGER)"));
    const struct {
        const char* ico;
        bool marker;
    } cases[] = {{"50417293", true}, {"12345678", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ico);
        // Changes both the template chosen and the folder of the target, so the two databases of
        // 2024 do not collide.
        g.setTxtIco(QString::fromLatin1(c.ico));
        ASSERT_TRUE(TProgressCreateNewDB::createDatabase(nullptr, QStringLiteral("UctDB"), QStringLiteral("2024")));
        const QString file = targetOf(QStringLiteral("UctDB"));
        EXPECT_EQ(db::Connection(file).tables().contains(QStringLiteral("Marker")), c.marker);
        EXPECT_EQ(column(file, QStringLiteral("SELECT Ico FROM tbOrg")), QVariantList{QString::fromLatin1(c.ico)});
    }
}

TEST_F(CreateNewDB, ATemplateTableNamedLikeAWorkTableIsDropped)
{
    // The names begin with "#", which SQL takes only in quotes; the template below gets tables of
    // exactly these names.
    g.setTempZoznamRozpisDPHAdsTableName(QStringLiteral("#TmpZoznamRozpisDPH"));
    g.setTempJednotkyPreRozpisAdsTableName(QStringLiteral("#TmpJednotky"));
    installYearTemplate(QStringLiteral("Default"),
                        QStringLiteral("CREATE TABLE \"#TmpZoznamRozpisDPH\" (ID INTEGER);"
                                       "CREATE TABLE \"#TmpJednotky\" (ID INTEGER)"));

    ASSERT_TRUE(TProgressCreateNewDB::createDatabase(nullptr, QStringLiteral("UctDB"), QStringLiteral("2024")));
    const QStringList tables = db::Connection(targetOf(QStringLiteral("UctDB"))).tables();
    EXPECT_FALSE(tables.contains(QStringLiteral("#TmpZoznamRozpisDPH")));
    EXPECT_FALSE(tables.contains(QStringLiteral("#TmpJednotky")));
    // Guards against dropping too much: an ordinary table of the same template has to stay.
    EXPECT_TRUE(tables.contains(QStringLiteral("tbOrg")));
}

TEST_F(CreateNewDB, AnUnknownKindOrAYearThatIsNoYearCreatesNothing)
{
    const struct {
        const char* kind;
        const char* year;
        // An unknown kind ends without a word, while a year that is not a number is reported once.
        int errorsShown;
    } cases[] = {{"Iné", "2024", 0}, {"UctDB", "20x4", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        scripted.service().clearShown();
        TProgressCreateNewDB form;
        form.setUctRok(QString::fromLatin1(c.year), QString::fromUtf8(c.kind));
        form.startThread();
        form.execModal(QStringLiteral("TProgressCreateNewDB"));

        EXPECT_FALSE(form.getVytvorena());
        EXPECT_EQ(errors().size(), c.errorsShown);
        // Not even the organisation's folder may appear, so both cases have to be turned down
        // before anything is written to disk.
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Database/Ver10/12345678"))));
    }
}

// Another member's link at the temporary name of the database to be made, in
// a folder the group may write: the creation is refused with the rule's
// sentence naming the link and its code (078), never told as another user's
// creation under way nor as an internal failure; his file is untouched.
TEST_F(CreateNewDB, ALinkAtTheTemporaryNameIsToldByItsSentence)
{
    QTemporaryDir outside;
    const QString his = outside.filePath(QStringLiteral("jeho.add"));
    for (const char* kind : {"UctDB", "Master"}) {
        SCOPED_TRACE(kind);
        scripted.service().clearShown();
        const QString target = targetOf(QString::fromLatin1(kind));
        const QString temp = target + QStringLiteral(".tmp");
        QDir().mkpath(QFileInfo(temp).absolutePath());
        // Goes from the organisation's folder up to the program folder and stops above it. Mode
        // 02770 gives owner and group full access and sets the setgid bit, so each folder on the
        // way is one that other members can write.
        for (QString f = QFileInfo(temp).absolutePath(); f.startsWith(folder.path()); f = QFileInfo(f).absolutePath())
            ASSERT_TRUE(testsupport::setMode(f, 02770)) << f.toStdString();
        {
            db::Connection jeho(his, db::OpenMode::Create);
            jeho.exec(QStringLiteral("CREATE TABLE Jeho (ID INTEGER)"));
        }
        // Read only after the connection is closed, so that the bytes compared later are those of
        // a finished file.
        const QByteArray pred = bytesOf(his);
        ASSERT_TRUE(QFile::link(his, temp));

        EXPECT_FALSE(TProgressCreateNewDB::createDatabase(nullptr, QString::fromLatin1(kind), QStringLiteral("2024")));

        QList<ui::ShownMessage> shown = errors();
        // The refusal may be shown under either kind, so both are gathered; together they must be
        // exactly one message.
        for (const ui::ShownMessage& m : scripted.shown())
            if (m.kind == QLatin1String("ErrorBox"))
                shown << m;
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].text.startsWith(QDir::toNativeSeparators(temp) + QStringLiteral(" je odkaz na iné miesto.")))
            << shown[0].text.toStdString();
        EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral("Kód riešenia:078"))) << shown[0].text.toStdString();
        // Pieces of internal or general error texts; none of them may be mixed into the sentence
        // meant for the user.
        for (const char* inner : {"???", ">>", "EInOutError", "unable to open", "Chyba"})
            EXPECT_FALSE(shown[0].text.contains(QLatin1String(inner))) << shown[0].text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(bytesOf(his), pred);
        // Removes the link and not the file it points to.
        ASSERT_TRUE(QFile::remove(temp));
        // The next round makes the same file and table again, and CREATE TABLE would fail on one
        // that is still there.
        QFile::remove(his);
    }
}
