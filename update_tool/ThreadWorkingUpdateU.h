#pragma once
#include "OrganizacieU.h"
#include "Worker.h"

#include <QList>
#include <QString>

#include <atomic>
#include <exception>

class QLabel;
class TDMDefault;
class TDMMaster;
class TDM_DefalultDBReindex;
class TFUpdate;
namespace platform { class SharedFileLock; }

// The update tool's run: it takes every organisation's lock file, archives
// each organisation it holds, reindexes its master and year databases,
// upgrades each year database and
// reports the result in <install>/tempDir/UpdateDB/InstallPath.ini; an
// earlier run's result is removed first, so that only this run's success is
// ever read there. An organisation is upgraded holding its lock file alone;
// one another copy of the program works in, or whose lock file cannot be
// used, is left as it is and named, the others are upgraded, and the run
// then ends without a result. Working folders ("Database2-*", each held by
// its lock file while in use) and archives' temporary files in
// ZalohaPriInstall that killed runs left are removed before the archives are
// made. The window TFUpdate shows its progress: every change of the window
// runs on the main thread through Synchronize (the display operations
// below), as does the archive step. Logs "1lofFile", "11" and "Error.txt" lie in the tool's
// folder.
class CThreadWorkingUpdate : public ui::Worker {
    Q_OBJECT
public:
    explicit CThreadWorkingUpdate(QObject* parent = nullptr);
    ~CThreadWorkingUpdate() override;

    void setFormInstance(TFUpdate* instance) { formInstance = instance; }
    // The modules the run connects; set before the start.
    void setDatoveModuly(TDMMaster* master, TDMDefault* defaultDb, TDM_DefalultDBReindex* reindex);

    // [Path] Value of InstallPath.ini in the tool's folder; empty when the
    // file or the value is missing.
    static QString getInstallPath();
    // The root of the installation's databases: <install>/Database/Ver<NN>,
    // NN the first two characters of [Version] AktCis of
    // <install>/Database/DBVer.ini ("1000" when missing).
    static QString databazovyKoren(const QString& install);

    bool getThreadTerminated() const { return threadTerminated; }

    // Asks the run to stop: it ends after the database or archive at hand,
    // without a result. Any thread.
    void zastavit() { zastavenie_.store(true); }
    bool zastavenieZiadane() const { return zastavenie_.load(); }

    // Archives the current organisation (dbConnectionPath, the IČO of the
    // tool's CGlobalVar) into <install>/ZalohaPriInstall; main thread. False,
    // with the reason in chybaArchivu (and the failure itself kept for the
    // run's end), when no archive was made.
    bool archivacia();

    // ---- display operations (main thread) -----------------------------------
    // panelCaption in Label_Information; a caption equal to a check box's
    // ticks that box, an empty one unticks all three.
    void setPanelInformation();
    void setLabInfFroSqlUpd();
    // memLin as the log's next line in the look of memFonSiz, memLinCol,
    // texSty; memLinDel 1 replaces the last line.
    void seMemLin();
    // pridavanaOrganizacia as a new entry of the organisation list.
    void setCheckListBoxDB();
    // Ticks the first entry named oznacovanaOrganizacia.
    void checktCheckListBoxDB();
    void cleerCheckListBoxDB();

    // ---- what the display operations read -----------------------------------
    QString panelCaption;
    QString infFroSqlUpdTxt;
    QString memLin;
    int memFonSiz = 8;
    int memLinCol = 0; // 0 window text, 1 red, 2 blue; others keep the colour
    int texSty = 0;    // 0 keeps the style; 1..7 as ui::ProtocolView
    int memLinDel = 0;
    QLabel* threadPanelInformation = nullptr;
    TFUpdate* formInstance = nullptr;
    bool threadTerminated = false; // kept for callers; the run never sets it
    QString pridavanaOrganizacia;
    QString oznacovanaOrganizacia;

    // ---- the run's state -----------------------------------------------------
    QString exehezVezetoUt;         // installation folder
    QString masterDBUt;             // master of the current organisation
    QString dbConnectionPath;       // folder of the current organisation
    QString felulirandoAdatbazisUt; // the current year database
    QString chybaArchivu;           // why the last archive failed
    // How far the current year database has got: 0 before the first, 1
    // before connecting, 2 connected (script, migration, version), 7 to 10
    // while disconnecting. Written into the line of Error.txt.
    int krok = 0;
    // The organisations of the installation, in the order they are worked on.
    QList<TOrganizacia> organizacie;

protected:
    void Execute() override;
    void HandleException(std::exception_ptr failure) override;

    // Error.txt gets "<step><message> - <class>"; the error box follows
    // (DoHandleException) and the application is asked to end.
    void handleThreadException(std::exception_ptr failure);
    // The error box with the failure, main thread.
    void DoHandleException();

private:
    void beh();
    void archivovatVsetky(QStringList& zlyhane);
    // The organisation's lock file held alone (sama), and none of its
    // databases open elsewhere; false, with nothing held, when another copy
    // of the program or another program works in it. A lock file made here
    // is for the master's owner and group. Throws platform::LockFileError
    // when the file cannot be used.
    // Refuses, naming it, the first file or folder the run will write that
    // this user may not write (077) or that the run does not write through
    // (a link, a second name: 078): its logs, the archives and their working
    // folder, every master and year database it upgrades with its folder,
    // the templates and the lock files. Its result was checked first.
    void overitVsetkoNaZapis();
    // The years a master lists, read only; none when it cannot be read.
    static QStringList rokyOrganizacie(const QString& master);
    bool zabratOrganizaciu(const TOrganizacia& organizacia, platform::SharedFileLock& sama);
    void aktualizovatOrganizaciu(const TOrganizacia& organizacia);
    void aktualizovatDatabazu(const TOrganizacia& organizacia, const QString& rok, int i, int n);
    void skontrolovatZastavenie() const;

    void ukazatStatus(const QString& text);
    void ohlasitStatus(const QString& text);
    void ukazatPopis(const QString& text);
    void zapisatRiadok(const QString& text, int fonSiz, int col, int sty, int del = 0);
    void ukoncitAplikaciu();

    TDMMaster* master_ = nullptr;
    TDMDefault* default_ = nullptr;
    TDM_DefalultDBReindex* reindex_ = nullptr;
    QString koren_; // <install>/Database/Ver<NN>
    QString skript_;
    std::atomic<bool> zastavenie_{false};
    std::exception_ptr FException;
    std::exception_ptr chybaArchivu_; // the last archive's failure
    int farba_ = 0; // the log colour in effect
};
