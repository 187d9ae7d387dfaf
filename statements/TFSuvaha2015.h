#pragma once
#include "SvhKontroly.h"
#include "SvhPokrytie.h"
#include "SvhVypocet.h"
#include "VykazFormular.h"
#include "VykazFormularHlavicka.h"
#include "VykazPredch.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLineEdit;
class QWidget;
class WorkTable;

// "Súvaha" in the layout from December 2014: nine pages of the official form
// as page pictures with the boxes laid over them. Page 1 holds the header
// (the organisation's basic parameters, the statement date at the end of
// the period computed, the periods and today as the date compiled), pages 2 to 7
// the asset rows 001-078 (Brutto, Korekcia, Netto2, Netto3), pages 7 to 9
// the equity and liability rows 079-145 (Bezne, Predch), all from the
// balances of the open year's books; the thirty sum rows follow from the
// others. Filled when first shown, after its two INI files were read (the
// header and last year's rows); both are written when it closes (after a
// fill that failed, of the rows only the previous period typed). A stored
// amount is read as a typed one: one that a box would not take stays empty,
// out of every sum, and the opening names its file and rows. A header
// box left is checked, an amount left brings its row's sums up to date, a
// changed period month refills the rows and, once they are filled, dates
// the statement by the period's end. "Predtlačená zost." prints the
// pre-printed form, "Skrátena forma" the rows that carry an amount with
// their captions. The main window opens it as
// `TFSuvaha2015 form(owner); form.execModal();`.
class TFSuvaha2015 : public VykazFormular {
    Q_OBJECT
public:
    explicit TFSuvaha2015(QWidget* parent = nullptr);
    ~TFSuvaha2015() override;

    // Last year's database exists and can be read: the previous-period
    // boxes take no entries.
    bool maPredchadzajuciRok() const { return predchRokExistuje_; }
    bool isFormFilled() const { return formFilled; }
    // The period months the pages were computed for: Edit_MesiacOd,
    // Edit_MesiacDo, Edit_PedObdMesiacOd, Edit_PedObdMesiacDo (empty texts
    // after a refill that failed).
    QStringList obdobieVypoctu() const;
    // The last fill (the first one or a period's refill) ran to its end.
    bool isFillCompleted() const { return naplnenieDokoncene_; }
    // What the last fill's rows leave out or count twice, the codes they
    // ignore and row 100 against the books' result, as the boxes now stand
    // (empty: nothing to name). Shown after a fill and before a print.
    QString textPokrytia() const;
    // Shows it under the heading of what happened (svh::ukazatPokrytie);
    // whether the print goes on.
    bool ukazatPokrytie(bool predTlacou);

    QAction* NTlac1 = nullptr; // "Predtlačená zost."
    QAction* dddd1 = nullptr;  // "Skrátena forma"

    // The pre-printed print of the boxes once the focused one is taken as
    // left; a failure is shown in the error box.
    void NTlac1Click();
    // The abbreviated print, likewise.
    void dddd1Click();
    // 100 pixels per 120 of delta (+ up, - down); smaller pieces add up.
    void FormMouseWheel(int delta) override;

    // Closing, however it comes: the INI files are written once.
    void done(int result) override;

protected:
    void FormActivate() override;
    // The steps of a fill with the pages disabled and the busy panel shown;
    // a failure is told in the error box and the form stays usable. Whether
    // the steps completed.
    bool naplnit(const std::function<void()>& kroky);
    // Pages 2 to 9 from the books, ending with every sum.
    void naplnitRiadky();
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
    // The texts of the boxes that are no row boxes (page 1, the page heads).
    svh::Texty textyHlavicky() const;
    svh::Zaskrtnutia zaskrtnutia() const;
    // The boxes whose text differs from pred get it from po.
    void zapisatZmeny(const svh::Texty& pred, const svh::Texty& po);

    // ---- the INI files (TFSuvaha2015.cpp) ----
    // INI/<prefix><suffix><year>.ini below the program folder.
    static QString iniCesta(const QString& suffix, int rok);
    void setFromIniFile();
    // The refused stored amounts of the fill, told once.
    void ukazatNeplatneSumy();
    // This year's stored previous period, while its column is typed, with
    // what was typed since an opening that failed over it.
    void obnovitPredchOtvoreny();
    // The previous period typed over the books' back into its boxes after a
    // refill, with every sum that holds it.
    void polozitPredchZadane();
    // A previous-period box left: typed over the books' or given back to them.
    void zaznamenatPredch(const QString& name);
    // With last year's database: the previous period typed while it was
    // missing, still stored, against the column the fill gave (the
    // opening's message); the closing puts it aside (INI/Suvaha<IČO>
    // Nahradene<year>.ini) before the rows are written without it.
    void nacitatNahradene();
    void saveToIniFile();

    // ---- boxes, leaving them and the print (TFSuvaha2015Polia.cpp) ----
    void Change(QLineEdit* edit);
    bool CMExit(QLineEdit* edit, QWidget* next);
    static void naFormat00(QLineEdit* edit);
    // By the page shown: the header check on page 1, the row's sums on 2-9.
    bool checkEdit(const QString& name);
    bool checkEditStrana1(const QString& name);
    bool recalcEditStrana2(const QString& name);
    bool recalcEditStrana3(const QString& name);
    bool recalcEditStrana4(const QString& name);
    bool recalcEditStrana5(const QString& name);
    bool recalcEditStrana6(const QString& name);
    bool recalcEditStrana7(const QString& name);
    bool recalcEditStrana8(const QString& name);
    bool recalcEditStrana9(const QString& name);
    // A row box of the page left: shown as "0.00", its sums after it.
    bool recalcEditStrana(int strana, const QString& name);
    void prepocitatRiadok(const QString& name);
    // A failed check told, its box focused again (page 1 shown) and red.
    void hlasitChybu(const svh::Verdikt& verdikt);
    // A changed period: checked, then the rows refilled for it. False when a
    // month fails or the refill does.
    bool prepocitatObdobie();
    void openTlacSuvaha();
    void fillTlacSuvaha();
    void openTlacSuvahaSelf();
    void fillTlacSuvahaSelf();
    // The boxes' texts with every sum up to date.
    svh::Texty textyPreTlac();

    QHash<QString, QCheckBox*> druhy_; // the kind check boxes by objectName
    std::unique_ptr<svh::Sumy> sumy_;  // the account sums of the running fill
    WorkTable* tableStrana1 = nullptr; // the last print's table (the abbreviated one's header)
    WorkTable* tbTable2 = nullptr;     // the abbreviated print's asset rows
    WorkTable* tbTable3 = nullptr;     // ... and its equity and liability rows
    QString EditMesiacOdText;
    QString EditMesiacDoText;
    QString EditPedObdMesiacOdText;
    QString EditPedObdMesiacDoText;
    int zvysokKolieska_ = 0; // wheel delta not yet a notch
    bool predchRokExistuje_ = false;
    vykaz::MinulyRok minulyRok_;       // last year's database as the form was made
    vykaz::PredchNahradene nahradene_; // what it replaces of the amounts typed before
    bool nahradeneNacitane_ = false;   // ... read after a fill that ran to its end
    bool formFilled = false;
    bool hlavickaNacitana_ = false;   // the header file was read: it may be written back
    bool naplnenieDokoncene_ = false; // the rows file is written only after a whole fill
    bool predchNacitane_ = false;     // the stored previous period typed was read into predchZadane_
    bool zatvara_ = false;            // the INI files are being written at closing
    QStringList neplatneSumy_;        // the opening's stored amounts refused, one line a file
    svh::Pokrytie pokrytie_;          // the last fill's check
    svh::Texty predchZKnih_;          // the previous period as the last fill gave it
    svh::Texty predchZadane_;         // ... and what the user typed over it, until changed back
};
