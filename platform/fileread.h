#pragma once

// Reading a file that someone else made (a disc, a stick, a download) without letting it
// decide how long or how much: every file the programs read whole goes through here.
//
// Only regular files are read. A FIFO, socket or device (also behind a link) is refused
// without being opened, so that neither a missing writer nor a device's side effects can
// hold up the caller. A file is read up to the caller's bound, whatever its size claimed:
// a file that holds more is refused, and so is one whose size already says so, unread.

#include <atomic>

#include <QByteArray>
#include <QString>

namespace lum {

enum class FileReadError {
    None,
    NotFound,    // no such file, or a path component is missing
    Folder,      // a folder of that name
    NotRegular,  // a FIFO, socket or device
    TooLarge,    // holds more than the bound
    Unreadable,  // no permission, I/O error
    Cancelled,   // the cancel flag was set
};

struct FileRead {
    FileReadError error = FileReadError::None;
    QByteArray data;
    QString detail;  // developer-oriented reason on failure
    bool ok() const { return error == FileReadError::None; }
};

// One regular file opened for reading, for callers that look at its head before they decide
// to read the rest. Moves, never copies; closes on destruction.
class RegularFile {
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(RegularFile &&other) noexcept;
    RegularFile &operator=(RegularFile &&other) noexcept;
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    // Opens path (links followed). Fails with NotFound, Folder, NotRegular or Unreadable;
    // detail, when given, receives the reason.
    FileReadError open(const QString &path, QString *detail = nullptr);
    bool isOpen() const { return m_fd >= 0; }
    // The size the file had when it was opened.
    qint64 size() const { return m_size; }
    // Asks the system to read the whole file ahead (on a disc the seek and the read are the
    // slow part, and they can run while the caller does other work).
    void willNeed() const;

    // Appends to data what the file holds from its current position, until data holds
    // maxTotal bytes or the file ends. With wholeFile, a file that holds more than maxTotal
    // fails with TooLarge (and data is cleared); without it reading simply stops there.
    // cancel is looked at between reads of a megabyte.
    FileReadError readInto(QByteArray &data, qint64 maxTotal, bool wholeFile,
                           const std::atomic<bool> *cancel = nullptr, QString *detail = nullptr);

private:
    int m_fd = -1;
    qint64 m_size = 0;
};

// The whole file, at most maxBytes of it (TooLarge beyond); see RegularFile.
FileRead readRegularFile(const QString &path, qint64 maxBytes, const std::atomic<bool> *cancel = nullptr);

} // namespace lum
