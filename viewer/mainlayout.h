#pragma once

// Where the main window's header puts its parts, free of any window: the frame with title
// bar, toolbar and details bar, and the picture area below it. Sizes are the designed
// pixels; only the gap before the clock scales with the screen factor.

#include <QList>
#include <QRect>

namespace lum {

constexpr int kToolButtonWidth = 68;
constexpr int kToolButtonHeight = 44;
constexpr int kDropDownExtra = 14;   // the arrow part of a drop-down button
constexpr int kToolSeparatorWidth = 8;
constexpr int kHeaderBevelWidth = 1;
constexpr int kDetailsHeight = 22;
constexpr int kTitleButtonSize = 16;

// Title bar + two toolbar rows (+ separator line + details bar) + the bevel at both edges.
int headerHeight(bool detailsVisible);

struct HeaderLayoutInput {
    QSize window;
    bool detailsVisible = false;
    double factor = 1.0;
    int clockWidth = 0;  // the clock text as it is wide now
    // What the status field, the size field (with the fit indicator) and the position field
    // need for their widest texts; they get at least that, and the file name the rest.
    int statusFieldMinimum = 0;
    int sizeFieldMinimum = 0;
    int positionFieldMinimum = 0;
};

struct HeaderLayout {
    // In window coordinates.
    QRect frame, picture;
    // In frame coordinates.
    QRect titleBar, toolbar, separatorLine, details;
    // In title bar coordinates, right to left.
    QRect close, programInfo, clock, clockText, title;
    // In details bar coordinates, left to right.
    QRect statusIcon, status, fileName, size, position;
};
HeaderLayout headerLayout(const HeaderLayoutInput &in);

// One toolbar row from the left: buttons at their width, separators kToolSeparatorWidth
// wide (the line inset within), hidden items take no room and get an empty rectangle.
struct ToolbarItem {
    int width = 0;
    bool separator = false;
    bool hidden = false;
};
QList<QRect> toolbarRow(const QList<ToolbarItem> &items, int y);

} // namespace lum
