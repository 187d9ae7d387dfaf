/*
 * Exercises CSettings against a real INI/Settings.ini in the program folder that the base fixture
 * supplies. The fixture deletes the file and pins the clock of the shared CGlobalVar, so a test
 * starts from defaults and a known "today". Values then go out through the write functions and
 * come back through the read functions, and where the stored layout matters the file is also
 * inspected without CSettings. The normalisation tests at the end need no file: they pass typed
 * text to static functions and compare the verdict and the rewritten text.
 */
#include "SettingsU.h"

#include "GlobalVarU.h"
#include "IniFile.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using testsupport::ProgramFolderTest;

class SettingsTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        // A value left in the file would hide the default it overrides, so the file has to be gone
        // before a test begins.
        QFile::remove(folder.filePath(QStringLiteral("INI/Settings.ini")));
        // readSystemDatum falls back on this clock, and a fixed day lets the tests name the
        // expected date.
        CGlobalVar::instance().setClock([] { return QDate(2024, 3, 15); });
    }
    // The instance is shared by the whole test program, so the pinned date must not outlive this
    // test.
    void TearDown() override { CGlobalVar::instance().setClock({}); }

    QString iniText() const
    {
        // Gives the whole text of the file, line ends included, for checks that a parsed value
        // could not settle.
        return QString::fromUtf8(folder.readFile(QStringLiteral("INI/Settings.ini")));
    }
};

TEST_F(SettingsTest, FileLiesInTheProgramFoldersIniFolder)
{
    // Both paths are cleaned first, so a doubled separator or a ".." does not count as a
    // difference.
    EXPECT_EQ(QDir::cleanPath(CSettings::fileName()),
              QDir::cleanPath(folder.filePath(QStringLiteral("INI/Settings.ini"))));
}

TEST_F(SettingsTest, MissingFileGivesEveryDefault)
{
    // The expected texts are spelled out here rather than taken from the settings themselves, so
    // changing a default shows up as a failure.
    const struct {
        TSetting setting;
        const char* expected;
    } cases[] = {
        {settings::VstupSU, "343"},          {settings::VstupAU, "000"},
        {settings::VystupSU, "343"},         {settings::VystupAU, "001"},
        {settings::OdpPolSU, "548"},         {settings::OdpPolAU, "000"},
        {settings::SpatnostOdDatumuVystav, "15"},
        {settings::PovolenaTolerancia, "0.01"},
        {settings::NeuhradFakturyOznacit, "False"},
        {settings::TlacitLikvidacnyList, "False"},
        {settings::TlacVysluFaktPriZakn, "True"},
        {settings::TlacZaknPriPokladni, "True"},
        {settings::zapamatatSiPosledneUdaje, "True"},
        {settings::DopPokUceZuctKni, "False"},
        {settings::ImpSadDph, "20"},
        {settings::ZalohaAktualObdobie, "True"},
        {settings::usersUserName, ""},       {settings::usersSaveName, "False"},
        {settings::rozpoctom, "False"},      {settings::StareUdajeKnihaFaktur, "True"},
        {settings::UlozNazovChr, "False"},   {settings::PanelStavPrac, "-1"},
        {settings::UdrzbaDB, "False"},       {settings::TlacoveZostavyEdit, "False"},
        {settings::KontrolaNezauct, "True"}, {settings::KontrolaZleUhrad, "True"},
        {settings::VystavilPriezviskoMeno, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSettings::read(c.setting), QString::fromUtf8(c.expected))
            << c.setting.section << "/" << c.setting.key;
    // No date is stored, so the result is the pinned clock's day.
    EXPECT_EQ(CSettings::readSystemDatum(), QDate(2024, 3, 15));
    // readFor takes its key from the caller; with nothing stored under it the result is an empty
    // string.
    EXPECT_EQ(CSettings::readFor(settings::electricSign, QStringLiteral("00123456")), QString());
    // Has to follow the reads above, since it checks that none of them left a file behind.
    EXPECT_FALSE(QFile::exists(CSettings::fileName())) << "reading must not create the file";
}

TEST_F(SettingsTest, ReadersWithTheirOwnDefaultGetItOnlyWhenTheKeyIsAbsent)
{
    // The cash desk editor and the main window fall back on "False".
    EXPECT_FALSE(CSettings::readBool(settings::TlacZaknPriPokladni, false));
    EXPECT_FALSE(CSettings::readBool(settings::zapamatatSiPosledneUdaje, false));
    // The same absent key, read without a caller's default, yields the setting's own "True".
    EXPECT_TRUE(CSettings::readBool(settings::TlacZaknPriPokladni));

    // Once the key exists the caller's default no longer counts: stored "True" wins over false.
    CSettings::writeBool(settings::TlacZaknPriPokladni, true);
    EXPECT_TRUE(CSettings::readBool(settings::TlacZaknPriPokladni, false));
}

TEST_F(SettingsTest, OnlyTheExactTextTrueIsTrue)
{
    // This setting defaults to False, so the "True" row can pass only if the stored text is really
    // read. The comparison is case sensitive, and "1" or an empty value counts as false.
    const struct {
        const char* stored;
        bool expected;
    } cases[] = {{"True", true}, {"true", false}, {"TRUE", false}, {"1", false},
                 {"False", false}, {"", false}, {"Áno", false}};
    for (const auto& c : cases) {
        CSettings::write(settings::NeuhradFakturyOznacit, QString::fromUtf8(c.stored));
        EXPECT_EQ(CSettings::readBool(settings::NeuhradFakturyOznacit), c.expected) << c.stored;
    }
}

TEST_F(SettingsTest, RoundTripThroughTheFileOneSectionPerSetting)
{
    CSettings::write(settings::VstupSU, QStringLiteral("345"));
    CSettings::write(settings::VstupAU, QStringLiteral("010"));
    CSettings::write(settings::PovolenaTolerancia, QStringLiteral("0.50"));
    CSettings::writeBool(settings::DopPokUceZuctKni, true);
    // Stored day first, as 31.12.2023, which the check on the file below confirms.
    CSettings::writeSystemDatum(QDate(2023, 12, 31));
    CSettings::writeFor(settings::electricSign, QStringLiteral("00123456"), QStringLiteral("podpis.png"));

    EXPECT_EQ(CSettings::read(settings::VstupSU), QStringLiteral("345"));
    EXPECT_EQ(CSettings::read(settings::VstupAU), QStringLiteral("010"));
    EXPECT_EQ(CSettings::read(settings::PovolenaTolerancia), QStringLiteral("0.50"));
    EXPECT_TRUE(CSettings::readBool(settings::DopPokUceZuctKni));
    EXPECT_EQ(CSettings::readSystemDatum(), QDate(2023, 12, 31));
    // The IČO is a key with its leading zeros; another IČO has no picture.
    EXPECT_EQ(CSettings::readFor(settings::electricSign, QStringLiteral("00123456")),
              QStringLiteral("podpis.png"));
    EXPECT_EQ(CSettings::readFor(settings::electricSign, QStringLiteral("123456")), QString());

    // Each value under its own section and key, as text with CR LF line
    // ends: the layout every reader of the file relies on.
    const ini::IniFile file(CSettings::fileName());
    // Reading through IniFile bypasses CSettings, so a wrong section or key used alike by its
    // writer and its reader would still be caught.
    EXPECT_EQ(file.readString(QStringLiteral("DanPridanejHodnotyVstup"), QStringLiteral("SU")),
              QStringLiteral("345"));
    EXPECT_EQ(file.readString(QStringLiteral("DTPSystemDatum"), QStringLiteral("Value")),
              QStringLiteral("31.12.2023"));
    EXPECT_EQ(file.readString(QStringLiteral("DopPokUceZuctKni"), QStringLiteral("Value")),
              QStringLiteral("True"));
    // Matches the raw text because the exact line ends and the two decimals are part of the
    // layout.
    EXPECT_TRUE(iniText().contains(QStringLiteral("[PovolenaTolerancia]\r\nValue=0.50\r\n")));
}

TEST_F(SettingsTest, SectionsAndKeysMatchWhateverTheirCase)
{
    // Some readers spell the key "value".
    folder.writeFile(QStringLiteral("INI/Settings.ini"),
                     "[ROZPOCTOM]\r\nvalue=True\r\n[dtpsystemdatum]\r\nVALUE=01.02.2022\r\n");
    // The default is False, so true proves that [ROZPOCTOM] and "value" were matched despite their
    // case.
    EXPECT_TRUE(CSettings::readBool(settings::rozpoctom));
    // 01.02.2022 is 1 February, not 2 January: the day comes first.
    EXPECT_EQ(CSettings::readSystemDatum(), QDate(2022, 2, 1));
}

TEST_F(SettingsTest, SystemDatumNotADateIsToday)
{
    // "31.02.2024" has the right layout but no such day exists; "2024-01-01" is a real day in the
    // wrong layout. Both end as the clock's date, like empty text and "abc".
    for (const char* stored : {"", "31.02.2024", "2024-01-01", "abc"}) {
        // Uses the plain text writer, because writeSystemDatum takes a QDate and could not store
        // these texts.
        CSettings::write(settings::DTPSystemDatum, QString::fromUtf8(stored));
        EXPECT_EQ(CSettings::readSystemDatum(), QDate(2024, 3, 15)) << stored;
    }
}

TEST_F(SettingsTest, FirstWriteCreatesTheIniFolder)
{
    // Removes the folder itself and not just the file, so the write below has to create both.
    QDir(folder.filePath(QStringLiteral("INI"))).removeRecursively();
    CSettings::write(settings::ImpSadDph, QStringLiteral("10"));
    // Differs from the default "20", so the value must have come from the new file.
    EXPECT_EQ(CSettings::read(settings::ImpSadDph), QStringLiteral("10"));
}

TEST(SettingsNormalisation, SyntheticAccounts)
{
    // Accepted input is rewritten to three digits, so "43" becomes "043". Zero in any length, a
    // sign, a letter or empty text is refused and the text stays as typed. A leading blank is
    // tolerated.
    const struct {
        const char* typed;
        bool accepted;
        const char* stored;
    } cases[] = {
        {"5", true, "005"},   {"43", true, "043"},  {"343", true, "343"}, {"005", true, "005"},
        {"0", false, "0"},    {"000", false, "000"}, {"", false, ""},     {"3a", false, "3a"},
        {"-5", false, "-5"},  {" 5", true, "005"},
    };
    for (const auto& c : cases) {
        // The function edits its argument in place, hence a fresh copy for each row.
        QString t = QString::fromUtf8(c.typed);
        EXPECT_EQ(CSettings::normalizeSyntetickyUcet(t), c.accepted) << c.typed;
        EXPECT_EQ(t, QString::fromUtf8(c.stored)) << c.typed;
    }
}

TEST(SettingsNormalisation, AnalyticAccountsDueDaysToleranceRate)
{
    // Empty input gets a default here: "000", "14" or "0.01". Unlike a synthetic account, an
    // analytic one may be zero. A tolerance takes comma or point and ends with two decimals, so
    // "1.234" becomes "1.23"; "-0.001" rounds to "0.00" without a minus sign, and text that is no
    // number becomes "0.01".
    const struct {
        void (*normalize)(QString&);
        const char* typed;
        const char* stored;
    } cases[] = {
        {CSettings::normalizeAnalytickyUcet, "", "000"},
        {CSettings::normalizeAnalytickyUcet, "1", "001"},
        {CSettings::normalizeAnalytickyUcet, "123", "123"},
        {CSettings::normalizeSplatnost, "", "14"},
        {CSettings::normalizeSplatnost, "30", "30"},
        {CSettings::normalizeSplatnost, "0", "0"},
        {CSettings::normalizeTolerancia, "0,5", "0.50"},
        {CSettings::normalizeTolerancia, "0.5", "0.50"},
        {CSettings::normalizeTolerancia, "", "0.01"},
        {CSettings::normalizeTolerancia, "2", "2.00"},
        {CSettings::normalizeTolerancia, "0.005", "0.01"},
        {CSettings::normalizeTolerancia, "1.234", "1.23"},
        {CSettings::normalizeTolerancia, "-0.5", "-0.50"},
        {CSettings::normalizeTolerancia, "-0.001", "0.00"},
        {CSettings::normalizeTolerancia, "-", "0.01"},
        {CSettings::normalizeTolerancia, "abc", "0.01"},
    };
    for (const auto& c : cases) {
        QString t = QString::fromUtf8(c.typed);
        c.normalize(t);
        EXPECT_EQ(t, QString::fromUtf8(c.stored)) << c.typed;
    }

    // This check judges the text without changing it: a positive whole number passes, even with a
    // leading zero as in "023".
    for (const char* ok : {"20", "10", "5", "023"})
        EXPECT_TRUE(CSettings::checkImpSadDph(QString::fromUtf8(ok))) << ok;
    for (const char* bad : {"", "0", "00", "2.5", "x", "-20"})
        EXPECT_FALSE(CSettings::checkImpSadDph(QString::fromUtf8(bad))) << bad;
}

} // namespace
