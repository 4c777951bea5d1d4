/*
 * Pins down the printed cover pages from unit conversion to finished pixels. The conversion tests
 * check the step from millimetres to device pixels; the page table runs renderCoverPage() on a
 * RecordingCanvas and compares the order and coordinates of its drawing calls. Two raster tests
 * send the same function through a PainterCanvas onto a QImage and look at single pixels. For both
 * kinds input() builds the cover from the default settings and a set of change bits. The last test
 * needs no page and checks where stretchedPicture() gets its pixels.
 */
#include <limits>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "cover/covercanvas.h"
#include "cover/coverpicture.h"
#include "cover/coverprint.h"
#include "cover/printunits.h"

using namespace lum;

namespace {

// 600 dpi with a printable area starting 100 pixels in from the paper's edges.
constexpr DeviceFigures k600{600, 600, 100, 100};

// The path serves as the name in the recorded calls, as in "picture front 1080 136 3912 2968", and
// the small image is what gets painted. A default CoverPicture, which input() puts in for NoFront
// and NoBack, counts as an empty slot.
CoverPicture picture(const QString &name)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    CoverPicture p;
    p.path = name;
    p.image = image;
    return p;
}

// Right and bottom are edges, not sizes. For an outline or a picture they lie one past the last
// pixel covered: a label from 100 to 400 ends on pixel 399.
QString rect(const PrintRect &r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
}

// One line per drawing call, so that a table row reads like the page it prints.
QStringList describe(const RecordingCanvas &canvas)
{
    QStringList out;
    for (const auto &c : canvas.calls()) {
        switch (c.op) {
        case RecordingCanvas::Op::Outline:
            // "filled" means the brush was not cleared before. An outline drawn after its picture
            // must be hollow or it would paint over it, so the front/back page clears the brush in
            // between. The double, DVD and VHS pages draw the filled outline first and the picture
            // on top.
            out << QStringLiteral("outline%1 %2").arg(c.brushClear ? "" : "/filled", rect(c.rect));
            break;
        case RecordingCanvas::Op::Ellipse:
            out << QStringLiteral("ellipse%1 %2").arg(c.brushClear ? "" : "/filled", rect(c.rect));
            break;
        case RecordingCanvas::Op::Line:
            out << QStringLiteral("line ") + rect(c.rect);
            break;
        case RecordingCanvas::Op::Picture:
            out << QStringLiteral("picture %1 %2").arg(c.picture, rect(c.rect));
            break;
        case RecordingCanvas::Op::BrushClear:
            out << QStringLiteral("clear");
            break;
        }
    }
    return out;
}

// Single bits, so that rows can combine them. NoFront | NoBack already has the type unsigned; a
// single flag still has the type Change and is cast in the rows, because Qt Test wants a value of
// exactly its column's type.
enum Change : unsigned {
    NoFront = 1, NoBack = 2, SecondFront = 4, NoFrames = 8, NoFolds = 16, TwoPictures = 32,
};

// Starts from the defaults of PrintInput, with frames and folds on, and applies the bits. Lengths
// stay at their defaults, so the coordinates in pages_data() hold only as long as those defaults
// do.
PrintInput input(unsigned changes)
{
    PrintInput in;
    in.front = picture("front");
    in.back = picture("back");
    if (changes & NoFront)
        in.front = {};
    if (changes & NoBack)
        in.back = {};
    in.secondFront = changes & SecondFront;
    in.twoPictures = changes & TwoPictures;
    if (changes & NoFrames)
        in.frameFront = in.frameBack = in.frameDouble = in.frameDvd = in.frameVhs = false;
    if (changes & NoFolds)
        in.foldBack = in.foldDouble = false;
    return in;
}

} // namespace

// The class has no data members; each test builds its own canvas and input, so the tests can run
// singly and in any order.
class tst_CoverPrint : public QObject {
    Q_OBJECT
private slots:
    void pixelsPerCentimetre_data();
    void pixelsPerCentimetre();
    void conversion();
    void pages_data();
    void pages();
    void titlesAndOrientation();
    void painterCoversThePixelsOfTheRule();
    void labelFarLargerThanThePaper();
    void picturesPrintAtFullQuality();
};

// The expected figure is dpi / 2.54 rounded to the nearest whole number: 360 / 2.54 = 141.7 gives
// 142, 720 / 2.54 = 283.46 gives 283. Lengths are then worked out from the rounded figure, so 600
// dpi counts as 236 pixels per centimetre, not 236.22.
void tst_CoverPrint::pixelsPerCentimetre_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("ppcm");
    QTest::newRow("600") << 600 << 236;
    QTest::newRow("300") << 300 << 118;
    QTest::newRow("360 rounds up") << 360 << 142;
    QTest::newRow("720 rounds down") << 720 << 283;
    QTest::newRow("1200") << 1200 << 472;
    QTest::newRow("127 is exactly 50") << 127 << 50;
    QTest::newRow("96") << 96 << 38;
    QTest::newRow("72") << 72 << 28;
}

void tst_CoverPrint::pixelsPerCentimetre()
{
    QFETCH(int, dpi);
    QFETCH(int, ppcm);
    // Qualified because the test method of the same name hides the function inside this class.
    QCOMPARE(lum::pixelsPerCentimetre(dpi), ppcm);
}

void tst_CoverPrint::conversion()
{
    const PrintScale s(k600);
    // 7 * 236 / 10 = 165.2, cut to 165.
    QCOMPARE(s.dotsX(7_mm), 165);                  // a back fold of 7 mm
    QCOMPARE(s.dotsX(Millimetre(-5)), -118);       // truncated toward zero, not floored
    // Margins count from the paper's edge: the offset comes off the position only.
    QCOMPARE(s.label(50_mm, 10_mm, 120_mm, 120_mm), (PrintRect{1080, 136, 3912, 2968}));
    // Each axis has its own resolution.
    const PrintScale mixed(DeviceFigures{600, 300, 0, 50});
    // 300 dpi gives 118 pixels per centimetre, so the top is 118 - 50 = 68 and the bottom 68 + 118
    // = 186. The x axis uses 236 and has no offset.
    QCOMPARE(mixed.label(10_mm, 10_mm, 10_mm, 10_mm), (PrintRect{236, 68, 472, 186}));
    // A stored length of two billion millimetres stays a length: no wrap into the page.
    const Millimetre huge(std::numeric_limits<int>::max());
    const PrintRect far = s.label(huge, 10_mm, huge, Millimetre(std::numeric_limits<int>::min()));
    // The position is limited to kMaxDots before the 100 pixels of offset come off. The equally
    // huge width must still leave right greater than left, and the negative height keeps its sign,
    // which puts bottom above top.
    QCOMPARE(far.left, PrintScale::kMaxDots - 100);
    QVERIFY(far.right > far.left);
    QVERIFY(far.bottom < far.top);
}

void tst_CoverPrint::pages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("test");
    QTest::addColumn<unsigned>("changes");
    QTest::addColumn<QStringList>("calls");

    const auto fb = int(CoverPage::FrontBack);
    // Front 50/10 mm, 120 mm square; back 36/130 mm, 152 x 118 mm; folds 7 mm = 165 px.
    const QString front = "1080 136 3912 2968";
    // Position and size are cut to whole pixels separately. 36 mm is 849.6, cut to 849, less the
    // offset 749; 152 mm is 3587.2, cut to 3587, so the right edge is 749 + 3587 = 4336.
    const QString back = "749 2968 4336 5752";
    // The folds stand at 749 + 165 - 1 = 913 and 4336 - 165 + 1 = 4172. They start one above the
    // outline's top of 2968 and end one beyond its bottom of 5752.
    const QString folds1 = "line 913 2967 913 5753", folds2 = "line 4172 2967 4172 5753";
    QTest::newRow("front/back with frames and folds")
        << fb << false << 0u
        << QStringList{"picture front " + front, "clear", "outline " + front,
                       "picture back " + back, "clear", "outline " + back, folds1, folds2};
    QTest::newRow("front/back without pictures prints an empty page") << fb << false << (NoFront | NoBack) << QStringList{};
    QTest::newRow("front only: no back, no folds")
        << fb << false << unsigned(NoBack) << QStringList{"picture front " + front, "clear", "outline " + front};
    // In a normal print of this page the folds need the frames as well as the fold switch, while
    // the brush is cleared after each picture either way. The test print further down draws
    // outlines and folds even with the frames off.
    QTest::newRow("frames off: no outlines and no folds")
        << fb << false << unsigned(NoFrames)
        << QStringList{"picture front " + front, "clear", "picture back " + back, "clear"};
    // The second front keeps the back's top but takes left edge, width and height from the front,
    // so the bottom is 2968 + 2832 = 5800.
    QTest::newRow("second front takes the front's size, no folds")
        << fb << false << unsigned(SecondFront)
        << QStringList{"picture front " + front, "clear", "outline " + front,
                       "picture back 1080 2968 3912 5800", "clear", "outline 1080 2968 3912 5800"};
    QTest::newRow("test print: outlines and folds, no pictures")
        << fb << true << 0u
        << QStringList{"outline/filled " + front, "outline/filled " + back, folds1, folds2};
    QTest::newRow("test print folds need only the fold switch")
        << fb << true << unsigned(NoFrames)
        << QStringList{"outline/filled " + front, "outline/filled " + back, folds1, folds2};
    QTest::newRow("test print with second front has no folds")
        << fb << true << unsigned(SecondFront)
        << QStringList{"outline/filled " + front, "outline/filled 1080 2968 3912 5800"};
    QTest::newRow("test print without fold switch")
        << fb << true << unsigned(NoFolds) << QStringList{"outline/filled " + front, "outline/filled " + back};

    // Double page 30/30 mm, 241 x 120 mm; half = 120 mm = 2832 px.
    const auto dp = int(CoverPage::Double);
    QTest::newRow("double page: frame, picture one pixel inside, fold")
        << dp << false << 0u
        << QStringList{"outline/filled 608 608 6295 3440", "picture front 609 609 6294 3439",
                       "line 3439 608 3439 3440"};
    // Two halves of 120 mm leave 1 mm of the 241 over, so the second picture stops at 6270, short
    // of the 6294 that a single picture reaches.
    QTest::newRow("double page of two pictures meeting at the fold")
        << dp << false << unsigned(TwoPictures)
        << QStringList{"outline/filled 608 608 6295 3440", "picture front 609 609 3439 3439",
                       "picture back 3439 609 6270 3439", "line 3439 608 3439 3440"};
    QTest::newRow("two pictures with an empty back slot")
        << dp << false << (TwoPictures | NoBack)
        << QStringList{"outline/filled 608 608 6295 3440", "picture front 609 609 3439 3439",
                       "line 3439 608 3439 3440"};
    // Without a picture the fold runs from 607 to 3441, one pixel further at each end than with
    // one.
    QTest::newRow("double page without a picture prints its outline")
        << dp << false << unsigned(NoFront)
        << QStringList{"outline/filled 608 608 6295 3440", "line 3439 607 3439 3441"};
    QTest::newRow("double page test print, no fold")
        << dp << true << unsigned(NoFolds) << QStringList{"outline/filled 608 608 6295 3440"};
    // The picture keeps its inset of one pixel even when there is no frame to leave free; the DVD
    // row without a frame expects the same.
    QTest::newRow("double page without frame")
        << dp << false << (NoFrames | NoFolds) << QStringList{"picture front 609 609 6294 3439"};

    // CD labels 50/12 and 50/160 mm, 117 mm.
    const auto cd = int(CoverPage::CdLabels);
    QTest::newRow("CD test print is two circles")
        << cd << true << 0u
        << QStringList{"ellipse/filled 1080 183 3841 2944", "ellipse/filled 1080 3676 3841 6437"};
    // The frame switches are on in this row, yet no circle is expected: only the test print draws
    // them.
    QTest::newRow("CD labels: pictures without frames")
        << cd << false << 0u
        << QStringList{"picture front 1080 183 3841 2944", "picture back 1080 3676 3841 6437"};
    QTest::newRow("CD labels: empty slots are skipped") << cd << false << (NoFront | NoBack) << QStringList{};

    // DVD 10/10 mm, 273 x 184 mm; VHS 10/10 mm, 265 x 191 mm.
    const auto dvd = int(CoverPage::Dvd), vhs = int(CoverPage::Vhs);
    // 273 mm is 6442.8, cut to 6442, and 136 + 6442 = 6578. Lying one pixel inside, the picture
    // leaves the frame drawn before it visible.
    QTest::newRow("DVD with frame")
        << dvd << false << 0u << QStringList{"outline/filled 136 136 6578 4478", "picture front 137 137 6577 4477"};
    QTest::newRow("DVD without frame") << dvd << false << unsigned(NoFrames) << QStringList{"picture front 137 137 6577 4477"};
    QTest::newRow("DVD without picture") << dvd << false << unsigned(NoFront) << QStringList{"outline/filled 136 136 6578 4478"};
    QTest::newRow("DVD test print") << dvd << true << 0u << QStringList{"outline/filled 136 136 6578 4478"};
    QTest::newRow("VHS with frame")
        << vhs << false << 0u << QStringList{"outline/filled 136 136 6390 4643", "picture front 137 137 6389 4642"};
    QTest::newRow("VHS test print") << vhs << true << 0u << QStringList{"outline/filled 136 136 6390 4643"};
}

void tst_CoverPrint::pages()
{
    QFETCH(int, page);
    QFETCH(bool, test);
    QFETCH(unsigned, changes);
    QFETCH(QStringList, calls);
    RecordingCanvas canvas(k600);
    const PrintInput in = input(changes);
    renderCoverPage(CoverPage(page), test, in, canvas);
    QCOMPARE(describe(canvas), calls);
    // The expected count is the number of lines with the word "picture", so coverPictureCount()
    // has to follow the same conditions as the rendering: none in a test print, and empty slots
    // left out.
    QCOMPARE(coverPictureCount(CoverPage(page), test, in), int(calls.filter("picture").size()));
}

void tst_CoverPrint::titlesAndOrientation()
{
    QCOMPARE(coverJobTitle(CoverPage::FrontBack, false), QString("Ausdruck Vorder-Rückseite von Etuidruck"));
    QCOMPARE(coverJobTitle(CoverPage::Double, true), QString("Testausdruck Doppelseite von Etuidruck"));
    QCOMPARE(coverJobTitle(CoverPage::CdLabels, false), QString("Ausdruck CD Labels von Etuidruck"));
    QCOMPARE(coverJobTitle(CoverPage::Dvd, true), QString("Testausdruck DVD von Etuidruck"));
    QCOMPARE(coverJobTitle(CoverPage::Vhs, false), QString("Ausdruck VHS von Etuidruck"));
    // The upright pages carry two labels one below the other; the landscape ones carry a single
    // cover between 241 and 273 mm wide.
    QCOMPARE(coverOrientation(CoverPage::FrontBack), QPageLayout::Portrait);
    QCOMPARE(coverOrientation(CoverPage::CdLabels), QPageLayout::Portrait);
    QCOMPARE(coverOrientation(CoverPage::Double), QPageLayout::Landscape);
    QCOMPARE(coverOrientation(CoverPage::Dvd), QPageLayout::Landscape);
    QCOMPARE(coverOrientation(CoverPage::Vhs), QPageLayout::Landscape);
}

// On a real raster the outline covers exactly the edge pixels of its rectangle, fold lines
// leave out their end pixel, and a picture fills its rectangle to the pixel, shifted by
// the printable area's offset from the paper's edge.
void tst_CoverPrint::painterCoversThePixelsOfTheRule()
{
    const DeviceFigures figures{254, 254, 7, 3};   // 100 pixels per cm: 1 mm = 10 px
    QImage page(900, 1400, QImage::Format_RGB32);
    page.fill(Qt::white);
    PrintInput in = input(NoFront);
    // One plain colour, so that stretching 3 by 2 pixels to 300 by 400 can't mix new shades into
    // the pixels checked below.
    QImage blue(3, 2, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    in.back = {};
    in.back.image = blue;
    // 10 mm is 100 pixels; less the offset of 7 the left edge is 93, and the canvas moves it back
    // to 100 on the paper. The y offset is 3, so mixing up the axes would show.
    in.backLeft = 10_mm, in.backTop = 20_mm, in.backWidth = 30_mm, in.backHeight = 40_mm;
    in.backFold = 5_mm;
    {
        // The block ends the painting before any pixel is read, and destroys the canvas before the
        // painter it points to.
        QPainter p(&page);
        PainterCanvas canvas(&p, figures);
        renderCoverPage(CoverPage::FrontBack, false, in, canvas);
    }
    // The back lies at x 100..399, y 200..599 on the paper.
    auto px = [&](int x, int y) { return page.pixel(x, y) & 0xFFFFFF; };
    // 201 and 598 are the first and last rows inside the outline, so the sides are checked right
    // up to the corners.
    for (int y : {201, 400, 598}) {
        QCOMPARE(px(100, y), 0u);
        QCOMPARE(px(399, y), 0u);
        QCOMPARE(px(99, y), 0xFFFFFFu);
        QCOMPARE(px(400, y), 0xFFFFFFu);
        QCOMPARE(px(101, y), 0x0000FFu);
        QCOMPARE(px(398, y), 0x0000FFu);
    }
    for (int x : {100, 250, 399}) {
        QCOMPARE(px(x, 200), 0u);
        QCOMPARE(px(x, 599), 0u);
        QCOMPARE(px(x, 199), 0xFFFFFFu);
        QCOMPARE(px(x, 600), 0xFFFFFFu);
    }
    QCOMPARE(px(250, 201), 0x0000FFu);
    QCOMPARE(px(250, 598), 0x0000FFu);
    // Folds 50 px in from each side, one pixel beyond the outline at the top and bottom.
    for (int x : {149, 351}) {
        // The folds lie at 100 + 50 - 1 = 149 and 400 - 50 + 1 = 351. Each line runs from 199 to
        // 601 without its end pixel, hence black at 600 and white at 601.
        QCOMPARE(px(x, 199), 0u);
        QCOMPARE(px(x, 600), 0u);
        QCOMPARE(px(x, 198), 0xFFFFFFu);
        QCOMPARE(px(x, 601), 0xFFFFFFu);
        QCOMPARE(px(x, 400), 0u);
    }
    QCOMPARE(px(150, 400), 0x0000FFu);
}

void tst_CoverPrint::labelFarLargerThanThePaper()
{
    // A VHS cover stored a million metres high: what lies on the paper is printed, at the
    // cost of the paper, not of the label.
    const DeviceFigures figures{254, 254, 0, 0};   // 1 mm = 10 px
    QImage page(300, 400, QImage::Format_RGB32);
    page.fill(Qt::white);
    PrintInput in = input(NoBack);
    // The label covers x 50 to 249, so the pixel read at 260 must stay white. Its height would be
    // 10,000,000,000 pixels, more than a 32-bit int holds, so this case depends on the limit that
    // conversion() checks.
    in.vhsLeft = 5_mm, in.vhsTop = 5_mm, in.vhsWidth = 20_mm, in.vhsHeight = Millimetre(1000000000);
    {
        QPainter p(&page);
        PainterCanvas onPage(&p, figures);
        renderCoverPage(CoverPage::Vhs, false, in, onPage);
        // Read inside the block, because the canvas and its error list end with it.
        QVERIFY2(onPage.pictureErrors().isEmpty(), qPrintable(onPage.pictureErrors().join(", ")));
    }
    QCOMPARE(page.pixel(150, 300) & 0xFFFFFF, 0xFF0000u);
    QCOMPARE(page.pixel(50, 50) & 0xFFFFFF, 0u);       // the frame's corner
    QCOMPARE(page.pixel(260, 300) & 0xFFFFFF, 0xFFFFFFu);
}

// The slot keeps a small copy for the screen; the printer gets the file's own pixels,
// stretched to the label without keeping the proportions, transparency on white.
void tst_CoverPrint::picturesPrintAtFullQuality()
{
    // Has to live until the end of the test: the directory is deleted with this object, and the
    // file in it is read again further down.
    QTemporaryDir dir;
    QImage source(3000, 1000, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    // One black column on a transparent ground is the finest detail the file can hold. It would be
    // blurred if the reduced screen copy were enlarged for the printer.
    for (int y = 0; y < 1000; ++y)
        source.setPixel(1500, y, qRgb(0, 0, 0));
    const QString path = dir.filePath("line.png");
    QVERIFY(source.save(path));
    PictureError error = PictureError::None;
    CoverPicture p;
    // The path of p stays empty, so the slot alone has to lead to the full-size pixels.
    p.slot = SlotPicture::fromFile(path, &error);
    QVERIFY(!p.slot.isNull());
    QVERIFY(p.slot.screenImage().width() < 3000);

    const QImage same = stretchedPicture(p, QSize(3000, 1000));
    QCOMPARE(same.size(), QSize(3000, 1000));
    QCOMPARE(same.format(), QImage::Format_RGB32);
    QCOMPARE(same.pixel(1500, 500) & 0xFFFFFF, 0u);        // the one-pixel line is still sharp
    QCOMPARE(same.pixel(1499, 500) & 0xFFFFFF, 0xFFFFFFu);  // transparent printed as white

    // The width is halved while the height grows by half. Source columns 1500 and 1501, black and
    // white, fall on column 750; their average is about 127, below the limit of 160.
    const QImage stretched = stretchedPicture(p, QSize(1500, 1500));
    QCOMPARE(stretched.size(), QSize(1500, 1500));
    QVERIFY(qGray(stretched.pixel(750, 750)) < 160);

    // Without a slot: the file read afresh, or the image itself.
    CoverPicture file;
    file.path = path;
    QCOMPARE(stretchedPicture(file, QSize(300, 100)).size(), QSize(300, 100));
    CoverPicture none;
    // With no slot, path or image the result is a null image, not a blank one of the wanted size.
    QVERIFY(stretchedPicture(none, QSize(10, 10)).isNull());
}

// Painting on a QImage works without a GUI application object, which this main function does not
// create; a QPixmap in these tests would need one.
QTEST_GUILESS_MAIN(tst_CoverPrint)
#include "tst_coverprint.moc"
