#include "platform/fileops.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>

namespace lum {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

bool lstatPath(const QString &path, struct stat &st)
{
    return ::lstat(native(path).constData(), &st) == 0;
}

bool exists(const QString &path)
{
    struct stat st;
    return lstatPath(path, st);
}

QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QStringList childrenOf(const QString &folder, int *err)
{
    QStringList names;
    DIR *dir = ::opendir(native(folder).constData());
    if (!dir) {
        *err = errno;
        return names;
    }
    *err = 0;
    while (dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        names.append(QFile::decodeName(e->d_name));
    }
    ::closedir(dir);
    return names;
}

bool isFull(int err)
{
    return err == ENOSPC || err == EDQUOT || err == EFBIG;
}

// rename that never replaces; false with errno EEXIST when the target is there.
bool renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray f = native(from), t = native(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the flag: the check and the rename are not one step, which is the
    // best they allow.
    if (exists(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(f.constData(), t.constData()) == 0;
}

// A hidden name beside target that nobody else uses.
QString tempNameFor(const QString &target)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(36)]);
    return joined(parentOf(target), QLatin1Char('.') + nameOf(target) + QStringLiteral(".part-") + suffix);
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void keepTimes(const QString &path, const struct stat &st, bool link)
{
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, native(path).constData(), times, link ? AT_SYMLINK_NOFOLLOW : 0);
}

} // namespace

bool sameFileSystem(const QString &a, const QString &b)
{
    struct stat sa, sb;
    if (!lstatPath(QDir::cleanPath(a), sa) || ::stat(native(QDir::cleanPath(b)).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev;
}

TransferKind dropKind(bool allOnTargetFileSystem, bool ctrl, bool shift, bool moveAllowed)
{
    if (ctrl || !moveAllowed)
        return TransferKind::Copy;
    if (shift)
        return TransferKind::Move;
    return allOnTargetFileSystem ? TransferKind::Move : TransferKind::Copy;
}

TransferKind dropKind(const QStringList &sources, const QString &targetFolder, bool ctrl, bool shift,
                      bool moveAllowed)
{
    bool same = !sources.isEmpty();
    for (const QString &s : sources)
        same = same && sameFileSystem(s, targetFolder);
    return dropKind(same, ctrl, shift, moveAllowed);
}

bool transferIsNoOp(TransferKind kind, const QStringList &sources, const QString &targetFolder)
{
    if (kind != TransferKind::Move || sources.isEmpty())
        return false;
    struct stat target;
    if (::stat(native(QDir::cleanPath(targetFolder)).constData(), &target) != 0)
        return false;
    for (const QString &s : sources) {
        struct stat parent;
        if (::stat(native(parentOf(QDir::cleanPath(s))).constData(), &parent) != 0 || parent.st_dev != target.st_dev ||
            parent.st_ino != target.st_ino)
            return false;
    }
    return true;
}

namespace {
const char kGnomeFiles[] = "x-special/gnome-copied-files";
const char kMateFiles[] = "x-special/mate-copied-files";
const char kKdeCut[] = "application/x-kde-cutselection";
} // namespace

OfferedFiles offeredFiles(const QMimeData &data)
{
    OfferedFiles out;
    for (const QUrl &url : data.urls())
        if (url.isLocalFile())
            out.paths.append(QDir::cleanPath(url.toLocalFile()));
    for (const char *format : {kGnomeFiles, kMateFiles}) {
        if (!data.hasFormat(QLatin1String(format)))
            continue;
        const QList<QByteArray> lines = data.data(QLatin1String(format)).split('\n');
        if (!lines.isEmpty())
            out.cut = lines.first().trimmed() == "cut";
        if (out.paths.isEmpty()) {
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QUrl url = QUrl::fromEncoded(lines.at(i).trimmed());
                if (url.isLocalFile())
                    out.paths.append(QDir::cleanPath(url.toLocalFile()));
            }
        }
        break;
    }
    if (data.hasFormat(QLatin1String(kKdeCut)))
        out.cut = out.cut || data.data(QLatin1String(kKdeCut)).trimmed() == "1";
    return out;
}

void offerFiles(QMimeData &data, const QStringList &paths, bool cut)
{
    QList<QUrl> urls;
    QByteArray special = cut ? "cut" : "copy";
    for (const QString &p : paths) {
        const QUrl url = QUrl::fromLocalFile(p);
        urls.append(url);
        special += '\n' + url.toEncoded();
    }
    data.setUrls(urls);
    data.setText(paths.join(QLatin1Char('\n')));
    data.setData(QLatin1String(kGnomeFiles), special);
    data.setData(QLatin1String(kMateFiles), special);
    data.setData(QLatin1String(kKdeCut), cut ? "1" : "0");
}

struct FileTransfer::Totals {
    int files = 0;
    qint64 bytes = 0;
};

FileTransfer::FileTransfer(TransferKind kind, const QStringList &sources, const QString &targetFolder)
    : m_kind(kind), m_target(QDir::cleanPath(targetFolder))
{
    for (const QString &s : sources)
        m_sources.append(QDir::cleanPath(s));
}

void FileTransfer::progress(const QString &current)
{
    m_progress.current = current;
    if (m_onProgress)
        m_onProgress(m_progress);
}

FileTransfer::Step FileTransfer::fail(const QString &path, TransferError error, int err)
{
    m_result.failures.append({path, error, err ? QString::fromLocal8Bit(std::strerror(err)) : QString()});
    // What concerns the target concerns everything after it too.
    const bool fatal = error == TransferError::DiskFull || error == TransferError::TargetUnwritable;
    return fatal ? Step::Stop : Step::Failed;
}

bool FileTransfer::askReplace(const QString &source, const QString &target, Step &stop)
{
    ConflictAnswer answer = ConflictAnswer::Skip;
    if (m_haveForAll) {
        answer = m_forAll;
    } else if (m_onConflict) {
        const ConflictDecision d = m_onConflict({source, target});
        answer = d.answer;
        if (d.forAll && d.answer != ConflictAnswer::Cancel) {
            m_haveForAll = true;
            m_forAll = d.answer;
        }
    }
    if (answer == ConflictAnswer::Replace)
        return true;
    if (answer == ConflictAnswer::Cancel) {
        cancel();
        stop = Step::Stop;
    } else {
        ++m_result.skipped;
        stop = Step::Skipped;
    }
    return false;
}

void FileTransfer::scan(const QString &source, const QString &target, Totals &totals)
{
    struct stat st;
    if (!lstatPath(source, st))
        return;
    if (m_kind == TransferKind::Move && sameFileSystem(source, parentOf(target))) {
        struct stat t;
        if (!S_ISDIR(st.st_mode) || !lstatPath(target, t) || !S_ISDIR(t.st_mode)) {
            ++totals.files;  // one rename
            return;
        }
    } else if (!S_ISDIR(st.st_mode)) {
        ++totals.files;
        if (S_ISREG(st.st_mode))
            totals.bytes += st.st_size;
        return;
    }
    int err = 0;
    for (const QString &child : childrenOf(source, &err))
        scan(joined(source, child), joined(target, child), totals);
}

TransferResult FileTransfer::run()
{
    m_result = {};
    m_progress = {};
    m_haveForAll = false;

    struct stat target;
    if (::stat(native(m_target).constData(), &target) != 0 || !S_ISDIR(target.st_mode)) {
        fail(m_target, TransferError::TargetUnwritable, errno ? errno : ENOTDIR);
        m_result.outcome = TransferResult::Failed;
        return m_result;
    }

    Totals totals;
    for (const QString &s : std::as_const(m_sources))
        scan(s, joined(m_target, nameOf(s)), totals);
    m_progress.filesTotal = totals.files;
    m_progress.bytesTotal = totals.bytes;
    if (m_checkSpace && totals.bytes > 0) {
        struct statvfs vfs;
        if (::statvfs(native(m_target).constData(), &vfs) == 0) {
            const qint64 room = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
            if (totals.bytes > room) {
                fail(m_target, TransferError::DiskFull, ENOSPC);
                m_result.outcome = TransferResult::Failed;
                return m_result;
            }
        }
    }
    progress(QString());

    bool stopped = false;
    for (const QString &s : std::as_const(m_sources)) {
        if (transfer(s, joined(m_target, nameOf(s)), true) == Step::Stop) {
            stopped = true;
            break;
        }
    }
    m_result.bytesDone = m_progress.bytesDone;
    if (cancelled())
        m_result.outcome = TransferResult::Cancelled;
    else if (stopped)
        m_result.outcome = TransferResult::Failed;
    progress(QString());
    return m_result;
}

FileTransfer::Step FileTransfer::transfer(const QString &source, const QString &targetIn, bool topLevel)
{
    if (cancelled())
        return Step::Stop;
    QString target = targetIn;
    struct stat src;
    if (!lstatPath(source, src))
        return fail(source, errno == ENOENT ? TransferError::SourceMissing : TransferError::SourceUnreadable, errno);
    progress(source);
    const bool folder = S_ISDIR(src.st_mode);

    if (topLevel && folder) {
        const QString inside = QFileInfo(parentOf(target)).canonicalFilePath() + QLatin1Char('/');
        const QString self = QFileInfo(source).canonicalFilePath() + QLatin1Char('/');
        if (inside.startsWith(self))
            return fail(source, TransferError::IntoItself, 0);
    }

    bool replace = false;
    struct stat dst;
    if (lstatPath(target, dst)) {
        if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) {
            // The entry itself (or another name of it): a copy gets a name of its own, a
            // move has nothing to do.
            if (m_kind == TransferKind::Move) {
                ++m_progress.filesDone;
                ++m_result.filesDone;
                return Step::Done;
            }
            target = joined(parentOf(target), copyNameFor(parentOf(target), nameOf(target), folder));
        } else if (folder && S_ISDIR(dst.st_mode)) {
            const Step merged = transferFolder(source, target, false);
            if (topLevel && merged != Step::Stop)
                m_result.placed.append(nameOf(target));
            return merged;
        } else if (folder || S_ISDIR(dst.st_mode)) {
            ++m_progress.filesDone;
            return fail(source, TransferError::KindMismatch, 0);
        } else {
            Step stop = Step::Skipped;
            if (!askReplace(source, target, stop)) {
                ++m_progress.filesDone;
                return stop;
            }
            replace = true;
        }
    }

    const bool move = m_kind == TransferKind::Move;
    if (move) {
        const QByteArray f = native(source), t = native(target);
        const bool renamed = replace ? ::rename(f.constData(), t.constData()) == 0 : renameNoReplace(source, target);
        if (renamed) {
            ++m_progress.filesDone;
            ++m_result.filesDone;
            if (topLevel)
                m_result.placed.append(nameOf(target));
            return Step::Done;
        }
        if (errno == EEXIST)
            return transfer(source, targetIn, topLevel);  // appeared meanwhile: ask
        if (errno != EXDEV) {
            const int err = errno;
            ++m_progress.filesDone;
            return fail(source, err == ENOENT ? TransferError::SourceMissing : TransferError::TargetUnwritable, err);
        }
    }

    Step step;
    if (folder) {
        if (::mkdir(native(target).constData(), 0700) != 0) {
            const int err = errno;
            if (err == EEXIST)
                return transfer(source, targetIn, topLevel);
            return fail(source, isFull(err) ? TransferError::DiskFull : TransferError::TargetUnwritable, err);
        }
        step = transferFolder(source, target, true);
    } else if (S_ISLNK(src.st_mode)) {
        step = copyLink(source, target, replace);
    } else if (S_ISREG(src.st_mode)) {
        step = copyFile(source, target, replace, move);
    } else {
        ++m_progress.filesDone;
        return fail(source, TransferError::NotRegular, 0);
    }
    if (step == Step::Done && topLevel)
        m_result.placed.append(nameOf(target));
    if (step == Step::Done && !folder)
        ++m_result.filesDone;
    if (step == Step::Done && move && !folder) {
        if (::unlink(native(source).constData()) != 0)
            return fail(source, TransferError::SourceKept, errno);
    }
    return step;
}

FileTransfer::Step FileTransfer::transferFolder(const QString &source, const QString &target, bool created)
{
    struct stat src;
    int err = 0;
    const QStringList children = childrenOf(source, &err);
    if (err != 0 || !lstatPath(source, src)) {
        if (created)
            ::rmdir(native(target).constData());
        return fail(source, TransferError::SourceUnreadable, err ? err : errno);
    }
    bool failed = false, skipped = false, stopped = false;
    for (const QString &child : children) {
        const Step s = transfer(joined(source, child), joined(target, child), false);
        if (s == Step::Stop) {
            stopped = true;
            break;
        }
        failed = failed || s == Step::Failed;
        skipped = skipped || s == Step::Skipped;
    }
    if (created) {
        int left = 0;
        if (stopped && childrenOf(target, &left).isEmpty() && left == 0) {
            // Nothing of this folder was done: leave no trace of it.
            ::rmdir(native(target).constData());
            return Step::Stop;
        }
        ::chmod(native(target).constData(), src.st_mode & 07777);
        keepTimes(target, src, false);
    }
    if (stopped)
        return Step::Stop;
    if (failed)
        return Step::Failed;
    if (skipped)
        return Step::Skipped;
    if (m_kind == TransferKind::Move && ::rmdir(native(source).constData()) != 0)
        return fail(source, TransferError::SourceKept, errno);
    return Step::Done;
}

FileTransfer::Step FileTransfer::placeTemp(const QString &temp, const QString &source, const QString &target,
                                           bool replace)
{
    const QByteArray tmp = native(temp);
    if (replace ? ::rename(tmp.constData(), native(target).constData()) == 0 : renameNoReplace(temp, target))
        return Step::Done;
    const int err = errno;
    if (err == EEXIST) {
        // Someone made the target while we copied: that one is a conflict of its own.
        Step stop = Step::Skipped;
        if (askReplace(source, target, stop)) {
            if (::rename(tmp.constData(), native(target).constData()) == 0)
                return Step::Done;
            const int again = errno;
            ::unlink(tmp.constData());
            return fail(source, isFull(again) ? TransferError::DiskFull : TransferError::TargetUnwritable, again);
        }
        ::unlink(tmp.constData());
        return stop;
    }
    ::unlink(tmp.constData());
    return fail(source, isFull(err) ? TransferError::DiskFull : TransferError::TargetUnwritable, err);
}

FileTransfer::Step FileTransfer::copyLink(const QString &source, const QString &target, bool replace)
{
    ++m_progress.filesDone;
    struct stat src;
    std::vector<char> buf(4096);
    ssize_t n = -1;
    if (lstatPath(source, src))
        n = ::readlink(native(source).constData(), buf.data(), buf.size() - 1);
    if (n < 0)
        return fail(source, errno == ENOENT ? TransferError::SourceMissing : TransferError::SourceUnreadable, errno);
    buf[size_t(n)] = '\0';
    QString temp;
    for (int attempt = 0;; ++attempt) {
        temp = tempNameFor(target);
        if (::symlink(buf.data(), native(temp).constData()) == 0)
            break;
        const int err = errno;
        if (err != EEXIST || attempt > 20)
            return fail(source, isFull(err) ? TransferError::DiskFull : TransferError::TargetUnwritable, err);
    }
    keepTimes(temp, src, true);
    return placeTemp(temp, source, target, replace);
}

FileTransfer::Step FileTransfer::copyFile(const QString &source, const QString &target, bool replace, bool durable)
{
    const int in = ::open(native(source).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0) {
        ++m_progress.filesDone;
        return fail(source, errno == ENOENT ? TransferError::SourceMissing : TransferError::SourceUnreadable, errno);
    }
    struct stat src;
    ::fstat(in, &src);
    ::posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);

    QString temp;
    int out = -1;
    for (int attempt = 0; out < 0; ++attempt) {
        temp = tempNameFor(target);
        out = ::open(native(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0 && (errno != EEXIST || attempt > 20)) {
            const int err = errno;
            ::close(in);
            ++m_progress.filesDone;
            return fail(source, isFull(err) ? TransferError::DiskFull : TransferError::TargetUnwritable, err);
        }
    }

    // Whatever stops the copy, the half file goes.
    auto abandon = [&](Step step) {
        ::close(out);
        ::unlink(native(temp).constData());
        ::close(in);
        ++m_progress.filesDone;
        return step;
    };

    bool inKernel = true;
    std::vector<char> buffer;
    for (;;) {
        if (cancelled())
            return abandon(Step::Stop);
        ssize_t n;
        if (inKernel) {
            n = ::copy_file_range(in, nullptr, out, nullptr, size_t(m_chunk), 0);
            if (n < 0 && errno != EINTR && !isFull(errno)) {
                // Not offered between these two (or an error whose side only a plain read
                // and write can tell): go on from the same offsets the plain way.
                inKernel = false;
                continue;
            }
        } else {
            if (buffer.empty())
                buffer.resize(size_t(std::min<qint64>(m_chunk, 1 << 20)));
            n = ::read(in, buffer.data(), buffer.size());
            if (n < 0 && errno != EINTR)
                return abandon(fail(source, TransferError::SourceUnreadable, errno));
            for (ssize_t written = 0; n > 0 && written < n;) {
                const ssize_t w = ::write(out, buffer.data() + written, size_t(n - written));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0) {
                    const int err = w < 0 ? errno : ENOSPC;
                    return abandon(fail(source, isFull(err) ? TransferError::DiskFull : TransferError::TargetUnwritable, err));
                }
                written += w;
            }
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon(fail(source, TransferError::DiskFull, errno));
        }
        if (n == 0)
            break;
        m_progress.bytesDone += n;
        progress(source);
    }

    ::fchmod(out, src.st_mode & 07777 & ~mode_t(S_ISUID | S_ISGID));
    const struct timespec times[2] = {src.st_atim, src.st_mtim};
    ::futimens(out, times);
    if (durable && ::fsync(out) != 0) {
        const int err = errno;
        return abandon(fail(source, isFull(err) ? TransferError::DiskFull : TransferError::TargetUnwritable, err));
    }
    if (::close(out) != 0) {
        // Some file systems report a full disc only here.
        const int err = errno;
        ::unlink(native(temp).constData());
        ::close(in);
        ++m_progress.filesDone;
        return fail(source, isFull(err) ? TransferError::DiskFull : TransferError::TargetUnwritable, err);
    }
    ::close(in);
    ++m_progress.filesDone;
    const Step placed = placeTemp(temp, source, target, replace);
    if (placed == Step::Done && durable)
        syncFolder(parentOf(target));
    return placed;
}

bool moveToTrash(const QString &path, QString *error)
{
    // The home trash can only be made inside an existing data folder; without it Qt 6.4
    // "trashes" into files/ and info/ below the working directory and reports success.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.isEmpty())
        QDir().mkpath(data);
    QFile file(path);
    if (!file.moveToTrash()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QString where = file.fileName();
    if (QFileInfo(where).isAbsolute())
        return true;
    // Put it back where the user had it; the note beside it goes too.
    const QString stray = QFileInfo(where).absoluteFilePath();
    const QString note = QFileInfo(QFileInfo(stray).absolutePath() + QStringLiteral("/../info/") + QFileInfo(stray).fileName()
                                   + QStringLiteral(".trashinfo")).absoluteFilePath();
    const bool back = ::rename(native(stray).constData(), native(path).constData()) == 0;
    if (back) {
        ::unlink(native(note).constData());
        // The two folders it made, when nothing else is in them.
        ::rmdir(native(QFileInfo(stray).absolutePath()).constData());
        ::rmdir(native(QFileInfo(note).absolutePath()).constData());
    }
    if (error)
        *error = back ? QStringLiteral("no trash could be made for this file")
                      : QStringLiteral("the trash misplaced the file at %1").arg(stray);
    return false;
}

FolderContent countFolder(const QString &path, const std::atomic<bool> *cancel)
{
    FolderContent content;
    QStringList pending{QDir::cleanPath(path)};
    while (!pending.isEmpty()) {
        if (cancel && cancel->load())
            break;
        const QString folder = pending.takeLast();
        const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            continue;
        }
        while (dirent *e = ::readdir(dir)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
                continue;
            struct stat st;
            if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(st.st_mode)) {
                ++content.folders;
                pending.append(joined(folder, QFile::decodeName(e->d_name)));
            } else {
                ++content.files;
                content.bytes += st.st_size;
            }
        }
        ::closedir(dir);
    }
    return content;
}

bool isTransferTemp(const QString &name)
{
    const qsizetype n = name.size();
    if (n < 14 || !name.startsWith(QLatin1Char('.')) || name.mid(n - 12, 6) != QLatin1String(".part-"))
        return false;
    for (qsizetype i = n - 6; i < n; ++i) {
        const QChar c = name.at(i);
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
    }
    return true;
}

QString copyNameFor(const QString &folder, const QString &name, bool isFolder)
{
    QString stem = name, ext;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (!isFolder && dot > 0) {
        stem = name.left(dot);
        ext = name.mid(dot);
    }
    for (int n = 1;; ++n) {
        const QString mark = n == 1 ? QStringLiteral(" (Kopie)") : QStringLiteral(" (Kopie %1)").arg(n);
        const QString candidate = stem + mark + ext;
        if (!exists(joined(folder, candidate)))
            return candidate;
    }
}

} // namespace lum
