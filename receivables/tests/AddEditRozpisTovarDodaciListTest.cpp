// The goods-line editor of a delivery note: formats, the VAT of a line, the
// rate, the close protocol and the line it writes into the note's goods table.
#include "DodacieListTestSupport.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "MessageService.h"
#include "WorkTableU.h"

#include <QApplication>
#include <QValidator>

#include <memory>

namespace {

using dodacie::err;

class AddEditRozpisTovarTest : public dodacie::DodacieTest {
protected:
    void SetUp() override
    {
        dodacie::DodacieTest::SetUp();
        tabulka = CControlTempTable::instance().CreateAdsTmpTbDodacieListRozpis(
            TDM_AdsConn::instance().getAdsConnection(), &owner, QStringLiteral("#TempTbDodacieListRozpisAdsTableName"));
        CGlobalVar::instance().setAdsTableDodacieListRozpis(tabulka);
    }
    void TearDown() override
    {
        CGlobalVar::instance().destroyAdsTableDodacieListRozpis();
        dodacie::DodacieTest::TearDown();
    }

    // A new line; with a code, a name and a unit unless told otherwise, so that the
    // fields can be left in any order.
    std::unique_ptr<TFAddEditRozpisTovarDodaciList> novy(bool sKodom = true)
    {
        auto d = std::make_unique<TFAddEditRozpisTovarDodaciList>();
        d->add(-1, 0);
        if (sKodom) {
            d->Edit_KodTovaru->setText(QStringLiteral("K"));
            d->Edit_Nazov->setText(QStringLiteral("Tovar"));
            d->Edit_MernJedn->setText(QStringLiteral("ks"));
        }
        testsupport::showActive(d.get());
        return d;
    }
    // The rows of the goods table: "ID FK Kod Nazov Pocet MJ Cena Sadzba Dph".
    QStringList riadky()
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM \"#TempTbDodacieListRozpisAdsTableName\""
                                                          " ORDER BY ID")))
            out << QStringList{r["ID"].toString(),       r["DodacList_FK_PK"].toString(), r["KodTovaru"].toString(),
                               r["Nazov"].toString(),    r["Pocet"].toString(),           r["MernJedn"].toString(),
                               r["JednotkovaCena"].toString(), r["SadzbaDPH"].toString(), r["SumaDPH"].toString()}
                       .join(QLatin1Char(' '));
        return out;
    }

    QObject owner;
    WorkTable* tabulka = nullptr;
};

// What a field shows once it is left.
struct Format {
    const char* name;
    const char* field;
    const char* typed;
    const char* shown;
};

class FormatTest : public AddEditRozpisTovarTest, public ::testing::WithParamInterface<Format> {};

TEST_P(FormatTest, ALeftFieldShowsItsFormat)
{
    const Format& f = GetParam();
    auto d = novy();
    auto* edit = d->findChild<QLineEdit*>(QLatin1String(f.field));
    ASSERT_NE(edit, nullptr);
    testsupport::leaveEdit(edit, QString::fromUtf8(f.typed), d->Edit_KodTovaru);
    EXPECT_EQ(edit->text(), QString::fromUtf8(f.shown));
    EXPECT_EQ(kody(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Polia, FormatTest,
    ::testing::Values(Format{"CountWithTwoDecimals", "Edit_Pocet", "3", "3.00"},
                      Format{"CountRoundedAsADecimal", "Edit_Pocet", "1,005", "1.01"},
                      Format{"PriceWithFourDecimals", "Edit_JednotkovaCena", "12.5", "12.5000"},
                      Format{"EmptyPriceIsZero", "Edit_JednotkovaCena", "", "0.0000"},
                      Format{"PriceRoundedAsADecimal", "Edit_JednotkovaCena", "0.00005", "0.0001"},
                      Format{"EmptyVatIsZero", "Edit_SumaDPH", "", "0.00"},
                      Format{"VatRoundedAsADecimal", "Edit_SumaDPH", "2.675", "2.68"}),
    [](const auto& info) { return std::string(info.param.name); });

// A count or a price with letters is refused as it is typed; a name with an
// apostrophe is kept as typed.
TEST_F(AddEditRozpisTovarTest, LettersAreRefusedInNumbers)
{
    auto d = novy();
    for (QLineEdit* e : {static_cast<QLineEdit*>(d->Edit_Pocet), static_cast<QLineEdit*>(d->Edit_JednotkovaCena),
                         static_cast<QLineEdit*>(d->Edit_SumaDPH)}) {
        QString text = QStringLiteral("1a");
        int pos = 2;
        ASSERT_NE(e->validator(), nullptr) << e->objectName().toStdString();
        EXPECT_EQ(e->validator()->validate(text, pos), QValidator::Invalid) << e->objectName().toStdString();
    }
}

// The VAT of a line: rate / 100 × count × price for a VAT payer, 0.00 otherwise.
TEST_F(AddEditRozpisTovarTest, TheVatFollowsCountPriceAndRate)
{
    struct Pripad {
        bool platca;
        const char* dph;
    };
    for (const Pripad p : {Pripad{true, "7.50"}, Pripad{false, "0.00"}}) {
        CGlobalVar::instance().setIsPlatcaDPH(p.platca);
        auto d = novy();
        d->Edit_SadzbaDPH->setText(QStringLiteral("20"));
        testsupport::leaveEdit(d->Edit_Pocet, QStringLiteral("3"), d->Edit_MernJedn);
        testsupport::leaveEdit(d->Edit_JednotkovaCena, QStringLiteral("12.5"), d->Edit_SumaDPH);
        EXPECT_EQ(d->Edit_SumaDPH->text(), QLatin1String(p.dph)) << p.platca;
    }
}

// A VAT on half a cent is rounded as a decimal, half away from zero, as the
// invoice line rounds it: 23 % of 13.50 is 3.11, not the 3.10 of its binary
// double 3.10499….
TEST_F(AddEditRozpisTovarTest, AVatOnHalfACentRoundsAsADecimal)
{
    const struct {
        const char *pocet, *cena, *sadzba, *dph;
    } pripady[] = {
        {"1", "13.5", "23", "3.11"},   {"1", "14.5", "23", "3.34"},    {"3", "4.5", "23", "3.11"},
        {"2", "7.25", "23", "3.34"},   {"1", "10.05", "10", "1.01"},   {"1", "0.05", "10", "0.01"},
        {"1", "10.025", "20", "2.01"}, {"1", "0.7", "5", "0.04"},      {"1", "2.15", "10", "0.22"},
        {"-1", "13.5", "23", "-3.11"}, {"1.5", "2.3", "23", "0.79"},   {"1", "13.48", "23", "3.10"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(testing::Message() << p.pocet << " x " << p.cena << " at " << p.sadzba);
        auto d = novy();
        d->Edit_SadzbaDPH->setText(QLatin1String(p.sadzba));
        testsupport::leaveEdit(d->Edit_Pocet, QLatin1String(p.pocet), d->Edit_MernJedn);
        testsupport::leaveEdit(d->Edit_JednotkovaCena, QLatin1String(p.cena), d->Edit_SumaDPH);
        EXPECT_EQ(d->Edit_SumaDPH->text(), QLatin1String(p.dph));
    }
}

// A VAT typed by hand stays until count or price changes again; then it is
// computed anew.
TEST_F(AddEditRozpisTovarTest, AHandTypedVatIsReplacedWhenACountChanges)
{
    auto d = novy();
    d->Edit_SadzbaDPH->setText(QStringLiteral("20"));
    testsupport::leaveEdit(d->Edit_Pocet, QStringLiteral("3"), d->Edit_MernJedn);
    testsupport::leaveEdit(d->Edit_JednotkovaCena, QStringLiteral("12.5"), d->Edit_SumaDPH);
    testsupport::leaveEdit(d->Edit_SumaDPH, QStringLiteral("7.49"), d->Edit_KodTovaru);
    EXPECT_EQ(d->Edit_SumaDPH->text(), QStringLiteral("7.49"));
    testsupport::leaveEdit(d->Edit_Pocet, QStringLiteral("4"), d->Edit_MernJedn);
    EXPECT_EQ(d->Edit_SumaDPH->text(), QStringLiteral("10.00"));
}

// The rate comes from the VAT rate picker in its shortest form; a rate with
// decimals is refused, as a line keeps whole per cent.
TEST_F(AddEditRozpisTovarTest, TheRateIsPickedWholeOnly)
{
    db.exec(QStringLiteral("DELETE FROM tbSadzDph"));
    db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                           " (1, 1, 'Základná', 20, 1), (2, 2, 'Znížená', 10.5, 1)"));
    auto d = novy();
    testsupport::leaveEdit(d->Edit_Pocet, QStringLiteral("2"), d->Edit_MernJedn);
    testsupport::leaveEdit(d->Edit_JednotkovaCena, QStringLiteral("10"), d->Edit_SumaDPH);

    testsupport::answerListPicker(QStringLiteral("Sadzba"), 10.5);
    d->vybratSadzbu();
    EXPECT_EQ(d->Edit_SadzbaDPH->text(), QString());
    const QStringList shown = db.takeShown();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().startsWith(QLatin1String("warning: "))) << shown.join('|').toStdString();

    testsupport::answerListPicker(QStringLiteral("Sadzba"), 20.0);
    d->vybratSadzbu();
    EXPECT_EQ(d->Edit_SadzbaDPH->text(), QStringLiteral("20"));
    EXPECT_EQ(d->Edit_SumaDPH->text(), QStringLiteral("4.00"));
}

// Abort keeps the editor open with what was typed; No closes and writes nothing.
TEST_F(AddEditRozpisTovarTest, AbortKeepsTheTextsAndNoWritesNothing)
{
    auto d = novy(false);
    d->Edit_KodTovaru->setText(QStringLiteral("K1"));
    d->Edit_Nazov->setText(QStringLiteral("Klinec"));
    d->Timer_ChangedRecordTimer();
    EXPECT_TRUE(d->BitBtn_Ulozit->isEnabled());
    EXPECT_FALSE(koniec(*d, ui::Answer::Abort));
    EXPECT_EQ(d->Edit_KodTovaru->text(), QStringLiteral("K1"));
    EXPECT_EQ(d->Edit_Nazov->text(), QStringLiteral("Klinec"));
    EXPECT_TRUE(koniec(*d, ui::Answer::No));
    EXPECT_FALSE(TFAddEditRozpisTovarDodaciList::getUlozil());
    EXPECT_EQ(riadky(), QStringList());
}

// Esc leaves a field with an invalid value unchecked.
TEST_F(AddEditRozpisTovarTest, EscSkipsTheCheckOfTheFieldLeft)
{
    auto d = novy(false);
    d->Edit_KodTovaru->setFocus();
    QApplication::processEvents();
    testsupport::pressKey(d->Edit_KodTovaru, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(d->Edit_KodTovaru->hasFocus());
    EXPECT_EQ(kody(), QStringList());
    // Left by Tab the same empty code is refused.
    testsupport::leaveEdit(d->Edit_KodTovaru, QString(), d->Edit_Nazov);
    EXPECT_EQ(kody(true), QStringList{QStringLiteral("001 Kód tovaru: ") + err(1) + QStringLiteral("!!")});
}

// "Uložiť" checks code, name, count and unit first; then the line goes into
// the goods table with its IDs, a new one appended, an edited one rewritten.
TEST_F(AddEditRozpisTovarTest, SavingWritesTheGoodsTableOnly)
{
    {
        auto d = novy(false);
        d->Edit_Nazov->setText(QStringLiteral("Klinec"));
        EXPECT_FALSE(ulozit(*d));
        EXPECT_EQ(kody(), QStringList{QStringLiteral("001")});
        d->Edit_KodTovaru->setText(QStringLiteral("K1"));
        d->Edit_Pocet->setText(QStringLiteral("2"));
        d->Edit_MernJedn->setText(QStringLiteral("ks"));
        d->Edit_JednotkovaCena->setText(QStringLiteral("1.5"));
        d->Edit_SadzbaDPH->setText(QStringLiteral("20"));
        d->Edit_SumaDPH->setText(QStringLiteral("0.60"));
        ASSERT_TRUE(ulozit(*d));
        EXPECT_TRUE(TFAddEditRozpisTovarDodaciList::getUlozil());
    }
    EXPECT_EQ(riadky(), QStringList{QStringLiteral("-1 0 K1 Klinec 2 ks 1.5 20 0.6")});
    {
        TFAddEditRozpisTovarDodaciList d;
        EXPECT_FALSE(TFAddEditRozpisTovarDodaciList::getUlozil());
        d.edit(-1, 0, QStringLiteral("K1"), QStringLiteral("Klinec"), QStringLiteral("2"), QStringLiteral("ks"),
               QStringLiteral("1.5"), QStringLiteral("20"), QStringLiteral("0.6"));
        EXPECT_EQ(d.Edit_Pocet->text(), QStringLiteral("2.00"));
        EXPECT_EQ(d.Edit_JednotkovaCena->text(), QStringLiteral("1.5000"));
        EXPECT_EQ(d.Edit_SumaDPH->text(), QStringLiteral("0.60"));
        EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
        d.Edit_Nazov->setText(QStringLiteral("Klinec O'Brien"));
        ASSERT_TRUE(ulozit(d));
    }
    EXPECT_EQ(riadky(), QStringList{QStringLiteral("-1 0 K1 Klinec O'Brien 2 ks 1.5 20 0.6")});
    EXPECT_EQ(pocet("tbDodacListRozpis"), 0);
}

// The organisations that deliver without prices see no price, rate or VAT.
TEST_F(AddEditRozpisTovarTest, TheTwoSpecialOrganisationsSeeNoPrices)
{
    for (const char* ico : {"50417293", "61720548", "12345678"}) {
        CGlobalVar::instance().setTxtIco(QLatin1String(ico));
        auto d = novy();
        const bool vidno = QLatin1String(ico) == QLatin1String("12345678");
        for (QWidget* w : {static_cast<QWidget*>(d->Edit_JednotkovaCena), static_cast<QWidget*>(d->Edit_SadzbaDPH),
                           static_cast<QWidget*>(d->BitBtn_Dph), static_cast<QWidget*>(d->Edit_SumaDPH)})
            EXPECT_EQ(w->isVisible(), vidno) << ico << " " << w->objectName().toStdString();
    }
}

} // namespace
