#pragma once
#include <QString>

#include <array>

// The rights string of a program user (tbUserAccount.Authority): for each
// area a level digit, "1" read or "2" read and write, followed by the area's
// code, e.g. "2FaP2FaV2DoP2DoV2FaZ2Po2Ud2Zn". "111" (the administrator) and
// "2" mean read and write everywhere. The rights are recorded, not applied.
namespace authority {

inline constexpr int kAreaCount = 8;

// The administrator's account name and rights string.
inline const QString kAdminName = QStringLiteral("admin");
inline const QString kAdminAuthority = QStringLiteral("111");

// Levels as the selectors' item indexes.
inline constexpr int kNone = -1;
inline constexpr int kRead = 0;      // "r"
inline constexpr int kReadWrite = 1; // "rw"

// One level per area, in the order of areaCodes().
using Levels = std::array<int, kAreaCount>;

// FaP, FaV, DoP, DoV, FaZ, Po, Ud, Zn.
const std::array<QString, kAreaCount>& areaCodes();

// Every area at level.
Levels allLevels(int level);

// The levels a rights string shows, read over shown: "111" and "2" set every
// area to read and write; otherwise each pair of a level digit and the area
// code after it sets that area ("1" read, "2" read and write), and an area
// that does not occur keeps its level from shown. Unknown codes are passed
// over.
Levels setAuthority(const QString& rights, Levels shown);

// The rights string of levels: "1" + code for read, "2" + code otherwise.
QString getAuthorityString(const Levels& levels);

// True for "111", "2" and strings of digit-and-known-code pairs (empty too).
bool isAuthorityString(const QString& rights);

// Whether the rights string gives read and write on the area ("FaV" ...).
bool mozeZapisovat(const QString& rights, const QString& area);

} // namespace authority
