/*
 * Turns the texts of forms into typed database values and builds the insert, update, select and
 * delete statements that carry them. Form columns pass through colValue, where an empty text
 * becomes "no value", and then into an insert, which leaves such columns out, or an update, which
 * sets them to NULL. Values are bound by position, so each builder appends them in the order in
 * which its marks stand in the SQL. Insert texts are kept in a mutex-guarded cache shared by all
 * threads, with a small per-thread copy in front of it for bulk saves. The rest runs such
 * statements and repairs NULL flags in a database, recording the version for which that was done.
 */
#include "SQLCommandBase.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbFunctions.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "PlatformErrors.h"
#include "ServiceU.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <charconv>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include <sqlite3.h>

namespace sqlcmd {

namespace {

// A decimal as the forms write it: sign, digits with one '.', an exponent.
bool isDecimalText(QStringView t)
{
    // Accepts "5.", ".5" and "-1.5e-3"; refuses ".", "1e" and an empty text. It also keeps out
    // "inf" and "nan", which from_chars would read as doubles.
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            break;
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
        const qsizetype start = i;
        while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
            ++i;
        if (i == start)
            return false;
    }
    return i == t.size();
}

// The ASCII text of a short number, a leading '+' dropped (from_chars takes
// none); empty for anything else.
std::string_view asciiNumber(QStringView t, std::array<char, 64>& buffer)
{
    // A second sign is refused here, because "+-5" would otherwise lose its plus and be read as
    // -5.
    if (t.startsWith(QLatin1Char('+'))) {
        t = t.mid(1);
        if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-')))
            return {};
    }
    if (t.isEmpty() || t.size() > qsizetype(buffer.size()))
        return {};
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c > 0x7f)
            return {};
        buffer[size_t(i)] = char(c);
    }
    return {buffer.data(), size_t(t.size())};
}

// Whole numbers are tried first so that they stay integers: "12" gives the integer 12, while in
// "12.50" the integer reading stops at the point and the double 12.5 results. An integer too large
// for 64 bits also ends up as a double. A blank text throws, so callers that allow empty fields
// must handle them before this.
QVariant numberValue(const QString& text)
{
    const QString t = text.trimmed();
    // A bulk save turns thousands of texts into numbers: read them without
    // the locale machinery.
    std::array<char, 64> buffer;
    const std::string_view ascii = asciiNumber(t, buffer);
    const char* const end = ascii.data() + ascii.size();
    qlonglong i = 0;
    if (!ascii.empty()) {
        const auto [stop, error] = std::from_chars(ascii.data(), end, i);
        // Both checks are needed: from_chars reports success for "12abc" too and merely stops
        // after the 12.
        if (error == std::errc() && stop == end)
            return i;
    }
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return 1;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return 0;
    if (isDecimalText(t)) {
        double d = 0;
        if (!ascii.empty()) {
            const auto [stop, error] = std::from_chars(ascii.data(), end, d);
            if (error == std::errc() && stop == end)
                return d;
        }
        // Out of range for the quick reading (a tiny value): as before.
        bool ok = false;
        d = t.toDouble(&ok);
        if (ok)
            return d;
    }
    throw platform::ConvertError(QStringLiteral("'%1' nie je platné číslo").arg(text));
}

// Logical columns hold 0 or 1, never null: an empty flag is false, so that
// every reader (grids, triggers, views) sees the same value.
QVariant logicalValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    // Of the numbers only 0 and 1 pass; "2" throws instead of counting as true.
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
        return 1;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
        return 0;
    throw platform::ConvertError(QStringLiteral("'%1' nie je logická hodnota").arg(text));
}

// The ISO reading is tried only for a text without a dot, so a dotted date that parseDate refuses
// is an error. The result is "yyyy-MM-dd" text, which sorts and compares in date order.
QVariant dateValue(const QString& text)
{
    const QString t = text.trimmed();
    QDate d = CService::parseDate(t);
    if (!d.isValid() && !t.contains(QLatin1Char('.')))
        d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid())
        throw platform::ConvertError(QStringLiteral("'%1' nie je platný dátum").arg(text));
    return d.toString(Qt::ISODate);
}

// The first format that fits wins, and the result has one fixed width, so stamps compare correctly
// as text. "5.3.2024 7:08:09" becomes "2024-03-05 07:08:09.000", and a date alone gets midnight.
QVariant stampValue(const QString& text)
{
    const QString t = text.trimmed();
    for (const QString& fmt : {QStringLiteral("d.M.yyyy H:m:s"), QStringLiteral("d.M.yyyy H:m:s.zzz"),
                               QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                               QStringLiteral("d.M.yyyy")}) {
        const QDateTime dt = QDateTime::fromString(t, fmt);
        if (dt.isValid())
            return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }
    throw platform::ConvertError(QStringLiteral("'%1' nie je platná časová pečiatka").arg(text));
}

// The text is kept untrimmed. A lone surrogate has no valid UTF-8 form, so it is refused before it
// can reach the database altered.
QVariant textValue(const QString& text)
{
    if (!QStringView(text).isValidUtf16())
        throw platform::ConvertError(QStringLiteral("Text obsahuje neplatný znak (osamotenú náhradnú polovicu UTF-16)"));
    return text;
}

// ExistingRowId(id, found, table): the ID when its row was found; otherwise
// the update it guards fails instead of changing nothing without a word.
QVariant existingRowId(const QVariantList& args)
{
    // The second argument is the result of the EXISTS in existingRowCondition, 1 or 0; the third
    // serves only the message.
    if (args.value(1).toLongLong() == 0)
        throw platform::PlainException(QStringLiteral("Záznam ID %1 v tabuľke %2 neexistuje (medzitým ho zmazal iný používateľ)")
                                           .arg(args.value(0).toString(), args.value(2).toString()));
    return args.value(0);
}

// Registered before main, so every connection the program opens has it.
const bool existingRowIdRegistered = [] {
    // The name and the count of 3 must match the call that existingRowCondition writes into the
    // SQL.
    db::registerScalarFunction(QStringLiteral("ExistingRowId"), 3, existingRowId);
    return true;
}();

} // namespace

QVariant toValue(const QString& text, Kind kind)
{
    switch (kind) {
    case Kind::Text:    return textValue(text);
    case Kind::Number:  return numberValue(text);
    case Kind::Logical: return logicalValue(text);
    case Kind::Date:    return dateValue(text);
    case Kind::Stamp:   return stampValue(text);
    }
    // A kind without a case above would end here and pass as plain, unchecked text.
    return text;
}

// Only a truly empty text becomes null. A few spaces are kept as a text but throw as a number, and
// an empty logical goes on to toValue, which makes it 0.
QVariant toValueOrNull(const QString& text, Kind kind)
{
    if (text.isEmpty() && kind != Kind::Logical)
        return QVariant();
    return toValue(text, kind);
}

// Eighteen digits always fit into qint64, whose maximum has nineteen, so the conversion cannot
// overflow. A leading '+' or a decimal point gives nullopt.
std::optional<qint64> wholeNumber(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,18}\\z"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    return t.toLongLong();
}

// Turns the exception of the date conversion into nullopt, for callers that answer bad input with
// an empty statement. Other exceptions still pass through.
std::optional<QVariant> dateOrNone(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        return toValue(text.trimmed(), Kind::Date);
    } catch (const platform::ConvertError&) {
        return std::nullopt;
    }
}

// The parentheses make it a scalar subquery that can stand inside a larger statement. Of several
// months with Uctuje = 1 the lowest ID is taken, and with none the value is NULL.
const QString& openMonthQuery()
{
    static const QString sql =
        QStringLiteral("(SELECT ID FROM tbUctObdMes WHERE coalesce(Uctuje, 0) = 1 ORDER BY ID LIMIT 1)");
    return sql;
}

QString checkedTable(const QString& tbName)
{
    // "#"? then a letter or '_', then letters, digits and '_' (ASCII only);
    // checked by hand: a bulk save checks its table once a row.
    const auto letter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; };
    // Only one leading '#' is skipped: "#tmp_1" passes, while "#", "##a", "1a" and "a b" throw.
    // The emptiness test must come before front().
    const QStringView name = QStringView(tbName).mid(tbName.startsWith(QLatin1Char('#')) ? 1 : 0);
    bool plain = !name.isEmpty() && letter(name.front().unicode());
    for (qsizetype i = 1; plain && i < name.size(); ++i)
        plain = letter(name[i].unicode()) || (name[i] >= QLatin1Char('0') && name[i] <= QLatin1Char('9'));
    if (!plain)
        throw platform::ConvertError(QStringLiteral("'%1' nie je názov tabuľky").arg(tbName));
    return tbName;
}

QString quotedTable(const QString& tbName)
{
    return db::quoteIdentifier(checkedTable(tbName));
}

// A highest ID of 41 gives 42, and an empty table gives 1. The query reserves nothing;
// insertNewRow works out its ID inside the insert itself.
db::Statement nextIdQuery(const QString& table)
{
    return {QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 AS num FROM %1").arg(db::quoteIdentifier(table)), {}, {}};
}

namespace {

// The insert builder appends this clause and forScript cuts it off by its length, so both must
// take it from here.
const QString& returningId()
{
    static const QString clause = QStringLiteral(" RETURNING \"ID\"");
    return clause;
}

// Equal names, most often the very same texts (the callers' literals).
bool sameText(const QString& a, const QString& b)
{
    // Texts sharing one buffer are settled by the pointer; the characters are compared only when
    // the buffers differ.
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

bool sameTexts(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    if (a.constData() == b.constData())
        return true; // the very same list
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameText(a[i], b[i]))
            return false;
    return true;
}

// The text of insertNewRow for a table and the columns a save writes: a bulk
// save asks for the same few shapes over and over, and building the text
// cost more than running the insert's own code.
class InsertTextCache {
public:
    // Looks at the last shape first, then searches by hash, and builds the text only when both
    // fail. Hashing and building run without the lock, so two threads may build and store the same
    // shape; the search then takes the first. The text is returned by value because the vector may
    // move or be cleared once the lock is released.
    QString text(const QString& table, const QStringList& names)
    {
        {
            // A bulk save asks for one shape row after row.
            std::lock_guard lock(mutex_);
            // The bounds test covers the empty cache, where last_ is 0 but there is no shape 0.
            if (last_ < shapes_.size() && same(shapes_[last_].table, table) && same(shapes_[last_].names, names))
                return shapes_[last_].sql;
        }
        const size_t key = qHashMulti(0, table, names);
        {
            std::lock_guard lock(mutex_);
            // The hash only rules shapes out quickly; table and names are compared as well, so a
            // hash collision cannot return another table's insert.
            for (const Shape& shape : shapes_)
                if (shape.key == key && shape.table == table && shape.names == names) {
                    last_ = size_t(&shape - shapes_.data());
                    return shape.sql;
                }
        }
        const QString sql = build(table, names);
        std::lock_guard lock(mutex_);
        // The program has some hundred save shapes; anything beyond that is
        // not worth keeping.
        if (shapes_.size() >= kMaxShapes)
            shapes_.clear();
        shapes_.push_back({key, table, names, sql});
        last_ = shapes_.size() - 1;
        return sql;
    }

private:
    static bool same(const QString& a, const QString& b) { return sameText(a, b); }
    static bool same(const QStringList& a, const QStringList& b) { return sameTexts(a, b); }

    // For columns A and B the values are the ID subquery followed by "?, ?", so the caller binds
    // only A and B, in that order. The three-argument arg() substitutes in a single pass, so a
    // percent sign inside a name is not taken for a placeholder.
    static QString build(const QString& table, const QStringList& names)
    {
        const QString t = db::quoteIdentifier(table);
        QString columns = QStringLiteral("\"ID\"");
        QString marks = QStringLiteral("(SELECT COALESCE(MAX(\"ID\"), 0) + 1 FROM %1)").arg(t);
        for (const QString& name : names) {
            columns += QStringLiteral(", ") + db::quoteIdentifier(name);
            marks += QStringLiteral(", ?");
        }
        // One statement holds the write lock from reading MAX(ID) to the
        // insert, so a second user's save waits and then sees this row.
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, columns, marks) + returningId();
    }

    // One cached insert: key is the hash of table and names, and the order of the names counts,
    // since it sets the order of the marks.
    struct Shape {
        size_t key;
        QString table;
        QStringList names;
        QString sql;
    };
    static constexpr size_t kMaxShapes = 512;
    // Guards shapes_ and last_, which every thread that saves shares.
    std::mutex mutex_;
    std::vector<Shape> shapes_;
    size_t last_ = 0; // the shape asked for last
};

} // namespace

namespace {

InsertTextCache& insertTexts()
{
    static InsertTextCache cache;
    return cache;
}

// A form's texts as the values they stand for.
QList<ColValue> valuesOf(const QList<Col>& columns)
{
    // Texts are converted here, before any SQL is built, so a bad field throws and no half-made
    // statement results.
    QList<ColValue> values;
    values.reserve(columns.size());
    for (const Col& c : columns)
        values.append({c.name, colValue(c.value, c.kind)});
    return values;
}

} // namespace

db::Statement insertNewRow(const QString& table, const QList<Col>& columns)
{
    return insertNewRow(table, valuesOf(columns));
}

// A column without a value is left out of the insert altogether, so the table's own default
// applies. Names and values grow in step: A = 5 and B without a value give the one name A, one
// mark and one bound 5.
db::Statement insertNewRow(const QString& table, const QList<ColValue>& columns)
{
    QStringList names;
    names.reserve(columns.size());
    db::Statement st;
    st.positional.reserve(columns.size());
    for (const ColValue& c : columns) {
        if (!c.value)
            continue;
        names << c.name;
        st.positional << *c.value;
    }
    st.sql = insertTexts().text(table, names);
    return st;
}

namespace {

// "<column> = ?" for a value, "<column> = NULL" for none.
QStringList assignmentsOf(const QList<ColValue>& columns, QVariantList& values)
{
    // Unlike an insert, an update has to name the empty columns, or a field the user cleared would
    // keep its old value. Values are added to the caller's list in the order of the marks, and a
    // NULL column adds neither mark nor value.
    QStringList assignments;
    for (const ColValue& c : columns) {
        if (!c.value) {
            assignments << db::quoteIdentifier(c.name) + QStringLiteral(" = NULL");
        } else {
            assignments << db::quoteIdentifier(c.name) + QStringLiteral(" = ?");
            values << *c.value;
        }
    }
    return assignments;
}

// Of a form's texts: an empty text is NULL, an empty logical false.
QStringList assignmentsOf(const QList<Col>& columns, QVariantList& values)
{
    return assignmentsOf(valuesOf(columns), values);
}

} // namespace

db::Statement updateExistingRow(const QString& table, const QString& id, const QList<Col>& columns)
{
    return updateExistingRow(table, id, valuesOf(columns));
}

db::Statement updateExistingRow(const QString& table, const QString& id, const QList<ColValue>& columns)
{
    db::Statement st;
    // The SET values must enter the list before existingRowCondition adds its own, because the
    // marks of SET come first in the text.
    QStringList assignments = assignmentsOf(columns, st.positional);
    // With nothing to set, this harmless assignment keeps the SQL valid, and the check that the
    // row exists still runs.
    if (assignments.isEmpty())
        assignments << QStringLiteral("ID = ID");
    st.sql = QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(db::quoteIdentifier(table), assignments.join(QStringLiteral(", ")))
             + existingRowCondition(table, id, st.positional);
    return st;
}

// Appends three values for its three marks: the ID to return, the ID to look up and the table name
// for the message. For ID 7 the condition becomes ID = 7 when the row is there and raises the
// error otherwise. The caller must already have appended the values of all earlier marks.
QString existingRowCondition(const QString& table, const QString& id, QVariantList& values)
{
    const QVariant key = toValue(id, Kind::Number);
    values << key << key << table;
    // ID is the rowid of the year tables: the lookup evaluates the check
    // also when no row has the key.
    return QStringLiteral("ID = ExistingRowId(?, EXISTS (SELECT 1 FROM %1 WHERE ID = ?), ?)").arg(db::quoteIdentifier(table));
}

// Only inserts that end in the RETURNING clause are changed; other statements pass through as they
// are, and the bound values stay untouched.
db::Statement forScript(db::Statement statement)
{
    if (!statement.sql.endsWith(returningId()))
        return statement;
    // A bulk save's inserts share one text: it is cut once, and the script
    // keeps one copy of it.
    thread_local QString lastWith;
    // Kept per thread, so the pair of texts needs no lock.
    thread_local QString lastWithout;
    if (statement.sql != lastWith) {
        lastWith = statement.sql;
        lastWithout = statement.sql.chopped(returningId().size());
    }
    statement.sql = lastWithout;
    return statement;
}

// An empty ID means a new row. An ID of spaces is not empty: it goes to the update and throws
// there as no number.
db::Statement saveStatement(const QString& table, const QString& id, const QList<Col>& columns)
{
    return id.isEmpty() ? insertNewRow(table, columns) : updateExistingRow(table, id, columns);
}

db::Statement saveStatement(const QString& table, const QString& id, const QList<ColValue>& columns)
{
    return id.isEmpty() ? insertNewRow(table, columns) : updateExistingRow(table, id, columns);
}

// Saves a row without first making a column list: hodnota is asked once per name, in order, and
// nullopt means no value.
db::Statement saveStatement(const QString& table, const QString& id, const QStringList& names,
                            const std::function<std::optional<QVariant>(qsizetype)>& hodnota)
{
    // Updates need the full list for their NULL assignments, and more than 64 names would not fit
    // the bit mask below, so both take the general way.
    if (!id.isEmpty() || names.size() > 64) {
        QList<ColValue> columns;
        columns.reserve(names.size());
        for (qsizetype i = 0; i < names.size(); ++i)
            columns.append({names[i], hodnota(i)});
        return saveStatement(table, id, columns);
    }
    db::Statement st;
    st.positional.reserve(names.size());
    // Bit i is set when column i has a value: of A, B and C with B missing, the mask is binary
    // 101, that is 5. The insert text depends only on the table, the names and this mask, not on
    // the values.
    quint64 present = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (std::optional<QVariant> value = hodnota(i)) {
            st.positional.append(std::move(*value));
            present |= quint64(1) << i;
        }
    }
    // Row after row the same columns of the same names are present: their
    // text is kept for the last such set of this thread.
    thread_local QString lastTable;
    thread_local QStringList lastNames;
    thread_local quint64 lastPresent = 0;
    thread_local QString lastSql;
    // Any difference in mask, table or names means another insert text. Leaving one out of the
    // test could pair the bound values with the wrong columns. lastSql is empty until the thread's
    // first build.
    if (present != lastPresent || !sameText(table, lastTable) || !sameTexts(names, lastNames)
        || lastSql.isEmpty()) {
        QStringList written;
        written.reserve(st.positional.size());
        for (qsizetype i = 0; i < names.size(); ++i)
            if (present & (quint64(1) << i))
                written << names[i];
        lastSql = insertTexts().text(table, written);
        lastTable = table;
        lastNames = names;
        lastPresent = present;
    }
    st.sql = lastSql;
    return st;
}

// The nullopt matters to the builders: an insert skips the column and an update writes NULL. An
// empty logical is no such case and becomes 0.
std::optional<QVariant> colValue(const QString& text, Kind kind)
{
    if (text.isEmpty() && kind != Kind::Logical)
        return std::nullopt;
    return toValue(text, kind);
}

// For a new row whenNew comes before the insert, so the insert can rely on its effect. For an
// existing row whenNew is dropped.
db::Script saveScriptWithNumbering(const QString& table, const QString& id,
                                   const QList<Col>& columns, const db::Statement& whenNew)
{
    if (!id.isEmpty())
        return {updateExistingRow(table, id, columns)};
    return {whenNew, insertNewRow(table, columns)};
}

// Has no check that the row exists: an unknown ID changes nothing and raises no error. The columns
// must not be empty, since no filler assignment is added as in updateExistingRow. The ID is bound
// last, as its mark stands last.
db::Statement updateStatement(const QString& table, const QString& id, const QList<Col>& columns)
{
    db::Statement st;
    const QStringList assignments = assignmentsOf(columns, st.positional);
    st.sql = QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(db::quoteIdentifier(table), assignments.join(QStringLiteral(", ")));
    st.positional << toValue(id, Kind::Number);
    return st;
}

// "3, 5,,8" gives 3, 5 and 8, and an empty text gives an empty list. One bad part, even a lone
// space between commas, throws for the whole list. Order and duplicates are kept.
QList<qint64> parseIdList(const QString& idList)
{
    QList<qint64> ids;
    const QStringList parts = idList.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        bool ok = false;
        const qint64 v = p.trimmed().toLongLong(&ok);
        if (!ok)
            throw platform::ConvertError(QStringLiteral("'%1' nie je zoznam čísel").arg(idList));
        ids << v;
    }
    return ids;
}

QString idListPlaceholders(const QString& idList, QVariantList& values)
{
    return db::idPlaceholders(parseIdList(idList), values);
}

db::Statement updateMoreRows(const QString& table, const QString& idList, const QList<Col>& columns)
{
    db::Statement st;
    const QStringList assignments = assignmentsOf(columns, st.positional);
    // The IDs must be appended after the SET values, since the IN list follows SET in the text.
    const QString marks = idListPlaceholders(idList, st.positional);
    st.sql = QStringLiteral("UPDATE %1 SET %2 WHERE ID IN (%3)")
                 .arg(db::quoteIdentifier(table), assignments.join(QStringLiteral(", ")), marks);
    return st;
}

// An empty lastId adds no filter, so the whole table is loaded.
db::Statement loadAbove(const QString& table, const QString& lastId)
{
    db::Statement st{QStringLiteral("SELECT * FROM %1").arg(db::quoteIdentifier(table)), {}, {}};
    addFilter(st, QStringLiteral("ID > ?"), lastId, Kind::Number);
    return st;
}

db::Statement loadById(const QString& table, const QString& id)
{
    return {QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(db::quoteIdentifier(table)), {toValue(id, Kind::Number)}, {}};
}

// The stamp is brought to the fixed format before it is compared. Once the filter applies, rows
// with a NULL ModifyDate are left out; with an empty stamp every row is loaded.
db::Statement loadChangedSince(const QString& table, const QString& lastModifiedDateTime)
{
    db::Statement st{QStringLiteral("SELECT * FROM %1").arg(db::quoteIdentifier(table)), {}, {}};
    addFilter(st, QStringLiteral("ModifyDate > ?"), lastModifiedDateTime, Kind::Stamp);
    return st;
}

// An ID that no row has deletes nothing and raises no error.
db::Statement deleteById(const QString& table, const QString& id)
{
    return {QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(db::quoteIdentifier(table)), {toValue(id, Kind::Number)}, {}};
}

// The first filter on "SELECT * FROM T" adds WHERE, the next one AND. A WHERE anywhere in the text
// counts, and the fragment goes at the very end, so add filters before any ORDER BY. The fragment
// must hold exactly one mark, as exactly one value is bound.
bool addFilter(db::Statement& st, const QString& sqlFragment, const QString& value, Kind kind)
{
    if (value.isEmpty())
        return false;
    static const QRegularExpression hasWhere(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    st.sql += (hasWhere.match(st.sql).hasMatch() ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + sqlFragment;
    st.positional << toValue(value, kind);
    return true;
}

// If op throws, the commit is never reached.
void runOperation(db::Connection& conn, const Operation& op)
{
    db::Transaction tx(conn);
    op(conn);
    tx.commit();
}

// Reads first and opens a transaction only when there is something to repair, so a database
// without NULL flags is not written to. The result counts repaired columns, not rows.
int clearNullLogicals(db::Connection& conn)
{
    struct Fix {
        QString table;
        QString column;
    };
    QList<Fix> fixes;
    for (const QString& table : conn.tables()) {
        QStringList logical;
        for (const db::ColumnInfo& c : conn.columns(table))
            if (c.type.compare(QLatin1String("LOGICAL"), Qt::CaseInsensitive) == 0)
                logical << c.name;
        if (logical.isEmpty())
            continue;
        // One read of the table for all its flags.
        QStringList probes;
        // IS NULL gives 0 or 1, so the maximum is 1 as soon as one row is NULL. For flags A and B
        // with a single NULL in B the probe returns 0 and 1, and only B is repaired. An empty
        // table yields NULL, which does not count as 1.
        for (const QString& c : logical)
            probes << QStringLiteral("max(%1 IS NULL)").arg(db::quoteIdentifier(c));
        db::Query probe(conn, QStringLiteral("SELECT %1 FROM %2").arg(probes.join(QStringLiteral(", ")),
                                                                    db::quoteIdentifier(table)));
        if (!probe.next())
            continue;
        for (int i = 0; i < logical.size(); ++i)
            if (probe.value(i).toInt() == 1)
                fixes << Fix{table, logical.at(i)};
    }
    if (fixes.isEmpty())
        return 0;
    // clearNullLogicalsOnce can reach this with its own transaction open, so db::Transaction has
    // to allow nesting.
    db::Transaction tx(conn);
    for (const Fix& f : fixes)
        conn.exec(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %2 IS NULL")
                      .arg(db::quoteIdentifier(f.table), db::quoteIdentifier(f.column)));
    tx.commit();
    return int(fixes.size());
}

namespace {

// The column is added only by the first recorded check, so SQL that names it must ask here first.
bool hasFlagsColumn(db::Connection& conn)
{
    for (const db::ColumnInfo& c : conn.columns(QStringLiteral("tbVerzia")))
        if (c.name.compare(kFlagsCheckedVersionColumn, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Whether tbVerzia's first row records the check under its own version;
// nullopt when there is no row to keep a record in.
std::optional<bool> flagsCurrent(db::Connection& conn)
{
    // Without the column the comparison is NULL = version, which yields NULL and not 1, so the
    // check counts as not done. A recorded version that differs from the current one has the same
    // effect, so a change of version brings the check back.
    const QString recorded =
        hasFlagsColumn(conn) ? db::quoteIdentifier(kFlagsCheckedVersionColumn) : QStringLiteral("NULL");
    db::Query q(conn, QStringLiteral("SELECT %1 = version FROM tbVerzia ORDER BY rowid LIMIT 1").arg(recorded));
    if (!q.next())
        return std::nullopt;
    return q.asInt64(0) == 1;
}

// The record is worth no wait for another process's write lock.
class NoBusyWait {
public:
    // A timeout of 0 makes SQLite report a held lock at once. The destructor puts the usual
    // timeout back, also when an exception passes, so the connection must outlive this object.
    explicit NoBusyWait(db::Connection& conn) : handle_(conn.handle()) { sqlite3_busy_timeout(handle_, 0); }
    ~NoBusyWait() { sqlite3_busy_timeout(handle_, db::Connection::busyTimeoutMs()); }
    NoBusyWait(const NoBusyWait&) = delete;
    NoBusyWait& operator=(const NoBusyWait&) = delete;

private:
    sqlite3* handle_;
};

} // namespace

int clearNullLogicalsOnce(db::Connection& conn)
{
    // Read first: a current file takes no write lock.
    const std::optional<bool> current = flagsCurrent(conn);
    if (current.value_or(false))
        return 0;
    // Nowhere to keep the record: checked as every time, only read when healthy.
    if (!current)
        return clearNullLogicals(conn);
    // Declared outside the try block so that the transaction stays open until the commit below.
    std::optional<db::Transaction> tx;
    try {
        // Lives only to the end of the try block: just the start of the transaction goes without
        // waiting, and later statements wait as usual.
        const NoBusyWait noWait(conn);
        tx.emplace(conn);
    } catch (const db::Error& e) {
        if (!e.isBusy())
            throw;
        // Another process is writing: a healthy file is only read, as ever,
        // and the record waits for a later connect.
        return clearNullLogicals(conn);
    }
    // Another user may have done it since the read.
    if (flagsCurrent(conn).value_or(false))
        return 0;
    // The repair and its record share one transaction, so the record cannot be committed without
    // the repair.
    const int cleared = clearNullLogicals(conn);
    if (!hasFlagsColumn(conn))
        conn.exec(QStringLiteral("ALTER TABLE tbVerzia ADD COLUMN %1 TEXT")
                      .arg(db::quoteIdentifier(kFlagsCheckedVersionColumn)));
    // Sets all rows, though flagsCurrent reads only the first.
    conn.exec(QStringLiteral("UPDATE tbVerzia SET %1 = version").arg(db::quoteIdentifier(kFlagsCheckedVersionColumn)));
    tx->commit();
    return cleared;
}

namespace {
// These are parts of column names, indexed by month minus 1, so their spelling must match the
// table's columns.
const char* const kMonthSuffix[12] = {"Jan", "Feb", "Mar", "Apr", "Maj", "Jun",
                                      "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"};
} // namespace

// Month 5 gives "MaDatMaj"; a month outside 1 to 12 gives an empty string, which the caller must
// not put into SQL.
QString maDatColumn(int month)
{
    return month >= 1 && month <= 12 ? QStringLiteral("MaDat") + QLatin1String(kMonthSuffix[month - 1]) : QString();
}

QString dalColumn(int month)
{
    return month >= 1 && month <= 12 ? QStringLiteral("Dal") + QLatin1String(kMonthSuffix[month - 1]) : QString();
}

// Named values take precedence: if a statement has both kinds, the positional ones are not bound.
// The query comes back bound but not yet stepped, so the caller calls next() first.
db::Query openQuery(db::Connection& conn, const db::Statement& st)
{
    db::Query q(conn, st.sql);
    if (!st.named.isEmpty())
        q.bindAll(st.named);
    else if (!st.positional.isEmpty())
        q.bindAll(st.positional);
    return q;
}

// Takes the first column of the first row and ignores further rows; with no row the result is an
// invalid QVariant.
QVariant scalar(db::Connection& conn, const db::Statement& st)
{
    db::Query q = openQuery(conn, st);
    return q.next() ? q.value(0) : QVariant();
}

} // namespace sqlcmd
