#include "TFCiselnikKonSymb.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "TFAddEditCiselnikKonSymb.h"
#include "WorkTableMerge.h"

#include <QGuiApplication>

namespace {

// The picker's result lives beyond the form: its caller reads it after
// freeing the form.
QString vybranyKonSymb;

QString location(const char* method)
{
    return QStringLiteral("TFCiselnikKonSymb.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

} // namespace

TFCiselnikKonSymb::TFCiselnikKonSymb(QWidget* parent)
    : ui::ListForm(parent)
{
    vybranyKonSymb.clear();

    setObjectName(QStringLiteral("FCiselnikKonSymb"));
    setCaption(QStringLiteral("Konštantný symbol"));
    setGridName(QStringLiteral("DBGrid_CiselnikKonSymb"));
    setWidthFile(QStringLiteral("TbCiselnikKonSymbColmunwidth.ini"));
    setIndexFile(CGlobalVar::instance().getKonSymbIndexFileName());
    setColumns({{QStringLiteral("ID"), QStringLiteral("ID"), true},
                {QStringLiteral("KonSymb"), QStringLiteral("Kon.Symb")},
                {QStringLiteral("Popis"), QStringLiteral("Popis"), false, {}, 0, 39}});
    ui::ListOrder konSymb;
    konSymb.title = QStringLiteral("Kon.Symb");
    konSymb.tag = QStringLiteral("KonSymb");
    konSymb.terms = {{QStringLiteral("KonSymb")}};
    konSymb.maxLength = 4;
    konSymb.column = 1;
    setOrders({konSymb});
    // Enter does nothing; a double click picks in the picker, Esc closes it
    // (open() turns Esc on).
    setKeys(KeyEnterPicks | KeyDoubleClickOnly);

    createAdsTableKonSymb();
}

TFCiselnikKonSymb::~TFCiselnikKonSymb()
{
    // A form freed without being closed still leaves no work table behind.
    if (AdsTableKonSymb) {
        try {
            detachTable();
            releaseTable();
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

QString TFCiselnikKonSymb::getSelectedKonSymb()
{
    return vybranyKonSymb;
}

void TFCiselnikKonSymb::open()
{
    setSelectionMode(true);
    // Esc closes the picker without a pick, as every picker.
    setKeys(KeyEscape | KeyEnterPicks | KeyDoubleClickOnly);
}

void TFCiselnikKonSymb::fullLoad()
{
    createAdsTableKonSymb();
}

void TFCiselnikKonSymb::createAdsTableKonSymb()
{
    try {
        if (AdsTableKonSymb) {
            detachTable();
            releaseTable();
        }
        db::Connection& conn = connection();
        CControlTempTable& ctt = CControlTempTable::instance();
        db::Query query = sqlcmd::openQuery(conn, CSQLCommand::instance().getTbKonSymb(QString()));
        AdsTableKonSymb =
            ctt.CreateAdsTableKonSymb(conn, this, CGlobalVar::instance().getTempKonSymbAdsTableName());
        // The filler copies from the query's current row on.
        query.next();
        ctt.setAdsTableKonSymb(query, AdsTableKonSymb);
        attachTable(conn, AdsTableKonSymb->tableName());
    } catch (const std::exception& e) {
        throw Exception(ui::failureText(e, location("createAdsTableKonSymb")));
    }
}

void TFCiselnikKonSymb::releaseTable()
{
    worktable::releaseTable(AdsTableKonSymb, CGlobalVar::instance().getKonSymbIndexFileName());
}

void TFCiselnikKonSymb::setAdsTableKonSymb(const QVariant& idToShow)
{
    // A failed refresh is shown and the list keeps the rows it has.
    guarded(
        [&] {
            if (!AdsTableKonSymb)
                return;
            CGlobalVar& gv = CGlobalVar::instance();
            // Every row comes back: the stamp is not used by the query.
            const db::Statement source = CSQLCommand::instance().getTbKonSymb(
                gv.getLastModifyDatetbKonSymb().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
            const worktable::MergeResult merged = worktable::mergeRows(*AdsTableKonSymb, source);
            if (merged.rows() > 0)
                gv.setLastModifyDatetbKonSymb();
            QVariant show = idToShow;
            if (!show.isValid())
                show = merged.lastAppendedKey();
            refreshTable(show);
        },
        location("setAdsTableKonSymb"));
}

void TFCiselnikKonSymb::BitBtn_PridatClick()
{
    {
        TFAddEditCiselnikKonSymb editor(this);
        editor.insert(-1);
        editor.execModal();
    }
    setAdsTableKonSymb();
}

void TFCiselnikKonSymb::BitBtn_EditClick()
{
    if (!hasRows())
        return;
    const int id = currentValue(QStringLiteral("ID")).toInt();
    {
        TFAddEditCiselnikKonSymb editor(this);
        editor.edit(id, currentValue(QStringLiteral("KonSymb")).toString(),
                    currentValue(QStringLiteral("Popis")).toString());
        editor.execModal();
    }
    setAdsTableKonSymb(id);
}

void TFCiselnikKonSymb::vymazat()
{
    try {
        const CSQLCommand& sql = CSQLCommand::instance();
        const QString konSymb = currentValue(QStringLiteral("KonSymb")).toString();
        const QString id = currentValue(QStringLiteral("ID")).toString();
        deleteCurrentRow(
            // A symbol on an invoice stays.
            [&] { return sqlcmd::scalar(connection(), sql.getPocetKnihFakturKonsSymb(konSymb)).toLongLong() != 0; },
            [&] { TDM_AdsConn::instance().adsConnExecute2(sql.deleteFromtbKonSymbByID(id)); });
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("vymazat"));
    }
}

void TFCiselnikKonSymb::Button_VybratClick()
{
    if (hasRows())
        vybranyKonSymb = currentValue(QStringLiteral("KonSymb")).toString();
}
