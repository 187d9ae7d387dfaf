/*
 * Builds the surroundings a form needs in a test and plays the user in front of it. FormDb moves
 * into a temporary program folder, creates the singletons anew, fills the shared state and
 * connects the year database; its destructor takes this down in the opposite direction. The free
 * functions send key, mouse and focus events straight to widgets, so no event loop has to run.
 * Modal dialogs would block a test, so their answers are registered with the message service
 * before the action that opens them. MasterYears lends the program a master connection for as long
 * as it lives.
 */
#include "FormTestFixture.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbConnectionsU.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "ServiceU.h"
#include "Singletons.h"

#include "GridRoles.h"
#include "ListForm.h"
#include "MessageService.h"
#include "WaitLimit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QTest>

#include <stdexcept>

namespace testsupport {

namespace {

// Frees in the reverse of the order in which the constructor creates. The constructor calls it
// too, before anything is created, so each of these calls has to cope with a missing instance.
void freeSingletons()
{
    freeCoreSingletons();
    CGlobalVar::destroy();
    CService::destroy();
}

} // namespace

// The folder changes first, so that relative paths used from here on resolve inside the temporary
// folder. Old singletons go before new ones come, which keeps state from an earlier test out of
// this one. The connection comes last, when the shared state is set.
FormDb::FormDb()
{
    cwd_ = std::make_unique<CurrentFolder>(year_.folder().path());
    freeSingletons();
    CService::create();
    CGlobalVar::create();
    createCoreSingletons();
    CGlobalVar& gv = CGlobalVar::instance();
    gv.setTxtIco(QString::fromLatin1(kIco));
    gv.setUctovanyRok(QStringLiteral("2024"));
    gv.setUctovanyMesiac(QStringLiteral("1"));
    gv.setUctovanyMesiacID(1);
    gv.setIndexFileNames(QString::fromLatin1(kIndexUser));
    // A throw here skips the destructor, as the object was never complete; the members are still
    // released, and the singletons stay until the next FormDb frees them.
    if (!TDM_AdsConn::instance().setConnectToDefDB(year_.databasePath(), stADS_LOCAL, QString(), QString()))
        throw std::runtime_error("the year database of the form test did not connect");
}

// The connection is closed before the singletons go, and the current folder is given back before
// year_ is destroyed, since Windows does not remove a folder that is still a process's current
// one.
FormDb::~FormDb()
{
    TDM_AdsConn::instance().adsDisconnect();
    TDM_AdsConn::destroy();
    freeSingletons();
    cwd_.reset();
}

db::Connection& FormDb::conn()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

qint64 FormDb::exec(const QString& sql, const QVariantList& values)
{
    return conn().execute(db::Statement{sql, values, {}});
}

// Gives the first column of the first row and ignores the rest. No row gives an invalid QVariant,
// so a test can tell it apart with isValid().
QVariant FormDb::value(const QString& sql, const QVariantList& values)
{
    db::Query q(conn(), sql);
    if (!values.isEmpty())
        q.bindAll(values);
    return q.next() ? q.value(0) : QVariant();
}

QList<QVariantMap> FormDb::rows(const QString& sql, const QVariantList& values)
{
    db::Query q(conn(), sql);
    if (!values.isEmpty())
        q.bindAll(values);
    QList<QVariantMap> out;
    const QStringList names = q.columnNames();
    while (q.next()) {
        // The map is keyed by column name: the order of the columns is lost, and of two columns
        // with the same name the later one wins. An alias in the SQL keeps both.
        QVariantMap row;
        for (int i = 0; i < names.size(); ++i)
            row.insert(names[i], q.value(i));
        out << row;
    }
    return out;
}

// Reading also empties the list, which takeShownKinds shares: whichever of the two is called first
// leaves nothing for the other.
QStringList FormDb::takeShown()
{
    QStringList out;
    for (const ui::ShownMessage& m : messages_.shown())
        out << m.kind + QStringLiteral(": ") + m.text;
    messages_.service().clearShown();
    return out;
}

QStringList FormDb::takeShownKinds()
{
    QStringList out;
    for (const ui::ShownMessage& m : messages_.shown())
        out << m.kind;
    messages_.service().clearShown();
    return out;
}

// ---- user actions ---------------------------------------------------------------

void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers)
{
    // The event carries no text, so this serves shortcuts and keys such as Enter or Escape. A
    // letter key sent this way types nothing into an edit.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

void clickHeld(QWidget* target)
{
    QTest::mousePress(target, Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::mouseRelease(target, Qt::LeftButton);
    QCoreApplication::processEvents();
}

bool waitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer limit(kWaitLimitMs);
    // The condition is tested before the limit, so a result that arrives in the last round still
    // counts. processEvents returns at once when nothing is pending; the yield then gives the
    // other thread a chance to run.
    while (!done()) {
        if (limit.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::yieldCurrentThread();
    }
    return true;
}

void showActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
}

// The edit must have the focus first, as otherwise moving it to the target sends the edit no
// focus-out event and its exit check does not run. setText emits textChanged but not textEdited,
// so handlers of the latter stay silent.
void leaveEdit(QLineEdit* from, const QString& text, QWidget* to)
{
    from->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    from->setText(text);
    to->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
}

void doubleClickRow(QTableView* grid, int row)
{
    QAbstractItemModel* model = grid->model();
    int column = 0;
    // A hidden column has no visible rectangle to click in, so the first shown one is taken.
    while (column < model->columnCount() && grid->isColumnHidden(column))
        ++column;
    const QModelIndex index = model->index(row, column);
    // Scrolling comes before the position is read, because it moves the cell within the viewport.
    grid->scrollTo(index);
    const QPoint at = grid->visualRect(index).center();
    QWidget* viewport = grid->viewport();
    const QPointF local(at);
    const QPointF global(viewport->mapToGlobal(at));
    // The leading press is needed: the view takes a double click as one only on the cell that was
    // pressed before.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        // buttons() tells what is still held after the event, so it is empty on a release, while
        // button() names the left button throughout.
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, local, local, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
}

void pressTitle(QTableView* grid, int column)
{
    QHeaderView* header = grid->horizontalHeader();
    int x = 0;
    if (column >= 0) {
        x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    } else {
        // Looks for the rightmost edge and not the last index, since moved columns are shown in
        // another order. Shown columns ending at 120, 300 and 210 give a press at 310.
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c))
                x = qMax(x, header->sectionViewportPosition(c) + header->sectionSize(c));
        x += 10;
    }
    const QPointF local(x, qMax(1, header->height() / 2));
    const QPointF global(header->viewport()->mapToGlobal(local.toPoint()));
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &release);
}

QStringList columnTexts(const QTableView* grid, const QString& field)
{
    const QAbstractItemModel* model = grid->model();
    QStringList out;
    if (!model)
        return out;
    for (int c = 0; c < model->columnCount(); ++c) {
        // compare returns 0 for equal names, so any other result skips the column. The first match
        // ends the search; an unknown field gives an empty list, just like a grid without rows.
        if (model->headerData(c, Qt::Horizontal, ui::FieldNameRole).toString().compare(field, Qt::CaseInsensitive))
            continue;
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->index(r, c).data().toString();
        break;
    }
    return out;
}

void answerDialog(const QMap<QString, QString>& texts, const QString& button, QStringList* log)
{
    // The handler runs later, when the caller's arguments may be gone, so texts and button are
    // copied. The log is kept as a pointer and has to outlive the dialog.
    ui::MessageService::instance().pushDialogHandler([texts, button, log](QDialog& dialog) {
        if (log)
            log->append(dialog.objectName());
        // The edits are filled in the order of their names, not in the order the test wrote them:
        // B before A in the test still fills A first.
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            auto* edit = dialog.findChild<QLineEdit*>(it.key());
            if (!edit)
                throw std::logic_error("the dialog has no edit " + it.key().toStdString());
            edit->setText(it.value());
        }
        auto* b = dialog.findChild<QAbstractButton*>(button);
        if (!b)
            throw std::logic_error("the dialog has no button " + button.toStdString());
        // click() does not move the focus by itself. Moving it first makes the edit that had it
        // run its exit check, as with a real mouse.
        b->setFocus(Qt::MouseFocusReason);
        b->click();
        return dialog.result();
    });
}

// act has to end the dialog itself, by accept, reject or a button; the handler only reports the
// result it finds afterwards.
void answerDialog(std::function<void(QDialog&)> act)
{
    ui::MessageService::instance().pushDialogHandler([act = std::move(act)](QDialog& dialog) {
        act(dialog);
        return dialog.result();
    });
}

void answerListPicker(const QString& field, const QVariant& value, QStringList* log)
{
    ui::MessageService::instance().pushDialogHandler([field, value, log](QDialog& dialog) {
        auto* form = dialog.findChild<ui::ListForm*>();
        if (!form)
            throw std::logic_error("the dialog holds no list form");
        if (log)
            log->append(form->objectName());
        // Only an invalid QVariant stands for closing the picker. A null value that has a type,
        // such as QVariant(QString()), is searched for like any other.
        if (!value.isValid()) {
            dialog.reject();
            return dialog.result();
        }
        // A missing row throws, so the test fails here and does not go on with whatever row was
        // current.
        if (!form->locate(field, value))
            throw std::logic_error("the picker shows no row with " + field.toStdString() + " = "
                                   + value.toString().toStdString());
        form->Button_Vybrat->click();
        return dialog.result();
    });
}

// ---- master years ------------------------------------------------------------

MasterYears::MasterYears(const TempProgramFolder& folder, int firstYear, int lastYear)
{
    master_ = std::make_unique<db::Connection>(QDir(folder.path()).filePath(QStringLiteral("Master.add")),
                                               db::OpenMode::Create);
    // The years of an earlier object of the folder give way to these.
    master_->exec(QStringLiteral("DROP TABLE IF EXISTS UctRok"));
    master_->exec(QStringLiteral("CREATE TABLE UctRok (ID INTEGER PRIMARY KEY, Rok INTEGER, Active INTEGER)"));
    // Years 2022 to 2024 give three rows with Active 0, 0 and 1. A firstYear above lastYear leaves
    // the table empty.
    for (int rok = firstYear; rok <= lastYear; ++rok)
        master_->execute(db::Statement{QStringLiteral("INSERT INTO UctRok (Rok, Active) VALUES (?, ?)"),
                                       {rok, rok == lastYear ? 1 : 0}});
    // Registered last, so an exception while filling the table leaves no pointer behind to a
    // connection that is gone.
    setMasterConnection(master_.get());
}

// The program holds a bare pointer, so it is withdrawn before master_ closes the connection. It is
// set to null and not to an earlier connection, so two such objects should not overlap.
MasterYears::~MasterYears()
{
    setMasterConnection(nullptr);
}

} // namespace testsupport
