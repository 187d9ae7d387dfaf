#pragma once
#include "DbStatement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace db {
class Connection;
class Query;
} // namespace db

namespace report {

// The rows a report reads, one cursor over named fields. A data set starts
// before its first row; next() moves to the next row and is false after the
// last. rewind() goes back before the first row. Field names are matched
// without regard to case; the first of equal names wins.
class DataSet {
public:
    virtual ~DataSet() = default;
    virtual QStringList fieldNames() const = 0;
    bool next();
    void rewind();
    // The rows moved onto since the last rewind: 0 before the first row.
    // A layout that is handed the set back finds its place by it.
    qint64 position() const { return position_; }
    // The current row's value of a field; only while a row is current.
    virtual QVariant value(int field) const = 0;
    // Another cursor over the same rows, before its first row; null when the
    // set cannot give one. A layout reads a long report's rows again through
    // it while it goes on counting the pages. A subclass that reads its rows
    // otherwise than its base gives its own clone or none.
    virtual std::unique_ptr<DataSet> clone() const { return nullptr; }

    // -1 when there is no such field.
    int fieldIndex(const QString& name) const;

protected:
    // What next() and rewind() do.
    virtual bool fetch() = 0;
    virtual void restart() = 0;

private:
    qint64 position_ = 0;
};

// Rows held in memory (document prints build their rows in code; tests).
class TableDataSet : public DataSet {
public:
    explicit TableDataSet(QStringList fields, QList<QVariantList> rows = {});
    void addRow(const QVariantList& row);

    QStringList fieldNames() const override { return fields_; }
    QVariant value(int field) const override;
    std::unique_ptr<DataSet> clone() const override;

protected:
    bool fetch() override;
    void restart() override { current_ = -1; }

private:
    QStringList fields_;
    QList<QVariantList> rows_;
    int current_ = -1;
};

// The rows of a prepared and bound query, read as the report steps through
// them (a long listing is never held whole). rewind() runs the query again.
class QueryDataSet : public DataSet {
public:
    // A set of one cursor.
    explicit QueryDataSet(db::Query&& query);
    // The statement prepared and bound on the connection, which must outlive
    // the set; a clone runs it again on a cursor of its own.
    QueryDataSet(const db::Connection& connection, const db::Statement& statement);
    ~QueryDataSet() override;

    QStringList fieldNames() const override;
    QVariant value(int field) const override;
    std::unique_ptr<DataSet> clone() const override;

protected:
    bool fetch() override;
    void restart() override;

private:
    std::unique_ptr<db::Query> query_;
    QStringList fields_;
    const db::Connection* connection_ = nullptr;
    db::Statement statement_;
};

// The rows of a grouped statement: each group's rows in the order of the
// groups, one group's query open at a time, a first batch of a group before
// the rest when the statement asks for it. Groups without rows add none.
// A group's rows are read under a small page cache (the connection's own is
// restored after), so a read through a whole large year does not keep the
// year's pages in memory.
class GroupedQueryDataSet : public DataSet {
public:
    // Prepared on the connection, which must outlive the set.
    GroupedQueryDataSet(const db::Connection& connection, const db::GroupedStatement& statement);
    ~GroupedQueryDataSet() override;

    QStringList fieldNames() const override;
    QVariant value(int field) const override;
    std::unique_ptr<DataSet> clone() const override;

protected:
    bool fetch() override;
    void restart() override;

private:
    const db::Connection& connection_;
    db::GroupedStatement statement_;
    std::unique_ptr<db::Query> groups_;
    std::unique_ptr<db::Query> rows_;
    QStringList fields_;
    // Runs rows_ for the current group from row `offset` on, `count` rows
    // (-1: all); false when it gives none.
    bool readGroup(qint64 offset, qint64 count);
    // Whether rows_ holds a group's cursor.
    bool inGroup_ = false;
    QVariantList group_;     // the current group's values
    qint64 readInGroup_ = 0; // its rows read so far
    bool batch_ = false;     // rows_ gives a first batch, the rest may follow
    // The connection's page cache as the first group found it, given back
    // after each group.
    std::optional<int> cacheSize_;
};

// The rows of a detail that are read a master row at a time: for each master
// row the layout hands the set that row's values of keyFields() and reads the
// rows select() gives, so that a detail of many master rows is never held
// whole. next() before the first select() gives no row.
class KeyedDataSet : public DataSet {
public:
    // The master data set's fields whose values select the rows.
    virtual QStringList keyFields() const = 0;
    // Moves to the rows of the key values (in the order of keyFields()),
    // before the first of them.
    virtual void select(const QVariantList& keys) = 0;
};

// The rows of a statement whose last positional parameters are the keys,
// run again on a cursor of its own for each key.
class KeyedQueryDataSet : public KeyedDataSet {
public:
    // Prepared on the connection, which must outlive the set. statement
    // holds its other parameters; the keys are bound after them.
    KeyedQueryDataSet(const db::Connection& connection, const db::Statement& statement, QStringList keyFields);
    ~KeyedQueryDataSet() override;

    QStringList fieldNames() const override;
    QVariant value(int field) const override;
    QStringList keyFields() const override { return keyFields_; }
    void select(const QVariantList& keys) override;

protected:
    bool fetch() override;
    void restart() override;

private:
    std::unique_ptr<db::Query> query_;
    QStringList fields_;
    db::Statement statement_;
    QStringList keyFields_;
    bool selected_ = false;
};

// Rows a function makes of the key values (rows computed from the master
// row, such as a payment code).
class KeyedRowsDataSet : public KeyedDataSet {
public:
    using Rows = std::function<QList<QVariantList>(const QVariantList& keys)>;
    KeyedRowsDataSet(QStringList fields, QStringList keyFields, Rows rows);

    QStringList fieldNames() const override { return fields_; }
    QVariant value(int field) const override;
    QStringList keyFields() const override { return keyFields_; }
    void select(const QVariantList& keys) override;

protected:
    bool fetch() override;
    void restart() override { current_ = -1; }

private:
    QStringList fields_;
    QStringList keyFields_;
    Rows make_;
    QList<QVariantList> rows_;
    int current_ = -1;
};

} // namespace report
