#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace lum {

// The system folder that stands in for the Windows folder: the start sound lives in its
// "media" subfolder. Returns the folder with a trailing '/', or empty when it does not fit
// the 30-character buffer the viewer reads it into.
// The folder is /usr/share/lumerando, or the environment variable LUMERANDO_SYSTEM_FOLDER
// when set (tests, unusual installs). It fits when it has at most 29 characters without
// its trailing '/', as the Windows folder has without its backslash.
QString systemSoundFolder();

// Plays a wave file asynchronously: returns at once; a new sound cuts off the running one.
// An empty path, an unplayable file or a system without a sound server plays nothing.
// The sound system is reached only when the first sound plays, so a program that plays
// none never loads it.
void playSoundAsync(const QString &path);

// The samples of a wave file as a sound server takes them.
struct WaveSound {
    enum class Sample { U8, S16, S24, S32, Float32 };
    Sample sample = Sample::S16;
    bool bigEndian = false;  // "RIFX" files
    uint32_t rate = 0;
    int channels = 0;
    QByteArrayView data;  // whole frames, inside the bytes given to parseWave

    int bytesPerFrame() const;
};

// Reads the header of a RIFF (or RIFX) wave file with integer PCM of 8 to 32 bits or 32-bit
// float samples, also in the extensible form. Empty for anything else. A data chunk longer
// than the file plays what is there.
std::optional<WaveSound> parseWave(QByteArrayView file);

// Where a player's samples go; one object per stream format, used on the player's thread.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Blocks at most as long as the sound server takes to accept the bytes.
    virtual bool write(QByteArrayView bytes) = 0;
    // Drops what was written but not yet heard.
    virtual void flush() = 0;
};

// Plays sounds one at a time on a thread of its own; a new sound cuts off the one playing.
class SoundPlayer {
public:
    // Opens an output for the format of a sound; empty when there is nowhere to play it.
    using OpenOutput = std::function<std::unique_ptr<SoundOutput>(const WaveSound &format)>;

    // Without a function, sounds go to the desktop's sound server.
    explicit SoundPlayer(OpenOutput open = {});
    // Stops the sound playing and waits for the thread.
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer &) = delete;
    SoundPlayer &operator=(const SoundPlayer &) = delete;

    void play(const QString &path);
    // Waits until the thread has handed every sound asked for so far to its output.
    void waitUntilWritten();

private:
    void run();
    // How long the sound plays in milliseconds; -1 when it plays nothing.
    qint64 playOne(const QString &path, uint64_t generation);

    OpenOutput m_open;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QString m_path;
    uint64_t m_generation = 0, m_done = 0;
    bool m_stop = false;
    std::unique_ptr<SoundOutput> m_output;  // thread only
    std::optional<WaveSound> m_outputFormat;
    std::thread m_thread;
};

} // namespace lum
