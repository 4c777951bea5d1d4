// Wavefront RLA and its RPF extension: a 740-byte big-endian header, a table of one
// offset per scanline (bottom line first), and per scanline one run-length coded block
// per channel (colour channels, then matte channels, then auxiliary channels we skip).
// Samples of more than eight bits take two bytes, stored as two planes in the block: the
// row's high bytes, then its low bytes.

#include <algorithm>
#include <vector>

#include "platform/picture/bytereader.h"
#include "platform/picture/codec.h"
#include "platform/picture/samples.h"

namespace lum::pic {

namespace {

constexpr qsizetype kHeaderSize = 740;

struct RlaHeader {
    qint64 width = 0, height = 0;
    int colourChannels = 0, matteChannels = 0, auxChannels = 0;
    int colourBits = 8, matteBits = 8;
};

// Text fields of the header hold printable ASCII up to the first NUL.
bool textFieldPlausible(QByteArrayView field)
{
    for (char c : field) {
        if (c == 0)
            return true;
        const auto u = uint8_t(c);
        if (u < 0x20 || u > 0x7e)
            return false;
    }
    return true;
}

// Parses and validates the fixed header; false when it is not an RLA header.
bool parseHeader(QByteArrayView data, RlaHeader *out)
{
    if (data.size() < kHeaderSize)
        return false;
    ByteReader r(data);
    const int wl = r.s16be(), wr = r.s16be(), wb = r.s16be(), wt = r.s16be();
    const int al = r.s16be(), ar = r.s16be(), ab = r.s16be(), at = r.s16be();
    r.skip(4);  // frame, storage type
    const int numChan = r.s16be(), numMatte = r.s16be(), numAux = r.s16be();
    if (!r.ok() || wl > wr || wb > wt || al > ar || ab > at)
        return false;
    if (numChan < 1 || numChan > 16 || numMatte < 0 || numMatte > 16 || numAux < 0 || numAux > 64)
        return false;
    // gamma, red/green/blue primaries, white point; name..date; aspect, aspect ratio, chan
    static constexpr std::pair<int, int> textFields[] = {
        {28, 16}, {44, 24}, {68, 24}, {92, 24}, {116, 24}, {548, 24}, {572, 8}, {580, 32}};
    for (auto [offset, length] : textFields)
        if (!textFieldPlausible(data.sliced(offset, length)))
            return false;
    ByteReader bits(data, 658);
    int chanBits = bits.s16be();
    bits.skip(2);  // matte type
    int matteBits = bits.s16be();
    // Older writers leave the depth fields zero and mean eight bits.
    if (chanBits == 0)
        chanBits = 8;
    if (matteBits == 0)
        matteBits = 8;
    if (chanBits < 1 || chanBits > 32 || matteBits < 1 || matteBits > 32)
        return false;
    out->width = qint64(ar) - al + 1;
    out->height = qint64(at) - ab + 1;
    out->colourChannels = numChan;
    out->matteChannels = numMatte;
    out->auxChannels = numAux;
    out->colourBits = chanBits;
    out->matteBits = matteBits;
    return true;
}

// Expands one channel's run-length block into exactly width samples.
bool unpackChannel(QByteArrayView block, uint8_t *out, qint64 width)
{
    ByteReader r(block);
    qint64 x = 0;
    while (x < width) {
        if (r.atEnd())
            return false;
        const int count = int8_t(r.u8());
        if (count >= 0) {
            const uint8_t value = r.u8();
            const qint64 n = std::min<qint64>(count + 1, width - x);
            std::fill(out + x, out + x + n, value);
            x += n;
        } else {
            const qint64 n = std::min<qint64>(-count, width - x);
            if (!r.read(out + x, n))
                return false;
            x += n;
        }
        if (!r.ok())
            return false;
    }
    return true;
}

uint8_t scaleSample(uint8_t v, int bits)
{
    if (bits >= 8)
        return v;
    const int max = (1 << bits) - 1;
    return uint8_t(std::min(int(v), max) * 255 / max);
}

int sampleBytes(int bits) { return bits > 8 ? 2 : 1; }

// One channel's unpacked row (sampleBytes(bits) planes of width bytes) as 8-bit samples.
void toBytes(const uint8_t *raw, uint8_t *out, qint64 width, int bits)
{
    if (bits <= 8) {
        for (qint64 x = 0; x < width; ++x)
            out[x] = scaleSample(raw[x], bits);
        return;
    }
    const uint32_t max = (1u << bits) - 1;
    for (qint64 x = 0; x < width; ++x)
        out[x] = scaleToByte(uint32_t(raw[x]) << 8 | raw[width + x], max);
}

} // namespace

bool probeRla(QByteArrayView head)
{
    RlaHeader h;
    if (!parseHeader(head, &h))
        return false;
    // The scanline table follows the header; every offset visible in head must point
    // past the table.
    const qint64 tableEnd = kHeaderSize + 4 * h.height;
    ByteReader r(head, kHeaderSize);
    const qint64 visible = std::min<qint64>(h.height, r.remaining() / 4);
    if (visible < 1)
        return false;
    for (qint64 i = 0; i < visible; ++i)
        if (qint64(r.u32be()) < tableEnd)
            return false;
    return true;
}

PictureResult decodeRla(const Input &in)
{
    constexpr auto fmt = PictureFormat::Rla;
    RlaHeader h;
    if (!parseHeader(in.data, &h))
        return failure(PictureError::Damaged, fmt, QStringLiteral("bad header"));
    PictureError why = PictureError::None;
    if (!dimensionsAcceptable(h.width, h.height, &why))
        return failure(why, fmt, QStringLiteral("dimensions %1 x %2").arg(h.width).arg(h.height));
    // Wider channels hold floating-point samples, stored in the writer's own byte order.
    if (h.colourBits > 16)
        return failure(PictureError::NotAPicture, fmt, QStringLiteral("%1-bit channels not supported").arg(h.colourBits));

    ByteReader table(in.data, kHeaderSize);
    if (table.remaining() / 4 < h.height)
        return failure(PictureError::Damaged, fmt, QStringLiteral("scanline table truncated"));
    std::vector<uint32_t> offsets(size_t(h.height));
    for (auto &o : offsets)
        o = table.u32be();

    const bool grey = h.colourChannels < 3;
    const bool alpha = h.matteChannels > 0 && h.matteBits <= 16;
    QImage img = allocateImage(h.width, h.height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (img.isNull())
        return failure(PictureError::TooLarge, fmt, QStringLiteral("out of memory"));

    const int wanted = (grey ? 1 : 3);
    std::vector<uint8_t> planes(size_t(h.width) * 4);
    std::vector<uint8_t> raw(size_t(h.width) * 2);
    for (qint64 line = 0; line < h.height; ++line) {
        ByteReader r(in.data);
        if (!r.seek(offsets[size_t(line)]))
            return failure(PictureError::Damaged, fmt, QStringLiteral("scanline offset beyond end"));
        uint8_t *red = planes.data(), *green = red + h.width, *blue = green + h.width, *matte = blue + h.width;
        uint8_t *dest[4] = {red, grey ? red : green, grey ? red : blue, matte};
        // Colour channels beyond the first three are read past but not kept.
        const int channels = h.colourChannels + (alpha ? 1 : 0);
        for (int c = 0; c < channels; ++c) {
            const bool isMatte = c >= h.colourChannels;
            const int length = r.u16be();
            const QByteArrayView block = r.take(length);
            if (!r.ok())
                return failure(PictureError::Damaged, fmt, QStringLiteral("scanline %1 truncated").arg(line));
            if (!isMatte && c >= wanted)
                continue;
            const int bits = isMatte ? h.matteBits : h.colourBits;
            if (!unpackChannel(block, raw.data(), h.width * sampleBytes(bits)))
                return failure(PictureError::Damaged, fmt, QStringLiteral("scanline %1 channel %2 short").arg(line).arg(c));
            toBytes(raw.data(), isMatte ? dest[3] : dest[c], h.width, bits);
        }
        auto *px = reinterpret_cast<QRgb *>(img.scanLine(int(h.height - 1 - line)));
        for (qint64 x = 0; x < h.width; ++x)
            px[x] = qRgba(dest[0][x], dest[1][x], dest[2][x], alpha ? matte[x] : 255);
    }
    return finish(std::move(img), fmt, in.fitInto);
}

} // namespace lum::pic
