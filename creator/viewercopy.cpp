#include "creator/viewercopy.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/disclayout.h"

namespace lum {
namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Removes a tree whatever its permissions say (a runtime copied from a disc is read-only).
bool removeTree(const QByteArray &path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(path.constData()) == 0;
    ::chmod(path.constData(), (st.st_mode & 07777) | S_IRWXU);
    if (DIR *dir = ::opendir(path.constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                removeTree(path + '/' + entry->d_name);
        }
        ::closedir(dir);
    }
    return ::rmdir(path.constData()) == 0;
}

// Puts a tree on the disk: every file's data and every folder's entries. Only what we wrote,
// whatever else waits to be written on the same file system.
bool syncTree(const QByteArray &path, int *err)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) {
        *err = errno;
        return false;
    }
    if (S_ISLNK(st.st_mode))
        return true;
    if (S_ISDIR(st.st_mode)) {
        if (DIR *dir = ::opendir(path.constData())) {
            bool ok = true;
            while (const dirent *entry = ::readdir(dir)) {
                if (ok && std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    ok = syncTree(path + '/' + entry->d_name, err);
            }
            ::closedir(dir);
            if (!ok)
                return false;
        }
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 || ::fsync(fd) != 0) {
        *err = errno;
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

// Puts fresh in the place of at: in one step where the file system can swap two entries,
// else by moving the earlier entry aside first. Afterwards the earlier entry, when there was
// one, lies at fresh, so that the same call puts it back.
bool swapIn(const QByteArray &fresh, const QByteArray &at, bool hadOld, int *err)
{
    if (!hadOld) {
        if (::rename(fresh.constData(), at.constData()) == 0)
            return true;
        *err = errno;
        return false;
    }
    if (::renameat2(AT_FDCWD, fresh.constData(), AT_FDCWD, at.constData(), RENAME_EXCHANGE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        *err = errno;
        return false;
    }
    const QByteArray aside = fresh + ".alt";
    if (::rename(at.constData(), aside.constData()) != 0) {
        *err = errno;
        return false;
    }
    if (::rename(fresh.constData(), at.constData()) != 0) {
        *err = errno;
        ::rename(aside.constData(), at.constData());
        return false;
    }
    ::rename(aside.constData(), fresh.constData());
    return true;
}

} // namespace

QString ViewerCopy::workFolderPrefix()
{
    return QStringLiteral(".") + viewerProgramName() + QStringLiteral("-Kopie-");
}

ViewerCopy::ViewerCopy(const QString &viewerFolder, const QString &projectFolder)
    : m_viewerFolder(QDir::cleanPath(viewerFolder)), m_projectFolder(QDir::cleanPath(projectFolder))
{
}

void ViewerCopy::cancel()
{
    m_cancel.store(true);
    const std::lock_guard<std::mutex> lock(m_transferMutex);
    if (m_transfer)
        m_transfer->cancel();
}

ViewerCopy::Result ViewerCopy::fail(Failure failure, const QString &path, const QString &error)
{
    m_failure = failure;
    m_failedPath = path;
    m_error = error;
    return Result::Failed;
}

ViewerCopy::Result ViewerCopy::run()
{
    m_failure = Failure::None;
    m_failedPath.clear();
    m_error.clear();

    const QDir source(m_viewerFolder);
    const QDir project(m_projectFolder);
    const QString program = viewerProgramName();
    const QString runtime = viewerRuntimeFolderName();
    const QFileInfo sourceProgram(source.filePath(program));
    const QFileInfo sourceRuntime(source.filePath(runtime));
    if (!sourceProgram.isFile())
        return fail(Failure::ViewerMissing, sourceProgram.filePath(), QStringLiteral("no viewer program"));
    if (!sourceRuntime.isDir())
        return fail(Failure::ViewerMissing, sourceRuntime.filePath(), QStringLiteral("no runtime folder"));
    if (!project.exists())
        return fail(Failure::Transfer, m_projectFolder, QStringLiteral("no project folder"));
    if (sourceProgram.canonicalFilePath() == QFileInfo(project.filePath(program)).canonicalFilePath())
        return Result::Copied;  // the project is the creator's own folder: nothing to replace

    // Never put in the place of the user's own things: a folder where the program goes, or
    // anything but a folder where the runtime goes.
    struct stat st;
    const QByteArray targetProgram = native(project.filePath(program));
    const QByteArray targetRuntime = native(project.filePath(runtime));
    if (::lstat(targetProgram.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return fail(Failure::Blocked, project.filePath(program), QStringLiteral("a folder has the program's name"));
    const bool hadRuntime = ::lstat(targetRuntime.constData(), &st) == 0;
    if (hadRuntime && !S_ISDIR(st.st_mode))
        return fail(Failure::Blocked, project.filePath(runtime), QStringLiteral("a file has the runtime folder's name"));

    const QStringList stale = project.entryList({workFolderPrefix() + QLatin1Char('*')},
                                                QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : stale)
        removeTree(native(project.filePath(name)));

    QTemporaryDir work(project.filePath(workFolderPrefix() + QStringLiteral("XXXXXX")));
    if (!work.isValid())
        return fail(Failure::Transfer, m_projectFolder, work.errorString());
    work.setAutoRemove(false);
    const QByteArray workPath = native(work.path());
    struct Cleanup {
        QByteArray path;
        ~Cleanup() { removeTree(path); }
    } cleanup{workPath};

    FileTransfer transfer(TransferKind::Copy, {sourceProgram.filePath(), sourceRuntime.filePath()}, work.path());
    transfer.setProgressHandler([this](const TransferProgress &p) {
        if (m_onProgress)
            m_onProgress(p.bytesDone, p.bytesTotal);
    });
    {
        const std::lock_guard<std::mutex> lock(m_transferMutex);
        m_transfer = &transfer;
        if (m_cancel.load())
            transfer.cancel();
    }
    const TransferResult copied = transfer.run();
    {
        const std::lock_guard<std::mutex> lock(m_transferMutex);
        m_transfer = nullptr;
    }
    if (copied.outcome == TransferResult::Cancelled || m_cancel.load())
        return Result::Cancelled;
    if (copied.outcome == TransferResult::Failed || !copied.failures.isEmpty()) {
        m_transferFailure = copied.failures.isEmpty() ? TransferFailure{} : copied.failures.first();
        return fail(Failure::Transfer, m_transferFailure.path, m_transferFailure.detail);
    }

    // The earlier copy goes only when the new one is on the disk.
    int err = 0;
    if (!syncTree(workPath, &err))
        return fail(Failure::Transfer, work.path(), QString::fromLocal8Bit(std::strerror(err)));

    const QByteArray freshRuntime = workPath + '/' + native(runtime);
    if (!swapIn(freshRuntime, targetRuntime, hadRuntime, &err))
        return fail(Failure::Replace, project.filePath(runtime), QString::fromLocal8Bit(std::strerror(err)));
    if (::rename((workPath + '/' + native(program)).constData(), targetProgram.constData()) != 0) {
        err = errno;
        // Back to the earlier copy as a whole.
        int ignored = 0;
        if (hadRuntime)
            swapIn(freshRuntime, targetRuntime, true, &ignored);
        else
            ::rename(targetRuntime.constData(), freshRuntime.constData());
        return fail(Failure::Replace, project.filePath(program), QString::fromLocal8Bit(std::strerror(err)));
    }
    // The new names, too, should survive a crash (the earlier copy's files go next).
    const int projectFd = ::open(native(m_projectFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (projectFd >= 0) {
        ::fsync(projectFd);
        ::close(projectFd);
    }
    return Result::Copied;
}

} // namespace lum
