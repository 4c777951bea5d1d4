#include "platform/thumbnails.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include "platform/picture.h"

namespace lum {

namespace {

// Enough for a few thousand thumbnails of a disc's series; a file manager wandering through
// many folders drops the oldest.
constexpr qsizetype kKeptBytes = 128 << 20;
// Requests long scrolled past are dropped; they are asked again when seen again.
constexpr qsizetype kWaitingMax = 400;

} // namespace

ThumbnailMaker &ThumbnailMaker::instance()
{
    static ThumbnailMaker maker;
    return maker;
}

ThumbnailMaker::ThumbnailMaker(QObject *parent) : QObject(parent), m_made(kKeptBytes)
{
    m_pool.setMaxThreadCount(m_workers);
    m_pool.setThreadPriority(QThread::LowPriority);
}

ThumbnailMaker::~ThumbnailMaker()
{
    m_waiting.clear();
    m_pool.waitForDone();
}

void ThumbnailMaker::setWorkers(int count)
{
    m_workers = std::max(1, count);
    m_pool.setMaxThreadCount(m_workers);
    startNext();
}

QIcon ThumbnailMaker::thumbnail(const Source &source, QSize size, const QObject *requester)
{
    const Key key{source.path, size, source.bytes, source.modified};
    if (const QIcon *icon = m_made.object(key))
        return *icon;
    if (m_failed.contains(key) || m_running.contains(key))
        return {};
    for (qsizetype i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting.at(i).key == key) {
            // Asked again: it is on screen now, so it moves to the front.
            Request r = m_waiting.takeAt(i);
            if (!r.requesters.contains(requester))
                r.requesters.append(requester);
            m_waiting.append(std::move(r));
            return {};
        }
    }
    m_waiting.append({key, {requester}});
    if (m_waiting.size() > kWaitingMax)
        m_waiting.removeFirst();
    startNext();
    return {};
}

void ThumbnailMaker::startNext()
{
    while (int(m_running.size()) < m_workers && !m_waiting.isEmpty()) {
        const Key key = m_waiting.takeLast().key;
        m_running.insert(key);
        const QPointer<ThumbnailMaker> self(this);
        m_pool.start([self, key] {
            const PictureResult r = readPictureSafely(key.path, key.size);
            QImage image;
            if (r.ok()) {
                // Every thumbnail as large as the icons: a smaller one would move its name
                // and leave the old one on screen.
                image = QImage(key.size, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter(&image).drawImage((key.size.width() - r.image.width()) / 2,
                                           (key.size.height() - r.image.height()) / 2, r.image);
            }
            QMetaObject::invokeMethod(self, [self, key, image] { if (self) self->done(key, image); }, Qt::QueuedConnection);
        });
    }
}

void ThumbnailMaker::done(const Key &key, const QImage &image)
{
    m_running.remove(key);
    if (image.isNull())
        m_failed.insert(key);
    else
        m_made.insert(key, new QIcon(QPixmap::fromImage(image)), image.sizeInBytes());
    startNext();
    emit ready(key.path);
}

void ThumbnailMaker::dropPending(const QObject *requester)
{
    for (qsizetype i = m_waiting.size() - 1; i >= 0; --i) {
        QList<const QObject *> &who = m_waiting[i].requesters;
        who.removeAll(requester);
        if (who.isEmpty())
            m_waiting.removeAt(i);
    }
}

void ThumbnailMaker::waitForDone()
{
    while (!m_running.isEmpty() || !m_waiting.isEmpty()) {
        m_pool.waitForDone();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

} // namespace lum
