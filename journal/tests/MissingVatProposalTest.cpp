// A document whose base is posted whole and whose VAT lines are not: its
// posting ("Zaúčtovať", Z of its list, and "Pridať" of the journal it opens)
// proposes the VAT line it lacks with its accounts and amount, never 0.00
// without accounts, and the save as proposed writes exactly the lines the
// document lacks, for invoices, credit notes and cash documents.
#include "PostingDriver.h"

#include "FormTestFixture.h"
#include "JournalTestSupport.h"
#include "TFAddEditUctKniha.h"
#include "UctKnihaDanoveRiadky.h"

#include <QDialog>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

using posting::CashDocument;
using posting::HandOff;
using posting::Invoice;
using posting::PostingDriver;
using testsupport::answerDialog;

// Chart rows; of the VAT accounts only the input one (343/000) is there.
enum Ucet { U211 = 1, U311, U321, U343, U518, U602 };

enum Doklad {
    F50 = 10,  // received invoice 5: 100.00 + 20.00
    F51 = 11,  // issued invoice 2024001: 200.00 + 46.00
    F52 = 12,  // received credit note 7: -50.00 - 10.00
    F53 = 13,  // issued credit note 2024002: -100.00 - 23.00
    F50R = 14, // received invoice 8: 100.00, VAT 12.00 + reverse charge 6.00 + deduction 2.00
    P31 = 20,  // receipt 0000000005 of cash desk 31: 50.00 + 10.00
    P32 = 21,  // payment 0000000006 of cash desk 31: 30.00 + 6.00
};

const Invoice kPrijata{F50, 50, "5", "15.01.2024", "Materiál", "FaP", "123"};
const Invoice kVydana{F51, 51, "2024001", "15.01.2024", "Tovar", "FaV", "0000000123"};
const Invoice kPrijatyDobropis{F52, 52, "7", "15.01.2024", "Dobropis", "DoP", "321"};
const Invoice kVydanyDobropis{F53, 53, "2024002", "15.01.2024", "Dobropis", "DoV", "0000000124"};
const Invoice kPrenesena{F50R, 50, "8", "15.01.2024", "Stavebné práce", "FaP", "888"};
const CashDocument kPrijem{P31, 31, "0000000005", "P01", "15.01.2024", true};
const CashDocument kVydaj{P32, 31, "0000000006", "P01", "15.01.2024", false};

HandOff platca(double zaklad, double dph)
{
    HandOff h;
    h.zakladDane = zaklad;
    h.sumaDph = dph;
    h.dphPriZauct = dph;
    return h;
}

// Of the base of 100.00: 50.00 with 10.00 VAT, 30.00 of reverse charge
// (6.00) and 20.00 with 4.00 VAT, half of it deductible.
HandOff prenesena()
{
    HandOff h = platca(100, 14);
    h.dphPriZauct = 12;
    h.dphPdp = 6;
    h.odpDan = 2;
    h.prenesenaDan = true;
    h.odpocet = true;
    return h;
}

using Zaznam = journaltest::Zaznam;

struct Pripad {
    const char* name;
    Invoice faktura;
    const CashDocument* pokladna; // a cash document instead of the invoice
    HandOff h;
    QList<Zaznam> zauctovane; // the postings it has
    QString navrh;            // the editor: "MáDať book:symbol | Dal book:symbol | amount"
    QStringList riadky;       // the journal afterwards
};

void PrintTo(const Pripad& c, std::ostream* os) { *os << c.name; }

class MissingVatProposalTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2023, 2024);
        CGlobalVar::instance().setClock([] { return QDate(2024, 1, 15); });
        CGlobalVar::instance().setGlobalZauctovZakladDane(0);
        journaltest::vlozitUcty(db, {{U211, "211"}, {U311, "311"}, {U321, "321"}, {U343, "343"}, {U518, "518"},
                                     {U602, "602"}});
        faktura(F50, 50, "5", "123", 100, 20);
        faktura(F51, 51, "2024001", "0000000123", 200, 46);
        faktura(F52, 52, "7", "321", -50, -10);
        faktura(F53, 53, "2024002", "0000000124", -100, -23);
        faktura(F50R, 50, "8", "888", 100, 14);
        const QString pokladna = QStringLiteral(
            "INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Ucel, DatumVystav, SumaBezDph, SumaDph, SumSDph,"
            " UctNaMesiac_FK) VALUES (?, 31, ?, ?, 'Tovar', '2024-01-10', ?, ?, ?, 1)");
        db.exec(pokladna, {int(P31), 1, kPrijem.cislo, 50, 10, 60});
        db.exec(pokladna, {int(P32), 0, kVydaj.cislo, 30, 6, 36});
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
                               " UctNaMesiac_FK) VALUES (?, ?, ?, ?, '2024-01-10', '2024-01-10', ?, ?, ?, 0, 0, 0, 1)"),
                {id, kniha, QString::fromLatin1(cislo), QString::fromLatin1(varSymb), zaklad + dph, zaklad, dph});
    }

    // What the editor proposes: accounts with the document each side names, and the amount.
    static QString navrh(const TFAddEditUctKniha& e)
    {
        return QStringLiteral("%1/%2 %3:%4 | %5/%6 %7:%8 | %9")
            .arg(e.Edit_SU->text(), e.Edit_AU->text(), e.Edit_FaktKniha->text(), e.Edit_VarSymb->text(),
                 e.Edit_SUPrt->text(), e.Edit_AUPrt->text(), e.Edit_PrFaktKniha->text(), e.Edit_PrVarSymb->text(),
                 e.Edit_Ciastka->text());
    }
    // Answers the next editor: notes its proposal, saves it as it stands
    // or with the amount typed over.
    void ulozitNavrh(QStringList* navrhy, const char* ciastka = nullptr)
    {
        answerDialog([this, navrhy, ciastka](QDialog& d) {
            auto& e = dynamic_cast<TFAddEditUctKniha&>(d);
            *navrhy << navrh(e);
            if (ciastka)
                e.Edit_Ciastka->setText(QString::fromLatin1(ciastka));
            e.BitBtn_Ulozit->setFocus();
            EXPECT_TRUE(journaltest::ulozit(e)) << db.takeShown().join(QLatin1Char('|')).toStdString();
        });
    }
    // The entry editors shown since the last call; nothing else was said.
    int editory()
    {
        const QStringList shown = db.takeShown();
        const QStringList editory = shown.filter(QRegularExpression(QStringLiteral("^FAddEditUctKniha: ")));
        EXPECT_EQ(shown.size(), editory.size()) << shown.join(QLatin1Char('|')).toStdString();
        return int(editory.size());
    }
    QStringList riadky(int dennik) { return journaltest::riadkyDennika(db, dennik); }
    // The chart rows of an account: "name|kind" each.
    QStringList ucet(const char* su, const char* au)
    {
        QStringList out;
        for (const QVariantMap& r :
             db.rows(QStringLiteral("SELECT uo.NazovPolozky, uo.Druh FROM tbUctOsnova uo JOIN tbRozpocUcty ru"
                                    " ON ru.ID = uo.RozpUct_FK WHERE ru.SyntUcet = ? AND ru.AnalyUcet = ?"),
                     {QString::fromLatin1(su), QString::fromLatin1(au)}))
            out << r.value(QStringLiteral("NazovPolozky")).toString() + QLatin1Char('|')
                    + r.value(QStringLiteral("Druh")).toString();
        return out;
    }

    std::unique_ptr<testsupport::MasterYears> master_;
};

class MissingVatLineTest : public MissingVatProposalTest, public ::testing::WithParamInterface<Pripad> {};

TEST_P(MissingVatLineTest, ThePostingProposesTheMissingLineAndItsSaveWritesWhatTheDocumentLacks)
{
    const Pripad& c = GetParam();
    for (const Zaznam& z : c.zauctovane)
        journaltest::vlozitZaznam(db, z);
    QStringList navrhy;
    ulozitNavrh(&navrhy);
    PostingDriver driver;
    if (c.pokladna)
        driver.open(*c.pokladna, c.h);
    else
        driver.open(c.faktura, c.h);
    driver.activate();

    EXPECT_EQ(navrhy, QStringList{c.navrh});
    // One editor: its save left nothing missing, and nothing was said.
    EXPECT_EQ(editory(), 1);
    EXPECT_EQ(db.messages().service().pendingDialogResults(), 0);
    const int kniha = c.pokladna ? c.pokladna->pokladna : c.faktura.kniha;
    EXPECT_EQ(riadky(kniha), c.riadky);
    const int id = c.pokladna ? c.pokladna->id : c.faktura.id;
    EXPECT_FALSE(uctkniha::naZauctovanie(db.conn(), !c.pokladna, id));
    EXPECT_TRUE(driver.form().controlaZauctovanieCiastky());
    EXPECT_EQ(db.takeShown(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingVatLineTest,
    ::testing::Values(
        // The chart lacks the output VAT account: the save makes it.
        Pripad{"IssuedInvoice", kVydana, nullptr, platca(200, 46),
               {{1, 51, 2024001, "2024-01-12", U311, U602, 51, F51, 0, 0, 200, 51}},
               "311/000 FaV:0000000123 | 343/001 : | 46.00",
               {"311/000 602/000 200.00 51:11 0:0", "311/000 343/001 46.00 51:11 0:0"}},
        Pripad{"ReceivedInvoice", kPrijata, nullptr, platca(100, 20),
               {{1, 50, 5, "2024-01-12", U518, U321, 0, 0, 50, F50, 100, 50}}, "343/000 : | 321/000 FaP:123 | 20.00",
               {"518/000 321/000 100.00 0:0 50:10", "343/000 321/000 20.00 0:0 50:10"}},
        Pripad{"IssuedCreditNote", kVydanyDobropis, nullptr, platca(-100, -23),
               {{1, 53, 2024002, "2024-01-12", U311, U602, 53, F53, 0, 0, -100, 53}},
               "311/000 DoV:0000000124 | 343/001 : | -23.00",
               {"311/000 602/000 -100.00 53:13 0:0", "311/000 343/001 -23.00 53:13 0:0"}},
        Pripad{"ReceivedCreditNote", kPrijatyDobropis, nullptr, platca(-50, -10),
               {{1, 52, 7, "2024-01-12", U518, U321, 0, 0, 52, F52, -50, 52}}, "343/000 : | 321/000 DoP:321 | -10.00",
               {"518/000 321/000 -50.00 0:0 52:12", "343/000 321/000 -10.00 0:0 52:12"}},
        Pripad{"CashReceipt", {}, &kPrijem, platca(50, 10),
               {{1, 31, 5, "2024-01-12", U211, U602, 31, P31, 0, 0, 50, 31}},
               "211/000 P01:0000000005 | 343/001 : | 10.00",
               {"211/000 602/000 50.00 31:20 0:0", "211/000 343/001 10.00 31:20 0:0"}},
        Pripad{"CashPayment", {}, &kVydaj, platca(30, 6),
               {{1, 31, 6, "2024-01-12", U518, U211, 0, 0, 31, P32, 30, 31}},
               "343/000 : | 211/000 P01:0000000006 | 6.00",
               {"518/000 211/000 30.00 0:0 31:21", "343/000 211/000 6.00 0:0 31:21"}},
        // Three lines missing: the VAT line is proposed, and its save writes
        // the reverse charge (input against output VAT, no document) and the
        // deduction with it.
        Pripad{"ReverseChargeAndDeductionAllMissing", kPrenesena, nullptr, prenesena(),
               {{1, 50, 8, "2024-01-12", U518, U321, 0, 0, 50, F50R, 100, 50}}, "343/000 : | 321/000 FaP:888 | 12.00",
               {"518/000 321/000 100.00 0:0 50:14", "343/000 321/000 12.00 0:0 50:14",
                "343/000 343/001 6.00 0:0 0:0", "548/000 321/000 2.00 0:0 50:14"}},
        // The VAT line posted: the deduction is proposed, and the reverse
        // charge goes with its save.
        Pripad{"ReverseChargeAndDeductionMissing", kPrenesena, nullptr, prenesena(),
               {{1, 50, 8, "2024-01-12", U518, U321, 0, 0, 50, F50R, 100, 50},
                {2, 50, 8, "2024-01-12", U343, U321, 0, 0, 50, F50R, 12, 50}},
               "548/000 : | 321/000 FaP:888 | 2.00",
               {"518/000 321/000 100.00 0:0 50:14", "343/000 321/000 12.00 0:0 50:14",
                "343/000 343/001 6.00 0:0 0:0", "548/000 321/000 2.00 0:0 50:14"}}),
    [](const ::testing::TestParamInfo<Pripad>& info) { return std::string(info.param.name); });

// The reverse-charge line alone is missing (the document is posted up to
// its total): "Pridať" of its posting journal proposes that line, input
// against output VAT, without the document, and its save writes it where
// the document's lines of that kind stand. Then nothing is left to propose.
TEST_F(MissingVatProposalTest, ALineWithoutTheDocumentIsProposedWithoutIt)
{
    journaltest::vlozitZaznam(db, {1, 50, 8, "2024-01-12", U518, U321, 0, 0, 50, F50R, 100, 50});
    journaltest::vlozitZaznam(db, {2, 50, 8, "2024-01-12", U343, U321, 0, 0, 50, F50R, 12, 50});
    db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (30, '548', '000')"));
    db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (30, 30, 'Odpočet', 'A')"));
    journaltest::vlozitZaznam(db, {3, 50, 8, "2024-01-12", 30, U321, 0, 0, 50, F50R, 2, 50});
    PostingDriver driver;
    TFUctKniha& form = driver.open(kPrenesena, prenesena());
    driver.activate();
    EXPECT_EQ(editory(), 0); // posted up to its total: the loop has nothing to post

    QStringList navrhy;
    ulozitNavrh(&navrhy);
    form.BitBtn_Pridat->click();
    answerDialog([&navrhy](QDialog& d) {
        navrhy << navrh(dynamic_cast<TFAddEditUctKniha&>(d));
        d.reject();
    });
    form.BitBtn_Pridat->click();

    EXPECT_EQ(navrhy, (QStringList{"343/000 : | 343/001 : | 6.00", "/ : | / FaP:888 | 0.00"}));
    EXPECT_EQ(editory(), 2);
    EXPECT_EQ(journaltest::riadkyDennika(db, 50, true),
              (QStringList{"8 518/000 321/000 100.00 0:0 50:14", "8 343/000 321/000 12.00 0:0 50:14",
                           "8 548/000 321/000 2.00 0:0 50:14", "8 343/000 343/001 6.00 0:0 0:0"}));
    const uctkniha::ZauctovanieDokladu z =
        uctkniha::zauctovanieDokladu(db.conn(), 50, F50R, true, uctkniha::danoveUcty());
    EXPECT_EQ(z.samozdanenie, 600);
}

// An amount typed over the proposal is the user's own VAT line: it is saved
// as typed (the output VAT account it needs made with it), nothing beside
// it, and the posting goes on with what the document still lacks.
TEST_F(MissingVatProposalTest, AnAmountTypedOverTheProposalIsSavedAsTypedAndTheRestProposedNext)
{
    journaltest::vlozitZaznam(db, {1, 51, 2024001, "2024-01-12", U311, U602, 51, F51, 0, 0, 200, 51});
    QStringList navrhy;
    ulozitNavrh(&navrhy, "20");
    ulozitNavrh(&navrhy);
    PostingDriver driver;
    driver.open(kVydana, platca(200, 46));
    driver.activate();

    EXPECT_EQ(navrhy, (QStringList{"311/000 FaV:0000000123 | 343/001 : | 46.00",
                                   "311/000 FaV:0000000123 | 343/001 : | 26.00"}));
    EXPECT_EQ(editory(), 2);
    EXPECT_EQ(riadky(51), (QStringList{"311/000 602/000 200.00 51:11 0:0", "311/000 343/001 20.00 51:11 0:0",
                                       "311/000 343/001 26.00 51:11 0:0"}));
    EXPECT_EQ(ucet("343", "001"), QStringList{QStringLiteral("Daň z pridanej hodnoty|P")});
    EXPECT_FALSE(uctkniha::naZauctovanie(db.conn(), true, F51));
}

// Back on the base's own account the proposal is what the base lacks
// (0.00), whose save writes the missing line alone, as before; back on the
// VAT account it is the line again.
TEST_F(MissingVatProposalTest, TheProposalFollowsTheOtherSideBetweenTheVatAndTheBaseAccount)
{
    journaltest::vlozitZaznam(db, {1, 50, 5, "2024-01-12", U518, U321, 0, 0, 50, F50, 100, 50});
    QStringList navrhy;
    answerDialog([&navrhy](QDialog& d) {
        auto& e = dynamic_cast<TFAddEditUctKniha&>(d);
        testsupport::showActive(&e);
        navrhy << e.Edit_Ciastka->text();
        testsupport::leaveEdit(e.Edit_SU, QStringLiteral("518"), e.Edit_AU);
        testsupport::leaveEdit(e.Edit_AU, QStringLiteral("000"), e.Edit_Popis);
        navrhy << e.Edit_Ciastka->text();
        testsupport::leaveEdit(e.Edit_SU, QStringLiteral("343"), e.Edit_AU);
        testsupport::leaveEdit(e.Edit_AU, QStringLiteral("000"), e.Edit_Popis);
        navrhy << e.Edit_Ciastka->text();
        testsupport::leaveEdit(e.Edit_SU, QStringLiteral("518"), e.Edit_AU);
        testsupport::leaveEdit(e.Edit_AU, QStringLiteral("000"), e.Edit_Popis);
        e.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(journaltest::ulozit(e));
    });
    PostingDriver driver;
    driver.open(kPrijata, platca(100, 20));
    driver.activate();

    EXPECT_EQ(navrhy, (QStringList{"20.00", "0.00", "20.00"}));
    EXPECT_EQ(editory(), 1);
    EXPECT_EQ(riadky(50), (QStringList{"518/000 321/000 100.00 0:0 50:10", "343/000 321/000 20.00 0:0 50:10"}));
}

} // namespace
