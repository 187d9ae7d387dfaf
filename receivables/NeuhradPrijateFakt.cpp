#include "NeuhradPrijateFakt.h"

#include "ControlTempTableU.h"
#include "DataModuleSupport.h"
#include "DataModule_Ads.h"
#include "DbCondition.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "PrevodnyPrikaz.h"
#include "SQLCommandU.h"
#include "WorkTableMerge.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSelect = QStringLiteral("SelectZoznam");
const QString kId = QStringLiteral("ID");

// The entries of ComboBox_SearchBy, in its order.
enum SearchBy { PodlaNazvu, PodlaKoduBanky, PodlaKonsSymb };

QString location(const char* method)
{
    return QStringLiteral("TFNeuhradPrijateFakt.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

QString indexFile()
{
    return CGlobalVar::instance().getNeuhradenePrijateFaktruryIndexFileName();
}

} // namespace

TFNeuhradPrijateFakt::TFNeuhradPrijateFakt(QWidget* parent)
    : ui::ListForm(parent)
{
    setObjectName(QStringLiteral("FNeuhradPrijateFakt"));
    setCaption(QStringLiteral("Neuhradené prijaté faktury"));
    setGridName(QStringLiteral("DBGrid_PrijateFaktNeuhrad"));
    setWidthFile(QStringLiteral("TbNeuhradPrijateFaktColmunwidth.ini"));
    setIndexFile(indexFile());
    const Qt::Alignment vpravo = Qt::AlignRight | Qt::AlignVCenter;
    // The blanks in the titles give the columns their widths.
    auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };
    setColumns({{kSelect, QStringLiteral("Vybrať")},
                {kId, QStringLiteral("ID"), true},
                {QStringLiteral("Cislo"), QStringLiteral("Číslo") + blanks(8)},
                {QStringLiteral("Nazov"), QStringLiteral("Názov") + blanks(17)},
                {QStringLiteral("Account"), QStringLiteral("Číslo účtu")},
                {QStringLiteral("Code"), QStringLiteral("Kód banky")},
                {QStringLiteral("Iban"), QStringLiteral("IBAN") + blanks(30)},
                {QStringLiteral("Bic"), QStringLiteral("BIC") + blanks(9)},
                {QStringLiteral("SumBezDph"), QStringLiteral("Suma bez DPH") + blanks(2), true},
                {QStringLiteral("SumaDph"), QStringLiteral("DPH") + blanks(11), true},
                {QStringLiteral("SumSDph"), blanks(8) + QStringLiteral("Celkom"), false, vpravo},
                {QStringLiteral("VarSymb"), QStringLiteral("Var.Symbol")},
                {QStringLiteral("SpecSymb"), QStringLiteral("Špec.Symbol")},
                {QStringLiteral("KonsSymb"), QStringLiteral("Konš.S.")},
                {QStringLiteral("RefPlat"), QStringLiteral("Referencia platiteľa") + blanks(14)},
                {QStringLiteral("Comment"), QStringLiteral("Comment"), true},
                {QStringLiteral("ObchPartn_FK"), QStringLiteral("ObchPartn_FK"), true}});
    // The rows stay in the order of the invoice numbers the query gives.
    setOrders({});
    setKeys(KeyEscape);
    resize(1000, 560);

    // The list has no add, edit or delete, and its own menu instead of "Prispôsobiť".
    BitBtn_Pridat->hide();
    BitBtn_Edit->hide();
    BitBtn_Vymazat->hide();
    Button_Prisposobit->hide();

    CheckBox_OznVsetky = new QCheckBox(QStringLiteral("označ/odoznač všetky"), Panel_Buttons);
    CheckBox_OznVsetky->setObjectName(QStringLiteral("CheckBox_OznVsetky"));
    CheckBox_OznVsetky->setFocusPolicy(Qt::TabFocus);
    Button_Akcie = new QPushButton(QStringLiteral("Akcie"), Panel_Buttons);
    Button_Akcie->setObjectName(QStringLiteral("Button_Akcie"));
    Button_Akcie->setAutoDefault(false);
    Button_Akcie->setFocusPolicy(Qt::TabFocus);
    buttonsLayout()->addWidget(CheckBox_OznVsetky);
    buttonsLayout()->addWidget(Button_Akcie);

    PopupMenu_NeuhrPrijFakt = new QMenu(this);
    PopupMenu_NeuhrPrijFakt->setObjectName(QStringLiteral("PopupMenu_NeuhrPrijFakt"));
    Hromprkaznahr2 = PopupMenu_NeuhrPrijFakt->addAction(QStringLiteral("Hrom. príkaz na úhr."));
    Hromprkaznahr2->setObjectName(QStringLiteral("Hromprkaznahr2"));
    Filter2 = PopupMenu_NeuhrPrijFakt->addAction(QStringLiteral("Filter"));
    Filter2->setObjectName(QStringLiteral("Filter2"));

    // The filter panel, above the grid, hidden until "Filter".
    Panel_hladat = new QWidget(this);
    Panel_hladat->setObjectName(QStringLiteral("Panel_hladat"));
    auto* row = new QHBoxLayout(Panel_hladat);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    Label_hladat = new QLabel(QStringLiteral("Filter podľa:"), Panel_hladat);
    Label_hladat->setObjectName(QStringLiteral("Label_hladat"));
    ComboBox_SearchBy = new QComboBox(Panel_hladat);
    ComboBox_SearchBy->setObjectName(QStringLiteral("ComboBox_SearchBy"));
    ComboBox_SearchBy->addItems(
        {QStringLiteral("Názov"), QStringLiteral("Kód banky"), QStringLiteral("Konš. symb.")});
    Edit_hladat = new QLineEdit(Panel_hladat);
    Edit_hladat->setObjectName(QStringLiteral("Edit_hladat"));
    Edit_hladat->setMinimumWidth(200);
    Button_Hladat = new QPushButton(QStringLiteral("X"), Panel_hladat);
    Button_Hladat->setObjectName(QStringLiteral("Button_Hladat"));
    Button_Hladat->setAutoDefault(false);
    row->addWidget(Label_hladat);
    row->addWidget(ComboBox_SearchBy);
    row->addWidget(Edit_hladat);
    row->addWidget(Button_Hladat);
    row->addStretch(1);
    Panel_hladat->hide();
    if (auto* main = qobject_cast<QVBoxLayout*>(layout()))
        main->insertWidget(main->indexOf(Panel_Grid), Panel_hladat);

    // Each handler raises its failure with its location; the guard shows it.
    auto on = [this](auto* sender, auto signal, auto body) {
        connect(sender, signal, this, [this, body] { guarded(body); });
    };
    on(CheckBox_OznVsetky, &QCheckBox::clicked, [this] { CheckBox_OznVsetkyClick(); });
    on(Button_Akcie, &QPushButton::clicked, [this] { PopupMenu_NeuhrPrijFakt->popup(QCursor::pos()); });
    on(Hromprkaznahr2, &QAction::triggered, [this] { Hromprkaznahr2Click(); });
    on(Filter2, &QAction::triggered, [this] { Filter2Click(); });
    on(Button_Hladat, &QPushButton::clicked, [this] { Button_HladatClick(); });
    connect(Edit_hladat, &QLineEdit::textChanged, this,
            [this](const QString& text) { guarded([this, &text] { Edit_hladatChange(text); }); });
    // Another entry empties the text, which removes the filter.
    connect(ComboBox_SearchBy, &QComboBox::currentIndexChanged, this, [this] { Edit_hladat->clear(); });

    createAdsTableNeuhradenePrijateFaktrury();
}

TFNeuhradPrijateFakt::~TFNeuhradPrijateFakt()
{
    // A form freed without being closed still leaves no work table behind.
    if (AdsTableNeuhradenePrijateFaktrury) {
        try {
            detachTable();
            dropAdsTable();
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

int TFNeuhradPrijateFakt::execModal(QWidget* owner)
{
    // The failure was shown while the list was built; an empty list would
    // only pretend that nothing is left to pay.
    if (!AdsTableNeuhradenePrijateFaktrury)
        return QDialog::Rejected;
    return ui::ListForm::execModal(owner);
}

void TFNeuhradPrijateFakt::createAdsTableNeuhradenePrijateFaktrury()
{
    try {
        if (AdsTableNeuhradenePrijateFaktrury) {
            detachTable();
            dropAdsTable();
        }
        db::Connection& conn = connection();
        CControlTempTable& ctt = CControlTempTable::instance();
        const QString nazov = CGlobalVar::instance().getTempNehradenePrijateFakturAdsTableName();
        // A table of that name left behind would take the rows as its own.
        datamodule::dropWorkTable(conn, nazov);
        bool naplnena = false;
        {
            // The query ends before the table is dropped: SQLite drops no
            // table while a statement of the connection is still reading.
            db::Query query = sqlcmd::openQuery(conn, CSQLCommand::instance().getNeuhradenePrijateFaktury());
            AdsTableNeuhradenePrijateFaktrury = ctt.CreateAdsTablePrevodnyPrikaz(conn, this, nazov);
            double celkomSum = 0;
            naplnena = ctt.setAdsTablePrevodnyPrikaz(query, AdsTableNeuhradenePrijateFaktrury, celkomSum, QString());
        }
        if (!naplnena) {
            // Shown by the filler; a list missing some invoices must not be offered for payment.
            dropAdsTable();
            return;
        }
        attachTable(conn, AdsTableNeuhradenePrijateFaktrury->tableName());
        model()->setDisplayFormats(AdsTableNeuhradenePrijateFaktrury->displayFormats());
        model()->setCheckColumn(kSelect);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("createAdsTableNeuhradenePrijateFaktrury"));
    }
}

void TFNeuhradPrijateFakt::dropAdsTable()
{
    worktable::releaseTable(AdsTableNeuhradenePrijateFaktrury, indexFile());
}

void TFNeuhradPrijateFakt::releaseTable()
{
    try {
        // The ticks go with the list.
        CGlobalVar::instance().clearelectedDbGridRowList();
        dropAdsTable();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("FormClose"));
    }
}

void TFNeuhradPrijateFakt::CheckBox_OznVsetkyClick()
{
    try {
        if (!model())
            return;
        // The rows the filter shows; the current row stays.
        model()->setAllChecked(CheckBox_OznVsetky->isChecked());
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("CheckBox_OznVsetkyClick"));
    }
}

void TFNeuhradPrijateFakt::Hromprkaznahr2Click()
{
    try {
        CGlobalVar& gv = CGlobalVar::instance();
        gv.clearelectedDbGridRowList();
        if (!model())
            return;
        // Only the rows the filter shows, in the grid's order.
        for (int row = 0; row < model()->rowCount(); ++row)
            if (model()->isChecked(row))
                gv.addSelectedDbGridRowList(model()->value(row, kId).toInt());
        if (gv.getSelectedDbGridRowList().isEmpty())
            return;
        TFPrevodnyPrikaz form(this);
        form.execModal();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("Hromprkaznahr2Click"));
    }
}

void TFNeuhradPrijateFakt::Filter2Click()
{
    ComboBox_SearchBy->setCurrentIndex(PodlaNazvu);
    Edit_hladat->clear();
    Panel_hladat->show();
    Edit_hladat->setFocus();
}

void TFNeuhradPrijateFakt::Edit_hladatChange(const QString& text)
{
    try {
        if (!model())
            return;
        // A prefix of what was typed, bound: '%' and '_' are plain characters.
        db::Condition condition;
        if (!text.isEmpty()) {
            switch (ComboBox_SearchBy->currentIndex()) {
            case PodlaNazvu: condition.startsWithUpper(QStringLiteral("Nazov"), text); break;
            case PodlaKoduBanky: condition.startsWith(QStringLiteral("Code"), text, false); break;
            case PodlaKonsSymb: condition.startsWith(QStringLiteral("KonsSymb"), text, false); break;
            default: break;
            }
        }
        if (condition.isEmpty() && model()->filter().isEmpty())
            return;
        const QVariant id = currentValue(kId);
        model()->setFilter(condition);
        if ((id.isNull() || !locate(kId, id)) && hasRows())
            locate(kId, model()->value(0, kId));
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("Edit_hladatChange"));
    }
}

void TFNeuhradPrijateFakt::Button_HladatClick()
{
    Edit_hladat->clear();
    Edit_hladatChange(QString()); // the filter goes even when the text was already empty
    Panel_hladat->hide();
    grid()->setFocus();
}
