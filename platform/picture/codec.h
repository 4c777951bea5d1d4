#pragma once

// Internal interface between the picture reader's dispatcher and the single decoders.
// Each decoder offers a probe (cheap, bounds-checked, validates header fields, never
// allocates pixel memory) and a decode function.

#include <atomic>

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

#include "platform/picture.h"

namespace lum::pic {

// The rest of a file after the head a reader was given, for readers that take the file as
// it comes instead of all at once.
struct Stream {
    virtual ~Stream() = default;
    // The next piece, valid until the next call; empty at the end of the file and when reading
    // failed (error and detail then say why).
    virtual QByteArrayView next() = 0;
    PictureError error = PictureError::None;
    QString detail;
};

struct Input {
    QByteArrayView data;  // the whole file, or its head when rest is given
    QString path;         // the file's path, empty when read from memory (companion files)
    QSize fitInto;        // invalid: deliver full size
    // Set from another thread when the caller no longer wants the picture; long work
    // (a Ghostscript run, row loops of large pictures) looks at it and gives up.
    const std::atomic<bool> *cancel = nullptr;
    // Only for readers that take the file as it comes (JPEG); the others always get it whole.
    Stream *rest = nullptr;

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

// ---- helpers shared by all decoders (imageutil.cpp) ----

// Failure of the given kind.
PictureResult failure(PictureError error, PictureFormat format, const QString &detail);
// Checks width and height against the limits; false means TooLarge (or Damaged for <= 0).
bool dimensionsAcceptable(qint64 width, qint64 height, PictureError *why = nullptr);
// Allocates an image after the limit check; a null image when it cannot.
QImage allocateImage(qint64 width, qint64 height, QImage::Format format);
// Wraps a decoded full-size picture: converts to RGB32 / ARGB32 and fits it when asked.
PictureResult finish(QImage image, PictureFormat format, QSize fitInto);
// Area (box) filter down-scaling to exactly target (target not larger than source).
QImage boxScale(const QImage &source, QSize target);

// ---- decoders (one file each) ----
#define LUM_DECLARE_CODEC(Name)                 \
    bool probe##Name(QByteArrayView head);      \
    PictureResult decode##Name(const Input &in);

LUM_DECLARE_CODEC(Jpeg)
LUM_DECLARE_CODEC(Png)
LUM_DECLARE_CODEC(Tiff)
LUM_DECLARE_CODEC(Gif)
LUM_DECLARE_CODEC(WebP)
LUM_DECLARE_CODEC(Bmp)
LUM_DECLARE_CODEC(Ico)
LUM_DECLARE_CODEC(Tga)
LUM_DECLARE_CODEC(Pcx)
LUM_DECLARE_CODEC(Psd)
LUM_DECLARE_CODEC(Psp)
LUM_DECLARE_CODEC(Sgi)
LUM_DECLARE_CODEC(Pnm)
LUM_DECLARE_CODEC(Rla)
LUM_DECLARE_CODEC(Cut)
LUM_DECLARE_CODEC(Pcd)
LUM_DECLARE_CODEC(Cel)
LUM_DECLARE_CODEC(Eps)
LUM_DECLARE_CODEC(Wmf)
LUM_DECLARE_CODEC(Emf)

#undef LUM_DECLARE_CODEC

// A DIB file without BITMAPFILEHEADER (info header first); only trusted by extension.
bool probeHeaderlessDib(QByteArrayView head);

// probeIco on the head of a file of fileSize bytes: entries beyond the head are only checked
// to lie inside the file.
bool probeIcoHead(QByteArrayView head, qint64 fileSize);

} // namespace lum::pic
