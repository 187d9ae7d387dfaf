#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace db { class Query; }

namespace report {

// The rows a report reads, one cursor over named fields. A data set starts
// before its first row; next() moves to the next row and is false after the
// last. rewind() goes back before the first row. Field names are matched
// without regard to case; the first of equal names wins.
class DataSet {
public:
    virtual ~DataSet() = default;
    virtual QStringList fieldNames() const = 0;
    virtual bool next() = 0;
    virtual void rewind() = 0;
    // The current row's value of a field; only while a row is current.
    virtual QVariant value(int field) const = 0;

    // -1 when there is no such field.
    int fieldIndex(const QString& name) const;
};

// Rows held in memory (document prints build their rows in code; tests).
class TableDataSet : public DataSet {
public:
    explicit TableDataSet(QStringList fields, QList<QVariantList> rows = {});
    void addRow(const QVariantList& row);

    QStringList fieldNames() const override { return fields_; }
    bool next() override;
    void rewind() override { current_ = -1; }
    QVariant value(int field) const override;

private:
    QStringList fields_;
    QList<QVariantList> rows_;
    int current_ = -1;
};

// The rows of a prepared and bound query, read as the report steps through
// them (a long listing is never held whole). rewind() runs the query again.
class QueryDataSet : public DataSet {
public:
    explicit QueryDataSet(db::Query&& query);
    ~QueryDataSet() override;

    QStringList fieldNames() const override;
    bool next() override;
    void rewind() override;
    QVariant value(int field) const override;

private:
    std::unique_ptr<db::Query> query_;
    QStringList fields_;
};

} // namespace report
