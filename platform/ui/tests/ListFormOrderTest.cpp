// The order, the search and the current row of a list form on tables large
// and varied enough that the index of an order, its keys and the first-row
// shortcut of the search are all at work: each checked against a plain
// reference (the collation's own sort, a walk through the rows in order).
#include "ListFormTestSupport.h"

#include "DbCondition.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>

#include <memory>
#include <random>

using namespace listtest;

namespace {

// Words where the Slovak order has its rules (accents, ä ô č ř š ž, "ch" in
// every case, case, digits, blanks and punctuation, other scripts, a
// combining accent), long names that share their first dozen letters, and
// random words of Slovak letters.
QList<Row> variedRows()
{
    const QStringList words = {
        "", "1a", "10", "9", "a", "á", "A", "Á", "adam", "Adam", "ADAM", "äno", "Äno", "cesta", "Cesta", "čaj", "Čaj",
        "c\u030Caj", "ch", "Ch", "cH", "CH", "chata", "Chata", "chlieb", "hora", "hrad", "ihla", "íl", "ďateľ", "dom",
        "ľad", "lano", "óda", "ovca", "ôsmy", "pes", "ř", "rak", "šaty", "ťava", "tma", "zima", "žaba", "Ing. Novák",
        "Ing. Nováková", "Ing.Novák", "\u201EKvet\u201C s.r.o.", "Straße", "Strasse", "x 1", "x_2", "100% čaj",
        "100 % čaj", "Slovenská pošta", "Slovenská poisťovňa", "Slovenská pošta, a.s.", "SLOVENSKÁ POŠTA",
        "Slovenská sporiteľňa", "slovenská sporiteľňa", "Москва", "Ωμέγα", "\u4E2D\u6587", "a\tb", "a b", "a-b"};
    QList<Row> rows;
    qint64 id = 0;
    for (const QString& w : words)
        rows.append({++id, w.left(3), w, QString::number(id)});
    const QString letters = QStringLiteral("aábcčdďeéfghiíjklĺľmnňoóôpqrŕsštťuúvwxyýzž AÁBCČDĎEÉHCHŠŽ");
    std::mt19937 random(4711);
    for (int n = 0; n < 1500; ++n) {
        QString w;
        for (int i = int(random() % 12) + 1; i > 0; --i)
            w += letters[int(random() % letters.size())];
        rows.append({++id, w.left(4), w, QString::number(id % 97)});
    }
    return rows;
}

class ListFormOrderTest : public ListFormTestBase {
protected:
    std::unique_ptr<TestList> makeForm(const QList<Row>& rows)
    {
        auto form = std::make_unique<TestList>(conn, rows);
        form->resize(700, 400);
        form->fullLoad();
        return form;
    }

    // The IDs in the collation's own order, sorted by SQLite without an index.
    QList<qint64> collationOrder(const QString& column)
    {
        db::Query q(conn, QStringLiteral("SELECT ID FROM temp.\"#T\" NOT INDEXED ORDER BY %1 COLLATE SLOVAK, rowid")
                              .arg(column));
        QList<qint64> ids;
        while (q.next())
            ids << q.asInt64(0);
        return ids;
    }

    QString planOf(const QString& sql)
    {
        db::Query q(conn, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        QString detail;
        while (q.next())
            detail += q.asString(QStringLiteral("detail")) + QLatin1Char(';');
        return detail;
    }
};

// The current row as the grid draws it: the highlight colour fills the cells'
// background, so some pixels of the row have it.
bool drawnSelected(ui::ListGrid* grid, const QImage& image, int row)
{
    const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
    const int y = grid->rowViewportPosition(row) + grid->rowHeight(row) / 2;
    if (y < 0 || y >= image.height())
        return false;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == highlight)
            return true;
    return false;
}

// Paint events of a widget, their regions united.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QWidget* widget_;
};

} // namespace

// Every text order of a list shows its rows as the SLOVAK collation sorts
// them, empty and NULL texts first, equal texts in the order they came.
TEST_F(ListFormOrderTest, ListsAreInTheSlovakOrder)
{
    auto form = makeForm(variedRows());
    conn.exec(QStringLiteral("UPDATE temp.\"#T\" SET Nazov = NULL, Kod = NULL WHERE ID IN (7, 30, 31)"));
    form->refreshTable();
    for (const auto& [order, column] : {std::pair{int(ByNazov), QStringLiteral("Nazov")},
                                        std::pair{int(ByKod), QStringLiteral("Kod")}}) {
        SCOPED_TRACE(column.toStdString());
        form->chooseOrder(order);
        const QList<qint64> shown = shownIds(*form);
        EXPECT_EQ(shown, collationOrder(column));
        // ... read through the order's index, without a sort.
        const QString plan = planOf(form->model()->orderQuery());
        EXPECT_TRUE(plan.contains(QStringLiteral("USING COVERING INDEX"))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
        // ... which is the comparison's order in C++ too.
        const ui::WorkTableModel* m = form->model();
        for (int r = 1; r < m->rowCount(); ++r) {
            const QVariant a = m->value(r - 1, column);
            const QVariant b = m->value(r, column);
            if (!a.isNull() && !b.isNull())
                ASSERT_LE(db::compareSlovak(a.toString(), b.toString()), 0) << r;
            else
                ASSERT_TRUE(a.isNull()) << r;
        }
    }
    EXPECT_EQ(shownIds(*form).mid(0, 3), (QList<qint64>{7, 30, 31})); // NULL first, then ""
    EXPECT_EQ(shownIds(*form).at(3), 1);
}

// A search finds what a walk through the rows in the order finds: the first
// row whose text begins with the typed text in any case, '%' and '_' taken
// literally; nothing found leaves the current row.
TEST_F(ListFormOrderTest, SearchFindsWhatAWalkInTheOrderFinds)
{
    const QList<Row> rows = variedRows();
    auto form = makeForm(rows);
    QStringList texts = {"c", "C", "ch", "CH", "cH", "č", "Č", "ča", "ČAJ", "c\u030C", "h", "i", "ä", "Ä", "a", "á",
                         "Á", "ô", "o", "ing", "ING. N", "ing.n", "\u201E", "\u201Ekvet", "str", "STRAS", "STRAß",
                         "x ", "x_", "x%", "100%", "100 ", "slovenská poš", "SLOVENSKÁ P", "slovenska", "Моск", "ω",
                         "\u4E2D", "a\t", "1", "9", "zzzz", "qqq", "ž", "Ž", "žž", "\\", "%", "_"};
    for (const Row& r : rows.mid(70, 40))
        for (int n = 1; n <= qMin(4, int(r.nazov.size())); ++n)
            texts << r.nazov.left(n) << r.nazov.left(n).toUpper();
    for (const auto& [order, column] : {std::pair{int(ByNazov), QStringLiteral("Nazov")},
                                        std::pair{int(ByKod), QStringLiteral("Kod")}}) {
        form->chooseOrder(order);
        const ui::WorkTableModel* m = form->model();
        for (const QString& text : std::as_const(texts)) {
            SCOPED_TRACE(column.toStdString() + ": " + text.toStdString());
            int expected = -1;
            const QString pattern = db::Condition::likePattern(text);
            for (int r = 0; r < m->rowCount() && expected < 0; ++r) {
                const QVariant v = m->value(r, column);
                if (!v.isNull() && db::likeMatches(pattern, v.toString(), U'\\'))
                    expected = r;
            }
            ASSERT_TRUE(form->locate(QStringLiteral("ID"), 33));
            const int before = form->currentRow();
            EXPECT_EQ(form->search(text), expected >= 0);
            EXPECT_EQ(form->currentRow(), expected >= 0 ? expected : before);
        }
    }
}

// The grid draws its current row selected: a search, a jump far away or a
// step to a row on the screen, repaints the old and the new row (the whole
// viewport after a jump), and a selection left by a click goes.
TEST_F(ListFormOrderTest, TheCurrentRowIsTheRowDrawnSelected)
{
    auto form = makeForm(variedRows());
    form->show();
    ui::ListGrid* grid = form->grid();
    form->chooseOrder(ByNazov);
    QApplication::processEvents();
    ASSERT_EQ(form->currentRow(), 0);

    // A step to a row on the screen repaints the two rows.
    PaintRecorder recorder(grid->viewport());
    const QRect rowRect0(0, grid->rowViewportPosition(0), grid->viewport()->width(), grid->rowHeight(0));
    const QRect rowRect3(0, grid->rowViewportPosition(3), grid->viewport()->width(), grid->rowHeight(3));
    ASSERT_TRUE(form->locate(QStringLiteral("ID"), form->model()->value(3, QStringLiteral("ID"))));
    QApplication::processEvents();
    EXPECT_TRUE(recorder.painted.contains(rowRect0)) << recorder.painted.boundingRect().height();
    EXPECT_TRUE(recorder.painted.contains(rowRect3));
    QImage image = grid->viewport()->grab().toImage();
    EXPECT_TRUE(drawnSelected(grid, image, 3));
    EXPECT_FALSE(drawnSelected(grid, image, 0));

    // A click selects its row the Qt way; the next search leaves no selection.
    const QPoint at(grid->columnViewportPosition(2) + 2, grid->rowViewportPosition(5) + 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &release);
    ASSERT_EQ(form->currentRow(), 5);
    EXPECT_TRUE(grid->selectionModel()->hasSelection());

    // A jump: the found row is on the screen, the viewport repainted whole.
    QApplication::processEvents();
    recorder.painted = QRegion();
    const int far = form->model()->rowCount() - 40;
    const QString text = form->model()->value(far, QStringLiteral("Nazov")).toString();
    ASSERT_TRUE(form->search(text));
    const int found = form->currentRow();
    EXPECT_GE(found, far - 5);
    EXPECT_FALSE(grid->selectionModel()->hasSelection());
    EXPECT_TRUE(grid->viewport()->updatesEnabled());
    const int top = grid->rowViewportPosition(found);
    EXPECT_GE(top, 0);
    EXPECT_LE(top + grid->rowHeight(found), grid->viewport()->height());
    QApplication::processEvents();
    EXPECT_TRUE(recorder.painted.contains(grid->viewport()->rect()));
    image = grid->viewport()->grab().toImage();
    EXPECT_TRUE(drawnSelected(grid, image, found));
    for (int r = grid->rowAt(0); r >= 0 && r <= grid->rowAt(grid->viewport()->height() - 1); ++r)
        if (r != found)
            EXPECT_FALSE(drawnSelected(grid, image, r)) << r;
}
