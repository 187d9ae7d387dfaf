#pragma once
#include "DbCondition.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <memory>

namespace db {
class Connection;
class Query;
} // namespace db

namespace ui {

// A grid model over a temporary table of a connection (a work table). It
// keeps only the order of the rows (their rowids) and reads the values of a
// block of rows when the view first asks for them, so a table of 100,000 rows
// opens at once. Sorting is ORDER BY on the table (SQLite walks an index of
// the table when one starts with the sort column); filtering is an SQL
// condition with bound values. Headers carry the field name under
// FieldNameRole. Read-only: the forms change rows through the work table and
// then call refreshRows() or select().
class WorkTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kBlockRows = 256;

    // The table must exist; its columns are read now. Throws db::Error.
    WorkTableModel(db::Connection& connection, const QString& tableName, QObject* parent = nullptr);
    ~WorkTableModel() override;

    const QString& tableName() const { return tableName_; }

    // Float columns shown in a format ("#0.00", "#0.0000"); column -> format.
    void setDisplayFormats(const QHash<QString, QString>& formats);
    void setDisplayFormat(const QString& field, const QString& format);

    // Reads the row order again (rows added or removed) and resets the model.
    void select();
    // The rows stay, their values changed (an update in place): the values
    // are read again when shown.
    void refreshRows();

    // Rows matching the condition (a filter box's column, operator and typed
    // value); an empty condition shows every row. Selects. A column the
    // table does not have throws db::Error and the previous filter stays.
    void setFilter(const db::Condition& condition);
    const db::Condition& filter() const { return filter_; }

    // Column -1 restores the table's own order (the order rows were added).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    // The query that orders the rows (for checks of the plan).
    QString orderQuery() const;

    QString fieldName(int column) const;
    int fieldIndex(const QString& field) const; // -1 when missing; without case
    qint64 rowIdAt(int row) const;
    int rowOfRowId(qint64 rowid) const; // -1 when not shown
    // The stored value of a cell (ISO dates, 0/1 logicals, null as QVariant()).
    QVariant value(int row, const QString& field) const;
    QVariant value(int row, int column) const;
    // Blocks of rows read so far since the last select or refresh.
    int blocksRead() const { return blocksRead_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    enum class Kind { Text, Integer, Float, Logical, Date };
    struct Field {
        QString name;
        Kind kind = Kind::Text;
        QString format;
        QString title;
    };

    void readColumns();
    void readOrder();
    const QVector<QVariant>* rowValues(int row) const;
    QString displayText(const Field& f, const QVariant& v) const;
    QString quotedTable() const;
    QString orderSql(QVariantList& values) const;

    db::Connection& connection_;
    QString tableName_;
    QList<Field> fields_;
    db::Condition filter_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QVector<qint64> rowids_;
    mutable QHash<int, QVector<QVector<QVariant>>> blocks_; // block number -> rows of values
    mutable std::unique_ptr<db::Query> blockQuery_;
    mutable int blocksRead_ = 0;
};

} // namespace ui
