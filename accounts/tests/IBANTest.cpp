/*
 * Checks the IBAN routines with fixed examples: validation, the country table, building from a
 * bank code and an account, splitting, and the mod 97 remainder underneath. The parameterized
 * suites hold one example per case, and what kiir() builds is fed back to CheckIBAN(), so the two
 * must agree. kiir() reports a refusal through the message service, so a ScriptedMessages object
 * has to exist before it is called.
 */
#include "IBANU.h"

#include "MessageService.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

// A case's name for the test list: its words, letters and digits only,
// numbered so that two cases with the same words stay apart.
std::string caseName(const char* words, size_t index)
{
    // gtest accepts only ASCII letters, digits and underscores in a case name and wants each name
    // unique. "check digits below 10" at index 2 becomes check_digits_below_10_2.
    std::string name;
    for (const char* p = words; *p; ++p) {
        // isalnum() is undefined for negative values, which a plain char holding a UTF-8 byte may
        // have.
        const unsigned char c = static_cast<unsigned char>(*p);
        name += std::isalnum(c) && c < 128 ? char(c) : '_';
    }
    return name + "_" + std::to_string(index);
}

// One IBAN with the answer expected of CheckIBAN(); why names the case in the test list and is
// printed on failure.
struct CheckCase {
    const char* iban;
    // True checks the country code alone, so even wrong check digits pass, as SK32 shows.
    bool justCountry;
    bool expected;
    const char* why;
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << '"' << c.iban << '"' << (c.justCountry ? " (country only)" : "") << " -> " << c.expected;
}

class CheckIBANTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckIBANTest, AnswersAsExpected)
{
    const CheckCase& c = GetParam();
    EXPECT_EQ(CIBAN::CheckIBAN(QString::fromUtf8(c.iban), c.justCountry), c.expected) << c.why;
}

// The three cases with a right check value do leave remainder 1, so only the length rule can
// refuse them: the SK one has 18 characters after the check digits where 20 are needed, the DE one
// 19 instead of 18, the HU one 21 instead of 24.
INSTANTIATE_TEST_SUITE_P(
    PublishedAndBroken, CheckIBANTest,
    ::testing::Values(
        CheckCase{"SK31 1200 0000 1987 4263 7541", false, true, "Slovak example"},
        CheckCase{"SK89 7500 0000 0000 1234 5671", false, true, "Slovak example"},
        CheckCase{"SK0809000000000123123123", false, true, "check digits below 10"},
        CheckCase{"CZ65 0800 0000 1920 0014 5399", false, true, "Czech example"},
        CheckCase{"CZ94 5500 0000 0010 1103 8930", false, true, "Czech example"},
        CheckCase{"HU42 1177 3016 1111 1018 0000 0000", false, true, "Hungarian example"},
        CheckCase{"DE89 3704 0044 0532 0130 00", false, true, "German example"},
        CheckCase{"DE44 5001 0517 5407 3249 31", false, true, "German example"},
        CheckCase{"GB82 WEST 1234 5698 7654 32", false, true, "letters in the national part"},
        CheckCase{"IBAN SK31 1200 0000 1987 4263 7541", false, true, "printed with IBAN in front"},
        CheckCase{"SK31-1200-0000-1987-4263-7541", false, true, "dashes are ignored"},
        CheckCase{"SK32 1200 0000 1987 4263 7541", false, false, "wrong check digit"},
        CheckCase{"SK31 1200 0000 1987 4263 7542", false, false, "wrong last digit"},
        CheckCase{"CZ65 0800 0000 1920 0014 5398", false, false, "wrong Czech digit"},
        CheckCase{"HU43 1177 3016 1111 1018 0000 0000", false, false, "wrong Hungarian check"},
        CheckCase{"DE89 3704 0044 0532 0130 01", false, false, "wrong German digit"},
        CheckCase{"SK75 1200 0000 1987 4263 75", false, false, "right check value, too short for SK"},
        CheckCase{"DE81 3704 0044 0532 0130 000", false, false, "right check value, too long for DE"},
        CheckCase{"HU52 1177 3016 1111 1018 00000", false, false, "right check value, wrong HU length"},
        CheckCase{"sk31 1200 0000 1987 4263 7541", false, false, "country is case-sensitive"},
        CheckCase{"US31 1200 0000 1987 4263 7541", true, false, "country outside the table"},
        CheckCase{"SK32 1200 0000 1987 4263 7541", true, true, "country only"},
        CheckCase{"SK31 1200 0000 1987 4263 754/", false, false, "character outside letters and digits"},
        CheckCase{"", false, false, "empty"},
        CheckCase{"SK", false, false, "country code alone"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return caseName(info.param.why, info.index); });

// The positions are part of the contract: CZ stands before CS, so sorting the list alphabetically
// would break it.
TEST(IBANTable, FortyCodesInFixedOrder)
{
    const QStringList& codes = CIBAN::countryCodes();
    ASSERT_EQ(codes.size(), 40);
    EXPECT_EQ(codes.at(0), QStringLiteral("AD"));
    EXPECT_EQ(codes.at(7), QStringLiteral("CZ"));
    EXPECT_EQ(codes.at(8), QStringLiteral("CS"));
    EXPECT_EQ(codes.at(37), QStringLiteral("SK"));
    EXPECT_EQ(codes.at(39), QStringLiteral("TR"));
    // The length without country code and check digits: a Slovak IBAN has 24 characters, 4 of them
    // in front.
    EXPECT_EQ(CIBAN::bbanLength(QStringLiteral("SK")), 20);
    EXPECT_EQ(CIBAN::bbanLength(QStringLiteral("MT")), 27);
    // -1 marks a country outside the table; it must not be used in arithmetic as a length.
    EXPECT_EQ(CIBAN::bbanLength(QStringLiteral("US")), -1);
    EXPECT_EQ(CIBAN::nationalLength(QStringLiteral("CS")), 14);
    EXPECT_EQ(CIBAN::nationalLength(QStringLiteral("CZ")), 20);
    EXPECT_TRUE(CIBAN::canBuild(QStringLiteral("SK")));
    // CS stays in the table for reading, but no new IBAN may be built for it. Lower case is not
    // found either.
    EXPECT_FALSE(CIBAN::canBuild(QStringLiteral("CS")));
    EXPECT_FALSE(CIBAN::canBuild(QStringLiteral("sk")));
}

TEST(IBANTable, ObsoleteCodeStillReadsOldData)
{
    // An old row's CS IBAN is still recognised by its country.
    EXPECT_TRUE(CIBAN::CheckIBAN(QStringLiteral("CS12 3456 7890 1234 5678 90"), true));
}

// The first two arguments of kiir() and the IBAN they must give; joined, they form the whole
// national part, as 3704 and 00440532013000 do for DE.
struct BuildCase {
    const char* bankCode;
    const char* account;
    const char* country;
    const char* expected;
};

void PrintTo(const BuildCase& c, std::ostream* os)
{
    *os << c.country << ' ' << c.bankCode << '/' << c.account << " -> " << c.expected;
}

class KiirTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(KiirTest, BuildsThePublishedIban)
{
    const BuildCase& c = GetParam();
    // Catches the messages of kiir(), so that the test can also prove that a successful build
    // shows none.
    ui::ScriptedMessages messages;
    const QString iban = CIBAN::kiir(QString::fromUtf8(c.bankCode), QString::fromUtf8(c.account),
                                     QString(), QString(), QString::fromUtf8(c.country));
    EXPECT_EQ(iban, QString::fromUtf8(c.expected));
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(CIBAN::CheckIBAN(iban, false));
}

// The check digits are 98 minus the remainder computed with 00 in their place. For 0900 and
// 123123123 the remainder is 90, so the result is 8, which must be written as 08.
INSTANTIATE_TEST_SUITE_P(
    Domestic, KiirTest,
    ::testing::Values(BuildCase{"1200", "0000198742637541", "SK", "SK3112000000198742637541"},
                      BuildCase{"7500", "0000000012345671", "SK", "SK8975000000000012345671"},
                      BuildCase{"0900", "0000000123123123", "SK", "SK0809000000000123123123"},
                      BuildCase{"0800", "0000192000145399", "CZ", "CZ6508000000192000145399"},
                      BuildCase{"1177", "30161111101800000000", "HU", "HU42117730161111101800000000"},
                      BuildCase{"3704", "00440532013000", "DE", "DE89370400440532013000"},
                      BuildCase{"WEST", "12345698765432", "GB", "GB82WEST12345698765432"}),
    [](const ::testing::TestParamInfo<BuildCase>& info) { return caseName(info.param.country, info.index); });

TEST(IBANBuild, SlovakIbanFromBankCodeAndAccountSplitsBack)
{
    ui::ScriptedMessages messages;
    const QString iban = CIBAN::kiir(QStringLiteral("1100"), QStringLiteral("0000002612345678"),
                                     QString(), QString(), QStringLiteral("SK"));
    // Two letters, two check digits, four digits of bank code and sixteen of account.
    ASSERT_EQ(iban.size(), 24);
    EXPECT_TRUE(iban.startsWith(QStringLiteral("SK")));
    EXPECT_TRUE(CIBAN::CheckIBAN(iban, false));

    const RIbanParts parts = CIBAN::splitIBAN(iban);
    EXPECT_EQ(parts.countryCode, QStringLiteral("SK"));
    // Compared with the built string instead of a constant, as the point here is that splitting
    // undoes building.
    EXPECT_EQ(parts.checkDigits, iban.mid(2, 2));
    EXPECT_EQ(parts.bankCode, QStringLiteral("1100"));
    EXPECT_EQ(parts.account, QStringLiteral("0000002612345678"));

    // The printed form splits the same way.
    const RIbanParts printed = CIBAN::splitIBAN(QStringLiteral("IBAN SK31 1200 0000 1987 4263 7541"));
    EXPECT_EQ(printed.bankCode, QStringLiteral("1200"));
    EXPECT_EQ(printed.account, QStringLiteral("0000198742637541"));
    // An IBAN that does not pass gives nothing to fill the fields with.
    const RIbanParts broken = CIBAN::splitIBAN(QStringLiteral("SK32 1200 0000 1987 4263 7541"));
    EXPECT_TRUE(broken.countryCode.isEmpty());
    EXPECT_TRUE(broken.bankCode.isEmpty());
    EXPECT_TRUE(broken.account.isEmpty());
}

// Input that kiir() must refuse, with the full text it must show.
struct RefusalCase {
    const char* p1;
    const char* p2;
    const char* country;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.country << " '" << c.p1 << "' '" << c.p2 << "' -> " << c.message;
}

class KiirRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// A refusal gives an empty string and exactly one message, so checking has to stop at the first
// rule broken.
TEST_P(KiirRefusalTest, ShowsItsMessageAndBuildsNothing)
{
    const RefusalCase& c = GetParam();
    ui::ScriptedMessages messages;
    const QString iban = CIBAN::kiir(QString::fromUtf8(c.p1), QString::fromUtf8(c.p2), QString(),
                                     QString(), QString::fromUtf8(c.country));
    EXPECT_TRUE(iban.isEmpty());
    const auto shown = messages.shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).kind, QStringLiteral("information"));
    EXPECT_EQ(shown.at(0).text, QString::fromUtf8(c.message));
}

// Each case breaks one rule and keeps those before it. The two SK accounts of 15 and 17 digits
// make 19 and 21 characters with the bank code, not 20. The HU cases change one check digit of the
// account that KiirTest builds. The account with a dash still has 16 characters, so the character
// is refused and not the length.
INSTANTIATE_TEST_SUITE_P(
    Rules, KiirRefusalTest,
    ::testing::Values(
        RefusalCase{"", "", "SK", "Prázdny parameter : IBAN!"},
        RefusalCase{"1200", "000019874263754", "SK", "Štát 'SK musí obsahovať 20 znakov!!"},
        RefusalCase{"1200", "00001987426375410", "SK", "Štát 'SK musí obsahovať 20 znakov!!"},
        RefusalCase{"1177", "30151111101800000000", "HU", "Chyba CDV (8.poz.)!"},
        RefusalCase{"1177", "30161111101800000001", "HU", "Chyba CDV (poslendá poz.)!"},
        RefusalCase{"1234", "5678901234", "CS", "Kód krajiny 'CS' sa už nepoužíva: IBAN nemožno vytvoriť!"},
        RefusalCase{"1200", "0000198742637541", "US", "Neznámy kód krajiny 'US': IBAN nemožno vytvoriť!"},
        RefusalCase{"1200", "00001987426375-1", "SK", "Nepovolený znak : IBAN!"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return caseName(info.param.country, info.index); });

TEST(IBANMod9710, RemainderOfTheRearrangedNumber)
{
    // The first four characters move to the end and letters become numbers, S = 28 and K = 20, so
    // the number ends in 282031. A valid IBAN leaves 1.
    EXPECT_EQ(CIBAN::mod9710(QStringLiteral("SK3112000000198742637541")), 1);
    // Lower case passes here but not in CheckIBAN(), so the case rule belongs to the country
    // lookup and not to the remainder.
    EXPECT_EQ(CIBAN::mod9710(QStringLiteral("sk3112000000198742637541")), 1); // upper-cased first
    EXPECT_EQ(CIBAN::mod9710(QStringLiteral("IBANSK3112000000198742637541")), 1);
    // 0 stands for input that cannot be computed; since a valid IBAN leaves 1, it cannot be taken
    // for a pass.
    EXPECT_EQ(CIBAN::mod9710(QStringLiteral("SK31 1200")), 0); // a space is not a digit
    EXPECT_EQ(CIBAN::mod9710(QString()), 0);
}

} // namespace
