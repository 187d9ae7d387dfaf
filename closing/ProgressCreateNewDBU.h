#pragma once
#include "ProgressDialog.h"
#include "Worker.h"

#include <QString>

class QFrame;
class QLabel;
class QProgressBar;
class QTimer;
namespace db { class Connection; }

class TProgressCreateNewDB;

// The worker that makes a new database as a copy of its template: a year
// database ("UctDB") or an organisation's master database ("Master").
class TMyThread : public ui::Worker {
    Q_OBJECT
public:
    explicit TMyThread(TProgressCreateNewDB* form);

    void SetCountTo(int Value) { FCountTo = Value; }
    void SetProgressBar(QProgressBar* Value) { FProgressBar = Value; }
    // The request; set before the worker starts.
    void setRequest(const QString& parRok, const QString& parDbTyp);

    // True once the database has been created.
    bool getVytvorena() const { return vytvorena; }

protected:
    void Execute() override;
    // Stops the busy bar, shows the failure and closes the window.
    void HandleException(std::exception_ptr failure) override;

private:
    // Report operations, run on the main thread through Synchronize.
    void ShowHeader();
    void ShowLabel();
    void ShowStep();
    void StopBusyBar();
    void DoHandleException();
    void CloseForm();

    void advance(int step);
    void stepLine(const QString& text);
    void pause();

    void createUctDB();
    void createMaster();
    void reindexNewDB(db::Connection& connection);
    void dropWorkTableNamesakes(db::Connection& connection);

    TProgressCreateNewDB* form;
    QString rok;
    QString dbTyp;
    int FCounter = 0;
    int FCountTo = 0;
    QProgressBar* FProgressBar = nullptr;
    QString FException;
    // A refusal's code (a link met on the way, 078): FException is then its
    // sentence, shown in the error box with the code.
    QString FExceptionKod;
    QString labelCaption;
    QString labelCaptionHeader;
    bool vytvorena = false;
};

// The borderless progress window in which a missing database is created from
// its template. Protocol: create, setUctRok, startThread, show modally
// (execModal), free; the worker closes the window when it has ended or failed.
class TProgressCreateNewDB : public ui::ProgressDialog {
    Q_OBJECT
public:
    explicit TProgressCreateNewDB(QWidget* parent = nullptr);
    ~TProgressCreateNewDB() override;

    // The year (text) and the kind: "UctDB" or "Master" (the year is not used).
    void setUctRok(const QString& rok, const QString& dbTyp);
    // Hands ProgressBar1 to the worker and starts it; nothing once started.
    void startThread();
    // True when the database was created.
    bool getVytvorena() const;

    // The whole protocol: creates the database of the kind with the progress
    // window; false after the failure has been shown, and false for an
    // unknown kind, which creates nothing. An existing database is never
    // touched: its creation is refused as a failure.
    static bool createDatabase(QWidget* parent, const QString& kind, const QString& year);

    // The pause before each step of a master database (300 ms, so that the
    // steps can be read); tests shorten it.
    static void setMasterStepPause(int ms);
    static int masterStepPause();

    QLabel* Label1 = nullptr;       // the step line
    QLabel* Label2 = nullptr;       // the heading
    QProgressBar* ProgressBar1 = nullptr; // the steps
    QProgressBar* ProgressBar2 = nullptr; // the busy bar
    QLabel* Image1 = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QTimer* Timer1 = nullptr;       // once, a second after creation: busy bar on
    QTimer* Timer2 = nullptr;       // moves the busy bar

    // Handlers: FormCreate makes the worker and places the window, FormClose
    // stops the timers, Timer1Timer turns the busy bar on (and starts the
    // worker if nobody has), Timer2Timer moves the busy bar.
    void FormCreate();
    void FormClose();
    void Timer1Timer();
    void Timer2Timer();

private:
    TMyThread* myThread = nullptr;

    friend class TMyThread;
};
