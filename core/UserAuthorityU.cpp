#include "UserAuthorityU.h"

namespace authority {

QMap<QString, int> setAuthority(const QString& authority)
{
    QMap<QString, int> urovne;
    if (authority == QLatin1String("111") || authority == QLatin1String("2")) {
        for (const char* oblast : kOblasti)
            urovne.insert(QString::fromLatin1(oblast), kZapis);
        return urovne;
    }
    // A pair ends at the next digit or at the end of the string.
    int uroven = 0;
    QString kod;
    const auto ukoncit = [&] {
        if ((uroven == kCitanie || uroven == kZapis) && !kod.isEmpty())
            urovne.insert(kod, uroven);
        kod.clear();
    };
    for (const QChar c : authority) {
        if (c.isDigit()) {
            ukoncit();
            uroven = c.digitValue();
        } else if (c.isLetter()) {
            kod += c;
        }
    }
    ukoncit();
    return urovne;
}

bool mozeZapisovat(const QString& authority, const QString& oblast)
{
    return setAuthority(authority).value(oblast) == kZapis;
}

} // namespace authority
