// The catalogue of mutual offsets and delivery notes over a year database:
// loaders with their partners, saves of new and existing rows with bound
// values, and the deletes of a header with its lines.
#include "SQLCommandU.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "YearDbFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class DeliveryOffsetsQueryTest : public testsupport::YearDbTest {
protected:
    const CSQLCommand& sql = CSQLCommand::instance();

    void SetUp() override
    {
        year.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES"
                                 " (7, 'Šťastný O''Brien a.s.', '00001234'), (8, 'Beta', '00005678')"));
    }
    // The note saved new, with its ID.
    qint64 novy(const char* cislo, int partner, const char* datum)
    {
        db::Query q = sqlcmd::openQuery(year.conn(), sql.getInsertIntoTbDodacList(QString(), QString::fromUtf8(cislo),
                                                                                  QString::number(partner),
                                                                                  QLatin1String(datum), "0001"));
        EXPECT_TRUE(q.next());
        return q.asInt64(0);
    }
    QStringList ids(const db::Statement& st, const char* column = "ID")
    {
        QStringList out;
        for (const QVariantMap& r : year.rows(st))
            out << r.value(QLatin1String(column)).toString();
        return out;
    }
};

// A new note takes the next ID; its number is kept with its apostrophe, the
// date as ISO with its text beside it.
TEST_F(DeliveryOffsetsQueryTest, ANewNoteIsSavedUnderTheNextId)
{
    EXPECT_EQ(novy("DL-O'1", 7, "05.03.2024"), 1);
    EXPECT_EQ(novy("DL-2", 8, "06.03.2024"), 2);
    const QVariantMap r = year.rows(QStringLiteral("SELECT * FROM tbDodacList WHERE ID = 1")).value(0);
    EXPECT_EQ(r["Cislo"].toString(), QStringLiteral("DL-O'1"));
    EXPECT_EQ(r["Datum"].toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(r["DatStr"].toString(), QStringLiteral("05.03.2024"));
    EXPECT_EQ(r["ObchPartn_FK"].toInt(), 7);
    EXPECT_EQ(year.value(QStringLiteral("SELECT num FROM (%1)").arg(sql.getTbDodacListMaxID().sql)).toInt(), 3);
}

// An existing note is updated, an empty value set to null; a note that is
// gone is not made again.
TEST_F(DeliveryOffsetsQueryTest, AnExistingNoteIsUpdatedNeverInserted)
{
    novy("DL-1", 7, "05.03.2024");
    year.exec(sql.getInsertIntoTbDodacList("1", "DL-1b", "8", "", "0002"));
    const QVariantMap r = year.rows(QStringLiteral("SELECT * FROM tbDodacList WHERE ID = 1")).value(0);
    EXPECT_EQ(r["Cislo"].toString(), QStringLiteral("DL-1b"));
    EXPECT_TRUE(r["Datum"].isNull());
    EXPECT_TRUE(r["DatStr"].isNull());
    EXPECT_THROW(year.exec(sql.getInsertIntoTbDodacList("5", "DL-5", "8", "", "")), db::Error);
    EXPECT_EQ(year.value(QStringLiteral("SELECT COUNT(*) FROM tbDodacList")).toInt(), 1);
}

// The list loader joins the partner: the note's ID is "ID", the partner's
// "ID_1"; with a last ID only the notes above it.
TEST_F(DeliveryOffsetsQueryTest, TheListLoaderNamesBothIds)
{
    for (const char* cislo : {"DL-1", "DL-2", "DL-3"})
        novy(cislo, QByteArray(cislo) == "DL-2" ? 8 : 7, "05.03.2024");
    const QList<QVariantMap> rows = year.rows(sql.getTbDodacieList(QString()));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1]["ID"].toInt(), 2);
    EXPECT_EQ(rows[1]["ID_1"].toInt(), 8);
    EXPECT_EQ(rows[1]["Nazov"].toString(), QStringLiteral("Beta"));
    EXPECT_EQ(rows[1]["Datum"].toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(rows[1]["DatStr"].toString(), QStringLiteral("05.03.2024"));
    EXPECT_EQ(ids(sql.getTbDodacieList(QStringLiteral("1"))), (QStringList{"2", "3"}));
    EXPECT_EQ(ids(sql.getTbDodacieListPriEdit(QStringLiteral("3"))), QStringList{"3"});
    EXPECT_EQ(ids(sql.getDodaciListTlac(QStringLiteral("2")), "DodacList_FK_PK"), QStringList{"2"});
    EXPECT_EQ(ids(sql.getDodaciListTlac(QStringLiteral("2")), "ID_1"), QStringList{"8"});
}

// Lines: saved new under the next ID, read by their note in ID order; the
// number is compared as typed when it is looked for in the other notes.
TEST_F(DeliveryOffsetsQueryTest, LinesAndNumbersOfNotes)
{
    novy("DL-O'1", 7, "05.03.2024");
    novy("DL-2", 7, "05.03.2024");
    for (const char* nazov : {"Klinec O'Brien", "Skoba"})
        year.exec(sql.getInsertIntoTbDodacListRozpis(QString(), "1", "K", QString::fromUtf8(nazov), "2.5", "ks",
                                                     "1.23456", "20", "0.62"));
    year.exec(sql.getInsertIntoTbDodacListRozpis(QString(), "2", "K", "Iný", "1", "ks", "", "", ""));
    EXPECT_EQ(ids(sql.getSelectFromTbDodacieListRozpisDodacList_FK_PK("1"), "Nazov"),
              (QStringList{"Klinec O'Brien", "Skoba"}));
    EXPECT_EQ(ids(sql.getTbDodacieListRozpisTlac("1")), (QStringList{"1", "2"}));
    EXPECT_EQ(year.value(QStringLiteral("SELECT JednotkovaCena FROM tbDodacListRozpis WHERE ID = 1")).toDouble(),
              1.23456);
    EXPECT_EQ(ids(sql.getTbDodacListByCislo(QStringLiteral("DL-O'1"), QStringLiteral("1"))), QStringList());
    EXPECT_EQ(ids(sql.getTbDodacListByCislo(QStringLiteral("DL-O'1"), QStringLiteral("2"))), QStringList{"1"});
    EXPECT_EQ(ids(sql.getTbDodacListByCislo(QStringLiteral("dl-o'1"), QStringLiteral("0"))), QStringList());
}

// A note or an offset goes with its lines; the others stay.
TEST_F(DeliveryOffsetsQueryTest, DeletingAHeaderDeletesItsLines)
{
    novy("DL-1", 7, "05.03.2024");
    novy("DL-2", 7, "05.03.2024");
    year.exec(sql.getInsertIntoTbDodacListRozpis(QString(), "1", "K", "A", "1", "ks", "", "", ""));
    year.exec(sql.getInsertIntoTbDodacListRozpis(QString(), "2", "K", "B", "1", "ks", "", "", ""));
    year.conn().runScript(sql.getDeleteTbDodacList(QStringLiteral("1")));
    EXPECT_EQ(ids({QStringLiteral("SELECT ID FROM tbDodacList"), {}, {}}), QStringList{"2"});
    EXPECT_EQ(ids({QStringLiteral("SELECT Nazov FROM tbDodacListRozpis"), {}, {}}, "Nazov"), QStringList{"B"});

    year.exec(sql.getInsertIntoTbVzajomZapoc(QString(), "VZ-1", "7", "05.03.2024", "10", "5"));
    year.exec(sql.getInsertIntoTbVzajomZapocRozpis(QString(), "1", "3", "51", "F'1", "05.03.2024", "123", "10",
                                                   "12"));
    year.exec(sql.getInsertIntoTbVzajomZapocRozpis(QString(), "1", "4", "50", "F2", "05.03.2024", "124", "5",
                                                   "6"));
    EXPECT_EQ(ids(sql.getSelectFromTbVzajomZapocRozpisByVzajomZapoc_FK_PK("1", "51"), "Cislo"), QStringList{"F'1"});
    EXPECT_EQ(ids(sql.getTbVzajomZapoc(QString()), "ID_1"), QStringList{"7"});
    year.conn().runScript(sql.getDeleteTbVzajomZapoc(QStringLiteral("1")));
    EXPECT_EQ(year.value(QStringLiteral("SELECT COUNT(*) FROM tbVzajomZapoc")).toInt(), 0);
    EXPECT_EQ(year.value(QStringLiteral("SELECT COUNT(*) FROM tbVzajomZapocRozpis")).toInt(), 0);
}

} // namespace
