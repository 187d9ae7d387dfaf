#pragma once
#include "ListForm.h"

#include <QString>

class QComboBox;
class WorkTable;
namespace db { struct Statement; }

// "Vzájomný zápočet pohľadávok a záväzkov": the mutual offsets of the year
// with their partners. New offsets, edits and deletes go through the offset
// editor (TFVzajomZapocRozpis); after a new offset the rows above the last ID
// are read, after an edit that offset's row alone. The list of invoice books
// opens it modally, maximised.
class TFVzajomZapoc : public ui::ListForm {
    Q_OBJECT
public:
    explicit TFVzajomZapoc(QWidget* parent = nullptr);
    ~TFVzajomZapoc() override;

    // Shown modally and maximised.
    int execModal(QWidget* owner);
    // The print dialog "Tlač" opens with ("DohodaVzajZapoc", "Dohoda o
    // vzájomnom zápočte", "") and the current offset's ID.
    void setTlacDohody(TlacoveZostavy open);

    // The filter's column: "Číslo", "Názov", "IČO", "Cel.započ.pohľ.", "Cel.započ.záv.".
    QComboBox* ComboBox_FilterBy = nullptr;

    // A new offset in the editor.
    void novy();
    // The offsets above the last ID loaded merged in (after a new offset).
    void setAdsTableVzajomZapoc();

protected:
    void fullLoad() override { createAdsTableVzajomZapoc(); }
    void releaseTable() override;
    void pridat() override { novy(); }
    void editovat() override;
    void vymazat() override;
    void buttonsUpdated() override;
    int searchRow(const QString& text) const override;
    db::Condition filterCondition(const QString& text) const override;

private:
    void createAdsTableVzajomZapoc();
    // Merges the offsets the statement returns; the rows merged.
    int zlucit(const db::Statement& statement, const QVariant& idToShow, const char* method);
    void setAdsTableVzajomZapocPriEdit(int id);
    // A sort change: the filter in force stays.
    void zmenitTriedenie(int order);

    WorkTable* AdsTableVzajomZapoc = nullptr;
    TlacoveZostavy tlac_;
};
