#pragma once
#include "SQLCommandBase.h"

// The queries of the VAT return: the per-code sums of its amount rows and the
// comparison of the input tax in the books with what the return counts.
// Period bounds are dates "dd.MM.yyyy" (or ISO), FROM inclusive and TO
// exclusive; both are bound. Bounds that are empty or no date give an empty
// statement (empty sql). Logical flags read as coalesce(x,0).
class SQLVatReturnCommands {
public:
    // --- sums of the VAT breakdowns of a period (SQLCommandVatReturnSums.cpp) --

    // One row, column ii: the sum of column ("ZakladDane" or "SumaDPH",
    // without case) over the breakdown rows of type DanTyp of the period's
    // documents: invoices of every book that are neither advance nor
    // cancelled nor carried over from the old year, and cash documents of
    // every cash book, both by DatumZauct (posted in the period, as the
    // control statement takes them). The tax of a row marked
    // OdpDan counts half; the base always counts in full. ii is null when
    // nothing was summed. Another column name gives an empty statement.
    db::Statement getSumFromRospisDPHByDanTyp(const QString& column, const QString& DanTyp,
                                              const QString& dtfrom, const QString& dtto) const;
    // The same sums for every type at once, one row per DanTyp that has
    // breakdown rows in the period: DanTyp, ZakladDane, SumaDPH (tax
    // weighted as above). Each row agrees to the cent with the per-type sum.
    db::Statement getSumyRozpisDPHPodlaDanTyp(const QString& dtfrom, const QString& dtto) const;
    // The same rows with the tax summed in full whatever OdpDan says: the
    // returns of the layouts before July 2025 never halve it.
    db::Statement getSumyRozpisDPHPodlaDanTypPlne(const QString& dtfrom, const QString& dtto) const;

    // --- input tax beside the return (SQLCommandVatReturn.cpp) -----------------

    // Every input-tax line of the period's received invoices and credit notes
    // (books 50, 52; by DatumZauct) and cash payments (by DatumZauct), beside
    // the breakdown total the return counts for the same book, number and
    // type. Columns DVSCislo, DVSKniha, DVSZakladDane, DVSSumaDPH, DPCislo,
    // DPDanTyp, DPZakladDane, DPSumaDPH, DanT; ordered by DPDanTyp. The three
    // members differ in the types counted as foreign ('Z') and as reverse
    // charge ('P'): before 2021, from 2021, from July 2025.
    db::Statement getDanPriznanieVedlaDanNaVstupe(const QString& dtfrom, const QString& dtto) const;
    db::Statement getDanPriznanieVedlaDanNaVstupe2021(const QString& dtfrom, const QString& dtto) const;
    db::Statement getDanPriznanieVedlaDanNaVstupe2025(const QString& dtfrom, const QString& dtto) const;
};
