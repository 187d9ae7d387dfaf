#pragma once
#include "DbConnection.h"
#include "DbQuery.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Readable failure output for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Each test gets its own folder and a fresh database in it.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString file(const QString& name) const { return dir.filePath(name); }

    db::Connection create(const QString& name = QStringLiteral("test.db")) const
    {
        return db::Connection(file(name), db::OpenMode::Create);
    }

    // The first column of the first row; a null QVariant when there is no row.
    static QVariant scalar(db::Connection& connection, const QString& sql, const QVariantList& values = {})
    {
        db::Query query(connection, sql);
        query.bindAll(values);
        return query.next() ? query.value(0) : QVariant();
    }

    static qint64 count(db::Connection& connection, const QString& table)
    {
        return scalar(connection, QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
    }

    QTemporaryDir dir;
};
