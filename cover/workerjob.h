#pragma once

#include <atomic>
#include <functional>

#include <QString>

class QWidget;

namespace lum {

// Long work of the cover designer (reading pictures, printing) off the window thread.
struct WorkerJob {
    QString label;            // what the progress window says
    int steps = 0;            // 0: no count, the progress window only shows that it works
    bool cancellable = false;
    // Runs on a worker thread. A cancellable job owns what it works on (captured by value):
    // after a cancel it is left to finish on its own and whatever it makes is dropped; one
    // that cannot be cancelled always ends before runWorkerJob returns and may use the
    // caller's objects. done counts the steps finished so far.
    std::function<void(std::atomic<int> &done)> work;
    // A job that cannot be left to itself may still be asked to stop: with stop given, its
    // "Abbrechen" sets it, the progress window then says stopping and waits for the job.
    std::atomic<bool> *stop = nullptr;
    QString stoppingLabel;
};

// Runs the job and waits for it. The window goes on painting meanwhile; what the user
// does waits until the job ends. After 400 ms a modal progress window appears (with
// "Abbrechen" when the job is cancellable or can be stopped). Returns whether the job has
// ended: false when the user cancelled it (or the program quits meanwhile) and it is still
// at work.
bool runWorkerJob(QWidget *parent, WorkerJob job);

} // namespace lum
