#pragma once

// The grey title bar that every window of the viewer carries instead of the system's.

#include <QColor>
#include <QList>

class QLabel;
class QWidget;

namespace lum {

constexpr int kTitleBarHeight = 20;
constexpr QColor kTitleBarActive{80, 80, 80};
constexpr QColor kTitleBarInactive{128, 128, 128};

// White text on the active or inactive grey; the labels' text bold while active.
void paintTitleBar(QWidget *bar, const QList<QLabel *> &labels, bool active,
                   const QColor &activeColour = kTitleBarActive, const QColor &inactiveColour = kTitleBarInactive);

} // namespace lum
