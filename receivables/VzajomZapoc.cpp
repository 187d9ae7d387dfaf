/*
 * Shows the offsets of receivables against liabilities from a temporary work table attached to the
 * grid of the base list form. The table is filled whole once; afterwards the editor's results are
 * merged into it row by row through zlucit, without a rebuild. New offsets are found by a
 * remembered last ID, which has to be moved on after a load, a merge of new rows or a delete.
 * Sorting and filtering are independent here: the filter's column comes from its own combo box, so
 * changing the order keeps the filter text. Opening and deleting both depend on the rules in
 * vzajomzapocet, which link offsets with journal entries.
 */
#include "VzajomZapoc.h"
#include "ZoznamDokladov.h"

#include "AddEditVzajomZapocRozpis.h"
#include "ControlTempTableU.h"
#include "DataModuleSupport.h"
#include "DataModule_Ads.h"
#include "DbCondition.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "SQLCommandBase.h"
#include "SQLCommandU.h"
#include "VzajomZapocPravidla.h"
#include "WorkTableMerge.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

QString location(const char* method)
{
    return QStringLiteral("TFVzajomZapoc.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

QString indexFile()
{
    return CGlobalVar::instance().getVzajomZapocIndexFileName();
}

const QString kId = QStringLiteral("Id");

// The shown columns in grid order: field, title (its blanks give the width),
// the longest search text, whether the "Triediť" menu offers it, sorted by value.
struct Stlpec {
    const char* field;
    const char* title;
    int maxLength;
    bool vMenu;
    bool cislom;
};
// A row's position here serves as order number, menu position and, moved by kPrvyStlpec, grid
// column. Inserting a row therefore means changing Poradie at the same place.
const Stlpec kStlpce[] = {
    {"Cislo", "Číslo     ", 10, false, false},
    {"Nazov", "Názov                 ", 0, true, false},
    {"Ico", "IČO        ", 10, true, false},
    {"Dic", "DIČ           ", 10, true, false},
    {"DicDph", "DičDph      ", 12, true, false},
    {"Ulica", "Ulica                ", 0, true, false},
    {"OrientacneCislo", "Orien.čislo", 0, true, false},
    {"SupisneCislo", "Súp.číslo", 0, true, false},
    {"Psc", "PSČ   ", 0, true, false},
    {"Obec", "Sídlo                  ", 0, true, false},
    {"SumPoh", "Cel.započ.pohľ.", 0, false, true},
    {"SumZav", "Cel.započ.záv.", 0, false, true},
};
enum Poradie { Cislo, Nazov, Ico, Dic, DicDph, Ulica, OrientacneCislo, SupisneCislo, Psc, Obec, SumPoh, SumZav };

// The filter's choices: the column and whether the text is upper-cased.
struct Filter {
    const char* choice;
    const char* field;
    bool upper;
};
// The combo box is filled in this sequence and its index is used directly as the index here. The
// first entry is the default.
const Filter kFiltre[] = {
    {"Číslo", "Cislo", true},
    {"Názov", "Nazov", false},
    {"IČO", "Ico", false},
    {"Cel.započ.pohľ.", "SumPoh", false},
    {"Cel.započ.záv.", "SumZav", false},
};

const int kPrvyStlpec = 3; // Id, ObchPartn_FK and Datum come first, hidden

} // namespace

TFVzajomZapoc::TFVzajomZapoc(QWidget* parent)
    : ui::ListForm(parent)
{
    setObjectName(QStringLiteral("FVzajomZapoc"));
    setCaption(QStringLiteral("Vzájomný zápočet pohľadávok a záväzkov"));
    setGridName(QStringLiteral("DBGrid_tbVzajomZapoc"));
    setWidthFile(QStringLiteral("TbVzajomZapocColmunwidth.ini"));
    setIndexFile(indexFile());

    QList<ui::ListColumn> columns{{kId, QStringLiteral("ID"), true},
                                  {QStringLiteral("ObchPartn_FK"), QStringLiteral("ObchPartn_FK"), true},
                                  {QStringLiteral("Datum"), QStringLiteral("Datum"), true}};
    QList<ui::ListOrder> orders;
    for (int i = 0; i < int(std::size(kStlpce)); ++i) {
        const Stlpec& s = kStlpce[i];
        const QString field = QLatin1String(s.field);
        const QString title = QString::fromUtf8(s.title);
        ui::ListColumn c{field, title};
        // Columns sorted by value are aligned right, so that the digits of the amounts stand under
        // each other.
        if (s.cislom)
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        columns.append(c);
        ui::ListOrder o;
        o.title = title.trimmed();
        o.tag = field;
        // The second member asks for sorting by value: as text, 100 would come before 20.
        o.terms = {{field, s.cislom}};
        o.marks = {field};
        o.maxLength = s.maxLength;
        // Skips the three hidden columns: SumPoh is order 10 and stands in grid column 13.
        o.column = i + kPrvyStlpec;
        orders.append(o);
    }
    setColumns(columns);
    setOrders(orders, Cislo);
    // "Triediť" offers the partner's columns; the number and the sums go by their titles.
    if (auto* triedit = popupMenu()->findChild<QMenu*>(QStringLiteral("MenuItem_Triedit"))) {
        const QList<QAction*> items = triedit->actions();
        for (int i = 0; i < items.size() && i < int(std::size(kStlpce)); ++i) {
            items[i]->setVisible(kStlpce[i].vMenu);
            // The handler set by the base form is taken off first; otherwise one click would sort
            // twice, and the base's way would not keep the filter text.
            disconnect(items[i], &QAction::triggered, this, nullptr);
            // i is captured by value because the loop variable is gone by the time the item is
            // clicked.
            connect(items[i], &QAction::triggered, this,
                    [this, i] { guarded([this, i] { zmenitTriedenie(i); }, location("MenuItem_TriedenieClick")); });
        }
    }
    // Titles are rewired like the menu, so that both ways of sorting end in zmenitTriedenie. A
    // column without an order gives a negative number, which is ignored there.
    disconnect(grid(), &ui::ListGrid::titleClicked, this, nullptr);
    connect(grid(), &ui::ListGrid::titleClicked, this, [this](int column) {
        guarded([this, column] { zmenitTriedenie(orderOfColumn(column)); }, location("DBGrid_tbVzajomZapocTitleClick"));
    });
    setKeys(KeyAddEditDelete | KeyEscape | KeyEnterEdits | KeyEscapeEmptiesEdits | KeyFilterDecimalComma);
    resize(1240, 740);

    ComboBox_FilterBy = new QComboBox(Panel_Filter);
    ComboBox_FilterBy->setObjectName(QStringLiteral("ComboBox_FilterBy"));
    for (const Filter& f : kFiltre)
        ComboBox_FilterBy->addItem(QString::fromUtf8(f.choice));
    // Puts the box right behind the label. If the label were not in the layout, indexOf would give
    // -1 and the box would come first.
    if (auto* row = qobject_cast<QHBoxLayout*>(Panel_Filter->layout()))
        row->insertWidget(row->indexOf(Label_Filter) + 1, ComboBox_FilterBy);
    Label_Filter->setText(QStringLiteral("Filter podľa:"));
    // "Filter" opens the panel on the number.
    if (auto* filter = popupMenu()->findChild<QAction*>(QStringLiteral("MenuItem_Filter")))
        connect(filter, &QAction::triggered, this, [this] { ComboBox_FilterBy->setCurrentIndex(0); });

    addPrintButton({QStringLiteral("DohodaVzajZapoc"), QStringLiteral("Dohoda o vzájomnom zápočte"), QString()});

    // The load needs the columns, orders and index file set above, so it stands at the end. An
    // exception from it makes the construction fail.
    createAdsTableVzajomZapoc();
}

TFVzajomZapoc::~TFVzajomZapoc()
{
    // The grid lets go of the table before it is released. An exception must not leave a
    // destructor, so it is swallowed.
    if (AdsTableVzajomZapoc) {
        try {
            detachTable();
            worktable::releaseTable(AdsTableVzajomZapoc, indexFile());
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

int TFVzajomZapoc::execModal(QWidget* owner)
{
    // The offsets are judged by which entry posts which of them: a file
    // whose start-up could not record it yet gets it now, or stays closed.
    if (!vzajomzapocet::pripravitSubor(connection())) {
        ui::MessageService::instance().warning(
            owner, windowTitle(),
            QStringLiteral("Vzájomné zápočty sa teraz nedajú otvoriť: súbor roka práve zapisuje iný používateľ a"
                           " zápisy denníka v ňom treba najprv doplniť o väzbu na zápočty. Skúste ich otvoriť"
                           " znova o chvíľu."));
        // The dialog was not shown at all; the caller gets the same result as from a cancelled
        // one.
        return QDialog::Rejected;
    }
    zoznamdokladov::maximalizovat(*this);
    return ui::ListForm::execModal(owner);
}

void TFVzajomZapoc::setTlacDohody(TlacoveZostavy open)
{
    tlac_ = open;
    setTlacoveZostavy(zoznamdokladov::tlacPodlaId(*this, open, kId));
    // tlac_ is one of the conditions for the print button, so its state is worked out anew.
    buttonsUpdated();
}

void TFVzajomZapoc::zmenitTriedenie(int order)
{
    if (order < 0)
        return;
    // The text is taken before chooseOrder and put back after it, together with the fixed label,
    // because the filter belongs to the combo box here and not to the sort order.
    const QString filter = Edit_Filter->text();
    chooseOrder(order);
    grid()->setFocus();
    Label_Filter->setText(QStringLiteral("Filter podľa:"));
    Edit_Filter->setText(filter);
}

// ---- the work table -----------------------------------------------------------------------------

void TFVzajomZapoc::createAdsTableVzajomZapoc()
{
    try {
        // A reload must free the old table before one of the same name is created; the first call
        // finds none.
        if (AdsTableVzajomZapoc) {
            detachTable();
            worktable::releaseTable(AdsTableVzajomZapoc, indexFile());
        }
        db::Connection& conn = connection();
        CControlTempTable& ctt = CControlTempTable::instance();
        CGlobalVar& gv = CGlobalVar::instance();
        const QString nazov = gv.getTempVzajomZapocAdsTableName();
        // Removes a table that may still exist under this name, which would block the creation
        // below.
        datamodule::dropWorkTable(conn, nazov);
        {
            // The block ends the source query before the table is attached to the grid.
            db::Query query = sqlcmd::openQuery(conn, CSQLCommand::instance().getTbVzajomZapoc(QString()));
            AdsTableVzajomZapoc = ctt.CreateAdsTableVzajomZapoc(conn, this, nazov);
            ctt.setAdsTableVzajomZapoc(query, AdsTableVzajomZapoc);
        }
        // Marks how far the list has been loaded; setAdsTableVzajomZapoc later asks for offsets
        // above this ID.
        gv.setLastIDTbVzajomZapoc();
        attachTable(conn, AdsTableVzajomZapoc->tableName());
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("createAdsTableVzajomZapoc"));
    }
}

void TFVzajomZapoc::releaseTable()
{
    try {
        worktable::releaseTable(AdsTableVzajomZapoc, indexFile());
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("FormClose"));
    }
}

// Merges the rows of the statement into the work table by Id and returns how many were merged. A
// failure is shown here and not thrown, so callers see only the count: 0 when there is no table or
// the query or merge fails.
int TFVzajomZapoc::zlucit(const db::Statement& statement, const QVariant& idToShow, const char* method)
{
    int rows = 0;
    try {
        if (!AdsTableVzajomZapoc)
            return 0;
        db::Query q = sqlcmd::openQuery(AdsTableVzajomZapoc->connection(), statement);
        // The list's key Id is filled from the source column ID by the extra rule in front; the
        // remaining columns follow the common rules. The same key tells rows already in the list
        // from those to be appended.
        const worktable::MergeResult merged = worktable::mergeRows(
            *AdsTableVzajomZapoc, q, QList<FillRule>{copy(kId, QStringLiteral("ID"))} + WorkTablesOffsets::vzajomZapocRules(),
            kId);
        // Stored before the refresh: if refreshing fails, the caller still learns that rows came
        // in and moves the last ID on.
        rows = merged.rows();
        // With an ID given the cursor goes to that row, otherwise to the last one appended.
        refreshTable(idToShow.isValid() ? idToShow : merged.lastAppendedKey());
    } catch (const std::exception& e) {
        ui::formTexts().showErrorBox(this, wrappedMessage(e, location(method)), QStringLiteral("???"));
    }
    return rows;
}

void TFVzajomZapoc::setAdsTableVzajomZapoc()
{
    CGlobalVar& gv = CGlobalVar::instance();
    const db::Statement above =
        CSQLCommand::instance().getTbVzajomZapoc(QString::number(gv.getLastIDTbVzajomZapoc()));
    // The mark moves only when rows were merged. With a last ID of 40 and offsets 41 and 42 saved
    // since, both are appended, 42 is shown and the mark is set anew. An empty result leaves it
    // alone.
    if (zlucit(above, {}, "setAdsTableVzajomZapoc") > 0)
        guarded([&] { gv.setLastIDTbVzajomZapoc(); }, location("setAdsTableVzajomZapoc"));
}

void TFVzajomZapoc::setAdsTableVzajomZapocPriEdit(int id)
{
    // The ID goes in as a valid QVariant, so the cursor stays on the edited offset though nothing
    // was appended. The last ID is not touched, as an edit brings no new one.
    zlucit(CSQLCommand::instance().getTbVzajomZapocPriEdit(QString::number(id)), id, "setAdsTableVzajomZapocPriEdit");
}

// ---- commands -------------------------------------------------------------------------------------

void TFVzajomZapoc::novy()
{
    try {
        {
            // The block destroys the editor before the list is brought up to date.
            TFVzajomZapocRozpis editor(this);
            editor.add(QStringLiteral("0"), QStringLiteral("-1"));
            editor.execModal();
        }
        // Saved or not: offsets saved meanwhile by others come in too.
        setAdsTableVzajomZapoc();
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("BitBtn_PridatClick"));
    }
}

void TFVzajomZapoc::editovat()
{
    try {
        // An empty list has no current row to edit.
        if (!hasRows())
            return;
        // A NULL field is passed to the editor as an empty string.
        auto text = [this](const char* field) {
            const QVariant v = currentValue(QString::fromLatin1(field));
            return v.isNull() ? QString() : v.toString();
        };
        // Read before the editor opens, so that the row merged afterwards is the one that was
        // edited.
        const int id = currentValue(kId).toInt();
        {
            TFVzajomZapocRozpis editor(this);
            editor.edit(text("Id"), text("ObchPartn_FK"), text("SumPoh"), text("SumZav"), text("Cislo"));
            editor.execModal();
        }
        // Runs after a cancel too; the row then simply takes its present values from the database.
        setAdsTableVzajomZapocPriEdit(id);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("BitBtn_EditClick"));
    }
}

void TFVzajomZapoc::vymazat()
{
    // Carries the refusal out of the nested callbacks. It is not derived from std::exception, so
    // the general handler below cannot take it for an error and wrap its message.
    struct Zauctovany {
        vzajomzapocet::Odmietnutie o;
    };
    try {
        // The offset goes with its lines: left behind they would come back
        // in a later offset of the same ID. One the journal posts stays: its
        // entries are corrected first. Both are judged in the delete's own
        // write, so that nobody posts it in between.
        const bool deleted = deleteCurrentRow(
            [] { return false; },
            [this] {
                const QString id = currentValue(kId).toString();
                sqlcmd::runOperation(connection(), [&id](db::Connection& conn) {
                    // Throwing, rather than returning, leaves the operation before the delete
                    // statement and keeps deleteCurrentRow from going on as if the row were gone.
                    if (auto o = vzajomzapocet::odmietnutieVymazania(conn, id.toInt()))
                        throw Zauctovany{*o};
                    TDM_AdsConn::instance().adsConnExecute2(CSQLCommand::instance().getDeleteTbVzajomZapoc(id));
                });
            },
            kId);
        // The ID of a deleted offset can be given to a later one. If 42 was the last and the mark
        // stayed there, a new 42 would not lie above it and would be missed.
        if (deleted)
            CGlobalVar::instance().setLastIDTbVzajomZapoc();
    } catch (const Zauctovany& z) {
        // A refusal is an expected answer, so its own text and code are shown and nothing is
        // passed on.
        ui::formTexts().showErrorBox(this, z.o.sprava, z.o.kod);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("BitBtn_VymazatClick"));
    }
}

void TFVzajomZapoc::buttonsUpdated()
{
    // Both buttons need at least one row; printing also needs the opener from setTlacDohody.
    const bool rows = hasRows();
    Button_Prisposobit->setEnabled(rows);
    if (SpeedButton_Tlac)
        SpeedButton_Tlac->setEnabled(rows && bool(tlac_));
}

// ---- search and filter --------------------------------------------------------------------------

int TFVzajomZapoc::searchRow(const QString& text) const
{
    // Without a model there are no rows to search, and -1 says that none was found.
    if (!model())
        return -1;
    // The number is at most 10 characters long.
    if (currentOrder() == Cislo)
        return ui::ListForm::searchRow(text.left(10));
    return ui::ListForm::searchRow(text);
}

db::Condition TFVzajomZapoc::filterCondition(const QString& text) const
{
    // Kept within kFiltre: a box with nothing chosen gives -1 and becomes 0, as does a call made
    // before the box exists. Either way the filter falls on the number.
    const int i = qBound(0, ComboBox_FilterBy ? ComboBox_FilterBy->currentIndex() : 0, int(std::size(kFiltre)) - 1);
    const Filter& f = kFiltre[i];
    db::Condition c;
    // The number is compared in upper case, so "a1" also finds "A1"; the other columns take the
    // text as typed. The sort order plays no part in the choice.
    if (f.upper)
        c.startsWithUpper(QString::fromLatin1(f.field), text);
    else
        c.startsWith(QString::fromLatin1(f.field), text, false);
    return c;
}
