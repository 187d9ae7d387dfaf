/*
 * Shows the chart of accounts as a list and as a picker. The constructor copies the accounts into
 * a work table, attaches it to the grid of ListForm and places two sums under the amount columns.
 * After an add or a duplicate the new rows are merged in by the last known ID kept in CGlobalVar,
 * while an edit reads its one row again; both then work out the sums anew. A pick goes into a
 * variable outside the form, which the next form created resets.
 */
#include "TFUctOsnova.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "TFAddEditUctovaOsnova.h"
#include "WorkTableMerge.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The picker's result outlives the form: its caller reads it after freeing it.
int vybraneID = -1;

// Positions of the orders; the first is the default.
enum Poradie { SuAu, Su, Au, Nazov, Druh, MaDat, Dal };

QString location(const char* method)
{
    return QStringLiteral("TFUctOsnova.") + QLatin1String(method);
}

// Asked for on each call and not stored, so the form works with the connection that TDM_AdsConn
// holds at that moment.
db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// The tag also becomes part of the object name of the sort menu's action, and column is the grid
// column whose title stands for the order; -1 is for an order over two columns, which has no
// single title.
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

} // namespace

TFUctOsnova::TFUctOsnova(QWidget* parent)
    : ui::ListForm(parent)
{
    // -1 stands for no pick. Creating another form of this class wipes the earlier result, so a
    // caller has to read getSelectedID() before that.
    vybraneID = -1;
    selSU.clear();
    selAU.clear();

    setObjectName(QStringLiteral("FUctOsnova"));
    setCaption(QStringLiteral("Účtová osnova"));
    setGridName(QStringLiteral("DBGrid_UctOsnova"));
    setWidthFile(QStringLiteral("TbUctOsnovaColmunwidth.ini"));
    // releaseTable() passes this same index file name when it lets the table go; change both
    // together.
    setIndexFile(CGlobalVar::instance().getUctOsnovaIndexFileName());
    const Qt::Alignment vpravo = Qt::AlignRight | Qt::AlignVCenter;
    setColumns({{QStringLiteral("ID"), QStringLiteral("ID"), true},
                {QStringLiteral("SyntUcet"), QStringLiteral("Synt.Účet")},
                {QStringLiteral("AnalyUcet"), QStringLiteral("Ana.Účet")},
                {QStringLiteral("NazovPolozky"), QStringLiteral("Názov položky"), false, {}, 0, 60},
                {QStringLiteral("Druh"), QStringLiteral("Druh")},
                {QStringLiteral("MaDat"), QStringLiteral("      MáDať"), false, vpravo, 0, 15},
                {QStringLiteral("Dal"), QStringLiteral("        Dal"), false, vpravo, 0, 15}});
    // The orders below must stand in the sequence of the enum Poradie, because searchRow and
    // filterCondition compare currentOrder() with SuAu. The 6 of the first order is three
    // characters of SyntUcet and three of AnalyUcet, the split those two methods make.
    const QString su = QStringLiteral("SyntUcet");
    const QString au = QStringLiteral("AnalyUcet");
    // A single column's order is titled by its grid title; the menu names it shorter.
    setOrders({order(QStringLiteral("SU a AU"), QStringLiteral("SyntUcetAnalyUcet"), {{su}, {au}}, 6, -1),
               order(QStringLiteral("Synt.Účet"), su, {{su}}, 3, 1),
               order(QStringLiteral("Ana.Účet"), au, {{au}}, 3, 2),
               order(QStringLiteral("Názov položky"), QStringLiteral("NazovPolozky"), {{QStringLiteral("NazovPolozky")}},
                     0, 3, true),
               order(QStringLiteral("Druh"), QStringLiteral("Druh"), {{QStringLiteral("Druh")}}, 1, 4),
               // Amounts are texts: ordered by their value.
               order(QStringLiteral("      MáDať"), QStringLiteral("MaDat"), {{QStringLiteral("MaDat"), true}}, 15, 5),
               order(QStringLiteral("        Dal"), QStringLiteral("Dal"), {{QStringLiteral("Dal"), true}}, 15, 6)},
              SuAu);
    // The actions are found by "MenuItem_Triedit_" and the order's tag. If a tag changes in
    // setOrders and not here, findChild returns null and the menu silently keeps its longer text.
    const QList<QPair<const char*, QString>> menu{{"SyntUcet", QStringLiteral("SU")},
                                                  {"AnalyUcet", QStringLiteral("AU")},
                                                  {"NazovPolozky", QStringLiteral("Názov pol.")}};
    for (const auto& [tag, text] : menu)
        if (auto* a = popupMenu()->findChild<QAction*>(QStringLiteral("MenuItem_Triedit_") + QLatin1String(tag)))
            a->setText(text);
    // The amounts are sorted by a click on their titles only.
    for (const char* tag : {"MaDat", "Dal"})
        if (auto* a = popupMenu()->findChild<QAction*>(QStringLiteral("MenuItem_Triedit_") + QLatin1String(tag)))
            a->setVisible(false);
    setKeys(KeyAddEditDelete | KeyEscape | KeyEnterPicks | KeyEnterEdits);
    addRowButton(Button_Prisposobit);

    // Report kind, caption, text, then the one (empty) parameter.
    addPrintButton({QStringLiteral("uctovaOsova"), QStringLiteral("Účtová osnova"), QString(), QString()});

    // The sums sit under their columns; placed by hand, as the columns move.
    Panel_Spolu = new QWidget(this);
    Panel_Spolu->setObjectName(QStringLiteral("Panel_Spolu"));
    auto makeSum = [this](const char* name) {
        auto* edit = new QLineEdit(Panel_Spolu);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Without focus the sums cannot take the keys from the grid, which napisaneCislice needs
        // to have the focus.
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setText(QStringLiteral("0.00"));
        return edit;
    };
    Edit_MaDatSpolu = makeSum("Edit_MaDatSpolu");
    Edit_DalSpolu = makeSum("Edit_DalSpolu");
    // The panel has no layout, so its children give it no height. The 10 is the 5 pixels above the
    // edits, set in umiestnitSumy, and as many below.
    Panel_Spolu->setFixedHeight(Edit_MaDatSpolu->sizeHint().height() + 10);
    bottomLayout()->addWidget(Panel_Spolu);
    // Connected once both edits exist, as umiestnitSumy uses them. Resizing a column, a change of
    // the header's geometry and sideways scrolling each shift the columns without resizing the
    // form.
    QHeaderView* header = grid()->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this] { umiestnitSumy(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { umiestnitSumy(); });
    connect(grid()->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { umiestnitSumy(); });

    setSelectionMode(true);
    try {
        createAdsTableUctOsnova();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("FormCreate"));
    }
}

TFUctOsnova::~TFUctOsnova()
{
    // A form freed without being closed still leaves no work table behind.
    if (AdsTableUctOsnova) {
        // This has to happen here: once the base's destructor runs, the releaseTable of this class
        // can no longer be reached. Nothing may be thrown out of a destructor, as that would end
        // the program.
        try {
            detachTable();
            releaseTable();
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

int TFUctOsnova::getSelectedID()
{
    return vybraneID;
}

// ---- the work table ---------------------------------------------------------------

void TFUctOsnova::createAdsTableUctOsnova()
{
    try {
        // When the list is built again, the grid lets go of the old table before the table is
        // released, so that it does not read from one that is gone.
        if (AdsTableUctOsnova) {
            detachTable();
            releaseTable();
        }
        db::Connection& conn = connection();
        CGlobalVar& gv = CGlobalVar::instance();
        CControlTempTable& ctt = CControlTempTable::instance();
        // Read before the rows, so that a row added meanwhile comes with the next merge.
        gv.setLastIDTbUctOsnova();
        db::Query query = sqlcmd::openQuery(conn, CSQLCommand::instance().gettbUctOsnova2(QString()));
        AdsTableUctOsnova = ctt.CreateAdsTableUctOsnova(conn, this, gv.getTempUctOsnovaAdsTableName());
        ctt.setAdsTableUctOsnova(query, AdsTableUctOsnova);
        // Formatted before the table is attached, so that the grid's first read already gets the
        // finished amounts. The sums are placed after it, because umiestnitSumy does nothing
        // without a model.
        formatovatCiastky();
        attachTable(conn, AdsTableUctOsnova->tableName());
        vypocitatSumy();
        umiestnitSumy();
    } catch (const std::exception& e) {
        throw Exception(ui::failureText(e, location("createAdsTableUctOsnova")));
    }
}

void TFUctOsnova::releaseTable()
{
    worktable::releaseTable(AdsTableUctOsnova, CGlobalVar::instance().getUctOsnovaIndexFileName());
}

// Rewrites the amounts of the whole work table, not just of the new rows, so it must bear being
// run over its own output. It does: CAST skips leading blanks and reads the formatted text back as
// the same number.
void TFUctOsnova::formatovatCiastky()
{
    // CAST gives 0 for a text that is no number; coalesce covers null.
    connection().execute(db::Statement{
        QStringLiteral("UPDATE %1 SET MaDat = FloatToChar(coalesce(CAST(MaDat AS REAL), 0), 8, 2),"
                       " Dal = FloatToChar(coalesce(CAST(Dal AS REAL), 0), 8, 2)")
            .arg(AdsTableUctOsnova->sqlName())});
}

// Brings in the rows that an add or a duplicate has stored and stands on the last of them. With
// nothing stored the merge finds no rows and the list stays as it was.
void TFUctOsnova::setAdsTableUctOsnova()
{
    guarded(
        [&] {
            if (!AdsTableUctOsnova)
                return;
            CGlobalVar& gv = CGlobalVar::instance();
            // The statement of the full load, this time given the last known ID, so that only the
            // rows added since then come back.
            const db::Statement source = CSQLCommand::instance().gettbUctOsnova2(
                QString::number(gv.getLastIDTbUctOsnova()));
            const worktable::MergeResult merged = worktable::mergeRows(*AdsTableUctOsnova, source);
            // The last known ID moves on only after the rows are in the work table. If the merge
            // throws, it stays and the next merge asks for the same rows again.
            if (merged.rows() > 0)
                gv.setLastIDTbUctOsnova();
            formatovatCiastky();
            refreshTable(merged.lastAppendedKey());
        },
        location("setAdsTableUctOsnova"));
    // A guard of its own: the sums are worked out even when the merge above has failed, and a
    // failure here does not undo the merge.
    guarded([this] { vypocitatSumy(); }, location("setAdsTableUctOsnova"));
}

void TFUctOsnova::updateAdsTableUctOsnova(int id)
{
    guarded(
        [&] {
            if (!AdsTableUctOsnova)
                return;
            db::Query query = sqlcmd::openQuery(
                connection(), CSQLCommand::instance().gettbUctOsnovaPriEdit(QString::number(id)));
            // The query is moved to its row here, and the filler gets it already standing there.
            // No row means that the account no longer meets the list's condition, so its copy must
            // leave the work table too.
            if (query.next()) {
                CControlTempTable::instance().updateAdsTableUctOsnova(query, AdsTableUctOsnova);
                formatovatCiastky();
            } else {
                // Renumbered to 701 or gone: no longer part of the list.
                connection().execute(db::Statement{
                    QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(AdsTableUctOsnova->sqlName()), {id}});
            }
            refreshTable(id);
        },
        location("updateAdsTableUctOsnova"));
    guarded([this] { vypocitatSumy(); }, location("updateAdsTableUctOsnova"));
}

// ---- sums -------------------------------------------------------------------------------

void TFUctOsnova::vypocitatSumy()
{
    // The sums come from a statement of their own and not from the grid's rows; the filter of the
    // list is not passed to it.
    db::Query query = sqlcmd::openQuery(connection(), CSQLCommand::instance().getSumMaDatDalUctOsnova());
    double maDat = 0;
    double dal = 0;
    if (query.next()) {
        // SQL gives null for a sum over no rows; it is shown as zero, as is a query that returns
        // nothing.
        maDat = query.isNull(0) ? 0 : query.asDouble(0);
        dal = query.isNull(1) ? 0 : query.asDouble(1);
    }
    const QString format = QStringLiteral("#0.00");
    Edit_MaDatSpolu->setText(worktable::formatFloat(double(CService::RoundD(maDat, 2)), format));
    Edit_DalSpolu->setText(worktable::formatFloat(double(CService::RoundD(dal, 2)), format));
}

// Puts each sum exactly under its column. It is called from signals and events that can come
// before a table is attached, hence the early return.
void TFUctOsnova::umiestnitSumy()
{
    if (!model() || !Panel_Spolu)
        return;
    const QHeaderView* header = grid()->horizontalHeader();
    // The distance from the panel's left edge to the grid's viewport, both measured in the form.
    // With the viewport at 30 and the panel at 10 it is 20, so a column at 200 in the viewport
    // gets its sum at 220; scrolled by 50, the column is at 150 and the sum at 170.
    const int origin = grid()->viewport()->mapTo(this, QPoint(0, 0)).x() - Panel_Spolu->mapTo(this, QPoint(0, 0)).x();
    const QPair<QLineEdit*, const char*> sumy[] = {{Edit_MaDatSpolu, "MaDat"}, {Edit_DalSpolu, "Dal"}};
    for (const auto& [edit, field] : sumy) {
        // Looked up by field name, and the header is asked by that index, so the sum follows its
        // column when the user moves it. A hidden or absent column hides its sum.
        const int column = model()->fieldIndex(QLatin1String(field));
        if (column < 0 || grid()->isColumnHidden(column)) {
            edit->hide();
            continue;
        }
        edit->setGeometry(origin + header->sectionViewportPosition(column), 5, header->sectionSize(column),
                          Edit_MaDatSpolu->sizeHint().height());
        edit->show();
    }
}

void TFUctOsnova::resizeEvent(QResizeEvent* event)
{
    ui::ListForm::resizeEvent(event);
    umiestnitSumy();
}

void TFUctOsnova::showEvent(QShowEvent* event)
{
    ui::ListForm::showEvent(event);
    // The layouts may have given the grid and the panel their final places only for this showing,
    // so positions worked out earlier may not hold.
    umiestnitSumy();
    // A picker opens with the list in hand, as the framework chart does:
    // typed digits and Enter reach it, not the first button.
    if (selectionMode())
        grid()->setFocus(Qt::OtherFocusReason);
}

// ---- picker -------------------------------------------------------------------------------

void TFUctOsnova::setSelSUSelAU(const QString& selSU, const QString& selAU)
{
    // The parameters hide the members of the same name, hence this->. The values are kept even
    // when the list is empty and no row can be chosen.
    this->selSU = selSU;
    this->selAU = selAU;
    if (!hasRows())
        return;
    // For 518 and 001, first a row that matches both parts, then the first one whose SyntUcet
    // begins with 518. If that fails too, qMax turns the negative result into row 0, which exists
    // because hasRows() was checked.
    int row = najstSUAU(selSU, selAU);
    if (row < 0)
        row = model()->locatePrefix(QStringLiteral("SyntUcet"), selSU);
    // Neither: the first row.
    locate(QStringLiteral("ID"), model()->value(qMax(row, 0), QStringLiteral("ID")));
}

// Only the ID is handed over. In an empty list nothing is written, so the caller still reads -1.
void TFUctOsnova::vybrat()
{
    if (!hasRows())
        return;
    vybraneID = currentValue(QStringLiteral("ID")).toInt();
}

// ---- search and filter -----------------------------------------------------------------------

int TFUctOsnova::najstSUAU(const QString& su, const QString& au) const
{
    // Finds the pair in the work table by SQL and turns the hits into grid rows; -1 when there is
    // none.
    if (!AdsTableUctOsnova || !model())
        return -1;
    // Starting from the grid's own filter limits the hits to rows that the user can see.
    db::Condition condition = model()->filter();
    condition.startsWith(QStringLiteral("SyntUcet"), su, true);
    condition.startsWith(QStringLiteral("AnalyUcet"), au, true);
    QVariantList values;
    // toSql fills values while it builds the text, so it must run before bindAll.
    const QString where = condition.toSql(AdsTableUctOsnova->columnNames(), values);
    db::Query query(connection(), QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(AdsTableUctOsnova->sqlName(), where));
    query.bindAll(values);
    // The first of them in the grid's order.
    int best = -1;
    // The SELECT has no ORDER BY, so its hits come in no set sequence. Hits at rows 7, 3 and 12
    // give 3; a negative row is not in the grid and is passed over.
    while (query.next()) {
        const int row = model()->rowOfRowId(query.asInt64(0));
        if (row >= 0 && (best < 0 || row < best))
            best = row;
    }
    return best;
}

// The split applies only in the order SuAu and from the fourth character on: "518" goes to the
// base's search, "518001" is looked up as 518 and 001. Characters after the sixth are ignored.
int TFUctOsnova::searchRow(const QString& text) const
{
    // "3430": the synthetic account 343, the analytic one beginning with 0.
    if (currentOrder() == SuAu && text.size() > 3)
        return najstSUAU(text.left(3), text.mid(3, 3));
    return ui::ListForm::searchRow(text);
}

db::Condition TFUctOsnova::filterCondition(const QString& text) const
{
    // The same limits as in searchRow; keep the two alike, or the search and the filter would read
    // one text differently. "51800" leaves the accounts whose SyntUcet begins with 518 and
    // AnalyUcet with 00.
    if (currentOrder() != SuAu || text.size() <= 3)
        return ui::ListForm::filterCondition(text);
    db::Condition condition;
    condition.startsWithUpper(QStringLiteral("SyntUcet"), text.left(3));
    condition.startsWithUpper(QStringLiteral("AnalyUcet"), text.mid(3, 3));
    return condition;
}

// ---- add, edit, duplicate, delete ---------------------------------------------------------------

QString TFUctOsnova::nazovPolozkyFr(const QString& id) const
{
    const CGlobalVar& gv = CGlobalVar::instance();
    // The extra name is read only when one of these two flags is set; otherwise the editor gets an
    // empty text.
    if (!gv.getIsIcoEqualsWithPirsonelIco() && !gv.getIsIcoEqualsWithQuintaraIco())
        return QString();
    db::Connection& conn = connection();
    bool hasColumn = false;
    // The column need not exist in every database, and a SELECT naming an absent column would
    // fail, so the columns are looked through first. Case is ignored, as SQL does for column
    // names.
    for (const db::ColumnInfo& c : conn.columns(QStringLiteral("tbUctOsnova")))
        hasColumn = hasColumn || c.name.compare(QLatin1String("NazovPolozkyFr"), Qt::CaseInsensitive) == 0;
    if (!hasColumn)
        return QString();
    return sqlcmd::scalar(conn, CSQLCommand::instance().getNazovPolozkyFrFromtbUctOsnova(id)).toString();
}

void TFUctOsnova::BitBtn_PridatClick()
{
    {
        // The inner block frees the editor before the list is refreshed. The -1 tells it that
        // there is no stored row yet.
        TFAddEditUctovaOsnova editor(this);
        editor.setID(-1);
        editor.execModal();
    }
    setAdsTableUctOsnova();
}

void TFUctOsnova::BitBtn_EditClick()
{
    if (!hasRows())
        return;
    // Kept from before the editor opens, so that the reload concerns the edited account wherever
    // the grid stands afterwards.
    const int id = currentValue(QStringLiteral("ID")).toInt();
    auto text = [this](const char* field) { return currentValue(QLatin1String(field)).toString(); };
    {
        TFAddEditUctovaOsnova editor(this);
        editor.edit(id, text("SyntUcet"), text("AnalyUcet"), text("NazovPolozky"), text("Druh"), text("MaDat"),
                    text("Dal"), nazovPolozkyFr(QString::number(id)));
        editor.execModal();
    }
    // Runs after a cancelled edit as well; the row is then simply read again unchanged.
    updateAdsTableUctOsnova(id);
}

void TFUctOsnova::duplovat()
{
    // The main window calls it directly: nothing may leave it.
    guarded(
        [this] {
            if (!hasRows())
                return;
            const QString id = currentValue(QStringLiteral("ID")).toString();
            auto text = [this](const char* field) { return currentValue(QLatin1String(field)).toString(); };
            {
                TFAddEditUctovaOsnova editor(this);
                // The -1 in place of the ID makes the copy a new row, while the remaining values
                // come from the current one. NazovPolozkyFr is fetched by the source row's ID,
                // since it is not among the list's columns.
                editor.duplovat(QStringLiteral("-1"), text("SyntUcet"), text("AnalyUcet"), text("NazovPolozky"),
                                text("Druh"), text("MaDat"), text("Dal"), nazovPolozkyFr(id));
                editor.execModal();
            }
            setAdsTableUctOsnova();
        },
        location("duplovat"));
}

void TFUctOsnova::vymazat()
{
    try {
        const CSQLCommand& sql = CSQLCommand::instance();
        db::Connection& conn = connection();
        // Read while the row is still current; both callbacks below use these copies and not the
        // grid.
        const QString id = currentValue(QStringLiteral("ID")).toString();
        const QString su = currentValue(QStringLiteral("SyntUcet")).toString();
        const bool deleted = deleteCurrentRow(
            // An account of a journal entry or of a pre-set posting, or one
            // the closing needs, stays.
            [&] {
                // One true answer is enough to keep the account. The check by number comes first,
                // so the two counts are not queried when it already decides.
                return CService::kitorolhetoUctovaOsnova(su)
                    || sqlcmd::scalar(conn, sql.getPocetUctovDennikUctOsnova(id)).toLongLong() > 0
                    || sqlcmd::scalar(conn, sql.getPocetPredkontacieUctOsnova(id)).toLongLong() > 0;
            },
            [&] {
                // Has to be read before the script runs, because it is looked up through the row
                // that the script deletes.
                const QVariant rozpUct = sqlcmd::scalar(conn, sql.getRozpUctFKFromUctOsnovaByID(id));
                // The number pair goes with its row, both or neither; a row
                // that never got a pair goes alone.
                db::Script script;
                if (!rozpUct.isNull() && rozpUct.toLongLong() != 0)
                    script << sql.deleteFromtbRozpocUctyByID(rozpUct.toString());
                script << sql.deleteFromtbUctOsnovaByID(id);
                TDM_AdsConn::instance().adsConnExecute2(script);
                const CGlobalVar& gv = CGlobalVar::instance();
                // Reached only when the script did not throw, so a failed delete leaves no entry
                // in the log.
                CService::logAkcii(id, QStringLiteral("Delete"), QStringLiteral("tbUctOsnova"),
                                   QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                                   gv.getUctovanyRok(), gv.getTxtIco());
            });
        // Deleting the highest ID lowers the last one. Were 120 deleted and still remembered, a
        // new account given 120 again would not lie above it, and the next merge would miss it.
        if (deleted)
            CGlobalVar::instance().setLastIDTbUctOsnova();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("vymazat"));
    }
}

// ---- print and keys ---------------------------------------------------------------------------------

bool TFUctOsnova::formKey(QKeyEvent* event)
{
    // D and H beside the base's keys.
    if (!AdsTableUctOsnova)
        return false;
    // Comes before the switch, so that digits typed over the list are taken as the start of an
    // account number.
    if (napisaneCislice(event))
        return true;
    switch (event->key()) {
    case Qt::Key_D:
        if (!BitBtn_Edit->isEnabled())
            return false;
        duplovat();
        return true;
    case Qt::Key_H:
        if (!BitBtn_Vymazat->isEnabled())
            return false;
        showSearch();
        return true;
    default:
        return false;
    }
}

bool TFUctOsnova::napisaneCislice(QKeyEvent* event)
{
    // Digits typed over the list find the account that begins with them
    // ("518", "518001" in the order SU a AU); a pause starts a new search.
    const QString text = event->text();
    // Digits typed into another field, such as the search text, are left alone, and so are
    // shortcuts with Ctrl or Alt.
    if (QApplication::focusWidget() != grid() || text.size() != 1 || !text.at(0).isDigit()
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // The timer is not valid before the first digit. Typing 5, 1, 8 quickly searches for "5", "51"
    // and "518"; a 3 after a longer pause searches for "3" alone.
    if (!napisane_.isValid() || napisane_.elapsed() > QApplication::keyboardInputInterval())
        napisaneText_.clear();
    // Restarted with each digit, so the limit applies to the gap between two digits and not to the
    // whole number.
    napisane_.start();
    napisaneText_ += text;
    search(napisaneText_);
    // The digit counts as used even when no account matches, and it stays in the collected text
    // until a pause clears it.
    return true;
}
