/*
 * Lists cash documents in a temporary work table and keeps the picked one in file-level variables,
 * which the static getters return even when the form is gone. setDennikCisloForm has to come
 * before execModal: it runs the query, fills the work table, builds the model over it and selects
 * a starting row. A click, Enter or double click copies three values of the current row and ends
 * the dialog through done. Closing saves the column widths and then releases model and table;
 * done, execModal and the destructor each lead to that release, so it has to cope with being
 * repeated. The variables are shared by all instances, so creating another picker wipes the
 * previous choice.
 */
#include "TFVybratZPokladne.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "ListForm.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "WorkTableMerge.h"
#include "WorkTableModel.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The choice outlives the form: the editor reads it after freeing it.
QString selectedCislo;
int selectedID = 0;
double selectedSumasdph = 0;

const QString kWidthFile = QStringLiteral("TbVybratZPokladneColmunwidth.ini");
const QString kIndexTag = QStringLiteral("CisloDatumVystav");

struct Stlpec {
    const char* field;
    const char* title;
    bool shown;
};

// Positions 0 to 15 of the work table; the trailing blanks widen the columns.
const Stlpec kStlpce[] = {
    {"ID", "ID", false},
    {"DennikCislo", "DennikCislo", false},
    {"Prijem", "Prijem", false},
    {"PrijemVydaj", "Príjem/Vydaj", true},
    {"Cislo", "Číslo       ", true},
    {"Ico", "IČO         ", true},
    {"IcDph", "DičDph    ", true},
    {"Firma", "Firma                 ", true},
    {"Osoba", "Osoba                ", true},
    {"Ucel", "Účel                  ", true},
    {"DatumVystav", "Dát.Vytav.", true},
    {"DatumZauct", "Dát.Zaúčtov.", true},
    {"SumaBezDph", "Suma bez DPH  ", false},
    {"SumaDph", "DPH           ", false},
    {"SumSDph", "Celkom        ", true},
    {"Zauct", "Zaúctované    ", true},
};

QString location(const char* method)
{
    return QStringLiteral("TFVybratZPokladne.") + QLatin1String(method);
}

// Rounding to whole cents removes binary noise: 0.1 + 0.2 gives about 30.000000000000004 and so
// 30, the same as 0.3. Halves round away from zero.
qint64 cents(const QVariant& amount)
{
    return std::llround(amount.toDouble() * 100.0); // null counts as 0
}

// Rows not fully posted are red in every cell. Amounts compare to the cent,
// so that sums of entries that only differ in the last bits do not count.
class PokladnaModel : public ui::WorkTableModel {
public:
    // The base class is constructed first, so fieldIndex can already be used for the two members.
    // The positions are looked up once here because data() needs them for each painted cell.
    PokladnaModel(db::Connection& connection, const QString& tableName, const QList<ui::OrderTerm>& order,
                  QObject* parent)
        : ui::WorkTableModel(connection, tableName, order, parent),
          zauct_(fieldIndex(QStringLiteral("Zauct"))),
          sumSDph_(fieldIndex(QStringLiteral("SumSDph")))
    {
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // With both columns present this branch alone decides the background: Zauct 99.99 against
        // SumSDph 100.00 compares 9999 with 10000 and gives red, while equal amounts give an empty
        // value, meaning the default background. If either column is missing, the base class
        // answers instead.
        if (role == Qt::BackgroundRole && index.isValid() && zauct_ >= 0 && sumSDph_ >= 0) {
            if (cents(value(index.row(), zauct_)) < cents(value(index.row(), sumSDph_)))
                return QColor(Qt::red);
            return {};
        }
        return ui::WorkTableModel::data(index, role);
    }

private:
    int zauct_;
    int sumSDph_;
};

} // namespace

TFVybratZPokladne::TFVybratZPokladne(QWidget* parent)
    : QDialog(parent)
{
    // Reset before anything else, so that a picker closed without a choice cannot hand back the
    // choice of an earlier one.
    selectedCislo.clear();
    selectedID = 0;
    selectedSumasdph = 0;

    setObjectName(QStringLiteral("FVybratZPokladne"));
    setWindowTitle(QStringLiteral("Vybrať-Pokladňa"));
    setWindowState(windowState() | Qt::WindowMaximized);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    auto* panelButtons = new QWidget(this);
    panelButtons->setObjectName(QStringLiteral("Panel_Buttons"));
    auto* buttons = new QHBoxLayout(panelButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    Button_Vybrat = new QPushButton(QStringLiteral("Vybrať"), panelButtons);
    Button_Vybrat->setObjectName(QStringLiteral("Button_Vybrat"));
    // Enter belongs to the grid; it must not press the button from elsewhere.
    Button_Vybrat->setAutoDefault(false);
    buttons->addWidget(Button_Vybrat);
    buttons->addStretch(1);

    auto* panelGrid = new QWidget(this);
    panelGrid->setObjectName(QStringLiteral("Panel_Grid"));
    auto* gridBox = new QVBoxLayout(panelGrid);
    gridBox->setContentsMargins(0, 0, 0, 0);
    grid_ = new ui::ListGrid(panelGrid);
    grid_->setObjectName(QStringLiteral("DBGrid_Pokladna"));
    DBGrid_Pokladna = grid_;
    gridBox->addWidget(grid_);

    main->addWidget(panelButtons);
    main->addWidget(panelGrid, 1);

    connect(Button_Vybrat, &QPushButton::clicked, this, [this] {
        ui::guardHandler(this, [this] { Button_VybratClick(); }, location("Button_VybratClick"));
    });
    // Enter and a double click on a row.
    connect(grid_, &ui::ListGrid::activatedRow, this, [this](int) {
        ui::guardHandler(this, [this] { Button_VybratClick(); }, location("DBGrid_PokladnaDblClick"));
    });
}

TFVybratZPokladne::~TFVybratZPokladne()
{
    // A form freed without being closed still leaves no work table behind.
    try {
        // The grid is still alive here, as Qt deletes child widgets only after this body has run.
        // An exception must not leave a destructor, since that would end the program.
        releaseTable();
    } catch (const std::exception&) {
        // The table goes with the connection.
    }
}

QString TFVybratZPokladne::getSelectedCislo()
{
    return selectedCislo;
}

int TFVybratZPokladne::getSelectedID()
{
    return selectedID;
}

double TFVybratZPokladne::getSelectedSumasdph()
{
    return selectedSumasdph;
}

void TFVybratZPokladne::setDennikCisloForm(const QString& DennikCislo, const QString& cislo)
{
    DennikCisloForm = DennikCislo;
    CisloForm = cislo;
    createAdsTablePokladna();
}

int TFVybratZPokladne::execModal()
{
    // done() normally has closed the table by the time this returns, and zatvorit then finds no
    // table and does nothing more.
    const int result = ui::MessageService::instance().execDialog(*this, objectName(), windowTitle());
    // A scripted run may end without done(); the close is the same.
    ui::guardHandler(this, [this] { zatvorit(); }, location("FormClose"));
    return result;
}

void TFVybratZPokladne::createAdsTablePokladna()
{
    try {
        // Drops the model and table of an earlier call first, so setDennikCisloForm can be called
        // again on the same form.
        releaseTable();
        db::Connection& conn = TDM_AdsConn::instance().getAdsConnection();
        CControlTempTable& ctt = CControlTempTable::instance();
        const CGlobalVar& gv = CGlobalVar::instance();
        db::Query query = sqlcmd::openQuery(conn, CSQLCommand::instance().getPokladnaByDennikCislo3(DennikCisloForm, QString()));
        // The member is set before the table is filled, so if filling throws, the later release
        // still knows which table to drop.
        AdsTablePokladna = ctt.CreateAdsTableVyberPokladna(conn, this, gv.getTempVybratPokladnaAdsTableName());
        ctt.setAdsTableVyberPokladna(query, AdsTablePokladna);
        setDBGridPokladnaVisualization();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("createAdsTablePokladna"));
    }
}

void TFVybratZPokladne::setDBGridPokladnaVisualization()
{
    const QString indexFile = CGlobalVar::instance().getvybratPokladnaIndexFileName();
    const QStringList terms{QStringLiteral("Cislo"), QStringLiteral("DatumVystav")};
    // The index is built from the same two terms that the model receives as its order, so the
    // lists must stay in step; taking both from terms ensures that.
    AdsTablePokladna->addIndex(indexFile, kIndexTag, terms);
    QList<ui::OrderTerm> order;
    for (const QString& t : terms)
        order << ui::OrderTerm{t};
    model_ = new PokladnaModel(AdsTablePokladna->connection(), AdsTablePokladna->tableName(), order, this);
    model_->setDisplayFormats(AdsTablePokladna->displayFormats());
    grid_->setModel(model_);

    const QFontMetrics metrics(grid_->horizontalHeader()->font());
    for (const Stlpec& s : kStlpce) {
        const int c = model_->fieldIndex(QLatin1String(s.field));
        if (c < 0)
            continue;
        const QString title = QString::fromUtf8(s.title);
        model_->setHeaderData(c, Qt::Horizontal, title, Qt::DisplayRole);
        const int advance = metrics.horizontalAdvance(title);
        // One and a half times the title width, but at least 30 pixels: a title of 80 pixels gives
        // 120, one of 10 gives 15 and is raised to 30. The blanks at the end of a title count
        // towards its width.
        const int width = qMax(30, advance + advance / 2);
        grid_->setColumnHidden(c, false);
        grid_->setColumnWidth(c, width);
        grid_->setDesignWidth(c, width);
        grid_->setColumnHidden(c, !s.shown);
    }
    // Comes after the loop so that stored widths replace the computed ones; before it, the loop
    // would overwrite them.
    ui::readColumnWidths(grid_, kWidthFile);

    // The given number, else the last document.
    const int rows = model_->rowCount();
    if (rows == 0)
        return;
    // An empty CisloForm takes row 0. Otherwise a prefix search is made, and a negative result is
    // replaced by the last row, so row 11 of 12.
    int row = CisloForm.isEmpty() ? 0 : model_->locatePrefix(QStringLiteral("Cislo"), CisloForm);
    if (row < 0)
        row = rows - 1;
    // PrijemVydaj is the first of the shown columns; the index needs a visible cell to scroll to,
    // while the Rows flag below selects the whole line.
    const QModelIndex index = model_->index(row, model_->fieldIndex(QStringLiteral("PrijemVydaj")));
    grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(index);
}

void TFVybratZPokladne::Button_VybratClick()
{
    const QModelIndex current = grid_->currentIndex();
    if (!model_ || model_->rowCount() == 0 || !current.isValid()) {
        // Nothing to choose: the number stays empty.
        done(QDialog::Rejected);
        return;
    }
    const int row = current.row();
    // The values have to be copied before done(), because done() deletes the model they are read
    // from. ID can be read although its column is hidden.
    selectedCislo = model_->value(row, QStringLiteral("Cislo")).toString();
    selectedID = model_->value(row, QStringLiteral("ID")).toInt();
    selectedSumasdph = model_->value(row, QStringLiteral("SumSDph")).toDouble();
    done(QDialog::Accepted);
}

void TFVybratZPokladne::done(int result)
{
    // Clean-up runs before QDialog::done, while grid and model still exist for saving the widths.
    ui::guardHandler(this, [this] { zatvorit(); }, location("FormClose"));
    QDialog::done(result);
}

void TFVybratZPokladne::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Puts the keyboard on the list from the start, so that Enter chooses the current row without
    // a click first.
    grid_->setFocus(Qt::ActiveWindowFocusReason);
}

void TFVybratZPokladne::zatvorit()
{
    // A null table means that nothing was loaded or that it has already been released, so widths
    // are not written a second time.
    if (!AdsTablePokladna)
        return;
    try {
        // The inner block catches whatever the width saving throws, releases the table and passes
        // the error on; the outer one adds the location to standard exceptions from either step.
        try {
            if (model_)
                ui::writeColumnWidths(grid_, kWidthFile);
        } catch (...) {
            // The table goes even when the widths could not be kept.
            releaseTable();
            throw;
        }
        releaseTable();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("FormClose"));
    }
}

void TFVybratZPokladne::releaseTable()
{
    // The order matters: the grid lets go of the model before it is deleted, and the model goes
    // before the table whose connection and name it was built with.
    if (model_) {
        grid_->setModel(nullptr);
        delete model_;
        model_ = nullptr;
    }
    worktable::releaseTable(AdsTablePokladna, CGlobalVar::instance().getvybratPokladnaIndexFileName());
}
