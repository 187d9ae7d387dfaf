// What follows a save of a received invoice: the values handed to the
// journal (reset before every hand-off, VAT only for a payer, the flags as
// the breakdown rows stand), the journal's posting loop and the posting date
// read back, the variable symbol rewritten in the journal inside the save's
// transaction, and the offer of the liquidation sheet.
#include "TFAddEditKnihaFaktur.h"

#include "../../journal/tests/JournalTestSupport.h"
#include "../../journal/tests/PostingDriver.h"

#include "DbConnection.h"
#include "ErrorTextU.h"
#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "SettingsU.h"
#include "TFUctKniha.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>

// Kept outside the namespace of the tests: googletest looks for it in the namespace of QString,
// which is the global one.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace addeditknihafakturposting {

// The supplier inserted in SetUp; the invoices written by otvorit() refer to it.
constexpr int kPartner = 7;

// Chart rows (ID = tbRozpocUcty ID).
enum Ucet { U321 = 1, U343, U518 };

// One breakdown row of an invoice. The amounts are texts because the work table takes them as
// such; otvorit() turns them into numbers for the stored table.
struct Riadok {
    int id;
    const char* zaklad;
    const char* dph;
    const char* typ;
    bool pdp = false;
    bool odpDan = false;
};

// What the journal found in CGlobalVar when it opened.
struct Odovzdanie {
    // The defaults are zeros and false, so a plain Odovzdanie{} means that nothing was handed
    // over. The test of an invoice without rows compares with it.
    double zaklad = 0;
    double dph = 0;
    double pdp = 0;
    double odpDan = 0;
    double priZauct = 0;
    bool zahranicna = false;
    bool prenesena = false;
    bool odpocet = false;

    // Amounts to the cent's fraction: they come rounded from long doubles.
    bool operator==(const Odovzdanie& o) const
    {
        // The limit is far below a cent, so it forgives the noise of the conversion but not a
        // difference of 0.01.
        const auto rovnake = [](double a, double b) { return std::abs(a - b) < 1e-9; };
        return rovnake(zaklad, o.zaklad) && rovnake(dph, o.dph) && rovnake(pdp, o.pdp) && rovnake(odpDan, o.odpDan)
            && rovnake(priZauct, o.priZauct) && zahranicna == o.zahranicna && prenesena == o.prenesena
            && odpocet == o.odpocet;
    }
};

void PrintTo(const Odovzdanie& o, std::ostream* os)
{
    *os << "{zaklad " << o.zaklad << ", dph " << o.dph << ", pdp " << o.pdp << ", odpDan " << o.odpDan
        << ", priZauct " << o.priZauct << ", zahranicna " << o.zahranicna << ", prenesena " << o.prenesena
        << ", odpocet " << o.odpocet << "}";
}

// Has to be called while the journal is open, as the values are shared and the next document
// overwrites them. The getters fill the struct by position: two of them swapped would still
// compile and mix up the amounts.
Odovzdanie zCGlobalVar()
{
    const CGlobalVar& gv = CGlobalVar::instance();
    return {gv.getGlobalZakladDane(), gv.getGlobalSumaDPH(),     gv.getGlobalSumaDphPdp(),
            gv.getGloSumOdpDan(),     gv.getGloSumDphPriZaUct(), gv.getFaktZozahranicica(),
            gv.getFaktPrenesDanPov(), gv.getIsOdpDan()};
}

// A test prepares an invoice with nova() or otvorit(), queues an answer for each dialog it
// expects, and presses save with ulozit(). The journal opens inside that click, so the queued
// answers run before ulozit() returns, and the database is looked at afterwards.
class AddEditKnihaFakturPostingTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // Held by a pointer so that a test can replace the years with others.
        master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2024, 2025);
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setUctovanyRok(QStringLiteral("2025"));
        gv.setUctovanyMesiac(QStringLiteral("3"));
        gv.setUctovanyMesiacID(3);
        // The clock stands still in the open month, so the results do not depend on the day of the
        // run. The invoices are dated the 10th, which also keeps their dates apart from today's.
        gv.setClock([] { return QDate(2025, 3, 15); });
        gv.setIsPlatcaDPH(true);
        gv.setGlobalZauctovZakladDane(0);
        // The comparison gives 1 for March and 0 for the other months, so one statement opens one
        // month and closes the rest.
        db.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 3)"));
        // The number 11223344 is the one nova() types into the editor, which is how a new invoice
        // finds this supplier.
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, IsPlatDph) VALUES (?, 'Dodávateľ', '11223344', 1)"),
                {kPartner});
        journaltest::vlozitUcty(db, {{U321, "321"}, {U343, "343"}, {U518, "518"}});
        posting::PostingDriver::ensureJournal(50, QStringLiteral("Prijaté faktúry-FaP"));
        // Messages shown during the preparation are thrown away, since several tests expect that
        // nothing was shown.
        db.takeShown();
    }
    void TearDown() override
    {
        // An answer left over from a failed test would otherwise be given to the first dialog of
        // the next one.
        db.messages().service().clearQueues();
        // The openers are kept in a singleton, and the one set by the liquidation sheet test
        // refers to a local list. It must not stay there after the test.
        ui::FormOpeners::instance().remove(QStringLiteral("TFTlacoveZostavy"));
        ui::FormOpeners::instance().remove(ui::printNeed(QStringLiteral("PrijataFaktura")));
        master_.reset();
    }

    void riadok(const Riadok& r, int kniha = 50)
    {
        // The name of the work table is read at each call. nova() therefore sets up the editor
        // first and adds the rows after it.
        const QString tabulka = CGlobalVar::instance().getTempZoznamRozpisDPHAdsTableName();
        // The rows belong to invoice -1, the one not saved yet. The rate is 20 in each of them
        // whatever the VAT is: a row of 100.00 with 23.00 counts with its 23.00. The table name
        // cannot be bound as a value, so it is quoted into the statement.
        db.exec(QStringLiteral("INSERT INTO temp.%1 (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH,"
                               " SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan) VALUES (?, ?, -1, ?, 20, ?, 1, ?, ?, ?)")
                    .arg(db::quoteIdentifier(tabulka)),
                {r.id, kniha, QString::fromLatin1(r.zaklad), QString::fromLatin1(r.dph), QString::fromLatin1(r.typ),
                 r.pdp ? 1 : 0, r.odpDan ? 1 : 0});
    }

    // The sum is typed and not taken from the rows, so the caller keeps the two in step: 200 for
    // rows of 100, 50, 30 and 20.
    std::unique_ptr<TFAddEditKnihaFaktur> nova(const char* suma, const QList<Riadok>& riadky, int kniha = 50)
    {
        auto d = std::make_unique<TFAddEditKnihaFaktur>();
        d->setID(-1, kniha);
        d->Edit_DatumZaknihavania->setText(QStringLiteral("10.03.2025"));
        d->Edit_DatumVystav->setText(QStringLiteral("10.03.2025"));
        d->Edit_VarSymb->setText(QStringLiteral("2025001"));
        d->Edit_Popis->setText(QStringLiteral("Tovar"));
        d->Edit_SumBezDph->setText(QString::fromLatin1(suma));
        d->Edit_Ico->setText(QStringLiteral("11223344"));
        for (const Riadok& r : riadky)
            riadok(r, kniha);
        return d;
    }

    // An invoice of book 50 as the book's grid hands it over, with its
    // breakdown rows in the database.
    void otvorit(TFAddEditKnihaFaktur& d, int id, const QString& varSymb, const QString& datumZauct, double suma,
                 const QList<Riadok>& riadky)
    {
        // Reverse-charge VAT is not part of what the supplier invoices. Rows of 20.00 and 10.00,
        // the second with reverse charge, make an invoice VAT of 20.00.
        double dph = 0;
        for (const Riadok& r : riadky) {
            db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH,"
                                   " SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan) VALUES (?, 50, ?, ?, 20, ?, 1, ?, ?, ?)"),
                    {r.id, id, QString::fromLatin1(r.zaklad).toDouble(), QString::fromLatin1(r.dph).toDouble(),
                     QString::fromLatin1(r.typ), r.pdp ? 1 : 0, r.odpDan ? 1 : 0});
            if (!r.pdp)
                dph += QString::fromLatin1(r.dph).toDouble();
        }
        // In the table the posting date is 12 March whenever datumZauct is not empty; the text
        // itself goes only to the editor. A caller has to pass the same day. An empty symbol or
        // date is stored as NULL.
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumZaknihovania,"
                               " DatumVystav, DatumSplat, DatumZauct, SumBezDph, SumaDph, SumSDph, ObchPartn_FK,"
                               " Storno, Zalohova, OldYear, Zahranicne) VALUES (?, 50, ?, ?, '2025-03-10', '2025-03-10',"
                               " '2025-03-25', ?, ?, ?, ?, ?, 0, 0, 0, 0)"),
                {id, QStringLiteral("%1").arg(id, 10, 10, QLatin1Char('0')), varSymb.isEmpty() ? QVariant() : varSymb,
                 datumZauct.isEmpty() ? QVariant() : QVariant(QStringLiteral("2025-03-12")), suma, dph, suma + dph,
                 kPartner});
        // The values go in by position, most of them as texts, so a shifted argument would
        // compile. The number is the ID padded to ten digits, 10 becoming 0000000010, the same as
        // in the table.
        d.setEdit(id, QStringLiteral("%1").arg(id, 10, 10, QLatin1Char('0')), QStringLiteral("10.03.2025"),
                  QStringLiteral("10.03.2025"), datumZauct, varSymb, QString(), QStringLiteral("10.03.2025"),
                  QStringLiteral("25.03.2025"), QString(), QString(), QStringLiteral("Tovar"),
                  QStringLiteral("Dodávateľ"), QStringLiteral("11223344"), QString(), QString(), QString(), QString(),
                  QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString::number(suma),
                  QString::number(suma + dph), QString::number(dph), QString(), QStringLiteral("False"),
                  QStringLiteral("False"), QStringLiteral("False"), kPartner, 50);
    }

    static bool ulozit(TFAddEditKnihaFaktur& d)
    {
        // The connection lives as long as ctx, that is for this one call. Without it, a later
        // close of an editor whose save was refused would write to a local variable that no longer
        // exists.
        QObject ctx;
        bool zatvoreny = false;
        QObject::connect(&d, &QDialog::finished, &ctx, [&zatvoreny] { zatvoreny = true; });
        // The focus is moved by hand, as click() does not do it, so the field edited last is left
        // before the save.
        d.BitBtn_Ulozit->setFocus();
        d.BitBtn_Ulozit->click();
        return zatvoreny;
    }

    // Answers the next journal: notes its caption and what CGlobalVar holds,
    // then closes it without posting.
    void zaznamenatOdovzdanie(QList<Odovzdanie>* odovzdania, QStringList* titulky = nullptr)
    {
        // The answer runs later, inside the click of ulozit(), so the lists behind the pointers
        // have to live until then.
        testsupport::answerDialog([odovzdania, titulky](QDialog& dlg) {
            odovzdania->append(zCGlobalVar());
            if (titulky)
                titulky->append(dlg.windowTitle());
        });
    }

    std::unique_ptr<testsupport::MasterYears> master_;
};

// ---- the hand-off --------------------------------------------------------------------------------

struct Pripad {
    const char* name;
    bool platca;
    const char* suma;
    QList<Riadok> riadky;
    bool zahranicna;
    Odovzdanie ocakavane;
    // Book 50 holds the received invoices, 52 the credit notes. The field stands last so that the
    // cases of book 50 can leave it out.
    int kniha = 50;
};

void PrintTo(const Pripad& p, std::ostream* os) { *os << p.name; }

class KnihaFakturHandOffTest : public AddEditKnihaFakturPostingTest, public ::testing::WithParamInterface<Pripad> {};

TEST_P(KnihaFakturHandOffTest, TheJournalGetsTheSumsOfTheRows)
{
    const Pripad& p = GetParam();
    CGlobalVar& gv = CGlobalVar::instance();
    gv.setIsPlatcaDPH(p.platca);
    // What an earlier document left behind.
    gv.setGlobalSumaDPH(99);
    // No case expects these amounts, and both flags are on. A case that expects 0 or false
    // therefore passes only when the save has reset or rewritten the value.
    gv.setGlobalSumaDphPdp(9);
    gv.setGloSumOdpDan(9);
    gv.setGloSumDphPriZaUct(9);
    gv.setFaktPrenesDanPov(true);
    gv.setIsOdpDan(true);

    auto d = nova(p.suma, p.riadky, p.kniha);
    d->CheckBox_Zahran->setChecked(p.zahranicna);
    QList<Odovzdanie> odovzdania;
    QStringList titulky;
    // Queued before the save, because the journal opens while the save is still running.
    zaznamenatOdovzdanie(&odovzdania, &titulky);
    ASSERT_TRUE(ulozit(*d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(odovzdania.size(), 1);
    EXPECT_EQ(odovzdania[0], p.ocakavane);
    EXPECT_EQ(titulky, QStringList{p.kniha == 52 ? QStringLiteral("Účtovný dennik - Prijaté dobropisy")
                                                 : QStringLiteral("Účtovný dennik - Prijaté faktúry")});
    // The rows leave the work table for the stored one under the number of their book. Without
    // rows the aggregate is NULL and reads as an empty text. A non-payer's rows are stored too,
    // though they give the journal no VAT.
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(DISTINCT TableID) FROM tbRozpisDPH")).toString(),
              p.riadky.isEmpty() ? QString() : QString::number(p.kniha));
}

// The first case shows how the sums arise. VAT is 23.00 + 6.90 = 29.90, without the 11.50 of the
// reverse-charge row, which goes separately. The deductible part is 3.45, half of the 6.90, and
// 29.90 - 3.45 = 26.45 is left to post. The credit note carries its signs through.
INSTANTIATE_TEST_SUITE_P(
    AddEditKnihaFaktur, KnihaFakturHandOffTest,
    ::testing::Values(
        // Ordinary, reverse charge, deductible and untaxed rows.
        Pripad{"PayerFourRows",
               true,
               "200",
               {{901, "100.00", "23.00", "21"},
                {902, "50.00", "11.50", "09", true},
                {903, "30.00", "6.90", "21", false, true},
                {904, "20.00", "0.00", "00"}},
               false,
               {200, 29.90, 11.50, 3.45, 26.45, false, true, true}},
        Pripad{"PayerForeign", true, "100", {{901, "100.00", "0.00", "07"}}, true,
               {100, 0, 0, 0, 0, true, false, false}},
        Pripad{"NonPayer", false, "100", {}, false, {100, 0, 0, 0, 0, false, false, false}},
        Pripad{"CreditNote", true, "-50", {{901, "-50.00", "-10.00", "21"}}, false,
               {-50, -10, 0, 0, -10, false, false, false}, 52},
        // A non-payer's rows give the journal no VAT.
        Pripad{"NonPayerWithRows", false, "100", {{901, "100.00", "20.00", "21"}}, false,
               {100, 0, 0, 0, 0, false, false, false}}));

// The two saves share CGlobalVar. The first leaves 150, 20 and 10 there with the reverse-charge
// flag on, and the second has to hand over zeros although it has no rows that would overwrite
// them.
TEST_F(AddEditKnihaFakturPostingTest, AnInvoiceWithoutRowsAfterAnotherHandsOverNoVat)
{
    QList<Odovzdanie> odovzdania;
    auto prva = nova("150", {{901, "100.00", "20.00", "21"}, {902, "50.00", "10.00", "09", true}});
    zaznamenatOdovzdanie(&odovzdania);
    ASSERT_TRUE(ulozit(*prva));
    // The first editor is gone before the second is made, so what could carry over is the shared
    // state and not the old dialog.
    prva.reset();
    auto druha = nova("0", {});
    zaznamenatOdovzdanie(&odovzdania);
    ASSERT_TRUE(ulozit(*druha)) << db.takeShown().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(odovzdania.size(), 2);
    EXPECT_EQ(odovzdania[0], (Odovzdanie{150, 20, 10, 0, 20, false, true, false}));
    EXPECT_EQ(odovzdania[1], Odovzdanie{});
}

TEST_F(AddEditKnihaFakturPostingTest, AnEditedUnpostedInvoicePostsWithItsReverseChargeRows)
{
    TFAddEditKnihaFaktur d;
    // The empty posting date makes this an unposted invoice, which is why its save opens the
    // journal.
    otvorit(d, 10, QStringLiteral("777"), QString(), 150,
            {{30, "100.00", "20.00", "21"}, {31, "50.00", "10.00", "09", true}});
    EXPECT_EQ(d.Edit_Dph->text(), QStringLiteral("20.00"));
    // Only the description changes. The amounts in the hand-off have to come from the stored rows,
    // not from something the user typed.
    d.Edit_Popis->setText(QStringLiteral("Iný tovar"));
    QList<Odovzdanie> odovzdania;
    zaznamenatOdovzdanie(&odovzdania);
    ASSERT_TRUE(ulozit(d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(odovzdania.size(), 1);
    EXPECT_EQ(odovzdania[0], (Odovzdanie{150, 20, 10, 0, 20, false, true, false}));
}

TEST_F(AddEditKnihaFakturPostingTest, ARemovedReverseChargeRowNoLongerRefusesAForeignInvoice)
{
    // The second row has no base but is marked as reverse charge, which is enough to refuse a
    // foreign invoice with the code 068.
    auto d = nova("100", {{901, "100.00", "0.00", "07"}, {902, "0.00", "5.00", "07", true}});
    d->CheckBox_Zahran->click(); // the flags taken from the rows
    EXPECT_FALSE(ulozit(*d));
    EXPECT_TRUE(db.takeShown().join(QLatin1Char('|')).endsWith(QStringLiteral("Kód riešenia:068")));

    // This answers the breakdown dialog and removes the row as the user would there. The flags
    // have to be taken again when the dialog closes; one remembered from before would refuse the
    // second save as well.
    testsupport::answerDialog([this](QDialog&) {
        db.exec(QStringLiteral("DELETE FROM temp.%1 WHERE ID = 902")
                    .arg(db::quoteIdentifier(CGlobalVar::instance().getTempZoznamRozpisDPHAdsTableName())));
    });
    d->BitBtn_Dph->click();
    QList<Odovzdanie> odovzdania;
    zaznamenatOdovzdanie(&odovzdania);
    ASSERT_TRUE(ulozit(*d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(odovzdania.size(), 1);
    EXPECT_EQ(odovzdania[0], (Odovzdanie{100, 0, 0, 0, 0, true, false, false}));
}

TEST_F(AddEditKnihaFakturPostingTest, NoJournalForAPostedInvoiceOrABookThatDoesNotPost)
{
    TFAddEditKnihaFaktur posted;
    // The posting date marks the invoice as posted, and no answer is queued for a journal.
    otvorit(posted, 10, QStringLiteral("777"), QStringLiteral("12.03.2025"), 100, {{30, "100.00", "20.00", "21"}});
    posted.Edit_Popis->setText(QStringLiteral("Iný"));
    ASSERT_TRUE(ulozit(posted));

    // The same save is tried on a new, unposted invoice, but now the book itself is set not to
    // post.
    db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET SoZaUctovanim = 0 WHERE Cislo = 50"));
    auto nova_ = nova("100", {{901, "100.00", "20.00", "21"}});
    ASSERT_TRUE(ulozit(*nova_));
    EXPECT_TRUE(db.takeShown().isEmpty());
}

// A save of an invoice posted in part (100.00 of 120.00, in its book or in
// a bank journal) hands it to the journal, as a save of an unposted one
// does; posted whole it is not.
TEST_F(AddEditKnihaFakturPostingTest, ASaveOfAnInvoicePostedInPartOpensItsPosting)
{
    const struct {
        const char* name;
        int dennik;
        // Compared with the total of 120.00, base and VAT together: 100 leaves 20.00 to post, 120
        // leaves nothing.
        double zauctovane;
        bool zurnal;
    } cases[] = {
        {"in part in its book", 50, 100, true},
        {"in part in a bank journal", 21, 100, true},
        {"whole", 50, 120, false},
    };
    int id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own invoice, and the ID serves for its breakdown row and its journal
        // entry too, so the cases do not collide in the tables.
        ++id;
        TFAddEditKnihaFaktur d;
        otvorit(d, id, QStringLiteral("777"), QStringLiteral("12.03.2025"), 100, {{id, "100.00", "20.00", "21"}});
        // The entry names the invoice on its credit side through book 50 and the ID. CezKniha is
        // filled only for an entry made in the book's own journal; the one in the bank journal 21
        // has NULL and still has to count.
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Uct_UctOsn_FK, Pr_UctOsn_FK,"
                               " Pr_FaktKnih, Pr_Fakt_FK, Ciastka, CezKniha, OldYear) VALUES (?, ?, ?, '2025-03-12', ?,"
                               " ?, 50, ?, ?, ?, 0)"),
                {id, c.dennik, id, int(U518), int(U321), id, c.zauctovane, c.dennik == 50 ? QVariant(50) : QVariant()});
        d.Edit_Popis->setText(QStringLiteral("Iný tovar"));
        QList<Odovzdanie> odovzdania;
        // An answer is queued only where a journal should open. The check of the pending answers
        // below then fails if the journal did not come.
        if (c.zurnal)
            zaznamenatOdovzdanie(&odovzdania);
        ASSERT_TRUE(ulozit(d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(odovzdania.size(), c.zurnal ? 1 : 0);
        EXPECT_EQ(db.messages().service().pendingDialogResults(), 0);
        // Clears what a failed case may have left, so that it does not answer a dialog of the next
        // one.
        db.messages().service().clearQueues();
    }
}

// ---- the journal's posting loop ----------------------------------------------------------------------

TEST_F(AddEditKnihaFakturPostingTest, TheJournalPostsTheNewInvoiceAndItsDateIsShown)
{
    auto d = nova("100", {{901, "100.00", "20.00", "21"}});
    QStringList otvorene;
    testsupport::answerDialog([&otvorene](QDialog& dlg) {
        auto* journal = dlg.findChild<TFUctKniha*>();
        ASSERT_NE(journal, nullptr);
        // FormActivate runs the posting loop, and the entry editor opens and closes inside this
        // call. The row count is therefore noted last, which is why the 2 stands at the end of the
        // expected list.
        journal->FormActivate();
        otvorene << QString::number(journal->model()->rowCount());
    });
    // The entry editor the loop opens: the expense against the supplier.
    testsupport::answerDialog([&otvorene](QDialog& dlg) {
        // The cast to a reference throws when another dialog comes here, so a wrong order of the
        // dialogs cannot pass unnoticed.
        auto& e = dynamic_cast<TFAddEditUctKniha&>(dlg);
        otvorene << e.Edit_Ciastka->text() << e.Edit_Datum->text() << e.Edit_PrVarSymb->text();
        journaltest::ucty(e, "518", "321");
        journaltest::ulozit(e);
    });
    ASSERT_TRUE(ulozit(*d)) << db.takeShown().join(QLatin1Char('|')).toStdString();

    // There is a single invoice in the table, so no condition is needed to find the ID the save
    // gave it.
    const int id = db.value(QStringLiteral("SELECT ID FROM tbKnihFaktur")).toInt();
    EXPECT_EQ(otvorene, (QStringList{QStringLiteral("100.00"), QStringLiteral("10.03.2025"),
                                     QStringLiteral("2025001"), QStringLiteral("2")}));
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbUctovDennik WHERE Pr_FaktKnih = 50 AND Pr_Fakt_FK = ?"),
                       {id})
                  .toInt(),
              2); // the expense and its VAT
    EXPECT_EQ(db.value(QStringLiteral("SELECT DatumZauct FROM tbKnihFaktur")).toString(), QStringLiteral("2025-03-10"));
    // The closed editor still exists and shows the date read back after the posting. It is the
    // date of the entry, the 10th, and not the clock's 15th.
    EXPECT_EQ(d->Edit_DatumZauct->text(), QStringLiteral("10.03.2025"));
}

// January of the organisation's first year: last year's open invoice is
// taken over with its own date, while its journal entry, proposed on that
// date, is refused until it is dated in the year's open month.
TEST_F(AddEditKnihaFakturPostingTest, InJanuaryOfTheFirstYearAnOlderInvoiceKeepsItsDateAndItsEntryIsDatedInTheYear)
{
    // The old years are given up first. With the assignment alone the new object would be built in
    // the same folder while the old one still existed.
    master_.reset();
    master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2025, 2025);
    CGlobalVar& gv = CGlobalVar::instance();
    gv.setUctovanyMesiac(QStringLiteral("1"));
    gv.setUctovanyMesiacID(1);
    gv.setClock([] { return QDate(2025, 1, 20); });
    // March, opened in SetUp, is closed again by the same statement that opens January.
    db.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 1)"));

    auto d = nova("100", {{901, "100.00", "20.00", "21"}});
    // nova() typed a date in March 2025; both dates are moved to the year before the first one
    // kept here.
    d->Edit_DatumZaknihavania->setText(QStringLiteral("16.12.2024"));
    d->Edit_DatumVystav->setText(QStringLiteral("16.12.2024"));
    QString navrhnuty;
    QStringList odmietnutie;
    testsupport::answerDialog([](QDialog& dlg) {
        auto* journal = dlg.findChild<TFUctKniha*>();
        ASSERT_NE(journal, nullptr);
        journal->FormActivate();
    });
    testsupport::answerDialog([&](QDialog& dlg) {
        auto& e = dynamic_cast<TFAddEditUctKniha&>(dlg);
        // Read before anything is changed, as this is the date the loop proposes. It is the
        // invoice's own date from December.
        navrhnuty = e.Edit_Datum->text();
        journaltest::ucty(e, "518", "321");
        EXPECT_FALSE(journaltest::ulozit(e));
        // The messages of the refused save are taken out here, so those printed if the second save
        // fails are its own.
        odmietnutie = db.takeShown().filter(QStringLiteral("ErrorBox: "));
        e.Edit_Datum->setText(QStringLiteral("16.01.2025"));
        EXPECT_TRUE(journaltest::ulozit(e)) << db.takeShown().join(QLatin1Char('|')).toStdString();
    });
    ASSERT_TRUE(ulozit(*d)) << db.takeShown().join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(navrhnuty, QStringLiteral("16.12.2024"));
    // The refusal names the open month as 1.2025. Its text has the number 29 while the code at the
    // end is 028, so the two are checked separately.
    ASSERT_EQ(odmietnutie.size(), 1);
    EXPECT_TRUE(odmietnutie[0].startsWith(QStringLiteral("ErrorBox: ") + CErrorText::instance().getErrorMsg(29)
                                          + QStringLiteral(" 1.2025!!")))
        << odmietnutie[0].toStdString();
    EXPECT_TRUE(odmietnutie[0].endsWith(QStringLiteral("028")));
    EXPECT_EQ(db.value(QStringLiteral("SELECT DatumZaknihovania FROM tbKnihFaktur")).toString(),
              QStringLiteral("2024-12-16"));
    // One distinct date means that the expense and its VAT both took the corrected date, while the
    // invoice above kept December.
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(DISTINCT Datum) FROM tbUctovDennik")).toString(),
              QStringLiteral("2025-01-16"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbUctovDennik")).toInt(), 2); // the expense and its VAT
}

// ---- the variable symbol in the journal ----------------------------------------------------------------

class KnihaFakturVarSymbTest : public AddEditKnihaFakturPostingTest {
protected:
    // Entries naming document 10 on their credit side: through book 50, book
    // 52 and a bank journal; and one through book 50 naming cash document 10.
    // They leave it posted in part, which the book would post on at the
    // save: here the book saves without posting.
    void zaznamy(const QString& symbol)
    {
        db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET SoZaUctovanim = 0 WHERE Cislo = 50"));
        const QString sql = QStringLiteral(
            "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Uct_UctOsn_FK, Pr_UctOsn_FK, Pr_FaktKnih,"
            " Pr_Fakt_FK, Pr_VarSymb, Ciastka, CezKniha, OldYear) VALUES (?, ?, ?, '2025-03-10', ?, ?, ?, 10, ?, 10, ?, 0)");
        const QVariant s = symbol.isEmpty() ? QVariant() : QVariant(symbol);
        // Entries 1 and 2 went through the books 50 and 52 and name a document of book 50, so a
        // changed symbol reaches them. Entry 3 came through the bank journal, and entry 4 names a
        // document of another book with the same ID 10; both keep their symbol.
        db.exec(sql, {1, 50, 1, int(U518), int(U321), 50, s, 50});
        db.exec(sql, {2, 52, 1, int(U518), int(U321), 50, s, 52});
        db.exec(sql, {3, 21, 1, int(U321), int(U321), 50, s, 0});
        db.exec(sql, {4, 50, 2, int(U518), int(U321), 31, s, 50});
    }
    QString symboly()
    {
        // A NULL joined to a text gives NULL, and group_concat leaves it out. The dash keeps an
        // entry without a symbol in the list. The inner query is sorted so that the entries come
        // in the order of their IDs.
        return db.value(QStringLiteral("SELECT group_concat(ID || '=' || COALESCE(Pr_VarSymb, '-'), ' ') FROM"
                                       " (SELECT * FROM tbUctovDennik ORDER BY ID)"))
            .toString();
    }
};

TEST_F(KnihaFakturVarSymbTest, AChangedSymbolIsRewrittenInTheEntriesOfTheBook)
{
    zaznamy(QStringLiteral("777"));
    TFAddEditKnihaFaktur d;
    otvorit(d, 10, QStringLiteral("777"), QStringLiteral("12.03.2025"), 100, {{30, "100.00", "20.00", "21"}});
    d.Edit_VarSymb->setText(QStringLiteral("888"));
    ASSERT_TRUE(ulozit(d));
    // The new symbol is in the two entries made through the books. The bank entry keeps 777,
    // though it pays the same invoice.
    EXPECT_EQ(symboly(), QStringLiteral("1=888 2=888 3=777 4=777"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT VarSymb FROM tbKnihFaktur WHERE ID = 10")).toString(),
              QStringLiteral("888"));
    EXPECT_EQ(db.takeShown(),
              QStringList{QStringLiteral("information: Zmena variabilného symbolu!! Bude zmenený aj v denníku!!")});
}

TEST_F(KnihaFakturVarSymbTest, ASymbolTheInvoiceNeverHadIsNotLookedFor)
{
    // The entries have no symbol, and neither has the invoice before the change. An empty old
    // symbol must not match them: they stay without one, and no message announces a rewrite.
    zaznamy(QString());
    TFAddEditKnihaFaktur d;
    otvorit(d, 10, QString(), QStringLiteral("12.03.2025"), 100, {{30, "100.00", "20.00", "21"}});
    d.Edit_VarSymb->setText(QStringLiteral("999"));
    ASSERT_TRUE(ulozit(d));
    EXPECT_EQ(symboly(), QStringLiteral("1=- 2=- 3=- 4=-"));
    EXPECT_TRUE(db.takeShown().isEmpty());
}

TEST_F(KnihaFakturVarSymbTest, AFailedSaveRewritesNothing)
{
    zaznamy(QStringLiteral("777"));
    TFAddEditKnihaFaktur d;
    otvorit(d, 10, QStringLiteral("777"), QStringLiteral("12.03.2025"), 100, {{30, "100.00", "20.00", "21"}});
    d.Edit_VarSymb->setText(QStringLiteral("888"));
    // One trigger for each event, so the save fails at whatever it does first with the stored
    // breakdown rows. ABORT undoes only the statement that failed and leaves the transaction open,
    // so anything written before it has to be rolled back by the save.
    for (const char* udalost : {"INSERT", "UPDATE", "DELETE"})
        db.exec(QStringLiteral("CREATE TEMP TRIGGER zlyhanie_%1 BEFORE %1 ON main.tbRozpisDPH"
                               " BEGIN SELECT RAISE(ABORT, 'disk plný'); END")
                    .arg(QLatin1String(udalost)));
    EXPECT_FALSE(ulozit(d));
    EXPECT_EQ(symboly(), QStringLiteral("1=777 2=777 3=777 4=777"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT VarSymb FROM tbKnihFaktur WHERE ID = 10")).toString(),
              QStringLiteral("777"));
    // The error is the only thing shown. The notice that the symbol changes in the journal would
    // be untrue after a failed save.
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: ")) && shown[0].endsWith(QStringLiteral("???")));
}

// ---- the liquidation sheet -------------------------------------------------------------------------------

struct Tlac {
    const char* name;
    int kniha;
    const char* nastavenie; // nullptr: the setting is absent
    bool ponuknuta;
};

void PrintTo(const Tlac& t, std::ostream* os) { *os << t.name; }

class KnihaFakturLiquidationSheetTest : public AddEditKnihaFakturPostingTest, public ::testing::WithParamInterface<Tlac> {};

TEST_P(KnihaFakturLiquidationSheetTest, OfferedAfterTheSaveOfAReceivedInvoice)
{
    const Tlac& t = GetParam();
    // No book posts here, so the save opens no journal and the sheet is the only form that may
    // follow it.
    db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET SoZaUctovanim = 0"));
    if (t.nastavenie)
        CSettings::write(settings::TlacitLikvidacnyList, QString::fromLatin1(t.nastavenie));
    QList<QStringList> otvorene;
    // The opener notes its arguments instead of showing the form, so the list tells both whether
    // the sheet was offered and for which invoice.
    ui::FormOpeners::instance().set(QStringLiteral("TFTlacoveZostavy"), [&otvorene](QWidget*, const QStringList& a) {
        otvorene << a;
        return ui::FormResult{};
    });
    ui::FormOpeners::instance().set(ui::printNeed(QStringLiteral("PrijataFaktura")),
                                    [](QWidget*, const QStringList&) { return ui::FormResult{}; });
    auto d = nova("100", {{901, "100.00", "20.00", "21"}}, t.kniha);
    ASSERT_TRUE(ulozit(*d));
    // Read after the save, because a new invoice gets its ID there, and the sheet has to be
    // offered for that ID and not for -1.
    const QString id = db.value(QStringLiteral("SELECT ID FROM tbKnihFaktur")).toString();
    if (t.ponuknuta)
        EXPECT_EQ(otvorene, (QList<QStringList>{{QStringLiteral("PrijataFaktura"), QStringLiteral("Prijatá faktúra"),
                                                 QString(), id, QStringLiteral("50"), QStringLiteral("-1")}}));
    else
        EXPECT_TRUE(otvorene.isEmpty());
}

// The offer needs book 50 and the exact text "True". A missing setting counts as off, and so does
// "true" in small letters.
INSTANTIATE_TEST_SUITE_P(AddEditKnihaFaktur, KnihaFakturLiquidationSheetTest,
                         ::testing::Values(Tlac{"On", 50, "True", true}, Tlac{"CreditNote", 52, "True", false},
                                           Tlac{"Absent", 50, nullptr, false}, Tlac{"OtherText", 50, "true", false}));

} // namespace addeditknihafakturposting
