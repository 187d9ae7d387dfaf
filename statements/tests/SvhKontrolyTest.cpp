/*
 * Checks the balance sheet's rules without a window: header and period checks, recalculation after
 * a box is left, and the INI files holding the header and the rows. The tests pass maps of box
 * name to text into svh functions and compare the returned verdicts, the changed map or the file
 * content. Fixtures give a test its own temporary program folder. The error catalogue is a shared
 * singleton, so the fixtures that depend on it destroy it before and after each test. In the file
 * tests the writing IniFile goes out of scope before a new one reads the file back.
 */
#include "SvhKontroly.h"

#include "ErrorTextU.h"
#include "IniFile.h"
#include "TempProgramFolder.h"

#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// QString lives in the global namespace and gtest finds PrintTo by the argument's namespace, so
// this overload has to stand outside the anonymous namespace below. Without it, failures would not
// show the text as a quoted string.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using svh::Texty;
using svh::Zaskrtnutia;

// Literals here carry Slovak letters as UTF-8, so they are decoded explicitly. Lengths checked
// later are therefore counted in characters and not in bytes.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

using Zmeny = std::vector<std::pair<const char*, const char*>>;

// The boxes whose texts differ between two sets (missing counts as differing).
QStringList rozdiely(const Texty& a, const Texty& b)
{
    // Each entry reads "box=text in a/text in b". A box that b lacks shows an empty second text.
    // Callers compare the result with an empty list, so a failure prints just the boxes that
    // differ.
    QStringList r;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (!b.contains(it.key()) || b.value(it.key()) != it.value())
            r << it.key() + QLatin1Char('=') + it.value() + QLatin1Char('/') + b.value(it.key());
    // Only boxes that a lacks are added here, because the first loop has already reported those
    // with differing texts.
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key()))
            r << it.key() + QStringLiteral(" missing");
    // Sorting keeps the failure output the same whatever order the map iterates in.
    r.sort();
    return r;
}

// Every box of every row as "0.00".
Texty nulovyVykaz()
{
    // The names come from svh::stlpce and svh::nazovBoxu, so each row gets just the columns of its
    // own side, sum rows included.
    Texty t;
    for (int r = svh::kPrvyRiadok; r <= svh::kPoslednyRiadok; ++r)
        for (const QString& s : svh::stlpce(r))
            t.insert(svh::nazovBoxu(r, s), QStringLiteral("0.00"));
    return t;
}

// The shipped error catalogue of a temporary program folder.
class SvhKatalog : public ::testing::Test {
protected:
    // The fixture's folder already exists when SetUp runs. Destroying the singleton first makes
    // the next instance() start afresh with this folder's catalogue. The assertion matters because
    // an empty message 1 would make the expected texts equal to those of a run without a
    // catalogue.
    void SetUp() override
    {
        CErrorText::destroy();
        ASSERT_FALSE(CErrorText::instance().getErrorMsg(1).isEmpty());
    }
    // Runs while the folder still exists, so the next test cannot inherit an instance that was
    // created for this one.
    void TearDown() override { CErrorText::destroy(); }

    // Builds the expected failure text from the label, catalogue message 1 and "!!!". Reading the
    // message from the catalogue keeps the header tests independent of its wording.
    static QString sprava(const char* popis)
    {
        return u(popis) + CErrorText::instance().getErrorMsg(1) + QStringLiteral("!!!");
    }

    testsupport::TempProgramFolder folder;
};

// ---- header checks ------------------------------------------------------------------

// A header every check accepts.
Texty platnaHlavicka()
{
    return Texty{
        {u("Edit_Den01"), u("31")},          {u("Edit_Mesiac01"), u("12")},      {u("Edit_Rok01"), u("24")},
        {u("Edit_MesiacOd"), u("01")},       {u("Edit_RokOd"), u("24")},         {u("Edit_MesiacDo"), u("12")},
        {u("Edit_RokDo"), u("24")},          {u("Edit_ObchMeno01"), u("Firma s.r.o.")},
        {u("Edit_ObchMeno02"), u("")},       {u("Edit_Cislo"), u("12")},         {u("Edit_Psc"), u("01001")},
        {u("Edit_Obec"), u("Žilina")},       {u("Edit_ZostavenyDen"), u("15")},  {u("Edit_ZostavenyMesiac"), u("01")},
        {u("Edit_ZostavenyRok"), u("25")},   {u("Edit_Ulica"), u("Hlavná")},
    };
}

// One box left on an otherwise valid header, with the verdict expected for it.
struct HlavickaCase {
    const char* name;
    const char* box; // the box left
    // Applied to platnaHlavicka() before the check. The changed box need not be the one being
    // left.
    Zmeny zmeny;
    // Expected on failure too, where it is the text as typed: "5" in Edit_ZostavenyRok stays "5".
    const char* text;  // the box's text after the check
    const char* popis; // the label of the failure, nullptr when it passes
    const char* fokus;
};

// Lets gtest name the case in its output instead of dumping the bytes of the struct.
void PrintTo(const HlavickaCase& c, std::ostream* os)
{
    *os << c.name;
}

// SvhKatalog already derives from testing::Test, so only WithParamInterface is added.
// TestWithParam would bring in a second Test base.
class SvhHlavickaTest : public SvhKatalog, public ::testing::WithParamInterface<HlavickaCase> {};

// Copies the valid header, applies the case's changes and checks the one box. A passing verdict
// must carry neither message nor code; a failing one must carry the full message, code "001" and
// the box to return to.
TEST_P(SvhHlavickaTest, ChecksPadsOrRejectsWithItsLabelAndCode001)
{
    const HlavickaCase& c = GetParam();
    Texty texty = platnaHlavicka();
    for (const auto& [box, text] : c.zmeny)
        texty[u(box)] = u(text);
    const Texty pred = texty;
    const svh::Verdikt v = svh::checkEditStrana1(u(c.box), texty);
    EXPECT_EQ(v.text, u(c.text));
    if (!c.popis) {
        EXPECT_TRUE(v.ok) << v.sprava.toStdString();
        EXPECT_TRUE(v.sprava.isEmpty());
        EXPECT_TRUE(v.kod.isEmpty());
    } else {
        EXPECT_FALSE(v.ok);
        EXPECT_EQ(v.sprava, sprava(c.popis));
        EXPECT_EQ(v.kod, u("001"));
        EXPECT_EQ(v.fokus, u(c.fokus));
    }
    EXPECT_EQ(texty, pred); // a check only says what the box should hold
}

// The apostrophes and the blank at the end belong to the label, and the message is compared
// character by character.
const char* const kMeno = "'Obchodné meno: ' ";
// k31 and k37 sit exactly on the accepted lengths. The cases add one "." to get 32 and 38
// characters, which must fail. Both contain letters of two bytes in UTF-8, so a limit counted in
// bytes would reject them.
const char* const k31 = "Nová Ves nad Žitavou - Párovské";   // 31 characters
const char* const k37 = "Obchodná spoločnosť s ručením obmedz."; // 37 characters

INSTANTIATE_TEST_SUITE_P(
    Cases, SvhHlavickaTest,
    ::testing::Values(
        HlavickaCase{"Den01OneDigitPadded", "Edit_Den01", {{"Edit_Den01", "5"}}, "05", nullptr, ""},
        HlavickaCase{"Den01Empty", "Edit_Den01", {{"Edit_Den01", ""}}, "", "Dňa: ", "Edit_Den01"},
        HlavickaCase{"Den01ThreeCharacters", "Edit_Den01", {{"Edit_Den01", "123"}}, "123", "Dňa: ", "Edit_Den01"},
        HlavickaCase{"Den01LowerCaseName", "edit_den01", {{"Edit_Den01", "5"}}, "05", nullptr, ""},
        HlavickaCase{"Mesiac01Empty", "Edit_Mesiac01", {{"Edit_Mesiac01", ""}}, "", "Dňa: ", "Edit_Mesiac01"},
        HlavickaCase{"Rok01OneDigitPadded", "Edit_Rok01", {{"Edit_Rok01", "7"}}, "07", nullptr, ""},
        HlavickaCase{"MesiacOd0", "Edit_MesiacOd", {{"Edit_MesiacOd", "0"}}, "0", "Za obdobie - Mesiac: ",
                     "Edit_MesiacOd"},
        HlavickaCase{"MesiacOd13", "Edit_MesiacOd", {{"Edit_MesiacOd", "13"}}, "13", "Za obdobie - Mesiac: ",
                     "Edit_MesiacOd"},
        HlavickaCase{"MesiacOd1Padded", "Edit_MesiacOd", {{"Edit_MesiacOd", "1"}}, "01", nullptr, ""},
        HlavickaCase{"MesiacOdDigitAndLetter", "Edit_MesiacOd", {{"Edit_MesiacOd", "1a"}}, "1a",
                     "Za obdobie - Mesiac: ", "Edit_MesiacOd"},
        HlavickaCase{"MesiacDo12", "Edit_MesiacDo", {{"Edit_MesiacDo", "12"}}, "12", nullptr, ""},
        HlavickaCase{"MesiacDoEmpty", "Edit_MesiacDo", {{"Edit_MesiacDo", ""}}, "", "Za obdobie - Mesiac: ",
                     "Edit_MesiacDo"},
        HlavickaCase{"RokOd0Padded", "Edit_RokOd", {{"Edit_RokOd", "0"}}, "00", nullptr, ""},
        HlavickaCase{"RokOdEmpty", "Edit_RokOd", {{"Edit_RokOd", ""}}, "", "Za obdobie - Rok: ", "Edit_RokOd"},
        HlavickaCase{"RokDoLetters", "Edit_RokDo", {{"Edit_RokDo", "xx"}}, "xx", "Za obdobie - Rok: ", "Edit_RokDo"},
        HlavickaCase{"RokDoFourDigits", "Edit_RokDo", {{"Edit_RokDo", "2024"}}, "2024", nullptr, ""},
        HlavickaCase{"BothNameLinesEmptyLeavingLine1", "Edit_ObchMeno01", {{"Edit_ObchMeno01", ""}}, "", kMeno,
                     "Edit_ObchMeno01"},
        HlavickaCase{"BothNameLinesEmptyLeavingLine2", "Edit_ObchMeno02", {{"Edit_ObchMeno01", ""}}, "", kMeno,
                     "Edit_ObchMeno01"},
        HlavickaCase{"NameOnlyInLine2", "Edit_ObchMeno01", {{"Edit_ObchMeno01", ""}, {"Edit_ObchMeno02", "Firma"}},
                     "", nullptr, ""},
        HlavickaCase{"NameOf37", "Edit_ObchMeno01", {{"Edit_ObchMeno01", k37}}, k37, nullptr, ""},
        HlavickaCase{"NameOf38AndLine2Empty", "Edit_ObchMeno02",
                     {{"Edit_ObchMeno01", "Obchodná spoločnosť s ručením obmedz.."}}, "", kMeno, "Edit_ObchMeno01"},
        HlavickaCase{"CisloOneSpace", "Edit_Cislo", {{"Edit_Cislo", " "}}, " ", nullptr, ""},
        HlavickaCase{"CisloEmpty", "Edit_Cislo", {{"Edit_Cislo", ""}}, "", "Číslo: ", "Edit_Cislo"},
        HlavickaCase{"PscOf6", "Edit_Psc", {{"Edit_Psc", "010 01"}}, "010 01", nullptr, ""},
        HlavickaCase{"PscOf7", "Edit_Psc", {{"Edit_Psc", "010 011"}}, "010 011", "PSČ: ", "Edit_Psc"},
        HlavickaCase{"ObecOf31", "Edit_Obec", {{"Edit_Obec", k31}}, k31, nullptr, ""},
        HlavickaCase{"ObecOf32", "Edit_Obec", {{"Edit_Obec", "Nová Ves nad Žitavou - Párovské."}},
                     "Nová Ves nad Žitavou - Párovské.", "Obec: ", "Edit_Obec"},
        HlavickaCase{"ObecEmpty", "Edit_Obec", {{"Edit_Obec", ""}}, "", "Obec: ", "Edit_Obec"},
        HlavickaCase{"ZostavenyDenPadded", "Edit_ZostavenyDen", {{"Edit_ZostavenyDen", "5"}}, "05", nullptr, ""},
        HlavickaCase{"ZostavenyMesiacEmpty", "Edit_ZostavenyMesiac", {{"Edit_ZostavenyMesiac", ""}}, "",
                     "Zostavená dňa: ", "Edit_ZostavenyMesiac"},
        HlavickaCase{"ZostavenyRokOneDigitFailsUnpadded", "Edit_ZostavenyRok", {{"Edit_ZostavenyRok", "5"}}, "5",
                     "Zostavená dňa: ", "Edit_ZostavenyRok"},
        HlavickaCase{"ZostavenyRokTwoDigits", "Edit_ZostavenyRok", {{"Edit_ZostavenyRok", "24"}}, "24", nullptr, ""},
        HlavickaCase{"UlicaEmptyIsNotChecked", "Edit_Ulica", {{"Edit_Ulica", ""}}, "", nullptr, ""},
        HlavickaCase{"AmountBoxIsNotChecked", "Edit_004Brutto", {{"Edit_004Brutto", "x"}}, "x", nullptr, ""}));

// Names must match as a whole, ignoring case: "Edit_Den0" and "Edit_Den011" are one character
// short and one too long, so a comparison by prefix would be caught. Adding a checked box to the
// code means moving it between these two lists.
TEST(SvhHlavicka, FifteenBoxesAreCheckedWhateverTheirCase)
{
    const QStringList kontrolovane{
        u("Edit_Den01"),          u("Edit_Mesiac01"),     u("Edit_Rok01"),          u("Edit_MesiacOd"),
        u("Edit_RokOd"),          u("Edit_MesiacDo"),     u("Edit_RokDo"),          u("Edit_ObchMeno01"),
        u("Edit_ObchMeno02"),     u("Edit_Cislo"),        u("Edit_Psc"),            u("Edit_Obec"),
        u("Edit_ZostavenyDen"),   u("Edit_ZostavenyMesiac"), u("Edit_ZostavenyRok")};
    for (const QString& n : kontrolovane) {
        EXPECT_TRUE(svh::jeKontrolovany(n)) << n.toStdString();
        EXPECT_TRUE(svh::jeKontrolovany(n.toUpper())) << n.toStdString();
    }
    for (const char* n : {"Edit_Ulica", "Edit_SKNace01", "Edit_SchvalenyDen", "Edit_PedObdMesiacOd", "Edit_Den0",
                          "Edit_Den011", ""})
        EXPECT_FALSE(svh::jeKontrolovany(u(n))) << n;
}

// ---- the period ---------------------------------------------------------------------

struct ObdobieCase {
    // The months as typed into Edit_MesiacOd and, in the next field, Edit_MesiacDo.
    const char* od;
    const char* po;
    // The previous period's months, Edit_PedObdMesiacOd and Edit_PedObdMesiacDo. They are expected
    // back unchanged in every case, even when the period passes.
    const char* pedOd;
    const char* pedDo;
    const char* sprava; // nullptr: the period stands
    const char* kod;
    const char* fokus;
    const char* odPotom; // Edit_MesiacOd / Edit_MesiacDo afterwards
    const char* doPotom;
};

// Runs the whole period check on four boxes and compares the verdict and all four texts. The map
// is passed to be changed: "7" to "12" comes back as "07" and "12", while any failure leaves the
// months as typed.
TEST_F(SvhKatalog, ThePeriodChecksStopAtTheFirstFailureAndPadOnlyWhenAllPass)
{
    // The cases hold bare pointers into this string, so it has to outlive the array. A temporary
    // inside the table would leave them dangling.
    const std::string mesiac = sprava("Za obdobie - Mesiac: ").toStdString();
    // "7" to "12" must pass although "7" sorts after "12" as text, so months are compared as
    // numbers. In the case with "12" and "01" as previous months, the current ones are valid, yet
    // "1" stays unpadded because a later check fails. In the last case "x" counts 0, and 0 is not
    // greater than 1.
    const ObdobieCase cases[] = {
        {"7", "12", "01", "12", nullptr, "", "", "07", "12"},
        {"1", "1", "01", "12", nullptr, "", "", "01", "01"},
        {"12", "12", "12", "12", nullptr, "", "", "12", "12"},
        {"13", "12", "01", "12", mesiac.c_str(), "001", "Edit_MesiacOd", "13", "12"},
        {"0", "5", "01", "12", mesiac.c_str(), "001", "Edit_MesiacOd", "0", "5"},
        {"1", "1a", "01", "12", mesiac.c_str(), "001", "Edit_MesiacDo", "1", "1a"},
        {"10", "09", "01", "12", "Mesiac od nesmie byť väčší ako Mesiac do!!!", "072", "Edit_MesiacOd", "10", "09"},
        {"7", "5", "01", "12", "Mesiac od nesmie byť väčší ako Mesiac do!!!", "072", "Edit_MesiacOd", "7", "5"},
        {"1", "12", "12", "01", "Predchádz. Mesiac od nesmie byť väčší ako Predchádz. Mesiac do!!!", "072",
         "Edit_PedObdMesiacOd", "1", "12"},
        // Not a whole number counts 0 in the order of the previous period.
        {"1", "12", "x", "01", nullptr, "", "", "01", "12"},
    };
    for (const ObdobieCase& c : cases) {
        SCOPED_TRACE(std::string(c.od) + "-" + c.po + " / " + c.pedOd + "-" + c.pedDo);
        Texty texty{{u("Edit_MesiacOd"), u(c.od)},
                    {u("Edit_MesiacDo"), u(c.po)},
                    {u("Edit_PedObdMesiacOd"), u(c.pedOd)},
                    {u("Edit_PedObdMesiacDo"), u(c.pedDo)}};
        const svh::Verdikt v = svh::skontrolovatObdobie(texty);
        EXPECT_EQ(v.ok, c.sprava == nullptr);
        EXPECT_EQ(v.sprava, c.sprava ? u(c.sprava) : QString());
        EXPECT_EQ(v.kod, u(c.kod));
        EXPECT_EQ(v.fokus, u(c.fokus));
        EXPECT_EQ(texty.value(u("Edit_MesiacOd")), u(c.odPotom));
        EXPECT_EQ(texty.value(u("Edit_MesiacDo")), u(c.doPotom));
        EXPECT_EQ(texty.value(u("Edit_PedObdMesiacOd")), u(c.pedOd));
        EXPECT_EQ(texty.value(u("Edit_PedObdMesiacDo")), u(c.pedDo));
    }
    // The order checks alone.
    const Texty obratene{{u("Edit_MesiacOd"), u("10")}, {u("Edit_MesiacDo"), u("09")}};
    // October to September fails the first check. The map holds no boxes of the previous period,
    // and the second check must accept that and not look at the current months.
    EXPECT_FALSE(svh::checkMesiacOdDo(obratene).ok);
    EXPECT_TRUE(svh::checkPedObdMesiacOdDo(obratene).ok);
}

// The same temporary program folder but with the error catalogue deleted, to see what messages
// look like without it.
class SvhBezKatalogu : public ::testing::Test {
protected:
    // The file is removed before the singleton is destroyed, so the next instance() cannot find
    // it. If the removal fails, the assertion stops the test here instead of letting it run with a
    // catalogue present.
    void SetUp() override
    {
        ASSERT_TRUE(QFile::remove(folder.filePath(u("CSV/ErroTextRiesenie.csv"))));
        CErrorText::destroy();
    }
    // Drops the instance created without a catalogue, so later tests do not get its empty
    // messages.
    void TearDown() override { CErrorText::destroy(); }

    testsupport::TempProgramFolder folder;
};

// Codes "001" and "072" must survive without the catalogue. The order check adds no label of its
// own, so only "!!!" is left of its message, while the postal code keeps "PSČ: ".
TEST_F(SvhBezKatalogu, MessagesAreTheLabelAndExclamations)
{
    const svh::Verdikt psc = svh::checkEditStrana1(u("Edit_Psc"), Texty{{u("Edit_Psc"), u("1234567")}});
    EXPECT_EQ(psc.sprava, u("PSČ: !!!"));
    EXPECT_EQ(psc.kod, u("001"));
    const svh::Verdikt poradie =
        svh::checkMesiacOdDo(Texty{{u("Edit_MesiacOd"), u("10")}, {u("Edit_MesiacDo"), u("09")}});
    EXPECT_EQ(poradie.sprava, u("!!!"));
    EXPECT_EQ(poradie.kod, u("072"));
}

// ---- recalculation after a box is left ------------------------------------------------------

TEST(SvhRetazec, LeavesOnlyAndNearestSumFirst)
{
    // Starts and ends two rows outside 1 to 145, so numbers out of range must give an empty chain
    // too. Rows 85 and 86 have no chain either, but that does not mean nothing follows from them:
    // the steps below expect row 100 to change when Edit_085Bezne is left.
    for (int r = -1; r <= 147; ++r)
        if (svh::jeSucet(r) || r < 1 || r > 145 || r == 85 || r == 86)
            EXPECT_TRUE(svh::retazec(r).isEmpty()) << r;
        else
            EXPECT_FALSE(svh::retazec(r).isEmpty()) << r;
    // The order is part of the contract: a nearer sum has to be finished before the one that adds
    // it. Row 44 goes into 42, then 41, then 33, then 1.
    EXPECT_EQ(svh::retazec(44), (QList<int>{42, 41, 33, 1}));
    EXPECT_EQ(svh::retazec(105), (QList<int>{103, 102, 101}));
    EXPECT_EQ(svh::retazec(139), (QList<int>{101}));
}

struct Krok {
    // The box being left and, in the next field, the text the user typed into it.
    const char* box;
    const char* text;
    Zmeny ocakavane; // every other box keeps its text
};

// Puts the typed text into the map, lets prepocitatPoOpusteni work on it and compares the whole
// map with the expected one, so a change to an unlisted box fails as well.
TEST(SvhPrepocet, LeavingABoxRecomputesItsRowItsSumsAndTheResult)
{
    // The steps build on each other, so moving one changes the numbers of those after it. After
    // 1000 gross, 300 correction, 200 in row 105 and 50 in row 143, row 100 is 700 - 200 - 50 =
    // 450. Then 10 in row 85 lowers it to 440, while row 80 stays at 440 + 10 = 450. The last
    // three boxes are no amount, a sum row and a column that an asset row lacks: their texts stay
    // as typed, not even formatted.
    const Krok kroky[] = {
        {"Edit_004Brutto", "1000",
         {{"Edit_004Brutto", "1000.00"}, {"Edit_004Netto2", "1000.00"}, {"Edit_003Brutto", "1000.00"},
          {"Edit_003Netto2", "1000.00"}, {"Edit_002Brutto", "1000.00"}, {"Edit_002Netto2", "1000.00"},
          {"Edit_001Brutto", "1000.00"}, {"Edit_001Netto2", "1000.00"}, {"Edit_100Bezne", "1000.00"},
          {"Edit_080Bezne", "1000.00"}, {"Edit_079Bezne", "1000.00"}}},
        {"Edit_004Korekcia", "300",
         {{"Edit_004Korekcia", "300.00"}, {"Edit_004Netto2", "700.00"}, {"Edit_003Korekcia", "300.00"},
          {"Edit_003Netto2", "700.00"}, {"Edit_002Korekcia", "300.00"}, {"Edit_002Netto2", "700.00"},
          {"Edit_001Korekcia", "300.00"}, {"Edit_001Netto2", "700.00"}, {"Edit_100Bezne", "700.00"},
          {"Edit_080Bezne", "700.00"}, {"Edit_079Bezne", "700.00"}}},
        {"Edit_105Bezne", "200",
         {{"Edit_105Bezne", "200.00"}, {"Edit_103Bezne", "200.00"}, {"Edit_102Bezne", "200.00"},
          {"Edit_101Bezne", "200.00"}, {"Edit_100Bezne", "500.00"}, {"Edit_080Bezne", "500.00"},
          {"Edit_079Bezne", "700.00"}}},
        {"Edit_143Bezne", "50",
         {{"Edit_143Bezne", "50.00"}, {"Edit_141Bezne", "50.00"}, {"Edit_100Bezne", "450.00"},
          {"Edit_080Bezne", "450.00"}, {"Edit_079Bezne", "700.00"}}},
        {"Edit_085Bezne", "10",
         {{"Edit_085Bezne", "10.00"}, {"Edit_100Bezne", "440.00"}, {"Edit_080Bezne", "450.00"},
          {"Edit_079Bezne", "700.00"}}},
        // Letters count 0 and are rewritten.
        {"Edit_004Korekcia", "3OO",
         {{"Edit_004Korekcia", "0.00"}, {"Edit_004Netto2", "1000.00"}, {"Edit_003Korekcia", "0.00"},
          {"Edit_003Netto2", "1000.00"}, {"Edit_002Korekcia", "0.00"}, {"Edit_002Netto2", "1000.00"},
          {"Edit_001Korekcia", "0.00"}, {"Edit_001Netto2", "1000.00"}, {"Edit_100Bezne", "740.00"},
          {"Edit_080Bezne", "750.00"}, {"Edit_079Bezne", "1000.00"}}},
        {"Edit_006Brutto", "7.",
         {{"Edit_006Brutto", "7.00"}, {"Edit_006Netto2", "7.00"}, {"Edit_003Brutto", "1007.00"},
          {"Edit_003Netto2", "1007.00"}, {"Edit_002Brutto", "1007.00"}, {"Edit_002Netto2", "1007.00"},
          {"Edit_001Brutto", "1007.00"}, {"Edit_001Netto2", "1007.00"}, {"Edit_100Bezne", "747.00"},
          {"Edit_080Bezne", "757.00"}, {"Edit_079Bezne", "1007.00"}}},
        // The previous period: the row's net amount is computed again all the same.
        {"Edit_004Netto3", "40",
         {{"Edit_004Netto3", "40.00"}, {"Edit_003Netto3", "40.00"}, {"Edit_002Netto3", "40.00"},
          {"Edit_001Netto3", "40.00"}, {"Edit_100Predch", "40.00"}, {"Edit_080Predch", "40.00"},
          {"Edit_079Predch", "40.00"}}},
        {"Edit_DicStr2", "x", {{"Edit_DicStr2", "x"}}},
        {"Edit_002Brutto", "999", {{"Edit_002Brutto", "999"}}},
        {"Edit_004Bezne", "5", {{"Edit_004Bezne", "5"}}},
    };
    Texty texty = nulovyVykaz();
    for (const Krok& k : kroky) {
        SCOPED_TRACE(std::string(k.box) + " " + k.text);
        // Copied before the typed text goes in, so the step's list must name the left box itself
        // as well.
        Texty ocakavane = texty;
        for (const auto& [box, text] : k.ocakavane)
            ocakavane[u(box)] = u(text);
        texty[u(k.box)] = u(k.text);
        svh::prepocitatPoOpusteni(u(k.box), texty);
        EXPECT_EQ(rozdiely(texty, ocakavane), QStringList());
    }
}

// Two amounts of 0.004 would add up to 0.008 and show as 0.01. Each box is rewritten as "0.00"
// when left, so the totals must stay at 0.00 and agree with what the user sees.
TEST(SvhPrepocet, TinyAmountsAddAsTheyShow)
{
    Texty texty = nulovyVykaz();
    for (const char* box : {"Edit_004Brutto", "Edit_005Brutto"}) {
        texty[u(box)] = u("0.004");
        svh::prepocitatPoOpusteni(u(box), texty);
    }
    for (const char* box : {"Edit_004Brutto", "Edit_005Brutto", "Edit_003Brutto", "Edit_001Brutto",
                            "Edit_001Netto2", "Edit_079Bezne"})
        EXPECT_EQ(texty.value(u(box)), u("0.00")) << box;
}

// Leaving any box of a leaf row gives what the full order gives, for every
// box: so no chain misses a total that depends on its row.
TEST(SvhPrepocet, EveryLeafBoxMatchesTheFullOrder)
{
    // Fixed seeds make a failure repeatable.
    for (quint32 seed : {5u, 2025u}) {
        QRandomGenerator rng(seed);
        Texty vykaz;
        // Leaf boxes get amounts from -10000.00 to 10000.00. Sum rows get the text "stale", so
        // real amounts in them can only come from the recalculation that follows. Netto2 of a leaf
        // row is random too and need not equal its Brutto less Korekcia.
        for (int r = svh::kPrvyRiadok; r <= svh::kPoslednyRiadok; ++r)
            for (const QString& s : svh::stlpce(r))
                vykaz.insert(svh::nazovBoxu(r, s), svh::jeSucet(r)
                                                       ? u("stale")
                                                       : svh::format00((rng.bounded(2000001) - 1000000) / 100.0));
        svh::prepocitatVsetko(vykaz);

        int boxov = 0;
        for (int r = svh::kPrvyRiadok; r <= svh::kPoslednyRiadok; ++r) {
            if (svh::jeSucet(r))
                continue;
            for (const QString& s : svh::stlpce(r)) {
                const QString box = svh::nazovBoxu(r, s);
                // Three decimals from -1000.000 to 1000.000, so most typed amounts need rounding
                // and the test covers that along with the sums.
                const QString suma = QString::number((rng.bounded(2000001) - 1000000) / 1000.0, 'f', 3);
                // Each box starts from a fresh copy of the filled statement, so the effects of
                // earlier boxes do not pile up.
                Texty opustene = vykaz;
                opustene[box] = suma;
                svh::prepocitatPoOpusteni(box, opustene);

                // The expected set takes the other route: the typed amount is rounded first, then
                // every total is computed again.
                Texty cele = vykaz;
                cele[box] = svh::format00(svh::hodnota(suma));
                svh::prepocitatVsetko(cele);
                // Leaving any box of an asset row rewrites that row's Netto2 as Brutto less
                // Korekcia, even when Netto2 itself was typed into. The expected set gets this by
                // hand for the one row left; the other rows keep their random Netto2.
                if (svh::jeAktivum(r))
                    cele[svh::nazovBoxu(r, u("Netto2"))] =
                        svh::format00(svh::hodnota(cele.value(svh::nazovBoxu(r, u("Brutto"))))
                                      - svh::hodnota(cele.value(svh::nazovBoxu(r, u("Korekcia")))));
                EXPECT_EQ(rozdiely(opustene, cele), QStringList()) << "seed " << seed << ' ' << box.toStdString();
                ++boxov;
            }
        }
        // 64 asset rows with four boxes and 51 liability rows with two make 358 boxes for each
        // seed. The count guards against loops that skip rows and pass without comparing anything.
        EXPECT_EQ(boxov, 64 * 4 + 51 * 2);
    }
}

// ---- the INI files ---------------------------------------------------------------

class SvhIni : public ::testing::Test {
protected:
    // The header file of 2024. Tests that write it by hand repeat this literal name, so the two
    // must be changed together.
    QString hlavicka() const { return folder.filePath(u("INI/Suvaha12345678Str12024.ini")); }
    // The rows file of a year: riadky(2023) is INI/Suvaha123456782023.ini, the name that tests
    // writing the file by hand use as well.
    QString riadky(int rok) const { return folder.filePath(u("INI/Suvaha12345678%1.ini").arg(rok)); }

    testsupport::TempProgramFolder folder;
};

// The header boxes that the file stores, shared by the round trip and by the test of filling only
// empty boxes. A new stored box has to be added here to be covered.
const char* const kHlavickaBoxy[] = {"Edit_DanIC",     "Edit_ICO",         "Edit_SKNace01",    "Edit_SKNace02",
                                     "Edit_SKNace03",  "Edit_ObchMeno01",  "Edit_ObchMeno02",  "Edit_Ulica",
                                     "Edit_Cislo",     "Edit_Psc",         "Edit_Obec",        "Edit_OznObchReg1",
                                     "Edit_OznObchReg2", "Edit_TelCislo",  "Edit_FaxCislo",    "Edit_Mail"};

TEST_F(SvhIni, HeaderTextsComeBackAsTheyWereWritten)
{
    // Texts that are awkward in an INI file: "=" and ";" inside a value, a leading blank, a
    // trailing blank, an empty text. The seven are dealt out in turn to the sixteen boxes, so
    // Edit_SKNace02, the fourth, gets the empty one checked below.
    const char* const texty[] = {", ", "=", "Žilina", "", "a=b;c", " vpredu", "Sro, vložka č. 1/B"};
    Texty ulozene;
    int i = 0;
    for (const char* box : kHlavickaBoxy)
        ulozene[u(box)] = u(texty[i++ % std::size(texty)]);
    {
        ini::IniFile subor(hlavicka());
        svh::ulozitHlavicku(subor, ulozene, Zaskrtnutia{{u("CheckBox_Riadna"), true}, {u("CheckBox_Zost"), true}});
    }
    const ini::IniFile subor(hlavicka());
    // The sections are compared in the order they were written. UctZ1 and UctZ2 are among them
    // only because a box of each group was ticked.
    EXPECT_EQ(subor.sections(), (QStringList{u("DIC"), u("ICO"), u("SKNace"), u("UctZ1"), u("UctZ2"),
                                             u("ObchodneMeno"), u("Ulica"), u("Cislo"), u("PSC"), u("Obec"),
                                             u("OznObchReg"), u("Telefon"), u("Fax"), u("Mail")}));
    EXPECT_EQ(subor.keys(u("SKNace")), (QStringList{u("SKNace01"), u("SKNace02"), u("SKNace03")}));
    EXPECT_TRUE(subor.valueExists(u("SKNace"), u("SKNace02"))); // empty texts are written too
    EXPECT_EQ(subor.readString(u("Telefon"), u("TelCislo")), ulozene.value(u("Edit_TelCislo")));

    Texty nacitane;
    Zaskrtnutia druhy;
    svh::nacitatHlavicku(subor, nacitane, druhy);
    for (const char* box : kHlavickaBoxy)
        EXPECT_EQ(nacitane.value(u(box)), ulozene.value(u(box))) << box;
}

struct DruhCase {
    const char* name;
    const char* subor;            // the file before, nullptr: none
    bool ulozit;                  // the form is closed with these ticks
    // Used only when ulozit is set.
    QStringList zaskrtnuteUlozit;
    QStringList zaskrtnutePred;   // ticks before the file is read
    const char* uctZ1;            // the stored values afterwards, nullptr: none
    const char* uctZ2;
    // The boxes expected to be ticked after reading; the others must be unticked.
    QStringList zaskrtnutePotom;
};

void PrintTo(const DruhCase& c, std::ostream* os)
{
    *os << c.name;
}

class SvhDruhTest : public SvhIni, public ::testing::WithParamInterface<DruhCase> {};

// Two groups, each stored as a number that follows this order: Riadna, Mimoriadna and Priebezna
// are 1, 2 and 3 in UctZ1, Zost and Schv are 1 and 2 in UctZ2.
const QStringList kDruhy{u("CheckBox_Riadna"), u("CheckBox_Mimoriadna"), u("CheckBox_Priebezna"),
                         u("CheckBox_Zost"), u("CheckBox_Schv")};

// Gives all five boxes an entry, false for those not listed, so comparing two maps also checks the
// unticked ones.
Zaskrtnutia zaskrtnutia(const QStringList& ticked)
{
    Zaskrtnutia z;
    for (const QString& d : kDruhy)
        z.insert(d, ticked.contains(d));
    return z;
}

// Works in up to three stages on one file: written by hand if the case has content, saved by
// ulozitHlavicku if ulozit is set, then read. The stored values are checked before reading, so a
// wrong number and a wrong tick show up as separate failures.
TEST_P(SvhDruhTest, KindsStoreTheFirstTickedAndTickOneAlone)
{
    const DruhCase& c = GetParam();
    if (c.subor)
        folder.writeFile(u("INI/Suvaha12345678Str12024.ini"), QByteArray(c.subor));
    if (c.ulozit) {
        ini::IniFile subor(hlavicka());
        svh::ulozitHlavicku(subor, Texty{}, zaskrtnutia(c.zaskrtnuteUlozit));
    }
    const ini::IniFile subor(hlavicka());
    EXPECT_EQ(subor.valueExists(u("UctZ1"), u("UctZ1")), c.uctZ1 != nullptr);
    EXPECT_EQ(subor.valueExists(u("UctZ2"), u("UctZ2")), c.uctZ2 != nullptr);
    if (c.uctZ1)
        EXPECT_EQ(subor.readString(u("UctZ1"), u("UctZ1")), u(c.uctZ1));
    if (c.uctZ2)
        EXPECT_EQ(subor.readString(u("UctZ2"), u("UctZ2")), u(c.uctZ2));

    // With no file at all, reading must leave this text alone, although it may still set the
    // ticks.
    Texty texty{{u("Edit_Obec"), u("Martin")}};
    const Texty pred = texty;
    Zaskrtnutia druhy = zaskrtnutia(c.zaskrtnutePred);
    svh::nacitatHlavicku(subor, texty, druhy);
    EXPECT_EQ(druhy, zaskrtnutia(c.zaskrtnutePotom));
    if (!c.subor && !c.ulozit)
        EXPECT_EQ(texty, pred);
}

// Short names for the table below, the same five boxes as in kDruhy.
const QString kR = u("CheckBox_Riadna"), kM = u("CheckBox_Mimoriadna"), kP = u("CheckBox_Priebezna"),
              kZ = u("CheckBox_Zost"), kS = u("CheckBox_Schv");

// With several ticks in a group the first one counts, so Riadna and Mimoriadna store "1". With
// none, the stored value is left as it was. On reading, a missing value and one that is no number,
// such as "2x", both tick the first box of the group, whereas a number without a box, such as 7,
// leaves the ticks as they were.
INSTANTIATE_TEST_SUITE_P(
    Cases, SvhDruhTest,
    ::testing::Values(
        DruhCase{"RiadnaAndMimoriadnaStoreRiadna", nullptr, true, {kR, kM, kS}, {kM, kZ}, "1", "2", {kR, kS}},
        DruhCase{"Priebezna", nullptr, true, {kP, kZ, kS}, {}, "3", "1", {kP, kZ}},
        DruhCase{"NoneTickedKeepsTheStoredKind", "[UctZ1]\r\nUctZ1=2\r\n[UctZ2]\r\nUctZ2=2\r\n", true, {}, {kR, kZ},
                 "2", "2", {kM, kS}},
        DruhCase{"NoneTickedNothingStored", nullptr, true, {}, {kP, kS}, nullptr, nullptr, {kR, kZ}},
        DruhCase{"StoredSevenChangesNothing", "[UctZ1]\nUctZ1=7\n[UctZ2]\nUctZ2=7\n", false, {}, {kM, kP, kS},
                 "7", "7", {kM, kP, kS}},
        DruhCase{"StoredLettersCountZero", "[UctZ1]\nUctZ1=x\n[UctZ2]\nUctZ2=2x\n", false, {}, {kP, kS}, "x",
                 "2x", {kR, kZ}},
        DruhCase{"SectionsAndKeysInAnyCase", "[uctz1]\nUCTZ1=3\n[UCTZ2]\nuctz2=2\n", false, {}, {}, "3", "2",
                 {kP, kS}},
        DruhCase{"NoFile", nullptr, false, {}, {kP, kS}, nullptr, nullptr, {kR, kZ}}));

TEST_F(SvhIni, StoredHeaderGoesOnlyIntoEmptyBoxesAndGroupsOnlyWhenAllAreEmpty)
{
    Texty ulozene;
    // Each box gets a text of its own, its name without "Edit_" plus a suffix, such as "ICO
    // uložené". A value read into the wrong box would therefore be noticed.
    for (const char* box : kHlavickaBoxy)
        ulozene[u(box)] = u(box).mid(5) + u(" uložené");
    {
        ini::IniFile subor(hlavicka());
        svh::ulozitHlavicku(subor, ulozene, Zaskrtnutia{});
    }
    const ini::IniFile subor(hlavicka());

    // From the organisation or typed: kept; one group member filled keeps its group.
    Texty texty{{u("Edit_ICO"), u("87654321")},     {u("Edit_SKNace01"), u("70")},
                {u("Edit_SKNace02"), u("")},        {u("Edit_ObchMeno02"), u("Druhý riadok")},
                {u("Edit_Obec"), u("")},            {u("Edit_Mail"), u("x@y.sk")}};
    Zaskrtnutia druhy;
    svh::nacitatHlavicku(subor, texty, druhy);
    // Starts from the stored texts and undoes those that must not be taken. Removed boxes read as
    // an empty text, which matches a box that is absent as well as one left empty. The SKNace and
    // company name groups stay as they were because one member was filled, while Edit_Obec,
    // present but empty, is filled from the file.
    Texty ocakavane = ulozene;
    ocakavane[u("Edit_ICO")] = u("87654321");
    ocakavane[u("Edit_SKNace01")] = u("70");
    ocakavane.remove(u("Edit_SKNace02"));
    ocakavane.remove(u("Edit_SKNace03"));
    ocakavane.remove(u("Edit_ObchMeno01"));
    ocakavane[u("Edit_ObchMeno02")] = u("Druhý riadok");
    ocakavane[u("Edit_Mail")] = u("x@y.sk");
    for (const char* box : kHlavickaBoxy)
        EXPECT_EQ(texty.value(u(box)), ocakavane.value(u(box))) << box;

    // All empty: all stored.
    Texty prazdne;
    svh::nacitatHlavicku(subor, prazdne, druhy);
    for (const char* box : kHlavickaBoxy)
        EXPECT_EQ(prazdne.value(u(box)), ulozene.value(u(box))) << box;
}

TEST_F(SvhIni, RowsFileHoldsTheCurrentColumnAndThePreviousOnlyWhileItIsOpen)
{
    // Gross 1000 less nothing and 300 in row 107 give 1000 - 300 = 700 in row 100; for the
    // previous period it is 400 - 150 = 250. These are the amounts looked for in the file below.
    Texty texty = nulovyVykaz();
    texty[u("Edit_004Brutto")] = u("1000.00");
    texty[u("Edit_004Netto3")] = u("400.00");
    texty[u("Edit_107Bezne")] = u("300.00");
    texty[u("Edit_107Predch")] = u("150.00");
    svh::prepocitatVsetko(texty);
    // Set by hand after the recalculation, because R004 is expected to hold this amount in the
    // file.
    texty[u("Edit_004Netto2")] = u("1000.00");

    {
        ini::IniFile subor(riadky(2024));
        // With false only the current column is written, Netto2 for assets and Bezne for
        // liabilities. With true the previous one, Netto3 or Predch, goes in as well.
        svh::ulozitRiadky(subor, texty, false);
    }
    {
        const ini::IniFile subor(riadky(2024));
        const QStringList sekcie = subor.sections();
        // The [Vzor] section and 145 rows. This is an assertion because the lines after it index
        // into the list.
        ASSERT_EQ(sekcie.size(), 146);
        EXPECT_EQ(sekcie.first(), u("Vzor"));
        EXPECT_EQ(subor.readString(u("Vzor"), u("Rok")), u("2014"));
        EXPECT_EQ(sekcie.at(1), u("R001"));
        EXPECT_EQ(sekcie.last(), u("R145"));
        // Rows 78 and 79 are where assets end and liabilities begin, so the key changes from
        // Netto2 to Bezne here.
        EXPECT_EQ(subor.keys(u("R078")), QStringList{u("Netto2")});
        EXPECT_EQ(subor.keys(u("R079")), QStringList{u("Bezne")});
        EXPECT_EQ(subor.readString(u("R001"), u("Netto2")), u("1000.00"));
        EXPECT_EQ(subor.readString(u("R004"), u("Netto2")), u("1000.00"));
        EXPECT_EQ(subor.readString(u("R100"), u("Bezne")), u("700.00"));

        // As last year's file: the previous-period column of next year.
        Texty buduci;
        svh::nacitatPredchRok(subor, buduci);
        EXPECT_EQ(buduci.size(), 145);
        EXPECT_EQ(buduci.value(u("Edit_001Netto3")), u("1000.00"));
        EXPECT_EQ(buduci.value(u("Edit_079Predch")), u("1000.00"));
        EXPECT_EQ(buduci.value(u("Edit_107Predch")), u("300.00"));
        Texty bezPredch;
        // The file has no previous column yet, and this reader leaves such boxes out of the map.
        // nacitatPredchRok differs: it gives "0" for what it does not find.
        svh::nacitatPredchOtvoreny(subor, bezPredch);
        EXPECT_TRUE(bezPredch.isEmpty());
    }
    {
        ini::IniFile subor(riadky(2024));
        svh::ulozitRiadky(subor, texty, true);
        EXPECT_EQ(subor.keys(u("R001")), (QStringList{u("Netto2"), u("Netto3")}));
        EXPECT_EQ(subor.keys(u("R145")), (QStringList{u("Bezne"), u("Predch")}));
    }
    {
        const ini::IniFile subor(riadky(2024));
        Texty predch;
        svh::nacitatPredchOtvoreny(subor, predch);
        EXPECT_EQ(predch.size(), 145);
        for (int r = svh::kPrvyRiadok; r <= svh::kPoslednyRiadok; ++r) {
            const QString box = svh::nazovBoxu(r, svh::stlpecPredch(r));
            EXPECT_EQ(predch.value(box), texty.value(box)) << r;
        }
        EXPECT_EQ(predch.value(u("Edit_001Netto3")), u("400.00"));
        EXPECT_EQ(predch.value(u("Edit_100Predch")), u("250.00"));
    }
    {
        // As the form writes it: in one batch.
        ini::IniFile subor(riadky(2024));
        subor.beginBatch();
        // The file still holds both columns from the block before. Saving with false must remove
        // the previous one, which the single key in each section confirms at the end.
        svh::ulozitRiadky(subor, texty, false);
        subor.commit();
    }
    const ini::IniFile subor(riadky(2024));
    for (int r = svh::kPrvyRiadok; r <= svh::kPoslednyRiadok; ++r)
        EXPECT_EQ(subor.keys(u("R%1").arg(r, 3, 10, QLatin1Char('0'))).size(), 1) << r;
}

// Fills 145 boxes whatever the file holds, even when there is none. A key that exists with an
// empty value gives an empty text, not "0", so the two cases stay distinguishable.
TEST_F(SvhIni, LastYearMissingFileSectionOrKeyGivesZero)
{
    // Section [r002] is in lower case and holds Bezne, a liability key in an asset row, so it must
    // not supply row 2. The key "bezne" in [R080] must be found despite its case.
    folder.writeFile(u("INI/Suvaha123456782023.ini"),
                     QByteArray("[R001]\r\nNetto2=12.50\r\n[r002]\r\nBezne=9\r\n[R080]\r\nbezne=\r\n"));
    Texty texty;
    svh::nacitatPredchRok(ini::IniFile(riadky(2023)), texty);
    EXPECT_EQ(texty.size(), 145);
    EXPECT_EQ(texty.value(u("Edit_001Netto3")), u("12.50"));
    EXPECT_EQ(texty.value(u("Edit_002Netto3")), u("0"));  // key of the other side
    EXPECT_EQ(texty.value(u("Edit_003Netto3")), u("0"));  // no section
    EXPECT_EQ(texty.value(u("Edit_080Predch")), u(""));   // stored empty
    EXPECT_EQ(texty.value(u("Edit_145Predch")), u("0"));

    Texty bezSuboru;
    svh::nacitatPredchRok(ini::IniFile(riadky(2022)), bezSuboru);
    EXPECT_EQ(bezSuboru.size(), 145);
    for (auto it = bezSuboru.cbegin(); it != bezSuboru.cend(); ++it)
        EXPECT_EQ(it.value(), u("0")) << it.key().toStdString();
}

// The two layouts write rows files of one name: a file names its layout, and
// only a file of this layout, or one from before the key, gives its rows.
TEST_F(SvhIni, RowsAreReadOnlyFromAFileOfThisLayoutOrOneWithoutTheMark)
{
    struct Pripad {
        const char* name;
        QByteArray vzor; // the [Vzor] section as the file holds it
        // Whether the rows are taken from the file.
        bool citane;
    };
    const Pripad pripady[] = {
        {"this layout", "[Vzor]\r\nRok=2014\r\n", true},
        {"the 2013 layout", "[Vzor]\r\nRok=2013\r\n", false},
        {"no mark", "", true},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.name);
        // Holds the current and the previous column for one row of each side, so both readers can
        // be tried on the same file.
        folder.writeFile(u("INI/Suvaha123456782023.ini"),
                         p.vzor + "[R001]\r\nNetto2=12.50\r\nNetto3=4.00\r\n[R100]\r\nBezne=7.00\r\nPredch=3.00\r\n");
        const ini::IniFile subor(riadky(2023));
        Texty minuly;
        // Rows of a file with another layout are ignored and not reported as invalid amounts, so
        // the list is empty in all three cases.
        EXPECT_TRUE(svh::nacitatPredchRok(subor, minuly).isEmpty());
        EXPECT_EQ(minuly.value(u("Edit_001Netto3")), p.citane ? u("12.50") : u("0"));
        EXPECT_EQ(minuly.value(u("Edit_100Predch")), p.citane ? u("7.00") : u("0"));
        Texty otvoreny;
        svh::nacitatPredchOtvoreny(subor, otvoreny);
        EXPECT_EQ(otvoreny.value(u("Edit_001Netto3"), u("<none>")), p.citane ? u("4.00") : u("<none>"));
        EXPECT_EQ(otvoreny.value(u("Edit_100Predch"), u("<none>")), p.citane ? u("3.00") : u("<none>"));
    }
}

// ---- stored amounts ----------------------------------------------------------------

struct UlozenaCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* text; // as the file holds it
    bool platna;
};

void PrintTo(const UlozenaCase& c, std::ostream* os)
{
    *os << c.name;
}

class SvhUlozenaSumaTest : public SvhIni, public ::testing::WithParamInterface<UlozenaCase> {};

// Both files, every amount column they store: an asset row (Netto2 of last
// year, Netto3 of this year) and a liability row (Bezne, Predch), a valid
// neighbour beside them.
TEST_P(SvhUlozenaSumaTest, AValidAmountIsTakenAnotherIsLeftEmptyNamedAndNeverSummed)
{
    const UlozenaCase& c = GetParam();
    const QByteArray v(c.text);
    // Last year's file is read from its current column and this year's from its previous column,
    // but both end up in Netto3 and Predch. The same expectations therefore serve both rounds.
    for (const bool minulyRok : {true, false}) {
        SCOPED_TRACE(minulyRok ? "last year's rows file" : "this year's rows file");
        const QByteArray aktivum = minulyRok ? "Netto2" : "Netto3";
        const QByteArray pasivum = minulyRok ? "Bezne" : "Predch";
        const int rok = minulyRok ? 2023 : 2024;
        // Rows 5 and 104 carry the text under test, rows 6 and 105 a valid amount. There is no
        // [Vzor] section, which is accepted as a file from before the mark.
        folder.writeFile(u("INI/Suvaha12345678%1.ini").arg(rok),
                         "[R005]\r\n" + aktivum + "=" + v + "\r\n[R006]\r\n" + aktivum + "=1.00\r\n[R104]\r\n" + pasivum
                             + "=" + v + "\r\n[R105]\r\n" + pasivum + "=2\r\n");
        const ini::IniFile subor(riadky(rok));
        Texty texty = nulovyVykaz();
        const QList<int> neplatne =
            minulyRok ? svh::nacitatPredchRok(subor, texty) : svh::nacitatPredchOtvoreny(subor, texty);

        // The rows that were refused come back in ascending order, one from each side.
        EXPECT_EQ(neplatne, c.platna ? QList<int>() : QList<int>({5, 104}));
        // A valid text is taken exactly as stored: "7." stays "7." and the neighbour's "2" does
        // not become "2.00". A refused one empties the box, which held "0.00" before.
        const QString prevzata = c.platna ? QString::fromLatin1(v) : QString();
        EXPECT_EQ(texty.value(u("Edit_005Netto3")), prevzata);
        EXPECT_EQ(texty.value(u("Edit_104Predch")), prevzata);
        EXPECT_EQ(texty.value(u("Edit_006Netto3")), u("1.00"));
        EXPECT_EQ(texty.value(u("Edit_105Predch")), u("2"));

        svh::prepocitatVsetko(texty);
        // For "7." this is 7, so row 3 becomes 7 + 1 = 8.00 and row 102 becomes 7 + 2 = 9.00. A
        // refused text adds 0, leaving 1.00 and 2.00.
        const double suma = c.platna ? svh::hodnota(svh::format00(svh::hodnota(prevzata))) : 0.0;
        EXPECT_EQ(texty.value(u("Edit_003Netto3")), svh::format00(suma + 1.0));
        EXPECT_EQ(texty.value(u("Edit_001Netto3")), svh::format00(suma + 1.0));
        EXPECT_EQ(texty.value(u("Edit_102Predch")), svh::format00(suma + 2.0));
        EXPECT_EQ(texty.value(u("Edit_101Predch")), svh::format00(suma + 2.0));
        // The amount under test stands on both sides and cancels out, so row 100 is 1 - 2 = -1.00
        // in every case.
        EXPECT_EQ(texty.value(u("Edit_100Predch")), svh::format00(-1.0));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SvhUlozenaSumaTest,
    ::testing::Values(UlozenaCase{"Decimals", "12.50", true}, UlozenaCase{"Negative", "-3", true},
                      UlozenaCase{"Zero", "0", true}, UlozenaCase{"TrailingPoint", "7.", true},
                      UlozenaCase{"EightDigits", "12345678.00", true},
                      UlozenaCase{"EightDigitsNegative", "-12345678.00", true},
                      UlozenaCase{"Letters", "abc", false}, UlozenaCase{"DecimalComma", "12,5", false},
                      UlozenaCase{"Exponent", "1e308", false}, UlozenaCase{"NineDigits", "123456789.00", false},
                      UlozenaCase{"NotANumber", "NaN", false}, UlozenaCase{"Infinity", "inf", false},
                      UlozenaCase{"Empty", "", false}, UlozenaCase{"LeadingBlank", " 5", false},
                      UlozenaCase{"PlusSign", "+5", false}, UlozenaCase{"MinusAlone", "-", false},
                      UlozenaCase{"TwoPoints", "1.2.3", false}, UlozenaCase{"Hexadecimal", "0x10", false},
                      UlozenaCase{"TooManyDecimals", "1.1234567890", false}),
    [](const ::testing::TestParamInfo<UlozenaCase>& info) { return std::string(info.param.name); });

} // namespace
