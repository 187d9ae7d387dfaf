#pragma once
#include "ListForm.h"

#include <QString>

class WorkTable;

// The accounts with their opening balances, as "Stavy na účtoch" and
// "Kontá" list them: the work table of the chart's accounts (kind "U" left
// out), the orders "SU a AU", "SU", "AU", "Názov pol.", "MáDať" and "Dal",
// search by prefix in any case and the filter of the order.
class UctyNaUctochZoznam : public ui::ListForm {
    Q_OBJECT
public:
    // The positions of the orders; the first is the default.
    enum Poradie { SuAu, Su, Au, Nazov, MaDat, Dal };

protected:
    // tableName: the form's own work table; location: the form's class name.
    UctyNaUctochZoznam(const QString& tableName, const char* location, QWidget* parent);
    ~UctyNaUctochZoznam() override;

    void fullLoad() override;
    void releaseTable() override;
    int searchRow(const QString& text) const override;
    db::Condition filterCondition(const QString& text) const override;

    QString location(const char* method) const;
    WorkTable* AdsTableUcty = nullptr;

private:
    // The first row shown with both prefixes (any case); -1 for none.
    int najstSUAU(const QString& su, const QString& au) const;

    QString tableName_;
    const char* location_;
};
