#pragma once

// Runs a file transfer of platform/fileops.h off the window thread: a progress window
// (files and bytes done, the current name, "Abbrechen") appears when the work lasts longer
// than a moment, conflicts are asked on the window thread with the replace question, and
// what went wrong is told when it is over.

#include <memory>
#include <mutex>

#include <QDialog>
#include <QElapsedTimer>

#include "platform/fileops.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;
class QTimer;

namespace lum {

class TfrmFortschritt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFortschritt(TransferKind kind, QWidget *parent = nullptr);
    void showProgress(const TransferProgress &progress);

    QLabel *lblVorgang = nullptr;
    QLabel *lblDatei = nullptr;
    QProgressBar *pbFortschritt = nullptr;
    QLabel *lblAnzahl = nullptr;
    QPushButton *btnAbbrechen = nullptr;

signals:
    void cancelRequested();

protected:
    void reject() override;  // Escape and the close box cancel, as the button does

private:
    void btnAbbrechenClick();
};

class TransferRunner : public QObject {
    Q_OBJECT
public:
    // window: over which the progress window and the questions appear.
    TransferRunner(std::unique_ptr<FileTransfer> transfer, QWidget *window, QObject *parent = nullptr);
    ~TransferRunner() override;

    // How long the work runs before the progress window appears.
    static constexpr int kProgressDelayMs = 400;

    void start();
    bool running() const { return m_running; }
    void cancel();
    const TransferResult &result() const { return m_result; }
    const TransferProgress &lastProgress() const { return m_shown; }
    const FileTransfer &transfer() const { return *m_transfer; }
    TfrmFortschritt *progressWindow() const { return m_dialog; }

    // What the user is told afterwards; empty when everything went as asked.
    static QString reportText(TransferKind kind, const TransferResult &result, int filesTotal);

signals:
    // On the window thread, after the report was shown.
    void finished();

private:
    ConflictDecision askOnWindowThread(const Conflict &conflict);
    void poll();
    void done();

    std::unique_ptr<FileTransfer> m_transfer;
    QWidget *m_window;
    QThread *m_thread = nullptr;
    QTimer *m_poll = nullptr;
    TfrmFortschritt *m_dialog = nullptr;
    QElapsedTimer m_clock;
    bool m_running = false;
    bool m_asking = false;  // the replace question is open
    std::mutex m_mutex;
    TransferProgress m_latest;  // written by the worker under m_mutex
    TransferProgress m_shown;
    TransferResult m_result;
};

} // namespace lum
