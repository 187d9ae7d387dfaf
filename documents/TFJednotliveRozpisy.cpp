/*
 * Runs a dialog over the line table of an invoice and hands add, edit and delete to the
 * JednotkyFaktury object it was given. Buttons, keys of the grid and its row activation meet in
 * prikaz, which looks at the button's enabled state and runs the command under the guard. A
 * command changes the lines through jednotky_ and then calls znovuOtvorit, which reads the table
 * again, sets the buttons and picks the current row. Call open before execModal, since it is what
 * first binds the grid to the table.
 */
#include "TFJednotliveRozpisy.h"

#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "JednotkyFaktury.h"
#include "ListForm.h"
#include "MessageService.h"
#include "ServiceU.h"
#include "TFAddEditJednotliveRozpisy.h"
#include "WorkTableModel.h"
#include "WorkTableU.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// Must match the file on disk letter for letter, so the spelling stays as it is.
const QString kSirky = QStringLiteral("TbAddEditVysleFakturyRozpisColmunwidth.ini");
// Only the first twelve columns have their widths in the file.
constexpr int kUlozeneStlpce = 12;

// In field order; the trailing blanks widen the columns.
const char* const kTitles[] = {
    "ID",           "FakturaID_FK", "Názov položky        ", "Množstvo        ", "Jednotková cena",
    "Sadzba DPH%",  "Suma DPH",     "Cena bez DPH",          "Spolu s DPH",      "DanTyp",
    "PDP",          "Insert",       "Druh",                  "Povrchová úprava", "RozpisDPHID",
};

// Names the place of a failure. The names passed in are those of the form's handlers and can
// differ from the C++ method that runs, as with BitBtn_PridatClick for pridat.
QString location(const char* method)
{
    return QStringLiteral("TFJednotliveRozpisy.") + QLatin1String(method);
}

} // namespace

// The order of the steps matters. The titles come first, then the widths are noted, then columns
// are hidden, then the file is read, and last the noted widths go back to the columns the file
// does not cover.
void setDBGridJednotkyPreRozpis(QTableView* grid, ui::WorkTableModel* model)
{
    const bool platca = CGlobalVar::instance().getIsPlatcaDPH();
    QStringList titles;
    for (const char* t : kTitles)
        titles << QString::fromUtf8(t);
    // Index 8 is "Spolu s DPH". Without the VAT columns beside it the total is just "Spolu".
    if (!platca)
        titles[8] = QStringLiteral("Spolu");
    // A table with fewer columns than there are titles takes the leading ones; 13 columns take
    // titles 0 to 12.
    CService::SetDBGridColumn(titles.mid(0, model->columnCount()), grid);
    // Hidden for payers and others alike: keys and fields the user does not edit in this grid.
    const QStringList nikdy{QStringLiteral("ID"), QStringLiteral("FakturaID_FK"), QStringLiteral("Insert"),
                            QStringLiteral("Druh"), QStringLiteral("PovrchUpr"), JednotkyFaktury::kRozpisDPHID};
    // These follow the payer setting: shown to a VAT payer, hidden from everyone else.
    const QStringList platcovi{QStringLiteral("SadzbaDPH"), QStringLiteral("SumaDPH"), QStringLiteral("CenaBezDPH"),
                               QStringLiteral("DanTyp"), QStringLiteral("PrenesDanPov")};
    // Noted before this function hides anything, because Qt reports a width of 0 for a hidden
    // column.
    QList<int> sirky;
    for (int c = 0; c < model->columnCount(); ++c)
        sirky << grid->columnWidth(c);
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString field = model->fieldName(c);
        bool hide = nikdy.contains(field, Qt::CaseInsensitive);
        if (platcovi.contains(field, Qt::CaseInsensitive))
            hide = !platca;
        grid->setColumnHidden(c, hide);
        if (field != QLatin1String("NazovPolozky") && field != QLatin1String("DanTyp"))
            model->setColumnAlignment(c, Qt::AlignRight);
    }
    ui::readColumnWidths(grid, kSirky);
    // The columns past the twelfth keep their widths whatever the file says.
    for (int c = kUlozeneStlpce; c < sirky.size(); ++c) {
        // The column is shown while its width is set and then gets its earlier state back. With 15
        // columns this touches 12, 13 and 14.
        const bool skryty = grid->isColumnHidden(c);
        grid->setColumnHidden(c, false);
        grid->setColumnWidth(c, sirky[c]);
        grid->setColumnHidden(c, skryty);
    }
}

// The lines object is held by reference, so it must outlive the form. The constructor builds
// widgets and connections; the rows come with open.
TFJednotliveRozpisy::TFJednotliveRozpisy(JednotkyFaktury& jednotky, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), jednotky_(jednotky)
{
    setObjectName(QStringLiteral("FJednotliveRozpisy"));
    setWindowTitle(QStringLiteral("Položky faktúry"));
    resize(1000, 600);

    Panel_Buttons = new QWidget(this);
    Panel_Buttons->setObjectName(QStringLiteral("Panel_Buttons"));
    auto* buttons = new QHBoxLayout(Panel_Buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto button = [this, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, Panel_Buttons);
        b->setObjectName(QLatin1String(name));
        // Otherwise Enter in the dialog could press one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    BitBtn_Pridat = button("BitBtn_Pridat", QStringLiteral("Pridať"));
    BitBtn_Edit = button("BitBtn_Edit", QStringLiteral("Edit"));
    BitBtn_Vymazat = button("BitBtn_Vymazat", QStringLiteral("Vymazať"));
    buttons->addStretch(1);

    Panel_Main = new QWidget(this);
    Panel_Main->setObjectName(QStringLiteral("Panel_Main"));
    // Lets a click put the focus on the panel itself, one of the two states in which escape closes
    // the form.
    Panel_Main->setFocusPolicy(Qt::ClickFocus);
    auto* gridLayout = new QVBoxLayout(Panel_Main);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    DBGrid_JednotkyPreRozpis = new ui::ListGrid(Panel_Main);
    DBGrid_JednotkyPreRozpis->setObjectName(QStringLiteral("DBGrid_JednotkyPreRozpis"));
    gridLayout->addWidget(DBGrid_JednotkyPreRozpis);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addWidget(Panel_Buttons);
    main->addWidget(Panel_Main, 1);

    connect(BitBtn_Pridat, &QPushButton::clicked, this,
            [this] { prikaz(BitBtn_Pridat, &TFJednotliveRozpisy::pridat, "BitBtn_PridatClick"); });
    connect(BitBtn_Edit, &QPushButton::clicked, this,
            [this] { prikaz(BitBtn_Edit, &TFJednotliveRozpisy::editovat, "BitBtn_EditClick"); });
    connect(BitBtn_Vymazat, &QPushButton::clicked, this,
            [this] { prikaz(BitBtn_Vymazat, &TFJednotliveRozpisy::vymazat, "BitBtn_VymazatClick"); });
    // Goes through the Edit button's state like the key does, so it does nothing while that button
    // is disabled. Just the name reported on failure differs.
    connect(DBGrid_JednotkyPreRozpis, &ui::ListGrid::activatedRow, this,
            [this](int) { prikaz(BitBtn_Edit, &TFJednotliveRozpisy::editovat, "DBGrid_JednotkyPreRozpisDblClick"); });
    // The grid would otherwise handle its key presses before the form could see them.
    DBGrid_JednotkyPreRozpis->installEventFilter(this);
}

TFJednotliveRozpisy::~TFJednotliveRozpisy()
{
    // The table belongs to the invoice's editor.
    DBGrid_JednotkyPreRozpis->setModel(nullptr);
}

void TFJednotliveRozpisy::open(int parDennikCislo, int parIdknihFaktur)
{
    try {
        globalDennikCislo = parDennikCislo;
        idknihFaktur = parIdknihFaktur;
        znovuOtvorit();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("open"));
    }
}

int TFJednotliveRozpisy::execModal()
{
    return ui::MessageService::instance().execDialog(*this, QStringLiteral("TFJednotliveRozpisy"), windowTitle());
}

// The first call that finds the table makes the model and lays out the grid; later calls just read
// the rows again. While there is no table the model stays null and all three buttons are disabled,
// and the next call tries again.
void TFJednotliveRozpisy::znovuOtvorit(qint64 id, int row)
{
    WorkTable* tb = jednotky_.jednotky();
    if (!model_ && tb && tb->exists()) {
        // Lines in the order they were added.
        model_ = new ui::WorkTableModel(tb->connection(), tb->tableName(), this);
        model_->setCheckColumn(QStringLiteral("PrenesDanPov"), QColor());
        // The tick is saved by the line's ID through jednotky_, not by the row number, and runs
        // under the guard like the commands do.
        connect(model_, &ui::WorkTableModel::checkChanged, this, [this](int r, bool checked) {
            const qint64 riadok = model_->value(r, QStringLiteral("ID")).toLongLong();
            ui::guardHandler(this, [&] { jednotky_.nastavitPrenesDanPov(riadok, checked); },
                             location("DBCheckBox_PrenesDanPovClick"));
        });
        // The model has to be in the grid before the layout, which reads and sets the widths of
        // its columns.
        DBGrid_JednotkyPreRozpis->setModel(model_);
        setDBGridJednotkyPreRozpis(DBGrid_JednotkyPreRozpis, model_);
    } else if (model_) {
        model_->select();
    }
    const int rows = model_ ? model_->rowCount() : 0;
    // These states also decide whether the keys work, since prikaz asks the button first.
    BitBtn_Edit->setEnabled(rows > 0);
    BitBtn_Vymazat->setEnabled(rows > 0);
    BitBtn_Pridat->setEnabled(model_ != nullptr);
    if (rows == 0)
        return;
    // Brings any wish into range. After deleting the last of five lines, row 4 becomes 3; the int
    // maximum from pridat becomes the last row. A line found by ID below takes precedence.
    int current = qBound(0, row, rows - 1);
    if (id != 0) {
        const int found = model_->locateValue(QStringLiteral("ID"), id);
        if (found >= 0)
            current = found;
    }
    // The current cell should be a visible one. With ID and FakturaID_FK leading the table and
    // hidden, the loop stops at column 2. It ends at the last column even if that is hidden too.
    int column = 0;
    while (column < model_->columnCount() - 1 && DBGrid_JednotkyPreRozpis->isColumnHidden(column))
        ++column;
    DBGrid_JednotkyPreRozpis->selectionModel()->setCurrentIndex(
        model_->index(current, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Returns 0 for no model, no rows or no current row, and the commands take 0 as nothing to do.
qint64 TFJednotliveRozpisy::currentID() const
{
    if (!model_ || model_->rowCount() == 0)
        return 0;
    const QModelIndex current = DBGrid_JednotkyPreRozpis->currentIndex();
    if (!current.isValid())
        return 0;
    return model_->value(current.row(), QStringLiteral("ID")).toLongLong();
}

// The single way into a command for buttons, keys and the double click. A disabled button blocks
// its key as well and gives false; otherwise the result is the guard's.
bool TFJednotliveRozpisy::prikaz(QPushButton* button, void (TFJednotliveRozpisy::*command)(), const char* method)
{
    if (!button->isEnabled())
        return false;
    return ui::guardHandler(this, [this, command] { (this->*command)(); }, location(method));
}

void TFJednotliveRozpisy::pridat()
{
    try {
        jednotky_.pridat();
        // A new line is the last one.
        znovuOtvorit(0, std::numeric_limits<int>::max());
    } catch (const std::exception& e) {
        // The grid is read again before the failure goes on, so it shows what the table holds now,
        // even if the command got part of the way.
        znovuOtvorit();
        rethrowWrapped(e, location("BitBtn_PridatClick"));
    }
}

void TFJednotliveRozpisy::editovat()
{
    try {
        const qint64 id = currentID();
        if (id == 0)
            return;
        jednotky_.Edit(id);
        // The ID, not the row, brings the edited line back as the current one.
        znovuOtvorit(id);
        DBGrid_JednotkyPreRozpis->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception& e) {
        znovuOtvorit();
        rethrowWrapped(e, location("BitBtn_EditClick"));
    }
}

void TFJednotliveRozpisy::vymazat()
{
    try {
        const qint64 id = currentID();
        if (id == 0)
            return;
        const ui::Answer a = ui::MessageService::instance().question(
            this, windowTitle(), ui::formTexts().confirmationText(5), {ui::Answer::Yes, ui::Answer::No},
            ui::Answer::Yes);
        if (a != ui::Answer::Yes)
            return;
        // Taken before the deletion, because the refresh moves the current row. The line that
        // slides into this place becomes current, or the new last one.
        const int row = DBGrid_JednotkyPreRozpis->currentIndex().row();
        jednotky_.vymazatJednotku(id);
        znovuOtvorit(0, row);
    } catch (const std::exception& e) {
        znovuOtvorit();
        rethrowWrapped(e, location("BitBtn_VymazatClick"));
    }
}

void TFJednotliveRozpisy::escape()
{
    // The next line editor opens with the check of its first field skipped.
    TFAddEditJednotliveRozpisy::setPreskocitKontrolu(true);
    QWidget* focus = focusWidget();
    // Esc closes the form from the panel or when nothing has the focus; from other controls it
    // moves the focus.
    if (focus == Panel_Main || focus == nullptr) {
        reject();
        return;
    }
    // Towards "Vymazať": the control before it that takes the focus.
    if (BitBtn_Edit->isEnabled())
        BitBtn_Edit->setFocus(Qt::OtherFocusReason);
    else if (BitBtn_Pridat->isEnabled())
        BitBtn_Pridat->setFocus(Qt::OtherFocusReason);
    else
        Panel_Main->setFocus(Qt::OtherFocusReason);
}

// QDialog would reject on Esc at once; taking the key here leaves the decision to escape.
void TFJednotliveRozpisy::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        escape();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Command keys are swallowed even when their button is disabled, so the grid does not use the
// letters for its own search by typing.
bool TFJednotliveRozpisy::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid_JednotkyPreRozpis && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_P:
            prikaz(BitBtn_Pridat, &TFJednotliveRozpisy::pridat, "BitBtn_PridatClick");
            return true;
        case Qt::Key_E:
            prikaz(BitBtn_Edit, &TFJednotliveRozpisy::editovat, "BitBtn_EditClick");
            return true;
        case Qt::Key_Delete:
            prikaz(BitBtn_Vymazat, &TFJednotliveRozpisy::vymazat, "BitBtn_VymazatClick");
            return true;
        case Qt::Key_Escape:
            escape();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
