#include "TFObchodnePartnery.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "TFAddEditObchodnePartnery.h"
#include "WorkTableMerge.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// The picker's result outlives the form: its caller reads it after freeing it.
int vybraneID = -1;

// Positions of the orders, one per sortable column (column = position + 1).
enum Poradie {
    Nazov, Ico, Dic, Account, Code, Bic, Iban, DicDph, Zastupca, Ulica, OrientacneCislo, SupisneCislo, Psc, Obec
};

struct Stlpec {
    const char* field;
    const char* title;    // grid title and sort title; the blanks are the program's
    const char* menu;     // the item of "Triediť"; null: sorted by its title only
    int maxLength;        // of the search and filter edits; 0 unlimited
    bool upperFilter;     // the filter ignores case
};

// The sortable columns 1 to 14, in the order of Poradie.
const Stlpec kPoradia[] = {
    {"Nazov", "Názov ", "Názov", 0, true},
    {"Ico", "IČO ", "IČO", 8, false},
    {"Dic", "DIČ ", "DIČ", 10, false},
    {"Account", "Číslo účtu", "Číslo účtu", 0, false},
    {"Code", "Kód banky", "Kód banky", 4, false},
    {"Bic", "Bic", nullptr, 11, true},
    {"Iban", "IBAN ", nullptr, 34, true},
    {"DicDph", "DičDph ", "DičDph", 12, false},
    {"Zastupca", "Zástupca ", "Zástupca", 0, true},
    {"Ulica", "Ulica ", "Ulica", 0, true},
    {"OrientacneCislo", "Orien.čislo", "Orien.čislo", 0, true},
    {"SupisneCislo", "Súp.číslo", "Súp.číslo", 0, false},
    {"Psc", "PSČ ", "PSČ", 0, true},
    {"Obec", "Sídlo ", "Sídlo", 0, true},
};

QString location(const char* method)
{
    return QStringLiteral("TFObchodnePartnery.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// Delete pressed in the grid deletes as the button does. With the key
// preview on, the form has taken the key before the grid sees it, so one
// press deletes at most one partner.
class GridDeleteKey : public QObject {
public:
    GridDeleteKey(QObject* parent, QPushButton* vymazat)
        : QObject(parent), vymazat_(vymazat)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete
            && vymazat_->isEnabled()) {
            vymazat_->click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton* vymazat_;
};

} // namespace

TFObchodnePartnery::TFObchodnePartnery(QWidget* parent)
    : ui::ListForm(parent)
{
    vybraneID = -1;

    setObjectName(QStringLiteral("FObchodnePartnery"));
    setCaption(QStringLiteral("Obchodní partneri"));
    setGridName(QStringLiteral("DBGrid_ObchPart"));
    setWidthFile(QStringLiteral("TbObchodnePartneryColmunwidth.ini"));
    setIndexFile(CGlobalVar::instance().getObchPartIndexFileName());

    QList<ui::ListColumn> columns{{QStringLiteral("ID"), QStringLiteral("ID"), true}};
    QList<ui::ListOrder> orders;
    for (int i = 0; i < int(std::size(kPoradia)); ++i) {
        const Stlpec& s = kPoradia[i];
        const QString field = QLatin1String(s.field);
        columns.append({field, QString::fromUtf8(s.title)});
        ui::ListOrder o;
        o.title = QString::fromUtf8(s.title);
        o.tag = field;
        o.terms = {{field}};
        o.maxLength = s.maxLength;
        o.upperFilter = s.upperFilter;
        o.column = i + 1;
        orders.append(o);
    }
    columns.append({QStringLiteral("TelCislo"), QStringLiteral("Tel. Číslo"), true});
    columns.append({QStringLiteral("MobCislo"), QStringLiteral("Mob. číslo"), true});
    columns.append({QStringLiteral("EMail"), QStringLiteral("e-mail"), true});
    columns.append({QStringLiteral("IsPlatDph"), QStringLiteral("PlatcaDph"), true});
    setColumns(columns);
    setOrders(orders, Nazov);

    // "Triediť" names the orders shorter than their titles; BIC and IBAN are
    // sorted by a click on their titles only. The items of the hidden
    // columns are part of the menu but never shown.
    if (auto* triedit = popupMenu()->findChild<QMenu*>(QStringLiteral("MenuItem_Triedit"))) {
        for (const Stlpec& s : kPoradia) {
            auto* a = triedit->findChild<QAction*>(QStringLiteral("MenuItem_Triedit_") + QLatin1String(s.field));
            if (!a)
                continue;
            if (s.menu)
                a->setText(QString::fromUtf8(s.menu));
            else
                triedit->removeAction(a);
        }
        const QPair<const char*, const char*> skryte[] = {
            {"TelCislo", "Tel. Číslo"}, {"MobCislo", "Mob. číslo"}, {"EMail", "e-mail"}};
        for (const auto& [field, text] : skryte) {
            QAction* a = triedit->addAction(QString::fromUtf8(text));
            a->setObjectName(QStringLiteral("MenuItem_Triedit_") + QLatin1String(field));
            a->setVisible(false);
        }
    }

    setKeys(KeyAddEditDelete | KeyEscape | KeyEnterPicks | KeyEnterEdits);
    grid()->installEventFilter(new GridDeleteKey(this, BitBtn_Vymazat));
    connect(Edit_Filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        guarded([this, &text] { Edit_FilterChange(text); }, location("Edit_FilterChange"));
    });

    // Report kind, caption and an empty text; the dialog asks for the order.
    addPrintButton({QStringLiteral("ZozObchPart"), QStringLiteral("Obchodní partneri"), QString()});

    setSelectionMode(true);
    try {
        createAdsTableObchPart();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("FormCreate"));
    }
}

TFObchodnePartnery::~TFObchodnePartnery()
{
    // A form freed without being closed still leaves no work table behind.
    if (AdsTableObchPart) {
        try {
            detachTable();
            releaseTable();
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

int TFObchodnePartnery::getSelectedID()
{
    return vybraneID;
}

// ---- the work table ---------------------------------------------------------------

void TFObchodnePartnery::createAdsTableObchPart()
{
    try {
        if (AdsTableObchPart) {
            detachTable();
            releaseTable();
        }
        db::Connection& conn = connection();
        CGlobalVar& gv = CGlobalVar::instance();
        CControlTempTable& ctt = CControlTempTable::instance();
        // Read before the rows, so that a partner added meanwhile comes with the next merge.
        gv.setLastIDTbObchPart();
        db::Query query = sqlcmd::openQuery(conn, CSQLCommand::instance().getTbObchParty2(QString()));
        AdsTableObchPart = ctt.CreateAdsTableObchPart(conn, this, gv.getTempObchPartAdsTableName());
        ctt.setAdsTableObchPart(query, AdsTableObchPart);
        attachTable(conn, AdsTableObchPart->tableName());
        // A freshly built list names its first order by the field; a sort
        // names it by the column's title.
        if (currentOrder() == Nazov) {
            Label_Hladanie->setText(QStringLiteral("Hľadanie podľa \"Nazov\":"));
            Label_Filter->setText(QStringLiteral("Filter podľa \"Nazov\":"));
        }
    } catch (const std::exception& e) {
        throw Exception(ui::failureText(e, location("createAdsTableObchPart")));
    }
}

void TFObchodnePartnery::releaseTable()
{
    worktable::releaseTable(AdsTableObchPart, CGlobalVar::instance().getObchPartIndexFileName());
}

void TFObchodnePartnery::setAdsTableObchPart()
{
    // A failed merge is shown and the list keeps the rows it has.
    guarded(
        [&] {
            if (!AdsTableObchPart)
                return;
            CGlobalVar& gv = CGlobalVar::instance();
            const db::Statement source =
                CSQLCommand::instance().getTbObchParty2(QString::number(gv.getLastIDTbObchPart()));
            const worktable::MergeResult merged = worktable::mergeRows(*AdsTableObchPart, source);
            if (merged.rows() > 0)
                gv.setLastIDTbObchPart();
            refreshTable(merged.lastAppendedKey());
        },
        location("setAdsTableObchPart"));
}

void TFObchodnePartnery::updateAdsTableObchPart(int id)
{
    guarded(
        [&] {
            if (!AdsTableObchPart)
                return;
            const db::Statement source = CSQLCommand::instance().getTbObchPartyPriEdit(QString::number(id));
            worktable::mergeRows(*AdsTableObchPart, source);
            refreshTable(id);
        },
        location("updateAdsTableObchPart"));
}

// ---- picker -------------------------------------------------------------------------------

void TFObchodnePartnery::selectModeF()
{
    // The form sees the keys of its controls first from its creation on,
    // until a page turns that off.
    setSelectionMode(true);
}

void TFObchodnePartnery::setIco(const QString& parIco)
{
    if (!hasRows())
        return;
    const int row = model()->locatePrefix(QStringLiteral("Ico"), parIco);
    locate(QStringLiteral("ID"), model()->value(qMax(row, 0), QStringLiteral("ID")));
}

void TFObchodnePartnery::vybrat()
{
    if (!hasRows())
        return;
    vybraneID = currentValue(QStringLiteral("ID")).toInt();
}

// ---- search and filter -----------------------------------------------------------------------

int TFObchodnePartnery::searchRow(const QString& text) const
{
    // Numbers are looked for with digits only.
    if ((currentOrder() == SupisneCislo || currentOrder() == Psc) && !CService::IsDigit(text))
        return -1;
    return ui::ListForm::searchRow(text);
}

db::Condition TFObchodnePartnery::filterCondition(const QString& text) const
{
    if (currentOrder() == SupisneCislo)
        return {};
    return ui::ListForm::filterCondition(text);
}

void TFObchodnePartnery::Edit_FilterChange(const QString& text)
{
    if (currentOrder() == SupisneCislo && !text.isEmpty())
        search(text);
}

// ---- add, edit, delete ----------------------------------------------------------------------------

void TFObchodnePartnery::BitBtn_PridatClick()
{
    {
        TFAddEditObchodnePartnery editor(this);
        editor.setID(-1);
        editor.execModal();
    }
    setAdsTableObchPart();
}

void TFObchodnePartnery::BitBtn_EditClick()
{
    if (!hasRows())
        return;
    const int id = currentValue(QStringLiteral("ID")).toInt();
    auto text = [this](const char* field) {
        const QVariant v = currentValue(QLatin1String(field));
        return v.isNull() ? QString() : v.toString();
    };
    {
        TFAddEditObchodnePartnery editor(this);
        editor.edit(id, text("Nazov"), text("Ico"), text("Dic"), text("DicDph"), text("Account"), text("Code"),
                    text("Bic"), text("Iban"), text("Zastupca"), text("Ulica"), text("OrientacneCislo"),
                    text("SupisneCislo"), text("Psc"), text("Obec"), text("TelCislo"), text("MobCislo"),
                    text("EMail"), currentValue(QStringLiteral("IsPlatDph")).toBool());
        editor.execModal();
    }
    updateAdsTableObchPart(id);
}

void TFObchodnePartnery::vymazat()
{
    try {
        const CSQLCommand& sql = CSQLCommand::instance();
        const QString id = currentValue(QStringLiteral("ID")).toString();
        const bool deleted = deleteCurrentRow(
            // Every document naming the partner keeps it: a new partner would
            // otherwise be given the freed ID and inherit its documents.
            [&] { return sqlcmd::scalar(connection(), sql.getPocetDokladovObchPart(id)).toLongLong() != 0; },
            [&] { TDM_AdsConn::instance().adsConnExecute2(sql.deleteFromtbObchPartByID(id)); });
        if (deleted)
            CGlobalVar::instance().setLastIDTbObchPart();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("vymazat"));
    }
}
