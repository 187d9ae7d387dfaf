#pragma once
#include "Svh2013.h"
#include "VykazFormular.h"
#include "VykazFormularHlavicka.h"
#include "VykazPredch.h"

class QAction;
class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QWidget;
class WorkTable;

// "Súvaha" in the layout before December 2014, reached through an old year
// database of the organisation: eight pages of the official form as page
// pictures with the boxes laid over them. Page 1 holds the head, pages 2 to
// 6 the asset rows 001 to 065 (Brutto, Korekcia, Netto2 this year, Netto3
// the previous one), pages 6 to 8 the rows 066 to 125 of equity and
// liabilities (Bezne, Predch). Filled when first shown; the totals follow a
// row box however it is left; the head's boxes are checked when left; the
// head and the values are kept in INI files when the form closes. The main
// window opens it as `TFSuvaha form(owner); form.execModal();`.
class TFSuvaha : public VykazFormular {
    Q_OBJECT
public:
    explicit TFSuvaha(QWidget* parent = nullptr);
    ~TFSuvaha() override;

    // Last year's database was there when the form was made: its column is
    // read from it and cannot be typed.
    bool maPredchadzajuciRok() const { return predchRokExistuje_; }
    bool isFormFilled() const { return formFilled; }
    // What the fill's rows leave out or count twice, the codes they ignore
    // and row 087 against the books' result, as the boxes now stand (empty:
    // nothing to name). Shown after the fill and before a print.
    QString textPokrytia() const;
    // Shows it under the heading of what happened (svh::ukazatPokrytie);
    // whether the print goes on.
    bool ukazatPokrytie(bool predTlacou);

    QAction* NTlac1 = nullptr; // "Predtlačená zost."
    QAction* dddd1 = nullptr;  // "Skrátena forma"

    void CheckBox_RiadnaClick();
    void CheckBox_MimoriadnaClick();
    void CheckBox_ZostClick();
    void CheckBox_SchvClick();

    // A box left, by the page shown: page 1 the head's check of the box
    // (reported, the box padded when it passes), pages 2 to 8 the totals of
    // the box's row. False only for a head box that fails.
    bool calcTabSheet(const QString& nazov);
    // Closing, however it comes: the focused box taken as left, every total
    // again, the INI files written (a file that cannot be written is told in
    // one box), the form closes.
    void done(int result) override;

    // +120 scrolls the page shown 100 up, -120 100 down; others nothing.
    void FormMouseWheel(int delta) override;

protected:
    void FormActivate() override;
    void opustenieEscape(QLineEdit* edit, QWidget* next) override;
    // Esc marks the box it is pressed in as left unchecked; it never closes
    // the form.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void vytvoritOvladace();

    bool CMExit(QLineEdit* edit, QWidget* next);
    bool calcTabSheet1(const QString& nazov);
    // A row box as "0.00" and the totals of its row again.
    void potvrditRiadok(QLineEdit* edit);
    void dvojica(const char* klik, const char* druhy, bool nezrusitelny);

    // The boxes' texts and the check boxes ("True" / "False"), and written
    // back where they changed.
    svh2013::Texty texty() const;
    void zapisat(const svh2013::Texty& texty);

    // The header file of the accounting year into the head, last year's rows
    // file into the previous-period boxes; the message of refused stored
    // amounts (empty: none).
    QString setFromIniFile(svh2013::Texty& texty);
    QString obnovitPredchOtvoreny(svh2013::Texty& texty);
    // With last year's database: the previous period typed while it was
    // missing, still stored, against the column it gives now (the
    // opening's message); the closing puts it aside before the rows file is
    // written without it.
    QString nacitatNahradene(const svh2013::Texty& texty);
    void saveToIniFile();
    static QString iniCesta(const QString& suffix, int rok);

    // ---- the prints (Svh2013TlacFormular.cpp) ----
    void NTlac1Click();
    void dddd1Click();
    // The focused box taken as left and every total again, so that the print
    // shows what the boxes say; false when the box fails its check.
    bool pripravitTlac();
    void openTlac();
    void fillTlacTable();
    void openSelfTlac();
    void fillSelfTlacTables();
    // The template prefix of the pictures' year ("2013_", "2014_" ...).
    static QString predponaSablony();

    WorkTable* tableStrana1 = nullptr; // the last print's table (the abbreviated one's header)
    WorkTable* tbTable2 = nullptr;     // the abbreviated print's asset rows
    WorkTable* tbTable3 = nullptr;     // the abbreviated print's equity and liability rows

    QString predchRokCesta_;
    bool predchRokExistuje_ = false;
    vykaz::MinulyRok minulyRok_;       // last year's database as the form was made
    vykaz::PredchNahradene nahradene_; // what it replaces of the amounts typed before
    bool formFilled = false;
    bool hlavickaNacitana_ = false;
    bool naplnenieDokoncene_ = false;
    // The previous-period boxes as a fill that failed left them: what is
    // typed over them afterwards is all the closing stores.
    QHash<QString, QString> predchPoZlyhani_;
    QHash<QString, QString> predchBoxy() const;
    // What was typed over them since (objectName -> "0.00"), a row's total aside.
    QHash<QString, QString> predchZadanePoZlyhani() const;
    bool zatvara_ = false;
    svh::Pokrytie pokrytie_; // the fill's check
};
