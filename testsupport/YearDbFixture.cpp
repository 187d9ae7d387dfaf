/*
 * Gives each test a year database of its own by copying one made on first use. The constructor
 * registers the SQL functions, builds the folder, copies the file and opens the connection, in
 * that order. The helpers then pass statements to that connection and give results as plain Qt
 * values, so a test need not handle a query object.
 */
#include "YearDbFixture.h"

#include "DbQuery.h"
#include "SqlFunctionsU.h"
#include "YearSchemaU.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace testsupport {

namespace {

// The year database made once per test program; each YearDb copies it.
QString masterCopy()
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QString path;
    static std::once_flag once;
    // Several threads may ask at once; one creates the database and the others wait. If the
    // creation throws, the flag stays unset and the next call tries again. The static folder keeps
    // the master file until the program ends.
    std::call_once(once, [] {
        dir = std::make_unique<QTemporaryDir>();
        if (!dir->isValid())
            throw std::runtime_error("cannot make a temporary folder for the year database");
        path = dir->filePath(QStringLiteral("WivoDB2024.add"));
        if (!yearschema::createYearDatabase(path))
            throw std::runtime_error("the year database was not created");
    });
    return path;
}

void bindValues(db::Query& q, const db::Statement& st)
{
    // Named values win when a statement has both kinds; with neither, nothing is bound.
    if (!st.named.isEmpty())
        q.bindAll(st.named);
    else if (!st.positional.isEmpty())
        q.bindAll(st.positional);
}

} // namespace

YearDb::YearDb()
{
    // Registered before the master database is made and before the connection opens, so the
    // functions are known by the time either needs them.
    registerProgramSqlFunctions();
    yearschema::registerYearDbFunctions();
    const QString source = masterCopy();
    const QString folder = folder_.filePath(QStringLiteral("Database/Ver01/12345678/WivoDB2024"));
    // QFile::copy does not make folders, so the whole path must exist first.
    QDir().mkpath(folder);
    path_ = folder + QStringLiteral("/WivoDB2024.add");
    if (!QFile::copy(source, path_))
        throw std::runtime_error("cannot copy the year database");
    // The copy takes over the master's permissions; these are set so that the owner can write
    // whatever those were.
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    conn_.open(path_);
}

qint64 YearDb::exec(const db::Statement& statement)
{
    return conn_.execute(statement);
}

qint64 YearDb::exec(const QString& sql, const QVariantList& values)
{
    // The values go in as positional ones, in the order of the placeholders; the named set stays
    // empty.
    return conn_.execute({sql, values, {}});
}

qint64 YearDb::run(const db::Script& script)
{
    return conn_.runScript(script);
}

void YearDb::run(const sqlcmd::Operation& operation)
{
    sqlcmd::runOperation(conn_, operation);
}

QList<QVariantMap> YearDb::rows(const db::Statement& query)
{
    db::Query q(conn_, query.sql);
    bindValues(q, query);
    QList<QVariantMap> out;
    const QStringList names = q.columnNames();
    while (q.next()) {
        QVariantMap row;
        // Of two columns with the same name the first is kept: in "SELECT a.ID, b.ID" both are
        // called ID and the row holds a's. The map sorts by name, so the column order is lost.
        for (int i = 0; i < names.size(); ++i)
            if (!row.contains(names[i]))
                row.insert(names[i], q.value(i));
        out << row;
    }
    return out;
}

QList<QVariantMap> YearDb::rows(const QString& sql, const QVariantList& values)
{
    return rows(db::Statement{sql, values, {}});
}

QVariant YearDb::value(const QString& sql, const QVariantList& values)
{
    db::Query q(conn_, sql);
    if (!values.isEmpty())
        q.bindAll(values);
    // Only the first row is fetched. A NULL in the database and a missing row both give a null
    // value.
    return q.next() ? q.value(0) : QVariant();
}

QVariant YearDb::cell(const QString& table, qint64 id, const QString& column)
{
    // Names of tables and columns cannot be bound as values, so they are quoted into the text; the
    // id is bound.
    return value(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?")
                     .arg(db::quoteIdentifier(column), db::quoteIdentifier(table)),
                 {id});
}

QVariantList YearDb::column(const db::Statement& query, const QString& name)
{
    QVariantList out;
    // Each row adds one value, a null one when it has no such column, so the list is as long as
    // the result and its positions match the rows.
    for (const QVariantMap& row : rows(query)) {
        QVariant v;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            // Compared without regard to case, unlike the keys of rows(): asking for "id" finds
            // "ID".
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                v = it.value();
                break;
            }
        }
        out << v;
    }
    return out;
}

} // namespace testsupport
