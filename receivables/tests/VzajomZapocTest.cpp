// The list of mutual offsets: the grid and its orders, search and filter,
// new offsets and edits through the editor, deletes and "Tlač".
#include "VzajomZapoc.h"

#include "VzajomZapocTestSupport.h"

#include "DbConnection.h"
#include "VzajomZapocPravidla.h"

#include "IniFile.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "WorkTableModel.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

namespace {

class VzajomZapocTest : public zapocet::ZapocetTest {
protected:
    void naplnit()
    {
        zapocet(1, "0000000001", 1, 1250, 10);
        zapocet(2, "0000000002", 2, 9, 100);
        zapocet(3, "0000000003", 3, 100, 9);
        riadok(1, 1, 10, 51, "0000000015", 1250);
        riadok(2, 2, 11, 51, "0000000020", 9);
    }
    static QStringList stlpec(TFVzajomZapoc& f, const char* field)
    {
        return testsupport::columnTexts(f.grid(), QLatin1String(field));
    }
    static int poradie(TFVzajomZapoc& f, const char* tag)
    {
        for (int i = 0; i < f.orders().size(); ++i)
            if (f.orders()[i].tag == QLatin1String(tag))
                return i;
        return -1;
    }
    static int stlpecGridu(TFVzajomZapoc& f, const char* field)
    {
        return f.model()->fieldIndex(QLatin1String(field));
    }
};

// The offsets with their partners by number; the sums with two decimals.
TEST_F(VzajomZapocTest, TheListShowsTheOffsetsWithTheirSums)
{
    naplnit();
    TFVzajomZapoc f;
    EXPECT_EQ(f.grid()->objectName(), QStringLiteral("DBGrid_tbVzajomZapoc"));
    EXPECT_EQ(stlpec(f, "Cislo"), (QStringList{"0000000001", "0000000002", "0000000003"}));
    EXPECT_EQ(stlpec(f, "Nazov"), (QStringList{"Alfa O'Neil s.r.o.", "abeceda a.s.", "ABC Obchod"}));
    EXPECT_EQ(stlpec(f, "SumPoh"), (QStringList{"1250.00", "9.00", "100.00"}));
    for (const char* skryty : {"Id", "ObchPartn_FK", "Datum"})
        EXPECT_TRUE(f.grid()->isColumnHidden(stlpecGridu(f, skryty))) << skryty;
    // "Triediť" offers the nine partner columns; the number and the sums only by their titles.
    auto* triedit = f.popupMenu()->findChild<QMenu*>(QStringLiteral("MenuItem_Triedit"));
    ASSERT_NE(triedit, nullptr);
    QStringList polozky;
    for (QAction* a : triedit->actions())
        if (a->isVisible())
            polozky << a->text();
    EXPECT_EQ(polozky, (QStringList{"Názov", "IČO", "DIČ", "DičDph", "Ulica", "Orien.čislo", "Súp.číslo", "PSČ", "Sídlo"}));
}

// The sums are ordered by their value, not by their text.
TEST_F(VzajomZapocTest, SumsAreOrderedByValue)
{
    naplnit();
    TFVzajomZapoc f;
    struct Pripad {
        const char* field;
        QStringList cisla;
    };
    for (const Pripad& p : {Pripad{"SumPoh", {"0000000002", "0000000003", "0000000001"}},
                            Pripad{"SumZav", {"0000000003", "0000000001", "0000000002"}}}) {
        testsupport::pressTitle(f.grid(), stlpecGridu(f, p.field));
        EXPECT_EQ(f.currentOrder(), poradie(f, p.field)) << p.field;
        EXPECT_EQ(stlpec(f, "Cislo"), p.cisla) << p.field;
    }
}

// The filter goes by the column chosen in its box: "Názov" keeps the case
// typed, "Číslo" does not; a sort change keeps the filter in force.
TEST_F(VzajomZapocTest, TheFilterFollowsItsBoxAndSurvivesASortChange)
{
    naplnit();
    struct Pripad {
        const char* choice;
        const char* text;
        QStringList cisla;
    };
    for (const Pripad& p : {Pripad{"Názov", "ab", {"0000000002"}}, Pripad{"Názov", "AB", {"0000000003"}},
                            Pripad{"IČO", "1111", {"0000000002"}}, Pripad{"Cel.započ.pohľ.", "9", {"0000000002"}},
                            Pripad{"Cel.započ.záv.", "10", {"0000000001", "0000000002"}}}) {
        TFVzajomZapoc f;
        f.showFilter();
        f.ComboBox_FilterBy->setCurrentText(QString::fromUtf8(p.choice));
        f.Edit_Filter->setText(QString::fromUtf8(p.text));
        EXPECT_EQ(stlpec(f, "Cislo"), p.cisla) << p.choice << " " << p.text;
        testsupport::pressTitle(f.grid(), stlpecGridu(f, "Obec"));
        EXPECT_EQ(f.currentOrder(), poradie(f, "Obec"));
        EXPECT_EQ(f.Edit_Filter->text(), QString::fromUtf8(p.text));
        EXPECT_EQ(stlpec(f, "Cislo").size(), p.cisla.size()) << p.choice;
        EXPECT_EQ(f.Label_Filter->text(), QStringLiteral("Filter podľa:"));
        // "Filter" of the menu starts again on the number.
        f.popupMenu()->findChild<QAction*>(QStringLiteral("MenuItem_Filter"))->trigger();
        EXPECT_EQ(f.ComboBox_FilterBy->currentText(), QStringLiteral("Číslo"));
    }
}

// A search by number uses its first 10 characters.
TEST_F(VzajomZapocTest, ANumberSearchUsesTenCharacters)
{
    naplnit();
    TFVzajomZapoc f;
    f.chooseOrder(poradie(f, "Cislo"));
    EXPECT_TRUE(f.search(QStringLiteral("0000000003999")));
    EXPECT_EQ(f.currentValue(QStringLiteral("Id")).toInt(), 3);
    f.chooseOrder(poradie(f, "Nazov"));
    EXPECT_TRUE(f.search(QStringLiteral("abe")));
    EXPECT_EQ(f.currentValue(QStringLiteral("Id")).toInt(), 2);
}

// A new offset closed unsaved leaves no row; offsets saved meanwhile come in
// all the same. A saved one is shown.
TEST_F(VzajomZapocTest, NewOffsetsComeInAboveTheLastId)
{
    naplnit();
    TFVzajomZapoc f;
    testsupport::answerDialog([this](QDialog& dlg) {
        auto* d = qobject_cast<TFVzajomZapocRozpis*>(&dlg);
        ASSERT_NE(d, nullptr);
        d->Edit_Cislo->setText(QStringLiteral("9"));
        // Someone else saves an offset meanwhile.
        zapocet(4, "0000000004", 1, 5, 5);
        koniec(*d, ui::Answer::No);
    });
    f.BitBtn_Pridat->click();
    EXPECT_EQ(pocet(QStringLiteral("SELECT COUNT(*) FROM tbVzajomZapoc")), 4);
    EXPECT_EQ(stlpec(f, "Cislo"), (QStringList{"0000000001", "0000000002", "0000000003", "0000000004"}));

    testsupport::answerDialog([](QDialog& dlg) {
        auto* d = qobject_cast<TFVzajomZapocRozpis*>(&dlg);
        ASSERT_NE(d, nullptr);
        d->Edit_Cislo->setText(QStringLiteral("0000000005"));
        d->Edit_Ico->setText(QStringLiteral("1234"));
        nasledujuciDoklad("20", "5");
        d->BitBtn_PridatPoh->click();
        nasledujuciDoklad("15", "5");
        d->BitBtn_PridatZav->click();
        ulozit(*d);
    });
    vybrana = 11;
    f.BitBtn_Pridat->click();
    EXPECT_EQ(stlpec(f, "Cislo").size(), 5);
    EXPECT_EQ(f.currentValue(QStringLiteral("Cislo")).toString(), QStringLiteral("0000000005"));
    EXPECT_EQ(f.currentValue(QStringLiteral("Nazov")).toString(), QStringLiteral("Alfa O'Neil s.r.o."));
    EXPECT_EQ(f.currentValue(QStringLiteral("SumPoh")).toString(), QStringLiteral("5.00"));
}

// An edit refreshes that offset's row; the editor gets the row's values.
TEST_F(VzajomZapocTest, EditRefreshesTheRow)
{
    naplnit();
    // Its payables equal its receivables, or it would not save.
    riadok(3, 1, 20, 50, "0000000015", 1250);
    db.exec(QStringLiteral("UPDATE tbVzajomZapoc SET SumZav = 1250 WHERE ID = 1"));
    TFVzajomZapoc f;
    ASSERT_TRUE(f.locate(QStringLiteral("Id"), 1));
    testsupport::answerDialog([](QDialog& dlg) {
        auto* d = qobject_cast<TFVzajomZapocRozpis*>(&dlg);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Edit_Cislo->text(), QStringLiteral("0000000001"));
        EXPECT_EQ(d->Edit_CelkomPoh->text(), QStringLiteral("1250.00"));
        EXPECT_EQ(d->Edit_Nazov->text(), QStringLiteral("Alfa O'Neil s.r.o."));
        d->Edit_Cislo->setText(QStringLiteral("0000000011"));
        ulozit(*d);
    });
    f.BitBtn_Edit->click();
    EXPECT_EQ(stlpec(f, "Cislo"), (QStringList{"0000000002", "0000000003", "0000000011"}));
    EXPECT_EQ(f.currentValue(QStringLiteral("Id")).toInt(), 1);
    EXPECT_EQ(f.currentValue(QStringLiteral("SumPoh")).toString(), QStringLiteral("1250.00"));
}

// Deleting an offset deletes its lines with it.
TEST_F(VzajomZapocTest, DeletingAnOffsetDeletesItsLines)
{
    naplnit();
    TFVzajomZapoc f;
    ASSERT_TRUE(f.locate(QStringLiteral("Id"), 1));
    db.messages().service().pushAnswer(ui::Answer::Yes);
    f.BitBtn_Vymazat->click();
    EXPECT_EQ(stlpec(f, "Cislo"), (QStringList{"0000000002", "0000000003"}));
    EXPECT_EQ(pocet(QStringLiteral("SELECT COUNT(*) FROM tbVzajomZapocRozpis WHERE VzajomZapoc_FK_PK = 1")), 0);
    EXPECT_EQ(pocet(QStringLiteral("SELECT COUNT(*) FROM tbVzajomZapocRozpis")), 1);
}

// Two offsets of one pair (50.00 and 30.00) and one bank entry of 80.00
// posting both: the entry carries the first one's mark, and what it posts
// beyond counts towards the second. Deleting the first would leave the
// entry a set-off of its own beside the second's 30.00, 110.00 against
// 80.00: it is refused, naming the entry, and nothing changes. Once the
// entry is gone the offset goes; the second, which no entry carries, goes
// at once.
TEST_F(VzajomZapocTest, AnOffsetTheJournalPostsStaysUntilItsEntriesGo)
{
    db.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov) VALUES (21, '021', 'Banka')"));
    zapocet(1, "0000000001", 1, 50, 50);
    riadok(1, 1, 10, 51, "0000000015", 50);
    riadok(2, 1, 20, 50, "0000000015", 50);
    zapocet(2, "0000000002", 1, 30, 30);
    riadok(3, 2, 10, 51, "0000000015", 30);
    riadok(4, 2, 20, 50, "0000000015", 30);
    db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, DatStr, FaktKnih, Fakt_FK,"
                           " Pr_FaktKnih, Pr_Fakt_FK, Ciastka, CezKniha, OldYear)"
                           " VALUES (5, 21, 7, '2024-03-10', '10.03.2024', 50, 20, 51, 10, 80, 0, 0)"));
    ASSERT_EQ(pocet(QStringLiteral("SELECT VzajomZapoc_FK FROM tbUctovDennik WHERE ID = 5")), 1);
    const auto stav = [this] {
        return db.value(QStringLiteral("SELECT (SELECT group_concat(ID) FROM tbVzajomZapoc) || '/'"
                                       " || (SELECT count(*) FROM tbVzajomZapocRozpis) || '/'"
                                       " || (SELECT ifnull(group_concat(VzajomZapoc_FK), '-') FROM tbUctovDennik)"))
            .toString();
    };
    TFVzajomZapoc f;
    ASSERT_TRUE(f.locate(QStringLiteral("Id"), 1));
    db.takeShown();
    db.messages().service().pushAnswer(ui::Answer::Yes);
    f.BitBtn_Vymazat->click();
    EXPECT_EQ(kody(true), QStringList{QStringLiteral(
                              "027 Zmazanie nebolo úspešné!! Vzájomný zápočet č. 0000000001 je zaúčtovaný v účtovnom"
                              " denníku: denník 021 zápis 7 z 10.03.2024 (80.00). Najprv tieto zápisy opravte alebo"
                              " vymažte.")});
    EXPECT_EQ(stav(), QStringLiteral("1,2/4/1"));
    EXPECT_EQ(stlpec(f, "Cislo"), (QStringList{"0000000001", "0000000002"}));

    // The second offset no entry carries.
    ASSERT_TRUE(f.locate(QStringLiteral("Id"), 2));
    db.messages().service().pushAnswer(ui::Answer::Yes);
    f.BitBtn_Vymazat->click();
    EXPECT_EQ(kody(), QStringList());
    EXPECT_EQ(stav(), QStringLiteral("1/2/1"));

    db.exec(QStringLiteral("DELETE FROM tbUctovDennik WHERE ID = 5"));
    ASSERT_TRUE(f.locate(QStringLiteral("Id"), 1));
    db.messages().service().pushAnswer(ui::Answer::Yes);
    f.BitBtn_Vymazat->click();
    EXPECT_EQ(kody(), QStringList());
    EXPECT_EQ(stlpec(f, "Cislo"), QStringList());
    EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM tbVzajomZapocRozpis")), 0);
}

// "Tlač" hands the print dialog the report key, its caption and the offset's ID.
TEST_F(VzajomZapocTest, TlacPrintsTheCurrentOffset)
{
    naplnit();
    TFVzajomZapoc f;
    EXPECT_FALSE(f.SpeedButton_Tlac->isEnabled());
    QStringList argumenty;
    f.setTlacDohody([&argumenty](QWidget*, const QStringList& args) { argumenty = args; });
    ASSERT_TRUE(f.SpeedButton_Tlac->isEnabled());
    ASSERT_TRUE(f.locate(QStringLiteral("Id"), 3));
    f.SpeedButton_Tlac->click();
    EXPECT_EQ(argumenty, (QStringList{"DohodaVzajZapoc", "Dohoda o vzájomnom zápočte", "", "3"}));
}

// The fifteen widths go to the list's INI file when it closes, and its work
// table goes with it.
TEST_F(VzajomZapocTest, WidthsAreKept)
{
    naplnit();
    const QString subor = db.folder().filePath(QStringLiteral("INI/TbVzajomZapocColmunwidth.ini"));
    {
        TFVzajomZapoc f;
        f.grid()->setColumnWidth(4, 333);
        testsupport::answerDialog([](QDialog& d) {
            auto* form = d.findChild<TFVzajomZapoc*>();
            ASSERT_NE(form, nullptr);
            form->closeForm();
        });
        f.execModal(nullptr);
    }
    const ini::IniFile sirky(subor);
    EXPECT_EQ(sirky.readInteger(QStringLiteral("col4"), QStringLiteral("Value")), 333);
    EXPECT_GT(sirky.readInteger(QStringLiteral("col14"), QStringLiteral("Value")), 0);
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM temp.sqlite_master WHERE name = ?"),
                       {QStringLiteral("#TempVzajomZapoc")})
                  .toInt(),
              0);
}

// What a line may take: the open invoices of the book and partner, those
// set off whole in another offset left out; a file without the record of
// which entry posts which offset refuses to judge, with the reason.
TEST_F(VzajomZapocTest, TheInvoicesALineMayTakeOrWhyTheyCannotBeJudged)
{
    zapocet(5, "0000000005", 1);
    riadok(1, 5, 11, 51, "0000000020", 200);
    EXPECT_EQ(vzajomzapocet::otvoreneFaktury(db.conn(), 51, 1, 0), (QList<int>{10, 12}));
    EXPECT_EQ(vzajomzapocet::otvoreneFaktury(db.conn(), 51, 1, 5), (QList<int>{10, 11, 12}));
    EXPECT_EQ(vzajomzapocet::otvoreneFaktury(db.conn(), 51, 0, 0), (QList<int>{10, 12}));
    EXPECT_EQ(vzajomzapocet::otvoreneFaktury(db.conn(), 51, 2, 0), QList<int>());
    starsiSubor();
    for (int partner : {1, 0}) {
        try {
            vzajomzapocet::otvoreneFaktury(db.conn(), 51, partner, 0);
            ADD_FAILURE() << "judged without the record, partner " << partner;
        } catch (const platform::PlainException& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Zápočty sa teraz nedajú posúdiť"))) << e.message().toStdString();
        }
    }
}

// A file whose start-up could not record yet which entry posts which offset,
// because another user was writing: the offsets do not open, the user is
// told why; once the other user is done they get the record and open.
TEST_F(VzajomZapocTest, AnOlderFileGetsItsRecordWhenTheOffsetsOpen)
{
    starsiSubor();
    db.exec(QStringLiteral("PRAGMA busy_timeout = 50"));
    {
        db::Connection iny(db.conn().path());
        iny.exec(QStringLiteral("BEGIN IMMEDIATE"));
        TFVzajomZapoc f;
        EXPECT_EQ(f.execModal(nullptr), int(QDialog::Rejected));
        const QStringList shown = db.takeShown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().startsWith(QStringLiteral("warning: Vzájomné zápočty sa teraz nedajú otvoriť: súbor"
                                                            " roka práve zapisuje iný používateľ")))
            << shown.first().toStdString();
        EXPECT_FALSE(maZnacky());
        iny.exec(QStringLiteral("ROLLBACK"));
    }
    db.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(db::Connection::busyTimeoutMs()));
    EXPECT_TRUE(vzajomzapocet::pripravitSubor(db.conn()));
    EXPECT_TRUE(maZnacky());
    EXPECT_EQ(vzajomzapocet::neupravenySubor(db.conn()), std::nullopt);
}

} // namespace
