/*
 * Builds two reads of tbVykaz with every argument bound as a value, not spliced into the SQL.
 */
#include "SQLCommandVykaz.h"

#include "DbCondition.h"

using sqlcmd::Kind;

db::Statement SQLVykazCommands::getTbVykazByVykazZnak(const QString& VykazZnak) const
{
    return {QStringLiteral("SELECT * FROM tbVykaz WHERE VykazZnak = ?"), {VykazZnak}, {}};
}

// One pattern anchors SSS at the start of the list, the other after a comma: "50" finds "501" and
// "311,501", not "350".
db::Statement SQLVykazCommands::getTbVykazPouzitieUctu(const QString& ID, const QString& SSS) const
{
    // IS NOT: a row without an ID to leave out keeps every row.
    return {QStringLiteral("SELECT DISTINCT PridelenieSUAU, RiadokCislo FROM tbVykaz WHERE (ID IS NOT ?)"
                           " AND (PridelenieSUAU LIKE ? ESCAPE '\\' OR PridelenieSUAU LIKE ? ESCAPE '\\')"),
            {sqlcmd::toValueOrNull(ID, Kind::Number), db::Condition::likePattern(SSS),
             QStringLiteral("%,") + db::Condition::likePattern(SSS)},
            {}};
}
