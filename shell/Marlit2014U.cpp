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
#include "RuntimeFolder.h"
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
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLockFile>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

QString instanceLockFile()
{
    // One copy per user, in a folder of the user's own: another user can
    // neither make the lock first nor stop this copy with his.
    const platform::RuntimeFolder runtime = platform::runtimeFolder();
    return runtime.path.isEmpty() ? QString() : QDir(runtime.path).filePath(kInstanceLockName);
}

std::unique_ptr<QLockFile> lockSingleInstance(QString* refusal, QString* code)
{
    const auto refuse = [&](const QString& text, const QString& c) -> std::unique_ptr<QLockFile> {
        if (refusal)
            *refusal = text;
        if (code)
            *code = c;
        return nullptr;
    };
    const platform::RuntimeFolder runtime = platform::runtimeFolder();
    if (runtime.path.isEmpty())
        return refuse(runtime.refusal, runtime.code);
    const QString file = QDir(runtime.path).filePath(kInstanceLockName);
    const QString shown = QDir::toNativeSeparators(file);
    // Only the user and root can have put anything there; what is not the
    // lock of a copy of the user's is said, never taken for a running copy.
    struct stat st {};
    if (::lstat(QFile::encodeName(file).constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            return refuse(QStringLiteral("Zámok spustenej kópie programu %1 je odkaz na iné miesto, a tak program "
                                         "nevie, či už beží, a cez odkaz nezapisuje. Odstráňte odkaz, potom program "
                                         "spustite znova.")
                              .arg(shown),
                          platform::cannotWriteCode(ELOOP));
        if (!S_ISREG(st.st_mode))
            return refuse(QStringLiteral("Na mieste zámku spustenej kópie programu %1 nie je obyčajný súbor, a tak "
                                         "program nevie, či už beží. Odstráňte ho, potom program spustite znova.")
                              .arg(shown),
                          platform::cannotWriteCode(EINVAL));
        if (st.st_uid != ::geteuid()) {
            const struct passwd* pw = ::getpwuid(st.st_uid);
            const QString owner = pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(st.st_uid);
            return refuse(QStringLiteral("Zámok spustenej kópie programu %1 patrí používateľovi %2, a tak program "
                                         "nevie, či už beží: mohol ho tam podstrčiť iný používateľ. Odstráňte ho, "
                                         "potom program spustite znova.")
                              .arg(shown, owner),
                          platform::rootRefusalCode());
        }
    }
    auto lock = std::make_unique<QLockFile>(file);
    // Held for as long as the program runs, however long that is; only a
    // holder that is no longer running gives its lock up.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    if (lock->error() == QLockFile::LockFailedError)
        return nullptr; // another running copy of the user's
    return refuse(QStringLiteral("Zámok spustenej kópie programu %1 sa nedá vytvoriť, a tak program nevie, či už "
                                 "beží. Povoľte zápis do jeho priečinka, potom program spustite znova.")
                      .arg(shown),
                  platform::cannotWriteCode(EACCES));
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
    // Root's look comes before anything is written anywhere, the lock and
    // Qt's runtime folder included; it is shown once there is a window.
    const QString rootsRefusal = platform::rootRefusal({platform::programFolderAsGiven(), platform::shippedFolder()});
    // Qt keeps its runtime files in the same folder of the user's own.
    const platform::RuntimeFolder runtime = platform::runtimeFolder();
    platform::useRuntimeFolder(runtime);
    std::unique_ptr<QLockFile> lock;
    QString lockRefusal;
    QString lockCode;
    if (rootsRefusal.isEmpty()) {
        lock = lockSingleInstance(&lockRefusal, &lockCode);
        if (!lock && lockRefusal.isEmpty())
            return 0;
    }

    QApplication app(argc, argv);
    ui::loadQtTranslations(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    ui::keepWindowsOnScreen();
    if (!rootsRefusal.isEmpty()) {
        showErrorBox(rootsRefusal, platform::rootRefusalCode());
        return 1;
    }
    if (!lock) {
        showErrorBox(lockRefusal, lockCode);
        return 1;
    }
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
