#pragma once
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSize>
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
struct Obdobie;
enum class VariantaKontrol;
} // namespace dpdph

// "Daňové priznanie" of every layout: the page images in a page control
// with the edits laid over their boxes, the menu, the keys, the wheel, the
// activation that fills the pages, the period watched by the timer, the
// header rules of page 1 and the prints. A layout adds its own controls,
// the period boxes, the fill of the computed pages and its print table.
class FormularDanPriznania : public QDialog {
    Q_OBJECT
public:
    // What differs between the layouts before their controls exist.
    struct Vzhlad {
        QString trieda;      // the form's class: objectName, dialog kind, failure locations
        QSize velkost;       // the window before it is maximised
        int checkBox5X = 0;  // the design-mode box's place beside the menu
        QList<QSize> strany; // each page's least size, one per page
    };

    ~FormularDanPriznania() override;

    // Shown modally through the message service (kind: the form's class).
    // Without all its page images the form does not open: the error box
    // names the file and Rejected comes back.
    int execModal();

    QString imageYear() const { return imageYear_; }
    // All page images loaded; otherwise the file that failed.
    bool imagesLoaded() const { return chybajuciObrazok_.isEmpty(); }
    const QString& chybajuciObrazok() const { return chybajuciObrazok_; }
    bool isFormActivated() const { return formActivated_; }

    // The period the form opens with instead of the open month: a month
    // "01"-"12" or a quarter "1"-"4" (the other one empty).
    void nastavitObdobie(const QString& mesiac, const QString& stvrtrok);
    // A period the user chose that the other layout of the year files; set
    // when the form closed so that the layout of that period opens with it.
    struct InyFormular {
        bool ziadany = false;
        QString mesiac;
        QString stvrtrok;
    };
    const InyFormular& inyFormular() const { return inyFormular_; }
    bool isPeriodChanged() const { return periodChanged_; }
    // The INI file of the organisation and accounting year, shared by the
    // layouts.
    static QString iniFileName();

    // The row number of an edit: characters 7 and 8 of its name, 0 when they
    // are no number ("Edit_r11a" 11, "Edit_DPID" 0).
    static int rowNumber(const QString& name);

    // Any edit or check box of the pages by its objectName (null when none).
    ui::FieldEdit* edit(const QString& name) const;
    QCheckBox* checkBox(const QString& name) const;

    // ---- controls every layout has ----------------------------------------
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
    QScrollArea* ScrollBox_Str1 = nullptr;
    QScrollArea* ScrollBox_Str2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QTimer* Timer1 = nullptr;
    QPushButton* BitBtn_DanUrad = nullptr;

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
    ui::FieldEdit* Edit_OpravnenaOsoba = nullptr;
    ui::FieldEdit* Edit_DtDen = nullptr;
    ui::FieldEdit* Edit_DtMes = nullptr;
    ui::FieldEdit* Edit_DtRok = nullptr;
    ui::FieldEdit* Edit_DodaDtDen = nullptr;
    ui::FieldEdit* Edit_DodaDtMes = nullptr;
    ui::FieldEdit* Edit_DodaDtRok = nullptr;
    ui::FieldEdit* Edit_ZdanDtRok = nullptr;
    ui::FieldEdit* Edit_DPIDStr2 = nullptr;
    ui::FieldEdit* Edit_DICStr2 = nullptr;
    QCheckBox* CheckBox_DrPrRiad = nullptr;
    QCheckBox* CheckBox_DrPrOprav = nullptr;
    QCheckBox* CheckBox_DrPrDodatoc = nullptr;

    // ---- handlers (the timer's and the menu's, callable as a user would) ---
    void Timer1Timer();
    virtual void PageControl1Change(int index) = 0;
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
    // Builds the menu, the pages, the timer and the checks of the VAT
    // types; the layout then adds its controls with pridatEdit,
    // pridatZnacku and pridatTlacidloDanUradu, and calls dokoncitVytvorenie.
    FormularDanPriznania(const Vzhlad& vzhlad, QWidget* parent);

    // A layout's destructor closes the form while its own parts still exist.
    void zatvorit();

    // An edit with its typing limit, registered by name and in tab order.
    ui::FieldEdit* pridatEdit(QWidget* plocha, const QString& nazov, int dlzka, bool readOnly = false);
    QCheckBox* pridatZnacku(QWidget* plocha, const QString& nazov);
    QPushButton* pridatTlacidloDanUradu(QWidget* plocha);
    // The controls every layout has found by name, the edit checks, the
    // event filters, the first page, the images and the size.
    void dokoncitVytvorenie();

    QString location(const char* method) const;
    static int rokCislo();
    QWidget* strana(int index) const { return listy_.value(index); }
    QScrollArea* scrollBox(int index) const { return boxy_.value(index); }
    QLabel* obrazok(int index) const { return obrazky_.value(index); }
    QList<QLineEdit*> menoRiadky() const;
    dpdph::Riadky& riadky() const { return *riadky_; }
    dpdph::KontrolyDanTyp& kontroly() const { return *kontroly_; }
    QPointer<WorkTable> tableStrana1;

    // ---- what a layout gives -------------------------------------------------
    // An amount row of the layout numbered 1 to `to`.
    virtual bool jeRiadok(const QString& name, int to) const = 0;
    virtual QString urcitRokObrazkov() const = 0;
    virtual dpdph::Obdobie obdobieFormulara() const = 0;
    // The texts of the month and quarter boxes, watched by the timer.
    virtual QString textMesiaca() const = 0;
    virtual QString textStvrtroka() const = 0;
    // The period boxes as the form opens.
    virtual void naplnitObdobie() = 0;
    // The computed pages of the period; false when the fill failed or was
    // cancelled (the form then closes).
    virtual bool naplnitStrany() = 0;
    virtual void loadFromIni() = 0;
    virtual void saveToIni() = 0;
    virtual bool opustenieEditu(QLineEdit* edit, QWidget* next) = 0;
    virtual dpdph::VariantaKontrol variantaKontrol() const = 0;
    virtual void tlacDanovePriznanie() = 0;
    virtual void exportDoXML() = 0;
    // The header rule of a page-1 edit as it is left.
    virtual bool controllTabSheet1Edit(QLineEdit* edit, QWidget* next);
    // The rules of the period boxes before a print or an export.
    virtual bool controllObdobia() { return true; }
    // Every header rule in the order of the form, stopping at the first
    // that fails.
    virtual bool kontrolaHlavicky();

    // ---- shared steps ------------------------------------------------------------
    void fillTabSheet1();
    bool refill();
    void ulozitTextyObdobia();
    bool obdobieZmenene() const;
    void closeDanPriznanie();
    bool controllBeforeTlac();
    // The print or export step after the checks, with the rows of the
    // period shown (refilled first when it changed).
    void poKontrolach(void (FormularDanPriznania::*krok)(), const char* method);
    bool navrh() const;
    // The period set before opening; false when none was.
    bool nastaveneObdobie(QString& mesiac, QString& stvrtrok) const;
    // A period of the other layout (od07: that layout is the one from July
    // 2025): asks whether to file it there; yes closes this form for it.
    bool ponuknutInyFormular(const QString& mesiac, const QString& stvrtrok, bool od07);
    bool kontrolaStrany1(QLineEdit* edit, QWidget* next);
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
    bool controllDtDen(bool sprava = true);
    bool controllDtMes(bool sprava = true);
    bool controllDtRok(bool sprava = true);
    bool controllDatum();

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void vytvoritMenu();
    void vytvoritStrany();
    void nacitatObrazky();
    void enablePrints();
    void setFirstPage();
    void FormActivate();
    void FormClose();
    bool FormKeyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers);
    bool keyPressFilter(QLineEdit* edit, int key, const QString& text) const;
    void textZmeneny(QLineEdit* edit);
    void opustenieEscape(QLineEdit* edit, QWidget* next);
    QScrollArea* scrollBoxOf(QWidget* w) const;

    const Vzhlad vzhlad_;
    QList<QWidget*> listy_;
    QList<QScrollArea*> boxy_;
    QList<QLabel*> obrazky_;
    QHash<QString, ui::FieldEdit*> edits_; // objectName (lower case) -> edit
    QHash<QString, QCheckBox*> boxes_;
    QList<ui::FieldEdit*> editOrder_;
    ui::FieldChecks* checks_ = nullptr;
    std::unique_ptr<dpdph::Riadky> riadky_;
    std::unique_ptr<dpdph::KontrolyDanTyp> kontroly_;

    QString imageYear_;
    QString nastavenyMesiac_;
    QString nastavenyStvrtrok_;
    InyFormular inyFormular_;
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
