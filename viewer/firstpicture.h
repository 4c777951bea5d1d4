#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include <QDateTime>
#include <QLocale>
#include <QSize>
#include <QString>
#include <QStringList>

#include "common/projectfile.h"
#include "platform/picture.h"

namespace lum {

// The first picture of a start, prepared on a worker thread while the application object
// and the windows are built: takes series 1 from the start's one reading of Lumerando.dat,
// lists its files and decodes the first one for the picture area. The main window takes the list
// and the picture once, for its first OpenSeries and ShowPicture, and only when they are
// exactly what it would have made itself (same folder, mask and locale; same file, size,
// modification time and area); otherwise it does that work itself, as without this class.
//
// Nothing but Lumerando.dat, the listing of series 1 and its first file is read.
// Before the picture area is confirmed by setArea, only JPEG files are decoded (for the
// guessed area): other readers may depend on the application object, which exists by then.
class FirstPicture {
public:
    using Reader = std::function<PictureResult(const QString &path, QSize fitInto, const std::atomic<bool> &cancel)>;

    // programFolder: the viewer folder without or with trailing '/'; config: its
    // Lumerando.dat, which the worker waits for (or reads, see readConfigWhenAsked).
    // areaGuess: the picture area expected from a screen size known early, empty to wait for
    // setArea, or none when setAreaGuess follows (the worker lists the series meanwhile).
    FirstPicture(const QString &programFolder, std::shared_future<ProjectFileRead> config,
                 std::optional<QSize> areaGuess, Reader reader = {});
    // Reads Lumerando.dat of programFolder itself.
    FirstPicture(const QString &programFolder, QSize areaGuess, Reader reader = {});
    // Stops a decode in progress (through the reader's cancel flag) and waits for the worker
    // to end; starts nothing new.
    ~FirstPicture();
    FirstPicture(const FirstPicture &) = delete;
    FirstPicture &operator=(const FirstPicture &) = delete;

    // The guess the constructor did not get (empty: none).
    void setAreaGuess(QSize areaGuess);

    // The area the main window will ask for. A guess that differs is decoded again.
    void setArea(QSize area);

    // The listing of folder with mask under locale, when the worker made that very listing.
    // Waits for the listing; hands it out only once.
    std::optional<QStringList> takeFileList(const QString &folder, const QString &mask, const QLocale &locale);

    // The decoded picture of path for area, waiting while the worker decodes just that;
    // empty when it is decoding or has decoded anything else. Once called, the worker
    // starts no further decode.
    std::optional<PictureResult> takePicture(const QString &path, QSize area);

    // takePicture without the wait: Ready with the picture, Pending while the worker still
    // decodes exactly this (ready is then called once, from the worker thread, when it has
    // ended: ask again), None when it cannot deliver it (a decode of anything else is
    // stopped then).
    struct Claim {
        enum State { None, Pending, Ready } state = None;
        std::optional<PictureResult> picture;
    };
    Claim claimPicture(const QString &path, QSize area, std::function<void()> ready = {});

    // Waits until the worker has ended (its picture decoded, or nothing left to do), at
    // most limit; true when it has.
    bool waitUntilDone(std::chrono::milliseconds limit);

    // Drops whatever was not taken and starts no further work, without waiting for a decode
    // in progress (it is told to stop, and its result is dropped when it ends). A ready
    // function given to claimPicture is not called after this returns.
    void release();

private:
    enum class Phase { Listing, Preparing, Done };
    struct Stamp {
        qint64 bytes = -1;
        QDateTime modified;
        bool operator==(const Stamp &) const = default;
    };
    static Stamp stampOf(const QString &path);

    void run(QString programFolder);
    void work(const QString &programFolder);
    void finish();

    void stopLocked();

    Reader m_reader;
    std::shared_future<ProjectFileRead> m_config;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Phase m_phase = Phase::Listing;
    bool m_stop = false;
    std::atomic<bool> m_cancel{false};  // tells the reader to give up
    std::function<void()> m_ready;      // claimPicture's, until the worker ends

    QString m_folder, m_mask;
    QLocale m_locale;
    QStringList m_files;
    bool m_listed = false;
    bool m_listTaken = false;

    std::optional<QSize> m_guess;  // empty when there is none
    std::optional<QSize> m_area;   // confirmed by the main thread
    QString m_path;                // the file the worker decodes
    std::optional<PictureResult> m_result;
    QSize m_resultArea;
    Stamp m_resultStamp;

    std::thread m_thread;  // last: starts once everything above exists
};

} // namespace lum
