#include "cover/workerjob.h"

#include <memory>

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace lum {

namespace {

// Short work ends unseen; longer work gets its progress window.
constexpr int kProgressAfterMs = 400;
constexpr int kProgressPollMs = 50;

} // namespace

bool runWorkerJob(QWidget *parent, WorkerJob job)
{
    // The count lives as long as the worker may: a cancelled job still writes to it.
    auto done = std::make_shared<std::atomic<int>>(0);
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([work = std::move(job.work), done] { work(*done); }));

    // First only painting goes on; a click now would act on what the job is changing.
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, &loop, &QEventLoop::quit);
    later.start(kProgressAfterMs);
    if (!watcher.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (watcher.isFinished())
        return true;

    // Then the progress window, modal, so that the user can reach nothing but it.
    QProgressDialog progress(parent);
    progress.setWindowTitle(QStringLiteral("Etuidruck"));
    progress.setLabelText(job.label);
    const bool offersCancel = job.cancellable || job.stop;
    if (offersCancel)
        progress.setCancelButtonText(QStringLiteral("Abbrechen"));
    else
        progress.setCancelButton(nullptr);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    progress.setRange(0, job.steps);
    progress.setValue(0);
    if (job.cancellable) {
        QObject::connect(&progress, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    } else if (job.stop) {
        // The progress window hides itself at its cancel; it comes back saying what happens
        // until the job has stopped.
        QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] {
            *job.stop = true;
            if (!job.stoppingLabel.isEmpty())
                progress.setLabelText(job.stoppingLabel);
            progress.setCancelButton(nullptr);
            progress.show();
        }, Qt::QueuedConnection);
    }
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &progress, [&] {
        if (job.steps > 0)
            progress.setValue(std::min(done->load(), job.steps));
    });
    poll.start(kProgressPollMs);
    progress.show();
    if (!watcher.isFinished())
        loop.exec(offersCancel ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when the program is asked to quit: a job on the caller's objects
    // must be over before they go.
    if (!job.cancellable)
        watcher.waitForFinished();
    return watcher.isFinished();
}

} // namespace lum
