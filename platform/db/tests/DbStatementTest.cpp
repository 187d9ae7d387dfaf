/*
 * Checks the SQL text that a Statement gives when its values are written in as literals. A
 * Statement is built from a text, a list of values by position and a map of values by name. It is
 * read in two ways: toLiteralSql returns a QString, appendLiteralSql adds UTF-8 to a QByteArray.
 * Tables of cases cover the finding of placeholders, texts shared between statements, long texts
 * and the form of each kind of value. No database is opened.
 */
#include "DbStatement.h"
#include "DbError.h"
#include "DbTestSupport.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using db::Statement;

// With values given by position, a name gets a number at its first use: in "SELECT :x, ?, :x" with
// 1 and 2, :x is number 1, the ? is number 2 and the second :x is 1 again. With values given by
// name, the ? finds none and stays as it is.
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
        {"letters beyond ASCII in the text",
         {"UPDATE t SET popis = 'čaj' WHERE kód = ?", {"Šaľa"}, {}},
         "UPDATE t SET popis = 'čaj' WHERE kód = 'Šaľa'"},
    };
    // Twice: a text read before gives the same.
    for (int round = 0; round < 2; ++round) {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            EXPECT_EQ(k.statement.toLiteralSql(), k.expected);
            // Starting from a byte that is already there shows that the call appends and does not
            // overwrite.
            QByteArray utf8 = "x";
            k.statement.appendLiteralSql(utf8);
            EXPECT_EQ(utf8, "x" + k.expected.toUtf8());
        }
    }
}

// A bulk save logs one shared text row after row: each statement still
// gets its own values, and another text of the same length its own words.
TEST(DbStatement, LiteralSqlOfASharedTextTakesEachStatementsOwnValues)
{
    // Copies of a QString share one buffer until one of them is changed, so several statements
    // below hold the very same text data.
    const QString shared = QString::fromLatin1("INSERT INTO t VALUES (?, ?)");
    QString changed = shared;
    changed[12] = QLatin1Char('u'); // a copy of its own now
    // It has 27 characters like the shared text, so the length alone cannot tell the two apart.
    const QString sameLength = QString::fromLatin1("INSERT INTO v VALUES (?, ?)");
    const struct {
        Statement statement;
        QByteArray expected;
    } runs[] = {
        {{shared, {1, "a"}, {}}, "INSERT INTO t VALUES (1, 'a')"},
        {{shared, {2, "b"}, {}}, "INSERT INTO t VALUES (2, 'b')"},
        {{changed, {3, "c"}, {}}, "INSERT INTO u VALUES (3, 'c')"},
        {{sameLength, {4, "d"}, {}}, "INSERT INTO v VALUES (4, 'd')"},
        {{shared, {5, "e"}, {}}, "INSERT INTO t VALUES (5, 'e')"},
    };
    // The last run goes back to the first text after two others, so nothing kept from those may
    // show in it.
    for (const auto& run : runs) {
        QByteArray utf8;
        run.statement.appendLiteralSql(utf8);
        EXPECT_EQ(utf8, run.expected);
    }
}

// Texts and statements longer than what the UTF-8 writer gathers at a time
// come out whole, as the text form writes them.
TEST(DbStatement, LongTextsAndStatementsAreWrittenWhole)
{
    // Each of the 700 quotes is doubled, so these 2100 characters become 2800 in the literal, plus
    // the two quotes around it.
    const QString quotes = QString::fromLatin1("a'b").repeated(700);
    // Six of the eight characters take two bytes in UTF-8, so 150 repeats make 1200 characters but
    // 2100 bytes.
    const QString letters = QString::fromUtf8("čšž ťľň ").repeated(150);
    // This goes into the SQL itself and not into a value, so the text copied between placeholders
    // is long too.
    const QString name = QString::fromLatin1("c").repeated(1500);
    const Statement statements[] = {
        {"INSERT INTO t VALUES (?, ?, ?)", {quotes, 12.5, letters}, {}},
        {"INSERT INTO t (" + name + ") VALUES (?, ?)", {letters, quotes}, {}},
        {"UPDATE t SET a = ?, b = ? WHERE kód = ?", {QString::fromUtf8("Šaľa"), qlonglong(7), letters + quotes}, {}},
    };
    for (const Statement& statement : statements) {
        QByteArray utf8 = "x";
        statement.appendLiteralSql(utf8);
        EXPECT_EQ(utf8, "x" + statement.toLiteralSql().toUtf8());
        // Keeps the cases long: a short text would pass without testing what this test is for.
        EXPECT_GT(utf8.size(), 1024);
    }
}

// An exponent is used only where it makes the number shorter: 100000 becomes 1e+05, but 120000
// stays, as 1.2e+05 is longer. A whole double in plain form gets .0, so that SQL still reads it as
// a real and not as an integer. There are as many digits as it takes to read the same double back,
// which is why 0.1 + 0.2 shows 17 of them. A null string is an empty text, while a null double is
// NULL.
TEST(DbStatement, LiteralSqlWritesEachNumberInItsShortestFormAndTextsWhole)
{
    struct Case {
        QVariant value;
        QString expected;
    } cases[] = {
        {10.5, "10.5"},
        {-0.01, "-0.01"},
        {10.05, "10.05"},
        {-1234.1, "-1234.1"},
        {0.07, "0.07"},
        {9999999999999.99, "9999999999999.99"},
        {10000000000000.01, "10000000000000.01"},
        {4.2000000000000002, "4.2"},
        {4.2000000000000011, "4.200000000000001"},
        {2.675, "2.675"},
        {20.0, "20.0"},
        {0.0, "0.0"},
        {-0.0, "0.0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {120000.0, "120000.0"},
        {100000.0, "1e+05"},
        {0.0001, "1e-04"},
        {0.00012, "0.00012"},
        {123456789012345.67, "123456789012345.67"},
        {1e15, "1e+15"},
        {218470626061754144.0, "218470626061754140.0"},
        {1e21, "1e+21"},
        {qlonglong(-9000000000LL), "-9000000000"},
        {0, "0"},
        {2.5f, "2.5"},
        {QString(), "''"},
        {QString("'"), "''''"},
        {QString("a'b''c'"), "'a''b''''c'''"},
        {QString::fromUtf8("Položka č. 1"), QString::fromUtf8("'Položka č. 1'")},
        {QVariant(QMetaType::fromType<double>()), "NULL"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expected.toStdString());
        // The outer parentheses are needed: braces do not shield commas from the preprocessor,
        // which would split the macro's argument at them.
        EXPECT_EQ((Statement{"SELECT ?", {k.value}, {}}.toLiteralSql()), "SELECT " + k.expected);
        EXPECT_EQ(db::sqlLiteral(k.value), k.expected);
        QByteArray utf8;
        Statement{"SELECT ?", {k.value}, {}}.appendLiteralSql(utf8);
        EXPECT_EQ(utf8, ("SELECT " + k.expected).toUtf8());
    }
    // A lone surrogate has no UTF-8 form: refused, never written as '?', and
    // nothing of the statement is left behind.
    const Statement lone{"SELECT ?, ?", {1, QString(QChar(0xd800))}, {}};
    EXPECT_THROW(lone.toLiteralSql(), db::Error);
    // The 1 stands before the bad value, so part of the statement may already be written when the
    // call throws.
    QByteArray utf8 = "kept";
    EXPECT_THROW(lone.appendLiteralSql(utf8), db::Error);
    EXPECT_EQ(utf8, "kept");
}
