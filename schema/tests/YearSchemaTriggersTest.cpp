/*
 * Checks what the year database keeps up to date by itself when rows are written: change stamps,
 * synchronisation records, the month of an entry, the month turnovers of accounts and the paid
 * amount of invoices. The fixtures build on one another, adding first readers for stamps, then
 * three accounts, then invoices. The table-driven tests run their cases in one database and clear
 * the journal before each case. The last two tests compare the stored values with recompute, which
 * derives them from the journal alone, once after random work and once after each step of a fixed
 * sequence.
 */
#include "YearSchemaTestSupport.h"

#include "ServiceU.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <map>
#include <random>

namespace {

// A stamp long past. It is compared as text, which follows time order because the year comes first
// and the fields have fixed widths.
const QString kOld = QStringLiteral("2000-01-01 00:00:00.000");

class YearSchemaTriggersTest : public YearDbTest {
public:
    // A missing row or a NULL stamp gives an empty string, which is not greater than kOld, so the
    // checks for a new stamp fail on it.
    QString stamp(const QString& table, int id)
    {
        return scalar(QStringLiteral("SELECT ModifyDate FROM %1 WHERE ID = ?").arg(table), {id}).toString();
    }
    // Reads one column of a table's record. The table's name is a bound value here, while the
    // column and the record table become part of the SQL text.
    QVariant synch(const char* column, const QString& table, const char* synchTable = "SynchTables")
    {
        return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE tbName = ?")
                          .arg(QLatin1String(column), QLatin1String(synchTable)),
                      {table});
    }
    // Sets the time in both record tables back, so that a value above kOld afterwards must come
    // from the statement under test. It leaves lstId alone.
    void ageSynch(const QString& table)
    {
        exec(QStringLiteral("UPDATE SynchTables SET lstModNum = ? WHERE tbName = ?"), {kOld, table});
        exec(QStringLiteral("UPDATE DeleteSynchTables SET lstModNum = ? WHERE tbName = ?"), {kOld, table});
    }
};

// ---- Change stamps and synchronisation records ------------------------------

TEST_F(YearSchemaTriggersTest, ChangeStampAndSynchronisationRecordsFollowEveryChange)
{
    // The three flags say which of the mechanisms a table has; a check is skipped where its flag
    // is false, so a false flag does not assert that the mechanism is absent.
    struct Case {
        const char* table;
        const char* insert; // "(ID, <column>) VALUES (?, ?)"
        bool stamped;
        bool synched;
        bool deleteSynched;
    };
    // The list covers tables with a stamp and a record, with a delete record as well, with a
    // record but no stamp, and with a stamp but no record.
    const std::vector<Case> cases = {
        {"tbHospStred", "(ID, Kod) VALUES (?, ?)", true, true, false},
        {"tbUctovDennik", "(ID, Popis) VALUES (?, ?)", true, true, true},
        {"tbObchPart", "(ID, Nazov) VALUES (?, ?)", true, true, true},
        {"tbKonSymb", "(ID, KonSymb) VALUES (?, ?)", false, true, false},
        {"tbJednotkyPreRozpis", "(ID, NazovPolozky) VALUES (?, ?)", false, true, false},
        {"tbSKNace", "(ID, Code) VALUES (?, ?)", true, false, false},
        {"tbRozpisDPH", "(ID, Popis) VALUES (?, ?)", true, false, false},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromLatin1(c.table);
        SCOPED_TRACE(c.table);
        // The new database may already hold rows in these tables, so the test counts from the
        // highest ID. With base 0 the rows get 5 and 9, and lstId has to go 9, 5, 0; the gap shows
        // that it is an ID and not a row count.
        const int base = scalar(QStringLiteral("SELECT coalesce(MAX(ID), 0) FROM ") + t).toInt();
        ageSynch(t);
        exec(QStringLiteral("INSERT INTO %1 %2").arg(t, QLatin1String(c.insert)), {base + 5, QStringLiteral("a")});
        exec(QStringLiteral("INSERT INTO %1 %2").arg(t, QLatin1String(c.insert)), {base + 9, QStringLiteral("b")});
        if (c.stamped)
            EXPECT_GT(stamp(t, base + 5), kOld);
        if (c.synched) {
            EXPECT_EQ(synch("lstId", t).toInt(), base + 9);
            EXPECT_GT(synch("lstModNum", t).toString(), kOld);
        }

        // An update is stamped; a written ModifyDate is kept as written.
        if (c.stamped) {
            // This also puts the old value in place that the next update has to replace.
            exec(QStringLiteral("UPDATE %1 SET ModifyDate = ? WHERE ID = ?").arg(t), {kOld, base + 5});
            EXPECT_EQ(stamp(t, base + 5), kOld);
        }
        // Needed again here, because the inserts and the update above may have renewed the record
        // already.
        ageSynch(t);
        // Setting ID to itself changes no value, yet the update still has to renew the stamp and
        // the record.
        exec(QStringLiteral("UPDATE %1 SET ID = ID WHERE ID = ?").arg(t), {base + 5});
        if (c.stamped)
            EXPECT_GT(stamp(t, base + 5), kOld);
        if (c.synched)
            EXPECT_GT(synch("lstModNum", t).toString(), kOld);

        // A delete brings lstId down to the highest ID left.
        ageSynch(t);
        exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(t), {base + 9});
        if (c.synched)
            EXPECT_EQ(synch("lstId", t).toInt(), base + 5);
        if (c.deleteSynched)
            EXPECT_GT(synch("lstModNum", t, "DeleteSynchTables").toString(), kOld);
        // Removes what the test added and nothing below it, so lstId must return to the value from
        // before the inserts.
        exec(QStringLiteral("DELETE FROM %1 WHERE ID > ?").arg(t), {base});
        if (c.synched)
            EXPECT_EQ(synch("lstId", t).toInt(), base);
    }
    // The empty table reads 0.
    exec(QStringLiteral("DELETE FROM tbHospStred"));
    EXPECT_EQ(synch("lstId", QStringLiteral("tbHospStred")).toInt(), 0);
}

// ---- Month stamp --------------------------------------------------------------

TEST_F(YearSchemaTriggersTest, MonthStampIsFilledOnlyWhenMissing)
{
    const std::vector<std::pair<const char*, const char*>> tables = {
        {"tbUctovDennik", "Popis"}, {"tbKnihFaktur", "Popis"}, {"tbPokladna", "Ucel"}};
    for (const auto& [table, textColumn] : tables) {
        const QString t = QString::fromLatin1(table);
        const QString col = QString::fromLatin1(textColumn);
        SCOPED_TRACE(table);
        const auto month = [&](int id) {
            return scalar(QStringLiteral("SELECT UctNaMesiac_FK FROM %1 WHERE ID = ?").arg(t), {id});
        };
        // With month 3 open, row 1 is saved without a month and gets 3, while row 2 brings its own
        // 7 and keeps it.
        openMonth(3);
        exec(QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (1, 'x')").arg(t, col));
        exec(QStringLiteral("INSERT INTO %1 (ID, %2, UctNaMesiac_FK) VALUES (2, 'x', 7)").arg(t, col));
        EXPECT_EQ(month(1).toInt(), 3);
        EXPECT_EQ(month(2).toInt(), 7);

        // Saved again while month 5 is open: the row stays in its month.
        openMonth(5);
        exec(QStringLiteral("UPDATE %1 SET %2 = 'y' WHERE ID IN (1, 2)").arg(t, col));
        EXPECT_EQ(month(1).toInt(), 3);
        EXPECT_EQ(month(2).toInt(), 7);
        // A month written by the program wins; a cleared one is filled again.
        exec(QStringLiteral("UPDATE %1 SET UctNaMesiac_FK = 9 WHERE ID = 1").arg(t));
        EXPECT_EQ(month(1).toInt(), 9);
        // Row 2 gets 5, the month open now, and not the 7 it had before.
        exec(QStringLiteral("UPDATE %1 SET UctNaMesiac_FK = NULL WHERE ID = 2").arg(t));
        EXPECT_EQ(month(2).toInt(), 5);

        // No open month: the row keeps no month rather than a wrong one, and
        // is not written a second time for nothing.
        exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = 0"));
        exec(QStringLiteral("CREATE TEMP TABLE rewrites (n INTEGER)"));
        // Triggers that update the row from within the insert fire this one as well, so a count of
        // 0 shows that neither the month nor the stamp was written again after the insert.
        exec(QStringLiteral("CREATE TEMP TRIGGER count_rewrites AFTER UPDATE OF UctNaMesiac_FK, ModifyDate ON main.%1 "
                            "BEGIN INSERT INTO rewrites VALUES (1); END")
                 .arg(t));
        exec(QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (3, 'x')").arg(t, col));
        EXPECT_TRUE(month(3).isNull());
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM temp.rewrites")).toInt(), 0);
        // The loop creates the same names again for the next table, so both must be gone by then.
        exec(QStringLiteral("DROP TRIGGER temp.count_rewrites"));
        exec(QStringLiteral("DROP TABLE temp.rewrites"));
    }
}

// ---- Month turnovers ----------------------------------------------------------

class TurnoverTest : public YearSchemaTriggersTest {
public:
    // The base SetUp has to run first, since account writes through the open connection.
    void SetUp() override
    {
        YearSchemaTriggersTest::SetUp();
        // The choice of accounts matters to the payment tests as well: recompute counts 311 and
        // 221 as settlement accounts and 602 as none.
        account(1, QStringLiteral("311"));
        account(2, QStringLiteral("602"));
        account(3, QStringLiteral("221"));
    }
};

TEST_F(TurnoverTest, JournalChangesMoveTheMonthTurnovers)
{
    struct Expect {
        int account;
        const char* column;
        double value;
    };
    struct Case {
        const char* name;
        // The case gets the fixture as an argument and does all its writing through the fixture's
        // public helpers.
        std::function<void(TurnoverTest&)> run;
        std::vector<Expect> expected; // every other month column of the three accounts is 0
    };
    // Posts to the debit of account 1 and the credit of account 2. An invalid month is bound as
    // NULL and leaves the choice to the database.
    const auto post = [](TurnoverTest& t, int id, double amount, const QVariant& month, bool oldYear = false) {
        Entry e;
        e.id = id;
        e.debit = 1;
        e.credit = 2;
        e.ciastka = amount;
        e.mesiac = month;
        e.oldYear = oldYear;
        t.entry(e);
    };
    const std::vector<Case> cases = {
        {"posting in month 2", [&](TurnoverTest& t) { post(t, 1, 100, 2); },
         {{1, "MaDatFeb", 100}, {2, "DalFeb", 100}}},
        {"without a month: the open one", [&](TurnoverTest& t) { t.openMonth(3); post(t, 1, 100, QVariant()); },
         {{1, "MaDatMar", 100}, {2, "DalMar", 100}}},
        {"moved to another month",
         [&](TurnoverTest& t) {
             post(t, 1, 100, 2);
             // The 100 must leave February as well as arrive in May: the February columns are not
             // in the expected list and so have to read 0.
             t.exec(QStringLiteral("UPDATE tbUctovDennik SET UctNaMesiac_FK = 5 WHERE ID = 1"));
         },
         {{1, "MaDatMaj", 100}, {2, "DalMaj", 100}}},
        {"moved to another account",
         [&](TurnoverTest& t) {
             post(t, 1, 100, 2);
             // Only the debit side moves. Account 1 goes back to 0 in MaDatFeb, and account 2
             // keeps its 100 in DalFeb.
             t.exec(QStringLiteral("UPDATE tbUctovDennik SET Uct_UctOsn_FK = 3 WHERE ID = 1"));
         },
         {{3, "MaDatFeb", 100}, {2, "DalFeb", 100}}},
        {"amount changed",
         [&](TurnoverTest& t) {
             post(t, 1, 100, 2);
             post(t, 2, 10, 2);
             // The total has to follow the difference: 100 + 10 becomes 40.5 + 10 = 50.5 on both
             // sides.
             t.exec(QStringLiteral("UPDATE tbUctovDennik SET Ciastka = 40.5 WHERE ID = 1"));
         },
         {{1, "MaDatFeb", 50.5}, {2, "DalFeb", 50.5}}},
        {"everything changed at once",
         [&](TurnoverTest& t) {
             post(t, 1, 100, 2);
             // The old month, accounts and amount must be taken off together before the new ones
             // count. Account 1 changes sides: its MaDatFeb drops from 100 to 0 while its DalDec
             // rises to 7.
             t.exec(QStringLiteral("UPDATE tbUctovDennik SET UctNaMesiac_FK = 12, Uct_UctOsn_FK = 3, "
                                   "Pr_UctOsn_FK = 1, Ciastka = 7 WHERE ID = 1"));
         },
         {{3, "MaDatDec", 7}, {1, "DalDec", 7}}},
        {"deleted", [&](TurnoverTest& t) {
             post(t, 1, 100, 2);
             post(t, 2, 30, 2);
             t.exec(QStringLiteral("DELETE FROM tbUctovDennik WHERE ID = 1"));
         },
         {{1, "MaDatFeb", 30}, {2, "DalFeb", 30}}},
        {"carried over from the old year: not counted until cleared",
         [&](TurnoverTest& t) {
             post(t, 1, 100, 1, true);
             post(t, 2, 20, 1, true);
             // Entry 2 begins to count its 20 when the flag is cleared; entry 1 keeps the flag,
             // and its 100 stays out.
             t.exec(QStringLiteral("UPDATE tbUctovDennik SET OldYear = 0 WHERE ID = 2"));
         },
         {{1, "MaDatJan", 20}, {2, "DalJan", 20}}},
        {"same account on both sides", [&](TurnoverTest& t) {
             // Filled by hand because post fixes the accounts at 1 and 2. Both columns of account
             // 3 must take the 15; they do not cancel out.
             Entry e;
             e.id = 1;
             e.debit = 3;
             e.credit = 3;
             e.ciastka = 15;
             e.mesiac = 4;
             t.entry(e);
         },
         {{3, "MaDatApr", 15}, {3, "DalApr", 15}}},
        {"sums stay on the cent", [&](TurnoverTest& t) {
             post(t, 1, 0.1, 6);
             post(t, 2, 0.2, 6);
             // Each amount is rounded before it is added: 0.10 + 0.20 + 1.00 = 1.30, where the raw
             // sum would be 1.304.
             post(t, 3, 1.004, 6);
         },
         {{1, "MaDatJun", 1.3}, {2, "DalJun", 1.3}}},
        {"periods 13 and 14 are not month turnovers", [&](TurnoverTest& t) {
             // The empty list of expected values demands 0 in all twelve months of the three
             // accounts.
             post(t, 1, 100, 13);
             post(t, 2, 100, 14);
         },
         {}},
        {"a change of the text alone leaves them", [&](TurnoverTest& t) {
             post(t, 1, 100, 8);
             t.exec(QStringLiteral("UPDATE tbUctovDennik SET Popis = 'iný' WHERE ID = 1"));
         },
         {{1, "MaDatAug", 100}, {2, "DalAug", 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        // Builds one UPDATE that sets the 24 month columns to 0 in every account, so a wrong
        // remainder of one case cannot spoil the next.
        exec(QStringLiteral("UPDATE tbUctOsnova SET ") + [] {
            QStringList s;
            for (int m = 1; m <= 12; ++m)
                s << yearschema::maDatColumn(m) + QStringLiteral(" = 0") << yearschema::dalColumn(m) + QStringLiteral(" = 0");
            return s.join(QStringLiteral(", "));
        }());
        openMonth(1);
        c.run(*this);
        // Goes through all 72 month columns and not just the expected ones, so an amount left
        // behind in an old month or account is found too.
        for (int acc = 1; acc <= 3; ++acc)
            for (int m = 1; m <= 12; ++m)
                for (const QString& col : {yearschema::maDatColumn(m), yearschema::dalColumn(m)}) {
                    double want = 0;
                    for (const Expect& e : c.expected)
                        if (e.account == acc && col == QLatin1String(e.column))
                            want = e.value;
                    EXPECT_DOUBLE_EQ(turnover(acc, col), want) << acc << " " << col.toStdString();
                }
        // SQLite gives 1 for a true condition, so 1 means that both columns of account 1 are still
        // NULL.
        EXPECT_EQ(number(QStringLiteral("SELECT MaDat13 IS NULL AND Dal14 IS NULL FROM tbUctOsnova WHERE ID = 1")), 1);
    }
}

TEST_F(TurnoverTest, NewAccountStartsWithZeroTurnoversSoBalancesAddUp)
{
    // Opening balance 100.00 debit, January 30.00 credit: 70.00 debit at the end.
    exec(QStringLiteral("UPDATE tbUctOsnova SET MaDat = 100, Dal = 0 WHERE ID = 1"));
    // Credits account 1 with 30 in January against account 3: (100 - 0) + (0 - 30) and eleven
    // months of 0 make 70.
    Entry e;
    e.id = 1;
    e.debit = 3;
    e.credit = 1;
    e.ciastka = 30;
    e.mesiac = 1;
    entry(e);
    QStringList sum;
    // A single NULL among the 24 columns would make the whole sum NULL, which number reads as 0.
    // The expected 70 therefore also proves that a new account starts with zeros and not with
    // NULLs.
    for (int m = 1; m <= 12; ++m)
        sum << QStringLiteral("(%1 - %2)").arg(yearschema::maDatColumn(m), yearschema::dalColumn(m));
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT (MaDat - Dal) + ") + sum.join(QLatin1Char('+'))
                            + QStringLiteral(" FROM tbUctOsnova WHERE ID = 1")),
                     70.0);
    // The month rows show only months with movement.
    EXPECT_EQ(rows(QStringLiteral("SELECT UctObdMesi_FK, MaDat, Dal FROM tbUctOsnovaStavyNaUctoch "
                                  "WHERE UctOsn_FK = 1")),
              (QList<QVariantList>{{1, 0.0, 30.0}}));
    // The opening balance has its own place and is not mixed into the month rows checked above.
    EXPECT_EQ(rows(QStringLiteral("SELECT MaDat, Dal FROM tbUctOsnovaPocStav WHERE UctOsn_FK = 1")),
              (QList<QVariantList>{{100.0, 0.0}}));
}

// ---- Amount paid ----------------------------------------------------------------

class UhradaTest : public TurnoverTest {
public:
    void SetUp() override
    {
        TurnoverTest::SetUp();
        // The second argument is the book. As the case names use them, 51 holds issued and 50
        // received invoices, 52 received and 53 issued credit notes.
        invoice(10, 51, 120);
        invoice(11, 51, 50);
        invoice(20, 50, 60);
        invoice(30, 52, 40);
        invoice(40, 53, 30);
    }
    int expectMaintainedValuesOfTheJournal(int accounts);
    // An entry naming documents on its two sides, made through book `cez`.
    Entry link(int id, double amount, QVariant fk, QVariant f, QVariant pk, QVariant p, QVariant cez = 1)
    {
        // The entry debits 221 and credits 311. The arguments fk and f name the document on the
        // debit side, pk and p the one on the credit side. Cases that need other accounts change
        // them before they call entry.
        Entry e;
        e.id = id;
        e.debit = 3;
        e.credit = 1;
        e.ciastka = amount;
        e.mesiac = 3;
        e.faktKnih = std::move(fk);
        e.faktFk = std::move(f);
        e.prFaktKnih = std::move(pk);
        e.prFaktFk = std::move(p);
        e.cezKniha = std::move(cez);
        return e;
    }
};

TEST_F(UhradaTest, PaidAmountFollowsThePaymentRule)
{
    struct Case {
        const char* name;
        std::function<void(UhradaTest&)> run;
        std::map<int, double> expected; // invoices not listed: 0
    };
    // In link(1, 100, 0, 0, 51, 10) the credit side names invoice 10 of book 51, so 100 is paid.
    // With NULL in place of the first two zeros nothing is paid: 0 says that there is no document,
    // while NULL leaves the side without a book.
    const std::vector<Case> cases = {
        {"bank payment of an issued invoice", [](UhradaTest& t) { t.entry(t.link(1, 100, 0, 0, 51, 10)); },
         {{10, 100}}},
        {"its posting through book 51 is no payment", [](UhradaTest& t) { t.entry(t.link(1, 120, 51, 10, 0, 0, 51)); },
         {}},
        {"an entry without its book is no payment", [](UhradaTest& t) { t.entry(t.link(1, 100, 0, 0, 51, 10, {})); },
         {}},
        {"an issued invoice without a book on the other side is not paid",
         [](UhradaTest& t) { t.entry(t.link(1, 100, {}, {}, 51, 10)); }, {}},
        {"received invoice paid on the debit side", [](UhradaTest& t) { t.entry(t.link(1, 60, 50, 20, 0, 0)); },
         {{20, 60}}},
        // An offset pays the document named on its paying side with its
        // amount, the one named on its posting side with the amount negated.
        {"offset of a received invoice and a received credit note",
         [](UhradaTest& t) { t.entry(t.link(1, 25, 50, 20, 52, 30)); }, {{20, 25}, {30, -25}}},
        {"offset of an issued credit note and an issued invoice",
         [](UhradaTest& t) { t.entry(t.link(1, 30, 53, 40, 51, 10)); }, {{10, 30}, {40, -30}}},
        {"its reversal undoes it", [](UhradaTest& t) {
             // The second entry repeats the first with -30, so invoice 10 gets 30 - 30 and credit
             // note 40 gets -30 + 30.
             t.entry(t.link(1, 30, 53, 40, 51, 10));
             t.entry(t.link(2, -30, 53, 40, 51, 10));
         },
         {}},
        // Against a cash or bank account (221 on the debit side) an entry on
        // an issued invoice's posting side refunds it; against 602 it posts it.
        {"refund of an issued invoice", [](UhradaTest& t) {
             t.entry(t.link(1, 120, 0, 0, 51, 10));
             // The entry names invoice 10 on its debit side and credits account 3, which is 221,
             // so it takes its amount off: 120 - 20 = 100.
             Entry e = t.link(2, 20, 51, 10, 0, 0);
             e.debit = 1;
             e.credit = 3;
             t.entry(e);
         },
         {{10, 100}}},
        {"posting of an issued invoice outside its book", [](UhradaTest& t) {
             // Differs from the refund in the credit account alone: 602 is no settlement account,
             // so the 20 does not count.
             Entry e = t.link(1, 20, 51, 10, 0, 0);
             e.debit = 1;
             e.credit = 2;
             t.entry(e);
         },
         {}},
        {"refund turned into a posting by its account", [](UhradaTest& t) {
             Entry e = t.link(1, 20, 51, 10, 0, 0);
             e.debit = 1;
             e.credit = 3;
             t.entry(e);
             // Changes neither an amount nor a document, only the account; the paid amount must
             // still go from -20 back to 0.
             t.exec(QStringLiteral("UPDATE tbUctovDennik SET Pr_UctOsn_FK = 2 WHERE ID = 1"));
         },
         {}},
        {"two payments", [](UhradaTest& t) {
             t.entry(t.link(1, 0.1, 0, 0, 51, 10));
             t.entry(t.link(2, 0.2, 0, 0, 51, 10));
         },
         {{10, 0.3}}},
        {"payment moved to another invoice", [](UhradaTest& t) {
             t.entry(t.link(1, 40, 0, 0, 51, 10));
             // The 40 has to leave invoice 10, which is not listed and must read 0, and appear on
             // invoice 11.
             t.exec(QStringLiteral("UPDATE tbUctovDennik SET Pr_Fakt_FK = 11 WHERE ID = 1"));
         },
         {{11, 40}}},
        {"payment turned into a posting", [](UhradaTest& t) {
             t.entry(t.link(1, 40, 0, 0, 51, 10));
             // Book 51 in CezKniha makes the entry a posting, so the 40 already counted has to be
             // taken back.
             t.exec(QStringLiteral("UPDATE tbUctovDennik SET CezKniha = 51 WHERE ID = 1"));
         },
         {}},
        {"amount changed, then deleted", [](UhradaTest& t) {
             t.entry(t.link(1, 40, 0, 0, 51, 10));
             t.entry(t.link(2, 5, 0, 0, 51, 10));
             // 40 + 5 becomes 70 + 5 here, and the delete below leaves 70.
             t.exec(QStringLiteral("UPDATE tbUctovDennik SET Ciastka = 70 WHERE ID = 1"));
             t.exec(QStringLiteral("DELETE FROM tbUctovDennik WHERE ID = 2"));
         },
         {{10, 70}}},
        {"amounts below the cent count rounded, as in the turnovers", [](UhradaTest& t) {
             t.entry(t.link(1, 1.004, 0, 0, 51, 10));
             t.entry(t.link(2, 1.004, 0, 0, 51, 10));
             // Each entry is rounded before it is added: 1.00 + 1.00 = 2.00 for invoice 10, not
             // 2.01 from 2.008. The 0.005 here rounds up to 0.01.
             t.entry(t.link(3, 0.005, 50, 20, 0, 0));
             t.invoice(12, 51, 99);
         },
         {{10, 2.0}, {20, 0.01}}},
        {"invoice saved after its payment", [](UhradaTest& t) {
             // No invoice 12 exists yet when the entry names it. The insert that follows has to
             // pick up the 12 from the journal.
             t.entry(t.link(1, 12, 0, 0, 51, 12));
             t.invoice(12, 51, 99);
         },
         {{12, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing resets Uhrada by hand, so this delete has to bring every paid amount back to 0
        // or the next case fails.
        exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        // Some cases insert invoice 12 themselves, so its ID has to be free again.
        exec(QStringLiteral("DELETE FROM tbKnihFaktur WHERE ID = 12"));
        c.run(*this);
        // Reads all invoices, so one that was paid by mistake is found even if the case does not
        // list it.
        for (const QVariantList& r : rows(QStringLiteral("SELECT ID, Uhrada FROM tbKnihFaktur"))) {
            const auto it = c.expected.find(r[0].toInt());
            EXPECT_DOUBLE_EQ(r[1].toDouble(), it == c.expected.end() ? 0.0 : it->second) << "invoice " << r[0].toInt();
        }
    }
}

// ---- Random work against a recomputation ----------------------------------------

// What the journal gives from scratch: the month turnovers per account and
// the paid amount per invoice, by the rules of the program.
struct Recomputed {
    // Keyed by account ID and column name. A key that is absent means no movement, which readers
    // take as 0.
    std::map<std::pair<int, QString>, long double> turnover;
    std::map<int, long double> uhrada;
};

// 0 is a value here and not a null; the payment rule depends on that difference.
bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Reads the invoices and entries once, sums the turnovers in one pass over the entries, then holds
// every invoice against every entry. It never reads the maintained columns, so a mistake in them
// cannot carry over into the expected values.
Recomputed recompute(YearDbTest& t)
{
    Recomputed r;
    const QList<QVariantList> invoices = t.rows(QStringLiteral("SELECT ID, DennikCislo FROM tbKnihFaktur"));
    // The code below takes the columns by position, e[0] to e[9], so a change to this list has to
    // be made there too.
    const QList<QVariantList> entries = t.rows(QStringLiteral(
        "SELECT Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka, UctNaMesiac_FK, OldYear, FaktKnih, Fakt_FK, Pr_FaktKnih, "
        "Pr_Fakt_FK, CezKniha FROM tbUctovDennik"));
    // The accounts an invoice is settled through rather than booked to:
    // classes 2 to 4 but stock and securities, taxes and accruals.
    QSet<int> money;
    for (const QVariantList& a : t.rows(QStringLiteral(
             "SELECT uo.ID, ru.SyntUcet FROM tbUctOsnova uo JOIN tbRozpocUcty ru ON ru.ID = uo.RozpUct_FK"))) {
        const QString su = a[1].toString();
        // An empty number gives a null character, which matches none of the classes.
        const QChar trieda = su.isEmpty() ? QChar() : su.at(0);
        // So 311 and 221 are in the set, while 251, 343 and 381 are excluded by their first two
        // digits and 602 by its class.
        if ((trieda == QLatin1Char('2') || trieda == QLatin1Char('3') || trieda == QLatin1Char('4'))
            && !su.startsWith(QLatin1String("25")) && !su.startsWith(QLatin1String("34"))
            && !su.startsWith(QLatin1String("38")))
            money.insert(a[0].toInt());
    }
    for (const QVariantList& e : entries) {
        const QVariant &uct = e[0], &pr = e[1], &ciastka = e[2], &mesiac = e[3], &oldYear = e[4];
        // A NULL in OldYear counts as not carried over; an entry without an amount or a month
        // moves no turnover.
        if (isNull(ciastka) || isNull(mesiac) || (!isNull(oldYear) && oldYear.toInt() != 0))
            continue;
        const int m = mesiac.toInt();
        if (m < 1 || m > 12)
            continue;
        // Rounding comes before adding, so two entries of 1.004 give 2.00 and not 2.01.
        const long double c = CService::RoundD(ciastka.toDouble(), 2);
        // The sides are independent: an entry with only one account still moves that account's
        // column.
        if (!isNull(uct))
            r.turnover[{uct.toInt(), yearschema::maDatColumn(m)}] += c;
        if (!isNull(pr))
            r.turnover[{pr.toInt(), yearschema::dalColumn(m)}] += c;
    }
    // A null matches nothing, as in an SQL comparison, so a side without a book or a document
    // cannot match document 0 through toInt.
    const auto is = [](const QVariant& v, int n) { return !isNull(v) && v.toInt() == n; };
    const auto in = [](const QVariant& v, std::initializer_list<int> set) {
        if (isNull(v))
            return false;
        for (int n : set)
            if (v.toInt() == n)
                return true;
        return false;
    };
    const auto isMoney = [&money](const QVariant& account) { return !isNull(account) && money.contains(account.toInt()); };
    for (const QVariantList& inv : invoices) {
        const int id = inv[0].toInt();
        const int book = inv[1].toInt();
        const bool received = book == 50 || book == 52;
        long double paid = 0;
        for (const QVariantList& e : entries) {
            const QVariant &uct = e[0], &pr = e[1], &ciastka = e[2], &fk = e[5], &f = e[6], &pk = e[7], &p = e[8],
                           &cez = e[9];
            // Neither OldYear nor the month is asked here: an entry carried over from the old year
            // moves no turnover but still pays its invoice. A payment needs a CezKniha that is set
            // and is not 50 to 53; invoices of other books end at 0.
            if (isNull(ciastka) || isNull(cez) || in(cez, {50, 51, 52, 53}) || !in(book, {50, 51, 52, 53}))
                continue;
            const long double c = CService::RoundD(ciastka.toDouble(), 2);
            // Paid on its paying side; on its posting side an offset against
            // its kind or an entry against money or another settlement
            // account takes the amount negated.
            if (received) {
                // For a received document the debit side is the paying side. The other side only
                // has to have some book, and 0 is enough.
                if (is(fk, book) && is(f, id) && !isNull(pk))
                    paid += c;
                // A second if and not an else: an entry that names the same invoice on both sides
                // adds c and takes it off again, which gives 0.
                if (is(pk, book) && is(p, id) && (in(fk, {50, 52}) || isMoney(uct)))
                    paid -= c;
            } else {
                // The mirror image for issued documents. With link(1, 30, 53, 40, 51, 10) invoice
                // 10 gets +30 here, and credit note 40 gets -30 below, because the other side
                // names book 51.
                if (is(pk, book) && is(p, id) && !isNull(fk))
                    paid += c;
                if (is(fk, book) && is(f, id) && (in(pk, {51, 53}) || isMoney(pr)))
                    paid -= c;
            }
        }
        // Set for every invoice, paid or not, so the caller also checks those that have to read 0.
        r.uhrada[id] = paid;
    }
    return r;
}

// The month turnovers of accounts 1..accounts and the paid amount of every
// invoice against a recomputation from the journal; returns the invoices paid.
int UhradaTest::expectMaintainedValuesOfTheJournal(int accounts)
{
    const Recomputed r = recompute(*this);
    for (int acc = 1; acc <= accounts; ++acc)
        for (int m = 1; m <= 12; ++m)
            for (const QString& col : {yearschema::maDatColumn(m), yearschema::dalColumn(m)}) {
                const auto it = r.turnover.find({acc, col});
                // The sum of rounded amounts is rounded once more to drop what binary fractions
                // leave behind.
                const double want = it == r.turnover.end() ? 0.0 : double(CService::RoundD(it->second, 2));
                // Compares exactly, without the tolerance of EXPECT_DOUBLE_EQ, so the stored total
                // has to be the rounded value itself.
                EXPECT_EQ(turnover(acc, col), want) << acc << " " << col.toStdString();
            }
    int paidInvoices = 0;
    for (const auto& [id, paid] : r.uhrada) {
        EXPECT_EQ(uhrada(id), double(CService::RoundD(paid, 2))) << "invoice " << id;
        // Counts invoices whose amount is not 0, negative ones included. The callers use the count
        // to make sure that more than zeros was compared.
        paidInvoices += paid != 0;
    }
    return paidInvoices;
}

TEST_F(UhradaTest, RandomJournalWorkMatchesARecomputationFromScratch)
{
    // Gives accounts 312, 315, 318, 321 and 324, all settlement accounts, which leaves 602 as the
    // only one of the eight that is not.
    for (int id = 4; id <= 8; ++id)
        account(id, QStringLiteral("3%1").arg(id * 3, 2, 10, QLatin1Char('0')));
    // IDs 13 to 16 go to books 51, 52, 53 and 50, so each kind has at least two invoices.
    for (int id = 13; id <= 16; ++id)
        invoice(id, 50 + id % 4, 100 + id);

    // The fixed seed makes a failure repeatable. The standard fixes the generator's numbers but
    // not how the distribution uses them, so another standard library may run another sequence.
    std::mt19937 rng(20240305u);
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
    const auto chance = [&](int percent) { return pick(1, 100) <= percent; };
    // No invoice has ID 99, so some entries name a document that does not exist. docId draws
    // positions 0 to 9 and has to follow if the length changes.
    const QList<int> invoiceIds{10, 11, 13, 14, 15, 16, 20, 30, 40, 99};
    // Gives NULL for 0, books 50 to 55 for 1 to 6, and then 0, 1 and 31. Books 54 and 55 lie just
    // outside the range the payment rule knows.
    const auto book = [&]() -> QVariant {
        const int k = pick(0, 9);
        if (k == 0)
            return {};
        return k <= 6 ? QVariant(49 + k) : QVariant(k == 7 ? 0 : k == 8 ? 1 : 31);
    };
    const auto docId = [&]() -> QVariant { return chance(5) ? QVariant() : QVariant(invoiceIds[pick(0, 9)]); };
    const auto accountId = [&]() -> QVariant { return chance(4) ? QVariant() : QVariant(pick(1, 8)); };
    // From -50.00 to 900.00 in whole cents, with NULL in about three of a hundred draws.
    const auto amount = [&]() -> QVariant { return chance(3) ? QVariant() : QVariant(pick(-5000, 90000) / 100.0); };
    // Reaches 14, so periods outside the month turnovers occur too; NULL leaves the month to the
    // database.
    const auto month = [&]() -> QVariant { return chance(15) ? QVariant() : QVariant(pick(1, 14)); };
    // NULL and 50 to 53 take five of the eight draws; only 1, 2 and 31 can make an entry a
    // payment.
    const auto cez = [&]() -> QVariant {
        const int k = pick(0, 7);
        return k == 0 ? QVariant() : k <= 4 ? QVariant(49 + k) : QVariant(k == 5 ? 1 : k == 6 ? 2 : 31);
    };

    QList<int> ids;
    int nextId = 1;
    for (int op = 0; op < 600; ++op) {
        // Half of the draws insert, three in ten update, one deletes and one opens another month.
        // With no entry left there is nothing to change, so the step inserts.
        const int kind = ids.isEmpty() ? 0 : pick(0, 9);
        if (kind <= 4) {
            // The values stand in a braced list, which C++ evaluates from left to right, so the
            // random draws keep their order.
            exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka, UctNaMesiac_FK, "
                                "OldYear, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {nextId, accountId(), accountId(), amount(), month(), chance(10) ? 1 : 0, book(), docId(), book(),
                  docId(), cez()});
            ids << nextId++;
        } else if (kind <= 7) {
            const int id = ids[pick(0, int(ids.size()) - 1)];
            switch (pick(0, 5)) {
            case 0: exec(QStringLiteral("UPDATE tbUctovDennik SET UctNaMesiac_FK = ? WHERE ID = ?"), {month(), id}); break;
            case 1:
                exec(QStringLiteral("UPDATE tbUctovDennik SET Uct_UctOsn_FK = ?, Pr_UctOsn_FK = ? WHERE ID = ?"),
                     {accountId(), accountId(), id});
                break;
            case 2: exec(QStringLiteral("UPDATE tbUctovDennik SET Ciastka = ? WHERE ID = ?"), {amount(), id}); break;
            case 3:
                exec(QStringLiteral("UPDATE tbUctovDennik SET FaktKnih = ?, Fakt_FK = ?, Pr_FaktKnih = ?, "
                                    "Pr_Fakt_FK = ?, CezKniha = ? WHERE ID = ?"),
                     {book(), docId(), book(), docId(), cez(), id});
                break;
            // Switches the flag both ways, and a NULL becomes 1, so entries drop out of the
            // turnovers and come back.
            case 4: exec(QStringLiteral("UPDATE tbUctovDennik SET OldYear = 1 - coalesce(OldYear, 0) WHERE ID = ?"), {id}); break;
            default:
                // A save of every column, as the editors' update does.
                exec(QStringLiteral("UPDATE tbUctovDennik SET Popis = 'p', Uct_UctOsn_FK = ?, Pr_UctOsn_FK = ?, "
                                    "Ciastka = ?, FaktKnih = ?, Fakt_FK = ?, Pr_FaktKnih = ?, Pr_Fakt_FK = ? "
                                    "WHERE ID = ?"),
                     {accountId(), accountId(), amount(), book(), docId(), book(), docId(), id});
            }
        } else if (kind == 8) {
            // takeAt also removes the ID from the list, so later steps pick only entries that
            // still exist.
            exec(QStringLiteral("DELETE FROM tbUctovDennik WHERE ID = ?"), {ids.takeAt(pick(0, int(ids.size()) - 1))});
        } else {
            openMonth(pick(1, 12));
        }
    }
    // About 300 inserts and 60 deletes are to be expected from 600 steps. The limit makes sure
    // that the comparison below has a well-filled journal to work on.
    ASSERT_GT(ids.size(), 200);

    EXPECT_GE(expectMaintainedValuesOfTheJournal(8), 5);
    // Many saves leave the month NULL, and openMonth here gets only 1 to 12, so each entry must
    // have been given a month, also one saved before the first openMonth.
    EXPECT_EQ(number(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE UctNaMesiac_FK IS NULL")), 0);
    EXPECT_EQ(synch("lstId", QStringLiteral("tbUctovDennik")).toInt(),
              scalar(QStringLiteral("SELECT MAX(ID) FROM tbUctovDennik")).toInt());
}


// A sequence of saves of every kind, each followed by a check of all that the
// database keeps: the month turnovers and paid amounts against the journal,
// the month of every entry, and which rows and tables got a new change stamp.
TEST_F(UhradaTest, EveryStepOfAVariedSequenceKeepsWhatTheDatabaseMaintains)
{
    // A second account besides 602 that recompute does not take as a settlement account.
    account(4, QStringLiteral("518"));
    const QString insert = QStringLiteral(
        "INSERT INTO tbUctovDennik (ID, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, "
        "Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Leaves the month column out altogether, which the database has to treat like a month given
    // as NULL.
    const QString insertWithoutMonth = QStringLiteral(
        "INSERT INTO tbUctovDennik (ID, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, "
        "Pr_Fakt_FK, CezKniha, OldYear) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QVariant null;
    const QString dennik = QStringLiteral("tbUctovDennik");
    const QString faktury = QStringLiteral("tbKnihFaktur");
    // A step lists only the months it changes itself; those of earlier steps are remembered and
    // checked again. The field stamped must name its rows in ascending order, as the check reads
    // them sorted by ID.
    struct Step {
        const char* name;
        QString sql;
        QVariantList values;
        int openMonth;                                // 0: none
        std::vector<std::pair<int, QVariant>> months; // entries whose month the step sets or fills
        QString table;                                // the table written
        std::vector<int> stamped;                     // its rows that get a new change stamp
        bool deletes = false;
    };
    // The steps build on one another, so their order matters. Entry 2, for example, pays 40 on
    // invoice 10, moves to invoice 11, is doubled to 80 and is deleted in the last step.
    const std::vector<Step> steps = {
        {"posting with its month", insert, {1, 1, 2, 100, 0, 0, 0, 0, 1, 0, 2}, 1, {{1, 2}}, dennik, {1}},
        {"payment without a month: the open one", insertWithoutMonth, {2, 3, 1, 40, 0, 0, 51, 10, 1, 0}, 3,
         {{2, 3}}, dennik, {2}},
        {"no month open: none", insertWithoutMonth, {3, 1, 4, 7, 0, 0, 0, 0, 1, 0}, 0, {{3, null}}, dennik, {3}},
        {"an explicit NULL stamp",
         QStringLiteral("INSERT INTO tbUctovDennik (ID, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka, CezKniha, OldYear, "
                        "UctNaMesiac_FK, ModifyDate) VALUES (4, 4, 2, 12.34, 1, 0, 4, NULL)"),
         {}, 2, {{4, 4}}, dennik, {4}},
        {"posting of a received invoice", insert, {5, 4, 3, 60, 0, 0, 50, 20, 50, 0, 5}, 5, {{5, 5}}, dennik, {5}},
        {"its payment", insertWithoutMonth, {6, 3, 1, 25.5, 50, 20, 0, 0, 2, 0}, 5, {{6, 5}}, dennik, {6}},
        {"amount", QStringLiteral("UPDATE tbUctovDennik SET Ciastka = 55.55 WHERE ID = 1"), {}, 5, {}, dennik, {1}},
        {"accounts", QStringLiteral("UPDATE tbUctovDennik SET Uct_UctOsn_FK = 4, Pr_UctOsn_FK = 2 WHERE ID = 2"), {},
         5, {}, dennik, {2}},
        {"payment moved to another invoice", QStringLiteral("UPDATE tbUctovDennik SET Pr_Fakt_FK = 11 WHERE ID = 2"),
         {}, 5, {}, dennik, {2}},
        {"month cleared: the open one", QStringLiteral("UPDATE tbUctovDennik SET UctNaMesiac_FK = NULL WHERE ID = 3"),
         {}, 6, {{3, 6}}, dennik, {3}},
        {"month cleared, none open", QStringLiteral("UPDATE tbUctovDennik SET UctNaMesiac_FK = NULL WHERE ID = 1"), {},
         0, {{1, null}}, dennik, {1}},
        {"month written", QStringLiteral("UPDATE tbUctovDennik SET UctNaMesiac_FK = 9 WHERE ID = 1"), {}, 6,
         {{1, 9}}, dennik, {1}},
        {"text alone", QStringLiteral("UPDATE tbUctovDennik SET Popis = 'iný' WHERE ID = 4"), {}, 6, {}, dennik, {4}},
        {"posting turned into a payment", QStringLiteral("UPDATE tbUctovDennik SET CezKniha = 1 WHERE ID = 5"), {},
         6, {}, dennik, {5}},
        {"carried over from the old year", QStringLiteral("UPDATE tbUctovDennik SET OldYear = 1 WHERE ID = 6"), {}, 6,
         {}, dennik, {6}},
        {"several rows at once",
         QStringLiteral("UPDATE tbUctovDennik SET Ciastka = Ciastka * 2, Pr_FaktKnih = 51 WHERE ID IN (2, 3)"), {}, 6,
         {}, dennik, {2, 3}},
        {"an editor's save of every column",
         QStringLiteral("UPDATE tbUctovDennik SET Popis = 'p', Uct_UctOsn_FK = 1, Pr_UctOsn_FK = 3, Ciastka = 19.99, "
                        "FaktKnih = 50, Fakt_FK = 20, Pr_FaktKnih = 52, Pr_Fakt_FK = 30, CezKniha = 1, OldYear = 0 "
                        "WHERE ID = 6"),
         {}, 6, {}, dennik, {6}},
        {"deleted", QStringLiteral("DELETE FROM tbUctovDennik WHERE ID = 5"), {}, 6, {}, dennik, {}, true},
        {"payment before its invoice", insertWithoutMonth, {7, 1, 2, 12, 0, 0, 51, 12, 1, 0}, 7, {{7, 7}}, dennik,
         {7}},
        {"the invoice saved afterwards",
         QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, SumSDph, Storno, Zalohova, OldYear) "
                        "VALUES (12, 51, '12', 99, 0, 0, 0)"),
         {}, 7, {}, faktury, {12}},
        {"the invoice moved to another book",
         QStringLiteral("UPDATE tbKnihFaktur SET DennikCislo = 53 WHERE ID = 12"), {}, 7, {}, faktury, {12}},
        {"and back", QStringLiteral("UPDATE tbKnihFaktur SET DennikCislo = 51 WHERE ID = 12"), {}, 7, {}, faktury,
         {12}},
        {"same account on both sides", insert, {8, 4, 4, 15, 0, 0, 0, 0, 1, 0, 7}, 7, {{8, 7}}, dennik, {8}},
        {"without an amount", insert, {9, 1, 2, null, 0, 0, 51, 10, 1, 0, 7}, 7, {{9, 7}}, dennik, {9}},
        {"period 13", insert, {10, 1, 2, 500, 0, 0, 0, 0, 1, 0, 13}, 7, {{10, 13}}, dennik, {10}},
        {"period 13 moved into February", QStringLiteral("UPDATE tbUctovDennik SET UctNaMesiac_FK = 2 WHERE ID = 10"),
         {}, 7, {{10, 2}}, dennik, {10}},
        {"an amount below the cent", QStringLiteral("UPDATE tbUctovDennik SET Ciastka = 0.004 WHERE ID = 8"), {}, 7,
         {}, dennik, {8}},
        {"several rows deleted", QStringLiteral("DELETE FROM tbUctovDennik WHERE ID IN (2, 7)"), {}, 7, {}, dennik,
         {}, true},
    };

    // The expected month of every entry that exists, carried from step to step.
    std::map<int, QVariant> months;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = CASE WHEN ID = ? THEN 1 ELSE 0 END"), {step.openMonth});
        for (const QString& t : {dennik, faktury}) {
            // A written ModifyDate is kept, so every row holds kOld before the step. This update
            // must not fill a missing month either: entry 3 stays without one through several
            // steps in which a month is open.
            exec(QStringLiteral("UPDATE %1 SET ModifyDate = ?").arg(t), {kOld});
            // Has to come after the update of the rows, which may itself renew the table's record.
            ageSynch(t);
        }
        exec(step.sql, step.values);
        // Forgets the entries the step has deleted, by asking the database which ones are left.
        std::erase_if(months, [&](const auto& entry) {
            return scalar(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE ID = ?"), {entry.first}).toInt() == 0;
        });
        for (const auto& [id, month] : step.months)
            months[id] = month;

        expectMaintainedValuesOfTheJournal(4);
        for (const auto& [id, month] : months)
            EXPECT_EQ(scalar(QStringLiteral("SELECT UctNaMesiac_FK FROM tbUctovDennik WHERE ID = ?"), {id}), month)
                << "month of entry " << id;
        // A row without an expected month makes the counts differ, so a step that inserts an entry
        // must list it in months.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM tbUctovDennik")).toInt(), int(months.size()));

        for (const QString& t : {dennik, faktury}) {
            // Only the table the step writes may look changed. A payment in the journal alters
            // Uhrada of an invoice, yet the stamp and the record of tbKnihFaktur must stay old.
            const bool written = t == step.table;
            std::vector<int> stamped;
            // IS NOT treats NULL as an ordinary value, so a row with a NULL stamp also shows up
            // here, where <> would skip it.
            for (const QVariantList& r : rows(QStringLiteral("SELECT ID FROM %1 WHERE ModifyDate IS NOT ? ORDER BY ID").arg(t),
                                              {kOld}))
                stamped.push_back(r[0].toInt());
            EXPECT_EQ(stamped, written ? step.stamped : std::vector<int>{}) << t.toStdString();
            EXPECT_EQ(synch("lstModNum", t).toString() > kOld, written) << t.toStdString();
            EXPECT_EQ(synch("lstId", t), scalar(QStringLiteral("SELECT coalesce(MAX(ID), 0) FROM ") + t))
                << t.toStdString();
            // The delete record may move only in steps that delete; inserts and updates have to
            // leave it old.
            EXPECT_EQ(synch("lstModNum", t, "DeleteSynchTables").toString() > kOld, written && step.deletes)
                << t.toStdString();
        }
    }
    // Paid invoices were among what the steps kept.
    EXPECT_GE(expectMaintainedValuesOfTheJournal(4), 2);
}

} // namespace
