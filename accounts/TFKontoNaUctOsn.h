#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
namespace ui { class QueryModel; }

// The card of one account ("Kontá - pohyby na účtoch"): its journal entries
// in a range of months of the accounting year, with the balance brought
// forward, the turnovers and the closing balance.
class TFKontoNaUctOsn : public QDialog {
    Q_OBJECT
public:
    explicit TFKontoNaUctOsn(QWidget* parent = nullptr);

    // Shows the account from January to the open month.
    void setKonto(const QString& UctOsn_FK, const QString& Su, const QString& Au, const QString& nazovPolozky);

    // The range as the queries get it: "01.MM.yyyy" and the first day of the
    // month after the last one, "dd.MM.yyyy".
    QString datumOd() const;
    QString datumDo() const;

    QLineEdit* Edit_SU = nullptr;
    QLineEdit* Edit_AU = nullptr;
    QLabel* Label_Nazov = nullptr;
    QComboBox* ComboBox_Od = nullptr;
    QComboBox* ComboBox_Do = nullptr;
    QPushButton* SpeedButton_Tlac = nullptr;
    QPushButton* Button_Hladat = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLineEdit* Edit_PocStav = nullptr;
    QLineEdit* Edit_ObratyMaDat = nullptr;
    QLineEdit* Edit_ObratyDal = nullptr;
    QLineEdit* Edit_ZostatokMaDat = nullptr;
    QLineEdit* Edit_ZostatokDal = nullptr;
    ui::QueryModel* model() const { return adsqMaster; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Button_HladatClick();
    void SpeedButton_TlacClick();
    // The foot: brought forward, turnovers, closing balance.
    void setObrtZst();

    QString UctOsnFKForm;
    QString su_, au_, nazov_;
    ui::QueryModel* adsqMaster = nullptr;
};
