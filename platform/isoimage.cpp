#include "platform/isoimage.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#define LIBISOFS_WITHOUT_LIBBURN yes
#include <libisofs/libisofs.h>

namespace lum {
namespace {

// libisofs keeps its character set, message queue and abort level for the whole process, so
// images are made one at a time.
std::mutex &libraryMutex()
{
    static std::mutex mutex;
    return mutex;
}

bool libraryReady()
{
    static const bool ready = [] {
        if (iso_init() < 0)
            return false;
        // Qt hands file names over as UTF-8 whatever the locale says.
        iso_set_local_charset(const_cast<char *>("UTF-8"), 0);
        // Messages are queued for us, never printed; a file that cannot be read or changes
        // while it is read stops the image instead of leaving zeros in its place.
        iso_set_msgs_severities(const_cast<char *>("SORRY"), const_cast<char *>("NEVER"), const_cast<char *>(""));
        iso_set_abort_severity(const_cast<char *>("SORRY"));
        return true;
    }();
    return ready;
}

// The first serious message libisofs queued since the last call; the queue is emptied.
QString takeLibraryMessages()
{
    QString first;
    int code = 0, imageId = 0;
    char text[ISO_MSGS_MESSAGE_LEN];
    char severity[80];
    while (iso_obtain_msgs(const_cast<char *>("SORRY"), &code, &imageId, text, severity) == 1) {
        if (first.isEmpty())
            first = QString::fromUtf8(text);
    }
    return first;
}

QString libraryError(int code)
{
    return QString::fromUtf8(iso_error_to_msg(code));
}

struct ImageDeleter {
    void operator()(IsoImage *image) const { iso_image_unref(image); }
};
struct OptionsDeleter {
    void operator()(IsoWriteOpts *options) const { iso_write_opts_free(options); }
};
// The image stream; dropping it before its end stops the image thread.
class Stream {
public:
    explicit Stream(burn_source *source) : m_source(source) {}
    ~Stream() { close(); }
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;

    qint64 size() const { return m_source->get_size(m_source); }
    int read(unsigned char *buffer, int size) { return m_source->read_xt(m_source, buffer, size); }
    void setComplete() { m_complete = true; }
    // Waits for the image thread to end.
    void close()
    {
        if (!m_source)
            return;
        if (!m_complete)
            m_source->cancel(m_source);
        m_source->free_data(m_source);
        std::free(m_source);
        m_source = nullptr;
    }

private:
    burn_source *m_source;
    bool m_complete = false;
};

// What a pressed disc shows: everything readable by all, run bits kept, nothing writable,
// owned by root.
void setDiscAttributes(IsoNode *node, mode_t diskMode)
{
    mode_t mode = S_IRUSR | S_IRGRP | S_IROTH;
    if (S_ISDIR(diskMode) || (diskMode & (S_IXUSR | S_IXGRP | S_IXOTH)))
        mode |= S_IXUSR | S_IXGRP | S_IXOTH;
    if (!S_ISLNK(diskMode))
        iso_node_set_permissions(node, mode);
    iso_node_set_uid(node, 0);
    iso_node_set_gid(node, 0);
}

// The image must be on the disk before it replaces an earlier one. Sending it there while it
// is made, a few megabytes behind, costs nothing, where one flush at the end would add the
// whole write-out to the wait.
class Writeback {
public:
    explicit Writeback(QFileDevice &file) : m_file(file) {}

    void written(qint64 end)
    {
        constexpr qint64 step = 32 << 20;
        if (end - m_started < step)
            return;
        if (!m_file.flush())
            return;  // the next write reports it
        const int fd = m_file.handle();
        ::sync_file_range(fd, m_started, end - m_started, SYNC_FILE_RANGE_WRITE);
        // Keep the pages in flight bounded: wait for the step before this one.
        if (m_started > m_waited)
            ::sync_file_range(fd, m_waited, m_started - m_waited,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        m_waited = m_started;
        m_started = end;
    }

private:
    QFileDevice &m_file;
    qint64 m_started = 0;
    qint64 m_waited = 0;
};

} // namespace

QString isoVolumeLabel(const QString &label)
{
    QString out;
    for (int i = 0; i < label.size(); ++i) {
        const QChar c = label.at(i);
        if (c.isHighSurrogate() && i + 1 < label.size() && label.at(i + 1).isLowSurrogate()) {
            out += QLatin1Char('_');
            ++i;
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSurrogate()
                   || QStringLiteral("*/:;?\\").contains(c)) {
            out += QLatin1Char('_');
        } else {
            out += c;
        }
    }
    return out.trimmed().left(32).trimmed();
}

void IsoImageWriter::setVolumeLabel(const QString &label)
{
    m_label = isoVolumeLabel(label);
}

IsoImageWriter::Result IsoImageWriter::fail(Failure failure, const QString &path, const QString &error)
{
    m_failure = failure;
    m_failedPath = path;
    m_error = error;
    return Result::Failed;
}

namespace {

// Fills the image tree from the disk, folder by folder.
class TreeBuilder {
public:
    TreeBuilder(IsoImage *image, const IsoImageWriter::ProgressHandler &progress, const std::atomic<bool> &cancel)
        : m_image(image), m_progress(progress), m_cancel(cancel)
    {
    }

    enum class Outcome { Done, Cancelled, Failed };

    Outcome add(IsoDir *parent, const QByteArray &diskFolder)
    {
        DIR *dir = ::opendir(diskFolder.constData());
        if (!dir)
            return failed(diskFolder, QStringLiteral("cannot read the folder: %1").arg(qt_error_string(errno)));
        std::vector<QByteArray> names;
        while (const dirent *entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end());

        for (const QByteArray &name : names) {
            if (++m_entries % 256 == 0 && m_progress)
                m_progress(0, 0);
            if (m_cancel.load())
                return Outcome::Cancelled;
            const QByteArray path = diskFolder + '/' + name;
            struct stat st;
            if (::lstat(path.constData(), &st) != 0)
                return failed(path, QStringLiteral("cannot read: %1").arg(qt_error_string(errno)));
            if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
                continue;
            if (!S_ISLNK(st.st_mode)) {
                // Found now with its name rather than as a short read in the middle of the image.
                const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | (S_ISDIR(st.st_mode) ? O_DIRECTORY : 0));
                if (fd < 0)
                    return failed(path, QStringLiteral("cannot open: %1").arg(qt_error_string(errno)));
                ::close(fd);
            }
            IsoNode *node = nullptr;
            const int result = iso_tree_add_new_node(m_image, parent, name.constData(), path.constData(), &node);
            if (result < 0)
                return failed(path, libraryError(result));
            setDiscAttributes(node, st.st_mode);
            if (S_ISREG(st.st_mode))
                m_files.push_back({path, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec});
            if (S_ISDIR(st.st_mode)) {
                const Outcome inner = add(reinterpret_cast<IsoDir *>(node), path);
                if (inner != Outcome::Done)
                    return inner;
            }
        }
        return Outcome::Done;
    }

    // The first file that is not as it was when it was added (the image thread pads a file
    // that shrinks after it was opened and takes whatever a file holds when it is read);
    // empty when none changed.
    QString changedFile() const
    {
        for (const FileState &file : m_files) {
            struct stat st;
            if (::stat(file.path.constData(), &st) != 0 || st.st_size != file.size
                || st.st_mtim.tv_sec != file.seconds || st.st_mtim.tv_nsec != file.nanoseconds)
                return QFile::decodeName(file.path);
        }
        return QString();
    }

    QString failedPath() const { return m_failedPath; }
    QString error() const { return m_error; }

private:
    struct FileState {
        QByteArray path;
        off_t size;
        time_t seconds;
        long nanoseconds;
    };

    Outcome failed(const QByteArray &path, const QString &error)
    {
        m_failedPath = QFile::decodeName(path);
        m_error = error;
        return Outcome::Failed;
    }

    IsoImage *m_image;
    const IsoImageWriter::ProgressHandler &m_progress;
    const std::atomic<bool> &m_cancel;
    qint64 m_entries = 0;
    std::vector<FileState> m_files;
    QString m_failedPath;
    QString m_error;
};

} // namespace

IsoImageWriter::Result IsoImageWriter::write(const QString &folder, const QString &imagePath)
{
    m_failure = Failure::None;
    m_failedPath.clear();
    m_error.clear();

    const std::lock_guard<std::mutex> lock(libraryMutex());
    if (!libraryReady())
        return fail(Failure::Target, QString(), QStringLiteral("the image library cannot be started"));
    takeLibraryMessages();

    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        return fail(Failure::Source, folder, QStringLiteral("not a folder"));

    IsoImage *rawImage = nullptr;
    const QByteArray label = m_label.toUtf8();
    int result = iso_image_new(label.constData(), &rawImage);
    if (result < 0)
        return fail(Failure::Target, QString(), libraryError(result));
    const std::unique_ptr<IsoImage, ImageDeleter> image(rawImage);
    // Links are kept as links; special files never reach the tree (see TreeBuilder).
    iso_tree_set_follow_symlinks(image.get(), 0);
    iso_tree_set_ignore_hidden(image.get(), 0);

    IsoDir *root = iso_image_get_root(image.get());
    setDiscAttributes(reinterpret_cast<IsoNode *>(root), S_IFDIR);
    TreeBuilder builder(image.get(), m_onProgress, m_cancel);
    switch (builder.add(root, QFile::encodeName(folderInfo.absoluteFilePath()))) {
    case TreeBuilder::Outcome::Cancelled:
        return Result::Cancelled;
    case TreeBuilder::Outcome::Failed:
        return fail(Failure::Source, builder.failedPath(), builder.error());
    case TreeBuilder::Outcome::Done:
        break;
    }

    IsoWriteOpts *rawOptions = nullptr;
    result = iso_write_opts_new(&rawOptions, 0);
    if (result < 0)
        return fail(Failure::Target, QString(), libraryError(result));
    const std::unique_ptr<IsoWriteOpts, OptionsDeleter> options(rawOptions);
    // Level 3 lets single files exceed 4 GiB. Joliet names and paths may be longer than the
    // standard allows, as photo names often are; every current system reads them.
    iso_write_opts_set_iso_level(options.get(), 3);
    iso_write_opts_set_rockridge(options.get(), 1);
    iso_write_opts_set_joliet(options.get(), 1);
    iso_write_opts_set_joliet_longer_paths(options.get(), 1);
    iso_write_opts_set_joliet_long_names(options.get(), 1);
    // File times in the directory records too, not the time of writing.
    iso_write_opts_set_dir_rec_mtime(options.get(), 1 | 2);
    iso_write_opts_set_fifo_size(options.get(), 8192);  // 16 MiB between the image thread and us

    burn_source *rawSource = nullptr;
    result = iso_image_create_burn_source(image.get(), options.get(), &rawSource);
    if (result < 0) {
        const QString message = takeLibraryMessages();
        return fail(Failure::Source, QString(), message.isEmpty() ? libraryError(result) : message);
    }
    Stream source(rawSource);
    const qint64 total = source.size();

    // An earlier image gives its room back only when the new one has replaced it.
    const QString target = QFileInfo(imagePath).absoluteFilePath();
    const QStorageInfo storage(QFileInfo(target).absolutePath());
    if (storage.isValid() && storage.bytesAvailable() < total)
        return fail(Failure::NoSpace, target,
                    QStringLiteral("%1 bytes needed, %2 free").arg(total).arg(storage.bytesAvailable()));

    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return fail(Failure::Target, target, file.errorString());

    Writeback writeback(file);
    constexpr qint64 chunkSize = 1 << 20;  // a multiple of the 2048-byte sector
    std::vector<unsigned char> buffer(chunkSize);
    qint64 done = 0;
    if (m_onProgress)
        m_onProgress(0, total);
    while (done < total) {
        if (m_cancel.load()) {
            file.cancelWriting();
            return Result::Cancelled;
        }
        // The stream hands out whole requests only, so the last one asks for exactly the rest.
        const int want = int(std::min(chunkSize, total - done));
        const int got = source.read(buffer.data(), want);
        if (got != want) {
            file.cancelWriting();
            const QString message = takeLibraryMessages();
            return fail(Failure::Source, builder.changedFile(),
                        message.isEmpty() ? QStringLiteral("the image stream ended early") : message);
        }
        if (file.write(reinterpret_cast<const char *>(buffer.data()), got) != got) {
            const QString error = file.errorString();
            file.cancelWriting();
            const QStorageInfo after(QFileInfo(target).absolutePath());
            if (after.isValid() && after.bytesAvailable() < total - done)
                return fail(Failure::NoSpace, target, error);
            return fail(Failure::Target, target, error);
        }
        done += got;
        writeback.written(done);
        if (m_onProgress)
            m_onProgress(done, total);
    }
    source.setComplete();
    source.close();
    const QString late = takeLibraryMessages();
    if (!late.isEmpty()) {
        file.cancelWriting();
        return fail(Failure::Source, QString(), late);
    }
    const QString changed = builder.changedFile();
    if (!changed.isEmpty()) {
        file.cancelWriting();
        return fail(Failure::Source, changed, QStringLiteral("changed while the image was written"));
    }
    if (!file.commit())
        return fail(Failure::Target, target, file.errorString());
    return Result::Written;
}

} // namespace lum
