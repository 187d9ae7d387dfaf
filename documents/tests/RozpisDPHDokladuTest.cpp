// The VAT breakdown an editor of a received invoice or a cash document keeps
// while the document is open: the shared work table and its as-loaded copy,
// the comparison of the two, the write-back into the document's save script
// and the sums handed to the journal for posting.
#include "RozpisDPHDokladu.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "WorkTableU.h"

#include <QObject>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Drives RozpisDPHDokladu against the fixture's database and checks what ends up in its tables.
// Rows go into tbRozpisDPH, are loaded into the shared table (zoznam) and the as-loaded copy
// (povod), are changed in the shared table by SQL or appendRow, and come back through a script
// that the test itself has to run. Until that script runs, tbRozpisDPH keeps its old content, so
// several tests look at it both before and after. The final test leaves the write-back aside and
// follows the row sums into the global values that posting reads.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A row as it is inserted into tbRozpisDPH. The tests fill it by position, so the order of the
// fields matters; with only the first six given it is a plain row of type "20", without flags and
// with rate ID 1.
struct Riadok {
    int id;
    int tableID;
    int tableInID;
    double zaklad;
    double sadzba;
    double dph;
    const char* typ = "20";
    bool pdp = false;
    bool odp = false;
    int sadzbaId = 1;
};

class RozpisDPHDokladuTest : public testsupport::FormTest {
protected:
    // Popis is always the lower-case 'riadok', which the case-sensitivity check of the comparison
    // relies on. The flags are bound as 1 and 0, the form in which ulozene reads them back.
    void vlozit(std::initializer_list<Riadok> riadky)
    {
        for (const Riadok& r : riadky)
            db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane,"
                                   " SumaDPH, SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan)"
                                   " VALUES (?, ?, ?, 'riadok', ?, ?, ?, ?, ?, ?, ?)"),
                    {r.id, r.tableID, r.tableInID, r.zaklad, r.sadzba, r.dph, r.sadzbaId, QString::fromLatin1(r.typ),
                     r.pdp ? 1 : 0, r.odp ? 1 : 0});
    }
    // A reservation: the keys alone.
    void rezervacia(int id, int tableID, int tableInID)
    {
        // The columns not named keep their defaults: read back through ulozene, the amounts and
        // the type are empty and both flags are 0.
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID) VALUES (?, ?, ?)"),
                {id, tableID, tableInID});
    }
    // Changes the shared table as the breakdown forms do.
    void zmenit(const QString& set)
    {
        // The text lands directly behind SET, so a caller may add its own WHERE; without one every
        // row of the shared table changes. sqlName() is the name for use inside SQL, while
        // tableName() is the one compared with lists of tables.
        db.exec(QStringLiteral("UPDATE %1 SET %2").arg(rozpis.zoznam()->sqlName(), set));
    }
    // Reads the real table, not the work table, as "TableID/TableInID base rate VAT type PDP
    // OdpDan". Popis and SadzbaDPHID are not part of the text, so a difference in them does not
    // show here.
    QString ulozene(int id)
    {
        // Looked up by ID alone, so the text also shows which document the row belongs to.
        const QList<QVariantMap> r = db.rows(QStringLiteral("SELECT * FROM tbRozpisDPH WHERE ID = ?"), {id});
        // "-" stands for a row that does not exist, which lets a test state a deletion with the
        // same comparison as a value.
        if (r.isEmpty())
            return QStringLiteral("-");
        const QVariantMap& m = r.first();
        return QStringLiteral("%1/%2 %3 %4 %5 %6 %7 %8")
            .arg(m["TableID"].toString(), m["TableInID"].toString(), m["ZakladDane"].toString(),
                 m["SadzdbaDane"].toString(), m["SumaDPH"].toString(), m["DanTyp"].toString(),
                 m["PrenesDanPov"].toString(), m["OdpDan"].toString());
    }
    // Runs the collected statements the way a save does. If one of them fails it throws and none
    // of them takes effect, as the two tests of a failing save show.
    void spustit(const db::Script& script) { TDM_AdsConn::instance().adsConnExecute2(script); }
    // The work tables live in the connection's temp schema, so this list tells whether one has
    // been dropped.
    QStringList tempTabulky() { return db.conn().tables(QStringLiteral("temp")); }

    // Declared before rozpis because rozpis is given its address, and because members are
    // destroyed in reverse order: rozpis goes while owner still exists.
    QObject owner;
    RozpisDPHDokladu rozpis{&owner};
};

// A row holding only its keys may belong to another user's open document:
// opening a document leaves it alone.
TEST_F(RozpisDPHDokladuTest, LoadingTakesTheDocumentsRowsIntoBothTablesAndWritesNothing)
{
    // Rows 3 and 4 each share just one key with document 50/7: row 3 has the same TableInID under
    // table 52, row 4 the same table with TableInID 8. Only a load that filters on both keys gives
    // two rows.
    vlozit({{1, 50, 7, 100, 20, 20}, {2, 50, 7, 50, 10, 5}, {3, 52, 7, 10, 20, 2}, {4, 50, 8, 1, 20, 0.2}});
    rezervacia(5, 50, 9);

    rozpis.openZoznamRozpisDPH(QStringLiteral("50"), QStringLiteral("7"));
    rozpis.openAdsTableZoznamRozpisDPHPovod(QStringLiteral("50"), QStringLiteral("7"));

    const CGlobalVar& gv = CGlobalVar::instance();
    ASSERT_NE(rozpis.zoznam(), nullptr);
    // The shared table is published through CGlobalVar, so code that holds no RozpisDPHDokladu can
    // reach the same object. The name of the shared table is checked by its prefix only, the name
    // of the copy in full.
    EXPECT_TRUE(gv.getIsAdsTableZoznamRozpisDPH());
    EXPECT_EQ(gv.getAdsTableZoznamRozpisDPH(), rozpis.zoznam());
    EXPECT_EQ(gv.getTempZoznamRozpisDPHAdsTableName(), rozpis.zoznam()->tableName());
    EXPECT_TRUE(rozpis.zoznam()->tableName().startsWith(QLatin1String("#TempZoznamRozpisDPHAdsTableName")));
    EXPECT_EQ(rozpis.povod()->tableName(), QStringLiteral("#TempZoznamRozpisDPHPovodAdsTableName"));
    EXPECT_EQ(rozpis.zoznam()->rowCount(), 2);
    EXPECT_EQ(rozpis.povod()->rowCount(), 2);
    // Four full rows and the reservation: loading has neither removed nor added a row.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt(), 5);
    // Five spaces in a row, because the base, rate, VAT and type between the keys and the flags
    // are all empty.
    EXPECT_EQ(ulozene(5), QStringLiteral("50/9     0 0"));
    EXPECT_FALSE(rozpis.hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod());

    // The rows come in the order of their IDs here, and the values are compared as text: a stored
    // 100 reads "100", not "100.00".
    const QList<QVariantMap> riadky = rozpis.riadky();
    ASSERT_EQ(riadky.size(), 2);
    EXPECT_EQ(riadky[0]["ZakladDane"].toString(), QStringLiteral("100"));
    EXPECT_EQ(riadky[1]["SumaDPH"].toString(), QStringLiteral("5"));
}

// A TableInID of -1 stands for a document not saved yet. A row stored under -1 must not be picked
// up, otherwise leftovers would appear in every new document.
TEST_F(RozpisDPHDokladuTest, ANewDocumentStartsWithBothTablesEmpty)
{
    vlozit({{1, 50, -1, 100, 20, 20}});
    rozpis.openZoznamRozpisDPH(QStringLiteral("50"), QStringLiteral("-1"));
    rozpis.openAdsTableZoznamRozpisDPHPovod(QStringLiteral("50"), QStringLiteral("-1"));
    EXPECT_EQ(rozpis.zoznam()->rowCount(), 0);
    EXPECT_EQ(rozpis.povod()->rowCount(), 0);
    EXPECT_FALSE(rozpis.hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod());
}

TEST_F(RozpisDPHDokladuTest, LoadingAgainReplacesTheTableOfTheDocumentBeforeAndClosingDropsBoth)
{
    vlozit({{1, 50, 7, 100, 20, 20}});
    // A second breakdown is opened first and deliberately not closed, so that the next one has to
    // take the shared table over from it.
    RozpisDPHDokladu predtym(&owner);
    predtym.openZoznamRozpisDPH(QStringLiteral("50"), QStringLiteral("7"));
    // The name has to be copied now: once rozpis opens its own table, predtym.zoznam() is null and
    // could no longer be asked.
    const QString staraTabulka = predtym.zoznam()->tableName();

    rozpis.openZoznamRozpisDPH(QStringLiteral("50"), QStringLiteral("7"));
    rozpis.openAdsTableZoznamRozpisDPHPovod(QStringLiteral("50"), QStringLiteral("7"));
    // The earlier holder ends up with a null pointer rather than one to a table that is gone, and
    // its temp table is dropped as well. There is one shared table at a time.
    EXPECT_EQ(predtym.zoznam(), nullptr);
    EXPECT_FALSE(tempTabulky().contains(staraTabulka));

    // Taken before zatvorit(), which drops the table the name belongs to.
    const QString tabulka = rozpis.zoznam()->tableName();
    rozpis.zatvorit();
    EXPECT_FALSE(CGlobalVar::instance().getIsAdsTableZoznamRozpisDPH());
    EXPECT_FALSE(tempTabulky().contains(tabulka));
    EXPECT_FALSE(tempTabulky().contains(QStringLiteral("#TempZoznamRozpisDPHPovodAdsTableName")));
    // Asking for the sums after closing is allowed and counts no rows.
    EXPECT_EQ(rozpis.sumy().riadkov, 0);
}

// Every field of a row counts, the type and the flags included: a flag
// ticked in the grid is a change of the document.
TEST_F(RozpisDPHDokladuTest, TheComparisonSeesEveryFieldAndEveryAddedOrRemovedRow)
{
    // The defaults describe the usual case, one changed field that must be noticed; a case that
    // adds or removes a row leaves the update text empty.
    struct Case {
        const char* name;
        const char* update; // on the shared table; empty: a row added or removed instead
        bool pridat = false;
        bool odobrat = false;
        bool zmena = true;
    };
    // The comparison works on the stored text, not on the value: the base loaded as 100 and then
    // set to '100.00' counts as a change, and so does 'RIADOK' against 'riadok'. Setting Popis to
    // itself is the control case that must stay without a change.
    const Case cases[] = {
        {"nothing", "Popis = Popis", false, false, false},
        {"Popis", "Popis = 'iný'"},
        {"Popis case", "Popis = 'RIADOK'"},
        {"ZakladDane", "ZakladDane = '100.00'"},
        {"SadzdbaDane", "SadzdbaDane = 10"},
        {"SumaDPH", "SumaDPH = '20.01'"},
        {"SadzbaDPHID", "SadzbaDPHID = 2"},
        {"DanTyp", "DanTyp = '21'"},
        {"PrenesDanPov", "PrenesDanPov = 1"},
        {"OdpDan", "OdpDan = 1"},
        {"a row added", "", true},
        {"a row removed", "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One rozpis serves every case, so each starts from a fresh row and loads both tables
        // again; a change of the case before would otherwise still be there.
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        vlozit({{1, 50, 7, 100, 20, 20}});
        rozpis.openZoznamRozpisDPH(QStringLiteral("50"), QStringLiteral("7"));
        rozpis.openAdsTableZoznamRozpisDPHPovod(QStringLiteral("50"), QStringLiteral("7"));
        // Tests the first character: an empty text means there is no UPDATE to run for this case.
        if (*c.update)
            zmenit(QString::fromUtf8(c.update));
        if (c.pridat)
            rozpis.zoznam()->appendRow({{QStringLiteral("ID"), QStringLiteral("9")}});
        // The table holds a single row, so the DELETE without a condition removes exactly that
        // one.
        if (c.odobrat)
            db.exec(QStringLiteral("DELETE FROM %1").arg(rozpis.zoznam()->sqlName()));
        EXPECT_EQ(rozpis.hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod(), c.zmena);
    }
}

TEST_F(RozpisDPHDokladuTest, ADuplicateCopiesTheRowsProvisionallyAndItsSaveInsertsThemInTheSourcesOrder)
{
    // The two source rows differ in type, rate ID and both flags, so a copy that lost or mixed up
    // one of these fields would show.
    vlozit({{1, 50, 7, 100, 20, 20, "21", false, true, 1}, {2, 50, 7, 50, 0, 0, "00", true, false, 3}});
    // A row of another document with a high ID. It makes 30 the largest ID in the table, so the
    // copies saved later must get 31 and 32.
    vlozit({{30, 51, 1, 1, 20, 0.2}});

    rozpis.duplovatZoznamRozpisDPH(QStringLiteral("50"), QStringLiteral("7"), QStringLiteral("12"));
    // The copy is opened for -1 and stays empty: there is nothing the duplicate was loaded from,
    // so every copied row counts as added.
    rozpis.openAdsTableZoznamRozpisDPHPovod(QStringLiteral("50"), QStringLiteral("-1"));

    const QList<QVariantMap> riadky = rozpis.riadky();
    ASSERT_EQ(riadky.size(), 2);
    QStringList kopie;
    for (const QVariantMap& r : riadky) {
        // Provisional IDs are negative and so cannot meet an ID already in the database; the real
        // one is given at the save.
        EXPECT_LT(r["ID"].toInt(), 0);
        // Unlike ulozene this text includes the rate ID, so the 1 and 3 of the source rows are
        // checked too.
        kopie << QStringLiteral("%1/%2 %3 %4 %5 %6 %7 %8 %9")
                     .arg(r["TableID"].toString(), r["TableInID"].toString(), r["ZakladDane"].toString(),
                          r["SadzdbaDane"].toString(), r["SumaDPH"].toString(), r["SadzbaDPHID"].toString(),
                          r["DanTyp"].toString(), r["PrenesDanPov"].toString(), r["OdpDan"].toString());
    }
    EXPECT_NE(riadky[0]["ID"], riadky[1]["ID"]);
    EXPECT_EQ(kopie, (QStringList{QStringLiteral("50/12 100 20 20 1 21 0 1"), QStringLiteral("50/12 50 0 0 3 00 1 0")}));
    // Nothing is written before the save.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt(), 3);
    // Two rows against an empty copy: an untouched duplicate already counts as changed.
    EXPECT_TRUE(rozpis.hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod());

    db::Script script;
    rozpis.AdsTableZoznamRozpisDPHPost(script, QStringLiteral("12"));
    spustit(script);
    // 31 is the first source row and 32 the second, so the order of the source survives the
    // numbering at the save.
    EXPECT_EQ(ulozene(31), QStringLiteral("50/12 100 20 20 21 0 1"));
    EXPECT_EQ(ulozene(32), QStringLiteral("50/12 50 0 0 00 1 0"));
    // The source keeps its rows.
    EXPECT_EQ(ulozene(1), QStringLiteral("50/7 100 20 20 21 0 1"));
}

// The write-back only appends to the document's save script; the editor
// runs the whole script as one transaction under the ID the document got.
TEST_F(RozpisDPHDokladuTest, TheWriteBackSavesEveryRowUnderTheSavedDocumentAndDeletesTheRemovedOnes)
{
    vlozit({{1, 50, 7, 100, 20, 20}, {2, 50, 7, 50, 10, 5}});
    rozpis.openZoznamRozpisDPH(QStringLiteral("50"), QStringLiteral("7"));
    rozpis.openAdsTableZoznamRozpisDPHPovod(QStringLiteral("50"), QStringLiteral("7"));

    // Row 1 changed, row 2 deleted in the grid, a row added under a
    // provisional ID.
    zmenit(QStringLiteral("SumaDPH = '20.02', DanTyp = '21', OdpDan = 1 WHERE ID = 1"));
    // Deleted from the shared table only. The write-back can still tell that row 2 has to go,
    // because the as-loaded copy has it.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE ID = 2").arg(rozpis.zoznam()->sqlName()));
    // The flags are given as the texts "True" and "False" here, not as 1 and 0; the saved row must
    // still read 1 and 0.
    rozpis.zoznam()->appendRow({{QStringLiteral("ID"), QStringLiteral("-1")},
                                {QStringLiteral("TableID"), QStringLiteral("50")},
                                {QStringLiteral("TableInID"), QStringLiteral("7")},
                                {QStringLiteral("ZakladDane"), QStringLiteral("33.33")},
                                {QStringLiteral("SadzdbaDane"), QStringLiteral("20")},
                                {QStringLiteral("SumaDPH"), QStringLiteral("6.67")},
                                {QStringLiteral("DanTyp"), QStringLiteral("20")},
                                {QStringLiteral("PrenesDanPov"), QStringLiteral("True")},
                                {QStringLiteral("OdpDan"), QStringLiteral("False")}});

    // The script already holds a statement, as it would with the document's own save in it, so the
    // test sees that the write-back appends and does not replace.
    db::Script script{db::Statement{QStringLiteral("SELECT 1"), {}, {}}};
    rozpis.AdsTableZoznamRozpisDPHPost(script, QStringLiteral("15"));
    // The statement that was there, one for each of the two rows in the shared table, and one for
    // the deleted row 2.
    EXPECT_EQ(script.size(), 1 + 2 + 1);
    // Nothing written before the save runs: the deleted row is still there.
    EXPECT_EQ(ulozene(2), QStringLiteral("50/7 50 10 5 20 0 0"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt(), 2);

    spustit(script);
    // The rows were loaded under 50/7 but are stored under 50/15: the TableInID comes from the
    // argument of the write-back, not from the work table.
    EXPECT_EQ(ulozene(1), QStringLiteral("50/15 100 20 20.02 21 0 1"));
    // Row 2 is gone and its number is not given out again in the same save: the added row is found
    // under 3.
    EXPECT_EQ(ulozene(2), QStringLiteral("-"));
    // The new row takes the next free ID.
    EXPECT_EQ(ulozene(3), QStringLiteral("50/15 33.33 20 6.67 20 1 0"));
    // No provisional ID may reach the real table.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH WHERE ID < 0")).toInt(), 0);
}

// Another user saves rows of another document while this one is open: each
// keeps its own rows, and a new row here takes the ID free at the save.
TEST_F(RozpisDPHDokladuTest, RowsSavedMeanwhileByAnotherUserStayWithTheirDocument)
{
    vlozit({{1, 50, 7, 100, 20, 20}});
    rozpis.openZoznamRozpisDPH(QStringLiteral("50"), QStringLiteral("7"));
    rozpis.openAdsTableZoznamRozpisDPHPovod(QStringLiteral("50"), QStringLiteral("7"));
    // The first row added gets -1, a number that says nothing about the ID it will be saved under.
    const qint64 novy = rozpis.pridatRiadok({{QStringLiteral("TableID"), QStringLiteral("50")},
                                             {QStringLiteral("TableInID"), QStringLiteral("7")},
                                             {QStringLiteral("ZakladDane"), QStringLiteral("10")},
                                             {QStringLiteral("SadzdbaDane"), QStringLiteral("20")},
                                             {QStringLiteral("SumaDPH"), QStringLiteral("2")},
                                             {QStringLiteral("DanTyp"), QStringLiteral("20")}});
    EXPECT_EQ(novy, -1);

    // A second connection to the same database file plays the other user. Its insert passes no ID
    // and gets 2, the number a row added here would have taken had it been fixed when it was
    // added.
    db::Connection druhy;
    druhy.openExisting(db.conn().path());
    druhy.runScript({CSQLCommand::instance().getInsertIntotbRozpisDPH(
        QString(), QStringLiteral("50"), QStringLiteral("8"), QString(), QStringLiteral("5"), QStringLiteral("20"),
        QStringLiteral("1"), QString(), QStringLiteral("20"), QString(), QString(), QStringLiteral("tbRozpisDPH"))});
    // Opening a document of a third user writes nothing either.
    {
        RozpisDPHDokladu treti(&owner);
        treti.openZoznamRozpisDPH(QStringLiteral("50"), QStringLiteral("9"));
    }
    // Opening the third breakdown took the shared table away from rozpis, along with the row added
    // above. The document is therefore loaded again and the row added once more; the final count
    // of 3 shows that only one of the two was saved.
    rozpis.openZoznamRozpisDPH(QStringLiteral("50"), QStringLiteral("7"));
    rozpis.pridatRiadok({{QStringLiteral("TableID"), QStringLiteral("50")},
                         {QStringLiteral("TableInID"), QStringLiteral("7")},
                         {QStringLiteral("ZakladDane"), QStringLiteral("10")},
                         {QStringLiteral("SadzdbaDane"), QStringLiteral("20")},
                         {QStringLiteral("SumaDPH"), QStringLiteral("2")},
                         {QStringLiteral("DanTyp"), QStringLiteral("20")}});

    db::Script script;
    rozpis.AdsTableZoznamRozpisDPHPost(script, QStringLiteral("7"));
    spustit(script);
    EXPECT_EQ(ulozene(1), QStringLiteral("50/7 100 20 20 20 0 0"));
    EXPECT_EQ(ulozene(2), QStringLiteral("50/8 5 20 1 20 0 0"));
    // The row gets 3, since 2 was taken in the meantime.
    EXPECT_EQ(ulozene(3), QStringLiteral("50/7 10 20 2 20 0 0"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt(), 3);
}

// A loaded row that someone removed meanwhile is not written again under its
// ID: the save fails whole.
TEST_F(RozpisDPHDokladuTest, ALoadedRowRemovedMeanwhileFailsTheSaveAndNothingIsWritten)
{
    vlozit({{1, 50, 7, 100, 20, 20}, {2, 50, 7, 50, 10, 5}});
    rozpis.openZoznamRozpisDPH(QStringLiteral("50"), QStringLiteral("7"));
    rozpis.openAdsTableZoznamRozpisDPHPovod(QStringLiteral("50"), QStringLiteral("7"));
    // Row 1 is changed so that a partly written save would be visible: its VAT would read 21.
    zmenit(QStringLiteral("SumaDPH = '21' WHERE ID = 1"));
    // Removed from the real table, while the shared table and the copy still hold the row as
    // loaded.
    db.exec(QStringLiteral("DELETE FROM tbRozpisDPH WHERE ID = 2"));

    db::Script script;
    rozpis.AdsTableZoznamRozpisDPHPost(script, QStringLiteral("7"));
    EXPECT_ANY_THROW(spustit(script));
    // Still 20: the change of row 1 was undone together with the rest of the script.
    EXPECT_EQ(ulozene(1), QStringLiteral("50/7 100 20 20 20 0 0"));
    EXPECT_EQ(ulozene(2), QStringLiteral("-"));
}

TEST_F(RozpisDPHDokladuTest, AFailingSaveLeavesTheBreakdownAsItWas)
{
    vlozit({{1, 50, 7, 100, 20, 20}, {2, 50, 7, 50, 10, 5}});
    rozpis.openZoznamRozpisDPH(QStringLiteral("50"), QStringLiteral("7"));
    rozpis.openAdsTableZoznamRozpisDPHPovod(QStringLiteral("50"), QStringLiteral("7"));
    zmenit(QStringLiteral("SumaDPH = '21' WHERE ID = 1"));
    db.exec(QStringLiteral("DELETE FROM %1 WHERE ID = 2").arg(rozpis.zoznam()->sqlName()));

    db::Script script;
    rozpis.AdsTableZoznamRozpisDPHPost(script, QStringLiteral("7"));
    // The failing statement stands last, so the update of row 1 and the delete of row 2 come
    // before it and have to be taken back.
    script << db::Statement{QStringLiteral("INSERT INTO tbNeexistuje VALUES (1)"), {}, {}};
    EXPECT_ANY_THROW(spustit(script));
    EXPECT_EQ(ulozene(1), QStringLiteral("50/7 100 20 20 20 0 0"));
    EXPECT_EQ(ulozene(2), QStringLiteral("50/7 50 10 5 20 0 0"));
}

TEST_F(RozpisDPHDokladuTest, NoTableNoWriteBackAndNoSums)
{
    // Nothing was opened, so there is no table at all. Each call has to accept that, as an editor
    // may save a document whose breakdown was never loaded.
    db::Script script;
    rozpis.AdsTableZoznamRozpisDPHPost(script, QStringLiteral("7"));
    EXPECT_TRUE(script.isEmpty());
    EXPECT_FALSE(rozpis.hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod());
    EXPECT_EQ(rozpis.sumy().sumaDPH, 0.0);
}

// The sums of the rows and what the journal gets of them (the base is the
// caller's: the document's amount without VAT, or the sum of the bases).
TEST_F(RozpisDPHDokladuTest, TheSumsAndTheHandOffToPosting)
{
    // The first group of numbers is what sumy() returns, the second what the global values hold
    // after the hand-off; the checks below match them in this order.
    struct Case {
        const char* name;
        std::vector<Riadok> riadky;
        bool platca;
        bool zahranicne;
        // sums: Z S P O E, flags
        double z, s, p, o, e;
        bool pdp, odp;
        // handed over: SumaDPH, SumaDphPdp, PriZaUct, OdpDan, flags
        double hSuma, hPdp, hPriZaUct, hOdp;
        bool hPdpFlag, hOdpFlag;
    };
    // In the sums, E is S less P and O: in the mixed case 23 - 1 - 1 = 21. A VAT payer hands over
    // S less P as SumaDPH, there 23 - 1 = 22. The half-cent case adds 6.335 + 5.295 + 47.955 +
    // 15.2 = 74.785, which becomes 74.79 only if the rows are added first and rounded afterwards.
    // For an organisation that pays no VAT the sums stay the same, but the VAT amounts and flags
    // are handed over as 0 and false.
    const std::vector<Case> cases = {
        {"ordinary rows", {{1, 50, 7, 100, 20, 20}, {2, 50, 7, 33.33, 20, 6.67}}, true, false,
         133.33, 26.67, 0, 0, 26.67, false, false, 26.67, 0, 26.67, 0, false, false},
        {"reverse charge", {{1, 50, 7, 100, 20, 20}, {2, 50, 7, 50, 20, 10, "09", true}}, true, false,
         150, 30, 10, 0, 20, true, false, 20, 10, 20, 0, true, false},
        // 3.335 on cents as a decimal, half away from zero: the deductible half is 3.34.
        {"deductible halves add up to the row's VAT", {{1, 50, 7, 33.35, 20, 6.67, "21", false, true}}, true, false,
         33.35, 6.67, 0, 3.34, 3.33, false, true, 6.67, 0, 3.33, 3.34, false, true},
        // Rows whose VAT adds up to a half cent: the sum goes up, as the return takes it.
        {"a sum on a half cent", {{1, 50, 7, 33.345, 19, 6.335}, {2, 50, 7, 23.025, 23, 5.295},
                                  {3, 50, 7, 208.5, 23, 47.955}, {4, 50, 7, 79.98, 19, 15.2}},
         true, false, 344.85, 74.79, 0, 0, 74.79, false, false, 74.79, 0, 74.79, 0, false, false},
        {"a reverse-charge row is not halved", {{1, 50, 7, 50, 20, 10, "09", true, true}}, true, false,
         50, 10, 10, 0, 0, true, false, 0, 10, 0, 0, true, false},
        {"mixed", {{1, 50, 7, 100, 20, 20}, {2, 50, 7, 10, 20, 2, "21", false, true}, {3, 50, 7, 5, 20, 1, "09", true}},
         true, true, 115, 23, 1, 1, 21, true, true, 22, 1, 21, 1, true, true},
        {"not a VAT payer", {{1, 50, 7, 100, 20, 20}, {2, 50, 7, 10, 20, 2, "21", false, true}, {3, 50, 7, 5, 20, 1, "09", true}},
         false, true, 115, 23, 1, 1, 21, true, true, 0, 0, 0, 0, false, false},
    };
    CGlobalVar& gv = CGlobalVar::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        // vlozit takes an initializer list, which a vector cannot be turned into, so the rows go
        // in one at a time.
        for (const Riadok& r : c.riadky)
            vlozit({r});
        // The as-loaded copy is not opened: the sums come from the shared table alone.
        rozpis.openZoznamRozpisDPH(QStringLiteral("50"), QStringLiteral("7"));
        const RozpisDPHDokladu::Sumy s = rozpis.sumy();
        EXPECT_EQ(s.riadkov, int(c.riadky.size()));
        EXPECT_DOUBLE_EQ(s.zakladDane, c.z);
        EXPECT_DOUBLE_EQ(s.sumaDPH, c.s);
        EXPECT_DOUBLE_EQ(s.sumaDphPdp, c.p);
        EXPECT_DOUBLE_EQ(s.sumOdpDan, c.o);
        EXPECT_DOUBLE_EQ(s.sumDphPriZaUct, c.e);
        EXPECT_EQ(s.prenesDanPov, c.pdp);
        EXPECT_EQ(s.odpDan, c.odp);

        // Values of an earlier hand-off never stay behind.
        gv.setGlobalSumaDPH(99);
        gv.setGloSumOdpDan(99);
        gv.setFaktPrenesDanPov(true);
        gv.setIsOdpDan(true);
        // Whether the organisation pays VAT is not an argument of the hand-off. It is read from
        // the global state and must be set before the call.
        gv.setIsPlatcaDPH(c.platca);
        // The base is passed on its own because the caller chooses it; the test passes the sum of
        // the bases.
        odovzdatNaZauctovanie(s.zakladDane, c.zahranicne, s);
        EXPECT_DOUBLE_EQ(gv.getGlobalZakladDane(), c.z);
        EXPECT_EQ(gv.getFaktZozahranicica(), c.zahranicne);
        EXPECT_DOUBLE_EQ(gv.getGlobalSumaDPH(), c.hSuma);
        EXPECT_DOUBLE_EQ(gv.getGlobalSumaDphPdp(), c.hPdp);
        EXPECT_DOUBLE_EQ(gv.getGloSumDphPriZaUct(), c.hPriZaUct);
        EXPECT_DOUBLE_EQ(gv.getGloSumOdpDan(), c.hOdp);
        EXPECT_EQ(gv.getFaktPrenesDanPov(), c.hPdpFlag);
        EXPECT_EQ(gv.getIsOdpDan(), c.hOdpFlag);
    }
}

} // namespace
