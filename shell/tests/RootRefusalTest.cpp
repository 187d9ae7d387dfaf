// The program started by root in a program folder another user may change
// refuses at once with one sentence and its code, and changes nothing there;
// in a folder only root may write it goes on.
#include "Marlit2014U.h"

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
