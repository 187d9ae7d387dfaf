/*
 * Runs a statement, copies its whole result into memory and serves that copy to Qt's views. A new
 * result is built in locals and swapped in between beginResetModel() and endResetModel(), so a
 * statement that throws on the way leaves the shown rows alone. The connection pointer, the text
 * and the values are kept for reload(), so the connection must still be alive when that is called.
 * The column records hold kind, title, format and alignment, and turn a raw value into what a role
 * asks for.
 */
#include "QueryModel.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "GridRoles.h"

#include <sqlite3.h>

namespace ui {

QueryModel::QueryModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void QueryModel::setQuery(db::Connection& connection, const QString& sql, const QVariantList& values)
{
    db::Query q(connection, sql);
    if (!values.isEmpty())
        q.bindAll(values);
    const QStringList names = q.columnNames();
    QList<Column> columns;
    const QHash<QString, Column> previous = display::byFoldedName(columns_);
    QList<bool> declared;
    for (int i = 0; i < names.size(); ++i) {
        Column c = display::carriedOver(previous, names[i]);
        // SQLite names a declared type only for a result column taken straight from a table
        // column; for an expression such as count(*) it gives null, and the column starts as Text
        // until its values are seen.
        const char* type = sqlite3_column_decltype(q.handle(), i);
        declared << (type != nullptr);
        c.kind = type ? display::kindOfDeclaredType(QString::fromUtf8(type)) : display::Kind::Text;
        columns << c;
    }
    QVector<QVector<QVariant>> rows;
    const int n = int(names.size());
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i)
            row[i] = q.value(i);
        rows.append(std::move(row));
    }
    // A computed column takes its kind from its first value.
    for (int i = 0; i < n; ++i) {
        if (declared[i])
            continue;
        // The first value that is not null decides, so leading nulls do no harm; a column holding
        // nothing but nulls stays Text.
        for (const auto& row : rows)
            if (row[i].isValid() && !row[i].isNull()) {
                columns[i].kind = display::kindOfValue(row[i]);
                break;
            }
    }
    beginResetModel();
    connection_ = &connection;
    // reload() passes sql_ and values_ themselves by reference, so these two assignments can be
    // self-assignments, which Qt's shared types allow.
    sql_ = sql;
    values_ = values;
    columns_ = std::move(columns);
    rows_ = std::move(rows);
    endResetModel();
}

void QueryModel::setQuery(db::Connection& connection, const db::Statement& statement)
{
    setQuery(connection, statement.sql, statement.positional);
}

void QueryModel::reload()
{
    if (connection_)
        setQuery(*connection_, sql_, values_);
}

QString QueryModel::fieldName(int column) const
{
    return column >= 0 && column < columns_.size() ? columns_[column].name : QString();
}

int QueryModel::fieldIndex(const QString& field) const
{
    // Of two columns with the same name the first one wins; the second is reached by its number
    // only.
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant QueryModel::value(int row, int column) const
{
    // An index of -1 from fieldIndex() ends here too, so asking for an unknown field gives an
    // invalid value rather than a failure.
    if (row < 0 || row >= rows_.size() || column < 0 || column >= columns_.size())
        return {};
    return rows_[row][column];
}

QVariant QueryModel::value(int row, const QString& field) const
{
    return value(row, fieldIndex(field));
}

void QueryModel::setDisplayFormat(const QString& field, const QString& format)
{
    const int c = fieldIndex(field);
    if (c < 0)
        return;
    columns_[c].format = format;
    // A computed number whose first value happened to be whole is a float
    // column once the form gives it a format.
    if (columns_[c].kind == display::Kind::Integer && !format.isEmpty())
        columns_[c].kind = display::Kind::Float;
    // An empty model has no valid corner index to name in dataChanged, hence the test.
    if (!rows_.isEmpty())
        emit dataChanged(index(0, c), index(int(rows_.size()) - 1, c), {Qt::DisplayRole});
}

void QueryModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    // Goes through setHeaderData() so that the signals are sent in one place; a zero alignment
    // becomes an invalid value, which clears the setting.
    setHeaderData(column, Qt::Horizontal, alignment ? QVariant(int(alignment)) : QVariant(),
                  Qt::TextAlignmentRole);
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= columns_.size())
        return {};
    return columns_[index.column()].cell(rows_[index.row()][index.column()], role);
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= columns_.size())
        return {};
    return columns_[section].header(role);
}

bool QueryModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()
        || !columns_[section].setHeader(value, role))
        return false;
    // The cells take their alignment from the same record as the title, and headerDataChanged
    // alone would leave them painted the old way.
    if (role == Qt::TextAlignmentRole && !rows_.isEmpty())
        emit dataChanged(index(0, section), index(int(rows_.size()) - 1, section), {Qt::TextAlignmentRole});
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace ui
