/*
 * Lists the VAT breakdown rows of one document in a modal dialog and lets the user add, edit or
 * delete them in a work table that the document's editor owns. The opener calls one of the two
 * setters, which binds the grid through nastavitGrid, and then shows the form. Buttons, keys and
 * row activation all go through prikaz to a command; the command changes the work table by SQL or
 * through the row editor and calls nastavitGrid again to reload the rows. The work table is
 * fetched from the global variables at each use, and the save result sits in a file-level flag, so
 * it can be read once the form is gone.
 */
#include "TFZoznamRozpisDPH.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "ListForm.h"
#include "MessageService.h"
#include "RozpisDPHDokladu.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "TFAddEditRozpisDPH.h"
#include "WorkTableModel.h"
#include "WorkTableU.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The last add or edit saved its row; read by the opener after freeing the form.
bool ulozil = false;

// Read in setDBGridColumns and written in ulozitSirky; both need the same name for the widths to
// come back at the next showing.
const QString kSirky = QStringLiteral("TbZoznamRozpisDPHColmunwidth.ini");

// Gives the place named in a reported error, such as "TFZoznamRozpisDPH.pridat".
QString location(const char* method)
{
    return QStringLiteral("TFZoznamRozpisDPH.") + QLatin1String(method);
}

// The titles of the work table's columns, in their order; the trailing
// blanks widen the columns.
const char* const kTitles[] = {
    "ID",          "TableID", "TableInID",   "Popis                                   ",
    " Základ dane", "Sadzba   ", "DPH       ", "SadzbaDPHID",
    "DanTyp",      "PDP",     "Odpoč.daň",
};

// The base orders by its value: it is kept as text.
QList<ui::OrderTerm> poradie()
{
    // Both the index and the model in nastavitGrid take their order from here, so the two stay in
    // step.
    return {ui::OrderTerm{QStringLiteral("ZakladDane"), true, false}};
}

} // namespace

TFZoznamRozpisDPH::TFZoznamRozpisDPH(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // The flag outlives the forms; without this reset a new showing that saves nothing would
    // report the result of the previous one.
    ulozil = false;
    setObjectName(QStringLiteral("FZoznamRozpisDPH"));
    resize(500, 300);

    Panel_Buttons = new QWidget(this);
    Panel_Buttons->setObjectName(QStringLiteral("Panel_Buttons"));
    auto* buttons = new QHBoxLayout(Panel_Buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto button = [this, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, Panel_Buttons);
        b->setObjectName(QLatin1String(name));
        // Enter belongs to the grid.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    BitBtn_Pridat = button("BitBtn_Pridat", QStringLiteral("Pridať"));
    BitBtn_Edit = button("BitBtn_Edit", QStringLiteral("Edit"));
    BitBtn_Vymazat = button("BitBtn_Vymazat", QStringLiteral("Vymazať"));
    buttons->addStretch(1);

    Panel_Grid = new QWidget(this);
    Panel_Grid->setObjectName(QStringLiteral("Panel_Grid"));
    auto* gridLayout = new QVBoxLayout(Panel_Grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new ui::ListGrid(Panel_Grid);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    gridLayout->addWidget(DBGrid1);

    // The button bar across the top, the grid below it.
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addWidget(Panel_Buttons);
    main->addWidget(Panel_Grid, 1);

    // Created stopped: nastav starts it just for a document whose rows may be added or deleted.
    // Otherwise the button states change when nastavitGrid runs.
    Timer_ButtonsEnabled = new QTimer(this);
    Timer_ButtonsEnabled->setObjectName(QStringLiteral("Timer_ButtonsEnabled"));
    Timer_ButtonsEnabled->setInterval(100);
    connect(Timer_ButtonsEnabled, &QTimer::timeout, this, [this] { Timer_ButtonsEnabledTimer(); });

    connect(BitBtn_Pridat, &QPushButton::clicked, this,
            [this] { prikaz(BitBtn_Pridat, &TFZoznamRozpisDPH::pridat, "pridat"); });
    connect(BitBtn_Edit, &QPushButton::clicked, this,
            [this] { prikaz(BitBtn_Edit, &TFZoznamRozpisDPH::editovat, "editovat"); });
    connect(BitBtn_Vymazat, &QPushButton::clicked, this,
            [this] { prikaz(BitBtn_Vymazat, &TFZoznamRozpisDPH::vymazat, "vymazat"); });
    // Enter and a double click on a row.
    connect(DBGrid1, &ui::ListGrid::activatedRow, this,
            [this](int) { prikaz(BitBtn_Edit, &TFZoznamRozpisDPH::editovat, "editovat"); });

    // The form's keys, ahead of the controls.
    for (QWidget* w : {static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(BitBtn_Pridat),
                       static_cast<QWidget*>(BitBtn_Edit), static_cast<QWidget*>(BitBtn_Vymazat)})
        w->installEventFilter(this);
}

TFZoznamRozpisDPH::~TFZoznamRozpisDPH()
{
    Timer_ButtonsEnabled->stop();
    // The grid lets go of the shared table, which its editor keeps.
    DBGrid1->setModel(nullptr);
}

// The left position is ignored because nastav centres the form horizontally.
void TFZoznamRozpisDPH::setFromKnihaFaktur(const QString& parTableID, const QString& parTableInID,
                                           const QString& fakturaCislo, int /*formleft*/, int formTop,
                                           bool enabledButtons)
{
    nastav(QStringLiteral("Rozpis DPH dokladu Prijatá faktúra č. ") + fakturaCislo, parTableID, parTableInID,
           formTop, enabledButtons);
}

void TFZoznamRozpisDPH::setFromPokladna(const QString& parTableID, const QString& parTableInID,
                                        const QString& fakturaCislo, int /*formleft*/, int formTop,
                                        bool enabledButtons)
{
    nastav(QStringLiteral("Rozpis DPH dokladu Pokladňa č. ") + fakturaCislo, parTableID, parTableInID, formTop,
           enabledButtons);
}

// Common part of the two setters. tlacidlaPovolene_ has to be set before nastavitGrid, which
// refreshes the buttons by it. "Edit" is not governed by enabledButtons: it depends on there being
// rows, so the row editor can be opened even when adding and deleting are off.
void TFZoznamRozpisDPH::nastav(const QString& caption, const QString& parTableID, const QString& parTableInID,
                               int formTop, bool enabledButtons)
{
    try {
        setWindowTitle(caption);
        tlacidlaPovolene_ = enabledButtons;
        BitBtn_Pridat->setEnabled(enabledButtons);
        BitBtn_Vymazat->setEnabled(enabledButtons);
        // Centred across the screen, at the opener's height.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect r = screen->availableGeometry();
            // With a screen area starting at 0 and 1920 wide, the form of 500 goes to x = (1920 -
            // 500) / 2 = 710.
            move(r.left() + (r.width() - width()) / 2, formTop);
        }
        globTableID = parTableID;
        globTableInID = parTableInID;
        nastavitGrid();
        if (enabledButtons)
            Timer_ButtonsEnabled->start();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setFromKnihaFaktur"));
    }
}

// Tells about the last editor opened, not the whole showing: an edit closed without saving turns a
// true left by an earlier add back to false. Deleting a row leaves the flag as it is.
bool TFZoznamRozpisDPH::getUlozil()
{
    return ulozil;
}

// The window title is passed on as it stands now, so a setter has to run first.
int TFZoznamRozpisDPH::execModal()
{
    return ui::MessageService::instance().execDialog(*this, QStringLiteral("TFZoznamRozpisDPH"), windowTitle());
}

// Null when the global flag says there is no table, when the registered object is not a WorkTable,
// or when the table does not exist. The form does not own the table and keeps no pointer to it, so
// callers test the result each time.
WorkTable* TFZoznamRozpisDPH::tabulka() const
{
    const CGlobalVar& gv = CGlobalVar::instance();
    if (!gv.getIsAdsTableZoznamRozpisDPH())
        return nullptr;
    auto* tb = qobject_cast<WorkTable*>(gv.getAdsTableZoznamRozpisDPH());
    return tb && tb->exists() ? tb : nullptr;
}

bool TFZoznamRozpisDPH::hasRows() const
{
    return model_ && model_->rowCount() > 0;
}

// An invalid QVariant stands for "no current row"; the commands test it before they touch the
// table.
QVariant TFZoznamRozpisDPH::currentID() const
{
    if (!hasRows())
        return {};
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        return {};
    return model_->value(current.row(), QStringLiteral("ID"));
}

// The first call that finds the table builds the index, the model and the columns; later calls
// just reload the rows. When the table is missing, model_ stays null, the buttons are refreshed
// for an empty list, and the next call tries again.
void TFZoznamRozpisDPH::nastavitGrid(const QVariant& idToShow)
{
    if (!model_) {
        WorkTable* tb = tabulka();
        if (!tb) {
            Timer_ButtonsEnabledTimer();
            return;
        }
        // The order by the base's value, its "index file" per user.
        ui::createIndex(tb->connection(), tb->tableName(), CGlobalVar::instance().getZoznamRozpisDPHIndexFileName(),
                        QStringLiteral("ZakladDane"), poradie());
        model_ = new ui::WorkTableModel(tb->connection(), tb->tableName(), poradie(), this);
        // The two flags ticked in place: a tick writes that row of the shared table at once.
        model_->setTickColumns({QStringLiteral("PrenesDanPov"), QStringLiteral("OdpDan")});
        DBGrid1->setModel(model_);
        setDBGridColumns();
    } else {
        // The commands change the table by SQL behind the model's back, so the rows have to be
        // read again.
        model_->select();
    }
    // The first row is the fallback when no ID is given or the ID is no longer in the list.
    int row = 0;
    if (idToShow.isValid()) {
        const int found = model_->locateValue(QStringLiteral("ID"), idToShow);
        if (found >= 0)
            row = found;
    }
    if (model_->rowCount() > 0) {
        // The current cell has to be in a visible column. With ID, TableID, TableInID and Popis
        // hidden at the front, the loop stops at column 4, the tax base. The bound keeps the index
        // valid even if every column were hidden.
        int column = 0;
        while (column < model_->columnCount() - 1 && DBGrid1->isColumnHidden(column))
            ++column;
        DBGrid1->selectionModel()->setCurrentIndex(model_->index(row, column),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    Timer_ButtonsEnabledTimer();
}

// Runs once, right after the model is attached. The order matters: titles first, as their length
// and trailing blanks set the widths, then the design widths, then hiding, and the user's stored
// widths last so that they win.
void TFZoznamRozpisDPH::setDBGridColumns()
{
    QStringList titles;
    // The titles are narrow literals with accented letters, hence the explicit decoding from
    // UTF-8.
    for (const char* t : kTitles)
        titles << QString::fromUtf8(t);
    CService::SetDBGridColumn(titles, DBGrid1);
    const QStringList hidden{QStringLiteral("ID"), QStringLiteral("TableID"), QStringLiteral("TableInID"),
                             QStringLiteral("Popis"), QStringLiteral("SadzbaDPHID")};
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QString field = model_->fieldName(c);
        // Taken before the column is hidden, because Qt reports a width of 0 for a hidden column.
        DBGrid1->setDesignWidth(c, DBGrid1->columnWidth(c));
        bool hide = hidden.contains(field, Qt::CaseInsensitive);
        // The tax type column is shown just when the global settings say the company is a VAT
        // payer.
        if (field.compare(QLatin1String("DanTyp"), Qt::CaseInsensitive) == 0)
            hide = !CGlobalVar::instance().getIsPlatcaDPH();
        DBGrid1->setColumnHidden(c, hide);
        if (field == QLatin1String("ZakladDane") || field == QLatin1String("SadzdbaDane")
            || field == QLatin1String("SumaDPH"))
            model_->setColumnAlignment(c, Qt::AlignRight);
    }
    ui::readColumnWidths(DBGrid1, kSirky);
}

// Without a model the columns were never laid out, so there are no widths worth storing.
void TFZoznamRozpisDPH::ulozitSirky()
{
    if (!model_)
        return;
    try {
        ui::writeColumnWidths(DBGrid1, kSirky);
    } catch (const std::exception&) {
        // The widths are a convenience; a file that cannot be written keeps the old ones.
    }
}

// Also called directly by nastavitGrid, so the buttons are right at once and not a tick later.
// When adding and deleting are not allowed, those two buttons are left alone and keep the disabled
// state set by nastav.
void TFZoznamRozpisDPH::Timer_ButtonsEnabledTimer()
{
    const bool rows = hasRows();
    if (tlacidlaPovolene_) {
        BitBtn_Pridat->setEnabled(tabulka() != nullptr);
        BitBtn_Vymazat->setEnabled(rows);
    }
    BitBtn_Edit->setEnabled(rows);
}

// The single way into the commands. Keys and row activation do not pass through the button itself,
// so its enabled state is checked here; otherwise the P or Delete key would work on a document
// where the button is disabled.
bool TFZoznamRozpisDPH::prikaz(QPushButton* button, void (TFZoznamRozpisDPH::*command)(), const char* method)
{
    if (!button->isEnabled())
        return false;
    return ui::guardHandler(this, [this, command] { (this->*command)(); }, location(method));
}

// Inserts an empty row first, since the editor is handed nothing but an ID, and takes the row out
// again when the editor closes without saving or throws.
void TFZoznamRozpisDPH::pridat()
{
    try {
        WorkTable* tb = tabulka();
        if (!tb)
            return;
        const CSQLCommand& sql = CSQLCommand::instance();
        TDM_AdsConn& dm = TDM_AdsConn::instance();
        // A provisional ID: the save of the document inserts the row under a
        // new one, so nothing is written to the database before it.
        const QString id = QString::number(RozpisDPHDokladu::dalsieDocasneID(tb));
        // Just the provisional ID and the two IDs linking the row to its document are filled in;
        // the other eight values start empty.
        dm.adsConnExecute2(sql.getInsertIntoTemptbRozpisDPH(id, globTableID, globTableInID, QString(), QString(),
                                                            QString(), QString(), QString(), QString(), QString(),
                                                            QString(), tb->tableName()));
        auto uvolnit = [&] {
            // Only the work row goes when the row was not saved.
            dm.adsConnExecute2(sqlcmd::deleteById(tb->tableName(), id));
        };
        // Cleared before the editor opens, so an exception does not leave the result of an earlier
        // command behind.
        ulozil = false;
        try {
            TFAddEditRozpisDPH editor(this);
            editor.setID2(id.toInt());
            editor.execModal();
            ulozil = editor.getUlozil();
        } catch (...) {
            // The catch takes in everything, so the empty row does not stay in the shared table;
            // the exception then goes on to the outer handler, which adds the location.
            uvolnit();
            throw;
        }
        if (!ulozil)
            uvolnit();
        // A saved row becomes current; after a cancelled add the invalid value selects the first
        // row.
        nastavitGrid(ulozil ? QVariant(id.toLongLong()) : QVariant());
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("pridat"));
    }
}

void TFZoznamRozpisDPH::editovat()
{
    try {
        const QVariant id = currentID();
        if (!id.isValid())
            return;
        {
            // The inner block destroys the editor before the grid reloads.
            TFAddEditRozpisDPH editor(this);
            editor.setID2(id.toInt());
            editor.execModal();
            ulozil = editor.getUlozil();
        }
        nastavitGrid(id);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("editovat"));
    }
}

// Needs both a current row and the table, and goes on just for an explicit Yes.
void TFZoznamRozpisDPH::vymazat()
{
    try {
        const QVariant id = currentID();
        WorkTable* tb = tabulka();
        if (!id.isValid() || !tb)
            return;
        const ui::Answer a = ui::MessageService::instance().question(
            this, windowTitle(), ui::formTexts().confirmationText(5), {ui::Answer::Yes, ui::Answer::No},
            ui::Answer::Yes);
        if (a != ui::Answer::Yes)
            return;
        // The neighbour is worked out before the delete, while the model still holds the row and
        // its position.
        const RPositionInDBGrid next =
            CService::getNextRowOnDeleting(*model_, DBGrid1->currentIndex().row(), QStringLiteral("ZakladDane"),
                                           model_->fieldIndex(QStringLiteral("ID")));
        // Only the shared table: tbRozpisDPH loses the row when the document is saved.
        TDM_AdsConn::instance().adsConnExecute2(sqlcmd::deleteById(tb->tableName(), id.toString()));
        // An empty next ID, as when no row follows, falls back to the first row, if one is left.
        nastavitGrid(next.id.isEmpty() ? QVariant() : QVariant(next.id.toLongLong()));
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("vymazat"));
    }
}

// Sees the keys of the grid and the three buttons before they do. A handled key is consumed even
// when its command is disabled, so P or E does not reach the grid as typed text. Combinations with
// Shift, Ctrl or Alt pass through, and so does Enter, which the grid turns into activatedRow.
bool TFZoznamRozpisDPH::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (!(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            switch (k->key()) {
            case Qt::Key_P:
                prikaz(BitBtn_Pridat, &TFZoznamRozpisDPH::pridat, "pridat");
                return true;
            case Qt::Key_E:
                prikaz(BitBtn_Edit, &TFZoznamRozpisDPH::editovat, "editovat");
                return true;
            case Qt::Key_Delete:
                prikaz(BitBtn_Vymazat, &TFZoznamRozpisDPH::vymazat, "vymazat");
                return true;
            case Qt::Key_Escape:
                reject();
                return true;
            default:
                break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Accepting, rejecting and closing the dialog all end here, while the grid still has its model and
// columns; the destructor, which detaches the model, would be too late to store the widths.
void TFZoznamRozpisDPH::done(int result)
{
    Timer_ButtonsEnabled->stop();
    ulozitSirky();
    QDialog::done(result);
}
