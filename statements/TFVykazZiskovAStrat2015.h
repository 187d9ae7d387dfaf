#pragma once
#include <QDialog>
#include <QHash>
#include <QString>

class QAction;
class QCheckBox;
class QEvent;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QResizeEvent;
class QScrollArea;
class QShowEvent;
class QTabWidget;

namespace ui { class FieldEdit; }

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
    // A wheel turn: exactly +120 scrolls the page shown 100 up, -120 down.
    void FormMouseWheel(int delta);
    // The whole header check before a print; false after its message.
    bool controllAll();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QString, ui::FieldEdit*> edits_;
    bool predchRokExistuje_ = false;
    bool fillFinished = false;
    bool escPressed = false;
    bool formActivated_ = false;
};
