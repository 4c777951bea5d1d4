#include "platform/picture/codec.h"

#include <algorithm>
#include <iterator>

#include <QBuffer>
#include <QImageReader>

#include "platform/picture/bytereader.h"

namespace lum::pic {

namespace {

struct DibHeader {
    qint64 width = 0;
    qint64 height = 0;
    bool topDown = false;
    uint32_t headerSize = 0;
    unsigned bpp = 0;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    bool ok = false;
};

constexpr uint32_t kRle8 = 1, kRle4 = 2;

bool knownBitCount(unsigned bpp, bool core)
{
    if (core)
        return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24;
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// Reads and validates the info header starting at pos (BITMAPCOREHEADER, the OS/2 2.x
// header or BITMAPINFOHEADER and its later versions).
DibHeader readDibHeader(QByteArrayView data, qsizetype pos)
{
    DibHeader h;
    ByteReader r(data, 0);
    if (!r.seek(pos))
        return h;
    const uint32_t size = h.headerSize = r.u32le();
    if (size == 12) {
        h.width = r.u16le();
        h.height = r.u16le();
        const unsigned planes = r.u16le();
        const unsigned bpp = h.bpp = r.u16le();
        h.ok = r.ok() && planes == 1 && knownBitCount(bpp, true) && h.width > 0 && h.height > 0;
        return h;
    }
    if (size != 16 && size != 40 && size != 52 && size != 56 && size != 64 && size != 108 && size != 124)
        return h;
    h.width = r.s32le();
    const int32_t height = r.s32le();
    const unsigned planes = r.u16le();
    const unsigned bpp = h.bpp = r.u16le();
    const uint32_t compression = h.compression = size > 16 ? r.u32le() : 0;
    if (size >= 36) {
        r.skip(12);  // image size, resolution
        h.coloursUsed = r.u32le();
    }
    h.height = height < 0 ? -qint64(height) : qint64(height);
    h.topDown = height < 0;
    h.ok = r.ok() && planes == 1 && knownBitCount(bpp, false) && compression <= 6 && h.width > 0 && h.height > 0;
    return h;
}

// Run-length coded 8- and 4-bit pictures. The coding may leave pixels out (a delta moves
// over them, an end of line or of the picture comes early); those are black, since the
// palette has no transparency to give them. A run longer than what is left of its row is
// cut at the row's end, as the row's remaining pixels are all it can mean; the next code
// starts where the file says, not in the next row. Data that ends before the last pixel
// without an end-of-picture code is truncated.
PictureResult decodeRle(QByteArrayView data, const DibHeader &h, qsizetype headerAt, bool withFileHeader)
{
    constexpr auto fmt = PictureFormat::Bmp;
    if ((h.compression == kRle8) != (h.bpp == 8) || (h.compression == kRle4) != (h.bpp == 4))
        return failure(PictureError::Damaged, fmt, QStringLiteral("run-length coding does not fit %1 bits").arg(h.bpp));

    const qsizetype paletteAt = headerAt + h.headerSize;
    const uint32_t maxColours = 1u << h.bpp;
    const uint32_t colours = h.coloursUsed == 0 || h.coloursUsed > maxColours ? maxColours : h.coloursUsed;
    QRgb palette[256];
    std::fill(std::begin(palette), std::end(palette), qRgb(0, 0, 0));
    ByteReader pal(data, paletteAt);
    for (uint32_t i = 0; i < colours && pal.remaining() >= 4; ++i) {
        const uint8_t b = pal.u8(), g = pal.u8(), r = pal.u8();
        pal.skip(1);
        palette[i] = qRgb(r, g, b);
    }

    qsizetype pixelsAt = paletteAt + qsizetype(colours) * 4;
    if (withFileHeader) {
        ByteReader off(data, 10);
        pixelsAt = qsizetype(off.u32le());
    }
    ByteReader r(data, 0);
    if (!r.seek(pixelsAt))
        return failure(PictureError::Damaged, fmt, QStringLiteral("pixel data beyond the end"));

    QImage img = allocateImage(h.width, h.height, QImage::Format_RGB32);
    if (img.isNull())
        return failure(PictureError::TooLarge, fmt, QStringLiteral("out of memory"));
    img.fill(qRgb(0, 0, 0));

    const qint64 width = h.width, height = h.height;
    qint64 x = 0, row = 0;  // row counts in file order, bottom first unless top-down
    QRgb *line = nullptr;
    auto selectRow = [&] { line = row < height ? reinterpret_cast<QRgb *>(img.scanLine(int(h.topDown ? row : height - 1 - row))) : nullptr; };
    auto put = [&](unsigned index) {
        if (line && x < width)
            line[x] = palette[index];
        ++x;
    };
    selectRow();
    bool ended = false;
    while (row < height) {
        if (r.remaining() < 2)
            break;
        const unsigned count = r.u8(), value = r.u8();
        if (count > 0) {
            const qint64 n = std::min<qint64>(count, std::max<qint64>(width - x, 0));
            for (qint64 i = 0; i < n; ++i)
                put(h.bpp == 8 ? value : (i & 1 ? value & 15 : value >> 4));
            x += count - n;
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++row;
            selectRow();
        } else if (value == 1) {  // end of picture
            ended = true;
            break;
        } else if (value == 2) {  // delta
            const unsigned dx = r.u8(), dy = r.u8();
            if (!r.ok())
                break;
            x += dx;
            if (dy > 0) {
                row += dy;
                selectRow();
            }
        } else {  // literal pixels, padded to a whole 16-bit word
            const qsizetype bytes = h.bpp == 8 ? value : (value + 1) / 2;
            const QByteArrayView literal = r.take(bytes);
            r.skip(bytes & 1);
            if (literal.size() < bytes)
                break;
            for (unsigned i = 0; i < value; ++i) {
                const auto byte = uint8_t(literal[h.bpp == 8 ? i : i / 2]);
                put(h.bpp == 8 ? byte : (i & 1 ? byte & 15 : byte >> 4));
            }
        }
    }
    const bool complete = ended || row >= height || (row == height - 1 && x >= width);
    if (!complete)
        return failure(PictureError::Damaged, fmt, QStringLiteral("run-length data ends in row %1 of %2").arg(row).arg(height));
    return finish(std::move(img), fmt, QSize());
}

} // namespace

bool probeBmp(QByteArrayView head)
{
    if (head.size() < 26 || head[0] != 'B' || head[1] != 'M')
        return false;
    ByteReader r(head, 10);
    const uint32_t pixelOffset = r.u32le();
    if (!r.ok() || pixelOffset < 26)
        return false;
    return readDibHeader(head, 14).ok;
}

bool probeHeaderlessDib(QByteArrayView head)
{
    return readDibHeader(head, 0).ok;
}

PictureResult decodeBmp(const Input &in)
{
    const bool withFileHeader = probeBmp(in.data);
    const DibHeader h = readDibHeader(in.data, withFileHeader ? 14 : 0);
    if (!h.ok)
        return failure(PictureError::Damaged, PictureFormat::Bmp, QStringLiteral("bad info header"));
    PictureError why = PictureError::None;
    if (!dimensionsAcceptable(h.width, h.height, &why))
        return failure(why, PictureFormat::Bmp, QStringLiteral("dimensions out of range"));

    // Qt's reader fills missing rows silently; a file that cannot hold its uncompressed rows
    // is truncated (the last row's padding may be missing, as some writers leave it off).
    if (withFileHeader && (h.compression == 0 || h.compression == 3 || h.compression == 6)) {
        ByteReader r(in.data, 10);
        const qint64 offset = r.u32le();
        const qint64 rowBits = h.width * h.bpp;
        const qint64 stride = (rowBits + 31) / 32 * 4;
        if (offset + stride * (h.height - 1) + (rowBits + 7) / 8 > in.data.size())
            return failure(PictureError::Damaged, PictureFormat::Bmp, QStringLiteral("pixel data truncated"));
    }

    if (h.compression == kRle8 || h.compression == kRle4) {
        PictureResult r = decodeRle(in.data, h, withFileHeader ? 14 : 0, withFileHeader);
        return r.ok() ? finish(std::move(r.image), PictureFormat::Bmp, in.fitInto) : r;
    }

    QByteArray bytes = QByteArray::fromRawData(in.data.data(), in.data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, withFileHeader ? "bmp" : "dib");
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return failure(PictureError::Damaged, PictureFormat::Bmp, reader.errorString());
    return finish(std::move(image), PictureFormat::Bmp, in.fitInto);
}

} // namespace lum::pic
