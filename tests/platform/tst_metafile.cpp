/*
 * Builds small WMF and EMF files in memory, record by record, decodes them and checks the outcome.
 * The two builder structs collect records in a byte array, and their file() wraps these in a
 * header and an end record with matching sizes. decode() picks the codec by content, and the
 * data-driven tests then look at single pixels, image sizes, text areas or error codes. The
 * default frames give a 100x100 picture at 96 dpi, so without a mapping change one logical unit is
 * one pixel and probe positions can be read straight from the record coordinates.
 */
#include <QtTest>

#include <cstring>
#include <initializer_list>

#include "platform/picture.h"
#include "platform/picture/codec.h"
#include "tests/support/testbytes.h"

using namespace lum;
using namespace lum::test;

namespace {

// Stores the bit pattern of the float, not its rounded value: 1.0f becomes 0x3F800000 and is
// written low byte first. memcpy avoids the aliasing trouble a pointer cast would bring.
void putF32(QByteArray &b, float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    put32le(b, u);
}

// Metafile colours hold red in the lowest byte, the reverse of QRgb. These constants are for
// records only; expected pixels use qRgb().
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

// A 2x2 24-bit DIB, bottom row first: blue, white / red, green on top.
QByteArray dib2x2()
{
    // The result is 56 bytes, a 40-byte header and two rows of 8. Pixels are stored blue, green,
    // red, and the 6 bytes of a row are padded to a multiple of four.
    QByteArray b;
    put32le(b, 40);
    put32le(b, 2);
    put32le(b, 2);
    put16le(b, 1);
    put16le(b, 24);
    for (int i = 0; i < 6; ++i)
        put32le(b, 0);
    const char rows[] = {'\xFF', 0, 0, '\xFF', '\xFF', '\xFF', 0, 0,   // blue, white, padding
                         0, 0, '\xFF', 0, '\xFF', 0, 0, 0};            // red, green, padding
    b.append(rows, sizeof rows);
    return b;
}

// WMF records: parameters in file order (GDI's arguments reversed).
struct Wmf {
    // Finished records back to back, without file header or end record. file() does not change it,
    // so one builder can serve several files.
    QByteArray recs;

    Wmf &rec(int func, std::initializer_list<int> words, const QByteArray &tail = {})
    {
        // The size counts 16-bit words, including the three that hold size and function. A
        // rectangle with four parameters gives 3 + 4 = 7 words; an odd tail is rounded up here and
        // padded below to agree.
        put32le(recs, 3 + qint64(words.size()) + (tail.size() + 1) / 2);
        put16le(recs, func);
        for (int w : words)
            put16le(recs, w);
        recs.append(tail);
        if (tail.size() % 2)
            recs.append('\0');
        return *this;
    }
    // Pens, brushes and fonts take the lowest free slot, counted from 0. select() therefore
    // depends on the order of creation: the first object made is 0, the next 1. The colour is
    // split into low and high word.
    Wmf &pen(int style, int width, uint32_t c) { return rec(0x02FA, {style, width, 0, int(c & 0xFFFF), int(c >> 16)}); }
    Wmf &brush(int style, uint32_t c, int hatch = 0) { return rec(0x02FC, {style, int(c & 0xFFFF), int(c >> 16), hatch}); }
    Wmf &select(int i) { return rec(0x012D, {i}); }
    // Takes left, top, right, bottom as usual and reverses them for the file. Records written
    // directly with rec() must do this reversal themselves.
    Wmf &rectangle(int l, int t, int r, int b) { return rec(0x041B, {b, r, t, l}); }
    Wmf &nullPen() { return pen(5, 0, 0); }

    // With the placeable header the first record starts at byte 22 + 18 = 40, an offset the
    // damaged-file rows rely on. Without it, box and inch are ignored and the size has to come
    // from the records.
    QByteArray file(QRect box = QRect(0, 0, 100, 100), int inch = 96, bool placeable = true) const
    {
        QByteArray f;
        if (placeable) {
            put32le(f, 0x9AC6CDD7);
            put16le(f, 0);
            put16le(f, box.left());
            put16le(f, box.top());
            // Adds the width instead of using QRect::right(), which is left + width - 1 and would
            // make the frame one unit too small.
            put16le(f, box.left() + box.width());
            put16le(f, box.top() + box.height());
            put16le(f, inch);
            put32le(f, 0);
            put16le(f, 0);
        }
        put16le(f, 1);
        put16le(f, 9);
        put16le(f, 0x0300);
        // File size in words: the 18-byte header, the records and the 6-byte end record, but not
        // the placeable header.
        put32le(f, (18 + recs.size() + 6) / 2);
        put16le(f, 16);
        put32le(f, 0);
        put16le(f, 0);
        f.append(recs);
        put32le(f, 3);
        put16le(f, 0);
        return f;
    }
};

struct Emf {
    QByteArray recs;

    // Unlike WMF, the size is in bytes and parameters keep their natural order. The tail is not
    // padded, so callers pass a multiple of four bytes. The values are qint64 so that handles
    // above 0x7FFFFFFF and negative coordinates fit the same list; the low 32 bits are written.
    Emf &rec(uint32_t type, std::initializer_list<qint64> values, const QByteArray &tail = {})
    {
        put32le(recs, type);
        put32le(recs, 8 + 4 * qint64(values.size()) + tail.size());
        for (qint64 v : values)
            put32le(recs, v);
        recs.append(tail);
        return *this;
    }
    // EMF objects are addressed by the handle the record names, not by order of creation. The
    // tests number them from 1, and the high bit marks a stock object, as in nullPen().
    Emf &brush(int ih, uint32_t c, int style = 0) { return rec(39, {ih, style, c, 0}); }
    Emf &pen(int ih, int style, int width, uint32_t c) { return rec(38, {ih, style, width, 0, c}); }
    Emf &select(qint64 ih) { return rec(37, {ih}); }
    Emf &nullPen() { return select(0x80000008); }
    Emf &rectangle(int l, int t, int r, int b) { return rec(43, {l, t, r, b}); }

    // frame in 0.01 mm; the reference device is a 96 dpi screen.
    QByteArray file(QRect frame = QRect(0, 0, 2646, 2646)) const
    {
        // The header is exactly 88 bytes, so the first record begins at 88 and its size field at
        // 92. With 960 pixels on 254 mm, the default frame of 26.46 mm comes to 26.46 * 960 / 254
        // = 100 pixels.
        QByteArray f;
        put32le(f, 1);
        put32le(f, 88);
        for (int v : {0, 0, 99, 99})
            put32le(f, v);
        for (int v : {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()})
            put32le(f, v);
        put32le(f, 0x464D4520);
        put32le(f, 0x10000);
        put32le(f, 88 + recs.size() + 20);
        put32le(f, 2);
        put16le(f, 8);
        put16le(f, 0);
        put32le(f, 0);
        put32le(f, 0);
        put32le(f, 0);
        for (int v : {960, 960, 254, 254})
            put32le(f, v);
        f.append(recs);
        for (int v : {14, 20, 0, 16, 20})
            put32le(f, v);
        return f;
    }
};

// Calls the codecs directly, so a failure points at the decoder and not at the reader's dispatch,
// which sizes() checks separately. An invalid fitInto, the default, asks for the original size.
PictureResult decode(const QByteArray &bytes, QSize fitInto = QSize())
{
    pic::Input in;
    in.data = bytes;
    in.fitInto = fitInto;
    return pic::probeEmf(bytes) ? pic::decodeEmf(in) : pic::decodeWmf(in);
}

struct Probe {
    QPoint at;
    QRgb expected;  // 0 means transparent
};

} // namespace

// Lets the list be stored in a test data column. The macro has to stand at global scope, outside
// the unnamed namespace that holds Probe.
Q_DECLARE_METATYPE(QList<Probe>)

class tst_Metafile : public QObject {
    Q_OBJECT
private slots:
    void pixels_data();
    void pixels();
    void sizes_data();
    void sizes();
    void tooLargeWithoutFitting();
    void fittedRenderingIsVector();
    void text_data();
    void text();
    void damaged_data();
    void damaged();
    void workBudgetStopsEndlessFills();
};

// The rows pair points that must be painted with points that must not, so a shape that is shifted,
// wrongly scaled or unclipped fails as well as a missing one. Most shapes are drawn with the null
// pen to keep outlines away from the probes.
void tst_Metafile::pixels_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<Probe>>("probes");
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0), white = qRgb(255, 255, 255);

    // ---- WMF ----
    QTest::newRow("wmf red rectangle on blue background")
        << Wmf().nullPen().select(0).brush(0, kBlue).select(1).rectangle(0, 0, 100, 100)
               .brush(0, kRed).select(2).rectangle(25, 25, 75, 75).file()
        << QList<Probe>{{{50, 50}, red}, {{10, 10}, blue}, {{90, 90}, blue}, {{20, 50}, blue}};
    QTest::newRow("wmf ellipse centre and corner")
        << Wmf().nullPen().select(0).brush(0, kRed).select(1).rec(0x0418, {100, 100, 0, 0}).file()
        << QList<Probe>{{{50, 50}, red}, {{50, 5}, red}, {{4, 4}, 0}, {{96, 96}, 0}};
    // The points of a polyline are an array and keep their x, y order; only plain parameters are
    // reversed. The 6 wide pen covers about rows 7 to 12 around y = 10.
    QTest::newRow("wmf polyline")
        << Wmf().pen(0, 6, kGreen).select(0).rec(0x0325, {3, 10, 10, 90, 10, 90, 90}).file()
        << QList<Probe>{{{50, 10}, green}, {{90, 50}, green}, {{50, 50}, 0}, {{10, 90}, 0}};
    // The parameters are y before x, so this runs along row 50 from x = 10 to 90. The empty rows
    // 49 and 51 catch a line that is smeared over two rows by antialiasing or by a half-pixel
    // offset.
    QTest::newRow("wmf one-pixel pen covers just its own row")
        << Wmf().pen(0, 0, 0).select(0).rec(0x0214, {50, 10}).rec(0x0213, {50, 90}).file()
        << QList<Probe>{{{50, 50}, qRgb(0, 0, 0)}, {{50, 49}, 0}, {{50, 51}, 0}};
    // The blue pen is selected between save and restore, so a red line proves that the selection
    // itself was restored.
    QTest::newRow("wmf RestoreDC brings back the pen")
        << Wmf().pen(0, 9, kRed).select(0).rec(0x001E, {}).pen(0, 9, kBlue).select(1).rec(0x0127, {-1})
               .rec(0x0214, {50, 10}).rec(0x0213, {50, 90}).file()
        << QList<Probe>{{{50, 50}, red}};
    // Ten window units span the 100-pixel frame, so the rectangle from 2 to 5 covers pixels 20 to
    // 50: 35 is inside, 15 and 55 are outside.
    QTest::newRow("wmf window extent scales")
        << Wmf().rec(0x0103, {8}).rec(0x020B, {0, 0}).rec(0x020C, {10, 10}).nullPen().select(0)
               .brush(0, kRed).select(1).rectangle(2, 2, 5, 5).file()
        << QList<Probe>{{{35, 35}, red}, {{15, 15}, 0}, {{55, 55}, 0}};
    QTest::newRow("wmf window origin shifts")
        << Wmf().rec(0x020B, {-50, -50}).nullPen().select(0).brush(0, kRed).select(1).rectangle(-50, -50, 0, 0).file()
        << QList<Probe>{{{25, 25}, red}, {{75, 75}, 0}};
    // After the raster operation and usage come source height, width, y, x, then destination
    // height, width, y, x. Each source pixel fills 40x40, so the quadrants meet at 50,50. Four
    // different colours reveal a flipped or mirrored image.
    QTest::newRow("wmf StretchDIB places a 2x2 bitmap")
        << Wmf().rec(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 80, 80, 10, 10}, dib2x2()).file()
        << QList<Probe>{{{30, 30}, red}, {{70, 30}, green}, {{30, 70}, blue}, {{70, 70}, white}, {{5, 5}, 0}};
    QTest::newRow("wmf DIBBitBlt at one to one")
        << Wmf().rec(0x0940, {0x0020, 0x00CC, 0, 0, 2, 2, 50, 50}, dib2x2()).file()
        << QList<Probe>{{{50, 50}, red}, {{51, 51}, white}, {{49, 49}, 0}};
    QTest::newRow("wmf IntersectClipRect")
        << Wmf().rec(0x0416, {100, 50, 0, 0}).nullPen().select(0).brush(0, kRed).select(1).rectangle(0, 0, 100, 100).file()
        << QList<Probe>{{{25, 50}, red}, {{75, 50}, 0}};
    QTest::newRow("wmf ExcludeClipRect")
        << Wmf().rec(0x0415, {60, 60, 40, 40}).nullPen().select(0).brush(0, kRed).select(1).rectangle(0, 0, 100, 100).file()
        << QList<Probe>{{{20, 20}, red}, {{50, 50}, 0}};
    // Reversed, the parameters give a start at (100, 50) and an end at (50, 0). Counter-clockwise
    // from right to top is the upper right quarter; clockwise would fill the other three.
    QTest::newRow("wmf pie runs counter-clockwise from start to end")
        << Wmf().nullPen().select(0).brush(0, kRed).select(1).rec(0x081A, {0, 50, 50, 100, 100, 100, 0, 0}).file()
        << QList<Probe>{{{70, 30}, red}, {{30, 70}, 0}, {{30, 30}, 0}};
    // Both squares run in the same direction, so only alternate filling, which applies by default,
    // leaves the inner one open. Winding would fill it.
    QTest::newRow("wmf polypolygon leaves the hole open")
        << Wmf().nullPen().select(0).brush(0, kRed).select(1)
               .rec(0x0538, {2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30, 70, 70, 30, 70}).file()
        << QList<Probe>{{{20, 20}, red}, {{50, 50}, 0}};
    // Blue and green take slots 0 and 1. Once 0 is deleted, red moves into it and the null pen
    // gets 2, so selecting 0 must paint red.
    QTest::newRow("wmf deleted slot is reused by the next object")
        << Wmf().brush(0, kBlue).brush(0, kGreen).rec(0x01F0, {0}).brush(0, kRed).nullPen().select(2).select(0)
               .rectangle(0, 0, 100, 100).file()
        << QList<Probe>{{{50, 50}, red}};
    // Blue 0000FF combined with red FF0000 gives FF00FF inside the smaller square. The next row
    // inverts blue to FFFF00 whatever brush is selected.
    QTest::newRow("wmf XOR pen mixes with what is there")
        << Wmf().nullPen().select(0).brush(0, kBlue).select(1).rectangle(0, 0, 100, 100).rec(0x0104, {7})
               .brush(0, kRed).select(2).rectangle(25, 25, 75, 75).file()
        << QList<Probe>{{{50, 50}, qRgb(255, 0, 255)}, {{10, 10}, blue}};
    QTest::newRow("wmf NOT pen inverts what is there")
        << Wmf().nullPen().select(0).brush(0, kBlue).select(1).rectangle(0, 0, 100, 100).rec(0x0104, {6})
               .rectangle(25, 25, 75, 75).file()
        << QList<Probe>{{{50, 50}, qRgb(255, 255, 0)}, {{10, 10}, blue}};
    // The last four values are height 20, width 30, y 10 and x 10, so the fill covers x 10 to 40
    // and y 10 to 30.
    QTest::newRow("wmf PatBlt fills with the brush")
        << Wmf().brush(0, kBlue).select(0).rec(0x061D, {0x0021, 0x00F0, 20, 30, 10, 10}).file()
        << QList<Probe>{{{20, 15}, blue}, {{20, 35}, 0}};

    // ---- EMF ----
    QTest::newRow("emf red rectangle on blue background")
        << Emf().nullPen().brush(1, kBlue).select(1).rectangle(0, 0, 100, 100).brush(2, kRed).select(2)
               .rectangle(25, 25, 75, 75).file()
        << QList<Probe>{{{50, 50}, red}, {{10, 10}, blue}, {{90, 90}, blue}};
    QTest::newRow("emf stock brush")
        << Emf().nullPen().select(0x80000004).rectangle(0, 0, 50, 50).file()
        << QList<Probe>{{{25, 25}, qRgb(0, 0, 0)}, {{75, 75}, 0}};
    // 100 units are 10 mm, about 38 pixels at 96 dpi. The y axis points up, so the bottom edge
    // must be -100 for the rectangle to lie within the picture.
    QTest::newRow("emf MM_LOMETRIC counts tenths of millimetres upwards")
        << Emf().rec(17, {2}).nullPen().brush(1, kRed).select(1).rectangle(0, 0, 100, -100).file()
        << QList<Probe>{{{20, 20}, red}, {{45, 20}, 0}, {{20, 45}, 0}};
    // A 10x10 window on a 100x50 viewport scales x by 10 and y by 5, giving pixels 20 to 80 across
    // and 10 to 40 down. The isotropic row uses the same extents but the smaller factor 5 for both
    // axes, so its square ends at 40 and pixel 45 stays empty.
    QTest::newRow("emf MM_ANISOTROPIC scales each axis")
        << Emf().rec(17, {8}).rec(9, {10, 10}).rec(11, {100, 50}).nullPen().brush(1, kRed).select(1)
               .rectangle(2, 2, 8, 8).file()
        << QList<Probe>{{{50, 20}, red}, {{50, 45}, 0}, {{15, 20}, 0}};
    QTest::newRow("emf MM_ISOTROPIC keeps the aspect")
        << Emf().rec(17, {7}).rec(9, {10, 10}).rec(11, {100, 50}).nullPen().brush(1, kRed).select(1)
               .rectangle(2, 2, 8, 8).file()
        << QList<Probe>{{{20, 20}, red}, {{45, 20}, 0}};
    // The matrix doubles and then shifts by 10, so 0 to 20 becomes 10 to 50. Shifting first would
    // end at 60 and fill the probe at 55.
    QTest::newRow("emf world transform")
        << [] {
               QByteArray x;
               for (float f : {2.f, 0.f, 0.f, 2.f, 10.f, 10.f})
                   putF32(x, f);
               return Emf().rec(35, {}, x).nullPen().brush(1, kRed).select(1).rectangle(0, 0, 20, 20).file();
           }()
        << QList<Probe>{{{45, 45}, red}, {{5, 5}, 0}, {{55, 55}, 0}};
    QTest::newRow("emf filled path")
        << Emf().nullPen().brush(1, kRed).select(1).rec(59, {}).rec(27, {10, 10}).rec(54, {90, 10}).rec(54, {10, 90})
               .rec(61, {}).rec(60, {}).rec(62, {0, 0, 0, 0}).file()
        << QList<Probe>{{{20, 20}, red}, {{80, 80}, 0}};
    QTest::newRow("emf polygon16")
        << [] {
               QByteArray pts;
               for (int v : {10, 10, 90, 10, 50, 90})
                   put16le(pts, v);
               return Emf().nullPen().brush(1, kGreen).select(1).rec(86, {0, 0, 0, 0, 3}, pts).file();
           }()
        << QList<Probe>{{{50, 30}, green}, {{15, 80}, 0}};
    QTest::newRow("emf RestoreDC brings back the pen")
        << Emf().pen(1, 0, 9, kRed).select(1).rec(33, {}).pen(2, 0, 9, kBlue).select(2).rec(34, {-1})
               .rec(27, {10, 50}).rec(54, {90, 50}).file()
        << QList<Probe>{{{50, 50}, red}};
    QTest::newRow("emf StretchDIBits places a 2x2 bitmap")
        << [] {
               const QByteArray d = dib2x2();
               // header 8 + 72 bytes of fields: the bitmap info follows at 80, its bits at 120
               return Emf().rec(81, {0, 0, 0, 0, 10, 10, 0, 0, 2, 2, 80, 40, 120, d.size() - 40, 0, 0x00CC0020, 80, 80}, d)
                   .file();
           }()
        << QList<Probe>{{{30, 30}, red}, {{70, 30}, green}, {{30, 70}, blue}, {{70, 70}, white}};
    QTest::newRow("emf AlphaBlend keeps transparent source pixels out")
        << [] {
               QByteArray d;  // 2x1, 32 bits: opaque red, fully transparent
               for (int v : {40, 2, 1})
                   put32le(d, v);
               put16le(d, 1);
               put16le(d, 32);
               for (int i = 0; i < 6; ++i)
                   put32le(d, 0);
               d.append("\0\0\xFF\xFF\0\0\0\0", 8);
               const qint64 one = 0x3F800000;  // 1.0f
               // The 25 values take 100 bytes after the 8-byte record head, so the bitmap header
               // lies at 108 and its pixels at 108 + 40 = 148. These offsets must move if a value
               // is added. The 2x1 source is stretched to 100x100: left half red, right half the
               // blue below.
               return Emf().nullPen().brush(1, kBlue).select(1).rectangle(0, 0, 100, 100)
                   .rec(114, {0, 0, 0, 0, 0, 0, 100, 100, 0x01FF0000, 0, 0, one, 0, 0, one, 0, 0, 0, 0, 108, 40, 148, 8, 2, 1}, d)
                   .file();
           }()
        << QList<Probe>{{{25, 50}, red}, {{75, 50}, blue}};
    QTest::newRow("emf IntersectClipRect")
        << Emf().rec(30, {0, 0, 50, 100}).nullPen().brush(1, kRed).select(1).rectangle(0, 0, 100, 100).file()
        << QList<Probe>{{{25, 50}, red}, {{75, 50}, 0}};
    // Selecting a deleted handle changes nothing, so the default white brush stays in force.
    // White, not transparent, is the right answer here.
    QTest::newRow("emf deleted brush no longer selectable")
        << Emf().brush(1, kRed).rec(40, {1}).select(1).nullPen().rectangle(0, 0, 100, 100).file()
        << QList<Probe>{{{50, 50}, white}};
}

void tst_Metafile::pixels()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<Probe>, probes);
    const PictureResult r = decode(file);
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.image.size(), QSize(100, 100));
    for (const Probe &p : probes) {
        const QRgb got = r.image.pixel(p.at);
        // An expected black is 0xFF000000 and so differs from the 0 that stands for transparent.
        // For transparent points just the alpha is compared.
        const QRgb want = p.expected ? (p.expected | 0xFF000000u) : 0u;
        if (qAlpha(want) == 0)
            QVERIFY2(qAlpha(got) == 0, qPrintable(QStringLiteral("(%1,%2) should be empty, is %3")
                                                      .arg(p.at.x()).arg(p.at.y()).arg(got, 8, 16)));
        else
            QVERIFY2(got == want, qPrintable(QStringLiteral("(%1,%2) is %3, want %4")
                                                 .arg(p.at.x()).arg(p.at.y()).arg(got, 8, 16).arg(want, 8, 16)));
    }
}

void tst_Metafile::sizes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("fitInto");
    QTest::addColumn<QSize>("original");
    QTest::addColumn<QSize>("image");

    const Wmf rect = Wmf().rectangle(0, 0, 10, 10);
    // 1440 units at 1440 per inch are one inch, hence 96 pixels, and 720 give 48. Fitting into
    // 48x48 halves both sides to 48x24.
    QTest::newRow("wmf placeable in twips") << rect.file(QRect(0, 0, 1440, 720), 1440) << QSize() << QSize(96, 48) << QSize(96, 48);
    QTest::newRow("wmf fitted") << rect.file(QRect(0, 0, 1440, 720), 1440) << QSize(48, 48) << QSize(96, 48) << QSize(48, 24);
    QTest::newRow("wmf never enlarged") << rect.file(QRect(0, 0, 1440, 720), 1440) << QSize(500, 500) << QSize(96, 48) << QSize(96, 48);
    // The window extent is stored height first, so {30, 40} means 40 wide and 30 high. The
    // following row has no extent either and takes the bounds of its rectangle, 60 - 10 by 40 -
    // 20.
    QTest::newRow("wmf without placeable header uses its window")
        << Wmf().rec(0x020B, {0, 0}).rec(0x020C, {30, 40}).rectangle(0, 0, 10, 10).file({}, 0, false) << QSize()
        << QSize(40, 30) << QSize(40, 30);
    QTest::newRow("wmf without frame measures its drawing")
        << Wmf().nullPen().select(0).rectangle(10, 20, 60, 40).file({}, 0, false) << QSize() << QSize(50, 20) << QSize(50, 20);
    QTest::newRow("emf frame in hundredths of a millimetre") << Emf().file(QRect(0, 0, 5080, 2540)) << QSize()
                                                           << QSize(192, 96) << QSize(192, 96);
    QTest::newRow("emf fitted") << Emf().file(QRect(0, 0, 5080, 2540)) << QSize(96, 96) << QSize(192, 96) << QSize(96, 48);
    // 254000000 hundredths of a millimetre are 100000 inches, or 9600000 pixels. Fitted to a width
    // of 1000 the height would be 0.01 pixel and is kept at 1, since an image of height 0 would be
    // null.
    QTest::newRow("emf wide frame rendered only at the fitted size")
        << Emf().file(QRect(0, 0, 254000000, 2540)) << QSize(1000, 1000) << QSize(9600000, 96) << QSize(1000, 1);
    QTest::newRow("emf huge frame rendered only at the fitted size")
        << Emf().file(QRect(0, 0, 2540000, 2540000)) << QSize(200, 100) << QSize(96000, 96000) << QSize(100, 100);
}

void tst_Metafile::sizes()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, fitInto);
    QFETCH(QSize, original);
    QFETCH(QSize, image);
    const PictureResult r = decode(file, fitInto);
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.originalSize, original);
    QCOMPARE(r.image.size(), image);

    // The reader's dispatcher finds both formats by their content.
    const PictureResult viaReader = readPictureData(file, QStringLiteral("bin"), fitInto);
    QVERIFY2(viaReader.ok(), qPrintable(viaReader.detail));
    QCOMPARE(viaReader.format, pic::probeEmf(file) ? PictureFormat::Emf : PictureFormat::Wmf);
    QCOMPARE(viaReader.image.size(), image);
}

void tst_Metafile::tooLargeWithoutFitting()
{
    // The same wide frame succeeds in sizes() when fitted. At full size it would need 9600000 x
    // 96, over 900 million pixels, and must be refused without an image.
    const PictureResult r = decode(Emf().file(QRect(0, 0, 254000000, 2540)));
    QCOMPARE(r.error, PictureError::TooLarge);
    QVERIFY(r.image.isNull());
}

void tst_Metafile::fittedRenderingIsVector()
{
    // A one-pixel line at a quarter of the size: drawn at the target it stays a solid line,
    // a reduced raster would leave a faint quarter-strength trace.
    const QByteArray file = Wmf().pen(0, 0, 0).select(0).rec(0x0214, {200, 0}).rec(0x0213, {200, 400})
                                .file(QRect(0, 0, 400, 400), 96);
    const PictureResult r = decode(file, QSize(100, 100));
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.originalSize, QSize(400, 400));
    QCOMPARE(r.image.size(), QSize(100, 100));
    // Row 200 of 400 lands on row 50 of 100. A solid line has an alpha near 255, a reduced one
    // about 255 / 4 = 64, so 200 separates the two clearly.
    QVERIFY2(qAlpha(r.image.pixel(50, 50)) > 200, qPrintable(QString::number(qAlpha(r.image.pixel(50, 50)))));
}

void tst_Metafile::text_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QRect>("inked");   // must hold red glyph pixels
    QTest::addColumn<QRect>("blank");   // must stay empty

    // Five 16-bit fields, 8 single-byte fields and a face name filled up to 32 bytes: 11 letters
    // and 21 zeros. The negative height asks for the character height, without internal leading.
    QByteArray wmfFont;
    for (int v : {-30, 0, 0, 0, 700})
        put16le(wmfFont, v);
    wmfFont.append(QByteArray(8, '\0')).append("DejaVu Sans").append(QByteArray(21, '\0'));
    // This record puts the string between its length and the position, which is y before x. An odd
    // number of letters would need a padding byte before the position.
    QByteArray textOut;
    put16le(textOut, 2);
    textOut.append("HH");
    put16le(textOut, 10);
    put16le(textOut, 10);
    QTest::newRow("wmf TextOut from the top-left")
        << Wmf().rec(0x02FB, {}, wmfFont).select(0).rec(0x0209, {0xFF, 0}).rec(0x0102, {1}).rec(0x0521, {}, textOut).file()
        << QRect(10, 10, 50, 30) << QRect(0, 50, 100, 50);

    QByteArray ext;  // ExtTextOut with the box painted opaque in blue behind the text
    // The order is y, x, length, options and then the box as left, top, right, bottom. The
    // baseline is at 40, so the letters stand above it on the blue box, and anything from row 45
    // down must stay empty.
    for (int v : {40, 10, 2, 2, 0, 0, 100, 40})
        put16le(ext, v);
    ext.append("HH");
    QTest::newRow("wmf ExtTextOut baseline with opaque box")
        << Wmf().rec(0x02FB, {}, wmfFont).select(0).rec(0x0209, {0xFF, 0}).rec(0x0201, {0, 0xFF}).rec(0x012E, {24})
               .rec(0x0A32, {}, ext).file()
        << QRect(10, 15, 50, 24) << QRect(0, 45, 100, 55);

    QByteArray emfFont;
    for (int v : {1, -30, 0, 0, 0, 400})
        put32le(emfFont, v);
    emfFont.append(QByteArray(8, '\0'));
    for (QChar c : QStringLiteral("DejaVu Sans"))
        put16le(emfFont, c.unicode());
    // The face name field is 64 bytes of UTF-16, of which the 11 letters use 22.
    emfFont.append(QByteArray(64 - 22, '\0'));
    auto extTextOutW = [](int x, int y) {
        QByteArray t;
        // 17 values of 4 bytes plus the 8-byte record head put the string at offset 76, the number
        // given right after the length of 2.
        for (int v : {0, 0, 0, 0, 1, 0, 0, x, y, 2, 76, 0, 0, 0, 0, 0, 0})
            put32le(t, v);
        put16le(t, 'H');
        put16le(t, 'H');
        return t;
    };
    QTest::newRow("emf ExtTextOutW on the baseline")
        << Emf().rec(82, {}, emfFont).select(1).rec(24, {kRed}).rec(18, {1}).rec(22, {24})
               .rec(84, {}, extTextOutW(30, 50)).file()
        << QRect(30, 28, 45, 22) << QRect(0, 0, 100, 24);
    // The reference point is now the middle of the text: around x = 70 it stays clear of the left
    // 45 columns. Left-aligned text would start at 70.
    QTest::newRow("emf ExtTextOutW centred")
        << Emf().rec(82, {}, emfFont).select(1).rec(24, {kRed}).rec(18, {1}).rec(22, {24 | 6})
               .rec(84, {}, extTextOutW(70, 60)).file()
        << QRect(50, 38, 40, 22) << QRect(0, 0, 45, 100);
}

void tst_Metafile::text()
{
    QFETCH(QByteArray, file);
    QFETCH(QRect, inked);
    QFETCH(QRect, blank);
    const PictureResult r = decode(file);
    QVERIFY2(r.ok(), qPrintable(r.detail));
    auto count = [&](QRect area, bool redOnly) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb c = r.image.pixel(x, y);
                // Leaves out weak antialiased edge pixels. The red test keeps the opaque blue box
                // from passing as text, while the blank area is counted in any colour.
                if (qAlpha(c) > 128 && (!redOnly || (qRed(c) > 200 && qGreen(c) < 60)))
                    ++n;
            }
        return n;
    };
    QVERIFY2(count(inked, true) > 40, "no glyphs where the text belongs");
    QCOMPARE(count(blank, false), 0);
}

// The rule behind the expected codes: a file cut within its header is no picture, a broken record
// before anything was drawn is damage, and a broken record after drawing still yields the picture
// so far. Records with absurd contents but a valid size are to be survived, not reported.
void tst_Metafile::damaged_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("error");  // PictureError, None: a picture (maybe partial) is expected

    const Wmf background = Wmf().nullPen().select(0).brush(0, kRed).select(1).rectangle(0, 0, 100, 100);
    const QByteArray goodWmf = background.file();
    const QByteArray goodEmf = Emf().nullPen().brush(1, kRed).select(1).rectangle(0, 0, 100, 100).file();
    const int none = int(PictureError::None), damaged = int(PictureError::Damaged);

    QTest::newRow("wmf truncated header") << goodWmf.left(30) << int(PictureError::NotAPicture);
    {
        QByteArray f = goodWmf;
        f[40] = f[41] = f[42] = f[43] = 0;  // first record's size
        QTest::newRow("wmf first record of size 0") << f << damaged;
    }
    {
        QByteArray f = goodWmf;
        f[40] = f[41] = '\x7F';
        QTest::newRow("wmf first record beyond the file") << f << damaged;
    }
    QTest::newRow("wmf record beyond the file after drawing")
        << Wmf(background).rec(0x041B, {1, 2}).file().chopped(12) << none;
    QTest::newRow("wmf polygon count beyond its record")
        << Wmf(background).rec(0x0324, {30000, 1, 1, 5, 5}).file() << none;
    QTest::newRow("wmf polypolygon counts beyond its record")
        << Wmf(background).rec(0x0538, {3, 0xFFFF, 0xFFFF, 0xFFFF, 1, 1}).file() << none;
    QTest::newRow("wmf object index out of range")
        << Wmf(background).select(40000).rec(0x01F0, {65535}).rectangle(0, 0, 10, 10).file() << none;
    QTest::newRow("wmf text longer than its record") << Wmf(background).rec(0x0521, {20000, 0x4141}).file() << none;
    QTest::newRow("wmf ExtTextOut negative length")
        << Wmf(background).rec(0x0A32, {10, 10, -5, 0}).file() << none;
    {
        QByteArray d = dib2x2();
        d[4] = d[5] = d[6] = '\x7F';  // width 8 million
        QTest::newRow("wmf DIB larger than its bits") << Wmf(background).rec(0x0F43, {0x20, 0xCC, 0, 2, 2, 0, 0, 8, 8, 0, 0}, d).file()
                                                      << none;
        QByteArray rle = dib2x2();
        rle[4] = rle[8] = 0;
        rle[5] = rle[9] = '\x40';  // 16384 x 16384, 8-bit RLE in a handful of bytes
        rle[14] = 8;
        rle[16] = 1;
        QTest::newRow("wmf tiny RLE DIB claiming a huge size")
            << Wmf(background).rec(0x0F43, {0x20, 0xCC, 0, 2, 2, 0, 0, 8, 8, 0, 0}, rle).file() << none;
    }
    QTest::newRow("wmf placeable header with empty box") << Wmf().file(QRect(0, 0, 0, 0)) << damaged;
    QTest::newRow("wmf extreme coordinates through a tiny window")
        << Wmf(background).rec(0x020C, {1, 1}).rectangle(-32768, -32768, 32767, 32767)
               .rec(0x0418, {32767, 32767, -32768, -32768}).rec(0x0817, {1, 1, 2, 2, 32767, 32767, -32768, -32768})
               .file()
        << none;

    QTest::newRow("emf truncated header") << goodEmf.left(60) << int(PictureError::NotAPicture);
    {
        // The size sits at bytes 92 to 95, low byte first. The second row reuses the array and
        // sets only the top byte, for a size of 0x7F000000.
        QByteArray f = goodEmf;
        f[92] = f[93] = f[94] = f[95] = 0;  // size of the first record
        QTest::newRow("emf first record of size 0") << f << damaged;
        f[95] = '\x7F';
        QTest::newRow("emf first record beyond the file") << f << damaged;
    }
    QTest::newRow("emf polypolygon counts overflowing")
        << Emf().rec(8, {0, 0, 0, 0, 0x40000000, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}).file() << none;
    QTest::newRow("emf polygon count beyond its record")
        << Emf().rec(3, {0, 0, 0, 0, 0x7FFFFFFF, 1, 1}).file() << none;
    QTest::newRow("emf object index out of range")
        << Emf().brush(0x7FFFFFFF, kRed).select(0x7FFFFFFF).select(0x80001234).rec(40, {0xFFFFFFFF}).rectangle(0, 0, 9, 9).file()
        << none;
    QTest::newRow("emf text offsets beyond the record")
        << Emf().rec(84, {0, 0, 0, 0, 1, 0, 0, 10, 10, 0x7FFFFFFF, 0x7FFFFFF0, 0, 0, 0, 0, 0, 0x7FFFFFF0}).file() << none;
    QTest::newRow("emf DIB offsets beyond the record")
        << Emf().rec(81, {0, 0, 0, 0, 10, 10, 0, 0, 2, 2, 0x7FFFFFF0, 40, 0xFFFFFFF0, 16, 0, 0x00CC0020, 80, 80}).file() << none;
    {
        QByteArray x;
        for (float f : {1e30f, 0.f, 0.f, std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f})
            putF32(x, f);
        // The explicit length 4 is needed because the literal contains zero bytes, at which a
        // plain conversion would stop.
        QTest::newRow("emf absurd world transform")
            << Emf().rec(35, {}, x).rec(36, {}, x + QByteArray("\2\0\0\0", 4)).rectangle(0, 0, 10, 10).file() << none;
    }
    // The width of this rectangle, 0x7FFFFFFF minus -0x7FFFFFFF, no longer fits a signed 32-bit
    // int.
    QTest::newRow("emf extreme coordinates and pen")
        << Emf().pen(1, 1, 0x7FFFFFFF, kRed).select(1).rec(17, {8}).rec(9, {1, 1}).rec(11, {0x7FFFFFFF, 0x7FFFFFFF})
               .rectangle(-0x7FFFFFFF, -5, 0x7FFFFFFF, 5).rec(42, {-0x7FFFFFFF, -0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF})
               .file()
        << none;
    QTest::newRow("emf empty frame and bounds") << [] {
        QByteArray f = Emf().file(QRect(0, 0, 0, 0));
        // Bytes 16 to 23 hold right and bottom of the bounds. With the frame empty as well,
        // nothing is left to take a size from.
        for (int i = 16; i < 24; ++i)
            f[i] = '\xFF';  // bounds right and bottom -1: no pixel
        return f;
    }() << damaged;
    QTest::newRow("emf unbalanced RestoreDC and path calls")
        << Emf().rec(34, {-100}).rec(34, {5}).rec(60, {}).rec(62, {0, 0, 0, 0}).rec(61, {}).rec(67, {5}).file() << none;
}

void tst_Metafile::damaged()
{
    QFETCH(QByteArray, file);
    QFETCH(int, error);
    // Runs each file at original size and fitted, as the scale takes part in the coordinate
    // arithmetic. The error must be the same both times; a 100x100 picture comes out at most 30x30
    // in the second run.
    for (QSize fit : {QSize(), QSize(40, 30)}) {
        const PictureResult r = decode(file, fit);
        QCOMPARE(int(r.error), error);
        QCOMPARE(r.ok(), error == int(PictureError::None));
        if (r.ok())
            QVERIFY(!fit.isValid() || (r.image.width() <= 40 && r.image.height() <= 30));
    }
}

void tst_Metafile::workBudgetStopsEndlessFills()
{
    // Far more full-picture fills than any real picture needs; the player gives up on them
    // and still delivers what it drew, so the final red square never arrives.
    Wmf w;
    // The red brush is created up front as slot 2 but not selected, so that blue stays active
    // during the loop. Its 150000 fills of 100x100 add up to 1.5 billion pixels.
    w.nullPen().select(0).brush(0, kBlue).select(1).brush(0, kRed);
    for (int i = 0; i < 150000; ++i)
        w.rectangle(0, 0, 100, 100);
    w.select(2).rectangle(0, 0, 100, 100);
    const PictureResult r = decode(w.file());
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.image.pixel(50, 50), qRgb(0, 0, 255));
}

QTEST_MAIN(tst_Metafile)
#include "tst_metafile.moc"
