#pragma once
#include "PrenosNovyRok.h"
#include "ProgressDialog.h"
#include "UzavierkaKroky.h"
#include "Worker.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QTimer;
class TThreadFillDB;
namespace db { class Connection; }
namespace ui { class WaitCursor; }

namespace ThreadFillDB {

// The transfer into the next year's database, on its own thread. It records
// the start, runs the transfer and closes the form, after a failure too; it
// changes the form only through Synchronize.
class TMyThread : public ui::Worker {
    Q_OBJECT
public:
    explicit TMyThread(TThreadFillDB* form);

protected:
    void Execute() override;
    // Shows the failure once in the error box; the form then closes.
    void HandleException(std::exception_ptr failure) override;

private:
    void DoHandleException();
    void CloseForm(bool uspech);

    TThreadFillDB* form;
    std::exception_ptr FException;
};

} // namespace ThreadFillDB

// The modal window shown while the closed year's data are transferred into
// the next year's database. It has no buttons and cannot be closed by the
// user: it closes itself when the transfer has ended, well or not. While it
// runs it shows the elapsed time, the carried years and a small animation.
// Protocol: create, setNovyRokAdsConn, show modally, free; the verdict is
// read with getPrenosUspesny.
class TThreadFillDB : public ui::ProgressDialog {
    Q_OBJECT
public:
    explicit TThreadFillDB(QWidget* parent = nullptr);
    ~TThreadFillDB() override;

    // The next year's open connection and whether its database existed
    // before this closing; before the form is shown.
    void setNovyRokAdsConn(db::Connection& parNovyRokAdsConn, bool dbExsist);

    // The first activation starts the transfer; a later one only sets the
    // animation back to its beginning.
    void FormActivate();
    void startThread();
    // Stops the clock when the window closes.
    void FormClose();
    // One tick of the clock: one animation step and the elapsed time.
    void Timer1Timer();
    // One animation step: 0 -> 1 -> 2 -> 3 -> 4 -> 1 ...
    void krokAnimacie();
    int animacnyKrok() const { return krok_; }

    // True when the transfer of the form shown last returned normally.
    static bool getPrenosUspesny();

    // The whole step of the year closing: the form with the connection,
    // shown modally through the message service (kind "TThreadFillDB"); the
    // transfer has run to its end when it returns, also when the service
    // hands the window back at once. Carried invoices the next year keeps
    // because its entries name them, and those both years pay beyond their
    // total, are named in a warning. Returns the verdict, SUpozornenim when
    // that warning was given.
    static uzavierka::VysledokPrenosu prenos(QWidget* owner, db::Connection& novyRok, bool dbExsist);

    // The clock of the elapsed time; empty restores the system clock.
    static void setHodiny(std::function<QDateTime()> hodiny);

    // What the worker runs; empty restores the transfer into the next year.
    using Prenos = std::function<::prenos::Vysledok(db::Connection& novy, const QString& staryPath, bool dbExsist,
                                                    const ::prenos::Volby& volby)>;
    static void setPrenosUdajov(Prenos prenos);

    // ---- controls -----------------------------------------------------------
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Image1 = nullptr; // left place, picture A
    QLabel* Image2 = nullptr; // right place, picture A
    QLabel* Image3 = nullptr; // the travelling marker
    QLabel* Image4 = nullptr; // left place, picture B
    QLabel* Image5 = nullptr; // right place, picture B
    QLabel* Label_StavSpracovania = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* Label_StaticHatralevoIdo = nullptr;
    QLabel* Label_HatralevoIdo = nullptr;
    QLabel* Label_StaticElapsedTime = nullptr;
    QLabel* Label_ElapsedTime = nullptr;
    QLabel* Label_PreStaRok = nullptr;
    QTimer* Timer1 = nullptr; // the clock, once a second

public slots:
    // Refused until the transfer has ended.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class ThreadFillDB::TMyThread;

    void FormCreate();
    // On the main thread when the transfer begins: the start time, the years
    // line, the first tick and the clock.
    void zacatPrenos(const QDateTime& start);
    void ukazatCas();
    // Runs the form without a shown window and waits for the end.
    void vykonat();

    ThreadFillDB::TMyThread* myThread = nullptr;
    db::Connection* novyRok_ = nullptr;
    bool dbExsist_ = false;
    // What the transfer kept in the next year and the carried invoices both
    // years pay beyond their total, to be named once it has ended.
    QStringList ponechaneFaktury_;
    QStringList preplateneFaktury_;
    QDateTime startTime_;
    int krok_ = 0;
    bool ukoncene_ = false;
    bool aktivaciaNaplanovana_ = false;
    std::unique_ptr<ui::WaitCursor> kurzor_;
};
