/*
 * Shows the year's payment reminders from a temporary work table, which is filled by a query and
 * attached to the grid of the base list form. Adding and editing run a modal editor, then drop the
 * table, build it again and put the cursor back by ID, so the grid does not follow single changes.
 * A request from the invoice book is stored first and carried out by a timer once the modal list
 * runs. The two tables of sort orders, kStlpce and Poradie, share their indexes. Errors are
 * wrapped with the name of the method and passed on.
 */
#include "Upomienky.h"
#include "ZoznamDokladov.h"

#include "AddEditUpomienka.h"
#include "ControlTempTableU.h"
#include "DataModuleSupport.h"
#include "DataModule_Ads.h"
#include "DbCondition.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "WorkTableMerge.h"
#include "YearSchemaU.h"
#include "MessageService.h"
#include "DbError.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

QString location(const char* method)
{
    return QStringLiteral("TFUpomienky.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

QString indexFile()
{
    return CGlobalVar::instance().getUpomienkaIndexFileName();
}

const QString kId = QStringLiteral("ID");

// The sortable columns: field, grid position, title, menu item, the
// longest search and filter text, an upper-cased filter.
struct Stlpec {
    const char* field;
    // Index in the full column list of the work table, hidden columns included, so it must move
    // when upomienkyColumns() gets a column before it.
    int column;
    const char* title;
    const char* menu;
    int maxLength;
    bool upperFilter;
};
const Stlpec kStlpce[] = {
    {"Nazov", 1, "Názov                                             ", "Názov", 25, true},
    {"Cislo", 2, "Číslo", "Čislo", 2, false},
    {"NazovOdber", 13, "Názov - Odber", "Názov - Odber", 100, true},
    {"PscOdber", 14, "PSČ - Odber", "PSČ - Odber", 6, false},
    {"ObecOdber", 15, "Obec - Odber", "Obec - Odber", 200, true},
    {"IcoOdber", 16, "IČO - Odber", "IČO - Odber", 15, false},
};
// The values are indexes into kStlpce and so into the orders built from it: the two must keep the
// same sequence. PscOdber is 3, the fourth row.
enum Poradie { Nazov, Cislo, NazovOdber, PscOdber, ObecOdber, IcoOdber };

} // namespace

TFUpomienky::TFUpomienky(QWidget* parent)
    : ui::ListForm(parent)
{
    setObjectName(QStringLiteral("FUpomienky"));
    setCaption(QStringLiteral("Zoznam upomienok"));
    setGridName(QStringLiteral("DBGrid_Upom"));
    setWidthFile(QStringLiteral("TbUpomienkyColmunwidth.ini"));
    setIndexFile(indexFile());

    QList<ui::ListColumn> columns;
    // Columns start hidden under their field names; the loop over kStlpce then uncovers and titles
    // the sortable ones.
    for (const WorkColumn& c : WorkTablesReminders::upomienkyColumns())
        columns.append({c.name, c.name, true});
    columns[0].title = QStringLiteral("ID");
    QList<ui::ListOrder> orders;
    for (const Stlpec& s : kStlpce) {
        const QString field = QLatin1String(s.field);
        const QString title = QString::fromUtf8(s.title);
        columns[s.column].title = title;
        columns[s.column].hidden = false;
        ui::ListOrder o;
        // The grid column keeps the title with its trailing blanks, while the order goes by the
        // trimmed one.
        o.title = title.trimmed();
        o.tag = field;
        o.terms = {{field}};
        o.marks = {field};
        o.maxLength = s.maxLength;
        o.upperFilter = s.upperFilter;
        o.column = s.column;
        orders.append(o);
    }
    setColumns(columns);
    setOrders(orders, Nazov);
    // The menu items are matched to kStlpce by position alone, and the shorter of the two lists
    // ends the loop.
    if (auto* triedit = popupMenu()->findChild<QMenu*>(QStringLiteral("MenuItem_Triedit"))) {
        const QList<QAction*> items = triedit->actions();
        for (int i = 0; i < items.size() && i < int(std::size(kStlpce)); ++i)
            items[i]->setText(QString::fromUtf8(kStlpce[i].menu));
    }
    setKeys(KeyAddEditDelete | KeyEscape | KeyEnterEdits | KeyDoubleClickOnly | KeyEscapeEmptiesEdits
            | KeyFilterDecimalComma);
    resize(1240, 740);
    addPrintButton({QStringLiteral("Upomienka"), QStringLiteral("Upomienka"), QString()});

    // Loading comes last because it needs the columns, orders and index file set above. If it
    // throws, the constructor fails and the destructor does not run.
    createAdsTableUpomienky();
}

bool TFUpomienky::pripravitSubor(QWidget* owner)
{
    // Only a busy file becomes the warning and false; another database error goes on to the
    // caller, since trying again later would not cure it.
    try {
        yearschema::doplnitFaktUpomienok(TDM_AdsConn::instance().getAdsConnection());
        return true;
    } catch (const db::Error& e) {
        if (!e.isBusy())
            throw;
    }
    ui::MessageService::instance().warning(
        owner, QStringLiteral("Upomienky"),
        QStringLiteral("Upomienky sa teraz nedajú otvoriť: súbor roka práve zapisuje iný používateľ a upomienky"
                       " v ňom treba najprv doplniť o väzbu na faktúry. Skúste ich otvoriť znova o chvíľu."));
    return false;
}

TFUpomienky::~TFUpomienky()
{
    // The grid is taken off the table before the table is released. Nothing may be thrown out of a
    // destructor, so a failure ends here.
    if (AdsTableUpomienka) {
        try {
            detachTable();
            worktable::releaseTable(AdsTableUpomienka, indexFile());
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

int TFUpomienky::execModal(QWidget* owner)
{
    zoznamdokladov::maximalizovat(*this);
    // The zero timer fires only once an event loop runs, which is the one started by execModal
    // below, so the editor opens over the list. guarded catches errors there, as an exception must
    // not pass through Qt's event handling.
    QTimer::singleShot(0, this, [this] { guarded([this] { spracovatZKnihyFaktur(); }, location("FormActivate")); });
    return ui::ListForm::execModal(owner);
}

void TFUpomienky::setTlacUpomienky(TlacoveZostavy open)
{
    tlac_ = open;
    setTlacoveZostavy(zoznamdokladov::tlacPodlaId(*this, open, kId));
    // The button depends on tlac_, so its state is worked out again as soon as the opener is
    // known.
    buttonsUpdated();
}

// Only stores the request; it must be called before execModal, whose timer looks at the flag once.
void TFUpomienky::upomienkaFromKnihFaktur(int faktID, const QString& ico)
{
    globalfaktID = faktID;
    globalFaktIco = ico;
    fromFormKnihFaktur = true;
}

void TFUpomienky::spracovatZKnihyFaktur()
{
    if (!fromFormKnihFaktur)
        return;
    // Once: later activations leave the list alone.
    fromFormKnihFaktur = false;
    try {
        // Remembered before the editor opens, so that a cancelled reminder leaves the cursor on
        // the row where it was.
        const QVariant id = currentValue(kId);
        bool ulozil = false;
        {
            TFAddEditUpomienka editor(this);
            editor.setFromKnihFaktur(globalfaktID, globalFaktIco);
            editor.execModal();
            // The outcome is held in static members of the editor class, so it is read straight
            // after this editor closes, before another could change it. The inner block destroys
            // the editor before the list is rebuilt.
            ulozil = TFAddEditUpomienka::getUlozil();
        }
        obnovit(ulozil ? QVariant(TFAddEditUpomienka::getUlozeneID()) : id);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("FormActivate"));
    }
}

void TFUpomienky::createAdsTableUpomienky()
{
    try {
        // On a reload the old table is detached and released first; on the first call from the
        // constructor there is none.
        if (AdsTableUpomienka) {
            detachTable();
            worktable::releaseTable(AdsTableUpomienka, indexFile());
        }
        db::Connection& conn = connection();
        CControlTempTable& ctt = CControlTempTable::instance();
        const QString nazov = CGlobalVar::instance().getTempUpominekaAdsTableName();
        // A table left under this name would stand in the way of the one created below.
        datamodule::dropWorkTable(conn, nazov);
        bool naplnena = false;
        {
            // The block closes the source query before the table is either released or attached.
            db::Query query = sqlcmd::openQuery(conn, CSQLCommand::instance().getUpomienky());
            AdsTableUpomienka = ctt.CreateAdsTableUpomienky(conn, this, nazov);
            naplnena = ctt.setAdsTableUpomienky(query, AdsTableUpomienka);
        }
        if (!naplnena) {
            // Shown by the filler; half a list is not shown.
            worktable::releaseTable(AdsTableUpomienka, indexFile());
            throw Exception(QStringLiteral("Zoznam upomienok sa nenačítal"));
        }
        // Reached only with a completely filled table; the failure above throws before the grid
        // sees it.
        attachTable(conn, AdsTableUpomienka->tableName());
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("createAdsTableUpomienky"));
    }
}

void TFUpomienky::releaseTable()
{
    try {
        worktable::releaseTable(AdsTableUpomienka, indexFile());
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("FormClose"));
    }
}

void TFUpomienky::obnovit(const QVariant& id)
{
    // The order matters: rebuilding replaces the rows and sorting moves them, so the row is looked
    // up last. Without a valid ID the cursor stays where the sorting leaves it.
    createAdsTableUpomienky();
    chooseOrder(Nazov);
    if (id.isValid() && !id.isNull())
        locate(kId, id);
}

void TFUpomienky::pridat()
{
    try {
        const QVariant id = currentValue(kId);
        bool ulozil = false;
        {
            TFAddEditUpomienka editor(this);
            editor.setNew();
            editor.execModal();
            ulozil = TFAddEditUpomienka::getUlozil();
        }
        obnovit(ulozil ? QVariant(TFAddEditUpomienka::getUlozeneID()) : id);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("BitBtn_PridatClick"));
    }
}

void TFUpomienky::editovat()
{
    try {
        // With an empty list there is no current row to hand to the editor.
        if (!hasRows())
            return;
        // Turns a NULL field into an empty string, since the editor takes its values as text.
        auto text = [this](const char* field) {
            const QVariant v = currentValue(QString::fromLatin1(field));
            return v.isNull() ? QString() : v.toString();
        };
        const QVariant id = currentValue(kId);
        {
            TFAddEditUpomienka editor(this);
            editor.setEdit(text("ID"), text("Nazov"), text("Cislo"), text("NazovOdber"), text("IcoOdber"),
                           text("PscOdber"), text("ObecOdber"), text("HoreText"), text("DoleText"), text("Vybavuje"),
                           text("Tel"));
            editor.execModal();
        }
        // Rebuilt after a cancel too, which also brings in what others changed meanwhile.
        obnovit(id);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("BitBtn_EditClick"));
    }
}

void TFUpomienky::vymazat()
{
    try {
        deleteCurrentRow([] { return false; },
                         [this] {
                             // The reminder goes with its invoice rows, or neither does.
                             const QString id = currentValue(kId).toString();
                             const CSQLCommand& sql = CSQLCommand::instance();
                             db::Connection& conn = connection();
                             TDM_AdsConn& dm = TDM_AdsConn::instance();
                             // An exception before commit leaves the transaction uncommitted, so
                             // the first delete does not stand alone if the second fails.
                             db::Transaction tx(conn);
                             dm.adsConnExecute2(sql.getDeleteFromTbUpomienkaByID(id));
                             dm.adsConnExecute2(sql.getDeleteFromTbUpomFaktByUpomID_FK(id));
                             tx.commit();
                         },
                         kId);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("vymazat"));
    }
}

void TFUpomienky::buttonsUpdated()
{
    // Printing needs both a current row and an opener set through setTlacUpomienky.
    if (SpeedButton_Tlac)
        SpeedButton_Tlac->setEnabled(hasRows() && bool(tlac_));
}

bool TFUpomienky::formKey(QKeyEvent* event)
{
    // The key goes through the button's click, so it is bound to the same conditions as the mouse.
    // Otherwise false leaves the key unhandled here.
    if (event->key() == Qt::Key_T && SpeedButton_Tlac && SpeedButton_Tlac->isEnabled()) {
        SpeedButton_Tlac->click();
        return true;
    }
    return false;
}

db::Condition TFUpomienky::filterCondition(const QString& text) const
{
    if (currentOrder() == Cislo) {
        // A number is filtered by its digits; anything else leaves the filter as it was.
        if (!CService::IsDigit(text))
            return model() ? model()->filter() : db::Condition();
        // A string of digits can still exceed the range of qint64; ok is then false and the
        // present filter stays. "07" becomes 7 and finds exactly number 7, not 70.
        bool ok = false;
        const qint64 cislo = text.toLongLong(&ok);
        if (!ok)
            return model() ? model()->filter() : db::Condition();
        return db::Condition().add(QStringLiteral("Cislo"), db::Condition::Op::Equal, cislo);
    }
    return ui::ListForm::filterCondition(text);
}
