/*
 * Supplies the creator's icons. creatorImage and severityImage each pick a pair of theme name and
 * fallback and leave the lookup to themedIcon, while helpSign paints its picture itself.
 */
#include "creator/creatorimages.h"

#include <QApplication>
#include <QPainter>

namespace lum {

QIcon creatorImage(CreatorImage image)
{
    struct Choice {
        const char *theme;
        QStyle::StandardPixmap fallback;
    };
    // Also the result for a value outside the enum, which no case below catches.
    Choice c{"folder", QStyle::SP_DirIcon};
    switch (image) {
    case CreatorImage::Project:
        c = {"folder", QStyle::SP_DirIcon};
        break;
    case CreatorImage::ImageSeries:
        c = {"folder-pictures", QStyle::SP_DirOpenIcon};
        break;
    case CreatorImage::OtherSeries:
        c = {"folder-documents", QStyle::SP_FileIcon};
        break;
    case CreatorImage::Presentation:
        c = {"preferences-desktop-display", QStyle::SP_DesktopIcon};
        break;
    case CreatorImage::Internet:
        c = {"applications-internet", QStyle::SP_DriveNetIcon};
        break;
    case CreatorImage::Header:
        c = {"media-optical", QStyle::SP_DriveCDIcon};
        break;
    }
    return themedIcon(c.theme, c.fallback);
}

QIcon themedIcon(const char *name, QStyle::StandardPixmap fallback)
{
    const QIcon themed = QIcon::fromTheme(QLatin1String(name));
    // The style's icon stands in where the theme has none of that name, so a desktop without an
    // icon theme still gets pictures.
    return themed.isNull() ? QApplication::style()->standardIcon(fallback) : themed;
}

QPixmap helpSign(bool active)
{
    const int size = 16;
    const qreal ratio = qApp->devicePixelRatio();
    // At a ratio of 2 the pixmap has 32 x 32 pixels, yet the painting below stays in 16 x 16
    // units, because the ratio is set before the painter starts.
    QPixmap pm(QSize(size, size) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(active ? QColor(40, 100, 200) : QColor(160, 160, 160));
    // Runs from 0.5 to 15.5, which leaves room for the smoothed edge.
    p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("i"));
    return pm;
}

QIcon severityImage(int severity)
{
    struct Choice {
        const char *theme;
        QStyle::StandardPixmap fallback;
    };
    static const Choice choices[] = {{"dialog-information", QStyle::SP_MessageBoxInformation},
                                     {"dialog-warning", QStyle::SP_MessageBoxWarning},
                                     {"dialog-error", QStyle::SP_MessageBoxCritical}};
    // Out of range values take the nearest end: -1 shows information, 5 shows error.
    const Choice &c = choices[std::clamp(severity, 0, 2)];
    return themedIcon(c.theme, c.fallback);
}

} // namespace lum
