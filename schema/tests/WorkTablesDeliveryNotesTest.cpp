// The work tables of the delivery notes: the list of notes with their
// partners and the goods lines of a note, filled from the catalogue's loaders.
#include "ControlTempTableU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "WorkTableU.h"
#include "YearDbFixture.h"

#include <QObject>
#include <QStringList>

#include <ostream>

#include <gtest/gtest.h>

// Stands in the global namespace so that GoogleTest finds it through QString. It is static because
// the test source of the code lists defines a function with the same signature.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

CControlTempTable& ctt() { return CControlTempTable::instance(); }

// Stores two notes with a different partner each before every test. As members are destroyed in
// reverse order, form deletes its work tables before the connection in year goes away.
class DeliveryNotesWorkTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The doubled quote is SQL escaping and is stored as a single one. Partner 7 also brings
        // leading zeros in Ico, and partner 8 has no SupisneCislo.
        year.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, SupisneCislo, Obec) VALUES"
                                 " (7, 'Šťastný O''Brien a.s.', '00001234', 12, 'Žilina'), (8, 'Beta', '5678', NULL, 'Nitra')"));
        // Note 1 carries the later date, so the order checked below, 1 before 2, is not that of
        // rising dates.
        year.exec(QStringLiteral("INSERT INTO tbDodacList (ID, Cislo, ObchPartn_FK, Datum, DatStr, ZakazCislo) VALUES"
                                 " (1, 'DL-1', 7, '2024-03-05', '05.03.2024', '0001'),"
                                 " (2, 'DL-2', 8, '2024-01-20', '20.01.2024', '0002')"));
    }
    QList<QVariantMap> rows(WorkTable* t)
    {
        return year.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t->sqlName()));
    }

    testsupport::YearDb year;
    QObject form;
    ui::ScriptedMessages scripted;
};

TEST_F(DeliveryNotesWorkTable, TheListHoldsEachNoteWithItsPartner)
{
    WorkTable* t = ctt().CreateAdsTableTbDodacieList(year.conn(), &form,
                                                      CGlobalVar::instance().getTempDodacieListAdsTableName());
    EXPECT_EQ(t->tableName(), QStringLiteral("#TempDodacieListAdsTableName"));
    // Only the first 14 columns are compared; the table has more, such as DatumInt, which is read
    // further down.
    EXPECT_EQ(t->columnNames().mid(0, 14),
              (QStringList{"Id", "ObchPartn_FK", "Cislo", "ZakazCislo", "Datum", "Nazov", "Ico", "Dic", "DicDph",
                           "Ulica", "OrientacneCislo", "SupisneCislo", "Psc", "Obec"}));
    {
        // The inner block ends the query before the work table is read and the stored note is
        // changed.
        db::Query q = sqlcmd::openQuery(year.conn(), CSQLCommand::instance().getTbDodacieList(QString()));
        ASSERT_TRUE(ctt().setAdsTableTbDodacieList(q, t));
    }
    const QList<QVariantMap> r = rows(t);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0]["Id"].toInt(), 1);
    EXPECT_EQ(r[0]["ObchPartn_FK"].toInt(), 7);
    EXPECT_EQ(r[0]["Datum"].toString(), QStringLiteral("05.03.2024"));
    // The date as one number, year * 10000 + month * 100 + day: 20240000 + 300 + 5 = 20240305.
    // Unlike the text 05.03.2024 it sorts by date.
    EXPECT_EQ(r[0]["DatumInt"].toInt(), 20240305);
    EXPECT_EQ(r[0]["Nazov"].toString(), QStringLiteral("Šťastný O'Brien a.s."));
    EXPECT_EQ(r[0]["SupisneCislo"].toInt(), 12);
    EXPECT_TRUE(r[1]["SupisneCislo"].isNull());

    // One note read again: its row rewritten in place, the other kept.
    year.exec(QStringLiteral("UPDATE tbDodacList SET Cislo = 'DL-2b', ObchPartn_FK = 7 WHERE ID = 2"));
    {
        db::Query q = sqlcmd::openQuery(year.conn(), CSQLCommand::instance().getTbDodacieListPriEdit("2"));
        EXPECT_EQ(ctt().updateAdsTmpTbDodacieList(q, t), t);
    }
    const QList<QVariantMap> po = rows(t);
    ASSERT_EQ(po.size(), 2);
    EXPECT_EQ(po[1]["Id"].toInt(), 2);
    EXPECT_EQ(po[1]["Cislo"].toString(), QStringLiteral("DL-2b"));
    // The partner columns follow the changed key: with partner 7 in place of 8, the town goes from
    // Nitra to Žilina.
    EXPECT_EQ(po[1]["Obec"].toString(), QStringLiteral("Žilina"));
    EXPECT_EQ(po[0]["Cislo"].toString(), QStringLiteral("DL-1"));
}

// A unit price shows four decimals and is kept unrounded; a rate with
// decimals cannot be a line's rate and fails in the error box.
TEST_F(DeliveryNotesWorkTable, GoodsLinesKeepPricesAndWholeRates)
{
    // The first line has the whole rate 20, the second the rate 10.5, which makes the fill fail
    // after one good row.
    year.exec(QStringLiteral("INSERT INTO tbDodacListRozpis (ID, DodacList_FK_PK, KodTovaru, Nazov, Pocet, MernJedn,"
                             " JednotkovaCena, SadzbaDPH, SumaDPH) VALUES"
                             " (1, 1, 'K', 'Klinec', 3, 'ks', 1.23456, 20, 0.74),"
                             " (2, 1, 'S', 'Skoba', 1, 'ks', 2, 10.5, 0.21)"));
    WorkTable* t = ctt().CreateAdsTmpTbDodacieListRozpis(
        year.conn(), &form, CGlobalVar::instance().getTempTbDodacieListRozpisAdsTableName());
    EXPECT_EQ(t->tableName(), QStringLiteral("#TempTbDodacieListRozpisAdsTableName"));
    EXPECT_EQ(t->displayFormats().value(QStringLiteral("JednotkovaCena")), QStringLiteral("#0.0000"));
    // The fifth decimal of 1.23456 is a 6, so four decimals give 1.2346. The stored value, checked
    // below, is not touched by this format.
    EXPECT_EQ(worktable::formatFloat(1.23456, t->displayFormats().value(QStringLiteral("JednotkovaCena"))),
              QStringLiteral("1.2346"));
    {
        db::Query q = sqlcmd::openQuery(year.conn(),
                                        CSQLCommand::instance().getSelectFromTbDodacieListRozpisDodacList_FK_PK("1"));
        // The filler returns the table even though the second line fails, so the result alone does
        // not tell whether all lines were copied.
        EXPECT_EQ(ctt().setAdsTmpTbDodacieListRozpis(q, t), t);
    }
    const QList<QVariantMap> r = rows(t);
    // The line copied before the failure stays in the table.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]["JednotkovaCena"].toDouble(), 1.23456);
    EXPECT_EQ(r[0]["SadzbaDPH"].toInt(), 20);
    const QList<ui::ShownMessage> shown = scripted.shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("CControlTempTable.setAdsTmpTbDodacieListRozpis>> ")))
        << shown[0].text.toStdString();
}

} // namespace
