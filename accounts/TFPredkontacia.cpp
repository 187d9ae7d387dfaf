#include "TFPredkontacia.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "TFAddEditPredkontacie.h"
#include "WorkTableMerge.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

// The picker's result lives beyond the form: its caller reads it after
// freeing the form.
struct Vyber {
    bool vybral = false;
    QString Typ;
    QString Popis;
    QString Uct_UctOsn_FK;
    QString Pr_UctOsn_FK;
    QString MaDatSyntUcet;
    QString MaDatAnalyUcet;
    QString DalSyntUcet;
    QString DalAnalyUcet;
};
Vyber vyber;

QString location(const char* method)
{
    return QStringLiteral("TFPredkontacia.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

} // namespace

TFPredkontacia::TFPredkontacia(QWidget* parent)
    : ui::ListForm(parent)
{
    vyber = Vyber();

    setObjectName(QStringLiteral("FPredkontacia"));
    setCaption(QStringLiteral("Predkontácia"));
    setGridName(QStringLiteral("DBGrid_Predkontacia"));
    setWidthFile(QStringLiteral("TbPredkontaciaColmunwidth.ini"));
    setIndexFile(CGlobalVar::instance().getPredkontacieIndexFileName());
    // The titles of the hidden columns are those of the program; the blanks
    // after "Popis" widen its column.
    setColumns({{QStringLiteral("ID"), QStringLiteral("ID"), true},
                {QStringLiteral("Typ"), QStringLiteral("Typ")},
                {QStringLiteral("Popis"), QStringLiteral("Popis"), false, {}, 0, 57},
                {QStringLiteral("Uct_UctOsn_FK"), QStringLiteral("Uct_UctOsn_FK"), true},
                {QStringLiteral("Pr_UctOsn_FK"), QStringLiteral("Pr_UctOsn_FK"), true},
                {QStringLiteral("MaDatSUAU"), QStringLiteral("MáDaťSUAU")},
                {QStringLiteral("DalSUAU"), QStringLiteral("DalSUAU")},
                {QStringLiteral("MaDatSyntUcet"), QStringLiteral("MáDaťSyntUcet"), true},
                {QStringLiteral("MaDatAnalyUcet"), QStringLiteral("MáDaťAnalyUcet"), true},
                {QStringLiteral("DalSyntUcet"), QStringLiteral("DalSyntUcet"), true},
                {QStringLiteral("DalAnalyUcet"), QStringLiteral("DalAnalyUcet"), true}});
    ui::ListOrder typ;
    typ.title = QStringLiteral("Typ");
    typ.tag = QStringLiteral("Typ");
    typ.terms = {{QStringLiteral("Typ")}};
    typ.column = 1;
    setOrders({typ});
    // The one order is all this list offers: no search, filter or sort menu.
    Button_Prisposobit->hide();
    // The header is shown in the picker too.
    Panel_Header->show();
    // Only while the key preview is on (the picker): in the page the main
    // window has the keys, and Enter and a double click do nothing there.
    setKeys(KeyEscape | KeyEnterPicks);

    // The list of the pre-set postings: report kind, caption, no text and
    // no parameters.
    addPrintButton({QStringLiteral("ZozPredKont"), QStringLiteral("Predkontácie"), QString()});
}

TFPredkontacia::~TFPredkontacia()
{
    // A form freed without being closed still leaves no work table behind.
    if (AdsTablePredkontacie) {
        try {
            detachTable();
            releaseTable();
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

bool TFPredkontacia::getVybral() { return vyber.vybral; }
QString TFPredkontacia::getTyp() { return vyber.Typ; }
QString TFPredkontacia::getPopis() { return vyber.Popis; }
QString TFPredkontacia::getUct_UctOsn_FK() { return vyber.Uct_UctOsn_FK; }
QString TFPredkontacia::getPr_UctOsn_FK() { return vyber.Pr_UctOsn_FK; }
QString TFPredkontacia::getMaDatSyntUcet() { return vyber.MaDatSyntUcet; }
QString TFPredkontacia::getMaDatAnalyUcet() { return vyber.MaDatAnalyUcet; }
QString TFPredkontacia::getDalSyntUcet() { return vyber.DalSyntUcet; }
QString TFPredkontacia::getDalAnalyUcet() { return vyber.DalAnalyUcet; }

void TFPredkontacia::open()
{
    createAdsTablePredkontacie();
}

void TFPredkontacia::vybratPredkontaciu()
{
    try {
        setSelectionMode(true);
        createAdsTablePredkontacie();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("vybratPredkontaciu"));
    }
}

void TFPredkontacia::fullLoad()
{
    createAdsTablePredkontacie();
}

void TFPredkontacia::createAdsTablePredkontacie()
{
    try {
        if (AdsTablePredkontacie) {
            detachTable();
            releaseTable();
        }
        db::Connection& conn = connection();
        CControlTempTable& ctt = CControlTempTable::instance();
        db::Query query = sqlcmd::openQuery(conn, CSQLCommand::instance().getPredkontacia2(QString()));
        AdsTablePredkontacie =
            ctt.CreateAdsTablePredkontacie(conn, this, CGlobalVar::instance().getTempPredkontacieAdsTableName());
        // The filler reads the query from its first row.
        ctt.setAdsTablePredkontacie(query, AdsTablePredkontacie);
        attachTable(conn, AdsTablePredkontacie->tableName());
    } catch (const std::exception& e) {
        throw Exception(ui::failureText(e, location("createAdsTablePredkontacie")));
    }
}

void TFPredkontacia::releaseTable()
{
    worktable::releaseTable(AdsTablePredkontacie, CGlobalVar::instance().getPredkontacieIndexFileName());
}

void TFPredkontacia::setAdsTablePredkontacie()
{
    // A failed merge is shown and the list keeps the rows it has.
    guarded(
        [&] {
            if (!AdsTablePredkontacie)
                return;
            CGlobalVar& gv = CGlobalVar::instance();
            const db::Statement source = CSQLCommand::instance().getPredkontacia2(
                QString::number(gv.getLastIDTbPredkontacie()));
            const worktable::MergeResult merged = worktable::mergeRows(*AdsTablePredkontacie, source);
            if (merged.rows() > 0)
                gv.setLastIDTbPredkontacie();
            refreshTable(merged.lastAppendedKey());
        },
        location("setAdsTablePredkontacie"));
}

void TFPredkontacia::reloadPredkontacia(int id)
{
    guarded(
        [&] {
            if (!AdsTablePredkontacie)
                return;
            db::Query query = sqlcmd::openQuery(
                connection(), CSQLCommand::instance().getPredkontaciaPriEdit(QString::number(id)));
            CControlTempTable::instance().updateAdsTablePredkontacie(query, AdsTablePredkontacie);
            refreshTable(id);
        },
        location("reloadPredkontacia"));
}

void TFPredkontacia::BitBtn_PridatClick()
{
    {
        TFAddEditPredkontacie editor(this);
        editor.insert(-1);
        editor.execModal();
    }
    setAdsTablePredkontacie();
}

void TFPredkontacia::BitBtn_EditClick()
{
    if (!hasRows())
        return;
    const int id = currentValue(QStringLiteral("ID")).toInt();
    {
        TFAddEditPredkontacie editor(this);
        // A posting whose account is gone has no ID there: -1, as none.
        auto accountId = [this](const char* field) {
            const QVariant v = currentValue(QLatin1String(field));
            return v.isNull() ? -1 : v.toInt();
        };
        auto text = [this](const char* field) { return currentValue(QLatin1String(field)).toString(); };
        editor.edit(id, accountId("Uct_UctOsn_FK"), accountId("Pr_UctOsn_FK"), text("Typ"), text("Popis"),
                    text("MaDatSyntUcet"), text("MaDatAnalyUcet"), text("DalSyntUcet"), text("DalAnalyUcet"));
        editor.execModal();
    }
    reloadPredkontacia(id);
}

void TFPredkontacia::vymazat()
{
    try {
        const CSQLCommand& sql = CSQLCommand::instance();
        const QString typ = currentValue(QStringLiteral("Typ")).toString();
        const QString id = currentValue(QStringLiteral("ID")).toString();
        const bool deleted = deleteCurrentRow(
            // Entries of this year carry the code; those brought over as old
            // year's do not hold it.
            [&] {
                return sqlcmd::scalar(connection(), sql.getPocetUctovDennikPredkTypNotOldYear(typ)).toLongLong()
                    != 0;
            },
            [&] { TDM_AdsConn::instance().adsConnExecute2(sql.deleteFromtbPredkontacieByID(id)); });
        if (deleted)
            CGlobalVar::instance().setLastIDTbPredkontacie();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("vymazat"));
    }
}

void TFPredkontacia::Button_VybratClick()
{
    if (!hasRows())
        return;
    auto text = [this](const char* field) { return currentValue(QLatin1String(field)).toString(); };
    vyber.Typ = text("Typ");
    vyber.Uct_UctOsn_FK = text("Uct_UctOsn_FK");
    vyber.Pr_UctOsn_FK = text("Pr_UctOsn_FK");
    vyber.MaDatSyntUcet = text("MaDatSyntUcet");
    vyber.MaDatAnalyUcet = text("MaDatAnalyUcet");
    vyber.DalSyntUcet = text("DalSyntUcet");
    vyber.DalAnalyUcet = text("DalAnalyUcet");
    vyber.Popis = text("Popis");
    vyber.vybral = true;
}
