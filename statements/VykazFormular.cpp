/*
 * Builds the common window of the statements: menu, tabbed pages with a picture behind the boxes,
 * and the look-up of boxes by name. A concrete form creates its boxes with novyEdit and then calls
 * registrovatKontroly, which ties its check to the boxes made so far and installs the filters.
 * From then on eventFilter sees keys, wheel and focus first: FormKeyDown moves the focus, KeyPress
 * filters typing, and the focus events remember texts and finish an Esc. The first showing queues
 * FormActivate, which fills the form once.
 */
#include "VykazFormular.h"
#include "VykazFormularHlavicka.h"

#include "DataModule_AdsMaster.h"
#include "EditorDialog.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "ProgramInfo.h"
#include "Report.h"
#include "ServiceU.h"
#include "TFSKNace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <utility>

namespace {

// The typing limit of a box, and a rule its text keeps: what the user's
// edits leave is judged whole (typed at the caret, over a selection, pasted
// or dropped). Deleting always passes, and a text that already breaks the
// rule (the form wrote it) is left to the user to mend.
class DruhValidator : public ui::LimitValidator {
public:
    // predosly_ starts with the text the box already has, so the first edit is compared with
    // something real.
    DruhValidator(QLineEdit* edit, int limit, std::function<bool(const QString&)> druh)
        : LimitValidator(edit, Chars::Any, limit), druh_(std::move(druh)), predosly_(edit->text())
    {
        // textChanged also comes for texts set by the program, so predosly_ follows the fill too.
        // It is emitted after an edit has been accepted, so during validate it still holds the
        // text before the edit. With the validator as context the connection ends with it.
        QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { predosly_ = t; });
    }

    State validate(QString& input, int& pos) const override
    {
        // The length limit comes first and has no exceptions below: not even a text that already
        // breaks the rule may be edited past it.
        if (LimitValidator::validate(input, pos) == Invalid)
            return Invalid;
        // A deletion passes even when the rest breaks the rule, otherwise some characters could
        // not be removed without retyping the amount.
        if (input == predosly_ || vymazanie(predosly_, input))
            return Acceptable;
        if (!predosly_.isEmpty() && !druh_(predosly_))
            return Acceptable;
        return druh_(input) ? Acceptable : Invalid;
    }

private:
    // novy is stary with one stretch taken out.
    static bool vymazanie(const QString& stary, const QString& novy)
    {
        // The common beginning is skipped and what remains must be the end of the old text.
        // "12.50" to "1.50": after "1" the rest ".50" ends the old text, so it is a deletion.
        // "12.50" to "13.5": the rest "3.5" does not, so it is an edit. The size test also keeps
        // the index p inside both texts.
        if (novy.size() >= stary.size())
            return false;
        qsizetype p = 0;
        while (p < novy.size() && novy.at(p) == stary.at(p))
            ++p;
        return stary.endsWith(QStringView(novy).mid(p));
    }

    std::function<bool(const QString&)> druh_;
    QString predosly_;
};

} // namespace

// ---- creation ---------------------------------------------------------------------

VykazFormular::VykazFormular(QWidget* parent, Vzhlad vzhlad)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint),
      vzhlad_(std::move(vzhlad))
{
    // The order matters: the size is set before the pages because they take their height from it,
    // and the menu is made before the pages because their layout takes it in.
    setObjectName(vzhlad_.formular);
    setWindowTitle(vzhlad_.titulok);
    resize(vzhlad_.velkost);
    checks_ = new ui::FieldChecks(this);
    vytvoritMenu();
    vytvoritStrany();
}

VykazFormular::~VykazFormular() = default;

void VykazFormular::vytvoritMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Starts empty; a form adds its prints with polozkaTlace.
    la1 = new QMenu(QStringLiteral("Tlač"), MainMenu1);
    la1->setObjectName(QStringLiteral("la1"));
    MainMenu1->addMenu(la1);
    Koniec1 = new QAction(QStringLiteral("Koniec"), MainMenu1);
    Koniec1->setObjectName(QStringLiteral("Koniec1"));
    MainMenu1->addAction(Koniec1);
    connect(Koniec1, &QAction::triggered, this, [this] { Koniec1Click(); });
}

void VykazFormular::vytvoritStrany()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    auto* telo = new QWidget(this);
    telo->setObjectName(QStringLiteral("Panel_Telo"));
    layout->addWidget(telo);

    // Placed beside the tabs, not on a page, so stavyZaskrtnuti does not collect it. It starts
    // hidden, and navrh() answers false as long as it stays so.
    CheckBox5 = new QCheckBox(telo);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    CheckBox5->setGeometry(vzhlad_.checkBox5.x(), vzhlad_.checkBox5.y(), 20, 17);
    CheckBox5->hide();

    PageControl1 = new QTabWidget(telo);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The 60 pixels kept free below are the same as in FormResize; change both together.
    PageControl1->setGeometry(0, 0, vzhlad_.sirkaZaloziek, qMax(0, height() - 60));
    // A click on a tab takes the focus, as the page control does.
    PageControl1->tabBar()->setFocusPolicy(Qt::StrongFocus);

    // Pages are numbered from 1 and the three lists are filled in step, so page n is found at
    // index n - 1 in each of them.
    for (int n = 1; n <= vzhlad_.pocetStran; ++n) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(n));
        auto* l = new QVBoxLayout(sheet);
        l->setContentsMargins(0, 0, 0, 0);
        auto* box = new QScrollArea(sheet);
        box->setObjectName(QStringLiteral("ScrollBox_Str%1").arg(n));
        box->setFocusPolicy(Qt::NoFocus);
        // The surface keeps its own size and is scrolled. The boxes have fixed positions over the
        // picture, and stretching the surface would part them from it.
        box->setWidgetResizable(false);
        auto* plocha = new QWidget;
        plocha->setObjectName(QStringLiteral("Plocha_Str%1").arg(n));
        plocha->resize(vzhlad_.strana);
        // The boxes are drawn for entries of this size.
        QFont pismo = plocha->font();
        pismo.setPixelSize(vzhlad_.pismo);
        plocha->setFont(pismo);
        // Created before any box of the page, so the boxes lie above the picture.
        auto* image = new QLabel(plocha);
        image->setObjectName(QStringLiteral("Image%1").arg(n));
        image->setGeometry(QRect(QPoint(0, 0), vzhlad_.strana));
        box->setWidget(plocha);
        box->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
        box->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
        l->addWidget(box);
        PageControl1->addTab(sheet, QStringLiteral("Strana %1").arg(n));
        TabSheets_.append(sheet);
        ScrollBoxes_.append(box);
        Images_.append(image);
    }

    // Over the pages, in the highlight colour; shown while the form fills.
    auto* panel = new QLabel(QStringLiteral("Pracujem...."), telo);
    panel->setObjectName(QStringLiteral("Panel_IamWork"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setAutoFillBackground(true);
    // A changed copy for this label alone. The colours are taken from the palette in use, so they
    // follow the user's theme.
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::HighlightedText));
    panel->setPalette(pal);
    panel->resize(vzhlad_.panel);
    panel->hide();
    Panel_IamWork = panel;
}

// strana counts from 1 and must name an existing page. The box is entered twice: in edits_ under
// its lower-case name for look-ups, and in poradie_ in order of creation for going through them. A
// name used twice would leave the first box in poradie_ but out of reach by name.
ui::FieldEdit* VykazFormular::novyEdit(int strana, const QString& nazov, const QRect& rect,
                                       std::function<bool(const QString&)> druh)
{
    auto* e = new ui::FieldEdit(ScrollBoxes_[strana - 1]->widget());
    e->setObjectName(nazov);
    // An invalid rectangle leaves the placing to the caller.
    if (rect.isValid())
        e->setGeometry(rect);
    // A limit of typing only: a longer text written by the fill stays whole.
    if (druh)
        e->setValidator(new DruhValidator(e, limitBoxu(nazov), std::move(druh)));
    else
        e->setValidator(new ui::LimitValidator(e, ui::LimitValidator::Chars::Any, limitBoxu(nazov)));
    e->installEventFilter(this);
    edits_.insert(nazov.toLower(), e);
    poradie_.append(e);
    return e;
}

// The action comes back unconnected; the caller ties it to its print.
QAction* VykazFormular::polozkaTlace(const QString& nazov, const QString& titulok)
{
    auto* a = new QAction(titulok, la1);
    a->setObjectName(nazov);
    la1->addAction(a);
    return a;
}

// Not entered in any list: stavyZaskrtnuti finds the check boxes by searching the pages.
QCheckBox* VykazFormular::novyCheckBox(int strana, const QString& nazov, const QRect& rect)
{
    auto* c = new QCheckBox(ScrollBoxes_[strana - 1]->widget());
    c->setObjectName(nazov);
    c->setGeometry(rect);
    c->installEventFilter(this);
    return c;
}

QPushButton* VykazFormular::noveTlacidlo(int strana, const QString& nazov, const QRect& rect)
{
    auto* b = new QPushButton(QStringLiteral("…"), ScrollBoxes_[strana - 1]->widget());
    b->setObjectName(nazov);
    b->setGeometry(rect);
    // In a dialog an auto-default button would be pressed by Enter, which here means "next box".
    b->setAutoDefault(false);
    b->installEventFilter(this);
    // One member, so it points to the button created last.
    BitBtn_DanUrad = b;
    connect(b, &QPushButton::clicked, this, [this] { BitBtn_DanUradClick(); });
    return b;
}

// Call it after the last novyEdit: a box made later would get no check on leaving. The function is
// also kept in kontrola_, so that potvrditAktivnyBox can run the same check without a move of the
// focus.
void VykazFormular::registrovatKontroly(const std::function<bool(QLineEdit*, QWidget*)>& kontrola)
{
    kontrola_ = kontrola;
    for (ui::FieldEdit* e : std::as_const(poradie_))
        checks_->add(e, [kontrola, e](QWidget* next) { return kontrola(e, next); });

    // The form sees keys and the wheel first.
    PageControl1->tabBar()->installEventFilter(this);
    // A scroll area gets its wheel events through the viewport, so the filter sits there and not
    // on the area itself.
    for (QScrollArea* box : std::as_const(ScrollBoxes_))
        box->viewport()->installEventFilter(this);
    installEventFilter(this);
}

// Compared with the text noted at the last FocusIn. A box never entered counts as changed.
bool VykazFormular::zmenenyOdVstupu(const QLineEdit* edit) const
{
    const auto it = textyPriVstupe_.constFind(edit);
    return it == textyPriVstupe_.cend() || *it != edit->text();
}

bool VykazFormular::potvrditAktivnyBox()
{
    // The dialog's own focus widget, not the application's: it still names the box while a menu or
    // another window has the keyboard.
    auto* e = qobject_cast<QLineEdit*>(focusWidget());
    if (!e || edit(e->objectName()) != e || !kontrola_)
        return true;
    // Null says that the focus goes nowhere. prepnutieStrany answers false to it, so the move is
    // not taken for a change of page.
    const bool ok = kontrola_(e, nullptr);
    if (!ok)
        ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Failed);
    return ok;
}

// The keys keep the spelling given at creation, unlike the lower-case keys of edits_, so a reader
// must ask for "Edit_Den01" exactly.
QHash<QString, QString> VykazFormular::textyBoxov() const
{
    QHash<QString, QString> texty;
    for (const ui::FieldEdit* e : poradie_)
        texty.insert(e->objectName(), e->text());
    return texty;
}

QHash<QString, bool> VykazFormular::stavyZaskrtnuti() const
{
    QHash<QString, bool> stavy;
    // findChildren goes down through all levels, which is needed because the check boxes sit on
    // the surface inside the scroll area.
    for (const QWidget* strana : TabSheets_)
        for (const QCheckBox* c : strana->findChildren<QCheckBox*>())
            stavy.insert(c->objectName(), c->isChecked());
    return stavy;
}

void VykazFormular::setFirstTabSheet()
{
    PageControl1->setCurrentIndex(0);
}

QString VykazFormular::obrazokCesta(int strana) const
{
    return platform::shippedPath(vzhlad_.obrazok.arg(strana));
}

void VykazFormular::hlasitChybajuciObrazok()
{
    if (!QFileInfo::exists(obrazokCesta(1)))
        showErrorBox(CErrorText::instance().getErrorMsg(58) + QStringLiteral("!!!"), QStringLiteral("058"), this);
}

bool VykazFormular::navrh() const
{
    // isVisibleTo asks whether the box would show with the form, so the answer does not depend on
    // the form being on the screen. A box checked but hidden does not count.
    return CheckBox5->isVisibleTo(this) && CheckBox5->isChecked();
}

void VykazFormular::nacitatObrazky()
{
    const bool prvyChyba = !QFileInfo::exists(obrazokCesta(1));
    if (prvyChyba)
        showErrorBox(CErrorText::instance().getErrorMsg(58) + QStringLiteral("!!!"), QStringLiteral("058"), this);
    // The other pages still show when one cannot be read; where the form
    // tells it, the first file that fails is told (the missing first page
    // has had its message).
    QString nenacitany;
    for (int strana = 1; strana <= vzhlad_.pocetStran; ++strana) {
        const QString path = obrazokCesta(strana);
        // Shipped with the programs: only as no other user could have
        // changed it (a refusal goes on to the form's opener).
        const QImage obraz = QFileInfo::exists(path) ? report::shippedImage(path) : QImage();
        if (obraz.isNull()) {
            // Keeps the first failing path. Page 1 is left out only when its file is missing; a
            // first page that exists but cannot be read is told here like the others.
            if (nenacitany.isEmpty() && !(strana == 1 && prvyChyba))
                nenacitany = path;
            continue;
        }
        const QPixmap pixmap = QPixmap::fromImage(obraz);
        QLabel* image = Images_[strana - 1];
        image->setPixmap(pixmap);
        image->resize(pixmap.size());
        // The surface grows to a larger picture but never below the designed size, so boxes near
        // the edge stay reachable with a small one.
        image->parentWidget()->resize(pixmap.size().expandedTo(vzhlad_.strana));
    }
    if (vzhlad_.hlasitDalsieObrazky && !nenacitany.isEmpty())
        showErrorBox(QStringLiteral("Obrázok strany výkazu sa nedá načítať: ") + nenacitany, QStringLiteral("???"),
                     this);
}

int VykazFormular::execModal()
{
    return ui::MessageService::instance().execDialog(*this, vzhlad_.formular, QString());
}

ui::FieldEdit* VykazFormular::edit(const QString& name) const
{
    // Null for an unknown name. Forms do not have the same boxes, so callers that may name a
    // missing one test the result.
    return edits_.value(name.toLower());
}

QLineEdit* VykazFormular::box(const char* name) const
{
    return edit(QString::fromLatin1(name));
}

QString VykazFormular::location(const char* method) const
{
    return vzhlad_.formular + QLatin1Char('.') + QLatin1String(method);
}

// Counts the characters a user may type; a text set by the program may be longer. The table is
// built once with lower-case names.
int VykazFormular::limitBoxu(const QString& nazov)
{
    static const QHash<QString, int> limity = [] {
        QHash<QString, int> h;
        for (const char* n : {"Edit_Den01", "Edit_Mesiac01", "Edit_Rok01", "Edit_SKNace01", "Edit_SKNace02",
                              "Edit_MesiacOd", "Edit_RokOd", "Edit_MesiacDo", "Edit_RokDo", "Edit_PedObdMesiacOd",
                              "Edit_PedObdRokOd", "Edit_PedObdMesiacDo", "Edit_PedObdRokDo", "Edit_ZostavenyDen",
                              "Edit_ZostavenyMesiac", "Edit_ZostavenyRok", "Edit_SchvalenyDen",
                              "Edit_SchvalenyMesiac", "Edit_SchvalenyRok"})
            h.insert(QString::fromLatin1(n).toLower(), 2);
        h.insert(QStringLiteral("edit_sknace03"), 1);
        for (const char* n : {"Edit_ObchMeno01", "Edit_ObchMeno02", "Edit_Ulica", "Edit_Mail", "Edit_OznObchReg1",
                              "Edit_OznObchReg2"})
            h.insert(QString::fromLatin1(n).toLower(), 37);
        h.insert(QStringLiteral("edit_obec"), 31);
        for (const char* n : {"Edit_Cislo", "Edit_TelCislo", "Edit_FaxCislo"})
            h.insert(QString::fromLatin1(n).toLower(), 8);
        h.insert(QStringLiteral("edit_psc"), 5);
        h.insert(QStringLiteral("edit_danic"), 10);
        h.insert(QStringLiteral("edit_ico"), 8);
        return h;
    }();
    const QString n = nazov.toLower();
    // The page heads' copies of DIČ and IČO.
    if (n.startsWith(QLatin1String("edit_dicstr")) || n.startsWith(QLatin1String("edit_icostr")))
        return 10;
    // A name not in the table, such as that of an amount row, may hold 11 characters.
    return limity.value(n, 11);
}

// ---- activation ---------------------------------------------------------------------

void VykazFormular::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Filled on the first showing only: returning from a message box, the
    // picker or a print keeps what was typed.
    if (formActivated_)
        return;
    // Set before the call is queued, so a second showing that comes before the fill cannot queue
    // another one.
    formActivated_ = true;
    // Queued, so that the window finishes showing before the long fill begins.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Closed before it came to the fill.
            if (isVisible())
                FormActivate();
        },
        Qt::QueuedConnection);
}

void VykazFormular::showIamWork()
{
    // Centred across the window, with its upper edge at half the height. It is placed at each
    // showing because the window may have been resized.
    Panel_IamWork->move(width() / 2 - Panel_IamWork->width() / 2, height() / 2);
    Panel_IamWork->raise();
    Panel_IamWork->show();
    // The fill does not return to the event loop until it ends.
    Panel_IamWork->repaint();
}

void VykazFormular::hideIamWork()
{
    Panel_IamWork->hide();
}

void VykazFormular::naplnitOrganizaciu()
{
    const QVariantMap zp = DM_AdsMaster().loadZakladParam();
    // Without a record the boxes keep what they show.
    if (zp.isEmpty())
        return;
    // The texts travel by box name, so the filling needs no widgets. The current texts of these
    // three go in first; if the record says nothing about one, its own text comes back and the box
    // is not touched.
    QHash<QString, QString> texty;
    // The boxes a record may leave as they are.
    for (const char* nazov : {"Edit_ObchMeno02", "Edit_Cislo", "Edit_OznObchReg2"})
        if (const QLineEdit* e = box(nazov))
            texty.insert(QString::fromLatin1(nazov), e->text());
    vykaz::naplnitOrganizaciu(zp, texty, true);
    for (auto it = texty.cbegin(); it != texty.cend(); ++it)
        if (QLineEdit* e = edit(it.key()); e && e->text() != it.value())
            e->setText(it.value());
}

void VykazFormular::naplnitDatumy()
{
    const CGlobalVar& gv = CGlobalVar::instance();
    QHash<QString, QString> texty;
    vykaz::naplnitDatumy(gv.today(), gv.getUctovanyRokByInteger(), texty);
    // A name without a box is skipped, so forms with fewer date boxes can use the same filling.
    for (auto it = texty.cbegin(); it != texty.cend(); ++it)
        if (QLineEdit* e = edit(it.key()))
            e->setText(it.value());
}

// True only when a new end of the period has been put into the date. It is called after a month is
// checked and again before a print, so repeated calls must do no harm: with "06" dated once, the
// second call returns at once and a day corrected by hand survives.
bool VykazFormular::datovatKoncomObdobia()
{
    const QLineEdit* koniec = box("Edit_MesiacDo");
    if (!koniec)
        return false;
    QHash<QString, QString> texty{{QStringLiteral("Edit_MesiacDo"), koniec->text()}};
    // 0 stands for an end from which no month can be read.
    const int mesiac = vykaz::mesiacKoncaObdobia(texty);
    // The same end: a date typed for this period stays.
    if (mesiac == 0 || mesiac == datovanyMesiac_)
        return false;
    if (vykaz::datovatKoncomObdobia(CGlobalVar::instance().getUctovanyRokByInteger(), texty) == 0)
        return false;
    for (const char* nazov : {"Edit_Den01", "Edit_Mesiac01", "Edit_Rok01"}) {
        ui::FieldEdit* e = edit(QString::fromLatin1(nazov));
        if (!e)
            continue;
        const QString text = texty.value(QString::fromLatin1(nazov));
        if (e->text() != text)
            e->setText(text);
        // A date that failed its check is a good one now.
        if (!e->hasFocus())
            ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Normal);
    }
    // Remembered after the date has been written. An attempt that gave up earlier leaves it
    // unchanged and is tried again at the next call.
    datovanyMesiac_ = mesiac;
    return true;
}

QString VykazFormular::ohlasitMinulyRok(const vykaz::MinulyRok& minulyRok)
{
    // Without a code the notice is not an error: it goes back to the caller to be shown in its own
    // way. With a code it is shown here and an empty text is returned, so it is not told twice.
    if (minulyRok.kod.isEmpty())
        return minulyRok.upozornenie;
    try {
        showErrorBox(minulyRok.upozornenie, minulyRok.kod, this);
    } catch (...) {
        // The opening goes on; the column is typed as without the file.
    }
    return QString();
}

// ---- menu, picker -------------------------------------------------------------------

void VykazFormular::Koniec1Click()
{
    // done() is virtual, so a form that saves on closing does it here too, as after Esc on the
    // tabs.
    done(QDialog::Rejected);
}

void VykazFormular::BitBtn_DanUradClick()
{
    ui::guardHandler(
        this,
        [this] {
            {
                // The block ends the picker's life before its result is used. The code is read
                // through a static method, so it does not need the window.
                TFSKNace picker(this);
                picker.execModal(this);
            }
            const QString code = TFSKNace::getSelectedCode();
            // Nothing chosen: the boxes keep their old code.
            if (code.isEmpty())
                return;
            QLineEdit* casti[] = {box("Edit_SKNace01"), box("Edit_SKNace02"), box("Edit_SKNace03")};
            // Cleared first, so that a shorter code leaves no piece of the old one behind. The
            // parts 62, 01 and 0 fill the three boxes; with two parts the third stays empty, and
            // parts after the third are ignored.
            for (QLineEdit* e : casti)
                e->clear();
            QStringList kusy;
            CService::SplitDelimeter1(QLatin1Char('.'), code, kusy);
            for (int i = 0; i < 3 && i < kusy.size(); ++i)
                casti[i]->setText(kusy[i]);
        },
        location("BitBtn_DanUradClick"));
}

// ---- size, wheel and keys -------------------------------------------------------------

void VykazFormular::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void VykazFormular::FormResize()
{
    // A resize can arrive before the pages have been created.
    if (!PageControl1)
        return;
    // With tabs 900 wide, a window of 1000 centres them at left 50. A window of 800 narrows them
    // to 780 at left 10. At exactly 900 they start at 0.
    int sirka = vzhlad_.sirkaZaloziek;
    int left = 0;
    if (width() < sirka)
        sirka = width() - 20;
    if (sirka < width())
        left = (width() - sirka) / 2;
    // The design-mode box rides with the tabs, also back to the left edge.
    CheckBox5->move(left + vzhlad_.checkBox5.x(), CheckBox5->y());
    PageControl1->setGeometry(left, PageControl1->y(), qMax(0, sirka), qMax(0, height() - 60));
}

QScrollArea* VykazFormular::zobrazenyScrollBox() const
{
    const int i = PageControl1->currentIndex();
    // The index is -1 when there is no current page.
    return i >= 0 && i < ScrollBoxes_.size() ? ScrollBoxes_[i] : nullptr;
}

void VykazFormular::posunut(int pixely)
{
    if (QScrollArea* box = zobrazenyScrollBox()) {
        QScrollBar* bar = box->verticalScrollBar();
        // The scroll bar keeps the value within its range, so the step may be larger than what is
        // left.
        bar->setValue(bar->value() + pixely);
    }
}

QScrollArea* VykazFormular::scrollBoxOf(const QWidget* w) const
{
    // isAncestorOf is false for the surface itself, so the answer is a page for widgets on it and
    // null for the tab bar or the form.
    for (QScrollArea* box : ScrollBoxes_)
        if (box->widget() && box->widget()->isAncestorOf(w))
            return box;
    return nullptr;
}

// The default filters nothing; a form with amounts overrides it.
bool VykazFormular::KeyPress(const QLineEdit* /*edit*/, int /*key*/, const QString& /*text*/) const
{
    return true;
}

// Returning true ends the event here, so the watched widget never sees it. Focus events are noted
// and passed on, since the widgets need them for their caret and selection.
bool VykazFormular::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: {
        if (w == this)
            break;
        // Over a box or a page the wheel scrolls the page, and the event ends here so that the
        // scroll area does not scroll a second time.
        FormMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    case QEvent::FocusIn:
        if (QScrollArea* box = scrollBoxOf(w))
            box->ensureWidgetVisible(w);
        // The pointer is compared as well as the name, so a widget that merely shares a name with
        // a box is not recorded. The text is taken before any typing, for zmenenyOdVstupu.
        if (edits_.value(w->objectName().toLower()) == w) {
            lastEnteredEdit = w->objectName();
            textyPriVstupe_.insert(w, static_cast<QLineEdit*>(w)->text());
        }
        break;
    case QEvent::FocusOut: {
        auto* e = qobject_cast<QLineEdit*>(w);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing the focus to another window or a popup is not leaving the box, so escPressed
        // waits. It is cleared before the call, so one Esc is finished once. At this moment
        // focusWidget() already names the widget that receives the focus.
        if (e && escPressed && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            escPressed = false;
            opustenieEscape(e, QApplication::focusWidget());
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        bool handled = false;
        // A key that reached the form itself is judged for the widget that has the focus. If the
        // handler throws under the guard, handled stays false and the key goes on as ordinary
        // input.
        ui::guardHandler(
            this, [&] { handled = FormKeyDown(w == this ? focusWidget() : w, key->key(), key->modifiers()); },
            location("FormKeyDown"));
        if (handled)
            return true;
        // Asked last, so Esc, Enter and the moving arrows are not judged as typing.
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !KeyPress(e, key->key(), key->text()))
            return true;
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Tells a change of page from a move between boxes. A null target counts as neither, so the box is
// then checked as usual.
bool VykazFormular::prepnutieStrany(const QLineEdit* edit, const QWidget* next) const
{
    if (!next)
        return false;
    // The cast serves the type that contains() expects; the widget is compared, not changed.
    if (next == PageControl1 || next == PageControl1->tabBar() || TabSheets_.contains(const_cast<QWidget*>(next)))
        return true;
    // The page that holds the box is no longer shown.
    for (QWidget* sheet : TabSheets_)
        if (sheet->isAncestorOf(edit))
            return PageControl1->currentWidget() != sheet;
    return false;
}

// True means the key is used up. Esc leads from a box towards the tabs, and on the tabs it closes
// the form.
bool VykazFormular::FormKeyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers)
{
    QTabBar* taby = PageControl1->tabBar();
    if (key == Qt::Key_Escape) {
        if (focus == PageControl1 || focus == taby) {
            done(QDialog::Rejected);
            return true;
        }
        // The box left keeps its text unchecked.
        auto* e = qobject_cast<QLineEdit*>(focus);
        if (e && edits_.value(e->objectName().toLower()) == e) {
            // Both are set before the focus moves, because FocusOut arrives inside the call below:
            // eventFilter then sees escPressed and runs opustenieEscape, and the registered check
            // is skipped.
            escPressed = true;
            checks_->skipNext();
        }
        if (vzhlad_.esc == Esc::NaZalozky)
            taby->setFocus(Qt::BacktabFocusReason);
        else
            focusPreviousChild();
        // If the focus could not move, no FocusOut cleared the flag. Left set, it would make the
        // next ordinary leaving look like Esc.
        escPressed = false;
        return true;
    }
    // The keypad's own modifier is not among these, so Enter on the keypad moves on like the main
    // one.
    const bool bezModifikatora = !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    // Check boxes, buttons and the tabs keep their own use of Enter and the arrows.
    if (!qobject_cast<QLineEdit*>(focus))
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
        // With a modifier the key does nothing here, and no default button
        // takes Enter either.
        if (bezModifikatora)
            focusNextChild();
        // Down moves and is used up; Shift+Down returns false and goes on to the box; Ctrl+Enter
        // moves nothing but is still used up.
        return key != Qt::Key_Down || bezModifikatora;
    }
    if (key == Qt::Key_Up && bezModifikatora) {
        focusPreviousChild();
        return true;
    }
    return false;
}
