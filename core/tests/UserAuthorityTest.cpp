/*
 * Tests the conversion between a user's rights string and the levels of the areas, in both
 * directions. setAuthority lays the pairs of a string, a digit followed by an area code, over the
 * levels it is given; getAuthorityString writes levels back as such a string. isAuthorityString
 * judges the form of a string, and mozeZapisovat answers for one area whether writing is allowed.
 */
#include "UserAuthorityU.h"

#include <gtest/gtest.h>

namespace {

using authority::Levels;
constexpr int r = authority::kRead;
constexpr int rw = authority::kReadWrite;
constexpr int none = authority::kNone;

TEST(UserAuthorityTest, RightsStringsShowTheirLevelsOverWhatWasShown)
{
    const Levels mixed = {r, rw, r, rw, r, r, rw, r};
    struct Case {
        const char* rights;
        Levels before;
        Levels after;
    };
    // Areas a string does not name keep their level from before: "2Po" over all-read changes Po
    // alone. When an area comes twice the later pair wins, so "1Zn2Zn" ends as read and write. An
    // unknown code such as Xy is skipped, and "11" changes nothing.
    const Case cases[] = {
        {"111", mixed, authority::allLevels(rw)},
        {"2", mixed, authority::allLevels(rw)},
        {"1FaP2FaV1DoP2DoV2FaZ1Po2Ud2Zn", authority::allLevels(none), {r, rw, r, rw, rw, r, rw, rw}},
        // Pairs left to right; the last pair counts though no digit follows it.
        {"2Po", authority::allLevels(r), {r, r, r, r, r, rw, r, r}},
        {"1Zn2Zn", authority::allLevels(none), {none, none, none, none, none, none, none, rw}},
        {"1Xy2Ud", mixed, {r, rw, r, rw, r, r, rw, r}},
        {"", mixed, mixed},
        {"11", mixed, mixed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(authority::setAuthority(QString::fromLatin1(c.rights), c.before), c.after) << c.rights;
}

TEST(UserAuthorityTest, EveryMixOfLevelsRoundTrips)
{
    // Bit i of the mask stands for area i, set meaning read and write. Mask 5 has bits 0 and 2
    // set, so FaP and DoP get 2 and the others 1.
    for (int mask = 0; mask < (1 << authority::kAreaCount); ++mask) {
        Levels levels;
        for (int i = 0; i < authority::kAreaCount; ++i)
            levels[i] = (mask >> i) & 1 ? rw : r;
        const QString rights = authority::getAuthorityString(levels);
        EXPECT_TRUE(authority::isAuthorityString(rights)) << rights.toStdString();
        // Starting from no rights means that the levels can come only from the string.
        EXPECT_EQ(authority::setAuthority(rights, authority::allLevels(none)), levels) << rights.toStdString();
    }
    EXPECT_EQ(authority::getAuthorityString(authority::allLevels(rw)), QStringLiteral("2FaP2FaV2DoP2DoV2FaZ2Po2Ud2Zn"));
    // A selector showing nothing counts as read and write.
    EXPECT_EQ(authority::getAuthorityString(authority::allLevels(none)), QStringLiteral("2FaP2FaV2DoP2DoV2FaZ2Po2Ud2Zn"));
}

TEST(UserAuthorityTest, OnlyWellFormedRightsStringsAreTaken)
{
    struct Case {
        const char* rights;
        bool ok;
    };
    // "2" is a complete string by itself but "1" is not. Empty text is accepted, while text
    // trailing after a valid pair is refused.
    const Case cases[] = {
        {"111", true}, {"2", true}, {"", true}, {"2FaP1Zn", true},
        {"1", false},  {"3FaP", false}, {"2Xy", false}, {"2FaP;DROP", false}, {"abc", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(authority::isAuthorityString(QString::fromLatin1(c.rights)), c.ok) << c.rights;
}

} // namespace

// A rights string gives each area it names its level; "111" and "2" give
// read and write everywhere; the last pair counts as much as the others; a
// level other than 1 or 2 gives nothing.
TEST(UserAuthorityTest, ReadsEachAreasLevel)
{
    using authority::kNone;
    using authority::kRead;
    using authority::kReadWrite;
    struct Case {
        const char* prava;
        authority::Levels urovne; // FaP, FaV, DoP, DoV, FaZ, Po, Ud, Zn
    };
    const authority::Levels vsetko = authority::allLevels(kReadWrite);
    const authority::Levels nic = authority::allLevels(kNone);
    // These rows start from no rights, so an unnamed area stays at none. In "3FaV2Po" the level 3
    // gives FaV nothing, but the pair after it still counts.
    const Case cases[] = {
        {"111", vsetko},
        {"2", vsetko},
        {"2FaP2FaV2DoP2DoV2FaZ2Po2Ud2Zn", vsetko},
        {"2FaP1FaV", {kReadWrite, kRead, kNone, kNone, kNone, kNone, kNone, kNone}},
        {"1FaV", {kNone, kRead, kNone, kNone, kNone, kNone, kNone, kNone}},
        {"", nic},
        {"FaV", nic},
        {"3FaV2Po", {kNone, kNone, kNone, kNone, kNone, kReadWrite, kNone, kNone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prava);
        EXPECT_EQ(authority::setAuthority(QString::fromLatin1(c.prava), nic), c.urovne);
    }
    EXPECT_TRUE(authority::mozeZapisovat(QStringLiteral("1FaP2FaV"), QStringLiteral("FaV")));
    EXPECT_TRUE(authority::mozeZapisovat(QStringLiteral("111"), QStringLiteral("FaV")));
    EXPECT_FALSE(authority::mozeZapisovat(QStringLiteral("2FaP1FaV"), QStringLiteral("FaV")));
    // An area missing from the string may not be written, whatever the others have.
    EXPECT_FALSE(authority::mozeZapisovat(QStringLiteral("2FaP"), QStringLiteral("FaV")));
    // A code that is no known area is refused even when the string itself gives it level 2.
    EXPECT_FALSE(authority::mozeZapisovat(QStringLiteral("2Xy"), QStringLiteral("Xy")));
}
