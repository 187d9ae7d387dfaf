// Whether another connection has a database file open: a connection of this
// process or of another one (db_holder), idle, reading or writing. The
// probe never costs the holder anything: its write still lands.
#include "DbFileUse.h"
#include "DbHolder.h"
#include "DbTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using db::Connection;

namespace {

class FileUseTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        path = file(QStringLiteral("book.add"));
        Connection c(path, db::OpenMode::Create);
        c.exec(QStringLiteral("CREATE TABLE Data (ID INTEGER PRIMARY KEY, Txt TEXT);"
                              "INSERT INTO Data VALUES (1, 'prvý')"));
    }

    qint64 rows(const QString& where = QStringLiteral("1"))
    {
        Connection c(path);
        return scalar(c, QStringLiteral("SELECT count(*) FROM Data WHERE ") + where).toLongLong();
    }

    QString path;
};

TEST_F(FileUseTest, FilesNobodyHoldsAreFree)
{
    EXPECT_FALSE(db::isFileInUse(file(QStringLiteral("missing.add"))));
    QFile text(file(QStringLiteral("note.add")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Toto nie je databáza.\r\n");
    text.close();
    EXPECT_FALSE(db::isFileInUse(text.fileName()));
    EXPECT_FALSE(db::isFileInUse(dir.path()));

    // A free database is left as a last connection leaves it: nothing beside
    // it, its rows whole.
    EXPECT_FALSE(db::isFileInUse(path));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-shm")));
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(db::isFileInUse(path));
}

struct Holding {
    const char* name;
    std::function<void(Connection&)> begin; // on the holder's open connection
};

void PrintTo(const Holding& h, std::ostream* os)
{
    *os << h.name;
}

class FileUseHeldTest : public FileUseTest, public ::testing::WithParamInterface<Holding> {};

// Another connection of this process: found while it is open, whatever it
// does; it goes on undisturbed, and its write lands.
TEST_P(FileUseHeldTest, AnotherConnectionOfThisProcess)
{
    {
        Connection holder(path);
        GetParam().begin(holder);
        EXPECT_TRUE(db::isFileInUse(path));
        EXPECT_TRUE(db::isFileInUse(path));
        if (holder.inTransaction())
            holder.exec(QStringLiteral("INSERT INTO Data VALUES (3, 'po skúške'); COMMIT"));
        else
            holder.exec(QStringLiteral("INSERT INTO Data VALUES (3, 'po skúške')"));
        EXPECT_TRUE(db::isFileInUse(path));
    }
    EXPECT_FALSE(db::isFileInUse(path));
    EXPECT_EQ(rows(QStringLiteral("ID = 3")), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Holders, FileUseHeldTest,
    ::testing::Values(Holding{"Idle", [](Connection&) {}},
                      Holding{"Reading",
                              [](Connection& c) {
                                  c.exec(QStringLiteral("BEGIN"));
                                  db::Query q(c, QStringLiteral("SELECT count(*) FROM Data"));
                                  ASSERT_TRUE(q.next());
                              }},
                      Holding{"Writing",
                              [](Connection& c) {
                                  c.exec(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO Data VALUES (2, 'druhý')"));
                              }}),
    [](const ::testing::TestParamInfo<Holding>& info) { return std::string(info.param.name); });

// Another process, as another copy of the program: found while it holds the
// file open, idle or inside a write; its commit and later saves land in the
// file a new connection reads.
TEST_F(FileUseTest, AnotherProcess)
{
    testsupport::DbHolder other(QStringLiteral(DB_HOLDER_PATH));
    ASSERT_EQ(other.start(path), QStringLiteral("open"));
    EXPECT_TRUE(db::isFileInUse(path));
    ASSERT_EQ(other.run(QStringLiteral("BEGIN IMMEDIATE")), QStringLiteral("ok"));
    ASSERT_EQ(other.run(QStringLiteral("INSERT INTO Data VALUES (2, 'druhý')")), QStringLiteral("ok"));
    EXPECT_TRUE(db::isFileInUse(path));
    EXPECT_EQ(other.run(QStringLiteral("COMMIT")), QStringLiteral("ok"));
    EXPECT_EQ(other.run(QStringLiteral("INSERT INTO Data VALUES (3, 'neskôr')")), QStringLiteral("ok"));
    EXPECT_TRUE(db::isFileInUse(path));
    EXPECT_EQ(rows(QStringLiteral("ID IN (2, 3)")), 2);
    ASSERT_TRUE(other.finish());
    EXPECT_FALSE(db::isFileInUse(path));
    EXPECT_EQ(rows(QStringLiteral("ID IN (2, 3)")), 2);
}

} // namespace
