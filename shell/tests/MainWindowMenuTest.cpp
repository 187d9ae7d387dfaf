/*
 * Tests the main window's menus, its column of category buttons and the forms both of them open.
 * The fixture builds a new TForm1 for each test and resets the values kept in CGlobalVar. A test
 * then sets a user, organisation, period, payer flag or budget flag and lets the window's rules
 * run, through a setter of the form or a menu's aboutToShow. Results are read from the actions and
 * buttons, from log, where registered openers write what was opened, and from messages, which
 * holds the dialogs and notices shown. The elided caption is tested on a TCategoryButtons of its
 * own, without the window.
 */
#include "MainWindowSupport.h"
#include "SettingsU.h"

#include "GlobalVarU.h"
#include "IniFile.h"
#include "MessageService.h"
#include "TempProgramFolder.h"
#include "TFDanPriznRozlozenie.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

// A menu written out: captions in order, "-" for a separator, a submenu in
// brackets after its caption.
QString popis(const QList<QAction*>& actions)
{
    // A submenu is written by calling popis again on its actions, so nesting of any depth comes
    // out as nested brackets, as in "Tlač [..., Kniha faktúr [Pohľadávky, Záväzky], ...]".
    // Visibility is not looked at: hidden items are written too, which is why the expected text
    // can name AutoVytFaV and the payment lists that the drop-down rules hide.
    QStringList parts;
    for (const QAction* a : actions) {
        if (a->isSeparator())
            parts << QStringLiteral("-");
        else if (a->menu())
            parts << a->text() + QStringLiteral(" [") + popis(a->menu()->actions()) + QStringLiteral("]");
        else
            parts << a->text();
    }
    return parts.join(QStringLiteral(", "));
}

// Fixture over a temporary program folder, reached through the inherited folder. GoogleTest makes
// a new object for each test, so window, log and messages start fresh, but the CGlobalVar
// singleton lives on from test to test. The window is a member and is therefore built before
// SetUp() runs.
class MainWindowMenuTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        // These values are process-wide, so an earlier test's user, organisation or period would
        // still be set here. The empty year and month 0 are a real starting point for the tests
        // that follow: the enabled items of ItemsWaitingForTheirFormsAreDisabled are those of a
        // window without an open period.
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setTxtIco(QString());
        gv.setprogUserName(QString());
        gv.setUctovanyMesiacID(0);
        gv.setUctovanyRok(QString());
        gv.settabSheetOpened(-1);
        // The items are those of a signed-in user over accepted databases.
        TForm1TestAccess::pripojit(form);
    }

    // Items of the menus that run something, that is all but the submenus;
    // a hidden item is disabled too, so only the shown ones are taken.
    QList<QAction*> polozky() const
    {
        // findChildren goes through the window's whole object tree, so the order is that of
        // ownership and not of the menus; callers sort the names before they compare. Actions
        // without an object name are left out because the tests identify items by that name. Since
        // hidden items are skipped, the size of the result depends on which rules have run.
        QList<QAction*> result;
        for (QAction* a : form.findChildren<QAction*>())
            if (!a->menu() && !a->isSeparator() && !a->objectName().isEmpty() && a->isVisible())
                result << a;
        return result;
    }

    // The zaregistrovat helpers get the address of this list, and opening a form or page adds
    // entries to it. It is declared before form, so C++ builds it first and destroys it after the
    // window. Keep that order, as the window may still reach it while it is being destroyed.
    QStringList log;
    ui::ScriptedMessages messages;
    TForm1 form;
};

TEST_F(MainWindowMenuTest, MenusHoldEveryItemInOrder)
{
    const QStringList expected{
        "Služby [Verzia, Nápoveda, Kontrola aktualizácií, -, Zálohovanie údajov, Obnova údajov, -, "
        "Stav pracovania, Výber organizácie, -, Správa používateľov, Prihlásiť sa]",
        "Operácie [Účtovníctvo [Účtovná osnova [Položky účtovej osnove, Stavy na účtoch, Kontá - pohyby na účtoch], "
        "Účtovné denníky [Účtovný denník, Kniha faktúr, Pokladňa, AutoVytFaV], Upomienky, Dodacie listy], "
        "Uzávierka, Údržba db, SendEmail]",
        "Parametre [Základné nastavenia, Číselniky [Obchodní partneri, Programová štruktúra, "
        "Druhové členenie rozpočtu, Zdroj financovania rozpočtu, Organizačné členenie rozpočtu, "
        "Funkčné členenie rozpočtu, Ekonomické členenie rozpočtu, SadzbaDPH, Predkontácia, Hospodárske stredisko, "
        "Účtová osnova pre podnik., Druh]]",
        "Tlač [Prijaté faktúry za obdobie, Vystavené faktúry za obdobie, Zálohové faktúry za obdobie, "
        "Hlavná kniha - položková, Obratová predvaha, Kniha faktúr [Pohľadávky, Záväzky], Výkaz ziskov a strát, "
        "Súvaha, DPH na vstupe/výstupe, Daňové priznanie, Kontrola vyrovnanosti strán rozpočtu, "
        "Kontrolný výkaz DPH, Podľa dokladov, ZoznamÚhrad311, ZoznamZaúčt311, ZoznamÚhrad321, ZoznamZaúčt321, "
        "Poznámky]",
        "Koniec",
    };
    // popis gets a list of one action, so each menu of the bar becomes one string with its caption
    // in front. "Koniec" has no submenu and comes out as its bare caption.
    QStringList menus;
    for (QAction* a : form.menuBar()->actions())
        menus << popis({a});
    EXPECT_EQ(menus, expected);
}

TEST_F(MainWindowMenuTest, CategoryButtons)
{
    TCategoryButtons* cb = form.CategoryButtons1;
    // The assertion ends the test when the count differs, because the loop below indexes cases and
    // the widget with 0 to 2.
    ASSERT_EQ(cb->categoryCount(), 3);
    struct Case {
        QString caption;
        QColor color;
        QStringList items;
    };
    const Case cases[] = {
        {"Účtovná osnova", QColor(255, 255, 234), {"Položky účtovej osnove", "Stavy na účtoch", "Kontá - pohyby na účtoch"}},
        {"Účtovné denníky", QColor(234, 255, 255), {"Účtovný denník", "Kniha faktúr", "Pokladňa"}},
        {"Tlač", QColor(234, 234, 255),
         {"Prijaté faktúry za obdobie", "Vyst. faktúry za obdobie", "Zálohové faktúry za obdobie",
          "Hlavná kniha - položková", "Obratová predvaha", "Pohľadávky", "Záväzky", "Výkaz ziskov a strát", "Súvaha",
          "Poznámky"}},
    };
    // The index ties the two together: cases must stand in the order in which the window adds its
    // categories. Each category is expected to start collapsed, which the clicks after the loop
    // rely on.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cb->categoryCaption(i), cases[i].caption);
        EXPECT_EQ(cb->categoryColor(i), cases[i].color);
        EXPECT_EQ(cb->items(i), cases[i].items);
        EXPECT_TRUE(cb->isCollapsed(i));
        EXPECT_TRUE(cb->categoryButton(i)->font().bold());
    }
    // A header folds its buttons out and back in.
    cb->categoryButton(0)->click();
    EXPECT_FALSE(cb->isCollapsed(0));
    cb->categoryButton(0)->click();
    EXPECT_TRUE(cb->isCollapsed(0));
}

// The VAT items come after "Výkaz ziskov a strát" for a payer; the budget
// items at the end with the budget option; each only once.
// A caption wider than the column ends in "…"; the button still stands for
// the whole caption, which its tip shows.
TEST(CategoryButtonsCaption, ALongCaptionIsElidedAndWholeInItsTip)
{
    // The widget stands alone here, so its width can be chosen freely. addCategory returns the
    // index that the calls for items, folding and removal take.
    TCategoryButtons cb;
    const int k = cb.addCategory(QStringLiteral("Category_Test"), QStringLiteral("Test"), Qt::white);
    const QString kratky = QStringLiteral("Súvaha");
    const QString dlhy = QStringLiteral("Kontrola vyrovnanosti strán rozpočtu za celý účtovný rok");
    QPushButton* a = cb.addItem(k, QStringLiteral("CategoryButton_Kratky"), kratky);
    QPushButton* b = cb.addItem(k, QStringLiteral("CategoryButton_Dlhy"), dlhy);
    cb.setCollapsed(k, false);
    // A width of 156 is too narrow for the long caption but enough for "Súvaha". Showing the
    // widget and processing the events delivers the pending resize and layout, and only then do
    // the button texts read below fit the new width.
    cb.resize(156, 300);
    cb.show();
    QCoreApplication::processEvents();

    EXPECT_EQ(a->text(), kratky);
    // U+2026 is a single character, so chopping one off leaves the visible part, which must be a
    // true beginning of the caption. The displayed text is thus no key for the button: findItem,
    // items, removeItem and the itemClicked signal all work with the whole caption, as the next
    // checks show.
    EXPECT_TRUE(b->text().endsWith(QChar(0x2026))) << b->text().toStdString();
    EXPECT_LT(b->text().size(), dlhy.size());
    EXPECT_TRUE(dlhy.startsWith(b->text().chopped(1)));
    EXPECT_EQ(b->toolTip(), dlhy);
    EXPECT_EQ(cb.findItem(dlhy), b);
    EXPECT_EQ(cb.items(k), (QStringList{kratky, dlhy}));
    QStringList clicked;
    QObject::connect(&cb, &TCategoryButtons::itemClicked, [&clicked](const QString& c) { clicked << c; });
    b->click();
    EXPECT_EQ(clicked, QStringList{dlhy});

    // Wide enough again, the whole caption shows.
    cb.resize(1200, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(b->text(), dlhy);
    // Removal takes the whole caption as well, returns true for an item that was there, and
    // findItem then gives null for it.
    EXPECT_TRUE(cb.removeItem(k, dlhy));
    EXPECT_EQ(cb.findItem(dlhy), nullptr);
}

TEST_F(MainWindowMenuTest, VatAndBudgetItemsOfTheTlacCategory)
{
    // The category is looked up by caption and its items are taken before any flag is set, so
    // zaklad is the list without VAT and budget items. Later steps are measured against it.
    const int tlac = form.CategoryButtons1->indexOfCategory(QStringLiteral("Tlač"));
    const QStringList zaklad = form.CategoryButtons1->items(tlac);
    // The insert position 8 used below rests on this base list: "Výkaz ziskov a strát" is at index
    // 7 and "Súvaha" at 8. The three VAT captions therefore land at 8, 9 and 10, and "Súvaha"
    // moves to 11.
    ASSERT_EQ(zaklad.size(), 10);
    const QStringList dph{"DPH na vstupe/výstupe", "Daňové priznanie", "Kontrolný výkaz DPH"};
    const QStringList rozpocet{"Kontrola vyrovnanosti strán rozpočtu", "Plnenie príjmov kumulatívne",
                               "Plnenie výdavkov kumulatívne"};
    QStringList sDph = zaklad;
    for (int i = 0; i < 3; ++i)
        sDph.insert(8 + i, dph[i]);

    struct Step {
        bool platca;
        bool budget;
        QStringList items;
    };
    // The steps run on one window, each starting from what the one before left, so their order is
    // part of the test. The repeated first step shows that setting the same flags again adds
    // nothing twice. Step four takes the VAT items out from in front of the budget ones, and step
    // five must return to the plain list.
    const Step steps[] = {
        {true, false, sDph},
        {true, false, sDph},
        {true, true, sDph + rozpocet},
        {false, true, zaklad + rozpocet},
        {false, false, zaklad},
        {false, true, zaklad + rozpocet},
        {true, true, [&] {
             // Here the budget items are already in place when the payer flag is switched on, so
             // the VAT items have to go in at index 8 and not at the end. The list has 10 + 3 + 3
             // = 16 captions, the same as in step three, where the two groups were added in the
             // other order.
             QStringList l = zaklad + rozpocet;
             for (int i = 0; i < 3; ++i)
                 l.insert(8 + i, dph[i]);
             return l;
         }()},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QStringLiteral("payer %1 budget %2").arg(s.platca).arg(s.budget).toStdString());
        form.nastavitPlatcuDPH(s.platca);
        form.nastavitRozpocet(s.budget);
        EXPECT_EQ(form.CategoryButtons1->items(tlac), s.items);
        // jePovolena is asked instead of isEnabled because an item's enabled state also depends on
        // whether the form it needs is registered. This way the check covers the payer rule alone.
        for (QAction* a : {form.DPHNaVstupeVystupe1, form.SadzbaDPH1, form.DanovePriznanie1})
            EXPECT_EQ(form.jePovolena(a), s.platca) << a->objectName().toStdString();
        // The control statement is not switched by the payer flag.
        EXPECT_TRUE(form.jePovolena(form.KontrolnyVykazDPH1));
        // The budget option works through visibility, unlike the payer flag above, which permits
        // or forbids the items but leaves them in the menu.
        for (QAction* a : {form.KontrolaVyrovnanostiRozpoctu1, form.ProgramovaStruktura1,
                           form.DruhoveClenenieRozpoctu1, form.ZdrojFinancovaniaRozpoctu1,
                           form.OrganizacneClenenieRozpoctu1, form.FunkcneClenenieRozpoctu1,
                           form.EkonomickeClenenieRozpoctu1, form.HospodarskeStredisko1})
            EXPECT_EQ(a->isVisible(), s.budget) << a->objectName().toStdString();
    }
}

// The payment and posting lists of 311 and 321 print for the user who sees
// them; the invoice book's picker, properties, next-year list and issued-invoice
// editor open by name.
TEST_F(MainWindowMenuTest, PaymentListsPrintAndTheInvoiceFormsAreRegistered)
{
    // The previous user is kept and put back below, and the signal is emitted again after that, so
    // the lists are judged anew for that user and the rest of the test does not run as "su".
    CGlobalVar& gv = CGlobalVar::instance();
    const QString user = gv.getprogUserName();
    gv.setprogUserName(QStringLiteral("su"));
    // The rule for these items runs when the menu drops down. Emitting aboutToShow runs it without
    // a menu on the screen; changing the user name alone would leave the items as they were.
    emit form.Tlac1->aboutToShow();
    for (QAction* a : {form.ZoznamUhrad3111, form.ZoznamZauct3111, form.ZoznamUhrad3211, form.ZoznamZauct3211}) {
        EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    }
    gv.setprogUserName(user);
    emit form.Tlac1->aboutToShow();
    // Forms are looked up by a string, so the compiler cannot notice a missing or misspelt one.
    // The name is streamed into the failure message to show which entry of the loop is absent.
    for (const char* name : {"TFVybratZKnihaFaktur", "TFFakturaVlastnost", "TFBuducorocneFaktury",
                             "TFAddEditVysleFakturyRozpis", "TFAutoFaktPreSorvik", "TFTlacoveZostavyHromadnaTlac",
                             "TFHromadnaTlac"})
        EXPECT_TRUE(ui::FormOpeners::instance().has(QString::fromLatin1(name))) << name;
    // The invoice import's item, shown for its organisation, now opens its form.
    gv.setTxtIco(QStringLiteral("72815306"));
    // Calling the handler directly makes it read the organisation just set. AutoVytFaV1 is hidden
    // for other organisations, and visible alone would not be enough: it also has to be enabled,
    // which needs its form.
    form.Operacie1Click();
    EXPECT_TRUE(form.AutoVytFaV1->isVisible());
    EXPECT_TRUE(form.AutoVytFaV1->isEnabled());
    gv.setTxtIco(QString());
}

// Until their forms are built, the items that need them are disabled; the
// others work from the start. A print item also waits for its key's print.
TEST_F(MainWindowMenuTest, ItemsWaitingForTheirFormsAreDisabled)
{
    // No helper has registered anything yet, so this list shows what the window can open by
    // itself. The payer flag has not been set either, and so the VAT return, the VAT rate list and
    // the VAT overview are not among the enabled items.
    QStringList enabled;
    for (QAction* a : polozky())
        if (a->isEnabled())
            enabled << a->objectName();
    enabled.sort();
    // The items without a form, those whose forms the program has built, and
    // the window's own backup and restore.
    QStringList expected{"Verzia1", "Napoveda1",          "Kontrolaaktualizacii1", "Stavpracovania1",
                         "Vyberorganizacie1", "Prihlasitsa1", "ZakladneNastavenia1",   "Koniec1",
                         "PolozkyUctovejOsnove1", "Predkontacia1", "UctovaOsnovaPrePodnik1",
                         "UctovnyDennik1", "KnihaFaktur1",     "Pokladna1",
                         "HlavnaKnihaPolozkova1", "ObratovaPredvaha1", "ObchodniPartneri1",
                         "PrijateFaktury1", "VystaveneFaktury1", "ZalohoveFaktury1", "Pohladavky1",
                         "Zavazky1", "PodlaDokladov1", "Zalohovanieudajov1", "Obnovaudajov1",
                         "DodacieListy1", "SendEmail1", "Spravapuzivatelov1", "Upomienky1",
                         "StavyNaUctoch1", "KontaPohybyNaUctoch1", "Poznamky1", "VykazZiskovAStrat1"};
    // The control statement has a member for every year.
    expected << "KontrolnyVykazDPH1";
    // The balance sheet of the layout the open period chooses.
    expected << "Suvaha1";
    // Both lists are sorted by object name, so the grouping above is free and a new item can be
    // added anywhere.
    expected.sort();
    EXPECT_EQ(enabled, expected);
    const QStringList builtCategories{QStringLiteral("Položky účtovej osnove"), QStringLiteral("Účtovný denník"),
                                      QStringLiteral("Kniha faktúr"), QStringLiteral("Pokladňa"),
                                      QStringLiteral("Hlavná kniha - položková"), QStringLiteral("Obratová predvaha"),
                                      QStringLiteral("Prijaté faktúry za obdobie"),
                                      QStringLiteral("Vyst. faktúry za obdobie"),
                                      QStringLiteral("Zálohové faktúry za obdobie"), QStringLiteral("Pohľadávky"),
                                      QStringLiteral("Záväzky"), QStringLiteral("Stavy na účtoch"),
                                      QStringLiteral("Kontá - pohyby na účtoch"), QStringLiteral("Poznámky"),
                                      QStringLiteral("Výkaz ziskov a strát"), QStringLiteral("Súvaha")};
    // The comparison works both ways: a button in the list must be enabled and one outside it
    // disabled. At this point the panel has its 3 + 3 + 10 = 16 base captions, since neither VAT
    // nor budget items have been added.
    for (int k = 0; k < form.CategoryButtons1->categoryCount(); ++k)
        for (const QString& caption : form.CategoryButtons1->items(k))
            EXPECT_EQ(form.CategoryButtons1->findItem(caption)->isEnabled(), builtCategories.contains(caption))
                << caption.toStdString();

    // With every form there, only what the rules forbid stays disabled: the
    // VAT items of a non-payer and the closing without its steps.
    zaregistrovatZoznamy(form, &log);
    zaregistrovatFormulare(form, &log);
    // Every item shown: the budget ones, and those of the drop-down rules.
    form.nastavitRozpocet(true);
    // The setting has to be in the file before Operacie1Click(), which reads it to decide whether
    // UdrzbaDb1 is shown. The organisation and user set next are in the same position: the first
    // shows the invoice import, the second the payment lists in Tlac1Click().
    ini::IniFile(folder.filePath(QStringLiteral("INI/Settings.ini"))).writeString("UdrzbaDB", "Value", "True");
    CGlobalVar::instance().setTxtIco(QStringLiteral("72815306"));
    CGlobalVar::instance().setprogUserName(QStringLiteral("su"));
    form.Operacie1Click();
    form.Tlac1Click();
    // Druh1 is shown by hand because its rule and that of AutoVytFaV1 ask for different
    // organisations, as the table in DropDownRules shows. No single organisation would bring up
    // both.
    form.Druh1->setVisible(true);
    // polozky() counts shown items only, hence the preparation above. The number is the sum of the
    // runnable entries of the menus: 9 in Služby, 12 in Operácie, 13 in Parametre, 19 in Tlač, and
    // Koniec, which makes 54. Adding or removing a menu item changes it.
    ASSERT_EQ(polozky().size(), 54);
    QStringList disabled;
    for (QAction* a : polozky())
        if (!a->isEnabled())
            disabled << a->objectName();
    disabled.sort();
    // Three of these wait for the payer flag. Uzvierka1 has neither its closing steps nor a usable
    // month, as SetUp leaves the month at 0 and the closing works only in months 1 to 12.
    EXPECT_EQ(disabled, (QStringList{"DPHNaVstupeVystupe1", "DanovePriznanie1", "SadzbaDPH1", "Uzvierka1"}));
    for (int k = 0; k < form.CategoryButtons1->categoryCount(); ++k)
        for (const QString& caption : form.CategoryButtons1->items(k))
            EXPECT_TRUE(form.CategoryButtons1->findItem(caption)->isEnabled()) << caption.toStdString();
}

// Each print item opens the print dialog with its report kind and caption.
TEST_F(MainWindowMenuTest, PrintsPassTheirKindAndCaption)
{
    // The openers must be registered and both flags set before the first click: the category
    // buttons for VAT and budget reports exist only while their flag is on, and category() looks
    // its button up by caption.
    zaregistrovatFormulare(form, &log);
    form.nastavitPlatcuDPH(true);
    form.nastavitRozpocet(true);
    // args is what the print dialog is opened with, four fields split by '|': the report kind, the
    // caption, and two that are empty in these cases. The caption need not be that of the item:
    // "Pohľadávky" opens "Saldokonto - Odberatelia", and the button "Vyst. faktúry za obdobie"
    // passes the full "Vystavené faktúry za obdobie".
    struct Case {
        std::function<void()> click;
        const char* args;
    };
    // The returned lambda keeps the action pointer by value, because it is called long after this
    // one has returned. The one from category() below likewise holds the caption pointer, which
    // points to a string literal and so stays valid, and it finds the button only when clicked.
    auto menu = [](QAction* a) { return [a] { a->trigger(); }; };
    auto category = [this](const char* caption) {
        return [this, caption] { form.CategoryButtons1->findItem(QString::fromUtf8(caption))->click(); };
    };
    const Case cases[] = {
        {menu(form.PrijateFaktury1), "PrijateFaktZaObdobie|Prijaté faktúry za obdobie||"},
        {menu(form.VystaveneFaktury1), "VystaveneFaktZaObdobie|Vystavené faktúry za obdobie||"},
        {menu(form.ZalohoveFaktury1), "ZalohoveFaktZaObdobie|Zálohové faktúry za obdobie||"},
        {menu(form.HlavnaKnihaPolozkova1), "ObratovaProtiuctovaPredvaha|Hlavná kniha - položková||"},
        {menu(form.ObratovaPredvaha1), "ObratovaPredvaha|Obratová predvaha||"},
        {menu(form.Pohladavky1), "SaldoKontoOdberatelia|Saldokonto - Odberatelia||"},
        {menu(form.Zavazky1), "SaldoKontoDodavatelia|Saldokonto - Dodavatelia||"},
        {menu(form.DPHNaVstupeVystupe1), "PrehladDPHDPHnaVstupeVystupe|Prehľad DPH - DPH na Vstupe/Výstupe||"},
        {menu(form.KontrolaVyrovnanostiRozpoctu1), "KontVyrovRozpoctu|Kontrola vyrovnanosti strán rozpočtu||"},
        {menu(form.PodlaDokladov1), "TlacPodlaDokladov|Tlač podľa dokladov||"},
        {menu(form.ZoznamUhrad3111), "TlacZoznamUhrad311|Tlač uhrady||"},
        {menu(form.ZoznamZauct3111), "TlacZoznamZauct311|Tlač zauctovanie||"},
        {menu(form.ZoznamUhrad3211), "TlacZoznamUhrad321|Tlač uhrady||"},
        {menu(form.ZoznamZauct3211), "TlacZoznamZauct321|Tlač zauctovanie||"},
        {category("Prijaté faktúry za obdobie"), "PrijateFaktZaObdobie|Prijaté faktúry za obdobie||"},
        {category("Vyst. faktúry za obdobie"), "VystaveneFaktZaObdobie|Vystavené faktúry za obdobie||"},
        {category("Zálohové faktúry za obdobie"), "ZalohoveFaktZaObdobie|Zálohové faktúry za obdobie||"},
        {category("Hlavná kniha - položková"), "ObratovaProtiuctovaPredvaha|Hlavná kniha - položková||"},
        {category("Obratová predvaha"), "ObratovaPredvaha|Obratová predvaha||"},
        {category("Pohľadávky"), "SaldoKontoOdberatelia|Saldokonto - Odberatelia||"},
        {category("Záväzky"), "SaldoKontoDodavatelia|Saldokonto - Dodavatelia||"},
        {category("DPH na vstupe/výstupe"), "PrehladDPHDPHnaVstupeVystupe|Prehľad DPH - DPH na Vstupe/Výstupe||"},
        {category("Kontrola vyrovnanosti strán rozpočtu"), "KontVyrovRozpoctu|Kontrola vyrovnanosti strán rozpočtu||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        log.clear();
        c.click();
        // The whole log is compared with a list of one entry, so a click that opens a second form
        // fails just like one that opens the wrong form.
        EXPECT_EQ(log, QStringList{QStringLiteral("TFTlacoveZostavy ") + QString::fromUtf8(c.args)});
    }
    // The budget items without an action do nothing.
    log.clear();
    form.CategoryButtons1->findItem(QStringLiteral("Plnenie príjmov kumulatívne"))->click();
    form.ProgramovaStruktura1->trigger();
    form.UdrzbaDb1->trigger();
    EXPECT_TRUE(log.isEmpty());
}

// The statement and tax forms of the accounting period, from the menu and
// from the category buttons.
TEST_F(MainWindowMenuTest, StatementAndTaxFormsFollowTheAccountingPeriod)
{
    zaregistrovatFormulare(form, &log);
    form.nastavitPlatcuDPH(true);
    struct Case {
        const char* rok;
        int mesiac;
        const char* suvaha;
        const char* vzs;
        const char* dp;
        const char* kv;
    };
    // The rows stand on both sides of each change of layout. The balance sheet and the profit and
    // loss statement change between 11/2014 and 12/2014, the tax return between 6/2025 and 7/2025,
    // and the control statement between 6/2023 and 7/2023 and again by 2025. An empty year picks
    // the same forms as the oldest period.
    const Case cases[] = {
        {"2014", 11, "TFSuvaha", "TFVykazZiskovAStrat", "TFDanPrizn", "TFKontrolVykazDanPridHodn"},
        {"2014", 12, "TFSuvaha2015", "TFVykazZiskovAStrat2015", "TFDanPrizn", "TFKontrolVykazDanPridHodn"},
        {"2023", 6, "TFSuvaha2015", "TFVykazZiskovAStrat2015", "TFDanPrizn2021", "TFKontrolVykazDanPridHodn2021"},
        {"2023", 7, "TFSuvaha2015", "TFVykazZiskovAStrat2015", "TFDanPrizn2021", "TFKontrolVykazDanPridHodn2023"},
        {"2025", 6, "TFSuvaha2015", "TFVykazZiskovAStrat2015", "TFDanPrizn2021", "TFKonVykDph2025"},
        {"2025", 7, "TFSuvaha2015", "TFVykazZiskovAStrat2015", "TFDanPriTla2025", "TFKonVykDph2025"},
        {"", 5, "TFSuvaha", "TFVykazZiskovAStrat", "TFDanPrizn", "TFKontrolVykazDanPridHodn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.rok).arg(c.mesiac).toStdString());
        // Only the period changes here, and no refresh follows. The form must therefore be chosen
        // from CGlobalVar at the moment of the click; a choice stored earlier would open the
        // previous row's forms.
        CGlobalVar::instance().setUctovanyRok(QString::fromLatin1(c.rok));
        CGlobalVar::instance().setUctovanyMesiacID(c.mesiac);
        log.clear();
        form.Suvaha1->trigger();
        form.VykazZiskovAStrat1->trigger();
        form.DanovePriznanie1->trigger();
        form.KontrolnyVykazDPH1->trigger();
        for (const char* caption : {"Súvaha", "Výkaz ziskov a strát", "Daňové priznanie", "Kontrolný výkaz DPH"})
            form.CategoryButtons1->findItem(QString::fromUtf8(caption))->click();
        // The four menu items are triggered first and then the four buttons in the same order, so
        // the log holds the same four names twice, eight entries in all.
        const QStringList once{c.suvaha, c.vzs, c.dp, c.kv};
        EXPECT_EQ(log, once + once);
    }
}

// With only some layouts built, a statement or tax item is usable exactly
// when the open period chooses a form that is there, and follows the period.
TEST_F(MainWindowMenuTest, StatementAndTaxItemsNeedTheFormOfTheOpenPeriodOnly)
{
    // The window registers the VAT returns of every layout, the 2025 control
    // statement and the profit and loss statement and balance sheet of the
    // current layout itself.
    for (const char* n : {"TFDanPriTla2025", "TFDanPrizn2021", "TFDanPrizn2020", "TFDanPrizn2018", "TFDanPrizn"})
        ASSERT_TRUE(ui::FormOpeners::instance().has(QString::fromLatin1(n))) << n;
    // The tests of this period logic call no registration helper, so what is found here was
    // registered by the window. Assertions are used because the enabled states below mean nothing
    // if one of these forms is missing.
    ASSERT_TRUE(ui::FormOpeners::instance().has(QStringLiteral("TFKonVykDph2025")));
    ASSERT_TRUE(ui::FormOpeners::instance().has(QStringLiteral("TFVykazZiskovAStrat2015")));
    ASSERT_TRUE(ui::FormOpeners::instance().has(QStringLiteral("TFSuvaha2015")));
    CGlobalVar& gv = CGlobalVar::instance();
    struct Case {
        const char* rok;
        int mesiac;
        bool dp;
        bool kv;
    };
    const Case cases[] = {
        {"2025", 7, true, true}, {"2025", 6, true, true}, {"2026", 1, true, true}, {"2024", 12, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.rok).arg(c.mesiac).toStdString());
        gv.setUctovanyRok(QString::fromLatin1(c.rok));
        gv.setUctovanyMesiacID(c.mesiac);
        form.nastavitPlatcuDPH(true); // the refresh the period's reading ends with
        EXPECT_EQ(form.DanovePriznanie1->isEnabled(), c.dp);
        EXPECT_EQ(form.CategoryButtons1->findItem(QStringLiteral("Daňové priznanie"))->isEnabled(), c.dp);
        // potrebujePolozka returns the names of the forms an item needs. The expected name comes
        // from vybratDanovePriznanie, so this checks that the item and the chooser agree; the
        // names themselves are spelled out in the tables of the neighbouring tests.
        EXPECT_EQ(form.potrebujePolozka(form.DanovePriznanie1),
                  QStringList{vybratDanovePriznanie(QString::fromLatin1(c.rok).toInt(), c.mesiac)});
        EXPECT_TRUE(form.Suvaha1->isEnabled());
        EXPECT_TRUE(form.CategoryButtons1->findItem(QStringLiteral("Súvaha"))->isEnabled());
        EXPECT_EQ(form.KontrolnyVykazDPH1->isEnabled(), c.kv);
        EXPECT_TRUE(form.VykazZiskovAStrat1->isEnabled());
        EXPECT_TRUE(form.CategoryButtons1->findItem(QStringLiteral("Výkaz ziskov a strát"))->isEnabled());
        EXPECT_EQ(form.CategoryButtons1->findItem(QStringLiteral("Kontrolný výkaz DPH"))->isEnabled(), c.kv);
    }
}

// "Daňové priznanie" opens the layout of the open period in every
// accounting year, over the page images of that layout's years.
TEST_F(MainWindowMenuTest, VatReturnItemOpensTheLayoutOfEveryYear)
{
    // One blank picture is encoded to JPEG in memory and written under eight names, two pages for
    // each of four years. The content does not matter to this test, only which year's folder the
    // form takes its pages from.
    QImage image(100, 140, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray jpg;
    QBuffer buffer(&jpg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    for (int rok : {2013, 2018, 2020, 2021})
        for (int strana : {1, 2})
            folder.writeFile(QStringLiteral("Images/dpdph/%1/%1_DanPrizn-Str%2.jpg").arg(rok).arg(strana), jpg);
    CGlobalVar& gv = CGlobalVar::instance();
    struct Case {
        const char* rok;
        const char* trieda;
        const char* obrazky;
    };
    // The three columns need not show the same year, because a layout serves until the next one
    // replaces it: 2017 is opened by TFDanPrizn over the pictures of 2013, and 2019 by
    // TFDanPrizn2018 over those of 2018. With month 5, 2025 still belongs to the 2021 layout,
    // which is replaced from July of that year.
    const Case cases[] = {{"2017", "TFDanPrizn", "2013"},
                          {"2019", "TFDanPrizn2018", "2018"},
                          {"2020", "TFDanPrizn2020", "2020"},
                          {"2023", "TFDanPrizn2021", "2021"},
                          {"2025", "TFDanPrizn2021", "2021"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rok);
        gv.setUctovanyRok(QString::fromLatin1(c.rok));
        gv.setUctovanyMesiacID(5);
        form.nastavitPlatcuDPH(true);
        QString trieda;
        QString obrazky;
        messages.service().clearShown();
        // The handler runs inside trigger(), while the dialog is open, and that is when its name
        // and image year are read. Returning Rejected answers the modal dialog so that the test
        // goes on. The strings are captured by reference and belong to this round of the loop. If
        // the dialog is not a TFDanPriznRozlozenie, obrazky stays empty and the comparison below
        // fails.
        messages.service().pushDialogHandler([&](QDialog& dialog) {
            trieda = dialog.objectName();
            if (auto* dp = qobject_cast<TFDanPriznRozlozenie*>(&dialog))
                obrazky = dp->imageYear();
            return int(QDialog::Rejected);
        });
        ASSERT_TRUE(form.DanovePriznanie1->isEnabled());
        form.DanovePriznanie1->trigger();
        // An opened dialog is recorded among the shown messages with its form name as kind.
        // Exactly one record means that the form opened and that no notice, such as one about a
        // missing picture, came with it.
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].kind, QString::fromLatin1(c.trieda));
        EXPECT_EQ(trieda, QString::fromLatin1(c.trieda));
        EXPECT_EQ(obrazky, QString::fromLatin1(c.obrazky));
    }
}

// The 2013-layout profit and loss statement is the window's own: its item
// opens it for the periods before December 2014.
TEST_F(MainWindowMenuTest, ProfitAndLossItemOpensThe2013LayoutBeforeDecember2014)
{
    ASSERT_TRUE(ui::FormOpeners::instance().has(QStringLiteral("TFVykazZiskovAStrat")));
    CGlobalVar& gv = CGlobalVar::instance();
    struct Case {
        const char* rok;
        int mesiac;
        const char* vzs;
    };
    const Case cases[] = {
        {"2013", 5, "TFVykazZiskovAStrat"}, {"2014", 11, "TFVykazZiskovAStrat"}, {"2014", 12, "TFVykazZiskovAStrat2015"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.rok).arg(c.mesiac).toStdString());
        gv.setUctovanyRok(QString::fromLatin1(c.rok));
        gv.setUctovanyMesiacID(c.mesiac);
        form.nastavitPlatcuDPH(true);
        // The expected name is written out here, so the December 2014 boundary is checked without
        // relying on the function that chooses the form.
        EXPECT_EQ(form.potrebujePolozka(form.VykazZiskovAStrat1), QStringList{QString::fromLatin1(c.vzs)});
        EXPECT_TRUE(form.VykazZiskovAStrat1->isEnabled());
        EXPECT_TRUE(form.CategoryButtons1->findItem(QStringLiteral("Výkaz ziskov a strát"))->isEnabled());
    }
}

// The 2013-layout balance sheet is the window's own too.
TEST_F(MainWindowMenuTest, BalanceSheetItemOpensThe2013LayoutBeforeDecember2014)
{
    ASSERT_TRUE(ui::FormOpeners::instance().has(QStringLiteral("TFSuvaha")));
    CGlobalVar& gv = CGlobalVar::instance();
    struct Case {
        const char* rok;
        int mesiac;
        const char* suvaha;
    };
    const Case cases[] = {{"2013", 5, "TFSuvaha"}, {"2014", 11, "TFSuvaha"}, {"2014", 12, "TFSuvaha2015"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.rok).arg(c.mesiac).toStdString());
        gv.setUctovanyRok(QString::fromLatin1(c.rok));
        gv.setUctovanyMesiacID(c.mesiac);
        // Setting the payer flag serves as the refresh: it makes the window work out again which
        // items are usable for the new period. Without it isEnabled() would still describe the
        // previous row.
        form.nastavitPlatcuDPH(true);
        EXPECT_EQ(form.potrebujePolozka(form.Suvaha1), QStringList{QString::fromLatin1(c.suvaha)});
        EXPECT_TRUE(form.Suvaha1->isEnabled());
        EXPECT_TRUE(form.CategoryButtons1->findItem(QStringLiteral("Súvaha"))->isEnabled());
    }
}

// The modal forms are opened with the main window as owner; the embedded
// list form stays, except where the item closes it first.
TEST_F(MainWindowMenuTest, ModalFormsAndOperations)
{
    zaregistrovatZoznamy(form, &log);
    zaregistrovatFormulare(form, &log);
    CGlobalVar& gv = CGlobalVar::instance();
    // These four values are what the user management form receives, joined in this order as
    // "3|anna|hash|110" in its expected entry. Month 4 is an ordinary month, so the closing opens
    // as "Mesačná uzávierka" and not as the closing of the year.
    gv.setprogUserID(QStringLiteral("3"));
    gv.setprogUserName(QStringLiteral("anna"));
    gv.setprogUserPassw(QStringLiteral("hash"));
    gv.setprogUserAuthority(QStringLiteral("110"));
    gv.setUctovanyMesiacID(4);
    form.Operacie1Click();
    // The month's closing stops at its check, which declines.
    TestKrokyUzavierky kroky;
    kroky.okno = &form;
    kroky.verdikty.insert(uzavierka::kKontrola, false);
    kroky.registrovat({uzavierka::kKontrola});

    struct Case {
        QAction* item;
        QStringList effect; // after the embedded form of page 8 is open
    };
    // Order matters in the longer lists. The backup and the invoice import close the list on page
    // 8 before the archive is made and create and size it again afterwards, so the list is not
    // open while the archive is written. In the other rows the list has no entries of its own,
    // which shows that it was left alone.
    const Case cases[] = {
        {form.Upomienky1, {"TFUpomienky"}},
        {form.DodacieListy1, {"TFDodacieList"}},
        {form.SendEmail1, {"TFEmailVlastny"}},
        {form.UctovaOsnovaPrePodnik1, {"TFCiselnikUctOsnPod"}},
        {form.Druh1, {"TFCiselnikDruh"}},
        {form.Poznamky1, {"TFPoznamky2"}},
        {form.Spravapuzivatelov1, {"TFZoznamUsers 3|anna|hash|110"}},
        {form.Uzvierka1, {"TFUzavierka Mesačná uzávierka"}},
        {form.Zalohovanieudajov1, {"8:close", "archivacia", "8:created", "8:size"}},
        // The import is told the archive made before it.
        {form.AutoVytFaV1, {"8:close", "archivacia", "TFAutoFaktPreSorvik /zalohy/ZalWivo.zip", "8:created", "8:size"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->objectName().toStdString());
        // Opening page 8 writes to the log itself, so the logs are cleared after it and before the
        // trigger. Swapping these lines would put the page's own entries in front of each expected
        // list.
        form.otvoritStranu(8);
        log.clear();
        kroky.log.clear();
        c.item->trigger();
        // The window's forms and the closing steps write to two separate logs. Joining them puts
        // the forms first, so this does not show the order in time between the two.
        EXPECT_EQ(log + kroky.log, c.effect);
        EXPECT_EQ(form.aktivnaStrana(), 8);
    }
}

// The rules that run when "Operácie", "Číselniky" and "Tlač" drop down.
TEST_F(MainWindowMenuTest, DropDownRules)
{
    zaregistrovatFormulare(form, &log);
    CGlobalVar& gv = CGlobalVar::instance();
    const QString settings = folder.filePath(QStringLiteral("INI/Settings.ini"));

    // With every closing step there, the closing works in every open month:
    // 1 to 11 close the month, 12 the year.
    {
        TestKrokyUzavierky kroky;
        kroky.registrovat();
        // 0 and 13 lie just outside the valid months and must leave the closing disabled. The
        // signal has to be emitted for each month, as the rule is worked out when the menu drops
        // down.
        for (int mesiac = 0; mesiac <= 13; ++mesiac) {
            SCOPED_TRACE(mesiac);
            gv.setUctovanyMesiacID(mesiac);
            emit form.Operacie1->aboutToShow();
            EXPECT_EQ(form.Uzvierka1->isEnabled(), mesiac >= 1 && mesiac <= 12);
        }
    }

    struct Case {
        const char* ico;
        const char* user;
        const char* udrzba; // [UdrzbaDB] Value, null for none
        bool udrzbaVisible;
        bool autoVisible;
        bool druhVisible;
        bool zoznamyVisible;
    };
    // The values are compared with regard to letter case: the last row has "Su" and "true" and
    // expects nothing to be shown, while "su" shows the payment lists and "True" the database
    // maintenance in the rows above.
    const Case cases[] = {
        {"12345678", "admin", nullptr, false, false, false, false},
        {"72815306", "admin", "True", true, true, false, false},
        {"50417293", "su", "False", false, false, true, true},
        {"12345678", "Su", "true", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.ico, c.user).toStdString());
        gv.setTxtIco(QString::fromLatin1(c.ico));
        gv.setprogUserName(QString::fromLatin1(c.user));
        // The settings file is removed so that no row sees the value of the one before. A row with
        // a null udrzba thus runs with no file at all, which must count as not allowed.
        QFile::remove(settings);
        if (c.udrzba)
            ini::IniFile(settings).writeString("UdrzbaDB", "Value", QString::fromLatin1(c.udrzba));
        emit form.Operacie1->aboutToShow();
        emit form.Ciselniky1->aboutToShow();
        emit form.Tlac1->aboutToShow();
        EXPECT_EQ(form.UdrzbaDb1->isVisible(), c.udrzbaVisible);
        EXPECT_EQ(form.AutoVytFaV1->isVisible(), c.autoVisible);
        EXPECT_EQ(form.Druh1->isVisible(), c.druhVisible);
        for (QAction* a : {form.ZoznamUhrad3111, form.ZoznamZauct3111, form.ZoznamUhrad3211, form.ZoznamZauct3211})
            EXPECT_EQ(a->isVisible(), c.zoznamyVisible) << a->objectName().toStdString();
    }
}

// The state table: "1" enables, "0" disables, "-" leaves the item as it was,
// checked from everything on and from everything off.
TEST_F(MainWindowMenuTest, MenuStateTable)
{
    // One line of the table: how to read an item's state, how to set it, and a cell for each menu
    // state. For example "0-111--" says that the item is disabled in the first state, left alone
    // in the second, enabled in the next three and left alone in the last two.
    struct Row {
        const char* name;
        std::function<bool()> allowed;
        std::function<void(bool)> set;
        const char* cells; // the seven states in the order of TForm1::MenuState
    };
    auto action = [this](QAction* a) {
        return std::make_pair(std::function<bool()>([this, a] { return form.jePovolena(a); }),
                              std::function<void(bool)>([a](bool on) {
                                  // Both the "povolena" property and the enabled flag are set, so
                                  // the item starts in the wanted state by either measure. With
                                  // the flag alone the window's own record could still say the
                                  // opposite of what the round starts from.
                                  a->setProperty("povolena", on);
                                  a->setEnabled(on);
                              }));
    };
    auto row = [&](const char* name, QAction* a, const char* cells) {
        auto [get, set] = action(a);
        return Row{name, get, set, cells};
    };
    const Row rows[] = {
        {"category buttons", [this] { return form.CategoryButtons1->isEnabled(); },
         [this](bool on) { form.CategoryButtons1->setEnabled(on); }, "0101001"},
        row("Služby", form.Sluzby1->menuAction(), "1111111"),
        row("Verzia", form.Verzia1, "0-111--"),
        row("Nápoveda", form.Napoveda1, "0-111--"),
        row("Kontrola aktualizácií", form.Kontrolaaktualizacii1, "0-111--"),
        row("Zálohovanie údajov", form.Zalohovanieudajov1, "0101001"),
        row("Obnova údajov", form.Obnovaudajov1, "0101101"),
        row("Stav pracovania", form.Stavpracovania1, "0101111"),
        row("Výber organizácie", form.Vyberorganizacie1, "0111111"),
        row("Správa používateľov", form.Spravapuzivatelov1, "0101001"),
        row("Prihlásiť sa", form.Prihlasitsa1, "-----01"),
        row("Operácie", form.Operacie1->menuAction(), "0101001"),
        row("Parametre", form.Parametre1->menuAction(), "01010--"),
        row("Číselniky", form.Ciselniky1->menuAction(), "0101001"),
        row("Tlač", form.Tlac1->menuAction(), "0101001"),
        // Not switched by the states.
        row("Koniec", form.Koniec1, "-------"),
        row("Základné nastavenia", form.ZakladneNastavenia1, "-------"),
    };
    // The position here is the column in cells, so this order and the strings above belong
    // together. A new state needs an entry here, one more character in each row and a higher limit
    // in the loop.
    const TForm1::MenuState states[] = {
        TForm1::MenuState::NotSignedIn,       TForm1::MenuState::SignedIn,
        TForm1::MenuState::NoOrganisation,    TForm1::MenuState::Connected,
        TForm1::MenuState::ConnectionRefused, TForm1::MenuState::ParametersIncomplete,
        TForm1::MenuState::ParametersComplete,
    };
    for (int s = 0; s < 7; ++s) {
        // Each state is applied twice, once with everything on and once with everything off. That
        // is what tells "-" from a fixed value: an item left alone must end on in one round and
        // off in the other, while "1" must end on in both.
        for (bool from : {true, false}) {
            for (const Row& r : rows)
                r.set(from);
            form.setMenuState(states[s]);
            for (const Row& r : rows) {
                const char cell = r.cells[s];
                const bool expected = cell == '-' ? from : cell == '1';
                EXPECT_EQ(r.allowed(), expected) << r.name << ", state " << s << ", from " << from;
            }
        }
    }
}

TEST_F(MainWindowMenuTest, UpdatePageAndHelp)
{
    QList<QUrl> opened;
    // The window hands addresses to this function in place of the desktop, so nothing is started
    // during the test. The list keeps growing through the whole test, which is why the expected
    // sizes go 0, 1, 1, 2. Returning true reports that the address was opened.
    form.setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    // No address is built in: without the setting the user is told so.
    form.Kontrolaaktualizacii1->trigger();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().front().kind, QStringLiteral("information"));
    messages.service().clearShown();

    // The setting is written after the window was built and after a first click without it, so it
    // has to be read anew at each click.
    CSettings::write(settings::StrankaAktualizacii, QStringLiteral("https://example.org/aktualizacie"));
    form.Kontrolaaktualizacii1->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front(), QUrl(QStringLiteral("https://example.org/aktualizacie")));
    EXPECT_TRUE(messages.shown().isEmpty());

    // Without the help file the user is told, nothing is started.
    form.Napoveda1->trigger();
    EXPECT_EQ(opened.size(), 1);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().front().kind, QStringLiteral("warning"));

    // The opener gets the help as shipped, in a copy of this user's own.
    folder.writeFile(QStringLiteral("Help/Wivo.chm"), "ITSF");
    form.Napoveda1->trigger();
    ASSERT_EQ(opened.size(), 2);
    ASSERT_TRUE(opened.back().isLocalFile());
    EXPECT_EQ(QFileInfo(opened.back().toLocalFile()).fileName(), QStringLiteral("Wivo.chm"));
    QFile kopia(opened.back().toLocalFile());
    ASSERT_TRUE(kopia.open(QIODevice::ReadOnly));
    EXPECT_EQ(kopia.readAll(), QByteArray("ITSF"));
}

// "Poznámky", the item and the category button, open the notes form itself.
TEST_F(MainWindowMenuTest, TheNotesItemAndButtonOpenTheNotesForm)
{
    ASSERT_TRUE(ui::FormOpeners::instance().has(QStringLiteral("TFPoznamky2")));
    // Returns the openings of the notes form since the last call: it filters the records by kind
    // and then clears them. The second check therefore sees only the button's click and not the
    // menu item's.
    const auto otvorene = [this] {
        QStringList out;
        for (const ui::ShownMessage& m : messages.shown())
            if (m.kind == QLatin1String("TFPoznamky2"))
                out << m.kind;
        messages.service().clearShown();
        return out;
    };
    messages.service().clearShown();
    form.Poznamky1->trigger();
    EXPECT_EQ(otvorene(), QStringList{QStringLiteral("TFPoznamky2")});
    form.CategoryButtons1->findItem(QStringLiteral("Poznámky"))->click();
    EXPECT_EQ(otvorene(), QStringList{QStringLiteral("TFPoznamky2")});
}

// The journal's Edit of several ticked entries opens its dialog by name.
TEST_F(MainWindowMenuTest, TheMultipleJournalEditIsRegistered)
{
    // The journal reaches this form only through its name, so a missing registration would not
    // show when the program is compiled.
    EXPECT_TRUE(ui::FormOpeners::instance().has(QStringLiteral("TFMultiEditUctKniha")));
}

// The basic settings open the year-progress check by name.
TEST_F(MainWindowMenuTest, TheYearProgressCheckIsRegistered)
{
    EXPECT_TRUE(ui::FormOpeners::instance().has(QStringLiteral("TFKontrolaPriebehuRoka")));
}

} // namespace
