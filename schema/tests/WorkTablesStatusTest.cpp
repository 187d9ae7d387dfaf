// The main window's two summaries and the statement rows of the settings.
#include "ControlTempTableU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "YearDbFixture.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

using Create = WorkTable* (WorkTablesStatus::*)(db::Connection&, QObject*, const QString&);
using Fill = void (WorkTablesStatus::*)(db::Query&, WorkTable*);

// Pairs one summary's creator, filler and updater with the Popis texts its three rows must carry,
// top to bottom. The members belong to WorkTablesStatus, a base of CControlTempTable, which is why
// `ctt.*s.fill` can call them on the singleton.
struct Summary {
    const char* name;
    Create create;
    Fill fill;
    Fill update;
    QStringList labels;
};

const Summary kSummaries[] = {
    {"receivables and payables", &WorkTablesStatus::CreateAdsTableStavPohlZavaz,
     &WorkTablesStatus::setAdsTableStavPohlZavaz, &WorkTablesStatus::updateAdsTableStavPohlZavaz,
     {"Stav pohľadávok", "Stav záväzkov", "Rozdiel"}},
    {"revenues and expenses", &WorkTablesStatus::CreateAdsTableVynosNaklad,
     &WorkTablesStatus::setAdsTableVynosNaklad, &WorkTablesStatus::updateAdsTableVynosNaklad,
     {"Výnosy", "Náklay", "Rozdiel"}},
};

class StatusTables : public ::testing::Test {
protected:
    // The summary query's two rows of Suma, positioned on the first as the
    // main window hands it over.
    db::Query amounts(const QVariant& first, const QVariant& second)
    {
        // Binding the amounts lets text, a number or null go through the same SQL. SQLite calls
        // the first column of VALUES column1, and the alias turns it into Suma.
        db::Query q(year.conn(), QStringLiteral("SELECT column1 AS Suma FROM (VALUES (?), (?))"));
        q.bindAll(QVariantList{first, second});
        q.next();
        return q;
    }

    // "Popis=Suma" of every row, in order.
    QStringList rows(const WorkTable& t)
    {
        // Rowid order keeps the comparison independent of how SQLite would otherwise return the
        // rows. A null Suma would show as nothing after the equals sign, unlike a stored 0.
        QStringList out;
        for (const QVariantMap& r : year.rows(QStringLiteral("SELECT * FROM ") + t.sqlName() + QStringLiteral(" ORDER BY rowid")))
            out << r.value("Popis").toString() + QLatin1Char('=') + r.value("Suma").toString();
        return out;
    }

    CControlTempTable& ctt = CControlTempTable::instance();
    testsupport::YearDb year;
    // Declared after `year`, so it is destroyed first: whatever is still parented to it goes while
    // the connection exists.
    QObject form;
};

TEST_F(StatusTables, ThreeRowsOfTwoAmountsAndTheirDifference)
{
    ui::ScriptedMessages scripted;
    struct Case {
        const char* name;
        QVariant first, second;
        QStringList sums;
    };
    // The difference comes from the amounts as given, not from the rounded ones: 100.004 and 50
    // are stored as 100 and 50, yet the third row is 50.004. Null and unreadable text count as
    // zero, hence 0 - 12.5 = -12.5.
    const Case cases[] = {
        {"no numbers give 0.00", QStringLiteral("abc"), QStringLiteral(""), {"0", "0", "0"}},
        {"null gives 0.00", QVariant(), 12.5, {"0", "12.5", "-12.5"}},
        {"amounts rounded, the difference not", 100.004, 50, {"100", "50", "50.004"}},
        {"amounts as text", QStringLiteral("100.004"), QStringLiteral("50"), {"100", "50", "50.004"}},
    };
    for (const Summary& s : kSummaries) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(s.name) + ": " + c.name);
            WorkTable* t = (ctt.*s.create)(year.conn(), &form, QStringLiteral("#TempSummary"));
            db::Query q = amounts(c.first, c.second);
            (ctt.*s.fill)(q, t);
            QStringList expected;
            for (int i = 0; i < 3; ++i)
                expected << s.labels[i] + QLatin1Char('=') + c.sums[i];
            EXPECT_EQ(rows(*t), expected);
            // Two decimals are a matter of display; the stored difference keeps 50.004.
            EXPECT_EQ(t->displayFormats().value(QStringLiteral("Suma")), QStringLiteral("#0.00"));
            // The next pass creates a table under the same name, so this object goes now and does
            // not wait for the form.
            delete t;
        }
    }
    EXPECT_TRUE(scripted.shown().isEmpty());
}

TEST_F(StatusTables, UpdaterRewritesTheAmountsAndWritesMissingRows)
{
    ui::ScriptedMessages scripted;
    for (const Summary& s : kSummaries) {
        SCOPED_TRACE(s.name);
        WorkTable* t = (ctt.*s.create)(year.conn(), &form, QStringLiteral("#TempSummary"));
        // An empty table, as the main window makes it: the three rows are written.
        db::Query first = amounts(10, 4);
        (ctt.*s.update)(first, t);
        EXPECT_EQ(rows(*t), (QStringList{s.labels[0] + "=10", s.labels[1] + "=4", s.labels[2] + "=6"}));
        // The labels stay, the amounts change in place.
        year.conn().exec(QStringLiteral("UPDATE ") + t->sqlName() + QStringLiteral(" SET Popis = 'x' || Popis"));
        // The x put before each label tells an update from a rewrite: rows deleted and inserted
        // again would come back without it.
        db::Query second = amounts(100.004, 50);
        (ctt.*s.update)(second, t);
        EXPECT_EQ(rows(*t), (QStringList{"x" + s.labels[0] + "=100", "x" + s.labels[1] + "=50",
                                         "x" + s.labels[2] + "=50.004"}));
        // A query not stepped yet is read from its first row.
        db::Query fresh(year.conn(), QStringLiteral("SELECT 7 AS Suma UNION ALL SELECT 2"));
        (ctt.*s.update)(fresh, t);
        // The third row is 7 - 2 = 5; had the updater stepped past the first row of the unstepped
        // query, the 7 would be lost.
        EXPECT_EQ(rows(*t).last(), "x" + s.labels[2] + "=5");
        delete t;
    }
    EXPECT_TRUE(scripted.shown().isEmpty());
}

// A null table makes both methods fail, but they report it differently: the filler throws a
// PlainException naming the method, while the updater shows an error box and returns normally.
TEST_F(StatusTables, FailuresOfTheFillerAndTheUpdater)
{
    ui::ScriptedMessages scripted;
    db::Query q = amounts(1, 2);
    try {
        ctt.setAdsTableStavPohlZavaz(q, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const platform::PlainException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("CControlTempTable.setAdsTableStavPohlZavaz "));
    }
    ctt.updateAdsTableVynosNaklad(q, nullptr);
    // Stops the test here if no box was shown, since first() needs a non-empty list.
    ASSERT_EQ(scripted.shown().size(), 1);
    EXPECT_EQ(scripted.shown().first().kind, "ErrorBox");
    EXPECT_TRUE(scripted.shown().first().text.startsWith(QStringLiteral("CControlTempTable.updateAdsTableVynosNaklad>> ")));
}

TEST_F(StatusTables, StatementRowsContinueFromTheQuerysCurrentRow)
{
    ui::ScriptedMessages scripted;
    year.exec(QStringLiteral("INSERT INTO tbVykaz (ID, VykazZnak, Text, RiadokCislo, PridelenieSUAU) VALUES"
                             " (1, 'SVH', 'Spolu majetok', '001', '311'), (2, 'SVH', 'Pohľadávky', '002', '311,315'),"
                             " (3, 'VZS', 'Tržby', '01', '601-604')"));
    WorkTable* t = ctt.CreateAdsTableSuvaha(year.conn(), &form, CGlobalVar::instance().getTempSuvahaAdsTableName());
    QStringList layout;
    for (const WorkColumn& c : t->columns())
        layout << c.name + QLatin1Char(':') + QString::number(c.type) + QLatin1Char(':') + QString::number(c.width);
    EXPECT_EQ(layout, (QStringList{"ID:1:0", "Text:0:200", "RiadokCislo:0:3", "PridelenieSUAU:0:300"}));
    EXPECT_TRUE(t->displayFormats().isEmpty());

    // The filter leaves rows 1 and 2 of the three inserted. Two calls of next() put the query on
    // ID 2, and the filler begins with the current row, so one row is written; a rewind to the
    // first would give two.
    db::Query ds = sqlcmd::openQuery(year.conn(), CSQLCommand::instance().getTbVykazByVykazZnak(QStringLiteral("SVH")));
    ds.next();
    ds.next(); // past the first row: that one is missed
    ctt.setAdsTableSuvaha(ds, t);
    const QList<QVariantMap> r = year.rows(QStringLiteral("SELECT * FROM ") + t->sqlName());
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].value("ID"), QVariant(2LL));
    EXPECT_EQ(r[0].value("Text"), "Pohľadávky");
    EXPECT_EQ(r[0].value("RiadokCislo"), "002");
    EXPECT_EQ(r[0].value("PridelenieSUAU"), "311,315");
    EXPECT_TRUE(scripted.shown().isEmpty());
}

} // namespace
