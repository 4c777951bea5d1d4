// SGI image files (.sgi, .rgb, .rgba, .bw): a 512-byte big-endian header, then one plane per
// channel with the bottom row first, either verbatim or run-length coded with a table of row
// offsets and lengths. Samples are one or two bytes.

#include <algorithm>
#include <vector>

#include "platform/picture/bytereader.h"
#include "platform/picture/codec.h"
#include "platform/picture/samples.h"

namespace lum::pic {

namespace {

// Recognises SGI pictures and decodes them into a 32-bit QImage. Probing and decoding share
// parseHeader, so both apply the same header rules. The decoder checks the data size, and for
// run-length files the whole row table, before it allocates the image. It then merges one channel
// at a time into the pixels, passing each row through a reused 16-bit buffer.
constexpr auto kFormat = PictureFormat::Sgi;
constexpr qsizetype kHeaderSize = 512;

struct SgiHeader {
    bool rle = false;
    int bytesPerSample = 1;
    qint64 width = 0, height = 0;
    int channels = 1;
    uint32_t colourMap = 0;
};

bool parseHeader(QByteArrayView data, SgiHeader *h)
{
    ByteReader r(data);
    const int magic = r.u16be();
    const int storage = r.u8();
    const int bpc = r.u8();
    const int dimension = r.u16be();
    const int xsize = r.u16be(), ysize = r.u16be(), zsize = r.u16be();
    r.seek(104);
    h->colourMap = r.u32be();
    if (!r.ok() || magic != 474 || storage > 1 || (bpc != 1 && bpc != 2) || dimension < 1 || dimension > 3)
        return false;
    if (xsize == 0 || h->colourMap > 3)
        return false;
    h->rle = storage == 1;
    h->bytesPerSample = bpc;
    h->width = xsize;
    // Lower dimensions leave the unused sizes undefined.
    h->height = dimension == 1 ? 1 : ysize;
    // With dimension 2 any stored zsize, even 0, is ignored and one channel is read; with
    // dimension 3 a zsize of 0 fails the check below.
    h->channels = dimension < 3 ? 1 : zsize;
    return h->height > 0 && h->channels > 0;
}

PictureResult damaged(const QString &why) { return failure(PictureError::Damaged, kFormat, why); }

// Expands one run-length coded row of samples; false when it does not yield exactly width.
bool unpackRow(QByteArrayView src, int bps, uint16_t *out, qint64 width)
{
    ByteReader r(src);
    auto sample = [&] { return bps == 1 ? uint16_t(r.u8()) : r.u16be(); };
    qint64 x = 0;
    for (;;) {
        // The control is a whole sample, so it takes two bytes in 16-bit files, though only its
        // low eight bits matter. With one-byte samples, hex 83 0A 14 1E 04 FF 00 gives 10, 20, 30,
        // then 255 four times, then ends: seven samples.
        const int control = sample();
        if (!r.ok())
            return false;
        const int count = control & 0x7f;
        // This zero is required even when the row is already full; data that stops before it fails
        // the read check above.
        if (count == 0)
            break;
        // Tested before anything is written, so out needs room for width samples and no more.
        if (count > width - x)
            return false;
        if (control & 0x80) {
            for (int i = 0; i < count; ++i)
                out[x++] = sample();
        } else {
            std::fill_n(out + x, count, sample());
            x += count;
        }
        if (!r.ok())
            return false;
    }
    return x == width;
}

} // namespace

bool probeSgi(QByteArrayView head)
{
    SgiHeader h;
    return head.size() > kHeaderSize && parseHeader(head, &h);
}

PictureResult decodeSgi(const Input &in)
{
    SgiHeader h;
    if (!parseHeader(in.data, &h))
        return damaged(QStringLiteral("bad header"));
    PictureError why = PictureError::None;
    if (!dimensionsAcceptable(h.width, h.height, &why))
        return failure(why, kFormat, QStringLiteral("dimensions %1 x %2").arg(h.width).arg(h.height));
    // parseHeader lets values 1 to 3 through, so probeSgi accepts such files and they get this
    // specific message here.
    if (h.colourMap != 0)
        return damaged(QStringLiteral("colour-map file %1, not a picture").arg(h.colourMap));

    const qint64 rows = h.height * h.channels;
    // Negative when the data ends inside the header; rows is at least 1, so the size checks below
    // then fail.
    const qint64 available = in.data.size() - kHeaderSize;
    const qint64 rowBytes = h.width * h.bytesPerSample;
    std::vector<uint32_t> starts, lengths;
    if (h.rle) {
        if (available < rows * 8)
            return damaged(QStringLiteral("row table truncated"));
        ByteReader t(in.data, kHeaderSize);
        starts.resize(size_t(rows));
        lengths.resize(size_t(rows));
        for (auto &s : starts)
            s = t.u32be();
        for (auto &l : lengths)
            l = t.u32be();
        // The sum is taken in 64 bits, so two large 32-bit values cannot wrap past the check.
        // Slicing the rows in the decoding loop relies on it.
        for (qint64 i = 0; i < rows; ++i)
            if (qint64(starts[size_t(i)]) + lengths[size_t(i)] > in.data.size())
                return damaged(QStringLiteral("row %1 lies beyond the end").arg(i));
    } else if (available < rows * rowBytes) {
        return damaged(QStringLiteral("planes truncated"));
    }

    // Channels past the fourth (rare extra planes) are not shown.
    const int used = std::min(h.channels, 4);
    const bool alpha = used == 2 || used == 4;
    QImage img = allocateImage(h.width, h.height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (img.isNull())
        return failure(PictureError::TooLarge, kFormat, QStringLiteral("out of memory"));
    // Each channel pass replaces only its own bits, so with one or three channels the alpha byte
    // keeps the 255 set here.
    img.fill(0xff000000u);

    std::vector<uint16_t> row(size_t(h.width));
    const auto *data = reinterpret_cast<const uint8_t *>(in.data.data());
    // Byte offsets of the channels inside a little-endian 0xAARRGGBB word.
    static constexpr int kGrey[] = {-1, 3};
    static constexpr int kColour[] = {2, 1, 0, 3};
    for (int z = 0; z < used; ++z) {
        for (qint64 line = 0; line < h.height; ++line) {
            const qint64 index = z * h.height + line;
            if (h.rle) {
                const QByteArrayView src = in.data.sliced(starts[size_t(index)], lengths[size_t(index)]);
                if (!unpackRow(src, h.bytesPerSample, row.data(), h.width))
                    return damaged(QStringLiteral("row %1 of channel %2 is broken").arg(line).arg(z));
            } else {
                const uint8_t *src = data + kHeaderSize + index * rowBytes;
                for (qint64 x = 0; x < h.width; ++x)
                    row[size_t(x)] = h.bytesPerSample == 1 ? src[x] : uint16_t(src[2 * x] << 8 | src[2 * x + 1]);
            }
            auto *px = reinterpret_cast<QRgb *>(img.scanLine(int(h.height - 1 - line)));
            // A target of -1 copies the value into red, green and blue; otherwise it is a byte
            // position, so 2 shifts by 16 into red.
            const int target = used <= 2 ? kGrey[z] : kColour[z];
            for (qint64 x = 0; x < h.width; ++x) {
                const uint32_t v = h.bytesPerSample == 1 ? row[size_t(x)] : from16(row[size_t(x)]);
                if (target < 0)
                    px[x] = (px[x] & 0xff000000u) | v << 16 | v << 8 | v;
                else
                    px[x] = (px[x] & ~(0xffu << (8 * target))) | v << (8 * target);
            }
        }
    }
    return finish(std::move(img), kFormat, in.fitInto);
}

} // namespace lum::pic
