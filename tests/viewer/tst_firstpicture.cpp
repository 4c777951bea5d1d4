#include <mutex>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include "platform/screen.h"
#include "viewer/filelist.h"
#include "viewer/firstpicture.h"
#include "viewer/fit.h"
#include "viewer/lmGlobal.h"
#include "viewer/lmMain.h"

using namespace lum;

namespace {

const QRgb kMarker = qRgb(0, 200, 90);

// A reader that paints every picture in one colour, so that a picture that went through it
// can be told on screen, and notes each call. With a gate it holds each call until released.
struct FakeReader {
    std::mutex mutex;
    QList<QPair<QString, QSize>> calls;
    QSemaphore started;
    QSemaphore *gate = nullptr;

    FirstPicture::Reader reader()
    {
        return [this](const QString &path, QSize area, const std::atomic<bool> &) {
            {
                std::lock_guard lock(mutex);
                calls.append({QFileInfo(path).fileName(), area});
            }
            started.release();
            if (gate)
                gate->acquire();
            PictureResult r;
            r.originalSize = QImageReader(path).size();
            r.format = PictureFormat::Jpeg;
            r.image = QImage(fittedSize(r.originalSize, area), QImage::Format_RGB32);
            r.image.fill(kMarker);
            return r;
        };
    }
    QList<QPair<QString, QSize>> log()
    {
        std::lock_guard lock(mutex);
        return calls;
    }
};

struct Disc {
    QTemporaryDir dir;

    QString path(const QString &rel) const { return dir.path() + QLatin1Char('/') + rel; }
    QString folder() const { return path(QStringLiteral("Bilder/")); }

    void make(const QByteArray &mask = "*.jpg", bool withSeries = true)
    {
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath("Bilder"));
        for (const char *name : {"b.jpg", "a.jpg", "c.png"}) {
            QImage img(QSize(1600, 1200), QImage::Format_RGB32);
            img.fill(Qt::darkRed);
            QVERIFY(img.save(path(QStringLiteral("Bilder/") + QLatin1String(name))));
        }
        QByteArray dat = "[General]\r\nLabel=Probe\r\n\r\n[Information]\r\nShow=no\r\n";
        if (withSeries)
            dat += "\r\n[Images1]\r\nPath=Bilder\r\nAlias=Probe\r\nMask=" + mask + "\r\n";
        QFile f(path(QStringLiteral("Lumerando.dat")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(dat);
    }
};

} // namespace

class tst_FirstPicture : public QObject {
    Q_OBJECT
private slots:
    void mainWindowTakesListAndPicture();
    void nextPictureWaitsForFirstPaint();
    void decodesForTheConfirmedArea_data();
    void decodesForTheConfirmedArea();
    void handsOutOnlyWhatMatches_data();
    void handsOutOnlyWhatMatches();
    void listsFromTheStartsReading();
    void startWaitsOnlyBoundedForThePicture();
    void guessGivenLaterStartsTheDecode();
};

void tst_FirstPicture::mainWindowTakesListAndPicture()
{
    Disc disc;
    disc.make();
    ViewerConfig config;
    QVERIFY(loadViewerConfig(config, disc.dir.path(), QSize(1024, 768), 96.0));
    FakeReader fake;
    const QSize area = TfrmMain::startPictureArea(screenSize(), 1.0);
    FirstPicture first(disc.dir.path(), area, fake.reader());
    first.setArea(area);

    TfrmMain w(config, nullptr, &first);
    QVERIFY(QTest::qWaitFor([&w] { return !w.pictureLoading(); }, 10000));
    QCOMPARE(w.fileList(), buildFileList(disc.folder(), QStringLiteral("*.jpg")));
    QVERIFY(!w.shownImage().isNull());
    QCOMPARE(w.shownImage().pixel(0, 0), kMarker);
    QCOMPARE(fake.log(), (QList<QPair<QString, QSize>>{{QStringLiteral("a.jpg"), area}}));
    // The area the start computes is the one the window asks for.
    QCOMPARE(area, deviceArea(w.pictureAreaRect().size(), w.devicePixelRatioF()));
    // Everything else as without the early start.
    QCOMPARE(w.lblDateiname->text(), QStringLiteral("Dateiname: a.jpg"));
    QCOMPARE(w.lblGroesse->text(), QStringLiteral("Originalgröße: 1600 x 1200 Pixel"));
    QCOMPARE(w.history().count(), 1);
}

// The start shows its window with the first picture when that is decoded within a short
// wait; the picture is then there before the window's first paint.
void tst_FirstPicture::startWaitsOnlyBoundedForThePicture()
{
    Disc disc;
    disc.make();
    ViewerConfig config;
    QVERIFY(loadViewerConfig(config, disc.dir.path(), QSize(1024, 768), 96.0));
    FakeReader fake;
    QSemaphore gate;
    fake.gate = &gate;
    const QSize area = TfrmMain::startPictureArea(screenSize(), 1.0);
    FirstPicture first(disc.dir.path(), area, fake.reader());
    first.setArea(area);
    TfrmMain w(config, nullptr, &first);
    QVERIFY(fake.started.tryAcquire(1, 5000));
    QVERIFY(w.firstPicturePending());
    QVERIFY(!first.waitUntilDone(std::chrono::milliseconds(30)));
    gate.release();
    QVERIFY(first.waitUntilDone(std::chrono::milliseconds(5000)));
    QCoreApplication::sendPostedEvents(&w, QEvent::MetaCall);
    QVERIFY(!w.pictureLoading());
    QCOMPARE(w.shownImage().pixel(0, 0), kMarker);
}

// The worker lists the series while the start still asks for the screen; it decodes once
// the guess is there, for the guessed area.
void tst_FirstPicture::guessGivenLaterStartsTheDecode()
{
    Disc disc;
    disc.make();
    FakeReader fake;
    FirstPicture first(disc.dir.path(), readConfigWhenAsked(disc.dir.path()), std::nullopt, fake.reader());
    QVERIFY(first.takeFileList(disc.folder(), QStringLiteral("*.jpg"), QLocale::system()).has_value());
    QVERIFY(!fake.started.tryAcquire(1, 100));
    const QSize guess(800, 500);
    first.setAreaGuess(guess);
    QVERIFY(fake.started.tryAcquire(1, 5000));
    QCOMPARE(fake.log(), (QList<QPair<QString, QSize>>{{QStringLiteral("a.jpg"), guess}}));
}

void tst_FirstPicture::nextPictureWaitsForFirstPaint()
{
    Disc disc;
    disc.make();
    ViewerConfig config;
    QVERIFY(loadViewerConfig(config, disc.dir.path(), QSize(1024, 768), 96.0));
    FakeReader fake;
    FirstPicture first(disc.dir.path(), QSize(), fake.reader());
    TfrmMain w(config, nullptr, &first);
    const QSize area = deviceArea(w.pictureAreaRect().size(), w.devicePixelRatioF());
    const QString next = w.fileList().at(1);
    QVERIFY(QTest::qWaitFor([&w] { return !w.pictureLoading(); }, 10000));
    QVERIFY(w.pictureLoader().waitForPrepared(5000));
    QVERIFY(!w.pictureLoader().prepared(next, area));

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(w.pictureLoader().prepared(next, area), 5000);
}

void tst_FirstPicture::decodesForTheConfirmedArea_data()
{
    QTest::addColumn<QByteArray>("mask");
    QTest::addColumn<QSize>("guess");
    QTest::addColumn<bool>("beforeArea");       // the reader starts before setArea
    QTest::addColumn<QStringList>("expected");  // areas the reader is called with, in order

    QTest::newRow("JPEG, right guess") << QByteArray("*.jpg") << QSize(800, 500) << true << QStringList{"800x500"};
    QTest::newRow("JPEG, wrong guess decoded again") << QByteArray("*.jpg") << QSize(640, 400) << true
                                                     << QStringList{"640x400", "800x500"};
    QTest::newRow("JPEG, no guess") << QByteArray("*.jpg") << QSize() << false << QStringList{"800x500"};
    // Other readers may need the application object: no decode before the area is confirmed.
    QTest::newRow("PNG ignores the guess") << QByteArray("*.png") << QSize(640, 400) << false
                                           << QStringList{"800x500"};
}

void tst_FirstPicture::decodesForTheConfirmedArea()
{
    QFETCH(QByteArray, mask);
    QFETCH(QSize, guess);
    QFETCH(bool, beforeArea);
    QFETCH(QStringList, expected);
    const QSize area(800, 500);

    Disc disc;
    disc.make(mask);
    FakeReader fake;
    QSemaphore gate;
    fake.gate = &gate;
    FirstPicture first(disc.dir.path(), guess, fake.reader());
    // Goes first when the test ends early, so that the worker is not left waiting.
    const auto openGate = qScopeGuard([&] { gate.release(100); });
    if (beforeArea) {
        QVERIFY(fake.started.tryAcquire(1, 5000));
        gate.release();
    } else {
        QVERIFY(!fake.started.tryAcquire(1, 200));
    }
    first.setArea(area);
    gate.release(2);

    const QString path = buildFileList(disc.folder(), QString::fromLatin1(mask)).value(0);
    const std::optional<PictureResult> r = first.takePicture(path, area);
    QVERIFY(r.has_value());
    QCOMPARE(r->image.size(), fittedSize(QSize(1600, 1200), area));
    QStringList areas;
    for (const auto &call : fake.log())
        areas << QStringLiteral("%1x%2").arg(call.second.width()).arg(call.second.height());
    QCOMPARE(areas, expected);
}

void tst_FirstPicture::handsOutOnlyWhatMatches_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("list of another folder") << "otherFolder";
    QTest::newRow("list with another mask") << "otherMask";
    QTest::newRow("list under another locale") << "otherLocale";
    QTest::newRow("list asked for twice") << "listTwice";
    QTest::newRow("picture of another file") << "otherFile";
    QTest::newRow("picture for another area") << "otherArea";
    QTest::newRow("picture changed on disk") << "touched";
    QTest::newRow("picture asked for twice") << "pictureTwice";
    QTest::newRow("no picture series") << "noSeries";
}

void tst_FirstPicture::handsOutOnlyWhatMatches()
{
    QFETCH(QString, what);
    const QSize area(800, 500);
    Disc disc;
    disc.make("*.jpg", what != "noSeries");
    FakeReader fake;
    FirstPicture first(disc.dir.path(), area, fake.reader());
    first.setArea(area);
    const QString folder = disc.folder();
    const QString a = disc.path(QStringLiteral("Bilder/a.jpg"));
    const QLocale system = QLocale::system();

    if (what == "noSeries") {
        QVERIFY(!first.takeFileList(folder, QStringLiteral("*.jpg"), system));
        QVERIFY(!first.takePicture(a, area));
        QVERIFY(fake.log().isEmpty());
        return;
    }
    if (what.startsWith("other") && what != "otherFile" && what != "otherArea") {
        const QString f = what == "otherFolder" ? disc.path(QStringLiteral("Andere/")) : folder;
        const QString m = what == "otherMask" ? QStringLiteral("*.JPG") : QStringLiteral("*.jpg");
        QLocale l = system;
        if (what == "otherLocale")
            l = system.language() == QLocale::Turkish ? QLocale(QLocale::Dutch) : QLocale(QLocale::Turkish);
        QVERIFY(!first.takeFileList(f, m, l));
        return;
    }
    if (what == "listTwice") {
        QVERIFY(first.takeFileList(folder, QStringLiteral("*.jpg"), system));
        QVERIFY(!first.takeFileList(folder, QStringLiteral("*.jpg"), system));
        return;
    }
    if (what == "otherFile") {
        QVERIFY(!first.takePicture(disc.path(QStringLiteral("Bilder/b.jpg")), area));
        return;
    }
    if (what == "otherArea") {
        QVERIFY(!first.takePicture(a, QSize(801, 500)));
        return;
    }
    QVERIFY(fake.started.tryAcquire(1, 5000));
    if (what == "touched") {
        QFile f(a);
        QVERIFY(f.open(QIODevice::Append));
        f.write("x");
        f.close();
        QVERIFY(!first.takePicture(a, area));
        return;
    }
    QVERIFY(first.takePicture(a, area));  // pictureTwice
    QVERIFY(!first.takePicture(a, area));
}

// The start reads Lumerando.dat once and hands it over: the worker does not read it again.
void tst_FirstPicture::listsFromTheStartsReading()
{
    Disc disc;
    disc.make();
    std::promise<ProjectFileRead> read;
    read.set_value(readProjectFile(disc.path(QStringLiteral("Lumerando.dat"))));
    QVERIFY(QFile::remove(disc.path(QStringLiteral("Lumerando.dat"))));
    FakeReader fake;
    FirstPicture first(disc.dir.path(), read.get_future().share(), QSize(800, 500), fake.reader());
    const std::optional<QStringList> list = first.takeFileList(disc.folder(), QStringLiteral("*.jpg"), QLocale::system());
    QVERIFY(list.has_value());
    QCOMPARE(*list, buildFileList(disc.folder(), QStringLiteral("*.jpg")));
}

QTEST_MAIN(tst_FirstPicture)
#include "tst_firstpicture.moc"
