/*
 * Checks how the main window opens, closes, sizes and remembers its list pages, and which keys it
 * takes for them. Stub list forms registered through zaregistrovatZoznamy write entries such as
 * "0:close" into the fixture's log, so a test can compare the exact order of calls. Pages are
 * opened from menu items, category items or otvoritStranu, and keys go to FormKeyDown directly or
 * arrive as real key events. The last page opened lives in the CGlobalVar singleton, which
 * outlasts a test and is therefore reset before each one.
 */
#include "MainWindowSupport.h"

#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "TempProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

class MainWindowPagesTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        // The form is a member and already constructed here, so this clears the remembered page
        // after construction and before a test acts. Without it a page opened by an earlier test
        // in the same process would still count as the last one.
        CGlobalVar::instance().settabSheetOpened(-1);
        // Pages open for a signed-in user over accepted databases.
        TForm1TestAccess::pripojit(form);
    }

    // Null when no page is open, and also when the embedded widget is of another type, since
    // qobject_cast fails quietly.
    TTestZoznam* vlozeny() const { return qobject_cast<TTestZoznam*>(form.vlozenyFormular()); }

    // Frees the list forms that were closed, as the event loop would.
    static void uvolnitZatvorene() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Declared before the form so that it is destroyed after it: list forms still embedded at the
    // end of a test may write to it while the form is torn down.
    QStringList log;
    ui::ScriptedMessages messages;
    TForm1 form;
};

TEST_F(MainWindowPagesTest, PageItemsWorkOnceTheirListFormIsThere)
{
    form.setListForm(0, {}); // as before the chart's form was built
    EXPECT_FALSE(form.PolozkyUctovejOsnove1->isEnabled());
    EXPECT_FALSE(form.CategoryButtons1->findItem(QStringLiteral("Položky účtovej osnove"))->isEnabled());
    // Triggering the disabled item must change nothing: no page becomes active (-1) and no stub is
    // created.
    form.PolozkyUctovejOsnove1->trigger();
    EXPECT_EQ(form.aktivnaStrana(), -1);
    EXPECT_TRUE(log.isEmpty());

    // Registration alone must enable both ways in, the menu action and the category item, on a
    // window that already exists.
    zaregistrovatZoznamy(form, &log);
    EXPECT_TRUE(form.PolozkyUctovejOsnove1->isEnabled());
    EXPECT_TRUE(form.CategoryButtons1->findItem(QStringLiteral("Položky účtovej osnove"))->isEnabled());
}

// Every opener: the form before is closed first, the new one is created,
// embedded in its page, told its size and its page's calls, and remembered.
TEST_F(MainWindowPagesTest, OpeningAPageClosesTheFormBeforeAndEmbedsTheNewOne)
{
    // The window is not shown in this test, so its size is set by hand and setFormComponents is
    // called explicitly before the pages are compared with PageControl_Data.
    zaregistrovatZoznamy(form, &log);
    form.centralWidget()->resize(1000, 700);
    form.setFormComponents();

    // One way of opening a page and the calls its list form should receive. An empty list of calls
    // means that the log ends with "size".
    struct Case {
        const char* name;
        std::function<void()> open;
        int page;
        QStringList calls; // after "created" and "size"
    };
    // The order counts, because each row also closes the page of the row before. The second row,
    // for instance, must log "0:close", "1:created", "1:size", "1:mode UctD". Menu actions and
    // category items are mixed so that both routes are exercised.
    const Case cases[] = {
        {"chart of accounts, menu", [this] { form.PolozkyUctovejOsnove1->trigger(); }, 0, {"disableKeyPreview"}},
        {"journals, category", [this] { form.CategoryButtons1->findItem("Účtovný denník")->click(); }, 1,
         {"mode UctD"}},
        {"invoice books, menu", [this] { form.KnihaFaktur1->trigger(); }, 3, {"mode KnihFakt"}},
        {"partners, menu", [this] { form.ObchodniPartneri1->trigger(); }, 4, {"disableKeyPreview"}},
        {"cash desks, category", [this] { form.CategoryButtons1->findItem("Pokladňa")->click(); }, 5, {"mode PKL"}},
        {"balances, category", [this] { form.CategoryButtons1->findItem("Stavy na účtoch")->click(); }, 7, {}},
        {"accounts, menu", [this] { form.KontaPohybyNaUctoch1->trigger(); }, 8, {}},
        {"VAT rates, menu", [this] { form.SadzbaDPH1->trigger(); }, 12, {"disableKeyPreview"}},
        {"pre-set postings, menu", [this] { form.Predkontacia1->trigger(); }, 13, {"disableKeyPreview", "open"}},
        {"cost centres, menu", [this] { form.HospodarskeStredisko1->trigger(); }, 14, {"disableKeyPreview", "open"}},
    };
    // VAT rates are a payer's.
    form.nastavitPlatcuDPH(true);
    // With -1 the first row expects no close entry, as nothing is embedded yet.
    int predtym = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // A guarded pointer turns null when its widget is destroyed, which lets the end of the
        // loop tell a form that was freed from one that was merely closed. It is null from the
        // start in the first row.
        QPointer<QWidget> stary = form.vlozenyFormular();
        c.open();

        const QString n = QString::number(c.page);
        QStringList expected;
        if (predtym >= 0)
            expected << QString::number(predtym) + ":close";
        expected << n + ":created" << n + ":size";
        for (const QString& call : c.calls)
            expected << n + ":" + call;
        // Comparing the whole list, not single entries, also catches a form created before the old
        // one closed and calls made twice.
        EXPECT_EQ(log, expected);

        EXPECT_EQ(form.aktivnaStrana(), c.page);
        EXPECT_EQ(form.PageControl_Data->currentWidget(), form.strana(c.page));
        ASSERT_NE(vlozeny(), nullptr);
        EXPECT_EQ(vlozeny()->parentWidget(), form.strana(c.page));
        EXPECT_EQ(vlozeny()->vyska, form.PageControl_Data->height());
        EXPECT_EQ(vlozeny()->sirka, form.PageControl_Data->width());
        EXPECT_EQ(CGlobalVar::instance().gettabSheetOpened(), c.page);

        // The closed form is freed once control is back in the event loop.
        uvolnitZatvorene();
        EXPECT_TRUE(stary.isNull());
        predtym = c.page;
    }
}

// The page is opened before the resize, so the size handed over at opening is out of date and
// setFormComponents has to pass the new one to the form already embedded.
TEST_F(MainWindowPagesTest, AResizeGivesTheEmbeddedFormItsPageSize)
{
    zaregistrovatZoznamy(form, &log);
    form.otvoritStranu(8);
    ASSERT_NE(vlozeny(), nullptr);
    form.centralWidget()->resize(900, 640);
    form.setFormComponents();
    EXPECT_EQ(vlozeny()->vyska, form.PageControl_Data->height());
    EXPECT_EQ(vlozeny()->sirka, form.PageControl_Data->width());
    // Guards against a hollow pass in which both widths are zero.
    EXPECT_GT(vlozeny()->sirka, 0);
}

// A refusal has to stop the whole change of page: the old form stays embedded, and neither the
// active page nor the remembered one moves.
TEST_F(MainWindowPagesTest, AFormThatRefusesToCloseStays)
{
    zaregistrovatZoznamy(form, &log);
    form.otvoritStranu(0);
    vlozeny()->refuseClose = true;
    log.clear();

    form.otvoritStranu(1);
    // The close is tried once and "1:created" is absent, so the new form is not even built when
    // the old one refuses.
    EXPECT_EQ(log, QStringList{"0:close"});
    EXPECT_EQ(form.aktivnaStrana(), 0);
    EXPECT_FALSE(form.closeDMComponents());
    EXPECT_EQ(form.aktivnaStrana(), 0);

    // Once the form agrees, closing succeeds and both the active page and the embedded form are
    // cleared.
    vlozeny()->refuseClose = false;
    EXPECT_TRUE(form.closeDMComponents());
    EXPECT_EQ(form.aktivnaStrana(), -1);
    EXPECT_EQ(form.vlozenyFormular(), nullptr);
    // The page opened last is still remembered for the reopening.
    EXPECT_EQ(CGlobalVar::instance().gettabSheetOpened(), 0);
}

// Here the form is closed directly and not through closeDMComponents, so the window has to notice
// by itself that its page has gone.
TEST_F(MainWindowPagesTest, AFormThatClosesItselfLeavesNoPage)
{
    zaregistrovatZoznamy(form, &log);
    form.otvoritStranu(5);
    vlozeny()->close();
    uvolnitZatvorene();
    EXPECT_EQ(form.vlozenyFormular(), nullptr);
    EXPECT_EQ(form.aktivnaStrana(), -1);
    EXPECT_TRUE(log.contains("5:freed"));
}

// Closing a page keeps its number in CGlobalVar, and obnovitPoslednuZalozku opens that page again.
// Pages 13 and 14 are the exception and stay closed.
TEST_F(MainWindowPagesTest, ReopeningTheLastPage)
{
    zaregistrovatZoznamy(form, &log);
    for (int page : kStranySoZoznamom) {
        SCOPED_TRACE(page);
        // From the second round on, a page reopened by the round before may still be open; this
        // call then closes it first.
        form.otvoritStranu(page);
        ASSERT_TRUE(form.closeDMComponents());
        form.obnovitPoslednuZalozku();
        const bool comesBack = page != 13 && page != 14;
        EXPECT_EQ(form.aktivnaStrana(), comesBack ? page : -1);
    }
    // With no page remembered there is nothing to reopen, so the window must stay without one.
    CGlobalVar::instance().settabSheetOpened(-1);
    ASSERT_TRUE(form.closeDMComponents());
    form.obnovitPoslednuZalozku();
    EXPECT_EQ(form.aktivnaStrana(), -1);
}

// A list form without the call that loads its list is not shown empty.
TEST_F(MainWindowPagesTest, AListFormWithoutItsLoadingCallIsRefused)
{
    // A plain QWidget has no "open" to call, which page 13 needs after creation. The direct call
    // must throw and leave neither an active page nor an embedded form behind.
    form.setListForm(13, [] { return new QWidget; });
    EXPECT_THROW(form.otvoritStranu(13), Exception);
    EXPECT_EQ(form.aktivnaStrana(), -1);
    EXPECT_EQ(form.vlozenyFormular(), nullptr);

    // From the menu the failure is shown and the program goes on.
    form.Predkontacia1->trigger();
    // Exactly one message: the direct call above threw without showing anything, and only the menu
    // route turns the exception into an error box. Its text has to name the call that failed.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().front().kind, QStringLiteral("error"));
    EXPECT_TRUE(messages.shown().front().text.contains(QStringLiteral("open")));
}

// ---- Keys -----------------------------------------------------------------------

// What the shortcut keys do on each page, by the control with the focus.
TEST_F(MainWindowPagesTest, ShortcutKeysOfThePages)
{
    zaregistrovatZoznamy(form, &log);
    form.nastavitPlatcuDPH(true);

    // One key press on one page, with the control assumed to have the focus and the outcome
    // expected in both the log and the return value.
    struct Case {
        int page;
        int key;
        const char* focus;   // objectName in the list form, "" for no focus
        const char* setUp;   // "" or: "search text", "filter text", "edit off"
        const char* effect;  // what the log gains, or "" for nothing
        bool handled;
    };
    // Pages differ in how they treat their text boxes: P in Edit_Hladanie is left to the box on
    // pages 0 and 4 but adds a record on page 1. On page 0 both E and D depend on BitBtn_Edit
    // being enabled. The plain D row after an "edit off" row also relies on reopening the page
    // giving an enabled button again.
    const Case cases[] = {
        {0, Qt::Key_P, "DBGrid1", "", "Pridat", true},
        {0, Qt::Key_P, "Edit_Hladanie", "", "", false},
        {0, Qt::Key_P, "Edit_Filter", "", "", false},
        {0, Qt::Key_D, "Edit_Filter", "", "", false},
        {0, Qt::Key_P, "", "", "", false},
        {0, Qt::Key_E, "DBGrid1", "", "Edit", true},
        {0, Qt::Key_E, "DBGrid1", "edit off", "", false},
        {0, Qt::Key_Delete, "DBGrid1", "", "Vymazat", true},
        {0, Qt::Key_Delete, "Edit_Hladanie", "", "", false},
        {0, Qt::Key_D, "DBGrid1", "", "duplovat", true},
        {0, Qt::Key_D, "DBGrid1", "edit off", "", false},
        {0, Qt::Key_O, "DBGrid1", "", "", false},
        {1, Qt::Key_P, "Edit_Hladanie", "", "Pridat", true},
        {1, Qt::Key_E, "DBGrid1", "", "Edit", true},
        {1, Qt::Key_E, "DBGrid1", "edit off", "", false},
        {1, Qt::Key_Delete, "DBGrid1", "", "Vymazat", true},
        {1, Qt::Key_O, "DBGrid1", "", "Open", true},
        {1, Qt::Key_T, "DBGrid1", "", "", false},
        {5, Qt::Key_T, "DBGrid1", "", "Tlac", true},
        {5, Qt::Key_P, "", "", "Pridat", true},
        {3, Qt::Key_O, "DBGrid1", "", "Open", true},
        {3, Qt::Key_P, "DBGrid1", "", "", false},
        {4, Qt::Key_P, "DBGrid1", "", "Pridat", true},
        {4, Qt::Key_P, "Edit_Filter", "", "", false},
        {4, Qt::Key_P, "Edit_Hladanie", "", "", false},
        {4, Qt::Key_E, "DBGrid1", "", "Edit", true},
        {4, Qt::Key_Delete, "Edit_Filter", "", "", false},
        {7, Qt::Key_P, "DBGrid1", "", "", false},
        {7, Qt::Key_Delete, "DBGrid1", "", "", false},
        {8, Qt::Key_P, "DBGrid1", "", "", false},
        {12, Qt::Key_P, "DBGrid1", "", "Pridat", true},
        {12, Qt::Key_Delete, "DBGrid1", "", "Vymazat", true},
        {12, Qt::Key_O, "DBGrid1", "", "", false},
        {13, Qt::Key_P, "DBGrid1", "", "", false},
        {14, Qt::Key_Delete, "DBGrid1", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("page %1 key %2 focus %3 %4")
                         .arg(c.page)
                         .arg(QKeySequence(c.key).toString(), c.focus, c.setUp)
                         .toStdString());
        form.otvoritStranu(c.page);
        TTestZoznam* z = vlozeny();
        ASSERT_NE(z, nullptr);
        if (QString::fromLatin1(c.setUp) == "edit off")
            z->button("BitBtn_Edit")->setEnabled(false);
        // FormKeyDown takes the focused widget as an argument, so nothing has to hold real
        // keyboard focus. An empty name gives null, the case of no focus.
        QWidget* focus = *c.focus ? z->findChild<QWidget*>(QString::fromLatin1(c.focus)) : nullptr;
        // Cleared after opening, otherwise the close, created and size entries would mix with the
        // effect of the key.
        log.clear();

        EXPECT_EQ(form.FormKeyDown(c.key, focus), c.handled);
        const QString effect = QString::fromLatin1(c.effect);
        // The page number is put in front of the effect: page 0 with "Pridat" expects exactly
        // "0:Pridat", and an empty effect expects an empty log.
        EXPECT_EQ(log, effect.isEmpty() ? QStringList() : QStringList{QString::number(c.page) + ":" + effect});
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Esc in the search and filter parts of the chart, the partners and the
// accounts.
TEST_F(MainWindowPagesTest, EscClearsSearchAndFilterOrHidesTheirPanels)
{
    zaregistrovatZoznamy(form, &log);
    for (int page : {0, 4, 8}) {
        SCOPED_TRACE(page);
        form.otvoritStranu(page);
        TTestZoznam* z = vlozeny();
        z->Edit_Hladanie->setText(QStringLiteral("343"));
        z->Edit_Filter->setText(QStringLiteral("Bratislava"));

        // The first Esc empties the box. The second finds it empty and is still reported as
        // handled.
        EXPECT_TRUE(form.FormKeyDown(Qt::Key_Escape, z->Edit_Hladanie));
        EXPECT_TRUE(z->Edit_Hladanie->text().isEmpty());
        EXPECT_TRUE(form.FormKeyDown(Qt::Key_Escape, z->Edit_Hladanie)); // empty: the focus moves on
        EXPECT_TRUE(form.FormKeyDown(Qt::Key_Escape, z->Edit_Filter));
        EXPECT_TRUE(z->Edit_Filter->text().isEmpty());

        // Esc in the boxes must not have hidden the panel. isHidden is used because the window is
        // not shown here, so isVisible would be false whatever the panel's own state.
        EXPECT_FALSE(z->Panel_Hladanie->isHidden());
        // From a panel's button, Esc hides that panel alone: BitBtn2 goes with the search panel
        // and BitBtn1 with the filter panel.
        EXPECT_TRUE(form.FormKeyDown(Qt::Key_Escape, z->BitBtn2));
        EXPECT_TRUE(z->Panel_Hladanie->isHidden());
        EXPECT_FALSE(z->Panel_Filter->isHidden());
        EXPECT_TRUE(form.FormKeyDown(Qt::Key_Escape, z->BitBtn1));
        EXPECT_TRUE(z->Panel_Filter->isHidden());

        // Elsewhere, or with nothing focused, Esc does nothing here.
        EXPECT_FALSE(form.FormKeyDown(Qt::Key_Escape, z->DBGrid1));
        EXPECT_FALSE(form.FormKeyDown(Qt::Key_Escape, nullptr));
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Esc on the main panel asks whether to end the program, with no page open
// or with the pre-set postings or cost centres open.
TEST_F(MainWindowPagesTest, EscOnTheMainPanelAsksToEnd)
{
    zaregistrovatZoznamy(form, &log);
    struct Case {
        int page; // -1: none
        bool onMainPanel;
        bool asks;
    };
    // The question needs both conditions: focus on the main panel, and no page open or page 13 or
    // 14. Page 1 with the main panel focused therefore asks nothing, nor does page 13 with its
    // grid focused.
    const Case cases[] = {
        {-1, true, true}, {13, true, true},   {14, true, true},  {-1, false, false},
        {13, false, false}, {1, true, false}, {0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("page %1 on main panel %2").arg(c.page).arg(c.onMainPanel).toStdString());
        messages.service().clearShown();
        // The first row starts with nothing open, so closeDMComponents must report success when
        // there is nothing to close.
        if (c.page >= 0)
            form.otvoritStranu(c.page);
        else
            ASSERT_TRUE(form.closeDMComponents());
        QWidget* focus = c.onMainPanel ? form.Panel_Main : (vlozeny() ? vlozeny()->DBGrid1 : nullptr);
        // The answer has to be queued before the key is sent. Rows that ask nothing leave it
        // unused, which is why the queues are cleared at the end of each round.
        messages.service().pushAnswer(ui::Answer::No);

        EXPECT_EQ(form.FormKeyDown(Qt::Key_Escape, focus), c.asks);
        if (c.asks) {
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown().front().text, QStringLiteral("Ukončiť program?"));
            // Even after the answer No, page 13 or 14 is no longer open.
            EXPECT_EQ(form.aktivnaStrana(), -1);
        } else {
            EXPECT_TRUE(messages.shown().isEmpty());
        }
        messages.service().clearQueues();
    }
}

// The keys reach the main window before the focused control once a user is
// signed in; a key that does nothing goes on to the control.
TEST_F(MainWindowPagesTest, KeysGoToTheMainWindowFirst)
{
    zaregistrovatZoznamy(form, &log);
    form.show();
    // Focus can only be given in an active window; the assertions on focusWidget confirm that it
    // arrived before any key is sent.
    QApplication::setActiveWindow(&form);
    form.otvoritStranu(4);
    TTestZoznam* z = vlozeny();
    // The event carries its text as well as the key code, because an edit control inserts the
    // text.
    auto type = [](QWidget* target, int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    };

    z->DBGrid1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), z->DBGrid1);
    log.clear();
    type(z->DBGrid1, Qt::Key_P, QStringLiteral("p"));
    EXPECT_TRUE(log.isEmpty()); // nobody signed in yet: the control has it
    EXPECT_EQ(z->DBGrid1->text(), QStringLiteral("p"));

    // KeyPreview is the switch between the two behaviours. The same key now adds a record, and the
    // grid's text stays "p" and does not become "pp", so the press was not passed on.
    form.KeyPreview = true;
    type(z->DBGrid1, Qt::Key_P, QStringLiteral("p"));
    EXPECT_EQ(log, QStringList{"4:Pridat"});
    EXPECT_EQ(z->DBGrid1->text(), QStringLiteral("p"));

    // Typing P into the filter box types the letter and adds nothing.
    z->Edit_Filter->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), z->Edit_Filter);
    log.clear();
    type(z->Edit_Filter, Qt::Key_P, QStringLiteral("p"));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(z->Edit_Filter->text(), QStringLiteral("p"));
    form.hide();
}

} // namespace
