#include <QtTest>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>

#include "cover/workerjob.h"

using namespace lum;

namespace {

// Calls act with the progress window as soon as one is shown, once, while it lives.
class ProgressWatch {
public:
    explicit ProgressWatch(std::function<void(QProgressDialog &)> act) : m_act(std::move(act))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *progress = qobject_cast<QProgressDialog *>(w); progress && progress->isVisible()) {
                    m_poll.stop();
                    m_act(*progress);
                    return;
                }
            }
        });
        m_poll.start(20);
    }

private:
    std::function<void(QProgressDialog &)> m_act;
    QTimer m_poll;
};

} // namespace

class tst_WorkerJob : public QObject {
    Q_OBJECT
private slots:
    void shortJobEndsUnseen();
    void longJobShowsItsProgressAndCanBeCancelled();
    void jobThatCannotBeCancelledAlwaysEnds();
    void jobAskedToStopEndsBeforeReturning();
};

void tst_WorkerJob::shortJobEndsUnseen()
{
    bool ran = false;
    bool shown = false;
    const ProgressWatch watch([&](QProgressDialog &) { shown = true; });
    WorkerJob job;
    job.work = [&](std::atomic<int> &) { ran = QThread::currentThread() != qApp->thread(); };
    QVERIFY(runWorkerJob(nullptr, std::move(job)));
    QVERIFY(ran);   // on a worker, not on the window thread
    QTest::qWait(50);
    QVERIFY(!shown);
}

void tst_WorkerJob::longJobShowsItsProgressAndCanBeCancelled()
{
    // The work waits until the test lets it go: the window thread must come back at the
    // cancel, with the work still running.
    auto release = std::make_shared<QSemaphore>();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    QString label;
    const ProgressWatch watch([&](QProgressDialog &p) {
        label = p.labelText();
        const auto buttons = p.findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), QStringLiteral("Abbrechen"));
        buttons.first()->click();
    });
    WorkerJob job;
    job.label = QStringLiteral("Das Bild wird gelesen …");
    job.cancellable = true;
    job.work = [release, finished](std::atomic<int> &) {
        release->acquire();
        *finished = true;
    };
    QVERIFY(!runWorkerJob(nullptr, std::move(job)));
    QCOMPARE(label, QStringLiteral("Das Bild wird gelesen …"));
    QVERIFY(!*finished);
    release->release();
    QTRY_VERIFY(*finished);
}

void tst_WorkerJob::jobThatCannotBeCancelledAlwaysEnds()
{
    // A job on the caller's objects: no cancel button, and runWorkerJob returns only when it
    // is over, with the count it reached shown on the way.
    QSemaphore release;
    int shownValue = -1;
    bool hasButton = true;
    const ProgressWatch watch([&](QProgressDialog &p) {
        hasButton = !p.findChildren<QPushButton *>().isEmpty();
        QTimer::singleShot(150, &p, [&] {
            shownValue = p.value();
            release.release();
        });
    });
    int result = 0;
    WorkerJob job;
    job.steps = 2;
    job.work = [&](std::atomic<int> &done) {
        done = 1;
        release.acquire();
        result = 42;
        done = 2;
    };
    QVERIFY(runWorkerJob(nullptr, std::move(job)));
    QCOMPARE(result, 42);
    QVERIFY(!hasButton);
    QCOMPARE(shownValue, 1);
}

void tst_WorkerJob::jobAskedToStopEndsBeforeReturning()
{
    // A job on the caller's objects that can be stopped: "Abbrechen" asks it, the window
    // says so, and runWorkerJob returns only once the job has seen it and ended.
    QString labelAfter;
    bool buttonAfter = true;
    const ProgressWatch watch([&](QProgressDialog &p) {
        const auto buttons = p.findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), QStringLiteral("Abbrechen"));
        buttons.first()->click();
        QTimer::singleShot(100, &p, [&] {
            labelAfter = p.isVisible() ? p.labelText() : QString();
            buttonAfter = !p.findChildren<QPushButton *>().isEmpty();
        });
    });
    std::atomic<bool> stop = false;
    bool sawStop = false;
    WorkerJob job;
    job.label = QStringLiteral("Die Bilder werden für den Drucker aufbereitet …");
    job.stoppingLabel = QStringLiteral("Der Druck wird abgebrochen …");
    job.stop = &stop;
    job.work = [&](std::atomic<int> &) {
        QElapsedTimer waited;
        waited.start();
        while (!stop && waited.elapsed() < 10000)
            QThread::msleep(5);
        QThread::msleep(300);   // the step under way is finished first
        sawStop = stop;
    };
    QVERIFY(runWorkerJob(nullptr, std::move(job)));
    QVERIFY(sawStop);
    QCOMPARE(labelAfter, QStringLiteral("Der Druck wird abgebrochen …"));
    QVERIFY(!buttonAfter);
}

QTEST_MAIN(tst_WorkerJob)
#include "tst_workerjob.moc"
