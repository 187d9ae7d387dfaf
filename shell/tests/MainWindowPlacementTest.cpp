/*
 * Checks that windows open inside a small screen, whatever place they were told to take. An
 * application-wide event filter, ui::WindowsOnScreen, is given a fixed area of 1280 × 770, so the
 * results do not depend on the real display. The main window takes its place from an INI file
 * written before it is constructed, and the VAT breakdown takes its top from its caller.
 */
#include "MainWindowSupport.h"
#include "StartUpSupport.h"

#include "FormTestFixture.h"
#include "IniFile.h"
#include "RozpisDPHDokladu.h"
#include "TFZoznamRozpisDPH.h"
#include "WindowPlacement.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace startup;

namespace {

// A 1280 × 800 screen with a 30-pixel panel at its foot.
const QRect kArea(0, 0, 1280, 770);

class MainWindowPlacementTest : public StartUpTest {
protected:
    void SetUp() override
    {
        StartUpTest::SetUp();
        // Installed on the application so that it sees the events of every window, and before any
        // test shows one.
        qApp->installEventFilter(&onScreen);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&onScreen);
        StartUpTest::TearDown();
    }

    // Writes the place the main window is to remember. It must run before TForm1 is constructed,
    // and the tests make the INI folder first.
    void zapamatat(int left, int top, int width, int height)
    {
        ini::IniFile file(folder.filePath(QStringLiteral("INI/Form1.ini")));
        file.writeInteger(QStringLiteral("Form1"), QStringLiteral("Left"), left);
        file.writeInteger(QStringLiteral("Form1"), QStringLiteral("Top"), top);
        file.writeInteger(QStringLiteral("Form1"), QStringLiteral("Width"), width);
        file.writeInteger(QStringLiteral("Form1"), QStringLiteral("Height"), height);
    }

    ui::WindowsOnScreen onScreen{[](const QWidget*) { return kArea; }};
};

// A place remembered with the caption above the screen comes back on it.
TEST_F(MainWindowPlacementTest, ARememberedPlaceAboveTheScreenIsClamped)
{
    QDir(folder.path()).mkpath(QStringLiteral("INI"));
    zapamatat(40, -20, 1024, 700);
    TForm1 form;
    form.show();
    const QRect frame = form.frameGeometry();
    EXPECT_TRUE(kArea.contains(frame)) << frame.x() << "," << frame.y();
    // Top -20 is moved to 0 and the size is kept, since 1024 × 700 fits into the area.
    EXPECT_EQ(frame.top(), kArea.top());
    EXPECT_EQ(form.size(), QSize(1024, 700));
}

TEST_F(MainWindowPlacementTest, ARememberedPlaceLargerThanTheScreenShrinks)
{
    QDir(folder.path()).mkpath(QStringLiteral("INI"));
    // Moving alone cannot help here: 800 is more than the 770 available, so the height has to
    // shrink as well as the top of 100 giving way.
    zapamatat(0, 100, 1280, 800);
    TForm1 form;
    form.show();
    EXPECT_TRUE(kArea.contains(form.frameGeometry()));
    EXPECT_LE(form.height(), kArea.height());
}

// The document forms open their side windows at the height of the row they
// came from; on a small screen the window still opens within it.
class SideWindowPlacementTest : public testsupport::FormTest {
protected:
    // The filter is a member, so it is fully built before this body runs and is removed before it
    // is destroyed.
    SideWindowPlacementTest() { qApp->installEventFilter(&onScreen); }
    ~SideWindowPlacementTest() override { qApp->removeEventFilter(&onScreen); }

    ui::WindowsOnScreen onScreen{[](const QWidget*) { return kArea; }};
};

TEST_F(SideWindowPlacementTest, TheVatBreakdownOpensWithinTheScreen)
{
    QObject owner;
    RozpisDPHDokladu rozpis{&owner};
    rozpis.openZoznamRozpisDPH(QStringLiteral("50"), QStringLiteral("7"));
    rozpis.openAdsTableZoznamRozpisDPHPovod(QStringLiteral("50"), QStringLiteral("7"));
    struct Case {
        int formTop;
        bool moved;
    };
    // Top 515 leaves 255 pixels to the foot and top 700 leaves 70, too little for the window, so
    // it is pushed up until its last row is 769. Top 100 leaves 670, and the window stays where it
    // was asked to be.
    for (const Case& c : {Case{515, true}, Case{700, true}, Case{100, false}}) {
        TFZoznamRozpisDPH form;
        form.setFromKnihaFaktur(QStringLiteral("50"), QStringLiteral("7"), QStringLiteral("0000000001"), 0, c.formTop,
                                true);
        form.show();
        const QRect frame = form.frameGeometry();
        EXPECT_TRUE(kArea.contains(frame)) << c.formTop << ": " << frame.y() << " + " << frame.height();
        if (c.moved)
            EXPECT_EQ(frame.bottom(), kArea.bottom()) << c.formTop;
        else
            EXPECT_EQ(frame.top(), c.formTop);
        form.hide();
    }
}

} // namespace
