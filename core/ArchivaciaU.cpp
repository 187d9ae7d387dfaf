/*
 * Runs one packing or unpacking job on a worker behind a modal progress window and turns its
 * outcome into a verdict. The static calls build a form on the stack, set it up and arm a one-shot
 * timer; its tick, or the return of the modal call if that comes first, starts the worker. The job
 * hands its widget work to Synchronize and finishes through ukoncit, which records the verdict and
 * closes the window. Folders, names, protocol and entry check must be set before the worker
 * starts, because it reads them without a lock.
 */
#include "ArchivaciaU.h"

#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "PlatformErrors.h"
#include "WindowPlacement.h"
#include "ZipArchive.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace {

// Compared with the mode given to start; a mode equal to neither name ends as a failure with no
// message.
const QString kCreate = QStringLiteral("createZipArchive");
const QString kExtract = QStringLiteral("extractZipArchive");
const QString kBalenie = QStringLiteral("Balenie: ");
const QString kExtracting = QStringLiteral("Extracting: ");

// Shared by all forms and read again by each start, so a change does not affect a timer already
// running.
std::atomic<int> gOneskorenie{1000};

} // namespace

// Runs the form's job; the form reports its progress and its end itself.
class TArchivaciaThread : public ui::Worker {
public:
    explicit TArchivaciaThread(TFArchivacia* form)
        : ui::Worker(form), form_(form)
    {
    }

protected:
    void Execute() override { form_->spustitUlohu(); }

private:
    // Not owned; the form outlives the run because its destructor waits for the worker.
    TFArchivacia* form_;
};

TFArchivacia::TFArchivacia(QWidget* parent)
    : ui::ProgressDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FArchivacia"));
    setWindowTitle(QStringLiteral("Archivácia"));
    setProgressLook(420, 112);

    Label2 = new QLabel(QStringLiteral("Archivácia"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    // A font sized in pixels reports a point size of -1, and then 12 is used; a 9-point font
    // becomes 11.
    bold.setPointSizeF(bold.pointSizeF() > 0 ? bold.pointSizeF() + 2 : 12);
    Label2->setFont(bold);
    Label2->setGeometry(12, 10, 396, 26);

    lblFile = new QLabel(this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    // Keeps a file name that holds "<" from being read as markup.
    lblFile->setTextFormat(Qt::PlainText);
    lblFile->setGeometry(12, 42, 396, 20);

    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setRange(0, 100);
    ProgressBar2->setValue(0);
    ProgressBar2->setGeometry(12, 72, 396, 22);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(oneskorenie());
    connect(Timer1, &QTimer::timeout, this, &TFArchivacia::Timer1Timer);

    // Only created here; Timer1Timer starts it. The pointer is also kept for the Synchronize
    // calls.
    worker_ = new TArchivaciaThread(this);
    setWorker(worker_);

    // Centred on the main window.
    ui::centerOnOwner(this);
}

TFArchivacia::~TFArchivacia()
{
    // The worker's synchronised calls reach into this form.
    waitForWorker();
}

void TFArchivacia::setPracovnyPriecinok(const QString& folder)
{
    pracovnyPriecinok_ = folder;
}

void TFArchivacia::setHornyPriecinok(const QString& folder)
{
    hornyPriecinok_ = folder;
}

void TFArchivacia::setNazovArchivu(const QString& nazov)
{
    nazovArchivu_ = nazov;
}

void TFArchivacia::setProtokol(const QString& protokol)
{
    protokol_ = protokol;
}

// The check is called on the worker, so it must not touch widgets, and whatever it captures must
// live until the job has ended.
void TFArchivacia::setKontrolaPoloziek(KontrolaPolozky kontrola)
{
    kontrolaPoloziek_ = std::move(kontrola);
}

// Once the worker has started, a further call is ignored; before that it replaces the job and
// begins the interval again.
void TFArchivacia::start(const QString& parMode, const QString& ArchDirPath)
{
    if (workerStarted())
        return;
    mode = parMode;
    selfArchDirPath = ArchDirPath;
    Timer1->setInterval(oneskorenie());
    Timer1->start();
}

void TFArchivacia::Timer1Timer()
{
    // vykonat also calls this directly, and a tick still pending must not follow. The check below
    // keeps the job from being started twice.
    Timer1->stop();
    if (workerStarted())
        return;
    Label2->setText(mode == kCreate ? QStringLiteral("Archivácia") : QStringLiteral("Aktualizácia"));
    startWorker();
}

// An unknown mode still goes to ukoncit, because the window refuses to close until that has run.
void TFArchivacia::spustitUlohu()
{
    if (mode == kCreate)
        createZipArchive(selfArchDirPath);
    else if (mode == kExtract)
        extractZipArchive(selfArchDirPath);
    else
        ukoncit(false);
}

void TFArchivacia::createZipArchive(const QString& ArchDirPath)
{
    uspech_ = false;
    chyba_ = nullptr;
    archiv_.clear();
    try {
        const QString nazov =
            nazovArchivu_.isEmpty() ? CGlobalVar::instance().getZalohaZipFileName() : nazovArchivu_;
        // Assigned only when publishing returns, so archiv_ stays empty after a failure. The phase
        // is dropped, which gives each report the same "Balenie: " label.
        archiv_ = zip::publishFolder(pracovnyPriecinok_, ArchDirPath, nazov,
                                     [this](zip::Phase, const QString& entry, int percent) {
                                         hlasit(kBalenie, entry, percent);
                                     },
                                     protokol_);
    } catch (const std::exception& e) {
        // Holds the exception beyond this handler, so that zabalit can hand it to its caller.
        chyba_ = std::current_exception();
        // Shown before ukoncit, while the window that parents the error box is still open.
        ukazatChybu(e, platform::exceptionMessage(e) + platform::exceptionClassName(e)
                           + QStringLiteral(" <<createZipArchive>>"));
        ukoncit(false);
        return;
    }
    ukoncit(true);
}

void TFArchivacia::extractZipArchive(const QString& ArchDirPath)
{
    uspech_ = false;
    chyba_ = nullptr;
    try {
        // Judged by the names alone: a refused entry is never read.
        if (kontrolaPoloziek_) {
            for (const QString& entry : zip::entryNames(ArchDirPath)) {
                const QString dovod = kontrolaPoloziek_(entry);
                // One arg call fills in all three values, so a "%1" inside an entry's name is not
                // replaced in turn.
                if (!dovod.isEmpty())
                    throw zip::Error(QStringLiteral("Nepovolená položka %2 v archíve %1 (%3)")
                                         .arg(ArchDirPath, entry, dovod));
            }
        }
        // Done in full before extraction, so an archive that fails the check leaves the working
        // folder untouched.
        zip::verify(ArchDirPath, [this](const QString& entry, int percent) { hlasit(kBalenie, entry, percent); });
        zip::extract(ArchDirPath, pracovnyPriecinok_, hornyPriecinok_,
                     [this](const QString& entry, int percent) { hlasit(kExtracting, entry, percent); });
    } catch (const std::exception& e) {
        chyba_ = std::current_exception();
        ukazatChybu(e, platform::exceptionMessage(e) + QLatin1Char(' ') + platform::exceptionClassName(e)
                           + QStringLiteral(" <<extractZipArchive>>"));
        ukoncit(false);
        return;
    }
    ukoncit(true);
}

void TFArchivacia::hlasit(const QString& popis, const QString& entry, int percent)
{
    const QString text = popis + entry;
    // Spares the worker needless Synchronize calls: a second report of the same entry at 41
    // percent is dropped, 42 passes. The initial -1 lets a first report of 0 through.
    if (text == poslednyPopis_ && percent == poslednePercento_)
        return;
    poslednyPopis_ = text;
    poslednePercento_ = percent;
    worker_->Synchronize([this, text, percent] {
        lblFile->setText(text);
        ProgressBar2->setValue(qBound(0, percent, 100));
    });
}

void TFArchivacia::ukazatChybu(const std::exception& e, const QString& text)
{
    // The caller tells it itself.
    if (vratitChybu_)
        return;
    // A refusal the user can act on (a link, a right) is its sentence with
    // its code; anything else the failure with the job's marker. Created for
    // its line in the error log.
    QString veta;
    QString kod;
    // From here an empty kod means an ordinary failure, whatever refusalOf may have written into
    // it.
    if (!refusalOf(e, veta, kod))
        kod.clear();
    const Exception chyba(kod.isEmpty() ? text : veta, 0, kod);
    // chyba is captured by reference, so this relies on Synchronize returning only after the call
    // has run.
    worker_->Synchronize([this, &chyba] {
        // A widget holding the mouse grab would otherwise receive the clicks meant for the error
        // box.
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        showErrorBox(chyba.message(),
                     chyba.refusalCode().isEmpty() ? QStringLiteral("???") : chyba.refusalCode(), this);
    });
}

void TFArchivacia::ukoncit(bool uspech)
{
    // Stored before the window closes, so the verdict is in place once the modal call returns.
    uspech_ = uspech;
    worker_->Synchronize([this, uspech] {
        ukoncene_ = true;
        done(uspech ? QDialog::Accepted : QDialog::Rejected);
    });
}

// ukoncit closes through done, which does not pass through here, so this guard stops only the
// user's own attempts.
void TFArchivacia::reject()
{
    if (!ukoncene_)
        return;
    ui::ProgressDialog::reject();
}

// Stays false while the worker is still running, even if the job has already recorded its success.
bool TFArchivacia::getUspech() const
{
    return !workerRunning() && uspech_;
}

// The worker writes archiv_ without a lock; getUspech lets it be read only after the worker has
// ended.
QString TFArchivacia::getArchiv() const
{
    return getUspech() ? archiv_ : QString();
}

void TFArchivacia::vykonat()
{
    execModal(QStringLiteral("TFArchivacia"), mode + QLatin1Char(' ') + selfArchDirPath);
    // Handed back before Timer1's tick (scripted, or closed early): the job
    // runs now all the same.
    if (!workerStarted())
        Timer1Timer();
    // The window closes from inside the job, so the worker may still be finishing; getUspech would
    // report false until it has ended.
    waitForWorker();
    // Delivers what is still queued for the form now, since the callers read the verdict and then
    // destroy it.
    QCoreApplication::sendPostedEvents(this);
}

bool TFArchivacia::zabalit(QWidget* owner, const QString& pracovnyPriecinok, const QString& cielovyPriecinok,
                           QString* archiv, const QString& nazovArchivu, const QString& protokol,
                           std::exception_ptr* chyba)
{
    TFArchivacia form(owner);
    // Set before the job starts, because ukazatChybu reads it on the worker to decide whether to
    // stay silent.
    form.vratitChybu_ = chyba != nullptr;
    form.setPracovnyPriecinok(pracovnyPriecinok);
    form.setNazovArchivu(nazovArchivu);
    form.setProtokol(protokol);
    form.start(kCreate, cielovyPriecinok);
    form.vykonat();
    if (archiv)
        *archiv = form.getArchiv();
    // Null after a success, which also clears an older failure left in the caller's variable.
    if (chyba)
        *chyba = form.getUspech() ? std::exception_ptr() : form.chyba_;
    return form.getUspech();
}

// vratitChybu_ keeps its default here, so a failed unpacking shows its error box.
bool TFArchivacia::rozbalit(QWidget* owner, const QString& archiv, const QString& pracovnyPriecinok,
                            const QString& hornyPriecinok, const KontrolaPolozky& kontrola)
{
    TFArchivacia form(owner);
    form.setPracovnyPriecinok(pracovnyPriecinok);
    form.setHornyPriecinok(hornyPriecinok);
    form.setKontrolaPoloziek(kontrola);
    form.start(kExtract, archiv);
    form.vykonat();
    return form.getUspech();
}

void TFArchivacia::setOneskorenie(int ms)
{
    // A negative interval becomes 0, which lets the timer fire as soon as events are processed.
    gOneskorenie.store(ms < 0 ? 0 : ms);
}

int TFArchivacia::oneskorenie()
{
    return gOneskorenie.load();
}
