/*
 * Checks how the page's texts and ticks travel to an INI file and back, how clicks on its
 * checkboxes settle, and how R31 is compared with R33. Texts live in a MapaRiadkov and ticks in a
 * MapaZnaciek, both keyed by box name, so no form is opened. The Rozlozenie passed to the save,
 * load and click functions decides which sections, groups and click rules apply, which is why the
 * same click or number is tried against several layouts. The tests share no state: each builds its
 * own maps, and those that need a file use their own temporary directory.
 */
#include "Strana1Dph.h"

#include "IniFile.h"
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace dpdph;

namespace {

// The order matters: zaskrtnute lists names in it, and the saved DrPr number matches the position
// counted from 1, so DrPrOprav is stored as 2.
const QStringList kDruhPriznania = {"CheckBox_DrPrRiad", "CheckBox_DrPrOprav", "CheckBox_DrPrDodatoc"};

// Gives the ticked boxes of one group, comma-separated and without the nine characters of
// "CheckBox_". Comparing with a single name therefore also proves that the rest of the group is
// clear, and an empty result means nothing is ticked. A ticked box outside the group does not
// show.
QString zaskrtnute(const Znacky& z, const QStringList& skupina)
{
    QStringList out;
    for (const QString& b : skupina)
        if (z.isChecked(b))
            out << b.mid(9);
    return out.join(',');
}

} // namespace

// Saving the layout before 2018 and opening it again: the telephone and fax
// boxes under their own sections, the name lines, the groups.
TEST(Strana1Dph, IniRoundTripBefore2018)
{
    QTemporaryDir dir;
    // The INI folder is not created here, so the reads below also depend on the save making it.
    const QString path = dir.filePath(QStringLiteral("INI/DPdph123456782017.ini"));
    const Rozlozenie& r = rozlozenieDo2018();
    MapaRiadkov texty;
    // Each box gets a value made from its own name, Edit_DIC becoming "DIC-hodnota", so two boxes
    // swapped on saving or loading would show up.
    for (const char* n : {"Edit_DPID", "Edit_DIC", "Edit_ObchMeno02", "Edit_Psc", "Edit_TelPredCislo", "Edit_TelCislo",
                          "Edit_FaxPredcislo", "Edit_FaxCislo", "Edit_OprOsobTelPredCislo", "Edit_OprOsobTelCislo",
                          "Edit_DtRok"})
        texty.setText(n, QStringLiteral("%1-hodnota").arg(QString::fromLatin1(n).mid(5)));
    MapaZnaciek znacky;
    znacky.setChecked("CheckBox_DrPrOprav", true);
    znacky.setChecked("CheckBox_DanZastDovozTovar", true);
    ulozitIni(r, path, texty, znacky);

    const ini::IniFile ini(path);
    EXPECT_EQ(ini.readString("Telefon", "TelPredCislo"), "TelPredCislo-hodnota");
    EXPECT_EQ(ini.readString("Telefon", "TelCislo"), "TelCislo-hodnota");
    EXPECT_EQ(ini.readString("Fax", "FaxPredcislo"), "FaxPredcislo-hodnota");
    EXPECT_EQ(ini.readString("Fax", "FaxCislo"), "FaxCislo-hodnota");
    EXPECT_EQ(ini.readString("OprOsobTelPredCislo", "OprOsobTelPredCislo"), "OprOsobTelPredCislo-hodnota");
    EXPECT_EQ(ini.readString("OprOsobTelCislo", "OprOsobTelCislo"), "OprOsobTelCislo-hodnota");
    EXPECT_EQ(ini.readString("DrPr", "DrPr"), "2");
    EXPECT_EQ(ini.readString("DrPr2", "DrPr2"), "5");
    EXPECT_EQ(ini.readString("DrPr3", "DrPr3"), "False");
    // Getting the fallback back shows that this layout writes no such key; an empty saved value
    // would read differently.
    EXPECT_EQ(ini.readString("Email", "Email", "<žiadny>"), "<žiadny>");

    MapaRiadkov nove;
    nove.setText("Edit_DIC", "zadané"); // a box filled already stays
    MapaZnaciek noveZnacky;
    nacitatIni(r, path, nove, noveZnacky);
    for (auto it = texty.texty.cbegin(); it != texty.texty.cend(); ++it)
        if (it.key() != QLatin1String("Edit_DIC"))
            EXPECT_EQ(nove.text(it.key()), it.value()) << qPrintable(it.key());
    EXPECT_EQ(nove.text("Edit_DIC"), "zadané");
    // These ticks can come only from the file, as noveZnacky started empty: DrPr 2 and DrPr2 5
    // turn back into boxes.
    EXPECT_EQ(zaskrtnute(noveZnacky, kDruhPriznania), "DrPrOprav");
    EXPECT_EQ(zaskrtnute(noveZnacky, r.druhPlatitela), "DanZastDovozTovar");
}

// DrPr2 picks a box of the layout's group; a value beyond it changes nothing.
TEST(Strana1Dph, FilerGroupFromIni)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DPdph.ini"));
    struct Case {
        const Rozlozenie* r;
        const char* drPr2;
        const char* ocakavane;
    } cases[] = {
        {&rozlozenieDo2018(), "5", "DanZastDovozTovar"},
        {&rozlozenieDo2018(), "6", "PlatPridHod"},
        {&rozlozenieDo2018(), "0", "PlatPridHod"},
        {&rozlozenieDo2018(), "x", "PlatPridHod"},
        {&rozlozenie2018(), "6", "DanZastaaDovozTovar"},
        {&rozlozenie2021(), "7", "PlatPridHod"},
        {&rozlozenie2020(), "2", "InaOsob"},
    };
    for (const Case& c : cases) {
        // Each round overwrites the same key, and the value must be on disk when this statement
        // ends because nacitatIni opens the file by its path.
        ini::IniFile(path).writeString("DrPr2", "DrPr2", c.drPr2);
        MapaRiadkov texty;
        MapaZnaciek znacky;
        // Ticked beforehand so that a rejected value such as "0" or "x" is seen to leave the tick
        // alone, while an accepted one must also remove it.
        znacky.setChecked("CheckBox_PlatPridHod", true);
        nacitatIni(*c.r, path, texty, znacky);
        EXPECT_EQ(zaskrtnute(znacky, c.r->druhPlatitela), c.ocakavane) << qPrintable(c.r->trieda) << " " << c.drPr2;
    }
}

// The e-mail layouts keep Telefon with one key and the e-mail sections.
TEST(Strana1Dph, IniSectionsFrom2018)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DPdph.ini"));
    MapaRiadkov texty;
    texty.setText("Edit_TelCislo", "0905123456");
    texty.setText("Edit_Email", "a@b.sk");
    texty.setText("Edit_OprOsobEmail", "c@d.sk");
    MapaZnaciek znacky;
    ulozitIni(rozlozenie2020(), path, texty, znacky);
    const ini::IniFile ini(path);
    EXPECT_EQ(ini.readString("Telefon", "TelCislo"), "0905123456");
    EXPECT_EQ(ini.readString("Telefon", "TelPredCislo", "<žiadny>"), "<žiadny>");
    EXPECT_EQ(ini.readString("Email", "Email"), "a@b.sk");
    EXPECT_EQ(ini.readString("OprOsobEmail", "OprOsobEmail"), "c@d.sk");
    // Nothing ticked: the groups keep no value.
    EXPECT_EQ(ini.readString("DrPr", "DrPr", "<žiadny>"), "<žiadny>");
}

// Clicks on the kind of return: the state after the click as the box shows it.
TEST(Strana1Dph, RegularReturnBox)
{
    // pred and po hold names as zaskrtnute gives them, without the prefix, while klik is the full
    // box name that the click function takes.
    struct Case {
        const Rozlozenie* r;
        const char* pred;  // ticked before the click
        const char* klik;
        const char* po;
    } cases[] = {
        {&rozlozenie2018(), "DrPrRiad", "CheckBox_DrPrRiad", "DrPrRiad"},       // a click cannot clear it
        {&rozlozenieDo2018(), "DrPrRiad", "CheckBox_DrPrRiad", "DrPrRiad"},
        {&rozlozenie2018(), "DrPrOprav", "CheckBox_DrPrRiad", "DrPrRiad"},      // ticking it clears the others
        {&rozlozenie2018(), "DrPrOprav", "CheckBox_DrPrOprav", ""},             // the corrective box clears
        {&rozlozenie2018(), "DrPrRiad", "CheckBox_DrPrDodatoc", "DrPrDodatoc"},
        {&rozlozenie2021(), "DrPrRiad", "CheckBox_DrPrRiad", ""},               // 2021: it clears like the others
        {&rozlozenie2021(), "DrPrDodatoc", "CheckBox_DrPrRiad", "DrPrRiad"},
        {&rozlozenie2020(), "DrPrOprav", "CheckBox_DrPrRiad", "DrPrRiad"},
        {&rozlozenie2020(), "DrPrRiad", "CheckBox_DrPrOprav", "DrPrOprav"},
    };
    for (const Case& c : cases) {
        MapaZnaciek z;
        for (const QString& b : kDruhPriznania)
            z.setChecked(b, b.mid(9) == QLatin1String(c.pred));
        // The box flips before the handler runs, so klikDruhPriznania sees the new state. With
        // DrPrRiad ticked and clicked, it arrives cleared: the 2018 layout ticks it again, the
        // 2021 one leaves it cleared.
        z.setChecked(c.klik, !z.isChecked(c.klik)); // the click itself
        klikDruhPriznania(*c.r, c.klik, z);
        EXPECT_EQ(zaskrtnute(z, kDruhPriznania), c.po) << qPrintable(c.r->trieda) << " " << c.pred << " " << c.klik;
    }
}

// The steps share one map, and each starts from the ticks the previous one left, so their order
// cannot be changed freely.
TEST(Strana1Dph, FilerBoxes)
{
    const Rozlozenie& r = rozlozenieDo2018();
    MapaZnaciek z;
    z.setChecked("CheckBox_PlatPridHod", true);
    // Both boxes are ticked at this point, as right after a click; the handler has to drop the one
    // not clicked.
    z.setChecked("CheckBox_PovPod", true);
    klikDruhPlatitela(r, "CheckBox_PovPod", z);
    EXPECT_EQ(zaskrtnute(z, r.druhPlatitela), "PovPod");
    z.setChecked("CheckBox_PlatPridHod", true);
    klikDruhPlatitela(r, "CheckBox_PlatPridHod", z);
    EXPECT_EQ(zaskrtnute(z, r.druhPlatitela), "PlatPridHod");
    z.setChecked("CheckBox_PlatPridHod", false);
    klikDruhPlatitela(r, "CheckBox_PlatPridHod", z); // cannot be cleared
    EXPECT_EQ(zaskrtnute(z, r.druhPlatitela), "PlatPridHod");
    // This spelling belongs to the 2018 layout's group. The check below cannot see the box itself,
    // only that the click left this layout's own group untouched.
    z.setChecked("CheckBox_DanZastaaDovozTovar", true); // no box of this layout
    klikDruhPlatitela(r, "CheckBox_DanZastaaDovozTovar", z);
    EXPECT_EQ(zaskrtnute(z, r.druhPlatitela), "PlatPridHod");
}

// R33 may equal R31 but not exceed it, even by 0.01. Two empty boxes pass, while an unreadable R31
// against 5 fails.
TEST(Strana1Dph, LineCheckR31R33)
{
    struct Case {
        const char* r31;
        const char* r33;
        bool prejde;
    } cases[] = {
        {"100.00", "100.01", false}, {"100.00", "100.00", true}, {"100.00", "0.00", true},
        {"0.00", "0.01", false},     {"", "", true},             {"abc", "5", false},
    };
    for (const Case& c : cases) {
        MapaRiadkov m;
        m.setText("Edit_r31", c.r31);
        m.setText("Edit_r33", c.r33);
        EXPECT_EQ(kontrolaR31R33(m), c.prejde) << c.r31 << " / " << c.r33;
    }
}
