#include "DbError.h"
#include "DbSnapshot.h"
#include "DbTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <ostream>
#include <sqlite3.h>

using db::Connection;
using db::OpenMode;

namespace {

QStringList listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SnapshotTest : public DbTest {
protected:
    // A WAL database whose committed rows still lie in its -wal, with an index
    // under the Slovak collation.
    Connection makeSource(int rows)
    {
        Connection c = create(QStringLiteral("zdroj.add"));
        c.exec(QStringLiteral("CREATE TABLE tbOrg (ID INTEGER PRIMARY KEY, Nazov TEXT);"
                              "CREATE INDEX ixNazov ON tbOrg (Nazov COLLATE SLOVAK);"));
        c.execute(db::Statement{QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                               "INSERT INTO tbOrg (Nazov) SELECT 'Čučoriedka ' || i FROM n"),
                                {rows},
                                {}});
        return c;
    }
};

enum class SourceState { OpenWithUncommittedWrite, Closed };

class SnapshotCopy : public SnapshotTest, public ::testing::WithParamInterface<SourceState> {};

TEST_P(SnapshotCopy, HoldsExactlyTheCommittedRowsInOneFile)
{
    Connection source = makeSource(300);
    Connection writer;
    if (GetParam() == SourceState::OpenWithUncommittedWrite) {
        ASSERT_GT(QFileInfo(file(QStringLiteral("zdroj.add-wal"))).size(), 0);
        writer.open(file(QStringLiteral("zdroj.add")));
        writer.exec(QStringLiteral("BEGIN IMMEDIATE; DELETE FROM tbOrg WHERE ID < 100;"
                                   "INSERT INTO tbOrg (Nazov) VALUES ('nepotvrdené');"));
    } else {
        source.close();
    }

    const QString target = file(QStringLiteral("kopia.add"));
    db::snapshotDatabase(file(QStringLiteral("zdroj.add")), target);

    const QStringList beside = listing(dir.path());
    EXPECT_TRUE(beside.contains(QStringLiteral("kopia.add")));
    for (const QString& name : beside)
        EXPECT_TRUE(name.startsWith(QStringLiteral("zdroj.add")) || name == QStringLiteral("kopia.add"))
            << name.toStdString();
    // Header bytes 18 and 19: 1 is the rollback journal, 2 would be WAL.
    const QByteArray header = readFile(target).left(20);
    ASSERT_EQ(header.size(), 20);
    EXPECT_EQ(header[18], 1);
    EXPECT_EQ(header[19], 1);

    Connection copy(target, OpenMode::ReadOnly);
    EXPECT_EQ(count(copy, QStringLiteral("tbOrg")), 300);
    EXPECT_EQ(scalar(copy, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(scalar(copy, QStringLiteral("SELECT count(*) FROM tbOrg WHERE Nazov = 'nepotvrdené'")).toInt(), 0);
    copy.close();
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-shm")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-journal")));
}

INSTANTIATE_TEST_SUITE_P(Db, SnapshotCopy,
                         ::testing::Values(SourceState::OpenWithUncommittedWrite, SourceState::Closed),
                         [](const auto& info) {
                             return info.param == SourceState::Closed ? std::string("SourceClosed")
                                                                      : std::string("SourceBeingWritten");
                         });

enum class Fault { ExistingTarget, DanglingLinkAtTarget, MissingSource, MissingTargetFolder, SourceNoDatabase };

struct FaultCase {
    const char* label;
    Fault fault;
    int primaryCode;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.label; }

class SnapshotRefusal : public SnapshotTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SnapshotRefusal, LeavesEverythingAsItWas)
{
    QString source = file(QStringLiteral("zdroj.add"));
    QString target = file(QStringLiteral("kopia.add"));
    makeSource(10).close();
    switch (GetParam().fault) {
    case Fault::ExistingTarget: {
        QFile existing(target);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("predošlá kópia");
        break;
    }
    case Fault::DanglingLinkAtTarget:
        ASSERT_TRUE(QFile::link(file(QStringLiteral("nikde")), target));
        break;
    case Fault::MissingSource:
        source = file(QStringLiteral("chyba.add"));
        break;
    case Fault::MissingTargetFolder:
        target = file(QStringLiteral("chyba/kopia.add"));
        break;
    case Fault::SourceNoDatabase: {
        source = file(QStringLiteral("text.add"));
        QFile text(source);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write(QByteArray(4096, 'x'));
        break;
    }
    }
    const QStringList before = listing(dir.path());
    const QByteArray targetBytes = readFile(target);

    try {
        db::snapshotDatabase(source, target);
        FAIL() << "copied";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.primaryCode(), GetParam().primaryCode) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(source) || e.message().contains(target)) << e.message().toStdString();
    }
    EXPECT_EQ(listing(dir.path()), before);
    EXPECT_EQ(readFile(target), targetBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Db, SnapshotRefusal,
    ::testing::Values(FaultCase{"ExistingTarget", Fault::ExistingTarget, SQLITE_CANTOPEN},
                      FaultCase{"DanglingLinkAtTarget", Fault::DanglingLinkAtTarget, SQLITE_CANTOPEN},
                      FaultCase{"MissingSource", Fault::MissingSource, SQLITE_CANTOPEN},
                      FaultCase{"MissingTargetFolder", Fault::MissingTargetFolder, SQLITE_CANTOPEN},
                      FaultCase{"SourceNoDatabase", Fault::SourceNoDatabase, SQLITE_NOTADB}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
