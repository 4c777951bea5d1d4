// Encapsulated PostScript: the embedded previews (EPSI, TIFF in a DOS EPS) and rendering
// through a Ghostscript child process.
#include <functional>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/picture/codec.h"
#include "platform/picture/codec_eps.h"

using namespace lum;
using namespace lum::pic;

Q_DECLARE_METATYPE(lum::PictureError)

namespace {

void put8(QByteArray &b, int v) { b.append(char(v & 0xff)); }
void put16le(QByteArray &b, int v) { put8(b, v); put8(b, v >> 8); }
void put32le(QByteArray &b, qint64 v) { put16le(b, int(v)); put16le(b, int(v >> 16)); }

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

bool sameRgb(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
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
    void dosEpsWithTiff();
    void ghostscriptRender_data();
    void ghostscriptRender();
    void ghostscriptSafeMode();
    void ghostscriptLimits();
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
    QVERIFY(sameRgb(r.image, plain.image));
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
