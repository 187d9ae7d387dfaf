/*
 * Edits one document of the invoice book, with its lines and VAT rows, from opening through checks
 * and saving to posting and printing. One of four opening calls sets the mode in vstup, fills the
 * fields and has the JednotkyFaktury object prepare the lines; each line command then refreshes
 * the grid and the totals. A save recomputes the totals, runs the checks in a fixed order and
 * writes header, lines and VAT rows in one transaction, where the number is tested once more. The
 * number checks share idknihFaktur, vstup and navrhnuteCislo, which tell the document's own row
 * and whether its number was proposed here. Posting and printing come after the commit, so their
 * failure cannot undo the save.
 */
#include "TFAddEditVysleFakturyRozpis.h"

#include "CislovanieDokladovU.h"
#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "HlavickaFaktury.h"
#include "ListForm.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "SettingsU.h"
#include "TFJednotliveRozpisy.h"
#include "TFUctKniha.h"
#include "UctKnihaDanoveRiadky.h"
#include "UctKnihaPravidla.h"
#include "WorkTableModel.h"
#include "WorkTableU.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// The number searches and the save's transaction use this same connection, so the searches
// repeated in ulozitUdaje run inside that transaction.
db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

QString err(int n)
{
    return CErrorText::instance().getErrorMsg(n);
}

// On cents as a decimal, half away from zero: a sum of 74.785 shows 74.79.
QString dvaDesatinne(double value)
{
    return CService::sumaText(value);
}

// A text's amount: empty or not a number counts as 0.
double cislo(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

// A logical column as the book hands it over ("True"/"False").
bool jeAno(const QString& text)
{
    // "True" is taken in any letter case and so is a plain "1"; everything else, an empty text
    // included, is false.
    const QString t = text.trimmed();
    return t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
}

// The counterpart of jeAno, for handing a logical value to the save statement as a word.
QString pravda(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

const QString kFormat = QStringLiteral("dd.MM.yyyy");
// Object name of the dialog and also the caller's name that uctovanieVystavenaFaktura gives to the
// journal form.
const QString kFormular = QStringLiteral("TFAddEditVysleFakturyRozpis");
const QString kTlac = QStringLiteral("TFTlacoveZostavy");
// QPlainTextEdit has no length limit of its own, so the memo handler in the constructor enforces
// this one.
constexpr int kLimitMemo = 300;

// The issuer's five keys in the order of the fields.
const TSetting* const kVystavil[] = {&settings::VystavilPriezviskoMeno, &settings::VystavilTelefon,
                                     &settings::VystavilFormaUhrady, &settings::VystavilHoreText,
                                     &settings::VystavilDoleText};

// The file keeps a text's line breaks as "<ch=enter>" (written as CR LF); a
// memo holds plain line feeds.
QString doSuboru(const QString& text)
{
    QString s = text;
    // The order gives one CR LF per break even in a text with mixed line ends. Replacing LF
    // straight away would turn an existing CR LF into CR CR LF.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return CService::replaceChars(s);
}

QString zoSuboru(const QString& text)
{
    // Decoding comes first, since it may bring CR LF back into the text; only then are the line
    // ends reduced to the LF a memo works with.
    return CService::deReplaceChars(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A fixed prefix plus the organisation's IČO, so each organisation keeps its own issuer data.
// Reading and writing both take the name from here; if they built it differently, saved values
// would not be found again.
QString sekciaOrganizacie()
{
    return QLatin1String(settings::VysleFakturyVystavil) + CGlobalVar::instance().getTxtIco();
}

} // namespace

// Builds the fields and connects them but loads no document: one of setIDFaktura, setEditFaktura,
// setDuplovat or pridelitKF has to follow before the dialog is shown. jednotky_ is created before
// the widgets because the handlers connected below rely on it.
TFAddEditVysleFakturyRozpis::TFAddEditVysleFakturyRozpis(QWidget* parent, JednotkyFaktury::Editor editor)
    : ui::EditorDialog(parent), jednotky_(std::make_unique<JednotkyFaktury>(this, std::move(editor)))
{
    setObjectName(kFormular);
    setWindowTitle(QStringLiteral("Kniha faktúr-Editácia"));

    GroupBox_Doklad = new QGroupBox(Panel_Main);
    GroupBox_Doklad->setObjectName(QStringLiteral("GroupBox_Doklad"));
    GroupBox_ObchPartner = new QGroupBox(Panel_Main);
    GroupBox_ObchPartner->setObjectName(QStringLiteral("GroupBox_ObchPartner"));
    Panel_Dolny = new QWidget(Panel_Main);
    Panel_Dolny->setObjectName(QStringLiteral("Panel_Dolny"));
    auto* doklad = new QFormLayout(GroupBox_Doklad);
    auto* partner = new QFormLayout(GroupBox_ObchPartner);
    auto* stlpce = new QHBoxLayout;
    stlpce->addWidget(GroupBox_Doklad);
    stlpce->addWidget(GroupBox_ObchPartner);
    fieldsLayout()->addRow(stlpce);
    fieldsLayout()->addRow(Panel_Dolny);
    auto* dolny = new QHBoxLayout(Panel_Dolny);
    dolny->setContentsMargins(0, 0, 0, 0);
    auto* vystavil = new QFormLayout;
    auto* polozky = new QVBoxLayout;
    dolny->addLayout(vystavil);
    dolny->addLayout(polozky, 1);

    checks().setSparingExits(true);
    // Makes a captioned input field whose check is found by its object name. A field renamed here
    // but not in controllByName would lose its check without a message, because that method passes
    // names it does not know.
    const auto pole = [this](QFormLayout* layout, QWidget* parent, const char* name, const QString& caption) {
        auto* e = new ui::FieldEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(caption, parent);
        label->setBuddy(e);
        layout->addRow(label, e);
        const QString meno = e->objectName();
        // The due date is completed when left empty; other empty fields wait for the save.
        checks().add(e, [this, meno](QWidget* next) { return controllByName(meno, next); },
                     meno == QLatin1String("Edit_DatumSplat") ? ui::FieldChecks::WhenEmpty::Check
                                                              : ui::FieldChecks::WhenEmpty::Skip);
        watch(e);
        return e;
    };
    const auto obmedzenie = [](QLineEdit* e, ui::LimitValidator::Chars chars, int limit) {
        e->setValidator(new ui::LimitValidator(e, chars, limit));
    };
    using Chars = ui::LimitValidator::Chars;

    Edit_Cislo = pole(doklad, GroupBox_Doklad, "Edit_Cislo", QStringLiteral("Číslo:"));
    obmedzenie(Edit_Cislo, Chars::Digits, 10);
    Edit_DatumZaknihavania = pole(doklad, GroupBox_Doklad, "Edit_DatumZaknihavania", QStringLiteral("Zo dňa:"));
    // Hidden but in use: it follows the issue date in controllDatumVystav and at the save, and the
    // journal form takes its date from here.
    doklad->setRowVisible(Edit_DatumZaknihavania, false);
    Edit_DatumVystav = pole(doklad, GroupBox_Doklad, "Edit_DatumVystav", QStringLiteral("Dátum vystavenia:"));
    Edit_DatumDodania = pole(doklad, GroupBox_Doklad, "Edit_DatumDodania", QStringLiteral("Dátum dodania:"));
    Edit_DatVyhot = pole(doklad, GroupBox_Doklad, "Edit_DatVyhot", QStringLiteral("Dátum vyhotovenia:"));
    Edit_DatumSplat = pole(doklad, GroupBox_Doklad, "Edit_DatumSplat", QStringLiteral("Dátum splatnosti:"));
    Edit_DatumZauct = pole(doklad, GroupBox_Doklad, "Edit_DatumZauct", QStringLiteral("Dátum zaúčtovania:"));
    // Shown only. It is filled from the stored document or after posting, and a text in it marks
    // the document as posted, which locks adding and deleting of lines.
    Edit_DatumZauct->setEnabled(false);
    for (QLineEdit* e : {Edit_DatumZaknihavania, Edit_DatumVystav, Edit_DatumDodania, Edit_DatVyhot, Edit_DatumSplat,
                         Edit_DatumZauct})
        e->setValidator(new ui::DateValidator(e));
    Edit_VarSymb = pole(doklad, GroupBox_Doklad, "Edit_VarSymb", QStringLiteral("Variabilný Symbol"));
    obmedzenie(Edit_VarSymb, Chars::Digits, 10);
    // A customer's payment is matched by the symbol: one held by another
    // issued document of the year is told.
    Label_DupVarSym = new QLabel(GroupBox_Doklad);
    Label_DupVarSym->setObjectName(QStringLiteral("Label_DupVarSym"));
    QPalette cervena = Label_DupVarSym->palette();
    cervena.setColor(QPalette::WindowText, Qt::red);
    Label_DupVarSym->setPalette(cervena);
    doklad->addRow(QString(), Label_DupVarSym);
    Edit_KonsSymb = pole(doklad, GroupBox_Doklad, "Edit_KonsSymb", QStringLiteral("Konštantný symbol"));
    obmedzenie(Edit_KonsSymb, Chars::Digits, 4);
    BitBtn_KonsSymb = hlavicka::tlacidloVyberu(doklad, Edit_KonsSymb, "BitBtn_KonsSymb");
    // An exception must not leave a Qt slot, so the handlers run their work through guarded, which
    // gets the place to report.
    connect(BitBtn_KonsSymb, &QPushButton::clicked, this, [this] {
        guarded([this] { hlavicka::vybratKonsSymb(this, Edit_KonsSymb); }, location("BitBtn_KonsSymbClick"));
    });
    Edit_SpecSymb = pole(doklad, GroupBox_Doklad, "Edit_SpecSymb", QStringLiteral("Špecifický symbol:"));
    obmedzenie(Edit_SpecSymb, Chars::Digits, 10);
    Edit_CisloObjednavky = pole(doklad, GroupBox_Doklad, "Edit_CisloObjednavky", QStringLiteral("Číslo objednávky:"));
    obmedzenie(Edit_CisloObjednavky, Chars::Any, 10);
    Edit_Popis = pole(doklad, GroupBox_Doklad, "Edit_Popis", QStringLiteral("Popis:"));
    Edit_CisloPovDokl = pole(doklad, GroupBox_Doklad, "Edit_CisloPovDokl", QStringLiteral("Číslo pôvod. dokladu:"));
    obmedzenie(Edit_CisloPovDokl, Chars::Any, 10);
    Label_CisloPovDokl = qobject_cast<QLabel*>(doklad->labelForField(Edit_CisloPovDokl));
    Label_CisloPovDokl->setObjectName(QStringLiteral("Label_CisloPovDokl"));

    // The header totals follow the lines.
    const auto zobrazene = [this](QFormLayout* layout, QWidget* parent, const char* name, const QString& caption) {
        // Makes a field the user cannot type into. It has no check of its own, because its text
        // comes from the stored document, from prepocitat or from the partner functions.
        auto* e = new ui::FieldEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        e->setEnabled(false);
        layout->addRow(caption, e);
        watch(e);
        return e;
    };
    Edit_SumBezDph = zobrazene(doklad, GroupBox_Doklad, "Edit_SumBezDph", QStringLiteral("Suma bez Dph"));
    Edit_SumaDPH = zobrazene(doklad, GroupBox_Doklad, "Edit_SumaDPH", QStringLiteral("DPH"));
    Label_SumaDPH = qobject_cast<QLabel*>(doklad->labelForField(Edit_SumaDPH));
    Label_SumaDPH->setObjectName(QStringLiteral("Label_SumaDPH"));
    Edit_SpoluVEuro1 = zobrazene(doklad, GroupBox_Doklad, "Edit_SpoluVEuro1", QStringLiteral("Spolu za doklad v EUR"));
    BitBtn_Dph = new QPushButton(QStringLiteral("Rozpis DPH"), GroupBox_Doklad);
    BitBtn_Dph->setObjectName(QStringLiteral("BitBtn_Dph"));
    BitBtn_Dph->hide();

    Edit_Ico = pole(partner, GroupBox_ObchPartner, "Edit_Ico", QStringLiteral("IČO:"));
    obmedzenie(Edit_Ico, Chars::Any, 15);
    BitBtn1 = new QPushButton(QStringLiteral("..."), GroupBox_ObchPartner);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Tab passes the button by, but a click gives it the focus. controllIco then sees it as the
    // next widget and lets a half-typed IČO go, so a wrong entry cannot block the way to the
    // picker.
    BitBtn1->setFocusPolicy(Qt::ClickFocus);
    BitBtn1->setAutoDefault(false);
    partner->addRow(QString(), BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { guarded([this] { selectObchPart(); }, location("selectObchPart")); });
    Edit_Nazov = zobrazene(partner, GroupBox_ObchPartner, "Edit_Nazov", QStringLiteral("Názov:"));
    Edit_Dic = zobrazene(partner, GroupBox_ObchPartner, "Edit_Dic", QStringLiteral("DIČ:"));
    Edit_DicDph = zobrazene(partner, GroupBox_ObchPartner, "Edit_DicDph", QStringLiteral("DIČ-Dph:"));
    Edit_Account = zobrazene(partner, GroupBox_ObchPartner, "Edit_Account", QStringLiteral("Číslo účtu:"));
    Edit_Code = zobrazene(partner, GroupBox_ObchPartner, "Edit_Code", QStringLiteral("Kód banky:"));
    Edit_Iban = zobrazene(partner, GroupBox_ObchPartner, "Edit_Iban", QStringLiteral("IBAN:"));
    Edit_Bic = zobrazene(partner, GroupBox_ObchPartner, "Edit_Bic", QStringLiteral("BIC:"));
    Edit_Zastupca = zobrazene(partner, GroupBox_ObchPartner, "Edit_Zastupca", QStringLiteral("Zástupca:"));
    Edit_Ulica = zobrazene(partner, GroupBox_ObchPartner, "Edit_Ulica", QStringLiteral("Ulica:"));
    Edit_OrientacneCislo =
        zobrazene(partner, GroupBox_ObchPartner, "Edit_OrientacneCislo", QStringLiteral("Orientačné čislo:"));
    Edit_SupisneCislo = zobrazene(partner, GroupBox_ObchPartner, "Edit_SupisneCislo", QStringLiteral("Supisné číslo:"));
    Edit_Psc = zobrazene(partner, GroupBox_ObchPartner, "Edit_Psc", QStringLiteral("PSČ:"));
    Edit_Obec = zobrazene(partner, GroupBox_ObchPartner, "Edit_Obec", QStringLiteral("Sídlo:"));

    Edit_VystavilPriezviskoMeno = pole(vystavil, Panel_Dolny, "Edit_VystavilPriezviskoMeno", QStringLiteral("Vystavil: "));
    obmedzenie(Edit_VystavilPriezviskoMeno, Chars::Any, 50);
    Edit_VystavilTelefon = pole(vystavil, Panel_Dolny, "Edit_VystavilTelefon", QStringLiteral("Telefon: "));
    obmedzenie(Edit_VystavilTelefon, Chars::Any, 20);
    Edit_FormaUhrady = pole(vystavil, Panel_Dolny, "Edit_FormaUhrady", QStringLiteral("Forma úhrady: "));
    obmedzenie(Edit_FormaUhrady, Chars::Any, 50);
    Edit_DodaciListCislo = pole(vystavil, Panel_Dolny, "Edit_DodaciListCislo", QStringLiteral("Dodací list číslo: "));
    // The range is not settled by this validator but by controllDodaciList, which takes positive
    // numbers up to the 32-bit maximum.
    obmedzenie(Edit_DodaciListCislo, Chars::Digits, 0);
    const auto memo = [this, vystavil](const char* name, const QString& caption) {
        auto* m = new QPlainTextEdit(Panel_Dolny);
        m->setObjectName(QString::fromLatin1(name));
        m->setTabChangesFocus(true);
        m->setMaximumHeight(m->fontMetrics().height() * 4);
        vystavil->addRow(caption, m);
        connect(m, &QPlainTextEdit::textChanged, m, [m] {
            const QString t = m->toPlainText();
            if (t.size() > kLimitMemo) {
                // Text is cut after it has arrived: pasting 350 characters leaves the first 300.
                // Without the blocker setPlainText would raise textChanged again from inside its
                // own handler, and as it also moves the cursor to the start, the cursor is put
                // back to the end.
                const QSignalBlocker blokovat(m);
                m->setPlainText(t.left(kLimitMemo));
                m->moveCursor(QTextCursor::End);
            }
        });
        // eventFilter turns Enter in a memo into a move to the next field, so line breaks get in
        // by pasting or from stored texts.
        m->installEventFilter(this);
        watch(m);
        return m;
    };
    Memo_HoreText = memo("Memo_HoreText", QStringLiteral("Hore text:"));
    Memo_DoleText = memo("Memo_DoleText", QStringLiteral("Dole text:"));

    auto* tlacidla = new QHBoxLayout;
    const auto tlacidlo = [this, tlacidla](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, Panel_Dolny);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        tlacidla->addWidget(b);
        return b;
    };
    BitBtn_Pridat = tlacidlo("BitBtn_Pridat", QStringLiteral("Pridať"));
    BitBtn_Edit = tlacidlo("BitBtn_Edit", QStringLiteral("Edit"));
    BitBtn_Vymazat = tlacidlo("BitBtn_Vymazat", QStringLiteral("Vymazať"));
    Button1 = tlacidlo("Button1", QStringLiteral("..."));
    tlacidla->addStretch(1);
    polozky->addLayout(tlacidla);
    DBGrid_JednotkyPreRozpis = new ui::ListGrid(Panel_Dolny);
    DBGrid_JednotkyPreRozpis->setObjectName(QStringLiteral("DBGrid_JednotkyPreRozpis"));
    DBGrid_JednotkyPreRozpis->setMinimumHeight(DBGrid_JednotkyPreRozpis->fontMetrics().height() * 8);
    // Brings the grid's P, E and Delete keys to eventFilter, where they run the same commands as
    // the buttons.
    DBGrid_JednotkyPreRozpis->installEventFilter(this);
    polozky->addWidget(DBGrid_JednotkyPreRozpis, 1);
    auto* sucty = new QFormLayout;
    polozky->addLayout(sucty);
    Edit_SpoluBezDph = zobrazene(sucty, Panel_Dolny, "Edit_SpoluBezDph", QStringLiteral("Spolu za doklad bez DPH:"));
    Label_SpoluBezDph = qobject_cast<QLabel*>(sucty->labelForField(Edit_SpoluBezDph));
    Label_SpoluBezDph->setObjectName(QStringLiteral("Label_SpoluBezDph"));
    Edit_DPH = zobrazene(sucty, Panel_Dolny, "Edit_DPH", QStringLiteral("DPH:"));
    Label_DPH = qobject_cast<QLabel*>(sucty->labelForField(Edit_DPH));
    Label_DPH->setObjectName(QStringLiteral("Label_DPH"));
    Edit_SpoluVEuro2 = zobrazene(sucty, Panel_Dolny, "Edit_SpoluVEuro2", QStringLiteral("Spolu za doklad v EUR:"));
    for (QLineEdit* e : {Edit_SumBezDph, Edit_SumaDPH, Edit_SpoluVEuro1, Edit_SpoluBezDph, Edit_DPH, Edit_SpoluVEuro2})
        e->setAlignment(Qt::AlignRight);

    connect(BitBtn_Pridat, &QPushButton::clicked, this,
            [this] { prikaz(BitBtn_Pridat, &TFAddEditVysleFakturyRozpis::pridat, "BitBtn_PridatClick"); });
    connect(BitBtn_Edit, &QPushButton::clicked, this,
            [this] { prikaz(BitBtn_Edit, &TFAddEditVysleFakturyRozpis::editovat, "BitBtn_EditClick"); });
    connect(BitBtn_Vymazat, &QPushButton::clicked, this,
            [this] { prikaz(BitBtn_Vymazat, &TFAddEditVysleFakturyRozpis::vymazat, "BitBtn_VymazatClick"); });
    connect(Button1, &QPushButton::clicked, this,
            [this] { prikaz(Button1, &TFAddEditVysleFakturyRozpis::zoznamJednotiek, "Button1Click"); });
    connect(DBGrid_JednotkyPreRozpis, &ui::ListGrid::activatedRow, this, [this](int) {
        prikaz(BitBtn_Edit, &TFAddEditVysleFakturyRozpis::editovat, "DBGrid_JednotkyPreRozpisDblClick");
    });

    // The VAT totals are a payer's; a non-payer sees the lines' sum only.
    const bool platca = CGlobalVar::instance().getIsPlatcaDPH();
    // The casts give the braced list a single element type; with labels and edits mixed, the type
    // of the list could not be deduced.
    for (QWidget* w : {static_cast<QWidget*>(Label_DPH), static_cast<QWidget*>(Edit_DPH),
                       static_cast<QWidget*>(Label_SumaDPH), static_cast<QWidget*>(Edit_SumaDPH)})
        w->setVisible(platca);
    if (!platca)
        Label_SpoluBezDph->setText(QStringLiteral("Spolu položky: "));

    // The number and symbol come from the series; one organisation types them.
    const bool rucne = CGlobalVar::instance().getTxtIco() == QLatin1String("61720548");
    for (QLineEdit* e : {static_cast<QLineEdit*>(Edit_Cislo), static_cast<QLineEdit*>(Edit_VarSymb)}) {
        e->setEnabled(rucne);
        e->setFocusPolicy(rucne ? Qt::StrongFocus : Qt::NoFocus);
    }
    Edit_SumBezDph->setEnabled(false);

    Edit_Ico->installEventFilter(this);
    connect(this, &QDialog::finished, this, [this] {
        guarded(
            [this] {
                // The line grid's widths are kept for the next document.
                if (model_)
                    ui::writeColumnWidths(DBGrid_JednotkyPreRozpis,
                                          QStringLiteral("TbAddEditVysleFakturyRozpisColmunwidth.ini"));
                // The model reads the lines' work table, so the grid lets go of it before zatvorit
                // closes the tables. The widths are written before this line because a grid
                // without a model has no columns to measure.
                DBGrid_JednotkyPreRozpis->setModel(nullptr);
                jednotky_->zatvorit();
            },
            location("FormClose"));
    });

    // The size has to be settled first, as the centring below uses width(): on a screen 1920 wide
    // a dialog of 1000 starts at x = 460. Vertically it sits 50 pixels under the top of the usable
    // area.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + 50);
    }
}

// Repeats the closing order, grid first and tables second, for a dialog destroyed without having
// been closed. The grid is still alive here, since child widgets are deleted later by the base
// class, and nothing may be thrown out of a destructor.
TFAddEditVysleFakturyRozpis::~TFAddEditVysleFakturyRozpis()
{
    try {
        DBGrid_JednotkyPreRozpis->setModel(nullptr);
        jednotky_.reset();
    } catch (...) {
        // The year connection drops temporary tables when it closes.
    }
}

// Opens the editor by the name of the call in args[0] and returns under "ulozene" whether the
// document was saved. setIDFaktura takes ID, book and advance flag from args 1 to 3. The other
// calls take the ID from 1, the texts from 2 to 39, and partner, book and advance flag from 40, 41
// and 42. An unknown call shows nothing and gives an empty result.
ui::FormResult TFAddEditVysleFakturyRozpis::otvorit(QWidget* owner, const QStringList& args,
                                                    JednotkyFaktury::Editor editor)
{
    const QString volanie = args.value(0);
    TFAddEditVysleFakturyRozpis form(owner, std::move(editor));
    if (volanie == QLatin1String("setIDFaktura")) {
        form.setIDFaktura(args.value(1).toInt(), args.value(2).toInt(), jeAno(args.value(3)));
    } else {
        // {call, ID, the 38 texts, ObchPartn_FK, DennikCislo, advance}
        const QStringList t = args.mid(2, 38);
        Udaje u{};
        // The order is an agreement with the caller: text i goes into the i-th member, and note
        // that Bic stands before Iban. A further text would also shift the fixed positions 40 to
        // 42 below. A missing text arrives empty.
        QString* const polia[] = {
            &u.Cislo, &u.DatumZaknihovania, &u.DatumVystav, &u.DatumDodania, &u.DatVyhot, &u.DatumZauct,
            &u.VarSymb, &u.KonsSymb, &u.DatumPrian, &u.DatumSplat, &u.SpecSymb, &u.Popis, &u.CisloObjednavky,
            &u.CisloDokladu, &u.Nazov, &u.Ico, &u.Dic, &u.DicDph, &u.Account, &u.Code, &u.Bic, &u.Iban,
            &u.Zastupca, &u.Ulica, &u.OrientacneCislo, &u.SupisneCislo, &u.Psc, &u.SumBezDph, &u.SumSDph,
            &u.SumaDph, &u.Obec, &u.DodaciListCislo, &u.FormaUhrady, &u.HoreText, &u.DoleText,
            &u.VystavilPriezviskoMeno, &u.VystavilTelefon, &u.OldYear};
        for (int i = 0; i < int(std::size(polia)); ++i)
            *polia[i] = t.value(i);
        const int id = args.value(1).toInt();
        const int partner = args.value(40).toInt();
        const int kniha = args.value(41).toInt();
        const bool zalohova = jeAno(args.value(42));
        if (volanie == QLatin1String("setEditFaktura"))
            form.setEditFaktura(id, u, partner, kniha, zalohova);
        else if (volanie == QLatin1String("setDuplovat"))
            form.setDuplovat(id, u, partner, kniha, zalohova);
        else if (volanie == QLatin1String("pridelitKF"))
            form.pridelitKF(id, u, partner, kniha, zalohova);
        else
            return {};
    }
    form.execModal();
    return {{QStringLiteral("ulozene"), form.isSaved()}};
}

// ---- opening -------------------------------------------------------------------------------------

void TFAddEditVysleFakturyRozpis::setKniha(int DennikCislo, bool zalohova)
{
    // These two values choose the number series through rad(), so this method has to run before a
    // number is proposed. The advance flag changes the title in book 51 alone, and the title is
    // set whole, so repeated calls do not pile up suffixes.
    globalDennikCislo = DennikCislo;
    globalZalohova = zalohova;
    QString nazov;
    switch (DennikCislo) {
    case 50: nazov = QStringLiteral(" - Prijaté faktúry"); break;
    case 51: nazov = zalohova ? QStringLiteral(" - Zálohové faktúry") : QStringLiteral(" - Vystavené faktúry"); break;
    case 52: nazov = QStringLiteral(" - Prijaté dobropisy"); break;
    case 53: nazov = QStringLiteral(" - Vystavené dobropisy"); break;
    default: break;
    }
    setWindowTitle(QStringLiteral("Kniha faktúr-Editácia") + nazov);
    // The credited invoice's number belongs to a credit note only.
    const bool dobropis = DennikCislo == 53;
    // The visibility also decides what is stored: ulozitUdaje passes this number on only while the
    // field is not hidden, so a text left in it does not reach the document of another book.
    Edit_CisloPovDokl->setVisible(dobropis);
    Label_CisloPovDokl->setVisible(dobropis);
}

// Gives a new document a provisional key. Another user may be given the same one meanwhile, so the
// save passes no ID for a new row and afterwards replaces this value with the one the database
// assigned.
void TFAddEditVysleFakturyRozpis::setIdknihFaktur()
{
    // Only what the save is expected to give: the insert assigns the ID.
    idknihFaktur = sqlcmd::scalar(connection(), CSQLCommand::instance().getTbKnihaFakturMaxID(
                                                    QStringLiteral("tbKnihFaktur")))
                       .toInt();
    fakturaID = idknihFaktur;
}

cislovanie::Rad TFAddEditVysleFakturyRozpis::rad() const
{
    return cislovanie::vystavenyDoklad(globalDennikCislo, globalZalohova);
}

// The ID that the searches for a taken number or symbol leave out, so a stored document does not
// collide with itself. After a save vstup is Edit, and the new row is then left out as well.
qint64 TFAddEditVysleFakturyRozpis::okrem() const
{
    // A new row is none yet; "Vystaviť VF" rewrites its own.
    return vstup == Vstup::Novy || vstup == Vstup::Duplikat ? 0 : idknihFaktur;
}

// Brings the stored totals to the two-decimal form the fields use, so they can be compared and
// shown unchanged later. An empty or unreadable total counts as 0.
TFAddEditVysleFakturyRozpis::UlozeneSucty TFAddEditVysleFakturyRozpis::ulozeneSucty(const Udaje& u)
{
    return {dvaDesatinne(cislo(u.SumBezDph)), dvaDesatinne(cislo(u.SumaDph)), dvaDesatinne(cislo(u.SumSDph))};
}

void TFAddEditVysleFakturyRozpis::naplnitPolia(const Udaje& u)
{
    const auto castka = [](const QString& s) { return dvaDesatinne(cislo(s)); };
    Edit_Cislo->setText(u.Cislo);
    Edit_DatumZaknihavania->setText(u.DatumZaknihovania);
    Edit_DatumVystav->setText(u.DatumVystav);
    Edit_DatumDodania->setText(u.DatumDodania);
    Edit_DatVyhot->setText(u.DatVyhot);
    Edit_DatumZauct->setText(u.DatumZauct);
    Edit_VarSymb->setText(u.VarSymb);
    Edit_KonsSymb->setText(u.KonsSymb);
    Edit_DatumSplat->setText(u.DatumSplat);
    Edit_SpecSymb->setText(u.SpecSymb);
    Edit_Popis->setText(u.Popis);
    Edit_CisloObjednavky->setText(u.CisloObjednavky);
    Edit_CisloPovDokl->setText(u.CisloDokladu);
    Edit_Nazov->setText(u.Nazov);
    Edit_Ico->setText(u.Ico);
    Edit_Dic->setText(u.Dic);
    Edit_DicDph->setText(u.DicDph);
    Edit_Account->setText(u.Account);
    Edit_Code->setText(u.Code);
    Edit_Bic->setText(u.Bic);
    Edit_Iban->setText(u.Iban);
    Edit_Zastupca->setText(u.Zastupca);
    Edit_Ulica->setText(u.Ulica);
    Edit_OrientacneCislo->setText(u.OrientacneCislo);
    Edit_SupisneCislo->setText(u.SupisneCislo);
    Edit_Psc->setText(u.Psc);
    Edit_Obec->setText(u.Obec);
    // The three totals are a first display only: dokoncitOtvorenie leads to prepocitat, which
    // confirms the stored figures or replaces them with those of the lines.
    Edit_SumBezDph->setText(castka(u.SumBezDph));
    Edit_SpoluVEuro1->setText(castka(u.SumSDph));
    Edit_SumaDPH->setText(castka(u.SumaDph));
    Edit_DodaciListCislo->setText(u.DodaciListCislo);
    Edit_FormaUhrady->setText(u.FormaUhrady);
    Memo_HoreText->setPlainText(u.HoreText);
    Memo_DoleText->setPlainText(u.DoleText);
    Edit_VystavilPriezviskoMeno->setText(u.VystavilPriezviskoMeno);
    Edit_VystavilTelefon->setText(u.VystavilTelefon);
    // Remembers the IČO to which the partner data in the fields belong. controllIco compares with
    // it at the save and looks the partner up again only when the IČO differs.
    partnerIco = u.Ico;
}

void TFAddEditVysleFakturyRozpis::predvoleneDatumy()
{
    const CGlobalVar& gv = CGlobalVar::instance();
    const QDate predvoleny = CService::dnesVOtvorenomMesiaci();
    // Without the remembering option the four dates stay empty for the user to fill. The booking
    // date needs no clearing here, since it is copied from the issue date later.
    if (!gv.getZapamatatSiPosledneUdaje()) {
        for (QLineEdit* e : {Edit_DatumVystav, Edit_DatumDodania, Edit_DatVyhot, Edit_DatumSplat})
            e->clear();
        return;
    }
    const QDate datum = uctkniha::navrhDatumu(gv.getLastVysFaktDt(gv.getUctovanyRok(), predvoleny));
    const QString text = datum.toString(kFormat);
    Edit_DatumVystav->setText(text);
    Edit_DatumDodania->setText(text);
    Edit_DatVyhot->setText(text);
    Edit_DatumZaknihavania->setText(text);
    // The due date is the proposed date plus the days from the settings: with 14 days, the 10th
    // gives the 24th. An empty or non-numeric setting counts as 0 and makes the invoice due on its
    // issue date.
    Edit_DatumSplat->setText(
        datum.addDays(CSettings::read(settings::SpatnostOdDatumuVystav).trimmed().toInt()).toString(kFormat));
}

void TFAddEditVysleFakturyRozpis::setVystavilZIni()
{
    QStringList hodnoty;
    bool prazdne = true;
    // The values are used by position further down, 0 to 2 for the edits and 3 and 4 for the
    // memos, so the order of kVystavil must not change alone. One filled value is enough to keep
    // the organisation's section, the others then staying empty.
    for (const TSetting* s : kVystavil) {
        hodnoty << CSettings::read(sekciaOrganizacie(), QLatin1String(s->key), QString());
        prazdne = prazdne && hodnoty.last().trimmed().isEmpty();
    }
    // The general section only when the organisation has none of the five.
    if (prazdne) {
        hodnoty.clear();
        for (const TSetting* s : kVystavil)
            hodnoty << CSettings::read(*s);
    }
    Edit_VystavilPriezviskoMeno->setText(hodnoty[0]);
    Edit_VystavilTelefon->setText(hodnoty[1]);
    Edit_FormaUhrady->setText(hodnoty[2]);
    Memo_HoreText->setPlainText(zoSuboru(hodnoty[3]));
    Memo_DoleText->setPlainText(zoSuboru(hodnoty[4]));
}

// Writes to the organisation's own section and leaves the general one alone. The list below has to
// keep the order of kVystavil, because value i is stored under key i.
void TFAddEditVysleFakturyRozpis::ulozitVystavilDoIni()
{
    const QString hodnoty[] = {Edit_VystavilPriezviskoMeno->text(), Edit_VystavilTelefon->text(),
                               Edit_FormaUhrady->text(), doSuboru(Memo_HoreText->toPlainText()),
                               doSuboru(Memo_DoleText->toPlainText())};
    for (int i = 0; i < 5; ++i)
        CSettings::write(sekciaOrganizacie(), QLatin1String(kVystavil[i]->key), hodnoty[i]);
}

// Disabling the group boxes and the panel disables what is in them, yet the flag is needed too:
// prikaz tests it before running a command, and zmena uses it to keep the save button off.
void TFAddEditVysleFakturyRozpis::setReadOnly()
{
    readOnly = true;
    for (QWidget* w : {static_cast<QWidget*>(GroupBox_Doklad), static_cast<QWidget*>(GroupBox_ObchPartner),
                       static_cast<QWidget*>(Panel_Dolny), static_cast<QWidget*>(BitBtn_Ulozit),
                       static_cast<QWidget*>(BitBtn1)})
        w->setEnabled(false);
}

void TFAddEditVysleFakturyRozpis::cisloZoSerieDoPoli()
{
    // Books 51, 53 and the advance invoices may start at the same number:
    // the series' first number whose variable symbol no issued document has.
    const QString c = cislovanie::dalsieVolneCislo(connection(), rad(), okrem());
    // The symbol is set directly because navrhnut replaces only an empty symbol or one equal to
    // the last proposal. The source's symbol brought in by a copy would otherwise stay in the new
    // document.
    Edit_VarSymb->setText(c);
    navrhnut(c);
}

void TFAddEditVysleFakturyRozpis::navrhnut(const QString& cislo)
{
    // The symbol follows the number it was given with.
    if (Edit_VarSymb->text() == navrhnuteCislo || Edit_VarSymb->text().isEmpty())
        Edit_VarSymb->setText(cislo);
    // The old proposal may be overwritten only after the comparison above. With 1005 in both
    // fields a new proposal 1006 moves both; a symbol typed as 777 stays while the number moves.
    navrhnuteCislo = cislo;
    Edit_Cislo->setText(cislo);
    controllDuplicitaVarSymb();
}

// Handed to hlavicka::controllCislo as the source of a replacement number. An empty result means
// that none is offered; otherwise the new number already stands in the field when it is returned.
std::optional<QString> TFAddEditVysleFakturyRozpis::medzitym(const QString& cislo)
{
    // Only the number this editor proposed can have been taken by another
    // user; one typed by hand is the user's own choice.
    if (navrhnuteCislo.isEmpty() || cislo != navrhnuteCislo)
        return std::nullopt;
    navrhnut(cislovanie::dalsieVolneCislo(connection(), rad(), okrem()));
    return navrhnuteCislo;
}

// Once the user retypes the number or the symbol, this is false and the symbol counts as the
// user's own choice. A duplicate is then shown in the label but does not stop the save.
bool TFAddEditVysleFakturyRozpis::varSymbZRadu() const
{
    return !navrhnuteCislo.isEmpty() && Edit_Cislo->text() == navrhnuteCislo
        && Edit_VarSymb->text() == navrhnuteCislo;
}

// A hint that blocks nothing. The label is cleared first, so a warning about an earlier symbol
// disappears as soon as the current one is free.
void TFAddEditVysleFakturyRozpis::controllDuplicitaVarSymb()
{
    Label_DupVarSym->clear();
    if (cislovanie::varSymbObsadeny(connection(), Edit_VarSymb->text(), okrem()))
        Label_DupVarSym->setText(QStringLiteral("Variabilny symbol už existuje!"));
}

bool TFAddEditVysleFakturyRozpis::controllVarSymbMedzitym()
{
    // The symbol given with the number may have been given meanwhile to
    // another issued document; one typed by hand is only told.
    if (!varSymbZRadu() || !cislovanie::varSymbObsadeny(connection(), Edit_VarSymb->text(), okrem()))
        return true;
    // The fields get the new number before the message, so the message names what the user already
    // sees. The failed check ends this save, and the next one uses the new number.
    navrhnut(cislovanie::dalsieVolneCislo(connection(), rad(), okrem()));
    return chyba(QStringLiteral("Variabilny symbol už existuje! ") + cislovanie::medzitymVarSymb(navrhnuteCislo),
                 QStringLiteral("007"), nullptr);
}

void TFAddEditVysleFakturyRozpis::otvoritJednotky(const QString& doklad)
{
    jednotky_->otvorit(kniha(), doklad);
}

// The last step of each opening, in a needed order. obnovitJednotky enables the line buttons by
// the state of the document, so setReadOnly comes after it; the timer starts before zmena, which
// sets the save button of an editable document only while the timer runs.
void TFAddEditVysleFakturyRozpis::dokoncitOtvorenie(bool minulyRok)
{
    obnovitJednotky();
    if (minulyRok)
        setReadOnly();
    startChangeTimer(1000);
    zmena();
}

// Opens an empty document; the ID argument is not used. The mode and the book are set before the
// number is proposed, as both steer the search, and the default dates come after naplnitPolia,
// which would wipe them.
void TFAddEditVysleFakturyRozpis::setIDFaktura(int /*id*/, int DennikCislo, bool zalohova)
{
    try {
        vstup = Vstup::Novy;
        newData = true;
        stateInsert = true;
        ulozeneSucty_.reset();
        setKniha(DennikCislo, zalohova);
        naplnitPolia({});
        ObchPartnFK = 0;
        setIdknihFaktur();
        navrhnuteCislo.clear();
        cisloZoSerieDoPoli();
        predvoleneDatumy();
        setVystavilZIni();
        // The key "-1" is passed rather than idknihFaktur, which at this point is only the
        // expected ID of a row not yet stored.
        otvoritJednotky(QStringLiteral("-1"));
        dokoncitOtvorenie(false);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setIDFaktura"));
    }
}

void TFAddEditVysleFakturyRozpis::setEditFaktura(int id, const Udaje& u, int ObchPartnFK_, int DennikCislo,
                                                 bool zalohova)
{
    try {
        vstup = Vstup::Edit;
        newData = false;
        setKniha(DennikCislo, zalohova);
        naplnitPolia(u);
        // Kept for prepocitat, which shows these figures as long as the lines and VAT rows are
        // unchanged and agree with them.
        ulozeneSucty_ = ulozeneSucty(u);
        ObchPartnFK = ObchPartnFK_;
        idknihFaktur = id;
        fakturaID = id;
        // No number was proposed in this opening, so the stored one counts as chosen by the user
        // and medzitym offers no replacement for it.
        navrhnuteCislo.clear();
        controllDuplicitaVarSymb();
        // A document saved without its issued fields is saved as a new one.
        const bool prazdne = u.DodaciListCislo.isEmpty() && u.FormaUhrady.isEmpty() && u.HoreText.isEmpty()
            && u.DoleText.isEmpty() && u.VystavilPriezviskoMeno.isEmpty() && u.VystavilTelefon.isEmpty();
        // With this flag set the document counts as unsaved from the start, is handed to posting
        // if not yet posted, and its issuer data go to the settings. newData stays false, so no
        // print follows the save.
        stateInsert = prazdne;
        if (prazdne)
            setVystavilZIni();
        otvoritJednotky(QString::number(id));
        dokoncitOtvorenie(jeAno(u.OldYear));
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setEditFaktura"));
    }
}

void TFAddEditVysleFakturyRozpis::setDuplovat(int id, const Udaje& u, int ObchPartnFK_, int DennikCislo,
                                              bool zalohova)
{
    try {
        vstup = Vstup::Duplikat;
        newData = true;
        stateInsert = true;
        // A copy has no stored totals to protect; its figures are computed from the copied lines.
        ulozeneSucty_.reset();
        setKniha(DennikCislo, zalohova);
        // Changes are made on a copy of the texts. The posting date has to go, because a text in
        // that field would mark the new document as posted and lock its lines.
        Udaje kopia = u;
        kopia.DatumZauct.clear();
        kopia.DatumPrian.clear();
        kopia.OldYear.clear();
        naplnitPolia(kopia);
        ObchPartnFK = ObchPartnFK_;
        setIdknihFaktur();
        navrhnuteCislo.clear();
        cisloZoSerieDoPoli();
        const QString zdroj = QString::number(id);
        const QString nova = QString::number(idknihFaktur);
        // Copies the lines from the source document to the provisional ID, so setIdknihFaktur has
        // to run before this.
        jednotky_->duplovat(kniha(), zdroj, nova);
        dokoncitOtvorenie(jeAno(u.OldYear));
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setDuplovat"));
    }
}

// Gives an existing row a new number and issues it while keeping its ID. It therefore sets newData
// and stateInsert like a new document, whereas vstup = Pridelit makes the save rewrite the row
// instead of inserting one.
void TFAddEditVysleFakturyRozpis::pridelitKF(int id, const Udaje& u, int ObchPartnFK_, int DennikCislo,
                                             bool zalohova)
{
    try {
        vstup = Vstup::Pridelit;
        newData = true;
        stateInsert = true;
        setKniha(DennikCislo, zalohova);
        naplnitPolia(u);
        // The dates are renewed after naplnitPolia, which would overwrite them. A document flagged
        // OldYear keeps its dates, as it opens read-only.
        if (!jeAno(u.OldYear))
            datumyVyuctovania();
        ulozeneSucty_ = ulozeneSucty(u);
        ObchPartnFK = ObchPartnFK_;
        // Set before the number is proposed, since okrem() takes the ID from here to leave the
        // document's own row out of the search.
        idknihFaktur = id;
        fakturaID = id;
        navrhnuteCislo.clear();
        cisloZoSerieDoPoli();
        otvoritJednotky(QString::number(id));
        dokoncitOtvorenie(jeAno(u.OldYear));
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("pridelitKF"));
    }
}

void TFAddEditVysleFakturyRozpis::datumyVyuctovania()
{
    // The invoice is a new tax document, not the request for payment: it is
    // issued and made out today in the open month, and the supply is taken
    // as delivered then until its own day is typed. A due date the advance
    // set is kept unless it would fall before the issue.
    const QString dnes = CService::dnesVOtvorenomMesiaci().toString(kFormat);
    Edit_DatumVystav->setText(dnes);
    Edit_DatumZaknihavania->setText(dnes);
    Edit_DatVyhot->setText(dnes);
    Edit_DatumDodania->setText(dnes);
    // An empty or unreadable due date is treated like one before the issue, and both get the
    // default. A due date on the issue day itself is kept. Edit_DatumVystav has to be filled by
    // now, as the default is set from it.
    const QDate splatnost = CService::parseDate(Edit_DatumSplat->text().trimmed());
    if (!splatnost.isValid() || splatnost < CService::parseDate(dnes))
        hlavicka::setDefaultSplatnost(Edit_DatumVystav, Edit_DatumSplat);
}

QString TFAddEditVysleFakturyRozpis::radaVystavenia(const QString& datum) const
{
    // The sibling of the posting's advice: the invoice is issued in the open
    // month, or in the month of its date once that month is opened.
    const CGlobalVar& gv = CGlobalVar::instance();
    const int rok = gv.getUctovanyRok().trimmed().toInt();
    const int mesiac = gv.getUctovanyMesiacID();
    QString rada = QStringLiteral("Faktúra vystavená zo zálohovej faktúry je nový daňový doklad: jej dátum vystavenia"
                                  " musí byť v otvorenom mesiaci %1.%2. Zadajte dátum vystavenia v otvorenom mesiaci"
                                  " a ako dátum dodania deň, keď sa plnenie dodalo")
                       .arg(mesiac)
                       .arg(rok);
    // A month of another year is not opened in this year's books.
    const QDate d = CService::parseDate(datum);
    // With month 3 open, a date in month 5 of the same year gets the second piece of advice,
    // naming month 5. A date in month 3, in another year or one that cannot be read gets the first
    // piece only.
    if (d.isValid() && d.year() == rok && d.month() != mesiac)
        rada += QStringLiteral(", alebo otvorte mesiac %1.%2 („Parametre“ / „Základné nastavenia“, „Účtovné obdobie“)"
                               " a vystavte ju v ňom")
                    .arg(d.month())
                    .arg(d.year());
    return rada + QLatin1Char('.');
}

// The value is an amount and not a rate: the total of the lines without VAT, as prepocitat last
// left it.
QString TFAddEditVysleFakturyRozpis::getSadzbaBezDPH() const
{
    return sadzbaBezDPH;
}

// ---- lines ---------------------------------------------------------------------------------------------

void TFAddEditVysleFakturyRozpis::obnovitJednotky()
{
    // To be called after each change of the lines: it rereads the grid, recomputes the totals and
    // sets the buttons. The model is created once, when the work table exists; later calls only
    // select again, which keeps its columns and its handler. Without a table there is no model and
    // no line can be added.
    WorkTable* tb = jednotky_->jednotky();
    if (!model_ && tb && tb->exists()) {
        model_ = new ui::WorkTableModel(tb->connection(), tb->tableName(), this);
        model_->setCheckColumn(QStringLiteral("PrenesDanPov"), QColor());
        connect(model_, &ui::WorkTableModel::checkChanged, this, [this](int r, bool checked) {
            // The grid row is only a position, so the change is addressed by the line's ID. The
            // totals are recomputed at once, within the same guarded call.
            const qint64 riadok = model_->value(r, QStringLiteral("ID")).toLongLong();
            guarded(
                [&] {
                    jednotky_->nastavitPrenesDanPov(riadok, checked);
                    prepocitat();
                },
                location("DBCheckBox_PrenesDanPovClick"));
        });
        DBGrid_JednotkyPreRozpis->setModel(model_);
        setDBGridJednotkyPreRozpis(DBGrid_JednotkyPreRozpis, model_);
    } else if (model_) {
        model_->select();
    }
    prepocitat();
    // A posted document gets no new lines and loses none.
    const bool zauctovany = !Edit_DatumZauct->text().trimmed().isEmpty();
    const int riadky = model_ ? model_->rowCount() : 0;
    // Editing needs just a line to edit, so it stays possible in a posted document, while adding
    // and deleting do not.
    BitBtn_Pridat->setEnabled(model_ && !zauctovany);
    BitBtn_Edit->setEnabled(riadky > 0);
    BitBtn_Vymazat->setEnabled(riadky > 0 && !zauctovany);
}

bool TFAddEditVysleFakturyRozpis::ulozeneSuctyPlatia(const JednotkyFaktury::Sucty& s) const
{
    // New documents and copies have no stored totals and leave here. So does a document whose
    // lines or VAT rows differ from their originals, which then gets its totals from them.
    if (!ulozeneSucty_ || jednotky_->hasonlitasAdsTableJednotkyPreRozpisAdsTableJednotkyPreRozpisPovod()
        || jednotky_->hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod())
        return false;
    // Stored figures that are a rounding of what the lines hold: a header
    // that never agreed with its lines follows them, as it always did.
    const auto zaokruhlenie = [](const QString& ulozena, double presna) {
        // Slightly more than half a cent, so that the inexactness of doubles does not refuse a
        // proper rounding. For an exact 74.785 both 74.78 and 74.79 pass, while 74.77 is 0.015
        // away and fails.
        return std::fabs(cislo(ulozena) - presna) < 0.0051;
    };
    const UlozeneSucty& u = *ulozeneSucty_;
    // The stored total is compared with the other stored figures, not with the lines. Base 100.00
    // and VAT 20.00 call for 120.00 with a VAT payer and for 100.00 with a non-payer.
    const double spolu = cislo(u.sumBezDph) + (CGlobalVar::instance().getIsPlatcaDPH() ? cislo(u.sumaDph) : 0.0);
    // The VAT rows as they hold it: a sum on a half cent has two roundings,
    // and a header stored with either is kept.
    return zaokruhlenie(u.sumBezDph, s.zakladPresne) && zaokruhlenie(u.sumaDph, s.dphPresne)
        && zaokruhlenie(u.sumaDph, jednotky_->rozpis().sumy().sumaDPHPresne) && zaokruhlenie(u.sumSDph, spolu);
}

void TFAddEditVysleFakturyRozpis::prepocitat()
{
    // Runs in both cases and before the comparison, which needs the exact sums it returns.
    const JednotkyFaktury::Sucty s = jednotky_->setVypocitaneUdaje();
    if (ulozeneSuctyPlatia(s)) {
        // Lines nobody changed: the document keeps the figures it stores,
        // also where a line stored with a part of a cent would give another
        // cent on the cents of the lines.
        const UlozeneSucty& u = *ulozeneSucty_;
        sadzbaBezDPH = u.sumBezDph;
        Edit_SpoluBezDph->setText(u.sumBezDph);
        Edit_DPH->setText(u.sumaDph);
        Edit_SpoluVEuro2->setText(dvaDesatinne(cislo(u.sumBezDph) + cislo(u.sumaDph)));
        Edit_SumBezDph->setText(u.sumBezDph);
        Edit_SumaDPH->setText(u.sumaDph);
        Edit_SpoluVEuro1->setText(u.sumSDph);
        return;
    }
    sadzbaBezDPH = s.spoluBezDph;
    Edit_SpoluBezDph->setText(s.spoluBezDph);
    Edit_DPH->setText(s.dph);
    Edit_SpoluVEuro2->setText(s.spoluVEuro2);
    // The header: the lines' base, the VAT rows' VAT (reverse charge included).
    const double zaklad = cislo(s.spoluBezDph);
    const double dph = jednotky_->rozpis().sumy().sumaDPH;
    Edit_SumBezDph->setText(dvaDesatinne(zaklad));
    Edit_SumaDPH->setText(dvaDesatinne(dph));
    // For a non-payer the total is the base alone, even if the VAT rows hold a sum.
    Edit_SpoluVEuro1->setText(dvaDesatinne(CGlobalVar::instance().getIsPlatcaDPH() ? zaklad + dph : zaklad));
}

void TFAddEditVysleFakturyRozpis::zmena()
{
    // Line changes live in the work tables and not in the fields, so they are found by comparing
    // the tables with their originals and passed to the base class here.
    const bool zmenene = jednotky_->hasonlitasAdsTableJednotkyPreRozpisAdsTableJednotkyPreRozpisPovod()
        || jednotky_->hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod();
    setNewRecord(!readOnly && (stateInsert || zmenene));
    // A new document nobody has touched closes without the question.
    setOfferedRecord(!readOnly && vstup == Vstup::Novy && !zmenene);
    // A read-only document keeps the save button off whatever has changed. For the others the
    // button is set only after dokoncitOtvorenie has started the timer, so not in the middle of an
    // opening.
    if (readOnly)
        BitBtn_Ulozit->setEnabled(false);
    else if (Timer_ChangedRecord->isActive())
        BitBtn_Ulozit->setEnabled(isChanged());
}

// Returns 0 when there is no line, which the callers take as nothing to do. Without a current row
// the first line is used, so Edit and Delete then act on that one.
qint64 TFAddEditVysleFakturyRozpis::aktualnaJednotka() const
{
    if (!model_ || model_->rowCount() == 0)
        return 0;
    const QModelIndex current = DBGrid_JednotkyPreRozpis->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    return model_->value(row, QStringLiteral("ID")).toLongLong();
}

// The single gate for line commands. Keys and an activated grid row get here without a click, so
// the state of the matching button has to be tested; otherwise Delete would work in a posted
// document. A refused command returns false without running.
bool TFAddEditVysleFakturyRozpis::prikaz(QPushButton* button, void (TFAddEditVysleFakturyRozpis::*command)(),
                                         const char* method)
{
    if (!button->isEnabled() || readOnly)
        return false;
    return guarded([this, command] { (this->*command)(); }, location(method));
}

void TFAddEditVysleFakturyRozpis::pridat()
{
    jednotky_->pridat();
    obnovitJednotky();
    // Done after the refresh, because rereading the model can drop the selection. The row selected
    // is the last one in the grid; an empty grid is left alone.
    if (model_ && model_->rowCount() > 0)
        DBGrid_JednotkyPreRozpis->selectRow(model_->rowCount() - 1);
    zmena();
}

void TFAddEditVysleFakturyRozpis::editovat()
{
    const qint64 id = aktualnaJednotka();
    if (id == 0)
        return;
    // Remembered before the refresh, which can drop the selection. It is -1 when no row was
    // current: the first line is then edited, but no row is selected afterwards.
    const int row = DBGrid_JednotkyPreRozpis->currentIndex().row();
    jednotky_->Edit(id);
    obnovitJednotky();
    if (row >= 0)
        DBGrid_JednotkyPreRozpis->selectRow(row);
    zmena();
}

void TFAddEditVysleFakturyRozpis::vymazat()
{
    const qint64 id = aktualnaJednotka();
    if (id == 0)
        return;
    const ui::Answer a = ui::MessageService::instance().question(
        this, windowTitle(), ui::formTexts().confirmationText(5), {ui::Answer::Yes, ui::Answer::No}, ui::Answer::Yes);
    // Only a plain Yes deletes; any other result of the question leaves the line and the totals as
    // they are.
    if (a != ui::Answer::Yes)
        return;
    jednotky_->vymazatJednotku(id);
    obnovitJednotky();
    zmena();
}

void TFAddEditVysleFakturyRozpis::zoznamJednotiek()
{
    {
        // The inner block destroys the list before the refresh below, as both work on the same
        // jednotky_. The refresh follows however the list was closed.
        TFJednotliveRozpisy form(*jednotky_, this);
        form.open(globalDennikCislo, idknihFaktur);
        form.execModal();
    }
    obnovitJednotky();
    zmena();
}

// ---- checks --------------------------------------------------------------------------------------------

bool TFAddEditVysleFakturyRozpis::chyba(const QString& sprava, const QString& kod, QWidget* edit)
{
    // The common exit of the failed checks, whose callers return its result as their own. edit is
    // null where no single input is to blame, as with the VAT checks.
    return hlavicka::chyba(this, sprava, kod, edit);
}

bool TFAddEditVysleFakturyRozpis::chyba(const uctkniha::Chyba& ch, QWidget* edit)
{
    return chyba(ch.sprava, ch.kod, edit);
}

// Picks the check that runs when a field is left. The save does not come through here but calls
// the checks one by one in controllBeforePost, so a new rule usually has to be added in both
// places.
bool TFAddEditVysleFakturyRozpis::controllByName(const QString& name, QWidget* next)
{
    if (name == QLatin1String("Edit_Cislo"))
        return controllCislo();
    if (name == QLatin1String("Edit_DatumVystav"))
        return controllDatumVystav();
    if (name == QLatin1String("Edit_DatumDodania"))
        return tvarDatumu(Edit_DatumDodania, QString());
    if (name == QLatin1String("Edit_DatVyhot"))
        return tvarDatumu(Edit_DatVyhot, QStringLiteral("Dátum vyhotovenia: "));
    if (name == QLatin1String("Edit_DatumSplat"))
        return controllDatumSplat();
    if (name == QLatin1String("Edit_SpecSymb"))
        return controllSpecSymb();
    if (name == QLatin1String("Edit_KonsSymb"))
        return controllKonsSymb();
    if (name == QLatin1String("Edit_Ico"))
        return controllIco(next);
    if (name == QLatin1String("Edit_FormaUhrady") || name == QLatin1String("Edit_VystavilPriezviskoMeno"))
        return controllPovinne(findChild<QLineEdit*>(name));
    if (name == QLatin1String("Edit_DodaciListCislo"))
        return controllDodaciList();
    if (name == QLatin1String("Edit_CisloPovDokl"))
        return controllCisloPovDokl();
    // This field passes whatever it holds: a duplicate symbol is shown in the label, and only
    // controllVarSymbMedzitym can stop the save because of it.
    if (name == QLatin1String("Edit_VarSymb")) {
        controllDuplicitaVarSymb();
        return true;
    }
    return true; // the order number and the fields without a rule
}

bool TFAddEditVysleFakturyRozpis::controllCislo()
{
    // Advance invoices are numbered apart from the other invoices of book 51.
    return hlavicka::controllCislo(
        this, Edit_Cislo,
        [this](const QString& c) {
            // Finds another document of the same book with the same number and the same advance
            // flag. A row without a flag counts as 0, an ordinary invoice, so 1001 may exist in
            // book 51 once as an advance invoice and once as an invoice.
            return db::Statement{QStringLiteral("SELECT DatumVystav FROM tbKnihFaktur WHERE DennikCislo = ? AND Cislo = ?"
                                                " AND NOT (ID = ?) AND COALESCE(Zalohova, 0) = ?"),
                                 {globalDennikCislo, c, idknihFaktur, globalZalohova ? 1 : 0},
                                 {}};
        },
        [this](const QString& c) { return medzitym(c); });
}

bool TFAddEditVysleFakturyRozpis::controllDatumVystav()
{
    QString text = Edit_DatumVystav->text().trimmed();
    // The text is put back after the check even when it failed, so the issue date and the hidden
    // booking date remain equal.
    const std::optional<uctkniha::Chyba> ch = uctkniha::kontrolaDatumuDokladu(text);
    Edit_DatumVystav->setText(text);
    Edit_DatumZaknihavania->setText(text);
    // The longer advice belongs to one case, an advance invoice being issued with a date refused
    // under code 028. Other modes and codes get the plain message.
    if (ch && vstup == Vstup::Pridelit && ch->kod == QLatin1String("028"))
        return chyba(ch->sprava + QLatin1Char(' ') + radaVystavenia(text), ch->kod, Edit_DatumVystav);
    if (ch)
        return chyba(*ch, Edit_DatumVystav);
    // Runs only once the issue date has passed. At the save this comes before the check of the
    // made-out date, which thus finds it completed.
    if (Edit_DatVyhot->text().trimmed().isEmpty())
        Edit_DatVyhot->setText(text);
    return true;
}

bool TFAddEditVysleFakturyRozpis::tvarDatumu(QLineEdit* edit, const QString& predpona)
{
    return hlavicka::tvarDatumu(this, edit, predpona);
}

bool TFAddEditVysleFakturyRozpis::controllDatumSplat()
{
    return hlavicka::controllDatumSplat(this, Edit_DatumVystav, Edit_DatumSplat);
}

bool TFAddEditVysleFakturyRozpis::controllSumBezDph()
{
    const QString text = Edit_SumBezDph->text().trimmed();
    bool ok = false;
    text.toDouble(&ok);
    // The total is computed and cannot be typed, so the message points to no field.
    if (text.isEmpty() || !CService::IsFloat(text) || !ok)
        return chyba(QStringLiteral("PlatbaEur alebo PlatbaSkk ") + err(10) + QStringLiteral(" a vyplnené!!"),
                     QStringLiteral("10"), nullptr);
    return true;
}

bool TFAddEditVysleFakturyRozpis::controllSpecSymb()
{
    return hlavicka::controllSpecSymb(this, Edit_SpecSymb);
}

bool TFAddEditVysleFakturyRozpis::controllKonsSymb()
{
    // Completes the symbol but refuses nothing, so this check cannot stop a save.
    hlavicka::doplnitKonsSymb(Edit_KonsSymb);
    return true;
}

bool TFAddEditVysleFakturyRozpis::partnerJePlatca() const
{
    return hlavicka::partnerJePlatca(ObchPartnFK);
}

bool TFAddEditVysleFakturyRozpis::controllIco(QWidget* next)
{
    // The user is on the way to the partner picker, which will fill in the IČO anyway.
    if (next && next == BitBtn1)
        return true;
    const QString typed = Edit_Ico->text().trimmed();
    // An empty IČO is accepted unless the partner held by ObchPartnFK is a VAT payer.
    if (typed.isEmpty())
        return partnerJePlatca() ? chyba(uctkniha::chybaFormatu(), Edit_Ico) : true;
    // An IČO has eight digits at most.
    if (!CService::IsDigit(typed) || typed.size() > 8)
        return chyba(uctkniha::chybaFormatu(), Edit_Ico);
    // Filled up with zeros to eight places, so 123456 becomes 00123456 and can be compared with
    // partnerIco as text.
    Edit_Ico->setText(CService::fillOustartText(QStringLiteral("0"), typed, 8));
    // At the save next is null, and the partner is looked up only if the IČO has changed. Leaving
    // the field gives a next widget and looks it up in either case; the Enter key passes Edit_Ico
    // itself for the same effect.
    if (next || Edit_Ico->text() != partnerIco)
        return selectObchPartByIco();
    return true;
}

// Serves two fields only: anything other than Edit_FormaUhrady is reported under the caption of
// the issuer's name. A third field would need its own caption here.
bool TFAddEditVysleFakturyRozpis::controllPovinne(QLineEdit* edit)
{
    // The message names the field, as the caption beside it does.
    const QString pole = edit == Edit_FormaUhrady ? QStringLiteral("Forma úhrady: ") : QStringLiteral("Vystavil: ");
    if (edit->text().trimmed().isEmpty())
        return chyba(pole + err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!!"), QStringLiteral("001"),
                     edit);
    return true;
}

bool TFAddEditVysleFakturyRozpis::controllDodaciList()
{
    const QString text = Edit_DodaciListCislo->text().trimmed();
    if (text.isEmpty())
        return true;
    const std::optional<qint64> n = uctkniha::kladneCislo(text);
    // Zero, negative and non-numeric texts give no value from kladneCislo; a larger number than
    // 2147483647 is refused here, so what remains fits into 32 bits.
    if (!n || *n > std::numeric_limits<qint32>::max())
        return chyba(QStringLiteral("Dodací list číslo: ") + err(1) + QStringLiteral(" a ") + err(8)
                         + QStringLiteral("!!"),
                     QStringLiteral("001"), Edit_DodaciListCislo);
    // Rewritten from the number and not from the typed text, so 42 and 0042 both end as
    // 0000000042.
    Edit_DodaciListCislo->setText(CService::fillOustartText(QStringLiteral("0"), QString::number(*n), 10));
    return true;
}

// The memos are not registered with checks(), so this is tested at the save only. The lower text
// may stay empty and has no check.
bool TFAddEditVysleFakturyRozpis::controllHoreText()
{
    if (Memo_HoreText->toPlainText().trimmed().isEmpty())
        return chyba(QStringLiteral("Hore text: ") + err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!!"),
                     QStringLiteral("001"), Memo_HoreText);
    return true;
}

bool TFAddEditVysleFakturyRozpis::controllJednotky()
{
    if (!model_ || model_->rowCount() == 0)
        return chyba(err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!!"), QStringLiteral("001"),
                     DBGrid_JednotkyPreRozpis);
    return true;
}

bool TFAddEditVysleFakturyRozpis::controllDph()
{
    if (CGlobalVar::instance().getIsPlatcaDPH() && Edit_DPH->text().trimmed().isEmpty())
        return chyba(err(1) + QStringLiteral(" - DPH!!"), QStringLiteral("001"), nullptr);
    return true;
}

bool TFAddEditVysleFakturyRozpis::controllDanTyp()
{
    if (!CGlobalVar::instance().getIsPlatcaDPH())
        return true;
    const QList<QVariantMap> riadky = jednotky_->rozpis().riadky();
    // One row without a type is enough to refuse the save; the first one found ends the search.
    for (const QVariantMap& r : riadky)
        if (r.value(QStringLiteral("DanTyp")).toString().trimmed().isEmpty())
            return chyba(QStringLiteral("Daň typ: ") + err(1) + QStringLiteral("\"!!!"), QStringLiteral("001"),
                         nullptr);
    // A type the return of the document's period does not have yet lands in
    // no row of it: named when the lines were entered or changed here; lines
    // stored before are the return check's.
    if (jednotky_->hasonlitasAdsTableJednotkyPreRozpisAdsTableJednotkyPreRozpisPovod()
        || jednotky_->hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod())
        if (const QString mimoObdobia = typMimoObdobia(riadky, denObdobiaDokladu(Edit_DatumZauct->text()));
            !mimoObdobia.isEmpty())
            return chyba(mimoObdobia, QStringLiteral("056"), nullptr);
    return true;
}

bool TFAddEditVysleFakturyRozpis::controllZakladDane()
{
    if (!CGlobalVar::instance().getIsPlatcaDPH())
        return true;
    // The rows' bases may keep a part of a cent (a document stored before
    // prices went to cents): the document's base is their sum rounded once,
    // as such a document stores it, or each base on cents, as the lines
    // print and the totals of changed lines add them.
    double presne = 0;
    qint64 naCentoch = 0;
    for (const QVariantMap& r : jednotky_->rozpis().riadky()) {
        const double zaklad = cislo(r.value(QStringLiteral("ZakladDane")).toString());
        presne += zaklad;
        naCentoch += CService::centyDesatinne(zaklad);
    }
    const double sumBezDph = cislo(Edit_SumBezDph->text());
    // The base passes if either way of rounding fits. Three rows of 10.004 add up to 30.012, or to
    // 3000 cents when rounded singly: 30.01 passes the first test, 30.00 the second, and 30.02
    // fails both. The cents are added as integers, so that comparison has no drift.
    if (std::fabs(sumBezDph - presne) > 0.0051 && CService::centyDesatinne(sumBezDph) != naCentoch)
        return chyba(err(33), QStringLiteral("033"), nullptr);
    return true;
}

bool TFAddEditVysleFakturyRozpis::controllPrenesDanPov()
{
    // A non-payer is let through only without VAT rows; if there are some, they are checked like a
    // payer's.
    if (!CGlobalVar::instance().getIsPlatcaDPH() && jednotky_->rozpis().sumy().riadkov == 0)
        return true;
    // An empty code means the lines and VAT rows agree. Otherwise the code doubles as the number
    // of the error text.
    const QString kod = jednotky_->controllPrenesDanPov();
    if (kod.isEmpty())
        return true;
    return chyba(err(kod.toInt()) + QStringLiteral("!!!"), kod, nullptr);
}

bool TFAddEditVysleFakturyRozpis::controllCisloPovDokl()
{
    // The same condition by which setKniha shows the field: in other books it is hidden and the
    // user could not fill it.
    if (globalDennikCislo != 53)
        return true;
    if (Edit_CisloPovDokl->text().trimmed().isEmpty())
        return chyba(QStringLiteral("Číslo pôvod. dokladu: ") + err(1) + QStringLiteral("!!"), QStringLiteral("001"),
                     Edit_CisloPovDokl);
    return true;
}

bool TFAddEditVysleFakturyRozpis::controllBeforePost()
{
    // The checks below compare the header totals with the VAT rows, so the totals have to be
    // current before the first of them runs.
    prepocitat();
    // The checks are called directly here, so the failed field has to be marked by hand; a null
    // edit means there is nothing to mark.
    const auto krok = [](bool ok, QLineEdit* edit) {
        if (!ok && edit)
            ui::FieldChecks::setEditState(edit, ui::FieldEdit::State::Failed);
        return ok;
    };
    // The chain stops at the first failure, so the user gets one message at a time. The order
    // matters: the number is settled before the symbol given with it, and the issue date comes
    // before the made-out date it may fill and the due date that is checked with it.
    return krok(controllCislo(), Edit_Cislo) && controllVarSymbMedzitym()
        && krok(controllDatumVystav(), Edit_DatumVystav)
        && krok(tvarDatumu(Edit_DatumDodania, QString()), Edit_DatumDodania)
        && krok(tvarDatumu(Edit_DatVyhot, QStringLiteral("Dátum vyhotovenia: ")), Edit_DatVyhot)
        && krok(controllDatumSplat(), Edit_DatumSplat) && krok(controllSumBezDph(), nullptr)
        && krok(controllSpecSymb(), Edit_SpecSymb) && krok(controllKonsSymb(), Edit_KonsSymb)
        && krok(controllIco(nullptr), Edit_Ico) && krok(controllPovinne(Edit_FormaUhrady), Edit_FormaUhrady)
        && krok(controllDodaciList(), Edit_DodaciListCislo) && controllHoreText() && controllJednotky()
        && krok(controllPovinne(Edit_VystavilPriezviskoMeno), Edit_VystavilPriezviskoMeno) && controllDph()
        && controllDanTyp() && controllZakladDane() && controllPrenesDanPov()
        && krok(controllCisloPovDokl(), Edit_CisloPovDokl);
}

// ---- partner -------------------------------------------------------------------------------------------

hlavicka::Partner TFAddEditVysleFakturyRozpis::partner()
{
    // The fields are passed by position, and many have the same type: two swapped ones would
    // compile and put partner data into the wrong fields.
    return {this, Edit_Nazov, Edit_Ico, Edit_Dic, Edit_DicDph, Edit_Account, Edit_Code, Edit_Bic, Edit_Iban,
            Edit_Zastupca, Edit_Ulica, Edit_OrientacneCislo, Edit_SupisneCislo, Edit_Psc, Edit_Obec, ObchPartnFK,
            partnerIco};
}

bool TFAddEditVysleFakturyRozpis::naplnitObchPart(const db::Statement& statement)
{
    return hlavicka::naplnitObchPart(partner(), statement);
}

void TFAddEditVysleFakturyRozpis::selectObchPart()
{
    // The focus stays where it was.
    QWidget* focus = focusWidget();
    hlavicka::vybratObchPart(partner());
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

bool TFAddEditVysleFakturyRozpis::selectObchPartByIco()
{
    return hlavicka::selectObchPartByIco(partner());
}

// ---- keys --------------------------------------------------------------------------------------------------

void TFAddEditVysleFakturyRozpis::showEvent(QShowEvent* event)
{
    ui::EditorDialog::showEvent(event);
    // Qt sends a show event again when a hidden or minimised window comes back; the flag keeps the
    // focus from jumping to the IČO each time.
    if (otvoreny)
        return;
    otvoreny = true;
    // A document being issued with its partner's IČO already there (a copy,
    // an advance invoice issued as the invoice, a document saved without its
    // issued fields) opens on the IČO, where Enter looks the partner up again.
    if (stateInsert && !readOnly && Edit_Ico->isEnabled() && !Edit_Ico->text().trimmed().isEmpty())
        Edit_Ico->setFocus(Qt::OtherFocusReason);
}

bool TFAddEditVysleFakturyRozpis::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool bezModifikatora = !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        // Only a plain Enter is caught; with Shift, Ctrl or Alt the key goes on to the base class.
        if (watched == Edit_Ico && enter && bezModifikatora) {
            bool ok = false;
            guarded([this, &ok] { ok = controllIco(Edit_Ico); }, location("controllIco"));
            // ok starts as false and stays so if the lookup throws inside guarded, in which case
            // the field is marked failed and keeps the focus.
            if (ok) {
                // The check has just been made, and moving the focus would call for it a second
                // time; so skipNext has to come before the move.
                checks().skipNext();
                focusNextChild();
            } else {
                ui::FieldChecks::setEditState(Edit_Ico, ui::FieldEdit::State::Failed);
            }
            return true;
        }
        // Here the modifiers are not looked at: Shift with Enter also leaves the memo instead of
        // breaking the line.
        if ((watched == Memo_HoreText || watched == Memo_DoleText) && enter) {
            focusNextChild();
            return true;
        }
        if (watched == DBGrid_JednotkyPreRozpis) {
            // The keys are used up even when prikaz refuses the command, so a letter pressed in a
            // locked document does not reach the grid's own key handling.
            switch (key->key()) {
            case Qt::Key_P:
                prikaz(BitBtn_Pridat, &TFAddEditVysleFakturyRozpis::pridat, "BitBtn_PridatClick");
                return true;
            case Qt::Key_E:
                prikaz(BitBtn_Edit, &TFAddEditVysleFakturyRozpis::editovat, "BitBtn_EditClick");
                return true;
            case Qt::Key_Delete:
                prikaz(BitBtn_Vymazat, &TFAddEditVysleFakturyRozpis::vymazat, "BitBtn_VymazatClick");
                return true;
            default:
                break;
            }
        }
    }
    return ui::EditorDialog::eventFilter(watched, event);
}

// ---- the save --------------------------------------------------------------------------------------------------

bool TFAddEditVysleFakturyRozpis::ulozitUdaje()
{
    // Decides between insert and rewrite: for a new document or a copy no ID is passed and the
    // database assigns one, while Edit and Pridelit write to the row idknihFaktur.
    const bool novyRiadok = vstup == Vstup::Novy || vstup == Vstup::Duplikat;
    const bool zauctovany = !Edit_DatumZauct->text().trimmed().isEmpty();
    Edit_DatumZaknihavania->setText(Edit_DatumVystav->text());
    const CSQLCommand& sql = CSQLCommand::instance();
    TDM_AdsConn& dm = TDM_AdsConn::instance();
    db::Connection& conn = connection();
    // Has to be read before the write, which replaces the stored total. The posting notice after
    // the save uses it, and a new row has none.
    const std::optional<double> sumaPred =
        novyRiadok ? std::nullopt : hlavicka::ulozenaSuma(sql.getSumSDphKnihaFaktur(QString::number(idknihFaktur)));
    const QString nie = QStringLiteral("False");
    // Only prepared here; it is executed inside the transaction, and only when the number and the
    // symbol have proved free.
    const db::Script faktura = sql.getInsertIntoKnihaFaktur(
        novyRiadok ? QString() : QString::number(idknihFaktur), kniha(), Edit_Cislo->text(),
        Edit_DatumVystav->text(), QString(), Edit_DatumVystav->text(), Edit_DatumDodania->text(),
        Edit_DatVyhot->text(), Edit_DatumSplat->text(), Edit_DatumZauct->text(), Edit_SumBezDph->text(),
        Edit_SpoluVEuro1->text(), Edit_DPH->text(), Edit_VarSymb->text(), Edit_SpecSymb->text(),
        Edit_CisloPovDokl->isHidden() ? QString() : Edit_CisloPovDokl->text(), Edit_KonsSymb->text(),
        Edit_CisloObjednavky->text(), Edit_Popis->text(), QString::number(ObchPartnFK), Memo_HoreText->toPlainText(),
        Memo_DoleText->toPlainText(), Edit_VystavilPriezviskoMeno->text(), Edit_VystavilTelefon->text(),
        Edit_FormaUhrady->text(), Edit_DodaciListCislo->text(), nie, nie, pravda(globalZalohova), nie, nie,
        QStringLiteral("tbKnihFaktur"), true);

    // The document, its series, its lines and VAT rows: all of it or nothing.
    qint64 ulozene = idknihFaktur;
    // The findings are kept in variables and dealt with after the block, so no message box waits
    // for the user while the transaction is open.
    std::optional<cislovanie::Drzitel> obsadene;
    bool varSymbObsadeny = false;
    QString navrh;
    {
        db::Transaction transaction(conn);
        // The number (and the symbol given with it) once more, where the
        // write sees every other user's save.
        obsadene = cislovanie::drzitel(conn, rad(), Edit_Cislo->text(), okrem());
        // The symbol is examined only if the number is free and both fields still hold the
        // proposal; a duplicate typed by hand does not stop the save.
        varSymbObsadeny = !obsadene && varSymbZRadu()
            && cislovanie::varSymbObsadeny(conn, Edit_VarSymb->text(), okrem());
        if (obsadene || varSymbObsadeny) {
            // This branch executes no write and does not commit; it only finds the number offered
            // once the transaction has ended.
            navrh = cislovanie::dalsieVolneCislo(conn, rad(), okrem());
        } else {
            dm.adsConnExecute2(faktura);
            // Read right after the insert, because the inserts of the lines and VAT rows would put
            // another row's ID in its place.
            if (novyRiadok)
                ulozene = conn.lastInsertRowId();
            db::Script dalsie;
            if (vstup == Vstup::Pridelit) {
                // The row is rewritten, not inserted: the series of the book moves here, never back.
                const qint64 dalsieCislo = Edit_Cislo->text().trimmed().toLongLong() + 1;
                // Number 1005 moves the series to 1006. A text that is not a number reads as 0 and
                // gives 1, and the series is left alone.
                if (dalsieCislo > 1)
                    dalsie << sql.getPosunutCislovanieKnihaFaktur(kniha(), dalsieCislo);
            }
            // Both are written under the final ID: for a new document it can differ from the one
            // expected at the opening.
            jednotky_->AdsTableJednotkyPreRozpisPost(dalsie, QString::number(ulozene));
            jednotky_->AdsTableZoznamRozpisDPHPost(dalsie, QString::number(ulozene));
            if (!dalsie.isEmpty())
                dm.adsConnExecute2(dalsie);
            // Reached only after the statements above have passed; an exception on the way skips
            // it, and the document, the series and the lines stay unwritten together.
            transaction.commit();
        }
    }
    if (obsadene || varSymbObsadeny) {
        // Nothing is written; the next "Uložiť" saves under the number proposed.
        navrhnut(navrh);
        if (obsadene)
            return hlavicka::odmietnutMedzitym(this, obsadene->datumVystav, navrh);
        return chyba(QStringLiteral("Variabilny symbol už existuje! ") + cislovanie::medzitymVarSymb(navrh),
                     QStringLiteral("007"), nullptr);
    }
    // From here on the form shows the saved document.
    idknihFaktur = int(ulozene);
    fakturaID = idknihFaktur;
    // A further save would now rewrite this row, and okrem() leaves it out of the searches.
    // stateInsert and newData keep their values from the opening, because the steps below still
    // decide by them.
    vstup = Vstup::Edit;
    setOfferedRecord(false);
    CGlobalVar::instance().setLastVysFaktDt(CService::parseDate(Edit_DatumVystav->text()));

    // What follows is done with the document saved: a failure is shown and
    // the editor still closes, so the document is not saved twice.
    guarded(
        [this, &sumaPred] {
            hlavicka::upozornitNaZauctovanie(this, sumaPred,
                                             CSQLCommand::instance().getNezhodneZauctovanieFaktury(idknihFaktur));
        },
        location("ulozitUdaje"));
    // A document posted whole is never handed to the journal again; a new
    // one is, and one posted in part (or reversed) is, for what it lacks,
    // whichever way it was opened.
    guarded(
        [this, zauctovany] {
            if ((stateInsert && !zauctovany) || uctkniha::nedozauctovany(connection(), true, idknihFaktur))
                uctovanieVystavenaFaktura();
        },
        location("uctovanieVystavenaFaktura"));
    // Only a document issued now sets the issuer data offered next time; correcting an older one
    // leaves them as they are.
    if (stateInsert)
        guarded([this] { ulozitVystavilDoIni(); }, location("setVystavilPriezvikoMenoVystavilTelefonToIniFile"));
    // New, copied and newly issued documents go to print; an edited one does not, even if it was
    // saved without its issued fields.
    if (newData)
        guarded([this] { tlacit(); }, location("tlacit"));
    return true;
}

// ---- posting and print -----------------------------------------------------------------------------------------

void TFAddEditVysleFakturyRozpis::uctovanieVystavenaFaktura()
{
    // Advance invoices have the posting switch under the key "54", apart from the other documents
    // of their book.
    const QString knihaSerie = globalZalohova ? QStringLiteral("54") : kniha();
    const QVariant soZaUctovanim =
        sqlcmd::scalar(connection(), CSQLCommand::instance().getSoZaUctovanimKnihaFaktur(knihaSerie));
    // Posting goes on only for the value 1; a missing setting gives an invalid value and ends here
    // without a message.
    if (!soZaUctovanim.isValid() || soZaUctovanim.toInt() != 1)
        return;
    // The base and the VAT sums are handed over before the journal form opens, since the form
    // itself is given just the document's ID, book, texts and position.
    odovzdatNaZauctovanie(cislo(Edit_SumBezDph->text()), false, jednotky_->rozpis().sumy());
    if (globalDennikCislo != 51 && globalDennikCislo != 53)
        return;
    {
        const bool dobropis = globalDennikCislo == 53;
        const QPoint p = Edit_Popis->mapToGlobal(QPoint(0, 0));
        // The form lives in an inner block, so it is gone before the posting date is read below. p
        // passes it the screen position of Edit_Popis.
        TFUctKniha journal(this);
        journal.setFromKnihaFaktur(idknihFaktur, globalDennikCislo,
                                   dobropis ? QStringLiteral("Vystavené dobropisy") : QStringLiteral("Vystavené faktúry"),
                                   Edit_Cislo->text(), Edit_DatumZaknihavania->text(), Edit_Popis->text(),
                                   dobropis ? QStringLiteral("DoV") : QStringLiteral("FaV"), Edit_VarSymb->text(),
                                   p.x(), p.y(), kFormular);
        journal.execModal(this);
    }
    // Read back from storage and not assumed, since the user may leave the journal without
    // posting. The date field then keeps what it had.
    const QDate zauctovane = TFUctKniha::datumZauctovania(globalDennikCislo, idknihFaktur);
    if (zauctovane.isValid())
        Edit_DatumZauct->setText(zauctovane.toString(kFormat));
}

void TFAddEditVysleFakturyRozpis::tlacit()
{
    // Needs the ID set after the commit; before it, a new document has only the expected one. The
    // print settings are compared with "True" exactly, so "1" or "true" prints nothing.
    const QString id = QString::number(idknihFaktur);
    ui::FormOpeners& formulare = ui::FormOpeners::instance();
    // Each print only once its report is routed.
    if (CSettings::read(settings::TlacVysluFaktPriZakn) == QLatin1String("True")) {
        if (globalZalohova) {
            const QString kluc = QStringLiteral("VyslaZalohovaFaktura");
            if (ui::printAvailable(kluc))
                formulare.open(kTlac, this, {kluc, QStringLiteral("Zálohová faktúra"), QString(), id, kniha()});
        } else {
            const QString kluc = QStringLiteral("VyslaFaktura");
            if (ui::printAvailable(kluc))
                formulare.open(kTlac, this,
                               {kluc, QStringLiteral("Vyšlá faktúra"), QString(), id, kniha(), QStringLiteral("-1")});
        }
    }
    // Independent of the first setting: a credit note can print both documents, either one or
    // none.
    if (globalDennikCislo == 53 && CSettings::read(settings::TlacitLikvidacnyList) == QLatin1String("True")) {
        const QString kluc = QStringLiteral("PrijataFaktura");
        if (ui::printAvailable(kluc))
            formulare.open(kTlac, this,
                           {kluc, QStringLiteral("Prijatá faktúra"), QString(), id, kniha(), QStringLiteral("-1")});
    }
}
