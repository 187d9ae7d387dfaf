#pragma once
#include <QDialog>
#include <QString>

class QPushButton;
class QTableView;
namespace ui {
class ListGrid;
class QueryModel;
} // namespace ui

// One invoice among those of a book that share a variable symbol, with what
// is posted and paid of each. The choice outlives the form: read it through
// the static getters after freeing it.
class TFNezauctovaneUdaje : public QDialog {
    Q_OBJECT
public:
    explicit TFNezauctovaneUdaje(QWidget* parent = nullptr);
    ~TFNezauctovaneUdaje() override;

    // The variable symbol, the invoice book and the task (the editors pass 1);
    // loads the list.
    void setvybratKnihaFakturVarSymb(const QString& varSymb, int varDennikCislo, int uloha);
    int execModal();

    // The chosen invoice; getVarSymb is empty when nothing was chosen.
    static int getID();
    static QString getVarSymb();
    static QString getSumaBezDPH();
    // Total without VAT plus VAT, each read from its text (0 when no number).
    static double getSumaSDph();
    static QString getCislo();
    static QString getDatumZaknihovania();
    static QString getCUD();
    static QString getglobalPV();
    static int getDennikCislo();
    static bool getVybral();

    QTableView* DBGrid_NezauctovaneUdaje = nullptr;
    QPushButton* Button1 = nullptr; // "Vybrať"

    void Button1Click();

private:
    void createAdsQueryNezauctovaneUdaje();

    ui::ListGrid* grid_ = nullptr; // DBGrid_NezauctovaneUdaje
    ui::QueryModel* AdsQueryNezauctovaneUdaje = nullptr;
    int ulohaForm = 0;
    QString varSymbForm;
};
