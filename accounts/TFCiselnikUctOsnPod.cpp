/*
 * Lets the user pick one account from a read-only chart of accounts and hands its number, name and
 * kind to the caller. The constructor empties the previous pick, lays out the window, runs the
 * lookup query and sizes the columns and the window to the data. Activating a row in the grid
 * stores its three values in file-level variables and accepts the dialog. The static getters read
 * those variables, so they work without a form, but the next form created empties them.
 */
#include "TFCiselnikUctOsnPod.h"

#include "DataModule_Ads.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "ListForm.h"
#include "MessageService.h"
#include "QueryModel.h"
#include "ServiceU.h"

#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The pick outlives the form: its caller reads it after freeing the form.
QString vybraneSU;
// Set and emptied together with vybraneSU, so the three describe the same row.
QString vybranyNazov;
QString vybranyDruh;

} // namespace

TFCiselnikUctOsnPod::TFCiselnikUctOsnPod(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Without this, a form closed without a pick would hand out the pick of the use before.
    vybraneSU.clear();
    vybranyNazov.clear();
    vybranyDruh.clear();

    setObjectName(QStringLiteral("FCiselnikUctOsnPod"));
    setWindowTitle(QStringLiteral("RÁMCOVÁ  ÚČTOVÁ  OSNOVA  PRE  PODNIKATEĽOV"));

    Panel_Buttons = new QWidget(this);
    Panel_Buttons->setObjectName(QStringLiteral("Panel_Buttons"));
    auto* buttons = new QHBoxLayout(Panel_Buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    // Kept from the design; it has no action.
    Button_Hladat = new QPushButton(QStringLiteral("Hľadať "), Panel_Buttons);
    Button_Hladat->setObjectName(QStringLiteral("Button_Hladat"));
    Button_Hladat->setAutoDefault(false);
    Button_Hladat->hide();
    buttons->addWidget(Button_Hladat);
    buttons->addStretch();

    Panel_Grid = new QWidget(this);
    Panel_Grid->setObjectName(QStringLiteral("Panel_Grid"));
    auto* gridLayout = new QVBoxLayout(Panel_Grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new ui::ListGrid(Panel_Grid);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    gridLayout->addWidget(DBGrid1);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(5);
    layout->addWidget(Panel_Buttons);
    // The stretch of 1 gives the grid the extra height; the button strip keeps its own.
    layout->addWidget(Panel_Grid, 1);

    model_ = new ui::QueryModel(this);
    try {
        db::Connection& conn = TDM_AdsConn::instance().getAdsConnection();
        model_->setQuery(conn, TDM_AdsConn::lookupQuery(QStringLiteral("Adsq_CiselnikUOPod")));
        DBGrid1->setModel(model_);
        // A negative index means the query has no such field; the title and the width are then
        // left as they are.
        const int nazov = model_->fieldIndex(QStringLiteral("Nazov"));
        if (nazov >= 0) {
            model_->setHeaderData(nazov, Qt::Horizontal, QStringLiteral("Názov"), Qt::DisplayRole);
            // The longest name and 5 characters more, in the grid's digits.
            const int chars =
                CService::getMaxLengthStringFromDB(conn, this, QStringLiteral("Nazov"), QStringLiteral("tbCiselnUOPod"))
                + 5;
            // With a longest name of 60 characters and digits 7 pixels wide this gives 65 * 7 + 4
            // = 459 pixels.
            DBGrid1->setColumnWidth(nazov, chars * DBGrid1->fontMetrics().horizontalAdvance(QLatin1Char('0')) + 4);
        }
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TFCiselnikUctOsnPod.FormCreate"));
    }
    // Gives the grid a current row from the start; an empty chart has none.
    if (model_->rowCount() > 0)
        DBGrid1->setCurrentIndex(model_->index(0, 0));
    // The pick runs under guardHandler because Qt does not support exceptions leaving a slot. With
    // this as the context object the connection ends with the form.
    connect(DBGrid1, &ui::ListGrid::activatedRow, this, [this](int row) {
        ui::guardHandler(this, [this, row] { vybrat(row); }, QStringLiteral("TFCiselnikUctOsnPod.DBGrid1DblClick"));
    });

    // Summed only now, when the model is set and the name column has its width. A sum of 539 opens
    // the window 599 wide, 200 is raised to 400 and 1300 is cut to 1200.
    int width = DBGrid1->verticalHeader()->isVisible() ? DBGrid1->verticalHeader()->width() : 0;
    for (int c = 0; c < model_->columnCount(); ++c)
        width += DBGrid1->columnWidth(c);
    // Fits a 1280 × 800 screen.
    resize(qBound(400, width + 60, 1200), 600);
}

TFCiselnikUctOsnPod::~TFCiselnikUctOsnPod() = default;

QString TFCiselnikUctOsnPod::getSelectedSU()
{
    return vybraneSU;
}

QString TFCiselnikUctOsnPod::getSelectedNazov()
{
    return vybranyNazov;
}

QString TFCiselnikUctOsnPod::getSelectedDruh()
{
    return vybranyDruh;
}

int TFCiselnikUctOsnPod::execModal()
{
    return ui::MessageService::instance().execDialog(*this, objectName(), windowTitle());
}

void TFCiselnikUctOsnPod::vybrat(int row)
{
    // A row outside the model changes nothing and leaves the form open; in an empty chart that is
    // every row.
    if (row < 0 || row >= model_->rowCount())
        return;
    vybraneSU = model_->value(row, QStringLiteral("SU")).toString();
    vybranyNazov = model_->value(row, QStringLiteral("Nazov")).toString();
    vybranyDruh = model_->value(row, QStringLiteral("Druh")).toString();
    accept();
}
