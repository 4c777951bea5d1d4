// Wavefront RLA, Dr. Halo CUT, Photo CD and Autodesk CEL/PIC: each decoded from bytes our
// writers here make, and checked against an independent reader where one exists.
#include <functional>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/picture/codec.h"
#include "tests/support/testbytes.h"
#include "tests/support/testfiles.h"

using namespace lum;
using namespace lum::pic;
using namespace lum::test;

// Writes small RLA, CUT, Photo CD and CEL files into byte arrays, runs them through the decoders
// and probes, and compares sizes, pixels and error codes. The writers are shared: the decoding
// tests use their output as it stands, while the recognition and damage tables copy it and then
// change single fields or cut the end off. Where the expected pixels come from the same formula as
// the input, the formula appears twice and both places must change together. Some tests also start
// an external converter or read stored sample files, and those that need a converter skip when
// none can do the job.
Q_DECLARE_METATYPE(lum::PictureError)

namespace {

// ---------------------------------------------------------------- byte helpers

void set16be(QByteArray &b, int at, int v) { b[at] = char(v >> 8); b[at + 1] = char(v); }

// A small picture with runs (for the run-length paths) and varying pixels (for literals).
QImage samplePicture(int w, int h, bool alpha)
{
    // Unpremultiplied ARGB keeps the colour of a translucent pixel exact, which the
    // pixel-for-pixel comparison after decoding relies on.
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With width 9, columns 0 to 3 hold red 200 and green 30, so these two channels have
            // runs. Blue and alpha step with each column even there. Alpha stays positive up to x
            // = 10.
            const bool run = x < w / 2;
            img.setPixel(x, y, qRgba(run ? 200 : 10 * x + 40 * y, run ? 30 : 250 - 20 * x, 17 * y + x,
                                     alpha ? 255 - 25 * x : 255));
        }
    return img;
}

// ---------------------------------------------------------------- RLA writer

// Runs of two or more equal bytes as (n - 1, value), everything else as (-n, bytes...).
QByteArray rlaPack(const QByteArray &s)
{
    // Runs and literals both stop at 128 bytes, the most a signed count byte can express here: 127
    // for a run, -128 for a literal.
    QByteArray out;
    qsizetype i = 0;
    while (i < s.size()) {
        qsizetype run = 1;
        while (i + run < s.size() && s[i + run] == s[i] && run < 128)
            ++run;
        if (run >= 2) {
            // Five equal bytes become the count 4 and the value, so a positive count is one less
            // than the run length.
            put8(out, int(run - 1));
            out.append(s[i]);
            i += run;
            continue;
        }
        // The byte at i differs from its successor or is the last one, so a literal can start at
        // length 1 and the outer loop is sure to advance.
        qsizetype lit = 1;
        // Stops in front of the next pair of equal bytes, leaving it to the run branch. The bytes
        // 1 2 3 3 give the literal (-2, 1, 2) and then the run (1, 3).
        while (i + lit < s.size() && lit < 128 && !(i + lit + 1 < s.size() && s[i + lit] == s[i + lit + 1]))
            ++lit;
        put8(out, int(-lit));
        out.append(s.mid(i, lit));
        i += lit;
    }
    return out;
}

// Lays out the file as a 740-byte header, one 32-bit offset per line, then the packed lines.
// Fields left at zero include the left and bottom edges of both windows.
QByteArray makeRla(const QImage &img, bool matte)
{
    const int w = img.width(), h = img.height();
    QByteArray b(740, '\0');
    // Window edges are inclusive, so a picture 9 pixels wide stores 8 here.
    set16be(b, 2, w - 1);   // window right
    set16be(b, 6, h - 1);   // window top
    set16be(b, 10, w - 1);  // active right
    set16be(b, 14, h - 1);  // active top
    // Channel counts: three for colour, then one more if there is a matte. They must agree with
    // the number of channels packed per line below.
    set16be(b, 20, 3);
    set16be(b, 22, matte ? 1 : 0);
    set16be(b, 26, 0xfffe);
    // This and the next text replace as many bytes as they insert. A different length would shift
    // the later fields and the offset table behind the header.
    b.replace(28, 3, "2.2");
    b.replace(580, 3, "rgb");
    // Bits per sample for colour and, below, for the matte. The samples are written as single
    // bytes, so both are 8.
    set16be(b, 658, 8);
    set16be(b, 662, 8);
    QByteArray lines;
    QList<qint64> offsets;
    // Offsets count from the start of the file and so include the table itself: for four lines the
    // first one is 740 + 16 = 756.
    const qint64 dataStart = 740 + 4 * h;
    for (int line = 0; line < h; ++line) {  // bottom line first
        offsets << dataStart + lines.size();
        const int y = h - 1 - line;
        // Within a line each channel is packed on its own, with its packed length in front, in the
        // order red, green, blue, matte.
        for (int c = 0; c < (matte ? 4 : 3); ++c) {
            QByteArray s;
            for (int x = 0; x < w; ++x) {
                const QRgb p = img.pixel(x, y);
                put8(s, c == 0 ? qRed(p) : c == 1 ? qGreen(p) : c == 2 ? qBlue(p) : qAlpha(p));
            }
            const QByteArray packed = rlaPack(s);
            put16be(lines, int(packed.size()));
            lines += packed;
        }
    }
    // The header is still exactly 740 bytes long here, so appending puts the table right behind
    // it, where dataStart assumes it to be.
    for (qint64 o : offsets)
        put32be(b, o);
    return b + lines;
}

// ---------------------------------------------------------------- CUT / PAL writers

QByteArray makeCut(int w, int h, const QByteArray &indices)
{
    // Expects indices row by row without padding, one byte per pixel. The header is three
    // little-endian words: width, height and a reserved zero.
    QByteArray b;
    put16le(b, w);
    put16le(b, h);
    put16le(b, 0);
    for (int y = 0; y < h; ++y) {
        const QByteArray row = indices.mid(y * w, w);
        QByteArray line;
        int i = 0;
        while (i < w) {
            int run = 1;
            // The top bit of the count byte marks a run, which leaves seven bits for the length
            // and hence the limit of 127.
            while (i + run < w && row[i + run] == row[i] && run < 127)
                ++run;
            // A run of two takes two bytes, no fewer than the pixels themselves, so it stays in a
            // literal.
            if (run >= 3) {
                // Six equal pixels of value 9 become 0x86 0x09.
                put8(line, 0x80 | run);
                line.append(row[i]);
                i += run;
            } else {
                // Literal up to where a run of three starts.
                int n = 0;
                // The first pass is sure to succeed, because three equal pixels at i would have
                // taken the run branch. So n is at least 1, which matters since a zero count would
                // read as the end of the line.
                while (i + n < w && n < 127
                       && !(i + n + 2 < w && row[i + n] == row[i + n + 1] && row[i + n] == row[i + n + 2]))
                    ++n;
                put8(line, n);
                line.append(row.mid(i, n));
                i += n;
            }
        }
        // The zero count ends the line and is included in the length word: five different pixels
        // take 1 + 5 + 1 = 7 bytes.
        put8(line, 0);
        put16le(b, int(line.size()));
        b += line;
    }
    return b;
}

QByteArray makePal(const QList<QRgb> &colours, int maxComponent)
{
    QByteArray b("AH");
    put16le(b, 0);                 // version
    put16le(b, 0);                 // size
    put8(b, 0x0a);                 // palette file
    put8(b, 0);
    put16le(b, 0);                 // board
    put16le(b, 0);                 // mode
    // Stores the highest index rather than the count, so 100 colours give 99.
    put16le(b, int(colours.size()) - 1);
    put16le(b, maxComponent);
    put16le(b, maxComponent);
    put16le(b, maxComponent);
    b.append("Dr. Halo", 8);
    b.append(QByteArray(12, '\0'));
    for (QRgb c : colours) {
        // A colour may not straddle a 512-byte block. After the header 78 entries end at byte 508;
        // the remaining 4 bytes are too few for another 6, so they are padded and entry 78 starts
        // at 512.
        if (512 - b.size() % 512 < 6)
            b.append(QByteArray(512 - b.size() % 512, '\0'));
        put16le(b, qRed(c) * maxComponent / 255);
        put16le(b, qGreen(c) * maxComponent / 255);
        put16le(b, qBlue(c) * maxComponent / 255);
    }
    return b;
}

// ---------------------------------------------------------------- Photo CD writer

struct PcdLevel { qsizetype offset; int w, h; };
// Positions are in sectors of 0x800 bytes. The levels take 18, 72 and 288 sectors, so they do not
// overlap and the last one ends exactly where the buffer of makePcd ends.
const PcdLevel kPcdLevels[] = {{4 * 0x800, 192, 128}, {23 * 0x800, 384, 256}, {96 * 0x800, 768, 512}};

// All three resolutions get the same content: luma from lumaAt(x, y) in the unit square,
// constant chroma.
QByteArray makePcd(int rotation, const std::function<int(double, double)> &lumaAt, int c1 = 156, int c2 = 137)
{
    QByteArray b(96 * 0x800 + 768 * 512 * 3 / 2, '\0');
    b.replace(0x800, 7, "PCD_IPI");
    // The rotation in quarter turns. It only labels the data: the pixels are stored in landscape
    // form whatever its value.
    b[0xe02] = char(rotation);
    for (const PcdLevel &l : kPcdLevels) {
        char *p = b.data() + l.offset;
        // Samples are interleaved by pairs of rows: two full rows of luma, then half a row of each
        // chroma channel. One chroma sample thus covers 2 x 2 pixels, and a pair takes 3 * w
        // bytes, 2304 at the largest level.
        for (int pair = 0; pair < l.h / 2; ++pair) {
            // Sampling at pixel centres puts an edge at 0.5 between the two middle pixels of every
            // level: at width 192, x = 95 gives 0.497 and x = 96 gives 0.503.
            for (int r = 0; r < 2; ++r)
                for (int x = 0; x < l.w; ++x)
                    *p++ = char(lumaAt((x + 0.5) / l.w, (2 * pair + r + 0.5) / l.h));
            for (int x = 0; x < l.w / 2; ++x)
                *p++ = char(c1);
            for (int x = 0; x < l.w / 2; ++x)
                *p++ = char(c2);
        }
    }
    return b;
}

// ---------------------------------------------------------------- CEL writer

QByteArray celPalette()
{
    // Components have six bits, 0 to 63. Red follows the low six bits of the index and blue the
    // high six, so all 256 colours differ and a wrong index shows up as a wrong colour.
    QByteArray pal;
    for (int i = 0; i < 256; ++i) {
        put8(pal, i % 64);
        put8(pal, 63 - i % 64);
        put8(pal, (i / 4) % 64);
    }
    return pal;
}

QRgb celColour(int i)
{
    // Widens six bits to eight by repeating the top two bits at the bottom, so that 63 becomes 255
    // and not 252; 32 becomes 130.
    auto e = [](int v) { return v << 2 | v >> 4; };
    return qRgb(e(i % 64), e(63 - i % 64), e((i / 4) % 64));
}

// Writes a 32-byte header, then 768 palette bytes, then the pixels from byte 800 on. The pixels
// are not checked against w and h, which lets a test pass none at all.
QByteArray makeCel(int w, int h, const QByteArray &pixels)
{
    QByteArray b;
    put16le(b, 0x9119);
    put16le(b, w);
    put16le(b, h);
    put16le(b, 5);
    put16le(b, 7);
    put8(b, 8);
    put8(b, 0);
    // The pixel byte count must equal width times height, 91 for 13 x 7; the recognition table has
    // a row where it does not.
    put32le(b, qint64(w) * h);
    b.append(QByteArray(16, '\0'));
    return b + celPalette() + pixels;
}

// Neighbouring values differ by 7 or 8 before the modulo. With the moduli used here, 16, 100 and
// 256, no two neighbours are equal, so a test that wants runs has to add them.
QByteArray pattern(int n, int modulo)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        put8(b, (i * 7 + i / 5) % modulo);
    return b;
}

// ---------------------------------------------------------------- decoding

enum Codec { Rla, Cut, Pcd, Cel };

// The codec is a plain int because the test tables carry it as one. Values other than the first
// three end up at the CEL decoder.
PictureResult decode(int codec, const QByteArray &data, QSize fit = QSize(), const QString &path = QString())
{
    const Input in{data, path, fit};
    switch (codec) {
    case Rla: return decodeRla(in);
    case Cut: return decodeCut(in);
    case Pcd: return decodePcd(in);
    default: return decodeCel(in);
    }
}

// Reads a file through GraphicsMagick or ImageMagick; null when neither can.
QImage readIndependently(const QString &path)
{
    const QList<QStringList> commands = {{QStringLiteral("gm"), QStringLiteral("convert")}, {QStringLiteral("convert")}};
    // Iterates over copies, because taking the program name off the front changes the list. For gm
    // the subcommand convert stays behind as the first argument.
    for (QStringList cmd : commands) {
        if (QStandardPaths::findExecutable(cmd.first()).isEmpty())
            continue;
        QProcess p;
        const QString program = cmd.takeFirst();
        p.start(program, cmd << path << QStringLiteral("png:-"));
        // A program that hangs, fails or cannot read the format is passed over and the next one
        // gets its turn. The timeout is in milliseconds.
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            continue;
        const QImage img = QImage::fromData(p.readAllStandardOutput(), "PNG");
        if (!img.isNull())
            return img;
    }
    return {};
}

} // namespace

// Qt Test runs the private slots in turn. A slot ending in _data fills the table for the slot it
// is named after, which then runs once per row.
class TestLegacyFormats : public QObject {
    Q_OBJECT

private slots:
    void rla_data();
    void rla();
    void rlaMatchesOtherReader();
    void rlaWrittenByOtherProgram_data();
    void rlaWrittenByOtherProgram();
    void cut_data();
    void cut();
    void cutStructureMatchesOtherReader();
    void pcdColourAndRotation_data();
    void pcdColourAndRotation();
    void pcdReducedResolutions_data();
    void pcdReducedResolutions();
    void pcdFromImageMagick();
    void cel_data();
    void cel();
    void recognition_data();
    void recognition();
    void damaged_data();
    void damaged();
};

// ---------------------------------------------------------------- RLA

void TestLegacyFormats::rla_data()
{
    QTest::addColumn<bool>("matte");
    QTest::newRow("rgb") << false;
    QTest::newRow("rgb+matte") << true;
}

void TestLegacyFormats::rla()
{
    QFETCH(bool, matte);
    const QImage src = samplePicture(9, 4, matte);
    const PictureResult r = decodeRla(Input{makeRla(src, matte), {}, {}});
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.format, PictureFormat::Rla);
    // An image without matte must come back without an alpha channel, not with a fully opaque one.
    QCOMPARE(r.image.hasAlphaChannel(), matte);
    QVERIFY(samePixels(r.image.convertToFormat(QImage::Format_ARGB32), src));
}

// Our writer and reader could share a misunderstanding (line order, run coding); an
// independent reader settles it.
void TestLegacyFormats::rlaMatchesOtherReader()
{
    QTemporaryDir dir;
    const QImage src = samplePicture(9, 4, false);
    const QString path = dir.filePath(QStringLiteral("s.rla"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(makeRla(src, false));
    // Closing flushes the buffered bytes to disk before another process opens the file.
    f.close();
    const QImage theirs = readIndependently(path);
    if (theirs.isNull())
        QSKIP("no other RLA reader here");
    QVERIFY(samePixels(theirs.convertToFormat(QImage::Format_RGB32), src.convertToFormat(QImage::Format_RGB32)));
}

void TestLegacyFormats::rlaWrittenByOtherProgram_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("16-bit rgb") << QStringLiteral("rgb16");
    QTest::newRow("16-bit rgb with 16-bit matte") << QStringLiteral("rgba16");
    QTest::newRow("10-bit rgb") << QStringLiteral("rgb10");
}

// Written by OpenImageIO's oiiotool from a 9 x 4 picture with runs on the left and varying
// pixels on the right; beside each file, that tool's own reading of it (--dumpdata, samples
// on a 16-bit scale).
void TestLegacyFormats::rlaWrittenByOtherProgram()
{
    QFETCH(QString, name);
    const QString dir = QStringLiteral(LUM_TEST_DATA "/picture/");
    QFile file(dir + name + QStringLiteral(".rla")), reading(dir + name + QStringLiteral(".txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(reading.open(QIODevice::ReadOnly | QIODevice::Text));
    const PictureResult r = decodeRla(Input{file.readAll(), {}, {}});
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.image.size(), QSize(9, 4));
    // Of the three names only rgba16 contains this text, so the file name decides whether alpha is
    // expected.
    const bool matte = name.contains(QLatin1String("rgba"));
    QCOMPARE(r.image.hasAlphaChannel(), matte);
    // Captures x, y and the integer samples, stopping at the bracket that follows them. Other
    // lines of the dump do not match and are passed over.
    const QRegularExpression pixel(QStringLiteral("Pixel \\((\\d+), (\\d+)\\): ([\\d ]+) \\("));
    int seen = 0;
    for (const QString &line : QString::fromLatin1(reading.readAll()).split(u'\n')) {
        const QRegularExpressionMatch m = pixel.match(line);
        if (!m.hasMatch())
            continue;
        const QStringList v = m.captured(3).split(u' ', Qt::SkipEmptyParts);
        const QRgb ours = r.image.pixel(m.captured(1).toInt(), m.captured(2).toInt());
        const int got[4] = {qRed(ours), qGreen(ours), qBlue(ours), qAlpha(ours)};
        for (int c = 0; c < v.size(); ++c) {
            // Scales 0..65535 to 0..255 with rounding: 65535 gives 255 and 32768 gives 128. The
            // tolerance of one below leaves room for a decoder that rounds differently.
            const int want = (v[c].toInt() * 255 + 32767) / 65535;
            QVERIFY2(std::abs(got[c] - want) <= 1, qPrintable(line + QStringLiteral(": ours %1").arg(ours, 8, 16)));
        }
        ++seen;
    }
    // One line for each of the 9 x 4 pixels. Without this count, a dump that no longer matched the
    // expression would pass with nothing compared.
    QCOMPARE(seen, 36);
}

// ---------------------------------------------------------------- CUT

void TestLegacyFormats::cut_data()
{
    QTest::addColumn<QString>("palName");   // empty: no palette file
    QTest::addColumn<QByteArray>("pal");
    QTest::addColumn<bool>("expectPalette");
    QTest::addColumn<int>("indices");  // picture uses indices 0 .. indices - 1

    QList<QRgb> colours;
    // The colour formula is repeated in cut(), which computes the expected pixels from the index
    // alone.
    for (int i = 0; i < 100; ++i)  // 100 entries cross the first 512-byte block
        colours << qRgb(i * 2, 255 - i * 2, (i * 37) % 256);
    const QByteArray pal = makePal(colours, 255);
    QTest::newRow("palette beside, other case") << QStringLiteral("BILD.PAL") << pal << true << 100;
    QTest::newRow("no palette: 16 grey levels") << QString() << QByteArray() << false << 16;
    QTest::newRow("no palette: 256 grey levels") << QString() << QByteArray() << false << 100;
    // 300 bytes hold the header and only 43 of the 100 colours. Such a palette must be ignored as
    // a whole, without making the picture itself fail.
    QTest::newRow("palette truncated: grey ramp") << QStringLiteral("bild.pal") << pal.left(300) << false << 16;
    QTest::newRow("not a palette: grey ramp") << QStringLiteral("bild.pal") << QByteArray(600, 'x') << false << 16;
}

void TestLegacyFormats::cut()
{
    QFETCH(QString, palName);
    QFETCH(QByteArray, pal);
    QFETCH(bool, expectPalette);
    QFETCH(int, indices);
    QTemporaryDir dir;
    const int w = 140, h = 3;  // wider than one run or literal packet
    QByteArray idx = pattern(w * h, indices);
    // The pattern has no runs, so this adds one: the first line becomes a run of 20 and a literal
    // of 120, the others literals of 127 and 13. Index 9 is valid for both index counts in the
    // table.
    idx.replace(0, 20, QByteArray(20, char(9)));
    const QString path = dir.filePath(QStringLiteral("bild.cut"));
    if (!palName.isEmpty()) {
        // The file object goes out of scope at the end of this block, which closes and flushes the
        // palette before the decoder looks for it.
        QFile p(dir.filePath(palName));
        QVERIFY(p.open(QIODevice::WriteOnly));
        p.write(pal);
    }
    // The path is what leads the decoder to the palette beside the picture; the picture bytes
    // themselves come from memory.
    const PictureResult r = decodeCut(Input{makeCut(w, h, idx), path, {}});
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.image.size(), QSize(w, h));
    for (int i = 0; i < w * h; ++i) {
        // Plain char may be signed, so the cast keeps the index from turning negative.
        const int v = uchar(idx[i]);
        // A 16-colour picture without palette spreads its indices over the grey range.
        const int g = indices <= 16 ? v * 17 : v;
        const QRgb want = expectPalette ? qRgb(v * 2, 255 - v * 2, (v * 37) % 256) : qRgb(g, g, g);
        QCOMPARE(r.image.pixel(i % w, i / w), want);
    }
}

void TestLegacyFormats::cutStructureMatchesOtherReader()
{
    QTemporaryDir dir;
    const int w = 140, h = 3;
    const QByteArray idx = pattern(w * h, 16);
    const QString path = dir.filePath(QStringLiteral("s.cut"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(makeCut(w, h, idx));
    f.close();
    const QImage theirs = readIndependently(path);
    if (theirs.isNull())
        QSKIP("no other CUT reader here");
    QCOMPARE(theirs.size(), QSize(w, h));
    // Their grey mapping differs from ours; equal indices must still give equal colours.
    const PictureResult ours = decodeCut(Input{makeCut(w, h, idx), {}, {}});
    QVERIFY(ours.ok());
    for (int i = 1; i < w * h; ++i) {
        // Pairs follow storage order across line ends: i = 140 compares the last pixel of the
        // first line with the first pixel of the second.
        const QPoint a((i - 1) % w, (i - 1) / w), b(i % w, i / w);
        QCOMPARE(theirs.pixel(a) == theirs.pixel(b), ours.image.pixel(a) == ours.image.pixel(b));
    }
}

// ---------------------------------------------------------------- Photo CD

void TestLegacyFormats::pcdColourAndRotation_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("brightCorner");  // where the stored top-left quadrant ends up
    QTest::newRow("none") << 0 << QSize(768, 512) << QPoint(0, 0);
    // Turning left carries the stored top-left corner to the bottom left and swaps the sides. The
    // corner is given as 0 or 1 per axis and scaled to pixels in the test.
    QTest::newRow("quarter turn left") << 1 << QSize(512, 768) << QPoint(0, 1);
    QTest::newRow("half turn") << 2 << QSize(768, 512) << QPoint(1, 1);
    QTest::newRow("quarter turn right") << 3 << QSize(512, 768) << QPoint(1, 0);
}

void TestLegacyFormats::pcdColourAndRotation()
{
    QFETCH(int, rotation);
    QFETCH(QSize, size);
    QFETCH(QPoint, brightCorner);
    // Y 100 with C1 200 (towards blue), C2 137 (neutral): 1.3584*100 = 135.84;
    // G = 135.84 - 0.43027*44 = 116.9; B = 135.84 + 2.2179*44 = 233.4. Bright quadrant Y 150.
    const QByteArray data = makePcd(rotation, [](double x, double y) { return x < 0.5 && y < 0.5 ? 150 : 100; }, 200, 137);
    const PictureResult r = decodePcd(Input{data, {}, {}});
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.image.size(), size);
    // The original size is reported as the viewer sees it, after rotation, not as stored.
    QCOMPARE(r.originalSize, size);
    // For a quarter turn left this gives (0, 767), and the opposite corner (511, 0) lies in the
    // dark part.
    const QPoint bright(brightCorner.x() * (size.width() - 1), brightCorner.y() * (size.height() - 1));
    const QPoint dark(size.width() - 1 - bright.x(), size.height() - 1 - bright.y());
    QCOMPARE(r.image.pixel(dark), qRgb(136, 117, 233));
    // Only red is compared here: blue would come to 203.76 + 97.6, beyond 255, while red depends
    // on luma alone with this neutral C2.
    QCOMPARE(qRed(r.image.pixel(bright)), 204);  // 1.3584 * 150
}

void TestLegacyFormats::pcdReducedResolutions_data()
{
    QTest::addColumn<QSize>("fit");
    QTest::addColumn<QSize>("size");
    QTest::newRow("Base/16 exactly") << QSize(192, 128) << QSize(192, 128);
    QTest::newRow("Base/4 exactly") << QSize(384, 256) << QSize(384, 256);
    // The 3:2 picture is fitted inside the square: 300 wide gives 300 * 512 / 768 = 200 high. The
    // row after this one shows that a larger request does not enlarge the picture.
    QTest::newRow("between levels") << QSize(300, 300) << QSize(300, 200);
    QTest::newRow("larger than Base") << QSize(2000, 2000) << QSize(768, 512);
}

void TestLegacyFormats::pcdReducedResolutions()
{
    QFETCH(QSize, fit);
    QFETCH(QSize, size);
    // The default chroma values are the neutral ones, so luma 0 decodes to black and 150 to the
    // grey 204 in all three channels.
    const QByteArray data = makePcd(0, [](double x, double) { return x < 0.5 ? 0 : 150; });
    const PictureResult r = decodePcd(Input{data, {}, fit});
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.image.size(), size);
    // Stays at the full size even when a smaller level was decoded, so a caller can tell that the
    // image is reduced.
    QCOMPARE(r.originalSize, QSize(768, 512));
    QCOMPARE(r.image.pixel(0, size.height() / 2), qRgb(0, 0, 0));
    QCOMPARE(r.image.pixel(size.width() - 1, size.height() / 2), qRgb(204, 204, 204));
}

// A writer's own orientation convention: a portrait picture is stored turned, with the
// rotation in the image pack information.
void TestLegacyFormats::pcdFromImageMagick()
{
    if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty())
        QSKIP("convert not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.pcd"));
    QProcess p;
    p.start(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("512x768"), QStringLiteral("xc:red"),
                                        QStringLiteral("-fill"), QStringLiteral("blue"), QStringLiteral("-draw"),
                                        QStringLiteral("rectangle 0,384 511,767"), path});
    QVERIFY(p.waitForFinished(30000));
    if (p.exitCode() != 0)
        QSKIP("ImageMagick cannot write Photo CD here");
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const PictureResult r = decodePcd(Input{f.readAll(), path, {}});
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.image.size(), QSize(512, 768));
    // Both samples lie well away from the colour border at row 384. The limits are loose because
    // the colours pass through the other program's conversion and subsampled chroma.
    const QRgb top = r.image.pixel(256, 100), bottom = r.image.pixel(256, 660);
    QVERIFY2(qRed(top) > 150 && qBlue(top) < 100, qPrintable(QString::number(top, 16)));
    QVERIFY2(qBlue(bottom) > 150 && qRed(bottom) < 100, qPrintable(QString::number(bottom, 16)));
}

// ---------------------------------------------------------------- CEL / PIC

void TestLegacyFormats::cel_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    QTest::newRow("with header") << makeCel(13, 7, pattern(13 * 7, 256)) << QSize(13, 7);
    // Without a header there are just 768 palette bytes and 320 * 200 pixels, 64768 bytes in all.
    // The recognition table checks that one byte less is refused.
    QTest::newRow("320x200 screen without header") << celPalette() + pattern(64000, 256) << QSize(320, 200);
}

void TestLegacyFormats::cel()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    const PictureResult r = decodeCel(Input{data, {}, {}});
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.image.size(), size);
    const QByteArray px = pattern(size.width() * size.height(), 256);
    // Going through the palette formula checks index order, palette position and the widening to
    // eight bits together.
    for (int i = 0; i < px.size(); ++i)
        QCOMPARE(r.image.pixel(i % size.width(), i / size.width()), celColour(uchar(px[i])));
}

// ---------------------------------------------------------------- recognition

void TestLegacyFormats::recognition_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("codec");  // -1: no probe of ours may take it

    const QByteArray rla = makeRla(samplePicture(4, 3, false), false);
    const QByteArray cut = makeCut(5, 2, pattern(10, 16));
    const QByteArray cel = makeCel(4, 4, pattern(16, 256));
    QTest::newRow("RLA") << rla << int(Rla);
    QTest::newRow("CUT") << cut << int(Cut);
    QTest::newRow("Photo CD") << makePcd(0, [](double, double) { return 0; }) << int(Pcd);
    QTest::newRow("CEL with header") << cel << int(Cel);
    // The probe must still accept this file, although decoding the same kind of cut reports
    // damage: recognition and completeness are separate questions.
    QTest::newRow("CEL header, palette cut short") << cel.left(100) << int(Cel);
    QTest::newRow("CEL screen") << celPalette() + pattern(64000, 256) << int(Cel);

    QByteArray b = rla;
    // The right edge is 3 for a picture 4 wide, so a left edge of 10 lies beyond it.
    set16be(b, 8, 10);  // active left right of active right
    QTest::newRow("RLA: active window reversed") << b << -1;
    b = rla;
    b[30] = '\x01';  // control character in the gamma text
    QTest::newRow("RLA: binary in text field") << b << -1;
    b = rla;
    set16be(b, 20, 0);
    QTest::newRow("RLA: no colour channels") << b << -1;
    b = rla;
    // These four bytes are the first entry of the offset table, which now points at byte 10.
    b[740] = b[741] = b[742] = 0;
    b[743] = 10;  // first scanline inside the header
    QTest::newRow("RLA: offset into header") << b << -1;
    b = cut;
    b[4] = 1;
    QTest::newRow("CUT: reserved word set") << b << -1;
    b = cut;
    // Byte 8 is the first count byte, after the six header bytes and the line length. 0x86 asks
    // for six pixels in a line of five.
    b[8] = char(0x86);  // first run one pixel too long
    QTest::newRow("CUT: line longer than width") << b << -1;
    QTest::newRow("CUT: line count zero") << QByteArray("\x05\x00\x02\x00\x00\x00\x00\x00", 8) << -1;
    QByteArray pcd = makePcd(0, [](double, double) { return 0; });
    pcd[0x806] = 'J';
    QTest::newRow("Photo CD: wrong signature") << pcd << -1;
    QTest::newRow("Photo CD: signature at 0") << QByteArray("PCD_IPI") + QByteArray(0x900, '\0') << -1;
    b = cel;
    b[10] = 4;
    QTest::newRow("CEL: depth 4") << b << -1;
    b = cel;
    // Byte 40 lies in the palette, which starts at 32, and 64 is one more than a six-bit component
    // can hold.
    b[40] = 64;
    QTest::newRow("CEL: palette over 63") << b << -1;
    b = cel;
    // The stored size becomes 17, while 4 x 4 pixels need 16.
    b[12] = 17;
    QTest::newRow("CEL: data size mismatch") << b << -1;
    QTest::newRow("CEL screen: one byte short") << celPalette() + pattern(63999, 256) << -1;
    QTest::newRow("PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x05\0\0\0\x02\x08\x02\0\0\0", 29) << -1;
    // The first six bytes equal the CUT header of a 5 x 2 picture, so only the line data that
    // follows can tell the two apart.
    QTest::newRow("Targa with id") << QByteArray("\x05\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x05\x00\x02\x00\x18\x00", 18) << -1;
    QTest::newRow("empty") << QByteArray() << -1;
    QByteArray noise(4096, '\0');
    // The fixed seed gives the same noise on every run; the unsigned arithmetic wraps at 32 bits
    // by definition.
    quint32 s = 12345;
    for (char &c : noise) {
        s = s * 1103515245 + 12345;
        c = char(s >> 24);
    }
    QTest::newRow("noise") << noise << -1;
}

void TestLegacyFormats::recognition()
{
    QFETCH(QByteArray, data);
    QFETCH(int, codec);
    // All four probes are asked, in the order of the Codec values, so a file claimed by two of
    // them fails as surely as one claimed by none. With codec -1 each of them has to refuse.
    const bool got[4] = {probeRla(data), probeCut(data), probePcd(data), probeCel(data)};
    for (int c = 0; c < 4; ++c)
        QVERIFY2(got[c] == (c == codec), qPrintable(QStringLiteral("probe %1 says %2").arg(c).arg(got[c])));
}

// ---------------------------------------------------------------- damaged input

void TestLegacyFormats::damaged_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<PictureError>("error");

    const QByteArray rla = makeRla(samplePicture(9, 4, true), true);
    QTest::newRow("RLA: header only") << int(Rla) << rla.left(740) << PictureError::Damaged;
    QTest::newRow("RLA: last scanline cut") << int(Rla) << rla.left(rla.size() - 3) << PictureError::Damaged;
    QByteArray b = rla;
    // The edges -32768 and 32767 are each valid 16-bit numbers but span 65536 pixels, so the width
    // has to be computed in a wider type.
    set16be(b, 8, -32768);
    set16be(b, 10, 32767);
    QTest::newRow("RLA: 65536 wide") << int(Rla) << b << PictureError::TooLarge;
    b = rla;
    b.replace(740, 4, "\x7f\xff\xff\xff");
    QTest::newRow("RLA: offset beyond end") << int(Rla) << b << PictureError::Damaged;
    b = rla;
    set16be(b, 658, 16);
    QTest::newRow("RLA: 16-bit header over 8-bit data") << int(Rla) << b << PictureError::Damaged;
    b = rla;
    set16be(b, 658, 32);
    QTest::newRow("RLA: 32-bit channels") << int(Rla) << b << PictureError::NotAPicture;

    const QByteArray cut = makeCut(140, 3, pattern(420, 16));
    QTest::newRow("CUT: last line cut") << int(Cut) << cut.left(cut.size() - 5) << PictureError::Damaged;
    QTest::newRow("CUT: lines missing") << int(Cut) << cut.left(cut.size() / 2) << PictureError::Damaged;
    // Only one short line follows the header. The expected error is TooLarge rather than Damaged,
    // so the size has to be judged before the missing lines are noticed.
    QTest::newRow("CUT: 65535 x 65535") << int(Cut) << QByteArray("\xff\xff\xff\xff\x00\x00\x03\x00\x81\x01\x00", 11) << PictureError::TooLarge;
    QTest::newRow("CUT: zero width") << int(Cut) << QByteArray("\x00\x00\x01\x00\x00\x00", 6) << PictureError::Damaged;

    const QByteArray pcd = makePcd(0, [](double, double) { return 0; });
    QTest::newRow("Photo CD: base cut") << int(Pcd) << pcd.left(pcd.size() - 1) << PictureError::Damaged;
    // Keeps the signature at 0x800 but ends before the smallest level, which starts at 0x2000.
    QTest::newRow("Photo CD: header only") << int(Pcd) << pcd.left(0x1000) << PictureError::Damaged;

    const QByteArray cel = makeCel(13, 7, pattern(91, 256));
    QTest::newRow("CEL: pixels cut") << int(Cel) << cel.left(cel.size() - 1) << PictureError::Damaged;
    QTest::newRow("CEL: palette cut") << int(Cel) << cel.left(100) << PictureError::Damaged;
    QByteArray huge = makeCel(13, 7, QByteArray());
    huge.replace(2, 4, QByteArray("\xff\xff\xff\xff", 4));
    // The product is 4294836225, or 0xfffe0001, stored low byte first. It matches the dimensions,
    // so the header agrees with itself and the size is the reason for refusal, even with no pixels
    // present.
    huge.replace(12, 4, QByteArray("\x01\x00\xfe\xff", 4));  // 65535 * 65535
    QTest::newRow("CEL: 65535 x 65535") << int(Cel) << huge << PictureError::TooLarge;
}

void TestLegacyFormats::damaged()
{
    QFETCH(int, codec);
    QFETCH(QByteArray, data);
    QFETCH(PictureError, error);
    const PictureResult r = decode(codec, data);
    QCOMPARE(r.error, error);
    // A failed decode must not hand back a partly filled picture along with the error.
    QVERIFY(r.image.isNull());
}

// Runs without a GUI application object, so no display is needed; images are only handled in
// memory.
QTEST_GUILESS_MAIN(TestLegacyFormats)
#include "tst_legacy_formats.moc"
