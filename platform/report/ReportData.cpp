/*
 * Gives reports one cursor interface over rows held in memory, read from a query, read group by
 * group, or chosen by the keys of a master row. The base class turns next() into fetch() and
 * rewind() into restart(), and keeps the row count itself, so a subclass handles just its own
 * cursor. The grouped set nests two queries: a row of the first supplies the values bound to the
 * second. The keyed sets need select() before they give rows. Sets built on a connection refer to
 * it and must not outlive it.
 */
#include "ReportData.h"

#include "DbConnection.h"
#include "DbQuery.h"

namespace report {

bool DataSet::next()
{
    // A failed fetch leaves position_ alone, so after the last of three rows position() stays 3
    // however often next() is called again.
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
    // The copy starts before its first row wherever this cursor stands. Rows added later to one of
    // the two do not appear in the other.
    return std::make_unique<TableDataSet>(fields_, rows_);
}

bool TableDataSet::fetch()
{
    // The cursor stops at rows_.size(): with two rows it goes -1, 0, 1, 2, and further calls stay
    // at 2 and give false.
    if (current_ < rows_.size())
        ++current_;
    return current_ < rows_.size();
}

QVariant TableDataSet::value(int field) const
{
    if (current_ < 0 || current_ >= rows_.size())
        return QVariant();
    const QVariantList& row = rows_[current_];
    // A row shorter than the field list is allowed; its missing fields read as null.
    return field >= 0 && field < row.size() ? row[field] : QVariant();
}

// query_ is declared before fields_ and so is built first, which lets the column names be read
// from it. connection_ stays null here, which is how clone() knows that it has no statement to run
// again.
QueryDataSet::QueryDataSet(db::Query&& query)
    : query_(std::make_unique<db::Query>(std::move(query))), fields_(query_->columnNames())
{
}

namespace {

db::Query preparedQuery(const db::Connection& connection, const db::Statement& statement)
{
    db::Query query(connection, statement.sql);
    // Named values take precedence: when a statement carries both kinds, the positional ones are
    // not bound.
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

// Defined here, where db::Query is a complete type; the header merely declares it, and unique_ptr
// needs the full type to delete it.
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

// The groups query is bound at once, the rows query just prepared: its values change with the
// group and are bound in readGroup(). Its column names are available before any group is read.
GroupedQueryDataSet::GroupedQueryDataSet(const db::Connection& connection, const db::GroupedStatement& statement)
    : connection_(connection), statement_(statement),
      groups_(std::make_unique<db::Query>(preparedQuery(connection, statement.groups))),
      rows_(std::make_unique<db::Query>(connection, statement.rows.sql)), fields_(rows_->columnNames())
{
}

GroupedQueryDataSet::~GroupedQueryDataSet() = default;

std::unique_ptr<DataSet> GroupedQueryDataSet::clone() const
{
    return std::make_unique<GroupedQueryDataSet>(connection_, statement_);
}

QStringList GroupedQueryDataSet::fieldNames() const
{
    return fields_;
}

namespace {

// The page cache while a group's rows are read (KiB): a group of a large
// year lies on pages all over its tables, read once each.
constexpr int kGroupCacheKiB = 2048;

// The connection's page cache bounded for a while, and restored.
class CacheBound {
public:
    CacheBound(const db::Connection& connection, int kib, int saved)
        : connection_(connection), saved_(saved)
    {
        // The bound is passed negated (2048 goes as -2048), whereas the saved size goes back
        // exactly as it was read.
        connection_.setCacheSize(-kib);
    }
    ~CacheBound()
    {
        // A destructor must not let an exception out: that would end the program.
        try {
            connection_.setCacheSize(saved_);
        } catch (const std::exception&) {
            // The connection keeps the smaller cache; nothing is lost.
        }
    }
    CacheBound(const CacheBound&) = delete;
    CacheBound& operator=(const CacheBound&) = delete;

private:
    const db::Connection& connection_;
    const int saved_;
};

} // namespace

bool GroupedQueryDataSet::readGroup(qint64 offset, qint64 count)
{
    // The binding order is fixed: the statement's own values, the group's values, then count and
    // offset. With firstRows 50 the first batch binds 50 and 0 at the end, the rest -1 and 50.
    QVariantList values = statement_.rows.positional;
    values += group_;
    if (statement_.firstRows > 0)
        values << count << offset;
    rows_->bindAll(values);
    // Reading the rest passes -1 and clears this flag, so a group is continued at most once.
    batch_ = count >= 0;
    // The group's rows are read (and sorted) by its first step; the pages
    // of a large year read for it would otherwise stay cached.
    if (!cacheSize_)
        cacheSize_ = connection_.cacheSize();
    // The bound must span the next() below; it is lifted after the result is known, also when
    // next() throws.
    const CacheBound bound(connection_, kGroupCacheKiB, *cacheSize_);
    return rows_->next();
}

bool GroupedQueryDataSet::fetch()
{
    // With firstRows 50, a group that ends after 30 rows is finished without a second query. One
    // that gives exactly 50 is asked for more from row 50 on, and if nothing comes the next group
    // follows.
    if (inGroup_) {
        if (rows_->next()) {
            ++readInGroup_;
            return true;
        }
        // A whole first batch: the rest of the group follows it.
        if (batch_ && readInGroup_ == statement_.firstRows && readGroup(readInGroup_, -1)) {
            ++readInGroup_;
            return true;
        }
    }
    // Cleared before the search, so that after the last group value() gives null instead of
    // reading a finished query.
    inGroup_ = false;
    while (groups_->next()) {
        group_.clear();
        for (int i = 0; i < groups_->columnCount(); ++i)
            group_.append(groups_->value(i));
        readInGroup_ = 0;
        if (readGroup(0, statement_.firstRows > 0 ? statement_.firstRows : -1)) {
            inGroup_ = true;
            readInGroup_ = 1;
            return true;
        }
    }
    return false;
}

void GroupedQueryDataSet::restart()
{
    rows_->reset();
    groups_->reset();
    inGroup_ = false;
    readInGroup_ = 0;
    batch_ = false;
}

QVariant GroupedQueryDataSet::value(int field) const
{
    return inGroup_ ? rows_->value(field) : QVariant();
}

KeyedQueryDataSet::KeyedQueryDataSet(const db::Connection& connection, const db::Statement& statement,
                                     QStringList keyFields)
    : query_(std::make_unique<db::Query>(connection, statement.sql)), fields_(query_->columnNames()),
      statement_(statement), keyFields_(std::move(keyFields))
{
}

KeyedQueryDataSet::~KeyedQueryDataSet() = default;

QStringList KeyedQueryDataSet::fieldNames() const
{
    return fields_;
}

void KeyedQueryDataSet::select(const QVariantList& keys)
{
    // With a stored parameter 2024 and the key 7 the query is bound to 2024, 7. position() is not
    // reset here: it goes on counting across keys until rewind().
    QVariantList values = statement_.positional;
    values += keys;
    query_->bindAll(values);
    selected_ = true;
}

bool KeyedQueryDataSet::fetch()
{
    // The test of selected_ comes first so that a query whose keys are not yet bound is not
    // stepped.
    return selected_ && query_->next();
}

void KeyedQueryDataSet::restart()
{
    if (selected_)
        query_->reset();
}

QVariant KeyedQueryDataSet::value(int field) const
{
    return selected_ ? query_->value(field) : QVariant();
}

KeyedRowsDataSet::KeyedRowsDataSet(QStringList fields, QStringList keyFields, Rows rows)
    : fields_(std::move(fields)), keyFields_(std::move(keyFields)), make_(std::move(rows))
{
}

void KeyedRowsDataSet::select(const QVariantList& keys)
{
    // The function runs once per selection; a rewind steps through the same rows again without
    // calling it.
    rows_ = make_(keys);
    current_ = -1;
}

bool KeyedRowsDataSet::fetch()
{
    if (current_ < rows_.size())
        ++current_;
    return current_ < rows_.size();
}

QVariant KeyedRowsDataSet::value(int field) const
{
    if (current_ < 0 || current_ >= rows_.size())
        return QVariant();
    const QVariantList& row = rows_[current_];
    return field >= 0 && field < row.size() ? row[field] : QVariant();
}

} // namespace report
