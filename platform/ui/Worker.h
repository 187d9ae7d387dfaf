#pragma once
#include <QString>
#include <QThread>

#include <exception>
#include <functional>
#include <mutex>

namespace ui {

// A long job on a thread of its own, owned by its progress form
// (ui::ProgressDialog). The job changes the form only through Synchronize
// or Queue: the call runs on the thread the worker object lives on (the main
// thread), Synchronize's while the worker waits for it.
//
// The main thread must keep handling events while the worker runs (a modal
// form, or ProgressDialog::waitForWorker); a plain QThread::wait() on a
// worker that synchronises would never return.
class Worker : public QThread {
    Q_OBJECT
public:
    explicit Worker(QObject* parent = nullptr);
    ~Worker() override;

    // Runs call on the worker object's own thread and returns when it has
    // run; called on that thread, it simply runs it. A failure raised by the
    // call is raised again here.
    void Synchronize(const std::function<void()>& call);
    // Hands call to the worker object's own thread without waiting for it:
    // for what only follows the job, such as the labels of its progress.
    // The calls run in the order handed, each before any later Synchronize;
    // those still waiting when the worker object is freed never run. A
    // failure a queued call raises is logged, as nobody waits for it. Called
    // on that thread, it simply runs the call.
    void Queue(std::function<void()> call);

    // The failure that ended Execute; null while it runs or when it ended
    // normally.
    std::exception_ptr failure() const;
    // Its message; empty when there is none.
    QString failureMessage() const;

protected:
    // The job, on the worker thread.
    virtual void Execute() = 0;
    // Called on the worker thread with the failure that ended Execute. It
    // reports the failure (through Synchronize); the default only keeps it.
    // Whatever it raises itself is dropped: nothing above it could take it.
    virtual void HandleException(std::exception_ptr failure);

private:
    void run() final;

    mutable std::mutex mutex_;
    std::exception_ptr failure_;
};

// Waits until thread has ended while the calling (main) thread keeps
// handling events, so that the thread's synchronised calls still run;
// returns at once when it does not run. A thread deleted meanwhile ends the
// wait.
void waitServingEvents(QThread* thread);

// The message of a caught failure: the platform's message for its own
// exceptions, what() for others, a fixed text for anything else.
QString failureText(std::exception_ptr failure);

} // namespace ui
