// The cash book: totals over every month against a grid up to the open
// month, the buttons, the desk's journal made by the first add, orders,
// search and filter, the book box, the delete rules and the posting key.
#include "TFPokladna.h"

#include "DbConnection.h"
#include "ExceptionU.h"
#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "TFAddEditPokladna.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the global
// namespace beside QString and not in the unnamed one below. It makes a failed comparison show the
// text itself.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::columnTexts;

// The same number is the desk's Cislo, the DennikCislo of its documents, the TableID of their tax
// rows and the FaktKnih or CezKniha of journal entries, so the rows of a test meet through it.
constexpr int kPokladna = 31;

// A document of desk 31 (or another); month 1 is the open one.
struct Doklad {
    int id;
    // True is a receipt (Príjem), false a payment (Výdaj); stored as 1 or 0.
    bool prijem;
    const char* cislo;
    const char* vystav;
    // Goes into both SumaBezDph and SumSDph with SumaDph 0, so a document carries no tax of its
    // own; tax comes only from rows added with riadokRozpisu.
    double suma;
    int mesiac = 1;
    // A null pointer is stored as SQL NULL: the document has no posting date.
    const char* zauct = nullptr;
    int pokladna = kPokladna;
};

class PokladnaTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // The editor's date check asks the master database for the first year.
        master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2024, 2024);
        CGlobalVar& gv = CGlobalVar::instance();
        // A fixed day inside the open month, so that results do not depend on the day the tests
        // run.
        gv.setClock([] { return QDate(2024, 1, 15); });
        gv.setIsPlatcaDPH(true);
        gv.setZapamatatSiPosledneUdaje(false);
        db.exec(QStringLiteral("DELETE FROM tbZoznDennik"));
        db.exec(QStringLiteral("DELETE FROM tbZoznamPokladna"));
        // Only journal 05 exists. Desk 31 has none on purpose, because the first test expects the
        // first add to create it.
        db.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov, Rozpoctom) VALUES"
                               " (1, '05', 'Banka SLSP a.s', 0)"));
        // Desk 31 opens with 50 and desk 32 with 0, so 50.00 is the starting point of the totals
        // checked below.
        db.exec(QStringLiteral("INSERT INTO tbZoznamPokladna (ID, Znak, Cislo, Nazov, SoZaUctovanim, Cislovanie,"
                               " PocStav) VALUES (1, 'P01', 31, 'Pokladňa hlavná', 0, '0000000001', 50),"
                               " (2, 'P02', 32, 'Pokladňa centra', 0, '0000000001', 0)"));
        db.exec(QStringLiteral("DELETE FROM tbSadzDph"));
        // Rate 1 (20 %) is the one riadokRozpisu refers to by SadzbaDPHID.
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv)"
                               " VALUES (1, 1, 'Základná', 20, 1), (2, 2, 'Nulová', 0, 1)"));
        // Empties the list of shown messages, so that a test sees only those it causes itself.
        db.takeShown();
    }
    void TearDown() override
    {
        // Answers a test queued but did not use must not reach the next one.
        db.messages().service().clearQueues();
        // The openers live in one shared instance and the print test's opener captures a local
        // list by reference, so it must not outlive that test.
        ui::FormOpeners::instance().remove(QStringLiteral("TFTlacoveZostavy"));
        for (const char* kluc : {"PokladnaPrijmovy", "PokladnaVydavkovy"})
            ui::FormOpeners::instance().remove(ui::printNeed(QString::fromLatin1(kluc)));
        // The delete test fixes the log's clock; the empty function takes that setting away again.
        setLogClock({});
        master_.reset();
    }

    void doklad(const Doklad& d)
    {
        // The sum is bound twice, before and after the literal zero tax. The purpose 'Nákup' is
        // fixed here, and the posting test expects to read it back.
        db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Ico, Firma, Ucel, DatumVystav,"
                               " DatumZauct, SumaBezDph, SumaDph, SumSDph, UctNaMesiac_FK)"
                               " VALUES (?, ?, ?, ?, '11223344', 'Firma', 'Nákup', ?, ?, ?, 0, ?, ?)"),
                {d.id, d.pokladna, d.prijem ? 1 : 0, QString::fromLatin1(d.cislo), QString::fromLatin1(d.vystav),
                 d.zauct ? QVariant(QString::fromLatin1(d.zauct)) : QVariant(), d.suma, d.suma, d.mesiac});
    }
    void riadokRozpisu(int id, int tableId, int tableInId, double zaklad, double dph)
    {
        // The rate is written as 20 whatever the two amounts are. TableID together with TableInID
        // names the owner, so equal document IDs under different tables stay apart.
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH,"
                               " SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan) VALUES (?, ?, ?, ?, 20, ?, 1, '21', 0, 0)"),
                {id, tableId, tableInId, zaklad, dph});
    }

    static std::unique_ptr<TFPokladna> otvorit(int pokladna = kPokladna)
    {
        // Any number other than 31 gets the name and code of desk 32, so these two are the only
        // desks that can be opened sensibly here.
        auto form = std::make_unique<TFPokladna>();
        form->setDennikCislo(QString::number(pokladna),
                             pokladna == kPokladna ? QStringLiteral("Pokladňa hlavná") : QStringLiteral("Pokladňa centra"),
                             pokladna == kPokladna ? QStringLiteral("P01") : QStringLiteral("P02"));
        return form;
    }
    static QList<int> ids(const TFPokladna& form)
    {
        // Keeps the order of the grid's rows, so one comparison checks both which documents are
        // listed and how they are sorted.
        QList<int> out;
        for (const QString& s : columnTexts(form.grid(), QStringLiteral("ID")))
            out << s.toInt();
        return out;
    }
    static QStringList obraty(const TFPokladna& f)
    {
        // Opening state, receipts, payments and balance, in that order; the last should be the
        // first plus the second minus the third.
        return {f.Edit_PocStav->text(), f.Edit_Prijmy->text(), f.Edit_Vydavky->text(), f.Edit_Zostatok->text()};
    }
    static QAction* triedit(TFPokladna& form, const char* text)
    {
        // The text must equal the menu entry exactly, accents included: an unknown one gives a
        // null pointer, and the callers trigger the result at once.
        for (QAction* a : form.popupMenu()->findChild<QMenu*>(QStringLiteral("MenuItem_Triedit"))->actions())
            if (a->text() == QString::fromUtf8(text))
                return a;
        return nullptr;
    }
    static void typeText(QWidget* target, const QString& t)
    {
        // Sends one key press per character, carrying the text but no key code. Unlike setText
        // this passes through the key handling, which is where a typed comma is changed.
        for (const QChar c : t) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
        }
    }
    QString logAkcii() const
    {
        // A log that does not exist reads as an empty string, which the delete test takes as
        // "nothing was logged".
        QFile file(db.folder().filePath(QStringLiteral("logAkcii") + QLatin1String(testsupport::FormDb::kIco)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    int pocet(const QString& sql, const QVariantList& values = {}) { return db.value(sql, values).toInt(); }

    std::unique_ptr<testsupport::MasterYears> master_;

    // Answers the next editor: an untaxed receipt of the amount, saved.
    void ulozitPrijem(const char* suma)
    {
        // Only queues the answer; it runs when the editor opens, so call this before clicking the
        // add button.
        testsupport::answerDialog([suma](QDialog& dlg) {
            auto* e = qobject_cast<TFAddEditPokladna*>(&dlg);
            ASSERT_NE(e, nullptr);
            // A day of the open month, so the new document shows in the grid.
            e->Edit_DatumZaknihavania->setText(QStringLiteral("10.01.2024"));
            e->Edit_SumaBezDph->setText(QString::fromLatin1(suma));
            // A click toggles the box, so it is clicked only when it is not yet checked.
            if (!e->CheckBox_NezdanPolozka->isChecked())
                e->CheckBox_NezdanPolozka->click();
            // QPushButton::click() does not move the focus, so the focus is first taken off the
            // input fields, as a user's mouse would do.
            e->BitBtn_Ulozit->setFocus();
            e->BitBtn_Ulozit->click();
        });
    }
};

// ---- the list and its totals ----------------------------------------------------------------------

TEST_F(PokladnaTest, AnEmptyDeskShowsItsOpeningStateAndTheFirstAddMakesItsJournalOnce)
{
    auto form = otvorit();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Pokladňa hlavná"));
    // No documents: 50 + 0 - 0 = 50.
    EXPECT_EQ(obraty(*form), (QStringList{"50.00", "0.00", "0.00", "50.00"}));
    EXPECT_TRUE(form->BitBtn_Pridat->isEnabled());
    // These buttons need a row to work on; adding is the one action open to an empty desk.
    for (QWidget* w : {static_cast<QWidget*>(form->BitBtn_Edit), static_cast<QWidget*>(form->BitBtn_Vymazat),
                       static_cast<QWidget*>(form->SpeedButton_Tlac), static_cast<QWidget*>(form->Button_Prisposobit)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    ulozitPrijem("20");
    form->BitBtn_Pridat->click();
    const QStringList shown = db.takeShown();
    EXPECT_TRUE(shown.filter(QStringLiteral("ErrorBox")).isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
    // The journal takes its number and name from the desk, with Rozpoctom 0.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT Cislo, Nazov, Rozpoctom FROM tbZoznDennik WHERE Cislo = '31'")),
              (QList<QVariantMap>{{{"Cislo", "31"}, {"Nazov", "Pokladňa hlavná"}, {"Rozpoctom", 0}}}));
    EXPECT_EQ(ids(*form).size(), 1);
    // The receipt of 20 raises the balance from 50 to 70, and the buttons checked next come alive
    // with the first row.
    EXPECT_EQ(obraty(*form), (QStringList{"50.00", "20.00", "0.00", "70.00"}));
    EXPECT_TRUE(form->BitBtn_Edit->isEnabled());
    EXPECT_TRUE(form->Button_Prisposobit->isEnabled());

    ulozitPrijem("5");
    form->BitBtn_Pridat->click();
    // The second add must find the journal made by the first and not insert another.
    EXPECT_EQ(pocet(QStringLiteral("SELECT COUNT(*) FROM tbZoznDennik WHERE Cislo = '31'")), 1);
    EXPECT_EQ(ids(*form).size(), 2);
    EXPECT_EQ(obraty(*form), (QStringList{"50.00", "25.00", "0.00", "75.00"}));
}

TEST_F(PokladnaTest, TotalsCountLaterMonthsTheGridDoesNotShowAndABalanceMayBeNegative)
{
    doklad({1, true, "0000000001", "2024-01-05", 100});
    doklad({2, false, "0000000002", "2024-01-06", 30});
    doklad({3, false, "0000000003", "2024-02-02", 200, 2}); // a month after the open one
    doklad({4, true, "0000000001", "2024-01-07", 999, 1, nullptr, 32}); // another desk
    auto form = otvorit();
    EXPECT_EQ(ids(*form), (QList<int>{1, 2}));
    // Payments are 30 + 200 = 230 although the grid hides document 3, so the balance is 50 + 100 -
    // 230 = -80. The 999 of desk 32 counts nowhere.
    EXPECT_EQ(obraty(*form), (QStringList{"50.00", "100.00", "230.00", "-80.00"}));
    EXPECT_EQ(columnTexts(form->grid(), QStringLiteral("PrijemVydaj")), (QStringList{"Príjem", "Výdaj"}));
    EXPECT_EQ(form->currentValue(QStringLiteral("ID")).toInt(), 2); // the last row
}

TEST_F(PokladnaTest, DatesSortAcrossMonthsAndTheTotalByItsValue)
{
    doklad({1, true, "0000000001", "2024-01-20", 100});
    doklad({2, true, "0000000002", "2023-12-30", 20});
    doklad({3, false, "0000000003", "2024-01-05", 3});
    auto form = otvorit();
    EXPECT_EQ(form->grid()->sortedFields(), (QStringList{"Cislo", "DatumVystav"}));
    EXPECT_EQ(form->Label_Hladanie->text(), QStringLiteral("Hľadanie podľa \"Čislo a Dátum vyst.\":"));

    testsupport::pressTitle(form->grid(), 10); // "Dát.Vystav."
    // By real date: 30.12.2023, 05.01.2024, 20.01.2024. Sorted as displayed text, the December day
    // would come last and give 3, 1, 2.
    EXPECT_EQ(ids(*form), (QList<int>{2, 3, 1}));
    EXPECT_EQ(form->Label_Filter->text(), QStringLiteral("Filter podľa \"Dát.Vystav.\":"));
    testsupport::pressTitle(form->grid(), 14); // "Celkom"
    // By value: 3, 20, 100. Sorted as text, "100" would come before "20" and "3", giving 1, 2, 3.
    EXPECT_EQ(ids(*form), (QList<int>{3, 2, 1}));
    EXPECT_EQ(form->grid()->sortedFields(), QStringList{"SumSDph"});

    // Posted on days of two months.
    db.exec(QStringLiteral("UPDATE tbPokladna SET DatumZauct = CASE ID WHEN 1 THEN '2024-01-02' WHEN 2 THEN"
                           " '2023-12-31' ELSE '2024-01-10' END"));
    // The dates were changed behind the form's back, so the old form is destroyed and a new one
    // reads the rows afresh.
    form.reset();
    form = otvorit();
    triedit(*form, "Dátum zauct.")->trigger();
    // 31.12.2023, 02.01.2024, 10.01.2024; as text the order would be 1, 3, 2.
    EXPECT_EQ(ids(*form), (QList<int>{2, 1, 3}));
    triedit(*form, "Čislo a Dátum vyst.")->trigger();
    EXPECT_EQ(ids(*form), (QList<int>{1, 2, 3}));
}

TEST_F(PokladnaTest, SearchByNumberAndDateLimitsAndAFilterWithADecimalComma)
{
    // A number held twice, as a year file from before may hold it (such a
    // file keeps working without the unique index of the desk's numbers).
    db.exec(QStringLiteral("DROP INDEX ux_tbPokladna_Cislo"));
    doklad({1, true, "0000000001", "2024-01-03", 120});
    doklad({2, true, "0000000002", "2024-01-05", 1.5});
    doklad({3, false, "0000000002", "2024-01-07", 15});
    auto form = otvorit();
    // Room for a ten-digit number followed by a ten-character date.
    EXPECT_EQ(form->Edit_Hladanie->maxLength(), 20);
    form->showSearch();
    // The first ten characters are the number 0000000002, held by documents 2 and 3; the remaining
    // "0701" is day 07, month 01, which fits only document 3.
    form->Edit_Hladanie->setText(QStringLiteral("00000000020701")); // 14 characters
    EXPECT_EQ(form->currentValue(QStringLiteral("ID")).toInt(), 3);
    // The number alone is enough when no date follows.
    form->Edit_Hladanie->setText(QStringLiteral("0000000001"));
    EXPECT_EQ(form->currentValue(QStringLiteral("ID")).toInt(), 1);

    const struct {
        const char* item;
        int limit;
    } limity[] = {{"IČO", 8}, {"Príjem/Výdaj", 8}, {"Firma", 32767}, {"Dátum vyst.", 10}, {"Celkom", 32767}};
    // Each sort order sets the limit of both boxes. 32767 is QLineEdit's own default, so those
    // columns are in effect unlimited.
    for (const auto& l : limity) {
        triedit(*form, l.item)->trigger();
        EXPECT_EQ(form->Edit_Hladanie->maxLength(), l.limit) << l.item;
        EXPECT_EQ(form->Edit_Filter->maxLength(), l.limit) << l.item;
    }

    // Under "Celkom" a typed comma is a full stop.
    form->show();
    // A widget gets the keyboard focus only in an active window, so the form is shown and
    // activated before the filter box is focused.
    QApplication::setActiveWindow(form.get());
    form->showFilter();
    form->Edit_Filter->setFocus();
    typeText(form->Edit_Filter, QStringLiteral("1,5"));
    EXPECT_EQ(form->Edit_Filter->text(), QStringLiteral("1.5"));
    // 1.5 fits document 2 only; the 15 of document 3 must not match, as it would if the separator
    // were dropped.
    EXPECT_EQ(ids(*form), QList<int>{2});
    // setText sends no key presses, so here the filter itself has to understand the comma.
    form->Edit_Filter->setText(QStringLiteral("1,5")); // pasted
    EXPECT_EQ(ids(*form), QList<int>{2});

    // Under the default order number and date filter together.
    triedit(*form, "Čislo a Dátum vyst.")->trigger();
    form->showFilter();
    // Number 0000000002 followed by day 05 leaves document 2; the number alone, below, keeps both
    // 2 and 3.
    form->Edit_Filter->setText(QStringLiteral("000000000205"));
    EXPECT_EQ(ids(*form), QList<int>{2});
    form->Edit_Filter->setText(QStringLiteral("0000000002"));
    EXPECT_EQ(ids(*form), (QList<int>{2, 3}));
    EXPECT_TRUE(db.takeShown().isEmpty());
}

TEST_F(PokladnaTest, TheBookBoxCutsLongNamesAndAPickLeavesItsCodeAndCloses)
{
    auto form = otvorit();
    QStringList items;
    for (int i = 0; i < form->ComboBox_ZnakPkl->count(); ++i)
        items << form->ComboBox_ZnakPkl->itemText(i);
    // A desk name of 15 characters is cut to 14 and a full stop: "Pokladňa hlavná" becomes
    // "Pokladňa hlavn.". "Banka SLSP a.s" has exactly 14 and stays whole. A journal's code is D
    // and its number.
    EXPECT_EQ(items, (QStringList{"D05-Banka SLSP a.s", "P01-Pokladňa hlavn.", "P02-Pokladňa centr.",
                                  "FaP-Prijaté faktúry", "FaV-Vystav. faktúry", "DoP-Dobropis došlá -",
                                  "DoV-Vystav. Dobrop.", "FaZ-Záloh. faktúry"}));
    EXPECT_EQ(form->ComboBox_ZnakPkl->currentText(), QStringLiteral("P01-Pokladňa hlavn."));

    // Changing the index from code does not emit activated, so the signal is sent by hand; index 2
    // is the P02 entry. The pick must also close the form, or execModal would not return.
    testsupport::answerDialog([&](QDialog&) { emit form->ComboBox_ZnakPkl->activated(2); });
    form->execModal(nullptr);
    EXPECT_EQ(CGlobalVar::instance().getZoznamFaktPoklUctDen(), QStringLiteral("P02"));
    // The form's temporary table must be gone once the form has closed.
    EXPECT_FALSE(db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempViewDataPokladna")));
    // A new form starts without a choice.
    form.reset();
    auto dalsi = otvorit();
    // Opening a form clears the code left by the previous pick, so a caller cannot take an old
    // choice for a new one.
    EXPECT_TRUE(CGlobalVar::instance().getZoznamFaktPoklUctDen().isEmpty());
}

// ---- delete --------------------------------------------------------------------------------------------

TEST_F(PokladnaTest, ADocumentNamedByAnEntryIsKeptOtherwiseItGoesWithItsBreakdown)
{
    // Fixes the time that goes into the log line compared below; the single-digit hour, minute and
    // second show that each is padded to two digits.
    setLogClock([] { return QDateTime(QDate(2024, 1, 15), QTime(9, 5, 7)); });
    const QString refused = QStringLiteral("ErrorBox: ") + ui::formTexts().confirmationText(11) + QLatin1Char(' ')
        + ui::formTexts().errorText(27) + QStringLiteral(" Kód riešenia:027");
    // An entry holds document 5 back in two ways: it stands in journal 31 under number 5, compared
    // with "0000000005" by value, or it names desk 31 and ID 5 in its Pr_ pair. The third case has
    // the right ID but book 50, so it must not count.
    const struct {
        const char* name;
        const char* entry; // naming document 5 "0000000005" of desk 31; nullptr: none
        bool deleted;
    } cases[] = {
        {"the desk's journal with its number",
         "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK,"
         " CezKniha) VALUES (1, 31, 5, 12, 0, 0, 0, 0, 31)",
         false},
        {"another journal naming it",
         "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK,"
         " CezKniha) VALUES (1, 5, 77, 12, 0, 0, 31, 5, 5)",
         false},
        {"an invoice of the same ID", "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Ciastka, FaktKnih, Fakt_FK,"
                                      " Pr_FaktKnih, Pr_Fakt_FK, CezKniha) VALUES (1, 5, 77, 12, 50, 5, 0, 0, 5)",
         true},
        {"none", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one database, so each starts by clearing the tables and the log of the
        // case before.
        for (const char* t : {"tbUctovDennik", "tbPokladna", "tbRozpisDPH"})
            db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        QFile::remove(db.folder().filePath(QStringLiteral("logAkcii") + QLatin1String(testsupport::FormDb::kIco)));
        doklad({4, true, "0000000004", "2024-01-04", 10});
        doklad({5, false, "0000000005", "2024-01-05", 12});
        // Only row 1 belongs to document 5 of desk 31. Row 2 has another document and row 3
        // another table, so a delete that matched on only one of the two keys would take too much.
        riadokRozpisu(1, kPokladna, 5, 10, 2);
        riadokRozpisu(2, kPokladna, 4, 5, 1);
        riadokRozpisu(3, 50, 5, 7, 1); // an invoice with the same ID
        if (c.entry)
            db.exec(QString::fromUtf8(c.entry));
        auto form = otvorit();
        ASSERT_TRUE(form->locate(QStringLiteral("ID"), 5));
        db.takeShown();
        // The answer must be waiting before the click, which asks the question at once.
        db.messages().service().pushAnswer(ui::Answer::Yes);
        form->BitBtn_Vymazat->click();
        // The question comes first even when the delete is then refused, so the refusal is the
        // second message.
        QStringList expected{QStringLiteral("question: Skutočne vymazať záznam?")};
        if (!c.deleted)
            expected << refused;
        EXPECT_EQ(db.takeShown(), expected);
        EXPECT_EQ(ids(*form), c.deleted ? QList<int>{4} : (QList<int>{4, 5}));
        EXPECT_EQ(pocet(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH WHERE TableID = 31 AND TableInID = 5")),
                  c.deleted ? 0 : 1);
        EXPECT_EQ(pocet(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH WHERE ID IN (2, 3)")), 2);
        // Number, action, table with desk, time and year, ended by CR LF. A refused delete writes
        // nothing.
        EXPECT_EQ(logAkcii(), c.deleted ? QStringLiteral("0000000005;Delete;tbPokladna-31;15.01.2024 09:05:07;2024\r\n")
                                        : QString());
    }
}

// ---- posting and print ---------------------------------------------------------------------------------

TEST_F(PokladnaTest, ZOnAPostedRowDoesNothingAndOnAReceiptHandsItsSumsToTheJournal)
{
    doklad({1, true, "0000000001", "2024-01-05", 120});
    doklad({2, true, "0000000002", "2024-01-06", 60, 1, "2024-01-07"});
    // ?1 stands in three places, so the one bound value fills Dennik_FK, FaktKnih and CezKniha.
    // The 60 equals the total of document 2, which is therefore posted whole.
    db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, FaktKnih, Fakt_FK, Ciastka,"
                           " CezKniha, OldYear, UctNaMesiac_FK) VALUES (1, ?1, 2, '2024-01-07', ?1, 2, 60, ?1, 0, 1)"),
            {kPokladna});
    // 100 + 20 makes up the document's total of 120. The document itself says 120 without tax, so
    // the 100 and 20 expected below can only come from this row.
    riadokRozpisu(1, kPokladna, 1, 100, 20);
    auto form = otvorit();
    // The Z key is sent to the grid, where the form listens for it.
    form->grid()->setFocus();

    ASSERT_TRUE(form->locate(QStringLiteral("ID"), 2));
    testsupport::pressKey(form->grid(), Qt::Key_Z);
    EXPECT_TRUE(db.takeShownKinds().isEmpty());

    struct Hodnoty {
        // Starts at -1, so a dialog that never opened cannot be mistaken for one that was handed
        // zeros.
        double zaklad = -1, dph = -1;
        QString ucel;
        bool prijem = false;
        bool rozpis = false;
    } h;
    ASSERT_TRUE(form->locate(QStringLiteral("ID"), 1));
    // Reads the shared values while the journal is open, because they hold only for that time: the
    // breakdown flag is true here and false again after the form returns.
    testsupport::answerDialog([&](QDialog&) {
        const CGlobalVar& gv = CGlobalVar::instance();
        h = {gv.getGlobalZakladDane(), gv.getGlobalSumaDPH(), gv.getGloPokUce(), gv.getPokladnaPrijemVydaj(),
             gv.getIsAdsTableZoznamRozpisDPH()};
        // Plays the part of a posting made in the journal, so that the row has something new to
        // show afterwards.
        db.exec(QStringLiteral("UPDATE tbPokladna SET DatumZauct = '2024-01-15' WHERE ID = 1"));
    });
    testsupport::pressKey(form->grid(), Qt::Key_Z);
    EXPECT_DOUBLE_EQ(h.zaklad, 100);
    EXPECT_DOUBLE_EQ(h.dph, 20);
    EXPECT_EQ(h.ucel, QStringLiteral("Nákup"));
    EXPECT_TRUE(h.prijem);
    EXPECT_TRUE(h.rozpis);
    // The open form has to reread the row after the journal closes; nothing here reopens it.
    EXPECT_EQ(form->currentValue(QStringLiteral("DatumZauct")).toString(), QStringLiteral("15.01.2024"));
    EXPECT_FALSE(CGlobalVar::instance().getIsAdsTableZoznamRozpisDPH());
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

// Z follows the postings, wherever they stand: a receipt posted in part (a
// debit of its desk for 100.00 of 120.00) opens its posting again; posted
// whole, or beyond, it does not; an entry naming it on its paying side is
// no posting.
TEST_F(PokladnaTest, ZOpensThePostingOfAReceiptPostedInPart)
{
    // The receipt is 120 throughout. In the last case 100 + 20 would reach 120 if both sides were
    // counted; only the 100 on the debit side does, so 20 is still open.
    const struct {
        const char* name;
        double maDat; // posted on its debit side (0: nothing)
        double dal;   // named on its credit side
        bool otvori;
    } cases[] = {
        {"posted in part", 100, 0, true},
        {"posted whole", 120, 0, false},
        {"posted beyond", 130, 0, false},
        {"named on its paying side", 100, 20, true},
    };
    // The posting date is set in every case, so the date alone must not decide whether Z opens the
    // journal.
    doklad({1, true, "0000000001", "2024-01-05", 120, 1, "2024-01-05"});
    // One form serves all the cases while the entries change beneath it, so Z has to look at the
    // postings at the moment it is pressed.
    auto form = otvorit();
    form->grid()->setFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        const QString zaznam = QStringLiteral(
            "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih,"
            " Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK) VALUES (?, 31, 1, '2024-01-05', ?, ?, ?, ?, ?, 31, 0, 1)");
        // FaktKnih and Fakt_FK name desk 31 and document 1, the debit side; the entry below puts
        // the same pair into the Pr_ columns, the credit side.
        db.exec(zaznam, {1, c.maDat, kPokladna, 1, 0, 0});
        if (c.dal)
            db.exec(zaznam, {2, c.dal, 0, 0, kPokladna, 1});
        ASSERT_TRUE(form->locate(QStringLiteral("ID"), 1));
        QStringList otvorene;
        // An answer is queued only where a dialog is expected; otherwise it would stay waiting for
        // a later one.
        if (c.otvori)
            testsupport::answerDialog([&otvorene](QDialog& d) { otvorene << d.windowTitle(); });
        testsupport::pressKey(form->grid(), Qt::Key_Z);
        EXPECT_EQ(otvorene, c.otvori ? QStringList{QStringLiteral("Účtovný dennik - Pokladňa ")} : QStringList());
        EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
        db.messages().service().clearQueues();
    }
}

TEST_F(PokladnaTest, TheVoucherOfTheRowPrintsOnceItsPrintIsThere)
{
    doklad({1, true, "0000000001", "2024-01-05", 120});
    doklad({2, false, "0000000002", "2024-01-06", 60});
    auto form = otvorit();
    // Rows are there, but no print is registered yet, so the button stays off.
    EXPECT_FALSE(form->SpeedButton_Tlac->isEnabled());
    QList<QStringList> calls;
    // Takes the place of the print form and records its arguments, so the test can compare them
    // without printing.
    ui::FormOpeners::instance().set(QStringLiteral("TFTlacoveZostavy"), [&calls](QWidget*, const QStringList& a) {
        calls << a;
        return ui::FormResult();
    });
    // Each kind of voucher has its own need, so both are registered: one for receipts, one for
    // payments.
    for (const char* kluc : {"PokladnaPrijmovy", "PokladnaVydavkovy"})
        ui::FormOpeners::instance().set(ui::printNeed(QString::fromLatin1(kluc)), [](QWidget*, const QStringList&) {
            return ui::FormResult();
        });
    form->grid()->setFocus();
    // Moving to a row makes the form check again whether its voucher can be printed.
    ASSERT_TRUE(form->locate(QStringLiteral("ID"), 1));
    EXPECT_TRUE(form->SpeedButton_Tlac->isEnabled());
    // The key and the button must lead to the same print, so one document goes each way.
    testsupport::pressKey(form->grid(), Qt::Key_T);
    ASSERT_TRUE(form->locate(QStringLiteral("ID"), 2));
    form->SpeedButton_Tlac->click();
    // Receipt or payment picks the key and the title; then come an empty text, the document's ID,
    // the desk and the document's number.
    EXPECT_EQ(calls, (QList<QStringList>{
                         {"PokladnaPrijmovy", "Pokladňa-príjmový", "", "1", "31", "0000000001"},
                         {"PokladnaVydavkovy", "Pokladňa-Výdavkový", "", "2", "31", "0000000002"}}));
}

} // namespace
