#pragma once
#include <QMap>
#include <QString>

// A user's rights string (tbUserAccount.Authority): for each area a level
// digit, "1" read or "2" read and write, followed by the area's code, as in
// "2FaP1FaV2DoP". "111" and "2" give read and write in every area.
namespace authority {

inline constexpr int kCitanie = 1;
inline constexpr int kZapis = 2;

// The level of each area the string names (area code -> 1 or 2), read from
// the left: letters collect an area code, and the digit before them gives
// its level. "111" and "2" give kZapis for every area of kOblasti.
QMap<QString, int> setAuthority(const QString& authority);

// The areas in the order the string keeps them.
inline constexpr const char* kOblasti[] = {"FaP", "FaV", "DoP", "DoV", "FaZ", "Po", "Ud", "Zn"};

// Whether the string gives read and write on the area.
bool mozeZapisovat(const QString& authority, const QString& oblast);

} // namespace authority
