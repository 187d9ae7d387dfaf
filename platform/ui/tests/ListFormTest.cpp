/*
 * Drives a list form through its widgets over a small table of sample rows and reads the outcome
 * back from the grid, the model, the edits and the database. A form is filled by fullLoad, then
 * takes clicks, keys and calls, and close ends its use. TestList logs the commands that ran,
 * counts the releases of its table and can throw from a hook on request. The messages object
 * records the boxes and dialogs shown and stands in for the user of a modal dialog. Many tests
 * walk a table of cases and put the case name into the failure text.
 */
#include "ListFormTestSupport.h"

#include "DbError.h"
#include "GridRoles.h"
#include "IniFile.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace listtest;

namespace {

// Helpers shared by the tests below: a loaded form, lookups in its menus, and a view of the
// indexes and error boxes it leaves behind.
class ListFormTest : public ListFormTestBase {
protected:
    // The form comes back loaded but not shown. That is why the tests ask a panel for isHidden,
    // its own flag: isVisible is false for any child of a window that is not on the screen.
    std::unique_ptr<TestList> makeForm(const QList<Row>& rows = sampleRows())
    {
        auto form = std::make_unique<TestList>(conn, rows);
        form->fullLoad();
        return form;
    }

    // The text must match exactly, including the trailing blank of "Hľadať ". The first match
    // wins, and a null result is left to the caller to check.
    static QAction* menuAction(QMenu* menu, const QString& text)
    {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    // Looks the submenu up anew at each call. The result is null both when the item is missing and
    // when it has no submenu.
    static QMenu* sortMenu(ui::ListForm& form)
    {
        QAction* a = menuAction(form.popupMenu(), QStringLiteral("Triediť"));
        return a ? a->menu() : nullptr;
    }

    // The table is a temporary one, so its indexes are listed in temp.sqlite_master and not in the
    // main schema. The name is bound as a value because it holds a dot and a colon, as in
    // "file.adi:Suma".
    bool indexExists(const QString& name)
    {
        db::Query q(conn, QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE type = 'index' AND name = ?"));
        q.bind(0, name);
        return q.next();
    }

    // An index that does not exist gives an empty string, on which the caller's contains check
    // fails.
    QString indexSql(const QString& name)
    {
        db::Query q(conn, QStringLiteral("SELECT sql FROM temp.sqlite_master WHERE type = 'index' AND name = ?"));
        q.bind(0, name);
        return q.next() ? q.asString(0) : QString();
    }

    // Dialogs are recorded in the same list as messages under another kind, so the filter by kind
    // keeps a modal run from counting as an error.
    QStringList errors() const
    {
        QStringList out;
        for (const ui::ShownMessage& m : messages.shown())
            if (m.kind == QLatin1String("error"))
                out << m.text;
        return out;
    }
};

// ---- the controls the main window and the tests find ------------------------------

TEST_F(ListFormTest, ControlsCarryTheirNamesAndTexts)
{
    auto form = makeForm();
    struct Case { const char* name; const char* text; };
    const Case buttons[] = {
        {"BitBtn_Pridat", "Pridať"}, {"BitBtn_Edit", "Edit"}, {"BitBtn_Vymazat", "Vymazať"},
        {"Button_Vybrat", "Vybrať"}, {"Button_Prisposobit", "Prispôsobiť"},
    };
    // Object names are plain ASCII and are read as Latin-1, while the captions hold Slovak letters
    // and have to be read as UTF-8.
    for (const Case& c : buttons) {
        auto* b = form->findChild<QPushButton*>(QString::fromLatin1(c.name));
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->text(), QString::fromUtf8(c.text)) << c.name;
    }
    for (const char* name : {"Panel_Hladanie", "Panel_Filter", "Panel_Header", "Panel_Buttons", "Panel_Grid"})
        EXPECT_NE(form->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    // Comparing pointers shows that the child found by name is the very widget the public member
    // refers to, not a second one with the same name.
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("Edit_Hladanie")), form->Edit_Hladanie);
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("Edit_Filter")), form->Edit_Filter);
    EXPECT_EQ(form->findChild<QToolButton*>(QStringLiteral("BitBtn2")), form->BitBtn2);
    EXPECT_EQ(form->findChild<QToolButton*>(QStringLiteral("BitBtn1")), form->BitBtn1);
    EXPECT_EQ(form->findChild<ui::ListGrid*>(QStringLiteral("DBGrid_Test")), form->grid());
    auto* timer = form->findChild<QTimer*>(QStringLiteral("Timer_ButtonsEnabled"));
    ASSERT_NE(timer, nullptr);
    // The interval is in milliseconds, so the buttons are brought up to date ten times a second
    // from the load until the form closes.
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(form->windowTitle(), kCaption);
    EXPECT_EQ(form->Label_Header->text(), kCaption);

    // The form may give "Prispôsobiť" the name its Part uses.
    form->Button_Prisposobit->setObjectName(QStringLiteral("Button_BsSplitKnihaFakt"));
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("Button_BsSplitKnihaFakt")), form->Button_Prisposobit);

    // "Prispôsobiť" pops the menu up: "Triediť" with one item per order,
    // "Hľadať " and "Filter".
    form->Button_Prisposobit->click();
    // Reached while the menu is still up, so the click has to pop it up without waiting for a
    // choice. A menu run in its own event loop would hold the test here.
    EXPECT_TRUE(form->popupMenu()->isVisible());
    form->popupMenu()->hide();
    ASSERT_NE(sortMenu(*form), nullptr);
    QStringList titles;
    for (QAction* a : sortMenu(*form)->actions())
        titles << a->text();
    EXPECT_EQ(titles, QStringList({"Kód", "Názov", "Suma"}));
    EXPECT_NE(menuAction(form->popupMenu(), QStringLiteral("Hľadať ")), nullptr);
    EXPECT_NE(menuAction(form->popupMenu(), QStringLiteral("Filter")), nullptr);
}

TEST_F(ListFormTest, GridLooksAndBehavesAsTheListGrids)
{
    auto form = makeForm();
    ui::ListGrid* grid = form->grid();
    QHeaderView* header = grid->horizontalHeader();
    EXPECT_FALSE(header->sectionsMovable());
    EXPECT_EQ(header->cursor().shape(), Qt::PointingHandCursor);
    // The highlight is the same in the active and the inactive colour group, so the current row
    // keeps its colour when the window loses the focus.
    EXPECT_EQ(grid->palette().color(QPalette::Active, QPalette::Highlight), QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(grid->palette().color(QPalette::Inactive, QPalette::Highlight), QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(grid->palette().color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::white));
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Titles, hidden ID, alignment of title and cells.
    const ui::WorkTableModel* m = form->model();
    // Columns are addressed by number throughout: 0 is the hidden ID, 1 Kod, 2 Nazov and 3 Suma.
    EXPECT_TRUE(grid->isColumnHidden(0));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Kód");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, ui::FieldNameRole).toString(), "Kod");
    const int right = int(Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(m->headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), right);
    EXPECT_EQ(m->data(m->index(0, 3), Qt::TextAlignmentRole).toInt(), right);
    // A column with no alignment of its own answers with an invalid variant, which leaves the
    // choice to the view. Suma is the contrast: its title and its cells both answer right-aligned.
    EXPECT_FALSE(m->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).isValid());
    EXPECT_FALSE(m->data(m->index(0, 1), Qt::TextAlignmentRole).isValid());
    EXPECT_EQ(currentId(*form), shownIds(*form).first()); // the first row is current
}

// ---- orders ------------------------------------------------------------------------

TEST_F(ListFormTest, OrdersChosenByTitleAndMenu)
{
    auto form = makeForm();
    const QList<Row> rows = sampleRows();
    // The expected orders come from the sample rows by a sort of their own, independent of the
    // form's query. The order by Suma is written out by hand because it goes by value: as text,
    // 1000.00 would come before 5.00.
    const QList<qint64> byKod = slovakOrder(rows, &Row::kod);
    const QList<qint64> byNazov = slovakOrder(rows, &Row::nazov);
    const QList<qint64> bySuma = {4, 6, 10, 9, 8, 3, 7, 2, 5, 1}; // -10, 0, 5, 7, 12, 35.5, 99.99, 200, 1000, 1500

    // The default order at load.
    EXPECT_EQ(form->currentOrder(), ByKod);
    EXPECT_EQ(shownIds(*form), byKod);
    EXPECT_EQ(form->grid()->sortedFields(), QStringList({"Kod"}));
    EXPECT_EQ(form->Label_Hladanie->text(), "Hľadanie podľa \"Kód\":");
    EXPECT_EQ(form->Label_Filter->text(), "Filter podľa \"Kód\":");
    // An order's index is made when a query first walks it, not before; a
    // search walks the rows sorted at the load.
    EXPECT_FALSE(indexExists(ui::indexName(kIndexFile, "Kod")));
    // Setting the text runs a search at once, so the check below shows that searching did not make
    // the index.
    form->Edit_Hladanie->setText("b");
    EXPECT_FALSE(indexExists(ui::indexName(kIndexFile, "Kod")));
    // Called for its effect, the text it returns is not used: asking for the order's query is what
    // creates the index.
    form->model()->orderQuery();
    EXPECT_TRUE(indexExists(ui::indexName(kIndexFile, "Kod")));
    form->Edit_Hladanie->clear();

    // One way of choosing an order and what must follow from it. Either a title is pressed, and
    // column counts, or a menu item is triggered, and item counts; the field of the other way
    // stays unused.
    struct Case {
        const char* name;
        bool byTitle;
        int column;     // title pressed
        const char* item; // menu item otherwise
        int order;
        QStringList marked;
        const char* label;
        QList<qint64> ids;
    };
    // The cases run on one form and build on each other. Pressing the title of the hidden ID must
    // change nothing, so it expects the order by Nazov left by the case before it; moving that
    // case changes its expected values.
    const Case cases[] = {
        {"title of Suma: amounts by value", true, 3, nullptr, BySuma, {"Suma"}, "Suma", bySuma},
        {"title of Nazov", true, 2, nullptr, ByNazov, {"Nazov"}, "Názov", byNazov},
        {"title of the hidden ID: no order", true, 0, nullptr, ByNazov, {"Nazov"}, "Názov", byNazov},
        {"menu Suma", false, -1, "Suma", BySuma, {"Suma"}, "Suma", bySuma},
        {"menu Kód", false, -1, "Kód", ByKod, {"Kod"}, "Kód", byKod},
        {"title of Kod", true, 1, nullptr, ByKod, {"Kod"}, "Kód", byKod},
    };
    for (const Case& c : cases) {
        if (c.byTitle) {
            pressTitle(form->grid(), c.column);
        } else {
            QAction* item = menuAction(sortMenu(*form), QString::fromUtf8(c.item));
            // Fatal, because triggering a missing item would crash the run instead of failing the
            // case.
            ASSERT_NE(item, nullptr) << c.name;
            item->trigger();
        }
        EXPECT_EQ(form->currentOrder(), c.order) << c.name;
        EXPECT_EQ(shownIds(*form), c.ids) << c.name;
        EXPECT_EQ(form->grid()->sortedFields(), c.marked) << c.name;
        EXPECT_EQ(form->Label_Hladanie->text(), QStringLiteral("Hľadanie podľa \"%1\":").arg(QString::fromUtf8(c.label)))
            << c.name;
        EXPECT_EQ(form->Label_Filter->text(), QStringLiteral("Filter podľa \"%1\":").arg(QString::fromUtf8(c.label)))
            << c.name;
    }
    // An order chosen and searched has no index, and a query walking it
    // makes it in the form's index file. Amounts kept as text are ordered
    // by value in SQL alone: their index came when the order was first
    // chosen.
    EXPECT_FALSE(indexExists(ui::indexName(kIndexFile, "Nazov")));
    // The loop above ended in the order by Kod, so this is a real change of order. Nazov had been
    // chosen there already and still has no index.
    form->chooseOrder(ByNazov);
    form->Edit_Hladanie->setText("č");
    EXPECT_FALSE(indexExists(ui::indexName(kIndexFile, "Nazov")));
    EXPECT_EQ(currentId(*form), 2);
    // The same question is asked twice: the edit searched the loaded rows, while locateFirst asks
    // the database. Both must give the same row number, and the database's way is the one that
    // makes the index.
    EXPECT_EQ(form->model()->locateFirst(db::Condition().startsWith("Nazov", "č")), form->currentRow());
    EXPECT_TRUE(indexExists(ui::indexName(kIndexFile, "Nazov")));
    // The index has to be on the same CAST expression as the sort. SQLite uses an index on an
    // expression only where the query repeats that expression, and a plain index on the text would
    // be in text order.
    EXPECT_TRUE(indexSql(ui::indexName(kIndexFile, "Suma")).contains("CAST(\"Suma\" AS REAL)"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_F(ListFormTest, TheCurrentRowStaysWhenTheOrderChanges)
{
    auto form = makeForm();
    // The default order is by Kod, so starting the loop with BySuma makes each of the three steps
    // a real change. The row is held by its ID; its number may differ from one order to the next.
    ASSERT_TRUE(form->locate("ID", 7));
    for (int order : {BySuma, ByNazov, ByKod}) {
        form->chooseOrder(order);
        EXPECT_EQ(currentId(*form), 7) << order;
    }
}

TEST_F(ListFormTest, SortMarkIsDrawnInTheTitlesOfTheSortedColumns)
{
    auto form = makeForm();
    form->resize(800, 400);
    // The form is shown here because the test reads painted pixels and section positions, which
    // need a laid-out header.
    form->show();
    QHeaderView* header = form->grid()->horizontalHeader();
    // Takes a picture of the header and looks for one pure red pixel between the left and right
    // edges of the section. Section positions are used directly as picture columns, which holds at
    // a device pixel ratio of 1. The clamps keep a section that reaches beyond the picture from
    // reading outside it.
    auto redIn = [&](int column) {
        const QImage image = header->viewport()->grab().toImage();
        const int from = header->sectionViewportPosition(column);
        const int to = from + header->sectionSize(column);
        for (int x = qMax(0, from); x < qMin(to, image.width()); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y) == QColor(Qt::red))
                    return true;
        return false;
    };
    struct Case { int order; QList<bool> marked; }; // columns 1, 2, 3
    const Case cases[] = {
        {ByKod, {true, false, false}},
        {BySuma, {false, false, true}},
        {ByNazov, {false, true, false}},
    };
    // One form goes through all three orders, so a mark left in the title of the previous order
    // fails as surely as a missing one. The columns run from 1 because 0 is the hidden ID, hence
    // column - 1 in the expected list.
    for (const Case& c : cases) {
        form->chooseOrder(c.order);
        for (int column = 1; column <= 3; ++column)
            EXPECT_EQ(redIn(column), c.marked[column - 1]) << "order " << c.order << " column " << column;
    }
    form->close();
}

TEST_F(ListFormTest, AnOrderOnAColumnTheTableLacksFailsAndChangesNothing)
{
    // A table that does not exist must fail with the same error type as the missing column below.
    EXPECT_THROW(ui::createIndex(conn, "#NoTable", kIndexFile, "X", {{"Kod"}}), db::Error);
    auto form = makeForm();
    EXPECT_THROW(ui::createIndex(conn, kTable, kIndexFile, "X", {{"NoSuchColumn"}}), db::Error);
    EXPECT_FALSE(indexExists(ui::indexName(kIndexFile, "X")));
    // The index name joins the file name and the order's name with a colon, so orders of the same
    // name in two index files do not collide.
    EXPECT_EQ(ui::indexName("jan_adsqUctDenn.adi", "Suma"), "jan_adsqUctDenn.adi:Suma");
}

// ---- search ----------------------------------------------------------------------------

TEST_F(ListFormTest, SearchFindsTheFirstRowInOrderInAnyCase)
{
    auto form = makeForm();
    struct Case {
        const char* name;
        int order;
        const char* text;
        // In the cases that find something, start differs from id, so a search that did nothing
        // would fail. In those that find nothing the two are equal.
        qint64 start; // current row before
        qint64 id;    // current row after
        bool found;
    };
    // Two things decide the row: which texts begin with the typed text, and which of them sorts
    // first. "c" also begins "Chlieb", but in Slovak "ch" sorts as a letter of its own after "h",
    // so "cukor", ID 4, comes first. With "x_", a wildcard reading would also accept "x 1", ID 9,
    // which sorts earlier; the expected row is ID 8.
    const Case cases[] = {
        {"code, other case", ByKod, "B0", 3, 1, true},
        {"code, upper stored lower", ByKod, "A0", 3, 2, true}, // A02 sorts before a04
        {"code with Č", ByKod, "č", 1, 5, true},
        {"code with š typed upper", ByKod, "Š1", 1, 10, true},
        {"code apostrophe", ByKod, "D'", 1, 6, true},
        {"code percent is a character", ByKod, "e%", 1, 7, true},
        {"code underscore is a character", ByKod, "F_", 9, 8, true},
        {"name lower finds upper Š", ByNazov, "šál", 2, 1, true},
        {"name upper finds lower č", ByNazov, "ČAJ", 1, 2, true},
        {"c is not ch: cukor before Chlieb", ByNazov, "c", 1, 4, true},
        {"ch", ByNazov, "CH", 1, 3, true},
        {"h is not ch", ByNazov, "h", 1, 5, true},
        {"percent literal", ByNazov, "100%", 1, 7, true},
        {"percent is no wildcard", ByNazov, "10%", 1, 1, false},
        {"underscore literal", ByNazov, "x_", 1, 8, true},
        {"underscore is no wildcard: x 1 sorts first", ByNazov, "x_", 9, 8, true},
        {"blank", ByNazov, "x ", 8, 9, true},
        {"not found keeps the row", ByNazov, "zzz", 9, 9, false},
        {"empty text keeps the row", ByNazov, "", 6, 6, false},
        {"amount order searches the text", BySuma, "1000", 1, 5, true},
    };
    for (const Case& c : cases) {
        form->chooseOrder(c.order);
        // Done after chooseOrder, so that the search starts from the row the case names whatever
        // the case before left.
        ASSERT_TRUE(form->locate("ID", c.start)) << c.name;
        EXPECT_EQ(form->search(QString::fromUtf8(c.text)), c.found) << c.name;
        EXPECT_EQ(currentId(*form), c.id) << c.name;
    }
}

TEST_F(ListFormTest, EveryChangeOfTheSearchEditSearches)
{
    auto form = makeForm();
    form->popupMenu();
    menuAction(form->popupMenu(), QStringLiteral("Hľadať "))->trigger();
    EXPECT_FALSE(form->Panel_Hladanie->isHidden());
    // Typed in the order by Kod. "č" goes to ID 5; "čx" matches nothing and leaves it there; "d"
    // moves on to ID 6. Neighbouring texts differ because QLineEdit signals a change only when the
    // text really changes.
    const QList<std::pair<const char*, qint64>> typed = {{"c", 3}, {"č", 5}, {"čx", 5}, {"d", 6}};
    for (const auto& [text, id] : typed) {
        form->Edit_Hladanie->setText(QString::fromUtf8(text));
        EXPECT_EQ(currentId(*form), id) << text;
    }
    // The search works within the filter.
    form->showFilter();
    form->Edit_Filter->setText("f");
    EXPECT_EQ(shownIds(*form), QList<qint64>({8, 9}));
    EXPECT_TRUE(form->search("FX"));
    EXPECT_EQ(currentId(*form), 9);
    // The table does have codes that begin with "a", but the filter "f" leaves just IDs 8 and 9,
    // so the search finds nothing and the row stays.
    EXPECT_FALSE(form->search("a"));
    EXPECT_EQ(currentId(*form), 9);
}

TEST_F(ListFormTest, TheSearchEditIsYellowWhileFocused)
{
    auto form = makeForm();
    // Read before the focus arrives, since it is the colour that must come back afterwards.
    const QColor normal = form->Edit_Hladanie->palette().color(QPalette::Base);
    // The focus events are sent straight to the edit, so the test needs neither a visible window
    // nor the real keyboard focus.
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(form->Edit_Hladanie, &in);
    EXPECT_EQ(form->Edit_Hladanie->palette().color(QPalette::Base), QColor(Qt::yellow));
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(form->Edit_Hladanie, &out);
    EXPECT_EQ(form->Edit_Hladanie->palette().color(QPalette::Base), normal);
}

// ---- filter ------------------------------------------------------------------------------

TEST_F(ListFormTest, FilterKeepsTheRowsThatBeginWithTheText)
{
    auto form = makeForm();
    struct Case {
        const char* name;
        int order;
        const char* text;
        QList<qint64> ids; // in the order's order
    };
    // Two kinds of comparison are at work. By Kod the case counts: "a" keeps a04 alone and "A"
    // keeps A02 alone. By Nazov it does not, yet accents still count, so "šÁl" finds ID 1 and "ša"
    // nothing. By Suma the amounts are matched as text but listed by value: "1" keeps 12.00,
    // 1000.00 and 1500.00 in that order.
    const Case cases[] = {
        {"case as typed", ByKod, "a", {4}},
        {"upper case", ByKod, "A", {2}},
        {"Slovak letter as typed", ByKod, "Č", {5}},
        {"Slovak letter, other case: none", ByKod, "č", {}},
        {"apostrophe", ByKod, "d'", {6}},
        {"percent literal", ByKod, "e%", {7}},
        {"underscore literal", ByKod, "f_", {8}},
        {"nothing", ByKod, "zz", {}},
        {"empty: all", ByKod, "", slovakOrder(sampleRows(), &Row::kod)},
        {"upper filter: any case", ByNazov, "šÁl", {1}},
        {"upper filter: á is not a", ByNazov, "ša", {}},
        {"upper filter: Slovak upper of č", ByNazov, "č", {2}},
        {"upper filter: apostrophe", ByNazov, "o'n", {6}},
        {"upper filter: percent literal", ByNazov, "100%", {7}},
        {"upper filter: percent no wildcard", ByNazov, "10%", {}},
        {"upper filter: underscore literal", ByNazov, "X_", {8}},
        {"amount text, rows by value", BySuma, "1", {8, 5, 1}}, // 12.00, 1000.00, 1500.00
    };
    for (const Case& c : cases) {
        // Choosing a different order clears the filter. Where the order stays the same, setting
        // the new text replaces the old filter, so no case depends on the rows the one before it
        // left.
        form->chooseOrder(c.order);
        form->showFilter();
        form->Edit_Filter->setText(QString::fromUtf8(c.text));
        const QList<qint64>& expected = c.ids;
        EXPECT_EQ(shownIds(*form), expected) << c.name;
        // Checked straight after the text change, without waiting for a tick of the button timer.
        // A filter that leaves no rows has nothing to edit, while adding stays possible.
        EXPECT_EQ(form->BitBtn_Edit->isEnabled(), !expected.isEmpty()) << c.name;
        EXPECT_TRUE(form->BitBtn_Pridat->isEnabled()) << c.name;
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_F(ListFormTest, PanelsShowHideAndClear)
{
    auto form = makeForm();
    const int all = int(sampleRows().size());
    form->showFilter();
    EXPECT_FALSE(form->Panel_Filter->isHidden());
    EXPECT_TRUE(form->Panel_Hladanie->isHidden());
    form->Edit_Filter->setText("a");
    // The order is by Kod, where the case counts: of a04 and A02 just the first begins with "a".
    EXPECT_EQ(form->model()->rowCount(), 1);

    // Showing the search hides and clears the filter: filtering off.
    form->showSearch();
    EXPECT_TRUE(form->Panel_Filter->isHidden());
    EXPECT_FALSE(form->Panel_Hladanie->isHidden());
    EXPECT_TRUE(form->Edit_Filter->text().isEmpty());
    EXPECT_EQ(form->model()->rowCount(), all);

    // Showing the filter hides the search panel.
    form->showFilter();
    EXPECT_TRUE(form->Panel_Hladanie->isHidden());
    form->Edit_Filter->setText("b");
    EXPECT_EQ(form->model()->rowCount(), 1);
    // Its close button switches filtering off.
    form->BitBtn1->click();
    EXPECT_TRUE(form->Panel_Filter->isHidden());
    EXPECT_EQ(form->model()->rowCount(), all);

    form->showSearch();
    form->Edit_Hladanie->setText("c");
    form->BitBtn2->click();
    EXPECT_TRUE(form->Panel_Hladanie->isHidden());

    // An order change clears both texts and sets their maximum length.
    struct Case { int order; int maxLength; };
    // The maximum length belongs to the order: 10 for Suma, 3 for Kod, and for Nazov 32767, which
    // is QLineEdit's own default. The list starts with BySuma because the form is in the order by
    // Kod here, so each case changes the order.
    const Case cases[] = {{BySuma, 10}, {ByNazov, 32767}, {ByKod, 3}};
    for (const Case& c : cases) {
        form->showFilter();
        // A filter that hides rows is put in first, so the full row count after the change shows
        // that filtering ended along with the text.
        form->Edit_Filter->setText("x");
        form->Edit_Hladanie->setText("y");
        form->chooseOrder(c.order);
        EXPECT_TRUE(form->Edit_Filter->text().isEmpty()) << c.order;
        EXPECT_TRUE(form->Edit_Hladanie->text().isEmpty()) << c.order;
        EXPECT_EQ(form->model()->rowCount(), all) << c.order;
        EXPECT_EQ(form->Edit_Hladanie->maxLength(), c.maxLength) << c.order;
        EXPECT_EQ(form->Edit_Filter->maxLength(), c.maxLength) << c.order;
    }
    // The loop ended in the order by Kod with its limit of 3, and QLineEdit cuts a longer text
    // when it is set: "b01x" becomes "b01".
    form->Edit_Hladanie->setText("b01x");
    EXPECT_EQ(form->Edit_Hladanie->text(), "b01");
}

// ---- rows: merge, refresh, delete --------------------------------------------------------

TEST_F(ListFormTest, RefreshAfterAMergeKeepsOrMovesTheRow)
{
    auto form = makeForm();
    ASSERT_TRUE(form->locate("ID", 6));
    // A row changed in place and one appended: the current row stays.
    form->merge({{6, "d'6", "O'Neil a syn", "0.00"}, {11, "a03", "nový", "3.00"}});
    // The merge changed this very row and added another before it in the order, so its number may
    // move while the ID must not.
    EXPECT_EQ(currentId(*form), 6);
    EXPECT_EQ(form->currentValue("Nazov").toString(), "O'Neil a syn");
    EXPECT_EQ(form->model()->rowCount(), 11);
    EXPECT_EQ(shownIds(*form).mid(0, 3), QList<qint64>({2, 11, 4})); // A02, a03, a04
    // Widths and hidden columns survive the reread.
    EXPECT_TRUE(form->grid()->isColumnHidden(0));
    // Remembered before the next merge, which rereads the table and must leave the column as wide
    // as it was.
    const int width = form->grid()->columnWidth(2);
    // The row given is shown.
    form->merge({{12, "z12", "zelenina", "1.00"}}, 12);
    // With the ID 12 given, the form goes to the new row instead of staying on ID 6.
    EXPECT_EQ(currentId(*form), 12);
    EXPECT_EQ(form->grid()->columnWidth(2), width);
    // An ID that is not there keeps the current row.
    form->refreshTable(999);
    EXPECT_EQ(currentId(*form), 12);
}

TEST_F(ListFormTest, TheRowAfterADelete)
{
    // rows is the whole table of the case and deleted the row current at the click.
    // expectedPositionId is the ID the form is to return to, an invalid QVariant when no row is
    // left; currentAfter says the same with -1, as currentId reports it.
    struct Case {
        const char* name;
        QList<Row> rows;
        int order;
        qint64 deleted;
        QVariant expectedPositionId;
        qint64 currentAfter; // -1: no rows
    };
    const QList<Row> three = {{1, "a", "x", "1"}, {2, "b", "y", "2"}, {3, "c", "z", "3"}};
    // The neighbour is taken in the shown order: the next row, or the one before when the deleted
    // row was the last. Deleting ID 2 of 1, 2, 3 leads to 3, and deleting 3 leads to 2. In the
    // order by Suma, ID 9 is followed by ID 8, although 10 is its neighbour by ID.
    const Case cases[] = {
        {"a middle row: the next one", three, ByKod, 2, 3, 3},
        {"the last row: the one before", three, ByKod, 3, 2, 2},
        {"the first row: the next one", three, ByKod, 1, 2, 2},
        {"the only row: none", {{1, "a", "x", "1"}}, ByKod, 1, QVariant(), -1},
        {"in another order", sampleRows(), BySuma, 9, 8, 8}, // 7.00 is followed by 12.00
    };
    for (const Case& c : cases) {
        auto form = makeForm(c.rows);
        form->chooseOrder(c.order);
        ASSERT_TRUE(form->locate("ID", c.deleted)) << c.name;
        form->BitBtn_Vymazat->click();
        EXPECT_EQ(form->log, QStringList({"vymazat"})) << c.name;
        // The position has to be worked out before the row goes, while its neighbours can still be
        // found. It carries the order too, so that the form comes back in the same one.
        EXPECT_EQ(form->lastPosition.order, c.order) << c.name;
        EXPECT_EQ(form->lastPosition.id, c.expectedPositionId) << c.name;
        EXPECT_EQ(form->currentOrder(), c.order) << c.name;
        EXPECT_EQ(currentId(*form), c.currentAfter) << c.name;
        EXPECT_EQ(form->hasRows(), c.currentAfter >= 0) << c.name;
        EXPECT_EQ(form->BitBtn_Edit->isEnabled(), c.currentAfter >= 0) << c.name;
        EXPECT_TRUE(form->BitBtn_Pridat->isEnabled()) << c.name;
        form->close();
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

// ---- column widths ------------------------------------------------------------------------

TEST_F(ListFormTest, WidthsReadFromTheFileWhereTheyAreGood)
{
    struct Case {
        const char* name;
        const char* file;      // null: no file
        QList<int> fromFile;   // -1: design width; columns 1..3
    };
    // A width is taken when it reads as a positive number, so abc, -5, 0 and an empty value fall
    // back to the design width of that column alone. Blanks around a number are ignored, as in "
    // 120 ", and a file with fewer sections leaves the other columns at their design width.
    const Case cases[] = {
        {"no file", nullptr, {-1, -1, -1}},
        {"all columns", "[col0]\r\nValue=50\r\n[col1]\r\nValue=77\r\n[col2]\r\nValue=250\r\n[col3]\r\nValue=91\r\n",
         {77, 250, 91}},
        {"fewer sections", "[col0]\r\nValue=50\r\n[col1]\r\nValue=66\r\n", {66, -1, -1}},
        {"bad values", "[col1]\r\nValue=abc\r\n[col2]\r\nValue=-5\r\n[col3]\r\nValue=0\r\n", {-1, -1, -1}},
        {"empty and blank values", "[COL1]\r\nvalue=\r\n[col2]\r\nValue= 120 \r\n", {-1, 120, -1}},
    };
    for (const Case& c : cases) {
        // The test writes the file before any form has been closed, so the folder may not exist
        // yet.
        QDir(dir.path()).mkpath("INI");
        // Closing the form of the previous case wrote this file; without the removal, the case
        // with no file would read those widths.
        QFile::remove(widthFilePath());
        if (c.file) {
            QFile f(widthFilePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
        }
        // Made after the block above has ended, because leaving it closes the file and so writes
        // its text out before the form reads it.
        auto form = makeForm();
        ui::ListGrid* grid = form->grid();
        for (int column = 1; column <= 3; ++column) {
            // Anything not above zero in fromFile stands for the design width, which is asked of
            // the grid and not repeated here as a number.
            const int expected = c.fromFile[column - 1] > 0 ? c.fromFile[column - 1] : grid->designWidth(column);
            EXPECT_EQ(grid->columnWidth(column), expected) << c.name << " column " << column;
        }
        // The hidden ID stays hidden whatever the file says.
        EXPECT_TRUE(grid->isColumnHidden(0)) << c.name;
        form->close();
    }
}

TEST_F(ListFormTest, WidthsWrittenOnCloseAndReadAtTheNextOpening)
{
    {
        auto form = makeForm();
        ui::ListGrid* grid = form->grid();
        grid->setColumnWidth(1, 71);
        grid->setColumnWidth(2, 333);
        grid->setColumnWidth(3, 88);
        // A hidden column reports the width 0. The check that the design width is above 0 makes
        // the comparison with the written value mean something.
        const int idDesign = grid->designWidth(0);
        EXPECT_GT(idDesign, 0);
        form->close();
        // A second close must not release the table again or write the file again, as the count of
        // releases below confirms.
        form->close(); // once only
        EXPECT_EQ(form->releases, 1);
        // The file is read back by a reader of its own, so the values come from the disk and not
        // from the form.
        const ini::IniFile file(widthFilePath());
        EXPECT_EQ(file.readInteger("col0", "Value"), idDesign); // hidden: its design width, not 0
        EXPECT_EQ(file.readInteger("col1", "Value"), 71);
        EXPECT_EQ(file.readInteger("col2", "Value"), 333);
        EXPECT_EQ(file.readInteger("col3", "Value"), 88);
    }
    auto again = makeForm();
    EXPECT_EQ(again->grid()->columnWidth(1), 71);
    EXPECT_EQ(again->grid()->columnWidth(2), 333);
    EXPECT_EQ(again->grid()->columnWidth(3), 88);
    EXPECT_TRUE(again->grid()->isColumnHidden(0));
    // A reload keeps the widths the user set (the file is read only once).
    again->grid()->setColumnWidth(2, 144);
    // The file still says 333 for this column. Getting 144 after the reload shows that the load
    // did not read it again.
    again->detachTable();
    again->fullLoad();
    EXPECT_EQ(again->grid()->columnWidth(2), 144);
}

// ---- buttons -----------------------------------------------------------------------------------

TEST_F(ListFormTest, ButtonsFollowTheRows)
{
    // Two inputs, the state of Pridať before the load and the form's own condition, together with
    // the rows decide the result. With rows Pridať is switched on; without rows it keeps its
    // state. The row buttons need both a row and the condition.
    struct Case {
        const char* name;
        QList<Row> rows;
        bool pridatBefore;
        bool rowButtonsOn;
        bool pridat, rowButtons;
    };
    const Case cases[] = {
        {"rows", sampleRows(), true, true, true, true},
        {"rows enable a disabled Pridať", sampleRows(), false, true, true, true},
        {"rows, the form's own condition off", sampleRows(), true, false, true, false},
        {"no rows", {}, true, true, true, false},
        {"no rows: Pridať keeps its state", {}, false, true, false, false},
    };
    for (const Case& c : cases) {
        TestList form(conn, c.rows);
        // A local declared after the form, so it is destroyed first and takes itself out of the
        // form's children. In the other order the form would delete a button that lives on the
        // stack.
        QPushButton own(QStringLiteral("Tlač"));
        form.buttonsLayout()->addWidget(&own);
        form.addRowButton(&own);
        // All of these settings come before fullLoad, because the load is what sets the buttons
        // and nothing refreshes them before the checks.
        form.setSelectionMode(true);
        form.rowButtonsOn = c.rowButtonsOn;
        form.BitBtn_Pridat->setEnabled(c.pridatBefore);
        form.fullLoad(); // the buttons are set at once, without the timer
        EXPECT_EQ(form.BitBtn_Pridat->isEnabled(), c.pridat) << c.name;
        // The form's own button is in the list beside the three built-in ones: addRowButton must
        // make it follow the same rule.
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(form.BitBtn_Edit),
                                   static_cast<QAbstractButton*>(form.BitBtn_Vymazat),
                                   static_cast<QAbstractButton*>(form.Button_Vybrat),
                                   static_cast<QAbstractButton*>(&own)})
            EXPECT_EQ(b->isEnabled(), c.rowButtons) << c.name << " " << b->objectName().toStdString();
        // Enter in an empty grid does nothing.
        sendKey(form.grid(), Qt::Key_Return);
        if (c.rows.isEmpty())
            EXPECT_TRUE(form.log.isEmpty()) << c.name;
        form.close();
    }
}

TEST_F(ListFormTest, TheTimerSetsTheButtons)
{
    auto form = makeForm();
    // Puts the button into a state that does not fit the rows, so the tick has something to
    // correct.
    form->BitBtn_Edit->setEnabled(false);
    auto* timer = form->findChild<QTimer*>(QStringLiteral("Timer_ButtonsEnabled"));
    // Emitting the signal by name runs the connected handler at once, so the test needs no event
    // loop and no waiting.
    QMetaObject::invokeMethod(timer, "timeout"); // one tick
    EXPECT_TRUE(form->BitBtn_Edit->isEnabled());
    EXPECT_TRUE(timer->isActive());
    form->rowButtonsOn = false;
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_FALSE(form->BitBtn_Edit->isEnabled());
    form->close();
    EXPECT_FALSE(timer->isActive());
}

// ---- keys ---------------------------------------------------------------------------------------

TEST_F(ListFormTest, KeysOfTheKeyPreview)
{
    using K = ui::ListForm::KeyFlag;
    // One key sent to one widget under one setting of the form. target is where the key arrives,
    // which decides whether it is a command or typed text; log is the commands that must have run,
    // and filterText is what the filter edit must then hold.
    struct Case {
        const char* name;
        ui::ListForm::Keys keys;
        bool preview;
        bool selection;
        int key;
        const char* text;
        const char* target; // objectName of the receiver
        QStringList log;
        QString filterText;
    };
    // KeyDoubleClickOnly is left out, as it switches Enter off; the last case adds it. With both
    // Enter flags set, the selection mode decides whether Enter picks or edits.
    const ui::ListForm::Keys all = K::KeyAddEditDelete | K::KeyEscape | K::KeyEnterPicks | K::KeyEnterEdits;
    const Case cases[] = {
        {"P adds", all, true, false, Qt::Key_P, "p", "DBGrid_Test", {"pridat"}, ""},
        {"E edits", all, true, false, Qt::Key_E, "e", "DBGrid_Test", {"editovat"}, ""},
        {"Delete deletes", all, true, false, Qt::Key_Delete, "", "DBGrid_Test", {"vymazat"}, ""},
        {"P in the filter edit types", all, true, false, Qt::Key_P, "p", "Edit_Filter", {}, "p"},
        {"E in the search edit types", all, true, false, Qt::Key_E, "e", "Edit_Hladanie", {}, ""},
        {"no key preview: nothing", all, false, false, Qt::Key_P, "p", "DBGrid_Test", {}, ""},
        {"keys not handled by the form", K::KeyEscape, true, false, Qt::Key_P, "p", "DBGrid_Test", {}, ""},
        {"Enter edits outside selection", all, true, false, Qt::Key_Return, "", "DBGrid_Test", {"editovat"}, ""},
        {"Enter is the grid's: also without key preview", all, false, false, Qt::Key_Return, "", "DBGrid_Test", {"editovat"}, ""},
        {"Enter picks in selection", all, true, true, Qt::Key_Return, "", "DBGrid_Test", {"vybrat"}, ""},
        {"Enter without the flags", K::KeyEscape, true, true, Qt::Key_Return, "", "DBGrid_Test", {}, ""},
        {"Enter with double click only", all | K::KeyDoubleClickOnly, true, true, Qt::Key_Return, "", "DBGrid_Test", {}, ""},
    };
    for (const Case& c : cases) {
        // A new form for each case, so that the log, the filter text and the key settings start
        // fresh.
        auto form = makeForm();
        form->setKeys(c.keys);
        form->setSelectionMode(c.selection);
        if (!c.preview)
            form->disableKeyPreview();
        form->showFilter();
        // Shown directly because showFilter has just hidden it and showSearch would hide the
        // filter in turn; the cases send keys to the edits of both panels.
        form->Panel_Hladanie->show();
        auto* target = form->findChild<QWidget*>(QString::fromLatin1(c.target));
        ASSERT_NE(target, nullptr) << c.name;
        sendKey(target, c.key, QString::fromLatin1(c.text));
        QStringList log = form->log;
        EXPECT_EQ(log, c.log) << c.name;
        EXPECT_EQ(form->Edit_Filter->text(), c.filterText) << c.name;
        form->close();
    }
}

TEST_F(ListFormTest, EscHidesTheFocusedPanelThenClosesTheForm)
{
    auto form = makeForm();
    form->showFilter();
    form->Edit_Filter->setText("a");
    // The key goes to the edit itself, as if it had the focus. The first Esc is used up by the
    // panel, and the count of releases shows that the form did not also close.
    sendKey(form->Edit_Filter, Qt::Key_Escape);
    EXPECT_TRUE(form->Panel_Filter->isHidden());
    EXPECT_EQ(form->model()->rowCount(), int(sampleRows().size())); // filtering off
    EXPECT_EQ(form->releases, 0);
    form->showSearch();
    sendKey(form->Edit_Hladanie, Qt::Key_Escape);
    EXPECT_TRUE(form->Panel_Hladanie->isHidden());
    EXPECT_EQ(form->releases, 0);
    sendKey(form->grid(), Qt::Key_Escape);
    EXPECT_EQ(form->releases, 1); // closed
}

TEST_F(ListFormTest, EmbeddedUse)
{
    auto form = makeForm();
    // Switched on first, so that the check below shows that embedding switches the picking off
    // again.
    form->setSelectionMode(true);
    // The arguments are the height and then the width, so 300 and 500 give a size of 500 by 300.
    form->setFromWidthHeight(300, 500);
    EXPECT_EQ(form->size(), QSize(500, 300));
    EXPECT_FALSE(form->Panel_Header->isHidden());
    EXPECT_TRUE(form->Button_Vybrat->isHidden());
    EXPECT_FALSE(form->selectionMode());
    EXPECT_TRUE(form->keyPreview());
    // Called by name, the way a caller that knows only a QObject can, so the method has to stay
    // visible to the meta-object system.
    QMetaObject::invokeMethod(form.get(), "disableKeyPreview");
    EXPECT_FALSE(form->keyPreview());
    // With the key preview off, Esc no longer reaches the form's own handling and the embedded
    // list stays open.
    sendKey(form->grid(), Qt::Key_Escape);
    EXPECT_EQ(form->releases, 0);
    // The main window closes it.
    form->close();
    EXPECT_EQ(form->releases, 1);
}

// ---- modal use ------------------------------------------------------------------------------

TEST_F(ListFormTest, APickerPicksByEnterOrDoubleClickAndNotByEsc)
{
    // act plays the user while the dialog is open. picked is the code of the row that act made
    // current and is empty when nothing was picked; result is what the caller of execModal gets.
    struct Case {
        const char* name;
        std::function<void(TestList&, QDialog&)> act;
        int result;
        QString picked;
        QStringList log;
    };
    const Case cases[] = {
        {"Enter", [](TestList& f, QDialog&) {
             f.locate("ID", 5);
             sendKey(f.grid(), Qt::Key_Return);
         }, QDialog::Accepted, "Č05", {"vybrat"}},
        {"double click", [](TestList& f, QDialog&) {
             f.locate("ID", 3);
             doubleClickRow(f.grid(), f.currentRow(), 2);
         }, QDialog::Accepted, "c03", {"vybrat"}},
        {"Vybrať", [](TestList& f, QDialog&) {
             f.locate("ID", 10);
             f.Button_Vybrat->click();
         }, QDialog::Accepted, "š10", {"vybrat"}},
        {"Esc", [](TestList& f, QDialog&) { sendKey(f.grid(), Qt::Key_Escape); }, QDialog::Rejected, "", {}},
        {"Esc in the filter, then Esc", [](TestList& f, QDialog& d) {
             f.showFilter();
             sendKey(f.Edit_Filter, Qt::Key_Escape);
             EXPECT_TRUE(f.Panel_Filter->isHidden());
             EXPECT_EQ(f.releases, 0); // still open
             // A QDialog has the result 0 before it ends as well as after a reject, so it is the
             // count of releases above that shows the list still open.
             EXPECT_EQ(d.result(), 0);
             sendKey(f.grid(), Qt::Key_Escape);
         }, QDialog::Rejected, "", {}},
    };
    for (const Case& c : cases) {
        TestList form(conn, sampleRows());
        form.setSelectionMode(true);
        form.fullLoad();
        int picks = 0;
        QObject::connect(&form, &ui::ListForm::picked, [&] { ++picks; });
        // Forgets the dialogs of the earlier cases, so that shown.first() further down is the
        // dialog of this case.
        messages.service().clearShown();
        // Pushed before execModal, which calls it in place of a wait for the user. It returns the
        // result that the list itself has set on the dialog, so a pick that failed to accept the
        // dialog would show up as a wrong result.
        messages.service().pushDialogHandler([&](QDialog& d) {
            EXPECT_EQ(form.modalDialog(), &d) << c.name;
            EXPECT_TRUE(d.isAncestorOf(&form)) << c.name;
            c.act(form, d);
            return d.result();
        });
        const int result = form.execModal(nullptr);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(picks, c.result == QDialog::Accepted ? 1 : 0) << c.name;
        EXPECT_EQ(form.picked, c.picked) << c.name;
        EXPECT_EQ(form.log, c.log) << c.name;
        // Closed once: widths written, table released; the form is back with its creator.
        EXPECT_EQ(form.releases, 1) << c.name;
        // The dialog and the parent link exist for the length of the call alone: inside the
        // handler both were set, and now the form must stand by itself, since it is a local and
        // not the dialog's to free.
        EXPECT_EQ(form.modalDialog(), nullptr) << c.name;
        EXPECT_EQ(form.parentWidget(), nullptr) << c.name;
        EXPECT_TRUE(QFile::exists(widthFilePath())) << c.name;
        const QList<ui::ShownMessage> shown = messages.shown();
        ASSERT_FALSE(shown.isEmpty()) << c.name;
        EXPECT_EQ(shown.first().kind, "TFTestList") << c.name;
        EXPECT_EQ(shown.first().title, kCaption) << c.name;
    }
}

// Shown modally, a list opens on its grid, even with its filter panel shown
// (the edit would otherwise come first in the tab order): one Esc closes it.
TEST_F(ListFormTest, AModalListOpensOnItsGridSoThatOneEscCloses)
{
    TestList form(conn, sampleRows());
    form.setSelectionMode(true);
    form.fullLoad();
    form.showFilter();
    QString focused;
    bool closed = false;
    messages.service().pushDialogHandler([&](QDialog& d) {
        // The value Rejected alone would not prove that the Esc worked, because it equals the
        // result of a dialog that has not ended; the finished signal tells the two apart.
        QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
        d.show();
        // Focus is given within an active window, and the events that bring it are delivered by
        // the call below; before them focusWidget could still be null.
        QApplication::setActiveWindow(&d);
        QCoreApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        focused = focus ? focus->objectName() : QString();
        // Sent to whatever holds the focus, as a real key press would be. If that were the filter
        // edit, the Esc would just hide its panel and closed would stay false.
        sendKey(focus ? focus : &d, Qt::Key_Escape);
        d.hide();
        return d.result();
    });
    EXPECT_EQ(form.execModal(nullptr), QDialog::Rejected);
    EXPECT_EQ(focused.toStdString(), "DBGrid_Test");
    EXPECT_TRUE(closed);
}

TEST_F(ListFormTest, DoubleClickOnlyPicker)
{
    TestList form(conn, sampleRows());
    // The Esc flag is missing here on purpose of the test: neither Enter nor Esc may act, and the
    // double click is the one way to pick.
    form.setKeys(ui::ListForm::KeyEnterPicks | ui::ListForm::KeyDoubleClickOnly);
    form.setSelectionMode(true);
    form.fullLoad();
    messages.service().pushDialogHandler([&](QDialog& d) {
        form.locate("ID", 2);
        sendKey(form.grid(), Qt::Key_Return); // nothing
        EXPECT_TRUE(form.log.isEmpty());
        sendKey(form.grid(), Qt::Key_Escape); // no key handling: nothing either
        EXPECT_EQ(form.releases, 0);
        doubleClickRow(form.grid(), form.currentRow(), 1);
        return d.result();
    });
    EXPECT_EQ(form.execModal(nullptr), QDialog::Accepted);
    EXPECT_EQ(form.picked, "A02");
}

TEST_F(ListFormTest, AModalDialogEndedWithoutAPickStillClosesTheForm)
{
    TestList form(conn, sampleRows());
    form.setSelectionMode(true);
    form.fullLoad();
    // The answer is given without touching the list, as when the dialog is ended from outside. The
    // list has had no key or button by which to close, so execModal must release the table itself.
    messages.service().pushDialogResult(QDialog::Rejected);
    EXPECT_EQ(form.execModal(nullptr), QDialog::Rejected);
    EXPECT_EQ(form.releases, 1);
    EXPECT_TRUE(form.log.isEmpty());
}

TEST_F(ListFormTest, TheFormSurvivesADialogThatFails)
{
    QWidget creator;
    // Allocated with a parent, so creator frees it at the end of the test. During the modal run
    // the dialog is the ancestor instead, and it would delete the form with itself if the form
    // were not handed back first; the checks after the throw would then read freed memory.
    auto* form = new TestList(conn, sampleRows(), &creator);
    form->fullLoad();
    // The return type is spelled out because a body that just throws would be deduced as void and
    // would not fit a handler that returns int.
    messages.service().pushDialogHandler([](QDialog&) -> int { throw std::runtime_error("zlyhal dialóg"); });
    EXPECT_THROW(form->execModal(nullptr), std::runtime_error);
    EXPECT_EQ(form->parentWidget(), &creator); // back with its creator, not freed with the dialog
    EXPECT_EQ(form->modalDialog(), nullptr);
    EXPECT_EQ(form->releases, 1);
}

// ---- failures --------------------------------------------------------------------------------

TEST_F(ListFormTest, AnExceptionInAHookIsShownAndTheFormStaysUsable)
{
    struct Case { const char* name; std::function<void(TestList&)> act; const char* hook; };
    const Case cases[] = {
        {"Pridať", [](TestList& f) { f.BitBtn_Pridat->click(); }, "BitBtn_PridatClick"},
        {"Edit", [](TestList& f) { f.BitBtn_Edit->click(); }, "BitBtn_EditClick"},
        {"key P", [](TestList& f) { sendKey(f.grid(), Qt::Key_P, "p"); }, "BitBtn_PridatClick"},
        {"Vybrať", [](TestList& f) { f.Button_Vybrat->click(); }, "Button_VybratClick"},
    };
    for (const Case& c : cases) {
        auto form = makeForm();
        form->setSelectionMode(true);
        // The hook's name goes into the thrown text, so the box can be matched with the command
        // that failed.
        form->thrower = [](const QString& hook) { throw std::runtime_error(("zlyhanie " + hook).toStdString()); };
        messages.service().clearShown();
        int picks = 0;
        QObject::connect(form.get(), &ui::ListForm::picked, [&] { ++picks; });
        c.act(*form);
        const QStringList shown = errors();
        // Exactly one box: the exception must not be reported again on its way out, nor get lost.
        // Fatal, because the next lines read the first entry.
        ASSERT_EQ(shown.size(), 1) << c.name;
        EXPECT_TRUE(shown.first().contains("zlyhanie")) << c.name;
        EXPECT_TRUE(shown.first().contains("???")) << c.name;
        EXPECT_TRUE(shown.first().contains(QString::fromLatin1(c.hook))) << c.name;
        // A pick that failed is not announced, and the list stays open, so the user can try again.
        EXPECT_EQ(picks, 0) << c.name;
        EXPECT_EQ(form->releases, 0) << c.name; // not closed
        // Still usable.
        form->thrower = nullptr;
        pressTitle(form->grid(), 3);
        EXPECT_EQ(form->currentOrder(), BySuma) << c.name;
        EXPECT_TRUE(form->search("200")) << c.name;
        form->BitBtn_Edit->click();
        // The last entry alone is compared, whatever the failed command left in the log.
        EXPECT_EQ(form->log.last(), "editovat") << c.name;
        form->close();
    }
}

TEST_F(ListFormTest, AFailingTimerTickShowsOneBoxAndStops)
{
    // A list whose own condition for the row buttons can be made to throw. That condition is asked
    // at the load as well as at a tick, so fail starts false and is set after fullLoad.
    class Failing : public TestList {
    public:
        using TestList::TestList;
        bool rowButtonsEnabled() const override
        {
            if (fail)
                throw std::runtime_error("podmienka");
            return true;
        }
        bool fail = false;
    };
    Failing form(conn, sampleRows());
    form.fullLoad();
    form.fail = true;
    auto* timer = form.findChild<QTimer*>(QStringLiteral("Timer_ButtonsEnabled"));
    QMetaObject::invokeMethod(timer, "timeout");
    // One tick gives one box, and the timer must then be stopped; left running, it would put up
    // another box every 100 milliseconds.
    EXPECT_EQ(errors().size(), 1);
    EXPECT_FALSE(timer->isActive());
    // Reset so that closing and destroying the form cannot run into the exception again.
    form.fail = false;
    form.close();
}

} // namespace
