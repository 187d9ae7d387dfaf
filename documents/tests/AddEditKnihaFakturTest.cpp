// The received-invoice editor: its number series, the checks before a save
// with their texts and codes, the save as one transaction (invoice, series
// and breakdown rows, all or nothing), the ID the save gives, the close
// protocol, the partner and the read-only invoices of the old year.
#include "TFAddEditKnihaFaktur.h"

#include "DbConnection.h"
#include "ErrorTextU.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "SecondUser.h"
#include "ServiceU.h"
#include "SettingsU.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// gtest finds a printer by argument-dependent lookup, so this one must stand in the global
// namespace beside QString; inside the namespace below it would not be picked up. Without it a
// failed comparison of texts would be hard to read. The quotes make leading and trailing spaces
// visible.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace addeditknihafaktur {

// SetUp inserts a tbObchPart row under each of these two IDs. The helper otvorit hands over
// partner texts only for this one; an invoice of any other partner opens with an empty name and
// IČO.
constexpr int kPlatca = 7;    // partner, VAT payer, IČO 11223344
constexpr int kNeplatca = 8;  // partner, not a VAT payer, IČO 55667788

// Expected messages are built from the same catalogue the editor reads, so a reworded catalogue
// entry does not break a test. TheCatalogueTextsAreInPlace guards the other side: an empty entry
// would otherwise make both sides agree on nothing.
QString err(int n)
{
    return CErrorText::instance().getErrorMsg(n);
}

// A row of the editor's shared breakdown table.
struct Riadok {
    // The ID within the shared table. The row that nova adds carries -1, and the save gives it a
    // real ID; rows that a test adds itself use 901 or 32 to stay apart from it.
    int id;
    // Amounts are text with two decimals, such as "100.00", and are bound as text, so the shared
    // table receives exactly the digits written in the test.
    const char* zaklad;
    const char* dph;
    const char* typ;
    // Goes to PrenesDanPov. A row with this flag is left out of the VAT shown in the header: with
    // 20.00 on the ordinary row and 5.00 on a flagged one, Edit_Dph shows 20.00.
    bool pdp = false;
    bool odpDan = false;
};

// Writes straight into the shared table, as if the breakdown form had added the row. TableInID is
// -1 because the row belongs to no saved invoice yet; the save replaces it, so row 32 added while
// invoice 10 is open ends up stored with TableInID 10. The rate is fixed at 20, and a test that
// needs another one updates the row afterwards.
void pridatRiadok(testsupport::FormDb& db, const Riadok& r, int kniha = 50)
{
    // The table's name is known only at run time and cannot be bound as a parameter, so it is put
    // into the statement as a quoted identifier.
    const QString tabulka = CGlobalVar::instance().getTempZoznamRozpisDPHAdsTableName();
    db.exec(QStringLiteral("INSERT INTO temp.%1 (ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane, SumaDPH,"
                           " SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan) VALUES (?, ?, -1, '', ?, 20, ?, 1, ?, ?, ?)")
                .arg(db::quoteIdentifier(tabulka)),
            {r.id, kniha, QString::fromLatin1(r.zaklad), QString::fromLatin1(r.dph), QString::fromLatin1(r.typ),
             r.pdp ? 1 : 0, r.odpDan ? 1 : 0});
}

// A saved invoice as the book's grid hands it to setEdit.
struct Faktura {
    // With the default ID the breakdown row written by vlozit gets ID 30. Tests that insert rows
    // 30 and up themselves must switch rozpis off, or the IDs would collide.
    int id = 10;
    int kniha = 50;
    QString cislo = QStringLiteral("0000000007");
    QString varSymb = QStringLiteral("777");
    // Empty means not posted. For any other text vlozit stores the fixed date 2025-03-12, while
    // otvorit hands the text over as it stands, so only "12.03.2025" keeps the stored row and the
    // grid's text in agreement.
    QString datumZauct;
    // This and the next field reach the editor only through otvorit. The row that vlozit stores
    // has 0 in both OldYear and Zahranicne, whatever is set here.
    QString oldYear = QStringLiteral("False");
    QString zahranicne = QStringLiteral("False");
    int partner = kPlatca;
    double zaklad = 100;
    double dph = 20;
    bool rozpis = true; // with its breakdown row (ID 20 + id) of zaklad and dph
};

// Stores the invoice directly, without the editor and so without its checks, and leaves the number
// series where it was. That is what lets a test put a used number in place while Cislovanie still
// offers it. The total is computed from the two amounts, 100 + 20 = 120, so the header is
// consistent in itself.
void vlozit(testsupport::FormDb& db, const Faktura& f)
{
    db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumZaknihovania,"
                           " DatumVystav, DatumPrian, DatumSplat, DatumZauct, SumBezDph, SumaDph, SumSDph,"
                           " ObchPartn_FK, Popis, Storno, Zalohova, OldYear, Zahranicne)"
                           " VALUES (?, ?, ?, ?, '2025-03-10', '2025-03-10', '2025-03-10', '2025-03-25', ?, ?, ?, ?,"
                           " ?, 'Tovar', 0, 0, 0, 0)"),
            {f.id, f.kniha, f.cislo, f.varSymb,
             f.datumZauct.isEmpty() ? QVariant() : QVariant(QStringLiteral("2025-03-12")), f.zaklad, f.dph,
             f.zaklad + f.dph, f.partner});
    // The single row repeats the header's amounts, so the bases add up to the invoice's amount and
    // the save's check of the two passes without further preparation.
    if (f.rozpis)
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH,"
                               " SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan) VALUES (?, ?, ?, ?, 20, ?, 1, '21', 0, 0)"),
                {20 + f.id, f.kniha, f.id, f.zaklad, f.dph});
}

// setEdit, or with duplovat setduplovat, with the texts of the grid's row.
void otvorit(TFAddEditKnihaFaktur& d, const Faktura& f, bool duplovat = false)
{
    // Partner texts go along only for kPlatca, so an invoice with partner 99 opens as one whose
    // partner row is gone. Both setters take the same list of arguments, which is why one call
    // through a member pointer serves for an edit and for a copy.
    const bool platca = f.partner == kPlatca;
    (d.*(duplovat ? &TFAddEditKnihaFaktur::setduplovat : &TFAddEditKnihaFaktur::setEdit))(f.id, f.cislo, QStringLiteral("10.03.2025"), QStringLiteral("10.03.2025"), f.datumZauct, f.varSymb,
              QString(), QStringLiteral("10.03.2025"), QStringLiteral("25.03.2025"), QString(), f.varSymb,
              QStringLiteral("Tovar"), platca ? QStringLiteral("Dodávateľ s.r.o.") : QString(),
              platca ? QStringLiteral("11223344") : QString(), QString(), QString(), QString(), QString(), QString(),
              QString(), QString(), QString(), QString(), QString(), QString(), QString::number(f.zaklad),
              QString::number(f.zaklad + f.dph), QString::number(f.dph), QString(), f.oldYear, f.zahranicne,
              QStringLiteral("False"), f.partner, f.kniha);
}

// Common ground of the tests: SetUp fixes the year, month, clock, series and partners, nova builds
// an invoice that would save as it is, and ulozit and koniec press the two buttons. Messages
// gather in db until kody or takeShown removes them, so each message can be checked only once.
class AddEditKnihaFakturTest : public testsupport::FormTest {
protected:
    // The settings live in the CGlobalVar singleton, so each test starts by setting the ones it
    // relies on. The open month is kept in two places, the singleton and tbUctObdMes, and a test
    // that moves to another month must change both, as the April and July tests do.
    void SetUp() override
    {
        // The open month is March 2025 of an organisation whose first year is 2024.
        master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2024, 2025);
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setUctovanyRok(QStringLiteral("2025"));
        gv.setUctovanyMesiac(QStringLiteral("3"));
        gv.setUctovanyMesiacID(3);
        // A fixed clock keeps the results independent of the day the tests run. The day shows up
        // in expected texts: the refusal of a malformed date gives 15.03.2025 as its example.
        gv.setClock([] { return QDate(2025, 3, 15); });
        gv.setIsPlatcaDPH(true);
        // The comparison yields 1 for the row with ID 3 and 0 for the others, so a single
        // statement opens March and closes whichever month was open before.
        db.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 3)"));
        // Posting has tests of its own.
        db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = '0000000041', SoZaUctovanim = 0"));
        // The two partners differ in VAT status as well as in IČO, name and town, so a test can
        // tell from any filled field which of them the editor took.
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, Obec, IsPlatDph) VALUES"
                               " (?, 'Dodávateľ s.r.o.', '11223344', 'Nitra', 1),"
                               " (?, 'Živnostník', '55667788', 'Trnava', 0)"),
                {kPlatca, kNeplatca});
        // Drops whatever the preparation displayed, so that a test sees only the messages its own
        // steps cause.
        db.takeShown();
    }
    void TearDown() override
    {
        // An answer queued for a question that never came must not wait there for the next test.
        db.messages().service().clearQueues();
        // The years' data was set up in the folder of db, so it is released here while db still
        // exists.
        master_.reset();
    }

    // A new invoice of the book, filled so that it saves: 100.00 with a
    // breakdown row of 100.00 and 20.00 VAT.
    std::unique_ptr<TFAddEditKnihaFaktur> nova(int kniha = 50, bool sRiadkom = true)
    {
        // The editor is filled through setText, without showing it or moving the focus, so the
        // checks made on leaving a field do not come into play and the save has to do its own. The
        // due date stays empty on purpose: the save fills it in as the issue date plus 15 days,
        // 10.03.2025 giving 25.03.2025.
        auto d = std::make_unique<TFAddEditKnihaFaktur>();
        d->setID(-1, kniha);
        d->Edit_DatumZaknihavania->setText(QStringLiteral("10.03.2025"));
        d->Edit_DatumVystav->setText(QStringLiteral("10.03.2025"));
        d->Edit_VarSymb->setText(QStringLiteral("2025001"));
        d->Edit_Popis->setText(QStringLiteral("Tovar"));
        // Has to equal the sum of the bases in the breakdown, here the single row of 100.00. A
        // test that adds a row with a base must raise this amount by the same sum, or the save is
        // refused with code 033.
        d->Edit_SumBezDph->setText(QStringLiteral("100"));
        d->Edit_Ico->setText(QStringLiteral("11223344"));
        if (sRiadkom)
            pridatRiadok(db, {-1, "100.00", "20.00", "21"}, kniha); // a row added in the grid
        return d;
    }

    // Presses "Uložiť" (the focus on it); true when the editor closed.
    static bool ulozit(TFAddEditKnihaFaktur& d)
    {
        // The connection is tied to this local object and ends with it. The lambda refers to a
        // local variable, so it must not be called when the dialog finishes later, for instance in
        // a second attempt to save.
        QObject ctx;
        bool zatvoreny = false;
        QObject::connect(&d, &QDialog::finished, &ctx, [&zatvoreny] { zatvoreny = true; });
        d.BitBtn_Ulozit->setFocus();
        d.BitBtn_Ulozit->click();
        return zatvoreny;
    }
    // Presses "Koniec" with the answer to the question; true when it closed.
    bool koniec(TFAddEditKnihaFaktur& d, std::optional<ui::Answer> odpoved)
    {
        // The answer has to be queued before the click, because the question is asked while the
        // click is being handled. With nullopt nothing is queued, which suits the tests that
        // expect no question at all.
        if (odpoved)
            db.messages().service().pushAnswer(*odpoved);
        QObject ctx;
        bool zatvoreny = false;
        QObject::connect(&d, &QDialog::finished, &ctx, [&zatvoreny] { zatvoreny = true; });
        d.BitBtn_Cancel->click();
        return zatvoreny;
    }

    // The error boxes shown since the last call, "<code>" each, or
    // "<code> <text>" with texty.
    QStringList kody(bool texty = false)
    {
        // Taking the messages empties the list, including the ones that are not error boxes and
        // are skipped here. A test that also wants to see a question must call takeShown itself,
        // and do so before this.
        QStringList out;
        for (const QString& s : db.takeShown()) {
            if (!s.startsWith(QLatin1String("ErrorBox: ")))
                continue;
            // The prefix "ErrorBox: " is 10 characters long. The text runs from there to the
            // marker and the code follows it, so "ErrorBox: Abc Kód riešenia:007" gives "007", or
            // "007 Abc" with texty. The text is trimmed, so expected texts that end in a space
            // have to be trimmed too.
            const QString text = s.mid(10).section(QStringLiteral("Kód riešenia:"), 0, 0).trimmed();
            const QString kod = s.section(QStringLiteral("Kód riešenia:"), -1);
            out << (texty ? kod + QLatin1Char(' ') + text : kod);
        }
        return out;
    }
    QString cislovanie(int kniha = 50)
    {
        // The book is looked up by its number in Cislo, not by the row's ID. The result is
        // compared as text, since the leading zeros are part of the number.
        return db.value(QStringLiteral("SELECT Cislovanie FROM tbZoznamKnihaFaktur WHERE Cislo = ?"), {kniha})
            .toString();
    }
    int pocetFaktur() { return db.value(QStringLiteral("SELECT COUNT(*) FROM tbKnihFaktur")).toInt(); }

    // Held by pointer because it can be built only in SetUp, once db has its folder.
    std::unique_ptr<testsupport::MasterYears> master_;
};

// ---- the number series -----------------------------------------------------------------------------

TEST_F(AddEditKnihaFakturTest, ANewInvoiceTakesTheSeriesAndMovesItOnAnEditLeavesIt)
{
    auto d = nova();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Kniha faktúr-Editácia"));
    EXPECT_EQ(d->Edit_Cislo->text(), QStringLiteral("0000000041"));
    EXPECT_FALSE(d->Edit_Cislo->isEnabled());
    // The form has to fit on a screen of 1280 by 800 at its natural size.
    EXPECT_LE(d->sizeHint().width(), 1280);
    EXPECT_LE(d->sizeHint().height(), 800);
    ASSERT_TRUE(ulozit(*d));
    EXPECT_TRUE(kody().isEmpty());
    // The invoice took 41 and the save moved the series on by one. Below, the edit of the same
    // invoice must leave it at 42.
    EXPECT_EQ(cislovanie(), QStringLiteral("0000000042"));
    const QVariantMap f = db.rows(QStringLiteral("SELECT * FROM tbKnihFaktur")).value(0);
    EXPECT_EQ(f["Cislo"].toString(), QStringLiteral("0000000041"));
    EXPECT_EQ(f["DennikCislo"].toInt(), 50);
    EXPECT_EQ(f["DatumZaknihovania"].toString(), QStringLiteral("2025-03-10"));
    EXPECT_EQ(f["DatumPrian"].toString(), QStringLiteral("2025-03-10")); // the date of vystavenia
    // Nobody typed a due date; this is the issue date of 10 March plus the default 15 days.
    EXPECT_EQ(f["DatumSplat"].toString(), QStringLiteral("2025-03-25"));
    EXPECT_TRUE(f["DatumZauct"].isNull());
    EXPECT_DOUBLE_EQ(f["SumBezDph"].toDouble(), 100);
    // The VAT comes from the breakdown row, as nova typed nothing into the VAT field, and the
    // total follows as 100 + 20 = 120.
    EXPECT_DOUBLE_EQ(f["SumaDph"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(f["SumSDph"].toDouble(), 120);
    EXPECT_EQ(f["VarSymb"].toString(), QStringLiteral("2025001"));
    EXPECT_EQ(f["ObchPartn_FK"].toInt(), kPlatca);
    EXPECT_EQ(f["Zahranicne"].toInt(), 0);
    EXPECT_EQ(f["OldYear"].toInt(), 0);
    // The save also remembers its booking date for the year. That is the date the next new invoice
    // may propose, as the following two tests show.
    EXPECT_EQ(CGlobalVar::instance().getLastPrFaktDt(QStringLiteral("2025")), QDate(2025, 3, 10));

    // The edit of that invoice saves without touching the series.
    const int id = f["ID"].toInt();
    TFAddEditKnihaFaktur e;
    Faktura ulozena;
    ulozena.id = id;
    ulozena.cislo = QStringLiteral("0000000041");
    // The editor is opened with the number the first save stored. The remaining texts come from
    // the defaults of Faktura and need not match the row, as only the description, the count and
    // the series are checked afterwards.
    otvorit(e, ulozena);
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Kniha faktúr-Editácia - Prijaté faktúry"));
    e.Edit_Popis->setText(QStringLiteral("Iný tovar"));
    ASSERT_TRUE(ulozit(e));
    EXPECT_EQ(pocetFaktur(), 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT Popis FROM tbKnihFaktur WHERE ID = ?"), {id}).toString(),
              QStringLiteral("Iný tovar"));
    EXPECT_EQ(cislovanie(), QStringLiteral("0000000042"));
}

// A new invoice proposes its booking date as the issued-invoice and cash
// editors do: with the option to remember on, the last one of the year, else
// today's day in the open month; with it off, none.
TEST_F(AddEditKnihaFakturTest, ANewInvoiceProposesTheBookingDateLikeTheOtherDocuments)
{
    struct Case {
        bool zapamatat;
        QDate dnes;
        QDate posledny; // remembered booking date; invalid: none
        const char* navrhnuty;
    };
    // The clock stands on 16 December 2026 while March 2025 is open, so only the day is taken from
    // it: 16.03.2025. In the second case the remembered 4 March wins over the clock, and in the
    // third the option is off and the field stays empty.
    const Case cases[] = {
        {true, QDate(2026, 12, 16), QDate(), "16.03.2025"},
        {true, QDate(2026, 12, 16), QDate(2025, 3, 4), "04.03.2025"},
        {false, QDate(2026, 12, 16), QDate(), ""},
    };
    CGlobalVar& gv = CGlobalVar::instance();
    for (const Case& c : cases) {
        gv.setZapamatatSiPosledneUdaje(c.zapamatat);
        gv.setClock([d = c.dnes] { return d; });
        // Each case must overwrite the date left by the one before. A date of December 2024 stands
        // for none, since the proposal looks for one of the year 2025.
        gv.setLastPrFaktDt(c.posledny.isValid() ? c.posledny : QDate(2024, 12, 1));
        TFAddEditKnihaFaktur d;
        d.setID(-1, 50);
        EXPECT_EQ(d.Edit_DatumZaknihavania->text(), QLatin1String(c.navrhnuty)) << c.dnes.toString().toStdString();
        // The supplier's dates come from the paper.
        EXPECT_TRUE(d.Edit_DatumVystav->text().isEmpty());
        EXPECT_TRUE(d.Edit_DatumSplat->text().isEmpty());
    }
}

// A date remembered for the year that lies outside the open month (the
// December of the year with April open) is not proposed: a new received
// invoice or credit note proposes today's day in the open month instead,
// and keeps a remembered date of that month.
TEST_F(AddEditKnihaFakturTest, ARememberedDateOutsideTheOpenMonthGivesWayToTheOpenMonth)
{
    // Moves the open month to April in the singleton and in the table alike. With the clock on 20
    // May the fallback is 20.04.2025, which differs from each remembered date, so the result shows
    // which source was used.
    CGlobalVar& gv = CGlobalVar::instance();
    gv.setZapamatatSiPosledneUdaje(true);
    gv.setUctovanyMesiac(QStringLiteral("4"));
    gv.setUctovanyMesiacID(4);
    db.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 4)"));
    gv.setClock([] { return QDate(2025, 5, 20); });
    const struct {
        QDate zapamatany;
        // The second case is the near miss: 31 March is one day before the open month and gives
        // way like the date in December. Only 3 April, inside the month, is kept.
        const char* navrh;
    } cases[] = {
        {QDate(2025, 12, 5), "20.04.2025"},
        {QDate(2025, 3, 31), "20.04.2025"},
        {QDate(2025, 4, 3), "03.04.2025"},
    };
    // Invoices and credit notes are expected to behave alike, so the same three dates run through
    // book 50 and book 52.
    for (int kniha : {50, 52})
        for (const auto& c : cases) {
            gv.setLastPrFaktDt(c.zapamatany);
            TFAddEditKnihaFaktur d;
            d.setID(-1, kniha);
            EXPECT_EQ(d.Edit_DatumZaknihavania->text(), QLatin1String(c.navrh))
                << kniha << " " << c.zapamatany.toString().toStdString();
        }
}

// Another user saves the number while this save waits for the write lock:
// it is checked again inside the write, refused, and the next one is saved.
TEST_F(AddEditKnihaFakturTest, ANumberTakenWhileTheSaveWaitsIsRefusedAndTheNextOneSaved)
{
    // The editor takes its number when it is opened, long before the save, so two users can hold
    // the same one. Here both have 41 and the other one gets to save it first.
    auto d = nova();
    ASSERT_EQ(d->Edit_Cislo->text(), QStringLiteral("0000000041"));
    {
        testsupport::SecondUser iny(db.conn(), [](db::Connection& c) {
            // The other user stores the invoice and moves the series, just as a save of the editor
            // would. The issue date of 11 March differs from this editor's 10 March, so the
            // refusal proves that it names the date of the invoice already stored.
            c.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumZaknihovania,"
                                  " DatumVystav, SumSDph, Popis, Storno, Zalohova, OldYear) VALUES (77, 50,"
                                  " '0000000041', '999', '2025-03-11', '2025-03-11', 5, 'iný', 0, 0, 0)"));
            c.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = '0000000042' WHERE Cislo = 50"));
        });
        EXPECT_FALSE(ulozit(*d));
        // Confirms that the other save really took place; without this the refusal could have had
        // some other cause.
        EXPECT_TRUE(iny.saved());
    }
    EXPECT_EQ(kody(true), QStringList{QStringLiteral("007 ") + err(15) + QStringLiteral("! 'Čislo' ") + err(7)
                                      + QStringLiteral("!!Dátum vystavenia: 11.03.2025 Toto číslo medzitým uložil iný"
                                                       " používateľ. Ďalšie voľné číslo je 0000000042; je navrhnuté,"
                                                       " stačí znova uložiť.")});
    // The refused save leaves the next number in the field, so pressing the button again is
    // enough. The single invoice counted below is the other user's, and no breakdown row was left
    // behind.
    EXPECT_EQ(d->Edit_Cislo->text(), QStringLiteral("0000000042"));
    EXPECT_EQ(pocetFaktur(), 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt(), 0);

    ASSERT_TRUE(ulozit(*d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(db.value(QStringLiteral("SELECT Popis FROM tbKnihFaktur WHERE Cislo = '0000000042'")).toString(),
              QStringLiteral("Tovar"));
    // The second attempt used 42, the value the other user had moved the series to, and moved it
    // on to 43.
    EXPECT_EQ(cislovanie(), QStringLiteral("0000000043"));
}

TEST_F(AddEditKnihaFakturTest, TheOrganisationThatNumbersByHandNeverMovesTheSeriesBack)
{
    // With this IČO as the organisation's own, the number field is open for typing; with the
    // default settings the first test finds it disabled.
    CGlobalVar::instance().setTxtIco(QStringLiteral("61720548"));
    auto d = nova();
    ASSERT_TRUE(d->Edit_Cislo->isEnabled());
    d->Edit_Cislo->setText(QStringLiteral("123"));
    ASSERT_TRUE(ulozit(*d));
    // The typed 123 is padded with zeros to ten digits. It lies above the series, so the series
    // follows it to 124.
    EXPECT_EQ(db.value(QStringLiteral("SELECT Cislo FROM tbKnihFaktur")).toString(), QStringLiteral("0000000123"));
    EXPECT_EQ(cislovanie(), QStringLiteral("0000000124"));

    auto e = nova();
    EXPECT_EQ(e->Edit_Cislo->text(), QStringLiteral("0000000124"));
    // The number 5 is below the series, which stands at 124. The invoice is stored as 0000000005
    // and the series stays, because going back to 6 would sooner or later offer numbers that are
    // already used.
    e->Edit_Cislo->setText(QStringLiteral("5"));
    pridatRiadok(db, {901, "0.00", "0.00", "00"}); // the first row went with the first invoice's ID
    ASSERT_TRUE(ulozit(*e));
    EXPECT_EQ(db.value(QStringLiteral("SELECT Cislo FROM tbKnihFaktur ORDER BY ID DESC")).toString(),
              QStringLiteral("0000000005"));
    EXPECT_EQ(cislovanie(), QStringLiteral("0000000124"));
}

// ---- the checks before a save ---------------------------------------------------------------------

struct Kontrola {
    const char* name;
    // Runs on the invoice nova filled, just before the save, and spoils or alters one aspect of
    // it. It may also write to the database, for instance to store a competing invoice.
    std::function<void(TFAddEditKnihaFaktur&, testsupport::FormDb&)> zmena;
    const char* kod;                 // "" when the save passes
    // Left empty, the text is not compared and the code alone decides.
    std::function<QString()> text;   // the error box's text, when it matters
    // The object name of a line edit in the form. It is checked after a refusal as well as after a
    // save, as the checks may complete a field in either case.
    const char* pole = nullptr;      // a field whose text the checks leave ...
    const char* ocakavane = nullptr; // ... as this
};

// Declared in the namespace of Kontrola so that gtest finds it; a failing case is then reported by
// its name and not by the bytes of the struct.
void PrintTo(const Kontrola& k, std::ostream* os) { *os << k.name; }

class KnihaFakturCheckTest : public AddEditKnihaFakturTest, public ::testing::WithParamInterface<Kontrola> {};

TEST_P(KnihaFakturCheckTest, SaveOrRefusal)
{
    const Kontrola& k = GetParam();
    auto d = nova();
    k.zmena(*d, db);
    // Counted after the change, so that an invoice the case itself stored is not taken for one the
    // editor saved.
    const int predtym = pocetFaktur();
    const bool zatvoreny = ulozit(*d);
    const QStringList boxy = kody(true);
    if (!*k.kod) {
        EXPECT_TRUE(zatvoreny);
        EXPECT_TRUE(boxy.isEmpty()) << boxy.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(pocetFaktur(), predtym + 1);
    } else {
        EXPECT_FALSE(zatvoreny);
        // A refusal stops at the first fault: one box, even if later checks would object as well.
        ASSERT_EQ(boxy.size(), 1) << boxy.join(QLatin1Char('|')).toStdString();
        // Each entry is the code, a space and the text, so the first space separates them. The
        // expected text is trimmed because kody has trimmed the shown one.
        EXPECT_EQ(boxy[0].section(QLatin1Char(' '), 0, 0), QString::fromLatin1(k.kod));
        if (k.text)
            EXPECT_EQ(boxy[0].section(QLatin1Char(' '), 1), k.text().trimmed());
        EXPECT_EQ(pocetFaktur(), predtym);
        // A refused save must not use up a number, whichever check refused it.
        EXPECT_EQ(cislovanie(), QStringLiteral("0000000041"));
    }
    // The expected value is read as UTF-8 because it can hold letters outside Latin-1, as in
    // "Dodávateľ s.r.o."; the object names are plain ASCII.
    if (k.pole)
        EXPECT_EQ(d->findChild<QLineEdit*>(QString::fromLatin1(k.pole))->text(), QString::fromUtf8(k.ocakavane));
}

void vystavena(TFAddEditKnihaFaktur& d, const char* datum)
{
    d.Edit_DatumVystav->setText(QString::fromLatin1(datum));
}

INSTANTIATE_TEST_SUITE_P(
    AddEditKnihaFaktur, KnihaFakturCheckTest,
    ::testing::Values(
        // The number the editor gave, saved by another user meanwhile: the
        // next free one is named and proposed.
        Kontrola{"NumberSavedMeanwhile",
                 [](TFAddEditKnihaFaktur&, testsupport::FormDb& db) {
                     // The competing invoice is stored without moving the series, which still says
                     // 41. The editor therefore has to find out that 41 is taken and name 42
                     // itself.
                     Faktura f;
                     f.cislo = QStringLiteral("0000000041");
                     vlozit(db, f);
                 },
                 "007",
                 [] {
                     return err(15) + QStringLiteral("! 'Čislo' ") + err(7)
                         + QStringLiteral("!!Dátum vystavenia: 10.03.2025 Toto číslo medzitým uložil iný používateľ."
                                          " Ďalšie voľné číslo je 0000000042; je navrhnuté, stačí znova uložiť.");
                 },
                 "Edit_Cislo", "0000000042"},
        // A number the user chose that another invoice holds.
        Kontrola{"UsedNumberTyped",
                 [](TFAddEditKnihaFaktur& d, testsupport::FormDb& db) {
                     // The typed 7 is padded to 0000000007 and then found in the book. Unlike the
                     // case above, no other number is offered and the field keeps what the user
                     // chose.
                     Faktura f;
                     f.cislo = QStringLiteral("0000000007");
                     vlozit(db, f);
                     d.Edit_Cislo->setText(QStringLiteral("7"));
                 },
                 "007",
                 [] {
                     return err(15) + QStringLiteral("! 'Čislo' ") + err(7)
                         + QStringLiteral("!!Dátum vystavenia: 10.03.2025 ");
                 },
                 "Edit_Cislo", "0000000007"},
        // The same number in the other book, or on a row without a date of vystavenia, is free.
        Kontrola{"NumberOfTheOtherBook",
                 [](TFAddEditKnihaFaktur&, testsupport::FormDb& db) {
                     // Numbers are unique within a book only: 41 in book 52 does not prevent 41 in
                     // book 50.
                     Faktura f;
                     f.cislo = QStringLiteral("0000000041");
                     f.kniha = 52;
                     vlozit(db, f);
                 },
                 ""},
        Kontrola{"BookingDay", [](TFAddEditKnihaFaktur& d, auto&) { d.Edit_DatumZaknihavania->setText("5"); }, "",
                 {}, "Edit_DatumZaknihavania", "05.03.2025"},
        Kontrola{"BookingDateInApril",
                 [](TFAddEditKnihaFaktur& d, auto&) { d.Edit_DatumZaknihavania->setText("01.04.2025"); }, "028",
                 [] { return err(29) + QStringLiteral(" 3.2025!!"); }},
        Kontrola{"BookingDateMalformed",
                 [](TFAddEditKnihaFaktur& d, auto&) { d.Edit_DatumZaknihavania->setText("10.3.25"); }, "004",
                 [] { return err(4) + QStringLiteral(" 15.03.2025 "); }},
        Kontrola{"VystaveniaMalformed", [](TFAddEditKnihaFaktur& d, auto&) { vystavena(d, "31.02.2025"); }, "004"},
        Kontrola{"DueDateByDefault", [](TFAddEditKnihaFaktur&, auto&) {}, "", {}, "Edit_DatumSplat", "25.03.2025"},
        Kontrola{"DueDateFromTheSetting",
                 [](TFAddEditKnihaFaktur&, auto&) { CSettings::write(settings::SpatnostOdDatumuVystav, "30"); }, "",
                 {}, "Edit_DatumSplat", "09.04.2025"},
        Kontrola{"DueDateBeforeVystavenia",
                 [](TFAddEditKnihaFaktur& d, auto&) {
                     // The issue date is moved one day past the due date, the smallest step that
                     // makes the order wrong.
                     vystavena(d, "26.03.2025");
                     d.Edit_DatumSplat->setText("25.03.2025");
                 },
                 "034", [] { return err(34); }},
        Kontrola{"AmountMissing", [](TFAddEditKnihaFaktur& d, auto&) { d.Edit_SumBezDph->clear(); }, "10",
                 [] { return QStringLiteral("PlatbaEur alebo PlatbaSkk ") + err(10) + QStringLiteral(" a vyplnené!!"); }},
        Kontrola{"BasesEqualTheAmount",
                 [](TFAddEditKnihaFaktur& d, testsupport::FormDb& db) {
                     // The bases are 100 + 50 = 150 and match the amount. The VAT is 20 + 10 = 30,
                     // which gives the total of 180.00.
                     pridatRiadok(db, {901, "50.00", "10.00", "21"});
                     d.Edit_SumBezDph->setText("150");
                 },
                 "", {}, "Edit_SpoluVEuro", "180.00"},
        Kontrola{"BasesShortOfTheAmount",
                 [](TFAddEditKnihaFaktur& d, testsupport::FormDb& db) {
                     // The same rows as above against an amount one cent higher: a single cent is
                     // enough for a refusal.
                     pridatRiadok(db, {901, "50.00", "10.00", "21"});
                     d.Edit_SumBezDph->setText("150.01");
                 },
                 "033", [] { return err(33); }},
        Kontrola{"ForeignWithReverseCharge",
                 [](TFAddEditKnihaFaktur& d, testsupport::FormDb& db) {
                     // The added row has a base of zero, so the bases still add up to 100 and the
                     // refusal is due to the reverse charge alone.
                     pridatRiadok(db, {901, "0.00", "5.00", "07", true});
                     d.Edit_SumBezDph->setText("100");
                     d.CheckBox_Zahran->setChecked(true);
                 },
                 "068", [] { return err(68) + QStringLiteral("!!!"); }},
        Kontrola{"ForeignOfADomesticType",
                 [](TFAddEditKnihaFaktur& d, auto&) { d.CheckBox_Zahran->setChecked(true); }, "055",
                 [] { return err(55) + QStringLiteral("!!!"); }},
        Kontrola{"ForeignOfType07",
                 [](TFAddEditKnihaFaktur& d, testsupport::FormDb& db) {
                     // The row nova added is turned into type 07 and keeps its VAT of 20.00. The
                     // total is nevertheless 100.00, because the VAT of a foreign invoice is not
                     // added to what is paid.
                     db.exec(QStringLiteral("UPDATE temp.%1 SET DanTyp = '07'")
                                 .arg(db::quoteIdentifier(CGlobalVar::instance().getTempZoznamRozpisDPHAdsTableName())));
                     d.CheckBox_Zahran->setChecked(true);
                 },
                 "", {}, "Edit_SpoluVEuro", "100.00"},
        // Types of July 2025 in the return of March 2025, which has no row of them.
        Kontrola{"ForeignOfType05aBeforeJuly2025",
                 [](TFAddEditKnihaFaktur& d, testsupport::FormDb& db) {
                     // The open month is March 2025, so the type is refused by the period of the
                     // return and not by being unknown. The message names the type to use in its
                     // place.
                     db.exec(QStringLiteral("UPDATE temp.%1 SET DanTyp = '05a'")
                                 .arg(db::quoteIdentifier(CGlobalVar::instance().getTempZoznamRozpisDPHAdsTableName())));
                     d.CheckBox_Zahran->setChecked(true);
                 },
                 "055",
                 [] { return QStringLiteral("Typ DPH 05a platí až od 7/2025; v priznaní za 03/2025 zvoľte typ 05!!!"); }},
        Kontrola{"DomesticOfType22aBeforeJuly2025",
                 [](TFAddEditKnihaFaktur& d, testsupport::FormDb& db) {
                     // The amount is raised to 125 to match the bases, 100 + 25, so that only the
                     // type of the added row is at fault.
                     pridatRiadok(db, {901, "25.00", "5.00", "22a"});
                     d.Edit_SumBezDph->setText("125");
                 },
                 "056",
                 [] { return QStringLiteral("Typ DPH 22a platí až od 7/2025; v priznaní za 03/2025 zvoľte iný typ DPH!!!"); }},
        Kontrola{"DomesticVatOfAWrongType",
                 [](TFAddEditKnihaFaktur& d, testsupport::FormDb& db) {
                     pridatRiadok(db, {901, "25.00", "5.00", "03"});
                     d.Edit_SumBezDph->setText("125");
                 },
                 "056", [] { return err(56) + QStringLiteral("!!!"); }},
        Kontrola{"ReverseChargeOfAnyType",
                 [](TFAddEditKnihaFaktur& d, testsupport::FormDb& db) {
                     // The same row as in the case before, but with reverse charge, and now it
                     // passes. Its VAT of 5.00 is not counted, so the field shows the 20.00 of the
                     // first row.
                     pridatRiadok(db, {901, "25.00", "5.00", "03", true});
                     d.Edit_SumBezDph->setText("125");
                 },
                 "", {}, "Edit_Dph", "20.00"},
        Kontrola{"ZeroVatNotOfType00",
                 [](TFAddEditKnihaFaktur& d, testsupport::FormDb& db) {
                     // The bases agree at 100 + 10 = 110, which leaves the zero VAT with a type
                     // other than 00 as the only reason to refuse.
                     pridatRiadok(db, {901, "10.00", "0.00", "01"});
                     d.Edit_SumBezDph->setText("110");
                 },
                 "057", [] { return err(57) + QStringLiteral("!!!"); }},
        Kontrola{"UnknownIco", [](TFAddEditKnihaFaktur& d, auto&) { d.Edit_Ico->setText("99999999"); }, "026",
                 [] { return err(26) + QStringLiteral("!!"); }},
        Kontrola{"ShortIcoPadded",
                 [](TFAddEditKnihaFaktur& d, testsupport::FormDb& db) {
                     // The partner's IČO is changed to one with leading zeros. The five typed
                     // digits are padded to 00012345 before the search, and the name found proves
                     // that the right row was reached.
                     db.exec(QStringLiteral("UPDATE tbObchPart SET Ico = '00012345' WHERE ID = 7"));
                     d.Edit_Ico->setText("12345");
                 },
                 "", {}, "Edit_Nazov", "Dodávateľ s.r.o."},
        Kontrola{"NoPartner", [](TFAddEditKnihaFaktur& d, auto&) { d.Edit_Ico->clear(); }, "001",
                 [] { return err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!!"); }},
        Kontrola{"SpecificSymbolNotDigits",
                 [](TFAddEditKnihaFaktur& d, auto&) {
                     // Without its validator the field holds the letter whatever its typing rules
                     // are, so it is the check made by the save that is tested.
                     d.Edit_SpecSymb->setValidator(nullptr);
                     d.Edit_SpecSymb->setText("12a");
                 },
                 "10", [] { return QStringLiteral("Špecifikačný symbol ") + err(10) + QStringLiteral(" a 10 miestné!!"); }},
        Kontrola{"ConstantSymbolPadded", [](TFAddEditKnihaFaktur& d, auto&) { d.Edit_KonsSymb->setText("8"); }, "",
                 {}, "Edit_KonsSymb", "0008"}));

// From July 2025 an acquisition at 19 % has its type 05a: a foreign invoice
// of that month saves with it.
TEST_F(AddEditKnihaFakturTest, AForeignInvoiceOfJuly2025TakesType05a)
{
    // Moves the open month to July in the singleton, the clock and the table. The booking date
    // must move with it, since a date outside the open month is refused with code 028.
    CGlobalVar& gv = CGlobalVar::instance();
    gv.setUctovanyMesiac(QStringLiteral("7"));
    gv.setUctovanyMesiacID(7);
    gv.setClock([] { return QDate(2025, 7, 15); });
    db.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 7)"));
    auto d = nova();
    d->Edit_DatumZaknihavania->setText(QStringLiteral("10.07.2025"));
    d->Edit_DatumVystav->setText(QStringLiteral("10.07.2025"));
    // Type and rate are changed in the row nova added, while its base of 100.00 stays equal to the
    // invoice's amount.
    db.exec(QStringLiteral("UPDATE temp.%1 SET DanTyp = '05a', SadzdbaDane = 19")
                .arg(db::quoteIdentifier(gv.getTempZoznamRozpisDPHAdsTableName())));
    d->CheckBox_Zahran->setChecked(true);
    ASSERT_TRUE(ulozit(*d)) << kody(true).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(db.value(QStringLiteral("SELECT DanTyp FROM tbRozpisDPH")).toString(), QStringLiteral("05a"));
}

// A stored invoice whose row has a type of July 2025 is saved again with
// another description: the rows it keeps are the return check's to name.
TEST_F(AddEditKnihaFakturTest, AStoredRowOfATypeNotYetInForceDoesNotHoldUpAnotherChange)
{
    // The type is changed in the stored row before the editor opens. In the checks above, the same
    // type on a newly added row in the same month is refused with code 056; here the row is only
    // kept, so the save lets it through.
    Faktura f;
    vlozit(db, f);
    db.exec(QStringLiteral("UPDATE tbRozpisDPH SET DanTyp = '22a'"));
    TFAddEditKnihaFaktur e;
    otvorit(e, f);
    e.Edit_Popis->setText(QStringLiteral("Iný tovar"));
    ASSERT_TRUE(ulozit(e)) << kody(true).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(db.value(QStringLiteral("SELECT DanTyp FROM tbRozpisDPH")).toString(), QStringLiteral("22a"));
}

// The catalogue texts the editor joins read as sentences.
TEST_F(AddEditKnihaFakturTest, TheCatalogueTextsAreInPlace)
{
    // These are the entries the expected texts of this suite are built from. A missing one would
    // weaken those comparisons without making them fail.
    for (int n : {1, 4, 7, 8, 10, 15, 26, 29, 33, 34, 55, 56, 57, 68})
        EXPECT_FALSE(err(n).trimmed().isEmpty()) << n;
    // The refusal of a malformed date appends an example date to this entry, so its last word has
    // to lead into it.
    EXPECT_TRUE(err(4).endsWith(QStringLiteral("napríklad")));
}

// ---- the save as one transaction --------------------------------------------------------------------

TEST_F(AddEditKnihaFakturTest, AFailingBreakdownWriteLeavesNothingAndTheEditorOpen)
{
    // The trigger belongs to this connection's temp schema, though it watches a table of the main
    // database, so nothing is added to the database file itself. It makes the insert of the first
    // breakdown row fail in the middle of the save.
    db.exec(QStringLiteral("CREATE TEMP TRIGGER zlyhanie BEFORE INSERT ON main.tbRozpisDPH"
                           " BEGIN SELECT RAISE(ABORT, 'disk plný'); END"));
    auto d = nova();
    EXPECT_FALSE(ulozit(*d));
    const QStringList boxy = kody(true);
    ASSERT_EQ(boxy.size(), 1);
    EXPECT_TRUE(boxy[0].startsWith(QStringLiteral("??? "))) << boxy[0].toStdString();
    // None of the three parts may survive alone: no invoice, the series still at 41 and no
    // breakdown row.
    EXPECT_EQ(pocetFaktur(), 0);
    EXPECT_EQ(cislovanie(), QStringLiteral("0000000041"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt(), 0);

    // Mended, the same editor saves it all.
    db.exec(QStringLiteral("DROP TRIGGER temp.zlyhanie"));
    // The failed attempt must leave the editor and its rows in the shared table usable. Had it
    // already marked them as saved, this second save would store an invoice without its breakdown.
    ASSERT_TRUE(ulozit(*d));
    EXPECT_EQ(pocetFaktur(), 1);
    EXPECT_EQ(cislovanie(), QStringLiteral("0000000042"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt(), 1);
}

TEST_F(AddEditKnihaFakturTest, TheBreakdownFollowsTheIdTheSaveGave)
{
    auto d = nova();
    // Another user saves an invoice under the ID this editor expected.
    const int ocakavane = db.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbKnihFaktur")).toInt();
    // Takes the very ID that MAX + 1 gave a moment ago, after the editor was opened. It has no
    // breakdown row of its own, so each row found at the end was written by the editor.
    Faktura ina;
    ina.id = ocakavane;
    ina.rozpis = false;
    vlozit(db, ina);

    ASSERT_TRUE(ulozit(*d));
    const int nove = db.value(QStringLiteral("SELECT ID FROM tbKnihFaktur WHERE Cislo = '0000000041'")).toInt();
    // The ID is the one the database gave at the time of the save, one above the expected one. Had
    // the editor kept its earlier guess, it would have overwritten the other invoice or attached
    // its breakdown to it.
    EXPECT_EQ(nove, ocakavane + 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT Popis FROM tbKnihFaktur WHERE ID = ?"), {ocakavane}).toString(),
              QStringLiteral("Tovar")); // the other one untouched
    // The row that had -1 for both its ID and its invoice is stored with ID 1 and the ID the save
    // gave.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT ID, TableID, TableInID, ZakladDane, SumaDPH, DanTyp FROM tbRozpisDPH")),
              (QList<QVariantMap>{{{"ID", 1}, {"TableID", 50}, {"TableInID", nove}, {"ZakladDane", 100.0},
                                   {"SumaDPH", 20.0}, {"DanTyp", "21"}}}));
}

TEST_F(AddEditKnihaFakturTest, AnEditSavesItsBreakdownAndDeletesTheRemovedRows)
{
    Faktura f;
    // The breakdown is written below as two rows, 60 + 40 and 12 + 8, which together give the
    // header's 100 and 20.
    f.rozpis = false;
    vlozit(db, f);
    db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH,"
                           " SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan) VALUES"
                           " (30, 50, 10, 60, 20, 12, 1, '21', 0, 0), (31, 50, 10, 40, 20, 8, 1, '21', 0, 0)"));
    TFAddEditKnihaFaktur d;
    otvorit(d, f);
    EXPECT_EQ(d.Edit_Dph->text(), QStringLiteral("20.00"));
    EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled()); // nothing changed yet

    // The breakdown form: one row removed, one added.
    QStringList formular;
    // The handler has to be registered before the click, because the form is modal and the click
    // does not return until it is closed. The handler changes the shared table the way a user
    // would through the form.
    testsupport::answerDialog([&](QDialog& z) {
        formular << z.windowTitle();
        db.exec(QStringLiteral("DELETE FROM temp.%1 WHERE ID = 31")
                    .arg(db::quoteIdentifier(CGlobalVar::instance().getTempZoznamRozpisDPHAdsTableName())));
        // Replaces the base of the removed row, so the bases stay at 60 + 40 = 100. The VAT
        // becomes 12 + 4 = 16 and the total 116.
        pridatRiadok(db, {32, "40.00", "4.00", "22"});
    });
    d.BitBtn_Dph->click();
    EXPECT_EQ(formular, QStringList{QStringLiteral("Rozpis DPH dokladu Prijatá faktúra č. 0000000007")});
    EXPECT_EQ(d.Edit_Dph->text(), QStringLiteral("16.00"));
    EXPECT_EQ(d.Edit_SpoluVEuro->text(), QStringLiteral("116.00"));
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
    ASSERT_TRUE(ulozit(d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
    // Row 31 was deleted from the stored breakdown and not just skipped. Row 32 went in with -1 as
    // its invoice and came out with 10.
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(ID || ':' || TableInID, ' ') FROM"
                                      " (SELECT * FROM tbRozpisDPH ORDER BY ID)"))
                  .toString(),
              QStringLiteral("30:10 32:10"));
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT SumaDph FROM tbKnihFaktur WHERE ID = 10")).toDouble(), 16);
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT SumSDph FROM tbKnihFaktur WHERE ID = 10")).toDouble(), 116);
}

// A received invoice stored with parts of a cent in its VAT rows: bases
// adding up to 344.845, VAT to 74.785. Its header, those sums rounded once
// as decimals (344.85 / 74.79) or by the older binary rule (344.84 / 74.78),
// opens as stored, passes the base check and is saved back as it was when
// only the description changes. A row changed takes the decimal rule.
TEST_F(AddEditKnihaFakturTest, AnUntouchedInvoiceWithHalfCentSumsKeepsItsFigures)
{
    // Each header is consistent in itself: 344.85 + 74.79 = 419.64 and 344.84 + 74.78 = 419.62.
    // Both belong to the same four rows, so the editor cannot simply recompute the header on
    // opening without changing one of them.
    const struct {
        const char* name;
        double zaklad, dph;
        QStringList hlavicka; // base, VAT, total as shown
    } pripady[] = {
        {"stored by the decimal rule", 344.85, 74.79, {"344.85", "74.79", "419.64"}},
        {"stored by the binary rule", 344.84, 74.78, {"344.84", "74.78", "419.62"}},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.name);
        // Both cases use the same IDs, so the first one's rows have to go before the second is
        // stored.
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur"));
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        Faktura f;
        f.rozpis = false;
        f.zaklad = c.zaklad;
        f.dph = c.dph;
        vlozit(db, f);
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH,"
                               " SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan) VALUES"
                               " (30, 50, 10, 33.345, 19, 6.335, 1, '21', 0, 0), (31, 50, 10, 23.025, 23, 5.295, 1, '21', 0, 0),"
                               " (32, 50, 10, 208.5, 23, 47.955, 1, '21', 0, 0), (33, 50, 10, 79.975, 19, 15.2, 1, '21', 0, 0)"));
        const auto hlavicka = [](TFAddEditKnihaFaktur& d) {
            return QStringList{d.Edit_SumBezDph->text(), d.Edit_Dph->text(), d.Edit_SpoluVEuro->text()};
        };
        {
            TFAddEditKnihaFaktur d;
            otvorit(d, f);
            EXPECT_EQ(hlavicka(d), c.hlavicka);
            // Opening alone must not count as a change; a header that was silently recomputed
            // would show up here as an enabled button.
            EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
            d.Edit_Popis->setText(QStringLiteral("Tovar a služby"));
            ASSERT_TRUE(ulozit(d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
        }
        EXPECT_TRUE(kody().isEmpty());
        const QVariantMap r = db.rows(QStringLiteral("SELECT * FROM tbKnihFaktur WHERE ID = 10")).value(0);
        EXPECT_EQ(r["Popis"].toString(), QStringLiteral("Tovar a služby"));
        // The amounts are compared as the editor would show them, so that tiny differences of
        // binary fractions do not matter.
        EXPECT_EQ((QStringList{CService::sumaText(r["SumBezDph"].toDouble()), CService::sumaText(r["SumaDph"].toDouble()),
                               CService::sumaText(r["SumSDph"].toDouble())}),
                  c.hlavicka);
        // The rows keep their parts of a cent; they are not rounded to two decimals on the way
        // through the shared table.
        EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(SumaDPH, ' ') FROM (SELECT SumaDPH FROM tbRozpisDPH"
                                          " ORDER BY ID)"))
                      .toString(),
                  QStringLiteral("6.335 5.295 47.955 15.2"));

        // A row changed: the VAT is the rows' sum rounded once as a decimal.
        TFAddEditKnihaFaktur d;
        otvorit(d, f);
        // Raising the last row by a cent gives 6.335 + 5.295 + 47.955 + 15.21 = 74.795, rounded
        // once to 74.80. Rounding each row first would give 6.34 + 5.30 + 47.96 + 15.21 = 74.81.
        testsupport::answerDialog([&](QDialog&) {
            db.exec(QStringLiteral("UPDATE temp.%1 SET SumaDPH = '15.21' WHERE ID = 33")
                        .arg(db::quoteIdentifier(CGlobalVar::instance().getTempZoznamRozpisDPHAdsTableName())));
        });
        d.BitBtn_Dph->click();
        EXPECT_EQ(d.Edit_Dph->text(), QStringLiteral("74.80"));
        // In the second case the stored base is 344.84. With a row changed, the base has to follow
        // the decimal rule as well, so it is set to 344.85 in both cases.
        d.Edit_SumBezDph->setText(QStringLiteral("344.85"));
        EXPECT_TRUE(ulozit(d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT SumaDph FROM tbKnihFaktur WHERE ID = 10")).toDouble(), 74.80);
    }
}

// ---- closing ----------------------------------------------------------------------------------------

struct Zatvorenie {
    const char* name;
    std::optional<ui::Answer> odpoved;
    bool zatvoreny;
    // The number of invoices expected afterwards. The test also derives the state of the series
    // from it: 0 leaves it at 41, 1 moves it to 42.
    int faktur;
};

void PrintTo(const Zatvorenie& z, std::ostream* os) { *os << z.name; }

// Adds the parameter to the common fixture, so each answer starts from the same prepared data.
class KnihaFakturCloseTest : public AddEditKnihaFakturTest, public ::testing::WithParamInterface<Zatvorenie> {};

TEST_P(KnihaFakturCloseTest, KoniecAsksAboutANewInvoice)
{
    const Zatvorenie& z = GetParam();
    auto d = nova();
    EXPECT_EQ(koniec(*d, z.odpoved), z.zatvoreny);
    const QStringList shown = db.takeShown();
    ASSERT_FALSE(shown.isEmpty());
    // Only the first message is compared, as the question has to come before anything else the
    // closing may show.
    EXPECT_EQ(shown[0], QStringLiteral("question: Skutočne zmeniť údaje?"));
    EXPECT_EQ(pocetFaktur(), z.faktur);
    EXPECT_EQ(cislovanie(), z.faktur ? QStringLiteral("0000000042") : QStringLiteral("0000000041"));
}

// No closes and discards the invoice, Abort goes back to the open editor, and Yes does what
// "Uložiť" does, including the move of the series.
INSTANTIATE_TEST_SUITE_P(AddEditKnihaFaktur, KnihaFakturCloseTest,
                         ::testing::Values(Zatvorenie{"No", ui::Answer::No, true, 0},
                                           Zatvorenie{"Abort", ui::Answer::Abort, false, 0},
                                           Zatvorenie{"Yes", ui::Answer::Yes, true, 1}));

// A new invoice or credit note nobody has touched: "Uložiť" stays enabled,
// "Koniec" closes it without the question and nothing is written.
TEST_F(AddEditKnihaFakturTest, KoniecOnAnUntouchedNewDocumentAsksNothing)
{
    for (int kniha : {50, 52}) {
        SCOPED_TRACE(kniha);
        TFAddEditKnihaFaktur d;
        d.setID(-1, kniha);
        testsupport::showActive(&d);
        // The timer's handler is called directly, so the test need not wait for a tick. It looks
        // for changes and must find none in a document that holds only proposed values.
        d.Timer_ChangedRecordTimer();
        EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
        EXPECT_TRUE(koniec(d, std::nullopt));
        EXPECT_TRUE(db.takeShown().isEmpty());
        EXPECT_EQ(pocetFaktur(), 0);
        // Book 52 starts at 41 too, because SetUp sets the series of each book in the table.
        EXPECT_EQ(cislovanie(kniha), QStringLiteral("0000000041"));
    }
}

TEST_F(AddEditKnihaFakturTest, AnOldYearInvoiceIsReadOnlyAndClosesWithoutAQuestion)
{
    Faktura f;
    // Written in capitals, unlike the "False" used elsewhere, so the flag has to be read without
    // regard to case.
    f.oldYear = QStringLiteral("TRUE");
    vlozit(db, f);
    TFAddEditKnihaFaktur d;
    otvorit(d, f);
    EXPECT_FALSE(d.GroupBox_Doklad->isEnabled());
    EXPECT_FALSE(d.GroupBox_ObchPartner->isEnabled());
    EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
    EXPECT_FALSE(d.BitBtn_Dph->isEnabled());
    EXPECT_FALSE(d.BitBtn1->isEnabled());
    // A tick of the timer decides about the save button again; it must not enable it on a
    // read-only invoice.
    d.Timer_ChangedRecordTimer();
    EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
    EXPECT_TRUE(koniec(d, std::nullopt));
    EXPECT_TRUE(db.takeShown().isEmpty());
}

TEST_F(AddEditKnihaFakturTest, APostedInvoiceKeepsItsAmountAndForeignBox)
{
    Faktura f;
    // The text matches the date that vlozit stores for a posted invoice, so the grid's row and the
    // database say the same.
    f.datumZauct = QStringLiteral("12.03.2025");
    vlozit(db, f);
    TFAddEditKnihaFaktur d;
    otvorit(d, f);
    EXPECT_EQ(d.Edit_DatumZauct->text(), QStringLiteral("12.03.2025"));
    // The amount and the foreign box are locked once the invoice is posted, while the description,
    // checked last, stays open for editing.
    EXPECT_FALSE(d.Edit_SumBezDph->isEnabled());
    EXPECT_FALSE(d.CheckBox_Zahran->isEnabled());
    EXPECT_TRUE(d.Edit_Popis->isEnabled());
}

// Posted elsewhere while its editor is open (in the bank journal, by
// another user): its save keeps the posting date the postings gave it.
TEST_F(AddEditKnihaFakturTest, ASaveKeepsThePostingDateItsPostingsGaveMeanwhile)
{
    Faktura f;
    vlozit(db, f);
    TFAddEditKnihaFaktur d;
    otvorit(d, f);
    EXPECT_TRUE(d.Edit_DatumZauct->text().isEmpty());
    // The posting changes the row behind the editor's back; its own date field is still empty. A
    // save that wrote that field back would erase the date, so the stored row has to win.
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = '2025-03-14' WHERE ID = ?"), {f.id});
    d.Edit_Popis->setText(QStringLiteral("Tovar a služby"));
    d.Timer_ChangedRecordTimer();
    ASSERT_TRUE(ulozit(d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(db.value(QStringLiteral("SELECT Popis || ' ' || DatumZauct FROM tbKnihFaktur WHERE ID = ?"), {f.id})
                  .toString(),
              QStringLiteral("Tovar a služby 2025-03-14"));
}

// ---- the partner ------------------------------------------------------------------------------------

TEST_F(AddEditKnihaFakturTest, ThePickerFillsThePartner)
{
    auto d = nova();
    d->Edit_Ico->clear();
    QStringList log;
    // The picker is answered by the value of its ID column. This must be arranged before the
    // click, which opens the picker and returns only when it is closed.
    testsupport::answerListPicker(QStringLiteral("ID"), kNeplatca, &log);
    d->BitBtn1->click();
    EXPECT_EQ(log, QStringList{QStringLiteral("FObchodnePartnery")});
    EXPECT_EQ(d->Edit_Ico->text(), QStringLiteral("55667788"));
    EXPECT_EQ(d->Edit_Nazov->text(), QStringLiteral("Živnostník"));
    EXPECT_EQ(d->Edit_Obec->text(), QStringLiteral("Trnava"));
    ASSERT_TRUE(ulozit(*d));
    // The pick replaces the partner nova had set, in the saved row as well as in the fields on the
    // form.
    EXPECT_EQ(db.value(QStringLiteral("SELECT ObchPartn_FK FROM tbKnihFaktur")).toInt(), kNeplatca);
}

// "..." beside "Konštantný symbol" opens the constant-symbol list as a
// picker: a pick fills the box, a picker closed without one leaves it.
TEST_F(AddEditKnihaFakturTest, TheConstantSymbolIsPickedFromItsList)
{
    db.exec(QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (1, '0308', 'Tovar'),"
                           " (2, '0558', 'Služby')"));
    auto d = nova();
    EXPECT_FALSE(d->BitBtn_KonsSymb->isHidden());
    EXPECT_EQ(d->BitBtn_KonsSymb->text(), QStringLiteral("..."));
    // The button takes the focus on a click but is passed over by the Tab key, so going through
    // the fields by keyboard is not interrupted.
    EXPECT_EQ(d->BitBtn_KonsSymb->focusPolicy(), Qt::ClickFocus);
    QStringList log;
    testsupport::answerListPicker(QStringLiteral("KonSymb"), QStringLiteral("0558"), &log);
    d->BitBtn_KonsSymb->click();
    EXPECT_EQ(log, QStringList{QStringLiteral("FCiselnikKonSymb")});
    EXPECT_EQ(d->Edit_KonsSymb->text(), QStringLiteral("0558"));
    // An empty value closes the picker without a choice. The log growing to two entries proves
    // that the picker did open the second time.
    testsupport::answerListPicker(QStringLiteral("KonSymb"), QVariant(), &log);
    d->BitBtn_KonsSymb->click();
    EXPECT_EQ(log.size(), 2);
    EXPECT_EQ(d->Edit_KonsSymb->text(), QStringLiteral("0558"));
    ASSERT_TRUE(ulozit(*d));
    EXPECT_EQ(db.value(QStringLiteral("SELECT KonsSymb FROM tbKnihFaktur")).toString(), QStringLiteral("0558"));
}

TEST_F(AddEditKnihaFakturTest, AnInvoiceWhosePartnerIsGoneGetsOneBeforeItIsSaved)
{
    Faktura f;
    // No partner has this ID and otvorit hands over no texts for it, so the editor opens with an
    // ID that leads nowhere and an empty IČO. It must not save that ID back, which the refusal
    // with code 001 confirms.
    f.partner = 99; // deleted; the book's grid shows no partner texts
    vlozit(db, f);
    TFAddEditKnihaFaktur d;
    otvorit(d, f);
    EXPECT_TRUE(d.Edit_Ico->text().isEmpty());
    d.Edit_Popis->setText(QStringLiteral("Iný"));
    EXPECT_FALSE(ulozit(d));
    EXPECT_EQ(kody(), QStringList{QStringLiteral("001")});
    // An IČO without a partner row behind it does not do either.
    d.Edit_Ico->setText(QStringLiteral("11223344"));
    // The IČO was only set and its field never left, so the save itself has to look the partner up
    // and replace the 99.
    ASSERT_TRUE(ulozit(d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(db.value(QStringLiteral("SELECT ObchPartn_FK FROM tbKnihFaktur WHERE ID = 10")).toInt(), kPlatca);
}

TEST_F(AddEditKnihaFakturTest, ANonPayerMayLeaveTheIcoEmptyWithANonPayerPartner)
{
    CGlobalVar::instance().setIsPlatcaDPH(false);
    // No breakdown row is added: an organisation that does not pay VAT has none, and the save must
    // not ask for one.
    auto d = nova(50, false);
    EXPECT_TRUE(d->Edit_Dph->isHidden());
    EXPECT_TRUE(d->BitBtn_Dph->isHidden());
    EXPECT_TRUE(d->CheckBox_Zahran->isHidden());
    // The picker gives the editor the partner's ID. Clearing the IČO afterwards does not drop it,
    // and the save stores partner 8.
    testsupport::answerListPicker(QStringLiteral("ID"), kNeplatca);
    d->BitBtn1->click();
    d->Edit_Ico->clear();
    ASSERT_TRUE(ulozit(*d));
    const QVariantMap f = db.rows(QStringLiteral("SELECT * FROM tbKnihFaktur")).value(0);
    EXPECT_EQ(f["ObchPartn_FK"].toInt(), kNeplatca);
    EXPECT_DOUBLE_EQ(f["SumSDph"].toDouble(), 100); // no VAT
}

// ---- typing -------------------------------------------------------------------------------------------

TEST_F(AddEditKnihaFakturTest, TypingAndPastingKeepTheDigitRules)
{
    auto d = nova();
    struct Vstup {
        QLineEdit* edit;
        const char* text;
        // What the field holds after the insertion. Refused text is rejected as a whole and not
        // cut to fit, which is why the refused cases leave an empty field.
        const char* ostane;
    };
    d->Edit_VarSymb->clear();
    d->Edit_KonsSymb->clear();
    d->Edit_SumBezDph->clear();
    d->Edit_DatumSplat->clear();
    // The cases show the limits: a variable symbol takes up to 10 digits and no letters, a
    // constant symbol up to 4 digits. In amounts and dates a comma becomes a point, so "12,5"
    // turns into "12.5" and "5,4" into "5.4".
    for (const Vstup& v : {Vstup{d->Edit_VarSymb, "12a4", ""}, Vstup{d->Edit_VarSymb, "12345678901", ""},
                           Vstup{d->Edit_VarSymb, "1234567890", "1234567890"}, Vstup{d->Edit_KonsSymb, "03081", ""},
                           Vstup{d->Edit_KonsSymb, "0308", "0308"}, Vstup{d->Edit_SumBezDph, "12,5", "12.5"},
                           Vstup{d->Edit_DatumSplat, "5,4", "5.4"}}) {
        v.edit->clear();
        v.edit->insert(QString::fromLatin1(v.text)); // what a paste does
        EXPECT_EQ(v.edit->text(), QString::fromLatin1(v.ostane)) << v.edit->objectName().toStdString() << " "
                                                                  << v.text;
    }
    // A symbol kept from an import can still be shortened.
    d->Edit_VarSymb->setText(QStringLiteral("AB-77"));
    // The old symbol breaks the digit rule before and after the key press. Deleting has to be
    // allowed all the same, or the user could never get rid of it.
    d->Edit_VarSymb->end(false);
    d->Edit_VarSymb->backspace();
    EXPECT_EQ(d->Edit_VarSymb->text(), QStringLiteral("AB-7"));
}

TEST_F(AddEditKnihaFakturTest, AnotherInvoiceWithTheSymbolIsNoted)
{
    Faktura f;
    // The first editor opens when this is the only invoice with the symbol. The second invoice,
    // with ID 11, shares it, so the note appears only then.
    f.varSymb = QStringLiteral("2025001");
    f.kniha = 52;
    vlozit(db, f);
    TFAddEditKnihaFaktur d;
    otvorit(d, f);
    EXPECT_TRUE(d.Label_DupVarSym->text().isEmpty()); // the invoice itself does not count
    Faktura druha = f;
    druha.id = 11;
    druha.cislo = QStringLiteral("0000000042");
    vlozit(db, druha);
    TFAddEditKnihaFaktur e;
    otvorit(e, druha);
    EXPECT_EQ(e.Label_DupVarSym->text(), QStringLiteral("Variabilny symbol už existuje!"));
}


// ---- leaving a field ------------------------------------------------------------------------------------

class KnihaFakturExitCheckTest : public AddEditKnihaFakturTest {
protected:
    // The form has to be shown and active, because focus changes, and the checks that hang on
    // them, reach only the active window.
    static void ukazat(QDialog& d)
    {
        testsupport::showActive(&d);
    }
    // Puts the text into one field and moves the focus to another, which sets off the check made
    // on leaving.
    static void opustit(QLineEdit* from, const QString& text, QWidget* to)
    {
        testsupport::leaveEdit(from, text, to);
    }
    static QWidget* fokus() { return QApplication::focusWidget(); }
};

// An empty "Zaknihovaný dňa" says nothing while the user goes on to the
// partner; the save names it, and a malformed date is refused once when left.
TEST_F(KnihaFakturExitCheckTest, AnEmptyDateWaitsForTheSaveAndARefusalIsSaidOnce)
{
    auto d = nova();
    ukazat(*d);
    // Both ways to a partner are tried, the picker's button and the IČO field. The date stays
    // empty without a word and the focus stays where the user went.
    for (QWidget* kam : std::initializer_list<QWidget*>{d->BitBtn1, d->Edit_Ico}) {
        opustit(d->Edit_DatumZaknihavania, QString(), kam);
        EXPECT_TRUE(kody().isEmpty()) << kam->objectName().toStdString();
        EXPECT_EQ(fokus(), kam);
    }

    // A date in April while March is open is refused and the focus returns to the field.
    opustit(d->Edit_DatumZaknihavania, QStringLiteral("01.04.2025"), d->Edit_Ico);
    EXPECT_EQ(kody(), QStringList{QStringLiteral("028")});
    EXPECT_EQ(fokus(), d->Edit_DatumZaknihavania);
    // Left again unchanged: no second box, the click keeps its field.
    d->Edit_Ico->setFocus(Qt::MouseFocusReason);
    // Lets the pending events run, so that a box or a return of the focus that comes late would be
    // seen by the checks below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(kody().isEmpty());
    EXPECT_EQ(fokus(), d->Edit_Ico);
    // The field is still marked as failed although the box is not repeated, so the fault is not
    // forgotten.
    EXPECT_EQ(d->Edit_DatumZaknihavania->state(), ui::FieldEdit::State::Failed);

    d->Edit_DatumZaknihavania->clear();
    d->BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
    d->BitBtn_Ulozit->click();
    // An empty date passes on leaving, but the save refuses it with code 004 and the editor stays
    // open.
    EXPECT_EQ(kody(), QStringList{QStringLiteral("004")});
    EXPECT_TRUE(d->isVisible());
}

TEST_F(KnihaFakturExitCheckTest, LeavingAFieldChecksAndCompletesIt)
{
    auto d = nova();
    ukazat(*d);

    opustit(d->Edit_DatumZaknihavania, QStringLiteral("01.04.2025"), d->Edit_DatumVystav);
    EXPECT_EQ(kody(), QStringList{QStringLiteral("028")});
    EXPECT_EQ(fokus(), d->Edit_DatumZaknihavania);
    EXPECT_EQ(d->Edit_DatumZaknihavania->state(), ui::FieldEdit::State::Failed);

    // Set without leaving the field, so it is not completed to a full date yet. Leaving the
    // booking date below copies it in that raw form.
    d->Edit_DatumVystav->setText(QStringLiteral("7.3"));
    opustit(d->Edit_DatumZaknihavania, QStringLiteral("5"), d->Edit_DatumVystav);
    EXPECT_TRUE(kody().isEmpty());
    EXPECT_EQ(d->Edit_DatumZaknihavania->text(), QStringLiteral("05.03.2025"));
    EXPECT_EQ(d->Edit_DatumPriat->text(), QStringLiteral("7.3")); // the date of vystavenia as it stood
    opustit(d->Edit_DatumVystav, QStringLiteral("7.3"), d->Edit_DatumSplat);
    EXPECT_EQ(d->Edit_DatumVystav->text(), QStringLiteral("07.03.2025"));
    opustit(d->Edit_DatumSplat, QString(), d->Edit_VarSymb);
    // The due date follows from the completed issue date: 7 March plus 15 days is 22 March.
    EXPECT_EQ(d->Edit_DatumSplat->text(), QStringLiteral("22.03.2025"));

    // An empty symbol is judged when the invoice is saved.
    opustit(d->Edit_VarSymb, QString(), d->Edit_KonsSymb);
    EXPECT_TRUE(kody().isEmpty());
    opustit(d->Edit_VarSymb, QStringLiteral("2025001"), d->Edit_KonsSymb);
    opustit(d->Edit_CisloDoklad, QString(), d->Edit_Popis);
    // An empty document number takes over the variable symbol.
    EXPECT_EQ(d->Edit_CisloDoklad->text(), QStringLiteral("2025001"));
    opustit(d->Edit_SumBezDph, QStringLiteral("12.5"), d->Edit_Popis);
    EXPECT_EQ(d->Edit_SumBezDph->text(), QStringLiteral("12.50"));
    // The VAT field of a new invoice is filled when its breakdown form closes.
    EXPECT_EQ(d->Edit_SpoluVEuro->text(), QStringLiteral("12.50"));

    // Toward "Koniec", or through Esc, a field is left as it is.
    opustit(d->Edit_SumBezDph, QString(), d->BitBtn_Cancel);
    d->Edit_DatumSplat->setFocus();
    QCoreApplication::processEvents();
    d->Edit_DatumSplat->setText(QStringLiteral("xx"));
    testsupport::pressKey(d->Edit_DatumSplat, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // Esc moves the focus to the panel and skips the check, so the meaningless "xx" causes no box
    // and stays in the field.
    EXPECT_EQ(fokus(), d->Panel_Main);
    EXPECT_TRUE(kody().isEmpty());
    EXPECT_EQ(d->Edit_DatumSplat->text(), QStringLiteral("xx"));
    // Puts valid values back for the save at the end; the amount has to equal the base of 100.00
    // in the breakdown row again.
    d->Edit_DatumSplat->setText(QStringLiteral("25.03.2025"));
    d->Edit_SumBezDph->setText(QStringLiteral("100"));

    // Enter in the IČO moves on only once the partner is found.
    d->Edit_Ico->setFocus();
    QCoreApplication::processEvents();
    d->Edit_Ico->setText(QStringLiteral("99999999"));
    testsupport::pressKey(d->Edit_Ico, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Enter checks the IČO before it moves on: an unknown one gives a box and the focus stays. The
    // known one below fills in the name and lets the focus go.
    EXPECT_EQ(kody(), QStringList{QStringLiteral("026")});
    EXPECT_EQ(fokus(), d->Edit_Ico);
    d->Edit_Ico->setText(QStringLiteral("55667788"));
    testsupport::pressKey(d->Edit_Ico, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(kody().isEmpty());
    EXPECT_NE(fokus(), d->Edit_Ico);
    EXPECT_EQ(d->Edit_Nazov->text(), QStringLiteral("Živnostník"));
    ASSERT_TRUE(ulozit(*d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(db.value(QStringLiteral("SELECT ObchPartn_FK FROM tbKnihFaktur")).toInt(), kNeplatca);
}

// ---- a copy of an invoice ------------------------------------------------------------------------------

TEST_F(AddEditKnihaFakturTest, ADuplicateIsANewInvoiceWithACopyOfTheBreakdown)
{
    // The source is posted, so the test can tell what a copy takes over and what it starts anew.
    Faktura f;
    f.datumZauct = QStringLiteral("12.03.2025");
    vlozit(db, f); // breakdown row 30
    TFAddEditKnihaFaktur d;
    otvorit(d, f, true);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Kniha faktúr-Editácia - Prijaté faktúry"));
    // The number comes from the series and not from the source, which has 0000000007, and the
    // posting date stays empty.
    EXPECT_EQ(d.Edit_Cislo->text(), QStringLiteral("0000000041"));
    EXPECT_TRUE(d.Edit_DatumZauct->text().isEmpty());
    EXPECT_EQ(d.Edit_VarSymb->text(), QStringLiteral("777"));
    EXPECT_EQ(d.Edit_Dph->text(), QStringLiteral("20.00"));
    EXPECT_TRUE(d.Edit_SumBezDph->isEnabled());
    EXPECT_FALSE(d.CheckBox_Zahran->isEnabled()); // the source was posted
    EXPECT_TRUE(d.Label_DupVarSym->text().isEmpty()); // the source does not count
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
    // The copied row is written only by the save.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH WHERE TableInID = 11")).toInt(), 0);

    ASSERT_TRUE(ulozit(d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pocetFaktur(), 2);
    EXPECT_EQ(cislovanie(), QStringLiteral("0000000042"));
    // Both invoices have a row of 100 and 20: the source kept its own and the copy got a new one,
    // so the row was not just moved over.
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(TableInID || ':' || ZakladDane || '/' || SumaDPH, ' ')"
                                      " FROM (SELECT * FROM tbRozpisDPH ORDER BY ID)"))
                  .toString(),
              QStringLiteral("10:100.0/20.0 11:100.0/20.0"));
    const QVariantMap kopia = db.rows(QStringLiteral("SELECT * FROM tbKnihFaktur WHERE ID = 11")).value(0);
    EXPECT_EQ(kopia["Cislo"].toString(), QStringLiteral("0000000041"));
    EXPECT_TRUE(kopia["DatumZauct"].isNull());
    EXPECT_EQ(kopia["VarSymb"].toString(), QStringLiteral("777"));
}

} // namespace addeditknihafaktur
