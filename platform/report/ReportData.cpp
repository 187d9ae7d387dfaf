#include "ReportData.h"

#include "DbQuery.h"

namespace report {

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

bool TableDataSet::next()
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

QueryDataSet::~QueryDataSet() = default;

QStringList QueryDataSet::fieldNames() const
{
    return fields_;
}

bool QueryDataSet::next()
{
    return query_->next();
}

void QueryDataSet::rewind()
{
    query_->reset();
}

QVariant QueryDataSet::value(int field) const
{
    return query_->value(field);
}

} // namespace report
