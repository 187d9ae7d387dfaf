// Posting an invoice or a cash document from the journal's side: the posting
// loop and when it opens the entry editor, the commands of a posting journal,
// the document's posting date kept after every change of an entry, the
// posted-sum check that keeps a journal open, and the date read back.
#include "PostingDriver.h"
#include "ErrorMsg.h"

#include "DbQuery.h"
#include "FormTestFixture.h"
#include "JournalTestSupport.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "TFAddEditUctKniha.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using posting::CashDocument;
using posting::HandOff;
using posting::Invoice;
using posting::PostingDriver;
using testsupport::answerDialog;

// Chart rows (ID = tbRozpocUcty ID).
enum Ucet { U211 = 1, U311, U321, U343, U518, U602 };

// The documents of the fixture, all of month 3 (the open month is January).
enum Doklad {
    F50 = 10,  // received invoice 5, symbol 123: 100.00 + 20.00 VAT
    F51 = 11,  // issued invoice 2024001: 200.00 + 40.00 VAT
    F52 = 12,  // received credit note 7: -50.00
    F12 = 13,  // received invoice 12, symbol 777: 100.00 without VAT
    P31 = 20,  // receipt 0000000005 of cash desk 31: 50.00
    P32 = 21,  // payment 0000000006 of cash desk 31: 30.00
};
constexpr int kMesiacDokladu = 3;

const Invoice kPrijata{F50, 50, "5", "15.01.2024", "Materiál", "FaP", "123"};
const Invoice kDobropis{F52, 52, "7", "15.01.2024", "Dobropis", "DoP", "321"};
const Invoice kFaktura12{F12, 50, "12", "15.01.2024", "Služby", "FaP", "777"};
const CashDocument kPrijem{P31, 31, "0000000005", "P01", "15.01.2024", true};
const CashDocument kVydaj{P32, 31, "0000000006", "P01", "15.01.2024", false};

HandOff platca(double zaklad, double dph = 0)
{
    HandOff h;
    h.zakladDane = zaklad;
    h.sumaDph = dph;
    h.dphPriZauct = dph;
    return h;
}

HandOff neplatca(double zaklad)
{
    HandOff h = platca(zaklad);
    h.platcaDph = false;
    return h;
}

// What an entry editor was opened with.
struct Otvorenie {
    QString cislo;
    QString datum;
    QString ciastka;
    QString faktKniha;
    QString varSymb;
    QString prFaktKniha;
    QString prVarSymb;
    int faktKnih;
    int faktFK;
    int prFaktKnih;
    int prFaktFK;
};

class DocumentPostingTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // 2023 is the first year, so January 2024 takes no other month's dates.
        master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2023, 2024);
        CGlobalVar::instance().setClock([] { return QDate(2024, 1, 15); });
        CGlobalVar::instance().setGlobalZauctovZakladDane(0);
        journaltest::vlozitUcty(db, {{U211, "211"}, {U311, "311"}, {U321, "321"}, {U343, "343"}, {U518, "518"}, {U602, "602"}});
        faktura(F50, 50, "5", "123", 100, 20);
        faktura(F51, 51, "2024001", "0000000123", 200, 40);
        faktura(F52, 52, "7", "321", -50, 0);
        faktura(F12, 50, "12", "777", 100, 0);
        const QString pokladna = QStringLiteral(
            "INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Ucel, DatumVystav, SumaBezDph, SumaDph, SumSDph,"
            " UctNaMesiac_FK) VALUES (?, 31, ?, ?, 'Tovar', '2024-01-15', ?, 0, ?, ?)");
        db.exec(pokladna, {int(P31), 1, kPrijem.cislo, 50, 50, kMesiacDokladu});
        db.exec(pokladna, {int(P32), 0, kVydaj.cislo, 30, 30, kMesiacDokladu});
        db.takeShown();
    }
    void TearDown() override
    {
        db.messages().service().clearQueues();
        master_.reset();
    }

    void faktura(int id, int kniha, const char* cislo, const char* varSymb, double zaklad, double dph)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumVystav,"
                               " DatumZaknihovania, SumSDph, SumBezDph, SumaDph, Storno, Zalohova, OldYear,"
                               " UctNaMesiac_FK) VALUES (?, ?, ?, ?, '2024-01-10', '2024-01-10', ?, ?, ?, 0, 0, 0, ?)"),
                {id, kniha, QString::fromLatin1(cislo), QString::fromLatin1(varSymb), zaklad + dph, zaklad, dph,
                 kMesiacDokladu});
    }

    using Zaznam = journaltest::Zaznam;
    void zaznam(const Zaznam& z) { journaltest::vlozitZaznam(db, z); }

    // Answers the next entry editor: notes what it was opened with, runs
    // medzitym, then fills the accounts and the amount and saves.
    void ulozit(QList<Otvorenie>* log, const char* su, const char* suPrt, const char* ciastka,
                const char* datum = nullptr, std::function<void()> medzitym = {})
    {
        answerDialog([=](QDialog& d) {
            auto& e = dynamic_cast<TFAddEditUctKniha&>(d);
            log->append({e.Edit_Cislo->text(), e.Edit_Datum->text(), e.Edit_Ciastka->text(), e.Edit_FaktKniha->text(),
                         e.Edit_VarSymb->text(), e.Edit_PrFaktKniha->text(), e.Edit_PrVarSymb->text(),
                         e.getFaktKnih(), e.getFaktKnih_FKForm(), e.getPr_FaktKnih(), e.getPr_FaktKnih_FKForm()});
            if (medzitym)
                medzitym();
            journaltest::ucty(e, su, suPrt);
            e.Edit_Ciastka->setText(QString::fromLatin1(ciastka));
            if (datum)
                e.Edit_Datum->setText(QString::fromLatin1(datum));
            e.BitBtn_Ulozit->setFocus();
            e.BitBtn_Ulozit->click();
        });
    }
    // Answers the next entry editor by closing it unsaved.
    void zavriet(QList<Otvorenie>* log)
    {
        answerDialog([this, log](QDialog& d) {
            auto& e = dynamic_cast<TFAddEditUctKniha&>(d);
            log->append(
                {e.Edit_Cislo->text(), e.Edit_Datum->text(), e.Edit_Ciastka->text(), {}, {}, {}, {}, 0, 0, 0, 0});
            // Untouched, it closes without a question; nothing saved.
            d.reject();
        });
    }

    // The journal's rows in the order written: "MáDať/Dal ciastka side-link".
    QStringList riadky(int dennik) { return journaltest::riadkyDennika(db, dennik); }
    QString datumZauct(const char* tabulka, int id)
    {
        return db.value(QStringLiteral("SELECT DatumZauct FROM %1 WHERE ID = ?").arg(QLatin1String(tabulka)), {id})
            .toString();
    }
    // The open month and the document's month stay as they were.
    void mesiaceNezmenene(const char* tabulka, int id)
    {
        EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(ID) FROM tbUctObdMes WHERE Uctuje = 1")).toInt(), 1);
        EXPECT_EQ(db.value(QStringLiteral("SELECT UctNaMesiac_FK FROM %1 WHERE ID = ?").arg(QLatin1String(tabulka)),
                           {id})
                      .toInt(),
                  kMesiacDokladu)
            << tabulka << " " << id;
    }
    // The entry editors shown since the last call, none of them refusing a save.
    int editory()
    {
        const QStringList shown = db.takeShown();
        EXPECT_TRUE(shown.filter(QStringLiteral("ErrorBox")).isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
        return int(shown.filter(QRegularExpression(QStringLiteral("^FAddEditUctKniha: "))).size());
    }
    QStringList chyby() { return db.takeShown().filter(QStringLiteral("ErrorBox")); }

    // kod "": a refusal shown without a code.
    static QString box(const QString& text, const char* kod)
    {
        return QStringLiteral("ErrorBox: ") + errorBoxText(text, QLatin1String(kod));
    }

    std::unique_ptr<testsupport::MasterYears> master_;
};

// ---- the openers ---------------------------------------------------------------------------------

TEST_F(DocumentPostingTest, TheOpenersSetUpAPostingJournal)
{
    zaznam({1, 50, 5, "2024-01-12", U518, U321, 0, 0, 50, F50, 100, 50});
    PostingDriver driver;
    EXPECT_EQ(driver.open(kPrijata, platca(100)).windowTitle(),
              QStringLiteral("Účtovný dennik - Kniha faktúr FaP"));
    TFUctKniha& form = driver.form();
    EXPECT_TRUE(form.ComboBox_UDC->isHidden());
    EXPECT_TRUE(form.grid()->isColumnHidden(0)); // no ticks
    EXPECT_LT(form.width(), 1240);               // not maximised
    EXPECT_EQ(form.model()->rowCount(), 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT Nazov FROM tbZoznDennik WHERE Cislo = '50'")).toString(),
              QStringLiteral("Kniha faktúr FaP"));

    // A journal of the cash desk that has one keeps its name.
    db.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov, Rozpoctom) VALUES (40, '31', 'Hlavná', 0)"));
    EXPECT_EQ(driver.open(kPrijem, neplatca(50)).windowTitle(), QStringLiteral("Účtovný dennik - Hlavná"));
    EXPECT_TRUE(driver.form().ComboBox_UDC->isHidden());
    EXPECT_TRUE(driver.form().grid()->isColumnHidden(0));
}

// ---- the posting loop -------------------------------------------------------------------------------

TEST_F(DocumentPostingTest, AVatPayersInvoiceGetsEditorsUntilItsBaseIsPosted)
{
    QList<Otvorenie> otvorenia;
    ulozit(&otvorenia, "518", "321", "60");
    ulozit(&otvorenia, "518", "321", "40", "16.01.2024");
    PostingDriver driver;
    driver.open(kPrijata, platca(100, 20));
    driver.activate();

    ASSERT_EQ(otvorenia.size(), 2);
    EXPECT_EQ(editory(), 2);
    const Otvorenie& prve = otvorenia[0];
    EXPECT_EQ(prve.ciastka, QStringLiteral("100.00"));
    EXPECT_EQ(prve.cislo, QStringLiteral("5"));
    EXPECT_EQ(prve.datum, QStringLiteral("15.01.2024"));
    EXPECT_EQ(prve.prFaktKniha, QStringLiteral("FaP"));
    EXPECT_EQ(prve.prVarSymb, QStringLiteral("123"));
    EXPECT_EQ(prve.prFaktKnih, 50);
    EXPECT_EQ(prve.prFaktFK, int(F50));
    EXPECT_TRUE(prve.faktKniha.isEmpty());
    EXPECT_EQ(otvorenia[1].ciastka, QStringLiteral("40.00"));
    EXPECT_DOUBLE_EQ(CGlobalVar::instance().getGlobalZauctovZakladDane(), 100);

    // Both postings and the VAT line the second save wrote, all naming the invoice on the credit side.
    EXPECT_EQ(riadky(50), (QStringList{"518/000 321/000 60.00 0:0 50:10", "518/000 321/000 40.00 0:0 50:10",
                                       "343/000 321/000 20.00 0:0 50:10"}));
    EXPECT_EQ(driver.form().model()->rowCount(), 3);
    // The first posting gave the date; the later ones keep it.
    EXPECT_EQ(datumZauct("tbKnihFaktur", F50), QStringLiteral("2024-01-15"));
    mesiaceNezmenene("tbKnihFaktur", F50);

    // Everything posted: the journal closes, and the invoice's posting date goes back.
    EXPECT_TRUE(driver.form().controlaZauctovanieCiastky());
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(driver.finish(), QDate(2024, 1, 15));

    // Opened again, it finds the invoice's number and posts nothing: its
    // base is posted.
    driver.open(kPrijata, platca(100, 20));
    driver.activate();
    EXPECT_EQ(editory(), 0);
    EXPECT_DOUBLE_EQ(CGlobalVar::instance().getGlobalZauctovZakladDane(), 100);
    EXPECT_EQ(driver.finish(), QDate(2024, 1, 15));
}

// In the journal a posting opens, the proposal follows the other side's
// account as a typed symbol's does: against the VAT account of the
// invoice's side it is what the VAT line lacks, back on another account
// what the base lacks, and an amount typed over it stays. The VAT line so
// saved is the user's own: the next editor proposes the base, and the save
// that completes it writes no second VAT line.
TEST_F(DocumentPostingTest, TheProposalFollowsTheOtherSideToTheVatAccount)
{
    const Invoice vydana{F51, 51, "2024001", "15.01.2024", "Tovar", "FaV", "0000000123"};
    const struct {
        const char* name;
        Invoice faktura;
        HandOff h;
        const char* ucet;      // the invoice's side
        const char* protiucet; // the other side's account of its base
        const char* dph;       // the VAT line saved
        QStringList navrhy;    // opened, against 343, against the base, typed over and against 343; the next editor
        QStringList riadky;
    } cases[] = {
        {"an issued invoice", vydana, platca(200, 40), "311", "602", "40",
         {"200.00", "40.00", "200.00", "150", "200.00"},
         {"311/000 343/000 40.00 51:11 0:0", "311/000 602/000 200.00 51:11 0:0"}},
        {"a received invoice", kPrijata, platca(100, 20), "321", "518", "20",
         {"100.00", "20.00", "100.00", "150", "100.00"},
         {"343/000 321/000 20.00 0:0 50:10", "518/000 321/000 100.00 0:0 50:10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool dal = c.faktura.kniha == 50;
        QStringList navrhy;
        answerDialog([&](QDialog& d) {
            auto& e = dynamic_cast<TFAddEditUctKniha&>(d);
            testsupport::showActive(&e);
            QLineEdit* su = dal ? e.Edit_SUPrt : e.Edit_SU;
            QLineEdit* au = dal ? e.Edit_AUPrt : e.Edit_AU;
            QLineEdit* inySu = dal ? e.Edit_SU : e.Edit_SUPrt;
            QLineEdit* inyAu = dal ? e.Edit_AU : e.Edit_AUPrt;
            const auto protiucet = [&](const char* ucet) {
                testsupport::leaveEdit(inySu, QString::fromLatin1(ucet), inyAu);
                testsupport::leaveEdit(inyAu, QStringLiteral("000"), e.Edit_Popis);
                navrhy << e.Edit_Ciastka->text();
            };
            navrhy << e.Edit_Ciastka->text();
            testsupport::leaveEdit(su, QString::fromLatin1(c.ucet), au);
            testsupport::leaveEdit(au, QStringLiteral("000"), e.Edit_Popis);
            protiucet("343");
            protiucet(c.protiucet);
            e.Edit_Ciastka->setText(QStringLiteral("150"));
            protiucet("343");
            e.Edit_Ciastka->setText(QString::fromLatin1(c.dph));
            e.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
            EXPECT_TRUE(journaltest::ulozit(e));
        });
        answerDialog([&](QDialog& d) {
            auto& e = dynamic_cast<TFAddEditUctKniha&>(d);
            navrhy << e.Edit_Ciastka->text();
            journaltest::ucty(e, dal ? c.protiucet : c.ucet, dal ? c.ucet : c.protiucet);
            e.BitBtn_Ulozit->setFocus();
            e.BitBtn_Ulozit->click();
        });
        PostingDriver driver;
        driver.open(c.faktura, c.h);
        driver.activate();
        EXPECT_EQ(navrhy, c.navrhy);
        EXPECT_EQ(riadky(c.faktura.kniha), c.riadky);
        EXPECT_EQ(editory(), 2);
        EXPECT_EQ(db.messages().service().pendingDialogResults(), 0);
    }
}

struct Aktivacia {
    const char* name;
    bool platcaDph;
    Invoice faktura;
    int dennik;          // the journal opened (the invoice's book unless 0)
    double zaklad;
    int existujuce;      // the number of an entry of journal 50 already there (0: none)
    QList<const char*> ulozenia; // the amounts the editors save; "" closes one unsaved
    QStringList predvyplnene;    // the amounts the editors opened with
};

void PrintTo(const Aktivacia& c, std::ostream* os) { *os << c.name; }

class PostingLoopTest : public DocumentPostingTest, public ::testing::WithParamInterface<Aktivacia> {};

TEST_P(PostingLoopTest, WhichActivationsOpenTheEditor)
{
    const Aktivacia& c = GetParam();
    if (c.existujuce)
        zaznam({1, 50, c.existujuce, "2024-01-12", U518, U602, 0, 0, 0, 0, 5, 50});
    QList<Otvorenie> otvorenia;
    for (const char* ciastka : c.ulozenia) {
        if (*ciastka)
            ulozit(&otvorenia, "518", "321", ciastka);
        else
            zavriet(&otvorenia);
    }
    Invoice faktura = c.faktura;
    if (c.dennik)
        faktura.kniha = c.dennik;
    HandOff h = platca(c.zaklad);
    h.platcaDph = c.platcaDph;
    PostingDriver driver;
    driver.open(faktura, h);
    driver.activate();

    QStringList predvyplnene;
    for (const Otvorenie& o : otvorenia)
        predvyplnene << o.ciastka;
    EXPECT_EQ(predvyplnene, c.predvyplnene);
    EXPECT_EQ(editory(), c.predvyplnene.size());
    int ulozene = 0;
    for (const char* ciastka : c.ulozenia)
        ulozene += *ciastka ? 1 : 0;
    EXPECT_EQ(riadky(faktura.kniha).size(), ulozene + (c.existujuce ? 1 : 0));
    EXPECT_EQ(db.messages().service().pendingDialogResults(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostingLoopTest,
    ::testing::Values(
        Aktivacia{"NonPayerGetsOneEditorWhateverItSaves", false, kFaktura12, 0, 100, 0, {"60"}, {"100.00"}},
        Aktivacia{"PayersBookOutsideTheInvoiceBooksGetsNone", true, kFaktura12, 7, 100, 0, {}, {}},
        Aktivacia{"CreditNoteUntilItsNegativeBaseIsPosted", true, kDobropis, 0, -50, 0, {"-30", "-20"},
                  {"-50.00", "-20.00"}},
        Aktivacia{"AnEditorClosedUnsavedEndsTheLoop", true, kFaktura12, 0, 100, 0, {""}, {"100.00"}},
        Aktivacia{"AnEntryWhoseNumberBeginsLikeTheInvoiceDoesNotCount", true, kFaktura12, 0, 100, 123, {"100"},
                  {"100.00"}},
        Aktivacia{"AnEntryOfTheInvoicesNumberMeansPosted", true, kFaktura12, 0, 100, 12, {}, {}},
        Aktivacia{"ThatNumberWithLeadingZerosIsTheSame", true,
                  Invoice{F12, 50, "0000000012", "15.01.2024", "Služby", "FaP", "777"}, 0, 100, 12, {}, {}}),
    [](const ::testing::TestParamInfo<Aktivacia>& info) { return std::string(info.param.name); });

TEST_F(DocumentPostingTest, AnActivationDuringTheLoopOpensNothingAndKeepsTheBase)
{
    PostingDriver driver;
    QList<Otvorenie> otvorenia;
    double pocasSlucky = -1;
    int editoryPocasSlucky = -1;
    // The window comes back to the journal before the loop has seen the save.
    answerDialog([&](QDialog& d) {
        auto& e = dynamic_cast<TFAddEditUctKniha&>(d);
        otvorenia.append({{}, {}, e.Edit_Ciastka->text(), {}, {}, {}, {}, 0, 0, 0, 0});
        journaltest::ucty(e, "518", "321");
        e.Edit_Ciastka->setText(QStringLiteral("60"));
        e.BitBtn_Ulozit->setFocus();
        e.BitBtn_Ulozit->click();
        driver.activate();
        pocasSlucky = CGlobalVar::instance().getGlobalZauctovZakladDane();
        editoryPocasSlucky = editory();
    });
    ulozit(&otvorenia, "518", "321", "40");
    driver.open(kFaktura12, platca(100));
    driver.activate();

    EXPECT_DOUBLE_EQ(pocasSlucky, 60);
    EXPECT_EQ(editoryPocasSlucky, 1);
    ASSERT_EQ(otvorenia.size(), 2);
    EXPECT_EQ(otvorenia[1].ciastka, QStringLiteral("40.00"));
    EXPECT_EQ(editory(), 1); // the second one
    EXPECT_EQ(riadky(50).size(), 2);
}

TEST_F(DocumentPostingTest, TheWindowsFirstActivationPostsAndLaterOnesDoNot)
{
    QList<Otvorenie> otvorenia;
    zavriet(&otvorenia);
    PostingDriver driver;
    TFUctKniha& form = driver.open(kFaktura12, platca(100));
    form.show();
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();
    EXPECT_EQ(otvorenia.size(), 1);

    // Back from the editor closed unsaved (or from anywhere else): no editor again.
    QApplication::setActiveWindow(nullptr);
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();
    EXPECT_EQ(editory(), 1);
    EXPECT_EQ(db.messages().service().pendingDialogResults(), 0);
    form.hide();
}

// ---- commands of a posting journal --------------------------------------------------------------------

TEST_F(DocumentPostingTest, AddAndEditOpenTheEditorOnTheDocument)
{
    zaznam({1, 50, 5, "2024-01-12", U518, U321, 0, 0, 50, F50, 100, 50});
    PostingDriver driver;
    TFUctKniha& form = driver.open(kPrijata, platca(100, 20));

    // Add: a new posting of the invoice; its base posted, the VAT it lacks.
    CGlobalVar::instance().setGlobalZauctovZakladDane(100);
    QList<Otvorenie> otvorenia;
    zavriet(&otvorenia);
    form.BitBtn_Pridat->click();
    ASSERT_EQ(otvorenia.size(), 1);
    EXPECT_EQ(otvorenia[0].cislo, QStringLiteral("5"));
    EXPECT_EQ(otvorenia[0].ciastka, QStringLiteral("20.00"));

    // Edit: the entry with its links, saved through the invoice's book.
    ASSERT_TRUE(form.locate("ID", 1));
    otvorenia.clear();
    ulozit(&otvorenia, "518", "321", "90", "18.01.2024");
    form.BitBtn_Edit->click();
    ASSERT_EQ(otvorenia.size(), 1);
    EXPECT_EQ(otvorenia[0].ciastka, QStringLiteral("100.00"));
    EXPECT_EQ(otvorenia[0].prFaktKniha, QStringLiteral("FaP"));
    EXPECT_EQ(otvorenia[0].prFaktKnih, 50);
    EXPECT_EQ(otvorenia[0].prFaktFK, int(F50));
    EXPECT_EQ(db.value(QStringLiteral("SELECT CezKniha || ':' || Ciastka FROM tbUctovDennik WHERE ID = 1")).toString(),
              QStringLiteral("50:90.0"));
    EXPECT_EQ(datumZauct("tbKnihFaktur", F50), QStringLiteral("2024-01-18"));
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(driver.finish(), QDate(2024, 1, 18));
}

// The document's loop editor closed unsaved, the user posts it with
// "Pridať": the entry that completes its base writes its VAT lines, and the
// next "Pridať" finds nothing left to post.
TEST_F(DocumentPostingTest, AddAfterAnUnfinishedLoopPostsTheDocumentWhole)
{
    const Invoice vydana{F51, 51, "2024001", "15.01.2024", "Tovar", "FaV", "0000000123"};
    QList<Otvorenie> otvorenia;
    zavriet(&otvorenia);
    PostingDriver driver;
    TFUctKniha& form = driver.open(vydana, platca(200, 40));
    driver.activate();
    ASSERT_EQ(otvorenia.size(), 1);
    EXPECT_TRUE(riadky(51).isEmpty());

    ulozit(&otvorenia, "311", "602", "200");
    form.BitBtn_Pridat->click();
    ASSERT_EQ(otvorenia.size(), 2);
    EXPECT_EQ(otvorenia[1].ciastka, QStringLiteral("200.00"));
    EXPECT_EQ(riadky(51), (QStringList{"311/000 602/000 200.00 51:11 0:0", "311/000 343/001 40.00 51:11 0:0"}));

    zavriet(&otvorenia);
    form.BitBtn_Pridat->click();
    ASSERT_EQ(otvorenia.size(), 3);
    EXPECT_EQ(otvorenia[2].ciastka, QStringLiteral("0.00"));
    EXPECT_EQ(editory(), 3);
    EXPECT_TRUE(form.controlaZauctovanieCiastky());
    EXPECT_TRUE(chyby().isEmpty());
}

// Once an entry of the document has written its VAT lines, a further entry
// added with "Pridať" writes them no second time, invoice or cash document.
TEST_F(DocumentPostingTest, AddAfterAFinishedLoopWritesNoSecondVatLine)
{
    struct Case {
        const char* name;
        std::function<TFUctKniha&(PostingDriver&)> otvorit;
        int dennik;
        const char *su, *suPrt;
        QStringList riadky;
    };
    const Case cases[] = {
        {"issued invoice",
         [](PostingDriver& d) -> TFUctKniha& {
             return d.open(Invoice{F51, 51, "2024001", "15.01.2024", "Tovar", "FaV", "0000000123"}, platca(200, 40));
         },
         51, "311", "602",
         {"311/000 602/000 200.00 51:11 0:0", "311/000 343/001 40.00 51:11 0:0", "311/000 602/000 5.00 51:11 0:0"}},
        {"cash receipt",
         [](PostingDriver& d) -> TFUctKniha& {
             HandOff h = platca(50, 10);
             h.prijem = true;
             return d.open(kPrijem, h);
         },
         31, "211", "602",
         {"211/000 602/000 50.00 31:20 0:0", "211/000 343/001 10.00 31:20 0:0", "211/000 602/000 5.00 31:20 0:0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        CGlobalVar::instance().setGlobalZauctovZakladDane(0);
        QList<Otvorenie> otvorenia;
        ulozit(&otvorenia, c.su, c.suPrt, c.dennik == 51 ? "200" : "50");
        PostingDriver driver;
        TFUctKniha& form = c.otvorit(driver);
        driver.activate();
        ulozit(&otvorenia, c.su, c.suPrt, "5");
        form.BitBtn_Pridat->click();
        EXPECT_EQ(otvorenia.size(), 2);
        EXPECT_EQ(editory(), 2);
        EXPECT_EQ(riadky(c.dennik), c.riadky);
    }
}

// An invoice posted in part before its journal opened (200.00 + 40.00 VAT,
// 120.00 of its base posted): "Pridať" proposes the 80.00 its base lacks,
// and the entry that completes it writes the VAT line, so the invoice is
// posted whole (240.00), never beyond. Posted in this journal or through
// another, the loop itself proposes the rest of a document posted in part.
// Each "Pridať" goes by what the entries hold then.
TEST_F(DocumentPostingTest, AddOnAPartlyPostedInvoiceProposesWhatItLacks)
{
    const Invoice vydana{F51, 51, "2024001", "15.01.2024", "Tovar", "FaV", "0000000123"};
    const struct {
        const char* name;
        int dennik;             // of the entry of 120.00
        QStringList slucka;     // what the loop's editors opened with (each closed unsaved)
    } cases[] = {
        {"posted in this journal", 51, {"80.00"}},
        {"posted through the bank journal", 21, {"80.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = NULL"));
        CGlobalVar::instance().setGlobalZauctovZakladDane(0);
        zaznam({1, c.dennik, 2024001, "2024-01-12", U311, U602, 51, F51, 0, 0, 120, c.dennik == 51 ? 51 : 0});
        QList<Otvorenie> otvorenia;
        for (int i = 0; i < c.slucka.size(); ++i)
            zavriet(&otvorenia);
        PostingDriver driver;
        TFUctKniha& form = driver.open(vydana, platca(200, 40));
        driver.activate();
        QStringList slucka;
        for (const Otvorenie& o : otvorenia)
            slucka << o.ciastka;
        EXPECT_EQ(slucka, c.slucka);

        otvorenia.clear();
        ulozit(&otvorenia, "311", "602", "80");
        form.BitBtn_Pridat->click();
        ASSERT_EQ(otvorenia.size(), 1);
        EXPECT_EQ(otvorenia[0].ciastka, QStringLiteral("80.00"));
        EXPECT_EQ(riadky(51).mid(c.dennik == 51 ? 1 : 0),
                  (QStringList{"311/000 602/000 80.00 51:11 0:0", "311/000 343/001 40.00 51:11 0:0"}));
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT SUM(Ciastka) FROM tbUctovDennik WHERE FaktKnih = 51"
                                                 " AND Fakt_FK = ?"),
                                  {int(F51)})
                             .toDouble(),
                         240);

        // Nothing is left: "Pridať" proposes nothing and writes no second VAT line.
        ulozit(&otvorenia, "311", "602", "0.01");
        form.BitBtn_Pridat->click();
        ASSERT_EQ(otvorenia.size(), 2);
        EXPECT_EQ(otvorenia[1].ciastka, QStringLiteral("0.00"));
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE Pr_UctOsn_FK <> ?"), {int(U602)})
                      .toInt(),
                  1);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik WHERE Ciastka = 0.01"));
        EXPECT_TRUE(form.controlaZauctovanieCiastky());
        EXPECT_TRUE(chyby().isEmpty());
    }
}

// An entry of the document deleted after its VAT line was written leaves a
// base to post again, but no second VAT line; one corrected below the base
// before the VAT line leaves the rest to "Pridať" with the VAT line.
TEST_F(DocumentPostingTest, AddFollowsTheEntriesAsTheyAreNow)
{
    const Invoice vydana{F51, 51, "2024001", "15.01.2024", "Tovar", "FaV", "0000000123"};
    zaznam({1, 21, 7, "2024-01-12", U311, U602, 51, F51, 0, 0, 150, QVariant()});
    QList<Otvorenie> otvorenia;
    zavriet(&otvorenia);
    PostingDriver driver;
    TFUctKniha& form = driver.open(vydana, platca(200, 40));
    driver.activate();
    ASSERT_EQ(otvorenia.size(), 1);
    EXPECT_EQ(otvorenia[0].ciastka, QStringLiteral("50.00"));

    // Corrected elsewhere meanwhile: 100.00 is left.
    db.exec(QStringLiteral("UPDATE tbUctovDennik SET Ciastka = 100 WHERE ID = 1"));
    ulozit(&otvorenia, "311", "602", "100");
    form.BitBtn_Pridat->click();
    ASSERT_EQ(otvorenia.size(), 2);
    EXPECT_EQ(otvorenia[1].ciastka, QStringLiteral("100.00"));
    EXPECT_EQ(riadky(51), (QStringList{"311/000 602/000 100.00 51:11 0:0", "311/000 343/001 40.00 51:11 0:0"}));

    // The other part deleted: its 100.00 is missing again, the VAT line is not.
    db.exec(QStringLiteral("DELETE FROM tbUctovDennik WHERE ID = 1"));
    ulozit(&otvorenia, "311", "602", "100");
    form.BitBtn_Pridat->click();
    ASSERT_EQ(otvorenia.size(), 3);
    EXPECT_EQ(otvorenia[2].ciastka, QStringLiteral("100.00"));
    EXPECT_EQ(riadky(51), (QStringList{"311/000 602/000 100.00 51:11 0:0", "311/000 343/001 40.00 51:11 0:0",
                                       "311/000 602/000 100.00 51:11 0:0"}));
    EXPECT_TRUE(form.controlaZauctovanieCiastky());
    EXPECT_TRUE(chyby().isEmpty());
}

// What the document lacks, written once, by the loop's editor and by
// "Pridať" alike (an issued invoice of 200.00 + 40.00): its VAT posted in
// part by an entry of the bank journal naming it, or its base posted alone,
// in its book's journal or elsewhere. The VAT line takes only what is
// missing of it, a posting of 0.00 writes no entry, and the document is
// posted whole, never beyond.
TEST_F(DocumentPostingTest, TheLoopAndAddWriteOnlyWhatTheDocumentLacks)
{
    const Invoice vydana{F51, 51, "2024001", "15.01.2024", "Tovar", "FaV", "0000000123"};
    constexpr int U343001 = 7;
    db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, '343', '001')"), {U343001});
    db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (?, ?, 'DPH', 'P')"),
            {U343001, U343001});
    enum Cesta { Slucka, Pridat };
    const struct {
        const char* name;
        QList<Zaznam> pred; // the entries before the journal opens
        Cesta cesta;
        const char* navrh;  // what the editor that saves proposes
        const char* ciastka; // what it saves
        QStringList riadky; // the book's journal afterwards
        int editory;
    } cases[] = {
        {"VAT posted in part elsewhere, the loop",
         {{1, 21, 7, "2024-01-12", U311, U343001, 51, F51, 0, 0, 20, 0}},
         Slucka, "200.00", "200",
         {"311/000 602/000 200.00 51:11 0:0", "311/000 343/001 20.00 51:11 0:0"}, 1},
        {"VAT posted in part elsewhere, Pridať",
         {{1, 21, 7, "2024-01-12", U311, U343001, 51, F51, 0, 0, 20, 0}},
         Pridat, "200.00", "200",
         {"311/000 602/000 200.00 51:11 0:0", "311/000 343/001 20.00 51:11 0:0"}, 2},
        {"base posted alone in its journal, the loop",
         {{1, 51, 2024001, "2024-01-12", U311, U602, 51, F51, 0, 0, 200, 51}},
         Slucka, "40.00", "0",
         {"311/000 602/000 200.00 51:11 0:0", "311/000 343/001 40.00 51:11 0:0"}, 1},
        {"base posted alone elsewhere, the loop",
         {{1, 21, 7, "2024-01-12", U311, U602, 51, F51, 0, 0, 200, 0}},
         Slucka, "40.00", "0",
         {"311/000 343/001 40.00 51:11 0:0"}, 1},
        {"nothing lacking, Pridať",
         {{1, 51, 2024001, "2024-01-12", U311, U602, 51, F51, 0, 0, 200, 51},
          {2, 51, 2024001, "2024-01-12", U311, U343001, 51, F51, 0, 0, 40, 51}},
         Pridat, "0.00", "0",
         {"311/000 602/000 200.00 51:11 0:0", "311/000 343/001 40.00 51:11 0:0"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        CGlobalVar::instance().setGlobalZauctovZakladDane(0);
        for (const Zaznam& z : c.pred)
            zaznam(z);
        QList<Otvorenie> otvorenia;
        if (c.cesta == Pridat && c.pred.first().dennik != 51)
            zavriet(&otvorenia); // the loop's editor, closed unsaved
        else if (c.cesta == Slucka)
            ulozit(&otvorenia, "311", "602", c.ciastka);
        PostingDriver driver;
        TFUctKniha& form = driver.open(vydana, platca(200, 40));
        driver.activate();
        if (c.cesta == Pridat) {
            ulozit(&otvorenia, "311", "602", c.ciastka);
            form.BitBtn_Pridat->click();
        }
        ASSERT_FALSE(otvorenia.isEmpty());
        EXPECT_EQ(otvorenia.last().ciastka, QString::fromLatin1(c.navrh));
        EXPECT_EQ(editory(), c.editory);
        EXPECT_EQ(riadky(51), c.riadky);
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE Ciastka = 0")).toInt(), 0);
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT total(Ciastka) FROM tbUctovDennik WHERE FaktKnih = 51"
                                                 " AND Fakt_FK = ?"),
                                  {int(F51)})
                             .toDouble(),
                         240);
        EXPECT_EQ(db.messages().service().pendingDialogResults(), 0);
        db.messages().service().clearQueues();
        EXPECT_TRUE(form.controlaZauctovanieCiastky());
        EXPECT_TRUE(chyby().isEmpty());
    }
}

// A foreign invoice's self-assessment and a reverse charge are lines
// without a document (input VAT against output VAT under the document's
// number in its book's journal): the base posted again after its entry was
// deleted writes no second one.
TEST_F(DocumentPostingTest, ASelfAssessedVatLineIsWrittenOnce)
{
    const struct {
        const char* name;
        HandOff h;
    } cases[] = {
        {"foreign invoice", [] {
             HandOff h = platca(100, 20);
             h.zahranicna = true;
             return h;
         }()},
        {"reverse charge", [] {
             HandOff h = platca(100);
             h.prenesenaDan = true;
             h.dphPdp = 20;
             return h;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        CGlobalVar::instance().setGlobalZauctovZakladDane(0);
        QList<Otvorenie> otvorenia;
        ulozit(&otvorenia, "518", "321", "100");
        PostingDriver driver;
        TFUctKniha& form = driver.open(kFaktura12, c.h);
        driver.activate();
        EXPECT_EQ(riadky(50), (QStringList{"518/000 321/000 100.00 0:0 50:13", "343/000 343/001 20.00 0:0 0:0"}));

        // The base entry deleted and posted again with "Pridať".
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik WHERE Pr_Fakt_FK = ?"), {int(F12)});
        ulozit(&otvorenia, "518", "321", "100");
        form.BitBtn_Pridat->click();
        ASSERT_EQ(otvorenia.size(), 2);
        EXPECT_EQ(otvorenia[1].ciastka, QStringLiteral("100.00"));
        EXPECT_EQ(riadky(50), (QStringList{"343/000 343/001 20.00 0:0 0:0", "518/000 321/000 100.00 0:0 50:13"}));
        EXPECT_EQ(editory(), 2);
        EXPECT_TRUE(form.controlaZauctovanieCiastky());
        EXPECT_TRUE(chyby().isEmpty());
    }
}

// Two foreign invoices of one book: each gets its own self-assessment line,
// under its own number; the first one's line is not taken for the second's.
TEST_F(DocumentPostingTest, ASecondForeignInvoiceOfTheBookGetsItsOwnSelfAssessedLine)
{
    constexpr int F13 = 14;
    faktura(F13, 50, "13", "778", 100, 0);
    const Invoice druha{F13, 50, "13", "15.01.2024", "Služby", "FaP", "778"};
    HandOff h = platca(100, 20);
    h.zahranicna = true;
    QList<Otvorenie> otvorenia;
    for (const Invoice& f : {kFaktura12, druha}) {
        ulozit(&otvorenia, "518", "321", "100");
        PostingDriver driver;
        TFUctKniha& form = driver.open(f, h);
        driver.activate();
        EXPECT_TRUE(form.controlaZauctovanieCiastky());
    }
    EXPECT_EQ(riadky(50), (QStringList{"518/000 321/000 100.00 0:0 50:13", "343/000 343/001 20.00 0:0 0:0",
                                       "518/000 321/000 100.00 0:0 50:14", "343/000 343/001 20.00 0:0 0:0"}));
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(Cislo, ',') FROM (SELECT Cislo FROM tbUctovDennik"
                                      " WHERE Fakt_FK = 0 AND Pr_Fakt_FK = 0 ORDER BY ID)"))
                  .toString(),
              QStringLiteral("12,13"));
    EXPECT_EQ(editory(), 2);
}

// An issued invoice posted in part through its book (60.00) and in part by
// a bank entry naming it on its posting side (30.00): the loop and "Pridať"
// count both as the checks and the statement do, propose the rest of its
// base, and the close check names what is posted by the same rule.
TEST_F(DocumentPostingTest, AddCountsThePostingsOfEveryJournal)
{
    const Invoice vydana{F51, 51, "2024001", "15.01.2024", "Tovar", "FaV", "0000000123"};
    zaznam({1, 51, 2024001, "2024-01-12", U311, U602, 51, F51, 0, 0, 60, 51});
    zaznam({2, 21, 7, "2024-01-12", U311, U602, 51, F51, 0, 0, 30, 0});
    // A bank payment on its paying side is no posting.
    zaznam({3, 21, 8, "2024-01-12", U211, U311, 0, 0, 51, F51, 50, 0});
    QList<Otvorenie> otvorenia;
    zavriet(&otvorenia);
    PostingDriver driver;
    TFUctKniha& form = driver.open(vydana, platca(200, 40));
    driver.activate();
    EXPECT_EQ(editory(), 1);
    zavriet(&otvorenia);
    form.BitBtn_Pridat->click();
    ASSERT_EQ(otvorenia.size(), 2);
    EXPECT_EQ(otvorenia[0].ciastka, QStringLiteral("110.00"));
    EXPECT_EQ(otvorenia[1].ciastka, QStringLiteral("110.00"));
    db.takeShown();
    EXPECT_FALSE(form.controlaZauctovanieCiastky());
    const QStringList box = chyby();
    ASSERT_EQ(box.size(), 1);
    EXPECT_TRUE(box[0].contains(QStringLiteral("Suma dokladu: 240.00 Zaúčtované: 90.00!!"))) << box[0].toStdString();
    db.messages().service().clearQueues();
}

struct Vymazanie {
    const char* name;
    int cisloZaznamu;
    const char* cisloFaktury;
    bool vymazany;
};

void PrintTo(const Vymazanie& c, std::ostream* os) { *os << c.name; }

class DeleteRuleTest : public DocumentPostingTest, public ::testing::WithParamInterface<Vymazanie> {};

TEST_P(DeleteRuleTest, OnlyTheInvoicesNumberIsDeleted)
{
    const Vymazanie& c = GetParam();
    zaznam({1, 50, c.cisloZaznamu, "2024-01-12", U518, U321, 0, 0, 50, F50, 100, 50});
    Invoice faktura = kPrijata;
    faktura.cislo = QString::fromLatin1(c.cisloFaktury);
    PostingDriver driver;
    TFUctKniha& form = driver.open(faktura, platca(100));
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form.BitBtn_Vymazat->click();

    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbUctovDennik")).toInt(), c.vymazany ? 0 : 1);
    const QStringList shown = db.takeShown();
    if (c.vymazany) {
        EXPECT_EQ(shown, QStringList{"question: " + ui::formTexts().confirmationText(5)});
    } else {
        EXPECT_EQ(shown, QStringList{box(QStringLiteral("Len číslom: ") + faktura.cislo
                                             + QStringLiteral(" vieťe vymazať záznam!!"),
                                         "")});
        db.messages().service().clearQueues();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteRuleTest,
                         ::testing::Values(Vymazanie{"TheInvoicesNumber", 5, "5", true},
                                           Vymazanie{"TheNumberWithLeadingZeros", 5, "0000000005", true},
                                           Vymazanie{"AnotherNumber", 9, "5", false},
                                           Vymazanie{"ANumberBeginningLikeIt", 51, "5", false}),
                         [](const ::testing::TestParamInfo<Vymazanie>& info) { return std::string(info.param.name); });

// ---- the document's posting date ---------------------------------------------------------------------

// The posting that gave the date deleted, the ones left keep it; the last
// one deleted clears it.
TEST_F(DocumentPostingTest, DeletingAPostingKeepsTheDateUntilNothingIsPosted)
{
    zaznam({1, 50, 5, "2024-01-10", U518, U321, 0, 0, 50, F50, 60, 50});
    zaznam({2, 50, 5, "2024-01-20", U518, U321, 0, 0, 50, F50, 40, 50});
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = '2024-01-10' WHERE ID = ?"), {int(F50)});
    PostingDriver driver;
    TFUctKniha& form = driver.open(kPrijata, platca(100));

    ASSERT_TRUE(form.locate("ID", 1));
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form.BitBtn_Vymazat->click();
    EXPECT_EQ(datumZauct("tbKnihFaktur", F50), QStringLiteral("2024-01-10"));

    ASSERT_TRUE(form.locate("ID", 2));
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form.BitBtn_Vymazat->click();
    EXPECT_TRUE(db.value(QStringLiteral("SELECT DatumZauct FROM tbKnihFaktur WHERE ID = ?"), {int(F50)}).isNull());
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbUctovDennik")).toInt(), 0);
    EXPECT_TRUE(chyby().isEmpty());
    mesiaceNezmenene("tbKnihFaktur", F50);
    EXPECT_EQ(driver.finish(), QDate());
}

// An entry changed to name another invoice leaves the first one: its only
// posting gone, its date is cleared, and the other takes the entry's date.
TEST_F(DocumentPostingTest, AnEntryMovedToAnotherInvoiceTakesThePostingDateAlong)
{
    zaznam({1, 21, 7, "2024-01-12", U518, U321, 0, 0, 50, F50, 100, QVariant()});
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = '2024-01-12' WHERE ID = ?"), {int(F50)});
    auto form = std::make_unique<TFUctKniha>();
    form->setFromDennikFK(21, QStringLiteral("Banka"), QStringLiteral("TFZoznamFaktPoklUctDen"));
    ASSERT_TRUE(form->locate("ID", 1));
    answerDialog([](QDialog& d) {
        auto& e = dynamic_cast<TFAddEditUctKniha&>(d);
        testsupport::showActive(&e);
        testsupport::leaveEdit(e.Edit_PrVarSymb, QStringLiteral("777"), e.Edit_Ciastka);
        e.Edit_Ciastka->setText(QStringLiteral("100"));
        e.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
        e.BitBtn_Ulozit->click();
    });
    form->BitBtn_Edit->click();

    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(db.value(QStringLiteral("SELECT Pr_Fakt_FK FROM tbUctovDennik WHERE ID = 1")).toInt(), int(F12));
    EXPECT_TRUE(db.value(QStringLiteral("SELECT DatumZauct FROM tbKnihFaktur WHERE ID = ?"), {int(F50)}).isNull());
    EXPECT_EQ(datumZauct("tbKnihFaktur", F12), QStringLiteral("2024-01-12"));
}

TEST_F(DocumentPostingTest, ADeleteWhosePostingDateFailsDeletesNothing)
{
    zaznam({1, 50, 5, "2024-01-10", U518, U321, 0, 0, 50, F50, 60, 50});
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = '2024-01-10' WHERE ID = ?"), {int(F50)});
    db.exec(QStringLiteral("CREATE TRIGGER zlyhanie BEFORE UPDATE OF DatumZauct ON tbKnihFaktur"
                           " BEGIN SELECT RAISE(ABORT, 'faktura je zamknuta'); END"));
    PostingDriver driver;
    TFUctKniha& form = driver.open(kPrijata, platca(100));
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form.BitBtn_Vymazat->click();

    const QStringList errors = chyby();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("TFUctKniha.updateDatumZauctInKnihaFaktur")))
        << errors[0].toStdString();
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbUctovDennik")).toInt(), 1);
    EXPECT_EQ(datumZauct("tbKnihFaktur", F50), QStringLiteral("2024-01-10"));
    EXPECT_EQ(form.model()->rowCount(), 1);
}

struct Udrzba {
    const char* name;
    int dennik;
    QVariant cezKniha;
    int faktKnih, faktId;
    int prFaktKnih, prFaktId;
    double ciastka;
    QVariant dalsia;      // a second such entry with this amount
    const char* tabulka;  // the document looked at ...
    int doklad;
    const char* datum;    // ... and its posting date afterwards ("" none)
};

void PrintTo(const Udrzba& c, std::ostream* os) { *os << c.name; }

class PostingDateTest : public DocumentPostingTest, public ::testing::WithParamInterface<Udrzba> {};

// Entries saved meanwhile come with the next refresh, in any mode.
TEST_P(PostingDateTest, AFetchedEntryKeepsItsDocumentsPostingDate)
{
    const Udrzba& c = GetParam();
    const QString predtym = QStringLiteral("2024-01-02");
    for (const char* t : {"tbKnihFaktur", "tbPokladna"})
        db.exec(QStringLiteral("UPDATE %1 SET DatumZauct = ?").arg(QLatin1String(t)), {predtym});
    auto form = std::make_unique<TFUctKniha>();
    form->setFromDennikFK(c.dennik, QStringLiteral("Denník"), QStringLiteral("TFZoznamFaktPoklUctDen"));
    zaznam({1, c.dennik, 5, "2024-01-18", U518, U321, c.faktKnih, c.faktId, c.prFaktKnih, c.prFaktId, c.ciastka,
            c.cezKniha});
    if (c.dalsia.isValid())
        zaznam({2, c.dennik, 5, "2024-01-17", U518, U321, c.faktKnih, c.faktId, c.prFaktKnih, c.prFaktId,
                c.dalsia.toDouble(), c.cezKniha});
    answerDialog([](QDialog&) {}); // an editor that saves nothing
    form->BitBtn_Pridat->click();

    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(form->model()->rowCount(), c.dalsia.isValid() ? 2 : 1);
    EXPECT_EQ(datumZauct(c.tabulka, c.doklad), QString::fromLatin1(c.datum));
    // The other documents keep theirs.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbKnihFaktur WHERE DatumZauct IS NOT ? AND ID <> ?"),
                       {predtym, QString::fromLatin1(c.tabulka) == QLatin1String("tbKnihFaktur") ? c.doklad : 0})
                  .toInt(),
              0);
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbPokladna WHERE DatumZauct IS NOT ? AND ID <> ?"),
                       {predtym, QString::fromLatin1(c.tabulka) == QLatin1String("tbPokladna") ? c.doklad : 0})
                  .toInt(),
              0);
    mesiaceNezmenene(c.tabulka, c.doklad);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostingDateTest,
    ::testing::Values(
        Udrzba{"ReceivedInvoiceOnTheCreditSide", 50, 50, 0, 0, 50, F50, 60, {}, "tbKnihFaktur", F50, "2024-01-18"},
        Udrzba{"IssuedInvoiceOnTheDebitSide", 51, 51, 51, F51, 0, 0, 60, {}, "tbKnihFaktur", F51, "2024-01-18"},
        // A date once given outlives postings that cancel out.
        Udrzba{"PostingsThatCancelOutKeepIt", 50, 50, 0, 0, 50, F50, 60, -60, "tbKnihFaktur", F50, "2024-01-02"},
        // Its only posting gives it its date; beside another one it keeps it.
        Udrzba{"AnotherPostingKeepsTheDate", 50, 50, 0, 0, 50, F50, 60, 40, "tbKnihFaktur", F50, "2024-01-02"},
        Udrzba{"TheSideAnInvoiceIsPaidOnPostsNothing", 51, 51, 0, 0, 51, F51, 60, {}, "tbKnihFaktur", F51,
               "2024-01-02"},
        Udrzba{"ABookWithoutADocumentNamesNoInvoice", 50, 50, 0, 0, 50, 0, 60, {}, "tbKnihFaktur", F50,
               "2024-01-02"},
        Udrzba{"ACashDocumentInAnInvoiceJournalIsNoInvoice", 50, 50, 0, 0, 31, F50, 60, {}, "tbKnihFaktur", F50,
               "2024-01-02"},
        // Whatever the journal, what posts a document gives it its date.
        Udrzba{"AnInvoicePostedInABankJournalTakesItsDate", 5, 5, 0, 0, 50, F50, 60, {}, "tbKnihFaktur", F50,
               "2024-01-18"},
        Udrzba{"CashReceiptOnTheDebitSide", 31, 31, 31, P31, 0, 0, 50, {}, "tbPokladna", P31, "2024-01-18"},
        Udrzba{"CashPaymentOnTheCreditSide", 31, 31, 0, 0, 31, P32, 30, {}, "tbPokladna", P32, "2024-01-18"},
        Udrzba{"ACashEntryWithoutItsBookPostsItToo", 31, QVariant(), 31, P31, 0, 0, 50, {}, "tbPokladna", P31,
               "2024-01-18"},
        Udrzba{"ACashPaymentOnTheDebitSidePostsNothing", 31, 31, 31, P32, 0, 0, 30, {}, "tbPokladna", P32,
               "2024-01-02"}),
    [](const ::testing::TestParamInfo<Udrzba>& info) { return std::string(info.param.name); });

// ---- the posted-sum check ----------------------------------------------------------------------------------

struct Kontrola {
    const char* name;
    bool faktura;          // invoice F12 (100.00) of book 50, else a cash document
    bool prijem;           // the cash document: receipt P31 (50.00) or payment P32 (30.00)
    double maDat, dal;     // what entries post to the document on either side (0 none)
    const char* sprava;    // "" passes, else what follows text 65
};

void PrintTo(const Kontrola& c, std::ostream* os) { *os << c.name; }

class PostedSumTest : public DocumentPostingTest, public ::testing::WithParamInterface<Kontrola> {};

TEST_P(PostedSumTest, TheJournalClosesWhenThePostedSumIsTheTotalOrNothing)
{
    const Kontrola& c = GetParam();
    const int kniha = c.faktura ? 50 : 31;
    const int doklad = c.faktura ? int(F12) : (c.prijem ? int(P31) : int(P32));
    if (c.maDat)
        zaznam({1, kniha, 5, "2024-01-12", U211, U602, kniha, doklad, 0, 0, c.maDat, kniha});
    if (c.dal)
        zaznam({2, kniha, 5, "2024-01-12", U518, U321, 0, 0, kniha, doklad, c.dal, kniha});
    PostingDriver driver;
    TFUctKniha& form = c.faktura ? driver.open(kFaktura12, platca(100))
                                 : driver.open(c.prijem ? kPrijem : kVydaj, neplatca(50));

    const QString sprava = QString::fromUtf8(c.sprava);
    EXPECT_EQ(form.controlaZauctovanieCiastky(), sprava.isEmpty());
    if (sprava.isEmpty())
        EXPECT_TRUE(chyby().isEmpty());
    else
        EXPECT_EQ(chyby(), QStringList{box(ui::formTexts().errorText(65) + sprava, "065")});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostedSumTest,
    ::testing::Values(
        Kontrola{"ReceivedInvoicePartlyPosted", true, false, 0, 80, "Suma dokladu: 100.00 Zaúčtované: 80.00!!"},
        Kontrola{"ReceivedInvoiceFullyPosted", true, false, 0, 100, ""},
        Kontrola{"NothingPosted", true, false, 0, 0, ""},
        Kontrola{"ReceivedInvoiceCountsOnlyItsCreditSide", true, false, 80, 0, ""},
        Kontrola{"PostedBeyondTheTotal", true, false, 0, 120, "Suma dokladu: 100.00 Zaúčtované: 120.00!!"},
        Kontrola{"CashReceiptPartlyPosted", false, true, 30, 0, "Suma dokladu: 50.00 Zaúčtované: 30.00!!"},
        Kontrola{"CashReceiptCountsItsDebitSide", false, true, 50, 20, ""},
        Kontrola{"CashPaymentCountsItsCreditSide", false, false, 0, 30, ""},
        Kontrola{"CashPaymentPartlyPosted", false, false, 0, 10, "Suma dokladu: 30.00 Zaúčtované: 10.00!!"}),
    [](const ::testing::TestParamInfo<Kontrola>& info) { return std::string(info.param.name); });

TEST_F(DocumentPostingTest, AJournalWithAPartlyPostedDocumentStaysOpen)
{
    zaznam({1, 50, 12, "2024-01-12", U518, U321, 0, 0, 50, F12, 80, 50});
    PostingDriver driver;
    TFUctKniha& form = driver.open(kFaktura12, platca(100));
    const QString odmietnute =
        box(ui::formTexts().errorText(65) + QStringLiteral("Suma dokladu: 100.00 Zaúčtované: 80.00!!"), "065");

    // Shown modally: Esc and the window's close are both refused.
    bool zatvorene = false;
    QStringList pocasOkna;
    answerDialog([&](QDialog& d) {
        QObject::connect(&d, &QDialog::finished, [&] { zatvorene = true; });
        testsupport::pressKey(form.grid(), Qt::Key_Escape);
        EXPECT_FALSE(zatvorene);
        EXPECT_FALSE(d.close());
        pocasOkna = chyby();
        // Without the posting it may close.
        ASSERT_TRUE(form.locate("ID", 1));
        db.messages().service().pushAnswer(ui::Answer::Yes);
        form.BitBtn_Vymazat->click();
        testsupport::pressKey(form.grid(), Qt::Key_Escape);
    });
    form.execModal(nullptr);
    EXPECT_EQ(pocasOkna, (QStringList{odmietnute, odmietnute}));
    EXPECT_TRUE(zatvorene);
    EXPECT_FALSE(db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempViewDataUctovDennikov")));

    // Shown on its own, its close is refused the same way.
    zaznam({3, 50, 12, "2024-01-12", U518, U321, 0, 0, 50, F12, 80, 50});
    TFUctKniha& samostatny = driver.open(kFaktura12, platca(100));
    EXPECT_FALSE(samostatny.close());
    EXPECT_EQ(chyby(), QStringList{odmietnute});
    EXPECT_TRUE(db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempViewDataUctovDennikov")));
}

// ---- cash documents -------------------------------------------------------------------------------------------

struct Pokladna {
    const char* name;
    CashDocument doklad;
    const char* su;
    const char* suPrt;
    const char* ciastka;
    const char* riadok; // the entry written
};

void PrintTo(const Pokladna& c, std::ostream* os) { *os << c.name; }

class CashPostingTest : public DocumentPostingTest, public ::testing::WithParamInterface<Pokladna> {};

TEST_P(CashPostingTest, ACashDocumentIsPostedOnItsSideAndKeepsItsDate)
{
    const Pokladna& c = GetParam();
    QList<Otvorenie> otvorenia;
    ulozit(&otvorenia, c.su, c.suPrt, c.ciastka);
    PostingDriver driver;
    TFUctKniha& form = driver.open(c.doklad, neplatca(QString::fromLatin1(c.ciastka).toDouble()));
    driver.activate();

    ASSERT_EQ(otvorenia.size(), 1);
    const Otvorenie& o = otvorenia[0];
    EXPECT_EQ(o.cislo, c.doklad.cislo);
    EXPECT_EQ(o.ciastka, QString::fromLatin1(c.ciastka) + QStringLiteral(".00"));
    // A receipt names the document on the debit side, a payment on the credit side.
    EXPECT_EQ(c.doklad.prijem ? o.faktKniha : o.prFaktKniha, QStringLiteral("P01"));
    EXPECT_EQ(c.doklad.prijem ? o.varSymb : o.prVarSymb, c.doklad.cislo);
    EXPECT_TRUE((c.doklad.prijem ? o.prFaktKniha : o.faktKniha).isEmpty());
    EXPECT_EQ(riadky(31), QStringList{QString::fromLatin1(c.riadok)});
    EXPECT_EQ(datumZauct("tbPokladna", c.doklad.id), QStringLiteral("2024-01-15"));
    mesiaceNezmenene("tbPokladna", c.doklad.id);
    EXPECT_TRUE(form.controlaZauctovanieCiastky());
    EXPECT_TRUE(chyby().isEmpty());

    // Deleting the posting clears the date; cash postings have no number rule.
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form.BitBtn_Vymazat->click();
    EXPECT_TRUE(riadky(31).isEmpty());
    EXPECT_TRUE(db.value(QStringLiteral("SELECT DatumZauct FROM tbPokladna WHERE ID = ?"), {c.doklad.id}).isNull());
    EXPECT_EQ(driver.finish(), QDate());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CashPostingTest,
    ::testing::Values(Pokladna{"Receipt", kPrijem, "211", "602", "50", "211/000 602/000 50.00 31:20 0:0"},
                      Pokladna{"Payment", kVydaj, "518", "211", "30", "518/000 211/000 30.00 0:0 31:21"}),
    [](const ::testing::TestParamInfo<Pokladna>& info) { return std::string(info.param.name); });

} // namespace
