// The statements' date without a window: "zostavená k" is the last day of
// the period's last month in the accounting year.
#include "VykazFormularHlavicka.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(KoniecObdobiaTest, TheLastDayOfThePeriodsLastMonthOfTheYear)
{
    struct Case {
        int rok;
        int mesiac;
        QDate koniec;
    };
    const Case cases[] = {
        {2024, 12, QDate(2024, 12, 31)}, {2024, 6, QDate(2024, 6, 30)}, {2024, 2, QDate(2024, 2, 29)},
        {2023, 2, QDate(2023, 2, 28)},   {2000, 2, QDate(2000, 2, 29)}, {2024, 1, QDate(2024, 1, 31)},
        {2024, 0, QDate()},              {2024, 13, QDate()},           {0, 6, QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vykaz::koniecObdobia(c.rok, c.mesiac), c.koniec) << c.rok << '/' << c.mesiac;
    EXPECT_EQ(vykaz::koniecObdobia(2025), QDate(2025, 12, 31));
}

// The month of Edit_MesiacDo dates the statement; a text that is no month
// of the period leaves the date as it was.
TEST(KoniecObdobiaTest, TheDateFollowsTheMonthOfThePeriodsEnd)
{
    struct Case {
        const char* mesiacDo;
        int rok;
        int mesiac;           // returned
        const char* datum[3]; // Edit_Den01, Edit_Mesiac01, Edit_Rok01 afterwards
    };
    const Case cases[] = {
        {"06", 2024, 6, {"30", "06", "24"}}, {"6", 2024, 6, {"30", "06", "24"}},
        {"12", 2024, 12, {"31", "12", "24"}}, {"02", 2023, 2, {"28", "02", "23"}},
        {"13", 2024, 0, {"15", "07", "24"}}, {"0", 2024, 0, {"15", "07", "24"}},
        {"", 2024, 0, {"15", "07", "24"}},   {"x", 2024, 0, {"15", "07", "24"}},
        {"+6", 2024, 0, {"15", "07", "24"}}, {" 6", 2024, 0, {"15", "07", "24"}},
        {"06", 0, 0, {"15", "07", "24"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesiacDo);
        QHash<QString, QString> t{{QStringLiteral("Edit_MesiacDo"), QString::fromLatin1(c.mesiacDo)},
                                  {QStringLiteral("Edit_Den01"), QStringLiteral("15")},
                                  {QStringLiteral("Edit_Mesiac01"), QStringLiteral("07")},
                                  {QStringLiteral("Edit_Rok01"), QStringLiteral("24")}};
        EXPECT_EQ(vykaz::datovatKoncomObdobia(c.rok, t), c.mesiac);
        EXPECT_EQ((QStringList{t.value(QStringLiteral("Edit_Den01")), t.value(QStringLiteral("Edit_Mesiac01")),
                               t.value(QStringLiteral("Edit_Rok01"))}),
                  (QStringList{QString::fromLatin1(c.datum[0]), QString::fromLatin1(c.datum[1]),
                               QString::fromLatin1(c.datum[2])}));
        EXPECT_EQ(t.value(QStringLiteral("Edit_MesiacDo")), QString::fromLatin1(c.mesiacDo));
    }
}

} // namespace
