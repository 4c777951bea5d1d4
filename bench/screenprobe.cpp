#include "bench/screenprobe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>

// Xlib defines macros (Status, Bool) that clash with Qt: include it last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

extern char **environ;

namespace bench {

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> values)
{
    return percentile(std::move(values), 0.5);
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const double at = p * double(values.size() - 1);
    const size_t lo = size_t(std::floor(at)), hi = size_t(std::ceil(at));
    return values[lo] + (values[hi] - values[lo]) * (at - double(lo));
}

QString machineLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    QString load = QStringLiteral("?");
    if (f.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> parts = f.readAll().split(' ');
        if (parts.size() >= 3)
            load = QString::fromLatin1(parts[0] + ' ' + parts[1] + ' ' + parts[2]);
    }
    return QStringLiteral("load %1, %2 cores").arg(load).arg(std::thread::hardware_concurrency());
}

long statusKiB(pid_t pid, const char *field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

double cpuMs(pid_t pid)
{
    // schedstat counts nanoseconds on a processor per thread; stat only counts ticks.
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    double ns = 0;
    for (const QString &t : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(t + QStringLiteral("/schedstat")));
        if (f.open(QIODevice::ReadOnly))
            ns += f.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

bool waitUntilIdle(pid_t pid, int quietMs, int limitMs)
{
    const auto t0 = Clock::now();
    double last = cpuMs(pid);
    while (msSince(t0) < limitMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(quietMs));
        const double now = cpuMs(pid);
        if (now - last < 0.5)
            return true;
        last = now;
    }
    return false;
}

QImage markedPicture(QSize size, unsigned centre, unsigned seed)
{
    const int w = size.width(), h = size.height();
    QImage img(size, QImage::Format_RGB32);
    QRandomGenerator rng(seed);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = int(rng.bounded(48));
            line[x] = qRgb((x * 200 / w + n) & 255, (y * 200 / h + n) & 255, 100 + n);
        }
    }
    QPainter p(&img);
    p.fillRect(QRect(w / 3, h / 3, 2 * w / 3 - w / 3, 2 * h / 3 - h / 3), QColor::fromRgb(centre));
    const int cw = w / 8, ch = h / 8;
    p.fillRect(QRect(0, 0, cw, ch), QColor::fromRgb(colour::kRed));
    p.fillRect(QRect(w - cw, 0, cw, ch), QColor::fromRgb(colour::kGreen));
    p.fillRect(QRect(0, h - ch, cw, ch), QColor::fromRgb(colour::kBlue));
    p.fillRect(QRect(w - cw, h - ch, cw, ch), QColor::fromRgb(colour::kYellow));
    return img;
}

bool near(unsigned a, unsigned b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

bool isBlack(unsigned rgb)
{
    return qRed(rgb) < 24 && qGreen(rgb) < 24 && qBlue(rgb) < 24;
}

namespace {

// The box around the long runs of one colour: icons and text of the window around a picture
// have short ones only.
QRect blockOf(const QImage &screen, unsigned colour, int minRun)
{
    QRect box;
    for (int y = 0; y < screen.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        int run = 0;
        for (int x = 0; x <= screen.width(); ++x) {
            if (x < screen.width() && near(line[x], colour)) {
                ++run;
                continue;
            }
            if (run >= minRun)
                box |= QRect(x - run, y, run, 1);
            run = 0;
        }
    }
    return box;
}

bool within(int a, int b, int slack)
{
    return std::abs(a - b) <= slack;
}

} // namespace

std::optional<QRect> locatePicture(const QImage &screen, unsigned centre, QString *why)
{
    const auto fail = [&](const QString &text) -> std::optional<QRect> {
        if (why)
            *why = text;
        return std::nullopt;
    };
    const int minRun = 24;
    const QRect tl = blockOf(screen, colour::kRed, minRun), tr = blockOf(screen, colour::kGreen, minRun),
                bl = blockOf(screen, colour::kBlue, minRun), br = blockOf(screen, colour::kYellow, minRun),
                c = blockOf(screen, centre, minRun);
    if (tl.isEmpty() || tr.isEmpty() || bl.isEmpty() || br.isEmpty() || c.isEmpty())
        return fail(QStringLiteral("a marker is missing (corners %1 %2 %3 %4, centre %5)")
                        .arg(!tl.isEmpty()).arg(!tr.isEmpty()).arg(!bl.isEmpty()).arg(!br.isEmpty()).arg(!c.isEmpty()));
    const QRect r(tl.topLeft(), br.bottomRight());
    const int slack = 3 + r.width() / 200;
    if (!within(tr.right(), r.right(), slack) || !within(tr.top(), r.top(), slack) || !within(bl.left(), r.left(), slack)
        || !within(bl.bottom(), r.bottom(), slack))
        return fail(QStringLiteral("the corner markers do not make a rectangle"));
    if (!within(tl.width(), r.width() / 8, slack) || !within(tl.height(), r.height() / 8, slack))
        return fail(QStringLiteral("the corner markers are not an eighth of the picture"));
    if (!within(c.center().x(), r.center().x(), slack) || !within(c.center().y(), r.center().y(), slack)
        || !within(c.width(), r.width() / 3, slack) || !within(c.height(), r.height() / 3, slack))
        return fail(QStringLiteral("the centre block is not the middle third"));
    return r;
}

QString fitProblem(QRect rect, QSize source, QSize screen, std::optional<int> areaTop, int minTop)
{
    const int W = screen.width(), H = screen.height();
    // Centred vertically in an area reaching the screen's bottom.
    const int top = areaTop ? *areaTop : rect.top() - (H - 1 - rect.bottom());
    if (!areaTop && top < minTop)
        return QStringLiteral("the picture (%1,%2 %3x%4) leaves no room for the header above it")
            .arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
    const QSize area(W, H - top);
    QSize expected = source;
    if (source.width() > area.width() || source.height() > area.height())
        expected = source.scaled(area, Qt::KeepAspectRatio);
    const QString shown = QStringLiteral("%1x%2 at %3,%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
    if (!within(rect.width(), expected.width(), 2) || !within(rect.height(), expected.height(), 2))
        return QStringLiteral("shown %1, fitted into %2x%3 it would be %4x%5")
            .arg(shown).arg(area.width()).arg(area.height()).arg(expected.width()).arg(expected.height());
    if (!within(rect.x(), (W - rect.width()) / 2, 2) || !within(rect.y(), top + (area.height() - rect.height()) / 2, 2))
        return QStringLiteral("shown %1, not centred in its area").arg(shown);
    return {};
}

double contentDifference(const QImage &screen, QRect rect, const QImage &source)
{
    if (rect.isEmpty() || !screen.rect().contains(rect))
        return 255;
    const QImage fitted = source.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    int n = 0;
    for (int gy = 0; gy < 45; ++gy)
        for (int gx = 0; gx < 80; ++gx) {
            const int x = (gx * 2 + 1) * rect.width() / 160, y = (gy * 2 + 1) * rect.height() / 90;
            const QRgb a = screen.pixel(rect.x() + x, rect.y() + y), b = fitted.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            n += 3;
        }
    return sum / n;
}

double imageDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 255;
    double sum = 0;
    long n = 0;
    for (int y = 0; y < a.height(); y += 3) {
        const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); x += 3) {
            sum += std::abs(qRed(p[x]) - qRed(q[x])) + std::abs(qGreen(p[x]) - qGreen(q[x]))
                + std::abs(qBlue(p[x]) - qBlue(q[x]));
            n += 3;
        }
    }
    return sum / double(std::max(1L, n));
}

// ------------------------------------------------------------------ the X server

XSession::XSession(const Options &options)
{
    if (!startServer(options.screen))
        return;
    if (options.sessionBus && !startSessionBus())
        return;
    if (!options.windowManager.isEmpty())
        startWindowManager(options.windowManager);
}

XSession::~XSession()
{
    stop(m_wm);
    if (m_dpy)
        XCloseDisplay(m_dpy);
    stop(m_server);
    stop(m_bus);
}

QString XSession::describe() const
{
    return QStringLiteral("display %1 (%2x%3), window manager: %4, session bus: %5")
        .arg(QString::fromStdString(m_display)).arg(m_size.width()).arg(m_size.height())
        .arg(m_windowManager.isEmpty() ? QStringLiteral("none") : m_windowManager)
        .arg(m_bus ? QStringLiteral("yes") : QStringLiteral("no"));
}

bool XSession::startServer(QSize screen)
{
    int fds[2];
    if (pipe(fds) != 0) {
        m_error = QStringLiteral("no pipe for Xvfb");
        return false;
    }
    const std::string fd = std::to_string(fds[1]);
    const std::string geometry = std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24";
    m_server = fork();
    if (m_server == 0) {
        close(fds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", geometry.c_str(), "-br", "-nolisten",
               "tcp", nullptr);
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n')
        number += ch;
    close(fds[0]);
    if (number.empty()) {
        m_error = QStringLiteral("Xvfb did not start (is it installed?)");
        return false;
    }
    m_display = ":" + number;
    m_dpy = XOpenDisplay(m_display.c_str());
    if (!m_dpy) {
        m_error = QStringLiteral("cannot connect to Xvfb on %1").arg(QString::fromStdString(m_display));
        return false;
    }
    int event, error, major, minor;
    if (!XTestQueryExtension(m_dpy, &event, &error, &major, &minor)) {
        m_error = QStringLiteral("the X server has no XTEST extension");
        return false;
    }
    const int scr = DefaultScreen(m_dpy);
    m_size = QSize(DisplayWidth(m_dpy, scr), DisplayHeight(m_dpy, scr));
    return true;
}

bool XSession::startSessionBus()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        m_busAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS").toStdString();
        return true;
    }
    int out[2];
    if (pipe(out) != 0)
        return true;
    m_bus = fork();
    if (m_bus == 0) {
        dup2(out[1], 1);
        close(out[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr);
        _exit(127);
    }
    close(out[1]);
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n')
        m_busAddress += c;
    close(out[0]);
    if (m_busAddress.empty()) {
        stop(m_bus);
        m_bus = 0;
    }
    return true;
}

bool XSession::startWindowManager(const QString &program)
{
    // The manager's own configuration folder stays empty: its defaults, whoever runs this.
    m_wm = start({program.toStdString()}, {{"HOME", m_home.path().toStdString()},
                                           {"XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toStdString()}});
    const Atom check = XInternAtom(m_dpy, "_NET_SUPPORTING_WM_CHECK", False);
    const Window root = DefaultRootWindow(m_dpy);
    for (int i = 0; i < 500; ++i) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char *data = nullptr;
        const bool found = XGetWindowProperty(m_dpy, root, check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                                              &after, &data) == Success && items == 1;
        if (data)
            XFree(data);
        if (found) {
            m_windowManager = program;
            // Let it finish setting up before the first program maps a window.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return true;
        }
        int status;
        if (waitpid(m_wm, &status, WNOHANG) == m_wm) {
            m_wm = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_error = QStringLiteral("the window manager %1 did not start (is it installed?)").arg(program);
    return false;
}

QImage XSession::grab(QRect r) const
{
    r &= QRect(QPoint(0, 0), m_size);
    if (r.isEmpty())
        return {};
    XImage *img = XGetImage(m_dpy, DefaultRootWindow(m_dpy), r.x(), r.y(), unsigned(r.width()), unsigned(r.height()),
                            AllPlanes, ZPixmap);
    if (!img)
        return {};
    QImage out(r.size(), QImage::Format_RGB32);
    const bool direct = img->bits_per_pixel == 32 && img->byte_order == LSBFirst;
    for (int y = 0; y < r.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        if (direct) {
            const auto *src = reinterpret_cast<const quint32 *>(img->data + size_t(y) * size_t(img->bytes_per_line));
            for (int x = 0; x < r.width(); ++x)
                line[x] = 0xff000000u | src[x];
        } else {
            for (int x = 0; x < r.width(); ++x)
                line[x] = 0xff000000u | unsigned(XGetPixel(img, x, y));
        }
    }
    XDestroyImage(img);
    return out;
}

unsigned XSession::pixel(int x, int y) const
{
    const QImage one = grab(QRect(x, y, 1, 1));
    return one.isNull() ? 0 : one.pixel(0, 0);
}

XSession::Look XSession::look(QRect rect, unsigned centre) const
{
    const QPoint c = rect.center();
    const unsigned mid = pixel(c.x(), c.y());
    if (isBlack(mid))
        return Look::Black;
    if (!near(mid, centre))
        return Look::Other;
    const int dx = rect.width() / 16, dy = rect.height() / 16;
    const QImage top = grab(QRect(rect.left() + dx, rect.top() + dy, rect.width() - 2 * dx, 1));
    const QImage bottom = grab(QRect(rect.left() + dx, rect.bottom() - dy, rect.width() - 2 * dx, 1));
    if (top.isNull() || bottom.isNull())
        return Look::Other;
    const int last = top.width() - 1;
    return near(top.pixel(0, 0), colour::kRed) && near(top.pixel(last, 0), colour::kGreen)
            && near(bottom.pixel(0, 0), colour::kBlue) && near(bottom.pixel(last, 0), colour::kYellow)
        ? Look::Picture
        : Look::Other;
}

pid_t XSession::start(const std::vector<std::string> &argv, const std::map<std::string, std::string> &env,
                      const QString &stderrFile) const
{
    // Everything the child needs is made before the fork: after it only exec-safe calls.
    std::map<std::string, std::string> vars;
    for (char **e = environ; *e; ++e) {
        const std::string kv = *e;
        const size_t eq = kv.find('=');
        if (eq != std::string::npos)
            vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    vars.erase("QT_QPA_PLATFORM");
    vars["DISPLAY"] = m_display;
    if (!m_busAddress.empty())
        vars["DBUS_SESSION_BUS_ADDRESS"] = m_busAddress;
    for (const auto &[k, v] : env)
        vars[k] = v;
    std::vector<std::string> flat;
    for (const auto &[k, v] : vars)
        flat.push_back(k + "=" + v);
    std::vector<char *> envp, args;
    for (auto &s : flat)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvCopy = argv;
    for (auto &a : argvCopy)
        args.push_back(a.data());
    args.push_back(nullptr);
    // posix_spawn does not copy this process's page tables (large, with the test pictures in
    // memory) as fork would: what is measured is the program's start, not ours.
    const QByteArray errPath = stderrFile.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(stderrFile);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int rc = args[0][0] == '/' ? posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data())
                                     : posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

bool XSession::pressKey(const char *keyName) const
{
    const KeyCode code = XKeysymToKeycode(m_dpy, XStringToKeysym(keyName));
    if (code == 0)
        return false;
    XTestFakeKeyEvent(m_dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(m_dpy, code, False, CurrentTime);
    XFlush(m_dpy);
    return true;
}

void XSession::waitForClear(QPoint p) const
{
    for (int i = 0; i < 400; ++i) {
        if (isBlack(pixel(p.x(), p.y())))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool takeScreenBenchOption(int argc, char **argv, int &i, ScreenBenchOptions &options)
{
    const std::string a = argv[i];
    if (a == "--no-feh") {
        options.feh = false;
    } else if (a == "--wm") {
        options.x.windowManager = QStringLiteral("openbox");
    } else if (a.rfind("--wm=", 0) == 0) {
        options.x.windowManager = QString::fromStdString(a.substr(5));
    } else if (a == "--baseline" && i + 1 < argc) {
        const std::string b = argv[++i];
        const size_t eq = b.find('=');
        const std::string name = eq == std::string::npos ? "baseline" : b.substr(0, eq);
        options.baselines.emplace_back(
            name, QFileInfo(QString::fromStdString(eq == std::string::npos ? b : b.substr(eq + 1))).absoluteFilePath());
    } else {
        return false;
    }
    return true;
}

} // namespace bench
