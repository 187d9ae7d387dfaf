// The work tables of the mutual offsets: the list of offsets with their
// partners and the receivable and payable lines of one offset.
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

// GoogleTest finds this printer by argument-dependent lookup, so it stays in the global namespace
// beside QString; inside the anonymous namespace below, a failed comparison would fall back to the
// generic printing.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

CControlTempTable& ctt() { return CControlTempTable::instance(); }

class OffsetsWorkTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The doubled apostrophe is SQL escaping and has to come back as one. Partner 8 has a null
        // SupisneCislo, to follow a null through the join.
        year.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, SupisneCislo, Obec) VALUES"
                                 " (7, 'Šťastný O''Brien a.s.', '00001234', 12, 'Žilina'), (8, 'Beta', '5678', NULL, 'Nitra')"));
        // The sums cover the cases of the two-decimal text: 1250 gains its decimals, 99.999 rounds
        // up to 100.00, and NULL and 'x' have no number to format.
        year.exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo, ObchPartn_FK, SumPoh, SumZav) VALUES"
                                 " (1, '0000000001', 7, 1250, 99.999), (2, '0000000002', 8, NULL, 'x')"));
        year.exec(QStringLiteral("INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo, Cislo,"
                                 " DatumVystav, VarSymb, Zapocitane, SumSDph) VALUES"
                                 " (5, 1, 40, 51, '0000000015', '2024-03-05', '2024015', 100.5, 120),"
                                 " (6, 1, 41, 50, '0000000016', NULL, '', 49.5, 60)"));
    }
    // Rowid order is the order of insertion, which is what lets the tests address rows by index.
    QList<QVariantMap> rows(WorkTable* t)
    {
        return year.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t->sqlName()));
    }

    // Declared before form because members are destroyed in reverse order: whatever form owns is
    // gone before the database closes.
    testsupport::YearDb year;
    QObject form;
    ui::ScriptedMessages scripted;
};

TEST_F(OffsetsWorkTable, TheListHoldsEachOffsetWithItsPartnerAndSumsInTwoDecimals)
{
    WorkTable* t = ctt().CreateAdsTableVzajomZapoc(year.conn(), &form,
                                                    CGlobalVar::instance().getTempVzajomZapocAdsTableName());
    EXPECT_EQ(t->tableName(), QStringLiteral("#TempVzajomZapoc"));
    EXPECT_EQ(t->columnNames(),
              (QStringList{"Id", "ObchPartn_FK", "Datum", "Cislo", "Nazov", "Ico", "Dic", "DicDph", "Ulica",
                           "OrientacneCislo", "SupisneCislo", "Psc", "Obec", "SumPoh", "SumZav"}));
    {
        db::Query q = sqlcmd::openQuery(year.conn(), CSQLCommand::instance().getTbVzajomZapoc(QString()));
        // The filler gets the query before any next() and still copies both rows. The enclosing
        // block destroys the query before the source table is changed further down.
        ASSERT_TRUE(ctt().setAdsTableVzajomZapoc(q, t));
    }
    const QList<QVariantMap> r = rows(t);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0]["Id"].toInt(), 1);
    EXPECT_EQ(r[0]["Nazov"].toString(), QStringLiteral("Šťastný O'Brien a.s."));
    EXPECT_EQ(r[0]["SumPoh"].toString(), QStringLiteral("1250.00"));
    EXPECT_EQ(r[0]["SumZav"].toString(), QStringLiteral("100.00"));
    // Null and a text that is no number both count as 0.
    EXPECT_EQ(r[1]["SumPoh"].toString(), QStringLiteral("0.00"));
    EXPECT_EQ(r[1]["SumZav"].toString(), QStringLiteral("0.00"));
    // Only the sums turn a null into a value; a null SupisneCislo stays null.
    EXPECT_TRUE(r[1]["SupisneCislo"].isNull());

    // One offset read again: its row rewritten in place, the other kept.
    year.exec(QStringLiteral("UPDATE tbVzajomZapoc SET SumPoh = 7.5, ObchPartn_FK = 7 WHERE ID = 2"));
    {
        db::Query q = sqlcmd::openQuery(year.conn(), CSQLCommand::instance().getTbVzajomZapocPriEdit("2"));
        // Unlike the filler, the updater is called with the query already on its row.
        ASSERT_TRUE(q.next());
        EXPECT_EQ(ctt().updateAdsTmpTbVzajomZapoc(q, t), t);
    }
    const QList<QVariantMap> po = rows(t);
    ASSERT_EQ(po.size(), 2);
    EXPECT_EQ(po[1]["SumPoh"].toString(), QStringLiteral("7.50"));
    // The partner changed from 8 to 7 as well, so Nitra giving way to Žilina shows that the joined
    // partner columns are rewritten along with the sums.
    EXPECT_EQ(po[1]["Obec"].toString(), QStringLiteral("Žilina"));
    EXPECT_EQ(po[0]["SumPoh"].toString(), QStringLiteral("1250.00"));
}

TEST_F(OffsetsWorkTable, TheLinesOfEachSideKeepTheirInvoice)
{
    struct Case {
        const char* kniha;
        int id;
        int fakt;
        const char* datum;
        double zapocitane;
    };
    for (const Case& c : {Case{"51", 5, 40, "05.03.2024", 100.5}, Case{"50", 6, 41, "", 49.5}}) {
        SCOPED_TRACE(c.kniha);
        // A fresh owner for each pass, so nothing parented to it in the first pass lives on into
        // the second.
        QObject owner;
        WorkTable* t = ctt().CreateAdsTmpTbVzajomZapocRozpis(year.conn(), &owner,
                                                              worktable::stampedName(QStringLiteral("#TempRozpisPoh")));
        EXPECT_EQ(t->displayFormats().value(QStringLiteral("Zapocitane")), QStringLiteral("#0.00"));
        EXPECT_EQ(t->displayFormats().value(QStringLiteral("SumSDph")), QStringLiteral("#0.00"));
        {
            db::Query q = sqlcmd::openQuery(
                year.conn(), CSQLCommand::instance().getSelectFromTbVzajomZapocRozpisByVzajomZapoc_FK_PK(
                                 QStringLiteral("1"), QString::fromLatin1(c.kniha)));
            EXPECT_EQ(ctt().setAdsTmpTbVzajomZapocRozpis(q, t), t);
        }
        const QList<QVariantMap> r = rows(t);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0]["ID"].toInt(), c.id);
        EXPECT_EQ(r[0]["Fakt_FK"].toInt(), c.fakt);
        EXPECT_EQ(r[0]["DennikCislo"].toString(), QString::fromLatin1(c.kniha));
        // The date is stored as text: 2024-03-05 becomes 05.03.2024, and a null date becomes an
        // empty string.
        EXPECT_EQ(r[0]["DatumVystav"].toString(), QString::fromLatin1(c.datum));
        // Zapocitane is compared as a number, since its two decimals are only a display format
        // here, unlike the sums of the offset list.
        EXPECT_DOUBLE_EQ(r[0]["Zapocitane"].toDouble(), c.zapocitane);
    }
    EXPECT_TRUE(scripted.shown().isEmpty());
}

} // namespace
