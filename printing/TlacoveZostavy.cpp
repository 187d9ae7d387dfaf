/*
 * Runs the print dialog from the report key handed in by a form to the print method chosen for
 * that key. otvorit refuses an unrouted key; otherwise setParametre stores key and parameters and
 * brings up the matching page, and the dialog runs modally. Either button first rebuilds params
 * from the page, then route picks the print by iniFileIndicator, mode 1 for preview and 2 for
 * design. Exceptions from a print end in an error box, so the dialog stays open. The event filter
 * and the exit checks guard what is typed into the edits before it reaches a print.
 */
#include "TlacoveZostavy.h"
#include "TlacoveZostavyInternal.h"

#include "EditorDialog.h"
#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "ProgramInfo.h"
#include "ServiceU.h"
#include "SettingsU.h"
#include "TemplateSeedData.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The keys whose preview opens by itself when the dialog first becomes active.
const QStringList& autoNahlad()
{
    // FormActivate looks the current key up here. A key in this list prints with the page values
    // as they stand at opening, before the user has touched anything; the buttons stay usable
    // afterwards.
    static const QStringList keys{
        QStringLiteral("PrehladUctovDennikByDennikFKWithOutRozp"), QStringLiteral("VyslaZalohovaFaktura"),
        QStringLiteral("PrijataFaktura"), QStringLiteral("TlacPodlaDokladov"), QStringLiteral("PokladnaVydavkovy"),
        QStringLiteral("PokladnaPrijmovy"), QStringLiteral("uctovaOsova"), QStringLiteral("KontaZaObdobie"),
        QStringLiteral("DodaciList"), QStringLiteral("DanPrikazProtokol"),
        QStringLiteral("DanPriznanieVedlaDanNaVstupe"), QStringLiteral("DohodaVzajZapoc")};
    return keys;
}

// The keys of the generic template print.
const QStringList& generickeKluce()
{
    // Consulted by route only after its special branches, so a key that one of those already takes
    // would have no effect here. A routed key in neither place goes to tlacSineaPodlaIni.
    static const QStringList keys{
        QStringLiteral("PrehladUctovDennikByDennikUzav13"), QStringLiteral("PrehladUctovDennikByDennikUzav14"),
        QStringLiteral("Upomienka"), QStringLiteral("DanPriznanieVedlaDanNaVstupe"),
        QStringLiteral("DanPrikazProtokol"), QStringLiteral("PokladKnihaZaObdobie"),
        QStringLiteral("PrehladUctovDennikByDennikFKWithOutRozp"), QStringLiteral("KontaZaObdobie"),
        QStringLiteral("uctovaOsova"), QStringLiteral("VystaveneFaktZaObdobie"),
        QStringLiteral("ZalohoveFaktZaObdobie"), QStringLiteral("ObratovaProtiuctovaPredvaha"),
        QStringLiteral("PrijateFaktZaObdobie"), QStringLiteral("BuducorocneFaktury"),
        QStringLiteral("TlacPodlaDokladov"), QStringLiteral("ZozPredKont"), QStringLiteral("ZozObchPart")};
    return keys;
}

} // namespace

namespace tlac {

QString tlacDateIniPath()
{
    return platform::programPath(QStringLiteral("INI/Tlac_Date.ini"));
}

// The list is built once, on the first call, and then shared by reference. Months count from 1 and
// the list from 0, so month m stands at index m - 1: January at 0, December at 11.
const QStringList& mesiace()
{
    // The names the year database gives its months.
    static const QStringList names = [] {
        QStringList n;
        for (int m = 1; m <= 12; ++m)
            n << templateseed::nazovMesiaca(m);
        return n;
    }();
    return names;
}

QString location(const char* method)
{
    return QStringLiteral("TFTlacoveZostavy.") + QLatin1String(method);
}

// The comparison is exact and case-sensitive; a key that merely begins with one of the listed
// texts does not match.
bool jeJeden(const QString& kind, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        if (kind == QLatin1String(k))
            return true;
    return false;
}

// Drops the entries whose two amounts both round to zero by adding a WHERE to the outer SELECT.
// The statement must read from a derived table d with the columns MaDat and Dal; the added text
// holds no placeholder, so the bound values keep their order. An entry with 0.004 and 0 goes, one
// with 0 and 12.50 stays.
db::Statement bezNulovychZapisov(db::Statement listing)
{
    static const QString poradie = QStringLiteral(") AS d ORDER BY ");
    // The last occurrence is taken because an inner query may hold the same text. A statement
    // without this marker is returned unchanged, so nothing is filtered when the alias or the
    // spacing of the listing differs. The offset 6 used below is the length of ") AS d", which
    // puts the condition between the alias and ORDER BY; a longer alias needs another offset.
    const qsizetype at = listing.sql.lastIndexOf(poradie);
    if (at < 0)
        return listing;
    // Both sides of a zero entry are zero; a side that carries an amount keeps its entry.
    listing.sql.insert(at + 6, QStringLiteral(" WHERE round(d.MaDat, 2) <> 0 OR round(d.Dal, 2) <> 0"));
    return listing;
}

QString nedostupnaText(const QString& kind)
{
    return QStringLiteral("Tlačová zostava „%1“ zatiaľ nie je k dispozícii.").arg(kind);
}

// Never returns normally. The text is the one otvorit shows for an unrouted key, so both refusals
// read the same to the user.
void nedostupna(const QString& kind)
{
    throw Exception(nedostupnaText(kind));
}

} // namespace tlac

TFTlacoveZostavy::TFTlacoveZostavy(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FTlacoveZostavy"));
    setWindowTitle(QStringLiteral("Tlač"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

    const bool edit = CSettings::readBool(settings::TlacoveZostavyEdit);

    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    // Held in a QFrame variable first, because the member Panel_Menu is a plain QWidget pointer
    // and has no setFrameShape.
    auto* menu = new QFrame(this);
    menu->setFrameShape(QFrame::StyledPanel);
    Panel_Menu = menu;
    Panel_Menu->setObjectName(QStringLiteral("Panel_Menu"));
    Panel_Menu->setFixedWidth(340);
    auto* menuLayout = new QVBoxLayout(Panel_Menu);
    menuLayout->setContentsMargins(8, 8, 8, 10);
    menuLayout->setSpacing(4);

    BitBtn_Preview = new QPushButton(QStringLiteral("Prehľad"), Panel_Menu);
    BitBtn_Preview->setObjectName(QStringLiteral("BitBtn_Preview"));
    BitBtn_Edit = new QPushButton(QStringLiteral("Edit"), Panel_Menu);
    BitBtn_Edit->setObjectName(QStringLiteral("BitBtn_Edit"));
    // Enter moves between the fields; it must not press a button.
    for (QPushButton* b : {BitBtn_Preview, BitBtn_Edit}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    menuLayout->addWidget(BitBtn_Preview);
    menuLayout->addWidget(BitBtn_Edit);
    menuLayout->addSpacing(10);

    PageControl1 = new QStackedWidget(Panel_Menu);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    menuLayout->addWidget(PageControl1, 1);

    auto* zostava = new QFrame(this);
    Panel_Zostava = zostava;
    Panel_Zostava->setObjectName(QStringLiteral("Panel_Zostava"));

    main->addWidget(Panel_Menu);
    main->addWidget(Panel_Zostava, 1);

    // Must come before the code below: it creates the controls that the rest of the constructor
    // uses, such as CheckBox_PrintFr and the edits that findChildren collects. PageControl1 has to
    // exist by now to take the pages.
    buildPages();

    connect(BitBtn_Preview, &QPushButton::clicked, this, [this] { BitBtn_PreviewClick(); });
    connect(BitBtn_Edit, &QPushButton::clicked, this, [this] { BitBtn_EditClick(); });

    CGlobalVar& gv = CGlobalVar::instance();
    CheckBox_PrintFr->setVisible(gv.getIsIcoEqualsWithPirsonelIco() || gv.getIsIcoEqualsWithQuintaraIco());
    hideAllPages();
    // Without the design setting the button is hidden, which leaves the user only the preview.
    BitBtn_Edit->setVisible(edit);
    onlyOneProcess = false;

    // Focus colours and the exit checks of the edits; Enter, Down and Up move
    // between the fields.
    checks_ = new ui::FieldChecks(this);
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        // findChildren also returns the inner line edits of the date fields, which have names
        // given by Qt; the prefix keeps them out. A new edit must be named "Edit_..." to get the
        // focus colours, the exit check and the key handling.
        if (!e->objectName().startsWith(QLatin1String("Edit_")))
            continue;
        checks_->add(e, [this, e](QWidget* next) { return checkEditByName(e, next); });
        e->installEventFilter(this);
    }

    // The screen less a margin, so that the dialog still fits a small screen.
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // As a minimum size this opens the dialog almost full screen and keeps it from being made
        // smaller: a free area of 1920 x 1040 gives 1900 x 990.
        setMinimumSize(area.width() - 20, area.height() - 50);
    }
}

TFTlacoveZostavy::~TFTlacoveZostavy() = default;

// ---- Entry --------------------------------------------------------------------------------

void TFTlacoveZostavy::setParametre(const QString& kind, const QString& caption, const QString& /*extra*/,
                                    const QStringList& parameters)
{
    try {
        qsizetype n = parameters.size();
        // Index of the "-1" parameter, or -1 when there is none. Only the position fixed for the
        // key is looked at, the third for invoices and the second for cash vouchers; a "-1"
        // elsewhere is an ordinary value. The size tests come first, as at() must not be called
        // past the end.
        qsizetype dropped = -1;
        if ((kind == QLatin1String("VyslaFaktura") || kind == QLatin1String("PrijataFaktura")) && n >= 3
            && parameters.at(2) == QLatin1String("-1"))
            dropped = 2;
        else if ((kind == QLatin1String("PokladnaVydavkovy") || kind == QLatin1String("PokladnaPrijmovy"))
                 && n >= 2 && parameters.at(1) == QLatin1String("-1"))
            dropped = 1;
        // Example: VyslaFaktura with "15", "2", "-1" gives dropped = 2 and n = 2, so params
        // becomes "15", "2". The "-1" is then already cut off, and the clearing below, which needs
        // dropped < n, does not run.
        if (dropped >= 0)
            n -= 1;
        // The caption is added to the present title, "Tlač" becoming "Tlač_" and the caption, so a
        // second call on the same dialog would lengthen it again.
        setWindowTitle(windowTitle() + QLatin1Char('_') + caption);
        iniFileIndicator = kind;
        // Every parameter at its own position, the dropped "-1" left empty;
        // what lies behind the shortened list is not kept (every caller
        // passes the "-1" last).
        params = parameters.mid(0, n);
        if (dropped >= 0 && dropped < n)
            params[dropped].clear();
        // Copied before any button can run setSineaParametre, which rebuilds params from the page;
        // the caller's own values remain available here.
        notEditParams = params;
        // Comes last because the page is chosen by iniFileIndicator, which must already hold the
        // new key.
        setPageForIndicator();
    } catch (const Exception& e) {
        // The exception ends here and the caller is not told: otvorit goes on to show the dialog
        // once this box is closed.
        showErrorBox(tlac::location("setParametre") + e.className() + QStringLiteral(" - ")
                         + e.message(),
                     QStringLiteral("???"), this);
    }
}

// The gate for otvorit and for the forms' print commands. A new print needs its key here as well
// as a branch in route: without the entry the dialog never opens, and without the branch the key
// falls through to the last one, tlacSineaPodlaIni.
QStringList TFTlacoveZostavy::smerovaneKluce()
{
    return {QStringLiteral("ObratovaPredvaha"),
            QStringLiteral("ObratovaPredvaha13"),
            QStringLiteral("ObratovaPredvaha14"),
            QStringLiteral("ObratovaProtiuctovaPredvaha"),
            QStringLiteral("HlavnaKnihaZaObdobie"),
            QStringLiteral("PrijateFaktZaObdobie"),
            QStringLiteral("VystaveneFaktZaObdobie"),
            QStringLiteral("ZalohoveFaktZaObdobie"),
            QStringLiteral("PokladKnihaZaObdobie"),
            QStringLiteral("KontaZaObdobie"),
            QStringLiteral("KontVyrovRozpoctu"),
            QStringLiteral("PrehladUctovDennikByDennikFK"),
            QStringLiteral("PrehladUctovDennikByDennikFKWithOutRozp"),
            QStringLiteral("PrehladUctovDennikByDennikUzav13"),
            QStringLiteral("PrehladUctovDennikByDennikUzav14"),
            QStringLiteral("PrehladDPHDPHnaVstupeVystupe"),
            QStringLiteral("PrehladDPHDPHnaVstupe"),
            QStringLiteral("PrehladDPHDPHnaVystupe"),
            QStringLiteral("uctovaOsova"),
            QStringLiteral("DanPrikazProtokol"),
            QStringLiteral("DanPriznanieVedlaDanNaVstupe"),
            QStringLiteral("TlacPodlaDokladov"),
            QStringLiteral("ZozPredKont"),
            QStringLiteral("ZozObchPart"),
            QStringLiteral("SaldoKontoDodavatelia"),
            QStringLiteral("SaldoKontoOdberatelia"),
            QStringLiteral("PrehladSucetBankaMaDatDalPodlaCisla"),
            QStringLiteral("PrehladSucetPokladnaMaDatDalPodlaCisla"),
            QStringLiteral("TlacZoznamUhrad311"),
            QStringLiteral("TlacZoznamZauct311"),
            QStringLiteral("TlacZoznamUhrad321"),
            QStringLiteral("TlacZoznamZauct321"),
            QStringLiteral("BuducorocneFaktury"),
            QStringLiteral("VyslaFaktura"),
            QStringLiteral("VyslaZalohovaFaktura"),
            QStringLiteral("VysFakQrCod"),
            QStringLiteral("PrijataFaktura"),
            QStringLiteral("PokladnaPrijmovy"),
            QStringLiteral("PokladnaVydavkovy"),
            QStringLiteral("ElectricSignVzor"),
            QStringLiteral("ElectricSignSkusobna"),
            QStringLiteral("Upomienka"),
            QStringLiteral("DodaciList"),
            QStringLiteral("DohodaVzajZapoc"),
            QStringLiteral("pocStavy")};
}

bool TFTlacoveZostavy::jeSmerovany(const QString& kind)
{
    return smerovaneKluce().contains(kind);
}

void TFTlacoveZostavy::otvorit(QWidget* owner, const QStringList& args)
{
    // value() gives an empty string for a missing position and mid(3) an empty list, so a short
    // args is no error here. With no arguments at all the key is empty, is not routed and ends in
    // the error box.
    const QString kind = args.value(0);
    if (!jeSmerovany(kind)) {
        showErrorBox(tlac::nedostupnaText(kind), QString(), owner);
        return;
    }
    // Lives on the stack, so it is destroyed as soon as the modal run returns; nothing may keep a
    // pointer to it beyond that.
    TFTlacoveZostavy dialog(owner);
    dialog.setParametre(kind, args.value(1), args.value(2), args.mid(3));
    ui::MessageService::instance().execDialog(dialog, QStringLiteral("TFTlacoveZostavy"), kind);
}

// ---- Activation and buttons ---------------------------------------------------------------

void TFTlacoveZostavy::FormActivate()
{
    if (onlyOneProcess || !autoNahlad().contains(iniFileIndicator))
        return;
    // Set before the preview, not after it: the preview is modal, and its closing activates the
    // dialog again, which would otherwise start the next preview without end.
    onlyOneProcess = true;
    BitBtn_PreviewClick();
}

void TFTlacoveZostavy::BitBtn_PreviewClick()
{
    ui::guardHandler(
        this,
        [this] {
            // The order matters: the prints read params, and without this step they would use the
            // values from before the user's last change on the page.
            setSineaParametre();
            showSestava();
        },
        tlac::location("BitBtn_PreviewClick"));
}

void TFTlacoveZostavy::BitBtn_EditClick()
{
    ui::guardHandler(
        this,
        [this] {
            // As for the preview, the page values are taken over first, so the designer opens on
            // the data the user has just chosen.
            setSineaParametre();
            editSestava();
        },
        tlac::location("BitBtn_EditClick"));
}

namespace {

// The error box of a failed print: "TFTlacoveZostavy.<method>>> <class> - <message>".
void chybaTlace(QWidget* dialog, const char* method, const Exception& e)
{
    showErrorBox(tlac::location(method) + QStringLiteral(">> ") + e.className() + QStringLiteral(" - ") + e.message(),
                 QStringLiteral("???"), dialog);
}

} // namespace

// Catches what the print throws and names this method in the box, so the guard in
// BitBtn_PreviewClick is left with the errors of setSineaParametre and other exception types.
void TFTlacoveZostavy::showSestava()
{
    try {
        route(1);
    } catch (const Exception& e) {
        chybaTlace(this, "showSestava", e);
    }
}

void TFTlacoveZostavy::editSestava()
{
    try {
        route(2);
    } catch (const Exception& e) {
        chybaTlace(this, "editSestava", e);
    }
}

// The first matching branch wins, so the order counts. The contains test takes ObratovaPredvaha
// and its 13 and 14 variants; ObratovaProtiuctovaPredvaha does not contain that text and reaches
// the generic list. HlavnaKnihaZaObdobie, KontVyrovRozpoctu, PrehladUctovDennikByDennikFK and
// pocStavy match no branch and go to tlacSineaPodlaIni.
void TFTlacoveZostavy::route(int mode)
{
    using tlac::jeJeden;
    // Read afresh at each click, since the VAT radio buttons may have replaced the key that
    // setParametre stored.
    const QString& k = iniFileIndicator;
    if (k == QLatin1String("DohodaVzajZapoc"))
        tlacVzajZapPohZavFastRep(mode);
    else if (jeJeden(k, {"SaldoKontoDodavatelia", "SaldoKontoOdberatelia"}))
        tlacSaldoKontoFastRep(mode);
    else if (jeJeden(k, {"TlacZoznamUhrad311", "TlacZoznamZauct311", "TlacZoznamUhrad321", "TlacZoznamZauct321"}))
        tlacZoznamUhradZauctFastRep(mode);
    else if (k.contains(QLatin1String("ObratovaPredvaha")))
        tlacObratovaPredvahaFastRep(mode);
    else if (jeJeden(k, {"PrehladDPHDPHnaVstupe", "PrehladDPHDPHnaVystupe", "PrehladDPHDPHnaVstupeVystupe"})) {
        // With neither direction chosen there is no print, and the click ends without a message.
        if (RadioButton_DPHnaVstupe->isChecked() || RadioButton_DPHNaVystupe->isChecked())
            tlacFastRepPodlaIni(mode);
    } else if (jeJeden(k, {"PokladnaVydavkovy", "PokladnaPrijmovy"}))
        tlacPokladnaFastRep(mode);
    else if (k == QLatin1String("PrijataFaktura"))
        tlacPrijataFakturaFastRep(mode);
    else if (jeJeden(k, {"VyslaFaktura", "VyslaZalohovaFaktura"}))
        CGlobalVar::instance().getIsPlatcaDPH() ? tlacVyslaFakturaSDphFastRep(mode) : tlacVyslaFakturaFastRep(mode);
    else if (k == QLatin1String("VysFakQrCod"))
        CGlobalVar::instance().getIsPlatcaDPH() ? tlacVysFakQrCodSDphFastRep(mode) : tlacVysFakQrCodFastRep(mode);
    else if (k == QLatin1String("ElectricSignVzor"))
        tlacElectricSignVzorFastRep(mode);
    else if (k == QLatin1String("ElectricSignSkusobna"))
        tlacElectricSignSkusobnaFastRep(mode);
    else if (k == QLatin1String("DodaciList"))
        tlacDodaciListFastRep(mode);
    else if (jeJeden(k, {"PrehladSucetBankaMaDatDalPodlaCisla", "PrehladSucetPokladnaMaDatDalPodlaCisla"}))
        tlacPrehladSucetFastRep(mode);
    else if (generickeKluce().contains(k))
        tlacFastRepPodlaIni(mode);
    else
        tlacSineaPodlaIni(mode);
}

// ---- Keys and field checks -----------------------------------------------------------------

bool TFTlacoveZostavy::event(QEvent* e)
{
    // The automatic preview once the dialog is up, not inside the activation.
    if (e->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(this, [this] { FormActivate(); }, Qt::QueuedConnection);
    // The queued call above runs only after this has finished and control is back in the event
    // loop. Every activation queues one; onlyOneProcess makes the later ones do nothing.
    return QDialog::event(e);
}

// Returning true swallows the key, so the edit never sees it; everything not handled here goes on
// to the base class.
bool TFTlacoveZostavy::eventFilter(QObject* watched, QEvent* e)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    // The keypad modifier is deliberately absent from the mask: Enter on the numeric keypad
    // carries it and must still move to the next field.
    const bool plain = !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        if (plain) {
            focusNextChild();
            return true;
        }
        return QDialog::eventFilter(watched, e);
    case Qt::Key_Up:
        if (plain) {
            focusPreviousChild();
            return true;
        }
        return QDialog::eventFilter(watched, e);
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
        return QDialog::eventFilter(watched, e);
    default:
        break;
    }
    // Keys without printable text, such as the arrows, Delete or Ctrl combinations, pass through
    // below; only real characters reach the field rules.
    const QString typed = key->text();
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return QDialog::eventFilter(watched, e);

    if (edit == Edit_VyberUctovPodla && edit->selectedText().size() < 3) {
        // The text is tested as it would be after the key. With nothing selected, "31" and a typed
        // "1" make three digits and pass, while a further "5" would make four and is swallowed, as
        // is any letter.
        const QString text = edit->text();
        // An account prefix: digits only, at most three of them.
        if (!CService::allDigits(text + typed) || text.size() + typed.size() > 3)
            return true;
    }
    if ((edit == Edit_PosplatnostiOd || edit == Edit_PosplatnostiDo) && typed == QLatin1String(",")) {
        // insert() replaces a selection and writes at the cursor, just as typing does. The comma
        // itself must then be swallowed, or both characters would land in the field.
        edit->insert(QStringLiteral("."));
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TFTlacoveZostavy::reject()
{
    // Must precede the base call: hiding the dialog takes the focus from the current edit, and a
    // check still active could then put up an error box while the user is leaving.
    checks_->stop();
    QDialog::reject();
}

// True lets the focus leave the edit, false means the check failed and has already reported it.
// Edits without a rule of their own pass.
bool TFTlacoveZostavy::checkEditByName(QLineEdit* edit, QWidget* next)
{
    // next may be null, as when the check is called outside a change of focus; the check then runs
    // in full.
    if (next && next->objectName() == QLatin1String("Button_Cancel"))
        return true;
    if (activePage() != TabSheet7)
        return true;
    if (edit == Edit_PosplatnostiOd)
        return checkPosplatnostiOd();
    if (edit == Edit_PosplatnostiDo)
        return checkPosplatnostiDo();
    if (edit == Edit_SaldokontoICO)
        return checkSaldokontoIco();
    return true;
}

namespace {

// Always returns false, so that a check can be written as "valid || chybaPolozky(...)": the box
// appears only when the test on the left fails. The focus is set after the box has closed, which
// brings the user back to the wrong field.
bool chybaPolozky(QWidget* dialog, QLineEdit* edit)
{
    ui::formTexts().showErrorBox(dialog, ui::formTexts().errorText(4) + QLatin1Char(' '), QStringLiteral("004"));
    edit->setFocus();
    return false;
}

} // namespace

bool TFTlacoveZostavy::checkPosplatnostiOd()
{
    return CService::allDigits(Edit_PosplatnostiOd->text()) || chybaPolozky(this, Edit_PosplatnostiOd);
}

bool TFTlacoveZostavy::checkPosplatnostiDo()
{
    return CService::allDigits(Edit_PosplatnostiDo->text()) || chybaPolozky(this, Edit_PosplatnostiDo);
}

bool TFTlacoveZostavy::checkSaldokontoIco()
{
    const QString text = Edit_SaldokontoICO->text();
    // A shorter entry is filled up with zeros to eight characters before the test, six characters
    // getting two zeros. The result is written back into the edit, so the user sees the number
    // that is tested.
    if (text.size() < 8)
        Edit_SaldokontoICO->setText(CService::fillOustartText(QStringLiteral("0"), text, 8));
    return CService::allDigits(Edit_SaldokontoICO->text(), 8) || chybaPolozky(this, Edit_SaldokontoICO);
}
