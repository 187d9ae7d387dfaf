/*
 * Drives a whole main form inside a program folder to check the work-status panel and the clock.
 * The panel's state passes through INI/Settings.ini, so a second form in the same folder must open
 * as the first was left.
 */
#include "GlobalVarU.h"
#include "IniFile.h"
#include "TempProgramFolder.h"
#include "UctovVer1.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using StartUpStatusPanelTest = testsupport::ProgramFolderTest;

TEST_F(StartUpStatusPanelTest, ShownUntilHiddenAndRememberedForTheNextStart)
{
    const int width = 1000;
    TForm1 form;
    // The item works once an organisation is connected.
    form.setMenuState(TForm1::MenuState::Connected);
    form.centralWidget()->resize(width, 600);

    // No [PanelStavPrac] yet: the panel is shown; the pages get four fifths
    // of the window less the category column.
    form.EnabledDiasabledStavPraacovania(0);
    form.setFormComponents();
    EXPECT_TRUE(form.Stavpracovania1->isChecked());
    EXPECT_FALSE(form.Panel_StavPracovania->isHidden());
    // Multiplying first matters in integers: 1000 * 4 / 5 is 800, while 4 / 5 alone would give 0.
    // The status panel gets 200 - 20 = 180.
    EXPECT_EQ(form.Panel_PageControl->width(), width * 4 / 5 - form.Panel_TV->width());
    EXPECT_EQ(form.Panel_StavPracovania->width(), width / 5 - 20);

    form.Stavpracovania1->trigger();
    EXPECT_FALSE(form.Stavpracovania1->isChecked());
    EXPECT_TRUE(form.Panel_StavPracovania->isHidden());
    // With the panel hidden, the 20 comes off the pages instead, leaving 980 less Panel_TV.
    EXPECT_EQ(form.Panel_PageControl->width(), width - form.Panel_TV->width() - 20);
    const QString settings = folder.filePath(QStringLiteral("INI/Settings.ini"));
    // Read while the form still exists, so the value must be stored by now, not at destruction.
    EXPECT_EQ(ini::IniFile(settings).readString(QStringLiteral("PanelStavPrac"), QStringLiteral("Value")),
              QStringLiteral("0"));

    TForm1 next;
    next.setMenuState(TForm1::MenuState::Connected);
    next.EnabledDiasabledStavPraacovania(0);
    EXPECT_FALSE(next.Stavpracovania1->isChecked());
    EXPECT_TRUE(next.Panel_StavPracovania->isHidden());

    next.Stavpracovania1->trigger();
    // Shown is stored as -1, so a comparison with 1 would miss it.
    EXPECT_EQ(ini::IniFile(settings).readString(QStringLiteral("PanelStavPrac"), QStringLiteral("Value")),
              QStringLiteral("-1"));
    EXPECT_FALSE(next.Panel_StavPracovania->isHidden());
}

TEST_F(StartUpStatusPanelTest, ClockShowsDayMonthYearWithDots)
{
    TForm1 form;
    form.aktualizovatCas();
    // Checks digits and separators only; 99.99.0000 would match too.
    static const QRegularExpression shape(QStringLiteral("^Čas: \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
    EXPECT_TRUE(shape.match(form.Label_Panel_Time->text()).hasMatch()) << form.Label_Panel_Time->text().toStdString();
    EXPECT_TRUE(CGlobalVar::instance().getServerTime().isValid());
    EXPECT_TRUE(form.Timer_TimeUpdate->isActive());
}

} // namespace
