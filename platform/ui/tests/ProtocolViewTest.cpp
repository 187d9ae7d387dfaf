// The protocol of a long check: coloured and styled lines, the animated
// placeholder while the check runs, and its end.
#include "ProtocolView.h"

#include <QColor>
#include <QScrollBar>

#include <gtest/gtest.h>

using ui::ProtocolView;

namespace {

// Each line's colour and style codes as given, and the style it shows: a
// code 0 keeps the style of the line before it; the colour is always new.
TEST(ProtocolView, LinesTakeTheirColourAndStyleAndStyleZeroKeepsTheOneInEffect)
{
    struct Case {
        const char* text;
        int color;
        int style;
        int shownStyle;
    };
    const Case cases[] = {
        {"plain start", 0, 0, 0},
        {"Závierka", 0, 1, 1},
        {"still bold", 2, 0, 1},
        {"italic", 2, 2, 2},
        {"underline", 1, 3, 3},
        {"bold italic", 0, 4, 4},
        {"italic underline", 0, 5, 5},
        {"bold underline", 2, 6, 6},
        {"all three", 1, 7, 7},
        {"kept", 0, 0, 7},
        {"unknown codes", 9, 8, 7},
    };
    ProtocolView view;
    for (const Case& c : cases)
        view.addLine(QString::fromUtf8(c.text), c.color, c.style);

    ASSERT_EQ(view.lineCount(), int(std::size(cases)) + 1);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.text);
        EXPECT_EQ(view.lines().at(i), QString::fromUtf8(c.text));
        EXPECT_EQ(view.lineColor(i), view.colorOf(c.color));
        EXPECT_EQ(view.lineStyle(i), c.shownStyle);
    }
    EXPECT_EQ(view.colorOf(ProtocolView::Red), QColor(Qt::red));
    EXPECT_EQ(view.colorOf(ProtocolView::Blue), QColor(Qt::blue));
    EXPECT_EQ(view.colorOf(ProtocolView::WindowText), view.palette().color(QPalette::Text));
    EXPECT_TRUE(view.isReadOnly());
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// The placeholder follows every line and steps through its four looks; the
// next line takes its place whatever look it has; "Koniec" ends it.
TEST(ProtocolView, ThePlaceholderIsAnimatedUntilKoniec)
{
    ProtocolView view;
    EXPECT_FALSE(view.isAnimating());
    view.tick(); // an empty protocol stays empty
    EXPECT_EQ(view.lines(), QStringList());

    view.addLine(QStringLiteral("Protokol"), 0, 1);
    EXPECT_EQ(view.lines(), (QStringList{"Protokol", "..."}));
    EXPECT_TRUE(view.isAnimating());
    EXPECT_EQ(view.lineStyle(1), 1);

    const QStringList steps{"", ".", "..", "...", ""};
    for (const QString& step : steps) {
        view.tick();
        EXPECT_EQ(view.lines(), (QStringList{"Protokol", step}));
    }
    // Its look stays through the steps, also while it is empty.
    EXPECT_EQ(view.lineStyle(1), 1);

    view.addLine(QStringLiteral("Riadok"), 2, 2);
    EXPECT_EQ(view.lines(), (QStringList{"Protokol", "Riadok", "..."}));

    view.addLine(QStringLiteral("Koniec"), 0, 1);
    EXPECT_EQ(view.lines(), (QStringList{"Protokol", "Riadok", "Koniec"}));
    EXPECT_FALSE(view.isAnimating());
    view.tick(); // any other last line is left alone
    EXPECT_EQ(view.lines().last(), QStringLiteral("Koniec"));

    // A new run follows the old protocol.
    view.addLine(QStringLiteral("Znova"), 0, 0);
    EXPECT_EQ(view.lines(), (QStringList{"Protokol", "Riadok", "Koniec", "Znova", "..."}));
    EXPECT_TRUE(view.isAnimating());

    // A run that stops without "Koniec" leaves its lines and no placeholder.
    view.stopAnimation();
    EXPECT_EQ(view.lines(), (QStringList{"Protokol", "Riadok", "Koniec", "Znova"}));
    EXPECT_FALSE(view.isAnimating());

    view.clearProtocol();
    EXPECT_EQ(view.lines(), QStringList());
}

// Line breaks inside one entry make lines of the same look; a blank line is
// a line of its own.
TEST(ProtocolView, AnEntryWithLineBreaksMakesSeveralLinesOfOneLook)
{
    ProtocolView view;
    view.addLine(QStringLiteral("a!!!\n\rb!!!\r\nc\nd"), 1, 1);
    view.addLine(QStringLiteral(" "), 0, 0);
    EXPECT_EQ(view.lines(), (QStringList{"a!!!", "b!!!", "c", "d", " ", "..."}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(view.lineColor(i), QColor(Qt::red)) << i;
        EXPECT_EQ(view.lineStyle(i), 1) << i;
    }
}

// A long batch, as a check hands its list rows over: every line keeps its
// text, order and look, the entries around it keep theirs, and the view is
// scrolled to the end, where the placeholder is.
TEST(ProtocolView, ALongBatchKeepsItsLinesInOrderAndScrollsToTheEnd)
{
    ProtocolView view;
    view.resize(300, 200);
    view.show();
    view.addLine(QStringLiteral("Nadpis"), ProtocolView::WindowText, 1);
    QStringList batch;
    for (int i = 0; i < 3000; ++i)
        batch << QStringLiteral("riadok %1").arg(i);
    view.addLine(batch.join(QLatin1Char('\n')), ProtocolView::Blue, 2);
    view.addLine(QStringLiteral("Počet: 3000"), ProtocolView::WindowText, 4);

    const QStringList shown = view.lines();
    ASSERT_EQ(shown.size(), 3003);
    EXPECT_EQ(shown.first(), QStringLiteral("Nadpis"));
    EXPECT_EQ(shown.mid(1, 3000), batch);
    EXPECT_EQ(shown.at(3001), QStringLiteral("Počet: 3000"));
    EXPECT_EQ(shown.last(), ProtocolView::kPlaceholder);
    EXPECT_EQ(view.lineStyle(0), 1);
    for (int i : {1, 2, 1500, 3000}) {
        EXPECT_EQ(view.lineColor(i), QColor(Qt::blue)) << i;
        EXPECT_EQ(view.lineStyle(i), 2) << i;
    }
    EXPECT_EQ(view.lineStyle(3001), 4);
    EXPECT_EQ(view.lineColor(3002), view.colorOf(ProtocolView::WindowText));
    const QScrollBar* bar = view.verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

} // namespace
