#include "TFSadzbaDPH.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "SettingsU.h"
#include "WorkTableMerge.h"

#include <QPushButton>

// ---- shared by the list and the picker ------------------------------------------------

namespace sadzbadph {

QString widthFile()
{
    return QStringLiteral("TbCisSadDphColmunwidth.ini");
}

QList<ui::ListOrder> orders()
{
    QList<ui::ListOrder> out;
    int column = 1; // 0 is the hidden ID
    for (const QString& field : {QStringLiteral("Typ"), QStringLiteral("Popis"), QStringLiteral("Sadzba")}) {
        ui::ListOrder order;
        order.title = field;
        order.tag = field;
        order.terms = {{field}};
        order.column = column++;
        out << order;
    }
    return out;
}

WorkTable* createTable(QObject* owner, const QString& tableName)
{
    db::Connection& conn = TDM_AdsConn::instance().getAdsConnection();
    CControlTempTable& ctt = CControlTempTable::instance();
    db::Query query = sqlcmd::openQuery(conn, CSQLCommand::instance().getTbSadDph());
    WorkTable* table = ctt.CreAdsTabSadDph(conn, owner, tableName);
    ctt.setAdsTabSadDph(query, table);
    return table;
}

void goToDefaultRate(ui::ListForm& form)
{
    if (!form.hasRows())
        return;
    const QString id = QStringLiteral("ID");
    form.locate(id, form.model()->value(form.model()->rowCount() - 1, id));
    goToRate(form, CSettings::read(settings::ImpSadDph));
}

bool goToRate(ui::ListForm& form, const QString& rate)
{
    // The rate is compared as a number: "20" is the stored 20.0.
    bool ok = false;
    const double value = QString(rate).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && form.hasRows() && form.locate(QStringLiteral("Sadzba"), value);
}

void clearMarkOnOtherTitles(ui::ListForm& form)
{
    QObject::connect(form.grid(), &ui::ListGrid::titleClicked, &form, [&form](int column) {
        if (form.orderOfColumn(column) < 0)
            form.grid()->setSortedFields({});
    });
}

} // namespace sadzbadph

// ---- the picker ----------------------------------------------------------------------------

namespace {

// The pick outlives the form: its caller reads it after freeing the form.
double globSadzba = -1;
int globID = 0;

QString location(const char* method)
{
    return QStringLiteral("TFSadzbaDPH.") + QLatin1String(method);
}

} // namespace

TFSadzbaDPH::TFSadzbaDPH(QWidget* parent, const QString& sadzbaVPoli)
    : ui::ListForm(parent), sadzbaVPoli_(sadzbaVPoli)
{
    globSadzba = -1;
    globID = 0;

    setObjectName(QStringLiteral("FSadzbaDPH"));
    setCaption(QStringLiteral("Sadzba DPH"));
    setGridName(QStringLiteral("DBGrid_SadzbaDPH"));
    setWidthFile(sadzbadph::widthFile());
    // A name of its own: the picker opens from editors while the rate list
    // may hold its table in the main window's page.
    setIndexFile(CGlobalVar::instance().getVybratSadDphIndexFileName());
    setColumns({{QStringLiteral("ID"), QStringLiteral("ID"), true},
                {QStringLiteral("Typ"), QStringLiteral("Typ"), false, Qt::AlignRight},
                {QStringLiteral("Popis"), QStringLiteral("Popis"), false, {}, 0, 40},
                {QStringLiteral("Sadzba"), QStringLiteral("Sadzba")}});
    setOrders(sadzbadph::orders());
    setKeys(KeyEscape | KeyEnterPicks);
    // Only displays and picks.
    BitBtn_Pridat->hide();
    BitBtn_Edit->hide();
    BitBtn_Vymazat->hide();
    Button_Prisposobit->hide();
    setSelectionMode(true);
    sadzbadph::clearMarkOnOtherTitles(*this);
    createAdsTabSadDph();
}

TFSadzbaDPH::~TFSadzbaDPH()
{
    // A form freed without being closed still leaves no work table behind.
    if (AdsTabSadDph) {
        try {
            detachTable();
            releaseTable();
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

double TFSadzbaDPH::getGlobSadzba()
{
    return globSadzba;
}

int TFSadzbaDPH::getglobID()
{
    return globID;
}

void TFSadzbaDPH::createAdsTabSadDph()
{
    try {
        if (AdsTabSadDph) {
            detachTable();
            releaseTable();
        }
        AdsTabSadDph = sadzbadph::createTable(this, CGlobalVar::instance().getTempVybratSadDphAdsTableName());
        attachTable(AdsTabSadDph->connection(), AdsTabSadDph->tableName());
        // The rate already in the field, else the default one, else the
        // first row: the list ends with the 0 % rate, a poor guess.
        if (hasRows() && !sadzbadph::goToRate(*this, sadzbaVPoli_)
            && !sadzbadph::goToRate(*this, CSettings::read(settings::ImpSadDph)))
            locate(QStringLiteral("ID"), model()->value(0, QStringLiteral("ID")));
    } catch (const std::exception& e) {
        throw Exception(ui::failureText(e, location("createAdsTabSadDph")));
    }
}

void TFSadzbaDPH::releaseTable()
{
    worktable::releaseTable(AdsTabSadDph, CGlobalVar::instance().getVybratSadDphIndexFileName());
}

void TFSadzbaDPH::vybrat()
{
    if (!hasRows())
        return;
    globSadzba = currentValue(QStringLiteral("Sadzba")).toDouble();
    globID = currentValue(QStringLiteral("ID")).toInt();
}
