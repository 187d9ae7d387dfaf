/*
 * Converts rights strings to one level per area and back, and checks their form. The order of
 * areaCodes() ties each code to its index in Levels. Parsing writes over the levels it is given,
 * so the caller decides what an unmentioned area gets.
 */
#include "UserAuthorityU.h"

#include <QRegularExpression>

namespace authority {

const std::array<QString, kAreaCount>& areaCodes()
{
    static const std::array<QString, kAreaCount> codes = {
        QStringLiteral("FaP"), QStringLiteral("FaV"), QStringLiteral("DoP"), QStringLiteral("DoV"),
        QStringLiteral("FaZ"), QStringLiteral("Po"),  QStringLiteral("Ud"),  QStringLiteral("Zn")};
    return codes;
}

Levels allLevels(int level)
{
    Levels levels;
    levels.fill(level);
    return levels;
}

namespace {

void applyPair(QChar digit, const QString& code, Levels& levels)
{
    // The digit is still null when setAuthority meets the first digit of a string, so that empty
    // pair stops here.
    if (digit != QLatin1Char('1') && digit != QLatin1Char('2'))
        return;
    const auto& codes = areaCodes();
    for (int i = 0; i < kAreaCount; ++i)
        if (codes[i] == code)
            levels[i] = digit == QLatin1Char('1') ? kRead : kReadWrite;
}

} // namespace

Levels setAuthority(const QString& rights, Levels shown)
{
    // Read as pairs, these two strings carry no area code and would change nothing.
    if (rights == kAdminAuthority || rights == QLatin1String("2"))
        return allLevels(kReadWrite);
    QChar digit;
    QString code;
    // In "1FaP2Po" the 2 sets FaP to kRead, and the call after the loop sets Po to kReadWrite.
    for (const QChar c : rights) {
        if (c.isDigit()) {
            // A digit ends the pair before it.
            applyPair(digit, code, shown);
            digit = c;
            code.clear();
        } else {
            code += c;
        }
    }
    // The last pair has no digit after it.
    applyPair(digit, code, shown);
    return shown;
}

QString getAuthorityString(const Levels& levels)
{
    QString rights;
    const auto& codes = areaCodes();
    for (int i = 0; i < kAreaCount; ++i)
        rights += (levels[i] == kRead ? QStringLiteral("1") : QStringLiteral("2")) + codes[i];
    return rights;
}

bool isAuthorityString(const QString& rights)
{
    // Spells out the codes of areaCodes() again, so a new area has to be added to both.
    static const QRegularExpression shape(QStringLiteral("^(111|2|([12](FaP|FaV|DoP|DoV|FaZ|Po|Ud|Zn))*)$"));
    return shape.match(rights).hasMatch();
}

bool mozeZapisovat(const QString& rights, const QString& area)
{
    // Starting from kNone makes an area the string leaves out count as not writable.
    const Levels levels = setAuthority(rights, allLevels(kNone));
    const auto& codes = areaCodes();
    for (int i = 0; i < kAreaCount; ++i)
        if (codes[size_t(i)] == area)
            return levels[size_t(i)] == kReadWrite;
    return false;
}

} // namespace authority
