/*
 * Creates databases for several years and checks which VAT rates each one starts with. The first
 * creation also makes the year template in the temporary program folder; the last part adds a rate
 * to that template and expects a new year to take it over as it is.
 */
#include "ProgressCreateNewDBU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "TempProgramFolder.h"
#include "TemplateDatabaseU.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// "Sadzba/Typ=ID/AktivInactiv" of every rate of a year's database, by ID.
QStringList ratesOf(const QString& rok)
{
    db::Connection conn(CGlobalVar::instance().getYearDBFilePath(rok), db::OpenMode::ReadOnly);
    // The comparison gives 1 when Typ equals ID and 0 otherwise, so a rate of 23 with both equal
    // and active reads "23/1/1".
    db::Query q(conn, QStringLiteral("SELECT Sadzba, Typ = ID AS TypJeID, AktivInactiv FROM tbSadzDph ORDER BY ID"));
    QStringList out;
    while (q.next())
        out << QStringLiteral("%1/%2/%3").arg(QString::number(q.asDouble(0)), q.asString(1), q.asString(2));
    return out;
}

class CreateNewDBVatRates : public ::testing::Test {
protected:
    testsupport::TempProgramFolder folder;
    testsupport::CurrentFolder cwd{folder.path()};
    ui::ScriptedMessages scripted;

    void SetUp() override { CGlobalVar::instance().setTxtIco(QStringLiteral("12345678")); }
    void TearDown() override { CGlobalVar::instance().setTxtIco(QString()); }
};

} // namespace

TEST_F(CreateNewDBVatRates, ANewYearDatabaseGetsTheRatesOfItsYearUnlessTheTemplateHasRates)
{
    // Each year needs a database of its own, since an existing one is refused.
    const struct {
        const char* rok;
        QStringList expected;
    } cases[] = {
        {"2025", {"23/1/1", "19/1/1", "5/1/1", "0/1/1"}},
        {"2024", {"20/1/1", "10/1/1", "5/1/1", "0/1/1"}},
        {"2015", {"20/1/1", "10/1/1", "0/1/1"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.rok);
        ASSERT_TRUE(TProgressCreateNewDB::createDatabase(nullptr, QStringLiteral("UctDB"), QString::fromLatin1(k.rok)));
        EXPECT_EQ(ratesOf(QString::fromLatin1(k.rok)), k.expected);
    }

    // A template that brings rates of its own keeps them in the new year.
    {
        db::Connection tmpl(templatedb::yearTemplateFilePath());
        // Typ 9 differs from ID 5 on purpose: the row reads "21/0/1", which none of the rates
        // above can give.
        tmpl.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv)"
                                 " VALUES (5, 9, 'Vlastná', 21, 1)"));
        // Brings the row from the write-ahead log into the template file itself, which is what
        // gets copied.
        tmpl.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    ASSERT_TRUE(TProgressCreateNewDB::createDatabase(nullptr, QStringLiteral("UctDB"), QStringLiteral("2026")));
    // One row alone shows that no rates of the year were added beside the template's own.
    EXPECT_EQ(ratesOf(QStringLiteral("2026")), QStringList{QStringLiteral("21/0/1")});
    for (const ui::ShownMessage& m : scripted.shown())
        EXPECT_NE(m.kind, QStringLiteral("error")) << m.text.toStdString();
}
