#pragma once
#include "UzavierkaKroky.h"
#include "UzavierkaZoznam.h"
#include "Worker.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <exception>

class QAction;
class QCloseEvent;
class QFrame;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QPushButton;
class QResizeEvent;
class TFUzavierka;
namespace db {
class Connection;
struct Statement;
} // namespace db
namespace ui { class ProtocolView; }

namespace Uzavierka {

// One check pass. It changes the form only through Synchronize.
class TMyThread : public ui::Worker {
public:
    // The title decides whether the year checks run.
    TMyThread(TFUzavierka* form, const QString& title);

protected:
    void Execute() override;
    // Logs and shows the failure; the protocol stops where it occurred.
    void HandleException(std::exception_ptr failure) override;

private:
    // Synchronised operations on the form.
    void addMemoLine();
    void enableMenus();
    void enableContinueButton();
    void DoHandleException();

    void line(const QString& text);
    void pass();
    // The year check: the four closing accounts and the balance of the
    // books; false when the balances do not keep double entry.
    bool rocnaKontrola(db::Connection& connection);
    void chybajuciUcet(db::Connection& connection, const QString& ucet, const QString& nazov,
                       const QString& druh);
    void zoznam(db::Connection& connection, const db::Statement& query, Zoznam& out);

    TFUzavierka* form;
    QString title;
    std::exception_ptr FException;
    QString memoLine;
    int memoLineColor = 0;
    int textStyle = 0;
    double md = 0;
    double d = 0;
    double rozdiel = 0;
    Zoznam nezauctovane;
    Zoznam ciastocne;
    QDateTime startTime;
};

} // namespace Uzavierka

// The check of the books before a month's or the year's closing, with its
// protocol; the title given ("Mesačná uzávierka" or "Ročná uzávierka")
// chooses the year checks. The user starts the check with "Spustiť" and
// ends with "Pokračovať" or "Prerušiť"; the verdict outlives the form.
class TFUzavierka : public QDialog {
    Q_OBJECT
public:
    explicit TFUzavierka(QWidget* parent = nullptr);
    ~TFUzavierka() override;

    void setFormTitle(const QString& title);
    // Shows the form modally through the message service (kind
    // "TFUzavierka") and returns when it is closed and no pass runs.
    int execModal();

    // The verdict of the form shown last.
    static bool getZavierkaUspesna();
    // The same with what the last pass found: Zastavena when the verdict is
    // false, SProblemami when the user continued over a pass that listed
    // problems, else Uspesna.
    static uzavierka::VysledokKontroly getVysledokKontroly();

    QMenuBar* MainMenu1 = nullptr;
    QAction* Spusti1 = nullptr;     // "Spustiť"
    QMenu* la1 = nullptr;           // "Tlač"
    QAction* Nezatovane1 = nullptr; // "Nezaúčtované"
    QAction* Provan1 = nullptr;     // "Čiastočne zaúč."
    QFrame* Panel_Main = nullptr;
    ui::ProtocolView* RE_LegendaZavierke = nullptr;
    QPushButton* BitBtn_Ulozit = nullptr; // "Pokračovať"
    QPushButton* BitBtn_Cancel = nullptr; // "Prerušiť"

    // "Spustiť": a new pass; nothing while one runs.
    void startThread();
    void BitBtn_UlozitClick();
    void BitBtn_CancelClick();
    // Opening "Tlač": an item whose list is not there is disabled.
    void la1Click();
    void Nezatovane1Click();
    void Provan1Click();

    bool passRunning() const;
    // Lets the events through (the pass's synchronised calls among them)
    // until no pass runs.
    void waitForPass();

    // The lists of the last pass.
    const Uzavierka::Zoznam& nezauctovane() const { return adsqNezauctovane; }
    const Uzavierka::Zoznam& ciastocneZauctovane() const { return adsqCiastocneZauctovane; }

public slots:
    // Every way of closing waits for a running pass.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void FormResize();
    void passEnded();
    // Waits for a running pass before a close; false while another close waits.
    bool dokoncitPass();
    void tlac(const Uzavierka::Zoznam& zoznam, const QString& kluc, const QString& caption);

    QPointer<Uzavierka::TMyThread> myThread;
    Uzavierka::Zoznam adsqNezauctovane;
    Uzavierka::Zoznam adsqCiastocneZauctovane;
    QDateTime startTime;
    bool closing_ = false;

    friend class Uzavierka::TMyThread;
};
