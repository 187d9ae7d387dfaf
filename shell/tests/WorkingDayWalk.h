#pragma once
// A round of a working day through the main window, as a user walks it: every
// page's list form opened, with its editors (add, edit), its print and what
// "Otvoriť" opens from it; the modal forms of the menus; every print of the
// "Tlač" menu previewed. Every dialog is left with Esc (rejected), so nothing
// is saved and a round leaves the data as it found them. And what may stay
// alive after a round: the objects, statements, work tables and open files
// that a form left behind would show in.
#include "MainWindowSupport.h"

#include "DbConnection.h"
#include "MessageService.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QEvent>
#include <QMenu>
#include <QStringList>
#include <QWidget>

#include <sqlite3.h>

#include <ostream>
#include <stdexcept>

namespace workingday {

// What lives in the process besides the data.
struct Alive {
    int widgets = 0;         // every widget of the application
    int topLevelWidgets = 0; // windows, dialogs and menus
    int appObjects = 0;      // QObjects below the application object
    int statements = 0;      // prepared statements of the year connection
    int busyStatements = 0;  // of them, stepped and not reset (a read left open)
    int tempTables = 0;      // work tables and their kin
    int openFiles = 0;       // file descriptors (a connection holds its files)
    bool operator==(const Alive&) const = default;
};

inline void PrintTo(const Alive& a, std::ostream* os)
{
    *os << "{widgets " << a.widgets << ", top-level " << a.topLevelWidgets << ", app objects " << a.appObjects
        << ", statements " << a.statements << " (busy " << a.busyStatements << "), temp tables " << a.tempTables
        << ", open files " << a.openFiles << "}";
}

inline Alive alive(const db::Connection& conn)
{
    Alive a;
    a.widgets = int(QApplication::allWidgets().size());
    a.topLevelWidgets = int(QApplication::topLevelWidgets().size());
    a.appObjects = int(qApp->findChildren<QObject*>().size());
    for (sqlite3_stmt* s = sqlite3_next_stmt(conn.handle(), nullptr); s; s = sqlite3_next_stmt(conn.handle(), s)) {
        ++a.statements;
        if (sqlite3_stmt_busy(s))
            ++a.busyStatements;
    }
    sqlite3_stmt* temp = nullptr;
    if (sqlite3_prepare_v2(conn.handle(), "SELECT count(*) FROM temp.sqlite_master WHERE type = 'table'", -1, &temp,
                           nullptr) == SQLITE_OK
        && sqlite3_step(temp) == SQLITE_ROW)
        a.tempTables = sqlite3_column_int(temp, 0);
    sqlite3_finalize(temp);
    a.openFiles = int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
    return a;
}

// The shipped report templates and form pictures, copied from dist into a
// program folder, so that the prints lay out their pages.
inline void copyPrintFiles(const QString& dist, const QString& programFolder)
{
    for (const QString& sub : {QStringLiteral("DefReporty"), QStringLiteral("Images")}) {
        const QDir from(dist + QLatin1Char('/') + sub);
        QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = programFolder + QLatin1Char('/') + sub + QLatin1Char('/') + from.relativeFilePath(file);
            QDir().mkpath(QFileInfo(target).path());
            if (!QFile::exists(target) && !QFile::copy(file, target))
                throw std::runtime_error("cannot copy " + file.toStdString());
        }
    }
}

// Answers every dialog a step opens the way a user looks and leaves: the
// dialog is shown and painted; a print dialog shows its preview, which is
// paged to its last page; a form up to the second level (a book opened
// from a page's list, and its editors) opens its editors, its print and what
// it opens (each left again), and every dialog ends rejected. Queued while
// the object lives; a walk that used them up is a fault of the walk.
class LookAndLeave {
public:
    explicit LookAndLeave(int depth = 0)
    {
        ui::MessageService& ms = ui::MessageService::instance();
        ms.clearQueues();
        for (int i = 0; i < kAnswers; ++i)
            ms.pushDialogHandler([this, depth](QDialog& dialog) { return answer(dialog, depth); });
    }
    ~LookAndLeave() { ui::MessageService::instance().clearQueues(); }
    LookAndLeave(const LookAndLeave&) = delete;
    LookAndLeave& operator=(const LookAndLeave&) = delete;

    bool usedUp() const { return ui::MessageService::instance().pendingDialogResults() == 0; }

    // The buttons of a list that open an editor, its print, or what it lists.
    static inline const char* const kButtons[] = {"BitBtn_Pridat", "BitBtn_Edit", "SpeedButton_Tlac", "BitBtn_Open"};

    static bool press(QWidget* in, const char* name)
    {
        auto* b = in->findChild<QAbstractButton*>(QString::fromLatin1(name));
        if (!b || !b->isEnabled() || !b->isVisibleTo(in))
            return false;
        b->click();
        return true;
    }

private:
    static constexpr int kAnswers = 200;
    // A page's list, the book it opens, that book's editors.
    static constexpr int kDepth = 2;

    int answer(QDialog& dialog, int depth)
    {
        ++level_;
        // Shown and painted as on the screen; a preview is paged to its end.
        dialog.show();
        QCoreApplication::processEvents();
        if (dialog.objectName() == QLatin1String("PreviewWindow")) {
            press(&dialog, "ToolButton_Last");
            QCoreApplication::processEvents();
        } else if (!press(&dialog, "BitBtn_Preview") && depth + level_ <= kDepth) {
            for (const char* name : kButtons)
                press(&dialog, name);
        }
        dialog.hide();
        --level_;
        return int(QDialog::Rejected);
    }

    int level_ = 0;
};

// The menu items of the pages, in the order of the menu.
inline QList<QAction*> pageItems(const TForm1& w)
{
    return {w.PolozkyUctovejOsnove1, w.StavyNaUctoch1, w.KontaPohybyNaUctoch1, w.UctovnyDennik1, w.KnihaFaktur1,
            w.Pokladna1, w.ObchodniPartneri1, w.SadzbaDPH1, w.Predkontacia1, w.HospodarskeStredisko1};
}

// The modal forms of the menus that only show and edit (no closing, backup,
// import or mail), and every print of "Tlač".
inline QList<QAction*> formItems(const TForm1& w)
{
    QList<QAction*> items{w.Upomienky1, w.DodacieListy1, w.UctovaOsnovaPrePodnik1, w.Druh1};
    for (QMenu* menu : {w.Tlac1, w.TlacKnihaFaktur1})
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && !a->menu())
                items << a;
    return items;
}

// Serves what was posted and frees what was closed, as the event loop does
// between two user actions.
inline void serveEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// One round. Items the window keeps disabled are passed over; the names of
// the items run are returned, so that a caller can see the walk did its work.
inline QStringList walkOnce(TForm1& w)
{
    QStringList run;
    for (QAction* item : pageItems(w)) {
        if (!item->isEnabled())
            continue;
        item->trigger();
        QWidget* list = w.vlozenyFormular();
        if (!list)
            continue;
        run << item->objectName();
        for (const char* name : LookAndLeave::kButtons) {
            LookAndLeave answers(1);
            if (LookAndLeave::press(list, name))
                run << item->objectName() + QLatin1Char('/') + QString::fromLatin1(name);
            if (answers.usedUp())
                throw std::logic_error("the walk ran out of answers at " + item->objectName().toStdString());
        }
        if (!w.closeDMComponents())
            throw std::logic_error("a list refused to close: " + item->objectName().toStdString());
        serveEvents();
    }
    for (QAction* item : formItems(w)) {
        if (!item->isEnabled())
            continue;
        LookAndLeave answers;
        item->trigger();
        run << item->objectName();
        if (answers.usedUp())
            throw std::logic_error("the walk ran out of answers at " + item->objectName().toStdString());
        serveEvents();
    }
    return run;
}

} // namespace workingday
