/*
 * Fills a work table with the accounts and their balances and shows it through the general list
 * form. The constructor only sets up columns and orders; the table comes with fullLoad, which
 * drops an earlier one first. Searching and filtering split the typed text in the same way: over
 * three characters in the combined order become two prefixes, amounts are matched as text, and the
 * rest goes to the base class.
 */
#include "UctyNaUctochZoznam.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "WorkTableMerge.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPushButton>

namespace {

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

ui::ListOrder order(const QString& title, const QString& tag, const QList<ui::OrderTerm>& terms, int maxLength,
                    int column, bool upperFilter = false)
{
    ui::ListOrder o;
    o.title = title;
    o.tag = tag;
    o.terms = terms;
    o.maxLength = maxLength;
    o.column = column;
    o.upperFilter = upperFilter;
    return o;
}

// The amounts are searched and filtered as the grid shows them ("1000.00").
QString textColumn(int poradie)
{
    // Whatever is not MaDat yields the Dal column, so callers test for the two amount orders
    // first.
    return poradie == UctyNaUctochZoznam::MaDat ? QStringLiteral("MaDatText") : QStringLiteral("DalText");
}

} // namespace

UctyNaUctochZoznam::UctyNaUctochZoznam(const QString& tableName, const char* location, QWidget* parent)
    : ui::ListForm(parent)
    , tableName_(tableName)
    , location_(location)
{
    setIndexFile(CGlobalVar::instance().getUctOsnovaStavyNaUctochLenUctyIndexFileName());
    const Qt::Alignment vpravo = Qt::AlignRight | Qt::AlignVCenter;
    int nazovWidth = 0;
    try {
        // As wide as the longest name of the chart.
        const int chars = CService::getMaxLengthStringFromDB(connection(), this, QStringLiteral("NazovPolozky"),
                                                             QStringLiteral("tbUctOsnova"));
        // The floor of 13 characters is the length of the column's heading. With digits 7 pixels
        // wide, a longest name of 40 gives 40 * 7 + 8 = 288, and one of 5 gives 13 * 7 + 8 = 99.
        nazovWidth = qMax(chars, 13) * fontMetrics().horizontalAdvance(QLatin1Char('0')) + 8;
    } catch (const std::exception& e) {
        // The constructor's parameter hides the method of the same name, hence this->.
        rethrowWrapped(e, this->location("FormCreate"));
    }
    // The positions matter: the orders below refer to these columns by number, counted from 0 with
    // ID. The two text columns must stay, as search and filter name them.
    setColumns({{QStringLiteral("ID"), QStringLiteral("ID"), true},
                {QStringLiteral("SyntUcet"), QStringLiteral("Synt.Účet")},
                {QStringLiteral("AnalyUcet"), QStringLiteral("Ana.Účet")},
                {QStringLiteral("NazovPolozky"), QStringLiteral("Názov položky"), false, {}, nazovWidth},
                {QStringLiteral("MaDat"), QStringLiteral("      MáDať"), false, vpravo, 0, 15},
                {QStringLiteral("Dal"), QStringLiteral("        Dal"), false, vpravo, 0, 15},
                {QStringLiteral("MaDatText"), QStringLiteral("MaDatText"), true},
                {QStringLiteral("DalText"), QStringLiteral("DalText"), true}});
    const QString su = QStringLiteral("SyntUcet");
    const QString au = QStringLiteral("AnalyUcet");
    // The sequence must match the enum Poradie, because currentOrder() is compared with its
    // values. The combined order takes 6 characters, 3 for each part, and has -1 as it belongs to
    // no single column.
    setOrders({order(QStringLiteral("SU a AU"), QStringLiteral("SyntUcetAnalyUcet"), {{su}, {au}}, 6, -1),
               order(QStringLiteral("SU"), su, {{su}}, 3, 1),
               order(QStringLiteral("AU"), au, {{au}}, 3, 2),
               order(QStringLiteral("Názov pol."), QStringLiteral("NazovPolozky"), {{QStringLiteral("NazovPolozky")}}, 0,
                     3, true),
               order(QStringLiteral("MáDať"), QStringLiteral("MaDat"), {{QStringLiteral("MaDat")}}, 15, 4),
               order(QStringLiteral("Dal"), QStringLiteral("Dal"), {{QStringLiteral("Dal")}}, 15, 5)},
              SuAu);
    // Nothing to add, edit or delete here.
    for (QPushButton* b : {BitBtn_Pridat, BitBtn_Edit, BitBtn_Vymazat})
        b->hide();
}

UctyNaUctochZoznam::~UctyNaUctochZoznam()
{
    // A form freed without being closed still leaves no work table behind.
    if (AdsTableUcty) {
        // By now the derived part is gone, so only this class's own table is released here.
        try {
            detachTable();
            UctyNaUctochZoznam::releaseTable();
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

// Builds the place named in error texts, for example "TFUctOsnovaStavyNaUctoch.fullLoad".
QString UctyNaUctochZoznam::location(const char* method) const
{
    return QLatin1String(location_) + QLatin1Char('.') + QLatin1String(method);
}

void UctyNaUctochZoznam::fullLoad()
{
    try {
        if (AdsTableUcty) {
            detachTable();
            // The qualified call matters: a virtual one would run the derived releaseTable and
            // drop that form's other tables on every reload. The list is detached first so that it
            // no longer stands on the table being released.
            UctyNaUctochZoznam::releaseTable();
        }
        db::Connection& conn = connection();
        CControlTempTable& ctt = CControlTempTable::instance();
        // Opened before the table is created, so a failing query leaves no new, empty table
        // behind.
        db::Query query = sqlcmd::openQuery(conn, CSQLCommand::instance().getTbUctOsnovaStavyNaUctochLenUcty());
        AdsTableUcty = ctt.CreateAdsTableUctOsnovaStavyNaUctochLenUcty(conn, this, tableName_);
        ctt.setAdsTableUctOsnovaStavyNaUctochLenUcty(query, AdsTableUcty);
        attachTable(conn, AdsTableUcty->tableName());
    } catch (const std::exception& e) {
        throw Exception(ui::failureText(e, location("fullLoad")));
    }
}

void UctyNaUctochZoznam::releaseTable()
{
    worktable::releaseTable(AdsTableUcty, CGlobalVar::instance().getUctOsnovaStavyNaUctochLenUctyIndexFileName());
}

// Lets the database find the matching rows, then translates each rowid into its place in the grid
// and keeps the smallest. If rowids 5 and 9 are shown in rows 7 and 2, the result is 2.
int UctyNaUctochZoznam::najstSUAU(const QString& su, const QString& au) const
{
    if (!AdsTableUcty || !model())
        return -1;
    // Starting from a copy of the list's filter keeps rows that are filtered out from matching,
    // and the added prefixes do not change the filter itself.
    db::Condition condition = model()->filter();
    condition.startsWith(QStringLiteral("SyntUcet"), su, true);
    condition.startsWith(QStringLiteral("AnalyUcet"), au, true);
    QVariantList values;
    // toSql also fills values, which must be bound to this same statement; the typed text reaches
    // the query that way.
    const QString where = condition.toSql(AdsTableUcty->columnNames(), values);
    db::Query query(connection(), QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(AdsTableUcty->sqlName(), where));
    query.bindAll(values);
    // The first of them in the grid's order.
    int best = -1;
    while (query.next()) {
        // A negative row means the record is not shown in the grid; it is passed over.
        const int row = model()->rowOfRowId(query.asInt64(0));
        if (row >= 0 && (best < 0 || row < best))
            best = row;
    }
    return best;
}

int UctyNaUctochZoznam::searchRow(const QString& text) const
{
    // "3430": the synthetic account 343, the analytic one beginning with 0.
    if (currentOrder() == SuAu && text.size() > 3)
        return najstSUAU(text.left(3), text.mid(3, 3));
    // The match is on text, not on value: "10" fits "10.00" as well as "1000.00".
    if (currentOrder() == MaDat || currentOrder() == Dal)
        return model()->locatePrefix(textColumn(currentOrder()), text);
    return ui::ListForm::searchRow(text);
}

// Must split the text as searchRow does, or the same input would find one set of accounts and
// filter another.
db::Condition UctyNaUctochZoznam::filterCondition(const QString& text) const
{
    db::Condition condition;
    if (currentOrder() == SuAu && text.size() > 3) {
        condition.startsWithUpper(QStringLiteral("SyntUcet"), text.left(3));
        condition.startsWithUpper(QStringLiteral("AnalyUcet"), text.mid(3, 3));
        return condition;
    }
    if (currentOrder() == MaDat || currentOrder() == Dal) {
        // Digits and the decimal point have no case, so the any-case flag stays off here, unlike
        // in najstSUAU.
        condition.startsWith(textColumn(currentOrder()), text, false);
        return condition;
    }
    // Reached by the orders SU, AU and name, and by the combined order while the text has three
    // characters or fewer.
    return ui::ListForm::filterCondition(text);
}
