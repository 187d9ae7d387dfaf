// The date picker whose date is typed whole: however the typing starts, the
// digits typed are the date taken.
#include "DateEdit.h"
#include "EditorDialog.h"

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

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// The picker showing 17.05.2024 in an active window, and a button after it
// for the focus to leave to.
struct Picker {
    QWidget window;
    ui::DateEdit* edit;
    QPushButton* next;

    explicit Picker(const char* format)
    {
        auto* layout = new QVBoxLayout(&window);
        edit = new ui::DateEdit(&window);
        edit->setDisplayFormat(QString::fromLatin1(format));
        edit->setDate(QDate(2024, 5, 17));
        next = new QPushButton(QStringLiteral("Tlač"), &window);
        layout->addWidget(edit);
        layout->addWidget(next);
        window.show();
        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
    }
    void leave()
    {
        next->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
};

class DateEditTyped : public ::testing::TestWithParam<TypedCase> {};

TEST_P(DateEditTyped, TheDateTypedIsTaken)
{
    const TypedCase& c = GetParam();
    Picker p(c.format);
    c.start(*p.edit);
    QTest::keyClicks(p.edit, QString::fromLatin1(c.typed));
    p.leave();
    EXPECT_EQ(p.edit->date().toString(Qt::ISODate).toStdString(), c.taken.toString(Qt::ISODate).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, DateEditTyped, ::testing::ValuesIn(kTyped), caseName<TypedCase>);

// ---- typing over a selected section --------------------------------------------

QLineEdit* textOf(ui::DateEdit& e)
{
    return e.findChild<QLineEdit*>();
}

// A double-click on the section-th run of digits, as the mouse selects it.
void doubleClickSection(ui::DateEdit& e, int section)
{
    tabIn(e);
    QLineEdit* line = textOf(e);
    const QString text = line->text();
    int at = -1;
    for (int i = 0, run = -1; i < text.size() && at < 0; ++i)
        if (text.at(i).isDigit() && (i == 0 || !text.at(i - 1).isDigit()) && ++run == section)
            at = i + 1;
    ASSERT_GE(at, 0);
    line->setCursorPosition(at);
    const QPoint point = line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QTest::mouseDClick(line, Qt::LeftButton, Qt::NoModifier, point);
    QCoreApplication::processEvents();
}

struct OverSection {
    const char* name;
    const char* format;
    int section; // the one double-clicked
    const char* typed;
    QDate taken;
};

void PrintTo(const OverSection& c, std::ostream* os)
{
    *os << c.name;
}

const OverSection kOverSection[] = {
    // A whole date replaces the date, whichever section was selected.
    {"whole date over the year", "dd.MM.yyyy", 2, "13.01.2025", {2025, 1, 13}},
    {"whole date over the month", "dd.MM.yyyy", 1, "13.01.2025", {2025, 1, 13}},
    {"whole date over the day", "dd.MM.yyyy", 0, "13.01.2025", {2025, 1, 13}},
    {"short whole date over the year", "dd.MM.yyyy", 2, "1.3.2025", {2025, 3, 1}},
    {"whole date without separators over the year", "dd.MM.yyyy", 2, "13012025", {2025, 1, 13}},
    {"month and year over the year", "MM.yyyy", 1, "03.2023", {2023, 3, 17}},
    // Digits over a section change that section and what follows it.
    {"the year", "dd.MM.yyyy", 2, "2026", {2026, 5, 17}},
    {"the month", "dd.MM.yyyy", 1, "07", {2024, 7, 17}},
    {"the day", "dd.MM.yyyy", 0, "09", {2024, 5, 9}},
    {"month and year from the month", "dd.MM.yyyy", 1, "3.2025", {2025, 3, 17}},
    {"the year of a month", "MM.yyyy", 1, "2022", {2022, 5, 17}},
};

class DateEditOverSection : public ::testing::TestWithParam<OverSection> {};

TEST_P(DateEditOverSection, TheDateShownIsTheDateTaken)
{
    const OverSection& c = GetParam();
    Picker p(c.format);
    ui::DateEdit* edit = p.edit;
    QList<QDate> told;
    QObject::connect(edit, &QDateEdit::dateChanged, [&told](QDate d) { told << d; });

    doubleClickSection(*edit, c.section);
    const QString digits = textOf(*edit)->text().split(QLatin1Char('.')).at(c.section);
    ASSERT_EQ(textOf(*edit)->selectedText(), digits);
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    // Before and after the focus leaves: what is shown is the date.
    EXPECT_EQ(edit->date().toString(Qt::ISODate).toStdString(), c.taken.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(textOf(*edit)->text(), c.taken.toString(QString::fromLatin1(c.format)));
    p.leave();
    EXPECT_EQ(edit->date().toString(Qt::ISODate).toStdString(), c.taken.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(textOf(*edit)->text(), c.taken.toString(QString::fromLatin1(c.format)));
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last(), c.taken);
}

INSTANTIATE_TEST_SUITE_P(Cases, DateEditOverSection, ::testing::ValuesIn(kOverSection), caseName<OverSection>);

// ---- the same typing in the date text fields of the editors ----------------------------

struct OverText {
    const char* name;
    int start, length; // the selection in "07.01.2025"
    const char* typed;
    const char* text;
};

void PrintTo(const OverText& c, std::ostream* os)
{
    *os << c.name;
}

const OverText kOverText[] = {
    // A whole date replaces the text, whichever piece was selected.
    {"whole date over the year", 6, 4, "13.01.2025", "13.01.2025"},
    {"whole date over the month", 3, 2, "13.01.2025", "13.01.2025"},
    {"whole date over the day", 0, 2, "13.01.2025", "13.01.2025"},
    {"short whole date over the year", 6, 4, "7.3.2026", "7.3.2026"},
    {"whole date with commas over the year", 6, 4, "13,01,2025", "13.01.2025"},
    {"whole date over the whole text", 0, 10, "7.1.2025", "7.1.2025"},
    // Digits over a piece change that piece and what follows it.
    {"the year", 6, 4, "2026", "07.01.2026"},
    {"part of the year", 8, 2, "26", "07.01.2026"},
    {"the month", 3, 2, "02", "07.02.2025"},
    {"the day", 0, 2, "9", "9.01.2025"},
    {"month and year from the month", 3, 2, "3.2026", "07.3.2026"},
};

class DateTextOverSelection : public ::testing::TestWithParam<OverText> {};

TEST_P(DateTextOverSelection, TheDateTypedIsTheText)
{
    const OverText& c = GetParam();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    edit->setValidator(new ui::DateValidator(edit));
    auto* next = new QPushButton(QStringLiteral("Ďalej"), &window);
    layout->addWidget(edit);
    layout->addWidget(next);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    edit->setText(QStringLiteral("07.01.2025"));
    QStringList edited;
    QObject::connect(edit, &QLineEdit::textEdited, [&edited](const QString& t) { edited << t; });

    edit->setSelection(c.start, c.length);
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(edit->text().toStdString(), std::string(c.text));
    // Typed as the user types: the field's own signal tells it.
    ASSERT_FALSE(edited.isEmpty());
    EXPECT_EQ(edited.last(), edit->text());
    next->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->text().toStdString(), std::string(c.text));
}

INSTANTIATE_TEST_SUITE_P(Cases, DateTextOverSelection, ::testing::ValuesIn(kOverText), caseName<OverText>);

// A key that is no digit ends the run: what follows is typed as usual.
TEST(DateTextTyping, AnotherKeyEndsTheRun)
{
    QLineEdit edit;
    edit.setValidator(new ui::DateValidator(&edit));
    edit.setText(QStringLiteral("07.01.2025"));
    edit.setSelection(6, 4);
    QTest::keyClicks(&edit, QStringLiteral("2026"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, QStringLiteral("7"));
    EXPECT_EQ(edit.text(), QStringLiteral("07.01.2027"));
    // Typed without a selection, a separator is typed as it comes.
    edit.setText(QStringLiteral("07.01"));
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral(",2025"));
    EXPECT_EQ(edit.text(), QStringLiteral("07.01.2025"));
}

} // namespace
