#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProgressDialog.h"
#include "Worker.h"
#include "WaitLimit.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

using namespace ui;

namespace {

// A worker whose job is given by the test.
class JobWorker : public Worker {
public:
    std::function<void(JobWorker&)> job;
    std::atomic<int> runs{0};
    std::atomic<bool> handledOnWorkerThread{false};
    QString handledMessage; // written on the worker, read after it ended

protected:
    void Execute() override
    {
        ++runs;
        if (job)
            job(*this);
    }
    void HandleException(std::exception_ptr failure) override
    {
        handledOnWorkerThread = QThread::currentThread() == this;
        handledMessage = failureText(failure);
    }
};

JobWorker* attachWorker(ProgressDialog& dialog, std::function<void(JobWorker&)> job)
{
    auto* w = new JobWorker;
    w->job = std::move(job);
    dialog.setWorker(w);
    return w;
}

} // namespace

TEST(ProgressDialog, SynchronisedCallsRunOnTheMainThreadInOrderWhileTheWorkerWaits)
{
    ScriptedMessages scripted;
    ProgressDialog dialog;
    QList<int> steps;         // written by the synchronised calls only
    std::atomic<bool> allOnMainThread{true};
    std::atomic<bool> workerSawEachStep{true};
    QThread* const mainThread = QThread::currentThread();

    attachWorker(dialog, [&](JobWorker& w) {
        for (int i = 0; i < 5; ++i) {
            w.Synchronize([&, i] {
                if (QThread::currentThread() != mainThread)
                    allOnMainThread = false;
                steps.append(i);
            });
            // The call has run by the time Synchronize returns.
            if (steps.size() != i + 1)
                workerSawEachStep = false;
        }
        w.Synchronize([&] { dialog.done(QDialog::Accepted); });
    });
    dialog.startWorker();

    EXPECT_EQ(dialog.execModal(QStringLiteral("TestProgress"), QStringLiteral("práca")), QDialog::Accepted);
    EXPECT_FALSE(dialog.workerRunning());
    EXPECT_EQ(steps, (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(allOnMainThread);
    EXPECT_TRUE(workerSawEachStep);
    const QList<ShownMessage> shown = scripted.shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, QStringLiteral("TestProgress"));
    EXPECT_EQ(shown[0].text, QStringLiteral("práca"));
}

// A queued call on the main thread (a window closed by a queued signal)
// waits for a worker whose synchronised call was posted before that call's
// delivery began: the wait still serves it. A watchdog posts an event after
// ten seconds, which would free a deadlocked wait; it must not be needed.
TEST(ProgressDialog, AWaitInsideAQueuedCallServesASynchronisedCallPostedBeforeIt)
{
    QObject receiver;
    auto* worker = new JobWorker;
    worker->setParent(&receiver);
    std::atomic<bool> synchronising{false};
    bool served = false;
    worker->job = [&](JobWorker& w) {
        synchronising = true;
        w.Synchronize([&] { served = true; });
    };
    bool waited = false;
    QMetaObject::invokeMethod(
        &receiver,
        [&] {
            waitServingEvents(worker);
            waited = true;
        },
        Qt::QueuedConnection);
    worker->start();
    while (!synchronising)
        QThread::msleep(1);
    QThread::msleep(50); // the worker's call is posted meanwhile, after the queued one

    std::atomic<bool> watchdogFired{false};
    std::atomic<bool> stopWatchdog{false};
    std::unique_ptr<QThread> watchdog(QThread::create([&] {
        for (int i = 0; i < testsupport::kWaitLimitMs && !stopWatchdog; ++i)
            QThread::msleep(1);
        if (!stopWatchdog) {
            watchdogFired = true;
            QMetaObject::invokeMethod(&receiver, [] {}, Qt::QueuedConnection);
        }
    }));
    watchdog->start();
    while (!waited)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    stopWatchdog = true;
    watchdog->wait();

    EXPECT_TRUE(served);
    EXPECT_FALSE(watchdogFired);
    EXPECT_TRUE(worker->isFinished());
}

// A queued call does not hold the worker up; queued calls run on the main
// thread in their order, before a synchronised call made after them.
TEST(ProgressDialog, QueuedCallsRunInOrderBeforeALaterSynchronisedCallWithoutTheWorkerWaiting)
{
    ScriptedMessages scripted;
    ProgressDialog dialog;
    QList<int> steps; // written by the main thread's calls only
    std::atomic<bool> allOnMainThread{true};
    std::atomic<bool> handedBack{false};
    bool firstSawTheWorkerGoOn = false;
    QList<int> seenBySynchronize;
    QThread* const mainThread = QThread::currentThread();

    JobWorker* worker = attachWorker(dialog, [&](JobWorker& w) {
        w.Queue([&] {
            // Waits (boundedly) for the worker to have gone past its Queue.
            for (int i = 0; i < testsupport::kWaitLimitMs && !handedBack; ++i)
                QThread::msleep(1);
            firstSawTheWorkerGoOn = handedBack;
            steps.append(0);
        });
        handedBack = true;
        for (int i = 1; i < 4; ++i)
            w.Queue([&, i] {
                if (QThread::currentThread() != mainThread)
                    allOnMainThread = false;
                steps.append(i);
            });
        w.Queue([] { throw platform::PlainException(QStringLiteral("Chyba v kroku")); }); // logged, not raised
        w.Synchronize([&] { seenBySynchronize = steps; });
        w.Synchronize([&] { dialog.done(QDialog::Accepted); });
    });
    dialog.startWorker();

    EXPECT_EQ(dialog.execModal(QStringLiteral("TestProgress")), QDialog::Accepted);
    EXPECT_TRUE(firstSawTheWorkerGoOn);
    EXPECT_EQ(seenBySynchronize, (QList<int>{0, 1, 2, 3}));
    EXPECT_TRUE(allOnMainThread);
    EXPECT_TRUE(worker->failure() == nullptr);
}

TEST(ProgressDialog, AFailureOfTheJobOrOfASynchronisedCallReachesHandleExceptionOnTheWorker)
{
    const struct {
        const char* name;
        bool inCall;
    } cases[] = {{"in Execute", false}, {"in a synchronised call", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages scripted;
        ProgressDialog dialog;
        bool afterFailure = false;
        JobWorker* w = attachWorker(dialog, [&](JobWorker& self) {
            if (c.inCall)
                self.Synchronize([] { throw platform::PlainException(QStringLiteral("Chyba v kroku")); });
            else
                throw platform::PlainException(QStringLiteral("Chyba v kroku"));
            afterFailure = true;
        });
        dialog.startWorker();
        dialog.execModal(QStringLiteral("TestProgress"));

        EXPECT_FALSE(afterFailure);
        EXPECT_TRUE(w->handledOnWorkerThread);
        EXPECT_EQ(w->handledMessage, QStringLiteral("Chyba v kroku"));
        EXPECT_TRUE(w->failure() != nullptr);
        EXPECT_EQ(w->failureMessage(), QStringLiteral("Chyba v kroku"));
    }
}

TEST(ProgressDialog, AShownFormRefusesToCloseWhileTheWorkerRunsAndClosesWhenItEnds)
{
    ProgressDialog dialog;
    std::atomic<bool> release{false};
    JobWorker* w = attachWorker(dialog, [&](JobWorker&) {
        while (!release)
            QThread::msleep(1);
    });
    dialog.show(); // shown without a modal loop
    dialog.startWorker();
    dialog.startWorker(); // started once only

    dialog.reject();
    dialog.close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());

    release = true;
    dialog.waitForWorker();
    QCoreApplication::sendPostedEvents(&dialog);
    EXPECT_FALSE(dialog.isVisible()); // the job ended without closing it: the form closes itself
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(w->runs, 1);
}

TEST(ProgressDialog, FreeingTheFormWaitsForItsWorkerAndServesItsCalls)
{
    int served = 0;
    auto dialog = std::make_unique<ProgressDialog>();
    attachWorker(*dialog, [&](JobWorker& w) {
        for (int i = 0; i < 3; ++i)
            w.Synchronize([&] { ++served; });
    });
    dialog->startWorker();
    dialog.reset();
    EXPECT_EQ(served, 3);
}
