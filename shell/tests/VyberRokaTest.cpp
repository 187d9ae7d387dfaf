/*
 * Checks that the year dialog starts at 2017, steps by one year per arrow and stops at 2017 going
 * down, whether the year comes from the arrows, real mouse events or typing. Tests of the modal
 * path queue a handler in ScriptedMessages first and then call chooseYear, which hands the opened
 * dialog to that handler and passes its result back. The other tests build a TFVyberRoka directly
 * and work its widgets. The chosen year is read through the static getEnterYear, so it is shared
 * between dialogs, and each new dialog sets it back to 2017.
 */
#include "VyberRokaU.h"

#include "MessageService.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(VyberRokaTest, TheYearStartsAt2017AndNeverGoesBelowIt)
{
    struct Case {
        const char* clicks; // '^' up, 'v' down
        int year;
    };
    // Steps below the floor are dropped, not saved up: "^vv^" goes 2018, 2017, 2017, 2018. The
    // last case climbs eight years to 2025, takes ten steps down that end at 2017, and one up
    // gives 2018.
    const Case cases[] = {
        {"", 2017}, {"v", 2017}, {"vvv", 2017}, {"^", 2018}, {"^^v", 2018},
        {"^vv^", 2018}, {"^^^^^^^^", 2025}, {"^^^^^^^^vvvvvvvvvv^", 2018},
    };
    ui::ScriptedMessages messages;
    for (const Case& c : cases) {
        // The handler has to be queued before chooseYear runs, because it acts as the user while
        // the dialog is open. One handler is queued for each call.
        messages.service().pushDialogHandler([&](QDialog& d) {
            auto& dialog = static_cast<TFVyberRoka&>(d);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Výber roka"));
            EXPECT_EQ(dialog.Edit_Rok->text(), QStringLiteral("2017"));
            EXPECT_FALSE(dialog.Edit_Rok->isReadOnly());
            for (const char* k = c.clicks; *k; ++k)
                (*k == '^' ? dialog.UpDown1Up : dialog.UpDown1Down)->click();
            EXPECT_EQ(dialog.Edit_Rok->text(), QString::number(c.year)) << c.clicks;
            dialog.BitBtn_Ulozit->click();
            // The click on the save button has already set the result, so returning it lets the
            // button itself decide whether chooseYear gives true.
            return dialog.result();
        });
        // Zero is no year the dialog can give, so a call that failed to fill the variable would
        // show up.
        int year = 0;
        EXPECT_TRUE(TFVyberRoka::chooseYear(nullptr, year));
        EXPECT_EQ(year, c.year) << c.clicks;
        EXPECT_EQ(TFVyberRoka::getEnterYear(), c.year);
    }
}

TEST(VyberRokaTest, ClosingWithoutSavingKeepsTheYearShown)
{
    ui::ScriptedMessages messages;
    messages.service().pushDialogHandler([](QDialog& d) {
        auto& dialog = static_cast<TFVyberRoka&>(d);
        // The argument true means a step up: two calls take 2017 to 2019.
        dialog.UpDown1Click(true);
        dialog.UpDown1Click(true);
        return int(QDialog::Rejected);
    });
    int year = 0;
    EXPECT_FALSE(TFVyberRoka::chooseYear(nullptr, year));
    // The year is handed out even when the dialog is rejected, so a caller must look at the
    // returned bool and not at the year to learn whether it was saved.
    EXPECT_EQ(year, 2019);
    EXPECT_EQ(TFVyberRoka::getEnterYear(), 2019);

    // A new dialog starts again from 2017.
    TFVyberRoka next;
    EXPECT_EQ(TFVyberRoka::getEnterYear(), 2017);
    EXPECT_EQ(next.Edit_Rok->text(), QStringLiteral("2017"));
}

namespace {

// A left click where the user sees the widget: the press and release go to
// whatever widget of the window is under that point.
void klik(QWidget* window, QWidget* widget)
{
    // The centre is translated into window coordinates because childAt looks there. A widget lying
    // over the arrow would be found instead and take the click, which a direct click() could not
    // reveal.
    const QPoint inWindow = widget->mapTo(window, widget->rect().center());
    QWidget* target = window->childAt(inWindow);
    ASSERT_NE(target, nullptr);
    const QPointF local(target->mapFrom(window, inWindow));
    const QPointF global(window->mapToGlobal(inWindow));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const bool down = type == QEvent::MouseButtonPress;
        // The last button argument is the state after the event: the left button is held on a
        // press, and none is held on a release.
        QMouseEvent event(type, local, local, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

} // namespace

TEST(VyberRokaTest, TheArrowButtonsTakeMouseClicks)
{
    TFVyberRoka dialog;
    // The window is shown and its events processed first, so that the layout has given the arrows
    // the places that klik relies on.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QCoreApplication::processEvents();
    klik(&dialog, dialog.UpDown1Up);
    klik(&dialog, dialog.UpDown1Up);
    EXPECT_EQ(dialog.Edit_Rok->text(), QStringLiteral("2019"));
    klik(&dialog, dialog.UpDown1Down);
    EXPECT_EQ(dialog.Edit_Rok->text(), QStringLiteral("2018"));
    EXPECT_EQ(TFVyberRoka::getEnterYear(), 2018);
}

// A typed year is taken when it is one the arrows could reach (2017 or later);
// anything else leaves the last good year, shown again when the box is left.
TEST(VyberRokaTest, ATypedYearIsTakenWithinTheAllowedRange)
{
    struct Case {
        const char* typed;
        int year;
        const char* shownAfter;
    };
    const Case cases[] = {
        {"2025", 2025, "2025"}, {"2017", 2017, "2017"}, {"2030", 2030, "2030"},
        {"2016", 2017, "2017"}, {"20", 2017, "2017"},   {"", 2017, "2017"},
    };
    ui::ScriptedMessages messages;
    for (const Case& c : cases) {
        messages.service().pushDialogHandler([&](QDialog& d) {
            auto& dialog = static_cast<TFVyberRoka&>(d);
            dialog.Edit_Rok->setFocus();
            // The box opens with "2017", so it is selected whole for the insert to replace it and
            // not add to it.
            dialog.Edit_Rok->selectAll();
            dialog.Edit_Rok->insert(QString::fromLatin1(c.typed));
            // Letters and a fifth digit are not taken at all.
            dialog.Edit_Rok->insert(QStringLiteral("x"));
            // The length is unchanged after the "x", so "20" still has two characters and the
            // empty box still has none.
            EXPECT_EQ(dialog.Edit_Rok->text().size(), qstrlen(c.typed)) << c.typed;
            dialog.BitBtn_Ulozit->click();
            EXPECT_EQ(dialog.Edit_Rok->text(), QLatin1String(c.shownAfter)) << c.typed;
            return dialog.result();
        });
        int year = 0;
        EXPECT_TRUE(TFVyberRoka::chooseYear(nullptr, year)) << c.typed;
        // A refused year does not block saving: "2016" is typed, the dialog is accepted, and 2017
        // comes back.
        EXPECT_EQ(year, c.year) << c.typed;
    }
}

// After a typed year the arrows go on from it.
TEST(VyberRokaTest, TheArrowsGoOnFromATypedYear)
{
    TFVyberRoka dialog;
    dialog.Edit_Rok->setText(QString());
    dialog.Edit_Rok->insert(QStringLiteral("2024"));
    dialog.UpDown1Up->click();
    EXPECT_EQ(dialog.Edit_Rok->text(), QStringLiteral("2025"));
    dialog.Edit_Rok->selectAll();
    dialog.Edit_Rok->insert(QStringLiteral("2018"));
    // The first step reaches 2017 from the typed 2018 and the second stays there, so the floor
    // holds after typing too.
    dialog.UpDown1Down->click();
    dialog.UpDown1Down->click();
    EXPECT_EQ(dialog.Edit_Rok->text(), QStringLiteral("2017"));
}
