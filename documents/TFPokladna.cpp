/*
 * Shows the documents of one cash desk as a sorted, searchable list with totals, and runs the
 * commands on them. setDennikCislo has to come first: it stores the desk and fills a work table
 * from the database, which the grid then displays. Add, edit, duplicate and posting open a modal
 * form and afterwards merge the affected rows into that table through obnovitRiadky, without a
 * full load. One index into kPoradia ties together sorting, search, filter and length limits.
 * Choosing another book leaves its code in CGlobalVar and closes the form.
 */
#include "TFPokladna.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbCondition.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "ExceptionU.h"
#include "FormOpeners.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "RozpisDPHDokladu.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "TFAddEditPokladna.h"
#include "TFKnihaFaktur.h"
#include "TFUctKniha.h"
#include "UctKnihaDanoveRiadky.h"
#include "WaitCursor.h"
#include "WorkTableMerge.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kWidthFile = QStringLiteral("TbPokladnaColmunwidth.ini");
const QString kTlacoveZostavy = QStringLiteral("TFTlacoveZostavy");

QString location(const char* method)
{
    return QStringLiteral("TFPokladna.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// The grid's columns in the order of the work table; the blanks of the
// titles give the columns their widths.
struct Stlpec {
    // The name by which the work table, the search and the filter know the column.
    const char* field;
    const char* title;
    // Columns that are not shown still belong to the list, as commands read them from the current
    // row and the date orders sort by them.
    bool shown;
};

// The position in this table is also the column number handed to the sort orders, so an inserted
// row moves the numbers of those after it.
const Stlpec kStlpce[] = {
    {"ID", "ID", false},
    {"DennikCislo", "DennikCislo", false},
    {"Prijem", "Prijem", false},
    {"PrijemVydaj", "Príjem/Výdaj", true},
    {"Cislo", "Číslo       ", true},
    {"Ico", "IČO         ", true},
    {"IcDph", "DIČDPH      ", true},
    {"Firma", "Firma                 ", true},
    {"Osoba", "Osoba                ", true},
    {"Ucel", "Účel                  ", true},
    {"DatumVystav", "Dát.Vystav.", true},
    {"DatumZauct", "Dát.Zaúčtov.", true},
    {"SumaBezDph", "Suma bez DPH  ", false},
    {"SumaDph", "DPH           ", false},
    {"SumSDph", "        Celkom", true},
    {"ObchPartn_FK", "ObchPartn_FK", false},
    {"DatumVystavInt", "DatumVystavInt", false},
    {"DatumZauctInt", "DatumZauctInt", false},
};

// Finds a column's position by its name: "Cislo" gives 4, an unknown name -1. The constructor uses
// the result as an index without a test, so each column named in kPoradia has to be present in
// kStlpce.
int stlpec(const char* field)
{
    for (int i = 0; i < int(std::size(kStlpce)); ++i)
        if (qstrcmp(kStlpce[i].field, field) == 0)
            return i;
    return -1;
}

// The eleven orders in the order of the sort menu. The dates sort by their
// yyyymmdd twins and the total by its value.
enum class Hladanie { Prefix, UpperPrefix };
// One sort order with the way it is searched and filtered. The column that is searched and the one
// that sorts may differ, as with the dates.
struct Poradie {
    const char* menu;
    const char* column;  // searched and filtered; its title chooses the order
    const char* sortBy;  // the column the index orders by
    // Passed on with the sort term, so that 9 comes before 10 instead of after it, as text would
    // have it.
    bool numeric;
    // Decides how the filter compares: UpperPrefix disregards the case of letters, Prefix takes
    // the text as typed.
    Hladanie hladanie;
    int maxLength;       // of the edits; 0 none; -1 the limit of the order before
};

// The row number here is the order number used by currentOrder, the menu texts, searchRow,
// filterCondition and zmenaLimitu. Rows can be added or moved only together with
// kPoradieCisloDatum.
const Poradie kPoradia[] = {
    {"Čislo a Dátum vyst.", "Cislo", "Cislo", false, Hladanie::UpperPrefix, 20},
    {"Príjem/Výdaj", "PrijemVydaj", "PrijemVydaj", false, Hladanie::UpperPrefix, -1},
    {"Čislo", "Cislo", "Cislo", false, Hladanie::UpperPrefix, 10},
    {"IČO", "Ico", "Ico", false, Hladanie::Prefix, 8},
    {"DičDPH", "IcDph", "IcDph", false, Hladanie::UpperPrefix, 10},
    {"Firma", "Firma", "Firma", false, Hladanie::UpperPrefix, 0},
    {"Osoba", "Osoba", "Osoba", false, Hladanie::UpperPrefix, 0},
    {"Účel", "Ucel", "Ucel", false, Hladanie::UpperPrefix, 0},
    {"Dátum vyst.", "DatumVystav", "DatumVystavInt", false, Hladanie::Prefix, 10},
    {"Dátum zauct.", "DatumZauct", "DatumZauctInt", false, Hladanie::Prefix, 10},
    {"Celkom", "SumSDph", "SumSDph", true, Hladanie::Prefix, 0},
};
// Number of the combined order by document number and issue date. It is handled separately because
// it has two sort terms and no single title column.
constexpr int kPoradieCisloDatum = 0;

// A total of the totals query: an empty or non-numeric text counts as 0.
double sumaZTextu(const QVariant& v)
{
    // " 12.50 " gives 12.5. An empty text fails the conversion and gives 0, so a desk without
    // documents shows zeros instead of an error.
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : 0.0;
}

} // namespace

TFPokladna::TFPokladna(QWidget* parent)
    : ui::ListForm(parent)
{
    CGlobalVar& gv = CGlobalVar::instance();
    // Empties the choice of book left from before. Once the form has closed, a code found there
    // therefore comes from this form's own book box.
    gv.setZoznamFaktPoklUctDen(QString());

    setObjectName(QStringLiteral("FPokladna"));
    setCaption(QStringLiteral("Pokladňa"));
    setGridName(QStringLiteral("DBGrid_Pokladna"));
    setWidthFile(kWidthFile);
    setIndexFile(gv.getPokladnaIndexFileName());
    resize(1240, 740); // as large as the screen allows

    // ---- orders ----
    QList<ui::ListOrder> orders;
    // Turns kPoradia into the orders of the base form, one for one, so both share the same
    // numbering.
    for (int i = 0; i < int(std::size(kPoradia)); ++i) {
        const Poradie& p = kPoradia[i];
        ui::ListOrder o;
        // The combined order has no column of its own. Documents with the same number are then
        // sorted by the numeric issue date, and both titles carry the mark.
        if (i == kPoradieCisloDatum) {
            o.tag = QStringLiteral("CisloDatumVystav");
            o.title = QString::fromUtf8(p.menu);
            o.terms = {{QStringLiteral("Cislo")}, {QStringLiteral("DatumVystavInt")}};
            o.marks = QStringList{QStringLiteral("Cislo"), QStringLiteral("DatumVystav")};
        } else {
            o.tag = QString::fromLatin1(p.column);
            // The title belongs to the visible column but the sort term to sortBy. As text
            // 02.01.2024 would come before 31.12.2023, while 20240102 comes after 20231231.
            o.column = stlpec(p.column);
            o.title = QString::fromUtf8(kStlpce[o.column].title);
            o.terms = {{QString::fromLatin1(p.sortBy), p.numeric}};
            o.marks = QStringList{QString::fromLatin1(p.column)};
        }
        // The -1 of "Príjem/Výdaj" becomes 0 here, since the base form knows no inherited limit.
        // zmenaLimitu supplies it later.
        o.maxLength = p.maxLength > 0 ? p.maxLength : 0;
        o.upperFilter = p.hladanie == Hladanie::UpperPrefix;
        orders << o;
    }
    setOrders(orders, kPoradieCisloDatum);
    // The submenu is used without a null test, so the base form has to provide MenuItem_Triedit by
    // the time this runs.
    const QList<QAction*> items = popupMenu()->findChild<QMenu*>(QStringLiteral("MenuItem_Triedit"))->actions();
    // Replaces the texts taken from the column titles by the wording of the menu. Both bounds are
    // tested, so a menu of another length does not run past the table.
    for (int i = 0; i < items.size() && i < int(std::size(kPoradia)); ++i)
        items[i]->setText(QString::fromUtf8(kPoradia[i].menu));
    addRowButton(Button_Prisposobit);

    // ---- print button and book box ----
    SpeedButton_Tlac = new QPushButton(QStringLiteral("Tlač"), Panel_Buttons);
    SpeedButton_Tlac->setObjectName(QStringLiteral("SpeedButton_Tlac"));
    SpeedButton_Tlac->setAutoDefault(false);
    // Reached by Tab only: a mouse click does not take the focus away from the grid or the search
    // edit.
    SpeedButton_Tlac->setFocusPolicy(Qt::TabFocus);
    buttonsLayout()->addWidget(SpeedButton_Tlac);
    setCommandKey(SpeedButton_Tlac, QKeySequence(Qt::Key_T));
    ComboBox_ZnakPkl = new QComboBox(Panel_Buttons);
    ComboBox_ZnakPkl->setObjectName(QStringLiteral("ComboBox_ZnakPkl"));
    ComboBox_ZnakPkl->setFocusPolicy(Qt::TabFocus);
    ComboBox_ZnakPkl->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    buttonsLayout()->addWidget(ComboBox_ZnakPkl);

    // ---- totals ----
    Panel_Obraty = new QWidget(this);
    Panel_Obraty->setObjectName(QStringLiteral("Panel_Obraty"));
    auto* riadok = new QHBoxLayout(Panel_Obraty);
    riadok->setContentsMargins(5, 0, 5, 0);
    // Makes one labelled field of the totals row. The fields are read-only and take no focus, so
    // keys pressed in the form do not end up in them.
    auto suma = [this, riadok](const char* name, const QString& caption) {
        auto* label = new QLabel(caption, Panel_Obraty);
        auto* e = new QLineEdit(Panel_Obraty);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(100);
        // A zero shows until updateObraty has read the real totals.
        e->setText(CService::sumaText(0));
        label->setBuddy(e);
        riadok->addWidget(label);
        riadok->addWidget(e);
        riadok->addSpacing(10);
        return e;
    };
    Edit_PocStav = suma("Edit_PocStav", QStringLiteral("Poč. stav:"));
    Edit_Prijmy = suma("Edit_Prijmy", QStringLiteral("Príjmy:"));
    Edit_Vydavky = suma("Edit_Vydavky", QStringLiteral("Výdavky:"));
    Edit_Zostatok = suma("Edit_Zostatok", QStringLiteral("Zostatok:"));
    riadok->addStretch(1);
    // Places the totals only if the main layout is vertical. With the buttons at position 0 they
    // go to 1; if the panel is not found, indexOf gives -1 and they go to the top.
    if (auto* main = qobject_cast<QVBoxLayout*>(layout())) {
        // Under the buttons, above the search and filter panels.
        const int pod = main->indexOf(Panel_Buttons);
        main->insertWidget(pod >= 0 ? pod + 1 : 0, Panel_Obraty);
    }

    // ---- the commands on keys only ----
    addKeyCommand("MenuItem_Duplovat", QStringLiteral("Duplikovať"), QKeySequence(Qt::Key_D),
                  [this] { return BitBtn_Edit->isEnabled(); }, [this] { duplovat(); });
    addKeyCommand("MenuItem_Zauctovat", QStringLiteral("Zaúčtovať"), QKeySequence(Qt::Key_Z),
                  [this] { return mozeZauctovat(); }, [this] { zauctovat(); });

    connect(SpeedButton_Tlac, &QPushButton::clicked, this,
            [this] { guarded([this] { tlac(); }, location("SpeedButton_TlacClick")); });
    // QComboBox emits activated only when the user chooses an item. The selection made by
    // setCmbBoxUDC therefore does not close the form as it opens.
    connect(ComboBox_ZnakPkl, &QComboBox::activated, this, [this](int index) {
        guarded([this, index] { ComboBox_ZnakPklSelect(index); }, location("ComboBox_ZnakPklSelect"));
    });
    // The state is worked out again just before the menu is shown, as it may have changed since
    // the last move in the grid.
    connect(popupMenu(), &QMenu::aboutToShow, this, [this] { buttonsUpdated(); });
    // Forms may register after this one was opened, and the print button then becomes available
    // without a reload.
    connect(&ui::FormOpeners::instance(), &ui::FormOpeners::changed, this, [this] { buttonsUpdated(); });

    setKeys(KeyAddEditDelete | KeyEnterEdits | KeyEscape | KeyEscapeEmptiesEdits | KeyFilterDecimalComma);
    // The first call that gets past the guard in buttonsUpdated, because SpeedButton_Tlac exists
    // by now.
    buttonsUpdated();
}

TFPokladna::~TFPokladna()
{
    // A form freed without being closed still leaves no work table behind.
    if (AdsTablePokladna) {
        // An exception leaving a destructor would end the program, so it is caught here. The grid
        // lets go of the table before the table is released.
        try {
            detachTable();
            releaseTable();
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

// ---- opening ------------------------------------------------------------------------------------

void TFPokladna::setDennikCislo(const QString& DennikCislo, const QString& menoDennika, const QString& znak)
{
    // The three values have to be stored before the table is created, because the queries read
    // DennikCisloForm.
    DennikCisloForm = DennikCislo;
    menoDennikaForm = menoDennika;
    znakForm = znak;
    setCaption(menoDennika);
    createAdsTablePokladna();
}

// Does the full load: a new work table, its rows, the grid, the totals and the book box. It can be
// called again for another desk.
void TFPokladna::createAdsTablePokladna()
{
    try {
        // On a repeated call the earlier table is detached from the grid first and then released,
        // or the grid would go on reading a table that is gone.
        if (AdsTablePokladna) {
            detachTable();
            releaseTable();
        }
        // The wait cursor lasts until the end of the method, also when it is left by an exception.
        const ui::WaitCursor presypacie;
        db::Connection& conn = connection();
        CGlobalVar& gv = CGlobalVar::instance();
        CControlTempTable& ctt = CControlTempTable::instance();
        // Read before the rows, so that a document saved meanwhile comes with the next refresh.
        gv.setLastIDTbPokladna();
        AdsTablePokladna = ctt.CreateAdsTablePokladna(conn, this, gv.getTempPokladnaAdsTableName());
        // The empty second argument asks for all documents of the desk. The refresh after adding
        // passes the last known ID in its place.
        ctt.setAdsTablePokladna(CSQLCommand::instance().getPokladnaByDennikCislo2(DennikCisloForm, QString()),
                                AdsTablePokladna);
        // A desk without documents may not have its journal yet. pridat reads this flag and enters
        // the journal after the editor closes.
        nemameVzoznamDennikaDanuVysluPolozku = AdsTablePokladna->rowCount() == 0;
        setDBGridPokladna();
        updateObraty();
        setCmbBoxUDC();
        // Opens on the last row, which in the order by number and date is the document with the
        // highest number.
        if (hasRows())
            showRow(model()->rowCount() - 1);
        buttonsUpdated();
    } catch (const std::exception& e) {
        throw Exception(ui::failureText(e, location("createAdsTablePokladna")));
    }
}

void TFPokladna::setDBGridPokladna()
{
    QList<ui::ListColumn> columns;
    for (const Stlpec& s : kStlpce) {
        ui::ListColumn c;
        c.field = QString::fromLatin1(s.field);
        c.title = QString::fromUtf8(s.title);
        c.hidden = !s.shown;
        // The total is the only amount shown in the grid and lines up at the right.
        if (c.field == QLatin1String("SumSDph"))
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        columns << c;
    }
    setColumns(columns);
    // A full load is in the order of number and issue date.
    chooseOrder(kPoradieCisloDatum);
    // The order is chosen before the table is attached, so the grid starts with rows already in
    // that order.
    attachTable(connection(), AdsTablePokladna->tableName());
    model()->setDisplayFormats(AdsTablePokladna->displayFormats());
    // The voucher to print depends on whether the row is income or expense, so each move to
    // another row checks the print button again.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { guarded([this] { buttonsUpdated(); }, location("AdsTablePokladnaAfterScroll")); });
}

void TFPokladna::releaseTable()
{
    worktable::releaseTable(AdsTablePokladna, CGlobalVar::instance().getPokladnaIndexFileName());
}

// ---- totals ----------------------------------------------------------------------------------------

void TFPokladna::updateObraty()
{
    // Every document of the desk in the year, later months included.
    double prijmy = 0;
    // The amounts are collected in local variables and shown only after both queries have
    // succeeded. A failure leaves the previous totals on screen, not a mixture.
    double vydavky = 0;
    double pocStav = 0;
    try {
        db::Connection& conn = connection();
        const CSQLCommand& sql = CSQLCommand::instance();
        {
            db::Query q = sqlcmd::openQuery(conn, sql.getPokladKnihaAllPrijemVydavok2(DennikCisloForm));
            // Without a result row both sums keep their zero.
            if (q.next()) {
                prijmy = sumaZTextu(q.value(QStringLiteral("Prijem")));
                vydavky = sumaZTextu(q.value(QStringLiteral("Vydavok")));
            }
        }
        pocStav = sumaZTextu(sqlcmd::scalar(conn, sql.getPocStavPokladna(DennikCisloForm)));
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("updateObraty"));
    }
    // The balance is the opening state plus income less expense: 100 at the start, 250 received
    // and 400 paid out give -50.
    Edit_PocStav->setText(CService::sumaText(pocStav));
    Edit_Prijmy->setText(CService::sumaText(prijmy));
    Edit_Vydavky->setText(CService::sumaText(vydavky));
    // A negative balance is shown as it is.
    Edit_Zostatok->setText(CService::sumaText(prijmy - vydavky + pocStav));
}

// ---- the book box ------------------------------------------------------------------------------------

void TFPokladna::setCmbBoxUDC()
{
    try {
        // The box opens on this desk, whose index naplnitPrepinacKnih found while filling the
        // items.
        ComboBox_ZnakPkl->setCurrentIndex(naplnitPrepinacKnih(ComboBox_ZnakPkl, DennikCisloForm).pokladna);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setCmbBoxUDC"));
    }
}

void TFPokladna::ComboBox_ZnakPklSelect(int index)
{
    // Guards itemData against an index outside the box, such as -1 when nothing is selected.
    if (index < 0 || index >= ComboBox_ZnakPkl->count())
        return;
    // The code travels with its item: a name never reads as a code.
    CGlobalVar::instance().setZoznamFaktPoklUctDen(ComboBox_ZnakPkl->itemData(index).toString());
    // The code is stored before closing, so it is in place once the form is gone.
    closeForm(false);
}

// ---- refreshes --------------------------------------------------------------------------------------

void TFPokladna::setAdsTablePokladnaPriPridani()
{
    // The totals have a guard of their own, separate from the refresh of the rows.
    guarded([this] { updateObraty(); }, location("setAdsTablePokladnaPriPridani"));
    CGlobalVar& gv = CGlobalVar::instance();
    // Asks only for documents after the last ID this form knows, so documents saved meanwhile by
    // others arrive as well.
    const db::Statement st = CSQLCommand::instance().getPokladnaByDennikCislo2(
        DennikCisloForm, QString::number(gv.getLastIDTbPokladna()));
    // The remembered ID moves on only if rows arrived. After an empty or failed refresh the next
    // one starts from the same place and misses nothing.
    if (obnovitRiadky(st, QVariant(), "setAdsTablePokladnaPriPridani"))
        guarded([&gv] { gv.setLastIDTbPokladna(); }, location("setAdsTablePokladnaPriPridani"));
}

void TFPokladna::setAdsTablePokladnaPriEdit(qint64 id)
{
    guarded([this] { updateObraty(); }, location("setAdsTablePokladnaPriEdit"));
    // The ID serves twice: it selects the document to read again and names the row to show
    // afterwards.
    obnovitRiadky(CSQLCommand::instance().getPokladnaByDennikCisloPriEdit(DennikCisloForm, QString::number(id)), id,
                  "setAdsTablePokladnaPriEdit");
}

// Runs the statement and merges its rows into the work table by the rules for the cash desk. The
// result tells whether any rows came, which the refresh after adding needs for its last ID.
bool TFPokladna::obnovitRiadky(const db::Statement& statement, const QVariant& ukazat, const char* miesto)
{
    bool prisli = false;
    guarded(
        [&] {
            if (!AdsTablePokladna)
                return;
            db::Query query = sqlcmd::openQuery(connection(), statement);
            // The work table changes all or not at all.
            const worktable::MergeResult merged =
                worktable::mergeRows(*AdsTablePokladna, query, CControlTempTable::pokladnaRules());
            // Nothing was merged, so the grid keeps its position and the method returns false.
            if (merged.rows() == 0)
                return;
            // Set before the grid is refreshed: the rows are already in the work table, and a
            // failure in the display must not make them count as missing.
            prisli = true;
            // An edit names the row to show. After an addition ukazat is an invalid QVariant and
            // the last appended row is shown.
            refreshTable(ukazat.isValid() ? ukazat : merged.lastAppendedKey());
        },
        location(miesto));
    if (prisli)
        buttonsUpdated();
    return prisli;
}

// ---- commands ------------------------------------------------------------------------------------------

// The text of a field of the current row as the editor takes it.
QString TFPokladna::text(const char* field) const
{
    const QString name = QLatin1String(field);
    const QVariant v = currentValue(name);
    const WorkColumn* c = AdsTablePokladna ? AdsTablePokladna->column(name) : nullptr;
    // Tested before null, so a missing flag reads "False" and not as an empty text.
    if (c && c->type == ftBoolean)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (v.isNull())
        return QString();
    if (c && c->type == ftFloat)
        return worktable::numberText(v.toDouble());
    return v.toString();
}

// Lets the user enter a document, sees to the desk's journal and then brings in the new rows. The
// steps after the editor run whether it was confirmed or cancelled.
void TFPokladna::pridat()
{
    {
        TFAddEditPokladna editor(this);
        // The top left corner of the grid in screen coordinates, from which the editor takes its
        // place.
        const QPoint roh = grid()->mapToGlobal(QPoint(0, 0));
        editor.add(DennikCisloForm, znakForm, roh.x(), roh.y());
        editor.execModal();
    }
    // Only a desk that was empty when loaded gets here. The called function counts the journal
    // first, so one already entered is not doubled.
    if (nemameVzoznamDennikaDanuVysluPolozku) {
        try {
            pridatZoznamDennika(DennikCisloForm, menoDennikaForm, QStringLiteral("False"));
        } catch (const std::exception& e) {
            rethrowWrapped(e, location("pridatZoznamDennika"));
        }
        // Reached only if the journal was entered without an exception. After a failure the flag
        // stays set and the next addition tries again.
        nemameVzoznamDennikaDanuVysluPolozku = false;
    }
    setAdsTablePokladnaPriPridani();
}

void TFPokladna::editovat()
{
    if (!hasRows())
        return;
    // Kept for the refresh and for finding the row again after the editor has closed.
    const qint64 id = currentValue(QStringLiteral("ID")).toLongLong();
    {
        TFAddEditPokladna editor(this);
        const QPoint roh = grid()->mapToGlobal(QPoint(0, 0));
        // The arguments are mostly texts told apart by position alone, so a swapped pair would not
        // be noticed by the compiler.
        editor.edit(DennikCisloForm, text("ID"), text("Prijem"), text("Cislo"), text("DatumVystav"),
                    text("DatumZauct"), text("Ico"), text("IcDph"), text("Firma"), text("Osoba"), text("Ucel"),
                    text("SumaBezDph"), text("SumaDph"), text("SumSDph"), roh.x(), roh.y(),
                    currentValue(QStringLiteral("ObchPartn_FK")).toInt());
        editor.execModal();
    }
    setAdsTablePokladnaPriEdit(id);
    locate(QStringLiteral("ID"), id);
}

void TFPokladna::duplovat()
{
    if (!hasRows())
        return;
    // The ID of the original, not of the copy.
    const qint64 id = currentValue(QStringLiteral("ID")).toLongLong();
    {
        TFAddEditPokladna editor(this);
        const QPoint roh = grid()->mapToGlobal(QPoint(0, 0));
        editor.setDuplovat(DennikCisloForm, text("ID"), text("Prijem"), text("Cislo"), text("DatumVystav"),
                           text("DatumZauct"), text("Ico"), text("IcDph"), text("Firma"), text("Osoba"),
                           text("Ucel"), text("SumaBezDph"), text("SumaDph"), text("SumSDph"), roh.x(), roh.y(),
                           currentValue(QStringLiteral("ObchPartn_FK")).toInt());
        editor.execModal();
    }
    setAdsTablePokladnaPriPridani();
    // The refresh moves to the newly added row. This brings the cursor back to the document that
    // was copied.
    locate(QStringLiteral("ID"), id);
}

void TFPokladna::vymazat()
{
    try {
        if (!hasRows())
            return;
        // Both texts are read ahead, because the log entry is written when the row's document no
        // longer exists.
        const QString id = text("ID");
        const QString cislo = text("Cislo");
        const CSQLCommand& sql = CSQLCommand::instance();
        // Hands over two callbacks, the question whether the document is posted and the deletion
        // itself. They refer to local variables and are meant to run only within this call.
        deleteCurrentRow(
            // An entry of the desk's journal with the number, or any entry
            // naming the document on either side.
            [&] {
                db::Connection& conn = connection();
                // The second query is sent only when the first finds nothing. One hit in either
                // counts as posted.
                return sqlcmd::scalar(conn, sql.getCountUctovDennikPokladna(DennikCisloForm, cislo)).toLongLong() > 0
                    || sqlcmd::scalar(conn, sql.isZauctovaFaktura(DennikCisloForm, id)).toLongLong() > 0;
            },
            [&] {
                // The document and its breakdown rows together.
                TDM_AdsConn::instance().adsConnExecute2(sql.getDeletePokladna(DennikCisloForm, id));
                const CGlobalVar& gv = CGlobalVar::instance();
                // Written after the deletion, so a deletion that throws leaves no entry. The
                // desk's number is part of the logged table name.
                CService::logAkcii(cislo, QStringLiteral("Delete"), QStringLiteral("tbPokladna-") + DennikCisloForm,
                                   logClockNow().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                                   gv.getUctovanyRok(), gv.getTxtIco());
            });
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("vymazat"));
    }
}

bool TFPokladna::mozeZauctovat() const
{
    // Unposted (reversed too, whatever its posting date), or posted in
    // part: judged by its postings, asked of the row at hand only.
    return hasRows() && uctkniha::naZauctovanie(connection(), false, currentValue(QStringLiteral("ID")).toLongLong());
}

// Prepares the amounts and the texts of the current document, runs the posting form and refreshes
// the row, whose posting state may have changed.
void TFPokladna::zauctovat()
{
    if (!mozeZauctovat())
        return;
    const qint64 id = currentValue(QStringLiteral("ID")).toLongLong();
    // Read before the form opens, as the direction is needed twice: for the shared state and for
    // the form's own set-up.
    const bool prijem = currentValue(QStringLiteral("Prijem")).toBool();
    CGlobalVar& gv = CGlobalVar::instance();
    {
        // The breakdown stays open as long as the posting form runs. Being declared earlier, it is
        // also destroyed later than the form.
        RozpisDPHDokladu rozpis(this);
        rozpis.openZoznamRozpisDPH(DennikCisloForm, QString::number(id));
        // A VAT payer passes the base with the sums of the breakdown, a non-payer the total with
        // empty sums. The middle argument, which the invoice book fills from Zahranicne, is always
        // false here.
        const RozpisDPHDokladu::Sumy sumy = rozpis.sumy();
        // A non-payer posts the document's total.
        if (gv.getIsPlatcaDPH())
            odovzdatNaZauctovanie(sumy.zakladDane, false, sumy);
        else
            odovzdatNaZauctovanie(currentValue(QStringLiteral("SumSDph")).toString().toDouble(), false, {});
        // The purpose and the direction go through CGlobalVar and have to be set before the
        // posting form is created and set up.
        gv.setGloPokUce(text("Ucel"));
        gv.setPokladnaPrijemVydaj(prijem);
        const QPoint roh = BitBtn_Pridat->mapToGlobal(QPoint(0, 0));
        TFUctKniha uctKniha(this);
        uctKniha.setFromPokladna(int(id), DennikCisloForm.toInt(), QStringLiteral("Pokladňa "), text("Cislo"),
                                 znakForm, text("DatumVystav"), roh.x(), roh.y(), prijem,
                                 QStringLiteral("TFPokladna"));
        uctKniha.execModal(this);
        rozpis.zatvorit();
    }
    // Outside the block, so both forms are gone before the row is read again.
    setAdsTablePokladnaPriEdit(id);
    locate(QStringLiteral("ID"), id);
}

// The key of the voucher follows from the direction of the current row, so it may change with each
// move in the grid.
QString TFPokladna::tlacKluc() const
{
    return tlacKlucPokladne(currentValue(QStringLiteral("Prijem")).toBool());
}

QStringList TFPokladna::parametreTlac() const
{
    return parametreTlacePokladne(currentValue(QStringLiteral("Prijem")).toBool(), text("ID"), text("DennikCislo"),
                                  text("Cislo"));
}

void TFPokladna::tlac()
{
    // Repeats the test of the print button, since the key of the row decides which voucher is
    // needed.
    if (hasRows() && ui::printAvailable(tlacKluc()))
        ui::FormOpeners::instance().open(kTlacoveZostavy, this, parametreTlac());
}

// ---- buttons and keys ------------------------------------------------------------------------------

void TFPokladna::buttonsUpdated()
{
    if (!SpeedButton_Tlac)
        return; // the base's first calls come before the form's own parts
    // The vouchers wait, disabled, until their prints are there.
    SpeedButton_Tlac->setEnabled(hasRows() && ui::printAvailable(tlacKluc()));
    zmenaLimitu();
}

void TFPokladna::zmenaLimitu()
{
    // "Príjem/Výdaj" keeps the limit the order before it set.
    const int order = currentOrder();
    // Applies to the order marked -1 in kPoradia. Coming from "IČO", the remembered limit is 8 and
    // both edits get 8 again.
    if (order >= 0 && order < int(std::size(kPoradia)) && kPoradia[order].maxLength < 0) {
        // buttonsUpdated calls this often, so the edits are touched only when their limit really
        // differs.
        if (Edit_Hladanie->maxLength() != poslednyLimit_) {
            Edit_Hladanie->setMaxLength(poslednyLimit_);
            Edit_Filter->setMaxLength(poslednyLimit_);
        }
    } else {
        // Any other order sets a limit of its own, which is remembered here for a later change to
        // "Príjem/Výdaj".
        poslednyLimit_ = Edit_Hladanie->maxLength();
    }
}

bool TFPokladna::formKey(QKeyEvent* event)
{
    const bool akcia = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    // Letters with Ctrl, Alt or Shift are left to others. The modifier of the numeric pad is
    // allowed.
    if (!akcia)
        return false;
    // Runs the command under the guard and reports the key as used, whatever the outcome of the
    // command.
    auto run = [this](const std::function<void()>& body) {
        guarded(body, location("FormKeyDown"));
        return true;
    };
    switch (event->key()) {
    case Qt::Key_D:
        if (!BitBtn_Edit->isEnabled())
            return false;
        return run([this] { duplovat(); });
    case Qt::Key_Z:
        // The state of the button is tested first because it costs nothing, while mozeZauctovat
        // asks the database.
        if (!BitBtn_Edit->isEnabled() || !mozeZauctovat())
            return false;
        return run([this] { zauctovat(); });
    case Qt::Key_T:
        if (!SpeedButton_Tlac->isEnabled())
            return false;
        // The key takes the path of the button, including its failure guard.
        SpeedButton_Tlac->click();
        return true;
    default:
        return false;
    }
}

// ---- search and filter ------------------------------------------------------------------------------

int TFPokladna::searchRow(const QString& text) const
{
    // Finds the first row matching the typed text in the column of the current order, or -1 if
    // there is none. The combined order needs its own search once the text goes beyond the number.
    const int order = currentOrder();
    if (order < 0 || order >= int(std::size(kPoradia)) || !model())
        return -1;
    // Up to ten characters are looked up in a single column. The combined order uses only the
    // number then, the other orders take the whole text.
    if (order != kPoradieCisloDatum || text.size() <= 10)
        return model()->locatePrefix(QString::fromLatin1(kPoradia[order].column), text.left(order == kPoradieCisloDatum ? 10 : text.size()));
    // Number and issue date together: characters 1-10 and 11-20.
    const QString cislo = text.left(10).toUpper();
    // "P24000000115.03" is split into the number "P240000001" and the date "15.03". The date may
    // be incomplete, as it is compared by its beginning.
    const QString datum = text.mid(10, 10).toUpper();
    // locatePrefix gives the first row of the number, or -1, which skips the loop. From there on
    // the rows are compared one by one.
    for (int row = model()->locatePrefix(QStringLiteral("Cislo"), cislo); row >= 0 && row < model()->rowCount();
         ++row) {
        if (!model()->value(row, QStringLiteral("Cislo")).toString().toUpper().startsWith(cislo))
            break; // the rows of that number come together in this order
        if (model()->value(row, QStringLiteral("DatumVystav")).toString().toUpper().startsWith(datum))
            return row;
    }
    // The number may exist without such a date. Then nothing is found, instead of stopping at the
    // first row of that number.
    return -1;
}

db::Condition TFPokladna::filterCondition(const QString& typed) const
{
    db::Condition condition;
    const int order = currentOrder();
    // Without a valid order the condition is returned with nothing added to it.
    if (order < 0 || order >= int(std::size(kPoradia)))
        return condition;
    QString text = typed;
    // The stored texts use a dot in amounts and dates, so "12,5" is searched as "12.5" and "15,03"
    // as "15.03".
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (order == kPoradieCisloDatum) {
        // Splits the text at the same place as searchRow, ten characters for the number and up to
        // ten for the date. The date is added only when something was typed for it.
        condition.startsWithUpper(QStringLiteral("Cislo"), text.left(10));
        if (text.size() > 10)
            condition.startsWithUpper(QStringLiteral("DatumVystav"), text.mid(10, 10));
        return condition;
    }
    const Poradie& p = kPoradia[order];
    // Numbers and dates have no upper or lower case and are compared as typed. Names and document
    // numbers are matched whatever the case.
    if (p.hladanie == Hladanie::UpperPrefix)
        condition.startsWithUpper(QString::fromLatin1(p.column), text);
    else
        condition.startsWith(QString::fromLatin1(p.column), text, false);
    return condition;
}
