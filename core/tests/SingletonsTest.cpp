/*
 * Checks that the core singletons are built on first use or by createCoreSingletons, and that
 * after freeCoreSingletons they are built afresh.
 */
#include "ErrorTextU.h"
#include "ServiceU.h"
#include "Singletons.h"
#include "TempProgramFolder.h"
#include "UsersConsolWindowTextU.h"

#include <gtest/gtest.h>

using testsupport::ProgramFolderTest;

class CoreSingletons : public ProgramFolderTest {};

TEST_F(CoreSingletons, MadeOnFirstUseOrAtStartAndFreedAtTheEnd)
{
    // Drops any instance an earlier test left behind, which could hold another catalogue.
    freeCoreSingletons();
    folder.writeFile("CSV/ErroTextRiesenie.csv", "Kod;Text\r\n3;prvy\r\n");
    // Lazily on first use: the catalogue of the current program folder.
    EXPECT_EQ(CErrorText::instance().getErrorMsg(3), "prvy");
    CErrorText* first = &CErrorText::instance();
    EXPECT_EQ(&CErrorText::instance(), first);

    freeCoreSingletons();
    folder.writeFile("CSV/ErroTextRiesenie.csv", "Kod;Text\r\n3;druhy\r\n");
    createCoreSingletons();
    // "druhy" instead of "prvy" shows that the catalogue was read again.
    EXPECT_EQ(CErrorText::instance().getErrorMsg(3), "druhy");
    EXPECT_EQ(CService::instance().RoundD(2.5, 0), 3);
    EXPECT_EQ(CUsersConsolWindowText::instance().getText(2), QString::fromUtf8("Uložíte zmeny?"));
    freeCoreSingletons();
}
