#pragma once
#include <QDialog>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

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

namespace ui {
class FieldChecks;
class FieldEdit;
} // namespace ui

// "Výkaz ziskov a strát" in the layout from December 2014: four pages of the
// official form as page images with the boxes laid over them. Page 1 holds
// the header from the organisation's basic parameters and today's date,
// pages 2 to 4 the rows 01 to 61 for this year (from the books) and the
// previous one (from last year's database, or typed while it is missing).
// Filled when first shown; the totals follow every box that is left. The
// main window opens it as `TFVykazZiskovAStrat2015 form(owner); form.execModal();`.
class TFVykazZiskovAStrat2015 : public QDialog {
    Q_OBJECT
public:
    explicit TFVykazZiskovAStrat2015(QWidget* parent = nullptr);
    ~TFVykazZiskovAStrat2015() override;

    // Shown modally through the message service (kind "TFVykazZiskovAStrat2015").
    int execModal();

    // A box by its objectName (null when none).
    ui::FieldEdit* edit(const QString& name) const;
    // Last year's database exists: the previous-period column comes from it
    // and is read-only.
    bool maPredchadzajuciRok() const { return predchRokExistuje_; }
    bool isFillFinished() const { return fillFinished; }

    QMenuBar* MainMenu1 = nullptr;
    QMenu* la1 = nullptr;      // "Tlač"
    QAction* Vzor1 = nullptr;  // "Predtlačená zost." (disabled until its print exists)
    QAction* NTlac1 = nullptr; // "Skrátena forma" (disabled until its print exists)
    QAction* Koniec1 = nullptr; // "Koniec"
    QCheckBox* CheckBox5 = nullptr; // hidden until the prints exist
    QTabWidget* PageControl1 = nullptr;
    QFrame* Panel_IamWork = nullptr; // "Pracujem...."
    QPushButton* BitBtn_DanUrad = nullptr;

    void Koniec1Click();
    void BitBtn_DanUradClick();
    void FormResize();
    // A wheel turn: +120 scrolls the page shown 100 up, -120 down; a
    // touchpad's smaller deltas count once they add up to 120; others do nothing.
    void FormMouseWheel(int delta);
    // The whole header check before a print; false after its message.
    bool controllAll();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- construction (TFVykazZiskovAStrat2015.cpp) ----
    void FormCreate();
    void vytvoritMenu();
    void vytvoritStrany();
    void vytvoritOvladace();
    void rozlozitRiadky();
    void setFirstTabSheet();
    void nacitatObrazky();

    // ---- activation and the fill ----
    void FormActivate();
    void showIamWork();
    void hideIamWork();
    void fillTabSheet1();
    void fillTabSheet2();
    void fillTabSheet3();
    void fillTabSheet4();
    void nacitatpredchUdaje();
    void zapisatRiadky(int strana, int stlpec, const QMap<int, double>& hodnoty);
    void skopirovatDicIco(int strana);
    // Every total of a column again from the texts of its boxes.
    void prepocitatSucty(int stlpec);

    // ---- keys ----
    bool FormKeyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers);
    QScrollArea* scrollBoxOf(const QWidget* w) const;
    QScrollArea* zobrazenyScrollBox() const;

    // ---- entry fields (TFVykazZiskovAStrat2015Polia.cpp) ----
    bool KeyPress(const QLineEdit* edit, int key, const QString& text) const;
    void Change(QLineEdit* edit);
    bool CMExit(QLineEdit* edit, QWidget* next);
    void opustenieEscape(QLineEdit* edit, QWidget* next);
    bool prepnutieStrany(const QLineEdit* edit, const QWidget* next) const;
    bool controllOnExit(const QString& name);
    bool controllHeaderEdit(const QString& name);
    bool controllDen01(bool report);
    bool controllMesiac01(bool report);
    bool controllRok01(bool report);
    bool controllMesiacOd(bool report);
    bool controllRokOd(bool report);
    bool controllMesiacDo(bool report);
    bool controllRokDo(bool report);
    bool controllZostavenyDen(bool report);
    bool controllZostavenyMesiac(bool report);
    bool controllZostavenyRok(bool report);
    bool controllObchMeno();
    bool controllCislo();
    bool controllPsc();
    bool controllObec();
    bool controllDatum01();
    bool controllObdobie();
    bool controllZostavene();
    bool kontrola(QLineEdit* box, bool passes, const QString& prefix, bool pad, bool report);
    void hlasenie(const QString& prefix, QLineEdit* focus);
    void normalnaFarba(const QList<QLineEdit*>& boxes);
    QLineEdit* box(const char* name) const;
    static void naFormat00(QLineEdit* edit);

    QHash<QString, ui::FieldEdit*> edits_; // objectName in lower case -> box
    QList<QWidget*> TabSheets_;
    QList<QScrollArea*> ScrollBoxes_;
    QList<QLabel*> Images_;
    ui::FieldChecks* checks_ = nullptr;
    QString predchRokCesta_;
    QMap<int, double> bezne_; // the detail rows of this year, from the books
    int zvysokKolieska_ = 0;  // a touchpad's wheel deltas not yet a notch
    bool predchRokExistuje_ = false;
    bool fillFinished = false;
    bool escPressed = false;
    bool formActivated_ = false;
};
