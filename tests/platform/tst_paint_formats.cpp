// Targa, PCX, Photoshop, Paint Shop Pro, SGI and the portable maps: pictures written by other
// programs and by our writers here, recognition and damaged input.
#include <functional>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/picture.h"
#include "platform/picture/codec.h"
#include "tests/support/testbytes.h"

using namespace lum;
using namespace lum::test;

// Builds picture files in memory and holds the result of recognising or decoding them against an
// expected image, format or error. Small generators draw test images, the writers for the
// different formats turn them into bytes, and a _data slot puts bytes and expectation into rows
// for the test slot of the same name. Decoding tests go through decode() and most of them end in
// difference(), while recognition() asks recognisePicture() without decoding. One table has
// outside programs write the files instead and skips a row when its program yields nothing. The
// metatype declarations let PictureError and PictureFormat serve as column types in these tables.
Q_DECLARE_METATYPE(lum::PictureError)
Q_DECLARE_METATYPE(lum::PictureFormat)

namespace {

// ---------------------------------------------------------------- byte helpers


// Runs on the left half (for the run-length paths), varying pixels on the right (literals).
QImage samplePicture(int w, int h, bool alpha)
{
    // Drawn in ARGB32 so that setPixel keeps the alpha it is given; the opaque variant is
    // converted only at the end.
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The constant part is red 200 and green 30. Blue still rises by one per pixel, so
            // planar writers meet runs in two channels while neighbouring whole pixels differ even
            // in the left half.
            const bool run = x < w / 2;
            // Masking with 255 makes the ramps wrap instead of leaving the byte range: alpha at x
            // = 10 is 5, and at x = 11 it is -20 & 255 = 236.
            img.setPixel(x, y, qRgba(run ? 200 : (10 * x + 40 * y) & 255, run ? 30 : (250 - 20 * x) & 255,
                                     (17 * y + x) & 255, alpha ? (255 - 25 * x) & 255 : 255));
        }
    // RGB32 has no alpha channel, which matters because the tests compare hasAlphaChannel() as
    // well as the pixels.
    return alpha ? img : img.convertToFormat(QImage::Format_RGB32);
}

// Red, green and blue are equal everywhere, so allGray() holds and convertWithTool() hands the
// picture to the netpbm tools as a PGM. The left half is a flat 90, which gives runs of whole
// pixels too, unlike samplePicture().
QImage greyPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The right half steps by 13 per column and 29 per row, wrapped to a byte: x = 7, y =
            // 2 gives 91 + 58 = 149.
            const int g = x < w / 2 ? 90 : (13 * x + 29 * y) & 255;
            img.setPixel(x, y, qRgb(g, g, g));
        }
    // Dropping the alpha channel lets the result be compared with decoded files that must report
    // none.
    return img.convertToFormat(QImage::Format_RGB32);
}

// At most four colours, so that palette writers keep them exactly.
QImage fewColours(int w, int h)
{
    // The list holds black, white and two saturated or mixed colours, so a swapped channel or a
    // shifted palette entry shows up in the comparison.
    static const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(20, 200, 90), qRgb(255, 255, 255)};
    QImage img(w, h, QImage::Format_ARGB32);
    // A colour lasts three pixels and the sequence moves on by one per row: row 0 starts with
    // three of colour 0, row 1 with three of colour 1. That gives short runs without making the
    // rows alike.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, colours[(x / 3 + y) % 4]);
    return img.convertToFormat(QImage::Format_RGB32);
}

// Only pure black and pure white occur, so one-bit formats can keep the picture exactly.
QImage blackWhite(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    // The squares give three row patterns in turn. Row 0 is black where x is a multiple of 3, row
    // 1 is entirely white because x * x + 1 never divides by 3, and row 2 is black exactly where
    // row 0 was white.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, (x * x + y) % 3 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return img.convertToFormat(QImage::Format_RGB32);
}

// Empty when both agree within tolerance per channel, otherwise where and how they differ.
QString difference(const QImage &actual, const QImage &expected, int tolerance, bool compareAlpha)
{
    // Sizes come first, because the loop below walks the actual size and would otherwise ask the
    // expected picture for pixels it does not have.
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width()).arg(actual.height()).arg(expected.width()).arg(expected.height());
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            // pixel() yields an ARGB value whatever the storage format, so an RGB32 picture can be
            // held against an ARGB32 one; formats without alpha report 255.
            const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
            // The tolerance is inclusive: with 2, a channel may be off by 2 but not by 3. With 0
            // the colours must match exactly.
            const bool bad = std::abs(qRed(a) - qRed(e)) > tolerance || std::abs(qGreen(a) - qGreen(e)) > tolerance
                             || std::abs(qBlue(a) - qBlue(e)) > tolerance
                             || (compareAlpha && std::abs(qAlpha(a) - qAlpha(e)) > tolerance);
            if (bad)
                return QStringLiteral("pixel %1,%2 is %3, expected %4")
                    .arg(x).arg(y).arg(a, 8, 16, QChar('0')).arg(e, 8, 16, QChar('0'));
        }
    // Callers take the empty string as agreement and print anything else as the failure message.
    // Only the first differing pixel in row order is reported.
    return {};
}

// Single way into the reader for the decoding tests. An empty ext leaves recognition to the bytes
// alone; the default fit is an invalid QSize and is passed on unchanged.
PictureResult decode(const QByteArray &bytes, const QString &ext, QSize fit = QSize())
{
    return readPictureData(bytes, ext, fit);
}

// ---------------------------------------------------------------- Targa writer

struct Tga {
    // The defaults describe an uncompressed true-colour file with 24 bits per pixel, no colour map
    // and bottom-left origin. Nothing ties the fields together: whoever sets type, depth or size
    // must supply matching map and pixels, which also lets tests describe contradictory headers.
    int idLength = 0, mapType = 0, type = 2, mapFirst = 0, mapLength = 0, mapDepth = 0;
    // In the descriptor the low four bits count the alpha bits per pixel, 0x10 means right to left
    // and 0x20 means top row first. So 0x28 is a top-left picture with eight alpha bits.
    int width = 0, height = 0, depth = 24, descriptor = 0;
    // Both are written as they stand, so they must already have the file's byte order and any
    // run-length coding.
    QByteArray map, pixels;
    bool footer = false;

    // Serialises the current state and changes nothing, so one Tga can be altered and written
    // again for the next row of a table. The header comes to 18 bytes, with the multi-byte fields
    // little-endian.
    QByteArray bytes() const
    {
        QByteArray b;
        put8(b, idLength);
        put8(b, mapType);
        put8(b, type);
        put16le(b, mapFirst);
        put16le(b, mapLength);
        put8(b, mapDepth);
        // The four zero bytes are the x and y origin, two bytes each.
        put32le(b, 0);
        put16le(b, width);
        put16le(b, height);
        put8(b, depth);
        put8(b, descriptor);
        // Order matters here: the ID text, then the colour map, then the pixels, with no offsets
        // in the header to find them by. A reader has to work out each start from the lengths
        // before it.
        b += QByteArray(idLength, 'i') + map + pixels;
        // The 26-byte footer consists of two zero offsets, meaning no extension or developer area,
        // and the signature.
        if (footer) {
            put32le(b, 0);
            put32le(b, 0);
            // The length of 18 takes in the terminating zero after the 17 visible characters,
            // which belongs to the signature.
            b += QByteArray("TRUEVISION-XFILE.", 18);
        }
        return b;
    }
};

// Three single bytes in the order given. Palettes use it directly for red, green, blue; bgr() uses
// it with the order reversed.
QByteArray triple(int a, int b, int c)
{
    QByteArray out;
    put8(out, a);
    put8(out, b);
    put8(out, c);
    return out;
}

// Blue first is the pixel order of Targa, and the palette entries in pspPaletted() use it as well.
QByteArray bgr(QRgb c) { return triple(qBlue(c), qGreen(c), qRed(c)); }
// Appends alpha as the fourth byte, which is why the zero-alpha row of targa_data() can reach it
// at offsets 3, 7, 11 and so on.
QByteArray bgra(QRgb c) { return bgr(c) + char(qAlpha(c)); }

// Rows in the given order and direction as 24- or 32-bit pixels.
QByteArray tgaPixels(const QImage &img, bool alpha, bool bottomUp, bool rightToLeft)
{
    // The flags only order the bytes; the caller must set the matching descriptor bits in Tga, or
    // the file will describe a flipped picture.
    QByteArray out;
    for (int r = 0; r < img.height(); ++r) {
        // r counts rows in file order and y is the picture row: with 5 rows stored bottom-up, the
        // first file row is y = 4.
        const int y = bottomUp ? img.height() - 1 - r : r;
        for (int i = 0; i < img.width(); ++i) {
            const int x = rightToLeft ? img.width() - 1 - i : i;
            // For a picture without an alpha channel the fourth byte comes out as 255.
            out += alpha ? bgra(img.pixel(x, y)) : bgr(img.pixel(x, y));
        }
    }
    return out;
}

// Run-length codes a pixel stream as one sequence, so packets run across scanlines.
QByteArray tgaRle(const QByteArray &stream, int bpp)
{
    // A packet is a header byte followed by pixels. The top bit marks a run, whose single pixel is
    // repeated, and the low seven bits hold the count minus one. One-byte pixels A A B C C become
    // 81 A, 00 B, 81 C.
    QByteArray out;
    // Counts whole pixels, so the stream length should be a multiple of bpp; a remainder would not
    // be written.
    const qsizetype n = stream.size() / bpp;
    qsizetype i = 0;
    auto px = [&](qsizetype k) { return stream.mid(k * bpp, bpp); };
    while (i < n) {
        qsizetype run = 1;
        // 128 is the most that seven bits of count minus one can express. Whole pixels are
        // compared, not bytes.
        while (i + run < n && run < 128 && px(i + run) == px(i))
            ++run;
        if (run >= 2) {
            put8(out, 0x80 | int(run - 1));
            out += px(i);
            i += run;
            continue;
        }
        qsizetype lit = 1;
        // A literal ends as soon as the next two pixels are equal, so that they open a run packet
        // of their own, or when 128 pixels are collected.
        while (i + lit < n && lit < 128 && !(i + lit + 1 < n && px(i + lit) == px(i + lit + 1)))
            ++lit;
        put8(out, int(lit - 1));
        out += stream.mid(i * bpp, lit * bpp);
        i += lit;
    }
    return out;
}

// ---------------------------------------------------------------- PCX writer

QByteArray pcxRle(const QByteArray &line)
{
    // A byte with its two top bits set is a count for the byte after it; any other byte stands for
    // itself. 05 05 05 becomes c3 05, while a single 05 stays 05.
    QByteArray out;
    qsizetype i = 0;
    while (i < line.size()) {
        // Six bits remain for the count, hence the limit of 63.
        qsizetype run = 1;
        while (i + run < line.size() && run < 63 && line[i + run] == line[i])
            ++run;
        // A lone value from 0xc0 upwards would be read as a count, so it has to be written as a
        // run of one: c5 becomes c1 c5.
        if (run > 1 || uint8_t(line[i]) >= 0xc0) {
            put8(out, 0xc0 | int(run));
            out += line[i];
        } else {
            out += line[i];
        }
        i += run;
    }
    return out;
}

// planes: the scanline bytes of every row, already laid out plane after plane.
QByteArray makePcx(int version, int bpp, int planes, int w, int h, int bytesPerLine, const QList<QByteArray> &lines,
               const QByteArray &egaPalette = {}, const QByteArray &tail = {}, bool continuousRuns = false)
{
    // The fixed header has 128 bytes. Starting from zeros leaves xmin and ymin at bytes 4 to 7 at
    // 0, so the window begins at the top left.
    QByteArray b(128, '\0');
    b[0] = 0x0a;
    b[1] = char(version);
    // Encoding 1 stands for run-length coding. The recognition table sets this byte to 0 to get a
    // file that must be refused.
    b[2] = 1;
    b[3] = char(bpp);
    // The window stores the last column and row, not the size: a width of 7 is written as 6. The
    // bytes are little-endian, here and for the line length.
    b[8] = char((w - 1) & 0xff);
    b[9] = char((w - 1) >> 8);
    b[10] = char((h - 1) & 0xff);
    b[11] = char((h - 1) >> 8);
    // Overwrites as many bytes as it inserts, so the header keeps its length and the indexes below
    // stay right. There is room for 16 entries of three bytes; an empty palette changes nothing.
    b.replace(16, egaPalette.size(), egaPalette);
    b[65] = char(planes);
    b[66] = char(bytesPerLine & 0xff);
    b[67] = char(bytesPerLine >> 8);
    // Joining the lines before packing allows a run to span two of them; otherwise packing starts
    // anew with every line and no run can cross.
    if (continuousRuns)
        b += pcxRle(lines.join());
    else
        for (const QByteArray &l : lines)
            b += pcxRle(l);
    // The tail follows the packed data directly. For 256 colours it has to be the marker byte 0x0c
    // and 768 palette bytes, since a reader finds that palette from the end of the file.
    return b + tail;
}

// ---------------------------------------------------------------- Photoshop writer

QByteArray packBits(const QByteArray &s)
{
    // The header byte is signed: a run of n is written as 1 - n, a literal of n as n - 1. So 07 07
    // 07 09 becomes fe 07 00 09.
    QByteArray out;
    qsizetype i = 0;
    while (i < s.size()) {
        qsizetype run = 1;
        // With at most 128 repeats the lowest header is -127, so -128, which PackBits reserves as
        // a no-op, is never produced.
        while (i + run < s.size() && run < 128 && s[i + run] == s[i])
            ++run;
        if (run >= 2) {
            put8(out, int(1 - run));
            out += s[i];
            i += run;
            continue;
        }
        qsizetype lit = 1;
        // Stops in front of two equal bytes so that they can form the next run, the same rule as
        // in tgaRle() but on single bytes.
        while (i + lit < s.size() && lit < 128 && !(i + lit + 1 < s.size() && s[i + lit] == s[i + lit + 1]))
            ++lit;
        put8(out, int(lit - 1));
        out += s.mid(i, lit);
        i += lit;
    }
    return out;
}

// channelRows: per channel, per row, the stored bytes.
QByteArray psd(int mode, int depth, int w, int h, const QList<QList<QByteArray>> &channelRows, bool rle,
               const QByteArray &modeData = {}, int version = 1)
{
    // Fixed part of 26 bytes, big-endian: signature, version, six reserved bytes, channel count,
    // height before width, depth and mode. Several damaged files patch it by offset, for instance
    // height and width at 14, so the order and widths here must not shift.
    QByteArray b("8BPS");
    put16be(b, version);
    b += QByteArray(6, '\0');
    // The channel count comes from the data itself and cannot disagree with it; width, height and
    // depth are taken on trust and must fit the stored rows.
    put16be(b, int(channelRows.size()));
    put32be(b, h);
    put32be(b, w);
    put16be(b, depth);
    put16be(b, mode);
    // Length and contents of the colour mode section. In these tests only the indexed picture
    // fills it, with its 768-byte colour table.
    put32be(b, modeData.size());
    b += modeData;
    put32be(b, 0);  // image resources
    if (version == 2)
        put32be(b, 0);  // large documents give the layer section's length in 64 bits
    // In version 2 the zero written just before becomes the high half of a 64-bit length, so both
    // versions announce the same four bytes of content.
    put32be(b, 4);      // layers: a section of four bytes, to be skipped
    put32be(b, 0x4c61796bLL);
    // One compression code covers the whole merged picture: 1 for PackBits, 0 for plain bytes.
    put16be(b, rle ? 1 : 0);
    // Plain data is planar: all rows of the first channel, then all rows of the second, without
    // any table.
    if (!rle) {
        for (const auto &rows : channelRows)
            b += rows.join();
        return b;
    }
    // Packed rows are collected apart because the table with the lengths of all rows in all
    // channels must come before the first of them. Entries take two bytes in version 1 and four in
    // version 2.
    QByteArray data;
    for (const auto &rows : channelRows)
        for (const QByteArray &row : rows) {
            // Rows are packed singly, so that each table entry is the exact packed size of one row
            // and no run reaches into the next.
            const QByteArray p = packBits(row);
            if (version == 2)
                put32be(b, p.size());
            else
                put16be(b, int(p.size()));
            data += p;
        }
    return b + data;
}

QList<QList<QByteArray>> psdChannels(const QImage &img, int count)
{
    // Splits the picture into planes of 8-bit samples, top row first, in the order red, green,
    // blue, alpha. A count of 3 leaves alpha out. The result has the shape that psd() expects:
    // channel, then row.
    QList<QList<QByteArray>> channels(count);
    for (int c = 0; c < count; ++c)
        for (int y = 0; y < img.height(); ++y) {
            QByteArray row;
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                put8(row, c == 0 ? qRed(p) : c == 1 ? qGreen(p) : c == 2 ? qBlue(p) : qAlpha(p));
            }
            channels[c] << row;
        }
    return channels;
}

// ---------------------------------------------------------------- SGI writer

QByteArray makeSgi(const QImage &img, int channels, bool rle, int bpc = 1)
{
    const int w = img.width(), h = img.height();
    // The header fills 512 bytes, though only the first 12 are set here; the rest stays zero.
    // Pixel data or the row table starts right behind it.
    QByteArray b(512, '\0');
    QByteArray head;
    put16be(head, 474);
    put8(head, rle ? 1 : 0);
    put8(head, bpc);
    // The dimension field is 2 for a single channel and 3 once there are several, even for grey
    // with alpha.
    put16be(head, channels == 1 ? 2 : 3);
    put16be(head, w);
    put16be(head, h);
    put16be(head, channels);
    // Replaces exactly as many bytes as it writes, which keeps the header at 512 bytes.
    b.replace(0, head.size(), head);
    auto sample = [&](int x, int y, int c) {
        // File row 0 is the bottom row of the picture: with h = 5 it reads y = 4.
        const QRgb p = img.pixel(x, h - 1 - y);  // bottom row first
        // With one or two channels the first is grey, taken from red, and the second is alpha;
        // from three upwards the order is red, green, blue, alpha.
        const int v = channels <= 2 ? (c == 0 ? qRed(p) : qAlpha(p))
                                    : (c == 0 ? qRed(p) : c == 1 ? qGreen(p) : c == 2 ? qBlue(p) : qAlpha(p));
        // Multiplying by 257 repeats the byte in both halves, 0x80 to 0x8080 and 255 to 65535, so
        // that scaling back to 8 bits returns the original value.
        return bpc == 1 ? v : v * 257;
    };
    // In 16-bit files the run counts and the closing zero are two bytes wide as well, so they go
    // through this helper like the samples.
    auto putSample = [&](QByteArray &out, int v) { bpc == 1 ? put8(out, v) : put16be(out, v); };
    if (!rle) {
        // Without compression the samples simply follow channel by channel and row by row, with no
        // table.
        for (int c = 0; c < channels; ++c)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    putSample(b, sample(x, y, c));
        return b;
    }
    QList<qint64> starts, lengths;
    QByteArray data;
    // Packed rows begin behind two tables of four-byte entries, a start and a length for each row
    // of each channel. Five rows in four channels give 512 + 160 = 672.
    const qint64 base = 512 + 8LL * h * channels;
    for (int c = 0; c < channels; ++c)
        for (int y = 0; y < h; ++y) {
            QByteArray row;
            int x = 0;
            while (x < w) {
                int run = 1;
                // The low seven bits hold the count, so a run ends at 127.
                while (x + run < w && run < 127 && sample(x + run, y, c) == sample(x, y, c))
                    ++run;
                // Here a count without the top bit repeats the value after it, and a count with
                // the top bit copies that many values. This is the reverse of the flag in Targa.
                // Single values are written as copies of one.
                if (run >= 2) {
                    putSample(row, run);
                    putSample(row, sample(x, y, c));
                } else {
                    putSample(row, 0x80 | 1);
                    putSample(row, sample(x, y, c));
                }
                x += run;
            }
            // A count of zero closes the row and is included in its stored length.
            putSample(row, 0);
            // Starts are measured from the beginning of the file, and lengths count bytes rather
            // than samples.
            starts << base + data.size();
            lengths << row.size();
            data += row;
        }
    // All starts come first, then all lengths, both in the channel and row order in which the rows
    // were packed.
    for (qint64 s : starts)
        put32be(b, s);
    for (qint64 l : lengths)
        put32be(b, l);
    return b + data;
}

// ---------------------------------------------------------------- Paint Shop Pro writer

QByteArray pspBlock(int id, const QByteArray &body)
{
    // A block header has ten bytes: the marker with its terminating zero, a two-byte id and the
    // length of the body alone. Blocks nest by passing one as the body of another, and the length
    // lets a reader step over ids it does not need.
    QByteArray b("~BK", 4);
    put16le(b, id);
    put32le(b, body.size());
    return b + body;
}

// The values go into the files as the compression field, so they are the format's codes and not
// free to be renumbered.
enum PspCompression { PspNone = 0, PspRle = 1, PspLz77 = 2 };

// Packs one channel in the way the attribute blocks announce; the same compression value has to be
// given to both.
QByteArray pspCompress(const QByteArray &raw, int compression)
{
    // qCompress() puts the uncompressed length in four bytes before the stream. The channel header
    // carries that length already, so those bytes have to go.
    if (compression == PspLz77)
        return qCompress(raw).mid(4);  // zlib stream without Qt's size prefix
    if (compression == PspNone)
        return raw;
    // A count above 128 repeats the next byte count - 128 times; a smaller one introduces that
    // many literal bytes. 07 07 07 09 becomes 83 07 01 09.
    QByteArray out;
    qsizetype i = 0;
    while (i < raw.size()) {
        qsizetype run = 1;
        // Limited to 127 so that 128 + run still fits into a byte.
        while (i + run < raw.size() && run < 127 && raw[i + run] == raw[i])
            ++run;
        // Runs of one or two bytes are written as literals, so both kinds of packet occur in
        // ordinary test pictures.
        if (run >= 3) {
            put8(out, 128 + int(run));
            out += raw[i];
            i += run;
        } else {
            const qsizetype lit = std::min<qsizetype>(run, raw.size() - i);
            put8(out, int(lit));
            out += raw.mid(i, lit);
            i += lit;
        }
    }
    return out;
}

QByteArray pspChannel(const QByteArray &raw, int compression, int bitmapType, int channelType)
{
    // Packed before the header is built, because the header states the packed size next to the raw
    // one.
    const QByteArray packed = pspCompress(raw, compression);
    QByteArray b;
    // The header counts itself: three four-byte and two two-byte fields make 16. The bitmap type
    // tells picture data (0) from a transparency mask (1); the channel type is 1 to 3 for red,
    // green and blue, and 0 where there is only one channel.
    put32le(b, 16);
    put32le(b, packed.size());
    put32le(b, raw.size());
    put16le(b, bitmapType);
    put16le(b, channelType);
    return pspBlock(5, b + packed);
}

// One plane of the picture, rows padded to four bytes.
QByteArray pspPlane(const QImage &img, int c)
{
    // c picks red, green, blue or, for 3, alpha. The padding is part of the raw size given in the
    // channel header: a 7 x 4 plane has 32 bytes, not 28.
    QByteArray out;
    for (int y = 0; y < img.height(); ++y) {
        QByteArray row;
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            put8(row, c == 0 ? qRed(p) : c == 1 ? qGreen(p) : c == 2 ? qBlue(p) : qAlpha(p));
        }
        while (row.size() % 4)
            row += '\0';
        out += row;
    }
    return out;
}

QByteArray pspImageAttributes(int w, int h, int compression, int depth)
{
    // The leading 46 is the length of this chunk including the field itself, so adding or dropping
    // a field means changing it. Width and height follow directly; the oversized file in
    // damaged_data() patches them by offset.
    QByteArray a;
    put32le(a, 46);
    put32le(a, w);
    put32le(a, h);
    a += QByteArray(8, '\0');  // resolution
    put8(a, 0);
    put16le(a, compression);
    put16le(a, depth);
    put16le(a, 1);
    put32le(a, depth == 24 ? 1 << 24 : 1 << depth);
    put8(a, 0);
    put32le(a, w * h * depth / 8);
    put32le(a, 0);
    put16le(a, 1);
    put32le(a, 1);
    return pspBlock(0, a);
}

QByteArray pspFile(const QByteArray &blocks)
{
    // Signature of 27 bytes, filled with zeros to 32, then major version 5 and minor version 0.
    // The blocks therefore begin at byte 36.
    QByteArray b("Paint Shop Pro Image File\n\x1a");
    b += QByteArray(32 - b.size(), '\0');
    put16le(b, 5);
    put16le(b, 0);
    return b + blocks;
}

// A 24-bit composite in the composite image bank, optionally after a thumbnail entry.
QByteArray pspWithComposite(const QImage &img, int compression, bool thumbnailFirst)
{
    // Produces one bank entry: an attributes block that states size, depth, compression and type,
    // directly followed by the block with the pixels. Type 1 marks the thumbnail and type 0 the
    // full composite.
    auto entry = [&](const QImage &pic, int type) {
        QByteArray attrs;
        // As in the other chunks, the first number is the length of the chunk with itself
        // included: 24 here, 8 for the image and bank headers.
        put32le(attrs, 24);
        put32le(attrs, pic.width());
        put32le(attrs, pic.height());
        put16le(attrs, 24);
        put16le(attrs, compression);
        put16le(attrs, 1);
        put32le(attrs, 1 << 24);
        put16le(attrs, type);
        QByteArray image;
        put32le(image, 8);
        // One bitmap in three channels; the loop below must add exactly that many channel blocks.
        put16le(image, 1);
        put16le(image, 3);
        for (int c = 0; c < 3; ++c)
            image += pspChannel(pspPlane(pic, c), compression, 0, c + 1);
        return pspBlock(17, attrs) + pspBlock(9, image);
    };
    QByteArray bank;
    put32le(bank, 8);
    // The entry count must match the entries appended. With the thumbnail in front, a reader that
    // simply takes the first entry returns a 2 x 2 picture and fails the size comparison.
    put32le(bank, thumbnailFirst ? 2 : 1);
    if (thumbnailFirst)
        bank += entry(QImage(2, 2, QImage::Format_RGB32).transformed(QTransform()), 1);
    bank += entry(img, 0);
    // The general attributes carry the size of the full picture and come before the bank.
    return pspFile(pspImageAttributes(img.width(), img.height(), compression, 24) + pspBlock(16, bank));
}

// A paletted composite: packed indices of the given depth, palette as a sub-block.
QByteArray pspPaletted(int w, int h, int depth, const QList<int> &indices, const QList<QRgb> &palette,
                       int compression)
{
    // indices must hold w * h values, row by row, each below 1 << depth.
    QByteArray raw;
    for (int y = 0; y < h; ++y) {
        // Rounded up to whole bytes: five pixels of 4 bits take 20 bits and so 3 bytes, which the
        // padding below brings to 4.
        QByteArray row((w * depth + 7) / 8, '\0');
        for (int x = 0; x < w; ++x) {
            const int bit = x * depth;
            // The first pixel goes into the high bits. At depth 4, x = 0 is shifted by 4 and x = 1
            // by 8 - 4 - 4 = 0, so both share byte 0. At depth 8 the shift is always 0.
            row[bit / 8] = char(row[bit / 8] | indices[y * w + x] << (8 - depth - bit % 8));
        }
        while (row.size() % 4)
            row += '\0';
        raw += row;
    }
    QByteArray pal;
    // The palette chunk names its own number of entries, which may be smaller than 1 << depth: the
    // tests use five colours at 4 and 8 bits. Each entry is blue, green, red and a zero byte.
    put32le(pal, 8);
    put32le(pal, palette.size());
    for (QRgb c : palette)
        pal += bgr(c) + '\0';
    QByteArray attrs;
    put32le(attrs, 24);
    put32le(attrs, w);
    put32le(attrs, h);
    put16le(attrs, depth);
    put16le(attrs, compression);
    put16le(attrs, 1);
    put32le(attrs, 1 << depth);
    put16le(attrs, 0);
    QByteArray image;
    put32le(image, 8);
    put16le(image, 1);
    put16le(image, 1);
    // The palette block comes before the single channel of indices, both inside the image block.
    image += pspBlock(2, pal) + pspChannel(raw, compression, 0, 0);
    QByteArray bank;
    put32le(bank, 8);
    put32le(bank, 1);
    bank += pspBlock(17, attrs) + pspBlock(9, image);
    return pspFile(pspImageAttributes(w, h, compression, depth) + pspBlock(16, bank));
}

// No composite bank: the first layer holds the picture, with a transparency mask.
QByteArray pspWithLayer(const QImage &img, int compression, QSize canvas = QSize(), QPoint at = QPoint())
{
    // Without a canvas size the layer fills the whole picture, so the expected image is simply the
    // one passed in.
    if (!canvas.isValid())
        canvas = img.size();
    QByteArray info;
    const QByteArray name("Hintergrund");
    // Length of the layer information with this field included: 4 + 2 + 11 for the name + 1 + 32
    // for the two rectangles + 5 = 55. It is computed from the name, so the name can be changed
    // freely.
    put32le(info, 4 + 2 + name.size() + 1 + 32 + 5);
    put16le(info, int(name.size()));
    info += name;
    put8(info, 1);  // raster layer
    // Two rectangles as left, top, right, bottom, with right and bottom exclusive. The first
    // places the layer on the canvas, the second is the stored area in the layer's own
    // coordinates. A 7 x 4 layer at 2,1 gives 2, 1, 9, 5 and 0, 0, 7, 4.
    for (int v : {at.x(), at.y(), at.x() + img.width(), at.y() + img.height(), 0, 0, img.width(), img.height()})
        put32le(info, v);
    info += QByteArray(5, '\x01');  // opacity, blend mode, flags: not read
    QByteArray bitmapInfo;
    put32le(bitmapInfo, 8);
    // Two bitmaps, the colours and the mask, in four channels altogether, as appended below.
    put16le(bitmapInfo, 2);
    put16le(bitmapInfo, 4);
    QByteArray layer = info + bitmapInfo;
    for (int c = 0; c < 3; ++c)
        layer += pspChannel(pspPlane(img, c), compression, 0, c + 1);
    // Alpha is stored as a bitmap of its own: type 1 with channel type 0, in contrast to the
    // colour channels with type 0 and channels 1 to 3.
    layer += pspChannel(pspPlane(img, 3), compression, 1, 0);
    // The general attributes state the canvas, not the layer, so the two sizes can differ. The
    // layer block (4) sits inside the layer bank (3).
    return pspFile(pspImageAttributes(canvas.width(), canvas.height(), compression, 24)
                   + pspBlock(3, pspBlock(4, layer)));
}

// ---------------------------------------------------------------- reference tools

QString tool(const QString &name)
{
    // Searches the PATH; an empty result means the program is not installed.
    return QStandardPaths::findExecutable(name);
}

// Lets program turn source into the target format; empty when it cannot. ImageMagick and
// GraphicsMagick read a PNG and write target; the netpbm tools filter a PPM or PGM.
QByteArray convertWithTool(const QString &program, const QImage &source, const QStringList &options,
                           const QString &target)
{
    // Every failure along the way, from a missing program to a bad exit code, ends in an empty
    // array, which the test turns into a skip rather than a failure.
    const QString path = tool(program);
    if (path.isEmpty())
        return {};
    // The directory and its files vanish when the function returns, so the result is read into
    // memory before that.
    QTemporaryDir dir;
    const bool magick = program == QLatin1String("convert") || program == QLatin1String("gm");
    // Decides between PGM and PPM for the netpbm tools. Black-and-white pictures count as grey
    // too.
    const bool grey = source.allGray();
    const QString in = dir.filePath(magick ? QStringLiteral("source.png") : grey ? QStringLiteral("source.pgm")
                                                                                  : QStringLiteral("source.ppm"));
    const QString out = dir.filePath(target);
    const QImage saved = magick || !grey ? source : source.convertToFormat(QImage::Format_Grayscale8);
    if (!saved.save(in))
        return {};
    QProcess p;
    // These programs choose the output format from the extension of target, so the extension in
    // the table selects the writer. gm needs the extra word convert as its subcommand.
    if (magick) {
        p.start(path, (program == QLatin1String("gm") ? QStringList{QStringLiteral("convert")} : QStringList())
                          + QStringList{in} + options + QStringList{out});
    } else {
        // The netpbm tools read standard input and write standard output. Both are tied to files,
        // and this has to happen before start().
        p.setStandardInputFile(in);
        p.setStandardOutputFile(out);
        p.start(path, options);
    }
    // waitForFinished() is also false when the program could not be started or takes longer than
    // 30 seconds.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot without the suffix, which then runs once per row. Names must
// therefore stay paired, and QFETCH finds columns by name and type.
class TestPaintFormats : public QObject {
    Q_OBJECT

private slots:
    void writtenByOtherPrograms_data();
    void writtenByOtherPrograms();
    void targa_data();
    void targa();
    void pcx_data();
    void pcx();
    void photoshop_data();
    void photoshop();
    void sgi_data();
    void sgi();
    void paintShopPro_data();
    void paintShopPro();
    void portableMaps_data();
    void portableMaps();
    void fittedWhileDecoding();
    void recognition_data();
    void recognition();
    void damaged_data();
    void damaged();
};

// ------------------------------------------------------------------------- independent writer

void TestPaintFormats::writtenByOtherPrograms_data()
{
    // The order of the columns is the order in which the rows below stream their values; the types
    // must match exactly, or the row is rejected at run time.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QImage>("source");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<bool>("alpha");

    // Odd widths such as 13, 11 and 19 leave the rows short of a byte or word boundary, which
    // brings the padding of the formats into play.
    const QImage rgb = samplePicture(13, 7, false), rgba = samplePicture(13, 7, true);
    const QImage grey = greyPicture(11, 6), few = fewColours(10, 5), bw = blackWhite(19, 5);
    QImage sixteen(11, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 11; ++x) {
            // The index takes all values from 0 to 15 over the four rows, and i * 17 differs for
            // each, so the picture has exactly sixteen colours and needs four bits per pixel.
            const int i = (x + 5 * y) % 16;
            sixteen.setPixel(x, y, qRgb(i * 17, 255 - i * 13, (i * 71) & 255));
        }
    const QStringList none;
    const QString im = QStringLiteral("convert"), gm = QStringLiteral("gm");
    // ImageMagick 6.9 stores Targa rows top first while declaring bottom-left origin
    // (GraphicsMagick and the format disagree), so Targa files come from GraphicsMagick.
    QTest::newRow("tga true colour") << gm << rgb << QStringList{"-compress", "None"} << "a.tga" << 0 << false;
    QTest::newRow("tga rle with alpha") << gm << rgba << QStringList{"-compress", "RLE"} << "a.tga" << 0 << true;
    QTest::newRow("tga grey") << gm << grey << QStringList{"-type", "Grayscale"} << "a.tga" << 0 << false;
    QTest::newRow("tga colour-mapped rle") << gm << few << QStringList{"-type", "Palette", "-compress", "RLE"}
                                           << "a.tga" << 0 << false;
    QTest::newRow("tga rle, netpbm") << "ppmtotga" << rgb << QStringList{"-rgb"} << "a.tga" << 0 << false;
    QTest::newRow("tga colour-mapped, netpbm") << "ppmtotga" << few << QStringList{"-cmap", "-norle"} << "a.tga" << 0
                                               << false;
    QTest::newRow("tga grey rle, netpbm") << "ppmtotga" << grey << QStringList{"-mono"} << "a.tga" << 0 << false;
    QTest::newRow("pcx true colour") << im << rgb << none << "a.pcx" << 0 << false;
    QTest::newRow("pcx four colours in two planes") << "ppmtopcx" << few << none << "a.pcx" << 0 << false;
    QTest::newRow("pcx sixteen colours in four planes") << "ppmtopcx" << sixteen << none << "a.pcx" << 0 << false;
    QTest::newRow("pcx sixteen colours packed") << "ppmtopcx" << sixteen << QStringList{"-packed"} << "a.pcx" << 0
                                                << false;
    QTest::newRow("pcx one bit, netpbm") << "ppmtopcx" << bw << none << "a.pcx" << 0 << false;
    QTest::newRow("pcx 256 colours") << im << few << QStringList{"-type", "Palette"} << "a.pcx" << 0 << false;
    QTest::newRow("pcx one bit") << im << bw << QStringList{"-type", "Bilevel"} << "a.pcx" << 0 << false;
    QTest::newRow("psd rgb") << im << rgb << none << "a.psd" << 0 << false;
    QTest::newRow("psd rgba uncompressed") << im << rgba << QStringList{"-compress", "None"} << "a.psd" << 0 << true;
    QTest::newRow("psd grey 16 bit") << im << grey << QStringList{"-type", "Grayscale", "-depth", "16"} << "a.psd"
                                     << 0 << false;
    QTest::newRow("psd indexed") << im << few << QStringList{"-type", "Palette"} << "a.psd" << 0 << false;
    // Going to inks and back rounds the channels, so this is the only row with a tolerance above
    // zero.
    QTest::newRow("psd cmyk") << im << rgb << QStringList{"-colorspace", "CMYK"} << "a.psd" << 2 << false;
    QTest::newRow("sgi rgb rle") << im << rgb << QStringList{"-compress", "RLE"} << "a.sgi" << 0 << false;
    QTest::newRow("sgi rgba verbatim") << im << rgba << QStringList{"-compress", "None"} << "a.sgi" << 0 << true;
    QTest::newRow("sgi 16 bit") << im << rgb << QStringList{"-depth", "16"} << "a.sgi" << 0 << false;
    QTest::newRow("sgi grey bw") << im << grey << QStringList{"-type", "Grayscale"} << "a.bw" << 0 << false;
    QTest::newRow("sgi rle, netpbm") << "pnmtosgi" << rgb << QStringList{"-rle"} << "a.sgi" << 0 << false;
    QTest::newRow("sgi grey verbatim, netpbm") << "pnmtosgi" << grey << QStringList{"-verbatim"} << "a.sgi" << 0
                                               << false;
    QTest::newRow("pbm raw") << im << bw << none << "a.pbm" << 0 << false;
    QTest::newRow("pbm plain") << im << bw << QStringList{"-compress", "None"} << "a.pbm" << 0 << false;
    QTest::newRow("pgm plain") << im << grey << QStringList{"-compress", "None"} << "a.pgm" << 0 << false;
    QTest::newRow("ppm raw 16 bit") << im << rgb << QStringList{"-depth", "16"} << "a.ppm" << 0 << false;
    QTest::newRow("ppm plain") << im << rgb << QStringList{"-compress", "None"} << "a.ppm" << 0 << false;
    QTest::newRow("pam with alpha") << im << rgba << none << "a.pam" << 0 << true;
}

void TestPaintFormats::writtenByOtherPrograms()
{
    QFETCH(QString, program);
    QFETCH(QImage, source);
    QFETCH(QStringList, options);
    QFETCH(QString, target);
    QFETCH(int, tolerance);
    QFETCH(bool, alpha);
    // Runs the outside program anew for each row; nothing is kept between rows.
    const QByteArray bytes = convertWithTool(program, source, options, target);
    if (bytes.isEmpty())
        QSKIP("the writing program is missing or cannot write this here");
    // No extension is given, so even Targa, which has no signature at the start of the file, has
    // to be recognised from its contents.
    const PictureResult r = decode(bytes, QString());
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.originalSize, source.size());
    // A separate check, because difference() leaves alpha out when told to: an opaque file must
    // not come back with an alpha channel.
    QCOMPARE(r.image.hasAlphaChannel(), alpha);
    const QString diff = difference(r.image, source, tolerance, alpha);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// ------------------------------------------------------------------------- Targa

void TestPaintFormats::targa_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<bool>("alpha");

    const QImage pic = samplePicture(9, 5, false), picA = samplePicture(9, 5, true);
    // This one Tga is changed from row to row and keeps what is not set again. Each row takes its
    // bytes() at once, so later changes do not reach it, but moving a row changes the state it
    // starts from.
    Tga t;
    t.width = 9;
    t.height = 5;

    t.descriptor = 0x20;
    t.pixels = tgaPixels(pic, false, false, false);
    QTest::newRow("top-left origin") << t.bytes() << pic << false;

    // 0x10 reverses the columns and the missing 0x20 leaves the rows bottom-up, so tgaPixels() has
    // to turn both directions.
    t.descriptor = 0x10;
    t.pixels = tgaPixels(pic, false, true, true);
    QTest::newRow("right-to-left, bottom-up") << t.bytes() << pic << false;

    t.type = 10;
    t.depth = 32;
    t.descriptor = 0x08;
    // Neighbouring pixels of this picture always differ, so the 45 pixels make a single literal
    // packet with header 0x2c that runs through all five scanlines.
    t.pixels = tgaRle(tgaPixels(picA, true, true, false), 4);
    t.footer = true;
    QTest::newRow("rle across scanlines, alpha, footer") << t.bytes() << picA << true;

    // Declared alpha that is zero everywhere: the picture is meant opaque.
    QImage clear = pic;
    // Starts from real pixels with alpha and clears every fourth byte afterwards, so only the
    // alpha is out of the ordinary. The depth of 32 and the eight alpha bits are still set from
    // the row before.
    QByteArray zeroAlpha = tgaPixels(pic, true, true, false);
    for (qsizetype i = 3; i < zeroAlpha.size(); i += 4)
        zeroAlpha[i] = 0;
    t.type = 2;
    t.footer = false;
    t.pixels = zeroAlpha;
    QTest::newRow("all-zero alpha shown opaque") << t.bytes() << clear << false;

    // 16-bit pixels: five bits per channel, the top bit as alpha when declared.
    Tga s;
    s.width = 2;
    s.height = 1;
    s.depth = 16;
    // 0x20 for top row first plus one alpha bit, which makes the top bit of each pixel count.
    s.descriptor = 0x21;
    // Read as little-endian words these are 0x801f, with the top bit and all five blue bits set,
    // and 0x7fe0, with red and green full and the top bit clear. Five bits at 31 widen to 255.
    s.pixels = QByteArray::fromHex("1f80" "e07f");  // opaque blue, transparent red+green
    QImage sixteen(2, 1, QImage::Format_ARGB32);
    sixteen.setPixel(0, 0, qRgba(0, 0, 255, 255));
    sixteen.setPixel(1, 0, qRgba(255, 255, 0, 0));
    QTest::newRow("16-bit with attribute bit") << s.bytes() << sixteen << true;

    // Colour-mapped with a map that starts at entry 2, 15-bit entries, RLE.
    Tga m;
    m.mapType = 1;
    m.type = 9;
    // Pixel value 2 means the first stored entry and 3 the second. A reader that ignores the
    // offset would look beyond the two entries.
    m.mapFirst = 2;
    m.mapLength = 2;
    m.mapDepth = 15;
    // Little-endian words again: 0x7c00 has only the red bits set and 0x03e0 only the green ones.
    m.map = QByteArray::fromHex("007c" "e003");  // red, green
    m.depth = 8;
    m.width = 3;
    m.height = 2;
    m.descriptor = 0x20;
    m.pixels = QByteArray::fromHex("8202" "0203" "0302");  // run of three 2s, literal 3 3... see below
    // Header 0x83 is a run of 3 + 1 = 4, which fills the first row and the first pixel of the
    // second; 0x01 then announces two literal pixels, six in total for 3 x 2.
    m.pixels = QByteArray::fromHex("8302" "010303");       // 4 x index 2, then 2 literal index 3
    QImage mapped(3, 2, QImage::Format_ARGB32);
    for (int i = 0; i < 6; ++i)
        mapped.setPixel(i % 3, i / 3, i < 4 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
    QTest::newRow("colour map from entry 2, 15-bit, rle") << m.bytes() << mapped << false;

    Tga g;
    g.type = 3;
    g.depth = 16;
    // Top row first with eight alpha bits. Of the 16 bits per pixel the first byte is grey and the
    // second alpha.
    g.descriptor = 0x28;
    g.width = 2;
    g.height = 1;
    g.pixels = QByteArray::fromHex("40ff" "c080");
    QImage greyAlpha(2, 1, QImage::Format_ARGB32);
    greyAlpha.setPixel(0, 0, qRgba(0x40, 0x40, 0x40, 0xff));
    greyAlpha.setPixel(1, 0, qRgba(0xc0, 0xc0, 0xc0, 0x80));
    QTest::newRow("grey with alpha byte") << g.bytes() << greyAlpha << true;
}

void TestPaintFormats::targa()
{
    QFETCH(QByteArray, file);
    QFETCH(QImage, expected);
    QFETCH(bool, alpha);
    // Given with the tga extension, since only one of the files here carries the footer.
    const PictureResult r = decode(file, QStringLiteral("tga"));
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.format, PictureFormat::Targa);
    QCOMPARE(r.image.hasAlphaChannel(), alpha);
    // All Targa cases must be exact, 16-bit pixels included, because the expected values use only
    // channel values that survive the widening.
    const QString diff = difference(r.image, expected, 0, alpha);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// ------------------------------------------------------------------------- PCX

void TestPaintFormats::pcx_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QImage>("expected");

    // 16 colours in four bit planes, palette in the header, odd width with padded lines.
    const int w = 5, h = 2;
    // 48 bytes of header palette, different in all three channels so that a swapped order is
    // noticed. Entry 15 is 240, 15, 75.
    QByteArray ega;
    for (int i = 0; i < 16; ++i)
        ega += triple(i * 16, 255 - i * 16, i * 5);
    QImage expected(w, h, QImage::Format_ARGB32);
    QList<QByteArray> lines;
    for (int y = 0; y < h; ++y) {
        // One line holds the four planes one after the other, each with one byte for five pixels
        // and one byte of padding.
        QByteArray line(4 * 2, '\0');  // 2 bytes per plane line (padded)
        for (int x = 0; x < w; ++x) {
            const int index = (x * 3 + y * 7) % 16;
            // Bit p of the index goes into plane p, leftmost pixel in the top bit. At x = 1, y = 0
            // the index is 3, so 0x40 is set in planes 0 and 1 only.
            for (int p = 0; p < 4; ++p)
                if (index >> p & 1)
                    line[p * 2 + x / 8] = char(line[p * 2 + x / 8] | (0x80 >> (x % 8)));
            expected.setPixel(x, y, qRgb(index * 16, 255 - index * 16, index * 5));
        }
        lines << line;
    }
    QTest::newRow("16 colours in planes") << makePcx(5, 1, 4, w, h, 2, lines, ega) << expected;

    QImage def(w, h, QImage::Format_ARGB32);
    def.fill(qRgb(0x55, 0xff, 0x55));  // index 10 in the standard palette
    QList<QByteArray> tenLines;
    // Index 10 is binary 1010, so planes 1 and 3 are filled for five pixels (0xf8) and planes 0
    // and 2 are empty. The header still carries the other palette, whose entry 10 would give 160,
    // 95, 50 and betray a reader that uses it.
    for (int y = 0; y < h; ++y)
        tenLines << QByteArray::fromHex("0000" "f800" "0000" "f800");
    QTest::newRow("version 3 uses the standard palette") << makePcx(3, 1, 4, w, h, 2, tenLines, ega) << def;

    // 256 colours with runs that carry on into the next line.
    QByteArray palette("\x0c", 1);
    // Together with the marker byte the tail has 769 bytes. The three ramps differ, so index,
    // green and blue can be told apart.
    for (int i = 0; i < 256; ++i)
        palette += triple(i, i / 2, 255 - i);
    QImage idx(7, 3, QImage::Format_ARGB32);
    QList<QByteArray> idxLines;
    for (int y = 0; y < 3; ++y) {
        QByteArray line;
        // Eight bytes are stored for seven visible pixels; the last is padding and has no
        // counterpart in the expected picture.
        for (int x = 0; x < 8; ++x) {
            // 0xc5 lies in the range that PCX reserves for counts, so the first row works only if
            // it is written and read as a run.
            const int v = y == 0 ? 0xc5 : (x + y) * 9;
            line += char(v);
            if (x < 7)
                idx.setPixel(x, y, qRgb(v, v / 2, 255 - v));
        }
        idxLines << line;
    }
    QTest::newRow("256 colours, runs across lines") << makePcx(5, 8, 1, 7, 3, 8, idxLines, {}, palette, true) << idx;

    const QImage pic = samplePicture(6, 3, false);
    QList<QByteArray> rgbLines;
    // 18 bytes per line: six red, six green, six blue. Only the planes are interleaved by line,
    // not the pixels.
    for (int y = 0; y < 3; ++y) {
        QByteArray line;
        for (int c = 0; c < 3; ++c) {
            for (int x = 0; x < 6; ++x) {
                const QRgb p = pic.pixel(x, y);
                line += char(c == 0 ? qRed(p) : c == 1 ? qGreen(p) : qBlue(p));
            }
        }
        rgbLines << line;
    }
    QTest::newRow("24 bit in three planes") << makePcx(5, 8, 3, 6, 3, 6, rgbLines) << pic;
}

void TestPaintFormats::pcx()
{
    QFETCH(QByteArray, file);
    QFETCH(QImage, expected);
    const PictureResult r = decode(file, QStringLiteral("pcx"));
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.format, PictureFormat::Pcx);
    // Alpha is not compared, as none of these pictures has any.
    const QString diff = difference(r.image, expected, 0, false);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// ------------------------------------------------------------------------- Photoshop

void TestPaintFormats::photoshop_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<bool>("alpha");

    // An odd width also gives rows of odd length, which PSD stores without padding.
    const QImage pic = samplePicture(7, 4, false), picA = samplePicture(7, 4, true);
    QTest::newRow("rgb packbits") << psd(3, 8, 7, 4, psdChannels(pic, 3), true) << pic << false;
    QTest::newRow("large document format, packbits") << psd(3, 8, 7, 4, psdChannels(pic, 3), true, {}, 2) << pic
                                                     << false;
    QTest::newRow("rgb with fourth channel as alpha") << psd(3, 8, 7, 4, psdChannels(picA, 4), false) << picA << true;

    // 16 bits per sample, big-endian.
    QList<QList<QByteArray>> wide(3);
    const QList<QList<QByteArray>> narrow = psdChannels(pic, 3);
    // Each 8-bit row is widened to two equal bytes per sample, 200 to 0xc8c8, so the expected
    // picture stays the 8-bit one.
    for (int c = 0; c < 3; ++c)
        for (const QByteArray &row : narrow[c]) {
            QByteArray w16;
            // char may be signed; without the cast 200 would enter the multiplication as -56.
            for (char v : row)
                put16be(w16, uint8_t(v) * 257);
            wide[c] << w16;
        }
    QTest::newRow("rgb 16 bit packbits") << psd(3, 16, 7, 4, wide, true) << pic << false;

    // CMYK stored inverted: 255 means no ink.
    QList<QList<QByteArray>> cmyk(4);
    QImage cmykExpected(2, 1, QImage::Format_ARGB32);
    cmyk[0] << QByteArray::fromHex("ff00");  // cyan: none, full
    cmyk[1] << QByteArray::fromHex("ffff");
    cmyk[2] << QByteArray::fromHex("00ff");  // yellow: full, none
    cmyk[3] << QByteArray::fromHex("ff80");  // black: none, half
    // Cyan, magenta and black are 255, so without ink, and yellow is 0, so full: only blue is
    // missing from white.
    cmykExpected.setPixel(0, 0, qRgb(255, 255, 0));
    // Stored black of 0x80 scales the other channels: 255 * 128 / 255 = 128 for green and blue,
    // while full cyan leaves red at 0.
    cmykExpected.setPixel(1, 0, qRgb(0, 128, 128));
    QTest::newRow("cmyk") << psd(4, 8, 2, 1, cmyk, false) << cmykExpected << false;

    // Bitmap: a set bit is black.
    QList<QList<QByteArray>> bits(1);
    // One byte per row, leftmost pixel in the top bit: a0 starts with 101 and 40 with 010. The
    // five bits behind the third pixel are not part of the picture.
    bits[0] << QByteArray::fromHex("a0") << QByteArray::fromHex("40");
    QImage bitsExpected(3, 2, QImage::Format_ARGB32);
    for (int i = 0; i < 6; ++i)
        bitsExpected.setPixel(i % 3, i / 3, (i == 0 || i == 2 || i == 4) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    QTest::newRow("bitmap") << psd(0, 1, 3, 2, bits, true) << bitsExpected << false;

    // Indexed: the colour table holds all reds, then greens, then blues.
    QByteArray table(768, '\0');
    // Entry 5 is spread over offsets 5, 261 and 517. Read as consecutive triples, the table would
    // give black for index 5.
    table[5] = char(200);
    table[256 + 5] = char(100);
    table[512 + 5] = char(50);
    QList<QList<QByteArray>> indices(1);
    indices[0] << QByteArray::fromHex("0005");
    QImage indexed(2, 1, QImage::Format_ARGB32);
    indexed.setPixel(0, 0, qRgb(0, 0, 0));
    indexed.setPixel(1, 0, qRgb(200, 100, 50));
    QTest::newRow("indexed") << psd(2, 8, 2, 1, indices, false, table) << indexed << false;

    // Lab: white, black and the sRGB red primary (D50 Lab 54.3, 80.8, 69.9).
    QList<QList<QByteArray>> lab(3);
    // In a and b 0x80 is the neutral middle: d1 is 209 - 128 = 81 and c6 is 198 - 128 = 70. L runs
    // from 0 to 255 for 0 to 100, so 8a is about 54.
    lab[0] << QByteArray::fromHex("ff008a");
    lab[1] << QByteArray::fromHex("8080d1");
    lab[2] << QByteArray::fromHex("8080c6");
    QImage labExpected(3, 1, QImage::Format_ARGB32);
    labExpected.setPixel(0, 0, qRgb(255, 255, 255));
    labExpected.setPixel(1, 0, qRgb(0, 0, 0));
    labExpected.setPixel(2, 0, qRgb(255, 0, 0));
    QTest::newRow("lab") << psd(9, 8, 3, 1, lab, false) << labExpected << false;

    // 32-bit samples are linear light: 0.2159 is sRGB 128.
    QList<QList<QByteArray>> linear(1);
    // Big-endian IEEE floats for 0, about 0.2159 and 1. Scaling the middle one straight to a byte
    // would give 55 instead of 128.
    linear[0] << QByteArray::fromHex("00000000" "3e5d14e4" "3f800000");
    QImage linearExpected(3, 1, QImage::Format_ARGB32);
    linearExpected.setPixel(0, 0, qRgb(0, 0, 0));
    linearExpected.setPixel(1, 0, qRgb(128, 128, 128));
    linearExpected.setPixel(2, 0, qRgb(255, 255, 255));
    QTest::newRow("grey 32-bit float") << psd(1, 32, 3, 1, linear, true) << linearExpected << false;
}

void TestPaintFormats::photoshop()
{
    QFETCH(QByteArray, file);
    QFETCH(QImage, expected);
    QFETCH(bool, alpha);
    // Recognition has to work from the signature, since no extension is passed.
    const PictureResult r = decode(file, QString());
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.format, PictureFormat::Psd);
    QCOMPARE(r.image.hasAlphaChannel(), alpha);
    // Lab goes through floating-point colour conversion; everything else is exact.
    const QString diff = difference(r.image, expected, QTest::currentDataTag() == QLatin1String("lab") ? 3 : 0, alpha);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// ------------------------------------------------------------------------- SGI

void TestPaintFormats::sgi_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<bool>("alpha");

    const QImage pic = samplePicture(8, 5, false), picA = samplePicture(8, 5, true), grey = greyPicture(8, 5);
    QImage greyA = grey;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x)
            greyA.setPixel(x, y, (grey.pixel(x, y) & 0xffffff) | uint32_t(40 * x) << 24);
    // The rows vary one- to four-channel layouts, both storage forms and both sample widths, all
    // from 8-bit pictures, so that the comparison can stay exact.
    QTest::newRow("rgb rle") << makeSgi(pic, 3, true) << pic << false;
    QTest::newRow("rgba verbatim") << makeSgi(picA, 4, false) << picA << true;
    QTest::newRow("grey and alpha rle") << makeSgi(greyA, 2, true) << greyA << true;
    QTest::newRow("16-bit rle") << makeSgi(picA, 4, true, 2) << picA << true;
    QTest::newRow("16-bit grey verbatim") << makeSgi(grey, 1, false, 2) << grey << false;
}

void TestPaintFormats::sgi()
{
    QFETCH(QByteArray, file);
    QFETCH(QImage, expected);
    QFETCH(bool, alpha);
    const PictureResult r = decode(file, QString());
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.format, PictureFormat::Sgi);
    QCOMPARE(r.image.hasAlphaChannel(), alpha);
    const QString diff = difference(r.image, expected, 0, alpha);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// ------------------------------------------------------------------------- Paint Shop Pro

void TestPaintFormats::paintShopPro_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<bool>("alpha");

    // Seven pixels per row force a padding byte in every plane line of these files.
    const QImage pic = samplePicture(7, 4, false), picA = samplePicture(7, 4, true);
    QTest::newRow("composite uncompressed") << pspWithComposite(pic, PspNone, false) << pic << false;
    QTest::newRow("composite rle after thumbnail") << pspWithComposite(pic, PspRle, true) << pic << false;
    QTest::newRow("composite lz77") << pspWithComposite(pic, PspLz77, false) << pic << false;
    QTest::newRow("first layer with transparency") << pspWithLayer(picA, PspLz77) << picA << true;

    const QList<QRgb> palette = {qRgb(0, 0, 0), qRgb(250, 20, 10), qRgb(5, 200, 30), qRgb(40, 50, 240),
                                 qRgb(255, 255, 255)};
    QList<int> indices;
    QImage paletted(5, 3, QImage::Format_ARGB32);
    for (int i = 0; i < 15; ++i) {
        // The index steps through 0, 3, 1, 4, 2, so neighbours always differ and a wrong nibble
        // order in the 4-bit file is visible.
        indices << (i * 3) % 5;
        paletted.setPixel(i % 5, i / 5, palette[(i * 3) % 5]);
    }
    QTest::newRow("8-bit paletted composite") << pspPaletted(5, 3, 8, indices, palette, PspRle) << paletted << false;
    QTest::newRow("4-bit paletted composite") << pspPaletted(5, 3, 4, indices, palette, PspNone) << paletted << false;
    QTest::newRow("first layer rle") << pspWithLayer(picA, PspRle) << picA << true;
    // Expected result for a layer smaller than its canvas: the full canvas, transparent outside
    // the layer.
    QImage placed(10, 6, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so the area around the layer must be cleared
    // explicitly.
    placed.fill(0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x)
            placed.setPixel(x + 2, y + 1, picA.pixel(x, y));
    QTest::newRow("layer placed on a larger canvas") << pspWithLayer(picA, PspNone, QSize(10, 6), QPoint(2, 1))
                                                     << placed << true;
    // The canvas would take 100 MiB for 28 pixels of content.
    QTest::newRow("small layer on a vast canvas shows the layer")
        << pspWithLayer(picA, PspNone, QSize(5000, 5000), QPoint(100, 30)) << picA << true;
}

void TestPaintFormats::paintShopPro()
{
    QFETCH(QByteArray, file);
    QFETCH(QImage, expected);
    QFETCH(bool, alpha);
    const PictureResult r = decode(file, QString());
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.format, PictureFormat::Psp);
    QCOMPARE(r.image.hasAlphaChannel(), alpha);
    // Where alpha is expected it is compared too, which also checks the transparent border around
    // the placed layer.
    const QString diff = difference(r.image, expected, 0, alpha);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// ------------------------------------------------------------------------- portable maps

void TestPaintFormats::portableMaps_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QRgb>>("pixels");  // three pixels in a row

    // In bit maps 1 is black and 0 is white, the reverse of the grey maps, where 0 is black. Files
    // with binary data are given an explicit length, because a zero byte would otherwise end the
    // string.
    const QRgb k = qRgb(0, 0, 0), w = qRgb(255, 255, 255);
    QTest::newRow("plain bits without separators, comments")
        << QByteArray("P1\n# made by hand\n3 1\n010") << QList<QRgb>{w, k, w};
    // a0 begins with the bits 101; the other five only fill up the byte.
    QTest::newRow("raw bits, row padded") << QByteArray("P4 3 1\n\xa0", 8) << QList<QRgb>{k, w, k};
    // 2 of 4 is 127.5 and must round up to 128.
    QTest::newRow("plain grey, maxval 4, comment between fields")
        << QByteArray("P2 3 #w\n1 4\n0 2\n4") << QList<QRgb>{k, qRgb(128, 128, 128), w};
    // The header also mixes tab, carriage return and space as separators. 0x32 is 50 of 100, again
    // rounded up to 128, and 0xff is held at the maximum of 100.
    QTest::newRow("raw grey, samples above maxval saturate")
        << QByteArray("P5\t3\r1 100\n\x00\x32\xff", 14) << QList<QRgb>{k, qRgb(128, 128, 128), w};
    // 16-bit samples have the high byte first: 0x8000 of 65535 scales to 128.
    QTest::newRow("raw pix, 16 bit")
        << QByteArray("P6 3 1 65535\n\xff\xff\x00\x00\x00\x00" "\x00\x00\x80\x00\x00\x00" "\x00\x00\x00\x00\xff\xff", 31)
        << QList<QRgb>{qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255)};
    QTest::newRow("plain pix") << QByteArray("P3 3 1 255 255 0 0 0 255 0 0 0 255")
                               << QList<QRgb>{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    QTest::newRow("arbitrary map, grey and alpha")
        << QByteArray("P7\nWIDTH 3\nHEIGHT 1\nDEPTH 2\nMAXVAL 255\nTUPLTYPE GRAYSCALE_ALPHA\nENDHDR\n"
                      "\x10\xff\x20\x00\x30\x80", 78)
        << QList<QRgb>{qRgba(16, 16, 16, 255), qRgba(32, 32, 32, 0), qRgba(48, 48, 48, 128)};
}

void TestPaintFormats::portableMaps()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QRgb>, pixels);
    const PictureResult r = decode(file, QString());
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.format, PictureFormat::Pnm);
    // Checked before the loop, which relies on three pixels being there.
    QCOMPARE(r.image.size(), QSize(3, 1));
    for (int x = 0; x < 3; ++x) {
        // Without an alpha channel the top byte is set to 255, so that both cases can be compared
        // with the same qRgb values.
        const QRgb got = r.image.hasAlphaChannel() ? r.image.pixel(x, 0) : (r.image.pixel(x, 0) | 0xff000000u);
        // Compared as hexadecimal text, which makes a failure show the channels instead of a large
        // decimal number.
        QCOMPARE(QString::number(got, 16), QString::number(pixels[x], 16));
    }
}

void TestPaintFormats::fittedWhileDecoding()
{
    // Each reader hands its full-size picture to the shared fitting; originalSize stays.
    const QImage pic = samplePicture(40, 20, false);
    // One file each from a reader without a case of its own in between; the extension is only
    // passed along and used in the message.
    const QList<QPair<QByteArray, QString>> files = {
        {psd(3, 8, 40, 20, psdChannels(pic, 3), true), "psd"},
        {makeSgi(pic, 3, true), "sgi"},
        {pspWithComposite(pic, PspRle, false), "psp"},
    };
    for (const auto &[bytes, ext] : files) {
        const PictureResult r = decode(bytes, ext, QSize(10, 10));
        QVERIFY2(r.ok(), qPrintable(ext + ": " + r.detail));
        // 40 x 20 into 10 x 10 keeps its proportions: the width is the limit, so the height
        // becomes 5.
        QCOMPARE(r.image.size(), QSize(10, 5));
        QCOMPARE(r.originalSize, QSize(40, 20));
    }
}

// ------------------------------------------------------------------------- recognition

void TestPaintFormats::recognition_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<PictureFormat>("expected");

    const QImage pic = samplePicture(4, 3, false);
    // A valid uncompressed file to start from. The cases below copy it and change a few fields, so
    // the expected answer depends on just those.
    Tga t;
    t.width = 4;
    t.height = 3;
    t.pixels = tgaPixels(pic, false, true, false);
    QTest::newRow("tga without footer, no extension") << t.bytes() << "" << PictureFormat::Targa;
    Tga tf = t;
    tf.footer = true;
    tf.mapFirst = 5;  // junk in the fields of a map the file does not have; the footer vouches
    tf.mapDepth = 7;
    QTest::newRow("tga with footer tolerates junk in unused map fields") << tf.bytes() << "bin" << PictureFormat::Targa;
    Tga sloppy = t;
    // 24 is an entry size that a map could really have, unlike the 7 in the next case.
    sloppy.mapDepth = 24;
    QTest::newRow("tga without footer, entry size for an absent map") << sloppy.bytes() << "" << PictureFormat::Targa;
    Tga junk = t;
    junk.mapDepth = 7;
    QTest::newRow("tga-like without footer, junk map entry size") << junk.bytes() << "" << PictureFormat::Unknown;
    Tga badDepth = t;
    // 20 bits per pixel does not exist in Targa; even the matching extension must not rescue the
    // file.
    badDepth.depth = 20;
    QTest::newRow("tga with impossible depth") << badDepth.bytes() << "tga" << PictureFormat::Unknown;
    Tga mappedNoMap = t;
    // Type 1 needs a colour map, but the map type is still 0.
    mappedNoMap.type = 1;
    mappedNoMap.depth = 8;
    QTest::newRow("tga colour-mapped without a map") << mappedNoMap.bytes() << "tga" << PictureFormat::Unknown;
    Tga alpha24 = t;
    // 24 bits are used up by three colour bytes, which leaves no room for the alpha bits claimed.
    alpha24.descriptor = 8;
    QTest::newRow("tga 24 bit claiming 8 alpha bits") << alpha24.bytes() << "tga" << PictureFormat::Unknown;

    // An icon directory with one 16x16 entry: the icon reader's, not a Targa.
    QByteArray ico = QByteArray::fromHex("000001000100101000000100200068040000" "16000000");
    QByteArray info;
    put32le(info, 40);
    put32le(info, 16);
    put32le(info, 32);  // colour and mask stacked
    put16le(info, 1);
    put16le(info, 32);
    // 0x468 is 1128: a 40-byte header, 16 x 16 x 4 = 1024 bytes of colour and 64 bytes of mask.
    // The file thus has just the length its directory promises.
    ico += info + QByteArray(0x468 - info.size(), '\0');
    QTest::newRow("icon is no targa") << ico << "tga" << PictureFormat::Ico;

    QList<QByteArray> lines;
    lines << QByteArray(4, 'a');
    // Basis for the PCX cases. The altered bytes are header fields: 2 is the encoding, 4 the left
    // edge, 65 the plane count and 66 the bytes per line.
    const QByteArray goodPcx = makePcx(5, 8, 1, 4, 1, 4, lines);
    QTest::newRow("pcx") << goodPcx << "" << PictureFormat::Pcx;
    QByteArray pcxEncoding0 = goodPcx;
    pcxEncoding0[2] = 0;
    QTest::newRow("pcx-like with encoding 0") << pcxEncoding0 << "pcx" << PictureFormat::Unknown;
    QByteArray pcxPlanes = goodPcx;
    pcxPlanes[65] = 2;  // 8 bits in two planes is no PCX layout
    QTest::newRow("pcx-like with 8 bits x 2 planes") << pcxPlanes << "pcx" << PictureFormat::Unknown;
    QByteArray pcxShortLine = goodPcx;
    pcxShortLine[66] = 3;  // fewer bytes per line than the window is wide
    QTest::newRow("pcx-like with short lines") << pcxShortLine << "pcx" << PictureFormat::Unknown;
    QByteArray pcxWindow = goodPcx;
    pcxWindow[4] = 9;  // xmin beyond xmax
    QTest::newRow("pcx-like with inverted window") << pcxWindow << "pcx" << PictureFormat::Unknown;

    const QByteArray goodPsd = psd(3, 8, 2, 1, psdChannels(samplePicture(2, 1, false), 3), false);
    QTest::newRow("psd") << goodPsd << "" << PictureFormat::Psd;
    QByteArray psdVersion = goodPsd;
    // Low byte of the big-endian version; the files written here use 1 and 2.
    psdVersion[5] = 3;
    QTest::newRow("psd-like version 3") << psdVersion << "psd" << PictureFormat::Unknown;

    QTest::newRow("psp") << pspWithComposite(pic, PspNone, false) << "" << PictureFormat::Psp;
    QTest::newRow("psp signature without version")
        << QByteArray("Paint Shop Pro Image File\n\x1a", 27) << "psp" << PictureFormat::Unknown;

    const QByteArray goodSgi = makeSgi(pic, 3, false);
    QTest::newRow("sgi") << goodSgi << "" << PictureFormat::Sgi;
    QByteArray sgiBpc = goodSgi;
    // Byte 3 holds the bytes per channel, for which the SGI writer uses 1 or 2.
    sgiBpc[3] = 3;
    QTest::newRow("sgi-like with 3 bytes per channel") << sgiBpc << "sgi" << PictureFormat::Unknown;

    QTest::newRow("ppm") << QByteArray("P6 1 1 255\n\x01\x02\x03", 14) << "" << PictureFormat::Pnm;
    QTest::newRow("pam") << QByteArray("P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 1\nENDHDR\n\x01", 45) << ""
                         << PictureFormat::Pnm;
    QTest::newRow("text starting with P6 hello") << QByteArray("P6 hello world\n") << "ppm" << PictureFormat::Unknown;
    QTest::newRow("text starting with P2, a word after the size")
        << QByteArray("P2 3 4 times\n") << "pgm" << PictureFormat::Unknown;
    QTest::newRow("text starting like a plain bit map header")
        << QByteArray("P1 2 3 hello\n") << "pbm" << PictureFormat::Unknown;
    // 70000 does not fit into 16 bits, the widest sample the portable maps have.
    QTest::newRow("P5 with maxval 70000") << QByteArray("P5 1 1 70000\n\x01\x01", 15) << "pgm"
                                          << PictureFormat::Unknown;
    QTest::newRow("P6 glued to the number") << QByteArray("P61 1 255\n\x01\x02\x03", 13) << "ppm"
                                            << PictureFormat::Unknown;
}

void TestPaintFormats::recognition()
{
    QFETCH(QByteArray, head);
    QFETCH(QString, extension);
    QFETCH(PictureFormat, expected);
    // Calls the recogniser itself, so a case can fail only on recognition and not on decoding.
    // Unknown is expected even where the extension names the format.
    QCOMPARE(recognisePicture(head, extension), expected);
}

// ------------------------------------------------------------------------- damaged input

void TestPaintFormats::damaged_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<PictureError>("expected");

    const QImage pic = samplePicture(12, 6, true);
    // Short names for the two most frequent results. Damaged stands for files that are recognised
    // but cannot be read to the end, TooLarge for sizes beyond what the reader accepts.
    const auto D = PictureError::Damaged, L = PictureError::TooLarge;

    Tga t;
    t.width = 12;
    t.height = 6;
    t.type = 10;
    t.depth = 32;
    t.descriptor = 8;
    t.pixels = tgaRle(tgaPixels(pic, true, true, false), 4);
    const QByteArray tga = t.bytes();
    // Two bytes are left after the 18-byte header: the packet header and a quarter of the first
    // pixel.
    QTest::newRow("tga truncated after header") << tga.left(20) << "tga" << D;
    QTest::newRow("tga rle truncated midway") << tga.left(tga.size() / 2) << "tga" << D;
    // Takes away half of the last four-byte pixel, inside a packet that promises it.
    QTest::newRow("tga rle last pixel missing") << tga.left(tga.size() - 2) << "tga" << D;
    Tga huge;
    huge.width = 65535;
    huge.height = 65535;
    huge.pixels = QByteArray(64, '\0');
    // Most of its data is missing as well, yet TooLarge is expected, so the size limit has to be
    // checked before the amount of data.
    QTest::newRow("tga 65535 x 65535") << huge.bytes() << "tga" << L;
    Tga large = huge;
    large.width = 16384;
    large.height = 16384;
    // The counterpart: the size is accepted, and now the missing data decides.
    QTest::newRow("tga within limits but without its data") << large.bytes() << "tga" << D;

    QList<QByteArray> lines;
    // Each line is one value 36 times and packs to two bytes, e4 and the value. Cutting three
    // bytes off therefore removes the last line and the value of the one before.
    for (int y = 0; y < 6; ++y)
        lines << QByteArray(36, char(y * 30 + 1));
    const QByteArray pcx24 = makePcx(5, 8, 3, 12, 6, 12, lines);
    QTest::newRow("pcx truncated") << pcx24.left(pcx24.size() - 3) << "pcx" << D;
    QByteArray pcxHuge = pcx24;
    // The last column and row become 0xfffe, which is a size of 65535 each way. The line length is
    // raised too, so that the header stays consistent and only the size is at fault.
    pcxHuge[8] = char(0xfe);
    pcxHuge[9] = char(0xff);
    pcxHuge[10] = char(0xfe);
    pcxHuge[11] = char(0xff);
    pcxHuge[66] = char(0xff);
    pcxHuge[67] = char(0xff);
    QTest::newRow("pcx 65535 x 65535") << pcxHuge << "pcx" << L;
    // Enough bytes for the size check, but the last run lacks its value.
    const QByteArray pcxRunAtEnd = pcx24.left(128) + QByteArray("\xff\x01\xff\x01\xff\x01\xc5", 7);
    QTest::newRow("pcx run without value") << pcxRunAtEnd << "pcx" << D;

    const QByteArray psdRle = psd(3, 8, 12, 6, psdChannels(pic, 4), true);
    QTest::newRow("psd truncated in the row table") << psdRle.left(40) << "psd" << D;
    QTest::newRow("psd truncated in the rows") << psdRle.left(psdRle.size() - 5) << "psd" << D;
    QByteArray psdHuge = psd(3, 8, 1, 1, psdChannels(samplePicture(1, 1, false), 3), false);
    // Bytes 14 to 21 are height and width, four bytes each.
    psdHuge.replace(14, 8, QByteArray::fromHex("0000753000007530"));  // 30000 x 30000
    QTest::newRow("psd 30000 x 30000") << psdHuge << "psd" << L;
    psdHuge.replace(14, 8, QByteArray::fromHex("000186a0000186a0"));
    QTest::newRow("psd 100000 x 100000") << psdHuge << "psd" << L;
    QByteArray psdBadRow = psdRle;
    // With no mode data the row table starts at 44. The first red row packs to 9 bytes, two for
    // the run of six and seven for the literals, and is now declared as 8.
    psdBadRow[45] = char(psdBadRow[45] - 1);  // low byte of the first row's length
    QTest::newRow("psd packbits row of wrong length") << psdBadRow << "psd" << D;
    QByteArray psdSections = psdRle;
    // Behind the 26-byte header come the lengths of the mode data and of the resources, four bytes
    // each and both zero; the length of the layer section follows.
    psdSections.replace(26 + 8, 4, QByteArray::fromHex("7fffffff"));  // layer section beyond the end
    QTest::newRow("psd section length beyond end") << psdSections << "psd" << D;

    const QByteArray sgiRle = makeSgi(pic, 4, true);
    // The table for 6 rows in 4 channels extends from 512 to 704, so the cut at 600 falls among
    // the row starts.
    QTest::newRow("sgi truncated in the row table") << sgiRle.left(600) << "sgi" << D;
    QTest::newRow("sgi truncated in the rows") << sgiRle.left(sgiRle.size() - 4) << "sgi" << D;
    QByteArray sgiOffset = sgiRle;
    // Replaces the first entry of the table of row starts.
    sgiOffset.replace(512, 4, QByteArray::fromHex("7ffffff0"));
    QTest::newRow("sgi row offset beyond end") << sgiOffset << "sgi" << D;
    QByteArray sgiOverrun = makeSgi(pic, 1, true);
    // One channel with six rows has a table of 48 bytes, so this is the first count of the first
    // packed row.
    sgiOverrun[512 + 8 * 6] = char(0x7f);  // first row: a run of 127 in a row of 12
    QTest::newRow("sgi run longer than the row") << sgiOverrun << "sgi" << D;
    QByteArray sgiHuge = makeSgi(samplePicture(1, 1, false), 3, false);
    // Width and height are the two 16-bit fields at offset 6.
    sgiHuge.replace(6, 4, QByteArray::fromHex("ffffffff"));
    QTest::newRow("sgi 65535 x 65535") << sgiHuge << "sgi" << L;

    const QByteArray pspRle = pspWithComposite(pic, PspRle, false);
    QTest::newRow("psp truncated in a block") << pspRle.left(pspRle.size() - 10) << "psp" << D;
    QByteArray pspHuge = pspWithComposite(samplePicture(2, 2, false), PspNone, false);
    // 36 bytes of file header, ten of block header and the chunk length come before the width.
    // Only the general attributes are changed; the composite still says 2 x 2.
    pspHuge.replace(36 + 10 + 4, 8, QByteArray::fromHex("a0860100a0860100"));  // 100000 x 100000
    QTest::newRow("psp 100000 x 100000") << pspHuge << "psp" << L;
    QByteArray pspZip = pspWithComposite(pic, PspLz77, false);
    // 0x78 is the usual first byte of a zlib stream. The search starts 200 bytes before the end,
    // and the byte changed lies five further on, behind the two-byte zlib header.
    const qsizetype zlibAt = pspZip.indexOf(QByteArray::fromHex("78"), pspZip.size() - 200);
    pspZip[zlibAt + 5] = char(pspZip[zlibAt + 5] ^ 0x5a);
    QTest::newRow("psp corrupt deflate stream") << pspZip << "psp" << D;

    // Four of the twelve bytes that 2 x 2 pixels need.
    QTest::newRow("ppm raster truncated") << QByteArray("P6 2 2 255\n\x01\x02\x03\x04", 15) << "ppm" << D;
    // Two samples are announced with a maximum of 9, but only the 3 is there.
    QTest::newRow("pgm plain sample missing") << QByteArray("P2 2 1 9 3") << "pgm" << D;
    QTest::newRow("pbm plain stray digit") << QByteArray("P1 2 1 1 2") << "pbm" << D;
    QTest::newRow("pbm 100000 x 100000") << QByteArray("P4 100000 100000\n\x00", 18) << "pbm" << L;
    // A header with an impossible size is not taken for a picture at all, so the result is
    // NotAPicture instead of Damaged.
    QTest::newRow("pgm zero width") << QByteArray("P5 0 1 255\n") << "pgm" << PictureError::NotAPicture;
    QTest::newRow("pam without ENDHDR") << QByteArray("P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\n") << "pam"
                                        << PictureError::NotAPicture;
}

void TestPaintFormats::damaged()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, extension);
    QFETCH(PictureError, expected);
    const PictureResult r = decode(file, extension);
    QCOMPARE(r.error, expected);
    // An error must leave no picture behind, not even the part decoded before the fault.
    QVERIFY(r.image.isNull());
}

// Supplies main() for this test program. The generated moc file has to be included after it
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(TestPaintFormats)
#include "tst_paint_formats.moc"
