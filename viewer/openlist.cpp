#include "viewer/openlist.h"

#include <algorithm>

#include "platform/screen.h"

namespace lum {

FolderListOptions openListOptions(bool pictureSeries)
{
    FolderListOptions options;
    options.order = FolderOrder::Paging;
    options.look = FolderLook::Classic;
    options.folders = false;
    options.emptyFiles = !pictureSeries;
    options.watching = false;
    options.thumbnailsOfAnyName = true;
    return options;
}

QString openStatusText(int count, const QString &seriesName)
{
    QString files;
    if (count <= 0)
        files = QStringLiteral("Keine Dateien");
    else if (count == 1)
        files = QStringLiteral("1 Datei");
    else
        files = QString::number(count) + QLatin1Char(' ') + QStringLiteral("Dateien");
    return files + QLatin1Char(' ') + QStringLiteral("in der Serie \"%1\"").arg(seriesName);
}

QList<int> openDetailsColumnWidths(int listWidth)
{
    const int a = std::max(0, (listWidth - 30) / 10);
    return {4 * a, 2 * a, 2 * a, 2 * a};
}

OpenLayout openDialogLayout(const OpenLayoutInput &in)
{
    const auto g = [&](int n) { return scaledGap(n, in.factor); };
    const int w = in.size.width();
    const int h = in.size.height();
    OpenLayout out;

    const int rowTop = in.top + g(8);
    out.label = QRect(g(11), rowTop, in.labelWidth, in.rowHeight);
    const int boxLeft = out.label.right() + 1 + g(6);
    out.viewPanel = QRect(w - g(11) - in.viewPanel.width(), rowTop, in.viewPanel.width(), in.viewPanel.height());
    out.box = QRect(boxLeft, rowTop, std::max(0, w - g(21) - boxLeft - in.viewPanel.width()), in.rowHeight);

    const int buttonTop = h - g(6) - in.button.height();
    out.closeButton = QRect(w - g(11) - in.button.width(), buttonTop, in.button.width(), in.button.height());
    out.openButton = QRect(out.closeButton.left() - in.button.width(), buttonTop, in.button.width(), in.button.height());

    const int statusTop = buttonTop - g(5) - in.statusHeight;
    out.status = QRect(g(11), statusTop, std::max(0, w - g(22)), in.statusHeight);

    const int listTop = std::max(out.box.bottom(), out.viewPanel.bottom()) + 1 + g(8);
    const int listBottom = statusTop - g(3);  // exclusive
    out.list = QRect(g(11), listTop, std::max(0, w - g(22)), std::max(0, listBottom - listTop));
    return out;
}

} // namespace lum
