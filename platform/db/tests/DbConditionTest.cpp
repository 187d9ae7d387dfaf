/*
 * Builds conditions from columns, operators and values, lets toSql() turn them into a WHERE text
 * with a separate list of values, and checks which rows of a six-row table the result selects.
 * Accepted conditions go through ids(), which runs the query; refused ones are checked by error
 * code alone. The last two tests leave conditions aside and check schema names and text that has
 * no UTF-8 form. The rows are made afresh for each test, so a test may change them.
 */
#include "DbCondition.h"

#include "DbError.h"
#include "DbTestSupport.h"

#include <functional>

#include <sqlite3.h>

namespace {

using Op = db::Condition::Op;

class DbConditionTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn = create();
        // The rows come in near pairs. 1 and 2 differ in the case of a letter outside ASCII, which
        // SQLite's built-in LIKE does not fold. 3 holds a real percent sign where 4 has a digit,
        // and 5 a real underscore where 6 has a letter, so an unescaped wildcard would select one
        // row too many. Row 3 also has the only NULL in Suma.
        conn.exec(QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY, Nazov TEXT, Suma REAL);"
                                 "INSERT INTO t VALUES (1, 'Čaj', 10), (2, 'čajník', 5), (3, '100% čaj', NULL),"
                                 " (4, '1000 čajov', 7), (5, 'a_b', 1), (6, 'axb', 2);"));
    }

    // toSql() has to run before bindAll(), since it fills the list that is bound. An empty
    // condition gives an empty text, and then the word WHERE must go too, or the statement would
    // not parse. The fixed order lets the result be compared as a list.
    QList<qint64> ids(const db::Condition& c)
    {
        QVariantList values;
        const QString where = c.toSql(columns, values);
        db::Query q(conn, QStringLiteral("SELECT ID FROM t") + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)
                              + QStringLiteral(" ORDER BY ID"));
        q.bindAll(values);
        QList<qint64> out;
        while (q.next())
            out << q.asInt64(0);
        return out;
    }

    // The column names a condition may use. The case written with "nazov" expects the lookup to
    // ignore letter case.
    const QStringList columns{QStringLiteral("ID"), QStringLiteral("Nazov"), QStringLiteral("Suma")};
    db::Connection conn;
};

TEST_F(DbConditionTest, OperatorsSelectTheRowsAndBindEveryValue)
{
    struct Case { const char* name; db::Condition c; QList<qint64> ids; };
    // Row 3 is missing from "not equal" because NULL <> 10 is NULL, not true. An empty condition
    // selects all six rows, but an empty list selects none. As a pattern, the typed "100%" would
    // also match '1000 čajov', and "a_" would also match 'axb'.
    const Case cases[] = {
        {"empty", db::Condition(), {1, 2, 3, 4, 5, 6}},
        {"equal", db::Condition().add("ID", Op::Equal, 2), {2}},
        {"not equal", db::Condition().add("Suma", Op::NotEqual, 10), {2, 4, 5, 6}},
        {"less", db::Condition().add("Suma", Op::Less, 5), {5, 6}},
        {"at most", db::Condition().add("Suma", Op::LessOrEqual, 5), {2, 5, 6}},
        {"more", db::Condition().add("Suma", Op::Greater, 7), {1}},
        {"at least", db::Condition().add("Suma", Op::GreaterOrEqual, 7), {1, 4}},
        {"is null", db::Condition().add("Suma", Op::IsNull), {3}},
        {"is not null and more", db::Condition().add("Suma", Op::IsNotNull).add("ID", Op::Greater, 4), {5, 6}},
        {"prefix folding case", db::Condition().startsWith("nazov", QStringLiteral("ČAJ")), {1, 2}},
        {"prefix as typed", db::Condition().startsWith("Nazov", QStringLiteral("čaj"), false), {2}},
        {"typed percent is a character", db::Condition().startsWith("Nazov", QStringLiteral("100%")), {3}},
        {"typed underscore is a character", db::Condition().startsWith("Nazov", QStringLiteral("a_")), {5}},
        {"upper prefix, Slovak letters", db::Condition().startsWithUpper("Nazov", QStringLiteral("čAJ")), {1, 2}},
        {"upper prefix from text", db::Condition().add("Nazov", QStringLiteral("starts upper"), QStringLiteral("ČAJN")), {2}},
        {"upper prefix, percent literal", db::Condition().startsWithUpper("Nazov", QStringLiteral("100% Č")), {3}},
        {"upper prefix, underscore literal", db::Condition().startsWithUpper("Nazov", QStringLiteral("A_")), {5}},
        {"upper prefix, apostrophe", db::Condition().startsWithUpper("Nazov", QStringLiteral("a'")), {}},
        {"upper part, Slovak letters", db::Condition().containsUpper("Nazov", QStringLiteral("ČAj")), {1, 2, 3, 4}},
        {"upper part, percent literal", db::Condition().containsUpper("Nazov", QStringLiteral("0% č")), {3}},
        {"upper part, underscore literal", db::Condition().containsUpper("Nazov", QStringLiteral("_B")), {5}},
        {"in a list", db::Condition().in("ID", {6, 2, 99}), {2, 6}},
        {"in an empty list", db::Condition().in("ID", {}), {}},
        {"operator from text", db::Condition().add("Suma", QStringLiteral(" >= "), 7), {1, 4}},
        {"injection as a value", db::Condition().add("Nazov", Op::Equal, QStringLiteral("x' OR 1=1 --")), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(c.c), c.ids) << c.name;
}

TEST_F(DbConditionTest, UnknownColumnsOperatorsAndPrefixesFailBeforeAnySql)
{
    // The condition is built by a function so that building it happens inside the try block: a
    // refusal may come from add() or from toSql(), and the test accepts either.
    struct Case { const char* name; std::function<db::Condition()> make; int code; };
    // Unknown names and operators give SQLITE_ERROR, a value of the wrong type SQLITE_MISMATCH.
    const Case cases[] = {
        {"injected column", [] { return db::Condition().add("1=1 OR ID", Op::Equal, 1); }, SQLITE_ERROR},
        {"column of no table", [] { return db::Condition().add("Heslo", Op::Equal, 1); }, SQLITE_ERROR},
        {"quoted column", [] { return db::Condition().add("\"ID\"", Op::Equal, 1); }, SQLITE_ERROR},
        {"column with a line break", [] { return db::Condition().add("ID\n", Op::Equal, 1); }, SQLITE_ERROR},
        {"injected operator", [] { return db::Condition().add("ID", QStringLiteral("= 1 OR 1 ="), 1); }, SQLITE_ERROR},
        {"operator LIKE", [] { return db::Condition().add("Nazov", QStringLiteral("LIKE"), QStringLiteral("%")); }, SQLITE_ERROR},
        {"prefix that is a number", [] { return db::Condition().add("Nazov", Op::StartsWith, 5); }, SQLITE_MISMATCH},
        {"upper prefix that is a number", [] { return db::Condition().startsWithUpper("Nazov", QString()).add("Nazov", Op::StartsWithUpper, 5); }, SQLITE_MISMATCH},
    };
    for (const Case& c : cases) {
        try {
            QVariantList values{QStringLiteral("kept")};
            c.make().toSql(columns, values);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.code(), c.code) << c.name;
        }
    }
}

// Identifiers checked by the layer (schema names) are whole-text matches.
TEST_F(DbConditionTest, SchemaNameWithATrailingLineBreakIsRefused)
{
    // A pattern ending in $ can match before a final line break, so a check written that way would
    // let this name through.
    EXPECT_THROW(conn.tables(QStringLiteral("main\n")), db::Error);
    // The path is a file that exists, so only the name can be the reason for the refusal.
    EXPECT_THROW(conn.attach(file(QStringLiteral("test.db")), QStringLiteral("other\n")), db::Error);
    EXPECT_NO_THROW(conn.tables(QStringLiteral("main")));
}

// UTF-8 has no form for half a surrogate pair; such a text is refused before
// the statement runs instead of being stored as '?'.
TEST_F(DbConditionTest, TextWithAnUnpairedSurrogateIsRefused)
{
    const QString broken = QStringLiteral("ab") + QChar(0xD800);
    try {
        conn.execute({QStringLiteral("INSERT INTO t (ID, Nazov) VALUES (?, ?)"), {7, broken}, {}});
        ADD_FAILURE() << "stored";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.code(), SQLITE_MISMATCH);
        EXPECT_FALSE(e.sql().isEmpty());
    }
    // The DELETE is sound and comes first, so the count below shows that the refused second
    // statement leaves no trace of the first.
    EXPECT_THROW(conn.runScript({{QStringLiteral("DELETE FROM t"), {}, {}},
                                 {QStringLiteral("INSERT INTO t (ID, Nazov) VALUES (?, ?)"), {7, broken}, {}}}),
                 db::Error);
    EXPECT_EQ(count(conn, QStringLiteral("t")), 6);
    // A complete pair, U+1F600, is stored and read back unchanged. ID 7 is still free because both
    // earlier inserts were refused.
    const QString pair = QStringLiteral("ab") + QChar(0xD83D) + QChar(0xDE00);
    conn.execute({QStringLiteral("INSERT INTO t (ID, Nazov) VALUES (?, ?)"), {7, pair}, {}});
    EXPECT_EQ(scalar(conn, QStringLiteral("SELECT Nazov FROM t WHERE ID = 7")).toString(), pair);
}

} // namespace
