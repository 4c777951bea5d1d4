#pragma once

#include <atomic>

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace lum {

enum class PictureFormat {
    Unknown,
    // recognised by content
    Tiff, Targa, Pcx, Psd, Psp, Png, Sgi, Rla, Cut, Eps, Pcd, Cel, Pnm,
    Gif, WebP,
    // loaded by extension (but still checked by content where a signature exists)
    Bmp, Ico, Wmf, Emf, Jpeg,
};

enum class PictureError {
    None,
    NotAPicture,  // no reader recognises the file
    Unreadable,   // missing, a folder, no permission, I/O error
    Damaged,      // recognised but the data is broken or truncated
    TooLarge,     // dimensions, file size or memory beyond the limits
    Cancelled,    // the caller's cancel flag was set before the picture was complete
};

struct PictureResult {
    QImage image;          // RGB32 or ARGB32 (premultiplied not used); null on failure
    QSize originalSize;    // size of the picture in the file (after EXIF orientation)
    PictureFormat format = PictureFormat::Unknown;
    PictureError error = PictureError::None;
    QString detail;        // developer-oriented reason on failure, never shown to users

    bool ok() const { return error == PictureError::None && !image.isNull(); }
};

// Upper limits every reader checks before allocating.
constexpr qint64 kMaxPicturePixels = 16384LL * 16384LL;  // 268 megapixels
constexpr int kMaxPictureSide = 65535;
// A picture file larger than this cannot hold a picture within the pixel limits in any
// format we read (uncompressed 16-bit RGBA of the largest size plus headers).
constexpr qint64 kMaxPictureFileBytes = kMaxPicturePixels * 8 + 64 * 1024 * 1024;
// How much of a file recognition looks at; every recogniser decides from this much.
constexpr qint64 kPictureHeadBytes = 512 * 1024;

struct PictureReadOptions {
    // Set from another thread to make the read give up (Cancelled) at its next chance:
    // between reads of the file, while Ghostscript runs, between rows of large pictures.
    const std::atomic<bool> *cancel = nullptr;
    // A larger file is refused (TooLarge) unread; callers that need less than a whole
    // picture of the largest size (a logo, an icon) pass their own bound.
    qint64 maxFileBytes = kMaxPictureFileBytes;
};

// Reads a picture file. Recognition by content first; the extension decides only for the
// formats loaded by extension and between weak signatures that fit equally.
// When fitInto is valid the picture is delivered scaled down (never enlarged, aspect kept)
// to the largest size that fits, decoded at reduced scale where the format allows;
// originalSize still reports the size in the file.
// The file is read through platform/fileread.h (regular files only, never blocking on a
// FIFO or device): its head first, and the rest only when a reader recognises the head, so
// a large file that is no picture costs one read of kPictureHeadBytes.
// Thread-safe: may be called from worker threads.
// The first read (here or in readPictureData) sets QImageReader's allocation limit (process-wide) to 1024 MiB, the size
// of the largest picture accepted here as 32-bit pixels, so that Qt's readers used for BMP,
// DIB, RLE and ICO accept exactly what our own readers accept.
PictureResult readPicture(const QString &path, QSize fitInto = QSize(), const PictureReadOptions &options = {});

// readPicture that never lets an exception out, for workers: an allocation failure becomes
// TooLarge, anything else Damaged.
PictureResult readPictureSafely(const QString &path, QSize fitInto = QSize(), const PictureReadOptions &options = {});

// Same, from bytes in memory; extension (without dot, any case) stands in for the file name.
PictureResult readPictureData(const QByteArray &data, const QString &extension,
                              QSize fitInto = QSize());

// Recognition only: which reader would take these bytes (the first few KiB suffice, but
// recognisers that validate header fields may need more; pass the whole file when at hand).
PictureFormat recognisePicture(const QByteArray &head, const QString &extension);

// The size a picture of size original gets when fitted into area: unchanged when it fits
// in both dimensions, otherwise the largest size with the same aspect ratio that fits.
QSize fittedSize(QSize original, QSize area);

const char *pictureFormatName(PictureFormat format);

} // namespace lum
