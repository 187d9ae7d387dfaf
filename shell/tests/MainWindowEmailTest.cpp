/*
 * Checks that the main window's e-mail item opens TFEmailVlastny with the main window as its
 * parent and with the recipient read from INI/Email.ini. The fixture works in a program folder
 * without a year database, and the scripted messages record the dialog that was shown.
 */
#include "MainWindowSupport.h"

#include "EmailVlastny.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "TempProgramFolder.h"

#include <QAction>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

class MainWindowEmailTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        CGlobalVar::instance().settabSheetOpened(-1);
        TForm1TestAccess::pripojit(form);
    }

    ui::ScriptedMessages messages;
    TForm1 form;
};

// "SendEmail" opens the e-mail form over the main window, with the texts kept
// from the last time.
TEST_F(MainWindowEmailTest, SendEmailOpensTheEmailForm)
{
    // Written before the item is triggered, because the form is expected to come up already
    // holding the stored recipient.
    folder.writeFile(QStringLiteral("INI/Email.ini"), "[MAIL]\r\nTo=a@x.sk\r\nSubject=Faktúra\r\n");
    form.Operacie1Click();
    ASSERT_TRUE(form.SendEmail1->isEnabled());
    QString owner;
    QString to;
    ui::MessageService::instance().pushDialogHandler([&](QDialog& dialog) {
        auto* email = qobject_cast<TFEmailVlastny*>(&dialog);
        EXPECT_TRUE(email);
        if (email) {
            owner = email->parentWidget() == &form ? QStringLiteral("main window") : QStringLiteral("other");
            to = email->Edit_To->text();
        }
        return int(QDialog::Rejected);
    });

    form.SendEmail1->trigger();

    EXPECT_EQ(owner, QStringLiteral("main window"));
    EXPECT_EQ(to, QStringLiteral("a@x.sk"));
    // Exactly one entry: the form opened once and no other message came up on the way.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().kind, QStringLiteral("TFEmailVlastny"));
    EXPECT_EQ(messages.shown().first().text, QStringLiteral("Email"));
}

} // namespace
