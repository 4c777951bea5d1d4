#include "platform/picture.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <new>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "platform/fileread.h"
#include "platform/picture/codec.h"

namespace lum {

namespace {

// Qt's readers (BMP, DIB, RLE, ICO) get the same ceiling as our own decoders: the largest
// picture we accept, as 32-bit pixels, is 1 GiB. Qt's default of 256 MiB would turn away
// pictures that every other reader of ours takes.
constexpr int kQtAllocationLimitMiB = int(kMaxPicturePixels * 4 / (1024 * 1024));

void setQtAllocationLimitOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(kQtAllocationLimitMiB); });
}

using Probe = bool (*)(QByteArrayView);
using Decode = PictureResult (*)(const pic::Input &);

struct Reader {
    PictureFormat format;
    Probe probe;
    Decode decode;
    const char *extensions;  // space-separated, lower case; decides ties between weak signatures
};

// Signatures that cannot occur by chance at the start of another format's file.
// Order matters only where a file could carry two of them (a TIFF preview inside DOS-EPS is
// found by the EPS reader, which comes first among formats that start with its magic).
const Reader kStrong[] = {
    {PictureFormat::Png, pic::probePng, pic::decodePng, "png"},
    {PictureFormat::Jpeg, pic::probeJpeg, pic::decodeJpeg, "jpg jpeg jpe jfif"},
    {PictureFormat::Tiff, pic::probeTiff, pic::decodeTiff, "tif tiff"},
    {PictureFormat::Psd, pic::probePsd, pic::decodePsd, "psd pdd"},
    {PictureFormat::Psp, pic::probePsp, pic::decodePsp, "psp pspimage tub"},
    {PictureFormat::Emf, pic::probeEmf, pic::decodeEmf, "emf"},
    {PictureFormat::Eps, pic::probeEps, pic::decodeEps, "eps epsf epsi ps"},
    {PictureFormat::Pcd, pic::probePcd, pic::decodePcd, "pcd"},
    {PictureFormat::Sgi, pic::probeSgi, pic::decodeSgi, "sgi rgb rgba bw"},
    {PictureFormat::Bmp, pic::probeBmp, pic::decodeBmp, "bmp dib rle"},
    {PictureFormat::Pnm, pic::probePnm, pic::decodePnm, "pbm pgm ppm pnm"},
    {PictureFormat::Wmf, pic::probeWmf, pic::decodeWmf, "wmf"},
    {PictureFormat::Gif, pic::probeGif, pic::decodeGif, "gif"},
    {PictureFormat::WebP, pic::probeWebP, pic::decodeWebP, "webp"},
};

// Short or absent magic numbers; each probe validates header fields instead. When more than
// one accepts a file, the one named by the file's extension wins, otherwise the first here.
const Reader kWeak[] = {
    {PictureFormat::Cel, pic::probeCel, pic::decodeCel, "cel pic"},
    {PictureFormat::Ico, pic::probeIco, pic::decodeIco, "ico"},
    {PictureFormat::Rla, pic::probeRla, pic::decodeRla, "rla rpf"},
    {PictureFormat::Pcx, pic::probePcx, pic::decodePcx, "pcx pcc scr"},
    {PictureFormat::Targa, pic::probeTga, pic::decodeTga, "tga vda icb vst win"},
    {PictureFormat::Cut, pic::probeCut, pic::decodeCut, "cut"},
};

const Reader kHeaderlessDib = {PictureFormat::Bmp, pic::probeHeaderlessDib, pic::decodeBmp, "dib"};

bool hasExtension(const char *list, const QString &ext)
{
    if (ext.isEmpty())
        return false;
    const QByteArray want = ext.toLower().toLatin1();
    const QByteArrayView all(list);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf(' ', start);
        if (end < 0)
            end = all.size();
        if (all.sliced(start, end - start) == QByteArrayView(want))
            return true;
        start = end + 1;
    }
    return false;
}

// data is the whole file, or its head when fileSize says the file is longer.
const Reader *findReader(QByteArrayView data, const QString &ext, qint64 fileSize = -1)
{
    if (data.isEmpty())
        return nullptr;
    for (const Reader &r : kStrong)
        if (r.probe(data))
            return &r;
    const bool headOnly = fileSize > data.size();
    const Reader *first = nullptr;
    for (const Reader &r : kWeak) {
        // An icon's directory points anywhere in the file; only its own probe knows what a
        // head may leave out. Every other weak probe decides from the head alone.
        const bool accepted = headOnly && r.format == PictureFormat::Ico ? pic::probeIcoHead(data, fileSize)
                                                                          : r.probe(data);
        if (!accepted)
            continue;
        if (hasExtension(r.extensions, ext))
            return &r;
        if (!first)
            first = &r;
    }
    if (first)
        return first;
    // A DIB without file header has nothing but its info header to go by; only the
    // extension makes that weak evidence worth trusting.
    if (hasExtension("dib", ext) && pic::probeHeaderlessDib(data))
        return &kHeaderlessDib;
    return nullptr;
}

// Whatever a decoder delivers, callers get RGB32 / ARGB32 no larger than the fitted size.
PictureResult normalise(PictureResult r, QSize fitInto)
{
    if (r.error != PictureError::None) {
        r.image = QImage();
        return r;
    }
    if (r.image.isNull()) {
        r.error = PictureError::Damaged;
        if (r.detail.isEmpty())
            r.detail = QStringLiteral("decoder delivered no image");
        return r;
    }
    if (!r.originalSize.isValid() || r.originalSize.isEmpty())
        r.originalSize = r.image.size();
    const QImage::Format want = r.image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (r.image.format() != want)
        r.image = r.image.convertToFormat(want);
    if (fitInto.isValid() && !fitInto.isEmpty()) {
        const QSize target = fittedSize(r.originalSize, fitInto);
        if (r.image.size() != target && (r.image.width() > target.width() || r.image.height() > target.height()))
            r.image = pic::boxScale(r.image, fittedSize(r.image.size(), target));
    }
    if (r.image.isNull()) {
        r.error = PictureError::TooLarge;
        r.detail = QStringLiteral("out of memory while converting");
    }
    return r;
}

PictureResult readInput(const pic::Input &in, const QString &ext)
{
    setQtAllocationLimitOnce();
    if (in.data.isEmpty())
        return pic::failure(PictureError::NotAPicture, PictureFormat::Unknown, QStringLiteral("empty file"));
    const Reader *reader = findReader(in.data, ext);
    if (!reader)
        return pic::failure(PictureError::NotAPicture, PictureFormat::Unknown,
                            QStringLiteral("no reader recognises the content"));
    PictureResult r;
    try {
        r = reader->decode(in);
    } catch (const std::bad_alloc &) {
        return pic::failure(PictureError::TooLarge, reader->format, QStringLiteral("out of memory"));
    }
    r.format = reader->format;
    return normalise(std::move(r), in.fitInto);
}

} // namespace

QSize fittedSize(QSize original, QSize area)
{
    if (original.isEmpty() || area.isEmpty())
        return original;
    if (original.width() <= area.width() && original.height() <= area.height())
        return original;
    // Largest size with the same aspect ratio inside area, never below one pixel.
    const double s = std::min(double(area.width()) / original.width(), double(area.height()) / original.height());
    const int w = std::max(1, std::min(area.width(), int(std::lround(original.width() * s))));
    const int h = std::max(1, std::min(area.height(), int(std::lround(original.height() * s))));
    return {w, h};
}

const char *pictureFormatName(PictureFormat f)
{
    switch (f) {
    case PictureFormat::Unknown: return "unknown";
    case PictureFormat::Tiff: return "TIFF";
    case PictureFormat::Targa: return "Targa";
    case PictureFormat::Pcx: return "PCX";
    case PictureFormat::Psd: return "Photoshop";
    case PictureFormat::Psp: return "Paint Shop Pro";
    case PictureFormat::Png: return "PNG";
    case PictureFormat::Sgi: return "SGI";
    case PictureFormat::Rla: return "RLA";
    case PictureFormat::Cut: return "CUT";
    case PictureFormat::Eps: return "EPS";
    case PictureFormat::Pcd: return "Photo CD";
    case PictureFormat::Cel: return "CEL/PIC";
    case PictureFormat::Pnm: return "PNM";
    case PictureFormat::Gif: return "GIF";
    case PictureFormat::WebP: return "WebP";
    case PictureFormat::Bmp: return "BMP";
    case PictureFormat::Ico: return "ICO";
    case PictureFormat::Wmf: return "WMF";
    case PictureFormat::Emf: return "EMF";
    case PictureFormat::Jpeg: return "JPEG";
    }
    return "unknown";
}

PictureFormat recognisePicture(const QByteArray &head, const QString &extension)
{
    const Reader *r = findReader(head, extension);
    return r ? r->format : PictureFormat::Unknown;
}

PictureResult readPictureData(const QByteArray &data, const QString &extension, QSize fitInto)
{
    pic::Input in;
    in.data = data;
    in.fitInto = fitInto;
    return readInput(in, extension);
}

namespace {

// The file after its head, a piece at a time, within the caller's bound.
class FileRest : public pic::Stream {
public:
    FileRest(RegularFile &file, qint64 bound, const std::atomic<bool> *cancel)
        : m_file(file), m_left(bound), m_cancel(cancel)
    {
    }

    QByteArrayView next() override
    {
        static constexpr qint64 kPiece = 256 * 1024;
        m_piece.truncate(0);
        if (error != PictureError::None)
            return {};
        // One byte beyond the bound tells a file that holds more from one that ends there.
        const qint64 want = std::min(kPiece, m_left + 1);
        QString why;
        const FileReadError e = m_file.readInto(m_piece, want, false, m_cancel, &why);
        if (e != FileReadError::None) {
            error = e == FileReadError::Cancelled ? PictureError::Cancelled : PictureError::Unreadable;
            detail = why;
            m_piece.truncate(0);
            return {};
        }
        if (m_piece.size() > m_left) {
            error = PictureError::TooLarge;
            detail = QStringLiteral("file too large");
            m_piece.truncate(0);
            return {};
        }
        m_left -= m_piece.size();
        return m_piece;
    }

private:
    RegularFile &m_file;
    qint64 m_left;
    const std::atomic<bool> *m_cancel;
    QByteArray m_piece;
};

} // namespace

PictureResult readPicture(const QString &path, QSize fitInto, const PictureReadOptions &options)
{
    auto failed = [](FileReadError error, const QString &detail) {
        switch (error) {
        case FileReadError::TooLarge:
            return pic::failure(PictureError::TooLarge, PictureFormat::Unknown, detail);
        case FileReadError::Cancelled:
            return pic::failure(PictureError::Cancelled, PictureFormat::Unknown, detail);
        default:
            return pic::failure(PictureError::Unreadable, PictureFormat::Unknown, detail);
        }
    };
    const QFileInfo info(path);
    RegularFile file;
    QString detail;
    if (const FileReadError e = file.open(path, &detail); e != FileReadError::None)
        return failed(e, detail);
    if (file.size() > options.maxFileBytes)
        return pic::failure(PictureError::TooLarge, PictureFormat::Unknown, QStringLiteral("file too large"));
    // Read, not mapped: a mapped file on a disc that is taken out kills the process. The head
    // decides whether the rest is worth reading.
    QByteArray data;
    const qint64 head = std::min(kPictureHeadBytes, options.maxFileBytes);
    if (const FileReadError e = file.readInto(data, head, false, options.cancel, &detail); e != FileReadError::None)
        return failed(e, detail);
    if (data.isEmpty())
        return pic::failure(PictureError::NotAPicture, PictureFormat::Unknown, QStringLiteral("empty file"));
    const Reader *byHead = data.size() == head ? findReader(data, info.suffix(), std::max(file.size(), head + 1)) : nullptr;
    if (data.size() == head && !byHead)
        return pic::failure(PictureError::NotAPicture, PictureFormat::Unknown,
                            QStringLiteral("no reader recognises the head of the file"));
    // A JPEG is decoded as it is read: the file never has to be in memory whole, and on a
    // slow medium decoding goes on while the rest arrives. Its signature is at the very
    // start, so the head decides as the whole file would.
    FileRest rest(file, options.maxFileBytes - data.size(), options.cancel);
    const bool streamed = byHead && byHead->format == PictureFormat::Jpeg;
    if (!streamed) {
        if (const FileReadError e = file.readInto(data, options.maxFileBytes, true, options.cancel, &detail);
            e != FileReadError::None)
            return failed(e, detail);
    }
    pic::Input in;
    in.data = data;
    in.rest = streamed ? &rest : nullptr;
    in.path = info.absoluteFilePath();
    in.fitInto = fitInto;
    in.cancel = options.cancel;
    PictureResult r = readInput(in, info.suffix());
    if (in.cancelled() && !r.ok())
        return pic::failure(PictureError::Cancelled, r.format, QStringLiteral("cancelled"));
    return r;
}

PictureResult readPictureSafely(const QString &path, QSize fitInto, const PictureReadOptions &options)
{
    PictureResult r;
    try {
        return readPicture(path, fitInto, options);
    } catch (const std::bad_alloc &) {
        r.error = PictureError::TooLarge;
        r.detail = QStringLiteral("out of memory");
    } catch (const std::exception &e) {
        r.error = PictureError::Damaged;
        r.detail = QString::fromLocal8Bit(e.what());
    } catch (...) {
        r.error = PictureError::Damaged;
        r.detail = QStringLiteral("unknown exception");
    }
    return r;
}

} // namespace lum
