#pragma once
#include "FormularDanPriznania.h"

#include <QString>

#include <memory>

class QLineEdit;

namespace ui {
class FieldEdit;
} // namespace ui

namespace dpdph {
class Znacky;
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
class TFDanPriznRozlozenie : public FormularDanPriznania {
    Q_OBJECT
public:
    ~TFDanPriznRozlozenie() override;

    const dpdph::Rozlozenie& rozlozenie() const { return rozlozenie_; }

    // ---- controls of these layouts ----------------------------------------
    ui::FieldEdit* Edit_ZdanDtMes = nullptr;
    ui::FieldEdit* Edit_ZdanStvrtRok = nullptr;

    void PageControl1Change(int index) override;

protected:
    TFDanPriznRozlozenie(const dpdph::Rozlozenie& rozlozenie, QWidget* parent);

    QString urcitRokObrazkov() const override;
    bool jeRiadok(const QString& name, int to) const override;
    void naplnitObdobie() override;
    dpdph::Obdobie obdobieFormulara() const override;
    QString textMesiaca() const override;
    QString textStvrtroka() const override;
    bool naplnitStrany() override;
    void loadFromIni() override;
    void saveToIni() override;
    bool opustenieEditu(QLineEdit* edit, QWidget* next) override;
    bool controllTabSheet1Edit(QLineEdit* edit, QWidget* next) override;
    bool controllObdobia() override;
    dpdph::VariantaKontrol variantaKontrol() const override;
    bool kontrolaHlavicky() override;
    void tlacDanovePriznanie() override;
    void exportDoXML() override;

private:
    void vytvoritOvladace();
    bool controllZdanObdobie(bool priOdchode, QLineEdit* opusteny = nullptr, QWidget* next = nullptr);
    bool controllR31R33();
    // A period the layout from July 2025 files (the 2021 layout in 2025).
    bool obdobieNeskorsieho(const QString& mesiac, const QString& stvrtrok) const;
    WorkTable* naplnitTabulkuPriznania();

    const dpdph::Rozlozenie& rozlozenie_;
    std::unique_ptr<dpdph::Znacky> znacky_;
    QString lastEditZdanDtMesText;
    QString lastEditZdanStvrtRokText;
};
