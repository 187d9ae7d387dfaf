/*
 * Checks the SQL built for invoices, their lines and their VAT breakdown by running it on a year
 * database and reading the rows back. Tests build a statement or script with cmd, pass it through
 * run() and compare cells or whole rows; InvoiceGridTest first adds documents and journal entries
 * so that the grids have payments to sum. Building is separate from running, and saveDoc() looks
 * at the database while it builds, so its script has to be run before the same document is built
 * again. Refused input is expected to throw while the statement is built, and the last test
 * compares statements without a database.
 */
#include "SQLCommandInvoices.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "PlatformErrors.h"
#include "SQLCommandTestSupport.h"
#include "YearDbFixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The apostrophe would end a quoted SQL text and the semicolon would start a second statement, so
// reading this value back unchanged shows that it travelled as data.
const QString kTricky = QStringLiteral("O'Neil; DROP TABLE x");

// One invoice as the editor hands it over: every field a text.
struct Doc {
    // An empty field means not filled in. The order is that of the save and carry-over parameters,
    // which are texts as well, so two swapped arguments would compile and show up only in the
    // values read back.
    QString ID, DennikCislo, Cislo, DatumZaknihovania, DatumPrian, DatumVystav, DatumDodania, DatVyhot,
        DatumSplat, DatumZauct, SumBezDph, SumSDph, SumaDph, VarSymb, SpecSymb, CisloDokladu, KonsSymb,
        CisloObjednavky, Popis, ObchPartn_FK, HoreText, DoleText, VystavilPriezviskoMeno, VystavilTelefon,
        FormaUhrady, DodaciListCislo, OldYear, Storno, Zalohova, Zahranicne, Nezdanitelna;
};

// Gives the smallest document the tests work with: issue date, total, partner 1 and three flags
// off. The other fields stay empty, so a test fills in just what it is about. Partner 1 is not
// created here; a test that reads through the partner join has to add it.
Doc doc(const QString& id, const QString& book, const QString& cislo)
{
    Doc d;
    d.ID = id;
    d.DennikCislo = book;
    d.Cislo = cislo;
    d.DatumVystav = QStringLiteral("05.03.2024");
    d.SumSDph = QStringLiteral("120");
    d.ObchPartn_FK = QStringLiteral("1");
    d.OldYear = QStringLiteral("False");
    d.Storno = QStringLiteral("False");
    d.Zalohova = QStringLiteral("False");
    return d;
}

// Holds one year database with its connection and the commands under test. The test framework
// builds a new fixture object for each test, so counters and rows set by one test do not reach the
// next.
class InvoiceCommandsTest : public ::testing::Test {
protected:
    // ensureEditedRow() gets the statement before it is executed, so saves that name an ID should
    // go through run() and not straight to the connection. The result is read as the number of
    // rows changed: a carry-over gives 0 when its row does not exist and 1 when it does.
    qint64 run(const db::Statement& st)
    {
        ensureEditedRow(conn, st);
        return conn.execute(st);
    }
    qint64 run(const db::Script& sc)
    {
        // The whole script is looked at before its first statement runs, so this loop sees the
        // database without the effects of the script.
        for (const db::Statement& st : sc)
            ensureEditedRow(conn, st);
        return conn.runScript(sc);
    }

    // Returns the first value of the query. saveDoc() tells a missing row by an invalid result,
    // which differs from a row whose column is null.
    QVariant cell(const QString& sql, const QVariantList& values = {}) { return year.value(sql, values); }
    QList<QVariantMap> rows(const db::Statement& st) { return year.rows(st); }

    // Builds the save of a document under an ID of the test's choice, without running it. Whether
    // the ID is new is read from the database now: two scripts built for one new ID before either
    // is run would both insert. The check that the table exists comes before the query for the ID,
    // so a refused table name reaches the command and throws there instead of failing in this
    // lookup.
    db::Script saveDoc(const Doc& d, bool canPrecislovat = true,
                       const QString& tbName = QStringLiteral("tbKnihFaktur"))
    {
        // A document not saved yet is saved as new and then given the test's ID.
        const bool added = !d.ID.isEmpty() && conn.tables().contains(tbName)
            && !cell(QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?").arg(db::quoteIdentifier(tbName)), {d.ID.toLongLong()})
                    .isValid();
        // An empty ID asks the command for an insert, a filled one for an update of that row.
        db::Script script = cmd.getInsertIntoKnihaFaktur(
            added ? QString() : d.ID, d.DennikCislo, d.Cislo, d.DatumZaknihovania, d.DatumPrian, d.DatumVystav, d.DatumDodania,
            d.DatVyhot, d.DatumSplat, d.DatumZauct, d.SumBezDph, d.SumSDph, d.SumaDph, d.VarSymb, d.SpecSymb,
            d.CisloDokladu, d.KonsSymb, d.CisloObjednavky, d.Popis, d.ObchPartn_FK, d.HoreText, d.DoleText,
            d.VystavilPriezviskoMeno, d.VystavilTelefon, d.FormaUhrady, d.DodaciListCislo, d.OldYear, d.Storno,
            d.Zalohova, d.Zahranicne, d.Nezdanitelna, tbName, canPrecislovat);
        // last_insert_rowid() is the row of the latest INSERT on this connection, so this
        // statement has to come after the save and in the same script. A document meant to be 101
        // is first stored under the ID the insert gives it and then renumbered to 101.
        if (added)
            script << db::Statement{QStringLiteral("UPDATE %1 SET ID = ? WHERE ID = last_insert_rowid()").arg(db::quoteIdentifier(tbName)),
                                    {d.ID.toLongLong()}, {}};
        return script;
    }

    // Carries the same fields in the same order as saveDoc(), but as one statement, always on
    // tbKnihFaktur and with no switch for the numbering. It takes d.ID as it is, with no detour
    // for a new document.
    db::Statement carryDoc(const Doc& d)
    {
        return cmd.getUpdateKnihaFakturPriPrechNovyRok(
            d.ID, d.DennikCislo, d.Cislo, d.DatumZaknihovania, d.DatumPrian, d.DatumVystav, d.DatumDodania,
            d.DatVyhot, d.DatumSplat, d.DatumZauct, d.SumBezDph, d.SumSDph, d.SumaDph, d.VarSymb, d.SpecSymb,
            d.CisloDokladu, d.KonsSymb, d.CisloObjednavky, d.Popis, d.ObchPartn_FK, d.HoreText, d.DoleText,
            d.VystavilPriezviskoMeno, d.VystavilTelefon, d.FormaUhrady, d.DodaciListCislo, d.OldYear, d.Storno,
            d.Zalohova, d.Zahranicne, d.Nezdanitelna, QStringLiteral("tbKnihFaktur"));
    }

    // The ID is appended to seven digits, so partner 1 gets "12345671"; a one-digit ID keeps the
    // number at eight digits and different for each partner.
    void addPartner(int id, const QString& nazov)
    {
        conn.execute({QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (?, ?, ?)"),
                      {id, nazov, QStringLiteral("1234567%1").arg(id)}, {}});
    }

    // A journal entry: its debit and credit documents, the book it went
    // through, entry number, date and amount.
    void addEntry(int id, const QVariant& faktKnih, const QVariant& faktFk, const QVariant& prFaktKnih,
                  const QVariant& prFaktFk, int cezKniha, int cislo, const QString& datum, double ciastka,
                  const QString& varSymb = QString())
    {
        // cezKniha is written to both Dennik_FK and CezKniha. A null QVariant leaves a side
        // unfilled, while the tests pass book 0 with a null document for a bank side; the two are
        // different cases for the grids. The date is stored as given, so callers pass it in ISO
        // form.
        conn.execute({QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Ciastka, FaktKnih,"
                                     " Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, VarSymb)"
                                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {id, cezKniha, cislo, datum, ciastka, faktKnih, faktFk, prFaktKnih, prFaktFk, cezKniha,
                       varSymb},
                      {}});
    }

    // The counter is a ten-digit text with leading zeros and holds the next number to give out, so
    // saving number 7 while it reads "0000000007" leaves "0000000008".
    QString cislovanie(int book)
    {
        return cell(QStringLiteral("SELECT Cislovanie FROM tbZoznamKnihaFaktur WHERE Cislo = ?"), {book}).toString();
    }

    void setCislovanie(int book, const QString& value)
    {
        conn.execute({QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = ? WHERE Cislo = ?"),
                      {value, book}, {}});
    }

    // conn refers into year, so year must stay declared before it: members are built in the order
    // they are declared and destroyed in reverse.
    testsupport::YearDb year;
    db::Connection& conn = year.conn();
    SQLInvoiceCommands cmd;
};

// ---- invoice book --------------------------------------------------------------

TEST_F(InvoiceCommandsTest, NextIdIsOneOnAnEmptyTableAndMaxPlusOneOtherwise)
{
    // The query is kept as a function so that the same case can build it twice, once for the empty
    // table and once for the filled one.
    struct Case {
        const char* table;
        std::function<db::Statement()> query;
    };
    const Case cases[] = {
        {"tbKnihFaktur", [&] { return cmd.getTbKnihaFakturMaxID(QStringLiteral("tbKnihFaktur")); }},
        {"tbJednotkyPreRozpis", [&] { return cmd.getTbJednotkyPreRozpisMaxID(QStringLiteral("tbJednotkyPreRozpis")); }},
        {"tbRozpisDPH", [&] { return cmd.getTbRozpisDPHMaxID(); }},
    };
    for (const Case& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        // Emptied first, so that the expected 1 does not depend on the rows a year database starts
        // with.
        conn.exec(QStringLiteral("DELETE FROM %1").arg(table));
        EXPECT_EQ(rows(c.query()).value(0).value(QStringLiteral("num")).toInt(), 1) << c.table;
        // The gap in 1, 2, 7 tells the rules apart: counting the rows would give 4 and filling the
        // gap would give 3, while the highest ID plus one gives 8.
        conn.exec(QStringLiteral("INSERT INTO %1 (ID) VALUES (1), (2), (7)").arg(table));
        EXPECT_EQ(rows(c.query()).value(0).value(QStringLiteral("num")).toInt(), 8) << c.table;
    }
}

TEST_F(InvoiceCommandsTest, InvoiceSaveKeepsEveryTextAsTypedAndBindsTheOtherKinds)
{
    // The document number gets the tricky text here, through doc(); the loop below puts it into
    // the remaining text fields.
    Doc d = doc(QStringLiteral("3"), QStringLiteral("51"), kTricky);
    // Pointers to the fields of d, so one loop can fill them all. A text column added to the save
    // belongs both here and in the list of columns read back below.
    QString* texts[] = {&d.VarSymb, &d.SpecSymb, &d.CisloDokladu, &d.KonsSymb, &d.CisloObjednavky, &d.Popis,
                        &d.HoreText, &d.DoleText, &d.VystavilPriezviskoMeno, &d.VystavilTelefon, &d.FormaUhrady,
                        &d.DodaciListCislo};
    for (QString* t : texts)
        *t = kTricky;
    // The seven dates of this document, with 05.03.2024 from doc(), all differ, so a date bound to
    // a neighbouring column shows up as a wrong value.
    d.DatumZaknihovania = QStringLiteral("01.03.2024");
    d.DatumPrian = QStringLiteral("02.03.2024");
    d.DatumDodania = QStringLiteral("03.03.2024");
    d.DatVyhot = QStringLiteral("04.03.2024");
    d.DatumSplat = QStringLiteral("19.03.2024");
    d.DatumZauct = QStringLiteral("06.03.2024");
    d.SumBezDph = QStringLiteral("100.00");
    d.SumaDph = QStringLiteral("20.00");
    // One flag is on and the other off, so that both texts are seen turning into numbers: "True"
    // into 1 and "False" into 0.
    d.Zahranicne = QStringLiteral("True");
    d.Nezdanitelna = QStringLiteral("False");
    run(saveDoc(d));

    // If no row has ID 3, value(0) gives an empty map and the comparisons below fail instead of
    // reading past the end of the list.
    const QVariantMap row = rows({QStringLiteral("SELECT * FROM tbKnihFaktur WHERE ID = 3"), {}, {}}).value(0);
    for (const char* col : {"Cislo", "VarSymb", "SpecSymb", "CisloDokladu", "KonsSymb", "CisloObjednavky", "Popis",
                            "HoreText", "DoleText", "VystavilPriezviskoMeno", "VystavilTelefon", "FormaUhrady",
                            "DodaciListCislo"})
        EXPECT_EQ(row.value(QString::fromLatin1(col)).toString(), kTricky) << col;
    // Dates are expected twice, as ISO text in the date column and as typed in its text twin:
    // 05.03.2024 gives DatumVystav "2024-03-05" and DatVysStr "05.03.2024".
    const struct {
        const char* col;
        QVariant expected;
    } others[] = {
        {"DennikCislo", 51},
        {"DatumZaknihovania", QStringLiteral("2024-03-01")},
        {"DatumVystav", QStringLiteral("2024-03-05")},
        {"DatumZauct", QStringLiteral("2024-03-06")},
        {"DatZaKniStr", QStringLiteral("01.03.2024")},
        {"DatPriStr", QStringLiteral("02.03.2024")},
        {"DatVysStr", QStringLiteral("05.03.2024")},
        {"DatDodStr", QStringLiteral("03.03.2024")},
        {"DatVyhStr", QStringLiteral("04.03.2024")},
        {"DatSplStr", QStringLiteral("19.03.2024")},
        {"DatZauStr", QStringLiteral("06.03.2024")},
        {"SumBezDph", 100.0},
        {"SumSDph", 120.0},
        {"ObchPartn_FK", 1},
        {"Zahranicne", 1},
        {"Nezdanitelna", 0},
        {"Storno", 0},
    };
    // Both sides are compared as text, so it does not matter whether the driver returns a number
    // as integer or double: 100.0 and a stored 100 both read "100".
    for (const auto& o : others)
        EXPECT_EQ(row.value(QString::fromLatin1(o.col)).toString(), o.expected.toString()) << o.col;
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbKnihFaktur")).toInt(), 1);
}

TEST_F(InvoiceCommandsTest, InvoiceSaveLeavesEmptyValuesOutOfAnInsertAndNullsThemOnUpdateButThePostingDate)
{
    Doc d = doc(QStringLiteral("4"), QStringLiteral("50"), QStringLiteral("FP-1"));
    d.Popis = QStringLiteral("nákup");
    // ID 4 is not in the table yet, so saveDoc() takes the insert path; the saves in the loop
    // further down find the row and take the update path.
    run(saveDoc(d));
    // Not posted yet: no posting date, no text twin.
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbKnihFaktur WHERE ID = 4 AND DatumZauct IS NULL"
                                  " AND DatZauStr IS NULL AND Popis = 'nákup'")).toInt(), 1);

    // Its postings give the posting date meanwhile: the save keeps it,
    // whatever date the form held.
    year.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = '2024-03-10' WHERE ID = 4"));
    // A filled date comes first and an empty one second: the update must neither overwrite the
    // posting date 2024-03-10 nor clear it. The text twin stays null in both rounds, so the date
    // typed into the form leaves no trace there either.
    for (const QString& datum : {QStringLiteral("12.03.2024"), QString()}) {
        d.DatumZauct = datum;
        // The insert stored 'nákup', so the null expected below shows that an update clears an
        // emptied column and does not skip it.
        d.Popis.clear();
        run(saveDoc(d));
        EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbKnihFaktur WHERE ID = 4 AND DatumZauct = '2024-03-10'"
                                      " AND DatZauStr IS NULL AND Popis IS NULL")).toInt(), 1);
    }
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbKnihFaktur")).toInt(), 1);
}

TEST_F(InvoiceCommandsTest, NumberingAdvancesOnInsertOnlyAndNeverBackwards)
{
    // Each case sets one book's counter, saves one document and reads the counter again.
    struct Case {
        const char* name;
        const char* book;
        const char* zalohova;
        const char* cislo;
        // The book whose counter is watched, which need not be the book of the document: an
        // advance invoice saved in book 51 moves the counter of book 54.
        int counterBook;
        const char* before;
        // When set, the document is saved once before the counter is set, so the save under test
        // is an update.
        bool existing;
        bool canPrecislovat;
        const char* after;
    };
    // The counter moves to the saved number plus one if that is higher. Number 12 against 1 gives
    // 13, though 11 numbers are skipped; number 6 against 20 would give 7 and therefore leaves 20.
    // "DP-2024/7" is not a whole number, so the document is saved and the counter stays.
    const Case cases[] = {
        {"advance invoice numbers book 54", "51", "True", "0000000041", 54, "0000000041", false, true, "0000000042"},
        {"regular issued invoice", "51", "False", "7", 51, "0000000007", false, true, "0000000008"},
        {"received invoice", "50", "False", "0000000012", 50, "0000000001", false, true, "0000000013"},
        {"a lower number keeps the counter", "51", "False", "6", 51, "0000000020", false, true, "0000000020"},
        {"a number that is not whole", "52", "False", "DP-2024/7", 52, "0000000005", false, true, "0000000005"},
        {"an existing document", "53", "False", "99", 53, "0000000005", true, true, "0000000005"},
        {"numbering switched off", "51", "False", "30", 51, "0000000005", false, false, "0000000005"},
    };
    // Read before the loop, because later cases set the counter of book 51 themselves.
    const QString book51 = cislovanie(51);
    int id = 100;
    for (const Case& c : cases) {
        ++id;
        Doc d = doc(QString::number(id), QString::fromLatin1(c.book), QString::fromLatin1(c.cislo));
        d.Zalohova = QString::fromLatin1(c.zalohova);
        // Saved with numbering off, and before setCislovanie(), so that this preparation cannot
        // influence the counter value the case starts from.
        if (c.existing)
            run(saveDoc(d, false));
        setCislovanie(c.counterBook, QString::fromLatin1(c.before));
        // For the existing document this call finds the ID in the table and builds an update,
        // which must leave 5 in the counter although 99 is higher.
        run(saveDoc(d, c.canPrecislovat));
        EXPECT_EQ(cislovanie(c.counterBook), QString::fromLatin1(c.after)) << c.name;
        // The document keeps its number as typed: "7" is stored as "7", while the counter is
        // padded to "0000000008".
        EXPECT_EQ(cell(QStringLiteral("SELECT Cislo FROM tbKnihFaktur WHERE ID = ?"), {id}).toString(),
                  QString::fromLatin1(c.cislo))
            << c.name;
        // The first case has ID 101, since id is raised before it is used.
        if (id == 101) // advance invoices leave the issued book's counter alone
            EXPECT_EQ(cislovanie(51), book51);
    }
    // One row per case: saving the existing document again added none.
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbKnihFaktur")).toInt(), 7);
}

TEST_F(InvoiceCommandsTest, CarryOverUpdatesAnExistingDocumentOnly)
{
    Doc d = doc(QStringLiteral("9"), QStringLiteral("51"), QStringLiteral("50"));
    // Document number 50 is far above the counter, so a numbering step in any statement of this
    // test would change 3 to 51 and be noticed at the end.
    setCislovanie(51, QStringLiteral("0000000003"));
    // The document does not exist yet. The statement has to run without an error and leave the
    // table empty.
    run(carryDoc(d));
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbKnihFaktur")).toInt(), 0);

    // Creates row 9 with numbering off, which keeps the counter at 3 for the final check.
    run(saveDoc(d, false));
    d.OldYear = QStringLiteral("True");
    d.Popis = kTricky;
    // An emptied partner must become null in the carried document, where doc() had put 1.
    d.ObchPartn_FK.clear();
    run(carryDoc(d));
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbKnihFaktur WHERE ID = 9 AND OldYear = 1"
                                  " AND Popis = ? AND ObchPartn_FK IS NULL"), {kTricky}).toInt(), 1);
    EXPECT_EQ(cislovanie(51), QStringLiteral("0000000003"));
}

TEST_F(InvoiceCommandsTest, DocumentByIdComesWithItsPartnerOnly)
{
    addPartner(1, kTricky);
    run(saveDoc(doc(QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("1"))));
    Doc orphan = doc(QStringLiteral("2"), QStringLiteral("50"), QStringLiteral("2"));
    // No partner 77 is added, so the document is stored with a reference that leads nowhere. The
    // save accepts it, and the query by ID returns no row for it.
    orphan.ObchPartn_FK = QStringLiteral("77");
    run(saveDoc(orphan));

    const QList<QVariantMap> found = rows(cmd.gettbKnihaFakturByID(QStringLiteral("1")));
    // Stops the test on a wrong count, since the lines after it index the first row.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].value(QStringLiteral("Nazov")).toString(), kTricky);
    EXPECT_EQ(found[0].value(QStringLiteral("Cislo")).toString(), QStringLiteral("1"));
    EXPECT_TRUE(rows(cmd.gettbKnihaFakturByID(QStringLiteral("2"))).isEmpty());
}

// Received book 50: documents 1 (paid in parts), 2 (unpaid), 3 (cancelled),
// 4 (carried over), 5 (an advance received invoice), all with partner 1.
class InvoiceGridTest : public InvoiceCommandsTest {
protected:
    // Sets up the payments of document 1 that the tests sum: 30 and 40 by bank and 10 by offset on
    // the debit side, less 5 on the credit side, which makes 75. Dates and entry numbers differ,
    // so a test can tell which entry was picked as the last payment.
    void SetUp() override
    {
        addPartner(1, QStringLiteral("Dodávateľ s.r.o."));
        for (int i = 1; i <= 5; ++i) {
            Doc d = doc(QString::number(i), QStringLiteral("50"), QString::number(i));
            d.Storno = i == 3 ? QStringLiteral("True") : QStringLiteral("False");
            d.OldYear = i == 4 ? QStringLiteral("True") : QStringLiteral("False");
            d.Zalohova = i == 5 ? QStringLiteral("True") : QStringLiteral("False");
            // Numbering is off, so the five documents leave the counter of book 50 as it was.
            run(saveDoc(d, false));
        }
        // Document 1: its own posting through book 50 does not count.
        addEntry(1, QVariant(), QVariant(), 50, 1, 50, 1, QStringLiteral("2024-03-05"), 120.0);
        // Two bank payments under different variable symbols.
        addEntry(2, 50, 1, 0, QVariant(), 1, 4, QStringLiteral("2024-03-10"), 30.0, QStringLiteral("1"));
        // The latest entry on the paying side, so entry number 9 and 2024-03-20 are what the grid
        // must show as the last payment. Its variable symbol differs from that of the payment
        // before it, and both still count towards one document.
        addEntry(3, 50, 1, 0, QVariant(), 1, 9, QStringLiteral("2024-03-20"), 40.0, QStringLiteral("1-b"));
        // An offset against a received credit note, the invoice on the debit side.
        addEntry(4, 50, 1, 52, 8, 2, 6, QStringLiteral("2024-03-15"), 10.0);
        // The same sides swapped, the invoice on its own (credit) side: by the
        // balance of 321 it takes back 5.00 of what is paid.
        addEntry(5, 52, 8, 50, 1, 2, 7, QStringLiteral("2024-03-25"), 5.0);
    }

    // The defaults ask for the whole received book. lastId works together with insertEdit: "1"
    // with true gives the documents above 1, while "2" with false gives document 2 alone.
    db::Statement prij(const QString& lastId = {}, bool insertEdit = true,
                       const QString& oldYear = QStringLiteral("(OldYear=True or OldYear=False)"),
                       const QString& zalohova = QStringLiteral("( Zalohova = False)"))
    {
        return cmd.getTbKnihaFakturByFakturDobropPrij(QStringLiteral("50"), lastId, oldYear, zalohova, insertEdit);
    }

    // Sorted, so that the tests compare which documents came and do not depend on the order the
    // query returns them in.
    static QList<int> ids(const QList<QVariantMap>& rs)
    {
        QList<int> out;
        for (const QVariantMap& r : rs)
            out << r.value(QStringLiteral("ID")).toInt();
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(InvoiceGridTest, OneRowPerDocumentWithTheTotalPaidAndTheLatestPayment)
{
    const QList<QVariantMap> rs = rows(prij());
    // Document 3 is missing because it is cancelled. Document 5 is an advance invoice and is still
    // listed, although prij() asks for Zalohova = False, because the received book does not apply
    // that condition.
    EXPECT_EQ(ids(rs), (QList<int>{1, 2, 4, 5}));
    for (const QVariantMap& r : rs) {
        if (r.value(QStringLiteral("ID")).toInt() == 1) {
            // 30.00 + 40.00 + 10.00 - 5.00 = 75.00; the document's own posting of 120.00 is left
            // out, or the result would be far off.
            EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Uhrada")).toDouble(), 75.0);
            // The same amount the database keeps on the document.
            EXPECT_DOUBLE_EQ(year.cell(QStringLiteral("tbKnihFaktur"), 1, QStringLiteral("Uhrada")).toDouble(), 75.0);
            // The last payment is the 40.00 of 20.03: the 5.00 taken back
            // on 25.03 is no payment of its own.
            EXPECT_EQ(r.value(QStringLiteral("UctCislo")).toInt(), 9);
            EXPECT_EQ(r.value(QStringLiteral("Datum")).toString(), QStringLiteral("2024-03-20"));
            EXPECT_EQ(r.value(QStringLiteral("Nazov")).toString(), QStringLiteral("Dodávateľ s.r.o."));
        } else {
            // A document without payments has null and not 0 here, so code reading the grid can
            // tell unpaid from paid with a sum of zero.
            EXPECT_TRUE(r.value(QStringLiteral("Uhrada")).isNull());
            EXPECT_TRUE(r.value(QStringLiteral("UctCislo")).isNull());
        }
    }
}

TEST_F(InvoiceGridTest, ConditionsAndTheIdFilterChooseTheDocuments)
{
    struct Case {
        const char* name;
        db::Statement st;
        QList<int> expected;
    };
    // The received book holds 1, 2, 4 and 5 once the cancelled 3 is left out, and only 4 is from
    // the old year. OldYear=False therefore gives 1, 2, 5, and an ID filter then cuts that list
    // further. Document 3 stays out even when it is asked for by its ID.
    const Case cases[] = {
        {"without old documents", prij({}, true, QStringLiteral("( OldYear=False)")), {1, 2, 5}},
        {"advance flag is ignored", prij({}, true, QStringLiteral("( OldYear=False)"), QStringLiteral("( Zalohova = True)")), {1, 2, 5}},
        {"above the last id", prij(QStringLiteral("1")), {2, 4, 5}},
        {"last id 0 means all", prij(QStringLiteral("0")), {1, 2, 4, 5}},
        {"one edited document", prij(QStringLiteral("2"), false), {2}},
        {"a cancelled document never", prij(QStringLiteral("3"), false), {}},
        {"any case, blanks and the table's alias", prij({}, true, QStringLiteral("  KF.oldyear  =  FALSE ")), {1, 2, 5}},
        {"old ones alone", prij({}, true, QStringLiteral("(OldYear = True)")), {4}},
        {"joined by OR between tabs", prij({}, true, QStringLiteral("OldYear=True\tOR\tkf.OldYear=False")), {1, 2, 4, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(rows(c.st)), c.expected) << c.name;
}

TEST_F(InvoiceGridTest, IssuedBookCountsPaymentsOnTheCreditSideAndSplitsAdvanceInvoices)
{
    // Document 11 gets the payments, 12 stays unpaid and 13 is the advance invoice, so each result
    // list below has a known member.
    for (int i = 11; i <= 13; ++i) {
        Doc d = doc(QString::number(i), QStringLiteral("51"), QString::number(i));
        d.Zalohova = i == 13 ? QStringLiteral("True") : QStringLiteral("False");
        run(saveDoc(d, false));
    }
    // It goes through book 51 itself, which marks it as the posting of the invoice and keeps its
    // 120.00 out of the amount paid.
    addEntry(11, 51, 11, QVariant(), QVariant(), 51, 11, QStringLiteral("2024-03-05"), 120.0); // own posting
    // For an issued invoice the paying side is the credit side, the reverse of the received book.
    // Document 11 collects 50 + 20 + 15 there and loses 5 through the entry that names it on the
    // debit side.
    addEntry(12, 0, QVariant(), 51, 11, 1, 3, QStringLiteral("2024-03-08"), 50.0);
    addEntry(13, 0, QVariant(), 51, 11, 1, 5, QStringLiteral("2024-03-09"), 20.0);
    addEntry(14, 53, 2, 51, 11, 3, 2, QStringLiteral("2024-03-12"), 15.0);        // credit note offset
    addEntry(15, 51, 11, 53, 2, 3, 8, QStringLiteral("2024-03-11"), 5.0);         // on its own side: -5.00
    addEntry(16, 0, QVariant(), 51, 13, 1, 4, QStringLiteral("2024-03-07"), 60.0);

    // Keeps the book and the old-year condition fixed, so the two calls differ in the advance flag
    // alone.
    const auto grid = [&](const char* zalohova) {
        return rows(cmd.getTbKnihaFakturByFakturDobropVystav(QStringLiteral("51"), {}, QStringLiteral("( OldYear=False)"),
                                                             QString::fromLatin1(zalohova), true));
    };
    const QList<QVariantMap> regular = grid("( Zalohova = False)");
    // Document 12 is listed though nothing was paid on it, so the join to the payments must not
    // drop documents. Here the advance flag does apply and 13 is left out.
    EXPECT_EQ(ids(regular), (QList<int>{11, 12}));
    for (const QVariantMap& r : regular) {
        if (r.value(QStringLiteral("ID")).toInt() == 11) {
            // 50.00 + 20.00 + 15.00 - 5.00 = 80.00.
            EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Uhrada")).toDouble(), 80.0);
            // The offset of 12.03 is the last payment, and its entry the
            // payment document.
            EXPECT_EQ(r.value(QStringLiteral("UctCislo")).toInt(), 2);
            EXPECT_EQ(r.value(QStringLiteral("Datum")).toString(), QStringLiteral("2024-03-12"));
        }
    }
    const QList<QVariantMap> advance = grid("( Zalohova = True)");
    // The exact list is asserted before advance[0] is read.
    ASSERT_EQ(ids(advance), (QList<int>{13}));
    // The 60.00 paid on document 13 appears here and not in the sum of 11, so payments are matched
    // by document and not just by book.
    EXPECT_DOUBLE_EQ(advance[0].value(QStringLiteral("Uhrada")).toDouble(), 60.0);
}

// Compares the query for the last documents of a book with the end of the full grid, row by row.
// The full grid is the reference, so no amounts are written out here, and a change in how one of
// the two queries counts payments shows up as a difference.
TEST_F(InvoiceGridTest, TheBooksLastDocumentsComeAsTheWholeGridGivesThem)
{
    // The issued book 51 beside the received one: 11 paid on the credit
    // side and by offsets on both sides, 12 unpaid, 13 an advance invoice.
    for (int i = 11; i <= 13; ++i) {
        Doc d = doc(QString::number(i), QStringLiteral("51"), QString::number(i));
        d.Zalohova = i == 13 ? QStringLiteral("True") : QStringLiteral("False");
        run(saveDoc(d, false));
    }
    addEntry(11, 51, 11, QVariant(), QVariant(), 51, 11, QStringLiteral("2024-03-05"), 120.0);
    addEntry(12, 0, QVariant(), 51, 11, 1, 3, QStringLiteral("2024-03-08"), 50.0);
    addEntry(14, 53, 2, 51, 11, 3, 2, QStringLiteral("2024-03-12"), 15.0);
    addEntry(15, 51, 11, 53, 2, 3, 8, QStringLiteral("2024-03-11"), 5.0);

    const QString vsetky = QStringLiteral("(OldYear=True or OldYear=False)");
    const QString nove = QStringLiteral("( OldYear=False)");
    const QString bezZaloh = QStringLiteral("( Zalohova = False)");
    // The whole grid's rows by number, last first.
    const auto odKonca = [&](const db::Statement& st) {
        QList<QVariantMap> rs = rows(st);
        // The numbers are compared as texts, which gives the right order here because they have
        // the same length within a book: "1" to "5" in book 50 and "11" to "13" in book 51. Adding
        // a document "10" to book 50 would place it between "1" and "2".
        std::sort(rs.begin(), rs.end(), [](const QVariantMap& a, const QVariantMap& b) {
            return a.value(QStringLiteral("Cislo")).toString() > b.value(QStringLiteral("Cislo")).toString();
        });
        return rs;
    };
    // The counts lie below and above the size of the book. Three from the end of book 50 are 5, 4
    // and 2, as 3 is cancelled; ten from its new documents are just the three there are; five from
    // book 51 are 12 and 11, as 13 is an advance invoice.
    const struct {
        const char* kniha;
        QString stare;
        int pocet;
    } cases[] = {{"50", vsetky, 1}, {"50", vsetky, 3}, {"50", nove, 10}, {"51", nove, 1}, {"51", vsetky, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kniha) + " " + std::to_string(c.pocet));
        const QString kniha = QString::fromLatin1(c.kniha);
        const QList<QVariantMap> cely =
            odKonca(kniha == QLatin1String("50")
                        ? cmd.getTbKnihaFakturByFakturDobropPrij(kniha, {}, c.stare, bezZaloh, true)
                        : cmd.getTbKnihaFakturByFakturDobropVystav(kniha, {}, c.stare, bezZaloh, true));
        // Two empty lists would be equal, so the reference has to hold something before the
        // comparison means anything.
        ASSERT_FALSE(cely.isEmpty());
        // Whole rows are compared, so a column missing from one query or holding another value
        // fails as well. mid() stops at the end of the list when the count is larger than the
        // book. Both sides are sorted first, so the order the query itself returns is not checked.
        EXPECT_EQ(odKonca(cmd.getTbKnihaFakturKoniecKnihy(kniha, c.stare, bezZaloh, c.pocet)), cely.mid(0, c.pocet));
    }
}

TEST_F(InvoiceGridTest, TheDocumentsNamedComeAsTheWholeGridGivesThem)
{
    // All three are regular invoices here, so 13 is also part of the grid but is never named in
    // the lists below.
    for (int i = 11; i <= 13; ++i)
        run(saveDoc(doc(QString::number(i), QStringLiteral("51"), QString::number(i)), false));
    addEntry(11, 51, 11, QVariant(), QVariant(), 51, 11, QStringLiteral("2024-03-05"), 120.0);
    addEntry(12, 0, QVariant(), 51, 11, 1, 3, QStringLiteral("2024-03-08"), 50.0);
    addEntry(14, 53, 2, 51, 11, 3, 2, QStringLiteral("2024-03-12"), 15.0);
    addEntry(15, 51, 11, 53, 2, 3, 8, QStringLiteral("2024-03-11"), 5.0);
    // A document named on both sides of one entry, a bank payment, and an
    // entry whose other side is not filled in.
    addEntry(17, 51, 12, 51, 12, 4, 9, QStringLiteral("2024-03-14"), 7.0);
    // Document 1 stands on both sides, so the entry adds 2.50 and takes 2.50 back, leaving its sum
    // unchanged.
    addEntry(18, 50, 1, 50, 1, 4, 10, QStringLiteral("2024-03-16"), 2.5);
    // The bank payment of document 12: book 0 with no document on the debit side.
    addEntry(19, 0, QVariant(), 51, 12, 1, 11, QStringLiteral("2024-03-18"), 4.0);
    // The debit side is null and not 0. In SQL a comparison with null is null and not false, so a
    // condition on the other side that does not allow for null would lose this entry.
    addEntry(20, QVariant(), QVariant(), 50, 2, 1, 12, QStringLiteral("2024-03-18"), 6.0);

    const QString vsetky = QStringLiteral("(OldYear=True or OldYear=False)");
    const QString bezZaloh = QStringLiteral("( Zalohova = False)");
    // Keyed by ID, which puts the documents in ascending order and lets keys() be compared with
    // the expected list. A second row for the same ID would replace the first.
    const auto byId = [&](const db::Statement& st) {
        QMap<int, QVariantMap> out;
        for (const QVariantMap& r : rows(st))
            out.insert(r.value(QStringLiteral("ID")).toInt(), r);
        return out;
    };
    // The named documents are filtered as in the grid: 3 is cancelled, 11 is not in book 50, 1 is
    // not in book 51 and 99 does not exist. An empty list gives no documents, not the whole book.
    const struct {
        const char* kniha;
        const char* doklady;
        QList<int> listed; // the documents of the book among them
    } cases[] = {{"50", "[1,2,3,4,5,11]", {1, 2, 4, 5}}, {"51", "[12,11,1,99]", {11, 12}}, {"51", "[]", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kniha) + " " + c.doklady);
        const QString kniha = QString::fromLatin1(c.kniha);
        const QMap<int, QVariantMap> cely =
            byId(kniha == QLatin1String("50") ? cmd.getTbKnihaFakturByFakturDobropPrij(kniha, {}, vsetky, bezZaloh, true)
                                              : cmd.getTbKnihaFakturByFakturDobropVystav(kniha, {}, vsetky, bezZaloh, true));
        const QMap<int, QVariantMap> doklady =
            byId(cmd.getTbKnihaFakturDoklady(kniha, vsetky, bezZaloh, QString::fromLatin1(c.doklady)));
        // Checked before the rows, because value() gives an empty map for an ID that is missing,
        // and two missing rows would compare as equal.
        EXPECT_EQ(doklady.keys(), c.listed);
        for (int id : c.listed)
            EXPECT_EQ(doklady.value(id), cely.value(id)) << id;
    }
    // Both sides of the same entry count, as the whole grid counts them: on
    // its paying side with its amount, on its own side against it.
    EXPECT_DOUBLE_EQ(byId(cmd.getTbKnihaFakturDoklady(QStringLiteral("51"), vsetky, bezZaloh, QStringLiteral("[12]")))
                         .value(12)
                         .value(QStringLiteral("Uhrada"))
                         .toDouble(),
                     7.0 - 7.0 + 4.0);
}

// A condition is SQL text and cannot be bound as a value, so the command accepts a narrow form:
// tests of the expected flag against True or False, joined by "or". The error comes while the
// statement is built, before anything reaches the database.
TEST_F(InvoiceGridTest, ConditionTextsOtherThanFlagTestsAreRefused)
{
    // Each text breaks the form in one place: nothing at all, a test without a column, a second
    // statement, another column, an "or" lacking its right or left part, letters running on after
    // the value, after the "or" or after the column name.
    const QString bad[] = {
        QString(),
        QStringLiteral("(OldYear=True or 1=1)"),
        QStringLiteral("(OldYear=False); DELETE FROM tbKnihFaktur"),
        QStringLiteral("(Storno=False)"),
        QStringLiteral("(OldYear=True or )"),
        QStringLiteral("or OldYear=True"),
        QStringLiteral("OldYear=Trueish"),
        QStringLiteral("OldYear=True orOldYear=False"),
        QStringLiteral("OldYearX=True"),
    };
    for (const QString& b : bad)
        EXPECT_THROW(prij({}, true, b), platform::ConvertError) << b.toStdString();
    // The advance condition is held to the same form. The old-year text is valid here, so the
    // error can only come from the second one.
    EXPECT_THROW(cmd.getTbKnihaFakturByFakturDobropVystav(QStringLiteral("51"), {}, QStringLiteral("(OldYear=False)"),
                                                          QStringLiteral("Zalohova = maybe"), true),
                 platform::ConvertError);
}

// ---- invoice line items ----------------------------------------------------------

TEST_F(InvoiceCommandsTest, ItemSaveRoundTripAndTheNullRule)
{
    const QString t = QStringLiteral("tbJednotkyPreRozpis");
    // The amounts agree with each other: 2 pieces at 10.50 make 21.00, and 20 % of that is 4.20.
    // The final false leaves out the two optional columns for kind and finish.
    run(cmd.getInsertIntoJednotkyPreRozpis(QStringLiteral("1"), QStringLiteral("5"), kTricky, QStringLiteral("2"),
                                           QStringLiteral("10.50"), QStringLiteral("20"), QStringLiteral("4.20"),
                                           QStringLiteral("21.00"), QStringLiteral("01"), QString(), QString(),
                                           QStringLiteral("False"), t, false));
    QVariantMap r = rows({QStringLiteral("SELECT * FROM tbJednotkyPreRozpis WHERE ID = 1"), {}, {}}).value(0);
    EXPECT_EQ(r.value(QStringLiteral("NazovPolozky")).toString(), kTricky);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("JednotkovaCena")).toDouble(), 10.5);
    EXPECT_EQ(r.value(QStringLiteral("DanTyp")).toString(), QStringLiteral("01"));
    EXPECT_EQ(r.value(QStringLiteral("PrenesDanPov")).toInt(), 0);

    // Saved again with the price and the name empty: both become null, the
    // flag 0.
    run(cmd.getInsertIntoJednotkyPreRozpis(QStringLiteral("1"), QStringLiteral("5"), QString(), QStringLiteral("2"),
                                           QString(), QStringLiteral("20"), QString(), QString(), kTricky, QString(),
                                           QString(), QString(), t, false));
    r = rows({QStringLiteral("SELECT * FROM tbJednotkyPreRozpis WHERE ID = 1"), {}, {}}).value(0);
    EXPECT_TRUE(r.value(QStringLiteral("NazovPolozky")).isNull());
    EXPECT_TRUE(r.value(QStringLiteral("JednotkovaCena")).isNull());
    // Compared as a QVariant, because toInt() would also give 0 for a null, and the rule is that
    // an empty flag is stored as 0.
    EXPECT_EQ(r.value(QStringLiteral("PrenesDanPov")), QVariant(0));
    // The tax type takes the tricky text in the second save, so the update path is tested with it
    // as well as the insert path.
    EXPECT_EQ(r.value(QStringLiteral("DanTyp")).toString(), kTricky);
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbJednotkyPreRozpis")).toInt(), 1);
}

TEST_F(InvoiceCommandsTest, ItemKindAndFinishAreWrittenOnlyForTheOrganisationThatHasThem)
{
    const QString t = QStringLiteral("tbJednotkyPreRozpis");
    // Only the kind and the switch vary; the finish is always the tricky text, so a later check
    // can see whether that column was written.
    const auto save = [&](const QString& druh, bool can) {
        return cmd.getInsertIntoJednotkyPreRozpis(QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("x"),
                                                  QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"),
                                                  QString(), QString(), QString(), druh, kTricky,
                                                  QStringLiteral("False"), t, can);
    };
    // Looks at the SQL without running it: with the switch off neither the save nor the carry-over
    // may name the columns, because a statement naming a column the table lacks does not even
    // prepare.
    for (const db::Statement& st :
         {save(QStringLiteral("oceľ"), false),
          cmd.getUpdateJednotkyPreRozpisPriPrechNovyRok(QStringLiteral("2"), QStringLiteral("5"), {}, {}, {}, {}, {},
                                                        {}, {}, QStringLiteral("oceľ"), kTricky, {}, t, false)}) {
        EXPECT_FALSE(st.sql.contains(QLatin1String("Druh"))) << st.sql.toStdString();
        EXPECT_FALSE(st.sql.contains(QLatin1String("PovrchUpr"))) << st.sql.toStdString();
    }

    // The organisation's tables carry the two columns.
    const auto hasColumn = [&](const QString& name) {
        // SQLite has no ADD COLUMN that passes over an existing column, so the test looks first
        // and works with a year database of either kind.
        for (const db::ColumnInfo& c : conn.columns(t))
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (!hasColumn(QStringLiteral("Druh")))
        conn.exec(QStringLiteral("ALTER TABLE tbJednotkyPreRozpis ADD COLUMN Druh VARCHAR(30)"));
    if (!hasColumn(QStringLiteral("PovrchUpr")))
        conn.exec(QStringLiteral("ALTER TABLE tbJednotkyPreRozpis ADD COLUMN PovrchUpr VARCHAR(50)"));
    run(save(QStringLiteral("oceľ"), true));
    // In SQL || gives null as soon as one side is null, so this one comparison proves that both
    // columns were filled.
    EXPECT_EQ(cell(QStringLiteral("SELECT Druh || '|' || PovrchUpr FROM tbJednotkyPreRozpis WHERE ID = 2")).toString(),
              QStringLiteral("oceľ|") + kTricky);
    // With the switch on, an empty kind is written as null over the stored "oceľ".
    run(save(QString(), true));
    EXPECT_TRUE(cell(QStringLiteral("SELECT Druh FROM tbJednotkyPreRozpis WHERE ID = 2")).isNull());
    // Without the flag the columns keep what they hold.
    run(save(QStringLiteral("hliník"), false));
    // The save passed "hliník" with the switch off. The null left by the save before it is still
    // there, so the value was ignored and not stored.
    EXPECT_TRUE(cell(QStringLiteral("SELECT Druh FROM tbJednotkyPreRozpis WHERE ID = 2")).isNull());
    EXPECT_EQ(cell(QStringLiteral("SELECT PovrchUpr FROM tbJednotkyPreRozpis WHERE ID = 2")).toString(), kTricky);
}

TEST_F(InvoiceCommandsTest, ItemCarryOverUpdatesAnExistingLineOnly)
{
    const QString t = QStringLiteral("tbJednotkyPreRozpis");
    const auto carry = [&](const QString& name) {
        return cmd.getUpdateJednotkyPreRozpisPriPrechNovyRok(QStringLiteral("3"), QStringLiteral("7"), name,
                                                             QStringLiteral("1"), QStringLiteral("5"), {}, {}, {},
                                                             {}, {}, {}, QStringLiteral("True"), t, false);
    };
    EXPECT_EQ(run(carry(kTricky)), 0);
    // The line starts on invoice 6 with a rate of 20, so the check below sees both changes: the
    // invoice becomes 7 and the empty rate turns into null.
    conn.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, SadzbaDPH) VALUES (3, 6, 20)"));
    EXPECT_EQ(run(carry(kTricky)), 1);
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbJednotkyPreRozpis WHERE ID = 3 AND FakturaID_FK = 7"
                                  " AND NazovPolozky = ? AND SadzbaDPH IS NULL AND PrenesDanPov = 1"), {kTricky}).toInt(),
              1);
}

TEST_F(InvoiceCommandsTest, CleanUpRemovesUnfilledLinesAndKeepsTextLines)
{
    const QString t = QStringLiteral("tbJednotkyPreRozpis");
    struct Line {
        const char* id;
        const char* name;
        const char* qty;
        const char* price;
        const char* rate;
        bool kept;
    };
    const Line lines[] = {
        {"1", "", "", "", "", false},          // reserved: only ID and invoice
        {"2", "", "", "", "", false},          // saved with everything empty
        {"3", "   ", "", "", "", false},       // blanks only
        {"4", "Doprava podľa dohody", "", "", "", true},
        {"5", "Skrutky", "10", "0.20", "20", true},
        {"6", "", "", "", "20", true},
    };
    // The lines are written by the save under test, so they hold what the program itself would
    // store for empty texts.
    for (const Line& l : lines)
        run(cmd.getInsertIntoJednotkyPreRozpis(QString::fromLatin1(l.id), QStringLiteral("5"), QString::fromUtf8(l.name),
                                               QString::fromLatin1(l.qty), QString::fromLatin1(l.price),
                                               QString::fromLatin1(l.rate), {}, {}, {}, {}, {}, {}, t, false));
    // VAT rows: a placeholder and a row with a rate only.
    run(cmd.getInsertIntotbRozpisDPH(QStringLiteral("1"), QStringLiteral("51"), QStringLiteral("5"), {}, {}, {}, {}, {},
                                     {}, {}, {}, QStringLiteral("tbRozpisDPH")));
    run(cmd.getInsertIntotbRozpisDPH(QStringLiteral("2"), QStringLiteral("51"), QStringLiteral("5"), {}, {},
                                     QStringLiteral("20"), {}, {}, {}, {}, {}, QStringLiteral("tbRozpisDPH")));

    // One script cleans both tables, the invoice lines and the VAT breakdown, so a single call is
    // enough before both are checked.
    run(cmd.getDeleteEmthyRowsTbJednotkyPreRozpis());
    for (const Line& l : lines)
        EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbJednotkyPreRozpis WHERE ID = ?"), {QString::fromLatin1(l.id)})
                      .toInt(),
                  l.kept ? 1 : 0)
            << l.id;
    // group_concat lists the IDs that are left, so "2" shows both that row 2 stayed and that
    // nothing else did.
    EXPECT_EQ(cell(QStringLiteral("SELECT group_concat(ID) FROM tbRozpisDPH")).toString(), QStringLiteral("2"));
}

// ---- VAT breakdown --------------------------------------------------------------

TEST_F(InvoiceCommandsTest, BreakdownSaveRoundTripPlaceholderAndNullRule)
{
    const QString t = QStringLiteral("tbRozpisDPH");
    // Saves a placeholder: a row that has its ID, book and document, with everything else empty.
    run(cmd.getInsertIntotbRozpisDPH(QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("4"), {}, {}, {}, {}, {},
                                     {}, {}, {}, t));
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbRozpisDPH WHERE ID = 1 AND TableID = 50 AND TableInID = 4"
                                  " AND Popis IS NULL AND ZakladDane IS NULL AND DanTyp IS NULL")).toInt(), 1);

    // The same ID again fills the placeholder in place. The amounts belong together, 20 % of
    // 100.00 being 20.00, and both flags are on so that the next save has something to switch off.
    run(cmd.getInsertIntotbRozpisDPH(QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("4"), kTricky,
                                     QStringLiteral("100.00"), QStringLiteral("20"), QStringLiteral("20.00"),
                                     QStringLiteral("2"), QStringLiteral("05a"), QStringLiteral("True"),
                                     QStringLiteral("True"), t));
    QVariantMap r = rows({QStringLiteral("SELECT * FROM tbRozpisDPH WHERE ID = 1"), {}, {}}).value(0);
    EXPECT_EQ(r.value(QStringLiteral("Popis")).toString(), kTricky);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("ZakladDane")).toDouble(), 100.0);
    EXPECT_EQ(r.value(QStringLiteral("DanTyp")).toString(), QStringLiteral("05a"));
    EXPECT_EQ(r.value(QStringLiteral("PrenesDanPov")).toInt(), 1);
    EXPECT_EQ(r.value(QStringLiteral("OdpDan")).toInt(), 1);

    // The placeholder save again: every other column back to null, the flags to 0.
    run(cmd.getInsertIntotbRozpisDPH(QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("4"), {}, {}, {}, {}, {},
                                     {}, {}, {}, t));
    r = rows({QStringLiteral("SELECT * FROM tbRozpisDPH WHERE ID = 1"), {}, {}}).value(0);
    for (const char* col : {"Popis", "ZakladDane", "SadzdbaDane", "SumaDPH", "SadzbaDPHID", "DanTyp"})
        EXPECT_TRUE(r.value(QString::fromLatin1(col)).isNull()) << col;
    // Flags have no null state after a save, so the expected value is a real 0; comparing with
    // toInt() would let a null through.
    for (const char* col : {"PrenesDanPov", "OdpDan"})
        EXPECT_EQ(r.value(QString::fromLatin1(col)), QVariant(0)) << col;
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbRozpisDPH")).toInt(), 1);
}

TEST_F(InvoiceCommandsTest, BreakdownOfOneDocumentAndItsChangeFilter)
{
    const QString t = QStringLiteral("tbRozpisDPH");
    // ID, book and document. Rows 1 and 2 belong to document 4 of book 50, row 3 to another
    // document and row 4 to a document with the same number in another book. A query that ignored
    // the book would find three rows.
    const char* docs[][3] = {{"1", "50", "4"}, {"2", "50", "4"}, {"3", "50", "5"}, {"4", "51", "4"}};
    for (const auto& d : docs)
        run(cmd.getInsertIntotbRozpisDPH(QString::fromLatin1(d[0]), QString::fromLatin1(d[1]), QString::fromLatin1(d[2]),
                                         QStringLiteral("r"), QStringLiteral("10"), {}, {}, {}, {}, {}, {}, t));
    // The stamp limits the result to rows changed after it. An empty stamp sets no limit, a stamp
    // in 2000 lets both rows through and one in 2999 lets none through.
    const auto count = [&](const QString& stamp) {
        return rows(cmd.getRozpisDPH(QStringLiteral("50"), QStringLiteral("4"), stamp)).size();
    };
    EXPECT_EQ(count(QString()), 2);
    EXPECT_EQ(count(QStringLiteral("01.01.2000 00:00:00")), 2);
    EXPECT_EQ(count(QStringLiteral("31.12.2999 23:59:59")), 0);
    // A text that is no date and time is refused with an error and not treated as an empty filter,
    // which would quietly return everything.
    EXPECT_THROW(count(QStringLiteral("yesterday")), platform::ConvertError);
}

TEST_F(InvoiceCommandsTest, WorkTableSaveKeepsAmountsAsTexts)
{
    // The "#" makes this no plain name, so it has to stand in double quotes wherever the test puts
    // it into SQL.
    const QString work = QStringLiteral("#TempZoznamRozpisDPHAdsTableName20240305101500");
    // A TEMP table belongs to the connection that made it, so the saves must go through conn as
    // well. The amounts are VARCHAR here, which is why they are expected back as text with their
    // decimals.
    conn.exec(QStringLiteral("CREATE TEMP TABLE \"%1\" (ID INTEGER, TableID INTEGER, TableInID INTEGER,"
                             " Popis VARCHAR(30), ZakladDane VARCHAR(12), SadzdbaDane DOUBLE, SumaDPH VARCHAR(12),"
                             " SadzbaDPHID INTEGER, DanTyp VARCHAR(3), PrenesDanPov LOGICAL, OdpDan LOGICAL)")
                  .arg(work));
    const auto save = [&](const QString& popis, const QString& base) {
        return cmd.getInsertIntoTemptbRozpisDPH(QStringLiteral("7"), QStringLiteral("50"), QStringLiteral("4"), popis,
                                                base, QStringLiteral("20"), QStringLiteral("20.00"), QStringLiteral("2"),
                                                QStringLiteral("01"), QStringLiteral("False"), QStringLiteral("False"),
                                                work);
    };
    // Plain columns beside count(*) come from one row that SQLite picks, so the values are certain
    // only because the table holds a single row, and the count in the same result confirms that.
    const QString select = QStringLiteral("SELECT ZakladDane, typeof(ZakladDane), Popis, count(*) FROM \"%1\"").arg(work);
    run(save(kTricky, QStringLiteral("100.00")));
    QVariantMap r = rows({select, {}, {}}).value(0);
    // "100.00" keeps its two decimals; a value bound as a number would have lost them.
    EXPECT_EQ(r.value(QStringLiteral("ZakladDane")).toString(), QStringLiteral("100.00"));
    EXPECT_EQ(r.value(QStringLiteral("typeof(ZakladDane)")).toString(), QStringLiteral("text"));
    EXPECT_EQ(r.value(QStringLiteral("Popis")).toString(), kTricky);

    // The same ID again updates the row; an empty base becomes null.
    run(save(QStringLiteral("druhý"), QString()));
    r = rows({select, {}, {}}).value(0);
    EXPECT_EQ(r.value(QStringLiteral("count(*)")).toInt(), 1);
    EXPECT_TRUE(r.value(QStringLiteral("ZakladDane")).isNull());
    EXPECT_EQ(r.value(QStringLiteral("Popis")).toString(), QStringLiteral("druhý"));

    // The database save binds the base as a number.
    run(cmd.getInsertIntotbRozpisDPH(QStringLiteral("7"), QStringLiteral("50"), QStringLiteral("4"), {},
                                     QStringLiteral("100.00"), {}, {}, {}, {}, {}, {}, QStringLiteral("tbRozpisDPH")));
    EXPECT_EQ(cell(QStringLiteral("SELECT typeof(ZakladDane) FROM tbRozpisDPH WHERE ID = 7")).toString(),
              QStringLiteral("real"));
}

TEST_F(InvoiceCommandsTest, BreakdownCarryOverKeepsReverseChargeAndDeduction)
{
    const QString t = QStringLiteral("tbRozpisDPH");
    // Both flags are switched on, because the carry-over below has no parameters for them and must
    // leave them as they are.
    run(cmd.getInsertIntotbRozpisDPH(QStringLiteral("3"), QStringLiteral("50"), QStringLiteral("4"), QStringLiteral("a"),
                                     QStringLiteral("100"), QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("2"),
                                     QStringLiteral("05"), QStringLiteral("True"), QStringLiteral("True"), t));
    // Moves the row from document 4 to 9 and changes the amounts to 80 and 16, with the tax type
    // left empty. A result of 1 means that one row was updated.
    EXPECT_EQ(run(cmd.getUpdatetbRozpisDPHPriPrechNovyRok(QStringLiteral("3"), QStringLiteral("50"), QStringLiteral("9"),
                                                          kTricky, QStringLiteral("80"), QStringLiteral("20"),
                                                          QStringLiteral("16"), QStringLiteral("2"), {}, t)),
              1);
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbRozpisDPH WHERE ID = 3 AND TableInID = 9 AND Popis = ?"
                                  " AND ZakladDane = 80 AND DanTyp IS NULL AND PrenesDanPov = 1 AND OdpDan = 1"),
                   {kTricky}).toInt(),
              1);
    // There is no row 4, so nothing is changed and nothing inserted.
    EXPECT_EQ(run(cmd.getUpdatetbRozpisDPHPriPrechNovyRok(QStringLiteral("4"), QStringLiteral("50"), QStringLiteral("9"),
                                                          {}, {}, {}, {}, {}, {}, t)),
              0);
}

TEST_F(InvoiceCommandsTest, BreakdownUpdateOfListedDocumentsOfOneBook)
{
    const QString t = QStringLiteral("tbRozpisDPH");
    // ID, book and document. The update below names documents 12, 15 and 16 of book 50, which
    // should reach rows 1, 2 and 3. Row 4 has another document, and row 5 has document 12 but in
    // book 51.
    const char* rowsOf[][3] = {{"1", "50", "12"}, {"2", "50", "12"}, {"3", "50", "15"}, {"4", "50", "20"}, {"5", "51", "12"}};
    for (const auto& r : rowsOf)
        run(cmd.getInsertIntotbRozpisDPH(QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]),
                                         QStringLiteral("old"), QStringLiteral("10"), {}, {}, {}, {}, {}, {}, t));
    // The base is passed empty, so the 10 stored above has to become null in the listed rows.
    // Document 16 has no rows and does no harm in the list.
    run(cmd.getUpdateTbRozpisDPHMoreRows(QStringLiteral("50"), kTricky, QString(), QStringLiteral("20"), {}, {}, {},
                                         QStringLiteral("12,15,16"), t));
    // The inner query puts the IDs in order before they are joined, so that the text can be
    // compared with "1,2,3".
    EXPECT_EQ(cell(QStringLiteral("SELECT group_concat(ID) FROM (SELECT ID FROM tbRozpisDPH WHERE Popis = ?"
                                  " AND ZakladDane IS NULL AND SadzdbaDane = 20 ORDER BY ID)"), {kTricky}).toString(),
              QStringLiteral("1,2,3"));
    // Rows 4 and 5 keep their old text, so the update was limited by both the list and the book.
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM tbRozpisDPH WHERE Popis = 'old'")).toInt(), 2);
    // The closing bracket would end the list of documents and let the condition match every row,
    // so a list holding anything but numbers is refused while the statement is built.
    EXPECT_THROW(cmd.getUpdateTbRozpisDPHMoreRows(QStringLiteral("50"), {}, {}, {}, {}, {}, {},
                                                  QStringLiteral("12) OR (1=1"), t),
                 platform::ConvertError);
}

// ---- the family as a whole ---------------------------------------------------------

TEST_F(InvoiceCommandsTest, TableNamesMustBePlainNames)
{
    // A table name cannot be bound as a parameter and goes into the SQL as text, hence the strict
    // form. Quoted and qualified names are refused too, even where SQLite would accept them. The
    // name ending in a line break is there because "$" in a regular expression also matches just
    // before a final line break.
    const QString bad[] = {QString(), QStringLiteral("tbKnihFaktur; DROP TABLE tbKnihFaktur"),
                           QStringLiteral("tbKnihFaktur kf"), QStringLiteral("\"tbKnihFaktur\""),
                           QStringLiteral("main.tbKnihFaktur"), QStringLiteral("tbKnihFaktur\n")};
    for (const QString& b : bad) {
        EXPECT_THROW(cmd.getTbKnihaFakturMaxID(b), platform::ConvertError) << b.toStdString();
        // None of these names is in the list of tables, so saveDoc() skips its lookup and the
        // error comes from the save command itself.
        EXPECT_THROW(saveDoc(doc(QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("1")), true, b),
                     platform::ConvertError)
            << b.toStdString();
        EXPECT_THROW(cmd.getInsertIntoTemptbRozpisDPH(QStringLiteral("1"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, b),
                     platform::ConvertError)
            << b.toStdString();
    }
}

// Every statement of the family prepares on a year database, and none joins
// texts with '+', which SQLite would turn into an addition.
TEST_F(InvoiceCommandsTest, EveryStatementPreparesAndUsesNoPlus)
{
    const QString ti = QStringLiteral("tbJednotkyPreRozpis");
    const QString tr = QStringLiteral("tbRozpisDPH");
    const QString all = QStringLiteral("(OldYear=True or OldYear=False)");
    const QString zal = QStringLiteral("( Zalohova = False)");
    // A db::Script serves here as a plain list of statements. They are prepared but never
    // executed, so the order and the made-up IDs do not matter.
    db::Script statements = {
        cmd.getTbKnihaFakturMaxID(QStringLiteral("tbKnihFaktur")),
        cmd.getTbKnihaFakturByFakturDobropPrij(QStringLiteral("50"), QStringLiteral("3"), all, zal, true),
        cmd.getTbKnihaFakturByFakturDobropVystav(QStringLiteral("51"), QStringLiteral("3"), all, zal, false),
        cmd.gettbKnihaFakturByID(QStringLiteral("1")),
        carryDoc(doc(QStringLiteral("1"), QStringLiteral("51"), QStringLiteral("1"))),
        cmd.getTbJednotkyPreRozpisMaxID(ti),
        cmd.getInsertIntoJednotkyPreRozpis(QStringLiteral("1"), QStringLiteral("1"), {}, {}, {}, {}, {}, {}, {}, {}, {},
                                           {}, ti, false),
        cmd.getUpdateJednotkyPreRozpisPriPrechNovyRok(QStringLiteral("1"), QStringLiteral("1"), {}, {}, {}, {}, {}, {},
                                                      {}, {}, {}, {}, ti, false),
        cmd.getRozpisDPH(QStringLiteral("50"), QStringLiteral("1"), QStringLiteral("01.01.2024 00:00:00")),
        cmd.getTbRozpisDPHMaxID(),
        cmd.getInsertIntotbRozpisDPH(QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("1"), {}, {}, {}, {}, {},
                                     {}, {}, {}, tr),
        cmd.getUpdatetbRozpisDPHPriPrechNovyRok(QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("1"), {}, {},
                                                {}, {}, {}, {}, tr),
        cmd.getDeleteEmthyRowsTbSadzbaDPH(),
    };
    // Document 1 does not exist in this database, so the script is that of a new document,
    // including the statement that gives it its ID.
    statements += saveDoc(doc(QStringLiteral("1"), QStringLiteral("51"), QStringLiteral("7")));
    statements += cmd.getDeleteEmthyRowsTbJednotkyPreRozpis();
    // "MAX(ID) + 1" adds numbers; any other '+' would join texts.
    static const QRegularExpression plusNotBeforeNumber(QStringLiteral("\\+(?!\\s*\\d)"));
    for (const db::Statement& st : statements) {
        EXPECT_FALSE(plusNotBeforeNumber.match(st.sql).hasMatch()) << st.sql.toStdString();
        db::Query q;
        // Preparing compiles the SQL against the real tables, so a misspelt table or column fails
        // here without any data being needed.
        EXPECT_NO_THROW(q.prepare(conn, st.sql)) << st.sql.toStdString();
        // EXPECT_NO_THROW lets the loop go on after a failure, so the parameters are counted only
        // if the statement was prepared. The count must match the named values if there are any,
        // else the positional ones; a value too many or too few would otherwise show up only when
        // the statement is run.
        if (q.isPrepared())
            EXPECT_EQ(q.parameterCount(), st.named.isEmpty() ? st.positional.size() : st.named.size())
                << st.sql.toStdString();
    }
}

// The write-back of a long invoice hands its lines and breakdown rows over
// as values converted already: each statement is the one their texts give,
// new or existing, empty, tricky and logical columns alike.
TEST(InvoiceCommandsValues, ALineAndABreakdownRowOfConvertedValuesMakeTheStatementsOfTheirTexts)
{
    // No fixture and no connection: both forms of the save can be compared by the statements they
    // build.
    const SQLInvoiceCommands cmd;
    using Texty = QHash<QString, QString>;
    // Turns a map of texts into the lookup that the second form of the save expects. The map is
    // captured by copy, so the lookup stays valid after the call, and a column missing from the
    // map gives an empty text, the same as t["..."] does for the first form.
    const auto hodnoty = [](const Texty& texty) {
        return [texty](const QString& column, sqlcmd::Kind kind) { return sqlcmd::colValue(texty.value(column), kind); };
    };
    // Two statements are the same if their SQL, the number of values and each value agree.
    const auto rovnake = [](const db::Statement& a, const db::Statement& b, const char* name) {
        EXPECT_EQ(a.sql, b.sql) << name;
        // Asserted, because the loop indexes both lists by the length of the first. The assertion
        // leaves this lambda and not the test, so the remaining combinations are still compared.
        ASSERT_EQ(a.positional.size(), b.positional.size()) << name;
        for (qsizetype i = 0; i < a.positional.size(); ++i) {
            // The type is compared as well as the value, because a QVariant holding the integer 20
            // equals one holding 20.0, while SQLite may store the two differently.
            EXPECT_EQ(a.positional[i].typeId(), b.positional[i].typeId()) << name << " " << i;
            EXPECT_EQ(a.positional[i], b.positional[i]) << name << " " << i;
        }
    };
    // The three lines cover every column filled, most columns missing with an empty flag, and
    // negative or fractional numbers without a name.
    const Texty lines[] = {
        {{"NazovPolozky", kTricky}, {"Mnozstvo", "2"}, {"JednotkovaCena", "10.5"}, {"SadzbaDPH", "20"},
         {"SumaDPH", "4.2"}, {"CenaBezDPH", "21"}, {"DanTyp", "03"}, {"Druh", "A"}, {"PovrchUpr", "zinok"},
         {"PrenesDanPov", "True"}},
        {{"NazovPolozky", "Doprava"}, {"PrenesDanPov", ""}},
        {{"Mnozstvo", "-1"}, {"JednotkovaCena", "0.1"}, {"PrenesDanPov", "False"}},
    };
    for (const Texty& t : lines)
        for (const bool canAdd : {false, true})
            for (const char* id : {"", "12"}) {
                // An empty ID gives the statement for a new line and "12" the one for an existing
                // line. With the switch for the optional columns, each line is compared four
                // times, twelve comparisons in all.
                const QString ID = QString::fromLatin1(id);
                rovnake(cmd.getInsertIntoJednotkyPreRozpis(ID, QStringLiteral("7"), hodnoty(t),
                                                           QStringLiteral("tbJednotkyPreRozpis"), canAdd),
                        cmd.getInsertIntoJednotkyPreRozpis(
                            ID, QStringLiteral("7"), t["NazovPolozky"], t["Mnozstvo"], t["JednotkovaCena"],
                            t["SadzbaDPH"], t["SumaDPH"], t["CenaBezDPH"], t["DanTyp"], t["Druh"], t["PovrchUpr"],
                            t["PrenesDanPov"], QStringLiteral("tbJednotkyPreRozpis"), canAdd),
                        "line");
            }
    // The first row fills every column; the second has no flags at all, so a missing flag must
    // come out the same in both forms.
    const Texty rows[] = {
        {{"TableID", "51"}, {"Popis", kTricky}, {"ZakladDane", "100"}, {"SadzdbaDane", "23"}, {"SumaDPH", "23"},
         {"SadzbaDPHID", "4"}, {"DanTyp", "03"}, {"PrenesDanPov", "False"}, {"OdpDan", "True"}},
        {{"TableID", "50"}, {"ZakladDane", "-0.5"}},
    };
    for (const Texty& t : rows)
        for (const char* id : {"", "3"}) {
            const QString ID = QString::fromLatin1(id);
            // The book is looked up by its column name in the first form and passed as an argument
            // in the second, while the ID and the document are arguments in both.
            rovnake(cmd.getInsertIntotbRozpisDPH(ID, QStringLiteral("9"), hodnoty(t), QStringLiteral("tbRozpisDPH")),
                    cmd.getInsertIntotbRozpisDPH(ID, t["TableID"], QStringLiteral("9"), t["Popis"], t["ZakladDane"],
                                                 t["SadzdbaDane"], t["SumaDPH"], t["SadzbaDPHID"], t["DanTyp"],
                                                 t["PrenesDanPov"], t["OdpDan"], QStringLiteral("tbRozpisDPH")),
                    "breakdown");
        }
}

} // namespace
