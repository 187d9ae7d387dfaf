/*
 * Shows one invoice book, 50 to 53 or the advance invoices of 51, as a list that can be sorted,
 * searched, filtered, marked and coloured. Rows go from an SQL query into a work table, and from
 * there through a model into the base form's grid. The constructor builds controls and orders;
 * setFakturDobropPrijVystav then chooses the book and runs the full load. Documents added or
 * changed later are merged into the work table by obnovitRiadky without a new load. Marked IDs and
 * the last known invoice ID live in CGlobalVar, outside the form, and a full load renews both.
 */
#include "TFKnihaFaktur.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbCondition.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "ExceptionU.h"
#include "FormOpeners.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "SettingsU.h"
#include "StlpceKnihy.h"
#include "WaitCursor.h"
#include "WorkTableMerge.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The column of the check marks, first in kStlpce. The space key's toggle, the row colours and the
// model's check column all depend on it.
const QString kSelect = QStringLiteral("SelectZoznam");
const QString kWidthFile = QStringLiteral("TbKnihaFakturColmunwidth.ini");

const QColor kZelena(0, 128, 0);           // the selected row
const QColor kPeniaze(192, 220, 192);       // marked; unpaid and due
const QColor kCervena(255, 0, 0);           // carried over from the year before
const QColor kZlta(255, 255, 0);            // unpaid, not yet due

QString location(const char* method)
{
    return QStringLiteral("TFKnihaFaktur.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

using namespace stlpceknihy;

// The sixty grid columns in the order of the work table; the blanks of the
// titles give the columns their widths.
const Stlpec kStlpce[] = {
    {"SelectZoznam", "    ", Ziadna},
    {"ID", nullptr, Ziadna},
    {"DennikCislo", nullptr, Ziadna},
    {"Cislo", "Číslo         ", Vsetky},
    {"DatumZaknihovania", "Dát.Zaknih.", K50 | K52},
    {"DatumPrian", "Dát.priatia", Ziadna},
    {"DatumVystav", "Dát.Vystav.", Vsetky},
    {"DatumDodania", "Dát.Dodania", Ziadna},
    {"DatVyhot", "Dát.Vyhot.", K51 | K53},
    {"DatumSplat", "Dát.Splat.", Vsetky},
    {"DatumZauct", "Dát.Zaúčtov.", Vsetky},
    {"SumBezDph", "Suma bez DPH  ", Ziadna},
    {"SumaDph", "DPH           ", Ziadna},
    {"SumSDph", "        Celkom", Vsetky, true},
    {"Uhrada", "       Úhrada", Vsetky},
    {"Datum", "Dát. úhrady", Vsetky},
    {"UctCislo", "Dokl.čislo", Vsetky},
    {"Dennik_FK", "Denník čís.", Vsetky},
    {"VarSymb", "Var.Symbol", Vsetky},
    {"CisloDokladu", "Číslo Dokladu  ", K50 | K52 | K53},
    {"KonsSymb", "Konš.S.", Ziadna},
    {"CisloObjednavky", "Číslo Obj.", Ziadna},
    {"Popis", "Popis                ", Vsetky},
    {"Storno", nullptr, Ziadna},
    {"Zalohova", nullptr, Ziadna},
    {"Zahranicne", nullptr, Ziadna},
    {"Nezdanitelna", nullptr, Ziadna},
    {"DodaciListCislo", nullptr, Ziadna},
    {"FormaUhrady", nullptr, Ziadna},
    {"HoreText", nullptr, Ziadna},
    {"DoleText", nullptr, Ziadna},
    {"VystavilPriezviskoMeno", nullptr, Ziadna},
    {"VystavilTelefon", nullptr, Ziadna},
    {"OldYear", nullptr, Ziadna},
    {"ObchPartn_FK", nullptr, Ziadna},
    {"Nazov", "Názov                 ", Vsetky},
    {"Ico", "IČO         ", Vsetky},
    {"Dic", "DIČ", Ziadna},
    {"Account", "Číslo účtu", Ziadna},
    {"Code", "Kód banky", Ziadna},
    {"Bic", nullptr, Ziadna},
    {"Iban", nullptr, Ziadna},
    {"DicDph", "DičDph", Ziadna},
    {"Zastupca", "Zástupca", Ziadna},
    {"Ulica", nullptr, Ziadna},
    {"OrientacneCislo", "Orient.čislo", Ziadna},
    {"SupisneCislo", "Supis.číslo", Ziadna},
    {"Psc", "PSČ   ", Ziadna},
    {"Obec", "Sídlo               ", Vsetky},
    {"SpecSymb", "Špec.symbol", Ziadna},
    {"SumSDphFloat", nullptr, Ziadna},
    {"UhradaStr", nullptr, Ziadna},
    {"UhradaDatum", nullptr, Ziadna},
    {"DatumZaknihovaniaInt", nullptr, Ziadna},
    {"DatumPrianInt", nullptr, Ziadna},
    {"DatumVystavInt", nullptr, Ziadna},
    {"DatumDodaniaInt", nullptr, Ziadna},
    {"DatVyhotInt", nullptr, Ziadna},
    {"DatumSplatInt", nullptr, Ziadna},
    {"DatumZauctInt", nullptr, Ziadna},
};
// The position of SumSDph in kStlpce, counted from 0. It must move with any column inserted before
// it, or the totals land under the wrong title.
constexpr int kStlpecSumSDph = 13;

// The result serves as the grid column too, because kStlpce keeps the order of the work table.
int stlpec(const char* field)
{
    return stlpceknihy::stlpec(kStlpce, std::size(kStlpce), field);
}

// The column must be a valid index of kStlpce.
QString titul(int column)
{
    return stlpceknihy::titul(kStlpce[column]);
}

// The orders: the items of the sort menu in its order, then those chosen
// only by a column's title. Each has its index tag; the dates sort by their
// yyyymmdd twins and the total by its number.
struct PoradieDef {
    const char* menu;   // the sort menu's item; nullptr: by the title only
    const char* tag;    // the index tag, also the column the order sorts by
    const char* column; // the grid column whose title chooses it
    const char* hladat; // the column searched and filtered
    // The constructor turns this number into a Filter value for filterCondition.
    int filter;         // 0 prefix as typed, 1 prefix in capitals, 2 contains
    int maxLength;      // of the edits; 0 none; -1 the limit of the order before
};

// An entry's position is the number of its order: the sort menu's items and hladanie_ use the same
// index. The entries without a menu text therefore stand at the end, and an insertion shifts the
// kPoradie constants below.
const PoradieDef kPoradia[] = {
    {"Čislo", "Cislo", "Cislo", "Cislo", 1, 10},
    {"Dátum zakn.", "DatumZaknihovaniaInt", "DatumZaknihovania", "DatumZaknihovania", 0, -1},
    {"Dátum priania", "DatumPrianInt", "DatumPrian", "DatumPrian", 0, -1},
    {"Dátum vys.", "DatumVystavInt", "DatumVystav", "DatumVystav", 0, -1},
    {"Dátum dodan.", "DatumDodaniaInt", "DatumDodania", "DatumDodania", 0, -1},
    {"Dátum splat.", "DatumSplatInt", "DatumSplat", "DatumSplat", 0, -1},
    {"Dátum zauct.", "DatumZauctInt", "DatumZauct", "DatumZauct", 0, -1},
    {"Celkom", "SumSDphFloat", "SumSDph", "SumSDph", 0, 0},
    {"Var.Symb.", "VarSymb", "VarSymb", "VarSymb", 0, 10},
    {"Špec. symb.", "SpecSymb", "SpecSymb", "SpecSymb", 0, 10},
    {"Konšt. symb.", "KonsSymb", "KonsSymb", "KonsSymb", 0, 4},
    {"Číslo objed.", "CisloObjednavky", "CisloObjednavky", "CisloObjednavky", 0, 10},
    {"Popis", "Popis", "Popis", "Popis", 1, 0},
    {"Názov", "Nazov", "Nazov", "Nazov", 2, 0},
    {"IČO", "Ico", "Ico", "Ico", 0, 8},
    {"Sídlo", "Obec", "Obec", "Obec", 2, 0},
    {nullptr, "DatVyhotInt", "DatVyhot", "DatVyhot", 0, -1},
    {nullptr, "Uhrada", "Uhrada", "UhradaStr", 0, 15},
    {nullptr, "UhradaDatum", "Datum", "Datum", 0, -1},
    {nullptr, "UctCislo", "UctCislo", "UctCislo", 0, 10},
    {nullptr, "Dennik_FK", "Dennik_FK", "Dennik_FK", 0, 2},
    {nullptr, "CisloDokladu", "CisloDokladu", "CisloDokladu", 0, 50},
};
// Positions in kPoradia. The first is the order of a fresh load; the other three are menu items
// that setDBGridKnihaFaktur enables or disables by book.
constexpr int kPoradieCislo = 0;
constexpr int kPoradieDatumPrian = 2;
constexpr int kPoradieDatumDodania = 4;
constexpr int kPoradieCisloObjednavky = 11;

QString suma(double v)
{
    // On cents as a decimal, half away from zero, as the editors show sums.
    return CService::sumaText(v);
}


// Paints each row with the background its colour rules give; selected
// cells keep the grid's highlight. The grid's own delegate draws the cell.
class FarbaDelegate : public QStyledItemDelegate {
public:
    // Neither the form nor the grid's first delegate is owned here, so both must live as long as
    // this object paints.
    FarbaDelegate(const TFKnihaFaktur* form, QAbstractItemDelegate* vlastny, QObject* parent)
        : QStyledItemDelegate(parent), form_(form), vlastny_(vlastny)
    {
    }

    // Runs for each painted cell, and farbaRiadku is asked each time, so that method has to stay
    // cheap.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        const QColor farba = form_->farbaRiadku(index.row());
        // An invalid colour means that no rule applies, and the cell keeps its usual background.
        if (farba.isValid())
            o.backgroundBrush = farba;
        vlastny_->paint(painter, o, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return vlastny_->sizeHint(option, index);
    }

private:
    const TFKnihaFaktur* form_;
    QAbstractItemDelegate* vlastny_;
};

} // namespace

TFKnihaFaktur::TFKnihaFaktur(QWidget* parent)
    : ui::ListForm(parent)
{
    CGlobalVar& gv = CGlobalVar::instance();
    // Emptied at the start, so that a code found there after the form closes comes from this
    // form's book box and not from an earlier one.
    gv.setZoznamFaktPoklUctDen(QString());
    gv.clearelectedDbGridRowList();
    NeuhradFakturyOznacit = CSettings::readBool(settings::NeuhradFakturyOznacit);
    globUlozNazovChr = CSettings::readBool(settings::UlozNazovChr);

    setObjectName(QStringLiteral("FKnihaFaktur"));
    setCaption(QStringLiteral("Kniha faktúr"));
    setGridName(QStringLiteral("DBGrid_KnihaFaktur"));
    setWidthFile(kWidthFile);
    setIndexFile(gv.getKnihaFakturIndexFileName());
    resize(1240, 740); // as large as the screen allows

    // ---- orders ----
    QList<ui::ListOrder> orders;
    // Fills two lists in step: the orders for the base form and hladanie_ for this form's search
    // and filter. currentOrder indexes both, so neither may skip an entry.
    for (const PoradieDef& p : kPoradia) {
        ui::ListOrder o;
        o.tag = QString::fromLatin1(p.tag);
        o.column = stlpec(p.column);
        o.terms = {{o.tag}};
        // The base gets 0 for both "no limit" and "keep the limit before"; limitOstava below keeps
        // the two apart for zmenaLimitu.
        o.maxLength = p.maxLength > 0 ? p.maxLength : 0;
        o.title = o.tag == QLatin1String("Cislo") ? QStringLiteral("Číslo") : titul(o.column);
        o.marks = QStringList{QString::fromLatin1(p.column)};
        orders << o;
        Hladanie h;
        h.hladat = QString::fromLatin1(p.hladat);
        h.filter = p.filter == 1 ? Filter::UpperPrefix : p.filter == 2 ? Filter::Contains : Filter::Prefix;
        h.limitOstava = p.maxLength < 0;
        hladanie_ << h;
    }
    setOrders(orders, kPoradieCislo);
    // Read after setOrders, because item i must stand for order i. Items with a menu text are
    // renamed, and those chosen by a column title are hidden, which keeps the positions intact.
    const QList<QAction*> items = popupMenu()->findChild<QMenu*>(QStringLiteral("MenuItem_Triedit"))->actions();
    for (int i = 0; i < items.size() && i < int(std::size(kPoradia)); ++i) {
        if (kPoradia[i].menu)
            items[i]->setText(QString::fromUtf8(kPoradia[i].menu));
        else
            items[i]->setVisible(false);
    }
    addRowButton(Button_Prisposobit);

    // ---- buttons, book box, the old-invoices box ----
    auto makeButton = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, Panel_Buttons);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        buttonsLayout()->addWidget(b);
        return b;
    };
    SpeedButton_Tlac = makeButton("SpeedButton_Tlac", QStringLiteral("Tlač"));
    SpeedButton_Tlac->hide();
    setCommandKey(SpeedButton_Tlac, QKeySequence(Qt::Key_T));
    ComboBox_ZnakFakt = new QComboBox(Panel_Buttons);
    ComboBox_ZnakFakt->setObjectName(QStringLiteral("ComboBox_ZnakFakt"));
    ComboBox_ZnakFakt->setFocusPolicy(Qt::TabFocus);
    ComboBox_ZnakFakt->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    buttonsLayout()->addWidget(ComboBox_ZnakFakt);
    CheckBox_StareFaktury = new QCheckBox(QStringLiteral("Aj staré faktúry"), Panel_Buttons);
    CheckBox_StareFaktury->setObjectName(QStringLiteral("CheckBox_StareFaktury"));
    CheckBox_StareFaktury->setFocusPolicy(Qt::TabFocus);
    buttonsLayout()->addSpacing(10);
    buttonsLayout()->addWidget(CheckBox_StareFaktury);

    // The legend of the payment colours, right of everything but "Prispôsobiť".
    Panel_Legenda = new QWidget(Panel_Buttons);
    Panel_Legenda->setObjectName(QStringLiteral("Panel_Legenda"));
    {
        auto* row = new QHBoxLayout(Panel_Legenda);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        auto box = [this, row](const char* name, const QColor& color) {
            auto* f = new QFrame(Panel_Legenda);
            f->setObjectName(QLatin1String(name));
            f->setFixedSize(14, 14);
            f->setFrameShape(QFrame::Box);
            // Without this the frame would not fill itself with the palette's Window colour, and
            // the legend box would stay uncoloured.
            f->setAutoFillBackground(true);
            QPalette p = f->palette();
            p.setColor(QPalette::Window, color);
            f->setPalette(p);
            row->addWidget(f);
        };
        auto label = [this, row](const char* name, const QString& caption) {
            auto* l = new QLabel(caption, Panel_Legenda);
            l->setObjectName(QLatin1String(name));
            row->addWidget(l);
        };
        box("Shape_Neuhradene", kZlta);
        label("Label_Neuhradene", QStringLiteral("Neuhradené a neni po splatnosti"));
        row->addSpacing(8);
        box("Shape_PoSplatnosti", kPeniaze);
        label("Label_PoSplatnosti", QStringLiteral("Neuhradené a po splatnosti"));
    }
    // Stays hidden until setFakturDobropPrijVystav knows the book and can tell whether payment
    // colours apply.
    Panel_Legenda->hide();
    if (auto* buttons = qobject_cast<QHBoxLayout*>(Panel_Buttons->layout()))
        buttons->insertWidget(buttons->indexOf(Button_Prisposobit), Panel_Legenda);

    // ---- the filter's hidden choice ----
    ComboBox_FilterBy = new QComboBox(Panel_Filter);
    ComboBox_FilterBy->setObjectName(QStringLiteral("ComboBox_FilterBy"));
    ComboBox_FilterBy->addItems({QStringLiteral("Číslo"), QStringLiteral("Celkom"), QStringLiteral("Var.Symbol")});
    ComboBox_FilterBy->hide();
    Panel_Filter->layout()->addWidget(ComboBox_FilterBy);

    // ---- totals under "Celkom" and "Úhrada" ----
    Panel_Sumy = new QWidget(this);
    Panel_Sumy->setObjectName(QStringLiteral("Panel_Sumy"));
    Label_Spolu = new QLabel(QStringLiteral("Spolu:"), Panel_Sumy);
    Label_Spolu->setObjectName(QStringLiteral("Label_Spolu"));
    auto makeSum = [this](const char* name) {
        auto* e = new QLineEdit(Panel_Sumy);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        // With no focus to take, the sums stay out of the tab order and keys do not end up in
        // them.
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(90);
        e->setText(suma(0));
        return e;
    };
    Edit_SumSDph = makeSum("Edit_SumSDph");
    Edit_Uhrada = makeSum("Edit_Uhrada");
    // The panel has no layout, since umiestnitSumy places its children by hand, so nothing else
    // would give it a height. The 2 leaves one pixel above and one below the edits, which are
    // moved to y = 1.
    Panel_Sumy->setFixedHeight(Edit_SumSDph->sizeHint().height() + 2);
    // Inserting at the grid's own index puts the sums directly above the grid.
    if (auto* main = qobject_cast<QVBoxLayout*>(layout()))
        main->insertWidget(main->indexOf(Panel_Grid), Panel_Sumy);

    // ---- the context menu's own items ----
    QAction* filterItem = popupMenu()->findChild<QAction*>(QStringLiteral("MenuItem_Filter"));
    // A null "before" appends the item at the end, so the two commands meant to stand before the
    // filter item still get into a menu that lacks it.
    auto menuItem = [this](const char* name, const QString& caption, QAction* before) {
        auto* a = new QAction(caption, popupMenu());
        a->setObjectName(QLatin1String(name));
        if (before)
            popupMenu()->insertAction(before, a);
        else
            popupMenu()->addAction(a);
        return a;
    };
    MenuItem_VystavitVF = menuItem("MenuItem_VystavitVF", QStringLiteral("Vystaviť VF"), filterItem);
    MenuItem_NeuhradFaktur = menuItem("MenuItem_NeuhradFaktur", QStringLiteral("Neuhra.faktur."), filterItem);
    MenuItem_Vlastnost = menuItem("MenuItem_Vlastnost", QStringLiteral("Vlastnosť"), nullptr);
    MenuItem_UlozNazovChr = menuItem("MenuItem_UlozNazovChr", QStringLiteral("UlozNazovChr"), nullptr);
    // Both depend on the book and are switched on in setFakturDobropPrijVystav: this one for
    // advance invoices, the next for book 50.
    MenuItem_VystavitVF->setVisible(false);
    MenuItem_NeuhradFaktur->setVisible(false);
    // The letter keys' commands, offered on the right click with their keys.
    setCommandKey(MenuItem_VystavitVF, QKeySequence(Qt::Key_K));
    setCommandKey(MenuItem_Vlastnost, QKeySequence(Qt::Key_V));
    addKeyCommand("MenuItem_Duplovat", QStringLiteral("Duplikovať"), QKeySequence(Qt::Key_D),
                  [this] { return BitBtn_Edit->isEnabled(); }, [this] { duplovat(); });
    addKeyCommand("MenuItem_Zauctovat", QStringLiteral("Zaúčtovať"), QKeySequence(Qt::Key_Z),
                  [this] { return mozeZauctovat(); }, [this] { zauctovat(); });
    // Needs a row, book 51 and the reminder form registered. Advance invoices count too, because
    // their book number is also 51.
    addKeyCommand("MenuItem_Upomienka", QStringLiteral("Upomienka"), QKeySequence(Qt::Key_U),
                  [this] { return hasRows() && globalDennikCislo == 51 && formularDostupny(kUpomienky); },
                  [this] { upomienka(); });
    addKeyCommand("MenuItem_Buducorocne", QStringLiteral("Budúcoročné faktúry"), QKeySequence(Qt::Key_B),
                  [] { return formularDostupny(kBuducorocneFaktury); }, [this] { buducorocne(); });
    MenuItem_UlozNazovChr->setVisible(globUlozNazovChr);

    // ---- the print menu of the issued books ----
    PopupMenu_Tlac = new QMenu(this);
    PopupMenu_Tlac->setObjectName(QStringLiteral("PopupMenu_Tlac"));
    MenuItem_Faktura = PopupMenu_Tlac->addAction(QStringLiteral("Faktúra"));
    MenuItem_Faktura->setObjectName(QStringLiteral("MenuItem_Faktura"));
    MenuItem_FakturaHromadna = PopupMenu_Tlac->addAction(QStringLiteral("Faktúra-hromadná"));
    MenuItem_FakturaHromadna->setObjectName(QStringLiteral("MenuItem_FakturaHromadna"));
    MenuItem_FakturaQR = PopupMenu_Tlac->addAction(QStringLiteral("Faktúra (QR platba)"));
    MenuItem_FakturaQR->setObjectName(QStringLiteral("MenuItem_FakturaQR"));

    // ---- handlers, each under the one guard ----
    auto on = [this](auto* sender, auto signal, const char* handler, auto body) {
        connect(sender, signal, this, [this, handler, body] { guarded(body, location(handler)); });
    };
    on(SpeedButton_Tlac, &QPushButton::clicked, "SpeedButton_TlacClick", [this] { SpeedButton_TlacClick(); });
    // The clicked signal comes from the user, not from setChecked, so restoring the stored state
    // does not load the list a second time.
    on(CheckBox_StareFaktury, &QCheckBox::clicked, "CheckBox_StareFakturyClick",
       [this] { CheckBox_StareFakturyClick(); });
    // The activated signal is sent for a user's choice and not for setCurrentIndex. setCmbBoxUDC
    // can therefore show the current book without closing the form.
    connect(ComboBox_ZnakFakt, &QComboBox::activated, this, [this](int index) {
        guarded([this, index] { ComboBox_ZnakFaktSelect(index); }, location("ComboBox_ZnakFaktSelect"));
    });
    connect(ComboBox_FilterBy, &QComboBox::activated, this, [this] { Edit_Filter->clear(); });
    if (filterItem)
        connect(filterItem, &QAction::triggered, this, [this] { ComboBox_FilterBy->setCurrentIndex(0); });
    on(MenuItem_VystavitVF, &QAction::triggered, "MenuItem_VystavitVFClick", [this] { vystavitVF(); });
    on(MenuItem_NeuhradFaktur, &QAction::triggered, "MenuItem_NeuhradFakturClick", [this] { neuhradeneFaktury(); });
    on(MenuItem_Vlastnost, &QAction::triggered, "MenuItem_VlastnostClick", [this] { vlastnost(); });
    on(MenuItem_UlozNazovChr, &QAction::triggered, "MenuItem_UlozNazovChrClick", [this] { ulozNazovChr(); });
    on(MenuItem_Faktura, &QAction::triggered, "MenuItem_FakturaClick", [this] { tlacitHromadne(); });
    on(MenuItem_FakturaHromadna, &QAction::triggered, "MenuItem_FakturaHromadnaClick", [this] {
        if (formularDostupny(kHromadnaTlacRozsah))
            ui::FormOpeners::instance().open(kHromadnaTlacRozsah, this, parametreHromadnaTlacRozsah());
    });
    on(MenuItem_FakturaQR, &QAction::triggered, "MenuItem_FakturaQRClick",
       [this] { tlacitFakturu(QStringLiteral("VysFakQrCod")); });
    connect(PopupMenu_Tlac, &QMenu::aboutToShow, this, [this] { nastavitTlac(); });
    connect(popupMenu(), &QMenu::aboutToShow, this, [this] { buttonsUpdated(); });
    // A form of another module registered or removed: its command follows.
    connect(&ui::FormOpeners::instance(), &ui::FormOpeners::changed, this, [this] { buttonsUpdated(); });
    // The sums stand under a grid column, so they follow when any column changes its width or the
    // grid scrolls sideways.
    connect(grid()->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { umiestnitSumy(); });
    connect(grid()->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { umiestnitSumy(); });

    // The grid's present delegate is handed over before it is replaced. Qt's setItemDelegate
    // neither takes ownership nor deletes the old one, so it stays usable; the new one has the
    // grid as its parent.
    grid()->setItemDelegate(new FarbaDelegate(this, grid()->itemDelegate(), grid()));

    // P, E, Delete, Enter, a double click, Esc and the keys of the search
    // and filter edits are the base's; the space and the letters the book's own.
    setKeys(KeyAddEditDelete | KeyEnterEdits | KeyEscape | KeyEscapeEmptiesEdits | KeyFilterDecimalComma);
    buttonsUpdated();
}

TFKnihaFaktur::~TFKnihaFaktur()
{
    // A form freed without being closed still leaves no work table behind.
    if (AdsTableKnihaFaktur) {
        // An exception leaving a destructor would end the program, so a failure to drop the table
        // stops here.
        try {
            detachTable();
            releaseTable();
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

// Counts the shared list of marked IDs, not the ticks in the grid; oznacenieZmenene keeps the two
// in step.
int TFKnihaFaktur::getPocetOznacenych()
{
    return int(CGlobalVar::instance().getSelectedDbGridRowList().size());
}

QString TFKnihaFaktur::getSumSDphText() const
{
    return Edit_SumSDph->text();
}

QString TFKnihaFaktur::getUhradaText() const
{
    return Edit_Uhrada->text();
}

// ---- opening a book ---------------------------------------------------------------------

void TFKnihaFaktur::setFakturDobropPrijVystav(int DennikCislo, bool zalohova)
{
    globalDennikCislo = DennikCislo;
    // The advance view exists in book 51 alone; with any other book the request is dropped, and
    // ordinary documents are listed.
    globalZalohova = zalohova && DennikCislo == 51;
    QString nazov;
    switch (DennikCislo) {
    case 50: nazov = QStringLiteral(" - Prijaté faktúry"); break;
    case 51: nazov = globalZalohova ? QStringLiteral(" - Zálohové faktúry") : QStringLiteral(" - Vystavené faktúry"); break;
    case 52: nazov = QStringLiteral(" - Prijaté dobropisy"); break;
    case 53: nazov = QStringLiteral(" - Vystavené dobropisy"); break;
    default: break;
    }
    setCaption(QStringLiteral("Kniha faktúr") + nazov);
    // The advance invoices hide the box; its stored state still applies.
    CheckBox_StareFaktury->setVisible(!globalZalohova);
    // Must come before the load, because dotaz reads the box and not the setting.
    CheckBox_StareFaktury->setChecked(CSettings::read(settings::StareUdajeKnihaFaktur) == QLatin1String("True"));
    MenuItem_VystavitVF->setVisible(globalZalohova);
    MenuItem_NeuhradFaktur->setVisible(DennikCislo == 50);
    // Received credit notes have no print.
    MenuItem_FakturaQR->setVisible(DennikCislo == 51);
    createAdsTableKnihaFaktur();
    // The same conditions as for the payment colours in farbaRiadku. Change both together, or the
    // legend will explain colours that are not painted.
    Panel_Legenda->setVisible(NeuhradFakturyOznacit && (DennikCislo == 50 || DennikCislo == 51) && !globalZalohova);
}

// ---- loading the list ---------------------------------------------------------------------

db::Statement TFKnihaFaktur::dotaz(const QString& lastId, bool insertEdit) const
{
    // The two parameters work as a pair. The full load passes an empty ID with true, a refresh
    // after adding passes the last known ID with true, and a refresh after an edit passes the
    // document's own ID with false. The filters on advance and old invoices apply to all three.
    const CSQLCommand& sql = CSQLCommand::instance();
    const QString zalohova = globalZalohova ? QStringLiteral("( Zalohova = True)") : QStringLiteral("( Zalohova = False)");
    // Ticked, the condition accepts both values of OldYear, so old and current invoices come
    // together; unticked, the old ones are left out.
    const QString stare = CheckBox_StareFaktury->isChecked() ? QStringLiteral("(OldYear=True or OldYear=False)")
                                                             : QStringLiteral("( OldYear=False)");
    const QString kniha = QString::number(globalDennikCislo);
    // Books 50 and 52 hold received documents and have their own query; 51 and 53 are the issued
    // ones.
    if (globalDennikCislo == 50 || globalDennikCislo == 52)
        return sql.getTbKnihaFakturByFakturDobropPrij(kniha, lastId, stare, zalohova, insertEdit);
    return sql.getTbKnihaFakturByFakturDobropVystav(kniha, lastId, stare, zalohova, insertEdit);
}

void TFKnihaFaktur::createAdsTableKnihaFaktur()
{
    try {
        // The grid lets go of the table before it is dropped. On the first load there is nothing
        // to release.
        if (AdsTableKnihaFaktur) {
            detachTable();
            releaseTable();
        }
        const ui::WaitCursor presypacie;
        db::Connection& conn = connection();
        CGlobalVar& gv = CGlobalVar::instance();
        CControlTempTable& ctt = CControlTempTable::instance();
        // Read before the rows, so that a document saved meanwhile comes with the next refresh.
        gv.setLastIDTbKnihFaktur();
        {
            // The inner block ends the query once the rows are copied, before the grid attaches to
            // the work table.
            db::Query query = sqlcmd::openQuery(conn, dotaz(QString(), true));
            // Kept in the member before it is filled, so if the filling fails, the next load or
            // the destructor still finds the table and releases it.
            AdsTableKnihaFaktur = ctt.CreateAdsTableKnihaFaktur(conn, this, gv.getTempKnihaFakturAdsTableName());
            ctt.setAdsTableKnihaFaktur(query, AdsTableKnihaFaktur);
        }
        // A fresh list has no marks.
        gv.clearelectedDbGridRowList();
        setDBGridKnihaFaktur();
        setCmbBoxUDC();
        setSumy();
        umiestnitSumy();
        // The list starts on its last row in the number order. The row is found again by its ID,
        // and an empty list is left without a current row.
        if (hasRows())
            locate(QStringLiteral("ID"), model()->value(model()->rowCount() - 1, QStringLiteral("ID")));
        buttonsUpdated();
    } catch (const std::exception& e) {
        throw Exception(ui::failureText(e, location("createAdsTableKnihaFaktur")));
    }
}

void TFKnihaFaktur::setDBGridKnihaFaktur()
{
    // The book's flag selects its columns from kStlpce. DatumZaknihovania, marked K50 | K52,
    // belongs to the received books, while DatVyhot, marked K51 | K53, belongs to the issued ones.
    const unsigned kniha = bitKnihy(globalDennikCislo);
    setColumns(stlpceknihy::stlpce(kStlpce, std::size(kStlpce), kniha));
    // A full load is in the number order.
    chooseOrder(kPoradieCislo);
    // Columns and order are set first; what follows needs the model that this call puts into the
    // grid.
    attachTable(connection(), AdsTableKnihaFaktur->tableName());
    model()->setDisplayFormats(AdsTableKnihaFaktur->displayFormats());
    model()->setCheckColumn(kSelect);
    model()->setHeaderData(0, Qt::Horizontal, titul(0));
    // A tick from the mouse and one from prepnutOznacenie both end here, so the list of marked IDs
    // has one place where it changes.
    connect(model(), &ui::WorkTableModel::checkChanged, this, [this](int row, bool checked) {
        guarded([&] { oznacenieZmenene(row, checked); }, location("AdsTableKnihaFakturAfterPost"));
    });
    // The buttons follow the current row at once, not only on the timer's next tick.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { guarded([this] { buttonsUpdated(); }, location("AdsTableKnihaFakturAfterScroll")); });
    // Items are addressed by their position in kPoradia. The received date can be sorted by in
    // books 50 and 52, the order number and the delivery date in 51 and 53. The items are greyed,
    // not removed, so the positions stay valid.
    const QList<QAction*> items = popupMenu()->findChild<QMenu*>(QStringLiteral("MenuItem_Triedit"))->actions();
    const bool vystavene = globalDennikCislo == 51 || globalDennikCislo == 53;
    items[kPoradieDatumPrian]->setEnabled(!vystavene);
    items[kPoradieCisloObjednavky]->setEnabled(vystavene);
    items[kPoradieDatumDodania]->setEnabled(vystavene);
}

// Call detachTable first, as the load and the destructor do, so that the grid no longer reads the
// table when it is dropped.
void TFKnihaFaktur::releaseTable()
{
    worktable::releaseTable(AdsTableKnihaFaktur, CGlobalVar::instance().getKnihaFakturIndexFileName());
    // The marks go with the rows they were made on.
    CGlobalVar::instance().clearelectedDbGridRowList();
}

// ---- the book box ------------------------------------------------------------------------------

void TFKnihaFaktur::setCmbBoxUDC()
{
    try {
        const PrepinacKnih knihy = naplnitPrepinacKnih(ComboBox_ZnakFakt);
        // The books stand in the box in the order 50, 51, 52, 53, advance invoices, starting at
        // prvaKniha. Book 52 gives prvaKniha + 2. The advance view gives + 4 and has to be tested
        // first, because its number 51 would give + 1.
        const int vlastny = globalZalohova ? 4 : qBound(0, globalDennikCislo - 50, 3);
        ComboBox_ZnakFakt->setCurrentIndex(knihy.prvaKniha + vlastny);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setCmbBoxUDC"));
    }
}

// The form does not switch books itself. It leaves the chosen code in CGlobalVar and closes, and
// it does so even when the current book is chosen again.
void TFKnihaFaktur::ComboBox_ZnakFaktSelect(int index)
{
    if (index < 0 || index >= ComboBox_ZnakFakt->count())
        return;
    // The code travels with its item: a name never reads as a code.
    CGlobalVar::instance().setZoznamFaktPoklUctDen(ComboBox_ZnakFakt->itemData(index).toString());
    closeForm(false);
}

// ---- totals -------------------------------------------------------------------------------------

void TFKnihaFaktur::setSumy()
{
    // Both over the rows the list holds: no cancelled documents, the advance
    // invoices only in their view, the old ones only with "Aj staré faktúry".
    double celkom = 0;
    double uhrada = 0;
    try {
        // Without a work table both sums stay 0.
        if (AdsTableKnihaFaktur) {
            // total() returns 0 for a table without rows, where SUM would return null. The query
            // reads the whole work table, so text typed into the filter does not change the sums.
            db::Query q(connection(), QStringLiteral("SELECT total(SumSDphFloat), total(Uhrada) FROM %1")
                                          .arg(AdsTableKnihaFaktur->sqlName()));
            if (q.next()) {
                celkom = q.asDouble(0);
                uhrada = q.asDouble(1);
            }
        }
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setEditSumSDph"));
    }
    Edit_SumSDph->setText(suma(celkom));
    Edit_Uhrada->setText(suma(uhrada));
}

void TFKnihaFaktur::umiestnitSumy()
{
    // The total under "Celkom", the paid sum right of it, "Spolu:" before them.
    QHeaderView* header = grid()->horizontalHeader();
    // The section's position is relative to the grid's viewport. It is mapped to the form and then
    // reduced by the panel's own offset: 700 in the form with the panel at 4 gives 696. Scrolling
    // to the right can make it negative.
    int x = 0;
    if (model() && !grid()->isColumnHidden(kStlpecSumSDph))
        x = grid()->viewport()->mapTo(this, QPoint(header->sectionViewportPosition(kStlpecSumSDph), 0)).x()
            - Panel_Sumy->x();
    // Keeps room for "Spolu:" at the left edge. With a label 40 wide, x is at least 42, and the
    // label below lands at 42 - 2 - 40 = 0.
    x = qMax(x, Label_Spolu->sizeHint().width() + 2);
    Edit_SumSDph->move(x, 1);
    Edit_Uhrada->move(x + Edit_SumSDph->width(), 1);
    // The label gets its final size first, because the next line uses its width and height to
    // place it.
    Label_Spolu->adjustSize();
    Label_Spolu->move(x - 2 - Label_Spolu->width(), 1 + (Edit_SumSDph->height() - Label_Spolu->height()) / 2);
}

void TFKnihaFaktur::resizeEvent(QResizeEvent* event)
{
    ui::ListForm::resizeEvent(event);
    // No layout holds the sums, so a new form size has to place them again.
    umiestnitSumy();
}

// ---- refreshes ----------------------------------------------------------------------------------

void TFKnihaFaktur::setAdsTableKnihaFakturPriPridani()
{
    CGlobalVar& gv = CGlobalVar::instance();
    // Asks for documents by the last known ID; the invalid QVariant means that the last appended
    // row becomes current. If nothing came, the known ID stays as it is, and the next refresh asks
    // from the same point.
    if (!obnovitRiadky(dotaz(QString::number(gv.getLastIDTbKnihFaktur()), true), QVariant()))
        return;
    guarded(
        [&] {
            setSumy();
            gv.setLastIDTbKnihFaktur();
        },
        location("AdsTableKnihaFakturBeforePost"));
}

void TFKnihaFaktur::setAdsTableKnihaFakturPriEdit(qint64 id)
{
    // Fetches the one document by its ID and makes it current. The sums are computed again only if
    // its row came back.
    const bool prisiel = obnovitRiadky(dotaz(QString::number(id), false), id);
    if (prisiel)
        guarded([&] { setSumy(); }, location("setAdsTableKnihaFakturPriEdit"));
}

// Merges the statement's rows into the work table and tells whether any came. A valid ukazat is
// the ID of the row to show; an invalid one stands for added documents. False means no table, no
// rows or a failure before the merge was done, and the callers then leave the sums alone.
bool TFKnihaFaktur::obnovitRiadky(const db::Statement& statement, const QVariant& ukazat)
{
    bool prisli = false;
    // Named as the book's method of each refresh names its failure.
    const QString miesto = ukazat.isValid() ? location("setAdsTableKnihaFakturPriEdit")
                                            : location("AdsTableKnihaFakturBeforePost");
    guarded(
        [&] {
            if (!AdsTableKnihaFaktur)
                return;
            db::Query query = sqlcmd::openQuery(connection(), statement);
            // The work table changes all or not at all.
            const worktable::MergeResult merged =
                worktable::mergeRows(*AdsTableKnihaFaktur, query, CControlTempTable::knihaFakturRules());
            if (merged.rows() == 0)
                return; // a document gone or no longer listed keeps its row until the next load
            // Set before the grid is refreshed: the work table has already changed, so the sums
            // must be redone even if the refresh fails.
            prisli = true;
            refreshTable(ukazat.isValid() ? ukazat : merged.lastAppendedKey());
        },
        miesto);
    return prisli;
}

// ---- "Aj staré faktúry" ---------------------------------------------------------------------------

void TFKnihaFaktur::CheckBox_StareFakturyClick()
{
    // The state is stored first, then the whole list is loaded again, since the box decides which
    // rows the query returns. One setting serves all the books.
    CSettings::writeBool(settings::StareUdajeKnihaFaktur, CheckBox_StareFaktury->isChecked());
    createAdsTableKnihaFaktur();
}

// ---- colours --------------------------------------------------------------------------------------

QColor TFKnihaFaktur::farbaRiadku(int row) const
{
    // The first rule that fits wins: current row, mark, old year, payment. A marked invoice from
    // the year before is therefore shown as marked, not red, and the current row hides all the
    // other colours.
    const ui::WorkTableModel* m = model();
    if (!m || row < 0 || row >= m->rowCount())
        return {};
    if (row == currentRow())
        return kZelena;
    if (m->value(row, kSelect).toBool())
        return kPeniaze;
    if (m->value(row, QStringLiteral("OldYear")).toBool())
        return kCervena;
    // Payment colours are for books 50 and 51 without the advance invoices, and only when the
    // setting asks for them; the legend follows the same test.
    if (!NeuhradFakturyOznacit || globalZalohova || (globalDennikCislo != 50 && globalDennikCislo != 51))
        return {};
    if (!neuhradena(row))
        return {};
    // The work table holds the date as text in this form, and anything else parses to an invalid
    // date. With 15.03.2024 due, an unpaid invoice is yellow on the 14th and has the overdue
    // colour from the 15th on.
    const QDate splatnost = QDate::fromString(m->value(row, QStringLiteral("DatumSplat")).toString(),
                                              QStringLiteral("dd.MM.yyyy"));
    if (!splatnost.isValid())
        return {}; // no due date: nothing to compare with
    // Overdue from the due day's midnight.
    return CGlobalVar::instance().today() < splatnost ? kZlta : kPeniaze;
}

bool TFKnihaFaktur::neuhradena(int row) const
{
    // Paid is paid to the cent: the total as shown.
    const ui::WorkTableModel* m = model();
    // Null counts as 0.
    return CService::centy(m->value(row, QStringLiteral("Uhrada")).toDouble())
        < CService::centy(m->value(row, QStringLiteral("SumSDphFloat")).toDouble());
}

// ---- marks ----------------------------------------------------------------------------------------

void TFKnihaFaktur::prepnutOznacenie()
{
    // Toggles through the model's setData, the way a click on the check box does, so that
    // checkChanged follows and the list of marks is updated. A negative row means there is no
    // current row.
    const int row = currentRow();
    if (row < 0)
        return;
    const QModelIndex index = model()->index(row, model()->checkColumn());
    model()->setData(index, model()->isChecked(row) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void TFKnihaFaktur::oznacenieZmenene(int row, bool checked)
{
    CGlobalVar& gv = CGlobalVar::instance();
    // Marks are kept by document ID and not by row, so they stay right when the order or the
    // filter changes the rows.
    const qint32 id = model()->value(row, QStringLiteral("ID")).toInt();
    if (checked)
        gv.addSelectedDbGridRowList(id);
    else
        gv.deleteFromSelectedDbGridRowList(id);
    buttonsUpdated();
}

// ---- search and filter ------------------------------------------------------------------------------

int TFKnihaFaktur::searchRow(const QString& text) const
{
    // Looks for the typed text in the column of the current order that is meant for searching, not
    // in its sort key. Dates are sorted by their yyyymmdd twin but searched as they are displayed.
    // -1 means no row.
    const int order = currentOrder();
    if (order < 0 || order >= hladanie_.size())
        return -1;
    return model()->locatePrefix(hladanie_[order].hladat, text);
}

db::Condition TFKnihaFaktur::filterCondition(const QString& typed) const
{
    db::Condition condition;
    const int order = currentOrder();
    // An order without a search entry gives an empty condition.
    if (order < 0 || order >= hladanie_.size())
        return condition;
    QString text = typed;
    // A decimal comma becomes a point, so 12,5 typed for a total is compared as 12.5.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const Hladanie& h = hladanie_[order];
    // How the text is matched depends on the order: the number and the description by a prefix in
    // capitals, the name and the town anywhere in the column, the others by a prefix as typed.
    switch (h.filter) {
    case Filter::Prefix:
        condition.startsWith(h.hladat, text, false);
        break;
    case Filter::UpperPrefix:
        condition.startsWithUpper(h.hladat, text);
        break;
    case Filter::Contains:
        // The name or the town anywhere in the column, in any case.
        condition.containsUpper(h.hladat, text);
        break;
    }
    return condition;
}

void TFKnihaFaktur::zmenaLimitu()
{
    // The date orders keep the limit the order before them set.
    const int order = currentOrder();
    // Going from "Konšt. symb.", limited to 4 characters, to a date order leaves both edits at 4;
    // coming from "IČO" leaves them at 8.
    if (order >= 0 && order < hladanie_.size() && hladanie_[order].limitOstava) {
        // Applied only when it differs, because setMaxLength also cuts text that is too long and
        // touches the edit.
        if (Edit_Hladanie->maxLength() != poslednyLimit_) {
            Edit_Hladanie->setMaxLength(poslednyLimit_);
            Edit_Filter->setMaxLength(poslednyLimit_);
        }
    } else {
        // An order with its own limit becomes the reference for the date orders chosen after it.
        // One edit is read for both, since they share the limit.
        poslednyLimit_ = Edit_Hladanie->maxLength();
    }
}

// ---- keys -----------------------------------------------------------------------------------------------

