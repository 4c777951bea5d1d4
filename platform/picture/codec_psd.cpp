// Photoshop documents (version 1) and large documents (version 2): only the merged picture
// at the end of the file is read; the layers before it are skipped. The merged picture is
// stored channel after channel, each row raw or PackBits coded, big-endian throughout.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/picture/bytereader.h"
#include "platform/picture/codec.h"
#include "platform/picture/samples.h"

namespace lum::pic {

namespace {

constexpr auto kFormat = PictureFormat::Psd;

enum Mode { Bitmap = 0, Grey = 1, Indexed = 2, Rgb = 3, Cmyk = 4, Multichannel = 7, Duotone = 8, Lab = 9 };

struct PsdHeader {
    int version = 1;
    int channels = 0;
    qint64 width = 0, height = 0;
    int depth = 0;
    int mode = 0;
};

bool parseHeader(QByteArrayView data, PsdHeader *h)
{
    ByteReader r(data);
    const uint32_t signature = r.u32be();
    h->version = r.u16be();
    r.skip(6);
    h->channels = r.u16be();
    h->height = r.u32be();
    h->width = r.u32be();
    h->depth = r.u16be();
    h->mode = r.u16be();
    if (!r.ok() || signature != 0x38425053 || (h->version != 1 && h->version != 2))
        return false;
    // Sizes beyond what the writer allows still make a Photoshop file, one too large to show.
    if (h->channels < 1 || h->channels > 56 || h->width < 1 || h->height < 1)
        return false;
    if (h->depth != 1 && h->depth != 8 && h->depth != 16 && h->depth != 32)
        return false;
    const int m = h->mode;
    return m == Bitmap || m == Grey || m == Indexed || m == Rgb || m == Cmyk || m == Multichannel || m == Duotone
           || m == Lab;
}

PictureResult damaged(const QString &why) { return failure(PictureError::Damaged, kFormat, why); }

// Expands one PackBits row; false unless it yields exactly out.size() bytes.
bool unpackBits(QByteArrayView src, uint8_t *out, qint64 size)
{
    qsizetype i = 0;
    qint64 o = 0;
    while (o < size) {
        if (i >= src.size())
            return false;
        const int n = int8_t(src[i++]);
        if (n >= 0) {
            if (n + 1 > size - o || n + 1 > src.size() - i)
                return false;
            std::memcpy(out + o, src.data() + i, size_t(n + 1));
            i += n + 1;
            o += n + 1;
        } else if (n != -128) {
            if (1 - n > size - o || i >= src.size())
                return false;
            std::memset(out + o, uint8_t(src[i++]), size_t(1 - n));
            o += 1 - n;
        }
    }
    return true;
}

uint8_t encodeSrgb(double linear)
{
    if (!(linear > 0.0))  // also NaN
        return 0;
    if (linear >= 1.0)
        return 255;
    const double v = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    return uint8_t(v * 255.0 + 0.5);
}

// CIE L*a*b* (D50, as Photoshop stores it) to sRGB.
QRgb labToRgb(QRgb stored)
{
    const double L = qRed(stored) * 100.0 / 255.0, a = qGreen(stored) - 128.0, b = qBlue(stored) - 128.0;
    auto inverse = [](double t) { return t > 6.0 / 29.0 ? t * t * t : 3.0 * (6.0 / 29.0) * (6.0 / 29.0) * (t - 4.0 / 29.0); };
    const double fy = (L + 16.0) / 116.0;
    const double X = 0.9642 * inverse(fy + a / 500.0), Y = inverse(fy), Z = 0.8249 * inverse(fy - b / 200.0);
    const double r = 3.1338561 * X - 1.6168667 * Y - 0.4906146 * Z;
    const double g = -0.9787684 * X + 1.9161415 * Y + 0.0334540 * Z;
    const double bl = 0.0719453 * X - 0.2289914 * Y + 1.4052427 * Z;
    return qRgba(encodeSrgb(r), encodeSrgb(g), encodeSrgb(bl), qAlpha(stored));
}

// One stored sample brought to eight bits.
inline uint8_t sampleAt(const uint8_t *row, qint64 x, int depth)
{
    switch (depth) {
    case 8:
        return row[x];
    case 16:
        return from16(uint32_t(row[2 * x]) << 8 | row[2 * x + 1]);
    case 32: {
        const uint32_t bits = uint32_t(row[4 * x]) << 24 | uint32_t(row[4 * x + 1]) << 16
                              | uint32_t(row[4 * x + 2]) << 8 | row[4 * x + 3];
        float f;
        std::memcpy(&f, &bits, 4);
        // Floating-point documents hold linear light; the screen wants sRGB.
        return encodeSrgb(f);
    }
    default:  // bitmap: a set bit is black
        return (row[x >> 3] >> (7 - (x & 7)) & 1) ? 0 : 255;
    }
}

} // namespace

bool probePsd(QByteArrayView head)
{
    PsdHeader h;
    return parseHeader(head, &h);
}

PictureResult decodePsd(const Input &in)
{
    PsdHeader h;
    if (!parseHeader(in.data, &h))
        return damaged(QStringLiteral("bad header"));
    PictureError why = PictureError::None;
    if (!dimensionsAcceptable(h.width, h.height, &why))
        return failure(why, kFormat, QStringLiteral("dimensions %1 x %2").arg(h.width).arg(h.height));

    // Which channels make up the picture, and how they combine.
    int colourChannels = 1;
    bool alpha = false;
    switch (h.mode) {
    case Bitmap:
        if (h.depth != 1)
            return damaged(QStringLiteral("bitmap of depth %1").arg(h.depth));
        break;
    case Indexed:
        if (h.depth != 8)
            return damaged(QStringLiteral("indexed picture of depth %1").arg(h.depth));
        break;
    case Rgb:
        if (h.channels < 3)
            return damaged(QStringLiteral("RGB with %1 channels").arg(h.channels));
        colourChannels = 3;
        alpha = h.channels >= 4;
        break;
    case Cmyk:
        if (h.channels < 4)
            return damaged(QStringLiteral("CMYK with %1 channels").arg(h.channels));
        colourChannels = 4;
        break;
    case Lab:
        if (h.channels < 3)
            return damaged(QStringLiteral("Lab with %1 channels").arg(h.channels));
        colourChannels = 3;
        alpha = h.channels >= 4;
        break;
    default:  // grey, duotone and multichannel show their first channel
        break;
    }
    if (h.depth == 1 && h.mode != Bitmap)
        return damaged(QStringLiteral("one-bit samples outside bitmap mode"));

    ByteReader r(in.data, 26);
    const qint64 modeLength = r.u32be();
    if (!r.ok() || modeLength > r.remaining())
        return damaged(QStringLiteral("colour mode data truncated"));
    const QByteArrayView modeData = r.take(qsizetype(modeLength));
    r.skip(r.u32be());  // image resources
    const quint64 layerLength = h.version == 1 ? r.u32be() : quint64(r.u32be()) << 32 | r.u32be();
    if (!r.ok() || layerLength > quint64(r.remaining()))
        return damaged(QStringLiteral("sections truncated"));
    r.skip(qsizetype(layerLength));
    const int compression = r.u16be();
    if (!r.ok())
        return damaged(QStringLiteral("no merged picture"));
    if (compression > 1)
        return damaged(QStringLiteral("compression %1 not supported").arg(compression));
    if (h.mode == Indexed && modeData.size() < 768)
        return damaged(QStringLiteral("colour table missing"));

    const int used = colourChannels + (alpha ? 1 : 0);
    const qint64 rowBytes = divUp(h.width * h.depth, 8);
    const qint64 rows = h.height * h.channels;
    // Per used channel and row: where its bytes start and how many there are.
    std::vector<QByteArrayView> rowData(size_t(h.height * used));
    if (compression == 0) {
        if (r.remaining() / rowBytes < h.height * used)
            return damaged(QStringLiteral("raw picture truncated"));
        for (qint64 i = 0; i < h.height * used; ++i)
            rowData[size_t(i)] = r.take(qsizetype(rowBytes));
    } else {
        const int countBytes = h.version == 1 ? 2 : 4;
        if (r.remaining() / countBytes < rows)
            return damaged(QStringLiteral("row length table truncated"));
        ByteReader counts(in.data, r.pos());
        r.skip(qsizetype(rows * countBytes));
        // PackBits needs at least one byte per 128 output bytes.
        const qint64 minRow = divUp(rowBytes, 128);
        for (qint64 i = 0; i < rows; ++i) {
            const qint64 length = countBytes == 2 ? counts.u16be() : counts.u32be();
            if (length < minRow)
                return damaged(QStringLiteral("row %1 too short").arg(i));
            const QByteArrayView v = r.take(qsizetype(length));
            if (!r.ok())
                return damaged(QStringLiteral("compressed rows truncated"));
            if (i < h.height * used)
                rowData[size_t(i)] = v;
        }
    }

    QImage img = allocateImage(h.width, h.height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (img.isNull())
        return failure(PictureError::TooLarge, kFormat, QStringLiteral("out of memory"));
    img.fill(0xff000000u);

    std::vector<uint8_t> buffer(static_cast<size_t>(rowBytes));
    const auto *table = reinterpret_cast<const uint8_t *>(modeData.data());
    for (int c = 0; c < used; ++c) {
        for (qint64 y = 0; y < h.height; ++y) {
            const QByteArrayView src = rowData[size_t(c * h.height + y)];
            const uint8_t *row = reinterpret_cast<const uint8_t *>(src.data());
            if (compression == 1) {
                if (!unpackBits(src, buffer.data(), rowBytes))
                    return damaged(QStringLiteral("row %1 of channel %2 is broken").arg(y).arg(c));
                row = buffer.data();
            }
            auto *px = reinterpret_cast<QRgb *>(img.scanLine(int(y)));
            for (qint64 x = 0; x < h.width; ++x) {
                const uint32_t v = sampleAt(row, x, h.depth);
                QRgb &p = px[x];
                if (h.mode == Indexed) {
                    p = qRgb(table[v], table[256 + v], table[512 + v]);
                } else if (colourChannels == 1) {
                    p = qRgb(int(v), int(v), int(v));
                } else if (h.mode == Cmyk) {
                    // Stored inverted: 255 is no ink. Cyan, magenta and yellow go into red,
                    // green and blue; black scales all three at the end.
                    if (c < 3)
                        p = (p & ~(0xffu << (16 - 8 * c))) | v << (16 - 8 * c);
                    else
                        p = qRgb(qRed(p) * int(v) / 255, qGreen(p) * int(v) / 255, qBlue(p) * int(v) / 255);
                } else if (c < 3) {
                    p = (p & ~(0xffu << (16 - 8 * c))) | v << (16 - 8 * c);
                } else {
                    p = (p & 0x00ffffffu) | v << 24;
                }
            }
        }
    }
    if (h.mode == Lab) {
        for (qint64 y = 0; y < h.height; ++y) {
            auto *px = reinterpret_cast<QRgb *>(img.scanLine(int(y)));
            for (qint64 x = 0; x < h.width; ++x)
                px[x] = labToRgb(px[x]);
        }
    }
    return finish(std::move(img), kFormat, in.fitInto);
}

} // namespace lum::pic
