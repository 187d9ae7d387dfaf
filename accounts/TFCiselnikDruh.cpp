#include "TFCiselnikDruh.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "TFAddEditDruh.h"
#include "WorkTableMerge.h"
#include "WorkTableModel.h"

#include <QPushButton>

namespace {

// The caller reads the pick after freeing the form.
QString vybranyDruh;

QString location(const char* method)
{
    return QStringLiteral("TFCiselnikDruh.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// The catalogue compares the stamp with ModifyDate as ISO text; seconds are
// enough, a kind changed within the stamp's second merges once more.
QString stampText(const QDateTime& stamp)
{
    return stamp.isValid() ? stamp.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
}

} // namespace

TFCiselnikDruh::TFCiselnikDruh(QWidget* parent)
    : ui::ListForm(parent)
{
    vybranyDruh.clear();

    setObjectName(QStringLiteral("FCiselnikDruh"));
    setCaption(QStringLiteral("Druh"));
    Panel_Header->show();
    setGridName(QStringLiteral("DBGrid_CiselnikDruh"));
    setWidthFile(QStringLiteral("TbCiselnikDruhColmunwidth.ini"));
    setIndexFile(CGlobalVar::instance().getDruhIndexFileName());
    setColumns({{QStringLiteral("ID"), QStringLiteral("ID"), true},
                {QStringLiteral("Druh"), QStringLiteral("Druh"), false, {}, 0, 30}});
    ui::ListOrder druh;
    druh.title = QStringLiteral("Druh");
    druh.tag = QStringLiteral("Druh");
    druh.terms = {{QStringLiteral("Druh")}};
    setOrders({druh});
    Button_Prisposobit->hide();
    // No Enter in the grid; a double click picks in the picker, edits otherwise.
    setKeys(KeyAddEditDelete | KeyEscape | KeyEnterPicks | KeyEnterEdits | KeyDoubleClickOnly);
    setSelectionMode(false);

    createAdsTableDruh();
}

TFCiselnikDruh::~TFCiselnikDruh()
{
    // A form freed without being closed still leaves no work table behind.
    if (AdsTableDruh) {
        try {
            detachTable();
            releaseTable();
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

QString TFCiselnikDruh::getSelectedDruh()
{
    return vybranyDruh;
}

void TFCiselnikDruh::open(const QString& parDruh)
{
    setSelectionMode(true);
    // Without a kind that begins so, the cursor stays on the last row.
    search(parDruh);
}

void TFCiselnikDruh::createAdsTableDruh()
{
    try {
        if (AdsTableDruh) {
            detachTable();
            releaseTable();
        }
        db::Connection& conn = connection();
        CControlTempTable& ctt = CControlTempTable::instance();
        db::Query query = sqlcmd::openQuery(conn, CSQLCommand::instance().getTbDruh(QString()));
        AdsTableDruh = ctt.CreateAdsTableDruh(conn, this, CGlobalVar::instance().getTempDruhAdsTableName());
        query.next();
        ctt.setAdsTableDruh(query, AdsTableDruh);
        attachTable(conn, AdsTableDruh->tableName());
        goToLastRow();
        CGlobalVar::instance().setLastModifyDateTbDruh();
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("createAdsTableDruh"));
    }
}

void TFCiselnikDruh::goToLastRow()
{
    const int rows = model() ? model()->rowCount() : 0;
    if (rows > 0)
        locate(QStringLiteral("ID"), model()->value(rows - 1, QStringLiteral("ID")));
}

void TFCiselnikDruh::releaseTable()
{
    worktable::releaseTable(AdsTableDruh, CGlobalVar::instance().getDruhIndexFileName());
}

void TFCiselnikDruh::setAdsTableDruh(const QVariant& idToShow)
{
    // A failed merge is shown and the list keeps the rows it has.
    guarded(
        [&] {
            if (!AdsTableDruh)
                return;
            CGlobalVar& gv = CGlobalVar::instance();
            // The stamp moves on only with rows merged: after a failure the
            // next merge brings them again.
            const worktable::MergeResult merged = worktable::mergeRows(
                *AdsTableDruh, CSQLCommand::instance().getTbDruh(stampText(gv.getLastModifyDateTbDruh())));
            if (merged.rows() > 0)
                gv.setLastModifyDateTbDruh();
            refreshTable(idToShow);
        },
        location("setAdsTableDruh"));
}

void TFCiselnikDruh::BitBtn_PridatClick()
{
    QString saved;
    {
        TFAddEditDruh editor(this);
        editor.add();
        editor.execModal();
        if (editor.isSaved())
            saved = editor.Edit_Druh->text();
    }
    setAdsTableDruh();
    // A kind is unique: the new one is found by its text.
    if (!saved.isEmpty())
        locate(QStringLiteral("Druh"), saved);
}

void TFCiselnikDruh::BitBtn_EditClick()
{
    if (!hasRows())
        return;
    const int id = currentValue(QStringLiteral("ID")).toInt();
    {
        TFAddEditDruh editor(this);
        editor.edit(id, currentValue(QStringLiteral("Druh")).toString());
        editor.execModal();
    }
    setAdsTableDruh(id);
}

void TFCiselnikDruh::vymazat()
{
    try {
        const QString id = currentValue(QStringLiteral("ID")).toString();
        // Invoice lines keep the kind as text: nothing stops the delete.
        deleteCurrentRow({}, [&] {
            TDM_AdsConn::instance().adsConnExecute2(CSQLCommand::instance().deleteFromtbDruhByID(id));
        });
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("vymazat"));
    }
}

void TFCiselnikDruh::vybrat()
{
    if (hasRows())
        vybranyDruh = currentValue(QStringLiteral("Druh")).toString();
}
