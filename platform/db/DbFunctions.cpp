/*
 * Gives a SQLite connection its collations and SQL functions: the Slovak ones built in here and
 * those the program registers. Registration only stores entries in one registry for the whole
 * process, guarded by a mutex; registerAllFunctions later copies that registry and installs the
 * built-ins, then the copied entries, on one connection, so an entry must be registered before the
 * connection is opened. SQLite then calls the plain callbacks here, and those of registered
 * entries and of SLOVAK find their object through the pointer given at installation, which the
 * connection owns and frees through a destructor callback. Exceptions of registered code are
 * caught in these callbacks, since they must not unwind through SQLite's C code.
 */
#include "DbCollation.h"
#include "DbError.h"
#include "DbFunctions.h"
#include "DbInternal.h"

#include <QList>
#include <QMutex>
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <sqlite3.h>

namespace db {

namespace {

// Immutable once registered: the registry and the connections share one entry through shared_ptr,
// so replacing it in the registry leaves connections already open with the function they started
// with.
struct FunctionEntry {
    QByteArray name;
    int argCount;
    bool deterministic;
    ScalarFunction function;
    LeanFunction lean = nullptr; // set instead of function
};

struct CollationEntry {
    QByteArray name;
    CollationFunction compare;
};

// The mutex guards both lists, not the entries, which are const and may be used by several
// connections at once.
struct Registry {
    QMutex mutex;
    QList<std::shared_ptr<const FunctionEntry>> functions;
    QList<std::shared_ptr<const CollationEntry>> collations;
};

Registry& registry()
{
    // Made on first use, so a registration that runs while another source's static objects are
    // being initialised finds it ready.
    static Registry r;
    return r;
}

QString textArgument(sqlite3_value* value)
{
    // SQLite converts a number to its text here, so UPPER_SK(12) works on "12". Callers deal with
    // NULL first.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
}

void resultText(sqlite3_context* context, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns; utf8 is gone right
    // after.
    sqlite3_result_text64(context, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void resultError(sqlite3_context* context, const QString& message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(context, utf8.constData(), int(utf8.size()));
}

// --- built-ins ---

void upperSk(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    // The result may be longer than the argument: "ß" becomes "SS".
    resultText(context, textArgument(argv[0]).toUpper());
}

void lowerSk(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    resultText(context, textArgument(argv[0]).toLower());
}

void likeSk(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    // like(pattern, text[, escape]), as SQLite calls it for "text LIKE pattern".
    const int limit = sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    // The limit counts bytes of UTF-8, not characters, so "č" uses two; passing -1 above reads the
    // limit without changing it. Tested before the NULL checks, so an overlong pattern is an error
    // even when the text is NULL.
    if (sqlite3_value_bytes(argv[0]) > limit)
        return sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
    // Stays 0 in the two-argument form, where the pattern has no escape character.
    char32_t escape = 0;
    if (argc == 3) {
        if (sqlite3_value_type(argv[2]) == SQLITE_NULL)
            return sqlite3_result_null(context);
        // Counted in code points, so a character outside the basic plane, two UTF-16 units long,
        // still passes as one. An empty ESCAPE text gives size 0 and is refused like a longer one.
        const QList<uint> e = textArgument(argv[2]).toUcs4();
        if (e.size() != 1)
            return sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
        escape = e[0];
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    sqlite3_result_int(context, likeMatches(textArgument(argv[0]), textArgument(argv[1]), escape) ? 1 : 0);
}

// SLOVAK_KEY(x): NULL, numbers, texts and blobs in the order SQLite gives
// their kinds, texts by slovakOrderKey. Never NULL, so that an index build
// sorts its integers on SQLite's fast path. With a SLOVAK collation of the
// registry in place of ours, every text has the same key.
constexpr qint64 kKeyNull = -2;
constexpr qint64 kKeyNumber = -1;
constexpr qint64 kKeyBlob = std::numeric_limits<qint64>::max();

// Sets the key and returns true when the kind of value alone decides it; false means an ordinary
// text, whose key the caller must compute and set. Numbers all share one key: 7 and 2.5 both get
// -1, and the second ORDER BY term, x itself, puts them in order.
bool keyOfKind(sqlite3_context* context, sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        sqlite3_result_int64(context, kKeyNull);
        return true;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_int64(context, kKeyNumber);
        return true;
    case SQLITE_BLOB:
        sqlite3_result_int64(context, kKeyBlob);
        return true;
    default:
        // The user data is set only when a registered collation stands in for SLOVAK. With 0 for
        // every text the key still places texts between numbers and blobs, and leaves their order
        // among themselves to that collation.
        if (sqlite3_user_data(context)) {
            sqlite3_result_int64(context, 0);
            return true;
        }
        return false;
    }
}

void slovakKeyUtf8(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (keyOfKind(context, argv[0]))
        return;
    // The text is fetched before its length, since sqlite3_value_bytes measures the form the value
    // was last converted to.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    sqlite3_result_int64(context, detail::slovakOrderKeyUtf8(text, sqlite3_value_bytes(argv[0])));
}

void slovakKeyUtf16(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (keyOfKind(context, argv[0]))
        return;
    const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(argv[0]));
    // SQLite counts bytes and QStringView code units: "abc" is 6 bytes and 3 units.
    sqlite3_result_int64(context, slovakOrderKey(QStringView(text, sqlite3_value_bytes16(argv[0]) / 2)));
}

// The collations take UTF-16 in native order; the text is only looked at.
QString rawText(const void* data, int bytes)
{
    // Nothing is copied: the string points into SQLite's memory and is valid only while the
    // collation call runs.
    return QString::fromRawData(static_cast<const QChar*>(data), bytes / 2);
}

int slovakCollation(void* arg, int n1, const void* s1, int n2, const void* s2)
{
    return static_cast<detail::SlovakComparer*>(arg)->compare(rawText(s1, n1), rawText(s2, n2));
}

// The variant SQLite picks for a UTF-8 database: it saves SQLite converting
// both texts to UTF-16 on the heap for every comparison.
int slovakCollationUtf8(void* arg, int n1, const void* s1, int n2, const void* s2)
{
    return static_cast<detail::SlovakComparer*>(arg)->compareUtf8(static_cast<const char*>(s1), n1,
                                                                  static_cast<const char*>(s2), n2);
}

void deleteSlovakComparer(void* arg)
{
    delete static_cast<detail::SlovakComparer*>(arg);
}

int noCaseCollation(void*, int n1, const void* s1, int n2, const void* s2)
{
    return compareNoCase(rawText(s1, n1), rawText(s2, n2));
}

int noCaseCollationUtf8(void*, int n1, const void* s1, int n2, const void* s2)
{
    // Both conversions must outlive the comparison, because the views point into them. The order
    // comes out the same as that of the UTF-16 variant.
    const detail::SqliteUtf16Text a(s1, n1);
    const detail::SqliteUtf16Text b(s2, n2);
    return compareNoCase(a.view(), b.view());
}

// --- registered ones ---

// Called in a catch block: the exception being handled becomes the call's error.
void resultFailure(sqlite3_context* context, const FunctionEntry& entry)
{
    // Rethrows the current exception to sort it by type, so it may be called only from inside a
    // catch block; elsewhere a bare throw ends the program. The db::Error handler comes first, so
    // that such an error reports its engineMessage.
    try {
        throw;
    } catch (const Error& e) {
        resultError(context, e.engineMessage());
    } catch (const std::exception& e) {
        resultError(context, platform::exceptionMessage(e));
    } catch (...) {
        resultError(context, QStringLiteral("The function %1 failed").arg(QString::fromUtf8(entry.name)));
    }
}

QVariantList argumentList(int argc, sqlite3_value** argv)
{
    QVariantList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments.append(detail::fromSqliteValue(argv[i]));
    return arguments;
}

void callScalar(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    // The user data is a heap-allocated shared_ptr that belongs to this connection, so the entry
    // lives as long as the function is installed here, whatever happens to the registry.
    const auto& entry = *static_cast<std::shared_ptr<const FunctionEntry>*>(sqlite3_user_data(context));
    try {
        detail::setResult(context, entry->function(argumentList(argc, argv)));
    } catch (...) {
        resultFailure(context, *entry);
    }
}

void callLean(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    const auto& entry = *static_cast<std::shared_ptr<const FunctionEntry>*>(sqlite3_user_data(context));
    try {
        // The call object only borrows the context and arguments of this one call; a lean function
        // must not keep it or a view taken from it.
        FunctionCall call(context, argc, argv);
        entry->lean(call);
    } catch (...) {
        resultFailure(context, *entry);
    }
}

void deleteFunctionEntry(void* arg)
{
    // Drops this connection's reference only; the entry itself goes with the last one, be it the
    // registry's or another connection's.
    delete static_cast<std::shared_ptr<const FunctionEntry>*>(arg);
}

int callCollation(void* arg, int n1, const void* s1, int n2, const void* s2)
{
    const auto& entry = *static_cast<std::shared_ptr<const CollationEntry>*>(arg);
    // Raw views of SQLite's buffers: a compare function that keeps a copy of either string after
    // returning would hold a pointer to memory SQLite may reuse.
    const QString a = rawText(s1, n1);
    const QString b = rawText(s2, n2);
    try {
        return entry->compare(a, b);
    } catch (...) {
        // A collation cannot report a failure; fall back to code-unit order.
        return a.compare(b);
    }
}

void deleteCollationEntry(void* arg)
{
    delete static_cast<std::shared_ptr<const CollationEntry>*>(arg);
}

void check(sqlite3* db, int rc)
{
    // The error is read from the connection, not from rc, so this must follow the failing call
    // before anything else uses the connection.
    if (rc != SQLITE_OK)
        detail::throwLastError(db);
}

// Unlike sqlite3_create_function_v2, a failing sqlite3_create_collation_v2
// leaves its argument to the caller.
template <typename Arg>
void createCollation(sqlite3* db, const char* name, Arg* arg, int (*compare)(void*, int, const void*, int, const void*),
                     void (*destroy)(void*), int encoding = SQLITE_UTF16_ALIGNED)
{
    // The default encoding, SQLITE_UTF16_ALIGNED, has SQLite pass texts at even addresses, which
    // rawText needs to read them as 16-bit units.
    const int rc = sqlite3_create_collation_v2(db, name, encoding, arg, compare, destroy);
    if (rc != SQLITE_OK) {
        // A collation without state has Arg void and a null argument; there is nothing to delete,
        // and deleting a void pointer would not be valid C++.
        if constexpr (!std::is_void_v<Arg>)
            delete arg;
        detail::throwLastError(db);
    }
}

} // namespace

namespace {

void addFunction(const QString& name, std::shared_ptr<const FunctionEntry> entry)
{
    const int argCount = entry->argCount;
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // SQLite ignores ASCII case in function names and tells overloads apart by argument count, and
    // so does this: "Round2" with one argument replaces "round2" with one, while a version with
    // two arguments stays beside it.
    r.functions.removeIf([&](const auto& e) {
        return e->argCount == argCount && QString::fromUtf8(e->name).compare(name, Qt::CaseInsensitive) == 0;
    });
    r.functions.append(std::move(entry));
}

} // namespace

void registerScalarFunction(const QString& name, int argCount, ScalarFunction function, bool deterministic)
{
    addFunction(name, std::make_shared<const FunctionEntry>(
                          FunctionEntry{name.toUtf8(), argCount, deterministic, std::move(function)}));
}

void registerLeanFunction(const QString& name, int argCount, LeanFunction function, bool deterministic)
{
    // The empty ScalarFunction is never called: registerAllFunctions picks callLean whenever the
    // lean pointer is set.
    addFunction(name, std::make_shared<const FunctionEntry>(
                          FunctionEntry{name.toUtf8(), argCount, deterministic, {}, function}));
}

// ---- FunctionCall ----

FunctionCall::Type FunctionCall::type(int i) const
{
    // Ask for the type before text(): reading a number as text converts the value, and SQLite
    // leaves the type undefined after that.
    switch (sqlite3_value_type(argv_[i])) {
    case SQLITE_INTEGER: return Type::Integer;
    case SQLITE_FLOAT:   return Type::Real;
    case SQLITE_TEXT:    return Type::Text;
    case SQLITE_BLOB:    return Type::Blob;
    default:             return Type::Null;
    }
}

qint64 FunctionCall::integer(int i) const
{
    // Converts by SQLite's rules instead of failing: NULL gives 0 and the text "12abc" gives 12.
    // Check type() first where the difference matters.
    return sqlite3_value_int64(argv_[i]);
}

double FunctionCall::real(int i) const
{
    return sqlite3_value_double(argv_[i]);
}

std::string_view FunctionCall::text(int i) const
{
    // The text first, then its length, as SQLite asks.
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(argv_[i]));
    // NULL has no text pointer and a length of 0, so it comes out as an empty view; only type()
    // tells it from an empty text.
    return {data ? data : "", size_t(sqlite3_value_bytes(argv_[i]))};
}

QVariantList FunctionCall::arguments() const
{
    return argumentList(argc_, argv_);
}

void FunctionCall::setNull()
{
    sqlite3_result_null(context_);
}

void FunctionCall::setReal(double value)
{
    sqlite3_result_double(context_, value);
}

void FunctionCall::setText(std::string_view utf8)
{
    // A view whose data pointer is null, such as a default-constructed one, sets NULL and not an
    // empty text.
    sqlite3_result_text64(context_, utf8.data(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void FunctionCall::setResult(const QVariant& value)
{
    detail::setResult(context_, value);
}

void registerCollation(const QString& name, CollationFunction compare)
{
    auto entry = std::make_shared<const CollationEntry>(CollationEntry{name.toUtf8(), std::move(compare)});
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // A collation is known by its name alone, without regard to case, so at most one entry of a
    // name remains.
    r.collations.removeIf(
        [&](const auto& e) { return QString::fromUtf8(e->name).compare(name, Qt::CaseInsensitive) == 0; });
    r.collations.append(std::move(entry));
}

namespace detail {

void registerAllFunctions(sqlite3* db)
{
    QList<std::shared_ptr<const FunctionEntry>> functions;
    QList<std::shared_ptr<const CollationEntry>> collations;
    {
        // The lists are copied under the lock and used after it is released, so no SQLite call
        // runs while the mutex is held. A registration arriving after the copy counts only for
        // later connections.
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        functions = r.functions;
        collations = r.collations;
    }
    // A registered collation of the same name replaces a built-in one; its
    // UTF-8 variant would otherwise stay and be the one a UTF-8 database uses.
    const auto registered = [&](const char* name) {
        // Ignores ASCII case as SQLite does for collation names, so one registered as "slovak"
        // also keeps the built-in SLOVAK out.
        return std::any_of(collations.cbegin(), collations.cend(),
                           [&](const auto& c) { return qstricmp(c->name.constData(), name) == 0; });
    };

    // Deterministic lets SQLite use these functions in indexes and compute a call with constant
    // arguments once; innocuous lets views and triggers call them even when the schema is not
    // trusted.
    const int pure = SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // Each encoding variant owns its comparer; a connection uses only the one
    // of its database's encoding.
    if (!registered("SLOVAK")) {
        createCollation(db, "SLOVAK", new SlovakComparer, slovakCollation, deleteSlovakComparer);
        createCollation(db, "SLOVAK", new SlovakComparer, slovakCollationUtf8, deleteSlovakComparer, SQLITE_UTF8);
    }
    // Only a key of our own SLOVAK orders as it does.
    void* keyless = registered("SLOVAK") ? reinterpret_cast<void*>(1) : nullptr;
    // keyless is only a mark tested for null, never dereferenced, so no destructor goes with it.
    // The function is installed for both encodings so that SQLite can pick the one matching the
    // database and skip a conversion.
    check(db, sqlite3_create_function_v2(db, "SLOVAK_KEY", 1, SQLITE_UTF8 | pure, keyless, slovakKeyUtf8, nullptr,
                                         nullptr, nullptr));
    check(db, sqlite3_create_function_v2(db, "SLOVAK_KEY", 1, SQLITE_UTF16 | pure, keyless, slovakKeyUtf16,
                                         nullptr, nullptr, nullptr));
    if (!registered("NOCASE_SK")) {
        createCollation<void>(db, "NOCASE_SK", nullptr, noCaseCollation, nullptr);
        createCollation<void>(db, "NOCASE_SK", nullptr, noCaseCollationUtf8, nullptr, SQLITE_UTF8);
    }
    check(db, sqlite3_create_function_v2(db, "UPPER_SK", 1, SQLITE_UTF8 | pure, nullptr, upperSk, nullptr, nullptr,
                                         nullptr));
    check(db, sqlite3_create_function_v2(db, "LOWER_SK", 1, SQLITE_UTF8 | pure, nullptr, lowerSk, nullptr, nullptr,
                                         nullptr));
    // LIKE calls the two-argument form, and LIKE with ESCAPE the three-argument one; with only one
    // replaced, the other would go on folding ASCII alone. SQLite does not use its index
    // optimization for LIKE once the function is replaced.
    for (int argc : {2, 3})
        check(db, sqlite3_create_function_v2(db, "like", argc, SQLITE_UTF8 | pure, nullptr, likeSk, nullptr,
                                             nullptr, nullptr));

    for (const auto& f : functions) {
        // Registered functions do not get SQLITE_INNOCUOUS, unlike the built-ins. They come after
        // them because a function with the same name, argument count and encoding replaces the one
        // installed earlier: a registered UPPER_SK with one argument takes over from ours.
        const int flags = SQLITE_UTF8 | (f->deterministic ? SQLITE_DETERMINISTIC : 0);
        // sqlite3_create_function_v2 calls the destructor itself when it fails.
        check(db, sqlite3_create_function_v2(db, f->name.constData(), f->argCount, flags,
                                             new std::shared_ptr<const FunctionEntry>(f),
                                             f->lean ? callLean : callScalar, nullptr, nullptr, deleteFunctionEntry));
    }
    for (const auto& c : collations) {
        // Installed for UTF-16 only, as the compare function takes QString; in a UTF-8 database
        // SQLite converts both texts before each comparison.
        createCollation(db, c->name.constData(), new std::shared_ptr<const CollationEntry>(c), callCollation,
                        deleteCollationEntry);
    }
}

} // namespace detail

} // namespace db
