/*
 * Checks how passwords are turned into a stored text and compared with it. hashPassword() writes
 * scheme, iteration count, salt and hash into one text joined by "$", and verifyPassword() reads
 * the count and salt back from it to repeat the calculation. The tests cover that format, the
 * matching of passwords, a published test vector and texts that must be refused.
 */
#include "PasswordHashU.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

using namespace passwordhash;

namespace {

// Few iterations keep the tests quick; the stored text carries the count.
constexpr int kQuick = 1000;

// Builds a stored text with a chosen salt, which hashPassword() does not allow because it makes
// its own. The first arg() fills %1, the lowest marker, and the second call fills %2 and %3.
QString stored(int iterations, const QByteArray& salt, const QByteArray& hash)
{
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

} // namespace

TEST(PasswordHashTest, TheStoredTextNamesSchemeWorkSaltAndHash)
{
    const QString text = hashPassword(QStringLiteral("heslo"));
    const QStringList parts = text.split(QLatin1Char('$'));
    // Base64 has no "$", so the split gives exactly four parts.
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], QStringLiteral("pbkdf2-sha256"));
    EXPECT_EQ(parts[1], QString::number(kDefaultIterations));
    EXPECT_EQ(QByteArray::fromBase64(parts[2].toLatin1()).size(), kSaltBytes);
    EXPECT_EQ(QByteArray::fromBase64(parts[3].toLatin1()).size(), kHashBytes);
    EXPECT_FALSE(text.contains(QStringLiteral("heslo")));
    EXPECT_TRUE(verifyPassword(QStringLiteral("heslo"), text));
}

// The same password gives two different texts, yet both verify, because the salt is taken from the
// text being checked.
TEST(PasswordHashTest, EachHashHasItsOwnSalt)
{
    const QString a = hashPassword(QStringLiteral("heslo"), kQuick);
    const QString b = hashPassword(QStringLiteral("heslo"), kQuick);
    EXPECT_NE(a, b);
    EXPECT_TRUE(verifyPassword(QStringLiteral("heslo"), a));
    EXPECT_TRUE(verifyPassword(QStringLiteral("heslo"), b));
}

TEST(PasswordHashTest, OnlyTheSamePasswordMatches)
{
    struct Case {
        const char* stored;
        const char* typed;
        bool matches;
    };
    // Slovak letters count: they are hashed as their UTF-8 bytes.
    const Case cases[] = {
        {"heslo", "heslo", true},
        {"heslo", "Heslo", false},
        {"heslo", "heslo ", false},
        {"", "", true},
        {"", " ", false},
        {"čučoriedka", "čučoriedka", true},
        {"čučoriedka", "cucoriedka", false},
        {"čučoriedka", "?u?oriedka", false},
        {"Žltý kôň", "Zlty kon", false},
        {"ľ", "ĺ", false},
        {"a'b\"c$d", "a'b\"c$d", true},
    };
    // "?u?oriedka" is what "čučoriedka" would become in a conversion to Latin-1, which lacks "č".
    // It must not match, so no such lossy step may come before hashing.
    for (const Case& c : cases) {
        const QString text = hashPassword(QString::fromUtf8(c.stored), kQuick);
        EXPECT_EQ(verifyPassword(QString::fromUtf8(c.typed), text), c.matches) << c.stored << " / " << c.typed;
    }
}

TEST(PasswordHashTest, AgreesWithTheStandardTestVector)
{
    // PBKDF2-HMAC-SHA256, P = "passwd", S = "salt", c = 1, dkLen = 64 (RFC 7914).
    const QByteArray expected = QByteArray::fromHex(
        "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
        "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    // The expected hash has 64 bytes, two SHA-256 blocks, so verifyPassword() has to derive as
    // many bytes as the text holds. A count of 1 must be accepted as well.
    const QString text = stored(1, "salt", expected);
    EXPECT_TRUE(verifyPassword(QStringLiteral("passwd"), text));
    EXPECT_FALSE(verifyPassword(QStringLiteral("passwe"), text));
}

TEST(PasswordHashTest, AnyOtherStoredTextNeverMatches)
{
    // Most bad texts reuse this real salt and hash, so that only the damaged part can cause the
    // refusal. They spell the count as 1000, so kQuick must keep that value: "+1000" and "01000"
    // equal it as numbers and are refused for their spelling alone. The hash cut to 8 characters
    // decodes to 6 bytes that are a true beginning of the right hash, so it must be refused for
    // its length.
    const QString good = hashPassword(QStringLiteral("heslo"), kQuick);
    const QStringList parts = good.split(QLatin1Char('$'));
    const QString salt = parts[2];
    const QString hash = parts[3];
    const QStringList bad = {
        QString(),
        QStringLiteral("heslo"),
        QStringLiteral("955db0b81ef1989b4a4dfeae8061a9a6"), // MD5 of "heslo"
        good.toUpper(),
        QStringLiteral("pbkdf2-sha1$1000$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("pbkdf2-sha256$1000$") + salt,
        good + QStringLiteral("$x"),
        QStringLiteral("pbkdf2-sha256$0$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("pbkdf2-sha256$-1000$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("pbkdf2-sha256$+1000$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("pbkdf2-sha256$01000$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("pbkdf2-sha256$abc$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("pbkdf2-sha256$999999999$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("pbkdf2-sha256$1000$$") + hash,
        QStringLiteral("pbkdf2-sha256$1000$") + salt + QStringLiteral("$"),
        QStringLiteral("pbkdf2-sha256$1000$") + salt + QLatin1Char('$') + hash.left(8),
        QStringLiteral("pbkdf2-sha256$1000$") + salt + QStringLiteral("$!!notbase64!!"),
    };
    for (const QString& text : bad)
        EXPECT_FALSE(verifyPassword(QStringLiteral("heslo"), text)) << text.toStdString();
    // The undamaged text still matches, so the refusals above come from the changes.
    EXPECT_TRUE(verifyPassword(QStringLiteral("heslo"), good));
}

TEST(PasswordHashTest, AWorkFactorOutsideTheRangeIsRefused)
{
    // Tries the values just outside both ends: a count out of range must throw, not be adjusted
    // silently.
    EXPECT_ANY_THROW(hashPassword(QStringLiteral("x"), 0));
    EXPECT_ANY_THROW(hashPassword(QStringLiteral("x"), kMaxIterations + 1));
}
