#include "ZalohaU.h"

#include "DataModuleSupport.h"
#include "DbConnection.h"
#include "DbFolderSnapshot.h"
#include "DbQuery.h"
#include "FileOps.h"
#include "GlobalVarU.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "ServiceU.h"
#include "ZipArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zaloha {

namespace {

std::function<bool(const Pripojit&)>& pripojenieObnovenych()
{
    static std::function<bool(const Pripojit&)> hook;
    return hook;
}

// The relative path of a database file in the organisation folder, and its kind.
enum class Druh { Master, Rok, Iny };

Druh druhDatabazy(const QString& relativna, QString* rok = nullptr)
{
    const CGlobalVar& gv = CGlobalVar::instance();
    const QString master = gv.getMasterDBName();
    if (relativna == master + QLatin1Char('/') + master + QStringLiteral(".add"))
        return Druh::Master;
    static const QRegularExpression kRok(QStringLiteral("^([^/]+)(\\d{4})/([^/]+)(\\d{4})\\.add$"));
    const QRegularExpressionMatch m = kRok.match(relativna);
    if (m.hasMatch() && m.captured(1) == gv.getDbPrepozicionFoldername() && m.captured(3) == gv.getDBName()
        && m.captured(2) == m.captured(4)) {
        if (rok)
            *rok = m.captured(2);
        return Druh::Rok;
    }
    return Druh::Iny;
}

QString prvaHodnota(const db::Connection& c, const QString& sql, bool* jeRiadok)
{
    db::Query q(c, sql);
    *jeRiadok = q.next();
    return *jeRiadok ? q.asString(0) : QString();
}

void odpojitBezpecne(const Odpojit& odpojit)
{
    try {
        odpojit();
    } catch (const std::exception&) {
        // Whatever stayed open is closed by the next connect.
    }
}

// The live data's connect after a refusal or an undo; its failure is told.
QString pripojitPovodne(const Pripojit& pripojit)
{
    try {
        if (pripojit())
            return QString();
        return QStringLiteral("pôvodné údaje sa nepodarilo znova pripojiť");
    } catch (const std::exception& e) {
        return QStringLiteral("pôvodné údaje sa nepodarilo znova pripojiť (%1)").arg(platform::exceptionMessage(e));
    }
}

} // namespace

QString nazovArchivu()
{
    const CGlobalVar& gv = CGlobalVar::instance();
    return gv.getZalohaNamePrepozition() + CService::GetAppVersion().remove(QLatin1Char('.')) + QLatin1Char('_')
        + gv.now().toString(QStringLiteral("dd_MM_yyyy_hh_mm_ss")) + QStringLiteral(".zip");
}

QString priecinokOrganizacie()
{
    // The master's folder has the same parent as every year's and needs no
    // year: a restore may run while no year could be connected.
    const QString priecinokMastra = QFileInfo(CGlobalVar::instance().getMasterDBFilePath()).absolutePath();
    return QFileInfo(priecinokMastra).absolutePath();
}

void pripravitPracovnyPriecinok(const QString& organizacia, const QString& pracovny)
{
    db::copyFolderWithSnapshots(organizacia, pracovny,
                                [](const QString& relativna) { return druhDatabazy(relativna) != Druh::Iny; });
}

QString zabalit(const QString& pracovny, const QString& ciel, const QString& nazov, const Priebeh& priebeh)
{
    return zip::publishFolder(pracovny, ciel, nazov, [&priebeh](zip::Phase phase, const QString& entry, int percent) {
        if (priebeh)
            priebeh(phase == zip::Phase::Pack ? Faza::Balenie : Faza::Kontrola, entry, percent);
    });
}

QString skontrolovatStrom(const QString& strom, const QString& ico)
{
    const CGlobalVar& gv = CGlobalVar::instance();
    const QDir koren(strom);
    const QString master = gv.getMasterDBName() + QLatin1Char('/') + gv.getMasterDBName() + QStringLiteral(".add");
    if (!QFileInfo(koren.filePath(master)).isFile())
        return QStringLiteral("archív neobsahuje %1/%2").arg(ico, master);

    QString aktivnyRok;
    QStringList roky;
    QDirIterator it(strom, {QStringLiteral("*.add")}, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString cesta = it.next();
        const QString relativna = koren.relativeFilePath(cesta);
        const QString meno = ico + QLatin1Char('/') + relativna;
        QString rok;
        const Druh druh = druhDatabazy(relativna, &rok);
        db::OpenChecks kontroly;
        kontroly.quickCheck = true;
        if (druh == Druh::Master)
            kontroly.requiredTables = datamodule::masterDatabaseTables();
        else if (druh == Druh::Rok)
            kontroly.requiredTables = datamodule::yearDatabaseTables();
        try {
            db::Connection c;
            c.openExisting(cesta, kontroly);
            bool jeRiadok = false;
            if (druh == Druh::Master) {
                aktivnyRok = prvaHodnota(c, QStringLiteral("SELECT Rok FROM UctRok WHERE Active = 1"), &jeRiadok);
            } else if (druh == Druh::Rok) {
                roky.append(rok);
                const QString verzia = prvaHodnota(c, QStringLiteral("SELECT version FROM tbVerzia LIMIT 1"), &jeRiadok);
                if (!jeRiadok || !gv.IsEqualsVersia2(verzia))
                    return QStringLiteral("databáza %1 má nepovolenú verziu %2 (dovolené: %3)")
                        .arg(meno, verzia, gv.getDovolenaVerziaNaArchiv());
                const QString icoDb = prvaHodnota(c, QStringLiteral("SELECT Ico FROM tbOrg LIMIT 1"), &jeRiadok);
                if (icoDb != ico)
                    return QStringLiteral("databáza %1 patrí inej organizácii (IČO %2)").arg(meno, icoDb);
            }
        } catch (const std::exception& e) {
            return QStringLiteral("databáza %1 sa nedá použiť (%2)").arg(meno, platform::exceptionMessage(e));
        }
    }
    if (aktivnyRok.isEmpty())
        return QStringLiteral("hlavná databáza %1/%2 nemá aktívny účtovný rok").arg(ico, master);
    if (!roky.contains(aktivnyRok))
        return QStringLiteral("archív neobsahuje databázu aktívneho účtovného roka %1").arg(aktivnyRok);
    return QString();
}

Vymena vymenit(const QString& zivy, const QString& novy, const Odpojit& odpojit, const Pripojit& pripojit)
{
    Vymena v;
    const QFileInfo zivyInfo(zivy);
    const QString odlozene =
        platform::unusedPath(zivyInfo.absolutePath(), QLatin1Char('.') + zivyInfo.fileName() + QStringLiteral(".pred-obnovou-"));

    // The live data connected again, the reason of a failure added.
    const auto pripojitZnova = [&v, &pripojit] {
        const QString znova = pripojitPovodne(pripojit);
        if (!znova.isEmpty())
            v.dovod += QStringLiteral("; ") + znova;
        return v;
    };
    // The live data back in their place from aside, then connected.
    const auto vratitPovodne = [&] {
        if (platform::renameNoReplace(odlozene, zivy) != 0) {
            v.povodneNaMieste = false;
            v.odlozene = odlozene;
            return v;
        }
        return pripojitZnova();
    };

    odpojitBezpecne(odpojit);
    if (const int chyba = platform::renameNoReplace(zivy, odlozene)) {
        v.dovod = QStringLiteral("pôvodné údaje sa nepodarilo odložiť (%1)").arg(platform::systemErrorText(chyba));
        return pripojitZnova();
    }
    if (const int chyba = platform::renameNoReplace(novy, zivy)) {
        v.dovod = QStringLiteral("obnovené údaje sa nepodarilo presunúť (%1)").arg(platform::systemErrorText(chyba));
        return vratitPovodne();
    }

    bool pripojene = false;
    QString chybaPripojenia;
    try {
        const auto& hook = pripojenieObnovenych();
        pripojene = hook ? hook(pripojit) : pripojit();
    } catch (const std::exception& e) {
        chybaPripojenia = platform::exceptionMessage(e);
    }
    if (pripojene) {
        // The live data were checked into the safety archive before.
        QDir(odlozene).removeRecursively();
        v.obnovene = true;
        return v;
    }

    v.dovod = chybaPripojenia.isEmpty()
        ? QStringLiteral("obnovené údaje sa nepodarilo pripojiť")
        : QStringLiteral("obnovené údaje sa nepodarilo pripojiť (%1)").arg(chybaPripojenia);
    odpojitBezpecne(odpojit);
    // The restored folder goes back where it came from, whose owner removes
    // it; failing that, it is removed here so that the live data fit back.
    if (platform::renameNoReplace(zivy, novy) != 0)
        QDir(zivy).removeRecursively();
    return vratitPovodne();
}

void setPripojenieObnovenych(std::function<bool(const Pripojit&)> hook)
{
    pripojenieObnovenych() = std::move(hook);
}

} // namespace zaloha
