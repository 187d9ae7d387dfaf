/*
 * Ties a modal dialog to the thread it owns: closing is refused while the thread runs, and the
 * thread's end closes a dialog still visible. setWorker comes before startWorker, which starts a
 * given worker once; execModal and the destructor both wait for the thread.
 */
#include "ProgressDialog.h"

#include "MessageService.h"
#include "Worker.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QColor>
#include <QPalette>

namespace ui {

ProgressDialog::ProgressDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

ProgressDialog::~ProgressDialog()
{
    // A running QThread must never be destroyed.
    waitForWorker();
}

void ProgressDialog::setWorker(Worker* worker)
{
    if (workerRunning())
        return;
    if (worker_ && worker_ != worker)
        delete worker_.data();
    worker_ = worker;
    started_ = false;
    if (!worker)
        return;
    worker->setParent(this);
    connect(worker, &QThread::finished, this, &ProgressDialog::workerFinished);
}

void ProgressDialog::startWorker()
{
    if (!worker_ || started_)
        return;
    started_ = true;
    worker_->start();
}

bool ProgressDialog::workerRunning() const
{
    return worker_ && worker_->isRunning();
}

int ProgressDialog::execModal(const QString& kind, const QString& text)
{
    MessageService::instance().execDialog(*this, kind, text);
    // A scripted handler can return while the thread still runs, so the dialog's end does not
    // prove the job's end.
    waitForWorker();
    // Finished signals still queued belong to this run.
    QCoreApplication::sendPostedEvents(this);
    // Read after the queued signals, as workerFinished may still set it through done().
    return result();
}

void ProgressDialog::waitForWorker()
{
    waitServingEvents(worker_);
}

void ProgressDialog::reject()
{
    if (workerRunning())
        return;
    QDialog::reject();
}

void ProgressDialog::closeEvent(QCloseEvent* event)
{
    if (workerRunning()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ProgressDialog::workerFinished()
{
    // A form already closed, or run by a script without being shown, keeps the result it has.
    if (isVisible())
        done(worker_ && worker_->failure() ? QDialog::Rejected : QDialog::Accepted);
}

void ProgressDialog::setProgressLook(int width, int height)
{
    setFixedSize(width, height);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(185, 209, 234));
    setPalette(pal);
}

} // namespace ui
