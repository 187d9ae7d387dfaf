// Which offset a journal entry posts: the triggers mark a set-off with the
// oldest offset that holds both its invoices and has them left to post, and
// an older file gets the marks once.
#include "YearSchemaTestSupport.h"

#include "ZapoctyDennikaU.h"

#include <functional>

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
    void zapocet(int id, double suma)
    {
        exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo, ObchPartn_FK, SumPoh, SumZav) VALUES (?, ?, 1, ?, ?)"),
             {id, QString::number(id), suma, suma});
        exec(QStringLiteral("INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo, Zapocitane)"
                            " VALUES (?, ?, 1, 51, ?), (?, ?, 2, 50, ?)"),
             {2 * id - 1, id, suma, 2 * id, id, suma});
    }
    // A set-off of received invoice prijata against issued invoice 1.
    void zaznam(int id, int prijata, double suma, int cezKniha = 21)
    {
        exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, FaktKnih, Fakt_FK, Pr_FaktKnih,"
                            " Pr_Fakt_FK, Ciastka, CezKniha, OldYear) VALUES (?, 21, ?, '2024-03-10', 50, ?, 51, 1, ?, ?, 0)"),
             {id, id, prijata, suma, cezKniha});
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

// An older file gets the column, its triggers and indexes in one step, and
// the set-offs already booked are marked once in the order they were entered.
TEST_F(ZapoctyDennikaTest, AnOlderFileGetsTheMarksOnce)
{
    for (const char* sql : {"DROP TRIGGER trg_tbUctovDennik_zapocet_ins", "DROP TRIGGER trg_tbUctovDennik_zapocet_upd",
                            "DROP TRIGGER trg_tbVzajomZapoc_zapocet_del", "DROP INDEX ix_tbUctovDennik_VzajomZapoc_FK",
                            "DROP INDEX ix_tbVzajomZapocRozpis_Fakt_FK",
                            "DROP INDEX ix_tbVzajomZapocRozpis_VzajomZapoc_FK_PK",
                            "ALTER TABLE tbUctovDennik DROP COLUMN VzajomZapoc_FK"})
        exec(QString::fromLatin1(sql));
    ASSERT_FALSE(zapoctydennika::maZnacky(conn));
    zaznam(1, 2, 40);
    zaznam(2, 2, 60);
    zaznam(3, 2, 10);
    zaznam(4, 3, 10);

    // As a connect runs them: the indexes first, which leave the column's own to this.
    yearschema::doplnitIndexy(conn);
    EXPECT_TRUE(yearschema::doplnitZapoctyDennika(conn));
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(znacky(), QStringLiteral("1 2 - -"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('trg_tbUctovDennik_zapocet_ins',"
                                    " 'trg_tbUctovDennik_zapocet_upd', 'trg_tbVzajomZapoc_zapocet_del',"
                                    " 'ix_tbUctovDennik_VzajomZapoc_FK', 'ix_tbVzajomZapocRozpis_Fakt_FK',"
                                    " 'ix_tbVzajomZapocRozpis_VzajomZapoc_FK_PK')"))
                  .toInt(),
              6);
    EXPECT_FALSE(yearschema::doplnitZapoctyDennika(conn));
    exec(QStringLiteral("DELETE FROM tbUctovDennik WHERE ID = 2"));
    zaznam(5, 2, 10);
    EXPECT_EQ(znacky(), QStringLiteral("1 - - 2"));

    // The update tool makes the program's triggers anew without these: the
    // next connect gives them back and leaves the marks as they are.
    for (const char* sql : {"DROP TRIGGER trg_tbUctovDennik_zapocet_ins", "DROP TRIGGER trg_tbUctovDennik_zapocet_upd",
                            "DROP TRIGGER trg_tbVzajomZapoc_zapocet_del"})
        exec(QString::fromLatin1(sql));
    EXPECT_TRUE(yearschema::doplnitZapoctyDennika(conn));
    EXPECT_EQ(znacky(), QStringLiteral("1 - - 2"));
    zaznam(6, 2, 50);
    EXPECT_EQ(znacky(), QStringLiteral("1 - - 2 2"));
}

} // namespace
