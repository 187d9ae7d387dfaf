#include "UserAuthorityU.h"

#include <gtest/gtest.h>

// A rights string gives each area it names its level; "111" and "2" give
// read and write everywhere; the last pair counts as much as the others.
TEST(UserAuthorityTest, ReadsEachAreasLevel)
{
    struct Case {
        const char* prava;
        QMap<QString, int> urovne;
    };
    const QMap<QString, int> vsetko{{"FaP", 2}, {"FaV", 2}, {"DoP", 2}, {"DoV", 2},
                                    {"FaZ", 2}, {"Po", 2},  {"Ud", 2},  {"Zn", 2}};
    const Case cases[] = {
        {"111", vsetko},
        {"2", vsetko},
        {"2FaP2FaV2DoP2DoV2FaZ2Po2Ud2Zn", vsetko},
        {"2FaP1FaV", {{"FaP", 2}, {"FaV", 1}}},
        {"1FaV", {{"FaV", 1}}},
        {"", {}},
        {"FaV", {}},
        {"3FaV2Po", {{"Po", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prava);
        EXPECT_EQ(authority::setAuthority(QString::fromLatin1(c.prava)), c.urovne);
    }
    EXPECT_TRUE(authority::mozeZapisovat(QStringLiteral("1FaP2FaV"), QStringLiteral("FaV")));
    EXPECT_FALSE(authority::mozeZapisovat(QStringLiteral("2FaP1FaV"), QStringLiteral("FaV")));
    EXPECT_FALSE(authority::mozeZapisovat(QStringLiteral("2FaP"), QStringLiteral("FaV")));
}
