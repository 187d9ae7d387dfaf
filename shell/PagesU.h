#pragma once
#include <QString>

#include <functional>

class QWidget;

// The host side of the list forms that the main window embeds in its pages.
//
// A list form is a QWidget. The main window calls on it, by name, the
// methods its page asks for (declare them Q_INVOKABLE or as slots):
//   setFromWidthHeight(int height, int width)   after creation and every resize
//   disableKeyPreview()                         pages 0, 4, 12, 13, 14
//   open()                                      pages 13, 14: loads the list
//   setcreateAdsTableKnihaFaktur(QString mode)  pages 1, 3, 5: "UctD", "KnihFakt", "PKL"
//   duplovat()                                  page 0, key D
// and presses its buttons by objectName (BitBtn_Pridat, BitBtn_Edit,
// BitBtn_Vymazat, BitBtn_Open, SpeedButton_Tlac) for the shortcut keys; the
// Esc rule works on Edit_Hladanie, BitBtn2, Panel_Hladanie, Edit_Filter,
// BitBtn1 and Panel_Filter. Closing is QWidget::close(): a form that must
// not close yet ignores its close event; one that closes saves its column
// widths and drops its work table in its close event.

// Number of the pages of PageControl_Data.
constexpr int kPocetStran = 16;

using ListFormFactory = std::function<QWidget*()>;

// A page that holds a list form and what the host does after creating it.
struct TStrana {
    int cislo;
    const char* nazov;        // the hidden tab's caption
    bool disableKeyPreview;
    bool open;
    const char* rezim;        // argument of setcreateAdsTableKnihaFaktur, or null
};

// The page of that number; null for the pages that hold no list form.
const TStrana* najstStranu(int cislo);
// The caption of any page, empty for the unused ones.
QString nazovStrany(int cislo);
// Pages that come back after a dialog, a backup, a restore, the settings or
// an organisation change: 0, 1, 3, 4, 5, 7, 8 and 12.
bool jeObnovitelnaStrana(int cislo);

// Gives a list form the size of its page, when it wants to know.
void nastavitVelkostZoznamu(QWidget* form, int vyska, int sirka);
// The calls after creation: the size, then the page's own calls in order.
// A missing open() or setcreateAdsTableKnihaFaktur() would leave the list
// empty and is raised as the program's exception.
void pripravitZoznam(QWidget* form, const TStrana& strana, int vyska, int sirka);

// The shortcut keys of the open page, passed to its list form. focus is the
// control that has the focus (null when none). True when the key did
// something; the key then goes no further.
bool stlacitKlavesZoznamu(int strana, QWidget* form, int key, QWidget* focus);
