#include "viewer/firstpicture.h"

#include <exception>

#include <QFileInfo>

#include "platform/fileread.h"
#include "platform/winpath.h"
#include "viewer/filelist.h"
#include "viewer/lmGlobal.h"
#include "viewer/pictureloader.h"
#include "viewer/starttrace.h"

namespace lum {

namespace {

// Enough for every reader's recogniser to tell a JPEG.
constexpr qint64 kHeadBytes = 4096;

} // namespace

FirstPicture::FirstPicture(const QString &programFolder, std::shared_future<ProjectFileRead> config,
                           std::optional<QSize> areaGuess, Reader reader)
    : m_reader(reader ? std::move(reader)
                      : Reader([](const QString &path, QSize fitInto, const std::atomic<bool> &cancel) {
                            PictureReadOptions options;
                            options.cancel = &cancel;
                            return readPictureSafely(path, fitInto, options);
                        })),
      m_config(std::move(config)),
      m_guess(areaGuess), m_thread(&FirstPicture::run, this, programFolder)
{
}

FirstPicture::FirstPicture(const QString &programFolder, QSize areaGuess, Reader reader)
    : FirstPicture(programFolder, readConfigWhenAsked(programFolder), areaGuess, std::move(reader))
{
}

FirstPicture::~FirstPicture()
{
    {
        std::lock_guard lock(m_mutex);
        stopLocked();
        m_ready = nullptr;
    }
    m_changed.notify_all();
    m_thread.join();
}

FirstPicture::Stamp FirstPicture::stampOf(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() ? Stamp{fi.size(), fi.lastModified()} : Stamp{};
}

void FirstPicture::run(QString programFolder)
{
    try {
        work(programFolder);
    } catch (...) {
        // Whatever went wrong here, the main window does the work itself.
    }
    finish();
}

void FirstPicture::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_phase = Phase::Done;
        // Under the lock, so that release() cannot return while the call is under way.
        if (m_ready) {
            m_ready();
            m_ready = nullptr;
        }
    }
    m_changed.notify_all();
}

bool FirstPicture::waitUntilDone(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return m_phase == Phase::Done; });
}

void FirstPicture::stopLocked()
{
    m_stop = true;
    m_cancel.store(true);
}

void FirstPicture::work(const QString &programFolder)
{
    if (programFolder.isEmpty() || !m_config.valid())
        return;
    const QString folder = withTrailingSlash(programFolder);
    const ProjectFileRead &config = m_config.get();
    if (!config.ok())
        return;
    // The main window makes its catalogue the same way.
    const SeriesList series = viewerSeries(config.config.Images, folder);
    if (series.isEmpty())
        return;
    const SeriesEntry first = series.first();
    const QLocale locale = QLocale::system();
    QStringList files = buildFileList(first.folder, first.mask, locale);
    traceStart("first series listed");
    const QString path = files.value(0);
    {
        std::lock_guard lock(m_mutex);
        m_folder = first.folder;
        m_mask = first.mask;
        m_locale = locale;
        if (!m_stop)
            m_files = std::move(files);
        m_listed = true;
        m_path = path;
        m_phase = Phase::Preparing;
    }
    m_changed.notify_all();
    if (path.isEmpty())
        return;

    // Ask for the whole file now: on a disc the seek and the read are the slow part, and
    // they can run while nothing here needs the data yet.
    QByteArray head;
    RegularFile file;
    if (file.open(path) == FileReadError::None) {
        file.willNeed();
        file.readInto(head, kHeadBytes, false);
    }
    const bool jpeg = recognisePicture(head, QFileInfo(path).suffix()) == PictureFormat::Jpeg;

    QSize area;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stop || m_area || m_guess; });
        const QSize guess = m_guess.value_or(QSize());
        if (!jpeg || !guess.isValid() || guess.isEmpty())
            m_changed.wait(lock, [&] { return m_stop || m_area; });
        if (m_stop)
            return;
        area = m_area ? *m_area : guess;
    }
    for (;;) {
        const Stamp stamp = stampOf(path);
        traceStart("first picture decode begins");
        PictureResult r = m_reader(path, area, m_cancel);
        traceStart("first picture decoded");
        std::unique_lock lock(m_mutex);
        // A guess counts only once the main thread has confirmed the area.
        m_changed.wait(lock, [&] { return m_stop || m_area; });
        if (m_stop)
            return;  // nobody waits for it any more
        if (*m_area != area) {
            area = *m_area;
            continue;
        }
        m_result = std::move(r);
        m_resultArea = area;
        m_resultStamp = stamp;
        return;
    }
}

void FirstPicture::setAreaGuess(QSize areaGuess)
{
    {
        std::lock_guard lock(m_mutex);
        m_guess = areaGuess;
    }
    m_changed.notify_all();
}

void FirstPicture::setArea(QSize area)
{
    {
        std::lock_guard lock(m_mutex);
        m_area = area;
    }
    m_changed.notify_all();
}

std::optional<QStringList> FirstPicture::takeFileList(const QString &folder, const QString &mask,
                                                      const QLocale &locale)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_phase != Phase::Listing; });
    if (!m_listed || m_listTaken)
        return std::nullopt;
    m_listTaken = true;
    if (folder != m_folder || mask != m_mask || locale != m_locale)
        return std::nullopt;
    return std::move(m_files);
}

void FirstPicture::release()
{
    {
        std::lock_guard lock(m_mutex);
        stopLocked();
        m_ready = nullptr;
        m_result.reset();
        m_files.clear();
        m_listTaken = true;
    }
    m_changed.notify_all();
}

FirstPicture::Claim FirstPicture::claimPicture(const QString &path, QSize area, std::function<void()> ready)
{
    Claim claim;
    Stamp stamp;
    {
        std::unique_lock lock(m_mutex);
        if (!m_area) {
            m_area = area;
            m_changed.notify_all();
        }
        // Worth waiting for only while the worker may still deliver exactly this: whatever
        // it decodes now, it ends with the confirmed area.
        const bool mayDeliver = m_phase == Phase::Listing
            || (m_phase != Phase::Done && m_path == path && *m_area == area);
        if (mayDeliver) {
            claim.state = Claim::Pending;
            m_ready = std::move(ready);
            return claim;
        }
        const bool matches = m_result && m_path == path && m_resultArea == area;
        if (matches) {
            claim.picture = std::move(m_result);
            stamp = m_resultStamp;
            m_stop = true;
        } else {
            stopLocked();
        }
        m_ready = nullptr;
        m_result.reset();
    }
    m_changed.notify_all();
    if (claim.picture && stampOf(path) != stamp)
        claim.picture.reset();  // changed on disk meanwhile
    claim.state = claim.picture ? Claim::Ready : Claim::None;
    return claim;
}

std::optional<PictureResult> FirstPicture::takePicture(const QString &path, QSize area)
{
    for (;;) {
        std::mutex m;
        std::condition_variable cv;
        bool ended = false;
        const Claim claim = claimPicture(path, area, [&] {
            std::lock_guard lock(m);
            ended = true;
            cv.notify_all();
        });
        if (claim.state != Claim::Pending)
            return claim.picture;
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return ended; });
    }
}

} // namespace lum
