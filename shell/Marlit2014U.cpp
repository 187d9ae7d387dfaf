#include "Marlit2014U.h"
#include "ControlTempTableU.h"
#include "CreateDatabaseU.h"
#include "CreateTables.h"
#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "DataModule_AdsUsers.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "Singletons.h"
#include "SqlFunctionsU.h"
#include "UctovVer1.h"
#include "YearSchemaU.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QStandardPaths>
#include <QTranslator>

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

namespace {

// Qt 6 asks for the standard buttons' texts under "QPlatformTheme", while
// Debian's qtbase_sk.qm still has them under "QDialogButtonBox" only.
class QtTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (text.isEmpty() && qstrcmp(context, "QPlatformTheme") == 0)
            text = QTranslator::translate("QDialogButtonBox", sourceText, disambiguation, n);
        return text;
    }
};

} // namespace

bool loadQtTranslations(QCoreApplication& app, const QString& folder)
{
    auto* qt = new QtTranslator(&app);
    if (!qt->load(QLocale(QLocale::Slovak, QLocale::Slovakia), QStringLiteral("qtbase"), QStringLiteral("_"),
                  folder)) {
        // English buttons are no reason not to start.
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    return true;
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

int runMarlit2014(int argc, char** argv)
{
    const std::unique_ptr<QLockFile> lock = lockSingleInstance();
    if (!lock)
        return 0;

    QApplication app(argc, argv);
    loadQtTranslations(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Logs and script files are written beside the program.
    QDir::setCurrent(platform::programFolder());

    try {
        createProgramSingletons();
    } catch (const std::exception& e) {
        ui::MessageService::instance().error(nullptr, QGuiApplication::applicationDisplayName(),
                                             platform::exceptionMessage(e));
        freeProgramSingletons();
        return 1;
    }
    registerProgramSqlFunctions();
    yearschema::registerYearDbFunctions();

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
