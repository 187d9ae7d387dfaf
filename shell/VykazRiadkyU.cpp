/*
 * Edits the rows of one kind of report in a grid over a temporary work table and carries written
 * and deleted rows over to tbVykaz. nacitat fills the work table, puts a model over it and hangs
 * the page's checks and writes on the model as hooks. Typing, clicks, the navigator and the search
 * all end in the page's row methods, which drive the model; the grid shows the model's rows and
 * asks for moves by signal. One set of editors floats over the current panel, so loading a row
 * into them has to be told apart from typing. zatvorit takes it all down in reverse.
 */
#include "VykazRiadkyU.h"

#include "ControlTempTableU.h"
#include "DataModuleSupport.h"
#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MainMenuU.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "Svh2013.h"
#include "SvhVypocet.h"
#include "UsersConsolWindowTextU.h"
#include "WorkTableMerge.h"
#include "WorkTableModel.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// These names serve both as columns of the work table and as keys into the model's values and edit
// buffer, so they have to agree with the table that nacitat creates.
const QString kRiadokCislo = QStringLiteral("RiadokCislo");
const QString kText = QStringLiteral("Text");
const QString kUcty = QStringLiteral("PridelenieSUAU");
const QString kID = QStringLiteral("ID");

// The fields of the grid's three cells, in their order.
const QString* const kCellFields[3] = {&kRiadokCislo, &kText, &kUcty};

QString location(const char* method)
{
    return QStringLiteral("TFZakladneNastavenia.") + QLatin1String(method);
}

// The empty text is ruled out here first, so callers need no check of their own for it.
bool allDigits(const QString& s)
{
    return !s.isEmpty() && CService::IsDigit(s);
}

// One item by its length; the ends of a range are whole numbers of digits.
bool itemValid(const QString& item)
{
    // The length alone picks the form, so stray characters count: " 501" with its leading blank
    // has four and is refused.
    switch (item.size()) {
    case 3:
    case 6:
        return allDigits(item);
    // "501-504" gives 501 and 504 and passes; "504-501" and "501-501" fail because the start must
    // be below the end.
    case 7: {
        const QString from = item.left(3);
        const QString to = item.mid(4, 3);
        return allDigits(from) && allDigits(to) && from.toInt() < to.toInt();
    }
    // The first three digits belong to both ends: "501100-200" gives from 100 and to 200, below
    // the common 501.
    case 10: {
        const QString from = item.mid(3, 3);
        const QString to = item.mid(7, 3);
        return allDigits(item.left(3)) && allDigits(from) && allDigits(to) && from.toInt() < to.toInt();
    }
    default:
        return false;
    }
}

// Null and empty become one empty text, so an isEmpty check on the result covers both.
QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// ---- the rules -----------------------------------------------------------------------

QStringList pridelenieSUAUItems(const QString& PridelenieSUAU)
{
    // Commas and line ends both separate, and empty pieces are dropped: "501,,502" and "501" above
    // "502" give the same two items. Blanks are not trimmed, so "501, 502" gives " 502" as its
    // second item.
    static const QRegularExpression separators(QStringLiteral("[,\\r\\n]"));
    return PridelenieSUAU.split(separators, Qt::SkipEmptyParts);
}

bool isPridelenieSUAUValid(const QString& PridelenieSUAU)
{
    const QStringList items = pridelenieSUAUItems(PridelenieSUAU);
    // all_of is true for an empty list, so the list without items has to be refused separately.
    return !items.isEmpty() && std::all_of(items.cbegin(), items.cend(), itemValid);
}

int riadokCisloWidth(const QString& VykazZnak)
{
    // The width takes part in comparing and sorting the numbers, so rows of one kind must all be
    // padded to the same one.
    return VykazZnak == QLatin1String("SVH") ? 3 : 2;
}

QString riadokCisloPadded(const QString& VykazZnak, const QString& RiadokCislo)
{
    // Empty text and text with other characters come back unchanged; BeforePost is where they are
    // refused.
    if (!allDigits(RiadokCislo))
        return RiadokCislo;
    // "5" becomes "005" for "SVH" and "05" for the other kinds.
    return CService::fillOustartText(QStringLiteral("0"), RiadokCislo, riadokCisloWidth(VykazZnak));
}

// ---- the navigator ---------------------------------------------------------------------

TVykazNavigator::TVykazNavigator(QWidget* parent) : QWidget(parent)
{
    struct ButtonDef {
        const char* name;
        const char* caption;
        const char* hint;
    };
    // The place of an entry is its meaning: the index is cast to Button when clicked, and
    // setStates finds the buttons by the same values. Reordering the table without the enumeration
    // would swap the actions.
    static const ButtonDef kButtons[] = {
        {"nbFirst", "|◀", "Prvý záznam"},         {"nbPrior", "◀", "Predchádzajúci záznam"},
        {"nbNext", "▶", "Nasledujúci záznam"},    {"nbLast", "▶|", "Posledný záznam"},
        {"nbInsert", "+", "Vložiť záznam"},       {"nbDelete", "−", "Vymazať záznam"},
        {"nbEdit", "▲", "Upraviť záznam"},        {"nbPost", "✔", "Uložiť záznam"},
        {"nbCancel", "✖", "Zrušiť úpravy"},       {"nbRefresh", "⟳", "Obnoviť údaje"},
    };
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    for (int i = 0; i < int(std::size(kButtons)); ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(kButtons[i].name));
        // The captions and hints hold characters outside Latin-1, so they are read as UTF-8; the
        // object names are plain ASCII.
        b->setText(QString::fromUtf8(kButtons[i].caption));
        b->setToolTip(QString::fromUtf8(kButtons[i].hint));
        // A click leaves the focus where it is, so an edit is not left by it.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(28);
        connect(b, &QToolButton::clicked, this, [this, i] { emit clicked(Button(i)); });
        l->addWidget(b);
        buttons_.append(b);
    }
    l->addStretch();
}

// On the first of three rows First and Prior are off and Next and Last are on; on row 2, the last,
// it is the other way round. Without rows, row is -1 and count 0, which leaves Insert as the way
// to start.
void TVykazNavigator::setStates(int row, int count, bool editing)
{
    const bool up = count > 0 && row > 0;
    const bool down = count > 0 && row < count - 1;
    buttons_[First]->setEnabled(up);
    buttons_[Prior]->setEnabled(up);
    buttons_[Next]->setEnabled(down);
    buttons_[Last]->setEnabled(down);
    buttons_[Insert]->setEnabled(true);
    buttons_[Delete]->setEnabled(count > 0);
    buttons_[Edit]->setEnabled(count > 0 && !editing);
    buttons_[Post]->setEnabled(editing);
    buttons_[Cancel]->setEnabled(editing);
    buttons_[Refresh]->setEnabled(!editing);
}

// ---- the control grid -------------------------------------------------------------------

TVykazCtrlGrid::TVykazCtrlGrid(const QString& VykazZnak, QLineEdit* riadok, QPlainTextEdit* text,
                               QPlainTextEdit* ucty, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DBCtrlGrid_") + VykazZnak);
    // The page creates the editors and keeps using them; the grid becomes their parent further
    // down and from then on places them and fills them.
    editors_[0] = riadok;
    editors_[1] = text;
    editors_[2] = ucty;

    // The cells share the widths: the number narrow, the caption widest.
    const int stretch[3] = {0, 3, 2};
    auto* rows = new QVBoxLayout;
    rows->setSpacing(2);
    {
        auto* header = new QHBoxLayout;
        header->setContentsMargins(3, 0, 3, 0);
        const char* titles[3] = {"Riadok", "Text", "Účty"};
        for (int c = 0; c < 3; ++c) {
            // The number column has the same fixed width of 56 here and in the panels, which keeps
            // the title above its cells.
            auto* title = new QLabel(QString::fromUtf8(titles[c]), this);
            if (c == 0)
                title->setFixedWidth(56);
            header->addWidget(title, stretch[c]);
        }
        rows->addLayout(header);
    }
    const char* cellNames[3] = {"Label_RiadokCislo", "Label_Text", "Label_Ucty"};
    for (int i = 0; i < kRows; ++i) {
        Panel p;
        p.frame = new QFrame(this);
        p.frame->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        p.frame->setFrameShape(QFrame::StyledPanel);
        p.frame->setAutoFillBackground(true);
        // The frames and their labels have no click handling of their own; the filter sees their
        // mouse presses and their changes of size and place.
        p.frame->installEventFilter(this);
        auto* l = new QHBoxLayout(p.frame);
        l->setContentsMargins(2, 2, 2, 2);
        for (int c = 0; c < 3; ++c) {
            auto* cell = new QLabel(p.frame);
            cell->setObjectName(QString::fromLatin1(cellNames[c]) + QString::number(i + 1));
            cell->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            cell->setWordWrap(true);
            cell->setFrameShape(QFrame::Panel);
            cell->setFrameShadow(QFrame::Sunken);
            cell->setAutoFillBackground(true);
            cell->setBackgroundRole(QPalette::Base);
            cell->setMinimumHeight(52);
            // A caption that holds markup characters is shown as it was typed.
            cell->setTextFormat(Qt::PlainText);
            if (c == 0)
                cell->setFixedWidth(56);
            cell->installEventFilter(this);
            l->addWidget(cell, stretch[c]);
            p.cells[c] = cell;
        }
        // The panels share the grid's height.
        rows->addWidget(p.frame, 1);
        panels_.append(p);
    }

    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setObjectName(QStringLiteral("ScrollBar"));
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    // The bar counts rows, so its value is the row to go to. The grid does not move by itself: it
    // asks the page, which may first have to write an edited row. The -1 means that no field is to
    // get the focus.
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (value != current_)
            emit rowRequested(value, -1);
    });

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(rows, 1);
    outer->addWidget(scrollBar_);

    // The editors lie over the current panel's cells.
    for (QWidget* e : editors_) {
        // Changing the parent hides a widget, so each editor has to be shown again and then raised
        // above the panels.
        e->setParent(this);
        e->show();
        e->raise();
    }
    refresh();
}

void TVykazCtrlGrid::setModel(ui::WorkTableModel* model)
{
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    // No current row is carried over from the old model. If the new one has rows, refresh moves -1
    // to 0 and reports the change.
    current_ = -1;
    top_ = 0;
    if (model_) {
        auto again = [this] { refresh(); };
        connect(model_, &QAbstractItemModel::dataChanged, this, again);
        connect(model_, &QAbstractItemModel::rowsInserted, this, again);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, again);
        connect(model_, &QAbstractItemModel::modelReset, this, again);
        connect(model_, &QAbstractItemModel::layoutChanged, this, again);
        // The pointer is cleared before the refresh, so the grid empties itself without asking a
        // model that is being destroyed.
        connect(model_, &QObject::destroyed, this, [this] {
            model_ = nullptr;
            refresh();
        });
    }
    refresh();
}

// A row out of range is brought back into it by refresh. currentRowChanged is not sent for the
// move itself, because refresh compares with the value already set here; the page therefore
// updates its navigator after calling this.
void TVykazCtrlGrid::setCurrentRow(int row)
{
    current_ = row;
    refresh();
}

// While held, refresh still redraws the panels but leaves the editors' text alone. Letting go
// refreshes once more, which loads the model's values into them.
void TVykazCtrlGrid::holdEditors(bool hold)
{
    held_ = hold;
    if (!hold)
        refresh();
}

// Brings everything into line with the model: first the current row, then the first visible one,
// the scroll bar, the panels and last the editors. Each step uses the results of those before it.
void TVykazCtrlGrid::refresh()
{
    const int before = current_;
    const int count = model_ ? model_->rowCount() : 0;
    if (count == 0)
        current_ = -1;
    else
        current_ = std::clamp(current_, 0, count - 1);
    // The current row stays in sight; no empty panels below rows that could fill them.
    if (current_ >= 0) {
        // The window moves no further than needed. If kRows were 4, going to row 6 with top_ at 1
        // would make top_ 3, so that rows 3 to 6 are visible.
        if (current_ < top_)
            top_ = current_;
        if (current_ >= top_ + kRows)
            top_ = current_ - kRows + 1;
    }
    // Matters after a deletion: with 5 rows left and 4 panels, a top_ of 3 falls back to 1. With
    // fewer rows than panels it is 0.
    top_ = std::clamp(top_, 0, std::max(0, count - kRows));

    {
        // Setting the range and the value would otherwise look like a scroll by the user and come
        // back as a request for a row.
        const QSignalBlocker block(scrollBar_);
        scrollBar_->setRange(0, std::max(0, count - 1));
        scrollBar_->setPageStep(kRows);
        scrollBar_->setValue(std::max(0, current_));
        scrollBar_->setEnabled(count > 1);
    }
    const QColor currentColour = palette().color(QPalette::Highlight).lighter(170);
    for (int i = 0; i < kRows; ++i) {
        const int row = top_ + i;
        const bool shown = row < count;
        Panel& p = panels_[i];
        for (int c = 0; c < 3; ++c)
            p.cells[c]->setText(shown ? textOf(model_->value(row, *kCellFields[c])) : QString());
        // Without rows the first panel stays enabled, as the place to type the first one into.
        p.frame->setEnabled(shown || (i == 0 && count == 0));
        QPalette pal = p.frame->palette();
        pal.setColor(QPalette::Window, row == current_ ? currentColour : palette().color(QPalette::Window));
        p.frame->setPalette(pal);
    }
    placeEditors();
    if (!held_)
        syncEditors();
    // Sent last, when panels and editors already show the new row. It reports changes made by the
    // clamping above, for example when the last rows have gone.
    if (current_ != before)
        emit currentRowChanged(current_);
}

void TVykazCtrlGrid::placeEditors()
{
    // Without rows the editors stand in the first panel: typing there adds a row.
    const int panel = current_ < 0 ? 0 : current_ - top_;
    // With no such panel the editors stay where they were.
    if (panel < 0 || panel >= panels_.size())
        return;
    for (int c = 0; c < 3; ++c) {
        const QLabel* cell = panels_[panel].cells[c];
        // The cell's position is relative to its panel, while the editors are children of the
        // grid, so it is converted to the grid's coordinates.
        QRect r(cell->mapTo(this, QPoint(0, 0)), cell->size());
        // The one-line number edit sits at the top of its cell, as the number is shown.
        if (qobject_cast<QLineEdit*>(editors_[c]))
            r.setHeight(std::min(r.height(), editors_[c]->sizeHint().height()));
        editors_[c]->setGeometry(r);
        editors_[c]->raise();
    }
}

void TVykazCtrlGrid::syncEditors()
{
    // The memos send textChanged for text set by code too. The page looks at this flag so that
    // showing a row does not put it into edit.
    const QScopedValueRollback<bool> syncing(syncing_, true);
    for (int c = 0; c < 3; ++c) {
        const QString value = model_ && current_ >= 0 ? textOf(model_->value(current_, *kCellFields[c])) : QString();
        if (auto* line = qobject_cast<QLineEdit*>(editors_[c])) {
            // Text that is already there is not set again, since that would move the cursor. This
            // lets typing go on while each keystroke travels to the model and back.
            if (line->text() != value)
                line->setText(value);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editors_[c])) {
            if (memo->toPlainText() != value)
                memo->setPlainText(value);
        }
    }
}

// Keeps the editors over their cells, which no layout does for them, and turns a click on a panel
// into a request for its row and field.
bool TVykazCtrlGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The layout may move or resize the cells without the grid itself changing size, so their own
    // events are followed as well.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
        placeEditors();
    } else if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < panels_.size(); ++i) {
            const Panel& p = panels_[i];
            int field = -1;
            for (int c = 0; c < 3; ++c)
                if (watched == p.cells[c])
                    field = c;
            // field stays -1 for a click on the frame beside the cells: the row is wanted, but no
            // particular editor.
            if (watched != p.frame && field < 0)
                continue;
            const int count = model_ ? model_->rowCount() : 0;
            // Panels past the last row ask for nothing. On an empty grid the first panel sends row
            // -1, which lets the page set the focus without a move.
            if (top_ + i < count || (count == 0 && i == 0))
                emit rowRequested(count == 0 ? -1 : top_ + i, field);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TVykazCtrlGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeEditors();
}

// Each wheel event moves by one row, however large its delta; turning up goes to the row before. A
// purely sideways turn, or a grid without a current row, is left to QWidget.
void TVykazCtrlGrid::wheelEvent(QWheelEvent* event)
{
    const int steps = event->angleDelta().y();
    if (steps == 0 || current_ < 0) {
        QWidget::wheelEvent(event);
        return;
    }
    const int row = current_ + (steps > 0 ? -1 : 1);
    if (model_ && row >= 0 && row < model_->rowCount())
        emit rowRequested(row, -1);
    // Accepted at the first and last row too, so that a surrounding scroll area does not start to
    // move there.
    event->accept();
}

// ---- the page ------------------------------------------------------------------------------

TVykazRiadkyPage::TVykazRiadkyPage(const QString& VykazZnak, QWidget* parent) : QWidget(parent), znak_(VykazZnak)
{
    Edit_RiadokCislo = new QLineEdit(this);
    Edit_RiadokCislo->setObjectName(QStringLiteral("Edit_RiadokCislo") + znak_);
    // Three characters are the widest number, that of "SVH"; the narrower kinds are padded to two
    // when the field is left or the row is written.
    Edit_RiadokCislo->setMaxLength(3);
    Edit_RiadokCislo->installEventFilter(this);
    Memo_Text = new QPlainTextEdit(this);
    Memo_Text->setObjectName(QStringLiteral("Memo_Text") + znak_);
    Memo_Ucty = new QPlainTextEdit(this);
    Memo_Ucty->setObjectName(QStringLiteral("Memo_Ucty") + znak_);
    // Tab goes to the next field instead of putting a tab character into the text.
    for (QPlainTextEdit* m : {Memo_Text, Memo_Ucty})
        m->setTabChangesFocus(true);

    DBCtrlGrid = new TVykazCtrlGrid(znak_, Edit_RiadokCislo, Memo_Text, Memo_Ucty, this);
    DBNavigator = new TVykazNavigator(this);
    DBNavigator->setObjectName(QStringLiteral("DBNavigator_") + znak_);
    Memo_Hint = new QPlainTextEdit(this);
    Memo_Hint->setObjectName(QStringLiteral("Memo_Hint") + znak_);
    Memo_Hint->setReadOnly(true);
    Memo_Hint->setTabChangesFocus(true);
    Memo_Hint->setMinimumWidth(180);
    Edit_Hladanie = new QLineEdit(this);
    Edit_Hladanie->setObjectName(QStringLiteral("Edit_Hladanie") + znak_);

    // textEdited comes from the user's typing and not from setText, so the number edit needs no
    // isSyncing check as the memos do.
    connect(Edit_RiadokCislo, &QLineEdit::textEdited, this,
            [this](const QString& text) { editorChanged(kRiadokCislo, text); });
    connect(Memo_Text, &QPlainTextEdit::textChanged, this, [this] {
        if (!DBCtrlGrid->isSyncing())
            editorChanged(kText, Memo_Text->toPlainText());
    });
    // The hint is rebuilt even while the grid is loading a row, since it has to follow the current
    // row; just the edit is held back then.
    connect(Memo_Ucty, &QPlainTextEdit::textChanged, this, [this] {
        if (!DBCtrlGrid->isSyncing())
            editorChanged(kUcty, Memo_Ucty->toPlainText());
        ui::guardHandler(this, [this] { Memo_UctyChange(); }, location("Memo_UctyChange"));
    });
    connect(Edit_Hladanie, &QLineEdit::textChanged, this, [this](const QString& text) {
        ui::guardHandler(this, [this, text] { Edit_HladanieChange(text); }, location("Edit_HladanieChange"));
    });
    connect(DBNavigator, &TVykazNavigator::clicked, this, [this](TVykazNavigator::Button b) {
        ui::guardHandler(this, [this, b] { onNavigator(b); }, location("DBNavigatorClick"));
    });
    connect(DBCtrlGrid, &TVykazCtrlGrid::rowRequested, this, [this](int row, int field) {
        ui::guardHandler(this, [this, row, field] { rowRequested(row, field); }, location("DBCtrlGridClick"));
    });
    // Covers moves the grid makes itself when rows appear or go; moves made through setCurrentRow
    // do not send this signal.
    connect(DBCtrlGrid, &TVykazCtrlGrid::currentRowChanged, this, [this] { updateNavigator(); });

    const char* caption = znak_ == QLatin1String("SVH")   ? "Súvaha"
                          : znak_ == QLatin1String("VZS") ? "Výkaz ziskov a strát"
                                                          : "Daňové priznanie";
    auto* group = new QGroupBox(QString::fromUtf8(caption), this);
    group->setObjectName(QStringLiteral("GroupBox_") + znak_);
    auto* top = new QHBoxLayout;
    top->addWidget(DBCtrlGrid, 3);
    top->addWidget(Memo_Hint, 1);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Hľadanie podľa riadok:"), group));
    search->addWidget(Edit_Hladanie);
    search->addStretch();
    auto* g = new QVBoxLayout(group);
    g->addLayout(top, 1);
    g->addWidget(DBNavigator);
    g->addLayout(search);
    auto* l = new QVBoxLayout(this);
    l->addWidget(group);

    // Tab follows the fields of a row and then goes to the search, whatever order the widgets were
    // created in.
    setTabOrder(Edit_RiadokCislo, Memo_Text);
    setTabOrder(Memo_Text, Memo_Ucty);
    setTabOrder(Memo_Ucty, Edit_Hladanie);
    updateNavigator();
}

TVykazRiadkyPage::~TVykazRiadkyPage()
{
    // An exception must not leave a destructor, as it would end the program.
    try {
        zatvorit();
    } catch (...) {
        // The connection drops a temporary table with itself.
    }
}

// Each kind has a work table of its own, so pages of different kinds can be open on one
// connection. A kind other than "SVH" and "VZS" gets the table of the tax return.
QString TVykazRiadkyPage::tableName() const
{
    const CGlobalVar& gv = CGlobalVar::instance();
    if (znak_ == QLatin1String("SVH"))
        return gv.getTempSuvahaAdsTableName();
    if (znak_ == QLatin1String("VZS"))
        return gv.getTempVZSAdsTableName();
    return gv.getTempDPDPHAdsTableName();
}

QString TVykazRiadkyPage::indexFileName() const
{
    const CGlobalVar& gv = CGlobalVar::instance();
    const QString name = znak_ == QLatin1String("SVH")   ? gv.getSuvahaIndexFileName()
                         : znak_ == QLatin1String("VZS") ? gv.getVZSIndexFileName()
                                                         : gv.getDPDPHIndexFileName();
    // Before the index names are set the three kinds must not share one.
    return name.isEmpty() ? tableName() : name;
}

// Can be called again to reload: what was open is closed first. The order is fixed: the table is
// created, filled and indexed before the model is put over it, and the hooks are in place before
// the grid shows a row that could be edited.
void TVykazRiadkyPage::nacitat()
{
    try {
        zatvorit();
        db::Connection& conn = DM_AdsConn().getAdsConnection();
        // A table of the name left on the connection would refuse the new one.
        datamodule::dropWorkTable(conn, tableName());

        CControlTempTable& ctt = CControlTempTable::instance();
        db::Query ds = sqlcmd::openQuery(conn, CSQLCommand::instance().getTbVykazByVykazZnak(znak_));
        table_ = ctt.CreateAdsTableSuvaha(conn, this, tableName());
        ds.next(); // the filler goes on from the current row
        ctt.setAdsTableSuvaha(ds, table_);

        table_->addIndex(indexFileName(), kRiadokCislo, {kRiadokCislo});
        // Sorted by the number as it is stored. The padding keeps that right even for text, where
        // "09" comes before "10" but "9" would come after it.
        model_ = new ui::WorkTableModel(conn, tableName(), {ui::OrderTerm{kRiadokCislo}}, this);
        model_->setEditingEnabled(true);
        // The hooks capture the page, so the model must not outlive it; zatvorit, which the
        // destructor runs as well, deletes the model.
        ui::WorkTableModel::EditHooks hooks;
        hooks.beforeInsert = [this] { return BeforeInsert(); };
        hooks.afterInsert = [this] { AfterInsert(); };
        hooks.beforePost = [this] { return BeforePost(); };
        hooks.afterPost = [this](qint64 rowid) { AfterPost(rowid); };
        hooks.beforeDelete = [this](int row) { return BeforeDelete(row); };
        hooks.afterDelete = [this](const QVariantMap& values) { AfterDelete(values); };
        model_->setEditHooks(std::move(hooks));
        connect(model_, &ui::WorkTableModel::editStateChanged, this, [this] { updateNavigator(); });
        // A changed number can sort the written row to another place, so the grid follows it
        // there. A negative row means there is none to follow.
        connect(model_, &ui::WorkTableModel::posted, this, [this](int row) {
            if (row >= 0)
                DBCtrlGrid->setCurrentRow(row);
            updateNavigator();
        });
        DBCtrlGrid->setModel(model_);
        DBCtrlGrid->setCurrentRow(0);
        // An empty search does nothing, so clearing the box does not move away from the first row.
        Edit_Hladanie->clear();
        updateNavigator();
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TVykazRiadkyPage.nacitat ") + znak_);
    }
}

// May be called with nothing open. The grid lets go of the model before it is deleted, and the
// model goes before the table it reads.
void TVykazRiadkyPage::zatvorit()
{
    if (model_) {
        // Typing not yet written is dropped here, not posted.
        model_->cancel();
        DBCtrlGrid->setModel(nullptr);
        delete model_;
        model_ = nullptr;
    }
    // Outside the check for a model, so that a table is released too when nacitat failed between
    // creating it and making the model.
    worktable::releaseTable(table_, indexFileName());
    updateNavigator();
}

int TVykazRiadkyPage::currentRow() const
{
    return DBCtrlGrid->currentRow();
}

int TVykazRiadkyPage::rowCount() const
{
    return model_ ? model_->rowCount() : 0;
}

void TVykazRiadkyPage::updateNavigator()
{
    // The grid supplies the row and the model the rest, so this has to run after both have
    // changed.
    DBNavigator->setStates(currentRow(), rowCount(), model_ && model_->isEditing());
    DBNavigator->setEnabled(model_ != nullptr);
}

// ---- moving and editing ------------------------------------------------------------------

bool TVykazRiadkyPage::setCurrentRow(int row)
{
    // Rows out of range are refused, which lets the navigator ask for currentRow() - 1 or + 1
    // without a check.
    if (!model_ || row < 0 || row >= model_->rowCount())
        return false;
    // Leaving the row being edited writes it first. If the write is refused, the move is too, and
    // the user stays with the row to be corrected.
    if (model_->isEditing() && model_->editRow() != row) {
        // Taken before the write because that can reorder the rows. If row 1 is edited to have the
        // highest number and row 4 is the target, the target ends up as row 3 and is found there
        // by its rowid.
        const qint64 target = model_->rowIdAt(row);
        if (!model_->post())
            return false;
        if (target >= 0)
            row = model_->rowOfRowId(target);
    }
    DBCtrlGrid->setCurrentRow(row);
    updateNavigator();
    return true;
}

bool TVykazRiadkyPage::insertRow()
{
    if (!model_)
        return false;
    // An empty page has current row -1, which is raised to 0 for the first insert.
    if (!model_->insert(std::max(0, currentRow())))
        return false;
    // The model decides where the new row stands, so its place is asked for.
    DBCtrlGrid->setCurrentRow(model_->editRow());
    updateNavigator();
    return true;
}

bool TVykazRiadkyPage::editRow()
{
    if (!model_ || currentRow() < 0)
        return false;
    return model_->edit(currentRow());
}

bool TVykazRiadkyPage::postRow()
{
    if (!model_)
        return false;
    // The grid is refreshed after a refusal too: BeforePost may have padded the number or
    // cancelled the edit by then.
    const bool posted = model_->post();
    DBCtrlGrid->refresh();
    updateNavigator();
    return posted;
}

void TVykazRiadkyPage::cancelRow()
{
    if (!model_)
        return;
    model_->cancel();
    // Cancelling a new row takes it out of the model, and refresh then finds a valid current row
    // again.
    DBCtrlGrid->refresh();
    updateNavigator();
}

bool TVykazRiadkyPage::deleteRow()
{
    const int row = currentRow();
    if (!model_ || row < 0)
        return false;
    const bool deleted = model_->deleteRow(row);
    // The index stays, so the row after the deleted one becomes current. Deleting row 2 of three
    // leaves two rows and gives min(2, 1) = 1; deleting the only row gives -1. After a refusal the
    // row is unchanged.
    DBCtrlGrid->setCurrentRow(std::min(row, model_->rowCount() - 1));
    updateNavigator();
    return deleted;
}

void TVykazRiadkyPage::refreshRows()
{
    if (!model_)
        return;
    // The row is remembered by its rowid, since its index may differ after reading again. If it is
    // gone, the first row becomes current.
    const qint64 at = model_->rowIdAt(currentRow());
    model_->select();
    const int row = model_->rowOfRowId(at);
    DBCtrlGrid->setCurrentRow(row < 0 ? 0 : row);
    updateNavigator();
}

void TVykazRiadkyPage::onNavigator(TVykazNavigator::Button button)
{
    if (!model_)
        return;
    const int count = model_->rowCount();
    switch (button) {
    case TVykazNavigator::First:
        setCurrentRow(0);
        break;
    case TVykazNavigator::Prior:
        setCurrentRow(currentRow() - 1);
        break;
    case TVykazNavigator::Next:
        setCurrentRow(currentRow() + 1);
        break;
    case TVykazNavigator::Last:
        setCurrentRow(count - 1);
        break;
    case TVykazNavigator::Insert:
        insertRow();
        break;
    case TVykazNavigator::Delete:
        deleteRow();
        break;
    case TVykazNavigator::Edit:
        editRow();
        break;
    case TVykazNavigator::Post:
        postRow();
        break;
    case TVykazNavigator::Cancel:
        cancelRow();
        break;
    case TVykazNavigator::Refresh:
        refreshRows();
        break;
    }
    // Needed for Edit above all, since editRow does not update the buttons itself.
    updateNavigator();
}

void TVykazRiadkyPage::rowRequested(int row, int field)
{
    // Row -1 comes from an empty grid: there is nothing to move to, but the clicked field still
    // gets the focus. When a move is refused, the focus stays with the row that has to be
    // corrected.
    if (row >= 0 && !setCurrentRow(row))
        return;
    QWidget* editors[3] = {Edit_RiadokCislo, Memo_Text, Memo_Ucty};
    if (field >= 0 && field < 3)
        editors[field]->setFocus(Qt::MouseFocusReason);
}

// Makes sure that the current row is the one in edit, by doing nothing, inserting or starting an
// edit. On false the buffer must not be written.
bool TVykazRiadkyPage::ensureEditing()
{
    if (!model_)
        return false;
    const int row = currentRow();
    if (model_->isEditing() && model_->editRow() == row)
        return true;
    // Typing into an empty page starts a new row; the focus stays in the
    // field typed into, so the rest of what is typed goes there too.
    if (row < 0) {
        // BeforeInsert reads this flag and then leaves the focus alone; it is reset on every way
        // out.
        const QScopedValueRollback<bool> typed(insertByTyping_, true);
        return insertRow();
    }
    if (!model_->edit(row))
        return false;
    updateNavigator();
    return true;
}

// Takes each change in an editor to the edit buffer. Starting the edit and writing the buffer can
// both make the model report changes, and an unheld refresh would then load the old value over
// what was just typed.
void TVykazRiadkyPage::editorChanged(const QString& field, const QString& text)
{
    ui::guardHandler(
        this,
        [&] {
            // What was typed stays in the editor while the row goes into edit.
            DBCtrlGrid->holdEditors(true);
            bool editing = false;
            try {
                editing = ensureEditing();
                if (editing)
                    model_->setBufferValue(field, text);
            } catch (...) {
                // Without this an exception would leave the grid held, and the editors would no
                // longer follow the current row.
                DBCtrlGrid->holdEditors(false);
                throw;
            }
            // Letting go also loads the editors from the model, so when the edit could not be
            // started the stored text comes back.
            DBCtrlGrid->holdEditors(false);
        },
        location("DBCtrlGridChange"));
}

QString TVykazRiadkyPage::bufferText(const QString& field) const
{
    return model_ ? textOf(model_->bufferValue(field)) : QString();
}

// ---- the handlers --------------------------------------------------------------------------

void TVykazRiadkyPage::Edit_RiadokCisloExit()
{
    const QString text = Edit_RiadokCislo->text();
    const QString padded = riadokCisloPadded(znak_, text);
    // Without a difference nothing happens, so merely passing through the field does not put the
    // row into edit.
    if (padded == text || !model_)
        return;
    if (!ensureEditing())
        return;
    Edit_RiadokCislo->setText(padded);
    // setText does not send textEdited, so the buffer has to be given the padded number here.
    model_->setBufferValue(kRiadokCislo, padded);
}

// No match leaves the current row as it is. A match goes through setCurrentRow, so searching
// during an edit writes the edited row first, and a refused write keeps the user there.
void TVykazRiadkyPage::Edit_HladanieChange(const QString& text)
{
    if (!model_ || text.isEmpty())
        return;
    const int row = model_->locatePrefix(kRiadokCislo, text);
    if (row >= 0)
        setCurrentRow(row);
}

// Shows which rows use the accounts typed so far, each with its number and its accounts. It runs
// on every change of the memo and so has to cope with half-typed items.
void TVykazRiadkyPage::Memo_UctyChange()
{
    Memo_Hint->clear();
    if (!model_)
        return;
    const int row = currentRow();
    const QString id = row >= 0 ? textOf(model_->value(row, kID)) : QString();
    db::Connection& conn = DM_AdsConn().getAdsConnection();
    QStringList lines;
    QSet<QString> listed;
    QSet<QString> hladane; // one query per synthetic account
    for (const QString& item : pridelenieSUAUItems(Memo_Ucty->toPlainText())) {
        // The first three characters stand for the whole item: "501100" and "501200" lead to one
        // query for 501, and the range "501-504" is looked up by 501 alone.
        const QString sss = item.left(3);
        if (hladane.contains(sss))
            continue;
        hladane.insert(sss);
        db::Query q = sqlcmd::openQuery(conn, CSQLCommand::instance().getTbVykazPouzitieUctu(id, sss));
        while (q.next()) {
            const QString riadok = q.asString(QStringLiteral("RiadokCislo"));
            // A row found through two of the accounts is listed once.
            if (listed.contains(riadok))
                continue;
            listed.insert(riadok);
            // Row 012 with accounts 501,502 is shown as "012(501,502)".
            lines << riadok + QLatin1Char('(') + q.asString(QStringLiteral("PridelenieSUAU")) + QLatin1Char(')');
        }
    }
    Memo_Hint->setPlainText(lines.join(QLatin1Char('\n')));
}

bool TVykazRiadkyPage::BeforeInsert()
{
    // A row added by button starts in the text field. Typing keeps its own field, and a page that
    // is not the visible one must not pull the focus to itself; with no isCurrentPage_ set, the
    // page counts as visible.
    if (!insertByTyping_ && (!isCurrentPage_ || isCurrentPage_()))
        Memo_Text->setFocus(Qt::OtherFocusReason);
    return true;
}

void TVykazRiadkyPage::AfterInsert()
{
    // The number the row is shown with; the write gives it its own.
    const QVariant num = sqlcmd::scalar(DM_AdsConn().getAdsConnection(), CSQLCommand::instance().getTbVykazMaxID());
    // Put into the buffer so that the row has an ID to show while it is edited; AfterPost replaces
    // it with the ID that tbVykaz gave.
    model_->setBufferValue(kID, num);
}

// Checks the buffer before the row is written. The first failure shows its box and returns false,
// which leaves the row in edit with the typed values; a row with all three fields blank is
// cancelled without a message.
bool TVykazRiadkyPage::BeforePost()
{
    const CErrorText& e = CErrorText::instance();
    const QString text = bufferText(kText);
    QString riadok = bufferText(kRiadokCislo);
    const QString ucty = bufferText(kUcty);
    if (text.trimmed().isEmpty() && riadok.trimmed().isEmpty() && ucty.trimmed().isEmpty()) {
        // Nothing typed: the new row goes, an edited one gets its values back.
        model_->cancel();
        return false;
    }
    if (text.trimmed().isEmpty()) {
        showErrorBox(QStringLiteral("Text: ") + e.getErrorMsg(1) + QStringLiteral("!!"), QStringLiteral("001"), this);
        return false;
    }
    // Checked before the padding, which would let other characters through unchanged. An empty
    // number fails here too.
    if (!allDigits(riadok)) {
        showErrorBox(QStringLiteral("Riadok: ") + e.getErrorMsg(1) + QStringLiteral(" a ") + e.getErrorMsg(8)
                         + QStringLiteral("!!"),
                     QStringLiteral("001"), this);
        return false;
    }
    // Padded before the check, so that "5" and "005" are one number, as the
    // statements look the rows up.
    riadok = riadokCisloPadded(znak_, riadok);
    // Written back because AfterPost reads the buffer again, and so tbVykaz gets the padded
    // number.
    model_->setBufferValue(kRiadokCislo, riadok);
    // The check for a used number needs an ID, so a row that has none yet goes in as 0.
    QString id = bufferText(kID);
    if (id.isEmpty())
        id = QStringLiteral("0");
    const QVariant used = sqlcmd::scalar(DM_AdsConn().getAdsConnection(),
                                         CSQLCommand::instance().gettbVykazRiadokExsist(id, riadok, znak_));
    if (used.toLongLong() > 0) {
        showErrorBox(QStringLiteral("Riadok ") + e.getErrorMsg(7) + QStringLiteral("!!"), QStringLiteral("007"), this);
        return false;
    }
    if (!isPridelenieSUAUValid(ucty)) {
        showErrorBox(QStringLiteral("Účty: ") + e.getErrorMsg(46) + QStringLiteral("!!"), QStringLiteral("046"),
                     this);
        return false;
    }
    if (znak_ == QLatin1String("SVH")) {
        // A code that no term of its row takes would be ignored without a word.
        const CGlobalVar& gv = CGlobalVar::instance();
        // The accounting year, month and due date in CGlobalVar decide which of two balance sheet
        // layouts applies, so the same accounts may be accepted in one period and refused in
        // another.
        const bool rozlozenie2013 = vybratSuvahu(rokVykazov(gv.getUctovanyRok()), gv.getUctovanyMesiacID(),
                                                 gv.getDatumSplatnostSuvaha2015())
            == QLatin1String("TFSuvaha");
        const svh::Rozlozenie r = rozlozenie2013 ? svh2013::rozlozenie2013() : svh::rozlozenie2015();
        // The result is the text for the box; an empty one means that the row accepts all the
        // codes.
        const QString odmietnutie = svh::odmietnutieKodov(r, riadok, pridelenieSUAUItems(ucty));
        if (!odmietnutie.isEmpty()) {
            showErrorBox(odmietnutie + QStringLiteral("!!"), QStringLiteral("046"), this);
            return false;
        }
    }
    return true;
}

void TVykazRiadkyPage::AfterPost(qint64 rowid)
{
    // Runs inside the work row's write: a failure here undoes it as well.
    TDM_AdsConn& dm = DM_AdsConn();
    const CSQLCommand& sql = CSQLCommand::instance();
    const QString id = bufferText(kID);
    const QString text = bufferText(kText);
    const QString riadok = bufferText(kRiadokCislo);
    const QString ucty = bufferText(kUcty);
    // A new row is known by the edit state and not by its ID, because AfterInsert has already put
    // a provisional number there. The empty ID passed on asks for a new record.
    if (model_->editState() == ui::WorkTableModel::EditState::Insert || id.isEmpty()) {
        // The new row's ID is read and the row written in one statement.
        dm.adsConnExecute2(sql.getInsertIntotbVykaz(QString(), znak_, text, riadok, ucty, QStringLiteral("tbVykaz")));
        // Has to follow the insert directly, as another insert on this connection would change
        // lastInsertRowId. Later edits and a deletion find the tbVykaz record by this ID.
        model_->setStoredValue(rowid, kID, dm.getAdsConnection().lastInsertRowId());
    } else {
        dm.adsConnExecute2(sql.getInsertIntotbVykaz(id, znak_, text, riadok, ucty, QStringLiteral("tbVykaz")));
    }
}

bool TVykazRiadkyPage::BeforeDelete(int)
{
    // The VAT-return rows go without a question.
    if (znak_ == QLatin1String("DP"))
        return true;
    // Just an explicit Yes lets the deletion go on; another way of closing the question counts as
    // No.
    return ui::MessageService::instance().question(this, QGuiApplication::applicationDisplayName(),
                                                   CUsersConsolWindowText::getText(5),
                                                   {ui::Answer::Yes, ui::Answer::No})
        == ui::Answer::Yes;
}

// The values come as a parameter because the row is no longer in the model to be asked. Without an
// ID there is no record to name in tbVykaz, so nothing is deleted there.
void TVykazRiadkyPage::AfterDelete(const QVariantMap& values)
{
    const QString id = textOf(values.value(kID));
    if (!id.isEmpty())
        DM_AdsConn().adsConnExecute2(CSQLCommand::instance().deleteFromtbVykazByID(id));
}

bool TVykazRiadkyPage::eventFilter(QObject* watched, QEvent* event)
{
    // The number is padded on leaving the field from here, because editingFinished would also come
    // when Enter is pressed without leaving it.
    if (watched == Edit_RiadokCislo && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window or a popup taking the focus is not leaving the edit.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ui::guardHandler(this, [this] { Edit_RiadokCisloExit(); }, location("Edit_RiadokCisloExit"));
    }
    // The event is passed on, so the edit still does its own work for losing the focus.
    return QWidget::eventFilter(watched, event);
}
