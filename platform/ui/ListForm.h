#pragma once
#include "WorkTableModel.h"

#include <QDialog> // QPointer<QDialog> and modalDialog() need the whole class
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QAction;
class QContextMenuEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;

namespace db { class Connection; }

namespace ui {

// ui::OrderTerm, ui::indexName and ui::createIndex are declared in
// WorkTableOrder.h (included through WorkTableModel.h), so that the grid model
// and schema's WorkTable use them without the widgets of this header.

// An order a list offers: chosen by a click on its column's title or from the
// "Triediť" menu.
struct ListOrder {
    QString title;          // the sort title of the labels ("Hľadanie podľa "<title>":")
    QString tag;            // index tag, made when a query first walks the order
    QList<OrderTerm> terms; // the first term's column is the one searched and filtered
    int maxLength = 0;      // of the search and filter edits; 0 unlimited
    bool upperFilter = false; // filter compares UPPER_SK(field) with UPPER_SK(text)
    int column = -1;        // grid column whose title chooses it; -1 menu only
    QStringList marks;      // fields whose titles carry the sort mark; empty: the terms' columns
};

// One grid column as the form shows it.
struct ListColumn {
    QString field;
    QString title;
    bool hidden = false;
    Qt::Alignment alignment = {}; // header and cells; 0 the model's default
    int width = 0;          // design width in pixels; 0: one and a half times the title's
    int titleChars = 0;     // without a width: the title counts as padded with blanks to this length
};

// The grid of a list form: a QTableView over a WorkTableModel. Columns
// cannot be moved; a press on the title row chooses that column's order; the
// titles of the sorted columns carry the sort mark; the current row is drawn
// selected, green with white text; the pointer is a hand over the title row.
class ListGrid : public QTableView {
    Q_OBJECT
public:
    explicit ListGrid(QWidget* parent = nullptr);
    // Fields whose titles carry the sort mark.
    void setSortedFields(const QStringList& fields);
    const QStringList& sortedFields() const { return sortedFields_; }
    // The width a column has by design: what it shows when visible, and what
    // the width file keeps for it while it is hidden (its width then is 0).
    void setDesignWidth(int column, int width);
    int designWidth(int column) const;
    // Enter acts (activatedRow) or is only swallowed.
    void setEnterActivates(bool on) { enterActivates_ = on; }
    // The headers' sizes and places worked out again (a header shown again),
    // with the layout a new model or its reset left pending: done now, the
    // geometry is not worked out a second time when a row is first shown.
    void layOutHeaders() { doItemsLayout(); }

signals:
    void titleClicked(int column);
    void activatedRow(int row); // Enter or a double click on a data row
    // A right click (or the menu key): the row under it is current by then.
    void rowMenuRequested(const QPoint& globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void updateRow(const QModelIndex& index);

    QStringList sortedFields_;
    QHash<int, int> designWidths_;
    bool enterActivates_ = true;
};

// Column widths of a grid in INI/<fileName> of the program folder: section
// "col<n>" per column position from 0, key "Value" = width in pixels. A
// missing file, section or a value that is not a positive number leaves that
// column's width as it is; a hidden column keeps its design width.
void readColumnWidths(QTableView* grid, const QString& fileName);
void writeColumnWidths(const QTableView* grid, const QString& fileName);

// The base of every list form: header, buttons, the "Prispôsobiť" menu
// ("Triediť", "Hľadať ", "Filter"), the search and filter panels and the grid
// over the form's work table. Embedded in a page of the main window, or shown
// modally (as a picker or a modal list) in a dialog of its own.
//
// A form sets itself up in its constructor (caption, file names, columns,
// orders, keys), builds its work table in fullLoad() and hands it over with
// attachTable(); releaseTable() drops it. The base never talks to the
// program's catalogue: texts come through ui::formTexts().
// The coloured header panel of a list or small window: its bold caption
// (Label_Header) at the left; the panel is Panel_Header.
QFrame* createHeaderPanel(QWidget* parent, QLabel*& caption);

class ListForm : public QWidget {
    Q_OBJECT
public:
    // Keys the form handles itself. P, E, Delete and Esc only while the key
    // preview is on (picker and modal use; embedded, the main window forwards
    // keys instead). Enter and a double click are the grid's own, as in the
    // program, and act with or without the key preview.
    enum KeyFlag {
        KeyAddEditDelete = 0x1, // P, E, Delete (their buttons enabled, focus not in search/filter)
        KeyEscape = 0x2,        // Esc: hides the filter/search panel whose edit or close button has the focus, else closes the form
        KeyEnterPicks = 0x4,    // Enter and a double click pick in selection mode
        KeyEnterEdits = 0x8,    // Enter and a double click press "Edit" outside selection mode
        KeyDoubleClickOnly = 0x10, // with the two above: only a double click acts, Enter does nothing
        // Esc in the search or filter edit empties it, or, when it is empty,
        // moves the focus to the previous control.
        KeyEscapeEmptiesEdits = 0x20,
        KeyFilterDecimalComma = 0x40, // "," typed into the filter edit becomes "."
    };
    Q_DECLARE_FLAGS(Keys, KeyFlag)

    explicit ListForm(QWidget* parent = nullptr);
    ~ListForm() override;

    // ---- the host's calls -------------------------------------------------
    Q_INVOKABLE void setFromWidthHeight(int height, int width);
    Q_INVOKABLE void disableKeyPreview();
    bool keyPreview() const { return keyPreview_; }

    // ---- modal use --------------------------------------------------------
    // Shows the form in a dialog of its own (ui::MessageService::execDialog,
    // kind = objectName()) until closeForm(); returns the dialog's result.
    int execModal(QWidget* parent);
    QDialog* modalDialog() const { return dialog_; }
    // Ends the modal dialog (Accepted after a pick), or closes the widget.
    void closeForm(bool accepted = false);

    // ---- parts the host and the tests find by objectName -------------------
    QPushButton* BitBtn_Pridat = nullptr;
    QPushButton* BitBtn_Edit = nullptr;
    QPushButton* BitBtn_Vymazat = nullptr;
    QPushButton* Button_Vybrat = nullptr;   // shown in selection mode only
    QPushButton* Button_Prisposobit = nullptr; // "Prispôsobiť", opens the menu
    QWidget* Panel_Header = nullptr;
    QLabel* Label_Header = nullptr;
    QWidget* Panel_Buttons = nullptr;
    QWidget* Panel_Hladanie = nullptr;
    QLabel* Label_Hladanie = nullptr;
    QLineEdit* Edit_Hladanie = nullptr;
    QToolButton* BitBtn2 = nullptr;         // closes the search panel
    QWidget* Panel_Filter = nullptr;
    QLabel* Label_Filter = nullptr;
    QLineEdit* Edit_Filter = nullptr;
    QToolButton* BitBtn1 = nullptr;         // closes the filter panel
    QWidget* Panel_Grid = nullptr;
    ListGrid* grid() const { return grid_; }
    WorkTableModel* model() const { return model_; }
    QMenu* popupMenu() const { return menu_; }
    // The right click's menu: the buttons' commands, the form's key commands
    // (each with its key) and the items of "Prispôsobiť"; filled anew each time.
    QMenu* rowMenu() const { return rowMenu_; }
    void showRowMenu(const QPoint& globalPos);

    // ---- rows ---------------------------------------------------------------
    bool hasRows() const;
    int currentRow() const; // -1 without rows
    QVariant currentValue(const QString& field) const;
    // Makes the row whose field equals value current; false when not shown.
    bool locate(const QString& field, const QVariant& value);
    // Makes the row current; false when there is no such row.
    bool showRow(int row);
    // Rows shown anew start at the last row instead of the first.
    void setStartsAtLastRow(bool on) { startsAtLastRow_ = on; }

    // ---- orders, search, filter ---------------------------------------------
    const QList<ListOrder>& orders() const { return orders_; }
    int currentOrder() const { return currentOrder_; }
    // The sort algorithm: orders the grid (the order's index is made when a
    // search or filter first walks it), marks the titles, sets the labels,
    // clears search and filter and sets their maximum length. The current
    // row stays current.
    void chooseOrder(int order);
    // The order a title click on column chooses; -1 when none.
    int orderOfColumn(int column) const;
    void showSearch(); // "Hľadať "
    void showFilter(); // "Filter"
    void hideSearch();
    void hideFilter(); // switches filtering off
    // Locates the first row, in the current order, whose search field begins
    // with the text (any case); true when found.
    bool search(const QString& text);
    // Shows only the rows whose filter field begins with the text (case as
    // typed, or both sides upper-cased); an empty text shows every row.
    void applyFilter(const QString& text);

    bool selectionMode() const { return selectionMode_; }

    // ---- "Tlač" -------------------------------------------------------------
    // The print dialog the "Tlač" button opens; while there is none the
    // button stays disabled.
    using TlacoveZostavy = std::function<void(QWidget* owner, const QStringList& args)>;
    void setTlacoveZostavy(TlacoveZostavy open);
    QPushButton* SpeedButton_Tlac = nullptr; // made by addPrintButton

signals:
    void picked();

protected:
    // ---- set-up, in the subclass's constructor ------------------------------
    void setCaption(const QString& caption); // window title and header label
    void setGridName(const QString& objectName);
    void setWidthFile(const QString& fileName);  // "TbHospStrediskoColmunwidth.ini"
    void setIndexFile(const QString& indexFile); // the per-user index file name
    void setColumns(const QList<ListColumn>& columns);
    void setOrders(const QList<ListOrder>& orders, int defaultOrder = 0);
    void setKeys(Keys keys);
    void setSelectionMode(bool on); // shows "Vybrať"
    // A button of the form's own that is enabled only with rows.
    void addRowButton(QAbstractButton* button);
    // The key that works a button or a menu item, shown beside it in the menus.
    void setCommandKey(QAbstractButton* button, const QKeySequence& key);
    void setCommandKey(QAction* action, const QKeySequence& key);
    // A command the form runs only on a key: offered on the right click with
    // its key, enabled while enabled() says so (the conditions of the key).
    void addKeyCommand(const char* objectName, const QString& caption, const QKeySequence& key,
                       std::function<bool()> enabled, std::function<void()> run);
    // "Tlač" at the end of the button row: a press hands args (report kind,
    // caption, text, parameters) to the print dialog.
    void addPrintButton(const QStringList& args);
    // Further widgets below the grid (sum edits).
    QVBoxLayout* bottomLayout() const { return bottom_; }
    QHBoxLayout* buttonsLayout() const { return buttonsRow_; }

    // ---- the work table -------------------------------------------------------
    // Shows a filled work table: model, titles, hidden columns, alignment,
    // widths (from the width file on the first attach), the current order
    // (rows sorted as read and searched in that order; its index made when
    // a query first walks it) and the first row.
    void attachTable(db::Connection& connection, const QString& tableName);
    // Shows rows held in memory before the work table is made, in the
    // current order (see WorkTableModel::ofHeldRows), otherwise as
    // attachTable; false, and nothing shown, when that order cannot be made
    // in memory. Until the table is attached, a search, a filter, another
    // order or a refresh first asks tableNeeded() for it.
    bool attachHeldRows(db::Connection& connection, const QString& tableName,
                        const QList<WorkTableModel::HeldColumn>& columns, QVector<QVector<QVariant>> rows);
    // The grid made ready ahead of the first rows (when the form is built):
    // a model of these held columns, without rows, in the grid with the
    // titles and widths of the form's columns. The next attachHeldRows of
    // the same table and columns hands its rows to that model and only
    // hides the columns the form's columns then hide (the width file is
    // read as on any first attach); a setColumns in between is taken then.
    void prepareHeldRows(db::Connection& connection, const QString& tableName,
                         const QList<WorkTableModel::HeldColumn>& columns);
    // Forgets the model (before the subclass drops its table).
    void detachTable();
    // Rows were added or changed in the work table: reads them again and
    // keeps the current row (or goes to the row whose ID is given).
    void refreshTable(const QVariant& idToShow = {});

    // The position to restore after a delete: the current order and the ID of
    // the row to show then (the next row, or the previous one for the last).
    struct Position {
        int order = -1;
        QVariant id;
    };
    Position positionAfterDelete(const QString& idField = QStringLiteral("ID")) const;
    void restorePosition(const Position& position, const QString& idField = QStringLiteral("ID"));
    // The delete of the current row: confirmation text 5 with Yes and No; a
    // row in use (isUsed) is refused in the error box with confirmation text
    // 11 and catalogue text 27, code "027"; otherwise the position is kept,
    // remove runs, the list is built again (fullLoad) and the position
    // restored. True when the row was deleted.
    bool deleteCurrentRow(const std::function<bool()>& isUsed, const std::function<void()>& remove,
                          const QString& idField = QStringLiteral("ID"));

    // ---- hooks ---------------------------------------------------------------
    virtual void fullLoad() = 0;      // builds the work table and calls attachTable
    // The rows are held in memory (attachHeldRows) and something needs their
    // table: the form makes it and attaches it.
    virtual void tableNeeded() {}
    virtual void releaseTable() = 0;  // drops the work table (after detachTable)
    virtual void pridat() {}          // "Pridať"
    virtual void editovat() {}        // "Edit"
    virtual void vymazat() {}         // "Vymazať"
    virtual void vybrat() {}          // "Vybrať": copies the row's values out; the base closes
    // Further condition of the row buttons (beyond "has rows").
    virtual bool rowButtonsEnabled() const { return true; }
    // Runs after every update of the button states: a form's own rule for
    // one of its buttons.
    virtual void buttonsUpdated() {}
    // Keys of the form's own, asked before the base's while the key preview
    // is on and the focus is not in the search or filter edit; true when
    // handled (the key then goes no further).
    virtual bool formKey(QKeyEvent* /*event*/) { return false; }
    // The row a search text finds in the current order, -1 for none; by
    // default the first row whose first term's column begins with the text.
    virtual int searchRow(const QString& text) const;
    // The condition of a non-empty filter text in the current order; by
    // default the first term's column begins with the text (ListOrder::upperFilter).
    virtual db::Condition filterCondition(const QString& text) const;

    // Runs body under the shared guard (error box "???", nothing further).
    bool guarded(const std::function<void()>& body, const QString& location = {});

    // Asked before the form closes, however it is closed (Esc, closeForm,
    // the modal dialog's close box, close()); false keeps it open.
    virtual bool mayClose() { return true; }

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWidgets();
    void updateButtons();
    void onTitleClicked(int column);
    void onActivated(int row);
    void setLabels();
    void ensureIndex(int order);
    // The index of the form's order of these terms, when it has one.
    void ensureIndexOf(const QList<OrderTerm>& terms);
    void saveWidths();
    void applyColumns();
    void applyTitles();   // the model's titles and alignments
    void applySections(); // the grid's widths and hidden columns
    void applyHidden();   // the grid's hidden columns alone
    QVector<const ListColumn*> listColumns() const; // the form's column of each model column, null where none
    // The model just made shown in the grid, in the order given; inGrid:
    // the prepared model, already the grid's, took its rows.
    void showModel(int order, bool inGrid = false);
    // A held model gets its table from the form first; false when it still holds its rows.
    bool withTable();
    void setCurrentRow(int row);
    qint64 currentRowId() const;
    void showRowId(qint64 rowid, int fallbackRow);
    bool handleKey(QObject* receiver, QKeyEvent* event);
    void pick();
    void finish();
    void onTimer();
    void setKeyHook(bool on);

    ListGrid* grid_ = nullptr;
    WorkTableModel* model_ = nullptr;
    db::Connection* connection_ = nullptr;
    QString tableName_;
    QMenu* menu_ = nullptr;
    QMenu* sortMenu_ = nullptr;
    QMenu* rowMenu_ = nullptr;
    struct KeyCommand {
        QString objectName;
        QString caption;
        QKeySequence key;
        std::function<bool()> enabled;
        std::function<void()> run;
    };
    QList<KeyCommand> keyCommands_;
    QHash<const QAbstractButton*, QKeySequence> buttonKeys_;
    QTimer* Timer_ButtonsEnabled = nullptr;
    QVBoxLayout* bottom_ = nullptr;
    QHBoxLayout* buttonsRow_ = nullptr;
    QList<QPointer<QAbstractButton>> rowButtons_;
    TlacoveZostavy tlacoveZostavy_;
    QStringList tlacParametre_;
    QList<ListColumn> columns_;
    bool columnsDistinct_ = true; // no two of columns_ name one field
    QList<ListOrder> orders_;
    QList<bool> indexMade_;
    int defaultOrder_ = 0;
    int currentOrder_ = -1;
    QString widthFile_;
    QString indexFile_;
    Keys keys_;
    bool keyPreview_ = true;
    bool selectionMode_ = false;
    bool widthsRead_ = false;
    bool closed_ = false;
    bool startsAtLastRow_ = false;
    QPointer<QDialog> dialog_;
    QList<int> keptWidths_;          // widths of the last table, for the next attach
    bool prepared_ = false;          // model_ is the grid's prepared model, waiting for its rows
    QList<WorkTableModel::HeldColumn> preparedColumns_;
    QList<ListColumn> preparedLayout_; // the columns its titles and widths were applied from
    QObject* keyHook_ = nullptr;     // application-wide key filter while key preview is on
    QObject* searchFocusHook_ = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ListForm::Keys)

} // namespace ui
