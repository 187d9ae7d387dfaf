#include "TFSKNace.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "WorkTableMerge.h"

#include <QLayout>
#include <QPushButton>

namespace {

// The caller reads the pick after freeing the form.
QString vybranyCode;

QString location(const char* method)
{
    return QStringLiteral("TFSKNace.") + QLatin1String(method);
}

constexpr int kCodeWidth = 50;

} // namespace

TFSKNace::TFSKNace(QWidget* parent)
    : ui::ListForm(parent)
{
    vybranyCode.clear();

    setObjectName(QStringLiteral("FSKNace"));
    setCaption(QStringLiteral("SKNace"));
    setGridName(QStringLiteral("DBGrid_SKNace"));
    setWidthFile(QStringLiteral("TbZoznamSKNaceColmunwidth.ini"));
    setIndexFile(CGlobalVar::instance().getZoznamSKNaceIndexFileName());
    // Only picking: no rows are added, changed or deleted here, and there is
    // no other order, no search and no filter.
    BitBtn_Pridat->hide();
    BitBtn_Edit->hide();
    BitBtn_Vymazat->hide();
    Button_Prisposobit->hide();
    setSelectionMode(true);
    // Esc closes it without a pick, as every picker.
    setKeys(KeyEscape | KeyEnterPicks);

    // The description takes three quarters of what the code leaves of the
    // grid; the width file, when there is one, has the last word.
    resize(760, 520);
    layout()->activate();
    Panel_Grid->layout()->activate();
    const int popisWidth = qMax(kCodeWidth, (grid()->width() - kCodeWidth) * 3 / 4);
    setColumns({{QStringLiteral("Code"), QStringLiteral("Kód"), false, {}, kCodeWidth},
                {QStringLiteral("OfficialTitle"), QStringLiteral("Popis"), false, {}, popisWidth}});
    ui::ListOrder code;
    code.title = QStringLiteral("Kód");
    code.tag = QStringLiteral("Code");
    code.terms = {{QStringLiteral("Code")}};
    setOrders({code});

    createAdsTableZoznSKNace();
}

TFSKNace::~TFSKNace()
{
    // A form freed without being closed still leaves no work table behind.
    if (AdsTableZoznSKNace) {
        try {
            detachTable();
            releaseTable();
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

QString TFSKNace::getSelectedCode()
{
    return vybranyCode;
}

void TFSKNace::createAdsTableZoznSKNace()
{
    try {
        if (AdsTableZoznSKNace) {
            detachTable();
            releaseTable();
        }
        db::Connection& conn = TDM_AdsConn::instance().getAdsConnection();
        CControlTempTable& ctt = CControlTempTable::instance();
        db::Query query = sqlcmd::openQuery(conn, CSQLCommand::instance().getZoznamSKNace(QString()));
        AdsTableZoznSKNace =
            ctt.CreateAdsTableZoznSKNace(conn, this, CGlobalVar::instance().getTempZaznamSKNaceAdsTableName());
        // The filler copies from the query's current row on.
        query.next();
        ctt.setAdsTableZoznSKNace(query, AdsTableZoznSKNace);
        attachTable(conn, AdsTableZoznSKNace->tableName());
    } catch (const std::exception& e) {
        throw Exception(ui::failureText(e, location("createAdsTableZoznSKNace")));
    }
}

void TFSKNace::releaseTable()
{
    worktable::releaseTable(AdsTableZoznSKNace, CGlobalVar::instance().getZoznamSKNaceIndexFileName());
}

void TFSKNace::showEvent(QShowEvent* event)
{
    ui::ListForm::showEvent(event);
    // Not "Vybrať": the typed digits look the code up and Enter picks it.
    grid()->setFocus(Qt::OtherFocusReason);
}

void TFSKNace::vybrat()
{
    if (hasRows())
        vybranyCode = currentValue(QStringLiteral("Code")).toString();
}
