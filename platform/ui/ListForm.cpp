/*
 * Runs a list window: a grid over a work table, with buttons, search and filter edits, sort orders
 * and a row menu. Rows come from a table through attachTable or from memory through
 * attachHeldRows; both end in showModel, which lays out the columns, restores their widths and
 * chooses the order. Searching, filtering, refreshing and changing to another order go through
 * withTable, which has held rows replaced by the real table first. model_, currentOrder_ and the
 * indexMade_ flags are shared by these paths, and detachTable resets the model's side of them.
 * finish closes the form once, saving the widths before the table goes.
 */
#include "ListForm.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FileAccess.h"
#include "FormTexts.h"
#include "IniFile.h"
#include "MessageService.h"
#include "ProgramInfo.h"

#include <algorithm>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>

#include <sqlite3.h>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

namespace {

constexpr int kButtonsInterval = 100;
constexpr int kUnlimitedLength = 32767; // QLineEdit's own limit

// An event filter made of a function, so that the form needs no eventFilter
// of its own that a subclass could shadow.
class EventHook : public QObject {
public:
    using Function = std::function<bool(QObject*, QEvent*)>;
    EventHook(QObject* parent, Function function)
        : QObject(parent), function_(std::move(function))
    {
    }

protected:
    // Qt calls this before the watched object gets the event; a true from the function keeps the
    // event away from that object.
    bool eventFilter(QObject* watched, QEvent* event) override { return function_(watched, event); }

private:
    Function function_;
};

// The dialog a list form is shown in modally. Esc and Enter that the form
// left alone do nothing here: a form without those keys must not be closed or
// have a button pressed by QDialog's defaults.
class ModalHost : public QDialog {
public:
    using QDialog::QDialog;
    // The form's own say on closing (its close box, the window system).
    std::function<bool()> mayClose;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // An empty mayClose lets the dialog close. Ignoring the event leaves the dialog open, with
        // the form and its table untouched.
        if (mayClose && !mayClose()) {
            event->ignore();
            return;
        }
        QDialog::closeEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
        }
    }
};

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // An auto-default button in a dialog is pressed by Enter, which activates a row here. With
    // TabFocus a click also leaves the focus where it was, usually in the grid.
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// The advance of a title in the titles' font, kept for every grid: a text
// is laid out to be measured, and the same titles come back at each open.
int titleAdvance(const QFont& font, const QString& text)
{
    // The cache and the last font are shared by every form without a lock, so this belongs to the
    // GUI thread. The font's key string is built anew only when the font differs from the one of
    // the call before.
    static QHash<QString, int> advances;
    static QFont keyedFont;
    static QString fontKey;
    if (!(font == keyedFont)) {
        keyedFont = font;
        fontKey = font.key();
    }
    // The font is part of the key, so one title measured in two fonts gets two entries.
    const QString key = fontKey + QLatin1Char('\n') + text;
    const auto it = advances.constFind(key);
    if (it != advances.constEnd())
        return *it;
    const int advance = QFontMetrics(font).horizontalAdvance(text);
    if (advances.size() >= 4096) // titles of every grid fit many times over
        advances.clear();
    advances.insert(key, advance);
    return advance;
}

} // namespace

// ---- construction ------------------------------------------------------------

ListForm::ListForm(QWidget* parent)
    : QWidget(parent)
{
    // The widgets come first: both the key hook and the timer reach for buttons and edits that are
    // created here.
    buildWidgets();
    setKeyHook(true);
    Timer_ButtonsEnabled->start();
}

ListForm::~ListForm()
{
    // The application-wide hook goes first, so that no key event calls into a form half taken
    // down. Widths are not saved here; finish does that on closing. The grid lets go of the model
    // before the model is deleted, the same order as in detachTable.
    setKeyHook(false);
    if (Timer_ButtonsEnabled)
        Timer_ButtonsEnabled->stop();
    if (model_) {
        grid_->setModel(nullptr);
        delete model_;
        model_ = nullptr;
    }
}

// Builds the coloured title bar and hands its label back through caption. The frame belongs to
// parent and the label to the frame, so the caller frees neither.
QFrame* createHeaderPanel(QWidget* parent, QLabel*& caption)
{
    auto* header = new QFrame(parent);
    header->setObjectName(QStringLiteral("Panel_Header"));
    // Without this the Window colour set below would not be painted, and the white title would
    // stand on the parent's background.
    header->setAutoFillBackground(true);
    {
        QPalette p = header->palette();
        p.setColor(QPalette::Window, QColor(0x2f, 0x55, 0x97));
        p.setColor(QPalette::WindowText, QColor(Qt::white));
        header->setPalette(p);
    }
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 4, 8, 4);
    caption = new QLabel(header);
    caption->setObjectName(QStringLiteral("Label_Header"));
    QFont f = caption->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.25);
    caption->setFont(f);
    row->addWidget(caption);
    row->addStretch(1);
    return header;
}

void ListForm::buildWidgets()
{
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->setSpacing(4);

    // Header: the list's title on a coloured panel (embedded use).
    QFrame* header = createHeaderPanel(this, Label_Header);
    Panel_Header = header;
    header->hide();

    // Buttons: the standard ones and the form's own (buttonsLayout), then
    // "Prispôsobiť" at the right end.
    Panel_Buttons = new QWidget(this);
    Panel_Buttons->setObjectName(QStringLiteral("Panel_Buttons"));
    auto* buttons = new QHBoxLayout(Panel_Buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    // A row of its own inside the panel's layout, so that buttons added later stay to the left of
    // the stretch. showRowMenu walks this row, so its order is also the order of the menu.
    buttonsRow_ = new QHBoxLayout;
    buttonsRow_->setContentsMargins(0, 0, 0, 0);
    BitBtn_Pridat = makeButton(Panel_Buttons, "BitBtn_Pridat", QStringLiteral("Pridať"));
    BitBtn_Edit = makeButton(Panel_Buttons, "BitBtn_Edit", QStringLiteral("Edit"));
    BitBtn_Vymazat = makeButton(Panel_Buttons, "BitBtn_Vymazat", QStringLiteral("Vymazať"));
    Button_Vybrat = makeButton(Panel_Buttons, "Button_Vybrat", QStringLiteral("Vybrať"));
    Button_Vybrat->hide();
    buttonsRow_->addWidget(BitBtn_Pridat);
    buttonsRow_->addWidget(BitBtn_Edit);
    buttonsRow_->addWidget(BitBtn_Vymazat);
    buttonsRow_->addWidget(Button_Vybrat);
    buttons->addLayout(buttonsRow_);
    buttons->addStretch(1);
    Button_Prisposobit = makeButton(Panel_Buttons, "Button_Prisposobit", QStringLiteral("Prispôsobiť"));
    buttons->addWidget(Button_Prisposobit);

    // Search and filter panels: label, edit 5 pixels to its right, close button.
    auto makePanel = [this](const char* panelName, const char* labelName, const char* editName,
                            const char* closeName, QWidget*& panel, QLabel*& label, QLineEdit*& edit,
                            QToolButton*& close) {
        panel = new QWidget(this);
        panel->setObjectName(QLatin1String(panelName));
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        label = new QLabel(panel);
        label->setObjectName(QLatin1String(labelName));
        edit = new QLineEdit(panel);
        edit->setObjectName(QLatin1String(editName));
        edit->setMinimumWidth(200);
        close = new QToolButton(panel);
        close->setObjectName(QLatin1String(closeName));
        close->setText(QStringLiteral("X"));
        close->setAutoRaise(true);
        row->addWidget(label);
        row->addWidget(edit);
        row->addWidget(close);
        row->addStretch(1);
        // Hidden explicitly, so isHidden() tells whether the panel is open even while the form
        // itself is not on the screen. handleKey and chooseOrder ask it that way.
        panel->hide();
    };
    makePanel("Panel_Hladanie", "Label_Hladanie", "Edit_Hladanie", "BitBtn2", Panel_Hladanie, Label_Hladanie,
              Edit_Hladanie, BitBtn2);
    makePanel("Panel_Filter", "Label_Filter", "Edit_Filter", "BitBtn1", Panel_Filter, Label_Filter, Edit_Filter,
              BitBtn1);

    Panel_Grid = new QWidget(this);
    Panel_Grid->setObjectName(QStringLiteral("Panel_Grid"));
    auto* gridBox = new QVBoxLayout(Panel_Grid);
    gridBox->setContentsMargins(0, 0, 0, 0);
    grid_ = new ListGrid(Panel_Grid);
    gridBox->addWidget(grid_);

    bottom_ = new QVBoxLayout;
    bottom_->setContentsMargins(0, 0, 0, 0);

    main->addWidget(Panel_Header);
    main->addWidget(Panel_Buttons);
    main->addWidget(Panel_Hladanie);
    main->addWidget(Panel_Filter);
    main->addWidget(Panel_Grid, 1);
    main->addLayout(bottom_);

    // The pop-up menu of "Prispôsobiť".
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("PopupMenu1"));
    sortMenu_ = menu_->addMenu(QStringLiteral("Triediť"));
    sortMenu_->setObjectName(QStringLiteral("MenuItem_Triedit"));
    QAction* searchAction = menu_->addAction(QStringLiteral("Hľadať "));
    searchAction->setObjectName(QStringLiteral("MenuItem_Hladat"));
    QAction* filterAction = menu_->addAction(QStringLiteral("Filter"));
    filterAction->setObjectName(QStringLiteral("MenuItem_Filter"));
    rowMenu_ = new QMenu(this);
    rowMenu_->setObjectName(QStringLiteral("PopupMenu_Riadok"));

    Timer_ButtonsEnabled = new QTimer(this);
    Timer_ButtonsEnabled->setObjectName(QStringLiteral("Timer_ButtonsEnabled"));
    Timer_ButtonsEnabled->setInterval(kButtonsInterval);

    // The search edit is yellow while it has the focus.
    searchFocusHook_ = new EventHook(this, [this](QObject*, QEvent* event) {
        if (event->type() == QEvent::FocusIn) {
            QPalette p = Edit_Hladanie->palette();
            p.setColor(QPalette::Base, QColor(Qt::yellow));
            Edit_Hladanie->setPalette(p);
        } else if (event->type() == QEvent::FocusOut) {
            // An empty palette drops the yellow and lets the edit inherit its colours again.
            Edit_Hladanie->setPalette(QPalette());
        }
        return false;
    });
    Edit_Hladanie->installEventFilter(searchFocusHook_);

    // Every handler runs under the one guard.
    auto at = [this](const char* handler) {
        // Put together when a handler fires, not while the widgets are built: inside the
        // constructor metaObject() is still ListForm's own, and the location should name the
        // subclass.
        return QString::fromLatin1(metaObject()->className()) + QLatin1Char('.') + QLatin1String(handler);
    };
    connect(BitBtn_Pridat, &QPushButton::clicked, this, [this, at] {
        // updateButtons is part of the guarded body, so it is skipped when pridat throws; the
        // timer then brings the button states up to date. The next two handlers work alike.
        guarded([this] { pridat(); updateButtons(); }, at("BitBtn_PridatClick"));
    });
    connect(BitBtn_Edit, &QPushButton::clicked, this, [this, at] {
        guarded([this] { editovat(); updateButtons(); }, at("BitBtn_EditClick"));
    });
    connect(BitBtn_Vymazat, &QPushButton::clicked, this, [this, at] {
        guarded([this] { vymazat(); updateButtons(); }, at("BitBtn_VymazatClick"));
    });
    connect(Button_Vybrat, &QPushButton::clicked, this, [this, at] {
        guarded([this] { pick(); }, at("Button_VybratClick"));
    });
    connect(Button_Prisposobit, &QPushButton::clicked, this, [this, at] {
        guarded([this] { menu_->popup(QCursor::pos()); }, at("Button_PrisposobitClick"));
    });
    connect(searchAction, &QAction::triggered, this, [this, at] {
        guarded([this] { showSearch(); }, at("MenuItem_HladatClick"));
    });
    connect(filterAction, &QAction::triggered, this, [this, at] {
        guarded([this] { showFilter(); }, at("MenuItem_FilterClick"));
    });
    connect(Edit_Hladanie, &QLineEdit::textChanged, this, [this, at](const QString& text) {
        guarded([this, &text] { search(text); }, at("Edit_HladanieChange"));
    });
    connect(Edit_Filter, &QLineEdit::textChanged, this, [this, at](const QString& text) {
        // Clearing a filled edit in code arrives here too, so Edit_Filter->clear() by itself takes
        // the filter off the model, unless the edit's signals are blocked as in withTable.
        guarded([this, &text] { applyFilter(text); }, at("Edit_FilterChange"));
    });
    connect(BitBtn2, &QToolButton::clicked, this, [this, at] {
        guarded([this] { hideSearch(); }, at("BitBtn2Click"));
    });
    connect(BitBtn1, &QToolButton::clicked, this, [this, at] {
        guarded([this] { hideFilter(); }, at("BitBtn1Click"));
    });
    connect(grid_, &ListGrid::titleClicked, this, [this, at](int column) {
        guarded([this, column] { onTitleClicked(column); }, at("DBGridTitleClick"));
    });
    connect(grid_, &ListGrid::rowMenuRequested, this, [this, at](const QPoint& globalPos) {
        guarded([this, &globalPos] { showRowMenu(globalPos); }, at("DBGridContextPopup"));
    });
    connect(grid_, &ListGrid::activatedRow, this, [this, at](int row) {
        guarded([this, row] { onActivated(row); }, at("DBGridDblClick"));
    });
    connect(Timer_ButtonsEnabled, &QTimer::timeout, this, [this] { onTimer(); });
}

// ---- the host's calls -----------------------------------------------------------

void ListForm::setFromWidthHeight(int height, int width)
{
    // The parameters come height first, while resize wants the width first. This call is for
    // embedded use: the title panel appears and the pick button goes.
    resize(width, height);
    Panel_Header->show();
    setSelectionMode(false);
}

void ListForm::disableKeyPreview()
{
    keyPreview_ = false;
    setKeyHook(false);
}

void ListForm::setKeyHook(bool on)
{
    if (on && !keyHook_) {
        keyHook_ = new EventHook(this, [this](QObject* watched, QEvent* event) {
            // The hook sits on the application and sees the events of every object, so it first
            // passes on whatever is no key press, and each key once the preview is off or the form
            // has finished.
            if (event->type() != QEvent::KeyPress || !keyPreview_ || closed_)
                return false;
            auto* widget = qobject_cast<QWidget*>(watched);
            // isAncestorOf stays inside one window: an editor dialog opened
            // by the form keeps its own keys.
            if (!widget || (widget != this && !isAncestorOf(widget)))
                return false;
            bool handled = false;
            // After a failure the key counts as handled: the user has seen the error box, and the
            // key must not act a second time in the focused control.
            if (!guarded([&] { handled = handleKey(watched, static_cast<QKeyEvent*>(event)); },
                         QString::fromLatin1(metaObject()->className()) + QStringLiteral(".FormKeyDown")))
                handled = true;
            return handled;
        });
        qApp->installEventFilter(keyHook_);
    } else if (!on && keyHook_) {
        // The filter is taken off the application before it is deleted, and the pointer is cleared
        // so that a later setKeyHook(true) makes a new one.
        qApp->removeEventFilter(keyHook_);
        delete keyHook_;
        keyHook_ = nullptr;
    }
}

bool ListForm::handleKey(QObject* receiver, QKeyEvent* event)
{
    const int key = event->key();
    // The focus widget is asked as well as the receiver, because Qt offers a key that an edit
    // ignored to the edit's parents next, and then the receiver is no longer the edit.
    auto focusIn = [receiver](QWidget* w) { return receiver == w || QApplication::focusWidget() == w; };
    // While one of the edits has the focus, P, E and Delete are typing, so neither formKey nor the
    // button keys below may take them.
    const bool inEdits = focusIn(Edit_Hladanie) || focusIn(Edit_Filter);
    if (!inEdits && formKey(event))
        return true;
    if (keys_.testFlag(KeyAddEditDelete) && !inEdits) {
        QPushButton* button = nullptr;
        if (key == Qt::Key_P)
            button = BitBtn_Pridat;
        else if (key == Qt::Key_E)
            button = BitBtn_Edit;
        else if (key == Qt::Key_Delete)
            button = BitBtn_Vymazat;
        // A disabled button does not take its key, which then runs on through the tests below and
        // may still reach the focused control.
        if (button && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    // With this flag the first Escape empties a filled edit and the next one moves the focus back.
    // Returning here keeps Escape in an edit from reaching the KeyEscape branch, which would hide
    // the panel or close the form.
    if (keys_.testFlag(KeyEscapeEmptiesEdits) && key == Qt::Key_Escape && inEdits) {
        QLineEdit* edit = focusIn(Edit_Hladanie) ? Edit_Hladanie : Edit_Filter;
        if (!edit->text().isEmpty())
            edit->clear();
        else
            focusPreviousChild();
        return true;
    }
    // Amounts are typed with a decimal comma and kept with a full stop.
    if (keys_.testFlag(KeyFilterDecimalComma) && focusIn(Edit_Filter) && event->text() == QLatin1String(",")) {
        // The comma itself is swallowed by returning true, so typing "12,5" leaves "12.5" in the
        // edit. The insert raises textChanged, and the filter follows at once.
        Edit_Filter->insert(QStringLiteral("."));
        return true;
    }
    // Escape goes to the open panel that has the focus, its close button included. From anywhere
    // else, the grid for instance, it closes the form as not accepted.
    if (keys_.testFlag(KeyEscape) && key == Qt::Key_Escape) {
        if (!Panel_Filter->isHidden() && (focusIn(Edit_Filter) || focusIn(BitBtn1)))
            hideFilter();
        else if (!Panel_Hladanie->isHidden() && (focusIn(Edit_Hladanie) || focusIn(BitBtn2)))
            hideSearch();
        else
            closeForm(false);
        return true;
    }
    return false;
}

// ---- modal use ----------------------------------------------------------------

int ListForm::execModal(QWidget* parent)
{
    // Noted before addWidget moves the form into the dialog; afterwards parentWidget() would name
    // the dialog, and the form could not be given back.
    QWidget* const home = parentWidget();
    ModalHost dialog(parent ? parent : home);
    dialog.setObjectName(objectName() + QStringLiteral("_Dialog"));
    dialog.mayClose = [this] { return mayClose(); };
    dialog.setWindowTitle(windowTitle());
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    show();
    // The form's own size when it set one, within a 1280 x 800 screen.
    const QSize wanted = testAttribute(Qt::WA_Resized) ? size() : QSize(760, 520);
    // A form that asks for 1600 x 900 gets 1240 x 740, and one without a size of its own gets 760
    // x 520. Smaller wishes are raised to at least 320 x 240.
    dialog.resize(qBound(320, wanted.width(), 1240), qBound(240, wanted.height(), 740));
    dialog_ = &dialog;
    // The list opens on its rows, not in the first edit of the tab order (a
    // filter edit shown from the start): Esc there closes it at once, where
    // in the edit it would first only empty it. A form that wants another
    // control focuses it when it is shown.
    if (grid_->isEnabled())
        grid_->setFocus(Qt::OtherFocusReason);
    const QMetaObject::Connection finished = connect(&dialog, &QDialog::finished, this, [this] { finish(); });
    // Whatever happens, the form goes back to its creator, who frees it; the
    // dialog must not take it along.
    struct GoHome {
        ListForm* form;
        QVBoxLayout* layout;
        QWidget* home;
        QMetaObject::Connection finished;
        ~GoHome()
        {
            // This object is made after the dialog and so destroyed before it, also when
            // execDialog throws. The form gets its old parent back while the dialog still exists;
            // left inside, it would be deleted as the dialog's child. The connection is cut first,
            // so nothing calls finish on the form after this point.
            QObject::disconnect(finished);
            form->finish(); // a scripted dialog may end without finished(); only the first call acts
            layout->removeWidget(form);
            form->hide();
            form->setParent(home);
            form->dialog_ = nullptr;
        }
    } goHome{this, layout, home, finished};

    return MessageService::instance().execDialog(dialog, objectName(), windowTitle());
}

void ListForm::closeForm(bool accepted)
{
    // Shown on its own, the close event asks mayClose.
    if (!dialog_) {
        close();
        return;
    }
    // Asked here because done() ends the dialog without passing through ModalHost::closeEvent. A
    // refusal leaves the dialog open and its result unset.
    if (mayClose())
        dialog_->done(accepted ? QDialog::Accepted : QDialog::Rejected);
}

void ListForm::closeEvent(QCloseEvent* event)
{
    // Reached when the form is a window of its own or is closed by its host. In modal use the
    // dialog's own closeEvent asks the same question.
    if (!mayClose()) {
        event->ignore();
        return;
    }
    finish();
    QWidget::closeEvent(event);
}

void ListForm::finish()
{
    // Several ways of closing lead here, and GoHome calls it once more after the dialog has ended.
    // The flag is set before any work, so a nested call returns at once and showModel no longer
    // starts the timer.
    if (closed_)
        return;
    closed_ = true;
    const QString at = QString::fromLatin1(metaObject()->className()) + QStringLiteral(".FormClose");
    Timer_ButtonsEnabled->stop();
    // The order matters: the widths are read from the grid while it still has its model, then the
    // model is dropped, and the table is released last, when nothing reads it any more. Each step
    // has its own guard, so a failure in one does not keep the next from running.
    guarded([this] { saveWidths(); }, at);
    guarded([this] { detachTable(); }, at);
    guarded([this] { releaseTable(); }, at);
}

void ListForm::keyPressEvent(QKeyEvent* event)
{
    // Keys of the key preview were taken before they reached any control.
    QWidget::keyPressEvent(event);
}

void ListForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

// ---- set-up ---------------------------------------------------------------------

void ListForm::setCaption(const QString& caption)
{
    setWindowTitle(caption);
    Label_Header->setText(caption);
    if (dialog_)
        dialog_->setWindowTitle(caption);
}

void ListForm::setGridName(const QString& objectName)
{
    grid_->setObjectName(objectName);
}

void ListForm::setWidthFile(const QString& fileName)
{
    // To be set before the first table is shown, because showModel reads the file only once. An
    // empty name means that saveWidths writes nothing.
    widthFile_ = fileName;
}

void ListForm::setIndexFile(const QString& indexFile)
{
    // Part of the name that ensureIndex gives an index; while it is empty the table's name is used
    // instead.
    indexFile_ = indexFile;
}

namespace {

// Whether no two fields are one name in other cases. ASCII names are told
// apart by a hash of their small letters; a hash two share, or a name of
// other letters, is settled by the folded names.
bool distinctFields(const QList<ListColumn>& columns)
{
    // One hash per field, made from its small letters, so "Nazov" and "NAZOV" give the same
    // number. Sorting puts equal hashes side by side, and a list without equal neighbours is
    // proved distinct without building a folded string for each name.
    std::vector<quint64> hashes;
    hashes.reserve(columns.size());
    bool ascii = true;
    for (const ListColumn& lc : columns) {
        quint64 h = 14695981039346656037ULL;
        for (const QChar ch : lc.field) {
            char16_t u = ch.unicode();
            ascii = ascii && u < 0x80;
            if (u >= u'A' && u <= u'Z')
                u = char16_t(u + (u'a' - u'A'));
            h = (h ^ u) * 1099511628211ULL;
        }
        hashes.push_back(h);
    }
    std::sort(hashes.begin(), hashes.end());
    // Different hashes prove different names, but equal ones prove nothing, and the hash lowers
    // only A to Z. Both doubtful cases go on to the folded names.
    if (ascii && std::adjacent_find(hashes.begin(), hashes.end()) == hashes.end())
        return true;
    QSet<QString> folded;
    for (const ListColumn& lc : columns)
        folded.insert(db::foldedName(lc.field));
    // The set drops repeated names: three columns of which two fold to one name leave two entries,
    // and the answer is false.
    return folded.size() == columns.size();
}

} // namespace

void ListForm::setColumns(const QList<ListColumn>& columns)
{
    columns_ = columns;
    // Worked out once per list of columns, so that listColumns can take its quick path on every
    // call without comparing the names with each other.
    columnsDistinct_ = distinctFields(columns_);
    // A prepared grid takes the columns with its rows.
    if (model_ && !prepared_)
        applyColumns();
}

void ListForm::setOrders(const QList<ListOrder>& orders, int defaultOrder)
{
    orders_ = orders;
    indexMade_ = QList<bool>(orders.size(), false);
    // A number outside the list is pulled into it: 5 with three orders becomes 2, the last.
    // Without orders it is -1, which the attaching methods take as unsorted.
    defaultOrder_ = orders.isEmpty() ? -1 : qBound(0, defaultOrder, int(orders.size()) - 1);
    // The old number would point into another list now, so no order is current until chooseOrder
    // has succeeded.
    currentOrder_ = -1;
    sortMenu_->clear();
    const QString at = QString::fromLatin1(metaObject()->className()) + QStringLiteral(".MenuItem_TriedenieClick");
    for (int i = 0; i < orders_.size(); ++i) {
        QAction* a = sortMenu_->addAction(orders_[i].title);
        a->setObjectName(QStringLiteral("MenuItem_Triedit_") + (orders_[i].tag.isEmpty() ? QString::number(i) : orders_[i].tag));
        // The action keeps the order's position, not the order itself. That stays right because a
        // new list of orders clears this menu and fills it again.
        connect(a, &QAction::triggered, this, [this, i, at] { guarded([this, i] { chooseOrder(i); }, at); });
    }
    if (defaultOrder_ >= 0)
        chooseOrder(defaultOrder_);
}

void ListForm::setKeys(Keys keys)
{
    keys_ = keys;
    grid_->setEnterActivates(!keys.testFlag(KeyDoubleClickOnly));
}

void ListForm::setSelectionMode(bool on)
{
    selectionMode_ = on;
    Button_Vybrat->setVisible(on);
}

void ListForm::addRowButton(QAbstractButton* button)
{
    if (!button)
        return;
    rowButtons_.append(button);
    updateButtons();
}

void ListForm::setCommandKey(QAbstractButton* button, const QKeySequence& key)
{
    // The key is only noted, for showRowMenu to print beside the button's caption; no shortcut is
    // installed on the button here.
    if (button)
        buttonKeys_.insert(button, key);
}

void ListForm::setCommandKey(QAction* action, const QKeySequence& key)
{
    if (!action)
        return;
    // Shown in the menu, and working only while the menu has the keys: the
    // form's own key handler stays the one that acts on the key.
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut);
}

void ListForm::addKeyCommand(const char* objectName, const QString& caption, const QKeySequence& key,
                             std::function<bool()> enabled, std::function<void()> run)
{
    // Both functions are kept and run later, enabled each time the row menu opens and run when its
    // item is chosen, so whatever they capture must live as long as the form. An empty enabled
    // means the command is on.
    keyCommands_.append(KeyCommand{QLatin1String(objectName), caption, key, std::move(enabled), std::move(run)});
}

void ListForm::showRowMenu(const QPoint& globalPos)
{
    // The states as the timer and "Prispôsobiť" would show them now.
    updateButtons();
    // Raised by hand so that whatever is connected to the opening of "Prispôsobiť" sets its items
    // now; the same actions are lent to the row menu below.
    emit menu_->aboutToShow();
    // The actions made for the last opening belong to rowMenu_ and are deleted with this. Those
    // borrowed from menu_ have another owner and are merely taken out.
    rowMenu_->clear();
    const QString location = QString::fromLatin1(metaObject()->className()) + QStringLiteral(".PopupMenu_Riadok");
    auto add = [this](const QString& name, const QString& caption, const QKeySequence& key, bool enabled) {
        auto* a = new QAction(caption, rowMenu_);
        a->setObjectName(name);
        setCommandKey(a, key);
        a->setEnabled(enabled);
        rowMenu_->addAction(a);
        return a;
    };
    // The buttons of the row, in their order, as they stand.
    const bool standardKeys = keys_.testFlag(KeyAddEditDelete);
    for (int i = 0; i < buttonsRow_->count(); ++i) {
        auto* button = qobject_cast<QPushButton*>(buttonsRow_->itemAt(i)->widget());
        // Layout items that hold no push button are passed over, and so are hidden buttons, such
        // as Button_Vybrat outside selection mode.
        if (!button || button->isHidden())
            continue;
        // A key noted by setCommandKey goes before the standard letter, so a form can show another
        // key for a standard button.
        QKeySequence key = buttonKeys_.value(button);
        if (key.isEmpty() && standardKeys) {
            if (button == BitBtn_Pridat)
                key = QKeySequence(Qt::Key_P);
            else if (button == BitBtn_Edit)
                key = QKeySequence(Qt::Key_E);
            else if (button == BitBtn_Vymazat)
                key = QKeySequence(Qt::Key_Delete);
        }
        // Return is printed for picking when Enter really picks: the grid activates a row by Enter
        // unless KeyDoubleClickOnly is set, and onActivated picks only with KeyEnterPicks.
        if (button == Button_Vybrat && keys_.testFlag(KeyEnterPicks) && !keys_.testFlag(KeyDoubleClickOnly))
            key = QKeySequence(Qt::Key_Return);
        QAction* a = add(QStringLiteral("Menu_") + button->objectName(), button->text(), key, button->isEnabled());
        // The button may be deleted or disabled while the menu is open, hence the QPointer and the
        // second look at isEnabled. Going through click() runs the same guarded handler as the
        // button itself.
        connect(a, &QAction::triggered, this, [button = QPointer<QPushButton>(button)] {
            if (button && button->isEnabled())
                button->click();
        });
    }
    for (const KeyCommand& c : keyCommands_) {
        bool enabled = false;
        // A command whose enabled function throws is shown switched off, and the menu still opens
        // with its other items.
        if (!guarded([&] { enabled = !c.enabled || c.enabled(); }, location))
            enabled = false;
        QAction* a = add(c.objectName, c.caption, c.key, enabled);
        // run is copied into the connection because c refers to an entry of keyCommands_, and the
        // item may be chosen after that list has changed.
        connect(a, &QAction::triggered, this, [this, run = c.run, location] { guarded(run, location); });
    }
    // Then what "Prispôsobiť" offers.
    rowMenu_->addSeparator();
    // The very actions of menu_, not copies, so their states and handlers are the same in both
    // menus.
    for (QAction* a : menu_->actions())
        rowMenu_->addAction(a);
    rowMenu_->popup(globalPos);
}

void ListForm::addPrintButton(const QStringList& args)
{
    tlacParametre_ = args;
    SpeedButton_Tlac = new QPushButton(QStringLiteral("Tlač"), Panel_Buttons);
    SpeedButton_Tlac->setObjectName(QStringLiteral("SpeedButton_Tlac"));
    SpeedButton_Tlac->setAutoDefault(false);
    SpeedButton_Tlac->setFocusPolicy(Qt::TabFocus);
    // Off until setTlacoveZostavy supplies a function; the two calls may come in either order,
    // since each looks at what the other has left.
    SpeedButton_Tlac->setEnabled(bool(tlacoveZostavy_));
    buttonsRow_->addWidget(SpeedButton_Tlac);
    connect(SpeedButton_Tlac, &QPushButton::clicked, this, [this] {
        guarded(
            [this] {
                // Asked again at the click, because calling an empty std::function would throw.
                if (tlacoveZostavy_)
                    tlacoveZostavy_(this, tlacParametre_);
            },
            QString::fromLatin1(metaObject()->className()) + QStringLiteral(".SpeedButton_TlacClick"));
    });
}

void ListForm::setTlacoveZostavy(TlacoveZostavy open)
{
    tlacoveZostavy_ = std::move(open);
    if (SpeedButton_Tlac)
        SpeedButton_Tlac->setEnabled(bool(tlacoveZostavy_));
}

bool ListForm::guarded(const std::function<void()>& body, const QString& location)
{
    return guardHandler(this, body, location);
}

// ---- the work table ---------------------------------------------------------------

void ListForm::attachTable(db::Connection& connection, const QString& tableName)
{
    // An old model goes first. detachTable also notes the column widths, which showModel gives to
    // the next table with the same number of columns.
    if (model_)
        detachTable();
    // An order already chosen survives a change of table; the default counts only while none is
    // current.
    const int order = currentOrder_ >= 0 ? currentOrder_ : defaultOrder_;
    // Set before the model is made: its constructor may call back into ensureIndexOf, which needs
    // the connection, the table's name and fresh index flags. At that moment model_ is still null.
    connection_ = &connection;
    tableName_ = tableName;
    indexMade_ = QList<bool>(orders_.size(), false);
    try {
        // The rows are sorted as they are read and searched in that order;
        // an order's index is made when a query first walks that order.
        model_ = new WorkTableModel(connection, tableName, order >= 0 ? orders_[order].terms : QList<OrderTerm>(),
                                    [this](const QList<OrderTerm>& terms) { ensureIndexOf(terms); }, this);
    } catch (...) {
        // The form is left without a model here, so it must not keep a connection that ensureIndex
        // could go on using.
        connection_ = nullptr;
        throw;
    }
    showModel(order);
}

void ListForm::prepareHeldRows(db::Connection& connection, const QString& tableName,
                               const QList<WorkTableModel::HeldColumn>& columns)
{
    if (model_)
        detachTable();
    const int order = currentOrder_ >= 0 ? currentOrder_ : defaultOrder_;
    std::unique_ptr<WorkTableModel> held = WorkTableModel::ofHeldRows(
        connection, tableName, columns, {}, order >= 0 ? orders_[order].terms : QList<OrderTerm>(), this);
    // No model could be made for these columns: the form stays without a table, and a later
    // attachHeldRows takes its longer path.
    if (!held)
        return;
    connection_ = &connection;
    tableName_ = tableName;
    indexMade_ = QList<bool>(orders_.size(), false);
    model_ = held.release();
    applyTitles();
    QHeaderView* header = grid_->horizontalHeader();
    // isHidden tells the header's own setting even while the form is not on the screen, where
    // isVisible would be false and the header would stay hidden afterwards.
    const bool headerShown = !header->isHidden();
    header->hide();
    grid_->setModel(model_);
    applySections();
    header->setVisible(headerShown);
    grid_->layOutHeaders();
    // From here until the rows arrive, setColumns leaves the grid alone. The field list and the
    // layout are kept so that attachHeldRows can tell whether this grid fits its rows and
    // showModel whether the titles and widths still hold.
    prepared_ = true;
    preparedColumns_ = columns;
    preparedLayout_ = columns_;
    updateButtons();
}

bool ListForm::attachHeldRows(db::Connection& connection, const QString& tableName,
                              const QList<WorkTableModel::HeldColumn>& columns, QVector<QVector<QVariant>> rows)
{
    const int order = currentOrder_ >= 0 ? currentOrder_ : defaultOrder_;
    const QList<OrderTerm> terms = order >= 0 ? orders_[order].terms : QList<OrderTerm>();
    // The grid prepared for these columns: the model in it takes the rows.
    if (prepared_ && model_ && connection_ == &connection && tableName_ == tableName && preparedColumns_ == columns) {
        prepared_ = false;
        // The rows are moved away here whatever the outcome. When the model refuses them the form
        // ends up without a model, and false tells the caller that nothing is attached.
        if (!model_->setHeldRows(std::move(rows), terms)) {
            detachTable();
            return false;
        }
        indexMade_ = QList<bool>(orders_.size(), false);
        showModel(order, true);
        return true;
    }
    if (model_)
        detachTable();
    std::unique_ptr<WorkTableModel> held = WorkTableModel::ofHeldRows(
        connection, tableName, columns, std::move(rows), order >= 0 ? orders_[order].terms : QList<OrderTerm>(), this);
    // The old model has been detached by now, so false here also means a form without a table.
    if (!held)
        return false;
    connection_ = &connection;
    tableName_ = tableName;
    indexMade_ = QList<bool>(orders_.size(), false);
    model_ = held.release();
    showModel(order);
    return true;
}

bool ListForm::withTable()
{
    // Before anything that works on the real table, held rows are exchanged for it through
    // tableNeeded. model_ may be another object afterwards, so a caller has to read it again and
    // keep no model index across this call.
    if (model_ && model_->holdsRows()) {
        // Attaching the table empties the search and filter edits; the
        // operation that asked goes on with what they hold.
        const QString searched = Edit_Hladanie->text();
        const QString filtered = Edit_Filter->text();
        tableNeeded();
        // With the signals blocked, putting the texts back starts neither a search nor a filter;
        // the calling operation does that itself, once.
        const QSignalBlocker quietSearch(Edit_Hladanie);
        const QSignalBlocker quietFilter(Edit_Filter);
        Edit_Hladanie->setText(searched);
        Edit_Filter->setText(filtered);
    }
    // False means that the rows are still held and the caller has to give up. Without a model the
    // answer is true, which is why the callers test model_ themselves.
    return !model_ || !model_->holdsRows();
}

namespace {

// The same titles, alignments and widths: only the hidden columns may differ.
bool sameLayout(const QList<ListColumn>& a, const QList<ListColumn>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].field != b[i].field || a[i].title != b[i].title || a[i].alignment != b[i].alignment
            || a[i].width != b[i].width || a[i].titleChars != b[i].titleChars)
            return false;
    return true;
}

} // namespace

void ListForm::showModel(int order, bool inGrid)
{
    // The model prepared in the grid keeps the titles and widths it was
    // given, unless the form's columns have other ones by now.
    const bool laidOut = inGrid && sameLayout(columns_, preparedLayout_);
    // The titles named and the columns hidden before the title row's height
    // is worked out: the header then measures only the titles it shows.
    if (!laidOut)
        applyTitles();
    QHeaderView* header = grid_->horizontalHeader();
    const bool headerShown = !header->isHidden();
    header->hide();
    {
        // Bound to the inner block, so the header comes back and is laid out once, after the
        // model, the widths and the hidden columns are in place, and also when one of those steps
        // throws.
        const auto showHeader = qScopeGuard([this, header, headerShown] {
            header->setVisible(headerShown);
            grid_->layOutHeaders();
        });
        if (!inGrid)
            grid_->setModel(model_);
        if (laidOut)
            applyHidden();
        else
            applySections();
        // The file is read for the first table shown. Later ones take the widths detachTable kept,
        // which hold what the user has dragged since; with another number of columns they would
        // land on the wrong ones and are left out.
        if (!widthsRead_) {
            widthsRead_ = true;
            readColumnWidths(grid_, widthFile_);
        } else if (keptWidths_.size() == model_->columnCount()) {
            for (int c = 0; c < keptWidths_.size(); ++c) {
                // A hidden column gets the width noted for later; setting its size now would not
                // last until it is shown.
                if (grid_->isColumnHidden(c))
                    grid_->setDesignWidth(c, keptWidths_[c]);
                else if (keptWidths_[c] > 0)
                    grid_->setColumnWidth(c, keptWidths_[c]);
            }
        }
    }
    // Also needed when the model already has these terms: it marks the sorted titles, sets the
    // labels and the length limits and empties both edits.
    if (order >= 0)
        chooseOrder(order);
    // A current row that survived is kept. Otherwise the form starts at its first row or, with
    // startsAtLastRow_, at the last; with no rows setCurrentRow does nothing.
    if (currentRow() < 0)
        setCurrentRow(startsAtLastRow_ ? model_->rowCount() - 1 : 0);
    updateButtons();
    if (!closed_)
        Timer_ButtonsEnabled->start();
}

QVector<const ListColumn*> ListForm::listColumns() const
{
    // The form's columns named as the model's, one to one: each is its own.
    QVector<const ListColumn*> same(model_->columnCount(), nullptr);
    bool oneToOne = columnsDistinct_ && columns_.size() == same.size();
    for (int c = 0; oneToOne && c < same.size(); ++c) {
        // A single mismatch, in spelling or in order, ends the quick path, and the half-filled
        // list is given up for the search by name.
        oneToOne = columns_[c].field == model_->fieldName(c);
        same[c] = &columns_[c];
    }
    if (oneToOne)
        return same;
    // By the field's name in any case; the first of a name counts.
    QHash<QString, const ListColumn*> named;
    named.reserve(columns_.size());
    for (const ListColumn& lc : columns_)
        if (const QString key = db::foldedName(lc.field); !named.contains(key))
            named.insert(key, &lc);
    QVector<const ListColumn*> of(model_->columnCount(), nullptr);
    for (int c = 0; c < of.size(); ++c)
        of[c] = named.value(db::foldedName(model_->fieldName(c)), nullptr);
    return of;
}

void ListForm::applyColumns()
{
    if (!model_)
        return;
    applyTitles();
    applySections();
}

void ListForm::applyTitles()
{
    const QVector<const ListColumn*> columns = listColumns();
    for (int c = 0; c < columns.size(); ++c) {
        const ListColumn* column = columns[c];
        const QString field = model_->fieldName(c);
        // A field the form does not name, or names without a title, is headed by its field name.
        model_->setHeaderData(c, Qt::Horizontal, column && !column->title.isEmpty() ? column->title : field,
                              Qt::DisplayRole);
        // An alignment of zero is not passed on, so the default of the column's kind stays.
        if (column && column->alignment)
            model_->setColumnAlignment(c, column->alignment);
    }
}

void ListForm::applySections()
{
    const QFont font = grid_->horizontalHeader()->font();
    const QVector<const ListColumn*> columns = listColumns();
    for (int c = 0; c < columns.size(); ++c) {
        const ListColumn* column = columns[c];
        int width = column && column->width > 0 ? column->width : 0;
        // Without a width of its own a column gets one and a half times its title's advance, but
        // at least 30: an advance of 60 gives 90, and one of 15 gives 22 and so 30. titleChars
        // pads a short title with blanks to that many characters before it is measured.
        if (width <= 0) {
            const QString title = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            const int chars = column ? column->titleChars : 0;
            const int advance = titleAdvance(font, chars > 0 ? title.leftJustified(chars) : title);
            width = qMax(30, advance + advance / 2);
        }
        // A hidden column keeps the width for when it is shown.
        grid_->setColumnWidth(c, width);
        // Noted separately because the grid reports a width of 0 for a hidden column; detachTable
        // reads this value for those.
        grid_->setDesignWidth(c, width);
        // Columns the form does not name are not shown.
        grid_->setColumnHidden(c, column ? column->hidden : !columns_.isEmpty());
    }
}

void ListForm::applyHidden()
{
    // Only the columns that change are touched: the header works each one
    // out anew even when it stays as it is.
    const QVector<const ListColumn*> columns = listColumns();
    for (int c = 0; c < columns.size(); ++c)
        if (const bool hide = columns[c] ? columns[c]->hidden : !columns_.isEmpty(); grid_->isColumnHidden(c) != hide)
            grid_->setColumnHidden(c, hide);
}

void ListForm::detachTable()
{
    if (!model_)
        return;
    // The widths have to be taken while the grid still has its model; without one there are no
    // columns to ask.
    keptWidths_.clear();
    for (int c = 0; c < model_->columnCount(); ++c)
        keptWidths_ << (grid_->isColumnHidden(c) ? grid_->designWidth(c) : grid_->columnWidth(c));
    WorkTableModel* model = model_;
    // Cleared before the grid is emptied, so a handler called in between finds no model instead of
    // one about to be deleted. The model is deleted last, when the view no longer refers to it.
    model_ = nullptr;
    prepared_ = false;
    connection_ = nullptr;
    grid_->setModel(nullptr);
    delete model;
    indexMade_ = QList<bool>(orders_.size(), false);
    updateButtons();
}

void ListForm::saveWidths()
{
    // Until a table has been shown, the widths in the file have not been read, and writing now
    // would replace them with nothing the user has set.
    if (widthFile_.isEmpty() || !widthsRead_)
        return;
    // With a table attached the grid itself has the current widths; after a detach the kept ones
    // are written, under the sections col0, col1 and so on.
    if (model_) {
        writeColumnWidths(grid_, widthFile_);
        return;
    }
    if (keptWidths_.isEmpty())
        return;
    const QString path = platform::programPath(QStringLiteral("INI/") + widthFile_);
    // Only the next opening's widths: a file that cannot be written is
    // skipped without a word.
    try {
        platform::makeFolders(QFileInfo(path).absolutePath());
        ini::IniFile file(path);
        file.beginBatch();
        for (int c = 0; c < keptWidths_.size(); ++c)
            file.writeInteger(QStringLiteral("col") + QString::number(c), QStringLiteral("Value"), keptWidths_[c]);
        file.commit();
    } catch (const std::exception&) {
    }
}

void ListForm::refreshTable(const QVariant& idToShow)
{
    if (!model_ || !withTable())
        return;
    // Both are noted before the rows are read again. The row to show is the one with the wanted
    // ID, else the one that was current, else the one now at the old place in the list.
    const qint64 rowid = currentRowId();
    const int row = currentRow();
    model_->select();
    int target = -1;
    if (idToShow.isValid() && !idToShow.isNull() && model_->fieldIndex(QStringLiteral("ID")) >= 0)
        target = model_->locateValue(QStringLiteral("ID"), idToShow);
    if (target >= 0)
        setCurrentRow(target);
    else
        showRowId(rowid, row);
    updateButtons();
}

ListForm::Position ListForm::positionAfterDelete(const QString& idField) const
{
    Position position;
    position.order = currentOrder_;
    const int row = currentRow();
    const int rows = model_ ? model_->rowCount() : 0;
    // The id stays invalid, and restorePosition then does not look for a row.
    if (row < 0 || rows <= 1)
        return position; // the only row: nothing to show afterwards
    // The row below, or above when the last one goes: of five rows, deleting row 2 leads to row 3
    // and deleting row 4 to row 3.
    const int next = row + 1 < rows ? row + 1 : row - 1;
    position.id = model_->value(next, idField);
    return position;
}

bool ListForm::deleteCurrentRow(const std::function<bool()>& isUsed, const std::function<void()>& remove,
                                const QString& idField)
{
    if (!hasRows())
        return false;
    const FormTexts& texts = formTexts();
    if (MessageService::instance().question(this, QGuiApplication::applicationDisplayName(),
                                            texts.confirmationText(5), {Answer::Yes, Answer::No})
        != Answer::Yes)
        return false;
    // Asked after the user has agreed, so a costly check is not run for nothing. A record in use
    // is reported, and nothing is deleted.
    if (isUsed && isUsed()) {
        texts.showErrorBox(this, texts.confirmationText(11) + QLatin1Char(' ') + texts.errorText(27),
                           QStringLiteral("027"));
        return false;
    }
    // The neighbour's id has to be read before the deletion and the new load, after which the row
    // numbers no longer fit. An exception from remove leaves this method before the load, and the
    // list stays as it is.
    const Position position = positionAfterDelete(idField);
    remove();
    fullLoad();
    restorePosition(position, idField);
    return true;
}

void ListForm::restorePosition(const Position& position, const QString& idField)
{
    // The order comes first, because fullLoad may have left another one and choosing an order
    // empties the filter that could hide the wanted row.
    if (position.order >= 0 && position.order < orders_.size() && position.order != currentOrder_)
        chooseOrder(position.order);
    if (model_ && position.id.isValid() && !position.id.isNull())
        locate(idField, position.id);
    updateButtons();
}

// ---- rows ---------------------------------------------------------------------

bool ListForm::hasRows() const
{
    return model_ && model_->rowCount() > 0;
}

int ListForm::currentRow() const
{
    if (!model_ || model_->rowCount() == 0)
        return -1;
    // An empty table is answered above, so a row returned here comes from a model that has rows;
    // -1 stands for no current row throughout this class.
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

qint64 ListForm::currentRowId() const
{
    const int row = currentRow();
    // A row id of -1 means none; showRowId reads it that way and uses its fallback row.
    return row < 0 ? -1 : model_->rowIdAt(row);
}

QVariant ListForm::currentValue(const QString& field) const
{
    const int row = currentRow();
    return row < 0 ? QVariant() : model_->value(row, field);
}

bool ListForm::locate(const QString& field, const QVariant& value)
{
    if (!model_)
        return false;
    const int row = model_->locateValue(field, value);
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}

bool ListForm::showRow(int row)
{
    if (!model_ || row < 0 || row >= model_->rowCount())
        return false;
    setCurrentRow(row);
    return true;
}

void ListForm::setCurrentRow(int row)
{
    if (!model_ || row < 0 || row >= model_->rowCount())
        return;
    // The current column is kept while the row changes. If it is hidden, the first visible one is
    // taken; the loop stops at the last column at the latest, so the index stays within the table.
    int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0;
    if (grid_->isColumnHidden(column)) {
        column = 0;
        while (column < model_->columnCount() - 1 && grid_->isColumnHidden(column))
            ++column;
    }
    const QModelIndex index = model_->index(row, column);
    // A row off the screen scrolls every row shown: the viewport is then
    // painted afresh once, instead of region by region as the current row,
    // the selection and the scroll position change.
    QWidget* const viewport = grid_->viewport();
    const int top = grid_->rowViewportPosition(row);
    // Only when updates are on now: a caller that switched them off must not find them on again
    // afterwards. A row above the top edge, or not fully above the bottom one, counts as a jump.
    const bool jump = viewport->updatesEnabled() && (top < 0 || top + grid_->rowHeight(row) > viewport->height());
    if (jump)
        viewport->setUpdatesEnabled(false);
    const auto repaint = qScopeGuard([viewport, jump] {
        if (jump)
            viewport->setUpdatesEnabled(true); // schedules the repaint of the whole viewport
    });
    // The grid draws its current row as selected: a selection is only
    // cleared (one a click left), never made.
    QItemSelectionModel* const selection = grid_->selectionModel();
    selection->setCurrentIndex(index, selection->hasSelection() ? QItemSelectionModel::Clear : QItemSelectionModel::NoUpdate);
    grid_->scrollTo(index);
}

void ListForm::showRowId(qint64 rowid, int fallbackRow)
{
    if (!model_ || model_->rowCount() == 0)
        return;
    // When the row is gone, or filtered out, the fallback is brought into range: row 12 in a list
    // of ten rows becomes row 9, the last.
    int row = rowid >= 0 ? model_->rowOfRowId(rowid) : -1;
    if (row < 0)
        row = qBound(0, fallbackRow, model_->rowCount() - 1);
    setCurrentRow(row);
}

// ---- orders, search, filter ---------------------------------------------------------

int ListForm::orderOfColumn(int column) const
{
    // A negative column marks an order that belongs to no title. When two orders name one column,
    // a click on its title takes the first.
    for (int i = 0; i < orders_.size(); ++i)
        if (orders_[i].column >= 0 && orders_[i].column == column)
            return i;
    return -1;
}

void ListForm::ensureIndex(int order)
{
    // The flag saves the look into the database on later calls. Held rows need no index, since no
    // query walks them.
    if (!connection_ || order < 0 || order >= orders_.size() || indexMade_.value(order)
        || (model_ && model_->holdsRows()))
        return;
    const ListOrder& o = orders_[order];
    if (!o.terms.isEmpty()) {
        const QString file = indexFile_.isEmpty() ? tableName_ : indexFile_;
        const QString tag = o.tag.isEmpty() ? QString::number(order) : o.tag;
        // An index the form made itself under that name is taken as it is.
        db::Query exists(*connection_, QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE type = 'index'"
                                                      " AND name = ? AND tbl_name = ?"));
        // The look-up uses indexName with the same file and tag that createIndex gets; if the two
        // disagreed, an index already made would not be found.
        exists.bindAll(QVariantList{indexName(file, tag), tableName_});
        if (!exists.next())
            createIndex(*connection_, tableName_, file, tag, o.terms);
    }
    // Set also for an order without terms and for an index found ready, so neither is looked at
    // again until another table is attached.
    indexMade_[order] = true;
}

void ListForm::ensureIndexOf(const QList<OrderTerm>& terms)
{
    // The model knows its terms but not the form's numbering. Terms that match no order get no
    // index.
    for (int i = 0; i < orders_.size(); ++i)
        if (orders_[i].terms == terms) {
            ensureIndex(i);
            return;
        }
}

void ListForm::chooseOrder(int order)
{
    if (order < 0 || order >= orders_.size())
        return;
    // Held rows already sorted by these terms need no table; only a different order calls for it,
    // and if it cannot be had the old order stays.
    if (model_ && model_->holdsRows() && orders_[order].terms != model_->order() && !withTable())
        return;
    const ListOrder& o = orders_[order];
    // An order over a column the table lacks fails before anything changes.
    if (model_ && !model_->holdsRows())
        for (const OrderTerm& t : o.terms)
            if (model_->fieldIndex(t.column) < 0)
                throw db::Error(SQLITE_ERROR, QStringLiteral("Field '%1' not found").arg(t.column), tableName_);
    // The old filter goes first, so the rows are read once in the new order.
    Edit_Filter->clear();
    if (model_)
        model_->setOrder(o.terms); // the current row stays current
    // Set after the model has taken the order, so a failure in setOrder leaves the number of the
    // old one.
    currentOrder_ = order;
    QStringList fields = o.marks;
    // Without marks of its own an order marks the columns it sorts by.
    if (fields.isEmpty())
        for (const OrderTerm& t : o.terms)
            fields << t.column;
    grid_->setSortedFields(fields);
    setLabels();
    if (!Panel_Hladanie->isHidden())
        Edit_Hladanie->setFocus();
    else if (!Panel_Filter->isHidden())
        Edit_Filter->setFocus();
    else
        grid_->setFocus();
    // Emptied before the limits are set, since setMaxLength would otherwise cut a longer text
    // short.
    Edit_Hladanie->clear();
    Edit_Filter->clear();
    const int length = o.maxLength > 0 ? o.maxLength : kUnlimitedLength;
    Edit_Hladanie->setMaxLength(length);
    Edit_Filter->setMaxLength(length);
    if (model_ && grid_->currentIndex().isValid())
        grid_->scrollTo(grid_->currentIndex());
    updateButtons();
}

void ListForm::setLabels()
{
    const QString title = currentOrder_ >= 0 ? orders_[currentOrder_].title : QString();
    Label_Hladanie->setText(QStringLiteral("Hľadanie podľa \"%1\":").arg(title));
    Label_Filter->setText(QStringLiteral("Filter podľa \"%1\":").arg(title));
}

void ListForm::onTitleClicked(int column)
{
    // A title without an order answers -1, and the click does nothing.
    const int order = orderOfColumn(column);
    if (order >= 0)
        chooseOrder(order);
}

void ListForm::showSearch()
{
    hideFilter();
    Panel_Hladanie->show();
    Edit_Hladanie->setFocus();
}

void ListForm::showFilter()
{
    Panel_Hladanie->hide();
    Edit_Filter->clear();
    Panel_Filter->show();
    Edit_Filter->setFocus();
}

void ListForm::hideSearch()
{
    Panel_Hladanie->hide();
    grid_->setFocus();
}

void ListForm::hideFilter()
{
    // Clearing raises textChanged only if there was text. The call below also covers an edit that
    // was already empty while the model still had a filter, and returns at once when there is
    // none.
    Edit_Filter->clear(); // filtering off
    applyFilter(QString());
    Panel_Filter->hide();
    grid_->setFocus();
}

bool ListForm::search(const QString& text)
{
    // An empty text leaves the current row alone. The order is tested before withTable, so that a
    // search which cannot run does not have the table fetched.
    if (!model_ || text.isEmpty() || currentOrder_ < 0 || orders_[currentOrder_].terms.isEmpty() || !withTable())
        return false;
    const int row = searchRow(text);
    if (row < 0)
        return false; // the current row stays
    setCurrentRow(row);
    return true;
}

int ListForm::searchRow(const QString& text) const
{
    // Looks in the first column of the current order, the one the rows are sorted by. The caller
    // must have made sure that there is an order with at least one term.
    return model_->locatePrefix(orders_[currentOrder_].terms.first().column, text);
}

db::Condition ListForm::filterCondition(const QString& text) const
{
    // Needs a current order with at least one term, which applyFilter checks first; an empty terms
    // list would make first() invalid.
    const ListOrder& o = orders_[currentOrder_];
    db::Condition condition;
    if (o.upperFilter)
        condition.startsWithUpper(o.terms.first().column, text);
    else
        condition.startsWith(o.terms.first().column, text, false);
    return condition;
}

void ListForm::applyFilter(const QString& text)
{
    if (!model_)
        return;
    db::Condition condition;
    if (!text.isEmpty() && currentOrder_ >= 0 && !orders_[currentOrder_].terms.isEmpty())
        condition = filterCondition(text);
    // No filter wanted and none set: returning here spares the new reading of the rows and keeps
    // held rows from being exchanged for the table.
    if (condition.isEmpty() && model_->filter().isEmpty())
        return;
    if (!withTable())
        return;
    // The current row stays current if it passes the new filter; otherwise the first row is taken.
    const qint64 rowid = currentRowId();
    model_->setFilter(condition);
    showRowId(rowid, 0);
    updateButtons();
}

// ---- buttons, activation, picking -------------------------------------------------------

void ListForm::onTimer()
{
    // Stopped while the work runs, so that it cannot fire again during an error box that is still
    // open and stack up more of them.
    Timer_ButtonsEnabled->stop();
    const bool ok = guarded([this] { updateButtons(); },
                            QString::fromLatin1(metaObject()->className()) + QStringLiteral(".Timer_ButtonsEnabledTimer"));
    // After a failure the box was shown once; the next load starts the timer again.
    if (ok && !closed_)
        Timer_ButtonsEnabled->start();
}

void ListForm::updateButtons()
{
    const bool rows = hasRows();
    // rowButtonsEnabled is asked only when there are rows, so it can count on a model that has
    // some.
    const bool rowButtons = rows && rowButtonsEnabled();
    // The add button is switched on here but not off: without rows it keeps the state it was given
    // elsewhere.
    if (rows)
        BitBtn_Pridat->setEnabled(true);
    BitBtn_Edit->setEnabled(rowButtons);
    BitBtn_Vymazat->setEnabled(rowButtons);
    Button_Vybrat->setEnabled(rowButtons);
    // The list holds QPointers, so a button deleted since it was added reads as null and is passed
    // over.
    for (const QPointer<QAbstractButton>& b : rowButtons_)
        if (b)
            b->setEnabled(rowButtons);
    buttonsUpdated();
}

void ListForm::onActivated(int row)
{
    if (row < 0 || !hasRows())
        return;
    // In selection mode a double click or Enter either picks or does nothing; it does not fall
    // through to editing.
    if (selectionMode_) {
        if (keys_.testFlag(KeyEnterPicks) && Button_Vybrat->isEnabled())
            pick();
        return;
    }
    if (keys_.testFlag(KeyEnterEdits) && BitBtn_Edit->isEnabled())
        BitBtn_Edit->click();
}

void ListForm::pick()
{
    // Having rows is not enough: without a current one vybrat would have nothing to take.
    if (!hasRows() || currentRow() < 0)
        return;
    vybrat(); // a failure leaves the form open
    closeForm(true);
    emit picked();
}

} // namespace ui
