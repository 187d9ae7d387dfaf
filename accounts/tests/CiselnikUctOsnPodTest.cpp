// The framework chart picker: the seeded templates by SU, a pick by Enter or
// a double click, and a choice that lives only until the next use.
#include "TFCiselnikUctOsnPod.h"

#include "FormTestFixture.h"
#include "ListForm.h"
#include "QueryModel.h"

#include <QFontMetrics>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Opens the picker, answers it, and reads the pick back through the static getters, so that a test
// can compare the choice with the row the template table holds.
class CiselnikUctOsnPodTest : public testsupport::FormTest {
protected:
    // The getters are static, so the choice can be read while no picker exists.
    static QStringList choice()
    {
        return {TFCiselnikUctOsnPod::getSelectedSU(), TFCiselnikUctOsnPod::getSelectedNazov(),
                TFCiselnikUctOsnPod::getSelectedDruh()};
    }
    // SU, Nazov and Druh of a template.
    QStringList templateRow(const QString& su)
    {
        // A SU without a row leaves the map empty and gives three empty strings. Those would equal
        // an empty choice, so the pick test also checks that no part of the choice is empty.
        const QVariantMap r =
            db.rows(QStringLiteral("SELECT SU, Nazov, Druh FROM tbCiselnUOPod WHERE SU = ?"), {su}).value(0);
        return {r["SU"].toString(), r["Nazov"].toString(), r["Druh"].toString()};
    }
    // Scans the loaded rows from the top, comparing SU as text, and stops at the first match.
    static int rowOf(ui::ListGrid* grid, const QString& su)
    {
        auto* model = qobject_cast<ui::QueryModel*>(grid->model());
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->value(r, QStringLiteral("SU")).toString() == su)
                return r;
        // No row carries su; a caller must rule out -1 before using the result as a row.
        return -1;
    }

    // Opens the picker as its callers do and lets act answer it.
    static int use(const std::function<void(ui::ListGrid*)>& act)
    {
        // The answer is set up first, because execModal() returns only after the dialog has ended.
        testsupport::answerDialog([act](QDialog& picker) {
            act(picker.findChild<ui::ListGrid*>(QStringLiteral("DBGrid1")));
        });
        // A local picker is destroyed on return, so whatever a test reads after use() has outlived
        // the form.
        TFCiselnikUctOsnPod picker;
        return picker.execModal();
    }
};

TEST_F(CiselnikUctOsnPodTest, ShowsTheTemplatesBySyntheticAccount)
{
    TFCiselnikUctOsnPod picker;
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("RÁMCOVÁ  ÚČTOVÁ  OSNOVA  PRE  PODNIKATEĽOV"));
    EXPECT_FALSE(picker.Button_Hladat->isVisibleTo(&picker));
    auto* grid = picker.findChild<ui::ListGrid*>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(grid);
    const QStringList su = testsupport::columnTexts(grid, QStringLiteral("SU"));
    EXPECT_EQ(su.size(), db.value(QStringLiteral("SELECT count(*) FROM tbCiselnUOPod")).toInt());
    // Sorting a copy and comparing it with the original proves the order without naming any
    // account, so the seeded templates may change.
    QStringList sorted = su;
    sorted.sort();
    EXPECT_EQ(su, sorted);
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // The longest name fits its column.
    auto* model = qobject_cast<ui::QueryModel*>(grid->model());
    const int nazov = model->fieldIndex(QStringLiteral("Nazov"));
    EXPECT_EQ(model->headerData(nazov, Qt::Horizontal).toString(), QStringLiteral("Názov"));
    // Longest by number of characters; its width in pixels is then measured with the grid's own
    // font.
    const QString longest =
        db.value(QStringLiteral("SELECT Nazov FROM tbCiselnUOPod ORDER BY length(Nazov) DESC LIMIT 1")).toString();
    EXPECT_GE(grid->columnWidth(nazov), QFontMetrics(grid->font()).horizontalAdvance(longest));
}

struct PickCase {
    const char* name;
    const char* su;
    bool doubleClick; // else Enter
};

// gtest finds this by the argument's namespace and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class CiselnikUctOsnPodPickTest : public CiselnikUctOsnPodTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(CiselnikUctOsnPodPickTest, GivesSUNameAndKindAfterTheFormIsFreed)
{
    const PickCase& c = GetParam();
    const QString su = QString::fromLatin1(c.su);
    const bool doubleClick = c.doubleClick;
    const int result = use([su, doubleClick](ui::ListGrid* grid) {
        const int row = rowOf(grid, su);
        // An ASSERT in a lambda leaves the lambda, not the test; the checks after use() still run.
        ASSERT_GE(row, 0);
        if (doubleClick) {
            testsupport::doubleClickRow(grid, row);
        } else {
            // Enter acts on the current row, so the row is made current first. The double click is
            // handed its row directly.
            grid->setCurrentIndex(grid->model()->index(row, 0));
            testsupport::pressKey(grid, Qt::Key_Return);
        }
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(choice(), templateRow(su));
    EXPECT_FALSE(choice().contains(QString()));
}

// The two cases pick different accounts, 311 and 710, so a picker stuck on one row would fail at
// least one of them.
INSTANTIATE_TEST_SUITE_P(Cases, CiselnikUctOsnPodPickTest,
                         ::testing::Values(PickCase{"Enter", "311", false}, PickCase{"DoubleClick", "710", true}),
                         [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

// Esc picks nothing, and a use after a pick starts with nothing picked.
TEST_F(CiselnikUctOsnPodTest, EscAndASecondUseLeaveTheChoiceEmpty)
{
    // This pick must really set the choice, or finding it empty after Esc would prove nothing.
    use([](ui::ListGrid* grid) { testsupport::pressKey(grid, Qt::Key_Return); });
    ASSERT_FALSE(TFCiselnikUctOsnPod::getSelectedSU().isEmpty());

    const int result = use([](ui::ListGrid* grid) { testsupport::pressKey(grid, Qt::Key_Escape); });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(choice(), (QStringList{QString(), QString(), QString()}));

    use([](ui::ListGrid* grid) { testsupport::pressKey(grid, Qt::Key_Return); });
    {
        // Constructing a picker is enough to clear the last pick: this one is not executed, and
        // its destruction does not bring the old choice back.
        TFCiselnikUctOsnPod second;
        EXPECT_EQ(choice(), (QStringList{QString(), QString(), QString()}));
    }
    EXPECT_TRUE(TFCiselnikUctOsnPod::getSelectedSU().isEmpty());
}

} // namespace
