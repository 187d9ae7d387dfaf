/*
 * Creates a missing year or master database from its template on a worker thread, while a
 * frameless modal window shows the progress. The window takes the request and starts the worker;
 * the worker reports back through Synchronize, because widgets may be touched only on the main
 * thread. A year database is copied to a temporary file, filled there and published under its
 * final name at the end, whereas a master database is a plain copy. Both paths set vytvorena as
 * their last act, and the worker then closes the window with a result that depends on it.
 */
#include "ProgressCreateNewDBU.h"

#include "DataModuleSupport.h"
#include "DbConnection.h"
#include "DbFileUse.h"
#include "DbTransaction.h"
#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "ServiceU.h"
#include "SqlFunctionsU.h"
#include "TableDef.h"
#include "TemplateDatabaseU.h"
#include "TemplateSeedData.h"
#include "YearSchemaU.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <atomic>

namespace {

// Execute compares the request with these two texts, case included. Any other text runs neither
// branch, so vytvorena stays false and the window closes as rejected.
const QString kUctDB = QStringLiteral("UctDB");
const QString kMaster = QStringLiteral("Master");

// Milliseconds. Atomic because the worker reads it in pause() while another thread may be setting
// it.
std::atomic<int> gMasterStepPause{300};

QString folderOf(const QString& file)
{
    // The slash is appended because absolutePath() gives none after an ordinary folder:
    // "/data/2024/x.db" becomes "/data/2024/".
    return QFileInfo(file).absolutePath() + QLatin1Char('/');
}

// A new database is made only where none is: an existing one may hold a
// year's books.
void refuseExisting(const QString& target)
{
    const QFileInfo fi(target);
    // exists() follows a link and is false for one whose target is gone, so links are asked about
    // separately; a dangling link also counts as an occupied name.
    if (fi.exists() || fi.isSymLink())
        throw Exception(QStringLiteral("Databáza %1 už existuje. Existujúca databáza sa neprepisuje.")
                            .arg(target));
}

// A temporary file of the same name that a connection holds is another
// user's creation of this database, under way: neither removed as a
// leftover nor taken over.
void refuseInProgress(const QString& temp)
{
    if (db::isFileInUse(temp))
        throw Exception(datamodule::inyPouzivatelText(QStringLiteral("Vytvorenie databázy")));
}

// Puts both paths in front of the cause's own text. The callers rely on it never returning: the
// code after their catch blocks takes the copy for made.
[[noreturn]] void copyFailed(const QString& templateFile, const QString& target, const std::exception& e)
{
    throw Exception(QStringLiteral("Chyba: databázu %1 sa nepodarilo skopírovať zo vzoru %2. %3")
                        .arg(target, templateFile, platform::exceptionMessage(e)));
}

} // namespace

// ---- TMyThread --------------------------------------------------------------

TMyThread::TMyThread(TProgressCreateNewDB* parForm)
    : ui::Worker(parForm), form(parForm)
{
}

// The worker reads both texts without a lock, so they have to be in place before it starts.
void TMyThread::setRequest(const QString& parRok, const QString& parDbTyp)
{
    rok = parRok;
    dbTyp = parDbTyp;
}

void TMyThread::Execute()
{
    // Cleared first, so that a creation that throws closes the window as rejected.
    vytvorena = false;
    if (dbTyp == kUctDB)
        createUctDB();
    else if (dbTyp == kMaster)
        createMaster();
    Synchronize([this] {
        if (FProgressBar)
            FProgressBar->setValue(FProgressBar->maximum());
    });
    Synchronize([this] { CloseForm(); });
}

void TMyThread::HandleException(std::exception_ptr failure)
{
    // The general text is the fallback; the block below replaces it only when the failure is a
    // refusal that carries a code.
    FException = ui::failureText(failure);
    FExceptionKod.clear();
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        // A refusal the user can act on is its sentence with its code.
        QString veta;
        QString kod;
        // A refusal without a code keeps the general text, since DoHandleException chooses the
        // kind of box by whether the code is empty.
        if (refusalOf(e, veta, kod) && !kod.isEmpty()) {
            FException = veta;
            FExceptionKod = kod;
        }
    } catch (...) {
    }
    // The busy bar stops before the message appears, so that it does not go on sweeping behind it.
    // The window closes last because the message box has it as its parent.
    Synchronize([this] { StopBusyBar(); });
    Synchronize([this] { DoHandleException(); });
    FException.clear();
    FExceptionKod.clear();
    Synchronize([this] { CloseForm(); });
}

void TMyThread::ShowHeader()
{
    form->Label2->setText(labelCaptionHeader);
}

void TMyThread::ShowLabel()
{
    form->Label1->setText(labelCaption);
}

void TMyThread::ShowStep()
{
    if (!FProgressBar)
        return;
    // The range is set again with every step, so a count set by SetCountTo takes effect at the
    // next advance().
    FProgressBar->setRange(0, FCountTo);
    FProgressBar->setValue(FCounter);
}

void TMyThread::StopBusyBar()
{
    form->Timer2->stop();
}

void TMyThread::DoHandleException()
{
    // A widget still holding the mouse grab would receive the clicks meant for the message box.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (!FExceptionKod.isEmpty())
        showErrorBox(FException, FExceptionKod, form);
    else
        ui::MessageService::instance().error(form, QApplication::applicationDisplayName(), FException);
}

void TMyThread::CloseForm()
{
    // done() also emits finished, which runs FormClose and so stops both timers.
    form->done(vytvorena ? QDialog::Accepted : QDialog::Rejected);
}

void TMyThread::advance(int step)
{
    // The counter is stored first because ShowStep reads it from the member. SetCountTo belongs
    // before the first call, or the bar would get the range 0 to 0.
    FCounter = step;
    Synchronize([this] { ShowStep(); });
}

void TMyThread::stepLine(const QString& text)
{
    labelCaption = text;
    Synchronize([this] { ShowLabel(); });
}

void TMyThread::pause()
{
    // Sleeps on the worker thread, so the window keeps painting meanwhile; 0 skips the sleep.
    const int ms = gMasterStepPause.load();
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

void TMyThread::createUctDB()
{
    const CGlobalVar& g = CGlobalVar::instance();
    labelCaptionHeader = QStringLiteral("Vytvorenie databázy-") + g.getDbPrepozicionFoldername() + rok
        + QStringLiteral("!!");
    Synchronize([this] { ShowHeader(); });
    // The bar runs from 0 to 20. Several of the steps are passed in a row with no work between
    // them.
    SetCountTo(20);
    advance(0);

    const QString target = g.getYearDBFilePath(rok);
    const QString newFolder = folderOf(target);
    advance(1);
    const QString templateFile = templatedb::yearTemplateFilePath();
    advance(2);

    stepLine(QStringLiteral("Vytvorenie priečinok:") + newFolder + QStringLiteral("!!"));
    // Refused before a folder is made or anything is copied. The target is looked at again when
    // publishing fails, as it may appear in the meantime.
    refuseExisting(target);
    CService::MakeDir(newFolder);
    advance(3);

    // Everything happens on the temporary file; the final name appears only
    // once the database is complete, so a crash never leaves a half-made
    // year that would block the next start.
    const QString temp = temporaryDatabasePath(target);
    // Stands outside the try block whose handler deletes the temporary files: a refusal here must
    // leave the other creation's file alone.
    refuseInProgress(temp);
    stepLine(QStringLiteral("Kopírovanie databázu!!"));
    struct stat made {};
    try {
        templatedb::ensureTemplate(templateFile, templatedb::TemplateKind::Year);
        made = templatedb::copyTemplateToTemporary(templateFile, temp);
    } catch (const std::exception& e) {
        copyFailed(templateFile, target, e);
    }
    advance(4);

    // Declared outside the try block so that the handler can close it before the files are
    // removed.
    db::Connection connection;
    try {
        stepLine(QStringLiteral("Premenujem databázu!!"));
        advance(5);
        advance(6);
        advance(7);

        for (int step = 8; step <= 11; ++step)
            advance(step);
        stepLine(QStringLiteral("Pripojenie k databázu!!"));
        for (int step = 12; step <= 14; ++step)
            advance(step);
        registerProgramSqlFunctions();
        yearschema::registerYearDbFunctions();
        connection.open(temp, db::OpenMode::ReadWrite);
        advance(15);

        stepLine(QStringLiteral("Reindexujem databázu!!"));
        reindexNewDB(connection);
        dropWorkTableNamesakes(connection);
        advance(16);

        advance(17);
        advance(18);
        stepLine(QStringLiteral("Zapisujem rok účtovného obdobia:") + rok + QStringLiteral("!!"));
        bool isNumber = false;
        // For text such as "2024a" toInt gives 0 and clears isNumber; UctRok then receives the
        // text itself, while the numbering goes by 2013.
        const int year = rok.toInt(&isNumber);
        // A year that is not a number numbers its books and takes its VAT rates as 2013.
        const int rokCislovania = isNumber ? year : 2013;
        // For 2024 the text passed in is "2024000001", already ten characters long; for a year
        // that is not a number it is "2013000001".
        const QString cislovanie =
            CService::fillOustartText(QStringLiteral("0"), QString::number(rokCislovania) + QStringLiteral("000001"),
                                      10);
        const QString ico = CService::fillOustartText(QStringLiteral("0"), g.getTxtIco(), 8);

        // The year, the numbering, the organisation and the VAT rates are committed together,
        // before the file is finished and published.
        db::Transaction transaction(connection);
        advance(19);
        connection.execute({QStringLiteral("UPDATE tbUctObdRok SET UctRok = ?"),
                            {isNumber ? QVariant(year) : QVariant(rok)}});
        // Every invoice book of the new year starts its numbering there.
        connection.execute({QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = ?"), {cislovanie}});
        connection.execute({QStringLiteral("INSERT INTO tbOrg (Ico) VALUES (?)"), {ico}});
        // The year's VAT rates, unless the template brought rates of its own.
        templateseed::insertSadzbyDph(connection, rokCislovania);
        transaction.commit();
        finishDatabaseFile(connection);
        // When publishing reports false, a target that has appeared since the first check is
        // refused, and the handler below then removes the temporary file.
        if (!publishDatabaseFile(temp, target, made))
            refuseExisting(target);
        advance(20);
    } catch (...) {
        // The connection is closed first, since an open database file cannot be deleted on every
        // platform. The bare throw keeps the exception's type, which refusalOf needs to see in
        // HandleException.
        connection.close();
        removeDatabaseFiles(temp);
        throw;
    }
    vytvorena = true;
}

void TMyThread::createMaster()
{
    const CGlobalVar& g = CGlobalVar::instance();
    labelCaptionHeader = QStringLiteral("Vytvorenie databázy-Master!!");
    Synchronize([this] { ShowHeader(); });
    pause();
    SetCountTo(7);
    advance(0);

    const QString target = g.getMasterDBFilePath();
    const QString newFolder = folderOf(target);
    advance(1);
    const QString templateFile = templatedb::masterTemplateFilePath();
    advance(2);

    stepLine(QStringLiteral("Vytvorenie priečinok:") + newFolder + QStringLiteral("!!"));
    pause();
    refuseExisting(target);
    refuseInProgress(temporaryDatabasePath(target));
    CService::MakeDir(newFolder);
    advance(3);

    stepLine(QStringLiteral("Kopírovanie databázu!!"));
    pause();
    bool made = false;
    try {
        // No connection is opened here: a master database takes nothing from the request, so the
        // copied template is already the finished database.
        templatedb::ensureTemplate(templateFile, templatedb::TemplateKind::Master);
        // Made under a temporary name and renamed when complete.
        made = templatedb::copyTemplateDatabase(templateFile, target);
    } catch (const std::exception& e) {
        copyFailed(templateFile, target, e);
    }
    // As with a year database, a target that appeared after the first check ends in a refusal, not
    // in an overwrite.
    if (!made)
        refuseExisting(target);
    advance(4);

    stepLine(QStringLiteral("Premenujem databázu!!"));
    pause();
    advance(5);
    advance(6);
    advance(7);
    vytvorena = true;
}

// Rebuilds the indexes of every table but the balance objects.
void TMyThread::reindexNewDB(db::Connection& connection)
{
    try {
        // A template keeps the collation mark it was built under.
        if (connection.indexesCurrent())
            return;
        const QStringList names = connection.tables();
        for (const QString& name : names)
            if (!datamodule::isNeverReindexed(name))
                datamodule::reindexTable(connection, name);
        // Marked only after the whole loop, so a reindex that fails halfway is not taken for a
        // complete one.
        connection.markIndexesCurrent();
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TDMDefault.setReindex"));
    }
}

// Drops a table that carries the name of one of the two work tables, which
// would otherwise stand in their way; needed whether or not a reindex ran.
void TMyThread::dropWorkTableNamesakes(db::Connection& connection)
{
    const CGlobalVar& g = CGlobalVar::instance();
    const QString vatWorkTable = g.getTempZoznamRozpisDPHAdsTableName();
    const QString itemWorkTable = g.getTempJednotkyPreRozpisAdsTableName();
    try {
        // A table name cannot be bound as a parameter, hence the quoting. The main prefix keeps
        // SQLite from finding a temporary table of that name first, and an empty name is passed
        // over.
        for (const QString& name : {vatWorkTable, itemWorkTable})
            if (!name.isEmpty())
                connection.exec(QStringLiteral("DROP TABLE IF EXISTS main.") + quoteIdentifier(name));
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TMyThread.dropWorkTableNamesakes"));
    }
}

// ---- TProgressCreateNewDB ---------------------------------------------------

TProgressCreateNewDB::TProgressCreateNewDB(QWidget* parent)
    : ui::ProgressDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ProgressCreateNewDB"));
    setProgressLook(377, 192);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->setGeometry(10, 8, 357, 20);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont larger = bold;
    // pointSizeF() is -1 for a font sized in pixels, and 11 is used then; a 9 point font becomes
    // 10.5.
    larger.setPointSizeF(bold.pointSizeF() > 0 ? bold.pointSizeF() + 1.5 : 11);
    Label1->setFont(larger);
    Label1->setWordWrap(true);
    Label1->setGeometry(10, 32, 357, 48);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(10, 86, 357, 20);

    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setTextVisible(false);
    // With a tick every 100 ms, one sweep from 0 to 50 and back to the start takes about five
    // seconds.
    ProgressBar2->setRange(0, 50);
    ProgressBar2->setValue(0);
    ProgressBar2->setGeometry(10, 110, 357, 10);

    const auto highlightPanel = [this](const char* name, const QRect& geometry) {
        auto* panel = new QFrame(this);
        panel->setObjectName(QString::fromLatin1(name));
        // Without this a plain child widget would not paint its Window colour, and the line would
        // stay invisible.
        panel->setAutoFillBackground(true);
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Highlight));
        panel->setPalette(p);
        panel->setGeometry(geometry);
        return panel;
    };
    Panel1 = highlightPanel("Panel1", QRect(10, 154, 140, 4));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(40, 40));
    Image1->setGeometry(160, 134, 57, 46);
    Panel2 = highlightPanel("Panel2", QRect(227, 154, 140, 4));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TProgressCreateNewDB::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(100);
    connect(Timer2, &QTimer::timeout, this, &TProgressCreateNewDB::Timer2Timer);
    connect(this, &QDialog::finished, this, &TProgressCreateNewDB::FormClose);

    // Comes after the widgets and timers exist. It also sets myThread, which setUctRok and
    // startThread use without checking.
    FormCreate();
    // The timer fires only once an event loop runs. In createDatabase the worker has been started
    // by then, so the timer merely turns the busy bar on.
    Timer1->start();
}

TProgressCreateNewDB::~TProgressCreateNewDB()
{
    // The worker's synchronised calls reach into this form.
    waitForWorker();
}

void TProgressCreateNewDB::FormCreate()
{
    myThread = new TMyThread(this);
    setWorker(myThread);
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // rect().center() is the offset from the window's corner to its middle. At 377 x 192 that is
    // (188, 95), so a screen centre of (959, 519) puts the corner at (771, 424).
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

void TProgressCreateNewDB::FormClose()
{
    Timer1->stop();
    Timer2->stop();
}

void TProgressCreateNewDB::Timer1Timer()
{
    // The timer repeats by itself; stopping it at its first tick makes it fire once.
    Timer1->stop();
    Timer2->start();
    startThread();
}

void TProgressCreateNewDB::Timer2Timer()
{
    // One step of the sweep per tick; the main thread stays free for the
    // worker's calls.
    const int next = ProgressBar2->value() + 1;
    // At 50 the next value would be 51, beyond the maximum, so the bar starts again at 0.
    ProgressBar2->setValue(next > ProgressBar2->maximum() ? ProgressBar2->minimum() : next);
}

void TProgressCreateNewDB::setUctRok(const QString& rok, const QString& dbTyp)
{
    // A request that comes after the start is dropped, because the worker may already be reading
    // the old one.
    if (workerStarted())
        return;
    myThread->setRequest(rok, dbTyp);
}

void TProgressCreateNewDB::startThread()
{
    if (workerStarted())
        return;
    // Handed over before the start, since the worker reads the pointer unlocked. The bar is looked
    // up by its object name; if none is found, the worker gets null and leaves out the bar's
    // reports.
    myThread->SetProgressBar(findChild<QProgressBar*>(QStringLiteral("ProgressBar1")));
    startWorker();
}

bool TProgressCreateNewDB::getVytvorena() const
{
    // The running check comes first, so that the plain flag is not read while the worker may still
    // write it.
    return !workerRunning() && myThread->getVytvorena();
}

bool TProgressCreateNewDB::createDatabase(QWidget* parent, const QString& kind, const QString& year)
{
    TProgressCreateNewDB form(parent);
    form.setUctRok(year, kind);
    // Started before the window is shown; the reports for the main thread are served by the event
    // loop of execModal. A second start from Timer1Timer does nothing.
    form.startThread();
    form.execModal(QStringLiteral("TProgressCreateNewDB"), kind + QLatin1Char(' ') + year);
    return form.getVytvorena();
}

void TProgressCreateNewDB::setMasterStepPause(int ms)
{
    // A negative pause is stored as 0, which pause() treats as none.
    gMasterStepPause.store(ms < 0 ? 0 : ms);
}

int TProgressCreateNewDB::masterStepPause()
{
    return gMasterStepPause.load();
}
