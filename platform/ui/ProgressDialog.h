#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>

class QCloseEvent;

namespace ui {

class Worker;

// Base of the progress forms of long jobs. The form owns its worker; it is
// shown modally while the worker runs, the user cannot close it meanwhile,
// and the worker closes it (done()) through a synchronised call when the job
// has ended. A form still open when its worker ends is closed then, so that
// a modal progress form never stays up without a job.
//
// A derived form whose worker calls into it must call waitForWorker() in its
// own destructor, before its parts go.
class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~ProgressDialog() override;

    // Takes the worker over. Only while no worker runs; a previous worker is
    // freed.
    void setWorker(Worker* worker);
    Worker* worker() const { return worker_; }

    // Starts the worker; nothing when there is none or it was started before.
    void startWorker();
    bool workerStarted() const { return started_; }
    bool workerRunning() const;

    // Shows the form modally through the message service (dialog kind kind,
    // text for the record) and returns once the form is closed and no worker
    // runs, with the form's result. Scripted, the dialog handler runs at once
    // and the wait for the worker follows.
    int execModal(const QString& kind, const QString& text = QString());

    // Lets the events of this thread through (the worker's synchronised calls
    // among them) until the worker has ended.
    void waitForWorker();

public slots:
    // Escape and the window's close are refused while the worker runs.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The progress forms' look: borderless, fixed size, filled with the
    // colour of an active caption's gradient.
    void setProgressLook(int width, int height);

private:
    void workerFinished();

    QPointer<Worker> worker_;
    bool started_ = false;
};

} // namespace ui
