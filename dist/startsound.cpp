// Writes the viewer's start sound: a soft rising chime of four bell-like notes, 1.4 s,
// 16-bit mono PCM at 44.1 kHz. Computed, so the same bytes come out of every build.
// Usage: startsound <output.wav>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 1.4;
constexpr double kPi = 3.14159265358979323846;

struct Note {
    double start;      // seconds
    double frequency;  // Hz
    double gain;
};

// C major, rising: C5 E5 G5 C6; the last note rings longest and a little softer so that
// the chime ends calmly instead of on a high edge.
constexpr Note kNotes[] = {
    {0.00, 523.25, 1.00},
    {0.09, 659.26, 0.90},
    {0.18, 783.99, 0.85},
    {0.27, 1046.50, 0.70},
};

// A struck bell: the fundamental and two quieter overtones that die away faster.
double bell(double t, double frequency)
{
    if (t < 0)
        return 0;
    const double attack = std::min(1.0, t / 0.006);
    const double shapedAttack = 0.5 - 0.5 * std::cos(kPi * attack);
    double v = std::sin(2 * kPi * frequency * t) * std::exp(-t / 0.42);
    v += 0.28 * std::sin(2 * kPi * 2.0 * frequency * t) * std::exp(-t / 0.18);
    v += 0.08 * std::sin(2 * kPi * 3.01 * frequency * t) * std::exp(-t / 0.09);
    return shapedAttack * v;
}

void put16(std::vector<unsigned char> &out, std::uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void put32(std::vector<unsigned char> &out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.wav>\n", argv[0]);
        return 2;
    }

    const int frames = static_cast<int>(kRate * kSeconds);
    std::vector<double> samples(static_cast<size_t>(frames));
    double peak = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (const Note &n : kNotes)
            v += n.gain * bell(t - n.start, n.frequency);
        // The last 150 ms fade to silence, so the file never ends on a click.
        const double tail = (kSeconds - t) / 0.15;
        if (tail < 1)
            v *= 0.5 - 0.5 * std::cos(kPi * std::max(0.0, tail));
        samples[static_cast<size_t>(i)] = v;
        peak = std::max(peak, std::fabs(v));
    }
    // About -6 dBFS at the loudest moment: clearly audible, never harsh.
    const double scale = peak > 0 ? 0.5 / peak : 0;

    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * 2;
    std::vector<unsigned char> wav;
    wav.reserve(44 + dataBytes);
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    put32(wav, 36 + dataBytes);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(wav, 16);
    put16(wav, 1);          // PCM
    put16(wav, 1);          // mono
    put32(wav, kRate);
    put32(wav, kRate * 2);  // bytes per second
    put16(wav, 2);          // bytes per frame
    put16(wav, 16);         // bits per sample
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    put32(wav, dataBytes);
    for (double v : samples) {
        const long s = std::lround(std::clamp(v * scale, -1.0, 1.0) * 32767);
        put16(wav, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    }

    std::FILE *f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    const bool ok = std::fwrite(wav.data(), 1, wav.size(), f) == wav.size();
    if (std::fclose(f) != 0 || !ok) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
