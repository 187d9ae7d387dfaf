// Which offset a journal entry posts: the triggers mark a set-off with the
// oldest offset that holds both its invoices and has them left to post when
// it is written, a correction keeps the mark while it keeps the invoices,
// and an older file gets the column and the triggers once, its own set-offs
// left unmarked.
#include "YearSchemaTestSupport.h"

#include "ZapoctyDennikaU.h"

#include <QMap>

#include <functional>
#include <ostream>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class ZapoctyDennikaTest : public YearDbTest {
public:
    void SetUp() override
    {
        YearDbTest::SetUp();
        invoice(1, 51, 100); // issued
        invoice(2, 50, 100); // received, in the offsets
        invoice(3, 50, 100); // received, in none
        zapocet(1, 40);
        zapocet(2, 60);
    }
    // An offset setting off invoice 1 against invoice 2.
    void zapocet(int id, double suma, const QVariant& datum = QVariant())
    {
        exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo, ObchPartn_FK, Datum, SumPoh, SumZav)"
                            " VALUES (?, ?, 1, ?, ?, ?)"),
             {id, QString::number(id), datum, suma, suma});
        exec(QStringLiteral("INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo, Zapocitane)"
                            " VALUES (?, ?, 1, 51, ?), (?, ?, 2, 50, ?)"),
             {2 * id - 1, id, suma, 2 * id, id, suma});
    }
    // A set-off of received invoice prijata against issued invoice 1.
    void zaznam(int id, int prijata, double suma, int cezKniha = 21, int oldYear = 0)
    {
        exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, FaktKnih, Fakt_FK, Pr_FaktKnih,"
                            " Pr_Fakt_FK, Ciastka, CezKniha, OldYear) VALUES (?, 21, ?, '2024-03-10', 50, ?, 51, 1, ?, ?, ?)"),
             {id, id, prijata, suma, cezKniha, oldYear});
    }
    // The file as the program made it before it recorded the marks.
    void starsiSubor()
    {
        for (const char* sql : {"DROP TRIGGER trg_tbUctovDennik_zapocet_ins", "DROP TRIGGER trg_tbUctovDennik_zapocet_upd",
                                "DROP TRIGGER trg_tbVzajomZapoc_zapocet_del", "DROP INDEX ix_tbUctovDennik_VzajomZapoc_FK",
                                "DROP INDEX ix_tbVzajomZapocRozpis_Fakt_FK",
                                "DROP INDEX ix_tbVzajomZapocRozpis_VzajomZapoc_FK_PK",
                                "ALTER TABLE tbUctovDennik DROP COLUMN VzajomZapoc_FK"})
            exec(QString::fromLatin1(sql));
        ASSERT_FALSE(zapoctydennika::maZnacky(conn));
    }
    // What the offsets set off of invoice 1 and have not posted, in cents.
    double nezauctovane1()
    {
        return number(QStringLiteral("SELECT %1 FROM tbKnihFaktur kf WHERE kf.ID = 1")
                          .arg(zapoctydennika::nezauctovaneSql(QStringLiteral("kf"), QStringLiteral("NULL"))));
    }
    // The triggers and indexes of the marks the file holds.
    int objektyZnaciek()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('index', 'trigger')"
                                     " AND name IN ('trg_tbUctovDennik_zapocet_ins',"
                                     " 'trg_tbUctovDennik_zapocet_upd', 'trg_tbVzajomZapoc_zapocet_del',"
                                     " 'ix_tbUctovDennik_VzajomZapoc_FK', 'ix_tbVzajomZapocRozpis_Fakt_FK',"
                                     " 'ix_tbVzajomZapocRozpis_VzajomZapoc_FK_PK')"))
            .toInt();
    }
    // The entries' offsets by ID, "-" for none.
    QString znacky()
    {
        return scalar(QStringLiteral("SELECT group_concat(coalesce(VzajomZapoc_FK, '-'), ' ') FROM"
                                     " (SELECT VzajomZapoc_FK FROM tbUctovDennik ORDER BY ID)"))
            .toString();
    }
};

TEST_F(ZapoctyDennikaTest, ASetOffPostsTheOldestOffsetWithBothInvoicesLeftToPost)
{
    const struct {
        const char* name;
        std::function<void(ZapoctyDennikaTest&)> krok;
        const char* znacky;
    } kroky[] = {
        {"offset 1", [](auto& t) { t.zaznam(1, 2, 30); }, "1"},
        {"offset 1 has 10 left", [](auto& t) { t.zaznam(2, 2, 30); }, "1 1"},
        {"offset 2 once 1 is posted", [](auto& t) { t.zaznam(3, 2, 60); }, "1 1 2"},
        {"nothing left to post", [](auto& t) { t.zaznam(4, 2, 10); }, "1 1 2 -"},
        {"an invoice no offset holds", [](auto& t) { t.zaznam(5, 3, 10); }, "1 1 2 - -"},
        {"made through the invoice book", [](auto& t) { t.zaznam(6, 2, 10, 51); }, "1 1 2 - - -"},
        {"a re-save naming the same documents keeps its mark",
         [](auto& t) { t.exec(QStringLiteral("UPDATE tbUctovDennik SET Popis = 'x', Fakt_FK = 2 WHERE ID = 1")); },
         "1 1 2 - - -"},
        {"a posting deleted leaves room for the next change",
         [](auto& t) {
             t.exec(QStringLiteral("DELETE FROM tbUctovDennik WHERE ID = 2"));
             t.exec(QStringLiteral("UPDATE tbUctovDennik SET Fakt_FK = 2 WHERE ID = 5"));
         },
         "1 2 - 1 -"},
        {"an offset deleted is forgotten",
         [](auto& t) { t.exec(QStringLiteral("DELETE FROM tbVzajomZapoc WHERE ID = 1")); }, "- 2 - - -"},
    };
    for (const auto& k : kroky) {
        SCOPED_TRACE(k.name);
        k.krok(*this);
        EXPECT_EQ(znacky(), QString::fromLatin1(k.znacky));
    }
}

// What the offsets set off of invoice 1 and have not posted: the rest of
// each, never below nothing; the one left out does not count.
TEST_F(ZapoctyDennikaTest, WhatTheOffsetsHaveNotPostedYet)
{
    const auto nezauctovane = [this](const char* okrem) {
        return number(QStringLiteral("SELECT %1 FROM tbKnihFaktur kf WHERE kf.ID = 1")
                          .arg(zapoctydennika::nezauctovaneSql(QStringLiteral("kf"), QLatin1String(okrem))));
    };
    EXPECT_EQ(nezauctovane("NULL"), 10000);
    EXPECT_EQ(nezauctovane("2"), 4000);
    zaznam(1, 2, 30);
    EXPECT_EQ(nezauctovane("NULL"), 7000);
    zaznam(2, 2, 10);
    EXPECT_EQ(nezauctovane("NULL"), 6000);
    EXPECT_EQ(nezauctovane("1"), 6000);
    EXPECT_EQ(nezauctovane("2"), 0);
    zaznam(3, 2, 70);
    EXPECT_EQ(nezauctovane("NULL"), 0);
}

// An older file gets the column, its triggers and indexes in one step, once;
// the set-offs already booked stay their own, the ones written since are
// marked by the triggers.
TEST_F(ZapoctyDennikaTest, AnOlderFileGetsTheMarksOnce)
{
    starsiSubor();
    // Saved on a day before the entries were written.
    exec(QStringLiteral("UPDATE tbVzajomZapoc SET Datum = '2024-01-02'"));
    zaznam(1, 2, 40);
    zaznam(2, 2, 60);
    zaznam(3, 2, 10);
    zaznam(4, 3, 10);

    // As a connect runs them: the indexes first, which leave the column's own to this.
    yearschema::doplnitIndexy(conn);
    EXPECT_TRUE(yearschema::doplnitZapoctyDennika(conn));
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // The file cannot tell that they came after the offsets: they post none.
    EXPECT_EQ(znacky(), QStringLiteral("- - - -"));
    EXPECT_EQ(objektyZnaciek(), 6);
    EXPECT_FALSE(yearschema::doplnitZapoctyDennika(conn));
    exec(QStringLiteral("DELETE FROM tbUctovDennik WHERE ID = 2"));
    zaznam(5, 2, 10);
    EXPECT_EQ(znacky(), QStringLiteral("- - - 1"));

    // The update tool makes the program's triggers anew without these: the
    // next connect gives them back and leaves the marks as they are.
    for (const char* sql : {"DROP TRIGGER trg_tbUctovDennik_zapocet_ins", "DROP TRIGGER trg_tbUctovDennik_zapocet_upd",
                            "DROP TRIGGER trg_tbVzajomZapoc_zapocet_del"})
        exec(QString::fromLatin1(sql));
    EXPECT_TRUE(yearschema::doplnitZapoctyDennika(conn));
    EXPECT_EQ(znacky(), QStringLiteral("- - - 1"));
    zaznam(6, 2, 50);
    EXPECT_EQ(znacky(), QStringLiteral("- - - 1 1"));
}

// The order: a set-off booked before any offset, an offset of the
// same invoices, corrections. An entry keeps its meaning while it keeps its
// invoices; one whose invoices change, or that becomes a set-off, is judged
// as a new one; what is carried over from the year before posts nothing.
TEST_F(ZapoctyDennikaTest, AnEntryKeepsItsMarkWhileItKeepsItsInvoices)
{
    exec(QStringLiteral("DELETE FROM tbVzajomZapoc"));
    exec(QStringLiteral("DELETE FROM tbVzajomZapocRozpis"));
    const struct {
        const char* name;
        std::function<void(ZapoctyDennikaTest&)> krok;
        const char* znacky;
        double nezauctovane; // of invoice 1, in cents
    } kroky[] = {
        {"a set-off before any offset is one of its own", [](auto& t) { t.zaznam(1, 2, 40); }, "-", 0},
        {"an offset of the rest saved later", [](auto& t) { t.zapocet(3, 60); }, "-", 6000},
        {"corrected as the journal's editor writes it",
         [](auto& t) {
             t.exec(QStringLiteral("UPDATE tbUctovDennik SET Popis = 'Oprava', Ciastka = 40, FaktKnih = 50,"
                                   " Fakt_FK = 2, Pr_FaktKnih = 51, Pr_Fakt_FK = 1, CezKniha = 0, OldYear = 0"
                                   " WHERE ID = 1"));
         },
         "-", 6000},
        {"corrected as the multiple edit writes it",
         [](auto& t) {
             t.exec(QStringLiteral("UPDATE tbUctovDennik SET Popis = 'Oprava 2', Ciastka = 40, FaktKnih = 50,"
                                   " Fakt_FK = 2, Pr_FaktKnih = 51, Pr_Fakt_FK = 1 WHERE ID IN (1)"));
         },
         "-", 6000},
        {"a set-off after the offset posts it", [](auto& t) { t.zaznam(2, 2, 50); }, "- 3", 1000},
        {"its invoices changed: judged again",
         [](auto& t) { t.exec(QStringLiteral("UPDATE tbUctovDennik SET Fakt_FK = 3 WHERE ID = 2")); }, "- -", 6000},
        {"back on the offset's invoices: judged as a new one",
         [](auto& t) { t.exec(QStringLiteral("UPDATE tbUctovDennik SET Fakt_FK = 2 WHERE ID = 2")); }, "- 3", 1000},
        {"made through an invoice book: no set-off",
         [](auto& t) { t.exec(QStringLiteral("UPDATE tbUctovDennik SET CezKniha = 51 WHERE ID = 2")); }, "- -", 6000},
        {"a set-off again",
         [](auto& t) { t.exec(QStringLiteral("UPDATE tbUctovDennik SET CezKniha = 0 WHERE ID = 2")); }, "- 3", 1000},
        {"carried over from the year before",
         [](auto& t) { t.exec(QStringLiteral("UPDATE tbUctovDennik SET OldYear = 1 WHERE ID = 2")); }, "- -", 6000},
        {"a carried set-off written", [](auto& t) { t.zaznam(3, 2, 50, 0, 1); }, "- - -", 6000},
    };
    for (const auto& k : kroky) {
        SCOPED_TRACE(k.name);
        k.krok(*this);
        EXPECT_EQ(znacky(), QString::fromLatin1(k.znacky));
        EXPECT_EQ(nezauctovane1(), k.nezauctovane);
    }
}

// One entry of 100.00 posting two offsets of a pair (60.00 and 40.00 of
// invoices of 100.00): what it posts beyond the first counts towards the
// second, so that nothing of either is left to count beside it.
TEST_F(ZapoctyDennikaTest, AnEntryPostingTwoOffsetsCountsAgainstBoth)
{
    const zapoctydennika::Zaznam novy{0, 50, 2, 51, 1, 21, 100};
    EXPECT_EQ(zapoctydennika::nezauctovane(conn, 51, 1, novy), 0);
    EXPECT_EQ(zapoctydennika::nezauctovane(conn, 50, 2, novy), 0);
    // A smaller one leaves the rest of both.
    const zapoctydennika::Zaznam mensi{0, 50, 2, 51, 1, 21, 30};
    EXPECT_EQ(zapoctydennika::nezauctovane(conn, 51, 1, mensi), 7000);
    zaznam(1, 2, 100);
    EXPECT_EQ(znacky(), QStringLiteral("1"));
    EXPECT_EQ(nezauctovane1(), 0);
    // The edited entry counts once.
    EXPECT_EQ(zapoctydennika::nezauctovane(conn, 51, 1, {1, 50, 2, 51, 1, 0, 100}), 0);
    EXPECT_EQ(zapoctydennika::nezauctovane(conn, 51, 1, {1, 50, 2, 51, 1, 0, 90}), 1000);
}

// An older file records an entry's last write and an offset's day (its
// first save, in the open month), never when an entry was first written: no
// entry can be shown to have come after an offset, whatever the days say.
// Every set-off stays one of its own, so each offset still counts whole
// beside it and a further set-off of the invoices is asked about rather
// than let through; what is written after the upgrade is marked as ever.
TEST_F(ZapoctyDennikaTest, AnOlderFileLeavesEntriesOfAnUnknownOrderTheirOwn)
{
    const struct {
        const char* name;
        QVariant datumZapoctu; // of offset 3 (60.00)
        QVariant zapisany;     // the entry's last write
    } pripady[] = {
        {"offset without a date", QVariant(), QStringLiteral("2024-03-06 10:00:00.000")},
        {"offset of the entry's day", QStringLiteral("2024-03-06"), QStringLiteral("2024-03-06 23:59:00.000")},
        {"entry without its day", QStringLiteral("2024-03-05"), QVariant()},
        {"offset of an earlier day", QStringLiteral("2024-03-05"), QStringLiteral("2024-03-06 00:01:00.000")},
        {"entry of an earlier day", QStringLiteral("2024-03-07"), QStringLiteral("2024-03-06 10:00:00.000")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.name);
        exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        exec(QStringLiteral("DELETE FROM tbVzajomZapoc"));
        exec(QStringLiteral("DELETE FROM tbVzajomZapocRozpis"));
        zapocet(3, 60, p.datumZapoctu);
        starsiSubor();
        zaznam(1, 2, 50);
        exec(QStringLiteral("UPDATE tbUctovDennik SET ModifyDate = ? WHERE ID = 1"), {p.zapisany});
        yearschema::doplnitIndexy(conn);
        EXPECT_TRUE(yearschema::doplnitZapoctyDennika(conn));
        EXPECT_EQ(znacky(), QStringLiteral("-"));
        EXPECT_EQ(nezauctovane1(), 6000);
        // Written after the upgrade, a set-off posts the offset.
        zaznam(2, 2, 20);
        EXPECT_EQ(znacky(), QStringLiteral("- 3"));
        EXPECT_EQ(nezauctovane1(), 4000);
    }
}

// A set-off booked in the journal before the offset (10.03: 40.00 of the
// pair of 100.00) and corrected after the offset was saved (its 60.00 on
// 12.03; the entry last written 14.03): the older file does not say that
// the entry was there first, yet it is no posting of the offset. Unmarked,
// it is paid 40.00 beside the offset's whole 60.00: nothing of either
// invoice is left for another set-off, never 140.00 of 100.00.
TEST_F(ZapoctyDennikaTest, AnOlderFilesCorrectedJournalFirstSetOffLeavesNothingOpen)
{
    exec(QStringLiteral("DELETE FROM tbVzajomZapoc"));
    exec(QStringLiteral("DELETE FROM tbVzajomZapocRozpis"));
    starsiSubor();
    zaznam(1, 2, 40);
    zapocet(3, 60, QStringLiteral("2024-03-12"));
    exec(QStringLiteral("UPDATE tbUctovDennik SET Popis = 'Oprava', ModifyDate = '2024-03-14 09:00:00.000'"
                        " WHERE ID = 1"));
    yearschema::doplnitIndexy(conn);
    EXPECT_TRUE(yearschema::doplnitZapoctyDennika(conn));
    EXPECT_EQ(znacky(), QStringLiteral("-"));
    for (int faktura : {1, 2}) {
        SCOPED_TRACE(faktura);
        const double uhrada = number(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = %1").arg(faktura));
        const double nezauctovane = number(QStringLiteral("SELECT %1 FROM tbKnihFaktur kf WHERE kf.ID = %2")
                                               .arg(zapoctydennika::nezauctovaneSql(QStringLiteral("kf"),
                                                                                    QStringLiteral("NULL")))
                                               .arg(faktura));
        EXPECT_DOUBLE_EQ(uhrada, 40);
        EXPECT_DOUBLE_EQ(nezauctovane, 6000);
        // The invoice's 100.00 less what is paid and what the offsets hold.
        EXPECT_DOUBLE_EQ(10000 - uhrada * 100 - nezauctovane, 0);
    }
}

// A correction that keeps an entry's invoices keeps its mark by the rule
// the journal's prediction reads: a set-off of its own stays one though an
// offset of its invoices has been saved since, in the prediction before
// the write and in the mark the write leaves.
TEST_F(ZapoctyDennikaTest, ACorrectionKeepsItsMarkInTheTriggerAsInThePrediction)
{
    exec(QStringLiteral("DELETE FROM tbVzajomZapoc"));
    exec(QStringLiteral("DELETE FROM tbVzajomZapocRozpis"));
    zaznam(1, 2, 40);
    zapocet(3, 60);
    ASSERT_EQ(znacky(), QStringLiteral("-"));
    const zapoctydennika::Zaznam oprava{1, 50, 2, 51, 1, 21, 45};
    EXPECT_EQ(zapoctydennika::nezauctovane(conn, 51, 1, oprava), 6000);
    EXPECT_EQ(zapoctydennika::nezauctovane(conn, 50, 2, oprava), 6000);
    for (const char* sql : {"UPDATE tbUctovDennik SET Ciastka = 45, FaktKnih = 50, Fakt_FK = 2, Pr_FaktKnih = 51,"
                            " Pr_Fakt_FK = 1, CezKniha = 21, OldYear = 0 WHERE ID = 1",
                            "UPDATE tbUctovDennik SET CezKniha = 0 WHERE ID = 1"}) {
        SCOPED_TRACE(sql);
        exec(QString::fromLatin1(sql));
        EXPECT_EQ(znacky(), QStringLiteral("-"));
        EXPECT_EQ(nezauctovane1(), 6000);
    }
    // Named anew, it is judged as a new one, in both.
    const zapoctydennika::Zaznam nova{1, 50, 3, 51, 1, 0, 45};
    EXPECT_EQ(zapoctydennika::nezauctovane(conn, 51, 1, nova), 6000);
    exec(QStringLiteral("UPDATE tbUctovDennik SET Fakt_FK = 3 WHERE ID = 1"));
    const zapoctydennika::Zaznam spat{1, 50, 2, 51, 1, 0, 45};
    EXPECT_EQ(zapoctydennika::nezauctovane(conn, 51, 1, spat), 1500);
    exec(QStringLiteral("UPDATE tbUctovDennik SET Fakt_FK = 2 WHERE ID = 1"));
    EXPECT_EQ(znacky(), QStringLiteral("3"));
    EXPECT_EQ(nezauctovane1(), 1500);
}

// A step of the upgrade that fails leaves nothing of the upgrade behind:
// no column, no trigger, no index; the next connect tries it whole again.
TEST_F(ZapoctyDennikaTest, AFailedUpgradeLeavesTheFileAsItWas)
{
    starsiSubor();
    exec(QStringLiteral("UPDATE tbVzajomZapoc SET Datum = '2024-01-02'"));
    zaznam(1, 2, 40);
    // A table under the name of an index the upgrade makes: its last step fails.
    exec(QStringLiteral("CREATE TABLE ix_tbVzajomZapocRozpis_Fakt_FK (a)"));
    EXPECT_THROW(yearschema::doplnitZapoctyDennika(conn), db::Error);
    EXPECT_FALSE(zapoctydennika::maZnacky(conn));
    EXPECT_EQ(objektyZnaciek(), 0);

    exec(QStringLiteral("DROP TABLE ix_tbVzajomZapocRozpis_Fakt_FK"));
    EXPECT_TRUE(yearschema::doplnitZapoctyDennika(conn));
    EXPECT_EQ(znacky(), QStringLiteral("-"));
    EXPECT_EQ(objektyZnaciek(), 6);
}

// A file whose triggers an earlier version made gets this program's ones,
// and the marks those left on carried entries go; the others stay. A
// current file is only read.
TEST_F(ZapoctyDennikaTest, EarlierTriggersAreMadeAnew)
{
    exec(QStringLiteral("DROP TRIGGER trg_tbUctovDennik_zapocet_ins"));
    exec(QStringLiteral("CREATE TRIGGER trg_tbUctovDennik_zapocet_ins AFTER INSERT ON tbUctovDennik FOR EACH ROW"
                        " WHEN NEW.VzajomZapoc_FK IS NULL AND NEW.FaktKnih = 50 AND NEW.Pr_FaktKnih = 51"
                        " BEGIN UPDATE tbUctovDennik SET VzajomZapoc_FK = %1 WHERE ID = NEW.ID; END")
             .arg(zapoctydennika::zapocetZaznamuSql(QStringLiteral("NEW.ID"), QStringLiteral("NEW.Fakt_FK"),
                                                    QStringLiteral("NEW.Pr_Fakt_FK"))));
    zaznam(1, 2, 30);
    zaznam(2, 2, 5, 0, 1);
    ASSERT_EQ(znacky(), QStringLiteral("1 1"));

    EXPECT_TRUE(yearschema::doplnitZapoctyDennika(conn));
    EXPECT_EQ(znacky(), QStringLiteral("1 -"));
    zaznam(3, 2, 5, 0, 1);
    EXPECT_EQ(znacky(), QStringLiteral("1 - -"));

    const qint64 zmeny = scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
    const QVariant verzia = scalar(QStringLiteral("PRAGMA schema_version"));
    EXPECT_FALSE(yearschema::doplnitZapoctyDennika(conn));
    EXPECT_EQ(scalar(QStringLiteral("SELECT total_changes()")).toLongLong(), zmeny);
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA schema_version")), verzia);
}

} // namespace
