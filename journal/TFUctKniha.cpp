/*
 * Runs the window of one accounting journal: its entries are copied from the database into a work
 * table, and a grid shows, sorts, searches, filters and ticks them. Opening goes through
 * setFromDennikFK, which stores the journal number before createAdsTableUctDennik builds the
 * table. After an edit the affected rows are read again through obnovitZaznamy, while a delete of
 * several entries reloads the whole table. New entries are found by a stamp of the last ID kept in
 * CGlobalVar. The ticks live as a text of IDs in globIdListString, and
 * setEditDelPreshowUcovaneStranyByMDD forces the sums label to be read again after a change.
 */
#include "TFUctKniha.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "DbTransaction.h"
#include "ExceptionU.h"
#include "FormOpeners.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "SettingsU.h"
#include "TFAddEditUctKniha.h"
#include "TFZostatokPokladnaBanka.h"
#include "WorkTableMerge.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <optional>

namespace {

// The choice of the other-book chooser outlives the form: the book list
// reads it after freeing the journal.
QString openOtherKnih;

// The names under which FormOpeners and ui::printAvailable are asked for the print and multi-edit
// forms; buttonsUpdated keeps the matching button disabled while the form is not there.
const QString kPrint = QStringLiteral("TFTlacoveZostavy");
const QString kMultiEdit = QStringLiteral("TFMultiEditUctKniha");
const QString kTick = QStringLiteral("SelectZoznam");
// Must equal the title of the first entry of kStlpce, since the title is put back to this text
// whenever the ticks are cleared.
const QString kTickTitle = QStringLiteral("     ");
// The tick column's title while every row is ticked.
const QString kAllTickedTitle = QStringLiteral("  X  ");

// Builds the method's name that goes into error texts, for example "TFUctKniha.duplovat".
QString location(const char* method)
{
    return QStringLiteral("TFUctKniha.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// The forty grid columns in the order of the work table.
struct Stlpec {
    // The column's name in the work table, by which currentValue and model()->value read it, so
    // renaming one here means changing those calls too.
    const char* field;
    const char* title;
    // Hidden in both modes, but still readable: ID, Dennik_FK and the account keys are taken from
    // the row through such columns.
    bool hidden;
    // Shown only while rozpoctovyRezim() is true.
    bool budget = false;
    bool right = false;
};

// The position of an entry is its grid column number, counted from 0: Cislo is 7 and Ciastka is
// 21. kPoradia and the two constants below refer to columns by these numbers, so inserting or
// moving an entry shifts them all.
const Stlpec kStlpce[] = {
    {"SelectZoznam", "     ", false},
    {"ID", "ID", true},
    {"Dennik_FK", "Dennik_FK", true},
    {"zdNazov", "zdNazov", true},
    {"Uct_UctOsn_FK", "Uct_UctOsn_FK", true},
    {"Pr_UctOsn_FK", "Pr_UctOsn_FK", true},
    {"CisloSort", "CisloSort", true},
    {"Cislo", "Číslo       ", false},
    {"Datum", "Dátum    ", false},
    {"Popis", "Popis                      ", false},
    {"PredkTyp_FK", "Predk. Typ", false},
    {"MaDatSUAU", "MáDať  ", false},
    {"FaktKnih", "FaK", false},
    {"FaktKnihCislo", "FaktKnihCislo", true},
    {"VarSymb", "Var.Symbol", false},
    {"Fakt_FK", "Fakt_FK", true},
    {"DalSUAU", "Dal     ", false},
    {"Pr_FaktKnih", "FaK", false},
    {"PrFaktKnihCislo", "PrFaktKnihCislo", true},
    {"Pr_VarSymb", "Var.Symbol", false},
    {"Pr_Fakt_FK", "Pr_Fakt_FK", true},
    {"Ciastka", "        Čiastka", false, false, true},
    {"CezKniha", "CezKniha", true},
    {"HS", "HS ", true},
    {"Prg", "Prog", false, true},
    {"PodPrg", "PodP", false, true},
    {"Prj", "Prj", false, true},
    {"DruhClen", "D", false, true},
    {"Zdr", "Zdr ", false, true},
    {"Kap", "K", false, true},
    {"Odd", "Od", false, true},
    {"Skup", "S", false, true},
    {"Tried", "T", false, true},
    {"PodTr", "Tp", false, true},
    {"Pol", "Pol", false, true},
    {"PodP", "PodP", false, true},
    {"DoplRozl", "R", false, true},
    {"Plnenie", "    Plnenie", false, true, true},
    {"UctNaMesiac_FK", "UctNaMesiac_FK", true},
    {"CiastkaFloat", "CiastkaFloat", true},
};
constexpr int kStlpecCislo = 7;
constexpr int kStlpecCiastka = 21;

// The texts are stored as UTF-8 because of the Slovak letters; reading them as Latin-1 would
// garble titles such as "Číslo". The column must be a valid position in kStlpce.
QString title(int column)
{
    return QString::fromUtf8(kStlpce[column].title);
}

// The orders: the sort menu's items in their order. Every order but the
// first two and "Čiastka" is the index of one column, titled like it.
// "Číslo a dátum" is the first and the default.
constexpr int kCisloDatum = 0;

// One sort order with what the search and filter edits may do while it is chosen. An order can be
// searchable without being filterable and the reverse: Čiastka is only filtered, HS only searched.
struct PoradieDef {
    const char* menu;   // the item of the sort menu
    const char* index;  // the index tag (and its column)
    int column;         // the grid column whose title chooses it; -1 none
    int maxLength;      // of the search and filter edits; 0 unlimited
    bool search;        // searched by its column
    bool filter;        // filtered by its column
    bool budget;        // a budget column: hidden without budget mode
};

// The position here is the order's number everywhere: in setOrders, in hladanie_, in
// poradiaRozpoctu_ and among the items of the sort menu. A new order therefore needs its menu item
// at the same position, and "CisloDatum" has to stay first, as kCisloDatum is 0.
const PoradieDef kPoradia[] = {
    {"Číslo a dátum", "CisloDatum", -1, 20, true, true, false},
    {"Čislo", "CisloSort", kStlpecCislo, 10, true, true, false},
    {"Dátum", "Datum", 8, 10, true, true, false},
    {"Popis", "Popis", 9, 0, true, true, false},
    {"Predk.Typ", "PredkTyp_FK", 10, 0, false, false, false},
    {"MaDat", "MaDatSUAU", 11, 7, true, true, false},
    {"Fakt.kniha", "FaktKnih", 12, 3, true, true, false},
    {"Var.Symb.", "VarSymb", 14, 10, true, true, false},
    {"Dal", "DalSUAU", 16, 7, true, true, false},
    {"Pr_Fakt.kniha", "Pr_FaktKnih", 17, 3, true, true, false},
    {"Pr_Var.Symb.", "Pr_VarSymb", 19, 10, true, true, false},
    {"Čiastka", "CiastkaFloat", kStlpecCiastka, 15, false, true, false},
    {"HS", "HS", 23, 3, true, false, false},
    {"Prg", "Prg", 24, 3, true, false, true},
    {"PodPrg", "PodPrg", 25, 3, true, false, true},
    {"Prj", "Prj", 26, 3, true, false, true},
    {"Druh.člen.", "DruhClen", 27, 4, true, false, true},
    {"Zdoj", "Zdr", 28, 4, true, false, true},
    {"Kap", "Kap", 29, 3, true, false, true},
    {"Odd", "Odd", 30, 3, true, false, true},
    {"Skup", "Skup", 31, 4, true, false, true},
    {"Tried", "Tried", 32, 4, true, false, true},
    {"PodTr", "PodTr", 33, 4, true, false, true},
    {"Pol", "Pol", 34, 4, true, false, true},
    {"PodP", "PodP", 35, 4, true, false, true},
    {"Dopl.rozl.", "DoplRozl", 36, 15, true, false, true},
    {"Plnenie", "Plnenie", 37, 0, true, false, true},
};

// The name of a book in the chooser: whole below 15 characters, else its
// first 14 and a full stop.
QString skratit(const QString& nazov)
{
    return nazov.size() < 15 ? nazov : nazov.left(14) + QLatin1Char('.');
}

// The number part of a text of more than ten characters: the number padded
// with blanks to ten, so the blanks typed to reach the date are no part of it.
QString cisloZTextu(const QString& text)
{
    // With "12        01.02.2024" the first ten characters are "12" and eight blanks, and
    // stripping the blanks leaves "12". Blanks at the front are kept.
    QString c = text.left(10);
    while (c.endsWith(QLatin1Char(' ')))
        c.chop(1);
    return c;
}

QString cislo(const QVariant& v)
{
    // Null turns into an empty text, so the editors and statements that take texts get "" for a
    // missing value.
    return v.isNull() ? QString() : v.toString();
}

// A sum of the label, to the cent.
QString suma(double v)
{
    return worktable::formatFloat(double(CService::RoundD(v, 2)), QStringLiteral("#0.00"));
}

// "12,1": the IDs in the order given.
QString zoznamID(const QList<qint64>& ids)
{
    // The inverse of sqlcmd::parseIdList, which zaskrtnute uses; an empty list gives an empty
    // text.
    QStringList texty;
    for (qint64 id : ids)
        texty << QString::number(id);
    return texty.join(QLatin1Char(','));
}

// The IDs of the list that the work table holds, by one query.
QSet<qint64> kluceVTabulke(const WorkTable& table, const QList<qint64>& ids)
{
    // Returns early on an empty list, for which there would be no ID to put between the brackets
    // of IN. The table's name is put into the text because SQL takes no parameter for a name,
    // while the IDs are bound.
    QSet<qint64> kluce;
    if (ids.isEmpty())
        return kluce;
    db::Statement st{QStringLiteral("SELECT ID FROM %1 WHERE ID IN (").arg(table.sqlName()), {}, {}};
    st.sql += db::idPlaceholders(ids, st.positional) + QLatin1Char(')');
    db::Query q = sqlcmd::openQuery(table.connection(), st);
    while (q.next())
        kluce.insert(q.asInt64(0));
    return kluce;
}

} // namespace

// Builds the orders, the additional buttons and the connections, but reads no entries: the form
// stays without a work table until setFromDennikFK is called.
TFUctKniha::TFUctKniha(QWidget* parent)
    : ui::ListForm(parent)
{
    // Both choices live outside the form, so one left by an earlier journal would otherwise look
    // like a choice made in this one.
    openOtherKnih.clear();
    CGlobalVar::instance().setZoznamFaktPoklUctDen(QString());

    setObjectName(QStringLiteral("FUctKniha"));
    setCaption(QStringLiteral("Účtovná kniha"));
    setGridName(QStringLiteral("DBGrid_UctKniha"));
    setWidthFile(QStringLiteral("TbUctKnihaColmunwidth.ini"));
    setIndexFile(CGlobalVar::instance().getUctovDennikIndexFileName());

    QList<ui::ListOrder> orders;
    for (const PoradieDef& p : kPoradia) {
        ui::ListOrder o;
        o.tag = QString::fromLatin1(p.index);
        o.column = p.column;
        o.maxLength = p.maxLength;
        // Sorted by two columns: the numeric CisloSort first, then Datum among entries of equal
        // number. The marks name the visible column Cislo instead, because CisloSort is hidden.
        if (o.tag == QLatin1String("CisloDatum")) {
            o.title = QStringLiteral("Číslo a dátum");
            o.terms = {{QStringLiteral("CisloSort")}, {QStringLiteral("Datum")}};
            o.marks = QStringList{QStringLiteral("Cislo"), QStringLiteral("Datum")};
        } else if (o.tag == QLatin1String("CisloSort")) {
            o.title = QStringLiteral("Číslo");
            o.terms = {{o.tag}};
            o.marks = QStringList{QStringLiteral("Cislo")};
        } else if (o.tag == QLatin1String("CiastkaFloat")) {
            // Sorted by the hidden CiastkaFloat and marked on the visible Ciastka, the column
            // whose title chooses this order.
            o.title = QStringLiteral("Čiastka");
            o.terms = {{o.tag}};
            o.marks = QStringList{QStringLiteral("Ciastka")};
        } else {
            o.title = title(p.column);
            o.terms = {{o.tag}};
        }
        orders << o;
        Hladanie h;
        // Searching and filtering work on the column the user sees, not on the one that sorts:
        // typed text is compared with Cislo and Ciastka rather than with CisloSort and
        // CiastkaFloat.
        const QString column = o.tag == QLatin1String("CisloSort") || o.tag == QLatin1String("CisloDatum")
            ? QStringLiteral("Cislo")
            : o.tag == QLatin1String("CiastkaFloat") ? QStringLiteral("Ciastka") : o.tag;
        if (p.search)
            h.hladat = column;
        if (p.filter)
            h.filter = column;
        // Added for every order, even when both names stay empty, so that hladanie_ keeps the same
        // numbering as the orders. An empty name is what tells searchRow and filterCondition to do
        // nothing.
        hladanie_ << h;
        // The order was appended just above, so size minus one is its own number;
        // setDBGridUctKnihaVisualization uses it as the menu position to show or hide.
        if (p.budget)
            poradiaRozpoctu_ << int(orders.size()) - 1;
    }
    setOrders(orders, kCisloDatum);
    // The menu wording differs from the titles given to the orders, for instance "Fakt.kniha" in
    // the menu against "FaK" in the grid, so it is set here separately. The loop stops at the
    // shorter of the two lists.
    const QList<QAction*> items = popupMenu()->findChild<QMenu*>(QStringLiteral("MenuItem_Triedit"))->actions();
    for (int i = 0; i < items.size() && i < int(std::size(kPoradia)); ++i)
        items[i]->setText(QString::fromUtf8(kPoradia[i].menu));
    addRowButton(Button_Prisposobit);

    // The buttons are no auto-default buttons, so Enter in the dialog does not press them, and
    // they take the focus by Tab only, so a mouse click leaves it in the grid.
    auto makeButton = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, Panel_Buttons);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        buttonsLayout()->addWidget(b);
        return b;
    };
    SpeedButton_Tlac = makeButton("SpeedButton_Tlac", QStringLiteral("Tlač"));
    SpeedButton_Tlac->setEnabled(false);
    BitBtn_Zostatok = makeButton("BitBtn_Zostatok", QStringLiteral("Zostatok"));
    ComboBox_UDC = new QComboBox(Panel_Buttons);
    ComboBox_UDC->setObjectName(QStringLiteral("ComboBox_UDC"));
    ComboBox_UDC->setFocusPolicy(Qt::TabFocus);
    ComboBox_UDC->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    buttonsLayout()->addWidget(ComboBox_UDC);
    Label_SumaMaDatDal = new QLabel(Panel_Buttons);
    Label_SumaMaDatDal->setObjectName(QStringLiteral("Label_SumaMaDatDal"));
    buttonsLayout()->addSpacing(10);
    buttonsLayout()->addWidget(Label_SumaMaDatDal);

    connect(SpeedButton_Tlac, &QPushButton::clicked, this,
            [this] { guarded([this] { SpeedButton_TlacClick(); }, location("SpeedButton_TlacClick")); });
    connect(BitBtn_Zostatok, &QPushButton::clicked, this,
            [this] { guarded([this] { BitBtn_ZostatokClick(); }, location("BitBtn_ZostatokClick")); });
    // QComboBox::activated comes only from a choice of the user. A signal that also follows
    // setCurrentIndex would close the form while setCmbBoxUDC is still filling the list.
    connect(ComboBox_UDC, &QComboBox::activated, this,
            [this](int index) { guarded([this, index] { ComboBox_UDCSelect(index); }, location("ComboBox_UDCSelect")); });
    // Only the tick column's title is handled here, and only while that column is shown; in the
    // posting modes it is hidden and there is nothing to tick.
    connect(grid(), &ui::ListGrid::titleClicked, this, [this](int column) {
        if (column == 0 && !grid()->isColumnHidden(0))
            guarded([this] { oznacitVsetky(); }, location("DBGridTitleClick"));
    });
    connect(grid(), &ui::ListGrid::activatedRow, this,
            [this](int row) { guarded([this, row] { aktivovanyRiadok(row); }, location("DBGridDblClick")); });
    // Multiple editing and printing are enabled once their forms are there.
    connect(&ui::FormOpeners::instance(), &ui::FormOpeners::changed, this, [this] { buttonsUpdated(); });

    // P, E, Delete, Esc and the keys of the search and filter edits are the
    // base's; Enter and the rest the journal's own.
    setKeys(KeyAddEditDelete | KeyEscape | KeyEscapeEmptiesEdits | KeyFilterDecimalComma);
}

TFUctKniha::~TFUctKniha()
{
    // A form freed without being closed still leaves no work table behind.
    if (AdsTableUctKniha) {
        // The table is detached from the grid before it is released. An exception must not leave a
        // destructor, as that would end the program, so a failure is swallowed here.
        try {
            detachTable();
            releaseTable();
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

// Gives the code of the chosen book, such as "D3" or "FaP". It is empty when no book has been
// chosen since the last journal was constructed.
QString TFUctKniha::getOpenOtherKnih()
{
    return openOtherKnih;
}

// Anything but the exact text "False" counts as budget mode, a missing or empty setting included.
bool TFUctKniha::rozpoctovyRezim()
{
    return CSettings::read(settings::rozpoctom) != QLatin1String("False");
}

// The entry point after construction. The journal number must be stored before the table is
// created, because the query, the chooser and the sums label all read dennikCisloForm.
void TFUctKniha::setFromDennikFK(int dennikFKTemp, const QString& menoDennika,
                                 const QString& parActiveContrcolFormName)
{
    try {
        resize(1240, 740); // as large as the screen allows
        setCaption(QStringLiteral("Účtovný dennik - ") + menoDennika);
        dennikCisloForm = dennikFKTemp;
        globalActiveContrcolFormName = parActiveContrcolFormName;
        createAdsTableUctDennik();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setFromDennikFK"));
    }
}

// ---- the work table -----------------------------------------------------------------

WorkTable* TFUctKniha::naplnitTabulku(db::Connection& connection, QObject* owner, const QString& tableName,
                                     int dennik)
{
    // Static in use: everything it needs comes as arguments, so the table can be filled without
    // reading a form's state. The query for a full load gets an empty last argument, where
    // setAdsTableUctDennik passes the stamp.
    CControlTempTable& ctt = CControlTempTable::instance();
    db::Query query = sqlcmd::openQuery(
        connection, CSQLCommand::instance().getUctovDennik2(QString::number(dennik), QString()));
    WorkTable* table = ctt.CreateAdsTableUctDennik(connection, owner, tableName);
    ctt.setAdsTableUctDennik(query, table, CControlTempTable::Sumy::Zobrazene);
    return table;
}

// Builds the table from nothing, or replaces the one already there, and then redoes all that hangs
// on it: columns, ticks, signal connections, the chooser and the sums.
void TFUctKniha::createAdsTableUctDennik()
{
    try {
        // The grid has to let go of the old table before it is released, or it would go on showing
        // rows of a table that is gone.
        if (AdsTableUctKniha) {
            detachTable();
            releaseTable();
        }
        db::Connection& conn = connection();
        CGlobalVar& gv = CGlobalVar::instance();
        // Read before the rows, so that an entry saved meanwhile comes with the next refresh.
        gv.setLastIDTbUctovDennikov();
        AdsTableUctKniha = naplnitTabulku(conn, this, gv.getTempUctovDennikovAdsTableName(), dennikCisloForm);
        const bool rozpocet = rozpoctovyRezim();
        setDBGridUctKnihaVisualization(rozpocet);
        attachTable(conn, AdsTableUctKniha->tableName());
        // A rebuilt table has no ticks.
        globIdListString.clear();
        // -1 means the title has not been clicked since the load, 1 that the last click ticked
        // all, 0 that it cleared all. oznacitVsetky treats -1 and 0 alike.
        setAllRowCheckboxInt = -1;
        model()->setCheckColumn(kTick);
        model()->setHeaderData(0, Qt::Horizontal, kTickTitle);
        connect(model(), &ui::WorkTableModel::checkChanged, this, [this](int row, bool checked) {
            guarded([&] { zaskrtnutieZmenene(row, checked); }, location("CheckBox1Click"));
        });
        // Connected after attachTable, because a Qt view gets a new selection model whenever its
        // model is set, and a connection made to an earlier one would stay silent.
        connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { guarded([this] { showUcovaneStranyByMDD(); }, location("AdsTableUctKnihaAfterScroll")); });
        setCmbBoxUDC();
        // Opens the list on its last row in the current order. An empty journal has no last row,
        // hence the check.
        if (hasRows())
            locate(QStringLiteral("ID"), model()->value(model()->rowCount() - 1, QStringLiteral("ID")));
        // Called directly as well, since the current row need not have changed. If it did, the
        // label already holds this number and the method returns without a second query.
        showUcovaneStranyByMDD();
    } catch (const std::exception& e) {
        throw Exception(ui::failureText(e, location("createAdsTableUctDennik")));
    }
}

// Turns kStlpce into the grid's columns for the current mode and shows the sort items of the
// budget columns only when those columns are shown.
void TFUctKniha::setDBGridUctKnihaVisualization(bool rozpocet)
{
    const Qt::Alignment vpravo = Qt::AlignRight | Qt::AlignVCenter;
    QList<ui::ListColumn> columns;
    for (const Stlpec& s : kStlpce) {
        ui::ListColumn c;
        c.field = QString::fromLatin1(s.field);
        c.title = QString::fromUtf8(s.title);
        // Two reasons to hide: the column is internal, or it belongs to the budget and the budget
        // mode is off. Prg, for example, appears only in budget mode, while CezKniha does not
        // appear in either.
        c.hidden = s.hidden || (s.budget && !rozpocet);
        if (c.field == kTick)
            c.hidden = fromKnihaFaktur || fromPokladna; // ticks only in plain mode
        if (s.right)
            c.alignment = vpravo;
        columns << c;
    }
    setColumns(columns);
    const QList<QAction*> items = popupMenu()->findChild<QMenu*>(QStringLiteral("MenuItem_Triedit"))->actions();
    for (int order : poradiaRozpoctu_)
        if (order < items.size())
            items[order]->setVisible(rozpocet);
}

void TFUctKniha::releaseTable()
{
    worktable::releaseTable(AdsTableUctKniha, CGlobalVar::instance().getUctovDennikIndexFileName());
}

// ---- the other-book chooser ---------------------------------------------------------------

void TFUctKniha::setCmbBoxUDC()
{
    // Lists the journals, then the cash books, then five fixed invoice books. Each item carries
    // its code as data, which ComboBox_UDCSelect reads instead of taking the shown text apart.
    ComboBox_UDC->clear();
    db::Connection& conn = connection();
    const CSQLCommand& sql = CSQLCommand::instance();
    struct Kniha {
        int cislo;
        QString kod;
        QString nazov;
    };
    QList<Kniha> denniky;
    {
        db::Query q = sqlcmd::openQuery(conn, sql.getZoznamDennikov2(QString(), QString()));
        while (q.next()) {
            const QString c = q.asString(QStringLiteral("Cislo")).trimmed();
            denniky << Kniha{c.toInt(), QStringLiteral("D") + c, q.asString(QStringLiteral("Nazov"))};
        }
    }
    // Without any journal the chooser stays empty; the cash books and invoice books are not
    // offered then either.
    if (denniky.isEmpty())
        return;
    // Sorted as numbers, so D10 follows D9 rather than D1. A number that is no integer converts to
    // 0 and comes first among the positive ones; equal numbers keep the order of the query.
    std::stable_sort(denniky.begin(), denniky.end(), [](const Kniha& a, const Kniha& b) { return a.cislo < b.cislo; });
    QList<Kniha> pokladne;
    {
        db::Query q = sqlcmd::openQuery(conn, sql.getZoznamPokladna2(QString()));
        while (q.next())
            pokladne << Kniha{int(q.asInt64(QStringLiteral("Cislo"))),
                              q.asString(QStringLiteral("Znak")),
                              q.asString(QStringLiteral("Nazov"))};
    }
    std::stable_sort(pokladne.begin(), pokladne.end(), [](const Kniha& a, const Kniha& b) { return a.cislo < b.cislo; });

    // Position of this form's own journal. It stays -1 when the journal is not in the list, and
    // setCurrentIndex(-1) then leaves the chooser with nothing selected.
    int vlastny = -1;
    for (const Kniha& k : denniky) {
        if (k.cislo == dennikCisloForm && vlastny < 0)
            vlastny = ComboBox_UDC->count();
        // Journal 3 named "Bankové výpisy hlavné" is shown as "D3-Bankové výpisy." and carries the
        // code "D3".
        ComboBox_UDC->addItem(k.kod + QLatin1Char('-') + skratit(k.nazov), k.kod);
    }
    for (const Kniha& k : pokladne)
        ComboBox_UDC->addItem(k.kod + QLatin1Char('-') + skratit(k.nazov), k.kod);
    const QPair<const char*, const char*> knihy[] = {{"FaP", "FaP-Prijaté faktúry"},
                                                    {"FaV", "FaV-Vystav. faktúry"},
                                                    {"DoP", "DoP-Dobropis došlá -"},
                                                    {"DoV", "DoV-Vystav. Dobrop."},
                                                    {"FaZ", "FaZ-Záloh. faktúry"}};
    for (const auto& [kod, text] : knihy)
        ComboBox_UDC->addItem(QString::fromUtf8(text), QString::fromLatin1(kod));
    ComboBox_UDC->setCurrentIndex(vlastny);
}

void TFUctKniha::ComboBox_UDCSelect(int index)
{
    // The signal also comes when the item already shown is picked again, so choosing the journal's
    // own book closes the form like any other choice.
    if (index < 0 || index >= ComboBox_UDC->count())
        return;
    // The code travels with its item: a journal's name never reads as a code.
    const QString kod = ComboBox_UDC->itemData(index).toString();
    // Stored in both places before closing, as whoever opened the journal reads the choice once
    // the form is gone.
    openOtherKnih = kod;
    CGlobalVar::instance().setZoznamFaktPoklUctDen(kod);
    closeForm(false);
}

// ---- refreshes ----------------------------------------------------------------------------

void TFUctKniha::setAdsTableUctDennik()
{
    // Brings in the entries added since the stamp and then moves the stamp on. It serves new
    // entries and duplicates; an edited entry may have an ID below the stamp and goes through
    // updateAdsTableUctDennik instead.
    CGlobalVar& gv = CGlobalVar::instance();
    // After a failed merge the stamp stays, so that the next refresh brings the rows.
    if (obnovitZaznamy(CSQLCommand::instance().getUctovDennik2(QString::number(dennikCisloForm),
                                                               QString::number(gv.getLastIDTbUctovDennikov())),
                       QVariant(), QStringLiteral("setAdsTableUctDennik")))
        guarded([&] { gv.setLastIDTbUctovDennikov(); }, location("setAdsTableUctDennik"));
}

void TFUctKniha::updateAdsTableUctDennik(qint64 id)
{
    // The entry's own ID is passed as the row to show, so the cursor ends on the edited entry when
    // the query still returns it.
    obnovitZaznamy(
        CSQLCommand::instance().getUctovDennikPriEdit(QString::number(dennikCisloForm), QString::number(id)), id,
        QStringLiteral("updateAdsTableUctDennik"));
}

void TFUctKniha::updateAdsTableUctDennikMulti(const QString& idList)
{
    // No row to show is named, as several entries have changed: obnovitZaznamy shows the last row
    // it had to insert, or none in particular.
    obnovitZaznamy(CSQLCommand::instance().getUctovDennikPriMultiEdit(QString::number(dennikCisloForm), idList),
                   QVariant(), QStringLiteral("updateAdsTableUctDennikMulti"));
}

bool TFUctKniha::obnovitZaznamy(const db::Statement& statement, const QVariant& ukazat, const QString& metoda)
{
    // Merges the rows of the statement into the work table: rows already there are overwritten,
    // the others inserted. The result tells whether this ran without an exception, which is how
    // setAdsTableUctDennik decides about the stamp. Having no table counts as success.
    return guarded(
        [&] {
            if (!AdsTableUctKniha)
                return;
            db::Connection& conn = connection();
            CControlTempTable& ctt = CControlTempTable::instance();
            // All IDs in the order they were read. The second list takes those with no row in the
            // work table yet, which still have to be inserted.
            QList<qint64> vsetky;
            QList<qint64> nove;
            QList<qint64> stare;
            {
                // The work table changes all or not at all.
                db::Transaction tx(conn);
                db::Query query = sqlcmd::openQuery(conn, statement);
                const int idField = query.columnIndex(QStringLiteral("ID"));
                // The column positions are looked up once, at the first row, and reused for the
                // rest of the same query.
                std::optional<StlpceZaznamu> stlpce;
                // A local step that hides the method of the same name: within this block poZmene()
                // handles the query's current row and records its ID, and has nothing to do with
                // buttons or the sums label.
                const auto poZmene = [&] {
                    if (!stlpce)
                        stlpce.emplace(query);
                    poZmeneZaznamu(query, *stlpce, false);
                    vsetky << query.asInt64(idField);
                };
                if (query.next()) {
                    // The rows are read once: each is written over its row in
                    // the table, then goes through its document's posting date.
                    // What that throws ends the refresh as a failure of its own.
                    struct Zastavene {
                        // Carries an exception of the follow-up step through
                        // updateAdsTableUctDennikVsetky. The struct does not derive from
                        // std::exception, so a handler for that type on the way does not match it,
                        // and the original is thrown again outside.
                        std::exception_ptr chyba;
                    };
                    try {
                        // The query already stands on its first row. The callback gets the number
                        // of rows the write changed: above zero the entry was in the table, zero
                        // means it is new.
                        ctt.updateAdsTableUctDennikVsetky(query, AdsTableUctKniha, [&](int zmenene) {
                            try {
                                // Must run before the entry is sorted into its list, because it
                                // appends the ID that vsetky.last() then reads.
                                poZmene();
                            } catch (...) {
                                throw Zastavene{std::current_exception()};
                            }
                            (zmenene > 0 ? stare : nove) << vsetky.last();
                        });
                    } catch (const Zastavene& z) {
                        // Leaves the transaction without a commit, so the rows written so far are
                        // undone.
                        std::rethrow_exception(z.chyba);
                    }
                    // After a failed write (shown), the rest as the table holds them.
                    if (query.hasRow()) {
                        // Marks where the unwritten rest begins. If two IDs were recorded before
                        // the write failed, od is 2 and mid(2) later gives exactly the IDs added
                        // by the loop below.
                        const qsizetype od = vsetky.size();
                        // A do loop, because the query still stands on a row that has not been
                        // handled; calling next() first would skip it.
                        do
                            poZmene();
                        while (query.next());
                        const QList<qint64> zvysne = vsetky.mid(od);
                        // For these rows no change count is known, so one query asks the table
                        // itself which of them it holds.
                        const QSet<qint64> vTabulke = kluceVTabulke(*AdsTableUctKniha, zvysne);
                        for (const qint64 id : zvysne)
                            (vTabulke.contains(id) ? stare : nove) << id;
                    }
                }
                // The rows of the given entries, in the order the query gives them.
                const auto vybrane = [&](const QList<qint64>& ids) {
                    // Wraps the original statement and narrows it to the given IDs. Its own
                    // parameters come first in the text, so the IDs have to be appended behind
                    // them in the positional list.
                    db::Statement st{QStringLiteral("SELECT * FROM (%1) WHERE ID IN (").arg(statement.sql),
                                     statement.positional, statement.named};
                    st.sql += db::idPlaceholders(ids, st.positional) + QLatin1Char(')');
                    return sqlcmd::openQuery(conn, st);
                };
                if (!nove.isEmpty()) {
                    db::Query noveQ = vybrane(nove);
                    // The same call as for the full load, so inserted rows are filled like the
                    // rest of the table.
                    ctt.setAdsTableUctDennik(noveQ, AdsTableUctKniha, CControlTempTable::Sumy::Zobrazene);
                }
                // Reached only when nothing above has thrown. The grid is refreshed after this,
                // outside the transaction.
                tx.commit();
            }
            if (vsetky.isEmpty())
                return; // an entry gone or moved to another month keeps its row
            // The row asked for wins, then the last new entry. With neither, an empty value is
            // passed and no row is named.
            refreshTable(ukazat.isValid() ? ukazat : (nove.isEmpty() ? QVariant() : QVariant(nove.last())));
        },
        QStringLiteral("TFUctKniha.") + metoda);
}

// ---- add, edit, duplicate ---------------------------------------------------------------------

void TFUctKniha::BitBtn_PridatClick()
{
    if (fromKnihaFaktur || fromPokladna) {
        // The user's own entry of the document proposes what its base still
        // lacks, by what its postings hold now (posted here, elsewhere or
        // before this journal opened, corrected or deleted since), and
        // writes what its VAT lines lack, as the loop's entries do.
        zistitZauctovane();
        // The checks go by fromKnihaFaktur first, so an invoice takes precedence if both flags
        // were ever set.
        if (fromKnihaFaktur)
            addEntryFromKnihaFaktur(true);
        else
            addEntryFromPokladna(true);
        poZmene(BitBtn_Pridat);
        return;
    }
    {
        // The editor lives in its own block and is destroyed before the list is refreshed; number
        // and date are read afterwards through static getters, which do not need it.
        TFAddEditUctKniha editor(this);
        // The ID -1 stands for a new entry. Number and date of the previous one are handed over,
        // so that the editor starts from them.
        editor.setID(-1, dennikCisloForm, globalActiveContrcolFormName, globaluctCislo, globalDatum);
        editor.execModal();
    }
    globaluctCislo = TFAddEditUctKniha::getGlobCislo();
    globalDatum = TFAddEditUctKniha::getGlobDatum();
    // Runs whatever the dialog's result was, as that is not looked at here; when nothing was
    // saved, the query simply brings no new rows.
    setAdsTableUctDennik();
    poZmene(BitBtn_Pridat);
}

void TFUctKniha::BitBtn_EditClick()
{
    // Several ticks open the multi-edit, one tick edits that entry, and no tick edits the current
    // row.
    const QList<qint64> ids = zaskrtnute();
    if (ids.size() > 1) {
        if (!ui::FormOpeners::instance().has(kMultiEdit))
            return;
        // Kept as a copy, since rebuilding the table clears globIdListString and the refresh after
        // the form still needs the same IDs.
        const QString zoznam = globIdListString;
        QList<uctkniha::ZaznamDokladov> pred;
        // Taken before the editor opens, because poZmeneDokladov needs the documents as they were:
        // an edit may move the entry to another one. The guard is separate, so a failure here does
        // not stop the edit.
        guarded([&] { pred = udajeZaznamov(ids); }, location("BitBtn_EditClick"));
        ui::FormOpeners::instance().open(kMultiEdit, this, {zoznam});
        updateAdsTableUctDennikMulti(zoznam);
        poZmeneDokladov(pred);
        poZmene(BitBtn_Edit);
        return;
    }
    if (ids.size() == 1 && !locate(QStringLiteral("ID"), ids.first()))
        return; // the ticked entry is not shown (filtered out)
    if (!hasRows())
        return;
    // Remembered before the editor and the refresh, after which another row may be the current
    // one.
    const qint64 id = currentValue(QStringLiteral("ID")).toLongLong();
    QList<uctkniha::ZaznamDokladov> pred;
    guarded([&] { pred = udajeZaznamov({id}); }, location("BitBtn_EditClick"));
    otvoritEditor(false);
    updateAdsTableUctDennik(id);
    poZmeneDokladov(pred);
    // Found again at the end, as the row may stand elsewhere in the order after the edit, and the
    // sums below belong to the current row.
    locate(QStringLiteral("ID"), id);
    poZmene(BitBtn_Edit);
}

void TFUctKniha::duplovat()
{
    if (!hasRows())
        return;
    // The copy is saved under a new ID, so the refresh by the stamp finds it; the source entry is
    // unchanged and needs none.
    otvoritEditor(true);
    setAdsTableUctDennik();
    poZmene(nullptr);
}

void TFUctKniha::otvoritEditor(bool duplikat)
{
    auto text = [this](const char* field) { return cislo(currentValue(QLatin1String(field))); };
    auto number = [this](const char* field) { return currentValue(QLatin1String(field)).toInt(); };
    // The accounts are shown as synthetic and analytic part with a slash, three characters each:
    // "221/100" is split by mid(0, 3) into "221" and by mid(4, 3) into "100". An empty text gives
    // two empty parts.
    const QString maDat = text("MaDatSUAU");
    const QString dal = text("DalSUAU");
    // The three edit methods take the same arguments, so a member pointer picks one and the long
    // call is written once. A duplicate passes -1 as its ID, which makes it a new entry.
    TFAddEditUctKniha editor(this);
    // A posting journal edits its entries as postings of its document; a
    // duplicate is an entry of its own.
    auto otvorit = &TFAddEditUctKniha::editUctovnaKniha;
    if (!duplikat && fromKnihaFaktur)
        otvorit = &TFAddEditUctKniha::editUctovnaKnihaFromKnihaFaktur;
    else if (!duplikat && fromPokladna)
        otvorit = &TFAddEditUctKniha::editUctovnaKnihaFromPokladna;
    (editor.*otvorit)(text("Cislo"), text("Datum"), text("Popis"), text("PredkTyp_FK"), text("FaktKnih"),
                      text("VarSymb"), text("Pr_FaktKnih"), text("Pr_VarSymb"), maDat.mid(0, 3), maDat.mid(4, 3),
                      dal.mid(0, 3), dal.mid(4, 3), text("HS"), text("Ciastka"), text("Uct_UctOsn_FK"),
                      text("Pr_UctOsn_FK"), duplikat ? -1 : number("ID"), dennikCisloForm, number("FaktKnihCislo"),
                      number("Fakt_FK"), number("PrFaktKnihCislo"), number("Pr_Fakt_FK"),
                      globalActiveContrcolFormName);
    editor.execModal();
}

void TFUctKniha::poZmene(QPushButton* fokus)
{
    // The current number is often the same as before the change, and without this flag
    // showUcovaneStranyByMDD would keep the old sums.
    setEditDelPreshowUcovaneStranyByMDD = true;
    showUcovaneStranyByMDD();
    if (fokus)
        fokus->setFocus();
}

// ---- delete ---------------------------------------------------------------------------------------

void TFUctKniha::BitBtn_VymazatClick()
{
    try {
        // The same rule for ticks as in BitBtn_EditClick: several ticked entries are deleted
        // together, a single one is made the current row first.
        const QList<qint64> ids = zaskrtnute();
        if (ids.size() > 1) {
            vymazatViac(ids);
            return;
        }
        if (ids.size() == 1 && !locate(QStringLiteral("ID"), ids.first()))
            return; // the ticked entry is not shown (filtered out)
        vymazatJeden();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("BitBtn_VymazatClick"));
    }
}

void TFUctKniha::vymazatJeden()
{
    if (!hasRows())
        return;
    // A posting journal deletes only the postings of its invoice.
    if (fromKnihaFaktur && !jeCisloDokladu(cislo(currentValue(QStringLiteral("Cislo"))), cisloFaktura)) {
        ui::formTexts().showErrorBox(
            this, QStringLiteral("Len číslom: ") + cisloFaktura + QStringLiteral(" vieťe vymazať záznam!!"),
            QString());
        return;
    }
    // ID and the list of numbers live outside the callback: after the delete the row is gone, yet
    // zapisatVymazanie still needs its number.
    const QString id = currentValue(QStringLiteral("ID")).toString();
    QStringList cisla;
    // The callback does the deleting itself; when it is not carried through, deleted is false and
    // neither the sums nor the log are touched.
    const bool deleted = deleteCurrentRow({}, [&] {
        db::Connection& conn = connection();
        db::Transaction tx(conn);
        // Read before the delete, as poZmeneZaznamu works from the entry's values and could not
        // get them afterwards. If another user has already removed it, there is nothing to follow
        // up and nothing to log.
        db::Query zaznam = sqlcmd::openQuery(conn, sqlcmd::loadById(QStringLiteral("tbUctovDennik"), id));
        const bool existuje = zaznam.next();
        if (existuje)
            cisla << zaznam.asString(QStringLiteral("Cislo"));
        TDM_AdsConn::instance().adsConnExecute2(CSQLCommand::instance().getdeleteFromUctovDennikByID(id));
        if (existuje)
            poZmeneZaznamu(zaznam, true);
        // The read is closed before the commit, so that no open statement holds on to the
        // transaction.
        zaznam.reset();
        tx.commit();
    });
    // The reload read the stamp again: a new entry may take the deleted one's ID.
    if (!deleted)
        return;
    poZmene(BitBtn_Vymazat);
    zapisatVymazanie(cisla);
}

void TFUctKniha::vymazatViac(const QList<qint64>& ids)
{
    // The IDs come from the tick list and not from the shown rows, so they can include ticked
    // entries that a filter hides.
    if (!hasRows())
        return;
    // The cursor moves to the first row before the question and stays there when the answer is no.
    locate(QStringLiteral("ID"), model()->value(0, QStringLiteral("ID")));
    const ui::FormTexts& texts = ui::formTexts();
    // Anything but a clear Yes, closing the box included, leaves the entries alone.
    if (ui::MessageService::instance().question(this, QGuiApplication::applicationDisplayName(),
                                                texts.confirmationText(5), {ui::Answer::Yes, ui::Answer::No})
        != ui::Answer::Yes)
        return;
    db::Connection& conn = connection();
    QStringList cisla;
    {
        // All of them or none.
        db::Transaction tx(conn);
        // Each entry is read, deleted and followed up before the next. An exception leaves the
        // function without commit, reload or log lines, and BitBtn_VymazatClick passes it on with
        // its location.
        for (qint64 id : ids) {
            db::Query zaznam =
                sqlcmd::openQuery(conn, sqlcmd::loadById(QStringLiteral("tbUctovDennik"), QString::number(id)));
            if (!zaznam.next())
                continue; // deleted meanwhile
            cisla << zaznam.asString(QStringLiteral("Cislo"));
            TDM_AdsConn::instance().adsConnExecute2(
                CSQLCommand::instance().getdeleteFromUctovDennikByID(QString::number(id)));
            poZmeneZaznamu(zaznam, true);
            zaznam.reset();
        }
        tx.commit();
    }
    fullLoad(); // in the order it had, the stamp read again; the ticks go with the rows
    poZmene(BitBtn_Vymazat);
    // The audit trail keeps every deleted entry, one line each.
    zapisatVymazanie(cisla);
}

void TFUctKniha::zapisatVymazanie(const QStringList& cisla)
{
    // Written once the grid shows the delete: a failed line is reported, the delete stands.
    const CGlobalVar& gv = CGlobalVar::instance();
    // Taken once, so all entries of one delete carry the same time in the log.
    const QString cas = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    for (const QString& c : cisla)
        CService::logAkcii(c, QStringLiteral("Delete"), QStringLiteral("tbUctovDennik-") + QString::number(dennikCisloForm),
                           cas, gv.getUctovanyRok(), gv.getTxtIco());
}

// ---- print, balances -------------------------------------------------------------------------------

QStringList TFUctKniha::tlacParametre() const
{
    // The budget print goes with the budget columns.
    const QString druh = rozpoctovyRezim() ? QStringLiteral("PrehladUctovDennikByDennikFK")
                                           : QStringLiteral("PrehladUctovDennikByDennikFKWithOutRozp");
    // The first element is the report's name, by which printAvailable is asked; the last is the
    // journal key of the current row. The order is what the print form is opened with.
    return {druh, QStringLiteral("Prehľad účtovného dennika"), QString(), cislo(currentValue(QStringLiteral("Dennik_FK")))};
}

void TFUctKniha::SpeedButton_TlacClick()
{
    const QStringList parametre = tlacParametre();
    if (!hasRows() || !ui::printAvailable(parametre.constFirst()))
        return;
    ui::FormOpeners::instance().open(kPrint, this, parametre);
}

void TFUctKniha::BitBtn_ZostatokClick()
{
    TFZostatokPokladnaBanka zostatok(this);
    // The button stays enabled for an empty list too; cislo passes a null key on as an empty text.
    zostatok.setDennikFK(cislo(currentValue(QStringLiteral("Dennik_FK"))));
    zostatok.execModal();
}

// ---- bank-side sums -----------------------------------------------------------------------------------

QString TFUctKniha::getSumyText() const
{
    return Label_SumaMaDatDal->text();
}

void TFUctKniha::showUcovaneStranyByMDD()
{
    // First and last number of the bank journals, both inclusive. For other journals the label is
    // cleared and no query runs.
    const int od = CGlobalVar::instance().getBankaCislo()[0];
    const int po = CGlobalVar::instance().getBankaCislo()[1];
    if (dennikCisloForm < od || dennikCisloForm > po || !hasRows() || currentRow() < 0) {
        Label_SumaMaDatDal->clear();
        return;
    }
    const QString cisloZaznamu = cislo(currentValue(QStringLiteral("Cislo")));
    // Entries of one number have the same sums, so moving between them costs no query unless a
    // change has set the flag.
    if (cisloZaznamu == globalPoslCislo && !setEditDelPreshowUcovaneStranyByMDD)
        return;
    setEditDelPreshowUcovaneStranyByMDD = false;
    globalPoslCislo = cisloZaznamu;
    // The entries of the number on account 221, debit and credit side by
    // side; the number's entries read once for both sides.
    const db::Statement st{
        QStringLiteral(
            "WITH d AS MATERIALIZED (SELECT Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka FROM tbUctovDennik"
            " WHERE Dennik_FK = ? AND Cislo = ? AND OldYear = 0),"
            " u AS (SELECT uo.ID, ru.SyntUcet || '/' || ru.AnalyUcet AS Ucet FROM tbUctOsnova uo"
            " JOIN tbRozpocUcty ru ON ru.ID = uo.RozpUct_FK WHERE ru.SyntUcet = '221')"
            " SELECT Ucet, SUM(MaDat), SUM(Dal) FROM"
            " (SELECT u.Ucet, d.Ciastka AS MaDat, 0 AS Dal FROM d JOIN u ON u.ID = d.Uct_UctOsn_FK"
            " UNION ALL SELECT u.Ucet, 0, d.Ciastka FROM d JOIN u ON u.ID = d.Pr_UctOsn_FK)"
            " GROUP BY Ucet ORDER BY Ucet LIMIT 1"),
        {dennikCisloForm, cisloZaznamu},
        {}};
    // Example: a number with 100 on the debit and 30 on the credit side of 221/100 gives the rows
    // (100, 0) and (0, 30), grouped into 100 and 30. LIMIT 1 keeps the first account in text order
    // when several accounts of 221 are used.
    db::Query q = sqlcmd::openQuery(connection(), st);
    // No entry of this number touches account 221, so the sums of the previous number must not
    // stay on the label.
    if (!q.next()) {
        Label_SumaMaDatDal->clear();
        return;
    }
    Label_SumaMaDatDal->setText(QStringLiteral("Číslo: ") + cisloZaznamu + QStringLiteral("  ")
                                + QStringLiteral("MáDať: ") + suma(q.isNull(1) ? 0 : q.asDouble(1))
                                + QStringLiteral(" Dal: ") + suma(q.isNull(2) ? 0 : q.asDouble(2)));
}

// ---- ticks -----------------------------------------------------------------------------------------------

QList<qint64> TFUctKniha::zaskrtnute() const
{
    // The text list is the one source for what is ticked; the delete, the edit and the buttons ask
    // it rather than the boxes in the grid.
    return sqlcmd::parseIdList(globIdListString);
}

void TFUctKniha::zaskrtnutieZmenene(int row, bool checked)
{
    const qint64 id = model()->value(row, QStringLiteral("ID")).toLongLong();
    // The list keeps the order of ticking and holds an ID once: with "12,15", ticking 7 gives
    // "12,15,7", and clearing 12 then gives "15,7".
    QList<qint64> ids = zaskrtnute();
    if (checked && !ids.contains(id))
        ids << id;
    else if (!checked)
        ids.removeAll(id);
    globIdListString = zoznamID(ids);
    // Needed at each tick, as the edit button depends on how many entries are ticked.
    buttonsUpdated();
}

void TFUctKniha::prepnutZaskrtnutie()
{
    const int row = currentRow();
    if (row < 0 || grid()->isColumnHidden(0))
        return;
    const QModelIndex tick = model()->index(row, model()->checkColumn());
    // Only the box is changed here; globIdListString follows in zaskrtnutieZmenene, which answers
    // the model's checkChanged.
    model()->setData(tick, model()->isChecked(row) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void TFUctKniha::oznacitVsetky()
{
    if (!model())
        return;
    // The click goes by the last click on the title, not by the boxes: after ticking all and
    // clearing one by hand, the next click still clears all.
    const bool oznacit = setAllRowCheckboxInt <= 0;
    model()->setAllChecked(oznacit);
    // Starts from the existing list, so ticks on rows not shown survive. With "5,9" ticked and
    // rows 9 and 10 shown, ticking all gives "5,9,10" and clearing all then leaves "5".
    QList<qint64> ids = zaskrtnute();
    // The rows shown, in the grid's order.
    for (int row = 0; row < model()->rowCount(); ++row) {
        const qint64 id = model()->value(row, QStringLiteral("ID")).toLongLong();
        if (oznacit && !ids.contains(id))
            ids << id;
        else if (!oznacit)
            ids.removeAll(id);
    }
    globIdListString = zoznamID(ids);
    setAllRowCheckboxInt = oznacit ? 1 : 0;
    model()->setHeaderData(0, Qt::Horizontal, oznacit ? kAllTickedTitle : kTickTitle);
    buttonsUpdated();
}

// ---- buttons and keys ----------------------------------------------------------------------------------------

void TFUctKniha::buttonsUpdated()
{
    if (!SpeedButton_Tlac)
        return; // the base's first call comes before the form's buttons
    const ui::FormOpeners& openers = ui::FormOpeners::instance();
    const bool rows = hasRows();
    SpeedButton_Tlac->setEnabled(rows && ui::printAvailable(tlacParametre().constFirst()));
    // With two or more ticks the button leads to the multi-edit form, so it is enabled only if
    // that form is there.
    BitBtn_Edit->setEnabled(rows && (zaskrtnute().size() <= 1 || openers.has(kMultiEdit)));
    BitBtn_Zostatok->setEnabled(true);
}

void TFUctKniha::aktivovanyRiadok(int row)
{
    if (row < 0 || !hasRows())
        return;
    // With ticks, only the one ticked entry itself is edited this way.
    const QList<qint64> ids = zaskrtnute();
    // Compared as whole lists: one tick on the current row passes, a tick on another row or
    // several ticks stop the edit.
    if (!ids.isEmpty() && ids != QList<qint64>{currentValue(QStringLiteral("ID")).toLongLong()})
        return;
    // Goes through the button, so Enter or a double click runs the same path as pressing it.
    if (BitBtn_Edit->isEnabled())
        BitBtn_Edit->click();
}

// Takes a grid column number, or -1 for number and date, -2 for the number and -3 for the amount.
// So 8 sorts by Datum and -3 by CiastkaFloat, through column 21. A column without an order, such
// as the tick column, leaves the sorting as it is.
void TFUctKniha::setTriedenie(int index)
{
    // The titles of Cislo and Ciastka choose the numeric orders.
    int order = -1;
    if (index == -1)
        order = kCisloDatum;
    else if (index == -2)
        order = orderOfColumn(kStlpecCislo);
    else if (index == -3)
        order = orderOfColumn(kStlpecCiastka);
    else
        order = orderOfColumn(index);
    if (order >= 0)
        chooseOrder(order);
}

bool TFUctKniha::formKey(QKeyEvent* event)
{
    // Returns true when the key has been used up and false when it is left to others.
    QWidget* fokus = QApplication::focusWidget();
    switch (event->key()) {
    case Qt::Key_Space:
        // Space ticks only while the grid has the focus, so it can still be typed into the search
        // and filter edits.
        if (fokus != grid())
            return false;
        prepnutZaskrtnutie();
        return true;
    case Qt::Key_D:
        // Bound to the edit button's state, which stands for a usable row. The copy is made of the
        // current row, whatever is ticked.
        if (!BitBtn_Edit->isEnabled())
            return false;
        guarded([this] { duplovat(); }, location("FormKeyDown"));
        return true;
    case Qt::Key_R:
        if (!BitBtn_Edit->isEnabled())
            return false;
        // The number has not changed, so the flag is needed to have the sums read anew.
        setEditDelPreshowUcovaneStranyByMDD = true;
        showUcovaneStranyByMDD();
        return true;
    case Qt::Key_T:
        if (!SpeedButton_Tlac->isEnabled())
            return false;
        SpeedButton_Tlac->click();
        return true;
    case Qt::Key_Z:
        if (!BitBtn_Zostatok->isEnabled())
            return false;
        BitBtn_Zostatok->click();
        return true;
    default:
        return false;
    }
}

bool TFUctKniha::eventFilter(QObject* watched, QEvent* event)
{
    // The pointer is tested as well, so a cleared okno_ does not count as a match. The event is
    // passed on to the base in either case, because placing the window does not use it up.
    if (watched == okno_ && okno_) {
        // The dialog the form is shown in takes the posting's place on the screen.
        if (event->type() == QEvent::Show && umiestnit_)
            umiestnitOkno(okno_);
        return ui::ListForm::eventFilter(watched, event);
    }
    return ui::ListForm::eventFilter(watched, event);
}

// ---- search and filter -------------------------------------------------------------------------------------

int TFUctKniha::searchRow(const QString& text) const
{
    // Returns the row to jump to, or -1 when the current order has no column to search, as with
    // Predk.Typ and Čiastka.
    const int order = currentOrder();
    if (order < 0 || order >= hladanie_.size() || hladanie_[order].hladat.isEmpty())
        return -1;
    // Beyond ten characters the text holds number and date: "12        01.02" looks for the number
    // 12 exactly and a date beginning with "01.02". The edit's limit of 20 is ten for each part.
    if (order == kCisloDatum && text.size() > 10) {
        db::Condition condition;
        condition.add(QStringLiteral("Cislo"), db::Condition::Op::Equal, cisloZTextu(text));
        condition.startsWith(QStringLiteral("Datum"), text.mid(10, 10), true);
        return model()->locateFirst(condition);
    }
    // A shorter text is matched as a beginning, so "12" also finds 120.
    return model()->locatePrefix(hladanie_[order].hladat, order == kCisloDatum ? text.left(10) : text);
}

db::Condition TFUctKniha::filterCondition(const QString& typed) const
{
    db::Condition condition;
    const int order = currentOrder();
    if (order < 0 || order >= hladanie_.size() || hladanie_[order].filter.isEmpty())
        return condition; // this order filters nothing
    QString text = typed;
    // A decimal comma becomes a point before the comparison: "12,5" is looked for as "12.5".
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (order == kCisloDatum) {
        // The same split as in searchRow. Up to ten characters filter by the beginning of the
        // number; from the eleventh on, the number must match exactly and the date narrows the
        // rows further.
        if (text.size() > 10) {
            condition.add(QStringLiteral("Cislo"), db::Condition::Op::Equal, cisloZTextu(text));
            condition.startsWithUpper(QStringLiteral("Datum"), text.mid(10, 10));
        } else {
            condition.startsWithUpper(QStringLiteral("Cislo"), text);
        }
        return condition;
    }
    condition.startsWithUpper(hladanie_[order].filter, text);
    return condition;
}
