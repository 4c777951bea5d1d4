#pragma once

// Thumbnails of pictures for the folder lists' large icons, one maker for every list of the
// program. Each is made on a worker at low priority (the picture reader fits the picture into
// the thumbnail, which decodes a JPEG at the smallest scale its DCT allows) and kept for the
// run, up to a memory bound; a file that has changed since gets a new one.

#include <QCache>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

namespace lum {

class ThumbnailMaker : public QObject {
    Q_OBJECT
public:
    // The maker of the running program.
    static ThumbnailMaker &instance();

    explicit ThumbnailMaker(QObject *parent = nullptr);
    ~ThumbnailMaker() override;

    // How many pictures are read at the same time (2 unless set).
    void setWorkers(int count);

    // A file as it is now: a thumbnail made of it stays valid while size and time stay.
    struct Source {
        QString path;
        qint64 bytes = 0;
        qint64 modified = 0;  // milliseconds since the epoch
    };

    // The thumbnail of source, once made: exactly size, the picture fitted into it with its
    // aspect kept, centred on transparency. Otherwise a null icon, and the thumbnail is made
    // for requester unless it failed before; the newest request is served first.
    QIcon thumbnail(const Source &source, QSize size, const QObject *requester);
    // Forgets the requests of requester not yet started (its list has moved on or closed);
    // what was made stays.
    void dropPending(const QObject *requester);
    // Waits until nothing is being made or waiting (tests).
    void waitForDone();

signals:
    // The thumbnail of path has been made or has failed.
    void ready(const QString &path);

private:
    struct Key {
        QString path;
        QSize size;
        qint64 bytes = 0;
        qint64 modified = 0;
        bool operator==(const Key &) const = default;
    };
    friend size_t qHash(const Key &k, size_t seed)
    {
        return qHashMulti(seed, k.path, k.size.width(), k.size.height(), k.bytes, k.modified);
    }
    struct Request {
        Key key;
        QList<const QObject *> requesters;
    };
    void startNext();
    void done(const Key &key, const QImage &image);

    QCache<Key, QIcon> m_made;
    QSet<Key> m_failed;
    QList<Request> m_waiting;
    QSet<Key> m_running;
    int m_workers = 2;
    QThreadPool m_pool;
};

} // namespace lum
