// The layout of the 2025 return's pages: the form finds every control by its
// objectName at a rect of the page image, so each name is there once, on its
// page, inside the page and clear of the others; the shipped images match it.
#include "StranyDph2025.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImageReader>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using dpdph::Pole;

// Prefixes each row number, so "01a" becomes "Edit_r01a", and keeps the given order, on which the
// list comparison depends.
QStringList riadky(std::initializer_list<const char*> cisla)
{
    QStringList out;
    for (const char* c : cisla)
        out << QStringLiteral("Edit_r") + QString::fromLatin1(c);
    return out;
}

// The expected names of one page, written out by hand so that they do not come from the table
// under test. Their sequence is part of the expectation; a page other than 1 to 3 gives an empty
// list.
QStringList ocakavane(int strana)
{
    switch (strana) {
    case 1:
        return {"Edit_DPID", "Edit_DIC", "Edit_DanUradMeno", "BitBtn_DanUrad", "CheckBox_DrPrRiad",
                "CheckBox_DrPrOprav", "CheckBox_DrPrDodatoc", "Edit_DodaDtDen", "Edit_DodaDtMes", "Edit_DodaDtRok",
                "CheckBox_PlatPridHod", "CheckBox_InaOsob", "CheckBox_PovPod", "CheckBox_zdanosobOdpDane",
                "CheckBox_DanZastDovozTovar", "CheckBox_DanZastaaDovozTovar", "CheckBox_BezPovinnNarokOdpDan",
                "ComboBox_ZdaObdMes", "ComboBox_ZdaObdStvRok", "Edit_ZdanDtRok", "Edit_ObchMeno01",
                "Edit_ObchMeno02", "Edit_ObchMeno03", "Edit_Ulica", "Edit_Cislo", "Edit_Psc", "Edit_Obec",
                "Edit_TelCislo", "Edit_Email", "Edit_OpravnenaOsoba", "Edit_OprOsobTelCislo", "Edit_OprOsobEmail",
                "Edit_DtDen", "Edit_DtMes", "Edit_DtRok"};
    case 2:
        // The rows are not sorted by number: a lettered pair follows its plain pair, as 01, 02,
        // 01a, 02a.
        return QStringList{"Edit_DPIDStr2", "Edit_DICStr2"}
               + riadky({"01", "02", "01a", "02a", "03", "04", "05", "06", "05a", "06a", "07", "08", "09", "10",
                         "09a", "10a", "09b", "10b", "11", "12", "11a", "12a", "11b", "12b", "11c", "12c", "11d",
                         "12d", "11e", "12e", "13", "14", "15", "16", "17"});
    case 3:
        // The tax number is spelled Edit_DicStr3 here but Edit_DICStr2 on page 2. Names compare
        // case-sensitively, so the two spellings must not be evened out.
        return QStringList{"Edit_DPIDStr3", "Edit_DicStr3"}
               + riadky({"18", "18a", "19", "20", "20a", "21", "22", "22a", "23", "23a", "23b", "23c", "24", "25",
                         "26", "27", "28", "29", "30", "31", "32", "33", "34", "35", "36", "37"})
               + QStringList{"CheckBox_R24", "CheckBox_R25", "CheckBox_R26", "CheckBox_R27", "CheckBox_R28",
                             "CheckBox_R29", "CheckBox_R33", "CheckBox_R36", "CheckBox_R37"};
    }
    return {};
}

// Keeps table order and any repeats, so a name entered twice makes the list longer and the
// comparison fail.
QStringList naStrane(int strana)
{
    QStringList out;
    for (const Pole& p : dpdph::polia2025())
        if (p.strana == strana)
            out << p.nazov;
    return out;
}

class StranyDph2025Test : public ::testing::TestWithParam<int> {};

// Exactly the form's controls, each once, in the order the form walks them.
TEST_P(StranyDph2025Test, KazdyOvladacRazNaSvojejStrane)
{
    const int strana = GetParam();
    EXPECT_EQ(naStrane(strana), ocakavane(strana));
    // The lookup by name takes no page, so it is checked apart from the filtered table.
    for (const QString& nazov : ocakavane(strana))
        EXPECT_FALSE(dpdph::poloha2025(nazov).isEmpty()) << qPrintable(nazov);
}

TEST_P(StranyDph2025Test, ObdlznikyVnutriStranyANeprekryvajuSa)
{
    const int strana = GetParam();
    const QRect stranka(0, 0, dpdph::kSirkaStrany, dpdph::kVyskaStrany);
    // Only boxes of one page are compared with each other; boxes on different pages may share
    // coordinates.
    QList<Pole> polia;
    for (const Pole& p : dpdph::polia2025())
        if (p.strana == strana)
            polia << p;
    for (int i = 0; i < polia.size(); ++i) {
        EXPECT_TRUE(stranka.contains(polia[i].rect)) << qPrintable(polia[i].nazov);
        // Starting at i + 1 tests each pair once and never a box against itself. Boxes that merely
        // touch pass, since intersects needs a shared pixel.
        for (int j = i + 1; j < polia.size(); ++j)
            EXPECT_FALSE(polia[i].rect.intersects(polia[j].rect))
                << qPrintable(polia[i].nazov) << " / " << qPrintable(polia[j].nazov);
    }
}

// The shipped image is drawn from this layout: a box outline runs just
// outside every control and its inside is blank, so a moved control shows.
TEST_P(StranyDph2025Test, DodavanyObrazokSediSRozlozenim)
{
    const QString cesta = QStringLiteral(MARLIT_DIST_DIR "/Images/dpdph/2025/2025_DanPrizn-Str%1.jpg").arg(GetParam());
    QImageReader reader(cesta);
    ASSERT_TRUE(reader.canRead()) << qPrintable(cesta);
    EXPECT_EQ(reader.size(), QSize(dpdph::kSirkaStrany, dpdph::kVyskaStrany));
    // In greyscale qGray returns the stored level, 0 for black to 255 for white, which the limits
    // below rely on.
    const QImage obraz = reader.read().convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(obraz.isNull());
    for (const Pole& p : dpdph::polia2025()) {
        // The button has no box drawn on the page image, so there is no outline to look for.
        if (p.strana != GetParam() || p.nazov.startsWith(QLatin1String("BitBtn")))
            continue;
        const QRect r = p.rect;
        // For a box with left 100 and width 50 this samples x = 99 at mid-height. Below 160 counts
        // as outline and above 200 as blank; a level between them fails either check.
        EXPECT_LT(qGray(obraz.pixel(r.left() - 1, r.center().y())), 160) << qPrintable(p.nazov);
        EXPECT_LT(qGray(obraz.pixel(r.center().x(), r.top() - 1)), 160) << qPrintable(p.nazov);
        EXPECT_GT(qGray(obraz.pixel(r.center())), 200) << qPrintable(p.nazov);
    }
}

// Checks the page drawn at run time, not the shipped file, and only its size.
TEST_P(StranyDph2025Test, NakreslenaStranaMaRozmerStrany)
{
    const QImage obraz = dpdph::nakreslitStranu2025(GetParam());
    EXPECT_EQ(obraz.size(), QSize(dpdph::kSirkaStrany, dpdph::kVyskaStrany));
}

// A further page needs its number here, a case in ocakavane and a term in the total below.
INSTANTIATE_TEST_SUITE_P(Strany, StranyDph2025Test, ::testing::Values(1, 2, 3));

TEST(StranyDph2025, InaStranaNemaObrazokAniOvladace)
{
    EXPECT_TRUE(dpdph::nakreslitStranu2025(0).isNull());
    EXPECT_TRUE(dpdph::nakreslitStranu2025(4).isNull());
    // Row 37 is the last, so this name is unknown and must give an empty rect.
    EXPECT_TRUE(dpdph::poloha2025(QStringLiteral("Edit_r38")).isEmpty());
    // The page tests filter by page number and would miss an entry with a stray one; the total, 35
    // + 37 + 37 = 109, catches it.
    EXPECT_EQ(dpdph::polia2025().size(), ocakavane(1).size() + ocakavane(2).size() + ocakavane(3).size());
}

// The longest amount a row accepts (14 characters) shows whole in its box.
TEST(StranyDph2025, SumaSaZmestiDoPolicka)
{
    // The width is measured in the application's font, so the result depends on the font in use
    // where the test runs. A text 90 pixels wide needs a box of at least 102.
    const int sirka = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("-9999999999.99"));
    for (const Pole& p : dpdph::polia2025())
        if (p.nazov.startsWith(QLatin1String("Edit_r")))
            EXPECT_GE(p.rect.width(), sirka + 12) << qPrintable(p.nazov);
}

} // namespace
