/*
 * Picks the VAT rates for a year from a fixed table and writes them as the first rows of an empty
 * rate table.
 */
#include "SadzbyDphSeed.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"

#include <QString>
#include <QVariant>

namespace templateseed {

namespace {

// String literals live as long as the program, so the pointers in the returned rows stay valid.
const char* const kZakladna = "Základná sadzba";
const char* const kZnizena = "Znížená sadzba";
const char* const kDruhaZnizena = "Druhá znížená sadzba";
const char* const kNulova = "Nulová sadzba (oslobodené)";

} // namespace

// The first threshold reached wins, so the tests must run from the newest year down: 2024 fails
// 2025, passes 2023 and gets 20, 10, 5, 0.
std::vector<SadzbaDph> sadzbyDph(int rok)
{
    if (rok >= 2025)
        return {{23, kZakladna}, {19, kZnizena}, {5, kDruhaZnizena}, {0, kNulova}};
    if (rok >= 2023)
        return {{20, kZakladna}, {10, kZnizena}, {5, kDruhaZnizena}, {0, kNulova}};
    if (rok >= 2011)
        return {{20, kZakladna}, {10, kZnizena}, {0, kNulova}};
    if (rok >= 2007)
        return {{19, kZakladna}, {10, kZnizena}, {0, kNulova}};
    return {{19, kZakladna}, {0, kNulova}};
}

int insertSadzbyDph(db::Connection& conn, int rok)
{
    db::Transaction transaction(conn);
    {
        db::Query existing(conn, QStringLiteral("SELECT 1 FROM tbSadzDph LIMIT 1"));
        if (existing.next())
            return 0;
    }
    db::Query insert(conn, QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv)"
                                          " VALUES (?, ?, ?, ?, 1)"));
    int id = 0;
    for (const SadzbaDph& rate : sadzbyDph(rok)) {
        ++id;
        // One counter fills both ID and Typ; for 2024 the rows run from 1 to 4 and 4 is returned.
        insert.bindAll(QVariantList{id, id, QString::fromUtf8(rate.Popis), rate.Sadzba});
        insert.execute();
    }
    transaction.commit();
    return id;
}

} // namespace templateseed
