#pragma once
#include <QString>
#include <QWidget>

class CThreadWorkingUpdate;
class QCheckBox;
class QCloseEvent;
class QColor;
class QFrame;
class QLabel;
class QListWidget;
class TDMDefault;
class TDMMaster;
class TDM_DefalultDBReindex;
namespace ui { class ProtocolView; }

// The update tool's only window: it shows what the worker
// (CThreadWorkingUpdate) does; the user has no command in it. Closing it
// stops the worker after the database or archive at hand, and no result is
// written.
class TFUpdate : public QWidget {
    Q_OBJECT
public:
    // The window listens to the year connection (defaultDb) and creates its
    // worker, not started yet.
    TFUpdate(TDMMaster& master, TDMDefault& defaultDb, QWidget* parent = nullptr);
    ~TFUpdate() override;

    // Starts the worker with the module that reindexes the year databases
    // (the program creates it after the window). Once only.
    void start(TDM_DefalultDBReindex& reindex);
    CThreadWorkingUpdate* worker() const { return worker_; }
    // Until the worker has ended, letting this thread's events through.
    void pockatNaWorker();

    // The year connection's handlers: the panel turns green with "Pripojeny
    // na: " or red with "Odpojeny od: ", then the installation folder.
    void AdsConnection1OnConnect();
    void AdsConnection1OnDisconnect();

    // The installation folder of the main program (the worker's getInstallPath).
    QString exehezVezetoUt;

    QLabel* Panel_DBPripojen = nullptr;
    QFrame* Panel_Information = nullptr;
    QCheckBox* CheckBox1 = nullptr; // "Vytvorí sa archív"
    QCheckBox* CheckBox3 = nullptr; // "Prebieha sa aktualizácia"
    QCheckBox* CheckBox4 = nullptr; // "Koniec"
    QLabel* StaticText1 = nullptr;
    QFrame* Panel_DB = nullptr;
    QListWidget* CheckListBox_DB = nullptr;
    ui::ProtocolView* RichEdit_TexFroUpd = nullptr;
    QLabel* Label_InfFroSqlUpd = nullptr;
    QLabel* Label_Information = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void nastavitPanel(const QString& text, const QColor& farba);

    TDMMaster& master_;
    TDMDefault& default_;
    CThreadWorkingUpdate* worker_ = nullptr;
    bool spusteny_ = false;
};
