#pragma once
#include "FormOpeners.h"

#include <QDialog>

class QAction;
class QMenu;
class QTableView;
namespace ui {
class QueryModel;
} // namespace ui

// "Budúcoročne faktúry": the invoices that stay open into the next year
// (CSQLCommand::getBuducorocneFaktury), the query's columns under their
// names; the row menu prints them. Opened from the invoice book (B).
class TFBuducorocneFaktury : public QDialog {
    Q_OBJECT
public:
    explicit TFBuducorocneFaktury(QWidget* parent = nullptr);

    // Runs the query and shows its rows: when the form opens and again when
    // the print dialog opened over it closes.
    void FormActivate();

    // Opened by name: no arguments.
    static ui::FormResult otvorit(QWidget* owner, const QStringList& args);

    // The print key and caption of "Tlač".
    static inline const QString kTlacKluc = QStringLiteral("BuducorocneFaktury");
    static inline const QString kTlacNazov = QStringLiteral("Budúcoročné faktúry");

    QTableView* DBGrid1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* MenuItem_Tlac = nullptr;
    ui::QueryModel* adsq = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void tlac();
};
