#pragma once
#include "SvhVypocet.h"
#include "VykazFormular.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QCheckBox;
class QLineEdit;
class QWidget;
class WorkTable;

// "Súvaha" in the layout from December 2014: nine pages of the official form
// as page pictures with the boxes laid over them. Page 1 holds the header
// (the organisation's basic parameters, the statement date 31.12. of the
// accounting year, the periods and today as the date compiled), pages 2 to 7
// the asset rows 001-078 (Brutto, Korekcia, Netto2, Netto3), pages 7 to 9
// the equity and liability rows 079-145 (Bezne, Predch), all from the
// balances of the open year's books; the thirty sum rows follow from the
// others. Filled when first shown. "Predtlačená zost." prints the
// pre-printed form. The main window opens it as
// `TFSuvaha2015 form(owner); form.execModal();`.
class TFSuvaha2015 : public VykazFormular {
    Q_OBJECT
public:
    explicit TFSuvaha2015(QWidget* parent = nullptr);
    ~TFSuvaha2015() override;

    // Last year's database exists: the previous-period boxes take no entries.
    bool maPredchadzajuciRok() const { return predchRokExistuje_; }
    bool isFormFilled() const { return formFilled; }
    // The period months the pages were computed for: Edit_MesiacOd,
    // Edit_MesiacDo, Edit_PedObdMesiacOd, Edit_PedObdMesiacDo.
    QStringList obdobieVypoctu() const;

    QAction* NTlac1 = nullptr; // "Predtlačená zost."
    QAction* dddd1 = nullptr;  // "Skrátena forma" (disabled until its print exists)

    // The pre-printed print; a failure is shown in the error box.
    void NTlac1Click();
    // 100 pixels per 120 of delta (+ up, - down); smaller pieces add up.
    void FormMouseWheel(int delta) override;

protected:
    void FormActivate() override;
    void opustenieEscape(QLineEdit* edit, QWidget* next) override;

private:
    // ---- construction and the fill (TFSuvaha2015.cpp) ----
    void FormCreate();
    void vytvoritMenu();
    void vytvoritOvladace();
    void showPanelIamWork();
    void hidePanelIamWork();
    void fillTabSheet1();
    void fillTabSheet2();
    void fillTabSheet3();
    void fillTabSheet4();
    void fillTabSheet5();
    void fillTabSheet6();
    void fillTabSheet7();
    void fillTabSheet8();
    void fillTabSheet9();
    void naplnitStranu(int strana);
    void skopirovatDicIco(int strana);
    // The texts of every row box, by objectName.
    svh::Texty textyRiadkov() const;
    // Every sum row once more from the boxes, written into its boxes.
    void prepocitatSucty();

    // ---- boxes and the print (TFSuvaha2015Polia.cpp) ----
    void Change(QLineEdit* edit);
    bool CMExit(QLineEdit* edit, QWidget* next);
    static void naFormat00(QLineEdit* edit);
    void openTlacSuvaha();
    void fillTlacSuvaha();

    QHash<QString, QCheckBox*> druhy_; // the kind check boxes by objectName
    std::unique_ptr<svh::Sumy> sumy_;  // the account sums of the running fill
    WorkTable* tableStrana1 = nullptr; // the last print's table
    QString EditMesiacOdText;
    QString EditMesiacDoText;
    QString EditPedObdMesiacOdText;
    QString EditPedObdMesiacDoText;
    int zvysokKolieska_ = 0; // wheel delta not yet a notch
    bool predchRokExistuje_ = false;
    bool formFilled = false;
};
