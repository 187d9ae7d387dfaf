// The update tool's main as its executable runs it, for the tests
// that start it (as root): the message service is scripted, each box it
// would have shown is printed on a line of its own, "<kind>\t<text>", and
// the event loop, should the program reach it, ends at once.
#include "QuandelMain.h"
#include "MessageService.h"
#include "TestShippedFolder.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

static void endTheLoopAtOnce()
{
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
}
Q_COREAPP_STARTUP_FUNCTION(endTheLoopAtOnce)

int main(int argc, char** argv)
{
    testsupport::takeShippedFolderFromEnvironment();
    ui::MessageService::instance().setScripted(true);
    const int result = runQuandel(argc, argv);
    for (const ui::ShownMessage& m : ui::MessageService::instance().shown()) {
        QString text = m.text;
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::printf("%s\t%s\n", m.kind.toUtf8().constData(), text.toUtf8().constData());
    }
    return result;
}
