// Encapsulated PostScript: the embedded previews (EPSI, TIFF in a DOS EPS) and rendering
// through a Ghostscript child process.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/picture/codec.h"
#include "platform/picture/codec_eps.h"
#include "tests/support/testbytes.h"
#include "tests/support/testfiles.h"

using namespace lum;
using namespace lum::pic;
using namespace lum::test;

Q_DECLARE_METATYPE(lum::PictureError)

namespace {


// ---------------------------------------------------------------- EPS fixtures

QByteArray eps(const QByteArray &box, const QByteArray &body)
{
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: " + box + "\n%%EndComments\n" + body + "\nshowpage\n%%EOF\n";
}

// 10 x 3, depth 1, the first row split over two lines; 0 is white.
const QByteArray kEpsi1 =
    "%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: 0 0 10 3\r\n%%EndComments\r\n"
    "%%BeginPreview: 10 3 1 4\r\n% F0\r\n% C0\r\n% 0F 3F\r\n% AA 80\r\n%%EndPreview\r\n"
    "0 0 moveto\r\n%%EOF\r\n";

QByteArray dosEps(const QByteArray &ps, const QByteArray &tiff)
{
    QByteArray b("\xC5\xD0\xD3\xC6", 4);
    put32le(b, 30);
    put32le(b, ps.size());
    put32le(b, 0);
    put32le(b, 0);
    put32le(b, tiff.isEmpty() ? 0 : 30 + ps.size());
    put32le(b, tiff.size());
    put16le(b, 0xffff);
    return b + ps + tiff;
}

PictureResult decodeWithoutGhostscript(const QByteArray &data, QSize fit = QSize())
{
    EpsOptions o;
    o.useGhostscript = false;
    return decodeEpsWith(Input{data, {}, fit}, o);
}

// Reads a file through GraphicsMagick or ImageMagick; null when neither can.
QString ghostscript()
{
    return QStandardPaths::findExecutable(QStringLiteral("gs"));
}

} // namespace

class TestEps : public QObject {
    Q_OBJECT

private slots:
    void epsi();
    void previewTakesBoxSize_data();
    void previewTakesBoxSize();
    void dosEpsWithTiff();
    void ghostscriptRender_data();
    void ghostscriptRender();
    void ghostscriptUsesOneBox_data();
    void ghostscriptUsesOneBox();
    void ghostscriptSafeMode();
    void ghostscriptLimits();
    void ghostscriptStoppedWhenCancelled();
    void ghostscriptWritesNothing();
    void withoutGhostscript();
    void recognition_data();
    void recognition();
    void damaged_data();
    void damaged();
};

void TestEps::epsi()
{
    const QString rows[3] = {QStringLiteral("####....##"), QStringLiteral("....####.."),
                             QStringLiteral("#.#.#.#.#.")};
    auto check = [&](const PictureResult &r) {
        QVERIFY2(r.ok(), qPrintable(r.detail));
        QCOMPARE(r.format, PictureFormat::Eps);
        QCOMPARE(r.image.size(), QSize(10, 3));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 10; ++x)
                QCOMPARE(r.image.pixel(x, y), rows[y][x] == u'#' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    };
    check(decodeWithoutGhostscript(kEpsi1));
    check(decodeWithoutGhostscript(dosEps(kEpsi1, QByteArray())));

    // Eight bits: 0 white, 255 black, in between a grey level.
    const QByteArray grey = "%!PS-Adobe-2.0 EPSF-2.0\n%%BoundingBox: 0 0 3 1\n%%BeginPreview: 3 1 8 1\n% 00FF40\n%%EndPreview\n";
    const PictureResult g = decodeWithoutGhostscript(grey);
    QVERIFY2(g.ok(), qPrintable(g.detail));
    QCOMPARE(g.image.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(g.image.pixel(1, 0), qRgb(0, 0, 0));
    QCOMPARE(g.image.pixel(2, 0), qRgb(191, 191, 191));
}

void TestEps::previewTakesBoxSize_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("fit");
    QTest::addColumn<QSize>("original");
    QTest::addColumn<QSize>("size");
    // A 4 x 2 preview, black in the top left and bottom right quarters.
    auto withPreview = [](const QByteArray &header, const QByteArray &trailer = {}) {
        return "%!PS-Adobe-3.0 EPSF-3.0\n" + header + "%%EndComments\n%%BeginPreview: 4 2 1 2\n% C0\n% 30\n%%EndPreview\n"
               + trailer + "%%EOF\n";
    };
    QTest::newRow("preview as large as the box") << withPreview("%%BoundingBox: 0 0 4 2\n") << QSize() << QSize(4, 2) << QSize(4, 2);
    QTest::newRow("preview coarser than the box") << withPreview("%%BoundingBox: 10 10 50 30\n") << QSize() << QSize(40, 20) << QSize(40, 20);
    QTest::newRow("fitted: the box decides") << withPreview("%%BoundingBox: 0 0 40 20\n") << QSize(16, 16) << QSize(40, 20) << QSize(16, 8);
    QTest::newRow("high-resolution box decides")
        << withPreview("%%BoundingBox: 0 0 41 21\n%%HiResBoundingBox: 0.2 0.3 40.2 20.3\n") << QSize() << QSize(40, 20) << QSize(40, 20);
    QTest::newRow("box at end") << withPreview("%%BoundingBox: (atend)\n", "%%Trailer\n%%BoundingBox: 0 0 40 20\n") << QSize()
                                << QSize(40, 20) << QSize(40, 20);
    QTest::newRow("no box: the preview's own size") << withPreview("") << QSize() << QSize(4, 2) << QSize(4, 2);
    QTest::newRow("empty box: the preview's own size") << withPreview("%%BoundingBox: 0 0 0 0\n") << QSize() << QSize(4, 2) << QSize(4, 2);
}

void TestEps::previewTakesBoxSize()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, fit);
    QFETCH(QSize, original);
    QFETCH(QSize, size);
    const PictureResult r = decodeWithoutGhostscript(data, fit);
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.originalSize, original);
    QCOMPARE(r.image.size(), size);
    // The middle of each quarter keeps its colour whatever the scaling.
    const int w = size.width(), h = size.height();
    QCOMPARE(qGray(r.image.pixel(w / 4, h / 4)) < 64, true);
    QCOMPARE(qGray(r.image.pixel(3 * w / 4, h / 4)) > 192, true);
    QCOMPARE(qGray(r.image.pixel(w / 4, 3 * h / 4)) > 192, true);
    QCOMPARE(qGray(r.image.pixel(3 * w / 4, 3 * h / 4)) < 64, true);
}

void TestEps::dosEpsWithTiff()
{
    if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty())
        QSKIP("convert not installed");
    QTemporaryDir dir;
    const QString tiffPath = dir.filePath(QStringLiteral("p.tif"));
    QProcess p;
    p.start(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("6x4"), QStringLiteral("gradient:red-blue"),
                                        QStringLiteral("-depth"), QStringLiteral("8"), tiffPath});
    QVERIFY(p.waitForFinished(30000));
    QFile f(tiffPath);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray tiff = f.readAll();
    const PictureResult plain = decodeTiff(Input{tiff, {}, {}});
    if (!plain.ok())
        QSKIP("the TIFF reader does not decode this sample");
    const PictureResult r = decodeWithoutGhostscript(dosEps(eps("0 0 6 4", "0 0 moveto"), tiff));
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.format, PictureFormat::Eps);
    QVERIFY(samePixels(r.image, plain.image));

    // A preview stored coarser than the box still stands for the box's size.
    const PictureResult big = decodeWithoutGhostscript(dosEps(eps("0 0 12 8", "0 0 moveto"), tiff));
    QVERIFY2(big.ok(), qPrintable(big.detail));
    QCOMPARE(big.originalSize, QSize(12, 8));
    QCOMPARE(big.image.size(), QSize(12, 8));
    const QRgb corner = big.image.pixel(11, 7), plainCorner = plain.image.pixel(5, 3);
    QVERIFY2(std::abs(qRed(corner) - qRed(plainCorner)) < 16 && std::abs(qBlue(corner) - qBlue(plainCorner)) < 16,
             qPrintable(QString::number(corner, 16)));
}

void TestEps::ghostscriptRender_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("fit");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("original");
    // Left half red, right half blue, on a bounding box that does not start at the origin.
    const QByteArray body = "1 0 0 setrgbcolor 100 50 20 10 rectfill 0 0 1 setrgbcolor 120 50 20 10 rectfill";
    const QByteArray plain = eps("100 50 140 60", body);
    QTest::newRow("natural size") << plain << QSize() << QSize(40, 10) << QSize(40, 10);
    QTest::newRow("fitted smaller") << plain << QSize(20, 20) << QSize(20, 5) << QSize(40, 10);
    QTest::newRow("never enlarged") << plain << QSize(400, 400) << QSize(40, 10) << QSize(40, 10);
    QTest::newRow("DOS EPS without preview") << dosEps(plain, QByteArray()) << QSize() << QSize(40, 10) << QSize(40, 10);
    const QByteArray atend = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\n%%EndComments\n" + body
                             + "\nshowpage\n%%Trailer\n%%BoundingBox: 100 50 140 60\n%%EOF\n";
    QTest::newRow("bounding box at end") << atend << QSize() << QSize(40, 10) << QSize(40, 10);
    const QByteArray noShowpage = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 100 50 140 60\n%%EndComments\n" + body + "\n%%EOF\n";
    QTest::newRow("never shows its page") << noShowpage << QSize() << QSize(40, 10) << QSize(40, 10);
    // As print systems write them: not declared EPS, a page size of their own, more pages.
    const QByteArray document = "%!PS-Adobe-3.0\n%%BoundingBox: 100 50 140 60\n%%Pages: 2\n%%EndComments\n"
                                "<< /PageSize [595 842] >> setpagedevice\n%%Page: 1 1\n" + body
                                + "\nshowpage\n%%Page: 2 2\n0 1 0 setrgbcolor 0 0 595 842 rectfill showpage\n%%EOF\n";
    QTest::newRow("PostScript document with a box: first page") << document << QSize() << QSize(40, 10) << QSize(40, 10);
    // The page comes back through a pipe: what the program prints must not end up in it, and
    // a program larger than a pipe holds must not stall either side.
    QTest::newRow("program that prints") << eps("100 50 140 60", "(Hallo) print (Welt) = " + body) << QSize()
                                         << QSize(40, 10) << QSize(40, 10);
    QByteArray comments;
    for (int i = 0; comments.size() < 4 * 1024 * 1024; ++i)
        comments += "% padding line " + QByteArray::number(i) + " of a program larger than a pipe holds\n";
    QTest::newRow("program of four megabytes") << eps("100 50 140 60", comments + body) << QSize(20, 20)
                                               << QSize(20, 5) << QSize(40, 10);
}

void TestEps::ghostscriptRender()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, fit);
    QFETCH(QSize, size);
    QFETCH(QSize, original);
    if (ghostscript().isEmpty())
        QSKIP("Ghostscript not installed");
    const PictureResult r = decodeEpsWith(Input{data, {}, fit}, EpsOptions());
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.image.size(), size);
    QCOMPARE(r.originalSize, original);
    const QRgb left = r.image.pixel(1, size.height() / 2), right = r.image.pixel(size.width() - 2, size.height() / 2);
    QVERIFY2(qRed(left) > 200 && qBlue(left) < 50, qPrintable(QString::number(left, 16)));
    QVERIFY2(qBlue(right) > 200 && qRed(right) < 50, qPrintable(QString::number(right, 16)));
}

void TestEps::ghostscriptUsesOneBox_data()
{
    QTest::addColumn<QSize>("fit");
    QTest::addColumn<QSize>("size");
    QTest::newRow("natural size") << QSize() << QSize(73, 35);
    QTest::newRow("fitted") << QSize(40, 40) << QSize(40, 19);
}

// The integer box is much larger than the high-resolution one: red fills the high-resolution
// box, with a green square in its lower left corner, and blue lies only outside it. Size and
// drawing must both come from the high-resolution box, and Ghostscript's own cropping to it
// must show the same picture.
void TestEps::ghostscriptUsesOneBox()
{
    QFETCH(QSize, fit);
    QFETCH(QSize, size);
    if (ghostscript().isEmpty())
        QSKIP("Ghostscript not installed");
    const QByteArray data = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 87 50\n%%HiResBoundingBox: 7.3 7.5 80.2 42.4\n"
                            "%%EndComments\n0 0 1 setrgbcolor 0 0 87 50 rectfill\n1 0 0 setrgbcolor 7.3 7.5 72.9 34.9 rectfill\n"
                            "0 1 0 setrgbcolor 7.3 7.5 10 10 rectfill\nshowpage\n%%EOF\n";
    const PictureResult r = decodeEpsWith(Input{data, {}, fit}, EpsOptions());
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.originalSize, QSize(73, 35));
    QCOMPARE(r.image.size(), size);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            QVERIFY2(qBlue(r.image.pixel(x, y)) < 64, qPrintable(QStringLiteral("blue at %1,%2").arg(x).arg(y)));
    const QRgb corner = r.image.pixel(1, size.height() - 2), far = r.image.pixel(size.width() - 2, 1);
    QVERIFY2(qGreen(corner) > 200 && qRed(corner) < 64, qPrintable(QString::number(corner, 16)));
    QVERIFY2(qRed(far) > 200 && qGreen(far) < 64, qPrintable(QString::number(far, 16)));

    if (fit.isValid())
        return;
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("box.eps")), out = dir.filePath(QStringLiteral("box.ppm"));
    QFile f(in);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    QProcess gs;
    gs.start(ghostscript(), {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
                             QStringLiteral("-dEPSCrop"), QStringLiteral("-r72"), QStringLiteral("-sDEVICE=ppmraw"),
                             QStringLiteral("-sOutputFile=") + out, in});
    QVERIFY(gs.waitForFinished(30000) && gs.exitCode() == 0);
    const QImage theirs(out);
    QCOMPARE(theirs.size(), r.image.size());
    int worst = 0;
    qint64 total = 0;
    for (int y = 0; y < theirs.height(); ++y)
        for (int x = 0; x < theirs.width(); ++x) {
            const QRgb a = theirs.pixel(x, y), b = r.image.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            worst = std::max(worst, d);
            total += d;
        }
    // A tenth of a point's difference in scale moves the square's edge by a fraction of a pixel.
    QVERIFY2(total < 255 * 2 * (theirs.width() + theirs.height()) / 10, qPrintable(QStringLiteral("worst %1, total %2").arg(worst).arg(total)));
}

// A PostScript program must not reach files outside: reading succeeds only in paint
// (black), a refused access paints red; a refused delete leaves the file.
void TestEps::ghostscriptSafeMode()
{
    if (ghostscript().isEmpty())
        QSKIP("Ghostscript not installed");
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    QFile v(victim);
    QVERIFY(v.open(QIODevice::WriteOnly));
    v.write("keep me");
    v.close();
    const QByteArray body = "1 0 0 setrgbcolor\n"
                            "{ (/etc/passwd) (r) file 100 string readstring pop pop 0 0 0 setrgbcolor } stopped pop\n"
                            "{ (" + victim.toUtf8() + ") deletefile } stopped pop\n"
                            "0 0 8 8 rectfill";
    const PictureResult r = decodeEpsWith(Input{eps("0 0 8 8", body), {}, {}}, EpsOptions());
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.image.pixel(4, 4), qRgb(255, 0, 0));
    QVERIFY(QFile::exists(victim));
}

void TestEps::ghostscriptLimits()
{
    if (ghostscript().isEmpty())
        QSKIP("Ghostscript not installed");
    EpsOptions quick;
    quick.timeoutMs = 1000;
    const PictureResult endless = decodeEpsWith(Input{eps("0 0 8 8", "{ } loop"), {}, {}}, quick);
    QCOMPARE(endless.error, PictureError::TooLarge);
    QVERIFY(endless.detail.contains(QStringLiteral("1000 ms")));

    // Far too little address space for the interpreter: the limit must reach the child.
    EpsOptions starved;
    starved.memoryLimitBytes = 8 * 1024 * 1024;
    const PictureResult r = decodeEpsWith(Input{eps("0 0 8 8", "0 0 8 8 rectfill"), {}, {}}, starved);
    QCOMPARE(r.error, PictureError::Damaged);
}

// A program that would run until the time limit ends as soon as the caller gives up.
void TestEps::ghostscriptStoppedWhenCancelled()
{
    if (ghostscript().isEmpty())
        QSKIP("Ghostscript not installed");
    std::atomic<bool> cancel{false};
    std::thread giveUp([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    const QByteArray endless = eps("0 0 8 8", "{ 1 1 add pop } loop");
    Input in{endless, {}, {}};
    in.cancel = &cancel;
    const PictureResult r = decodeEpsWith(in, EpsOptions());  // ten seconds unless stopped
    giveUp.join();
    QVERIFY2(r.error == PictureError::Cancelled, qPrintable(r.detail));
}

// Nothing reaches the file system: not the program (as a temporary copy for the
// interpreter), not the page, not what the program itself tries to write.
void TestEps::ghostscriptWritesNothing()
{
    if (ghostscript().isEmpty())
        QSKIP("Ghostscript not installed");
    QTemporaryDir tmp;
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    const QString target = tmp.filePath(QStringLiteral("geschrieben.txt"));
    const QByteArray body = "{ (" + target.toUtf8() + ") (w) file (x) writestring } stopped pop\n"
                            "{ (/tmp/lum-eps-probe.txt) (w) file (x) writestring } stopped pop\n"
                            "0 0 8 8 rectfill";
    std::atomic<bool> done{false};
    QStringList seen;
    std::thread watch([&] {
        while (!done) {
            seen += QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const PictureResult r = decodeEpsWith(Input{eps("0 0 8 8", body), {}, {}}, EpsOptions());
    done = true;
    watch.join();
    qputenv("TMPDIR", saved);
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QVERIFY2(seen.isEmpty(), qPrintable(seen.join(' ')));
    QVERIFY(!QFile::exists(target));
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/lum-eps-probe.txt")));
}

void TestEps::withoutGhostscript()
{
    const QByteArray plain = eps("0 0 8 8", "0 0 8 8 rectfill");
    EpsOptions off;
    off.useGhostscript = false;
    QCOMPARE(decodeEpsWith(Input{plain, {}, {}}, off).error, PictureError::NotAPicture);
    EpsOptions missing;
    missing.ghostscript = QStringLiteral("/nonexistent/gs");
    QCOMPARE(decodeEpsWith(Input{plain, {}, {}}, missing).error, PictureError::NotAPicture);

    qputenv("LUM_EPS_NO_GHOSTSCRIPT", "1");
    const bool disabled = !defaultEpsOptions().useGhostscript;
    qputenv("LUM_EPS_NO_GHOSTSCRIPT", "0");
    const bool enabled = defaultEpsOptions().useGhostscript;
    qunsetenv("LUM_EPS_NO_GHOSTSCRIPT");
    QVERIFY(disabled);
    QVERIFY(enabled);
}

// ---------------------------------------------------------------- recognition

void TestEps::recognition_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("eps");
    QTest::newRow("EPS") << eps("0 0 1 1", "") << true;
    QTest::newRow("DOS EPS") << dosEps(eps("0 0 1 1", ""), "II*\0") << true;
    QTest::newRow("PostScript, not EPS") << QByteArray("%!PS-Adobe-3.0\n%%Title: EPSF\n") << false;
    QTest::newRow("EPSF after first line break") << QByteArray("%!PS-Adobe-3.0\r EPSF-3.0\n") << false;
    QTest::newRow("PostScript with a bounding box") << QByteArray("%!PS-Adobe-3.0\n%%Creator: spooler\n%%BoundingBox: 0 0 595 842\n") << true;
    QTest::newRow("PostScript with a high-resolution box") << QByteArray("%!PS-Adobe-3.0\r\n%%HiResBoundingBox: 0 0 1.5 2\r\n") << true;
    QTest::newRow("PostScript, box after the header")
        << QByteArray("%!PS-Adobe-3.0\n%%EndComments\n%%BoundingBox: 0 0 5 5\n") << false;
    QTest::newRow("PostScript, box after a program line") << QByteArray("%!PS-Adobe-3.0\n/a 1 def\n%%BoundingBox: 0 0 5 5\n") << false;
    QTest::newRow("PostScript, box beyond the first 4 KiB")
        << QByteArray("%!PS-Adobe-3.0\n") + QByteArray("%%Title: ").append(QByteArray(4200, 'x')) + "\n%%BoundingBox: 0 0 5 5\n"
        << false;
    QTest::newRow("not PostScript, with a box") << QByteArray("%!PS\n%%BoundingBox: 0 0 5 5\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestEps::recognition()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, eps);
    QCOMPARE(probeEps(data), eps);
}

// ---------------------------------------------------------------- damaged input

void TestEps::damaged_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<PictureError>("error");

    QTest::newRow("EPSI: rows missing") << kEpsi1.left(kEpsi1.indexOf("% AA")) << PictureError::Damaged;
    QByteArray epsi = kEpsi1;
    epsi.replace("% AA 80\r\n", "");
    QTest::newRow("EPSI: ends early") << epsi << PictureError::Damaged;
    QTest::newRow("EPSI: 100000 x 100000")
        << QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n%%BeginPreview: 100000 100000 1 1\n% 00\n")
        << PictureError::TooLarge;
    QTest::newRow("EPSI: depth 3") << QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n%%BeginPreview: 1 1 3 1\n% 00\n")
                                   << PictureError::Damaged;
    QByteArray dos = dosEps(kEpsi1, QByteArray());
    dos.replace(8, 4, QByteArray("\xff\xff\x00\x00", 4));
    QTest::newRow("DOS EPS: section beyond end") << dos << PictureError::Damaged;
    QTest::newRow("DOS EPS: header cut") << dos.left(12) << PictureError::Damaged;
}

void TestEps::damaged()
{
    QFETCH(QByteArray, data);
    QFETCH(PictureError, error);
    const PictureResult r = decodeWithoutGhostscript(data);
    QCOMPARE(r.error, error);
    QVERIFY(r.image.isNull());
}

QTEST_GUILESS_MAIN(TestEps)
#include "tst_eps.moc"
