#include "cover/coverpicture.h"

#include <algorithm>

#include <QPainter>

#include "platform/picture.h"

namespace lum {

namespace {

QImage sourcePixels(const CoverPicture &picture, QSize size, QString *error)
{
    if (!picture.slot.isNull()) {
        const int side = std::max(size.width(), size.height());
        QImage image = picture.slot.imageFor(QSize(side * 2, side * 2));
        if (!image.isNull() && (image.width() < size.width() || image.height() < size.height())
            && image.size() != picture.slot.size())
            image = picture.slot.imageFor(picture.slot.size());
        if (!image.isNull())
            return image;
        if (error)
            *error = QStringLiteral("the slot's picture cannot be decoded any more");
        return picture.slot.screenImage();
    }
    if (!picture.path.isEmpty()) {
        // A box twice the target's longer side still covers the target for pictures up to
        // 2:1 and keeps a huge file from being decoded at full size for a small label.
        const int side = std::max(size.width(), size.height());
        const QSize box(side * 2, side * 2);
        PictureResult r = readPicture(picture.path, box);
        if (r.ok() && (r.image.width() < size.width() || r.image.height() < size.height())
            && r.image.size() != r.originalSize)
            r = readPicture(picture.path);
        if (r.ok())
            return r.image;
        if (error)
            *error = r.detail;
    }
    return picture.image;
}

} // namespace

QImage stretchedPicture(const CoverPicture &picture, QSize size, QString *error)
{
    if (size.isEmpty())
        return {};
    QImage source = sourcePixels(picture, size, error);
    if (source.isNull())
        return {};
    if (source.hasAlphaChannel()) {
        QImage flat(source.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, source);
        p.end();
        source = std::move(flat);
    } else if (source.format() != QImage::Format_RGB32) {
        source = source.convertToFormat(QImage::Format_RGB32);
    }
    if (source.size() == size)
        return source;
    QImage out = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (out.isNull() && error)
        *error = QStringLiteral("out of memory scaling to %1 x %2").arg(size.width()).arg(size.height());
    return out.format() == QImage::Format_RGB32 ? out : out.convertToFormat(QImage::Format_RGB32);
}

} // namespace lum
