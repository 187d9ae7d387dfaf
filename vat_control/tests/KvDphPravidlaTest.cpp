// The rules of the control statement without a window: the query variant of
// the period, the period bounds, the header checks, the row checks of the
// ten sections and the B.3.2 VAT-number rule.
#include "KvDphPravidla.h"

#include "ErrorTextU.h"
#include "PlatformErrors.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it stands in the global namespace beside
// QString and not in the unnamed one below. Without it a failed comparison would print a QString
// as a container of characters instead of readable text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// ---- the query variant ------------------------------------------------------------------

struct VariantCase {
    const char* name;
    int rok;
    const char* mesiac;
    const char* stvrtrok;
    // The month the period is reduced to: the month itself, the last month of a quarter (quarter 3
    // gives 9), or 1 when both or neither are filled.
    int obdobie;
    bool v2025;
};

// Names the case in a failure message. The suites give no name generator, so the test names
// themselves end in a bare index, and this text is what tells the cases apart.
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.name; }

class KvDphVariantTest : public ::testing::TestWithParam<VariantCase> {};

// Runs the two steps in the order a caller would: month and quarter text become one month number,
// and that number with the year picks the variant. The second step gets the computed month, not
// the expected one from the table, so an error in the first can show in both checks.
TEST_P(KvDphVariantTest, TheSecondHalfOf2025AndLaterTakeThe2025Variant)
{
    const VariantCase& c = GetParam();
    const int mesiac = kvdph::obdobieMesiac(QString::fromLatin1(c.mesiac), QString::fromLatin1(c.stvrtrok));
    EXPECT_EQ(mesiac, c.obdobie);
    EXPECT_EQ(kvdph::variant2025(c.rok, mesiac), c.v2025);
}

// The border lies between June and July 2025. Quarter 2 becomes month 6 and stays on the old side,
// quarter 3 becomes 9 and crosses it. January 2026 and December 2024 show that the year decides
// before the month does. With both fields filled the month falls back to 1, so 07 with quarter 3
// of 2025 gives false, while the same fallback in 2026 still gives true because of the year.
INSTANTIATE_TEST_SUITE_P(Cases, KvDphVariantTest,
                         ::testing::Values(VariantCase{"June2025", 2025, "06", "", 6, false},
                                           VariantCase{"July2025", 2025, "07", "", 7, true},
                                           VariantCase{"SecondQuarter2025", 2025, "", "2", 6, false},
                                           VariantCase{"ThirdQuarter2025", 2025, "", "3", 9, true},
                                           VariantCase{"January2026", 2026, "01", "", 1, true},
                                           VariantCase{"December2024", 2024, "12", "", 12, false},
                                           VariantCase{"BothFilled2025", 2025, "07", "3", 1, false},
                                           VariantCase{"NeitherFilled2026", 2026, "", "", 1, true}));

// ---- the period bounds ------------------------------------------------------------------

struct HraniceCase {
    const char* name;
    const char* mesiac;
    const char* stvrtrok;
    // First day of the period as dd.mm.yyyy, or empty when the fields give no valid period.
    const char* od;
    // First day after the period, not its last day: March 2025 has 01.04.2025 here.
    const char* po;
};

void PrintTo(const HraniceCase& c, std::ostream* os) { *os << c.name; }

class KvDphHraniceTest : public ::testing::TestWithParam<HraniceCase> {};

// Both bounds are checked from the same input, so a period that is refused must come back empty on
// both sides and not on one alone.
TEST_P(KvDphHraniceTest, BoundsOfAMonthOrAQuarterOfTheAccountingYear)
{
    const HraniceCase& c = GetParam();
    const QString rok = QStringLiteral("2025");
    EXPECT_EQ(kvdph::getDatumOd(rok, QString::fromLatin1(c.mesiac), QString::fromLatin1(c.stvrtrok)),
              QString::fromLatin1(c.od));
    EXPECT_EQ(kvdph::getDatumDo(rok, QString::fromLatin1(c.mesiac), QString::fromLatin1(c.stvrtrok)),
              QString::fromLatin1(c.po));
}

// A quarter q starts in month 3 * (q - 1) + 1, so quarter 3 runs from 01.07 up to 01.10. Month 12
// and quarter 4 must carry the upper bound into the next year, 01.01.2026. Numbers out of range
// (month 0 or 13, quarter 5) and a wrong choice of fields give empty bounds and no exception.
INSTANTIATE_TEST_SUITE_P(Cases, KvDphHraniceTest,
                         ::testing::Values(HraniceCase{"Month3", "3", "", "01.03.2025", "01.04.2025"},
                                           HraniceCase{"Month11", "11", "", "01.11.2025", "01.12.2025"},
                                           HraniceCase{"Month12", "12", "", "01.12.2025", "01.01.2026"},
                                           HraniceCase{"Quarter1", "", "1", "01.01.2025", "01.04.2025"},
                                           HraniceCase{"Quarter3", "", "3", "01.07.2025", "01.10.2025"},
                                           HraniceCase{"Quarter4", "", "4", "01.10.2025", "01.01.2026"},
                                           HraniceCase{"BothFilled", "03", "1", "", ""},
                                           HraniceCase{"NeitherFilled", "", "", "", ""},
                                           HraniceCase{"Month13", "13", "", "", ""},
                                           HraniceCase{"Month0", "0", "", "", ""},
                                           HraniceCase{"Quarter5", "", "5", "", ""}));

// The other side of the empty bounds above: text that cannot be converted throws, whereas a whole
// number out of range does not. A caller therefore has to handle both outcomes.
TEST(KvDphHranice, AMonthOrQuarterThatIsNoWholeNumberRaises)
{
    const QString rok = QStringLiteral("2025");
    EXPECT_THROW(kvdph::getDatumOd(rok, QStringLiteral("x"), QString()), platform::ConvertError);
    // 1.5 is a number but not a whole one, and it is refused in the same way as letters.
    EXPECT_THROW(kvdph::getDatumDo(rok, QString(), QStringLiteral("1.5")), platform::ConvertError);
    // Converted even when the other one is filled too.
    EXPECT_THROW(kvdph::getDatumOd(rok, QStringLiteral("03"), QStringLiteral("x")), platform::ConvertError);
}

// ---- the header ---------------------------------------------------------------------------

class KvDphCatalogue : public ::testing::Test {
protected:
    // Dropping the catalogue first keeps an instance of an earlier test from being used here. The
    // folder member is constructed before SetUp runs, so it already exists when instance() is
    // called.
    void SetUp() override
    {
        // The shipped catalogue of the program folder.
        CErrorText::destroy();
        // The expected messages are built from this same text. Were it empty, both sides could
        // agree without the catalogue having been read, so the fatal assertion stops the test
        // before its body runs.
        ASSERT_FALSE(CErrorText::instance().getErrorMsg(1).isEmpty());
    }
    // TearDown runs before the members are destroyed, so the catalogue goes before the folder does
    // and the next test starts without it.
    void TearDown() override { CErrorText::destroy(); }

    // Puts together the message a failing check must give: its label, text 1 of the catalogue and
    // three exclamation marks. The label brings its own colon and space, as in "Rok: ". Reading
    // the wording from the catalogue keeps these tests independent of its exact text.
    static QString sprava(const QString& label)
    {
        return label + CErrorText::instance().getErrorMsg(1) + QStringLiteral("!!!");
    }

    testsupport::TempProgramFolder folder;
};

// A header that passes every check, as the case "Valid" confirms. Each case alters a copy, so a
// failure can come only from its own change. The quarter stays unset because exactly one of month
// and quarter may be filled; a case for a quarter has to clear the month first.
kvdph::Hlavicka platnaHlavicka()
{
    kvdph::Hlavicka h;
    h.icDph = QStringLiteral("2020123456");
    h.riadny = true;
    h.mesiac = QStringLiteral("03");
    h.rok = QStringLiteral("2025");
    h.meno = QStringLiteral("Firma s.r.o.");
    h.ulica = QStringLiteral("Hlavná");
    h.cislo = QStringLiteral("12");
    h.psc = QStringLiteral("81101");
    h.obec = QStringLiteral("Bratislava");
    h.stat = QStringLiteral("Slovensko");
    return h;
}

struct HlavickaCase {
    const char* name;
    // Applied to a fresh valid header before the check runs.
    std::function<void(kvdph::Hlavicka&)> zmena;
    const char* label; // the failing check's label; empty when all pass
};

void PrintTo(const HlavickaCase& c, std::ostream* os) { *os << c.name; }

// The catalogue fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base and make the class ambiguous.
class KvDphHlavickaTest : public KvDphCatalogue, public ::testing::WithParamInterface<HlavickaCase> {};

TEST_P(KvDphHlavickaTest, TheFirstFailingCheckGivesItsLabelAndCode001)
{
    const HlavickaCase& c = GetParam();
    kvdph::Hlavicka h = platnaHlavicka();
    c.zmena(h);
    const kvdph::Verdikt v = kvdph::controllHlavicka(h);
    // The label is read by its first character, so it must never be null; a passing case uses an
    // empty text and ends here.
    if (!*c.label) {
        EXPECT_TRUE(v.ok) << v.sprava.toStdString();
        return;
    }
    EXPECT_FALSE(v.ok);
    // The labels hold Slovak letters in UTF-8, so fromLatin1 would garble them and the comparison
    // would fail.
    EXPECT_EQ(v.sprava, sprava(QString::fromUtf8(c.label)));
    EXPECT_EQ(v.kod, QStringLiteral("001"));
}

// The line break inside the label is a line feed followed by a carriage return, in that order, and
// the text ends with a space. The comparison is exact, so both must stay as the check writes them.
const char* const kNazov = "'Názov alebo obch. meno právnickej osoby alebo \n\rmeno a priezvisko fyzickej osoby' ";

// The pairs of cases mark the limits: the tax number has exactly ten digits, the postcode may have
// 6 characters but not 7, town and state 31 but not 32. An empty street passes, while an empty
// house number, postcode or state does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, KvDphHlavickaTest,
    ::testing::Values(
        HlavickaCase{"Valid", [](kvdph::Hlavicka&) {}, ""},
        HlavickaCase{"IcDphEmpty", [](kvdph::Hlavicka& h) { h.icDph.clear(); }, "Idennt. čislo: "},
        HlavickaCase{"IcDphNineDigits", [](kvdph::Hlavicka& h) { h.icDph.chop(1); }, "Idennt. čislo: "},
        HlavickaCase{"IcDphElevenDigits", [](kvdph::Hlavicka& h) { h.icDph += '7'; }, "Idennt. čislo: "},
        HlavickaCase{"IcDphWithALetter", [](kvdph::Hlavicka& h) { h.icDph[4] = 'x'; }, "Idennt. čislo: "},
        HlavickaCase{"NoKindTicked", [](kvdph::Hlavicka& h) { h.riadny = false; }, "Druh kontrolného výkazu: "},
        HlavickaCase{"SupplementaryKind",
                     [](kvdph::Hlavicka& h) {
                         // Clearing the regular kind first shows that the supplementary one is
                         // enough by itself.
                         h.riadny = false;
                         h.dodatocny = true;
                     },
                     ""},
        HlavickaCase{"Month0", [](kvdph::Hlavicka& h) { h.mesiac = "0"; }, "Mesiac alebo Štvrťrok: "},
        HlavickaCase{"Month13", [](kvdph::Hlavicka& h) { h.mesiac = "13"; }, "Mesiac alebo Štvrťrok: "},
        HlavickaCase{"Month1", [](kvdph::Hlavicka& h) { h.mesiac = "1"; }, ""},
        HlavickaCase{"Month12", [](kvdph::Hlavicka& h) { h.mesiac = "12"; }, ""},
        HlavickaCase{"Quarter4",
                     [](kvdph::Hlavicka& h) {
                         // The valid header has month 03, so without this the quarter would be
                         // refused for being the second field filled.
                         h.mesiac.clear();
                         h.stvrtrok = "4";
                     },
                     ""},
        HlavickaCase{"Quarter5",
                     [](kvdph::Hlavicka& h) {
                         h.mesiac.clear();
                         h.stvrtrok = "5";
                     },
                     "Mesiac alebo Štvrťrok: "},
        HlavickaCase{"MonthAndQuarter", [](kvdph::Hlavicka& h) { h.stvrtrok = "1"; }, "Mesiac alebo Štvrťrok: "},
        HlavickaCase{"NeitherMonthNorQuarter", [](kvdph::Hlavicka& h) { h.mesiac.clear(); },
                     "Mesiac alebo Štvrťrok: "},
        HlavickaCase{"YearOf3Digits", [](kvdph::Hlavicka& h) { h.rok = "202"; }, "Rok: "},
        HlavickaCase{"YearWithALetter", [](kvdph::Hlavicka& h) { h.rok = "20x5"; }, "Rok: "},
        HlavickaCase{"NameEmpty", [](kvdph::Hlavicka& h) { h.meno.clear(); }, kNazov},
        HlavickaCase{"StreetEmpty", [](kvdph::Hlavicka& h) { h.ulica.clear(); }, ""},
        HlavickaCase{"HouseNumberEmpty", [](kvdph::Hlavicka& h) { h.cislo.clear(); }, "Číslo: "},
        HlavickaCase{"PostcodeOf6", [](kvdph::Hlavicka& h) { h.psc = "811011"; }, ""},
        HlavickaCase{"PostcodeOf7", [](kvdph::Hlavicka& h) { h.psc = "8110111"; }, "PSČ: "},
        HlavickaCase{"PostcodeEmpty", [](kvdph::Hlavicka& h) { h.psc.clear(); }, "PSČ: "},
        HlavickaCase{"TownOf31", [](kvdph::Hlavicka& h) { h.obec = QString(31, 'o'); }, ""},
        HlavickaCase{"TownOf32", [](kvdph::Hlavicka& h) { h.obec = QString(32, 'o'); }, "Obec: "},
        HlavickaCase{"StateOf31", [](kvdph::Hlavicka& h) { h.stat = QString(31, 's'); }, ""},
        HlavickaCase{"StateOf32", [](kvdph::Hlavicka& h) { h.stat = QString(32, 's'); }, "Štát: "},
        HlavickaCase{"StateEmpty", [](kvdph::Hlavicka& h) { h.stat.clear(); }, "Štát: "},
        HlavickaCase{"OnlyTheFirstFailureCounts",
                     [](kvdph::Hlavicka& h) {
                         // Name, year and town are all broken, and the message names just the
                         // year. So the year is checked before the name and the address, and the
                         // check stops there.
                         h.meno.clear();
                         h.rok = "25";
                         h.obec.clear();
                     },
                     "Rok: "}));

// The address is judged whole: each part that fails has its line, in the
// order of the form, and the header check ends with it.
TEST_F(KvDphCatalogue, TheAddressNamesEveryPartThatFails)
{
    // The two lists run in parallel: the n-th field name belongs to the n-th label, and both
    // follow the order in which the check reports them. Empty lists mean that the address passes.
    const struct {
        const char* name;
        std::function<void(kvdph::Hlavicka&)> zmena;
        QStringList polia;
        QStringList labels;
    } cases[] = {
        {"whole", [](kvdph::Hlavicka&) {}, {}, {}},
        {"street only missing", [](kvdph::Hlavicka& h) { h.ulica.clear(); }, {}, {}},
        {"no address at all",
         [](kvdph::Hlavicka& h) {
             // The street is cleared too but is not expected in the lists, because it may be
             // empty. The state keeps its valid value and so is not named either.
             h.ulica.clear();
             h.cislo.clear();
             h.psc.clear();
             h.obec.clear();
         },
         {"Cislo", "Psc", "Obec"},
         {"Číslo: ", "PSČ: ", "Obec: "}},
        {"postcode too long, no state",
         [](kvdph::Hlavicka& h) {
             h.psc = "8110111";
             h.stat.clear();
         },
         {"Psc", "Stat"},
         {"PSČ: ", "Štát: "}},
        {"town alone", [](kvdph::Hlavicka& h) { h.obec.clear(); }, {"Obec"}, {"Obec: "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kvdph::Hlavicka h = platnaHlavicka();
        c.zmena(h);
        const kvdph::VerdiktAdresy v = kvdph::controllAdresa(h);
        QStringList spravy;
        // One message line for each failing part, joined by line feeds with none at the end. No
        // labels give an empty text, which is what a passing verdict must carry.
        for (const QString& label : c.labels)
            spravy << sprava(label);
        EXPECT_EQ(v.ok, c.polia.isEmpty());
        EXPECT_EQ(v.polia, c.polia);
        EXPECT_EQ(v.sprava, spravy.join(QLatin1Char('\n')));
        // There is one code for the whole address, however many parts fail.
        EXPECT_EQ(v.kod, c.polia.isEmpty() ? QString() : QStringLiteral("001"));
        // The rest of the header is valid, so the full check reaches the address and has to hand
        // on its verdict, with all its lines and not just the first.
        const kvdph::Verdikt hlavicka = kvdph::controllHlavicka(h);
        EXPECT_EQ(hlavicka.sprava, v.sprava);
        EXPECT_EQ(hlavicka.ok, v.ok);
    }
}

// ---- the section rows ---------------------------------------------------------------------

struct RiadokCase {
    const char* name;
    // The section code without dots. It picks the rules in beforePost and also appears as it
    // stands in the expected message.
    const char* kod;
    QVariantMap riadok;
    const char* chyba;   // the field's text in the message; empty when the row passes
    QVariantMap opravene; // fields the check rewrote
};

void PrintTo(const RiadokCase& c, std::ostream* os) { *os << c.name; }

class KvDphRiadokTest : public ::testing::TestWithParam<RiadokCase> {};

TEST_P(KvDphRiadokTest, CheckBeforeTheRowIsSaved)
{
    const RiadokCase& c = GetParam();
    // beforePost takes the row by reference and may rewrite fields, so it works on a copy and the
    // case's own row stays available for building the expected result.
    QVariantMap riadok = c.riadok;
    const kvdph::Verdikt v = kvdph::beforePost(QString::fromLatin1(c.kod), riadok);
    if (!*c.chyba) {
        EXPECT_TRUE(v.ok) << v.sprava.toStdString();
    } else {
        EXPECT_FALSE(v.ok);
        EXPECT_EQ(v.sprava, QStringLiteral("Chyba!! Tabuľka ") + QString::fromLatin1(c.kod)
                                + QStringLiteral("! Nesprávné údaje : ") + QString::fromUtf8(c.chyba)
                                + QStringLiteral("!!!"));
        // Row checks carry the code 000, unlike the header checks with their 001.
        EXPECT_EQ(v.kod, QStringLiteral("000"));
    }
    // The expected row is the input with the listed corrections laid over it. Comparing whole maps
    // also catches a change to a field the case does not mention, and it is done for refused rows
    // as well, since a correction made before the failure stays in the row.
    QVariantMap ocakavany = c.riadok;
    for (auto it = c.opravene.cbegin(); it != c.opravene.cend(); ++it)
        ocakavany.insert(it.key(), it.value());
    EXPECT_EQ(riadok, ocakavany);
}

// A valid row of A.1 with the given fields replaced. The changes are merged by key, so a null
// QVariant leaves the field present but null. A misspelt key would add a new field and leave the
// valid one in place, so the case would no longer test what it names.
QVariantMap a1(const QVariantMap& zmena = {})
{
    QVariantMap r{{"ICDPH", "2020123456"}, {"CisloFakt", "FV2025/001"}, {"DtVyst", "14.03.2025"},
                  {"ZakladDane", 100.0},   {"SumaDane", 23.0},         {"SadzbaDane", 23},
                  {"KodOpr", QString()}};
    for (auto it = zmena.cbegin(); it != zmena.cend(); ++it)
        r.insert(it.key(), it.value());
    return r;
}

// The same for the other sections: a valid row by section code, then the changes. An unknown code
// gives a row with nothing but the changes. The VAT number's key is IcDph in B31 and B32 but ICDPH
// elsewhere, and cases must use the right one. The amounts agree with each other: in B1 23 % of
// 10.5 is 2.415, rounded to 2.42, and the D1 turnover of 246 is 100 + 23 + 100 + 23.
QVariantMap s(const char* kod, const QVariantMap& zmena = {})
{
    const QString k = QString::fromLatin1(kod);
    QVariantMap r;
    if (k == "A2")
        r = {{"ICDPH", "2020123456"}, {"CisloFakt", "7"},       {"DtVyst", "01.03.2025"}, {"ZakladDane", "50"},
             {"TovarCode", "7204"},   {"DruhTovaru", "šrot"}, {"Mnozstvo", QVariant()}, {"MernaJedn", "t"}};
    else if (k == "B1" || k == "B2")
        r = {{"ICDPH", "2020123456"}, {"CisloFakt", "DF-12"}, {"DtVyst", "02.03.2025"}, {"ZakladDane", 10.5},
             {"SumaDane", 2.42},      {"SadzbaDane", 23},     {"OdpDan", 2.42}};
    else if (k == "B31" || k == "B32")
        r = {{"ZakladDane", 100.0}, {"SumaDane", 23.0}, {"OdpDan", 23.0}, {"IcDph", "2020123456"}};
    else if (k == "C1")
        r = {{"ICDPH", "2020123456"}, {"CisloFaktOpr", "D1"}, {"CisloFaktPov", "F1"}, {"RozdielZakladDane", -10.0}};
    else if (k == "C2")
        r = {{"ICDPH", "2020123456"},  {"CisloFaktOpr", "D2"},    {"CisloFaktPov", "F2"},
             {"RozdielZakladDane", -10}, {"RozdielSumaDane", -2.3}, {"SadzbaDane", 23},
             {"RozdielSumaOdpDane", -2.3}};
    else if (k == "D1")
        r = {{"Obrat", 246.0},           {"ZakladDaneZaklad", 100.0}, {"SumaDaneZaklad", 23.0},
             {"ZakladDaneZnizena", 100.0}, {"SumaDaneZnizena", 23.0}};
    else if (k == "D2")
        r = {{"ZakladDaneZaklad", 100.0}, {"SumaDaneZaklad", 23.0}, {"ZakladDaneZnizena", 0.0},
             {"SumaDaneZnizena", 0.0}};
    for (auto it = zmena.cbegin(); it != zmena.cend(); ++it)
        r.insert(it.key(), it.value());
    return r;
}

// A VAT number of digits is filled with zeros from the left to ten places, so 123 becomes
// 0000000123, while CZ123 passes untouched. Document numbers are never filled; they may have up to
// 32 characters, and blanks alone count as missing. A date needs two-digit day and month and must
// exist in the calendar. The rate takes no decimal point here.
INSTANTIATE_TEST_SUITE_P(
    A1, KvDphRiadokTest,
    ::testing::Values(
        RiadokCase{"A1Valid", "A1", a1(), "", {}},
        RiadokCase{"A1ShortVatNumberFilled", "A1", a1({{"ICDPH", "123"}}), "", {{"ICDPH", "0000000123"}}},
        RiadokCase{"A1ForeignVatNumberKept", "A1", a1({{"ICDPH", "CZ123"}}), "", {}},
        RiadokCase{"A1DocumentNumberNotFilled", "A1", a1({{"CisloFakt", "15"}}), "", {}},
        RiadokCase{"A1DocumentNumberOf32", "A1", a1({{"CisloFakt", QString(32, '9')}}), "", {}},
        RiadokCase{"A1DocumentNumberOf33", "A1", a1({{"CisloFakt", QString(33, '9')}}), "Poradové číslo faktúry",
                   {}},
        RiadokCase{"A1DocumentNumberBlank", "A1", a1({{"CisloFakt", "   "}}), "Poradové číslo faktúry", {}},
        // The VAT number is filled before the document number stops the row.
        RiadokCase{"A1DocumentNumberMissing", "A1", a1({{"ICDPH", "45"}, {"CisloFakt", QVariant()}}),
                   "Poradové číslo faktúry", {{"ICDPH", "0000000045"}}},
        RiadokCase{"A1NoRealDate", "A1", a1({{"DtVyst", "99.99.2025"}}), "Dátum dodania tovaru ...", {}},
        RiadokCase{"A1ShortDate", "A1", a1({{"DtVyst", "1.3.2025"}}), "Dátum dodania tovaru ...", {}},
        RiadokCase{"A1BaseEmpty", "A1", a1({{"ZakladDane", QVariant()}}), "Základ dane v eurách", {}},
        RiadokCase{"A1BaseLoneMinus", "A1", a1({{"ZakladDane", "-"}}), "Základ dane v eurách", {}},
        RiadokCase{"A1VatLetters", "A1", a1({{"SumaDane", "12a"}}), "Suma dane v eurách", {}},
        RiadokCase{"A1RateWithAPoint", "A1", a1({{"SadzbaDane", "20.5"}}), "Sadzba dane", {}},
        RiadokCase{"A1RateEmpty", "A1", a1({{"SadzbaDane", QVariant()}}), "Sadzba dane", {}}));

// A second suite on the same fixture, which is why it needs its own prefix. Sections differ in
// detail: 20.5 is refused as a rate in A1 but passes in B1, and the quantity in A2 may be empty
// but not a word. In C1 the VAT number 77 is filled to ten places while document number 5 stays as
// it is. The field texts differ as well, B1 ending its text with dots where B2 does not.
INSTANTIATE_TEST_SUITE_P(
    Others, KvDphRiadokTest,
    ::testing::Values(
        RiadokCase{"A2QuantityEmpty", "A2", s("A2"), "", {}},
        RiadokCase{"A2QuantityLetters", "A2", s("A2", {{"Mnozstvo", "tri"}}), "Množstvo tovaru", {}},
        RiadokCase{"A2QuantityNumber", "A2", s("A2", {{"Mnozstvo", "2.5"}}), "", {}},
        RiadokCase{"A2VatNumberFilled", "A2", s("A2", {{"ICDPH", "98765"}}), "", {{"ICDPH", "0000098765"}}},
        RiadokCase{"B1RateWithAPoint", "B1", s("B1", {{"SadzbaDane", "20.5"}}), "", {}},
        RiadokCase{"B1DocumentNumberEmpty", "B1", s("B1", {{"CisloFakt", ""}}), "Poradové číslo faktúry ...", {}},
        RiadokCase{"B1Deducted", "B1", s("B1", {{"OdpDan", "x"}}), "Výška odpočítanej dane ...", {}},
        RiadokCase{"B2VatNumberFilled", "B2", s("B2", {{"ICDPH", "1"}}), "", {{"ICDPH", "0000000001"}}},
        RiadokCase{"B2DocumentNumberEmpty", "B2", s("B2", {{"CisloFakt", ""}}), "Poradové číslo faktúry", {}},
        RiadokCase{"B2Rate", "B2", s("B2", {{"SadzbaDane", "dvadsať"}}), "Sadzba dane", {}},
        RiadokCase{"B31Valid", "B31", s("B31"), "", {}},
        RiadokCase{"B31Vat", "B31", s("B31", {{"SumaDane", QVariant()}}), "Celková suma dane v eurách", {}},
        RiadokCase{"B32Deducted", "B32", s("B32", {{"OdpDan", "?"}}), "Celková suma odpočítanej dane v eurách", {}},
        // The B.3.2 VAT number waits for the export's rule.
        RiadokCase{"B32VatNumberNotFilled", "B32", s("B32", {{"IcDph", "123"}}), "", {}},
        RiadokCase{"C1BothNumbersKept", "C1", s("C1", {{"CisloFaktOpr", "5"}, {"ICDPH", "77"}}), "",
                   {{"ICDPH", "0000000077"}}},
        RiadokCase{"C1Original", "C1", s("C1", {{"CisloFaktPov", QVariant()}}), "Poradové číslo pôvodnej ...", {}},
        RiadokCase{"C1Difference", "C1", s("C1", {{"RozdielZakladDane", ""}}), "Rozdiel základu dane ...", {}},
        RiadokCase{"C2Corrective", "C2", s("C2", {{"CisloFaktOpr", " "}}), "Poradové číslo opravnej faktúry", {}},
        RiadokCase{"C2Original", "C2", s("C2", {{"CisloFaktPov", ""}}), "Poradové číslo pôvodnej prijatej faktúry",
                   {}},
        RiadokCase{"C2Deducted", "C2", s("C2", {{"RozdielSumaOdpDane", "x"}}),
                   "Rozdiel v sume odpočítanej dane v eurách", {}},
        RiadokCase{"D1Turnover", "D1", s("D1", {{"Obrat", QVariant()}}), "Celková suma obratov ...", {}},
        RiadokCase{"D1Reduced", "D1", s("D1", {{"SumaDaneZnizena", "x"}}),
                   "Celková suma dane v eurách (znížená sadzba)", {}},
        RiadokCase{"D2Valid", "D2", s("D2"), "", {}},
        RiadokCase{"D2Base", "D2", s("D2", {{"ZakladDaneZaklad", QVariant()}}),
                   "Celková suma základov dane vrátane ... (základná sadzba)", {}}));

} // namespace
