#include "Worker.h"

#include "PlatformErrors.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <memory>

namespace ui {

Worker::Worker(QObject* parent)
    : QThread(parent)
{
}

Worker::~Worker() = default;

void Worker::Synchronize(const std::function<void()>& call)
{
    if (QThread::currentThread() == thread()) {
        call();
        return;
    }
    // A failure must not cross the event loop: it is carried back and
    // raised on the worker.
    struct Handover {
        std::mutex mutex;
        std::condition_variable ran;
        bool done = false;
        std::exception_ptr raised;
    };
    const auto handover = std::make_shared<Handover>();
    const bool invoked = QMetaObject::invokeMethod(
        this,
        [&call, handover] {
            std::exception_ptr raised;
            try {
                call();
            } catch (...) {
                raised = std::current_exception();
            }
            {
                std::lock_guard lock(handover->mutex);
                handover->raised = raised;
                handover->done = true;
            }
            handover->ran.notify_one();
        },
        Qt::QueuedConnection);
    if (!invoked)
        throw platform::PlainException(QStringLiteral("Worker.Synchronize: the call could not be delivered"));
    std::unique_lock lock(handover->mutex);
    while (!handover->ran.wait_for(lock, std::chrono::milliseconds(20), [&] { return handover->done; })) {
        // An event loop run inside the delivery of a posted event (a window
        // closed by a queued call waiting for this worker) is handed the
        // events posted before that delivery began only once something new
        // is posted or woken: wake it, or both would wait for each other.
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
            dispatcher->wakeUp();
    }
    if (handover->raised)
        std::rethrow_exception(handover->raised);
}

void Worker::Queue(std::function<void()> call)
{
    if (QThread::currentThread() == thread()) {
        call();
        return;
    }
    const bool invoked = QMetaObject::invokeMethod(
        this,
        [call = std::move(call)] {
            try {
                call();
            } catch (...) {
                qWarning("Worker.Queue: a queued call failed: %s",
                         qUtf8Printable(failureText(std::current_exception())));
            }
        },
        Qt::QueuedConnection);
    if (!invoked)
        throw platform::PlainException(QStringLiteral("Worker.Queue: the call could not be delivered"));
}

std::exception_ptr Worker::failure() const
{
    std::lock_guard lock(mutex_);
    return failure_;
}

QString Worker::failureMessage() const
{
    const std::exception_ptr f = failure();
    return f ? failureText(f) : QString();
}

void Worker::HandleException(std::exception_ptr /*failure*/)
{
}

void Worker::run()
{
    {
        std::lock_guard lock(mutex_);
        failure_ = nullptr;
    }
    try {
        Execute();
    } catch (...) {
        const std::exception_ptr f = std::current_exception();
        {
            std::lock_guard lock(mutex_);
            failure_ = f;
        }
        try {
            HandleException(f);
        } catch (...) {
            qWarning("Worker: reporting a failure failed: %s",
                     qUtf8Printable(failureText(std::current_exception())));
        }
    }
}

QString failureText(std::exception_ptr failure)
{
    if (!failure)
        return QString();
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return platform::exceptionMessage(e);
    } catch (...) {
        return QStringLiteral("Neznáma chyba");
    }
}

void waitServingEvents(QThread* thread)
{
    const QPointer<QThread> guarded(thread);
    if (!guarded || !guarded->isRunning())
        return;
    // An event loop, not QThread::wait(): the worker's synchronised calls
    // are events of this thread. The poll covers an end that came between
    // the check above and the connection.
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&guarded, &loop] {
        if (!guarded || guarded->isFinished())
            loop.quit();
    });
    QObject::connect(guarded, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    poll.start();
    if (guarded->isRunning())
        loop.exec();
    if (guarded)
        guarded->wait();
}

} // namespace ui
