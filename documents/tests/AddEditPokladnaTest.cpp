// The cash document editor: its number series, the checks before a save
// with their codes, the untaxed row, the save as one transaction, the
// close protocol, posted and duplicated documents and the hand-off to the
// journal.
#include "TFAddEditPokladna.h"

#include "DbConnection.h"
#include "ErrorTextU.h"
#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "ServiceU.h"
#include "SecondUser.h"
#include "SettingsU.h"
#include "TFZoznamRozpisDPH.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Declared in the global namespace because gtest finds PrintTo by argument-dependent lookup and
// QString lives there; inside addeditpokladna it would not be found. With it, a failed comparison
// shows quoted text instead of a list of characters.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace addeditpokladna {

constexpr int kPokladna = 31; // the desk every organisation starts with
// SetUp stores this second desk with a series of its own at 0000000001, so a test can see that
// saving at desk 31 leaves other desks alone.
constexpr int kInaPokladna = 32;
// The ID under which SetUp stores the one partner; vlozit writes it to ObchPartn_FK, and the IČO
// lookup must find it again.
constexpr int kPartner = 7;

// Expected messages are built from the program's own error table, so a reworded text there does
// not break these tests, while a check that picks another entry does.
QString err(int n)
{
    return CErrorText::instance().getErrorMsg(n);
}

// A row of the editor's shared breakdown table.
struct Riadok {
    // Used by pridatRiadok alone; vlozit ignores it and numbers the stored rows itself. The
    // amounts below stay text, so pridatRiadok can bind them exactly as written, and the other
    // helpers convert them to double.
    int id;
    const char* zaklad;
    const char* dph;
    const char* typ;
    bool odpDan = false;
};

// Writes straight into the table behind the editor's back. The VAT and total fields know nothing
// of the new row until the breakdown form has been opened and closed, which pocitatRozpis and
// rozpis do. The rate is fixed at 20 with rate ID 1 whatever the amounts are, and TableInID is -1
// because the row belongs to no stored document yet.
void pridatRiadok(testsupport::FormDb& db, const Riadok& r)
{
    // The name is asked for at every call and quoted into the statement, since SQL cannot bind a
    // table name as a parameter.
    const QString tabulka = CGlobalVar::instance().getTempZoznamRozpisDPHAdsTableName();
    db.exec(QStringLiteral("INSERT INTO temp.%1 (ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane, SumaDPH,"
                           " SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan) VALUES (?, ?, -1, '', ?, 20, ?, 1, ?, 0, ?)")
                .arg(db::quoteIdentifier(tabulka)),
            {r.id, kPokladna, QString::fromLatin1(r.zaklad), QString::fromLatin1(r.dph), QString::fromLatin1(r.typ),
             r.odpDan ? 1 : 0});
}

// A stored document of desk 31 with its breakdown rows (IDs 100 + n).
struct Doklad {
    // The defaults describe an unposted payment of 100.00 with 20.00 VAT; a test overrides just
    // what matters to it.
    int id = 10;
    bool prijem = false;
    QString cislo = QStringLiteral("0000000005");
    bool zauctovany = false;
    QList<Riadok> riadky = {{0, "100.00", "20.00", "21"}};
};

// The header sums are added up from the rows, so header and breakdown agree: the default row gives
// 100, 20 and 120. Row IDs start at 101 on each call, so a test that stores a document more than
// once has to empty the tables first.
void vlozit(testsupport::FormDb& db, const Doklad& d)
{
    double zaklad = 0;
    double dph = 0;
    int n = 0;
    for (const Riadok& r : d.riadky) {
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH,"
                               " SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan) VALUES (?, ?, ?, ?, 20, ?, 1, ?, 0, 0)"),
                {100 + ++n, kPokladna, d.id, QString::fromLatin1(r.zaklad).toDouble(),
                 QString::fromLatin1(r.dph).toDouble(), QString::fromLatin1(r.typ)});
        zaklad += QString::fromLatin1(r.zaklad).toDouble();
        dph += QString::fromLatin1(r.dph).toDouble();
    }
    // DatumZauct is bound as NULL for an unposted document, not as an empty text.
    db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Ico, Firma, Ucel, DatumVystav,"
                           " DatumZauct, SumaBezDph, SumaDph, SumSDph, ObchPartn_FK)"
                           " VALUES (?, ?, ?, ?, '11223344', 'Dodávateľ s.r.o.', 'Nákup', '2025-03-10', ?, ?, ?, ?, ?)"),
            {d.id, kPokladna, d.prijem ? 1 : 0, d.cislo,
             d.zauctovany ? QVariant(QStringLiteral("2025-03-12")) : QVariant(), zaklad, dph, zaklad + dph, kPartner});
}

// edit, or with duplovat setDuplovat, with the texts of the book's row.
void otvorit(TFAddEditPokladna& e, const Doklad& d, bool duplovat = false)
{
    // The sums go to the editor as plain numbers, 120 as "120", so a "120.00" read from a field
    // later is the editor's own writing. They have to match what vlozit stored, so both must be
    // given the same Doklad. Both editor methods take the same arguments, which lets one call
    // serve either through a member pointer.
    double zaklad = 0;
    double dph = 0;
    for (const Riadok& r : d.riadky) {
        zaklad += QString::fromLatin1(r.zaklad).toDouble();
        dph += QString::fromLatin1(r.dph).toDouble();
    }
    (e.*(duplovat ? &TFAddEditPokladna::setDuplovat : &TFAddEditPokladna::edit))(
        QString::number(kPokladna), QString::number(d.id), d.prijem ? QStringLiteral("True") : QStringLiteral("False"),
        d.cislo, QStringLiteral("10.03.2025"), d.zauctovany ? QStringLiteral("12.03.2025") : QString(),
        QStringLiteral("11223344"), QString(), QStringLiteral("Dodávateľ s.r.o."), QString(), QStringLiteral("Nákup"),
        QString::number(zaklad), QString::number(dph), QString::number(zaklad + dph), 0, 50, kPartner);
}

// Each test gets a database with a fixed month, clock, rates and partner, then drives the editor
// through its public widgets and checks the tables. Messages gather in db until takeShown or kody
// reads them, and reading empties the list, so a test must take them once and keep the result.
class AddEditPokladnaTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // The open month is March 2025 of an organisation whose first year is 2024.
        master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2024, 2025);
        // The open month is held three times: as text, as an ID and as the Uctuje flag in
        // tbUctObdMes. A test that saves in another month has to change all three together.
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setUctovanyRok(QStringLiteral("2025"));
        gv.setUctovanyMesiac(QStringLiteral("3"));
        gv.setUctovanyMesiacID(3);
        // The fixed day keeps proposed and completed dates independent of when the tests run: "5"
        // becomes 05.03.2025, and the refusal of a bad date quotes 15.03.2025.
        gv.setClock([] { return QDate(2025, 3, 15); });
        gv.setIsPlatcaDPH(true);
        // Remembering is off by default, so a new document does not start with the date, kind or
        // purpose of an earlier one.
        gv.setZapamatatSiPosledneUdaje(false);
        // The comparison yields 1 or 0 in SQLite, so one statement marks March and clears the mark
        // on every other month.
        db.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 3)"));
        // Posting has tests of its own.
        db.exec(QStringLiteral("UPDATE tbZoznamPokladna SET SoZaUctovanim = 0"));
        db.exec(QStringLiteral("INSERT INTO tbZoznamPokladna (ID, Znak, Cislo, Nazov, SoZaUctovanim, Cislovanie,"
                               " PocStav) VALUES (2, 'P02', ?, 'Druhá', 0, '0000000001', 0)"),
                {kInaPokladna});
        // The rates are replaced so that ID 1 is the 20 % rate the helpers' rows refer to and
        // exactly one zero rate exists for untaxed documents.
        db.exec(QStringLiteral("DELETE FROM tbSadzDph"));
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv)"
                               " VALUES (1, 1, 'Základná', 20, 1), (2, 2, 'Nulová', 0, 1)"));
        // The representative and the VAT number are there for the lookup by IČO, which fills the
        // person from the first and stores the second with the document.
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, DicDph, Zastupca, Obec, IsPlatDph)"
                               " VALUES (?, 'Dodávateľ s.r.o.', '11223344', 'SK2020111111', 'Ján Novák', 'Nitra', 1)"),
                {kPartner});
        // Anything shown during the set-up is dropped, so the first call of kody reports what the
        // test itself caused.
        db.takeShown();
    }
    void TearDown() override
    {
        // The message queues and the form openers outlast a single test. An answer left unread
        // would be given to a question of the next one.
        db.messages().service().clearQueues();
        // The print test registers an opener that holds a reference to one of its local lists. It
        // must be gone before another test can call it, as the list no longer exists by then.
        ui::FormOpeners::instance().remove(QStringLiteral("TFTlacoveZostavy"));
        ui::FormOpeners::instance().remove(ui::printNeed(QStringLiteral("PokladnaPrijmovy")));
        // Released here, while the folder it was built on is still in place.
        master_.reset();
    }

    // A new receipt of desk 31, filled so that it saves: 100.00 with a
    // breakdown row of 100.00 and 20.00 VAT.
    std::unique_ptr<TFAddEditPokladna> novy(bool sRiadkom = true)
    {
        // The caller owns the editor. Passing false leaves the breakdown empty, for tests that
        // tick the untaxed box or add rows of their own.
        auto d = std::make_unique<TFAddEditPokladna>();
        d->add(QString::number(kPokladna), QStringLiteral("P01"), 0, 50);
        // The box may start ticked from the organisation's setting, so the state is forced to a
        // taxed document. The button is enabled as well because click() on a disabled button does
        // nothing, and the breakdown would then never be counted.
        d->CheckBox_NezdanPolozka->setChecked(false);
        d->BitBtn_Dph->setEnabled(true);
        d->Edit_DatumZaknihavania->setText(QStringLiteral("10.03.2025"));
        d->Edit_Ucel->setText(QStringLiteral("Tržba"));
        d->Edit_SumaBezDph->setText(QStringLiteral("100"));
        if (sRiadkom) {
            // The row goes in after the base amount of 100 is typed and before the breakdown is
            // opened: its base has to equal the typed amount for the save to pass, and its VAT
            // brings the total to 120.00.
            pridatRiadok(db, {900, "100.00", "20.00", "21"});
            pocitatRozpis(*d);
        }
        return d;
    }
    // The VAT and the total as the breakdown form's closing leaves them.
    void pocitatRozpis(TFAddEditPokladna& d)
    {
        // The handler has to be set before the click, because click() does not return while the
        // modal form is open. It is empty since opening and closing the form is all that is
        // needed.
        testsupport::answerDialog([](QDialog&) {});
        d.BitBtn_Dph->click();
        // Messages from the breakdown form are dropped so that they are not counted as results of
        // the save.
        db.takeShown();
    }

    // Presses "Uložiť" (the focus on it); true when the editor closed.
    static bool ulozit(TFAddEditPokladna& d)
    {
        // The lambda writes to a local variable, while the editor outlives this call and may be
        // saved again. Tying the connection to ctx breaks it on return, so a later finished signal
        // cannot write to a variable that is gone.
        QObject ctx;
        bool zatvoreny = false;
        QObject::connect(&d, &QDialog::finished, &ctx, [&zatvoreny] { zatvoreny = true; });
        // click() does not move the focus as a user's mouse press normally would, so the focus is
        // moved first and the field being edited loses it before the save starts.
        d.BitBtn_Ulozit->setFocus();
        d.BitBtn_Ulozit->click();
        return zatvoreny;
    }

    // The error boxes shown since the last call, "<code> <text>" each.
    QStringList kody()
    {
        // Warnings and questions are taken off the list too, but left out of the result. A test
        // that needs them must call takeShown itself, instead of this method.
        QStringList out;
        for (const QString& s : db.takeShown()) {
            if (!s.startsWith(QLatin1String("ErrorBox: ")))
                continue;
            // 10 is the length of "ErrorBox: ". A box "ErrorBox: abc Kód riešenia:007" thus
            // becomes "007 abc": the code from behind the last label, the text from before the
            // first one with its outer spaces removed.
            const QString text = s.mid(10).section(QStringLiteral("Kód riešenia:"), 0, 0).trimmed();
            out << s.section(QStringLiteral("Kód riešenia:"), -1) + QLatin1Char(' ') + text;
        }
        return out;
    }
    // Cislovanie holds the next number to be given, not the last one used: with 0000000041 saved
    // it reads 0000000042.
    QString cislovanie(int pokladna = kPokladna)
    {
        return db.value(QStringLiteral("SELECT Cislovanie FROM tbZoznamPokladna WHERE Cislo = ?"), {pokladna})
            .toString();
    }
    // Counts the documents of all desks, so a document stored under the wrong desk is noticed as
    // well.
    int pocetDokladov() { return db.value(QStringLiteral("SELECT COUNT(*) FROM tbPokladna")).toInt(); }

    std::unique_ptr<testsupport::MasterYears> master_;
};

// ---- the number series and the untaxed row ---------------------------------------------------------

TEST_F(AddEditPokladnaTest, AFreshDeskNumbersFromOneAndAnUntaxedReceiptWritesOneZeroRow)
{
    // No breakdown row is added, so the zero row found after the save can have come from the save
    // alone.
    auto d = novy(false);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Pokladňa - Editácia"));
    EXPECT_EQ(d->Edit_Cislo->text(), QStringLiteral("0000000001"));
    EXPECT_FALSE(d->Edit_Cislo->isEnabled());
    // Keeps the window low enough for a screen 800 pixels high; a field added to the form can
    // break this.
    EXPECT_LE(d->sizeHint().height(), 800);
    // click() emits clicked as well as toggled, as a user's press does, so the form reacts as it
    // would in use. The breakdown button must follow the box and go grey.
    d->CheckBox_NezdanPolozka->click();
    EXPECT_FALSE(d->BitBtn_Dph->isEnabled());
    // The text after << is evaluated only when the assertion fails, so takeShown does not empty
    // the message list on the good path.
    ASSERT_TRUE(ulozit(*d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cislovanie(), QStringLiteral("0000000002"));
    const QVariantMap p = db.rows(QStringLiteral("SELECT * FROM tbPokladna")).value(0);
    EXPECT_EQ(p["Cislo"].toString(), QStringLiteral("0000000001"));
    EXPECT_EQ(p["DennikCislo"].toInt(), kPokladna);
    EXPECT_EQ(p["Prijem"].toInt(), 1);
    // The issue date is stored twice, as an ISO date and as the text shown to the user, and both
    // have to tell the same day.
    EXPECT_EQ(p["DatumVystav"].toString(), QStringLiteral("2025-03-10"));
    EXPECT_EQ(p["DatVysStr"].toString(), QStringLiteral("10.03.2025"));
    EXPECT_TRUE(p["DatumZauct"].isNull());
    EXPECT_DOUBLE_EQ(p["SumaBezDph"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(p["SumaDph"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(p["SumSDph"].toDouble(), 100);
    EXPECT_EQ(p["Ucel"].toString(), QStringLiteral("Tržba"));
    // The ID of the zero rate is read from the table, because the save has to find that rate by
    // its value and not by a fixed ID.
    const int nulova = db.value(QStringLiteral("SELECT ID FROM tbSadzDph WHERE Sadzba = 0 ORDER BY ID")).toInt();
    // The whole result is compared, so a second row would fail the test too. The row carries the
    // full base of 100, no VAT, the type "00" and the ID of the new header.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH, SadzbaDPHID, DanTyp"
                                     " FROM tbRozpisDPH")),
              (QList<QVariantMap>{{{"TableID", kPokladna}, {"TableInID", p["ID"]}, {"ZakladDane", 100.0},
                                   {"SadzdbaDane", 0.0}, {"SumaDPH", 0.0}, {"SadzbaDPHID", nulova},
                                   {"DanTyp", "00"}}}));
    // The save keeps the date and purpose even though SetUp switched remembering off. The switch
    // decides whether a new document proposes them, not whether they are stored.
    CGlobalVar& gv = CGlobalVar::instance();
    EXPECT_EQ(gv.getLastPklDt(QStringLiteral("2025"), QDate()), QDate(2025, 3, 10));
    EXPECT_EQ(gv.getUcelPokl(), QStringLiteral("Tržba"));
}

TEST_F(AddEditPokladnaTest, ANumberFortyOneMovesTheSeriesToFortyTwo)
{
    // Set before the editor opens, because add takes the number from the series. The padding to
    // ten digits has to survive the step from 41 to 42.
    db.exec(QStringLiteral("UPDATE tbZoznamPokladna SET Cislovanie = '0000000041' WHERE Cislo = ?"), {kPokladna});
    auto d = novy();
    EXPECT_EQ(d->Edit_Cislo->text(), QStringLiteral("0000000041"));
    ASSERT_TRUE(ulozit(*d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cislovanie(), QStringLiteral("0000000042"));
    // The series belongs to one desk: a save at desk 31 must not move the number of desk 32.
    EXPECT_EQ(cislovanie(kInaPokladna), QStringLiteral("0000000001"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH WHERE DanTyp = '21'")).toInt(), 1);
}

// Another cashier saves the number this receipt was given while its save
// waits for the write lock: the save's transaction finds it, writes nothing
// and tells it once with the next free number, which one more "Uložiť"
// saves; the other cashier's document stays as it was saved.
TEST_F(AddEditPokladnaTest, ANumberTakenWhileTheSaveWaitsIsRefusedAndTheNextOneSaved)
{
    auto d = novy();
    ASSERT_EQ(d->Edit_Cislo->text(), QStringLiteral("0000000001"));
    {
        // The lambda does what a complete save by another cashier would: it stores the document
        // and moves the series. Writing the document alone would leave the series behind and test
        // a different situation.
        testsupport::SecondUser iny(db.conn(), [](db::Connection& c) {
            c.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, DatumVystav, SumSDph, Ucel)"
                                  " VALUES (77, 31, 1, '0000000001', '2025-03-02', 5, 'iný')"));
            c.exec(QStringLiteral("UPDATE tbZoznamPokladna SET Cislovanie = '0000000002' WHERE Cislo = 31"));
        });
        EXPECT_FALSE(ulozit(*d));
        // Shows that the other write really went through; without this the refusal could have
        // another cause and the test would prove nothing.
        EXPECT_TRUE(iny.saved());
    }
    // One list entry means one box. It names the date of the other document and the next free
    // number, and the same number is already in the field when the user returns to it.
    EXPECT_EQ(kody(), QStringList{QStringLiteral("007 ") + err(15) + QStringLiteral("! 'Čislo' ") + err(7)
                                  + QStringLiteral("!!Dátum vystavenia: 02.03.2025 Toto číslo medzitým uložil iný"
                                                   " používateľ. Ďalšie voľné číslo je 0000000002; je navrhnuté,"
                                                   " stačí znova uložiť.")});
    EXPECT_EQ(d->Edit_Cislo->text(), QStringLiteral("0000000002"));
    EXPECT_EQ(d->Edit_Ucel->text(), QStringLiteral("Tržba"));
    // The one document is the other cashier's. Together with the empty breakdown table this shows
    // that the refused save left neither a header nor rows behind.
    EXPECT_EQ(pocetDokladov(), 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt(), 0);

    // The same editor is saved again with no field touched, as the message promises.
    ASSERT_TRUE(ulozit(*d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(db.value(QStringLiteral("SELECT Ucel FROM tbPokladna WHERE Cislo = '0000000002'")).toString(),
              QStringLiteral("Tržba"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT Ucel FROM tbPokladna WHERE Cislo = '0000000001'")).toString(),
              QStringLiteral("iný"));
    EXPECT_EQ(cislovanie(), QStringLiteral("0000000003"));
    // The join ties the row to its document by ID, so a row attached to the other cashier's
    // receipt would not be counted.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH r JOIN tbPokladna p ON p.ID = r.TableInID"
                                      " AND p.Cislo = '0000000002'"))
                  .toInt(),
              1);
}

TEST_F(AddEditPokladnaTest, ADatabaseWithoutAZeroRateSavesNothingAndSaysSo)
{
    // The untaxed row needs a rate of 0 to point to. Without one the save has to stop as a whole,
    // not store a header that lacks its row.
    db.exec(QStringLiteral("DELETE FROM tbSadzDph WHERE Sadzba = 0"));
    auto d = novy(false);
    d->CheckBox_NezdanPolozka->click();
    EXPECT_FALSE(ulozit(*d));
    const QString shown = db.takeShown().join(QLatin1Char('|'));
    EXPECT_TRUE(shown.contains(QStringLiteral("sadzba 0 %"))) << shown.toStdString();
    EXPECT_EQ(pocetDokladov(), 0);
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt(), 0);
    // The series stays where it was, so the number is not lost and the next attempt gets it again.
    EXPECT_EQ(cislovanie(), QStringLiteral("0000000001"));
}

TEST_F(AddEditPokladnaTest, ANonPayersDocumentHasNoVatControlsAndNoBreakdownRows)
{
    // The editor is built by hand, not with novy, because novy unticks the box and presses the
    // breakdown button, and this test is about those controls being hidden.
    CGlobalVar::instance().setIsPlatcaDPH(false);
    CSettings::writeFor(settings::CheckBoxNezdanPolozkaChecked, QString::fromLatin1(testsupport::FormDb::kIco),
                        QStringLiteral("True"));
    TFAddEditPokladna d;
    d.add(QString::number(kPokladna), QStringLiteral("P01"), 0, 50);
    EXPECT_TRUE(d.CheckBox_NezdanPolozka->isChecked()); // as the organisation left it
    // isHidden is asked, not isVisible: the dialog is not shown here, so isVisible would be false
    // for each control whether or not the editor had hidden it.
    for (QWidget* w : {static_cast<QWidget*>(d.Edit_Dph), static_cast<QWidget*>(d.BitBtn_Dph),
                       static_cast<QWidget*>(d.CheckBox_NezdanPolozka)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    d.Edit_DatumZaknihavania->setText(QStringLiteral("10.03.2025"));
    // The decimal comma is accepted and stored as 80.5.
    d.Edit_SumaBezDph->setText(QStringLiteral("80,5"));
    ASSERT_TRUE(ulozit(d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
    // For a non-payer the total equals the amount typed. The hidden box is still ticked, yet it
    // must not produce the zero row that a payer's untaxed document gets.
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT SumSDph FROM tbPokladna")).toDouble(), 80.5);
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt(), 0);
}

// ---- the checks before a save ------------------------------------------------------------------------

struct Kontrola {
    const char* name;
    // Applied to a receipt that would save as it is, so a refusal can be traced to this one
    // change.
    std::function<void(TFAddEditPokladna&, testsupport::FormDb&)> zmena;
    const char* kod;                 // "" when the save passes
    // A function instead of a ready text: the parameter list is built before the tests run, while
    // err is to be asked when the case is checked.
    std::function<QString()> text;   // the error box's text, when it matters
    // Looked up by object name after the save, whether it passed or was refused, to see how the
    // checks rewrote the field.
    const char* pole = nullptr;      // a field whose text the checks leave ...
    const char* ocakavane = nullptr; // ... as this
};

// The cases are instantiated without a name generator, so their test names are bare indexes; this
// puts the readable name into the output of a failure.
void PrintTo(const Kontrola& k, std::ostream* os) { *os << k.name; }

// A separate class, so that the fixture's set-up is reused while the plain tests above are not
// tied to parameters.
class PokladnaCheckTest : public AddEditPokladnaTest, public ::testing::WithParamInterface<Kontrola> {};

TEST_P(PokladnaCheckTest, SaveOrRefusal)
{
    const Kontrola& k = GetParam();
    auto d = novy();
    k.zmena(*d, db);
    // Counted after the change, because some cases store a document of their own first.
    const int predtym = pocetDokladov();
    const bool zatvoreny = ulozit(*d);
    // Read once into a variable, since reading empties the list and both branches need it.
    const QStringList boxy = kody();
    if (!*k.kod) {
        EXPECT_TRUE(zatvoreny);
        EXPECT_TRUE(boxy.isEmpty()) << boxy.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(pocetDokladov(), predtym + 1);
    } else {
        EXPECT_FALSE(zatvoreny);
        // Exactly one box: the checks stop at the first one that fails and do not pile up
        // messages.
        ASSERT_EQ(boxy.size(), 1) << boxy.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(boxy[0].section(QLatin1Char(' '), 0, 0), QString::fromLatin1(k.kod));
        if (k.text)
            EXPECT_EQ(boxy[0].section(QLatin1Char(' '), 1), k.text().trimmed());
        // A refused save must leave no document and must not use up a number. This holds even
        // where the field already shows a new proposal: the stored series still reads 0000000001.
        EXPECT_EQ(pocetDokladov(), predtym);
        EXPECT_EQ(cislovanie(), QStringLiteral("0000000001"));
    }
    if (k.pole)
        EXPECT_EQ(d->findChild<QLineEdit*>(QString::fromLatin1(k.pole))->text(), QString::fromUtf8(k.ocakavane));
}

// The breakdown replaced by rows, the VAT and total taken from them.
void rozpis(TFAddEditPokladna& d, testsupport::FormDb& db, const QList<Riadok>& riadky)
{
    // Clears the row that novy added; otherwise the bases would add up to more than the amount
    // typed.
    db.exec(QStringLiteral("DELETE FROM temp.%1")
                .arg(db::quoteIdentifier(CGlobalVar::instance().getTempZoznamRozpisDPHAdsTableName())));
    for (const Riadok& r : riadky)
        pridatRiadok(db, r);
    // As in pocitatRozpis, the handler is set first and the form just opens and closes, which
    // makes the editor take over the VAT and the total of the new rows.
    testsupport::answerDialog([](QDialog&) {});
    d.BitBtn_Dph->click();
    db.takeShown();
}

void vydaj(TFAddEditPokladna& d)
{
    // Index 1 is a payment and index 0 a receipt. The kind matters to the checks: some rows that a
    // receipt may hold are refused on a payment, and the other way round.
    d.ComboBox_PrijemVydaj->setCurrentIndex(1);
}

// Each case alters the receipt of 100.00 plus 20.00 VAT from novy. An empty code means that the
// save must pass; several pairs differ in just the kind of document and pin down for which kind a
// rule applies.
INSTANTIATE_TEST_SUITE_P(
    AddEditPokladna, PokladnaCheckTest,
    ::testing::Values(
        Kontrola{"Valid", [](TFAddEditPokladna&, auto&) {}, "", {}, "Edit_SpoluZaDoklad", "120.00"},
        Kontrola{"PayerReceiptWithoutBreakdown", [](TFAddEditPokladna& d, auto& db) { rozpis(d, db, {}); }, "001",
                 [] { return err(1) + QStringLiteral(" - DPH!!"); }},
        Kontrola{"UntaxedBoxWithoutBreakdown",
                 [](TFAddEditPokladna& d, auto& db) {
                     // The breakdown is emptied before the box is ticked, because ticking greys
                     // the button that rozpis has to press. The total then falls from 120.00 to
                     // the bare 100.00.
                     rozpis(d, db, {});
                     d.CheckBox_NezdanPolozka->click();
                 },
                 "", {}, "Edit_SpoluZaDoklad", "100.00"},
        Kontrola{"BreakdownBasesOffByACent",
                 [](TFAddEditPokladna& d, auto& db) {
                     // The bases add up to 60.00 + 40.01 = 100.01 against a typed 100.00. One cent
                     // is enough for a refusal, so the comparison allows no tolerance of that
                     // size.
                     rozpis(d, db, {{901, "60.00", "12.00", "21"}, {902, "40.01", "8.00", "21"}});
                 },
                 "033", [] { return err(33); }},
        Kontrola{"PaymentWithAForeignVatType",
                 [](TFAddEditPokladna& d, auto& db) {
                     // The same row of type "05" passes on a receipt in a later case, so the list
                     // of permitted types is checked for payments.
                     vydaj(d);
                     rozpis(d, db, {{901, "100.00", "20.00", "05"}});
                 },
                 "056", [] { return err(56) + QStringLiteral("!!!"); }},
        Kontrola{"PaymentZeroVatOfType20",
                 [](TFAddEditPokladna& d, auto& db) {
                     // Here the VAT of 0.00 together with type "20" is what is refused, with a
                     // code of its own that differs from the one for a type not permitted.
                     vydaj(d);
                     rozpis(d, db, {{901, "100.00", "0.00", "20"}});
                 },
                 "057", [] { return err(57) + QStringLiteral("!!!"); }},
        // Types of July 2025 in the return of March 2025, which has no row of them.
        Kontrola{"ReceiptOfType01aBeforeJuly2025",
                 [](TFAddEditPokladna& d, auto& db) { rozpis(d, db, {{901, "100.00", "20.00", "01a"}}); }, "056",
                 [] { return QStringLiteral("Typ DPH 01a platí až od 7/2025; v priznaní za 03/2025 zvoľte typ 01!!!"); }},
        Kontrola{"PaymentOfType23aBeforeJuly2025",
                 [](TFAddEditPokladna& d, auto& db) {
                     // The code is the same as for a type not permitted, so the text is what tells
                     // the two apart. For 23a the message asks for another type in general, while
                     // for 01a it names 01 as the replacement.
                     vydaj(d);
                     rozpis(d, db, {{901, "100.00", "20.00", "23a"}});
                 },
                 "056",
                 [] { return QStringLiteral("Typ DPH 23a platí až od 7/2025; v priznaní za 03/2025 zvoľte iný typ DPH!!!"); }},
        Kontrola{"ReceiptWithAnyVatType",
                 [](TFAddEditPokladna& d, auto& db) { rozpis(d, db, {{901, "100.00", "20.00", "05"}}); }, ""},
        Kontrola{"ReceiptWithDeductibleRow",
                 [](TFAddEditPokladna& d, auto& db) { rozpis(d, db, {{901, "100.00", "20.00", "21", true}}); },
                 "073", [] { return err(73) + QStringLiteral("!!"); }},
        Kontrola{"PaymentWithDeductibleRow",
                 [](TFAddEditPokladna& d, auto& db) {
                     // A row marked as deductible is refused on a receipt, but the same row on a
                     // payment saves without a message.
                     vydaj(d);
                     rozpis(d, db, {{901, "100.00", "20.00", "21", true}});
                 },
                 ""},
        Kontrola{"DateOutsideTheMonth",
                 [](TFAddEditPokladna& d, auto&) { d.Edit_DatumZaknihavania->setText("10.04.2025"); }, "028",
                 [] { return err(29) + QStringLiteral(" 3.2025!!"); }},
        Kontrola{"DateNotADate",
                 [](TFAddEditPokladna& d, auto&) { d.Edit_DatumZaknihavania->setText("31.02.2025"); }, "004",
                 [] { return QStringLiteral("Zo dňa: ") + err(4) + QStringLiteral(" 15.03.2025 "); }},
        Kontrola{"DateOfOneDigit", [](TFAddEditPokladna& d, auto&) { d.Edit_DatumZaknihavania->setText("5"); }, "",
                 {}, "Edit_DatumZaknihavania", "05.03.2025"},
        Kontrola{"DateWithOneDigitDayAndMonth",
                 [](TFAddEditPokladna& d, auto&) { d.Edit_DatumZaknihavania->setText("7.3.2025"); }, "", {},
                 "Edit_DatumZaknihavania", "07.03.2025"},
        // The number the editor gave, saved by another user meanwhile: the
        // next free one is named and proposed.
        Kontrola{"NumberOfThisDeskSavedMeanwhile",
                 [](TFAddEditPokladna&, testsupport::FormDb& db) {
                     // The series in tbZoznamPokladna is left at 0000000001 on purpose. The
                     // proposed 0000000002 therefore cannot be read from the series alone; the
                     // stored documents have to be looked at as well.
                     db.exec("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, DatumVystav, SumSDph)"
                             " VALUES (77, 31, 1, '0000000001', '2025-03-02', 5)");
                 },
                 "007",
                 [] {
                     return err(15) + QStringLiteral("! 'Čislo' ") + err(7)
                         + QStringLiteral("!!Dátum vystavenia: 02.03.2025 Toto číslo medzitým uložil iný používateľ."
                                          " Ďalšie voľné číslo je 0000000002; je navrhnuté, stačí znova uložiť.");
                 },
                 "Edit_Cislo", "0000000002"},
        // A number the user typed that another document of the desk holds.
        Kontrola{"NumberOfThisDeskTyped",
                 [](TFAddEditPokladna& d, testsupport::FormDb& db) {
                     db.exec("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, DatumVystav, SumSDph)"
                             " VALUES (77, 31, 1, '0000000009', '2025-03-02', 5)");
                     // The field is disabled for the user here, but setText works on it all the
                     // same. "9" is padded to 0000000009 before it is compared, and as the editor
                     // did not give this number, it stays in the field with no other one proposed.
                     d.Edit_Cislo->setText(QStringLiteral("9"));
                 },
                 "007",
                 [] {
                     return err(15) + QStringLiteral("! 'Čislo' ") + err(7)
                         + QStringLiteral("!!Dátum vystavenia: 02.03.2025 ");
                 },
                 "Edit_Cislo", "0000000009"},
        Kontrola{"NumberOfAnotherDesk",
                 [](TFAddEditPokladna&, testsupport::FormDb& db) {
                     // Numbers have to be unique within a desk, not across the organisation, so
                     // the same number at desk 32 does not stand in the way.
                     db.exec("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, DatumVystav, SumSDph)"
                             " VALUES (77, 32, 1, '0000000001', '2025-03-02', 5)");
                 },
                 ""},
        Kontrola{"AmountOfThreeDecimals",
                 [](TFAddEditPokladna& d, auto& db) {
                     // 1.005 is slightly less than that in binary, so rounding the double naively
                     // would give 1.00. The editor has to round it as a decimal to 1.01, which is
                     // also the base of the row; with 1.00 the bases would not match.
                     d.Edit_SumaBezDph->setText("1,005");
                     rozpis(d, db, {{901, "1.01", "0.20", "21"}});
                 },
                 "", {}, "Edit_SumaBezDph", "1.01"},
        Kontrola{"AmountWithLetters",
                 [](TFAddEditPokladna& d, auto&) {
                     // The validator is taken off so that the letter O between the digits reaches
                     // the check at the save, which has to refuse it without help from the field.
                     d.Edit_SumaBezDph->setValidator(nullptr);
                     d.Edit_SumaBezDph->setText("1O0");
                 },
                 "001", [] { return QStringLiteral("Suma: ") + err(1) + QStringLiteral(" a ") + err(8) + "!!"; }},
        Kontrola{"IcoWithLetters",
                 [](TFAddEditPokladna& d, auto&) {
                     // Again the field's own filter is removed, to test the check behind it.
                     d.Edit_Ico->setValidator(nullptr);
                     d.Edit_Ico->setText("12A4");
                 },
                 "001", [] { return QStringLiteral("IČO: ") + err(1) + QStringLiteral(" a ") + err(8) + "!!"; }},
        Kontrola{"IcoPadded", [](TFAddEditPokladna& d, auto&) { d.Edit_Ico->setText("1234"); }, "", {}, "Edit_Ico",
                 "00001234"}));

TEST_F(AddEditPokladnaTest, LettersAreRefusedAtTheAmountAndIcoFields)
{
    auto d = novy(false);
    struct Pripad {
        QLineEdit* edit;
        const char* typed;
        const char* ostane;
    };
    // A comma turns into a point, letters are dropped, and the purpose ends at 30 characters: the
    // X is the thirty-first.
    const Pripad pripady[] = {
        {d->Edit_SumaBezDph, "12a", "12"}, {d->Edit_SumaBezDph, "1,5", "1.5"}, {d->Edit_Ico, "12ab3", "123"},
        {d->Edit_Ucel, "123456789012345678901234567890X", "123456789012345678901234567890"}};
    for (const Pripad& p : pripady) {
        p.edit->clear();
        // Typing is imitated one character at a time, as each is accepted or rejected on its own:
        // "12ab3" loses a and b, but the 3 after them is still taken and gives "123".
        for (const QChar c : QString::fromLatin1(p.typed))
            p.edit->insert(QString(c));
        EXPECT_EQ(p.edit->text(), QString::fromLatin1(p.ostane)) << p.typed;
        // A paste obeys the same rule.
        p.edit->clear();
        // The whole text arrives in one piece, so it may be cut, changed or rejected as a whole.
        // The test asks no more than that it does not get in unchanged.
        p.edit->insert(QString::fromLatin1(p.typed));
        EXPECT_NE(p.edit->text(), QString::fromLatin1(p.typed)) << p.typed;
    }
}

// ---- the save as one transaction --------------------------------------------------------------------

TEST_F(AddEditPokladnaTest, AFailingBreakdownWriteLeavesNothingAndTheEditorOpen)
{
    // The trigger makes each insert into the stored breakdown table fail. It names
    // main.tbRozpisDPH, so the editor's shared table in temp still accepts rows and novy works as
    // usual.
    db.exec(QStringLiteral("CREATE TEMP TRIGGER zlyhanie BEFORE INSERT ON main.tbRozpisDPH"
                           " BEGIN SELECT RAISE(ABORT, 'disk plný'); END"));
    auto d = novy();
    EXPECT_FALSE(ulozit(*d));
    const QStringList boxy = kody();
    ASSERT_EQ(boxy.size(), 1);
    EXPECT_TRUE(boxy[0].startsWith(QStringLiteral("??? "))) << boxy[0].toStdString();
    // The header must not remain without its rows: the document, the series and the breakdown are
    // all as they were before the attempt.
    EXPECT_EQ(pocetDokladov(), 0);
    EXPECT_EQ(cislovanie(), QStringLiteral("0000000001"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt(), 0);
    EXPECT_EQ(d->Edit_SumaBezDph->text(), QStringLiteral("100.00"));

    // With the cause removed, the same editor saves at once. This shows that the failed attempt
    // left no open transaction and no used number that would block the next one.
    db.exec(QStringLiteral("DROP TRIGGER temp.zlyhanie"));
    ASSERT_TRUE(ulozit(*d));
    EXPECT_EQ(pocetDokladov(), 1);
    EXPECT_EQ(cislovanie(), QStringLiteral("0000000002"));
    const int id = db.value(QStringLiteral("SELECT ID FROM tbPokladna")).toInt();
    // The row must carry the ID of the header from this second attempt.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT TableID, TableInID FROM tbRozpisDPH")),
              (QList<QVariantMap>{{{"TableID", kPokladna}, {"TableInID", id}}}));
}

TEST_F(AddEditPokladnaTest, AFailingUntaxedSaveKeepsTheRowsOfTheEditor)
{
    // This time the header is what cannot be written. An untaxed save stores a zero row in place
    // of the entered ones, and that exchange must not reach the user's rows when the save fails.
    db.exec(QStringLiteral("CREATE TEMP TRIGGER zlyhanie BEFORE INSERT ON main.tbPokladna"
                           " BEGIN SELECT RAISE(ABORT, 'disk plný'); END"));
    auto d = novy();
    d->CheckBox_NezdanPolozka->click();
    EXPECT_FALSE(ulozit(*d));
    EXPECT_EQ(pocetDokladov(), 0);
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt(), 0);
    // The shared table still holds the row the user entered.
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(DanTyp) FROM temp.%1")
                           .arg(db::quoteIdentifier(CGlobalVar::instance().getTempZoznamRozpisDPHAdsTableName())))
                  .toString(),
              QStringLiteral("21"));
}

// A new cash document nobody has touched closes on "Koniec" without the
// question; one whose purpose was typed asks.
TEST_F(AddEditPokladnaTest, KoniecOnAnUntouchedNewDocumentAsksNothing)
{
    // Both runs use a new editor, so nothing typed in one can count as a change in the other.
    for (bool napisane : {false, true}) {
        SCOPED_TRACE(napisane ? "typed" : "untouched");
        TFAddEditPokladna d;
        d.add(QString::number(kPokladna), QStringLiteral("P01"), 0, 50);
        testsupport::showActive(&d);
        // Called directly instead of waiting for the timer. On a new document the save button is
        // enabled even with nothing typed, so its state alone cannot tell whether to ask.
        d.Timer_ChangedRecordTimer();
        EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
        if (napisane) {
            d.Edit_Ucel->setText(QStringLiteral("Tržba"));
            // An answer is queued just for the run that expects a question. The check for pending
            // answers below then proves that the question was really asked and used it up.
            db.messages().service().pushAnswer(ui::Answer::No);
        }
        db.takeShown();
        QObject ctx;
        bool zatvoreny = false;
        QObject::connect(&d, &QDialog::finished, &ctx, [&zatvoreny] { zatvoreny = true; });
        d.BitBtn_Cancel->click();
        // Answering No also closes the editor: it discards the changes and does not return to
        // them.
        EXPECT_TRUE(zatvoreny);
        EXPECT_EQ(db.takeShown(), napisane ? QStringList{QStringLiteral("question: Skutočne zmeniť údaje?")}
                                           : QStringList());
        EXPECT_EQ(db.messages().service().pendingAnswers(), 0);
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbPokladna")).toInt(), 0);
    }
}

TEST_F(AddEditPokladnaTest, KoniecAnsweredNoWritesNothing)
{
    Doklad doklad;
    vlozit(db, doklad);
    // The complete row is kept for comparison, so a change to any column is caught, not just to
    // the two fields edited here.
    const QList<QVariantMap> pred = db.rows(QStringLiteral("SELECT * FROM tbPokladna"));
    TFAddEditPokladna d;
    otvorit(d, doklad);
    // For a stored document the save button stays grey until something differs from what was
    // opened, unlike for a new one.
    d.Timer_ChangedRecordTimer();
    EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
    d.Edit_Ucel->setText(QStringLiteral("Iný účel"));
    d.Edit_SumaBezDph->setText(QStringLiteral("50"));
    db.messages().service().pushAnswer(ui::Answer::No);
    QObject ctx;
    bool zatvoreny = false;
    QObject::connect(&d, &QDialog::finished, &ctx, [&zatvoreny] { zatvoreny = true; });
    d.BitBtn_Cancel->click();
    EXPECT_TRUE(zatvoreny);
    EXPECT_EQ(db.rows(QStringLiteral("SELECT * FROM tbPokladna")), pred);
    // The amount was changed to 50 as well, yet the one stored breakdown row has to remain.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt(), 1);
}

// A cash document stored with parts of a cent in its VAT rows (74.785 of VAT,
// bases adding up to 344.845): its header, rounded once as a decimal or by
// the older binary rule, opens as stored and is saved back as it was when
// only the purpose changes.
TEST_F(AddEditPokladnaTest, AnUntouchedDocumentWithHalfCentSumsKeepsItsFigures)
{
    // The rows add up to 344.845, 74.785 and 419.63. Rounding the parts first gives 344.85 + 74.79
    // = 419.64 or 344.84 + 74.78 = 419.62, so neither stored total equals the one summed from the
    // rows. An editor that recounted on opening would change the document without being asked.
    const struct {
        const char* name;
        const char *zaklad, *dph, *spolu;
    } pripady[] = {
        {"stored by the decimal rule", "344.85", "74.79", "419.64"},
        {"stored by the binary rule", "344.84", "74.78", "419.62"},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbPokladna"));
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        // ?1 repeats the one bound desk number in all four rows, so a single value is passed for
        // it.
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH,"
                               " SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan) VALUES"
                               " (101, ?1, 10, 33.345, 19, 6.335, 1, '21', 0, 0), (102, ?1, 10, 23.025, 23, 5.295, 1, '21', 0, 0),"
                               " (103, ?1, 10, 208.5, 23, 47.955, 1, '21', 0, 0), (104, ?1, 10, 79.975, 19, 15.2, 1, '21', 0, 0)"),
                {kPokladna});
        db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Ico, Firma, Ucel, DatumVystav,"
                               " SumaBezDph, SumaDph, SumSDph, ObchPartn_FK) VALUES (10, ?, 0, '0000000005', '11223344',"
                               " 'Dodávateľ s.r.o.', 'Nákup', '2025-03-10', ?, ?, ?, ?)"),
                {kPokladna, QString::fromLatin1(c.zaklad).toDouble(), QString::fromLatin1(c.dph).toDouble(),
                 QString::fromLatin1(c.spolu).toDouble(), kPartner});
        const QStringList ulozene{QLatin1String(c.zaklad), QLatin1String(c.dph), QLatin1String(c.spolu)};
        TFAddEditPokladna d;
        // edit is called directly because otvorit would add the sums up from the rows, and here
        // the stored header figures have to be passed, which differ from those.
        d.edit(QString::number(kPokladna), QStringLiteral("10"), QStringLiteral("False"), QStringLiteral("0000000005"),
               QStringLiteral("10.03.2025"), QString(), QStringLiteral("11223344"), QString(),
               QStringLiteral("Dodávateľ s.r.o."), QString(), QStringLiteral("Nákup"), QLatin1String(c.zaklad),
               QLatin1String(c.dph), QLatin1String(c.spolu), 0, 50, kPartner);
        EXPECT_EQ((QStringList{d.Edit_SumaBezDph->text(), d.Edit_Dph->text(), d.Edit_SpoluZaDoklad->text()}), ulozene);
        d.Timer_ChangedRecordTimer();
        // The difference between header and rows must not count as a change made by the user.
        EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
        d.Edit_Ucel->setText(QStringLiteral("Nákup tovaru"));
        ASSERT_TRUE(ulozit(d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(kody().isEmpty());
        const QVariantMap r = db.rows(QStringLiteral("SELECT * FROM tbPokladna WHERE ID = 10")).value(0);
        EXPECT_EQ(r["Ucel"].toString(), QStringLiteral("Nákup tovaru"));
        // The amounts are compared as texts of two decimals, the form in which they were stored,
        // to avoid comparing doubles that come from different calculations.
        EXPECT_EQ((QStringList{CService::sumaText(r["SumaBezDph"].toDouble()), CService::sumaText(r["SumaDph"].toDouble()),
                               CService::sumaText(r["SumSDph"].toDouble())}),
                  ulozene);
    }
}

// ---- posted and duplicated documents ------------------------------------------------------------------

TEST_F(AddEditPokladnaTest, APostedDocumentOpensItsBreakdownReadOnlyAndLocksItsKind)
{
    Doklad doklad;
    doklad.zauctovany = true;
    vlozit(db, doklad);
    // The entry points to the document through Pr_FaktKnih and Pr_Fakt_FK, the desk and the
    // document's ID. Without a matching pair the editor would not find it.
    db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Ciastka, FaktKnih, Fakt_FK,"
                           " Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
                           " VALUES (1, 31, 5, '2025-03-12', 120, 0, 0, 31, ?, 31, 0, 3)"),
            {doklad.id});
    TFAddEditPokladna d;
    otvorit(d, doklad);
    EXPECT_EQ(d.ComboBox_PrijemVydaj->currentIndex(), 1);
    EXPECT_FALSE(d.ComboBox_PrijemVydaj->isEnabled());
    EXPECT_EQ(d.Edit_Dph->text(), QStringLiteral("20.00"));
    EXPECT_EQ(d.Edit_SpoluZaDoklad->text(), QStringLiteral("120.00"));
    EXPECT_FALSE(d.CheckBox_NezdanPolozka->isChecked());
    // Both start as true, so a handler that never ran would fail the checks below.
    bool pridat = true;
    bool vymazat = true;
    // The buttons are read while the form is open, since it is gone once the click returns. The
    // assertion inside leaves just the lambda, not the test.
    testsupport::answerDialog([&](QDialog& dlg) {
        auto* f = qobject_cast<TFZoznamRozpisDPH*>(&dlg);
        ASSERT_NE(f, nullptr);
        pridat = f->BitBtn_Pridat->isEnabled();
        vymazat = f->BitBtn_Vymazat->isEnabled();
    });
    d.BitBtn_Dph->click();
    EXPECT_FALSE(pridat);
    EXPECT_FALSE(vymazat);

    // Without the entry the kind may change.
    db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
    // The same Doklad is opened again, still with its posting date. The kind is free now, so the
    // lock depends on the journal entry and not on that date.
    TFAddEditPokladna e;
    otvorit(e, doklad);
    EXPECT_TRUE(e.ComboBox_PrijemVydaj->isEnabled());
}

// A re-save that changes the total of a posted document: its journal
// entries no longer match it, and the save says so (the document is saved);
// a save that leaves the total, or brings it to what is posted, says nothing.
TEST_F(AddEditPokladnaTest, ARePostNeededAfterTheTotalOfAPostedDocumentChangedIsTold)
{
    // The numbers are those of the first case, a document raised to 120.00 against a posting of
    // 100.00; the other cases expect silence.
    const QString upozornenie = QStringLiteral("warning: ") + err(65) + QStringLiteral("Suma dokladu: 120.00"
        " Zaúčtované: 100.00!! Doklad je uložený, jeho zaúčtovanie však už dokladu nezodpovedá: opravte zápisy"
        " dokladu v účtovnom denníku.");
    const struct {
        const char* name;
        const char* ulozena; // the untaxed total stored
        // Zero also leaves the document without a posting date, so it counts as never posted.
        double zauctovane;   // the posting through the desk, 0 for none
        const char* suma;    // typed; nullptr changes the purpose only
        QString sprava;      // the warning, empty for none
    } pripady[] = {
        {"the total changed", "100.00", 100, "120", upozornenie},
        {"the purpose changed", "100.00", 100, nullptr, {}},
        {"an unposted total changed", "100.00", 0, "120", {}},
        {"a total brought to the posting", "120.00", 100, "100", {}},
        {"a differing total left as it was", "120.00", 100, nullptr, {}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.name);
        db.exec(QStringLiteral("DELETE FROM tbPokladna"));
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        Doklad doklad;
        doklad.zauctovany = p.zauctovane != 0;
        // A single row of type "00" without VAT makes the document open with the untaxed box
        // ticked. The total then follows the typed amount directly, with no breakdown to adjust.
        doklad.riadky = {{0, p.ulozena, "0.00", "00"}};
        vlozit(db, doklad);
        if (p.zauctovane != 0)
            db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Ciastka, FaktKnih, Fakt_FK,"
                                   " Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
                                   " VALUES (1, 31, 5, '2025-03-12', ?, 0, 0, 31, ?, 31, 0, 3)"),
                    {p.zauctovane, doklad.id});
        TFAddEditPokladna d;
        otvorit(d, doklad);
        ASSERT_TRUE(d.CheckBox_NezdanPolozka->isChecked());
        // The warning needs two things: a changed total, and a new total that differs from the
        // posting. From 120.00 down to a posted 100 is a change but ends in agreement; 120.00 left
        // against 100 disagrees but was not changed. Both stay silent.
        if (p.suma)
            d.Edit_SumaBezDph->setText(QString::fromLatin1(p.suma));
        else
            d.Edit_Ucel->setText(QStringLiteral("Nákup tovaru"));
        // Messages from opening the document are dropped, so the warnings filtered below come from
        // the save.
        db.takeShown();
        ASSERT_TRUE(ulozit(d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
        // The document is stored with the new total in each case: the warning informs and does not
        // refuse.
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT SumSDph FROM tbPokladna")).toDouble(),
                         QString::fromLatin1(p.suma ? p.suma : p.ulozena).toDouble());
        const QStringList upozornenia = db.takeShown().filter(QStringLiteral("warning: "));
        EXPECT_EQ(upozornenia, p.sprava.isEmpty() ? QStringList() : QStringList{p.sprava});
    }
}

TEST_F(AddEditPokladnaTest, ADuplicatedPaymentKeepsItsValuesTakesANewNumberAndIsHandedOver)
{
    // The desk posts and its series stands at 6, beyond the source's number 5, so the copy can be
    // told from the source by its number.
    db.exec(QStringLiteral("UPDATE tbZoznamPokladna SET SoZaUctovanim = 1, Cislovanie = '0000000006' WHERE Cislo = ?"),
            {kPokladna});
    Doklad doklad;
    doklad.zauctovany = true;
    vlozit(db, doklad);
    TFAddEditPokladna d;
    otvorit(d, doklad, true);
    EXPECT_EQ(d.Edit_Cislo->text(), QStringLiteral("0000000006"));
    // The copy is not posted, so the posting date is left out while the issue date, partner and
    // sums are carried over.
    EXPECT_TRUE(d.Edit_DatumZauct->text().isEmpty());
    EXPECT_EQ(d.Edit_DatumZaknihavania->text(), QStringLiteral("10.03.2025"));
    EXPECT_EQ(d.Edit_Firma->text(), QStringLiteral("Dodávateľ s.r.o."));
    EXPECT_EQ(d.Edit_SumaBezDph->text(), QStringLiteral("100.00"));
    EXPECT_EQ(d.Edit_Dph->text(), QStringLiteral("20.00"));
    EXPECT_EQ(d.ComboBox_PrijemVydaj->currentIndex(), 1);
    // The source is posted, but the lock on the kind does not pass to the copy.
    EXPECT_TRUE(d.ComboBox_PrijemVydaj->isEnabled());

    QStringList titulky;
    QString ucet;
    double zaklad = 0;
    double dph = 0;
    // Starts as the opposite of the expected value, so the false checked later must have been read
    // in the handler.
    bool prijem = true;
    // The values handed over are read from the global state while the form that receives them is
    // open.
    testsupport::answerDialog([&](QDialog& dlg) {
        const CGlobalVar& gv = CGlobalVar::instance();
        titulky << dlg.windowTitle();
        ucet = gv.getGloPokUce();
        zaklad = gv.getGlobalZakladDane();
        dph = gv.getGlobalSumaDPH();
        prijem = gv.getPokladnaPrijemVydaj();
    });
    ASSERT_TRUE(ulozit(d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
    // One dialog and no more: the save opens the posting once and shows no other form.
    EXPECT_EQ(titulky.size(), 1);
    EXPECT_DOUBLE_EQ(zaklad, 100);
    EXPECT_DOUBLE_EQ(dph, 20);
    EXPECT_EQ(ucet, QStringLiteral("Nákup"));
    EXPECT_FALSE(prijem);

    const QVariantMap novy =
        db.rows(QStringLiteral("SELECT * FROM tbPokladna WHERE Cislo = '0000000006'")).value(0);
    // A new ID proves that the copy was inserted and did not overwrite its source.
    EXPECT_NE(novy["ID"].toInt(), doklad.id);
    EXPECT_EQ(novy["Prijem"].toInt(), 0);
    EXPECT_TRUE(novy["DatumZauct"].isNull());
    EXPECT_EQ(novy["ObchPartn_FK"].toInt(), kPartner);
    // The copy must own a breakdown row that points to its new ID; moving the source's row to it
    // would pass here but fail the next check.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT TableInID, ZakladDane, SumaDPH, DanTyp FROM tbRozpisDPH"
                                     " WHERE TableInID = ? AND ZakladDane IS NOT NULL"),
                      {novy["ID"]}),
              (QList<QVariantMap>{{{"TableInID", novy["ID"]}, {"ZakladDane", 100.0}, {"SumaDPH", 20.0},
                                   {"DanTyp", "21"}}}));
    // The source keeps its row.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH WHERE TableInID = ?"), {doklad.id}).toInt(), 1);
    EXPECT_EQ(cislovanie(), QStringLiteral("0000000007"));
}

// ---- remembered values, partner, print and posting of a new document ---------------------------------

TEST_F(AddEditPokladnaTest, ANewDocumentTakesTheRememberedDateKindAndPurpose)
{
    // Set before the editor is built, because add decides by this switch whether it fills in the
    // proposals.
    CGlobalVar& gv = CGlobalVar::instance();
    gv.setZapamatatSiPosledneUdaje(true);
    {
        TFAddEditPokladna d;
        d.add(QString::number(kPokladna), QStringLiteral("P01"), 0, 50);
        // Nothing remembered for the year: today's day in the open month.
        EXPECT_EQ(d.Edit_DatumZaknihavania->text(), QStringLiteral("15.03.2025"));
    }
    // A kind of 1 selects the second entry of the box, a payment, so the result differs from the
    // default receipt.
    gv.setLastPklDt(QDate(2025, 3, 8));
    gv.setLastPklDoklad(1);
    gv.setUcelPokl(QStringLiteral("Nájom"));
    TFAddEditPokladna d;
    d.add(QString::number(kPokladna), QStringLiteral("P01"), 0, 50);
    EXPECT_EQ(d.Edit_DatumZaknihavania->text(), QStringLiteral("08.03.2025"));
    EXPECT_EQ(d.ComboBox_PrijemVydaj->currentIndex(), 1);
    EXPECT_EQ(d.Edit_Ucel->text(), QStringLiteral("Nájom"));

    // The remembered values are still there; with the switch off they must not be used, and the
    // new document starts empty and as a receipt.
    gv.setZapamatatSiPosledneUdaje(false);
    TFAddEditPokladna e;
    e.add(QString::number(kPokladna), QStringLiteral("P01"), 0, 50);
    EXPECT_TRUE(e.Edit_DatumZaknihavania->text().isEmpty());
    EXPECT_EQ(e.ComboBox_PrijemVydaj->currentIndex(), 0);
    EXPECT_TRUE(e.Edit_Ucel->text().isEmpty());
}

// A date remembered for the year that lies outside the open month (the
// December of the year with April open) gives way to today's day in the
// open month: proposed for a new document, and put into a date left empty.
TEST_F(AddEditPokladnaTest, ARememberedDateOutsideTheOpenMonthGivesWayToTheOpenMonth)
{
    CGlobalVar& gv = CGlobalVar::instance();
    gv.setZapamatatSiPosledneUdaje(true);
    // Here documents are saved in April, so the text, the ID and the flag in the table all move
    // together.
    gv.setUctovanyMesiac(QStringLiteral("4"));
    gv.setUctovanyMesiacID(4);
    db.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 4)"));
    // The clock stands in May, outside the open month, so the proposal can take no more than the
    // day from it: 20 gives 20.04.2025.
    gv.setClock([] { return QDate(2025, 5, 20); });
    // The cases cover a later month of the same year, the last day before the open month, and a
    // date inside it, which is kept.
    const struct {
        QDate zapamatany;
        const char* navrh;
    } cases[] = {
        {QDate(2025, 12, 5), "20.04.2025"},
        {QDate(2025, 3, 31), "20.04.2025"},
        {QDate(2025, 4, 3), "03.04.2025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zapamatany.toString().toStdString());
        // Set anew in each round, because the save at the end of the previous one remembers its
        // own date.
        gv.setLastPklDt(c.zapamatany);
        TFAddEditPokladna d;
        d.add(QString::number(kPokladna), QStringLiteral("P01"), 0, 50);
        EXPECT_EQ(d.Edit_DatumZaknihavania->text(), QLatin1String(c.navrh));
        // A date left empty takes the same one when the document is saved.
        auto n = novy();
        // novy filled in a March date, which would be refused with April open, so the field must
        // be cleared for the save to fill it.
        n->Edit_DatumZaknihavania->clear();
        EXPECT_TRUE(ulozit(*n)) << kody().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(n->Edit_DatumZaknihavania->text(), QLatin1String(c.navrh));
    }
}

// Without a remembered date the proposal is today's day in the open month,
// found by the month's number (the program holds the month by its name
// too); a day the month lacks gives the month's last day.
TEST_F(AddEditPokladnaTest, TheProposedDateIsTodaysDayInTheOpenMonth)
{
    CGlobalVar& gv = CGlobalVar::instance();
    gv.setZapamatatSiPosledneUdaje(true);
    // February 2025 has no day 30, so the second case has to stop at the 28th and not run over
    // into March.
    const struct {
        const char* nazov;
        int mesiac;
        QDate dnes;
        const char* navrh;
    } cases[] = {
        {"December", 12, QDate(2025, 3, 15), "15.12.2025"},
        {"Február", 2, QDate(2025, 3, 30), "28.02.2025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nazov);
        // The text holds a name here and a digit elsewhere in these tests. Reading the month from
        // the text would fail, so the ID has to be what counts.
        gv.setUctovanyMesiac(QString::fromUtf8(c.nazov));
        gv.setUctovanyMesiacID(c.mesiac);
        // The date is copied into the lambda, because the clock stays installed after the loop
        // variable is gone.
        gv.setClock([d = c.dnes] { return d; });
        TFAddEditPokladna d;
        d.add(QString::number(kPokladna), QStringLiteral("P01"), 0, 50);
        EXPECT_EQ(d.Edit_DatumZaknihavania->text(), QString::fromLatin1(c.navrh));
    }
}

TEST_F(AddEditPokladnaTest, EnterInTheIcoFindsThePartner)
{
    // The second case finds no partner: the number is still padded to eight digits, the name and
    // person stay empty, and the document is saved with partner 0.
    const struct {
        const char* ico;
        const char* ostane;
        const char* firma;
        const char* osoba;
        int partner;
    } cases[] = {{"11223344", "11223344", "Dodávateľ s.r.o.", "Ján Novák", kPartner},
                 {"1234", "00001234", "", "", 0}};
    for (const auto& c : cases) {
        auto d = novy();
        d->Edit_Ico->setText(QString::fromLatin1(c.ico));
        // Return starts the lookup; setText alone puts the digits into the field without pressing
        // anything.
        testsupport::pressKey(d->Edit_Ico, Qt::Key_Return);
        EXPECT_EQ(d->Edit_Ico->text(), QString::fromLatin1(c.ostane)) << c.ico;
        EXPECT_EQ(d->Edit_Firma->text(), QString::fromUtf8(c.firma)) << c.ico;
        EXPECT_EQ(d->Edit_Osoba->text(), QString::fromUtf8(c.osoba)) << c.ico;
        ASSERT_TRUE(ulozit(*d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
        // Ordered downwards to read the document just saved, as those of earlier rounds are still
        // in the table.
        EXPECT_EQ(db.value(QStringLiteral("SELECT ObchPartn_FK FROM tbPokladna ORDER BY ID DESC")).toInt(), c.partner);
    }
    // The first document is the one with the found partner. Its VAT number was not typed anywhere,
    // so it has to come from the partner's record.
    EXPECT_EQ(db.value(QStringLiteral("SELECT IcDph FROM tbPokladna ORDER BY ID")).toString(),
              QStringLiteral("SK2020111111"));
}

TEST_F(AddEditPokladnaTest, TheVoucherPrintsOnSaveWhenSetAndAvailable)
{
    // "absent" has to come first: once a later case has written the setting, nothing removes it
    // again within this test.
    const struct {
        const char* name;
        const char* nastavenie; // nullptr: the key is absent
        bool tlac;              // the voucher's print is there
        bool vola;
    } cases[] = {{"absent", nullptr, true, false},
                 {"off", "False", true, false},
                 {"no print yet", "True", false, false},
                 {"on", "True", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.nastavenie)
            CSettings::write(settings::TlacZaknPriPokladni, QString::fromLatin1(c.nastavenie));
        QList<QStringList> volania;
        // The opener is replaced in each round, so it refers to that round's list and not to one
        // already destroyed.
        ui::FormOpeners::instance().set(QStringLiteral("TFTlacoveZostavy"), [&volania](QWidget*, const QStringList& a) {
            volania << a;
            return ui::FormResult();
        });
        // Registering this need is what tells the editor that the voucher can be printed. With the
        // setting on but the need missing, the save has to pass without calling the print.
        if (c.tlac)
            ui::FormOpeners::instance().set(ui::printNeed(QStringLiteral("PokladnaPrijmovy")),
                                            [](QWidget*, const QStringList&) { return ui::FormResult(); });
        else
            ui::FormOpeners::instance().remove(ui::printNeed(QStringLiteral("PokladnaPrijmovy")));
        auto d = novy();
        // Read before the save, to compare the number passed to the print with the one the user
        // saw.
        const QString cislo = d->Edit_Cislo->text();
        ASSERT_TRUE(ulozit(*d));
        const QString id = db.value(QStringLiteral("SELECT MAX(ID) FROM tbPokladna")).toString();
        // The print gets the stored document's ID, so the document has to be saved first. The
        // comparison of the whole list also catches a second call.
        EXPECT_EQ(volania, c.vola ? (QList<QStringList>{{"PokladnaPrijmovy", "Pokladňa-príjmový", "", id, "31", cislo}})
                                  : QList<QStringList>{});
    }
}

TEST_F(AddEditPokladnaTest, ANewReceiptOfAPostingDeskIsHandedToTheJournalAnEditIsNot)
{
    db.exec(QStringLiteral("UPDATE tbZoznamPokladna SET SoZaUctovanim = 1 WHERE Cislo = ?"), {kPokladna});
    // novy answers a dialog of its own for the breakdown, so the handler for the journal has to be
    // set after it.
    auto d = novy();
    // The start values cannot result from this receipt, so they show up in the checks if no form
    // was opened.
    struct {
        double zaklad = -1, dph = -1;
        QString ucel;
        bool prijem = false;
    } h;
    testsupport::answerDialog([&h](QDialog&) {
        const CGlobalVar& gv = CGlobalVar::instance();
        h = {gv.getGlobalZakladDane(), gv.getGlobalSumaDPH(), gv.getGloPokUce(), gv.getPokladnaPrijemVydaj()};
    });
    ASSERT_TRUE(ulozit(*d)) << db.takeShown().join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(h.zaklad, 100);
    EXPECT_DOUBLE_EQ(h.dph, 20);
    EXPECT_EQ(h.ucel, QStringLiteral("Tržba"));
    EXPECT_TRUE(h.prijem);
    // An edit is not handed over again.
    const int id = db.value(QStringLiteral("SELECT ID FROM tbPokladna")).toInt();
    // Describes the receipt as novy saved it; the default row already has its sums of 100 and 20,
    // so the editor opens with the figures that are in the database.
    Doklad ulozeny;
    ulozeny.id = id;
    ulozeny.prijem = true;
    ulozeny.cislo = QStringLiteral("0000000001");
    TFAddEditPokladna e;
    otvorit(e, ulozeny);
    e.Edit_Ucel->setText(QStringLiteral("Iná tržba"));
    // Clears the record of what was opened so far; otherwise the journal form of the first save
    // would be counted for the edit.
    db.takeShownKinds();
    ASSERT_TRUE(ulozit(e));
    EXPECT_TRUE(db.takeShownKinds().filter(QStringLiteral("TFUctKniha")).isEmpty());
}

} // namespace addeditpokladna
