#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include <QString>

class QWidget;

namespace lum {

// Calls then once, on the event loop, after the first paint of widget has been handed to the
// window system: for work the user does not see, which should not delay the first picture.
void afterFirstPaint(QWidget *widget, std::function<void()> then);

// What the viewer does once its first picture is on screen, on a worker at idle priority so
// that it never slows the start or a key: reads Qt's German texts (installed on the main
// thread), and, when the viewer runs from a medium that can be taken out, moves everything it
// still needs from there (its code, its libraries, the plugins it loads later) into memory,
// so that taking the medium out leaves a viewer that still works and ends cleanly.
class AfterStart {
public:
    // Starts when pictureArea has first been painted (at once without one). The medium
    // counts as removable when the program folder lies on a disc, a stick, a network share or
    // a file system of unknown kind.
    AfterStart(QWidget *pictureArea, QString programFolder);
    // Stops between two steps and waits for the worker.
    ~AfterStart();
    AfterStart(const AfterStart &) = delete;
    AfterStart &operator=(const AfterStart &) = delete;

private:
    void start();
    void run();

    QString m_folder;
    std::atomic_bool m_stop{false};
    std::thread m_thread;
};

} // namespace lum
