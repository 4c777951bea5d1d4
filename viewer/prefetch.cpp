#include "viewer/prefetch.h"

#include <atomic>

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace lum {

Prefetcher::Prefetcher(Reader reader)
    : m_reader(reader ? std::move(reader) : Reader(readPictureSafely)),
      m_generation(std::make_shared<std::atomic<quint64>>(0))
{
    // One decode at a time: the next picture is all that is needed, and the GUI thread
    // keeps the other cores for painting.
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
}

Prefetcher::~Prefetcher()
{
    ++*m_generation;
    m_pool.waitForDone();
}

Prefetcher::Stamp Prefetcher::stampOf(const QString &path, QSize fitInto)
{
    const QFileInfo fi(path);
    return {path, fitInto, fi.exists() ? fi.size() : -1, fi.exists() ? fi.lastModified() : QDateTime()};
}

void Prefetcher::prepare(const QString &path, QSize fitInto)
{
    if (!m_enabled)
        return;
    const Stamp stamp = stampOf(path, fitInto);
    if (stamp.bytes <= 0)
        return;
    if (m_hasPending && m_pendingStamp == stamp)
        return;
    if (m_hasKept && m_keptStamp == stamp)
        return;
    const quint64 gen = ++*m_generation;
    auto generation = m_generation;
    Reader reader = m_reader;
    m_pendingStamp = stamp;
    m_hasPending = true;
    m_pending = QtConcurrent::run(&m_pool, [=]() -> PictureResult {
        if (generation->load() != gen) {
            PictureResult dropped;
            dropped.error = PictureError::Unreadable;
            dropped.detail = QStringLiteral("superseded");
            return dropped;
        }
        try {
            return reader(path, fitInto);
        } catch (...) {
            PictureResult failed;
            failed.error = PictureError::Damaged;
            failed.detail = QStringLiteral("reader threw");
            return failed;
        }
    });
}

void Prefetcher::keep(const QString &path, QSize fitInto, const PictureResult &picture)
{
    if (!m_enabled)
        return;
    m_keptStamp = stampOf(path, fitInto);
    m_kept = picture;
    m_hasKept = true;
}

std::optional<PictureResult> Prefetcher::take(const QString &path, QSize fitInto)
{
    if (!m_enabled)
        return std::nullopt;
    const Stamp stamp = stampOf(path, fitInto);
    if (m_hasKept && m_keptStamp == stamp)
        return m_kept;
    if (m_hasPending && m_pendingStamp == stamp) {
        m_hasPending = false;
        PictureResult r = m_pending.result();
        m_pending = {};
        return r;
    }
    return std::nullopt;
}

bool Prefetcher::waitForPrepared(int msecs)
{
    return m_pool.waitForDone(msecs);
}

void Prefetcher::clear()
{
    ++*m_generation;
    m_pool.waitForDone();
    m_pending = {};
    m_hasPending = false;
    m_kept = {};
    m_hasKept = false;
}

void Prefetcher::setEnabled(bool on)
{
    if (!on)
        clear();
    m_enabled = on;
}

} // namespace lum
