// The 2025 VAT return form: page 1 from the basic parameters and the INI
// file, the period boxes, the typing filter and the leave rules, the page
// images, the fill and refill of pages 2 and 3, the export and the prints.
#include "TFDanPriTla2025.h"

#include "DPDPHCreateXML.h"

#include "DataModule_AdsMaster.h"
#include "EditorDialog.h"
#include "ErrorTextU.h"
#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "XmlCheck.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Googletest finds these overloads by the argument's type, so a failed comparison prints readable
// text instead of a QString spelled out as a container of single characters.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// The separator keeps the element borders visible, so a list of "a" and "b" prints as {a | b} and
// can't be confused with one joined string.
static void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}

#include "DanPriTla2025Fixture.h"

#include "KontrolyDanTyp.h"

namespace {

// ---- the form and page 1 -----------------------------------------------------------------

TEST_F(DanPriTla2025Test, OpensWithItsPagesMenuAndHeaderFromTheBasicParameters)
{
    // Everything expected below rests on the settings, the date and the open month that the
    // fixture prepares, so a change of those defaults shows up here first.
    auto form = otvorit();
    EXPECT_TRUE(form->isFormActivated());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Daňové priznanie"));
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    ASSERT_EQ(form->PageControl1->count(), 3);
    EXPECT_EQ(form->PageControl1->tabText(2), QStringLiteral("Strana 3"));
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_FALSE(form->Image3->pixmap().isNull());

    // The return prints (its checks run on the click); the protocol waits
    // for the print dialog; the check prints stay hidden until a check
    // finds documents.
    const auto akcia = [&form](const char* name) { return form->findChild<QAction*>(QString::fromLatin1(name)); };
    // findChild gives null for a name it doesn't find. The ASSERT stops the test before the lines
    // below call through such a pointer.
    ASSERT_TRUE(akcia("la1") && akcia("laprotokol1") && akcia("ExportdoXML1") && akcia("Koniec1"));
    EXPECT_TRUE(akcia("la1")->isEnabled());
    EXPECT_FALSE(akcia("laprotokol1")->isEnabled());
    for (const char* hidden : {"laZozahraniia1", "laTuzemsk1", "laBezDPH1"})
        EXPECT_FALSE(akcia(hidden)->isVisible()) << hidden;
    EXPECT_EQ(akcia("ExportdoXML1")->text(), QStringLiteral("Export do XML (eDane)"));
    EXPECT_FALSE(akcia("lacPorovnanieDPHnavstupe1")->isEnabled());

    EXPECT_EQ(form->Edit_DPID->text(), QString::fromLatin1(kDic));
    // The DIČ of the settings, whatever kind of filer the INI file ticks later.
    EXPECT_EQ(form->Edit_DIC->text(), QString::fromLatin1(kDic));
    EXPECT_EQ(form->Edit_Ulica->text(), QStringLiteral("Hlavná"));
    EXPECT_EQ(form->Edit_Psc->text(), QStringLiteral("81101"));
    EXPECT_EQ(form->Edit_Obec->text(), QStringLiteral("Bratislava"));
    // The three boxes are compared as one string, 14 + 08 + 2026, which also proves that the month
    // keeps its leading zero.
    EXPECT_EQ(form->Edit_DtDen->text() + form->Edit_DtMes->text() + form->Edit_DtRok->text(),
              QStringLiteral("14082026"));
    EXPECT_EQ(form->Edit_ZdanDtRok->text(), QStringLiteral("2026"));
    EXPECT_EQ(form->ComboBox_ZdaObdMes->currentText(), QStringLiteral("07"));
    // Twelve months and the empty item. The empty one has to be there, because choosing it is how
    // the user switches from a month to a quarter.
    EXPECT_EQ(form->ComboBox_ZdaObdMes->count(), 13);
    EXPECT_EQ(form->ComboBox_ZdaObdStvRok->currentText(), QString());
    EXPECT_TRUE(form->CheckBox_DrPrRiad->isChecked());
    EXPECT_TRUE(form->CheckBox_PlatPridHod->isChecked());
    EXPECT_TRUE(form->Edit_DanUradMeno->isReadOnly());
    EXPECT_TRUE(form->Edit_ZdanDtRok->isReadOnly());
    const auto limit = [&form](const char* name) {
        // An edit with no validator, or with one of another class, gives -1. The comparison then
        // fails with a plain number instead of a crash.
        const auto* v = dynamic_cast<const ui::LimitValidator*>(form->edit(QString::fromLatin1(name))->validator());
        return v ? v->limit() : -1;
    };
    // The amount rows don't share one limit: r23a takes 14 characters, r11c 13 and r04 12. Giving
    // them a common length would break these expectations.
    EXPECT_EQ(limit("Edit_r23a"), 14);
    EXPECT_EQ(limit("Edit_r11c"), 13);
    EXPECT_EQ(limit("Edit_r04"), 12);
    EXPECT_EQ(limit("Edit_Ulica"), 28);
    EXPECT_TRUE(form->edit("Edit_r04")->alignment() & Qt::AlignRight);
}

// One name length with the split it must give. The name itself is generated in the test, so the
// case holds just its length.
struct NazovCase {
    const char* name;
    int dlzka;            // characters of the name
    const char* orientacne;
    // The lengths must add up to dlzka, or to 111 when the name is longer than three lines of 37
    // can hold.
    QList<int> riadky;    // lengths of the three lines
    const char* cislo;
};

void PrintTo(const NazovCase& c, std::ostream* os) { *os << c.name; }

// Deriving from both classes runs each case in a fresh fixture, with GetParam() supplying its
// data.
class DanPriTla2025NazovTest : public DanPriTla2025Test, public ::testing::WithParamInterface<NazovCase> {};

TEST_P(DanPriTla2025NazovTest, NameInLinesOf37AndHouseNumber)
{
    const NazovCase& c = GetParam();
    // The letters run from a to z and start again, so a character lost, doubled or moved at a line
    // break changes the joined text, which a name of equal letters would hide.
    QString nazov;
    for (int i = 0; i < c.dlzka; ++i)
        nazov += QChar(u'a' + i % 26);
    // The settings have to be written before the form opens, since it reads them while opening.
    // Here only the second part of the house number varies; the first part is the 1540 seen in the
    // expected values.
    organizacia(nazov, QString::fromLatin1(c.orientacne));
    auto form = otvorit();
    const QStringList riadky = {form->Edit_ObchMeno01->text(), form->Edit_ObchMeno02->text(),
                                form->Edit_ObchMeno03->text()};
    // 111 is 3 x 37, the room of the three lines. Anything past it is cut without a message: a
    // name of 120 characters loses its last 9.
    EXPECT_EQ(riadky.join(QString()), nazov.left(111));
    // The joined text alone would also match a wrong split, so the length of each line is checked
    // too. For 80 characters they are 37, 37 and 6.
    EXPECT_EQ((QList<int>{int(riadky[0].size()), int(riadky[1].size()), int(riadky[2].size())}), c.riadky);
    EXPECT_EQ(form->Edit_Cislo->text(), QString::fromLatin1(c.cislo));
}

// The house number of the settings: a part that is not there goes with its
// separator.
TEST_F(DanPriTla2025Test, HouseNumberOfTheSettings)
{
    // A null QVariant stands for a first part that is not set, an empty string for a missing
    // second part. The slash appears just when both are there: 1540 and 12 give 1540/12, while
    // either one alone stands without it.
    const struct {
        QVariant supisne;
        const char* orientacne;
        const char* cislo;
    } cases[] = {{1540, "12", "1540/12"}, {1540, "", "1540"}, {QVariant(), "12", "12"}, {QVariant(), "", ""}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.cislo);
        organizacia(QStringLiteral("Firma s.r.o."), QString::fromLatin1(k.orientacne), k.supisne);
        auto form = otvorit();
        EXPECT_EQ(form->Edit_Cislo->text(), QString::fromLatin1(k.cislo));
        // Closing writes the INI file, and the next opening fills empty edits from it. The form is
        // therefore closed first and the file removed after, or a value of one case could turn up
        // in the next where the settings give none.
        form->close();
        QFile::remove(TFDanPriTla2025::iniFileName());
    }
}

// The lengths sit around the borders: 37 just fills the first line, 40 puts 3 characters on the
// second, 80 reaches the third and 120 overflows all of them.
INSTANTIATE_TEST_SUITE_P(Cases, DanPriTla2025NazovTest,
                         ::testing::Values(NazovCase{"Of37", 37, "12", {37, 0, 0}, "1540/12"},
                                           NazovCase{"Of40", 40, "", {37, 3, 0}, "1540"},
                                           NazovCase{"Of80", 80, "12", {37, 37, 6}, "1540/12"},
                                           NazovCase{"Of120", 120, "", {37, 37, 37}, "1540"}));

// The input limits hold for typing; a longer street of the basic parameters
// is shown whole, and only typing more is refused.
TEST_F(DanPriTla2025Test, ALongerStreetOfTheBasicParametersStaysWhole)
{
    // This street has 40 characters, against the 28 that the edit accepts from the keyboard.
    const QString ulica = QStringLiteral("Námestie Slovenského národného povstania");
    organizacia(QStringLiteral("Firma"), QString());
    DM_AdsMaster().saveZakladParam({{QStringLiteral("Ulica"), ulica}});
    auto form = otvorit();
    EXPECT_EQ(form->Edit_Ulica->text(), ulica);
    // validate() takes its text and cursor position by non-const reference, so both need variables
    // of their own.
    QString more = ulica + QLatin1Char('x');
    int pos = int(more.size());
    // With one more character the text has 41 and is refused, although the 40 already shown are
    // above the limit as well.
    EXPECT_EQ(form->Edit_Ulica->validator()->validate(more, pos), QValidator::Invalid);
    // Cutting the long street back has to stay possible, or the user could not correct it. Ten
    // characters are under the limit and pass.
    QString shorter = ulica.left(10);
    pos = int(shorter.size());
    EXPECT_EQ(form->Edit_Ulica->validator()->validate(shorter, pos), QValidator::Acceptable);
}

// ---- the period boxes ------------------------------------------------------------------

struct ObdobieCase {
    const char* name;
    int rok;
    // The choices are made in this order on one open form. The order matters, because choosing in
    // one box changes the other.
    QList<QPair<bool, const char*>> volby; // (month box?, item chosen)
    const char* mesiac;
    const char* stvrtrok;
    // The default lets the cases without a question leave this member out.
    bool otazka = false; // a period of the earlier layout: offered there, declined
};

void PrintTo(const ObdobieCase& c, std::ostream* os) { *os << c.name; }

// Checks the rule that the month and the quarter exclude each other and that one of them always
// remains after a choice.
class DanPriTla2025ObdobieTest : public DanPriTla2025Test, public ::testing::WithParamInterface<ObdobieCase> {};

TEST_P(DanPriTla2025ObdobieTest, ExactlyOneOfMonthAndQuarter)
{
    const ObdobieCase& c = GetParam();
    // The year is set before the form is created, because it decides which periods the form
    // accepts and what it falls back to.
    CGlobalVar::instance().setUctovanyRok(QString::number(c.rok));
    auto form = otvorit();
    if (c.otazka)
        db.messages().service().pushAnswer(ui::Answer::No);
    // The answer has to be queued before this loop, since the question is asked while the choice
    // is being made. Answering No keeps this form and moves the boxes to a period that it covers.
    for (const auto& [mesiac, polozka] : c.volby)
        zvolit(mesiac ? form->ComboBox_ZdaObdMes : form->ComboBox_ZdaObdStvRok, QString::fromLatin1(polozka));
    EXPECT_EQ(form->ComboBox_ZdaObdMes->currentText(), QString::fromLatin1(c.mesiac));
    EXPECT_EQ(form->ComboBox_ZdaObdStvRok->currentText(), QString::fromLatin1(c.stvrtrok));
    EXPECT_EQ(druhy().contains(QStringLiteral("question")), c.otazka);
    // No answer may be left over. A remaining one would mean that the expected question was not
    // asked.
    EXPECT_EQ(db.messages().service().pendingAnswers(), 0);
    // Declining the offer must leave no request for the other form behind.
    EXPECT_FALSE(form->inyFormular().ziadany);
    EXPECT_TRUE(chyby().isEmpty());
}

// For 2025 the form falls back to July or the third quarter, for 2026 to January or the first.
// With 2025, quarter 3 clears the month, and clearing the quarter then brings month 07 back. Month
// 03 of 2025 asks, is declined and becomes 07, while 03 of 2026 is taken at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, DanPriTla2025ObdobieTest,
    ::testing::Values(ObdobieCase{"Y2025MonthBeforeJuly", 2025, {{true, "03"}}, "07", "", true},
                      ObdobieCase{"Y2025LaterMonth", 2025, {{false, "3"}, {true, "09"}}, "09", ""},
                      ObdobieCase{"Y2025FirstQuarter", 2025, {{false, "1"}}, "", "3", true},
                      ObdobieCase{"Y2025SecondQuarter", 2025, {{false, "2"}}, "", "3", true},
                      ObdobieCase{"Y2025NoQuarter", 2025, {{false, "3"}, {false, ""}}, "07", ""},
                      ObdobieCase{"Y2025NoMonth", 2025, {{true, ""}}, "", "3"},
                      ObdobieCase{"Y2026NoMonth", 2026, {{true, ""}}, "", "1"},
                      ObdobieCase{"Y2026NoQuarter", 2026, {{false, "3"}, {false, ""}}, "01", ""},
                      ObdobieCase{"Y2026Month", 2026, {{true, "03"}}, "03", ""},
                      ObdobieCase{"Y2026FirstQuarter", 2026, {{false, "1"}}, "", "1"}));

// The bounds go to the comparison print as FROM and TO.
struct HraniceCase {
    // Just one of mesiac and stvrtrok is filled in a case; the other stays an empty string and
    // tells the test which box to use.
    const char* name;
    const char* mesiac;
    const char* stvrtrok;
    const char* od;
    // The first day after the period, not its last day: July gives 01.08.
    const char* po;
};

void PrintTo(const HraniceCase& c, std::ostream* os) { *os << c.name; }

class DanPriTla2025HraniceTest : public DanPriTla2025Test, public ::testing::WithParamInterface<HraniceCase> {};

TEST_P(DanPriTla2025HraniceTest, ComparisonPrintGetsThePeriodBounds)
{
    const HraniceCase& c = GetParam();
    QList<QStringList> volania;
    ui::FormOpeners& openers = ui::FormOpeners::instance();
    // This opener stands in for the print dialog and records its arguments. It holds a reference
    // to the local list, so it must not be called once the test has ended.
    openers.set(QStringLiteral("TFTlacoveZostavy"), [&volania](QWidget*, const QStringList& args) {
        volania << args;
        return ui::FormResult();
    });
    openers.set(QStringLiteral("tlac:DanPriznanieVedlaDanNaVstupe"),
                [](QWidget*, const QStringList&) { return ui::FormResult(); });
    // The openers are registered before the form opens, as the menu item is expected to be enabled
    // right away.
    auto form = otvorit();
    QAction* tlac = form->findChild<QAction*>(QStringLiteral("lacPorovnanieDPHnavstupe1"));
    ASSERT_TRUE(tlac);
    EXPECT_TRUE(tlac->isEnabled());
    // The comparison prints whatever the header holds.
    form->Edit_DPID->clear();
    // The first character of an empty C string is zero, so this asks whether the case names a
    // quarter.
    if (*c.stvrtrok)
        zvolit(form->ComboBox_ZdaObdStvRok, QString::fromLatin1(c.stvrtrok));
    else
        zvolit(form->ComboBox_ZdaObdMes, QString::fromLatin1(c.mesiac));
    tlac->trigger();
    // Guards the index below: without exactly one call there would be no recorded arguments to
    // compare.
    ASSERT_EQ(volania.size(), 1);
    // The empty third argument has to stay in its place, because the bounds are passed by position
    // as the fourth and fifth.
    EXPECT_EQ(volania[0], (QStringList{QStringLiteral("DanPriznanieVedlaDanNaVstupe"),
                                       QStringLiteral("Kontrola Daňové priznanie s DPH na vstupe"), QString(),
                                       QString::fromLatin1(c.od), QString::fromLatin1(c.po)}));
    EXPECT_TRUE(chyby().isEmpty());

    // Without the print dialog the item is off.
    openers.remove(QStringLiteral("TFTlacoveZostavy"));
    // The form is neither reopened nor refreshed here, so the state of the item has to follow the
    // registration of the opener while the form is open.
    EXPECT_FALSE(tlac->isEnabled());
}

// December and the fourth quarter both end at 01.01.2027, which catches an upper bound that raises
// the month without carrying into the year.
INSTANTIATE_TEST_SUITE_P(Cases, DanPriTla2025HraniceTest,
                         ::testing::Values(HraniceCase{"July", "07", "", "01.07.2026", "01.08.2026"},
                                           HraniceCase{"December", "12", "", "01.12.2026", "01.01.2027"},
                                           HraniceCase{"FourthQuarter", "", "4", "01.10.2026", "01.01.2027"}));

// ---- the INI file ------------------------------------------------------------------------

TEST_F(DanPriTla2025Test, IniKeepsTheHeaderAndTheLastTickedKindOfReturn)
{
    {
        // The inner block destroys this form before the next one opens, so nothing but the INI
        // file can carry the values over.
        auto form = otvorit();
        form->Edit_TelCislo->setText(QStringLiteral("0905123456"));
        form->Edit_DanUradMeno->setText(QStringLiteral("Nitra"));
        form->CheckBox_DrPrOprav->click();
        EXPECT_FALSE(form->CheckBox_DrPrRiad->isChecked());
        // The menu item closes the form, and the closing is what writes the file read in the next
        // block.
        form->findChild<QAction*>(QStringLiteral("Koniec1"))->trigger();
        EXPECT_FALSE(form->isVisible());
    }
    {
        const ini::IniFile ini = iniSubor();
        EXPECT_EQ(ini.readString("Telefon", "TelCislo"), QStringLiteral("0905123456"));
        // The ticked box is stored as its position in the group, so the second kind of return
        // gives 2, and the first box of the kind of filer gives 1. The single box of DrPr3 is
        // stored as the word True or False instead.
        EXPECT_EQ(ini.readString("DrPr", "DrPr"), QStringLiteral("2"));
        EXPECT_EQ(ini.readString("DrPr2", "DrPr2"), QStringLiteral("1"));
        EXPECT_EQ(ini.readString("DrPr3", "DrPr3"), QStringLiteral("False"));
        EXPECT_EQ(ini.readString("ObchMeno", "ObchMeno01"), QStringLiteral("Firma s.r.o."));
    }
    {
        // The next opening: empty edits come from the file; the group with
        // nothing ticked keeps its value there.
        auto form = otvorit();
        EXPECT_EQ(form->Edit_TelCislo->text(), QStringLiteral("0905123456"));
        EXPECT_EQ(form->Edit_DanUradMeno->text(), QStringLiteral("Nitra"));
        EXPECT_TRUE(form->CheckBox_DrPrOprav->isChecked());
        // A second click on the ticked box leaves the group with nothing ticked. That state has no
        // number of its own.
        form->CheckBox_DrPrOprav->click();
        EXPECT_FALSE(form->CheckBox_DrPrRiad->isChecked() || form->CheckBox_DrPrOprav->isChecked()
                     || form->CheckBox_DrPrDodatoc->isChecked());
        form->close();
    }
    // Closing with an empty group must not overwrite the stored 2. The next opening therefore
    // ticks the same box again and not the default one.
    EXPECT_EQ(iniSubor().readString("DrPr", "DrPr"), QStringLiteral("2"));
    auto form = otvorit();
    EXPECT_TRUE(form->CheckBox_DrPrOprav->isChecked());
}

TEST_F(DanPriTla2025Test, ExecModalRunsTheFormAndItsCloseKeepsTheEntries)
{
    // Made directly and not by otvorit(), because execModal() has to do the showing itself.
    TFDanPriTla2025 form;
    bool activated = false;
    // The answer is set up beforehand because execModal() blocks until the dialog closes; the
    // lambda runs while that call is still waiting.
    testsupport::answerDialog([&activated](QDialog& dialog) {
        testsupport::showActive(&dialog);
        // The activation arrives as an event, so it has to be processed before isFormActivated()
        // can tell anything.
        QCoreApplication::processEvents();
        auto& f = static_cast<TFDanPriTla2025&>(dialog);
        activated = f.isFormActivated();
        f.Edit_Email->setText(QStringLiteral("dph@firma.sk"));
        f.findChild<QAction*>(QStringLiteral("Koniec1"))->trigger();
    });
    // The menu item ends the dialog as Rejected, yet the entries are stored. The result must not
    // be read as a sign that the changes were dropped.
    EXPECT_EQ(form.execModal(), QDialog::Rejected);
    EXPECT_TRUE(activated);
    EXPECT_EQ(iniSubor().readString("Email", "Email"), QStringLiteral("dph@firma.sk"));
    EXPECT_TRUE(druhy().contains(QStringLiteral("TFDanPriTla2025")));
}

TEST_F(DanPriTla2025Test, EditsFilledFromTheBasicParametersKeepTheirValues)
{
    {
        // The block ends the writer's life before the form opens and reads the same file.
        ini::IniFile ini(TFDanPriTla2025::iniFileName());
        ini.writeString("Obec", "Obec", "Trnava");
        ini.writeString("ObchMeno", "ObchMeno01", "Iná firma");
        ini.writeString("OprOsobEmail", "OprOsobEmail", "a@b.sk");
    }
    auto form = otvorit();
    // The order of the sources: the basic parameters win, and the file fills just what they leave
    // empty. Trnava and the other firm name lose, while the e-mail, which the settings don't give,
    // comes through.
    EXPECT_EQ(form->Edit_Obec->text(), QStringLiteral("Bratislava"));
    EXPECT_EQ(form->Edit_ObchMeno01->text(), QStringLiteral("Firma s.r.o."));
    EXPECT_EQ(form->Edit_OprOsobEmail->text(), QStringLiteral("a@b.sk"));
}

struct SkupinaCase {
    const char* name;
    // An empty string here means that the key is not written to the file at all, which differs
    // from a key with an empty value.
    const char* drPr2;
    const char* drPr3;
    // In the order of the stored number: value 4 ticks the fourth box, index 3 of this list.
    QList<bool> platitel; // the six boxes of the kind of filer
    bool bezPovinnosti;
};

void PrintTo(const SkupinaCase& c, std::ostream* os) { *os << c.name; }

class DanPriTla2025SkupinaTest : public DanPriTla2025Test, public ::testing::WithParamInterface<SkupinaCase> {};

TEST_P(DanPriTla2025SkupinaTest, IniValuesOfTheKindOfFiler)
{
    const SkupinaCase& c = GetParam();
    {
        ini::IniFile ini(TFDanPriTla2025::iniFileName());
        if (*c.drPr2)
            ini.writeString("DrPr2", "DrPr2", QString::fromLatin1(c.drPr2));
        if (*c.drPr3)
            ini.writeString("DrPr3", "DrPr3", QString::fromLatin1(c.drPr3));
    }
    auto form = otvorit();
    QList<bool> platitel;
    // The order of the boxes must match the lists in the cases. Inside the loop c is a check box
    // and hides the case; after the loop it means the case again.
    for (QCheckBox* c : {form->CheckBox_PlatPridHod, form->CheckBox_InaOsob, form->CheckBox_PovPod,
                         form->CheckBox_zdanosobOdpDane, form->CheckBox_DanZastDovozTovar,
                         form->CheckBox_DanZastaaDovozTovar})
        platitel << c->isChecked();
    EXPECT_EQ(platitel, c.platitel);
    EXPECT_EQ(form->CheckBox_BezPovinnNarokOdpDan->isChecked(), c.bezPovinnosti);
    form->close();
    // Closing writes the flag as a word even when the file had no such key before.
    EXPECT_EQ(iniSubor().readString("DrPr3", "DrPr3"),
              c.bezPovinnosti ? QStringLiteral("True") : QStringLiteral("False"));
}

// A stored 9 has no box, as there are six, and is treated like a missing value: the first box
// stays ticked.
INSTANTIATE_TEST_SUITE_P(
    Cases, DanPriTla2025SkupinaTest,
    ::testing::Values(SkupinaCase{"Four", "4", "True", {false, false, false, true, false, false}, true},
                      SkupinaCase{"Nine", "9", "False", {true, false, false, false, false, false}, false},
                      SkupinaCase{"Missing", "", "", {true, false, false, false, false, false}, false}));

// ---- check boxes -------------------------------------------------------------------------

TEST_F(DanPriTla2025Test, CheckBoxGroupsFollowTheUsersClicksOnly)
{
    // Riad and PlatPridHod are ticked from the opening on, and the steps below build on that state
    // and on each other.
    auto form = otvorit();
    // Ticked by the program: the group is left alone.
    form->CheckBox_DrPrDodatoc->setChecked(true);
    // setChecked() emits toggled but not clicked. The exclusion hangs on the user's click, so here
    // two boxes of one group are ticked at once, which lets filling the form tick boxes without
    // clearing others.
    EXPECT_TRUE(form->CheckBox_DrPrRiad->isChecked());
    form->CheckBox_InaOsob->setChecked(true);
    EXPECT_TRUE(form->CheckBox_PlatPridHod->isChecked());

    // Both Riad and Dodatoc are ticked at this point, so the click has to clear every other box of
    // the group, not just one.
    form->CheckBox_DrPrOprav->click();
    EXPECT_FALSE(form->CheckBox_DrPrRiad->isChecked() || form->CheckBox_DrPrDodatoc->isChecked());
    form->CheckBox_PovPod->click();
    EXPECT_FALSE(form->CheckBox_PlatPridHod->isChecked() || form->CheckBox_InaOsob->isChecked());
    form->CheckBox_PovPod->click(); // the others may be cleared
    EXPECT_FALSE(form->CheckBox_PovPod->isChecked());
    // The first click ticks the box. The second would clear it, but must be undone, whereas PovPod
    // above could be cleared.
    form->CheckBox_PlatPridHod->click();
    form->CheckBox_PlatPridHod->click(); // but not the VAT payer's
    EXPECT_TRUE(form->CheckBox_PlatPridHod->isChecked());
}

// ---- typing, keys and leaving ---------------------------------------------------------------

struct KlavesCase {
    const char* name;
    const char* edit;
    const char* text;
    bool oznaceny; // the whole text selected, as on entering
    // A single typed character, sent to the edit as key input and not set by setText(), which
    // would go past the filter.
    const char* znak;
    const char* vysledok;
};

void PrintTo(const KlavesCase& c, std::ostream* os) { *os << c.name; }

// Checks that a typed character is judged together with the whole present text, even when that
// text is selected and would be replaced.
class DanPriTla2025KlavesTest : public DanPriTla2025Test, public ::testing::WithParamInterface<KlavesCase> {};

TEST_P(DanPriTla2025KlavesTest, TheWholeTextWithTheCharacterDecides)
{
    const KlavesCase& c = GetParam();
    auto form = otvorit();
    QLineEdit* e = form->edit(QString::fromLatin1(c.edit));
    ASSERT_TRUE(e);
    // setCurrentWidget() needs the page itself, which is four parents above the edit. Another
    // nesting of the page's widgets would break this chain. The page has to be shown, since an
    // edit on a hidden page can't take the focus.
    form->PageControl1->setCurrentWidget(e->parentWidget()->parentWidget()->parentWidget()->parentWidget());
    e->setText(QString::fromLatin1(c.text));
    e->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // Done after the focus has settled, because entering an edit may change the selection.
    // end(false) drops any selection and puts the cursor behind the last character.
    if (c.oznaceny)
        e->selectAll();
    else
        e->end(false);
    napisat(e, QString::fromLatin1(c.znak));
    EXPECT_EQ(e->text(), QString::fromLatin1(c.vysledok));
}

// On a selected 0.00 a minus or a point is refused, since 0.00 already has its point and a minus
// can't follow digits, though either could start a new number. A digit passes and then replaces
// the selection, leaving 7. Whoever wants a negative amount there has to empty the edit first.
INSTANTIATE_TEST_SUITE_P(
    Cases, DanPriTla2025KlavesTest,
    ::testing::Values(KlavesCase{"CommaRefused", "Edit_r01", "12", false, ",", "12"},
                      KlavesCase{"MinusIntoEmpty", "Edit_r01", "", false, "-", "-"},
                      KlavesCase{"PointAfterDigits", "Edit_r05", "12", false, ".", "12."},
                      KlavesCase{"MinusOnSelectedZero", "Edit_r01", "0.00", true, "-", "0.00"},
                      KlavesCase{"PointOnSelectedZero", "Edit_r33", "0.00", true, ".", "0.00"},
                      KlavesCase{"DigitReplacesSelection", "Edit_r01", "0.00", true, "7", "7"},
                      KlavesCase{"LetterRefused", "Edit_r24", "", false, "a", ""},
                      KlavesCase{"LetterIntoDpid", "Edit_DPID", "12", false, "a", "12"},
                      KlavesCase{"DigitIntoDic", "Edit_DIC", "12", false, "3", "123"},
                      KlavesCase{"AnyIntoStreet", "Edit_Ulica", "", false, "a", "a"}));

struct OpustenieCase {
    const char* name;
    const char* text;
    const char* vysledok;
};

void PrintTo(const OpustenieCase& c, std::ostream* os) { *os << c.name; }

class DanPriTla2025OpustenieTest : public DanPriTla2025Test, public ::testing::WithParamInterface<OpustenieCase> {};

TEST_P(DanPriTla2025OpustenieTest, AnAmountLeftIsWrittenWithTwoDecimals)
{
    const OpustenieCase& c = GetParam();
    auto form = otvorit();
    // The amount rows are on this page, and the edit must be visible to get the focus and then
    // lose it.
    form->PageControl1->setCurrentIndex(1);
    // The text is put in, and then the focus moves on to r06. That move is what starts the
    // formatting.
    testsupport::leaveEdit(form->edit("Edit_r05"), QString::fromLatin1(c.text), form->edit("Edit_r06"));
    EXPECT_EQ(form->edit("Edit_r05")->text(), QString::fromLatin1(c.vysledok));
    EXPECT_TRUE(chyby().isEmpty());
}

// What is not a number, such as a lone minus or letters, becomes 0.00 without a message. A third
// decimal is rounded, so 2.345 gives 2.35, and the sign is kept.
INSTANTIATE_TEST_SUITE_P(Cases, DanPriTla2025OpustenieTest,
                         ::testing::Values(OpustenieCase{"TrailingPoint", "15.", "15.00"},
                                           OpustenieCase{"LoneMinus", "-", "0.00"},
                                           OpustenieCase{"Letters", "abc", "0.00"},
                                           OpustenieCase{"Negative", "-7.5", "-7.50"},
                                           OpustenieCase{"HalfCent", "2.345", "2.35"}));

TEST_F(DanPriTla2025Test, AmountsAreFormattedAsTheyChangeOnlyBeforeTheFirstActivation)
{
    // The form is created but not shown, so it is in the state in which it gets its first values.
    TFDanPriTla2025 form;
    form.edit("Edit_r07")->setText(QStringLiteral("12"));
    EXPECT_EQ(form.edit("Edit_r07")->text(), QStringLiteral("12.00"));
    form.edit("Edit_r07")->setText(QStringLiteral("x"));
    EXPECT_EQ(form.edit("Edit_r07")->text(), QStringLiteral("0.00"));
    // The first activation is the turning point: from then on a change leaves the text as it is,
    // so typing is not disturbed, and the formatting waits until the edit is left.
    testsupport::showActive(&form);
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.isFormActivated());
    form.edit("Edit_r07")->setText(QStringLiteral("12"));
    EXPECT_EQ(form.edit("Edit_r07")->text(), QStringLiteral("12"));
}

struct PravidloCase {
    const char* name;
    const char* edit;
    const char* text;
    // The label of the edit as it stands in the error message, including its trailing colon and
    // space.
    const char* label; // empty: the rule passes
    const char* potom; // the text after leaving
};

void PrintTo(const PravidloCase& c, std::ostream* os) { *os << c.name; }

class DanPriTla2025PravidloTest : public DanPriTla2025Test, public ::testing::WithParamInterface<PravidloCase> {};

TEST_P(DanPriTla2025PravidloTest, LeavingAHeaderEditRunsItsRule)
{
    const PravidloCase& c = GetParam();
    auto form = otvorit();
    // Drops whatever was shown during the opening, so that the errors counted below come from this
    // leave alone.
    db.takeShown();
    auto* e = form->edit(QString::fromLatin1(c.edit));
    ASSERT_TRUE(e);
    // Edit_TelCislo is just a place to go to. After a failed rule the focus must not stay there.
    testsupport::leaveEdit(e, QString::fromLatin1(c.text), form->Edit_TelCislo);
    EXPECT_EQ(e->text(), QString::fromLatin1(c.potom));
    if (*c.label) {
        // The labels have accented letters, so they are read as UTF-8, unlike the plain ASCII
        // names of the edits. One failing rule gives one message, marks the edit and brings the
        // focus back to it.
        EXPECT_EQ(chyby(), QStringList{chybaPravidla(QString::fromUtf8(c.label))});
        EXPECT_EQ(e->state(), ui::FieldEdit::State::Failed);
        EXPECT_EQ(QApplication::focusWidget(), e);
    } else {
        EXPECT_TRUE(chyby().isEmpty());
        EXPECT_EQ(e->state(), ui::FieldEdit::State::Normal);
    }
}

// The date rule pads a short day, so 5 becomes 05 and passes. A year of two digits is not
// completed: 26 fails and stays as typed. An empty DIČ passes because the opening ticks the VAT
// payer.
INSTANTIATE_TEST_SUITE_P(
    Cases, DanPriTla2025PravidloTest,
    ::testing::Values(PravidloCase{"EmptyDpid", "Edit_DPID", "", "Idennt. čislo: ", ""},
                      PravidloCase{"EmptyDicNotRequired", "Edit_DIC", "", "", ""},
                      PravidloCase{"EmptyNumber", "Edit_Cislo", "", "Číslo: ", ""},
                      PravidloCase{"EmptyPostcode", "Edit_Psc", "", "PSČ: ", ""},
                      PravidloCase{"EmptyTown", "Edit_Obec", "", "Obec: ", ""},
                      PravidloCase{"ShortDay", "Edit_DtDen", "5", "", "05"},
                      PravidloCase{"EmptyMonth", "Edit_DtMes", "", "Dátum: ", ""},
                      PravidloCase{"TwoDigitYear", "Edit_DtRok", "26", "Rok: ", "26"},
                      PravidloCase{"NoRuleForStreet", "Edit_Ulica", "", "", ""}));

TEST_F(DanPriTla2025Test, DicIsRequiredOnlyForATaxablePerson)
{
    auto form = otvorit();
    // A real click is needed, since just that clears the VAT payer's box. The rule looks at the
    // ticked kind of filer when the edit is left, so the same empty DIČ that passes for a payer
    // now fails.
    form->CheckBox_zdanosobOdpDane->click();
    db.takeShown();
    testsupport::leaveEdit(form->Edit_DIC, QString(), form->Edit_TelCislo);
    EXPECT_EQ(chyby(), QStringList{chybaPravidla(QStringLiteral("DIČ/Rod. číslo: "))});
}

TEST_F(DanPriTla2025Test, NameRulePassesWithAnyLineAndMarksAllThreeWhenItFails)
{
    auto form = otvorit();
    db.takeShown();
    form->Edit_ObchMeno01->clear();
    form->Edit_ObchMeno02->clear();
    // The first two lines are empty and the third has text: one filled line is enough, whichever
    // it is.
    testsupport::leaveEdit(form->Edit_ObchMeno03, QStringLiteral("0123456789"), form->Edit_Ulica);
    EXPECT_TRUE(chyby().isEmpty());

    // Leaving for another line of the same name still runs the rule, and gives a single message
    // for the three lines.
    testsupport::leaveEdit(form->Edit_ObchMeno03, QString(), form->Edit_ObchMeno02);
    EXPECT_EQ(chyby(), QStringList{chybaPravidla(
                           QStringLiteral("'Názov alebo obch. meno právnickej osoby alebo \n\rmeno a priezvisko "
                                          "fyzickej osoby' "))});
    for (ui::FieldEdit* e : {form->Edit_ObchMeno01, form->Edit_ObchMeno02, form->Edit_ObchMeno03})
        EXPECT_EQ(e->state(), ui::FieldEdit::State::Failed) << e->objectName().toStdString();
    // The focus goes to the first line, not to the third one that was left.
    EXPECT_EQ(QApplication::focusWidget(), form->Edit_ObchMeno01);
}

TEST_F(DanPriTla2025Test, EscapeLeavesAnEditUncheckedWalksBackAndClosesAtTheTabs)
{
    auto form = otvorit();
    db.takeShown();
    // An empty DPID would fail its rule on an ordinary leave, so the silence after Escape shows
    // that the rule was skipped.
    form->Edit_DPID->clear();
    form->Edit_DPID->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    testsupport::pressKey(form->Edit_DPID, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(form->Edit_DPID->state(), ui::FieldEdit::State::Normal);
    // Escape goes back to the control before the edit, here the tab bar, and does not close the
    // form yet.
    EXPECT_EQ(QApplication::focusWidget(), form->PageControl1->tabBar());
    EXPECT_TRUE(form->isVisible());

    // The next leave of the edit runs its rule again.
    testsupport::leaveEdit(form->Edit_DPID, QString(), form->Edit_TelCislo);
    // The skipping holds for one leave. If it stayed on, later errors in this edit would pass
    // unseen.
    EXPECT_EQ(chyby(), QStringList{chybaPravidla(QStringLiteral("Idennt. čislo: "))});

    // With the focus on the tabs there is nothing further back, so the same key now closes the
    // form.
    form->PageControl1->tabBar()->setFocus(Qt::MouseFocusReason);
    testsupport::pressKey(form->PageControl1->tabBar(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(DanPriTla2025Test, EnterAndArrowsMoveBetweenControls)
{
    auto form = otvorit();
    // The edits passed here hold values from the settings, so their leave rules succeed and don't
    // pull the focus back.
    form->Edit_Ulica->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    testsupport::pressKey(form->Edit_Ulica, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->Edit_Cislo);
    testsupport::pressKey(form->Edit_Cislo, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), form->Edit_Psc);
    testsupport::pressKey(form->Edit_Psc, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), form->Edit_Cislo);
}

// ---- tax office ------------------------------------------------------------------------------

TEST_F(DanPriTla2025Test, TaxOfficePickerFillsThePlace)
{
    // The table is emptied first, so the picker offers exactly the two offices inserted below.
    db.exec(QStringLiteral("DELETE FROM tbDanUrad"));
    db.exec(QStringLiteral("INSERT INTO tbDanUrad (ID, Nazov, Ulica, PSC, Miesto) VALUES"
                           " (1, 'Daňový úrad Trnava', 'Hlboká 8', '91765', 'Trnava'),"
                           " (2, 'Daňový úrad Nitra', 'Damborského 5', '94901', 'Nitra')"));
    CGlobalVar::instance().setLastIDTbZoznamDanUrad();
    auto form = otvorit();
    QStringList log;
    // The reply is prepared before the click, because the click opens a picker and waits for it.
    // The log proves that it was opened once.
    testsupport::answerListPicker(QStringLiteral("Miesto"), QStringLiteral("Nitra"), &log);
    form->BitBtn_DanUrad->click();
    EXPECT_EQ(log.size(), 1);
    EXPECT_EQ(form->Edit_DanUradMeno->text(), QStringLiteral("Nitra"));

    // Closed without a pick: the place stays.
    testsupport::answerListPicker(QStringLiteral("Miesto"), QVariant());
    form->BitBtn_DanUrad->click();
    EXPECT_EQ(form->Edit_DanUradMeno->text(), QStringLiteral("Nitra"));
}

// ---- page images ----------------------------------------------------------------------------

struct ObrazokCase {
    const char* name;
    int rok;
    int mesiac;
    const char* rokObrazkov;
};

void PrintTo(const ObrazokCase& c, std::ostream* os) { *os << c.name; }

class DanPriTla2025ObrazokTest : public DanPriTla2025Test, public ::testing::WithParamInterface<ObrazokCase> {};

TEST_P(DanPriTla2025ObrazokTest, NewestImagesNotAfterTheYear)
{
    const ObrazokCase& c = GetParam();
    // The 2026 images get a colour of their own, so one pixel is enough to tell which year's page
    // is shown.
    obrazky(db.folder(), 2026, QColor(200, 40, 40));
    CGlobalVar::instance().setUctovanyRok(QString::number(c.rok));
    CGlobalVar::instance().setUctovanyMesiacID(c.mesiac);
    // The images are loaded while the form is constructed, so the year and month are set before
    // this line and the form need not be shown.
    TFDanPriTla2025 form;
    ASSERT_TRUE(form.imagesLoaded());
    EXPECT_EQ(form.imageYear(), QString::fromLatin1(c.rokObrazkov));
    const QImage expected(obrazokCesta(db.folder(), QString::fromLatin1(c.rokObrazkov).toInt(), 2));
    // imageYear() alone could name a year whose picture was not used, so the page's pixel is
    // compared with the file of that year.
    EXPECT_EQ(form.Image2->pixmap().toImage().pixel(500, 700), expected.pixel(500, 700));
}

// 2027 has no images and takes those of 2026. For 2025 the newer set is passed over, as it lies
// after the year, and the month makes no difference.
INSTANTIATE_TEST_SUITE_P(Cases, DanPriTla2025ObrazokTest,
                         ::testing::Values(ObrazokCase{"Y2026", 2026, 1, "2026"},
                                           ObrazokCase{"Y2027", 2027, 3, "2026"},
                                           ObrazokCase{"Y2025July", 2025, 7, "2025"},
                                           ObrazokCase{"Y2025June", 2025, 6, "2025"}));

TEST_F(DanPriTla2025Test, WithoutAllThreeImagesTheFormDoesNotOpen)
{
    // 2026 has its page-1 image only: that year is chosen, and its page 2 is missing.
    obrazky(db.folder(), 2026, Qt::white, {1, 3});
    TFDanPriTla2025 form;
    // A gap in the chosen year is not closed with pages of an older one, which would mix two
    // layouts in one form.
    EXPECT_FALSE(form.imagesLoaded());
    // The modal call returns at once without waiting for the user, so a caller sees the same
    // result as after a plain close.
    EXPECT_EQ(form.execModal(), QDialog::Rejected);
    EXPECT_FALSE(form.isFormActivated());
    const QList<ui::ShownMessage> shown = db.messages().shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, QStringLiteral("ErrorBox"));
    EXPECT_TRUE(shown[0].text.contains(obrazokCesta(db.folder(), 2026, 2))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral("xxx"))) << shown[0].text.toStdString();
    // A form that never opened has no entries to keep and must not create the file.
    EXPECT_FALSE(QFile::exists(TFDanPriTla2025::iniFileName()));
}

// ---- size and wheel ----------------------------------------------------------------------------

TEST_F(DanPriTla2025Test, PagesAreCentredOnAWideForm)
{
    TFDanPriTla2025 form;
    // The size can be set freely once the maximised state is taken off.
    form.setWindowState(Qt::WindowNoState);
    form.resize(1300, 900);
    form.FormResize();
    // Half of what is left beside the pages: (1300 - 1100) / 2 = 100. The height leaves 60 of the
    // 900 pixels, and CheckBox5 moves along from 190 to 290.
    EXPECT_EQ(form.PageControl1->geometry().x(), 100);
    EXPECT_EQ(form.PageControl1->width(), 1100);
    EXPECT_EQ(form.PageControl1->height(), 840);
    EXPECT_EQ(form.CheckBox5->x(), 290);
    form.resize(1000, 700);
    form.FormResize();
    // At 1000 pixels the same sum would give -50. The left edge stops at 0, so the start of the
    // pages remains reachable.
    EXPECT_EQ(form.PageControl1->geometry().x(), 0);
    EXPECT_EQ(form.CheckBox5->x(), 190);
}

TEST_F(DanPriTla2025Test, WheelScrollsTheActivePageByHundredPixels)
{
    auto form = otvorit();
    form->PageControl1->setCurrentIndex(2);
    QScrollBar* bar = form->ScrollBox_Str3->verticalScrollBar();
    // Makes sure that the bar has room for two steps; otherwise its end could produce the expected
    // value.
    ASSERT_GT(bar->maximum(), 200);
    const auto koliesko = [&](int delta) {
        // The event goes to an edit on the page and not to the scroll area, as it does when the
        // pointer rests over a field.
        QWidget* over = form->edit("Edit_r30");
        const QPointF at(5, 5);
        QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
    };
    koliesko(-120);
    koliesko(-120);
    EXPECT_EQ(bar->value(), 200);
    koliesko(120);
    EXPECT_EQ(bar->value(), 100);
    // One event with twice the usual delta is not taken as two steps: it moves nothing and the bar
    // stays at 100.
    koliesko(-240);
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(form->ScrollBox_Str1->verticalScrollBar()->value(), 0);
}

// ---- pages 2 and 3 ----------------------------------------------------------------------------

TEST_F(DanPriTla2025Test, ActivationFillsThePeriodsRowsAndLeavingARowRecomputes)
{
    // The base of 1000 goes to r01 and the tax of 230 to r02. The tax then runs on through r17 to
    // r32, so one invoice checks both the reading and the sums.
    faktura(1, QStringLiteral("2026-07-10"), QStringLiteral("01"), 1000, 230);
    faktura(2, QStringLiteral("2026-08-02"), QStringLiteral("01"), 500, 115); // another month
    auto form = otvorit();
    const auto r = [&form](const char* n) { return form->edit(QString::fromLatin1(n))->text(); };
    EXPECT_EQ(r("Edit_r01"), QStringLiteral("1000.00"));
    EXPECT_EQ(r("Edit_r02"), QStringLiteral("230.00"));
    EXPECT_EQ(r("Edit_r17"), QStringLiteral("230.00"));
    EXPECT_EQ(r("Edit_r32"), QStringLiteral("230.00"));
    EXPECT_EQ(r("Edit_r04"), QStringLiteral("0.00"));
    EXPECT_EQ(r("Edit_DPIDStr2"), QString::fromLatin1(kDic));
    EXPECT_EQ(r("Edit_DPIDStr3"), QString::fromLatin1(kDic));

    form->PageControl1->setCurrentIndex(1);
    // The sums are worked out when the row is left. With -50 in r02, r17 is -50; a negative result
    // goes to r33 without its sign and leaves r32 at zero.
    testsupport::leaveEdit(form->edit("Edit_r02"), QStringLiteral("-50"), form->edit("Edit_r01a"));
    EXPECT_EQ(r("Edit_r02"), QStringLiteral("-50.00"));
    EXPECT_EQ(r("Edit_r17"), QStringLiteral("-50.00"));
    EXPECT_EQ(r("Edit_r32"), QStringLiteral("0.00"));
    EXPECT_EQ(r("Edit_r33"), QStringLiteral("50.00"));
    EXPECT_EQ(r("Edit_r35"), QStringLiteral("0.00"));
    // Back to a positive tax: r32 takes the 100 and r33 has to return to zero. Without that reset
    // the return would show both a tax and a deduction.
    testsupport::leaveEdit(form->edit("Edit_r02"), QStringLiteral("100"), form->edit("Edit_r01a"));
    EXPECT_EQ(r("Edit_r17"), QStringLiteral("100.00"));
    EXPECT_EQ(r("Edit_r32"), QStringLiteral("100.00"));
    EXPECT_EQ(r("Edit_r33"), QStringLiteral("0.00"));
    EXPECT_EQ(r("Edit_r35"), QStringLiteral("100.00"));
    EXPECT_TRUE(chyby().isEmpty());
}

TEST_F(DanPriTla2025Test, WithoutAPeriodTheRowsAreZero)
{
    faktura(1, QStringLiteral("2026-07-10"), QStringLiteral("01"), 1000, 230);
    // Month 0 means that no month is open. It has to be set before the form opens, and it leaves
    // both period boxes empty, a state that choosing in the boxes doesn't lead to.
    CGlobalVar::instance().setUctovanyMesiacID(0);
    auto form = otvorit();
    EXPECT_EQ(form->ComboBox_ZdaObdMes->currentText(), QString());
    EXPECT_EQ(form->ComboBox_ZdaObdStvRok->currentText(), QString());
    // The invoice of July exists, but without a period no document belongs to the return, and that
    // is not an error.
    EXPECT_EQ(form->edit("Edit_r01")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(form->edit("Edit_r35")->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(chyby().isEmpty());
}

// No open month leaves the period empty: the VAT-type checks ask for one,
// once, before the print, the protocol and the export, instead of failing
// on a date that is none.
TEST_F(DanPriTla2025Test, WithoutAPeriodTheChecksAskForOne)
{
    prijata(1, 50, false, QStringLiteral("2026-07-10"), QStringLiteral("2026-07-10"), QStringLiteral("24"), 23, 0);
    CGlobalVar::instance().setUctovanyMesiacID(0);
    auto form = otvorit();
    // The tax office is filled in so that the header rules pass. With it empty, their message
    // would come before the one about the period.
    form->Edit_DanUradMeno->setText(QStringLiteral("Nitra"));
    db.takeShown();
    const QString chyba =
        QStringLiteral("ErrorBox: ") + dpdph::kChybaObdobia + QStringLiteral(" Kód riešenia:001");
    using Prikaz = void (TFDanPriTla2025::*)();
    // The handlers are called directly because the protocol's action is disabled without a print
    // dialog, and triggering a disabled action does nothing.
    for (const Prikaz prikaz : {&TFDanPriTla2025::ExportdoXML1Click, &TFDanPriTla2025::la1Click,
                                &TFDanPriTla2025::laprotokol1Click}) {
        (form.get()->*prikaz)();
        EXPECT_EQ(chyby(), QStringList{chyba});
    }
    EXPECT_FALSE(druhy().contains(QStringLiteral("TFDPDPHCreateXML")));
    for (const char* nazov : {"laZozahraniia1", "laTuzemsk1", "laBezDPH1"})
        EXPECT_FALSE(form->findChild<QAction*>(QString::fromLatin1(nazov))->isVisible()) << nazov;

    // A month chosen, the checks run over it and name the document.
    form->ComboBox_ZdaObdMes->setCurrentText(QStringLiteral("07"));
    // The period is read at the moment of the export, so choosing a month is enough and the form
    // need not be reopened.
    form->findChild<QAction*>(QStringLiteral("ExportdoXML1"))->trigger();
    EXPECT_EQ(chyby(), QStringList{QStringLiteral("ErrorBox: ") + CErrorText::instance().getErrorMsg(56)
                                   + QStringLiteral("!!!\nFaP P001: typ 24\nZoznam je v „Tlač-Tuzemské“.\n"
                                                    "Kód riešenia:056")});
}

TEST_F(DanPriTla2025Test, ChangedPeriodRefillsWhenPage2Or3IsShown)
{
    faktura(1, QStringLiteral("2026-07-10"), QStringLiteral("01"), 1000, 230);
    faktura(2, QStringLiteral("2026-08-02"), QStringLiteral("01"), 500, 115);
    auto form = otvorit();
    EXPECT_TRUE(form->Timer1->isActive());
    // The timer's handler is called by hand, so the test doesn't depend on waiting. With the
    // period unchanged it must not raise the flag.
    form->Timer1Timer();
    EXPECT_FALSE(form->isPeriodChanged());

    zvolit(form->ComboBox_ZdaObdMes, QStringLiteral("08"));
    // The handler finds that the chosen period differs from the filled one, raises the flag and
    // stops the timer. The reading itself is left to the page change.
    form->Timer1Timer();
    EXPECT_TRUE(form->isPeriodChanged());
    EXPECT_FALSE(form->Timer1->isActive());
    // Staying on page 1: nothing is read again.
    EXPECT_EQ(form->edit("Edit_r01")->text(), QStringLiteral("1000.00"));

    db.takeShown();
    form->PageControl1->setCurrentIndex(2);
    // The progress form is the one thing shown, which proves that the fill ran once and without an
    // error.
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("TFNacitajuUdaje: ")});
    EXPECT_EQ(form->edit("Edit_r01")->text(), QStringLiteral("500.00"));
    // After the fill the flag is down and the timer runs again, ready for the next change. If it
    // stayed stopped, a second change would go unnoticed.
    EXPECT_FALSE(form->isPeriodChanged());
    EXPECT_TRUE(form->Timer1->isActive());

    // The same period again: the next page change reads nothing.
    form->Timer1Timer();
    form->PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(db.takeShown().isEmpty());
}

TEST_F(DanPriTla2025Test, FailingFillClosesTheFormAndLeavesTheIniFile)
{
    // Without this table the fill of pages 2 and 3 fails, while the header can still be read.
    db.exec(QStringLiteral("DROP TABLE tbRozpisDPH"));
    auto form = otvorit();
    // Gives a close that was posted during the activation the chance to run before the form's
    // state is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->isFormActivated());
    const QStringList shown = chyby();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QLatin1String("error: "))) << shown[0].toStdString();
    // The half-filled form must not write its entries over those kept from an earlier run.
    EXPECT_FALSE(QFile::exists(TFDanPriTla2025::iniFileName()));
}

TEST_F(DanPriTla2025Test, FailingHeaderFillIsShownAndTheFormCloses)
{
    // With the connection gone, already the first step fails, the header from the basic
    // parameters. The message has to name the method where it happened.
    DM_AdsMaster().adsDisconnect();
    auto form = otvorit();
    EXPECT_FALSE(form->isVisible());
    const QStringList shown = chyby();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QLatin1String(" >>TFDanPriTla2025.fillTabSheet1"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QLatin1String("???"))) << shown[0].toStdString();
    EXPECT_FALSE(QFile::exists(TFDanPriTla2025::iniFileName()));
}

// ---- export ---------------------------------------------------------------------------------

class DanPriTla2025ExportTest : public DanPriTla2025Test {
protected:
    // The row of the return's table while the XML dialog is open.
    void odpovedatXml(QVariantMap& riadok, QStringList& log)
    {
        // The lambda runs later, while the export waits on its dialog. Both references must
        // therefore stay valid until the export has returned.
        testsupport::answerDialog([this, &riadok, &log](QDialog& dialog) {
            log << dialog.objectName();
            // The name has a changing part after its fixed start, so the table is looked up among
            // the temporary ones and not named outright.
            const QString table = db.value(QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type = 'table'"
                                                          " AND name LIKE '#danPriznanie%'"))
                                      .toString();
            // The name starts with #, which SQLite does not accept in a bare identifier, hence the
            // quotes.
            const QList<QVariantMap> rows =
                db.rows(QStringLiteral("SELECT * FROM temp.\"%1\"").arg(table));
            // With no row, or with several, the map is left as it was. Callers that pass an empty
            // map can thus tell that the table was wrong.
            if (rows.size() == 1)
                riadok = rows[0];
            // Closing the dialog lets the waiting export go on and return.
            dialog.reject();
        });
    }
};

TEST_F(DanPriTla2025ExportTest, AFailingHeaderRuleBlocksTheExport)
{
    auto form = otvorit();
    db.takeShown();
    // The tax office is still empty after the opening, so its rule is the one that stops the
    // export.
    form->findChild<QAction*>(QStringLiteral("ExportdoXML1"))->trigger();
    EXPECT_EQ(chyby(), QStringList{chybaPravidla(QStringLiteral("Daňový úrad: "))});
    EXPECT_FALSE(druhy().contains(QStringLiteral("TFDPDPHCreateXML")));
    // The place edit is read-only, so the focus goes to the button that opens the picker, where
    // the user can mend the error.
    EXPECT_EQ(QApplication::focusWidget(), form->BitBtn_DanUrad);

    // Run from another page, the rule leaves the focus where it is.
    form->PageControl1->setCurrentIndex(1);
    // The focus is put on a row of the shown page, to see that the failing rule neither takes it
    // nor switches the page.
    form->edit("Edit_r03")->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    form->findChild<QAction*>(QStringLiteral("ExportdoXML1"))->trigger();
    EXPECT_EQ(chyby(), QStringList{chybaPravidla(QStringLiteral("Daňový úrad: "))});
    EXPECT_EQ(QApplication::focusWidget(), form->edit("Edit_r03"));
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
}

TEST_F(DanPriTla2025ExportTest, TheReturnsRowGoesToTheXmlDialog)
{
    auto form = otvorit();
    form->Edit_DanUradMeno->setText(QStringLiteral("Nitra"));
    // Set without leaving the edit, so the export itself has to run the date rule for the day to
    // become 03 in the row.
    form->Edit_DtDen->setText(QStringLiteral("3"));
    form->edit("Edit_r01")->setText(QStringLiteral("1234.50"));
    form->findChild<QCheckBox*>(QStringLiteral("CheckBox_R33"))->setChecked(true);
    db.takeShown();
    QVariantMap riadok;
    QStringList log;
    // Has to come before the trigger, because the export doesn't return until its dialog is
    // closed.
    odpovedatXml(riadok, log);
    form->findChild<QAction*>(QStringLiteral("ExportdoXML1"))->trigger();
    EXPECT_EQ(log, QStringList{QStringLiteral("FDPDPHCreateXML")});
    EXPECT_TRUE(chyby().isEmpty());
    ASSERT_FALSE(riadok.isEmpty());
    // The row takes the amounts as text with a decimal comma, so 1234.50 of the form becomes
    // 1234,50.
    EXPECT_EQ(riadok["r01"].toString(), QStringLiteral("1234,50"));
    EXPECT_EQ(riadok["r02"].toString(), QStringLiteral("0,00"));
    EXPECT_EQ(riadok["ZdanObd"].toString(), QStringLiteral("07 / 2026"));
    EXPECT_EQ(riadok["ZdanDtMes"].toString(), QStringLiteral("07"));
    EXPECT_EQ(riadok["DPID"].toString(), QString::fromLatin1(kDic));
    EXPECT_EQ(riadok["DIC"].toString(), QString::fromLatin1(kDic));
    EXPECT_EQ(riadok["DPID3"].toString(), QString::fromLatin1(kDic));
    EXPECT_EQ(riadok["DanUradMeno"].toString(), QStringLiteral("Nitra"));
    // Street and house number are two edits on the form and one column here, joined by a space.
    EXPECT_EQ(riadok["UlicaCislo"].toString(), QStringLiteral("Hlavná 1540/12"));
    EXPECT_EQ(riadok["DtDen"].toString(), QStringLiteral("03")); // the date rule pads it
    EXPECT_TRUE(riadok["CheckBoxDrPrRiad"].toBool());
    EXPECT_FALSE(riadok["CheckBoxDrPrOprav"].toBool());
    EXPECT_TRUE(riadok["CheckBoxR33"].toBool());
    EXPECT_TRUE(riadok["TelPredCislo"].toString().isEmpty());
}

// The file of the organisation of the settings: its DIČ, its house number
// without a register number.
TEST_F(DanPriTla2025ExportTest, TheFileCarriesTheHeaderOfTheSettings)
{
    organizacia(QStringLiteral("Firma s.r.o."), QStringLiteral("12"), QVariant());
    auto form = otvorit();
    form->Edit_DanUradMeno->setText(QStringLiteral("Nitra"));
    db.takeShown();
    testsupport::answerDialog([](QDialog& dialog) {
        testsupport::showActive(&dialog);
        // Button2Click writes the file that is read below. The cast relies on this being the
        // dialog that the export opens.
        static_cast<TFDPDPHCreateXML&>(dialog).Button2Click();
    });
    form->findChild<QAction*>(QStringLiteral("ExportdoXML1"))->trigger();
    EXPECT_TRUE(chyby().isEmpty());
    const testsupport::XmlElement doc = testsupport::readXml(db.folder().filePath(QStringLiteral("dph.xml")));
    const testsupport::XmlElement* h = doc.child(QStringLiteral("hlavicka"));
    // The ASSERT keeps the lines below from reading through a null pointer when the element is
    // absent.
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->at(QStringLiteral("dic")), QString::fromLatin1(kDic));
    EXPECT_EQ(h->at(QStringLiteral("identifikacneCislo/cislo")), QString::fromLatin1(kDic));
    EXPECT_EQ(h->at(QStringLiteral("adresa/cislo")), QStringLiteral("12"));
}

TEST_F(DanPriTla2025ExportTest, AChangedPeriodIsFilledBeforeTheExport)
{
    faktura(1, QStringLiteral("2026-07-10"), QStringLiteral("01"), 1000, 230);
    faktura(2, QStringLiteral("2026-08-02"), QStringLiteral("01"), 500, 115);
    auto form = otvorit();
    form->Edit_DanUradMeno->setText(QStringLiteral("Nitra"));
    // No page is changed between this choice and the export, so the new fill can't come from a
    // page change; the export has to start it.
    zvolit(form->ComboBox_ZdaObdStvRok, QStringLiteral("3"));
    db.takeShown();
    // The answers are used in the order they are set up. The fill's progress form opens first and
    // needs nothing done, then comes the XML dialog. In the other order the row would be looked
    // for too early.
    testsupport::answerDialog([](QDialog&) {}); // the progress form of the fill
    QVariantMap riadok;
    QStringList log;
    odpovedatXml(riadok, log);
    form->findChild<QAction*>(QStringLiteral("ExportdoXML1"))->trigger();
    EXPECT_EQ(druhy(), (QStringList{QStringLiteral("TFNacitajuUdaje"), QStringLiteral("TFDPDPHCreateXML")}));
    EXPECT_EQ(riadok["ZdanObd"].toString(), QStringLiteral("3 / 2026"));
    // The third quarter takes in both invoices: 1000 of July and 500 of August give 1500.
    EXPECT_EQ(riadok["r01"].toString(), QStringLiteral("1500,00"));
    EXPECT_EQ(form->edit("Edit_r01")->text(), QStringLiteral("1500.00"));
    EXPECT_FALSE(form->isPeriodChanged());
    EXPECT_TRUE(form->Timer1->isActive());

    // A second export of the same period reads nothing again and drops
    // the earlier table.
    db.takeShown();
    odpovedatXml(riadok, log);
    form->findChild<QAction*>(QStringLiteral("ExportdoXML1"))->trigger();
    EXPECT_EQ(druhy(), QStringList{QStringLiteral("TFDPDPHCreateXML")});
    // Counted after two exports. One table means that the second run dropped the first one's; with
    // two, the search by the start of the name would no longer be unambiguous.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table'"
                                      " AND name LIKE '#danPriznanie%'"))
                  .toInt(),
              1);
}

} // namespace
