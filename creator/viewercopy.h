#pragma once

// Putting the self-contained viewer into a project folder: the program and its runtime
// folder (common/disclayout.h), copied from beside the creator. An earlier copy is replaced
// as a whole, with nothing of an older runtime left behind, and only once the new copy is
// complete: a cancel or a failure leaves the earlier copy as it was and working.

#include <atomic>
#include <functional>
#include <mutex>

#include <QString>

#include "platform/fileops.h"

namespace lum {

class ViewerCopy {
public:
    enum class Result { Copied, Cancelled, Failed };
    enum class Failure {
        None,
        ViewerMissing,  // the program or its runtime folder is missing beside the creator
        Blocked,        // the project holds a folder where the program goes, or a file where its runtime goes
        Transfer,       // copying failed (transferFailure() tells why)
        Replace,        // the finished copy could not take the earlier one's place
    };

    // viewerFolder holds the program and its runtime folder (the creator's own folder).
    ViewerCopy(const QString &viewerFolder, const QString &projectFolder);

    // Called on the copying thread with the bytes copied so far and the whole.
    using ProgressHandler = std::function<void(qint64 done, qint64 total)>;
    void setProgressHandler(ProgressHandler handler) { m_onProgress = std::move(handler); }

    // Thread-safe; a running copy stops at its next chunk. A copy stays cancelled.
    void cancel();
    bool cancelled() const { return m_cancel.load(); }

    // Blocks: run it off the window thread. Copies into a hidden folder inside the project
    // folder, puts the copy on the disk (fsync), then swaps it for the earlier one (runtime folder,
    // then program, each by a rename) and removes the earlier one. Hidden folders of copies
    // that never finished (the program was killed) are removed first.
    Result run();

    Failure failure() const { return m_failure; }
    // The path concerned by the failure (for Transfer, the source file that failed).
    QString failedPath() const { return m_failedPath; }
    TransferFailure transferFailure() const { return m_transferFailure; }
    // For developers.
    QString errorString() const { return m_error; }

    // The hidden folders a copy works in start with this; nothing else uses such names.
    static QString workFolderPrefix();

private:
    Result fail(Failure failure, const QString &path, const QString &error);

    QString m_viewerFolder;
    QString m_projectFolder;
    ProgressHandler m_onProgress;
    std::atomic<bool> m_cancel{false};
    std::mutex m_transferMutex;
    FileTransfer *m_transfer = nullptr;  // while one runs
    Failure m_failure = Failure::None;
    QString m_failedPath;
    TransferFailure m_transferFailure{};
    QString m_error;
};

} // namespace lum
