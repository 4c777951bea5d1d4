#include "platform/fileread.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <QFile>

namespace lum {

namespace {

constexpr qint64 kChunk = 1024 * 1024;

FileReadError fail(FileReadError error, QString *detail, const QString &why)
{
    if (detail)
        *detail = why;
    return error;
}

QString errnoText(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

RegularFile::RegularFile(RegularFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size(std::exchange(other.m_size, 0))
{
}

RegularFile &RegularFile::operator=(RegularFile &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

FileReadError RegularFile::open(const QString &path, QString *detail)
{
    *this = RegularFile();
    if (path.isEmpty())
        return fail(FileReadError::NotFound, detail, QStringLiteral("empty path"));
    const QByteArray native = QFile::encodeName(path);
    // What the name stands for is looked at before anything is opened: opening a device can
    // have effects of its own, and opening a FIFO waits for a writer.
    struct stat st;
    if (::stat(native.constData(), &st) != 0) {
        const bool missing = errno == ENOENT || errno == ENOTDIR || errno == ELOOP;
        return fail(missing ? FileReadError::NotFound : FileReadError::Unreadable, detail, errnoText("stat"));
    }
    if (S_ISDIR(st.st_mode))
        return fail(FileReadError::Folder, detail, QStringLiteral("a folder"));
    if (!S_ISREG(st.st_mode))
        return fail(FileReadError::NotRegular, detail, QStringLiteral("not a regular file"));
    // Non-blocking, in case the name was replaced by a FIFO meanwhile; what was opened is
    // checked again.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        return fail(missing ? FileReadError::NotFound : FileReadError::Unreadable, detail, errnoText("open"));
    }
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return fail(FileReadError::NotRegular, detail, QStringLiteral("replaced while being opened"));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = fd;
    m_size = qint64(opened.st_size);
    return FileReadError::None;
}

void RegularFile::willNeed() const
{
    if (m_fd >= 0)
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_WILLNEED);
}

FileReadError RegularFile::readInto(QByteArray &data, qint64 maxTotal, bool wholeFile,
                                    const std::atomic<bool> *cancel, QString *detail)
{
    if (m_fd < 0)
        return fail(FileReadError::Unreadable, detail, QStringLiteral("not open"));
    const qint64 position = qint64(::lseek(m_fd, 0, SEEK_CUR));
    if (wholeFile && position >= 0 && m_size - position > maxTotal - data.size()) {
        data.clear();
        return fail(FileReadError::TooLarge, detail, QStringLiteral("%1 bytes, more than %2").arg(m_size).arg(maxTotal));
    }
    // Room for what the file claims, within the bound; a file that claims nothing (or less
    // than it holds) grows the buffer as it is read.
    const qint64 expected = position >= 0 ? std::clamp<qint64>(m_size - position, 0, maxTotal - data.size()) : 0;
    data.reserve(qsizetype(data.size() + expected + (wholeFile ? 1 : 0)));
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return fail(FileReadError::Cancelled, detail, QStringLiteral("cancelled"));
        // One byte beyond the bound tells a file that holds more from one that ends there.
        const qint64 room = maxTotal - data.size() + (wholeFile ? 1 : 0);
        if (room <= 0)
            return FileReadError::None;
        const qint64 want = std::min(room, kChunk);
        const qsizetype at = data.size();
        data.resize(at + qsizetype(want));
        const ssize_t n = ::read(m_fd, data.data() + at, size_t(want));
        if (n < 0) {
            data.resize(at);
            if (errno == EINTR)
                continue;
            return fail(FileReadError::Unreadable, detail, errnoText("read"));
        }
        data.resize(at + qsizetype(n));
        if (n == 0)
            return FileReadError::None;
        if (wholeFile && data.size() > maxTotal) {
            data.clear();
            return fail(FileReadError::TooLarge, detail, QStringLiteral("holds more than %1 bytes").arg(maxTotal));
        }
    }
}

FileRead readRegularFile(const QString &path, qint64 maxBytes, const std::atomic<bool> *cancel)
{
    FileRead r;
    RegularFile file;
    r.error = file.open(path, &r.detail);
    if (r.error == FileReadError::None)
        r.error = file.readInto(r.data, maxBytes, true, cancel, &r.detail);
    if (r.error != FileReadError::None)
        r.data.clear();
    return r;
}

} // namespace lum
