#pragma once
// Test programs do not lie beside what ships with the programs: a test
// names the shipped folder, in its own process through the platform's
// testing hook and in the test programs it starts (a member's turn re-run
// as another user, a program's scripted main) through this variable, which
// their main takes up first thing.
#include "ProgramInfo.h"

#include <QString>

namespace testsupport {

inline constexpr char kShippedFolderVariable[] = "MARLIT_TEST_SHIPPED";

inline void takeShippedFolderFromEnvironment()
{
    const QString folder = qEnvironmentVariable(kShippedFolderVariable);
    if (!folder.isEmpty())
        platform::testing::setShippedFolder(folder);
}

} // namespace testsupport
