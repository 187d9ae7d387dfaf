#pragma once
#include "VykazFormular.h"
#include "VykazFormularHlavicka.h"
#include "VykazPredch.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

class QAction;
class QLineEdit;
class QWidget;
class WorkTable;

// "Výkaz ziskov a strát" in the layout from December 2014: four pages of the
// official form as page images with the boxes laid over them. Page 1 holds
// the header from the organisation's basic parameters, the statement date
// at the end of the period (it follows a month of the period that passes
// its check; the amounts are the whole year's) and today's date,
// pages 2 to 4 the rows 01 to 61 for this year (from the books) and the
// previous one (from last year's database, or typed while it is missing:
// what is typed there is kept in a file of its own when the form closes and
// comes back at the next opening). Filled when first shown; the totals
// follow every box that is left.
// "Predtlačená zost." prints the official form, "Skrátena forma" the rows
// that carry an amount with their official texts, each once the box being
// typed in is taken as left and the header passes its checks. The
// main window opens it as `TFVykazZiskovAStrat2015 form(owner); form.execModal();`.
class TFVykazZiskovAStrat2015 : public VykazFormular {
    Q_OBJECT
public:
    explicit TFVykazZiskovAStrat2015(QWidget* parent = nullptr);
    ~TFVykazZiskovAStrat2015() override;

    // Last year's database exists: the previous-period column comes from it
    // and is read-only.
    bool maPredchadzajuciRok() const { return predchRokExistuje_; }
    bool isFillFinished() const { return fillFinished; }

    QAction* Vzor1 = nullptr;  // "Predtlačená zost."
    QAction* NTlac1 = nullptr; // "Skrátena forma"

    // The prints; a failure is shown in the error box.
    void Vzor1Click();
    void NTlac1Click();
    // Closing, however it comes: the previous period typed is kept (the box
    // being typed in taken as left; a file that cannot be written is told),
    // the prints' tables go.
    void done(int result) override;

    // A wheel turn: +120 scrolls the page shown 100 up, -120 down; a
    // touchpad's smaller deltas count once they add up to 120; others do nothing.
    void FormMouseWheel(int delta) override;
    // The whole header check before a print; false after its message.
    bool controllAll();

protected:
    void FormActivate() override;
    bool KeyPress(const QLineEdit* edit, int key, const QString& text) const override;
    void opustenieEscape(QLineEdit* edit, QWidget* next) override;

private:
    // ---- construction (TFVykazZiskovAStrat2015.cpp) ----
    // The rule a box's text keeps whatever the user's edit (typed, pasted,
    // dropped): that of KeyPress for the boxes it filters, none for the rest.
    static std::function<bool(const QString&)> druhBoxu(const QString& nazov);
    void FormCreate();
    void vytvoritMenu();
    void vytvoritOvladace();
    void rozlozitRiadky();

    // ---- the fill ----
    void fillTabSheet1();
    void fillTabSheet2();
    void fillTabSheet3();
    void fillTabSheet4();
    void nacitatpredchUdaje();
    void zapisatRiadky(int strana, int stlpec, const QMap<int, double>& hodnoty);
    void skopirovatDicIco(int strana);
    // Every total of a column again from the texts of its boxes.
    void prepocitatSucty(int stlpec);
    // The previous period typed and kept (vzs::iniPredchZadane) back into
    // its boxes, with its totals; the message of refused stored amounts.
    QString obnovitPredchZadane();
    // The previous period's boxes by objectName.
    QHash<QString, QString> textyPredch() const;
    void ulozitPredchZadane();
    // With last year's database: what was typed while it was missing and is
    // kept still, against the column now (the opening's message), and at
    // the closing put aside (vzs::iniPredchNahradene) and taken out of the
    // file.
    QString nacitatNahradene();
    void odlozitNahradene();

    // ---- entry fields (TFVykazZiskovAStrat2015Polia.cpp) ----
    void Change(QLineEdit* edit);
    bool CMExit(QLineEdit* edit, QWidget* next);
    bool controllOnExit(const QString& name);
    bool controllHeaderEdit(const QString& name);
    bool controllDen01(bool report);
    bool controllMesiac01(bool report);
    bool controllRok01(bool report);
    bool controllMesiacOd(bool report);
    bool controllRokOd(bool report);
    bool controllMesiacDo(bool report);
    bool controllRokDo(bool report);
    bool controllZostavenyDen(bool report);
    bool controllZostavenyMesiac(bool report);
    bool controllZostavenyRok(bool report);
    bool controllObchMeno();
    bool controllCislo();
    bool controllPsc();
    bool controllObec();
    bool controllDatum01();
    bool controllObdobie();
    bool controllZostavene();
    bool kontrola(QLineEdit* box, bool passes, const QString& prefix, bool pad, bool report);
    void hlasenie(const QString& prefix, QLineEdit* focus);
    void normalnaFarba(const QList<QLineEdit*>& boxes);
    static void naFormat00(QLineEdit* edit);

    // ---- the prints (TFVykazZiskovAStrat2015Polia.cpp) ----
    // The focused box taken as left and the header checked.
    bool mozeTlacit();
    void openTlacPredtlacena();
    void openTlacSkratena();
    void fillTlacSkratena();

    WorkTable* tableStrana1 = nullptr; // the last print's table (the abbreviated one's header)
    WorkTable* tbTable3 = nullptr;     // the abbreviated print's rows
    QString predchRokCesta_;
    vykaz::MinulyRok minulyRok_;     // last year's database as the form was made
    vykaz::PredchNahradene nahradene_; // what it replaces of the amounts typed before
    QMap<int, double> bezne_; // the detail rows of this year, from the books
    int zvysokKolieska_ = 0;  // a touchpad's wheel deltas not yet a notch
    // The previous period as the opening left it, once read back from its
    // file: the closing writes it only when it has been typed over.
    QHash<QString, QString> predchPriOtvoreni_;
    bool predchNacitane_ = false;
    bool predchRokExistuje_ = false;
    bool fillFinished = false;
    bool zatvara_ = false;
};
