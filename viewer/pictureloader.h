#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QObject>
#include <QSize>
#include <QString>

#include "platform/picture.h"

namespace lum {

// Decodes the main window's pictures on a worker thread, so that the window never waits
// for a file or a decoder: the picture asked for to be shown, and the one the user will most
// likely ask for next. It also keeps the picture last shown, so that turning back is
// instant. A prepared or kept picture is handed out only for the same file (path, size and
// modification time unchanged) and the same fitted size.
//
// One decode runs at a time, the picture to show before the one prepared. A request that is
// superseded before its picture is delivered is cancelled: it never starts if it has not,
// and a running one is told to stop (readPicture's cancel flag: a Ghostscript run is ended,
// reading stops between megabytes, JPEG decoding between rows), so that keys pressed while
// a slow picture decodes collapse into the last one.
class PictureLoader : public QObject {
    Q_OBJECT
public:
    using Reader = std::function<PictureResult(const QString &path, QSize fitInto, const std::atomic<bool> &cancel)>;

    explicit PictureLoader(Reader reader = {}, QObject *parent = nullptr);
    // Cancels what runs or waits; does not wait for a decode to end (nothing is delivered
    // for it).
    ~PictureLoader() override;
    PictureLoader(const PictureLoader &) = delete;
    PictureLoader &operator=(const PictureLoader &) = delete;

    // The picture to show: returned at once when it is at hand (kept, or prepared and
    // finished). Otherwise its decode is started, or a preparing decode of the same request
    // is taken over, and delivered() follows once it has ended; nothing is returned then.
    // An earlier request that has not been delivered is dropped.
    std::optional<PictureResult> request(const QString &path, QSize fitInto);
    // Drops the pending request: nothing is delivered for it.
    void cancelRequest();
    // A requested picture has not been delivered yet.
    bool requestPending() const { return m_request != nullptr; }

    // Starts preparing path at fitInto in the background, after the pending request;
    // replaces an earlier preparation (which is cancelled).
    void prepare(const QString &path, QSize fitInto);
    // Remembers a picture that was just shown.
    void keep(const QString &path, QSize fitInto, const PictureResult &picture);
    // A preparation of exactly this runs or has finished, or it is the kept picture.
    bool prepared(const QString &path, QSize fitInto) const;

    // Waits (without delivering) until the worker has nothing left to do; false on timeout.
    bool waitForPrepared(int msecs = -1);
    // Drops the preparation and the kept picture (a pending request stays).
    void clear();
    // Off: nothing is prepared or kept; requests still work.
    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }

signals:
    // The requested picture, once decoded (on the thread that owns the loader).
    void delivered(const QString &path, QSize fitInto, const lum::PictureResult &picture);

private:
    struct Stamp {
        QString path;
        QSize size;
        qint64 bytes = -1;
        QDateTime modified;
        bool operator==(const Stamp &) const = default;
    };
    struct Job;
    struct Link;
    static Stamp stampOf(const QString &path, QSize fitInto);

    std::shared_ptr<Job> start(const Stamp &stamp, int priority);
    void finished(const std::shared_ptr<Job> &job);
    static void drop(std::shared_ptr<Job> &job);

    Reader m_reader;
    std::shared_ptr<Link> m_link;  // lets the worker reach this object while it exists
    bool m_enabled = true;

    std::shared_ptr<Job> m_request;   // to be delivered
    std::shared_ptr<Job> m_prepared;  // running or finished, not yet asked for

    Stamp m_keptStamp;
    PictureResult m_kept;
    bool m_hasKept = false;
};

} // namespace lum
