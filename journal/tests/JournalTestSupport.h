#pragma once
#include "FormTestFixture.h"

#include <QString>

#include <initializer_list>

namespace journaltest {

// One account of a test chart: its chart row and its number pair share the ID.
struct Ucet {
    int id;
    const char* su;
};

// The accounts as su/000, each named "Účet <su>", of the kind 'A'.
inline void vlozitUcty(testsupport::FormDb& db, std::initializer_list<Ucet> ucty)
{
    for (const Ucet& u : ucty) {
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, '000')"),
                {u.id, QString::fromLatin1(u.su)});
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (?, ?, ?, 'A')"),
                {u.id, u.id, QStringLiteral("Účet ") + QString::fromLatin1(u.su)});
    }
}

} // namespace journaltest
