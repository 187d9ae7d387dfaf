#pragma once
#include "FormularDanPriznania.h"

#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollArea;
class WorkTable;

namespace ui {
class FieldEdit;
} // namespace ui

// "Daňové priznanie" in the 2025 layout: the three pages of the official form
// as page images with the edits laid over their boxes. Page 1 comes from the
// organisation's basic parameters and INI/DPdph<IČO><year>.ini, pages 2 and 3
// from the VAT breakdowns of the period (refilled when the period changed and
// page 2 or 3 is shown). The main window opens it as
// `TFDanPriTla2025 form(owner); form.execModal();`.
class TFDanPriTla2025 : public FormularDanPriznania {
    Q_OBJECT
public:
    explicit TFDanPriTla2025(QWidget* parent = nullptr);
    ~TFDanPriTla2025() override;

    // The year whose page images the form shows: the newest year from 2025
    // up to the accounting year with a page-1 image, else 2025 (the images
    // of earlier years belong to the layouts before July 2025).
    static QString rokObrazkov(int uctovanyRok);

    // ---- controls of this layout ------------------------------------------
    QWidget* TabSheet3 = nullptr;
    QScrollArea* ScrollBox_Str3 = nullptr;
    QLabel* Image3 = nullptr;

    ui::FieldEdit* Edit_TelCislo = nullptr;
    ui::FieldEdit* Edit_Email = nullptr;
    ui::FieldEdit* Edit_OprOsobTelCislo = nullptr;
    ui::FieldEdit* Edit_OprOsobEmail = nullptr;
    ui::FieldEdit* Edit_DPIDStr3 = nullptr;
    ui::FieldEdit* Edit_DicStr3 = nullptr;

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QComboBox* ComboBox_ZdaObdMes = nullptr;
    QComboBox* ComboBox_ZdaObdStvRok = nullptr;

    QCheckBox* CheckBox_PlatPridHod = nullptr;
    QCheckBox* CheckBox_InaOsob = nullptr;
    QCheckBox* CheckBox_PovPod = nullptr;
    QCheckBox* CheckBox_zdanosobOdpDane = nullptr;
    QCheckBox* CheckBox_DanZastDovozTovar = nullptr;
    QCheckBox* CheckBox_DanZastaaDovozTovar = nullptr;
    QCheckBox* CheckBox_BezPovinnNarokOdpDan = nullptr;

    void PageControl1Change(int index) override;

protected:
    // ---- TFDanPriTla2025.cpp ----
    QString urcitRokObrazkov() const override;
    bool jeRiadok(const QString& name, int to) const override;
    dpdph::Obdobie obdobieFormulara() const override;
    QString textMesiaca() const override;
    QString textStvrtroka() const override;
    bool naplnitStrany() override;
    bool opustenieEditu(QLineEdit* edit, QWidget* next) override;
    dpdph::VariantaKontrol variantaKontrol() const override;
    void tlacDanovePriznanie() override;
    void exportDoXML() override;

    // ---- page 1 (TFDanPriTla2025Strana1.cpp) ----
    void naplnitObdobie() override;
    void loadFromIni() override;
    void saveToIni() override;

private:
    // ---- TFDanPriTla2025.cpp ----
    void vytvoritOvladace();
    bool controllEditByPage(QLineEdit* edit, QWidget* next);
    // The return's table with its one record: the page-3 copies of the tax
    // numbers from the edits given (page 2's for the print, page 3's for
    // the export).
    WorkTable* naplnitTabulkuPriznania(QLineEdit* dpid3, QLineEdit* dic3);

    // ---- page 1 (TFDanPriTla2025Strana1.cpp) ----
    void ComboBox_ZdaObdMesChange();
    void ComboBox_ZdaObdStvRokChange();
    void skupinaDruhPriznania(QCheckBox* clicked);
    void skupinaDruhPlatitela(QCheckBox* clicked);
    QList<QCheckBox*> druhPriznania() const;
    QList<QCheckBox*> druhPlatitela() const;
};
