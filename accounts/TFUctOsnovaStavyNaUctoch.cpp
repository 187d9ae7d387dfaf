/*
 * Shows the list of accounts above and, for the current row, a table of its months below. The base
 * class loads the list; a move of the current row, a model reset or a layout change ends in
 * sledovatRiadok, which has the monthly table rebuilt only when the account's ID differs from
 * zobrazeneID_. One work table serves all accounts: it is emptied, refilled from a query and the
 * row's opening balances, and the detail model then reloads. Table and model must therefore exist
 * before the first fill.
 */
#include "TFUctOsnovaStavyNaUctoch.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "QueryModel.h"
#include "SQLCommandU.h"
#include "WorkTableMerge.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QItemSelectionModel>
#include <QVBoxLayout>

namespace {

// Names the store of the lower grid's column widths, read after each successful rebuild and
// written in releaseTable. A changed spelling would lose the widths already stored.
const QString kSirkyStlpcov = QStringLiteral("TbUctOsnovaStavyNaUctochColmunwidth.ini");

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

} // namespace

TFUctOsnovaStavyNaUctoch::TFUctOsnovaStavyNaUctoch(QWidget* parent)
    : UctyNaUctochZoznam(CGlobalVar::instance().getTempUctOsnovaStavyNaUctochLenUctyAdsTableName(),
                         "TFUctOsnovaStavyNaUctoch", parent)
{
    setObjectName(QStringLiteral("FUctOsnovaStavyNaUctoch"));
    setCaption(QStringLiteral("Účtová osnova -Stavy na účtoch"));
    Label_Header->setText(QStringLiteral("Účtová osnova-stavy na účtoch"));
    setGridName(QStringLiteral("DBGrid_Ucty"));
    setKeys({});
    // No filter here.
    if (auto* filter = popupMenu()->findChild<QAction*>(QStringLiteral("MenuItem_Filter")))
        filter->setVisible(false);

    DBGrid_Detail = new QTableView(this);
    DBGrid_Detail->setObjectName(QStringLiteral("DBGrid_Detail"));
    DBGrid_Detail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid_Detail->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid_Detail->horizontalHeader()->setSectionsMovable(false);
    detailModel_ = new ui::QueryModel(this);
    bottomLayout()->addSpacing(5);
    bottomLayout()->addWidget(DBGrid_Detail);

    try {
        db::Connection& conn = connection();
        CGlobalVar& gv = CGlobalVar::instance();
        AdsTableDetail = CControlTempTable::instance().CreateAdsTableUctOsnovaStavyNaUctoch(
            conn, this, gv.getTempUctOsnovaStavyNaUctochAdsTableName());
        // The same index file name must be given again when the table is released, in the
        // destructor and in releaseTable.
        AdsTableDetail->addIndex(gv.getUctOsnovaStavyNaUctochDetailIndexFileName(), QStringLiteral("UctOsn_FK"),
                                 {QStringLiteral("UctOsn_FK"), QStringLiteral("UctObdMesi_FK")});
        // With rowid as the order, the months appear in the sequence in which the fill writes
        // them.
        detailModel_->setQuery(conn, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(AdsTableDetail->sqlName()));
        const QList<QPair<const char*, QString>> titles{{"UctMesiacNazov", QStringLiteral("Mesiac")},
                                                        {"MaDat", QStringLiteral("MáDať")},
                                                        {"Dal", QStringLiteral("Dal")},
                                                        {"ZMaDat", QStringLiteral("Zos-MáDať")},
                                                        {"ZDal", QStringLiteral("Zos-Dal")}};
        for (const auto& [field, title] : titles) {
            const int c = detailModel_->fieldIndex(QLatin1String(field));
            detailModel_->setHeaderData(c, Qt::Horizontal, title, Qt::DisplayRole);
            // Only a field past index 0 gets the amount format and right alignment; index 0 and a
            // negative index are left as they are.
            if (c > 0) {
                detailModel_->setDisplayFormat(QLatin1String(field), QStringLiteral("#0.00"));
                detailModel_->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            }
        }
        DBGrid_Detail->setModel(detailModel_);
        // Columns can be hidden only once the view has its model, because its header has no
        // sections before that.
        for (const char* hidden : {"UctOsn_FK", "UctObdMesi_FK"})
            DBGrid_Detail->setColumnHidden(detailModel_->fieldIndex(QLatin1String(hidden)), true);
        // Loaded before the connections below are made, so the load itself triggers no rebuild;
        // the direct call at the end does the first fill.
        fullLoad();
        // The monthly table follows the current account, however it moves.
        connect(model(), &QAbstractItemModel::modelReset, this, [this] { sledovatRiadok(); });
        connect(model(), &QAbstractItemModel::layoutChanged, this, [this] { sledovatRiadok(); });
        // This hangs on the selection model the grid has now. A later setModel on the grid would
        // bring a new one, and row moves would no longer arrive here.
        connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { sledovatRiadok(); });
        sledovatRiadok();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("FormCreate"));
    }
}

TFUctOsnovaStavyNaUctoch::~TFUctOsnovaStavyNaUctoch()
{
    // The accounts' table goes with the base; a form freed without being
    // closed leaves no monthly table either.
    if (AdsTableDetail) {
        // An exception leaving a destructor ends the program, so a failed release stops here.
        try {
            worktable::releaseTable(AdsTableDetail,
                                    CGlobalVar::instance().getUctOsnovaStavyNaUctochDetailIndexFileName());
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

// After a re-sort the same account may stand on another row, say 9 instead of 2; its ID is
// unchanged and the months are kept. With an empty list both IDs can be invalid and compare equal,
// so the isValid test lets that case go on to the clearing.
void TFUctOsnovaStavyNaUctoch::sledovatRiadok()
{
    const QVariant id = hasRows() ? currentValue(QStringLiteral("ID")) : QVariant();
    if (id == zobrazeneID_ && id.isValid())
        return;
    guarded([this] { createAdsTableDetail(); }, location("createAdsTableDetail"));
}

void TFUctOsnovaStavyNaUctoch::createAdsTableDetail()
{
    if (!AdsTableDetail)
        return;
    db::Connection& conn = connection();
    conn.exec(QStringLiteral("DELETE FROM ") + AdsTableDetail->sqlName());
    // Reset before the fill and set only after it succeeds. If the fill for account 12 fails, the
    // mark stays invalid, and the next signal for 12 tries again instead of returning early.
    zobrazeneID_ = QVariant();
    if (hasRows()) {
        const QVariant id = currentValue(QStringLiteral("ID"));
        const double maDat = currentValue(QStringLiteral("MaDat")).toDouble();
        const double dal = currentValue(QStringLiteral("Dal")).toDouble();
        db::Query query =
            sqlcmd::openQuery(conn, CSQLCommand::instance().getTbUctOsnovaStavyNaUctochLenObraty3(id.toString()));
        try {
            CControlTempTable::instance().setAdsTableUctOsnovaStavyNaUctoch(query, AdsTableDetail, maDat, dal);
        } catch (...) {
            detailModel_->reload(); // what was built before the failure
            throw;
        }
        zobrazeneID_ = id;
    }
    detailModel_->reload();
    ui::readColumnWidths(DBGrid_Detail, kSirkyStlpcov);
}

// The widths are written while the monthly table is still there. The base call stands outside the
// test, so the accounts' table is released even without a monthly one.
void TFUctOsnovaStavyNaUctoch::releaseTable()
{
    if (AdsTableDetail) {
        ui::writeColumnWidths(DBGrid_Detail, kSirkyStlpcov);
        worktable::releaseTable(AdsTableDetail, CGlobalVar::instance().getUctOsnovaStavyNaUctochDetailIndexFileName());
    }
    UctyNaUctochZoznam::releaseTable();
}

// The fixed height leaves the rest to the upper grid: a form 600 high gives the lower one 295, and
// one 100 high gives it 60 instead of 45.
void TFUctOsnovaStavyNaUctoch::resizeEvent(QResizeEvent* event)
{
    UctyNaUctochZoznam::resizeEvent(event);
    // The two grids share the height.
    if (DBGrid_Detail)
        DBGrid_Detail->setFixedHeight(qMax(60, height() / 2 - 5));
}
