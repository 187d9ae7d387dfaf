#pragma once
#include "SQLCommandBase.h"

// The statement rows of tbVykaz as the basic settings read them: the rows of
// one statement kind and the rows that already use an account.
class SQLVykazCommands {
public:
    // Every row of the statement kind ("SVH", "VZS", "DP").
    db::Statement getTbVykazByVykazZnak(const QString& VykazZnak) const;

    // Columns PridelenieSUAU, RiadokCislo (distinct) of the rows of every
    // kind, other than the row ID (an empty ID leaves none out), whose
    // account list begins with SSS or has ",SSS" in it. SSS is matched as
    // typed: "%" and "_" stand for themselves.
    db::Statement getTbVykazPouzitieUctu(const QString& ID, const QString& SSS) const;
};
