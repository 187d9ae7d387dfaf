#pragma once
#include "GridDisplay.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

namespace db {
class Connection;
struct Statement;
} // namespace db

namespace ui {

// A read-only grid model over the rows of a query, held in memory, for the
// grids that show a query rather than a work table. Headers carry the field
// name under FieldNameRole and a title the form may change (setHeaderData);
// header and cell alignment are kept per column.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(QObject* parent = nullptr);

    // Runs the query and replaces the rows (titles and alignment of columns
    // of the same name stay). Throws db::Error; the old rows stay then.
    void setQuery(db::Connection& connection, const QString& sql, const QVariantList& values = {});
    void setQuery(db::Connection& connection, const db::Statement& statement);
    // Runs the last query again.
    void reload();

    QString fieldName(int column) const;
    int fieldIndex(const QString& field) const; // -1 when missing; without case
    QVariant value(int row, const QString& field) const;
    QVariant value(int row, int column) const;
    // Float columns shown in a format ("#0.00"); an empty format shows the plain number.
    void setDisplayFormat(const QString& field, const QString& format);
    // Alignment of a column's title and cells (also setHeaderData with
    // Qt::TextAlignmentRole); an empty alignment gives back the default.
    void setColumnAlignment(int column, Qt::Alignment alignment);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    using Column = display::Column;
    db::Connection* connection_ = nullptr;
    QString sql_;
    QVariantList values_;
    QList<Column> columns_;
    QVector<QVector<QVariant>> rows_;
};

} // namespace ui
