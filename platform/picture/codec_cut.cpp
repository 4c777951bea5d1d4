// Dr. Halo CUT: a six-byte little-endian header (width, height, zero) and one run-length
// coded line after the other, each prefixed with its byte count. The colours live in a
// separate .PAL file of the same name; without it the indices are shown as grey levels.

#include <algorithm>
#include <array>

#include <QDir>
#include <QFileInfo>

#include "platform/fileread.h"
#include "platform/picture/bytereader.h"
#include "platform/picture/codec.h"

namespace lum::pic {

namespace {

constexpr qsizetype kHeaderSize = 6;
constexpr qint64 kMaxPaletteFile = 64 * 1024;

enum class LineResult { Ok, Truncated, Bad };

// Expands one line. Packets: 0 ends the line, high bit set = run of (n & 0x7f) copies of
// the next byte, otherwise n literal bytes. out may be null when only validating.
LineResult unpackLine(QByteArrayView line, uint8_t *out, qint64 width, uint8_t *maxIndex)
{
    ByteReader r(line);
    qint64 x = 0;
    while (!r.atEnd()) {
        const uint8_t packet = r.u8();
        if (packet == 0)
            break;
        const qint64 n = packet & 0x7f;
        if (x + n > width)
            return LineResult::Bad;
        if (packet & 0x80) {
            const uint8_t v = r.u8();
            if (!r.ok())
                return LineResult::Truncated;
            if (out)
                std::fill(out + x, out + x + n, v);
            if (maxIndex && n > 0)
                *maxIndex = std::max(*maxIndex, v);
        } else {
            const QByteArrayView lit = r.take(n);
            if (!r.ok())
                return LineResult::Truncated;
            if (out)
                std::copy(lit.begin(), lit.end(), out + x);
            if (maxIndex)
                for (char c : lit)
                    *maxIndex = std::max(*maxIndex, uint8_t(c));
        }
        x += n;
    }
    return x == width ? LineResult::Ok : LineResult::Truncated;
}

// Finds name.pal beside the picture whatever the case of the name or the extension.
QString companionPalette(const QString &picturePath)
{
    if (picturePath.isEmpty())
        return {};
    const QFileInfo info(picturePath);
    const QString wanted = info.completeBaseName() + QStringLiteral(".pal");
    const QString exact = info.dir().filePath(wanted);
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList entries = info.dir().entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : entries)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return info.dir().filePath(name);
    return {};
}

// Dr. Halo palette: 40-byte header ("AH", ..., highest index at 0x0c, maxima of red,
// green and blue at 0x0e..0x12), then six-byte entries that never straddle a 512-byte
// block. Returns false when the file is not a usable palette.
bool readPalette(const QString &path, std::array<QRgb, 256> *palette)
{
    const FileRead file = readRegularFile(path, kMaxPaletteFile);
    if (!file.ok())
        return false;
    const QByteArray &bytes = file.data;
    ByteReader r(bytes);
    if (r.u8() != 'A' || r.u8() != 'H')
        return false;
    r.seek(0x0c);
    const int maxIndex = r.u16le();
    const int maxima[3] = {r.u16le(), r.u16le(), r.u16le()};
    if (!r.ok() || maxIndex > 255 || maxima[0] == 0 || maxima[1] == 0 || maxima[2] == 0)
        return false;
    palette->fill(qRgb(0, 0, 0));
    r.seek(40);
    for (int i = 0; i <= maxIndex; ++i) {
        if (512 - r.pos() % 512 < 6)
            r.seek((r.pos() / 512 + 1) * 512);
        int c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = std::min<int>(r.u16le(), maxima[k]) * 255 / maxima[k];
        if (!r.ok())
            return false;
        (*palette)[size_t(i)] = qRgb(c[0], c[1], c[2]);
    }
    return true;
}

// Without a palette the indices become grey levels spread over the range the picture
// uses (two, sixteen or 256 levels), so that a 16-colour picture is not nearly black.
std::array<QRgb, 256> greyRamp(uint8_t maxIndex)
{
    const int levels = maxIndex < 2 ? 2 : maxIndex < 16 ? 16 : 256;
    std::array<QRgb, 256> ramp;
    for (int i = 0; i < 256; ++i) {
        const int g = std::min(i, levels - 1) * 255 / (levels - 1);
        ramp[size_t(i)] = qRgb(g, g, g);
    }
    return ramp;
}

} // namespace

bool probeCut(QByteArrayView head)
{
    ByteReader r(head);
    const qint64 width = r.u16le(), height = r.u16le();
    const int reserved = r.u16le();
    if (!r.ok() || width == 0 || height == 0 || reserved != 0)
        return false;
    // Every line visible in head must expand to exactly width pixels; at least one must.
    int complete = 0;
    for (qint64 y = 0; y < height && complete < 16; ++y) {
        const int count = r.u16le();
        if (!r.ok() || count < 2)
            return complete > 0 && !r.ok();
        const QByteArrayView line = r.take(count);
        if (!r.ok())
            return complete > 0;
        if (unpackLine(line, nullptr, width, nullptr) != LineResult::Ok)
            return false;
        ++complete;
    }
    return complete > 0;
}

PictureResult decodeCut(const Input &in)
{
    constexpr auto fmt = PictureFormat::Cut;
    ByteReader r(in.data);
    const qint64 width = r.u16le(), height = r.u16le();
    r.skip(2);
    if (!r.ok())
        return failure(PictureError::Damaged, fmt, QStringLiteral("header truncated"));
    PictureError why = PictureError::None;
    if (!dimensionsAcceptable(width, height, &why))
        return failure(why, fmt, QStringLiteral("dimensions %1 x %2").arg(width).arg(height));
    // A line takes at least its count and one two-byte run per 127 pixels; a header
    // promising more than the data can hold is rejected before the allocation.
    const qint64 minLine = 2 + 2 * ((width + 126) / 127);
    if (r.remaining() / minLine < height)
        return failure(PictureError::Damaged, fmt, QStringLiteral("fewer bytes than lines"));
    QImage img = allocateImage(width, height, QImage::Format_Indexed8);
    if (img.isNull())
        return failure(PictureError::TooLarge, fmt, QStringLiteral("out of memory"));

    uint8_t maxIndex = 0;
    for (qint64 y = 0; y < height; ++y) {
        const int count = r.u16le();
        const QByteArrayView line = r.take(count);
        if (!r.ok())
            return failure(PictureError::Damaged, fmt, QStringLiteral("line %1 truncated").arg(y));
        uint8_t *out = img.scanLine(int(y));
        if (unpackLine(line, out, width, &maxIndex) != LineResult::Ok)
            return failure(PictureError::Damaged, fmt, QStringLiteral("line %1 does not hold %2 pixels").arg(y).arg(width));
    }

    std::array<QRgb, 256> palette;
    const QString palPath = companionPalette(in.path);
    if (palPath.isEmpty() || !readPalette(palPath, &palette))
        palette = greyRamp(maxIndex);
    img.setColorTable(QList<QRgb>(palette.begin(), palette.end()));
    return finish(std::move(img), fmt, in.fitInto);
}

} // namespace lum::pic
