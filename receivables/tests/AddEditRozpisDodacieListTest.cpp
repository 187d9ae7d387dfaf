// The delivery-note editor: the header checks, the partner by IČO, a note
// made from an issued invoice, the goods lines against their snapshot and
// the save as one transaction.
#include "DodacieListTestSupport.h"

#include "ListForm.h"
#include "MessageService.h"
#include "SecondUser.h"
#include "WorkTableModel.h"

#include <QApplication>
#include <QValidator>

#include <memory>

namespace {

using dodacie::err;

class AddEditRozpisDodacieListTest : public dodacie::DodacieTest {
protected:
    std::unique_ptr<TFFAddEditRozpisDodacieList> nova()
    {
        auto d = std::make_unique<TFFAddEditRozpisDodacieList>();
        d->add(QStringLiteral("0"), QStringLiteral("-1"));
        // A number, so that the fields can be left in any order.
        d->Edit_Cislo->setText(QStringLiteral("DL-N"));
        testsupport::showActive(d.get());
        return d;
    }
    std::unique_ptr<TFFAddEditRozpisDodacieList> existujuca(int id = 1)
    {
        const QVariantMap r = db.rows(QStringLiteral("SELECT * FROM tbDodacList WHERE ID = ?"), {id}).value(0);
        auto d = std::make_unique<TFFAddEditRozpisDodacieList>();
        d->edit(QString::number(id), r["ObchPartn_FK"].toString(), r["Cislo"].toString(), r["DatStr"].toString(),
                r["ZakazCislo"].toString());
        testsupport::showActive(d.get());
        return d;
    }
    // The lines of the database: "ID FK Kod Nazov", by ID.
    QStringList riadkyDb()
    {
        QStringList out;
        for (const QVariantMap& r :
             db.rows(QStringLiteral("SELECT ID, DodacList_FK_PK, KodTovaru, Nazov FROM tbDodacListRozpis ORDER BY ID")))
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(r["ID"].toString(), r["DodacList_FK_PK"].toString(), r["KodTovaru"].toString(),
                            r["Nazov"].toString());
        return out;
    }
    static QStringList grid(TFFAddEditRozpisDodacieList& d, const char* field)
    {
        return testsupport::columnTexts(d.DBGrid_RozpisFaktur, QLatin1String(field));
    }
    // Makes the grid's row with this name current.
    static void vybrat(TFFAddEditRozpisDodacieList& d, const char* nazov)
    {
        auto* m = qobject_cast<ui::WorkTableModel*>(d.DBGrid_RozpisFaktur->model());
        const int row = m->locateValue(QStringLiteral("Nazov"), QString::fromUtf8(nazov));
        ASSERT_GE(row, 0) << nazov;
        d.DBGrid_RozpisFaktur->setCurrentIndex(m->index(row, 2));
    }
    // The next goods-line editor changes the name and saves.
    static void zmenitNazov(TFFAddEditRozpisDodacieList& d, const char* riadok, const char* novy)
    {
        vybrat(d, riadok);
        const QString nazov = QString::fromUtf8(novy);
        testsupport::answerDialog([nazov](QDialog& dlg) {
            auto* e = qobject_cast<TFAddEditRozpisTovarDodaciList*>(&dlg);
            ASSERT_NE(e, nullptr);
            e->Edit_Nazov->setText(nazov);
            e->BitBtn_Ulozit->setEnabled(true);
            e->BitBtn_Ulozit->setFocus();
            e->requestClose(true);
        });
        d.editPoh();
    }
};

// ---- header checks ------------------------------------------------------------------------------

struct Hlavicka {
    const char* name;
    const char* field;
    const char* typed;
    const char* shown;   // the text afterwards ("" with an error)
    const char* code;    // the error box's code, "" for none
};

class HlavickaTest : public AddEditRozpisDodacieListTest, public ::testing::WithParamInterface<Hlavicka> {};

TEST_P(HlavickaTest, ALeftFieldIsCheckedAndCompleted)
{
    const Hlavicka& h = GetParam();
    dodaciList(1, "DL-1", 1, "01.03.2024");
    dodaciList(2, "DL-2", 2, "02.03.2024");
    auto d = existujuca(1);
    db.takeShown();
    auto* edit = d->findChild<QLineEdit*>(QLatin1String(h.field));
    ASSERT_NE(edit, nullptr);
    testsupport::leaveEdit(edit, QString::fromUtf8(h.typed), d->BitBtn_PridatPoh);
    EXPECT_EQ(kody(), *h.code ? QStringList{QLatin1String(h.code)} : QStringList());
    if (!*h.code)
        EXPECT_EQ(edit->text(), QString::fromUtf8(h.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Polia, HlavickaTest,
    ::testing::Values(Hlavicka{"DayCompletedInTheMonth", "Edit_DatumVystav", "5", "05.03.2024", ""},
                      Hlavicka{"DayAndMonthWithAComma", "Edit_DatumVystav", "5,3", "05.03.2024", ""},
                      Hlavicka{"EmptyDateIsToday", "Edit_DatumVystav", "", "14.03.2024", ""},
                      Hlavicka{"ImpossibleDate", "Edit_DatumVystav", "31.02.2024", "", "004"},
                      Hlavicka{"OwnNumber", "Edit_Cislo", "DL-1", "DL-1", ""},
                      Hlavicka{"AnotherNotesNumber", "Edit_Cislo", "DL-2", "", "015"},
                      Hlavicka{"NoNumber", "Edit_Cislo", "  ", "", "001"},
                      Hlavicka{"NumberWithAnApostrophe", "Edit_Cislo", "DL-O'3", "DL-O'3", ""},
                      Hlavicka{"CustomerNumberPadded", "Edit_ZakCislo", "7", "0007", ""},
                      Hlavicka{"NoCustomerNumber", "Edit_ZakCislo", "", "", "001"},
                      Hlavicka{"IcoPadded", "Edit_Ico", "1234", "00001234", ""},
                      Hlavicka{"UnknownIco", "Edit_Ico", "99", "", "026"}),
    [](const auto& info) { return std::string(info.param.name); });

// The date's error box names today's date.
TEST_F(AddEditRozpisDodacieListTest, AnImpossibleDateIsRefusedWithToday)
{
    auto d = nova();
    testsupport::leaveEdit(d->Edit_DatumVystav, QStringLiteral("31.02.2024"), d->Edit_ZakCislo);
    EXPECT_EQ(kody(true), QStringList{QStringLiteral("004 Dátum: ") + err(4) + QStringLiteral("14.03.2024")});
}

// Letters are refused as they are typed into the customer number and the IČO.
TEST_F(AddEditRozpisDodacieListTest, LettersAreRefusedInNumbers)
{
    auto d = nova();
    for (QLineEdit* e : {static_cast<QLineEdit*>(d->Edit_ZakCislo), static_cast<QLineEdit*>(d->Edit_Ico)}) {
        QString text = QStringLiteral("1a");
        int pos = 2;
        ASSERT_NE(e->validator(), nullptr);
        EXPECT_EQ(e->validator()->validate(text, pos), QValidator::Invalid) << e->objectName().toStdString();
    }
}

// The partner follows the IČO, and the goods panel is open only with a partner.
TEST_F(AddEditRozpisDodacieListTest, TheGoodsPanelFollowsTheIco)
{
    auto d = nova();
    EXPECT_FALSE(d->Panel_RozpisPoh->isEnabled());
    testsupport::leaveEdit(d->Edit_Ico, QStringLiteral("1234"), d->Edit_Cislo);
    EXPECT_EQ(d->Edit_Ico->text(), QStringLiteral("00001234"));
    EXPECT_EQ(d->Edit_Nazov->text(), QStringLiteral("Alfa O'Neil s.r.o."));
    EXPECT_EQ(d->Edit_Obec->text(), QStringLiteral("Žilina"));
    EXPECT_TRUE(d->Panel_RozpisPoh->isEnabled());
    testsupport::leaveEdit(d->Edit_Ico, QStringLiteral("11111111"), d->Edit_Cislo);
    EXPECT_EQ(d->Edit_Nazov->text(), QStringLiteral("abeceda a.s."));
    EXPECT_TRUE(d->Panel_RozpisPoh->isEnabled());
    testsupport::leaveEdit(d->Edit_Ico, QStringLiteral("99999999"), d->Edit_Cislo);
    EXPECT_EQ(kody(), QStringList{QStringLiteral("026")});
    EXPECT_EQ(d->Edit_Nazov->text(), QString());
    EXPECT_FALSE(d->Panel_RozpisPoh->isEnabled());
}

// A note without lines is not saved.
TEST_F(AddEditRozpisDodacieListTest, ANoteWithoutLinesIsRefused)
{
    auto d = nova();
    vyplnitHlavicku(*d);
    EXPECT_FALSE(ulozit(*d));
    EXPECT_EQ(kody(true), QStringList{QStringLiteral("001 Rozpis: ") + err(1) + QStringLiteral("!!")});
    EXPECT_EQ(pocet("tbDodacList"), 0);
}

// ---- from an issued invoice -----------------------------------------------------------------------

TEST_F(AddEditRozpisDodacieListTest, ANoteFromAnInvoiceTakesItsPartnerAndItems)
{
    faktura();
    TFFAddEditRozpisDodacieList d;
    d.vystavitZvyslejFakturi(QStringLiteral("0"), QStringLiteral("10"));
    EXPECT_EQ(d.Edit_Nazov->text(), QStringLiteral("Alfa O'Neil s.r.o."));
    EXPECT_EQ(d.Edit_Ico->text(), QStringLiteral("00001234"));
    EXPECT_EQ(d.Edit_Cislo->text(), QString());
    EXPECT_EQ(d.Edit_DatumVystav->text(), QString());
    EXPECT_TRUE(d.Panel_RozpisPoh->isEnabled());
    // In the order of the items' IDs, whatever the grid shows first.
    QStringList riadky;
    for (const QVariantMap& r : db.rows(QStringLiteral(
             "SELECT * FROM \"#TempTbDodacieListRozpisAdsTableName\" ORDER BY ID DESC")))
        riadky << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                      .arg(r["KodTovaru"].toString(), r["Nazov"].toString(), r["Pocet"].toString(),
                           r["MernJedn"].toString(), r["JednotkovaCena"].toString(), r["SadzbaDPH"].toString(),
                           r["SumaDPH"].toString());
    EXPECT_EQ(riadky, (QStringList{"00 Matice 10 ks 0.25 20 0.5", "00 Podložky 2.5 ks 1 10 0.25",
                                   "00 Skrutky 3 ks 0.5 20 0.3"}));
    d.Timer_ChangedRecordTimer();
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
    EXPECT_TRUE(d.BitBtn_EditPoh->isEnabled());
}

// The first of the two special organisations keeps the item's kind as the code.
TEST_F(AddEditRozpisDodacieListTest, TheFirstSpecialOrganisationTakesTheKindAsTheCode)
{
    faktura();
    CGlobalVar::instance().setTxtIco(QStringLiteral("50417293"));
    TFFAddEditRozpisDodacieList d;
    d.vystavitZvyslejFakturi(QStringLiteral("0"), QStringLiteral("10"));
    EXPECT_EQ(grid(d, "KodTovaru"), (QStringList{"MA-1", "PO-2", "SK-3"}));
}

// An invoice that is not there opens an empty note.
TEST_F(AddEditRozpisDodacieListTest, AMissingInvoiceGivesAnEmptyNote)
{
    TFFAddEditRozpisDodacieList d;
    d.vystavitZvyslejFakturi(QStringLiteral("0"), QStringLiteral("77"));
    EXPECT_EQ(d.Edit_Nazov->text(), QString());
    EXPECT_EQ(grid(d, "Nazov"), QStringList());
    EXPECT_FALSE(d.Panel_RozpisPoh->isEnabled());
}

// ---- saving ---------------------------------------------------------------------------------------------

// The first note gets ID 1 and its lines are stored under it.
TEST_F(AddEditRozpisDodacieListTest, TheFirstNoteGetsIdOneWithItsLines)
{
    auto d = nova();
    vyplnitHlavicku(*d, "DL-O'1");
    pridatRiadok(*d, {"K1", "Klinec", "3", "0.1", "20"});
    pridatRiadok(*d, {"K2", "Skoba", "1"});
    EXPECT_EQ(grid(*d, "Nazov"), (QStringList{"Klinec", "Skoba"}));
    EXPECT_EQ(pocet("tbDodacListRozpis"), 0);
    ASSERT_TRUE(ulozit(*d)) << db.takeShown().join('|').toStdString();
    EXPECT_TRUE(TFFAddEditRozpisDodacieList::getUlozil());
    EXPECT_EQ(TFFAddEditRozpisDodacieList::getUlozeneID(), 1);
    const QVariantMap h = db.rows(QStringLiteral("SELECT * FROM tbDodacList")).value(0);
    EXPECT_EQ(h["ID"].toInt(), 1);
    EXPECT_EQ(h["Cislo"].toString(), QStringLiteral("DL-O'1"));
    EXPECT_EQ(h["ObchPartn_FK"].toInt(), 1);
    EXPECT_EQ(h["Datum"].toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(h["DatStr"].toString(), QStringLiteral("05.03.2024"));
    EXPECT_EQ(h["ZakazCislo"].toString(), QStringLiteral("0007"));
    EXPECT_EQ(riadkyDb(), (QStringList{"1 1 K1 Klinec", "2 1 K2 Skoba"}));
}

// Another user saves a note of the same number while this save waits for
// the write lock: refused with the duplicate message, which names the next
// free number; nothing is written, the lines stay in the editor, and one
// more "Uložiť" saves under the number proposed.
TEST_F(AddEditRozpisDodacieListTest, ANumberAnotherUserSavedMeanwhileIsRefusedAndTheNextOneProposed)
{
    auto d = nova();
    vyplnitHlavicku(*d, "DL-7");
    pridatRiadok(*d, {"K1", "Klinec", "3"});
    db.takeShown();
    {
        testsupport::SecondUser iny(db.conn(), [](db::Connection& c) {
            c.exec(QStringLiteral("INSERT INTO tbDodacList (ID, Cislo, ObchPartn_FK) VALUES (50, 'DL-7', 2)"));
        });
        EXPECT_FALSE(ulozit(*d));
        EXPECT_TRUE(iny.saved());
    }
    EXPECT_EQ(kody(true), QStringList{QStringLiteral("015 Číslo: ") + err(15)
                                      + QStringLiteral("!! Toto číslo medzitým uložil iný používateľ. Ďalšie voľné"
                                                       " číslo je DL-8; je navrhnuté, stačí znova uložiť.")});
    EXPECT_EQ(d->Edit_Cislo->text(), QStringLiteral("DL-8"));
    EXPECT_EQ(pocet("tbDodacList"), 1);
    EXPECT_EQ(pocet("tbDodacListRozpis"), 0);
    EXPECT_EQ(grid(*d, "Nazov"), QStringList{"Klinec"});
    ASSERT_TRUE(ulozit(*d)) << db.takeShown().join('|').toStdString();
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(Cislo, ' ') FROM (SELECT Cislo FROM tbDodacList ORDER BY ID)"))
                  .toString(),
              QStringLiteral("DL-7 DL-8"));
    EXPECT_EQ(riadkyDb(), QStringList{"1 51 K1 Klinec"});
}

// Leaving without saving writes nothing, whether nothing changed or No was said.
TEST_F(AddEditRozpisDodacieListTest, KoniecAndNoWriteNothing)
{
    {
        TFFAddEditRozpisDodacieList d;
        d.add(QStringLiteral("0"), QStringLiteral("-1"));
        EXPECT_TRUE(koniec(d));
        EXPECT_EQ(db.takeShownKinds(), QStringList());
    }
    {
        auto d = nova();
        vyplnitHlavicku(*d);
        pridatRiadok(*d, {"K1", "Klinec", "3"});
        EXPECT_FALSE(koniec(*d, ui::Answer::Abort));
        EXPECT_TRUE(koniec(*d, ui::Answer::No));
        EXPECT_FALSE(TFFAddEditRozpisDodacieList::getUlozil());
    }
    EXPECT_EQ(pocet("tbDodacList"), 0);
    EXPECT_EQ(pocet("tbDodacListRozpis"), 0);
}

// A line removed in the editor leaves the database only when the note is saved.
TEST_F(AddEditRozpisDodacieListTest, ARemovedLineLeavesTheDatabaseAtTheSave)
{
    dodaciList(1, "DL-1", 1, "01.03.2024");
    riadok(1, 1, "A", "Prvý");
    riadok(2, 1, "B", "Druhý");
    auto d = existujuca(1);
    vybrat(*d, "Prvý");
    db.messages().service().pushAnswer(ui::Answer::Yes);
    d->vymazatPoh();
    EXPECT_EQ(grid(*d, "Nazov"), QStringList{"Druhý"});
    EXPECT_EQ(riadkyDb(), (QStringList{"1 1 A Prvý", "2 1 B Druhý"}));
    d->Timer_ChangedRecordTimer();
    EXPECT_TRUE(d->BitBtn_Ulozit->isEnabled());
    pridatRiadok(*d, {"C", "Tretí", "1"});
    ASSERT_TRUE(ulozit(*d)) << db.takeShown().join('|').toStdString();
    EXPECT_EQ(riadkyDb(), (QStringList{"2 1 B Druhý", "3 1 C Tretí"}));
}

// A line that cannot be written leaves the database as it was and the
// editor open; mended, the same editor saves.
TEST_F(AddEditRozpisDodacieListTest, AFailingLineWriteLeavesTheDatabaseAsItWas)
{
    db.exec(QStringLiteral("CREATE TEMP TRIGGER zlyhanie BEFORE INSERT ON main.tbDodacListRozpis"
                           " WHEN NEW.Nazov = 'Skoba' BEGIN SELECT RAISE(ABORT, 'disk plný'); END"));
    auto d = nova();
    vyplnitHlavicku(*d);
    pridatRiadok(*d, {"K1", "Klinec", "3"});
    pridatRiadok(*d, {"K2", "Skoba", "1"});
    db.takeShown();
    EXPECT_FALSE(ulozit(*d));
    const QStringList boxy = kody();
    EXPECT_EQ(boxy, QStringList{QStringLiteral("???")});
    EXPECT_FALSE(TFFAddEditRozpisDodacieList::getUlozil());
    EXPECT_EQ(pocet("tbDodacList"), 0);
    EXPECT_EQ(pocet("tbDodacListRozpis"), 0);

    db.exec(QStringLiteral("DROP TRIGGER temp.zlyhanie"));
    ASSERT_TRUE(ulozit(*d));
    EXPECT_EQ(riadkyDb(), (QStringList{"1 1 K1 Klinec", "2 1 K2 Skoba"}));
}

// Every line counts: change A, then change B and back, and the note is
// still changed by A.
TEST_F(AddEditRozpisDodacieListTest, AChangeOfAnyLineCountsNotOnlyTheCurrentOne)
{
    dodaciList(1, "DL-1", 1, "01.03.2024");
    riadok(1, 1, "A", "Prvý");
    riadok(2, 1, "B", "Druhý");
    auto d = existujuca(1);
    d->Timer_ChangedRecordTimer();
    EXPECT_FALSE(d->BitBtn_Ulozit->isEnabled());
    zmenitNazov(*d, "Prvý", "Prvý iný");
    zmenitNazov(*d, "Druhý", "Druhý iný");
    zmenitNazov(*d, "Druhý iný", "Druhý");
    EXPECT_TRUE(d->rozpisDodacieListChanged());
    d->Timer_ChangedRecordTimer();
    EXPECT_TRUE(d->BitBtn_Ulozit->isEnabled());
    // And back again: nothing is changed any more.
    zmenitNazov(*d, "Prvý iný", "Prvý");
    d->Timer_ChangedRecordTimer();
    EXPECT_FALSE(d->BitBtn_Ulozit->isEnabled());
}

// In the goods group P adds a line, E edits the current one and V removes it.
TEST_F(AddEditRozpisDodacieListTest, PEAndVWorkTheGoodsButtons)
{
    dodaciList(1, "DL-1", 1, "01.03.2024");
    riadok(1, 1, "A", "Prvý");
    auto d = existujuca(1);
    nasledujuciRiadok({"B", "Druhý", "1"});
    testsupport::pressKey(d->BitBtn_PridatPoh, Qt::Key_P);
    EXPECT_EQ(grid(*d, "Nazov"), (QStringList{"Prvý", "Druhý"}));
    vybrat(*d, "Prvý");
    testsupport::answerDialog([](QDialog& dlg) {
        auto* e = qobject_cast<TFAddEditRozpisTovarDodaciList*>(&dlg);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Edit_Nazov->text(), QStringLiteral("Prvý"));
        e->requestClose(false);
    });
    testsupport::pressKey(d->BitBtn_EditPoh, Qt::Key_E);
    db.messages().service().pushAnswer(ui::Answer::Yes);
    testsupport::pressKey(d->BitBtn_EditPoh, Qt::Key_V);
    EXPECT_EQ(grid(*d, "Nazov"), QStringList{"Druhý"});
}

// An existing note keeps its ID; its changed lines are rewritten.
TEST_F(AddEditRozpisDodacieListTest, AnEditedNoteKeepsItsId)
{
    dodaciList(4, "DL-4", 1, "01.03.2024");
    riadok(7, 4, "A", "Prvý");
    auto d = existujuca(4);
    EXPECT_EQ(d->Edit_Nazov->text(), QStringLiteral("Alfa O'Neil s.r.o."));
    EXPECT_TRUE(d->Panel_RozpisPoh->isEnabled());
    d->Edit_Ico->setText(QStringLiteral("22222222"));
    zmenitNazov(*d, "Prvý", "Prvý O'Brien");
    ASSERT_TRUE(ulozit(*d)) << db.takeShown().join('|').toStdString();
    EXPECT_EQ(TFFAddEditRozpisDodacieList::getUlozeneID(), 4);
    EXPECT_EQ(db.value(QStringLiteral("SELECT ObchPartn_FK FROM tbDodacList WHERE ID = 4")).toInt(), 3);
    EXPECT_EQ(pocet("tbDodacList"), 1);
    EXPECT_EQ(riadkyDb(), QStringList{"7 4 A Prvý O'Brien"});
}

} // namespace
