/*
 * Keeps a list of cost centres in a work table owned by the form and serves both as a page and as
 * a picker. The constructor only describes columns, order and keys; createAdsTableHospStredisko
 * then queries the rows, fills a fresh table and attaches it to the list. After an add or edit
 * dialog closes, the changed rows are merged into that table instead of building it anew. A pick
 * goes into two file-level variables shared by all instances, so creating another form discards
 * it.
 */
#include "TFHospStredisko.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "TFAddEditHospStredisko.h"
#include "WorkTableMerge.h"

#include <QGuiApplication>

namespace {

// The picker's result lives beyond the form: its caller reads it after
// freeing the form.
bool vybral = false;
QString vybranyKod;

QString location(const char* method)
{
    return QStringLiteral("TFHospStredisko.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

} // namespace

TFHospStredisko::TFHospStredisko(QWidget* parent)
    : ui::ListForm(parent)
{
    // Without this reset, a picker closed with no choice would report the choice made in an
    // earlier one.
    vybral = false;
    vybranyKod.clear();

    setObjectName(QStringLiteral("FHospStredisko"));
    setCaption(QStringLiteral("Hospodárske stredisko"));
    setGridName(QStringLiteral("DBGrid_HospStredisko"));
    setWidthFile(QStringLiteral("TbHospStrediskoColmunwidth.ini"));
    setIndexFile(CGlobalVar::instance().getHospStrediskoIndexFileName());
    setColumns({{QStringLiteral("ID"), QStringLiteral("ID"), true},
                {QStringLiteral("Kod"), QStringLiteral("Kod")},
                {QStringLiteral("Nazov"), QStringLiteral("Nazov"), false, {}, 0, 68}});
    ui::ListOrder kod;
    kod.title = QStringLiteral("Kod");
    kod.tag = QStringLiteral("Kod");
    kod.terms = {{QStringLiteral("Kod")}};
    kod.maxLength = 3;
    // Columns count from 0 and ID takes position 0, so 1 is Kod.
    kod.column = 1;
    setOrders({kod});
    // Only while the key preview is on (the picker): in the page the main
    // window has the keys.
    setKeys(KeyEscape | KeyEnterPicks);
}

TFHospStredisko::~TFHospStredisko()
{
    // A form freed without being closed still leaves no work table behind.
    if (AdsTableHospStredisko) {
        // The release has to happen here: once the base destructor runs, this class's releaseTable
        // override can no longer be reached. An exception leaving a destructor would end the
        // program, so it is caught.
        try {
            detachTable();
            releaseTable();
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

bool TFHospStredisko::getVybral()
{
    return vybral;
}

QString TFHospStredisko::getKod()
{
    return vybranyKod;
}

void TFHospStredisko::open()
{
    createAdsTableHospStredisko();
}

void TFHospStredisko::vybratHospStredisko()
{
    try {
        setSelectionMode(true);
        createAdsTableHospStredisko();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("vybratHospStredisko"));
    }
}

void TFHospStredisko::fullLoad()
{
    createAdsTableHospStredisko();
}

void TFHospStredisko::createAdsTableHospStredisko()
{
    try {
        // A repeated call rebuilds the list. The old table is detached before it is released, so
        // the list does not go on reading a table that is being given up.
        if (AdsTableHospStredisko) {
            detachTable();
            releaseTable();
        }
        db::Connection& conn = connection();
        CControlTempTable& ctt = CControlTempTable::instance();
        // The query opens before the new table is created, so a failing select leaves no new table
        // to clean up.
        db::Query query = sqlcmd::openQuery(conn, CSQLCommand::instance().getHospStredisko(QString()));
        AdsTableHospStredisko = ctt.CreateAdsTableHospStredisko(
            conn, this, CGlobalVar::instance().getTempHospStrediskoAdsTableName());
        // The filler copies from the query's current row on.
        query.next();
        ctt.setAdsTableHospStredisko(query, AdsTableHospStredisko);
        // Attaching comes last, so the list first sees the table with its rows in place.
        attachTable(conn, AdsTableHospStredisko->tableName());
    } catch (const std::exception& e) {
        throw Exception(ui::failureText(e, location("createAdsTableHospStredisko")));
    }
}

void TFHospStredisko::releaseTable()
{
    worktable::releaseTable(AdsTableHospStredisko, CGlobalVar::instance().getHospStrediskoIndexFileName());
}

void TFHospStredisko::setAdsTableHospStredisko(const QVariant& idToShow)
{
    // A failed refresh is shown and the list keeps the rows it has.
    guarded(
        [&] {
            // Before the list is built there is no table to merge into, and the call does nothing.
            if (!AdsTableHospStredisko)
                return;
            CGlobalVar& gv = CGlobalVar::instance();
            // Every row comes back: the stamp is not used by the query.
            const db::Statement source = CSQLCommand::instance().getHospStredisko(
                gv.getLastModifyDatetbHospStredisko().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
            const worktable::MergeResult merged = worktable::mergeRows(*AdsTableHospStredisko, source);
            if (merged.rows() > 0)
                gv.setLastModifyDatetbHospStredisko();
            QVariant show = idToShow;
            // An edit passes its ID and the list returns to that row: editing ID 7 shows 7. An add
            // passes nothing, so the key of the last appended row is used.
            if (!show.isValid())
                show = merged.lastAppendedKey();
            refreshTable(show);
        },
        location("setAdsTableHospStredisko"));
}

void TFHospStredisko::BitBtn_PridatClick()
{
    {
        // The inner block destroys the editor before the merge starts. The result of execModal is
        // not looked at, so the merge also runs after a cancelled dialog.
        TFAddEditHospStredisko editor(this);
        editor.insert(-1);
        editor.execModal();
    }
    setAdsTableHospStredisko();
}

void TFHospStredisko::BitBtn_EditClick()
{
    if (!hasRows())
        return;
    // The ID is taken before the editor opens and used again afterwards to find the same row.
    const int id = currentValue(QStringLiteral("ID")).toInt();
    {
        TFAddEditHospStredisko editor(this);
        editor.edit(id, currentValue(QStringLiteral("Kod")).toString(), currentValue(QStringLiteral("Nazov")).toString());
        editor.execModal();
    }
    setAdsTableHospStredisko(id);
}

void TFHospStredisko::vymazat()
{
    try {
        const CSQLCommand& sql = CSQLCommand::instance();
        // Both values are copied out first, so the two callbacks below refer to the row that was
        // current when the delete began.
        const QString kod = currentValue(QStringLiteral("Kod")).toString();
        const QString id = currentValue(QStringLiteral("ID")).toString();
        // The first callback tells whether the row is in use, the second deletes it. Use is
        // counted by Kod, the delete goes by ID: a count of 3 answers true, 0 answers false.
        deleteCurrentRow(
            // A code on a journal entry stays.
            [&] { return sqlcmd::scalar(connection(), sql.getPocetUctovDennikHS(kod)).toLongLong() != 0; },
            [&] { TDM_AdsConn::instance().adsConnExecute2(sql.deleteFromtbHospStredByID(id)); });
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("vymazat"));
    }
}

void TFHospStredisko::Button_VybratClick()
{
    // On an empty list the flag stays as it was, so no pick is reported from this click.
    if (!hasRows())
        return;
    vybranyKod = currentValue(QStringLiteral("Kod")).toString();
    vybral = true;
}
