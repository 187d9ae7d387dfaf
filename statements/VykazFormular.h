#pragma once
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>

class QAction;
class QCheckBox;
class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRect;
class QResizeEvent;
class QScrollArea;
class QShowEvent;
class QTabWidget;

namespace ui {
class FieldChecks;
class FieldEdit;
} // namespace ui
namespace vykaz {
struct MinulyRok;
} // namespace vykaz

// What the statutory statement forms share: a modal window of page pictures
// of the official form with the boxes laid over them. The menu bar ("Tlač",
// whose items each form adds, and "Koniec"), the design check box CheckBox5,
// PageControl1 with TabSheet<N> / ScrollBox_Str<N> / Image<N>, the busy panel
// Panel_IamWork ("Pracujem...."), the boxes by objectName with their typing
// limits, the keys, the wheel, the size, the organisation's lines of the head
// and the SK NACE picker. A form builds its controls in its own FormCreate
// with the building calls below and fills itself in FormActivate, which
// runs once, after the first showing.
class VykazFormular : public QDialog {
    Q_OBJECT
public:
    // Where Esc sends the focus from a box: to the page tabs, or to the
    // control before it.
    enum class Esc { NaZalozky, NaPredchadzajuci };

    struct Vzhlad {
        QString formular;        // objectName, the message-service kind and the trails' class
        QString titulok;         // caption
        QSize velkost;           // design size, before the form is maximised
        int pocetStran = 1;
        QSize strana;            // a page picture's size in pixels
        int pismo = 16;          // pixel size of the boxes' font
        int sirkaZaloziek = 0;   // PageControl1 on a form wide enough
        QPoint checkBox5;        // CheckBox5's design place with the tabs at the left edge
        QSize panel;             // Panel_IamWork
        Esc esc = Esc::NaZalozky;
        QString obrazok;         // a page picture below the shipped folder, %1 the page
        bool hlasitDalsieObrazky = false; // a page picture other than the first that fails is told
    };

    ~VykazFormular() override;

    // Shown modally through the message service (kind: the form's objectName).
    int execModal();

    // A box by its objectName, case ignored (null when none).
    ui::FieldEdit* edit(const QString& name) const;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* la1 = nullptr;          // "Tlač"
    QAction* Koniec1 = nullptr;    // "Koniec"
    QCheckBox* CheckBox5 = nullptr; // the prints open the designer; hidden unless the form shows it
    QTabWidget* PageControl1 = nullptr;
    QFrame* Panel_IamWork = nullptr; // "Pracujem...."
    QPushButton* BitBtn_DanUrad = nullptr;

    void Koniec1Click();
    // The SK NACE picker: the picked code split at "." into Edit_SKNace01 to
    // Edit_SKNace03 (a missing piece empty); nothing picked changes nothing.
    void BitBtn_DanUradClick();
    // PageControl1 at its width, or the form's less 20 on a narrower form,
    // centred, CheckBox5 riding with it; 60 lower than the form.
    void FormResize();
    // A wheel turn over a page, by the form's own rule.
    virtual void FormMouseWheel(int delta) = 0;

protected:
    VykazFormular(QWidget* parent, Vzhlad vzhlad);

    // ---- building (the form's FormCreate) ----
    // A box on a page: objectName, place (none: left to the form), typing
    // limit (limitBoxu) and, when given, the rule that judges the text every
    // edit of the user leaves (typed, pasted or dropped; deleting passes).
    ui::FieldEdit* novyEdit(int strana, const QString& nazov, const QRect& rect,
                            std::function<bool(const QString&)> druh = {});
    QCheckBox* novyCheckBox(int strana, const QString& nazov, const QRect& rect);
    // An item of the menu "Tlač".
    QAction* polozkaTlace(const QString& nazov, const QString& titulok);
    // The SK NACE picker's button (BitBtn_DanUrad).
    QPushButton* noveTlacidlo(int strana, const QString& nazov, const QRect& rect);
    // Every box made so far gets its exit check, in the order made; the form
    // then sees the keys and the wheel of its pages.
    void registrovatKontroly(const std::function<bool(QLineEdit*, QWidget*)>& kontrola);
    // The focused box as if it were left (its check or its row's totals);
    // false, the box marked failed, when its check fails. A print calls it
    // first, so that what is being typed counts.
    bool potvrditAktivnyBox();
    // The text of every box by objectName, and whether each check box of
    // the pages (CheckBox5 aside) is ticked.
    QHash<QString, QString> textyBoxov() const;
    QHash<QString, bool> stavyZaskrtnuti() const;
    void setFirstTabSheet();
    // The page pictures; the missing first one is told once (058).
    void nacitatObrazky();
    QString obrazokCesta(int strana) const;
    // Before a print: the missing first page picture told (058); the print goes on.
    void hlasitChybajuciObrazok();
    // Whether a print opens the designer (CheckBox5 shown and ticked).
    bool navrh() const;

    // ---- activation ----
    // Runs once, queued after the first showing.
    virtual void FormActivate() = 0;
    void showIamWork();
    void hideIamWork();
    // The organisation's lines of the head from the basic parameters: Dic,
    // Ico, the name and the register entry in two lines of 37, street,
    // house number, postcode and town. Nothing without a record. Throws.
    void naplnitOrganizaciu();
    // The statement's date, the end of its period (31 December of the
    // accounting year), and the day it is drawn up, today
    // (vykaz::naplnitDatumy).
    void naplnitDatumy();
    // "Zostavená k" follows the end of the period: once Edit_MesiacDo holds
    // a month other than the one the date was last set by, the date becomes
    // that month's last day in the accounting year
    // (vykaz::datovatKoncomObdobia); a date typed meanwhile gives way to it,
    // and stays while the period's end stays. Each form calls it where its
    // statement takes a period: after the opening's fill, and after a
    // change of the months (the balance sheet once its rows are refilled
    // for them, the others once the month passes its check, and before a
    // print). Whether the date changed.
    bool datovatKoncomObdobia();
    // What the opening says of last year's database that counts as missing:
    // a refusal of the file-access rule (a link) told at once in the error
    // box with its code, the empty text returned; any other as the text to
    // name among the opening's warnings.
    QString ohlasitMinulyRok(const vykaz::MinulyRok& minulyRok);

    // ---- boxes and keys ----
    // A key in a box: false drops it. Every key passes unless the form says.
    virtual bool KeyPress(const QLineEdit* edit, int key, const QString& text) const;
    // A box left by Esc: its check is skipped; next took the focus.
    virtual void opustenieEscape(QLineEdit* edit, QWidget* next) = 0;
    bool FormKeyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers);
    // The box is left because another page is being shown (next: the
    // control that takes the focus).
    bool prepnutieStrany(const QLineEdit* edit, const QWidget* next) const;
    QScrollArea* zobrazenyScrollBox() const;
    // The shown page scrolled by pixels (positive: down).
    void posunut(int pixely);

    // Whether the box's text differs from what it held when the focus last
    // entered it (true for a box never entered): a box the focus only
    // passed through was not typed into.
    bool zmenenyOdVstupu(const QLineEdit* edit) const;

    QLineEdit* box(const char* name) const;
    // "<form>.<method>", the location of this form's trails.
    QString location(const char* method) const;
    // The typing limit of a box: the head's widths, 11 for the rest.
    static int limitBoxu(const QString& nazov);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    const Vzhlad vzhlad_;
    QHash<QString, ui::FieldEdit*> edits_; // objectName in lower case -> box
    QList<ui::FieldEdit*> poradie_;        // the boxes in the order made
    QList<QWidget*> TabSheets_;
    QList<QScrollArea*> ScrollBoxes_;
    QList<QLabel*> Images_;
    ui::FieldChecks* checks_ = nullptr;
    QString lastEnteredEdit;
    bool escPressed = false;

private:
    void vytvoritMenu();
    void vytvoritStrany();
    QScrollArea* scrollBoxOf(const QWidget* w) const;

    std::function<bool(QLineEdit*, QWidget*)> kontrola_; // the exit check of every box
    QHash<const QWidget*, QString> textyPriVstupe_;     // a box's text when the focus last entered it
    bool formActivated_ = false;
    int datovanyMesiac_ = 0; // the period's last month "zostavená k" was last set by
};
