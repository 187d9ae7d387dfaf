/*
 * Turns a password into a stored text and checks a password against such a text. Both directions
 * go through derive, which gives the same bytes for the same password, salt, iteration count and
 * length. The salt is drawn anew for each stored text, so verifyPassword has to read it and the
 * count back from the text. A malformed text is simply no match, while a failing digest is raised
 * as an exception.
 */
#include "PasswordHashU.h"

#include "ExceptionU.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace passwordhash {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString& password, const QByteArray& salt, int iterations, int length)
{
    const QByteArray secret = password.toUtf8();
    QByteArray out(length, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), length, reinterpret_cast<unsigned char*>(out.data()))
        != 1)
        throw Exception(QStringLiteral("PBKDF2 zlyhalo - passwordhash.derive"));
    return out;
}

bool decodeBase64(const QString& text, QByteArray& out)
{
    // Without the abort option Qt would skip characters outside the alphabet and decode the rest.
    // out changes only on success.
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    out = *result;
    return true;
}

} // namespace

QString hashPassword(const QString& password, int iterations)
{
    // The same limits as in verifyPassword, so that no text is produced which could not be
    // verified later.
    if (iterations < 1 || iterations > kMaxIterations)
        throw Exception(QStringLiteral("Neplatný počet iterácií %1 - passwordhash.hashPassword").arg(iterations));
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw Exception(QStringLiteral("Generátor náhodných čísel zlyhal - passwordhash.hashPassword"));
    const QByteArray hash = derive(password, salt, iterations, kHashBytes);
    return kScheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
           + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool verifyPassword(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // Only the plain spelling of the number passes: "0600000" parses to 600000 but does not print
    // back the same, so it is refused.
    if (!ok || iterations < 1 || iterations > kMaxIterations || parts[1] != QString::number(iterations))
        return false;
    QByteArray salt;
    QByteArray expected;
    if (!decodeBase64(parts[2], salt) || !decodeBase64(parts[3], expected) || salt.isEmpty()
        || expected.size() < 16 || expected.size() > 64)
        return false;
    // The derived length follows the stored hash, which gives the comparison below two buffers of
    // equal size.
    const QByteArray actual = derive(password, salt, iterations, int(expected.size()));
    return CRYPTO_memcmp(actual.constData(), expected.constData(), size_t(expected.size())) == 0;
}

} // namespace passwordhash
