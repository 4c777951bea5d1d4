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

QTEST_MAIN(tst_WorkerJob)
#include "tst_workerjob.moc"
