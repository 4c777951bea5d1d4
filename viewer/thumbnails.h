#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

namespace lum {

// Thumbnails of pictures for the open dialog's large icons. Each is made once on a worker
// (the picture reader fitting the picture into the thumbnail, which decodes a JPEG at the
// smallest scale its DCT allows) and kept for the whole run: a disc does not change.
class Thumbnails : public QObject {
    Q_OBJECT
public:
    // The cache of the running viewer.
    static Thumbnails &instance();

    explicit Thumbnails(QObject *parent = nullptr);
    ~Thumbnails() override;

    // The thumbnail of path, once made: exactly size, the picture fitted into it with its
    // aspect kept, centred on transparency; otherwise a null image, and it is made unless it
    // failed before.
    QImage thumbnail(const QString &path, QSize size);
    // Forgets the requests not yet started (the dialog that asked has closed); what was made
    // stays.
    void dropPending();
    // Waits until nothing is being made (tests).
    void waitForDone();

signals:
    // The thumbnail of path has been made or has failed.
    void ready(const QString &path);

private:
    struct Key {
        QString path;
        QSize size;
        bool operator==(const Key &) const = default;
    };
    friend size_t qHash(const Key &k, size_t seed) { return qHashMulti(seed, k.path, k.size.width(), k.size.height()); }
    void done(const Key &key, const QImage &image);

    QHash<Key, QImage> m_made;
    QSet<Key> m_failed;
    QSet<Key> m_asked;
    QThreadPool m_pool;
};

} // namespace lum
