#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "cover/coverslots.h"

namespace lum {

// A picture as printing needs it: decoded again at full quality for the size it is printed
// at, so the printer gets every pixel the file has and not the screen-sized copy a slot shows.
struct CoverPicture {
    SlotPicture slot;  // a slot's picture (it keeps its file's bytes for full quality)
    QString path;      // or a file read afresh (the command line)
    QImage image;      // or a picture without file; also the fallback when a file fails

    bool isNull() const { return slot.isNull() && path.isEmpty() && image.isNull(); }
};

// The picture stretched to exactly size (proportions not kept, as a slot shows it), with an
// area filter when shrinking, opaque on white where the picture is transparent, RGB32.
// Reads the file at a reduced scale where the format allows and size is far smaller.
// A null image when there is nothing to draw or the pixels cannot be had (error, when
// given, receives a developer-oriented reason).
// part, when given, is the piece of the stretched picture wanted (in its pixels): only that
// piece is made, so a label far larger than the paper costs no more than the paper.
QImage stretchedPicture(const CoverPicture &picture, QSize size, QString *error = nullptr, QRect part = {});

} // namespace lum
