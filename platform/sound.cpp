#include "platform/sound.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <dlfcn.h>

#include <QCoreApplication>
#include <QFile>

namespace lum {

namespace {

// The Windows program reads its folder into a buffer of 30 characters: 29 and the
// terminator. A longer folder gives no folder at all, and so no start sound.
constexpr qsizetype kFolderBuffer = 30;
// More than any click or jingle; a bigger file is not read.
constexpr qint64 kMaxSoundFile = 32 * 1024 * 1024;
// A player without sounds to play lets its output go after this long (or once its last
// sound has played out, when that takes longer).
constexpr auto kIdleOutput = std::chrono::seconds(5);

uint32_t readU32(const char *p, bool big)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return big ? uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | u[3]
               : uint32_t(u[3]) << 24 | uint32_t(u[2]) << 16 | uint32_t(u[1]) << 8 | u[0];
}

uint16_t readU16(const char *p, bool big)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return big ? uint16_t(u[0] << 8 | u[1]) : uint16_t(u[1] << 8 | u[0]);
}

// ------------------------------------------------------------------ the desktop's sound server

// The part of the sound server's simple client interface used here, as its ABI fixes it.
// The library is opened when the first sound plays, so the program does not load it (and the
// libraries it needs) at start.
struct PulseSpec {
    int format;
    uint32_t rate;
    uint8_t channels;
};
struct PulseBufferAttr {
    uint32_t maxlength, tlength, prebuf, minreq, fragsize;
};
constexpr int kPulsePlayback = 1;

struct PulseLibrary {
    using New = void *(*)(const char *, const char *, int, const char *, const char *, const PulseSpec *, const void *,
                          const PulseBufferAttr *, int *);
    using Free = void (*)(void *);
    using Write = int (*)(void *, const void *, size_t, int *);
    using Flush = int (*)(void *, int *);
    New create = nullptr;
    Free free = nullptr;
    Write write = nullptr;
    Flush flush = nullptr;

    static const PulseLibrary *get()
    {
        static const PulseLibrary lib = [] {
            PulseLibrary l;
            // Never closed: the player may use it until the process ends.
            void *h = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
            if (!h)
                return l;
            l.create = reinterpret_cast<New>(dlsym(h, "pa_simple_new"));
            l.free = reinterpret_cast<Free>(dlsym(h, "pa_simple_free"));
            l.write = reinterpret_cast<Write>(dlsym(h, "pa_simple_write"));
            l.flush = reinterpret_cast<Flush>(dlsym(h, "pa_simple_flush"));
            if (!l.create || !l.free || !l.write || !l.flush)
                l = PulseLibrary();
            return l;
        }();
        return lib.create ? &lib : nullptr;
    }
};

int pulseFormat(const WaveSound &w)
{
    switch (w.sample) {
    case WaveSound::Sample::U8: return 0;
    case WaveSound::Sample::S16: return w.bigEndian ? 4 : 3;
    case WaveSound::Sample::Float32: return w.bigEndian ? 6 : 5;
    case WaveSound::Sample::S32: return w.bigEndian ? 8 : 7;
    case WaveSound::Sample::S24: return w.bigEndian ? 10 : 9;
    }
    return -1;
}

class PulseOutput : public SoundOutput {
public:
    PulseOutput(const PulseLibrary *lib, void *stream) : m_lib(lib), m_stream(stream) {}
    ~PulseOutput() override { m_lib->free(m_stream); }
    bool write(QByteArrayView bytes) override
    {
        int error = 0;
        return m_lib->write(m_stream, bytes.data(), size_t(bytes.size()), &error) == 0;
    }
    void flush() override
    {
        int error = 0;
        m_lib->flush(m_stream, &error);
    }

private:
    const PulseLibrary *m_lib;
    void *m_stream;
};

std::unique_ptr<SoundOutput> openPulse(const WaveSound &w, const QByteArray &clientName)
{
    const PulseLibrary *lib = PulseLibrary::get();
    if (!lib)
        return nullptr;
    const PulseSpec sampleFormat{pulseFormat(w), w.rate, uint8_t(w.channels)};
    // Playback starts with the first bytes (a short sound never fills a start buffer), and
    // the server holds a quarter of a second, so a new sound need not wait long for room.
    const uint32_t quarter = uint32_t(std::max<qint64>(qint64(w.rate) * w.bytesPerFrame() / 4, w.bytesPerFrame()));
    const PulseBufferAttr attr{uint32_t(-1), quarter, 0, uint32_t(-1), uint32_t(-1)};
    int error = 0;
    void *stream = lib->create(nullptr, clientName.constData(), kPulsePlayback, nullptr, "Sound", &sampleFormat, nullptr,
                               &attr, &error);
    if (!stream)
        return nullptr;
    return std::make_unique<PulseOutput>(lib, stream);
}

bool sameFormat(const WaveSound &a, const WaveSound &b)
{
    return a.sample == b.sample && a.bigEndian == b.bigEndian && a.rate == b.rate && a.channels == b.channels;
}

} // namespace

QString systemSoundFolder()
{
    QString folder = qEnvironmentVariable("LUMERANDO_SYSTEM_FOLDER");
    if (folder.isEmpty())
        folder = QStringLiteral("/usr/share/lumerando");
    // The folder is measured as the system reports it, without the separator the caller
    // adds; "/" itself is the one folder that already ends with it.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (folder.size() > kFolderBuffer - 1)
        return {};
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

int WaveSound::bytesPerFrame() const
{
    switch (sample) {
    case Sample::U8: return channels;
    case Sample::S16: return 2 * channels;
    case Sample::S24: return 3 * channels;
    case Sample::S32:
    case Sample::Float32: return 4 * channels;
    }
    return 0;
}

std::optional<WaveSound> parseWave(QByteArrayView file)
{
    if (file.size() < 12 || file.sliced(8, 4) != QByteArrayView("WAVE"))
        return std::nullopt;
    const QByteArrayView magic = file.first(4);
    if (magic != QByteArrayView("RIFF") && magic != QByteArrayView("RIFX"))
        return std::nullopt;
    const bool big = magic == QByteArrayView("RIFX");
    const char *p = file.data();
    std::optional<WaveSound> format;
    QByteArrayView data;
    bool haveData = false;
    qsizetype at = 12;
    while (file.size() - at >= 8) {
        const QByteArrayView id = file.sliced(at, 4);
        const qint64 size = readU32(p + at + 4, big);
        const qsizetype body = at + 8;
        const qsizetype available = std::min<qint64>(size, file.size() - body);
        if (id == QByteArrayView("fmt ") && available >= 16 && !format) {
            const char *f = p + body;
            uint16_t tag = readU16(f, big);
            const int channels = readU16(f + 2, big);
            const uint32_t rate = readU32(f + 4, big);
            const int blockAlign = readU16(f + 12, big);
            const int bits = readU16(f + 14, big);
            if (tag == 0xFFFE && available >= 40) {
                // The extensible form names the real format in the first two bytes of its GUID.
                tag = readU16(f + 24, big);
            }
            WaveSound w;
            if (tag == 1 && bits == 8)
                w.sample = WaveSound::Sample::U8;
            else if (tag == 1 && bits == 16)
                w.sample = WaveSound::Sample::S16;
            else if (tag == 1 && bits == 24)
                w.sample = WaveSound::Sample::S24;
            else if (tag == 1 && bits == 32)
                w.sample = WaveSound::Sample::S32;
            else if (tag == 3 && bits == 32)
                w.sample = WaveSound::Sample::Float32;
            else
                return std::nullopt;
            w.bigEndian = big;
            w.rate = rate;
            w.channels = channels;
            if (channels < 1 || channels > 8 || rate < 1 || rate > 384000 || blockAlign != w.bytesPerFrame())
                return std::nullopt;
            format = w;
        } else if (id == QByteArrayView("data") && !haveData) {
            data = file.sliced(body, available);
            haveData = true;
        }
        // Chunks are padded to an even length.
        at = body + qsizetype(std::min<qint64>(size + (size & 1), file.size() - body));
        if (available < size)
            break;
    }
    if (!format || !haveData)
        return std::nullopt;
    const qsizetype frames = data.size() / format->bytesPerFrame();
    if (frames == 0)
        return std::nullopt;
    format->data = data.first(frames * format->bytesPerFrame());
    return format;
}

// ------------------------------------------------------------------ the player

SoundPlayer::SoundPlayer(OpenOutput open)
    : m_open(std::move(open))
{
    if (!m_open) {
        const QByteArray name =
            (QCoreApplication::instance() ? QCoreApplication::applicationName() : QString()).toUtf8();
        m_open = [name](const WaveSound &w) { return openPulse(w, name.isEmpty() ? QByteArray("sound") : name); };
    }
    m_thread = std::thread(&SoundPlayer::run, this);
}

SoundPlayer::~SoundPlayer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void SoundPlayer::play(const QString &path)
{
    {
        std::lock_guard lock(m_mutex);
        m_path = path;
        ++m_generation;
    }
    m_changed.notify_all();
}

void SoundPlayer::waitUntilWritten()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_done == m_generation; });
}

void SoundPlayer::run()
{
    std::chrono::milliseconds idle = kIdleOutput;
    for (;;) {
        QString path;
        uint64_t generation = 0;
        {
            std::unique_lock lock(m_mutex);
            const bool asked = m_changed.wait_for(lock, idle, [&] { return m_stop || m_generation != m_done; });
            if (m_stop)
                break;
            if (!asked) {
                // Nothing to play for a while: the sound server need not keep a stream for us.
                lock.unlock();
                m_output.reset();
                m_outputFormat.reset();
                idle = kIdleOutput;
                continue;
            }
            path = m_path;
            generation = m_generation;
        }
        // Whatever comes next, the sound playing now ends here.
        if (m_output)
            m_output->flush();
        const qint64 ms = playOne(path, generation);
        if (ms >= 0)
            idle = std::max<std::chrono::milliseconds>(kIdleOutput, std::chrono::milliseconds(ms + 1000));
        {
            std::lock_guard lock(m_mutex);
            m_done = std::max(m_done, generation);
        }
        m_changed.notify_all();
    }
    if (m_output)
        m_output->flush();
    m_output.reset();
}

qint64 SoundPlayer::playOne(const QString &path, uint64_t generation)
{
    if (path.isEmpty())
        return -1;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxSoundFile)
        return -1;
    const QByteArray bytes = f.read(kMaxSoundFile);
    std::optional<WaveSound> wave = parseWave(bytes);
    if (!wave)
        return -1;
    if (!m_output || !m_outputFormat || !sameFormat(*m_outputFormat, *wave)) {
        m_output.reset();
        m_outputFormat.reset();
        m_output = m_open(*wave);
        if (!m_output)
            return -1;
    }
    // The format only: the bytes are gone with this function.
    m_outputFormat = wave;
    m_outputFormat->data = {};
    // A tenth of a second at a time, so that a new sound is noticed between two pieces.
    const qsizetype piece = std::max<qsizetype>(qsizetype(wave->rate / 10) * wave->bytesPerFrame(), wave->bytesPerFrame());
    for (qsizetype at = 0; at < wave->data.size(); at += piece) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop || m_generation != generation)
                break;
        }
        if (!m_output->write(wave->data.sliced(at, std::min(piece, wave->data.size() - at)))) {
            m_output.reset();
            m_outputFormat.reset();
            return -1;
        }
    }
    return wave->data.size() * 1000 / (qint64(wave->rate) * wave->bytesPerFrame());
}

void playSoundAsync(const QString &path)
{
    if (path.isEmpty())
        return;
    // Made on the first sound, ended with the process.
    static SoundPlayer player;
    player.play(path);
}

} // namespace lum
