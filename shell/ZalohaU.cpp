#include "ZalohaU.h"

#include "DataModuleSupport.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbFileReader.h"
#include "DbFileUse.h"
#include "DbFolderSnapshot.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FileAccess.h"
#include "FileOps.h"
#include "GlobalVarU.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "SafePath.h"
#include "ServiceU.h"
#include "ZipArchive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <sqlite3.h>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zaloha {

namespace {

std::function<bool(const Pripojit&)>& pripojenieObnovenych()
{
    static std::function<bool(const Pripojit&)> hook;
    return hook;
}

std::function<void()>& predVymenou()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& predVratenim()
{
    static std::function<void()> hook;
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

// Why a connect failed, in the user's words: a refusal's sentence (a link, a
// right); the engine's or an internal text goes to the error log only.
QString dovodChyby(const std::exception& e)
{
    QString veta;
    QString kod;
    if (refusalOf(e, veta, kod))
        return veta;
    const Exception zaznam(platform::exceptionMessage(e));
    return QStringLiteral("podrobnosti sú v súbore ErrorLogFile.log");
}

// The live data's connect after a refusal or an undo; its failure is told.
QString pripojitPovodne(const Pripojit& pripojit)
{
    try {
        if (pripojit())
            return QString();
        return QStringLiteral("pôvodné údaje sa nepodarilo znova pripojiť");
    } catch (const std::exception& e) {
        return QStringLiteral("pôvodné údaje sa nepodarilo znova pripojiť (%1)").arg(dovodChyby(e));
    }
}

const QString kZamok = platform::workFolderLockName();
const QString kUdaje = QStringLiteral("udaje");
const QString kObnova = QStringLiteral(".obnova-");
const QString kPracovny = QStringLiteral("Database2-");
const QString kPredObnovou = QStringLiteral(".pred-obnovou-");

bool jePriecinokZalohy(const QString& meno)
{
    const CGlobalVar& gv = CGlobalVar::instance();
    if (meno == gv.getMasterDBName())
        return true;
    const QString prep = gv.getDbPrepozicionFoldername();
    return meno.size() == prep.size() + 4 && meno.startsWith(prep) && CService::allDigits(meno.mid(prep.size()), 4);
}

// The database files of the organisation folder, copied as snapshots.
bool jeDatabaza(const QString& relativna)
{
    return druhDatabazy(relativna) != Druh::Iny;
}

// The folders below folder whose names begin with prefix, hidden ones too.
// A link is none of ours: the programs never make one there.
QStringList priecinkySPredponou(const QString& folder, const QString& prefix)
{
    QStringList cesty;
    const QDir dir(folder);
    for (const QString& meno :
         dir.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        if (meno.startsWith(prefix) && meno.size() > prefix.size())
            cesty << dir.filePath(meno);
    return cesty;
}

// Whether anything stands at cesta, judged by the rule. What cannot be seen
// (no right to a folder on the way, a link refused) counts as there: these
// answers decide what is put back or removed, and a wrong "missing" would
// put data in place of data.
bool existuje(const QString& cesta)
{
    struct stat st {};
    return platform::statPath(cesta, st) != ENOENT;
}

bool jeTyp(const QString& cesta, mode_t typ)
{
    struct stat st {};
    return platform::statPath(cesta, st) == 0 && (st.st_mode & S_IFMT) == typ;
}

// Whether the safety archive recorded by a restore is there and reads whole.
bool jeUplnyArchiv(const QString& archiv)
{
    if (archiv.isEmpty() || !jeTyp(archiv, S_IFREG))
        return false;
    try {
        zip::verify(archiv);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// What changes on the disk whenever a database's data change: the file
// itself (a file put in its place is another one), its size and bytes (a
// checkpoint writes them), and its -wal's size (a commit not yet
// checkpointed). The bytes are read through SQLite's file layer, the rest by
// stat.
QString odtlacokSuboru(const QString& subor)
{
    struct stat st {};
    if (platform::statPath(subor, st) != 0)
        return QStringLiteral("chýba");
    struct stat wal {};
    const qint64 velkostWal = platform::statPath(subor + QStringLiteral("-wal"), wal) == 0 ? qint64(wal.st_size) : 0;
    QCryptographicHash obsah(QCryptographicHash::Sha1);
    try {
        const db::FileReader citac(subor);
        constexpr qint64 kKus = 1 << 20;
        const qint64 velkost = citac.size();
        for (qint64 od = 0; od < velkost; od += kKus)
            obsah.addData(citac.read(od, kKus));
    } catch (const db::Error&) {
        return QStringLiteral("nečitateľný");
    }
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(qulonglong(st.st_dev))
        .arg(qulonglong(st.st_ino))
        .arg(qint64(st.st_size))
        .arg(velkostWal)
        .arg(QString::fromLatin1(obsah.result().toHex()));
}

bool jeSpolocnik(const QString& meno)
{
    return meno.endsWith(QStringLiteral("-wal")) || meno.endsWith(QStringLiteral("-shm"))
        || meno.endsWith(QStringLiteral("-journal"));
}

} // namespace

namespace {

// The rule's refusal of what a listing met: its sentence naming it, with its
// code.
[[noreturn]] void odmietnut(const QString& cesta, int chyba)
{
    platform::throwFileError(cesta, chyba,
                             QStringLiteral("Priečinok %1 sa nedá čítať: %2")
                                 .arg(QDir::toNativeSeparators(cesta), platform::systemErrorText(chyba)));
}

// The databases of the open folder and of every folder below it, read
// through open folders: a link or a second name in a folder others may
// write (put there, or a folder swapped for a link meanwhile) is refused,
// never followed nor passed over.
void zistitStav(const platform::OpenFolder& priecinok, const QString& relativny, StavDatabaz& stav)
{
    std::vector<QByteArray> mena;
    if (const int chyba = platform::listFolder(priecinok, mena))
        odmietnut(priecinok.path(), chyba);
    for (const QByteArray& m : mena) {
        const QString meno = QFile::decodeName(m);
        const QString cesta = priecinok.path() + QLatin1Char('/') + meno;
        const QString relativna = relativny.isEmpty() ? meno : relativny + QLatin1Char('/') + meno;
        struct stat st {};
        if (::fstatat(priecinok.fd(), m.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue; // gone meanwhile
            odmietnut(cesta, errno);
        }
        if (S_ISLNK(st.st_mode)) {
            // In a folder of this user alone the link is his own, and the
            // backup tells it.
            if (!priecinok.trusted())
                odmietnut(cesta, ELOOP);
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            platform::OpenFolder podriecinok;
            if (const int chyba = podriecinok.openIn(priecinok, m)) {
                if (chyba == ENOENT)
                    continue;
                odmietnut(chyba == ELOOP || chyba == EMLINK ? platform::refusedPath(cesta) : cesta, chyba);
            }
            zistitStav(podriecinok, relativna, stav);
            continue;
        }
        if (!S_ISREG(st.st_mode) || jeSpolocnik(meno))
            continue;
        if (st.st_nlink > 1 && !priecinok.trusted())
            odmietnut(cesta, EMLINK);
        if (!db::hasDatabaseHeader(cesta))
            continue;
        if (db::isFileInUse(cesta))
            stav.obsadene << relativna;
        else
            stav.odtlacky.insert(relativna, odtlacokSuboru(cesta));
    }
}

} // namespace

StavDatabaz zistitStavDatabaz(const QString& organizacia)
{
    StavDatabaz stav;
    platform::OpenFolder koren;
    if (const int chyba = koren.open(organizacia)) {
        if (chyba == ENOENT)
            return stav;
        odmietnut(chyba == ELOOP || chyba == EMLINK ? platform::refusedPath(organizacia) : organizacia, chyba);
    }
    zistitStav(koren, QString(), stav);
    stav.obsadene.sort();
    return stav;
}

QString nazovArchivu(const QString& rok)
{
    const CGlobalVar& gv = CGlobalVar::instance();
    const QString predpona = rok.isEmpty() ? gv.getZalohaNamePrepozition() : gv.getZalohaNamePrepozition(rok);
    return predpona + CService::GetAppVersion().remove(QLatin1Char('.')) + QLatin1Char('_')
        + gv.now().toString(QStringLiteral("dd_MM_yyyy_hh_mm_ss")) + QStringLiteral(".zip");
}

QString rokArchivu(const QString& archiv)
{
    const QString meno = QFileInfo(archiv).fileName();
    const QString predpona = QStringLiteral("ZalWivo");
    const QString rok = meno.mid(predpona.size(), 4);
    return meno.startsWith(predpona) && CService::allDigits(rok, 4) ? rok : QString();
}

QString chybaArchivu(const QString& archiv, QString* kod)
{
    const QString meno = QDir::toNativeSeparators(archiv);
    // Reached by the rule, as the restore reads it: a link or a second name
    // in a folder others may write is named as such, not as damage.
    const int fd = platform::openPath(archiv, O_RDONLY);
    if (fd < 0) {
        const int chyba = errno;
        if (chyba == ELOOP || chyba == EMLINK) {
            if (kod)
                *kod = platform::cannotWriteCode(chyba);
            return platform::cannotWriteText(archiv, chyba)
                + QStringLiteral(" Obnova údajov sa preto nezačala a pôvodné údaje zostali bez zmeny.");
        }
        return QStringLiteral("Archív %1 sa nedá čítať (%2); pôvodné údaje zostali bez zmeny. Skontrolujte prístup "
                              "k súboru alebo vyberte inú zálohu.")
            .arg(meno, platform::systemErrorText(chyba));
    }
    ::close(fd);
    try {
        zip::verify(archiv);
    } catch (const std::exception& e) {
        // Swapped for a link since: the rule's sentence, with its code.
        if (platform::isRefusal(e)) {
            if (kod && !platform::refusalCodeOf(e).isEmpty())
                *kod = platform::refusalCodeOf(e);
            return platform::exceptionMessage(e)
                + QStringLiteral(" Obnova údajov sa preto nezačala a pôvodné údaje zostali bez zmeny.");
        }
        return QStringLiteral("Archív %1 je poškodený alebo neúplný a údaje sa z neho obnoviť nedajú; pôvodné údaje "
                              "zostali bez zmeny. Vyberte inú zálohu.\nTechnické údaje: %2\n")
            .arg(meno, platform::exceptionMessage(e));
    }
    return QString();
}

namespace {

// A folder that a backup or a restore cannot make: the rule's refusal with
// its code, else the system's text.
[[noreturn]] void nedaSaVytvorit(const QString& priecinok, int chyba)
{
    platform::throwFileError(priecinok, chyba,
                             QStringLiteral("Priečinok %1 sa nepodarilo vytvoriť: %2")
                                 .arg(QDir::toNativeSeparators(priecinok), platform::systemErrorText(chyba)));
}

} // namespace

// Made with the mode and group of parent: what is unpacked or copied into it
// goes into parent's place as it stands, so it is shared as parent is.
PracovnyPriecinok::PracovnyPriecinok(const QString& parent, const QString& prefix)
    : dir_(parent, prefix)
{
    if (!dir_.isValid())
        nedaSaVytvorit(parent, dir_.error());
    pripona_ = QFileInfo(dir_.path()).fileName().mid(prefix.size());
    if (const int chyba = platform::makeFolders(udaje()))
        nedaSaVytvorit(udaje(), chyba);
}

PracovnyPriecinok::~PracovnyPriecinok() = default;

int PracovnyPriecinok::odstranit()
{
    // The lock file last: a folder left half-way is still known as ours.
    return dir_.remove();
}

void PracovnyPriecinok::ponechat()
{
    dir_.keep();
}

QString PracovnyPriecinok::udaje() const
{
    return QDir(dir_.path()).filePath(kUdaje);
}

void PracovnyPriecinok::zapisatBezpecnostnuZalohu(const QString& archiv)
{
    dir_.lock().write(QFileInfo(archiv).absoluteFilePath().toUtf8());
}

QString odlozenyPriecinok(const QString& koren, const QString& ico, const QString& pripona)
{
    return QDir(koren).filePath(QLatin1Char('.') + ico + kPredObnovou + pripona);
}

PoskodenaDatabaza::PoskodenaDatabaza(const QString& subor, const QString& dovod)
    : platform::PlainException(
        QStringLiteral("Záloha nebola vytvorená: databáza %1 je poškodená alebo nie je databázou (%2). Obnovte "
                       "údaje zo staršej zálohy (Služby / Obnova údajov)!!")
            .arg(QDir::toNativeSeparators(subor), dovod))
{
}

bool patriDoZalohy(const QString& relativna, bool jePriecinok)
{
    return jePriecinok ? jePriecinokZalohy(relativna) : jeDatabaza(relativna);
}

QString nepovolenaPolozka(const QString& entry, const QString& ico)
{
    const QString horny = ico + QLatin1Char('/');
    if (entry == horny)
        return QString();
    if (entry.startsWith(horny)) {
        QString relativna = entry.mid(horny.size());
        const bool jePriecinok = relativna.endsWith(QLatin1Char('/'));
        if (jePriecinok)
            relativna.chop(1);
        if (patriDoZalohy(relativna, jePriecinok))
            return QString();
    }
    return QStringLiteral("nepatrí k údajom organizácie %1").arg(ico);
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
    db::FolderSnapshotOptions volby;
    volby.isDatabase = jeDatabaza;
    volby.include = patriDoZalohy;
    volby.quickCheck = true;
    volby.unsoundDatabase = [&organizacia](const QString& relativna, const db::Error& e) -> bool {
        throw PoskodenaDatabaza(QDir(organizacia).filePath(relativna), e.engineMessage());
    };
    db::copyFolderWithSnapshots(organizacia, pracovny, volby);
}

QString pripravitBezpecnostnuZalohu(const QString& organizacia, const QString& pracovny)
{
    QStringList nezdrave;
    db::FolderSnapshotOptions volby;
    volby.isDatabase = jeDatabaza;
    volby.quickCheck = true;
    const QString ico = QFileInfo(organizacia).fileName();
    volby.unsoundDatabase = [&](const QString& relativna, const db::Error& e) {
        nezdrave << ico + QLatin1Char('/') + relativna + QStringLiteral(": ") + e.engineMessage();
        return true;
    };
    db::copyFolderWithSnapshots(organizacia, pracovny, volby);
    if (nezdrave.isEmpty())
        return QString();
    return QStringLiteral("Záloha pred obnovou údajov. Tieto databázy nebolo možné prečítať ako databázu "
                          "(poškodené), sú v archíve uložené bajt po bajte, tak ako boli:\r\n")
        + nezdrave.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString zabalit(const QString& pracovny, const QString& ciel, const QString& nazov, const Priebeh& priebeh)
{
    return zip::publishFolder(pracovny, ciel, nazov, [&priebeh](zip::Phase phase, const QString& entry, int percent) {
        if (priebeh)
            priebeh(phase == zip::Phase::Pack ? Faza::Balenie : Faza::Kontrola, entry, percent);
    });
}

namespace {

// Why a database of an unpacked archive cannot be used, in the user's words.
QString dovodDatabazy(const db::Error& e)
{
    switch (e.primaryCode()) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral("je poškodená alebo nie je databázou programu");
    case SQLITE_READONLY:
        return QStringLiteral("je len na čítanie");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("práve ju používa iný program");
    default:
        return QStringLiteral("nedá sa otvoriť ani prečítať");
    }
}

} // namespace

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
        } catch (const db::Error& e) {
            // A link or a second name met in the unpacked tree: the rule's
            // refusal, thrown on with its code.
            QString veta;
            QString kod;
            if (refusalOf(e, veta, kod) && !kod.isEmpty())
                throw platform::InOutError(veta, kod);
            return QStringLiteral("databáza %1 sa nedá použiť (%2)").arg(meno, dovodDatabazy(e));
        } catch (const std::exception& e) {
            if (platform::isRefusal(e))
                throw;
            return QStringLiteral("databáza %1 sa nedá použiť (%2)").arg(meno, platform::exceptionMessage(e));
        }
    }
    if (aktivnyRok.isEmpty())
        return QStringLiteral("hlavná databáza %1/%2 nemá aktívny účtovný rok").arg(ico, master);
    if (!roky.contains(aktivnyRok))
        return QStringLiteral("archív neobsahuje databázu aktívneho účtovného roka %1").arg(aktivnyRok);
    return QString();
}

Vymena vymenit(const QString& zivy, const QString& novy, const QString& odlozene, const Odpojit& odpojit,
               const Pripojit& pripojit, const StavDatabaz& pred)
{
    Vymena v;

    // The live data connected again, the reason of a failure added.
    const auto pripojitZnova = [&v, &pripojit] {
        const QString znova = pripojitPovodne(pripojit);
        if (!znova.isEmpty())
            v.dovod += (v.dovod.isEmpty() ? QString() : QStringLiteral("; ")) + znova;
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
    // Checked with this program's connections closed, and let go before the
    // rename: a check still open then would, on closing, remove the -wal of
    // the path it opened, which by then names a file of the restored folder.
    const StavDatabaz teraz = zistitStavDatabaz(zivy);
    if (!teraz.obsadene.isEmpty() || teraz.odtlacky != pred.odtlacky) {
        v.inyPouzivatel = true;
        return pripojitZnova();
    }
    if (const auto& hook = predVymenou())
        hook();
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
        if (!refusalOf(e, v.odmietnutie, v.kod) || v.kod.isEmpty()) {
            v.odmietnutie.clear();
            v.kod.clear();
            chybaPripojenia = platform::exceptionMessage(e);
        }
    }
    if (pripojene) {
        // The live data were checked into the safety archive before.
        if (const int chyba = platform::removeTree(odlozene)) {
            v.neodstranene = odlozene;
            v.chybaOdstranenia = platform::systemErrorText(chyba);
        }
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
        platform::removeTree(zivy);
    return vratitPovodne();
}

void setPripojenieObnovenych(std::function<bool(const Pripojit&)> hook)
{
    pripojenieObnovenych() = std::move(hook);
}

void setPredVymenou(std::function<void()> hook)
{
    predVymenou() = std::move(hook);
}

namespace {

const QRegularExpression& odlozenyVzor()
{
    static const QRegularExpression vzor(QStringLiteral("^\\.(\\d{8})\\.pred-obnovou-(.+)$"));
    return vzor;
}

// The folders below koren in which restores put live data aside; those of
// the organisation ico only, when it is given.
QStringList odlozenePriecinky(const QString& koren, const QString& ico = QString())
{
    QStringList cesty;
    for (const QString& cesta : priecinkySPredponou(koren, QStringLiteral("."))) {
        const QRegularExpressionMatch m = odlozenyVzor().match(QFileInfo(cesta).fileName());
        if (m.hasMatch() && (ico.isEmpty() || m.captured(1) == ico))
            cesty << cesta;
    }
    return cesty;
}

enum class Navrat {
    Vratene,  // renamed back into the organisation folder's place
    NaMieste, // not renamed, but the organisation folder is there: another copy put them back first
    Nevratene // not renamed, and the organisation folder is still missing
};

// An aside folder renamed back into the missing organisation folder zivy.
// Connects and start-ups of several copies may try it at once; the one that
// loses the race finds the folder in its place.
Navrat vratitNaMiesto(const QString& odlozeny, const QString& zivy)
{
    // A copy: the hook may take itself out.
    if (const auto hook = predVratenim())
        hook();
    if (platform::renameNoReplace(odlozeny, zivy) == 0)
        return Navrat::Vratene;
    return existuje(zivy) ? Navrat::NaMieste : Navrat::Nevratene;
}

// The organisation folder zivy is missing and several aside folders could
// take its place: which holds the books in use only the user can tell, and
// each may be the only copy of its data.
QString textViacerych(const QString& zivy, const QStringList& odlozene)
{
    QStringList mena;
    for (const QString& o : odlozene)
        mena << QDir::toNativeSeparators(o);
    return QStringLiteral("Organizácia nemá priečinok %1; po prerušených obnovách údajov zostali jej pôvodné údaje v "
                          "priečinkoch %2. Priečinok s údajmi, ktoré chcete používať, premenujte na %1 a organizáciu "
                          "otvorte znova (Služby / Výber organizácie).")
        .arg(QDir::toNativeSeparators(zivy), mena.join(QStringLiteral(", ")));
}

} // namespace

Upratanie upratatPracovnePriecinky(const QString& programovy, const QString& koren)
{
    Upratanie u;

    // The live data a restore had put aside, first: their restore's working
    // folder tells whether it still runs, where its safety archive is, and
    // whether the restored data went live.
    QStringList zaznamy; // working folders kept as the record of an aside folder kept
    for (const QString& odlozeny : odlozenePriecinky(koren)) {
        const QRegularExpressionMatch m = odlozenyVzor().match(QFileInfo(odlozeny).fileName());
        const QString ico = m.captured(1);
        const QString obnova = QDir(koren).filePath(kObnova + m.captured(2));
        const QString zamok = QDir(obnova).filePath(kZamok);
        platform::FileLock lock;
        QString archiv;
        const bool zaznam = existuje(zamok);
        if (zaznam) {
            if (!lock.tryLock(zamok))
                continue; // its restore still runs
            archiv = QString::fromUtf8(lock.read()).trimmed();
        }
        if (!jeTyp(odlozeny, S_IFDIR))
            continue;
        const QString zivy = QDir(koren).filePath(ico);
        bool naMieste = existuje(zivy);
        if (!naMieste) {
            const QStringList vsetky = odlozenePriecinky(koren, ico);
            if (vsetky.size() > 1) {
                u.viacere.insert(zivy, vsetky);
                zaznamy << obnova;
                continue;
            }
            switch (vratitNaMiesto(odlozeny, zivy)) {
            case Navrat::Vratene:
                u.vratene << zivy;
                continue;
            case Navrat::NaMieste:
                // Put back by another copy, or judged below as any folder
                // whose organisation folder is there.
                if (!existuje(odlozeny))
                    continue;
                naMieste = true;
                break;
            case Navrat::Nevratene:
                break;
            }
        }
        if (!naMieste) {
            u.ponechane << odlozeny;
        } else if (zaznam && existuje(QDir(obnova).filePath(kUdaje + QLatin1Char('/') + ico))) {
            // Its restore never moved the restored data in: what stands in
            // the organisation's place came otherwise, and the aside folder
            // may hold the only copy of the books in use.
            u.nahradene.append({odlozeny, zivy});
        } else if (zaznam && jeUplnyArchiv(archiv)) {
            const int chyba = platform::removeTree(odlozeny);
            if (chyba == 0) {
                u.odstranene << odlozeny;
                continue;
            }
            u.neodstranene.append({odlozeny, archiv, platform::systemErrorText(chyba)});
        } else {
            u.ponechane << odlozeny;
        }
        zaznamy << obnova;
    }

    // Without its lock file a folder is not known to be ours, or it is being
    // made: left alone.
    u.odstranene << platform::removeAbandonedWorkFolders(koren, kObnova, zaznamy)
                 << platform::removeAbandonedWorkFolders(programovy, kPracovny, zaznamy);
    // The safety archives' temporary files: their names change with every
    // archive, so no later archive of the same name would meet them.
    for (const char* bezpecnostne : {"ZalohaPriObnove", "ZalohaPriInstall"})
        zip::removeLeftovers(QDir(programovy).filePath(QLatin1String(bezpecnostne)));
    return u;
}

QString textUpratania(const Upratanie& u)
{
    QStringList texty;
    for (const QString& priecinok : u.vratene)
        texty << QStringLiteral("Obnova údajov bola prerušená; pôvodné údaje organizácie boli vrátené do "
                                "priečinka %1.")
                     .arg(QDir::toNativeSeparators(priecinok));
    for (const QString& priecinok : u.ponechane)
        texty << QStringLiteral("Po prerušenej obnove údajov zostali pôvodné údaje organizácie v priečinku %1. Ich "
                                "bezpečnostná záloha v priečinku ZalohaPriObnove chýba alebo nie je úplná, preto "
                                "priečinok nebol odstránený: skopírujte si z neho, čo ešte potrebujete, a potom ho "
                                "odstráňte.")
                     .arg(QDir::toNativeSeparators(priecinok));
    for (auto it = u.viacere.cbegin(); it != u.viacere.cend(); ++it)
        texty << textViacerych(it.key(), it.value());
    for (const Upratanie::Neodstraneny& n : u.neodstranene)
        texty << QStringLiteral("Po obnove údajov zostali pôvodné údaje organizácie v priečinku %1, ktorý sa "
                                "nepodarilo odstrániť (%2). Sú uložené v bezpečnostnej zálohe %3 a priečinok sa už "
                                "nepoužíva: skopírujte si z neho, čo ešte potrebujete, a potom ho odstráňte.")
                     .arg(QDir::toNativeSeparators(n.priecinok), n.dovod, QDir::toNativeSeparators(n.archiv));
    for (const auto& [odlozeny, zivy] : u.nahradene)
        texty << QStringLiteral("Po prerušenej obnove údajov zostali pôvodné údaje organizácie v priečinku %1, no "
                                "v priečinku %2 sú odvtedy iné údaje ako obnovené zo zálohy. Priečinok %1 preto nebol "
                                "odstránený: porovnajte oba priečinky, údaje, ktoré chcete používať, nechajte v "
                                "priečinku %2 (ostatní používatelia musia mať program zatvorený) a nepotrebný "
                                "priečinok potom odstráňte.")
                     .arg(QDir::toNativeSeparators(odlozeny), QDir::toNativeSeparators(zivy));
    return texty.join(QStringLiteral("\n\n"));
}

QString textNeodstranenehoPriecinka(const QString& priecinok, const QString& dovod)
{
    return QStringLiteral("Priečinok %1, do ktorého obnova odložila pôvodné údaje organizácie, sa však nepodarilo "
                          "odstrániť (%2). Údaje v ňom sa už nepoužívajú; program ho skúsi odstrániť pri ďalšom "
                          "spustení. Ak zostane, skopírujte si z neho, čo ešte potrebujete, a potom ho odstráňte.")
        .arg(QDir::toNativeSeparators(priecinok), dovod);
}

Vratenie vratitOdlozene(const QString& zivy)
{
    Vratenie v;
    if (existuje(zivy))
        return v;
    const QFileInfo info(zivy);
    const QStringList odlozene = odlozenePriecinky(info.absolutePath(), info.fileName());
    if (odlozene.isEmpty())
        return v;
    if (odlozene.size() > 1) {
        v.chyba = textViacerych(zivy, odlozene);
        return v;
    }
    switch (vratitNaMiesto(odlozene.first(), zivy)) {
    case Navrat::Vratene:
        v.vratene = true;
        break;
    case Navrat::NaMieste:
        break;
    case Navrat::Nevratene:
        v.chyba = QStringLiteral("Po prerušenej obnove údajov zostali pôvodné údaje organizácie v priečinku %1 a "
                                 "nepodarilo sa ich vrátiť do priečinka %2. Premenujte priečinok %1 na %2 a "
                                 "organizáciu otvorte znova (Služby / Výber organizácie).")
                      .arg(QDir::toNativeSeparators(odlozene.first()), QDir::toNativeSeparators(zivy));
        break;
    }
    return v;
}

void setPredVratenim(std::function<void()> hook)
{
    predVratenim() = std::move(hook);
}

} // namespace zaloha
