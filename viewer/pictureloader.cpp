#include "viewer/pictureloader.h"

#include <mutex>

#include <QFileInfo>
#include <QMetaObject>
#include <QThreadPool>

namespace lum {

namespace {

// One worker for the whole program: pictures are decoded one after the other, so that a
// disc of pictures at the pixel limit holds at most one of them in memory at a time, and
// the window thread keeps the other cores for painting. Never destroyed: a decode that
// nobody waits for any more may still be ending when the program does.
QThreadPool *decodePool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setObjectName(QStringLiteral("picture decoder"));
        return p;
    }();
    return pool;
}

PictureResult failed(PictureError error, const QString &detail)
{
    PictureResult r;
    r.error = error;
    r.detail = detail;
    return r;
}

} // namespace

struct PictureLoader::Job {
    Stamp stamp;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    PictureResult result;  // written by the worker before done is set
};

struct PictureLoader::Link {
    std::mutex mutex;
    PictureLoader *owner = nullptr;
};

PictureLoader::PictureLoader(Reader reader, QObject *parent)
    : QObject(parent),
      m_reader(reader ? std::move(reader)
                      : Reader([](const QString &path, QSize fitInto, const std::atomic<bool> &cancel) {
                            PictureReadOptions options;
                            options.cancel = &cancel;
                            return readPictureSafely(path, fitInto, options);
                        })),
      m_link(std::make_shared<Link>())
{
    m_link->owner = this;
}

PictureLoader::~PictureLoader()
{
    {
        std::lock_guard lock(m_link->mutex);
        m_link->owner = nullptr;
    }
    drop(m_request);
    drop(m_prepared);
}

PictureLoader::Stamp PictureLoader::stampOf(const QString &path, QSize fitInto)
{
    const QFileInfo fi(path);
    return {path, fitInto, fi.exists() ? fi.size() : -1, fi.exists() ? fi.lastModified() : QDateTime()};
}

void PictureLoader::drop(std::shared_ptr<Job> &job)
{
    if (job) {
        job->cancel.store(true);
        job.reset();
    }
}

std::shared_ptr<PictureLoader::Job> PictureLoader::start(const Stamp &stamp, int priority)
{
    auto job = std::make_shared<Job>();
    job->stamp = stamp;
    decodePool()->start(
        [job, link = m_link, reader = m_reader] {
            if (job->cancel.load()) {
                job->result = failed(PictureError::Cancelled, QStringLiteral("dropped before it started"));
            } else {
                try {
                    job->result = reader(job->stamp.path, job->stamp.size, job->cancel);
                } catch (...) {
                    job->result = failed(PictureError::Damaged, QStringLiteral("reader threw"));
                }
            }
            job->done.store(true, std::memory_order_release);
            std::lock_guard lock(link->mutex);
            if (PictureLoader *owner = link->owner)
                QMetaObject::invokeMethod(owner, [owner, job] { owner->finished(job); }, Qt::QueuedConnection);
        },
        priority);
    return job;
}

void PictureLoader::finished(const std::shared_ptr<Job> &job)
{
    // A preparation stays where it is until it is asked for; anything else was dropped.
    if (job != m_request)
        return;
    m_request.reset();
    emit delivered(job->stamp.path, job->stamp.size, job->result);
}

std::optional<PictureResult> PictureLoader::request(const QString &path, QSize fitInto)
{
    const Stamp stamp = stampOf(path, fitInto);
    if (m_request && m_request->stamp == stamp)
        return std::nullopt;
    drop(m_request);
    if (m_enabled && m_hasKept && m_keptStamp == stamp)
        return m_kept;
    if (m_prepared && m_prepared->stamp == stamp) {
        std::shared_ptr<Job> job = std::move(m_prepared);
        if (job->done.load(std::memory_order_acquire))
            return job->result;
        m_request = std::move(job);
        return std::nullopt;
    }
    // Prepared for where the user was going; the worker is needed for where they went.
    drop(m_prepared);
    m_request = start(stamp, 1);
    return std::nullopt;
}

void PictureLoader::cancelRequest()
{
    drop(m_request);
}

void PictureLoader::prepare(const QString &path, QSize fitInto)
{
    if (!m_enabled)
        return;
    const Stamp stamp = stampOf(path, fitInto);
    if (stamp.bytes <= 0)
        return;
    if ((m_request && m_request->stamp == stamp) || (m_prepared && m_prepared->stamp == stamp))
        return;
    if (m_hasKept && m_keptStamp == stamp)
        return;
    drop(m_prepared);
    m_prepared = start(stamp, 0);
}

void PictureLoader::keep(const QString &path, QSize fitInto, const PictureResult &picture)
{
    if (!m_enabled)
        return;
    m_keptStamp = stampOf(path, fitInto);
    m_kept = picture;
    m_hasKept = true;
}

bool PictureLoader::prepared(const QString &path, QSize fitInto) const
{
    const Stamp stamp = stampOf(path, fitInto);
    return (m_prepared && m_prepared->stamp == stamp) || (m_enabled && m_hasKept && m_keptStamp == stamp);
}

bool PictureLoader::waitForPrepared(int msecs)
{
    return decodePool()->waitForDone(msecs);
}

void PictureLoader::clear()
{
    drop(m_prepared);
    m_kept = {};
    m_hasKept = false;
}

void PictureLoader::setEnabled(bool on)
{
    if (!on) {
        drop(m_prepared);
        m_kept = {};
        m_hasKept = false;
    }
    m_enabled = on;
}

} // namespace lum
