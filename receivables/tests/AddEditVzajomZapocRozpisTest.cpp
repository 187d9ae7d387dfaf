// The editor of a mutual offset: the partner, the receivable and payable
// lines with their totals, and the save of the offset with both sides in one
// transaction.
#include "VzajomZapocTestSupport.h"

#include "DbConnection.h"
#include "MessageService.h"
#include "SecondUser.h"
#include "ListForm.h"
#include "WorkTableModel.h"

#include <QApplication>
#include <QGroupBox>

#include <memory>
#include <vector>

namespace {

using zapocet::err;

class VzajomZapocRozpisTest : public zapocet::ZapocetTest {
protected:
    // The offset 5 of partner 1: receivables 100.5 and 49.5, one payable of 30.
    void ulozenyZapocet()
    {
        zapocet(5, "0000000001", 1, 150, 30);
        riadok(1, 5, 10, 51, "0000000015", 100.5);
        riadok(2, 5, 11, 51, "0000000020", 49.5);
        riadok(3, 5, 20, 50, "0000000015", 30);
    }
    std::unique_ptr<TFVzajomZapocRozpis> otvorit()
    {
        auto d = std::make_unique<TFVzajomZapocRozpis>();
        d->edit(QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("150"), QStringLiteral("30"),
                QStringLiteral("0000000001"));
        testsupport::showActive(d.get());
        return d;
    }
    std::unique_ptr<TFVzajomZapocRozpis> novy()
    {
        auto d = std::make_unique<TFVzajomZapocRozpis>();
        d->add(QStringLiteral("0"), QStringLiteral("-1"));
        testsupport::showActive(d.get());
        return d;
    }
    // A new offset numbered cislo for partner 1.
    std::unique_ptr<TFVzajomZapocRozpis> novyPrvemu(const char* cislo)
    {
        auto d = novy();
        d->Edit_Cislo->setText(QString::fromLatin1(cislo));
        d->Edit_Ico->setText(QStringLiteral("1234"));
        return d;
    }
    // Partner 1's received invoice 0000000016 of 90.
    void zavazok16()
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, ObchPartn_FK, DatumVystav, VarSymb,"
                               " SumSDph) VALUES (22, 50, '0000000016', 1, '2024-02-12', '779', 90)"));
    }
    // The database's offsets "ID Number Partner SumPoh SumZav" and lines
    // "Offset Book Invoice Number Amount".
    QStringList zapocty()
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM tbVzajomZapoc ORDER BY ID")))
            out << QStringList{r["ID"].toString(), r["Cislo"].toString(), r["ObchPartn_FK"].toString(),
                               r["SumPoh"].isNull() ? QStringLiteral("null") : r["SumPoh"].toString(),
                               r["SumZav"].isNull() ? QStringLiteral("null") : r["SumZav"].toString()}
                       .join(QLatin1Char(' '));
        return out;
    }
    QStringList riadky()
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM tbVzajomZapocRozpis ORDER BY ID")))
            out << QStringList{r["VzajomZapoc_FK_PK"].toString(), r["DennikCislo"].toString(),
                               r["Fakt_FK"].toString(), r["Cislo"].toString(), r["Zapocitane"].toString()}
                       .join(QLatin1Char(' '));
        return out;
    }
    // Partner 1's issued invoice 0000000030 and received 0000000031, each of 100.
    void parFaktur()
    {
        for (const char* t : {"tbUctovDennik", "tbVzajomZapocRozpis", "tbVzajomZapoc"})
            db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur WHERE ID >= 30"));
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, ObchPartn_FK, DatumVystav, VarSymb,"
                               " SumSDph) VALUES (30, 51, '0000000030', 1, '2024-03-05', '30', 100),"
                               " (31, 50, '0000000031', 1, '2024-03-05', '31', 100)"));
    }
    // A new offset numbered cislo setting off suma of the pair: whether it
    // was saved, and the error boxes shown.
    QPair<bool, QStringList> zapocitat(const char* cislo, const char* suma)
    {
        auto d = novyPrvemu(cislo);
        nasledujuciDoklad("30", suma);
        d->BitBtn_PridatPoh->click();
        nasledujuciDoklad("31", suma);
        d->BitBtn_PridatZav->click();
        const bool ulozeny = d->DBGrid_RozpisPoh->model()->rowCount() == 1 && ulozit(*d);
        return {ulozeny, kody(true)};
    }
    // A set-off of the pair booked in the bank journal 21, as the journal stores it.
    void zapocetVDenniku(int id, double suma)
    {
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, FaktKnih, Fakt_FK, Pr_FaktKnih,"
                               " Pr_Fakt_FK, Ciastka, CezKniha) VALUES (?, 21, ?, '2024-03-10', 50, 31, 51, 30, ?, 21)"),
                {id, id, suma});
    }
    // The entries' offsets by ID, "-" for none.
    QString znacky()
    {
        return db.value(QStringLiteral("SELECT group_concat(coalesce(VzajomZapoc_FK, '-'), ' ') FROM"
                                       " (SELECT VzajomZapoc_FK FROM tbUctovDennik ORDER BY ID)"))
            .toString();
    }
    static QStringList obeStrany(const QString& sprava)
    {
        return {QStringLiteral("001 Pohľadávky - faktúra 0000000030: ") + sprava,
                QStringLiteral("001 Záväzky - faktúra 0000000031: ") + sprava};
    }
    static void vybratRiadok(ui::ListGrid* grid, int row)
    {
        grid->selectionModel()->setCurrentIndex(grid->model()->index(row, 4),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
};

// Opening an offset shows the list's totals with two decimals; the totals
// follow every line added or deleted, and a deletion is a change to save.
TEST_F(VzajomZapocRozpisTest, TheTotalsFollowTheLines)
{
    ulozenyZapocet();
    auto d = otvorit();
    EXPECT_EQ(d->Edit_CelkomPoh->text(), QStringLiteral("150.00"));
    EXPECT_EQ(d->Edit_CelkomZav->text(), QStringLiteral("30.00"));
    EXPECT_EQ(d->Edit_Nazov->text(), QStringLiteral("Alfa O'Neil s.r.o."));
    EXPECT_EQ(testsupport::columnTexts(d->DBGrid_RozpisPoh, QStringLiteral("Zapocitane")),
              (QStringList{QStringLiteral("100.50"), QStringLiteral("49.50")}));
    EXPECT_TRUE(d->Panel_RozpisPoh->isEnabled());
    EXPECT_FALSE(d->BitBtn_Ulozit->isEnabled());

    vybratRiadok(d->DBGrid_RozpisPoh, 0);
    db.messages().service().pushAnswer(ui::Answer::Yes);
    d->BitBtn_VymazatPoh->click();
    EXPECT_EQ(d->Edit_CelkomPoh->text(), QStringLiteral("49.50"));
    EXPECT_TRUE(d->rozpisPohChanged());
    EXPECT_FALSE(d->rozpisZavChanged());
    EXPECT_TRUE(d->BitBtn_Ulozit->isEnabled());
    const QStringList shown = db.takeShown();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Pohľadávky - "))) << shown.first().toStdString();

    // A new offset: 10.5 + 9 on the receivables side (the offset above
    // keeps 100.5 of the invoice's 120).
    auto n = novy();
    EXPECT_EQ(n->Edit_CelkomPoh->text(), QString());
    n->Edit_Ico->setText(QStringLiteral("1234"));
    nasledujuciDoklad("15", "10.5");
    n->BitBtn_PridatPoh->click();
    nasledujuciDoklad("15", "9");
    n->BitBtn_PridatPoh->click();
    EXPECT_EQ(kody(), QStringList());
    EXPECT_EQ(n->Edit_CelkomPoh->text(), QStringLiteral("19.50"));
    EXPECT_EQ(n->Edit_CelkomZav->text(), QString());
    EXPECT_TRUE(n->BitBtn_EditPoh->isEnabled());
    EXPECT_FALSE(n->BitBtn_EditZav->isEnabled());
}

// The IČO: left empty it is refused and both sides are disabled; on Enter,
// and on leaving the field, it is looked up, an unknown one refused with "026".
TEST_F(VzajomZapocRozpisTest, TheIcoEnablesTheSidesAndFindsThePartner)
{
    auto d = novy();
    d->Edit_Cislo->setText(QStringLiteral("1"));
    EXPECT_FALSE(d->Panel_RozpisPoh->isEnabled());
    EXPECT_FALSE(d->Panel_RozpisZav->isEnabled());
    testsupport::leaveEdit(d->Edit_Ico, QString(), d->Edit_Cislo);
    EXPECT_EQ(kody(true), QStringList{QStringLiteral("001 ") + err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!!")});
    EXPECT_FALSE(d->Panel_RozpisPoh->isEnabled());
    EXPECT_FALSE(d->Panel_RozpisZav->isEnabled());

    struct Pripad {
        const char* ico;
        const char* kod;
        const char* nazov;
    };
    for (const Pripad p : {Pripad{"99999999", "026", ""}, Pripad{"11111111", "", "abeceda a.s."},
                           Pripad{"1234", "", "Alfa O'Neil s.r.o."}}) {
        d->Edit_Ico->setFocus();
        QApplication::processEvents();
        d->Edit_Ico->setText(QLatin1String(p.ico));
        testsupport::pressKey(d->Edit_Ico, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(kody(), *p.kod ? QStringList{QLatin1String(p.kod)} : QStringList()) << p.ico;
        EXPECT_EQ(d->Edit_Nazov->text(), QString::fromUtf8(p.nazov)) << p.ico;
        EXPECT_EQ(d->Edit_Ico->hasFocus(), bool(*p.kod)) << p.ico;
        EXPECT_TRUE(d->Panel_RozpisPoh->isEnabled());
        EXPECT_TRUE(d->Panel_RozpisZav->isEnabled());
        if (!*p.kod)
            d->Edit_Nazov->clear();
    }
    // Leaving the field looks the partner up as Enter does.
    testsupport::leaveEdit(d->Edit_Ico, QStringLiteral("99999999"), d->Edit_Cislo);
    EXPECT_EQ(kody(), QStringList{QStringLiteral("026")});
    EXPECT_TRUE(d->Edit_Ico->hasFocus());
    testsupport::leaveEdit(d->Edit_Ico, QStringLiteral("11111111"), d->Edit_Cislo);
    EXPECT_EQ(kody(), QStringList());
    EXPECT_EQ(d->Edit_Nazov->text(), QStringLiteral("abeceda a.s."));
}

// A save is refused with every value kept when the number is empty or taken,
// or the typed IČO belongs to no partner.
TEST_F(VzajomZapocRozpisTest, ASaveIsRefusedWithItsMessage)
{
    zapocet(3, "0000000007", 2);
    struct Pripad {
        const char* name;
        const char* cislo;
        const char* ico;
        const char* kod;
    };
    for (const Pripad p : {Pripad{"empty number", "", "1234", "001"}, Pripad{"taken number", "0000000007", "1234", "015"},
                           Pripad{"unknown IČO", "8", "99999999", "026"}}) {
        SCOPED_TRACE(p.name);
        auto d = novy();
        d->Edit_Ico->setText(QLatin1String(p.ico));
        nasledujuciDoklad("15", "10");
        d->BitBtn_PridatPoh->click();
        d->Edit_Cislo->setText(QLatin1String(p.cislo));
        EXPECT_FALSE(ulozit(*d));
        EXPECT_EQ(kody(), QStringList{QLatin1String(p.kod)});
        EXPECT_EQ(d->Edit_Cislo->text(), QLatin1String(p.cislo));
        EXPECT_EQ(d->Edit_CelkomPoh->text(), QStringLiteral("10.00"));
        EXPECT_EQ(d->DBGrid_RozpisPoh->model()->rowCount(), 1);
        EXPECT_EQ(zapocty(), QStringList{QStringLiteral("3 0000000007 2 null null")});
        EXPECT_EQ(riadky(), QStringList());
    }
}

// Another user saves an offset of the same number while this save waits
// for the write lock: refused with the duplicate message, which names the
// next free number; nothing is written, the lines stay, and one more
// "Uložiť" saves under the number proposed.
TEST_F(VzajomZapocRozpisTest, ANumberAnotherUserSavedMeanwhileIsRefusedAndTheNextOneProposed)
{
    auto d = novy();
    d->Edit_Cislo->setText(QStringLiteral("0000000009"));
    d->Edit_Ico->setText(QStringLiteral("1234"));
    nasledujuciDoklad("15", "10");
    d->BitBtn_PridatPoh->click();
    nasledujuciDoklad("15", "10");
    d->BitBtn_PridatZav->click();
    {
        testsupport::SecondUser iny(db.conn(), [](db::Connection& c) {
            c.exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo, ObchPartn_FK) VALUES (40, '0000000009', 2)"));
        });
        EXPECT_FALSE(ulozit(*d));
        EXPECT_TRUE(iny.saved());
    }
    EXPECT_EQ(kody(true), QStringList{QStringLiteral("015 ") + err(15)
                                      + QStringLiteral("!! Toto číslo medzitým uložil iný používateľ. Ďalšie voľné"
                                                       " číslo je 0000000010; je navrhnuté, stačí znova uložiť.")});
    EXPECT_EQ(d->Edit_Cislo->text(), QStringLiteral("0000000010"));
    EXPECT_EQ(zapocty(), QStringList{QStringLiteral("40 0000000009 2 null null")});
    EXPECT_EQ(riadky(), QStringList());
    EXPECT_EQ(d->DBGrid_RozpisPoh->model()->rowCount(), 1);
    ASSERT_TRUE(ulozit(*d)) << db.takeShown().join('|').toStdString();
    EXPECT_EQ(zapocty(), (QStringList{QStringLiteral("40 0000000009 2 null null"),
                                      QStringLiteral("41 0000000010 1 10 10")}));
}

// A partner chosen in the picker is no change by itself.
TEST_F(VzajomZapocRozpisTest, APickedPartnerAloneIsNoChange)
{
    ulozenyZapocet();
    auto d = otvorit();
    d->Edit_Ico->clear();
    testsupport::answerListPicker(QStringLiteral("ID"), 2);
    d->BitBtn1->click();
    EXPECT_EQ(d->Edit_Nazov->text(), QStringLiteral("abeceda a.s."));
    EXPECT_EQ(d->Edit_Ico->text(), QStringLiteral("11111111"));
    d->Timer_ChangedRecordTimer();
    EXPECT_FALSE(d->BitBtn_Ulozit->isEnabled());
    // A typed IČO is.
    d->Edit_Ico->setText(QStringLiteral("1234"));
    EXPECT_TRUE(d->BitBtn_Ulozit->isEnabled());
}

// An offset sets something off on both sides: one with a side empty is
// refused before anything is written, with the side named and the focus on
// its "Pridať"; no number is taken.
TEST_F(VzajomZapocRozpisTest, AnOffsetWithAnEmptySideIsRefused)
{
    zavazok16();
    const struct {
        const char* name;
        const char* pohladavka; // nullptr: none
        const char* zavazok;
        const char* chyba;
    } cases[] = {
        {"no lines", nullptr, nullptr, "10 Pohľadávky: zoznam je prázdny, pridajte aspoň jednu pohľadávku!"},
        {"no payable", "15", nullptr, "10 Záväzky: zoznam je prázdny, pridajte aspoň jeden záväzok!"},
        {"no receivable", nullptr, "16", "10 Pohľadávky: zoznam je prázdny, pridajte aspoň jednu pohľadávku!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = novy();
        d->Edit_Cislo->setText(QStringLiteral("1"));
        d->Edit_Ico->setText(QStringLiteral("1234"));
        if (c.pohladavka) {
            nasledujuciDoklad(c.pohladavka, "40");
            d->BitBtn_PridatPoh->click();
        }
        if (c.zavazok) {
            nasledujuciDoklad(c.zavazok, "40");
            d->BitBtn_PridatZav->click();
        }
        kody();
        EXPECT_FALSE(ulozit(*d));
        EXPECT_EQ(kody(true), QStringList{QString::fromUtf8(c.chyba)});
        EXPECT_TRUE((QString::fromUtf8(c.chyba).contains(QStringLiteral("Pohľadávky")) ? d->BitBtn_PridatPoh
                                                                                       : d->BitBtn_PridatZav)
                        ->hasFocus());
        EXPECT_FALSE(TFVzajomZapocRozpis::getUlozil());
        EXPECT_EQ(zapocty(), QStringList());
        EXPECT_EQ(riadky(), QStringList());
    }
}

// Both sides are written with the offset: new lines under its ID, changed
// ones updated, deleted ones removed; the totals as shown.
TEST_F(VzajomZapocRozpisTest, TheSaveWritesBothSides)
{
    {
        auto d = novy();
        d->Edit_Cislo->setText(QStringLiteral("2"));
        d->Edit_Ico->setText(QStringLiteral("1234"));
        nasledujuciDoklad("15", "50.5");
        d->BitBtn_PridatPoh->click();
        nasledujuciDoklad("15", "80");
        d->BitBtn_PridatZav->click();
        vybrana = 12;
        nasledujuciDoklad("20", "29.5");
        d->BitBtn_PridatPoh->click();
        ASSERT_TRUE(ulozit(*d));
    }
    EXPECT_EQ(zapocty(), QStringList{QStringLiteral("1 2 1 80 80")});
    EXPECT_EQ(riadky(), (QStringList{QStringLiteral("1 51 10 0000000015 50.5"), QStringLiteral("1 51 12 0000000020 29.5"),
                                     QStringLiteral("1 50 20 0000000015 80")}));
    {
        TFVzajomZapocRozpis d;
        d.edit(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("80"), QStringLiteral("80"), QStringLiteral("2"));
        testsupport::showActive(&d);
        EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
        // The payable edited to 29.5, the first receivable deleted.
        testsupport::answerDialog([](QDialog& dlg) {
            auto* e = qobject_cast<TFAddEditVzjZpPohZav*>(&dlg);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->DBEdit_Zapoc->text(), QStringLiteral("80.00"));
            e->DBEdit_Zapoc->setText(QStringLiteral("29.5"));
            ulozit(*e);
        });
        d.BitBtn_EditZav->click();
        vybratRiadok(d.DBGrid_RozpisPoh, 0);
        db.messages().service().pushAnswer(ui::Answer::Yes);
        d.BitBtn_VymazatPoh->click();
        EXPECT_EQ(d.Edit_CelkomZav->text(), QStringLiteral("29.50"));
        ASSERT_TRUE(ulozit(d));
    }
    EXPECT_EQ(zapocty(), QStringList{QStringLiteral("1 2 1 29.5 29.5")});
    EXPECT_EQ(riadky(), (QStringList{QStringLiteral("1 51 12 0000000020 29.5"), QStringLiteral("1 50 20 0000000015 29.5")}));
}

// A line that cannot be written takes the whole save back: the offset and
// the lines before it stay unwritten and the editor stays open.
TEST_F(VzajomZapocRozpisTest, AFailingLineWriteLeavesNothingWritten)
{
    db.exec(QStringLiteral("CREATE TEMP TRIGGER odmietnut BEFORE INSERT ON tbVzajomZapocRozpis"
                           " WHEN NEW.Cislo = '0000000020' BEGIN SELECT RAISE(ABORT, 'odmietnuté'); END"));
    auto d = novy();
    d->Edit_Cislo->setText(QStringLiteral("3"));
    d->Edit_Ico->setText(QStringLiteral("1234"));
    nasledujuciDoklad("15", "1");
    d->BitBtn_PridatPoh->click();
    vybrana = 11;
    nasledujuciDoklad("20", "2");
    d->BitBtn_PridatPoh->click();
    nasledujuciDoklad("15", "3");
    d->BitBtn_PridatZav->click();
    EXPECT_FALSE(ulozit(*d));
    EXPECT_EQ(kody(), QStringList{QStringLiteral("???")});
    EXPECT_EQ(zapocty(), QStringList());
    EXPECT_EQ(riadky(), QStringList());
    EXPECT_FALSE(TFVzajomZapocRozpis::getUlozil());
    EXPECT_EQ(d->Edit_CelkomPoh->text(), QStringLiteral("3.00"));
    EXPECT_EQ(d->DBGrid_RozpisPoh->model()->rowCount(), 2);
    // Once the line can be written the same editor saves it all.
    db.exec(QStringLiteral("DROP TRIGGER odmietnut"));
    ASSERT_TRUE(ulozit(*d));
    EXPECT_EQ(riadky().size(), 3);
}

// A side's total is the sum of its amounts to the cent, credit notes
// (negative amounts) included.
TEST_F(VzajomZapocRozpisTest, ASideAddsUpToTheCent)
{
    struct Pripad {
        std::vector<double> sumy;
        const char* spolu;
    };
    const Pripad pripady[] = {{{0.29, 1.15}, "1.44"},   {{0.1, 0.2}, "0.30"},       {{2.00, -0.56}, "1.44"},
                              {{-0.29, -1.15}, "-1.44"}, {{100.5, -100.5}, "0.00"}, {{0.07, 0.07, 0.07}, "0.21"}};
    int riadokId = 1;
    int zapocetId = 100;
    for (const Pripad& p : pripady) {
        ++zapocetId;
        zapocet(zapocetId, QByteArray::number(zapocetId).constData(), 1);
        for (double suma : p.sumy)
            riadok(riadokId++, zapocetId, 10, 51, "0000000015", suma);
        TFVzajomZapocRozpis d;
        d.edit(QString::number(zapocetId), QStringLiteral("1"), QString(), QString(), QString::number(zapocetId));
        d.setCelkomPoh();
        EXPECT_EQ(d.Edit_CelkomPoh->text(), QLatin1String(p.spolu)) << p.spolu;
    }
}

// An offset of 0.29 + 1.15 against 2.00 and a credit note of -0.56 is
// saved with both totals 1.44.
TEST_F(VzajomZapocRozpisTest, EqualSidesWithACreditNoteAreSavedToTheCent)
{
    db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, ObchPartn_FK, DatumVystav, VarSymb,"
                           " SumSDph) VALUES (21, 50, '0000000016', 1, '2024-02-12', '778', -10)"));
    {
        auto d = novy();
        d->Edit_Cislo->setText(QStringLiteral("4"));
        d->Edit_Ico->setText(QStringLiteral("1234"));
        nasledujuciDoklad("15", "0.29");
        d->BitBtn_PridatPoh->click();
        vybrana = 12;
        nasledujuciDoklad("20", "1.15");
        d->BitBtn_PridatPoh->click();
        nasledujuciDoklad("15", "2");
        d->BitBtn_PridatZav->click();
        nasledujuciDoklad("16", "-0.56");
        d->BitBtn_PridatZav->click();
        EXPECT_EQ(kody(), QStringList());
        EXPECT_EQ(d->Edit_CelkomPoh->text(), QStringLiteral("1.44"));
        EXPECT_EQ(d->Edit_CelkomZav->text(), QStringLiteral("1.44"));
        ASSERT_TRUE(ulozit(*d));
    }
    EXPECT_EQ(kody(), QStringList());
    EXPECT_EQ(zapocty(), QStringList{QStringLiteral("1 4 1 1.44 1.44")});
    EXPECT_EQ(riadky(), (QStringList{QStringLiteral("1 51 10 0000000015 0.29"), QStringLiteral("1 51 12 0000000020 1.15"),
                                     QStringLiteral("1 50 20 0000000015 2"), QStringLiteral("1 50 21 0000000016 -0.56")}));
}

// The save judges the offset by what is stored at that moment and names the
// side and the invoice it refuses; nothing is written.
TEST_F(VzajomZapocRozpisTest, TheSaveTakesOnlyWhatIsOpenAndEqualSides)
{
    auto d = novy();
    d->Edit_Cislo->setText(QStringLiteral("5"));
    d->Edit_Ico->setText(QStringLiteral("1234"));
    nasledujuciDoklad("15", "80");
    d->BitBtn_PridatPoh->click();
    nasledujuciDoklad("15", "79.99");
    d->BitBtn_PridatZav->click();
    EXPECT_FALSE(ulozit(*d));
    EXPECT_EQ(kody(true), QStringList{QStringLiteral("001 Pohľadávky spolu 80.00 sa nerovnajú záväzkom spolu 79.99!")});

    // Equal, but meanwhile another user paid 50 of the issued invoice 0000000015 (120).
    vybratRiadok(d->DBGrid_RozpisZav, 0);
    testsupport::answerDialog([](QDialog& dlg) {
        auto* e = qobject_cast<TFAddEditVzjZpPohZav*>(&dlg);
        e->DBEdit_Zapoc->setText(QStringLiteral("80"));
        ulozit(*e);
    });
    d->BitBtn_EditZav->click();
    {
        db::Connection druhy;
        druhy.openExisting(db.conn().path());
        druhy.execute({QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, FaktKnih, Fakt_FK,"
                                      " Pr_FaktKnih, Pr_Fakt_FK, Ciastka, CezKniha) VALUES (1, 21, 1, '2024-03-10', 0, 0,"
                                      " 51, 10, 50, 0)"),
                       {},
                       {}});
    }
    EXPECT_FALSE(ulozit(*d));
    EXPECT_EQ(kody(true), QStringList{QStringLiteral("001 Pohľadávky - faktúra 0000000015: započítaná suma 80.00 nie je "
                                                     "v medziach neuhradenej sumy 70.00!")});
    EXPECT_EQ(zapocty(), QStringList());
    EXPECT_EQ(riadky(), QStringList());

    // Another partner's IČO: the lines belong to partner 1.
    db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
    d->Edit_Ico->setText(QStringLiteral("11111111"));
    EXPECT_FALSE(ulozit(*d));
    EXPECT_EQ(kody(true), QStringList{QStringLiteral("053 Pohľadávky - faktúra 0000000015: patrí inému obchodnému "
                                                     "partnerovi!")});
    EXPECT_EQ(zapocty(), QStringList());

    d->Edit_Ico->setText(QStringLiteral("00001234"));
    ASSERT_TRUE(ulozit(*d));
    EXPECT_EQ(zapocty(), QStringList{QStringLiteral("1 5 1 80 80")});
}

// An invoice is set off once across offsets: offset 1, saved, takes 80 of
// the issued invoice 0000000015 (120) and the whole received one (80); a
// later offset may take only the 40 left of the first and nothing of the
// second, whether an entry of the journal has posted offset 1 or not. The
// refusals name the offsets that take what is not posted yet.
TEST_F(VzajomZapocRozpisTest, AnInvoiceIsSetOffOnceAcrossOffsets)
{
    const struct {
        const char* name;
        bool zauctovany;
        const char* pohladavka; // the refusal of 40.01 of the issued invoice
        const char* zavazok;    // the refusal of the received invoice
        const char* potom;      // the issued invoice once offset 2 is saved
    } cases[] = {
        {"saved, not posted", false,
         "001 Pohľadávky - faktúra 0000000015: započítaná suma 40.01 nie je v medziach neuhradenej sumy 40.00!"
         " Iné zápočty z nej započítavajú: 0000000001 (80.00).",
         "001 Záväzky - faktúra 0000000015: je už započítaná v zápočte 0000000001!",
         "001 Pohľadávky - faktúra 0000000015: je už započítaná v zápočtoch 0000000001, 2!"},
        {"posted", true,
         "001 Pohľadávky - faktúra 0000000015: započítaná suma 40.01 nie je v medziach neuhradenej sumy 40.00!",
         "001 Záväzky - faktúra 0000000015: je uhradená!",
         "001 Pohľadávky - faktúra 0000000015: je už započítaná v zápočte 2!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbVzajomZapoc"));
        db.exec(QStringLiteral("DELETE FROM tbVzajomZapocRozpis"));
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur WHERE ID = 22"));
        zavazok16();
        zapocet(1, "0000000001", 1, 80, 80);
        riadok(1, 1, 10, 51, "0000000015", 80);
        riadok(2, 1, 20, 50, "0000000015", 80);
        // Posted: one entry 321 / 311 settles both invoices.
        if (c.zauctovany)
            db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, FaktKnih, Fakt_FK,"
                                   " Pr_FaktKnih, Pr_Fakt_FK, Ciastka, CezKniha) VALUES (1, 21, 1, '2024-03-10', 50, 20,"
                                   " 51, 10, 80, 0)"));
        kody();
        {
            auto d = novyPrvemu("2");
            nasledujuciDoklad("15", "40.01");
            d->BitBtn_PridatPoh->click();
            EXPECT_EQ(kody(true), QStringList{QString::fromUtf8(c.pohladavka)});
            nasledujuciDoklad("15", "1");
            d->BitBtn_PridatZav->click();
            EXPECT_EQ(kody(true), QStringList{QString::fromUtf8(c.zavazok)});
            EXPECT_EQ(d->DBGrid_RozpisPoh->model()->rowCount() + d->DBGrid_RozpisZav->model()->rowCount(), 0);
            nasledujuciDoklad("15", "40");
            d->BitBtn_PridatPoh->click();
            nasledujuciDoklad("16", "40");
            d->BitBtn_PridatZav->click();
            EXPECT_EQ(kody(), QStringList());
            ASSERT_TRUE(ulozit(*d)) << kody(true).join('|').toStdString();
        }
        // Nothing of the issued invoice is open now.
        auto d = novy();
        d->Edit_Ico->setText(QStringLiteral("1234"));
        nasledujuciDoklad("15", "0.01");
        d->BitBtn_PridatPoh->click();
        EXPECT_EQ(kody(true), QStringList{QString::fromUtf8(c.potom)});
    }
}

// A set-off booked in the journal and the offsets of the same invoices add
// up, never beyond the invoice (100.00 issued, 100.00 received): booked
// before any offset holds the pair, the journal's 40.00 is a set-off of its
// own and leaves 60.00 for the offsets; booked after an offset, it posts
// that offset and takes nothing more. Each entry posts at most what its
// offset has left to post.
TEST_F(VzajomZapocRozpisTest, AJournalSetOffAndTwoOffsetsOfOneInvoiceNeverPassIt)
{
    const auto otvorena = [this] { return vzajomzapocet::faktura(db.conn(), 30, 0)->otvorena(); };
    const QStringList viac{QStringLiteral("001 Pohľadávky - faktúra 0000000030: započítaná suma 60.00 nie je v"
                                          " medziach neuhradenej sumy 20.00! Iné zápočty z nej započítavajú: 1 (40.00)."),
                           QStringLiteral("001 Záväzky - faktúra 0000000031: započítaná suma 60.00 nie je v"
                                          " medziach neuhradenej sumy 20.00! Iné zápočty z nej započítavajú: 1 (40.00).")};
    const struct {
        const char* name;
        bool dennikNajprv; // the journal's set-off before the offsets
        const char* nezauctovane; // the offsets not posted yet
    } cases[] = {{"the journal first", true, "v zápočtoch 1, 2"}, {"the offset first", false, "v zápočte 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        parFaktur();
        if (c.dennikNajprv)
            zapocetVDenniku(1, 40);
        EXPECT_EQ(zapocitat("1", "40"), (QPair<bool, QStringList>{true, {}}));
        if (c.dennikNajprv) {
            EXPECT_EQ(zapocitat("2", "60"), (QPair<bool, QStringList>{false, viac}));
            EXPECT_EQ(zapocitat("2", "20"), (QPair<bool, QStringList>{true, {}}));
        } else {
            // It posts offset 1.
            zapocetVDenniku(1, 40);
            EXPECT_EQ(zapocitat("2", "60"), (QPair<bool, QStringList>{true, {}}));
        }
        EXPECT_EQ(otvorena(), 0);
        EXPECT_EQ(zapocitat("3", "0.01").second,
                  obeStrany(QStringLiteral("je už započítaná %1!").arg(QString::fromUtf8(c.nezauctovane))));
        // The offsets posted: the journal holds the whole invoice, nothing more.
        zapocetVDenniku(2, c.dennikNajprv ? 40 : 60);
        if (c.dennikNajprv)
            zapocetVDenniku(3, 20);
        EXPECT_EQ(db.value(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = 30")).toDouble(), 100.0);
        EXPECT_EQ(znacky(), c.dennikNajprv ? QStringLiteral("- 1 2") : QStringLiteral("1 2"));
        EXPECT_EQ(otvorena(), 0);
        EXPECT_EQ(zapocitat("3", "0.01").second, obeStrany(QStringLiteral("je uhradená!")));
    }
}

// The journal's 40.00 booked before any offset, then an offset of the other
// 60.00: the entry corrected afterwards, as the journal's editor writes it
// (the book it is made through by the editor's rule) or as the multiple
// edit writes it, stays a set-off of its own, and no further offset of the
// invoices is taken.
TEST_F(VzajomZapocRozpisTest, ACorrectedSetOffOfItsOwnLeavesNoRoomForAnotherOffset)
{
    const struct {
        const char* name;
        const char* oprava;
    } cases[] = {
        {"the journal's editor", "UPDATE tbUctovDennik SET Popis = 'Oprava', Ciastka = 40, FaktKnih = 50, Fakt_FK = 31,"
                                 " Pr_FaktKnih = 51, Pr_Fakt_FK = 30, CezKniha = 0, OldYear = 0 WHERE ID = 1"},
        {"the multiple edit", "UPDATE tbUctovDennik SET Popis = 'Oprava', Ciastka = 40, FaktKnih = 50, Fakt_FK = 31,"
                              " Pr_FaktKnih = 51, Pr_Fakt_FK = 30 WHERE ID IN (1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        parFaktur();
        zapocetVDenniku(1, 40);
        ASSERT_EQ(zapocitat("1", "60"), (QPair<bool, QStringList>{true, {}}));
        db.exec(QString::fromUtf8(c.oprava));
        EXPECT_EQ(znacky(), QStringLiteral("-"));
        EXPECT_EQ(zapocitat("2", "40"), (QPair<bool, QStringList>{false, obeStrany(QStringLiteral("je už započítaná v zápočte 1!"))}));
        EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM tbVzajomZapoc")), 1);
    }
}

// A year file from before the record of which entry posts which offset: the
// journal's 40.00 of the pair booked on 10.03, the offset of the other 60.00
// saved on 12.03, the entry corrected on 14.03. The file cannot say that
// the entry came first; the upgrade leaves it a set-off of its own, so the
// offset still counts whole beside it and no further offset of the pair is
// taken: never 140.00 of 100.00.
TEST_F(VzajomZapocRozpisTest, AnOlderFilesCorrectedSetOffLeavesNoRoomBeyondTheTotal)
{
    parFaktur();
    starsiSubor();
    zapocetVDenniku(1, 40);
    zapocet(1, "1", 1, 60, 60);
    db.exec(QStringLiteral("UPDATE tbVzajomZapoc SET Datum = '2024-03-12' WHERE ID = 1"));
    riadok(1, 1, 30, 51, "0000000030", 60);
    riadok(2, 1, 31, 50, "0000000031", 60);
    db.exec(QStringLiteral("UPDATE tbUctovDennik SET Popis = 'Oprava', ModifyDate = '2024-03-14 09:00:00.000'"
                           " WHERE ID = 1"));
    ASSERT_TRUE(vzajomzapocet::pripravitSubor(db.conn()));
    EXPECT_EQ(znacky(), QStringLiteral("-"));
    for (int f : {30, 31})
        EXPECT_EQ(vzajomzapocet::faktura(db.conn(), f, 0)->otvorena(), 0) << f;
    for (const char* suma : {"40", "0.01"}) {
        SCOPED_TRACE(suma);
        EXPECT_EQ(zapocitat("2", suma),
                  (QPair<bool, QStringList>{false, obeStrany(QStringLiteral("je už započítaná v zápočte 1!"))}));
    }
    EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM tbVzajomZapoc")), 1);
}

// An offset the journal posts keeps which invoices it sets off and how much
// of each, as it is kept from deletion: offset 1 sets off 60.00 of the issued
// invoice 0000000030 and 40.00 of 0000000032 against 100.00 of the received
// 0000000031, and an entry posts 60.00 of 30/31. A line swapped for another
// invoice, a line removed, a sum changed: each save is refused with the
// entries named, nothing is written, and no invoice is set off twice. The
// number alone, or a sum split over two lines of the same invoice, changes
// no set-off and saves.
TEST_F(VzajomZapocRozpisTest, AnOffsetTheJournalPostsKeepsItsInvoicesAndSums)
{
    const QString odmietnutie = QStringLiteral(
        "027 Uloženie nebolo úspešné!! Vzájomný zápočet č. 1 je zaúčtovaný v účtovnom denníku: denník 21 zápis 1"
        " (60.00). Jeho faktúry ani započítané sumy sa nedajú zmeniť. Najprv tieto zápisy opravte alebo vymažte.");
    const auto pripravit = [this] {
        parFaktur();
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, ObchPartn_FK, DatumVystav, VarSymb,"
                               " SumSDph) VALUES (32, 51, '0000000032', 1, '2024-03-05', '32', 100),"
                               " (33, 51, '0000000033', 1, '2024-03-05', '33', 100)"));
        zapocet(1, "1", 1, 100, 100);
        riadok(1, 1, 30, 51, "0000000030", 60);
        riadok(2, 1, 32, 51, "0000000032", 40);
        riadok(3, 1, 31, 50, "0000000031", 100);
        zapocetVDenniku(1, 60);
        ASSERT_EQ(znacky(), QStringLiteral("1"));
        kody();
    };
    // As the list opens it, with the number stored.
    const auto otvorit = [this] {
        auto d = std::make_unique<TFVzajomZapocRozpis>();
        d->edit(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100"),
                db.value(QStringLiteral("SELECT Cislo FROM tbVzajomZapoc WHERE ID = 1")).toString());
        testsupport::showActive(d.get());
        return d;
    };
    // Each set-off as stored, and what is open of each invoice, in cents.
    const auto stav = [this] {
        QStringList out = riadky();
        for (int f : {30, 31, 32, 33})
            out << QString::number(vzajomzapocet::faktura(db.conn(), f, 0)->otvorena());
        return out;
    };
    const auto zmenitSumu = [](QPushButton* edit, const char* suma) {
        testsupport::answerDialog([suma](QDialog& dlg) {
            auto* e = qobject_cast<TFAddEditVzjZpPohZav*>(&dlg);
            ASSERT_NE(e, nullptr);
            e->DBEdit_Zapoc->setText(QString::fromLatin1(suma));
            ulozit(*e);
        });
        edit->click();
    };
    const struct {
        const char* name;
        std::function<void(TFVzajomZapocRozpis&)> zmena;
    } odmietnute[] = {
        {"the posted invoice swapped for another",
         [this](TFVzajomZapocRozpis& d) {
             vybratRiadok(d.DBGrid_RozpisPoh, 0);
             db.messages().service().pushAnswer(ui::Answer::Yes);
             d.BitBtn_VymazatPoh->click();
             nasledujuciDoklad("33", "60");
             d.BitBtn_PridatPoh->click();
         }},
        {"a line removed, the other side lowered with it",
         [this, zmenitSumu](TFVzajomZapocRozpis& d) {
             vybratRiadok(d.DBGrid_RozpisPoh, 1);
             db.messages().service().pushAnswer(ui::Answer::Yes);
             d.BitBtn_VymazatPoh->click();
             zmenitSumu(d.BitBtn_EditZav, "60");
         }},
        {"the posted sums lowered",
         [zmenitSumu](TFVzajomZapocRozpis& d) {
             vybratRiadok(d.DBGrid_RozpisPoh, 0);
             zmenitSumu(d.BitBtn_EditPoh, "50");
             zmenitSumu(d.BitBtn_EditZav, "90");
         }},
        {"an unposted line's sum moved to another invoice",
         [zmenitSumu](TFVzajomZapocRozpis& d) {
             vybratRiadok(d.DBGrid_RozpisPoh, 1);
             zmenitSumu(d.BitBtn_EditPoh, "30");
             nasledujuciDoklad("33", "10");
             d.BitBtn_PridatPoh->click();
         }},
    };
    for (const auto& c : odmietnute) {
        SCOPED_TRACE(c.name);
        pripravit();
        const QStringList predtym = stav();
        const QStringList zapoctyPredtym = zapocty();
        auto d = otvorit();
        c.zmena(*d);
        EXPECT_EQ(kody(true), QStringList());
        EXPECT_EQ(d->Edit_CelkomPoh->text(), d->Edit_CelkomZav->text());
        EXPECT_FALSE(ulozit(*d));
        EXPECT_EQ(kody(true), QStringList{odmietnutie});
        EXPECT_EQ(stav(), predtym);
        EXPECT_EQ(zapocty(), zapoctyPredtym);
        // What it refused is still there to correct.
        EXPECT_TRUE(d->isVisible());
    }

    // Another number, a posted line split in two: the set-off stays, the save goes.
    pripravit();
    const QStringList predtym = stav();
    {
        auto d = otvorit();
        d->Edit_Cislo->setText(QStringLiteral("7"));
        vybratRiadok(d->DBGrid_RozpisPoh, 0);
        zmenitSumu(d->BitBtn_EditPoh, "45");
        nasledujuciDoklad("30", "15");
        d->BitBtn_PridatPoh->click();
        ASSERT_TRUE(ulozit(*d)) << kody(true).join('|').toStdString();
    }
    EXPECT_EQ(kody(true), QStringList());
    EXPECT_EQ(zapocty(), QStringList{QStringLiteral("1 7 1 100 100")});
    const QStringList potom = stav();
    EXPECT_EQ(potom.mid(potom.size() - 4), predtym.mid(predtym.size() - 4));
    EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM tbVzajomZapocRozpis WHERE Fakt_FK = 30")), 2);

    // The entry deleted, the offset may change again.
    db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
    {
        auto d = otvorit();
        vybratRiadok(d->DBGrid_RozpisPoh, 2);
        db.messages().service().pushAnswer(ui::Answer::Yes);
        d->BitBtn_VymazatPoh->click();
        zmenitSumu(d->BitBtn_EditZav, "60");
        ASSERT_TRUE(ulozit(*d)) << kody(true).join('|').toStdString();
    }
    EXPECT_EQ(zapocty(), QStringList{QStringLiteral("1 7 1 60 60")});
}

// Another user posts the offset while this save of a change waits for the
// write lock: the save, judged by what is stored once it may write, is
// refused as a change of a posted offset; nothing of it is written.
TEST_F(VzajomZapocRozpisTest, AnOffsetPostedWhileItsChangeWaitsIsRefused)
{
    parFaktur();
    zapocet(1, "1", 1, 100, 100);
    riadok(1, 1, 30, 51, "0000000030", 100);
    riadok(2, 1, 31, 50, "0000000031", 100);
    kody();
    const QStringList predtym = riadky();
    TFVzajomZapocRozpis d;
    d.edit(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("1"));
    testsupport::showActive(&d);
    for (ui::ListGrid* grid : {d.DBGrid_RozpisPoh, d.DBGrid_RozpisZav}) {
        vybratRiadok(grid, 0);
        testsupport::answerDialog([](QDialog& dlg) {
            auto* e = qobject_cast<TFAddEditVzjZpPohZav*>(&dlg);
            ASSERT_NE(e, nullptr);
            e->DBEdit_Zapoc->setText(QStringLiteral("60"));
            ulozit(*e);
        });
        (grid == d.DBGrid_RozpisPoh ? d.BitBtn_EditPoh : d.BitBtn_EditZav)->click();
    }
    ASSERT_EQ(kody(true), QStringList());
    ASSERT_EQ(d.Edit_CelkomPoh->text(), QStringLiteral("60.00"));
    {
        testsupport::SecondUser iny(db.conn(), [](db::Connection& c) {
            c.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, FaktKnih, Fakt_FK,"
                                  " Pr_FaktKnih, Pr_Fakt_FK, Ciastka, CezKniha) VALUES (1, 21, 1, '2024-03-10', 50, 31,"
                                  " 51, 30, 100, 21)"));
        });
        EXPECT_FALSE(ulozit(d));
        EXPECT_TRUE(iny.saved());
    }
    EXPECT_EQ(kody(true), QStringList{QStringLiteral(
                              "027 Uloženie nebolo úspešné!! Vzájomný zápočet č. 1 je zaúčtovaný v účtovnom denníku:"
                              " denník 21 zápis 1 (100.00). Jeho faktúry ani započítané sumy sa nedajú zmeniť. Najprv"
                              " tieto zápisy opravte alebo vymažte.")});
    EXPECT_EQ(znacky(), QStringLiteral("1"));
    EXPECT_EQ(riadky(), predtym);
    EXPECT_EQ(zapocty(), QStringList{QStringLiteral("1 1 1 100 100")});
    EXPECT_FALSE(TFVzajomZapocRozpis::getUlozil());
    EXPECT_TRUE(d.isVisible());
}

// An offset changed by an earlier version after an entry posted it (the
// entry's invoices no longer both in it) no longer counts that entry as its
// posting and may change; lowered below what the entry posted of an invoice
// it still holds, it is saved with the warning the invoice editors give.
TEST_F(VzajomZapocRozpisTest, AnOffsetLoweredBelowAnEarlierPostingSaysSo)
{
    parFaktur();
    db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, ObchPartn_FK, DatumVystav, VarSymb,"
                           " SumSDph) VALUES (34, 50, '0000000034', 1, '2024-03-05', '34', 100)"));
    ASSERT_EQ(zapocitat("1", "60"), (QPair<bool, QStringList>{true, {}}));
    // The entry posts 30 against 34: the offset held 34 when it was written.
    db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, FaktKnih, Fakt_FK, Pr_FaktKnih,"
                           " Pr_Fakt_FK, Ciastka, CezKniha, VzajomZapoc_FK) VALUES (1, 21, 1, '2024-03-10', 50, 34, 51,"
                           " 30, 50, 21, NULL)"));
    db.exec(QStringLiteral("UPDATE tbUctovDennik SET VzajomZapoc_FK = 1 WHERE ID = 1"));
    ASSERT_EQ(znacky(), QStringLiteral("1"));
    TFVzajomZapocRozpis d;
    d.edit(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("60"), QStringLiteral("60"), QStringLiteral("1"));
    testsupport::showActive(&d);
    for (QPushButton* b : {d.BitBtn_EditPoh, d.BitBtn_EditZav}) {
        testsupport::answerDialog([](QDialog& dlg) {
            auto* e = qobject_cast<TFAddEditVzjZpPohZav*>(&dlg);
            ASSERT_NE(e, nullptr);
            e->DBEdit_Zapoc->setText(QStringLiteral("40"));
            ulozit(*e);
        });
        b->click();
    }
    ASSERT_TRUE(ulozit(d)) << kody(true).join('|').toStdString();
    const QStringList varovania = db.takeShown().filter(QStringLiteral("warning: "));
    ASSERT_EQ(varovania.size(), 1);
    EXPECT_TRUE(varovania.first().startsWith(
        QStringLiteral("warning: ") + err(65)
        + QStringLiteral("Pohľadávky - faktúra 0000000030: Započítané: 40.00 Zaúčtované: 50.00!! Zápočet je uložený,"
                         " jeho zaúčtovanie však už zápočtu nezodpovedá: opravte zápisy zápočtu v účtovnom denníku.")))
        << varovania.first().toStdString();
    EXPECT_EQ(db.value(QStringLiteral("SELECT SumPoh FROM tbVzajomZapoc WHERE ID = 1")).toDouble(), 40.0);
}

// The offset being edited does not count against itself: its own line may
// grow up to what the other offsets and payments leave.
TEST_F(VzajomZapocRozpisTest, TheEditedOffsetIsLeftOutOfTheOthers)
{
    zapocet(1, "0000000001", 1, 80, 80);
    riadok(1, 1, 10, 51, "0000000015", 80);
    riadok(2, 1, 20, 50, "0000000015", 80);
    zapocet(2, "0000000002", 1, 30, 30);
    riadok(3, 2, 10, 51, "0000000015", 30);
    TFVzajomZapocRozpis d;
    d.edit(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("80"), QStringLiteral("80"),
           QStringLiteral("0000000001"));
    testsupport::showActive(&d);
    const auto zmenit = [&](const char* suma) {
        testsupport::answerDialog([suma](QDialog& dlg) {
            auto* e = qobject_cast<TFAddEditVzjZpPohZav*>(&dlg);
            ASSERT_NE(e, nullptr);
            e->DBEdit_Zapoc->setText(QString::fromLatin1(suma));
            ulozit(*e);
        });
        d.BitBtn_EditPoh->click();
    };
    zmenit("90.01");
    EXPECT_EQ(kody(true), QStringList{QStringLiteral("001 Pohľadávky - faktúra 0000000015: započítaná suma 90.01"
                                                     " nie je v medziach neuhradenej sumy 90.00! Iné zápočty z nej"
                                                     " započítavajú: 0000000002 (30.00).")});
    zmenit("90");
    EXPECT_EQ(kody(), QStringList());
    EXPECT_EQ(d.Edit_CelkomPoh->text(), QStringLiteral("90.00"));
}

// Another user saves an offset of the same invoice while this save waits
// for the write lock: the save, judged by what is stored then, is refused
// with the invoice and what is left of it; nothing is written, the editor
// keeps its lines, and amounts within what is left save.
TEST_F(VzajomZapocRozpisTest, AnOffsetAnotherUserSavedMeanwhileIsCounted)
{
    zavazok16();
    auto d = novyPrvemu("3");
    nasledujuciDoklad("15", "80");
    d->BitBtn_PridatPoh->click();
    nasledujuciDoklad("16", "80");
    d->BitBtn_PridatZav->click();
    EXPECT_EQ(kody(), QStringList());
    {
        testsupport::SecondUser iny(db.conn(), [](db::Connection& c) {
            c.exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo, ObchPartn_FK, SumPoh, SumZav)"
                                  " VALUES (40, '0000000009', 1, 80, 80)"));
            c.exec(QStringLiteral("INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo, Cislo,"
                                  " Zapocitane, SumSDph) VALUES (1, 40, 10, 51, '0000000015', 80, 120),"
                                  " (2, 40, 20, 50, '0000000015', 80, 80)"));
        });
        EXPECT_FALSE(ulozit(*d));
        EXPECT_TRUE(iny.saved());
    }
    EXPECT_EQ(kody(true), QStringList{QStringLiteral("001 Pohľadávky - faktúra 0000000015: započítaná suma 80.00"
                                                     " nie je v medziach neuhradenej sumy 40.00! Iné zápočty z nej"
                                                     " započítavajú: 0000000009 (80.00).")});
    EXPECT_EQ(zapocty(), QStringList{QStringLiteral("40 0000000009 1 80 80")});
    EXPECT_EQ(d->DBGrid_RozpisPoh->model()->rowCount(), 1);
    EXPECT_FALSE(TFVzajomZapocRozpis::getUlozil());

    for (QPushButton* edit : {d->BitBtn_EditPoh, d->BitBtn_EditZav}) {
        testsupport::answerDialog([](QDialog& dlg) {
            auto* e = qobject_cast<TFAddEditVzjZpPohZav*>(&dlg);
            ASSERT_NE(e, nullptr);
            e->DBEdit_Zapoc->setText(QStringLiteral("40"));
            ulozit(*e);
        });
        edit->click();
    }
    ASSERT_TRUE(ulozit(*d)) << kody(true).join('|').toStdString();
    EXPECT_EQ(zapocty(), (QStringList{QStringLiteral("40 0000000009 1 80 80"), QStringLiteral("41 3 1 40 40")}));
}

// The sides are equal to the cent: a cent more or less on either side is
// refused, and nothing is written.
TEST_F(VzajomZapocRozpisTest, TheSidesDifferingByACentAreRefused)
{
    zavazok16();
    const struct {
        const char* pohladavky;
        const char* zavazky;
        const char* chyba; // "" when saved
    } cases[] = {
        {"80", "80.01", "001 Pohľadávky spolu 80.00 sa nerovnajú záväzkom spolu 80.01!"},
        {"80.01", "80", "001 Pohľadávky spolu 80.01 sa nerovnajú záväzkom spolu 80.00!"},
        {"0.99", "1", "001 Pohľadávky spolu 0.99 sa nerovnajú záväzkom spolu 1.00!"},
        {"80.01", "80.01", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pohladavky) + " / " + c.zavazky);
        auto d = novyPrvemu("6");
        nasledujuciDoklad("15", c.pohladavky);
        d->BitBtn_PridatPoh->click();
        nasledujuciDoklad("16", c.zavazky);
        d->BitBtn_PridatZav->click();
        kody();
        EXPECT_EQ(ulozit(*d), !*c.chyba);
        EXPECT_EQ(kody(true), *c.chyba ? QStringList{QString::fromUtf8(c.chyba)} : QStringList());
        EXPECT_EQ(zapocty(), *c.chyba ? QStringList() : QStringList{QStringLiteral("1 6 1 80.01 80.01")});
    }
}

// A saved offset whose partner is changed keeps its lines as they were;
// their invoices belong to the first partner, so the save is refused and
// the offset stays as stored.
TEST_F(VzajomZapocRozpisTest, AKeptLineOfTheFormerPartnerIsRefused)
{
    zapocet(1, "0000000001", 1, 80, 80);
    riadok(1, 1, 10, 51, "0000000015", 80);
    riadok(2, 1, 20, 50, "0000000015", 80);
    TFVzajomZapocRozpis d;
    d.edit(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("80"), QStringLiteral("80"),
           QStringLiteral("0000000001"));
    testsupport::showActive(&d);
    d.Edit_Ico->setFocus();
    QApplication::processEvents();
    d.Edit_Ico->setText(QStringLiteral("11111111"));
    testsupport::pressKey(d.Edit_Ico, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(d.Edit_Nazov->text(), QStringLiteral("abeceda a.s."));
    EXPECT_FALSE(d.rozpisPohChanged());
    EXPECT_FALSE(d.rozpisZavChanged());
    kody();
    EXPECT_FALSE(ulozit(d));
    EXPECT_EQ(kody(true), QStringList{QStringLiteral("053 Pohľadávky - faktúra 0000000015: patrí inému obchodnému"
                                                     " partnerovi!")});
    EXPECT_EQ(zapocty(), QStringList{QStringLiteral("1 0000000001 1 80 80")});
}

// The agreement is dated by the offset's first save, on the day a new
// document proposes: today's day in the open month, whatever month the
// calendar shows. Later saves keep that day; an offset saved before it
// carried a date takes the day of its next save.
TEST_F(VzajomZapocRozpisTest, TheOffsetIsDatedInTheOpenMonthByItsFirstSave)
{
    const auto datum = [this](int id) {
        const QVariantMap r = db.rows(QStringLiteral("SELECT Datum, DatStr FROM tbVzajomZapoc WHERE ID = ?"), {id}).value(0);
        return r.value("Datum").toString() + QLatin1Char(' ') + r.value("DatStr").toString();
    };
    zavazok16();
    // The calendar in December before the year, the books open in January.
    CGlobalVar& gv = CGlobalVar::instance();
    gv.setClock([] { return QDate(2023, 12, 16); });
    gv.setUctovanyMesiacID(1);
    {
        auto d = novyPrvemu("7");
        nasledujuciDoklad("15", "40");
        d->BitBtn_PridatPoh->click();
        nasledujuciDoklad("16", "40");
        d->BitBtn_PridatZav->click();
        ASSERT_TRUE(ulozit(*d)) << kody(true).join('|').toStdString();
    }
    EXPECT_EQ(datum(1), QStringLiteral("2024-01-16 16.01.2024"));
    zapocet(2, "0000000002", 1, 10, 10);
    riadok(10, 2, 11, 51, "0000000020", 10);
    riadok(11, 2, 20, 50, "0000000015", 10);
    gv.setClock([] { return QDate(2024, 4, 2); });
    gv.setUctovanyMesiacID(3);
    for (int id : {1, 2}) {
        TFVzajomZapocRozpis d;
        d.edit(QString::number(id), QStringLiteral("1"), QString(), QString(), QString::number(id));
        testsupport::showActive(&d);
        d.Edit_Cislo->setText(QStringLiteral("1%1").arg(id));
        ASSERT_TRUE(ulozit(d)) << kody(true).join('|').toStdString();
    }
    EXPECT_EQ(datum(1), QStringLiteral("2024-01-16 16.01.2024"));
    EXPECT_EQ(datum(2), QStringLiteral("2024-03-02 02.03.2024"));
}

// P, E and V work the buttons of the side that has the focus; elsewhere they
// are plain letters.
TEST_F(VzajomZapocRozpisTest, LetterKeysWorkTheirSide)
{
    ulozenyZapocet();
    auto d = otvorit();
    d->Edit_Cislo->setFocus();
    QApplication::processEvents();
    testsupport::pressKey(d->Edit_Cislo, Qt::Key_V);
    EXPECT_EQ(d->DBGrid_RozpisPoh->model()->rowCount(), 2);
    EXPECT_TRUE(db.takeShown().isEmpty());

    d->DBGrid_RozpisZav->setFocus();
    QApplication::processEvents();
    db.messages().service().pushAnswer(ui::Answer::Yes);
    testsupport::pressKey(d->DBGrid_RozpisZav, Qt::Key_Delete);
    EXPECT_EQ(d->DBGrid_RozpisZav->model()->rowCount(), 0);
    EXPECT_EQ(d->DBGrid_RozpisPoh->model()->rowCount(), 2);
    EXPECT_EQ(d->Edit_CelkomZav->text(), QStringLiteral("0.00"));
}

} // namespace
