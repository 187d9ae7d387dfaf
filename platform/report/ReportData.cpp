#include "ReportData.h"

#include "DbQuery.h"

namespace report {

bool DataSet::next()
{
    if (!fetch())
        return false;
    ++position_;
    return true;
}

void DataSet::rewind()
{
    restart();
    position_ = 0;
}

int DataSet::fieldIndex(const QString& name) const
{
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TableDataSet::TableDataSet(QStringList fields, QList<QVariantList> rows)
    : fields_(std::move(fields)), rows_(std::move(rows))
{
}

void TableDataSet::addRow(const QVariantList& row)
{
    rows_.append(row);
}

std::unique_ptr<DataSet> TableDataSet::clone() const
{
    return std::make_unique<TableDataSet>(fields_, rows_);
}

bool TableDataSet::fetch()
{
    if (current_ < rows_.size())
        ++current_;
    return current_ < rows_.size();
}

QVariant TableDataSet::value(int field) const
{
    if (current_ < 0 || current_ >= rows_.size())
        return QVariant();
    const QVariantList& row = rows_[current_];
    return field >= 0 && field < row.size() ? row[field] : QVariant();
}

QueryDataSet::QueryDataSet(db::Query&& query)
    : query_(std::make_unique<db::Query>(std::move(query))), fields_(query_->columnNames())
{
}

namespace {

db::Query preparedQuery(const db::Connection& connection, const db::Statement& statement)
{
    db::Query query(connection, statement.sql);
    if (!statement.named.isEmpty())
        query.bindAll(statement.named);
    else if (!statement.positional.isEmpty())
        query.bindAll(statement.positional);
    return query;
}

} // namespace

QueryDataSet::QueryDataSet(const db::Connection& connection, const db::Statement& statement)
    : QueryDataSet(preparedQuery(connection, statement))
{
    connection_ = &connection;
    statement_ = statement;
}

QueryDataSet::~QueryDataSet() = default;

std::unique_ptr<DataSet> QueryDataSet::clone() const
{
    if (!connection_)
        return nullptr;
    return std::make_unique<QueryDataSet>(*connection_, statement_);
}

QStringList QueryDataSet::fieldNames() const
{
    return fields_;
}

bool QueryDataSet::fetch()
{
    return query_->next();
}

void QueryDataSet::restart()
{
    query_->reset();
}

QVariant QueryDataSet::value(int field) const
{
    return query_->value(field);
}

} // namespace report
