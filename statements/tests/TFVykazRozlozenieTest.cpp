// Where the boxes of the profit and loss statement lie: the rows follow their
// page's anchors, every control sits once inside its page clear of the
// others, and the page pictures the build draws show a box wherever the
// form lays one.
#include "VzsRozlozenie.h"

#include <QColor>
#include <QImage>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using vzsstrany::kotva;
using vzsstrany::polohaRiadku;

// One expected answer of polohaRiadku for a row and a column. A row or column without a box is
// expected as a default QRect, which is null, so the same equality check covers both outcomes.
struct PolohaCase {
    const char* name;
    int riadok;
    int stlpec;
    QRect rect; // empty: no box
};

// gtest looks this up by the argument's type and prints the case's name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const PolohaCase& c, std::ostream* os) { *os << c.name; }

class VzsPolohaTest : public ::testing::TestWithParam<PolohaCase> {};

TEST_P(VzsPolohaTest, RowBoxFollowsTheAnchorsOfItsPage)
{
    const PolohaCase& c = GetParam();
    EXPECT_EQ(polohaRiadku(c.riadok, c.stlpec), c.rect);
}

// The cases stand on both sides of each step in the rows. Row 6 lies at 219 + 5 * 55 = 494 with
// nothing taken off, row 7 at 219 + 6 * 55 - 2 = 547. On page 3 row 40 is 221 + 12 * 55 - 2 = 879
// and row 41 is 221 + 13 * 55 - 5 = 931, so a step moved by one row fails here.
INSTANTIATE_TEST_SUITE_P(
    Cases, VzsPolohaTest,
    ::testing::Values(
        // Page 2: from Edit_011 / Edit_012, 55 a row, less 0, 2, 4, 6.
        PolohaCase{"Anchor011", 1, 1, QRect(519, 219, 339, 40)},
        PolohaCase{"Anchor012", 1, 2, QRect(879, 219, 339, 40)},
        PolohaCase{"Row06", 6, 1, QRect(519, 494, 339, 40)},
        PolohaCase{"Row07", 7, 2, QRect(879, 547, 339, 40)},
        PolohaCase{"Row13", 13, 1, QRect(519, 877, 339, 40)},
        PolohaCase{"Row14", 14, 1, QRect(519, 930, 339, 40)},
        PolohaCase{"Row20", 20, 2, QRect(879, 1260, 339, 40)},
        PolohaCase{"Row21", 21, 1, QRect(519, 1313, 339, 40)},
        PolohaCase{"Row27", 27, 2, QRect(879, 1643, 339, 40)},
        // Page 3: from Edit_281 / Edit_282, less 0, 2, 5.
        PolohaCase{"Anchor281", 28, 1, QRect(524, 221, 339, 38)},
        PolohaCase{"Anchor282", 28, 2, QRect(882, 221, 339, 38)},
        PolohaCase{"Row36", 36, 1, QRect(524, 661, 339, 38)},
        PolohaCase{"Row37", 37, 2, QRect(882, 714, 339, 38)},
        PolohaCase{"Row40", 40, 1, QRect(524, 879, 339, 38)},
        PolohaCase{"Row41", 41, 1, QRect(524, 931, 339, 38)},
        PolohaCase{"Row54", 54, 2, QRect(882, 1646, 339, 38)},
        // Page 4: from each column's own anchor, less 1.
        PolohaCase{"Anchor551", 55, 1, QRect(525, 221, 339, 38)},
        PolohaCase{"Anchor552", 55, 2, QRect(883, 221, 339, 38)},
        PolohaCase{"Row56", 56, 1, QRect(525, 275, 339, 38)},
        PolohaCase{"Row61", 61, 2, QRect(883, 550, 339, 38)},
        // No box.
        PolohaCase{"RowZero", 0, 1, QRect()},
        PolohaCase{"Row62", 62, 1, QRect()},
        PolohaCase{"ColumnThree", 5, 3, QRect()}));

TEST(VzsRozlozenie, AnchorsAndPages)
{
    // The anchor of a page is the box of its first row: rows 1, 28 and 55 begin pages 2, 3 and 4.
    // Pages 1 and 5 hold no rows and have a null anchor.
    EXPECT_EQ(kotva(2, 1), polohaRiadku(1, 1));
    EXPECT_EQ(kotva(3, 2), polohaRiadku(28, 2));
    EXPECT_EQ(kotva(4, 2), polohaRiadku(55, 2));
    EXPECT_TRUE(kotva(1, 1).isNull());
    EXPECT_TRUE(kotva(5, 1).isNull());
    // The first and last row of each page, with the rows just outside 1 to 61, for which the page
    // is 0.
    const QList<QPair<int, int>> strany = {{0, 0}, {1, 2}, {27, 2}, {28, 3}, {54, 3}, {55, 4}, {61, 4}, {62, 0}};
    for (const auto& [riadok, strana] : strany)
        EXPECT_EQ(vzsstrany::stranaRiadku(riadok), strana) << riadok;
}

TEST(VzsRozlozenie, RowAndColumnOfABoxName)
{
    struct Case {
        const char* nazov;
        int riadok;
        int stlpec;
    };
    // Two digits of row and one of column follow the prefix. The two answers are separate:
    // Edit_013 still gives row 1 though 3 is no column, and Edit_621 gives row 62 but column 0. A
    // name with a sign, too few digits or letters gives 0 for both.
    const Case cases[] = {
        {"Edit_011", 1, 1},     {"Edit_612", 61, 2},    {"Edit_271", 27, 1},     {"Edit_013", 1, 0},
        {"Edit_621", 62, 0},    {"Edit_DicStr2", 0, 0}, {"Edit_IcoStr3", 0, 0}, {"Edit_Den01", 0, 0},
        {"Edit_-11", 0, 0},     {"Edit_0", 0, 0},
    };
    for (const Case& c : cases) {
        const QString n = QString::fromLatin1(c.nazov);
        EXPECT_EQ(vzsstrany::riadokMena(n), c.riadok) << c.nazov;
        EXPECT_EQ(vzsstrany::stlpecMena(n), c.stlpec) << c.nazov;
    }
    EXPECT_EQ(vzsstrany::nazovRiadku(3, 1), QStringLiteral("Edit_031"));
    EXPECT_EQ(vzsstrany::nazovRiadku(61, 2), QStringLiteral("Edit_612"));
}

// Every box of a page, head and rows, with its page.
QList<QPair<int, QRect>> vsetkyBoxy(QStringList* mena = nullptr)
{
    // The names go into mena in the same order as the boxes into the result, so one index serves
    // both lists; a caller that passes a list must pass it empty.
    QList<QPair<int, QRect>> out;
    for (const vzsstrany::Pole& p : vzsstrany::polia()) {
        out.append({p.strana, p.rect});
        if (mena)
            *mena << p.nazov;
    }
    for (int r = 1; r <= 61; ++r)
        for (int s = 1; s <= 2; ++s) {
            out.append({vzsstrany::stranaRiadku(r), polohaRiadku(r, s)});
            if (mena)
                *mena << vzsstrany::nazovRiadku(r, s);
        }
    return out;
}

TEST(VzsRozlozenie, EveryBoxOnceInsideItsPageAndClearOfTheOthers)
{
    QStringList mena;
    const QList<QPair<int, QRect>> boxy = vsetkyBoxy(&mena);
    // A set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(QSet<QString>(mena.cbegin(), mena.cend()).size(), mena.size());
    const QRect stranka(0, 0, vzsstrany::kSirkaStrany, vzsstrany::kVyskaStrany);
    for (int i = 0; i < boxy.size(); ++i) {
        // QRect::contains is false for a null rectangle, so a row that has lost its box fails here
        // as well.
        EXPECT_TRUE(stranka.contains(boxy[i].second)) << mena[i].toStdString();
        EXPECT_GE(boxy[i].first, 1) << mena[i].toStdString();
        // Starting at i + 1 compares each pair once, and boxes of different pages may share
        // coordinates.
        for (int j = i + 1; j < boxy.size(); ++j)
            if (boxy[i].first == boxy[j].first)
                EXPECT_FALSE(boxy[i].second.intersects(boxy[j].second))
                    << mena[i].toStdString() << " " << mena[j].toStdString();
    }
    for (const char* n : {"Edit_Den01", "Edit_ObchMeno02", "CheckBox_Priebezna", "BitBtn_DanUrad", "Edit_IcoStr4"})
        EXPECT_TRUE(vzsstrany::poloha(QString::fromLatin1(n)).isValid()) << n;
    EXPECT_TRUE(vzsstrany::poloha(QStringLiteral("Edit_Neexistuje")).isNull());
}

// The pictures the build drew into the program folder: a white page of the
// official size with a dark outline around every box of the form.
TEST(VzsObrazky, PicturesShowEveryBoxWhereTheFormLaysIt)
{
    for (int strana = 1; strana <= 4; ++strana) {
        SCOPED_TRACE(strana);
        const QString path =
            QStringLiteral(MARLIT_BIN_DIR "/Images/vzs/2014/2014_vzs-str%1.bmp").arg(strana);
        const QImage obraz(path);
        ASSERT_FALSE(obraz.isNull()) << path.toStdString();
        EXPECT_EQ(obraz.size(), QSize(vzsstrany::kSirkaStrany, vzsstrany::kVyskaStrany));
        for (const auto& [naStrane, rect] : vsetkyBoxy()) {
            if (naStrane != strana)
                continue;
            // The outline is looked for one pixel left of the box at half its height, away from
            // the corners; the box's own area has to stay white.
            const int y = rect.center().y();
            // The picture is the print's background too: no trace of the button.
            const bool tlacidlo = rect == vzsstrany::poloha(QStringLiteral("BitBtn_DanUrad"));
            if (tlacidlo)
                EXPECT_EQ(qGray(obraz.pixel(rect.left() - 1, y)), 255) << rect.left() << "," << y;
            else
                EXPECT_LT(qGray(obraz.pixel(rect.left() - 1, y)), 128) << rect.left() << "," << y;
            EXPECT_EQ(qGray(obraz.pixel(rect.center())), 255) << rect.center().x() << "," << y;
        }
    }
}

} // namespace
