#pragma once

#include <thread>

class QWidget;

namespace lum {

// The first paint of a large window touches every page of its screen-sized pixel buffer for
// the first time, and the system then has to provide each page while the window waits.
// This makes the buffer now, at the window's current size (the window gets its native
// window for that), and has a worker provide its pages, while the caller goes on with
// whatever comes before the window is shown. The pages' contents are not touched, so the
// first paint may start at any time. Does nothing for windows whose buffer the window
// system keeps.
class BackingStoreWarmUp {
public:
    explicit BackingStoreWarmUp(QWidget *window);
    // Waits for the worker.
    ~BackingStoreWarmUp();
    BackingStoreWarmUp(const BackingStoreWarmUp &) = delete;
    BackingStoreWarmUp &operator=(const BackingStoreWarmUp &) = delete;

private:
    std::thread m_thread;
};

} // namespace lum
