#include "viewer/thumbnails.h"

#include <QMetaObject>
#include <QPainter>
#include <QPointer>

#include "viewer/pictureloader.h"

namespace lum {

Thumbnails &Thumbnails::instance()
{
    static Thumbnails thumbnails;
    return thumbnails;
}

Thumbnails::Thumbnails(QObject *parent) : QObject(parent)
{
    // One reader: a disc answers one request at a time best, and the main window's pictures
    // come first.
    m_pool.setMaxThreadCount(1);
    m_pool.setThreadPriority(QThread::LowPriority);
}

Thumbnails::~Thumbnails()
{
    m_pool.clear();
    m_pool.waitForDone();
}

QImage Thumbnails::thumbnail(const QString &path, QSize size)
{
    const Key key{path, size};
    if (const auto it = m_made.constFind(key); it != m_made.constEnd())
        return *it;
    if (m_failed.contains(key) || m_asked.contains(key))
        return {};
    m_asked.insert(key);
    const QPointer<Thumbnails> self(this);
    m_pool.start([self, key] {
        const PictureResult r = readPictureSafely(key.path, key.size);
        QImage image;
        if (r.ok()) {
            // Every thumbnail as large as the icons: a smaller one would move its name and
            // leave the old one on screen.
            image = QImage(key.size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter(&image).drawImage((key.size.width() - r.image.width()) / 2,
                                       (key.size.height() - r.image.height()) / 2, r.image);
        }
        if (self)
            QMetaObject::invokeMethod(self, [self, key, image] { if (self) self->done(key, image); }, Qt::QueuedConnection);
    });
    return {};
}

void Thumbnails::done(const Key &key, const QImage &image)
{
    m_asked.remove(key);
    if (image.isNull())
        m_failed.insert(key);
    else
        m_made.insert(key, image);
    emit ready(key.path);
}

void Thumbnails::dropPending()
{
    m_pool.clear();
    // What was dropped may be asked for again.
    m_asked.clear();
}

void Thumbnails::waitForDone()
{
    m_pool.waitForDone();
}

} // namespace lum
