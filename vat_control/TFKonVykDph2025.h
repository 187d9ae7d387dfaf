#pragma once
#include <QDialog>
#include <QHash>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include "KvDphPravidla.h"
#include "ProfilKvDph.h"

class QAction;
class QCheckBox;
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
class QTableView;
class WorkTable;

namespace ui {
class FieldChecks;
class FieldEdit;
class WorkTableModel;
} // namespace ui

namespace kvdph { class Sekcie; }

// "Kontrolný výkaz daň z pridanej hodnoty" of the 2025 layout: the header over
// its page picture and the ten sections A.1 ... D.2, each a grid over its
// work table under the section's picture. The header comes from the
// organisation's basic parameters and INI/KontVykDPdph<IČO>.ini, the
// sections from the books of the period on the first showing and on
// "Načítať". The main window opens it as
// `TFKonVykDph2025 form(owner); form.execModal();`. The members of the
// earlier periods are this form under their own profile (kvdph::Profil).
class TFKonVykDph2025 : public QDialog {
    Q_OBJECT
public:
    explicit TFKonVykDph2025(QWidget* parent = nullptr);
    ~TFKonVykDph2025() override;

    // Shown modally through the message service (kind "TFKonVykDph2025").
    int execModal();

    // The year of the page pictures: the newest from 2016 up to the
    // accounting year whose folder holds its A1 picture, else 2016.
    static int rokObrazkov(int uctovanyRok);
    // INI/KontVykDPdph<IČO>.ini in the program folder.
    static QString iniFileName();

    // The layout the page pictures are drawn to (the tool that draws them
    // shares it): the header picture's size, a header control's place over
    // it (an empty rectangle for another name), and a section's column
    // widths and title alignments ('c' centred, 'r' right, one a column).
    static QSize velkostHlavicky();
    static QRect polohaHlavicky(const QString& nazov);
    // sOpZaDa: C.1 and C.2 of the layout from 2021 (with "ONP").
    static QList<int> sirkyStlpcov(const QString& kod, bool sOpZaDa = true);
    static QString zarovnaniaStlpcov(const QString& kod, bool sOpZaDa = true);
    // The print table's field a header control fills (empty for a button).
    static QString poleTlace(const QString& nazov);

    // The statement printed on the form's layout: the header in a one-row
    // print table, the ten section tables (in kvdph::kodySekcii() order, each
    // read in its grid's order) and the header bound as "frxDBDataset1" ...
    // "frxDBDataset11" of the template "<rokObrazkov>_" + the catalogue value
    // of "kvdanovepriznanie" ("2013_" + it when DefReporty/ lacks that);
    // the preview, or with navrh the designer. An empty section prints one
    // blank record; the section tables are only read. Whatever ends the
    // preview, the print's own tables are dropped. Throws report::
    // CatalogError (naming the key and the file), the report's errors and
    // db::Error.
    static void openTlac(QWidget* owner, const kvdph::Hlavicka& hlavicka, const QList<WorkTable*>& sekcie,
                         int rokObrazkov, bool navrh);

    // The section's table and grid ("A1" ... "D2"); null before the first fill.
    WorkTable* tabulka(const QString& kod) const;
    QTableView* grid(const QString& kod) const;
    ui::WorkTableModel* model(const QString& kod) const;
    // The period of the last fill ("dd.MM.yyyy").
    const QString& getTmFrom() const { return tmFrom; }
    const QString& getTmTo() const { return tmTo; }
    // The header as the edits hold it.
    kvdph::Hlavicka hlavicka() const;

    // ---- controls ---------------------------------------------------------
    QMenuBar* MainMenu1 = nullptr;
    QAction* lac1 = nullptr;              // "Tlač" (enabled with the sections)
    QAction* ExportdoXMLeDane1 = nullptr; // "Export do XML (eDane)"
    QAction* Koniec1 = nullptr;           // "Koniec"
    QMenu* PopupMenu1 = nullptr;          // the grids' pop-up menu
    QAction* Vymaza1 = nullptr;           // "Vymazať - riadok"

    QScrollArea* ScrollBox1 = nullptr;
    QFrame* Panel_Str1_Main = nullptr;
    QLabel* Image_Header = nullptr;
    QFrame* Panel_PageControl = nullptr;
    QTabWidget* PageControl1 = nullptr;

    ui::FieldEdit* Edit_ICDPH = nullptr;
    QCheckBox* CheckBox_DrRiad = nullptr;
    QCheckBox* CheckBox_DrOpr = nullptr;
    QCheckBox* CheckBox_DrDod = nullptr;
    ui::FieldEdit* Edit_Mesiac = nullptr;
    ui::FieldEdit* Edit_Stvrtrok = nullptr;
    ui::FieldEdit* Edit_Rok = nullptr;
    ui::FieldEdit* Edit_Meno = nullptr;
    ui::FieldEdit* Edit_Ulica = nullptr;
    ui::FieldEdit* Edit_Cislo = nullptr;
    ui::FieldEdit* Edit_PSC = nullptr;
    ui::FieldEdit* Edit_Obec = nullptr;
    ui::FieldEdit* Edit_Stat = nullptr;
    ui::FieldEdit* Edit_CisloTelef = nullptr;
    ui::FieldEdit* Edit_EMail = nullptr;
    QPushButton* Button1 = nullptr;  // "Načítať"
    QPushButton* Button2 = nullptr;  // hidden, no action
    QCheckBox* CheckBox_Tlac = nullptr; // the designer instead of the preview; shown in design mode only

    // ---- handlers, callable as a user would ------------------------------
    void Button1Click();
    void lac1Click();
    void ExportdoXMLeDane1Click();
    void Koniec1Click();
    void Vymaza1Click();
    void FormResize();

protected:
    // A yearly member: the shared form under the member's profile.
    TFKonVykDph2025(const kvdph::Profil& profil, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // "<member class>.<method>" of failure texts.
    QString location(const char* method) const;

    // ---- creation (TFKonVykDph2025.cpp) ----
    void vytvoritMenu();
    void vytvoritHlavicku();
    void vytvoritStrany();
    void nacitatObrazky();
    void posunutHlavicku();
    void FormCreate();
    void FormActivate();
    void FormClose();
    bool FormKeyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers);
    void fillHlavicka();
    void setFromIniFile();
    void saveToIniFile();
    void setFirstPage();
    // Builds the ten sections for tmFrom/tmTo; false after a failure shown.
    bool nacitatSekcie();
    void pripojitGridy();
    void setColumns(const QString& kod);
    bool controllBeforePost();
    bool controllOnExit(const QString& name, QWidget* next);
    // A header verdict shown: the edits painted, on failure the error box
    // and, while page A1 is shown, the focus on the field.
    bool pravidlo(const kvdph::Verdikt& verdikt, const QList<QLineEdit*>& edits, QWidget* focus);
    // The seat's address judged whole: every field that fails named and
    // painted, the focus on the first of them.
    bool pravidloAdresy();
    // The edits of the seat's address, street included.
    QList<QLineEdit*> adresa() const;
    void druhKliknuty(QCheckBox* box);
    QWidget* predchadzajuciOvladac(QWidget* from) const;
    void opustenieEscape(QLineEdit* edit, QWidget* next);
    // Posts a grid row left in edit (with its check); false when refused.
    bool ulozitRozpracovane();

    // ---- the print (TFKonVykDph2025Tlac.cpp) ----
    void openTlac();

    // ---- the grids (TFKonVykDph2025Sekcie.cpp) ----
    void nastavitGrid(QTableView* grid);
    void odpojitGridy();
    QString kodGridu(const QObject* o) const;
    QTableView* gridSFokusom() const;
    bool kontrolaRiadku(const QString& kod);
    void riadokOpusteny(const QString& kod, int novy, int stary);
    bool pridatRiadok(const QString& kod, bool naKonci);
    bool vymazatRiadok(const QString& kod);
    bool gridKeyDown(QTableView* grid, int key, Qt::KeyboardModifiers modifiers);

    kvdph::Profil profil_;
    kvdph::Sekcie* sekcie_ = nullptr;
    QHash<QString, QTableView*> gridy_;
    QHash<QString, ui::WorkTableModel*> modely_;
    QHash<QString, QLabel*> obrazky_;
    QHash<QString, QFrame*> panelyObrazkov_;
    QHash<QString, bool> zmeneny_; // the row in edit got a value typed
    QList<ui::FieldEdit*> edits_;
    ui::FieldChecks* checks_ = nullptr;
    QString chybajuciObrazok_; // the page picture that failed to load
    QString tmFrom;
    QString tmTo;
    QString statOrganizacie_; // "SK" for an organisation whose settings name Slovakia
    bool formActivated_ = false;
    bool activationQueued_ = false;
    bool iniLoaded_ = false;
    bool closed_ = false;
    bool vraciaRiadok_ = false; // a refused row takes the current row back
    bool globEscape = false;
};
