// Start-up probe: from the process start until the fitted first picture is on screen, and
// until the whole window is, measured from outside through the X server, beside feh.
//
// Runs everything on an Xvfb of its own (1920 x 1080, a free display), optionally under a
// window manager. Each way (a program on a disc or picture) is first run once to calibrate:
// the screenshot must show the marked test picture whole, fitted into its area (aspect kept,
// as large as the area allows, centred) and with the picture's content; that settled screen
// is the reference. The timed runs then take turns (A B C, B C A, ...) so that a change in
// the machine's load hits every way alike, and each is timed to the moment the centre and
// all four corner markers of the picture are on screen, then to the moment the rest of the
// window equals the reference.
//
//   startup_probe <path to Lumerando> [runs [other program ...]] [options]
//     --baseline [NAME=]PATH  also time another build of the viewer on the same discs, shown
//                       as NAME (default "baseline"); may be given more than once
//     --wm[=PROGRAM]    under a window manager (default openbox)
//     --no-feh          leave feh out (without this a missing feh is an error)
//     --cold            drop the disc's files (program, Lumerando.dat, pictures) from the
//                       page cache before every run, as on a disc just inserted
//     --no-session-bus  no D-Bus session bus (by default one runs, as on every desktop)
//     --trace           the median of each start-up mark the viewer prints
//     --shots DIR       keep the calibration screenshots there
//
// Prints per way the median and spread of the first picture, the median time from the
// picture to the complete window, resident memory at the picture and its peak, and the
// ratios of paired runs (same round) against feh and the baseline. Exits non-zero when a
// way failed its check or a tool is missing.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "bench/screenprobe.h"

namespace {

using bench::Clock;

struct Run {
    double pictureMs = -1;
    double completeMs = -1;  // after the picture
    long rssKiB = -1, peakKiB = -1;
    QString problem;
    std::vector<std::pair<std::string, double>> marks;  // from the viewer's start trace
};

struct Way {
    std::string what, program, picture;
    std::vector<std::string> argv;
    QImage source;
    std::optional<int> areaTop;  // known for programs that use the whole screen
    bool viewer = false;         // prints a start trace
    // calibration
    QRect rect;
    QImage reference;
    QRect rest;  // the part of the screen besides the picture that the window fills
    QString problem;
    std::vector<Run> runs;
};

struct Options {
    bool cold = false;
    bool trace = false;
    QString shots;
};

// Drops a file's pages from the page cache (only clean pages go: write them first).
void evict(const QString &path)
{
    const int fd = open(QFile::encodeName(QFileInfo(path).canonicalFilePath()).constData(), O_RDONLY);
    if (fd < 0)
        return;
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

// The files of a run: everything below the disc folder (links followed), or the picture
// for a program started with it.
void evictFilesOf(const std::vector<std::string> &argv)
{
    const QFileInfo program(QString::fromStdString(argv.front()));
    if (argv.size() == 1) {
        QDirIterator it(program.absolutePath(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            evict(it.next());
    } else {
        evict(QString::fromStdString(argv.back()));
    }
}

// "start    12.34 ms  main   what was reached    mono 123.456" -> ("main: what was reached", 12.34)
std::vector<std::pair<std::string, double>> readMarks(const QString &path)
{
    std::vector<std::pair<std::string, double>> marks;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return marks;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        if (!raw.startsWith("start "))
            continue;
        const QByteArray line = raw.mid(6).trimmed();
        const qsizetype ms = line.indexOf(" ms ");
        const qsizetype mono = line.lastIndexOf(" mono ");
        if (ms < 0 || mono < ms)
            continue;
        const QByteArray rest = line.mid(ms + 4, mono - ms - 4).trimmed();
        const qsizetype gap = rest.indexOf(' ');
        marks.emplace_back((rest.left(gap) + ": " + rest.mid(gap + 1).trimmed()).toStdString(),
                           line.left(ms).toDouble());
    }
    return marks;
}

std::map<std::string, std::string> traceEnv(const Way &way, const Options &options, Clock::time_point t0)
{
    if (!way.viewer || !options.trace)
        return {};
    // steady_clock is CLOCK_MONOTONIC here, the clock the viewer's marks count on.
    const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t0.time_since_epoch()).count();
    return {{"LUMERANDO_TRACE_START", std::to_string(ns)}};
}

// The first run of a way: finds the picture, checks it, keeps the settled screen.
bool calibrate(const bench::XSession &x, Way &way, const Options &options, const QString &traceFile)
{
    if (options.cold)
        evictFilesOf(way.argv);
    const pid_t pid = x.start(way.argv, traceEnv(way, options, Clock::now()), traceFile);
    const QRect screen(QPoint(0, 0), x.size());
    QString why = QStringLiteral("nothing appeared");
    std::optional<QRect> at;
    const auto t0 = Clock::now();
    while (bench::msSince(t0) < 15000 && !at) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        at = bench::locatePicture(x.grab(screen), bench::colour::kMagenta, &why);
    }
    if (at) {
        bench::waitUntilIdle(pid, 100, 3000);
        way.reference = x.grab(screen);
        at = bench::locatePicture(way.reference, bench::colour::kMagenta, &why);
    }
    bench::stop(pid);
    if (!options.shots.isEmpty() && !way.reference.isNull()) {
        QString name = QString::fromStdString(way.what);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        way.reference.save(QDir(options.shots).filePath(name + QStringLiteral(".png")));
    }
    if (!at) {
        way.problem = QStringLiteral("no whole picture on screen: ") + why;
        return false;
    }
    way.rect = *at;
    way.problem = bench::fitProblem(way.rect, way.source.size(), x.size(), way.areaTop, way.viewer ? 20 : 0);
    if (way.problem.isEmpty()) {
        const double diff = bench::contentDifference(way.reference, way.rect, way.source);
        if (diff > 16)
            way.problem = QStringLiteral("the picture's content differs from the file (%1 per channel)").arg(diff, 0, 'f', 1);
    }
    if (!way.problem.isEmpty())
        return false;
    // The window besides the picture: the rows above it (the viewer's header), when any.
    if (way.rect.top() > 0)
        way.rest = QRect(0, 0, x.size().width(), way.rect.top());
    x.waitForClear(way.rect.center());
    return true;
}

Run timedRun(const bench::XSession &x, const Way &way, const Options &options, const QString &traceFile)
{
    if (options.cold)
        evictFilesOf(way.argv);
    Run r;
    const auto t0 = Clock::now();
    const pid_t pid = x.start(way.argv, traceEnv(way, options, t0), traceFile);
    while (bench::msSince(t0) < 10000) {
        if (x.look(way.rect, bench::colour::kMagenta) == bench::XSession::Look::Picture) {
            r.pictureMs = bench::msSince(t0);
            r.rssKiB = bench::statusKiB(pid, "VmRSS");
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (r.pictureMs < 0) {
        const QImage screen = x.grab(QRect(QPoint(0, 0), x.size()));
        QString why;
        const std::optional<QRect> at = bench::locatePicture(screen, bench::colour::kMagenta, &why);
        r.problem = at ? QStringLiteral("after 10 s the picture is at %1,%2 %3x%4, not where it was")
                             .arg(at->x()).arg(at->y()).arg(at->width()).arg(at->height())
                       : QStringLiteral("no whole picture after 10 s: ") + why;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            r.problem += WIFSIGNALED(status) ? QStringLiteral(" (ended by signal %1)").arg(WTERMSIG(status))
                                             : QStringLiteral(" (ended with exit code %1)").arg(WEXITSTATUS(status));
        else if (!options.shots.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty()) {
            // Where it stands, for whoever reads the report.
            const QString stacks = QDir(options.shots).filePath(QStringLiteral("failed-%1.txt").arg(pid));
            const std::string command = "{ export DISPLAY=" + x.display() + "; xwininfo -root -tree;"
                " for w in $(xwininfo -root -tree | awk '/\"Probe/ {print $1}'); do"
                " echo \"== $w\"; xwininfo -id $w | grep -E 'Map State|geometry';"
                " p=$(xwininfo -id $w -tree | awk '/Parent window id/ {print $4}');"
                " echo \"parent $p\"; xwininfo -id $p | grep -E 'Map State|geometry'; xprop -id $w; done;"
                " gdb -p " + std::to_string(pid) + " -batch -ex 'thread apply all bt'; } >'" + stacks.toStdString() + "' 2>&1";
            if (std::system(command.c_str()) == 0)
                r.problem += QStringLiteral(" (still running: stacks in %1)").arg(stacks);
        } else {
            r.problem += QStringLiteral(" (still running)");
        }
        if (options.trace && way.viewer) {
            const auto marks = readMarks(traceFile);
            if (!marks.empty())
                r.problem += QStringLiteral(", last mark: %1").arg(QString::fromStdString(marks.back().first));
        }
        if (!options.shots.isEmpty())
            screen.save(QDir(options.shots).filePath(QStringLiteral("failed-%1.png").arg(pid)));
    } else if (way.rest.isEmpty()) {
        r.completeMs = 0;
    } else {
        const QImage want = way.reference.copy(way.rest);
        while (bench::msSince(t0) < r.pictureMs + 5000) {
            if (x.grab(way.rest) == want) {
                r.completeMs = bench::msSince(t0) - r.pictureMs;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    if (r.pictureMs >= 0) {
        // Whatever runs after the start belongs to the memory the program needs.
        bench::waitUntilIdle(pid, 100, 3000);
        r.peakKiB = bench::statusKiB(pid, "VmHWM");
        const double diff = bench::imageDifference(x.grab(way.rect), way.reference.copy(way.rect));
        if (diff > 4)
            r.problem = QStringLiteral("the picture differs from the calibrated one (%1)").arg(diff, 0, 'f', 1);
    }
    bench::stop(pid);
    if (options.trace && way.viewer)
        r.marks = readMarks(traceFile);
    x.waitForClear(way.rect.isEmpty() ? QPoint(x.size().width() / 2, x.size().height() / 2) : way.rect.center());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return r;
}

void report(const Way &way)
{
    if (!way.problem.isEmpty()) {
        std::printf("%-44s FAILED: %s\n", way.what.c_str(), qPrintable(way.problem));
        return;
    }
    std::vector<double> ms, complete, rss, peak;
    int failed = 0;
    QString problem;
    for (const Run &r : way.runs) {
        if (!r.problem.isEmpty()) {
            ++failed;
            problem = r.problem;
            continue;
        }
        ms.push_back(r.pictureMs);
        if (r.completeMs >= 0)
            complete.push_back(r.completeMs);
        rss.push_back(double(r.rssKiB));
        peak.push_back(double(r.peakKiB));
    }
    if (ms.empty()) {
        std::printf("%-44s FAILED: %s\n", way.what.c_str(), qPrintable(problem));
        return;
    }
    std::printf("%-44s %7.1f ms (%6.1f .. %6.1f)  +%5.1f ms  %5.1f / %5.1f MiB", way.what.c_str(), bench::median(ms),
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()),
                bench::median(complete), bench::median(rss) / 1024, *std::max_element(peak.begin(), peak.end()) / 1024);
    if (failed)
        std::printf("  %d runs FAILED: %s", failed, qPrintable(problem));
    std::printf("\n");
    // Marks in the order they are reached, each with its median over the runs.
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> marks;
    for (const Run &r : way.runs)
        for (const auto &[name, at] : r.marks) {
            if (!marks.count(name))
                order.push_back(name);
            marks[name].push_back(at);
        }
    std::stable_sort(order.begin(), order.end(), [&](const std::string &a, const std::string &b) {
        return bench::median(marks[a]) < bench::median(marks[b]);
    });
    for (const std::string &name : order)
        std::printf("      %-48s %7.1f ms\n", name.c_str(), bench::median(marks[name]));
}

// The median over the rounds of a's time divided by b's in the same round.
double pairedRatio(const Way &a, const Way &b)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(a.runs.size(), b.runs.size()); ++i)
        if (a.runs[i].problem.isEmpty() && b.runs[i].problem.isEmpty() && b.runs[i].pictureMs > 0)
            ratios.push_back(a.runs[i].pictureMs / b.runs[i].pictureMs);
    return bench::median(ratios);
}

// A disc folder: the viewer binary copied beside Lumerando.dat and one series.
std::string makeDisc(const QString &root, const QString &name, const QString &viewer, const QString &picture,
                     int extraFiles)
{
    const QString disc = root + QLatin1Char('/') + name;
    QDir().mkpath(disc + QStringLiteral("/Bilder"));
    QFile::copy(viewer, disc + QStringLiteral("/Lumerando"));
    QFile(disc + QStringLiteral("/Lumerando")).setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    QFile::link(picture, disc + QStringLiteral("/Bilder/0000.jpg"));
    for (int i = 1; i <= extraFiles; ++i)
        QFile::link(picture, disc + QStringLiteral("/Bilder/bild%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
    QFile dat(disc + QStringLiteral("/Lumerando.dat"));
    if (dat.open(QIODevice::WriteOnly))
        dat.write("[General]\r\nLabel=Probe\r\n\r\n[Images1]\r\nPath=Bilder\r\nAlias=Probe\r\nMask=*.jpg\r\n");
    return (disc + QStringLiteral("/Lumerando")).toStdString();
}

} // namespace

int main(int argc, char *argv[])
{
    Options options;
    bench::ScreenBenchOptions common;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (bench::takeScreenBenchOption(argc, argv, i, common))
            continue;
        if (a == "--cold")
            options.cold = true;
        else if (a == "--trace")
            options.trace = true;
        else if (a == "--no-session-bus")
            common.x.sessionBus = false;
        else if (a == "--shots" && i + 1 < argc)
            options.shots = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        } else
            positional.push_back(a);
    }
    const bench::XSession::Options &xo = common.x;
    const bool feh = common.feh;
    const auto &baselines = common.baselines;
    if (positional.empty()) {
        std::fprintf(stderr, "usage: %s <Lumerando> [runs [other program ...]] [--baseline [NAME=]PATH] [--wm[=PROGRAM]] "
                             "[--no-feh] [--cold] [--no-session-bus] [--trace] [--shots DIR]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString fehPath = QStandardPaths::findExecutable(QStringLiteral("feh"));
    if (feh && fehPath.isEmpty()) {
        std::fprintf(stderr, "feh is not installed: the comparison needs it (scripts/setup-deps.sh test installs it; "
                             "--no-feh leaves it out)\n");
        return 2;
    }
    if (!options.shots.isEmpty())
        QDir().mkpath(options.shots);
    const QString viewer = QFileInfo(QString::fromStdString(positional[0])).absoluteFilePath();
    const int runs = positional.size() > 1 ? std::max(1, std::atoi(positional[1].c_str())) : 9;

    bench::XSession x(xo);
    if (!x.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(x.error()));
        return 2;
    }
    const QString loadBefore = bench::machineLoad();

    QTemporaryDir tmp;
    const QImage bigSource = bench::markedPicture(QSize(6000, 4000), bench::colour::kMagenta, 42);
    const QImage hdSource = bench::markedPicture(QSize(1920, 1080), bench::colour::kMagenta, 43);
    const QString big = tmp.filePath(QStringLiteral("big.jpg")), hd = tmp.filePath(QStringLiteral("hd.jpg"));
    bigSource.save(big, "JPEG", 90);
    hdSource.save(hd, "JPEG", 90);

    std::vector<Way> ways;
    const auto discs = [&](const QString &program, const std::string &name, const QString &tag) {
        Way w;
        w.program = name;
        w.viewer = true;
        w.argv = {makeDisc(tmp.path(), tag + "1", program, big, 0)};
        w.what = name + ", 6000 x 4000";
        w.picture = "6000 x 4000";
        w.source = bigSource;
        ways.push_back(w);
        w.argv = {makeDisc(tmp.path(), tag + "2", program, hd, 0)};
        w.what = name + ", 1920 x 1080";
        w.picture = "1920 x 1080";
        w.source = hdSource;
        ways.push_back(w);
        w.argv = {makeDisc(tmp.path(), tag + "3", program, hd, 1999)};
        w.what = name + ", 1920 x 1080 in 2,000 files";
        w.picture = "1920 x 1080 in 2,000 files";
        ways.push_back(w);
        // A series of big pictures: the next one is prepared after the start, so the peak
        // memory is what paging through such a disc needs.
        w.argv = {makeDisc(tmp.path(), tag + "4", program, big, 2)};
        w.what = name + ", 6000 x 4000 in a series of 3";
        w.picture = "6000 x 4000 in a series of 3";
        w.source = bigSource;
        ways.push_back(w);
    };
    discs(viewer, "Lumerando", QStringLiteral("d"));
    for (size_t i = 0; i < baselines.size(); ++i)
        discs(baselines[i].second, baselines[i].first, QStringLiteral("b%1-").arg(i));
    const auto picturePrograms = [&](const std::string &name, std::vector<std::string> argv, std::optional<int> top) {
        for (const auto &[path, source, size] : {std::tuple{big, bigSource, "6000 x 4000"}, std::tuple{hd, hdSource, "1920 x 1080"}}) {
            Way w;
            w.program = name;
            w.argv = argv;
            w.argv.push_back(path.toStdString());
            w.what = name + ", " + size;
            w.picture = size;
            w.source = source;
            w.areaTop = top;
            ways.push_back(w);
        }
    };
    // Further programs, each started with the picture as its only argument.
    for (size_t i = 2; i < positional.size(); ++i)
        picturePrograms(positional[i], {positional[i]}, std::nullopt);
    if (feh)
        picturePrograms("feh", {fehPath.toStdString(), "-F"}, 0);

    std::printf("%s; page cache: %s; %d runs per way, taking turns\n", qPrintable(x.describe()),
                options.cold ? "disc files dropped before each run" : "warm", runs);
    std::printf("machine before: %s\n", qPrintable(loadBefore));
    const QString traceFile = tmp.filePath(QStringLiteral("trace.txt"));
    bool allGood = true;
    std::vector<Way *> live;
    for (Way &w : ways) {
        if (calibrate(x, w, options, traceFile))
            live.push_back(&w);
        else
            allGood = false;
    }
    for (int r = 0; r < runs; ++r)
        for (size_t k = 0; k < live.size(); ++k) {
            Way &w = *live[(k + size_t(r)) % live.size()];
            w.runs.push_back(timedRun(x, w, options, traceFile));
        }
    std::printf("machine after:  %s\n\n", qPrintable(bench::machineLoad()));

    std::printf("%-44s %-30s %-10s %s\n", "way", "first fitted picture, median", "complete", "RSS at picture / peak");
    for (const Way &w : ways) {
        report(w);
        for (const Run &run : w.runs)
            if (!run.problem.isEmpty())
                allGood = false;
        if (!w.problem.isEmpty())
            allGood = false;
    }
    std::printf("\nratios of paired runs (median over the rounds):\n");
    const auto find = [&](const std::string &program, const std::string &picture) -> const Way * {
        for (const Way &w : ways)
            if (w.program == program && w.picture == picture && w.problem.isEmpty())
                return &w;
        return nullptr;
    };
    std::vector<std::string> viewers{"Lumerando"};
    for (const auto &b : baselines)
        viewers.push_back(b.first);
    for (const std::string &program : viewers)
        for (const std::string &picture : {std::string("6000 x 4000"), std::string("1920 x 1080")}) {
            const Way *a = find(program, picture), *f = find("feh", picture);
            if (a && f)
                std::printf("  %-12s / feh        %-28s %.2fx\n", program.c_str(), picture.c_str(), pairedRatio(*a, *f));
        }
    for (const auto &b : baselines)
        for (const std::string &picture :
             {std::string("6000 x 4000"), std::string("1920 x 1080"), std::string("1920 x 1080 in 2,000 files"),
          std::string("6000 x 4000 in a series of 3")}) {
            const Way *a = find("Lumerando", picture), *o = find(b.first, picture);
            if (a && o)
                std::printf("  Lumerando    / %-12s %-28s %.2fx\n", b.first.c_str(), picture.c_str(), pairedRatio(*a, *o));
        }
    if (!allGood)
        std::printf("\nSOME WAYS FAILED (see above)\n");
    return allGood ? 0 : 1;
}
