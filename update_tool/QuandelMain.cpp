#include "QuandelMain.h"

#include "ArchivaciaU.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "FileAccess.h"
#include "HeapPolicy.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "QtTranslations.h"
#include "RuntimeFolder.h"
#include "QuandelDataModules.h"
#include "QuandelGlobalVarU.h"
#include "SqlFunctionsU.h"
#include "ThreadWorkingUpdateU.h"
#include "UpdateU.h"
#include "YearSchemaU.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

int runQuandel(int argc, char** argv)
{
    // Before anything makes a file: databases, archives and logs are not for others.
    platform::restrictFileAccess();
    platform::keepFreedHeap();
    // Root in a folder another user may change: refused before anything is
    // read or written there, the installation folder and Qt's runtime
    // folder included; shown once there is a window.
    QString odmietnutie = platform::rootRefusal({platform::programFolderAsGiven(), platform::shippedFolder()});
    if (odmietnutie.isEmpty())
        odmietnutie = platform::rootRefusal({CThreadWorkingUpdate::getInstallPath()});
    const platform::RuntimeFolder runtime = platform::runtimeFolder();
    platform::useRuntimeFolder(runtime);
    QApplication app(argc, argv);
    ui::loadQtTranslations(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!odmietnutie.isEmpty()) {
        showErrorBox(odmietnutie, platform::rootRefusalCode());
        return 1;
    }
    if (runtime.path.isEmpty()) {
        showErrorBox(runtime.refusal, runtime.code);
        return 1;
    }
    // The logs are written beside the tool.
    QDir::setCurrent(platform::programFolder());

    // The shared state, then the catalogue; a catalogue that cannot be read
    // ends the program before any window.
    quandel::CGlobalVar::instance().reset();
    try {
        CErrorText::create();
    } catch (const std::exception& e) {
        // A catalogue another user could have changed: its sentence and code.
        if (const QString kod = platform::refusalCodeOf(e); !kod.isEmpty())
            showErrorBox(platform::exceptionMessage(e), kod);
        else
            ui::MessageService::instance().error(nullptr, QStringLiteral("Update-v1123"),
                                                 platform::exceptionMessage(e));
        return 1;
    }
    registerProgramSqlFunctions();
    yearschema::registerYearDbFunctions();

    int result = 0;
    {
        TDMMaster master;
        TDMDefault defaultDb;
        TFUpdate form(master, defaultDb);
        TDM_DefalultDBReindex reindex;
        // Kept hidden: each archive opens a window of its own.
        TFArchivacia archivacia(&form);
        form.show();
        form.start(reindex);
        result = app.exec();
        // The modules go before the window: the worker must be done with them.
        form.pockatNaWorker();
    }

    CErrorText::destroy();
    quandel::CGlobalVar::instance().reset();
    return result;
}
