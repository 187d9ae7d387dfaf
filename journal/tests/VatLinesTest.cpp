// The VAT lines an entry editor writes with the save that completes the
// posting of a document: the line by book, the foreign, reverse-charge and
// deduction lines, the accounts made for them, and that the entry and its
// lines are written together or not at all. In the document's own posting
// the lines are written without a word.
#include "TFAddEditUctKniha.h"
#include "ErrorMsg.h"

#include "FormTestFixture.h"
#include "JournalTestSupport.h"
#include "PostingDriver.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "SettingsU.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Failed comparisons print the text of a QString instead of its bytes. It stands outside the
// unnamed namespace because googletest finds PrintTo by argument-dependent lookup, and that looks
// in the namespace of QString.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using journaltest::ucty;
using journaltest::ulozit;

// IDs of the chart rows that SetUp inserts, 1 to 5. Rows a test adds itself take 30 or 40 to stay
// clear of them.
enum Ucet { U211 = 1, U311, U321, U518, U602 };
// IDs of the documents, not their numbers: F50 and F51 are the invoices of books 50 and 51. P31
// and P32 both belong to cash desk 31, the first a receipt and the second a payment.
enum Doklad { F50 = 10, F51 = 12, P31 = 20, P32 = 21 };

// The save itself, without the checks before it: the only way to meet a
// chart that changed after they passed.
class Editor : public TFAddEditUctKniha {
public:
    using TFAddEditUctKniha::TFAddEditUctKniha;
    // The member d.ulozit() skips the checks, while the free ulozit(d) from journaltest is the
    // user's save. Tests that use both depend on the difference.
    bool ulozit() { return ulozitUdaje(); }
};

// A document being posted, as its form leaves it in CGlobalVar: base 100,
// VAT 20 to post with it.
posting::HandOff dokladDph()
{
    // Flags not set here keep the defaults of HandOff. A test changes its own copy and hands it to
    // doklad() before it opens an editor.
    posting::HandOff h;
    h.zakladDane = 100;
    h.sumaDph = 20;
    h.dphPriZauct = 20;
    return h;
}

// Each test runs the same path: doklad() sets the posting up, an editor is opened and saved, then
// riadky(), ucet() and the posted base in CGlobalVar show what was written.
class VatLinesTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2023, 2024);
        // The clock is fixed on the day the entries carry, 15.01.2024, so the tests do not depend
        // on the day they run.
        CGlobalVar::instance().setClock([] { return QDate(2024, 1, 15); });
        // The default posting. A test that needs other figures calls doklad() again, which
        // replaces this one.
        doklad(dokladDph());

        // Neither 343 nor 548 is in this chart, so a save that needs a VAT or deduction account
        // has to make it. Tests that want the account there beforehand insert it themselves.
        journaltest::vlozitUcty(db, {{U211, "211"}, {U311, "311"}, {U321, "321"}, {U518, "518"}, {U602, "602"}});
        journaltest::vlozitFakturu5(db, F50, 50, QStringLiteral("123"));
        journaltest::vlozitFakturu5(db, F51, 51, QStringLiteral("0000000123"));
        const QString pokladna = QStringLiteral(
            "INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Ucel, DatumVystav, SumaBezDph, SumaDph, SumSDph)"
            " VALUES (?, 31, ?, ?, 'Tovar', '2024-01-10', 100, 20, 120)");
        // Receipt and payment differ in Prijem, 1 and 0, and in their number. The amounts are the
        // same as in dokladDph().
        db.exec(pokladna, {int(P31), 1, QStringLiteral("0000000005")});
        db.exec(pokladna, {int(P32), 0, QStringLiteral("0000000006")});
        // Drops whatever was shown during the setup, so that a test meets only the messages of its
        // own save.
        db.takeShown();
    }
    void TearDown() override { master_.reset(); }

    // Starts a posting afresh. The posted base goes back to 0 with each new document; otherwise
    // the amount left by an earlier posting would count towards this one and the VAT line would
    // come at the wrong save.
    static void doklad(const posting::HandOff& d)
    {
        posting::PostingDriver::store(d);
        CGlobalVar::instance().setGlobalZauctovZakladDane(0);
    }

    // The received invoice of book 50 as the journal opens it, debit 518
    // against the supplier's 321.
    static void prijata(TFAddEditUctKniha& d, const char* suPrt = "321")
    {
        // The calling form's name and the closing true mark the document's own posting.
        // TheJournalsOwnAddCommandWritesNoLines opens the same invoice with TFUctKniha and false,
        // and gets no VAT line.
        d.setDennikFromKnihaFaktur(-1, F50, 50, QStringLiteral("5"), QStringLiteral("15.01.2024"),
                                   QStringLiteral("Materiál"), QStringLiteral("FaP"), QStringLiteral("123"),
                                   QStringLiteral("TFAddEditKnihaFaktur"), true);
        ucty(d, "518", suPrt);
    }

    // The journal's rows in the order written, accounts as "SU/AU".
    QList<QVariantMap> riadky()
    {
        // The left joins keep a row whose account is not in the chart, with an empty account text,
        // so the row counts stay true. Ordering by ID puts the entry first, then its VAT line,
        // then the deduction line.
        return db.rows(QStringLiteral(
            "SELECT d.*, r1.SyntUcet || '/' || r1.AnalyUcet AS MaDat, r2.SyntUcet || '/' || r2.AnalyUcet AS Dal"
            " FROM tbUctovDennik d"
            " LEFT JOIN tbUctOsnova u1 ON u1.ID = d.Uct_UctOsn_FK LEFT JOIN tbRozpocUcty r1 ON r1.ID = u1.RozpUct_FK"
            " LEFT JOIN tbUctOsnova u2 ON u2.ID = d.Pr_UctOsn_FK LEFT JOIN tbRozpocUcty r2 ON r2.ID = u2.RozpUct_FK"
            " ORDER BY d.ID"));
    }
    // The chart rows of an account: "name|kind" each.
    QStringList ucet(const char* su, const char* au)
    {
        // A list rather than a single value: comparing it with a list of one also proves that no
        // second chart row was made for the same account.
        QStringList out;
        for (const QVariantMap& r :
             db.rows(QStringLiteral("SELECT uo.NazovPolozky, uo.Druh FROM tbUctOsnova uo JOIN tbRozpocUcty ru"
                                    " ON ru.ID = uo.RozpUct_FK WHERE ru.SyntUcet = ? AND ru.AnalyUcet = ?"),
                     {QString::fromLatin1(su), QString::fromLatin1(au)}))
            out << r.value(QStringLiteral("NazovPolozky")).toString() + QLatin1Char('|')
                    + r.value(QStringLiteral("Druh")).toString();
        return out;
    }
    // Reading empties the store of messages. Streamed into an ASSERT it runs only when the
    // assertion fails, so after a successful save the messages are still there to be checked.
    QString zobrazene() { return db.takeShown().join(QLatin1Char('|')); }

    std::unique_ptr<testsupport::MasterYears> master_;
};

QString box(const QString& message, const char* code)
{
    // Composes the expected message with the program's own errorBoxText, so a test states just the
    // message and its code.
    return QStringLiteral("ErrorBox: ") + errorBoxText(message, QLatin1String(code));
}

// ---- the line by document ------------------------------------------------------------------------

struct Pripad {
    // Shown by PrintTo when a case fails; the test itself is known only by its index.
    const char* name;
    int dennik;
    int doklad;
    const char* znak;
    // For a cash document this one value is passed both as the document number and as the variable
    // symbol.
    const char* vs;
    // Goes to the hand-off as well as to the cash opening call, so the two cannot disagree.
    bool prijem;
    bool zahranicna;
    const char* su;
    const char* suPrt;
    // The VAT line: accounts and the document links of both sides.
    const char* maDat;
    const char* dal;
    // Links of the debit side; 0 means that side carries no document. The link belongs to the side
    // that keeps the entry's own account, not to the side on a VAT account.
    int faktKnih, fakt;
    const char* varSymb; // "" none
    // The same links for the credit side.
    int prFaktKnih, prFakt;
    const char* prVarSymb;
};

void PrintTo(const Pripad& c, std::ostream* os) { *os << c.name; }

// WithParamInterface is used because the fixture already brings in testing::Test; TestWithParam
// would add a second copy of that base.
class VatLineTest : public VatLinesTest, public ::testing::WithParamInterface<Pripad> {};

TEST_P(VatLineTest, TheSaveThatCompletesThePostingWritesTheDocumentsVatLine)
{
    const Pripad& c = GetParam();
    const auto t = [](const char* s) { return QString::fromLatin1(s); };
    posting::HandOff dph = dokladDph();
    dph.prijem = c.prijem;
    dph.zahranicna = c.zahranicna;
    doklad(dph);
    TFAddEditUctKniha d(nullptr);
    // Dennik 31 takes the cash route, other values the invoice route. A case for another cash desk
    // would need this condition widened.
    if (c.dennik == 31)
        d.setDennikFromPokladna(-1, c.doklad, 31, t(c.vs), QStringLiteral("15.01.2024"), t(c.znak), t(c.vs),
                                c.prijem, QStringLiteral("TFAddEditPokladna"));
    else
        d.setDennikFromKnihaFaktur(-1, c.doklad, c.dennik, QStringLiteral("5"), QStringLiteral("15.01.2024"),
                                   QStringLiteral("Doklad"), t(c.znak), t(c.vs),
                                   QStringLiteral("TFAddEditKnihaFaktur"), true);
    ucty(d, c.su, c.suPrt);
    ASSERT_TRUE(ulozit(d)) << zobrazene().toStdString();
    // The document's own posting: its journal lists the line, nothing is said.
    EXPECT_EQ(zobrazene(), QString());

    const QList<QVariantMap> rows = riadky();
    ASSERT_EQ(rows.size(), 2);
    // z is the entry the user saved, r the line the save added to it.
    const QVariantMap& z = rows[0];
    const QVariantMap& r = rows[1];
    EXPECT_DOUBLE_EQ(z.value(QStringLiteral("Ciastka")).toDouble(), 100);
    EXPECT_EQ(r.value(QStringLiteral("MaDat")).toString(), t(c.maDat));
    EXPECT_EQ(r.value(QStringLiteral("Dal")).toString(), t(c.dal));
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Ciastka")).toDouble(), 20);
    // An empty column also reads as 0, or as an empty text further down, so these checks accept
    // NULL and 0 alike for a side without a document.
    EXPECT_EQ(r.value(QStringLiteral("FaktKnih")).toInt(), c.faktKnih);
    EXPECT_EQ(r.value(QStringLiteral("Fakt_FK")).toInt(), c.fakt);
    EXPECT_EQ(r.value(QStringLiteral("VarSymb")).toString(), t(c.varSymb));
    EXPECT_EQ(r.value(QStringLiteral("Pr_FaktKnih")).toInt(), c.prFaktKnih);
    EXPECT_EQ(r.value(QStringLiteral("Pr_Fakt_FK")).toInt(), c.prFakt);
    EXPECT_EQ(r.value(QStringLiteral("Pr_VarSymb")).toString(), t(c.prVarSymb));
    // The rest comes from the entry.
    for (const char* col : {"Dennik_FK", "Cislo", "Datum", "Popis", "CezKniha", "UctNaMesiac_FK"})
        EXPECT_EQ(r.value(QLatin1String(col)), z.value(QLatin1String(col))) << col;
    EXPECT_TRUE(r.value(QStringLiteral("PredkTyp_FK")).isNull());
    EXPECT_EQ(r.value(QStringLiteral("OldYear")).toInt(), 0);
    // The posted base grows by the entry alone: 100, not 120. If the VAT line counted too, a
    // posting in several entries would seem complete too early.
    EXPECT_DOUBLE_EQ(CGlobalVar::instance().getGlobalZauctovZakladDane(), 100);
}

// The VAT account replaces one side of the entry and the other side stays. The received invoice
// 518/321 gives 343/000 against 321/000, the issued one 311/602 gives 311/000 against 343/001. The
// foreign invoice has VAT accounts on both sides and therefore no document link.
INSTANTIATE_TEST_SUITE_P(
    Cases, VatLineTest,
    ::testing::Values(
        Pripad{"ReceivedInvoice", 50, F50, "FaP", "123", false, false, "518", "321", "343/000", "321/000", 0, 0, "",
               50, F50, "123"},
        Pripad{"IssuedInvoice", 51, F51, "FaV", "0000000123", false, false, "311", "602", "311/000", "343/001", 51,
               F51, "0000000123", 0, 0, ""},
        Pripad{"CashReceipt", 31, P31, "P01", "0000000005", true, false, "211", "602", "211/000", "343/001", 31,
               P31, "0000000005", 0, 0, ""},
        Pripad{"CashPayment", 31, P32, "P01", "0000000006", false, false, "518", "211", "343/000", "211/000", 0, 0,
               "", 31, P32, "0000000006"},
        Pripad{"ForeignReceivedInvoice", 50, F50, "FaP", "123", false, true, "518", "321", "343/000", "343/001", 0,
               0, "", 0, 0, ""}));

// ---- the lines a document's flags add ----------------------------------------------------------------

TEST_F(VatLinesTest, ReverseChargeWritesItsLineEvenWithoutVat)
{
    posting::HandOff dph = dokladDph();
    dph.sumaDph = 0;
    dph.dphPriZauct = 0;
    // With both other VAT amounts at 0, the 23 of the line can come only from dphPdp. Both sides
    // are VAT accounts, as for a foreign invoice, so neither links the document.
    dph.dphPdp = 23;
    dph.prenesenaDan = true;
    doklad(dph);
    TFAddEditUctKniha d(nullptr);
    prijata(d);
    ASSERT_TRUE(ulozit(d)) << zobrazene().toStdString();

    const QList<QVariantMap> rows = riadky();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].value(QStringLiteral("MaDat")).toString(), QStringLiteral("343/000"));
    EXPECT_EQ(rows[1].value(QStringLiteral("Dal")).toString(), QStringLiteral("343/001"));
    EXPECT_DOUBLE_EQ(rows[1].value(QStringLiteral("Ciastka")).toDouble(), 23);
    EXPECT_EQ(rows[1].value(QStringLiteral("Pr_FaktKnih")).toInt(), 0);
}

TEST_F(VatLinesTest, ADocumentWithoutVatGetsNoLine)
{
    posting::HandOff dph = dokladDph();
    // dphPriZauct stays at 20, so it is sumaDph that decides: at 0 no line is written and no
    // account is made for one.
    dph.sumaDph = 0;
    doklad(dph);
    TFAddEditUctKniha d(nullptr);
    prijata(d);
    ASSERT_TRUE(ulozit(d)) << zobrazene().toStdString();
    EXPECT_EQ(riadky().size(), 1);
    EXPECT_TRUE(ucet("343", "000").isEmpty());
}

TEST_F(VatLinesTest, ADeductionDebitsTheDeductionAccountMadeForItAndCreditsTheEntrysAccount)
{
    posting::HandOff dph = dokladDph();
    // The deduction comes on top of the ordinary VAT line, so the save writes three rows: 100 for
    // the entry, 20 for VAT and 5 for the deduction.
    dph.odpocet = true;
    dph.odpDan = 5;
    doklad(dph);
    TFAddEditUctKniha d(nullptr);
    prijata(d);
    ASSERT_TRUE(ulozit(d)) << zobrazene().toStdString();

    const QList<QVariantMap> rows = riadky();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].value(QStringLiteral("MaDat")).toString(), QStringLiteral("343/000"));
    const QVariantMap& r = rows[2];
    EXPECT_EQ(r.value(QStringLiteral("MaDat")).toString(), QStringLiteral("548/000"));
    EXPECT_EQ(r.value(QStringLiteral("Dal")).toString(), QStringLiteral("321/000"));
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Ciastka")).toDouble(), 5);
    // The credit side is the supplier's account taken from the entry, so it carries the link to
    // the invoice.
    EXPECT_EQ(r.value(QStringLiteral("Pr_FaktKnih")).toInt(), 50);
    EXPECT_EQ(r.value(QStringLiteral("Pr_Fakt_FK")).toInt(), int(F50));
    EXPECT_EQ(ucet("548", "000"), QStringList{QStringLiteral("Odpocet|P")});
}

TEST_F(VatLinesTest, ADeductionWhoseCreditAccountIsNotInTheChartWritesNothing)
{
    posting::HandOff dph = dokladDph();
    dph.odpocet = true;
    dph.odpDan = 5;
    doklad(dph);
    Editor d(nullptr);
    prijata(d);
    // The checks have passed; then the credit account leaves the chart.
    ASSERT_TRUE(d.controllBeforePost()) << zobrazene().toStdString();
    // Only the chart row goes; its number pair in tbRozpocUcty stays, which is why putting the
    // account back below takes a single insert.
    db.exec(QStringLiteral("DELETE FROM tbUctOsnova WHERE ID = ?"), {int(U321)});

    // Called past the checks, so the missing account is met during the writing itself. The
    // accounts 343 and 548 must then be absent as well as the rows.
    EXPECT_FALSE(d.ulozit());
    EXPECT_EQ(db.takeShown(), QStringList{box(ui::formTexts().errorText(25) + QStringLiteral(": 321/000!!"), "025")});
    EXPECT_TRUE(riadky().isEmpty());
    EXPECT_TRUE(ucet("343", "000").isEmpty());
    EXPECT_TRUE(ucet("548", "000").isEmpty());
    // The posted base must stay at 0. Were it already 100, the repeated save would find the
    // posting complete and leave the VAT lines out.
    EXPECT_DOUBLE_EQ(CGlobalVar::instance().getGlobalZauctovZakladDane(), 0);

    // Back in the chart, the next "Uložiť" posts the entry and its lines once.
    db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (?, ?, 'Účet', 'P')"),
            {int(U321), int(U321)});
    ASSERT_TRUE(ulozit(d)) << zobrazene().toStdString();
    EXPECT_EQ(riadky().size(), 3);
    EXPECT_DOUBLE_EQ(CGlobalVar::instance().getGlobalZauctovZakladDane(), 100);
}

// ---- the accounts -----------------------------------------------------------------------------------

struct Ucty {
    const char* name;
    // nullptr leaves the setting unwritten, while an empty text writes it empty; both end in the
    // default 343/000. The two settings are written together, so vstupAU must be given whenever
    // vstupSU is.
    const char* vstupSU; // [DanPridanejHodnotyVstup]; nullptr: not in Settings.ini
    const char* vstupAU;
    bool dvojica;        // the number pair is in tbRozpocUcty already ...
    // Set it only together with dvojica, since the chart row inserted for it points to pair 40.
    bool riadok;         // ... and a chart row points to it
    const char* maDat;   // the line's debit account
    // It is 1 in each case: an existing pair is used again, a missing one is made once.
    int rozpocUcty;      // rows of the pair afterwards
};

void PrintTo(const Ucty& c, std::ostream* os) { *os << c.name; }

class VatAccountTest : public VatLinesTest, public ::testing::WithParamInterface<Ucty> {};

TEST_P(VatAccountTest, TheInputVatAccountIsMadeWhenTheChartLacksIt)
{
    const Ucty& c = GetParam();
    if (c.vstupSU) {
        CSettings::write(settings::VstupSU, QString::fromLatin1(c.vstupSU));
        CSettings::write(settings::VstupAU, QString::fromLatin1(c.vstupAU));
    }
    // The numbers come from the expected account, already padded: "043/001" gives "043" and "001".
    // A pair inserted beforehand therefore has the form the save looks for.
    const QString su = QString::fromLatin1(c.maDat).section(QLatin1Char('/'), 0, 0);
    const QString au = QString::fromLatin1(c.maDat).section(QLatin1Char('/'), 1, 1);
    if (c.dvojica)
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (40, ?, ?)"), {su, au});
    if (c.riadok)
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (40, 40, 'DPH', 'A')"));
    TFAddEditUctKniha d(nullptr);
    prijata(d);
    ASSERT_TRUE(ulozit(d)) << zobrazene().toStdString();

    const QList<QVariantMap> rows = riadky();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].value(QStringLiteral("MaDat")).toString(), QString::fromLatin1(c.maDat));
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpocUcty WHERE SyntUcet = ? AND AnalyUcet = ?"),
                       {su, au})
                  .toInt(),
              c.rozpocUcty);
    const QStringList chart = ucet(su.toLatin1().constData(), au.toLatin1().constData());
    // An account found in the chart keeps its name and kind, here DPH and A. One made by the save
    // gets the full VAT name and kind P.
    EXPECT_EQ(chart, QStringList{c.riadok ? QStringLiteral("DPH|A") : QStringLiteral("Daň z pridanej hodnoty|P")});
    // The chart's stamp knows the rows made.
    EXPECT_EQ(CGlobalVar::instance().getLastIDTbUctOsnova(),
              db.value(QStringLiteral("SELECT MAX(ID) FROM tbUctOsnova")).toInt());
}

// Settings "43" and "1" are padded to three digits, 043/001. In PairWithoutChartRow the save makes
// only the chart row, and the pair count stays at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, VatAccountTest,
    ::testing::Values(Ucty{"DefaultsWhenNotSet", nullptr, nullptr, false, false, "343/000", 1},
                      Ucty{"FromTheSettings", "343", "100", false, false, "343/100", 1},
                      Ucty{"SettingsPadded", "43", "1", false, false, "043/001", 1},
                      Ucty{"NoAccountNumberInTheSettings", "", "", false, false, "343/000", 1},
                      Ucty{"PairWithoutChartRow", nullptr, nullptr, true, false, "343/000", 1},
                      Ucty{"BothThere", nullptr, nullptr, true, true, "343/000", 1}));

// ---- when the lines are written ---------------------------------------------------------------------

TEST_F(VatLinesTest, APostingInTwoEntriesGetsItsLineWithTheSecond)
{
    {
        // The first entry has its own scope, so its editor is gone before the second opens. It
        // posts 60 of the base of 100, which is not yet complete, and so gets no line.
        TFAddEditUctKniha first(nullptr);
        prijata(first);
        first.Edit_Ciastka->setText(QStringLiteral("60.00"));
        ASSERT_TRUE(ulozit(first)) << zobrazene().toStdString();
    }
    EXPECT_EQ(riadky().size(), 1);
    TFAddEditUctKniha second(nullptr);
    prijata(second);
    // Opening the editor fills in what is left of the base, 100 - 60 = 40. Saving that brings the
    // posted base to 100, and the VAT line follows as the third row.
    EXPECT_EQ(second.Edit_Ciastka->text(), QStringLiteral("40.00"));
    ASSERT_TRUE(ulozit(second)) << zobrazene().toStdString();
    const QList<QVariantMap> rows = riadky();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].value(QStringLiteral("MaDat")).toString(), QStringLiteral("343/000"));
}

TEST_F(VatLinesTest, APostingBeyondTheBaseFiresOnceAndALaterSaveDoesNotAgain)
{
    Editor d(nullptr);
    prijata(d);
    // The amount is set after opening, because opening fills in the remaining base. 120 passes 100
    // without ever equalling it, so the line depends on reaching the base, not on meeting it
    // exactly.
    d.Edit_Ciastka->setText(QStringLiteral("120.00"));
    ASSERT_TRUE(ulozit(d)) << zobrazene().toStdString();
    ASSERT_EQ(riadky().size(), 2);
    ASSERT_TRUE(d.ulozit());
    // Counts only rows of 20, the VAT amount, so the check does not depend on what the second save
    // does with the entry of 120.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbUctovDennik WHERE Ciastka = 20")).toInt(), 1);
}

// With the base posted, a VAT line the user types in the posting journal
// is the user's own VAT work: its save adds no line to it, whatever the
// line still lacks.
TEST_F(VatLinesTest, AnEntryOnTheVatAccountItselfWritesNoLine)
{
    // Here the user enters 343/000 by hand, so the account must be in the chart before the editor
    // opens.
    db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (30, '343', '000')"));
    db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (30, 30, 'DPH', 'P')"));
    // The entry and the posted base are set directly, giving the state after a completed posting
    // without a save that would write the VAT line.
    journaltest::vlozitZaznam(db, {1, 50, 5, "2024-01-15", U518, U321, 0, 0, 50, F50, 100, 50});
    CGlobalVar::instance().setGlobalZauctovZakladDane(100);
    TFAddEditUctKniha d(nullptr);
    prijata(d);
    ucty(d, "343", "321");
    d.Edit_Ciastka->setText(QStringLiteral("5.00"));
    ASSERT_TRUE(ulozit(d)) << zobrazene().toStdString();
    const QList<QVariantMap> rows = riadky();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].value(QStringLiteral("MaDat")).toString(), QStringLiteral("343/000"));
    EXPECT_DOUBLE_EQ(rows[1].value(QStringLiteral("Ciastka")).toDouble(), 5);
}

TEST_F(VatLinesTest, TheJournalsOwnAddCommandWritesNoLines)
{
    TFAddEditUctKniha d(nullptr);
    // The hand-off of a posting still lies in CGlobalVar with its 20 of VAT. It is not enough by
    // itself; the way the editor was opened decides.
    d.setDennikFromKnihaFaktur(-1, F50, 50, QStringLiteral("5"), QStringLiteral("15.01.2024"), QString(),
                               QStringLiteral("FaP"), QStringLiteral("123"), QStringLiteral("TFUctKniha"), false);
    ucty(d, "518", "321");
    ASSERT_TRUE(ulozit(d)) << zobrazene().toStdString();
    EXPECT_EQ(riadky().size(), 1);
}

TEST_F(VatLinesTest, EditingAnEntryWhilePostingWritesNoLines)
{
    TFAddEditUctKniha d(nullptr);
    // The amount of 100 equals the whole base, so it is not an unfinished posting that keeps the
    // VAT line away.
    d.editUctovnaKnihaFromKnihaFaktur(QStringLiteral("5"), QStringLiteral("15.01.2024"), QString(), QString(),
                                      QString(), QString(), QStringLiteral("FaP"), QStringLiteral("123"),
                                      QStringLiteral("518"), QStringLiteral("000"), QStringLiteral("321"),
                                      QStringLiteral("000"), QString(), QStringLiteral("100"), QString(), QString(), -1,
                                      50, 0, 0, 50, F50, QStringLiteral("TFUctKniha"));
    ASSERT_TRUE(ulozit(d)) << zobrazene().toStdString();
    EXPECT_EQ(riadky().size(), 1);
}

// A cash desk numbered outside the journals' cash range has no VAT account.
TEST_F(VatLinesTest, ACashDeskOutsideTheRangeWritesNoLineByBook)
{
    TFAddEditUctKniha d(nullptr);
    // The entry takes the full base and the document has VAT, so at desk 31 the line would be due.
    // Desk 42 gets the entry alone, and no 343/001 is made.
    d.setDennikFromPokladna(-1, P31, 42, QStringLiteral("8"), QStringLiteral("15.01.2024"), QStringLiteral("P12"),
                            QStringLiteral("0000000008"), true, QStringLiteral("TFAddEditPokladna"));
    ucty(d, "518", "602");
    ASSERT_TRUE(ulozit(d)) << zobrazene().toStdString();
    EXPECT_EQ(riadky().size(), 1);
    EXPECT_TRUE(ucet("343", "001").isEmpty());
}

// ---- all or nothing -----------------------------------------------------------------------------------

TEST_F(VatLinesTest, AFailingVatLineLeavesNoEntryNoAccountAndThePostedBase)
{
    // The trigger refuses only the row of 20. The entry of 100 is accepted, so the test shows that
    // rows already written are taken back.
    db.exec(QStringLiteral("CREATE TRIGGER test_vat_line BEFORE INSERT ON tbUctovDennik WHEN NEW.Ciastka = 20"
                           " BEGIN SELECT RAISE(ABORT, 'riadok DPH odmietnutý'); END"));
    TFAddEditUctKniha d(nullptr);
    prijata(d);
    EXPECT_FALSE(ulozit(d));
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("riadok DPH odmietnutý"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Kód riešenia:???")));
    EXPECT_TRUE(riadky().isEmpty());
    EXPECT_TRUE(ucet("343", "000").isEmpty());
    // The number pair must go as well as the chart row; a pair left behind would be a trace of a
    // save that did not happen.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpocUcty WHERE SyntUcet = '343'")).toInt(), 0);
    // This value lives in memory, where a database rollback does not reach it, so it needs a check
    // of its own.
    EXPECT_DOUBLE_EQ(CGlobalVar::instance().getGlobalZauctovZakladDane(), 0);

    // The editor stays open; once the line can be written, one save posts it all.
    db.exec(QStringLiteral("DROP TRIGGER test_vat_line"));
    // The same editor is saved again, so the failure must leave it usable and the posting still
    // open: two rows now, and a posted base of 100.
    ASSERT_TRUE(ulozit(d)) << zobrazene().toStdString();
    EXPECT_EQ(riadky().size(), 2);
    EXPECT_DOUBLE_EQ(CGlobalVar::instance().getGlobalZauctovZakladDane(), 100);
}

// ---- amounts to the cent -------------------------------------------------------------------------------

struct Centy {
    const char* name;
    double zaklad;
    double dph;
    const char* ciastka; // the entry's amount
    // Must hold the rounded amount, since it is compared with what the journal stores.
    double riadok;       // the line's amount; 0: no line
};

void PrintTo(const Centy& c, std::ostream* os) { *os << c.name; }

class VatCentsTest : public VatLinesTest, public ::testing::WithParamInterface<Centy> {};

TEST_P(VatCentsTest, AmountsAndTheBaseCountToTheCent)
{
    const Centy& c = GetParam();
    posting::HandOff dph = dokladDph();
    dph.zakladDane = c.zaklad;
    dph.sumaDph = c.dph;
    dph.dphPriZauct = c.dph;
    doklad(dph);
    TFAddEditUctKniha d(nullptr);
    // Only amounts and row counts are checked here, not the accounts or document links of the
    // line.
    d.setDennikFromKnihaFaktur(-1, F50, 52, QStringLiteral("5"), QStringLiteral("15.01.2024"), QString(),
                               QStringLiteral("DoP"), QStringLiteral("123"), QStringLiteral("TFAddEditKnihaFaktur"),
                               true);
    ucty(d, "518", "602");
    d.Edit_Ciastka->setText(QString::fromLatin1(c.ciastka));
    ASSERT_TRUE(ulozit(d)) << zobrazene().toStdString();
    const QList<QVariantMap> rows = riadky();
    ASSERT_EQ(rows.size(), c.riadok == 0 ? 1 : 2);
    if (c.riadok != 0)
        EXPECT_DOUBLE_EQ(rows[1].value(QStringLiteral("Ciastka")).toDouble(), c.riadok);
}

// VAT is rounded by size, 20.126 to 20.13 and -10.126 to -10.13. A negative base is reached
// downwards: -49.99 falls short of -50. The base is rounded too: 100.004 counts as 100.00, so an
// entry of 100.00 completes it. VAT of 0.004 rounds to nothing and gets no line.
INSTANTIATE_TEST_SUITE_P(Cases, VatCentsTest,
                         ::testing::Values(Centy{"VatRounded", 100, 20.126, "100.00", 20.13},
                                           Centy{"CreditNote", -50, -10.126, "-50.00", -10.13},
                                           Centy{"CreditNoteShortOfTheBase", -50, -10, "-49.99", 0},
                                           Centy{"BaseBelowHalfACentOver", 100.004, 20, "100.00", 20},
                                           Centy{"VatBelowHalfACent", 100, 0.004, "100.00", 0}));

} // namespace
