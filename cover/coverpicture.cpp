#include "cover/coverpicture.h"

#include <algorithm>

#include <QPainter>

#include "platform/picture.h"

namespace lum {

namespace {

// A box twice the target's longer side still covers the target for pictures up to 2:1 and
// keeps a huge file from being decoded at full size for a small label; beyond any picture's
// size it asks for the whole picture.
QSize decodeBox(QSize size)
{
    const qint64 side = std::min<qint64>(2 * qint64(std::max(size.width(), size.height())), 1 << 20);
    return QSize(int(side), int(side));
}

QImage sourcePixels(const CoverPicture &picture, QSize size, QString *error)
{
    if (!picture.slot.isNull()) {
        QImage image = picture.slot.imageFor(decodeBox(size));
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
        PictureResult r = readPicture(picture.path, decodeBox(size));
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

QImage stretchedPicture(const CoverPicture &picture, QSize size, QString *error, QRect part)
{
    if (size.isEmpty())
        return {};
    const QRect whole(QPoint(0, 0), size);
    part = part.isNull() ? whole : part & whole;
    if (part.isEmpty())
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
    if (part != whole) {
        // Shrunk with the area filter as far as the label shrinks the picture, then only the
        // piece wanted is painted, enlarging smoothly.
        const QSize shrunk = source.size().boundedTo(size);
        if (shrunk != source.size())
            source = source.scaled(shrunk, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QImage out(part.size(), QImage::Format_RGB32);
        if (out.isNull() || source.isNull()) {
            if (error)
                *error = QStringLiteral("out of memory for a piece of %1 x %2").arg(part.width()).arg(part.height());
            return {};
        }
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(-part.x(), -part.y(), size.width(), size.height()), source);
        return out;
    }
    if (source.size() == size)
        return source;
    QImage out = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (out.isNull() && error)
        *error = QStringLiteral("out of memory scaling to %1 x %2").arg(size.width()).arg(size.height());
    return out.format() == QImage::Format_RGB32 ? out : out.convertToFormat(QImage::Format_RGB32);
}

} // namespace lum
