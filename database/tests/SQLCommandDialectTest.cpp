// SQLite reads `+` as addition only: 'D' + Cislo gives a number (or 0) without
// a word, where text must be joined with `||`. This test reads the string
// literals of every catalogue source and finds `+` beside a quoted SQL text
// or beside a column that holds text in the year database.

#include "DbConnection.h"
#include "YearDbFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct SqlText {
    int line = 0;
    QString text;
};

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Skips blanks and C++ comments from i; returns the new position.
int skipBlanksAndComments(const QString& src, int i, int& line)
{
    const int n = src.size();
    while (i < n) {
        const QChar c = src[i];
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && src[i + 1] == QLatin1Char('/')) {
            while (i < n && src[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && src[i + 1] == QLatin1Char('*')) {
            i += 2;
            while (i + 1 < n && !(src[i] == QLatin1Char('*') && src[i + 1] == QLatin1Char('/'))) {
                if (src[i] == QLatin1Char('\n'))
                    ++line;
                ++i;
            }
            i += 2;
        } else {
            break;
        }
    }
    return i;
}

// Reads one literal starting at its opening '"' (raw when src[i-1] is 'R').
// Returns the position after it.
int readLiteral(const QString& src, int i, QString& out, int& line)
{
    const int n = src.size();
    const bool raw = i > 0 && src[i - 1] == QLatin1Char('R');
    ++i;
    if (raw) {
        QString delim;
        while (i < n && src[i] != QLatin1Char('('))
            delim += src[i++];
        ++i;
        const QString end = QLatin1Char(')') + delim + QLatin1Char('"');
        const int stop = src.indexOf(end, i);
        const int last = stop < 0 ? n : stop;
        const QString body = src.mid(i, last - i);
        line += body.count(QLatin1Char('\n'));
        out += body;
        return stop < 0 ? n : stop + end.size();
    }
    while (i < n && src[i] != QLatin1Char('"')) {
        if (src[i] == QLatin1Char('\\') && i + 1 < n) {
            const QChar e = src[i + 1];
            out += e == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : e == QLatin1Char('t') ? QChar(QLatin1Char('\t')) : e;
            i += 2;
        } else {
            if (src[i] == QLatin1Char('\n'))
                ++line;
            out += src[i++];
        }
    }
    return i + 1;
}

// The string literals of a C++ source, adjacent literals joined as the
// compiler joins them; comments and character literals skipped.
QList<SqlText> stringLiterals(const QString& src)
{
    QList<SqlText> result;
    const int n = src.size();
    int line = 1;
    int i = 0;
    while (i < n) {
        const QChar c = src[i];
        if (c == QLatin1Char('/') && i + 1 < n && (src[i + 1] == QLatin1Char('/') || src[i + 1] == QLatin1Char('*'))) {
            i = skipBlanksAndComments(src, i, line);
        } else if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
        } else if (c == QLatin1Char('\'')) {
            // A digit separator (1'000) or a character literal.
            if (i > 0 && src[i - 1].isLetterOrNumber()) {
                ++i;
                continue;
            }
            i += (i + 1 < n && src[i + 1] == QLatin1Char('\\')) ? 3 : 2;
            while (i < n && src[i] != QLatin1Char('\''))
                ++i;
            ++i;
        } else if (c == QLatin1Char('"')) {
            SqlText lit;
            lit.line = line;
            i = readLiteral(src, i, lit.text, line);
            for (;;) {
                int next = line;
                const int j = skipBlanksAndComments(src, i, next);
                int k = j;
                while (k < n && k - j < 3 && src[k].isLetterOrNumber())
                    ++k;
                static const QStringList prefixes{QString(), QStringLiteral("u8"), QStringLiteral("u"), QStringLiteral("U"),
                                                  QStringLiteral("L"), QStringLiteral("R"), QStringLiteral("u8R"),
                                                  QStringLiteral("uR"), QStringLiteral("UR"), QStringLiteral("LR")};
                if (k >= n || src[k] != QLatin1Char('"') || !prefixes.contains(src.mid(j, k - j)))
                    break;
                line = next;
                i = readLiteral(src, k, lit.text, line);
            }
            result << lit;
        } else {
            ++i;
        }
    }
    return result;
}

// The operand beside a '+' at pos, looking left (dir -1) or right (dir +1):
// "'" for a quoted SQL text, a column name (qualifier dropped), or empty
// for anything else (numbers, placeholders, function results).
QString operandBeside(const QString& sql, int pos, int dir)
{
    const int n = sql.size();
    int k = pos + dir;
    while (k >= 0 && k < n && sql[k].isSpace())
        k += dir;
    if (k < 0 || k >= n)
        return {};
    if (sql[k] == QLatin1Char('\''))
        return QStringLiteral("'");
    QString token;
    if (sql[k] == QLatin1Char('"')) {
        int m = k + dir;
        while (m >= 0 && m < n && sql[m] != QLatin1Char('"'))
            m += dir;
        token = dir > 0 ? sql.mid(k + 1, m - k - 1) : sql.mid(m + 1, k - m - 1);
        k = m;
    } else {
        int m = k;
        while (m >= 0 && m < n && (isIdentChar(sql[m]) || sql[m] == QLatin1Char('.')))
            m += dir;
        token = dir > 0 ? sql.mid(k, m - k) : sql.mid(m + 1, k - m);
        k = m;
    }
    if (token.isEmpty() || token[0].isDigit())
        return {};
    if (dir > 0) {
        // A function call is not a column.
        while (k < n && sql[k].isSpace())
            ++k;
        if (k < n && sql[k] == QLatin1Char('('))
            return {};
    }
    return token.section(QLatin1Char('.'), -1);
}

// Each '+' outside quotes that has a quoted text or a text column beside it.
QStringList plusBetweenText(const QString& sql, const QSet<QString>& textColumns)
{
    QStringList found;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('+')) {
            for (int dir : {-1, 1}) {
                const QString op = operandBeside(sql, i, dir);
                if (op == QLatin1String("'") || textColumns.contains(op.toLower())) {
                    found << sql.mid(qMax(0, i - 30), 60).simplified();
                    break;
                }
            }
            ++i;
        } else {
            ++i;
        }
    }
    return found;
}

// Names of the columns that hold text (CHAR, TEXT, dates and stamps) in every
// table of the year database that has them, lower case.
QSet<QString> textColumnsOf(db::Connection& conn)
{
    QSet<QString> text;
    QSet<QString> other;
    for (const QString& table : conn.tables()) {
        for (const db::ColumnInfo& c : conn.columns(table)) {
            const QString t = c.type.toUpper();
            const bool isText = t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT"))
                                || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("DATE"))
                                || t.contains(QLatin1String("TIME"));
            (isText ? text : other).insert(c.name.toLower());
        }
    }
    return text - other;
}

QString catalogueFolder()
{
    return QDir(QStringLiteral(MARLIT_SOURCE_DIR)).absoluteFilePath(QStringLiteral("database"));
}

} // namespace

TEST(SqlDialectScan, FindsPlusBesideTextAndLetsArithmeticPass)
{
    const QSet<QString> textCols{QStringLiteral("syntucet"), QStringLiteral("analyucet"), QStringLiteral("nazov")};
    struct Case {
        const char* sql;
        bool flagged;
    };
    const Case cases[] = {
        {"select 'D' + zd.Cislo as Znak from tbZoznDennik zd", true},
        {"select (rpu.SyntUcet+'/'+rpu.AnalyUcet) as SUAU", true},
        {"select rpu.SyntUcet + rpu.AnalyUcet", true},
        {"select \"Nazov\" + x from t", true},
        {"select x from t where a = 'a+b' and b like '%+%'", false},
        {"select 'D' || zd.Cislo, SyntUcet || '/' || AnalyUcet", false},
        {"select MAX(ID)+1 as num from t", false},
        {"select COALESCE(MAX(ID), 0) + 1, Ciastka + ?, MaDat + Dal from t", false},
        {"select CAST(Cislovanie AS INTEGER) + 1 from t", false},
        {"select 1e+5, x -- 'a' + b\n from t", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!plusBetweenText(QString::fromUtf8(c.sql), textCols).isEmpty(), c.flagged) << c.sql;
}

TEST(SqlDialectScan, ReadsLiteralsAsTheCompilerJoinsThem)
{
    const QString src = QStringLiteral(
        "// \"'a' + b\" in a comment\n"
        "auto s = QStringLiteral(\"select 'D' \"\n"
        "    \"+ x\"); char q = '\"'; int n = 1'000;\n"
        "auto r = R\"(raw 'y' + z)\";\n"
        "auto e = \"a\\\"b\";\n");
    const QList<SqlText> lits = stringLiterals(src);
    ASSERT_EQ(lits.size(), 3);
    EXPECT_EQ(lits[0].text, QStringLiteral("select 'D' + x"));
    EXPECT_EQ(lits[0].line, 2);
    EXPECT_EQ(lits[1].text, QStringLiteral("raw 'y' + z"));
    EXPECT_EQ(lits[2].text, QStringLiteral("a\"b"));
}

TEST(SqlDialectScan, CatalogueJoinsTextWithConcatenation)
{
    testsupport::YearDb year;
    const QSet<QString> textCols = textColumnsOf(year.conn());
    ASSERT_FALSE(textCols.isEmpty());

    const QDir dir(catalogueFolder());
    const QStringList files = dir.entryList({QStringLiteral("SQLCommand*.cpp"), QStringLiteral("SQLCommand*.h")},
                                            QDir::Files, QDir::Name);
    ASSERT_TRUE(files.contains(QStringLiteral("SQLCommandCodeLists.cpp"))) << dir.absolutePath().toStdString();

    int literals = 0;
    QStringList problems;
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString src = QString::fromUtf8(f.readAll());
        for (const SqlText& lit : stringLiterals(src)) {
            ++literals;
            for (const QString& where : plusBetweenText(lit.text, textCols))
                problems << QStringLiteral("%1:%2: %3").arg(name).arg(lit.line).arg(where);
        }
    }
    EXPECT_GT(literals, 50);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// Beyond `+` on texts, three forms of the other engine's SQL: its Convert()
// function, "TOP n" in place of LIMIT, and a database file named in SQL
// ("<folder>\Master.add".tbZakladParam) where the values come bound.

#include <QRegularExpression>

namespace {

// The SQL of a literal with its SQL comments dropped and the inside of its
// quoted texts blanked; double-quoted names are kept when keepNames is set.
QString outsideQuotes(const QString& sql, bool keepNames)
{
    QString out = sql;
    const int n = out.size();
    int i = 0;
    while (i < n) {
        const QChar c = out[i];
        if (c == QLatin1Char('\'') || (c == QLatin1Char('"') && !keepNames)) {
            int j = i + 1;
            while (j < n && out[j] != c)
                out[j++] = QLatin1Char(' ');
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && out[i + 1] == QLatin1Char('-')) {
            while (i < n && out[i] != QLatin1Char('\n'))
                out[i++] = QLatin1Char(' ');
        } else {
            ++i;
        }
    }
    return out;
}

// What in one literal belongs to the other engine's dialect.
QStringList foreignDialect(const QString& sql)
{
    static const QRegularExpression convert(QStringLiteral("\\bconvert\\s*\\("),
                                            QRegularExpression::CaseInsensitiveOption);
    // TOP with its count: a number, a parameter, an argument %1 or an
    // expression (a column named Top passes).
    static const QRegularExpression top(QStringLiteral("\\btop\\s+(\\d|\\?|%\\d|\\(|[:@]\\w)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression looksLikeSql(
        QStringLiteral("\\b(select|insert|update|delete|from|where|join|attach)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // A quoted name that is a database file or a path.
    static const QRegularExpression quotedFile(QStringLiteral("\"[^\"\\n]*(\\.add|[\\\\/][^\"\\n]*)\""),
                                               QRegularExpression::CaseInsensitiveOption);
    // The end of a quoted file name qualifying a table, also when the name
    // itself is joined in by C++ ("..." + path + "\".tbZakladParam").
    static const QRegularExpression qualifier(
        QStringLiteral("\"\\s*\\.\\s*tbZakladParam\\b|\\.add\"\\s*\\.\\s*\\w"),
        QRegularExpression::CaseInsensitiveOption);

    QStringList found;
    const QString code = outsideQuotes(sql, false);
    for (const auto& [re, what] : {std::pair{&convert, "Convert("}, std::pair{&top, "TOP"}}) {
        const QRegularExpressionMatch m = re->match(code);
        if (m.hasMatch())
            found << QStringLiteral("%1: %2").arg(QLatin1String(what), sql.mid(qMax(0, int(m.capturedStart()) - 20), 50).simplified());
    }
    const QString withNames = outsideQuotes(sql, true);
    QRegularExpressionMatch m = qualifier.match(withNames);
    if (!m.hasMatch() && looksLikeSql.match(code).hasMatch())
        m = quotedFile.match(withNames);
    if (m.hasMatch())
        found << QStringLiteral("database file: %1").arg(m.captured(0).simplified());
    return found;
}

} // namespace

TEST(SqlDialectScan, FindsTheOtherEnginesFormsAndLetsOursPass)
{
    struct Case {
        const char* sql;
        bool flagged;
    };
    const Case cases[] = {
        {"select Convert(x, SQL_DATE) from t", true},
        {"select CONVERT (fakt.Cislo,SQL_INTEGER) from t", true},
        {"select TOP 1 ID from t", true},
        {"select distinct top 10 ID from t", true},
        {"select Top %1 ID from t", true},
        {"select top ? ID from t", true},
        {"select top :n ID from t", true},
        {"select * from \"C:\\Data\\Master.add\".tbZakladParam", true},
        {"\".tbZakladParam where ID = 1", true},
        {"from Master.add\".tbZakladParam", true},
        {"select Nazov from \"/srv/data/WivoMaster.add\"", true},
        {"select CAST(x AS INTEGER), iif(a, b, c) from t order by ID LIMIT 1", false},
        {"select x from t where Popis = 'Convert(a) TOP 5 \"x.add\".tbZakladParam'", false},
        {"select Top, Stop from t -- TOP 5 and Convert(x)", false},
        {"select Nazov from tbZakladParam where ID = ?", false},
        {"select \"Nazov\", \"tb\"\"x\" from \"tbZakladParam\"", false},
        {"'%1' nie je platný dátum", false},
        {"Súbor WivoDB2024.add sa nedá otvoriť", false},
        {"platform::ConvertError(x)", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!foreignDialect(QString::fromUtf8(c.sql)).isEmpty(), c.flagged) << c.sql;
}

TEST(SqlDialectScan, CatalogueHasNoConvertTopOrDatabaseFileNames)
{
    const QDir dir(catalogueFolder());
    const QStringList files = dir.entryList({QStringLiteral("SQLCommand*.cpp"), QStringLiteral("SQLCommand*.h")},
                                            QDir::Files, QDir::Name);
    ASSERT_TRUE(files.contains(QStringLiteral("SQLCommandReports.cpp"))) << dir.absolutePath().toStdString();

    int literals = 0;
    QStringList problems;
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        for (const SqlText& lit : stringLiterals(QString::fromUtf8(f.readAll()))) {
            ++literals;
            for (const QString& what : foreignDialect(lit.text))
                problems << QStringLiteral("%1:%2: %3").arg(name).arg(lit.line).arg(what);
        }
    }
    EXPECT_GT(literals, 50);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}
