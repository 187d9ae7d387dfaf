// The invoice-related accounts (tbUctySuvisiacKnihFakt) of a year database:
// a file made before they were seeded gets them at connect, a file that has
// any is left as it is.
#include "DataModuleTestSupport.h"

#include "DataModule_Ads.h"
#include "DataModuleSupport.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "YearSchemaU.h"

namespace {

// The helpers open a connection of their own for the length of one call, so none is left open when
// connectAndClose() or fileHash() works on the file.
class InvoiceAccountsSeedTest : public UsedYearDbTest {
protected:
    void exec(const QString& sql)
    {
        db::Connection c(path, db::OpenMode::ReadWrite);
        c.exec(sql);
    }

    // "Su/Au" of every row, ordered; a null Au shows as "<null>".
    QStringList accounts()
    {
        // Read-only, because a test calls this between taking a file's hash and comparing it.
        db::Connection c(path, db::OpenMode::ReadOnly);
        // The third column tells a null Au from an empty one: ('325', NULL) reads "325/<null>",
        // ('311', '') reads "311/".
        db::Query q(c, QStringLiteral("SELECT Su, Au, Au IS NULL FROM tbUctySuvisiacKnihFakt ORDER BY Su, Au"));
        QStringList out;
        while (q.next())
            out << q.asString(0) + QLatin1Char('/') + (q.asBool(2) ? QStringLiteral("<null>") : q.asString(1));
        return out;
    }

};

// Su with an empty Au, in the order accounts() sorts them.
const QStringList kSeeded{QStringLiteral("311/"), QStringLiteral("321/")};

} // namespace

TEST_F(InvoiceAccountsSeedTest, ANewYearDatabaseHasBothAccountsWithAnyAnalyticAccount)
{
    EXPECT_EQ(accounts(), kSeeded);
}

TEST_F(InvoiceAccountsSeedTest, AnOlderDatabaseWithAnEmptyTableGetsThemAtConnectOnce)
{
    // SetUp has already connected the file, so the rows are taken out again to get the state of an
    // older one.
    exec(QStringLiteral("DELETE FROM tbUctySuvisiacKnihFakt"));
    ASSERT_TRUE(accounts().isEmpty());
    connectAndClose();
    EXPECT_EQ(accounts(), kSeeded);

    // Filled once: the next connect writes nothing.
    const QByteArray filled = fileHash(path);
    connectAndClose();
    EXPECT_EQ(fileHash(path), filled);
    EXPECT_EQ(accounts(), kSeeded);
}

TEST_F(InvoiceAccountsSeedTest, ADatabaseThatHasRowsIsLeftUnchangedByTheConnect)
{
    // The cases run one after another on the same file and leave 311/, then 311/100, then
    // 325/<null>.
    const QString cases[] = {
        QStringLiteral("DELETE FROM tbUctySuvisiacKnihFakt WHERE Su = '321'"),
        QStringLiteral("DELETE FROM tbUctySuvisiacKnihFakt; INSERT INTO tbUctySuvisiacKnihFakt (Su, Au) VALUES ('311', '100')"),
        QStringLiteral("DELETE FROM tbUctySuvisiacKnihFakt; INSERT INTO tbUctySuvisiacKnihFakt (Su, Au) VALUES ('325', NULL)"),
    };
    for (const QString& change : cases) {
        SCOPED_TRACE(change.toStdString());
        exec(change);
        connectAndClose(); // settles the WAL of the change
        const QStringList before = accounts();
        const QByteArray bytes = fileHash(path);
        connectAndClose();
        EXPECT_EQ(accounts(), before);
        EXPECT_EQ(fileHash(path), bytes);
    }
    // The loop leaves 325/<null>, which goes here; a single 311/ must be enough to keep 321 from
    // being added.
    exec(QStringLiteral("DELETE FROM tbUctySuvisiacKnihFakt WHERE Su <> '311'; INSERT INTO tbUctySuvisiacKnihFakt (Su, Au) VALUES ('311', '')"));
    connectAndClose();
    EXPECT_EQ(accounts(), QStringList{QStringLiteral("311/")});
}

TEST_F(InvoiceAccountsSeedTest, TheFillWritesOnlyAnEmptyTableAndSkipsAFileWithoutIt)
{
    db::Connection c(path, db::OpenMode::ReadWrite);
    // The result is the number of rows added: 0 here, as the new file has its two accounts.
    EXPECT_EQ(datamodule::doplnitUctySuvisiacKnihFakt(c), 0);
    c.exec(QStringLiteral("DELETE FROM tbUctySuvisiacKnihFakt"));
    EXPECT_EQ(datamodule::doplnitUctySuvisiacKnihFakt(c), 2);
    EXPECT_EQ(datamodule::doplnitUctySuvisiacKnihFakt(c), 0);
    EXPECT_FALSE(c.inTransaction());

    // Inside the caller's transaction it is part of it.
    c.exec(QStringLiteral("DELETE FROM tbUctySuvisiacKnihFakt"));
    {
        db::Transaction tx(c);
        // A commit inside the call would let the two rows survive the rollback, and the count
        // below would be 2.
        EXPECT_EQ(datamodule::doplnitUctySuvisiacKnihFakt(c), 2);
        tx.rollback();
    }
    {
        // The block ends this query before the DROP TABLE, which SQLite refuses while a statement
        // is still reading the table.
        db::Query count(c, QStringLiteral("SELECT count(*) FROM tbUctySuvisiacKnihFakt"));
        ASSERT_TRUE(count.next());
        EXPECT_EQ(count.asInt(0), 0);
    }

    c.exec(QStringLiteral("DROP TABLE tbUctySuvisiacKnihFakt"));
    EXPECT_EQ(datamodule::doplnitUctySuvisiacKnihFakt(c), 0);
}
