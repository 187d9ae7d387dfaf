// The line editor of an issued invoice on a fixture document: what the
// fields make of quantity, unit price, rate and type, the checks of the save
// with their codes, the layouts of the organisation and the close protocol.
#include "TFAddEditJednotliveRozpisy.h"

#include "FormTestFixture.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "ControlTempTableU.h"
#include "JednotkyFaktury.h"
#include "ListForm.h"
#include "MessageService.h"
#include "SettingsU.h"
#include "WorkTableU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// QString lives in the global namespace, and googletest finds a PrintTo through the namespace of
// the argument, so this one has to stay outside the anonymous namespace below. Without it a failed
// comparison would not show the text in readable form.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A test calls editor(), changes fields through the helpers, saves, and compares the stored line
// with riadok(). The editor and the work table belong together: each call of editor() replaces j,
// so an earlier editor has to be gone by then.
class AddEditJednotliveRozpisyTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // CGlobalVar is one object for the whole test program, so the payer flag is set before
        // each test; the non-payer test turns it off.
        CGlobalVar::instance().setIsPlatcaDPH(true);
        CSettings::write(settings::PovolenaTolerancia, QStringLiteral("0.01"));
        // The pickers choose by these IDs: 41 is the 20 % rate, 42 the 10 % one.
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                               " (41, 1, 'základná', 20, 1), (42, 2, 'znížená', 10, 1)"));
        // The stored line is consistent in itself: 2 x 10.5 = 21, and 20 % of 21 is 4.2. A save
        // without a change of amounts would therefore have a tolerance of 0.
        db.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo, JednotkovaCena,"
                               " SadzbaDPH, SumaDPH, CenaBezDPH, DanTyp, PrenesDanPov, Druh, PovrchUpr)"
                               " VALUES (1, 7, 'Tovar', 2, 10.5, 20, 4.2, 21, '20', 0, 'oceľ', 'lak')"));
    }
    void TearDown() override
    {
        // The organisation number outlives the test in the singleton. The test of the special
        // organisation changes it, and the layout of the next test's editor would follow.
        CGlobalVar::instance().setTxtIco(QString::fromLatin1(testsupport::FormDb::kIco));
    }

    // The invoice's lines, and an editor on line 1 or on a new line.
    std::unique_ptr<TFAddEditJednotliveRozpisy> editor(bool novy)
    {
        // The lines of invoice 7 are loaded into a new work table before the editor exists, since
        // the editor opens on a line of it.
        j = std::make_unique<JednotkyFaktury>(&owner);
        j->createAdsTableJednotkyPreRozpis(QStringLiteral("7"));
        auto d = std::make_unique<TFAddEditJednotliveRozpisy>();
        if (novy) {
            // A new line needs its empty row in the work table first, under ID -1. That is also
            // the ID riadok() reads when none is named.
            CControlTempTable::instance().setAdsTableJednotkyPreRozpisEmthyRow2(
                QStringLiteral("-1"), QStringLiteral("7"), CGlobalVar::instance().getIsIcoEqualsWithPirsonelIco(),
                j->jednotky());
            d->newRecord2(-1, 7);
        } else {
            d->EditRecord2(7, 1);
        }
        // Qt moves the focus between widgets only in an active window, and the exit checks of the
        // fields hang on the focus.
        testsupport::showActive(d.get());
        return d;
    }
    static void vybratTyp(TFAddEditJednotliveRozpisy& d, const char* typ)
    {
        // A text that is not in the list has the index -1, which leaves no type chosen. A mistyped
        // type in a test therefore shows as a missing type, not as an error here.
        d.DBLookupComboBox1->setCurrentIndex(d.DBLookupComboBox1->findText(QLatin1String(typ)));
    }
    // Used where the exit check of a field has to run. Where it must not, the tests set the text
    // directly.
    static void opustit(QLineEdit* from, const QString& text, QWidget* to) { testsupport::leaveEdit(from, text, to); }
    // The rate picked in the picker.
    static void vybratSadzbu(TFAddEditJednotliveRozpisy& d, int id)
    {
        // The answer is queued before the click, because the click opens the picker and comes back
        // only after it is closed.
        testsupport::answerListPicker(QStringLiteral("ID"), id);
        d.BitBtn_Dph->click();
    }
    // Presses "Uložiť" with the focus on it; true when the editor closed.
    static bool ulozit(TFAddEditJednotliveRozpisy& d)
    {
        bool closed = false;
        QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
        // click() does not move the focus by itself. Setting it first makes the last edited field
        // lose it, as it would under a user's mouse.
        d.BitBtn_Ulozit->setFocus();
        d.BitBtn_Ulozit->click();
        return closed;
    }
    // Line id of the work table: "name quantity unit rate VAT price total type pdp".
    QString riadok(qint64 id = -1)
    {
        // A missing row reads as an empty map. It would give the same eight spaces as a row with
        // nothing filled in, so the expected text of an untouched new line cannot tell the two
        // apart.
        const QVariantMap r =
            db.rows(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(j->jednotky()->sqlName()), {id}).value(0);
        QStringList t;
        for (const char* c : {"NazovPolozky", "Mnozstvo", "JednotkovaCena", "SadzbaDPH", "SumaDPH", "CenaBezDPH",
                              "SpoluDPH", "DanTyp", "PrenesDanPov"})
            t << r.value(QLatin1String(c)).toString();
        return t.join(QLatin1Char(' '));
    }
    static QStringList polia(TFAddEditJednotliveRozpisy& d)
    {
        // These are the texts as shown, with the decimals of each field: 2.00 and 10.5000 here,
        // where riadok() has the stored 2 and 10.5.
        return {d.Edit_Mnozstvo->text(),   d.Edit_JednotkovaCena->text(), d.Edit_CenaBezDPH->text(),
                d.Edit_SumaDPH->text(),    d.Edit_Tolerancia->text()};
    }

    // Declared before j, so that it is destroyed after it: j is built on this object.
    QObject owner;
    std::unique_ptr<JednotkyFaktury> j;
};

// The base path: 2 x 10.5 = 21, 20 % of it is 4.20, together 25.2. The unit price is typed with a
// decimal comma and comes back with a point.
TEST_F(AddEditJednotliveRozpisyTest, TwoAt10Comma5And20PercentMakeThePriceVatAndTolerance)
{
    auto d = editor(true);
    vybratTyp(*d, "20");
    vybratSadzbu(*d, 41);
    opustit(d->Edit_NazovPolozky, QStringLiteral("Tovar"), d->Edit_Mnozstvo);
    opustit(d->Edit_Mnozstvo, QStringLiteral("2"), d->Edit_JednotkovaCena);
    opustit(d->Edit_JednotkovaCena, QStringLiteral("10,5"), d->BitBtn_Ulozit);
    EXPECT_EQ(polia(*d), (QStringList{"2.00", "10.5000", "21.0000", "4.20", "0"}));
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
    ASSERT_TRUE(ulozit(*d));
    EXPECT_TRUE(TFAddEditJednotliveRozpisy::getulozil());
    EXPECT_EQ(riadok(), QStringLiteral("Tovar 2 10.5 20 4.2 21 25.2 20 0"));
}

// Quantity and unit price typed while the name is empty: the save completes
// the price first, so the line never saves a price of 0.
TEST_F(AddEditJednotliveRozpisyTest, TheNameTypedLastStillSavesThePrice)
{
    auto d = editor(true);
    vybratTyp(*d, "20");
    vybratSadzbu(*d, 41);
    opustit(d->Edit_Mnozstvo, QStringLiteral("2"), d->Edit_JednotkovaCena);
    opustit(d->Edit_JednotkovaCena, QStringLiteral("10,5"), d->Edit_NazovPolozky);
    // With the name still empty, leaving the unit price computes nothing. The 21 in the saved line
    // below can therefore come only from the save itself.
    EXPECT_TRUE(d->Edit_CenaBezDPH->text().isEmpty());
    opustit(d->Edit_NazovPolozky, QStringLiteral("Tovar"), d->BitBtn_Ulozit);
    ASSERT_TRUE(ulozit(*d));
    EXPECT_EQ(riadok(), QStringLiteral("Tovar 2 10.5 20 4.2 21 25.2 20 0"));
}

TEST_F(AddEditJednotliveRozpisyTest, TypedAmountsAreRoundedAsDecimalsAndBadOnesRefusedAtTheField)
{
    auto d = editor(true);
    // The double nearest to 1.005 lies just below it and would round to 1.00. The expected 1.01
    // holds only when the typed digits are rounded as decimals.
    opustit(d->Edit_Mnozstvo, QStringLiteral("1,005"), d->Edit_JednotkovaCena);
    EXPECT_EQ(d->Edit_Mnozstvo->text(), QStringLiteral("1.01"));
    db.takeShown();
    const QString chyba = QStringLiteral("ErrorBox: ") + ui::formTexts().errorText(1) + QStringLiteral(" a ")
        + ui::formTexts().errorText(8) + QStringLiteral("!! Kód riešenia:001");
    // leaveEdit gets these texts into the field past the typing filter, so the check on leaving
    // has to catch them. One message for each text is expected, and the field stays marked as
    // failed.
    for (const char* zle : {"abc", "1.2.3", "-"}) {
        SCOPED_TRACE(zle);
        opustit(d->Edit_JednotkovaCena, QLatin1String(zle), d->Edit_NazovPolozky);
        EXPECT_EQ(db.takeShown(), QStringList{chyba});
        EXPECT_EQ(d->Edit_JednotkovaCena->state(), ui::FieldEdit::State::Failed);
    }
    // A VAT that is no number is refused too, with its own text.
    opustit(d->Edit_SumaDPH, QStringLiteral("-"), d->Edit_NazovPolozky);
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("ErrorBox: ") + ui::formTexts().errorText(1)
                                          + QStringLiteral(" DPH!! Kód riešenia:001")});
    d->Edit_SumaDPH->clear();
    // Typing and pasting are filtered: letters, a second point and a fifth decimal do not get in.
    d->Edit_JednotkovaCena->clear();
    d->Edit_JednotkovaCena->setFocus();
    // A refused insertion is refused whole: "12a" leaves the field empty, not with 12.
    d->Edit_JednotkovaCena->insert(QStringLiteral("12a"));
    EXPECT_EQ(d->Edit_JednotkovaCena->text(), QString());
    d->Edit_JednotkovaCena->insert(QStringLiteral("1,5"));
    d->Edit_JednotkovaCena->insert(QStringLiteral("."));
    // After "1.5" the text "1234" would make five decimals, so none of it gets in. "123" fills the
    // four decimals to 1.5123, and the last "4" is one too many.
    d->Edit_JednotkovaCena->insert(QStringLiteral("1234"));
    d->Edit_JednotkovaCena->insert(QStringLiteral("123"));
    d->Edit_JednotkovaCena->insert(QStringLiteral("4"));
    EXPECT_EQ(d->Edit_JednotkovaCena->text(), QStringLiteral("1.5123"));
    // Nothing reached the line.
    EXPECT_EQ(riadok(), QStringLiteral("        "));
}

TEST_F(AddEditJednotliveRozpisyTest, TheTypeDecidesTheRateButtonAndTheReverseChargeBox)
{
    auto d = editor(false);
    EXPECT_TRUE(d->BitBtn_Dph->isEnabled());
    EXPECT_FALSE(d->CheckBox_PrenesDanPov->isEnabled());
    vybratTyp(*d, "00");
    EXPECT_EQ(d->Edit_SadzbaDPH->text(), QStringLiteral("0"));
    EXPECT_EQ(d->Edit_SumaDPH->text(), QStringLiteral("0.00"));
    EXPECT_FALSE(d->BitBtn_Dph->isEnabled());
    EXPECT_TRUE(d->CheckBox_PrenesDanPov->isEnabled());
    // The box is ticked so that the change to type 05 has something to clear. A tick left on a
    // disabled box could no longer be taken off by the user.
    d->CheckBox_PrenesDanPov->setChecked(true);
    vybratTyp(*d, "05");
    EXPECT_TRUE(d->BitBtn_Dph->isEnabled());
    EXPECT_FALSE(d->CheckBox_PrenesDanPov->isEnabled());
    EXPECT_FALSE(d->CheckBox_PrenesDanPov->isChecked());
    EXPECT_EQ(d->DBText1->text(), d->DBLookupComboBox1->currentData().toString());
}

// The rate picker of a new line opens on the default rate: the 0 % that
// type 00 puts in while the user steps through the types to another one is
// not the line's rate, and goes with the type. A line's own rate stays.
TEST_F(AddEditJednotliveRozpisyTest, TheRatePickerOfANewLineOpensOnTheDefaultRate)
{
    CSettings::write(settings::ImpSadDph, QStringLiteral("10"));
    // Without a 0 % row the picker could not stand on 0 at all, and the case that passes through
    // type 00 would prove nothing.
    db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                           " (43, 3, 'nulová', 0, 1)"));
    const struct {
        const char* name;
        bool novy;
        QStringList typy; // chosen in turn
        QString pole;     // the rate field then
        double picker;
    } cases[] = {
        {"new line", true, {"01"}, "", 10},
        {"new line, through type 00", true, {"00", "01"}, "", 10},
        {"new line, type 00 kept", true, {"01", "00"}, "0", 0},
        {"stored line, through type 00", false, {"00", "01"}, "20", 20},
    };
    // The second case is the one that matters: type 00 writes 0 into the rate, type 01 has to
    // empty it again, and the picker then opens on the default 10. The stored line gets its own 20
    // back instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = editor(c.novy);
        for (const QString& typ : c.typy)
            vybratTyp(*d, typ.toLatin1().constData());
        EXPECT_EQ(d->Edit_SadzbaDPH->text(), c.pole);
        QVariant sadzba;
        // The handler notes the rate the picker stands on and rejects the dialog, so the look into
        // it chooses nothing.
        ui::MessageService::instance().pushDialogHandler([&sadzba](QDialog& dialog) {
            auto* picker = dialog.findChild<ui::ListForm*>();
            if (picker)
                sadzba = picker->currentValue(QStringLiteral("Sadzba"));
            dialog.reject();
            return dialog.result();
        });
        // With the button off no dialog opens. The handler would stay queued and answer the picker
        // of the next case, writing to a variable that is gone by then, so it is dropped.
        if (d->BitBtn_Dph->isEnabled())
            d->BitBtn_Dph->click();
        else
            ui::MessageService::instance().clearQueues();
        if (c.typy.last() != QLatin1String("00"))
            EXPECT_EQ(sadzba.toDouble(), c.picker);
    }
}

TEST_F(AddEditJednotliveRozpisyTest, TypeZeroSavesRateZeroAndTheReverseCharge)
{
    auto d = editor(false);
    vybratTyp(*d, "00");
    d->CheckBox_PrenesDanPov->setChecked(true);
    ASSERT_TRUE(ulozit(*d));
    EXPECT_EQ(riadok(1), QStringLiteral("Tovar 2 10.5 0 0 21 21 00 1"));
}

// The computed VAT is 4.20 and the typed one 4.22, so the difference shows as -0.02. Its size is
// beyond the 0.01 written in SetUp, though its sign is negative.
TEST_F(AddEditJednotliveRozpisyTest, AVatBeyondTheToleranceAsksAndCancelKeepsTheValues)
{
    auto d = editor(false);
    opustit(d->Edit_SumaDPH, QStringLiteral("4.22"), d->BitBtn_Ulozit);
    EXPECT_EQ(d->Edit_Tolerancia->text(), QStringLiteral("-0.02"));
    db.takeShown();
    db.messages().service().pushAnswer(ui::Answer::Cancel);
    EXPECT_FALSE(ulozit(*d));
    EXPECT_EQ(db.takeShown(),
              QStringList{QStringLiteral("question: Povolená tolerancia je väčšia od nastavenia 0.01!! Uložiť??")});
    EXPECT_EQ(d->Edit_SumaDPH->text(), QStringLiteral("4.22"));
    EXPECT_FALSE(TFAddEditJednotliveRozpisy::getulozil());
    // The refused save leaves the work table at 4.2 while the field keeps 4.22. The second save in
    // the same editor then stores 4.22 and the total 21 + 4.22 = 25.22.
    EXPECT_EQ(riadok(1), QStringLiteral("Tovar 2 10.5 20 4.2 21 25.2 20 0"));

    db.messages().service().pushAnswer(ui::Answer::Ok);
    EXPECT_TRUE(ulozit(*d));
    EXPECT_EQ(riadok(1), QStringLiteral("Tovar 2 10.5 20 4.22 21 25.22 20 0"));
}

TEST_F(AddEditJednotliveRozpisyTest, ANonPayerSeesNoVatAndSavesZeros)
{
    // Turned off before the editor is opened, as the editor arranges its fields by this flag.
    CGlobalVar::instance().setIsPlatcaDPH(false);
    auto d = editor(true);
    EXPECT_FALSE(d->DBLookupComboBox1->isVisible());
    EXPECT_FALSE(d->Edit_SumaDPH->isVisible());
    EXPECT_FALSE(d->CheckBox_PrenesDanPov->isVisible());
    EXPECT_FALSE(d->BitBtn_Dph->isVisible());
    EXPECT_EQ(d->Label_CenaBezDPH->text(), QStringLiteral("Spolu:"));
    opustit(d->Edit_NazovPolozky, QStringLiteral("Služba"), d->Edit_Mnozstvo);
    opustit(d->Edit_Mnozstvo, QStringLiteral("3"), d->Edit_JednotkovaCena);
    opustit(d->Edit_JednotkovaCena, QStringLiteral("1.5"), d->BitBtn_Ulozit);
    ASSERT_TRUE(ulozit(*d));
    // 3 x 1.5 = 4.5, and the total equals the price. The type 00 comes from the save, since the
    // picker of types is hidden.
    EXPECT_EQ(riadok(), QStringLiteral("Služba 3 1.5 0 0 4.5 4.5 00 0"));
    EXPECT_EQ(d->Edit_SadzbaDPH->text(), QStringLiteral("0.00"));
    EXPECT_EQ(d->Edit_SumaDPH->text(), QStringLiteral("0.00"));
    EXPECT_EQ(d->Edit_Tolerancia->text(), QStringLiteral("0.00"));
}

// The organisation with kind and finish types the price; the unit price
// follows it, but not from a quantity of 0.
TEST_F(AddEditJednotliveRozpisyTest, TheSpecialOrganisationTypesThePrice)
{
    CGlobalVar::instance().setTxtIco(QStringLiteral("50417293"));
    // The first three texts are typed, the last two are expected afterwards in the unit price and
    // in the price.
    struct Case {
        const char* mnozstvo;
        const char* jednotkova;
        const char* cena;
        const char* j;
        const char* c;
    };
    // A unit price typed beside a price stays as typed.
    const Case cases[] = {{"3", "1", "10", "3.33", "10.0000"}, {"0", "4", "10", "4", "10.0000"}};
    // In the first case 10 / 3 replaces the typed 1 with 3.33, while the price stays 10 and is not
    // recomputed as 9.99. In the second there is nothing to divide by, so the typed 4 stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mnozstvo);
        auto d = editor(false);
        EXPECT_TRUE(d->Edit_Druh->isVisible());
        EXPECT_TRUE(d->Edit_PovrchUpr->isVisible());
        EXPECT_EQ(d->Edit_Druh->text(), QStringLiteral("oceľ"));
        EXPECT_FALSE(d->Edit_CenaBezDPH->isReadOnly());
        opustit(d->Edit_Mnozstvo, QLatin1String(c.mnozstvo), d->Edit_JednotkovaCena);
        opustit(d->Edit_JednotkovaCena, QLatin1String(c.jednotkova), d->Edit_CenaBezDPH);
        opustit(d->Edit_CenaBezDPH, QLatin1String(c.cena), d->Edit_Druh);
        EXPECT_EQ(d->Edit_JednotkovaCena->text(), QLatin1String(c.j));
        EXPECT_EQ(d->Edit_CenaBezDPH->text(), QLatin1String(c.c));
        // The VAT is 20 % of the typed price in both cases. Taken from quantity x unit price, the
        // second case would have 0.
        EXPECT_EQ(d->Edit_SumaDPH->text(), QStringLiteral("2.00"));
        opustit(d->Edit_Druh, QStringLiteral("hliník"), d->BitBtn_Ulozit);
        ASSERT_TRUE(ulozit(*d));
        EXPECT_EQ(db.value(QStringLiteral("SELECT Druh || '/' || PovrchUpr FROM %1 WHERE ID = 1")
                               .arg(j->jednotky()->sqlName()))
                      .toString(),
                  QStringLiteral("hliník/lak"));
    }
}

TEST_F(AddEditJednotliveRozpisyTest, SaveIsOnForANewLineAndForAnOldOneOnlyAfterAChange)
{
    {
        // The block ends the first editor before the second call of editor() replaces the work
        // table.
        auto d = editor(true);
        // The timer's handler is called directly, so the test does not wait for a tick.
        d->Timer_ChangedRecordTimer();
        EXPECT_TRUE(d->BitBtn_Ulozit->isEnabled());
    }
    auto d = editor(false);
    d->Timer_ChangedRecordTimer();
    EXPECT_FALSE(d->BitBtn_Ulozit->isEnabled());
    d->Edit_NazovPolozky->setText(QStringLiteral("Tovar 2"));
    d->Timer_ChangedRecordTimer();
    EXPECT_TRUE(d->BitBtn_Ulozit->isEnabled());
}

// Esc leaves a field without its check; "Koniec" after a change asks, and
// No closes without saving.
TEST_F(AddEditJednotliveRozpisyTest, EscSkipsTheCheckAndKoniecWithNoSavesNothing)
{
    auto d = editor(false);
    d->Edit_Mnozstvo->setFocus();
    d->Edit_Mnozstvo->setText(QStringLiteral("abc"));
    db.takeShown();
    // A QDialog closes on Esc by default. Here the key has to stop at the field: the editor stays
    // open and the bad quantity raises no message.
    testsupport::pressKey(d->Edit_Mnozstvo, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(db.takeShown().isEmpty());
    EXPECT_NE(d->Edit_Mnozstvo->state(), ui::FieldEdit::State::Failed);

    db.messages().service().pushAnswer(ui::Answer::No);
    d->BitBtn_Cancel->setFocus();
    d->BitBtn_Cancel->click();
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("question: Skutočne zmeniť údaje?")});
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(TFAddEditJednotliveRozpisy::getulozil());
    EXPECT_EQ(riadok(1), QStringLiteral("Tovar 2 10.5 20 4.2 21 25.2 20 0"));
}

// The grid's Esc leaves the next field of the next editor unchecked.
TEST_F(AddEditJednotliveRozpisyTest, TheSkipFlagOfTheGridSkipsOneExitCheck)
{
    auto d = editor(true);
    // The flag is static, so it is not tied to one editor. The first exit uses it up: "abc" passes
    // in silence, "abcd" is reported.
    TFAddEditJednotliveRozpisy::setPreskocitKontrolu(true);
    db.takeShown();
    opustit(d->Edit_Mnozstvo, QStringLiteral("abc"), d->Edit_NazovPolozky);
    EXPECT_TRUE(db.takeShown().isEmpty());
    opustit(d->Edit_Mnozstvo, QStringLiteral("abcd"), d->Edit_NazovPolozky);
    EXPECT_EQ(db.takeShown().size(), 1);
}

TEST_F(AddEditJednotliveRozpisyTest, TheSaveChecksInTurnWithTheirCodes)
{
    struct Case {
        const char* name;
        const char* typ;
        const char* nazov;
        const char* sadzba; // set on the rate field
        QString shown;
    };
    const ui::FormTexts& t = ui::formTexts();
    const QString pole = t.errorText(1) + QStringLiteral(" a ") + t.errorText(8) + QStringLiteral("!!");
    const Case cases[] = {
        {"no type", "", "Tovar", "20", QStringLiteral("ErrorBox: ") + t.errorText(1) + QStringLiteral(" Typ dane!! Kód riešenia:001")},
        {"no name", "20", "", "20", QStringLiteral("ErrorBox: ") + pole + QStringLiteral(" Kód riešenia:001")},
        {"no rate", "20", "Tovar", "", QStringLiteral("ErrorBox: ") + t.errorText(1) + QStringLiteral(" DPH!! Kód riešenia:001")},
        {"type 00 with a rate", "00", "Tovar", "20",
         QStringLiteral("ErrorBox: ") + t.errorText(66) + QStringLiteral(" DPH!! Kód riešenia:066")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = editor(false);
        vybratTyp(*d, c.typ);
        d->Edit_NazovPolozky->setText(QString::fromUtf8(c.nazov));
        // Set after the type, because choosing type 00 writes 0 into this field. The last case
        // needs the 20 to stand beside type 00.
        d->Edit_SadzbaDPH->setText(QLatin1String(c.sadzba));
        db.takeShown();
        EXPECT_FALSE(ulozit(*d));
        // Each case spoils one thing on a good line, so a single message is expected, and the
        // stored line stays as it was.
        EXPECT_EQ(db.takeShown(), QStringList{c.shown});
        EXPECT_FALSE(TFAddEditJednotliveRozpisy::getulozil());
        EXPECT_EQ(riadok(1), QStringLiteral("Tovar 2 10.5 20 4.2 21 25.2 20 0"));
    }
}

} // namespace

