/*
 * Checks the grid helpers of CService and, beside them, its MD5, account and column-length
 * functions. The grid tests build a small table with model() and compare the ids, widths or header
 * data that result; header marks are drawn into an image and judged by single pixels. A QTableView
 * does not own its model, so a test declares the model first and the view is destroyed before it.
 * The last test runs against a real database file.
 */
#include "GridRoles.h"
#include "ServiceU.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// A model of rows (ID, Nazov) whose columns carry field names.
std::unique_ptr<QStandardItemModel> model(const QStringList& ids)
{
    auto m = std::make_unique<QStandardItemModel>(int(ids.size()), 3);
    const QStringList fields{"ID", "Nazov", "MaDat"};
    for (int c = 0; c < 3; ++c) {
        m->setHeaderData(c, Qt::Horizontal, fields[c]);
        // The title above can be replaced later; this role keeps the field name, by which
        // AlignTitles finds its columns.
        m->setHeaderData(c, Qt::Horizontal, fields[c], ui::FieldNameRole);
    }
    for (int r = 0; r < ids.size(); ++r) {
        m->setData(m->index(r, 0), ids[r]);
        m->setData(m->index(r, 1), "name" + ids[r]);
    }
    return m;
}

} // namespace

TEST(ServiceMD5, PublishedVectorsAndTheSevenBitRule)
{
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CService::MD5(c.text), c.digest) << c.text;
    // A character beyond seven bits is hashed as one question mark, however long it is in UTF-8: č
    // has two bytes there, the euro sign three.
    EXPECT_EQ(CService::MD5(QString::fromUtf8("heslo č")), CService::MD5("heslo ?"));
    EXPECT_EQ(CService::MD5(QString::fromUtf8("€ab")), CService::MD5("?ab"));
}

TEST(ServiceAccounts, OnlyTheProtectedSyntheticAccountsExactly)
{
    for (const char* su : {"701", "702", "710", "343", "428", "431"})
        EXPECT_TRUE(CService::kitorolhetoUctovaOsnova(su)) << su;
    // The whole text has to match: 3430 only begins with 343, and a blank on either side is not
    // trimmed away.
    for (const char* su : {"3430", "343 ", " 343", "604", ""})
        EXPECT_FALSE(CService::kitorolhetoUctovaOsnova(su)) << su;
}

TEST(ServiceGrid, NextRowOnDeleting)
{
    const auto m = model({"10", "20", "30"});
    // The row to move to is the one below, or the one above when the last row goes: row 2 of three
    // gives 20. The index name is passed through unchanged.
    const struct {
        int row;
        const char* id;
    } cases[] = {{0, "20"}, {1, "30"}, {2, "20"}};
    for (const auto& c : cases) {
        const RPositionInDBGrid pos = CService::getNextRowOnDeleting(*m, c.row, "ixCislo");
        EXPECT_EQ(pos.id, c.id) << c.row;
        EXPECT_EQ(pos.triedenie, "ixCislo");
    }
    const auto single = model({"7"});
    // Without a neighbour, the row's own id comes back.
    EXPECT_EQ(CService::getNextRowOnDeleting(*single, 0, "ix").id, "7");
    const auto empty = model({});
    EXPECT_EQ(CService::getNextRowOnDeleting(*empty, 0, "ix").id, "");
    // The last argument picks the column that is read; left out, it is column 0.
    EXPECT_EQ(CService::getNextRowOnDeleting(*m, 0, "ix", 1).id, "name20");
}

TEST(ServiceGrid, SetDBGridColumnAndAlignTitles)
{
    const auto m = model({"1"});
    QTableView grid;
    grid.setModel(m.get());
    grid.setColumnWidth(2, 33);
    CService::SetDBGridColumn({"Číslo", "Názov položky"}, &grid);

    const QFontMetrics fm(grid.font());
    for (int c = 0; c < 2; ++c) {
        const QString title = m->headerData(c, Qt::Horizontal).toString();
        const int w = fm.horizontalAdvance(title);
        // One and a half times the title's width in the grid's own font, although the header is
        // bold, in whole pixels: 41 gives 41 + 20 = 61.
        EXPECT_EQ(grid.columnWidth(c), w + w / 2) << c;
        EXPECT_TRUE(m->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    }
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Číslo"));
    // Fewer titles than columns: the rest stay as they were.
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "MaDat");
    EXPECT_EQ(grid.columnWidth(2), 33);

    // Field names, not the titles now shown, pick the columns.
    CService::AlignTitles(&grid, {"MaDat", "Nazov"}, Qt::AlignRight);
    // ID is not in the list, so no alignment is stored for it.
    EXPECT_FALSE(m->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).isValid());
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
}

TEST(ServiceGrid, AdjustColumnWidthsSpreadsTheFreeWidth)
{
    const auto m = model({"1", "2"});
    QTableView grid;
    grid.setModel(m.get());
    grid.verticalHeader()->hide();
    grid.resize(400, 200);
    // The frame on both sides and the width of a vertical scroll bar are taken off. The row header
    // is hidden above, as it would take up width too.
    const int avail = 400 - 2 * grid.frameWidth()
        - grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid.verticalScrollBar());

    // Already filling it exactly: nothing changes.
    grid.setColumnWidth(0, avail - 200);
    grid.setColumnWidth(1, 100);
    grid.setColumnWidth(2, 100);
    CService::AdjustColumnWidths(&grid);
    EXPECT_EQ(grid.columnWidth(0), avail - 200);
    EXPECT_EQ(grid.columnWidth(1), 100);

    // Too narrow: every column gets (A - S) div n more.
    grid.setColumnWidth(0, 50);
    grid.setColumnWidth(1, 60);
    grid.setColumnWidth(2, 70);
    CService::AdjustColumnWidths(&grid);
    // The three columns start at 50 + 60 + 70 = 180. Whole-number division can leave up to 2
    // pixels unused: 200 free would give 66 each.
    const int more = (avail - 180) / 3;
    EXPECT_EQ(grid.columnWidth(0), 50 + more);
    EXPECT_EQ(grid.columnWidth(2), 70 + more);

    // Too wide by 7 over 3 columns: each loses 7 div 3 + 1.
    grid.setColumnWidth(0, avail - 200 + 7);
    grid.setColumnWidth(1, 100);
    grid.setColumnWidth(2, 100);
    CService::AdjustColumnWidths(&grid);
    // Together they lose 9 pixels for the 7 in excess, so they end 2 below the free width and not
    // above it.
    EXPECT_EQ(grid.columnWidth(1), 97);
}

TEST(ServiceGrid, ClickOnTitleRow)
{
    const auto m = model({"1", "2"});
    QTableView grid;
    grid.setModel(m.get());
    grid.resize(300, 200);
    // Showing the grid lays it out, which gives the header and the viewport the positions that
    // mapToGlobal needs.
    grid.show();
    QHeaderView* header = grid.horizontalHeader();
    EXPECT_TRUE(CService::GridClickIsOnTitle(&grid, header->mapToGlobal(QPoint(5, 2))));
    EXPECT_FALSE(CService::GridClickIsOnTitle(
        &grid, grid.viewport()->mapToGlobal(QPoint(5, grid.rowHeight(0) + 2))));
    header->hide();
    // With the header hidden there is no title row, so the point that counted above no longer
    // does.
    EXPECT_FALSE(CService::GridClickIsOnTitle(&grid, header->mapToGlobal(QPoint(5, 2))));
}

TEST(ServiceGrid, HeaderMarksArePaintedOnlyWhereAsked)
{
    const QRect cell(0, 30, 90, 30); // a data cell; the mark goes to the title row
    // Runs one drawing on a fresh white image and returns it for pixel checks. The painter is
    // ended by hand because the return value is made before p is destroyed.
    auto paint = [&](auto&& draw) {
        QImage img(100, 70, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setBrush(Qt::green);
        draw(p);
        EXPECT_EQ(p.brush().color(), QColor(Qt::green)); // the brush is put back
        p.end();
        return img;
    };
    // h = 10, R = 90: the triangle (80,10) (60,10) (70,30); its centre (70,15).
    QImage tri = paint([&](QPainter& p) {
        CService::drawdbgridheaderTriangle(p, cell, "MaDat", true, {"Dal", "MaDat"});
    });
    EXPECT_EQ(tri.pixelColor(70, 15), QColor(Qt::red));
    // The mark would reach this pixel, 15 + 30 = 45, if it followed the cell down instead of
    // staying in the title row.
    EXPECT_EQ(tri.pixelColor(70, 45), QColor(Qt::white));
    // Three calls that must draw nothing: the flag is off, the field is not in the list, and the
    // two names differ.
    QImage none = paint([&](QPainter& p) {
        CService::drawdbgridheaderTriangle(p, cell, "MaDat", false, {"MaDat"});
        CService::drawdbgridheaderTriangle(p, cell, "Nazov", true, {"MaDat"});
        CService::drawdbgridheaderX(p, cell, "Nazov", "MaDat");
    });
    EXPECT_EQ(none.pixelColor(70, 15), QColor(Qt::white));
    QImage x = paint([&](QPainter& p) { CService::drawdbgridheaderX(p, cell, "MaDat", "MaDat"); });
    EXPECT_EQ(x.pixelColor(70, 20), QColor(Qt::blue)); // where the two shapes cross
}

#include "DbConnection.h"
#include <QTemporaryDir>

TEST(ServiceGrid, LongestValueOfAColumn)
{
    QTemporaryDir dir;
    db::Connection conn(dir.filePath("t.db"), db::OpenMode::Create);
    conn.exec("CREATE TABLE tbKonSymb (ID INTEGER PRIMARY KEY, Nazov TEXT)");
    EXPECT_EQ(CService::getMaxStringFromDB(conn, nullptr, "Nazov", "tbKonSymb"), QString());
    EXPECT_EQ(CService::getMaxLengthStringFromDB(conn, nullptr, "Nazov", "tbKonSymb"), 0);
    conn.exec("INSERT INTO tbKonSymb VALUES (1, 'krátky'), (2, 'najdlhší názov'), (3, NULL)");
    EXPECT_EQ(CService::getMaxStringFromDB(conn, nullptr, "Nazov", "tbKonSymb"), QStringLiteral("najdlhší názov"));
    // This counts characters; in UTF-8 the same text takes 17 bytes. The NULL row does not disturb
    // the result.
    EXPECT_EQ(CService::getMaxLengthStringFromDB(conn, nullptr, "Nazov", "tbKonSymb"), 14);
}
