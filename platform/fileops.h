#pragma once

// Copying, moving and trashing files as a desktop file manager does, without any window:
// what a drop or a paste means, the order of copy and delete, conflicts and what a cancel
// or a failure leaves behind. A transfer runs blocking on whatever thread calls run(); the
// questions it has to ask and the progress it makes go out through callbacks.
//
// Guarantees of a transfer:
// - a target file appears only complete (written to a hidden temporary file beside it,
//   then renamed); a cancel or a failure removes the temporary file;
// - an existing target is replaced only after the conflict handler said so; without a
//   handler nothing is replaced;
// - a moved source is removed only after its copy is complete and on the disc;
// - folders are merged, never replaced; a folder is never put into itself;
// - copies keep modification times and permissions; links are copied as links.

#include <atomic>
#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

class QMimeData;

namespace lum {

enum class TransferKind { Copy, Move };

// Whether both paths (existing files or folders) are on one file system, where a move is
// a rename.
bool sameFileSystem(const QString &a, const QString &b);

// What dropping or pasting sources into targetFolder means: Ctrl asks for a copy, Shift for
// a move (Ctrl wins when both are held: a copy loses nothing); otherwise sources on the
// target's file system are moved and others copied. A move that the drag source does not
// allow becomes a copy.
TransferKind dropKind(const QStringList &sources, const QString &targetFolder, bool ctrl, bool shift,
                      bool moveAllowed = true);
// The same rule when it is already known whether all sources are on the target's file system.
TransferKind dropKind(bool allOnTargetFileSystem, bool ctrl, bool shift, bool moveAllowed = true);

// True when a move of sources into targetFolder would change nothing (all are there already).
bool transferIsNoOp(TransferKind kind, const QStringList &sources, const QString &targetFolder);

// Local files offered by the clipboard or a drag: text/uri-list, and the markers with
// which desktop file managers say that their files were cut rather than copied.
struct OfferedFiles {
    QStringList paths;
    bool cut = false;
};
OfferedFiles offeredFiles(const QMimeData &data);
// Fills data with paths in all those formats.
void offerFiles(QMimeData &data, const QStringList &paths, bool cut);

enum class ConflictAnswer { Replace, Skip, Cancel };

struct Conflict {
    QString source;
    QString target;  // an existing file or link
};

struct ConflictDecision {
    ConflictAnswer answer = ConflictAnswer::Skip;
    bool forAll = false;  // the same answer for every further conflict of this transfer
};

enum class TransferError {
    SourceMissing,     // vanished before it could be read
    SourceUnreadable,  // no permission or a read error
    TargetUnwritable,  // the target folder refuses the write
    DiskFull,          // no space left on the target (also found before anything starts)
    IntoItself,        // a folder into itself or one of its sub-folders
    KindMismatch,      // a file where a folder is (or the other way round): never replaced
    NotRegular,        // devices, pipes, sockets
    SourceKept,        // moved, but the source could not be removed afterwards
};

struct TransferFailure {
    QString path;  // the source concerned (for DiskFull the target folder when found first)
    TransferError error;
    QString detail;  // the system's reason, for developers
};

struct TransferProgress {
    int filesDone = 0;
    int filesTotal = 0;
    qint64 bytesDone = 0;
    qint64 bytesTotal = 0;
    QString current;  // the source being worked on
};

struct TransferResult {
    enum Outcome { Completed, Cancelled, Failed };
    Outcome outcome = Completed;  // Failed: stopped by a failure that ends the transfer
    int filesDone = 0;            // completed: copied, moved or already in place
    qint64 bytesDone = 0;
    int skipped = 0;              // conflicts answered with Skip
    QList<TransferFailure> failures;  // also for Completed: sources that could not be done
    QStringList placed;           // names created or replaced in the target folder (top level)
};

class FileTransfer {
public:
    FileTransfer(TransferKind kind, const QStringList &sources, const QString &targetFolder);

    using ConflictHandler = std::function<ConflictDecision(const Conflict &)>;
    using ProgressHandler = std::function<void(const TransferProgress &)>;
    void setConflictHandler(ConflictHandler handler) { m_onConflict = std::move(handler); }
    // Called on the running thread, often; the handler keeps what it needs and returns.
    void setProgressHandler(ProgressHandler handler) { m_onProgress = std::move(handler); }
    // Whether the room on the target is checked before anything starts (on by default).
    void setCheckFreeSpace(bool check) { m_checkSpace = check; }
    // Chunk size of the copy loop; smaller chunks make cancels and progress finer.
    void setChunkSize(qint64 bytes) { m_chunk = bytes > 0 ? bytes : m_chunk; }

    TransferKind kind() const { return m_kind; }
    const QStringList &sources() const { return m_sources; }
    const QString &targetFolder() const { return m_target; }

    // Thread-safe; the running transfer stops at the next chunk.
    void cancel() { m_cancel.store(true); }
    bool cancelled() const { return m_cancel.load(); }

    TransferResult run();

private:
    struct Totals;
    enum class Step { Done, Skipped, Failed, Stop };
    void scan(const QString &source, const QString &target, Totals &totals);
    Step transfer(const QString &source, const QString &target, bool topLevel);
    Step transferFolder(const QString &source, const QString &target, bool created);
    Step copyFile(const QString &source, const QString &target, bool replace, bool durable);
    Step copyLink(const QString &source, const QString &target, bool replace);
    Step placeTemp(const QString &temp, const QString &source, const QString &target, bool replace);
    bool askReplace(const QString &source, const QString &target, Step &stop);
    Step fail(const QString &path, TransferError error, int err);
    void progress(const QString &current);

    TransferKind m_kind;
    QStringList m_sources;
    QString m_target;
    ConflictHandler m_onConflict;
    ProgressHandler m_onProgress;
    bool m_checkSpace = true;
    qint64 m_chunk = 8 << 20;
    std::atomic<bool> m_cancel{false};
    bool m_haveForAll = false;
    ConflictAnswer m_forAll = ConflictAnswer::Skip;
    TransferResult m_result;
    TransferProgress m_progress;
};

// Moves path to the desktop's trash (the freedesktop trash of its volume); false with a
// reason when no trash takes it. Nothing is ever deleted for good here.
bool moveToTrash(const QString &path, QString *error = nullptr);

// What a folder holds, counted through all sub-folders (links not followed). Stops early,
// with what was counted, when cancel becomes true.
struct FolderContent {
    qint64 bytes = 0;
    int files = 0;
    int folders = 0;
};
FolderContent countFolder(const QString &path, const std::atomic<bool> *cancel = nullptr);

// Whether name is one of the hidden temporary files a running transfer writes to.
bool isTransferTemp(const QString &name);

// "Name (Kopie).ext", then "Name (Kopie 2).ext" and on: the first name not yet in folder.
QString copyNameFor(const QString &folder, const QString &name, bool isFolder);

} // namespace lum
