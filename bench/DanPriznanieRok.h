#pragma once
// The year the VAT return's benchmarks fill their pages from: 15,000
// invoices in four books, 3,000 cash documents in three cash books, nine in
// ten in the second quarter of 2024 (some invoices advance, cancelled or
// carried over), and 60,000 breakdown rows spread over the given types,
// five in six on invoices and the sixth on cash documents.
#include "DbConnection.h"
#include "YearSchemaU.h"

#include <QStringList>
#include <QTemporaryDir>

namespace bench {

struct DanPriznanieRok {
    static constexpr int kInvoices = 15000;
    static constexpr int kCash = 3000;
    static constexpr int kRows = 60000;

    QTemporaryDir dir;
    db::Connection conn;

    explicit DanPriznanieRok(const QStringList& danoveTypy)
    {
        const QString path = dir.filePath(QStringLiteral("WivoDB2024.add"));
        yearschema::createYearDatabase(path);
        conn.open(path);
        QStringList typy;
        for (const QString& k : danoveTypy)
            typy << QStringLiteral("(%1, '%2')").arg(typy.size()).arg(k);
        // Day d of the quarter for nine documents in ten, July for the tenth.
        const QString den = QStringLiteral("iif(i % 10 = 0, date('2024-07-01', '+' || (i % 30) || ' days'),"
                                           " date('2024-04-01', '+' || (i % 91) || ' days'))");
        conn.exec(QStringLiteral("BEGIN;"
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                 " INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, DatumZauct,"
                                 " Zalohova, Storno, OldYear)"
                                 " SELECT i, 50 + i % 4, CAST(i AS TEXT), %2, %2, i % 37 = 0, i % 41 = 0,"
                                 " i % 43 = 0 FROM n;"
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %3)"
                                 " INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, DatumVystav, DatumZauct)"
                                 " SELECT i, 31 + i % 3, i % 2, CAST(i AS TEXT), %2, %2 FROM n;")
                      .arg(kInvoices)
                      .arg(den)
                      .arg(kCash));
        conn.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1),"
                                 " typy(k, t) AS (VALUES %2),"
                                 " r(i, kniha, doklad) AS (SELECT i,"
                                 "   iif(i % 6 = 0, 31 + (1 + i * 7919 % %4) % 3, 50 + (1 + i * 7919 % %3) % 4),"
                                 "   iif(i % 6 = 0, 1 + i * 7919 % %4, 1 + i * 7919 % %3) FROM n)"
                                 " INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, ZakladDane, SumaDPH,"
                                 " OdpDan)"
                                 " SELECT r.i, r.kniha, r.doklad, typy.t, round((r.i % 1000) * 1.37, 2),"
                                 " round((r.i % 997) * 0.23 - iif(r.i % 11 = 0, 50, 0), 2), r.i % 5 = 0"
                                 " FROM r JOIN typy ON typy.k = (r.i * 31 + r.i / 7) % %5;"
                                 "COMMIT;")
                      .arg(kRows)
                      .arg(typy.join(QLatin1Char(',')))
                      .arg(kInvoices)
                      .arg(kCash)
                      .arg(int(typy.size())));
    }
};

} // namespace bench
