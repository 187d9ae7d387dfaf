// A document's VAT period through the real journal forms: an issued
// invoice of 20.02.2024 (200.00 + 46.00) and a received one (100.00 +
// 23.00), posted in February or March through their books and the bank
// journal, corrected, deleted; each case judged by the sums of the VAT
// return of February and of March, as the return reads them.
#include "PostingDriver.h"

#include "ErrorMsg.h"
#include "FormTestFixture.h"
#include "FormTexts.h"
#include "JournalTestSupport.h"
#include "SQLCommandU.h"
#include "TFAddEditUctKniha.h"

#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

namespace {

using posting::HandOff;
using posting::Invoice;
using posting::PostingDriver;
using testsupport::answerDialog;

enum Ucet { U221 = 1, U311, U321, U343, U343001, U518, U602, U379, U378, U343002, U221001, U379100, U602001 };
enum Doklad { FP = 10, FV = 11 };
constexpr int kBanka = 21;

const Invoice kVydana{FV, 51, "2024001", "20.02.2024", "Tovar", "FaV", "0000000123"};
const Invoice kPrijata{FP, 50, "5", "10.02.2024", "Materiál", "FaP", "123"};

HandOff platca(double zaklad, double dph)
{
    HandOff h;
    h.zakladDane = zaklad;
    h.sumaDph = dph;
    h.dphPriZauct = dph;
    return h;
}

// An entry of the bank journal: the document named on the debit side
// (faktKniha) or on the credit side (prFaktKniha) by its variable symbol.
struct Zapis {
    const char* su;
    const char* suPrt;
    const char* faktKniha;
    const char* prFaktKniha;
    const char* varSymb;
    const char* ciastka; // nullptr: the amount the editor proposes
    const char* au = "000";    // the analytic accounts of the debit ...
    const char* auPrt = "000"; // ... and of the credit side
};

class PostingDateReturnTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2023, 2024);
        journaltest::vlozitUcty(db, {{U221, "221"}, {U311, "311"}, {U321, "321"}, {U343, "343"}, {U518, "518"},
                                     {U602, "602"}, {U379, "379"}, {U378, "378"}});
        // 343/001 is the output VAT account of the settings; 343/002 another
        // analytic account of it. The other analytic accounts are a second
        // bank account, a claim and a revenue.
        const std::tuple<Ucet, const char*, const char*> analyticke[] = {
            {U343001, "343", "001"}, {U343002, "343", "002"}, {U221001, "221", "001"},
            {U379100, "379", "100"}, {U602001, "602", "001"}};
        for (const auto& [id, su, au] : analyticke) {
            db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                    {int(id), QString::fromLatin1(su), QString::fromLatin1(au)});
            db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh)"
                                   " VALUES (?, ?, 'Účet', 'P')"),
                    {int(id), int(id)});
        }
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, DicDph) VALUES (1, 'Odberateľ', '12345678',"
                               " 'SK2020123456')"));
        db.exec(QStringLiteral("INSERT OR IGNORE INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv)"
                               " VALUES (99, 99, 'Základná', 23, 1)"));
        faktura(kVydana, "2024-02-20", 200, 46, "03");
        faktura(kPrijata, "2024-02-10", 100, 23, "20");
        PostingDriver::ensureJournal(kBanka, QStringLiteral("Banka - Tatra"));
        mesiac(2);
        db.takeShown();
    }
    void TearDown() override
    {
        db.messages().service().clearQueues();
        master_.reset();
    }

    void faktura(const Invoice& f, const char* vystavena, double zaklad, double dph, const char* typ)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumVystav,"
                               " DatumZaknihovania, SumSDph, SumBezDph, SumaDph, Storno, Zalohova, OldYear,"
                               " ObchPartn_FK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 1)"),
                {f.id, f.kniha, f.cislo, f.varSymb, QString::fromLatin1(vystavena), QString::fromLatin1(vystavena),
                 zaklad + dph, zaklad, dph});
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH,"
                               " DanTyp, PrenesDanPov, OdpDan, SadzbaDPHID)"
                               " VALUES (?, ?, ?, ?, 23, ?, ?, 0, 0, 99)"),
                {f.id, f.kniha, f.id, zaklad, dph, QString::fromLatin1(typ)});
    }

    // The month the books are open in; the entries are dated on its 10th.
    void mesiac(int m)
    {
        db.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = ?)"), {m});
        CGlobalVar::instance().setUctovanyMesiacID(m);
        CGlobalVar::instance().setUctovanyMesiac(QString::number(m));
        CGlobalVar::instance().setClock([m] { return QDate(2024, m, 10); });
        datum_ = QDate(2024, m, 10).toString(QStringLiteral("dd.MM.yyyy"));
    }

public:
    // The next question ("Nadmerná úhrada") answered "Áno".
    void ano() { db.messages().service().pushAnswer(ui::Answer::Yes); }

    // Posts the document through its book: its posting journal's loop
    // saves the amounts given (its VAT lines written as the base is
    // completed) and closes the next editor unsaved.
    void cezKnihu(const Invoice& f, const HandOff& h, QList<const char*> ciastky)
    {
        const QString datum = datum_;
        for (const char* ciastka : ciastky)
            answerDialog([datum, ciastka, kniha = f.kniha](QDialog& d) {
                auto& e = dynamic_cast<TFAddEditUctKniha&>(d);
                if (kniha == 51)
                    journaltest::ucty(e, "311", "602");
                else
                    journaltest::ucty(e, "518", "321");
                e.Edit_Ciastka->setText(QString::fromLatin1(ciastka));
                e.Edit_Datum->setText(datum);
                e.BitBtn_Ulozit->setFocus();
                e.BitBtn_Ulozit->click();
            });
        // The next editor, untouched, closes without a question.
        answerDialog([](QDialog& d) { d.reject(); });
        PostingDriver driver;
        driver.post(f, h);
        db.messages().service().clearQueues();
    }

    // Saves one entry with "Pridať" in the bank journal.
    void vBanke(const Zapis& z) { vDenniku(kBanka, z); }

    // Saves one entry with "Pridať" in journal dennik (opened from the list
    // of journals); its credit side's analytic account auPrt, when given.
    void vDenniku(int dennik, const Zapis& z, const char* auPrt = nullptr)
    {
        if (!auPrt)
            auPrt = z.auPrt;
        const QString datum = datum_;
        // An invoice book's journal numbers an entry by its document.
        const QString cislo = dennik == 51 ? QStringLiteral("2024001") : QStringLiteral("1");
        answerDialog([z, datum, auPrt, cislo](QDialog& d) {
            auto& e = dynamic_cast<TFAddEditUctKniha&>(d);
            testsupport::showActive(&e);
            e.Edit_Cislo->setText(cislo);
            e.Edit_Datum->setText(datum);
            testsupport::leaveEdit(e.Edit_SU, QString::fromLatin1(z.su), e.Edit_AU);
            testsupport::leaveEdit(e.Edit_AU, QString::fromLatin1(z.au), e.Edit_Popis);
            testsupport::leaveEdit(e.Edit_SUPrt, QString::fromLatin1(z.suPrt), e.Edit_AUPrt);
            testsupport::leaveEdit(e.Edit_AUPrt, QString::fromLatin1(auPrt), e.Edit_Popis);
            const bool maDat = *z.faktKniha != '\0';
            testsupport::leaveEdit(maDat ? e.Edit_FaktKniha : e.Edit_PrFaktKniha,
                                   QString::fromLatin1(maDat ? z.faktKniha : z.prFaktKniha),
                                   maDat ? e.Edit_VarSymb : e.Edit_PrVarSymb);
            testsupport::leaveEdit(maDat ? e.Edit_VarSymb : e.Edit_PrVarSymb, QString::fromLatin1(z.varSymb),
                                   e.Edit_Ciastka);
            if (z.ciastka)
                e.Edit_Ciastka->setText(QString::fromLatin1(z.ciastka));
            e.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
            e.BitBtn_Ulozit->click();
        });
        TFUctKniha form;
        form.setFromDennikFK(dennik, QStringLiteral("Denník"), QStringLiteral("TFZoznamFaktPoklUctDen"));
        form.BitBtn_Pridat->click();
        db.messages().service().clearQueues();
    }

    // Deletes every entry of the open month of the document's book.
    void vymazatVKnihe(const Invoice& f)
    {
        TFUctKniha form;
        form.setFromDennikFK(f.kniha, QStringLiteral("Kniha"), QStringLiteral("TFZoznamFaktPoklUctDen"));
        while (form.model()->rowCount() > 0) {
            const int pred = form.model()->rowCount();
            form.locate("ID", form.model()->value(0, QStringLiteral("ID")));
            db.messages().service().pushAnswer(ui::Answer::Yes);
            form.BitBtn_Vymazat->click();
            ASSERT_LT(form.model()->rowCount(), pred);
        }
    }

protected:
    // What the return of a month sums: "type base VAT" per tax type.
    QStringList priznanie(int m)
    {
        QStringList out;
        const QString od = QDate(2024, m, 1).toString(QStringLiteral("dd.MM.yyyy"));
        const QString po = QDate(2024, m + 1, 1).toString(QStringLiteral("dd.MM.yyyy"));
        const db::Statement st = CSQLCommand::instance().getSumyRozpisDPHPodlaDanTyp(od, po);
        for (const QVariantMap& r : db.rows(st.sql, st.positional))
            out << QStringLiteral("%1 %2 %3")
                       .arg(r["DanTyp"].toString(), QString::number(r["ZakladDane"].toDouble(), 'f', 2),
                            QString::number(r["SumaDPH"].toDouble(), 'f', 2));
        out.sort();
        return out;
    }
    // The issued invoices of section A.1 of a month's control statement.
    QStringList kontrolnyVykaz(int m)
    {
        const QString od = QDate(2024, m, 1).toString(QStringLiteral("dd.MM.yyyy"));
        const QString po = QDate(2024, m + 1, 1).toString(QStringLiteral("dd.MM.yyyy"));
        const db::Statement st = CSQLCommand::instance().getSelectbTableA12025(od, po);
        QStringList out;
        for (const QVariantMap& r : db.rows(st.sql, st.positional))
            out << r["Cislo"].toString();
        return out;
    }
    // What the issued invoice's postings hold: all, and on the VAT account (any analytic).
    double zauctovanaVydana()
    {
        return db.value(QStringLiteral("SELECT total(Ciastka) FROM tbUctovDennik WHERE FaktKnih = 51 AND Fakt_FK = ?"),
                        {int(FV)})
            .toDouble();
    }
    double dphVydanej()
    {
        return db.value(QStringLiteral("SELECT total(d.Ciastka) FROM tbUctovDennik d JOIN tbUctOsnova o"
                                       " ON o.ID = d.Pr_UctOsn_FK JOIN tbRozpocUcty r ON r.ID = o.RozpUct_FK"
                                       " WHERE d.FaktKnih = 51 AND d.Fakt_FK = ? AND r.SyntUcet = '343'"),
                        {int(FV)})
            .toDouble();
    }
    // The notice of a save that wrote the VAT line the issued invoice lacked.
    static QString oznamDoplnenia(int dennik, const char* cislo)
    {
        return QStringLiteral("information: FaV č. 2024001, Var. symbol 0000000123: Záznam doplnil základ dokladu,"
                              " a tak bol zapísaný aj riadok, ktorý dokladu chýbal: DPH 46.00, MáDať 311/000,"
                              " Dal 343/001, v denníku %1 pod č. %2.")
            .arg(dennik)
            .arg(QString::fromLatin1(cislo));
    }

    // The entries of March that name a document.
    int vMarci()
    {
        return db.value(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE Datum >= '2024-03-01'"
                                       " AND (Fakt_FK IN (?1, ?2) OR Pr_Fakt_FK IN (?1, ?2))"),
                        {int(FV), int(FP)})
            .toInt();
    }

    QString datum_;
    std::unique_ptr<testsupport::MasterYears> master_;
};

const QStringList kVydanaVPriznani{"03 200.00 46.00"};
const QStringList kPrijataVPriznani{"20 100.00 23.00"};

TEST_F(PostingDateReturnTest, ADocumentStaysInTheReturnOfTheMonthItWasFirstPostedIn)
{
    const struct {
        const char* name;
        std::function<void(PostingDateReturnTest&)> februar; // with February open
        std::function<void(PostingDateReturnTest&)> marec;   // then with March open
        QStringList vFebruari, vMarci;                       // the returns' sums afterwards
        int zapisy;                                          // entries saved in March, at least
    } cases[] = {
        {"a correction pair in March in the bank journal",
         [](auto& t) { t.cezKnihu(kVydana, platca(200, 46), {"200"}); },
         [](auto& t) {
             t.vBanke({"311", "602", "FaV", "", "0000000123", "30"});
             t.vBanke({"311", "602", "FaV", "", "0000000123", "-30"});
         },
         kVydanaVPriznani, {}, 2},
        {"an entry of 0.00 in March in another journal",
         [](auto& t) { t.cezKnihu(kPrijata, platca(100, 23), {"100"}); },
         [](auto& t) { t.vBanke({"518", "321", "", "FaP", "123", nullptr}); },
         kPrijataVPriznani, {}, 1},
        {"the rest posted in March through the bank journal",
         [](auto& t) { t.cezKnihu(kVydana, platca(200, 46), {"50"}); },
         [](auto& t) { t.vBanke({"311", "602", "FaV", "", "0000000123", "150"}); },
         kVydanaVPriznani, {}, 1},
        {"the rest posted in March through its book",
         [](auto& t) { t.cezKnihu(kVydana, platca(200, 46), {"50"}); },
         [](auto& t) { t.cezKnihu(kVydana, platca(200, 46), {"150"}); },
         kVydanaVPriznani, {}, 2},
        {"first posted in March",
         [](auto&) {},
         [](auto& t) { t.cezKnihu(kVydana, platca(200, 46), {"200"}); },
         {}, kVydanaVPriznani, 2},
        // A customer overpays in February and gets 20.00 back in March;
        // a supplier sends back what was paid beyond its invoice: money on
        // the other side pays back, it posts nothing.
        {"a refund to the customer in March",
         [](auto& t) {
             t.cezKnihu(kVydana, platca(200, 46), {"200"});
             t.ano();
             t.vBanke({"221", "311", "", "FaV", "0000000123", "266"});
         },
         [](auto& t) { t.vBanke({"311", "221", "FaV", "", "0000000123", "20"}); },
         kVydanaVPriznani, {}, 1},
        {"a refund from the supplier in March",
         [](auto& t) {
             t.cezKnihu(kPrijata, platca(100, 23), {"100"});
             t.ano();
             t.vBanke({"321", "221", "FaP", "", "123", "143"});
         },
         [](auto& t) { t.vBanke({"221", "321", "", "FaP", "123", "20"}); },
         kPrijataVPriznani, {}, 1},
        // An overpayment re-booked to another settlement account (the
        // customer's to 379, the supplier's to a claim on 378) pays it
        // back too.
        {"a customer's overpayment re-booked to 379 in March",
         [](auto& t) {
             t.cezKnihu(kVydana, platca(200, 46), {"200"});
             t.ano();
             t.vBanke({"221", "311", "", "FaV", "0000000123", "296"});
         },
         [](auto& t) { t.vBanke({"311", "379", "FaV", "", "0000000123", "50"}); },
         kVydanaVPriznani, {}, 1},
        // The synthetic account decides, whatever the analytic one: the
        // customer paid to the second bank account 221/001, the overpayment
        // re-booked to the claim 379/100.
        {"a customer's overpayment re-booked to 379/100 in March, paid to 221/001",
         [](auto& t) {
             t.cezKnihu(kVydana, platca(200, 46), {"200"});
             t.ano();
             t.vBanke({"221", "311", "", "FaV", "0000000123", "296", "001", "000"});
         },
         [](auto& t) { t.vBanke({"311", "379", "FaV", "", "0000000123", "50", "000", "100"}); },
         kVydanaVPriznani, {}, 1},
        {"the rest posted in March on the analytic revenue 602/001",
         [](auto& t) { t.cezKnihu(kVydana, platca(200, 46), {"50"}); },
         [](auto& t) { t.vBanke({"311", "602", "FaV", "", "0000000123", "150", "000", "001"}); },
         kVydanaVPriznani, {}, 2},
        {"a supplier's overpayment re-booked to 378 in March",
         [](auto& t) {
             t.cezKnihu(kPrijata, platca(100, 23), {"100"});
             t.ano();
             t.vBanke({"321", "221", "FaP", "", "123", "143"});
         },
         [](auto& t) { t.vBanke({"378", "321", "", "FaP", "123", "20"}); },
         kPrijataVPriznani, {}, 1},
        {"every posting deleted, then posted in March",
         [](auto& t) {
             t.cezKnihu(kVydana, platca(200, 46), {"200"});
             t.vymazatVKnihe(kVydana);
         },
         [](auto& t) { t.cezKnihu(kVydana, platca(200, 46), {"200"}); },
         {}, kVydanaVPriznani, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = NULL"));
        mesiac(2);
        c.februar(*this);
        mesiac(3);
        c.marec(*this);

        EXPECT_EQ(priznanie(2), c.vFebruari);
        EXPECT_EQ(priznanie(3), c.vMarci);
        EXPECT_GE(vMarci(), c.zapisy);
        const QStringList shown = db.takeShown();
        QStringList chyby = shown.filter(QStringLiteral("ErrorBox"));
        if (QString::fromLatin1(c.name).contains(QLatin1String("refund"))
            || QString::fromLatin1(c.name).contains(QLatin1String("re-booked")))
            chyby += shown.filter(QStringLiteral("nad svoju sumu"));
        EXPECT_TRUE(chyby.isEmpty()) << chyby.join(QLatin1Char('\n')).toStdString();
        // What the invoices are paid settles them where they were paid.
        for (const int id : {int(FV), int(FP)})
            EXPECT_LE(db.value(QStringLiteral("SELECT abs(SumSDph - coalesce(Uhrada, 0)) * (coalesce(Uhrada, 0) <> 0)"
                                              " FROM tbKnihFaktur WHERE ID = ?"),
                               {id})
                          .toDouble(),
                      0.005)
                << id;
    }
}

// The invoice posted in February (200.00 and its VAT line 46.00 through its
// book) and filed; then its posting reversed (-200.00, -46.00) and posted
// again (200.00, its VAT line written by the save that completes the base),
// in either order, in February or in March, through its book's journal or
// the bank journal. It stays in February's return and control statement,
// and March's declare nothing of it.
TEST_F(PostingDateReturnTest, AReversalAndANewPostingKeepTheDocumentInTheMonthItWasDeclared)
{
    struct Case {
        const char* name;
        bool stornoPrve;
        int mesiac;
        int dennik;
    };
    const Case cases[] = {
        {"storno first, March, book", true, 3, 51},   {"storno first, March, bank", true, 3, kBanka},
        {"storno last, March, book", false, 3, 51},   {"storno last, March, bank", false, 3, kBanka},
        {"storno first, February, book", true, 2, 51}, {"storno first, February, bank", true, 2, kBanka},
        {"storno last, February, book", false, 2, 51}, {"storno last, February, bank", false, 2, kBanka},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = NULL"));
        mesiac(2);
        cezKnihu(kVydana, platca(200, 46), {"200"});
        ASSERT_EQ(kontrolnyVykaz(2), QStringList{QStringLiteral("2024001")});
        mesiac(c.mesiac);
        const auto storno = [&] {
            vDenniku(c.dennik, {"311", "602", "FaV", "", "0000000123", "-200"});
            vDenniku(c.dennik, {"311", "343", "FaV", "", "0000000123", "-46"}, "001");
        };
        if (c.stornoPrve)
            storno();
        vDenniku(c.dennik, {"311", "602", "FaV", "", "0000000123", "200"});
        if (!c.stornoPrve)
            storno();

        // Reversed first, the posting again completes the base: its save
        // writes the VAT line, the sixth entry, and names it. Posted again
        // first, the VAT line of February was still there; the reversal of
        // that line is the user's own VAT work, and the invoice lacks its
        // VAT until "Zaúčtovať" finishes it.
        const int zapisy = c.stornoPrve ? 6 : 5;
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE Fakt_FK = ?"), {int(FV)}).toInt(),
                  zapisy);
        EXPECT_DOUBLE_EQ(zauctovanaVydana(), c.stornoPrve ? 246 : 200);
        EXPECT_DOUBLE_EQ(dphVydanej(), c.stornoPrve ? 46 : 0);
        EXPECT_EQ(priznanie(2), kVydanaVPriznani);
        EXPECT_EQ(priznanie(3), QStringList());
        EXPECT_EQ(kontrolnyVykaz(2), QStringList{QStringLiteral("2024001")});
        EXPECT_EQ(kontrolnyVykaz(3), QStringList());
        const QStringList shown = db.takeShown();
        const QStringList chyby = shown.filter(QStringLiteral("ErrorBox"));
        EXPECT_TRUE(chyby.isEmpty()) << chyby.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(shown.filter(QStringLiteral("Záznam doplnil")),
                  c.stornoPrve ? QStringList{oznamDoplnenia(c.dennik, c.dennik == 51 ? "2024001" : "1")}
                               : QStringList());
    }
}

// A VAT line on any analytic account of the VAT account is the invoice's
// VAT, and an entry on the VAT account itself is the user's own VAT work.
// The issued invoice (200.00 + 46.00) is posted in February; in March its
// VAT is moved from 343/001 (the account the settings name) to 343/002, in
// either order, in the bank journal or its book's journal opened from the
// list of journals, and a correction +30.00 / -30.00 follows. Nothing is
// written that nobody typed: the invoice stays posted 246.00, 343 holds
// 46.00 of it, as February declared. Only an entry posting its base
// completes a VAT line it lacks, and its save names the line it wrote.
TEST_F(PostingDateReturnTest, VatMovedToAnotherAnalyticAccountIsNoMissingVat)
{
    using Krok = std::function<void(PostingDateReturnTest&)>;
    const auto vDenniku = [](int dennik, const char* ciastka, const char* au, const char* su = "343") {
        return Krok([=](PostingDateReturnTest& t) {
            t.vDenniku(dennik, {"311", su, "FaV", "", "0000000123", ciastka}, au);
        });
    };
    const auto korekcia = [](PostingDateReturnTest& t) {
        t.vBanke({"311", "602", "FaV", "", "0000000123", "30"});
        t.vBanke({"311", "602", "FaV", "", "0000000123", "-30"});
    };
    const auto cezKnihu = [](PostingDateReturnTest& t) { t.cezKnihu(kVydana, platca(200, 46), {"200"}); };
    const struct {
        const char* name;
        QList<Krok> februar;
        QList<Krok> marec;
        int zapisyVMarci; // entries of March naming the invoice
        double zauctovane; // what its postings hold afterwards
        double dph;        // of it on 343
        QStringList oznamy;
    } cases[] = {
        {"moved in the bank journal, reversal first", {cezKnihu},
         {vDenniku(kBanka, "-46", "001"), vDenniku(kBanka, "46", "002"), korekcia}, 4, 246, 46, {}},
        {"moved in the bank journal, new line first", {cezKnihu},
         {vDenniku(kBanka, "46", "002"), vDenniku(kBanka, "-46", "001"), korekcia}, 4, 246, 46, {}},
        {"moved in the book's journal, reversal first", {cezKnihu},
         {vDenniku(51, "-46", "001"), vDenniku(51, "46", "002"), korekcia}, 4, 246, 46, {}},
        {"moved in the book's journal, new line first", {cezKnihu},
         {vDenniku(51, "46", "002"), vDenniku(51, "-46", "001"), korekcia}, 4, 246, 46, {}},
        {"February's VAT line on 343/002, a correction in March",
         {vDenniku(51, "46", "002"), vDenniku(51, "200", "000", "602")}, {korekcia}, 2, 246, 46, {}},
        // The VAT line reversed alone: the invoice lacks it, and the next
        // entry that posts its base writes it and says so.
        {"the VAT line reversed, then a correction of the base", {cezKnihu},
         {vDenniku(kBanka, "-46", "001"), korekcia}, 4, 246, 46, {oznamDoplnenia(kBanka, "1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = NULL"));
        mesiac(2);
        for (const Krok& k : c.februar)
            k(*this);
        ASSERT_DOUBLE_EQ(zauctovanaVydana(), 246);
        db.takeShown();
        mesiac(3);
        for (const Krok& k : c.marec)
            k(*this);

        EXPECT_EQ(vMarci(), c.zapisyVMarci);
        EXPECT_DOUBLE_EQ(zauctovanaVydana(), c.zauctovane);
        EXPECT_DOUBLE_EQ(dphVydanej(), c.dph);
        EXPECT_EQ(priznanie(2), kVydanaVPriznani);
        EXPECT_EQ(priznanie(3), QStringList());
        const QStringList shown = db.takeShown();
        EXPECT_EQ(shown.filter(QStringLiteral("Záznam doplnil")), c.oznamy);
        const QStringList chyby = shown.filter(QStringLiteral("ErrorBox"));
        EXPECT_TRUE(chyby.isEmpty()) << chyby.join(QLatin1Char('\n')).toStdString();
    }
}

// The invoice posted whole in February (200.00 and its VAT line 46.00) and
// declared; in March bank entries reverse it and post it again in several
// orders. A save that leaves its base posted whole and its VAT line shorter
// than before says so, as a save that posts it over its total does; one
// that leaves it as short as it was, or its base short too, says nothing.
TEST_F(PostingDateReturnTest, ASaveThatLeavesTheInvoiceShortOfItsVatSaysSo)
{
    const Zapis zaklad{"311", "602", "FaV", "", "0000000123", "200"};
    const Zapis stornoZakladu{"311", "602", "FaV", "", "0000000123", "-200"};
    const Zapis stornoDph{"311", "343", "FaV", "", "0000000123", "-46", "000", "001"};
    const Zapis dphNa002{"311", "343", "FaV", "", "0000000123", "46", "000", "002"};
    const QString kratka = QStringLiteral(
        "warning: FaV č. 2024001, Var. symbol 0000000123: Záznam je uložený, doklad má však zaúčtovaný celý základ"
        " a chýba mu: DPH 46.00 (Suma dokladu: 246.00 Zaúčtované: 200.00). Príkaz „Zaúčtovať“ (Z) v jeho zozname"
        " to doplní; ak doklad stornujete, stornujte aj jeho základ.");
    const struct {
        const char* name;
        QList<Zapis> marec;
        int varovanie; // the step whose save says so; -1 none
    } cases[] = {
        {"the VAT line reversed after the posting again", {zaklad, stornoZakladu, stornoDph}, 2},
        {"reversed whole, its VAT line first", {stornoDph, stornoZakladu}, 0},
        {"reversed whole, its base first", {stornoZakladu, stornoDph}, -1},
        {"its VAT moved to 343/002, the new line first", {dphNa002, stornoDph}, -1},
        {"its VAT moved to 343/002, the reversal first", {stornoDph, dphNa002}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = NULL"));
        mesiac(2);
        cezKnihu(kVydana, platca(200, 46), {"200"});
        mesiac(3);
        db.takeShown();
        for (qsizetype i = 0; i < c.marec.size(); ++i) {
            vBanke(c.marec.at(i));
            const QStringList shown = db.takeShown();
            EXPECT_TRUE(shown.filter(QStringLiteral("ErrorBox")).isEmpty()) << i;
            EXPECT_EQ(shown.filter(QStringLiteral("chýba mu")), i == c.varovanie ? QStringList{kratka} : QStringList())
                << i;
        }
        EXPECT_EQ(priznanie(2), kVydanaVPriznani);
        EXPECT_EQ(priznanie(3), QStringList());
    }
}

// The VAT line reversed after the invoice was posted again leaves it short
// of its VAT in March, while February declared it. "Zaúčtovať" (Z) of its
// list opens its posting with its own date, 20.02.2024, of a month before
// the open one: the editor proposes a date of the open month and the VAT
// line it lacks (311/000 against 343/001, 46.00), and its save as proposed
// writes that line in March; the posting date and both returns stay. A date of February typed instead is refused, and the box
// says what to do. Unposted, the invoice's own date is proposed (its first
// posting decides its period), and its refusal says what to do too.
TEST_F(PostingDateReturnTest, PostingFromItsListFinishesAnInvoiceShortOfItsVatInTheOpenMonth)
{
    const QString menu = QStringLiteral(" („Parametre“ / „Základné nastavenia“, „Účtovné obdobie“)");
    const auto box = [](const QString& sprava) {
        return QStringLiteral("ErrorBox: ") + errorBoxText(sprava, QStringLiteral("028"));
    };
    // Z: the first editor notes its proposal and is saved with the dates
    // given in turn, with the base's accounts typed or as proposed; any
    // next one is closed unsaved.
    const auto zauctovat = [this](QStringList* navrh, QStringList datumy, QStringList* odmietnutia, bool zaklad) {
        answerDialog([=, this](QDialog& d) {
            auto& e = dynamic_cast<TFAddEditUctKniha&>(d);
            testsupport::showActive(&e);
            *navrh << e.Edit_Datum->text() << e.Edit_Ciastka->text();
            if (zaklad)
                journaltest::ucty(e, "311", "602");
            else
                *navrh << e.Edit_SU->text() + QLatin1Char('/') + e.Edit_AU->text() << e.Edit_SUPrt->text()
                        + QLatin1Char('/') + e.Edit_AUPrt->text();
            for (const QString& datum : datumy) {
                if (!datum.isEmpty())
                    e.Edit_Datum->setText(datum);
                e.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
                const bool ulozene = journaltest::ulozit(e);
                *odmietnutia << db.takeShown().filter(QStringLiteral("ErrorBox"));
                if (ulozene)
                    break;
            }
        });
        answerDialog([](QDialog& d) { d.reject(); });
        PostingDriver driver;
        driver.post(kVydana, platca(200, 46));
        db.messages().service().clearQueues();
    };

    mesiac(2);
    cezKnihu(kVydana, platca(200, 46), {"200"});
    mesiac(3);
    vBanke({"311", "602", "FaV", "", "0000000123", "200"});
    vBanke({"311", "602", "FaV", "", "0000000123", "-200"});
    vBanke({"311", "343", "FaV", "", "0000000123", "-46", "000", "001"});
    ASSERT_DOUBLE_EQ(dphVydanej(), 0);
    db.takeShown();

    QStringList navrh;
    QStringList odmietnutia;
    zauctovat(&navrh, {QStringLiteral("20.02.2024"), QStringLiteral("10.03.2024")}, &odmietnutia, false);
    EXPECT_EQ(navrh, (QStringList{"10.03.2024", "46.00", "311/000", "343/001"}));
    EXPECT_EQ(odmietnutia,
              QStringList{box(ui::formTexts().errorText(29)
                              + QStringLiteral(" 3.2024!! Doklad je zaúčtovaný od 10.02.2024: zvyšok zaúčtujte s"
                                               " dátumom otvoreného mesiaca 3.2024 (dátum zaúčtovania dokladu sa"
                                               " nezmení), alebo otvorte mesiac 2.2024")
                              + menu + QStringLiteral(" a zaúčtujte ho v ňom."))});
    EXPECT_DOUBLE_EQ(zauctovanaVydana(), 246);
    EXPECT_DOUBLE_EQ(dphVydanej(), 46);
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(Datum || ' ' || Ciastka, '|') FROM tbUctovDennik"
                                      " WHERE Dennik_FK = 51 AND Datum >= '2024-03-01'"))
                  .toString(),
              QStringLiteral("2024-03-10 46.0"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT DatumZauct FROM tbKnihFaktur WHERE ID = ?"), {int(FV)}).toString(),
              QStringLiteral("2024-02-10"));
    EXPECT_EQ(priznanie(2), kVydanaVPriznani);
    EXPECT_EQ(priznanie(3), QStringList());
    EXPECT_EQ(kontrolnyVykaz(3), QStringList());

    // Unposted, with March open.
    db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = NULL"));
    navrh.clear();
    odmietnutia.clear();
    zauctovat(&navrh, {QString()}, &odmietnutia, true);
    EXPECT_EQ(navrh, (QStringList{"20.02.2024", "200.00"}));
    EXPECT_EQ(odmietnutia,
              QStringList{box(ui::formTexts().errorText(29)
                              + QStringLiteral(" 3.2024!! Zaúčtujte doklad s dátumom otvoreného mesiaca 3.2024 (stane"
                                               " sa jeho dátumom zaúčtovania), alebo otvorte mesiac 2.2024")
                              + menu + QStringLiteral(" a zaúčtujte ho v ňom."))});
    EXPECT_EQ(zauctovanaVydana(), 0);
}

// A storno typed in the book's journal opened from the list of journals, of
// the issued invoice posted whole in February through its book: under
// another "Číslo" it is refused, and the box says what to type, the number
// the invoice's entries of that journal carry; under that number it is
// saved, and the invoice stays declared in February.
TEST_F(PostingDateReturnTest, AStornoInTheBooksJournalIsSavedUnderTheNumberItsEntriesCarry)
{
    mesiac(2);
    cezKnihu(kVydana, platca(200, 46), {"200"});
    mesiac(3);
    db.takeShown();
    const QString odmietnutie = QStringLiteral(
        "FaV č. 2024001, Var. symbol 0000000123: Faktúra je v tomto denníku už zaúčtovaná pod číslom 2024001."
        " Každý ďalší zápis k nej, aj jej storno, uložte s „Číslo“ 2024001.");
    const QString datum = datum_;
    const auto storno = [&](const char* su, const char* au, const char* ciastka) {
        QStringList pocas;
        bool prvyUlozeny = true;
        answerDialog([&](QDialog& d) {
            auto& e = dynamic_cast<TFAddEditUctKniha&>(d);
            testsupport::showActive(&e);
            e.Edit_Cislo->setText(QStringLiteral("1"));
            e.Edit_Datum->setText(datum);
            testsupport::leaveEdit(e.Edit_SU, QStringLiteral("311"), e.Edit_AU);
            testsupport::leaveEdit(e.Edit_AU, QStringLiteral("000"), e.Edit_Popis);
            testsupport::leaveEdit(e.Edit_SUPrt, QString::fromLatin1(su), e.Edit_AUPrt);
            testsupport::leaveEdit(e.Edit_AUPrt, QString::fromLatin1(au), e.Edit_Popis);
            testsupport::leaveEdit(e.Edit_FaktKniha, QStringLiteral("FaV"), e.Edit_VarSymb);
            testsupport::leaveEdit(e.Edit_VarSymb, QStringLiteral("0000000123"), e.Edit_Ciastka);
            e.Edit_Ciastka->setText(QString::fromLatin1(ciastka));
            e.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
            prvyUlozeny = journaltest::ulozit(e);
            pocas = db.takeShown().filter(QStringLiteral("ErrorBox"));
            e.Edit_Cislo->setText(QStringLiteral("2024001"));
            e.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
            EXPECT_TRUE(journaltest::ulozit(e));
        });
        TFUctKniha form;
        form.setFromDennikFK(51, QStringLiteral("Vystavené faktúry"), QStringLiteral("TFZoznamFaktPoklUctDen"));
        form.BitBtn_Pridat->click();
        db.messages().service().clearQueues();
        EXPECT_FALSE(prvyUlozeny);
        // Named when the symbol is left and again by the save.
        ASSERT_FALSE(pocas.isEmpty());
        for (const QString& box : pocas)
            EXPECT_EQ(box, QStringLiteral("ErrorBox: ") + errorBoxText(odmietnutie, QStringLiteral("044")));
    };
    storno("602", "000", "-200");
    storno("343", "001", "-46");

    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(Cislo || ' ' || Ciastka, '|') FROM tbUctovDennik"
                                      " WHERE Fakt_FK = ? AND Datum >= '2024-03-01'"),
                       {int(FV)})
                  .toString(),
              QStringLiteral("2024001 -200.0|2024001 -46.0"));
    EXPECT_DOUBLE_EQ(zauctovanaVydana(), 0);
    EXPECT_EQ(priznanie(2), kVydanaVPriznani);
    EXPECT_EQ(priznanie(3), QStringList());
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

} // namespace
