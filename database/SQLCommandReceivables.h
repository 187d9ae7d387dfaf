#pragma once
#include "SQLCommandBase.h"

#include <QList>

// The queries of the receivables follow-up.
class SQLReceivablesCommands {
public:
    // --- unpaid received invoices and their payment order (SQLCommandReceivables.cpp)

    // The received invoices (book 50) neither cancelled, nor advance, nor
    // carried over from the old year, whose total exceeds the paid amount
    // (Uhrada as the triggers keep it), with their partner; flags read as
    // coalesce(x,0). Columns ID, Cislo, SumBezDph, SumaDph, SumSDph (the
    // amount still open, SumSDph - Uhrada to the cent), VarSymb, SpecSymb,
    // KonsSymb, ObchPartn_FK, Nazov, Account, Code, Iban, Bic; ordered by
    // Cislo. An invoice without its partner row drops out.
    db::Statement getNeuhradenePrijateFaktury() const;
    // The same columns for the invoices of ids (bound), ordered by Cislo; an
    // empty list gives no row.
    db::Statement getPrevodnyPrikazFaktury(const QList<qint32>& ids) const;
};
