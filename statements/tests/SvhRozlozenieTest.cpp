// Where the boxes of the balance sheet lie: the rows follow their page's
// reference boxes by the offsets of the printed lines, every box sits once
// inside its page clear of the others and holds its longest text; the rows
// and columns agree with the official schema and the row labels; the print
// template puts every field of the print table on its box; the build drew
// the nine page pictures.
#include "ReportCatalog.h"
#include "ReportTemplate.h"
#include "SvhRozlozenie.h"
#include "SvhVypocet.h"
#include "WorkTablesVykazy.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

using svhstrany::kotva;
using svhstrany::polohaRiadku;

// Holds the pixel layout of the balance sheet against independent sources. Row boxes come from
// polohaRiadku(), head controls from svhstrany::polia() and poloha(), and vsetkyBoxy() joins both
// for the overlap and picture tests. The first tests check the geometry itself; the later ones
// read the XSD, the label list, the print template and the drawn bitmaps and compare each with the
// same rows, columns and rectangles. Moving a box therefore means changing the layout, the
// template and the pictures together. The tests share no changing state and can run in any order.
const QStringList kVsetkyStlpce = {QStringLiteral("Brutto"), QStringLiteral("Korekcia"), QStringLiteral("Netto2"),
                                   QStringLiteral("Netto3"), QStringLiteral("Bezne"),    QStringLiteral("Predch")};

// Failure messages go to a std::ostream, which takes no QString; this keeps the conversion short.
std::string s(const QString& t) { return t.toStdString(); }

// One row box and its expected distance down from the reference box of the same page and column.
struct PosunCase {
    const char* name;
    int riadok;
    const char* stlpec;
    int strana;
    int posun; // top of the box less the top of the page's reference box
};

// Lies in the namespace of PosunCase so that GoogleTest finds it by argument-dependent lookup and
// shows the case's name instead of its raw bytes.
void PrintTo(const PosunCase& c, std::ostream* os) { *os << c.name; }

class SvhPosunTest : public ::testing::TestWithParam<PosunCase> {};

// Compares the whole rectangle, not just its top: left edge, width and height must be those of the
// reference, so a row can differ from it in height on the page alone.
TEST_P(SvhPosunTest, RowBoxFollowsTheReferenceOfItsPageAndColumn)
{
    const PosunCase& c = GetParam();
    const QString stlpec = QString::fromLatin1(c.stlpec);
    const QRect k = kotva(c.strana, stlpec);
    // Stops here when the page has no reference for the column; otherwise the offset would be
    // added to an empty rectangle and the failure below would mislead.
    ASSERT_TRUE(k.isValid());
    const QRect r = polohaRiadku(c.riadok, stlpec);
    EXPECT_EQ(r, QRect(k.left(), k.top() + c.posun, k.width(), k.height()));
}

// The cases take the first and last rows of each stretch with a constant extra, where a wrong
// boundary would show. Row 14 is 13 rows below row 1: 13 * 101 = 1313. On page 5, row 56 gives 13
// * 101 - 2 = 1311. On page 8, row 99 gives 9 * 50 + 2 = 452 and row 100 gives 10 * 50 + 4 = 504.
// On page 9, row 145 gives 27 * 50 + 18 = 1368.
INSTANTIATE_TEST_SUITE_P(
    Cases, SvhPosunTest,
    ::testing::Values(
        // Pages 2 to 7: one asset row of two lines every 101 pixels.
        PosunCase{"R001Reference", 1, "Brutto", 2, 0}, PosunCase{"R002", 2, "Korekcia", 2, 101},
        PosunCase{"R014", 14, "Netto3", 2, 1313}, PosunCase{"R015Reference", 15, "Netto2", 3, 0},
        PosunCase{"R028", 28, "Brutto", 3, 1313}, PosunCase{"R029Reference", 29, "Korekcia", 4, 0},
        PosunCase{"R042", 42, "Netto2", 4, 1313},
        // Page 5 sits 2 pixels higher, its reference row excepted.
        PosunCase{"R043Reference", 43, "Brutto", 5, 0}, PosunCase{"R044", 44, "Netto2", 5, 99},
        PosunCase{"R056", 56, "Netto3", 5, 1311}, PosunCase{"R057Reference", 57, "Korekcia", 6, 0},
        PosunCase{"R070", 70, "Brutto", 6, 1313}, PosunCase{"R071Reference", 71, "Netto3", 7, 0},
        PosunCase{"R078", 78, "Brutto", 7, 707},
        // Page 7 below the assets: 51 a row.
        PosunCase{"R079Reference", 79, "Bezne", 7, 0}, PosunCase{"R080", 80, "Predch", 7, 51},
        PosunCase{"R089", 89, "Bezne", 7, 510},
        // Page 8: 50 a row plus 0, 2, 4, 5, 7, 9.
        PosunCase{"R090Reference", 90, "Predch", 8, 0}, PosunCase{"R094", 94, "Bezne", 8, 200},
        PosunCase{"R095", 95, "Bezne", 8, 252}, PosunCase{"R099", 99, "Predch", 8, 452},
        PosunCase{"R100", 100, "Bezne", 8, 504}, PosunCase{"R103", 103, "Bezne", 8, 654},
        PosunCase{"R104", 104, "Predch", 8, 705}, PosunCase{"R106", 106, "Bezne", 8, 805},
        PosunCase{"R107", 107, "Bezne", 8, 857}, PosunCase{"R110", 110, "Predch", 8, 1007},
        PosunCase{"R111", 111, "Bezne", 8, 1059}, PosunCase{"R117", 117, "Predch", 8, 1359},
        // Page 9: 50 a row plus 0, 4, 8, 12, 15, 18.
        PosunCase{"R118Reference", 118, "Bezne", 9, 0}, PosunCase{"R122", 122, "Predch", 9, 200},
        PosunCase{"R123", 123, "Bezne", 9, 254}, PosunCase{"R124", 124, "Bezne", 9, 304},
        PosunCase{"R125", 125, "Predch", 9, 358}, PosunCase{"R126", 126, "Bezne", 9, 412},
        PosunCase{"R129", 129, "Bezne", 9, 562}, PosunCase{"R130", 130, "Predch", 9, 615},
        PosunCase{"R137", 137, "Bezne", 9, 965}, PosunCase{"R138", 138, "Bezne", 9, 1018},
        PosunCase{"R145", 145, "Predch", 9, 1368}));

// Every row 001-145 has a box for each of its columns and none for
// another; the references exist only on the pages of their rows.
TEST(SvhRozlozenie, EveryRowHasABoxForEachOfItsColumnsOnly)
{
    // Runs one past each end, so rows 0 and 146 prove that numbers outside the form get neither
    // columns nor boxes.
    for (int r = 0; r <= 146; ++r) {
        const QStringList svoje = svh::stlpce(r);
        // Reads as a chain: 0 columns outside 1-145, 4 for the asset rows up to 78, 2 for the
        // liability rows.
        EXPECT_EQ(svoje.size(), r < 1 || r > 145 ? 0 : r <= 78 ? 4 : 2) << r;
        // The lower-case "brutto" and the empty name must find nothing, so column names match
        // exactly, case included.
        for (const QString& stlpec : kVsetkyStlpce + QStringList{QStringLiteral("brutto"), QString()})
            EXPECT_EQ(polohaRiadku(r, stlpec).isValid(), svoje.contains(stlpec)) << r << " " << s(stlpec);
    }
    for (int strana = 0; strana <= 10; ++strana)
        for (const QString& stlpec : kVsetkyStlpce) {
            const bool aktivum = stlpec != QLatin1String("Bezne") && stlpec != QLatin1String("Predch");
            // Page 7 satisfies both ranges: it ends the assets and begins the liabilities, so it
            // has references for all six columns. Pages 0, 1, 8 and 9 have none for assets, and 10
            // has none at all.
            const bool ma = aktivum ? strana >= 2 && strana <= 7 : strana >= 7 && strana <= 9;
            EXPECT_EQ(kotva(strana, stlpec).isValid(), ma) << strana << " " << s(stlpec);
        }
}

// An asset row: Brutto and Netto2 on its first line, Korekcia and Netto3 on
// the second, each pair in its column; a liability row one line.
TEST(SvhRozlozenie, AssetRowsHaveTwoLinesLiabilityRowsOne)
{
    for (int r = 1; r <= 145; ++r) {
        SCOPED_TRACE(r);
        if (r <= 78) {
            const QRect brutto = polohaRiadku(r, QStringLiteral("Brutto"));
            const QRect korekcia = polohaRiadku(r, QStringLiteral("Korekcia"));
            const QRect netto2 = polohaRiadku(r, QStringLiteral("Netto2"));
            const QRect netto3 = polohaRiadku(r, QStringLiteral("Netto3"));
            EXPECT_EQ(netto2.top(), brutto.top());
            EXPECT_EQ(netto3.top(), korekcia.top());
            EXPECT_EQ(korekcia.left(), brutto.left());
            EXPECT_EQ(netto3.left(), netto2.left());
            // QRect::right() and bottom() are the last pixels inside the rectangle, so a strictly
            // greater left or top means that the two boxes share no pixel.
            EXPECT_GT(netto2.left(), brutto.right());
            EXPECT_GT(korekcia.top(), brutto.bottom());
            // Keeps the second line within its own row: asset rows are 101 pixels apart, so a
            // larger step could reach towards the next one.
            EXPECT_LE(korekcia.top() - brutto.top(), 55);
        } else {
            const QRect bezne = polohaRiadku(r, QStringLiteral("Bezne"));
            const QRect predch = polohaRiadku(r, QStringLiteral("Predch"));
            EXPECT_EQ(predch.top(), bezne.top());
            EXPECT_GT(predch.left(), bezne.right());
        }
    }
}

// Every box of the pages, head controls and rows, with its page.
struct Box {
    // Counted from 1. The rectangle is relative to this page's top left corner, so boxes can be
    // compared with one another just when their pages are equal.
    int strana;
    QString nazov;
    QRect rect;
    svhstrany::Druh druh;
};

// Gives 501 boxes: 55 head controls and 78 * 4 + 67 * 2 = 446 amounts. Rows are always of kind
// Edit, while head controls bring their own kind, which the picture test needs to treat the button
// differently.
QList<Box> vsetkyBoxy()
{
    QList<Box> out;
    for (const svhstrany::Pole& p : svhstrany::polia())
        out.append({p.strana, p.nazov, p.rect, p.druh});
    for (int r = 1; r <= 145; ++r)
        for (const QString& stlpec : svh::stlpce(r))
            out.append({svh::stranaRiadku(r), svh::nazovBoxu(r, stlpec), polohaRiadku(r, stlpec),
                        svhstrany::Druh::Edit});
    return out;
}

TEST(SvhRozlozenie, EveryBoxOnceInsideItsPageAndClearOfTheOthers)
{
    const QList<Box> boxy = vsetkyBoxy();
    QSet<QString> mena;
    const QRect stranka(0, 0, svhstrany::kSirkaStrany, svhstrany::kVyskaStrany);
    // Each pair is compared once, since j starts behind i. The name is looked up before it is
    // inserted; the other way round every box would find itself.
    for (int i = 0; i < boxy.size(); ++i) {
        const Box& a = boxy[i];
        EXPECT_TRUE(!mena.contains(a.nazov)) << s(a.nazov);
        mena.insert(a.nazov);
        EXPECT_TRUE(a.strana >= 1 && a.strana <= svhstrany::kPocetStran) << s(a.nazov);
        EXPECT_TRUE(stranka.contains(a.rect)) << s(a.nazov);
        // intersects() asks for a common pixel, so boxes that merely lie side by side pass. Boxes
        // of different pages may have equal coordinates and are passed over.
        for (int j = i + 1; j < boxy.size(); ++j)
            if (a.strana == boxy[j].strana)
                EXPECT_FALSE(a.rect.intersects(boxy[j].rect)) << s(a.nazov) << " " << s(boxy[j].nazov);
    }
    // Head controls by name; row boxes are no head controls.
    EXPECT_EQ(svhstrany::poloha(QStringLiteral("CheckBox_Priebezna")).size(), QSize(28, 28));
    EXPECT_TRUE(svhstrany::poloha(QStringLiteral("BitBtn_DanUrad")).isValid());
    EXPECT_TRUE(svhstrany::poloha(QStringLiteral("Edit_IcoStr9")).isValid());
    // A null rectangle is the answer for a name that is no head control. The template test relies
    // on this split and sends row boxes to polohaRiadku() instead. Edit_DicStr1 does not exist
    // either: page 1 has Edit_DanIC, and the numbered page heads begin with 2.
    EXPECT_TRUE(svhstrany::poloha(QStringLiteral("Edit_001Brutto")).isNull());
    EXPECT_TRUE(svhstrany::poloha(QStringLiteral("Edit_DicStr1")).isNull());
}

// Rows follow one another down their page without touching: the next row
// starts below every box of the one before.
TEST(SvhRozlozenie, RowsFollowOneAnotherDownTheirPage)
{
    // The smallest rectangle around all boxes of a row, both lines of an asset row included. It
    // starts out null, and united() with a null rectangle returns the other one, so the first box
    // needs no special case.
    const auto rozsah = [](int r) {
        QRect u;
        for (const QString& stlpec : svh::stlpce(r))
            u = u.united(polohaRiadku(r, stlpec));
        return u;
    };
    // Stops at 144 because r + 1 is looked at as well. Row pairs across a page break are skipped,
    // as the top starts over there; the step from asset row 78 to liability row 79 stays on page 7
    // and is checked.
    for (int r = 1; r < 145; ++r)
        if (svh::stranaRiadku(r) == svh::stranaRiadku(r + 1))
            EXPECT_GT(rozsah(r + 1).top(), rozsah(r).bottom()) << r;
}

// The head controls of page 1 in their tab order, then the page heads.
TEST(SvhRozlozenie, HeadControlsInTabOrder)
{
    // The order matters as much as the names, since the whole list is compared at the end.
    // CheckBox_Priebezna closes page 1, apart from the other check boxes, and a new control has to
    // be entered at its own place.
    QStringList ocakavane = {
        "Edit_Den01", "Edit_Mesiac01", "Edit_Rok01", "Edit_DanIC", "Edit_ICO", "Edit_SKNace01", "Edit_SKNace02",
        "Edit_SKNace03", "BitBtn_DanUrad", "CheckBox_Riadna", "CheckBox_Zost", "CheckBox_Mimoriadna",
        "CheckBox_Schv", "Edit_MesiacOd", "Edit_RokOd", "Edit_MesiacDo", "Edit_RokDo", "Edit_PedObdMesiacOd",
        "Edit_PedObdRokOd", "Edit_PedObdMesiacDo", "Edit_PedObdRokDo", "Edit_ObchMeno01", "Edit_ObchMeno02",
        "Edit_Ulica", "Edit_Cislo", "Edit_Psc", "Edit_Obec", "Edit_OznObchReg1", "Edit_OznObchReg2",
        "Edit_TelCislo", "Edit_FaxCislo", "Edit_Mail", "Edit_ZostavenyDen", "Edit_ZostavenyMesiac",
        "Edit_ZostavenyRok", "Edit_SchvalenyDen", "Edit_SchvalenyMesiac", "Edit_SchvalenyRok",
        "CheckBox_Priebezna"};
    for (int strana = 2; strana <= 9; ++strana)
        ocakavane << QStringLiteral("Edit_DicStr%1").arg(strana) << QStringLiteral("Edit_IcoStr%1").arg(strana);
    QStringList mena;
    for (const svhstrany::Pole& p : svhstrany::polia()) {
        mena << p.nazov;
        // Derives the expected page from the name: the last digit of Edit_DicStr7 gives 7, and
        // names without one of the two prefixes belong to page 1. One digit is enough because the
        // pages end at 9.
        const int strana = p.nazov.startsWith(QLatin1String("Edit_DicStr")) || p.nazov.startsWith(QLatin1String("Edit_IcoStr"))
            ? p.nazov.right(1).toInt()
            : 1;
        EXPECT_EQ(p.strana, strana) << s(p.nazov);
        // The prefix of the name decides the kind, and whatever is neither a check box nor a
        // button has to be an edit box.
        const svhstrany::Druh druh = p.nazov.startsWith(QLatin1String("CheckBox_")) ? svhstrany::Druh::Check
            : p.nazov.startsWith(QLatin1String("BitBtn_"))                          ? svhstrany::Druh::Tlacidlo
                                                                                     : svhstrany::Druh::Edit;
        EXPECT_EQ(p.druh, druh) << s(p.nazov);
    }
    EXPECT_EQ(mena, ocakavane);
}

// Each box holds its longest text in the boxes' 27-pixel font: digits in the
// number boxes, the widest letter in the free texts.
TEST(SvhRozlozenie, BoxesHoldTheirLongestTextInTheFormFont)
{
    QFont pismo(QStringLiteral("DejaVu Sans"));
    // Set in pixels, because the boxes are measured in pixels; a size in points would change with
    // the screen's resolution.
    pismo.setPixelSize(27);
    // QFontInfo tells which font was really found. A substitute has other letter widths, so the
    // measurements would say nothing about the form and the test is skipped.
    if (!QFontInfo(pismo).family().startsWith(QLatin1String("DejaVu Sans")))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    const QFontMetrics fm(pismo);
    constexpr int kRamLineEdit = 10; // frame and text margins of an edit box
    // znakov is the longest text in characters. text chooses the letter to measure with: a free
    // text may be all wide letters, a number box holds digits.
    struct Case {
        const char* nazov;
        int znakov;
        bool text;
    };
    // Edit_DicStr2 and Edit_IcoStr9 stand here for the page heads of the other pages, which are
    // not measured.
    const Case cases[] = {
        {"Edit_Den01", 2, false},        {"Edit_Mesiac01", 2, false},     {"Edit_Rok01", 2, false},
        {"Edit_DanIC", 10, false},       {"Edit_ICO", 8, false},          {"Edit_SKNace01", 2, false},
        {"Edit_SKNace02", 2, false},     {"Edit_SKNace03", 1, false},     {"Edit_MesiacOd", 2, false},
        {"Edit_RokOd", 2, false},        {"Edit_MesiacDo", 2, false},     {"Edit_RokDo", 2, false},
        {"Edit_PedObdMesiacOd", 2, false}, {"Edit_PedObdRokOd", 2, false}, {"Edit_PedObdMesiacDo", 2, false},
        {"Edit_PedObdRokDo", 2, false},  {"Edit_ObchMeno01", 37, true},   {"Edit_ObchMeno02", 37, true},
        {"Edit_Ulica", 37, true},        {"Edit_Cislo", 8, true},         {"Edit_Psc", 5, false},
        {"Edit_Obec", 31, true},         {"Edit_OznObchReg1", 37, true},  {"Edit_OznObchReg2", 37, true},
        {"Edit_TelCislo", 8, true},      {"Edit_FaxCislo", 8, true},      {"Edit_Mail", 37, true},
        {"Edit_ZostavenyDen", 2, false}, {"Edit_ZostavenyMesiac", 2, false}, {"Edit_ZostavenyRok", 2, false},
        {"Edit_SchvalenyDen", 2, false}, {"Edit_SchvalenyMesiac", 2, false}, {"Edit_SchvalenyRok", 2, false},
        {"Edit_DicStr2", 10, false},     {"Edit_IcoStr9", 8, false},
    };
    for (const Case& c : cases) {
        const QRect r = svhstrany::poloha(QString::fromLatin1(c.nazov));
        // A full line of one letter, for example ten zeros for Edit_DanIC or 37 times W for
        // Edit_Mail; its width plus the frame has to fit.
        const QString najdlhsi(c.znakov, c.text ? QLatin1Char('W') : QLatin1Char('0'));
        EXPECT_GE(r.width(), fm.horizontalAdvance(najdlhsi) + kRamLineEdit) << c.nazov;
        EXPECT_GE(r.height(), fm.height() + 4) << c.nazov;
    }
    // Every amount box must take eleven characters of digit width, for example 12345678.90 with
    // the point counted as a digit.
    for (int r = 1; r <= 145; ++r)
        for (const QString& stlpec : svh::stlpce(r))
            EXPECT_GE(polohaRiadku(r, stlpec).width(), fm.horizontalAdvance(QString(11, QLatin1Char('0'))) + kRamLineEdit)
                << r;
}

// ---- The official rows and their labels ----------------------------------

QString popisyPath() { return QStringLiteral(MARLIT_DIST_DIR "/Images/uzpod14_row_labels.tsv"); }

// Maps row number to label. A file that cannot be opened gives an empty map, which the caller's
// check for 145 entries turns into a failure naming the path.
QHash<int, QString> nacitatPopisySuvahy()
{
    QHash<int, QString> out;
    QFile file(popisyPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    // Takes lines made of s, three digits, a tab and the label, so a line starting with s044 is
    // stored under 44. Other lines are skipped without complaint, and a repeated number replaces
    // the earlier label; the count of 145 shows when a row is missing.
    static const QRegularExpression riadok(QStringLiteral("^s(\\d{3})\\t(.*)$"));
    while (!in.atEnd()) {
        const QRegularExpressionMatch m = riadok.match(in.readLine());
        if (m.hasMatch())
            out.insert(m.captured(1).toInt(), m.captured(2));
    }
    return out;
}

// The rows of the balance sheet in the schema of the official XML file and
// the number of amounts of each row type.
TEST(SvhOficialneRiadky, SchemaListsTheRowsAndColumnsOfTheLayout)
{
    const QString path = QStringLiteral(STATEMENTS_TEST_DATA "/uzpod-2014.xsd");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << s(path);
    QXmlStreamReader xml(&file);
    QStringList riadky;
    QStringList typy;
    // Amounts per row type, counted from the elements declared inside each named type whose name
    // begins with tRiadok.
    QHash<QString, int> stlpceTypu;
    QString typ; // the complex type being read
    bool suvaha = false;
    // Open elements since ucPod1Suvaha, itself included. Its start sets 0 and the increment below
    // makes it 1; each row's start and end raise and lower it, and so do the schema tags between.
    // When its own end brings the count back to 0, the list of rows is over.
    int hlbka = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString meno = xml.attributes().value(QLatin1String("name")).toString();
            // Only a named type is remembered; an anonymous one inside an element has no name and
            // must not replace it.
            if (xml.name() == QLatin1String("complexType") && !meno.isEmpty())
                typ = meno;
            else if (xml.name() == QLatin1String("element")) {
                if (meno == QLatin1String("ucPod1Suvaha")) {
                    suvaha = true;
                    hlbka = 0;
                } else if (suvaha && hlbka > 0) {
                    riadky << meno;
                    typy << xml.attributes().value(QLatin1String("type")).toString();
                } else if (typ.startsWith(QLatin1String("tRiadok"))) {
                    ++stlpceTypu[typ];
                }
            }
            // Comes after the branches so that ucPod1Suvaha itself still meets a depth of 0 and is
            // not listed as its own first row.
            if (suvaha)
                ++hlbka;
        } else if (xml.isEndElement()) {
            if (suvaha && --hlbka == 0)
                suvaha = false;
            if (xml.name() == QLatin1String("complexType"))
                typ.clear();
        }
    }
    // atEnd() is also true after a parse error, so a broken file would leave the loop early with
    // half a list; this tells that apart from a complete read.
    ASSERT_FALSE(xml.hasError()) << s(xml.errorString());
    // Fatal, because the loop below indexes both lists with r - 1.
    ASSERT_EQ(riadky.size(), 145);
    EXPECT_EQ(stlpceTypu.value(QStringLiteral("tRiadok14")), 4);
    EXPECT_EQ(stlpceTypu.value(QStringLiteral("tRiadok56")), 2);
    for (int r = 1; r <= 145; ++r) {
        SCOPED_TRACE(r);
        // Fills the number with zeros to three digits: row 7 must be called r007 and stand
        // seventh.
        EXPECT_EQ(riadky[r - 1], QStringLiteral("r%1").arg(r, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(typy[r - 1], r <= 78 ? QStringLiteral("tRiadok14") : QStringLiteral("tRiadok56"));
        const QStringList stlpce = svh::stlpce(r);
        // Ties the two sources together: the columns of the layout must be as many as the amounts
        // the schema gives the row's type.
        EXPECT_EQ(stlpce.size(), stlpceTypu.value(typy[r - 1]));
        for (const QString& stlpec : stlpce)
            EXPECT_TRUE(polohaRiadku(r, stlpec).isValid()) << s(stlpec);
    }
}

// The pictures print a whole label for each row; the labels that name a
// total belong to sum rows.
TEST(SvhOficialneRiadky, LabelsAreWholeAndTheirTotalsAreSumRows)
{
    const QHash<int, QString> popisy = nacitatPopisySuvahy();
    ASSERT_EQ(popisy.size(), 145) << s(popisyPath());
    // A label begins with one or more marks, each a capital, a Roman numeral, a number or one of a
    // to c followed by a point, then a space and text; "A.II.1. Text" would pass. A total without
    // a mark begins with "SPOLU ".
    static const QRegularExpression oznacenie(QStringLiteral("^((?:[A-Z]|[IVX]+|[0-9]+|[a-c])\\.)+ \\S|^SPOLU "));
    for (int r = 1; r <= 145; ++r) {
        SCOPED_TRACE(r);
        const QString popis = popisy.value(r);
        ASSERT_FALSE(popis.isEmpty());
        // A cut label leaves its parenthesis open.
        EXPECT_EQ(popis.count(QLatin1Char('(')), popis.count(QLatin1Char(')'))) << s(popis);
        // A comma at the end is another sign of a label cut short, which balanced parentheses
        // would not reveal.
        EXPECT_FALSE(popis.endsWith(QLatin1Char(','))) << s(popis);
        EXPECT_TRUE(oznacenie.match(popis).hasMatch()) << s(popis);
        // Checked in one direction: a label that names a total requires a sum row, but a sum row
        // need not say so in its label.
        if (popis.contains(QStringLiteral("súčet")) || popis.startsWith(QStringLiteral("SPOLU")))
            EXPECT_TRUE(svh::jeSucet(r)) << s(popis);
    }
    // Rows that are no sums, so that a jeSucet() answering true for everything would not pass.
    for (const int r : {85, 86, 121, 139, 140})
        EXPECT_FALSE(svh::jeSucet(r)) << r;
}

// ---- The template of the pre-printed print -------------------------------

// The box of a field of the print table; empty for the two that stay empty.
QString boxPola(const QString& pole)
{
    // Fields whose box cannot be derived from their name. The two with an empty box are known
    // fields that are printed nowhere.
    static const QHash<QString, QString> ine = {
        {QStringLiteral("Dic"), QStringLiteral("Edit_DanIC")},
        {QStringLiteral("Ico"), QStringLiteral("Edit_ICO")},
        {QStringLiteral("EMail"), QStringLiteral("Edit_Mail")},
        {QStringLiteral("CheckBRiadna"), QStringLiteral("CheckBox_Riadna")},
        {QStringLiteral("CheckBMimoriadna"), QStringLiteral("CheckBox_Mimoriadna")},
        {QStringLiteral("CheckBZostavena"), QStringLiteral("CheckBox_Zost")},
        {QStringLiteral("CheckBSchvalena"), QStringLiteral("CheckBox_Schv")},
        {QStringLiteral("CheckBpriebezna"), QStringLiteral("CheckBox_Priebezna")},
        {QStringLiteral("TelPredCislo"), QString()},
        {QStringLiteral("FaxPredcislo"), QString()},
    };
    // Asks contains() and not whether the value is empty, since an empty box is a valid answer
    // here and must not fall through to the rules below.
    if (ine.contains(pole))
        return ine.value(pole);
    // The page heads put Str before the digit: Dic2 becomes Edit_DicStr2 and Ico9 becomes
    // Edit_IcoStr9.
    static const QRegularExpression hlava(QStringLiteral("^(Dic|Ico)([2-9])$"));
    const QRegularExpressionMatch m = hlava.match(pole);
    if (m.hasMatch())
        return QStringLiteral("Edit_%1Str%2").arg(m.captured(1), m.captured(2));
    // Amount fields carry a small r before the row, so r004Brutto becomes Edit_004Brutto. The test
    // is case-sensitive; RokOd begins with a capital and takes the last rule, giving Edit_RokOd.
    if (pole.startsWith(QLatin1Char('r')))
        return QStringLiteral("Edit_") + pole.mid(1);
    return QStringLiteral("Edit_") + pole;
}

// One text object as the template states it. The rectangle is in millimetres, unlike the pixels of
// the layout, and visible is empty unless the object is shown on a condition.
struct ObjektSablony {
    int strana = 0;
    QRectF rect;
    QString align;
    QString format;
    QString obsah;
    QString visible;
};

QString sablonaPath() { return QStringLiteral(MARLIT_DIST_DIR "/DefReporty/2014_Suvaha.xml"); }

TEST(SvhSablona, EveryFieldOfThePrintTableOnItsBox)
{
    QFile file(sablonaPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << s(sablonaPath());
    QXmlStreamReader xml(&file);
    QStringList pozadia;
    QHash<QString, QList<ObjektSablony>> podlaPola;
    int objektov = 0;
    // An ordinary object prints its field in brackets; a check box names the field in its visible
    // condition, because its content is a fixed X.
    static const QRegularExpression pole(QStringLiteral("^\\[frxDBDataset1\\.(\\w+)\\]$"));
    static const QRegularExpression zaskrtnute(QStringLiteral("^frxDBDataset1\\.(\\w+) = 1$"));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("report")) {
            EXPECT_EQ(a.value(QLatin1String("name")), QLatin1String("Suvaha"));
        } else if (xml.name() == QLatin1String("page")) {
            EXPECT_EQ(a.value(QLatin1String("size")), QLatin1String("A4"));
            EXPECT_EQ(a.value(QLatin1String("orientation")), QLatin1String("portrait"));
            EXPECT_EQ(a.value(QLatin1String("margins")), QLatin1String("0 0 0 0"));
        } else if (xml.name() == QLatin1String("band")) {
            EXPECT_EQ(a.value(QLatin1String("type")), QLatin1String("sheet"));
            EXPECT_EQ(a.value(QLatin1String("dataset")), QLatin1String("frxDBDataset1"));
            // One background for each band, so the length of this list doubles as the current page
            // number for the texts that follow in the band.
            pozadia << a.value(QLatin1String("background")).toString();
        } else if (xml.name() == QLatin1String("text")) {
            ObjektSablony o;
            o.strana = int(pozadia.size());
            o.rect = QRectF(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble(),
                            a.value(QLatin1String("w")).toDouble(), a.value(QLatin1String("h")).toDouble());
            o.align = a.value(QLatin1String("align")).toString();
            o.format = a.value(QLatin1String("format")).toString();
            o.visible = a.value(QLatin1String("visible")).toString();
            // Moves the reader to the closing tag of the text, so the attributes are taken from
            // the start tag first.
            o.obsah = xml.readElementText();
            const QRegularExpressionMatch m = o.visible.isEmpty() ? pole.match(o.obsah) : zaskrtnute.match(o.visible);
            EXPECT_TRUE(m.hasMatch()) << s(o.obsah) << " " << s(o.visible);
            // Filed under the field's name, as a list, so that a field placed twice is noticed
            // below instead of overwriting itself.
            podlaPola[m.captured(1)].append(o);
            ++objektov;
        }
    }
    ASSERT_FALSE(xml.hasError()) << s(xml.errorString()) << " line " << xml.lineNumber();
    QStringList ocakavane;
    for (int strana = 1; strana <= 9; ++strana)
        ocakavane << QStringLiteral("Images/svh/2014/2014_svh-str%1.bmp").arg(strana);
    EXPECT_EQ(pozadia, ocakavane);

    // The print table's fields with their pages: the head on page 1, each
    // page list on its page.
    QList<QPair<QString, int>> polia;
    // All head fields are expected on page 1. The page lists start with page 2, hence k + 2 for
    // index k.
    for (const WorkColumn& c : WorkTablesVykazy::hlavickaVykazuColumns())
        polia.append({c.name, 1});
    const QList<QStringList> zoznamy = WorkTablesVykazy::zoznamySuvaha2015();
    for (int k = 0; k < zoznamy.size(); ++k)
        for (const QString& n : zoznamy[k])
            polia.append({n, k + 2});
    // 500 fields with a box and the two that stay empty. The 500 are the 446 amounts and 54 head
    // controls, which is all of them but the button.
    ASSERT_EQ(polia.size(), 502);

    int umiestnenych = 0;
    for (const auto& [nazov, strana] : polia) {
        SCOPED_TRACE(s(nazov));
        const QString box = boxPola(nazov);
        if (box.isEmpty()) {
            EXPECT_FALSE(podlaPola.contains(nazov));
            continue;
        }
        ++umiestnenych;
        const QList<ObjektSablony> objekty = podlaPola.value(nazov);
        // Fatal because first() needs an entry; it also rejects a field that is missing or placed
        // twice.
        ASSERT_EQ(objekty.size(), 1);
        const ObjektSablony& o = objekty.first();
        EXPECT_EQ(o.strana, strana);
        const int riadok = svh::riadokMena(box);
        // riadokMena() above 0 marks a row box. Head controls have to be looked up by name, as
        // polohaRiadku() knows rows and columns only.
        const QRect px = riadok > 0 ? polohaRiadku(riadok, svh::stlpecMena(box)) : svhstrany::poloha(box);
        ASSERT_TRUE(px.isValid()) << s(box);
        // Converts pixels to millimetres: 1190 by 1684 pixels stand for the A4 sheet of 210 by
        // 297. The 28-pixel check box becomes 4.94 mm. One pixel is about 0.18 mm, so the
        // tolerance of 0.1 allows rounding to a tenth but not a shift by a whole pixel.
        EXPECT_NEAR(o.rect.x(), px.x() * 210.0 / 1190, 0.1);
        EXPECT_NEAR(o.rect.y(), px.y() * 297.0 / 1684, 0.1);
        EXPECT_NEAR(o.rect.width(), px.width() * 210.0 / 1190, 0.1);
        EXPECT_NEAR(o.rect.height(), px.height() * 297.0 / 1684, 0.1);
        // Amounts are aligned right and carry the number format f2. Head texts must have no
        // format, so that numbers such as the one in Edit_ICO stay plain text.
        if (riadok > 0) {
            EXPECT_EQ(o.align, QStringLiteral("right"));
            EXPECT_EQ(o.format, QStringLiteral("f2"));
        } else {
            EXPECT_TRUE(o.format.isEmpty());
        }
        if (box.startsWith(QLatin1String("CheckBox_")))
            EXPECT_EQ(o.obsah, QStringLiteral("X"));
    }
    EXPECT_EQ(umiestnenych, 500);
    // Equal to the count of placed fields. As each of those has exactly one object, the template
    // holds no object for an unknown field.
    EXPECT_EQ(objektov, 500);
}

// The report kit reads the template, and the catalogue names it for the
// key of the print.
TEST(SvhSablona, KitReadsItAndTheCatalogueNamesIt)
{
    QFile file(sablonaPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList chyby = report::checkTemplate(file.readAll());
    EXPECT_TRUE(chyby.isEmpty()) << s(chyby.join(QLatin1Char('\n')));
    const QString nazov =
        report::catalogTemplateFile(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/FastReport.ini"), QStringLiteral("suvaha"));
    // The catalogue's name has no year; with 2014_ in front it must be exactly the file the tests
    // above read.
    EXPECT_EQ(QStringLiteral("2014_") + nazov, QFileInfo(sablonaPath()).fileName());
}

// ---- The page pictures the build drew ------------------------------------

TEST(SvhObrazky, PicturesShowEveryBoxWhereTheFormLaysIt)
{
    const QList<Box> boxy = vsetkyBoxy();
    for (int strana = 1; strana <= svhstrany::kPocetStran; ++strana) {
        SCOPED_TRACE(strana);
        // Read from the build's output directory, while the template and the labels come from
        // MARLIT_DIST_DIR; the build has to have drawn the pictures before this test runs.
        const QString path = QStringLiteral(MARLIT_BIN_DIR "/Images/svh/2014/2014_svh-str%1.bmp").arg(strana);
        const QImage obraz(path);
        ASSERT_FALSE(obraz.isNull()) << s(path);
        EXPECT_EQ(obraz.size(), QSize(svhstrany::kSirkaStrany, svhstrany::kVyskaStrany));
        for (const Box& b : boxy) {
            if (b.strana != strana)
                continue;
            // Samples are taken halfway down and halfway across the box, away from its corners.
            const int y = b.rect.center().y();
            // The button alone must leave no outline: the pixels just outside its left and top
            // edges have to be pure white, the opposite of what the other boxes need.
            if (b.druh == svhstrany::Druh::Tlacidlo) {
                // The picture is the print's background too: no trace of the button.
                EXPECT_EQ(qGray(obraz.pixel(b.rect.left() - 1, y)), 255) << s(b.nazov);
                EXPECT_EQ(qGray(obraz.pixel(b.rect.center().x(), b.rect.top() - 1)), 255) << s(b.nazov);
                EXPECT_EQ(qGray(obraz.pixel(b.rect.center())), 255) << s(b.nazov);
                continue;
            }
            // A dark outline around a white inside.
            EXPECT_LT(qGray(obraz.pixel(b.rect.left() - 1, y)), 128) << s(b.nazov);
            EXPECT_LT(qGray(obraz.pixel(b.rect.center().x(), b.rect.top() - 1)), 128) << s(b.nazov);
            // Pure white in the middle, so that a value laid over the picture has a clean ground.
            EXPECT_EQ(qGray(obraz.pixel(b.rect.center())), 255) << s(b.nazov);
        }
    }
}

} // namespace
