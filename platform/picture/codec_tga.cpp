// Targa: an 18-byte little-endian header without a magic number, an optional ID field and
// colour map, then the pixels uncompressed or run-length coded (packets may run on into the
// next scanline). Newer files end with a 26-byte footer naming the format.

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/picture/bytereader.h"
#include "platform/picture/codec.h"
#include "platform/picture/samples.h"

namespace lum::pic {

namespace {

constexpr auto kFormat = PictureFormat::Targa;
constexpr qsizetype kHeaderSize = 18;
constexpr qsizetype kFooterSize = 26;
constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";  // followed by a NUL

struct TgaHeader {
    int idLength = 0;
    int mapType = 0;
    int imageType = 0;
    int mapFirst = 0, mapLength = 0, mapDepth = 0;
    qint64 width = 0, height = 0;
    int depth = 0;
    int alphaBits = 0;
    bool topDown = false, rightToLeft = false;
    bool footer = false;
    bool rle() const { return imageType >= 9; }
    int baseType() const { return imageType & 7; }  // 1 mapped, 2 true colour, 3 grey
    qint64 mapBytes() const { return mapType == 1 ? qint64(mapLength) * ((mapDepth + 7) / 8) : 0; }
    qint64 pixelBytes() const { return (depth + 7) / 8; }
};

bool hasFooter(QByteArrayView data)
{
    if (data.size() < kHeaderSize + kFooterSize)
        return false;
    return std::memcmp(data.data() + data.size() - 18, kFooterSignature, 18) == 0;
}

bool validEntryDepth(int d) { return d == 15 || d == 16 || d == 24 || d == 32; }

// Reads and cross-checks the header fields. Without a footer the header is all the evidence
// there is, so the unused colour map fields must hold what writers leave there.
bool parseHeader(QByteArrayView data, TgaHeader *h)
{
    ByteReader r(data);
    h->idLength = r.u8();
    h->mapType = r.u8();
    h->imageType = r.u8();
    h->mapFirst = r.u16le();
    h->mapLength = r.u16le();
    h->mapDepth = r.u8();
    r.skip(4);  // origin on screen
    h->width = r.u16le();
    h->height = r.u16le();
    h->depth = r.u8();
    const int descriptor = r.u8();
    if (!r.ok())
        return false;
    h->footer = hasFooter(data);
    h->alphaBits = descriptor & 0x0f;
    h->rightToLeft = descriptor & 0x10;
    h->topDown = descriptor & 0x20;

    const int type = h->imageType;
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11)
        return false;
    if (h->mapType > 1 || (descriptor & 0xc0) != 0 || h->width == 0 || h->height == 0)
        return false;
    if (h->mapType == 1) {
        if (h->mapLength == 0 || !validEntryDepth(h->mapDepth))
            return false;
    } else if (h->mapLength != 0
               || (!h->footer && (h->mapFirst != 0 || (h->mapDepth != 0 && !validEntryDepth(h->mapDepth))))) {
        // Some writers fill in an entry size for the map they do not have; anything else in
        // the unused fields makes a header without footer too doubtful.
        return false;
    }
    switch (h->baseType()) {
    case 1:
        if (h->mapType != 1 || (h->depth != 8 && h->depth != 16))
            return false;
        break;
    case 2:
        if (!validEntryDepth(h->depth))
            return false;
        break;
    default:  // grey, optionally with an alpha byte
        if (h->depth != 8 && h->depth != 16)
            return false;
        break;
    }
    // The attribute bits can only describe bits the pixel has.
    const int pixelDepth = h->baseType() == 1 ? h->mapDepth : h->depth;
    const int maxAlpha = pixelDepth == 32 ? 8 : (pixelDepth == 16 ? (h->baseType() == 3 ? 8 : 1) : 0);
    if (h->alphaBits > maxAlpha && !h->footer)
        return false;
    if (h->alphaBits > maxAlpha)
        h->alphaBits = 0;
    return true;
}

// 0xAARRGGBB from one stored pixel or colour map entry of the given depth.
inline QRgb colourOf(const uint8_t *p, int depth, int baseType, bool alpha)
{
    switch (depth) {
    case 8:
        return qRgb(p[0], p[0], p[0]);
    case 15:
    case 16: {
        if (baseType == 3)  // grey and alpha
            return qRgba(p[0], p[0], p[0], alpha ? p[1] : 255);
        const unsigned v = unsigned(p[0]) | unsigned(p[1]) << 8;
        const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        const int a = alpha && depth == 16 ? ((v & 0x8000) ? 255 : 0) : 255;
        return qRgba(int(r << 3 | r >> 2), int(g << 3 | g >> 2), int(b << 3 | b >> 2), a);
    }
    case 24:
        return qRgb(p[2], p[1], p[0]);
    default:
        return qRgba(p[2], p[1], p[0], alpha ? p[3] : 255);
    }
}

// TGA 2.0 files say in their extension area whether the alpha bits mean anything.
bool extensionDeniesAlpha(QByteArrayView data)
{
    if (!hasFooter(data))
        return false;
    ByteReader f(data, data.size() - kFooterSize);
    const qint64 ext = f.u32le();
    if (ext == 0 || ext < kHeaderSize || ext + 495 > data.size() - kFooterSize)
        return false;
    ByteReader e(data, qsizetype(ext));
    if (e.u16le() != 495)
        return false;
    e.seek(qsizetype(ext) + 494);
    const int attributes = e.u8();
    return e.ok() && attributes <= 2;
}

PictureResult damaged(const QString &why) { return failure(PictureError::Damaged, kFormat, why); }

} // namespace

bool probeTga(QByteArrayView head)
{
    TgaHeader h;
    if (!parseHeader(head, &h))
        return false;
    // ID field and colour map must lie inside the file, with some pixel data after them.
    return kHeaderSize + h.idLength + h.mapBytes() < head.size();
}

PictureResult decodeTga(const Input &in)
{
    TgaHeader h;
    if (!parseHeader(in.data, &h))
        return damaged(QStringLiteral("bad header"));
    PictureError why = PictureError::None;
    if (!dimensionsAcceptable(h.width, h.height, &why))
        return failure(why, kFormat, QStringLiteral("dimensions %1 x %2").arg(h.width).arg(h.height));

    const qsizetype end = h.footer ? in.data.size() - kFooterSize : in.data.size();
    ByteReader r(in.data.first(end), kHeaderSize);
    r.skip(h.idLength);
    const int baseType = h.baseType();
    bool alpha = h.alphaBits > 0 && !extensionDeniesAlpha(in.data);

    std::vector<QRgb> map;
    if (h.mapType == 1) {
        const QByteArrayView raw = r.take(qsizetype(h.mapBytes()));
        if (!r.ok())
            return damaged(QStringLiteral("colour map truncated"));
        const int entryBytes = (h.mapDepth + 7) / 8;
        map.resize(size_t(h.mapLength));
        for (int i = 0; i < h.mapLength; ++i)
            map[size_t(i)] = colourOf(reinterpret_cast<const uint8_t *>(raw.data()) + i * entryBytes, h.mapDepth, 2,
                                      alpha);
    }

    const qint64 bpp = h.pixelBytes();
    const qint64 pixels = h.width * h.height;
    // The least data the header allows: run packets hold at most 128 pixels.
    const qint64 needed = h.rle() ? divUp(pixels, 128) * (1 + bpp) : pixels * bpp;
    if (r.remaining() < needed)
        return damaged(QStringLiteral("pixel data truncated"));

    QImage img = allocateImage(h.width, h.height, QImage::Format_ARGB32);
    if (img.isNull())
        return failure(PictureError::TooLarge, kFormat, QStringLiteral("out of memory"));

    auto convert = [&](const uint8_t *p) -> QRgb {
        if (baseType != 1)
            return colourOf(p, h.depth, baseType, alpha);
        const int index = (h.depth == 16 ? (p[0] | p[1] << 8) : p[0]) - h.mapFirst;
        // Indices outside the map have no colour of their own; black keeps the picture viewable.
        return index >= 0 && index < h.mapLength ? map[size_t(index)] : qRgb(0, 0, 0);
    };

    const auto *data = reinterpret_cast<const uint8_t *>(in.data.data());
    qsizetype pos = r.pos();
    std::vector<QRgb> row(size_t(h.width));
    // Run-length state carries over from one scanline to the next.
    int runLeft = 0, literalLeft = 0;
    QRgb runValue = 0;
    bool anyAlpha = false;
    for (qint64 line = 0; line < h.height; ++line) {
        for (qint64 x = 0; x < h.width; ++x) {
            if (!h.rle()) {
                row[size_t(x)] = convert(data + pos);
                pos += bpp;
                continue;
            }
            if (runLeft == 0 && literalLeft == 0) {
                if (pos >= end)
                    return damaged(QStringLiteral("run-length data ends at line %1").arg(line));
                const int packet = data[pos++];
                if (packet & 0x80) {
                    if (end - pos < bpp)
                        return damaged(QStringLiteral("run packet truncated"));
                    runLeft = (packet & 0x7f) + 1;
                    runValue = convert(data + pos);
                    pos += bpp;
                } else {
                    literalLeft = packet + 1;
                }
            }
            if (runLeft > 0) {
                row[size_t(x)] = runValue;
                --runLeft;
            } else {
                if (end - pos < bpp)
                    return damaged(QStringLiteral("raw packet truncated"));
                row[size_t(x)] = convert(data + pos);
                pos += bpp;
                --literalLeft;
            }
        }
        const qint64 y = h.topDown ? line : h.height - 1 - line;
        auto *px = reinterpret_cast<QRgb *>(img.scanLine(int(y)));
        if (h.rightToLeft)
            std::reverse_copy(row.begin(), row.end(), px);
        else
            std::copy(row.begin(), row.end(), px);
        if (alpha && !anyAlpha)
            anyAlpha = std::any_of(row.begin(), row.end(), [](QRgb c) { return qAlpha(c) != 0; });
    }
    // Many writers declare an alpha channel and leave it zero; such a picture is meant opaque.
    if (!alpha || !anyAlpha) {
        for (int y = 0; y < img.height(); ++y) {
            auto *px = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                px[x] |= 0xff000000u;
        }
        img.reinterpretAsFormat(QImage::Format_RGB32);
    }
    return finish(std::move(img), kFormat, in.fitInto);
}

} // namespace lum::pic
