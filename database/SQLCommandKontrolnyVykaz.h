#pragma once
#include "SQLCommandBase.h"

// The section queries of the VAT control statement, in three variants (base
// up to 2020, 2021, 2025). Every member takes the period as "dd.MM.yyyy" (or
// ISO) texts, FROM inclusive and TO exclusive, both bound and tested on the
// posting date DatumZauct. Bounds that are empty or no date give an empty
// statement (empty sql). Logical flags read as coalesce(x,0). The variants
// that round sum the lines as stored and round each sum once to the cent on
// its decimal value (the registered SQL function NaCentyDesatinne), as the
// VAT return rounds its rows; the base variant and the 2025 A.1 leave the
// sums to the writer.
//
// A.1, B.1 and D.1 of the members before 2025 take the lines of a type of
// July 2025 with those of the type whose row of the return takes them (01a
// with 01, 05a with 05, 09a and 09b with 09), as the 2025 members and the
// return do: no line the return sums is left out.
//
// Invoice members take tbKnihFaktur rows of the section's book that are
// neither advance, cancelled nor carried over (Zalohova, Storno, oldYear) and
// have a partner (its DicDph comes as column Ico). Cash members read
// tbPokladna payments of the cash books listed in tbZoznamPokladna.
//
// Columns (names as the work-table fillers read them):
//  A1, A2: ID, DennikCislo, Cislo, DatumVystav (ISO date), ZakladDane,
//          SumaDPH, Sadzba, Ico
//  B1:     the same, Cislo the supplier's document number (see the .cpp)
//  B2:     ID, DennikCislo, Cislo, DatumVystav, ZakladDane, SumaDPH,
//          SadzbaDane, Ico, and in 2025 OdpDan
//  B3, B31: one row: ZakladDane, SumaDPH (2025 also OdpDan) as numbers,
//          null when nothing qualifies
//  B32:    IcDph, ZakladDane, SumaDPH (2025 also OdpDan), one row per IcDph
//          (empty for the payments without one), then Doklady: the numbers
//          of its cash documents joined by ","
//  C1:     ID, DennikCislo, Cislo, DatumVystav, ZakladDane, SumaDPH, Sadzba,
//          Ico, CisloDokladu
//  C2:     ID, DennikCislo, Cislo, CisloDokladu, ZakladDane, SumaDPH,
//          Sadzba, Ico
//  D1:     one row: Obrat, ZakladDaneZaklad, SumaDaneZaklad,
//          ZakladDaneZnizena, SumaDaneZnizena, null when nothing qualifies
// Rows come in the order of the section's key field (CisloFakt, IcDph ...),
// then by document ID and rate, so that a grid shows them as sorted.
class SQLKontrolnyVykazCommands {
public:
    db::Statement getSelectbTableA1(const QString& tmFrom, const QString& tmTo) const;
    db::Statement getSelectbTableA12021(const QString& tmFrom, const QString& tmTo) const;
    db::Statement getSelectbTableA12025(const QString& tmFrom, const QString& tmTo) const;

    db::Statement getSelectbTableA2(const QString& tmFrom, const QString& tmTo) const;
    db::Statement getSelectbTableA22021(const QString& tmFrom, const QString& tmTo) const;

    db::Statement getSelectbTableB1(const QString& tmFrom, const QString& tmTo) const;
    db::Statement getSelectbTableB12021(const QString& tmFrom, const QString& tmTo) const;
    db::Statement getSelectbTableB12025(const QString& tmFrom, const QString& tmTo) const;

    db::Statement getSelectbTableB2(const QString& tmFrom, const QString& tmTo) const;
    db::Statement getSelectbTableB22021(const QString& tmFrom, const QString& tmTo) const;
    db::Statement getSelectbTableB22025(const QString& tmFrom, const QString& tmTo) const;

    // The whole of B.3 without the split at 3000.
    db::Statement getSelectbTableB3(const QString& tmFrom, const QString& tmTo) const;
    db::Statement getSelectbTableB32021(const QString& tmFrom, const QString& tmTo) const;

    db::Statement getSelectbTableB31(const QString& tmFrom, const QString& tmTo) const;
    db::Statement getSelectbTableB312021(const QString& tmFrom, const QString& tmTo) const;
    db::Statement getSelectbTableB312025(const QString& tmFrom, const QString& tmTo) const;

    db::Statement getSelectbTableB32(const QString& tmFrom, const QString& tmTo) const;
    db::Statement getSelectbTableB322021(const QString& tmFrom, const QString& tmTo) const;
    db::Statement getSelectbTableB322025(const QString& tmFrom, const QString& tmTo) const;

    db::Statement getSelectbTableC1(const QString& tmFrom, const QString& tmTo) const;
    db::Statement getSelectbTableC12021(const QString& tmFrom, const QString& tmTo) const;

    db::Statement getSelectbTableC2(const QString& tmFrom, const QString& tmTo) const;
    db::Statement getSelectbTableC22021(const QString& tmFrom, const QString& tmTo) const;

    db::Statement getSelectbTableD1(const QString& tmFrom, const QString& tmTo) const;
    db::Statement getSelectbTableD12021(const QString& tmFrom, const QString& tmTo) const;
    db::Statement getSelectbTableD12025(const QString& tmFrom, const QString& tmTo) const;
};
