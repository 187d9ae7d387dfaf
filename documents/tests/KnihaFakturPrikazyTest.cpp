// The invoice book's commands: add, edit, duplicate, delete, posting,
// printing, the book's journal and the forms that wait for their modules.
#include "KnihaFakturTestSupport.h"

#include "../../journal/tests/JournalTestSupport.h"

#include "DbConnection.h"
#include "ExceptionU.h"
#include "FormOpeners.h"
#include "FormTexts.h"
#include "ListForm.h"
#include "SQLCommandU.h"
#include "SettingsU.h"
#include "TFAddEditUctKniha.h"
#include "TFUctKniha.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this overload by argument-dependent lookup, so it has to sit in the global
// namespace beside QString; inside the unnamed namespace below it would not be found. With it a
// failed comparison prints the text itself, in quotes, so that an empty text or a trailing space
// can be seen.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace knihafakturtest;

// The form names the tests may register. TearDown removes each of them, used or not, and
// WaitingItemsAreDisabledUntilTheirFormsAreRegistered begins by asserting that none is available.
// A test that registers a further name must add it here, or the registration outlives the test.
const QStringList kCakajuce{TFKnihaFaktur::kVysleFaktury,      TFKnihaFaktur::kFakturaVlastnost,
                            TFKnihaFaktur::kBuducorocneFaktury, TFKnihaFaktur::kUpomienky,
                            TFKnihaFaktur::kNeuhradPrijateFakt, TFKnihaFaktur::kHromadnaTlacRozsah,
                            TFKnihaFaktur::kHromadnaTlac,       TFKnihaFaktur::kTlacoveZostavy};

// Every test works on fresh invoice rows and drives a real book form by clicks, keys and menu
// triggers. A dialog or question is answered from a queue filled beforehand, and what was shown is
// read back with takeShown(), which also empties the record. The clock, the VAT payer state, the
// settings and the form registry are shared by the whole process, so SetUp sets what the tests
// rely on and TearDown takes the registrations back.
class KnihaFakturPrikazyTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // The day the tests count from: in the reminder test an invoice due on 15 January is due
        // today, and one due on the 16th is not yet due.
        CGlobalVar::instance().setClock([] { return QDate(2024, 1, 15); });
        // Some tests switch this to false and do not switch it back, so it is set anew before each
        // test.
        CGlobalVar::instance().setIsPlatcaDPH(true);
        CSettings::write(settings::StareUdajeKnihaFaktur, QStringLiteral("False"));
        partneri(db);
        // Drops whatever the preparation showed, because several tests compare the complete list
        // of messages.
        db.takeShown();
    }
    void TearDown() override
    {
        // zaznamenat() registers a lambda that refers to a list local to the test body. That list
        // is gone by now, so a registration left in place would write through a dangling reference
        // when a later test opened the form.
        for (const QString& name : kCakajuce)
            ui::FormOpeners::instance().remove(name);
        // Hands over an empty clock function, so the fixed time of the delete test does not carry
        // over into the next test.
        setLogClock({});
    }

    // Registers a form that records what it was handed.
    void zaznamenat(const QString& name, QList<QStringList>& calls)
    {
        // The list is captured by reference and must outlive each opening of the form. One opening
        // adds one element, even without arguments: the call is then an empty QStringList, not an
        // absent one. The form returns at once with a default result, so no dialog answer is
        // needed for it.
        ui::FormOpeners::instance().set(name, [&calls](QWidget*, const QStringList& args) {
            calls << args;
            return ui::FormResult();
        });
    }
    QString logAkcii() const
    {
        QFile file(db.folder().filePath(QStringLiteral("logAkcii") + QLatin1String(testsupport::FormDb::kIco)));
        // A log that cannot be opened reads as empty text, so a missing log fails the comparison
        // in the test in the same way as a wrong one.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    int pocet(const QString& sql, const QVariantList& values = {})
    {
        return db.value(sql, values).toInt();
    }
    void riadokRozpisu(int id, int tableId, int tableInId, double zaklad, double dph, int prenes = 0, int odp = 0)
    {
        // A breakdown row belongs to a document through two columns together: TableID holds the
        // book and TableInID the document's ID within it. The rate of 20, the rate ID 2 and the
        // type 'D' are fixed here; a test that needs others inserts its own row. prenes = 1 marks
        // reverse charge and odp = 1 a half deductible row.
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane,"
                               " SumaDPH, SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan)"
                               " VALUES (?, ?, ?, 'Tovar', ?, 20, ?, 2, 'D', ?, ?)"),
                {id, tableId, tableInId, zaklad, dph, prenes, odp});
    }
};

// ---- delete -------------------------------------------------------------------------------------------

TEST_F(KnihaFakturPrikazyTest, ADocumentNamedByAnyEntryIsNotDeleted)
{
    // The texts are checked by themselves first. The comparisons in the loop are built on them, so
    // a changed text shows up here and is not mistaken for a wrong decision about deleting.
    const ui::FormTexts& t = ui::formTexts();
    EXPECT_EQ(t.confirmationText(5), QStringLiteral("Skutočne vymazať záznam?"));
    EXPECT_EQ(t.confirmationText(11), QStringLiteral("Zmazanie nebolo úspešné!!"));
    EXPECT_EQ(t.errorText(27), QStringLiteral("Záznam sa už používa v účtovníctve alebo je chránený"));
    const QString refused = QStringLiteral("ErrorBox: Zmazanie nebolo úspešné!! Záznam sa už používa v účtovníctve"
                                           " alebo je chránený") + QStringLiteral(" Kód riešenia:027");
    // An entry names a document by a pair, book and ID, either on the debit side (FaktKnih,
    // Fakt_FK) or on the credit side (Pr_FaktKnih, Pr_Fakt_FK). The pair 50 and 1 on either side
    // blocks the delete, whichever journal the entry is in. The pair 51 and 1 has the same ID but
    // another book, so document 1 of book 50 can still go.
    const struct {
        const char* name;
        const char* entry; // the entry naming document 1 of book 50; nullptr: none
        bool deleted;
    } cases[] = {
        {"own journal", "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih,"
                        " Pr_Fakt_FK, CezKniha, VarSymb) VALUES (1, 50, 1, 120, 50, 1, 0, 0, 50, '0000000001')",
         false},
        {"bank journal", "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih,"
                         " Pr_Fakt_FK, CezKniha) VALUES (1, 5, 1, 120, 50, 1, 0, 0, 5)",
         false},
        {"credit side elsewhere", "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Ciastka, FaktKnih, Fakt_FK,"
                                  " Pr_FaktKnih, Pr_Fakt_FK, CezKniha) VALUES (1, 7, 1, 120, 0, 0, 50, 1, 7)",
         false},
        {"another book's document 1", "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Ciastka, FaktKnih, Fakt_FK,"
                                      " Pr_FaktKnih, Pr_Fakt_FK, CezKniha) VALUES (1, 5, 1, 10, 0, 0, 51, 1, 5)",
         true},
        {"none", nullptr, true},
    };
    for (const auto& c : cases) {
        // Each case uses ID 1 again for both the entry and the document, so what the case before
        // left has to go first.
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur"));
        faktura(db, {1, 50, "0000000001", "2024-01-05", "2024-01-03", "2024-01-20", 120.0});
        if (c.entry)
            db.exec(QString::fromUtf8(c.entry));
        auto form = otvorit(50);
        db.takeShown();
        // The answer has to be queued before the click, because the click runs the whole delete,
        // its question included, before it returns.
        db.messages().service().pushAnswer(ui::Answer::Yes);
        form->BitBtn_Vymazat->click();
        // The question comes first in every case; a refusal follows the Yes. The complete list is
        // compared, so a delete that succeeds must show nothing after the question.
        QStringList expected{QStringLiteral("question: ") + t.confirmationText(5)};
        if (!c.deleted)
            expected << refused;
        EXPECT_EQ(db.takeShown(), expected) << c.name;
        EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM tbKnihFaktur")), c.deleted ? 0 : 1) << c.name;
        EXPECT_EQ(ids(*form).size(), c.deleted ? 0 : 1) << c.name;
    }
}

// The middle one of three documents is deleted, so it has a neighbour on both sides, and each
// related table also holds rows of other documents that must survive.
TEST_F(KnihaFakturPrikazyTest, ADeleteTakesLinesAndBreakdownAlongAndIsLogged)
{
    // An hour, minute and second of one digit each show that the log pads them: 9, 5 and 7 become
    // 09:05:07.
    setLogClock([] { return QDateTime(QDate(2024, 1, 15), QTime(9, 5, 7)); });
    faktura(db, {1, 51, "0000000001", "2024-01-04", "2024-01-04", "2024-01-18", 120.0});
    faktura(db, {2, 51, "0000000002", "2024-01-05", "2024-01-05", "2024-01-19", 60.0});
    faktura(db, {3, 51, "0000000003", "2024-01-06", "2024-01-06", "2024-01-20", 30.0});
    db.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo) VALUES"
                           " (1, 2, 'Stôl', 1), (2, 2, 'Stolička', 4), (3, 1, 'Lampa', 1)"));
    // Just the first of these three rows belongs to document 2 of book 51. The second shares its
    // book and the third its ID, so a delete that matched on one column alone would take too much;
    // two rows must remain.
    riadokRozpisu(1, 51, 2, 50, 10);
    riadokRozpisu(2, 51, 1, 100, 20);
    riadokRozpisu(3, 31, 2, 5, 1); // a cash document with the same ID
    auto form = otvorit(51);
    ASSERT_TRUE(form->locate("ID", 2));
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form->BitBtn_Vymazat->click();

    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("question: Skutočne vymazať záznam?")});
    EXPECT_EQ(ids(*form), (QList<int>{1, 3}));
    EXPECT_EQ(form->currentValue("ID").toInt(), 3); // the next row
    EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM tbJednotkyPreRozpis WHERE FakturaID_FK = 2")), 0);
    EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM tbJednotkyPreRozpis")), 1);
    EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM tbRozpisDPH WHERE TableID = 51 AND TableInID = 2")), 0);
    EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM tbRozpisDPH")), 2);
    // The whole file is compared, so exactly one line may have been written: the document's
    // number, the action, the table with the book appended, the time and the year, closed by CRLF.
    EXPECT_EQ(logAkcii(), QStringLiteral("0000000002;Delete;tbKnihFaktur-51;15.01.2024 09:05:07;2024\r\n"));
}

// Covers an ID that is used twice. Deleting the highest document frees its ID, and the next one
// saved gets the same ID, so both the remembered last ID and the related rows have to follow the
// delete.
TEST_F(KnihaFakturPrikazyTest, AfterTheTopDocumentIsDeletedANewOneUnderItsIdShows)
{
    faktura(db, {1, 50, "0000000001", "2024-01-05", "2024-01-03", "2024-01-20", 120.0});
    faktura(db, {2, 50, "0000000002", "2024-01-06", "2024-01-03", "2024-01-20", 80.0});
    riadokRozpisu(1, 50, 2, 66.67, 13.33);
    auto form = otvorit(50);
    ASSERT_TRUE(form->locate("ID", 2));
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form->BitBtn_Vymazat->click();
    EXPECT_EQ(ids(*form), QList<int>{1});
    // The remembered last ID must drop from 2 to 1 with the delete. Were it still 2, a new
    // document with ID 2 would not count as newer than the last one known, and the refresh after
    // adding would not bring it into the grid.
    EXPECT_EQ(CGlobalVar::instance().getLastIDTbKnihFaktur(), 1);

    // The editor saves a new document; it takes ID 2 again and inherits nothing.
    testsupport::answerDialog([this](QDialog& editor) {
        // The handler runs while the editor is open and writes the row straight into the table, in
        // place of filling in the fields and saving.
        EXPECT_EQ(editor.objectName(), QStringLiteral("TFAddEditKnihaFaktur"));
        faktura(db, {2, 50, "0000000002", "2024-01-07", "2024-01-07", "2024-01-21", 45.0, 3});
    });
    form->BitBtn_Pridat->click();
    EXPECT_EQ(ids(*form), (QList<int>{1, 2}));
    EXPECT_EQ(form->currentValue("ID").toInt(), 2);
    // 120.00 of document 1 and 45.00 of the new document 2; the 80.00 of the deleted one must not
    // be counted any more.
    EXPECT_EQ(form->getSumSDphText(), QStringLiteral("165.00"));
    // The 66.67 + 13.33 row of the deleted document carried the same book and ID, so had it been
    // left behind it would now belong to the new document.
    EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM tbRozpisDPH WHERE TableID = 50 AND TableInID = 2")), 0);
    EXPECT_EQ(CGlobalVar::instance().getLastIDTbKnihFaktur(), 2);
}

// The add itself succeeds and the refresh after it fails. The form must then keep its rows, its
// sum and its last ID as they were, so that a later refresh can make up for the failed one.
TEST_F(KnihaFakturPrikazyTest, AFailedRefreshShowsWhereAndKeepsTheGrid)
{
    faktura(db, {1, 50, "0000000001", "2024-01-05", "2024-01-03", "2024-01-20", 120.0});
    auto form = otvorit(50);
    testsupport::answerDialog([this](QDialog&) {
        // The document is inserted before the temporary table exists. SQLite looks up an
        // unqualified name in the temp schema first, so from the next statement on tbKnihFaktur
        // means the table with the single column x, and the form's query fails on it.
        faktura(db, {2, 50, "0000000002", "2024-01-07", "2024-01-07", "2024-01-21", 45.0});
        // A table of that name in the connection's own schema hides the book's.
        db.exec(QStringLiteral("CREATE TEMP TABLE tbKnihFaktur (x)"));
    });
    form->BitBtn_Pridat->click();
    // Named with its schema, so that the temporary table is dropped and not the book's. It has to
    // be gone before the second add, which reads the real table again.
    db.exec(QStringLiteral("DROP TABLE temp.tbKnihFaktur"));
    const QStringList errors = db.takeShown().filter(QStringLiteral("ErrorBox"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("TFKnihaFaktur.AdsTableKnihaFakturBeforePost>> ")))
        << errors[0].toStdString();
    // This error has no numbered text of its own, so the code at its end is three question marks,
    // where the refused delete above ends in 027.
    EXPECT_TRUE(errors[0].endsWith(QStringLiteral("Kód riešenia:???"))) << errors[0].toStdString();
    EXPECT_EQ(ids(*form), QList<int>{1});
    EXPECT_EQ(form->getSumSDphText(), QStringLiteral("120.00"));
    // The last ID stays, so the next refresh brings the document.
    EXPECT_EQ(CGlobalVar::instance().getLastIDTbKnihFaktur(), 1);
    // This editor saves nothing. Document 2, which appears afterwards, is therefore the one from
    // the failed round, found because the last ID was still 1.
    testsupport::answerDialog([](QDialog&) {});
    form->BitBtn_Pridat->click();
    EXPECT_EQ(ids(*form), (QList<int>{1, 2}));
}

// ---- add, edit, duplicate ------------------------------------------------------------------------------

TEST_F(KnihaFakturPrikazyTest, TheFirstDocumentOfAnEmptyBookCreatesItsJournalOnce)
{
    // With the list of journals empty, the rows found later are those the form has added, and the
    // last journal ID can be compared with 4, one for each book.
    db.exec(QStringLiteral("DELETE FROM tbZoznDennik"));
    QList<QStringList> vysle;
    zaznamenat(TFKnihaFaktur::kVysleFaktury, vysle);
    // Book 51 is opened as advance invoices here, yet the journal it creates has the number 51 and
    // the name of the issued invoices: the advance view has no journal of its own.
    const struct {
        int kniha;
        bool zalohova;
        const char* cislo;
        const char* nazov;
    } cases[] = {{50, false, "50", "Prijaté faktúry-FaP"},
                 {52, false, "52", "Prijaté dobropisy-DoP"},
                 {51, true, "51", "Vystavené faktúry-FaV"},
                 {53, false, "53", "Vystavené dobropisy-DoV"}};
    for (const auto& c : cases) {
        // The second round finds the book still empty, because no editor here saves anything, but
        // the journal already exists. It must not be added again.
        for (int i = 0; i < 2; ++i) {
            auto form = otvorit(c.kniha, c.zalohova);
            // Books 50 and 52 open an editor dialog, which needs an answer. Book 51 goes to the
            // recorded form, which returns at once, so an answer queued for it would stay behind
            // for a later dialog.
            if (c.kniha == 50 || c.kniha == 52)
                testsupport::answerDialog([](QDialog&) {});
            form->BitBtn_Pridat->click();
            EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty()) << c.nazov;
        }
        // Comparing the complete result covers the name and the count together: a second journal
        // with the same number would make the list longer.
        EXPECT_EQ(db.rows(QStringLiteral("SELECT Nazov, Rozpoctom FROM tbZoznDennik WHERE Cislo = ?"),
                          {QString::fromLatin1(c.cislo)}),
                  (QList<QVariantMap>{{{"Nazov", QString::fromUtf8(c.nazov)}, {"Rozpoctom", 0}}}))
            << c.nazov;
    }
    // Adding passes -1 in place of a document ID, then the book and whether it is the advance
    // view. The first recorded call is that of book 51, the one opened with True.
    EXPECT_EQ(vysle.first(), (QStringList{"setIDFaktura", "-1", "51", "True"}));
    EXPECT_EQ(CGlobalVar::instance().getLastIDTbZoznamDennikov(), 4);
    // A book with documents adds no journal.
    faktura(db, {1, 50, "0000000001", "2024-01-05", "2024-01-03", "2024-01-20", 120.0});
    // The list of journals is emptied again while the book has a document. The count staying at 0
    // shows that an empty book triggers the creation, not a missing journal.
    db.exec(QStringLiteral("DELETE FROM tbZoznDennik"));
    auto form = otvorit(50);
    testsupport::answerDialog([](QDialog&) {});
    form->BitBtn_Pridat->click();
    EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM tbZoznDennik")), 0);
}

TEST_F(KnihaFakturPrikazyTest, EditHandsTheRowToTheEditorAndRefreshesThatRow)
{
    faktura(db, {1, 50, "0000000001", "2024-01-05", "2024-01-03", "2024-01-20", 120.0, 2});
    faktura(db, {2, 50, "0000000002", "2024-01-06", "2024-01-04", "2024-01-21", 80.0, 1});
    auto form = otvorit(50);
    ASSERT_TRUE(form->locate("ID", 1));
    QStringList seen;
    // Reads the fields while the editor is open and then changes the amount in the table, as
    // saving would. The form hears of the change just through its own refresh when the dialog
    // closes.
    testsupport::answerDialog([&](QDialog& editor) {
        for (const char* name : {"Edit_Cislo", "Edit_DatumSplat", "Edit_Nazov"})
            seen << editor.findChild<QLineEdit*>(QLatin1String(name))->text();
        db.exec(QStringLiteral("UPDATE tbKnihFaktur SET SumSDph = 150 WHERE ID = 1"));
    });
    form->BitBtn_Edit->click();
    EXPECT_EQ(seen, (QStringList{"0000000001", "20.01.2024", "Šťastný O'Brien a.s."}));
    EXPECT_EQ(testsupport::columnTexts(form->grid(), "SumSDph"), (QStringList{"150.00", "80.00"}));
    EXPECT_EQ(form->currentValue("ID").toInt(), 1);
    // 150.00 + 80.00: the sum is brought up to date together with the edited row, from 200.00
    // before.
    EXPECT_EQ(form->getSumSDphText(), QStringLiteral("230.00"));

    // A double click edits too.
    form->show();
    testsupport::answerDialog([](QDialog&) {});
    testsupport::doubleClickRow(form->grid(), 1);
    // Nothing has been taken from the record since the form opened, so both editors are in it: the
    // one from the button and the one from the double click.
    EXPECT_EQ(db.takeShown().filter(QStringLiteral("TFAddEditKnihaFaktur")).size(), 2);
}

TEST_F(KnihaFakturPrikazyTest, ADocumentWhosePartnerIsGoneStillOpensInTheEditor)
{
    faktura(db, {1, 50, "0000000001", "2024-01-05", "2024-01-03", "2024-01-20", 120.0, 3});
    db.exec(QStringLiteral("DELETE FROM tbObchPart WHERE ID = 3"));
    auto form = otvorit(50);
    EXPECT_EQ(ids(*form), QList<int>{1}); // listed without a partner
    // Starts as a question mark, so that the check for an empty name further down fails if the
    // editor did not open at all.
    QString nazov = QStringLiteral("?");
    testsupport::answerDialog([&](QDialog& editor) {
        nazov = editor.findChild<QLineEdit*>(QStringLiteral("Edit_Nazov"))->text();
    });
    form->BitBtn_Edit->click();
    EXPECT_TRUE(nazov.isEmpty());
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

// The book judges by the breakdown rows whether a document was saved by a VAT payer: with rows it
// was, without rows it was not. Duplicating is allowed where that matches the present state.
TEST_F(KnihaFakturPrikazyTest, DuplicatingNeedsTheSameVatPayerState)
{
    faktura(db, {1, 50, "0000000001", "2024-01-05", "2024-01-03", "2024-01-20", 120.0});
    faktura(db, {2, 50, "0000000002", "2024-01-06", "2024-01-04", "2024-01-21", 80.0});
    riadokRozpisu(1, 50, 2, 66.67, 13.33);
    const QString payerNow = QStringLiteral(
        "information: Nepovolená akcia!!Teraz ste DPH platiteľ a dokument bol uložený keď ste neboli platiteľ DPH!!");
    const QString payerThen = QStringLiteral(
        "information: Nepovolená akcia!!Teraz nie ste DPH platiteľ a dokument bol uložený keď ste boli platcom DPH!!");
    const struct {
        // In order: a payer with document 1 is refused with payerNow, a payer with document 2 gets
        // the editor, a non-payer with document 2 is refused with payerThen, and a non-payer with
        // document 1 gets the editor.
        bool platca;
        int id; // 1 has no breakdown rows, 2 has
    } cases[] = {{true, 1}, {true, 2}, {false, 2}, {false, 1}};
    for (const auto& c : cases) {
        CGlobalVar::instance().setIsPlatcaDPH(c.platca);
        auto form = otvorit(50);
        ASSERT_TRUE(form->locate("ID", c.id));
        db.takeShown();
        // An answer is queued for the refused cases too, so that an editor opened by mistake
        // closes and the case fails on the messages. A refusal leaves the answer unused, which is
        // why the queue is cleared below; otherwise it would pass to the next case.
        testsupport::answerDialog([](QDialog&) {});
        form->grid()->setFocus();
        testsupport::pressKey(form->grid(), Qt::Key_D);
        const QStringList shown = db.takeShown();
        const bool refused = (c.platca && c.id == 1) || (!c.platca && c.id == 2);
        if (refused) {
            EXPECT_EQ(shown, QStringList{c.platca ? payerNow : payerThen}) << c.platca << c.id;
            db.messages().service().clearQueues();
        } else {
            EXPECT_EQ(shown.filter(QStringLiteral("TFAddEditKnihaFaktur")).size(), 1) << c.platca << c.id;
            EXPECT_TRUE(shown.filter(QStringLiteral("ErrorBox")).isEmpty()) << shown.join('\n').toStdString();
        }
    }
}

TEST_F(KnihaFakturPrikazyTest, ErrorsOfDuplicatingAreShown)
{
    faktura(db, {1, 50, "0000000001", "2024-01-05", "2024-01-03", "2024-01-20", 120.0});
    riadokRozpisu(1, 50, 1, 100, 20);
    auto form = otvorit(50);
    // A table of that name in the connection's own schema hides the year's.
    db.exec(QStringLiteral("CREATE TEMP TABLE tbRozpisDPH (x)"));
    form->grid()->setFocus();
    testsupport::pressKey(form->grid(), Qt::Key_D);
    const QStringList errors = db.takeShown().filter(QStringLiteral("ErrorBox"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("TFKnihaFaktur.FormKeyDown"))) << errors[0].toStdString();
    db.exec(QStringLiteral("DROP TABLE temp.tbRozpisDPH"));
}

// ---- posting --------------------------------------------------------------------------------------------

TEST_F(KnihaFakturPrikazyTest, ZHandsTheBreakdownToTheJournalAndIsIgnoredWhenPosted)
{
    faktura(db, {1, 50, "0000000001", "2024-01-05", "2024-01-03", "2024-01-20", 120.0, 1, 0, 0, 0, nullptr,
                 "VS77", "Kancelárske potreby"});
    faktura(db, {2, 50, "0000000002", "2024-01-06", "2024-01-04", "2024-01-21", 60.0});
    faktura(db, {3, 50, "0000000003", "2024-01-06", "2024-01-04", "2024-01-21", 90.0, 1, 0, 0, 0, "2024-01-10"});
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET Zahranicne = 1 WHERE ID = 1"));
    // The bases add up to 80 + 10 + 10 = 100. The reverse charge VAT of 2 is kept apart, which
    // leaves 16 + 2 = 18 as the ordinary VAT. Of the half deductible 2, one half goes with the 16
    // into the 17 to be posted and the other half is the 1 that cannot be deducted.
    riadokRozpisu(1, 50, 1, 80, 16);
    riadokRozpisu(2, 50, 1, 10, 2, 1);    // reverse charge
    riadokRozpisu(3, 50, 1, 10, 2, 0, 1); // half deductible
    struct Hodnoty {
        QString caption;
        double zaklad, dph, pdp, priZauct, odp;
        bool zahranicne, prenes, odpDan;
    };
    // Snapshots taken while the journal is open. They have to be copies, because the globals
    // change once the dialog has closed and again with the next document.
    QList<Hodnoty> seen;
    auto journal = [&](QDialog& dialog) {
        const CGlobalVar& gv = CGlobalVar::instance();
        seen << Hodnoty{dialog.windowTitle(),         gv.getGlobalZakladDane(),   gv.getGlobalSumaDPH(),
                        gv.getGlobalSumaDphPdp(),     gv.getGloSumDphPriZaUct(),  gv.getGloSumOdpDan(),
                        gv.getFaktZozahranicica(),    gv.getFaktPrenesDanPov(),   gv.getIsOdpDan()};
        EXPECT_TRUE(gv.getIsAdsTableZoznamRozpisDPH());
    };
    auto form = otvorit(50);
    form->grid()->setFocus();

    ASSERT_TRUE(form->locate("ID", 1));
    testsupport::answerDialog([&](QDialog& d) {
        journal(d);
        // Writes the posting date, as posting in the journal would. The form then has to refresh
        // the row, and the date it shows is also what makes the next Z do nothing.
        db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = '2024-01-15' WHERE ID = 1"));
    });
    testsupport::pressKey(form->grid(), Qt::Key_Z);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].caption, QStringLiteral("Účtovný dennik - Prijaté faktúry"));
    EXPECT_DOUBLE_EQ(seen[0].zaklad, 100);
    EXPECT_DOUBLE_EQ(seen[0].dph, 18);
    EXPECT_DOUBLE_EQ(seen[0].pdp, 2);
    EXPECT_DOUBLE_EQ(seen[0].priZauct, 17);
    EXPECT_DOUBLE_EQ(seen[0].odp, 1);
    EXPECT_TRUE(seen[0].zahranicne && seen[0].prenes && seen[0].odpDan);
    // The row shows its posting date; the breakdown table is gone.
    EXPECT_EQ(form->currentValue("DatumZauct").toString(), QStringLiteral("15.01.2024"));
    EXPECT_FALSE(CGlobalVar::instance().getIsAdsTableZoznamRozpisDPH());

    // Posted: Z does nothing.
    testsupport::pressKey(form->grid(), Qt::Key_Z);
    // Pressed again on the document posted a moment ago, then on document 3, which already had a
    // posting date when the form opened. No answer is queued for any of these, and the number of
    // snapshots stays at one.
    testsupport::pressKey(form->grid(), Qt::Key_Z);
    ASSERT_TRUE(form->locate("ID", 3));
    testsupport::pressKey(form->grid(), Qt::Key_Z);
    EXPECT_EQ(seen.size(), 1);

    // Without breakdown rows nothing of the document before is left, and
    // the base is the document's own amount (a non-payer's document).
    CGlobalVar::instance().setIsPlatcaDPH(false);
    ASSERT_TRUE(form->locate("ID", 2));
    testsupport::answerDialog(journal);
    testsupport::pressKey(form->grid(), Qt::Key_Z);
    ASSERT_EQ(seen.size(), 2);
    // The base is 50 for a document of 60.00 and no longer the 100 of document 1. The VAT amounts
    // and the three flags, all set for document 1, must be cleared as well.
    EXPECT_DOUBLE_EQ(seen[1].zaklad, 50);
    EXPECT_DOUBLE_EQ(seen[1].dph + seen[1].pdp + seen[1].priZauct + seen[1].odp, 0);
    EXPECT_FALSE(seen[1].zahranicne || seen[1].prenes || seen[1].odpDan);
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

// Three issued invoices of 200.00 + 46.00 left posted in part, as the
// journal list's "Pridať" and the bank journal used to leave them: its base
// with 20.00 of its VAT (220.00), its base alone in its book (200.00), its
// base in two bank entries (200.00). Z is offered on each, opens the
// posting of what it lacks (the VAT line it lacks proposed, 311/000 against
// 343/001 with the amount missing, and written once when saved as
// proposed), and then they are posted whole: 343/001 holds what the return
// declares.
// One posted whole is not offered.
TEST_F(KnihaFakturPrikazyTest, ZFinishesAPartPostedInvoice)
{
    const testsupport::MasterYears master(db.folder(), 2023, 2024);
    enum { U311 = 1, U602, U343 };
    journaltest::vlozitUcty(db, {{U311, "311"}, {U602, "602"}});
    // 343 is inserted by hand because the expected proposal names its analytic account 001. The
    // account and its row in the chart share the ID U343, so the same number serves in the entries
    // below.
    db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, '343', '001')"), {int(U343)});
    db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (?, ?, 'DPH', 'P')"),
            {int(U343), int(U343)});
    db.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov, Rozpoctom) VALUES (1, '51', 'Vystavené', 0)"));
    for (int id = 1; id <= 4; ++id) {
        // The texts are kept in named variables, because faktura() receives bare pointers into
        // them and the buffers have to live until the call is over. The invoices are numbered
        // 2024001 to 2024004, with 000 put in front for the variable symbol.
        const QByteArray cislo = QByteArray::number(2024000 + id);
        const QByteArray varSymb = "000" + cislo;
        faktura(db, {id, 51, cislo.constData(), "2024-01-10", "2024-01-10", "2024-01-25", 246.0, 1, 0, 0, 0,
                     "2024-01-10", varSymb.constData()});
        db.exec(QStringLiteral("UPDATE tbKnihFaktur SET SumBezDph = 200, SumaDph = 46 WHERE ID = ?"), {id});
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane,"
                               " SumaDPH, SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan)"
                               " VALUES (?, 51, ?, 'Tovar', 200, 23, 46, 1, '03', 0, 0)"),
                {id, id});
    }
    // dennik 51 with CezKniha 51 and the invoice's number, else the bank's 5.
    const auto zaznam = [this](int id, int dennik, int faktura, int prUct, double ciastka) {
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK,"
                               " Pr_UctOsn_FK, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, Ciastka, CezKniha,"
                               " OldYear, UctNaMesiac_FK) VALUES (?, ?, ?, '2024-01-10', 'Tovar', ?, ?, 51, ?, 0, 0,"
                               " ?, ?, 0, 1)"),
                {id, dennik, dennik == 51 ? 2024000 + faktura : id, int(U311), prUct, faktura, ciastka,
                 dennik == 51 ? QVariant(51) : QVariant()});
    };
    // Against a total of 246, invoice 1 has 200 + 20 = 220 and lacks 26, invoice 2 has 200 and
    // lacks 46, invoice 3 has 120 + 80 = 200 in the bank journal and lacks 46. Invoice 4 has 200 +
    // 46 and is posted whole.
    zaznam(1, 51, 1, U602, 200);
    zaznam(2, kBanka, 1, U343, 20);
    zaznam(3, 51, 2, U602, 200);
    zaznam(4, kBanka, 3, U602, 120);
    zaznam(5, kBanka, 3, U602, 80);
    zaznam(6, 51, 4, U602, 200);
    zaznam(7, 51, 4, U343, 46);

    auto form = otvorit(51);
    form->grid()->setFocus();
    QStringList navrhy;
    for (int id = 1; id <= 3; ++id) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(form->locate("ID", id));
        // Two answers are queued in the order in which the dialogs open: first the journal, whose
        // FormActivate is called here by hand, then the entry editor it brings up. Swapping them
        // would give each handler the wrong dialog.
        testsupport::answerDialog([](QDialog& d) {
            auto* journal = d.findChild<TFUctKniha*>();
            ASSERT_NE(journal, nullptr);
            journal->FormActivate();
        });
        testsupport::answerDialog([this, &navrhy](QDialog& d) {
            // The cast to a reference throws if some other dialog has opened, so a wrong sequence
            // cannot pass unnoticed. The proposal is noted before it is saved, exactly as the
            // editor offered it.
            auto& e = dynamic_cast<TFAddEditUctKniha&>(d);
            navrhy << e.Edit_SU->text() + QLatin1Char('/') + e.Edit_AU->text() + QLatin1Char(' ')
                    + e.Edit_SUPrt->text() + QLatin1Char('/') + e.Edit_AUPrt->text() + QLatin1Char(' ')
                    + e.Edit_Ciastka->text();
            EXPECT_TRUE(journaltest::ulozit(e)) << db.takeShown().join(QLatin1Char('|')).toStdString();
        });
        testsupport::pressKey(form->grid(), Qt::Key_Z);
        // Two dialogs were shown and no answer is left over, so the journal and the editor each
        // opened once. Clearing the queues makes sure that the second Z below has nothing to draw
        // on.
        EXPECT_EQ(db.takeShownKinds().size(), 2);
        EXPECT_EQ(db.messages().service().pendingDialogResults(), 0);
        db.messages().service().clearQueues();
        // Posted whole: Z is no longer offered.
        testsupport::pressKey(form->grid(), Qt::Key_Z);
        EXPECT_TRUE(db.takeShownKinds().isEmpty());
    }
    EXPECT_EQ(navrhy,
              (QStringList{"311/000 343/001 26.00", "311/000 343/001 46.00", "311/000 343/001 46.00"}));
    ASSERT_TRUE(form->locate("ID", 4));
    testsupport::pressKey(form->grid(), Qt::Key_Z);
    EXPECT_TRUE(db.takeShownKinds().isEmpty());

    const CSQLCommand& sql = CSQLCommand::instance();
    EXPECT_TRUE(db.rows(sql.getCiastocnezauctovaneUdajeAllFaVFromKontrolaPriebehuRoka().sql).isEmpty());
    // The credit side of 343/001 in order of entry ID: 20.00 and 46.00 were there from the start,
    // in entries 2 and 7, followed by the three lines written now. One line saved twice would
    // lengthen the text.
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(Ciastka, ' ') FROM (SELECT FloatToChar(Ciastka, 8, 2)"
                                      " AS Ciastka FROM tbUctovDennik WHERE Pr_UctOsn_FK = ? ORDER BY ID)"),
                       {int(U343)})
                  .toString(),
              QStringLiteral("20.00 46.00 26.00 46.00 46.00"));
    // The return adds up the breakdown rows, not the journal, so it is an independent figure: 4 ×
    // 46 = 184. The journal arrives at the same from 20 + 46 + 26 + 46 + 46.
    const db::Statement priznanie = sql.getSumyRozpisDPHPodlaDanTyp(QStringLiteral("01.01.2024"),
                                                                    QStringLiteral("01.02.2024"));
    double dph = 0;
    for (const QVariantMap& r : db.rows(priznanie.sql, priznanie.positional))
        if (r.value(QStringLiteral("DanTyp")).toString() == QLatin1String("03"))
            dph += r.value(QStringLiteral("SumaDPH")).toDouble();
    EXPECT_DOUBLE_EQ(dph, 46 * 4);
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT total(Ciastka) FROM tbUctovDennik WHERE Pr_UctOsn_FK = ?"),
                              {int(U343)})
                         .toDouble(),
                     dph);
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

// ---- printing --------------------------------------------------------------------------------------------

TEST_F(KnihaFakturPrikazyTest, ThePrintButtonHandsTheLiquidationSheetToThePrintDialog)
{
    faktura(db, {1, 50, "0000000001", "2024-01-05", "2024-01-03", "2024-01-20", 120.0});
    faktura(db, {2, 50, "0000000002", "2024-01-06", "2024-01-04", "2024-01-21", 80.0});
    auto form = otvorit(50);
    EXPECT_FALSE(form->SpeedButton_Tlac->isHidden());
    EXPECT_FALSE(form->SpeedButton_Tlac->isEnabled()); // no print dialog yet
    QList<QStringList> calls;
    zaznamenat(TFKnihaFaktur::kTlacoveZostavy, calls);
    // The form was opened before the registration and is not opened again: the button of a form
    // already on screen has to follow the registry.
    EXPECT_TRUE(form->SpeedButton_Tlac->isEnabled());
    ASSERT_TRUE(form->locate("ID", 1));
    form->grid()->setFocus();
    testsupport::pressKey(form->grid(), Qt::Key_T);
    form->SpeedButton_Tlac->click();
    // T works only until the button was used once.
    testsupport::pressKey(form->grid(), Qt::Key_T);
    // Two calls from three attempts, the first T and the click. Each hands over the ID of the
    // current row and the book, here document 1 of book 50.
    EXPECT_EQ(calls, (QList<QStringList>{{"PrijataFaktura", "Prijatá faktúra", "", "1", "50"},
                                         {"PrijataFaktura", "Prijatá faktúra", "", "1", "50"}}));
}

TEST_F(KnihaFakturPrikazyTest, IssuedBooksPrintFromTheirMenuAndCreditNotesHaveNoPrint)
{
    faktura(db, {1, 51, "0000000001", "2024-01-04", "2024-01-04", "2024-01-18", 120.0});
    faktura(db, {2, 51, "0000000002", "2024-01-05", "2024-01-05", "2024-01-19", 60.0});
    // The last 1 marks an advance invoice. It belongs to book 51 as well, but shows in the advance
    // view, which is opened with true.
    faktura(db, {3, 51, "0000000003", "2024-01-05", "2024-01-05", "2024-01-19", 60.0, 1, 0, 0, 1});
    faktura(db, {4, 52, "0000000001", "2024-01-05", "2024-01-05", "2024-01-19", 60.0});
    QList<QStringList> tlac, hromadne, rozsah;
    zaznamenat(TFKnihaFaktur::kTlacoveZostavy, tlac);
    zaznamenat(TFKnihaFaktur::kHromadnaTlac, hromadne);
    zaznamenat(TFKnihaFaktur::kHromadnaTlacRozsah, rozsah);

    auto form = otvorit(51);
    ASSERT_TRUE(form->locate("ID", 1));
    EXPECT_TRUE(form->MenuItem_FakturaQR->isVisible());
    form->MenuItem_Faktura->trigger();
    form->MenuItem_FakturaQR->trigger();
    form->MenuItem_FakturaHromadna->trigger();
    // Two rows marked: "Faktúra" prints the marked rows.
    form->show();
    // The window is made active and the grid focused so that the key presses reach the grid; Space
    // marks the current row.
    QApplication::setActiveWindow(form.get());
    form->grid()->setFocus();
    testsupport::pressKey(form->grid(), Qt::Key_Space);
    ASSERT_TRUE(form->locate("ID", 2));
    testsupport::pressKey(form->grid(), Qt::Key_Space);
    form->MenuItem_Faktura->trigger();
    // "Faktúra" was triggered twice but stands here once. With two rows marked the second trigger
    // went to the bulk print instead, without a document ID, since the marked rows decide what is
    // printed.
    EXPECT_EQ(tlac, (QList<QStringList>{{"VyslaFaktura", "Vyšlá faktúra", "", "1", "51"},
                                        {"VysFakQrCod", "Vyšlá faktúra s QR Platba", "", "1", "51"}}));
    EXPECT_EQ(hromadne, (QList<QStringList>{{"VyslaFaktura", "Faktúra", "", "51", "FKnihaFaktur"}}));
    EXPECT_EQ(rozsah, (QList<QStringList>{{"51", "False"}}));

    tlac.clear();
    rozsah.clear();
    form.reset(); // one book form at a time, as the list of books opens them
    auto zalohove = otvorit(51, true);
    zalohove->MenuItem_Faktura->trigger();
    zalohove->MenuItem_FakturaHromadna->trigger();
    EXPECT_EQ(tlac, (QList<QStringList>{{"VyslaZalohovaFaktura", "Zálohová faktúra", "", "3", "51"}}));
    // The range print receives 54 for advance invoices, although the documents are stored under
    // book 51 and the single print above still passes 51.
    EXPECT_EQ(rozsah, (QList<QStringList>{{"54", "False"}}));
    EXPECT_EQ(zalohove->parametreHromadnaTlac(),
              (QStringList{"VyslaZalohovaFaktura", "Zálohová faktúra", "3", "51", "FKnihaFaktur"}));

    zalohove.reset();
    auto dobropisy = otvorit(52);
    // The document in book 52 is there for this check: print is hidden because of the kind of
    // book, not because there are no rows.
    EXPECT_TRUE(dobropisy->hasRows());
    EXPECT_TRUE(dobropisy->SpeedButton_Tlac->isHidden());
    dobropisy.reset();
    auto vystDobropisy = otvorit(53);
    EXPECT_FALSE(vystDobropisy->MenuItem_FakturaQR->isVisible());
}

// ---- forms of other modules --------------------------------------------------------------------------------

TEST_F(KnihaFakturPrikazyTest, WaitingItemsAreDisabledUntilTheirFormsAreRegistered)
{
    faktura(db, {1, 51, "0000000001", "2024-01-04", "2024-01-04", "2024-01-10", 120.0, 2});
    faktura(db, {2, 51, "0000000002", "2024-01-05", "2024-01-05", "2024-01-19", 60.0, 1, 0, 0, 1});
    // Checks the starting point too: a registration left by an earlier test would fail here and
    // not further down in a confusing way.
    for (const QString& name : kCakajuce)
        EXPECT_FALSE(TFKnihaFaktur::formularDostupny(name)) << name.toStdString();
    {
        auto form = otvorit(51);
        EXPECT_FALSE(form->BitBtn_Pridat->isEnabled());
        EXPECT_FALSE(form->BitBtn_Edit->isEnabled());
        EXPECT_TRUE(form->BitBtn_Vymazat->isEnabled()); // Delete is the book's own
        EXPECT_FALSE(form->MenuItem_Vlastnost->isEnabled());
        EXPECT_FALSE(form->MenuItem_VystavitVF->isVisible());
        EXPECT_FALSE(form->MenuItem_FakturaHromadna->isEnabled());
        EXPECT_FALSE(form->SpeedButton_Tlac->isEnabled());
        // Keys of forms that are not there do nothing.
        form->grid()->setFocus();
        for (int key : {Qt::Key_P, Qt::Key_E, Qt::Key_D, Qt::Key_V, Qt::Key_B, Qt::Key_U, Qt::Key_Return})
            testsupport::pressKey(form->grid(), key);
        testsupport::doubleClickRow(form->grid(), 0);
    }
    {
        auto zalohove = otvorit(51, true);
        EXPECT_TRUE(zalohove->MenuItem_VystavitVF->isVisible());
        EXPECT_FALSE(zalohove->MenuItem_VystavitVF->isEnabled());
        testsupport::pressKey(zalohove->grid(), Qt::Key_K);
    }
    {
        auto prijate = otvorit(50);
        EXPECT_TRUE(prijate->MenuItem_NeuhradFaktur->isVisible());
        EXPECT_FALSE(prijate->MenuItem_NeuhradFaktur->isEnabled());
    }
    // One check covers the three forms above. A key or double click that opened an editor or
    // raised an error in any of them would have left a message.
    const QStringList shown = db.takeShown();
    EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();

    QList<QStringList> vysle, vlastnost, buduce, upomienky, neuhradene;
    zaznamenat(TFKnihaFaktur::kVysleFaktury, vysle);
    zaznamenat(TFKnihaFaktur::kFakturaVlastnost, vlastnost);
    zaznamenat(TFKnihaFaktur::kBuducorocneFaktury, buduce);
    zaznamenat(TFKnihaFaktur::kUpomienky, upomienky);
    zaznamenat(TFKnihaFaktur::kNeuhradPrijateFakt, neuhradene);
    {
        auto form = otvorit(51);
        EXPECT_TRUE(form->BitBtn_Pridat->isEnabled());
        EXPECT_TRUE(form->BitBtn_Edit->isEnabled());
        EXPECT_TRUE(form->MenuItem_Vlastnost->isEnabled());
        ASSERT_TRUE(form->locate("ID", 1));
        // P, E and D all go to the same form, so the order of the keys is the order of the three
        // calls checked below. V, B and U each reach a form of their own.
        for (int key : {Qt::Key_P, Qt::Key_E, Qt::Key_D, Qt::Key_V, Qt::Key_B, Qt::Key_U})
            testsupport::pressKey(form->grid(), key);
    }
    ASSERT_EQ(vysle.size(), 3);
    EXPECT_EQ(vysle[0], (QStringList{"setIDFaktura", "-1", "51", "False"}));
    EXPECT_EQ(vysle[1].first(), QStringLiteral("setEditFaktura"));
    // The name of the method to call and then 42 values passed by position. A value added or
    // removed anywhere moves all that follow it, which is why the count is checked along with
    // fields from the start, the middle and the end.
    EXPECT_EQ(vysle[1].size(), 43);
    EXPECT_EQ(vysle[1].mid(1, 4), (QStringList{"1", "0000000001", "04.01.2024", "04.01.2024"}));
    EXPECT_EQ(vysle[1].at(16), QStringLiteral("Šťastný O'Brien a.s."));
    EXPECT_EQ(vysle[1].mid(39), (QStringList{"False", "2", "51", "False"}));
    EXPECT_EQ(vysle[2].first(), QStringLiteral("setDuplovat"));
    EXPECT_EQ(vlastnost, (QList<QStringList>{{"51", "1"}}));
    // One call without arguments: a list holding one empty list, which differs from a list with no
    // call in it.
    EXPECT_EQ(buduce, QList<QStringList>{QStringList()});
    EXPECT_EQ(upomienky, (QList<QStringList>{{"1", "22222222"}})); // due on the 10th, unpaid
    {
        auto prijate = otvorit(50);
        EXPECT_TRUE(prijate->MenuItem_NeuhradFaktur->isEnabled());
        prijate->MenuItem_NeuhradFaktur->trigger();
        EXPECT_EQ(neuhradene.size(), 1);
    }
    {
        auto zalohove = otvorit(51, true);
        EXPECT_TRUE(zalohove->MenuItem_VystavitVF->isEnabled());
        testsupport::pressKey(zalohove->grid(), Qt::Key_K);
        // K on an advance invoice passes its ID, here 2, under another method name to the form
        // that also adds and edits. The last argument is False although the command came from the
        // advance view.
        EXPECT_EQ(vysle.last().first(), QStringLiteral("pridelitKF"));
        EXPECT_EQ(vysle.last().at(1), QStringLiteral("2"));
        EXPECT_EQ(vysle.last().last(), QStringLiteral("False"));
        // Of the two documents in book 51 the advance view lists just number 2, the one with the
        // advance mark.
        EXPECT_EQ(ids(*zalohove), QList<int>{2});
    }
    EXPECT_TRUE(db.takeShown().isEmpty());
}

TEST_F(KnihaFakturPrikazyTest, TheReminderWaitsForTheDueDayAndAnUnpaidIssuedInvoice)
{
    faktura(db, {1, 51, "0000000001", "2024-01-04", "2024-01-04", "2024-01-15", 120.0, 2}); // due today
    faktura(db, {2, 51, "0000000002", "2024-01-05", "2024-01-05", "2024-01-16", 60.0});     // not yet
    faktura(db, {3, 51, "0000000003", "2024-01-05", "2024-01-05", "2024-01-10", 60.0});     // paid
    // Settles invoice 3 in full, 60.00 of 60.00. Its due day has passed, so the payment is the
    // sole reason it gets no reminder.
    platba(db, 1, 3, 51, 60.0, "2024-01-12");
    QList<QStringList> upomienky;
    zaznamenat(TFKnihaFaktur::kUpomienky, upomienky);
    auto form = otvorit(51);
    form->grid()->setFocus();
    for (int id : {1, 2, 3}) {
        ASSERT_TRUE(form->locate("ID", id));
        testsupport::pressKey(form->grid(), Qt::Key_U);
    }
    // One call from three presses: the due day itself counts, the day before it does not, and a
    // paid invoice is left out.
    EXPECT_EQ(upomienky, (QList<QStringList>{{"1", "22222222"}}));
}

TEST_F(KnihaFakturPrikazyTest, UlozNazovChrWritesTheCodesWhenItsSettingIsOn)
{
    faktura(db, {1, 50, "0000000001", "2024-01-05", "2024-01-03", "2024-01-20", 120.0, 3});
    {
        auto form = otvorit(50);
        EXPECT_FALSE(form->MenuItem_UlozNazovChr->isVisible());
    }
    // Written after the first form has closed. The second form is opened anew to show the menu
    // item, so the two states are each checked on a form of their own.
    CSettings::write(settings::UlozNazovChr, QStringLiteral("True"));
    auto form = otvorit(50);
    EXPECT_TRUE(form->MenuItem_UlozNazovChr->isVisible());
    form->Edit_Hladanie->setText(QStringLiteral("Ďa"));
    form->MenuItem_UlozNazovChr->trigger();
    QFile file(db.folder().filePath(QStringLiteral("1UlozNazovChr")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each text is followed by the decimal code of each character with a hyphen in front: Ď is
    // U+010E, which is 270, and a is 97, so "Ďa" gives -270-97. The search text comes first, then
    // the partner's name, where the space becomes -32 and the full stop -46.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("Ďa=-270-97\r\nĎatelina spol.=-270-97-116-101-108-105-110-97-32-115-112-111-108-46\r\n"));
}

} // namespace
