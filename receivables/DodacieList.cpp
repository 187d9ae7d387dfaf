/*
 * Shows the delivery notes in a sortable, searchable list backed by a temporary work table that a
 * query fills. The constructor lays out the columns, orders and menus and then loads the table; a
 * full reload takes the same path. Adding and editing go through a modal editor, after which
 * setAdsTableDodacieListPriEdit reads a single note again instead of reloading the list.
 * AdsTableDodacieList is the state shared by loading, row refresh and release, and a reload
 * detaches it from the grid before releasing it. Printing stays disabled until setTlacDodacieho
 * supplies the print dialog.
 */
#include "DodacieList.h"
#include "ZoznamDokladov.h"

#include "AddEditRozpisDodacieList.h"
#include "ControlTempTableU.h"
#include "DataModuleSupport.h"
#include "DataModule_Ads.h"
#include "DbCondition.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormOpeners.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "VyberFaktury.h"
#include "WorkTableMerge.h"

#include <QAction>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

// Builds the place name that error texts carry: location("Novy1Click") gives
// "TFDodacieList.Novy1Click".
QString location(const char* method)
{
    return QStringLiteral("TFDodacieList.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// The constructor's setIndexFile and the release calls take the name from here, so they refer to
// the same index file.
QString indexFile()
{
    return CGlobalVar::instance().getDodacieListIndexFileName();
}

const QString kId = QStringLiteral("Id");

// The shown columns in grid order: field, title (its blanks give the
// width), the longest search text, the upper-cased filter, the menu item.
struct Stlpec {
    const char* field;
    const char* title;
    int maxLength;
    bool upperFilter;
};
// Row positions matter: they number the orders, place the grid columns and label the sort menu
// items.
const Stlpec kStlpce[] = {
    {"Cislo", "Číslo     ", 50, true},
    {"ZakazCislo", "Zák.číslo", 4, false},
    {"Datum", "Dátum vystav.", 10, false},
    {"Nazov", "Názov                 ", 200, true},
    {"Ico", "IČO        ", 10, false},
    {"Dic", "DIČ           ", 10, false},
    {"DicDph", "DičDph      ", 12, false},
    {"Ulica", "Ulica                ", 200, true},
    {"OrientacneCislo", "Orien.čislo", 12, false},
    {"SupisneCislo", "Súp.číslo", 0, false},
    {"Psc", "PSČ   ", 6, false},
    {"Obec", "Sídlo                  ", 200, true},
};
// Positions in kStlpce, so both lists must keep the same sequence: Datum is 2, the third row
// there. A row inserted in one list alone would give the date and house number rules to the wrong
// column.
enum Poradie { Cislo, ZakazCislo, Datum, Nazov, Ico, Dic, DicDph, Ulica, OrientacneCislo, SupisneCislo, Psc, Obec };

} // namespace

TFDodacieList::TFDodacieList(QWidget* parent)
    : ui::ListForm(parent)
{
    setObjectName(QStringLiteral("FDodacieList"));
    setCaption(QStringLiteral("Dodacie listy"));
    setGridName(QStringLiteral("DBGrid_tbDodaciList"));
    setWidthFile(QStringLiteral("TbDodacieListColmunwidth.ini"));
    setIndexFile(indexFile());

    // These two key columns stand before the shown ones, which is why an order's column number is
    // shifted by two below.
    QList<ui::ListColumn> columns{{kId, QStringLiteral("ID"), true},
                                  {QStringLiteral("ObchPartn_FK"), QStringLiteral("ObchPartn_FK"), true}};
    QList<ui::ListOrder> orders;
    for (int i = 0; i < int(std::size(kStlpce)); ++i) {
        const Stlpec& s = kStlpce[i];
        const QString field = QLatin1String(s.field);
        // Titles hold Slovak letters and need UTF-8 decoding, while the field names are plain
        // ASCII.
        const QString title = QString::fromUtf8(s.title);
        columns.append({field, title});
        ui::ListOrder o;
        o.title = title;
        o.tag = field;
        // The date by its value, not by its text.
        o.terms = {{i == Datum ? QStringLiteral("DatumInt") : field}};
        o.marks = {field};
        o.maxLength = s.maxLength;
        o.upperFilter = s.upperFilter;
        // Skips Id and ObchPartn_FK: Cislo has i = 0 and sits in column 2, Datum has i = 2 and
        // sits in column 4.
        o.column = i + 2;
        orders.append(o);
    }
    // Appended last so that it does not shift the column numbers already stored in the orders. The
    // date order sorts by it.
    columns.append({QStringLiteral("DatumInt"), QStringLiteral("DatumInt"), true});
    setColumns(columns);
    setOrders(orders, Cislo);
    // The sort menu is relabelled by position, with the padding blanks of the titles trimmed. The
    // loop stops at the shorter of the two lists, and nothing happens when the menu is not found.
    if (auto* triedit = popupMenu()->findChild<QMenu*>(QStringLiteral("MenuItem_Triedit"))) {
        const QList<QAction*> items = triedit->actions();
        for (int i = 0; i < items.size() && i < int(std::size(kStlpce)); ++i)
            items[i]->setText(QString::fromUtf8(kStlpce[i].title).trimmed());
    }
    setKeys(KeyAddEditDelete | KeyEscape | KeyEnterEdits | KeyDoubleClickOnly | KeyEscapeEmptiesEdits
            | KeyFilterDecimalComma);
    resize(1240, 740);

    PopupMenu_Pridat = new QMenu(this);
    PopupMenu_Pridat->setObjectName(QStringLiteral("PopupMenu_Pridat"));
    Novy1 = PopupMenu_Pridat->addAction(QStringLiteral("Nový"));
    Novy1->setObjectName(QStringLiteral("Novy1"));
    VyslychFaktur1 = PopupMenu_Pridat->addAction(QStringLiteral("Vyšlých faktúr"));
    VyslychFaktur1->setObjectName(QStringLiteral("VyslychFaktur1"));
    connect(Novy1, &QAction::triggered, this, [this] { guarded([this] { novy(); }, location("Novy1Click")); });
    connect(VyslychFaktur1, &QAction::triggered, this,
            [this] { guarded([this] { zVyslejFaktury(); }, location("VyslychFaktur1Click")); });

    addPrintButton({QStringLiteral("DodaciList"), QStringLiteral("Dodací list"), QString()});

    // Loading comes last, once the columns, orders and index file it works with are set.
    createAdsTableDodacieList();
}

// Releases a table that is still held when the form is destroyed. The exception is swallowed
// because one leaving a destructor would end the program.
TFDodacieList::~TFDodacieList()
{
    if (AdsTableDodacieList) {
        try {
            detachTable();
            worktable::releaseTable(AdsTableDodacieList, indexFile());
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

// Maximising has to come first, since the modal call returns only after the form is closed.
int TFDodacieList::execModal(QWidget* owner)
{
    zoznamdokladov::maximalizovat(*this);
    return ui::ListForm::execModal(owner);
}

void TFDodacieList::setTlacDodacieho(TlacoveZostavy open)
{
    // Kept besides being passed on, because buttonsUpdated tests it to decide whether printing is
    // possible. The refresh below is needed as the buttons were set up before a dialog was known.
    tlac_ = open;
    setTlacoveZostavy(zoznamdokladov::tlacPodlaId(*this, open, kId));
    buttonsUpdated();
}

// Rebuilds the whole list: the old table is detached and released, a leftover of the same name is
// dropped, and a new one is created, filled and attached. The query lives in its own block, so it
// has ended before the grid starts using the table.
void TFDodacieList::createAdsTableDodacieList()
{
    try {
        if (AdsTableDodacieList) {
            detachTable();
            worktable::releaseTable(AdsTableDodacieList, indexFile());
        }
        db::Connection& conn = connection();
        CControlTempTable& ctt = CControlTempTable::instance();
        const QString nazov = CGlobalVar::instance().getTempDodacieListAdsTableName();
        datamodule::dropWorkTable(conn, nazov);
        {
            db::Query query = sqlcmd::openQuery(conn, CSQLCommand::instance().getTbDodacieList(QString()));
            AdsTableDodacieList = ctt.CreateAdsTableTbDodacieList(conn, this, nazov);
            ctt.setAdsTableTbDodacieList(query, AdsTableDodacieList);
        }
        attachTable(conn, AdsTableDodacieList->tableName());
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("createAdsTableDodacieList"));
    }
}

void TFDodacieList::releaseTable()
{
    try {
        worktable::releaseTable(AdsTableDodacieList, indexFile());
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("FormClose"));
    }
}

// Brings one note in the work table up to date. If the query finds note 57, its row is updated
// when the table already has that key and added when it does not; if it finds nothing, the table
// stays as it is. Failures are shown here and not passed on, so the callers carry on normally.
void TFDodacieList::setAdsTableDodacieListPriEdit(int id)
{
    try {
        if (!AdsTableDodacieList)
            return;
        CControlTempTable& ctt = CControlTempTable::instance();
        {
            db::Query q = sqlcmd::openQuery(connection(),
                                            CSQLCommand::instance().getTbDodacieListPriEdit(QString::number(id)));
            if (q.next()) {
                if (AdsTableDodacieList->containsKey(id, kId))
                    ctt.updateAdsTmpTbDodacieList(q, AdsTableDodacieList);
                else
                    ctt.setAdsTableTbDodacieList(q, AdsTableDodacieList);
            }
        }
        // Runs after the query's block has closed, and takes the ID of the note concerned.
        refreshTable(id);
    } catch (const std::exception& e) {
        ui::formTexts().showErrorBox(this, wrappedMessage(e, location("setAdsTableDodacieListPriEdit")),
                                     QStringLiteral("???"));
    }
}

void TFDodacieList::pridat()
{
    // popup returns at once; the choice arrives later through the triggered signals connected in
    // the constructor.
    PopupMenu_Pridat->popup(QCursor::pos());
}

// Returning true marks the key as handled. While the add button is disabled, P is left to the
// usual handling.
bool TFDodacieList::formKey(QKeyEvent* event)
{
    // P makes a new note at once; the button offers the menu.
    if (event->key() == Qt::Key_P && BitBtn_Pridat->isEnabled()) {
        guarded([this] { novy(); }, location("FormKeyDown"));
        return true;
    }
    return false;
}

void TFDodacieList::novy()
{
    try {
        bool ulozil = false;
        {
            // The editor is destroyed at the end of this block, before the list is refreshed. Its
            // result survives because getUlozil and getUlozeneID are static.
            TFFAddEditRozpisDodacieList editor(this);
            editor.add(QStringLiteral("0"), QStringLiteral("-1"));
            editor.execModal();
            ulozil = TFFAddEditRozpisDodacieList::getUlozil();
        }
        if (ulozil)
            setAdsTableDodacieListPriEdit(TFFAddEditRozpisDodacieList::getUlozeneID());
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("Novy1Click"));
    }
}

void TFDodacieList::zVyslejFaktury()
{
    try {
        // The issued invoices, without the advance ones.
        const ui::FormResult vyber = ui::FormOpeners::instance().open(
            vyberfaktury::kFormular, this,
            {QStringLiteral("51"), QStringLiteral("-1"), QStringLiteral("( Zalohova = False)")});
        const int faktura = vyber.value(QString::fromLatin1(vyberfaktury::kID)).toInt();
        // A missing or non-numeric ID converts to 0, so leaving the chooser without an invoice
        // ends here.
        if (faktura < 1)
            return;
        bool ulozil = false;
        {
            TFFAddEditRozpisDodacieList editor(this);
            editor.vystavitZvyslejFakturi(QStringLiteral("0"), QString::number(faktura));
            editor.execModal();
            ulozil = TFFAddEditRozpisDodacieList::getUlozil();
        }
        if (ulozil)
            setAdsTableDodacieListPriEdit(TFFAddEditRozpisDodacieList::getUlozeneID());
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("VyslychFaktur1Click"));
    }
}

void TFDodacieList::editovat()
{
    try {
        if (!hasRows())
            return;
        // Database nulls reach the editor as empty text.
        auto text = [this](const char* field) {
            const QVariant v = currentValue(QString::fromLatin1(field));
            return v.isNull() ? QString() : v.toString();
        };
        // Read before the editor opens, so the refresh concerns the edited note even if the
        // current row changes meanwhile. The refresh does not depend on whether the editor saved.
        const int id = currentValue(kId).toInt();
        {
            TFFAddEditRozpisDodacieList editor(this);
            editor.edit(text("Id"), text("ObchPartn_FK"), text("Cislo"), text("Datum"), text("ZakazCislo"));
            editor.execModal();
        }
        setAdsTableDodacieListPriEdit(id);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("BitBtn_EditClick"));
    }
}

void TFDodacieList::vymazat()
{
    try {
        // The deleting callback reads the ID when it is called, so the row to be deleted must
        // still be the current one then.
        deleteCurrentRow([] { return false; },
                         [this] {
                             TDM_AdsConn::instance().adsConnExecute2(
                                 CSQLCommand::instance().getDeleteTbDodacList(currentValue(kId).toString()));
                         },
                         kId);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("BitBtn_VymazatClick"));
    }
}

void TFDodacieList::buttonsUpdated()
{
    const bool rows = hasRows();
    Button_Prisposobit->setEnabled(rows);
    // Printing needs both a row and a print dialog; the button itself may be absent.
    if (SpeedButton_Tlac)
        SpeedButton_Tlac->setEnabled(rows && bool(tlac_));
}

// Returns the row matching the typed text, or -1 when there is no list or the text does not suit
// the order.
int TFDodacieList::searchRow(const QString& text) const
{
    if (!model())
        return -1;
    switch (currentOrder()) {
    case SupisneCislo:
        // A number is looked for with digits only.
        if (!CService::IsDigit(text))
            return -1;
        break;
    case Datum:
        // The order sorts by DatumInt, but the user types what the grid shows, so the text is
        // compared with Datum.
        return model()->locatePrefix(QStringLiteral("Datum"), text);
    default:
        break;
    }
    return ui::ListForm::searchRow(text);
}

// Applies the same special cases as searchRow, so that searching and filtering treat the typed
// text alike.
db::Condition TFDodacieList::filterCondition(const QString& text) const
{
    switch (currentOrder()) {
    case SupisneCislo:
        // A letter leaves the filter as it was.
        if (!CService::IsDigit(text))
            return model() ? model()->filter() : db::Condition();
        return db::Condition().startsWith(QStringLiteral("SupisneCislo"), text, false);
    case Datum:
        // Matches the date as text: typing "12." keeps the notes whose Datum begins with "12.".
        return db::Condition().startsWith(QStringLiteral("Datum"), text, false);
    default:
        return ui::ListForm::filterCondition(text);
    }
}
