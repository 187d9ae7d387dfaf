/*
 * Checks the arithmetic of the balance sheet's totals and the rules of its edit boxes without a
 * database. The state is a Texty map from box name to text: the totals tests put in a few boxes,
 * let prepocitatVsetko rewrite the map in place and read the results back as text. The box tests
 * call the rules directly, and there the box name alone decides whether a text is judged as
 * digits, as an amount or not at all.
 */
#include "Svh2013.h"

#include <QRandomGenerator>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

// QString lives in the global namespace, where GoogleTest looks for its PrintTo, so this stands
// outside the unnamed one. The quotes make an empty text visible.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using svh2013::Texty;

QString lat(const char* s)
{
    return QString::fromLatin1(s);
}

// Every box of every row.
std::vector<QString> vsetkyBoxy()
{
    std::vector<QString> out;
    // Totals are included, and stlpce gives each row its own columns, so the list fits asset and
    // liability rows alike.
    for (int r = 1; r <= svh2013::kPoslednyRiadok; ++r)
        for (const QString& s : svh2013::stlpce(r))
            out.push_back(svh2013::nazovBoxu(r, s));
    return out;
}

// ---- totals ------------------------------------------------------------------------

TEST(Svh2013Sucty, EveryBoxCountsAsTheCentsItShows)
{
    // Each box is rounded to cents before adding: 10.555 twice gives 10.56 + 10.56 = 21.12, not
    // 21.11. A comma makes the text no number and it counts as 0, and -0.001 must not show as
    // "-0.00". Row 087 is the assets less the other liabilities, 100 - 30 = 70. Row 122 counts in
    // 121 but not in 088, which therefore shows only the 4 of row 117.
    const struct {
        std::vector<std::pair<const char*, const char*>> vstup;
        const char* box;
        const char* ocakavane;
    } pripady[] = {
        {{{"Edit_004Brutto", "1.005"}}, "Edit_001Brutto", "1.01"},
        {{{"Edit_004Brutto", "1234.5"}}, "Edit_001Brutto", "1234.50"},
        {{{"Edit_004Brutto", "1,5"}}, "Edit_001Brutto", "0.00"},
        {{{"Edit_004Brutto", "12."}}, "Edit_001Brutto", "12.00"},
        {{{"Edit_004Brutto", "-0.001"}}, "Edit_001Brutto", "0.00"},
        {{{"Edit_004Brutto", "-0.001"}}, "Edit_087Bezne", "0.00"},
        {{{"Edit_004Brutto", "10.555"}, {"Edit_005Brutto", "10.555"}}, "Edit_003Brutto", "21.12"},
        {{{"Edit_004Brutto", "100"}, {"Edit_004Korekcia", "150"}}, "Edit_001Netto2", "-50.00"},
        {{{"Edit_015Netto3", "7"}}, "Edit_066Predch", "7.00"},
        {{{"Edit_015Netto3", "7"}}, "Edit_066Bezne", "0.00"},
        {{{"Edit_004Brutto", "100"}, {"Edit_090Bezne", "30"}}, "Edit_087Bezne", "70.00"},
        {{{"Edit_122Bezne", "5"}, {"Edit_117Bezne", "4"}}, "Edit_088Bezne", "4.00"},
        {{{"Edit_122Bezne", "5"}, {"Edit_117Bezne", "4"}}, "Edit_121Bezne", "5.00"},
    };
    for (const auto& p : pripady) {
        Texty t;
        for (const auto& [box, text] : p.vstup)
            t[lat(box)] = lat(text);
        svh2013::prepocitatVsetko(t);
        EXPECT_EQ(t.value(lat(p.box)), lat(p.ocakavane)) << p.vstup.front().first << "=" << p.vstup.front().second;
    }
}

TEST(Svh2013Sucty, AllEmptyGivesZeroEverywhere)
{
    Texty t;
    svh2013::prepocitatVsetko(t);
    for (int r = 1; r <= svh2013::kPoslednyRiadok; ++r) {
        if (!svh2013::jeSucet(r))
            continue;
        for (const QString& s : svh2013::stlpce(r))
            EXPECT_EQ(t.value(svh2013::nazovBoxu(r, s)), lat("0.00")) << r << s.toStdString();
    }
    // The count pins the number of total rows, so a total added to or dropped from the order shows
    // here.
    EXPECT_EQ(svh2013::poradieSuctov().size(), 24);
}

TEST(Svh2013Sucty, Row066EqualsRow001ForRandomInputsAndThePassIsStable)
{
    // The fixed seed repeats the same numbers on each run, so the round printed by a failure can
    // be run again.
    QRandomGenerator rnd(20131231);
    for (int kolo = 0; kolo < 50; ++kolo) {
        Texty t;
        for (const QString& box : vsetkyBoxy()) {
            const int r = svh2013::riadokBoxu(box);
            if (svh2013::jeSucet(r) && kolo % 2 == 0)
                continue; // half the rounds start with totals holding junk
            // The draw 0 to 1999999 becomes -1000.000 to 999.999; 1234567 gives 234.567. The third
            // decimal makes the rounding to cents matter.
            t[box] = QString::number((rnd.bounded(2000000) - 1000000) / 1000.0, 'f', 3);
        }
        svh2013::prepocitatVsetko(t);
        ASSERT_EQ(t.value(lat("Edit_066Bezne")), t.value(lat("Edit_001Netto2"))) << kolo;
        ASSERT_EQ(t.value(lat("Edit_066Predch")), t.value(lat("Edit_001Netto3"))) << kolo;
        // A second pass over its own results must change nothing. A total that was read before it
        // was computed would differ here, most likely in the rounds that start with junk.
        const Texty raz = t;
        svh2013::prepocitatVsetko(t);
        ASSERT_EQ(t, raz) << kolo;
    }
}

TEST(Svh2013Sucty, AssetTotalNetIsItsOwnGrossLessCorrection)
{
    Texty t{{lat("Edit_004Brutto"), lat("1000")},
            {lat("Edit_004Korekcia"), lat("250")},
            {lat("Edit_004Netto2"), lat("999")}}; // a net box is not read by the totals
    svh2013::prepocitatVsetko(t);
    // 1000 - 250 = 750 goes up through all three levels; 999 in any of them would mean that the
    // net box had been read.
    for (const char* r : {"003", "002", "001"}) {
        EXPECT_EQ(t.value(lat("Edit_%1Brutto").arg(lat(r))), lat("1000.00")) << r;
        EXPECT_EQ(t.value(lat("Edit_%1Korekcia").arg(lat(r))), lat("250.00")) << r;
        EXPECT_EQ(t.value(lat("Edit_%1Netto2").arg(lat(r))), lat("750.00")) << r;
    }
    // With no other liabilities row 087 takes the whole 750, which makes row 066 equal to the
    // assets.
    EXPECT_EQ(t.value(lat("Edit_066Bezne")), lat("750.00"));
    EXPECT_EQ(t.value(lat("Edit_087Bezne")), lat("750.00"));
}

// ---- the edit boxes' rules ---------------------------------------------------------------

TEST(Svh2013Boxy, KeyFilterJudgesTheTextTheKeyLeaves)
{
    // The key is judged as if added at the end of the text. Unfinished amounts such as "-" and
    // "12." must pass or they could not be typed, while a second point is refused. Control keys
    // pass even after a text that is already wrong, so it can still be deleted.
    const struct {
        const char* box;
        const char* text;
        QChar znak;
        bool prijaty;
    } pripady[] = {
        {"Edit_Den01", "1", QLatin1Char('5'), true},
        {"Edit_Den01", "1", QLatin1Char('a'), false},
        {"Edit_Psc", "811", QLatin1Char(' '), false},
        {"Edit_PedObdRokDo", "", QLatin1Char('9'), true},
        {"Edit_SchvalenyRok", "1", QLatin1Char('-'), false},
        {"Edit_012Brutto", "12", QLatin1Char('.'), true},
        {"Edit_012Brutto", "12", QLatin1Char('x'), false},
        {"Edit_125Predch", "", QLatin1Char('-'), true},
        {"Edit_004Korekcia", "1.5", QLatin1Char('.'), false},
        {"Edit_004Korekcia", "1", QLatin1Char(','), false},
        {"Edit_126Bezne", "1", QLatin1Char('x'), true}, // no row of this layout
        {"Edit_ObchMeno01", "ab", QLatin1Char('!'), true},
        {"Edit_DicStr2", "20", QLatin1Char('x'), true},
        {"Edit_Den01", "1", QChar(0x1b), true},
        {"Edit_012Brutto", "x", QLatin1Char('\b'), true},
        {"Edit_012Brutto", "1", QLatin1Char('\r'), true},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(svh2013::prijatZnak(lat(p.box), lat(p.text), p.znak), p.prijaty)
            << p.box << " '" << p.text << "' + " << int(p.znak.unicode());
}

TEST(Svh2013Boxy, PasteIsJudgedAsAWhole)
{
    // A pasted text gets no correction: one blank or a decimal comma refuses all of it.
    EXPECT_TRUE(svh2013::prijatText(lat("Edit_MesiacOd"), lat("12")));
    EXPECT_FALSE(svh2013::prijatText(lat("Edit_MesiacOd"), lat("1 2")));
    EXPECT_TRUE(svh2013::prijatText(lat("Edit_050Netto3"), lat("-1234.56")));
    EXPECT_FALSE(svh2013::prijatText(lat("Edit_050Netto3"), lat("1 234,56")));
    EXPECT_TRUE(svh2013::prijatText(lat("Edit_Mail"), lat("a@b.sk")));
}

TEST(Svh2013Boxy, LeavingARowBoxShowsTwoDecimals)
{
    // What the key filter lets through unfinished is settled here: "12." becomes 12.00 and a lone
    // "-" becomes 0.00. Boxes of no row keep their text, so "12." stays in Edit_126Bezne, as the
    // layout ends at row 125.
    const struct {
        const char* box;
        const char* text;
        const char* po;
    } pripady[] = {
        {"Edit_004Brutto", "12.", "12.00"},   {"Edit_004Brutto", "1.2.", "0.00"},
        {"Edit_004Brutto", "", "0.00"},       {"Edit_066Bezne", "1.005", "1.01"},
        {"Edit_125Predch", "-", "0.00"},      {"Edit_030Netto3", "-0.001", "0.00"},
        {"Edit_Den01", "5", "5"},             {"Edit_MesiacOd", "1", "1"},
        {"Edit_DicStr2", "12.", "12."},       {"Edit_126Bezne", "12.", "12."},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(svh2013::poOpusteni(lat(p.box), lat(p.text)), lat(p.po)) << p.box << " '" << p.text << "'";
}

TEST(Svh2013Boxy, RowOfABoxName)
{
    // 0 stands for "no row": a number outside 1 to 125, or a name without one.
    EXPECT_EQ(svh2013::riadokBoxu(lat("Edit_004Brutto")), 4);
    EXPECT_EQ(svh2013::riadokBoxu(lat("Edit_125Predch")), 125);
    EXPECT_EQ(svh2013::riadokBoxu(lat("Edit_126Predch")), 0);
    EXPECT_EQ(svh2013::riadokBoxu(lat("Edit_000Bezne")), 0);
    EXPECT_EQ(svh2013::riadokBoxu(lat("Edit_DicStr2")), 0);
    EXPECT_EQ(svh2013::riadokBoxu(lat("Edit_")), 0);
    // Rows 69 and 70 lie on either side of a page break.
    EXPECT_EQ(svh2013::stranaRiadku(69), 6);
    EXPECT_EQ(svh2013::stranaRiadku(70), 7);
    EXPECT_EQ(svh2013::stranaRiadku(98), 8);
}

} // namespace
