/*
 * Drives the two pages of program options, the accounts page and the settings page, without
 * showing a dialog. Values travel from the settings file through load() into the controls, through
 * checkField() or checkProgramOptions(), which tidy or refuse them, and through save() back into
 * the file. The tests follow that path: defaults without a file, filtering of typed keys, checks
 * on leaving a field, order of the full check, detection of changes, undoing an edit, and a round
 * trip through the file. The check has to come before the save, since it is what turns a short
 * entry into its stored form.
 */
#include "ProgramOptionsU.h"

#include "ErrorTextU.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "SettingsU.h"
#include "TempProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Types text into an edit key by key, as the keyboard would.
void type(QLineEdit* edit, const QString& text)
{
    // The event has no key code, only its text, which is where a line edit takes the character
    // from. sendEvent delivers it at once, so the edit is up to date when the loop ends.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// Builds the expected refusal from the same catalogue texts, 1 and 8, so rewording the catalogue
// does not break the tests. The field label brings its own colon and space, as in "VstupSU: ".
QString refusal(const QString& field)
{
    return field + CErrorText::instance().getErrorMsg(1) + QStringLiteral(" a ")
           + CErrorText::instance().getErrorMsg(8) + QStringLiteral("!!");
}

// Each test starts with no settings file and with the clock at 20 May 2024, so loaded values are
// the defaults unless the test writes a file itself.
class ProgramOptionsTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        QFile::remove(CSettings::fileName());
        CGlobalVar::instance().setClock([] { return QDate(2024, 5, 20); });
    }
    // Clears the fixed clock, which is held by a program-wide instance and would otherwise carry
    // over into later tests in the same process.
    void TearDown() override { CGlobalVar::instance().setClock({}); }

    // A template because both page classes are searched. The lookup goes by object name, so it
    // also checks that the control carries the name the table expects.
    template <class Page>
    static QLineEdit* edit(Page& page, const char* name)
    {
        auto* e = page.template findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    static QCheckBox* box(TNastaveniaPage& page, const char* name)
    {
        auto* b = page.findChild<QCheckBox*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
};

TEST_F(ProgramOptionsTest, FreshInstallationShowsTheDefaults)
{
    TPredkontacneUctyPage ucty;
    TNastaveniaPage nastavenia;
    ucty.load();
    nastavenia.load();

    const struct {
        const char* name;
        const char* text;
    } accounts[] = {{"Edit_VstupSU", "343"},  {"Edit_VstupAU", "000"},  {"Edit_VystupSU", "343"},
                    {"Edit_VystupAU", "001"}, {"Edit_OdpPolSu", "548"}, {"Edit_OdpPolAu", "000"}};
    for (const auto& a : accounts)
        EXPECT_EQ(edit(ucty, a.name)->text(), QString::fromLatin1(a.text)) << a.name;

    EXPECT_EQ(edit(nastavenia, "Edit_SpatnostOdDatumuVystav")->text(), QStringLiteral("15"));
    EXPECT_EQ(edit(nastavenia, "Edit_PolovTolerancia")->text(), QStringLiteral("0.01"));
    EXPECT_EQ(edit(nastavenia, "Edit_ImpSadDph")->text(), QStringLiteral("20"));

    // The expected caption is derived from the tick, so each row checks two things: a ticked box
    // reads "Áno", an unticked one "Nie".
    const struct {
        const char* name;
        bool ticked;
    } boxes[] = {{"CheckBox_NeuhradFakturyOznacit", false}, {"CheckBox_TlacitLikvidacnyList", false},
                 {"CheckBox_TlacVysluFaktPriZakn", true},   {"CheckBox_TlacZaknPriPokladni", true},
                 {"CheckBox_zapamatatSiPosledneUdaje", true}, {"CheckBox_DopPokUceZuctKni", false},
                 {"CheckBox_ZalohaAktualObdobie", true}};
    for (const auto& b : boxes) {
        QCheckBox* cb = box(nastavenia, b.name);
        EXPECT_EQ(cb->isChecked(), b.ticked) << b.name;
        EXPECT_EQ(cb->text(), b.ticked ? QStringLiteral("Áno") : QStringLiteral("Nie")) << b.name;
    }
    // With nothing stored, the date comes from the program's clock, here the day fixed in SetUp.
    EXPECT_EQ(nastavenia.DTPSystemDatum->date(), QDate(2024, 5, 20));
    // These two controls are expected to be hidden, yet they load a value, count as changes and
    // are saved like the others.
    EXPECT_TRUE(nastavenia.DTPSystemDatum->isHidden());
    EXPECT_TRUE(nastavenia.CheckBox_ZalohaAktualObdobie->isHidden());
    EXPECT_FALSE(ucty.isChanged());
    EXPECT_FALSE(nastavenia.isChanged());
    // Loading defaults must not create the file; only a save may do that.
    EXPECT_FALSE(QFile::exists(CSettings::fileName()));
}

TEST_F(ProgramOptionsTest, TypingKeepsOnlyWhatTheFieldAccepts)
{
    TPredkontacneUctyPage ucty;
    TNastaveniaPage nastavenia;
    ucty.load();
    nastavenia.load();

    // Rejected characters are dropped and typing goes on, so "5a12" gives "512". The tolerance
    // takes one point and a leading minus: in "1.2.3a" the second point and the letter are lost,
    // leaving "1.23". The rate takes no comma, so "1,0" ends as "10" and not as a decimal.
    const struct {
        QLineEdit* edit;
        const char* typed;
        const char* shown;
    } cases[] = {
        {ucty.Edit_VstupSU, "5a12", "512"},       // digits only, at most three
        {ucty.Edit_OdpPolAu, "1234", "123"},
        {nastavenia.Edit_SpatnostOdDatumuVystav, "3x0", "30"},
        {nastavenia.Edit_ImpSadDph, "1,0", "10"},
        {nastavenia.Edit_PolovTolerancia, "0,5", "0.5"}, // comma becomes the point
        {nastavenia.Edit_PolovTolerancia, "1.2.3a", "1.23"},
        {nastavenia.Edit_PolovTolerancia, "-1", "-1"},
    };
    for (const auto& c : cases) {
        // The edits hold loaded defaults, and several rows share the tolerance edit, so each row
        // has to start from an empty one.
        c.edit->clear();
        type(c.edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(c.edit->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST_F(ProgramOptionsTest, LeavingAnEditNormalisesOrRefusesIt)
{
    TPredkontacneUctyPage ucty;
    TNastaveniaPage nastavenia;
    ucty.load();
    nastavenia.load();

    // The page's check is stored as a function because the two pages are separate objects with a
    // checkField() of their own. The text in "after" is expected whether the check passes or not.
    struct Case {
        QLineEdit* edit;
        std::function<bool(QLineEdit*, QString&, QString&)> leave;
        const char* text;
        bool passes;
        const char* after;
        QString message;
    };
    const auto onUcty = [&](QLineEdit* e, QString& m, QString& c) { return ucty.checkField(e, m, c); };
    const auto onNast = [&](QLineEdit* e, QString& m, QString& c) { return nastavenia.checkField(e, m, c); };
    // An accepted account part is padded to three digits, "5" to "005". A refused one stays as
    // typed, so "0" is not padded. An empty SU is refused, while an empty AU becomes "000". An
    // empty due-days field becomes "14", which differs from the "15" that load() shows without a
    // file.
    const Case cases[] = {
        {ucty.Edit_VstupSU, onUcty, "5", true, "005", {}},
        {ucty.Edit_VstupSU, onUcty, "0", false, "0", refusal(QStringLiteral("VstupSU: "))},
        {ucty.Edit_VystupSU, onUcty, "000", false, "000", refusal(QStringLiteral("VystupSU: "))},
        {ucty.Edit_OdpPolSu, onUcty, "", false, "", refusal(QStringLiteral("Odpočítateľná položka: "))},
        {ucty.Edit_VystupAU, onUcty, "", true, "000", {}},
        {ucty.Edit_OdpPolAu, onUcty, "7", true, "007", {}},
        {nastavenia.Edit_PolovTolerancia, onNast, "0.5", true, "0.50", {}},
        {nastavenia.Edit_PolovTolerancia, onNast, "", true, "0.01", {}},
        {nastavenia.Edit_SpatnostOdDatumuVystav, onNast, "", true, "14", {}},
        {nastavenia.Edit_ImpSadDph, onNast, "0", false, "0", refusal(QStringLiteral("Implicitná sadzba dph: "))},
        {nastavenia.Edit_ImpSadDph, onNast, "10", true, "10", {}},
    };
    for (const Case& c : cases) {
        // setText() skips the keyboard, so only the check made on leaving the field is tested
        // here.
        c.edit->setText(QString::fromUtf8(c.text));
        // Fresh strings for each row, so a message left by a refused row cannot be taken for one
        // from the next.
        QString msg;
        QString code;
        EXPECT_EQ(c.leave(c.edit, msg, code), c.passes) << c.edit->objectName().toStdString() << " " << c.text;
        EXPECT_EQ(c.edit->text(), QString::fromUtf8(c.after)) << c.edit->objectName().toStdString();
        EXPECT_EQ(msg, c.message);
        // The code is filled in only on refusal; a passing field leaves both strings empty.
        EXPECT_EQ(code, c.passes ? QString() : QStringLiteral("001"));
    }
    // The typed comma ends as two decimals when the edit is left.
    nastavenia.Edit_PolovTolerancia->clear();
    type(nastavenia.Edit_PolovTolerancia, QStringLiteral("0,5"));
    QString msg;
    QString code;
    nastavenia.checkField(nastavenia.Edit_PolovTolerancia, msg, code);
    EXPECT_EQ(nastavenia.Edit_PolovTolerancia->text(), QStringLiteral("0.50"));
}

TEST_F(ProgramOptionsTest, FullCheckStopsAtTheFirstFailureInTheDialogsOrder)
{
    // The rows walk down the order of the check: VystupSU, VstupSU, the rate, then OdpPolSu. Each
    // failing row puts right the field that stopped the one before and leaves the later ones bad,
    // so the second row, with all four at "0", must name VystupSU alone.
    const struct {
        const char* vystupSU;
        const char* vstupSU;
        const char* sadzba;
        const char* odpPolSU;
        const char* failing; // empty: passes
        const char* field;
    } cases[] = {
        {"343", "343", "20", "548", "", ""},
        {"0", "0", "0", "0", "Edit_VystupSU", "VystupSU: "},
        {"343", "0", "0", "0", "Edit_VstupSU", "VstupSU: "},
        {"343", "343", "", "0", "Edit_ImpSadDph", "Implicitná sadzba dph: "},
        {"343", "343", "20", "000", "Edit_OdpPolSu", "Odpočítateľná položka: "},
    };
    for (const auto& c : cases) {
        // New pages for each row, because the check rewrites the edits and a tidied value would
        // leak into the next row.
        TPredkontacneUctyPage ucty;
        TNastaveniaPage nastavenia;
        ucty.load();
        nastavenia.load();
        ucty.Edit_VystupSU->setText(QString::fromUtf8(c.vystupSU));
        ucty.Edit_VstupSU->setText(QString::fromUtf8(c.vstupSU));
        nastavenia.Edit_ImpSadDph->setText(QString::fromUtf8(c.sadzba));
        ucty.Edit_OdpPolSu->setText(QString::fromUtf8(c.odpPolSU));
        // Both values are acceptable but not in final form. Finding them as "0.50" and "14" below,
        // even in rows that fail, shows that they were handled before the first refusal.
        nastavenia.Edit_PolovTolerancia->setText(QStringLiteral("0.5"));
        nastavenia.Edit_SpatnostOdDatumuVystav->clear();

        QString msg;
        QString code;
        // Receives the edit that failed, so a caller can put the focus there. It must still be
        // null when everything passes.
        QLineEdit* field = nullptr;
        const bool ok = checkProgramOptions(ucty, nastavenia, msg, code, &field);
        const QString failing = QString::fromUtf8(c.failing);
        EXPECT_EQ(ok, failing.isEmpty()) << c.failing;
        if (failing.isEmpty()) {
            EXPECT_EQ(field, nullptr);
        } else {
            // Stops the test here, since the next line dereferences the pointer.
            ASSERT_NE(field, nullptr) << c.failing;
            EXPECT_EQ(field->objectName(), failing);
            EXPECT_EQ(msg, refusal(QString::fromUtf8(c.field)));
            EXPECT_EQ(code, QStringLiteral("001"));
        }
        // Tolerance and due days come first and never fail.
        EXPECT_EQ(nastavenia.Edit_PolovTolerancia->text(), QStringLiteral("0.50"));
        EXPECT_EQ(nastavenia.Edit_SpatnostOdDatumuVystav->text(), QStringLiteral("14"));
    }
}

TEST_F(ProgramOptionsTest, AnyChangedValueCountsAndGoingBackDoesNot)
{
    TPredkontacneUctyPage ucty;
    TNastaveniaPage nastavenia;
    ucty.load();
    nastavenia.load();

    // Each entry sets a value away from the loaded one and then back to it. The box in the fourth
    // entry loads ticked, hence the negation: for it, "on" means unticked.
    const std::function<void(bool)> changes[] = {
        [&](bool on) { ucty.Edit_OdpPolAu->setText(on ? QStringLiteral("001") : QStringLiteral("000")); },
        [&](bool on) { nastavenia.Edit_PolovTolerancia->setText(on ? QStringLiteral("0.02") : QStringLiteral("0.01")); },
        [&](bool on) { nastavenia.CheckBox_DopPokUceZuctKni->setChecked(on); },
        [&](bool on) { nastavenia.CheckBox_ZalohaAktualObdobie->setChecked(!on); },
        [&](bool on) { nastavenia.DTPSystemDatum->setDate(on ? QDate(2024, 5, 21) : QDate(2024, 5, 20)); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i](true);
        EXPECT_TRUE(ucty.isChanged() || nastavenia.isChanged()) << i;
        changes[i](false);
        // Fails if a page merely remembers that something was touched; the current values have to
        // be compared with the loaded ones.
        EXPECT_FALSE(ucty.isChanged() || nastavenia.isChanged()) << i;
    }
}

TEST_F(ProgramOptionsTest, CheckBoxCaptionFollowsTheTick)
{
    TNastaveniaPage nastavenia;
    nastavenia.load();
    QCheckBox* b = nastavenia.CheckBox_TlacitLikvidacnyList;
    // The box loads unticked, so this call and the next both change its state. Qt sends toggled
    // only on a real change.
    b->setChecked(true);
    EXPECT_EQ(b->text(), QStringLiteral("Áno"));
    b->setChecked(false);
    EXPECT_EQ(b->text(), QStringLiteral("Nie"));
}

TEST_F(ProgramOptionsTest, EscPutsBackTheLoadedTextOfDueDaysAndTolerance)
{
    // Written before load(), and with values other than the defaults 15 and 0.01, so that going
    // back to the loaded text cannot be confused with going back to a default.
    folder.writeFile(QStringLiteral("INI/Settings.ini"),
                     "[SpatnostOdDatumuVystav]\r\nValue=30\r\n[PovolenaTolerancia]\r\nValue=0.05\r\n");
    TNastaveniaPage nastavenia;
    nastavenia.load();
    nastavenia.Edit_SpatnostOdDatumuVystav->setText(QStringLiteral("7"));
    nastavenia.Edit_PolovTolerancia->setText(QStringLiteral("1"));
    nastavenia.Edit_ImpSadDph->setText(QStringLiteral("10"));

    EXPECT_TRUE(nastavenia.revertField(nastavenia.Edit_SpatnostOdDatumuVystav));
    EXPECT_TRUE(nastavenia.revertField(nastavenia.Edit_PolovTolerancia));
    // For a field it does not handle, revertField() returns false and leaves the text alone, so
    // the rate keeps its "10".
    EXPECT_FALSE(nastavenia.revertField(nastavenia.Edit_ImpSadDph));
    EXPECT_EQ(nastavenia.Edit_SpatnostOdDatumuVystav->text(), QStringLiteral("30"));
    EXPECT_EQ(nastavenia.Edit_PolovTolerancia->text(), QStringLiteral("0.05"));
    EXPECT_EQ(nastavenia.Edit_ImpSadDph->text(), QStringLiteral("10"));
}

TEST_F(ProgramOptionsTest, SaveWritesEveryKeyAndTheNextLoadShowsIt)
{
    {
        // These pages are gone before the second pair is loaded, so what that pair shows can only
        // have come through the file.
        TPredkontacneUctyPage ucty;
        TNastaveniaPage nastavenia;
        ucty.load();
        nastavenia.load();
        // Deliberately left unfinished: the check below turns "5" into "005", the empty AU into
        // "000" and the tolerance "0.5" into "0.50", and those are the texts the file must hold.
        ucty.Edit_VstupSU->setText(QStringLiteral("5"));
        ucty.Edit_VstupAU->clear();
        nastavenia.Edit_PolovTolerancia->setText(QStringLiteral("0.5"));
        nastavenia.CheckBox_NeuhradFakturyOznacit->setChecked(true);
        nastavenia.CheckBox_TlacZaknPriPokladni->setChecked(false);
        nastavenia.DTPSystemDatum->setDate(QDate(2024, 6, 1));

        QString msg;
        QString code;
        ASSERT_TRUE(checkProgramOptions(ucty, nastavenia, msg, code)) << msg.toStdString();
        ucty.save();
        nastavenia.save();
        // Saving makes the current values the new basis for comparison, so the pages count as
        // unchanged without another load.
        EXPECT_FALSE(ucty.isChanged());
        EXPECT_FALSE(nastavenia.isChanged());
    }

    const ini::IniFile file(CSettings::fileName());
    // Values nobody touched are listed too, as a save has to write every key and not just the
    // changed ones. Ticks are stored as "True" or "False" and the date as day, month, year: 1 June
    // 2024 becomes "01.06.2024".
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } written[] = {
        {"DanPridanejHodnotyVstup", "SU", "005"}, {"DanPridanejHodnotyVstup", "AU", "000"},
        {"DanPridanejHodnotyVystup", "SU", "343"}, {"DanPridanejHodnotyVystup", "AU", "001"},
        {"OdpPol", "SU", "548"}, {"OdpPol", "AU", "000"},
        {"SpatnostOdDatumuVystav", "Value", "15"}, {"PovolenaTolerancia", "Value", "0.50"},
        {"NeuhradFakturyOznacit", "Value", "True"}, {"TlacitLikvidacnyList", "Value", "False"},
        {"TlacVysluFaktPriZakn", "Value", "True"}, {"TlacZaknPriPokladni", "Value", "False"},
        {"zapamatatSiPosledneUdaje", "Value", "True"}, {"DopPokUceZuctKni", "Value", "False"},
        {"ImpSadDph", "Value", "20"}, {"DTPSystemDatum", "Value", "01.06.2024"},
        {"ZalohaAktualObdobie", "Value", "True"},
    };
    for (const auto& w : written) {
        const QString section = QString::fromLatin1(w.section);
        const QString key = QString::fromLatin1(w.key);
        // Asked separately, so that a missing key is told apart from one with a wrong value.
        EXPECT_TRUE(file.valueExists(section, key)) << w.section;
        EXPECT_EQ(file.readString(section, key), QString::fromLatin1(w.value)) << w.section;
    }
    // After a save no reader falls back on a default of its own.
    EXPECT_TRUE(CSettings::readBool(settings::zapamatatSiPosledneUdaje, false));

    TPredkontacneUctyPage ucty;
    TNastaveniaPage nastavenia;
    ucty.load();
    nastavenia.load();
    EXPECT_EQ(ucty.Edit_VstupSU->text(), QStringLiteral("005"));
    EXPECT_EQ(nastavenia.Edit_PolovTolerancia->text(), QStringLiteral("0.50"));
    EXPECT_TRUE(nastavenia.CheckBox_NeuhradFakturyOznacit->isChecked());
    EXPECT_FALSE(nastavenia.CheckBox_TlacZaknPriPokladni->isChecked());
    EXPECT_EQ(nastavenia.DTPSystemDatum->date(), QDate(2024, 6, 1));
    EXPECT_FALSE(ucty.isChanged());
    EXPECT_FALSE(nastavenia.isChanged());
}

TEST_F(ProgramOptionsTest, SaveThatCannotWriteRaises)
{
    // INI/Settings.ini is a folder: the file cannot be written.
    QDir().mkpath(CSettings::fileName());
    // Loading has to get through with a folder in the file's place; only the save is expected to
    // raise.
    TNastaveniaPage nastavenia;
    nastavenia.load();
    // A failed write must reach the caller as an exception, otherwise the user would believe the
    // options were stored.
    EXPECT_THROW(nastavenia.save(), std::exception);
}

} // namespace
