// Which invoices a reminder is offered, as the catalogue's statements and the
// work tables give them.
#include "UpomienkyTestSupport.h"

#include "ControlTempTableU.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "QueryPlan.h"

#include <QMap>
#include <QObject>
#include <QRegularExpression>
#include <QPointer>

#include <iostream>

using upomienky::Faktura;

namespace {

const char* const kIco = "00001234";

class UpomienkyPonukaTest : public upomienky::UpomienkyTest {
protected:
    void SetUp() override
    {
        UpomienkyTest::SetUp();
        for (const Faktura& f : {
                 Faktura{101, "2401", 1, 100, "2024-03-13"},          // due yesterday
                 Faktura{102, "2402", 1, 100, "2024-03-14"},          // due today
                 Faktura{103, "2403", 1, 100, "2024-03-01", 51, 1},   // cancelled
                 Faktura{104, "2404", 1, 100, "2024-03-01", 51, 0, 1}, // advance
                 Faktura{105, "2405", 1, 100, "2024-03-01"},          // paid in full
                 Faktura{106, "2406", 1, 120, "2024-03-01"},          // paid in part
                 Faktura{107, "2407", 1, 100, "2024-03-01"},          // on another partner's reminder
                 Faktura{108, "2408", 1, 50, "2024-03-01", 53},       // credit note
                 Faktura{201, "2501", 2, 100, "2024-03-01"},          // another partner's
             })
            faktura(f);
        platba(1, 105, 100);
        platba(2, 106, 30);
        upomienka(QStringLiteral("Beta 1"), 1, "11111111", {{QStringLiteral("2407"), QString()}});
    }

    QStringList prvaNova()
    {
        QStringList p = ponuka(CSQLCommand::instance().getUlozenePredosleAnoveUpomByObchPartAUpomCisl(
            QString::fromLatin1(kIco), QStringLiteral("0"), QStringLiteral("1")));
        p.sort();
        return p;
    }
    QStringList dalsia(int predosle)
    {
        QStringList p = ponuka(CSQLCommand::instance().getUlozeneUpomByObchPartAUpomCisl(QString::fromLatin1(kIco),
                                                                                       QString::number(predosle)));
        p.sort();
        return p;
    }
};

TEST_F(UpomienkyPonukaTest, AFirstReminderIsOfferedTheOverdueUnpaidInvoicesOnNoReminder)
{
    // Due yesterday in, today out; cancelled, advance and paid out; on a
    // reminder of anybody out; the credit note in.
    EXPECT_EQ(prvaNova(), (QStringList{"2401", "2406", "2408"}));

    // An invoice on any reminder is no longer free.
    upomienka(QStringLiteral("Alfa 1"), 1, kIco, {{QStringLiteral("2406"), QString()}});
    EXPECT_EQ(prvaNova(), (QStringList{"2401", "2408"}));
}

TEST_F(UpomienkyPonukaTest, ASecondReminderTakesOverTheUnpaidInvoicesOfFirstRemindersOnce)
{
    const int prva = upomienka(QStringLiteral("Alfa O'Neil 1"), 1, kIco,
                               {{QStringLiteral("2401"), QString()},
                                {QStringLiteral("2405"), QString()},
                                {QStringLiteral("2406"), QString()},
                                {QStringLiteral("2408"), QString()}});
    // Paid since and the credit note stay behind; the amounts are the current ones.
    EXPECT_EQ(dalsia(1), (QStringList{"2401@Alfa O'Neil 1", "2406@Alfa O'Neil 1"}));
    const QList<QVariantMap> riadky = [&] {
        QList<QVariantMap> out;
        db::Query q = sqlcmd::openQuery(db.conn(), CSQLCommand::instance().getUlozeneUpomByObchPartAUpomCisl(
                                                       QString::fromLatin1(kIco), QStringLiteral("1")));
        while (q.next())
            out.append({{"Cislo", q.asString(QStringLiteral("Cislo"))},
                        {"Uhrada", q.asDouble(QStringLiteral("Uhrada"))},
                        {"ID", q.asInt(QStringLiteral("ID"))}});
        return out;
    }();
    for (const QVariantMap& r : riadky) {
        EXPECT_EQ(r.value("ID").toInt(), prva);
        EXPECT_DOUBLE_EQ(r.value("Uhrada").toDouble(), r.value("Cislo") == QLatin1String("2406") ? 30.0 : 0.0);
    }

    // Saved as the second reminder, the first counts as taken over.
    upomienka(QStringLiteral("Alfa 2"), 2, kIco,
              {{QStringLiteral("2401"), QStringLiteral("Alfa O'Neil 1")},
               {QStringLiteral("2406"), QStringLiteral("Alfa O'Neil 1")}});
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tbUpomFakt WHERE AddedFromUpomID = ?"), {prva}).toInt(), 2);
    EXPECT_TRUE(dalsia(1).isEmpty());
    EXPECT_EQ(dalsia(2), (QStringList{"2401@Alfa 2", "2406@Alfa 2"}));
}

TEST_F(UpomienkyPonukaTest, AReminderNumberedZeroFeedsTheFirstReminderWithItsUnpaidInvoices)
{
    upomienka(QStringLiteral("Nulta"), 0, kIco,
              {{QStringLiteral("2401"), QString()}, {QStringLiteral("2405"), QString()}});
    // 2405 is paid since: it is not offered again.
    EXPECT_EQ(prvaNova(), (QStringList{"2401@Nulta", "2406", "2408"}));
}

TEST_F(UpomienkyPonukaTest, AReminderSavedFromItsOwnOfferIsNotLinkedToItself)
{
    const int prva = upomienka(QStringLiteral("Alfa 1"), 1, kIco, {{QStringLiteral("2401"), QString()}});
    QStringList vlastna = ponuka(CSQLCommand::instance().getUlozeneUpomAVolnePoSplatnostiNeuhradeneFakturyByObchPart(
        QString::fromLatin1(kIco), QStringLiteral("1"), QStringLiteral("1"), QString::number(prva)));
    vlastna.sort();
    EXPECT_EQ(vlastna, (QStringList{"2401@Alfa 1", "2406", "2408"}));

    // Saved again with the rows of its own offer: the same row, no link.
    const CSQLCommand& sql = CSQLCommand::instance();
    for (const char* cislo : {"2401", "2406"})
        db.conn().execute(sql.getInsertIntoTbUpomFakt(QString::number(prva), QLatin1String(cislo),
                                                      QStringLiteral("120"), QStringLiteral("30"), QString(),
                                                      QStringLiteral("2024-03-01"), QString(),
                                                      QStringLiteral("Alfa 1")));
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tbUpomFakt WHERE UpomID_FK = ?"), {prva}).toInt(), 2);
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tbUpomFakt WHERE AddedFromUpomID IS NOT NULL")).toInt(), 0);
    EXPECT_EQ(db.value(QStringLiteral("SELECT FaktSumSDph || '/' || FaktUhrada || '/' || FaktDatSplStr FROM tbUpomFakt"
                                      " WHERE UpomID_FK = ? AND FaktCislo = '2401'"),
                       {prva})
                  .toString(),
              QStringLiteral("120.0/30.0/01.03.2024"));
    // So a second reminder can still take its invoices.
    EXPECT_EQ(dalsia(1), (QStringList{"2401@Alfa 1", "2406@Alfa 1"}));
}

// An invoice and a credit note of one number are two documents: a reminder
// of one says nothing of the other.
TEST_F(UpomienkyPonukaTest, AnInvoiceAndACreditNoteOfOneNumberAreRemindedApart)
{
    faktura({109, "2410", 1, 100, "2024-03-01"});
    faktura({110, "2410", 1, 40, "2024-03-01", 53});
    const CSQLCommand& sql = CSQLCommand::instance();
    // A reminder's row of a document as the editor saves it: with its ID.
    const auto pripomenut = [&](const QString& nazov, int cislo, int doklad, const QString& odkial) {
        const int id = upomienka(nazov, cislo, kIco, {});
        db.conn().execute(sql.getInsertIntoTbUpomFakt(QString::number(id), QStringLiteral("2410"),
                                                      QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("2410"),
                                                      QStringLiteral("2024-03-01"), QString(), odkial,
                                                      QString::number(doklad)));
        return id;
    };
    // The documents of number 2410 a statement offers, by ID.
    const auto doklady = [&](const db::Statement& st) {
        QStringList out;
        db::Query q = sqlcmd::openQuery(db.conn(), st);
        while (q.next())
            if (q.asString(QStringLiteral("Cislo")) == QLatin1String("2410"))
                out << q.asString(QStringLiteral("Fakt_FK")) + QLatin1Char('@') + q.asString(QStringLiteral("Nazov"));
        out.sort();
        return out;
    };
    const db::Statement prva =
        sql.getUlozenePredosleAnoveUpomByObchPartAUpomCisl(QString::fromLatin1(kIco), QStringLiteral("0"),
                                                           QStringLiteral("1"));
    EXPECT_EQ(doklady(prva), (QStringList{"109@", "110@"}));

    // The credit note reminded: the invoice is still free.
    pripomenut(QStringLiteral("Dobropis 1"), 1, 110, QString());
    EXPECT_EQ(doklady(prva), QStringList{"109@"});
    EXPECT_EQ(doklady(sql.getPoSplatnostiNeuhradeneFakturyByObchByID2(QStringLiteral("109,110"))),
              (QStringList{"109@", "110@Dobropis 1"}));

    // The invoice reminded too: nothing of the number is free, and a second
    // reminder takes over the invoice with its own amounts.
    pripomenut(QStringLiteral("Faktúra 1"), 1, 109, QString());
    EXPECT_EQ(doklady(prva), QStringList());
    EXPECT_EQ(doklady(sql.getUlozeneUpomByObchPartAUpomCisl(QString::fromLatin1(kIco), QStringLiteral("1"))),
              QStringList{"109@Faktúra 1"});
    db::Query q = sqlcmd::openQuery(db.conn(), sql.getUlozeneUpomByObchPartAUpomCisl(QString::fromLatin1(kIco),
                                                                                     QStringLiteral("1")));
    while (q.next())
        if (q.asString(QStringLiteral("Cislo")) == QLatin1String("2410"))
            EXPECT_DOUBLE_EQ(q.asDouble(QStringLiteral("SumSDph")), 100);
    EXPECT_EQ(doklady(sql.getPoSplatnostiNeuhradeneFakturyByObchByID2(QStringLiteral("109,110"))),
              (QStringList{"109@Faktúra 1", "110@Dobropis 1"}));
}

TEST_F(UpomienkyPonukaTest, TheInvoiceBookCaseNamesTheLatestReminderOfTheInvoice)
{
    upomienka(QStringLiteral("Alfa 1"), 1, kIco, {{QStringLiteral("2401"), QString()}});
    upomienka(QStringLiteral("Alfa 2"), 2, kIco, {{QStringLiteral("2401"), QStringLiteral("Alfa 1")}});
    EXPECT_EQ(ponuka(CSQLCommand::instance().getPoSplatnostiNeuhradeneFakturyByObchByID2(QStringLiteral("101,105"))),
              (QStringList{"2401@Alfa 2", "2405"}));
}

TEST_F(UpomienkyPonukaTest, TheDebtIsSummedOnlyOverAFullFill)
{
    db::Connection& conn = db.conn();
    CControlTempTable& ctt = CControlTempTable::instance();
    QObject owner;
    const struct {
        const char* name;
        QString sql;
        double dlh; // added to 5.0
        bool ok;
    } cases[] = {
        {"the offer", {}, 5.0 + 100 + 90 + 50, true},
        // A source without the reminder's name fails on its first row.
        {"a broken source", QStringLiteral("SELECT ID, Cislo, SumSDph, 0 AS Uhrada, VarSymb, DatumSplat, CisloDokladu"
                                           " FROM tbKnihFaktur"),
         5.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkTable* t = ctt.CreateAdsTableFakturaUpomienka(conn, &owner, worktable::stampedName(QStringLiteral("#up")));
        double dlh = 5.0;
        db::Query q = c.sql.isEmpty()
                          ? sqlcmd::openQuery(conn, CSQLCommand::instance().getUlozenePredosleAnoveUpomByObchPartAUpomCisl(
                                                        QString::fromLatin1(kIco), QStringLiteral("0"), QStringLiteral("1")))
                          : db::Query(conn, c.sql);
        EXPECT_EQ(ctt.setAdsTableFakturaUpomienkaByUpomID(QStringLiteral("7"), q, t, dlh), c.ok);
        EXPECT_DOUBLE_EQ(dlh, c.dlh);
        EXPECT_EQ(t->exists(), c.ok);
        if (c.ok)
            EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(DISTINCT UpomID_FK) FROM %1").arg(t->sqlName())).toString(),
                      QStringLiteral("7"));
        EXPECT_EQ(kody(), c.ok ? QStringList() : QStringList{QStringLiteral("???")});
    }
}

} // namespace

namespace {

// Every statement that reads or deletes reminders or their rows finds them
// through an index: no plain scan, none repeated for each row of another
// table, no index SQLite has to build for one run (a year holds thousands of
// reminders).
TEST_F(UpomienkyPonukaTest, EveryReminderStatementFindsItsRowsThroughAnIndex)
{
    const CSQLCommand& sql = CSQLCommand::instance();
    const QString ico = QString::fromLatin1(kIco);
    const struct {
        const char* name;
        db::Statement st;
    } cases[] = {
        {"the offer of a first reminder", sql.getUlozenePredosleAnoveUpomByObchPartAUpomCisl(ico, "0", "1")},
        {"the offer of a later reminder", sql.getUlozeneUpomByObchPartAUpomCisl(ico, "1")},
        {"the offer of a saved reminder", sql.getUlozeneUpomAVolnePoSplatnostiNeuhradeneFakturyByObchPart(ico, "1", "1", "1")},
        {"the offer from the invoice book", sql.getPoSplatnostiNeuhradeneFakturyByObchByID2("101,102")},
        {"the opening", sql.getTbUpomFakt("1")},
        {"the print", sql.getTlacUponienka("1")},
        {"a row deleted", sql.getDeleteFromTbUpomFaktBy("1", "2401")},
        {"the rows deleted", sql.getDeleteFromTbUpomFaktByUpomID_FK("1")},
    };
    // "SCAN d" alone is the list of IDs given.
    static const QRegularExpression scan(QStringLiteral("^SCAN (tbUpomFakt|u|upfk|up)( |$)|^SCAN d "));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = testsupport::planText(testsupport::queryPlan(db.conn(), c.st));
        EXPECT_EQ(testsupport::slowPlanSteps(db.conn(), c.st, scan), QStringList()) << text.toStdString();
        if (qEnvironmentVariableIsSet("PLANY"))
            std::cout << c.name << ": " << text.toStdString() << "\n";
    }
}

} // namespace
