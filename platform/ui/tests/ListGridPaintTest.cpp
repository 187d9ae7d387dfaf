// The cells of a list grid look exactly as the style draws them: the grid's
// delegate, which lays plain text out itself, against a delegate that leaves
// every cell to the style, pixel by pixel.
#include "ListForm.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTableView>

#include <memory>

#include <gtest/gtest.h>

namespace {

// What the grid draws, with every cell left to the style.
class StyleDelegate : public QStyledItemDelegate {
public:
    explicit StyleDelegate(ui::ListGrid* grid)
        : QStyledItemDelegate(grid), grid_(grid)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem shown(option);
        if (index.row() == grid_->currentIndex().row())
            shown.state |= QStyle::State_Selected;
        else
            shown.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, shown, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }

private:
    ui::ListGrid* grid_;
};

struct Cell {
    QString text;
    QVariant alignment = {};
    QVariant background = {};
    QVariant foreground = {};
    QVariant font = {};
    QVariant check = {};
};

// Short and long texts (those elided), Slovak letters, numbers on the right,
// empty cells, two lines, coloured rows, a bold font, a check box.
QList<QList<Cell>> cells()
{
    QFont bold;
    bold.setBold(true);
    const QVariant right(int(Qt::AlignRight | Qt::AlignVCenter));
    const QVariant centre(int(Qt::AlignCenter));
    return {
        {{"Šťastný 12 s.r.o."}, {"1500.00", right}, {"Bratislava 0"}, {""}},
        {{"čierny 7919 s.r.o. s veľmi dlhým názvom, ktorý sa do stĺpca nezmestí"}, {"-10.00", right},
         {"Žilina 2"}, {"ÁÄČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ áäčďéíĺľňóôŕšťúýž"}},
        {{"Žltý 2 s.r.o.", {}, QColor(0xFF, 0xFF, 0xC0)}, {"99999999999.99", right}, {"Čadca 3", centre}, {"x"}},
        {{"riadok\nďalší"}, {"0.00", right, {}, QColor(Qt::red)}, {"Košice 1", {}, {}, {}, bold}, {"", {}, {}, {}, {}, Qt::Checked}},
        {{"O'Neil"}, {"7", right}, {"", {}, QColor(Qt::cyan)}, {"100% čaj", {}, {}, {}, {}, Qt::Unchecked}},
        {{"Hlavná 5"}, {"12345678901234567890", right}, {"Školská 119"}, {"partner5@example.sk"}},
    };
}

QImage drawn(ui::ListGrid& grid)
{
    return grid.viewport()->grab().toImage();
}

TEST(ListGridPaintTest, CellsLookAsTheStyleDrawsThem)
{
    QStandardItemModel model;
    const QList<QList<Cell>> rows = cells();
    for (const QList<Cell>& row : rows) {
        QList<QStandardItem*> items;
        for (const Cell& c : row) {
            auto* item = new QStandardItem(c.text);
            if (c.alignment.isValid())
                item->setData(c.alignment, Qt::TextAlignmentRole);
            if (c.background.isValid())
                item->setData(c.background, Qt::BackgroundRole);
            if (c.foreground.isValid())
                item->setData(c.foreground, Qt::ForegroundRole);
            if (c.font.isValid())
                item->setData(c.font, Qt::FontRole);
            if (c.check.isValid())
                item->setData(c.check, Qt::CheckStateRole);
            items.append(item);
        }
        model.appendRow(items);
    }

    ui::ListGrid grid;
    grid.setModel(&model);
    grid.resize(640, 240);
    grid.setColumnWidth(0, 180);
    grid.setColumnWidth(1, 90);
    grid.setColumnWidth(2, 120);
    grid.setColumnWidth(3, 160);
    grid.show();

    // Each row current in turn (drawn selected), with and without the focus.
    for (const bool focused : {false, true}) {
        if (focused) {
            grid.activateWindow();
            grid.setFocus();
        }
        for (int row = 0; row < model.rowCount(); ++row) {
            grid.setCurrentIndex(model.index(row, 1));
            QAbstractItemDelegate* own = grid.itemDelegate();
            const QImage ownImage = drawn(grid);
            StyleDelegate style(&grid);
            grid.setItemDelegate(&style);
            const QImage styleImage = drawn(grid);
            grid.setItemDelegate(own);
            EXPECT_EQ(ownImage, styleImage) << "row " << row << (focused ? " focused" : "");
        }
    }
}

// The style as it is, noting the palettes it draws titles and scroll bars
// with: the style keeps its pictures of them under the palette's cache key.
class PaletteKeys : public QProxyStyle {
public:
    PaletteKeys()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_HeaderSection)
            titles.insert(option->palette.cacheKey());
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control == CC_ScrollBar)
            scrollBars.insert(option->palette.cacheKey());
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    mutable QSet<qint64> titles;
    mutable QSet<qint64> scrollBars;
};

// Grids opened one after another (each with its own selection colours) draw
// their titles and scroll bars with one palette, so that the style's cached
// pictures of them are made once, not once more for every grid opened.
TEST(ListGridPaintTest, GridsOpenedInTurnShareTheStylesPicturesOfTitlesAndScrollBars)
{
    QStandardItemModel model(200, 4);
    model.setHorizontalHeaderLabels({QStringLiteral("Číslo"), QStringLiteral("Názov"), QStringLiteral("Suma"),
                                     QStringLiteral("Dátum")});
    PaletteKeys style;
    for (int i = 0; i < 3; ++i) {
        auto grid = std::make_unique<ui::ListGrid>();
        grid->setModel(&model);
        grid->resize(300, 200);
        for (QWidget* part : {static_cast<QWidget*>(grid->horizontalHeader()),
                              static_cast<QWidget*>(grid->verticalScrollBar())}) {
            part->setStyle(&style);
            part->grab();
        }
        EXPECT_EQ(grid->palette().color(QPalette::Active, QPalette::Highlight), QColor(0x00, 0x80, 0x00));
    }
    EXPECT_EQ(style.titles.size(), 1);
    EXPECT_EQ(style.scrollBars.size(), 1);
}

// The titles ask for the sizes the style gives them, in the header's font
// or a title's own, for one grid or the next opened with the same titles.
TEST(ListGridPaintTest, TitlesAskForTheSizesTheStyleGivesThem)
{
    QStandardItemModel model(3, 5);
    model.setHorizontalHeaderLabels({QStringLiteral("Číslo         "), QString(), QStringLiteral("Suma"),
                                     QStringLiteral("Dát.Zaúčtov."), QStringLiteral("Názov partnera")});
    QFont own;
    own.setPointSize(own.pointSize() + 6);
    model.setHeaderData(2, Qt::Horizontal, own, Qt::FontRole);
    const auto hints = [](QHeaderView* header) {
        QList<int> out;
        for (int c = 0; c < header->count(); ++c)
            out << header->sectionSizeHint(c);
        out << header->sizeHint().height();
        return out;
    };
    QTableView plain;
    plain.setModel(&model);
    QFont larger = plain.horizontalHeader()->font();
    larger.setPointSize(larger.pointSize() + 3);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ui::ListGrid grid;
        grid.setModel(&model);
        plain.horizontalHeader()->setFont(QFont());
        EXPECT_EQ(hints(grid.horizontalHeader()), hints(plain.horizontalHeader()));
        grid.horizontalHeader()->setFont(larger);
        plain.horizontalHeader()->setFont(larger);
        EXPECT_EQ(hints(grid.horizontalHeader()), hints(plain.horizontalHeader()));
    }
}

} // namespace
