// The entry editor opened by a journal that posts an invoice or a cash
// document: what each opening prefills, which side carries the document,
// the description of a cash posting, the book taken from the mark when an
// entry is edited, and what a save adds to the posted base.
#include "TFAddEditUctKniha.h"

#include "FormTestFixture.h"
#include "JournalTestSupport.h"
#include "GlobalVarU.h"
#include "SettingsU.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// QString lives in the global namespace, so this overload has to stay outside the anonymous
// namespace for gtest to find it by argument lookup. With it a failed comparison prints the quoted
// text instead of a dump of the string's characters.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using journaltest::ucty;
using journaltest::ulozit;

// IDs of the account rows that SetUp inserts, counting up from 1, so U518 is 4. The assertions
// compare these IDs, while the forms are filled with account numbers such as "518".
enum Ucet { U211 = 1, U311, U321, U518, U602 };
// Document IDs, named after the book or desk each belongs to. Their values differ from the book
// numbers, so a form that swapped book and document ID would fail the checks.
enum Doklad { F50 = 10, F51 = 12, P31 = 20 };

class PostingFillTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2023, 2024);
        CGlobalVar& gv = CGlobalVar::instance();
        // Fixes today to the date the tests put on their documents, within the years opened above,
        // so results do not depend on the day of the run.
        gv.setClock([] { return QDate(2024, 1, 15); });
        gv.setGlobalZakladDane(100);
        // CGlobalVar is one instance for the whole process and a save raises this sum. If the 60
        // posted by the saving test stayed here, a later opening with base 100 would offer 40.00
        // instead of 100.00.
        gv.setGlobalZauctovZakladDane(0);
        gv.setGlobalSumaDPH(0);
        gv.setGloSumDphPriZaUct(0);
        // Must not be empty: the cases that expect an empty description prove something only while
        // there is a purpose that could have been copied.
        gv.setGloPokUce(QStringLiteral("Nákup kancelárskych potrieb"));

        journaltest::vlozitUcty(db, {{U211, "211"}, {U311, "311"}, {U321, "321"}, {U518, "518"}, {U602, "602"}});
        journaltest::vlozitFakturu5(db, F50, 50, QStringLiteral("123"));
        // Discards messages shown during set-up, so that the ones printed by a failed save belong
        // to that save.
        db.takeShown();
    }
    void TearDown() override { master_.reset(); }

    // Hands over invoice number 5 with symbol 123 as a new entry (ID -1). Books 51 and 53, the
    // issued documents, get F51 and the others F50, so the expected document ID also tells which
    // kind was opened.
    static void fromKnihaFaktur(TFAddEditUctKniha& d, int dennik, const QString& znak, bool danoveRiadky = true)
    {
        d.setDennikFromKnihaFaktur(-1, dennik == 51 || dennik == 53 ? F51 : F50, dennik, QStringLiteral("5"),
                                   QStringLiteral("15.01.2024"), QStringLiteral("Nákup materiálu"), znak,
                                   QStringLiteral("123"), QStringLiteral("TFAddEditKnihaFaktur"), danoveRiadky);
    }
    // Hands over desk 31 with the document number repeated as the symbol. No description is
    // passed, so whatever the form shows there comes from CGlobalVar and the setting.
    static void fromPokladna(TFAddEditUctKniha& d, bool prijem)
    {
        d.setDennikFromPokladna(-1, P31, 31, QStringLiteral("0000000005"), QStringLiteral("15.01.2024"),
                                QStringLiteral("P01"), QStringLiteral("0000000005"), prijem,
                                QStringLiteral("TFAddEditPokladna"));
    }
    std::unique_ptr<testsupport::MasterYears> master_;
};

// ---- the openings ----------------------------------------------------------------------------

struct Otvorenie {
    const char* name;
    int dennik;         // the book; 31 a cash desk
    const char* znak;   // the mark handed over
    bool prijem;        // cash: a receipt
    double zaklad;      // the document's base
    double zauctovane;  // posted so far
    // Base less the amount already posted, rounded to two decimals. It is compared as text, so the
    // trailing zeros count: 100 - 60 must read "40.00".
    const char* ciastka;
    // The sides as opened: book number, document ID, mark, symbol.
    int faktKnih, fakt;
    // The debit side. It is filled for issued documents and cash receipts; otherwise the numbers
    // are 0 and the texts empty.
    const char* znakMaDat;
    const char* vsMaDat;
    // The credit side, filled for received documents and cash payments. The book number is -1 when
    // a received document's mark is unknown, whereas an unknown mark on the debit side gives 0.
    int prFaktKnih, prFakt;
    const char* znakDal;
    const char* vsDal;
};

// The struct holds pointers, so gtest's default output would be raw bytes; the case name
// identifies the failing row.
void PrintTo(const Otvorenie& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class PostingOpeningTest : public PostingFillTest, public ::testing::WithParamInterface<Otvorenie> {};

TEST_P(PostingOpeningTest, PrefillsTheEntryFromTheDocument)
{
    const Otvorenie& c = GetParam();
    const auto t = [](const char* s) { return QString::fromUtf8(s); };
    // Base and posted sum have to be in place before the opening call, since the form fills in its
    // amount during that call.
    CGlobalVar::instance().setGlobalZakladDane(c.zaklad);
    CGlobalVar::instance().setGlobalZauctovZakladDane(c.zauctovane);
    TFAddEditUctKniha d(nullptr);
    if (c.dennik == 31)
        fromPokladna(d, c.prijem);
    else
        fromKnihaFaktur(d, c.dennik, t(c.znak));

    EXPECT_EQ(d.Edit_Ciastka->text(), t(c.ciastka));
    EXPECT_EQ(d.getGlobalId(), -1);
    EXPECT_EQ(d.getFaktKnih(), c.faktKnih);
    EXPECT_EQ(d.getFaktKnih_FKForm(), c.fakt);
    EXPECT_EQ(d.Edit_FaktKniha->text(), t(c.znakMaDat));
    EXPECT_EQ(d.Edit_VarSymb->text(), t(c.vsMaDat));
    EXPECT_EQ(d.getPr_FaktKnih(), c.prFaktKnih);
    EXPECT_EQ(d.getPr_FaktKnih_FKForm(), c.prFakt);
    EXPECT_EQ(d.Edit_PrFaktKniha->text(), t(c.znakDal));
    EXPECT_EQ(d.Edit_PrVarSymb->text(), t(c.vsDal));
    // The accounts are the user's (or a pre-set posting's) to fill.
    for (QLineEdit* e : {d.Edit_SU, d.Edit_AU, d.Edit_SUPrt, d.Edit_AUPrt, d.Edit_PredkTyp})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_EQ(d.getUct_UctOsnFK(), -1);
    EXPECT_EQ(d.getPrt_UctOsnFK(), -1);
    if (c.dennik == 31) {
        EXPECT_EQ(d.Edit_Cislo->text(), QStringLiteral("0000000005"));
        // This test leaves DopPokUceZuctKni unwritten, so the purpose stored by SetUp must not
        // appear.
        EXPECT_TRUE(d.Edit_Popis->text().isEmpty());
    } else {
        EXPECT_EQ(d.Edit_Cislo->text(), QStringLiteral("5"));
        EXPECT_EQ(d.Edit_Popis->text(), QStringLiteral("Nákup materiálu"));
    }
    EXPECT_EQ(d.Edit_Datum->text(), QStringLiteral("15.01.2024"));
    // Saving is offered straight after opening, even though the accounts are still empty.
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
}

// The book number decides the side and the mark decides the book recorded there. Mark "XYZ" in
// book 50 still lands on the credit side with its document ID, but with book -1; "dop" finds book
// 52 and stays in lower case. A base of 100.004 with 60 posted leaves 40.004, shown as 40.00, and
// a credit note's -50 keeps its sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostingOpeningTest,
    ::testing::Values(
        Otvorenie{"ReceivedInvoice", 50, "FaP", false, 100, 0, "100.00", 0, 0, "", "", 50, F50, "FaP", "123"},
        Otvorenie{"ReceivedInvoiceAfter60Posted", 50, "FaP", false, 100, 60, "40.00", 0, 0, "", "", 50, F50, "FaP",
                  "123"},
        Otvorenie{"RemainderRoundedToTheCent", 50, "FaP", false, 100.004, 60, "40.00", 0, 0, "", "", 50, F50, "FaP",
                  "123"},
        Otvorenie{"ReceivedCreditNote", 52, "DoP", false, -50, 0, "-50.00", 0, 0, "", "", 52, F50, "DoP", "123"},
        Otvorenie{"MarkIgnoresCase", 52, "dop", false, 100, 0, "100.00", 0, 0, "", "", 52, F50, "dop", "123"},
        Otvorenie{"UnknownMarkReceived", 50, "XYZ", false, 100, 0, "100.00", 0, 0, "", "", -1, F50, "XYZ", "123"},
        Otvorenie{"IssuedInvoice", 51, "FaV", false, 100, 0, "100.00", 51, F51, "FaV", "123", 0, 0, "", ""},
        Otvorenie{"IssuedCreditNote", 53, "DoV", false, 100, 0, "100.00", 53, F51, "DoV", "123", 0, 0, "", ""},
        Otvorenie{"UnknownMarkIssued", 51, "ABC", false, 100, 0, "100.00", 0, F51, "ABC", "123", 0, 0, "", ""},
        Otvorenie{"CashReceipt", 31, "P01", true, 100, 0, "100.00", 31, P31, "P01", "0000000005", 0, 0, "", ""},
        Otvorenie{"CashPayment", 31, "P01", false, 100, 0, "100.00", 0, 0, "", "", 31, P31, "P01", "0000000005"}));

// ---- the description of a cash posting ---------------------------------------------------------

struct Popis {
    const char* name;
    const char* nastavenie; // [DopPokUceZuctKni] Value; nullptr: not in Settings.ini
    const char* popis;
};

void PrintTo(const Popis& c, std::ostream* os) { *os << c.name; }

class CashDescriptionTest : public PostingFillTest, public ::testing::WithParamInterface<Popis> {};

TEST_P(CashDescriptionTest, TakesThePurposeOnlyWhenTheSettingSaysSo)
{
    const Popis& c = GetParam();
    // With nullptr nothing is written, which makes the missing-setting case. The write comes
    // before the opening, because the description is filled there.
    if (c.nastavenie)
        CSettings::write(settings::DopPokUceZuctKni, QString::fromLatin1(c.nastavenie));
    TFAddEditUctKniha d(nullptr);
    fromPokladna(d, true);
    EXPECT_EQ(d.Edit_Popis->text(), QString::fromUtf8(c.popis));
}

// Only the exact text "True" switches the purpose on; "true" counts as off, just like a missing
// value.
INSTANTIATE_TEST_SUITE_P(Cases, CashDescriptionTest,
                         ::testing::Values(Popis{"True", "True", "Nákup kancelárskych potrieb"},
                                           Popis{"False", "False", ""}, Popis{"Missing", nullptr, ""},
                                           Popis{"OtherText", "true", ""}));

// ---- editing while a document is posted ------------------------------------------------------------

struct Uprava {
    const char* name;
    bool zPokladne;   // editUctovnaKnihaFromPokladna, else ...FromKnihaFaktur
    const char* znak; // the debit mark
    // Chosen to differ from the expected number in the cash cases, so a form that merely kept the
    // given book would fail.
    int faktKnih;     // handed over
    int ocakavana;    // the debit book number afterwards
};

void PrintTo(const Uprava& c, std::ostream* os) { *os << c.name; }

class PostingEditTest : public PostingFillTest, public ::testing::WithParamInterface<Uprava> {};

TEST_P(PostingEditTest, TheCashPostingTakesTheDebitBookFromItsMark)
{
    const Uprava& c = GetParam();
    TFAddEditUctKniha d(nullptr);
    // Both edit methods share one signature, so a member pointer lets the two paths run with
    // identical arguments.
    const auto otvorit = c.zPokladne ? &TFAddEditUctKniha::editUctovnaKnihaFromPokladna
                                     : &TFAddEditUctKniha::editUctovnaKnihaFromKnihaFaktur;
    (d.*otvorit)(QStringLiteral("7"), QStringLiteral("15.01.2024"), QStringLiteral("Úhrada"), QString(),
                 QString::fromLatin1(c.znak), QStringLiteral("123"), QString(), QString(), QStringLiteral("311"),
                 QStringLiteral("000"), QStringLiteral("602"), QStringLiteral("000"), QString(),
                 QStringLiteral("12.5"), QString::number(U311), QString::number(U602), 5, 31, c.faktKnih, F51, 0, 0,
                 QStringLiteral("TFAddEditPokladna"));
    EXPECT_EQ(d.getFaktKnih(), c.ocakavana);
    EXPECT_EQ(d.getGlobalId(), 5);
    // The amount arrives as "12.5" and is reformatted to two decimals.
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("12.50"));
    EXPECT_EQ(d.getUct_UctOsnFK(), int(U311));
}

// On the cash path the mark overrides the number given: "P01" turns 31 into 0 and "FaV" turns 0
// into 51. The invoice path keeps 51 although the mark is "P01".
INSTANTIATE_TEST_SUITE_P(Cases, PostingEditTest,
                         ::testing::Values(Uprava{"CashDeskMarkGivesNoBook", true, "P01", 31, 0},
                                           Uprava{"InvoiceMark", true, "FaV", 0, 51},
                                           Uprava{"InvoiceMarkIgnoresCase", true, "dov", 0, 53},
                                           Uprava{"InvoicePostingKeepsTheBookGiven", false, "P01", 51, 51}));

// ---- what a save contributes -------------------------------------------------------------------------

TEST_F(PostingFillTest, SavingTheReceivedInvoicePostingWritesItThroughItsBookAndRaisesThePostedBase)
{
    TFAddEditUctKniha d(nullptr);
    fromKnihaFaktur(d, 50, QStringLiteral("FaP"));
    ucty(d, "518", "321");
    // Replaces the prefilled 100.00, so only part of the base is posted and a remainder is left
    // for the second form.
    d.Edit_Ciastka->setText(QStringLiteral("60.00"));
    ASSERT_TRUE(ulozit(d)) << db.takeShown().join(QLatin1Char('|')).toStdString();

    const QList<QVariantMap> rows = db.rows(QStringLiteral("SELECT * FROM tbUctovDennik"));
    // Has to be an ASSERT, as the next line reads the first row and would run past the end of an
    // empty list.
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap& r = rows[0];
    EXPECT_EQ(r.value(QStringLiteral("Dennik_FK")).toInt(), 50);
    EXPECT_EQ(r.value(QStringLiteral("CezKniha")).toInt(), 50);
    EXPECT_EQ(r.value(QStringLiteral("Cislo")).toInt(), 5);
    EXPECT_EQ(r.value(QStringLiteral("Uct_UctOsn_FK")).toInt(), int(U518));
    EXPECT_EQ(r.value(QStringLiteral("Pr_UctOsn_FK")).toInt(), int(U321));
    EXPECT_EQ(r.value(QStringLiteral("Pr_FaktKnih")).toInt(), 50);
    EXPECT_EQ(r.value(QStringLiteral("Pr_Fakt_FK")).toInt(), int(F50));
    EXPECT_EQ(r.value(QStringLiteral("Pr_VarSymb")).toString(), QStringLiteral("123"));
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Ciastka")).toDouble(), 60);
    // The save adds its amount to the shared sum, 0 + 60. A new form can therefore work out 100 -
    // 60 without knowing the first one.
    EXPECT_DOUBLE_EQ(CGlobalVar::instance().getGlobalZauctovZakladDane(), 60);

    // The journal's next opening offers the rest.
    TFAddEditUctKniha next(nullptr);
    fromKnihaFaktur(next, 50, QStringLiteral("FaP"));
    EXPECT_EQ(next.Edit_Ciastka->text(), QStringLiteral("40.00"));
}

// A cash desk numbered outside 31-41 is still the book the entry is made through.
TEST_F(PostingFillTest, ACashPostingKeepsItsDeskAsTheBookOutsideTheJournalsRange)
{
    TFAddEditUctKniha d(nullptr);
    // Called directly because the helper always passes desk 31.
    d.setDennikFromPokladna(-1, P31, 42, QStringLiteral("8"), QStringLiteral("15.01.2024"), QStringLiteral("P12"),
                            QStringLiteral("0000000008"), true, QStringLiteral("TFAddEditPokladna"));
    ucty(d, "518", "602");
    ASSERT_TRUE(ulozit(d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(db.value(QStringLiteral("SELECT CezKniha FROM tbUctovDennik")).toInt(), 42);
}

TEST_F(PostingFillTest, DecliningToSaveWritesNothingAndTellsTheJournal)
{
    TFAddEditUctKniha d(nullptr);
    fromKnihaFaktur(d, 50, QStringLiteral("FaP"));
    // The answer is queued before the click, since the question is asked while the click is being
    // handled.
    db.messages().service().pushAnswer(ui::Answer::No);
    d.BitBtn_Cancel->click();
    // Read through the class, not the object, so the journal can learn of the refusal without
    // holding the editor.
    EXPECT_TRUE(TFAddEditUctKniha::getNeulozit());
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbUctovDennik")).toInt(), 0);
    // The posted sum stays at 0, so the next opening would again offer the full 100.00.
    EXPECT_DOUBLE_EQ(CGlobalVar::instance().getGlobalZauctovZakladDane(), 0);
}

} // namespace
