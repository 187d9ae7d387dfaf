#pragma once
#include "DbConnection.h"
#include "DbStatement.h"
#include "SQLCommandBase.h"
#include "TempProgramFolder.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace testsupport {

// A temporary program folder with one year database made by the program's
// own schema code, and a connection open on it. The database is created once
// per test program and copied for each YearDb, so every test starts from the
// same fresh database (seed rows included) without paying for its creation.
class YearDb {
public:
    YearDb();
    YearDb(const YearDb&) = delete;
    YearDb& operator=(const YearDb&) = delete;

    db::Connection& conn() { return conn_; }
    const TempProgramFolder& folder() const { return folder_; }
    QString databasePath() const { return path_; }

    // Runs a statement, a script (one transaction) or an operation (one transaction).
    qint64 exec(const db::Statement& statement);
    qint64 exec(const QString& sql, const QVariantList& values = {});
    qint64 run(const db::Script& script);
    void run(const sqlcmd::Operation& operation);

    // Every row of a query as column name -> value.
    QList<QVariantMap> rows(const db::Statement& query);
    QList<QVariantMap> rows(const QString& sql, const QVariantList& values = {});
    // The first row's first column; a null QVariant without a row.
    QVariant value(const QString& sql, const QVariantList& values = {});
    // One column of one row of a table, by ID; a null QVariant without a row.
    QVariant cell(const QString& table, qint64 id, const QString& column);
    // The values of one column over every row of a query, in order.
    QVariantList column(const db::Statement& query, const QString& name);

private:
    TempProgramFolder folder_;
    QString path_;
    db::Connection conn_;
};

// Fixture: every test gets its own year database.
class YearDbTest : public ::testing::Test {
protected:
    YearDb year;
};

} // namespace testsupport
