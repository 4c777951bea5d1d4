#include "platform/screen.h"

#include <cmath>

#include <QAbstractEventDispatcher>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace lum {

namespace {

QScreen *primary()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                          : nullptr;
}

// One override cursor at most, however often a busy cursor is asked for before the
// application gets idle; the idle pass removes it, so nothing can be left behind.
bool g_busyCursorSet = false;
QMetaObject::Connection g_idleConnection;

void endBusyCursor()
{
    QObject::disconnect(g_idleConnection);
    g_idleConnection = {};
    if (g_busyCursorSet) {
        g_busyCursorSet = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

} // namespace

QSize screenSize()
{
    QScreen *screen = primary();
    return screen ? screen->size() : QSize();
}

double screenPixelsPerInch()
{
    QScreen *screen = primary();
    const double ppi = screen ? screen->logicalDotsPerInch() : 0.0;
    return ppi > 0 ? ppi : 96.0;
}

double screenFactorFor(double pixelsPerInch)
{
    return pixelsPerInch > 0 ? pixelsPerInch / 96.0 : 1.0;
}

double defaultScreenFactor()
{
    return screenFactorFor(screenPixelsPerInch());
}

int scaledGap(int n, double factor)
{
    return int(std::trunc(n * factor));
}

bool screenLargeEnough(QSize screen)
{
    return screen.width() >= kMinimumScreen.width() && screen.height() >= kMinimumScreen.height();
}

void setBusyCursor(BusyKind kind)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    const QCursor cursor(kind == BusyKind::Hourglass ? Qt::WaitCursor : Qt::BusyCursor);
    if (g_busyCursorSet) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        g_busyCursorSet = true;
    }
    // aboutToBlock rather than a zero timer: a long step that lets the window repaint with
    // processEvents() does not block, so its cursor survives until the work is really done.
    if (!g_idleConnection) {
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(app->thread()))
            g_idleConnection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, app,
                                                &endBusyCursor, Qt::DirectConnection);
    }
}

bool busyCursorActive()
{
    return g_busyCursorSet;
}

} // namespace lum
