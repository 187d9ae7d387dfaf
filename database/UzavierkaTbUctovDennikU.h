#pragma once
#include "DbStatement.h"

#include <QList>
#include <QString>

// The journal rows that go with the open invoices into the next year: the
// rows that posted an owing invoice through its book and the rows that paid
// part of it. One pair of queries for received invoices and credit notes
// (books 50 and 52) and one for issued ones (51 and 53).
//
// Every table is read from the schema given ("stary" for the closed year
// attached to the next year's connection; empty: the connection's own
// database), so the queries run on the next year's connection. Years and
// IDs are bound. A schema that is not a plain name throws
// platform::ConvertError.
//
// An owing invoice: not an advance invoice, of the pair's books, issued in
// one of the years, and owed on by SQLUzavierkaCommands::dlhujucaFaktura, the
// rule the checks list unpaid and partly paid invoices by: not cancelled,
// and what is paid on it, with its sign, falls short of its total.
class CUzavierkaTbUctovDennik {
public:
    static const CUzavierkaTbUctovDennik& instance();

    // Posting rows: the journal rows made through the pair's books (CezKniha)
    // that name an owing invoice on either side, and its postings made
    // elsewhere (SQLUzavierkaCommands::zauctujeDoklad), once per (row,
    // invoice):
    // dlhjuceFakturyID (the invoice's ID), then the row's ID, Dennik_FK,
    // Cislo, Datum, Popis, PredkTyp_FK, Uct_UctOsn_FK, Pr_UctOsn_FK, HS,
    // Ciastka, FaktKnih, VarSymb, Fakt_FK, Pr_FaktKnih, Pr_VarSymb,
    // Pr_Fakt_FK, RozpPlan_FK, RozpPlanPopis, Plnenie, CezKniha; ordered by
    // the row's ID, then the invoice's.
    db::Statement getSQLNezaplateneZauctovanieDennika5052(const QString& schema, const QList<int>& roky) const;
    db::Statement getSQLNezaplateneZauctovanieDennika5153(const QString& schema, const QList<int>& roky) const;

    // Payment rows of one invoice of the pair: every column of the journal
    // rows that make up what is paid on it - rows not made through an
    // invoice book naming it on its paying side (received documents on the
    // debit side, issued ones on the credit side) with a book on the other
    // side, and offsets naming it on its own side against a document of its
    // kind. Ordered by ID. Whether the invoice is owing is not tested.
    db::Statement getSQLNezaplateneUhradaDennika5052(const QString& schema, qint64 parDhjuceFakturyID) const;
    db::Statement getSQLNezaplateneUhradaDennika5153(const QString& schema, qint64 parDhjuceFakturyID) const;

    // The owing invoices of any book (books other than 50 to 53 count
    // nothing as paid): "SELECT fakt.ID, fakt.DennikCislo FROM ...", the
    // years appended to values. For sub-selects of the carry-over.
    static QString dlhujuceFaktury(const QString& schema, const QList<int>& roky, QVariantList& values);
    // The same condition over tbKnihFaktur under the alias "fakt" (its
    // sub-selects use "uzd"), without the choice of books.
    static QString dlhujucaFakturaPodmienka(const QString& schema, const QList<int>& roky, QVariantList& values);
    // "<schema>.<table>", or the table alone for an empty schema.
    static QString tabulka(const QString& schema, const QString& table);
};
