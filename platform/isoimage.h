#pragma once

// Disc images: an ISO 9660 image of a folder, with Joliet names for Windows and Rock Ridge
// for Linux (long names with their exact case, run bits, symbolic links), ready for any
// burning program.

#include <atomic>
#include <functional>

#include <QString>

namespace lum {

class IsoImageWriter {
public:
    enum class Result { Written, Cancelled, Failed };
    enum class Failure {
        None,
        Source,   // the folder or one of its files could not be read (failedPath() names it)
        Target,   // the image file could not be created or written
        NoSpace,  // the image's drive has not enough free space for it
    };

    // The label the disc shows. Windows shows the first 16 characters (Joliet); the ISO 9660
    // volume id holds up to 32, upper case, with '_' for anything but letters A-Z, digits and
    // '_'. Characters no volume id may hold are replaced by '_'. Empty: no label.
    void setVolumeLabel(const QString &label);

    // Called on the writing thread with the bytes of the image written so far and its size
    // (0, 0 while the folder is still being read), about every megabyte.
    using ProgressHandler = std::function<void(qint64 done, qint64 total)>;
    void setProgressHandler(ProgressHandler handler) { m_onProgress = std::move(handler); }

    // Thread-safe; a running write stops within a megabyte and returns Cancelled. A writer
    // stays cancelled (also when cancelled before write() starts).
    void cancel() { m_cancel.store(true); }
    bool cancelled() const { return m_cancel.load(); }

    // Writes the image of folder (the folder itself becomes the disc's root) to imagePath,
    // replacing an existing file. The image goes to a temporary file beside imagePath that
    // is renamed only when complete and on the disk, so a cancelled or failed write leaves
    // no partial file and an earlier image untouched. Blocks: call it off the window thread.
    // Every file gets read permission for all, keeps its run bits and loses its write bits,
    // as on a pressed disc; owners become root. Sockets, pipes and devices are left out. A
    // file that changes while it is written fails the image.
    Result write(const QString &folder, const QString &imagePath);

    Failure failure() const { return m_failure; }
    QString failedPath() const { return m_failedPath; }
    // Why the last write failed, for developers.
    QString errorString() const { return m_error; }

private:
    Result fail(Failure failure, const QString &path, const QString &error);

    QString m_label;
    ProgressHandler m_onProgress;
    std::atomic<bool> m_cancel{false};
    Failure m_failure = Failure::None;
    QString m_failedPath;
    QString m_error;
};

// The label as the image carries it: control characters, the backslash and * / : ; ? become
// '_', as do characters beyond the 16-bit range that Joliet cannot hold; at most 32
// characters, blanks at either end removed.
QString isoVolumeLabel(const QString &label);

} // namespace lum
