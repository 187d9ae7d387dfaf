// SLOVAK_KEY and slovakOrderKey: an integer that never goes against the
// SLOVAK order, so that an index on (SLOVAK_KEY(x), x) orders as x COLLATE
// SLOVAK does. Checked against the comparisons themselves, the locale's and
// the table's, on every text of one and two characters of a wide alphabet and
// on longer random ones.
#include "DbCollation.h"
#include "DbInternal.h"
#include "DbStatement.h"
#include "DbTestSupport.h"

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Compare = int (*)(QStringView, QStringView);
using Key = qint64 (*)(QStringView);

struct Ordering {
    const char* name;
    Compare compare;
    Key key;
};

const Ordering kOrderings[] = {
    {"locale", db::compareSlovak, db::slovakOrderKey},
    {"table", db::compareSlovakByTable, db::detail::slovakOrderKeyByTable},
};

// Characters the key knows (letters of Latin-1 and Latin Extended-A in both
// cases, ASCII, Slovak quotes and dashes) and characters it leaves to the
// comparisons: combining accents, letters of several weights, ignorables,
// controls, other scripts, surrogate pairs.
QStringList alphabet()
{
    QStringList out;
    for (char16_t c = 0x20; c < 0x7f; ++c)
        out << QString(QChar(c));
    for (char16_t c = 0xc0; c < 0x180; ++c)
        if (QChar::isLetter(c))
            out << QString(QChar(c));
    for (const char16_t c : {u'\t', u'\n', u'\x01', u'\0', u'\u0300', u'\u0301', u'\u0308', u'\u030c', u'\u0327',
                             u'\u034f', u'\u00a0', u'\u00ad', u'\u00a7', u'\u00ab', u'\u00b0', u'\u00b4', u'\u00bb',
                             u'\u2013', u'\u2014', u'\u2019', u'\u201e', u'\u201c', u'\u2026', u'\u200b', u'\u20ac',
                             u'\u0410', u'\u0430', u'\u03b1', u'\u4e2d', u'\ufb01', u'\uff21', u'\ufffd'})
        out << QString(QChar(c));
    out << QStringLiteral("\U0001F600") << QStringLiteral("\U0001D400") << QStringLiteral("ch") << QStringLiteral("CH")
        << QStringLiteral("cH") << QStringLiteral("Ch");
    return out;
}

// Every text of one and two pieces of the alphabet, words where the Slovak
// order has its rules, and longer random texts whose pieces mostly repeat
// their neighbours' beginnings.
QStringList texts()
{
    const QStringList pieces = alphabet();
    QStringList out{QString()};
    for (const QString& a : pieces) {
        out << a;
        for (const QString& b : pieces)
            out << a + b;
    }
    out << QStringLiteral("čaj") << QStringLiteral("Čaj") << QStringLiteral("cesta") << QStringLiteral("chata")
        << QStringLiteral("Chlieb") << QStringLiteral("CHLIEB") << QStringLiteral("hrach") << QStringLiteral("ihla")
        << QStringLiteral("ďateľ") << QStringLiteral("dom") << QStringLiteral("ôsmy") << QStringLiteral("osa")
        << QStringLiteral("äno") << QStringLiteral("auto") << QStringLiteral("Šálka 12") << QStringLiteral("šálka 12")
        << QStringLiteral("ŠKODA") << QStringLiteral("škoda") << QStringLiteral("Ab012345") << QStringLiteral("aB012345")
        << QStringLiteral("Ing. Novák") << QStringLiteral("Ing. Nováková") << QStringLiteral("„Kvet“ s.r.o.")
        << QStringLiteral("Straße 5") << QStringLiteral("Strasse 5") << QStringLiteral("c\u030caj")
        << QStringLiteral("a\u0308no") << QStringLiteral("cĥata") << QStringLiteral("çhata");
    std::mt19937 random(20240612);
    std::uniform_int_distribution<qsizetype> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(3, 14);
    QString previous = QStringLiteral("abc");
    for (int n = 0; n < 20000; ++n) {
        QString t = previous.left(int(random() % 8));
        if (!t.isEmpty() && t.back().isHighSurrogate())
            t.chop(1);
        for (int i = length(random); i > 0; --i) {
            // Mostly letters, digits and blanks; the rest from anywhere.
            const int kind = int(random() % 10);
            if (kind < 5)
                t += QChar(u'a' + char16_t(random() % 26));
            else if (kind < 6)
                t += QChar(u'0' + char16_t(random() % 10));
            else if (kind < 7)
                t += QLatin1Char(' ');
            else
                t += pieces[piece(random)];
        }
        out << t;
        previous = t;
    }
    return out;
}

const QStringList& allTexts()
{
    static const QStringList t = texts();
    return t;
}

} // namespace

// Sorted by the comparison, the keys never go down, and texts that differ in
// their first letters get different keys.
TEST(DbSlovakKey, NeverGoesAgainstTheOrder)
{
    for (const Ordering& o : kOrderings) {
        SCOPED_TRACE(o.name);
        QStringList sorted = allTexts();
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](const QString& a, const QString& b) { return o.compare(a, b) < 0; });
        int failures = 0;
        qint64 previous = o.key(sorted.first());
        for (qsizetype i = 1; i < sorted.size() && failures < 20; ++i) {
            const qint64 k = o.key(sorted[i]);
            EXPECT_GE(k, 0);
            if (k < previous) {
                ++failures;
                ADD_FAILURE() << "\"" << sorted[i - 1].toStdString() << "\" (" << previous << ") before \""
                              << sorted[i].toStdString() << "\" (" << k << ")";
            }
            previous = k;
        }
        EXPECT_EQ(o.key(QString()), 0);
        // Different short codes of letters, digits and blanks get different keys.
        std::mt19937 random(5);
        std::set<QString> codes;
        std::set<qint64> keys;
        for (int n = 0; n < 5000; ++n) {
            QString code;
            for (int i = int(random() % 9); i >= 0; --i)
                code += QLatin1Char("abcdefghijklmnopqrstuvwxyz0123456789 "[random() % 37]);
            if (codes.insert(code).second)
                keys.insert(o.key(code));
        }
        EXPECT_EQ(keys.size(), codes.size());
        struct Pair {
            const char* below;
            const char* above;
        } strictly[] = {{"a", "b"},         {"cesta", "čaj"},  {"hrach", "chata"},     {"chata", "ihla"},
                        {"Ab01234", "ab01235"}, {"škoda", "šálka"} /* á weighs as a */, {"Ing. A", "Ing. B"},
                        {"", "!"},          {"9", "a"},        {"z", "ž"}};
        for (const Pair& p : strictly) {
            const QString a = QString::fromUtf8(p.below);
            const QString b = QString::fromUtf8(p.above);
            if (o.compare(a, b) < 0)
                EXPECT_LT(o.key(a), o.key(b)) << p.below << " / " << p.above;
            else
                EXPECT_LT(o.key(b), o.key(a)) << p.below << " / " << p.above;
        }
    }
}

// The UTF-8 that SQLite keeps gives the key of the UTF-16 the collation sees,
// ill-formed bytes included.
TEST(DbSlovakKey, Utf8TextGivesTheKeyOfItsUtf16)
{
    std::vector<QByteArray> samples;
    for (const QString& t : allTexts())
        samples.push_back(t.toUtf8());
    std::mt19937 random(11);
    for (int n = 0; n < 5000; ++n) {
        QByteArray bytes(int(random() % 12), Qt::Uninitialized);
        for (char& c : bytes)
            c = char(random() % 3 == 0 ? 0x80 + random() % 0x80 : 0x20 + random() % 0x60);
        samples.push_back(bytes);
    }
    for (const char* s : {"\xc3\xa1\x80", "a\xc3", "\xc0\x80", "\xed\xa0\x80x", "\xe0\x80\x80", "\xf0\x9f\x98\x80",
                          "ab\xcc\x8c", "c\xc4\xa5"})
        samples.emplace_back(s);
    int failures = 0;
    for (const QByteArray& s : samples) {
        std::vector<char16_t> utf16(size_t(s.size()) + 1);
        const qsizetype n = db::detail::sqliteUtf8ToUtf16(s.constData(), s.size(), utf16.data());
        const qint64 expected = db::slovakOrderKey(QStringView(utf16.data(), n));
        if (db::detail::slovakOrderKeyUtf8(s.constData(), s.size()) != expected && ++failures < 20)
            ADD_FAILURE() << s.toHex(' ').toStdString();
    }
}

// Through SQL: the key of every kind of value, and an index on the key and
// the column that reads in the collation's order.
TEST_F(DbTest, AnIndexOnTheKeyAndTheColumnHasTheOrderOfTheCollation)
{
    db::Connection c = create();
    EXPECT_EQ(scalar(c, "SELECT SLOVAK_KEY(?)", {QStringLiteral("čaj")}).toLongLong(),
              db::slovakOrderKey(QStringLiteral("čaj")));
    EXPECT_EQ(scalar(c, "SELECT SLOVAK_KEY('')").toLongLong(), 0);
    EXPECT_LT(scalar(c, "SELECT SLOVAK_KEY(NULL)").toLongLong(), scalar(c, "SELECT SLOVAK_KEY(12.5)").toLongLong());
    EXPECT_LT(scalar(c, "SELECT SLOVAK_KEY(12)").toLongLong(), 0);
    EXPECT_EQ(scalar(c, "SELECT SLOVAK_KEY(12)").toLongLong(), scalar(c, "SELECT SLOVAK_KEY(-3.5)").toLongLong());
    EXPECT_GT(scalar(c, "SELECT SLOVAK_KEY(x'00')").toLongLong(), db::slovakOrderKey(QStringLiteral("žžžžžžžžžžžž")));

    c.exec("CREATE TEMP TABLE t(x TEXT COLLATE SLOVAK)");
    c.exec("BEGIN");
    db::Query insert(c, QStringLiteral("INSERT INTO temp.t VALUES (?)"));
    const QStringList& words = allTexts();
    for (qsizetype i = 0; i < words.size(); i += 3) {
        insert.bindAll({words[i]});
        insert.execute();
    }
    c.exec("INSERT INTO temp.t VALUES (NULL), (NULL), (x'00ff'), (x'00'), ('dom'), ('dom'), ('Dom')");
    c.exec("INSERT INTO temp.t SELECT x FROM temp.t WHERE rowid % 7 = 0");
    c.exec("COMMIT");
    c.exec("CREATE INDEX temp.ix ON t (SLOVAK_KEY(x), x)");
    const auto read = [&](const QString& sql) {
        QList<QVariant> out;
        db::Query q(c, sql);
        while (q.next())
            out << q.value(0) << q.value(1);
        return out;
    };
    const QList<QVariant> byIndex = read(QStringLiteral("SELECT x, rowid FROM temp.t INDEXED BY ix ORDER BY SLOVAK_KEY(x), x, rowid"));
    const QList<QVariant> byCollation = read(QStringLiteral("SELECT x, rowid FROM temp.t NOT INDEXED ORDER BY x, rowid"));
    ASSERT_EQ(byIndex.size(), byCollation.size());
    EXPECT_TRUE(byIndex == byCollation);
    EXPECT_EQ(scalar(c, "PRAGMA temp.integrity_check").toString(), "ok");

    // The index walks in order without a sort.
    QString plan;
    db::Query explain(c, QStringLiteral("EXPLAIN QUERY PLAN SELECT rowid FROM temp.t ORDER BY SLOVAK_KEY(x), x, rowid"));
    while (explain.next())
        plan += explain.asString(QStringLiteral("detail")) + QLatin1Char(';');
    EXPECT_TRUE(plan.contains(QStringLiteral("USING COVERING INDEX ix"))) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
}
