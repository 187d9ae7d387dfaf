// A new entry that posts a document outside the journal opened to post it
// (the book's journal opened from the list of journals, a bank journal):
// what its typed "Var. symbol" proposes, following the other side's account,
// and the VAT lines its save writes once it completes the document's base.
#include "TFAddEditUctKniha.h"

#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "JournalTestSupport.h"
#include "TFUctKniha.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Chart rows (ID = tbRozpocUcty ID); 343/000 and 343/001 are the VAT accounts.
enum Ucet { U311 = 1, U321, U518, U602, U343000, U343001 };

enum Doklad {
    F51 = 11, // issued invoice 2024001, symbol 0000000123: 200.00 + 46.00
    F50 = 12, // foreign received invoice 12, symbol 777: 100.00, 23.00 self-assessed
};

constexpr int kBanka = 21;

class EntryPostingVatLinesTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2023, 2024);
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setClock([] { return QDate(2024, 1, 15); });
        gv.setIsPlatcaDPH(true);
        gv.setGlobalZauctovZakladDane(0);
        journaltest::vlozitUcty(db, {{U311, "311"}, {U321, "321"}, {U518, "518"}, {U602, "602"}});
        for (const auto& [id, au] : {std::pair{int(U343000), "000"}, std::pair{int(U343001), "001"}}) {
            db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, '343', ?)"),
                    {id, QString::fromLatin1(au)});
            db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (?, ?, 'DPH', 'P')"),
                    {id, id});
        }
        faktura(F51, 51, "2024001", "0000000123", 200, 46, 0, "03");
        faktura(F50, 50, "12", "777", 100, 23, 1, "07");
        db.takeShown();
    }
    void TearDown() override
    {
        db.messages().service().clearQueues();
        master_.reset();
    }

    // The invoice and its one breakdown row; a foreign one owes its VAT to
    // the state, not to the supplier.
    void faktura(int id, int kniha, const char* cislo, const char* varSymb, double zaklad, double dph,
                 int zahranicne, const char* typ)
    {
        const double suma = zahranicne ? zaklad : zaklad + dph;
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumVystav,"
                               " DatumZaknihovania, SumSDph, SumBezDph, SumaDph, Storno, Zalohova, OldYear,"
                               " Zahranicne) VALUES (?, ?, ?, ?, '2024-01-10', '2024-01-10', ?, ?, ?, 0, 0, 0, ?)"),
                {id, kniha, QString::fromLatin1(cislo), QString::fromLatin1(varSymb), suma, zaklad, suma - zaklad,
                 zahranicne});
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane,"
                               " SumaDPH, SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan)"
                               " VALUES (?, ?, ?, 'Tovar', ?, 23, ?, 1, ?, 0, 0)"),
                {id, kniha, id, zaklad, dph, QString::fromLatin1(typ)});
    }

    using Zaznam = journaltest::Zaznam;
    void zaznam(const Zaznam& z) { journaltest::vlozitZaznam(db, z); }

    // A journal's rows in the order written: "Číslo MáDať Dal ciastka links".
    QStringList riadky(int dennik) { return journaltest::riadkyDennika(db, dennik, true); }

    // Left by a click on the target.
    static void opustit(QLineEdit* from, const QString& text, QWidget* to) { testsupport::leaveEdit(from, text, to); }
    // An account typed and its analytic number left by Tab.
    static void ucet(QLineEdit* su, QLineEdit* au, const char* synt, const char* anal, QWidget* dalej)
    {
        opustit(su, QString::fromLatin1(synt), au);
        au->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        au->setText(QString::fromLatin1(anal));
        dalej->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    // The document typed on the side its book posts it: the issued invoice
    // on the debit side, the received one on the credit side.
    static void vydana(TFAddEditUctKniha& d)
    {
        ucet(d.Edit_SU, d.Edit_AU, "311", "000", d.Edit_Popis);
        opustit(d.Edit_FaktKniha, QStringLiteral("FaV"), d.Edit_VarSymb);
        opustit(d.Edit_VarSymb, QStringLiteral("123"), d.Edit_Ciastka);
    }
    static void prijata(TFAddEditUctKniha& d)
    {
        ucet(d.Edit_SUPrt, d.Edit_AUPrt, "321", "000", d.Edit_Popis);
        opustit(d.Edit_PrFaktKniha, QStringLiteral("FaP"), d.Edit_PrVarSymb);
        opustit(d.Edit_PrVarSymb, QStringLiteral("777"), d.Edit_Ciastka);
    }
    QString zobrazene() { return db.takeShown().join(QLatin1Char('|')); }

    std::unique_ptr<testsupport::MasterYears> master_;
};

// ---- the lines written -----------------------------------------------------------------------

// "Pridať" in the invoice book's journal opened from the list of journals,
// and an entry of a bank journal, each completing a base posted in part:
// the VAT line by book goes with the entry in its journal, the foreign
// invoice's self-assessment into its book's journal under its number; a
// second entry finds nothing missing and writes no second line.
TEST_F(EntryPostingVatLinesTest, TheEntryThatCompletesTheBaseWritesWhatTheVatLinesLack)
{
    const struct {
        const char* name;
        int dennik;        // the journal the list opens
        Zaznam pred;       // posted before
        bool prijataFakt;  // the foreign received invoice, else the issued one
        const char* navrh; // proposed on leaving the symbol
        int knihaRiadku;   // the journal of the VAT line
        QStringList riadky; // that journal's rows afterwards
        const char* oznam;  // what the save says of the line it wrote
    } cases[] = {
        {"Pridať in the book's journal from the list of journals", 51,
         {1, 51, 2024001, "2024-01-12", U311, U602, 51, F51, 0, 0, 120, 51}, false, "80.00", 51,
         {"2024001 311/000 602/000 120.00 51:11 0:0", "2024001 311/000 602/000 80.00 51:11 0:0",
          "2024001 311/000 343/001 46.00 51:11 0:0"},
         "FaV č. 2024001, Var. symbol 0000000123: Záznam doplnil základ dokladu, a tak bol zapísaný aj riadok, ktorý"
         " dokladu chýbal: DPH 46.00, MáDať 311/000, Dal 343/001, v denníku 51 pod č. 2024001."},
        {"an entry of a bank journal", kBanka,
         {1, kBanka, 3, "2024-01-12", U311, U602, 51, F51, 0, 0, 120, QVariant()}, false, "80.00", kBanka,
         {"3 311/000 602/000 120.00 51:11 0:0", "7 311/000 602/000 80.00 51:11 0:0",
          "7 311/000 343/001 46.00 51:11 0:0"},
         "FaV č. 2024001, Var. symbol 0000000123: Záznam doplnil základ dokladu, a tak bol zapísaný aj riadok, ktorý"
         " dokladu chýbal: DPH 46.00, MáDať 311/000, Dal 343/001, v denníku 21 pod č. 7."},
        {"a foreign invoice completed in a bank journal", kBanka,
         {1, kBanka, 3, "2024-01-12", U518, U321, 0, 0, 50, F50, 60, QVariant()}, true, "40.00", 50,
         {"12 343/000 343/001 23.00 0:0 0:0"},
         "FaP č. 12, Var. symbol 777: Záznam doplnil základ dokladu, a tak bol zapísaný aj riadok, ktorý dokladu"
         " chýbal: samozdanenie 23.00, MáDať 343/000, Dal 343/001, v denníku 50 pod č. 12."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        zaznam(c.pred);
        auto form = std::make_unique<TFUctKniha>();
        form->setFromDennikFK(c.dennik, QStringLiteral("Denník"), QStringLiteral("TFZoznamFaktPoklUctDen"));
        QStringList navrhy;
        const auto novy = [&](const char* ciastka) {
            testsupport::answerDialog([&navrhy, &c, ciastka](QDialog& dlg) {
                auto& d = dynamic_cast<TFAddEditUctKniha&>(dlg);
                testsupport::showActive(&d);
                // Through its book an invoice's entries carry its number.
                d.Edit_Cislo->setText(c.dennik == 51 ? QStringLiteral("2024001") : QStringLiteral("7"));
                if (c.prijataFakt) {
                    ucet(d.Edit_SU, d.Edit_AU, "518", "000", d.Edit_Popis);
                    prijata(d);
                } else {
                    vydana(d);
                    ucet(d.Edit_SUPrt, d.Edit_AUPrt, "602", "000", d.Edit_Ciastka);
                }
                navrhy << d.Edit_Ciastka->text();
                if (ciastka)
                    d.Edit_Ciastka->setText(QString::fromLatin1(ciastka));
                d.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
                EXPECT_TRUE(journaltest::ulozit(d));
            });
            form->BitBtn_Pridat->click();
        };
        novy(nullptr);
        const QStringList shown = db.takeShown();
        ASSERT_EQ(navrhy, QStringList{QString::fromLatin1(c.navrh)}) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(riadky(c.knihaRiadku), c.riadky);
        EXPECT_EQ(shown.filter(QStringLiteral("Záznam doplnil")),
                  QStringList{QStringLiteral("information: ") + QString::fromUtf8(c.oznam)});
        EXPECT_TRUE(shown.filter(QStringLiteral("ErrorBox")).isEmpty());

        // Posted whole: the next entry proposes nothing and writes no line.
        novy("5");
        EXPECT_EQ(navrhy.value(1), QStringLiteral("0.00"));
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tbUctovDennik d JOIN tbUctOsnova o"
                                          " ON o.ID = d.Pr_UctOsn_FK WHERE o.RozpUct_FK = ?"),
                           {int(U343001)})
                      .toInt(),
                  1);
        const QStringList potom = db.takeShown();
        EXPECT_TRUE(potom.filter(QStringLiteral("ErrorBox")).isEmpty());
        EXPECT_TRUE(potom.filter(QStringLiteral("Záznam doplnil")).isEmpty());
        db.messages().service().clearQueues();
    }
}

// A bank entry posting 120.00 of the issued invoice's base of 200.00 edited
// to 200.00: an edited entry writes no VAT line, so its save names the
// invoice, the VAT it still lacks and "Zaúčtovať" (Z) of its list, which
// finishes it. An edit that leaves the base short, or one of an entry whose
// document had its base already, says nothing.
TEST_F(EntryPostingVatLinesTest, AnEditedEntryThatCompletesTheBaseSaysWhatVatTheDocumentLacks)
{
    const QString oznam = QStringLiteral(
        "warning: FaV č. 2024001, Var. symbol 0000000123: Záznam je uložený a doplnil základ dokladu, opravený záznam"
        " však riadky DPH nezapisuje. Dokladu chýba: DPH 46.00. Dokončite ho príkazom „Zaúčtovať“ (Z) v jeho"
        " zozname.");
    const struct {
        const char* name;
        const char* ciastka;
        bool oznam;
    } cases[] = {
        {"still short", "150", false},
        {"the base completed", "200", true},
        {"the base complete before", "210", false},
    };
    zaznam({1, kBanka, 3, "2024-01-12", U311, U602, 51, F51, 0, 0, 120, QVariant()});
    auto form = std::make_unique<TFUctKniha>();
    form->setFromDennikFK(kBanka, QStringLiteral("Banka"), QStringLiteral("TFZoznamFaktPoklUctDen"));
    db.takeShown();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(form->locate(QStringLiteral("ID"), 1));
        testsupport::answerDialog([&c](QDialog& dlg) {
            auto& d = dynamic_cast<TFAddEditUctKniha&>(dlg);
            testsupport::showActive(&d);
            d.Edit_Ciastka->setText(QString::fromLatin1(c.ciastka));
            d.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
            EXPECT_TRUE(journaltest::ulozit(d));
        });
        form->BitBtn_Edit->click();
        EXPECT_EQ(riadky(kBanka), QStringList{QStringLiteral("3 311/000 602/000 %1.00 51:11 0:0")
                                                  .arg(QString::fromLatin1(c.ciastka))});
        const QStringList shown = db.takeShown();
        EXPECT_EQ(shown.filter(QStringLiteral("Dokladu chýba")), c.oznam ? QStringList{oznam} : QStringList())
            << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(shown.filter(QStringLiteral("ErrorBox")).isEmpty());
        db.messages().service().clearQueues();
    }
}

// ---- the proposal --------------------------------------------------------------------------------

// The typed symbol proposes for the line the entry is: against the output
// VAT account, on any of its analytic accounts, what the issued invoice's
// VAT line lacks (26.00 of 46.00),
// against any other account what its base lacks (80.00); the proposal
// follows the other side's account as it changes, while the amount shows it.
TEST_F(EntryPostingVatLinesTest, TheProposalFollowsTheOtherSideToTheVatLine)
{
    zaznam({1, kBanka, 3, "2024-01-12", U311, U602, 51, F51, 0, 0, 120, QVariant()});
    zaznam({2, kBanka, 4, "2024-01-12", U311, U343001, 51, F51, 0, 0, 20, QVariant()});
    TFAddEditUctKniha d(nullptr);
    d.setID(-1, kBanka, QStringLiteral("TFUctKniha"), QStringLiteral("7"), QStringLiteral("15.01.2024"));
    testsupport::showActive(&d);
    vydana(d);
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("80.00"));
    ucet(d.Edit_SUPrt, d.Edit_AUPrt, "343", "001", d.Edit_Ciastka);
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("26.00"));
    // Any analytic account of the VAT account is the VAT line.
    ucet(d.Edit_SUPrt, d.Edit_AUPrt, "343", "000", d.Edit_Ciastka);
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("26.00"));
    ucet(d.Edit_SUPrt, d.Edit_AUPrt, "602", "000", d.Edit_Ciastka);
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("80.00"));
    // An amount the user typed stays.
    opustit(d.Edit_Ciastka, QStringLiteral("50"), d.Edit_Popis);
    ucet(d.Edit_SUPrt, d.Edit_AUPrt, "343", "001", d.Edit_Ciastka);
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("50.00"));

    // The other side given first: the symbol proposes the VAT line at once.
    TFAddEditUctKniha e(nullptr);
    e.setID(-1, kBanka, QStringLiteral("TFUctKniha"), QStringLiteral("8"), QStringLiteral("15.01.2024"));
    testsupport::showActive(&e);
    ucet(e.Edit_SUPrt, e.Edit_AUPrt, "343", "001", e.Edit_Popis);
    vydana(e);
    EXPECT_EQ(e.Edit_Ciastka->text(), QStringLiteral("26.00"));
    e.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(journaltest::ulozit(e)) << zobrazene().toStdString();
    // The VAT line, with the base still short: nothing else is written.
    EXPECT_EQ(riadky(kBanka), (QStringList{"3 311/000 602/000 120.00 51:11 0:0", "4 311/000 343/001 20.00 51:11 0:0",
                                           "8 311/000 343/001 26.00 51:11 0:0"}));
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

} // namespace
