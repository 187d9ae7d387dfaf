#pragma once
// What the journal benchmarks share: a year with accounts to post to and
// invoices in two books to post and pay.
#include "DbConnection.h"

#include <QString>

namespace bench {

inline void addAccountsAndInvoices(db::Connection& conn, int accounts, int invoicesPerBook)
{
    for (int a = 1; a <= accounts; ++a) {
        conn.execute({QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, '000')"),
                      {a, QString::number(200 + a * 7)}});
        conn.execute({QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) "
                                     "VALUES (?, ?, 'Účet', 'A')"),
                      {a, a}});
    }
    for (int i = 1; i <= 2 * invoicesPerBook; ++i)
        conn.execute({QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, SumSDph, Storno, "
                                     "Zalohova, OldYear) VALUES (?, ?, ?, 1000, 0, 0, 0)"),
                      {i, i <= invoicesPerBook ? 51 : 50, QString::number(i)}});
}

} // namespace bench
