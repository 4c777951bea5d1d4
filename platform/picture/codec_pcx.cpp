// PCX: a 128-byte little-endian header, then run-length coded scanlines, each holding every
// colour plane one after the other, each plane padded to the header's bytes per line.
// 256-colour files carry their palette in the last 769 bytes, after a 0x0C marker.

#include <array>
#include <vector>

#include "platform/picture/bytereader.h"
#include "platform/picture/codec.h"
#include "platform/picture/samples.h"

namespace lum::pic {

namespace {

constexpr auto kFormat = PictureFormat::Pcx;
constexpr qsizetype kHeaderSize = 128;
constexpr qsizetype kPaletteSize = 769;  // marker and 256 RGB triples

struct PcxHeader {
    int version = 0;
    int bitsPerPixel = 0;
    int planes = 0;
    qint64 width = 0, height = 0;
    qint64 bytesPerLine = 0;
};

bool supportedLayout(int bpp, int planes)
{
    if (bpp == 1)
        return planes >= 1 && planes <= 4;
    if (bpp == 2 || bpp == 4)
        return planes == 1;
    return bpp == 8 && (planes == 1 || planes == 3 || planes == 4);
}

bool parseHeader(QByteArrayView data, PcxHeader *h)
{
    if (data.size() <= kHeaderSize)
        return false;
    ByteReader r(data);
    const int manufacturer = r.u8();
    h->version = r.u8();
    const int encoding = r.u8();
    h->bitsPerPixel = r.u8();
    const int xmin = r.u16le(), ymin = r.u16le(), xmax = r.u16le(), ymax = r.u16le();
    r.seek(65);
    h->planes = r.u8();
    h->bytesPerLine = r.u16le();
    if (!r.ok() || manufacturer != 0x0a || encoding != 1)
        return false;
    if (h->version != 0 && (h->version < 2 || h->version > 5))
        return false;
    if (!supportedLayout(h->bitsPerPixel, h->planes) || xmax < xmin || ymax < ymin)
        return false;
    h->width = qint64(xmax) - xmin + 1;
    h->height = qint64(ymax) - ymin + 1;
    return h->bytesPerLine >= divUp(h->width * h->bitsPerPixel, 8);
}

constexpr std::array<QRgb, 16> kDefaultEga = {
    0xff000000, 0xff0000aa, 0xff00aa00, 0xff00aaaa, 0xffaa0000, 0xffaa00aa, 0xffaa5500, 0xffaaaaaa,
    0xff555555, 0xff5555ff, 0xff55ff55, 0xff55ffff, 0xffff5555, 0xffff55ff, 0xffffff55, 0xffffffff,
};

PictureResult damaged(const QString &why) { return failure(PictureError::Damaged, kFormat, why); }

} // namespace

bool probePcx(QByteArrayView head)
{
    PcxHeader h;
    return parseHeader(head, &h);
}

PictureResult decodePcx(const Input &in)
{
    PcxHeader h;
    if (!parseHeader(in.data, &h))
        return damaged(QStringLiteral("bad header"));
    PictureError why = PictureError::None;
    if (!dimensionsAcceptable(h.width, h.height, &why))
        return failure(why, kFormat, QStringLiteral("dimensions %1 x %2").arg(h.width).arg(h.height));

    const auto *data = reinterpret_cast<const uint8_t *>(in.data.data());
    qsizetype end = in.data.size();
    std::array<QRgb, 256> palette{};
    const bool trueColour = h.bitsPerPixel == 8 && h.planes >= 3;
    if (h.bitsPerPixel == 8 && h.planes == 1) {
        if (end >= kHeaderSize + kPaletteSize && data[end - kPaletteSize] == 0x0c) {
            const uint8_t *p = data + end - kPaletteSize + 1;
            for (int i = 0; i < 256; ++i)
                palette[size_t(i)] = qRgb(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
            end -= kPaletteSize;
        } else {
            // Early 256-level files carry no palette; they are grey ramps.
            for (int i = 0; i < 256; ++i)
                palette[size_t(i)] = qRgb(i, i, i);
        }
    } else if (h.bitsPerPixel == 1 && h.planes == 1) {
        palette[0] = qRgb(0, 0, 0);
        palette[1] = qRgb(255, 255, 255);
    } else if (!trueColour) {
        // Version 3 files say they carry no palette; they mean the standard one.
        for (int i = 0; i < 16; ++i)
            palette[size_t(i)] = h.version == 3 ? kDefaultEga[size_t(i)]
                                                : qRgb(data[16 + 3 * i], data[17 + 3 * i], data[18 + 3 * i]);
    }

    const qint64 lineBytes = h.bytesPerLine * h.planes;
    // A run codes at most 63 bytes in two, so shorter data cannot fill the picture.
    if (end - kHeaderSize < divUp(2 * lineBytes * h.height, 63))
        return damaged(QStringLiteral("pixel data truncated"));

    const bool alpha = trueColour && h.planes == 4;
    QImage img = allocateImage(h.width, h.height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (img.isNull())
        return failure(PictureError::TooLarge, kFormat, QStringLiteral("out of memory"));

    std::vector<uint8_t> line(static_cast<size_t>(lineBytes));
    qsizetype pos = kHeaderSize;
    // Some writers let a run continue into the next scanline.
    int runLeft = 0;
    uint8_t runValue = 0;
    const qint64 bpl = h.bytesPerLine;
    const int bpp = h.bitsPerPixel;
    for (qint64 y = 0; y < h.height; ++y) {
        for (qint64 i = 0; i < lineBytes;) {
            if (runLeft > 0) {
                const qint64 n = std::min<qint64>(runLeft, lineBytes - i);
                std::fill_n(line.begin() + i, n, runValue);
                i += n;
                runLeft -= int(n);
                continue;
            }
            if (pos >= end)
                return damaged(QStringLiteral("pixel data ends at line %1").arg(y));
            const uint8_t b = data[pos++];
            if (b >= 0xc0) {
                if (pos >= end)
                    return damaged(QStringLiteral("run truncated at line %1").arg(y));
                runLeft = b & 0x3f;
                runValue = data[pos++];
            } else {
                line[size_t(i++)] = b;
            }
        }
        auto *px = reinterpret_cast<QRgb *>(img.scanLine(int(y)));
        const uint8_t *l = line.data();
        if (trueColour) {
            for (qint64 x = 0; x < h.width; ++x)
                px[x] = qRgba(l[x], l[bpl + x], l[2 * bpl + x], alpha ? l[3 * bpl + x] : 255);
        } else if (bpp == 8) {
            for (qint64 x = 0; x < h.width; ++x)
                px[x] = palette[l[x]];
        } else if (h.planes == 1) {
            const int mask = (1 << bpp) - 1;
            for (qint64 x = 0; x < h.width; ++x) {
                const qint64 bit = x * bpp;
                px[x] = palette[size_t(l[bit >> 3] >> (8 - bpp - (bit & 7)) & mask)];
            }
        } else {
            for (qint64 x = 0; x < h.width; ++x) {
                int index = 0;
                for (int p = 0; p < h.planes; ++p)
                    index |= (l[p * bpl + (x >> 3)] >> (7 - (x & 7)) & 1) << p;
                px[x] = palette[size_t(index)];
            }
        }
    }
    return finish(std::move(img), kFormat, in.fitInto);
}

} // namespace lum::pic
