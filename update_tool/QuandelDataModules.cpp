#include "QuandelDataModules.h"
#include "DataModuleSupport.h"
#include "DbError.h"
#include "DbTransaction.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "QuandelServiceU.h"
#include "FileAccess.h"
#include "SafePath.h"

#include <QFile>
#include <QFileInfo>

namespace {

// "<message> - <class><location>", the trail the tool's modules leave.
platform::PlainException located(const std::exception& e, const QString& location)
{
    return platform::PlainException(platform::exceptionMessage(e) + QStringLiteral(" - ")
                                    + platform::exceptionClassName(e) + location);
}

// A reindex log starts afresh with each database.
QString freshLog(const QString& name)
{
    const QString path = platform::programPath(name);
    platform::removePath(path);
    return path;
}

} // namespace

TDMUpdateModule::TDMUpdateModule(QObject* parent)
    : QObject(parent)
{
}

TDMUpdateModule::~TDMUpdateModule() = default;

bool TDMUpdateModule::setConnectToDefDB(const QString& fileName, int /*srTyp*/, const QString& /*userName*/,
                                        const QString& /*passw*/)
{
    StringsOfNewDBTables.clear();
    dovodOdmietnutia_.clear();
    kodOdmietnutia_.clear();
    try {
        if (AdsConnection1.isOpen()) {
            AdsConnection1.close();
            emit disconnected();
        }
        if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
            return false;
        // Never creates a file, and refuses one that is no database or is
        // damaged with no byte changed: the upgrade must not go on over bad
        // pages that reading the schema alone would miss.
        try {
            db::OpenChecks checks;
            checks.quickCheck = true;
            AdsConnection1.openExisting(fileName, checks);
        } catch (const db::Error& e) {
            dovodOdmietnutia_ = datamodule::refusalMessage(e, fileName);
            kodOdmietnutia_ = datamodule::refusalCodeFor(e, fileName);
            // A link or a second name the engine was kept from, met on the
            // way and gone from there by now: named as it was met.
            if (kodOdmietnutia_.isEmpty() && e.refusedErrno() != 0
                && !platform::cannotWriteText(e.refusedFile(), e.refusedErrno()).isEmpty()) {
                dovodOdmietnutia_ = platform::cannotWriteText(e.refusedFile(), e.refusedErrno());
                kodOdmietnutia_ = platform::cannotWriteCode(e.refusedErrno());
            }
            throw;
        }
        const QStringList tables = AdsConnection1.tables();
        emit connected();
        if (reindexuje()) {
            StringsOfNewDBTables = tables;
            setReindex();
        }
        return true;
    } catch (...) {
        // A failed reindex keeps the connection; a failed open has closed it.
        return false;
    }
}

bool TDMUpdateModule::setDisconnect()
{
    try {
        if (AdsConnection1.isOpen()) {
            AdsConnection1.close();
            emit disconnected();
        }
        return true;
    } catch (const std::exception& e) {
        throw platform::PlainException(QStringLiteral("TFUpdate.disconnect ") + platform::exceptionClassName(e)
                                       + QStringLiteral(" - ") + platform::exceptionMessage(e));
    }
}

void TDMUpdateModule::executeAllOrNothing(const QString& sqlText)
{
    try {
        db::Transaction transaction(AdsConnection1);
        AdsConnection1.exec(sqlText);
        transaction.commit();
    } catch (const std::exception& e) {
        throw located(e, QStringLiteral(" TDMDefault.adsConnExecute"));
    }
}

void TDMUpdateModule::reindexTable(const QString& table)
{
    // Qualified, so that a name is never taken for a collation's.
    AdsConnection1.exec(QStringLiteral("REINDEX main.") + db::quoteIdentifier(table));
}

void TDMMaster::adsConnExecute(const QString& sqlText)
{
    executeAllOrNothing(sqlText);
}

// SQLite has no index-collation mismatch to pass over: any failure ends the
// reindex of the database.
void TDMMaster::setReindex()
{
    try {
        const QString log = freshLog(QStringLiteral("1reindexTDMMaster"));
        for (const QString& name : std::as_const(StringsOfNewDBTables)) {
            CKiszolgalo::WriteFile(name, log);
            reindexTable(name);
            CKiszolgalo::WriteFile(name, log);
        }
    } catch (const std::exception& e) {
        throw located(e, QStringLiteral(" >>TDMMaster.setReindex"));
    }
}

void TDMDefault::adsConnExecute(const QString& sqlText)
{
    executeAllOrNothing(sqlText);
}

void TDM_DefalultDBReindex::setReindex()
{
    try {
        const QString log = freshLog(QStringLiteral("1reindexTDMDefault"));
        for (const QString& name : std::as_const(StringsOfNewDBTables)) {
            if (!name.startsWith(QStringLiteral("tb"), Qt::CaseSensitive))
                continue;
            CKiszolgalo::WriteFile(QStringLiteral("Start reindex - ") + name, log);
            reindexTable(name);
            CKiszolgalo::WriteFile(QStringLiteral("End reindex - ") + name, log);
        }
    } catch (const std::exception& e) {
        throw located(e, QStringLiteral(" >>TDMDefault.setReindex"));
    }
}
