#pragma once

// What a program can learn and prepare before its application object exists, so that the
// slow parts of a start (connecting to the window system, reading the font configuration,
// decoding the first picture) run side by side instead of one after the other.
// Everything here is safe to call from any thread and only ever costs speed when it fails.

#include <QSize>
#include <QString>

namespace lum {

// Qt takes the first thread that touches any of its objects (a QFile, a timer, ...) for the
// program's main thread, and an application object made on another thread then gets no
// keyboard. Called on the main thread before any worker that may touch Qt starts, it makes the
// order in which the threads get going irrelevant.
void claimMainThreadForQt();

// The running program file, with symbolic links resolved; empty when the system does not
// tell. Unlike QCoreApplication::applicationFilePath() this is right also when the program
// was started through the dynamic loader ("/lib64/ld-linux-x86-64.so.2 ./Lumerando", the
// way to start it from a file system that gives no run bit), where /proc/self/exe names the
// loader. It is the file that holds this code, so it must be linked into the program itself,
// as every library of the suite is.
QString programFile();
// The folder of programFile(), without a trailing '/'; empty when unknown.
QString programFolder();

// The size of the default screen in pixels as the X server announces it when a client
// connects: empty when there is no X display to ask, another window system is chosen, or
// the client library is not loaded. On a system with several monitors this is the whole
// desktop, not the primary screen: callers use it as a guess and check it against the real
// screen later.
// The connection stays open until the object goes: an X server whose last client leaves
// resets itself, and a program that is the only client would then wait for that reset
// when its application object connects. Destroy it once the application object exists.
class EarlyScreen {
public:
    EarlyScreen();
    ~EarlyScreen();
    EarlyScreen(const EarlyScreen &) = delete;
    EarlyScreen &operator=(const EarlyScreen &) = delete;

    QSize size() const { return m_size; }

private:
    void *m_library = nullptr;
    void *m_connection = nullptr;
    void (*m_disconnect)(void *) = nullptr;
    QSize m_size;
};

// Reads the system's font configuration now, so that the GUI thread finds it loaded when it
// lays out its first text. Does nothing when the font configuration library is not loaded.
void warmUpFontConfiguration();

} // namespace lum
