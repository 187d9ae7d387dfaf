// The two account pickers answer the keyboard alike: digits typed over the
// list move to the account that begins with them, Enter takes it.
#include "TFCiselnikUctOsnPod.h"
#include "TFUctOsnova.h"

#include "FormTestFixture.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Keys as the user types them: to whatever has the focus in the shown picker.
void napisat(const QString& text)
{
    // The loop sends one KeyPress for each character and no release. An empty string sends
    // nothing, so a test can press Enter alone.
    for (QChar c : text) {
        // The focus is looked up again for each digit, because the picker may move it to another
        // widget on the first one.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // The key code is counted up from Key_0, so '5' gives Key_5. That holds for digits only:
        // digitValue() is -1 for any other character.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(focus, &press);
    }
}

void enter()
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
}

class UctOsnovaPickerKeysTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        int id = 0;
        // IDs run from 1 in this order, so 518/000 is 3, 518/001 is 4 and 602/000 is 5. The cases
        // below rely on these numbers, so a new account belongs at the end.
        for (const auto& [su, au] : {std::pair{"211", "000"}, {"321", "000"}, {"518", "000"}, {"518", "001"},
                                     {"602", "000"}}) {
            ++id;
            db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                    {100 + id, QString::fromLatin1(su), QString::fromLatin1(au)});
            db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (?, ?, ?, 'A')"),
                    {id, 100 + id, QStringLiteral("Účet ") + QString::fromLatin1(su)});
        }
    }
};

struct Pripad {
    const char* name;
    const char* typed;
    int id; // the tbUctOsnova row taken
};

class UctOsnovaTypeAheadTest : public UctOsnovaPickerKeysTest, public ::testing::WithParamInterface<Pripad> {};

TEST_P(UctOsnovaTypeAheadTest, TypedDigitsAndEnterPickTheAccount)
{
    const Pripad& c = GetParam();
    // Starts at a value that is neither Accepted (1) nor Rejected (0), so a result that was not
    // set cannot pass.
    int result = -1;
    {
        TFUctOsnova picker;
        picker.setSelSUSelAU(QString(), QString());
        // The keys are registered before execModal() runs, since that call returns only when the
        // picker is done.
        testsupport::answerDialog([&](QDialog& dialog) {
            testsupport::showActive(&dialog);
            napisat(QString::fromLatin1(c.typed));
            enter();
        });
        result = picker.execModal(nullptr);
    }
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(TFUctOsnova::getSelectedID(), c.id);
}

// "518" fits rows 3 and 4 and takes the first of them, while the six digits of "518001" go on into
// the analytic number and reach row 4. With nothing typed, Enter takes 211/000, the top row.
INSTANTIATE_TEST_SUITE_P(Cases, UctOsnovaTypeAheadTest,
                         ::testing::Values(Pripad{"Synthetic", "518", 3}, Pripad{"Prefix", "6", 5},
                                           Pripad{"SyntheticAndAnalytic", "518001", 4},
                                           Pripad{"NothingTypedTakesTheFirst", "", 1}),
                         [](const ::testing::TestParamInfo<Pripad>& info) { return std::string(info.param.name); });

// The framework chart's picker, which the account picker is made to match.
TEST_F(UctOsnovaPickerKeysTest, TheFrameworkChartPickerTakesTypedDigitsAndEnterAlike)
{
    int result = -1;
    {
        TFCiselnikUctOsnPod picker;
        testsupport::answerDialog([&](QDialog& dialog) {
            testsupport::showActive(&dialog);
            napisat(QStringLiteral("518"));
            enter();
        });
        result = picker.execModal();
    }
    EXPECT_EQ(result, int(QDialog::Accepted));
    // Only the synthetic number is read back, through a static getter, after the picker itself is
    // gone.
    EXPECT_EQ(TFCiselnikUctOsnPod::getSelectedSU(), QStringLiteral("518"));
}

} // namespace
