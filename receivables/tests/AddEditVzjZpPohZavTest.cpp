// The document-line editor of a mutual offset: the invoice looked up by its
// number or picked, the amount set off, and the line it writes into the
// offset editor's table of that side.
#include "VzajomZapocTestSupport.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "MessageService.h"
#include "WorkTableU.h"

#include <QApplication>

#include <memory>

namespace {

using zapocet::err;

class AddEditVzjZpPohZavTest : public zapocet::ZapocetTest {
protected:
    void SetUp() override
    {
        zapocet::ZapocetTest::SetUp();
        db::Connection& conn = TDM_AdsConn::instance().getAdsConnection();
        CControlTempTable& ctt = CControlTempTable::instance();
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setAdsTableRozpisPoh(ctt.CreateAdsTmpTbVzajomZapocRozpis(conn, &owner, gv.getTempTbRozpisPohAdsTableName()));
        gv.setAdsTableRozpisZav(ctt.CreateAdsTmpTbVzajomZapocRozpis(conn, &owner, gv.getTempTbRozpisZavAdsTableName()));
    }
    void TearDown() override
    {
        CGlobalVar::instance().destroyAdsTableRozpisPoh();
        CGlobalVar::instance().destroyAdsTableRozpisZav();
        zapocet::ZapocetTest::TearDown();
    }

    std::unique_ptr<TFAddEditVzjZpPohZav> novy(const char* kniha = "51")
    {
        auto d = std::make_unique<TFAddEditVzjZpPohZav>();
        d->add(QStringLiteral("-1"), QStringLiteral("7"), QLatin1String(kniha));
        testsupport::showActive(d.get());
        return d;
    }
    // The rows of a side's table: "ID Offset Book Invoice Number Date VS Total Amount".
    QStringList riadky(const char* tabulka = "#TempRozpisPoh")
    {
        QStringList out;
        for (const QVariantMap& r :
             db.rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY ID").arg(QLatin1String(tabulka))))
            out << QStringList{r["ID"].toString(),        r["VzajomZapoc_FK_PK"].toString(),
                               r["DennikCislo"].toString(), r["Fakt_FK"].toString(),
                               r["Cislo"].toString(),     r["DatumVystav"].toString(),
                               r["VarSymb"].toString(),   r["SumSDph"].toString(),
                               r["Zapocitane"].toString()}
                       .join(QLatin1Char(' '));
        return out;
    }

    QObject owner;
};

// What leaving the number field does, for each kind of text.
struct Cislo {
    const char* name;
    const char* kniha;
    const char* typed;
    std::optional<int> vybrana; // the picker's answer
    const char* shown;          // number, date, variable symbol, total
    const char* kod;            // the error box, "" for none
    const char* picker;         // the picker's arguments, "" when it did not open
};

class CisloTest : public AddEditVzjZpPohZavTest, public ::testing::WithParamInterface<Cislo> {};

TEST_P(CisloTest, LeavingTheNumberLooksTheInvoiceUp)
{
    const Cislo& c = GetParam();
    vybrana = c.vybrana;
    auto d = novy(c.kniha);
    testsupport::leaveEdit(d->DBEdit_Cislo, QString::fromLatin1(c.typed), d->DBEdit_Zapoc);
    const QString shown = QStringList{d->DBEdit_Cislo->text(), d->DBEdit_DatumVystav->text(),
                                      d->DBEdit_VarSymb->text(), d->DBEdit_SumSDph->text()}
                              .join(QLatin1Char(' '));
    EXPECT_EQ(shown, QString::fromLatin1(c.shown));
    EXPECT_EQ(kody(), *c.kod ? QStringList{QString::fromLatin1(c.kod)} : QStringList());
    EXPECT_EQ(pickerArgs, *c.picker ? QStringList{QString::fromLatin1(c.picker)} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Pripady, CisloTest,
    ::testing::Values(
        Cislo{"OneIssuedInvoice", "51", "15", {}, "0000000015 05.03.2024 2024015 120.00", "", ""},
        Cislo{"TheReceivedOneInItsBook", "50", "15", {}, "0000000015 10.02.2024 777 80.00", "", ""},
        Cislo{"SharedNumberPicked", "51", "20", 12, "0000000020 07.03.2024 2024021 210.50", "",
              "51|11|( Zalohova = False)|10,11,12"},
        Cislo{"SharedNumberNotPicked", "51", "20", {}, "0000000020   ", "037", "51|11|( Zalohova = False)|10,11,12"},
        Cislo{"Unknown", "51", "99", {}, "0000000099   ", "037", ""},
        Cislo{"Zero", "51", "0", {}, "0   ", "001", ""},
        Cislo{"Letters", "51", "abc", {}, "abc   ", "001", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The error texts of the two refusals.
TEST_F(AddEditVzjZpPohZavTest, TheNumberMessages)
{
    auto d = novy();
    testsupport::leaveEdit(d->DBEdit_Cislo, QStringLiteral("abc"), d->DBEdit_Zapoc);
    testsupport::leaveEdit(d->DBEdit_Cislo, QStringLiteral("99"), d->DBEdit_Zapoc);
    EXPECT_EQ(kody(true), (QStringList{QStringLiteral("001 ") + err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!!"),
                                       QStringLiteral("037 ") + err(37) + QStringLiteral("!")}));
}

// The amount set off: two decimals, 0.00 for what is not a number.
TEST_F(AddEditVzjZpPohZavTest, TheAmountHasTwoDecimals)
{
    struct Pripad {
        const char* typed;
        const char* shown;
    };
    for (const Pripad p : {Pripad{"abc", "0.00"}, Pripad{"12.5", "12.50"}, Pripad{"", "0.00"}, Pripad{"1.005", "1.01"}}) {
        auto d = novy();
        d->DBEdit_Cislo->setText(QStringLiteral("15"));
        testsupport::leaveEdit(d->DBEdit_Zapoc, QLatin1String(p.typed), d->DBEdit_Cislo);
        EXPECT_EQ(d->DBEdit_Zapoc->text(), QLatin1String(p.shown)) << p.typed;
    }
    EXPECT_EQ(kody(), QStringList());
}

// A line opened for editing keeps its number: left unchanged it is not looked
// up again, even when the invoice is no longer in the book.
TEST_F(AddEditVzjZpPohZavTest, AnUnchangedNumberIsNotLookedUpAgain)
{
    {
        auto d = novy();
        testsupport::leaveEdit(d->DBEdit_Cislo, QStringLiteral("15"), d->DBEdit_Zapoc);
        d->DBEdit_Zapoc->setText(QStringLiteral("50"));
        ASSERT_TRUE(ulozit(*d));
    }
    db.exec(QStringLiteral("DELETE FROM tbKnihFaktur WHERE ID = 10"));
    TFAddEditVzjZpPohZav d;
    d.edit(QStringLiteral("-1"), QStringLiteral("7"), QStringLiteral("51"), QStringLiteral("10"));
    testsupport::showActive(&d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Pohľadávky - Editácia"));
    EXPECT_EQ(d.DBEdit_Zapoc->text(), QStringLiteral("50.00"));
    EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
    testsupport::leaveEdit(d.DBEdit_Cislo, QStringLiteral("0000000015"), d.DBEdit_Zapoc);
    EXPECT_EQ(kody(), QStringList());
    d.DBEdit_Zapoc->setText(QStringLiteral("60"));
    ASSERT_TRUE(ulozit(d));
    EXPECT_EQ(riadky(), QStringList{QStringLiteral("-1 7 51 10 0000000015 05.03.2024 2024015 120 60")});
    // Another number is looked up.
    TFAddEditVzjZpPohZav e;
    e.edit(QStringLiteral("-1"), QStringLiteral("7"), QStringLiteral("51"), QStringLiteral("10"));
    testsupport::showActive(&e);
    testsupport::leaveEdit(e.DBEdit_Cislo, QStringLiteral("16"), e.DBEdit_Zapoc);
    EXPECT_EQ(kody(), QStringList{QStringLiteral("037")});
}

// A new line is written into the table of its side with its invoice; one
// without an invoice cannot be saved, by "Uložiť" or by the Yes answer.
TEST_F(AddEditVzjZpPohZavTest, ANewLineNeedsItsInvoice)
{
    {
        // Untouched, "Koniec" closes it without a question.
        auto d = novy("50");
        EXPECT_TRUE(koniec(*d));
        EXPECT_TRUE(db.takeShown().isEmpty());
        EXPECT_FALSE(TFAddEditVzjZpPohZav::getUlozil());
    }
    {
        auto d = novy("50");
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Záväzky - Editácia"));
        EXPECT_TRUE(d->BitBtn_Ulozit->isEnabled());
        EXPECT_FALSE(ulozit(*d));
        EXPECT_EQ(kody(), QStringList{QStringLiteral("001")});
        // An amount typed: "Koniec" asks, and "Áno" wants the invoice too.
        d->DBEdit_Zapoc->setText(QStringLiteral("12.5"));
        EXPECT_FALSE(koniec(*d, ui::Answer::Yes));
        EXPECT_EQ(kody(), QStringList{QStringLiteral("001")});
        EXPECT_FALSE(TFAddEditVzjZpPohZav::getUlozil());
        d->DBEdit_Cislo->setText(QStringLiteral("15"));
        ASSERT_TRUE(ulozit(*d));
        EXPECT_TRUE(TFAddEditVzjZpPohZav::getUlozil());
    }
    EXPECT_EQ(riadky("#TempRozpisZav"), QStringList{QStringLiteral("-1 7 50 20 0000000015 10.02.2024 777 80 12.5")});
    EXPECT_EQ(riadky("#TempRozpisPoh"), QStringList());
    EXPECT_EQ(pocet(QStringLiteral("SELECT COUNT(*) FROM tbVzajomZapocRozpis")), 0);
}

// A line whose row cannot be written is not reported as saved, and the
// window stays open.
TEST_F(AddEditVzjZpPohZavTest, AFailedWriteIsNotASave)
{
    {
        auto d = novy();
        d->DBEdit_Cislo->setText(QStringLiteral("15"));
        ASSERT_TRUE(ulozit(*d));
    }
    TFAddEditVzjZpPohZav d;
    d.edit(QStringLiteral("-1"), QStringLiteral("7"), QStringLiteral("51"), QStringLiteral("10"));
    testsupport::showActive(&d);
    db.exec(QStringLiteral("DELETE FROM \"#TempRozpisPoh\""));
    d.DBEdit_Zapoc->setText(QStringLiteral("5"));
    EXPECT_FALSE(ulozit(d));
    EXPECT_FALSE(TFAddEditVzjZpPohZav::getUlozil());
    EXPECT_EQ(kody(), QStringList{QStringLiteral("???")});
    EXPECT_EQ(d.DBEdit_Zapoc->text(), QStringLiteral("5.00"));
}

// The picker button and Enter in the empty number open the picker on the
// book; a pick fills the fields without a further lookup.
TEST_F(AddEditVzjZpPohZavTest, ThePickerFillsTheInvoice)
{
    vybrana = 12;
    {
        auto d = novy();
        d->DBEdit_Cislo->setFocus();
        QApplication::processEvents();
        testsupport::pressKey(d->DBEdit_Cislo, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(pickerArgs, QStringList{QStringLiteral("51|0|( Zalohova = False)|10,11,12")});
        EXPECT_EQ(d->DBEdit_VarSymb->text(), QStringLiteral("2024021"));
        EXPECT_FALSE(d->DBEdit_Cislo->hasFocus());
        EXPECT_EQ(kody(), QStringList());
    }
    pickerArgs.clear();
    vybrana = 10;
    auto d = novy();
    d->DBEdit_Cislo->setText(QStringLiteral("20"));
    d->BitBtn_FaktVybr->click();
    EXPECT_EQ(pickerArgs, QStringList{QStringLiteral("51|11|( Zalohova = False)|10,11,12")});
    EXPECT_EQ(d->DBEdit_Cislo->text(), QStringLiteral("0000000015"));
    ASSERT_TRUE(ulozit(*d));
    EXPECT_EQ(kody(), QStringList());
    EXPECT_EQ(pickerArgs.size(), 1);
    EXPECT_EQ(riadky(), QStringList{QStringLiteral("-1 7 51 10 0000000015 05.03.2024 2024015 120 0")});
}

// What an offset of partner 1 may take: his open, uncancelled invoices of
// the side's book, for no more than is open on each.
class PrijatelnaFakturaTest : public AddEditVzjZpPohZavTest {
protected:
    void SetUp() override
    {
        AddEditVzjZpPohZavTest::SetUp();
        db.exec(QStringLiteral(
            "INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, ObchPartn_FK, DatumVystav, VarSymb, SumSDph, Storno,"
            " Zalohova) VALUES"
            " (13, 51, '0000000040', 1, '2024-03-01', '40', 50, 1, 0),"
            " (14, 51, '0000000041', 2, '2024-03-01', '41', 60, 0, 0),"
            " (15, 51, '0000000042', 1, '2024-03-01', '42', 70, 0, 0),"
            " (16, 51, '0000000043', 1, '2024-03-01', '43', 90, 0, 1),"
            " (17, 51, '0000000015', 2, '2024-03-01', '44', 30, 0, 0)"));
        // Invoice 15 paid in full, 30 of invoice 10 (120) paid.
        platba(1, 15, 70);
        platba(2, 10, 30);
        db.takeShown();
    }
    void platba(int id, int faktura, double suma)
    {
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, FaktKnih, Fakt_FK, Pr_FaktKnih,"
                               " Pr_Fakt_FK, Ciastka, CezKniha) VALUES (?, 21, ?, '2024-03-10', 0, 0, 51, ?, ?, 0)"),
                {id, id, faktura, suma});
    }
    std::unique_ptr<TFAddEditVzjZpPohZav> riadok()
    {
        auto d = std::make_unique<TFAddEditVzjZpPohZav>();
        d->setObchPartn(1);
        d->add(QStringLiteral("-1"), QStringLiteral("7"), QStringLiteral("51"));
        testsupport::showActive(d.get());
        return d;
    }
};

TEST_F(PrijatelnaFakturaTest, ANumberFindsOnlyWhatTheOffsetMayTake)
{
    struct Pripad {
        const char* cislo;
        const char* chyba; // "<code> <text>", "" when the invoice is taken
    };
    for (const Pripad p : {Pripad{"40", "001 Pohľadávky - faktúra 0000000040: je stornovaná!"},
                           Pripad{"41", "053 Pohľadávky - faktúra 0000000041: patrí inému obchodnému partnerovi!"},
                           Pripad{"42", "001 Pohľadávky - faktúra 0000000042: je uhradená!"},
                           Pripad{"43", "001 Pohľadávky - faktúra 0000000043: je zálohová!"},
                           // Another partner's invoice of the same number is passed over.
                           Pripad{"15", ""}}) {
        SCOPED_TRACE(p.cislo);
        pickerArgs.clear();
        vybrana = 12;
        auto d = riadok();
        testsupport::leaveEdit(d->DBEdit_Cislo, QLatin1String(p.cislo), d->DBEdit_Zapoc);
        EXPECT_EQ(kody(true), *p.chyba ? QStringList{QString::fromUtf8(p.chyba)} : QStringList());
        EXPECT_EQ(d->DBEdit_SumSDph->text(), *p.chyba ? QString() : QStringLiteral("120.00"));
        EXPECT_EQ(pickerArgs, QStringList());
    }
    // A pick the offset may not take is told and leaves the line as it was.
    vybrana = 14;
    auto d = riadok();
    d->BitBtn_FaktVybr->click();
    EXPECT_EQ(kody(true), QStringList{QStringLiteral("053 Pohľadávky - faktúra 0000000041: patrí inému obchodnému partnerovi!")});
    EXPECT_EQ(d->DBEdit_Cislo->text(), QString());
}

// The picker lists only what the line may take: the partner's open,
// uncancelled invoices that are no advances, less what the other offsets
// took; the line's own offset does not count against it.
TEST_F(PrijatelnaFakturaTest, ThePickerListsOnlyWhatTheLineMayTake)
{
    zapocet(8, "8", 1);
    ZapocetTest::riadok(1, 8, 11, 51, "0000000020", 200);
    zapocet(7, "7", 1);
    ZapocetTest::riadok(2, 7, 12, 51, "0000000020", 210.5);
    vybrana.reset();
    auto d = riadok();
    d->BitBtn_FaktVybr->click();
    EXPECT_EQ(pickerArgs, QStringList{QStringLiteral("51|0|( Zalohova = False)|10,12")});
    // The rest of an invoice is still open.
    db.exec(QStringLiteral("UPDATE tbVzajomZapocRozpis SET Zapocitane = 199.99 WHERE ID = 1"));
    pickerArgs.clear();
    d->BitBtn_FaktVybr->click();
    EXPECT_EQ(pickerArgs, QStringList{QStringLiteral("51|0|( Zalohova = False)|10,11,12")});
}

TEST_F(PrijatelnaFakturaTest, TheAmountIsNoMoreThanWhatIsOpen)
{
    struct Pripad {
        const char* suma;
        bool ulozi;
    };
    for (const Pripad p : {Pripad{"95", false}, Pripad{"-5", false}, Pripad{"90", true}, Pripad{"0.01", true}}) {
        SCOPED_TRACE(p.suma);
        auto d = riadok();
        testsupport::leaveEdit(d->DBEdit_Cislo, QStringLiteral("15"), d->DBEdit_Zapoc);
        d->DBEdit_Zapoc->setText(QLatin1String(p.suma));
        EXPECT_EQ(ulozit(*d), p.ulozi);
        const QString suma = d->DBEdit_Zapoc->text();
        EXPECT_EQ(kody(true), p.ulozi ? QStringList()
                                      : QStringList{QStringLiteral("001 Pohľadávky - faktúra 0000000015: započítaná suma ")
                                                    + suma + QStringLiteral(" nie je v medziach neuhradenej sumy 90.00!")});
    }
}

// A file whose start-up could not record yet which entry posts which offset,
// because another user was writing: looking an invoice up only reads, and
// the line is refused with a sentence that says why, nothing written.
TEST_F(AddEditVzjZpPohZavTest, ALookupInAFileNotUpgradedOnlyReads)
{
    starsiSubor();
    db.exec(QStringLiteral("PRAGMA busy_timeout = 50"));
    db::Connection iny(db.conn().path());
    iny.exec(QStringLiteral("BEGIN IMMEDIATE"));
    const QString sprava = QStringLiteral("001 Zápočty sa teraz nedajú posúdiť: súbor roka ešte treba doplniť o väzbu"
                                          " zápisov denníka na zápočty a práve doň zapisuje iný používateľ. Zatvorte"
                                          " vzájomné zápočty a otvorte ich znova o chvíľu.");
    auto d = novy();
    testsupport::leaveEdit(d->DBEdit_Cislo, QStringLiteral("15"), d->DBEdit_Zapoc);
    EXPECT_EQ(kody(true), QStringList{sprava});
    vybrana = 10;
    d->BitBtn_FaktVybr->click();
    EXPECT_EQ(kody(true), QStringList{sprava});
    EXPECT_EQ(pickerArgs, QStringList());
    EXPECT_FALSE(ulozit(*d));
    EXPECT_EQ(riadky(), QStringList());
    EXPECT_FALSE(maZnacky());
    iny.exec(QStringLiteral("ROLLBACK"));
    db.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(db::Connection::busyTimeoutMs()));
}

} // namespace
