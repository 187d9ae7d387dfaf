/*
 * Shows one list of books and opens, adds, edits, deletes or prints the selected one; the mode in
 * globZnakDennik decides whether the rows are journals, invoice books or cash desks. A full load
 * copies the source query into a work table and attaches that to the grid, while closing an editor
 * merges just the new or edited rows into it. Opening by code switches the mode, reloads, finds
 * the row and then follows the next code left in CGlobalVar. The mode has to be set before the
 * controls and the load, since both read it.
 */
#include "TFZoznamFaktPoklUctDen.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormOpeners.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "TFAddEditZoznDennik.h"
#include "TFAddEditZoznamPokladna.h"
#include "TFUctKniha.h"
#include "WorkTableMerge.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace {

// The values of globZnakDennik. Several branches below test for one or two modes and take the last
// as the else case, so a fourth mode would be handled there as cash desks until each branch is
// extended.
const QString kUctD = QStringLiteral("UctD");
const QString kKnihFakt = QStringLiteral("KnihFakt");
const QString kPKL = QStringLiteral("PKL");

// Forms of modules this one cannot link: they open this list's journal form.
const QString kKnihaFaktur = QStringLiteral("TFKnihaFaktur");
const QString kPokladna = QStringLiteral("TFPokladna");
const QString kVzajomZapoc = QStringLiteral("TFVzajomZapoc");
const QString kTlacoveZostavy = QStringLiteral("TFTlacoveZostavy");

// The codes of the invoice books; "FaZ" shows the advance invoices of 51.
const QStringList kKnihyFaktur{QStringLiteral("FaP"), QStringLiteral("FaV"), QStringLiteral("DoP"),
                               QStringLiteral("DoV"), QStringLiteral("FaZ")};

// Names the method in failure texts, for example "TFZoznamFaktPoklUctDen.vymazat".
QString location(const char* method)
{
    return QStringLiteral("TFZoznamFaktPoklUctDen.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// A button that leaves the keyboard alone: without auto-default, Enter in the dialog does not
// press it, and with tab focus only, a mouse click does not take the focus from the grid.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// Gives the pop-up item no logic of its own, so the item and the button of a command cannot drift
// apart. The button must exist already, because the connection is made here.
QAction* makeAction(QMenu* menu, const char* name, const QString& caption, QPushButton* button)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    // The item runs its button's command; a disabled button ignores it.
    QObject::connect(action, &QAction::triggered, button, &QPushButton::click);
    return action;
}

} // namespace

TFZoznamFaktPoklUctDen::TFZoznamFaktPoklUctDen(QWidget* parent)
    : ui::ListForm(parent)
{
    setObjectName(QStringLiteral("FZoznamFaktPoklUctDen"));
    setGridName(QStringLiteral("DBGrid_ZoznamFaktPoklUctDen"));
    setWidthFile(QStringLiteral("TbZoznamFaktPoklUctDenColmunwidth.ini"));
    setIndexFile(CGlobalVar::instance().getZoznamFaktPoklUctDenIndexFileName());
    setColumns({{QStringLiteral("ID"), QStringLiteral("ID"), true},
                {QStringLiteral("Znak"), QStringLiteral("Znak"), true},
                {QStringLiteral("Cislo"), QStringLiteral("Číslo")},
                {QStringLiteral("Nazov"), QStringLiteral("Názov"), false, {}, 0, 40}});
    // Always in number order: no search, filter or other order.
    ui::ListOrder cislo;
    cislo.title = QStringLiteral("Číslo");
    cislo.tag = QStringLiteral("Cislo");
    cislo.terms = {{QStringLiteral("Cislo"), true}};
    setOrders({cislo});
    Button_Prisposobit->hide();
    // Runs before this form adds its own four items further down, so it hides just those the base
    // has put in the menu.
    for (QAction* a : popupMenu()->actions())
        a->setVisible(false);
    // Enter does nothing; a double click opens the book (below).
    setKeys(KeyDoubleClickOnly);
    // Embedded only: the main window has the keys.
    disableKeyPreview();

    BitBtn_Open = makeButton(Panel_Buttons, "BitBtn_Open", QStringLiteral("Otvoriť"));
    // Open goes in front of the base's buttons; print and mutual offsets are appended behind them.
    buttonsLayout()->insertWidget(0, BitBtn_Open);
    SpeedButton_Tlac = makeButton(Panel_Buttons, "SpeedButton_Tlac", QStringLiteral("Tlač"));
    buttonsLayout()->addWidget(SpeedButton_Tlac);
    Button_VzajomZapoc = makeButton(Panel_Buttons, "Button_VzajomZapoc", QStringLiteral("Vzájomný zápočet"));
    buttonsLayout()->addWidget(Button_VzajomZapoc);
    connect(BitBtn_Open, &QPushButton::clicked, this,
            [this] { guarded([this] { BitBtn_OpenClick(); }, location("BitBtn_OpenClick")); });
    connect(SpeedButton_Tlac, &QPushButton::clicked, this,
            [this] { guarded([this] { tlacPokladKniha(); }, location("SpeedButton_TlacClick")); });
    connect(Button_VzajomZapoc, &QPushButton::clicked, this,
            [this] { guarded([this] { Button_VzajomZapocClick(); }, location("Button_VzajomZapocClick")); });

    QMenu* menu = popupMenu();
    // The items come after the buttons they are connected to. Vymazat1 is assigned last, and
    // nastavitTlacidla takes it as the sign that all the controls exist.
    Otvorit1 = makeAction(menu, "Otvorit1", QStringLiteral("Otvoriť"), BitBtn_Open);
    Pridat1 = makeAction(menu, "Pridat1", QStringLiteral("Pridať"), BitBtn_Pridat);
    Edit1 = makeAction(menu, "Edit1", QStringLiteral("Edit"), BitBtn_Edit);
    Vymazat1 = makeAction(menu, "Vymazat1", QStringLiteral("Vymazať"), BitBtn_Vymazat);
    // The states are worked out again as the menu opens, because Pridat1 copies whatever state the
    // base's button has at that moment.
    connect(menu, &QMenu::aboutToShow, this, [this] { nastavitTlacidla(); });
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popupMenu()->popup(grid()->viewport()->mapToGlobal(pos)); });
    // The double click goes through the button, so a book whose form is not registered stays
    // closed here too. A negative row or an empty list is ignored.
    connect(grid(), &ui::ListGrid::activatedRow, this, [this](int row) {
        if (row >= 0 && hasRows())
            BitBtn_Open->click();
    });

    // A form of another module registered or removed: its command follows.
    connect(&ui::FormOpeners::instance(), &ui::FormOpeners::changed, this, [this] { nastavitTlacidla(); });

    // The form starts as the list of journals with its controls set but no rows: this constructor
    // reads nothing, and the list comes with setcreateAdsTableKnihaFaktur or a full load.
    globZnakDennik = kUctD;
    setModeControls();
    nastavitTlacidla();
}

TFZoznamFaktPoklUctDen::~TFZoznamFaktPoklUctDen()
{
    // A form freed without being closed still leaves no work table behind.
    if (AdsTableFaktPoklUctDen) {
        // An exception leaving a destructor would end the program, so a failed release is
        // swallowed. Called from here, releaseTable() is this class's own version, whatever class
        // is derived from it.
        try {
            detachTable();
            releaseTable();
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

// ---- mode and loading ---------------------------------------------------------------

void TFZoznamFaktPoklUctDen::setcreateAdsTableKnihaFaktur(const QString& znakDennik)
{
    try {
        // The check comes before any change, so an unknown name leaves the mode, the controls and
        // the rows as they were.
        if (znakDennik != kUctD && znakDennik != kKnihFakt && znakDennik != kPKL)
            throw Exception(QStringLiteral("Neznámy zoznam kníh '%1'").arg(znakDennik));
        globZnakDennik = znakDennik;
        setModeControls();
        createAdsTableFaktPoklUctDen();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setcreateAdsTableKnihaFaktur"));
    }
}

// Decides only what is visible; what is enabled is left to nastavitTlacidla. Journals show open,
// add, edit and delete, cash desks the same four and print, invoice books just open and mutual
// offsets. A button and its menu item have to change together, or a hidden command would still be
// offered in the other place.
void TFZoznamFaktPoklUctDen::setModeControls()
{
    const bool knihyFaktur = globZnakDennik == kKnihFakt;
    if (globZnakDennik == kUctD)
        setCaption(QStringLiteral("Zoznam denníkov"));
    else if (knihyFaktur)
        setCaption(QStringLiteral("Zoznam kniha faktúr"));
    else
        setCaption(QStringLiteral("Zoznam pokladne"));
    // Invoice books are kept by the basic settings, not here.
    BitBtn_Open->setVisible(true);
    BitBtn_Pridat->setVisible(!knihyFaktur);
    BitBtn_Edit->setVisible(!knihyFaktur);
    BitBtn_Vymazat->setVisible(!knihyFaktur);
    SpeedButton_Tlac->setVisible(globZnakDennik == kPKL);
    Button_VzajomZapoc->setVisible(knihyFaktur);
    Otvorit1->setVisible(true);
    Pridat1->setVisible(!knihyFaktur);
    Edit1->setVisible(!knihyFaktur);
    Vymazat1->setVisible(!knihyFaktur);
}

void TFZoznamFaktPoklUctDen::createAdsTableFaktPoklUctDen()
{
    try {
        // On a reload the grid lets go of the old work table before that table is released, the
        // same order as in the destructor.
        if (AdsTableFaktPoklUctDen) {
            detachTable();
            releaseTable();
        }
        db::Connection& conn = connection();
        CGlobalVar& gv = CGlobalVar::instance();
        const CSQLCommand& sql = CSQLCommand::instance();
        // The stamp is read again before the rows at every load: a delete
        // lowers it, and a new row that takes a deleted row's ID must still
        // be above it.
        db::Statement source;
        if (globZnakDennik == kUctD) {
            gv.setLastIDTbZoznamDennikov();
            source = sql.getZoznamDennikov2(QString(), QStringLiteral("Order by Cislo"));
        } else if (globZnakDennik == kKnihFakt) {
            // No stamp is taken for invoice books: they cannot be added or edited here, and both
            // partial refreshes return early in this mode.
            source = sql.getZoznamKnihaFaktur();
        } else {
            gv.setLastIDTbZoznamPokladna();
            source = sql.getZoznamPokladna2(QString());
        }
        db::Query query = sqlcmd::openQuery(conn, source);
        CControlTempTable& ctt = CControlTempTable::instance();
        AdsTableFaktPoklUctDen =
            ctt.CreateAdsTableZoznamFaktPoklUctDen(conn, this, gv.getTempZoznamFaktPoklUctDenAdsTableName());
        // The table is filled before it is attached, so the grid is given one that already has its
        // rows.
        ctt.setAdsTableZoznamFaktPoklUctDen(query, AdsTableFaktPoklUctDen);
        attachTable(conn, AdsTableFaktPoklUctDen->tableName());
    } catch (const std::exception& e) {
        throw Exception(ui::failureText(e, location("createAdsTableFaktPoklUctDen")));
    }
}

void TFZoznamFaktPoklUctDen::releaseTable()
{
    // The index file is the one the constructor passed to setIndexFile; the two calls must keep
    // naming the same file.
    worktable::releaseTable(AdsTableFaktPoklUctDen, CGlobalVar::instance().getZoznamFaktPoklUctDenIndexFileName());
}

// Merges the rows of a statement into the work table, column by column as the rules say. The work
// table must exist, since it is dereferenced unchecked; both callers test it first. The result
// tells them how many rows were merged and which key was appended last.
worktable::MergeResult TFZoznamFaktPoklUctDen::zlucitRiadky(const db::Statement& source)
{
    // The position of Znak matters: for journals the rule at index 1 is replaced below.
    QList<FillRule> rules{copy(QStringLiteral("ID")), copy(QStringLiteral("Znak")), copy(QStringLiteral("Cislo")),
                          copy(QStringLiteral("Nazov"))};
    // The single-row read of a journal has no code column: the code is
    // made as the full load makes it.
    if (globZnakDennik == kUctD)
        rules[1] = computed(QStringLiteral("Znak"), [](const SourceRow& row) -> std::optional<QString> {
            if (row.isNull(QStringLiteral("Cislo")))
                return std::nullopt;
            // A journal whose Cislo reads "05" gets the code "D05", the form in which openBook
            // looks for it; a journal without a number gets no code.
            return QStringLiteral("D") + row.text(QStringLiteral("Cislo"));
        });
    db::Query query = sqlcmd::openQuery(connection(), source);
    return worktable::mergeRows(*AdsTableFaktPoklUctDen, query, rules);
}

void TFZoznamFaktPoklUctDen::setAdsTableZoznamFaktPoklUctDen()
{
    // A failed refresh is shown and the list keeps the rows it has.
    guarded(
        [this] {
            // Nothing to merge into before the first load, and invoice books have no stamp to
            // start from.
            if (!AdsTableFaktPoklUctDen || globZnakDennik == kKnihFakt)
                return;
            CGlobalVar& gv = CGlobalVar::instance();
            const CSQLCommand& sql = CSQLCommand::instance();
            const bool dennik = globZnakDennik == kUctD;
            const db::Statement source =
                dennik ? sql.getZoznamDennikov2(QString::number(gv.getLastIDTbZoznamDennikov()),
                                                QStringLiteral("Order by Cislo"))
                       : sql.getZoznamPokladna2(QString::number(gv.getLastIDTbZoznamPokladna()));
            const worktable::MergeResult merged = zlucitRiadky(source);
            // The stamp moves only after rows have been merged. If none came, or the merge failed,
            // the next refresh starts from the same ID again and misses nothing.
            if (merged.rows() > 0) {
                if (dennik)
                    gv.setLastIDTbZoznamDennikov();
                else
                    gv.setLastIDTbZoznamPokladna();
            }
            refreshTable(merged.lastAppendedKey());
        },
        location("setAdsTableZoznamFaktPoklUctDen"));
}

// Reads one row by its ID and merges it over the old values. The stamp is neither used nor moved,
// as an edited row usually lies below it.
void TFZoznamFaktPoklUctDen::updateAdsTableZoznamFaktPoklUctDen(int id)
{
    guarded(
        [this, id] {
            if (!AdsTableFaktPoklUctDen || globZnakDennik == kKnihFakt)
                return;
            const CSQLCommand& sql = CSQLCommand::instance();
            const QString rowId = QString::number(id);
            zlucitRiadky(globZnakDennik == kUctD ? sql.getZoznamDennikovPriEdit(rowId, QStringLiteral("Order by Cislo"))
                                                 : sql.getZoznamPokladnaPriEdit(rowId));
            refreshTable(id);
        },
        location("updateAdsTableZoznamFaktPoklUctDen"));
}

void TFZoznamFaktPoklUctDen::nastavitTlacidla()
{
    // The base updates its buttons while this form's are still being made.
    if (!Vymazat1)
        return;
    const bool riadky = hasRows();
    const ui::FormOpeners& formulare = ui::FormOpeners::instance();
    // Journals open in TFUctKniha, which is linked in, so a row is enough for them. The other two
    // modes also need the form of their book to be registered.
    bool otvorit = riadky;
    if (globZnakDennik == kKnihFakt)
        otvorit = otvorit && formulare.has(kKnihaFaktur);
    else if (globZnakDennik == kPKL)
        otvorit = otvorit && formulare.has(kPokladna);
    BitBtn_Open->setEnabled(otvorit);
    SpeedButton_Tlac->setEnabled(riadky && ui::printAvailable(QStringLiteral("PokladKnihaZaObdobie")));
    // Mutual offsets do not depend on a selected book, so an empty list does not disable them.
    Button_VzajomZapoc->setEnabled(formulare.has(kVzajomZapoc));
    Otvorit1->setEnabled(otvorit);
    Pridat1->setEnabled(BitBtn_Pridat->isEnabled());
    Edit1->setEnabled(riadky);
    Vymazat1->setEnabled(riadky);
}

// ---- add, edit, delete ---------------------------------------------------------------

void TFZoznamFaktPoklUctDen::pridat()
{
    // The editor is modal, and the refresh after it runs whether or not something was saved; after
    // a cancelled editor it simply finds no row above the stamp. The journal editor is prepared
    // for a new row by ID -1, the cash desk editor by insertInto().
    if (globZnakDennik == kUctD) {
        TFAddEditZoznDennik editor(this);
        editor.setID(-1);
        editor.execModal();
    } else if (globZnakDennik == kPKL) {
        TFAddEditZoznamPokladna editor(this);
        editor.insertInto();
        editor.execModal();
    } else {
        return;
    }
    setAdsTableZoznamFaktPoklUctDen();
}

void TFZoznamFaktPoklUctDen::editovat()
{
    if (!hasRows() || globZnakDennik == kKnihFakt)
        return;
    // The values are copied before the editor opens, and the ID is used once more after it closes
    // to read the same row again. That happens after a cancelled edit too.
    const int id = currentValue(QStringLiteral("ID")).toInt();
    const QString cislo = currentValue(QStringLiteral("Cislo")).toString();
    const QString nazov = currentValue(QStringLiteral("Nazov")).toString();
    if (globZnakDennik == kUctD) {
        // The budget flag is not in the list.
        db::Query row = sqlcmd::openQuery(
            connection(), CSQLCommand::instance().getZoznamDennikovPriEdit(QString::number(id), QString()));
        // A row that is gone by now, or one with a null flag, is edited as "Nie".
        const bool rozpoctom = row.next() && !row.isNull(QStringLiteral("Rozpoctom"))
            && row.asBool(QStringLiteral("Rozpoctom"));
        TFAddEditZoznDennik editor(this);
        editor.edit(id, cislo, nazov, rozpoctom ? QStringLiteral("Áno") : QStringLiteral("Nie"));
        editor.execModal();
    } else {
        TFAddEditZoznamPokladna editor(this);
        editor.editInot(id, currentValue(QStringLiteral("Znak")).toString(), cislo, nazov);
        editor.execModal();
    }
    updateAdsTableZoznamFaktPoklUctDen(id);
}

void TFZoznamFaktPoklUctDen::vymazat()
{
    if (globZnakDennik == kKnihFakt)
        return;
    try {
        // Only journals and cash desks get this far, so one test picks the table.
        const QString table = globZnakDennik == kUctD ? QStringLiteral("tbZoznDennik") : QStringLiteral("tbZoznamPokladna");
        // Both values are taken from the current row before deleteCurrentRow runs, so the check
        // and the delete speak of the same book. They differ on purpose: journal entries refer to
        // a book by its number, while the row itself is deleted by its ID.
        const QString id = currentValue(QStringLiteral("ID")).toString();
        const QVariant cislo = currentValue(QStringLiteral("Cislo"));
        deleteCurrentRow(
            // A book with journal entries in any month stays.
            [&] {
                const db::Statement count{
                    QStringLiteral("SELECT count(*) AS num FROM tbUctovDennik WHERE Dennik_FK = ?"), {cislo}, {}};
                // True means the book is in use: one entry is enough to keep it, and a count of 0
                // lets it go.
                return sqlcmd::scalar(connection(), count).toLongLong() > 0;
            },
            [&] { TDM_AdsConn::instance().adsConnExecute2(sqlcmd::deleteById(table, id)); });
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("vymazat"));
    }
}

// ---- opening books ---------------------------------------------------------------------

void TFZoznamFaktPoklUctDen::BitBtn_OpenClick()
{
    if (!hasRows())
        return;
    openBook(currentValue(QStringLiteral("Znak")).toString());
}

void TFZoznamFaktPoklUctDen::openBook(const QString& code)
{
    try {
        CGlobalVar& gv = CGlobalVar::instance();
        // Follows a chain of books. Opening "D05" loads the journals and shows that one; if its
        // form leaves "FaP", the next pass loads the invoice books and opens that, and if nothing
        // is left then, the loop ends. The list stays in the mode of the last code tried. An empty
        // code opens nothing.
        QString dalsia = code;
        while (!dalsia.isEmpty()) {
            // Only a choice made in the form opened now leads further.
            gv.setZoznamFaktPoklUctDen(QString());
            if (!otvoritKnihu(dalsia))
                break;
            dalsia = gv.getZoznamFaktPoklUctDen();
        }
        gv.setZoznamFaktPoklUctDen(QString());
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("openBook"));
    }
}

bool TFZoznamFaktPoklUctDen::najstKnihu(const QString& code)
{
    if (!model())
        return false;
    // Compares the start of each row's code without regard to case, and the first match in list
    // order wins. A shortened code such as "D0" would therefore stop at the first journal
    // beginning so; pass the full code to reach a particular book.
    for (int row = 0; row < model()->rowCount(); ++row)
        if (model()->value(row, QStringLiteral("Znak")).toString().startsWith(code, Qt::CaseInsensitive))
            return locate(QStringLiteral("ID"), model()->value(row, QStringLiteral("ID")));
    return false;
}

bool TFZoznamFaktPoklUctDen::otvoritKnihu(const QString& code)
{
    // The kind comes from the code alone: one of the five invoice codes, spelled exactly, then a
    // leading P for cash desks, and anything else is a journal. So "FaV" loads KnihFakt, "P01" PKL
    // and "D05" UctD. The list is reloaded even when the mode stays the same, which also replaces
    // the current row.
    const bool faktury = kKnihyFaktur.contains(code);
    const bool pokladna = !faktury && code.startsWith(QLatin1Char('P'));
    setcreateAdsTableKnihaFaktur(faktury ? kKnihFakt : pokladna ? kPKL : kUctD);
    if (!najstKnihu(code))
        return false;
    const QVariant cislo = currentValue(QStringLiteral("Cislo"));
    const QString nazov = currentValue(QStringLiteral("Nazov")).toString();
    ui::FormOpeners& formulare = ui::FormOpeners::instance();
    if (faktury) {
        // The list has already been switched by now; returning false ends the chain in openBook.
        if (!formulare.has(kKnihaFaktur))
            return false;
        // The advance invoices are those of the issued invoices' book.
        const bool zalohove = code == QLatin1String("FaZ");
        formulare.open(kKnihaFaktur, this,
                       {zalohove ? QStringLiteral("51") : cislo.toString(),
                        zalohove ? QStringLiteral("True") : QStringLiteral("False")});
        return true;
    }
    if (pokladna) {
        if (!formulare.has(kPokladna))
            return false;
        formulare.open(kPokladna, this, {cislo.toString(), nazov, currentValue(QStringLiteral("Znak")).toString()});
        return true;
    }
    // The form runs modally, so when this returns it has had its chance to leave another code for
    // openBook to read.
    TFUctKniha form(this);
    form.setFromDennikFK(cislo.toInt(), nazov, QStringLiteral("TFZoznamDennikov"));
    form.execModal(this);
    return true;
}

// ---- print and mutual offsets ---------------------------------------------------------------

QStringList TFZoznamFaktPoklUctDen::tlacPokladKnihaParametre() const
{
    if (globZnakDennik != kPKL || !hasRows())
        return {};
    // The opening balance is not a column of the list, so the desk is read from its table by
    // number. A missing desk or a null balance gives "0".
    const QVariant cislo = currentValue(QStringLiteral("Cislo"));
    const db::Statement desk{QStringLiteral("SELECT * FROM tbZoznamPokladna WHERE Cislo = ?"), {cislo}, {}};
    db::Query row = sqlcmd::openQuery(connection(), desk);
    QString pocStav = QStringLiteral("0");
    if (row.next() && !row.isNull(QStringLiteral("PocStav")))
        pocStav = worktable::numberText(row.asDouble(QStringLiteral("PocStav")));
    return {QStringLiteral("PokladKnihaZaObdobie"), QStringLiteral("Pokladničná kniha"), QString(), cislo.toString(),
            pocStav};
}

void TFZoznamFaktPoklUctDen::tlacPokladKniha()
{
    // The report key is the first parameter, and an empty list means there is no cash desk to
    // print. Both are tested again here, since the button's state may be older than the row.
    const QStringList parametre = tlacPokladKnihaParametre();
    if (!parametre.isEmpty() && ui::printAvailable(parametre.constFirst()))
        ui::FormOpeners::instance().open(kTlacoveZostavy, this, parametre);
}

void TFZoznamFaktPoklUctDen::Button_VzajomZapocClick()
{
    ui::FormOpeners::instance().open(kVzajomZapoc, this);
}
