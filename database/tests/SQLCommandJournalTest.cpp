/*
 * Runs the statements that CSQLCommand builds for the accounting journal, the cash desk and the
 * posting date of documents on the year database of YearDbTest, and checks the rows they return or
 * leave behind. A test fills an Entry or a CashDoc, save() sends it through the builder as an
 * insert or an edit, and rows(), ids() and cell() read the outcome back. All helpers share one
 * connection, whose open month is set to March before each test and decides which rows the lists
 * show. Row IDs are given by the save itself, so tests must add rows in ascending ID order
 * starting from 1. Values of the wrong kind are expected to fail with platform::ConvertError while
 * the statement is built, before the database sees it.
 */
#include "SQLCommandU.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "PlatformErrors.h"
#include "YearDbFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The single quote would end an SQL literal and the semicolon would start a second statement if a
// builder pasted the text into its SQL. Reading exactly this string back therefore shows that the
// value was bound or quoted whole.
const QString kTricky = QStringLiteral("O'Neil; DROP TABLE x");

// A journal entry as the editors hand it over; every field a text.
struct Entry {
    // An empty text stands for no value and is stored as null. The defaults describe a current
    // entry of journal 77 with number 1, amount 10 and date 5 March 2024, so a test sets just the
    // fields it is about. An empty id means a row not saved yet.
    QString id, dennik = QStringLiteral("77"), cislo = QStringLiteral("1"), datum = QStringLiteral("05.03.2024"),
                popis, predkTyp, uct, prUct, hs, ciastka = QStringLiteral("10"), faktKnih, varSymb, faktFk,
                prFaktKnih, prVarSymb, prFaktFk, rozpPlan, rozpPlanPopis, plnenie = QStringLiteral("0"), cezKniha,
                oldYear = QStringLiteral("False");
};

// A cash document as the cash editor hands it over.
struct CashDoc {
    // The defaults give a receipt of cash book 61 issued on 5 March 2024. The posting date and the
    // sums start empty and reach the table as null unless a test fills them.
    QString id, dennik = QStringLiteral("61"), prijem = QStringLiteral("True"), cislo, ico, icDph, firma, osoba,
                ucel, datumVystav = QStringLiteral("05.03.2024"), datumZauct, sumaBezDph, sumSDph, sumaDph,
                obchPartn;
};

// Turns test data into builder calls and query results into plain lists. It keeps no rows of its
// own; whatever one helper writes, the next one finds through the shared connection.
class JournalSqlTest : public testsupport::YearDbTest {
protected:
    // The builder is a process-wide instance shared by all tests. It hands out statements, and the
    // fixture decides on which connection they run.
    CSQLCommand& sql = CSQLCommand::instance();

    db::Connection& conn() { return year.conn(); }

    // The comparison is the assigned value, so one UPDATE sets month 3 to 1 and every other month
    // row to 0. Exactly one month stays open, and a test that needs another one repeats the same
    // form with its number.
    void SetUp() override
    {
        // The open month is March for every test.
        conn().exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 3)"));
    }

    // Two overloads, because a builder may return one statement or a script of several; the tests
    // can pass either without caring which it is.
    qint64 run(const db::Statement& st) { return conn().execute(st); }
    qint64 run(const db::Script& script) { return conn().runScript(script); }

    // Runs a query and returns each row as a map from column name to value. The rows are read
    // completely before the function returns, so no cursor stays open while a test goes on to
    // write.
    QList<QVariantMap> rows(const db::Statement& st)
    {
        db::Query q(conn(), st.sql);
        // A statement carries its values either by name or by position. Named values win when
        // there are some; otherwise the positional list is bound, also when it is empty.
        if (!st.named.isEmpty())
            q.bindAll(st.named);
        else
            q.bindAll(st.positional);
        // Map keys are case sensitive and a key that is not there yields an invalid QVariant
        // instead of an error, so a test must spell a column exactly as the statement returns it.
        QList<QVariantMap> out;
        const QStringList names = q.columnNames();
        while (q.next()) {
            QVariantMap row;
            for (int i = 0; i < names.size(); ++i)
                if (!row.contains(names.at(i))) // the first of equal names, as the forms read them
                    row.insert(names.at(i), q.value(i));
            out << row;
        }
        return out;
    }

    // The IDs a query returns, sorted.
    QList<qint64> ids(const db::Statement& st)
    {
        // Repeated IDs are kept, so a join that doubles a row makes the comparison fail instead of
        // going unnoticed. Sorting frees the expected lists from the order of the query.
        QList<qint64> out;
        for (const QVariantMap& r : rows(st))
            out << r.value(QStringLiteral("ID")).toLongLong();
        std::sort(out.begin(), out.end());
        return out;
    }

    // Returns the first column of the first row. Without a row the result is an invalid QVariant,
    // for which isNull() is true as well, so a null check on a column means something only when
    // the row is known to exist.
    QVariant cell(const QString& query, const QVariantList& values = {})
    {
        db::Query q(conn(), query);
        q.bindAll(values);
        return q.next() ? q.value(0) : QVariant();
    }

    // Uses the text of the statement alone and binds nothing, so it fits the MaxID statements,
    // which take no values. Their result is already the ID the next insert will get, not the
    // highest one in use.
    qint64 nextId(const db::Statement& maxId) { return cell(maxId.sql).toLongLong(); }

    // Whether the row is to be saved as new: no row of the table has its ID
    // yet. A test numbers its rows 1, 2, ... in the order it adds them, which
    // is the order the save hands out IDs, and checks that it did.
    bool isNew(const QString& table, const QString& id)
    {
        // A table name cannot be bound and is put into the text, while the ID is bound. Any row
        // found yields the value 1, so validity alone tells whether the ID is taken.
        return !cell(QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?").arg(table), {id.toLongLong()}).isValid();
    }

    // Must directly follow the save, because the connection remembers just its latest insert. A
    // row with an empty id has no expected number and is let through.
    void expectNewId(const QString& id)
    {
        if (!id.isEmpty())
            EXPECT_EQ(conn().lastInsertRowId(), id.toLongLong()) << "the save numbered the rows otherwise";
    }

    void save(const Entry& e)
    {
        // Has to be worked out before the save, since afterwards the row exists in both cases.
        // With an empty table, id 1 counts as new; a second save with id 1 finds the row and
        // becomes an edit.
        const bool added = e.id.isEmpty() || isNew(QStringLiteral("tbUctovDennik"), e.id);
        // A new row is sent with an empty ID, which asks for an insert that picks its own number.
        // Passing the wanted ID instead would ask for an edit of a row that is not there, and that
        // fails.
        run(sql.getInsertIntoUctovDennik(added ? QString() : e.id, e.dennik, e.cislo, e.datum, e.popis, e.predkTyp, e.uct, e.prUct,
                                         e.hs, e.ciastka, e.faktKnih, e.varSymb, e.faktFk, e.prFaktKnih,
                                         e.prVarSymb, e.prFaktFk, e.rozpPlan, e.rozpPlanPopis, e.plnenie,
                                         e.cezKniha, e.oldYear));
        if (added)
            expectNewId(e.id);
    }

    // Saves the entry and puts it into the month given.
    void saveInMonth(const Entry& e, int month)
    {
        // The save stamps the month open at that moment, so the wanted month can be set only after
        // it.
        save(e);
        // Needs an entry with an id: an empty one converts to 0 and the UPDATE would touch no row,
        // leaving the entry in the open month.
        conn().execute({QStringLiteral("UPDATE tbUctovDennik SET UctNaMesiac_FK = ? WHERE ID = ?"), {month, e.id.toLongLong()}, {}});
    }

    void save(const CashDoc& d)
    {
        // The same choice as for a journal entry. It matters more here, because an insert also
        // moves the numbering of the cash book on, while an edit leaves it alone.
        const bool added = d.id.isEmpty() || isNew(QStringLiteral("tbPokladna"), d.id);
        run(sql.getInsertIntoPokladna(added ? QString() : d.id, d.dennik, d.prijem, d.cislo, d.ico, d.icDph, d.firma, d.osoba, d.ucel,
                                      d.datumVystav, d.datumZauct, d.sumaBezDph, d.sumSDph, d.sumaDph, d.obchPartn));
        if (added)
            expectNewId(d.id);
    }

    void saveInMonth(const CashDoc& d, int month)
    {
        save(d);
        // Bypasses the builder, so changing the month has no effect on the numbering or on the
        // other columns of the document.
        conn().execute({QStringLiteral("UPDATE tbPokladna SET UctNaMesiac_FK = ? WHERE ID = ?"), {month, d.id.toLongLong()}, {}});
    }

    // A cash book with its number; returns its ID.
    qint64 addCashBook(const QString& cislo, const QString& znak = QStringLiteral("PK"))
    {
        // The empty ID requests a new book. The number given here is what documents refer to in
        // DennikCislo; the returned value is the row ID, which is a different thing.
        run(sql.getInsertIntoZoznamPokladna(QString(), znak, cislo, QStringLiteral("Pokladňa ") + cislo));
        return conn().lastInsertRowId();
    }

    // The number the book will offer for its next document, as the stored text with its leading
    // zeros. The book is found by its number, not by its row ID.
    QString cislovanie(const QString& book)
    {
        return cell(QStringLiteral("SELECT Cislovanie FROM tbZoznamPokladna WHERE Cislo = ?"), {book.toInt()}).toString();
    }

    // A journal of the journal list, unless one with the number exists; returns its name.
    QString ensureJournal(const QString& cislo, const QString& nazov)
    {
        // The year database may already have a journal with this number under another name. That
        // name is returned and nothing is changed, so callers must compare with the result and not
        // with the name they asked for.
        const QVariant existing = cell(QStringLiteral("SELECT Nazov FROM tbZoznDennik WHERE Cislo = ?"), {cislo});
        if (existing.isValid())
            return existing.toString();
        // The table gets its ID from the highest one present, computed within the same statement;
        // COALESCE makes the first row of an empty table number 1.
        conn().execute({QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov) VALUES"
                                       " ((SELECT COALESCE(MAX(ID), 0) + 1 FROM tbZoznDennik), ?, ?)"),
                        {cislo, nazov}, {}});
        return nazov;
    }

    // Account ID of the chart for "SSS/AAA".
    qint64 addAccount(const QString& synt, const QString& analy)
    {
        // An account takes two rows: this one holds the synthetic and analytic numbers, and the
        // chart row below points to it.
        const qint64 rp = cell(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpocUcty")).toLongLong();
        conn().execute({QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"), {rp, synt, analy}, {}});
        const qint64 uo = cell(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbUctOsnova")).toLongLong();
        conn().execute({QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (?, ?, ?, 'A')"),
                        {uo, rp, synt + QLatin1Char('/') + analy}, {}});
        // The ID of the chart row, since that is what the uct and prUct fields of an entry refer
        // to. The queries reach the account numbers from there through RozpUct_FK.
        return uo;
    }
};

// Gives a braced list a definite type. Inside the test macros the call's parentheses also keep the
// commas of the list from being read as separators of macro arguments.
QList<qint64> idList(std::initializer_list<qint64> v)
{
    return QList<qint64>(v);
}

} // namespace

// --- accounting journal --------------------------------------------------------

TEST_F(JournalSqlTest, JournalGridShowsTheOpenMonthOnlyWithItsFilters)
{
    // 1, 4, 5 are current entries of March; 2 was carried over, 3 is
    // February's, 6 April's.
    struct Row { int id; QString journal; QString oldYear; int month; };
    // Journal, carried-over flag and month vary one at a time around entry 1, so that each row a
    // list leaves out has a single reason for it.
    const Row data[] = {
        {1, QStringLiteral("77"), QStringLiteral("False"), 3}, {2, QStringLiteral("77"), QStringLiteral("True"), 3},
        {3, QStringLiteral("77"), QStringLiteral("False"), 2}, {4, QStringLiteral("78"), QStringLiteral("False"), 3},
        {5, QStringLiteral("77"), QStringLiteral("False"), 3}, {6, QStringLiteral("77"), QStringLiteral("False"), 4},
    };
    for (const Row& r : data) {
        Entry e;
        // The array is in ID order because save() checks that the table numbers the rows just so;
        // swapping two lines would fail there and not in the queries.
        e.id = QString::number(r.id);
        e.dennik = r.journal;
        e.oldYear = r.oldYear;
        saveInMonth(e, r.month);
    }

    enum Variant { Grid, PriEdit, PriMultiEdit, ByID };
    struct Case { Variant variant; QString dennik; QString filter; QList<qint64> expected; };
    // The second argument means something else in each variant. In the grid it is a lower bound:
    // journal 77 with 1 gives 5, as 1 is not above itself. In PriEdit it is one exact ID, and 3
    // gives nothing because it belongs to February. PriMultiEdit takes a list but still drops
    // entry 3 from 1,3,4. ByID ignores month and carried-over flag, so 2, 3 and 6 all come back,
    // and an empty list means no rows, not all rows.
    const Case cases[] = {
        {Grid, {}, {}, idList({1, 4, 5})},
        {Grid, QStringLiteral("77"), {}, idList({1, 5})},
        {Grid, QStringLiteral("77"), QStringLiteral("1"), idList({5})},
        {Grid, {}, QStringLiteral("0"), idList({1, 4, 5})},
        {PriEdit, QStringLiteral("77"), QStringLiteral("5"), idList({5})},
        {PriEdit, QStringLiteral("77"), QStringLiteral("3"), idList({})},
        {PriEdit, QStringLiteral("77"), QStringLiteral("6"), idList({})},
        {PriEdit, {}, {}, idList({1, 4, 5})},
        {PriMultiEdit, {}, QStringLiteral("1,3,4"), idList({1, 4})},
        {PriMultiEdit, QStringLiteral("77"), QStringLiteral("1,3,4"), idList({1})},
        {PriMultiEdit, QStringLiteral("78"), {}, idList({4})},
        {ByID, {}, QStringLiteral("2,3,6"), idList({2, 3, 6})},
        {ByID, {}, {}, idList({})},
    };
    for (const Case& c : cases) {
        db::Statement st;
        switch (c.variant) {
        case Grid: st = sql.getUctovDennik2(c.dennik, c.filter); break;
        case PriEdit: st = sql.getUctovDennikPriEdit(c.dennik, c.filter); break;
        case PriMultiEdit: st = sql.getUctovDennikPriMultiEdit(c.dennik, c.filter); break;
        case ByID: st = sql.getUctovDennikByID(c.filter); break;
        }
        EXPECT_EQ(ids(st), c.expected) << int(c.variant) << " " << c.dennik.toStdString() << " " << c.filter.toStdString();
    }
}

// Listed entries are read by their keys; the month grid by the journal's
// month index.
TEST_F(JournalSqlTest, ListedEntriesAreReadByTheirKeys)
{
    // Works on a copy with the prefix added, so the bound values stay those of the real statement.
    // SQLite then returns one row per step of its plan; the detail texts are joined so that one
    // search covers them all.
    const auto plan = [this](const db::Statement& st) {
        db::Statement explain = st;
        explain.sql.prepend(QStringLiteral("EXPLAIN QUERY PLAN "));
        QStringList details;
        db::Query q = sqlcmd::openQuery(conn(), explain);
        while (q.next())
            details << q.asString(QStringLiteral("detail"));
        return details.join(QLatin1Char('|'));
    };
    // Guards the access path and not the result: the same rows would come back from a scan of the
    // month, just slower as the journal grows. The alias ud is part of the expected text, so
    // renaming it in the query breaks this check.
    const QString listed = plan(sql.getUctovDennikPriMultiEdit(QStringLiteral("77"), QStringLiteral("1,3,4")));
    EXPECT_TRUE(listed.contains(QLatin1String("SEARCH ud USING INTEGER PRIMARY KEY"))) << listed.toStdString();
    // The index covers journal and month together, which are the two conditions of the grid when a
    // journal is given.
    const QString month = plan(sql.getUctovDennik2(QStringLiteral("77"), QString()));
    EXPECT_TRUE(month.contains(QLatin1String("ix_tbUctovDennik_Dennik_FK_UctNaMesiac_FK"))) << month.toStdString();
}

TEST_F(JournalSqlTest, JournalGridJoinsAccountNumbersAndBudgetItem)
{
    // Two different accounts, so that debit and credit joined the wrong way round would show up as
    // 343 and 221 exchanged.
    const qint64 debit = addAccount(QStringLiteral("343"), QStringLiteral("001"));
    const qint64 credit = addAccount(QStringLiteral("221"), QStringLiteral("000"));
    // The budget item gets a fixed high ID, which the entry below names in its rozpPlan field.
    conn().exec(QStringLiteral("INSERT INTO tbRozpPlan (ID, Prg, Pol) VALUES (900, 'P1', '633')"));

    Entry posted;
    posted.id = QStringLiteral("1");
    posted.uct = QString::number(debit);
    posted.prUct = QString::number(credit);
    posted.ciastka = QStringLiteral("12.5");
    posted.rozpPlan = QStringLiteral("900");
    saveInMonth(posted, 3);
    Entry bare;
    bare.id = QStringLiteral("2");
    saveInMonth(bare, 3);

    const QList<QVariantMap> grid = rows(sql.getUctovDennik2(QString(), QString()));
    ASSERT_EQ(grid.size(), 2);
    // The test does not rely on the order of the grid and picks the entry by its ID; with exactly
    // two rows asserted above, the other one is the entry without accounts.
    const QVariantMap& r = grid.at(0).value(QStringLiteral("ID")).toInt() == 1 ? grid.at(0) : grid.at(1);
    EXPECT_EQ(r.value(QStringLiteral("Uct_SyntUcet")).toString(), QStringLiteral("343"));
    EXPECT_EQ(r.value(QStringLiteral("Uct_AnalyUcet")).toString(), QStringLiteral("001"));
    EXPECT_EQ(r.value(QStringLiteral("Pr_SyntUcet")).toString(), QStringLiteral("221"));
    EXPECT_EQ(r.value(QStringLiteral("Pr_AnalyUcet")).toString(), QStringLiteral("000"));
    EXPECT_EQ(r.value(QStringLiteral("Prg")).toString(), QStringLiteral("P1"));
    EXPECT_EQ(r.value(QStringLiteral("Pol")).toString(), QStringLiteral("633"));
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Ciastka")).toDouble(), 12.5);
    EXPECT_EQ(r.value(QStringLiteral("zdnazov")).toString(), QString());
    EXPECT_EQ(r.value(QStringLiteral("UctNaMesiac_FK")).toInt(), 3);

    // The entry without accounts is listed with empty numbers.
    const QVariantMap& b = grid.at(0).value(QStringLiteral("ID")).toInt() == 2 ? grid.at(0) : grid.at(1);
    // Accounts and budget item must be joined as optional. With inner joins this entry would
    // vanish from the grid, and the size check above would already fail.
    EXPECT_TRUE(b.value(QStringLiteral("Uct_SyntUcet")).isNull());
    EXPECT_TRUE(b.value(QStringLiteral("Prg")).isNull());

    // The entries-by-ID variant ends with the budget item instead.
    const QList<QVariantMap> byId = rows(sql.getUctovDennikByID(QStringLiteral("1")));
    ASSERT_EQ(byId.size(), 1);
    EXPECT_EQ(byId.at(0).value(QStringLiteral("RozpPlan_FK")).toInt(), 900);
    // Tests that the key itself is absent, since reading a missing column as a value would look
    // the same as reading an empty one.
    EXPECT_FALSE(byId.at(0).contains(QStringLiteral("zdnazov")));
}

TEST_F(JournalSqlTest, EntriesOfOneDocumentByCallersConditionWithJournalName)
{
    // The names are taken from the helper because these journals may exist already under names of
    // their own.
    const QString name50 = ensureJournal(QStringLiteral("50"), QStringLiteral("Prijaté faktúry"));
    const QString name77 = ensureJournal(QStringLiteral("77"), QStringLiteral("Banka"));

    // Invoice 10 of book 50: two postings through journal 50 (one in
    // February), one payment through journal 77; entry 4 posts invoice 11.
    struct Row { int id; QString journal, faktKnih, faktFk, prFaktKnih, prFaktFk; int month; };
    // A posting names the invoice on the credit side (prFaktKnih, prFaktFk), a payment on the
    // debit side (faktKnih, faktFk). Entry 2 lies outside the open month on purpose: this query
    // has no month filter of its own.
    const Row data[] = {
        {1, QStringLiteral("50"), {}, {}, QStringLiteral("50"), QStringLiteral("10"), 3},
        {2, QStringLiteral("50"), {}, {}, QStringLiteral("50"), QStringLiteral("10"), 2},
        {3, QStringLiteral("77"), QStringLiteral("50"), QStringLiteral("10"), {}, {}, 3},
        {4, QStringLiteral("50"), {}, {}, QStringLiteral("50"), QStringLiteral("11"), 3},
    };
    for (const Row& r : data) {
        Entry e;
        e.id = QString::number(r.id);
        e.dennik = r.journal;
        e.faktKnih = r.faktKnih;
        e.faktFk = r.faktFk;
        e.prFaktKnih = r.prFaktKnih;
        e.prFaktFk = r.prFaktFk;
        saveInMonth(e, r.month);
    }

    using Op = db::Condition::Op;
    struct Case { const char* name; db::Condition where; QList<qint64> expected; QString journalName; };
    // For the postings, journal 50 with credit document 50/10 keeps entries 1 and 2 and drops 4,
    // which names document 11. For the payments, a journal other than 50 with debit document 50/10
    // leaves entry 3. In the ID list, 99 does not exist and is simply not found. The column is
    // written as Dennik_Fk once and Dennik_FK once, and both spellings are accepted.
    const Case cases[] = {
        {"postings", db::Condition().add("Dennik_Fk", Op::Equal, 50).add("Pr_FaktKnih", Op::Equal, 50)
                         .add("Pr_Fakt_FK", Op::Equal, 10),
         idList({1, 2}), name50},
        {"payments", db::Condition().add("Dennik_FK", Op::NotEqual, 50).add("FaktKnih", Op::Equal, 50)
                         .add("Fakt_FK", Op::Equal, 10),
         idList({3}), name77},
        {"listed entries", db::Condition().in("ID", {2, 4, 99}), idList({2, 4}), name50},
    };
    for (const Case& c : cases) {
        // The statement is built once and run twice, first for the IDs and then for the journal
        // name of each row found.
        const db::Statement st = sql.getZuctovanieAleboUhradaFakturFromUctovDennikBy(c.where);
        EXPECT_EQ(ids(st), c.expected) << c.name;
        for (const QVariantMap& r : rows(st))
            EXPECT_EQ(r.value(QStringLiteral("zdNazov")).toString(), c.journalName) << c.name;
    }
}

TEST_F(JournalSqlTest, EntryConditionsAreColumnsOperatorsAndBoundValuesOnly)
{
    ensureJournal(QStringLiteral("77"), QStringLiteral("Banka"));
    // The descriptions come in pairs that differ just where a wildcard would match: an unescaped
    // percent sign would also find 1000 úhrada, and an unescaped underscore would also find axb.
    for (const char* popis : {"100% úhrada", "1000 úhrada", "a_b", "axb"}) {
        Entry e;
        e.popis = QString::fromUtf8(popis);
        save(e);
    }
    using Op = db::Condition::Op;
    // Runs the query with the given condition and returns the descriptions sorted, so that they
    // compare as a plain list.
    auto popisy = [&](const db::Condition& where) {
        QStringList out;
        for (const QVariantMap& r : rows(sql.getZuctovanieAleboUhradaFakturFromUctovDennikBy(where)))
            out << r.value(QStringLiteral("Popis")).toString();
        out.sort();
        return out;
    };
    // A typed '%' or '_' is a character, not a wildcard; the case is folded.
    EXPECT_EQ(popisy(db::Condition().startsWith("Popis", QStringLiteral("100%"))), QStringList{QStringLiteral("100% úhrada")});
    // The capital A finds the lower-case a_b, while axb stays out because the underscore stands
    // for itself.
    EXPECT_EQ(popisy(db::Condition().startsWith("Popis", QStringLiteral("A_"))), QStringList{QStringLiteral("a_b")});
    // A typed condition stays a value.
    EXPECT_TRUE(popisy(db::Condition().add("Popis", Op::Equal, QStringLiteral("x' OR 1=1 --"))).isEmpty());

    // Each condition is made inside a function, so that EXPECT_THROW catches the refusal whether
    // it comes from building the condition or from building the statement out of it.
    struct Rejected { const char* name; std::function<db::Condition()> where; };
    // A column must be one the query allows, in its bare form: Nazov belongs to the joined journal
    // list, and zd.Cislo carries a table alias. The last case hands the operator over as text,
    // which must not become part of the SQL.
    const Rejected rejected[] = {
        {"injected column", [] { return db::Condition().add("1=1 OR ID", Op::Equal, 1); }},
        {"column of another table", [] { return db::Condition().add("Nazov", Op::Equal, QStringLiteral("Banka")); }},
        {"aliased column", [] { return db::Condition().add("zd.Cislo", Op::Equal, 77); }},
        {"operator text", [] { return db::Condition().add("ID", QStringLiteral("= 1 OR 1 ="), 1); }},
    };
    for (const Rejected& r : rejected)
        EXPECT_THROW(sql.getZuctovanieAleboUhradaFakturFromUctovDennikBy(r.where()), db::Error) << r.name;
}

TEST_F(JournalSqlTest, SaveKeepsEveryTextIntactAndTheNullRule)
{
    Entry e;
    // Six text columns get the same value, so a single field that is pasted instead of bound is
    // enough to fail the test.
    e.popis = e.predkTyp = e.hs = e.varSymb = e.prVarSymb = e.rozpPlanPopis = kTricky;
    e.ciastka = QStringLiteral("12.50");
    e.faktKnih = QStringLiteral("50");
    e.faktFk = QStringLiteral("10");
    e.cezKniha = QStringLiteral("50");
    save(e);
    // The entry was saved without an id; taking over the one it was given makes the next save() of
    // this entry an edit.
    e.id = QString::number(conn().lastInsertRowId());
    EXPECT_EQ(e.id, QStringLiteral("1"));

    const QStringList textColumns{QStringLiteral("Popis"), QStringLiteral("PredkTyp_FK"), QStringLiteral("HS"),
                                  QStringLiteral("VarSymb"), QStringLiteral("Pr_VarSymb"), QStringLiteral("RozpPlanPopis")};
    for (const QString& col : textColumns)
        EXPECT_EQ(cell(QStringLiteral("SELECT %1 FROM tbUctovDennik WHERE ID = ?").arg(col), {e.id.toLongLong()}).toString(), kTricky)
            << col.toStdString();
    // One typed date fills two columns: Datum in year-month-day order and DatStr in the form
    // day.month.year. Both must follow when the date changes.
    EXPECT_EQ(cell(QStringLiteral("SELECT Datum FROM tbUctovDennik WHERE ID = ?"), {e.id.toLongLong()}).toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(cell(QStringLiteral("SELECT DatStr FROM tbUctovDennik WHERE ID = ?"), {e.id.toLongLong()}).toString(), QStringLiteral("05.03.2024"));
    EXPECT_EQ(cell(QStringLiteral("SELECT OldYear FROM tbUctovDennik WHERE ID = ?"), {e.id.toLongLong()}).toInt(), 0);
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbUctovDennik")).toInt(), 1);
    // A new entry carries the month open when it was saved.
    EXPECT_EQ(cell(QStringLiteral("SELECT UctNaMesiac_FK FROM tbUctovDennik WHERE ID = ?"), {e.id.toLongLong()}).toInt(), 3);

    // Saved again under its ID: empty values become null, the row stays one.
    Entry again = e;
    again.hs.clear();
    again.faktKnih.clear();
    // Typed without leading zeros, the date must still be stored in full, as 01.04.2024.
    again.datum = QStringLiteral("1.4.2024");
    conn().exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 4)"));
    save(again);
    EXPECT_TRUE(cell(QStringLiteral("SELECT HS FROM tbUctovDennik WHERE ID = ?"), {e.id.toLongLong()}).isNull());
    EXPECT_TRUE(cell(QStringLiteral("SELECT FaktKnih FROM tbUctovDennik WHERE ID = ?"), {e.id.toLongLong()}).isNull());
    EXPECT_EQ(cell(QStringLiteral("SELECT DatStr FROM tbUctovDennik WHERE ID = ?"), {e.id.toLongLong()}).toString(), QStringLiteral("01.04.2024"));
    EXPECT_EQ(cell(QStringLiteral("SELECT Popis FROM tbUctovDennik WHERE ID = ?"), {e.id.toLongLong()}).toString(), kTricky);
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbUctovDennik")).toInt(), 1);

    // Only an ID: a row with its ID and nothing of the columns.
    Entry bare;
    // Clears the defaults of the Entry as well, so that the builder receives nothing but empty
    // texts.
    bare.dennik = bare.cislo = bare.datum = bare.ciastka = bare.plnenie = bare.oldYear = QString();
    save(bare);
    bare.id = QString::number(conn().lastInsertRowId());
    EXPECT_EQ(bare.id.toLongLong(), e.id.toLongLong() + 1);
    // Empty texts must end up as null and not as an empty string, zero or some default date. The
    // next free ID is still given, as the check before shows.
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE ID = ? AND Dennik_FK IS NULL AND Datum IS NULL"
                                  " AND DatStr IS NULL AND Popis IS NULL AND Ciastka IS NULL"), {bare.id.toLongLong()}).toInt(), 1);

    // After the delete the one row left is the bare entry, so the condition on the ID really
    // limits the statement.
    run(sql.getdeleteFromUctovDennikByID(e.id));
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbUctovDennik")).toInt(), 1);
}

TEST_F(JournalSqlTest, ANewEntryTakesTheNextIdAndAnEditOfAGoneEntryFails)
{
    const QString popis = QStringLiteral("prvý");
    // Calls the builder directly. save() would turn an unknown ID into an insert, and the edit of
    // a missing entry could not be tried.
    auto saveOf = [&](const QString& id) {
        return sql.getInsertIntoUctovDennik(id, QStringLiteral("77"), QStringLiteral("1"), QStringLiteral("05.03.2024"),
                                            popis, {}, {}, {}, {}, QStringLiteral("10"), {}, {}, {}, {}, {}, {}, {}, {},
                                            QStringLiteral("0"), {}, QStringLiteral("False"));
    };
    const db::Statement first = saveOf(QString());
    // The statement itself returns the ID it gave ...
    {
        // Run by hand and not through run(), because here the row that the insert returns is of
        // interest.
        db::Query q(conn(), first.sql);
        q.bindAll(first.positional);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.asInt64(0), 1);
        // Exactly one row comes back for one inserted entry. The block then closes the query
        // before the same statement is run again.
        EXPECT_FALSE(q.next());
    }
    // ... and the same save run again adds another entry, never rewriting the first.
    run(db::Script{first});
    // The ID is worked out when the statement runs, not when it is built; a number fixed in the
    // text would hit entry 1 again here.
    EXPECT_EQ(conn().lastInsertRowId(), 2);
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE Popis = ?"), {popis}).toInt(), 2);

    // An edit of an entry another user deleted is a failure, not a new entry.
    try {
        // The table holds entries 1 and 2, so 7 stands for a row that has gone. A plain UPDATE
        // would change zero rows and report success; the save has to notice that and throw.
        run(saveOf(QStringLiteral("7")));
        ADD_FAILURE() << "the edit of a missing entry ran";
    } catch (const db::Error& err) {
        // The message must name the table and the ID, which a try block can inspect and
        // EXPECT_THROW cannot.
        EXPECT_TRUE(err.engineMessage().contains(QStringLiteral("tbUctovDennik"))) << err.engineMessage().toStdString();
        EXPECT_TRUE(err.engineMessage().contains(QStringLiteral("7"))) << err.engineMessage().toStdString();
    }
    // The failed edit has not left a third entry behind.
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbUctovDennik")).toInt(), 2);
}

TEST_F(JournalSqlTest, UpdateOfSeveralRowsRewritesThePostingAndKeepsTheRest)
{
    // Every column that the update might wrongly touch gets a value different from the one passed
    // later. Entry 3 is left out of the ID list and serves as the control.
    for (int id : {1, 2, 3}) {
        Entry e;
        e.id = QString::number(id);
        e.popis = QStringLiteral("old");
        e.hs = QStringLiteral("H1");
        e.faktKnih = QStringLiteral("50");
        e.faktFk = QStringLiteral("10");
        e.rozpPlan = QStringLiteral("900");
        e.plnenie = QStringLiteral("5");
        e.cezKniha = QStringLiteral("50");
        e.oldYear = QStringLiteral("True");
        save(e);
    }
    // The new date only: the posting columns become null in 1 and 2.
    run(sql.getUpdateTbUctovDennikMoreRows(QStringLiteral("99"), {}, QStringLiteral("07.03.2024"), {}, {}, {}, {}, {},
                                           {}, {}, {}, {}, {}, {}, {}, QStringLiteral("1"), QStringLiteral("x"),
                                           QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("False"),
                                           QStringLiteral("1,2")));
    // The update writes the whole posting, so a field left empty erases the old value and does not
    // mean unchanged. A caller that wants to keep the description or the amount has to pass it
    // again.
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE ID IN (1, 2) AND Datum = '2024-03-07'"
                                  " AND DatStr = '07.03.2024' AND Cislo IS NULL AND Popis IS NULL AND HS IS NULL"
                                  " AND Ciastka IS NULL AND FaktKnih IS NULL AND Fakt_FK IS NULL"
                                  " AND Uct_UctOsn_FK IS NULL AND Pr_Fakt_FK IS NULL")).toInt(), 2);
    // These columns are not rewritten although values for them are passed: journal 99, budget item
    // 1, fulfilment 1, book 1 and the flag False go in, and 77, 900, 5, 50 and 1 remain.
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE ID IN (1, 2) AND Dennik_FK = 77"
                                  " AND CezKniha = 50 AND OldYear = 1 AND RozpPlan_FK = 900 AND Plnenie = 5")).toInt(), 2);
    EXPECT_EQ(cell(QStringLiteral("SELECT Popis FROM tbUctovDennik WHERE ID = 3")).toString(), QStringLiteral("old"));

    // The second round fills the text fields with the awkward string, this time for entry 3 alone.
    run(sql.getUpdateTbUctovDennikMoreRows({}, QStringLiteral("4"), QStringLiteral("07.03.2024"), kTricky, kTricky, {},
                                           {}, kTricky, QStringLiteral("1.25"), {}, kTricky, {}, {}, kTricky, {}, {},
                                           {}, {}, {}, {}, QStringLiteral("3")));
    for (const QString& col : {QStringLiteral("Popis"), QStringLiteral("PredkTyp_FK"), QStringLiteral("HS"),
                               QStringLiteral("VarSymb"), QStringLiteral("Pr_VarSymb")})
        EXPECT_EQ(cell(QStringLiteral("SELECT %1 FROM tbUctovDennik WHERE ID = 3").arg(col)).toString(), kTricky) << col.toStdString();

    // The ID list cannot be bound as a single value, so its text is checked number by number. The
    // exception comes from building the statement; nothing is run.
    EXPECT_THROW(sql.getUpdateTbUctovDennikMoreRows({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                                    {}, {}, {}, QStringLiteral("1) OR (1=1")),
                 platform::ConvertError);
}

TEST_F(JournalSqlTest, InvoiceIsPostedComparesBookAndId)
{
    // Invoice 10 of book 50 posted (credit side) and paid (debit side); the
    // cash document 10 of cash book 61 posted through its own entry.
    struct Row { int id; QString faktKnih, faktFk, prFaktKnih, prFaktFk; };
    // The three entries share the document ID 10, so book and ID must be compared as a pair, and
    // on the same side of the entry.
    const Row data[] = {
        {1, {}, {}, QStringLiteral("50"), QStringLiteral("10")},
        {2, QStringLiteral("50"), QStringLiteral("10"), {}, {}},
        {3, QStringLiteral("61"), QStringLiteral("10"), {}, {}},
    };
    for (const Row& r : data) {
        Entry e;
        e.id = QString::number(r.id);
        e.faktKnih = r.faktKnih;
        e.faktFk = r.faktFk;
        e.prFaktKnih = r.prFaktKnih;
        e.prFaktFk = r.prFaktFk;
        save(e);
    }
    struct Case { QString book, id; int count; };
    // Document 50/10 counts entry 1 on the credit side and entry 2 on the debit side, which makes
    // 2. Document 61/10 finds entry 3 alone. The other two pairs match in one half and must count
    // nothing.
    const Case cases[] = {
        {QStringLiteral("50"), QStringLiteral("10"), 2},
        {QStringLiteral("61"), QStringLiteral("10"), 1},
        {QStringLiteral("51"), QStringLiteral("10"), 0}, // the same ID in another book is not this invoice
        {QStringLiteral("50"), QStringLiteral("11"), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rows(sql.isZauctovaFaktura(c.book, c.id)).value(0).value(QStringLiteral("pocetID")).toInt(), c.count)
            << c.book.toStdString() << "/" << c.id.toStdString();
    // A missing book is an error here, not a count of 0 that would read as not posted.
    EXPECT_THROW(sql.isZauctovaFaktura(QString(), QStringLiteral("10")), platform::ConvertError);
}

TEST_F(JournalSqlTest, EntryNumbersThatPostADocumentThroughABook)
{
    struct Row { int id; QString cislo, journal, cez, faktKnih, faktFk, prFaktKnih, prFaktFk; };
    // Entry 4 stores real zeros in its credit columns, while the unused columns of the others are
    // null. The numbers 7, 8, 9 and 5 differ from the row IDs, so a query that returned IDs would
    // be found out.
    const Row data[] = {
        {1, QStringLiteral("7"), QStringLiteral("50"), QStringLiteral("50"), {}, {}, QStringLiteral("50"), QStringLiteral("10")},
        {2, QStringLiteral("8"), QStringLiteral("51"), QStringLiteral("51"), QStringLiteral("51"), QStringLiteral("12"), {}, {}},
        {3, QStringLiteral("9"), QStringLiteral("77"), QStringLiteral("77"), QStringLiteral("50"), QStringLiteral("10"), {}, {}},
        {4, QStringLiteral("5"), QStringLiteral("52"), QStringLiteral("52"), {}, {}, QStringLiteral("0"), QStringLiteral("0")},
    };
    for (const Row& r : data) {
        Entry e;
        e.id = QString::number(r.id);
        e.cislo = r.cislo;
        e.dennik = r.journal;
        e.cezKniha = r.cez;
        e.faktKnih = r.faktKnih;
        e.faktFk = r.faktFk;
        e.prFaktKnih = r.prFaktKnih;
        e.prFaktFk = r.prFaktFk;
        save(e);
    }
    // The arguments are two values for the journal and the book it goes through, then book and ID
    // of the debit document, then book and ID of the credit document. The first case leaves the
    // debit pair empty and still finds number 7, whose debit columns are null, so null and empty
    // have to compare alike. In the last case the empty credit pair matches the stored zeros of
    // entry 4.
    struct Case { QStringList args; QList<qint64> numbers; };
    const Case cases[] = {
        {{QStringLiteral("50"), QStringLiteral("50"), {}, {}, QStringLiteral("50"), QStringLiteral("10")}, idList({7})},
        {{QStringLiteral("51"), QStringLiteral("51"), QStringLiteral("51"), QStringLiteral("12"), {}, {}}, idList({8})},
        // The payment through journal 77 does not post the invoice.
        {{QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("10"), {}, {}}, idList({})},
        // Empty document values compare with 0.
        {{QStringLiteral("52"), QStringLiteral("52"), {}, {}, {}, {}}, idList({5})},
    };
    for (const Case& c : cases) {
        QList<qint64> got;
        for (const QVariantMap& r : rows(sql.getIsKnihaZauctovana(c.args[0], c.args[1], c.args[2], c.args[3], c.args[4], c.args[5])))
            got << r.value(QStringLiteral("Cislo")).toLongLong();
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.numbers) << c.args.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(JournalSqlTest, InvoiceAgainstTheSumOfItsPostings)
{
    // The mark of book 50 comes with the year database, so it is read and not written into the
    // test; an empty one would make the later comparison worthless.
    const QString znak = cell(QStringLiteral("SELECT Znak FROM tbZoznamKnihaFaktur WHERE Cislo = 50")).toString();
    ASSERT_FALSE(znak.isEmpty());
    conn().exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, Popis, VarSymb, SumSDph, DatumZaknihovania)"
                               " VALUES (10, 50, '0000000010', 'Nákup', '2024010', 120, '2024-03-04'),"
                               " (11, 50, '0000000011', 'Iný', '2024011', 50, '2024-03-04')"));
    struct Row { int id; QString cez, prFaktKnih, prFaktFk, faktKnih, faktFk, ciastka; };
    // The two postings add up to 120.004. Entry 3 pays the same invoice through journal 77, and
    // counting it too would give 240.004.
    const Row data[] = {
        {1, QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("10"), {}, {}, QStringLiteral("100")},
        {2, QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("10"), {}, {}, QStringLiteral("20.004")},
        {3, QStringLiteral("77"), {}, {}, QStringLiteral("50"), QStringLiteral("10"), QStringLiteral("120")},
    };
    for (const Row& r : data) {
        Entry e;
        e.id = QString::number(r.id);
        e.dennik = r.cez;
        e.cezKniha = r.cez;
        e.prFaktKnih = r.prFaktKnih;
        e.prFaktFk = r.prFaktFk;
        e.faktKnih = r.faktKnih;
        e.faktFk = r.faktFk;
        e.ciastka = r.ciastka;
        save(e);
    }
    const QList<QVariantMap> sum = rows(sql.getCiastocnezauctovaneUdajeKnihaFakturByID(QStringLiteral("10")));
    ASSERT_EQ(sum.size(), 1);
    EXPECT_EQ(sum.at(0).value(QStringLiteral("CUD")).toString(), znak);
    // Both sums come back as text with two decimals, so the 0.004 left over from the postings is
    // gone and invoice and postings read as equal.
    EXPECT_EQ(sum.at(0).value(QStringLiteral("Suma")).toString(), QStringLiteral("120.00"));
    EXPECT_EQ(sum.at(0).value(QStringLiteral("Ciastka")).toString(), QStringLiteral("120.00"));
    EXPECT_EQ(sum.at(0).value(QStringLiteral("Cislo")).toString(), QStringLiteral("0000000010"));
    // An invoice without postings yields no row at all, so a caller must not expect a row with a
    // sum of zero.
    EXPECT_TRUE(rows(sql.getCiastocnezauctovaneUdajeKnihaFakturByID(QStringLiteral("11"))).isEmpty());

    // One row per posting entry.
    EXPECT_EQ(rows(sql.getZauctovaneUdajeKnihaFakturByID(QStringLiteral("10"))).size(), 2);
    EXPECT_TRUE(rows(sql.getZauctovaneUdajeKnihaFakturByID(QStringLiteral("11"))).isEmpty());
}

// --- cash desk ----------------------------------------------------------------

TEST_F(JournalSqlTest, CashBookSaveSetsNumberingAndRenamesOnly)
{
    // Read before the save, since the statement would give the following number afterwards.
    const qint64 expected = nextId(sql.getTbZoznamPokladnaMaxID());
    run(sql.getInsertIntoZoznamPokladna(QString(), QStringLiteral("PK"), QStringLiteral("61"), kTricky));
    const qint64 id = conn().lastInsertRowId();
    EXPECT_EQ(id, expected);
    EXPECT_EQ(cell(QStringLiteral("SELECT Nazov FROM tbZoznamPokladna WHERE ID = ?"), {id}).toString(), kTricky);
    // A new book gets its settings from the save itself: the flag SoZaUctovanim is on, the
    // numbering starts at 1 padded to ten digits, and the opening balance is 0.
    EXPECT_EQ(cell(QStringLiteral("SELECT SoZaUctovanim FROM tbZoznamPokladna WHERE ID = ?"), {id}).toInt(), 1);
    EXPECT_EQ(cell(QStringLiteral("SELECT Cislovanie FROM tbZoznamPokladna WHERE ID = ?"), {id}).toString(), QStringLiteral("0000000001"));
    EXPECT_DOUBLE_EQ(cell(QStringLiteral("SELECT PocStav FROM tbZoznamPokladna WHERE ID = ?"), {id}).toDouble(), 0.0);

    // Moves the numbering away from its starting value, so that an edit which set it again would
    // be visible.
    conn().exec(QStringLiteral("UPDATE tbZoznamPokladna SET Cislovanie = '0000000005'"));
    // Passes a new mark and a new number along with the new name. Documents refer to the book by
    // its number, and only the name may change.
    run(sql.getInsertIntoZoznamPokladna(QString::number(id), QStringLiteral("XX"), QStringLiteral("62"), QStringLiteral("Nová")));
    EXPECT_EQ(cell(QStringLiteral("SELECT Znak || '|' || Cislo || '|' || Nazov || '|' || Cislovanie FROM tbZoznamPokladna WHERE ID = ?"), {id}).toString(),
              QStringLiteral("PK|61|Nová|0000000005"));

    // The next ID is not in use, so this is an edit of a missing book, which has to fail just like
    // the edit of a missing journal entry.
    EXPECT_THROW(run(sql.getInsertIntoZoznamPokladna(QString::number(id + 1), QStringLiteral("PK"), QStringLiteral("63"),
                                                     QStringLiteral("Zmazaná"))),
                 db::Error);
    EXPECT_EQ(ids(sql.getZoznamPokladnaIDByCislo(QStringLiteral("61"))), idList({id}));
    EXPECT_TRUE(rows(sql.getZoznamPokladnaIDByCislo(QStringLiteral("62"))).isEmpty());

    const qint64 total = cell(QStringLiteral("SELECT count(*) FROM tbZoznamPokladna")).toLongLong();
    EXPECT_EQ(rows(sql.getZoznamPokladna2(QString())).size(), total);
    // The argument is a lower bound that is itself excluded: from id - 1 on, the newest book alone
    // is left, and from id on there is none.
    EXPECT_EQ(ids(sql.getZoznamPokladna2(QString::number(id - 1))), idList({id}));
    EXPECT_TRUE(rows(sql.getZoznamPokladna2(QString::number(id))).isEmpty());
    // Here the argument is an exact ID, and an empty one lists every book.
    EXPECT_EQ(ids(sql.getZoznamPokladnaPriEdit(QString::number(id))), idList({id}));
    EXPECT_EQ(rows(sql.getZoznamPokladnaPriEdit(QString())).size(), total);
}

TEST_F(JournalSqlTest, CashDocumentSaveKeepsEveryTextIntactAndTheNullRule)
{
    addCashBook(QStringLiteral("61"));
    CashDoc d;
    // The document gets the very ID the insert is going to give it, so save() takes it as new and
    // confirms the number.
    d.id = QString::number(nextId(sql.getTbPokladnaMaxID()));
    // The document number is free text too. As it is not a whole number, saving it has no
    // influence on the numbering of the book.
    d.cislo = d.ico = d.icDph = d.firma = d.osoba = d.ucel = kTricky;
    d.datumZauct = QStringLiteral("06.03.2024");
    d.sumSDph = QStringLiteral("12.30");
    d.obchPartn = QStringLiteral("4");
    save(d);
    const qint64 id = d.id.toLongLong();
    for (const QString& col : {QStringLiteral("Cislo"), QStringLiteral("Ico"), QStringLiteral("IcDph"),
                               QStringLiteral("Firma"), QStringLiteral("Osoba"), QStringLiteral("Ucel")})
        EXPECT_EQ(cell(QStringLiteral("SELECT %1 FROM tbPokladna WHERE ID = ?").arg(col), {id}).toString(), kTricky) << col.toStdString();
    // Date of issue and posting date are each kept twice, once sortable and once in the form
    // shown; the four parts are read in one go.
    EXPECT_EQ(cell(QStringLiteral("SELECT DatumVystav || '|' || DatVysStr || '|' || DatumZauct || '|' || DatZaUctStr"
                                  " FROM tbPokladna WHERE ID = ?"), {id}).toString(),
              QStringLiteral("2024-03-05|05.03.2024|2024-03-06|06.03.2024"));
    EXPECT_EQ(cell(QStringLiteral("SELECT Prijem FROM tbPokladna WHERE ID = ?"), {id}).toInt(), 1);
    EXPECT_TRUE(cell(QStringLiteral("SELECT SumaBezDph FROM tbPokladna WHERE ID = ?"), {id}).isNull());
    EXPECT_EQ(cell(QStringLiteral("SELECT UctNaMesiac_FK FROM tbPokladna WHERE ID = ?"), {id}).toInt(), 3);

    // Saved again with other values: empty ones become null.
    CashDoc again = d;
    again.sumaBezDph = QStringLiteral("10");
    save(again);
    EXPECT_DOUBLE_EQ(cell(QStringLiteral("SELECT SumaBezDph FROM tbPokladna WHERE ID = ?"), {id}).toDouble(), 10.0);
    // The edit clears a sum, the posting date and the firm. The sum and the firm become null, but
    // the posting date stays at 6 March: a new document may bring one along, an existing one no
    // longer takes it from the form.
    again.sumaBezDph.clear();
    again.datumZauct.clear();
    again.firma.clear();
    save(again);
    // The posting date is its postings': a saved document keeps it.
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbPokladna WHERE ID = ? AND SumaBezDph IS NULL"
                                  " AND DatumZauct = '2024-03-06' AND DatZaUctStr = '06.03.2024' AND Firma IS NULL"
                                  " AND Ucel = ?"), {id, kTricky}).toInt(), 1);
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbPokladna")).toInt(), 1);
}

TEST_F(JournalSqlTest, CashNumberingAdvancesOnInsertOnlyAndNeverBackwards)
{
    addCashBook(QStringLiteral("61"));
    addCashBook(QStringLiteral("62"));
    struct Case { QString id; QString cislo; QString expected; };
    // The counter holds the next number, so 41 gives 42, padded to ten digits. Document 1 saved
    // again with 99 keeps it at 42, though the row itself takes the 99. Number 7 would give 8,
    // which is lower, so 42 stays. The number 50 with leading zeros is read as 50 and gives 51,
    // and an eleven-digit number goes on to 12345678902 without being cut.
    const Case cases[] = {
        {QStringLiteral("1"), QStringLiteral("41"), QStringLiteral("0000000042")},
        {QStringLiteral("1"), QStringLiteral("99"), QStringLiteral("0000000042")},       // an update: no numbering
        {QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("0000000042")},        // never backwards
        {QStringLiteral("3"), QStringLiteral("41"), QStringLiteral("0000000042")},
        {QStringLiteral("4"), QStringLiteral("ABC"), QStringLiteral("0000000042")},      // not a whole number
        {QStringLiteral("5"), QStringLiteral("4.5"), QStringLiteral("0000000042")},
        {QStringLiteral("6"), QStringLiteral("-50"), QStringLiteral("0000000042")},
        {QStringLiteral("7"), QStringLiteral("0000000050"), QStringLiteral("0000000051")},
        {QStringLiteral("8"), QStringLiteral("12345678901"), QStringLiteral("12345678902")}, // longer stays unpadded
    };
    for (const Case& c : cases) {
        CashDoc d;
        d.id = c.id;
        d.cislo = c.cislo;
        save(d);
        EXPECT_EQ(cislovanie(QStringLiteral("61")), c.expected) << c.id.toStdString() << " " << c.cislo.toStdString();
    }
    // The numbering belongs to one book: nothing saved in book 61 may move the counter of book 62.
    EXPECT_EQ(cislovanie(QStringLiteral("62")), QStringLiteral("0000000001"));
    EXPECT_EQ(cell(QStringLiteral("SELECT Cislo FROM tbPokladna WHERE ID = 1")).toString(), QStringLiteral("99"));
}

TEST_F(JournalSqlTest, CashListsShowDocumentsUpToTheOpenMonth)
{
    addCashBook(QStringLiteral("61"));
    addCashBook(QStringLiteral("62"));
    struct Row { int id; QString book; int month; };
    // Book 61 has a document before, two in and one after the open month; document 4 differs from
    // document 2 by its book alone.
    const Row data[] = {{1, QStringLiteral("61"), 2}, {2, QStringLiteral("61"), 3}, {3, QStringLiteral("61"), 4},
                        {4, QStringLiteral("62"), 3}, {5, QStringLiteral("61"), 3}};
    for (const Row& r : data) {
        CashDoc d;
        d.id = QString::number(r.id);
        d.dennik = r.book;
        d.cislo = QStringLiteral("D") + d.id;
        saveInMonth(d, r.month);
    }
    enum Variant { List, PriEdit, Posted };
    struct Case { Variant variant; QString book, filter; QList<qint64> expected; };
    // Unlike the journal grid, the cash lists also show earlier months, so February's document 1
    // is there and April's document 3 is not. In List and Posted the filter is an excluded lower
    // bound, so 1 leaves 2 and 5. In PriEdit it is one exact ID, and 3 stays hidden because of its
    // month.
    const Case cases[] = {
        {List, QStringLiteral("61"), {}, idList({1, 2, 5})},
        {List, QStringLiteral("61"), QStringLiteral("1"), idList({2, 5})},
        {List, QStringLiteral("62"), {}, idList({4})},
        {PriEdit, QStringLiteral("61"), QStringLiteral("5"), idList({5})},
        {PriEdit, QStringLiteral("61"), QStringLiteral("3"), idList({})},
        {PriEdit, QStringLiteral("61"), {}, idList({1, 2, 5})},
        {Posted, QStringLiteral("61"), {}, idList({1, 2, 5})},
        {Posted, QStringLiteral("61"), QStringLiteral("2"), idList({5})},
    };
    for (const Case& c : cases) {
        const db::Statement st = c.variant == List      ? sql.getPokladnaByDennikCislo2(c.book, c.filter)
                                 : c.variant == PriEdit ? sql.getPokladnaByDennikCisloPriEdit(c.book, c.filter)
                                                        : sql.getPokladnaByDennikCislo3(c.book, c.filter);
        EXPECT_EQ(ids(st), c.expected) << int(c.variant) << " " << c.book.toStdString() << " " << c.filter.toStdString();
    }
    // Access by ID disregards both book and month: document 3 is of April and 4 of another book.
    // An empty list means no documents.
    EXPECT_EQ(ids(sql.getPokladnaByID(QStringLiteral("3,4"))), idList({3, 4}));
    EXPECT_TRUE(rows(sql.getPokladnaByID(QString())).isEmpty());
}

TEST_F(JournalSqlTest, PostedSumOfCashDocumentsFollowsWhatPostsThem)
{
    addCashBook(QStringLiteral("61"));
    struct Doc { int id; QString prijem, cislo; };
    // Numbers and IDs run in different orders, so the list below shows whether it is sorted by
    // number. The second document is an expense, whose postings stand on the credit side.
    const Doc docs[] = {{1, QStringLiteral("True"), QStringLiteral("0000000002")},
                        {2, QStringLiteral("False"), QStringLiteral("0000000001")},
                        {3, QStringLiteral("True"), QStringLiteral("0000000003")}};
    for (const Doc& d : docs) {
        CashDoc c;
        c.id = QString::number(d.id);
        c.prijem = d.prijem;
        c.cislo = d.cislo;
        save(c);
    }
    // Receipt 1 (number 2) posted 50 + 20 on the debit side, the 20 in
    // another journal (the carried-over 5 does not count); expense 2 (number
    // 1) posted 30 on the credit side; an entry naming the expense on the
    // debit side does not post it, nor one that names receipt 3's number
    // without the document.
    struct Row { int id; QString cez, faktKnih, varSymb, faktFk, prFaktKnih, prVarSymb, prFaktFk, ciastka, oldYear; };
    const QString p61 = QStringLiteral("61");
    // For receipt 1 the entries 1 and 2 count, 50 + 20 = 70, though they come from different
    // journals. Entry 3 is carried over and left out. Entry 5 names expense 2 on the debit side,
    // the wrong one for an expense, so its sum stays 30 and does not become 37 or 23. Entry 6 has
    // the number of receipt 3 but no document ID and counts for nothing.
    const Row data[] = {
        {1, p61, p61, QStringLiteral("0000000002"), QStringLiteral("1"), {}, {}, {}, QStringLiteral("50"), QStringLiteral("False")},
        {2, QStringLiteral("77"), p61, QStringLiteral("0000000002"), QStringLiteral("1"), {}, {}, {}, QStringLiteral("20"), QStringLiteral("False")},
        {3, p61, p61, QStringLiteral("0000000002"), QStringLiteral("1"), {}, {}, {}, QStringLiteral("5"), QStringLiteral("True")},
        {4, p61, {}, {}, {}, p61, QStringLiteral("0000000001"), QStringLiteral("2"), QStringLiteral("30"), QStringLiteral("False")},
        {5, p61, p61, QStringLiteral("0000000001"), QStringLiteral("2"), {}, {}, {}, QStringLiteral("7"), QStringLiteral("False")},
        {6, p61, p61, QStringLiteral("0000000003"), {}, {}, {}, {}, QStringLiteral("9"), QStringLiteral("False")},
    };
    for (const Row& r : data) {
        Entry e;
        e.id = QString::number(r.id);
        e.dennik = r.cez;
        e.cezKniha = r.cez;
        e.faktKnih = r.faktKnih;
        e.varSymb = r.varSymb;
        e.faktFk = r.faktFk;
        e.prFaktKnih = r.prFaktKnih;
        e.prVarSymb = r.prVarSymb;
        e.prFaktFk = r.prFaktFk;
        e.ciastka = r.ciastka;
        e.oldYear = r.oldYear;
        save(e);
    }
    const QList<QVariantMap> list = rows(sql.getPokladnaByDennikCislo3(QStringLiteral("61"), QString()));
    ASSERT_EQ(list.size(), 3);
    // Ordered by number: expense 1, receipt 2, receipt 3 without a posting.
    EXPECT_EQ(list.at(0).value(QStringLiteral("ID")).toInt(), 2);
    EXPECT_DOUBLE_EQ(list.at(0).value(QStringLiteral("zauct")).toDouble(), 30.0);
    EXPECT_EQ(list.at(1).value(QStringLiteral("ID")).toInt(), 1);
    EXPECT_DOUBLE_EQ(list.at(1).value(QStringLiteral("zauct")).toDouble(), 70.0);
    EXPECT_EQ(list.at(2).value(QStringLiteral("ID")).toInt(), 3);
    // Without a posting the sum is null and not 0, which keeps an unposted document apart from one
    // whose postings cancel out.
    EXPECT_TRUE(list.at(2).value(QStringLiteral("zauct")).isNull());
}

TEST_F(JournalSqlTest, CashTotalsOfTheWholeBook)
{
    addCashBook(QStringLiteral("61"));
    addCashBook(QStringLiteral("62"));
    struct Doc { int id; QString book, prijem, sum; int month; };
    // The months are spread on purpose: the totals cover the whole book, while the lists stop at
    // the open month.
    const Doc docs[] = {
        {1, QStringLiteral("61"), QStringLiteral("True"), QStringLiteral("100.10"), 2},
        {2, QStringLiteral("61"), QStringLiteral("True"), QStringLiteral("50.25"), 4}, // a later month counts too
        {3, QStringLiteral("61"), QStringLiteral("False"), QStringLiteral("30"), 3},
        {4, QStringLiteral("61"), QStringLiteral("False"), QStringLiteral("0.25"), 3},
        {5, QStringLiteral("62"), QStringLiteral("True"), QStringLiteral("999"), 3},
    };
    for (const Doc& d : docs) {
        CashDoc c;
        c.id = QString::number(d.id);
        c.dennik = d.book;
        c.prijem = d.prijem;
        c.cislo = QString::number(d.id);
        c.sumSDph = d.sum;
        saveInMonth(c, d.month);
    }
    struct Case { QString book; QVariant prijem, vydavok; };
    // Receipts of book 61 are 100.10 + 50.25 = 150.35 and expenses 30 + 0.25 = 30.25. The totals
    // are compared as text with two decimals, as the statement returns them. A side without
    // documents is null, not 0.00.
    const Case cases[] = {
        {QStringLiteral("61"), QStringLiteral("150.35"), QStringLiteral("30.25")},
        {QStringLiteral("62"), QStringLiteral("999.00"), QVariant()},
        {QStringLiteral("63"), QVariant(), QVariant()},
    };
    for (const Case& c : cases) {
        const QList<QVariantMap> r = rows(sql.getPokladKnihaAllPrijemVydavok2(c.book));
        // The query is an aggregate, so even book 63, which has no documents, gives exactly one
        // row with both totals empty.
        ASSERT_EQ(r.size(), 1) << c.book.toStdString();
        EXPECT_EQ(r.at(0).value(QStringLiteral("Prijem")), c.prijem) << c.book.toStdString();
        EXPECT_EQ(r.at(0).value(QStringLiteral("Vydavok")), c.vydavok) << c.book.toStdString();
    }
}

TEST_F(JournalSqlTest, UpdateOfSeveralCashDocumentsKeepsBookAndPartner)
{
    addCashBook(QStringLiteral("61"));
    // All three documents start alike, and document 3 is not in the ID list, so it shows whether
    // the update stays within the list.
    for (int id : {1, 2, 3}) {
        CashDoc d;
        d.id = QString::number(id);
        d.cislo = QString::number(id);
        d.sumaBezDph = QStringLiteral("10");
        d.firma = QStringLiteral("old");
        d.obchPartn = QStringLiteral("4");
        save(d);
    }
    // One number for two documents of a desk the year file itself refuses.
    EXPECT_THROW(run(sql.getUpdateTbPokladnaMoreRows(QStringLiteral("False"), QStringLiteral("N1"), {}, {}, kTricky, {},
                                                     kTricky, QStringLiteral("09.03.2024"), {}, {},
                                                     QStringLiteral("5"), {}, QStringLiteral("1,2"))),
                 db::Error);
    // The same update with the number left empty goes through: both rows get null, and two nulls
    // do not count as a repeated number.
    run(sql.getUpdateTbPokladnaMoreRows(QStringLiteral("False"), {}, {}, {}, kTricky, {}, kTricky,
                                        QStringLiteral("09.03.2024"), {}, {}, QStringLiteral("5"), {},
                                        QStringLiteral("1,2")));
    // The placeholder ?1 is used twice and bound once. As with the journal, empty fields become
    // null, while the book and the business partner are not among the columns written.
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbPokladna WHERE ID IN (1, 2) AND Prijem = 0 AND Cislo IS NULL"
                                  " AND Firma = ?1 AND Ucel = ?1 AND Ico IS NULL AND SumaBezDph IS NULL AND SumSDph = 5"
                                  " AND DatumVystav = '2024-03-09' AND DatVysStr = '09.03.2024' AND DatZaUctStr IS NULL"
                                  " AND DennikCislo = 61 AND ObchPartn_FK = 4"), {kTricky}).toInt(), 2);
    EXPECT_EQ(cell(QStringLiteral("SELECT Firma FROM tbPokladna WHERE ID = 3")).toString(), QStringLiteral("old"));
    // Saving documents 1 to 3 brought the counter to 4. Neither the refused nor the completed
    // update has moved it.
    EXPECT_EQ(cislovanie(QStringLiteral("61")), QStringLiteral("0000000004"));
}

// --- a document's posting date -------------------------------------------------

// The rule on its own: a received invoice (100.00) and a cash expense, each
// with the entries given (date, amount; the last one is the one saved, or
// none saved when deleted) and the date stored before.
TEST_F(JournalSqlTest, APostingDateIsSetByTheFirstPostingAndKeptWhileAnEntryPostsTheDocument)
{
    // One posting of the document, reduced to what the rule looks at. The order within a list is
    // the order of the IDs, not of the dates.
    struct Zapis {
        const char* datum;
        double ciastka;
    };
    // After a save, a stored date stays as long as other entries post the document; a single entry
    // saved anew moves it, so 5 March becomes 20 March. Without a stored date the saved entry
    // gives its own, as 25 March does after 30 and -30, unless its amount is 0.00; then the other
    // posting gives 5 March. After a delete, a stored date stays while any entry is left, even one
    // of 0.00. If none was stored, the earliest left counts: 15 March out of the 20th and the
    // 15th.
    const struct {
        const char* name;
        const char* pred;   // DatumZauct before ("" none)
        QList<Zapis> zapisy;
        bool ulozeny;       // the last entry is the one saved (else: a delete)
        const char* potom;  // DatumZauct afterwards ("" none)
    } cases[] = {
        {"the first posting sets it", "", {{"2024-03-20", 100}}, true, "2024-03-20"},
        {"a later posting keeps it", "2024-02-10", {{"2024-02-10", 100}, {"2024-03-20", 30}}, true, "2024-02-10"},
        {"an only posting corrected moves it", "2024-03-05", {{"2024-03-20", 100}}, true, "2024-03-20"},
        {"postings adding up to nothing keep it", "2024-02-10", {{"2024-02-10", 100}, {"2024-03-20", -100}}, true,
         "2024-02-10"},
        {"a reversal and a new posting keep it", "2024-02-10",
         {{"2024-02-10", 100}, {"2024-03-20", -100}, {"2024-03-21", 100}}, true, "2024-02-10"},
        {"a new posting and then a reversal keep it", "2024-02-10",
         {{"2024-02-10", 100}, {"2024-03-20", 100}, {"2024-03-21", -100}}, true, "2024-02-10"},
        {"without a date, the next posting sets it", "", {{"2024-03-05", 30}, {"2024-03-05", -30}, {"2024-03-25", 100}},
         true, "2024-03-25"},
        {"the last posting deleted clears it", "2024-03-05", {{"2024-03-05", 30}}, false, ""},
        {"an entry of 0.00 left keeps it", "2024-03-05", {{"2024-03-05", 0}, {"2024-03-06", 30}}, false,
         "2024-03-05"},
        {"an entry of 0.00 gives none", "", {{"2024-03-05", 100}, {"2024-03-20", 0}}, true, "2024-03-05"},
        {"after a delete, the first posting left", "", {{"2024-03-20", 60}, {"2024-03-15", 40}, {"2024-03-01", 50}},
         false, "2024-03-15"},
        {"a delete leaves a date set", "2024-03-01", {{"2024-03-20", 60}, {"2024-03-25", 40}}, false, "2024-03-01"},
    };
    // Invoice and cash expense both get the ID 7, so each case can run on either one by changing
    // the book number alone.
    conn().exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, SumSDph, Storno, Zalohova, OldYear)"
                               " VALUES (7, 50, '7', 100, 0, 0, 0)"));
    // Prijem is 0, which makes this an expense. Its postings stand on the credit side like those
    // of the received invoice, so the same entries serve both documents.
    conn().exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, SumSDph)"
                               " VALUES (7, 31, 0, '0000000007', 100)"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Book 50 leads to the invoice table and book 31 to the cash table; the posting date has
        // to follow the same rule in both.
        for (const int kniha : {50, 31}) {
            const QString tabulka = kniha == 50 ? QStringLiteral("tbKnihFaktur") : QStringLiteral("tbPokladna");
            // The document rows live through all cases, so the entries of the previous one must go
            // first; the IDs then start from 1 again.
            conn().exec(QStringLiteral("DELETE FROM tbUctovDennik"));
            // An empty text in the table of cases stands for no date and is bound as null, because
            // an empty string in the column would be a different state.
            conn().execute({QStringLiteral("UPDATE %1 SET DatumZauct = ? WHERE ID = 7").arg(tabulka),
                            {*c.pred ? QVariant(QString::fromLatin1(c.pred)) : QVariant()}, {}});
            // Counts up with the inserts, so after the loop it is the ID of the last entry, the
            // one the case treats as saved or deleted.
            qint64 id = 0;
            for (const Zapis& z : c.zapisy)
                conn().execute({QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Pr_FaktKnih,"
                                               " Pr_Fakt_FK, Ciastka, CezKniha) VALUES (?, ?, 1, ?, ?, 7, ?, ?)"),
                                {++id, kniha, QString::fromLatin1(z.datum), kniha, z.ciastka, kniha}, {}});
            // The entry is removed before the date is worked out, as after a real delete. The
            // statement then gets the ID of an entry that no longer exists and has to go by the
            // ones left.
            if (!c.ulozeny)
                conn().execute({QStringLiteral("DELETE FROM tbUctovDennik WHERE ID = ?"), {id}, {}});
            // Posted on the credit side; on the debit side (where it is paid) nothing changes.
            run(sql.getUpdateDatumZauctDokladu(kniha, 7, false, id));
            // The run for the debit side comes first because it must leave the date as it was;
            // after the other run the starting value would be lost.
            EXPECT_EQ(cell(QStringLiteral("SELECT DatumZauct FROM %1 WHERE ID = 7").arg(tabulka)).toString(),
                      QString::fromLatin1(c.pred));
            // The third argument picks the credit side, the one on which these entries name the
            // document.
            run(sql.getUpdateDatumZauctDokladu(kniha, 7, true, id));
            EXPECT_EQ(cell(QStringLiteral("SELECT DatumZauct FROM %1 WHERE ID = 7").arg(tabulka)).toString(),
                      QString::fromLatin1(c.potom))
                << tabulka.toStdString();
            // The reading statement must find the document in the right table from the book number
            // alone. A null date turns into an empty text, which matches the empty expectation.
            EXPECT_EQ(rows(sql.getDatumZauctDokladu(kniha, 7)).value(0).value(QStringLiteral("DatumZauct")).toString(),
                      QString::fromLatin1(c.potom));
        }
    }
}

// --- safe form ------------------------------------------------------------------

TEST_F(JournalSqlTest, ValuesThatAreNotOfTheirKindAreRefused)
{
    const QString bad = QStringLiteral("1 OR 1=1");
    // Each call only builds a statement and runs none, so the exception has to come from checking
    // the values. Besides conditions hidden in numbers and lists, it covers a day that does not
    // exist, 31 February, a flag that is neither True nor False, and halves of a surrogate pair
    // standing alone, which have no valid UTF-8 form.
    const std::function<void()> calls[] = {
        [&] { sql.getUctovDennik2(bad, {}); },
        [&] { sql.getUctovDennikPriEdit({}, bad); },
        [&] { sql.getUctovDennikPriMultiEdit({}, QStringLiteral("1,2) OR (1=1")); },
        [&] { sql.getUctovDennikByID(bad); },
        [&] { sql.getInsertIntoUctovDennik(QStringLiteral("1"), {}, {}, QStringLiteral("31.02.2024"), {}, {}, {}, {}, {},
                                           {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}); },
        [&] { sql.getIsKnihaZauctovana(bad, QStringLiteral("50"), {}, {}, {}, {}); },
        [&] { sql.getPokladnaByDennikCislo2(bad, {}); },
        [&] { sql.getPokladnaByDennikCislo3(QStringLiteral("61"), bad); },
        [&] { sql.getPokladKnihaAllPrijemVydavok2(bad); },
        [&] { sql.getInsertIntoPokladna(QStringLiteral("1"), QStringLiteral("61"), QStringLiteral("maybe"), {}, {}, {},
                                        {}, {}, {}, {}, {}, {}, {}, {}, {}); },
        [&] { sql.getPokladnaByID(bad); },
        [&] { sql.getInsertIntoUctovDennik({}, {}, {}, {}, QStringLiteral("ab") + QChar(0xD800), {}, {}, {}, {}, {}, {}, {},
                                           {}, {}, {}, {}, {}, {}, {}, {}, {}); },
        [&] { sql.getInsertIntoZoznamPokladna({}, QStringLiteral("PK"), QStringLiteral("61"), QString(QChar(0xDC00))); },
    };
    int i = 0;
    for (const auto& call : calls)
        EXPECT_THROW(call(), platform::ConvertError) << "call " << i++;
}

// Statements that only run in forms not covered here: each must at least
// prepare on a real year database.
TEST_F(JournalSqlTest, EveryStatementPreparesOnTheYearDatabase)
{
    // The values are arbitrary and need not match any row, because the statements are prepared and
    // not run. Preparing already fails on a table or column that the year database does not have.
    const db::Statement statements[] = {
        sql.getUctovDennikMaxID(),
        sql.getTbZoznamPokladnaMaxID(),
        sql.getTbPokladnaMaxID(),
        sql.getUctovDennik2(QStringLiteral("1"), QStringLiteral("1")),
        sql.getUctovDennikPriMultiEdit(QStringLiteral("1"), QStringLiteral("1,2")),
        sql.getZuctovanieAleboUhradaFakturFromUctovDennikBy(db::Condition().add("ID", db::Condition::Op::Equal, 1)),
        sql.getZauctovaneUdajeKnihaFakturByID(QStringLiteral("1")),
        sql.getPokladnaByDennikCislo3(QStringLiteral("61"), QStringLiteral("1")),
    };
    for (const db::Statement& st : statements) {
        db::Query q;
        EXPECT_NO_THROW(q.prepare(conn(), st.sql)) << st.sql.toStdString();
        // Each placeholder in the text needs its value in the positional list. A count that
        // differs would mean a condition was added to the SQL without its value, or the reverse.
        EXPECT_EQ(q.parameterCount(), st.positional.size()) << st.sql.toStdString();
    }
}
