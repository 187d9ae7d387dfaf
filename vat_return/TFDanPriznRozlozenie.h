#pragma once
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QEvent;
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
class Znacky;
struct Obdobie;
struct Rozlozenie;
} // namespace dpdph

// "Daňové priznanie" of the two-page layouts before July 2025 (2021, 2020,
// 2018 and the one before 2018): page 1 with the month and quarter typed
// into two boxes, page 2 with the rows of the layout, everything that
// differs between the layouts taken from its dpdph::Rozlozenie. Page 1 comes
// from the organisation's basic parameters and INI/DPdph<IČO><year>.ini,
// page 2 from the VAT breakdowns of the period. The layouts are the classes
// TFDanPrizn2021, TFDanPrizn2020, TFDanPrizn2018 and TFDanPrizn; the main
// window opens them as `TFDanPrizn2021 form(owner); form.execModal();`.
class TFDanPriznRozlozenie : public QDialog {
    Q_OBJECT
public:
    ~TFDanPriznRozlozenie() override;

    // Shown modally through the message service (kind: the layout's class).
    // Without its two page images the form does not open: the error box
    // names the file and Rejected comes back.
    int execModal();

    const dpdph::Rozlozenie& rozlozenie() const { return rozlozenie_; }
    QString imageYear() const { return imageYear_; }
    bool imagesLoaded() const { return chybajuciObrazok_.isEmpty(); }
    const QString& chybajuciObrazok() const { return chybajuciObrazok_; }
    bool isFormActivated() const { return formActivated_; }
    bool isPeriodChanged() const { return periodChanged_; }

    // Any edit or check box of the two pages by its objectName (null when none).
    ui::FieldEdit* edit(const QString& name) const;
    QCheckBox* checkBox(const QString& name) const;

    // ---- controls ---------------------------------------------------------
    QMenuBar* MainMenu1 = nullptr;
    QMenu* lac1 = nullptr;
    QAction* la1 = nullptr;
    QAction* laprotokol1 = nullptr;
    QAction* laZozahraniia1 = nullptr;
    QAction* laTuzemsk1 = nullptr;
    QAction* laBezDPH1 = nullptr;
    QAction* lacPorovnanieDPHnavstupe1 = nullptr;
    QAction* ExportdoXML1 = nullptr;
    QAction* Koniec1 = nullptr;

    QCheckBox* CheckBox5 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QScrollArea* ScrollBox_Str1 = nullptr;
    QScrollArea* ScrollBox_Str2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QTimer* Timer1 = nullptr;
    QPushButton* BitBtn_DanUrad = nullptr;

    ui::FieldEdit* Edit_DPID = nullptr;
    ui::FieldEdit* Edit_DIC = nullptr;
    ui::FieldEdit* Edit_DanUradMeno = nullptr;
    ui::FieldEdit* Edit_ZdanDtMes = nullptr;
    ui::FieldEdit* Edit_ZdanStvrtRok = nullptr;
    ui::FieldEdit* Edit_ZdanDtRok = nullptr;
    ui::FieldEdit* Edit_DPIDStr2 = nullptr;
    ui::FieldEdit* Edit_DICStr2 = nullptr;
    QCheckBox* CheckBox_DrPrRiad = nullptr;
    QCheckBox* CheckBox_DrPrOprav = nullptr;
    QCheckBox* CheckBox_DrPrDodatoc = nullptr;

    // ---- handlers (the timer's and the menu's, callable as a user would) ---
    void Timer1Timer();
    void PageControl1Change(int index);
    void FormResize();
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
    TFDanPriznRozlozenie(const dpdph::Rozlozenie& rozlozenie, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    QString location(const char* method) const;

    // ---- construction ----
    void FormCreate();
    void vytvoritMenu();
    void vytvoritStrany();
    void vytvoritOvladace();
    void nacitatObrazky();
    void enablePrints();

    // ---- activation, fill, keys ----
    void FormActivate();
    void fillTabSheet1();
    bool naplnitStranu2();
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
    QScrollArea* scrollBoxOf(QWidget* w) const;
    bool jeRiadok(const QString& name, int to) const;

    // ---- page 1 rules ----
    bool controllTabSheet1Edit(QLineEdit* edit, QWidget* next);
    bool controllZdanObdobie(bool priOdchode, QLineEdit* opusteny = nullptr, QWidget* next = nullptr);
    bool pravidlo(bool passes, const QString& label, const QList<QLineEdit*>& fields, QWidget* focus, bool sprava);
    bool doplnitDatum(QLineEdit* edit, const QString& label, bool sprava);
    bool controllDPID();
    bool controllDIC();
    bool controllDanUrad();
    bool controllObchMeno();
    bool controllCislo();
    bool controllPsc();
    bool controllObec();
    bool controllZdanDtRok();
    bool controllDatum();
    bool controllR31R33();
    QList<QLineEdit*> menoRiadky() const;

    // ---- menu ----
    bool controllBeforeTlac();
    bool obdobieZmenene() const;
    bool navrh() const;
    WorkTable* naplnitTabulkuPriznania();
    void tlacDanovePriznanie();
    void tlacProtokol();
    void exportDoXML();
    void tlacPorovnanieDPHnaVstupe();
    static int rokCislo();

    const dpdph::Rozlozenie& rozlozenie_;
    QHash<QString, ui::FieldEdit*> edits_; // objectName (lower case) -> edit
    QHash<QString, QCheckBox*> boxes_;
    QList<ui::FieldEdit*> editOrder_;
    ui::FieldChecks* checks_ = nullptr;
    std::unique_ptr<dpdph::Riadky> riadky_;
    std::unique_ptr<dpdph::Znacky> znacky_;
    std::unique_ptr<dpdph::KontrolyDanTyp> kontroly_;
    QPointer<WorkTable> tableStrana1;

    QString imageYear_;
    QString chybajuciObrazok_;
    QString EditZdanDtMesText;
    QString EditZdanStvrtRokText;
    QString EditZdanDtRokText;
    QString lastEditZdanDtMesText;
    QString lastEditZdanStvrtRokText;

    bool escPressed_ = false;
    bool formActivated_ = false;
    bool periodChanged_ = false;
    bool activationStarted_ = false;
    bool iniLoaded_ = false;
    bool closed_ = false;
};
