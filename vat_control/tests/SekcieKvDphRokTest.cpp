// The ten sections of a year of varied documents, row for row and value for
// value as kept in kv_dph_sekcie.txt: any change in how the sections are
// selected, summed, rounded or ordered shows here. The documents cover the
// corners the queries care about: the four invoice books, the period's first
// and last day, invoices carried over, advance and cancelled ones (also with
// empty flags), without a partner or a rate row, supplier numbers left blank,
// numbers that sort by the Slovak alphabet, every section's VAT types and
// others, reverse charge and half deduction (also empty), cash receipts and
// payments of a listed and an unlisted book, VAT around the limit of 3000, and
// empty amounts.
#include "SekcieKvDph.h"

#include "FormTestFixture.h"
#include "KvDphPravidla.h"
#include "WorkTableU.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QString dataFile(const QString& name)
{
    return QDir(QStringLiteral(VAT_CONTROL_TEST_DATA)).filePath(name);
}

// Numbers repeat, as a year file from before may hold them (it keeps working
// without the unique index of a book's numbers).
const char* const kDoklady = R"(
BEGIN;
DROP INDEX ux_tbKnihFaktur_Cislo;
DELETE FROM tbSadzDph;
INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES
  (1, 1, 'Základná sadzba', 23, 1), (2, 2, 'Znížená sadzba', 19, 1), (3, 3, 'Iná sadzba', 5, 1);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12)
INSERT INTO tbObchPart (ID, Nazov, DicDph)
  SELECT i, 'Partner ' || i, CASE i WHEN 5 THEN NULL WHEN 6 THEN '' ELSE printf('SK20200000%02d', i) END FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, CisloDokladu, DatumVystav, DatumZauct,
                          ObchPartn_FK, OldYear, Zalohova, Storno)
  SELECT i, 50 + i % 4,
    CASE i % 7 WHEN 0 THEN printf('%05d', i) WHEN 1 THEN 'Č' || i WHEN 2 THEN 'c' || (i % 20)
               WHEN 3 THEN 'CH' || (i % 9) WHEN 4 THEN 'h-' || i WHEN 5 THEN '' ELSE 'Ž' || (i % 5) END,
    iif(i % 11 = 0, NULL, 'VS' || i),
    CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN '  ' ELSE 'DOK-' || i END,
    iif(i % 23 = 0, NULL, date('2025-02-20', '+' || (i % 40) || ' days')),
    CASE WHEN i % 29 = 0 THEN NULL
         WHEN i % 10 < 7 THEN date('2025-03-01', '+' || (i % 31) || ' days')
         WHEN i % 10 = 7 THEN date('2025-02-01', '+' || (i % 28) || ' days')
         WHEN i % 10 = 8 THEN date('2025-04-01', '+' || (i % 3) || ' days')
         ELSE date('2025-01-01', '+' || (i % 31) || ' days') END,
    CASE WHEN i % 17 = 0 THEN 0 ELSE 1 + i % 13 END,
    CASE WHEN i % 19 = 0 THEN 1 WHEN i % 37 = 0 THEN NULL ELSE 0 END,
    CASE WHEN i % 23 = 0 THEN 1 WHEN i % 41 = 0 THEN NULL ELSE 0 END,
    CASE WHEN i % 31 = 0 THEN 1 WHEN i % 43 = 0 THEN NULL ELSE 0 END
  FROM n;
WITH RECURSIVE n(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM n WHERE j < 90)
INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, IcDph, DatumVystav, DatumZauct)
  SELECT j, iif(j % 9 = 0, 39, 31),
    CASE WHEN j % 17 = 0 THEN NULL WHEN j % 3 = 0 THEN 1 ELSE 0 END,
    'P' || j,
    CASE j % 6 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN ' SK1020000001 ' WHEN 3 THEN 'SK10200000' || (j % 4)
               WHEN 4 THEN 'sk1020000003' ELSE '1020000002' END,
    d, iif(j % 13 = 0, NULL, d)
  FROM (SELECT j, CASE j % 8 WHEN 0 THEN date('2025-02-01', '+' || (j % 28) || ' days')
                             WHEN 1 THEN date('2025-04-01', '+' || (j % 2) || ' days')
                             ELSE date('2025-03-01', '+' || (j % 31) || ' days') END AS d FROM n);
WITH RECURSIVE k(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM k WHERE k < 3),
  typy(t, kod) AS (VALUES (0, '00'), (1, '01'), (2, '01a'), (3, '03'), (4, '05'), (5, '05a'), (6, '07'),
    (7, '09'), (8, '09a'), (9, '09b'), (10, '20'), (11, '20a'), (12, '21'), (13, '22'), (14, '22a'), (15, '23'),
    (16, '23a'), (17, '23b'), (18, '23c'), (19, '25'), (20, '11'), (21, '13'), (22, NULL))
INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, SadzbaDPHID, SadzdbaDane, ZakladDane, SumaDPH,
                         PrenesDanPov, OdpDan)
  SELECT row_number() OVER (ORDER BY f.ID, k.k), f.DennikCislo, f.ID, typy.kod,
    CASE (f.ID + k.k) % 5 WHEN 0 THEN NULL WHEN 4 THEN 99 ELSE 1 + (f.ID + k.k) % 3 END,
    CASE (f.ID + k.k) % 3 WHEN 0 THEN 23 WHEN 1 THEN 19 ELSE 5 END,
    iif((f.ID + k.k) % 13 = 0, NULL, round(((f.ID * 37 + k.k * 11) % 1000) / 3.0, 3)),
    iif((f.ID + k.k) % 17 = 0, NULL,
        iif(k.k % 2 = 0, ((f.ID * 53 + k.k * 7) % 700) / 8.0, round(((f.ID * 53 + k.k * 7) % 700) / 7.0, 3))),
    CASE WHEN (f.ID + k.k) % 7 = 0 THEN NULL WHEN (f.ID + k.k) % 3 = 0 THEN 1 ELSE 0 END,
    CASE WHEN (f.ID + k.k) % 11 = 0 THEN NULL WHEN (f.ID + k.k) % 4 = 0 THEN 1 ELSE 0 END
  FROM tbKnihFaktur f JOIN k ON k.k < (f.ID / 3) % 5
    JOIN typy ON typy.t = CASE f.DennikCislo WHEN 51 THEN (f.ID * 7 + k.k * 3) % 5
                                             WHEN 50 THEN 4 + (f.ID * 7 + k.k * 3) % 19
                                             ELSE (f.ID * 7 + k.k * 3) % 23 END;
WITH RECURSIVE k(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM k WHERE k < 3),
  typy(t, kod) AS (VALUES (0, '22'), (1, '23'), (2, '25'), (3, '20'), (4, '20a'), (5, '21'), (6, '22a'), (7, '23a'),
    (8, '23b'), (9, '23c'), (10, '01'), (11, '01a'), (12, '03'), (13, '00'), (14, NULL))
INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, SadzbaDPHID, SadzdbaDane, ZakladDane, SumaDPH,
                         PrenesDanPov, OdpDan)
  SELECT 10000 + row_number() OVER (ORDER BY p.ID, k.k), p.DennikCislo, p.ID, typy.kod, 1 + (p.ID + k.k) % 2,
    iif((p.ID + k.k) % 2 = 0, 23, 19),
    iif((p.ID + k.k) % 11 = 0, NULL, round(((p.ID * 41 + k.k * 13) % 900) / 3.0, 3)),
    CASE (p.ID + k.k) % 9 WHEN 0 THEN 2999.995 WHEN 1 THEN 3000 WHEN 2 THEN 2999.994 WHEN 3 THEN 3000.004
                          WHEN 4 THEN NULL ELSE round(((p.ID * 29 + k.k * 5) % 500) / 7.0, 3) END,
    0, CASE WHEN (p.ID + k.k) % 10 = 0 THEN NULL WHEN (p.ID + k.k) % 3 = 0 THEN 1 ELSE 0 END
  FROM tbPokladna p JOIN k ON k.k <= p.ID % 4 JOIN typy ON typy.t = (p.ID * 5 + k.k) % 15;
COMMIT;
)";

class SekcieKvDphRokTest : public testsupport::FormTest {
protected:
    kvdph::Sekcie sekcie{db.conn()};

    void SetUp() override { db.conn().exec(QString::fromUtf8(kDoklady)); }

    // "<kod>: <values joined by '|'>" for every row of the ten tables, in
    // entry order, under a line naming the build.
    QStringList vypis(const QString& od, const QString& po, bool v2025)
    {
        sekcie.nacitat(od, po, kvdph::profil2025(v2025));
        QStringList out{QStringLiteral("# %1 - %2 %3").arg(od, po, v2025 ? QStringLiteral("2025") : QStringLiteral("2021"))};
        for (const QString& kod : kvdph::kodySekcii()) {
            const WorkTable* t = sekcie.tabulka(kod);
            for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t->sqlName()))) {
                QStringList cells;
                for (const QString& c : t->columnNames())
                    cells << (r.value(c).isNull() ? QStringLiteral("∅") : r.value(c).toString());
                out << kod + QStringLiteral(": ") + cells.join(QLatin1Char('|'));
            }
        }
        return out;
    }
};

TEST_F(SekcieKvDphRokTest, EverySectionKeepsItsRowsAndValues)
{
    QStringList actual;
    actual << vypis(QStringLiteral("01.03.2025"), QStringLiteral("01.04.2025"), true);
    actual << vypis(QStringLiteral("01.03.2025"), QStringLiteral("01.04.2025"), false);
    actual << vypis(QStringLiteral("01.01.2025"), QStringLiteral("01.04.2025"), true);

    QFile file(dataFile(QStringLiteral("kv_dph_sekcie.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Every section of every build has rows to compare.
    for (const QString& kod : kvdph::kodySekcii())
        if (kod != QLatin1String("D2"))
            EXPECT_TRUE(expected.filter(QRegularExpression(QStringLiteral("^%1: ").arg(kod))).size() >= 3)
                << kod.toStdString();
    ASSERT_EQ(actual.size(), expected.size());
    int differences = 0;
    for (qsizetype i = 0; i < actual.size() && differences < 10; ++i)
        if (actual.at(i) != expected.at(i)) {
            ++differences;
            ADD_FAILURE() << "line " << i + 1 << "\n  expected: " << expected.at(i).toStdString()
                          << "\n  actual:   " << actual.at(i).toStdString();
        }
}

} // namespace
