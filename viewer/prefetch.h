#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QFuture>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include "platform/picture.h"

namespace lum {

// Keeps paging instant: decodes the picture the user will most likely ask for next on a
// worker thread while the current one is on screen, and keeps the picture last shown so
// that turning back is instant too. A prepared picture is handed out only for the same
// file (path, size and modification time unchanged) and the same fitted size.
class Prefetcher {
public:
    using Reader = std::function<PictureResult(const QString &path, QSize fitInto)>;

    explicit Prefetcher(Reader reader = {});
    ~Prefetcher();
    Prefetcher(const Prefetcher &) = delete;
    Prefetcher &operator=(const Prefetcher &) = delete;

    // Starts preparing path at fitInto in the background; replaces an earlier request
    // (a request that has not started yet is dropped unread).
    void prepare(const QString &path, QSize fitInto);

    // Remembers a picture that was just shown.
    void keep(const QString &path, QSize fitInto, const PictureResult &picture);

    // The prepared or kept picture for this request. When the request is still being
    // decoded this waits for it rather than decoding the file a second time.
    std::optional<PictureResult> take(const QString &path, QSize fitInto);

    // Waits until the background decode (if any) has finished; false on timeout.
    bool waitForPrepared(int msecs = -1);

    // Drops everything (waits for a running decode to end).
    void clear();

    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }

private:
    struct Stamp {
        QString path;
        QSize size;
        qint64 bytes = -1;
        QDateTime modified;
        bool operator==(const Stamp &) const = default;
    };
    static Stamp stampOf(const QString &path, QSize fitInto);

    Reader m_reader;
    QThreadPool m_pool;
    std::shared_ptr<std::atomic<quint64>> m_generation;
    bool m_enabled = true;

    Stamp m_pendingStamp;
    QFuture<PictureResult> m_pending;
    bool m_hasPending = false;

    Stamp m_keptStamp;
    PictureResult m_kept;
    bool m_hasKept = false;
};

} // namespace lum
