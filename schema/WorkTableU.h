#pragma once
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
class Query;
struct Statement;
} // namespace db
namespace platform { class PlainException; }

// The five column types of a work table.
enum TFieldType { ftString, ftInteger, ftFloat, ftBoolean, ftDate };

// One column of a work table. Texts are kept whole: the width is what grids
// and reports lay out, never a limit that cuts a value.
struct WorkColumn {
    QString name;
    TFieldType type = ftString;
    int width = 0;         // ftString only
    QString displayFormat; // "#0.00" or "#0.0000" on ftFloat columns; empty otherwise
};

WorkColumn wcString(const QString& name, int width);
WorkColumn wcInteger(const QString& name);
WorkColumn wcFloat(const QString& name, const QString& displayFormat = {});
WorkColumn wcBoolean(const QString& name);
WorkColumn wcDate(const QString& name);

// How the text form of a source column is made.
enum class SourceKind {
    Value,   // as stored: text as is, numbers as plain decimals with '.', null as ""
    Logical, // 0/1 (or "True"/"False") -> "True"/"False"; null -> ""
    Date,    // ISO "yyyy-MM-dd" (or "dd.MM.yyyy") -> "dd.MM.yyyy"; null -> ""
};

class WorkTable;

namespace sqlcmd {
enum class Kind;
}

// The current row of the source during a fill or an update, for computed
// columns. Column names compare without case.
class SourceRow {
public:
    explicit SourceRow(const db::Query& query) : query_(query) {}
    // The text form of a column (see SourceKind). Throws db::Error for a
    // column the source does not have.
    QString text(const QString& column, SourceKind kind = SourceKind::Value) const;
    // What sqlcmd::colValue makes of the text form of a column (a logical
    // one's as SourceKind::Logical, any other's as SourceKind::Value), found
    // without the text where the stored value tells it: a bulk write-back
    // converts thousands. Throws what those two throw.
    std::optional<QVariant> value(const QString& column, sqlcmd::Kind kind) const;
    bool isNull(const QString& column) const;
    // The value read as a number: null, empty or not a number give 0.
    double number(const QString& column) const;
    // The whole number the text form of the value spells; nullopt for null,
    // empty text or anything else ("12.5", "abc").
    std::optional<qint64> integer(const QString& column) const;
    // The UTF-8 bytes of a value stored as text, without a copy: valid until
    // the source steps on. nullopt for a value of any other kind, null too.
    std::optional<QByteArrayView> storedText(const QString& column) const;
    const db::Query& query() const { return query_; }

private:
    int columnOf(const QString& column) const;

    const db::Query& query_;
    mutable std::vector<std::pair<QString, int>> columns_; // names asked for -> source column
    mutable size_t next_ = 0;                              // the entry after the one asked for last
};

// How one work-table column gets its value from the source row. The value is
// the text form of the source, converted to the column's type: an empty text
// makes a non-text column null; a text column keeps the empty text.
struct FillRule {
    enum class Kind {
        Copy,    // the source column (kind as sourceKind)
        DateInt, // the integer yyyymmdd of a source date; null for no date
        Text,    // a fixed text
        Compute, // the text a function makes of the row; nullopt leaves the column unassigned (null)
    };
    QString target;
    Kind kind = Kind::Copy;
    QString source;
    SourceKind sourceKind = SourceKind::Value;
    QString text;
    std::function<std::optional<QString>(const SourceRow&)> compute;
    // SQL the value is written through, "?" standing for it once; empty
    // writes the value itself.
    QString writtenAs;
    // Compute on a text column: an SQL expression over the source's columns
    // giving the very text compute gives (NULL for nullopt), so that
    // WorkTable::fillFrom copies the rows in one statement. Empty: such a
    // fill goes row by row.
    QString sql;
};

// Rule builders. `source` empty means the column of the same name.
FillRule copy(const QString& target, const QString& source = {});
FillRule copyLogical(const QString& target, const QString& source = {});
FillRule copyDate(const QString& target, const QString& source = {});
FillRule dateInt(const QString& target, const QString& source);
FillRule fixedText(const QString& target, const QString& text);
FillRule computed(const QString& target, std::function<std::optional<QString>(const SourceRow&)> compute);
// The rule with its value written through `sql` (one "?" for the value), so a
// conversion the table needs runs inside the write itself.
FillRule writtenAs(FillRule rule, const QString& sql);
// A computed rule with the SQL twin of its function (see FillRule::sql).
FillRule computedSql(FillRule rule, const QString& sql);

// How a filler starts reading its source.
enum class FillStart {
    OpensAndRewinds, // from the first row
    Rewinds,         // from the first row of a query that is already prepared
    Continues,       // from the query's current row on; nothing when it has none
};

// Conversions of the fill rule, usable on their own.
namespace worktable {
// The target value of a text for a column type: null for an empty text in a
// non-text column, "True"/"False"/"T"/"F"/"1"/"0" for logicals, "dd.MM.yyyy"
// or ISO for dates (stored ISO). Throws platform::ConvertError.
QVariant valueFromText(const QString& text, TFieldType type);
// Plain decimal text of a number, '.' as separator, up to 15 significant
// digits, no exponent for amounts ("12.5", "1234", "-0.01").
QString numberText(double value);
// yyyymmdd of "dd.MM.yyyy" (characters 7-10, 4-5, 1-2); null for an empty text.
QVariant dateIntFromText(const QString& ddMMyyyy);
// A float shown in a display format: "#0.00" two decimals, "#0.0000" four,
// empty the plain decimal text.
QString formatFloat(double value, const QString& displayFormat);

// SQL that gives the text SourceRow::text(column, kind) gives (NULL for a
// null value), the number SourceRow::number gives, and the text formatFloat
// gives of a number, through functions of the work-table layer: for the SQL
// twins of computed rules (FillRule::sql).
QString sqlText(const QString& column, SourceKind kind);
QString sqlNumber(const QString& column);
QString sqlFormatFloat(const QString& numberSql, const QString& displayFormat);

// "<stem><ddMMyyyyhhmmss>" of now; a second name asked for within the same
// second gets "_2", "_3", ... so that no two names of one run are equal.
QString stampedName(const QString& stem);
} // namespace worktable

// A work table: a temporary table on a connection ("#..." names, private to
// the connection) with typed columns and display formats. The object is owned
// by the form passed as `owner` and freed with it; the table it created is
// dropped then, unless another object has since made a table of that name.
// The connection must outlive the object. Tables are made, filled and
// updated on the main thread.
class WorkTable : public QObject {
    Q_OBJECT
public:
    WorkTable(db::Connection& connection, const QString& tableName, QList<WorkColumn> columns,
              QObject* owner = nullptr);
    ~WorkTable() override;

    db::Connection& connection() const { return connection_; }
    const QString& tableName() const { return tableName_; }
    // The table name as an SQL identifier of the temp schema: temp."#...".
    QString sqlName() const;
    const QList<WorkColumn>& columns() const { return columns_; }
    QStringList columnNames() const;
    int columnIndex(const QString& name) const; // -1 when missing; without case
    const WorkColumn* column(const QString& name) const;
    // Column name -> display format, for the grid model.
    QHash<QString, QString> displayFormats() const;

    // Collation of the text columns (SQLite collation name); SLOVAK unless
    // set before create().
    void setTextCollation(const QString& collation) { textCollation_ = collation; }
    const QString& textCollation() const { return textCollation_; }

    // CREATE TEMP TABLE with the columns. A table of the same name that is
    // still on the connection is an error (db::Error): forms drop theirs first.
    void create();
    bool exists() const;
    // Drops the table (and its indexes) when it exists.
    void drop();
    // Renames the created table (its indexes go with it); a table of the new
    // name still on the connection is an error (db::Error), and the name
    // stays. Runs inside the caller's transaction when one is open.
    void rename(const QString& newName);

    // Appends one row per source row (see FillStart) with one prepared insert
    // in one transaction. Rows appended before a failure stay. Returns the
    // rows appended. Throws db::Error, platform::ConvertError.
    int fill(db::Query& source, const QList<FillRule>& rules, FillStart start = FillStart::OpensAndRewinds);
    // The same rows and values as fill of the select's query, copied by one
    // INSERT ... SELECT when every rule has an SQL form (no fixed texts, a
    // computed rule only with its SQL twin); otherwise, or when that
    // statement fails (it then leaves no row), row by row as fill does, with
    // fill's outcome and failures.
    int fillFrom(const db::Statement& select, const QList<FillRule>& rules);

    // The rows fillFrom would append, read without the table (so before it
    // is made): per row the values of columns() in their order, null where
    // no rule fills a column, as the conversions give them (each of the
    // column's type, as the table stores it; a computed rule by its
    // function). nullopt when a rule has no SQL form or is written through
    // SQL of its own, or the select or a conversion fails: the caller then
    // fills the table.
    std::optional<QVector<QVector<QVariant>>> heldRows(const db::Statement& select,
                                                       const QList<FillRule>& rules) const;
    // A column's type and collation as create() declares them.
    QString declaredTypeOf(const WorkColumn& column) const;
    QString collationOf(const WorkColumn& column) const;

    // Overwrites, in place, the rows whose keyColumn equals the source's
    // current row's keyColumn (the query is stepped once when it has no
    // current row; without a row nothing changes). Returns the rows changed.
    // The first lookup by a key column indexes it (see containsKey).
    int update(db::Query& source, const QList<FillRule>& rules, const QString& keyColumn = QStringLiteral("ID"));
    // The same for the source's current row and every row after it, with one
    // statement. Returns the rows changed.
    int updateAll(db::Query& source, const QList<FillRule>& rules, const QString& keyColumn = QStringLiteral("ID"));
    // The same, handing each source row, once written, to afterRow with the
    // rows it changed (0: the table has no row of its key), so that a caller
    // reads the source once for its own work too. What afterRow throws ends
    // the update and passes on.
    int updateAll(db::Query& source, const QList<FillRule>& rules, const QString& keyColumn,
                  const std::function<void(int changed)>& afterRow);

    // Deletes the rows with keyColumn > lastId and appends the source's rows
    // (the loader of the rows above lastId), in one transaction.
    int reloadAbove(db::Query& source, const QList<FillRule>& rules, qint64 lastId,
                    const QString& keyColumn = QStringLiteral("ID"));

    // One row from texts (column, text), converted by the fill rule; columns
    // not named stay null. Returns the new row's rowid.
    qint64 appendRow(const QList<QPair<QString, QString>>& texts);
    // The row with keyColumn = key overwritten from texts (column, text),
    // each converted by its column's type. Returns the rows changed.
    int updateRowTexts(qint64 key, const QList<QPair<QString, QString>>& texts,
                       const QString& keyColumn = QStringLiteral("ID"));

    // Rows with keyColumn = value (the forms' locate by ID). The first lookup
    // by a key column makes an index on it, "<table>#<column>#<n>", so that
    // the refresh of saved rows does not cost more as the table grows.
    bool containsKey(qint64 value, const QString& keyColumn = QStringLiteral("ID")) const;
    qint64 rowCount() const;

    // The "index file" of a grid: indexes named ui::indexName(indexFile, tag)
    // ("<indexFile>:<tag>") on this table, made by ui::createIndex (the list
    // forms' rule). addIndex replaces a tag of the same name.
    void addIndex(const QString& indexFile, const QString& tag, const QStringList& columns);
    // Drops every index of the file; nothing when there is none.
    void deleteIndexFile(const QString& indexFile);
    // Tags of the file present on the table.
    QStringList indexTags(const QString& indexFile) const;

private:
    friend class WorkTableAppender;
    int appendFrom(db::Query& source, const QList<FillRule>& rules, FillStart start);
    // The targets and SQL values of the rules over the source's columns;
    // false when a rule has no SQL form.
    bool sqlOfRules(const db::Query& source, const QList<FillRule>& rules, QStringList& targets,
                    QStringList& values) const;
    // How a held row gets one rule's value from the select's row.
    struct HeldStep {
        enum class Way { Convert, Text, Compute } way;
        int column; // the select's column (Convert, Text)
        int code;   // the conversion (Convert)
        int target; // in columns()
    };
    // The steps of the rules over the source's columns; false when a rule
    // has no SQL form or is written through SQL of its own.
    bool heldSteps(const db::Query& source, const QList<FillRule>& rules, QVector<HeldStep>& steps) const;
    bool workOutHeldSteps(const db::Query& source, const QList<FillRule>& rules, QVector<HeldStep>& steps) const;
    int updateRows(db::Query& source, const QList<FillRule>& rules, const QString& keyColumn, bool all,
                   const std::function<void(int changed)>& afterRow = {});
    void indexKey(const QString& keyColumn) const;
    // The columns some index of the table reads (lower case), those of its
    // expressions included.
    QSet<QString> indexedColumns() const;

    db::Connection& connection_;
    QString tableName_;
    QList<WorkColumn> columns_;
    QString textCollation_ = QStringLiteral("SLOVAK");
    bool created_ = false;
    mutable QStringList keyIndexes_; // key columns indexed
};

// Compatibility name the forms' signatures use.
using TAdsTable = WorkTable;

// Rows appended one by one with one prepared insert inside one transaction,
// for fillers that compute each row in code. Rows posted stay when a later
// row fails: the destructor commits what was posted.
class WorkTableAppender {
public:
    WorkTableAppender(WorkTable& table, const QStringList& columns);
    ~WorkTableAppender();
    WorkTableAppender(const WorkTableAppender&) = delete;
    WorkTableAppender& operator=(const WorkTableAppender&) = delete;

    // Starts a new row: every column null.
    void insert();
    // Assigns a text by the fill rule (converted to the column's type).
    void setText(const QString& column, const QString& text);
    void setNull(const QString& column);
    // Writes the row; returns its rowid.
    qint64 post();
    // Commits now (also done by the destructor).
    void finish();

private:
    struct Impl;
    Impl* d;
};

// The three ways a work-table method reports a failure. Only
// platform::PlainException and its descendants are handled; anything else
// passes through.
namespace worktable {
// The error box with location + <class name> + " - " + <message> and the
// code "???" (which also writes the error log).
void reportInErrorBox(const QString& location, const platform::PlainException& e);
// A new platform::PlainException whose message is the location alone.
[[noreturn]] void raiseFixedText(const QString& location);
// A new platform::PlainException: <message> + " - " + <class name> + location.
[[noreturn]] void raiseTrail(const QString& location, const platform::PlainException& e);

enum class Failure { ErrorBox, FixedText, Trail };
// Runs body and handles a failure the given way. Returns false after a
// failure reported in the error box.
bool guarded(Failure way, const QString& location, const std::function<void()>& body);

// A creator: a WorkTable owned by owner, created on the connection; a failure
// is shown in the error box and the object still returned.
WorkTable* createGuarded(db::Connection& connection, QObject* owner, const QString& tbName,
                         const QList<WorkColumn>& columns, const QString& location);
// A creator that raises its failure with the trail (Failure::Trail) at
// location; the object stays with its owner, one without an owner is freed.
WorkTable* createRaising(db::Connection& connection, QObject* owner, const QString& tbName,
                         const QList<WorkColumn>& columns, const QString& location);
// A filler or updater handed no table fails like a database error.
void requireTable(const WorkTable* tb1);
// Whether a held table is there: an object whose table exists.
bool isOpen(const WorkTable* table);
// Drops the held table and frees its object; the holder is cleared first,
// so it never points to a table being dropped.
void dropAndDelete(QPointer<WorkTable>& table);
} // namespace worktable
