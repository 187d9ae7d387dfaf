// The program started by root in a program folder another user may change
// refuses at once with one sentence and its code, and changes nothing there;
// in a folder only root may write it goes on. A program folder reached
// through a link (moved to another disk and linked back) works as any other.
#include "Marlit2014U.h"
#include "StartUpSupport.h"

#include "FileModes.h"
#include "MessageService.h"
#include "ShownTexts.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QStringList everything(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    found.sort();
    return found;
}

} // namespace

TEST(RootRefusal, RootIsRefusedInAGroupsFolderAndWorksInItsOwn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the refusal is root's";
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Database/Ver10")));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("INI")));
    ASSERT_TRUE(testsupport::setMode(folder.path(), 0755));

    ui::ScriptedMessages messages;
    EXPECT_FALSE(odmietnutRoota({folder.path()}));
    EXPECT_TRUE(messages.shown().isEmpty());

    // The office's folder: the group writes where the programs write.
    ASSERT_TRUE(testsupport::setMode(folder.filePath(QStringLiteral("INI")), 02770));
    const QStringList before = everything(folder.path());
    EXPECT_TRUE(odmietnutRoota({folder.path()}));
    const QStringList boxes = testsupport::shownTexts(messages, QStringLiteral("ErrorBox"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Priečinok ") + folder.filePath(QStringLiteral("INI"))))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("ako člen skupiny"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("Kód riešenia:080"))) << boxes[0].toStdString();
    EXPECT_EQ(everything(folder.path()), before);
}

namespace startup {

// MARLIT_HOME names a link to the folder, which lies where the group may
// write (the link is the administrator's): the first start makes the users,
// the organisation and its year there, and the next one signs in to them.
TEST_F(StartUpTest, AProgramFolderThroughALinkWorks)
{
    QDir(folder.filePath(QStringLiteral("INI"))).removeRecursively();
    QDir(folder.filePath(QStringLiteral("Database"))).removeRecursively();
    ASSERT_TRUE(testsupport::setMode(folder.path(), 02770));
    QTemporaryDir above;
    const QString link = above.filePath(QStringLiteral("ucto"));
    ASSERT_TRUE(QFile::link(folder.path(), link));
    const QByteArray previous = qgetenv("MARLIT_HOME");
    qputenv("MARLIT_HOME", QFile::encodeName(link));
    const testsupport::CurrentFolder cwd(link);
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first);
        Answers answers;
        if (first) {
            answers.newIco = QStringLiteral("12345678");
            answers.newName = QStringLiteral("Cez odkaz s.r.o.");
            answers.year = 2024;
        }
        script(answers);
        {
            TForm1 form;
            form.priSpusteniProgramu();
            EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
            EXPECT_TRUE(form.suDatabazyPripojene());
        }
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
        DM_AdsUsers().adsDisconnect();
        messages.service().clearQueues();
        messages.service().clearShown();
    }
    EXPECT_TRUE(QFileInfo::exists(yearPath(QStringLiteral("12345678"), 2024)));
    qputenv("MARLIT_HOME", previous);
}

} // namespace startup
