#include "WorkTableModel.h"
#include "DbStatement.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "GridRoles.h"

#include <QDate>

#include <cmath>

namespace ui {

namespace {

// Blocks kept in memory; a view shows a few at a time.
constexpr int kMaxBlocks = 64;


QString plainNumber(double v)
{
    if (v == 0.0)
        return QStringLiteral("0");
    QString s = QString::number(v, 'f', 10);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

QString formatted(double v, const QString& format)
{
    const int dot = format.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : int(format.size()) - dot - 1;
    const QString s = QString::number(v, 'f', decimals);
    if (s.startsWith(QLatin1Char('-')) && s.mid(1) == QString::number(0.0, 'f', decimals))
        return s.mid(1);
    return s;
}

} // namespace

WorkTableModel::WorkTableModel(db::Connection& connection, const QString& tableName, QObject* parent)
    : QAbstractTableModel(parent), connection_(connection), tableName_(tableName)
{
    readColumns();
    readOrder();
}

WorkTableModel::~WorkTableModel() = default;

QString WorkTableModel::quotedTable() const
{
    return QStringLiteral("temp.") + db::quoteIdentifier(tableName_);
}

void WorkTableModel::readColumns()
{
    const QList<db::ColumnInfo> columns = connection_.columns(tableName_, QStringLiteral("temp"));
    if (columns.isEmpty())
        throw db::Error(1, QStringLiteral("no such table: %1").arg(tableName_));
    // Formats and titles the form set stay with their columns.
    QHash<QString, Field> previous;
    for (const Field& f : fields_)
        previous.insert(f.name.toCaseFolded(), f);
    fields_.clear();
    for (const db::ColumnInfo& c : columns) {
        Field f;
        f.name = c.name;
        const auto old = previous.constFind(c.name.toCaseFolded());
        f.title = old != previous.constEnd() ? old->title : c.name;
        f.format = old != previous.constEnd() ? old->format : QString();
        const QString type = c.type.toUpper();
        if (type.contains(QLatin1String("INT")))
            f.kind = Kind::Integer;
        else if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT")))
            f.kind = Kind::Text;
        else if (type.contains(QLatin1String("DOUB")) || type.contains(QLatin1String("REAL"))
                 || type.contains(QLatin1String("FLOA")))
            f.kind = Kind::Float;
        else if (type.contains(QLatin1String("LOGICAL")) || type.contains(QLatin1String("BOOL")))
            f.kind = Kind::Logical;
        else if (type.startsWith(QLatin1String("DATE")))
            f.kind = Kind::Date;
        fields_.append(f);
    }
    QStringList cols{QStringLiteral("rowid")};
    for (const Field& f : fields_)
        cols << db::quoteIdentifier(f.name);
    QStringList marks;
    for (int i = 0; i < kBlockRows; ++i)
        marks << QStringLiteral("?");
    blockQuery_ = std::make_unique<db::Query>(
        connection_, QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3)")
                         .arg(cols.join(QStringLiteral(", ")), quotedTable(), marks.join(QLatin1Char(','))));
}

QString WorkTableModel::orderQuery() const
{
    QVariantList values;
    return orderSql(values);
}

QString WorkTableModel::orderSql(QVariantList& values) const
{
    QString sql = QStringLiteral("SELECT rowid FROM ") + quotedTable();
    if (!filter_.isEmpty()) {
        QStringList names;
        for (const Field& f : fields_)
            names << f.name;
        sql += QStringLiteral(" WHERE ") + filter_.toSql(names, values);
    }
    const QString dir = sortOrder_ == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString();
    if (sortColumn_ >= 0 && sortColumn_ < fields_.size())
        sql += QStringLiteral(" ORDER BY ") + db::quoteIdentifier(fields_[sortColumn_].name) + dir + QStringLiteral(", rowid") + dir;
    else
        sql += QStringLiteral(" ORDER BY rowid");
    return sql;
}

void WorkTableModel::readOrder()
{
    QVariantList values;
    const QString sql = orderSql(values);
    db::Query q(connection_, sql);
    q.bindAll(values);
    QVector<qint64> ids;
    while (q.next())
        ids.append(q.asInt64(0));
    rowids_ = std::move(ids);
    blocks_.clear();
    blocksRead_ = 0;
}

void WorkTableModel::select()
{
    beginResetModel();
    try {
        readColumns();
        readOrder();
    } catch (...) {
        rowids_.clear();
        blocks_.clear();
        endResetModel();
        throw;
    }
    endResetModel();
}

void WorkTableModel::refreshRows()
{
    blocks_.clear();
    blocksRead_ = 0;
    if (!rowids_.isEmpty() && !fields_.isEmpty())
        emit dataChanged(index(0, 0), index(int(rowids_.size()) - 1, int(fields_.size()) - 1));
}

void WorkTableModel::setDisplayFormats(const QHash<QString, QString>& formats)
{
    for (auto it = formats.constBegin(); it != formats.constEnd(); ++it)
        setDisplayFormat(it.key(), it.value());
}

void WorkTableModel::setDisplayFormat(const QString& field, const QString& format)
{
    const int c = fieldIndex(field);
    if (c < 0)
        return;
    fields_[c].format = format;
    if (!rowids_.isEmpty())
        emit dataChanged(index(0, c), index(int(rowids_.size()) - 1, c), {Qt::DisplayRole});
}

void WorkTableModel::setFilter(const db::Condition& condition)
{
    // An unknown column is refused before the model is touched.
    QStringList names;
    for (const Field& f : fields_)
        names << f.name;
    QVariantList unused;
    condition.toSql(names, unused);

    const db::Condition old = filter_;
    filter_ = condition;
    try {
        select();
    } catch (...) {
        filter_ = old;
        select();
        throw;
    }
}

void WorkTableModel::sort(int column, Qt::SortOrder order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QVector<qint64> beforeIds;
    for (const QModelIndex& i : before)
        beforeIds.append(rowIdAt(i.row()));
    sortColumn_ = column < fields_.size() ? column : -1;
    sortOrder_ = order;
    readOrder();
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i) {
        const int row = rowOfRowId(beforeIds[i]);
        after.append(row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString WorkTableModel::fieldName(int column) const
{
    return column >= 0 && column < fields_.size() ? fields_[column].name : QString();
}

int WorkTableModel::fieldIndex(const QString& field) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qint64 WorkTableModel::rowIdAt(int row) const
{
    return row >= 0 && row < rowids_.size() ? rowids_[row] : -1;
}

int WorkTableModel::rowOfRowId(qint64 rowid) const
{
    return int(rowids_.indexOf(rowid));
}

const QVector<QVariant>* WorkTableModel::rowValues(int row) const
{
    if (row < 0 || row >= rowids_.size())
        return nullptr;
    const int block = row / kBlockRows;
    auto it = blocks_.find(block);
    if (it == blocks_.end()) {
        if (blocks_.size() >= kMaxBlocks)
            blocks_.clear();
        const int first = block * kBlockRows;
        const int count = std::min(kBlockRows, int(rowids_.size()) - first);
        QHash<qint64, int> position;
        for (int i = 0; i < kBlockRows; ++i) {
            const qint64 id = i < count ? rowids_[first + i] : -1;
            blockQuery_->bind(i, id);
            if (i < count)
                position.insert(id, i);
        }
        QVector<QVector<QVariant>> rows(count);
        const int n = int(fields_.size());
        while (blockQuery_->next()) {
            const int at = position.value(blockQuery_->asInt64(0), -1);
            if (at < 0)
                continue;
            QVector<QVariant> values(n);
            for (int c = 0; c < n; ++c)
                values[c] = blockQuery_->value(c + 1);
            rows[at] = std::move(values);
        }
        ++blocksRead_;
        it = blocks_.insert(block, std::move(rows));
    }
    const QVector<QVariant>& r = (*it)[row - block * kBlockRows];
    return r.isEmpty() ? nullptr : &r; // a row deleted since the last select
}

QVariant WorkTableModel::value(int row, int column) const
{
    const QVector<QVariant>* r = rowValues(row);
    if (!r || column < 0 || column >= r->size())
        return {};
    return (*r)[column];
}

QVariant WorkTableModel::value(int row, const QString& field) const
{
    return value(row, fieldIndex(field));
}

QString WorkTableModel::displayText(const Field& f, const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (f.kind) {
    case Kind::Float: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            return v.toString();
        return f.format.isEmpty() ? plainNumber(d) : formatted(d, f.format);
    }
    case Kind::Logical:
        return v.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Date: {
        const QDate d = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : v.toString();
    }
    case Kind::Integer:
    case Kind::Text:
        break;
    }
    return v.toString();
}

int WorkTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rowids_.size());
}

int WorkTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fields_.size());
}

QVariant WorkTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= fields_.size())
        return {};
    const Field& f = fields_[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(f, value(index.row(), index.column()));
    case Qt::EditRole:
        return value(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (f.kind == Kind::Integer || f.kind == Kind::Float)
            return QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    case FieldNameRole:
        return f.name;
    default:
        return {};
    }
}

QVariant WorkTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= fields_.size())
        return {};
    if (role == Qt::DisplayRole)
        return fields_[section].title;
    if (role == FieldNameRole)
        return fields_[section].name;
    return {};
}

bool WorkTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= fields_.size()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    fields_[section].title = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace ui
