#include "TestShippedFolder.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test executable runs with a QApplication, headless, so that widget
// tests and tests of Qt text and date code share one set-up.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testsupport::takeShippedFolderFromEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
