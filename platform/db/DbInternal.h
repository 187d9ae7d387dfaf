#pragma once
// Shared by the sources of this folder only; not part of the public API.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <memory>

class QCollator;
struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;
struct sqlite3_mutex;

namespace db {
class Error;
}

namespace db::detail {

inline constexpr auto kDateFormat = "yyyy-MM-dd";
inline constexpr auto kDateTimeFormat = "yyyy-MM-dd HH:mm:ss.zzz";

// A QVariant reduced to one of SQLite's storage classes.
struct SqlValue {
    enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
    qint64 integer = 0;
    double real = 0.0;
    QString text;
    QByteArray blob;
};

// Throws db::Error (SQLITE_MISMATCH) for a type that has no SQL form.
SqlValue toSqlValue(const QVariant& value);

void bindValue(sqlite3* db, sqlite3_stmt* stmt, int sqliteIndex, const QVariant& value, const QString& sql);
QVariant fromSqliteValue(sqlite3_value* value);
void setResult(sqlite3_context* context, const QVariant& value);

// Throws db::Error with the connection's current error code and text.
[[noreturn]] void throwLastError(sqlite3* db, const QString& sql = {});

// Holds the connection's own mutex (recursive in serialized mode), so that a
// sequence of calls is not interleaved with another thread's use of the same
// connection and the error text read afterwards is ours.
class ConnectionLock {
public:
    explicit ConnectionLock(sqlite3* db);
    ~ConnectionLock();
    ConnectionLock(const ConnectionLock&) = delete;
    ConnectionLock& operator=(const ConnectionLock&) = delete;

private:
    sqlite3_mutex* mutex_;
};

int namedParameterIndex(sqlite3_stmt* stmt, const QString& name); // 0 when absent

// Binds a statement's values to a prepared statement and checks that every
// parameter got one.
void bindStatementValues(sqlite3* db, sqlite3_stmt* stmt, const QVariantList& positional,
                         const QVariantMap& named, const QString& sql);

// Registers the built-in collations and functions and those of the registry.
void registerAllFunctions(sqlite3* db);

bool isPlainIdentifier(const QString& name);

// A file path as SQLite must receive it. SQLite here reads names starting with
// "file:" as URIs; such a relative path gets a leading "./" and stays a path.
QString plainFilePath(const QString& path);

// Every file SQLite opens or removes goes through the file-access rule
// (SafePath); called before the first open.
void installFileRule();
// The path SQLite is given for path: its real path (SQLite refuses a link
// anywhere in a path opened without following), as plainFilePath makes it.
// Throws Error (SQLITE_CANTOPEN_SYMLINK, with the refusal) where the rule
// refuses a link on the way.
QByteArray enginePath(const QString& path);
// Opens a handle as sqlite3_open_v2 does, on enginePath(path), never
// following a link; throws Error naming path (with the refusal, where the
// rule refused a file).
sqlite3* openEngine(const QString& path, int flags);
// The refusal the rule made during a failure with code, attached to error.
void attachRefusal(Error& error);
// attachRefusal, and where SQLite's own check refused a link on the way to
// path (SQLITE_CANTOPEN_SYMLINK), the link named by the rule.
void nameRefusal(Error& error, const QString& path);
// Whether path is a regular file, judged by the rule as SQLite's opens are:
// a link there or on the way, or a second name of a file, where the rule
// refuses them, throws Error (SQLITE_CANTOPEN_SYMLINK) with the refusal; a
// link the rule follows is judged by what it leads to. False when nothing
// or something else stands there.
bool isDatabaseFile(const QString& path);

// Whether `text` is the very string `held` holds: the same heap buffer, which
// a string holding it keeps from being freed or changed in place, so the
// same buffer is the same text without comparing it. Static and raw strings
// hold no buffer of their own and are never matched this way.
inline bool sameBuffer(const QString& held, const QString& text)
{
    return held.data_ptr().isMutable() && held.constData() == text.constData() && held.size() == text.size();
}

// The UTF-8 of text as QString::toUtf8 writes it, into out (room for three
// bytes a code unit); the count of bytes, or -1 for a lone surrogate, which
// UTF-8 cannot carry.
qsizetype utf8Of(QStringView text, char* out);

// The UTF-16 that SQLite makes of `bytes` bytes of UTF-8 text before it hands
// them to a UTF-16 collation, ill-formed sequences included, written to `out`
// (room for `bytes` code units: never more are needed). Returns the count.
qsizetype sqliteUtf8ToUtf16(const char* utf8, qsizetype bytes, char16_t* out);

// Text a UTF-8 collation receives, converted as sqliteUtf8ToUtf16 does; short
// texts stay on the stack.
class SqliteUtf16Text {
public:
    SqliteUtf16Text(const void* utf8, qsizetype bytes)
    {
        char16_t* out = stack_;
        if (bytes > kStackUnits) {
            heap_ = std::make_unique_for_overwrite<char16_t[]>(size_t(bytes));
            out = heap_.get();
        }
        size_ = sqliteUtf8ToUtf16(static_cast<const char*>(utf8), bytes, out);
        data_ = out;
    }
    SqliteUtf16Text(const SqliteUtf16Text&) = delete;
    SqliteUtf16Text& operator=(const SqliteUtf16Text&) = delete;

    QStringView view() const { return QStringView(data_, size_); }

private:
    static constexpr qsizetype kStackUnits = 256;
    char16_t stack_[kStackUnits];
    std::unique_ptr<char16_t[]> heap_;
    const char16_t* data_;
    qsizetype size_;
};

// The SLOVAK collation of one connection (one per encoding variant). SQLite
// calls a collation of a connection only while it holds that connection's
// mutex, so the collator needs no lock of its own.
class SlovakComparer {
public:
    SlovakComparer();
    ~SlovakComparer();
    SlovakComparer(const SlovakComparer&) = delete;
    SlovakComparer& operator=(const SlovakComparer&) = delete;

    int compare(QStringView a, QStringView b);
    // The same order for text as SQLite keeps it in a UTF-8 database: equal to
    // compare() of the UTF-16 SQLite would convert the text to.
    int compareUtf8(const char* a, qsizetype aBytes, const char* b, qsizetype bBytes);

private:
    std::unique_ptr<QCollator> collator_; // made on first use, when the locale data has a Slovak ordering
};

// slovakOrderKey of text as SQLite keeps it in a UTF-8 database: the key of
// the UTF-16 that the SLOVAK collation gets (sqliteUtf8ToUtf16).
qint64 slovakOrderKeyUtf8(const char* utf8, qsizetype bytes);
// The same key under compareSlovakByTable, whatever the locale data.
qint64 slovakOrderKeyByTable(QStringView text);

} // namespace db::detail
