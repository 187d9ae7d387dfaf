#include "ThreadWorkingUpdateU.h"
#include "FileAccess.h"
#include "FileOps.h"

#include "AktualizaciaU.h"
#include "ArchivaciaU.h"
#include "DataModuleSupport.h"
#include "DbConnection.h"
#include "DbFolderSnapshot.h"
#include "DbQuery.h"
#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "OrganizacieU.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "ProtocolView.h"
#include "SafePath.h"
#include "QuandelDataModules.h"
#include "QuandelGlobalVarU.h"
#include "QuandelServiceU.h"
#include "SharedFileLock.h"
#include "SqlFunctionsU.h"
#include "TemplateDatabaseU.h"
#include "TextFile.h"
#include "UpdateU.h"
#include "WorkFolder.h"
#include "YearSchemaU.h"
#include "ZipArchive.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QWidget>

#include <cerrno>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kArchiv = QStringLiteral("Vytvorí sa archív");
const QString kAktualizacia = QStringLiteral("Prebieha sa aktualizácia");
const QString kKoniec = QStringLiteral("Koniec");
// The status line of a run that ended without its result.
const QString kNedokoncena = QStringLiteral("Aktualizácia sa skončila bez výsledku");

// The run ends quietly when the window asked it to stop.
struct Zastavenie {};

// A program folder not yet made ready for the tool: the message says what to
// create, the error box gives it its own code.
class NepripravenaInstalacia : public platform::PlainException {
public:
    using platform::PlainException::PlainException;
};
const QString kKodNepripravenej = QStringLiteral("075");

// Organisations another copy of the program works in: left as they were,
// the user runs the tool again once they are free.
class ObsadeneOrganizacie : public platform::PlainException {
public:
    using platform::PlainException::PlainException;
};
const QString kKodObsadenych = QStringLiteral("074");

// Organisations whose lock file cannot be used: left as they were, the user
// has the file made right and runs the tool again.
class NepouzitelnyZamok : public platform::PlainException {
public:
    using platform::PlainException::PlainException;
};

// "Alfa (11111111)", the names of the organisations the tool left alone.
QString menaOrganizacii(const QList<TOrganizacia>& zoznam)
{
    QStringList mena;
    for (const TOrganizacia& o : zoznam)
        mena << (o.nazov == o.ico ? o.ico : QStringLiteral("%1 (%2)").arg(o.nazov, o.ico));
    return mena.join(QStringLiteral(", "));
}

QString textObsadenych(const QList<TOrganizacia>& obsadene)
{
    if (obsadene.size() == 1)
        return QStringLiteral("V organizácii %1 práve pracuje iný používateľ, jej databázy sa preto neaktualizovali. "
                              "Aktualizáciu spustite znova, až keď ostatní používatelia organizáciu opustia.")
            .arg(menaOrganizacii(obsadene));
    return QStringLiteral("V organizáciách %1 práve pracujú iní používatelia, ich databázy sa preto neaktualizovali. "
                          "Aktualizáciu spustite znova, až keď ostatní používatelia tieto organizácie opustia.")
        .arg(menaOrganizacii(obsadene));
}

// The sentences of the organisations whose lock file cannot be used, each
// with what makes its file right (a file that is no lock file of its own is
// only removed), then the way on.
QString textZamkov(const QStringList& zamky)
{
    return zamky.join(QLatin1Char(' ')) + QStringLiteral(" Potom aktualizáciu spustite znova.");
}

// The organisations whose archive could not be made, and why: a refusal the
// user can act on (a link, a right) by its sentence with its code; anything
// else is an unexpected failure with its trail. Those refused before, added.
platform::PlainException zlyhaneArchivy(const QList<TOrganizacia>& zlyhane, const QList<std::exception_ptr>& chyby,
                                        const QStringList& odmietnute)
{
    QStringList vety;
    QString kod;
    bool len = true; // refusals only
    for (int i = 0; i < zlyhane.size(); ++i) {
        QString dovod;
        QString vlastny;
        try {
            if (chyby.value(i))
                std::rethrow_exception(chyby.value(i));
        } catch (const std::exception& e) {
            if (!refusalOf(e, dovod, vlastny)) {
                dovod = platform::exceptionMessage(e) + QStringLiteral(" - ") + platform::exceptionClassName(e);
                vlastny.clear();
            }
        } catch (...) {
        }
        if (vlastny.isEmpty())
            len = false;
        else if (kod.isEmpty())
            kod = vlastny;
        vety << QStringLiteral("Archív organizácie %1 sa nepodarilo vytvoriť, jej databázy sa preto "
                               "neaktualizovali: %2")
                    .arg(menaOrganizacii({zlyhane.at(i)}), dovod);
    }
    QString text = vety.join(QLatin1Char(' '));
    if (!text.endsWith(QLatin1Char('.')) && !text.endsWith(QLatin1Char('!')))
        text += QLatin1Char('.');
    if (!odmietnute.isEmpty())
        text += QLatin1Char(' ') + odmietnute.join(QLatin1Char(' '));
    if (len && !kod.isEmpty())
        return platform::PlainException(text, kod);
    return platform::PlainException(text);
}

// What makes a program folder ready for the tool, for the messages.
const QString kPripravit = QStringLiteral("s riadkami [Path] a Value=<priečinok programu Marlit2014> a v tom "
                                          "priečinku vytvorte priečinok tempDir/UpdateDB");

QString logFile(const char* name)
{
    return platform::programPath(QString::fromLatin1(name));
}

// The logs the run removes at its start and writes again: the step logs
// and the reindex logs of the modules.
const char* const kLogyNanovo[] = {"11", "1lofFile", "1reindexTDMMaster", "1reindexTDMDefault"};

// A write the run could not do, refused with the sentence and code of
// FileAccess (077 a missing right, 078 a link, a second name or another
// kind of file), naming what it met.
[[noreturn]] void odmietnut(const QString& path, int err)
{
    platform::throwFileError(path, err,
                             QStringLiteral("Súbor %1 sa nedá zapísať (%2)")
                                 .arg(QDir::toNativeSeparators(path), platform::systemErrorText(err)));
}

// How the run writes at a path.
enum class Zapis {
    VMieste,    // a database written in place; its journals are made beside it
    Pripisanie, // a log a line is appended to
    Cely,       // written whole under a temporary name and renamed over it
    Nanovo,     // removed, then made again
    Priecinok,  // a folder new files and folders are made in; made itself when missing
};

// Whether the folder open takes new files from this user.
int doPriecinka(const platform::OpenFolder& folder)
{
    return ::faccessat(folder.fd(), ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// Refuses (odmietnut) what at path this run could not write as it will:
// checked through descriptors of the folders, by the same rule the writes
// go by, before anything is changed.
void overitZapis(const QString& path, Zapis ako)
{
    platform::OpenFolder folder;
    if (ako == Zapis::Priecinok) {
        const int err = folder.open(path);
        if (err == ENOENT)
            return overitZapis(QFileInfo(path).absolutePath(), Zapis::Priecinok); // made by makeFolders
        if (err != 0)
            odmietnut(platform::refusedPath(path), err);
        if (const int e = doPriecinka(folder))
            odmietnut(path, e);
        return;
    }
    QByteArray name;
    if (const int err = platform::openParent(path, folder, name)) {
        if (err == ENOENT)
            return overitZapis(QFileInfo(path).absolutePath(), Zapis::Priecinok);
        odmietnut(platform::refusedPath(path), err);
    }
    struct stat st {};
    if (::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (const int err = errno; err != ENOENT)
            odmietnut(path, err);
        // Made new in its folder.
        if (const int e = doPriecinka(folder))
            odmietnut(folder.path(), e);
        return;
    }
    if (ako != Zapis::Nanovo) {
        if (S_ISLNK(st.st_mode)) {
            if (!folder.trusted())
                odmietnut(path, ELOOP);
            // Put by this user or root: what it leads to is written.
            int err = 0;
            const QString real = platform::realPath(path, &err);
            if (real.isEmpty())
                odmietnut(path, err != 0 ? err : ELOOP);
            return overitZapis(real, ako);
        }
        if (S_ISDIR(st.st_mode))
            odmietnut(path, EISDIR);
        if (!S_ISREG(st.st_mode))
            odmietnut(path, EINVAL);
        if (st.st_nlink > 1 && !folder.trusted())
            odmietnut(path, EMLINK);
        int err =
            ::faccessat(folder.fd(), name.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
        // A database without a write bit is read-only for root too.
        if (err == 0 && ako == Zapis::VMieste && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            err = EACCES;
        // In a group's folder a log or a whole file another member narrowed
        // is replaced by the group's copy; elsewhere its owner keeps it.
        const bool nahradi = ako != Zapis::VMieste && err == EACCES && platform::isGroupFolder(folder.fd());
        if (err != 0 && !nahradi)
            odmietnut(path, err);
        if (err == 0 && ako == Zapis::Pripisanie)
            return;
    } else if (S_ISDIR(st.st_mode)) {
        odmietnut(path, EISDIR);
    }
    if (const int e = doPriecinka(folder))
        odmietnut(folder.path(), e);
}

// What stands at path, reached by the rule: true for a file, false when
// nothing is there. A link the rule does not follow, or a folder on the way
// this user may not enter, is refused naming it: it is no missing file.
bool jeSubor(const QString& path)
{
    struct stat st {};
    const int err = platform::statPath(path, st);
    if (err == ENOENT || err == ENOTDIR)
        return false;
    if (err != 0)
        odmietnut(platform::refusedPath(path), err);
    if (S_ISLNK(st.st_mode))
        odmietnut(path, ELOOP);
    return S_ISREG(st.st_mode);
}

QString yearFile(const QString& root, const QString& ico, const QString& rok)
{
    const QString meno = QStringLiteral("WivoDB") + rok;
    return root + QLatin1Char('/') + ico + QLatin1Char('/') + meno + QLatin1Char('/') + meno
           + QStringLiteral(".add");
}

// A reindexing module reports false both for a file it could not open and
// for a reindex that failed; only the first leaves it disconnected. A damaged
// or unreadable file ends the run: no result is written for it.
void pripojit(TDMUpdateModule& modul, const QString& subor)
{
    if (modul.setConnectToDefDB(subor, 1, QStringLiteral("AdsSys"), QString()) || modul.isConnected())
        return;
    if (!modul.kodOdmietnutia().isEmpty())
        throw platform::InOutError(modul.dovodOdmietnutia(), modul.kodOdmietnutia());
    // A database the run cannot open (damaged, read-only, held by another
    // program) is told by its sentence with the program's code for it.
    if (!modul.dovodOdmietnutia().isEmpty())
        throw platform::InOutError(modul.dovodOdmietnutia(), datamodule::kodNepouzitelnejDatabazy());
    throw platform::PlainException(!modul.dovodOdmietnutia().isEmpty()
                                       ? modul.dovodOdmietnutia()
                                       : QStringLiteral("Databázu %1 sa nepodarilo otvoriť").arg(subor));
}

} // namespace

CThreadWorkingUpdate::CThreadWorkingUpdate(QObject* parent)
    : ui::Worker(parent)
{
    // For the connections the run opens: the text copies of the dates and
    // the rounding of the views and triggers.
    registerProgramSqlFunctions();
    yearschema::registerYearDbFunctions();
}

CThreadWorkingUpdate::~CThreadWorkingUpdate()
{
    // A running QThread must never be destroyed; the owner waited already.
    wait();
}

void CThreadWorkingUpdate::setDatoveModuly(TDMMaster* master, TDMDefault* defaultDb, TDM_DefalultDBReindex* reindex)
{
    master_ = master;
    default_ = defaultDb;
    reindex_ = reindex;
}

QString CThreadWorkingUpdate::getInstallPath()
{
    const QString ini = platform::programPath(QStringLiteral("InstallPath.ini"));
    if (struct stat st {}; platform::statPath(ini, st) != 0 || !S_ISREG(st.st_mode))
        return QString();
    try {
        return ini::IniFile(ini).readString(QStringLiteral("Path"), QStringLiteral("Value")).trimmed();
    } catch (const std::exception&) {
        return QString();
    }
}

QString CThreadWorkingUpdate::databazovyKoren(const QString& install)
{
    return ::CGlobalVar::getDbRootFoldername(install);
}

// ---- display operations ------------------------------------------------------

void CThreadWorkingUpdate::setPanelInformation()
{
    TFUpdate* f = formInstance;
    if (panelCaption.isEmpty()) {
        for (QCheckBox* box : {f->CheckBox1, f->CheckBox3, f->CheckBox4})
            box->setChecked(false);
    } else {
        for (QCheckBox* box : {f->CheckBox1, f->CheckBox3, f->CheckBox4})
            if (panelCaption == box->text())
                box->setChecked(true);
    }
    if (threadPanelInformation)
        threadPanelInformation->setText(panelCaption);
}

void CThreadWorkingUpdate::setLabInfFroSqlUpd()
{
    formInstance->Label_InfFroSqlUpd->setText(infFroSqlUpdTxt);
}

void CThreadWorkingUpdate::seMemLin()
{
    ui::ProtocolView* log = formInstance->RichEdit_TexFroUpd;
    if (memFonSiz > 0 && log->font().pointSize() != memFonSiz) {
        QFont font = log->font();
        font.setPointSize(memFonSiz);
        log->setFont(font);
    }
    if (memLinCol >= ui::ProtocolView::WindowText && memLinCol <= ui::ProtocolView::Blue)
        farba_ = memLinCol;
    if (memLinDel == 1)
        log->removeLastLine();
    log->addLine(memLin, farba_, texSty);
}

void CThreadWorkingUpdate::setCheckListBoxDB()
{
    auto* item = new QListWidgetItem(pridavanaOrganizacia);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    formInstance->CheckListBox_DB->addItem(item);
}

void CThreadWorkingUpdate::checktCheckListBoxDB()
{
    QListWidget* list = formInstance->CheckListBox_DB;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == oznacovanaOrganizacia) {
            list->item(i)->setCheckState(Qt::Checked);
            return;
        }
}

void CThreadWorkingUpdate::cleerCheckListBoxDB()
{
    QListWidget* list = formInstance->CheckListBox_DB;
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(Qt::Unchecked);
}

// ---- the worker's way to the window ------------------------------------------

void CThreadWorkingUpdate::ukazatStatus(const QString& text)
{
    panelCaption = text;
    Synchronize([this] { setPanelInformation(); });
}

void CThreadWorkingUpdate::ohlasitStatus(const QString& text)
{
    ukazatStatus(text);
    CKiszolgalo::WriteFile(text, logFile("1lofFile"));
}

void CThreadWorkingUpdate::ukazatPopis(const QString& text)
{
    // The window is told only what changed.
    if (text == infFroSqlUpdTxt)
        return;
    infFroSqlUpdTxt = text;
    Synchronize([this] { setLabInfFroSqlUpd(); });
}

void CThreadWorkingUpdate::zapisatRiadok(const QString& text, int fonSiz, int col, int sty, int del)
{
    memLin = text;
    memFonSiz = fonSiz;
    memLinCol = col;
    texSty = sty;
    memLinDel = del;
    Synchronize([this] { seMemLin(); });
}

void CThreadWorkingUpdate::ukoncitAplikaciu()
{
    // Queued, not synchronised: quitting closes the window, which waits for
    // this thread to end.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

void CThreadWorkingUpdate::skontrolovatZastavenie() const
{
    if (zastavenieZiadane())
        throw Zastavenie{};
}

// ---- the archive -------------------------------------------------------------

bool CThreadWorkingUpdate::archivacia()
{
    chybaArchivu.clear();
    chybaArchivu_ = nullptr;
    const QString ico = quandel::CGlobalVar::instance().getTxtIco();
    try {
        // A fresh folder each time: nothing left by another run gets into
        // the archive. Removed with its content when it goes; held by its
        // lock file meanwhile, so that the next start of the program or run
        // of the tool removes it once a killed run left it.
        platform::WorkFolder pracovny(exehezVezetoUt, QStringLiteral("Database2-"));
        if (!pracovny.isValid())
            platform::throwFileError(platform::refusedPath(exehezVezetoUt), pracovny.error(),
                                     QStringLiteral("Pracovný priečinok archívu v priečinku %1 sa nepodarilo vytvoriť: "
                                                    "%2.")
                                         .arg(QDir::toNativeSeparators(exehezVezetoUt),
                                              platform::systemErrorText(pracovny.error())));
        const QString udaje = QDir(pracovny.path()).filePath(QStringLiteral("udaje"));
        if (const int chyba = platform::makeFolders(udaje))
            platform::throwFileError(platform::refusedPath(udaje), chyba,
                                     QStringLiteral("Pracovný priečinok archívu %1 sa nepodarilo vytvoriť: %2.")
                                         .arg(QDir::toNativeSeparators(udaje), platform::systemErrorText(chyba)));
        // Databases as consistent snapshots; a file that is no database is
        // kept byte for byte, as it is.
        db::copyFolderWithSnapshots(dbConnectionPath, udaje, [this](const QString& relativna) {
            return relativna.endsWith(QStringLiteral(".add"), Qt::CaseInsensitive)
                && db::hasDatabaseHeader(QDir(dbConnectionPath).filePath(relativna));
        });

        quandel::CGlobalVar& gv = quandel::CGlobalVar::instance();
        gv.setZalohaZipFileName(gv.getZalohaNamePrepozition()
                                + CKiszolgalo::GetAppVersion().remove(QLatin1Char('.')) + QLatin1Char('_')
                                + QDateTime::currentDateTime().toString(QStringLiteral("dd_MM_yyyy_hh_mm_ss"))
                                + QStringLiteral(".zip"));
        const QString ciel = QDir(exehezVezetoUt).filePath(QStringLiteral("ZalohaPriInstall"));
        if (const int chyba = platform::makeFolders(ciel))
            platform::throwFileError(platform::refusedPath(ciel), chyba,
                                     QStringLiteral("Priečinok %1 sa nepodarilo vytvoriť: %2.")
                                         .arg(QDir::toNativeSeparators(ciel), platform::systemErrorText(chyba)));
        QString archiv;
        // Its failure is told once, with the run's end.
        std::exception_ptr chyba;
        if (!TFArchivacia::zabalit(formInstance, udaje, ciel + QLatin1Char('/'), &archiv,
                                   gv.getZalohaZipFileName(), QString(), &chyba)) {
            if (chyba)
                std::rethrow_exception(chyba);
            throw platform::PlainException(QStringLiteral("Archív %1 sa nepodarilo vytvoriť v priečinku %2")
                                               .arg(gv.getZalohaZipFileName(), ciel));
        }
    } catch (const std::exception& e) {
        chybaArchivu = platform::exceptionMessage(e);
        chybaArchivu_ = std::current_exception();
        return false;
    }
    return true;
}

// ---- the run -----------------------------------------------------------------

void CThreadWorkingUpdate::Execute()
{
    try {
        beh();
    } catch (const Zastavenie&) {
        // The window is closing; it ends the program itself.
    }
}

void CThreadWorkingUpdate::beh()
{
    ukazatStatus(QString());

    // What the run needs, checked before anything is touched: a result is
    // written only for an installation that was really upgraded.
    const QString installIni = platform::programPath(QStringLiteral("InstallPath.ini"));
    if (!jeSubor(installIni))
        throw NepripravenaInstalacia(QStringLiteral("Súbor %1 neexistuje. Vytvorte ho %2.")
                                         .arg(QDir::toNativeSeparators(installIni), kPripravit));
    const QString instalacia = getInstallPath();
    if (instalacia.isEmpty())
        throw NepripravenaInstalacia(
            QStringLiteral("Súbor %1 neuvádza inštalačný priečinok ([Path] Value). Doplňte ho %2.")
                .arg(QDir::toNativeSeparators(installIni), kPripravit));
    // The administrator's folder, taken at its real path once: a link there
    // (a moved folder, a versioned one) leads the whole run, and nothing
    // below has to follow one.
    const QFileInfo instalaciaInfo(instalacia);
    exehezVezetoUt = instalaciaInfo.isDir() ? instalaciaInfo.canonicalFilePath() : QString();
    if (exehezVezetoUt.isEmpty())
        throw NepripravenaInstalacia(
            QStringLiteral("Inštalačný priečinok %1 neexistuje. Opravte riadok Value= v súbore %2 na priečinok "
                           "programu Marlit2014.")
                .arg(QDir::toNativeSeparators(instalacia), QDir::toNativeSeparators(installIni)));
    platform::addAdministratorsFolder(instalacia);

    // Whatever reads the result after this run reads this run's own: an
    // earlier run's is gone before anything is done. Its folder is the
    // installation's, not the tool's to make.
    const QString vysledok = QDir(exehezVezetoUt).filePath(QStringLiteral("tempDir/UpdateDB/InstallPath.ini"));
    const QString priecinokVysledku = QFileInfo(vysledok).absolutePath();
    {
        struct stat st {};
        if (platform::statPath(priecinokVysledku, st) == ENOENT)
            throw NepripravenaInstalacia(QStringLiteral("Priečinok %1 neexistuje, výsledok aktualizácie sa nedá zapísať. "
                                                        "Vytvorte ho a spustite aktualizáciu znova.")
                                             .arg(QDir::toNativeSeparators(priecinokVysledku)));
    }
    // Never written through a link or a second name, nor left for the end
    // of a run that did all the rest: refused before anything is done. A
    // folder in its place is named below.
    if (platform::unsafeToWrite(vysledok) != EISDIR)
        overitZapis(vysledok, Zapis::Cely);
    if (struct stat st {}; platform::statPath(vysledok, st) == 0) {
        try {
            ini::IniFile(vysledok).eraseSection(QStringLiteral("InstallResult"));
        } catch (const std::exception&) {
            throw NepripravenaInstalacia(
                QStringLiteral("Výsledok predošlej aktualizácie v súbore %1 sa nedá odstrániť. Povoľte zápis do "
                               "súboru a spustite aktualizáciu znova.")
                    .arg(QDir::toNativeSeparators(vysledok)));
        }
    }

    koren_ = databazovyKoren(exehezVezetoUt);
    const QString& root = koren_;
    {
        struct stat st {};
        const int err = platform::statPath(root, st);
        if (err != 0 && err != ENOENT && err != ENOTDIR)
            odmietnut(platform::refusedPath(root), err);
        if (err != 0 || !S_ISDIR(st.st_mode))
            throw platform::PlainException(QStringLiteral("Priečinok databáz %1 neexistuje").arg(root));
    }
    const QString skript = platform::shippedPath(QStringLiteral("SQL/sql1.sql"));
    if (!jeSubor(skript))
        throw platform::PlainException(QStringLiteral("Skript %1 neexistuje").arg(skript));
    // Only a script no other user could have changed is run.
    skript_ = platform::decodeText(platform::readScript(skript));

    organizacie.clear();
    for (const TOrganizacia& o : organizacie::zoznamOrganizacii(root))
        if (jeSubor(organizacie::masterFile(root, o.ico)))
            organizacie << o;

    // Everything the run will write, before the first archive: a run that
    // could not finish changes nothing.
    overitVsetkoNaZapis();

    // What an earlier run or backup killed midway left: working folders
    // nobody holds any more and the archives' temporary files.
    platform::removeAbandonedWorkFolders(exehezVezetoUt, QStringLiteral("Database2-"));
    zip::removeLeftovers(QDir(exehezVezetoUt).filePath(QStringLiteral("ZalohaPriInstall")));

    platform::removePath(logFile("11"));
    platform::removePath(logFile("1lofFile"));
    Synchronize([this] { cleerCheckListBoxDB(); });

    // Every organisation's lock file first: one that cannot be used, or one
    // another copy of the program works in, is left as it was, neither
    // archived nor upgraded. The others stay held alone until each is done.
    QList<TOrganizacia> obsadene;
    QStringList zamky; // a sentence per organisation whose lock file cannot be used
    QString kodZamkov; // the first one's code
    struct Zabrata {
        TOrganizacia organizacia;
        std::unique_ptr<platform::SharedFileLock> zamok;
    };
    std::vector<Zabrata> zabrate;
    for (const TOrganizacia& o : std::as_const(organizacie)) {
        pridavanaOrganizacia = o.nazov;
        Synchronize([this] { setCheckListBoxDB(); });
        if (o.ico.isEmpty())
            continue;
        quandel::CGlobalVar::instance().setTxtIco(o.ico);
        auto sama = std::make_unique<platform::SharedFileLock>();
        bool zabrata = false;
        try {
            zabrata = zabratOrganizaciu(o, *sama);
        } catch (const platform::LockFileError& e) {
            zamky << organizacie::textZamku(
                e, QStringLiteral("databázy organizácie %1 sa preto neaktualizovali").arg(menaOrganizacii({o})));
            if (kodZamkov.isEmpty())
                kodZamkov = organizacie::kodZamku(e);
            zapisatRiadok(QStringLiteral("%1: súbor zámku sa nedá otvoriť, neaktualizuje sa").arg(o.nazov), 8,
                          ui::ProtocolView::Red, 0);
            continue;
        }
        if (!zabrata) {
            obsadene << o;
            zapisatRiadok(QStringLiteral("%1: práve v nej pracuje iný používateľ, neaktualizuje sa").arg(o.nazov), 8,
                          ui::ProtocolView::Red, 0);
            continue;
        }
        zabrate.push_back(Zabrata{o, std::move(sama)});
    }

    // Each organisation held is archived before any database is touched.
    QList<TOrganizacia> zlyhane;
    QList<std::exception_ptr> chybyArchivov;
    if (!zabrate.empty())
        ukazatStatus(kArchiv);
    for (Zabrata& z : zabrate) {
        quandel::CGlobalVar::instance().setTxtIco(z.organizacia.ico);
        dbConnectionPath = root + QLatin1Char('/') + z.organizacia.ico;
        bool hotovo = false;
        Synchronize([this, &hotovo] { hotovo = archivacia(); });
        if (!hotovo) {
            zlyhane << z.organizacia;
            chybyArchivov << chybaArchivu_;
            // Not upgraded: let go of at once.
            z.zamok->unlock();
            zapisatRiadok(QStringLiteral("Archív %1: %2").arg(z.organizacia.nazov, chybaArchivu), 8,
                          ui::ProtocolView::Red, 0);
        }
        skontrolovatZastavenie();
    }

    // An organisation without its archive is not upgraded: it would go on
    // under a schema with no way back.
    bool nazacatie = true;
    for (Zabrata& z : zabrate) {
        if (!z.zamok->isLocked())
            continue;
        if (nazacatie) {
            ukazatStatus(kAktualizacia);
            nazacatie = false;
        }
        quandel::CGlobalVar::instance().setTxtIco(z.organizacia.ico);
        masterDBUt = organizacie::masterFile(root, z.organizacia.ico);
        aktualizovatOrganizaciu(z.organizacia);
        z.zamok->unlock();
    }
    QStringList odmietnute;
    if (!zamky.isEmpty())
        odmietnute << textZamkov(zamky);
    if (!obsadene.isEmpty())
        odmietnute << textObsadenych(obsadene);
    if (!zlyhane.isEmpty())
        throw zlyhaneArchivy(zlyhane, chybyArchivov, odmietnute);
    if (!zamky.isEmpty())
        throw NepouzitelnyZamok(odmietnute.join(QLatin1Char(' ')), kodZamkov);
    if (!obsadene.isEmpty())
        throw ObsadeneOrganizacie(textObsadenych(obsadene));

    skontrolovatZastavenie();
    templatedb::ensureTemplateDatabases(root);
    ini::IniFile(vysledok).writeString(QStringLiteral("InstallResult"), QStringLiteral("Value"), QStringLiteral("True"));

    ukazatStatus(QStringLiteral("Ďakujeme za trpezlivosť "));
    ukazatStatus(kKoniec);
    zapisatRiadok(kKoniec, 8, ui::ProtocolView::WindowText, 0);
    ukoncitAplikaciu();
}

QStringList CThreadWorkingUpdate::rokyOrganizacie(const QString& master)
{
    QStringList roky;
    try {
        const db::Connection c(master, db::OpenMode::ReadOnly);
        db::Query q(c, QStringLiteral("SELECT Rok FROM UctRok ORDER BY Rok"));
        while (q.next())
            roky << q.asString(0);
    } catch (const std::exception&) {
        // A master that cannot be read is named when it is opened for work.
    }
    return roky;
}

void CThreadWorkingUpdate::overitVsetkoNaZapis()
{
    // The logs beside the tool (its result was checked first).
    for (const char* log : kLogyNanovo)
        overitZapis(logFile(log), Zapis::Nanovo);
    overitZapis(logFile("Error.txt"), Zapis::Pripisanie);
    // The templates it makes or makes again, each in a folder of its own
    // name, and the lock files beside the organisations' folders.
    QStringList sablony = templatedb::yearTemplateNames();
    sablony << ::CGlobalVar::instance().getMasterDefaultDbFolderName();
    for (const QString& sablona : std::as_const(sablony))
        overitZapis(koren_ + QLatin1Char('/') + sablona, Zapis::Priecinok);
    overitZapis(koren_, Zapis::Priecinok);
    if (organizacie.isEmpty())
        return;
    // The archives, and the working folder of each beside them.
    overitZapis(QDir(exehezVezetoUt).filePath(QStringLiteral("ZalohaPriInstall")), Zapis::Priecinok);
    overitZapis(exehezVezetoUt, Zapis::Priecinok);
    for (const TOrganizacia& o : std::as_const(organizacie)) {
        const QString master = organizacie::masterFile(koren_, o.ico);
        QStringList databazy{master};
        for (const QString& rok : rokyOrganizacie(master))
            if (const QString subor = yearFile(koren_, o.ico, rok); jeSubor(subor))
                databazy << subor;
        for (const QString& subor : std::as_const(databazy))
            for (const char* pripona : {"", "-wal", "-shm", "-journal"})
                overitZapis(subor + QLatin1String(pripona), Zapis::VMieste);
    }
}

bool CThreadWorkingUpdate::zabratOrganizaciu(const TOrganizacia& organizacia, platform::SharedFileLock& sama)
{
    if (!sama.lockExclusive(organizacie::zamokOrganizacie(koren_, organizacia.ico),
                            organizacie::masterFile(koren_, organizacia.ico)))
        return false;
    // Programs that take no lock file (an older version, another tool) are
    // found by their connections.
    if (CKiszolgalo::DatabazaVPouzivani(koren_ + QLatin1Char('/') + organizacia.ico)) {
        sama.unlock();
        return false;
    }
    return true;
}

void CThreadWorkingUpdate::aktualizovatOrganizaciu(const TOrganizacia& organizacia)
{
    pripojit(*master_, masterDBUt);
    QStringList roky;
    {
        db::Query q(master_->getAdsConnection(), QStringLiteral("SELECT Rok, Active FROM UctRok ORDER BY Rok"));
        while (q.next())
            roky << q.asString(0);
    }
    const int n = int(roky.size());

    for (int i = 1; i <= n; ++i) {
        felulirandoAdatbazisUt = yearFile(koren_, organizacia.ico, roky.at(i - 1));
        ohlasitStatus(QStringLiteral("Reindexácia databázu-%1/WivoDB%2 %3/%4")
                          .arg(organizacia.nazov, roky.at(i - 1))
                          .arg(i)
                          .arg(n));
        // A year without its database is passed over.
        if (!jeSubor(felulirandoAdatbazisUt))
            continue;
        pripojit(*reindex_, felulirandoAdatbazisUt);
        reindex_->setDisconnect();
        skontrolovatZastavenie();
    }

    for (int i = 1; i <= n; ++i) {
        felulirandoAdatbazisUt = yearFile(koren_, organizacia.ico, roky.at(i - 1));
        if (!jeSubor(felulirandoAdatbazisUt))
            continue;
        aktualizovatDatabazu(organizacia, roky.at(i - 1), i, n);
        skontrolovatZastavenie();
    }

    master_->setDisconnect();
    oznacovanaOrganizacia = organizacia.nazov;
    Synchronize([this] { checktCheckListBoxDB(); });
}

void CThreadWorkingUpdate::aktualizovatDatabazu(const TOrganizacia& organizacia, const QString& rok, int i, int n)
{
    const QString nazov = organizacia.nazov + QStringLiteral("/WivoDB") + rok;
    const QString poradie = QStringLiteral(" %1/%2").arg(i).arg(n);

    ukazatPopis(nazov);
    zapisatRiadok(QStringLiteral("=") + nazov, 8, ui::ProtocolView::WindowText, 6);

    krok = 1;
    ohlasitStatus(QStringLiteral("Pripojenie ku databázu-") + nazov + poradie);
    CKiszolgalo::WriteFile(felulirandoAdatbazisUt, logFile("11"));
    pripojit(*default_, felulirandoAdatbazisUt);
    krok = 2;

    ohlasitStatus(QStringLiteral("Prebieha aktualizácia-") + nazov + poradie);
    aktualizacia::upgradeYearDatabase(
        default_->getAdsConnection(), skript_, platform::programVersion(),
        [this](const aktualizacia::Migracia& m, qint64 riadky) {
            if (riadky < 0) {
                ukazatPopis(m.zaciatok);
                zapisatRiadok(QStringLiteral("==") + m.zaciatok, 8, -1, 0);
                return;
            }
            const QString pocet = QStringLiteral("%1/%1").arg(riadky);
            ukazatPopis(pocet);
            zapisatRiadok(QStringLiteral("===") + pocet, 8, -1, 0);
            ukazatPopis(m.koniec);
            zapisatRiadok(QStringLiteral("==") + m.koniec, 8, -1, 0);
        });

    krok = 7;
    ohlasitStatus(QStringLiteral("Odpojenie - ") + nazov + poradie);
    krok = 8;
    default_->setDisconnect();
    krok = 10;
}

// ---- failures ----------------------------------------------------------------

void CThreadWorkingUpdate::HandleException(std::exception_ptr failure)
{
    handleThreadException(failure);
}

void CThreadWorkingUpdate::handleThreadException(std::exception_ptr failure)
{
    FException = failure;
    QString trieda = QStringLiteral("Exception");
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        trieda = platform::exceptionClassName(e);
    } catch (...) {
    }
    // One line per failed run, whatever line breaks the message carries.
    QString sprava = ui::failureText(failure);
    sprava.replace(QRegularExpression(QStringLiteral("\\s*[\r\n]+\\s*")), QStringLiteral(" "));
    try {
        CKiszolgalo::WriteFile(QString::number(krok) + sprava + QStringLiteral(" - ") + trieda, logFile("Error.txt"));
    } catch (const std::exception&) {
        // The error box still tells it.
    }
    // The run has ended: the status line no longer says it goes on.
    try {
        ukazatStatus(kNedokoncena);
    } catch (const std::exception&) {
    }
    try {
        Synchronize([this] { DoHandleException(); });
    } catch (const std::exception&) {
    }
    ukoncitAplikaciu();
}

void CThreadWorkingUpdate::DoHandleException()
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QString kod = QStringLiteral("???");
    QString refusal;
    try {
        std::rethrow_exception(FException);
    } catch (const NepripravenaInstalacia&) {
        kod = kKodNepripravenej;
    } catch (const ObsadeneOrganizacie&) {
        kod = kKodObsadenych;
    } catch (const NepouzitelnyZamok& e) {
        kod = e.refusalCode();
    } catch (const std::exception& e) {
        // Another refusal (a file the tool may not write, a link) has its own.
        QString veta;
        QString vlastny;
        if (refusalOf(e, veta, vlastny) && !vlastny.isEmpty()) {
            kod = vlastny;
            refusal = veta;
        }
    } catch (...) {
    }
    // A refusal the user can act on is its sentence alone; the location
    // belongs to unexpected failures.
    QString text = QStringLiteral("Chyba: ") + (refusal.isEmpty() ? ui::failureText(FException) : refusal);
    if (kod == QStringLiteral("???"))
        text += QStringLiteral(" - ThreadIamWorking.DoHandleException>> ");
    showErrorBox(text, kod, formInstance);
}
