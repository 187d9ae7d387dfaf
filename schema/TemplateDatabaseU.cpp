#include "TemplateDatabaseU.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbFileReader.h"
#include "DbTransaction.h"
#include "FileAccess.h"
#include "FileOps.h"
#include "GlobalVarU.h"
#include "MasterSchemaU.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "YearSchemaU.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <atomic>

#include <sqlite3.h>

namespace templatedb {

namespace {

// "<root>/<folder>/<name>.add"; the root is the program folder's database
// root unless given.
QString templateFile(const QString& folder, const QString& name, const QString& root = QString())
{
    const QString koren =
        root.isEmpty() ? platform::programPath(CGlobalVar::instance().getDbRootFoldername()) : root;
    return QDir(QDir(koren).filePath(folder)).filePath(name + QStringLiteral(".add"));
}

// Brings what a -wal beside the file holds into the file itself.
void checkpoint(const QString& file)
{
    if (!QFileInfo::exists(file + QStringLiteral("-wal")))
        return;
    db::Connection conn(file, db::OpenMode::ReadWrite);
    conn.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// What the program builds now, learnt by the first build in this process; 0
// while unknown. The builds cannot change while the program runs.
std::atomic<quint32>& knownFingerprint(TemplateKind kind)
{
    static std::atomic<quint32> year{0};
    static std::atomic<quint32> master{0};
    return kind == TemplateKind::Year ? year : master;
}

std::function<void(db::Connection&)> buildOf(TemplateKind kind)
{
    if (kind == TemplateKind::Year)
        return yearschema::buildYearDatabase;
    return buildMasterSchema;
}

// Hashes every statement that writes which the connection runs while it
// lives, values filled in. A trigger's statements follow from its CREATE
// TRIGGER and are left out.
class StatementHash {
public:
    explicit StatementHash(db::Connection& conn)
        : conn_(conn)
    {
        sqlite3_trace_v2(conn_.handle(), SQLITE_TRACE_STMT, &StatementHash::onStatement, this);
    }
    ~StatementHash() { sqlite3_trace_v2(conn_.handle(), 0, nullptr, nullptr); }
    StatementHash(const StatementHash&) = delete;
    StatementHash& operator=(const StatementHash&) = delete;

    // Never 0, which stands for "no fingerprint".
    quint32 result() const
    {
        const quint32 value = qFromBigEndian<quint32>(hash_.result().constData());
        return value == 0 ? 1 : value;
    }

private:
    static int onStatement(unsigned, void* context, void* statement, void* text)
    {
        const char* sql = static_cast<const char*>(text);
        auto* stmt = static_cast<sqlite3_stmt*>(statement);
        // Reads and transaction control (savepoint names count up) change
        // nothing in the file.
        if ((sql && sql[0] == '-' && sql[1] == '-') || sqlite3_stmt_readonly(stmt))
            return 0;
        auto* self = static_cast<StatementHash*>(context);
        char* expanded = sqlite3_expanded_sql(stmt);
        if (expanded) {
            self->hash_.addData(QByteArrayView(expanded));
            sqlite3_free(expanded);
        } else if (sql) {
            // Out of memory for the expansion: the text alone still counts.
            self->hash_.addData(QByteArrayView(sql));
        }
        self->hash_.addData(QByteArrayView("\n", 1));
        return 0;
    }

    db::Connection& conn_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
};

// Builds a template at tempPath with its fingerprint in the header; returns
// it, and the file's identity in made.
quint32 buildTemplateFile(const QString& tempPath, const std::function<void(db::Connection&)>& build,
                          struct stat& made)
{
    quint32 fingerprint = 0;
    made = buildDatabaseFile(tempPath, [&](db::Connection& conn) {
        {
            StatementHash hash(conn);
            build(conn);
            fingerprint = hash.result();
        }
        // A pragma takes no bound value; the number is ours.
        conn.exec(QStringLiteral("PRAGMA main.application_id = %1").arg(qint32(fingerprint)));
    });
    return fingerprint;
}

// The fingerprint of what the program builds now: the build runs once per
// process in memory, where it writes nothing to disk.
quint32 currentFingerprint(TemplateKind kind)
{
    std::atomic<quint32>& known = knownFingerprint(kind);
    if (const quint32 value = known.load())
        return value;
    db::Connection conn(QStringLiteral(":memory:"), db::OpenMode::Create);
    quint32 fingerprint = 0;
    {
        // In a transaction, as buildDatabaseFile runs it.
        db::Transaction transaction(conn);
        StatementHash hash(conn);
        buildOf(kind)(conn);
        fingerprint = hash.result();
    }
    known.store(fingerprint);
    return fingerprint;
}

// A copy of a template is no template.
void clearFingerprint(db::Connection& conn)
{
    conn.exec(QStringLiteral("PRAGMA main.application_id = 0"));
}

} // namespace

QStringList yearTemplateNames()
{
    return {QStringLiteral("Default"), QStringLiteral("Default50417293"), QStringLiteral("Default61720548")};
}

QString templateFilePath(const QString& name)
{
    return templateFile(name, name);
}

QString yearTemplateFilePath()
{
    const CGlobalVar& g = CGlobalVar::instance();
    return platform::programPath(
        QDir(g.getDefaultDbFolderPath()).filePath(g.getDefaultDbName() + QStringLiteral(".add")));
}

QString masterTemplateFilePath()
{
    const CGlobalVar& g = CGlobalVar::instance();
    return templateFile(g.getMasterDefaultDbFolderName(), g.getMasterDefaultDbName());
}

quint32 storedFingerprint(const QString& file)
{
    if (!QFileInfo(file).isFile())
        return 0;
    QByteArray header;
    try {
        header = db::FileReader(file).read(0, 100);
    } catch (const db::Error&) {
        return 0;
    }
    static const QByteArray magic("SQLite format 3", 16);
    if (header.size() < 100 || !header.startsWith(magic))
        return 0;
    return qFromBigEndian<quint32>(header.constData() + 68);
}

quint32 makeTemplateFile(const QString& path, const std::function<void(db::Connection&)>& build)
{
    const QString temp = temporaryDatabasePath(path);
    struct stat made {};
    const quint32 fingerprint = buildTemplateFile(temp, build, made);
    replaceDatabaseFile(temp, path, made);
    return fingerprint;
}

bool ensureTemplate(const QString& path, TemplateKind kind)
{
    const QString temp = temporaryDatabasePath(path);
    removeDatabaseFiles(temp); // what a killed attempt left
    const quint32 stored = storedFingerprint(path); // 0 for a missing file
    if (stored != 0 && stored == currentFingerprint(kind))
        return false;
    struct stat made {};
    knownFingerprint(kind).store(buildTemplateFile(temp, buildOf(kind), made));
    replaceDatabaseFile(temp, path, made);
    return true;
}

QStringList ensureTemplateDatabases()
{
    return ensureTemplateDatabases(platform::programPath(CGlobalVar::instance().getDbRootFoldername()));
}

QStringList ensureTemplateDatabases(const QString& root)
{
    QStringList made;
    for (const QString& name : yearTemplateNames()) {
        const QString path = templateFile(name, name, root);
        if (ensureTemplate(path, TemplateKind::Year))
            made << path;
    }
    const CGlobalVar& g = CGlobalVar::instance();
    const QString master = templateFile(g.getMasterDefaultDbFolderName(), g.getMasterDefaultDbName(), root);
    if (ensureTemplate(master, TemplateKind::Master))
        made << master;
    return made;
}

struct stat copyTemplateToTemporary(const QString& templateFile, const QString& tempFile)
{
    if (!QFileInfo::exists(templateFile))
        throw platform::InOutError(QStringLiteral("The template database does not exist: ") + templateFile);
    checkpoint(templateFile);
    // VACUUM INTO fills the empty file made here.
    const struct stat made = makeTemporaryDatabaseFile(tempFile);
    try {
        // Through SQLite rather than as bytes: a snapshot that no writer can
        // tear, with the template's header values (the collation mark) kept.
        db::Connection source(templateFile, db::OpenMode::ReadOnly);
        source.execute({QStringLiteral("VACUUM INTO ?"), {tempFile}});
        // SQLite makes it 0644 less the umask; the group sharing the folder writes it too.
        if (const int err = platform::setSharedFileMode(tempFile))
            throw platform::InOutError(QStringLiteral("Cannot set the mode of ") + tempFile + QStringLiteral(": ")
                                       + platform::systemErrorText(err));
    } catch (...) {
        removeDatabaseFiles(tempFile);
        throw;
    }
    return made;
}

bool copyTemplateDatabase(const QString& templateFile, const QString& targetFile)
{
    if (!QFileInfo::exists(templateFile))
        throw platform::InOutError(QStringLiteral("The template database does not exist: ") + templateFile);
    const QFileInfo target(targetFile);
    if (target.exists() || target.isSymLink())
        return false;
    const QString temp = temporaryDatabasePath(targetFile);
    struct stat made {};
    try {
        made = copyTemplateToTemporary(templateFile, temp);
        db::Connection copy(temp, db::OpenMode::ReadWrite);
        clearFingerprint(copy);
        finishDatabaseFile(copy);
    } catch (const db::Error& e) {
        removeDatabaseFiles(temp);
        throw platform::InOutError(QStringLiteral("Cannot copy ") + templateFile + QStringLiteral(": ")
                                   + platform::exceptionMessage(e));
    } catch (...) {
        removeDatabaseFiles(temp);
        throw;
    }
    return publishDatabaseFile(temp, targetFile, made);
}

bool createYearDatabaseFromTemplate(const QString& targetFile)
{
    const QFileInfo target(targetFile);
    if (target.exists() || target.isSymLink())
        return false;
    const QString source = yearTemplateFilePath();
    ensureTemplate(source, TemplateKind::Year);
    return copyTemplateDatabase(source, targetFile);
}

} // namespace templatedb
