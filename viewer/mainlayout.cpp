#include "viewer/mainlayout.h"

#include <algorithm>

#include "platform/screen.h"
#include "viewer/titlebar.h"

namespace lum {

namespace {

constexpr int kSeparatorLineHeight = 2;

} // namespace

int headerHeight(bool detailsVisible)
{
    int h = kTitleBarHeight + 2 * kToolButtonHeight;
    if (detailsVisible)
        h += kSeparatorLineHeight + kDetailsHeight;
    return h + 2 * kHeaderBevelWidth;
}

HeaderLayout headerLayout(const HeaderLayoutInput &in)
{
    HeaderLayout l;
    const int w = in.window.width();
    const int top = headerHeight(in.detailsVisible);
    const int inner = w - 2 * kHeaderBevelWidth;
    l.frame = QRect(0, 0, w, top);
    l.picture = QRect(0, top, w, std::max(0, in.window.height() - top));
    l.titleBar = QRect(kHeaderBevelWidth, kHeaderBevelWidth, inner, kTitleBarHeight);
    l.toolbar = QRect(kHeaderBevelWidth, kHeaderBevelWidth + kTitleBarHeight, inner, 2 * kToolButtonHeight);
    const int detailsTop = kHeaderBevelWidth + kTitleBarHeight + 2 * kToolButtonHeight;
    l.separatorLine = QRect(kHeaderBevelWidth, detailsTop, inner, kSeparatorLineHeight);
    l.details = QRect(kHeaderBevelWidth, detailsTop + kSeparatorLineHeight, inner, kDetailsHeight);

    const int y = (kTitleBarHeight - kTitleButtonSize) / 2;
    int x = inner - 2 - kTitleButtonSize;
    l.close = QRect(x, y, kTitleButtonSize, kTitleButtonSize);
    x -= kTitleButtonSize + 2;
    l.programInfo = QRect(x, y, kTitleButtonSize, kTitleButtonSize);
    x -= kTitleButtonSize + 2;
    l.clock = QRect(x, y, kTitleButtonSize, kTitleButtonSize);
    const int clockRight = x - scaledGap(5, in.factor);
    l.clockText = QRect(clockRight - in.clockWidth, 0, in.clockWidth, kTitleBarHeight);
    l.title = QRect(0, 0, std::max(0, clockRight - in.clockWidth), kTitleBarHeight);

    const int h = kDetailsHeight;
    const int iconW = h;
    const int rest = std::max(0, inner - iconW);
    // The designed shares, unless a field would cut its text (a narrow screen): then it gets
    // what it needs and the file name, whose length nothing bounds, gives the room.
    const int statusW = std::max(rest * 20 / 100, in.statusFieldMinimum);
    const int sizeW = std::max(rest * 27 / 100, in.sizeFieldMinimum);
    const int positionShare = rest - rest * 20 / 100 - rest * 35 / 100 - rest * 27 / 100;
    const int positionW = std::max(positionShare, in.positionFieldMinimum);
    const int nameW = std::max(0, rest - statusW - sizeW - positionW);
    int dx = 0;
    l.statusIcon = QRect(dx, 0, iconW, h);
    dx += iconW;
    l.status = QRect(dx, 0, statusW, h);
    dx += statusW;
    l.fileName = QRect(dx, 0, nameW, h);
    dx += nameW;
    l.size = QRect(dx, 0, sizeW, h);
    dx += sizeW;
    l.position = QRect(dx, 0, std::max(positionW, inner - dx), h);
    return l;
}

QList<QRect> toolbarRow(const QList<ToolbarItem> &items, int y)
{
    QList<QRect> out;
    int x = 0;
    for (const ToolbarItem &item : items) {
        if (item.hidden) {
            out.append(QRect());
        } else if (item.separator) {
            out.append(QRect(x + 2, y + 4, kToolSeparatorWidth - 4, kToolButtonHeight - 8));
            x += kToolSeparatorWidth;
        } else {
            out.append(QRect(x, y, item.width, kToolButtonHeight));
            x += item.width;
        }
    }
    return out;
}

} // namespace lum
