#pragma once
#include "ProgressDialog.h"
#include "Worker.h"

#include <QString>

#include <atomic>
#include <exception>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

// The borderless window in which a backup is packed into a ZIP archive or an
// archive is unpacked for a restore. Protocol: create, set the working
// folder, start(mode, path), show modally (execModal), free; the job runs on
// the form's worker from Timer1's first tick and closes the window when it
// has ended, after a failure too. The verdict is read with getUspech.
class TFArchivacia : public ui::ProgressDialog {
    Q_OBJECT
public:
    explicit TFArchivacia(QWidget* parent = nullptr);
    ~TFArchivacia() override;

    // The folder packed by "createZipArchive" (its contents, with their
    // relative paths) or unpacked into by "extractZipArchive".
    void setPracovnyPriecinok(const QString& folder);
    // The one top folder an extracted archive may hold ("12345678"); every
    // entry elsewhere refuses the archive.
    void setHornyPriecinok(const QString& folder);
    // The name of the archive "createZipArchive" makes; empty (the default):
    // CGlobalVar::getZalohaZipFileName.
    void setNazovArchivu(const QString& nazov);
    // The protocol "createZipArchive" writes as the archive's comment; empty
    // (the default): none.
    void setProtokol(const QString& protokol);
    // Why an entry of the archive "extractZipArchive" takes may not be
    // there; empty when it may. Every entry is judged by its name before
    // anything of the archive is read or written, and one refused entry
    // fails the job naming it. Empty (the default): no judgement.
    using KontrolaPolozky = std::function<QString(const QString& entry)>;
    void setKontrolaPoloziek(KontrolaPolozky kontrola);

    // Stores the job and switches Timer1 on. "createZipArchive": ArchDirPath
    // is the target folder and the archive is named by setNazovArchivu or
    // CGlobalVar::getZalohaZipFileName. "extractZipArchive": ArchDirPath is
    // the archive.
    void start(const QString& mode, const QString& ArchDirPath);

    // The jobs, as the worker runs them. Packing writes the archive under a
    // temporary name in the target folder, verifies it by reading every
    // entry, and renames it to its name, never over an existing file (then
    // "_2", "_3", ... before ".zip"). Unpacking verifies the archive and
    // extracts it into the working folder. A failure is shown as the
    // program's exception with the job's marker (" <<createZipArchive>>" or
    // " <<extractZipArchive>>") and leaves no archive behind; a refusal the
    // user can act on (a link, a right: platform::isRefusal with a code) by
    // its sentence and its code alone.
    void createZipArchive(const QString& ArchDirPath);
    void extractZipArchive(const QString& ArchDirPath);

    // True when the job ended well.
    bool getUspech() const;
    // The archive a good packing published (full path); empty otherwise.
    QString getArchiv() const;

    // The whole protocol in one call; each returns the verdict. The job runs
    // also when the window is handed back before Timer1's tick (a scripted
    // message service), and has ended when they return. nazovArchivu,
    // protokol and kontrola as their setters. Given chyba, a failed packing
    // shows no error box: its failure is handed back there for the caller
    // to tell.
    static bool zabalit(QWidget* owner, const QString& pracovnyPriecinok, const QString& cielovyPriecinok,
                        QString* archiv = nullptr, const QString& nazovArchivu = QString(),
                        const QString& protokol = QString(), std::exception_ptr* chyba = nullptr);
    static bool rozbalit(QWidget* owner, const QString& archiv, const QString& pracovnyPriecinok,
                         const QString& hornyPriecinok, const KontrolaPolozky& kontrola = {});

    // Timer1's interval (1000 ms); tests shorten it.
    static void setOneskorenie(int ms);
    static int oneskorenie();

    // The job: "createZipArchive" or "extractZipArchive", and its path.
    QString mode;
    QString selfArchDirPath;

    QLabel* Label2 = nullptr;            // "Archivácia" / "Aktualizácia"
    QLabel* lblFile = nullptr;           // "Balenie: <file>" / "Extracting: <file>"
    QProgressBar* ProgressBar2 = nullptr;
    QTimer* Timer1 = nullptr;

    void Timer1Timer();

public slots:
    // Escape and the window's close are refused until the job has ended.
    void reject() override;

private:
    friend class TArchivaciaThread;

    // The job of the mode, on the worker.
    void spustitUlohu();
    // Shows the form modally and makes sure the job has run and ended, also
    // when the message service hands the dialog back at once.
    void vykonat();
    // The label of the entry and the percentage, through Synchronize, only
    // when one of them changed.
    void hlasit(const QString& popis, const QString& entry, int percent);
    // The failure e in the error box: a refusal by its sentence and code,
    // anything else as the program's exception with text.
    void ukazatChybu(const std::exception& e, const QString& text);
    // The end of a job: the verdict, and the window closed.
    void ukoncit(bool uspech);

    ui::Worker* worker_ = nullptr;
    QString pracovnyPriecinok_;
    QString hornyPriecinok_;
    QString nazovArchivu_;
    QString protokol_;
    KontrolaPolozky kontrolaPoloziek_;
    QString archiv_;
    std::atomic<bool> uspech_{false};
    std::exception_ptr chyba_; // the job's failure
    bool vratitChybu_ = false; // handed back, not shown
    bool ukoncene_ = false;
    QString poslednyPopis_;
    int poslednePercento_ = -1;
};
