#pragma once
// A small list form over a work table made with plain SQL, and what the
// list-form tests share around it.
#include "DbCollation.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "ListForm.h"
#include "MessageService.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace listtest {

struct Row {
    qint64 id;
    QString kod;
    QString nazov;
    QString suma; // an amount kept as text, as the work tables keep them
};

// Codes and names with Slovak letters, both cases, an apostrophe, '%' and
// '_'; amounts whose text order differs from their value order.
inline QList<Row> sampleRows()
{
    return {
        {1, "b01", "Šálka", "1500.00"},
        {2, "A02", "čaj", "200.00"},
        {3, "c03", "Chlieb", "35.50"},
        {4, "a04", "cukor", "-10.00"},
        {5, "Č05", "hrach", "1000.00"},
        {6, "d'6", "O'Neil s.r.o.", "0.00"},
        {7, "e%7", "100% čaj", "99.99"},
        {8, "f_8", "x_2", "12.00"},
        {9, "fx9", "x 1", "7.00"},
        {10, "š10", "šošovica", "5.00"},
    };
}

inline const QString kTable = QStringLiteral("#T");
inline const QString kIndexFile = QStringLiteral("tester_adsqTest.adi");
inline const QString kWidthFile = QStringLiteral("TbTestColmunwidth.ini");
inline const QString kCaption = QStringLiteral("Testovací zoznam");

enum Order { ByKod = 0, ByNazov = 1, BySuma = 2 };

// The fixture form: columns ID (hidden), Kod, Nazov, Suma; orders by Kod
// (max 3), by Nazov (upper-case filter) and by Suma (numeric).
class TestList : public ui::ListForm {
public:
    TestList(db::Connection& conn, QList<Row> rows, QWidget* parent = nullptr)
        : ui::ListForm(parent), conn_(conn), rows_(std::move(rows))
    {
        setObjectName(QStringLiteral("TFTestList"));
        setCaption(kCaption);
        setGridName(QStringLiteral("DBGrid_Test"));
        setWidthFile(kWidthFile);
        setIndexFile(kIndexFile);
        setColumns({{QStringLiteral("ID"), QStringLiteral("ID"), true},
                    {QStringLiteral("Kod"), QStringLiteral("Kód")},
                    {QStringLiteral("Nazov"), QStringLiteral("Názov")},
                    {QStringLiteral("Suma"), QStringLiteral("Suma"), false, Qt::AlignRight}});
        setOrders({{QStringLiteral("Kód"), QStringLiteral("Kod"), {{QStringLiteral("Kod")}}, 3, false, 1},
                   {QStringLiteral("Názov"), QStringLiteral("Nazov"), {{QStringLiteral("Nazov")}}, 0, true, 2},
                   {QStringLiteral("Suma"), QStringLiteral("Suma"), {{QStringLiteral("Suma"), true}}, 10, false, 3}});
        setKeys(KeyAddEditDelete | KeyEscape | KeyEnterPicks);
    }

    // The work table as a form builds it: dropped, made and filled, attached.
    void fullLoad() override
    {
        conn_.exec(QStringLiteral("DROP TABLE IF EXISTS temp.\"#T\";"
                                  "CREATE TEMP TABLE \"#T\"(ID INTEGER, Kod TEXT COLLATE SLOVAK,"
                                  " Nazov TEXT COLLATE SLOVAK, Suma TEXT)"));
        db::Transaction tx(conn_);
        db::Query ins(conn_, QStringLiteral("INSERT INTO temp.\"#T\" VALUES (?, ?, ?, ?)"));
        for (const Row& r : rows_) {
            ins.bindAll(QVariantList{r.id, r.kod, r.nazov, r.suma});
            ins.execute();
        }
        tx.commit();
        attachTable(conn_, kTable);
    }

    void releaseTable() override
    {
        ++releases;
        conn_.exec(QStringLiteral("DROP TABLE IF EXISTS temp.\"#T\""));
    }

    void pridat() override { hook(QStringLiteral("pridat")); }
    void editovat() override { hook(QStringLiteral("editovat")); }
    // A delete as the forms do it: position, delete, full load, restore.
    void vymazat() override
    {
        hook(QStringLiteral("vymazat"));
        const qint64 id = currentValue(QStringLiteral("ID")).toLongLong();
        const Position position = positionAfterDelete();
        lastPosition = position;
        rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [id](const Row& r) { return r.id == id; }),
                    rows_.end());
        detachTable();
        fullLoad();
        restorePosition(position);
    }
    void vybrat() override
    {
        hook(QStringLiteral("vybrat"));
        picked = currentValue(QStringLiteral("Kod")).toString();
    }
    bool rowButtonsEnabled() const override { return rowButtonsOn; }

    void hook(const QString& name)
    {
        log << name;
        if (thrower)
            thrower(name);
    }

    // Rows added or changed in the work table by a "merge".
    void merge(const QList<Row>& changed, const QVariant& idToShow = {})
    {
        for (const Row& r : changed) {
            const QVariantList values{r.kod, r.nazov, r.suma, r.id};
            if (conn_.execute({QStringLiteral("UPDATE temp.\"#T\" SET Kod = ?, Nazov = ?, Suma = ? WHERE ID = ?"),
                               values}) == 0)
                conn_.execute({QStringLiteral("INSERT INTO temp.\"#T\" (Kod, Nazov, Suma, ID) VALUES (?, ?, ?, ?)"),
                               values});
        }
        refreshTable(idToShow);
    }

    using ui::ListForm::addKeyCommand;
    using ui::ListForm::addRowButton;
    using ui::ListForm::setCommandKey;
    using ui::ListForm::attachTable;
    using ui::ListForm::bottomLayout;
    using ui::ListForm::buttonsLayout;
    using ui::ListForm::detachTable;
    using ui::ListForm::Position;
    using ui::ListForm::positionAfterDelete;
    using ui::ListForm::refreshTable;
    using ui::ListForm::restorePosition;
    using ui::ListForm::setKeys;
    using ui::ListForm::setSelectionMode;

    QStringList log;
    std::function<void(const QString&)> thrower;
    int releases = 0;
    bool rowButtonsOn = true;
    QString picked;
    Position lastPosition;

private:
    db::Connection& conn_;
    QList<Row> rows_;
};

// A temporary program folder (MARLIT_HOME) with a year file, and scripted
// messages.
class ListFormTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        oldHome_ = qgetenv("MARLIT_HOME");
        hadHome_ = qEnvironmentVariableIsSet("MARLIT_HOME");
        qputenv("MARLIT_HOME", dir.path().toUtf8());
        conn.open(dir.filePath(QStringLiteral("WivoDB2024.add")), db::OpenMode::Create);
    }

    void TearDown() override
    {
        if (hadHome_)
            qputenv("MARLIT_HOME", oldHome_);
        else
            qunsetenv("MARLIT_HOME");
    }

    QString widthFilePath() const { return dir.filePath(QStringLiteral("INI/") + kWidthFile); }

    QTemporaryDir dir;
    db::Connection conn;
    ui::ScriptedMessages messages;

private:
    QByteArray oldHome_;
    bool hadHome_ = false;
};

// The IDs of the rows as the grid shows them.
inline QList<qint64> shownIds(const ui::ListForm& form)
{
    QList<qint64> ids;
    const ui::WorkTableModel* m = form.model();
    for (int r = 0; m && r < m->rowCount(); ++r)
        ids << m->value(r, QStringLiteral("ID")).toLongLong();
    return ids;
}

inline qint64 currentId(const ui::ListForm& form)
{
    const QVariant v = form.currentValue(QStringLiteral("ID"));
    return v.isValid() ? v.toLongLong() : -1;
}

// The IDs of the rows in the order of a text field under the SLOVAK collation
// (ties by ID, which is the order rows were added).
inline QList<qint64> slovakOrder(QList<Row> rows, QString Row::*field)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [field](const Row& a, const Row& b) { return db::compareSlovak(a.*field, b.*field) < 0; });
    QList<qint64> ids;
    for (const Row& r : rows)
        ids << r.id;
    return ids;
}

inline void sendKey(QWidget* to, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &release);
}

// A press of the left button on the middle of a column's title.
inline void pressTitle(ui::ListGrid* grid, int column)
{
    QHeaderView* header = grid->horizontalHeader();
    const QPointF at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2.0, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header->viewport(), &release);
}

// A double click on a cell of the row, as the mouse makes it.
inline void doubleClickRow(ui::ListGrid* grid, int row, int column)
{
    const QRect rect = grid->visualRect(grid->model()->index(row, column));
    const QPointF at = rect.center();
    QWidget* vp = grid->viewport();
    const QPointF global = vp->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &release);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &dbl);
    QMouseEvent release2(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &release2);
}

} // namespace listtest
