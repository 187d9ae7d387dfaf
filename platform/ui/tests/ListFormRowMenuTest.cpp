// The right click on a list's row: the list's commands with their keys.
#include "ListFormTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

#include <memory>

using namespace listtest;

namespace {

class ListFormRowMenuTest : public ListFormTestBase {
protected:
    std::unique_ptr<TestList> makeForm()
    {
        auto form = std::make_unique<TestList>(conn, sampleRows());
        form->fullLoad();
        form->resize(700, 400);
        form->show();
        return form;
    }

    // A right click on the middle of the row's "Kód" cell.
    static void rightClickRow(ui::ListForm& form, int row)
    {
        ui::ListGrid* grid = form.grid();
        const QPoint at = grid->visualRect(grid->model()->index(row, 1)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
    }

    // "text [key] (disabled)" for each item of the menu, separators left out.
    static QStringList items(const QMenu* menu)
    {
        QStringList list;
        for (const QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            QString item = a->text();
            if (!a->shortcut().isEmpty())
                item += QStringLiteral(" [") + a->shortcut().toString() + QLatin1Char(']');
            if (!a->isEnabled())
                item += QStringLiteral(" (disabled)");
            list << item;
        }
        return list;
    }

    static QAction* item(const QMenu* menu, const QString& text)
    {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
};

TEST_F(ListFormRowMenuTest, ARightClickOffersTheListsCommandsWithTheirKeys)
{
    auto form = makeForm();
    auto* own = new QPushButton(QStringLiteral("Otvoriť"), form->Panel_Buttons);
    own->setObjectName(QStringLiteral("BitBtn_Open"));
    form->buttonsLayout()->addWidget(own);
    own->show();
    form->setCommandKey(own, QKeySequence(Qt::Key_O));
    int runs = 0;
    form->addKeyCommand("MenuItem_Zauctovat", QStringLiteral("Zaúčtovať"), QKeySequence(Qt::Key_Z),
                        [&form] { return form->currentValue(QStringLiteral("Kod")).toString() != "c03"; },
                        [&runs] { ++runs; });

    rightClickRow(*form, 4);
    QMenu* menu = form->rowMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("PopupMenu_Riadok"));
    EXPECT_TRUE(menu->isVisible());
    // The clicked row is the one the commands act on.
    EXPECT_EQ(form->currentRow(), 4);
    EXPECT_EQ(items(menu), (QStringList{"Pridať [P]", "Edit [E]", "Vymazať [Del]", "Otvoriť [O]", "Zaúčtovať [Z]",
                                         "Triediť", "Hľadať ", "Filter"}));
    // The items of "Prispôsobiť" are its own items, not copies.
    EXPECT_EQ(item(menu, QStringLiteral("Filter")), form->popupMenu()->findChild<QAction*>("MenuItem_Filter"));

    item(menu, QStringLiteral("Edit"))->trigger();
    EXPECT_EQ(form->log, QStringList{"editovat"});
    item(menu, QStringLiteral("Zaúčtovať"))->trigger();
    EXPECT_EQ(runs, 1);
    menu->hide();

    // A command whose key would not act here is offered disabled.
    const int c03 = shownIds(*form).indexOf(3);
    rightClickRow(*form, c03);
    EXPECT_EQ(form->currentValue(QStringLiteral("Kod")).toString(), QStringLiteral("c03"));
    EXPECT_FALSE(item(menu, QStringLiteral("Zaúčtovať"))->isEnabled());
    menu->hide();
}

// The buttons' states and the form's keys decide what the menu offers.
TEST_F(ListFormRowMenuTest, TheItemsFollowTheButtonsAndTheKeys)
{
    struct Case {
        const char* name;
        bool rowButtons;
        bool selection;
        bool keys;
        QStringList expected;
    };
    const Case cases[] = {
        {"row buttons off", false, false, true,
         {"Pridať [P]", "Edit [E] (disabled)", "Vymazať [Del] (disabled)", "Triediť", "Hľadať ", "Filter"}},
        {"picker", true, true, true,
         {"Pridať [P]", "Edit [E]", "Vymazať [Del]", "Vybrať [Return]", "Triediť", "Hľadať ", "Filter"}},
        {"no keys of its own", true, false, false, {"Pridať", "Edit", "Vymazať", "Triediť", "Hľadať ", "Filter"}},
    };
    for (const Case& c : cases) {
        auto form = makeForm();
        form->rowButtonsOn = c.rowButtons;
        form->setSelectionMode(c.selection);
        form->setKeys(c.keys ? ui::ListForm::Keys(ui::ListForm::KeyAddEditDelete | ui::ListForm::KeyEnterPicks)
                             : ui::ListForm::Keys());
        rightClickRow(*form, 0);
        EXPECT_EQ(items(form->rowMenu()), c.expected) << c.name;
        form->rowMenu()->hide();
    }
}

// A key shown in the menu does not take the key from the list: the list's own
// key handler still acts once.
TEST_F(ListFormRowMenuTest, AShownKeyStillWorksThroughTheListOnly)
{
    auto form = makeForm();
    int runs = 0;
    form->addKeyCommand("MenuItem_Zauctovat", QStringLiteral("Zaúčtovať"), QKeySequence(Qt::Key_Z), {},
                        [&runs] { ++runs; });
    rightClickRow(*form, 0);
    form->rowMenu()->hide();
    form->grid()->setFocus();
    sendKey(form->grid(), Qt::Key_E, QStringLiteral("e"));
    EXPECT_EQ(form->log, QStringList{"editovat"});
    sendKey(form->grid(), Qt::Key_Z, QStringLiteral("z"));
    EXPECT_EQ(runs, 0);
}

} // namespace
