// Our readers against the reference decoders on Debian: ImageMagick, GraphicsMagick and
// netpbm decode the same generated fixture, and our pixels must agree with a majority of
// the references that are installed (one faulty reference cannot pass or fail a format).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/picture.h"
#include "platform/picture/codec.h"

using lum::PictureFormat;

namespace {

// One reference decoder as a command line. It must write the decoded picture as PNM or PAM to
// standard output, because that is the only result run() collects.
struct Tool {
    QString program;
    QStringList args;  // "%in" stands for the fixture
};

// Gives nullopt for a program that is not installed and also for one that hangs, crashes or exits
// with an error, so callers treat a reference that cannot read the fixture like one that is
// absent. Only standard output is returned; warnings on standard error do not mix with the
// samples.
std::optional<QByteArray> run(const Tool &tool, const QString &input)
{
    if (QStandardPaths::findExecutable(tool.program).isEmpty())
        return std::nullopt;
    QStringList args = tool.args;
    // Replaces the placeholder inside each argument, not only where it is the whole argument:
    // "%in[0]" becomes the path followed by "[0]". The work is done on a copy, so the Tool can be
    // run again.
    args.replaceInStrings(QStringLiteral("%in"), input);
    QProcess p;
    p.start(tool.program, args);
    // waitForFinished also returns false when the program could not be started. The output is
    // buffered by QProcess meanwhile, so it can be read in one go afterwards.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

// PNM (P5, P6) and PAM (P7) with 8- or 16-bit samples, as the reference tools write them.
QImage parseNetpbm(const QByteArray &data)
{
    qsizetype pos = 0;
    // Returns the next run of non-space characters, skipping white space and "#" comments before
    // it. It stops on the character that ends the token without consuming it, which the step to
    // the first sample below depends on. At the end of the data it returns an empty array, and
    // toInt() makes 0 of that.
    auto token = [&]() -> QByteArray {
        while (pos < data.size()) {
            if (data[pos] == '#')
                while (pos < data.size() && data[pos] != '\n')
                    ++pos;
            else if (QChar(data[pos]).isSpace())
                ++pos;
            else
                break;
        }
        const qsizetype start = pos;
        while (pos < data.size() && !QChar(data[pos]).isSpace())
            ++pos;
        return data.mid(start, pos - start);
    };
    const QByteArray magic = token();
    int w = 0, h = 0, depth = 0, maxval = 0;
    if (magic == "P5" || magic == "P6") {
        w = token().toInt();
        h = token().toInt();
        maxval = token().toInt();
        depth = magic == "P5" ? 1 : 3;
    } else if (magic == "P7") {
        // PAM headers are name and value pairs in any order. The value of TUPLTYPE is read and
        // dropped so that it is not taken for a name. An empty token ends the loop when ENDHDR
        // never comes; no data is left then and the size check below rejects the input.
        for (QByteArray t = token(); !t.isEmpty() && t != "ENDHDR"; t = token()) {
            if (t == "WIDTH") w = token().toInt();
            else if (t == "HEIGHT") h = token().toInt();
            else if (t == "DEPTH") depth = token().toInt();
            else if (t == "MAXVAL") maxval = token().toInt();
            else if (t == "TUPLTYPE") token();
        }
    } else {
        return {};
    }
    ++pos;  // the single white-space character before the samples
    // Netpbm stores a sample in two bytes as soon as maxval does not fit in one.
    const int bytes = maxval > 255 ? 2 : 1;
    // Everything the loops below rely on is checked here, since sample() reads without bounds
    // checks. The product is formed in qsizetype so that large dimensions do not overflow int. A
    // null image tells compareWithReferences to leave this reference out.
    if (w <= 0 || h <= 0 || depth < 1 || depth > 4 || data.size() - pos < qsizetype(w) * h * depth * bytes)
        return {};
    QImage img(w, h, QImage::Format_ARGB32);
    const auto *p = reinterpret_cast<const uchar *>(data.constData() + pos);
    auto sample = [&]() {
        // Two-byte samples have the high byte first, whatever the machine's own order.
        const int v = bytes == 2 ? (p[0] << 8 | p[1]) : p[0];
        p += bytes;
        // Scales to 0..255 with rounding to nearest. With maxval 65535, a sample of 32768 gives
        // (32768 * 255 + 32767) / 65535 = 128.
        return maxval == 255 ? v : (v * 255 + maxval / 2) / maxval;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Alpha starts as opaque, so three-channel data needs no special case. With two
            // channels the second one is alpha and lands in c[1], which is why grey pictures are
            // put together separately below.
            int c[4] = {0, 0, 0, 255};
            for (int i = 0; i < depth; ++i)
                c[i] = sample();
            if (depth <= 2)
                img.setPixel(x, y, qRgba(c[0], c[0], c[0], depth == 2 ? c[1] : 255));
            else
                img.setPixel(x, y, qRgba(c[0], c[1], c[2], c[3]));
        }
    return img;
}

// Largest channel difference, colours compared premultiplied: how far the two would differ
// when drawn, so that the colour of a nearly transparent pixel counts for as little as it shows.
int maxDifference(const QImage &a, const QImage &b)
{
    // Far above any channel difference, which is at most 255, so pictures of unequal size fail at
    // every tolerance used here.
    if (a.size() != b.size())
        return 1000;
    int worst = 0;
    // For alpha 3, the colours 200 and 100 become (600 + 127) / 255 = 2 and (300 + 127) / 255 = 1:
    // a difference of 1 instead of 100. For alpha 255 the colour is unchanged.
    auto pre = [](int c, int alpha) { return (c * alpha + 127) / 255; };
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int ap = qAlpha(p), aq = qAlpha(q);
            worst = std::max({worst, std::abs(ap - aq), std::abs(pre(qRed(p), ap) - pre(qRed(q), aq)),
                              std::abs(pre(qGreen(p), ap) - pre(qGreen(q), aq)),
                              std::abs(pre(qBlue(p), ap) - pre(qBlue(q), aq))});
        }
    return worst;
}

// Peak signal-to-noise ratio in decibels over red, green and blue; higher means closer. Alpha is
// left out, so it suits opaque pictures only. Unequal sizes give 0, which is below every limit in
// use.
double psnr(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 0;
    double se = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                se += double(d) * d;
        }
    const double mse = se / (3.0 * a.width() * a.height());
    // Identical pictures would divide by zero, hence the fixed 99. As a guide to the limits: an
    // error of 4 levels in every channel gives a mean square of 16 and 10 * log10(65025 / 16),
    // about 36 dB; an error of 1 level gives about 48 dB.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// A picture with smooth areas, hard edges and (optionally) every alpha level.
QImage source(int w, int h, bool alpha)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Cells of 6 by 5 pixels, of which every third along a row or column has flat red and
            // green; the others carry gradients. Blue and alpha run on through both kinds.
            const bool block = ((x / 6) + (y / 5)) % 3 == 0;
            // Width and height must be at least 2, or the divisions by w - 1 and h - 1 fail. At
            // width 37 alpha climbs by about 7 per column, from 0 on the left to 255 on the right.
            img.setPixel(x, y, qRgba(block ? 250 : x * 255 / (w - 1), block ? 20 : y * 255 / (h - 1),
                                     ((x + y) * 255) / (w + h - 2), alpha ? (x * 255 / (w - 1)) : 255));
        }
    return img;
}

bool haveConvert()
{
    return !QStandardPaths::findExecutable("convert").isEmpty();
}

// Writes the source picture and lets ImageMagick encode the fixture; a trailing "NAME:"
// argument picks the encoder variant and goes in front of the output file.
bool makeFixture(const QTemporaryDir &dir, const QImage &src, QStringList convertArgs, const QString &out)
{
    // The source reaches convert as a PNG, which is lossless, so any loss in the fixture comes
    // from the encoding under test.
    const QString png = dir.filePath("source.png");
    if (!src.save(png))
        return false;
    QString prefix;
    // With {"-colors", "20", "PNG8:"} the last entry is taken off and the output argument becomes
    // "PNG8:" followed by the path. The list is passed by value, so the caller's copy keeps its
    // prefix.
    if (!convertArgs.isEmpty() && convertArgs.last().endsWith(':'))
        prefix = convertArgs.takeLast();
    QProcess p;
    p.start("convert", QStringList{png} + convertArgs + QStringList{prefix + out});
    // The exit code alone is not enough: the tests open exactly this path, so the file must exist
    // under this name.
    return p.waitForFinished(60000) && p.exitCode() == 0 && QFile::exists(out);
}

// Every installed reference decodes the fixture; ours must match more than half of them.
void compareWithReferences(const QString &file, const QImage &ours, const QList<Tool> &tools, int tolerance)
{
    int available = 0, agreeing = 0;
    QStringList report;
    for (const Tool &tool : tools) {
        const std::optional<QByteArray> out = run(tool, file);
        // A reference that gives no usable picture has no vote: it is missing from both counts and
        // from the report.
        if (!out)
            continue;
        const QImage ref = parseNetpbm(*out);
        if (ref.isNull())
            continue;
        ++available;
        // The references are parsed into ARGB32, so ours is brought to the same format; an opaque
        // RGB32 picture gets alpha 255 everywhere.
        const int diff = maxDifference(ours.convertToFormat(QImage::Format_ARGB32), ref);
        report << QStringLiteral("%1: %2").arg(tool.program).arg(diff);
        if (diff <= tolerance)
            ++agreeing;
    }
    // QSKIP and QVERIFY2 return from this function, not from the test that called it, so steps a
    // caller has after the call still run. exifOrientation has such steps.
    if (available == 0)
        QSKIP("no reference decoder installed");
    // A strict majority: 1 of 1, 2 of 2 or 2 of 3 will pass, 1 of 2 will not. The report names
    // each tool with its difference, so a single outlier is easy to tell from a fault of ours.
    QVERIFY2(agreeing * 2 > available, qPrintable(report.join(", ")));
}

// Both tools get the same options, with "frame" attached directly to the file name as a picture
// index such as "[0]"; an empty frame selects nothing. PAM output keeps the alpha channel. The
// order matters: fittedMatchesReference takes the first entry and expects it to be convert.
QList<Tool> magickTools(const QString &frame, const QStringList &extra = {})
{
    const QString in = QStringLiteral("%in") + frame;
    return {Tool{"convert", QStringList{in} + extra + QStringList{"-depth", "8", "pam:-"}},
            Tool{"gm", QStringList{"convert", in} + extra + QStringList{"-depth", "8", "pam:-"}}};
}


// A run-length coded BMP (8 or 4 bits) with a 256-colour palette: 0 a brown that no other
// reader's default would give by chance, 1 green, 2 blue, 3 white, the rest all different,
// so that a pixel from uninitialised memory would show as some colour.
QByteArray rleBmp(int width, int height, int bits, const QByteArray &codes, QRgb colour0 = qRgb(200, 100, 50))
{
    // BMP fields are little-endian. These helpers write them byte by byte, so the fixture is the
    // same on any machine; le32 is two le16 calls, low half first.
    auto le16 = [](QByteArray &b, int v) { b.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    auto le32 = [&](QByteArray &b, qint64 v) { le16(b, int(v & 0xffff)); le16(b, int(v >> 16)); };
    const int colours = bits == 8 ? 256 : 16;
    QByteArray palette;
    for (int i = 0; i < colours; ++i) {
        const QRgb c = i == 0 ? colour0 : i == 1 ? qRgb(0, 255, 0) : i == 2 ? qRgb(0, 0, 255) : i == 3 ? qRgb(255, 255, 255)
                                                                                         : qRgb(i, i ^ 0x5a, 255 - i);
        // Palette entries are stored blue, green, red and a zero byte.
        palette.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
    }
    QByteArray info;
    le32(info, 40);
    le32(info, width);
    // A positive height means the rows are stored bottom-up: the first coded row is the lowest one
    // of the picture.
    le32(info, height);
    le16(info, 1);
    le16(info, bits);
    // The compression field: 1 is the 8-bit run-length coding, 2 the 4-bit one.
    le32(info, bits == 8 ? 1 : 2);
    le32(info, codes.size());
    le32(info, 2835);
    le32(info, 2835);
    le32(info, colours);
    le32(info, 0);
    // Where the codes start: 14 bytes of file header, 40 of info header and the palette, so 14 +
    // 40 + 1024 = 1078 for 8 bits and 14 + 40 + 64 = 118 for 4 bits.
    const qint64 offset = 14 + info.size() + palette.size();
    QByteArray file("BM");
    le32(file, offset + codes.size());
    le32(file, 0);
    le32(file, offset);
    return file + info + palette + codes;
}

// Turns a character of an expected row into the colour rleBmp gives that palette index. Left-out
// pixels are expected black and not palette entry 0, which is brown by default, so the two cannot
// be confused.
QRgb rleColour(QChar c)
{
    switch (c.unicode()) {
    case '1': return qRgb(0, 255, 0);
    case '2': return qRgb(0, 0, 255);
    case '3': return qRgb(255, 255, 255);
    default: return qRgb(0, 0, 0);  // '.': not written by the coding
    }
}

} // namespace

// Each test slot is run once per row that the slot of the same name with "_data" adds. The tests
// share no members; each one builds its files in a temporary directory of its own, which is
// removed when the test returns.
class TestPictureFormats : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesReferences_data();
    void matchesReferences();
    void exifOrientation_data();
    void exifOrientation();
    void fittedMatchesReference_data();
    void fittedMatchesReference();
    void png16BitGamma_data();
    void png16BitGamma();
    void bmpRunLength_data();
    void bmpRunLength();
    void bmpRunLengthLeavesNothingToChance();
};

void TestPictureFormats::initTestCase()
{
    // A skip in initTestCase skips the whole class, including the tests that build their fixtures
    // without convert.
    if (!haveConvert())
        QSKIP("ImageMagick's convert is needed to make the fixtures");
}

void TestPictureFormats::matchesReferences_data()
{
    QTest::addColumn<QStringList>("convertArgs");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("frame");     // which picture of the file the references show
    QTest::addColumn<QString>("netpbm");    // netpbm's reader and its options, empty if none fits
    QTest::addColumn<int>("tolerance");

    const int png = int(PictureFormat::Png), jpg = int(PictureFormat::Jpeg), tif = int(PictureFormat::Tiff),
              gif = int(PictureFormat::Gif), bmp = int(PictureFormat::Bmp), ico = int(PictureFormat::Ico),
              webp = int(PictureFormat::WebP);
    // The default frame "[0]" makes the references show the first picture of a file. Tolerances
    // are in levels of maxDifference: 0 where decoding is exact, 1 where samples are reduced from
    // 16 bits or alpha is rounded, 2 or 3 for lossy coding, where decoders may round differently.
    auto row = [](const char *name, QStringList args, const char *ext, bool alpha, int format, const char *netpbm,
                  int tolerance, const char *frame = "[0]") {
        QTest::newRow(name) << args << QString::fromLatin1(ext) << alpha << format << QString::fromLatin1(frame)
                            << QString::fromLatin1(netpbm) << tolerance;
    };
    row("png rgb 8-bit", {"-alpha", "off"}, "png", false, png, "pngtopam", 0);
    row("png rgba", {}, "png", true, png, "", 0);
    row("png palette", {"-alpha", "off", "-colors", "20", "PNG8:"}, "png", false, png, "pngtopam", 0);
    row("png grey 16-bit", {"-alpha", "off", "-colorspace", "Gray", "-depth", "16"}, "png", false, png, "pngtopam", 1);
    row("png rgb 16-bit interlaced", {"-alpha", "off", "-depth", "16", "-interlace", "PNG"}, "png", false, png, "pngtopam", 1);
    row("png grey with alpha", {"-colorspace", "Gray", "-type", "GrayscaleAlpha"}, "png", true, png, "", 1);
    // Sixteen-bit samples without any colour information are sRGB-encoded like eight-bit ones.
    const QStringList noColourChunks{"-define", "png:exclude-chunk=gAMA,cHRM,sRGB,iCCP"};
    row("png grey 16-bit without gamma", QStringList{"-alpha", "off", "-colorspace", "Gray", "-depth", "16"} + noColourChunks,
        "png", false, png, "pngtopam", 1);
    row("png rgba 16-bit without gamma", noColourChunks + QStringList{"PNG64:"}, "png", true, png, "", 1);
    row("jpeg 4:2:0", {"-alpha", "off", "-quality", "90", "-sampling-factor", "2x2"}, "jpg", false, jpg, "jpegtopnm", 3);
    row("jpeg 4:4:4", {"-alpha", "off", "-quality", "95", "-sampling-factor", "1x1"}, "jpg", false, jpg, "jpegtopnm", 3);
    row("jpeg progressive", {"-alpha", "off", "-interlace", "JPEG"}, "jpg", false, jpg, "jpegtopnm", 3);
    row("jpeg greyscale", {"-alpha", "off", "-colorspace", "Gray"}, "jpg", false, jpg, "jpegtopnm", 3);
    row("jpeg cmyk (Adobe, inverted)", {"-alpha", "off", "-colorspace", "CMYK"}, "jpg", false, jpg, "jpegtopnm", 3);
    row("tiff uncompressed", {"-alpha", "off", "-compress", "None"}, "tif", false, tif, "tifftopnm", 0);
    row("tiff lzw big-endian", {"-alpha", "off", "-compress", "LZW", "-endian", "MSB"}, "tif", false, tif, "tifftopnm", 0);
    row("tiff deflate rgba", {"-compress", "Zip"}, "tif", true, tif, "", 1);
    row("tiff packbits grey", {"-alpha", "off", "-colorspace", "Gray", "-compress", "RLE"}, "tif", false, tif, "tifftopnm", 0);
    row("tiff jpeg", {"-alpha", "off", "-compress", "JPEG"}, "tif", false, tif, "tifftopnm", 3);
    row("tiff tiled 16-bit", {"-alpha", "off", "-depth", "16", "-define", "tiff:tile-geometry=16x16"}, "tif", false, tif, "tifftopnm", 1);
    row("gif", {"-alpha", "off", "-colors", "64"}, "gif", false, gif, "giftopnm", 0);
    row("gif interlaced", {"-alpha", "off", "-colors", "64", "-interlace", "GIF"}, "gif", false, gif, "giftopnm", 0);
    row("gif transparent", {"-channel", "A", "-threshold", "50%", "+channel", "-colors", "32"}, "gif", true, gif, "", 0);
    row("bmp 24-bit", {"-alpha", "off", "BMP3:"}, "bmp", false, bmp, "bmptopnm", 0);
    row("bmp 8-bit palette", {"-alpha", "off", "-colors", "40", "-type", "Palette", "BMP3:"}, "bmp", false, bmp, "bmptopnm", 0);
    // The file is named fixture.rle here, yet the expected format is still Bmp.
    row("bmp rle8", {"-alpha", "off", "-colors", "40", "-type", "Palette", "-compress", "RLE", "BMP3:"}, "rle", false, bmp, "", 0);
    row("bmp 32-bit with alpha", {"BMP:"}, "bmp", true, bmp, "", 0);
    row("bmp os/2", {"-alpha", "off", "BMP2:"}, "bmp", false, bmp, "bmptopnm", 0);
    row("dib without file header", {"-alpha", "off", "DIB:"}, "dib", false, bmp, "", 0);
    row("ico single", {"-resize", "32x32!"}, "ico", true, ico, "winicontopam", 1);
    // 48 is second in the list of sizes, and index 1, counted from zero, points the references at
    // it. Our reader is given no index and has to arrive at the same picture by itself.
    row("ico largest of three", {"-define", "icon:auto-resize=16,48,32"}, "ico", true, ico, "winicontopam -image=1", 1, "[1]");
    row("webp lossless with alpha", {"-define", "webp:lossless=true"}, "webp", true, webp, "", 0);
    row("webp lossy", {"-alpha", "off", "-quality", "80"}, "webp", false, webp, "", 2);
}

void TestPictureFormats::matchesReferences()
{
    QFETCH(QStringList, convertArgs);
    QFETCH(QString, ext);
    QFETCH(bool, alpha);
    QFETCH(int, format);
    QFETCH(QString, frame);
    QFETCH(QString, netpbm);
    QFETCH(int, tolerance);

    QTemporaryDir dir;
    const QString file = dir.filePath("fixture." + ext);
    // Both sides are odd on purpose of coverage: 37 by 23 does not fill whole 8- or 16-pixel JPEG
    // blocks or tiles, and a 24-bit BMP row of 111 bytes needs one byte of padding.
    QVERIFY(makeFixture(dir, source(37, 23, alpha), convertArgs, file));

    const lum::PictureResult r = lum::readPicture(file);
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(int(r.format), format);
    // The pixel format is part of what readPicture promises: RGB32 for opaque pictures, ARGB32
    // only where there is alpha.
    QCOMPARE(r.image.format(), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);

    // ImageMagick and GraphicsMagick hand CMYK through unless asked for RGB.
    QList<Tool> tools = magickTools(frame, format == int(PictureFormat::Jpeg) ? QStringList{"-colorspace", "sRGB"}
                                                                            : QStringList{});
    if (!netpbm.isEmpty()) {
        // The column holds program and options in one string: "winicontopam -image=1" is split at
        // the space, and the file placeholder is added as the last argument.
        QStringList command = netpbm.split(' ');
        const QString program = command.takeFirst();
        tools << Tool{program, command << "%in"};
    }
    compareWithReferences(file, r.image, tools, tolerance);
}

void TestPictureFormats::exifOrientation_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("bigEndian");
    for (int o = 1; o <= 8; ++o) {
        QTest::addRow("orientation %d, little-endian", o) << o << false;
        // One value is enough for the other byte order, which only changes how the number is read:
        // 6 taken with its bytes swapped would be 1536, which is no valid orientation.
        if (o == 6)
            QTest::addRow("orientation %d, big-endian", o) << o << true;
    }
}

// Full size against the references' -auto-orient; fitted against our own fitted upright
// picture turned by Qt, which must give exactly the same pixels.
void TestPictureFormats::exifOrientation()
{
    QFETCH(int, orientation);
    QFETCH(bool, bigEndian);
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.jpg");
    // "-strip" removes metadata, so the segment inserted below is the only Exif data in the file.
    QVERIFY(makeFixture(dir, source(37, 23, false), {"-alpha", "off", "-quality", "95", "-strip"}, plain));
    QFile f(plain);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray jpeg = f.readAll();
    f.close();

    // APP1 "Exif": a TIFF header and one IFD with a single entry, Orientation (SHORT).
    auto bytes = [](char a, char b) { return QByteArray(1, a) + QByteArray(1, b); };
    // The lambdas follow the byte order of the TIFF part. u32 has to swap its halves as well as
    // the bytes within them.
    auto u16 = [&](unsigned v) { return bigEndian ? bytes(char(v >> 8), char(v & 0xff)) : bytes(char(v & 0xff), char(v >> 8)); };
    auto u32 = [&](quint32 v) { return bigEndian ? u16(v >> 16) + u16(v & 0xffff) : u16(v & 0xffff) + u16(v >> 16); };
    // Byte order mark, the number 42, the offset 8 of the directory, which follows this header
    // directly, and the entry count 1.
    QByteArray tiff = QByteArray(bigEndian ? "MM" : "II") + u16(42) + u32(8) + u16(1);
    // Tag, type, count and value. A SHORT fills only the first half of the four-byte value field,
    // so u16(0) pads it; the final u32(0) says that no further directory follows.
    tiff += u16(0x0112) + u16(3) + u32(1) + u16(unsigned(orientation)) + u16(0) + u32(0);
    // The length is given because the literal contains zero bytes, at which the constructor would
    // otherwise stop.
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG segment length is always big-endian, whatever the TIFF part uses, and counts its own
    // two bytes: the payload is 6 + 26 = 32 bytes, so 34 is written.
    const QByteArray app1 = QByteArray("\xff\xe1", 2) + bytes(char((payload.size() + 2) >> 8), char((payload.size() + 2) & 0xff)) + payload;
    // The first two bytes are the start-of-image marker, which must stay in front.
    jpeg.insert(2, app1);
    const QString file = dir.filePath("oriented.jpg");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(jpeg);
    out.close();

    // Orientations 5 to 8 involve a quarter turn, so width and height change places.
    const QSize displayed = orientation >= 5 ? QSize(23, 37) : QSize(37, 23);
    const lum::PictureResult r = lum::readPicture(file);
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.originalSize, displayed);
    QCOMPARE(r.image.size(), displayed);
    compareWithReferences(file, r.image, magickTools("", {"-auto-orient"}), 3);

    // The area must be square: only then are the upright and the turned picture reduced by the
    // same factor, which the pixel-by-pixel comparison needs.
    const QSize area(12, 12);
    const lum::PictureResult upright = lum::readPicture(plain, area);
    const lum::PictureResult fitted = lum::readPicture(file, area);
    QCOMPARE(fitted.originalSize, displayed);
    QImage expected = upright.image;
    // Builds the displayed picture from the upright one; rotate(90) is clockwise. For 5, the top
    // left pixel goes to the top right and the mirroring brings it back, which amounts to swapping
    // rows and columns. Orientation 1 has no case and stays as it is.
    switch (orientation) {
    case 2: expected = expected.mirrored(true, false); break;
    case 3: expected = expected.mirrored(true, true); break;
    case 4: expected = expected.mirrored(false, true); break;
    case 5: expected = expected.transformed(QTransform().rotate(90)).mirrored(true, false); break;
    case 6: expected = expected.transformed(QTransform().rotate(90)); break;
    case 7: expected = expected.transformed(QTransform().rotate(270)).mirrored(true, false); break;
    case 8: expected = expected.transformed(QTransform().rotate(270)); break;
    }
    QCOMPARE(fitted.image.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}

void TestPictureFormats::fittedMatchesReference_data()
{
    QTest::addColumn<QStringList>("convertArgs");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<double>("minPsnr");
    // 480 by 320 fitted into 120 by 120 is 120 by 80, exactly a quarter. The next row asks for
    // 479, just too small for the full size, so the picture still has to be reduced by a tiny
    // amount.
    QTest::newRow("jpeg at 1/4 DCT scale") << QStringList{"-quality", "92"} << "jpg" << QSize(120, 120) << 36.0;
    QTest::newRow("jpeg one pixel below full size") << QStringList{"-quality", "92"} << "jpg" << QSize(479, 479) << 36.0;
    QTest::newRow("jpeg cmyk at 1/2") << QStringList{"-colorspace", "CMYK"} << "jpg" << QSize(200, 200) << 33.0;
    QTest::newRow("png") << QStringList{} << "png" << QSize(100, 100) << 48.0;
    QTest::newRow("webp scaled by libwebp") << QStringList{"-define", "webp:lossless=true"} << "webp" << QSize(150, 150) << 30.0;
}

// Fitting (DCT scaling, libwebp's own scaling, our box filter) against a reference's
// full-size decode scaled down by an exact area average.
void TestPictureFormats::fittedMatchesReference()
{
    QFETCH(QStringList, convertArgs);
    QFETCH(QString, ext);
    QFETCH(QSize, area);
    QFETCH(double, minPsnr);
    QTemporaryDir dir;
    const QString file = dir.filePath("big." + ext);
    // Red and blue change smoothly, while green wraps from 255 back to 2 between rows 85 and 86
    // and again further down, which gives the scaling hard edges to deal with.
    QImage big(480, 320, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, qRgb(x / 2, (y * 3) % 256, int(127 + 120 * std::sin(x / 17.0 + y / 23.0))));
    QVERIFY(makeFixture(dir, big, QStringList{"-alpha", "off"} + convertArgs, file));

    const lum::PictureResult r = lum::readPicture(file, area);
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.originalSize, QSize(480, 320));
    // The size must be exactly what fittedSize announces for the area.
    QCOMPARE(r.image.size(), lum::fittedSize(QSize(480, 320), area));
    // Only convert serves as reference here, and its failure fails the test instead of skipping
    // it; initTestCase has already made sure that it is installed.
    const std::optional<QByteArray> out = run(magickTools("", {"-colorspace", "sRGB"})[0], file);
    QVERIFY(out);
    // The full-size reference is reduced to the size our picture has, because psnr gives 0 for
    // unequal sizes.
    const QImage ref = lum::pic::boxScale(parseNetpbm(*out).convertToFormat(QImage::Format_RGB32), r.image.size());
    const double p = psnr(r.image, ref);
    QVERIFY2(p >= minPsnr, qPrintable(QString::number(p)));
}

void TestPictureFormats::png16BitGamma_data()
{
    QTest::addColumn<QStringList>("pnmtopngArgs");
    QTest::addColumn<int>("grey");
    // The sample 0x8000 is 32768 of 65535, or 127.5 on the 8-bit scale, hence 128 when no
    // conversion applies.
    QTest::newRow("no gamma chunk: sRGB-encoded") << QStringList{} << 128;
    QTest::newRow("gAMA 1.0: linear light") << QStringList{"-gamma", "1.0"} << 186;  // 255 * 0.5^(1/2.2)
    // 0.45455 is 1/2.2, so the samples already have about the display's encoding and the value
    // stays the same.
    QTest::newRow("gAMA 0.45455: sRGB-like") << QStringList{"-gamma", "0.45455"} << 128;
}

// A half-level 16-bit grey sample: a gamma chunk, where there is one, still decides.
void TestPictureFormats::png16BitGamma()
{
    QFETCH(QStringList, pnmtopngArgs);
    QFETCH(int, grey);
    if (QStandardPaths::findExecutable("pnmtopng").isEmpty())
        QSKIP("pnmtopng not installed");
    QTemporaryDir dir;
    const QString pgm = dir.filePath("half.pgm");
    QFile f(pgm);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The explicit length keeps the final zero byte: 13 bytes of header and one big-endian sample.
    f.write(QByteArray("P5\n1 1\n65535\n\x80\x00", 15));
    f.close();
    QProcess p;
    p.start("pnmtopng", pnmtopngArgs << pgm);
    QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
    const lum::PictureResult r = lum::readPictureData(p.readAllStandardOutput(), "png");
    QVERIFY2(r.ok(), qPrintable(r.detail));
    // One level of leeway for rounding. On failure the whole pixel is printed in hexadecimal.
    QVERIFY2(std::abs(qGray(r.image.pixel(0, 0)) - grey) <= 1, qPrintable(QString::number(r.image.pixel(0, 0), 16)));
}

void TestPictureFormats::bmpRunLength_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("codes");
    QTest::addColumn<QStringList>("rows");   // top row first; empty: Damaged
    QTest::addColumn<bool>("references");    // the other readers decode it the same way
    auto codes = [](std::initializer_list<int> bytes) {
        QByteArray b;
        for (int v : bytes)
            b.append(char(v));
        return b;
    };
    // In a pair, a count above zero repeats the next byte's colour; 0,0 ends the row and 0,1 the
    // picture. So 4,1 fills the bottom row with colour 1, and 4,2 the one above it, which comes
    // first in the list of expected rows.
    QTest::newRow("rle8 runs, end of line and picture") << 8 << codes({4, 1, 0, 0, 4, 2, 0, 0, 0, 1})
                                                         << QStringList{"2222", "1111"} << true;
    // 0,2 moves the position by the next two bytes, right and up. After two pixels x is 2; the
    // delta 1,1 leads to x = 3 in the upper row, where 1,2 writes a single pixel.
    QTest::newRow("rle8 delta leaves pixels out") << 8 << codes({2, 1, 0, 2, 1, 1, 1, 2, 0, 0, 0, 1})
                                                   << QStringList{"...2", "11.."} << true;
    // An explicit end of picture is valid at any point; rows not reached stay black.
    QTest::newRow("rle8 ends early") << 8 << codes({4, 1, 0, 1}) << QStringList{"....", "1111"} << false;
    QTest::newRow("rle8 run longer than its row is cut") << 8 << codes({6, 1, 0, 0, 4, 2, 0, 0, 0, 1})
                                                         << QStringList{"2222", "1111"} << true;
    // 0,5 announces five literal pixels, followed by a zero byte that pads them to an even count.
    // Only four fit, but all six bytes must be consumed, or the codes after them would be read out
    // of step.
    QTest::newRow("rle8 literal longer than its row is cut") << 8 << codes({0, 5, 1, 2, 3, 1, 2, 0, 0, 0, 4, 2, 0, 1})
                                                             << QStringList{"2222", "1231"} << true;
    // The delta puts x at 9 in a row of 4. The pixel written there is dropped, and the end of row
    // brings the position back to x = 0.
    QTest::newRow("rle8 delta beyond the row") << 8 << codes({0, 2, 9, 0, 1, 1, 0, 0, 4, 2, 0, 1})
                                               << QStringList{"2222", "...."} << false;
    // Once the position is above the last row nothing more can be drawn, and the picture counts as
    // complete even without a final code.
    QTest::newRow("rle8 delta beyond the last row") << 8 << codes({1, 1, 0, 2, 0, 5, 1, 2}) << QStringList{"....", "1..."} << false;
    QTest::newRow("rle8 without a final code") << 8 << codes({4, 1, 0, 0, 4, 2}) << QStringList{"2222", "1111"} << false;
    // The counterpart of the row before: with the last row only three pixels full and no final
    // code, data is missing and the result is Damaged.
    QTest::newRow("rle8 data ends in the last row") << 8 << codes({4, 1, 0, 0, 3, 2}) << QStringList{} << false;
    QTest::newRow("rle8 data ends in a delta") << 8 << codes({4, 1, 0, 2, 1}) << QStringList{} << false;
    QTest::newRow("rle8 data ends in a literal") << 8 << codes({0, 4, 1, 2}) << QStringList{} << false;
    // With 4 bits, a run alternates between the two halves of its byte: 4 and 0x12 give 1, 2, 1,
    // 2. The literal holds two pixels per byte, and its two bytes need no padding.
    QTest::newRow("rle4 runs alternate nibbles, literal") << 4 << codes({4, 0x12, 0, 0, 0, 4, 0x31, 0x23, 0, 0, 0, 1})
                                                           << QStringList{"3123", "1212"} << true;
    // Three pixels take two bytes; the low half of 0x20 is filler and must not be written as a
    // fourth pixel.
    QTest::newRow("rle4 literal leaves a pixel out") << 4 << codes({4, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 1})
                                                      << QStringList{"312.", "1212"} << false;
    // Five pixels take three bytes, so one byte of padding follows; the fifth pixel falls outside
    // the row.
    QTest::newRow("rle4 odd literal padded to a word, cut") << 4 << codes({0, 5, 0x31, 0x23, 0x10, 0, 0, 0, 4, 0x22, 0, 1})
                                                             << QStringList{"2222", "3123"} << false;
}

// Pixels the coding writes take their palette colours; pixels it leaves out are black.
void TestPictureFormats::bmpRunLength()
{
    QFETCH(int, bits);
    QFETCH(QByteArray, codes);
    QFETCH(QStringList, rows);
    QFETCH(bool, references);
    const int width = 4, height = 2;
    const lum::PictureResult r = lum::readPictureData(rleBmp(width, height, bits, codes), "bmp");
    if (rows.isEmpty()) {
        QCOMPARE(r.error, lum::PictureError::Damaged);
        return;
    }
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.image.size(), QSize(width, height));
    QCOMPARE(r.image.format(), QImage::Format_RGB32);
    // Pixels of an RGB32 picture read back with alpha 255, as qRgb makes them, so whole values can
    // be compared.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            QVERIFY2(r.image.pixel(x, y) == rleColour(rows[y][x]),
                     qPrintable(QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(r.image.pixel(x, y), 8, 16)));

    // The other readers give left-out pixels palette entry 0; with that black they must agree.
    if (!references)
        return;
    QTemporaryDir dir;
    const QString file = dir.filePath("rle.bmp");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The same codes with a black entry 0, compared with our picture of the brown version. This
    // only works while rows marked for references never write colour 0 themselves, since that
    // pixel would differ between the two files.
    f.write(rleBmp(width, height, bits, codes, qRgb(0, 0, 0)));
    f.close();
    compareWithReferences(file, r.image, magickTools("[0]"), 0);
}

// Left-out pixels must not depend on what the heap held before: a child process reads the
// same files with freshly allocated memory filled with two different bytes.
void TestPictureFormats::bmpRunLengthLeavesNothingToChance()
{
    QTemporaryDir dir;
    QStringList files;
    // The first fixture writes three of its 2048 pixels and the second four, so nearly the whole
    // picture is left out. The lengths are explicit because the codes contain zero bytes.
    const QList<QByteArray> fixtures = {rleBmp(64, 32, 8, QByteArray("\x02\x01\x00\x02\x05\x03\x01\x02\x00\x01", 10)),
                                        rleBmp(64, 32, 4, QByteArray("\x04\x12\x00\x01", 4))};
    for (const QByteArray &bytes : fixtures) {
        files << dir.filePath(QStringLiteral("rle%1.bmp").arg(files.size()));
        QFile f(files.last());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray first;
    // glibc reads MALLOC_PERTURB_ when a process starts, which is why a child is needed. 85 and
    // 170 are 0x55 and 0xaa, so every bit of the fill differs between the two runs.
    for (const char *fill : {"85", "170"}) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MALLOC_PERTURB_", fill);
        child.setProcessEnvironment(env);
        // Starts this same program again; main() sees the option and calls dumpPictures.
        child.start(QCoreApplication::applicationFilePath(), QStringList{"--dump-pictures"} + files);
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        const QByteArray pixels = child.readAllStandardOutput();
        // Two pictures of 64 by 32 pixels at 4 bytes each, 16384 bytes. Without this check, two
        // equally short outputs would pass as equal, and an empty first one would not be
        // remembered as the first.
        QCOMPARE(pixels.size(), qsizetype(2 * 64 * 32 * 4));
        if (first.isEmpty())
            first = pixels;
        else
            QVERIFY2(pixels == first, "pixels differ with the heap filled differently");
    }
}

// Child mode for the heap test: each picture's pixels (ARGB32) to standard output.
static int dumpPictures(int argc, char **argv)
{
    // The files start at index 2, after the program name and the mode option.
    for (int i = 2; i < argc; ++i) {
        const lum::PictureResult r = lum::readPicture(QString::fromLocal8Bit(argv[i]));
        // The exit code 1 fails the parent's check, so a file that cannot be read is not mistaken
        // for matching output.
        if (!r.ok())
            return 1;
        // The conversion sets the fourth byte of each pixel to 255 for opaque pictures, so the
        // dump holds defined values only.
        const QImage img = r.image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y)
            std::fwrite(img.constScanLine(y), 4, size_t(img.width()), stdout);
    }
    return 0;
}

int main(int argc, char **argv)
{
    // Must come before qExec, which would refuse the unknown option and whose own report would mix
    // with the pixels on standard output.
    if (argc > 1 && qstrcmp(argv[1], "--dump-pictures") == 0)
        return dumpPictures(argc, argv);
    // Needed before the tests run: QProcess and applicationFilePath depend on an application
    // object.
    QCoreApplication app(argc, argv);
    TestPictureFormats test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_picture_formats.moc"
