/*
 * Tests PictureLoader with a fake reader in place of real decoding, so that a test decides how
 * long a read takes and sees which paths were read or cancelled. A request either returns a
 * picture at once, if one was prepared or kept, or returns nothing and leads to a later delivered
 * signal, which QSignalSpy::wait catches by running the event loop. Gated tests wait until taken()
 * shows that a read has begun before they act on it. The reader points back at its FakeReader,
 * which therefore has to outlive any read still running.
 */
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "viewer/pictureloader.h"

using namespace lum;

namespace {

// Counts reads per path. Gated: a read of a path in gatedPaths (of every path when that is
// empty) waits until the gate is opened for it, or, when stoppable, until it is cancelled:
// as a slow disc or a looping PostScript program would.
struct FakeReader {
    // Guards the counters and lists, which the test and a running read both use. The gate settings
    // are written without it, so set them before a loader exists.
    std::mutex mutex;
    std::condition_variable opened;
    // Gated reads that may still pass; each one uses up a permit. Permits add up, so open() also
    // works before the read arrives.
    int permits = 0;
    QStringList reads;
    QStringList cancelledReads;
    QStringList gatedPaths;
    bool gated = false;
    bool stoppable = false;

    void open(int n = 1)
    {
        {
            std::lock_guard lock(mutex);
            permits += n;
        }
        opened.notify_all();
    }

    PictureLoader::Reader reader()
    {
        return [this](const QString &path, QSize size, const std::atomic<bool> &cancel) {
            std::unique_lock lock(mutex);
            // Noted before the gate, so taken() shows reads that have started, not just finished
            // ones.
            reads << path;
            if (gated && (gatedPaths.isEmpty() || gatedPaths.contains(path))) {
                // Setting the cancel flag does not notify the condition variable, so the wait
                // wakes every 5 ms to look at it. The wait also releases the mutex, which lets
                // taken() and open() get in meanwhile.
                while (permits == 0 && !(stoppable && cancel.load()))
                    opened.wait_for(lock, std::chrono::milliseconds(5));
                // A stoppable read can leave the loop by cancellation with no permit there; the
                // count must not drop below zero.
                if (permits > 0)
                    --permits;
            }
            PictureResult r;
            // Checked after the gate, so a read that got its permit still ends as cancelled if the
            // loader has moved on.
            if (cancel.load()) {
                cancelledReads << path;
                r.error = PictureError::Cancelled;
                return r;
            }
            // The image takes the requested size, which lets a test tell from the result what was
            // asked for.
            r.image = QImage(size, QImage::Format_RGB32);
            r.image.fill(Qt::red);
            r.originalSize = size * 2;
            return r;
        };
    }
    QStringList taken()
    {
        std::lock_guard lock(mutex);
        return reads;
    }
    QStringList cancelled()
    {
        std::lock_guard lock(mutex);
        return cancelledReads;
    }
};

// The fake reader never opens these files; they exist so that a change on disk can be noticed.
// Leaving the function closes f, which writes the buffered text out.
QString makeFile(const QTemporaryDir &dir, const char *name)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("not empty");
    return path;
}

QString deliveredPath(const QSignalSpy &spy, int i)
{
    return spy.at(i).at(0).toString();
}

} // namespace

class tst_PictureLoader : public QObject {
    Q_OBJECT
private slots:
    void requestIsDeliveredLater();
    void preparedPictureIsHandedOutWithoutSecondRead();
    void runningPreparationIsTakenOver();
    void mismatchOrChangedFileIsReadAgain();
    void keysPressedMeanwhileCollapseIntoTheLast();
    void movingOnStopsARunningDecode();
    void keptPictureServesTurningBack();
    void disabledPreparesNothingButStillLoads();
    void destroyedLoaderDeliversNothing();
};

void tst_PictureLoader::requestIsDeliveredLater()
{
    QTemporaryDir dir;
    const QString a = makeFile(dir, "a.jpg");
    FakeReader fake;
    PictureLoader p(fake.reader());
    QSignalSpy spy(&p, &PictureLoader::delivered);
    QVERIFY(!p.request(a, QSize(100, 50)).has_value());
    // The pending state lasts from the unanswered request until its delivery, and is checked on
    // both sides of the wait.
    QVERIFY(p.requestPending());
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(deliveredPath(spy, 0), a);
    QCOMPARE(spy.at(0).at(2).value<PictureResult>().image.size(), QSize(100, 50));
    QVERIFY(!p.requestPending());
    QCOMPARE(fake.taken(), QStringList{a});
}

void tst_PictureLoader::preparedPictureIsHandedOutWithoutSecondRead()
{
    QTemporaryDir dir;
    const QString a = makeFile(dir, "a.jpg");
    FakeReader fake;
    PictureLoader p(fake.reader());
    p.prepare(a, QSize(100, 50));
    QVERIFY(p.waitForPrepared(5000));
    QVERIFY(p.prepared(a, QSize(100, 50)));
    const auto r = p.request(a, QSize(100, 50));
    QVERIFY(r.has_value());
    QCOMPARE(r->image.size(), QSize(100, 50));
    QVERIFY(!p.requestPending());
    QCOMPARE(fake.taken(), QStringList{a});
}

void tst_PictureLoader::runningPreparationIsTakenOver()
{
    QTemporaryDir dir;
    const QString a = makeFile(dir, "a.jpg");
    FakeReader fake;
    fake.gated = true;
    PictureLoader p(fake.reader());
    QSignalSpy spy(&p, &PictureLoader::delivered);
    p.prepare(a, QSize(10, 10));
    // The preparation has to be running before the request comes, or this would not test taking
    // over a read in progress.
    QTRY_COMPARE(fake.taken(), QStringList{a});
    QVERIFY(!p.request(a, QSize(10, 10)).has_value());  // still being decoded: no second read
    fake.open();
    QVERIFY(spy.wait(5000));
    QCOMPARE(deliveredPath(spy, 0), a);
    QCOMPARE(fake.taken(), QStringList{a});
}

void tst_PictureLoader::mismatchOrChangedFileIsReadAgain()
{
    QTemporaryDir dir;
    const QString a = makeFile(dir, "a.jpg");
    FakeReader fake;
    PictureLoader p(fake.reader());
    p.prepare(a, QSize(100, 50));
    QVERIFY(p.waitForPrepared(5000));
    QVERIFY(!p.prepared(a, QSize(100, 49)));  // the area changed meanwhile
    QFile f(a);
    QVERIFY(f.open(QIODevice::Append));
    f.write("grown on disk");
    // Closing flushes the buffer, so the file has really grown from 9 to 22 bytes before
    // prepared() is asked again.
    f.close();
    QVERIFY(!p.prepared(a, QSize(100, 50)));
    QSignalSpy spy(&p, &PictureLoader::delivered);
    QVERIFY(!p.request(a, QSize(100, 50)).has_value());
    QVERIFY(spy.wait(5000));
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    QCOMPARE(fake.taken(), (QStringList{a, a}));
}

// Right, Right, Right while the first picture is still being read: the second is never read,
// the first is told to stop, only the third is delivered.
void tst_PictureLoader::keysPressedMeanwhileCollapseIntoTheLast()
{
    QTemporaryDir dir;
    const QString a = makeFile(dir, "a.jpg");
    const QString b = makeFile(dir, "b.jpg");
    const QString c = makeFile(dir, "c.jpg");
    FakeReader fake;
    fake.gated = true;
    PictureLoader p(fake.reader());
    QSignalSpy spy(&p, &PictureLoader::delivered);
    QVERIFY(!p.request(a, QSize(10, 10)).has_value());
    QTRY_COMPARE(fake.taken(), QStringList{a});
    QVERIFY(!p.request(b, QSize(10, 10)).has_value());
    QVERIFY(!p.request(c, QSize(10, 10)).has_value());
    // Enough permits for all three, so a wrongly started read of b would show up in taken()
    // instead of hanging. As the fake is not stoppable here, a needs a permit too: it takes one,
    // then finds itself cancelled.
    fake.open(3);
    QVERIFY(spy.wait(5000));
    // Leaves time for a surplus delivery of a or b to arrive before the signals are counted.
    QTest::qWait(50);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(deliveredPath(spy, 0), c);
    QCOMPARE(fake.taken(), (QStringList{a, c}));
    QCOMPARE(fake.cancelled(), QStringList{a});
}

void tst_PictureLoader::movingOnStopsARunningDecode()
{
    QTemporaryDir dir;
    const QString a = makeFile(dir, "a.eps");
    const QString b = makeFile(dir, "b.jpg");
    FakeReader fake;
    fake.gated = true;
    // Only a is held back, and the gate is never opened, so its read can end by cancellation
    // alone.
    fake.gatedPaths = QStringList{a};
    fake.stoppable = true;  // a decode that would run until its time limit unless stopped
    PictureLoader p(fake.reader());
    QSignalSpy spy(&p, &PictureLoader::delivered);
    p.request(a, QSize(10, 10));
    QTRY_COMPARE(fake.taken(), QStringList{a});
    QElapsedTimer clock;
    clock.start();
    p.request(b, QSize(10, 10));
    QVERIFY(spy.wait(5000));
    QCOMPARE(deliveredPath(spy, 0), b);
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    // Compared without retrying: the read of a must have ended by the time b is delivered.
    QCOMPARE(fake.cancelled(), QStringList{a});
}

void tst_PictureLoader::keptPictureServesTurningBack()
{
    QTemporaryDir dir;
    const QString a = makeFile(dir, "a.jpg");
    FakeReader fake;
    PictureLoader p(fake.reader());
    PictureResult shown;
    shown.image = QImage(8, 8, QImage::Format_RGB32);
    shown.originalSize = QSize(8, 8);
    p.keep(a, QSize(8, 8), shown);
    const auto r = p.request(a, QSize(8, 8));
    QVERIFY(r.has_value());
    // Copies of a QImage share their data and cache key, so equal keys show that the kept picture
    // itself came back, not one of equal size.
    QCOMPARE(r->image.cacheKey(), shown.image.cacheKey());
    QVERIFY(fake.taken().isEmpty());
}

void tst_PictureLoader::disabledPreparesNothingButStillLoads()
{
    QTemporaryDir dir;
    const QString a = makeFile(dir, "a.jpg");
    FakeReader fake;
    PictureLoader p(fake.reader());
    p.setEnabled(false);
    p.prepare(a, QSize(10, 10));
    // With nothing being prepared the wait has to report success, not run into its time limit.
    QVERIFY(p.waitForPrepared(5000));
    QVERIFY(fake.taken().isEmpty());
    QSignalSpy spy(&p, &PictureLoader::delivered);
    QVERIFY(!p.request(a, QSize(10, 10)).has_value());
    QVERIFY(spy.wait(5000));
    QCOMPARE(fake.taken(), QStringList{a});
}

void tst_PictureLoader::destroyedLoaderDeliversNothing()
{
    QTemporaryDir dir;
    const QString a = makeFile(dir, "a.jpg");
    FakeReader fake;
    fake.gated = true;
    fake.stoppable = true;
    {
        // The inner block destroys the loader while its read is still at the gate; fake lives
        // outside it because that read goes on using it.
        PictureLoader p(fake.reader());
        p.request(a, QSize(10, 10));
        QTRY_COMPARE(fake.taken(), QStringList{a});
    }
    // The decode is told to stop and ends on its own; its result goes nowhere.
    QTRY_COMPARE(fake.cancelled(), QStringList{a});
    PictureLoader other(fake.reader());
    QVERIFY(other.waitForPrepared(5000));
    // Runs the event loop once more, so that anything still queued from the destroyed loader is
    // handled within this test.
    QTest::qWait(20);
}

// An application object without a GUI is enough: the tests need an event loop for the signals, and
// QImage works without a window system.
QTEST_GUILESS_MAIN(tst_PictureLoader)
#include "tst_pictureloader.moc"
