/*
 * Creates the settings pages of a print dialog and, for the current print key, shows the one that
 * fits, filled with remembered or proposed values. buildPages has to run first, because the other
 * methods use the widgets it creates without testing for null. setPageForIndicator then reads
 * Tlac_Date.ini under the key in iniFileIndicator, fills the fields and makes the page current. On
 * the page for input and output VAT the radio buttons rewrite iniFileIndicator itself, so the key
 * can change while the page is being filled. The two month boxes of that page also correct each
 * other, with a message beside them that tells the user what moved.
 */
#include "TlacoveZostavy.h"
#include "TlacoveZostavyInternal.h"

#include "DateEdit.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "PlatformErrors.h"
#include "ServiceU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Returns the same pointer with its own type, so a widget can be created, named and assigned to a
// member in one expression.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A date typed whole ("01.12.2026") is taken as typed.
QDateEdit* datePicker(QWidget* parent, const char* name, const char* format)
{
    auto* d = named(new ui::DateEdit(parent), name);
    // The format changes only what is shown. A picker with "MM.yyyy" still holds a whole date with
    // a day, and readMonth sets that day to the first.
    d->setDisplayFormat(QString::fromLatin1(format));
    d->setCalendarPopup(true);
    return d;
}

// The months are added in calendar order, so position + 1 is the month number. selectNumber and
// drzatRozlozenie count on this, so no heading or empty item may be put in front.
QComboBox* monthCombo(QWidget* parent, const char* name)
{
    auto* c = named(new QComboBox(parent), name);
    c->addItems(tlac::mesiace());
    return c;
}

// Disabled, so the user can read the year but not change it. The set-up methods still write the
// accounting year into it with setText.
QLineEdit* yearEdit(QWidget* parent, const char* name)
{
    auto* e = named(new QLineEdit(parent), name);
    e->setEnabled(false);
    return e;
}

// "9" has to stay in this list: indexVelkosti falls back to it when a remembered size is not
// found. The loop adds the even sizes from 14 to 40, the last line the steps of five from 45 to
// 60.
QStringList velkostiPisma()
{
    QStringList items{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("6"),
                      QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("12")};
    for (int size = 14; size <= 40; size += 2)
        items << QString::number(size);
    items << QStringLiteral("45") << QStringLiteral("50") << QStringLiteral("55") << QStringLiteral("60");
    return items;
}

// With a widget as parent the form becomes that widget's layout. With nullptr it belongs to nobody
// until the caller passes it to addLayout, which takes it over.
QFormLayout* formOf(QWidget* parent)
{
    auto* f = new QFormLayout(parent);
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return f;
}

// The "Od:" and "Do:" pickers of a period, in a group box of the page.
QGroupBox* obdobie(QVBoxLayout* page, const char* name, const QString& title, const char* format, QDateEdit*& od,
                   const char* odName, QDateEdit*& po, const char* poName)
{
    // page must already be installed on its page widget, since parentWidget() supplies the parent
    // of the box. The two pickers come back through the references od and po, so the caller's
    // members are set once this returns.
    auto* box = named(new QGroupBox(title, page->parentWidget()), name);
    auto* f = formOf(box);
    od = datePicker(box, odName, format);
    po = datePicker(box, poName, format);
    f->addRow(QStringLiteral("Od:"), od);
    f->addRow(QStringLiteral("Do:"), po);
    page->addWidget(box);
    return box;
}

// A combo of the page on a labelled row of its own.
QComboBox* comboRiadok(QVBoxLayout* page, const char* name, const QString& label, const QStringList& items = {})
{
    auto* f = formOf(nullptr);
    auto* c = named(new QComboBox(page->parentWidget()), name);
    c->addItems(items);
    f->addRow(label, c);
    page->addLayout(f);
    return c;
}

// ---- Remembered values -------------------------------------------------------------------

QDate today()
{
    return CGlobalVar::instance().today();
}

// The first (or the last) day of the open accounting month: what is proposed
// is in the books, not the calendar. A closing period (13, 14) belongs to December.
QDate openMonthDay(bool lastDay)
{
    const CGlobalVar& gv = CGlobalVar::instance();
    // qBound keeps the month within 1 to 12: 13 and 14 become 12, and 0 becomes 1. The result can
    // still be invalid because of the year, for example year 0, which QDate does not accept; then
    // the current day is proposed.
    const QDate first(gv.getUctovanyRokByInteger(), qBound(1, gv.getUctovanyMesiacID(), 12), 1);
    if (!first.isValid())
        return today();
    // Going one month on and one day back finds the last day without a table of month lengths:
    // 01.02.2024 becomes 01.03.2024 and then 29.02.2024.
    return lastDay ? first.addMonths(1).addDays(-1) : first;
}

// A date "dd.MM.yyyy"; the first (or last) day of the open month when it is
// missing or no date.
QDate readDateInOpenMonth(const ini::IniFile& ini, const QString& section, const QString& key, bool lastDay)
{
    const QDate d = CService::parseDate(ini.readString(section, key).trimmed());
    return d.isValid() ? d : openMonthDay(lastDay);
}

// A month "MM.yyyy", read as its first day; the open accounting month when
// it is no month.
QDate readMonth(const ini::IniFile& ini, const QString& section, const QString& key)
{
    // The remembered text has no day, so "01." is put in front: "03.2024" is parsed as
    // "01.03.2024". The end of a period is read the same way, so an end picker also holds the
    // first day of its month, not the last.
    const QDate d = CService::parseDate(QStringLiteral("01.") + ini.readString(section, key).trimmed());
    return d.isValid() ? d : openMonthDay(false);
}

// A combo position from a remembered item number (1 = the first item); out
// of range: no selection.
void selectNumber(QComboBox* combo, int number)
{
    // For a combo of twelve months, 3 selects position 2 (March), while 0 and 13 give -1, which
    // leaves the box empty. Callers pass 0 as the default when nothing should be chosen.
    combo->setCurrentIndex(number >= 1 && number <= combo->count() ? number - 1 : -1);
}

// The eight check boxes of page 2, remembered under their names ("1" ticked).
struct Zaskrtnutie {
    // A pointer to a member, not to a widget, so one constant table serves any dialog object; it
    // is resolved with this->*z.box when it is used.
    QCheckBox* TFTlacoveZostavy::*box;
    // The entry name in the ini section. Reading and saving both take it from here; after a
    // rename, values stored under the old name are no longer found.
    const char* key;
    // What is read when the section has no such entry yet.
    const char* predvolene;
};
// setPageObratovaPredvaha and saveObratovaPredvahaCheckBoxes both loop over this table, so a row
// added here is read and saved without further code. CheckBox_PrintFr sits on the same page but
// has no row, so neither loop touches it.
const Zaskrtnutie kZaskrtnutia[] = {
    {&TFTlacoveZostavy::CheckBox_NewPageByTried, "CheckBoxNewPageByTried", "0"},
    {&TFTlacoveZostavy::CheckBox_SynUct, "CheckBoxSynUct", "0"},
    {&TFTlacoveZostavy::CheckBox_Skup, "CheckBoxSkup", "0"},
    {&TFTlacoveZostavy::CheckBox_Tried, "CheckBoxTried", "0"},
    {&TFTlacoveZostavy::CheckBox_PocStav, "CheckBoxPocStav", "1"},
    {&TFTlacoveZostavy::CheckBox_MesacStav, "CheckBoxMesacStav", "1"},
    {&TFTlacoveZostavy::CheckBox_RocStav, "CheckBoxRocStav", "1"},
    {&TFTlacoveZostavy::CheckBox_Zostatok, "CheckBoxZostatok", "1"},
};

} // namespace

// ---- Building -------------------------------------------------------------------------------

QWidget* TFTlacoveZostavy::addPage(QWidget*& page, const char* name, const QString& caption)
{
    page = new QWidget(PageControl1);
    page->setObjectName(QString::fromLatin1(name));
    page->setWindowTitle(caption);
    // count() is taken before addWidget, when it equals the index the page is about to get. This
    // keeps pages_ and the stack numbered alike, which activePage depends on; after addWidget the
    // entry would land one place too far.
    pages_[PageControl1->count()] = page;
    PageControl1->addWidget(page);
    return page;
}

// The order of the addPage calls gives the pages their numbers, and these have to match the enum
// Strana. The member names do not follow it: TabSheet11 is page 8 (PrehladDPH) and TabSheet8 is
// page 10. A page inserted in the middle shifts all the later numbers, so the enum must change
// with it.
void TFTlacoveZostavy::buildPages()
{
    // Pages 0 and 1: a period of days; the title comes with the key.
    {
        auto* v = new QVBoxLayout(addPage(TabSheet1, "TabSheet1", QStringLiteral("PrijFaktZaObdobie")));
        GroupBox_FaPZaObdobie = obdobie(v, "GroupBox_FaPZaObdobie", QString(), "dd.MM.yyyy", DTP_FaPDateFrom,
                                        "DTP_FaPDateFrom", DTP_FaPDateTo, "DTP_FaPDateTo");
        v->addStretch(1);
    }
    {
        auto* v = new QVBoxLayout(addPage(TabSheet2, "TabSheet2", QStringLiteral("Pokladnicna kniha")));
        GroupBox_PokladKniha = obdobie(v, "GroupBox_PokladKniha", QString(), "dd.MM.yyyy", DTP_OdPokladKniha,
                                       "DTP_OdPokladKniha", DTP_DoPokladKniha, "DTP_DoPokladKniha");
        v->addStretch(1);
    }
    // Page 2: the trial balances and the item ledger
    {
        QWidget* p = addPage(TabSheet3, "TabSheet3", QStringLiteral("Obratová predvaha"));
        auto* v = new QVBoxLayout(p);
        GroupBox_HlavKnihaAnZaOb = named(new QGroupBox(p), "GroupBox_HlavKnihaAnZaOb");
        auto* f = formOf(GroupBox_HlavKnihaAnZaOb);
        Label_Rok = named(new QLabel(QStringLiteral("Rok:"), GroupBox_HlavKnihaAnZaOb), "Label_Rok");
        Edit_Rok = yearEdit(GroupBox_HlavKnihaAnZaOb, "Edit_Rok");
        Label_Od = named(new QLabel(QStringLiteral("Mesiac od:"), GroupBox_HlavKnihaAnZaOb), "Label_Od");
        ComboBox_Od = monthCombo(GroupBox_HlavKnihaAnZaOb, "ComboBox_Od");
        Label_Mesiac = named(new QLabel(QStringLiteral("Mesiac do:"), GroupBox_HlavKnihaAnZaOb), "Label_Mesiac");
        ComboBox_Mesiac = monthCombo(GroupBox_HlavKnihaAnZaOb, "ComboBox_Mesiac");
        f->addRow(Label_Rok, Edit_Rok);
        f->addRow(Label_Od, ComboBox_Od);
        f->addRow(Label_Mesiac, ComboBox_Mesiac);
        v->addWidget(GroupBox_HlavKnihaAnZaOb);

        GroupBox7 = named(new QGroupBox(p), "GroupBox7");
        auto* g = new QVBoxLayout(GroupBox7);
        auto* gf = formOf(nullptr);
        Edit_VyberUctovPodla = named(new QLineEdit(GroupBox7), "Edit_VyberUctovPodla");
        gf->addRow(named(new QLabel(QStringLiteral("Výber účtov podľa:"), GroupBox7), "Label_VyberUctovPodla"),
                   Edit_VyberUctovPodla);
        g->addLayout(gf);
        ComboBox_UctNullOrNotNull = named(new QComboBox(GroupBox7), "ComboBox_UctNullOrNotNull");
        ComboBox_UctNullOrNotNull->addItems({QStringLiteral("Aj nulové účty"), QStringLiteral("Bez nulových účtov")});
        g->addWidget(ComboBox_UctNullOrNotNull);
        // Sets the member through the reference and appends the box to the layout of GroupBox7, so
        // that layout must exist before the first call. The order of the calls below is the order
        // on the page.
        const auto check = [this](QCheckBox*& box, const char* name, const QString& caption) {
            box = named(new QCheckBox(caption, GroupBox7), name);
            GroupBox7->layout()->addWidget(box);
        };
        check(CheckBox_SynUct, "CheckBox_SynUct", QStringLiteral("Syn. účet"));
        check(CheckBox_Skup, "CheckBox_Skup", QStringLiteral("Skup"));
        check(CheckBox_Tried, "CheckBox_Tried", QStringLiteral("Tried."));
        check(CheckBox_PrintFr, "CheckBox_PrintFr", QStringLiteral("Tlač aj po francúzky"));
        CheckBox_PrintFr->setVisible(false);
        check(CheckBox_PocStav, "CheckBox_PocStav", QStringLiteral("Počiatoč. stav"));
        check(CheckBox_MesacStav, "CheckBox_MesacStav", QStringLiteral("Mesač. obraty"));
        check(CheckBox_RocStav, "CheckBox_RocStav", QStringLiteral("Ročné obraty"));
        check(CheckBox_Zostatok, "CheckBox_Zostatok", QStringLiteral("Zostatok"));
        check(CheckBox_NewPageByTried, "CheckBox_NewPageByTried", QStringLiteral("Tlač strany podľ. tried."));
        v->addWidget(GroupBox7);
        v->addStretch(1);
    }
    // Pages 3 to 6: no settings of their own
    addPage(KontaZaObdobie, "KontaZaObdobie", QStringLiteral("KontaZaObdobie"));
    addPage(TabSheet4, "TabSheet4", QStringLiteral("KontVyrovRozpoctu"));
    addPage(TabSheet5, "TabSheet5", QStringLiteral("RozpPlneniePrijmov"));
    addPage(TabSheet6, "TabSheet6", QStringLiteral("PrehladUctovDennikByDennikFK"));
    // Page 7
    {
        QWidget* p = addPage(TabSheet7, "TabSheet7", QStringLiteral("Saldokonto"));
        auto* v = new QVBoxLayout(p);
        obdobie(v, "GroupBox_SaldokontoObdobie", QStringLiteral("Za obdobie zaknihovania"), "MM.yyyy",
                DTP_SaldokontoOd, "DTP_SaldokontoOd", DTP_SaldokontoDo, "DTP_SaldokontoDo");

        auto* dennik = named(new QGroupBox(QStringLiteral("Účovt. denník"), p), "GroupBox_SaldokontoDennik");
        auto* f2 = formOf(dennik);
        const auto stav = [dennik, f2](QComboBox*& combo, const char* name, const QString& caption) {
            combo = named(new QComboBox(dennik), name);
            combo->addItems({QStringLiteral("Áno"), QStringLiteral("Nie")});
            // A QComboBox selects its first item when items are added to an empty box, which would
            // look like a chosen "Áno". The -1 takes that back.
            combo->setCurrentIndex(-1);
            f2->addRow(caption, combo);
        };
        stav(ComboBox_Uhrad, "ComboBox_Uhrad", QStringLiteral("Uhradené:"));
        stav(ComboBox_CiastUhrad, "ComboBox_CiastUhrad", QStringLiteral("Čiastočne uhradené:"));
        stav(ComboBox_Neuhrad, "ComboBox_Neuhrad", QStringLiteral("Neuhradené:"));
        v->addWidget(dennik);

        auto* splatnost = named(new QGroupBox(QStringLiteral("Po splatnosti (dní) z knihi fakt."), p),
                                "GroupBox_SaldokontoSplatnost");
        auto* f3 = formOf(splatnost);
        Edit_PosplatnostiOd = named(new QLineEdit(splatnost), "Edit_PosplatnostiOd");
        Edit_PosplatnostiDo = named(new QLineEdit(splatnost), "Edit_PosplatnostiDo");
        f3->addRow(QStringLiteral("Od:"), Edit_PosplatnostiOd);
        f3->addRow(QStringLiteral("Do:"), Edit_PosplatnostiDo);
        v->addWidget(splatnost);

        auto* ico = named(new QGroupBox(QStringLiteral("Len za IČO z obch. part."), p), "GroupBox_SaldokontoIco");
        auto* f4 = formOf(ico);
        Edit_SaldokontoICO = named(new QLineEdit(ico), "Edit_SaldokontoICO");
        f4->addRow(QStringLiteral("IČO:"), Edit_SaldokontoICO);
        v->addWidget(ico);
        v->addStretch(1);
    }
    // Page 8
    {
        QWidget* p = addPage(TabSheet11, "TabSheet11", QStringLiteral("PrehladDPH"));
        auto* v = new QVBoxLayout(p);
        auto* f = formOf(nullptr);
        Edit_PrehladDPHOd = named(new QLineEdit(p), "Edit_PrehladDPHOd");
        Edit_PrehladDPHDo = named(new QLineEdit(p), "Edit_PrehladDPHDo");
        f->addRow(QStringLiteral("Za obdobie od:"), Edit_PrehladDPHOd);
        f->addRow(QStringLiteral("Za obdobie do:"), Edit_PrehladDPHDo);
        v->addLayout(f);
        // The two radio buttons share the parent p, and Qt makes such buttons exclude each other,
        // so no button group is needed. Moved into separate containers, both could be ticked at
        // once.
        RadioButton_PrehladDPHPodlaDokladov =
            named(new QRadioButton(QStringLiteral("Podľa dokladov"), p), "RadioButton_PrehladDPHPodlaDokladov");
        RadioButton_PrehladDPHPodlaSadzby =
            named(new QRadioButton(QStringLiteral("Podľa sadzby"), p), "RadioButton_PrehladDPHPodlaSadzby");
        v->addWidget(RadioButton_PrehladDPHPodlaDokladov);
        v->addWidget(RadioButton_PrehladDPHPodlaSadzby);
        v->addStretch(1);
    }
    // Page 9
    {
        QWidget* p = addPage(TabSheet13, "TabSheet13", QStringLiteral("PrehladDPHDPHnaVstupeVystupe"));
        auto* v = new QVBoxLayout(p);
        auto* f = formOf(nullptr);
        Edit_DPHnaVstupeVystupeRok = yearEdit(p, "Edit_DPHnaVstupeVystupeRok");
        ComboBox_DPHnaVstupeVystupeOd = monthCombo(p, "ComboBox_DPHnaVstupeVystupeOd");
        ComboBox_DPHnaVstupeVystupeDo = monthCombo(p, "ComboBox_DPHnaVstupeVystupeDo");
        f->addRow(QStringLiteral("Rok:"), Edit_DPHnaVstupeVystupeRok);
        f->addRow(QStringLiteral("Za obdobie od:"), ComboBox_DPHnaVstupeVystupeOd);
        f->addRow(QStringLiteral("Za obdobie do:"), ComboBox_DPHnaVstupeVystupeDo);
        Label_DPHnaVstupeVystupeRozlozenie = named(new QLabel(p), "Label_DPHnaVstupeVystupeRozlozenie");
        Label_DPHnaVstupeVystupeRozlozenie->setWordWrap(true);
        Label_DPHnaVstupeVystupeRozlozenie->setVisible(false);
        f->addRow(Label_DPHnaVstupeVystupeRozlozenie);
        v->addLayout(f);
        RadioButton_DPHnaVstupe = named(new QRadioButton(QStringLiteral("DPH na vstupe"), p), "RadioButton_DPHnaVstupe");
        RadioButton_DPHNaVystupe =
            named(new QRadioButton(QStringLiteral("DPH na výstupe"), p), "RadioButton_DPHNaVystupe");
        v->addWidget(RadioButton_DPHnaVstupe);
        v->addWidget(RadioButton_DPHNaVystupe);
        v->addStretch(1);
        // Ticking a radio button, by the user or by the set-up, changes the key.
        connect(RadioButton_DPHnaVstupe, &QRadioButton::toggled, this, [this](bool on) {
            // toggled is also sent by the button that loses its tick. Without this test both
            // handlers would run on one click, and the key would depend on which signal came last.
            if (on)
                RadioButton_DPHnaVstupeClick();
        });
        connect(RadioButton_DPHNaVystupe, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RadioButton_DPHNaVystupeClick();
        });
        // activated is sent only for a choice by the user, not for setCurrentIndex. So a handler
        // can move the other box without starting that box's handler, and
        // setPageDPHnaVstupeVystupe has to call the handler itself after filling the boxes.
        connect(ComboBox_DPHnaVstupeVystupeOd, &QComboBox::activated, this,
                [this] { ComboBox_DPHnaVstupeVystupeOdChange(); });
        connect(ComboBox_DPHnaVstupeVystupeDo, &QComboBox::activated, this,
                [this] { ComboBox_DPHnaVstupeVystupeDoChange(); });
    }
    // Page 10
    {
        QWidget* p = addPage(TabSheet8, "TabSheet8", QStringLiteral("Hla.kniha an. za obdobie"));
        auto* v = new QVBoxLayout(p);
        auto* f = formOf(nullptr);
        Edit_HlavnaKnihaZaObdobieRok = yearEdit(p, "Edit_HlavnaKnihaZaObdobieRok");
        ComboBox_HlavknhMesOd = monthCombo(p, "ComboBox_HlavknhMesOd");
        ComboBox_HlavknhMesDo = monthCombo(p, "ComboBox_HlavknhMesDo");
        f->addRow(QStringLiteral("Rok:"), Edit_HlavnaKnihaZaObdobieRok);
        f->addRow(QStringLiteral("Od:"), ComboBox_HlavknhMesOd);
        f->addRow(QStringLiteral("Do:"), ComboBox_HlavknhMesDo);
        v->addLayout(f);
        v->addStretch(1);
    }
    // Page 11
    {
        auto* v = new QVBoxLayout(addPage(UhradaZauct, "UhradaZauct", QStringLiteral("UhradaZauct")));
        obdobie(v, "GroupBox_UhradaZauct", QStringLiteral("Za obdobie "), "MM.yyyy", DTP_DtUhrOd, "DTP_DtUhrOd",
                DTP_DtUhrDo, "DTP_DtUhrDo");
        v->addStretch(1);
    }
    // Pages 12 and 13: the font size of the item list
    {
        QWidget* p = addPage(TabSheet9, "TabSheet9", QStringLiteral("VyslaFaktura"));
        auto* v = new QVBoxLayout(p);
        ComboBox_FaVVelkostPisma =
            comboRiadok(v, "ComboBox_FaVVelkostPisma", QStringLiteral("Rozpis veľkosť písma:"), velkostiPisma());
        CheckBox_FaVNewPage = named(new QCheckBox(QStringLiteral("Pridať prázdnu stranu"), p), "CheckBox_FaVNewPage");
        CheckBox_FaVWitTopBotMarPag =
            named(new QCheckBox(QStringLiteral("Bez okrajmi -Hore a Dole"), p), "CheckBox_FaVWitTopBotMarPag");
        // Hidden at first; setPageVyslaFaktura shows it in place of CheckBox_FaVNewPage when its
        // condition holds.
        CheckBox_FaVWitTopBotMarPag->setVisible(false);
        v->addWidget(CheckBox_FaVNewPage);
        v->addWidget(CheckBox_FaVWitTopBotMarPag);
        v->addStretch(1);
    }
    {
        auto* v = new QVBoxLayout(addPage(TabSheet10, "TabSheet10", QString()));
        ComboBox_DodaciListVelkostPisma = comboRiadok(v, "ComboBox_DodaciListVelkostPisma",
                                                      QStringLiteral("Rozpis veľkosť písma:"), velkostiPisma());
        v->addStretch(1);
    }
    // Pages 14 and 15: the order of the listing; the items come with the key.
    {
        auto* v = new QVBoxLayout(addPage(TabSheet12, "TabSheet12", QStringLiteral("ZozPredKont")));
        ComboBox_ZozPredKontTri = comboRiadok(v, "ComboBox_ZozPredKontTri", QStringLiteral("Triediť podľa:"));
        v->addStretch(1);
    }
    {
        auto* v = new QVBoxLayout(addPage(TabSheet14, "TabSheet14", QStringLiteral("ZozObchPart")));
        ComboBox_ZozObchPartTri = comboRiadok(v, "ComboBox_ZozObchPartTri", QStringLiteral("Triediť podľa:"));
        v->addStretch(1);
    }
}

// ---- Pages --------------------------------------------------------------------------------

void TFTlacoveZostavy::hideAllPages()
{
    setActivePage(nullptr);
}

// A QStackedWidget that has pages keeps one of them current, so "no page" is expressed by hiding
// the whole stack. activePageIndex reads that state back, so pages should be switched through this
// method and not on PageControl1 directly.
void TFTlacoveZostavy::setActivePage(QWidget* page)
{
    // No page: the settings area stays empty.
    if (page)
        PageControl1->setCurrentWidget(page);
    PageControl1->setVisible(page != nullptr);
}

int TFTlacoveZostavy::activePageIndex() const
{
    // isHidden tells whether the stack itself was hidden. isVisible would also be false while the
    // dialog is not on screen yet, and a page already set would then be reported as none.
    return PageControl1->isHidden() ? -1 : PageControl1->currentIndex();
}

QWidget* TFTlacoveZostavy::activePage() const
{
    const int i = activePageIndex();
    return i < 0 ? nullptr : pages_[size_t(i)];
}

// Chooses the page by the exact key. Each branch fills the widgets first and makes the page
// current last. A new key needs a branch here, otherwise it falls to the last one and gets an
// empty settings area.
void TFTlacoveZostavy::setPageForIndicator()
{
    // A reference, not a copy: k follows iniFileIndicator when a radio button changes it during
    // the set-up. The choice of the branch is not disturbed, because the remaining conditions are
    // no longer tested once a branch has been entered.
    const QString& k = iniFileIndicator;
    const ini::IniFile ini(tlac::tlacDateIniPath());
    const auto is = [&k](std::initializer_list<const char*> keys) { return tlac::jeJeden(k, keys); };

    if (is({"PrijateFaktZaObdobie", "VystaveneFaktZaObdobie", "ZalohoveFaktZaObdobie"})) {
        // Only the received invoices use "FaP". The issued and the advance invoices share "FaV",
        // so a period remembered for one of them is proposed for the other too.
        const QString section = k == QLatin1String("PrijateFaktZaObdobie") ? QStringLiteral("FaP") : QStringLiteral("FaV");
        GroupBox_FaPZaObdobie->setTitle(QStringLiteral("Za obdobie"));
        DTP_FaPDateFrom->setDate(readDateInOpenMonth(ini, section, QStringLiteral("od"), false));
        DTP_FaPDateTo->setDate(readDateInOpenMonth(ini, section, QStringLiteral("do"), true));
        setActivePage(TabSheet1);
    } else if (k == QLatin1String("PokladKnihaZaObdobie")) {
        GroupBox_PokladKniha->setTitle(QStringLiteral("Za obdobie"));
        DTP_OdPokladKniha->setDate(readDateInOpenMonth(ini, QStringLiteral("Pok"), QStringLiteral("od"), false));
        DTP_DoPokladKniha->setDate(readDateInOpenMonth(ini, QStringLiteral("Pok"), QStringLiteral("do"), true));
        setActivePage(TabSheet2);
    } else if (is({"ObratovaPredvaha", "ObratovaProtiuctovaPredvaha", "ObratovaPredvaha13", "ObratovaPredvaha14"})) {
        setPageObratovaPredvaha(ini);
    } else if (k == QLatin1String("KontaZaObdobie")) {
        setActivePage(KontaZaObdobie);
    } else if (k == QLatin1String("KontVyrovRozpoctu")) {
        setActivePage(TabSheet4);
    } else if (is({"PrehladUctovDennikByDennikFK", "PrehladUctovDennikByDennikFKWithOutRozp"})) {
        setActivePage(TabSheet6);
    } else if (is({"SaldoKontoDodavatelia", "SaldoKontoOdberatelia"})) {
        setPageSaldokonto(ini);
    } else if (is({"PrehladDPHPrijateFaktury", "PrehladDPHVystaveneFaktury", "PrehladDPHPrijateDobropisy",
                   "PrehladDPHVystaveneDobropisy", "PrehladDPHPokladnicneDoklady"})) {
        // The five keys start with the first option each time; nothing is read from the ini file
        // for them.
        RadioButton_PrehladDPHPodlaDokladov->setChecked(true);
        setActivePage(TabSheet11);
    } else if (k == QLatin1String("PrehladDPHDPHnaVstupeVystupe")) {
        setPageDPHnaVstupeVystupe(ini);
    } else if (k == QLatin1String("HlavnaKnihaZaObdobie")) {
        Edit_HlavnaKnihaZaObdobieRok->setText(CGlobalVar::instance().getUctovanyRok());
        selectNumber(ComboBox_HlavknhMesOd, ini.readInteger(k, QStringLiteral("Od"), 1));
        selectNumber(ComboBox_HlavknhMesDo, ini.readInteger(k, QStringLiteral("Do"), 1));
        setActivePage(TabSheet8);
    } else if (is({"TlacZoznamUhrad311", "TlacZoznamZauct311", "TlacZoznamUhrad321", "TlacZoznamZauct321"})) {
        DTP_DtUhrOd->setDate(readMonth(ini, k, QStringLiteral("od")));
        DTP_DtUhrDo->setDate(readMonth(ini, k, QStringLiteral("do")));
        setActivePage(UhradaZauct);
    } else if (is({"VyslaFaktura", "VyslaZalohovaFaktura", "VysFakQrCod"})) {
        setPageVyslaFaktura(ini);
    } else if (k == QLatin1String("DodaciList")) {
        // The size is remembered as text and looked up in the list, not stored as a position, so
        // items can be added to the list without changing what an older entry means.
        ComboBox_DodaciListVelkostPisma->setCurrentIndex(getIndexDodaciListVelkostPisma(
            ini.readString(k, QStringLiteral("ComboBoxDodaciListVelkostPisma"), QStringLiteral("9"))));
        setActivePage(TabSheet10);
    } else if (k == QLatin1String("ZozPredKont")) {
        fillZozPredKontTri();
        setActivePage(TabSheet12);
    } else if (k == QLatin1String("ZozObchPart")) {
        fillZozObchPartTri();
        setActivePage(TabSheet14);
    } else {
        hideAllPages();
    }
}

// Fills page 2 for four keys and then hides the parts a key does not use. The hiding goes one way:
// nothing in this method shows the parts again, so it counts on the page being as buildPages left
// it.
void TFTlacoveZostavy::setPageObratovaPredvaha(const ini::IniFile& ini)
{
    const QString& k = iniFileIndicator;
    GroupBox_HlavKnihaAnZaOb->setTitle(QStringLiteral("Za obdobie"));
    Edit_Rok->setText(CGlobalVar::instance().getUctovanyRok());
    selectNumber(ComboBox_Od, ini.readInteger(k, QStringLiteral("MesiacOd"), 1));
    // Nothing remembered yet: up to the open month (a closing period counts as December).
    const int otvoreny = qBound(1, CGlobalVar::instance().getUctovanyMesiacID(), 12);
    selectNumber(ComboBox_Mesiac, ini.readInteger(k, QStringLiteral("Mesiac"), otvoreny));
    // This choice and the account filter below start the same each time, whatever the ini file
    // holds.
    ComboBox_UctNullOrNotNull->setCurrentIndex(1); // "Bez nulových účtov"
    Edit_VyberUctovPodla->clear();

    const auto checkBoxes = [&] {
        // Only the exact text "1" ticks a box; another text unticks it, even where the default is
        // "1", because the default counts only when the entry is missing.
        for (const Zaskrtnutie& z : kZaskrtnutia)
            (this->*z.box)->setChecked(ini.readString(k, QLatin1String(z.key), QLatin1String(z.predvolene))
                                       == QLatin1String("1"));
    };
    // The cast works because formOf gave the box a QFormLayout. With another kind of layout form
    // would be null, and the first branch uses it without a test.
    auto* form = qobject_cast<QFormLayout*>(GroupBox_HlavKnihaAnZaOb->layout());
    if (k == QLatin1String("ObratovaPredvaha")) {
        // One month only: the year takes the place of "Mesiac od:".
        form->setRowVisible(ComboBox_Od, false);
        checkBoxes();
    } else if (k == QLatin1String("ObratovaProtiuctovaPredvaha")) {
        // The whole box with the check boxes is hidden for this key, so their remembered values
        // are not read.
        GroupBox7->setVisible(false);
    } else {
        // For ObratovaPredvaha13 and ObratovaPredvaha14 the period box disappears, but its fields
        // keep the year and months set above.
        GroupBox_HlavKnihaAnZaOb->setVisible(false);
        checkBoxes();
    }
    setActivePage(TabSheet3);
}

void TFTlacoveZostavy::setPageSaldokonto(const ini::IniFile& ini)
{
    const QString& k = iniFileIndicator;
    DTP_SaldokontoOd->setDate(readMonth(ini, k, QStringLiteral("od")));
    DTP_SaldokontoDo->setDate(readMonth(ini, k, QStringLiteral("do")));
    // 1 = "Áno", 2 = "Nie", 0 = nothing chosen.
    selectNumber(ComboBox_Uhrad, ini.readInteger(k, QStringLiteral("Uhrad"), 0));
    selectNumber(ComboBox_CiastUhrad, ini.readInteger(k, QStringLiteral("Ciastuhrad"), 0));
    selectNumber(ComboBox_Neuhrad, ini.readInteger(k, QStringLiteral("Neuhrad"), 0));
    Edit_PosplatnostiOd->setText(QString::number(ini.readInteger(k, QStringLiteral("PosplatnostiOd"), 0)));
    Edit_PosplatnostiDo->setText(QString::number(ini.readInteger(k, QStringLiteral("PosplatnostiDo"), 0)));
    // At most eight characters are kept: "123456789" would become "12345678". Without an entry the
    // field shows eight zeros.
    Edit_SaldokontoICO->setText(ini.readString(k, QStringLiteral("ICO"), QStringLiteral("00000000")).left(8));
    setActivePage(TabSheet7);
}

void TFTlacoveZostavy::setPageDPHnaVstupeVystupe(const ini::IniFile& ini)
{
    // The section is written out instead of taken from iniFileIndicator, because ticking a button
    // below changes that key at once. "od" and "do" would then be read from the section of the new
    // key, not from the common one.
    const QString section = QStringLiteral("PrehladDPHDPHnaVstupeVystupe");
    const CGlobalVar& gv = CGlobalVar::instance();
    // Has to come before the call of the change handler below, which works out the VAT layout from
    // the text of this field. Without a number there, rozlozenieDph counts with 2013, and all
    // months would seem to have the same layout.
    Edit_DPHnaVstupeVystupeRok->setText(gv.getUctovanyRok());
    // These entries mark a tick with "-1", not with "1" as on page 2. If neither entry holds it,
    // no button is ticked here and the key stays the common one. If both do, the second wins,
    // since the buttons exclude each other.
    if (ini.readString(section, QStringLiteral("DPHnaVstupe"), QStringLiteral("0")) == QLatin1String("-1"))
        RadioButton_DPHnaVstupe->setChecked(true);
    if (ini.readString(section, QStringLiteral("DPHnaVystupe"), QStringLiteral("0")) == QLatin1String("-1"))
        RadioButton_DPHNaVystupe->setChecked(true);
    selectNumber(ComboBox_DPHnaVstupeVystupeOd, ini.readInteger(section, QStringLiteral("od"), 1));
    selectNumber(ComboBox_DPHnaVstupeVystupeDo, ini.readInteger(section, QStringLiteral("do"), 1));
    // A remembered range keeps its first month; its end follows it into
    // that month's layout.
    ComboBox_DPHnaVstupeVystupeOdChange();
    setActivePage(TabSheet13);
}

void TFTlacoveZostavy::setPageVyslaFaktura(const ini::IniFile& ini)
{
    const QString& k = iniFileIndicator;
    if (CGlobalVar::instance().getIsIcoEqualsWithPirsonelIco()) {
        // One check box takes the place of the other, but both get their remembered state below,
        // so the hidden one is filled as well.
        CheckBox_FaVNewPage->setVisible(false);
        CheckBox_FaVWitTopBotMarPag->setVisible(true);
    }
    CheckBox_FaVNewPage->setChecked(ini.readString(k, QStringLiteral("setNewPage")) == QLatin1String("1"));
    CheckBox_FaVWitTopBotMarPag->setChecked(ini.readString(k, QStringLiteral("setWitTopBotMarPag"))
                                            == QLatin1String("1"));
    ComboBox_FaVVelkostPisma->setCurrentIndex(
        getIndexVelkostPisma(ini.readString(k, QStringLiteral("ComboBoxVelkostPisma"), QStringLiteral("9"))));
    setActivePage(TabSheet9);
}

// ---- Page building --------------------------------------------------------------------------

namespace {

// The item equal to the size; "9" when the size is not among the items.
int indexVelkosti(const QComboBox* combo, const QString& velkost)
{
    // Remembers where "9" was seen, for use when the loop ends without a match. With the list of
    // velkostiPisma, "10" returns 6, while "11" is not there and gives 5, the position of "9". The
    // comparison is of text, so "09" does not match "9"; callers trim the text for the same
    // reason. A list without "9" would give -1, no selection.
    int deviat = -1;
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        if (item == QLatin1String("9"))
            deviat = i;
        if (item == velkost)
            return i;
    }
    return deviat;
}

} // namespace

int TFTlacoveZostavy::getIndexVelkostPisma(const QString& velkost) const
{
    return indexVelkosti(ComboBox_FaVVelkostPisma, velkost.trimmed());
}

int TFTlacoveZostavy::getIndexDodaciListVelkostPisma(const QString& velkost) const
{
    return indexVelkosti(ComboBox_DodaciListVelkostPisma, velkost.trimmed());
}

void TFTlacoveZostavy::fillZozPredKontTri()
{
    // Emptied first, so a second call does not double the items.
    ComboBox_ZozPredKontTri->clear();
    ComboBox_ZozPredKontTri->addItems(
        {QStringLiteral("Typ"), QStringLiteral("Popis"), QStringLiteral("MáDať"), QStringLiteral("Dal")});
    ComboBox_ZozPredKontTri->setCurrentIndex(0);
}

void TFTlacoveZostavy::fillZozObchPartTri()
{
    ComboBox_ZozObchPartTri->clear();
    ComboBox_ZozObchPartTri->addItems({QStringLiteral("Názov"), QStringLiteral("IČO"), QStringLiteral("IBAN"),
                                       QStringLiteral("Obec"), QStringLiteral("Mobil")});
    ComboBox_ZozObchPartTri->setCurrentIndex(0);
}

// Runs whenever the button becomes ticked, also during the set-up. The new key has no branch in
// setPageForIndicator, so that method must be called with the common key; called again after a
// tick it would hide the page. The same holds for the other button.
void TFTlacoveZostavy::RadioButton_DPHnaVstupeClick()
{
    iniFileIndicator = QStringLiteral("PrehladDPHDPHnaVstupe");
}

void TFTlacoveZostavy::RadioButton_DPHNaVystupeClick()
{
    iniFileIndicator = QStringLiteral("PrehladDPHDPHnaVystupe");
}

namespace {

// The VAT overviews print one layout at a time (from July 2025 another):
// the other combo comes toward the month the user chose until both months
// are of one layout, whatever month is open. True when it had to move for
// that.
bool drzatRozlozenie(const QString& rok, QComboBox* zmeneny, QComboBox* druhy)
{
    // Position + 1 is the month, so an empty box gives 0. With either box empty there is no range
    // to compare, and nothing is moved.
    const int mesiac = zmeneny->currentIndex() + 1;
    int druhyMesiac = druhy->currentIndex() + 1;
    if (mesiac < 1 || druhyMesiac < 1)
        return false;
    const tlac::RozpisDphRozlozenie rozlozenie = tlac::rozlozenieDph(rok, mesiac);
    const int predtym = druhyMesiac;
    // Steps one month at a time toward the chosen month and stops at the first one with its
    // layout. In 2025, with May chosen as the start and September as the end, the end goes 9, 8,
    // 7, 6 and stays at June. With August chosen as the end and March as the start, the start goes
    // up to July. The loop ends at the chosen month at the latest. In 2024 all months share a
    // layout and nothing moves.
    while (druhyMesiac != mesiac && tlac::rozlozenieDph(rok, druhyMesiac) != rozlozenie)
        druhyMesiac += druhyMesiac < mesiac ? 1 : -1;
    druhy->setCurrentIndex(druhyMesiac - 1);
    return druhyMesiac != predtym;
}

} // namespace

void TFTlacoveZostavy::ComboBox_DPHnaVstupeVystupeOdChange()
{
    QComboBox* od = ComboBox_DPHnaVstupeVystupeOd;
    QComboBox* po = ComboBox_DPHnaVstupeVystupeDo;
    // Moved to the month chosen, both are of its layout: the two moves
    // never come together.
    if (od->currentIndex() > po->currentIndex()) {
        // An empty end box has position -1, so it also comes here and takes over the chosen start
        // month. Both months are then equal and need no comparison of layouts.
        po->setCurrentIndex(od->currentIndex());
        ukazatRozlozenie(po, true);
        return;
    }
    // The first box passed is the one that stays, the second the one that may move. When nothing
    // moved, nullptr removes the message left by an earlier choice.
    ukazatRozlozenie(drzatRozlozenie(Edit_DPHnaVstupeVystupeRok->text(), od, po) ? po : nullptr);
}

void TFTlacoveZostavy::ComboBox_DPHnaVstupeVystupeDoChange()
{
    QComboBox* od = ComboBox_DPHnaVstupeVystupeOd;
    QComboBox* po = ComboBox_DPHnaVstupeVystupeDo;
    // The mirror image of the other handler: the end month stays and the start gives way. An empty
    // start box (-1) is not behind any month, so it is not filled here, and drzatRozlozenie leaves
    // it alone too.
    if (po->currentIndex() < od->currentIndex()) {
        od->setCurrentIndex(po->currentIndex());
        ukazatRozlozenie(od, true);
        return;
    }
    ukazatRozlozenie(drzatRozlozenie(Edit_DPHnaVstupeVystupeRok->text(), po, od) ? od : nullptr);
}

// posunuty is the box that was moved, or null to clear the message. poradie chooses the reason:
// true when start and end were the wrong way round, false when the months had different layouts.
// It must be called after the move, because the message quotes the month the box now shows.
void TFTlacoveZostavy::ukazatRozlozenie(QComboBox* posunuty, bool poradie)
{
    // The user sees the box change: say so beside it, until the next choice.
    QString text;
    if (posunuty) {
        const bool od = posunuty == ComboBox_DPHnaVstupeVystupeOd;
        const QString rok = Edit_DPHnaVstupeVystupeRok->text().trimmed();
        // arg() replaces both occurrences of %1, so one call puts the year in twice. It belongs
        // only to the first text; the two about the order of the months have no placeholder.
        const QString preco = !poradie ? QStringLiteral("mesiace do júna %1 a od júla %1 majú rôzne tlačivá a prehľad "
                                                        "zahŕňa mesiace len jedného z nich.")
                                             .arg(rok)
            : od ? QStringLiteral("obdobie nemôže začínať neskôr, ako končí.")
                 : QStringLiteral("obdobie nemôže končiť skôr, ako začína.");
        // The three values go in with a single arg() call, so a percent sign inside one of them is
        // not taken for another placeholder.
        text = QStringLiteral("„%1“ sa posunulo na %2: %3")
                   .arg(od ? QStringLiteral("Za obdobie od:") : QStringLiteral("Za obdobie do:"),
                        posunuty->currentText(), preco);
    }
    Label_DPHnaVstupeVystupeRozlozenie->setText(text);
    Label_DPHnaVstupeVystupeRozlozenie->setVisible(!text.isEmpty());
}

// Beside the page reads, over the same table of check boxes.
void TFTlacoveZostavy::saveObratovaPredvahaCheckBoxes()
{
    // The section is the current key, the same one setPageObratovaPredvaha reads, so each trial
    // balance keeps its own ticks. Opening the file is inside the try as well, so its failures are
    // handled like those of writing.
    try {
        ini::IniFile ini(tlac::tlacDateIniPath());
        for (const Zaskrtnutie& z : kZaskrtnutia)
            ini.writeBool(iniFileIndicator, QLatin1String(z.key), (this->*z.box)->isChecked());
    } catch (const platform::PlainException& e) {
        // The program's Exception and a file that cannot be written.
        if (!dynamic_cast<const Exception*>(&e) && !dynamic_cast<const platform::InOutError*>(&e))
            throw;
        // The new Exception no longer has the type of the caught one, so the class name is put
        // into the text together with the place. Other kinds of PlainException were already passed
        // on unchanged by the throw above.
        throw Exception(e.message() + QStringLiteral("  -  ") + e.className()
                        + tlac::location("saveObratovaPredvahaCheckBoxes"));
    }
}
