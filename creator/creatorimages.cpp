#include "creator/creatorimages.h"

#include <QApplication>

namespace lum {

QIcon creatorImage(CreatorImage image)
{
    struct Choice {
        const char *theme;
        QStyle::StandardPixmap fallback;
    };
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
    return themed.isNull() ? QApplication::style()->standardIcon(fallback) : themed;
}

} // namespace lum
