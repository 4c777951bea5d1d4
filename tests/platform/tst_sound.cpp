/*
 * Builds wave files byte by byte, checks what parseWave reads from them, and plays some through a
 * SoundPlayer whose output records the bytes instead of sounding. fmtBody or extensible makes a
 * format, chunk wraps it, and riff puts the chunks into a file. The Recorder belongs to the test
 * and is written to by the player, so it is declared before the player and guarded by a mutex.
 * play does not wait for the sound; the tests call waitUntilWritten before they compare what was
 * recorded.
 */
#include <chrono>
#include <mutex>
#include <thread>

#include <QTemporaryDir>
#include <QTest>

#include "platform/sound.h"
#include "tests/support/testbytes.h"
#include "tests/support/testfiles.h"

using namespace lum;
using lum::test::le16;
using lum::test::le32;

namespace {

// declared lets the header claim a size other than the body's; a negative value means the true
// size. It is 64 bits wide so that 0xFFFFFFFF stays positive. An odd body gets a zero byte that
// the size does not count: 7 bytes are declared as 7 and take up 8.
QByteArray chunk(const char *id, const QByteArray &body, qint64 declared = -1)
{
    QByteArray c = QByteArray(id, 4) + le32(quint32(declared < 0 ? body.size() : declared)) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

// The 16 bytes of a plain format. The block size follows from the other values, as in 2 channels *
// 24 bits / 8 = 6, unless a row passes a wrong one on purpose.
QByteArray fmtBody(int tag, int channels, int rate, int bits, int blockAlign = -1)
{
    const int align = blockAlign < 0 ? channels * bits / 8 : blockAlign;
    return le16(quint16(tag)) + le16(quint16(channels)) + le32(quint32(rate)) + le32(quint32(rate * align))
        + le16(quint16(align)) + le16(quint16(bits));
}

QByteArray extensible(int subTag, int channels, int rate, int bits)
{
    // cbSize 22: valid bits, channel mask, then the sub-format GUID (its first two bytes).
    return fmtBody(0xFFFE, channels, rate, bits) + le16(22) + le16(quint16(bits)) + le32(3) + le16(quint16(subTag))
        + QByteArray(14, '\x10');
}

QByteArray riff(const QByteArray &chunks, const char *magic = "RIFF")
{
    // The size covers the four letters "WAVE" and the chunks, but not the eight bytes before them.
    return QByteArray(magic, 4) + le32(quint32(chunks.size() + 4)) + "WAVE" + chunks;
}

QByteArray be16(quint16 v)
{
    QByteArray b = le16(v);
    std::swap(b[0], b[1]);
    return b;
}

QByteArray be32(quint32 v)
{
    QByteArray b = le32(v);
    std::reverse(b.begin(), b.end());
    return b;
}

// One 16-bit mono wave file of the given length at 8000 Hz.
QByteArray tone(int ms, char fill = 'a')
{
    // 8000 frames a second of 2 bytes each: 200 ms give 3200 bytes. The fill letter tells two
    // sounds apart in the recording.
    return riff(chunk("fmt ", fmtBody(1, 1, 8000, 16)) + chunk("data", QByteArray(8000 * 2 * ms / 1000, fill)));
}

// Takes what a player writes, at the pace of a real device: each piece as long as it sounds.
struct Recorder {
    std::mutex mutex;
    int opened = 0;
    int flushes = 0;
    QByteArray written;
    // Set before the player is created and then only read, so write reads it without the lock.
    std::chrono::milliseconds pace{0};
};

class RecordingOutput : public SoundOutput {
public:
    explicit RecordingOutput(Recorder *r) : m_r(r) {}
    bool write(QByteArrayView bytes) override
    {
        // Sleeps before taking the lock, so that the test can look at the recording while a piece
        // is being written.
        std::this_thread::sleep_for(m_r->pace);
        std::lock_guard lock(m_r->mutex);
        m_r->written += bytes.toByteArray();
        return true;
    }
    void flush() override
    {
        std::lock_guard lock(m_r->mutex);
        // Only counted: bytes recorded before a flush stay in written, which is how a cut-off
        // sound can still be measured.
        ++m_r->flushes;
    }

private:
    Recorder *m_r;
};

// The returned function ignores the format and counts how often an output is opened. It keeps a
// bare pointer, so the Recorder must outlive the player.
SoundPlayer::OpenOutput recordInto(Recorder *r)
{
    return [r](const WaveSound &) {
        std::lock_guard lock(r->mutex);
        ++r->opened;
        return std::make_unique<RecordingOutput>(r);
    };
}

} // namespace

class tst_Sound : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void soundIsWrittenWhole();
    void newSoundCutsOffTheRunningOne_data();
    void newSoundCutsOffTheRunningOne();
    void outputKeptWhileTheFormatStays();
};

void tst_Sound::parse_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("playable");
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("dataBytes");
    QTest::addColumn<bool>("bigEndian");

    const QByteArray pcm(400, 'x');
    using S = WaveSound::Sample;
    QTest::newRow("16-bit stereo") << riff(chunk("fmt ", fmtBody(1, 2, 44100, 16)) + chunk("data", pcm)) << true
                                   << int(S::S16) << 2 << 400 << false;
    QTest::newRow("8-bit mono") << riff(chunk("fmt ", fmtBody(1, 1, 11025, 8)) + chunk("data", pcm)) << true
                                << int(S::U8) << 1 << 400 << false;
    // A frame has 2 * 3 = 6 bytes; 400 bytes hold 66 whole frames, which makes 396.
    QTest::newRow("24-bit, partial frame dropped")
        << riff(chunk("fmt ", fmtBody(1, 2, 48000, 24)) + chunk("data", pcm)) << true << int(S::S24) << 2 << 396 << false;
    QTest::newRow("32-bit") << riff(chunk("fmt ", fmtBody(1, 1, 48000, 32)) + chunk("data", pcm)) << true
                            << int(S::S32) << 1 << 400 << false;
    QTest::newRow("float") << riff(chunk("fmt ", fmtBody(3, 2, 48000, 32)) + chunk("data", pcm)) << true
                           << int(S::Float32) << 2 << 400 << false;
    QTest::newRow("extensible PCM") << riff(chunk("fmt ", extensible(1, 2, 44100, 16)) + chunk("data", pcm)) << true
                                    << int(S::S16) << 2 << 400 << false;
    QTest::newRow("extensible float") << riff(chunk("fmt ", extensible(3, 1, 44100, 32)) + chunk("data", pcm)) << true
                                      << int(S::Float32) << 1 << 400 << false;
    // Put together by hand because the helpers above write little-endian; in RIFX the sizes and
    // format fields are big-endian too.
    const QByteArray rifxFmt = be16(1) + be16(1) + be32(8000) + be32(16000) + be16(2) + be16(16);
    QTest::newRow("big-endian RIFX")
        << QByteArray("RIFX" + be32(quint32(4 + 8 + 16 + 8 + 400)) + "WAVE" + "fmt " + be32(16) + rifxFmt + "data"
                      + be32(400) + pcm)
        << true << int(S::S16) << 1 << 400 << true;
    // LIST has 7 bytes and a padding byte. A reader that does not skip the padding would look for
    // the data chunk one byte too early.
    QTest::newRow("data before fmt, odd chunk padded")
        << riff(chunk("LIST", QByteArray(7, 'i')) + chunk("data", pcm) + chunk("fmt ", fmtBody(1, 1, 8000, 16))) << true
        << int(S::S16) << 1 << 400 << false;
    // The header claims 100000 bytes where 10 exist; with frames of 4 bytes, 8 of them can be
    // played.
    QTest::newRow("data longer than the file plays what is there")
        << riff(chunk("fmt ", fmtBody(1, 2, 8000, 16)) + chunk("data", QByteArray(10, 'x'), 100000)) << true
        << int(S::S16) << 2 << 8 << false;
    // A stream whose length was not known in advance carries this size; what counts is the 400
    // bytes that are there.
    QTest::newRow("data size of a stream") << riff(chunk("fmt ", fmtBody(1, 1, 8000, 8)) + chunk("data", pcm, 0xFFFFFFFFLL))
                                           << true << int(S::U8) << 1 << 400 << false;

    // From here on nothing is playable. parse() stops after the first check, so the remaining
    // columns are just zeros.
    QTest::newRow("compressed") << riff(chunk("fmt ", fmtBody(2, 1, 8000, 4, 256)) + chunk("data", pcm)) << false << 0
                                << 0 << 0 << false;
    // Two 16-bit channels need 4 bytes a frame, not 3.
    QTest::newRow("block size wrong") << riff(chunk("fmt ", fmtBody(1, 2, 8000, 16, 3)) + chunk("data", pcm)) << false
                                      << 0 << 0 << 0 << false;
    QTest::newRow("no channels") << riff(chunk("fmt ", fmtBody(1, 0, 8000, 16, 0)) + chunk("data", pcm)) << false << 0
                                 << 0 << 0 << false;
    QTest::newRow("no data") << riff(chunk("fmt ", fmtBody(1, 1, 8000, 16))) << false << 0 << 0 << 0 << false;
    QTest::newRow("empty data") << riff(chunk("fmt ", fmtBody(1, 1, 8000, 16)) + chunk("data", {})) << false << 0 << 0
                                << 0 << false;
    QTest::newRow("no format") << riff(chunk("data", pcm)) << false << 0 << 0 << 0 << false;
    QTest::newRow("truncated format") << riff(QByteArray("fmt ") + le32(16) + "\x01\0\x01\0") << false << 0 << 0 << 0
                                      << false;
    QTest::newRow("not a wave") << QByteArray("RIFF\x10\0\0\0AVI LIST") << false << 0 << 0 << 0 << false;
    QTest::newRow("empty") << QByteArray() << false << 0 << 0 << 0 << false;
}

void tst_Sound::parse()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, playable);
    const std::optional<WaveSound> w = parseWave(file);
    QCOMPARE(w.has_value(), playable);
    if (!w)
        return;
    QTEST(int(w->sample), "sample");
    QTEST(w->channels, "channels");
    QTEST(int(w->data.size()), "dataBytes");
    QTEST(w->bigEndian, "bigEndian");
    // The sound data is a view into the file's bytes, not a copy, so it has to lie within them,
    // and file must live as long as w is used.
    QVERIFY(w->data.data() >= file.constData() && w->data.data() + w->data.size() <= file.constData() + file.size());
}

void tst_Sound::soundIsWrittenWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("start.wav"));
    QVERIFY(test::writeFile(path, tone(1000)));
    Recorder r;
    SoundPlayer player(recordInto(&r));
    player.play(path);
    player.waitUntilWritten();
    // One second of tone: 8000 * 2 = 16000 bytes, none lost and none doubled.
    QCOMPARE(r.written, QByteArray(16000, 'a'));
    // Missing and empty paths play nothing and leave the player working.
    player.play(dir.filePath(QStringLiteral("missing.wav")));
    player.play(QString());
    player.waitUntilWritten();
    QCOMPARE(r.written.size(), 16000);
}

void tst_Sound::newSoundCutsOffTheRunningOne_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QByteArray>("heard");
    QTest::newRow("another sound") << tone(200, 'b') << QByteArray(3200, 'b');
    // Even a file that cannot be played ends the running sound; nothing is written after it.
    QTest::newRow("a file that is no sound") << QByteArray("not a wave") << QByteArray();
}

void tst_Sound::newSoundCutsOffTheRunningOne()
{
    QFETCH(QByteArray, second);
    QFETCH(QByteArray, heard);
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.wav")), b = dir.filePath(QStringLiteral("b.wav"));
    QVERIFY(test::writeFile(a, tone(3000, 'a')));
    QVERIFY(test::writeFile(b, second));
    Recorder r;
    // Slows each write down, so that the first sound is still running when the second one starts.
    r.pace = std::chrono::milliseconds(30);
    SoundPlayer player(recordInto(&r));
    player.play(a);
    // The second sound may start only after some of the first is recorded; otherwise there would
    // be nothing to cut off. The lock is needed because the player is writing meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT([&] { std::lock_guard lock(r.mutex); return !r.written.isEmpty(); }(), 5000);
    player.play(b);
    player.waitUntilWritten();
    std::lock_guard lock(r.mutex);
    const qsizetype ofA = r.written.count('a');
    // The whole first sound would be 3 * 16000 = 48000 bytes; fewer, but more than none, means it
    // was cut off.
    QVERIFY2(ofA > 0 && ofA < 48000, qPrintable(QString::number(ofA)));
    // The number of a's serves as the offset of the second sound. A piece of the first arriving
    // late would shift it and break the comparison.
    QCOMPARE(r.written.mid(ofA), heard);
    QVERIFY(r.flushes >= 1);
}

void tst_Sound::outputKeptWhileTheFormatStays()
{
    QTemporaryDir dir;
    const QString mono = dir.filePath(QStringLiteral("mono.wav")), stereo = dir.filePath(QStringLiteral("stereo.wav"));
    QVERIFY(test::writeFile(mono, tone(100)));
    QVERIFY(test::writeFile(stereo, riff(chunk("fmt ", fmtBody(1, 2, 8000, 16)) + chunk("data", QByteArray(400, 's')))));
    Recorder r;
    SoundPlayer player(recordInto(&r));
    // Each sound is awaited, so none cuts off another. The format changes once, from mono to
    // stereo, which makes two openings for four sounds.
    for (const QString &p : {mono, mono, stereo, stereo}) {
        player.play(p);
        player.waitUntilWritten();
    }
    QCOMPARE(r.opened, 2);
    // 100 ms of mono are 1600 bytes, the stereo file has 400, and each is played twice.
    QCOMPARE(r.written.size(), 2 * 1600 + 2 * 400);

    // Nowhere to play: nothing happens, and a later sound still gets its chance.
    int tries = 0;
    SoundPlayer silent([&](const WaveSound &) {
        ++tries;
        // A null output stands for a machine without a sound device.
        return std::unique_ptr<SoundOutput>();
    });
    silent.play(mono);
    silent.waitUntilWritten();
    silent.play(mono);
    silent.waitUntilWritten();
    // The failed opening is not remembered: the same file makes the player try again.
    QCOMPARE(tries, 2);
}

QTEST_GUILESS_MAIN(tst_Sound)
#include "tst_sound.moc"
