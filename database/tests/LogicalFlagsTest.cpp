// Logical columns hold 0 or 1: what the catalogue saves with an empty flag,
// and a year file with NULL flags from older saves, read the same in the
// grids and in the values the database keeps.
#include "DataModuleTestSupport.h"

#include "DataModule_Ads.h"
#include "SQLCommandU.h"
#include "YearDbFixture.h"
#include "YearSchemaU.h"

namespace {

class LogicalFlagsTest : public testsupport::YearDbTest {
protected:
    void SetUp() override
    {
        year.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 3)"));
        for (int id : {901, 902}) {
            year.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, '000')"),
                      {id, QString::number(id - 590)});
            year.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) "
                                     "VALUES (?, ?, 'Účet', 'A')"),
                      {id, id});
        }
    }

    qint64 save(const QString& oldYear, const QString& ciastka)
    {
        const db::Statement st = CSQLCommand::instance().getInsertIntoUctovDennik(
            QString(), QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("05.03.2024"), QStringLiteral("Zápis"),
            QString(), QStringLiteral("901"), QStringLiteral("902"), QString(), ciastka, QString(), QString(),
            QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("0"), QStringLiteral("7"),
            oldYear);
        return year.rows(st).value(0).value(QStringLiteral("ID")).toLongLong();
    }

    QVariantList gridIds() { return year.column(CSQLCommand::instance().getUctovDennik2(QString(), QString()), QStringLiteral("ID")); }
};

TEST_F(LogicalFlagsTest, AnEntrySavedWithAnEmptyFlagIsInTheGridAndCountedOnce)
{
    struct Case {
        const char* name;
        QString oldYear;
        bool current; // in the grid and in the turnovers
    };
    const Case cases[] = {
        {"empty", QString(), true},
        {"False", QStringLiteral("False"), true},
        {"True: carried over", QStringLiteral("True"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        year.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        const double before = year.value(QStringLiteral("SELECT MaDatMar FROM tbUctOsnova WHERE ID = 901")).toDouble();
        const qint64 id = save(c.oldYear, QStringLiteral("12.50"));
        ASSERT_GT(id, 0);
        EXPECT_EQ(year.cell(QStringLiteral("tbUctovDennik"), id, QStringLiteral("OldYear")), QVariant(c.current ? 0 : 1));
        EXPECT_EQ(gridIds().contains(QVariant(id)), c.current);
        const double counted = c.current ? 12.5 : 0.0;
        EXPECT_DOUBLE_EQ(year.value(QStringLiteral("SELECT MaDatMar FROM tbUctOsnova WHERE ID = 901")).toDouble(),
                         before + counted);
        // Saved again with the flag still empty: still counted once.
        const double dal = year.value(QStringLiteral("SELECT DalMar FROM tbUctOsnova WHERE ID = 902")).toDouble();
        year.exec(CSQLCommand::instance().getInsertIntoUctovDennik(
            QString::number(id), QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("05.03.2024"),
            QStringLiteral("Opravený"), QString(), QStringLiteral("901"), QStringLiteral("902"), QString(),
            QStringLiteral("12.50"), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
            QString(), QStringLiteral("0"), QStringLiteral("7"), c.oldYear));
        EXPECT_DOUBLE_EQ(year.value(QStringLiteral("SELECT DalMar FROM tbUctOsnova WHERE ID = 902")).toDouble(), dal);
        EXPECT_EQ(gridIds().contains(QVariant(id)), c.current);
    }
}

// ---- The one-time fix at connect ------------------------------------------------

class YearConnectFlagsTest : public UsedYearDbTest {
protected:
    // NULLs left in the logical columns of every year table.
    int nullFlags()
    {
        db::Connection c(path, db::OpenMode::ReadWrite);
        int n = 0;
        for (const TableDef& t : yearschema::tableDefs())
            for (const ColumnDef& col : t.columns)
                if (col.kind == ColumnKind::Logical) {
                    db::Query q(c, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NULL")
                                       .arg(db::quoteIdentifier(t.name), db::quoteIdentifier(col.name)));
                    q.next();
                    n += q.value(0).toInt();
                }
        return n;
    }

};

TEST_F(YearConnectFlagsTest, NullFlagsAreSetToFalseAtConnectAndAHealthyFileIsNotWritten)
{
    const QByteArray healthy = fileHash(path);
    connectAndClose();
    EXPECT_EQ(fileHash(path), healthy);

    {
        db::Connection c(path, db::OpenMode::ReadWrite);
        c.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Ciastka, UctNaMesiac_FK, OldYear) VALUES (1, 5, 2, NULL);"
                              "INSERT INTO tbKnihFaktur (ID, DennikCislo, Storno, Zalohova, OldYear) "
                              "VALUES (1, 51, NULL, NULL, 0);"
                              "UPDATE tbSadzDph SET AktivInactiv = NULL;"));
    }
    ASSERT_GE(nullFlags(), 3);
    connectAndClose();
    EXPECT_EQ(nullFlags(), 0);

    // Fixed once: the next connect finds nothing to do.
    const QByteArray fixed = fileHash(path);
    connectAndClose();
    EXPECT_EQ(fileHash(path), fixed);
}

} // namespace
