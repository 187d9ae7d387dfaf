/*
 * Computes the closing and opening of accounts, shows the figures in a grid and records whether
 * the user went on. One activation runs all steps: the chart is copied into the grid table and a
 * snapshot (tb1), the closing journal (tb2) and opening journal (tb3) are built from the snapshot,
 * their turnovers go into the grid table, and tbUctOsnova is written last in one transaction. A
 * failing step leaves the confirm and print buttons off. The work tables live until the form
 * closes, since printing names them; the verdict is a flag outliving the form.
 */
#include "UzatOtvorUct.h"

#include "ControlTempTableU.h"
#include "DataModuleSupport.h"
#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "ListForm.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "TlacoveZostavy.h"
#include "WaitCursor.h"
#include "WorkTableModel.h"
#include "WorkTableU.h"

#include <QApplication>
#include <QFrame>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// The verdict outlives the form: the main window reads it after freeing it.
bool zavierkaUspesna = false;

const QString kSirky = QStringLiteral("TbUzatOtvorUctColmunwidth.ini");
const QString kIndexTag = QStringLiteral("suct");
// This mark and the next tell the closing journal (tb2) from the opening one (tb3). Each goes to
// the row builder, ends the name of its work table and is passed to the print.
const QString kSuvahovy = QStringLiteral("97");
const QString kOtvaraci = QStringLiteral("98");
// Fills the counter-account place in the total rows of both journals, which face no single
// account.
const QString kBezUctu = QStringLiteral("-1");
const QString kPrehladDennika = QStringLiteral("Prehľad účtovného dennika");
const QString kObratovaPredvaha = QStringLiteral("Obratová predvaha");

QString location(const char* method)
{
    return QStringLiteral("TFUzatOtvorUct.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// The grid's titles in the order of the table's columns.
QStringList titulky()
{
    return {QStringLiteral("ID"),
            QStringLiteral(" SU/AU "),
            QStringLiteral("ZostatKu12MaDat"),
            QStringLiteral("ZostatKu12Dal"),
            QStringLiteral("13.obdobieMaDat"),
            QStringLiteral("13.obdobieDal"),
            QStringLiteral("14.obdobieMaDat"),
            QStringLiteral("14.obdobieDal"),
            QStringLiteral("ZostatokMaDat"),
            QStringLiteral("ZostatokDal")};
}

QStringList sumoveStlpce()
{
    return {QStringLiteral("MaDat12"), QStringLiteral("Dal12"),   QStringLiteral("MaDat13"),
            QStringLiteral("Dal13"),   QStringLiteral("MaDat14"), QStringLiteral("Dal14"),
            QStringLiteral("zMaDat"),  QStringLiteral("zDal")};
}

// A net amount by side, rounded to the cent: a debit (or zero) net on the
// debit side, a credit net on the credit side.
struct Strany {
    double maDat = 0;
    double dal = 0;
};

// Rounding comes before the choice of side, so a net of -0.004 counts as zero and lands on the
// debit side. -12.50 gives 0 debit and 12.50 credit; both parts are never negative.
Strany rozdelit(double net)
{
    const double n = CService::naCenty(net);
    return n >= 0 ? Strany{n, 0.0} : Strany{0.0, -n};
}

QString text(double amount)
{
    return worktable::numberText(amount);
}

// A row of the chart snapshot as the entry builders read it; an empty
// amount counts 0.
struct Riadok {
    QString id;
    int synt = 0;
    double maDat12 = 0;
    double dal12 = 0;
    double maDat13 = 0;
    double dal13 = 0;
};

// The rows in the order of their accounts, so that the journals are
// numbered in that order.
QList<Riadok> riadky(const WorkTable& tb)
{
    QList<Riadok> out;
    db::Query q(tb.connection(), QStringLiteral("SELECT ID, suct, MaDat12, Dal12, MaDat13, Dal13 FROM %1 "
                                                "ORDER BY suct, rowid")
                                     .arg(tb.sqlName()));
    while (q.next()) {
        Riadok r;
        r.id = q.asString(0);
        // The first three characters are the synthetic account; the rest does not matter for
        // choosing the side of the books.
        const QString synt = q.asString(1).left(3);
        // An account that does not begin with a number stops the computation, where skipping it
        // would leave its amounts out of the totals unnoticed.
        bool ok = false;
        r.synt = synt.toInt(&ok);
        if (!ok)
            throw platform::ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(synt));
        r.maDat12 = q.asDouble(2);
        r.dal12 = q.asDouble(3);
        r.maDat13 = q.asDouble(4);
        r.dal13 = q.asDouble(5);
        out.append(r);
    }
    return out;
}

// Balance accounts: closed against 702 and opened against 701. 431 falls in this range too.
bool uctovnyUcet(int synt)
{
    return synt >= 0 && synt <= 499;
}

// Result accounts: closed against 710 and not opened one by one. Numbers from 700 up match neither
// test, which keeps 701, 702 and 710 from being posted against themselves.
bool vysledkovyUcet(int synt)
{
    return synt >= 500 && synt <= 699;
}

// Sets columns of the grid's row of an account; a missing row is skipped.
void nastavitRiadok(const WorkTable& tb, qint64 id, const QList<QPair<QString, double>>& hodnoty)
{
    // Column names cannot be bound as parameters, so they are quoted into the text while the
    // values are bound. Two pairs give "SET a = ?, b = ? WHERE ID = ?", and the ID must therefore
    // be appended last.
    QStringList sets;
    QVariantList values;
    for (const auto& [stlpec, hodnota] : hodnoty) {
        sets << db::quoteIdentifier(stlpec) + QStringLiteral(" = ?");
        values << hodnota;
    }
    values << id;
    db::Query q(tb.connection(),
                QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(tb.sqlName(), sets.join(QStringLiteral(", "))));
    q.bindAll(values);
    q.execute();
}

// Runs one step of the computation; a failure carries the step's name in
// its message, so that the error box shows the trail.
template <typename F>
auto krok(const char* nazov, F&& body) -> decltype(body())
{
    try {
        // Returning the call's result works for a body without a value as well, so the same
        // wrapper serves steps returning bool, double, a struct or nothing.
        return body();
    } catch (const std::exception& e) {
        // Steps nest: a failure in vypocRozdiel is wrapped there and again by createAdsTableTb3,
        // which gathers the trail. The original exception type is lost on the way; only the text
        // survives.
        throw platform::PlainException(ui::failureText(e, location(nazov)));
    }
}

} // namespace

TFUzatOtvorUct::TFUzatOtvorUct(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // A form that is never shown confirms nothing.
    zavierkaUspesna = false;
    setObjectName(QStringLiteral("FUzatOtvorUct"));
    setWindowTitle(QStringLiteral("Uzatvorenie a otvorenie účtov ..."));
    buildWidgets();
    resize(1084, 533);
}

// Usually done has already dropped the tables and nothing is left to do. This covers a form
// destroyed without being closed; an exception must not leave a destructor, or the program would
// end.
TFUzatOtvorUct::~TFUzatOtvorUct()
{
    try {
        zrusitTabulky();
    } catch (...) {
        // The connection drops its temporary tables when it closes.
    }
}

int TFUzatOtvorUct::execModal()
{
    return ui::MessageService::instance().execDialog(*this, QStringLiteral("TFUzatOtvorUct"), windowTitle());
}

bool TFUzatOtvorUct::getZavierkaUspesna()
{
    return zavierkaUspesna;
}

// ---- widgets ------------------------------------------------------------------------

void TFUzatOtvorUct::buildWidgets()
{
    Panel_Main = new QFrame(this);
    Panel_Main->setObjectName(QStringLiteral("Panel_Main"));

    Panel_DBGrid = new QFrame(Panel_Main);
    Panel_DBGrid->setObjectName(QStringLiteral("Panel_DBGrid"));
    DBGrid_UzatOtvUct = new ui::ListGrid(Panel_DBGrid);
    DBGrid_UzatOtvUct->setObjectName(QStringLiteral("DBGrid_UzatOtvUct"));
    DBGrid_UzatOtvUct->setEnterActivates(false);
    DBGrid_UzatOtvUct->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* gridLayout = new QVBoxLayout(Panel_DBGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(DBGrid_UzatOtvUct);

    Label1 = new QLabel(QStringLiteral("Rozdiel:"), Panel_Main);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->adjustSize();
    Edit_Rozdiel = new QLineEdit(Panel_Main);
    Edit_Rozdiel->setObjectName(QStringLiteral("Edit_Rozdiel"));
    Edit_Rozdiel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit_Rozdiel->setEnabled(false);
    Edit_Rozdiel->resize(121, Edit_Rozdiel->sizeHint().height());

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, Panel_Main);
        b->setObjectName(QLatin1String(name));
        // Enter in the grid must not confirm the closing.
        b->setAutoDefault(false);
        b->resize(b->sizeHint());
        return b;
    };
    BitBtn_Ulozit = button("BitBtn_Ulozit", QStringLiteral("Pokračovať"));
    BitBtn_Cancel = button("BitBtn_Cancel", QStringLiteral("Prerušiť"));
    Button1 = button("Button1", QStringLiteral("Tlač 13. obd.-Opis účtov. denník. "));
    Button2 = button("Button2", QStringLiteral("Tlač 13. obdobie-Obrat. sup."));
    Button3 = button("Button3", QStringLiteral("Tlač 14. obd.-Opis účtov. denník. "));
    Button4 = button("Button4", QStringLiteral("Tlač 14. obdobie-Obrat. sup."));
    // Enabled once the computation has written the chart.
    for (QPushButton* b : {BitBtn_Ulozit, Button1, Button2, Button3, Button4})
        b->setEnabled(false);

    connect(BitBtn_Ulozit, &QPushButton::clicked, this, [this] { BitBtn_UlozitClick(); });
    connect(BitBtn_Cancel, &QPushButton::clicked, this, [this] { BitBtn_CancelClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
}

// The panel has no layout object, so each change of size has to place its children by hand.
void TFUzatOtvorUct::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TFUzatOtvorUct::FormResize()
{
    Panel_Main->setGeometry(rect());
    const int w = Panel_Main->width();
    const int h = Panel_Main->height();
    // Leaves room for two rows of buttons and 40 pixels more. With buttons 25 high, a form of 1084
    // x 533 gives a grid of 1064 x 443. qMax stops a very small window from yielding negative
    // sizes.
    Panel_DBGrid->setGeometry(0, 0, qMax(0, w - 20), qMax(0, h - Button1->height() - Button3->height() - 40));
    const int y = Panel_DBGrid->height();
    BitBtn_Ulozit->move(0, y);
    BitBtn_Cancel->move(BitBtn_Ulozit->width() + 1, y);
    // The print buttons start right of the two main ones: 13th period in the upper row, 14th in
    // the lower.
    const int x = BitBtn_Ulozit->width() + BitBtn_Cancel->width() + 10;
    Button1->move(x, y);
    Button2->move(x + Button1->width() + 10, y);
    Button3->move(x, y + Button1->height());
    Button4->move(x + Button3->width() + 10, y + Button1->height());
    // The difference is aligned with the grid's right edge, and its label is placed from the
    // field, so the field has to move first.
    Edit_Rozdiel->move(Panel_DBGrid->width() - Edit_Rozdiel->width(), BitBtn_Cancel->y());
    Label1->move(Edit_Rozdiel->x() - Label1->width() - 4,
                 Edit_Rozdiel->y() + (Edit_Rozdiel->height() - Label1->height()) / 2);
}

// ---- activation and buttons ------------------------------------------------------------

void TFUzatOtvorUct::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (aktivovany_ || aktivaciaNaplanovana_)
        return;
    // Keeps a second show from queuing another activation while the first is still waiting.
    aktivaciaNaplanovana_ = true;
    // Once the form is up, as its activation comes after the show.
    QMetaObject::invokeMethod(
        this,
        [this] {
            aktivaciaNaplanovana_ = false;
            FormActivate();
        },
        Qt::QueuedConnection);
}

// The call is queued, so the form may have been closed before it arrives; zatvoreny_ then keeps
// the dropped tables from being built again.
void TFUzatOtvorUct::FormActivate()
{
    // A print dialog returns to the form without a second computation.
    if (zatvoreny_ || aktivovany_)
        return;
    // Set before the computation, which may open message boxes: an activation arriving meanwhile
    // returns above and does not start a second run.
    aktivovany_ = true;
    zavierkaUspesna = false;
    createAdsTableUzatOtvorUct();
}

// The check repeats the disabled state of the button for calls that do not come from a click.
void TFUzatOtvorUct::BitBtn_UlozitClick()
{
    if (!vypocitane_)
        return;
    zavierkaUspesna = true;
    accept();
}

// By the time the grid shows results the chart has been written and committed. Breaking off here
// withholds the verdict and leaves tbUctOsnova as it is.
void TFUzatOtvorUct::BitBtn_CancelClick()
{
    zavierkaUspesna = false;
    reject();
}

// The print receives the name of the work table, not its rows, so tb2 must still exist when the
// report is opened. Before a computation there is no table and the click does nothing.
void TFUzatOtvorUct::Button1Click()
{
    if (tb2)
        tlac(QStringLiteral("PrehladUctovDennikByDennikUzav13"), kPrehladDennika, {kSuvahovy, tb2->tableName()});
}

void TFUzatOtvorUct::Button2Click()
{
    tlac(QStringLiteral("ObratovaPredvaha13"), kObratovaPredvaha, {QString()});
}

void TFUzatOtvorUct::Button3Click()
{
    if (tb3)
        tlac(QStringLiteral("PrehladUctovDennikByDennikUzav14"), kPrehladDennika, {kOtvaraci, tb3->tableName()});
}

void TFUzatOtvorUct::Button4Click()
{
    tlac(QStringLiteral("ObratovaPredvaha14"), kObratovaPredvaha, {QString()});
}

// The four print buttons meet here. The caller's own values are appended from the fourth place of
// the list on, so their order within parametre counts.
void TFUzatOtvorUct::tlac(const QString& kluc, const QString& caption, const QStringList& parametre)
{
    ui::guardHandler(
        this, [&] { TFTlacoveZostavy::otvorit(this, QStringList{kluc, caption, QString()} + parametre); },
        location("tlac"));
}

// ---- closing ------------------------------------------------------------------------------

void TFUzatOtvorUct::done(int result)
{
    // Accepting and rejecting both end here. The flag is set before the cleanup, so a repeated
    // done neither saves the widths nor drops the tables again.
    if (!zatvoreny_) {
        zatvoreny_ = true;
        ui::guardHandler(this, [this] { FormClose(); }, location("FormClose"));
    }
    QDialog::done(result);
}

void TFUzatOtvorUct::FormClose()
{
    // Widths are worth saving only when the grid received its columns, and it has to happen before
    // zrusitTabulky takes the model away.
    if (AdsTableUzatOtvorUct && model_)
        ui::writeColumnWidths(DBGrid_UzatOtvUct, kSirky);
    zrusitTabulky();
}

// Works from the reader down to the data: first the model leaves the grid, then the index file
// goes, then the tables. Empty pointers are skipped, so it can be called before a computation, on
// closing and from the destructor.
void TFUzatOtvorUct::zrusitTabulky()
{
    if (model_) {
        DBGrid_UzatOtvUct->setModel(nullptr);
        delete model_;
        model_ = nullptr;
    }
    if (AdsTableUzatOtvorUct)
        AdsTableUzatOtvorUct->deleteIndexFile(CGlobalVar::instance().getUzatOtvorUctIndexFileName());
    for (WorkTable** t : {&AdsTableUzatOtvorUct, &tb1, &tb2, &tb3}) {
        if (!*t)
            continue;
        // The member is emptied before the drop; if that throws, a later call does not meet the
        // same table again.
        WorkTable* tb = *t;
        *t = nullptr;
        tb->drop();
        delete tb;
    }
}

// ---- the computation ------------------------------------------------------------------------

bool TFUzatOtvorUct::createAdsTableUzatOtvorUct()
{
    // Everything is switched off first and hotovo turns true only as the last act of the steps, so
    // every early return and every exception ends with the buttons disabled.
    vypocitane_ = false;
    for (QPushButton* b : {BitBtn_Ulozit, Button1, Button2, Button3, Button4})
        b->setEnabled(false);
    Edit_Rozdiel->clear();
    bool hotovo = false;
    ui::guardHandler(
        this,
        [&] {
            // Tables of an earlier run go first, because the steps below assign the same four
            // pointers anew.
            zrusitTabulky();
            Ucty ucty;
            {
                ui::WaitCursor kurzor;
                // The accounts are looked up before any table is made: if one is missing, the run
                // stops with nothing built.
                ucty = krok("najstUcty", [this] { return najstUcty(); });
                if (!naplnitTabulkuUctov(AdsTableUzatOtvorUct, CGlobalVar::instance().getTempUzatOtvorUctAdsTableName(),
                                         ucty))
                    return;
            }
            krok("setGridUzatOtvorUct", [this] { setGridUzatOtvorUct(); });
            if (!krok("createAdsTableTb1", [&] { return createAdsTableTb1(ucty); }))
                return;
            if (!krok("createAdsTableTb2", [&] { return createAdsTableTb2(ucty); }))
                return;
            if (!krok("createAdsTableTb3", [&] { return createAdsTableTb3(ucty); }))
                return;
            // The one step here that writes tbUctOsnova. It stands last, after both journals have
            // passed their row counts, so a stop in an earlier step leaves the chart's amounts as
            // they were.
            krok("updateUctOsn", [&] { updateUctOsn(ucty); });
            hotovo = true;
        },
        location("createAdsTableUzatOtvorUct"));
    // The grid shows the rows as the steps left them, also after a failure.
    if (model_)
        model_->refreshRows();
    vypocitane_ = hotovo;
    for (QPushButton* b : {BitBtn_Ulozit, Button1, Button2, Button3, Button4})
        b->setEnabled(hotovo);
    return hotovo;
}

// All four accounts are tried before anything is reported, so a single message names every one
// that is missing. Should an account occur twice in the chart, the lowest ID is taken.
TFUzatOtvorUct::Ucty TFUzatOtvorUct::najstUcty() const
{
    db::Query q(connection(), QStringLiteral("SELECT uo.ID FROM tbUctOsnova uo, tbRozpocUcty rpu "
                                             "WHERE trim(rpu.SyntUcet) = ? AND trim(rpu.AnalyUcet) = ? "
                                             "AND uo.RozpUct_FK = rpu.ID ORDER BY uo.ID LIMIT 1"));
    QStringList chybajuce;
    auto najst = [&](const QString& synt) -> qint64 {
        q.bindAll({synt, QStringLiteral("000")});
        if (!q.next()) {
            chybajuce << synt + QStringLiteral("/000");
            // The 0 is only a placeholder: the entry in chybajuce makes the method throw before
            // anyone can use it.
            return 0;
        }
        const qint64 id = q.asInt64(0);
        // The query stopped on its row; it is reset so that the next account can be bound to the
        // same statement.
        q.reset();
        return id;
    };
    Ucty u;
    u.u431 = najst(QStringLiteral("431"));
    u.u701 = najst(QStringLiteral("701"));
    u.u702 = najst(QStringLiteral("702"));
    u.u710 = najst(QStringLiteral("710"));
    if (!chybajuce.isEmpty())
        throw Exception(QStringLiteral("V účtovej osnove chýba účet %1. Účty 431/000, 701/000, 702/000 a 710/000 "
                                       "vytvorí kontrola ročnej uzávierky; spustite ročnú uzávierku znova.")
                            .arg(chybajuce.join(QStringLiteral(", "))));
    return u;
}

// Serves both the grid table and the snapshot tb1, which therefore start with equal figures. The
// table comes back through the reference even when false is returned, so zrusitTabulky can still
// drop it.
bool TFUzatOtvorUct::naplnitTabulkuUctov(WorkTable*& table, const QString& name, const Ucty& ucty)
{
    db::Connection& conn = connection();
    CControlTempTable& ctt = CControlTempTable::instance();
    // A table an earlier form left behind would stop the new one.
    datamodule::dropWorkTable(conn, name);
    table = ctt.CreateAdsTmpTbUzatOtvorUct(conn, this, name);
    if (!table || !table->exists())
        return false; // the creator has shown why
    qint64 riadkov = 0;
    {
        db::Query ds = sqlcmd::openQuery(conn, CSQLCommand::instance().selectUzatOtvUct());
        double szMaDat = 0;
        double szDal = 0;
        ctt.setAdsTmpTbUzatOtvorUct(ds, table, szMaDat, szDal);
        // The same query is run through a second time just to count its rows, which gives the
        // number the filled table has to reach.
        ds.reset();
        while (ds.next())
            ++riadkov;
    }
    // The filler shows its failure and goes on: a table without every
    // account must not close the books.
    if (table->rowCount() != riadkov)
        return false;
    // The closing accounts start from nothing: their columns are cleared
    // when the chart is written.
    db::Query q(conn, QStringLiteral("UPDATE %1 SET MaDat12 = 0, Dal12 = 0, MaDat13 = 0, Dal13 = 0, MaDat14 = 0, "
                                     "Dal14 = 0, zMaDat = 0, zDal = 0 WHERE ID IN (?, ?, ?)")
                          .arg(table->sqlName()));
    // 431 is left out deliberately: createAdsTableTb2 still needs its year-end balance.
    q.bindAll({ucty.u701, ucty.u702, ucty.u710});
    q.execute();
    return true;
}

void TFUzatOtvorUct::setGridUzatOtvorUct()
{
    WorkTable& tb = *AdsTableUzatOtvorUct;
    tb.addIndex(CGlobalVar::instance().getUzatOtvorUctIndexFileName(), kIndexTag, {QStringLiteral("suct")});
    // The model sorts by account like riadky does, so the grid and the journals follow the same
    // order.
    model_ = new ui::WorkTableModel(tb.connection(), tb.tableName(), {ui::OrderTerm{QStringLiteral("suct")}}, this);
    model_->setDisplayFormats(tb.displayFormats());
    DBGrid_UzatOtvUct->setModel(model_);
    CService::SetDBGridColumn(titulky(), DBGrid_UzatOtvUct);
    // The widths just set are recorded as the design widths before readColumnWidths applies the
    // user's saved ones over them.
    for (int c = 0; c < model_->columnCount(); ++c)
        DBGrid_UzatOtvUct->setDesignWidth(c, DBGrid_UzatOtvUct->columnWidth(c));
    const int id = model_->fieldIndex(QStringLiteral("ID"));
    if (id >= 0)
        DBGrid_UzatOtvUct->setColumnHidden(id, true);
    CService::AlignTitles(DBGrid_UzatOtvUct, sumoveStlpce(), Qt::AlignRight);
    ui::readColumnWidths(DBGrid_UzatOtvUct, kSirky);
    // Puts the cursor on the first account. The current cell is in the account column because the
    // ID column is hidden.
    if (model_->rowCount() > 0)
        DBGrid_UzatOtvUct->selectionModel()->setCurrentIndex(
            model_->index(0, model_->fieldIndex(QStringLiteral("suct"))),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// tb1 is only read from here on, while the later steps write into the grid table. Both journals
// are thus computed from the same untouched figures, whatever the grid already shows.
bool TFUzatOtvorUct::createAdsTableTb1(const Ucty& ucty)
{
    if (!naplnitTabulkuUctov(tb1, CGlobalVar::instance().getTempUctOsnPriZavierkeAdsTableName(), ucty))
        return false;
    db::Connection& conn = connection();
    CControlTempTable& ctt = CControlTempTable::instance();
    const QString stem = CGlobalVar::instance().getTempUctovDennikovUzav702710AdsTableName();
    // The pairs hold pointers to the members, so the loop assigns tb2 and tb3 themselves. Each
    // table is assigned before it is checked, and so gets dropped later even if its creation
    // failed.
    for (auto [table, name] : {std::pair{&tb2, stem + kSuvahovy}, std::pair{&tb3, stem + kOtvaraci}}) {
        datamodule::dropWorkTable(conn, name);
        *table = ctt.CreateAdsTableUctDennik(conn, this, name);
        if (!*table || !(*table)->exists())
            return false; // the creator has shown why
    }
    return true;
}

// Builds the closing journal from the 13th-period amounts: a row per balance account against 702,
// a row per result account against 710, then one total row for each of the two. Afterwards it
// writes the grid rows of 431, 702 and 710.
bool TFUzatOtvorUct::createAdsTableTb2(const Ucty& ucty)
{
    CControlTempTable& ctt = CControlTempTable::instance();
    const QList<Riadok> rows = riadky(*tb1);
    const QString u702 = QString::number(ucty.u702);
    const QString u710 = QString::number(ucty.u710);

    // The year's result: a loss is a debit, a profit a credit.
    double c = 0;
    double f = 0;
    for (const Riadok& r : rows)
        if (vysledkovyUcet(r.synt)) {
            c += r.maDat12;
            f += r.dal12;
        }
    // Debits less credits of the result accounts at period 12. Debits of 800 and credits of 1000
    // give -200, a profit.
    const double h = CService::naCenty(c - f);

    int i = 1;
    // Counts the rows asked for, to be compared with those really stored. 40 balance and 25 result
    // accounts make 65, and the two total rows bring it to 67.
    int zapisane = 0;
    double p = 0;
    double r = 0;
    double p2 = 0;
    double p4 = 0;
    {
        // The block ends the transaction before the rows are counted and the turnovers are read.
        db::Transaction transaction(tb2->connection());
        for (const Riadok& row : rows) {
            if (uctovnyUcet(row.synt)) {
                ctt.setAdsTableUctDennikUzav2(kSuvahovy, text(row.maDat13), text(row.dal13), row.id, u702, tb2, i);
                p += row.maDat13;
                r += row.dal13;
            } else if (vysledkovyUcet(row.synt)) {
                ctt.setAdsTableUctDennikUzav2(kSuvahovy, text(row.maDat13), text(row.dal13), row.id, u710, tb2, i);
                p2 += row.maDat13;
                p4 += row.dal13;
            } else {
                continue;
            }
            ++zapisane;
        }
        // The balance accounts' net decides the side of the 702 row: debits of 1000 against
        // credits of 1200 give a credit of 200. The next line does the same for 710.
        const Strany s702 = rozdelit(p - r);
        const Strany s710 = rozdelit(p2 - p4);
        ctt.setAdsTableUctDennikUzav2(kSuvahovy, text(s702.maDat), text(s702.dal), u702, kBezUctu, tb2, i);
        ctt.setAdsTableUctDennikUzav2(kSuvahovy, text(s710.maDat), text(s710.dal), u710, kBezUctu, tb2, i);
        zapisane += 2;
        transaction.commit();
    }
    // The row builder shows its failure and goes on: a journal without
    // every row must not give the closing accounts their turnovers.
    if (tb2->rowCount() != zapisane)
        return false;

    // 431 opens with its own year-end balance and the year's result.
    double zostatok431 = 0;
    {
        db::Query q(AdsTableUzatOtvorUct->connection(),
                    QStringLiteral("SELECT coalesce(MaDat12, 0) - coalesce(Dal12, 0) FROM %1 WHERE ID = ?")
                        .arg(AdsTableUzatOtvorUct->sqlName()));
        q.bindAll({ucty.u431});
        if (q.next())
            zostatok431 = q.asDouble(0);
    }
    // Both parts use debit as plus. A credit balance of 50 (-50) and a profit of 200 (-200) give
    // -250, so 431 opens with 250 on the credit side.
    const Strany s431 = rozdelit(zostatok431 + h);
    // The same pair also goes into zMaDat and zDal, the columns vypocRozdiel adds up; it has to be
    // there before createAdsTableTb3 calls that method.
    nastavitRiadok(*AdsTableUzatOtvorUct, ucty.u431,
                   {{QStringLiteral("MaDat14"), s431.maDat},
                    {QStringLiteral("Dal14"), s431.dal},
                    {QStringLiteral("zMaDat"), s431.maDat},
                    {QStringLiteral("zDal"), s431.dal}});

    // The closing accounts get their 13th-period turnovers back from the journal just written,
    // which is why its row count had to be right first.
    for (qint64 ucet : {ucty.u702, ucty.u710})
        nastavitRiadok(*AdsTableUzatOtvorUct, ucet,
                       {{QStringLiteral("MaDat13"), vypocMD(tb2, ucet)}, {QStringLiteral("Dal13"), vypocD(tb2, ucet)}});
    return true;
}

// Builds the opening journal from the 12th-period balances. Only balance accounts get a row,
// against 701; the result accounts merely add to the year's result, which is written as one row
// for 701 and one for 431.
bool TFUzatOtvorUct::createAdsTableTb3(const Ucty& ucty)
{
    CControlTempTable& ctt = CControlTempTable::instance();
    const QList<Riadok> rows = riadky(*tb1);
    const QString u701 = QString::number(ucty.u701);
    const QString u431 = QString::number(ucty.u431);

    int i = 0;
    int zapisane = 0;
    double a = 0;
    double s = 0;
    {
        db::Transaction transaction(tb3->connection());
        for (const Riadok& row : rows) {
            if (uctovnyUcet(row.synt)) {
                ctt.setAdsTableUctDennikUzav2(kOtvaraci, text(row.maDat12), text(row.dal12), row.id, u701, tb3, i);
                ++zapisane;
            } else if (vysledkovyUcet(row.synt)) {
                a += row.maDat12;
                s += row.dal12;
            }
        }
        // d < 0 is a profit: 701 on the debit side, 431 on the credit side.
        const double d = CService::naCenty(a - s);
        // Debits of 800 and credits of 1000 give d = -200: 701 gets 200 debit and 431 gets 200
        // credit. A loss of 150 turns it round: 701 gets 150 credit and 431 gets 150 debit.
        const Strany s701{d < 0 ? -d : 0.0, d > 0 ? d : 0.0};
        const Strany s431{d >= 0 ? d : 0.0, d < 0 ? -d : 0.0};
        ctt.setAdsTableUctDennikUzav2(kOtvaraci, text(s701.maDat), text(s701.dal), u701, kBezUctu, tb3, i);
        ctt.setAdsTableUctDennikUzav2(kOtvaraci, text(s431.maDat), text(s431.dal), u431, kBezUctu, tb3, i);
        // Both rows are written even when the result is zero, so the expected count does not
        // depend on the amounts.
        zapisane += 2;
        transaction.commit();
    }
    if (tb3->rowCount() != zapisane)
        return false;

    // Needs the balance columns of 431 that createAdsTableTb2 has set. The 701 amounts written
    // next go into other columns and do not change the difference.
    krok("vypocRozdiel", [this] { vypocRozdiel(); });
    nastavitRiadok(*AdsTableUzatOtvorUct, ucty.u701,
                   {{QStringLiteral("MaDat14"), vypocMD(tb3, ucty.u701)},
                    {QStringLiteral("Dal14"), vypocD(tb3, ucty.u701)}});
    return true;
}

// Adds up the balance columns over the whole grid table; 0.00 means debits and credits agree. The
// value is only displayed: it neither stops the later steps nor locks the confirm button.
void TFUzatOtvorUct::vypocRozdiel()
{
    db::Query q(AdsTableUzatOtvorUct->connection(),
                QStringLiteral("SELECT coalesce(sum(zMaDat), 0) - coalesce(sum(zDal), 0) FROM %1")
                    .arg(AdsTableUzatOtvorUct->sqlName()));
    const double rozdiel = q.next() ? q.asDouble(0) : 0.0;
    Edit_Rozdiel->setText(worktable::formatFloat(CService::naCenty(rozdiel), QStringLiteral("#0.00")));
}

// The turnover of an account in a journal work table on the side whose
// account column is given, to the cent.
double TFUzatOtvorUct::obratUctu(WorkTable* tb, qint64 ucet, const char* stlpec, const char* nazov) const
{
    // The caller's name is passed on so that an error message tells which of the two sums failed.
    return krok(nazov, [&] {
        // The column name is put into the text unbound, so it has to stay a fixed name from the
        // code, as in the two callers below. An account without rows yields 0.
        db::Query q(tb->connection(), QStringLiteral("SELECT coalesce(sum(CiastkaFloat), 0) FROM %1 WHERE %2 = ?")
                                          .arg(tb->sqlName(), QLatin1String(stlpec)));
        q.bindAll({ucet});
        return CService::naCenty(q.next() ? q.asDouble(0) : 0.0);
    });
}

// Debit turnover: sums the rows in which the account stands in the account column.
double TFUzatOtvorUct::vypocMD(WorkTable* tb, qint64 ucet) const
{
    return obratUctu(tb, ucet, "Uct_UctOsn_FK", "vypocMD");
}

// Credit turnover: sums the rows in which the account stands in the counter-account column.
double TFUzatOtvorUct::vypocD(WorkTable* tb, qint64 ucet) const
{
    return obratUctu(tb, ucet, "Pr_UctOsn_FK", "vypocD");
}

// Prepares all statements first, then logs and runs them in one transaction. Ordinary accounts
// keep their 12th-period amounts, as only the three closing accounts are cleared in those columns.
void TFUzatOtvorUct::updateUctOsn(const Ucty& ucty)
{
    db::Connection& conn = connection();
    const QString vynulovat = QStringLiteral("UPDATE tbUctOsnova SET MaDat12 = 0, Dal12 = 0, MaDat13 = 0, Dal13 = 0, "
                                             "MaDat14 = 0, Dal14 = 0 WHERE ID = ?");
    // The values are bound by position: four amounts, then the ID. The loop below therefore takes
    // columns 1 to 4 first and column 0 last.
    const QString zapisat =
        QStringLiteral("UPDATE tbUctOsnova SET MaDat13 = ?, Dal13 = ?, MaDat14 = ?, Dal14 = ? WHERE ID = ?");

    db::Script nulovanie;
    for (qint64 id : {ucty.u701, ucty.u702, ucty.u710})
        nulovanie << db::Statement{vynulovat, {id}};
    db::Script zapis;
    {
        // The grid's rows in the order of its index.
        db::Query q(conn, QStringLiteral("SELECT ID, MaDat13, Dal13, MaDat14, Dal14 FROM %1 ORDER BY suct, rowid")
                              .arg(AdsTableUzatOtvorUct->sqlName()));
        // All rows are read into the script before the transaction begins, and the block closes
        // this query before the updates run.
        while (q.next())
            zapis << db::Statement{zapisat, {q.value(1), q.value(2), q.value(3), q.value(4), q.value(0)}};
    }

    // The cleared closing accounts and every account's columns: all of
    // them or none.
    db::Transaction transaction(conn);
    // The log receives the same statements in the same order in which they run below. Clearing
    // must stay in front: zapis also covers 701, 702 and 710, and clearing afterwards would wipe
    // their new turnovers.
    datamodule::logScriptInTransaction(conn, nulovanie + zapis);
    {
        db::Query q(conn, vynulovat);
        for (const db::Statement& st : nulovanie) {
            q.bindAll(st.positional);
            q.execute();
        }
    }
    {
        // One statement is prepared and bound anew for each account.
        db::Query q(conn, zapisat);
        for (const db::Statement& st : zapis) {
            q.bindAll(st.positional);
            q.execute();
        }
    }
    // Nothing before this line is final; an exception above skips the commit, and the cleared
    // accounts do not remain without their new amounts.
    transaction.commit();
}
