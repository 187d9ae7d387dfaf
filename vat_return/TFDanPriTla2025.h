#pragma once
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QResizeEvent;
class QScrollArea;
class QShowEvent;
class QTabWidget;
class QTimer;
class WorkTable;

namespace ui {
class FieldChecks;
class FieldEdit;
} // namespace ui

namespace dpdph {
class KontrolyDanTyp;
class Riadky;
struct Obdobie;
} // namespace dpdph

// "Daňové priznanie" in the 2025 layout: the three pages of the official form
// as page images with the edits laid over their boxes. Page 1 comes from the
// organisation's basic parameters and INI/DPdph<IČO><year>.ini, pages 2 and 3
// from the VAT breakdowns of the period (refilled when the period changed and
// page 2 or 3 is shown). The main window opens it as
// `TFDanPriTla2025 form(owner); form.execModal();`.
class TFDanPriTla2025 : public QDialog {
    Q_OBJECT
public:
    explicit TFDanPriTla2025(QWidget* parent = nullptr);
    ~TFDanPriTla2025() override;

    // Shown modally through the message service (kind "TFDanPriTla2025").
    // Without its three page images the form does not open: the error box
    // names the file and Rejected comes back.
    int execModal();

    // The year whose page images the form shows: the newest year from 2013
    // up to the accounting year (2025 counts as 2024 while the open month is
    // 6 or below) with a page-1 image, else 2025.
    static QString rokObrazkov(int uctovanyRok, int mesiacID);
    QString imageYear() const { return imageYear_; }
    // All three page images loaded; otherwise the file that failed.
    bool imagesLoaded() const { return chybajuciObrazok_.isEmpty(); }
    const QString& chybajuciObrazok() const { return chybajuciObrazok_; }

    bool isFormActivated() const { return formActivated_; }
    bool isPeriodChanged() const { return periodChanged_; }
    // The INI file of the organisation and accounting year.
    static QString iniFileName();

    // The row number of an edit: characters 7 and 8 of its name, 0 when they
    // are no number ("Edit_r11a" 11, "Edit_DPID" 0).
    static int rowNumber(const QString& name);

    // Any edit of the three pages by its objectName (null when none).
    ui::FieldEdit* edit(const QString& name) const;

    // ---- controls ---------------------------------------------------------
    QMenuBar* MainMenu1 = nullptr;
    QMenu* lac1 = nullptr;                       // "Tlač"
    QAction* la1 = nullptr;                      // "Tlač-priznanie"
    QAction* laprotokol1 = nullptr;              // "Tlač - protokol"
    QAction* laZozahraniia1 = nullptr;           // "Tlač-Zo zahraničia"
    QAction* laTuzemsk1 = nullptr;               // "Tlač-Tuzemské"
    QAction* laBezDPH1 = nullptr;                // "Tlač-Bez DPH"
    QAction* lacPorovnanieDPHnavstupe1 = nullptr; // "TlacPorovnanie DPH na vstupe"
    QAction* ExportdoXML1 = nullptr;             // "Export do XML (eDane)"
    QAction* Koniec1 = nullptr;                  // "Koniec"

    QCheckBox* CheckBox5 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QScrollArea* ScrollBox_Str1 = nullptr;
    QScrollArea* ScrollBox_Str2 = nullptr;
    QScrollArea* ScrollBox_Str3 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QTimer* Timer1 = nullptr;

    ui::FieldEdit* Edit_DPID = nullptr;
    ui::FieldEdit* Edit_DIC = nullptr;
    ui::FieldEdit* Edit_DanUradMeno = nullptr;
    ui::FieldEdit* Edit_ObchMeno01 = nullptr;
    ui::FieldEdit* Edit_ObchMeno02 = nullptr;
    ui::FieldEdit* Edit_ObchMeno03 = nullptr;
    ui::FieldEdit* Edit_Ulica = nullptr;
    ui::FieldEdit* Edit_Cislo = nullptr;
    ui::FieldEdit* Edit_Psc = nullptr;
    ui::FieldEdit* Edit_Obec = nullptr;
    ui::FieldEdit* Edit_TelCislo = nullptr;
    ui::FieldEdit* Edit_Email = nullptr;
    ui::FieldEdit* Edit_OpravnenaOsoba = nullptr;
    ui::FieldEdit* Edit_OprOsobTelCislo = nullptr;
    ui::FieldEdit* Edit_OprOsobEmail = nullptr;
    ui::FieldEdit* Edit_DtDen = nullptr;
    ui::FieldEdit* Edit_DtMes = nullptr;
    ui::FieldEdit* Edit_DtRok = nullptr;
    ui::FieldEdit* Edit_DodaDtDen = nullptr;
    ui::FieldEdit* Edit_DodaDtMes = nullptr;
    ui::FieldEdit* Edit_DodaDtRok = nullptr;
    ui::FieldEdit* Edit_ZdanDtRok = nullptr;
    ui::FieldEdit* Edit_DPIDStr2 = nullptr;
    ui::FieldEdit* Edit_DICStr2 = nullptr;
    ui::FieldEdit* Edit_DPIDStr3 = nullptr;
    ui::FieldEdit* Edit_DicStr3 = nullptr;

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QComboBox* ComboBox_ZdaObdMes = nullptr;
    QComboBox* ComboBox_ZdaObdStvRok = nullptr;
    QPushButton* BitBtn_DanUrad = nullptr;

    QCheckBox* CheckBox_DrPrRiad = nullptr;
    QCheckBox* CheckBox_DrPrOprav = nullptr;
    QCheckBox* CheckBox_DrPrDodatoc = nullptr;
    QCheckBox* CheckBox_PlatPridHod = nullptr;
    QCheckBox* CheckBox_InaOsob = nullptr;
    QCheckBox* CheckBox_PovPod = nullptr;
    QCheckBox* CheckBox_zdanosobOdpDane = nullptr;
    QCheckBox* CheckBox_DanZastDovozTovar = nullptr;
    QCheckBox* CheckBox_DanZastaaDovozTovar = nullptr;
    QCheckBox* CheckBox_BezPovinnNarokOdpDan = nullptr;

    // ---- handlers (the timer's and the menu's, callable as a user would) ---
    void Timer1Timer();
    void PageControl1Change(int index);
    void FormResize();
    // A wheel turn over the pages: +120 scrolls the active page 100 pixels
    // up, -120 down; other deltas do nothing.
    void FormMouseWheel(int delta);
    void BitBtn_DanUradClick();
    void la1Click();
    void laprotokol1Click();
    void laZozahraniia1Click();
    void laTuzemsk1Click();
    void laBezDPH1Click();
    void ExportdoXML1Click();
    void lacPorovnanieDPHnavstupe1Click();
    void Koniec1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // ---- construction (TFDanPriTla2025.cpp) ----
    void FormCreate();
    void vytvoritMenu();
    void vytvoritStrany();
    void vytvoritOvladace();
    void nacitatObrazky();
    void enablePrints();

    // ---- activation, fill, keys ----
    void FormActivate();
    bool naplnitStrany23();
    bool refill();
    void ulozitTextyObdobia();
    dpdph::Obdobie obdobieFormulara() const;
    void closeDanPriznanie();
    void FormClose();
    bool FormKeyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers);
    bool keyPressFilter(QLineEdit* edit, int key, const QString& text) const;
    void textZmeneny(QLineEdit* edit);
    bool opustenieEditu(QLineEdit* edit, QWidget* next);
    void opustenieEscape(QLineEdit* edit, QWidget* next);
    bool controllEditByPage(QLineEdit* edit, QWidget* next);
    QScrollArea* scrollBoxOf(QWidget* w) const;

    // ---- menu ----
    bool controllBeforeTlac();
    bool controllDanTyp0705();
    bool controllDanTyp2023();
    bool controllDanTyp00();
    bool obdobieZmenene() const;
    bool navrh() const;
    // The return's table with its one record: the page-3 copies of the tax
    // numbers from the edits given (page 2's for the print, page 3's for
    // the export).
    WorkTable* naplnitTabulkuPriznania(QLineEdit* dpid3, QLineEdit* dic3);
    void tlacDanovePriznanie();
    void tlacControllDanTyp0705();
    void tlacControllDanTyp2225();
    void tlacControllDanTyp00();
    void tlacProtokol();
    void exportDoXML();
    void tlacPorovnanieDPHnaVstupe();
    static int rokCislo();

    // ---- page 1 (TFDanPriTla2025Strana1.cpp) ----
    void fillTabSheet1();
    void setFirstPage();
    void loadFromIni();
    void saveToIni();
    void ComboBox_ZdaObdMesChange();
    void ComboBox_ZdaObdStvRokChange();
    void skupinaDruhPriznania(QCheckBox* clicked);
    void skupinaDruhPlatitela(QCheckBox* clicked);
    QList<QCheckBox*> druhPriznania() const;
    QList<QCheckBox*> druhPlatitela() const;
    bool controllTabSheet1Edit(QLineEdit* edit, QWidget* next);
    bool controllDPID();
    bool controllDIC();
    bool controllDanUrad();
    bool controllObchMeno();
    bool controllCislo();
    bool controllPsc();
    bool controllObec();
    bool controllZdanDtRok();
    bool controllDatum();
    bool controllDtDen(bool sprava = true);
    bool controllDtMes(bool sprava = true);
    bool controllDtRok(bool sprava = true);
    bool pravidlo(bool passes, const QString& label, const QList<QLineEdit*>& fields, QWidget* focus, bool sprava);
    bool doplnitDatum(QLineEdit* edit, const QString& label, bool sprava);
    QList<QLineEdit*> menoRiadky() const;

    QHash<QString, ui::FieldEdit*> edits_;       // objectName (lower case) -> edit
    QList<ui::FieldEdit*> editOrder_;
    ui::FieldChecks* checks_ = nullptr;
    std::unique_ptr<dpdph::Riadky> riadky_;
    std::unique_ptr<dpdph::KontrolyDanTyp> kontroly_;
    QPointer<WorkTable> tableStrana1;

    QString imageYear_;
    QString chybajuciObrazok_;
    QString EditZdanDtMesText;
    QString EditZdanStvrtRokText;
    QString EditZdanDtRokText;

    bool escPressed_ = false;
    bool formActivated_ = false;
    bool periodChanged_ = false;
    bool activationStarted_ = false;
    bool iniLoaded_ = false;
    bool closed_ = false;
};
