#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QAction;
class QKeyEvent;
class QMenu;
class QTableView;
namespace ui { class QueryModel; }

// "Zostatok": the balance of every cash and bank account (211, 221, 222) at
// the end of the open month, with the prints of the monthly journal sums.
class TFZostatokPokladnaBanka : public QDialog {
    Q_OBJECT
public:
    explicit TFZostatokPokladnaBanka(QWidget* parent = nullptr);
    ~TFZostatokPokladnaBanka() override;

    // Loads the balances; the journal number does not restrict them.
    void setDennikFK(const QString& DennikFK);
    int execModal();

    // What the two print items hand the print dialog (opened by name,
    // "TFTlacoveZostavy"): report key, caption, text, parameter.
    static QStringList tlacBanka();
    static QStringList tlacPokladna();

    QTableView* DBGrid_Zostatok = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ZostatkyNaUctoch();
    void tlacit(const QStringList& args);
    void obnovitTlac();

    QWidget* Panel_Header = nullptr;
    QMenu* PM_DBgrid = nullptr;
    QAction* ZostatokBanka1 = nullptr;    // "Zostatok-Banka"
    QAction* ZostatokPokladna1 = nullptr; // "Zostatok-Pokladňa"
    ui::QueryModel* adsqMaster = nullptr;
    QString dennikFK_;
};
