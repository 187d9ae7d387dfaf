#include "DbStatement.h"
#include "DbTestSupport.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using db::Statement;

TEST(DbStatement, LiteralSqlFillsEachPlaceholderWithItsValue)
{
    struct Case {
        const char* name;
        Statement statement;
        QString expected;
    } cases[] = {
        {"positional",
         {"INSERT INTO t VALUES (?, ?, ?, ?)", {QString("O'Brien"), 5, QVariant(), true}, {}},
         "INSERT INTO t VALUES ('O''Brien', 5, NULL, 1)"},
        {"named, one used twice, keys with and without prefix",
         {"UPDATE t SET a = :a, b = @b WHERE id = :id AND a <> :a", {},
          {{":a", "x"}, {"b", 2.5}, {":id", 7}}},
         "UPDATE t SET a = 'x', b = 2.5 WHERE id = 7 AND a <> 'x'"},
        {"numbered",
         {"SELECT ?2, ?1, ?2", {"a", "b"}, {}},
         "SELECT 'b', 'a', 'b'"},
        {"a name takes the next number",
         {"SELECT :x, ?, :x", {1, 2}, {}},
         "SELECT 1, 2, 1"},
        {"the same text read by names",
         {"SELECT :x, ?, :x", {}, {{"x", 9}}},
         "SELECT 9, ?, 9"},
        {"quotes and comments are left alone",
         {"SELECT '?', \"a?\", [b?], `c?` -- ?\n, ? /* :x ? */ , 'it''s ?'", {1}, {}},
         "SELECT '?', \"a?\", [b?], `c?` -- ?\n, 1 /* :x ? */ , 'it''s ?'"},
        {"a dollar inside a name is no placeholder",
         {"SELECT a$b FROM t WHERE x = ?", {3}, {}},
         "SELECT a$b FROM t WHERE x = 3"},
        {"a missing value keeps its placeholder",
         {"SELECT ?, ?, :n", {1}, {}},
         "SELECT 1, ?, :n"},
        {"types",
         {"VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
          {QByteArray("\x01\xab", 2), QByteArray(), QDate(2024, 1, 31),
           QDateTime(QDate(2024, 1, 31), QTime(8, 0, 1, 20)), 3.0, -0.5, qlonglong(-9000000000LL), QDate()},
          {}},
         "VALUES (X'01AB', X'', '2024-01-31', '2024-01-31 08:00:01.020', 3.0, -0.5, -9000000000, NULL)"},
        {"line breaks and semicolons stay inside the text",
         {"INSERT INTO t VALUES (?)", {QString("a;\r\nb'; DROP TABLE t; --")}, {}},
         "INSERT INTO t VALUES ('a;\r\nb''; DROP TABLE t; --')"},
        {"no values", {"SELECT ':x', ?", {}, {}}, "SELECT ':x', ?"},
    };
    // Twice: a text read before gives the same.
    for (int round = 0; round < 2; ++round) {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            EXPECT_EQ(k.statement.toLiteralSql(), k.expected);
        }
    }
}
