#include <QFile>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include "viewer/prefetch.h"

using namespace lum;

namespace {

// Counts reads per path; optionally holds every read until released.
struct FakeReader {
    QMutex mutex;
    QStringList reads;
    QSemaphore gate{0};
    bool gated = false;

    Prefetcher::Reader reader()
    {
        return [this](const QString &path, QSize size) {
            if (gated)
                gate.acquire();
            {
                QMutexLocker lock(&mutex);
                reads << path;
            }
            PictureResult r;
            r.image = QImage(size, QImage::Format_RGB32);
            r.image.fill(Qt::red);
            r.originalSize = size * 2;
            return r;
        };
    }
    QStringList taken()
    {
        QMutexLocker lock(&mutex);
        return reads;
    }
};

QString makeFile(const QTemporaryDir &dir, const char *name)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("not empty");
    return path;
}

} // namespace

class tst_Prefetch : public QObject {
    Q_OBJECT
private slots:
    void preparedPictureIsHandedOutWithoutSecondRead();
    void mismatchGivesNothing();
    void changedFileIsReadAgain();
    void supersededRequestIsDroppedUnread();
    void keptPictureServesTurningBack();
    void disabledDoesNothing();
};

void tst_Prefetch::preparedPictureIsHandedOutWithoutSecondRead()
{
    QTemporaryDir dir;
    const QString a = makeFile(dir, "a.jpg");
    FakeReader fake;
    Prefetcher p(fake.reader());
    p.prepare(a, QSize(100, 50));
    const auto r = p.take(a, QSize(100, 50));
    QVERIFY(r.has_value());
    QCOMPARE(r->image.size(), QSize(100, 50));
    QCOMPARE(fake.taken(), QStringList{a});
    // Handed out once: a second take is no longer served from the pending slot.
    QVERIFY(!p.take(a, QSize(100, 50)).has_value());
}

void tst_Prefetch::mismatchGivesNothing()
{
    QTemporaryDir dir;
    const QString a = makeFile(dir, "a.jpg");
    const QString b = makeFile(dir, "b.jpg");
    FakeReader fake;
    Prefetcher p(fake.reader());
    p.prepare(a, QSize(100, 50));
    QVERIFY(!p.take(a, QSize(100, 49)).has_value());  // the area changed meanwhile
    QVERIFY(!p.take(b, QSize(100, 50)).has_value());
}

void tst_Prefetch::changedFileIsReadAgain()
{
    QTemporaryDir dir;
    const QString a = makeFile(dir, "a.jpg");
    FakeReader fake;
    Prefetcher p(fake.reader());
    p.prepare(a, QSize(10, 10));
    QFile f(a);
    QVERIFY(f.open(QIODevice::Append));
    f.write("grown on disk");
    f.close();
    QVERIFY(!p.take(a, QSize(10, 10)).has_value());
}

void tst_Prefetch::supersededRequestIsDroppedUnread()
{
    QTemporaryDir dir;
    const QString a = makeFile(dir, "a.jpg");
    const QString b = makeFile(dir, "b.jpg");
    const QString c = makeFile(dir, "c.jpg");
    FakeReader fake;
    fake.gated = true;
    Prefetcher p(fake.reader());
    p.prepare(a, QSize(10, 10));  // starts and waits at the gate
    QTest::qWait(50);
    p.prepare(b, QSize(10, 10));  // queued behind a
    p.prepare(c, QSize(10, 10));  // the user turned round: b is no longer wanted
    fake.gate.release(3);
    const auto r = p.take(c, QSize(10, 10));
    QVERIFY(r.has_value());
    QVERIFY(r->ok());
    // c may be decoded by the waiting thread itself while a is still finishing.
    const auto sortedReads = [&] {
        QStringList r = fake.taken();
        r.sort();
        return r;
    };
    QTRY_COMPARE(sortedReads(), (QStringList{a, c}));
    QTest::qWait(50);
    QCOMPARE(sortedReads(), (QStringList{a, c}));
}

void tst_Prefetch::keptPictureServesTurningBack()
{
    QTemporaryDir dir;
    const QString a = makeFile(dir, "a.jpg");
    FakeReader fake;
    Prefetcher p(fake.reader());
    PictureResult shown;
    shown.image = QImage(8, 8, QImage::Format_RGB32);
    shown.originalSize = QSize(8, 8);
    p.keep(a, QSize(8, 8), shown);
    const auto r = p.take(a, QSize(8, 8));
    QVERIFY(r.has_value());
    QCOMPARE(r->image.cacheKey(), shown.image.cacheKey());
    QVERIFY(fake.taken().isEmpty());
}

void tst_Prefetch::disabledDoesNothing()
{
    QTemporaryDir dir;
    const QString a = makeFile(dir, "a.jpg");
    FakeReader fake;
    Prefetcher p(fake.reader());
    p.setEnabled(false);
    p.prepare(a, QSize(10, 10));
    QVERIFY(!p.take(a, QSize(10, 10)).has_value());
    QTest::qWait(20);
    QVERIFY(fake.taken().isEmpty());
}

QTEST_GUILESS_MAIN(tst_Prefetch)
#include "tst_prefetch.moc"
