/*
 * Runs the picture reader on bytes built or damaged on the spot and checks the format, error,
 * sizes and pixels it reports. Helpers in the first unnamed namespace encode images through Qt,
 * assemble small PNG, GIF, TIFF and Targa files by hand and patch size fields. The _data slots
 * turn these into table rows, which the slot of the same name fetches and passes to
 * lum::readPictureData, lum::readPicture, lum::recognisePicture or lum::fittedSize. Tests that
 * need a real file write it into a temporary directory first. Scaling is judged against a
 * floating-point reference or against lum::pic::boxScale. The tests share no state, and fixed
 * seeds make the random input repeat from run to run.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cmath>

#include "platform/picture.h"
#include "platform/picture/codec.h"
#include "tests/support/testbytes.h"
#include "tests/support/testfiles.h"

using lum::PictureError;
using lum::PictureFormat;
using namespace lum::test;

namespace {

// Writes the image to memory with Qt's own encoder. A failure ends the whole run through qFatal,
// because QVERIFY returns without a value and so cannot stand in a function that returns bytes.
QByteArray encoded(const QImage &img, const char *format)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    if (!img.save(&buf, format))
        qFatal("cannot encode %s", format);
    return out;
}

// Gradients that run differently in each channel, so swapped channels, shifted rows or a wrong
// scale show up as a pixel difference.
QImage pattern(int w, int h, bool alpha = false)
{
    QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The max(1, ...) keeps an image one pixel wide or high from dividing by zero. For w = 8 red
    // climbs 0, 36, 72 ... 255.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgba((x * 255) / std::max(1, w - 1), (y * 255) / std::max(1, h - 1), ((x + 2 * y) * 255) / (w + 2 * h),
                                     alpha ? (x + y) % 256 : 255));
    return img;
}

// Overwrites two bytes of an existing array, low byte first; at + 1 must already lie inside it.
void putU16le(QByteArray &b, int at, unsigned v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char(v >> 8);
}
// Overwrites four existing bytes, lowest first: 100000 is 0x000186a0 and is stored as a0 86 01 00.
void putU32le(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}

// Bitwise CRC-32 as PNG uses it: the register starts with all bits set and is inverted at the end.
quint32 crc32(const QByteArray &data)
{
    quint32 c = 0xffffffffu;
    for (char ch : data) {
        c ^= quint8(ch);
        // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied only after a 1 bit is shifted out, without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
    }
    return ~c;
}

// A PNG whose IHDR (with a valid checksum) claims the given size and which has no data.
QByteArray pngHeader(quint32 w, quint32 h)
{
    // The checksum covers the chunk type and its data but not the length, so these bytes are
    // gathered apart from the rest.
    QByteArray chunk("IHDR");
    for (quint32 v : {w, h})
        for (int i = 3; i >= 0; --i)
            chunk.append(char((v >> (8 * i)) & 0xff));
    // The explicit length is needed because the literal contains zero bytes, at which the
    // one-argument append would stop.
    chunk.append("\x08\x02\x00\x00\x00", 5);
    // Eight signature bytes and the big-endian chunk length 13. With 17 bytes of type and data and
    // 4 of checksum the result is 33 bytes long.
    QByteArray out("\x89PNG\r\n\x1a\n\x00\x00\x00\x0d", 12);
    out += chunk;
    const quint32 crc = crc32(chunk);
    for (int i = 3; i >= 0; --i)
        out.append(char((crc >> (8 * i)) & 0xff));
    return out;
}

// The smallest GIF: one 1x1 frame, two-colour global table; the logical screen is settable.
QByteArray gif(unsigned screenW, unsigned screenH)
{
    // The screen size goes in right after the six-byte signature and is independent of the frame,
    // which stays 1x1. A huge screen can therefore be claimed by a file of 35 bytes.
    QByteArray b("GIF89a");
    put16le(b, screenW);
    put16le(b, screenH);
    b.append("\x80\x00\x00\xff\x00\x00\x00\x00\xff", 9);
    b.append("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b", 16);
    return b;
}

// An uncompressed 8-bit grey TIFF of w x h; pixel data only when withData.
QByteArray tiff(quint32 w, quint32 h, bool withData)
{
    QByteArray b("II*\0", 4);
    put32le(b, 8);
    // The pixels follow the 8-byte header, the 2-byte entry count, eight 12-byte entries and the
    // 4-byte link to the next directory: 8 + 2 + 96 + 4 = 110. Adding an entry means raising the
    // count here too, or the offset points into the directory.
    const quint32 entries = 8, dataOffset = 8 + 2 + entries * 12 + 4;
    put16le(b, entries);
    // Every entry holds a single value. Type 3 is 16 bits and type 4 is 32 bits wide; a short
    // written as 32 bits little-endian still has its value in the first two bytes, where a reader
    // looks for it.
    auto entry = [&](unsigned tag, unsigned type, quint32 value) {
        put16le(b, tag);
        put16le(b, type);
        put32le(b, 1);
        put32le(b, value);
    };
    // TIFF wants the tags in ascending order, so a new entry has to go in at its place by number.
    entry(256, 4, w);
    entry(257, 4, h);
    entry(258, 3, 8);
    entry(259, 3, 1);
    entry(262, 3, 1);
    entry(273, 4, dataOffset);
    entry(278, 4, h);
    // One strip holds the whole picture, at one byte per pixel. The product is taken modulo 2^32,
    // so for 100000 x 100000 it is 1410065408; the claimed size stands in the width and height
    // entries.
    entry(279, 4, w * h);
    put32le(b, 0);
    if (withData)
        for (quint32 i = 0; i < w * h; ++i)
            b.append(char(i * 40));
    return b;
}

// Rewrites the size in the frame header and leaves the compressed data as it was. The array is
// taken by value, so the caller's bytes stay unchanged.
QByteArray withJpegSize(QByteArray jpeg, unsigned w, unsigned h)
{
    // Only baseline files carry this marker; a progressive one would end in the qFatal below.
    const qsizetype sof = jpeg.indexOf("\xff\xc0");
    if (sof < 0)
        qFatal("no SOF0");
    // After the two marker bytes come a two-byte length and one precision byte, so the height
    // starts at offset 5 and the width at 7, both high byte first. 65500 is 0xffdc and becomes ff
    // dc.
    jpeg[sof + 5] = char(h >> 8);
    jpeg[sof + 6] = char(h & 0xff);
    jpeg[sof + 7] = char(w >> 8);
    jpeg[sof + 8] = char(w & 0xff);
    return jpeg;
}

// A Targa header whose first bytes also read as an icon directory with one entry.
QByteArray targaLikeIcon()
{
    QByteArray b(18, '\0');
    b[1] = 0;   // no colour map
    b[2] = 1;   // colour-mapped image type, read by an icon reader as "type 1"
    b[4] = 1;   // read as "one entry"
    // Width and height of the Targa picture. Read as an icon entry, bytes 14 to 17 would be a data
    // size of 524304 and the four pixel bytes after the header an offset of 117901063, both far
    // beyond the 274 bytes of this file.
    putU16le(b, 12, 16);
    putU16le(b, 14, 16);
    b[16] = 8;
    b.append(QByteArray(16 * 16, '\x07'));
    return b;
}

// Exact area average in floating point, the reference for the integer scaler.
QImage referenceBoxScale(const QImage &src, QSize t)
{
    QImage dst(t, src.format());
    const double fx = double(src.width()) / t.width(), fy = double(src.height()) / t.height();
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            double acc[4] = {0, 0, 0, 0}, total = 0;
            // Starts at the source row containing the upper edge and stops at the lower edge. The
            // check against the height keeps rounding in (y + 1) * fy from reaching one row past
            // the image.
            for (int sy = int(y * fy); sy < src.height() && sy < (y + 1) * fy; ++sy) {
                // The part of this source row that lies within the target pixel, between 0 and 1.
                const double wy = std::min<double>(sy + 1, (y + 1) * fy) - std::max<double>(sy, y * fy);
                for (int sx = int(x * fx); sx < src.width() && sx < (x + 1) * fx; ++sx) {
                    const double wx = std::min<double>(sx + 1, (x + 1) * fx) - std::max<double>(sx, x * fx);
                    const QRgb c = src.pixel(sx, sy);
                    const double w = wx * wy, a = qAlpha(c) / 255.0;
                    // Colour is weighted by alpha as well as by area, and divided by the summed
                    // alpha below, so transparent pixels add nothing to the colour.
                    acc[0] += qRed(c) * a * w;
                    acc[1] += qGreen(c) * a * w;
                    acc[2] += qBlue(c) * a * w;
                    acc[3] += a * w;
                    total += w;
                }
            }
            const double a = acc[3];
            // A fully transparent area has no alpha to divide by and becomes transparent black.
            auto ch = [&](double v) { return a > 0 ? int(std::lround(v / a)) : 0; };
            dst.setPixel(x, y, qRgba(ch(acc[0]), ch(acc[1]), ch(acc[2]), int(std::lround(255 * a / total))));
        }
    return dst;
}

// Largest difference in a single channel, alpha included. It walks the size of the first image, so
// the second must be at least as large; compare the sizes beforehand.
int maxDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

} // namespace

// Qt Test calls the private slots in the order they are declared. A slot ending in _data is not a
// test itself: it fills the table for the slot with the same name, which then runs once per row.
class TestPicture : public QObject {
    Q_OBJECT

private slots:
    void fittedSize_data();
    void fittedSize();
    void recognition_data();
    void recognition();
    void failures_data();
    void failures();
    void fileFailures();
    void hostileFiles_data();
    void hostileFiles();
    void headDecidesBeforeTheRestIsRead();
    void iconLargerThanTheHead();
    void targaIsNotTakenForIcon();
    void jpegTruncatedInScanShowsWhatDecoded();
    void bigJpegFitsLikeFullDecode();
    void jpegFileDecodedAsItIsRead_data();
    void jpegFileDecodedAsItIsRead();
    void decodesAndFits_data();
    void decodesAndFits();
    void boxScaleMatchesExactAreaAverage_data();
    void boxScaleMatchesExactAreaAverage();
    void boxScaleTransparentPixelsLendNoColour();
};

void TestPicture::fittedSize_data()
{
    QTest::addColumn<QSize>("original");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("smaller stays, never enlarged") << QSize(640, 480) << QSize(1920, 1080) << QSize(640, 480);
    QTest::newRow("exact fit stays") << QSize(1920, 1080) << QSize(1920, 1080) << QSize(1920, 1080);
    // 1080 * 1920 / 1921 is 1079.4, so a single pixel too many in width also costs a row.
    QTest::newRow("one pixel wider") << QSize(1921, 1080) << QSize(1920, 1080) << QSize(1920, 1079);
    QTest::newRow("one pixel taller") << QSize(1920, 1081) << QSize(1920, 1080) << QSize(1918, 1080);
    QTest::newRow("wide limited by width") << QSize(4000, 1000) << QSize(1920, 1080) << QSize(1920, 480);
    QTest::newRow("tall limited by height") << QSize(3000, 4000) << QSize(1920, 1080) << QSize(810, 1080);
    QTest::newRow("24 MP into full HD") << QSize(6000, 4000) << QSize(1920, 1080) << QSize(1620, 1080);
    // The exact height would be 0.01; a side must not shrink to zero, or the picture would vanish.
    QTest::newRow("thin line keeps one pixel") << QSize(10000, 1) << QSize(100, 100) << QSize(100, 1);
    QTest::newRow("empty area leaves size") << QSize(300, 200) << QSize() << QSize(300, 200);
}

void TestPicture::fittedSize()
{
    QFETCH(QSize, original);
    QFETCH(QSize, area);
    QFETCH(QSize, expected);
    QCOMPARE(lum::fittedSize(original, area), expected);
}

void TestPicture::recognition_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<int>("expected");

    const QImage img = pattern(8, 6);
    const QByteArray png = encoded(img, "PNG"), jpg = encoded(img, "JPEG"), bmp = encoded(img, "BMP");
    QTest::newRow("png") << png << "png" << int(PictureFormat::Png);
    QTest::newRow("png named jpg: content wins") << png << "jpg" << int(PictureFormat::Png);
    QTest::newRow("jpeg named bmp: content wins") << jpg << "bmp" << int(PictureFormat::Jpeg);
    QTest::newRow("bmp without extension") << bmp << "" << int(PictureFormat::Bmp);
    // Dropping the first 14 bytes removes the file header and with it the BM signature. Only the
    // dib extension then lets the data count as a bitmap, as the next row confirms.
    QTest::newRow("headerless dib by extension") << bmp.mid(14) << "dib" << int(PictureFormat::Bmp);
    QTest::newRow("headerless dib needs its extension") << bmp.mid(14) << "bmp" << int(PictureFormat::Unknown);
    QTest::newRow("gif") << gif(1, 1) << "" << int(PictureFormat::Gif);
    QTest::newRow("tiff little-endian") << tiff(2, 2, true) << "" << int(PictureFormat::Tiff);
    QTest::newRow("tiff big-endian") << QByteArray("MM\0*\0\0\0\x08", 8) << "" << int(PictureFormat::Tiff);
    QTest::newRow("webp") << QByteArray("RIFF\x20\0\0\0WEBPVP8 ", 16) << "" << int(PictureFormat::WebP);

    // A directory of 6 bytes and one 16-byte entry. The entry's length field is at offset 14, its
    // offset field at 18, and the PNG itself starts at 22.
    QByteArray ico("\0\0\1\0\1\0", 6);
    ico.append(char(8)).append(char(6)).append(QByteArray(6, '\0'));
    put32le(ico, quint32(png.size()));
    put32le(ico, 22);
    QTest::newRow("icon with png entry") << (ico + png) << "" << int(PictureFormat::Ico);
    QByteArray icoOutside = ico + png;
    // Replaces the 22 in the offset field. Nothing lies at 4000 in so small a file, and the ico
    // extension must not rescue it.
    putU32le(icoOutside, 18, 4000);
    QTest::newRow("icon entry pointing outside the file") << icoOutside << "ico" << int(PictureFormat::Unknown);

    // Both texts begin with the two characters of a portable bitmap or pixmap signature, but no
    // dimensions follow. The signature alone must not be enough, even with a matching extension.
    QTest::newRow("plain text is not a bitmap") << QByteArray("P1ease read me first.\n") << "pbm" << int(PictureFormat::Unknown);
    QTest::newRow("text starting like a pixmap") << QByteArray("P6 and P5 are the raw variants\n") << "txt" << int(PictureFormat::Unknown);
    QTest::newRow("zero bytes") << QByteArray() << "jpg" << int(PictureFormat::Unknown);
    QTest::newRow("three bytes of jpeg marker only") << QByteArray("\xff\xd8", 2) << "jpg" << int(PictureFormat::Unknown);
}

void TestPicture::recognition()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, ext);
    QFETCH(int, expected);
    QCOMPARE(int(lum::recognisePicture(bytes, ext)), expected);
}

void TestPicture::failures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<int>("error");

    const QImage img = pattern(64, 48);
    const QByteArray png = encoded(img, "PNG"), jpg = encoded(img, "JPEG"), bmp = encoded(img, "BMP");

    QTest::newRow("zero bytes") << QByteArray() << "png" << int(PictureError::NotAPicture);
    QTest::newRow("text named jpg") << QByteArray("hello, world\n") << "jpg" << int(PictureError::NotAPicture);
    QTest::newRow("png truncated in data") << png.left(png.size() / 2) << "png" << int(PictureError::Damaged);
    // 33 bytes are exactly the signature and the complete first chunk, so the size is known but no
    // pixel data follows.
    QTest::newRow("png header only") << png.left(33) << "png" << int(PictureError::Damaged);
    // Cut before the compressed picture begins, so there is nothing to show. A cut inside the scan
    // is a different case and still yields a picture.
    QTest::newRow("jpeg truncated in header") << jpg.left(120) << "jpg" << int(PictureError::Damaged);
    QTest::newRow("gif truncated in frame") << gif(1, 1).left(30) << "gif" << int(PictureError::Damaged);
    QTest::newRow("tiff without its data") << tiff(4, 4, false) << "tif" << int(PictureError::Damaged);
    QTest::newRow("bmp without its pixels") << bmp.left(60) << "bmp" << int(PictureError::Damaged);

    // These files also lack the data they promise, yet TooLarge is expected and not Damaged: the
    // claimed size has to be judged before decoding starts.
    QTest::newRow("png claims 100000 x 100000") << pngHeader(100000, 100000) << "png" << int(PictureError::TooLarge);
    QTest::newRow("png claims 2^31 wide") << pngHeader(0x7fffffffu, 1) << "png" << int(PictureError::TooLarge);
    QTest::newRow("jpeg claims 65500 x 65500") << withJpegSize(jpg, 65500, 65500) << "jpg" << int(PictureError::TooLarge);
    QTest::newRow("tiff claims 100000 x 100000") << tiff(100000, 100000, false) << "tif" << int(PictureError::TooLarge);
    QTest::newRow("gif screen 65535 x 65535") << gif(65535, 65535) << "gif" << int(PictureError::TooLarge);
    QByteArray bigBmp = bmp;
    // In a bitmap file the width is at offset 18 and the height at 22, counted from the start of
    // the 14-byte file header.
    putU32le(bigBmp, 18, 100000);
    putU32le(bigBmp, 22, 100000);
    QTest::newRow("bmp claims 100000 x 100000") << bigBmp << "bmp" << int(PictureError::TooLarge);
    QByteArray negativeBmp = bmp;
    // As a signed 32-bit number this is the smallest possible value, which cannot be negated
    // within 32 bits.
    putU32le(negativeBmp, 18, 0x80000000u);
    QTest::newRow("bmp with negative width") << negativeBmp << "bmp" << int(PictureError::NotAPicture);

    QTest::newRow("png signature then noise")
        << (png.left(8) + QByteArray(200, '\x5a')) << "png" << int(PictureError::Damaged);
}

void TestPicture::failures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, ext);
    QFETCH(int, error);
    // A failure must carry its error and no image at all, so that a caller testing only one of the
    // two reaches the same verdict.
    const lum::PictureResult r = lum::readPictureData(bytes, ext, QSize(800, 600));
    QCOMPARE(int(r.error), error);
    QVERIFY(r.image.isNull());
    QVERIFY(!r.ok());
}

void TestPicture::fileFailures()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(lum::readPicture(dir.filePath("missing.jpg")).error, PictureError::Unreadable);
    QVERIFY(QDir(dir.path()).mkdir("folder.png"));
    QCOMPARE(lum::readPicture(dir.filePath("folder.png")).error, PictureError::Unreadable);
    QFile empty(dir.filePath("empty.png"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    // An empty file can be opened and read, so it counts as not a picture rather than as
    // unreadable.
    QCOMPARE(lum::readPicture(empty.fileName()).error, PictureError::NotAPicture);

    // Random bytes under every extension: a clean failure each time, whatever the reader.
    QRandomGenerator rng(20261231);
    // The extension is varied because it can decide how bytes without a signature are read. All
    // 280 buffers come from one generator, so changing this list or the number of rounds changes
    // the bytes of the later cases.
    for (const char *ext : {"", "jpg", "png", "bmp", "dib", "ico", "tga", "pcx", "cut", "pic", "rla", "pnm", "wmf", "emf"}) {
        for (int round = 0; round < 20; ++round) {
            QByteArray noise(int(rng.bounded(1, 5000)), Qt::Uninitialized);
            for (char &c : noise)
                c = char(rng.bounded(256));
            const lum::PictureResult r = lum::readPictureData(noise, QString::fromLatin1(ext), QSize(640, 480));
            // Noise may happen to pass for a picture; then it only has to fit the requested area.
            if (r.ok())
                QVERIFY2(r.image.width() <= 640 && r.image.height() <= 480, ext);
            else
                QVERIFY2(r.error != PictureError::None && r.image.isNull(), ext);
        }
    }
}

void TestPicture::hostileFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<PictureError>("error");
    QTest::newRow("FIFO without a writer") << "fifo" << PictureError::Unreadable;
    QTest::newRow("link to /dev/zero") << "device" << PictureError::Unreadable;
    QTest::newRow("larger than the caller's bound") << "bound" << PictureError::TooLarge;
    QTest::newRow("larger than any picture file") << "huge" << PictureError::TooLarge;
    QTest::newRow("cancelled before it is read") << "cancel" << PictureError::Cancelled;
}

void TestPicture::hostileFiles()
{
    QFETCH(QString, kind);
    QFETCH(PictureError, error);
    QTemporaryDir dir;
    const QString path = dir.filePath("bild.png");
    lum::PictureReadOptions options;
    // Raised from the start, so the read finds the request already made. It is declared before the
    // call because the options hold just its address.
    std::atomic<bool> cancel{true};
    // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero never ends.
    // A reader that treated either as an ordinary file would hang here instead of failing.
    if (kind == "fifo") {
        QVERIFY(lum::test::makeSpecialFile(path, lum::test::SpecialFile::Fifo));
    } else if (kind == "device") {
        QVERIFY(lum::test::makeSpecialFile(path, lum::test::SpecialFile::DeviceLink));
    } else if (kind == "huge") {
        // One byte over the limit. The file is sparse, so the size is claimed without being
        // written out.
        QVERIFY(lum::test::makeSpecialFile(path, lum::test::SpecialFile::Sparse, lum::kMaxPictureFileBytes + 1));
    } else {
        QVERIFY(lum::test::writePicture(path, QSize(64, 48)));
        // One byte less than the file has, the tightest bound that must still refuse it.
        if (kind == "bound")
            options.maxFileBytes = QFileInfo(path).size() - 1;
        else
            options.cancel = &cancel;
    }
    const lum::PictureResult r = lum::readPicture(path, QSize(800, 600), options);
    QCOMPARE(r.error, error);
    QVERIFY(r.image.isNull());
}

namespace {

// Bytes this process has obtained through read calls, from the rchar line that Linux keeps. Cached
// data counts too, so the figure does not depend on what was read earlier. Returns -1 where the
// file or the line is absent.
qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace

// A gigabyte named .jpg that holds no picture is refused after its head: nothing beyond
// that is read (a disc would need minutes for it). One that starts like a picture is read.
void TestPicture::headDecidesBeforeTheRestIsRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("leer.jpg");
    QVERIFY(lum::test::makeSpecialFile(path, lum::test::SpecialFile::Sparse, 1LL << 30));
    const qint64 before = bytesReadSoFar();
    // Without the counter the difference below would mean nothing, so the test fails here instead
    // of passing by chance.
    QVERIFY(before >= 0);
    QCOMPARE(lum::readPicture(path).error, PictureError::NotAPicture);
    const qint64 read = bytesReadSoFar() - before;
    // The 64 KiB on top leave room for other reads that fall between the two measurements, such as
    // that of the counter itself.
    QVERIFY2(read <= lum::kPictureHeadBytes + 64 * 1024, qPrintable(QString::number(read)));

    const QString picture = dir.filePath("bild.jpg");
    QVERIFY(lum::test::writePicture(picture, QSize(1200, 900)));
    QFile f(picture);
    QVERIFY(f.open(QIODevice::Append));
    QVERIFY(f.write(QByteArray(lum::kPictureHeadBytes, '\0')) > 0);  // the picture reaches past the head
    f.close();
    const lum::PictureResult r = lum::readPicture(picture, QSize(300, 300));
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.originalSize, QSize(1200, 900));
}

// An icon whose pictures reach beyond the head (the third lies wholly behind it) is still
// recognised by its directory and the pictures it can see.
void TestPicture::iconLargerThanTheHead()
{
    const int side = 256, count = 3;
    // Each picture has a 40-byte header, 262144 bytes of colour and a mask of one bit per pixel,
    // 8192 bytes: 270376 in all. A mask row is 32 bytes and needs no padding.
    const quint32 pixels = quint32(side * side * 4), mask = quint32(side * side / 8);
    const quint32 entryBytes = 40 + pixels + mask;
    QByteArray ico;
    put16le(ico, 0);
    put16le(ico, 1);
    put16le(ico, count);
    for (int i = 0; i < count; ++i) {
        ico += QByteArray(4, '\0');  // 256 x 256, no palette, reserved
        put16le(ico, 1);
        put16le(ico, 32);
        put32le(ico, entryBytes);
        // The pictures lie one after another behind the 54-byte directory, at 54, 270430 and
        // 540806.
        put32le(ico, quint32(6 + 16 * count) + quint32(i) * entryBytes);
    }
    for (int i = 0; i < count; ++i) {
        put32le(ico, 40);
        put32le(ico, quint32(side));
        // Inside an icon the bitmap header counts the rows of colour and mask together, hence
        // twice the side.
        put32le(ico, quint32(2 * side));
        put16le(ico, 1);
        put16le(ico, 32);
        // The fields so far take 16 bytes; six zero words complete the 40.
        for (int k = 0; k < 6; ++k)
            put32le(ico, 0);
        QByteArray body(int(pixels), '\0');
        for (int p = 0; p < side * side; ++p) {
            body[4 * p + 2] = char(0xC0);  // red, opaque
            body[4 * p + 3] = char(0xFF);
        }
        ico += body + QByteArray(int(mask), '\0');
    }
    // Two whole pictures and the directory exceed the head, so the third begins behind it. If the
    // head is ever enlarged, this fails and the icon has to grow.
    QVERIFY(6 + 16 * count + 2 * entryBytes > lum::kPictureHeadBytes);
    QCOMPARE(lum::recognisePicture(ico, "ico"), PictureFormat::Ico);

    QTemporaryDir dir;
    const QString path = dir.filePath("gross.ico");
    QVERIFY(lum::test::writeFile(path, ico));
    const lum::PictureResult r = lum::readPicture(path);
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.format, PictureFormat::Ico);
    QCOMPARE(r.originalSize, QSize(side, side));
}

void TestPicture::targaIsNotTakenForIcon()
{
    const QByteArray tga = targaLikeIcon();
    // Not even the ico extension may tip the decision. What the file is taken for instead is left
    // open.
    for (const char *ext : {"tga", "", "ico"})
        QVERIFY2(lum::recognisePicture(tga, QString::fromLatin1(ext)) != PictureFormat::Ico, ext);
}

void TestPicture::jpegTruncatedInScanShowsWhatDecoded()
{
    const QImage img = pattern(320, 240);
    const QByteArray jpg = encoded(img, "JPEG");
    const lum::PictureResult full = lum::readPictureData(jpg, "jpg");
    const lum::PictureResult cut = lum::readPictureData(jpg.left(jpg.size() * 6 / 10), "jpg");
    QVERIFY2(cut.ok(), qPrintable(cut.detail));
    QCOMPARE(cut.image.size(), QSize(320, 240));
    // A partial picture counts as a success, so the detail text is what tells the caller that
    // something is missing.
    QVERIFY(!cut.detail.isEmpty());
    // Rows before the cut are intact; the missing ones are flat grey, not garbage.
    QVERIFY(maxDifference(cut.image.copy(0, 0, 320, 32), full.image.copy(0, 0, 320, 32)) <= 2);
    // Near the bottom and thus well behind the cut. Mid grey is what JPEG yields for blocks
    // without coefficients.
    QCOMPARE(cut.image.pixel(5, 235), qRgb(128, 128, 128));
    // Fitted, the same file ends the same way.
    const lum::PictureResult fitted = lum::readPictureData(jpg.left(jpg.size() * 6 / 10), "jpg", QSize(100, 100));
    QVERIFY(fitted.ok());
    // 320 x 240 shrinks to exactly 100 x 75; the last row averages source rows from 236.8 on, all
    // of them missing.
    QCOMPARE(fitted.image.size(), QSize(100, 75));
    QCOMPARE(fitted.image.pixel(50, 74), qRgb(128, 128, 128));

    // Progressive: later scans missing still leave a whole, coarser picture; a file that ends
    // inside the first scan has none.
    QByteArray progressive;
    QBuffer buf(&progressive);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, "jpeg");
    writer.setProgressiveScanWrite(true);
    QVERIFY(writer.write(img));
    // Start of the first scan; what comes before it is header. Forty bytes further on, the file
    // ends inside that scan.
    const qsizetype firstScan = progressive.indexOf("\xff\xda");
    QVERIFY(firstScan > 0);
    const lum::PictureResult coarse = lum::readPictureData(progressive.left(progressive.size() * 7 / 10), "jpg");
    QVERIFY2(coarse.ok(), qPrintable(coarse.detail));
    // Averages 8 x 8 pixels into one before comparing, as the missing scans hold detail that would
    // differ pixel by pixel while the picture as a whole agrees.
    auto coarseView = [](const QImage &img) { return img.scaled(40, 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); };
    QVERIFY(maxDifference(coarseView(coarse.image), coarseView(full.image)) <= 8);
    QCOMPARE(lum::readPictureData(progressive.left(firstScan + 40), "jpg").error, PictureError::Damaged);
}

// Big enough that the box filter runs beside the decoder on its own thread.
void TestPicture::bigJpegFitsLikeFullDecode()
{
    QImage img(2400, 1800, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        // Writing QRgb values straight into a row relies on the 32-bit format chosen above.
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = qRgb(x / 10 % 256, y / 8 % 256, ((x / 40 + y / 40) % 2) * 200);
    }
    const QByteArray jpg = encoded(img, "JPEG");
    const lum::PictureResult full = lum::readPictureData(jpg, "jpg");
    QVERIFY(full.ok());
    const QSize area(800, 800);
    // Percent of the file that is kept: the whole file is compared by quality, the shortened one
    // only by its size and its grey end.
    for (int cut : {100, 55}) {
        const QByteArray bytes = jpg.left(jpg.size() * cut / 100);
        const lum::PictureResult fitted = lum::readPictureData(bytes, "jpg", area);
        QVERIFY2(fitted.ok(), qPrintable(fitted.detail));
        QCOMPARE(fitted.originalSize, QSize(2400, 1800));
        QCOMPARE(fitted.image.size(), QSize(800, 600));
        if (cut == 100) {
            const QImage expected = lum::pic::boxScale(full.image, QSize(800, 600));
            double se = 0;
            for (int y = 0; y < 600; ++y)
                for (int x = 0; x < 800; ++x) {
                    const QRgb p = fitted.image.pixel(x, y), q = expected.pixel(x, y);
                    for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                        se += double(d) * d;
                }
            // Signal-to-noise ratio over all channel values; the lower bound of 1 avoids dividing
            // by zero for identical images. 38 dB allows a mean squared error of about 10.3, that
            // is, a typical deviation of some 3 levels.
            const double psnr = 10 * std::log10(255.0 * 255.0 * 3 * 800 * 600 / std::max(se, 1.0));
            QVERIFY2(psnr >= 38, qPrintable(QString::number(psnr)));
        } else {
            QCOMPARE(fitted.image.pixel(400, 599), qRgb(128, 128, 128));
        }
    }
}

void TestPicture::jpegFileDecodedAsItIsRead_data()
{
    QTest::addColumn<int>("percent");
    QTest::newRow("whole file") << 100;
    QTest::newRow("truncated in the scan") << 60;
    QTest::newRow("truncated just after the head") << 40;
}

// A JPEG larger than the head is decoded while the rest of the file is read: the picture,
// also of a truncated file, is the one its bytes give in memory.
void TestPicture::jpegFileDecodedAsItIsRead()
{
    QFETCH(int, percent);
    QImage img(1600, 1200, QImage::Format_RGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        // Random red compresses badly, which together with quality 95 makes the file large enough.
        for (int x = 0; x < img.width(); ++x)
            line[x] = qRgb(int(rng.bounded(256)), (x + y) % 256, y % 256);
    }
    QByteArray jpg;
    QBuffer buf(&jpg);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, "jpeg");
    writer.setQuality(95);
    QVERIFY(writer.write(img));
    const QByteArray bytes = jpg.left(jpg.size() * percent / 100);
    // Even the 40 percent row must reach well past the head, otherwise the whole file would fit
    // into it and reading on while decoding would go untested.
    QVERIFY2(bytes.size() > lum::kPictureHeadBytes + 100 * 1024, qPrintable(QString::number(bytes.size())));
    QTemporaryDir dir;
    const QString path = dir.filePath("gross.jpg");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    f.close();
    for (const QSize area : {QSize(), QSize(500, 500)}) {
        const lum::PictureResult fromFile = lum::readPicture(path, area);
        const lum::PictureResult inMemory = lum::readPictureData(bytes, "jpg", area);
        QVERIFY2(fromFile.ok(), qPrintable(fromFile.detail));
        QCOMPARE(fromFile.format, PictureFormat::Jpeg);
        QCOMPARE(fromFile.originalSize, QSize(1600, 1200));
        // Equality without tolerance: how the bytes arrive must not change a single pixel, whether
        // fitted or at full size.
        QCOMPARE(fromFile.image, inMemory.image);
        // The detail is filled exactly when the file was cut short.
        QCOMPARE(fromFile.detail.isEmpty(), percent == 100);
    }
}

void TestPicture::decodesAndFits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<int>("format");

    const QImage img = pattern(300, 200);
    QTest::newRow("png") << encoded(img, "PNG") << "png" << int(PictureFormat::Png);
    QTest::newRow("jpeg") << encoded(img, "JPEG") << "jpg" << int(PictureFormat::Jpeg);
    QTest::newRow("bmp") << encoded(img, "BMP") << "bmp" << int(PictureFormat::Bmp);
    QTest::newRow("headerless dib") << encoded(img, "BMP").mid(14) << "dib" << int(PictureFormat::Bmp);
}

void TestPicture::decodesAndFits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, ext);
    QFETCH(int, format);

    QTemporaryDir dir;
    const QString path = dir.filePath("picture." + ext);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing flushes the buffered bytes; the reader opens the file by its path and would
    // otherwise find it incomplete.
    f.close();

    const lum::PictureResult full = lum::readPicture(path);
    QVERIFY2(full.ok(), qPrintable(full.detail));
    QCOMPARE(int(full.format), format);
    QCOMPARE(full.originalSize, QSize(300, 200));
    QCOMPARE(full.image.size(), QSize(300, 200));
    // The sources are opaque, so the same 32-bit format without alpha is expected from every
    // decoder.
    QCOMPARE(full.image.format(), QImage::Format_RGB32);

    const lum::PictureResult fitted = lum::readPicture(path, QSize(100, 100));
    QVERIFY2(fitted.ok(), qPrintable(fitted.detail));
    QCOMPARE(fitted.originalSize, QSize(300, 200));
    // 200 * 100 / 300 is 66.7 and is rounded to the nearest row, not cut off.
    QCOMPARE(fitted.image.size(), QSize(100, 67));
    // The fitted picture is the full one scaled down, not something else of the right size.
    QVERIFY(maxDifference(fitted.image, lum::pic::boxScale(full.image, QSize(100, 67))) <= 8);
}

void TestPicture::boxScaleMatchesExactAreaAverage_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<bool>("alpha");
    QTest::newRow("halve") << QSize(64, 48) << QSize(32, 24) << false;
    QTest::newRow("non-integer ratio") << QSize(97, 61) << QSize(40, 29) << false;
    QTest::newRow("one pixel narrower") << QSize(50, 20) << QSize(49, 20) << false;
    // The width stays the same, so only rows are averaged.
    QTest::newRow("vertical only") << QSize(16, 90) << QSize(16, 7) << false;
    QTest::newRow("to a single pixel") << QSize(33, 17) << QSize(1, 1) << false;
    QTest::newRow("alpha, non-integer ratio") << QSize(45, 37) << QSize(13, 11) << true;
}

void TestPicture::boxScaleMatchesExactAreaAverage()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    QFETCH(bool, alpha);
    QImage src = pattern(source.width(), source.height(), alpha);
    QRandomGenerator rng(7);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            if (rng.bounded(3) == 0)
                src.setPixel(x, y, rng.generate() | (alpha ? 0u : 0xff000000u));
    const QImage ours = lum::pic::boxScale(src, target);
    QCOMPARE(ours.size(), target);
    QCOMPARE(ours.format(), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // One level is granted for rounding in integer arithmetic; alpha is compared as well.
    QVERIFY2(maxDifference(ours, referenceBoxScale(src, target)) <= 1, "differs from the exact area average");
}

void TestPicture::boxScaleTransparentPixelsLendNoColour()
{
    QImage src(2, 1, QImage::Format_ARGB32);
    src.setPixel(0, 0, qRgba(255, 0, 0, 255));
    // Green but fully transparent. Averaging without regard to alpha would give about half red and
    // half green.
    src.setPixel(1, 0, qRgba(0, 255, 0, 0));
    const QRgb p = lum::pic::boxScale(src, QSize(1, 1)).pixel(0, 0);
    QCOMPARE(qRed(p), 255);
    QCOMPARE(qGreen(p), 0);
    // Half the area is opaque: 255 / 2 = 127.5, which may be rounded either way.
    QVERIFY(std::abs(qAlpha(p) - 128) <= 1);
}

// Starts the tests with a QCoreApplication, so they run without a display. The moc file is
// included below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPicture)
#include "tst_picture.moc"
