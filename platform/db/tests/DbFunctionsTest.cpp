/*
 * Checks the Slovak text rules and the custom functions that the db layer adds to SQLite, through
 * what queries return and, for the comparisons and LIKE, also through direct C++ calls. Both
 * routes are held to the same expected values, so SQL and program code cannot drift apart
 * unnoticed. Registration takes no connection: the tests that register callbacks do so first and
 * open their connection afterwards. Callbacks then receive SQL arguments as QVariants or through a
 * FunctionCall, and an exception they throw comes back from the query as db::Error.
 */
#include "DbCollation.h"
#include "DbCondition.h"
#include "DbError.h"
#include "DbFunctions.h"
#include "DbTestSupport.h"

#include <QDate>
#include <algorithm>
#include <stdexcept>

using db::Connection;
using db::Query;

namespace {

// Returns the words in the order SQLite itself gives them under the named collation. Words that
// compare equal may come back in either order, so an exact comparison needs a list without such
// ties.
QStringList sortedBySql(Connection& c, const QStringList& words, const QString& collation)
{
    // The temporary table lasts as long as the connection, so it is emptied here to let a second
    // call start afresh.
    c.exec("CREATE TEMP TABLE IF NOT EXISTS w(x TEXT); DELETE FROM w");
    for (const QString& word : words)
        c.execute(db::Statement{"INSERT INTO w VALUES (?)", {word}, {}});
    // A collation name is an identifier and cannot be bound like the words above, so it goes into
    // the SQL text; pass fixed names only.
    Query q(c, QStringLiteral("SELECT x FROM w ORDER BY x COLLATE %1").arg(collation));
    QStringList out;
    while (q.next())
        out.append(q.asString(0));
    return out;
}

// A Slovak reader's order: "ch" after "h", č after c, ä after a, ô after o,
// other accents only decide between otherwise equal words ("ďateľ" before
// "dom"), lower case first.
const QStringList kSlovakOrder = {
    "1a", "a", "á", "adam", "Adam", "ázia", "äno", "cesta", "Cesta", "čaj", "Čaj", "ďateľ", "dom",
    "dub", "hora", "hrad", "chata", "chlieb", "Chlieb", "ihla", "íl", "ľad", "lano", "óda", "ovca",
    "ôsmy", "pes", "sova", "šaty", "ťava", "tma", "zima", "žaba",
};

} // namespace

TEST_F(DbTest, SlovakCollationOrdersLikeASlovakReader)
{
    Connection c = create();
    QStringList shuffled = kSlovakOrder;
    std::reverse(shuffled.begin(), shuffled.end());
    // A fixed scramble makes a failure repeat exactly. After the reversal the list runs from
    // "žaba" down; rotating by 7 moves "žaba" to "pes" to the end and leaves "ôsmy" first. The
    // list must keep at least 7 words.
    std::rotate(shuffled.begin(), shuffled.begin() + 7, shuffled.end());
    EXPECT_EQ(sortedBySql(c, shuffled, "SLOVAK"), kSlovakOrder);

    // std::sort does not keep the order of equal elements, so this too relies on the comparison
    // telling every two words of the list apart, "adam" and "Adam" included.
    auto byTable = shuffled;
    std::sort(byTable.begin(), byTable.end(),
              [](const QString& a, const QString& b) { return db::compareSlovakByTable(a, b) < 0; });
    EXPECT_EQ(byTable, kSlovakOrder);

    struct Case {
        const char* a;
        const char* b;
        int sign;
    } pairs[] = {
        {"chlieb", "hora", 1}, {"čaj", "cesta", 1}, {"cesta", "čaj", -1}, {"chlieb", "ihla", -1},
        {"škoda", "ŠKODA", -1}, {"škoda", "škoda", 0}, {"", "a", -1}, {"a b", "ab", -1},
    };
    for (const Case& k : pairs) {
        SCOPED_TRACE(std::string(k.a) + " / " + k.b);
        // Reduces a comparison to -1, 0 or 1, so that the test depends on the sign and not on the
        // size of the result.
        const auto sign = [](int v) { return (v > 0) - (v < 0); };
        EXPECT_EQ(sign(db::compareSlovak(QString(k.a), QString(k.b))), k.sign);
        EXPECT_EQ(sign(db::compareSlovakByTable(QString(k.a), QString(k.b))), k.sign);
        // SQL comparisons yield 1 or 0, so the difference is the sign again: "chlieb" against
        // "hora" gives 1 - 0 = 1, equal words 0 - 0 = 0. COLLATE on the left operand governs the
        // whole comparison. Each word is bound twice because every ? takes its own value.
        EXPECT_EQ(scalar(c, "SELECT (? COLLATE SLOVAK > ?) - (? COLLATE SLOVAK < ?)",
                         {QString(k.a), QString(k.b), QString(k.a), QString(k.b)})
                      .toInt(),
                  k.sign);
    }
}

TEST(DbCollation, TableOrderAgreesWithTheLocaleData)
{
    // Without Slovak rules in the locale data there is nothing to measure the table against, so
    // the test is skipped and not failed.
    if (!db::localeHasSlovakOrdering())
        GTEST_SKIP() << "no Slovak ordering in the locale data here";
    QStringList words = kSlovakOrder;
    // Adds what the word list lacks: bare letters with and without accents, all four case forms of
    // "ch", a letter from outside Slovak ("ř"), numbers, and "ab" with a space or hyphen inside.
    words << "ä" << "Ä" << "ch" << "cH" << "Ch" << "CH" << "c" << "h" << "i" << "ř" << "ŕba" << "ráno"
          << "úľ" << "uhol" << "ý" << "y" << "z" << "ž" << "10" << "9" << "a-b" << "a b" << "ab" << "ó" << "o"
          << "ô" << "ĺ" << "ľ" << "l" << "ň" << "n" << "ť" << "t" << "é" << "e" << "Ž" << "Z";
    QStringList byLocale = words;
    QStringList byTable = words;
    std::sort(byLocale.begin(), byLocale.end(),
              [](const QString& a, const QString& b) { return db::compareSlovak(a, b) < 0; });
    std::sort(byTable.begin(), byTable.end(),
              [](const QString& a, const QString& b) { return db::compareSlovakByTable(a, b) < 0; });
    EXPECT_EQ(byTable, byLocale);
}

TEST_F(DbTest, CaseInsensitiveComparisonKnowsEveryLetter)
{
    Connection c = create();
    EXPECT_EQ(scalar(c, "SELECT 'ŠKODA' = 'škoda' COLLATE NOCASE_SK").toInt(), 1);
    EXPECT_EQ(scalar(c, "SELECT 'ŠKODA' = 'škoda' COLLATE NOCASE").toInt(), 0); // SQLite's own: ASCII only
    // Only case is folded; an accent still makes a different word.
    EXPECT_EQ(scalar(c, "SELECT 'Škoda' = 'Skoda' COLLATE NOCASE_SK").toInt(), 0);
    EXPECT_EQ(scalar(c, "SELECT UPPER_SK('žltý kôň ľščťžýáíé')").toString(), "ŽLTÝ KÔŇ ĽŠČŤŽÝÁÍÉ");
    EXPECT_EQ(scalar(c, "SELECT LOWER_SK('ŽLTÝ KÔŇ Ä')").toString(), "žltý kôň ä");
    EXPECT_TRUE(scalar(c, "SELECT typeof(UPPER_SK(NULL))").toString() == "null");

    // The collation declared on the column serves both its UNIQUE index and a plain = in WHERE. So
    // 'žaloba' collides with the stored 'ŽALOBA', and 'Žaloba' finds that one row without a
    // COLLATE of its own.
    c.exec("CREATE TABLE p(Nazov TEXT COLLATE NOCASE_SK UNIQUE)");
    c.exec("INSERT INTO p VALUES ('ŽALOBA')");
    EXPECT_THROW(c.exec("INSERT INTO p VALUES ('žaloba')"), db::Error);
    EXPECT_EQ(scalar(c, "SELECT count(*) FROM p WHERE Nazov = 'Žaloba'").toInt(), 1);

    EXPECT_EQ(db::compareNoCase(QString("ŠKODA"), QString("škoda")), 0);
    // After folding, "škod" is a prefix of "škoda", and the shorter text sorts first.
    EXPECT_LT(db::compareNoCase(QString("škod"), QString("ŠKODA")), 0);
    EXPECT_GT(db::compareNoCase(QString("b"), QString("A")), 0);
}

TEST_F(DbTest, LikeFoldsUnicodeCase)
{
    Connection c = create();
    // Beyond case folding, the rows cover backtracking ("%iss%PPI" must let the second % run on to
    // the last "ppi"), a character of two UTF-16 units matched by a single _, an escaped wildcard
    // that matches only itself, an escape character left at the end of the pattern, which matches
    // nothing, and an escape character outside ASCII.
    struct Case {
        const char* text;
        const char* pattern;
        const char* escape; // nullptr: no ESCAPE clause
        bool matches;
    } cases[] = {
        {"Škoda Octavia", "škoda%", nullptr, true},
        {"ŠKODA", "_koda", nullptr, true},
        {"ŠKODA", "škoda", nullptr, true},
        {"čaj", "c%", nullptr, false},
        {"abc", "A_C", nullptr, true},
        {"ac", "a_c", nullptr, false},
        {"", "%", nullptr, true},
        {"", "_", nullptr, false},
        {"mississippi", "%iss%PPI", nullptr, true},
        {"mississippi", "%iss%ppx", nullptr, false},
        {"aXbXc", "%x%c", nullptr, true},
        {"a😀b", "a_b", nullptr, true},
        {"100% istota", "100\\%%", "\\", true},
        {"1000 istota", "100\\%%", "\\", false},
        {"a_b", "a!_b", "!", true},
        {"axb", "a!_b", "!", false},
        {"ab", "ab!", "!", false},
        {"Ľudovít Štúr", "%ŠTÚR", "ľ", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.text) + " LIKE " + k.pattern);
        // The two SQL forms call LIKE with three or two arguments, so both are exercised. The
        // direct call below takes the pattern before the text, the reverse of the SQL order, and 0
        // there means no escape character.
        const QVariant result = k.escape
            ? scalar(c, "SELECT ? LIKE ? ESCAPE ?", {QString(k.text), QString(k.pattern), QString(k.escape)})
            : scalar(c, "SELECT ? LIKE ?", {QString(k.text), QString(k.pattern)});
        EXPECT_EQ(result.toInt(), k.matches ? 1 : 0);
        EXPECT_EQ(db::likeMatches(QString(k.pattern), QString(k.text),
                                  k.escape ? QString(k.escape).toUcs4().first() : 0),
                  k.matches);
    }
    // A number is matched by its text, here "12". NULL on either side gives NULL, also under NOT,
    // and an ESCAPE of more than one character is an error.
    EXPECT_EQ(scalar(c, "SELECT 12 LIKE '1%'").toInt(), 1);
    EXPECT_TRUE(scalar(c, "SELECT NULL LIKE 'a'").isNull());
    EXPECT_TRUE(scalar(c, "SELECT 'a' NOT LIKE NULL").isNull());
    EXPECT_EQ(scalar(c, "SELECT 'Žilina' NOT LIKE 'ž%'").toInt(), 0);
    EXPECT_THROW(scalar(c, "SELECT 'a' LIKE 'a' ESCAPE 'xy'"), db::Error);
}

// The prefix test of a search is LIKE on the escaped prefix and '%'.
TEST(DbCollation, StartsWithNoCaseIsLikeOnTheEscapedPrefix)
{
    // Includes letters whose case mapping is irregular: the titlecase digraph "ǅ", "ß" beside
    // "SS", the dotted "İ", and the two lower-case sigmas. The test asks only that both functions
    // agree, so no answer is spelled out for them.
    const QStringList texts = {"", "a", "A", "ab", "Škoda", "ŠKODA a.s.", "škod", "čaj", "Čaj", "caj", "chlieb",
                               "100% čaj", "100 čaj", "x_2", "xy2", "a\\b", "ab\\", "a😀b", "A😀B", "😀",
                               "ǅemal", "ǆemal", "ß", "SS", "İstanbul", "istanbul", "ΣΊΣΥΦΟΣ", "σίσυφος"};
    QStringList prefixes = texts;
    // The last prefix ends in 0xD83D, the first half of the surrogate pair for 😀. Comparing by
    // UTF-16 units would find it in "a😀b", comparing by whole characters would not; both functions
    // must decide alike.
    prefixes << "%" << "_" << "\\" << "a%" << "x_" << "100%" << "šk" << "ČA" << "c" << "CH" << "a😀" << QStringLiteral("a") + QChar(0xd83d);
    for (const QString& text : texts)
        for (const QString& prefix : prefixes) {
            if (prefix.isEmpty())
                continue;
            // The escape passed here has to be the one likePattern writes. Escaping keeps the
            // prefix "100%" literal: it fits "100% čaj" but not "100 čaj".
            EXPECT_EQ(db::startsWithNoCase(text, prefix),
                      db::likeMatches(db::Condition::likePattern(prefix), text, U'\\'))
                << text.toStdString() << " / " << prefix.toStdString();
        }
}

TEST_F(DbTest, RegisteredFunctionsReachConnectionsOpenedAfterwards)
{
    QList<QVariantList> calls;
    // An argument count of -1 accepts any number of arguments. The call is recorded so that the
    // values can be checked as well as the type names.
    db::registerScalarFunction("TestDescribe", -1, [&](const QVariantList& args) {
        calls.append(args);
        QStringList types;
        for (const QVariant& a : args)
            types.append(a.isNull() ? QStringLiteral("null") : QString::fromLatin1(a.typeName()));
        return QVariant(types.join(','));
    });
    db::registerScalarFunction("TestFail", 1, [](const QVariantList& args) -> QVariant {
        throw std::runtime_error(args.at(0).toString().toStdString());
    });
    db::registerScalarFunction("TestDate", 0, [](const QVariantList&) { return QVariant(QDate(2023, 12, 1)); });
    // Same name and same argument count: the later registration replaces the earlier one, so 21
    // must give 42 and not 22.
    db::registerScalarFunction("TestTwice", 1, [](const QVariantList& a) { return QVariant(a.at(0).toInt() + 1); });
    db::registerScalarFunction("TestTwice", 1, [](const QVariantList& a) { return QVariant(a.at(0).toInt() * 2); });
    // The operands are swapped, which turns the order round: a, c, b sorts to c, b, a.
    db::registerCollation("TEST_REVERSE", [](const QString& a, const QString& b) { return b.compare(a); });

    Connection c = create();
    EXPECT_EQ(scalar(c, "SELECT TestDescribe(NULL, 1, 2.5, 'text', X'00ff')").toString(),
              "null,qlonglong,double,QString,QByteArray");
    // One row means one call; the assertion also guards the indexing that follows.
    ASSERT_EQ(calls.size(), 1);
    // The explicit length is needed because the data begins with a zero byte, which would end a C
    // string.
    EXPECT_EQ(calls[0].at(4).toByteArray(), QByteArray("\x00\xff", 2));
    EXPECT_EQ(calls[0].at(3).toString(), "text");

    EXPECT_EQ(scalar(c, "SELECT TestDate()").toString(), "2023-12-01");
    EXPECT_EQ(scalar(c, "SELECT TestTwice(21)").toInt(), 42);
    // Caught by hand, since the message has to be read: the exception's text must arrive unchanged
    // as the engine message, accents included.
    try {
        scalar(c, "SELECT TestFail('chyba výpočtu')");
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.engineMessage(), "chyba výpočtu");
    }
    c.exec("CREATE TABLE w(x); INSERT INTO w VALUES ('a'), ('c'), ('b')");
    EXPECT_EQ(scalar(c, "SELECT group_concat(x, '') FROM (SELECT x FROM w ORDER BY x COLLATE TEST_REVERSE)")
                  .toString(),
              "cba");

    // The same on a second connection, used after the first one is gone.
    c.close();
    // Nothing is registered again here, yet 5 gives 10: the functions outlive the connection that
    // first used them.
    Connection again(file("test.db"));
    EXPECT_EQ(scalar(again, "SELECT TestTwice(5)").toInt(), 10);
}

// A lean function reads SQLite's values as they are and answers in kind;
// it replaces a function of the other kind under the same name.
TEST_F(DbTest, LeanFunctionsReadAndAnswerSqliteValuesDirectly)
{
    // Branches on the SQLite type before reading, so each value is fetched by the accessor of its
    // own kind; a blob is fetched as a QVariant from arguments(). Every entry ends in ';', which
    // keeps the boundaries visible in the expected string.
    db::registerLeanFunction("TestLeanDescribe", -1, [](db::FunctionCall& call) {
        using T = db::FunctionCall::Type;
        std::string out;
        for (int i = 0; i < call.argumentCount(); ++i) {
            switch (call.type(i)) {
            case T::Null: out += "null"; break;
            case T::Integer: out += "int " + std::to_string(call.integer(i)); break;
            case T::Real: out += "real " + QString::number(call.real(i)).toStdString(); break;
            case T::Text: out += "text " + std::string(call.text(i)); break;
            case T::Blob: out += "blob " + std::to_string(call.arguments().at(i).toByteArray().size()); break;
            }
            out += ';';
        }
        call.setText(out);
    });
    // NULL and text are dealt with before real() is called. The integer 5 is then read as 5.0 and
    // halved to 2.5, so no integer division takes place.
    db::registerLeanFunction("TestLeanHalf", 1, [](db::FunctionCall& call) {
        if (call.type(0) == db::FunctionCall::Type::Null)
            return call.setNull();
        if (call.type(0) == db::FunctionCall::Type::Text)
            throw std::runtime_error("nie číslo: " + std::string(call.text(0)));
        call.setReal(call.real(0) / 2);
    });
    db::registerLeanFunction("TestLeanDate", 0, [](db::FunctionCall& call) { call.setResult(QDate(2023, 12, 1)); });
    // An ordinary function first, then a lean one of the same name and argument count: the result
    // for 21 is 42 if the lean one took over, 22 if it did not.
    db::registerScalarFunction("TestLeanTwice", 1, [](const QVariantList& a) { return QVariant(a.at(0).toInt() + 1); });
    db::registerLeanFunction("TestLeanTwice", 1,
                             [](db::FunctionCall& call) { call.setReal(double(call.integer(0)) * 2); });

    Connection c = create();
    EXPECT_EQ(scalar(c, "SELECT TestLeanDescribe(NULL, 7, 2.5, 'čaj', X'00ff', '')").toString(),
              "null;int 7;real 2.5;text čaj;blob 2;text ;");
    EXPECT_DOUBLE_EQ(scalar(c, "SELECT TestLeanHalf(5)").toDouble(), 2.5);
    EXPECT_TRUE(scalar(c, "SELECT TestLeanHalf(NULL)").isNull());
    EXPECT_EQ(scalar(c, "SELECT TestLeanDate()").toString(), "2023-12-01");
    EXPECT_EQ(scalar(c, "SELECT TestLeanTwice(21)").toInt(), 42);
    try {
        scalar(c, "SELECT TestLeanHalf('x')");
        FAIL() << "no error";
    } catch (const db::Error& e) {
        // Errors thrown by a lean function take the same way out as those of an ordinary one.
        EXPECT_EQ(e.engineMessage(), "nie číslo: x");
    }
}
