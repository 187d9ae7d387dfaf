// The header checks of the 2013-layout profit and loss statement, apart
// from its window: the boxes one by one, the groups and the whole head
// before a print.
#include "Vzs2013Kontroly.h"

#include "ErrorTextU.h"
#include "FormTestFixture.h"

#include <gtest/gtest.h>

namespace {

using vzs2013::Texty;

// A head that passes every check.
Texty dobraHlavicka()
{
    // The fixed point of the head tests: a case overwrites single boxes of this head, so a failure
    // can come only from what it changed. Boxes left out here, such as Edit_ObchMeno02, are simply
    // not in the map, and the head passes without them.
    return {{QStringLiteral("Edit_Den01"), QStringLiteral("07")},
            {QStringLiteral("Edit_Mesiac01"), QStringLiteral("03")},
            {QStringLiteral("Edit_Rok01"), QStringLiteral("15")},
            {QStringLiteral("Edit_MesiacOd"), QStringLiteral("01")},
            {QStringLiteral("Edit_RokOd"), QStringLiteral("14")},
            {QStringLiteral("Edit_MesiacDo"), QStringLiteral("12")},
            {QStringLiteral("Edit_RokDo"), QStringLiteral("14")},
            {QStringLiteral("Edit_ObchMeno01"), QStringLiteral("Firma s.r.o.")},
            {QStringLiteral("Edit_Cislo"), QStringLiteral("12")},
            {QStringLiteral("Edit_Psc"), QStringLiteral("81101")},
            {QStringLiteral("Edit_Obec"), QStringLiteral("Bratislava")},
            {QStringLiteral("Edit_ZostavenyDen"), QStringLiteral("07")},
            {QStringLiteral("Edit_ZostavenyMesiac"), QStringLiteral("03")},
            {QStringLiteral("Edit_ZostavenyRok"), QStringLiteral("15")}};
}

// Builds the expected message as the check does: the box's description, the text of error 1 and
// three exclamation marks. The cases expect code 001 beside it, so number and text belong
// together.
QString sprava(const char* popis)
{
    return QString::fromUtf8(popis) + CErrorText::instance().getErrorMsg(1) + QStringLiteral("!!!");
}

// One change to the good head and the verdict it should give. The focus is compared only when a
// failure is expected, while the texts in potom are compared either way, because the check may
// rewrite boxes even when it fails.
struct HlavickaCase {
    const char* name;
    QList<QPair<const char*, const char*>> zmeny;
    const char* popis; // empty: passes
    const char* fokus;
    QList<QPair<const char*, const char*>> potom; // texts after the check
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const HlavickaCase& c, std::ostream* os) { *os << c.name; }

class HlavickaTest : public testsupport::FormTest, public ::testing::WithParamInterface<HlavickaCase> {};

TEST_P(HlavickaTest, TheWholeHeadGivesOneVerdict)
{
    // A copy that can be changed: checkHlavicka pads boxes in place, and the last loop of this
    // test reads the padded texts back from it.
    Texty t = dobraHlavicka();
    for (const auto& [box, text] : GetParam().zmeny)
        t[QString::fromLatin1(box)] = QString::fromUtf8(text);
    const vzs2013::Verdikt v = vzs2013::checkHlavicka(t);
    // Tests the first character, so an empty description, not a null pointer, marks a case that
    // passes.
    if (*GetParam().popis) {
        EXPECT_FALSE(v.ok);
        EXPECT_EQ(v.sprava, sprava(GetParam().popis));
        EXPECT_EQ(v.kod, QStringLiteral("001"));
        EXPECT_EQ(v.fokus, QString::fromLatin1(GetParam().fokus));
    } else {
        EXPECT_TRUE(v.ok) << v.sprava.toStdString();
    }
    for (const auto& [box, text] : GetParam().potom)
        EXPECT_EQ(t.value(QString::fromLatin1(box)), QString::fromUtf8(text)) << box;
}

// Several cases break two boxes at once to pin the order: an empty date and an empty postcode
// report the date, and a month of 13 with a year of -1 puts the focus on the month. Padding comes
// before the verdict, so month 0 becomes 00 and still fails, and year x becomes 0x.
INSTANTIATE_TEST_SUITE_P(
    Cases, HlavickaTest,
    ::testing::Values(
        HlavickaCase{"Passes", {{"Edit_Den01", "7"}, {"Edit_MesiacOd", "1"}}, "", "", {{"Edit_Den01", "07"}, {"Edit_MesiacOd", "01"}}},
        HlavickaCase{"DateBeforePostcode", {{"Edit_Den01", ""}, {"Edit_Psc", ""}}, "Dňa: ", "Edit_Den01", {}},
        HlavickaCase{"PeriodPadsEvenAFailingMonth",
                     {{"Edit_MesiacOd", "0"}, {"Edit_RokDo", "x"}},
                     "Za obdobie: ",
                     "Edit_MesiacOd",
                     {{"Edit_MesiacOd", "00"}, {"Edit_RokDo", "0x"}}},
        HlavickaCase{"PeriodFocusOnTheFirstFailing", {{"Edit_MesiacDo", "13"}, {"Edit_RokDo", "-1"}}, "Za obdobie: ",
                     "Edit_MesiacDo", {}},
        HlavickaCase{"NameEitherLine", {{"Edit_ObchMeno01", ""}, {"Edit_ObchMeno02", "Druhý"}}, "", "", {}},
        HlavickaCase{"NoName", {{"Edit_ObchMeno01", ""}}, "'Obchodné meno: ' ", "Edit_ObchMeno01", {}},
        HlavickaCase{"PostcodeOfSeven", {{"Edit_Psc", "811 012"}}, "PSČ: ", "Edit_Psc", {}},
        HlavickaCase{"PostcodeOfSixWithABlank", {{"Edit_Psc", "811 01"}}, "", "", {}},
        HlavickaCase{"NoNumber", {{"Edit_Cislo", ""}}, "Číslo: ", "Edit_Cislo", {}},
        HlavickaCase{"TownOf32", {{"Edit_Obec", "12345678901234567890123456789012"}}, "Obec: ", "Edit_Obec", {}},
        HlavickaCase{"CompiledYearOfOne", {{"Edit_ZostavenyRok", "5"}}, "Zostavená dňa: ", "Edit_ZostavenyDen",
                     {{"Edit_ZostavenyRok", "5"}}},
        HlavickaCase{"DatesAreCheckedForLengthOnly", {{"Edit_Den01", "99"}, {"Edit_Mesiac01", "ab"}}, "", "", {}}));

class KontrolaBoxuTest : public testsupport::FormTest {};

TEST_F(KontrolaBoxuTest, OneBoxWhenItIsLeft)
{
    // Unlike in the head check, a failing single character is left as typed here: x in
    // Edit_MesiacOd stays x, while 1 becomes 01.
    struct Case {
        const char* box;
        const char* text;
        bool ok;
        const char* potom;
    };
    const QList<Case> cases = {
        {"Edit_Den01", "", false, ""},
        {"Edit_Den01", "7", true, "07"},        {"Edit_MesiacOd", "13", false, "13"},
        {"Edit_MesiacOd", "x", false, "x"},     {"Edit_MesiacOd", "1", true, "01"},
        {"Edit_RokOd", "2013", true, "2013"},   {"Edit_RokOd", "-1", false, "-1"},
        {"Edit_ZostavenyRok", "5", false, "5"}, {"Edit_Ulica", "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        // The map holds nothing but the box under test, so the verdict cannot depend on its
        // neighbours.
        Texty t{{QString::fromLatin1(c.box), QString::fromLatin1(c.text)}};
        EXPECT_EQ(vzs2013::checkEditStrana1(QString::fromLatin1(c.box), t).ok, c.ok);
        EXPECT_EQ(t.value(QString::fromLatin1(c.box)), QString::fromLatin1(c.potom));
    }
}

} // namespace
