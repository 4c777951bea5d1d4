#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace lum {

// A slot's picture as printing needs it. A picture loaded from a file is read again from
// that file at full quality, so the printer gets every pixel the file has and not the
// screen-sized copy a slot may hold; a pasted picture has no file and prints from image.
struct CoverPicture {
    QString path;   // the file the slot's picture came from; empty for a pasted picture
    QImage image;   // what the slot holds; used when there is no file or it cannot be read

    bool isNull() const { return path.isEmpty() && image.isNull(); }
};

// The picture stretched to exactly size (proportions not kept, as a slot shows it), with an
// area filter when shrinking, opaque on white where the picture is transparent, RGB32.
// Reads the file at a reduced scale where the format allows and size is far smaller.
// A null image when there is nothing to draw or the pixels cannot be had (error, when
// given, receives a developer-oriented reason).
QImage stretchedPicture(const CoverPicture &picture, QSize size, QString *error = nullptr);

} // namespace lum
