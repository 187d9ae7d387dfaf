#pragma once
#include "VykazFormular.h"
#include "VykazFormularHlavicka.h"
#include "VykazPredch.h"
#include "Vzs2013.h"
#include "Vzs2013Kontroly.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QWidget;
class WorkTable;

// "Výkaz ziskov a strát" in the layout before December 2014, reached through
// an old year database of the organisation: four pages of the official form
// as page pictures with the boxes laid over them. Page 1 holds the head
// (the organisation's lines, the statement date at the end of the period,
// today's date, the periods, the kind of statements), pages 2 to 4 the rows
// 01 to 61 for this year (from its books) and the previous one (from last
// year's database, else its INI file, and typed while that database is
// missing). Filled when first shown; every sum
// row of a column follows a row box that is left; the head and the values
// are kept in INI files when the form closes. The main window opens it as
// `TFVykazZiskovAStrat form(owner); form.execModal();`.
class TFVykazZiskovAStrat : public VykazFormular {
    Q_OBJECT
public:
    explicit TFVykazZiskovAStrat(QWidget* parent = nullptr);
    ~TFVykazZiskovAStrat() override;

    // Last year's database was there when the form was made: its column is
    // read from it and cannot be typed.
    bool maPredchadzajuciRok() const { return predchRokExistuje_; }
    bool isFormFilled() const { return formFilled; }

    QAction* Vzor1 = nullptr;  // "Predtlačená zost."
    QAction* NTlac1 = nullptr; // "Skrátena forma"

    // The prints, each once the box being typed in is taken as left and the
    // head passes its checks; a failure is shown in the error box.
    void Vzor1Click();
    void NTlac1Click();

    void CheckBox_RiadnaClick();
    void CheckBox_MimoriadnaClick();
    void CheckBox_ZostClick();
    void CheckBox_SchvClick();
    // The whole head before a print; false after its one message.
    bool checkHlavicka();
    // Closing, however it comes: the focused box taken as left, the INI
    // files written (a file that cannot be written is told), the form closes.
    void done(int result) override;

    // +120 scrolls the page shown 100 up, -120 100 down; others nothing.
    void FormMouseWheel(int delta) override;

protected:
    void FormActivate() override;
    void opustenieEscape(QLineEdit* edit, QWidget* next) override;

private:
    void FormCreate();
    void vytvoritOvladace();

    bool CMExit(QLineEdit* edit, QWidget* next);
    // A row box shown as "0.00" and every sum row of its column again.
    void potvrditRiadok(QLineEdit* edit);
    void dvojica(QCheckBox* klik, QCheckBox* druhy, bool nezrusitelny);

    // The boxes' and check boxes' texts, and written back where they changed.
    vzs2013::Texty texty() const;
    void zapisat(const vzs2013::Texty& texty);
    void hlasenie(const vzs2013::Verdikt& v);

    void openTlacVykaz();
    void openTlacVykazSelf();
    bool mozeTlacit();

    WorkTable* tableStrana1 = nullptr; // the last print's table (the abbreviated one's header)
    WorkTable* tbTable3 = nullptr;     // the abbreviated print's rows
    QString rokRozlozenia_;
    bool predchRokExistuje_ = false;
    vykaz::MinulyRok minulyRok_;       // last year's database as the form was made
    vykaz::PredchNahradene nahradene_; // what it replaces of the amounts typed before
    // The previous-period boxes (sums aside) as a fill that failed left
    // them: what differs from them at the closing was typed since.
    vzs2013::Texty predchPoZlyhani_;
    vzs2013::Texty predchBoxy() const;
    vzs2013::Texty predchZadanePoZlyhani() const;
    bool formFilled = false;
    bool naplnenieDokoncene_ = false;
    bool zatvara_ = false;
};
