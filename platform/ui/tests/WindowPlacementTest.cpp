#include "WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace ui;

namespace {

// A 1280 × 800 screen with a 30-pixel panel at its foot.
const QRect kArea(0, 0, 1280, 770);

struct PlaceCase {
    const char* name;
    QRect frame;
    QRect expected;
};

class PlaceWithinTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceWithinTest, MovesInAndCutsToTheArea)
{
    EXPECT_EQ(placeWithin(GetParam().frame, kArea), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, PlaceWithinTest,
    ::testing::Values(PlaceCase{"inside", QRect(100, 100, 400, 300), QRect(100, 100, 400, 300)},
                      PlaceCase{"belowTheFoot", QRect(300, 515, 600, 330), QRect(300, 440, 600, 330)},
                      PlaceCase{"aboveTheTop", QRect(50, -20, 1024, 700), QRect(50, 0, 1024, 700)},
                      PlaceCase{"rightOfTheEdge", QRect(1000, 10, 500, 200), QRect(780, 10, 500, 200)},
                      PlaceCase{"leftOfTheEdge", QRect(-40, 10, 500, 200), QRect(0, 10, 500, 200)},
                      PlaceCase{"tallerThanTheArea", QRect(100, 50, 400, 1000), QRect(100, 0, 400, 770)},
                      PlaceCase{"largerBothWays", QRect(-5, -5, 2000, 900), QRect(0, 0, 1280, 770)}),
    [](const auto& info) { return std::string(info.param.name); });

// The filter on the application while a test lives, with the small screen.
class WindowsOnScreenTest : public ::testing::Test {
protected:
    WindowsOnScreenTest() { qApp->installEventFilter(&filter); }
    ~WindowsOnScreenTest() override { qApp->removeEventFilter(&filter); }

    WindowsOnScreen filter{[](const QWidget*) { return kArea; }};
};

// Where a shown window's frame ends up.
enum class Place { AsPut, AtTheFoot, AtTheTop, FillsTheHeight };

struct ShownCase {
    const char* name;
    QRect put; // where the opener put the window (client area)
    Place place;
};

class ShownWindowTest : public WindowsOnScreenTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(ShownWindowTest, OpensWithinTheScreen)
{
    const ShownCase& c = GetParam();
    QDialog dialog;
    dialog.setGeometry(c.put);
    dialog.show();

    const QRect frame = dialog.frameGeometry();
    EXPECT_TRUE(kArea.contains(frame)) << frame.y() << " " << frame.height();
    EXPECT_EQ(frame.x(), c.put.x() - (dialog.geometry().x() - frame.x())) << "moved sideways";
    switch (c.place) {
    case Place::AsPut:
        EXPECT_EQ(dialog.geometry(), c.put);
        break;
    case Place::AtTheFoot:
        EXPECT_EQ(frame.bottom(), kArea.bottom());
        EXPECT_EQ(dialog.size(), c.put.size());
        break;
    case Place::AtTheTop:
        EXPECT_EQ(frame.top(), kArea.top());
        EXPECT_EQ(dialog.size(), c.put.size());
        break;
    case Place::FillsTheHeight:
        EXPECT_EQ(frame.top(), kArea.top());
        EXPECT_EQ(frame.bottom(), kArea.bottom());
        EXPECT_EQ(dialog.width(), c.put.width());
        break;
    }
    EXPECT_EQ(dialog.findChild<QScrollArea*>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ShownWindowTest,
    ::testing::Values(
        // The VAT breakdown opened at the height of its opener's row.
        ShownCase{"breakdownAtTheFoot", QRect(340, 515, 600, 300), Place::AtTheFoot},
        // The journal of the invoice book, 1000 × 600 at its opener's height.
        ShownCase{"journalOfTheBook", QRect(140, 215, 1000, 600), Place::AtTheFoot},
        // A remembered place above the screen's top.
        ShownCase{"rememberedAboveTheTop", QRect(10, -20, 1024, 700), Place::AtTheTop},
        ShownCase{"alreadyInside", QRect(200, 100, 400, 300), Place::AsPut},
        // Taller than the screen, nothing keeps it from shrinking.
        ShownCase{"tallerThanTheScreen", QRect(10, 100, 500, 900), Place::FillsTheHeight}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowsOnScreenTest, AContentTallerThanTheScreenScrolls)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* tall = new QWidget;
    tall->setObjectName(QStringLiteral("Tall"));
    tall->setMinimumSize(600, 1000);
    layout->addWidget(tall);
    dialog.move(100, 50);
    dialog.show();

    EXPECT_TRUE(kArea.contains(dialog.frameGeometry()));
    auto* scroll = dialog.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // The content keeps its size and is reached by scrolling.
    EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("Tall")), tall);
    EXPECT_TRUE(scroll->widget()->isAncestorOf(tall));
    EXPECT_GE(tall->height(), 1000);
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible() || scroll->verticalScrollBar()->maximum() > 0);

    // Shown again, it is not wrapped twice.
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.findChildren<QScrollArea*>().size(), 1);
}

TEST_F(WindowsOnScreenTest, MaximisedWindowsAndMenusAreLeftAlone)
{
    QWidget window;
    window.setGeometry(0, -20, 800, 600);
    window.showMaximized();
    EXPECT_TRUE(window.isMaximized());

    QMenu menu;
    menu.addAction(QStringLiteral("Pridať"));
    menu.popup(QPoint(10, 760));
    // A menu places itself; only its own rule applies.
    EXPECT_TRUE(menu.isVisible());
}

TEST(WindowsOnScreen, KeepWithinMovesAShownWindowToo)
{
    QDialog dialog;
    dialog.setGeometry(100, 700, 300, 200);
    dialog.show();
    keepWithin(&dialog, kArea);
    EXPECT_EQ(dialog.frameGeometry().bottom(), kArea.bottom());
    EXPECT_EQ(dialog.size(), QSize(300, 200));
}

// A place given for a window is its frame's: the caption starts at the
// place's top, and the frame, known once shown, stays within the place.
TEST(WindowsOnScreen, APlacedFrameKeepsTheCaptionInThePlace)
{
    const QRect place(40, 0, 500, 400);
    QDialog dialog;
    placeFrame(&dialog, place);
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(place.contains(dialog.frameGeometry()))
        << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << " " << dialog.frameGeometry().width()
        << "x" << dialog.frameGeometry().height();
    EXPECT_EQ(dialog.frameGeometry().topLeft(), place.topLeft());
    EXPECT_LT(dialog.geometry().top(), place.top() + 40);
}

} // namespace

namespace {

// A form that places itself when it is shown, after the application's filter.
class SelfPlacing : public QDialog {
protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        move(x(), 600);
    }
};

TEST_F(WindowsOnScreenTest, AFormThatPlacesItselfOnShowIsBroughtBackAfterwards)
{
    SelfPlacing dialog;
    dialog.setGeometry(100, 100, 400, 300);
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(kArea.contains(dialog.frameGeometry())) << dialog.frameGeometry().y();
    EXPECT_EQ(dialog.frameGeometry().bottom(), kArea.bottom());
}

} // namespace
