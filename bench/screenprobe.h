#pragma once

// What the benchmarks that watch a real screen share: an X server of their own on a free
// display (optionally with a window manager and a session bus, as a desktop has), pictures
// that tell from a few pixels whether they are on screen whole and where, and the checks
// that what appeared is the picture fitted into its area, not just one pixel of its colour.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

#include <QImage>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

struct _XDisplay;

namespace bench {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0);
double median(std::vector<double> values);
double percentile(std::vector<double> values, double p);

// "load 12.31 11.02 10.20, 15 cores": what else the machine was doing.
QString machineLoad();

// A field of /proc/<pid>/status in KiB (VmRSS, VmHWM), -1 when unknown.
long statusKiB(pid_t pid, const char *field);
// The processor time a process has used so far (all its threads), in milliseconds.
double cpuMs(pid_t pid);
// Waits until the process has used no processor time for quietMs (bounded by limitMs):
// whatever it does in the background (decoding ahead, reading after the start) is over.
bool waitUntilIdle(pid_t pid, int quietMs, int limitMs);

// Colours of the marked pictures. The background of a marked picture keeps its blue
// between 100 and 148, so none of these can be mistaken for it.
namespace colour {
constexpr unsigned kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff, kYellow = 0xffffff00;
constexpr unsigned kMagenta = 0xffff00ff, kCyan = 0xff00ffff, kWhite = 0xffffffff, kOrange = 0xffff8000,
                   kPurple = 0xff8000ff;
} // namespace colour

// Photo-like noise on a gradient, a flat block in the middle third each way in centre, and a
// flat block of an eighth each way in every corner: red top left, green top right, blue bottom
// left, yellow bottom right.
QImage markedPicture(QSize size, unsigned centre, unsigned seed);
bool near(unsigned a, unsigned b, int tolerance = 64);
bool isBlack(unsigned rgb);

// Where a marked picture with that centre colour is on a screenshot: from its corner
// blocks, checked against the centre block. Empty with the reason when it is not there whole.
std::optional<QRect> locatePicture(const QImage &screen, unsigned centre, QString *why = nullptr);

// Empty when rect is source fitted into the area below areaTop of a screen: aspect kept,
// never enlarged, as large as the area allows, centred. Without areaTop the area's top is
// derived from the centring (a header of unknown height above it, at least minTop high).
QString fitProblem(QRect rect, QSize source, QSize screen, std::optional<int> areaTop, int minTop = 1);

// Mean difference per channel (0..255) between the screenshot inside rect and source
// scaled smoothly to rect's size, on a grid of samples.
double contentDifference(const QImage &screen, QRect rect, const QImage &source);
// Mean difference per channel between two screenshots of the same size.
double imageDifference(const QImage &a, const QImage &b);

// An X server of the benchmark's own: Xvfb on a display it picks itself.
class XSession {
public:
    struct Options {
        QSize screen{1920, 1080};
        QString windowManager;  // a program such as "openbox"; empty: none
        bool sessionBus = true;
    };
    explicit XSession(const Options &options);
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    std::string display() const { return m_display; }
    _XDisplay *dpy() const { return m_dpy; }
    QSize size() const { return m_size; }
    QString describe() const;

    // The root window's pixels in r as RGB32 (empty on failure).
    QImage grab(QRect r) const;
    unsigned pixel(int x, int y) const;

    enum class Look { Picture, Black, Other };
    // Cheap enough to poll: are the centre and the four corner blocks of the marked picture
    // at rect on screen now (three requests)? Black when the centre is black.
    Look look(QRect rect, unsigned centre) const;

    // Starts a program on this display; its standard error goes to stderrFile or nowhere.
    pid_t start(const std::vector<std::string> &argv, const std::map<std::string, std::string> &env = {},
                const QString &stderrFile = {}) const;
    // Presses and releases a key ("Right", "End") through the XTEST extension.
    bool pressKey(const char *keyName) const;
    // Waits (bounded) until the screen shows no marked picture's centre at p any more.
    void waitForClear(QPoint p) const;

private:
    bool startServer(QSize screen);
    bool startWindowManager(const QString &program);
    bool startSessionBus();

    QString m_error;
    std::string m_display;
    _XDisplay *m_dpy = nullptr;
    QSize m_size;
    QString m_windowManager;
    pid_t m_server = 0, m_wm = 0, m_bus = 0;
    std::string m_busAddress;
    QTemporaryDir m_home;
};

// Ends a process started by XSession::start and collects it.
void stop(pid_t pid);

// What every benchmark on a real screen takes: --no-feh, --wm[=PROGRAM] (default openbox) and
// --baseline [NAME=]PATH (another build of the viewer, shown as NAME, "baseline" by default;
// may be given more than once).
struct ScreenBenchOptions {
    XSession::Options x;
    bool feh = true;
    std::vector<std::pair<std::string, QString>> baselines;  // name, absolute path
};
// Takes argv[i] (and the value after it) when it is one of those; i then points at the last
// argument taken.
bool takeScreenBenchOption(int argc, char **argv, int &i, ScreenBenchOptions &options);

} // namespace bench
