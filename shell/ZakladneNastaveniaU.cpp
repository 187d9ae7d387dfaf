/*
 * Shows the modal settings dialog of one organisation and saves what is changed in it. The
 * constructor builds all the pages, fills them from the master database and the database of the
 * connected year, and then records what was loaded as the baseline. From then on a timer compares
 * the widgets with that baseline and enables the save button accordingly. A save first runs the
 * field checks, which may rewrite values into their padded form, and then writes the database
 * changes in one transaction on the year connection. Both buttons, the window's close button and
 * Esc end in the same close routine. The statement pages look after their own rows and take no
 * part in the save.
 */
#include "ZakladneNastaveniaU.h"

#include "DataModuleSupport.h"
#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "DbTransaction.h"
#include "EditorDialog.h"
#include "ElectricSignU.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "ExceptionU.h"
#include "FormOpeners.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "IBANU.h"
#include "MessageService.h"
#include "ProgramOptionsU.h"
#include "ServiceU.h"
#include "UsersConsolWindowTextU.h"
#include "VykazRiadkyU.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

#include <utility>

namespace {

const char* const kClass = "TFZakladneNastavenia";
// The form the group "Kontrola priebehu roka" opens, by its registered name.
const QString kKontrolaPriebehuRoka = QStringLiteral("TFKontrolaPriebehuRoka");

// Gives the place of an error for the wrapped exceptions and guarded handlers, for example
// "TFZakladneNastavenia.fillTabSheet1".
QString location(const char* method)
{
    return QString::fromLatin1(kClass) + QLatin1Char('.') + QString::fromLatin1(method);
}

// "<field>: " + E1 + " a " + E8 + "!!", the message of a refused field.
QString fieldMessage(const QString& label)
{
    const CErrorText& texts = CErrorText::instance();
    return label + texts.getErrorMsg(1) + QStringLiteral(" a ") + texts.getErrorMsg(8) + QStringLiteral("!!");
}

// The same two captions serve the VAT check box and the boolean cells of the book grids;
// onBookItemChanged compares a cell's text with this result, so both sides have to come from here.
QString yesNo(bool checked)
{
    return checked ? QStringLiteral("Áno") : QStringLiteral("Nie");
}

// Tree nodes: caption and state index, in the tree's order.
struct TreeNode {
    const char* text;
    // Counted from 1 and stored in the node's UserRole. It is not the page index: pageOfStateIndex
    // turns it into one.
    int stateIndex;
};
// The tree's order differs from the order of the pages. "Nastavenia" stands before "Daňové
// priznanie" and carries 8, which leads to page 6, while the tax return carries 7 and leads to
// page 7.
const TreeNode kTreeNodes[] = {
    {"Základne parametre", 1},    {"Kniha faktúr", 2}, {"Pokladňa", 3},
    {"Predkontačné účty", 4},     {"Analitika vo vykazoch", 5},
    {"Súvaha", 6},                {"Nastavenia", 8},   {"Daňové priznanie", 7},
};

// Sheet captions of the pages 0..7.
const char* const kSheetCaptions[] = {
    "Zakladne parametre", "Kniha faktúr", "Pokladna",  "Predkontačne účty",
    "Analitika vo vykazoch", "Suvaha",    "Nastavenia", "Danove priznanie",
};

// Columns of the organisation row that page 0 edits, in the order of the
// dialog's text edits (see orgEdits_), then the check box and the bank.
const char* const kOrgTextColumns[] = {
    "Ico",    "Dic",   "IcDph",        "Nazov", "ObchRegist", "Ulica",   "OrientacneCislo",
    "SupisneCislo", "Psc", "Obec", "StatutZastup", "Kraj", "Pobocka", "Account", "Code",
    "Iban",   "Bic",
};
// Position of SupisneCislo in both kOrgTextColumns and orgEdits_, counted from 0. The save binds
// this one text as a number, so the constant has to move along when a column is put in before it.
constexpr int kSupisneCisloIndex = 7;

// What an item of the bank list carries besides the bank's ID.
constexpr int kKodBankyRole = Qt::UserRole + 1;
// The bank's ID is held in Qt::UserRole itself, the role that currentData and findData use by
// default, so the code and the BIC take the next two roles.
constexpr int kBicRole = Qt::UserRole + 2;

// Cells of the book grids: the next number accepts digits, the opening
// balance a number with '.' or ','; both are shown as the table keeps them.
class BookDelegate : public QStyledItemDelegate {
public:
    // A balanceColumn of -1 means a grid without an opening balance: no cell has that column, so
    // the balance branches are not entered.
    BookDelegate(int numberColumn, int numberLength, int balanceColumn, QObject* parent)
        : QStyledItemDelegate(parent), numberColumn_(numberColumn), numberLength_(numberLength),
          balanceColumn_(balanceColumn)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        if (index.column() != numberColumn_ && index.column() != balanceColumn_)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* edit = new QLineEdit(parent);
        // The pattern also accepts an empty text. It is not refused here, as normalisedNumber
        // turns it into the first number when the row is saved.
        if (index.column() == numberColumn_) {
            edit->setMaxLength(numberLength_);
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
        } else {
            // The validator has to let half-typed amounts such as "-" or "12," through, otherwise
            // they could not be typed at all. Whether the finished text is an amount is decided in
            // setModelData.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("-?\\d*([.,]\\d*)?")), edit));
        }
        return edit;
    }

    // Writes the editor's text back into the cell. The balance goes through balanceText, so the
    // cell holds the same form as after loading; the other columns take Qt's default route.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit || index.column() != balanceColumn_) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        const QVariant balance = balanceText(edit->text());
        // A lone sign or separator is no amount: the cell keeps its value.
        if (!balance.isValid())
            return;
        model->setData(index, balance, Qt::EditRole);
    }

    // The opening balance as the grid shows it ("#0.00"); an empty text
    // clears it, one that is no number gives an invalid QVariant.
    static QVariant balanceText(QString text)
    {
        text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
        if (text.isEmpty())
            return QString();
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok)
            return {};
        return QString::number(double(CService::RoundD(v, 2)), 'f', 2);
    }

private:
    int numberColumn_;
    int numberLength_;
    int balanceColumn_;
};

// Detaches the schemas attached for the save, whatever happens.
class AttachedSchemas {
public:
    // Keeps a reference to the connection, so the connection has to outlive this object. A
    // destructor must not throw, hence each detach has its own try and a failed one does not stop
    // the next.
    explicit AttachedSchemas(db::Connection& c) : c_(c) {}
    ~AttachedSchemas()
    {
        for (const QString& s : std::as_const(names_)) {
            try {
                c_.detach(s);
            } catch (...) {
                // Closing the connection drops it anyway.
            }
        }
    }
    void attach(const QString& path, const QString& schema)
    {
        // The name is noted after the attach has succeeded. If attach throws, the destructor does
        // not try to detach a schema that is not there.
        c_.attach(path, schema);
        names_.append(schema);
    }

private:
    db::Connection& c_;
    QStringList names_;
};

// Compares the files behind two paths, with links and relative parts resolved. Qt gives an empty
// canonical path for a file that does not exist, so a missing file counts as different from
// everything, even from itself.
bool samePath(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// An empty edit is stored as NULL, not as an empty string.
QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Cislovanie before a post: a number (0 when it is none, 1 instead of 0),
// padded with "0" to ten characters.
QString normalisedNumber(const QString& text)
{
    // "12" becomes "0000000012". An empty text or one with letters fails the conversion, counts as
    // 0 and so ends as "0000000001".
    bool ok = false;
    qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok)
        n = 0;
    if (n == 0)
        n = 1;
    return CService::fillOustartText(QStringLiteral("0"), QString::number(n), 10);
}

} // namespace

// ---- Creation -----------------------------------------------------------------

TFZakladneNastavenia::TFZakladneNastavenia(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FZakladneNastavenia"));
    setWindowTitle(QStringLiteral("Základné nastavenia"));

    TV = new QTreeWidget(this);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setHeaderHidden(true);
    TV->setMinimumWidth(170);
    TV->setMaximumWidth(220);
    for (const TreeNode& n : kTreeNodes) {
        auto* item = new QTreeWidgetItem(TV, QStringList{QString::fromUtf8(n.text)});
        // showNodeLater and TVDblClick read the state index back from this role to find the page.
        item->setData(0, Qt::UserRole, n.stateIndex);
    }
    // One click (or an arrow key) shows the node's page; a double click still does.
    connect(TV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { showNodeLater(item); });
    // Needed beside currentItemChanged, which Qt does not emit for a click on the node that is
    // already current.
    connect(TV, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { showNodeLater(item); });
    connect(TV, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { TVDblClick(item); });

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    QWidget* pages[8] = {};
    for (int i = 0; i < 8; ++i) {
        if (i == 3) {
            PredkontacneUcty = new TPredkontacneUctyPage;
            pages[i] = PredkontacneUcty;
        } else if (i == 6) {
            Nastavenia = new TNastaveniaPage;
            pages[i] = Nastavenia;
        } else if (i == 4) {
            VykazVZS = vykazPage(QStringLiteral("VZS"), i);
            pages[i] = VykazVZS;
        } else if (i == 5) {
            VykazSVH = vykazPage(QStringLiteral("SVH"), i);
            pages[i] = VykazSVH;
        } else if (i == 7) {
            VykazDP = vykazPage(QStringLiteral("DP"), i);
            pages[i] = VykazDP;
        } else {
            pages[i] = new QWidget;
        }
        // Object names count from 1, so page 0 is TabSheet1. The fillTabSheet methods follow the
        // same count: fillTabSheet5 fills the page with index 4.
        pages[i]->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        // A page wider or taller than the screen scrolls instead of widening
        // the dialog past it.
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("ScrollBox%1").arg(i + 1));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        // The pages are created without a parent; setWidget hands each one to its scroll area,
        // which then owns and deletes it.
        scroll->setWidget(pages[i]);
        PageControl1->addTab(scroll, QString::fromUtf8(kSheetCaptions[i]));
    }
    buildPage0(pages[0]);
    buildBookPage(pages[1], DBGrid_ZoznamKnihaFaktur, QStringLiteral("DBGrid_ZoznamKnihaFaktur"));
    buildBookPage(pages[2], DBGrid_ZoznamPokladna, QStringLiteral("DBGrid_ZoznamPokladna"));

    Panel_Buttons = new QWidget(this);
    Panel_Buttons->setObjectName(QStringLiteral("Panel_Buttons"));
    // Esc parks the focus here; a second Esc closes the dialog.
    Panel_Buttons->setFocusPolicy(Qt::ClickFocus);
    BitBtn_Ulozit = new QPushButton(QStringLiteral("Uložiť"), Panel_Buttons);
    BitBtn_Ulozit->setObjectName(QStringLiteral("BitBtn_Ulozit"));
    BitBtn_Cancel = new QPushButton(QStringLiteral("Koniec"), Panel_Buttons);
    BitBtn_Cancel->setObjectName(QStringLiteral("BitBtn_Cancel"));
    for (QPushButton* b : {BitBtn_Ulozit, BitBtn_Cancel}) {
        // Qt makes push buttons in a dialog auto-default, and Enter would then press one of them.
        // Here Enter moves on to the next field instead, see eventFilter.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    BitBtn_Ulozit->setEnabled(false);
    connect(BitBtn_Ulozit, &QPushButton::clicked, this, [this] { requestClose(true); });
    connect(BitBtn_Cancel, &QPushButton::clicked, this, [this] { requestClose(false); });
    auto* buttons = new QHBoxLayout(Panel_Buttons);
    buttons->addStretch();
    buttons->addWidget(BitBtn_Ulozit);
    buttons->addWidget(BitBtn_Cancel);

    auto* body = new QHBoxLayout;
    body->addWidget(TV);
    body->addWidget(PageControl1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(Panel_Buttons);

    Timer_Zmena = new QTimer(this);
    Timer_Zmena->setObjectName(QStringLiteral("Timer_Zmena"));
    Timer_Zmena->setInterval(100);
    connect(Timer_Zmena, &QTimer::timeout, this, [this] { Timer_ZmenaTimer(); });

    // Creation order: countries, pages, options, period buttons, timer.
    fillCountries();
    // Pages are changed through the tree, so the tab bar is hidden and the tab widget serves as a
    // plain stack.
    PageControl1->tabBar()->hide();
    PageControl1->setCurrentIndex(0);
    fillTabSheet1();
    fillTabSheet2();
    fillTabSheet3();
    PredkontacneUcty->load();
    fillTabSheet5();
    fillTabSheet6();
    Nastavenia->load();
    fillTabSheet8();
    setPeriodButtons(ComboBox_Rok, Button_RokMinus, Button_RokPlus);
    setPeriodButtons(ComboBox_Mesiac, Button_MesiacMinus, Button_MesiacPlus);

    // Key handling of every field, focus colours and exit checks of every
    // edit. (Not the inner edits of compound controls, which Qt names "qt_...".)
    checks_ = new ui::FieldChecks(this);
    checks_->setSkipTarget(BitBtn_Cancel);
    // This has to run after every page has been built and filled, because it takes the fields that
    // exist at this moment. The search goes through all levels, so the edits of the option and
    // statement pages get the same checks and key handling. An edit created later would have
    // neither.
    const QList<QWidget*> fields = findChildren<QWidget*>();
    for (QWidget* w : fields) {
        if (w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (auto* line = qobject_cast<QLineEdit*>(w))
            checks_->add(line, [this, line](QWidget* next) { return controllField(line, next); });
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w))
            w->installEventFilter(this);
    }

    // Up to here isChanged answers false whatever the widgets hold, because the baselines are
    // still being put together.
    loading_ = false;
    Timer_Zmena->start();

    // As large as the content wants, as far as the screen allows.
    QSize size = sizeHint();
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
}

TFZakladneNastavenia::~TFZakladneNastavenia()
{
    // The edits lose the focus while they go: no check any more.
    checks_->stop();
}

// Creates a statement page for one kind of row. It has no parent until the constructor puts it
// into its scroll area, and pageIndex must be the index it is added under, since the focus rule
// compares against it.
TVykazRiadkyPage* TFZakladneNastavenia::vykazPage(const QString& znak, int pageIndex)
{
    auto* page = new TVykazRiadkyPage(znak);
    // An insert puts the focus into the caption only on the page shown.
    page->setIsCurrentPage([this, pageIndex] { return PageControl1->currentIndex() == pageIndex; });
    return page;
}

void TFZakladneNastavenia::buildPage0(QWidget* page)
{
    auto edit = [page](const char* name, int maxLength) {
        auto* e = new QLineEdit(page);
        e->setObjectName(QString::fromLatin1(name));
        // A maxLength of 0 keeps Qt's own limit; the IBAN and BIC edits are made that way.
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        return e;
    };
    Edit_Ico = edit("Edit_Ico", 10);
    // The data lie in the IČO's folder: the IČO is given when the
    // organisation is added and never changes afterwards.
    Edit_Ico->setReadOnly(true);
    Edit_Ico->setToolTip(QStringLiteral("IČO sa zadáva pri pridaní organizácie a nedá sa zmeniť."));
    Edit_Dic = edit("Edit_Dic", 10);
    Edit_IcDph = edit("Edit_IcDph", 12);
    Edit_Nazov = edit("Edit_Nazov", 50);
    Edit_ObchRegist = edit("Edit_ObchRegist", 50);
    Edit_Ulica = edit("Edit_Ulica", 50);
    Edit_OrientacneCislo = edit("Edit_OrientacneCislo", 10);
    Edit_SupisneCislo = edit("Edit_SupisneCislo", 10);
    // The column is a number.
    Edit_SupisneCislo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), Edit_SupisneCislo));
    Edit_Psc = edit("Edit_Psc", 7);
    Edit_Obec = edit("Edit_Obec", 50);
    Edit_StatutZastup = edit("Edit_StatutZastup", 50);
    Edit_Kraj = edit("Edit_Kraj", 50);
    Edit_Pobocka = edit("Edit_Pobocka", 50);
    Edit_Account = edit("Edit_Account", 16);
    Edit_Code = edit("Edit_Code", 4);
    Edit_Iban = edit("Edit_Iban", 0);
    Edit_Bic = edit("Edit_Bic", 0);
    // The order must match kOrgTextColumns entry by entry. Loading, the snapshot, the change test
    // and the save all pair an edit with its column by index alone, so a swap here would write
    // values into the wrong columns without any error.
    orgEdits_ = {Edit_Ico,  Edit_Dic,  Edit_IcDph,        Edit_Nazov, Edit_ObchRegist, Edit_Ulica,
                 Edit_OrientacneCislo, Edit_SupisneCislo, Edit_Psc, Edit_Obec, Edit_StatutZastup,
                 Edit_Kraj, Edit_Pobocka, Edit_Account, Edit_Code, Edit_Iban, Edit_Bic};

    CheckBox_PlatcaDph = new QCheckBox(yesNo(false), page);
    CheckBox_PlatcaDph->setObjectName(QStringLiteral("CheckBox_PlatcaDph"));
    connect(CheckBox_PlatcaDph, &QCheckBox::toggled, this,
            [this](bool on) { CheckBox_PlatcaDph->setText(yesNo(on)); });

    ComboBox_BankUst = new QComboBox(page);
    ComboBox_BankUst->setObjectName(QStringLiteral("ComboBox_BankUst"));
    // The long bank names do not widen the page; the list shows them whole.
    ComboBox_BankUst->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox_BankUst->setMinimumContentsLength(20);
    // A box to fill in like the edits beside it, not grey like the disabled "Kód krajiny".
    {
        QPalette p = ComboBox_BankUst->palette();
        for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
            p.setColor(g, QPalette::Button, p.color(g, QPalette::Base));
        ComboBox_BankUst->setPalette(p);
    }
    ComboBox_KodKrajiny = new QComboBox(page);
    ComboBox_KodKrajiny->setObjectName(QStringLiteral("ComboBox_KodKrajiny"));

    auto* org = new QGridLayout;
    int row = 0;
    // Each entry takes two grid columns, label and widget: col 0 uses grid columns 0 and 1, col 1
    // uses 2 and 3. The row advances after col 1, so the calls have to alternate between 0 and 1.
    auto add = [&](const char* label, QWidget* w, int col) {
        org->addWidget(new QLabel(QString::fromUtf8(label), page), row, col * 2);
        org->addWidget(w, row, col * 2 + 1);
        if (col == 1)
            ++row;
    };
    add("IČO:", Edit_Ico, 0);
    add("DIČ:", Edit_Dic, 1);
    add("Dič-Dph:", Edit_IcDph, 0);
    add("Platca DPH:", CheckBox_PlatcaDph, 1);
    add("Názov organizácie:", Edit_Nazov, 0);
    add("Obchodný register:", Edit_ObchRegist, 1);
    add("Ulica:", Edit_Ulica, 0);
    add("Orientačné čislo:", Edit_OrientacneCislo, 1);
    add("Supisné číslo:", Edit_SupisneCislo, 0);
    add("PSČ:", Edit_Psc, 1);
    add("Obec:", Edit_Obec, 0);
    add("Štat. zástup.:", Edit_StatutZastup, 1);
    add("Kraj:", Edit_Kraj, 0);
    add("Penažný ústav:", ComboBox_BankUst, 1);
    add("Pobočka:", Edit_Pobocka, 0);
    add("Kód krajiny:", ComboBox_KodKrajiny, 1);
    add("Číslo účtu:", Edit_Account, 0);
    add("Kód banky:", Edit_Code, 1);
    add("IBAN:", Edit_Iban, 0);
    add("BIC:", Edit_Bic, 1);
    // Both columns of edits share the width; the labels keep theirs.
    org->setColumnStretch(1, 1);
    org->setColumnStretch(3, 1);
    for (QLineEdit* e : page->findChildren<QLineEdit*>())
        e->setMinimumWidth(160);

    auto arrow = [page](const char* name, Qt::ArrowType type) {
        auto* b = new QToolButton(page);
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(type);
        return b;
    };
    ComboBox_Rok = new QComboBox(page);
    ComboBox_Rok->setObjectName(QStringLiteral("ComboBox_Rok"));
    Button_RokMinus = arrow("Button_RokMinus", Qt::LeftArrow);
    Button_RokPlus = arrow("Button_RokPlus", Qt::RightArrow);
    ComboBox_Mesiac = new QComboBox(page);
    ComboBox_Mesiac->setObjectName(QStringLiteral("ComboBox_Mesiac"));
    Button_MesiacMinus = arrow("Button_MesiacMinus", Qt::LeftArrow);
    Button_MesiacPlus = arrow("Button_MesiacPlus", Qt::RightArrow);
    connect(Button_RokMinus, &QToolButton::clicked, this, [this] { stepYear(-1); });
    connect(Button_RokPlus, &QToolButton::clicked, this, [this] { stepYear(1); });
    connect(Button_MesiacMinus, &QToolButton::clicked, this, [this] { stepMonth(-1); });
    connect(Button_MesiacPlus, &QToolButton::clicked, this, [this] { stepMonth(1); });
    // The bank picked brings its code and BIC along; another bank's BIC
    // would be wrong, so one without a BIC empties the box.
    connect(ComboBox_BankUst, &QComboBox::activated, this, [this](int index) {
        // Qt emits activated for a choice made by the user and not for setCurrentIndex, so loading
        // the organisation does not overwrite its stored code and BIC. A bank without a code
        // leaves both edits as they are.
        const QString kod = ComboBox_BankUst->itemData(index, kKodBankyRole).toString();
        if (kod.isEmpty())
            return;
        Edit_Code->setText(kod);
        Edit_Bic->setText(ComboBox_BankUst->itemData(index, kBicRole).toString());
    });
    // The arrows change the year with setCurrentIndex, which does not emit activated; stepYear
    // therefore runs the same two steps itself.
    connect(ComboBox_Rok, &QComboBox::activated, this, [this] {
        setPeriodButtons(ComboBox_Rok, Button_RokMinus, Button_RokPlus);
        ui::guardHandler(this, [this] { ComboBox_RokChange(); });
    });
    connect(ComboBox_Mesiac, &QComboBox::activated, this,
            [this] { setPeriodButtons(ComboBox_Mesiac, Button_MesiacMinus, Button_MesiacPlus); });

    auto* period = new QGroupBox(QStringLiteral("Účtovné obdobie"), page);
    period->setObjectName(QStringLiteral("GroupBox_Obdobie"));
    auto* p = new QGridLayout(period);
    p->addWidget(new QLabel(QStringLiteral("Rok:"), period), 0, 0);
    p->addWidget(Button_RokMinus, 0, 1);
    p->addWidget(ComboBox_Rok, 0, 2);
    p->addWidget(Button_RokPlus, 0, 3);
    p->addWidget(new QLabel(QStringLiteral("Mesiac:"), period), 1, 0);
    p->addWidget(Button_MesiacMinus, 1, 1);
    p->addWidget(ComboBox_Mesiac, 1, 2);
    p->addWidget(Button_MesiacPlus, 1, 3);

    auto* check = new QGroupBox(QStringLiteral("Kontrola priebehu roka"), page);
    check->setObjectName(QStringLiteral("GroupBox_KontrolaPriebehuRoka"));
    Button_KontrolaPriebehuRoka = new QPushButton(QStringLiteral("Spustiť"), check);
    Button_KontrolaPriebehuRoka->setObjectName(QStringLiteral("Button_KontrolaPriebehuRoka"));
    Button_KontrolaPriebehuRoka->setAutoDefault(false);
    // The year-progress check opens over this dialog once the main window has registered it.
    Button_KontrolaPriebehuRoka->setEnabled(ui::FormOpeners::instance().has(kKontrolaPriebehuRoka));
    // The button is the context object of this connection, so the connection ends when the button
    // is deleted. The state is asked again with has(), since the signal passes on the name alone.
    connect(&ui::FormOpeners::instance(), &ui::FormOpeners::changed, Button_KontrolaPriebehuRoka,
            [this](const QString& name) {
                if (name == kKontrolaPriebehuRoka)
                    Button_KontrolaPriebehuRoka->setEnabled(ui::FormOpeners::instance().has(name));
            });
    connect(Button_KontrolaPriebehuRoka, &QPushButton::clicked, this, [this] {
        ui::guardHandler(this, [this] { ui::FormOpeners::instance().open(kKontrolaPriebehuRoka, this); },
                         location("Button_KontrolaPriebehuRokaClick"));
    });
    auto* c = new QHBoxLayout(check);
    c->addWidget(Button_KontrolaPriebehuRoka);
    c->addStretch();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(period);
    bottom->addWidget(check);
    auto* l = new QVBoxLayout(page);
    l->addLayout(org);
    l->addLayout(bottom);
    l->addStretch();
}

// Creates a book grid and stores it through the reference in the caller's member. That assignment
// has to come first: the comparison below recognises the invoice book page by the member, and that
// page alone gets the row for the electronic signature.
void TFZakladneNastavenia::buildBookPage(QWidget* page, QTableView*& grid, const QString& name)
{
    grid = new QTableView(page);
    grid->setObjectName(name);
    grid->horizontalHeader()->setSectionsMovable(false);
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    auto* l = new QVBoxLayout(page);
    l->addWidget(grid, 1);
    if (grid == DBGrid_ZoznamKnihaFaktur) {
        Button_ElectricSign = new QPushButton(QStringLiteral("Spustiť"), page);
        Button_ElectricSign->setObjectName(QStringLiteral("Button_ElectricSign"));
        Button_ElectricSign->setAutoDefault(false);
        connect(Button_ElectricSign, &QPushButton::clicked, this, [this] { Button_ElectricSignClick(); });
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Nastaviť elektronický podpis:"), page));
        row->addWidget(Button_ElectricSign);
        row->addStretch();
        l->addLayout(row);
    }
}

void TFZakladneNastavenia::Button_ElectricSignClick()
{
    ui::guardHandler(
        this,
        [this] {
            TFElectricSign dlg(this);
            dlg.execModal();
        },
        location("Button_ElectricSignClick"));
}

// The country box is disabled and shows a result: it starts at "SK" and changes when checkIban
// takes a valid IBAN apart.
void TFZakladneNastavenia::fillCountries()
{
    ComboBox_KodKrajiny->addItems(CIBAN::countryCodes());
    selectCountry(QStringLiteral("SK"));
    ComboBox_KodKrajiny->setEnabled(false);
}

// Sets the country and the lengths that depend on it. ibanLength covers the bank code and the
// account together, so with a length of 20 the account may have 16 characters and the code takes
// the other 4. An unknown code changes neither the box nor the length.
void TFZakladneNastavenia::selectCountry(const QString& code)
{
    const int index = CIBAN::countryIndex(code);
    if (index < 0)
        return;
    ComboBox_KodKrajiny->setCurrentIndex(index);
    ibanLength = CIBAN::nationalLength(code);
    Edit_Account->setMaxLength(qMax(1, ibanLength - 4));
}

// ---- Loading ------------------------------------------------------------------

void TFZakladneNastavenia::fillTabSheet1()
{
    try {
        CGlobalVar& gv = CGlobalVar::instance();

        ComboBox_Rok->clear();
        ComboBox_Mesiac->clear();
        // The first year flagged active wins; -1 stands for none.
        int active = -1;
        {
            db::Query q = DM_AdsMaster().AdsQuery_Rok();
            for (int i = 0; q.next(); ++i) {
                ComboBox_Rok->addItem(q.asString(QStringLiteral("Rok")));
                if (active < 0 && q.asBool(QStringLiteral("Active")))
                    active = i;
            }
        }
        // Qt selects the first item by itself when it is added to an empty box. Setting the index
        // explicitly undoes that, also with -1, so that no year appears chosen when none is
        // active.
        ComboBox_Rok->setCurrentIndex(active);
        globalComboboxRokItemIndex = ComboBox_Rok->currentIndex();

        // The months offered are those of the year offered. Another
        // member's closing may have moved the organisation to a year this
        // connection does not work in yet: its months come from its own
        // database, as when that year is chosen.
        const QString rok = ComboBox_Rok->currentText();
        // True when the months can be taken from the open connection: the offered year is the
        // connected one, no year is active, or the text is not a four-digit year that could lead
        // to a file.
        const bool pripojenyRok = active < 0 || rok.size() != 4 || !CService::IsDigit(rok)
            || samePath(gv.getYearDBFilePath(rok), DM_AdsConn().getAdsConnection().path());
        // The month this connection works in.
        int otvoreny = -1;
        int mesiacov = 0;
        {
            // The connected year's months are read in either case, because the month worked in is
            // needed below. They go into the box just when this year is the one offered.
            db::Query q = DM_AdsConn().openLookup(QStringLiteral("AdsQuery_tbUctObdMes"));
            for (; q.next(); ++mesiacov) {
                if (pripojenyRok)
                    ComboBox_Mesiac->addItem(q.asString(QStringLiteral("UctMesiacNazov")));
                // Month IDs count from 1 and box indexes from 0, so ID 3 gives index 2. The save
                // adds the 1 again.
                if (otvoreny < 0 && q.asBool(QStringLiteral("Uctuje")))
                    otvoreny = q.asInt(QStringLiteral("ID")) - 1;
            }
        }
        // An ID beyond the number of months read has no entry in the box, so no month is
        // preselected.
        if (otvoreny >= mesiacov)
            otvoreny = -1;
        if (pripojenyRok)
            ComboBox_Mesiac->setCurrentIndex(otvoreny);
        else
            ComboBox_RokChange();
        globalComboboxMesiacItemIndex = ComboBox_Mesiac->currentIndex();
        // The period this user works in. After another user's closing it is
        // not the one stored: the year offered then moves this user, and
        // the one worked in moves the organisation back, so either is a
        // change that "Uložiť" takes and "Koniec" asks about.
        pracovnyRokIndex_ = globalComboboxRokItemIndex;
        pracovnyMesiacIndex_ = globalComboboxMesiacItemIndex;
        if (!pripojenyRok) {
            // Say the connected year is entry 0 and the organisation has moved on to entry 1. The
            // box then offers 1 and globalComboboxRokItemIndex is 1, while pracovnyRokIndex_
            // becomes 0. Leaving the box at 1 differs from the second value and choosing 0 differs
            // from the first, so rokZmeneny is true either way.
            const int pracovny = ComboBox_Rok->findText(gv.getUctovanyRok().trimmed());
            if (pracovny >= 0) {
                pracovnyRokIndex_ = pracovny;
                pracovnyMesiacIndex_ = otvoreny;
            }
        }

        ComboBox_BankUst->clear();
        {
            // One row per bank code: the code tells apart the banks of one
            // name (a bank's branch and its foreign seat, a former bank's code).
            db::Query q = DM_AdsConn().openLookup(QStringLiteral("AdsQuery_tbBankUstav"));
            while (q.next()) {
                const QString nazov = q.asString(QStringLiteral("Nazov")).trimmed();
                const QString kod = q.asString(QStringLiteral("Kod")).trimmed();
                ComboBox_BankUst->addItem(kod.isEmpty() ? nazov : nazov + QStringLiteral(" (") + kod + QLatin1Char(')'),
                                          q.value(QStringLiteral("ID")));
                ComboBox_BankUst->setItemData(ComboBox_BankUst->count() - 1, kod, kKodBankyRole);
                ComboBox_BankUst->setItemData(ComboBox_BankUst->count() - 1,
                                              q.asString(QStringLiteral("Bic")).trimmed(), kBicRole);
            }
        }

        // The organisation row; its rowid names it for the save.
        zakladParamId_ = QVariant();
        // Keyed by lower-case column names, so the spelling of the columns in the table need not
        // match that in kOrgTextColumns.
        QVariantMap row;
        {
            db::Query q(DM_AdsMaster().getAdsConnection(),
                        QStringLiteral("SELECT rowid AS zp_rowid, * FROM tbZakladParam ORDER BY ID LIMIT 1"));
            if (q.next()) {
                // Column 0 is the rowid put in front of the asterisk, which is why the loop over
                // the other columns starts at 1. With an empty table the ID stays invalid and the
                // save inserts a row instead of updating one.
                zakladParamId_ = q.value(0);
                const QStringList names = q.columnNames();
                for (int i = 1; i < names.size(); ++i)
                    row.insert(names.at(i).toLower(), q.value(i));
            }
        }
        auto text = [&row](const char* column) { return row.value(QString::fromLatin1(column).toLower()).toString(); };
        for (int i = 0; i < orgEdits_.size(); ++i)
            orgEdits_[i]->setText(text(kOrgTextColumns[i]));
        const QVariant platca = row.value(QStringLiteral("platcadph"));
        // The flag may be stored as the text "True" or "T" or as a number other than 0. NULL and
        // anything else leave the box unchecked.
        CheckBox_PlatcaDph->setChecked(!platca.isNull() && (platca.toString() == QLatin1String("True")
                                                            || platca.toString() == QLatin1String("T")
                                                            || platca.toInt() != 0));
        // setChecked emits toggled just when the state changes, so the caption is also set here
        // for a box that keeps its state.
        CheckBox_PlatcaDph->setText(yesNo(CheckBox_PlatcaDph->isChecked()));
        const QVariant bank = row.value(QStringLiteral("bankust_fk"));
        ComboBox_BankUst->setCurrentIndex(bank.isNull() ? -1 : ComboBox_BankUst->findData(bank.toLongLong()));
        // A second try with the value in the type the database delivered, for an ID that was not
        // found as an integer. A stored bank missing from the list leaves the box without a
        // selection, which checkBank refuses at the save.
        if (ComboBox_BankUst->currentIndex() < 0 && !bank.isNull())
            ComboBox_BankUst->setCurrentIndex(ComboBox_BankUst->findData(bank));
        // Taken before the IČO and name are proposed below. The proposals thus differ from the
        // baseline, count as a change and make it possible to save a new organisation straight
        // away.
        snapshotOrganisation();

        // A new organisation starts with the IČO and name it was chosen by.
        if (Edit_Ico->text().trimmed().isEmpty())
            Edit_Ico->setText(gv.getTxtIco());
        if (Edit_Nazov->text().trimmed().isEmpty())
            Edit_Nazov->setText(gv.getTxtOrganizacia());
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("fillTabSheet1"));
    }
}

// Remembers what the widgets show and not what the database delivered. A text shortened by an
// edit's maximum length therefore does not look like a change made by the user.
void TFZakladneNastavenia::snapshotOrganisation()
{
    loadedOrg_.clear();
    for (QLineEdit* e : std::as_const(orgEdits_))
        loadedOrg_.append(e->text());
    loadedPlatcaDph_ = CheckBox_PlatcaDph->isChecked();
    loadedBank_ = ComboBox_BankUst->currentData();
}

namespace {

// The value keeps its own type in the item; the save reads the ID back from DisplayRole and binds
// it in the WHERE of the update.
QStandardItem* readOnlyItem(const QVariant& value)
{
    auto* item = new QStandardItem;
    item->setData(value, Qt::DisplayRole);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// The cell can be ticked but not typed into. Caption and check state are separate data of the
// item, and onBookItemChanged keeps them in step.
QStandardItem* boolItem(bool on)
{
    auto* item = new QStandardItem(yesNo(on));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return item;
}

QStandardItem* editItem(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    return item;
}

} // namespace

// Fills the invoice book grid. The column numbers noted in BookGrid are what the change test and
// the save go by, so they must follow the order of the items in appendRow.
void TFZakladneNastavenia::fillTabSheet2()
{
    try {
        BookGrid& g = knihy_;
        g.model = new QStandardItemModel(0, 6, this);
        g.idColumn = 0;
        g.znakColumn = 1;
        g.boolColumn = 4;
        g.numberColumn = 5;
        g.editable = {4, 5};
        db::Query q = DM_AdsConn().openLookup(QStringLiteral("AdsTable_tbZoznamKnihaFaktur"));
        while (q.next()) {
            g.model->appendRow({readOnlyItem(q.value(QStringLiteral("ID"))),
                                readOnlyItem(q.asString(QStringLiteral("Znak"))),
                                readOnlyItem(q.value(QStringLiteral("Cislo"))),
                                readOnlyItem(q.asString(QStringLiteral("Nazov"))),
                                boolItem(q.asBool(QStringLiteral("SoZaUctovanim"))),
                                editItem(q.asString(QStringLiteral("Cislovanie")))});
        }
        DBGrid_ZoznamKnihaFaktur->setModel(g.model);
        // The digit limit here is 11, and the -1 says that this grid has no opening balance.
        DBGrid_ZoznamKnihaFaktur->setItemDelegate(new BookDelegate(g.numberColumn, 11, -1, DBGrid_ZoznamKnihaFaktur));
        CService::SetDBGridColumn({QStringLiteral("ID"), QStringLiteral("Znak"), QStringLiteral("Číslo"),
                                   QStringLiteral("Názov"), QStringLiteral("Zaúčtovaním"), QStringLiteral("Číslovanie")},
                                  DBGrid_ZoznamKnihaFaktur);
        // The ID is hidden but stays in the model, because the save needs it to address the row.
        DBGrid_ZoznamKnihaFaktur->setColumnHidden(0, true);
        // The name is shown 25 characters wide.
        DBGrid_ZoznamKnihaFaktur->setColumnWidth(
            3, DBGrid_ZoznamKnihaFaktur->fontMetrics().averageCharWidth() * 25);
        // The baseline comes from the same function as the later comparison, so an untouched row
        // compares equal in both type and text.
        for (int r = 0; r < g.model->rowCount(); ++r)
            g.loaded.append(editableValues(g, r));
        connect(g.model, &QStandardItemModel::itemChanged, this,
                [this](QStandardItem* item) { onBookItemChanged(knihy_, item); });
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("fillTabSheet2"));
    }
}

// Fills the cash book grid in the same way as fillTabSheet2, with an opening balance as a third
// editable column.
void TFZakladneNastavenia::fillTabSheet3()
{
    try {
        BookGrid& g = pokladne_;
        g.model = new QStandardItemModel(0, 8, this);
        g.idColumn = 0;
        g.znakColumn = 1;
        g.boolColumn = 4;
        g.numberColumn = 5;
        g.balanceColumn = 6;
        g.editable = {4, 5, 6};
        db::Query q = DM_AdsConn().openLookup(QStringLiteral("AdsTable_tbZoznamPokladna1"));
        while (q.next()) {
            // NULL stays an empty cell and does not turn into "0.00"; the save writes an empty
            // cell back as NULL. An amount passes through balanceText just like a typed one, so
            // 12.5 appears as "12.50" and typing the same amount again is no change.
            const QVariant balance = q.isNull(QStringLiteral("PocStav"))
                ? QVariant(QString())
                : BookDelegate::balanceText(QString::number(q.asDouble(QStringLiteral("PocStav")), 'f', 6));
            g.model->appendRow({readOnlyItem(q.value(QStringLiteral("ID"))),
                                readOnlyItem(q.asString(QStringLiteral("Znak"))),
                                readOnlyItem(q.value(QStringLiteral("Cislo"))),
                                readOnlyItem(q.asString(QStringLiteral("Nazov"))),
                                boolItem(q.asBool(QStringLiteral("SoZaUctovanim"))),
                                editItem(q.asString(QStringLiteral("Cislovanie"))),
                                editItem(balance.toString()),
                                readOnlyItem(q.value(QStringLiteral("UctObdMesi_FK")))});
        }
        DBGrid_ZoznamPokladna->setModel(g.model);
        DBGrid_ZoznamPokladna->setItemDelegate(new BookDelegate(g.numberColumn, 10, g.balanceColumn, DBGrid_ZoznamPokladna));
        CService::SetDBGridColumn({QStringLiteral("ID"), QStringLiteral("Znak"), QStringLiteral("Číslo     "),
                                   QStringLiteral("Názov                             "),
                                   QStringLiteral("Zaúčtovaním"), QStringLiteral("Číslovanie"),
                                   QStringLiteral("Poč. stav "), QStringLiteral("UctObdMesi_FK")},
                                  DBGrid_ZoznamPokladna);
        DBGrid_ZoznamPokladna->setColumnHidden(0, true);
        DBGrid_ZoznamPokladna->setColumnHidden(7, true);
        for (int r = 0; r < g.model->rowCount(); ++r)
            g.loaded.append(editableValues(g, r));
        connect(g.model, &QStandardItemModel::itemChanged, this,
                [this](QStandardItem* item) { onBookItemChanged(pokladne_, item); });
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("fillTabSheet3"));
    }
}

// This loader and the next two differ in their page and in the location added to an error. Pages 3
// and 6 have no such method: the constructor calls load() on them directly.
void TFZakladneNastavenia::fillTabSheet5()
{
    try {
        VykazVZS->nacitat();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("fillTabSheet5"));
    }
}

void TFZakladneNastavenia::fillTabSheet6()
{
    try {
        VykazSVH->nacitat();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("fillTabSheet6"));
    }
}

void TFZakladneNastavenia::fillTabSheet8()
{
    try {
        VykazDP->nacitat();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("fillTabSheet8"));
    }
}

// Runs once, from requestClose, after the decision to close has been made; an error here is shown
// but no longer keeps the dialog open.
void TFZakladneNastavenia::zatvoritVykazy()
{
    for (TVykazRiadkyPage* page : {VykazVZS, VykazSVH, VykazDP}) {
        try {
            page->zatvorit();
        } catch (const std::exception& e) {
            // The others go all the same; a table left is dropped with the page.
            ui::formTexts().showErrorBox(this, ui::failureText(e, location("FormClose")), QStringLiteral("???"));
        }
    }
}

// One row's editable cells in the order of g.editable: the check box as a bool, everything else as
// text. The results are compared as a whole, with each other and with g.loaded.
QVector<QVariant> TFZakladneNastavenia::editableValues(const BookGrid& g, int row) const
{
    QVector<QVariant> values;
    for (int c : g.editable) {
        const QStandardItem* item = g.model->item(row, c);
        if (c == g.boolColumn)
            values.append(item->checkState() == Qt::Checked);
        else
            values.append(item->text());
    }
    return values;
}

void TFZakladneNastavenia::onBookItemChanged(BookGrid& g, QStandardItem* item)
{
    if (item->column() != g.boolColumn)
        return;
    const QString caption = yesNo(item->checkState() == Qt::Checked);
    // setText makes the model report the item as changed again, which leads back into this
    // handler. The comparison ends that second round, as the caption then already fits.
    if (item->text() != caption)
        item->setText(caption);
}

// ---- Pages and period -----------------------------------------------------------

int TFZakladneNastavenia::pageOfStateIndex(int stateIndex)
{
    // State indexes 1 to 6 lead to pages 0 to 5, so 6 gives 5. The last two are exceptions: 7
    // stays 7 and 8 goes to 6.
    if (stateIndex == 8)
        return 6;
    if (stateIndex == 7)
        return 7;
    return stateIndex - 1;
}

void TFZakladneNastavenia::TVDblClick(QTreeWidgetItem* node)
{
    if (!node)
        return;
    // A node without a stored index would give 0 and from that page -1, which the range test turns
    // away.
    const int page = pageOfStateIndex(node->data(0, Qt::UserRole).toInt());
    if (page >= 0 && page < PageControl1->count())
        PageControl1->setCurrentIndex(page);
}

void TFZakladneNastavenia::showNodeLater(QTreeWidgetItem* node)
{
    // After the exit check of the field left for the tree: a refused value
    // takes the focus back, and its page then stays in sight.
    const int index = TV->indexOfTopLevelItem(node);
    QMetaObject::invokeMethod(
        this,
        [this, index] {
            const QWidget* focus = QApplication::focusWidget();
            // Focus still inside a page means that the field took it back. The tree's selection is
            // then returned to the node of the visible page.
            if (focus && PageControl1->isAncestorOf(focus)) {
                // Without the blocker, setting the current item would emit currentItemChanged and
                // queue this function once more.
                const QSignalBlocker blocker(TV);
                for (int i = 0; i < TV->topLevelItemCount(); ++i) {
                    QTreeWidgetItem* item = TV->topLevelItem(i);
                    if (pageOfStateIndex(item->data(0, Qt::UserRole).toInt()) == PageControl1->currentIndex())
                        TV->setCurrentItem(item);
                }
                return;
            }
            TVDblClick(TV->topLevelItem(index));
        },
        Qt::QueuedConnection);
}

void TFZakladneNastavenia::setPeriodButtons(QComboBox* combo, QAbstractButton* dec, QAbstractButton* inc)
{
    // No selection (-1) is treated like the first entry: back is disabled, forward is enabled and
    // leads to entry 0.
    const int i = combo->currentIndex();
    if (i <= 0) {
        dec->setEnabled(false);
        inc->setEnabled(true);
    } else if (i == combo->count() - 1) {
        inc->setEnabled(false);
        dec->setEnabled(true);
    } else {
        dec->setEnabled(true);
        inc->setEnabled(true);
    }
}

// Moves the year by delta, within the list. The month list is reloaded here explicitly, because
// setCurrentIndex does not trigger the handler connected to activated.
void TFZakladneNastavenia::stepYear(int delta)
{
    const int next = ComboBox_Rok->currentIndex() + delta;
    if (next >= 0 && next < ComboBox_Rok->count())
        ComboBox_Rok->setCurrentIndex(next);
    setPeriodButtons(ComboBox_Rok, Button_RokMinus, Button_RokPlus);
    ui::guardHandler(this, [this] { ComboBox_RokChange(); });
}

void TFZakladneNastavenia::stepMonth(int delta)
{
    const int next = ComboBox_Mesiac->currentIndex() + delta;
    if (next >= 0 && next < ComboBox_Mesiac->count())
        ComboBox_Mesiac->setCurrentIndex(next);
    setPeriodButtons(ComboBox_Mesiac, Button_MesiacMinus, Button_MesiacPlus);
}

// Refills the months for the year shown. It serves the choice in the box, the arrows, and the
// loading when the offered year is not the connected one. The month's baseline is left alone, so a
// different month index counts as a change.
void TFZakladneNastavenia::ComboBox_RokChange()
{
    try {
        const QString rok = ComboBox_Rok->currentText();
        ComboBox_Mesiac->clear();
        QString path;
        if (rok.size() == 4 && CService::IsDigit(rok))
            path = CGlobalVar::instance().getYearDBFilePath(rok);
        if (!path.isEmpty() && datamodule::databaseFileExists(path)) {
            // A look only: read-only, no reindex, nothing of that year changes.
            // The year this program works in is read through its own
            // connection: a second one's close would drop SQLite's locks.
            const bool pripojeny = samePath(path, DM_AdsConn().getAdsConnection().path());
            // Declared before the query so that it is destroyed after it: the query reads through
            // this connection. It stays empty when the year's own connection is used.
            std::optional<db::Connection> other;
            if (!pripojeny)
                other.emplace(path, db::OpenMode::ReadOnly);
            db::Query q = pripojeny ? DM_AdsConn().openLookup(QStringLiteral("AdsQuery_tbUctObdMes"))
                                    : db::Query(*other, TDM_AdsConn::lookupQuery(QStringLiteral("AdsQuery_tbUctObdMes")).sql);
            int open = -1;
            while (q.next()) {
                ComboBox_Mesiac->addItem(q.asString(QStringLiteral("UctMesiacNazov")));
                if (open < 0 && q.asBool(QStringLiteral("Uctuje")))
                    open = q.asInt(QStringLiteral("ID")) - 1;
            }
            // A year with no open month, or with one outside the list, starts at its first month.
            ComboBox_Mesiac->setCurrentIndex(open >= 0 && open < ComboBox_Mesiac->count() ? open : 0);
        } else {
            // A year without a database file, or a text that is no year, offers this one month.
            // The save finds no file for such a year either and writes no month.
            ComboBox_Mesiac->addItem(QStringLiteral("Január"));
            ComboBox_Mesiac->setCurrentIndex(0);
        }
        setPeriodButtons(ComboBox_Mesiac, Button_MesiacMinus, Button_MesiacPlus);
    } catch (const std::exception& e) {
        // The list has already been cleared and may be partly filled when an error occurs, so the
        // arrows are set to match before the error is passed on.
        setPeriodButtons(ComboBox_Mesiac, Button_MesiacMinus, Button_MesiacPlus);
        rethrowWrapped(e, location("ComboBox_RokChange"));
    }
}

// ---- Checks ---------------------------------------------------------------------

void TFZakladneNastavenia::failField(QWidget* field, const QString& msg, const QString& code)
{
    showErrorBox(msg, code, this);
    QWidget* current = PageControl1->currentWidget();
    if (field && current && current->isAncestorOf(field))
        field->setFocus();
}

// Refuses an empty IČO or one with anything but digits, then writes it back trimmed and padded to
// eight: "123456" becomes "00123456". The edit is read-only for the user, but setText still works
// on it.
bool TFZakladneNastavenia::checkIco()
{
    const QString ico = Edit_Ico->text().trimmed();
    if (ico.isEmpty() || !CService::IsDigit(ico)) {
        failField(Edit_Ico, fieldMessage(QStringLiteral("IČO: ")), QStringLiteral("001"));
        return false;
    }
    Edit_Ico->setText(CService::fillOustartText(QStringLiteral("0"), ico, 8));
    return true;
}

// A VAT payer must have a DIČ made of digits; for others it may be empty. A text that is present
// is padded to ten characters, "12345678" to "0012345678".
bool TFZakladneNastavenia::checkDic()
{
    const QString dic = Edit_Dic->text();
    if (CheckBox_PlatcaDph->isChecked() && (dic.isEmpty() || !CService::IsDigit(dic))) {
        failField(Edit_Dic, fieldMessage(QStringLiteral("DIČ: ")), QStringLiteral("001"));
        return false;
    }
    if (!dic.isEmpty())
        Edit_Dic->setText(CService::fillOustartText(QStringLiteral("0"), dic, 10));
    return true;
}

bool TFZakladneNastavenia::checkIcDph()
{
    if (CheckBox_PlatcaDph->isChecked() && Edit_IcDph->text().isEmpty()) {
        failField(Edit_IcDph, fieldMessage(QStringLiteral("IČDPH: ")), QStringLiteral("001"));
        return false;
    }
    return true;
}

bool TFZakladneNastavenia::checkRequired(QLineEdit* edit, const QString& label)
{
    if (edit->text().trimmed().isEmpty()) {
        failField(edit, fieldMessage(label), QStringLiteral("001"));
        return false;
    }
    return true;
}

// Besides the missing selection this refuses an entry that carries no ID, because the ID is what
// the save stores in BankUst_FK.
bool TFZakladneNastavenia::checkBank()
{
    if (ComboBox_BankUst->currentIndex() < 0 || !ComboBox_BankUst->currentData().isValid()) {
        failField(ComboBox_BankUst, fieldMessage(QStringLiteral("Penažný úStav: ")), QStringLiteral("001"));
        return false;
    }
    return true;
}

// Checks account number and bank code as a pair; both empty is allowed. buildIban is true when an
// edit is left and derives the IBAN from the two. The save passes false, so the IBAN is kept as it
// stands and judged by checkIban.
bool TFZakladneNastavenia::accountPairRule(bool buildIban, QWidget* focusNow)
{
    const QString a = Edit_Account->text();
    const QString c = Edit_Code->text();
    if (a.isEmpty() && c.isEmpty())
        return true;

    const bool aValid = !a.isEmpty() && CService::IsDigit(a);
    const bool cValid = !c.isEmpty() && CService::IsDigit(c);
    // Moving between the two edits is not leaving the pair.
    const bool insidePair = focusNow && (focusNow == Edit_Account || focusNow == Edit_Code);
    bool passed = true;
    if (aValid && cValid) {
        setEditColor(Edit_Account, 0);
        setEditColor(Edit_Code, 0);
    } else if (aValid && !insidePair) {
        failField(Edit_Code, fieldMessage(QStringLiteral("Kód banky: ")), QStringLiteral("001"));
        passed = false;
    } else if (cValid && !insidePair) {
        failField(Edit_Account, fieldMessage(QStringLiteral("Číslo účtu: ")), QStringLiteral("001"));
        passed = false;
    }

    if (!c.isEmpty())
        Edit_Code->setText(CService::fillOustartText(QStringLiteral("0"), c, 4));
    // With ibanLength 20, account "123" is padded to 16 characters and a code "1" to "0001", so
    // together they have the 20 that the length test below asks for.
    if (!a.isEmpty())
        Edit_Account->setText(CService::fillOustartText(QStringLiteral("0"), a, ibanLength - 4));

    const QString account = Edit_Account->text();
    const QString code = Edit_Code->text();
    if (passed && !account.isEmpty() && !code.isEmpty()) {
        const QString country = ComboBox_KodKrajiny->currentText();
        if (account.size() + code.size() != ibanLength) {
            ui::MessageService::instance().information(
                this, QString(),
                QStringLiteral("Štát '") + country + QStringLiteral(" musí obsahovať ")
                    + QString::number(ibanLength) + QStringLiteral(" znakov!"));
            return false;
        }
        // The IBAN is put into the edit without the spaces between its groups.
        if (buildIban)
            Edit_Iban->setText(CIBAN::kiir(code, account, QString(), QString(), country).remove(QLatin1Char(' ')));
    }
    return passed;
}

// An empty IBAN passes. When the field is left, a valid one also fills the country, bank code and
// account; at the save it is checked without touching them.
bool TFZakladneNastavenia::checkIban(bool splitIntoFields)
{
    const QString iban = Edit_Iban->text();
    if (iban.isEmpty())
        return true;
    if (!CIBAN::CheckIBAN(iban, false)) {
        failField(Edit_Iban, QStringLiteral("IBAN: ") + CErrorText::instance().getErrorMsg(13), QStringLiteral("013"));
        return false;
    }
    if (splitIntoFields) {
        const RIbanParts parts = CIBAN::splitIBAN(iban);
        // The country has to come first: it sets the maximum length of the account edit, and Qt
        // cuts a text that is longer than the limit in force.
        selectCountry(parts.countryCode);
        Edit_Code->setText(parts.bankCode);
        Edit_Account->setText(parts.account);
    }
    return true;
}

// The exit check of every edit, called with the widget that takes the focus next. Which rule
// applies is decided by comparing pointers; an edit without a rule passes. The result also sets
// the colour: failed or normal.
bool TFZakladneNastavenia::controllField(QWidget* edit, QWidget* focusNow)
{
    bool ok = true;
    try {
        QString msg;
        QString code;
        auto* line = qobject_cast<QLineEdit*>(edit);
        if (edit == Edit_Ico)
            ok = checkIco();
        else if (edit == Edit_Dic)
            ok = checkDic();
        else if (edit == Edit_IcDph)
            ok = checkIcDph();
        else if (edit == Edit_Account || edit == Edit_Code)
            ok = accountPairRule(true, focusNow);
        else if (edit == Edit_Iban)
            ok = checkIban(true);
        else if (edit == Edit_ObchRegist)
            ok = checkRequired(Edit_ObchRegist, QStringLiteral("Obchodný register: "));
        else if (edit == Edit_Nazov)
            ok = checkRequired(Edit_Nazov, QStringLiteral("Názov organizácie: "));
        else if (edit == Edit_Pobocka)
            ok = checkRequired(Edit_Pobocka, QStringLiteral("Pobočka> "));
        else if (line && PredkontacneUcty->hasCheck(line)) {
            // The option pages do not show anything themselves. They hand back the message and its
            // code, and failField shows them with this dialog as the parent.
            ok = PredkontacneUcty->checkField(line, msg, code);
            if (!ok)
                failField(line, msg, code);
        } else if (line && Nastavenia->hasCheck(line)) {
            ok = Nastavenia->checkField(line, msg, code);
            if (!ok)
                failField(line, msg, code);
        }
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("controllField"));
    }
    if (edit)
        setEditColor(edit, ok ? 0 : 2);
    return ok;
}

// Runs all the checks before a save and stops at the first refusal, so the user sees one field at
// a time. The checks normalise the edits as they go, which is why the save has to read the edits
// afterwards and not before.
bool TFZakladneNastavenia::controllBeforePost()
{
    // The field left by the click that saves is judged here, once.
    checks_->dropPending();
    try {
        QWidget* focus = QApplication::focusWidget();
        if (!checkIco() || !checkDic() || !checkIcDph())
            return false;
        if (!accountPairRule(false, focus) || !accountPairRule(false, focus))
            return false;
        if (!checkIban(false))
            return false;
        if (!checkRequired(Edit_ObchRegist, QStringLiteral("Obchodný register: "))
            || !checkRequired(Edit_Nazov, QStringLiteral("Názov organizácie: ")) || !checkBank()
            || !checkRequired(Edit_Pobocka, QStringLiteral("Pobočka> ")))
            return false;
        QString msg;
        QString code;
        QLineEdit* field = nullptr;
        // The field at fault may lie on a page that is not shown; the message then appears without
        // a change of page or focus.
        if (!checkProgramOptions(*PredkontacneUcty, *Nastavenia, msg, code, &field)) {
            failField(field, msg, code);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("controllBeforePost"));
    }
}

// ---- Change detection -------------------------------------------------------------

bool TFZakladneNastavenia::organisationChanged() const
{
    // Compares by index with the snapshot; an index outside it would give an empty text.
    for (int i = 0; i < orgEdits_.size(); ++i)
        if (orgEdits_.at(i)->text() != loadedOrg_.value(i))
            return true;
    return CheckBox_PlatcaDph->isChecked() != loadedPlatcaDph_ || ComboBox_BankUst->currentData() != loadedBank_;
}

bool TFZakladneNastavenia::gridChanged(const BookGrid& g) const
{
    if (!g.model)
        return false;
    // Rows are matched by position, which works because the grids offer no way to add, remove or
    // reorder them. A row with no baseline would get an empty vector and count as changed.
    for (int r = 0; r < g.model->rowCount(); ++r)
        if (editableValues(g, r) != g.loaded.value(r))
            return true;
    return false;
}

// There are two baselines: the year stored as active and the year this user works in. Usually they
// are the same entry; after another user's closing they differ, and then any choice counts as a
// change.
bool TFZakladneNastavenia::rokZmeneny() const
{
    const int rok = ComboBox_Rok->currentIndex();
    return rok != globalComboboxRokItemIndex || rok != pracovnyRokIndex_;
}

bool TFZakladneNastavenia::obdobieZmenene() const
{
    const int rok = ComboBox_Rok->currentIndex();
    const int mesiac = ComboBox_Mesiac->currentIndex();
    return rok != globalComboboxRokItemIndex || mesiac != globalComboboxMesiacItemIndex || rok != pracovnyRokIndex_
        || mesiac != pracovnyMesiacIndex_;
}

// The statement pages are left out, since their rows are written when they are posted and not by
// the save button.
bool TFZakladneNastavenia::isChanged() const
{
    if (loading_)
        return false;
    return organisationChanged() || gridChanged(knihy_) || gridChanged(pokladne_)
        || obdobieZmenene() || PredkontacneUcty->isChanged()
        || Nastavenia->isChanged();
}

void TFZakladneNastavenia::Timer_ZmenaTimer()
{
    // The timer rests while the comparison runs and starts again just if it was running before and
    // the dialog is not closing. A direct call on a stopped timer therefore does not set it going.
    const bool running = Timer_Zmena->isActive();
    Timer_Zmena->stop();
    BitBtn_Ulozit->setEnabled(isChanged());
    if (running && !closing_)
        Timer_Zmena->start();
}

// ---- Save ---------------------------------------------------------------------------

void TFZakladneNastavenia::ulozitUdaje()
{
    try {
        db::Connection& year = DM_AdsConn().getAdsConnection();
        const QString masterPath = DM_AdsMaster().getAdsConnection().path();
        if (!year.isOpen() || masterPath.isEmpty())
            throw Exception(QStringLiteral("Databáza organizácie nie je pripojená"));

        const QString rok = ComboBox_Rok->currentText();
        const bool yearChanged = rokZmeneny();
        const bool monthChanged = ComboBox_Mesiac->currentIndex() != globalComboboxMesiacItemIndex;

        // The rows of the books as they are posted: the advance-invoice rule,
        // then the next number made whole.
        struct BookRow {
            QVariant id;
            bool zauct;
            QString cislovanie;
            // Stays NULL for the invoice books, which have no balance, and for a cash book whose
            // balance cell is empty.
            QVariant pocStav;
        };
        // Collects the changed rows of a grid; with faz the rule for the "FaZ" book applies too.
        // The corrections are made in the grid itself, so the user sees the values that are
        // stored, and still sees them if the save fails later.
        auto rowsToPost = [this](BookGrid& g, bool faz) {
            QList<BookRow> rows;
            for (int r = 0; r < g.model->rowCount(); ++r) {
                if (editableValues(g, r) == g.loaded.value(r))
                    continue;
                QStandardItem* check = g.model->item(r, g.boolColumn);
                if (faz && g.model->item(r, g.znakColumn)->text() == QLatin1String("FaZ")
                    && check->checkState() == Qt::Checked) {
                    // The message does not stop the save: the tick is removed and the row is saved
                    // without it.
                    showErrorBox(QStringLiteral("FaZ len bez zaúčtovaním !!"), QString(), this);
                    check->setCheckState(Qt::Unchecked);
                }
                QStandardItem* number = g.model->item(r, g.numberColumn);
                number->setText(normalisedNumber(number->text()));
                BookRow row{g.model->item(r, g.idColumn)->data(Qt::DisplayRole), check->checkState() == Qt::Checked,
                            number->text(), QVariant()};
                if (g.balanceColumn >= 0) {
                    const QString balance = g.model->item(r, g.balanceColumn)->text();
                    row.pocStav = balance.isEmpty() ? QVariant() : QVariant(balance.toDouble());
                }
                rows.append(row);
            }
            return rows;
        };
        // Done before the transaction begins, since the message about "FaZ" waits for the user and
        // would otherwise keep the databases locked meanwhile.
        const QList<BookRow> knihy = rowsToPost(knihy_, true);
        const QList<BookRow> pokladne = rowsToPost(pokladne_, false);

        // The organisation row lives in the master database and the month
        // in the chosen year's; both are attached to the year connection so
        // that one transaction covers every write.
        AttachedSchemas attached(year);
        attached.attach(masterPath, QStringLiteral("zp_master"));
        // Empty means that no month is written: either the month index is unchanged, or the chosen
        // year has no database file.
        QString monthSchema;
        if (monthChanged && rok.size() == 4 && CService::IsDigit(rok)) {
            const QString path = CGlobalVar::instance().getYearDBFilePath(rok);
            if (samePath(path, year.path())) {
                // The chosen year is the connected one, so its file is already open as main.
                // Attaching the same file a second time would set two handles of one connection
                // against each other's locks.
                monthSchema = QStringLiteral("main");
            } else if (datamodule::databaseFileExists(path)) {
                attached.attach(path, QStringLiteral("zp_rok"));
                monthSchema = QStringLiteral("zp_rok");
            }
        }

        db::Script script;
        if (organisationChanged()) {
            QStringList columns;
            QVariantList values;
            for (int i = 0; i < orgEdits_.size(); ++i) {
                columns.append(QString::fromLatin1(kOrgTextColumns[i]));
                const QString text = orgEdits_.at(i)->text();
                // The house number is bound as a number because its column is one. An empty text
                // falls through to textOrNull and becomes NULL, not 0.
                values.append(i == kSupisneCisloIndex && !text.isEmpty() ? QVariant(text.toLongLong())
                                                                         : textOrNull(text));
            }
            columns << QStringLiteral("PlatcaDph") << QStringLiteral("BankUst_FK");
            values << QVariant(CheckBox_PlatcaDph->isChecked() ? 1 : 0) << ComboBox_BankUst->currentData();
            if (zakladParamId_.isValid()) {
                QStringList sets;
                for (const QString& c : std::as_const(columns))
                    sets.append(c + QStringLiteral(" = ?"));
                // The rowid goes last, as its placeholder in the WHERE follows those of the
                // columns.
                values.append(zakladParamId_);
                script.append(db::Statement{QStringLiteral("UPDATE zp_master.tbZakladParam SET %1 WHERE rowid = ?")
                                                .arg(sets.join(QStringLiteral(", "))),
                                            values});
            } else {
                // Column and value are both put at the front to keep the two lists aligned. A
                // first organisation row gets the ID 1.
                columns.prepend(QStringLiteral("ID"));
                values.prepend(1);
                QStringList marks;
                for (int i = 0; i < columns.size(); ++i)
                    marks.append(QStringLiteral("?"));
                script.append(db::Statement{QStringLiteral("INSERT INTO zp_master.tbZakladParam (%1) VALUES (%2)")
                                                .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                            values});
            }
        }
        // Remembers where the two year statements start. With an organisation statement in front
        // this is 1: statement 1 clears the flag everywhere and statement 2 sets it, so the test
        // for a missing year looks at yearStatement + 1.
        const int yearStatement = script.size();
        if (yearChanged) {
            script.append(db::Statement{QStringLiteral("UPDATE zp_master.UctRok SET Active = 0")});
            script.append(db::Statement{QStringLiteral("UPDATE zp_master.UctRok SET Active = 1 WHERE Rok = ?"),
                                        {rok.toInt()}});
        }
        const int monthStatement = script.size();
        if (!monthSchema.isEmpty()) {
            script.append(db::Statement{QStringLiteral("UPDATE %1.tbUctObdMes SET Uctuje = 0").arg(monthSchema)});
            // The box index is turned back into the month's ID: index 2 is ID 3.
            script.append(db::Statement{QStringLiteral("UPDATE %1.tbUctObdMes SET Uctuje = 1 WHERE ID = ?").arg(monthSchema),
                                        {ComboBox_Mesiac->currentIndex() + 1}});
        }
        // The books are written to main, the connected year, also when another year has just been
        // chosen: the grids were loaded from there.
        for (const BookRow& r : knihy)
            script.append(db::Statement{
                QStringLiteral("UPDATE main.tbZoznamKnihaFaktur SET SoZaUctovanim = ?, Cislovanie = ? WHERE ID = ?"),
                {r.zauct ? 1 : 0, r.cislovanie, r.id}});
        for (const BookRow& r : pokladne)
            script.append(db::Statement{QStringLiteral("UPDATE main.tbZoznamPokladna SET SoZaUctovanim = ?, "
                                                       "Cislovanie = ?, PocStav = ? WHERE ID = ?"),
                                        {r.zauct ? 1 : 0, r.cislovanie, r.pocStav, r.id}});

        // Declared after the attached schemas and so destroyed before them. SQLite refuses ATTACH
        // and DETACH inside an open transaction, so this order has to stay.
        db::Transaction transaction(year);
        if (!script.isEmpty())
            datamodule::logScriptInTransaction(year, script);
        for (int i = 0; i < script.size(); ++i) {
            const qint64 changed = year.execute(script.at(i));
            // Without its row the organisation would be left with no active
            // year, or the year with no open month.
            if (changed == 0 && yearChanged && i == yearStatement + 1)
                throw Exception(QStringLiteral("Účtovný rok %1 nie je v zozname účtovných rokov").arg(rok));
            if (changed == 0 && !monthSchema.isEmpty() && i == monthStatement + 1)
                throw Exception(QStringLiteral("Účtovný mesiac %1 v roku %2 neexistuje")
                                    .arg(ComboBox_Mesiac->currentIndex() + 1)
                                    .arg(rok));
        }
        // The options last: a file that cannot be written undoes the rest.
        PredkontacneUcty->save();
        Nastavenia->save();
        transaction.commit();
        // Set after the commit, so a failed save leaves the dialog's result untouched. The year is
        // handed to the caller just when it has changed.
        saved_ = true;
        if (yearChanged)
            ulozenyRok_ = rok;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("ulozitUdaje"));
    }
}

// ---- Close ------------------------------------------------------------------------

bool TFZakladneNastavenia::checkAndSave()
{
    // The two kinds of failure part here: a refused value returns false after its message was
    // shown, while a failed write leaves as an exception.
    if (!controllBeforePost())
        return false;
    ulozitUdaje();
    return true;
}

// The one way out of the dialog, for the buttons, Esc and the window's close button. Whether it
// may close is decided by closeAllowed, which gets the change state and the save as a callback.
void TFZakladneNastavenia::requestClose(bool withSave)
{
    if (closing_)
        return;
    bool close = false;
    try {
        close = ui::closeAllowed(this, withSave, isChanged(), [this] { return checkAndSave(); });
    } catch (const std::exception& e) {
        // A failed save is shown in the error box; the dialog stays open
        // with every value.
        ui::formTexts().showErrorBox(this, ui::failureText(e), QStringLiteral("???"));
        close = false;
    }
    if (!close)
        return;
    // Set before anything is torn down: a close event that arrives from now on is accepted without
    // asking again, and the timer does not restart. The checks stop next, so that an edit losing
    // the focus during the close shows no message.
    closing_ = true;
    checks_->stop();
    Timer_Zmena->stop();
    zatvoritVykazy();
    // The result tells whether a save was committed, not which button closed the dialog.
    QDialog::done(saved_ ? QDialog::Accepted : QDialog::Rejected);
}

// QDialog's own reject would close at once; this way unsaved changes are dealt with first.
void TFZakladneNastavenia::reject()
{
    requestClose(false);
}

void TFZakladneNastavenia::closeEvent(QCloseEvent* event)
{
    if (!closing_)
        requestClose(false);
    // After requestClose the flag tells the outcome. If the user chose to stay or the save failed,
    // it is still false and the event is ignored, which keeps the window open.
    if (closing_)
        event->accept();
    else
        event->ignore();
}

// Opens the dialog and returns true when something was saved. An exception inside is handled by
// guardHandler, and the result then stays false unless it was already read. ulozenyRok may be
// null; otherwise it receives the newly active year once the dialog has run.
bool TFZakladneNastavenia::openModal(QWidget* parent, QString* ulozenyRok)
{
    bool saved = false;
    ui::guardHandler(
        parent,
        [&] {
            TFZakladneNastavenia dialog(parent);
            ui::MessageService::instance().execDialog(dialog, QStringLiteral("FZakladneNastavenia"),
                                                      dialog.windowTitle());
            saved = dialog.isSaved();
            if (ulozenyRok)
                *ulozenyRok = dialog.ulozenyRok_;
        },
        location("openModal"));
    return saved;
}

// ---- Keys and focus ---------------------------------------------------------------

void TFZakladneNastavenia::setEditColor(QWidget* edit, int state)
{
    using State = ui::FieldEdit::State;
    // State 1 is focused and 2 is failed; any other value gives the normal colour.
    const State s = state == 1 ? State::Focused : state == 2 ? State::Failed : State::Normal;
    ui::FieldChecks::setEditState(qobject_cast<QLineEdit*>(edit), s);
}

bool TFZakladneNastavenia::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // Keys with Shift are passed on untouched, so selecting text with Shift and the arrows keeps
    // working.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & Qt::ShiftModifier)
        return QDialog::eventFilter(watched, event);
    const int k = key->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    bool next = false;
    bool previous = false;
    // In an edit Enter and Down go forward and Up goes back. The bank box uses Left and Right
    // instead, because Up and Down choose its items. The year and month boxes match none of the
    // branches and keep their usual keys.
    if (qobject_cast<QLineEdit*>(w)) {
        next = enter || k == Qt::Key_Down;
        previous = k == Qt::Key_Up;
    } else if (w == ComboBox_BankUst) {
        next = enter || k == Qt::Key_Right;
        previous = k == Qt::Key_Left;
    } else if (qobject_cast<QCheckBox*>(w)) {
        next = enter || k == Qt::Key_Right;
    }
    if (next || previous) {
        if (next)
            focusNextChild();
        else
            focusPreviousChild();
        // The key is used up here; passed on, it would also act in the field or reach the dialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFZakladneNastavenia::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    QWidget* focus = QApplication::focusWidget();
    // Esc works in steps. In an option field it first restores the loaded text; with the focus on
    // the button panel, on the tab widget or nowhere it asks to close; from any other field it
    // just moves the focus to the panel, so that the next Esc closes.
    if (Nastavenia->revertField(focus)) {
        // The loaded text is back; leaving the edit does not check it.
    } else if (!focus || focus == PageControl1 || focus == PageControl1->tabBar() || focus == Panel_Buttons
               || Panel_Buttons->isAncestorOf(focus)) {
        requestClose(false);
        // If the dialog stays open after the question, the code goes on and parks the focus on the
        // panel again.
        if (closing_)
            return;
    }
    // The next exit check is skipped: Esc leaves a field as it is.
    checks_->skipNext();
    Panel_Buttons->setFocus(Qt::OtherFocusReason);
}
