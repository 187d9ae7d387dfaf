#pragma once
#include "DbCondition.h"
#include "GridDisplay.h"
#include "WorkTableOrder.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace db {
class Connection;
class Query;
} // namespace db

namespace ui {

// A grid model over a temporary table of a connection (a work table). It
// keeps only the order of the rows (their rowids) and reads the values of a
// block of rows when the view first asks for them, so a table of 100,000 rows
// opens at once. Sorting is ORDER BY on the table (SQLite walks an index of
// the table when one starts with the sort terms, see ui::createIndex), or,
// for a model given an OrderIndex, the rows' terms read and sorted here
// until a query first walks the order, a prefix search walked here in that
// order too; filtering is an SQL condition with bound values. Headers carry
// the field name under FieldNameRole. Read-only but for tick columns
// (setCheckColumn, setTickColumns) and, once switched on, an edit buffer of
// one row (setEditingEnabled): the forms change rows through the work table
// and then call refreshRows() or select(), or edit a row in place through
// the buffer.
class WorkTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kBlockRows = 256;

    // The table must exist; its columns are read now. Throws db::Error.
    WorkTableModel(db::Connection& connection, const QString& tableName, QObject* parent = nullptr);
    // The same, the rows read once, in the order of the terms (see setOrder).
    WorkTableModel(db::Connection& connection, const QString& tableName, const QList<OrderTerm>& order,
                   QObject* parent = nullptr);
    // Makes the index of an order's terms (ui::createIndex); may throw db::Error.
    using OrderIndex = std::function<void(const QList<OrderTerm>&)>;
    // The same, with the order's index made only when a query first walks
    // the order (locateFirst, orderQuery, a prefix search once values
    // changed in place): until then the rows are read in the table's order
    // and sorted here, as the index orders them, which costs less than
    // making the index, and a prefix search walks the texts of its column
    // in that order here (see locatePrefix). Values this cannot order as
    // SQLite does (a blob, a number in a text term, a text in a numeric one,
    // a collation other than SLOVAK or BINARY) send the read to SQL and its
    // index.
    WorkTableModel(db::Connection& connection, const QString& tableName, const QList<OrderTerm>& order,
                   OrderIndex orderIndex, QObject* parent = nullptr);
    ~WorkTableModel() override;

    // A column of rows held in memory: its name, declared type and collation
    // (upper case, empty for BINARY) as the work table will have them.
    struct HeldColumn {
        QString name;
        QString type;
        QString collation;
        bool operator==(const HeldColumn&) const = default;
    };
    // Rows held in memory before their work table is made, each with the
    // values of the columns as the table will store them, shown in the order
    // of the terms as the table would order them (the rows' own order after
    // the terms, as rowids in the order of a fill). Null when that order
    // cannot be made in memory: only ascending SLOVAK text terms over texts
    // can. Read-only: values, rows and locateValue are served from memory;
    // anything else that reads the table (select, filter, another order,
    // prefix search, ticks, edits) throws db::Error until the owner attaches
    // the table in its place.
    static std::unique_ptr<WorkTableModel> ofHeldRows(db::Connection& connection, const QString& tableName,
                                                      const QList<HeldColumn>& columns,
                                                      QVector<QVector<QVariant>> rows,
                                                      const QList<OrderTerm>& order, QObject* parent = nullptr);
    bool holdsRows() const { return held_; }
    // The rows a model of held rows shows replaced by these, as ofHeldRows
    // orders them (a reset of the model; its columns, titles and formats
    // stay). False, and nothing changed, for a model over its table or
    // rows ofHeldRows would refuse.
    bool setHeldRows(QVector<QVector<QVariant>> rows, const QList<OrderTerm>& order);

    db::Connection& connection() const { return connection_; }
    const QString& tableName() const { return tableName_; }

    // Float columns shown in a format ("#0.00", "#0.0000"); column -> format.
    void setDisplayFormats(const QHash<QString, QString>& formats);
    void setDisplayFormat(const QString& field, const QString& format);

    // Alignment of a column's title and cells (also setHeaderData with
    // Qt::TextAlignmentRole); an empty alignment gives back the default
    // (numbers right). A horizontal alignment alone is centred vertically.
    void setColumnAlignment(int column, Qt::Alignment alignment);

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

    // Orders the rows by the terms, then by rowid; no terms restore the
    // table's own order (the order rows were added). Rows keep their
    // persistent indexes (a view's current row stays on its row). A column
    // the table does not have throws db::Error and the order stays. The
    // order the model has already changes nothing (select() reads rows again).
    void setOrder(const QList<OrderTerm>& terms);
    const QList<OrderTerm>& order() const { return order_; }

    // One text term on the column; column -1 restores the table's own order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The column of the first term (-1 for the table's own order) and its direction.
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    // The query that orders the rows (for checks of the plan); the order's
    // index is made first.
    QString orderQuery() const;

    QString fieldName(int column) const;
    int fieldIndex(const QString& field) const; // -1 when missing; without case
    qint64 rowIdAt(int row) const;
    // -1 when not shown. The first call after the order changed builds a
    // lookup of all rows; every later call is a constant-time look-up.
    int rowOfRowId(qint64 rowid) const;
    // The stored value of a cell (ISO dates, 0/1 logicals, null as QVariant()).
    QVariant value(int row, const QString& field) const;
    QVariant value(int row, int column) const;
    // Blocks of rows read so far since the last select or refresh.
    int blocksRead() const { return blocksRead_; }

    // The first row shown (current order and filter) whose field begins with
    // the prefix in any case (the connection's Unicode LIKE; '%', '_' and '\'
    // taken literally); -1 when there is none or the prefix is empty. One
    // query: when the field is the first, ascending text term of the order
    // and the column collates SLOVAK or NOCASE_SK, a lower bound on the
    // lower-cased prefix (on its SLOVAK_KEY for SLOVAK) lets SQLite start the
    // walk of the order's index there. Rows sorted here are searched here,
    // with no index, by the same walk over the column's texts held in the
    // order (the first term's kept from the sort, another column's read at
    // its first search), from the bound's key found by a binary search.
    // Values changed in place (refreshRows, a tick or setStoredValue on a
    // column of the order) send the search back to SQL until the rows are
    // read again.
    int locatePrefix(const QString& field, const QString& prefix) const;
    // The query locatePrefix runs, with its values (for checks of the plan).
    QString locatePrefixQuery(const QString& field, const QString& prefix, QVariantList& values) const;
    // The first row shown whose field equals the value; -1 when none.
    int locateValue(const QString& field, const QVariant& value) const;
    // The first row shown, in the current order, that matches the condition
    // (over the table's columns); -1 when none. Throws db::Error for a
    // column the table does not have.
    int locateFirst(const db::Condition& condition) const;

    // ---- a tick column ------------------------------------------------------
    // The logical column field shows a tick box (Qt::ItemIsUserCheckable)
    // whose state is the column's 0/1, without text. A check state set
    // through setData (the view's tick box) writes that column of the row in
    // the table (one UPDATE by the row's rowid), emits dataChanged for the
    // whole row and then checkChanged. Ticked rows have rowColour as their
    // background (Qt::BackgroundRole). An empty field: no tick column.
    void setCheckColumn(const QString& field, const QColor& rowColour = QColor(0xC0, 0xDC, 0xC0));
    int checkColumn() const { return fieldIndex(checkField_); }
    bool isChecked(int row) const;
    // Ticks or unticks every row shown (the current filter) with one UPDATE;
    // no checkChanged.
    void setAllChecked(bool checked);
    // Further logical columns shown and ticked the same way, each tick
    // written to its row at once, but flags of the row rather than its mark:
    // no row colour, no checkChanged, not touched by setAllChecked. An empty
    // list: none.
    void setTickColumns(const QStringList& fields);

    // ---- an edit buffer: one row in insert or edit -----------------------------
    // The dataset states of a form that edits its rows in place: browse, one
    // row in edit, one new row in insert. The buffer holds the row's values
    // until post() writes them to the table (or cancel() drops them); while
    // it does, value() and the view show the buffer for that row.
    enum class EditState { Browse, Edit, Insert };

    // The form's handlers around the buffer. Each may be empty.
    struct EditHooks {
        // Before an insert begins; false refuses it (no row is added).
        std::function<bool()> beforeInsert;
        // The new row is shown with every field null; may fill fields.
        std::function<void()> afterInsert;
        // Before the write; false abandons the post and the row stays in edit
        // (the hook may cancel() instead, and the row goes).
        std::function<bool()> beforePost;
        // After the row is written to the table (its rowid), inside the
        // write's transaction: an exception undoes the write, the row stays
        // in edit and the exception goes to the caller of post().
        std::function<void(qint64 rowid)> afterPost;
        // Before a delete, nothing written yet; false keeps the row.
        std::function<bool(int row)> beforeDelete;
        // After the row is deleted from the table, inside the delete's
        // transaction, with the row's stored values (field -> value): an
        // exception undoes the delete and goes to the caller.
        std::function<void(const QVariantMap& values)> afterDelete;
    };

    // Off: the model is read-only as before (flags, setData). On: every cell
    // is editable and setData(Qt::EditRole) edits its row through the buffer.
    void setEditingEnabled(bool on);
    bool editingEnabled() const { return editingEnabled_; }
    void setEditHooks(EditHooks hooks) { hooks_ = std::move(hooks); }

    // Derived from the row in edit: the row in insert stands under kInsertRowId.
    EditState editState() const
    {
        return editRow_ < 0 ? EditState::Browse
                            : rowids_[editRow_] == kInsertRowId ? EditState::Insert : EditState::Edit;
    }
    bool isEditing() const { return editRow_ >= 0; }
    // The row in edit or insert; -1 in browse.
    int editRow() const { return editRow_; }

    // Begins an insert: a new row, every field null, shown at row (clamped
    // to 0..rowCount()). A pending edit is posted first. False when that post
    // or beforeInsert refused.
    bool insert(int row);
    // Begins the edit of a row (true at once for the row in edit); a pending
    // edit of another row is posted first. False when that post refused or
    // the row is not there.
    bool edit(int row);
    // A field of the buffer; null for an unknown field or in browse.
    QVariant bufferValue(const QString& field) const;
    // Sets a field of the buffer (an empty text in a column that is not text
    // is null). False for an unknown field or in browse.
    bool setBufferValue(const QString& field, const QVariant& value);
    // Writes the buffer (INSERT or UPDATE by rowid) and runs the hooks (see
    // EditHooks); the row then takes its place in the order and posted() is
    // emitted with that place. True in browse; false when beforePost refused.
    // Throws db::Error (the buffer stays).
    bool post();
    // Drops the buffer: an inserted row disappears, an edited one shows its
    // stored values again. Nothing in browse.
    void cancel();
    // Deletes a row from the table (see EditHooks). The row in insert is
    // cancelled instead; the row in edit loses its buffer; a pending edit of
    // another row is posted first. False when the row is not there, or that
    // post or beforeDelete refused. Throws db::Error (nothing deleted).
    bool deleteRow(int row);
    // One field of a stored row, written to the table at once (a hook's
    // correction after the write).
    void setStoredValue(qint64 rowid, const QString& field, const QVariant& value);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The check state of a tick column; with editing on, the value of a
    // cell (through the buffer); false for anything else.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Horizontal titles (DisplayRole/EditRole), alignment (TextAlignmentRole,
    // for title and cells) and title font (FontRole).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

signals:
    // The view ticked or unticked row (after the table was written).
    void checkChanged(int row, bool checked);
    // The buffer began, was posted or was dropped.
    void editStateChanged();
    // A row was posted and now stands at row (-1 when the filter hides it).
    void posted(int row);

private:
    using Kind = display::Kind;
    struct Field : display::Column {
        QString collation; // declared collation, upper case; empty for BINARY
    };

    struct Held {};
    WorkTableModel(db::Connection& connection, const QString& tableName, Held, QObject* parent);
    // The columns of the order's terms, when the rows can be held in it.
    bool heldTerms(const QVector<QVector<QVariant>>& rows, const QList<OrderTerm>& order, QVector<int>& terms) const;
    void holdRows(QVector<QVector<QVariant>> rows, const QList<OrderTerm>& order, const QVector<int>& terms);
    // The rows are held in memory: what reads the table is refused.
    void requireTable() const;
    void readColumns();
    void readOrder();
    // The texts of one column in the order of the rows shown, as LIKE reads
    // them (a number as its text), for a prefix search walked here.
    struct SearchColumn {
        static constexpr quint32 kNull = std::numeric_limits<quint32>::max();
        struct Cell {
            qint64 key = std::numeric_limits<qint64>::min(); // SLOVAK_KEY, when keyed
            quint32 offset = 0;                                // in the arena
            quint32 size = kNull;                              // kNull: null
        };
        int column = -1;
        // The first, ascending term on a SLOVAK column: the keys ascend and a
        // search starts at its bound's key, as the walk of the index does.
        bool keyed = false;
        std::vector<Cell> cells;
        std::string arena;
    };
    // The order of the rows shown read in the table's order and sorted
    // here; false when a value needs SQL to order it (see the constructor).
    // first: the first term's texts for a search, when it holds texts only.
    bool sortHere(QVector<qint64>& ids, SearchColumn& first) const;
    // The held texts of the column, read now when not held yet; null when
    // the search goes to SQL.
    const SearchColumn* searchColumn(int column) const;
    int locateHere(const SearchColumn& held, const QString& prefix) const;
    // The texts held for searches are no longer those of the table.
    void forgetSearch() const;
    // The values of a column changed in place (-1: any column): its texts
    // go, and every held text when the order itself may have changed.
    void forgetTexts(int column) const;
    // refreshRows after a change of one column (-1: any).
    void refreshColumn(int column);
    // The order's index made before a query walks it (once per order).
    void needOrderIndex() const;
    void setRowIds(QVector<qint64> ids);
    void reorder(const QList<OrderTerm>& terms);
    // Reads the order again under the terms, keeping persistent indexes on their rows.
    void relayout(const QList<OrderTerm>& terms);
    const QVector<QVariant>* rowValues(int row) const;
    QString quotedTable() const;
    QStringList fieldNames() const;
    QString orderSql(QVariantList& values) const;
    QString orderBy(const QList<OrderTerm>& terms) const;
    void buildRowLookup() const;
    bool prefixBounded(int column) const;
    // The column collates SLOVAK: its orders go by SLOVAK_KEY first.
    bool keyed(int column) const;
    // Where the walk of a prefix search may start: the prefix's key on a
    // SLOVAK column, else the lower-cased prefix.
    QVariant prefixBound(int column, const QString& prefix) const;
    // The first row, in order, of a prefix search on the column: the rows of
    // the filter from the bound on when there is one, with like only those
    // that begin with the prefix. selected: what the query reads.
    QString prefixSql(int column, const QString& prefix, bool like, const QString& selected,
                      QVariantList& values) const;
    void leaveEditState();
    // Takes one row out of the rows shown (the table is not touched).
    void removeRowAt(int row);
    QVariant storedValueFor(int column, const QVariant& value) const;
    // The column shows a tick box: the check column (checkColumn() passed
    // as check) or one of setTickColumns.
    bool isTickColumn(int column, int check) const;

    // The rowid the row in insert stands under until it is written.
    static constexpr qint64 kInsertRowId = std::numeric_limits<qint64>::min();

    db::Connection& connection_;
    QString tableName_;
    QList<Field> fields_;
    db::Condition filter_;
    QList<OrderTerm> order_;
    OrderIndex orderIndex_;
    // The current order's index is made (or there is no one to make it):
    // the rows are read through SQL.
    mutable bool orderIndexed_ = true;
    // The connection's texts compare as sortHere compares them: a UTF-8
    // database and our own SLOVAK collation and key; asked once.
    mutable int textsSortHere_ = -1;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QVector<qint64> rowids_;
    // rowid -> row: a dense vector when the rowids are small (a work table
    // filled once), otherwise a hash; built on the first look-up.
    mutable bool lookupBuilt_ = false;
    mutable QVector<int> rowOfDense_;
    mutable QHash<qint64, int> rowOfSparse_;
    mutable QHash<int, QVector<QVector<QVariant>>> blocks_; // block number -> rows of values
    bool held_ = false;
    mutable std::unique_ptr<db::Query> blockQuery_;
    // A block whose rowids fill one range, read by the range; prepared when first used.
    QString rangeSql_;
    mutable std::unique_ptr<db::Query> rangeQuery_;
    // The statement of locatePrefix for the current order and filter,
    // prepared at the first keystroke and reused until either changes.
    struct PrefixQuery {
        int column = -1;
        bool bounded = false;
        QString sql;
        QVariantList filterValues;
        std::unique_ptr<db::Query> query;
        std::unique_ptr<db::Query> first; // bounded: the first row from the bound on, and its text
    };
    mutable PrefixQuery prefixQuery_;
    // The rows shown were sorted here and no value changed in place since:
    // prefix searches walk searchColumns_.
    mutable bool searchHere_ = false;
    mutable std::vector<SearchColumn> searchColumns_;
    mutable int blocksRead_ = 0;
    QString checkField_;
    QColor checkedRowColour_;
    QStringList tickFields_;
    bool editingEnabled_ = false;
    EditHooks hooks_;
    int editRow_ = -1; // -1 in browse
    QVector<QVariant> buffer_;
};

} // namespace ui
