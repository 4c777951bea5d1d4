#pragma once

#include <QSize>

namespace lum {

// Size of the primary screen in device-independent pixels (what a Windows program sees
// as the screen size) and its pixels per inch.
QSize screenSize();
double screenPixelsPerInch();

// Designed sizes are at 96 pixels per inch: the screen factor is pixels per inch / 96 (1 for
// an unknown value), and every layout gap of n designed pixels is trunc(n * factor).
double screenFactorFor(double pixelsPerInch);
// The factor of the primary screen.
double defaultScreenFactor();
int scaledGap(int n, double factor);

// The smallest screen the programs accept.
constexpr QSize kMinimumScreen{800, 600};
bool screenLargeEnough(QSize screen);

enum class BusyKind { Hourglass, ArrowHourglass };
// Sets the busy cursor until the application is idle again (the next pass of the event
// loop with nothing to do); every busy cursor ends there.
void setBusyCursor(BusyKind kind = BusyKind::Hourglass);
// True while a busy cursor set here waits for the idle pass.
bool busyCursorActive();

} // namespace lum
