/*
 * Builds and runs the three-page form. One table of controls is matched by name against the layout
 * list, each control is created over its box, and later code finds many of them by object name.
 * The fill of pages 2 and 3 takes its period from the combo boxes of page 1 and the tax numbers
 * from its edits, and leaving an edit on those pages recalculates its row set. Printing and XML
 * export share one record gathered from the controls. The table and the layout have to agree on
 * names, apart from case, because a control with no layout entry gets no position.
 */
#include "TFDanPriTla2025.h"

#include "DPDPHCreateXML.h"
#include "FormularPriznania.h"
#include "KontrolyDanTyp.h"
#include "NacitajuUdaje.h"
#include "StranyDph2025.h"
#include "TlacPriznaniaDph.h"
#include "VypocetDph2025.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "EditorDialog.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "ProgramInfo.h"
#include "WorkTableU.h"
#include "WorkTablesVatReturn.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTabWidget>

#include <algorithm>

namespace {

// Selects the branch of vytvoritOvladace() that creates the control. A new kind needs a case there
// that either sets the widget or skips the common placing step at the end of the loop.
enum class Druh { Edit, Combo, Check, Button };

// One control of the form: its page, kind and input limit.
struct Ovladac {
    // Matched in lower case against the layout, but passed on as written here to become the name
    // the control is looked up by.
    QString nazov;
    // Counted from 1, while scrollBox() takes an index from 0, so creation subtracts one.
    int strana;
    Druh druh;
    // Passed on for edits only; the other kinds leave it at 0.
    int dlzka = 0;
    bool readOnly = false;
};

// The order inside a page matters only for controls the layout lacks, since the others follow the
// layout. Names must stay unique: the lookup built from this list keeps one entry per lower-cased
// name.
QList<Ovladac> vsetkyOvladace()
{
    QList<Ovladac> out;
    const auto edit = [&out](int strana, const char* nazov, int dlzka, bool readOnly = false) {
        out.append({QString::fromLatin1(nazov), strana, Druh::Edit, dlzka, readOnly});
    };
    const auto check = [&out](int strana, const char* nazov) {
        out.append({QString::fromLatin1(nazov), strana, Druh::Check});
    };
    edit(1, "Edit_DPID", 10);
    edit(1, "Edit_DIC", 10);
    edit(1, "Edit_DanUradMeno", 50, true);
    // Placed between the edits in reading order; the layout decides its real tab position.
    out.append({QStringLiteral("BitBtn_DanUrad"), 1, Druh::Button});
    for (const char* n : {"CheckBox_DrPrRiad", "CheckBox_DrPrOprav", "CheckBox_DrPrDodatoc"})
        check(1, n);
    edit(1, "Edit_DodaDtDen", 2, true);
    edit(1, "Edit_DodaDtMes", 2, true);
    edit(1, "Edit_DodaDtRok", 4, true);
    out.append({QStringLiteral("ComboBox_ZdaObdMes"), 1, Druh::Combo});
    out.append({QStringLiteral("ComboBox_ZdaObdStvRok"), 1, Druh::Combo});
    edit(1, "Edit_ZdanDtRok", 4, true);
    for (const char* n : {"CheckBox_PlatPridHod", "CheckBox_InaOsob", "CheckBox_PovPod", "CheckBox_zdanosobOdpDane",
                          "CheckBox_DanZastDovozTovar", "CheckBox_DanZastaaDovozTovar",
                          "CheckBox_BezPovinnNarokOdpDan"})
        check(1, n);
    edit(1, "Edit_ObchMeno01", 37);
    edit(1, "Edit_ObchMeno02", 37);
    edit(1, "Edit_ObchMeno03", 37);
    edit(1, "Edit_Ulica", 28);
    edit(1, "Edit_Cislo", 8);
    edit(1, "Edit_Psc", 5);
    edit(1, "Edit_Obec", 31);
    edit(1, "Edit_TelCislo", 13);
    edit(1, "Edit_Email", 40);
    edit(1, "Edit_OpravnenaOsoba", 37);
    edit(1, "Edit_OprOsobTelCislo", 13);
    edit(1, "Edit_OprOsobEmail", 40);
    edit(1, "Edit_DtDen", 2);
    edit(1, "Edit_DtMes", 2);
    edit(1, "Edit_DtRok", 4);

    // The amount rows: 13 characters for the wide boxes, 14 for r23a.
    static const QStringList siroke = {"r01", "r02", "r01a", "r02a", "r03", "r05", "r05a", "r07",
                                       "r09", "r09b", "r10", "r11c", "r18", "r18a", "r22", "r36"};
    const auto riadok = [&edit](int strana, const QString& r) {
        // For example r09 gets 13 characters, r11 gets 12 and r23a gets 14. A row added to the
        // form gets 12 unless it is listed as wide.
        const int dlzka = r == QLatin1String("r23a") ? 14 : siroke.contains(r) ? 13 : 12;
        // The temporary byte array lives until the end of this statement, and edit() copies the
        // characters into a QString, so no pointer to it is kept.
        edit(strana, ("Edit_" + r).toLatin1().constData(), dlzka);
    };
    // Read-only copies of the tax numbers of page 1; the user changes them there, not here.
    edit(2, "Edit_DPIDStr2", 10, true);
    edit(2, "Edit_DICStr2", 10, true);
    for (const char* r : {"r01", "r02", "r01a", "r02a", "r03", "r04", "r05", "r06", "r05a", "r06a", "r07", "r08",
                          "r09", "r10", "r09a", "r10a", "r09b", "r10b", "r11", "r12", "r11a", "r12a", "r11b", "r12b",
                          "r11c", "r12c", "r11d", "r12d", "r11e", "r12e", "r13", "r14", "r15", "r16", "r17"})
        riadok(2, QString::fromLatin1(r));
    edit(3, "Edit_DPIDStr3", 10, true);
    edit(3, "Edit_DicStr3", 10, true);
    for (const char* r : {"r18", "r18a", "r19", "r20", "r20a", "r21", "r22", "r22a", "r23", "r23a", "r23b", "r23c"})
        riadok(3, QString::fromLatin1(r));
    // From 24 to 37 the rows have no lettered variants, so their names can be counted out: r24,
    // r25 and so on up to r37.
    for (int r = 24; r <= 37; ++r)
        riadok(3, QStringLiteral("r%1").arg(r));
    // Only these rows carry a mark. Their names start with CheckBox_R, which vytvoritOvladace()
    // uses to tell them from the check boxes of page 1.
    for (const char* n : {"CheckBox_R24", "CheckBox_R25", "CheckBox_R26", "CheckBox_R27", "CheckBox_R28",
                          "CheckBox_R29", "CheckBox_R33", "CheckBox_R36", "CheckBox_R37"})
        check(3, n);
    return out;
}

// Both ends of the range count. The highest row created here is r37, so the limit of 61 passed
// when an edit is created or left does not cut any of them off.
bool isAmount(const QString& name, int to)
{
    const int r = TFDanPriTla2025::rowNumber(name);
    return r >= 1 && r <= to;
}

// Evaluated before the base class is constructed, so it must not depend on any member of the form.
// The three equal sizes stand for the three pages.
FormularDanPriznania::Vzhlad vzhlad2025()
{
    const QSize strana(dpdph::kSirkaStrany, dpdph::kVyskaStrany);
    return {QStringLiteral("TFDanPriTla2025"), QSize(1126, 787), 190, {strana, strana, strana}};
}

} // namespace

// ---- creation ---------------------------------------------------------------------

TFDanPriTla2025::TFDanPriTla2025(QWidget* parent)
    : FormularDanPriznania(vzhlad2025(), parent)
{
    // Index 2 is the third page. These pointers are set first because the edit handling later asks
    // TabSheet3 which edits it holds.
    TabSheet3 = strana(2);
    ScrollBox_Str3 = scrollBox(2);
    Image3 = obrazok(2);
    vytvoritOvladace();
    // Comes last because the controls exist only after vytvoritOvladace(). It is called from this
    // constructor and not the base one, where virtual calls would not yet reach this class's
    // overrides.
    dokoncitVytvorenie();
}

TFDanPriTla2025::~TFDanPriTla2025()
{
    // Called while the object is still a TFDanPriTla2025. Once the base destructor runs, virtual
    // calls no longer reach the overrides of this class.
    zatvorit();
}

// Works in three steps: put the controls in tab order, create each one over its box, then bind the
// named members and connect the handlers. Qt's default tab order is the order of creation, which
// is why sorting has to come before any widget is made.
void TFDanPriTla2025::vytvoritOvladace()
{
    const QList<Ovladac> ovladace = vsetkyOvladace();
    // Holds pointers into the list above, as poradie does, so that list must stay unchanged until
    // the method ends.
    QHash<QString, const Ovladac*> podlaMena;
    for (const Ovladac& o : ovladace)
        podlaMena.insert(o.nazov.toLower(), &o);

    // Each page's controls in the tab order of the page layout; any the
    // layout lacks come after.
    QList<const Ovladac*> poradie;
    // Lower-cased names already placed. A name repeated in the layout keeps its first place in the
    // order, and no second widget is created for it.
    QSet<QString> zaradene;
    QHash<QString, QRect> polohy;
    for (const dpdph::Pole& p : dpdph::polia2025()) {
        const QString key = p.nazov.toLower();
        polohy.insert(key, p.rect);
        // A layout entry with no matching control gives a null pointer and is passed over.
        if (const Ovladac* o = podlaMena.value(key); o && !zaradene.contains(key)) {
            poradie.append(o);
            zaradene.insert(key);
        }
    }
    // Adds the controls without a layout entry at the end of the whole list; the sort below moves
    // them to the end of their own page.
    for (int strana = 1; strana <= 3; ++strana)
        for (const Ovladac& o : ovladace)
            if (o.strana == strana && !zaradene.contains(o.nazov.toLower()))
                poradie.append(&o);
    // The sort must be stable, since it compares pages only and the layout order within a page has
    // to survive. With a (page 1), b (page 3) and a late c (page 1), the result is a, c, b.
    std::stable_sort(poradie.begin(), poradie.end(),
                     [](const Ovladac* a, const Ovladac* b) { return a->strana < b->strana; });

    for (const Ovladac* o : std::as_const(poradie)) {
        QWidget* plocha = scrollBox(o->strana - 1)->widget();
        // An unknown name yields a default QRect, which is not valid, so the control then keeps
        // its initial geometry.
        const QRect rect = polohy.value(o->nazov.toLower());
        QWidget* w = nullptr;
        switch (o->druh) {
        case Druh::Edit: {
            ui::FieldEdit* e = pridatEdit(plocha, o->nazov, o->dlzka, o->readOnly);
            // Amounts are aligned like a column of figures; names, dates and tax numbers keep the
            // default alignment.
            if (isAmount(o->nazov, 61))
                e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            w = e;
            break;
        }
        case Druh::Combo: {
            // The combo boxes sit on white panels.
            auto* panel = new QFrame(plocha);
            panel->setObjectName(o->nazov == QLatin1String("ComboBox_ZdaObdMes") ? QStringLiteral("Panel1")
                                                                                 : QStringLiteral("Panel2"));
            panel->setAutoFillBackground(true);
            QPalette pal = panel->palette();
            pal.setColor(QPalette::Window, Qt::white);
            panel->setPalette(pal);
            if (rect.isValid())
                panel->setGeometry(rect);
            auto* combo = new QComboBox(panel);
            combo->setEditable(false);
            // The combo's position is relative to its panel, hence 0, 0. Without a box it falls
            // back to 60 x 22 pixels.
            combo->setGeometry(0, 0, rect.isValid() ? rect.width() : 60, rect.isValid() ? rect.height() : 22);
            combo->setObjectName(o->nazov);
            // The form itself receives the combo's events before the combo does.
            combo->installEventFilter(this);
            if (o->nazov == QLatin1String("ComboBox_ZdaObdMes")) {
                Panel1 = panel;
                ComboBox_ZdaObdMes = combo;
            } else {
                Panel2 = panel;
                ComboBox_ZdaObdStvRok = combo;
            }
            // Skips the placing step below: the panel already has the geometry, and w is still
            // null here.
            continue;
        }
        case Druh::Check: {
            QCheckBox* c = pridatZnacku(plocha, o->nazov);
            // The row marks are no tab stops.
            if (o->nazov.startsWith(QLatin1String("CheckBox_R")))
                c->setFocusPolicy(Qt::ClickFocus);
            w = c;
            break;
        }
        case Druh::Button:
            w = pridatTlacidloDanUradu(plocha);
            break;
        }
        if (rect.isValid())
            w->setGeometry(rect);
    }

    // These lookups go by object name, so they work only after the loop has created the widgets.
    const auto fe = [this](const char* name) { return edit(QString::fromLatin1(name)); };
    const auto cb = [this](const char* name) { return checkBox(QString::fromLatin1(name)); };
    Edit_TelCislo = fe("Edit_TelCislo");
    Edit_Email = fe("Edit_Email");
    Edit_OprOsobTelCislo = fe("Edit_OprOsobTelCislo");
    Edit_OprOsobEmail = fe("Edit_OprOsobEmail");
    Edit_DPIDStr3 = fe("Edit_DPIDStr3");
    Edit_DicStr3 = fe("Edit_DicStr3");
    CheckBox_PlatPridHod = cb("CheckBox_PlatPridHod");
    CheckBox_InaOsob = cb("CheckBox_InaOsob");
    CheckBox_PovPod = cb("CheckBox_PovPod");
    CheckBox_zdanosobOdpDane = cb("CheckBox_zdanosobOdpDane");
    CheckBox_DanZastDovozTovar = cb("CheckBox_DanZastDovozTovar");
    CheckBox_DanZastaaDovozTovar = cb("CheckBox_DanZastaaDovozTovar");
    CheckBox_BezPovinnNarokOdpDan = cb("CheckBox_BezPovinnNarokOdpDan");

    // Only the user's choices and clicks run the period and group rules.
    connect(ComboBox_ZdaObdMes, &QComboBox::activated, this, [this] {
        ui::guardHandler(this, [this] { ComboBox_ZdaObdMesChange(); }, location("ComboBox_ZdaObdMesChange"));
    });
    connect(ComboBox_ZdaObdStvRok, &QComboBox::activated, this, [this] {
        ui::guardHandler(this, [this] { ComboBox_ZdaObdStvRokChange(); }, location("ComboBox_ZdaObdStvRokChange"));
    });
    for (const QString& n : {QStringLiteral("CheckBox_DrPrRiad"), QStringLiteral("CheckBox_DrPrOprav"),
                             QStringLiteral("CheckBox_DrPrDodatoc")}) {
        QCheckBox* c = checkBox(n);
        connect(c, &QCheckBox::clicked, this, [this, c] { skupinaDruhPriznania(c); });
    }
    // druhPlatitela() returns the members bound above; connecting before that would hand null
    // pointers to connect().
    for (QCheckBox* c : druhPlatitela())
        connect(c, &QCheckBox::clicked, this, [this, c] { skupinaDruhPlatitela(c); });
}

QString TFDanPriTla2025::rokObrazkov(int uctovanyRok)
{
    // The images of earlier years are of the layouts before July 2025.
    QString rok = QStringLiteral("2025");
    // Goes through every year without stopping at a gap, so the newest match wins: for 2028 with
    // images of 2026 only, the result is 2026. Only the image of page 1 is looked for, and a year
    // up to 2025 skips the loop.
    for (int a = 2026; a <= uctovanyRok; ++a) {
        const QString r = QString::number(a);
        if (QFileInfo::exists(platform::shippedPath(QStringLiteral("Images/dpdph/%1/%1_DanPrizn-Str1.jpg").arg(r))))
            rok = r;
    }
    return rok;
}

QString TFDanPriTla2025::urcitRokObrazkov() const
{
    return rokObrazkov(CGlobalVar::instance().getUctovanyRokByInteger());
}

bool TFDanPriTla2025::jeRiadok(const QString& name, int to) const
{
    return isAmount(name, to);
}

// ---- the period and the fill of pages 2 and 3 ---------------------------------------

dpdph::Obdobie TFDanPriTla2025::obdobieFormulara() const
{
    return dpdph::obdobie(rokCislo(), ComboBox_ZdaObdMes->currentText(), ComboBox_ZdaObdStvRok->currentText());
}

QString TFDanPriTla2025::textMesiaca() const
{
    return ComboBox_ZdaObdMes->currentText();
}

QString TFDanPriTla2025::textStvrtroka() const
{
    return ComboBox_ZdaObdStvRok->currentText();
}

bool TFDanPriTla2025::naplnitStrany()
{
    // Read once, so that both pages are filled for the same period.
    const dpdph::Obdobie obdobie = obdobieFormulara();
    db::Connection& conn = TDM_AdsConn::instance().getAdsConnection();
    // One calculation object serves both fills. The callbacks capture it, the period and the
    // connection by reference, so they must not be run after this method has returned.
    dpdph::VypocetDph2025 vypocet(riadky());
    return dpdph::runFillThread(
        this,
        [&](const std::function<void()>& krok) {
            vypocet.fillTabSheet2(conn, obdobie, Edit_DPID->text(), Edit_DIC->text(), krok);
        },
        [&](const std::function<void()>& krok) {
            vypocet.fillTabSheet3(conn, obdobie, Edit_DPID->text(), Edit_DIC->text(), krok);
        },
        [this] { closeDanPriznanie(); });
}

void TFDanPriTla2025::PageControl1Change(int index)
{
    // Tabs count from 0, so 1 and 2 are pages 2 and 3. Going between tabs with the period
    // unchanged does not refill, which would otherwise cost the time of a fill on each change of
    // page.
    if ((index == 1 || index == 2) && isPeriodChanged() && isFormActivated())
        refill();
}

// ---- leaving an edit ----------------------------------------------------------------

bool TFDanPriTla2025::opustenieEditu(QLineEdit* edit, QWidget* next)
{
    bool ok = true;
    if (!next || (next != TabSheet1 && next != TabSheet2))
        ok = controllEditByPage(edit, next);
    // Follows the check, so the recalculation starts from the text as the user typed it. The
    // formatting happens even when the check has refused the edit.
    if (isAmount(edit->objectName(), 61))
        dpdph::formatovatSumu(edit, true);
    return ok;
}

bool TFDanPriTla2025::controllEditByPage(QLineEdit* edit, QWidget* next)
{
    // The page that holds the edit: the page shown when it was left, also
    // when a click on another tab took the focus.
    const QString name = edit->objectName();
    // A new calculation object is made for every edit left, so nothing is carried over from one
    // recalculation to the next. Pages 2 and 3 always report success; only the check of page 1 can
    // return false.
    if (TabSheet2->isAncestorOf(edit)) {
        dpdph::VypocetDph2025(riadky()).recalcTabSheet2Edit(name);
        return true;
    }
    if (TabSheet3->isAncestorOf(edit)) {
        dpdph::VypocetDph2025(riadky()).recalcTabSheet3Edit(name);
        return true;
    }
    return kontrolaStrany1(edit, next);
}

// ---- menu -----------------------------------------------------------------------

dpdph::VariantaKontrol TFDanPriTla2025::variantaKontrol() const
{
    // The types of the period being filed, which may be another than the open month.
    return dpdph::variantaKontrol(obdobieFormulara(),
                                  dpdph::variantaKontrol(rokCislo(), CGlobalVar::instance().getUctovanyMesiacID()));
}

void TFDanPriTla2025::tlacDanovePriznanie()
{
    // The record is built anew from the controls on each print, so amounts changed by hand since
    // the last fill are included.
    WorkTable* table = naplnitTabulkuPriznania(Edit_DPIDStr2, Edit_DICStr2);
    // The file is named by the year of the period printed, not of the layout.
    dpdph::tlacitPriznanie(this, table, QStringLiteral("2025_"), navrh(), Edit_ZdanDtRok->text().trimmed());
}

void TFDanPriTla2025::exportDoXML()
{
    WorkTable* table = naplnitTabulkuPriznania(Edit_DPIDStr3, Edit_DicStr3);
    // The dialog lives on the stack and runs modally, so it is gone before this method returns.
    TFDPDPHCreateXML dialog(this);
    // The version of the period filed, as the rows are.
    dialog.setParams(table, rokCislo(), dpdph::mesiacObdobia(obdobieFormulara()));
    dialog.execModal();
}

// Collects field and value pairs first and has the table made from them at the end. The two name
// lists serve both the creation of the table and the reading of the edits, so a row added to them
// also needs an edit named Edit_ plus the row name to get a value.
WorkTable* TFDanPriTla2025::naplnitTabulkuPriznania(QLineEdit* dpid3, QLineEdit* dic3)
{
    const QStringList nazvy2 = WorkTablesVatReturn::nazvyStrana2_2025();
    const QStringList nazvy3 = WorkTablesVatReturn::nazvyStrana3_2025();

    dpdph::Zaznam row;
    const auto text = [&row](const QString& field, const QString& value) { row.append({field, value}); };
    // Check boxes are stored as the words True and False.
    const auto box = [&row](const QString& field, const QCheckBox* c) {
        row.append({field, c->isChecked() ? QStringLiteral("True") : QStringLiteral("False")});
    };
    text(QStringLiteral("DPID"), Edit_DPID->text());
    text(QStringLiteral("DIC"), Edit_DIC->text());
    text(QStringLiteral("DanUradMeno"), Edit_DanUradMeno->text());
    box(QStringLiteral("CheckBoxDrPrRiad"), CheckBox_DrPrRiad);
    box(QStringLiteral("CheckBoxDrPrOprav"), CheckBox_DrPrOprav);
    box(QStringLiteral("CheckBoxDrPrDodatoc"), CheckBox_DrPrDodatoc);
    text(QStringLiteral("DodaDtDen"), Edit_DodaDtDen->text());
    text(QStringLiteral("DodaDtMes"), Edit_DodaDtMes->text());
    text(QStringLiteral("DodaDtRok"), Edit_DodaDtRok->text());
    text(QStringLiteral("ZdanDtMes"), ComboBox_ZdaObdMes->currentText());
    text(QStringLiteral("ZdanStvrtRok"), ComboBox_ZdaObdStvRok->currentText());
    text(QStringLiteral("ZdanDtRok"), Edit_ZdanDtRok->text());
    // One of the two boxes is normally blank, so joining them gives the one chosen: July gives "07
    // / 2025", the third quarter "3 / 2025".
    text(QStringLiteral("ZdanObd"), ComboBox_ZdaObdMes->currentText() + ComboBox_ZdaObdStvRok->currentText()
                                        + QStringLiteral(" / ") + Edit_ZdanDtRok->text());
    box(QStringLiteral("CheckBoxPlatPridHod"), CheckBox_PlatPridHod);
    box(QStringLiteral("CheckBoxInaOsob"), CheckBox_InaOsob);
    box(QStringLiteral("CheckBoxPovPod"), CheckBox_PovPod);
    box(QStringLiteral("CheckBoxzdanosobOdpDane"), CheckBox_zdanosobOdpDane);
    box(QStringLiteral("CheckBoxDanZastDovozTovar"), CheckBox_DanZastDovozTovar);
    box(QStringLiteral("CheckBoxDanZastaaDovozTovar"), CheckBox_DanZastaaDovozTovar);
    box(QStringLiteral("CheckBoxBezPovinnNarokOdpDan"), CheckBox_BezPovinnNarokOdpDan);
    text(QStringLiteral("ObchMeno01"), Edit_ObchMeno01->text());
    text(QStringLiteral("ObchMeno02"), Edit_ObchMeno02->text());
    text(QStringLiteral("ObchMeno03"), Edit_ObchMeno03->text());
    text(QStringLiteral("Ulica"), Edit_Ulica->text());
    text(QStringLiteral("Cislo"), Edit_Cislo->text());
    // The street and number again as one text, in addition to their own fields. The space is added
    // even when one of them is empty.
    text(QStringLiteral("UlicaCislo"), Edit_Ulica->text() + QLatin1Char(' ') + Edit_Cislo->text());
    text(QStringLiteral("Psc"), Edit_Psc->text());
    text(QStringLiteral("Obec"), Edit_Obec->text());
    text(QStringLiteral("TelCislo"), Edit_TelCislo->text());
    text(QStringLiteral("Email"), Edit_Email->text());
    text(QStringLiteral("OpravnenaOsoba"), Edit_OpravnenaOsoba->text());
    text(QStringLiteral("OprOsobTelCislo"), Edit_OprOsobTelCislo->text());
    text(QStringLiteral("OprOsobEmail"), Edit_OprOsobEmail->text());
    text(QStringLiteral("DtDen"), Edit_DtDen->text());
    text(QStringLiteral("DtMes"), Edit_DtMes->text());
    text(QStringLiteral("DtRok"), Edit_DtRok->text());

    // The rows with a decimal comma; the tax numbers as the last fill copied
    // them onto each page.
    const auto riadky = [&](const QStringList& nazvy, QLineEdit* dpid, QLineEdit* dic) {
        for (const QString& n : nazvy) {
            // The tax number fields are told apart by name because their edits are called
            // differently, such as Edit_DicStr3 for Dic3. The other names lead straight to their
            // edit, so r11a reads Edit_r11a and turns 12.50 into 12,50. A name without an edit
            // adds nothing to the record.
            if (n.compare(QLatin1String("DPID2"), Qt::CaseInsensitive) == 0
                || n.compare(QLatin1String("DPID3"), Qt::CaseInsensitive) == 0)
                text(n, dpid->text());
            else if (n.compare(QLatin1String("Dic2"), Qt::CaseInsensitive) == 0
                     || n.compare(QLatin1String("Dic3"), Qt::CaseInsensitive) == 0)
                text(n, dic->text());
            else if (const QLineEdit* e = edit(QStringLiteral("Edit_") + n))
                text(n, QString(e->text()).replace(QLatin1Char('.'), QLatin1Char(',')));
        }
    };
    riadky(nazvy2, Edit_DPIDStr2, Edit_DICStr2);
    riadky(nazvy3, dpid3, dic3);
    // The underscore is dropped for the field name: CheckBox_R24 fills CheckBoxR24. A mark that is
    // not found is left out of the record.
    for (const char* r : {"R24", "R25", "R26", "R27", "R28", "R29", "R33", "R36", "R37"}) {
        const QString n = QString::fromLatin1(r);
        if (auto* c = findChild<QCheckBox*>(QStringLiteral("CheckBox_") + n))
            box(QStringLiteral("CheckBox") + n, c);
    }

    // The callback creates the table with the same two name lists the record was built from. It
    // holds them by reference, so it is valid only during this call.
    return dpdph::tabulkaPriznania(
        tableStrana1, this,
        [&nazvy2, &nazvy3](db::Connection& conn, QObject* owner, const QString& name) {
            return CControlTempTable::instance().CreateAdsTableTlacDanovepriznanie2025(conn, owner, name, nazvy2,
                                                                                       nazvy3);
        },
        row);
}
