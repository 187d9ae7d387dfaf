// The date picker whose date is typed whole: however the typing starts, the
// digits typed are the date taken.
#include "DateEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct TypedCase {
    const char* name;
    const char* format;
    std::function<void(ui::DateEdit&)> start; // how the user comes to type
    const char* typed;
    QDate taken;
};

void tabIn(ui::DateEdit& e)
{
    e.setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

void selectAll(ui::DateEdit& e)
{
    tabIn(e);
    QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
}

const TypedCase kTyped[] = {
    {"tab in, full date", "dd.MM.yyyy", tabIn, "01.03.2024", {2024, 3, 1}},
    {"whole text selected", "dd.MM.yyyy", selectAll, "01.03.2024", {2024, 3, 1}},
    {"single digits", "dd.MM.yyyy", tabIn, "1.3.2024", {2024, 3, 1}},
    {"without separators", "dd.MM.yyyy", selectAll, "01032024", {2024, 3, 1}},
    {"decimal commas", "dd.MM.yyyy", tabIn, "1,3,2024", {2024, 3, 1}},
    {"another year", "dd.MM.yyyy", selectAll, "31.12.2023", {2023, 12, 31}},
    // The day is not shown and stays.
    {"month and year", "MM.yyyy", selectAll, "03.2023", {2023, 3, 17}},
};

void PrintTo(const TypedCase& c, std::ostream* os)
{
    *os << c.name;
}

class DateEditTyped : public ::testing::TestWithParam<TypedCase> {};

TEST_P(DateEditTyped, TheDateTypedIsTaken)
{
    const TypedCase& c = GetParam();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new ui::DateEdit(&window);
    edit->setDisplayFormat(QString::fromLatin1(c.format));
    edit->setDate(QDate(2024, 5, 17));
    auto* next = new QPushButton(QStringLiteral("Prehľad"), &window);
    layout->addWidget(edit);
    layout->addWidget(next);
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();

    c.start(*edit);
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    next->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->date().toString(Qt::ISODate).toStdString(), c.taken.toString(Qt::ISODate).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, DateEditTyped, ::testing::ValuesIn(kTyped),
                         [](const ::testing::TestParamInfo<TypedCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace
