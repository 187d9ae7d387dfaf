/*
 * Shows the VAT rates in a list backed by a work table and lets the user add, change and delete
 * them. The constructor sets the list up and ends by building the table. Add, edit and a completed
 * delete build it anew instead of merging single rows. A table in use is detached from the list
 * before it is released, both in a rebuild and in the destructor.
 */
#include "TFCiselnikSadzbaDPH.h"

#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "TFAddEditSadzbaDPH.h"
#include "TFSadzbaDPH.h"
#include "WorkTableMerge.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QPushButton>

namespace {

// Names the place of a failure: location("vymazat") gives "TFCiselnikSadzbaDPH.vymazat".
QString location(const char* method)
{
    return QStringLiteral("TFCiselnikSadzbaDPH.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

} // namespace

TFCiselnikSadzbaDPH::TFCiselnikSadzbaDPH(QWidget* parent)
    : ui::ListForm(parent)
{
    setObjectName(QStringLiteral("FCiselnikSadzbaDPH"));
    setCaption(QStringLiteral("Sadzba DPH"));
    setGridName(QStringLiteral("DBGrid_SadzbaDPH"));
    setWidthFile(sadzbadph::widthFile());
    setIndexFile(CGlobalVar::instance().getSadDphIndexFileName());
    setColumns({{QStringLiteral("ID"), QStringLiteral("ID"), true},
                {QStringLiteral("Typ"), QStringLiteral("Typ")},
                {QStringLiteral("Popis"), QStringLiteral("Popis"), false, {}, 0, 40},
                {QStringLiteral("Sadzba"), QStringLiteral("Sadzba"), false, Qt::AlignRight}});
    setOrders(sadzbadph::orders());
    // No keys of its own; a double click edits while "Edit" is enabled.
    setKeys(KeyEnterEdits | KeyDoubleClickOnly);
    // Sorted by a title press only: no menu, search or filter.
    Button_Prisposobit->hide();
    sadzbadph::clearMarkOnOtherTitles(*this);
    // Runs last, once columns, orders and file names are set. An exception from it leaves the
    // constructor, so the caller gets no form.
    createAdsTabSadDph();
}

TFCiselnikSadzbaDPH::~TFCiselnikSadzbaDPH()
{
    // A form freed without being closed still leaves no work table behind.
    if (AdsTabSadDph) {
        // An exception must not leave a destructor, or the program ends. The release has to happen
        // here: once the base destructor runs, a virtual call no longer reaches this class's
        // releaseTable.
        try {
            detachTable();
            releaseTable();
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

void TFCiselnikSadzbaDPH::createAdsTabSadDph()
{
    try {
        if (AdsTabSadDph) {
            detachTable();
            releaseTable();
        }
        AdsTabSadDph = sadzbadph::createTable(this, CGlobalVar::instance().getTempSadDphAdsTableName());
        // Attached over the connection the table itself reports, so the list and the table share
        // one.
        attachTable(AdsTabSadDph->connection(), AdsTabSadDph->tableName());
        sadzbadph::goToDefaultRate(*this);
    } catch (const std::exception& e) {
        throw Exception(ui::failureText(e, location("createAdsTabSadDph")));
    }
}

void TFCiselnikSadzbaDPH::releaseTable()
{
    // The index file name comes from the same getter as in the constructor's setIndexFile; the two
    // must stay the same.
    worktable::releaseTable(AdsTabSadDph, CGlobalVar::instance().getSadDphIndexFileName());
}

void TFCiselnikSadzbaDPH::BitBtn_PridatClick()
{
    {
        TFAddEditSadzbaDPH editor(this);
        editor.add();
        editor.execModal();
    }
    // Runs whether or not the editor saved, after the block above has freed the editor.
    createAdsTabSadDph();
}

void TFCiselnikSadzbaDPH::BitBtn_EditClick()
{
    if (!hasRows())
        return;
    const QVariant sadzba = currentValue(QStringLiteral("Sadzba"));
    {
        TFAddEditSadzbaDPH editor(this);
        // The rate as stored: a whole rate "20", one with a decimal part "10.5".
        editor.edit(currentValue(QStringLiteral("ID")).toString(), currentValue(QStringLiteral("Typ")).toString(),
                    currentValue(QStringLiteral("Popis")).toString(),
                    sadzba.isNull() ? QString() : worktable::numberText(sadzba.toDouble()));
        editor.execModal();
    }
    createAdsTabSadDph();
}

void TFCiselnikSadzbaDPH::vymazat()
{
    try {
        if (!hasRows())
            return;
        // Both are read before the delete, while the row is still current; the log below needs the
        // type after the row is gone.
        const QString id = currentValue(QStringLiteral("ID")).toString();
        const QString typ = currentValue(QStringLiteral("Typ")).toString();
        const ui::FormTexts& texts = ui::formTexts();
        if (ui::MessageService::instance().question(this, QGuiApplication::applicationDisplayName(),
                                                    texts.confirmationText(5), {ui::Answer::Yes, ui::Answer::No})
            != ui::Answer::Yes)
            return;
        const CSQLCommand& sql = CSQLCommand::instance();
        // A rate of a VAT breakdown line stays.
        if (sqlcmd::scalar(connection(), sql.getCountSadzbaDPHIDInRozpisDPH(id)).toLongLong() != 0) {
            texts.showErrorBox(this, texts.confirmationText(11) + QLatin1Char(' ') + texts.errorText(27),
                               QStringLiteral("027"));
            return;
        }
        // If this throws, neither the log nor the rebuild runs and the list keeps its rows.
        TDM_AdsConn::instance().adsConnExecute2(sql.deleteFromtbSadzDphByID(id));
        // Logged once the row is gone, whatever the rebuild does.
        const CGlobalVar& gv = CGlobalVar::instance();
        CService::logAkcii(typ, QStringLiteral("Delete"), QStringLiteral("tbSadzDph"),
                           QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                           gv.getUctovanyRok(), gv.getTxtIco());
        createAdsTabSadDph();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("vymazat"));
    }
}
