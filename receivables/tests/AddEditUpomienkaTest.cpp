/*
 * Drives the reminder editor TFAddEditUpomienka through its widgets and methods and checks the
 * result in the database, the message log and the widgets. A test opens the editor as new, from a
 * stored reminder or from the invoice book, fills the header, gets invoices automatically or
 * through the picker, saves, and then reads tbUpomienka and tbUpomFakt. Answers to questions and
 * to the modal picker have to be queued before the call that raises them. The message log is
 * shared and is emptied by reading it, so a test clears it before the step whose messages it
 * compares. The outcome of the last save is read from static getters, which still answer after the
 * editor is destroyed.
 */
#include "AddEditUpomienka.h"
#include "NeuhradeneVysleFaktrury.h"

#include "UpomienkyTestSupport.h"

#include "DataModule_AdsMaster.h"
#include "IniFile.h"
#include "ListForm.h"
#include "MasterSchemaU.h"
#include "SecondUser.h"
#include "WorkTableModel.h"
#include "YearSchemaU.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

using upomienky::Faktura;

namespace {

// Gives the tests two partners' invoices with known debts. Partner 1 owes 100 on 2401, 50 on 2402
// (80 less a payment of 30) and 60 on 2403, together 210; partner 2 has 2501 for 50. The expected
// sums and lists below depend on these figures, so a change here moves many of them.
class AddEditUpomienkaTest : public upomienky::UpomienkyTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the lines below already use its db and its folder.
        UpomienkyTest::SetUp();
        const QString master = db.folder().filePath(QStringLiteral("Master/Master.add"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its master database.
        ASSERT_TRUE(createMasterDatabase(master));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(master, stADS_LOCAL, QString(), QString()));
        // The firm's own data, which the editor stores as the sender. The two house numbers come
        // out as "Hlavná 5/120" in UlicaVyst.
        DM_AdsMaster().saveZakladParam({{"Nazov", QStringLiteral("Účtovná firma s.r.o.")},
                                        {"Ico", QStringLiteral("12345678")},
                                        {"Ulica", QStringLiteral("Hlavná")},
                                        {"OrientacneCislo", QStringLiteral("5")},
                                        {"SupisneCislo", QStringLiteral("120")},
                                        {"Obec", QStringLiteral("Žilina")}});
        // The values are the document's id, its number, the partner, the amount and the due date.
        // The ids 101 to 103 and 201 are what Fakt_FK refers to in the tests.
        for (const Faktura& f : {Faktura{101, "2401", 1, 100, "2024-03-01"}, Faktura{102, "2402", 1, 80, "2024-03-02"},
                                 Faktura{103, "2403", 1, 60, "2024-03-03"}, Faktura{201, "2501", 2, 50, "2024-03-01"}})
            faktura(f);
        // Leaves 80 - 30 = 50 to pay on invoice 2402, so a test can tell the open debt from the
        // full amount.
        platba(1, 102, 30);
        // Drops whatever the setup itself showed, so that a test sees just its own messages.
        db.takeShown();
    }

    void TearDown() override
    {
        // Mirrors SetUp in reverse: the master connection was opened last, on a file in the test's
        // folder, so it is closed before the base class cleans up.
        DM_AdsMaster().adsDisconnect();
        UpomienkyTest::TearDown();
    }

    // A header that passes every check, partner 1 found by its IČO.
    void hlavicka(TFAddEditUpomienka& d, const QString& nazov = QStringLiteral("Alfa 1"))
    {
        d.Edit_NameUpom->setText(nazov);
        d.Edit_CisloUpom->setText(QStringLiteral("1"));
        // Typed short on purpose: icoEnter pads it with zeros to eight digits, "00001234", before
        // the partner is looked up.
        d.Edit_Ico->setText(QStringLiteral("1234"));
        // The lookup fills in the partner and enables adding invoices, so it has to precede
        // pridatAutomaticky and pridat. A failed ASSERT here leaves just this helper; the calling
        // test goes on.
        ASSERT_TRUE(d.icoEnter());
        d.Memo_HoreText->setPlainText(QStringLiteral("Vážený zákazník,\nprosíme o úhradu."));
        d.Memo_DoleText->setPlainText(QStringLiteral("S pozdravom"));
        d.Edit_Vybavuje->setText(QStringLiteral("Jana"));
        d.Edit_Tel->setText(QStringLiteral("0900 123 456"));
    }

    // The error boxes shown since the last call, "<code> <text>" each.
    QStringList chyby()
    {
        // Reading takes the whole log, so messages of other kinds are lost as well, and a second
        // call straight after returns an empty list.
        QStringList out;
        // Puts the code in front of the text: "ErrorBox: Názov: x! Kód riešenia:10" becomes "10
        // Názov: x!". The prefix "ErrorBox: " is 10 characters long, hence mid(10); the code is
        // the part after the last "Kód riešenia:".
        for (const QString& s : db.takeShown())
            if (s.startsWith(QLatin1String("ErrorBox: ")))
                out << s.section(QStringLiteral("Kód riešenia:"), -1).trimmed() + QLatin1Char(' ')
                           + s.mid(10).section(QStringLiteral("Kód riešenia:"), 0, 0).trimmed();
        return out;
    }

    // A file made before the rows were keyed by the invoice: one row per number.
    void staryKluc()
    {
        // With both indexes gone and the one below in place, a second row of the same number in
        // one reminder breaks the unique key. Creating that index fails if such rows already
        // exist, so the caller empties tbUpomFakt beforehand.
        db.exec(QStringLiteral("DROP INDEX ux_tbUpomFakt_Fakt_FK"));
        db.exec(QStringLiteral("DROP INDEX ux_tbUpomFakt_FaktCislo"));
        db.exec(QStringLiteral("CREATE UNIQUE INDEX ix_tbUpomFakt_UpomID_FK_FaktCislo ON tbUpomFakt (UpomID_FK, FaktCislo)"));
    }

    // The invoice rows stored for one reminder, ordered by number. A row taken over from an
    // earlier reminder has that reminder's ID after ">", such as "2401>7"; a row without one is
    // the bare number.
    QStringList ulozene(int upomienka)
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT FaktCislo, AddedFromUpomID FROM tbUpomFakt"
                                                           " WHERE UpomID_FK = ? ORDER BY FaktCislo"),
                                            {upomienka}))
            out << r.value("FaktCislo").toString()
                       + (r.value("AddedFromUpomID").isNull() ? QString()
                                                              : QLatin1Char('>') + r.value("AddedFromUpomID").toString());
        return out;
    }

    // The picker that "Pridať" opens next ticks the rows of these numbers
    // and presses "Vybrať" (no numbers: "Koniec").
    static void vybrat(const QStringList& cisla, bool koniec = false)
    {
        // Only registers the answer; the picker opens later, inside pridat, so vybrat has to be
        // called before it. The lambda runs after this function has returned, which is why it
        // captures its arguments by value.
        testsupport::answerDialog([cisla, koniec](QDialog& dlg) {
            auto* p = dlg.findChild<TFNeuhradeneVysleFaktrury*>();
            ASSERT_NE(p, nullptr);
            ui::WorkTableModel* m = p->model();
            ASSERT_NE(m, nullptr);
            // Goes by number, so an invoice and a credit note sharing a number are both ticked. A
            // test that needs one of them has to match on Fakt_FK instead.
            for (int row = 0; row < m->rowCount(); ++row)
                if (cisla.contains(m->value(row, QStringLiteral("Cislo")).toString()))
                    m->setData(m->index(row, m->checkColumn()), Qt::Checked, Qt::CheckStateRole);
            // The button depends on koniec alone. An empty cisla still presses BitBtn_Pridat, with
            // nothing ticked, while koniec cancels even after rows have been ticked.
            if (koniec)
                p->BitBtn_Cancel->click();
            else
                p->BitBtn_Pridat->click();
        });
    }
};

// Follows one reminder from an empty editor to its stored rows, then opens a second editor to see
// what the first left behind. The apostrophe in both the partner's and the reminder's name would
// break SQL put together without quoting.
TEST_F(AddEditUpomienkaTest, ANewReminderIsSavedWithItsInvoicesInOneStepAndItsTextsProposedNextTime)
{
    // Declared outside the block because the first editor is destroyed at the block's end, before
    // the stored rows are examined.
    int id = 0;
    {
        TFAddEditUpomienka d;
        d.setNew();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Upomienka - Editácia -"));
        hlavicka(d, QStringLiteral("Alfa O'Neil 1"));
        EXPECT_EQ(d.Edit_Ico->text(), QStringLiteral("00001234"));
        EXPECT_EQ(d.Edit_Nazov->text(), QStringLiteral("Alfa O'Neil s.r.o."));
        ASSERT_TRUE(d.BitBtn_PridatAutomat->isEnabled());
        d.pridatAutomaticky();
        EXPECT_EQ(testsupport::columnTexts(d.DBGrid_Fakt, QStringLiteral("Cislo")),
                  (QStringList{"2401", "2402", "2403"}));
        // The open debt, not the invoiced total: 100 + (80 - 30) + 60 = 210, where the full
        // amounts would give 240.
        EXPECT_EQ(d.Edit_DlhSpolu->text(), QStringLiteral("210.00"));
        ASSERT_TRUE(ulozit(d));
        EXPECT_TRUE(kody().isEmpty());
        id = TFAddEditUpomienka::getUlozeneID();
    }
    // The editor no longer exists here; the flag belongs to the class and outlives it.
    EXPECT_TRUE(TFAddEditUpomienka::getUlozil());
    const QList<QVariantMap> r = db.rows(QStringLiteral("SELECT * FROM tbUpomienka"));
    // An ASSERT, because the lines below index r[0] and must not run on an empty result.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].value("ID").toInt(), id);
    EXPECT_EQ(r[0].value("Nazov").toString(), QStringLiteral("Alfa O'Neil 1"));
    EXPECT_EQ(r[0].value("UlicaVyst").toString(), QStringLiteral("Hlavná 5/120"));
    EXPECT_EQ(r[0].value("HoreText").toString(), QStringLiteral("Vážený zákazník,\nprosíme o úhradu."));
    EXPECT_EQ(r[0].value("IcoOdber").toString(), QStringLiteral("00001234"));
    EXPECT_EQ(ulozene(id), (QStringList{"2401", "2402", "2403"}));

    // The texts come back, line breaks and all, for the next new reminder.
    EXPECT_EQ(ini::IniFile(QStringLiteral("INI/Upomienka.ini")).readString(QStringLiteral("HoreText"), QStringLiteral("value")),
              QStringLiteral("Vážený zákazník,<ch=enter>prosíme o úhradu."));
    TFAddEditUpomienka d;
    d.setNew();
    // The "<ch=enter>" kept in the INI file is turned back into a line break when it is read.
    EXPECT_EQ(d.Memo_HoreText->toPlainText(), QStringLiteral("Vážený zákazník,\nprosíme o úhradu."));
    EXPECT_EQ(d.Edit_Tel->text(), QStringLiteral("0900 123 456"));
    // Its name is taken, apostrophe and all.
    hlavicka(d, QStringLiteral("Alfa O'Neil 1"));
    d.pridatAutomaticky();
    EXPECT_FALSE(ulozit(d));
    EXPECT_EQ(kody(), QStringList{QStringLiteral("10")});
}

// Another user saves a reminder of the same name while this save waits for
// the write lock: refused with the duplicate message, which names the next
// free name; nothing is written, and one more "Uložiť" saves under it.
TEST_F(AddEditUpomienkaTest, ANameAnotherUserSavedMeanwhileIsRefusedAndTheNextOneProposed)
{
    TFAddEditUpomienka d;
    d.setNew();
    hlavicka(d, QStringLiteral("Alfa marec"));
    d.pridatAutomaticky();
    // Clears the log, since the comparison below expects the refused save's box to be its entire
    // content.
    db.takeShown();
    {
        // The other user's row goes in through its own connection while this editor's save is
        // under way, so a check made before the save started could not have seen the name. The
        // inner scope ends this user before the second save below.
        testsupport::SecondUser iny(db.conn(), [](db::Connection& c) {
            c.exec(QStringLiteral("INSERT INTO tbUpomienka (ID, Nazov, Cislo) VALUES (90, 'Alfa marec', 1)"));
        });
        EXPECT_FALSE(ulozit(d));
        // Confirms that the competing insert really took place; without it the refusal would prove
        // nothing about two users.
        EXPECT_TRUE(iny.saved());
    }
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("ErrorBox: Názov: ") + upomienky::err(7)
                                          + QStringLiteral("! Tento názov medzitým uložil iný používateľ. Ďalší voľný"
                                                           " názov je „Alfa marec 2“; je navrhnutý, stačí znova"
                                                           " uložiť. Kód riešenia:10")});
    EXPECT_EQ(d.Edit_NameUpom->text(), QStringLiteral("Alfa marec 2"));
    // The one reminder present is the other user's, ID 90. Neither a header nor an invoice row of
    // the refused save remains.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbUpomienka")).toInt(), 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbUpomFakt")).toInt(), 0);
    // Nothing is retyped: the refusal already put "Alfa marec 2" into the name field, and the
    // invoice list was kept.
    ASSERT_TRUE(ulozit(d));
    EXPECT_EQ(ulozene(TFAddEditUpomienka::getUlozeneID()), (QStringList{"2401", "2402", "2403"}));
    EXPECT_EQ(db.value(QStringLiteral("SELECT Nazov FROM tbUpomienka WHERE ID = ?"), {TFAddEditUpomienka::getUlozeneID()})
                  .toString(),
              QStringLiteral("Alfa marec 2"));
}

// Each case starts from an editor that would save, spoils one thing through zmena and expects
// exactly one error box and an empty tbUpomienka. A check that went on after the first failure
// would add a second entry and fail the comparison.
TEST_F(AddEditUpomienkaTest, TheChecksAtSavingStopAtTheFirstFailure)
{
    const QString prazdny = QStringLiteral("10 Faktúra(y): zoznam faktúr je prázdny, pridajte aspoň jednu faktúru!");
    // The expected text has the form that chyby returns, the code first and then the message.
    const struct {
        const char* name;
        std::function<void(TFAddEditUpomienka&)> zmena;
        QString chyba;
    } cases[] = {
        {"empty name", [](TFAddEditUpomienka& d) { d.Edit_NameUpom->setText(QStringLiteral("  ")); },
         QStringLiteral("10 Názov: ") + upomienky::err(1) + QStringLiteral("!")},
        {"empty number", [](TFAddEditUpomienka& d) { d.Edit_CisloUpom->clear(); },
         QStringLiteral("10 Číslo: ") + upomienky::err(1) + QStringLiteral("!")},
        // An empty field that must be filled says so.
        {"empty text below", [](TFAddEditUpomienka& d) { d.Memo_DoleText->clear(); },
         QStringLiteral("10 Dole text: ") + upomienky::err(8) + QStringLiteral("!")},
        {"empty telephone", [](TFAddEditUpomienka& d) { d.Edit_Tel->clear(); },
         QStringLiteral("10 Telefón: ") + upomienky::err(8) + QStringLiteral("!")},
        {"another partner's list",
         [](TFAddEditUpomienka& d) {
             // The list already holds the invoices of partner 00001234 when the header changes to
             // another existing partner. The mismatch is noticed at saving, not when the IČO is
             // entered.
             d.Edit_Ico->setText(QStringLiteral("11111111"));
             ASSERT_TRUE(d.icoEnter());
         },
         QStringLiteral("053 ") + upomienky::err(53) + QStringLiteral(" !")},
        {"empty list", [](TFAddEditUpomienka& d) { d.vymazat(); d.vymazat(); d.vymazat(); }, prazdny},
        // No invoice at all belongs to no partner: empty, not another partner's.
        {"nothing added", [](TFAddEditUpomienka& d) { d.Edit_NameUpom->setText(QStringLiteral("Prázdna")); }, prazdny},
        // "Pridať automaticky" that finds nothing for the partner.
        {"nothing found",
         [](TFAddEditUpomienka& d) {
             // The loop has already filled the list for partner 00001234, so this second
             // pridatAutomaticky has to replace it with nothing. Were the old rows kept, the save
             // would report another partner's list (053) instead of an empty one.
             d.Edit_Ico->setText(QStringLiteral("11111111"));
             ASSERT_TRUE(d.icoEnter());
             d.Edit_CisloUpom->setText(QStringLiteral("2"));
             d.pridatAutomaticky();
         },
         prazdny},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFAddEditUpomienka d;
        d.setNew();
        hlavicka(d);
        // Without this exception the list would hold three invoices and the reminder would be
        // saved.
        if (QLatin1String(c.name) != QLatin1String("nothing added"))
            d.pridatAutomaticky();
        // One Yes for each of the three vymazat calls in zmena, queued beforehand because each
        // removal asks for confirmation.
        if (QLatin1String(c.name) == QLatin1String("empty list"))
            for (int i = 0; i < 3; ++i)
                db.messages().service().pushAnswer(ui::Answer::Yes);
        c.zmena(d);
        // The result is dropped on purpose: the call clears what the preparation showed, so that
        // chyby returns just the messages of the save.
        kody();
        EXPECT_FALSE(ulozit(d));
        EXPECT_EQ(chyby(), QStringList{c.chyba});
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tbUpomienka")).toInt(), 0);
    }
}

// An IČO typed and left with Tab is looked up as with Enter: the partner is
// shown, an unknown one refused with "026".
TEST_F(AddEditUpomienkaTest, AnIcoLeftWithTabIsLookedUp)
{
    TFAddEditUpomienka d;
    d.setNew();
    // Qt gives a widget the keyboard focus only in an active window, so without this leaving the
    // field would not trigger the lookup and hasFocus below could not be true.
    testsupport::showActive(&d);
    testsupport::leaveEdit(d.Edit_Ico, QStringLiteral("1234"), d.Memo_HoreText);
    EXPECT_EQ(kody(), QStringList());
    EXPECT_EQ(d.Edit_Ico->text(), QStringLiteral("00001234"));
    EXPECT_EQ(d.Edit_Nazov->text(), QStringLiteral("Alfa O'Neil s.r.o."));
    testsupport::leaveEdit(d.Edit_Ico, QStringLiteral("99999999"), d.Memo_HoreText);
    EXPECT_EQ(kody(), QStringList{QStringLiteral("026")});
    // After a refused IČO the focus comes back to the field, although the user had already moved
    // on to the memo.
    EXPECT_TRUE(d.Edit_Ico->hasFocus());
}

// The sender's street leaves out a house number not given, with its "/".
TEST_F(AddEditUpomienkaTest, TheSendersStreetLeavesOutANumberNotGiven)
{
    // In the expected street the orientacne number stands before the "/" and the supisne number
    // after it. With one of them empty the other follows the street directly, and with both empty
    // no space is left at the end.
    const struct {
        const char* orientacne;
        const char* supisne;
        const char* ulica;
    } cases[] = {{"12", "", "Hlavná 12"}, {"", "120", "Hlavná 120"}, {"", "", "Hlavná"}, {"12", "120", "Hlavná 12/120"}};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ulica);
        DM_AdsMaster().saveZakladParam({{"Nazov", QStringLiteral("Účtovná firma s.r.o.")},
                                        {"Ico", QStringLiteral("12345678")},
                                        {"Ulica", QStringLiteral("Hlavná")},
                                        {"OrientacneCislo", QString::fromLatin1(c.orientacne)},
                                        {"SupisneCislo", QString::fromLatin1(c.supisne)},
                                        {"Obec", QStringLiteral("Žilina")}});
        // Frees the invoices for the next round: those already on a reminder with number 1 would
        // not be offered for another one. The headers stay in tbUpomienka, so each round needs a
        // name of its own, "Ulica 1", "Ulica 2" and so on.
        db.exec(QStringLiteral("DELETE FROM tbUpomFakt"));
        TFAddEditUpomienka d;
        d.setNew();
        hlavicka(d, QStringLiteral("Ulica %1").arg(++i));
        d.pridatAutomaticky();
        // The text after << is evaluated only when the assertion fails, so chyby does not empty
        // the log on a successful save.
        ASSERT_TRUE(ulozit(d)) << chyby().join('|').toStdString();
        EXPECT_EQ(db.value(QStringLiteral("SELECT UlicaVyst FROM tbUpomienka WHERE ID = ?"),
                           {TFAddEditUpomienka::getUlozeneID()})
                      .toString(),
                  QString::fromUtf8(c.ulica));
    }
}

// What the print of a saved reminder reads: the customer's street with its
// house number (from the customer the invoices name) and each invoice's due
// date, whichever way the invoices came into the list; a row stored without
// its due date prints the invoice's.
TEST_F(AddEditUpomienkaTest, ThePrintHasTheCustomersStreetAndEachDueDate)
{
    // Changed in the partner's own record and nowhere in the reminder, so "Krátka 7/1200" in the
    // print shows that the street is read through the invoices' customer.
    db.exec(QStringLiteral("UPDATE tbObchPart SET Ulica = 'Krátka', OrientacneCislo = '7', SupisneCislo = 1200"
                           " WHERE ID = 1"));
    // bezSplatnosti defaults to false, so the first two cases leave it out.
    const struct {
        const char* name;
        bool automaticky;
        bool bezSplatnosti = false;
    } cases[] = {{"added automatically", true}, {"picked", false}, {"stored without due dates", true, true}};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbUpomFakt"));
        TFAddEditUpomienka d;
        d.setNew();
        hlavicka(d, QStringLiteral("Tlač %1").arg(++i));
        if (c.automaticky) {
            d.pridatAutomaticky();
        } else {
            // Leaves out 2402, so the print of this case has to consist of the first and third
            // expected lines.
            vybrat({QStringLiteral("2401"), QStringLiteral("2403")});
            d.pridat();
        }
        ASSERT_TRUE(ulozit(d)) << chyby().join('|').toStdString();
        // Empties both stored forms of the due date after the save. The print can then get the
        // date only from the invoice itself.
        if (c.bezSplatnosti)
            db.exec(QStringLiteral("UPDATE tbUpomFakt SET FaktDatumSplat = NULL, FaktDatSplStr = NULL"));
        QStringList riadky;
        // Runs the SQL text that CSQLCommand supplies for printing rather than a copy of it, so a
        // change to that statement is tested here.
        db::Query q = sqlcmd::openQuery(
            db.conn(), CSQLCommand::instance().getTlacUponienka(QString::number(TFAddEditUpomienka::getUlozeneID())));
        while (q.next())
            riadky << q.asString(QStringLiteral("UlicaOdber")) + QStringLiteral(" | ")
                          + q.asString(QStringLiteral("FaktCislo")) + QLatin1Char(' ')
                          + q.asString(QStringLiteral("FaktDatSplStr"));
        const QStringList vsetky{"Krátka 7/1200 | 2401 01.03.2024", "Krátka 7/1200 | 2402 02.03.2024",
                                 "Krátka 7/1200 | 2403 03.03.2024"};
        // The order of the rows is compared too, so the query has to return them by invoice
        // number.
        EXPECT_EQ(riadky, c.automaticky ? vsetky : (QStringList{vsetky[0], vsetky[2]}));
    }
}

// Two users make first reminders of one customer at once: the save, judged
// when it holds the write lock, refuses the invoices the other user's
// reminder of the same number took meanwhile and names them; nothing is
// written and the editor keeps its list. A reminder of another number does
// not count.
TEST_F(AddEditUpomienkaTest, AnInvoiceOnAnotherReminderOfTheSameNumberIsRefused)
{
    int id = 0;
    {
        TFAddEditUpomienka d;
        d.setNew();
        hlavicka(d, QStringLiteral("Alfa A"));
        d.pridatAutomaticky();
        ASSERT_EQ(testsupport::columnTexts(d.DBGrid_Fakt, QStringLiteral("Cislo")), (QStringList{"2401", "2402", "2403"}));
        kody();
        {
            // Reminder 90 has number 1, as this one does, and takes 2401 and 2403. Reminder 91 has
            // number 2 and takes 2402, which must therefore be missing from the message.
            testsupport::SecondUser iny(db.conn(), [](db::Connection& c) {
                c.exec(QStringLiteral("INSERT INTO tbUpomienka (ID, Nazov, Cislo, IcoOdber) VALUES"
                                      " (90, 'Alfa B', 1, '00001234'), (91, 'Alfa druhá', 2, '00001234')"));
                c.exec(QStringLiteral("INSERT INTO tbUpomFakt (UpomID_FK, FaktCislo, Fakt_FK) VALUES"
                                      " (90, '2401', 101), (90, '2403', 103), (91, '2402', 102)"));
            });
            EXPECT_FALSE(ulozit(d));
            EXPECT_TRUE(iny.saved());
        }
        EXPECT_EQ(chyby(), QStringList{QStringLiteral("015 Tieto faktúry už obsahuje iná upomienka s číslom 1: 2401 (Alfa B),"
                                                      " 2403 (Alfa B). Upomienku nemožno uložiť!")});
        // Both reminders counted here, 90 and 91, are the other user's.
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tbUpomienka")).toInt(), 2);
        EXPECT_EQ(testsupport::columnTexts(d.DBGrid_Fakt, QStringLiteral("Cislo")), (QStringList{"2401", "2402", "2403"}));
        EXPECT_FALSE(TFAddEditUpomienka::getUlozil());

        // Without them it saves.
        for (int row : {2, 0}) {
            // Row 2 goes before row 0 because a removal moves up the rows below it: with row 0
            // removed first, 2403 would sit at row 1 and index 2 would no longer exist. The column
            // does not matter, as the Rows flag selects the whole row.
            d.DBGrid_Fakt->selectionModel()->setCurrentIndex(d.DBGrid_Fakt->model()->index(row, 1),
                                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            db.messages().service().pushAnswer(ui::Answer::Yes);
            d.vymazat();
        }
        ASSERT_TRUE(ulozit(d)) << chyby().join('|').toStdString();
        id = TFAddEditUpomienka::getUlozeneID();
    }
    // Invoice 2402 is accepted although reminder 91 holds it, because that reminder's number is 2.
    EXPECT_EQ(ulozene(id), QStringList{QStringLiteral("2402")});
    // What a reminder already holds stays savable, also where an older
    // reminder of the same number holds it too.
    db.exec(QStringLiteral("INSERT INTO tbUpomienka (ID, Nazov, Cislo, IcoOdber) VALUES (99, 'Alfa C', 1, '00001234')"));
    // Now reminders "Alfa A" and "Alfa C" both have number 1 and both hold 2402. A new reminder
    // would be refused in this state, but the one edited below had the row before.
    db.exec(QStringLiteral("INSERT INTO tbUpomFakt (UpomID_FK, FaktCislo, Fakt_FK) VALUES (99, '2402', 102)"));
    TFAddEditUpomienka e;
    e.setEdit(QString::number(id), QStringLiteral("Alfa A"), QStringLiteral("1"), QStringLiteral("Alfa"),
              QStringLiteral("00001234"), QString(), QString(), QStringLiteral("Hore"), QStringLiteral("Dole"),
              QStringLiteral("Ja"), QStringLiteral("0900"));
    // Changes something other than the list, so that there is something to save while the invoice
    // row stays as it was.
    e.Edit_Tel->setText(QStringLiteral("0911"));
    ASSERT_TRUE(ulozit(e)) << chyby().join('|').toStdString();
}

// An invoice and a credit note of one number on one reminder are both
// stored, each with its own amounts. A file that still keys the rows by
// number refuses them with a message, dropping neither; once its key is by
// the invoice, they are stored.
TEST_F(AddEditUpomienkaTest, AnInvoiceAndACreditNoteOfOneNumberAreBothStored)
{
    // Document 104 has the number and partner of invoice 101 but its own id and an amount of 30.
    // The two can be told apart by Fakt_FK, not by number.
    faktura({104, "2401", 1, 30, "2024-03-01", 53});
    // Opens a new reminder with both documents in its list. It is returned by pointer so that the
    // caller can go on using the editor, save it, and save it again after a refusal.
    const auto novaSOboma = [this](const QString& nazov) {
        auto d = std::make_unique<TFAddEditUpomienka>();
        d->setNew();
        hlavicka(*d, nazov);
        // One number ticks two rows here, 101 and 104, which gives the debt of 100 + 30 = 130.
        vybrat({QStringLiteral("2401")});
        d->pridat();
        EXPECT_EQ(testsupport::columnTexts(d->DBGrid_Fakt, QStringLiteral("Fakt_FK")), (QStringList{"101", "104"}));
        EXPECT_EQ(d->Edit_DlhSpolu->text(), QStringLiteral("130.00"));
        return d;
    };
    // One line for each stored row, made of number, document id and amount, such as "2401 104 30".
    // Sorting by Fakt_FK keeps the order fixed where the numbers are equal.
    const auto riadky = [this](int id) {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT FaktCislo, Fakt_FK, FaktSumSDph FROM tbUpomFakt"
                                                           " WHERE UpomID_FK = ? ORDER BY Fakt_FK"),
                                            {id}))
            out << QStringList{r.value("FaktCislo").toString(), r.value("Fakt_FK").toString(),
                               r.value("FaktSumSDph").toString()}
                       .join(QLatin1Char(' '));
        return out;
    };
    {
        auto d = novaSOboma(QStringLiteral("Oba 1"));
        ASSERT_TRUE(ulozit(*d)) << chyby().join('|').toStdString();
    }
    const int id = TFAddEditUpomienka::getUlozeneID();
    EXPECT_EQ(riadky(id), (QStringList{"2401 101 100", "2401 104 30"}));
    {
        TFAddEditUpomienka d;
        d.setEdit(QString::number(id), QStringLiteral("Oba 1"), QStringLiteral("1"), QStringLiteral("Alfa"),
                  QStringLiteral("00001234"), QString(), QString(), QStringLiteral("Hore"), QStringLiteral("Dole"),
                  QStringLiteral("Ja"), QStringLiteral("0900"));
        EXPECT_EQ(d.Edit_DlhSpolu->text(), QStringLiteral("130.00"));
        // Removing the credit note's row removes that row, not the invoice's.
        d.DBGrid_Fakt->selectionModel()->setCurrentIndex(d.DBGrid_Fakt->model()->index(1, 1),
                                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The current row is the second one, document 104. Removal by number would take both rows
        // or the wrong one, so the check below looks at the ids.
        db.messages().service().pushAnswer(ui::Answer::Yes);
        d.vymazat();
        EXPECT_EQ(testsupport::columnTexts(d.DBGrid_Fakt, QStringLiteral("Fakt_FK")), QStringList{"101"});
        ASSERT_TRUE(ulozit(d)) << chyby().join('|').toStdString();
    }
    EXPECT_EQ(riadky(id), QStringList{"2401 101 100"});

    // Releases both documents so the picker offers them again, and removes the first reminder so
    // that the count after the refused save can be 0.
    db.exec(QStringLiteral("DELETE FROM tbUpomFakt"));
    db.exec(QStringLiteral("DELETE FROM tbUpomienka"));
    staryKluc();
    // Kept outside a block because the same editor is saved twice, before and after the key is
    // changed.
    auto d = novaSOboma(QStringLiteral("Oba 2"));
    kody();
    EXPECT_FALSE(ulozit(*d));
    EXPECT_EQ(chyby(), QStringList{QStringLiteral("015 Faktúra a dobropis s rovnakým číslom (2401) sa v tomto súbore"
                                                  " roka nedajú uložiť do jednej upomienky. Dajte ich do dvoch"
                                                  " upomienok!")});
    // The clash concerns the invoice rows, yet the header must not remain either: a refused save
    // leaves no reminder without its invoices.
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tbUpomienka")).toInt(), 0);
    // Brings the key up to date while the editor is still open. The save that follows uses the
    // list the editor kept, without picking the documents again.
    EXPECT_TRUE(yearschema::doplnitFaktUpomienok(db.conn()));
    ASSERT_TRUE(ulozit(*d)) << chyby().join('|').toStdString();
    EXPECT_EQ(riadky(TFAddEditUpomienka::getUlozeneID()), (QStringList{"2401 101 100", "2401 104 30"}));
}

// Checks the limits of the fields themselves, before any saving: the length of texts and the
// digits of the IČO.
TEST_F(AddEditUpomienkaTest, TheFieldsKeepOnlyWhatTheyCanHold)
{
    TFAddEditUpomienka d;
    d.setNew();
    // The memos keep 800 characters, however the text comes in.
    d.Memo_HoreText->setPlainText(QString(801, QLatin1Char('a')));
    d.Memo_DoleText->insertPlainText(QString(700, QLatin1Char('b')));
    // Of the 200 characters added to 700 only the first 100 fit, so the text is cut at its end and
    // what was there before is kept.
    d.Memo_DoleText->insertPlainText(QString(200, QLatin1Char('c')));
    EXPECT_EQ(d.Memo_HoreText->toPlainText().size(), 800);
    EXPECT_EQ(d.Memo_DoleText->toPlainText(), QString(700, QLatin1Char('b')) + QString(100, QLatin1Char('c')));
    EXPECT_EQ(d.Edit_NameUpom->maxLength(), 25);
    // Typed or pasted, a text with a letter is refused whole.
    for (const char* kus : {"12", "a3", "34", "b", "56"})
        d.Edit_Ico->insert(QLatin1String(kus));
    // "a3" is dropped together with its digit. If just the letter were removed, the field would
    // read "1233456".
    EXPECT_EQ(d.Edit_Ico->text(), QStringLiteral("123456"));
    // No partner has it: "026", and the invoices stay out of reach.
    EXPECT_FALSE(d.icoEnter());
    // The padding to eight digits happens even though no partner is found.
    EXPECT_EQ(d.Edit_Ico->text(), QStringLiteral("00123456"));
    EXPECT_EQ(kody(), QStringList{QStringLiteral("026")});
    EXPECT_FALSE(d.BitBtn_PridatAutomat->isEnabled());
}

// Covers an existing reminder: opening it alone counts as no change, while removing an invoice
// does, though no header field was touched.
TEST_F(AddEditUpomienkaTest, TheDebtFollowsTheListAndAChangedListIsSaved)
{
    const int id = upomienka(QStringLiteral("Alfa 1"), 1, "00001234",
                             {{QStringLiteral("2401"), QString()}, {QStringLiteral("2402"), QString()}});
    TFAddEditUpomienka d;
    d.setEdit(QString::number(id), QStringLiteral("Alfa 1"), QStringLiteral("1"), QStringLiteral("Alfa"),
              QStringLiteral("00001234"), QString(), QString(), QStringLiteral("Hore"), QStringLiteral("Dole"),
              QStringLiteral("Ja"), QStringLiteral("0900"));
    // Called directly instead of waiting for the timer to fire; it is what decides whether
    // "Uložiť" is enabled.
    d.Timer_ChangedRecordTimer();
    EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
    EXPECT_EQ(d.Edit_DlhSpolu->text(), QStringLiteral("200.00")); // as stored: 100 each, nothing paid

    // Removing one row: the debt follows, "Uložiť" is enabled, "Koniec" asks.
    db.messages().service().pushAnswer(ui::Answer::Yes);
    // Removes the current row without selecting one first. That row is 2401, as the final check
    // finds 2402 left.
    d.vymazat();
    EXPECT_EQ(d.Edit_DlhSpolu->text(), QStringLiteral("100.00"));
    EXPECT_TRUE(d.faktChanged());
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
    // Answering with Abort refuses the closing, so the editor and its unsaved list are still there
    // for the save below.
    EXPECT_FALSE(koniec(d, ui::Answer::Abort));
    ASSERT_TRUE(ulozit(d));
    EXPECT_EQ(ulozene(id), QStringList{QStringLiteral("2402")});
}

TEST_F(AddEditUpomienkaTest, ThePickersChoiceReplacesTheListAndNoChoiceKeepsIt)
{
    TFAddEditUpomienka d;
    d.setNew();
    hlavicka(d);
    // The numbers are given in reverse to show that the list follows the order of the invoices,
    // not that of the choice.
    vybrat({QStringLiteral("2403"), QStringLiteral("2401")});
    d.pridat();
    EXPECT_EQ(testsupport::columnTexts(d.DBGrid_Fakt, QStringLiteral("Cislo")), (QStringList{"2401", "2403"}));
    EXPECT_EQ(d.Edit_DlhSpolu->text(), QStringLiteral("160.00"));
    // Confirms the picker with nothing ticked. This must not be taken as a choice of no invoices,
    // which would empty the list.
    vybrat({});
    d.pridat();
    // Ticks a row and then cancels, so the tick must have no effect on the editor's list.
    vybrat({QStringLiteral("2402")}, true);
    d.pridat();
    EXPECT_EQ(testsupport::columnTexts(d.DBGrid_Fakt, QStringLiteral("Cislo")), (QStringList{"2401", "2403"}));
}

// Covers the third way to open the editor, from a single invoice that has already been reminded
// once.
TEST_F(AddEditUpomienkaTest, FromTheInvoiceBookTheNextNumberIsProposedAndTheRowLinked)
{
    const int prva = upomienka(QStringLiteral("Alfa 1"), 1, "00001234", {{QStringLiteral("2401"), QString()}});
    TFAddEditUpomienka d;
    d.setFromKnihFaktur(101, QStringLiteral("00001234"));
    // Invoice 101 is on a reminder with number 1, so 1 + 1 = 2 is proposed. The Nazov column of
    // the list names that earlier reminder.
    EXPECT_EQ(d.Edit_CisloUpom->text(), QStringLiteral("2"));
    EXPECT_EQ(d.Edit_Nazov->text(), QStringLiteral("Alfa O'Neil s.r.o."));
    EXPECT_EQ(testsupport::columnTexts(d.DBGrid_Fakt, QStringLiteral("Nazov")), QStringList{QStringLiteral("Alfa 1")});
    hlavicka(d, QStringLiteral("Alfa 2"));
    // Puts the proposed number back, because hlavicka has just overwritten it with "1", under
    // which invoice 2401 is already reminded.
    d.Edit_CisloUpom->setText(QStringLiteral("2"));
    ASSERT_TRUE(ulozit(d));
    // The stored row points to the reminder it follows: "2401>" and the ID of the first one.
    EXPECT_EQ(ulozene(TFAddEditUpomienka::getUlozeneID()), QStringList{QStringLiteral("2401>") + QString::number(prva)});
}

// A reminder's rows name their documents: a credit note numbered as an
// invoice, once reminded, does not count the invoice as reminded.
TEST_F(AddEditUpomienkaTest, ACreditNoteWithAnInvoicesNumberIsRemindedApart)
{
    faktura({104, "2401", 1, 30, "2024-03-01", 53});
    {
        TFAddEditUpomienka d;
        d.setNew();
        hlavicka(d, QStringLiteral("Dobropis 1"));
        // Does not use vybrat, which matches by number and would tick invoice 101 as well.
        testsupport::answerDialog([](QDialog& dlg) {
            auto* p = dlg.findChild<TFNeuhradeneVysleFaktrury*>();
            ASSERT_NE(p, nullptr);
            ui::WorkTableModel* m = p->model();
            for (int row = 0; row < m->rowCount(); ++row)
                if (m->value(row, QStringLiteral("Fakt_FK")).toInt() == 104)
                    m->setData(m->index(row, m->checkColumn()), Qt::Checked, Qt::CheckStateRole);
            p->BitBtn_Pridat->click();
        });
        d.pridat();
        EXPECT_EQ(testsupport::columnTexts(d.DBGrid_Fakt, QStringLiteral("Cislo")), QStringList{"2401"});
        EXPECT_EQ(d.Edit_DlhSpolu->text(), QStringLiteral("30.00"));
        ASSERT_TRUE(ulozit(d));
    }
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(Fakt_FK) FROM tbUpomFakt")).toString(), QStringLiteral("104"));

    // The invoice 2401 itself is on no reminder: a first one is proposed.
    TFAddEditUpomienka z;
    // Were reminders matched by number, the credit note's row would count for invoice 101 and the
    // proposal would be 2.
    z.setFromKnihFaktur(101, QStringLiteral("00001234"));
    EXPECT_EQ(z.Edit_CisloUpom->text(), QStringLiteral("1"));
    EXPECT_EQ(testsupport::columnTexts(z.DBGrid_Fakt, QStringLiteral("Nazov")), QStringList{QString()});

    // And a new first reminder is offered the invoice, not the credit note.
    TFAddEditUpomienka d;
    d.setNew();
    hlavicka(d, QStringLiteral("Alfa 1"));
    d.pridatAutomaticky();
    EXPECT_EQ(testsupport::columnTexts(d.DBGrid_Fakt, QStringLiteral("Cislo")), (QStringList{"2401", "2402", "2403"}));
    // The numbers alone cannot show which document was offered, since 101 and 104 are both "2401";
    // the ids can.
    EXPECT_EQ(testsupport::columnTexts(d.DBGrid_Fakt, QStringLiteral("Fakt_FK")), (QStringList{"101", "102", "103"}));
    ASSERT_TRUE(ulozit(d));
    // The inner SELECT sorts the rows before they are joined, because group_concat by itself
    // promises no order.
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(Fakt_FK) FROM (SELECT Fakt_FK FROM tbUpomFakt"
                                      " WHERE UpomID_FK = ? ORDER BY FaktCislo)"),
                       {TFAddEditUpomienka::getUlozeneID()})
                  .toString(),
              QStringLiteral("101,102,103"));
}

// Makes the save fail partway, at one of its invoice rows, and checks that neither the header nor
// the earlier rows have changed.
TEST_F(AddEditUpomienkaTest, ARowWriteThatFailsLeavesTheDatabaseAsItWas)
{
    const int id = upomienka(QStringLiteral("Alfa 1"), 1, "00001234", {{QStringLiteral("2401"), QString()}});
    // A temporary trigger lives in this connection and vanishes with it, so it leaves nothing in
    // the year's file. ABORT undoes just the failing INSERT; what the save wrote before it is
    // undone only if the save rolls its transaction back.
    db.exec(QStringLiteral("CREATE TEMP TRIGGER zlyhanie BEFORE INSERT ON main.tbUpomFakt WHEN NEW.FaktCislo = '2403'"
                           " BEGIN SELECT RAISE(ABORT, 'disk plný'); END"));
    TFAddEditUpomienka d;
    d.setEdit(QString::number(id), QStringLiteral("Alfa 1"), QStringLiteral("1"), QStringLiteral("Alfa"),
              QStringLiteral("00001234"), QString(), QString(), QStringLiteral("Hore"), QStringLiteral("Dole"),
              QStringLiteral("Ja"), QStringLiteral("0900"));
    // A changed header makes a partial save visible: if the name were stored before the rows
    // failed, the query below would return "Alfa prvá".
    d.Edit_NameUpom->setText(QStringLiteral("Alfa prvá"));
    d.pridatAutomaticky();
    EXPECT_FALSE(ulozit(d));
    EXPECT_EQ(kody(), QStringList{QStringLiteral("???")});
    EXPECT_EQ(db.value(QStringLiteral("SELECT Nazov FROM tbUpomienka")).toString(), QStringLiteral("Alfa 1"));
    // The list to be stored was 2401, 2402 and 2403. Finding 2401 alone means that the original
    // row is back and that 2402 did not slip in before the failure.
    EXPECT_EQ(ulozene(id), QStringList{QStringLiteral("2401")});
}

// No partner has the IČO 99999999, but the stored reminder still has to open with its own data.
TEST_F(AddEditUpomienkaTest, AReminderWhosePartnerIsGoneOpensWithAMessage)
{
    const int id = upomienka(QStringLiteral("Zmazaný"), 1, "99999999", {{QStringLiteral("2501"), QString()}});
    TFAddEditUpomienka d;
    d.setEdit(QString::number(id), QStringLiteral("Zmazaný"), QStringLiteral("1"), QStringLiteral("Gama"),
              QStringLiteral("99999999"), QStringLiteral("01001"), QStringLiteral("Žilina"), QStringLiteral("Hore"),
              QStringLiteral("Dole"), QStringLiteral("Ja"), QStringLiteral("0900"));
    // The message comes from opening alone, as icoEnter is not called here.
    EXPECT_EQ(kody(), QStringList{QStringLiteral("026")});
    // The name is the one handed to setEdit, so a failed lookup must not clear it.
    EXPECT_EQ(d.Edit_Nazov->text(), QStringLiteral("Gama"));
    EXPECT_EQ(testsupport::columnTexts(d.DBGrid_Fakt, QStringLiteral("Cislo")), QStringList{QStringLiteral("2501")});
    // Without a partner there is nobody whose invoices could be added, so the list can be viewed
    // but not extended automatically.
    EXPECT_FALSE(d.BitBtn_PridatAutomat->isEnabled());
}

} // namespace
