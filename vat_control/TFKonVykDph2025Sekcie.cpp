// The ten section grids of the control statement: each over its work table
// in the order of the section's key field, its rows edited in place through
// the model's edit buffer and checked before they are written.
#include "TFKonVykDph2025.h"

#include "SekcieKvDph.h"

#include "DataModule_Ads.h"
#include "ErrorMsg.h"
#include "FormTexts.h"
#include "WorkTableModel.h"
#include "WorkTableU.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

const QColor kMint(192, 220, 192);

// A cell as the bookkeeper edits it: the stored value as plain text.
QString textBunky(const QVariant& v)
{
    // An empty cell and a null one both read as empty text, so opening and closing the editor on
    // either counts as no change in setModelData.
    if (!v.isValid() || v.isNull())
        return {};
    // The same text fills the editor and is compared when it closes, so the way a number is
    // formatted does not pass for an edit.
    if (v.typeId() == QMetaType::Double)
        return worktable::numberText(v.toDouble());
    return v.toString();
}

// Every cell on mint green; the editor is a plain line, so that a rate
// typed with a point or a letter reaches the row check as typed.
class SekciaDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class picks its editor by the type of the value, for a double a spin box that would
    // refuse letters. The parent passed in owns the line edit.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* e = qobject_cast<QLineEdit*>(editor))
            e->setText(textBunky(index.data(Qt::EditRole)));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* e = qobject_cast<QLineEdit*>(editor);
        // A cell left as it was does not put its row in edit.
        if (!e || e->text() == textBunky(index.data(Qt::EditRole)))
            return;
        // The value goes to the model as text even for a number column; ulozenaHodnota turns it
        // into a number only when the row is checked.
        model->setData(index, e->text(), Qt::EditRole);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base fills the option first, the brush included, so the mint brush has to be set
        // after it or it would be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = kMint;
    }
};

// A typed number goes into its number column as a number.
QVariant ulozenaHodnota(const WorkColumn* column, const QVariant& v)
{
    // Only text bound for a float or integer column is converted; other values and unknown columns
    // pass through unchanged.
    if (!column || v.typeId() != QMetaType::QString || (column->type != ftFloat && column->type != ftInteger))
        return v;
    // Blank text in a number column becomes an empty value, not zero.
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        return v;
    // In an integer column "5.0" is stored as the integer 5, but "5.5" stays a double, so the
    // fraction is not cut off silently.
    if (column->type == ftInteger && d == static_cast<double>(static_cast<qint64>(d)))
        return static_cast<qint64>(d);
    return d;
}

} // namespace

void TFKonVykDph2025::nastavitGrid(QTableView* grid)
{
    grid->horizontalHeader()->setSectionsMovable(false);
    grid->verticalHeader()->hide();
    grid->setFrameShape(QFrame::NoFrame);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // setItemDelegate does not take ownership, so the grid is made the delegate's parent.
    grid->setItemDelegate(new SekciaDelegate(grid));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid takes the focus before the menu opens, so that gridSFokusom finds the grid that was
    // clicked. The position arrives in viewport coordinates, hence the mapping through the
    // viewport.
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& pos) {
        grid->setFocus(Qt::PopupFocusReason);
        PopupMenu1->popup(grid->viewport()->mapToGlobal(pos));
    });
    grid->installEventFilter(this);
}

QString TFKonVykDph2025::kodGridu(const QObject* o) const
{
    for (auto it = gridy_.cbegin(); it != gridy_.cend(); ++it)
        if (it.value() == o)
            return it.key();
    return {};
}

QTableView* TFKonVykDph2025::gridSFokusom() const
{
    // This is the form's own focusWidget, the child that last took the focus within the window, so
    // a grid is still found while a menu holds the keyboard.
    const QWidget* f = focusWidget();
    if (!f)
        return nullptr;
    // An open cell editor is a descendant of its grid, so typing in a cell counts as being in that
    // grid.
    for (QTableView* g : std::as_const(gridy_))
        if (g == f || g->isAncestorOf(f))
            return g;
    return nullptr;
}

void TFKonVykDph2025::odpojitGridy()
{
    for (auto it = gridy_.cbegin(); it != gridy_.cend(); ++it) {
        QTableView* g = it.value();
        if (!g->model() || g->model() != modely_.value(it.key()))
            continue;
        // setModel makes a new selection model and leaves the old one alive, so the old one is
        // remembered before the call and deleted after it.
        QItemSelectionModel* stary = g->selectionModel();
        g->setModel(nullptr);
        delete stary;
    }
    // The models go only after the grids have let go of them.
    qDeleteAll(modely_);
    modely_.clear();
    zmeneny_.clear();
}

void TFKonVykDph2025::pripojitGridy()
{
    // Detaching first makes the method repeatable: a second call replaces the models instead of
    // adding to them.
    odpojitGridy();
    if (!sekcie_)
        return;
    db::Connection& conn = TDM_AdsConn::instance().getAdsConnection();
    for (const QString& kod : kvdph::kodySekcii()) {
        // A section without a table gets no model, which is why the other methods test
        // modely_.value for null.
        WorkTable* t = sekcie_->tabulka(kod);
        if (!t)
            continue;
        auto* m = new ui::WorkTableModel(conn, t->tableName(), this);
        m->setObjectName(QStringLiteral("DS_TbTable") + kod);
        // The rows in the order of the key field, then as they were entered.
        m->setOrder({ui::OrderTerm{kvdph::klucSekcie(kod)}});
        m->setDisplayFormats(t->displayFormats());
        m->setEditingEnabled(true);
        ui::WorkTableModel::EditHooks hooks;
        hooks.beforePost = [this, kod] { return kontrolaRiadku(kod); };
        m->setEditHooks(std::move(hooks));
        modely_.insert(kod, m);
        // The flag tells a row the user has changed from one only opened. A change of edit state
        // clears it and a data change during an edit sets it, so an insert with the flag still
        // false is an untouched new row.
        zmeneny_.insert(kod, false);
        connect(m, &ui::WorkTableModel::editStateChanged, this, [this, kod] { zmeneny_[kod] = false; });
        connect(m, &QAbstractItemModel::dataChanged, this, [this, kod, m] {
            if (m->isEditing())
                zmeneny_[kod] = true;
        });

        QTableView* g = gridy_.value(kod);
        QItemSelectionModel* stary = g->selectionModel();
        g->setModel(m);
        delete stary;
        setColumns(kod);
        // The connection belongs to the selection model that setModel has just made, so it must
        // follow setModel and is gone with that object at the next detach.
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, kod](const QModelIndex& current, const QModelIndex& previous) {
                    riadokOpusteny(kod, current.row(), previous.row());
                });
        // With no row in edit yet, riadokOpusteny ignores this first move.
        if (m->rowCount() > 0)
            g->setCurrentIndex(m->index(0, 0));
    }
}

void TFKonVykDph2025::setColumns(const QString& kod)
{
    QTableView* g = gridy_.value(kod);
    ui::WorkTableModel* m = modely_.value(kod);
    if (!g || !m)
        return;
    // The section's picture above the grid carries the column headings.
    const QList<int> sirky = sirkyStlpcov(kod, profil_.sOpZaDa());
    // Widths and alignments depend on whether the section has the OpZaDa column: C.1 has 12
    // columns with it, the first 81 px wide, and 11 without it, the first 85 px wide. Columns
    // beyond the end of a list keep their defaults.
    const QString zarovnania = zarovnaniaStlpcov(kod, profil_.sOpZaDa());
    for (int c = 0; c < m->columnCount(); ++c) {
        m->setHeaderData(c, Qt::Horizontal, QStringLiteral("  "));
        if (c < zarovnania.size())
            m->setColumnAlignment(c, zarovnania.at(c) == QLatin1Char('r') ? Qt::AlignRight : Qt::AlignHCenter);
        if (c < sirky.size())
            g->setColumnWidth(c, sirky.at(c));
    }
}

// ---- the rows ---------------------------------------------------------------------

bool TFKonVykDph2025::kontrolaRiadku(const QString& kod)
{
    ui::WorkTableModel* m = modely_.value(kod);
    if (!m)
        return true;
    QVariantMap riadok;
    for (int c = 0; c < m->columnCount(); ++c)
        riadok.insert(m->fieldName(c), m->bufferValue(m->fieldName(c)));
    // The check gets the whole row as a map and may correct it in place; the loop below carries
    // the corrections back to the edit buffer.
    const kvdph::Verdikt v = kvdph::beforePost(kod, riadok);
    if (!v.ok) {
        showErrorBox(v.sprava, v.kod, this);
        return false;
    }
    // The check's corrections (the zero fill) and the typed numbers as numbers.
    const WorkTable* t = tabulka(kod);
    for (auto it = riadok.cbegin(); it != riadok.cend(); ++it) {
        const QVariant hodnota = ulozenaHodnota(t ? t->column(it.key()) : nullptr, it.value());
        // As variants 20.0 and the integer 20 compare equal, so the type is compared too, or a
        // converted number would keep its old type.
        if (hodnota != m->bufferValue(it.key()) || hodnota.typeId() != m->bufferValue(it.key()).typeId())
            m->setBufferValue(it.key(), hodnota);
    }
    return true;
}

void TFKonVykDph2025::riadokOpusteny(const QString& kod, int novy, int stary)
{
    ui::WorkTableModel* m = modely_.value(kod);
    // Only leaving the row in edit matters here: moves within a row, moves between other rows and
    // the move back made below are all ignored.
    if (vraciaRiadok_ || !m || !m->isEditing() || m->editRow() != stary || novy == stary)
        return;
    // A new row left as it came is dropped, as an empty line is no row.
    if (m->editState() == ui::WorkTableModel::EditState::Insert && !zmeneny_.value(kod)) {
        m->cancel();
        return;
    }
    bool posted = false;
    ui::guardHandler(this, [&] { posted = m->post(); }, location("riadokOpusteny"));
    if (posted || !m->isEditing())
        return;
    // Refused: the current row stays on the row in edit.
    QTableView* g = gridy_.value(kod);
    // Moving back raises currentRowChanged again; the flag keeps that signal from starting another
    // post.
    vraciaRiadok_ = true;
    g->setCurrentIndex(m->index(m->editRow(), qMax(0, g->currentIndex().column())));
    vraciaRiadok_ = false;
}

bool TFKonVykDph2025::ulozitRozpracovane()
{
    // A cell editor still open gives its text to the row first.
    if (QTableView* g = gridSFokusom(); g && focusWidget() != g)
        g->setFocus(Qt::OtherFocusReason);
    for (const QString& kod : kvdph::kodySekcii()) {
        ui::WorkTableModel* m = modely_.value(kod);
        if (!m || !m->isEditing())
            continue;
        // An untouched new row is dropped here as in riadokOpusteny, so an empty line does not
        // stop a print.
        if (m->editState() == ui::WorkTableModel::EditState::Insert && !zmeneny_.value(kod)) {
            m->cancel();
            continue;
        }
        // The first refused row ends the loop: sections before it stay written, later ones stay in
        // edit. Its tab page, two parents above the grid, is brought to the front so that the row
        // can be seen.
        if (!m->post()) {
            PageControl1->setCurrentWidget(gridy_.value(kod)->parentWidget()->parentWidget());
            return false;
        }
    }
    return true;
}

bool TFKonVykDph2025::pridatRiadok(const QString& kod, bool naKonci)
{
    ui::WorkTableModel* m = modely_.value(kod);
    QTableView* g = gridy_.value(kod);
    if (!m || !g)
        return false;
    const int column = qMax(0, g->currentIndex().column());
    // With three rows and the second current, the new row goes to index 3 at the end or to index 1
    // before the current row. In an empty grid both give 0.
    const int row = naKonci ? m->rowCount() : qMax(0, g->currentIndex().row());
    if (!m->insert(row))
        return false;
    g->setCurrentIndex(m->index(m->editRow(), column));
    return true;
}

bool TFKonVykDph2025::vymazatRiadok(const QString& kod)
{
    ui::WorkTableModel* m = modely_.value(kod);
    QTableView* g = gridy_.value(kod);
    if (!m || !g || m->rowCount() == 0)
        return false;
    const int row = qMax(0, g->currentIndex().row());
    const int column = qMax(0, g->currentIndex().column());
    if (!m->deleteRow(row))
        return false;
    // The cursor stays at the same index, or moves up when the last row went: after deleting index
    // 2 of three rows it stands on 1.
    if (m->rowCount() > 0)
        g->setCurrentIndex(m->index(qMin(row, m->rowCount() - 1), column));
    return true;
}

bool TFKonVykDph2025::gridKeyDown(QTableView* grid, int key, Qt::KeyboardModifiers modifiers)
{
    // True means the key is used up here, false leaves it to the grid or the cell editor, as with
    // every key pressed with Shift, Ctrl or Alt.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString kod = kodGridu(grid);
    const bool samGrid = QApplication::focusWidget() == grid;
    switch (key) {
    case Qt::Key_Delete:
        // In the cell editor Del edits the text.
        if (!samGrid)
            return false;
        vymazatRiadok(kod);
        return true;
    case Qt::Key_Down: {
        const ui::WorkTableModel* m = modely_.value(kod);
        // Down adds a row only from the last one. Of three rows, index 1 just moves on; in an
        // empty grid the current row is -1, which is not less than -1, so the first row is added.
        if (!m || grid->currentIndex().row() < m->rowCount() - 1)
            return false;
        // The new row still empty: no second one after it.
        if (m->editState() == ui::WorkTableModel::EditState::Insert && !zmeneny_.value(kod))
            return true;
        if (!samGrid)
            grid->setFocus(Qt::OtherFocusReason);
        pridatRiadok(kod, true);
        return true;
    }
    case Qt::Key_Insert:
        // Taking the focus from the cell editor closes it and hands its text to the row before the
        // new one is inserted.
        if (!samGrid)
            grid->setFocus(Qt::OtherFocusReason);
        pridatRiadok(kod, false);
        return true;
    default:
        return false;
    }
}
