#pragma once
#include "UctyNaUctochZoznam.h"

#include <QVariant>

class QTableView;
namespace ui { class QueryModel; }

// "Stavy na účtoch" (page 7 of the main window): the accounts above, and
// below, for the account under the cursor, its twelve months with their
// turnovers and the balance after each.
class TFUctOsnovaStavyNaUctoch : public UctyNaUctochZoznam {
    Q_OBJECT
public:
    explicit TFUctOsnovaStavyNaUctoch(QWidget* parent = nullptr);
    ~TFUctOsnovaStavyNaUctoch() override;

    QTableView* DBGrid_Detail = nullptr;
    ui::QueryModel* detailModel() const { return detailModel_; }

protected:
    void releaseTable() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Empties the monthly table and fills it for the current account.
    void createAdsTableDetail();
    void sledovatRiadok();

    WorkTable* AdsTableDetail = nullptr;
    ui::QueryModel* detailModel_ = nullptr;
    QVariant zobrazeneID_; // the account the monthly table shows
};
