// The list of delivery notes: the grid and its orders, search and filter,
// new notes (empty or from an issued invoice), edits, deletes and "Tlač".
#include "DodacieList.h"

#include "DodacieListTestSupport.h"

#include "IniFile.h"
#include "MessageService.h"
#include "WorkTableModel.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QDir>
#include <QLabel>

#include <memory>

namespace {

// Builds on the shared fixture, whose SetUp has already stored partners 1 to 4; the partner
// numbers used below refer to those rows. The helpers read the list through its grid and its table
// of orders, and prepare the note editor that the list opens.
class DodacieListTest : public dodacie::DodacieTest {
protected:
    // Each sort order gives the four notes a different sequence, so a test can tell which order is
    // in force: by number 1, 2, 3, 4, by date 1, 3, 4, 2 and by ZakazCislo 2, 3, 1, 4. Note 1 has
    // two lines, note 2 has one, notes 3 and 4 have none.
    void naplnit()
    {
        dodaciList(1, "DL-1", 1, "10.01.2024", "0003");
        dodaciList(2, "DL-2", 2, "05.03.2024", "0001");
        dodaciList(3, "DL-3", 3, "20.02.2024", "0002");
        dodaciList(4, "DL-4", 4, "29.02.2024", "0004");
        riadok(1, 1, "A", "Prvý");
        riadok(2, 1, "B", "Druhý");
        riadok(3, 2, "C", "Tretí");
    }
    static QStringList stlpec(TFDodacieList& f, const char* field)
    {
        return testsupport::columnTexts(f.grid(), QLatin1String(field));
    }
    // Looks an order up by its tag, so the tests do not depend on its position in the list. An
    // unknown tag gives -1, which the callers pass on to chooseOrder unchecked, so the tag must
    // exist.
    static int poradie(TFDodacieList& f, const char* tag)
    {
        for (int i = 0; i < f.orders().size(); ++i)
            if (f.orders()[i].tag == QLatin1String(tag))
                return i;
        return -1;
    }
    // The next note editor gets a header and one line and saves.
    void nasledujucaPoznamka(const char* cislo, bool ulozit = true)
    {
        // This only prepares the answer; the editor opens later, when the test triggers the
        // action, so the call has to come first. The handler keeps the pointer cislo and not a
        // copy of the text, so pass a string that outlives the dialog, such as a literal.
        testsupport::answerDialog([this, cislo, ulozit](QDialog& dlg) {
            auto* d = qobject_cast<TFFAddEditRozpisDodacieList*>(&dlg);
            // A failed ASSERT leaves this handler and not the whole test, so the checks after the
            // dialog still run.
            ASSERT_NE(d, nullptr);
            // An empty Ico means a blank note, which needs the whole header. A note made from an
            // invoice already has its partner, so that field is left as it came and the remaining
            // three are typed in.
            if (d->Edit_Ico->text().isEmpty())
                vyplnitHlavicku(*d, cislo);
            else {
                d->Edit_Cislo->setText(QString::fromUtf8(cislo));
                d->Edit_DatumVystav->setText(QStringLiteral("12.03.2024"));
                d->Edit_ZakCislo->setText(QStringLiteral("9"));
            }
            pridatRiadok(*d, {"N1", "Nový tovar", "1"});
            // The captured flag ulozit hides the method of the same name, hence the qualified
            // call.
            if (ulozit)
                dodacie::DodacieTest::ulozit(*d);
            else
                koniec(*d, ui::Answer::No);
        });
    }
};

// An empty year: an empty grid and only "Pridať".
TEST_F(DodacieListTest, AnEmptyListOffersOnlyPridat)
{
    TFDodacieList f;
    // A print handler is set so that the print button can be off for one reason here, the missing
    // row. Without a handler it is off even when there are rows, as TlacPrintsTheCurrentNote
    // shows.
    f.setTlacDodacieho([](QWidget*, const QStringList&) {});
    EXPECT_EQ(f.objectName(), QStringLiteral("FDodacieList"));
    EXPECT_EQ(f.grid()->objectName(), QStringLiteral("DBGrid_tbDodaciList"));
    EXPECT_FALSE(f.hasRows());
    EXPECT_TRUE(f.BitBtn_Pridat->isEnabled());
    for (QPushButton* b : {f.BitBtn_Edit, f.BitBtn_Vymazat, f.SpeedButton_Tlac, f.Button_Prisposobit})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

// The notes with their partners, by number at first; the two keys hidden.
TEST_F(DodacieListTest, TheListShowsTheNotesWithTheirPartners)
{
    naplnit();
    TFDodacieList f;
    EXPECT_EQ(stlpec(f, "Cislo"), (QStringList{"DL-1", "DL-2", "DL-3", "DL-4"}));
    EXPECT_EQ(stlpec(f, "Nazov"), (QStringList{"Alfa O'Neil s.r.o.", "abeceda a.s.", "ABC Obchod", "Zeta"}));
    EXPECT_EQ(stlpec(f, "Datum"), (QStringList{"10.01.2024", "05.03.2024", "20.02.2024", "29.02.2024"}));
    // DatumInt is hidden besides the two keys; the date the user sees is the text in Datum.
    for (const char* skryty : {"Id", "ObchPartn_FK", "DatumInt"})
        EXPECT_TRUE(f.grid()->isColumnHidden(f.model()->fieldIndex(QLatin1String(skryty)))) << skryty;
    EXPECT_TRUE(f.Edit_Hladanie->parentWidget()->isHidden());
    EXPECT_TRUE(f.Edit_Filter->parentWidget()->isHidden());
}

// "Dátum vystav." orders by the date, not by its text.
TEST_F(DodacieListTest, DatesAreInDateOrder)
{
    naplnit();
    TFDodacieList f;
    f.chooseOrder(poradie(f, "Datum"));
    // Sorted as text, 05.03.2024 would come first; by date it is the last.
    EXPECT_EQ(stlpec(f, "Datum"), (QStringList{"10.01.2024", "20.02.2024", "29.02.2024", "05.03.2024"}));
    // The beginning of a date is enough: 29.02 stops at 29.02.2024, the row of DL-4.
    EXPECT_TRUE(f.search(QStringLiteral("29.02")));
    EXPECT_EQ(f.currentValue(QStringLiteral("Cislo")).toString(), QStringLiteral("DL-4"));
}

// The filter of each order: upper-cased for names, as typed elsewhere; a
// letter under "Súp.číslo" neither filters nor searches.
TEST_F(DodacieListTest, TheFilterOfEachOrder)
{
    naplnit();
    struct Pripad {
        const char* tag;
        const char* text;
        QStringList cisla;
    };
    // A filter matches the beginning of the value. "ab" finds ABC Obchod and abeceda a.s. but not
    // Alfa, while under Dic "sk" and "SK" find different partners, sk2020 and SK2021. House number
    // 7 finds both 7 and 75. The expected numbers stand in the sequence of the chosen order, so
    // "000" lists the notes by ZakazCislo from 0001 to 0004.
    const Pripad pripady[] = {
        {"Nazov", "ab", {"DL-3", "DL-2"}},
        {"Nazov", "AB", {"DL-3", "DL-2"}},
        {"Dic", "sk", {"DL-2"}},
        {"Dic", "SK", {"DL-3"}},
        {"Ico", "1111", {"DL-2"}},
        {"Cislo", "dl-3", {"DL-3"}},
        {"ZakazCislo", "000", {"DL-2", "DL-3", "DL-1", "DL-4"}},
        {"SupisneCislo", "7", {"DL-2", "DL-3"}},
        {"Datum", "05.03", {"DL-2"}},
    };
    for (const Pripad& p : pripady) {
        // A new form for each case, so no order or filter is carried over from the case before.
        TFDodacieList f;
        // The order is chosen before the text is typed, because the filter works on the column of
        // the current order.
        f.chooseOrder(poradie(f, p.tag));
        f.showFilter();
        f.Edit_Filter->setText(QString::fromUtf8(p.text));
        EXPECT_EQ(stlpec(f, "Cislo"), p.cisla) << p.tag << " " << p.text;
    }
    TFDodacieList f;
    f.chooseOrder(poradie(f, "SupisneCislo"));
    f.showFilter();
    f.Edit_Filter->setText(QStringLiteral("7"));
    // With the letter added the rows of "7" stay: the grid neither empties nor goes back to all
    // four notes.
    f.Edit_Filter->setText(QStringLiteral("7a"));
    EXPECT_EQ(stlpec(f, "Cislo"), (QStringList{"DL-2", "DL-3"}));
    // The filter has to go before the search. DL-1 belongs to the partner with house number 12, a
    // row that the filter "7" had hidden.
    f.hideFilter();
    EXPECT_FALSE(f.search(QStringLiteral("a")));
    EXPECT_TRUE(f.search(QStringLiteral("12")));
    EXPECT_EQ(f.currentValue(QStringLiteral("Cislo")).toString(), QStringLiteral("DL-1"));
}

// A comma typed into the filter is entered as a full stop.
TEST_F(DodacieListTest, ACommaInTheFilterIsAFullStop)
{
    naplnit();
    TFDodacieList f;
    // A field gets the keyboard focus only in an active window, so the form is shown and activated
    // before setFocus.
    testsupport::showActive(&f);
    f.chooseOrder(poradie(f, "Datum"));
    f.showFilter();
    f.Edit_Filter->setText(QStringLiteral("05"));
    f.Edit_Filter->setFocus();
    // The comma must arrive as a key press: setText would put it into the field without passing
    // any key handling. sendEvent delivers it at once, so the text can be checked on the next
    // line.
    QKeyEvent ciarka(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
    QApplication::sendEvent(f.Edit_Filter, &ciarka);
    EXPECT_EQ(f.Edit_Filter->text(), QStringLiteral("05."));
}

// Column widths are read from their file and written back at the close.
TEST_F(DodacieListTest, WidthsAreKept)
{
    naplnit();
    const QString subor = db.folder().filePath(QStringLiteral("INI/TbDodacieListColmunwidth.ini"));
    {
        // The folder is created first, and the block ends the life of this IniFile before the form
        // opens the same path.
        QDir().mkpath(db.folder().filePath(QStringLiteral("INI")));
        ini::IniFile sirky(subor);
        sirky.writeInteger(QStringLiteral("col5"), QStringLiteral("Value"), 321);
    }
    {
        TFDodacieList f;
        EXPECT_EQ(f.grid()->columnWidth(5), 321);
        f.grid()->setColumnWidth(2, 97);
        // execModal places the form inside a dialog, so the handler looks for the form among the
        // dialog's children and closes it through closeForm, the step that writes the widths.
        testsupport::answerDialog([](QDialog& d) {
            auto* form = d.findChild<TFDodacieList*>();
            ASSERT_NE(form, nullptr);
            form->closeForm();
        });
        f.execModal(nullptr);
    }
    // Column 2 has the width set while the form was open, column 5 the one read from the file and
    // not touched since. Each column has its own section, named by its index.
    const ini::IniFile sirky(subor);
    EXPECT_EQ(sirky.readInteger(QStringLiteral("col2"), QStringLiteral("Value")), 97);
    EXPECT_EQ(sirky.readInteger(QStringLiteral("col5"), QStringLiteral("Value")), 321);
    // Closing must also drop the form's temporary work table.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM temp.sqlite_master WHERE name = ?"),
                       {QStringLiteral("#TempDodacieListAdsTableName")})
                  .toInt(),
              0);
}

// "Nový": the saved note shows up in the grid as the current row; a note
// left unsaved leaves nothing.
TEST_F(DodacieListTest, NovyAddsTheSavedNote)
{
    naplnit();
    TFDodacieList f;
    // The editor gets a header and a line before it is left, so the unchanged counts, 4 notes and
    // 3 lines, show that both were thrown away.
    nasledujucaPoznamka("DL-5", false);
    f.Novy1->trigger();
    EXPECT_EQ(pocet("tbDodacList"), 4);
    EXPECT_EQ(pocet("tbDodacListRozpis"), 3);

    // A prepared answer serves one dialog, so the second attempt needs its own.
    nasledujucaPoznamka("DL-5");
    f.Novy1->trigger();
    EXPECT_EQ(stlpec(f, "Cislo"), (QStringList{"DL-1", "DL-2", "DL-3", "DL-4", "DL-5"}));
    // The ID follows the highest stored one, 4; the abandoned note has used up none.
    EXPECT_EQ(f.currentValue(QStringLiteral("Id")).toInt(), 5);
    EXPECT_EQ(f.currentValue(QStringLiteral("Nazov")).toString(), QStringLiteral("Alfa O'Neil s.r.o."));
    EXPECT_EQ(f.currentValue(QStringLiteral("Datum")).toString(), QStringLiteral("05.03.2024"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbDodacListRozpis WHERE DodacList_FK_PK = 5")).toInt(), 1);
}

// "Vyšlých faktúr" asks the invoice picker for an issued invoice that is
// not an advance; nothing chosen, nothing made.
TEST_F(DodacieListTest, FromAnIssuedInvoiceThroughThePicker)
{
    faktura(10);
    QStringList argumenty;
    // An invalid QVariant stands for a picker closed without a choice; the opener then returns a
    // result with no ID.
    QVariant vybrana;
    // This opener answers instead of the picker. It holds references to the local variables of
    // this test, so it must not outlive it; TearDown of the shared fixture removes it.
    ui::FormOpeners::instance().set(QStringLiteral("TFVybratZKnihaFaktur"),
                                    [&](QWidget*, const QStringList& args) {
                                        argumenty = args;
                                        ui::FormResult r;
                                        if (vybrana.isValid())
                                            r.insert(QStringLiteral("ID"), vybrana);
                                        return r;
                                    });
    TFDodacieList f;
    f.VyslychFaktur1->trigger();
    // 51 is the DennikCislo under which faktura() stores its invoice.
    EXPECT_EQ(argumenty, (QStringList{"51", "-1", "( Zalohova = False)"}));
    // Neither a message nor an editor may have appeared.
    EXPECT_EQ(db.takeShownKinds(), QStringList());
    EXPECT_FALSE(f.hasRows());

    vybrana = 10;
    // The invoice fills in the partner, so the handler takes its second branch and types the order
    // number 9, which the list shows as 0009.
    nasledujucaPoznamka("DL-F");
    f.VyslychFaktur1->trigger();
    ASSERT_TRUE(f.hasRows());
    EXPECT_EQ(f.currentValue(QStringLiteral("Cislo")).toString(), QStringLiteral("DL-F"));
    EXPECT_EQ(f.currentValue(QStringLiteral("Nazov")).toString(), QStringLiteral("Alfa O'Neil s.r.o."));
    EXPECT_EQ(f.currentValue(QStringLiteral("ZakazCislo")).toString(), QStringLiteral("0009"));
    // Three lines come from the invoice's items and the fourth is the one added by the handler.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbDodacListRozpis WHERE DodacList_FK_PK = 1")).toInt(), 4);
}

// Edit opens the current note; its row is read again afterwards.
TEST_F(DodacieListTest, EditRefreshesTheRow)
{
    naplnit();
    TFDodacieList f;
    ASSERT_TRUE(f.locate(QStringLiteral("Id"), 2));
    testsupport::answerDialog([](QDialog& dlg) {
        auto* d = qobject_cast<TFFAddEditRozpisDodacieList*>(&dlg);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Edit_Cislo->text(), QStringLiteral("DL-2"));
        EXPECT_EQ(d->Edit_DatumVystav->text(), QStringLiteral("05.03.2024"));
        // This Ico belongs to partner 4. The list takes the name from the partner, so Zeta below
        // shows that the whole row was read again and not just the changed number.
        d->Edit_Ico->setText(QStringLiteral("33333333"));
        d->Edit_Cislo->setText(QStringLiteral("DL-2b"));
        dodacie::DodacieTest::ulozit(*d);
    });
    f.BitBtn_Edit->click();
    EXPECT_EQ(f.currentValue(QStringLiteral("Id")).toInt(), 2);
    EXPECT_EQ(f.currentValue(QStringLiteral("Cislo")).toString(), QStringLiteral("DL-2b"));
    EXPECT_EQ(f.currentValue(QStringLiteral("Nazov")).toString(), QStringLiteral("Zeta"));
    // The row was replaced and not added a second time.
    EXPECT_EQ(stlpec(f, "Cislo").size(), 4);
}

// Deleting a note deletes its lines: a later note of the same ID starts empty.
TEST_F(DodacieListTest, DeletingANoteDeletesItsLines)
{
    naplnit();
    // Only note 1 with its two lines is left, so deleting it empties the table and the next note
    // gets ID 1 again.
    db.exec(QStringLiteral("DELETE FROM tbDodacList WHERE ID > 1"));
    db.exec(QStringLiteral("DELETE FROM tbDodacListRozpis WHERE DodacList_FK_PK > 1"));
    TFDodacieList f;
    ASSERT_TRUE(f.locate(QStringLiteral("Id"), 1));
    // The answer is queued before the click, because the question is asked and answered inside it.
    db.messages().service().pushAnswer(ui::Answer::Yes);
    f.BitBtn_Vymazat->click();
    EXPECT_FALSE(f.hasRows());
    EXPECT_EQ(pocet("tbDodacList"), 0);
    EXPECT_EQ(pocet("tbDodacListRozpis"), 0);

    testsupport::answerDialog([](QDialog& dlg) {
        auto* d = qobject_cast<TFFAddEditRozpisDodacieList*>(&dlg);
        ASSERT_NE(d, nullptr);
        // Lines left over from the deleted note would carry the same key 1 and show up here.
        EXPECT_EQ(testsupport::columnTexts(d->DBGrid_RozpisFaktur, QStringLiteral("Nazov")), QStringList());
        dodacie::DodacieTest::vyplnitHlavicku(*d, "DL-9");
        dodacie::DodacieTest::pridatRiadok(*d, {"N", "Nový", "1"});
        dodacie::DodacieTest::ulozit(*d);
    });
    f.Novy1->trigger();
    EXPECT_EQ(f.currentValue(QStringLiteral("Id")).toInt(), 1);
    // If the old lines had stayed, the result would also contain Prvý and Druhý.
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(Nazov) FROM tbDodacListRozpis WHERE DodacList_FK_PK = 1"))
                  .toString(),
              QStringLiteral("Nový"));
}

// A delete not confirmed changes nothing; deleting the last row shows the one before.
TEST_F(DodacieListTest, DeletingKeepsThePosition)
{
    naplnit();
    TFDodacieList f;
    // DL-4 is the last row in the order by number, so after the delete there is no next row to
    // move to.
    ASSERT_TRUE(f.locate(QStringLiteral("Id"), 4));
    db.messages().service().pushAnswer(ui::Answer::No);
    f.BitBtn_Vymazat->click();
    EXPECT_EQ(pocet("tbDodacList"), 4);
    db.messages().service().pushAnswer(ui::Answer::Yes);
    f.BitBtn_Vymazat->click();
    EXPECT_EQ(stlpec(f, "Cislo"), (QStringList{"DL-1", "DL-2", "DL-3"}));
    EXPECT_EQ(f.currentValue(QStringLiteral("Id")).toInt(), 3);
}

// "Tlač" hands the print dialog the report key, its caption and the note's ID.
TEST_F(DodacieListTest, TlacPrintsTheCurrentNote)
{
    naplnit();
    TFDodacieList f;
    // There are rows, yet the button stays off until a print handler has been set.
    EXPECT_FALSE(f.SpeedButton_Tlac->isEnabled());
    QStringList argumenty;
    f.setTlacDodacieho([&argumenty](QWidget*, const QStringList& args) { argumenty = args; });
    ASSERT_TRUE(f.SpeedButton_Tlac->isEnabled());
    ASSERT_TRUE(f.locate(QStringLiteral("Id"), 3));
    f.SpeedButton_Tlac->click();
    // The ID goes over as text, in the fourth place.
    EXPECT_EQ(argumenty, (QStringList{"DodaciList", "Dodací list", "", "3"}));
}

} // namespace
