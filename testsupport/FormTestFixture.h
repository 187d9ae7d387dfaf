#pragma once
#include "MessageService.h"
#include "TempProgramFolder.h"
#include "YearDbFixture.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QDialog;
class QLineEdit;
class QTableView;
class QWidget;
namespace db { class Connection; }

namespace testsupport {

// What a form test needs around a form: a copy of the fresh year database in
// a temporary program folder (also the current folder), connected through
// TDM_AdsConn as the program connects it; the core singletons; the shared
// state of an organisation (IČO 12345678, year 2024, open month 1, index
// names of the user "tester"); scripted messages. Everything is put back when
// the object goes.
class FormDb {
public:
    static constexpr const char* kIco = "12345678";
    static constexpr const char* kIndexUser = "tester";

    FormDb();
    ~FormDb();
    FormDb(const FormDb&) = delete;
    FormDb& operator=(const FormDb&) = delete;

    // The connection the forms use (TDM_AdsConn's).
    db::Connection& conn();
    const TempProgramFolder& folder() const { return year_.folder(); }
    ui::ScriptedMessages& messages() { return messages_; }

    qint64 exec(const QString& sql, const QVariantList& values = {});
    QVariant value(const QString& sql, const QVariantList& values = {});
    QList<QVariantMap> rows(const QString& sql, const QVariantList& values = {});

    // The kinds and texts shown since the last call, one "kind: text" each.
    QStringList takeShown();
    // The kinds alone (message boxes and dialogs run) since the last call.
    QStringList takeShownKinds();

private:
    YearDb year_;
    std::unique_ptr<CurrentFolder> cwd_;
    ui::ScriptedMessages messages_;
};

// A master database whose accounting years run from firstYear to lastYear
// (the last one active), registered as the master connection while the
// object lives: the period checks take the organisation's first year from it
// (in January of the first year a document's date may also be earlier, a
// journal entry's keeps to January). A later object of the same folder
// replaces the years.
class MasterYears {
public:
    MasterYears(const TempProgramFolder& folder, int firstYear, int lastYear);
    ~MasterYears();
    MasterYears(const MasterYears&) = delete;
    MasterYears& operator=(const MasterYears&) = delete;

private:
    std::unique_ptr<db::Connection> master_;
};

class FormTest : public ::testing::Test {
protected:
    FormDb db;
};

// ---- what a user does to a form, without an event loop ----------------------

// A key pressed and released on the widget (sent, so it reaches the widget's
// parents when the widget leaves it alone, as a real key does).
void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Serves the events of this thread until done() holds: for what another
// thread signals. Gives up (false) only after the tests' wait limit
// (WaitLimit.h), so that a fault ends the test instead of hanging it.
bool waitUntil(const std::function<bool()>& done);
// Shows the window and makes it the active one, as a user's window is, so
// that focus changes reach its edits.
void showActive(QWidget* window);
// Into the edit, its text typed, then the focus to the target: the edit's
// exit check has run afterwards.
void leaveEdit(QLineEdit* from, const QString& text, QWidget* to);
// A double click on a row of a grid (its first shown column), as the mouse
// gives it: press, release, double click, release on the viewport.
void doubleClickRow(QTableView* grid, int row);

// A left-button click in the middle of the widget as the window system
// delivers it (spontaneous: the press gives the focus by the click policies
// of the widget and its parents), with the events posted after the press
// served before the release, as while a user holds the button a moment.
void clickHeld(QWidget* target);

// A left-button press on the title of a grid's column, as the mouse gives it
// (in the middle of the title); a column below 0 presses right of the last title.
void pressTitle(QTableView* grid, int column);

// The texts a grid shows in the column of a field, in its row order.
QStringList columnTexts(const QTableView* grid, const QString& field);

// Answers the next dialog the message service runs: the edits named in texts
// (objectName -> text) get those texts, then the button named is clicked; the
// dialog ends with the result that gives. The dialog's objectName is added to
// the log when one is given.
void answerDialog(const QMap<QString, QString>& texts, const QString& button, QStringList* log = nullptr);
// Answers the next dialog by running act on it; the dialog ends with its result.
void answerDialog(std::function<void(QDialog&)> act);

// Answers the next list form shown modally (a picker): the row whose field
// equals value becomes current and "Vybrať" is pressed; QVariant() closes
// the picker with nothing picked. The list form's objectName is added to the
// log when one is given.
void answerListPicker(const QString& field, const QVariant& value, QStringList* log = nullptr);

} // namespace testsupport
