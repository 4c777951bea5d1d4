/*
 * Runs a FileTransfer on a worker thread and keeps all widgets on the window thread. The worker
 * stores its progress in m_latest under m_mutex; a timer copies it to m_shown and feeds the
 * progress window, which is created late. For a conflict the worker blocks until the window thread
 * has answered. Cancelling just sets the request on the transfer, and the end comes through
 * QThread::finished to done, which cleans up, reports and emits finished.
 */
#include "creator/transferdialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "common/messages.h"
#include "platform/folderlist.h"
#include "platform/messagebox.h"

namespace lum {

namespace {

QString verb(TransferKind kind)
{
    return kind == TransferKind::Move ? QStringLiteral("verschoben") : QStringLiteral("kopiert");
}

QString reason(TransferError error)
{
    switch (error) {
    case TransferError::SourceMissing:
        return QStringLiteral("nicht mehr vorhanden");
    case TransferError::SourceUnreadable:
        return QStringLiteral("kann nicht gelesen werden");
    case TransferError::TargetUnwritable:
        return QStringLiteral("im Zielordner darf nicht geschrieben werden");
    case TransferError::DiskFull:
        return QStringLiteral("auf dem Ziel ist nicht genügend Speicherplatz frei");
    case TransferError::IntoItself:
        return QStringLiteral("ein Ordner kann nicht in sich selbst abgelegt werden");
    case TransferError::KindMismatch:
        return QStringLiteral("am Ziel gibt es schon einen Ordner oder eine Datei dieses Namens, der bzw. die nicht ersetzt wird");
    case TransferError::NotRegular:
        return QStringLiteral("keine gewöhnliche Datei");
    case TransferError::SourceKept:
        return QStringLiteral("kopiert, aber das Original konnte nicht entfernt werden");
    }
    // Reached for a value without a case above; the report line then ends after the colon.
    return {};
}

} // namespace

TfrmFortschritt::TfrmFortschritt(TransferKind kind, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFortschritt"));
    setWindowTitle(kind == TransferKind::Move ? QStringLiteral("Dateien verschieben") : QStringLiteral("Dateien kopieren"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(420);
    lblVorgang = new QLabel(kind == TransferKind::Move ? QStringLiteral("Dateien werden verschoben …")
                                                       : QStringLiteral("Dateien werden kopiert …"), this);
    lblVorgang->setObjectName(QStringLiteral("lblVorgang"));
    lblDatei = new QLabel(this);
    lblDatei->setObjectName(QStringLiteral("lblDatei"));
    // Plain text keeps a file name that contains markup from being rendered as rich text.
    lblDatei->setTextFormat(Qt::PlainText);
    pbFortschritt = new QProgressBar(this);
    pbFortschritt->setObjectName(QStringLiteral("pbFortschritt"));
    // The bar's values are int while byte totals can be larger, so showProgress maps the share to
    // thousandths.
    pbFortschritt->setRange(0, 1000);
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
    layout->addWidget(lblDatei);
    layout->addWidget(pbFortschritt);
    layout->addWidget(lblAnzahl);
    layout->addLayout(buttons);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TfrmFortschritt::btnAbbrechenClick);
}

void TfrmFortschritt::showProgress(const TransferProgress &p)
{
    const QString name = QFileInfo(p.current).fileName();
    lblDatei->setText(lblDatei->fontMetrics().elidedText(name, Qt::ElideMiddle, 400));
    // Bytes decide when their total is known, else files, so a transfer of empty files still moves
    // the bar. 250 of 1000 bytes give 0.25 and the value 250; with both totals 0 the bar stays at
    // 0.
    const double share = p.bytesTotal > 0 ? double(p.bytesDone) / double(p.bytesTotal)
                         : p.filesTotal > 0 ? double(p.filesDone) / double(p.filesTotal)
                                            : 0.0;
    pbFortschritt->setValue(int(std::clamp(share, 0.0, 1.0) * 1000));
    const int done = std::min(p.filesDone, p.filesTotal);
    QString count = QStringLiteral("%1 von %2 Dateien").arg(done).arg(p.filesTotal);
    if (p.bytesTotal > 0)
        count += QStringLiteral(", %1 von %2").arg(folderSizeText(std::min(p.bytesDone, p.bytesTotal)), folderSizeText(p.bytesTotal));
    lblAnzahl->setText(count);
}

void TfrmFortschritt::btnAbbrechenClick()
{
    // The disabled button also marks the request as made: reject tests it, so a later Escape does
    // not emit cancelRequested again.
    btnAbbrechen->setEnabled(false);
    lblVorgang->setText(QStringLiteral("Der Vorgang wird abgebrochen …"));
    emit cancelRequested();
}

// QDialog::reject is not called, so the window stays open until the worker has stopped and
// TransferRunner::done hides it.
void TfrmFortschritt::reject()
{
    if (btnAbbrechen->isEnabled())
        btnAbbrechenClick();
}

TransferRunner::TransferRunner(std::unique_ptr<FileTransfer> transfer, QWidget *window, QObject *parent)
    : QObject(parent), m_transfer(std::move(transfer)), m_window(window)
{
    m_transfer->setProgressHandler([this](const TransferProgress &p) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_latest = p;
    });
    m_transfer->setConflictHandler([this](const Conflict &c) {
        // The answer stays Cancel if askOnWindowThread never gets to run.
        ConflictDecision d{ConflictAnswer::Cancel, false};
        if (m_transfer->cancelled())
            return d;
        // The worker sleeps here until the window thread's event loop has run the lambda, which is
        // why capturing d and c by reference works. This object must live on the window thread,
        // that thread must keep handling events, and the handler must not be called from it, or
        // the call would deadlock.
        QMetaObject::invokeMethod(this, [&] { d = askOnWindowThread(c); }, Qt::BlockingQueuedConnection);
        return d;
    });
    m_poll = new QTimer(this);
    m_poll->setInterval(100);
    connect(m_poll, &QTimer::timeout, this, &TransferRunner::poll);
}

TransferRunner::~TransferRunner()
{
    if (m_thread) {
        m_transfer->cancel();
        // Without this, done could run from processEvents below, delete the thread that is being
        // waited for and show a report in the middle of destruction.
        disconnect(m_thread, nullptr, this, nullptr);
        // A question the worker waits for is answered with a cancel (see askOnWindowThread).
        while (!m_thread->wait(10))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        delete m_thread;
    }
    delete m_dialog;
}

void TransferRunner::start()
{
    if (m_running)
        return;
    m_running = true;
    m_clock.start();
    // m_result is written on the worker thread without the mutex, so it may be read once finished
    // has arrived, not while the transfer runs.
    m_thread = QThread::create([this] { m_result = m_transfer->run(); });
    // The signal is emitted in the worker thread and this object lives in another, so the
    // automatic connection queues done to the window thread.
    connect(m_thread, &QThread::finished, this, &TransferRunner::done);
    m_poll->start();
    m_thread->start();
}

void TransferRunner::cancel()
{
    m_transfer->cancel();
}

void TransferRunner::poll()
{
    {
        // The lock covers just the copy; the widgets are updated from m_shown afterwards, so
        // drawing does not hold up the worker.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_shown = m_latest;
    }
    // A window appearing over an open question would hide it.
    if (!m_dialog && !m_asking && m_clock.elapsed() >= kProgressDelayMs) {
        m_dialog = new TfrmFortschritt(m_transfer->kind(), m_window);
        connect(m_dialog, &TfrmFortschritt::cancelRequested, this, &TransferRunner::cancel);
        m_dialog->open();
    }
    if (m_dialog)
        m_dialog->showProgress(m_shown);
}

ConflictDecision TransferRunner::askOnWindowThread(const Conflict &conflict)
{
    // The user or the destructor may have cancelled after the worker's own check, while this call
    // was still queued; no question is opened then.
    if (m_transfer->cancelled())
        return {ConflictAnswer::Cancel, false};
    bool forAll = false;
    MessageRequest r;
    r.caption = QStringLiteral("Lumerando Creator - Abfrage");
    r.text = QStringLiteral("Die Datei \"%1\" ist bereits vorhanden! Soll die Datei jetzt ersetzt werden?").arg(conflict.target);
    r.buttons = MsgButtons::YesNo;
    r.icon = MsgIcon::Question;
    r.defaultButton = MsgResult::No;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_latest.filesTotal > 1) {
            r.checkBox = QStringLiteral("Diese Antwort für alle weiteren vorhandenen Dateien übernehmen");
            // The message box writes through this pointer, so forAll must outlive showMessage; it
            // is read after the call returns.
            r.checked = &forAll;
        }
    }
    // The poll timer keeps running while the question is open, and this flag stops it from
    // creating the progress window.
    m_asking = true;
    const MsgResult answer = showMessage(r);
    m_asking = false;
    // What is left must last a moment of its own before a progress window is worth showing.
    m_clock.restart();
    // Any answer but Yes, closing the box included, skips this file and lets the transfer go on;
    // it does not cancel.
    return {answer == MsgResult::Yes ? ConflictAnswer::Replace : ConflictAnswer::Skip, forAll};
}

QString TransferRunner::reportText(TransferKind kind, const TransferResult &result, int filesTotal)
{
    QStringList parts;
    if (result.outcome == TransferResult::Cancelled) {
        QString t = QStringLiteral("Der Vorgang wurde abgebrochen. %1 von %2 Dateien wurden vollständig %3; keine Datei wurde nur zum Teil geschrieben.")
                        .arg(result.filesDone)
                        .arg(filesTotal)
                        .arg(verb(kind));
        if (kind == TransferKind::Move)
            t += QStringLiteral(" Alle übrigen Dateien befinden sich unverändert am ursprünglichen Ort.");
        parts << t;
    }
    if (!result.failures.isEmpty()) {
        const bool full = result.failures.constLast().error == TransferError::DiskFull;
        if (full && result.outcome == TransferResult::Failed)
            parts << QStringLiteral("Auf dem Ziel ist nicht genügend Speicherplatz frei. Der Vorgang wurde beendet; keine Datei wurde nur zum Teil geschrieben%1.")
                         .arg(kind == TransferKind::Move ? QStringLiteral(", und keine Datei wurde am ursprünglichen Ort entfernt, bevor ihre Kopie vollständig war")
                                                         : QString());
        QStringList lines;
        for (const TransferFailure &f : result.failures) {
            // When the disk-full paragraph above was written, this failure has already been told
            // and is left out of the list.
            if (f.error == TransferError::DiskFull && f.path == result.failures.constLast().path && full)
                continue;
            // The list ends after ten lines: 13 failures, none of them left out, give ten lines
            // and "… und 3 weitere".
            if (lines.size() == 10) {
                lines << QStringLiteral("… und %1 weitere").arg(result.failures.size() - 10);
                break;
            }
            lines << QStringLiteral("\"%1\": %2").arg(f.path, reason(f.error));
        }
        if (!lines.isEmpty())
            parts << QStringLiteral("Folgende Objekte wurden nicht %1:").arg(verb(kind)) + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
    }
    return parts.join(QStringLiteral("\n\n"));
}

void TransferRunner::done()
{
    m_poll->stop();
    {
        // A short transfer can end before the timer has fired once; without this last copy the
        // report would use an outdated filesTotal.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_shown = m_latest;
    }
    delete m_thread;
    // The destructor tests this pointer, so it must be cleared once the thread object is gone.
    m_thread = nullptr;
    if (m_dialog) {
        // Hidden at once so that it does not stand behind the report; the object itself is deleted
        // later by the event loop.
        m_dialog->hide();
        m_dialog->deleteLater();
        m_dialog = nullptr;
    }
    // Cleared before finished is emitted, so a slot connected to it sees running() as false and
    // start would not be refused.
    m_running = false;
    const QString text = reportText(m_transfer->kind(), m_result, m_shown.filesTotal);
    if (!text.isEmpty()) {
        // Text without failures comes from a cancelled transfer, which is shown as a message and
        // not as an error.
        if (m_result.failures.isEmpty())
            creatorMessage(text);
        else
            creatorError(text);
    }
    emit finished();
}

} // namespace lum
