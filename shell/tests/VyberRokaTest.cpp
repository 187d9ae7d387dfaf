#include "VyberRokaU.h"

#include "MessageService.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(VyberRokaTest, TheYearStartsAt2017AndNeverGoesBelowIt)
{
    struct Case {
        const char* clicks; // '^' up, 'v' down
        int year;
    };
    const Case cases[] = {
        {"", 2017}, {"v", 2017}, {"vvv", 2017}, {"^", 2018}, {"^^v", 2018},
        {"^vv^", 2018}, {"^^^^^^^^", 2025}, {"^^^^^^^^vvvvvvvvvv^", 2018},
    };
    ui::ScriptedMessages messages;
    for (const Case& c : cases) {
        messages.service().pushDialogHandler([&](QDialog& d) {
            auto& dialog = static_cast<TFVyberRoka&>(d);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Výber roka"));
            EXPECT_EQ(dialog.Edit_Rok->text(), QStringLiteral("2017"));
            EXPECT_TRUE(dialog.Edit_Rok->isReadOnly());
            for (const char* k = c.clicks; *k; ++k)
                (*k == '^' ? dialog.UpDown1Up : dialog.UpDown1Down)->click();
            EXPECT_EQ(dialog.Edit_Rok->text(), QString::number(c.year)) << c.clicks;
            dialog.BitBtn_Ulozit->click();
            return dialog.result();
        });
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
        dialog.UpDown1Click(true);
        dialog.UpDown1Click(true);
        return int(QDialog::Rejected);
    });
    int year = 0;
    EXPECT_FALSE(TFVyberRoka::chooseYear(nullptr, year));
    EXPECT_EQ(year, 2019);
    EXPECT_EQ(TFVyberRoka::getEnterYear(), 2019);

    // A new dialog starts again from 2017.
    TFVyberRoka next;
    EXPECT_EQ(TFVyberRoka::getEnterYear(), 2017);
    EXPECT_EQ(next.Edit_Rok->text(), QStringLiteral("2017"));
}
