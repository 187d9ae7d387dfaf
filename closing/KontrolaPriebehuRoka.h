#pragma once
#include "UzavierkaZoznam.h"
#include "Worker.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <array>
#include <exception>
#include <functional>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QMenu;
class QPushButton;
class QToolButton;
class TFKontrolaPriebehuRoka;
namespace ui { class ProtocolView; }

namespace KontrolaPriebehuRoka {

// The six lists, always in this order: not posted, posted in part (or in
// excess), posted on the wrong side, unpaid, paid in part (or in excess),
// paid on the wrong side.
constexpr int kPocetZoznamov = 6;
using Volby = std::array<bool, kPocetZoznamov>;

// A group of three choices with its all-three box ("Ostatné").
struct Skupina {
    bool vsetky = false;  // allZauctChecked / allUhradChecked: the box stands for all three
    bool ostatne = false; // the all-three box
    std::array<bool, 3> volby{};
    QString popis;        // the all-three box's caption
};
enum class Zmena { Volba, Ostatne };

// The group after the user changed one of its three choices (Volba) or its
// all-three box (Ostatne); the state given already holds that change. All
// three checked check the box and set the flag, any other choice state
// clears both; the box checked while the flag is clear checks the three,
// unchecked while it is set clears them. The caption follows the box
// whenever the box changes.
Skupina pravidloSkupiny(Skupina stav, Zmena zmena);

// Called on the worker just before list n (1 to 6) is read. Tests hold or
// fail a run here; empty in the program.
void setPredZoznamom(std::function<void(int zoznam)> hook);

// One run of the chosen lists. It changes the form only through Synchronize
// and Queue; it ends with a Synchronize, so that every line handed is shown.
class TMyThread : public ui::Worker {
public:
    TMyThread(TFKontrolaPriebehuRoka* form, const Volby& volby);

protected:
    void Execute() override;
    // Logs and shows the failure once; the run ends where it occurred.
    void HandleException(std::exception_ptr failure) override;

private:
    // A line written while the run waits for it.
    void line(const QString& text);
    // A line (or batch) handed to the protocol without waiting.
    void post(const QString& text);
    void lines(const QStringList& texts);
    void addMemoLine();
    void DoHandleException();

    TFKontrolaPriebehuRoka* form;
    const Volby volby;
    std::exception_ptr FException;
    QString memoLine;
    int memoLineColor = 0;
    int textStyle = 0;
};

} // namespace KontrolaPriebehuRoka

// The check of the current year's books during the year: the user chooses
// the lists of suspect documents, runs them (and may stop a run), reads the
// protocol and prints each list. It reads only; the choices are kept in
// INI/Settings.ini.
class TFKontrolaPriebehuRoka : public QDialog {
    Q_OBJECT
public:
    explicit TFKontrolaPriebehuRoka(QWidget* parent = nullptr);
    ~TFKontrolaPriebehuRoka() override;

    // Creates the dialog with the owner, shows it modally and frees it.
    static void otvorit(QWidget* owner);
    // Shows the dialog modally through the message service (kind
    // "TFKontrolaPriebehuRoka"); returns when it is closed and no run is left.
    int execModal();

    QToolButton* SpeedButton_Tlac = nullptr;
    QGroupBox* GroupBox_Zauctovanie = nullptr;
    QCheckBox* CheckBox_AllZauct = nullptr;
    QCheckBox* CheckBox_Nezauct = nullptr;
    QCheckBox* CheckBox_CiastZauct = nullptr;
    QCheckBox* CheckBox_ZleZauct = nullptr;
    QGroupBox* GroupBox_Uhrada = nullptr;
    QCheckBox* CheckBox_AllUhrad = nullptr;
    QCheckBox* CheckBox_Neuhrad = nullptr;
    QCheckBox* CheckBox_CiastUhrad = nullptr;
    QCheckBox* CheckBox_ZleUhr = nullptr;
    QPushButton* BitBtn_Spustit = nullptr;
    QPushButton* BitBtn_Cancel = nullptr;
    QCheckBox* CheckBox_reportEdit = nullptr;
    ui::ProtocolView* RE_LegendaZavierke = nullptr;
    QFrame* Panel_UserExcept = nullptr;
    QMenu* PopupMenu_Tlac = nullptr;
    QAction* Nezatovan1 = nullptr;
    QAction* iastoneza1 = nullptr;
    QAction* Zlezatovan1 = nullptr;
    QAction* Neuhraden1 = nullptr;
    QAction* iastoneuhraden1 = nullptr;
    QAction* Zleuhraden1 = nullptr;

    // "Spustiť" starts a run, "Pozastaviť" asks it to stop.
    void BitBtn_SpustitClick();
    // One list present: printed at once; else the menu at the mouse.
    void SpeedButton_TlacClick();
    // The print menu's items: enabled where their list is present.
    void nastavitPolozkyTlace();
    // Prints list i (0 to 5).
    void tlacitZoznam(int i);

    bool runRunning() const;
    // Lets the events through (the run's synchronised calls among them)
    // until no run is left.
    void waitForRun();

    const Uzavierka::Zoznam& zoznam(int i) const { return zoznamy.at(i); }
    QDateTime startTime() const { return startTime_; }

public slots:
    // Every way of closing saves the choices and waits for a running run.
    void done(int result) override;

private:
    void FormCreate();
    void zapisatVolby();
    void pouzitPravidlo(int skupina, KontrolaPriebehuRoka::Zmena zmena);
    KontrolaPriebehuRoka::Volby volby() const;
    std::array<QCheckBox*, KontrolaPriebehuRoka::kPocetZoznamov> volbyBoxy() const;
    void nastavitBeh(bool bezi);
    void runEnded();
    void umiestnitPanel();

    QPointer<KontrolaPriebehuRoka::TMyThread> myThread;
    std::array<Uzavierka::Zoznam, KontrolaPriebehuRoka::kPocetZoznamov> zoznamy;
    QDateTime startTime_;
    bool allZauctChecked = false;
    bool allUhradChecked = false;
    bool pozastavenie_ = false;
    bool closing_ = false;

    friend class KontrolaPriebehuRoka::TMyThread;
};
