/*
 * Pins down the functions that choose a form by the year and month reported, without opening any
 * window. The tables hold the last month of one layout next to the first month of the following
 * one, and a sweep over years and months then checks that each choice belongs to the list of forms
 * declared for its menu item. The last test covers reading the year from text, the steps that a
 * closing needs and the names of print reports.
 */
#include "MainMenuU.h"
#include "UzavierkaKroky.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

struct Obdobie {
    int rok;
    int mesiac;
    const char* form;
};

// Most changes of the form fall on a January, but in 2025 the change lies between June and July:
// 2025/6 still gives TFDanPrizn2021 and 2025/7 gives TFDanPriTla2025. The year alone is therefore
// not enough to choose.
TEST(MainWindowFormChoice, VatReturnByYearAndMonth)
{
    const Obdobie cases[] = {
        {2030, 1, "TFDanPriTla2025"},      {2026, 1, "TFDanPriTla2025"},
        {2025, 12, "TFDanPriTla2025"},     {2025, 7, "TFDanPriTla2025"},
        {2025, 6, "TFDanPrizn2021"},       {2025, 1, "TFDanPrizn2021"},
        {2024, 12, "TFDanPrizn2021"},      {2021, 1, "TFDanPrizn2021"},
        {2020, 12, "TFDanPrizn2020"},      {2020, 1, "TFDanPrizn2020"},
        {2019, 6, "TFDanPrizn2018"},       {2018, 1, "TFDanPrizn2018"},
        {2017, 12, "TFDanPrizn"},          {2013, 5, "TFDanPrizn"},
    };
    for (const Obdobie& c : cases)
        EXPECT_EQ(vybratDanovePriznanie(c.rok, c.mesiac), QString::fromLatin1(c.form)) << c.rok << "/" << c.mesiac;
}

// Here the change inside a year is in 2023: month 6 keeps the 2021 layout and month 7 takes the
// 2023 one, which lasts to the end of 2024.
TEST(MainWindowFormChoice, VatControlStatementByYearAndMonth)
{
    const Obdobie cases[] = {
        {2027, 3, "TFKonVykDph2025"},
        {2025, 1, "TFKonVykDph2025"},
        {2024, 1, "TFKontrolVykazDanPridHodn2023"},
        {2024, 12, "TFKontrolVykazDanPridHodn2023"},
        {2023, 12, "TFKontrolVykazDanPridHodn2023"},
        {2023, 7, "TFKontrolVykazDanPridHodn2023"},
        {2023, 6, "TFKontrolVykazDanPridHodn2021"},
        {2023, 1, "TFKontrolVykazDanPridHodn2021"},
        {2022, 12, "TFKontrolVykazDanPridHodn2021"},
        {2021, 1, "TFKontrolVykazDanPridHodn2021"},
        {2020, 12, "TFKontrolVykazDanPridHodn"},
        {2016, 1, "TFKontrolVykazDanPridHodn"},
    };
    for (const Obdobie& c : cases)
        EXPECT_EQ(vybratKontrolnyVykazDPH(c.rok, c.mesiac), QString::fromLatin1(c.form)) << c.rok << "/" << c.mesiac;
}

// The statements of a period before December 2014 keep the 2013 layout,
// whatever the day they are opened on.
TEST(MainWindowFormChoice, StatementsByThePeriodReported)
{
    const QDate platnost(2014, 12, 1);
    struct Case {
        int rok;
        int mesiac;
        bool sucasna;
    };
    // Month 0 counts as lying before January of its year: 2014/0 is still ahead of December 2014
    // and gets the old form, 2015/0 is past it and gets the new one.
    const Case cases[] = {
        {2013, 12, false}, {2014, 1, false}, {2014, 11, false}, {2014, 12, true},
        {2015, 1, true},   {2024, 6, true},  {2014, 0, false},  {2015, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rok << "/" << c.mesiac);
        EXPECT_EQ(vybratSuvahu(c.rok, c.mesiac, platnost),
                  c.sucasna ? QStringLiteral("TFSuvaha2015") : QStringLiteral("TFSuvaha"));
        EXPECT_EQ(vybratVykazZiskovAStrat(c.rok, c.mesiac, platnost),
                  c.sucasna ? QStringLiteral("TFVykazZiskovAStrat2015") : QStringLiteral("TFVykazZiskovAStrat"));
    }
}

// Guards the two sides against drifting apart: a form added to a choice but not to the list of its
// item fails here. The sweep takes in month 0 and years before the tables above.
TEST(MainWindowFormChoice, EveryChoiceIsAmongTheFormsItsItemNeeds)
{
    const QDate platnost(2014, 12, 1);
    for (int rok = 2010; rok <= 2030; ++rok)
        for (int mesiac = 0; mesiac <= 12; ++mesiac) {
            EXPECT_TRUE(formyDanovehoPriznania().contains(vybratDanovePriznanie(rok, mesiac)));
            EXPECT_TRUE(formyKontrolnehoVykazuDPH().contains(vybratKontrolnyVykazDPH(rok, mesiac)));
            EXPECT_TRUE(formySuvahy().contains(vybratSuvahu(rok, mesiac, platnost)));
            EXPECT_TRUE(formyVykazuZiskovAStrat().contains(vybratVykazZiskovAStrat(rok, mesiac, platnost)));
        }
}

TEST(MainWindowFormChoice, YearTextAndClosingMonth)
{
    EXPECT_EQ(rokVykazov(QStringLiteral("2024")), 2024);
    // Spaces around the number are accepted; empty text and text that is not a number fall back to
    // 2013.
    EXPECT_EQ(rokVykazov(QStringLiteral(" 2025 ")), 2025);
    EXPECT_EQ(rokVykazov(QString()), 2013);
    EXPECT_EQ(rokVykazov(QStringLiteral("20x4")), 2013);

    // The closing of a month needs its check, that of the year all four steps.
    {
        // The registry is one shared instance. Clearing it in the constructor and the destructor
        // keeps steps of other tests out and removes these when the block is left.
        struct Kroky {
            Kroky() { uzavierka::KrokyUzavierky::instance().clear(); }
            ~Kroky() { uzavierka::KrokyUzavierky::instance().clear(); }
        } kroky;
        uzavierka::KrokyUzavierky& registry = uzavierka::KrokyUzavierky::instance();
        // The range runs from -1 to 13 to cover values that are no month. With no step registered
        // nothing may be closed; with the check alone months 1 to 11 may; month 12, the closing of
        // the year, needs the other three steps as well.
        for (int mesiac = -1; mesiac <= 13; ++mesiac)
            EXPECT_FALSE(uzavierkaPovolena(mesiac)) << mesiac;
        registry.setKontrola([](QWidget*, const QString&) { return uzavierka::VysledokKontroly::Uspesna; });
        for (int mesiac = -1; mesiac <= 13; ++mesiac)
            EXPECT_EQ(uzavierkaPovolena(mesiac), mesiac >= 1 && mesiac <= 11) << mesiac;
        registry.setUzatvorenieOtvorenie([](QWidget*) { return true; });
        registry.setVyberStarychRokov([](QWidget*) { return true; });
        registry.setPrenos([](QWidget*, db::Connection&, bool) { return uzavierka::VysledokPrenosu::Uspesny; });
        for (int mesiac = -1; mesiac <= 13; ++mesiac)
            EXPECT_EQ(uzavierkaPovolena(mesiac), mesiac >= 1 && mesiac <= 12) << mesiac;
    }

    EXPECT_EQ(nazovTlacovejZostavy(QStringLiteral("SaldoKontoOdberatelia")), QStringLiteral("Saldokonto - Odberatelia"));
    EXPECT_EQ(nazovTlacovejZostavy(QStringLiteral("Neznama")), QString());
}

} // namespace
