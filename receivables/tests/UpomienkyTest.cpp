/*
 * Drives the reminder list and its editor against a real year database, through the widgets a user
 * would touch. The fixture's base sets the clock to 14 March 2024 and inserts two customers. Tests
 * that need rows call naplnit() before they build a form, then pick an order, filter or row and
 * press a button. Dialogs are modal, so a test queues its answer or handler before the click that
 * opens them. Results are checked both in the grid and by SQL on the tables, and the boxes shown
 * are read back from the fixture.
 */
#include "Upomienky.h"

#include "AddEditUpomienka.h"
#include "UpomienkyTestSupport.h"
#include "YearSchemaU.h"

#include "DataModule_AdsMaster.h"
#include "MasterSchemaU.h"
#include "DbConnection.h"
#include "DbQuery.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

class UpomienkyListTest : public upomienky::UpomienkyTest {
protected:
    // Four reminders of two customers.
    void naplnit()
    {
        // The rows are picked to tell cases apart: ICO values with leading zeros, an apostrophe in
        // a customer's name, a name starting with an accented letter, and number 12 beside two
        // reminders numbered 1.
        const struct {
            const char* nazov;
            int cislo;
            const char* ico;
            const char* odber;
            const char* psc;
            const char* obec;
        } rows[] = {
            {"Alfa 1", 1, "00001234", "Alfa O'Neil s.r.o.", "01001", "Žilina"},
            {"Alfa 2", 2, "00001234", "Alfa O'Neil s.r.o.", "01001", "Žilina"},
            {"Beta 1", 1, "11111111", "Beta a.s.", "94901", "Nitra"},
            {"ábc 12", 12, "11111111", "Beta a.s.", "94901", "Nitra"},
        };
        for (const auto& r : rows) {
            // Each reminder gets exactly one invoice row, so the table holds four; the delete test
            // counts on that and expects three afterwards.
            const int id = upomienka(QString::fromUtf8(r.nazov), r.cislo, r.ico, {{QStringLiteral("2401"), QString()}});
            // upomienka() has no parameters for the customer's name, postcode and town, so they
            // are written straight into the saved row.
            db.exec(QStringLiteral("UPDATE tbUpomienka SET NazovOdber = ?, PscOdber = ?, ObecOdber = ? WHERE ID = ?"),
                    {QString::fromUtf8(r.odber), QString::fromLatin1(r.psc), QString::fromUtf8(r.obec), id});
        }
    }
    static QStringList nazvy(const TFUpomienky& f)
    {
        // Texts come from the grid, so a comparison checks which rows are shown as well as their
        // sequence.
        return testsupport::columnTexts(f.grid(), QStringLiteral("Nazov"));
    }
    // Finds an order's index by its tag, so the tests do not depend on where the form lists it; -1
    // when no order has the tag.
    static int poradie(const TFUpomienky& f, const char* tag)
    {
        for (int i = 0; i < f.orders().size(); ++i)
            if (f.orders()[i].tag == QLatin1String(tag))
                return i;
        return -1;
    }
};

TEST_F(UpomienkyListTest, AnEmptyListOffersOnlyANewReminder)
{
    TFUpomienky f;
    // With a print handler set, the disabled print button checked below can only be due to the
    // empty list.
    f.setTlacUpomienky([](QWidget*, const QStringList&) {});
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Zoznam upomienok"));
    EXPECT_FALSE(f.hasRows());
    EXPECT_TRUE(f.BitBtn_Pridat->isEnabled());
    EXPECT_FALSE(f.BitBtn_Edit->isEnabled());
    EXPECT_FALSE(f.BitBtn_Vymazat->isEnabled());
    EXPECT_FALSE(f.SpeedButton_Tlac->isEnabled());
}

TEST_F(UpomienkyListTest, TheFilterOfEachOrder)
{
    naplnit();
    // Each case shows a matching rule. "ÁB" finds "ábc 12", so case is ignored for accented
    // letters too. Number "1" finds the two reminders numbered 1 but not number 12, so numbers
    // match whole. "949" finds postcode 94901 by its beginning, and "alfa o'" shows that an
    // apostrophe in the typed text does no harm to the query.
    const struct {
        const char* tag;
        const char* text;
        QStringList nazvy;
    } pripady[] = {
        {"Nazov", "ÁB", {"ábc 12"}},
        {"Cislo", "1", {"Alfa 1", "Beta 1"}},
        {"NazovOdber", "alfa o'", {"Alfa 1", "Alfa 2"}},
        {"PscOdber", "949", {"Beta 1", "ábc 12"}},
        {"ObecOdber", "žil", {"Alfa 1", "Alfa 2"}},
        {"IcoOdber", "0000", {"Alfa 1", "Alfa 2"}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.tag);
        // A new form for each case keeps the order and filter text of the previous one out of it.
        // The order is chosen first because the filter works on that order's column.
        TFUpomienky f;
        f.chooseOrder(poradie(f, p.tag));
        f.showFilter();
        f.Edit_Filter->setText(QString::fromUtf8(p.text));
        QStringList n = nazvy(f);
        EXPECT_EQ(n, p.nazvy);
    }
    // A letter while sorted by number leaves the filter as it was.
    TFUpomienky f;
    f.chooseOrder(poradie(f, "Cislo"));
    f.showFilter();
    f.Edit_Filter->setText(QStringLiteral("2"));
    f.Edit_Filter->setText(QStringLiteral("2x"));
    EXPECT_EQ(nazvy(f), QStringList{QStringLiteral("Alfa 2")});
}

TEST_F(UpomienkyListTest, DeletingTheLastRowInPartnerOrderShowsTheOneBefore)
{
    naplnit();
    TFUpomienky f;
    f.chooseOrder(poradie(f, "NazovOdber"));
    // The sequence is taken from the form, so the test need not assume how the two reminders of
    // one customer are sorted between themselves.
    const QStringList poradiePartnerov = nazvy(f);
    ASSERT_EQ(poradiePartnerov.size(), 4);
    ASSERT_TRUE(f.locate(QStringLiteral("Nazov"), poradiePartnerov.last()));
    // Read before the click, because afterwards the form stands on another row and the ID is
    // needed to look for orphaned invoice rows.
    const int id = f.currentValue(QStringLiteral("ID")).toInt();
    db.messages().service().pushAnswer(ui::Answer::Yes);
    f.BitBtn_Vymazat->click();
    EXPECT_EQ(nazvy(f), poradiePartnerov.mid(0, 3));
    // Of indexes 0 to 3 the last is deleted, so index 2 becomes current.
    EXPECT_EQ(f.currentValue(QStringLiteral("Nazov")).toString(), poradiePartnerov.at(2));
    EXPECT_EQ(f.currentOrder(), poradie(f, "NazovOdber"));
    // The reminder went with its invoice rows.
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tbUpomFakt WHERE UpomID_FK = ?"), {id}).toInt(), 0);
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tbUpomFakt")).toInt(), 3);
}

// After "Pridať" the list, shown and sorted by name again, stands on the
// reminder just saved, though it sorts amid the others; a new reminder not
// saved leaves it on the row it stood on.
TEST_F(UpomienkyListTest, AfterPridatTheListStandsOnTheNewReminder)
{
    naplnit();
    // Belongs to customer 2, whose ICO the editor enters below, and is 42 days past due on the
    // fixture's clock.
    faktura({201, "2501", 2, 50, "2024-02-01"});
    const QString master = db.folder().filePath(QStringLiteral("Master/Master.add"));
    ASSERT_TRUE(createMasterDatabase(master));
    ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(master, stADS_LOCAL, QString(), QString()));
    DM_AdsMaster().saveZakladParam({{"Nazov", QStringLiteral("Účtovná firma s.r.o.")}, {"Ico", QStringLiteral("12345678")}});
    // A failed ASSERT returns from the test at once; the destructor still disconnects the shared
    // master data module, so later tests do not inherit the connection.
    struct Odpojit {
        ~Odpojit() { DM_AdsMaster().adsDisconnect(); }
    } odpojit;
    // The saving pass runs first, so in the second pass "Beta 0" is already in the table and the
    // list must still stay on "Alfa 2".
    for (const bool ulozit : {true, false}) {
        SCOPED_TRACE(ulozit);
        TFUpomienky f;
        f.chooseOrder(poradie(f, "NazovOdber"));
        ASSERT_TRUE(f.locate(QStringLiteral("Nazov"), QStringLiteral("Alfa 2")));
        const auto editor = [ulozit](QDialog& dlg) {
            auto* d = qobject_cast<TFAddEditUpomienka*>(&dlg);
            // Ends only this lambda on failure, not the whole test.
            ASSERT_NE(d, nullptr);
            d->Edit_NameUpom->setText(QStringLiteral("Beta 0"));
            d->Edit_CisloUpom->setText(QStringLiteral("1"));
            d->Edit_Ico->setText(QStringLiteral("11111111"));
            ASSERT_TRUE(d->icoEnter());
            d->Memo_HoreText->setPlainText(QStringLiteral("Prosíme o úhradu."));
            d->Memo_DoleText->setPlainText(QStringLiteral("S pozdravom"));
            d->Edit_Vybavuje->setText(QStringLiteral("Jana"));
            d->Edit_Tel->setText(QStringLiteral("0900 123 456"));
            d->pridatAutomaticky();
            d->BitBtn_Ulozit->setEnabled(true);
            d->requestClose(ulozit);
            if (!ulozit && dlg.isVisible())
                d->requestClose(false);
        };
        // Closing with unsaved changes asks a question; No discards them. The saving pass must not
        // leave an answer queued.
        if (!ulozit)
            db.messages().service().pushAnswer(ui::Answer::No);
        QString stoji;
        int order = -1;
        // Two handlers are nested: the outer one runs while the list is open, and it arms the
        // editor's handler before the click, which does not return until the editor has closed.
        // Order and name are copied out here, while the list is still on screen.
        testsupport::answerDialog([&](QDialog& list) {
            testsupport::showActive(&list);
            testsupport::answerDialog(editor);
            f.BitBtn_Pridat->click();
            QCoreApplication::processEvents();
            order = f.currentOrder();
            stoji = f.currentValue(QStringLiteral("Nazov")).toString();
            EXPECT_EQ(f.grid()->currentIndex().row(), f.currentRow());
        });
        f.execModal(nullptr);
        EXPECT_EQ(order, poradie(f, "Nazov"));
        EXPECT_EQ(stoji, ulozit ? QStringLiteral("Beta 0") : QStringLiteral("Alfa 2"));
        // Other entries, such as the opened dialogs, are allowed; only error boxes fail the test.
        const QStringList shown = db.takeShown();
        EXPECT_TRUE(shown.filter(QStringLiteral("ErrorBox")).isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(UpomienkyListTest, FromTheInvoiceBookTheEditorOpensOnce)
{
    faktura({101, "2401", 1, 100, "2024-03-01"});
    TFUpomienky f;
    // Only hands over the invoice and the customer's ICO; the editor opens in
    // spracovatZKnihyFaktur(). The first call uses up the request, so the second opens nothing.
    f.upomienkaFromKnihFaktur(101, QStringLiteral("00001234"));
    QStringList otvorene;
    testsupport::answerDialog([&otvorene](QDialog& dlg) {
        auto* d = qobject_cast<TFAddEditUpomienka*>(&dlg);
        ASSERT_NE(d, nullptr);
        otvorene << d->Edit_CisloUpom->text() + QLatin1Char('/') + d->Edit_Ico->text();
        d->BitBtn_Cancel->click();
    });
    f.spracovatZKnihyFaktur();
    f.spracovatZKnihyFaktur();
    EXPECT_EQ(otvorene, QStringList{QStringLiteral("1/00001234")});
    EXPECT_EQ(db.takeShownKinds().count(QStringLiteral("FAddEditUpomienka")), 1);
}

TEST_F(UpomienkyListTest, TlacPrintsTheCurrentReminder)
{
    naplnit();
    QStringList args;
    TFUpomienky f;
    f.setTlacUpomienky([&args](QWidget*, const QStringList& a) { args = a; });
    ASSERT_TRUE(f.locate(QStringLiteral("Nazov"), QStringLiteral("Beta 1")));
    f.SpeedButton_Tlac->click();
    // The reminder's ID travels as text in the last argument, after an empty third one.
    EXPECT_EQ(args, (QStringList{QStringLiteral("Upomienka"), QStringLiteral("Upomienka"), QString(),
                                 f.currentValue(QStringLiteral("ID")).toString()}));
}

// An older year file whose start-up could not add the reminders' invoice
// column, because another user was writing: the reminders do not open, the
// user is told why; once the other user is done they open with the column.
TEST_F(UpomienkyListTest, AnOlderFileGetsTheInvoiceColumnWhenTheRemindersOpen)
{
    const auto maStlpec = [this] {
        return db.value(QStringLiteral("SELECT count(*) FROM pragma_table_info('tbUpomFakt') WHERE name = 'Fakt_FK'"))
                   .toInt()
               == 1;
    };
    // Such a file keys the rows by number and has no invoice column.
    db.exec(QStringLiteral("DROP INDEX ux_tbUpomFakt_Fakt_FK"));
    db.exec(QStringLiteral("DROP INDEX ux_tbUpomFakt_FaktCislo"));
    db.exec(QStringLiteral("CREATE UNIQUE INDEX ix_tbUpomFakt_UpomID_FK_FaktCislo ON tbUpomFakt (UpomID_FK, FaktCislo)"));
    db.exec(QStringLiteral("DROP INDEX ix_tbUpomFakt_Fakt_FK"));
    db.exec(QStringLiteral("ALTER TABLE tbUpomFakt DROP COLUMN Fakt_FK"));
    // Milliseconds: the blocked write below gives up quickly instead of waiting out the normal
    // timeout.
    db.exec(QStringLiteral("PRAGMA busy_timeout = 50"));
    {
        db::Connection iny(db.conn().path());
        // Takes the write lock at once without changing anything, which is enough to make the
        // upgrade fail while reads still work.
        iny.exec(QStringLiteral("BEGIN IMMEDIATE"));
        EXPECT_FALSE(TFUpomienky::pripravitSubor(nullptr));
        const QStringList shown = db.takeShown();
        // ASSERT rather than EXPECT, since first() on an empty list would be invalid.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().contains(QStringLiteral("Upomienky sa teraz nedajú otvoriť"))) << shown.first().toStdString();
        EXPECT_FALSE(maStlpec());
        iny.exec(QStringLiteral("ROLLBACK"));
    }
    // Back to the normal timeout before the second attempt, which must now succeed without a
    // message.
    db.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(db::Connection::busyTimeoutMs()));
    EXPECT_TRUE(TFUpomienky::pripravitSubor(nullptr));
    EXPECT_TRUE(db.takeShown().isEmpty());
    EXPECT_TRUE(maStlpec());
    // Having the column is not enough: the old unique key by invoice number must be gone as well.
    EXPECT_FALSE(yearschema::klucUpomienokPodlaCisla(db.conn()));
    TFUpomienky f;
    EXPECT_FALSE(f.hasRows());
}

} // namespace
