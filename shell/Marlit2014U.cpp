#include "Marlit2014U.h"
#include "ControlTempTableU.h"
#include "CreateDatabaseU.h"
#include "CreateTables.h"
#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "DataModule_AdsUsers.h"
#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "FileAccess.h"
#include "GlobalVarU.h"
#include "HeapPolicy.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "QtTranslations.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "Singletons.h"
#include "SqlFunctionsU.h"
#include "UctovVer1.h"
#include "WindowPlacement.h"
#include "YearSchemaU.h"
#include "ZalohaU.h"

#include <QApplication>
#include <QGuiApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

QString instanceLockFile()
{
    // One copy per user: another user's running copy does not stop this one.
    // Qt would make up a runtime folder when the session names none, with a
    // warning; the temporary folder with the user in the name does as well.
    if (!qEnvironmentVariable("XDG_RUNTIME_DIR").isEmpty()) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return QDir(runtime).filePath(kInstanceLockName);
    }
    return QDir(QDir::tempPath()).filePath(kInstanceLockName + QStringLiteral("-%1").arg(::getuid()));
}

std::unique_ptr<QLockFile> lockSingleInstance()
{
    auto lock = std::make_unique<QLockFile>(instanceLockFile());
    // Held for as long as the program runs, however long that is; only a
    // holder that is no longer running gives its lock up.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

void createProgramSingletons()
{
    CSQLCommand::create();
    CService::create();
    CGlobalVar::create();
    CControlTempTable::create();
    // The error texts and the confirmation texts; CService is there already.
    createCoreSingletons();
    CCreateTables::create();
    CCreateDatabase::create();
}

void freeProgramSingletons()
{
    CCreateDatabase::destroy();
    CCreateTables::destroy();
    freeCoreSingletons();
    CControlTempTable::destroy();
    CGlobalVar::destroy();
    CService::destroy();
    CSQLCommand::destroy();
}

void upratatPracovnePriecinky(QWidget* parent)
{
    zaloha::Upratanie u;
    try {
        u = zaloha::upratatPracovnePriecinky(
            platform::programFolder(), platform::programPath(CGlobalVar::instance().getDbRootFoldername()));
    } catch (const std::exception& e) {
        // Left for the next start; the program works without it.
        const Exception chyba(wrappedMessage(e, QStringLiteral("upratatPracovnePriecinky")));
        return;
    }
    const QString text = zaloha::textUpratania(u);
    if (!text.isEmpty())
        ui::MessageService::instance().warning(parent, QGuiApplication::applicationDisplayName(), text);
}

bool odmietnutRoota(const QStringList& priecinky)
{
    const QString text = platform::rootRefusal(priecinky);
    if (text.isEmpty())
        return false;
    showErrorBox(text, platform::rootRefusalCode());
    return true;
}

int runMarlit2014(int argc, char** argv)
{
    // Before anything makes a file: books and settings are not for others.
    platform::restrictFileAccess();
    platform::keepFreedHeap();
    const std::unique_ptr<QLockFile> lock = lockSingleInstance();
    if (!lock)
        return 0;

    QApplication app(argc, argv);
    ui::loadQtTranslations(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    ui::keepWindowsOnScreen();
    // Before anything is read or written there, or read beside the program.
    if (odmietnutRoota({platform::programFolder(), platform::shippedFolder()}))
        return 1;
    // Logs and script files are written beside the program.
    QDir::setCurrent(platform::programFolder());

    try {
        createProgramSingletons();
    } catch (const std::exception& e) {
        showUncaught(nullptr, e);
        freeProgramSingletons();
        return 1;
    }
    registerProgramSqlFunctions();
    yearschema::registerYearDbFunctions();
    upratatPracovnePriecinky();

    TDM_AdsConn::create();
    TDM_AdsMaster::create();
    TDM_AdsUsers::create();

    int result = 0;
    {
        TForm1 form;
        form.show();
        result = app.exec();
    }

    TDM_AdsUsers::destroy();
    TDM_AdsMaster::destroy();
    TDM_AdsConn::destroy();
    freeProgramSingletons();
    return result;
}
