// The collations SLOVAK and NOCASE_SK take UTF-8 text straight from a UTF-8
// database. Indexes on disk were built while SQLite converted every text to
// UTF-16 itself, so the UTF-8 path must give the sign that path gave for
// every pair, ill-formed text included.
#include "DbCollation.h"
#include "DbInternal.h"
#include "DbTestSupport.h"

#include <QHash>
#include <sqlite3.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

struct Sample {
    const char* what;
    QByteArray utf8;
};

// Strings where orderings tend to differ, as UTF-8 bytes.
const std::vector<Sample>& trickyStrings()
{
    static const std::vector<Sample> samples = {
        {"empty", ""},
        {"ch", "ch"},
        {"Ch", "Ch"},
        {"CH", "CH"},
        {"cH", "cH"},
        {"c and h apart", "c h"},
        {"c", "c"},
        {"h", "h"},
        {"i", "i"},
        {"chata", "chata"},
        {"hrad", "hrad"},
        {"č", "č"},
        {"Č", "Č"},
        {"c with a combining caron", "c\xcc\x8c"},
        {"čaj", "čaj"},
        {"cesta", "cesta"},
        {"a", "a"},
        {"A", "A"},
        {"á", "á"},
        {"Á", "Á"},
        {"ä", "ä"},
        {"o", "o"},
        {"ó", "ó"},
        {"ô", "ô"},
        {"škoda", "škoda"},
        {"Škoda", "Škoda"},
        {"ŠKODA", "ŠKODA"},
        {"skoda", "skoda"},
        {"zima", "zima"},
        {"Zima", "Zima"},
        {"ž", "ž"},
        {"Ž", "Ž"},
        {"@", "@"},
        {"[", "["},
        {"_", "_"},
        {"`", "`"},
        {"{", "{"},
        {"ř", "ř"},
        {"ß", "ß"},
        {"9", "9"},
        {"10", "10"},
        {"1a", "1a"},
        {"a b", "a b"},
        {"a-b", "a-b"},
        {"a.b", "a.b"},
        {"ab", "ab"},
        {"a, soft hyphen, b", "a\xc2\xad" "b"},
        {"a, zero-width space, b", "a\xe2\x80\x8b" "b"},
        {"a, control U+0001, b", "a\x01" "b"},
        {"a, NUL, b", QByteArray("a\0b", 3)},
        {"emoji (surrogate pair)", "\xf0\x9f\x98\x80"},
        {"a and an emoji", "a\xf0\x9f\x98\x80"},
        {"math bold A (surrogate pair)", "\xf0\x9d\x90\x80"},
        {"Deseret capital U+10400 (surrogate pair)", "\xf0\x90\x90\x80"},
        {"Deseret small U+10428 (surrogate pair)", "\xf0\x90\x90\xa8"},
        {"private use U+E000", "\xee\x80\x80"},
        {"private use U+F8FF", "\xef\xa3\xbf"},
        {"ligature fi U+FB01", "\xef\xac\x81"},
        {"fullwidth A U+FF21", "\xef\xbc\xa1"},
        {"replacement character U+FFFD", "\xef\xbf\xbd"},
        {"noncharacter U+FFFE", "\xef\xbf\xbe"},
        {"noncharacter U+FFFF", "\xef\xbf\xbf"},
        {"long ASCII, then č", "abcdefghijklmnopqrstuvwxyz0123456789č"},
        {"long ASCII, then c", "abcdefghijklmnopqrstuvwxyz0123456789c"},
        {"past the stack buffer, a", QByteArray(300, 'x') + "a"},
        {"past the stack buffer, č", QByteArray(300, 'x') + "č"},
        {"past the stack buffer, Č", QByteArray(299, 'x') + "Čx"},
        // Ill-formed UTF-8: SQLite's conversion decides what it means.
        {"lone continuation byte", "\x80"},
        {"U+0080 well formed", "\xc2\x80"},
        {"truncated sequence", "a\xe2\x82"},
        {"overlong NUL", "\xc0\x80"},
        {"encoded surrogate", "\xed\xa0\x80"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80"},
        {"five-byte form", "\xf8\x88\x80\x80\x80"},
        {"byte FF", "\xff"},
        {"run of continuation bytes", "\xc2\x80\x80\x80\x80\x80\x80\x80\x80"},
        {"ASCII, then a lead byte", "abcdefgh\xc3"},
    };
    return samples;
}

// A few thousand strings of one to six tricky strings each, in pairs that
// share most of their pieces so that they meet deep inside the texts.
std::vector<std::pair<QByteArray, QByteArray>> randomPairs()
{
    const auto& pieces = trickyStrings();
    std::mt19937 random(20240611);
    std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 6);
    std::vector<std::pair<QByteArray, QByteArray>> pairs;
    QByteArray previous;
    for (int n = 0; n < 3000; ++n) {
        std::vector<size_t> parts(size_t(length(random)));
        for (size_t& p : parts)
            p = piece(random);
        const auto text = [&](const std::vector<size_t>& of) {
            QByteArray s;
            for (size_t p : of)
                s += pieces[p].utf8.left(24);
            return s;
        };
        std::vector<size_t> changed = parts;
        changed[size_t(random()) % changed.size()] = piece(random);
        const QByteArray s = text(parts);
        pairs.emplace_back(s, text(changed));
        pairs.emplace_back(s, previous);
        previous = s;
    }
    return pairs;
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// NOCASE_SK by its definition, one code point at a time (a lone surrogate is
// one), each case folded; the reference for compareNoCase's shortcuts.
int foldedCodePointOrder(QStringView a, QStringView b)
{
    const auto next = [](QStringView s, qsizetype& i) -> char32_t {
        const char16_t c = s[i++].unicode();
        if (QChar::isHighSurrogate(c) && i < s.size() && QChar::isLowSurrogate(s[i].unicode()))
            return QChar::surrogateToUcs4(c, s[i++].unicode());
        return c;
    };
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = QChar::toCaseFolded(next(a, i));
        const char32_t y = QChar::toCaseFolded(next(b, j));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return i < a.size() ? 1 : (j < b.size() ? -1 : 0);
}

// One statement on a raw handle, for text SQLite takes byte for byte.
class RawStatement {
public:
    RawStatement(sqlite3* db, const char* sql)
    {
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr), SQLITE_OK);
    }
    ~RawStatement() { sqlite3_finalize(stmt_); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    void bind(int index, const QByteArray& utf8)
    {
        sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    bool step() { return sqlite3_step(stmt_) == SQLITE_ROW; }
    void reset() { sqlite3_reset(stmt_); }
    int integer(int column) { return sqlite3_column_int(stmt_, column); }
    QString utf16(int column)
    {
        const void* text = sqlite3_column_text16(stmt_, column);
        return QString(static_cast<const QChar*>(text), sqlite3_column_bytes16(stmt_, column) / 2);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The UTF-16 SQLite itself makes of the bytes, what a UTF-16 collation got.
class SqliteUtf16 {
public:
    explicit SqliteUtf16(sqlite3* db)
        : select_(db, "SELECT ?1")
    {
    }
    QString operator()(const QByteArray& utf8)
    {
        select_.bind(1, utf8);
        select_.step();
        const QString text = select_.utf16(0);
        select_.reset();
        return text;
    }

private:
    RawStatement select_;
};

// The sign a collation gives through SQL.
class SqlComparison {
public:
    SqlComparison(sqlite3* db, const QString& collation)
        : sql_(QStringLiteral("SELECT (?1 COLLATE %1 > ?2) - (?1 COLLATE %1 < ?2)").arg(collation).toUtf8())
        , compare_(db, sql_.constData())
    {
    }
    int operator()(const QByteArray& a, const QByteArray& b)
    {
        compare_.bind(1, a);
        compare_.bind(2, b);
        compare_.step();
        const int result = compare_.integer(0);
        compare_.reset();
        return result;
    }

private:
    QByteArray sql_;
    RawStatement compare_;
};

QString encodingOf(db::Connection& c)
{
    db::Query q(c, QStringLiteral("PRAGMA encoding"));
    return q.next() ? q.asString(0) : QString();
}

// A database file in UTF-16, made before our connection opens it.
void createUtf16Database(const QString& path)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "PRAGMA encoding = 'UTF-16le'; CREATE TABLE t(x)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
}

struct ComparisonCase {
    const char* collation;
    int (*reference)(QStringView, QStringView);
};

} // namespace

TEST(DbCollationUtf8, ConvertsTextToUtf16AsSqliteDoes)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    {
        SqliteUtf16 sqliteUtf16(raw);
        std::vector<Sample> samples = trickyStrings();
        for (const auto& [a, b] : randomPairs())
            samples.push_back({"random", a});
        // Random bytes, mostly ill-formed.
        std::mt19937 random(7);
        for (int n = 0; n < 2000; ++n) {
            QByteArray bytes(int(random() % 20), Qt::Uninitialized);
            for (char& c : bytes)
                c = char(random() % 4 == 0 ? random() % 0x80 : 0x80 + random() % 0x80);
            samples.push_back({"random bytes", bytes});
        }
        for (const Sample& s : samples) {
            SCOPED_TRACE(std::string(s.what) + ": " + s.utf8.toHex(' ').toStdString());
            std::vector<char16_t> out(size_t(s.utf8.size()) + 1);
            const qsizetype n = db::detail::sqliteUtf8ToUtf16(s.utf8.constData(), s.utf8.size(), out.data());
            ASSERT_LE(n, s.utf8.size());
            EXPECT_EQ(QStringView(out.data(), n).toString(), sqliteUtf16(s.utf8));
        }
    }
    sqlite3_close(raw);
}

// Every pair, through SQL on a UTF-8 database (the UTF-8 variant) and on a
// UTF-16 one (the UTF-16 variant), against the C++ comparison of the UTF-16
// SQLite makes of the texts.
TEST_F(DbTest, CollationsOnBothEncodingsGiveTheSignOfTheComparison)
{
    db::Connection utf8 = create(QStringLiteral("utf8.db"));
    ASSERT_EQ(encodingOf(utf8), "UTF-8");
    createUtf16Database(file(QStringLiteral("utf16.db")));
    db::Connection utf16(file(QStringLiteral("utf16.db")));
    ASSERT_EQ(encodingOf(utf16), "UTF-16le");

    std::vector<std::pair<QByteArray, QByteArray>> pairs;
    std::vector<std::string> names;
    for (const Sample& a : trickyStrings()) {
        for (const Sample& b : trickyStrings()) {
            pairs.emplace_back(a.utf8, b.utf8);
            names.push_back(std::string(a.what) + " / " + b.what);
        }
    }
    for (int a = 0; a < 0x80; ++a) {
        for (int b = 0; b < 0x80; ++b) {
            pairs.emplace_back(QByteArray(1, char(a)), QByteArray(1, char(b)));
            names.push_back("ASCII " + std::to_string(a) + " / " + std::to_string(b));
        }
    }
    for (const auto& p : randomPairs()) {
        pairs.push_back(p);
        names.push_back("random: " + p.first.toStdString() + " / " + p.second.toStdString());
    }

    const ComparisonCase cases[] = {{"SLOVAK", db::compareSlovak}, {"NOCASE_SK", foldedCodePointOrder}};
    SqliteUtf16 sqliteUtf16(utf8.handle());
    for (const ComparisonCase& k : cases) {
        SCOPED_TRACE(k.collation);
        SqlComparison onUtf8(utf8.handle(), QString::fromLatin1(k.collation));
        SqlComparison onUtf16(utf16.handle(), QString::fromLatin1(k.collation));
        int failures = 0;
        for (size_t i = 0; i < pairs.size() && failures < 20; ++i) {
            const auto& [a, b] = pairs[i];
            const QString a16 = sqliteUtf16(a);
            const QString b16 = sqliteUtf16(b);
            const int expected = sign(k.reference(a16, b16));
            const int got = onUtf8(a, b);
            const int viaUtf16 = onUtf16(a, b);
            bool ok = got == expected && viaUtf16 == expected;
            if (k.reference == foldedCodePointOrder)
                ok = ok && sign(db::compareNoCase(a16, b16)) == expected;
            if (k.reference == db::compareSlovak) {
                // Only equal texts are equal; the table order stands in for the locale data.
                ok = ok && (got == 0) == (a16 == b16);
                if (!db::localeHasSlovakOrdering())
                    ok = ok && got == sign(db::compareSlovakByTable(a16, b16));
            }
            if (!ok) {
                ++failures;
                ADD_FAILURE() << names[i] << ": UTF-8 path " << got << ", UTF-16 path " << viaUtf16
                              << ", comparison " << expected;
            }
        }
    }
}

// An index built while SQLite converted the texts to UTF-16 reads back in the
// same order and answers seeks through the UTF-8 collation.
TEST_F(DbTest, AnIndexBuiltThroughUtf16StaysInOrderUnderTheUtf8Collation)
{
    std::vector<QByteArray> texts;
    for (const Sample& s : trickyStrings())
        texts.push_back(s.utf8);
    for (const auto& [a, b] : randomPairs())
        texts.push_back(a);

    QStringList built;
    {
        db::Connection c = create();
        // Without its UTF-8 variant SQLite falls back to the UTF-16 one, as before.
        ASSERT_EQ(sqlite3_create_collation_v2(c.handle(), "SLOVAK", SQLITE_UTF8, nullptr, nullptr, nullptr),
                  SQLITE_OK);
        c.exec("CREATE TABLE t(x TEXT)");
        c.exec("BEGIN");
        RawStatement insert(c.handle(), "INSERT INTO t VALUES (?1)");
        for (const QByteArray& t : texts) {
            insert.bind(1, t);
            insert.step();
            insert.reset();
        }
        c.exec("COMMIT");
        c.exec("CREATE INDEX ix ON t (x COLLATE SLOVAK)");
        RawStatement read(c.handle(), "SELECT x FROM t INDEXED BY ix ORDER BY x COLLATE SLOVAK");
        while (read.step())
            built.append(read.utf16(0));
    }
    ASSERT_EQ(built.size(), qsizetype(texts.size()));

    // The order it was built in is the comparison's.
    EXPECT_TRUE(std::is_sorted(built.cbegin(), built.cend(),
                               [](const QString& a, const QString& b) { return db::compareSlovak(a, b) < 0; }));

    db::Connection c(file(QStringLiteral("test.db")));
    EXPECT_EQ(scalar(c, "PRAGMA integrity_check").toString(), "ok");

    RawStatement sorted(c.handle(), "SELECT x FROM t NOT INDEXED ORDER BY x COLLATE SLOVAK");
    QStringList bySorter;
    while (sorted.step())
        bySorter.append(sorted.utf16(0));
    EXPECT_EQ(bySorter, built);

    // Only equal texts are equal, so a seek finds exactly the copies of its text.
    QHash<QString, int> copies;
    for (const QString& t : built)
        ++copies[t];
    SqliteUtf16 sqliteUtf16(c.handle());
    RawStatement seek(c.handle(), "SELECT count(*) FROM t INDEXED BY ix WHERE x = ?1 COLLATE SLOVAK");
    for (const QByteArray& t : texts) {
        seek.bind(1, t);
        ASSERT_TRUE(seek.step());
        EXPECT_EQ(seek.integer(0), copies.value(sqliteUtf16(t))) << t.toHex(' ').toStdString();
        seek.reset();
    }
}

// Texts of digits alone are compared by their bytes: the sign must be the
// Slovak comparison's (with the locale data and by the table), shared
// prefixes, leading zeros and mixes with other characters included.
TEST_F(DbTest, DigitTextsCompareAsTheSlovakOrder)
{
    db::Connection c = create();
    SqlComparison slovak(c.handle(), QStringLiteral("SLOVAK"));
    std::vector<QByteArray> texts = {"0", "00", "000", "01", "1", "10", "100", "0000000001", "0000000010",
                                     "0000000100", "9", "99", "990", "12", "12a", "12 ", "12.5", "1a", "a1", "",
                                     "123456789012", "123456789013", "12345678901"};
    std::mt19937 random(31);
    for (int n = 0; n < 300; ++n) {
        QByteArray t(int(1 + random() % 12), Qt::Uninitialized);
        for (char& ch : t)
            ch = char('0' + random() % (n % 2 ? 2 : 10)); // few digits: long shared prefixes
        texts.push_back(t);
    }
    int failures = 0;
    for (const QByteArray& a : texts) {
        for (const QByteArray& b : texts) {
            const QString a16 = QString::fromLatin1(a);
            const QString b16 = QString::fromLatin1(b);
            const int got = slovak(a, b);
            const bool ok = got == sign(db::compareSlovak(a16, b16))
                && got == sign(db::compareSlovakByTable(a16, b16));
            if (!ok && ++failures < 20)
                ADD_FAILURE() << a.toStdString() << " / " << b.toStdString() << ": " << got;
        }
    }
}
