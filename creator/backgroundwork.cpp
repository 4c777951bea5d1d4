/*
 * Runs a piece of work on a second thread while a local event loop keeps the window thread alive.
 * The work reports through two atomic counters, which a timer on the window thread reads and
 * shows, so the worker does not touch a widget. The same loop is used twice: first for the short
 * wait without a window, then, if the work is still going, for as long as the progress window
 * stands.
 */
#include "creator/backgroundwork.h"

#include <atomic>
#include <memory>

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/folderlist.h"

namespace lum {

namespace {

constexpr int kDefaultDelayMs = 400;
// Read when a run starts; a change does not affect a wait already under way.
int g_delayMs = kDefaultDelayMs;

} // namespace

TfrmVorgang::TfrmVorgang(const QString &caption, const QString &action, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVorgang"));
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    setFixedWidth(420);
    lblVorgang = new QLabel(action, this);
    lblVorgang->setObjectName(QStringLiteral("lblVorgang"));
    pbFortschritt = new QProgressBar(this);
    pbFortschritt->setObjectName(QStringLiteral("pbFortschritt"));
    pbFortschritt->setRange(0, 0);
    pbFortschritt->setTextVisible(false);
    lblAnzahl = new QLabel(this);
    lblAnzahl->setObjectName(QStringLiteral("lblAnzahl"));
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnAbbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblVorgang);
    layout->addWidget(pbFortschritt);
    layout->addWidget(lblAnzahl);
    layout->addLayout(buttons);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TfrmVorgang::btnAbbrechenClick);
}

void TfrmVorgang::showProgress(qint64 done, qint64 total)
{
    if (total <= 0) {
        pbFortschritt->setRange(0, 0);
        lblAnzahl->clear();
        return;
    }
    // The bar counts in thousandths, as byte counts can exceed its int range: 3 of 4 bytes give
    // 750. Clamping covers a done count beyond total.
    pbFortschritt->setRange(0, 1000);
    pbFortschritt->setValue(int(std::clamp(double(done) / double(total), 0.0, 1.0) * 1000));
    lblAnzahl->setText(QStringLiteral("%1 von %2").arg(folderSizeText(std::min(done, total)), folderSizeText(total)));
}

void TfrmVorgang::btnAbbrechenClick()
{
    btnAbbrechen->setEnabled(false);
    lblVorgang->setText(QStringLiteral("Der Vorgang wird abgebrochen …"));
    emit cancelRequested();
}

// The base class is not called, so the window stays up until runInBackground hides it. A disabled
// button means that cancelling was already asked for.
void TfrmVorgang::reject()
{
    if (btnAbbrechen->isEnabled())
        btnAbbrechenClick();
}

void runInBackground(QWidget *window, const BackgroundTexts &texts, const std::function<void(const ProgressSink &)> &work,
                     const std::function<void()> &cancel)
{
    struct Progress {
        std::atomic<qint64> done{0};
        std::atomic<qint64> total{0};
    };
    auto progress = std::make_shared<Progress>();
    const ProgressSink sink = [progress](qint64 done, qint64 total) {
        progress->total.store(total);
        progress->done.store(done);
    };
    QEventLoop loop;
    // Set by the work itself: QThread::isFinished turns true only after its finished signal.
    std::atomic<bool> ended{false};
    std::unique_ptr<QThread> thread(QThread::create([&] {
        work(sink);
        // Set before quit is posted: if the loop below finds it still false, the quit is yet to
        // come and will wake that loop.
        ended.store(true);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    }));
    QTimer delay;
    delay.setSingleShot(true);
    // The timeout and the end of the work quit the same loop; ended tells which it was.
    QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    delay.start(g_delayMs);
    thread->start();
    // Quick steps end here without a window; user input waits until they have.
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!ended.load()) {
        TfrmVorgang dialog(texts.caption, texts.action, window);
        QObject::connect(&dialog, &TfrmVorgang::cancelRequested, &dialog, [&cancel] { cancel(); });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &dialog,
                         [&] { dialog.showProgress(progress->done.load(), progress->total.load()); });
        dialog.showProgress(progress->done.load(), progress->total.load());
        poll.start(100);
        dialog.show();
        // A quit need not mean the end of the work, so the flag decides.
        while (!ended.load())
            loop.exec();
        poll.stop();
        dialog.hide();
    }
    // The thread still uses loop after setting ended; it must be over before the locals go.
    thread->wait();
}

void setProgressWindowDelay(int milliseconds)
{
    g_delayMs = milliseconds < 0 ? kDefaultDelayMs : milliseconds;
}

} // namespace lum
