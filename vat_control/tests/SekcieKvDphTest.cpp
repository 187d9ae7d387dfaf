// The ten section tables of the control statement built together: their
// columns and indexes, the rows the variant gives, a second build replacing
// the first, a failed build leaving the tables in use untouched, and their end.
#include "SekcieKvDph.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "ExceptionU.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "KvDphPravidla.h"
#include "WorkTableOrder.h"
#include "WorkTableU.h"
#include "WorkTablesKontrolnyVykaz.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// A month's build takes its first day as the start and the first day of the next month as the end,
// so kApril closes March and also opens April.
const QString kMarch = QStringLiteral("01.03.2025");
const QString kApril = QStringLiteral("01.04.2025");
const QString kMay = QStringLiteral("01.05.2025");
constexpr int kCash = 31; // the seeded cash book

QString nazov(const QString& kod)
{
    return CGlobalVar::instance().getTempTbTableKontVykDPHAdsTableName() + kod;
}

// Reads the index names from the globals afresh on each call, so it follows a name changed during
// a test. An unknown section code gives an empty string.
QString indexSubor(const QString& kod)
{
    const CGlobalVar& gv = CGlobalVar::instance();
    const QHash<QString, QString> subory{
        {"A1", gv.getKontrVykazDPHTbA1IndexFileName()},   {"A2", gv.getKontrVykazDPHTbA2IndexFileName()},
        {"B1", gv.getKontrVykazDPHTbB1IndexFileName()},   {"B2", gv.getKontrVykazDPHTbB2IndexFileName()},
        {"B31", gv.getKontrVykazDPHTbB31IndexFileName()}, {"B32", gv.getKontrVykazDPHTbB32IndexFileName()},
        {"C1", gv.getKontrVykazDPHTbC1IndexFileName()},   {"C2", gv.getKontrVykazDPHTbC2IndexFileName()},
        {"D1", gv.getKontrVykazDPHTbD1IndexFileName()},   {"D2", gv.getKontrVykazDPHTbD2IndexFileName()}};
    return subory.value(kod);
}

// Joined into one string, two lists are compared at once and a mismatch prints them whole. An
// empty list and a list holding one empty string both give "".
std::string text(const QStringList& list)
{
    return list.join(QLatin1Char('\n')).toStdString();
}

// March: an outgoing invoice F1, a received invoice whose VAT of 100 is half
// deductible, a cash payment below the limit, a cash sale. April: an outgoing
// invoice F2 alone.
class SekcieKvDphTest : public testsupport::FormTest {
protected:
    kvdph::Sekcie sekcie{db.conn()};
    // Counts the signal of the same name; a build that throws must leave it as it was.
    int nacitane = 0;

    void SetUp() override
    {
        QObject::connect(&sekcie, &kvdph::Sekcie::nacitane, [this] { ++nacitane; });
        db.exec(QStringLiteral("DELETE FROM tbSadzDph"));
        // Row 3, at 20.5 %, is used by none of the documents below. It waits for the failure case
        // that needs a rate which is no whole number.
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                               " (1, 1, 'Základná sadzba', 20, 1), (2, 2, 'Znížená sadzba', 10, 1),"
                               " (3, 3, 'Chybná sadzba', 20.5, 1)"));
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, DicDph) VALUES (1, 'Alfa', 'SK2020123456')"));
        faktura(1, 51, "F1", "2025-03-10");
        riadok(51, 1, "03", 100, 20);
        faktura(2, 50, "F2P", "2025-03-11");
        // The only line marked OdpDan: its VAT of 100 is what tells the two variants apart in B.2.
        riadok(50, 2, "22", 500, 100, 1, true);
        faktura(3, 51, "F2", "2025-04-10");
        riadok(51, 3, "03", 7, 1.4);
        db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, IcDph, DatumVystav, DatumZauct)"
                               " VALUES (1, ?, 0, 'V1', 'SK1', '2025-03-12', '2025-03-12'),"
                               " (2, ?, 1, 'P1', NULL, '2025-03-13', '2025-03-13')"),
                {kCash, kCash});
        riadok(kCash, 1, "22", 50, 10);
        riadok(kCash, 2, "03", 30, 6);
    }

    // The issue date is fixed at 5 March and only the posting date varies. F2, posted on 10 April,
    // therefore lands in April's build while its row still shows 05.03.2025: the period is chosen
    // by the posting date.
    void faktura(int id, int book, const char* cislo, const char* posted)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, CisloDokladu, DatumVystav,"
                               " DatumZauct, ObchPartn_FK, OldYear, Zalohova, Storno)"
                               " VALUES (?, ?, ?, ?, ?, '2025-03-05', ?, 1, 0, 0, 0)"),
                {id, book, QString::fromLatin1(cislo), QStringLiteral("VS%1").arg(id), QString::fromLatin1(cislo),
                 QString::fromLatin1(posted)});
    }

    // The rate argument picks the row of tbSadzDph; the rate stored on the line itself stays 20
    // whatever row is chosen. The ID is the highest one plus 1, and COALESCE makes it 1 in an
    // empty table.
    void riadok(int book, int doc, const char* typ, double zaklad, double dph, int rate = 1, bool half = false)
    {
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, SadzbaDPHID, SadzdbaDane,"
                               " ZakladDane, SumaDPH, PrenesDanPov, OdpDan) VALUES"
                               " ((SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpisDPH), ?, ?, ?, ?, 20, ?, ?, 0, ?)"),
                {book, doc, QString::fromLatin1(typ), rate, zaklad, dph, half ? 1 : 0});
    }

    // Every row of a section table, its values joined by '|', in entry order.
    QStringList riadky(const QString& kod)
    {
        QStringList out;
        for (const QVariantMap& r :
             db.rows(QStringLiteral("SELECT * FROM temp.%1 ORDER BY rowid").arg(db::quoteIdentifier(nazov(kod))))) {
            QStringList cells;
            // The map is sorted by column name, so the values are fetched in the table's own
            // column order. A null turns into an empty string, which is why an empty last column
            // leaves a trailing bar in the expected rows.
            for (const QString& c : sekcie.tabulka(kod)->columnNames())
                cells << r.value(c).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // The rows of all ten tables.
    QStringList vsetkyRiadky()
    {
        QStringList out;
        for (const QString& kod : kvdph::kodySekcii())
            for (const QString& r : riadky(kod))
                out << kod + QLatin1Char(':') + r;
        return out;
    }

    QStringList tempTabulky() const
    {
        // Lists whatever the temp schema holds, not just the sections, so comparing it with
        // desatTabuliek() also catches a staged or foreign table left behind. Both lists are
        // sorted because the order of creation does not matter.
        QStringList t = const_cast<SekcieKvDphTest*>(this)->db.conn().tables(QStringLiteral("temp"));
        t.sort();
        return t;
    }

    static QStringList desatTabuliek()
    {
        QStringList t;
        for (const QString& kod : kvdph::kodySekcii())
            t << nazov(kod);
        t.sort();
        return t;
    }
};

} // namespace

TEST_F(SekcieKvDphTest, BuildsTheTenTablesWithTheirColumnsAndIndexes)
{
    EXPECT_FALSE(sekcie.maTabulky());
    EXPECT_EQ(sekcie.tabulka(QStringLiteral("A1")), nullptr);
    sekcie.nacitat(kMarch, kApril, kvdph::profil2025(true));
    EXPECT_EQ(nacitane, 1);
    EXPECT_TRUE(sekcie.maTabulky());
    // No staged table is left beside them.
    EXPECT_EQ(text(tempTabulky()), text(desatTabuliek()));
    for (const QString& kod : kvdph::kodySekcii()) {
        SCOPED_TRACE(kod.toStdString());
        WorkTable* t = sekcie.tabulka(kod);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->tableName(), nazov(kod));
        QStringList stlpce;
        // The declared columns are compared with those SQLite reports for the finished table,
        // names and order alike.
        for (const WorkColumn& c : WorkTablesKontrolnyVykaz::sekciaColumns(kod))
            stlpce << c.name;
        QStringList naDisku;
        for (const db::ColumnInfo& c : db.conn().columns(nazov(kod), QStringLiteral("temp")))
            naDisku << c.name;
        EXPECT_EQ(text(naDisku), text(stlpce));
        // The list expected has a single tag, so a missing index and a surplus one both fail.
        EXPECT_EQ(text(t->indexTags(indexSubor(kod))), text({kvdph::klucSekcie(kod)}));
    }
    EXPECT_EQ(text(riadky(QStringLiteral("A1"))), "SK2020123456|F1|05.03.2025|100|20|20|");
    // The cash payment alone, base 50 and VAT 10. The line is not marked OdpDan, so the deductible
    // VAT in the third column is the full 10 even in the 2025 variant.
    EXPECT_EQ(text(riadky(QStringLiteral("B31"))), "50|10|10|");
    // The turnover is base plus VAT of the cash sale, 30 + 6 = 36; the zeros are the lower rate,
    // which has no line.
    EXPECT_EQ(text(riadky(QStringLiteral("D1"))), "36|30|6|0|0|");
    EXPECT_EQ(sekcie.tabulka(QStringLiteral("D2"))->rowCount(), 0);
}

TEST_F(SekcieKvDphTest, EmptySectionsAndOneRowSections)
{
    // May holds nothing: B.3.1 and D.1 keep their one row, of nulls.
    sekcie.nacitat(kMay, QStringLiteral("01.06.2025"), kvdph::profil2025(false));
    for (const QString& kod : kvdph::kodySekcii()) {
        // These two sections give one row of totals, so an empty month cannot be told from their
        // row count; the other eight have no row at all.
        const qint64 expected = kod == QLatin1String("B31") || kod == QLatin1String("D1") ? 1 : 0;
        EXPECT_EQ(sekcie.tabulka(kod)->rowCount(), expected) << kod.toStdString();
    }
    EXPECT_EQ(text(riadky(QStringLiteral("B31"))), "|||");
    EXPECT_EQ(text(riadky(QStringLiteral("D1"))), "|||||");
}

TEST_F(SekcieKvDphTest, TheVariantDecidesTheDeductibleVat)
{
    struct Case {
        bool v2025;
        const char* b2;
    };
    // 2021: OdpDan is the VAT; 2025: half of a line marked OdpDan.
    const Case cases[] = {{false, "SK2020123456|F2P|05.03.2025|500|100|20|100|"},
                          {true, "SK2020123456|F2P|05.03.2025|500|100|20|50|"}};
    // The base of 500 and the VAT of 100 are the same in both variants; only the last amount
    // moves, from 100 to 100 / 2 = 50. The second pass also builds over the tables of the first.
    for (const Case& c : cases) {
        sekcie.nacitat(kMarch, kApril, kvdph::profil2025(c.v2025));
        EXPECT_EQ(text(riadky(QStringLiteral("B2"))), c.b2) << c.v2025;
    }
}

TEST_F(SekcieKvDphTest, ASecondBuildReplacesEveryTable)
{
    sekcie.nacitat(kMarch, kApril, kvdph::profil2025(true));
    WorkTable* a1 = sekcie.tabulka(QStringLiteral("A1"));
    // A row entered by hand, in a section the documents leave empty: if the next build added to
    // the old table instead of replacing it, the row would still be counted below.
    sekcie.tabulka(QStringLiteral("D2"))->appendRow({{QStringLiteral("ZakladDaneZaklad"), QStringLiteral("5")}});

    sekcie.nacitat(kApril, kMay, kvdph::profil2025(true));
    EXPECT_EQ(nacitane, 2);
    // The old pointer is compared as an address and not followed, since its table has been
    // replaced. Pointers from tabulka() have to be fetched again after a successful build.
    EXPECT_NE(sekcie.tabulka(QStringLiteral("A1")), a1);
    EXPECT_EQ(text(riadky(QStringLiteral("A1"))), "SK2020123456|F2|05.03.2025|7|1.4|20|");
    // F2P was posted in March, so nothing of it may remain in April's B.2.
    EXPECT_EQ(text(riadky(QStringLiteral("B2"))), "");
    EXPECT_EQ(sekcie.tabulka(QStringLiteral("D2"))->rowCount(), 0);
    EXPECT_EQ(text(tempTabulky()), text(desatTabuliek()));
    for (const QString& kod : kvdph::kodySekcii())
        EXPECT_EQ(text(sekcie.tabulka(kod)->indexTags(indexSubor(kod))), text({kvdph::klucSekcie(kod)}));
}

// One build of March, with changes made by hand, is the state to keep. Each case then breaks
// something, tries to build April, mends it and compares rows, table objects and indexes with that
// state. The cases share the database, so whatever pokazit changes must be undone by opravit or
// the next case starts from a broken state.
TEST_F(SekcieKvDphTest, AFailedBuildLeavesTheTablesInUseAsTheyWere)
{
    struct Case {
        const char* name;
        std::function<void()> pokazit; // makes the build of April fail
        std::function<void()> opravit;
        QString od;
        const char* kod; // the section the trail names
        bool zvysky;     // the staged tables outlive the failure (nothing can be dropped while a read runs)
    };
    // Lives outside the lambdas so that the read opened by pokazit stays open through the build,
    // until opravit resets it.
    std::unique_ptr<db::Query> citanie;
    // Kept before any case runs: once the global name is changed, indexSubor() would return the
    // changed one.
    const QString d2Index = indexSubor(QStringLiteral("D2"));
    // In SQLite a table and an index of one schema cannot share a name, so a table called this
    // blocks the index of D.2.
    const QString cudziIndex =
        db::quoteIdentifier(ui::indexName(QStringLiteral("cudzi"), QStringLiteral("ZakladDaneZaklad")));
    const Case cases[] = {
        {"no period", [] {}, [] {}, QString(), "A1", false},
        {"a rate that is no whole number stops the filler of A.1",
         [this] {
             // Posted in April and tied to rate row 3, so the build of April meets the 20.5 % in
             // A.1. Mending deletes the invoice but not its VAT line, which then belongs to no
             // document.
             faktura(9, 51, "F9", "2025-04-11");
             riadok(51, 9, "03", 1, 0.2, 3);
         },
         [this] { db.exec(QStringLiteral("DELETE FROM tbKnihFaktur WHERE ID = 9")); }, kApril, "A1", false},
        {"the list of cash books missing stops B.3.1 in the middle",
         [this] { db.exec(QStringLiteral("ALTER TABLE tbZoznamPokladna RENAME TO tbZoznamPokladnaX")); },
         [this] { db.exec(QStringLiteral("ALTER TABLE tbZoznamPokladnaX RENAME TO tbZoznamPokladna")); }, kApril,
         "B31", false},
        {"an index that cannot be made after every rename undoes the renames",
         [&] {
             // A table holds the name the index of D.2 is to get.
             CGlobalVar::instance().setKontrVykazDPHTbD2IndexFileName(QStringLiteral("cudzi"));
             db.exec(QStringLiteral("CREATE TEMP TABLE %1 (x)").arg(cudziIndex));
         },
         [&] {
             db.exec(QStringLiteral("DROP TABLE temp.%1").arg(cudziIndex));
             CGlobalVar::instance().setKontrVykazDPHTbD2IndexFileName(d2Index);
         },
         kApril, "D2", false},
        {"a table in use that is being read cannot give way; no table is dropped",
         [&] {
             // The read is on D.1 yet the trail names A.1: SQLite refuses to drop a table while a
             // SELECT on the same connection is unfinished, whichever table it reads. D.1 suits
             // this because it has a row even in an empty month, so next() stops on it and keeps
             // the statement open.
             citanie = std::make_unique<db::Query>(
                 db.conn(), QStringLiteral("SELECT * FROM temp.%1").arg(db::quoteIdentifier(nazov("D1"))));
             ASSERT_TRUE(citanie->next());
         },
         [&] { citanie.reset(); }, kApril, "A1", true},
    };

    sekcie.nacitat(kMarch, kApril, kvdph::profil2025(true));
    // The bookkeeper's own changes belong to the tables in use.
    db.exec(QStringLiteral("UPDATE temp.%1 SET CisloFakt = 'UPRAVENE'").arg(db::quoteIdentifier(nazov("A1"))));
    sekcie.tabulka(QStringLiteral("D2"))->appendRow({{QStringLiteral("ZakladDaneZaklad"), QStringLiteral("5")}});
    QHash<QString, WorkTable*> objekty;
    for (const QString& kod : kvdph::kodySekcii())
        objekty.insert(kod, sekcie.tabulka(kod));
    const QStringList pred = vsetkyRiadky();
    // Makes sure both changes by hand are in the snapshot; without them the comparisons below
    // could not show that they survive.
    ASSERT_TRUE(pred.contains(QStringLiteral("A1:SK2020123456|UPRAVENE|05.03.2025|100|20|20|")));
    ASSERT_TRUE(pred.contains(QStringLiteral("D2:5||||")));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.pokazit();
        QString sprava;
        try {
            // The case without a period passes an empty end as well as an empty start.
            sekcie.nacitat(c.od, c.od.isEmpty() ? QString() : kMay, kvdph::profil2025(true));
        } catch (const Exception& e) {
            // If nothing is thrown the message stays empty, and the check of the trail's ending
            // fails.
            sprava = e.message();
        }
        // Mended before the checks, because they depend on it: the blocking table would show among
        // the temp tables, and the index name of D.2 is read from the global again.
        c.opravit();
        EXPECT_TRUE(sprava.endsWith(QStringLiteral(" >>TFKonVykDph2025.createTable") + QLatin1String(c.kod)))
            << sprava.toStdString();
        // Still the one signal of March's build.
        EXPECT_EQ(nacitane, 1);
        if (!c.zvysky)
            EXPECT_EQ(text(tempTabulky()), text(desatTabuliek()));
        EXPECT_EQ(text(vsetkyRiadky()), text(pred));
        for (const QString& kod : kvdph::kodySekcii()) {
            // The same objects, not just equal rows: pointers fetched before a failed build stay
            // valid after it.
            EXPECT_EQ(sekcie.tabulka(kod), objekty.value(kod)) << kod.toStdString();
            EXPECT_EQ(text(sekcie.tabulka(kod)->indexTags(indexSubor(kod))), text({kvdph::klucSekcie(kod)}));
        }
    }

    // Mended, the next build goes through, and what was left is gone.
    sekcie.nacitat(kApril, kMay, kvdph::profil2025(true));
    // One for March and one for this build; the failed ones in between added nothing.
    EXPECT_EQ(nacitane, 2);
    EXPECT_EQ(text(riadky(QStringLiteral("A1"))), "SK2020123456|F2|05.03.2025|7|1.4|20|");
    EXPECT_EQ(text(tempTabulky()), text(desatTabuliek()));
}

TEST_F(SekcieKvDphTest, ZrusitDropsTheTablesAndTheirIndexes)
{
    sekcie.nacitat(kMarch, kApril, kvdph::profil2025(false));
    sekcie.zrusit();
    EXPECT_FALSE(sekcie.maTabulky());
    EXPECT_EQ(sekcie.tabulka(QStringLiteral("A1")), nullptr);
    EXPECT_EQ(text(tempTabulky()), "");
    // Counted in the temp schema's own catalogue, so an index left under any name would show.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM temp.sqlite_master WHERE type = 'index'")).toInt(), 0);
    // A form may build again after closing its tables.
    sekcie.nacitat(kMarch, kApril, kvdph::profil2025(false));
    EXPECT_EQ(text(tempTabulky()), text(desatTabuliek()));
}
