#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollBar;
class QToolButton;
class WorkTable;
namespace ui { class WorkTableModel; }

// ---- the rules of a statement row (no widgets) ------------------------------------

// The items of an account list: split at "," and at line breaks, empty
// items left out, the rest as typed.
QStringList pridelenieSUAUItems(const QString& PridelenieSUAU);

// An account list is valid when it has at least one item and each item is
// one of: SSS (a synthetic account), SSSAAA (synthetic and analytic),
// SSS-SSS (synthetic range) or SSSAAA-AAA (analytic range of one synthetic
// account), all parts digits, a range's separator any one character and its
// first end below its last.
bool isPridelenieSUAUValid(const QString& PridelenieSUAU);

// The width of a row number of the statement kind: 3 for the balance sheet
// ("SVH"), 2 for the profit and loss statement ("VZS") and the VAT return ("DP").
int riadokCisloWidth(const QString& VykazZnak);
// A row number of digits padded with "0" on the left to the kind's width;
// any other text is returned as it is.
QString riadokCisloPadded(const QString& VykazZnak, const QString& RiadokCislo);

// ---- the controls of a page --------------------------------------------------------

// The navigator of a page's rows: first, prior, next, last, insert, delete,
// edit, post, cancel, refresh (objectNames "nbFirst" ... "nbRefresh").
class TVykazNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    explicit TVykazNavigator(QWidget* parent = nullptr);

    QToolButton* button(Button b) const { return buttons_.at(b); }
    // Enables the buttons for a position (row of count) and an edit state.
    void setStates(int row, int count, bool editing);

signals:
    void clicked(TVykazNavigator::Button button);

private:
    QList<QToolButton*> buttons_;
};

// The control grid: kRows panels of rows, each with the row number, the
// caption and the account list. The current row's panel holds the three
// editors (laid over it); the other panels show their row's values. A click
// on a panel, the wheel and the scroll bar ask for another row (rowRequested);
// the page decides whether the grid goes there.
class TVykazCtrlGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 4;

    TVykazCtrlGrid(const QString& VykazZnak, QLineEdit* riadok, QPlainTextEdit* text, QPlainTextEdit* ucty,
                   QWidget* parent = nullptr);

    void setModel(ui::WorkTableModel* model);
    // -1 when the model has no row.
    int currentRow() const { return current_; }
    // Shows the row as the current one (clamped to the model's rows).
    void setCurrentRow(int row);
    // Shows the model's values again: the panels, and the editors where
    // their text differs from the current row's (not while held).
    void refresh();
    // While held, the editors keep what the user typed (the page writes it
    // into the row); released, they are brought up to date.
    void holdEditors(bool hold);
    bool isSyncing() const { return syncing_; }

signals:
    // The user asks for row; field is the editor to take the focus (0 the
    // row number, 1 the caption, 2 the account list; -1 none).
    void rowRequested(int row, int field);
    void currentRowChanged(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Panel {
        QFrame* frame = nullptr;
        QLabel* cells[3] = {};
    };
    void placeEditors();
    void syncEditors();

    ui::WorkTableModel* model_ = nullptr;
    QList<Panel> panels_;
    QWidget* editors_[3] = {};
    QScrollBar* scrollBar_ = nullptr;
    int current_ = -1;
    int top_ = 0;
    bool syncing_ = false;
    bool held_ = false;
};

// One page of statement rows in "Základné nastavenia": the rows of one kind
// of tbVykaz ("VZS", "SVH" or "DP") in a work table, edited in place in the
// control grid. A post that passes the rules is written to tbVykaz at once
// (the dialog's "Uložiť" does not touch these rows); a delete removes the row
// from tbVykaz. Controls are named after the kind: DBCtrlGrid_SVH,
// DBNavigator_SVH, Edit_RiadokCisloSVH, Memo_TextSVH, Memo_UctySVH,
// Memo_HintSVH, Edit_HladanieSVH.
class TVykazRiadkyPage : public QWidget {
    Q_OBJECT
public:
    explicit TVykazRiadkyPage(const QString& VykazZnak, QWidget* parent = nullptr);
    ~TVykazRiadkyPage() override;

    // The page is the one the dialog shows (an insert from the navigator
    // then puts the focus into the caption); without it the page counts as
    // shown.
    void setIsCurrentPage(std::function<bool()> isCurrentPage) { isCurrentPage_ = std::move(isCurrentPage); }

    // The load of the kind: its rows in a new work table (the previous one
    // and its index dropped), ordered by row number through the index
    // "RiadokCislo", the first row current, the search cleared. Throws.
    void nacitat();
    // The close: the pending row dropped, the index file and the work table
    // deleted. Nothing when nothing is loaded.
    void zatvorit();

    ui::WorkTableModel* model() const { return model_; }
    WorkTable* table() const { return table_; }
    int currentRow() const;
    int rowCount() const;

    // What the navigator does; each posts a pending row before it moves and
    // stays when that post is refused. False when nothing happened.
    bool setCurrentRow(int row);
    bool insertRow();
    bool editRow();
    bool postRow();
    void cancelRow();
    bool deleteRow();
    void refreshRows();

    // Handlers of the page's controls (also run by the controls themselves).
    void Edit_RiadokCisloExit();
    void Edit_HladanieChange(const QString& text);
    void Memo_UctyChange();

    TVykazCtrlGrid* DBCtrlGrid = nullptr;
    TVykazNavigator* DBNavigator = nullptr;
    QPlainTextEdit* Memo_Hint = nullptr;
    QLineEdit* Edit_Hladanie = nullptr;
    QLineEdit* Edit_RiadokCislo = nullptr;
    QPlainTextEdit* Memo_Text = nullptr;
    QPlainTextEdit* Memo_Ucty = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The work table's handlers.
    bool BeforeInsert();
    void AfterInsert();
    bool BeforePost();
    void AfterPost(qint64 rowid);
    bool BeforeDelete(int row);
    void AfterDelete(const QVariantMap& values);

    QString tableName() const;
    QString indexFileName() const;
    QString bufferText(const QString& field) const;
    // The current row in edit (an insert when there is no row); false when
    // that was refused.
    bool ensureEditing();
    void editorChanged(const QString& field, const QString& text);
    void onNavigator(TVykazNavigator::Button button);
    void updateNavigator();
    void rowRequested(int row, int field);

    QString znak_;
    std::function<bool()> isCurrentPage_;
    bool insertByTyping_ = false; // the insert a keystroke into an empty page starts
    WorkTable* table_ = nullptr;
    ui::WorkTableModel* model_ = nullptr;
};
