/*
 * Lists the tax offices in a work table and keeps the place of the picked one for the caller. The
 * constructor empties the last pick, sets up the list and builds the table from a query. After an
 * add or an edit the editor is freed first, then a query for the rows concerned is merged into the
 * table, so the whole list is not loaded again. The add relies on a last ID recorded in
 * CGlobalVar, which moves on after a merge that brought rows and is set again after a delete.
 */
#include "TFDanUrad.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "TFAddEditZoznamDanUrad.h"
#include "WorkTableMerge.h"

#include <QPushButton>

namespace {

// The caller reads the pick after freeing the form.
QString vybraneMiesto;

// The name need not be that of a member: the merge is reported as
// "TFDanUrad.setAdsTableZoznDanUrad" after an add and as "TFDanUrad.updateAdsTableZoznDanUrad"
// after an edit.
QString location(const char* method)
{
    return QStringLiteral("TFDanUrad.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

} // namespace

TFDanUrad::TFDanUrad(QWidget* parent)
    : ui::ListForm(parent)
{
    // A form closed without a pick must not return the place picked in an earlier use.
    vybraneMiesto.clear();

    setObjectName(QStringLiteral("FDanUrad"));
    setCaption(QStringLiteral("Daňové úrady"));
    setGridName(QStringLiteral("DBGrid_DanUrad"));
    setWidthFile(QStringLiteral("TbDanUradColmunwidth.ini"));
    setIndexFile(CGlobalVar::instance().getZoznamDanUradIndexFileName());
    // The titles are padded with blanks in the width they ask for.
    setColumns({{QStringLiteral("ID"), QStringLiteral("ID"), true},
                {QStringLiteral("Nazov"), QStringLiteral("Nazov"), false, {}, 0, 30},
                {QStringLiteral("Ulica"), QStringLiteral("Ulica"), false, {}, 0, 30},
                {QStringLiteral("PSC"), QStringLiteral("PSC"), false, {}, 0, 6},
                {QStringLiteral("Miesto"), QStringLiteral("Miesto"), false, {}, 0, 30},
                {QStringLiteral("Fax"), QStringLiteral("Fax"), true, {}, 0, 15}});
    // Always by name: no other order, no search, no filter.
    ui::ListOrder nazov;
    nazov.title = QStringLiteral("Nazov");
    nazov.tag = QStringLiteral("Nazov");
    nazov.terms = {{QStringLiteral("Nazov")}};
    setOrders({nazov});
    Button_Prisposobit->hide();
    // Esc closes it without a pick, as every picker.
    setKeys(KeyEscape | KeyEnterPicks);
    // Set here for good: this list is a picker from creation and needs no separate call before it
    // is shown.
    setSelectionMode(true);

    createAdsTableZoznDanUrad();
}

TFDanUrad::~TFDanUrad()
{
    // A form freed without being closed still leaves no work table behind.
    if (AdsTableZoznDanUrad) {
        // Nothing may be thrown out of a destructor. Detaching comes first, as in a rebuild, so
        // the list no longer holds the table when it is released.
        try {
            detachTable();
            releaseTable();
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

QString TFDanUrad::getSelectedMiesto()
{
    return vybraneMiesto;
}

void TFDanUrad::createAdsTableZoznDanUrad()
{
    try {
        if (AdsTableZoznDanUrad) {
            detachTable();
            releaseTable();
        }
        db::Connection& conn = connection();
        CControlTempTable& ctt = CControlTempTable::instance();
        // Opened before the new table is created, so a failing query leaves no new table behind.
        db::Query query = sqlcmd::openQuery(conn, CSQLCommand::instance().getZoznamDanUrad2(QString()));
        AdsTableZoznDanUrad =
            ctt.CreateAdsTableZoznDanUrad(conn, this, CGlobalVar::instance().getTempZaznamDanUradAdsTableName());
        // The filler copies from the query's current row on.
        query.next();
        ctt.setAdsTableZoznDanUrad(query, AdsTableZoznDanUrad);
        // Attached only after the filling, so the list starts with the complete set of rows.
        attachTable(conn, AdsTableZoznDanUrad->tableName());
    } catch (const std::exception& e) {
        throw Exception(ui::failureText(e, location("createAdsTableZoznDanUrad")));
    }
}

void TFDanUrad::releaseTable()
{
    worktable::releaseTable(AdsTableZoznDanUrad, CGlobalVar::instance().getZoznamDanUradIndexFileName());
}

int TFDanUrad::mergeAdsTableZoznDanUrad(const db::Statement& source, const QVariant& idToShow, const char* method)
{
    // Stays 0 when there is no table or the merge fails, which tells the caller that nothing came
    // in.
    int rows = 0;
    guarded(
        [&] {
            if (!AdsTableZoznDanUrad)
                return;
            const worktable::MergeResult merged = worktable::mergeRows(*AdsTableZoznDanUrad, source);
            // Taken before the refresh: rows already merged are counted even if showing them
            // fails.
            rows = merged.rows();
            // An edit passes the ID of its office and stays on it; an add passes none and goes to
            // the office appended last.
            refreshTable(idToShow.isValid() ? idToShow : merged.lastAppendedKey());
        },
        location(method));
    return rows;
}

void TFDanUrad::BitBtn_PridatClick()
{
    {
        TFAddEditZoznamDanUrad editor(this);
        editor.insertInto();
        editor.execModal();
    }
    CGlobalVar& gv = CGlobalVar::instance();
    const db::Statement above =
        CSQLCommand::instance().getZoznamDanUrad2(QString::number(gv.getLastIDTbZoznamDanUrad()));
    // The recorded ID moves on only when rows came back. After a cancelled editor or a failed
    // merge it stays, and the next add asks from the same ID again.
    if (mergeAdsTableZoznDanUrad(above, {}, "setAdsTableZoznDanUrad") > 0)
        guarded([&] { gv.setLastIDTbZoznamDanUrad(); }, location("setAdsTableZoznDanUrad"));
}

void TFDanUrad::BitBtn_EditClick()
{
    if (!hasRows())
        return;
    // Read before the editor opens; the same ID later selects the row to fetch and the row to
    // show.
    const int id = currentValue(QStringLiteral("ID")).toInt();
    {
        TFAddEditZoznamDanUrad editor(this);
        editor.editInot(id, currentValue(QStringLiteral("Nazov")).toString(),
                        currentValue(QStringLiteral("Ulica")).toString(), currentValue(QStringLiteral("PSC")).toString(),
                        currentValue(QStringLiteral("Miesto")).toString(), QString());
        editor.execModal();
    }
    // Runs even if the editor was cancelled. The recorded last ID is left alone, since an edit
    // adds no office.
    mergeAdsTableZoznDanUrad(CSQLCommand::instance().getZoznamDanUradPriEdit(QString::number(id)), id,
                             "updateAdsTableZoznDanUrad");
}

void TFDanUrad::vymazat()
{
    try {
        // Read while the row is still current; the delete below uses this copy.
        const QString id = currentValue(QStringLiteral("ID")).toString();
        // Nothing refers to an office by its ID: a return keeps the place as text.
        const bool deleted = deleteCurrentRow({}, [&] {
            TDM_AdsConn::instance().adsConnExecute2(CSQLCommand::instance().deleteFromtbDanUradByID(id));
        });
        // Skipped when the delete did not take place, and also when it emptied the list: the
        // recorded ID then keeps its value.
        if (deleted && hasRows())
            CGlobalVar::instance().setLastIDTbZoznamDanUrad();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("vymazat"));
    }
}

void TFDanUrad::vybrat()
{
    // In an empty list the place stays empty, as the constructor left it, which the caller reads
    // as no pick.
    if (hasRows())
        vybraneMiesto = currentValue(QStringLiteral("Miesto")).toString();
}
