#include "ErrorMsg.h"
#include "MessageService.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using testsupport::ProgramFolderTest;

namespace {

// Installs a fixed clock for the log's time stamps.
struct FixedClock {
    explicit FixedClock(const QDateTime& t)
    {
        TFErrorMsg::setClock([t] { return t; });
    }
    ~FixedClock() { TFErrorMsg::setClock({}); }
};

const QDateTime kMarch5(QDate(2024, 3, 5), QTime(14, 7, 9));

} // namespace

class ErrorBox : public ProgramFolderTest {
protected:
    QByteArray log() const { return folder.readFile("ErrorLogFile.log"); }
};

TEST_F(ErrorBox, LabelTextAndOnlyUnexpectedFailuresAreLogged)
{
    FixedClock clock(kMarch5);
    const struct {
        const char* msg;
        const char* code;
        const char* label;
        const char* log;
    } cases[] = {
        {"Chyba", "001", "ChybaKód riešenia:001", ""},
        {"Chyba", "027", "ChybaKód riešenia:027", ""},
        {"Chyba", "??", "ChybaKód riešenia:??", ""},
        {"Chyba!!", "", "Chyba!!", ""}, // a refusal no catalogue code names
        {"Chyba", "???", "ChybaKód riešenia:???", "05.03.2024 14:07:09 - Chyba\r\n"},
        {"a <b> c", "???", "a <b> cKód riešenia:???", "05.03.2024 14:07:09 - a <b> c\r\n"},
    };
    QByteArray expectedLog;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TFErrorMsg box;
        box.setLabelErrorMsg(QString::fromUtf8(c.msg), QString::fromUtf8(c.code));
        auto* label = box.findChild<QLabel*>("Label_ErrorMsg");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.label));
        expectedLog += c.log;
        EXPECT_EQ(log(), expectedLog);
    }
}

TEST_F(ErrorBox, TheFormAsTheProgramDrawsIt)
{
    TFErrorMsg box;
    EXPECT_EQ(box.objectName(), "FErrorMsg");
    EXPECT_EQ(box.size(), QSize(418, 145));
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(Qt::red));
    const auto* label = box.findChild<QLabel*>("Label_ErrorMsg");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry(), QRect(15, 7, 395, 65));
    EXPECT_TRUE(label->wordWrap());
    const auto* image = box.findChild<QWidget*>("Image1");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->geometry(), QRect(88, 87, 54, 54));
    auto* ok = box.findChild<QPushButton*>("Button_OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(ok->geometry(), QRect(184, 104, 75, 25));
    EXPECT_EQ(image->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);

    box.show();
    ok->click();
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_FALSE(box.isVisible());
}

TEST_F(ErrorBox, ShowErrorBoxGoesThroughTheMessageService)
{
    FixedClock clock(kMarch5);
    ui::ScriptedMessages scripted;
    showErrorBox(QString::fromUtf8("Zmazanie nebolo úspešné!! Účet je použitý"), "027");
    showErrorBox("TFUctKniha.Button1Click EInOutError - x", "???");
    const QList<ui::ShownMessage> shown = scripted.shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].kind, "ErrorBox");
    EXPECT_EQ(shown[0].text,
              QString::fromUtf8("Zmazanie nebolo úspešné!! Účet je použitýKód riešenia:027"));
    EXPECT_EQ(shown[1].text, QString::fromUtf8("TFUctKniha.Button1Click EInOutError - xKód riešenia:???"));
    EXPECT_EQ(log(), "05.03.2024 14:07:09 - TFUctKniha.Button1Click EInOutError - x\r\n");
}

TEST_F(ErrorBox, ALogThatCannotBeWrittenStillShowsTheBox)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir("ErrorLogFile.log"));
    ui::ScriptedMessages scripted;
    {
        TFErrorMsg box;
        box.setLabelErrorMsg("Chyba", "???");
        EXPECT_FALSE(box.logFailure().isEmpty());
        EXPECT_EQ(box.Label_ErrorMsg->text(), QString::fromUtf8("ChybaKód riešenia:???"));
    }
    showErrorBox("Chyba", "???");
    ASSERT_EQ(scripted.shown().size(), 1);
    EXPECT_EQ(scripted.shown()[0].text, QString::fromUtf8("ChybaKód riešenia:???"));
}
