#pragma once
#include <QString>

// Stored form of the program users' passwords: salted PBKDF2-HMAC-SHA256 of
// the password's UTF-8 bytes, written as one self-describing text
//   "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>"
// so that the work factor can grow without making older entries unreadable.
namespace passwordhash {

inline constexpr int kDefaultIterations = 600000;
inline constexpr int kSaltBytes = 16;
inline constexpr int kHashBytes = 32;
// Stored texts asking for more work than this are taken as damaged.
inline constexpr int kMaxIterations = 10000000;

// A new stored text with a fresh random salt. Throws the program's Exception
// when the random source or the digest fails.
QString hashPassword(const QString& password, int iterations = kDefaultIterations);

// True when stored is a text of the form above and password gives its hash;
// compared in constant time. Any other stored text never matches.
bool verifyPassword(const QString& password, const QString& stored);

} // namespace passwordhash
