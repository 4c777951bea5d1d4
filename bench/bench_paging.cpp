// Paging through 24-megapixel JPEGs, measured from outside: from the key press (sent through
// XTEST) until the next fitted picture is on the screen, polled through the X server.
//
// Every program runs on an Xvfb of its own (1920 x 1080), all at the same time, and the
// presses take turns between them (A B C, A B C, ...), each only once every program is idle,
// so that nothing competes with the one measured and a change in the machine's load hits
// all alike. A round is Right, Right (the next picture was prepared while the current one was
// looked at), End, Home (a picture nobody prepared). feh beside it decodes every picture
// when asked. The screen is also watched for a black picture area between the two pictures.
//
//   bench_paging <path to Lumerando> [rounds] [--baseline [NAME=]PATH ...] [--wm[=PROGRAM]] [--no-feh]
//
// Prints per program and kind of step the median, the 90th percentile and the spread, and
// in how many steps black was seen (and for how long, median). Exits non-zero when a program
// did not show a picture it was asked for, or a tool is missing.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "bench/screenprobe.h"

namespace {

using bench::Clock;

constexpr int kPictures = 5;
const unsigned kCentres[kPictures] = {bench::colour::kMagenta, bench::colour::kCyan, bench::colour::kWhite,
                                      bench::colour::kOrange, bench::colour::kPurple};

enum class Kind { Prepared, NotPrepared, OnDemand };

struct Step {
    const char *key;
    int to;
    bool prepared;
};
// From picture 0: two steps to the picture prepared meanwhile, then two jumps to pictures
// nobody prepared (the one after 2 is 3, not 4; after the last nothing, and 0 is not kept).
const Step kRound[] = {{"Right", 1, true}, {"Right", 2, true}, {"End", 4, false}, {"Home", 0, false}};

struct Sample {
    double ms = -1;
    double blackMs = -1;  // how long the picture area was black, when it was
};

struct Program {
    std::string name;
    bool decodesAhead = true;
    std::vector<std::string> argv;
    std::optional<int> areaTop;
    std::unique_ptr<bench::XSession> x;
    pid_t pid = 0;
    QRect rect;
    QString problem;
    std::vector<Sample> prepared, notPrepared;
};

Sample press(const Program &p, const Step &step)
{
    Sample s;
    std::optional<Clock::time_point> blackSince;
    const auto t0 = Clock::now();
    p.x->pressKey(step.key);
    while (bench::msSince(t0) < 5000) {
        const bench::XSession::Look look = p.x->look(p.rect, kCentres[step.to]);
        if (look == bench::XSession::Look::Picture) {
            s.ms = bench::msSince(t0);
            if (blackSince)
                s.blackMs = bench::msSince(*blackSince);
            return s;
        }
        if (look == bench::XSession::Look::Black && !blackSince)
            blackSince = Clock::now();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return s;
}

bool startProgram(Program &p, const QImage &source)
{
    p.pid = p.x->start(p.argv);
    const QRect screen(QPoint(0, 0), p.x->size());
    QString why = QStringLiteral("nothing appeared");
    std::optional<QRect> at;
    const auto t0 = Clock::now();
    while (bench::msSince(t0) < 20000 && !at) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        at = bench::locatePicture(p.x->grab(screen), kCentres[0], &why);
    }
    if (!at) {
        p.problem = QStringLiteral("the first picture did not appear whole: ") + why;
        return false;
    }
    bench::waitUntilIdle(p.pid, 100, 5000);
    const QImage settled = p.x->grab(screen);
    at = bench::locatePicture(settled, kCentres[0], &why);
    if (!at) {
        p.problem = QStringLiteral("the first picture did not stay: ") + why;
        return false;
    }
    p.rect = *at;
    p.problem = bench::fitProblem(p.rect, source.size(), p.x->size(), p.areaTop, p.areaTop ? 0 : 20);
    if (p.problem.isEmpty()) {
        const double diff = bench::contentDifference(settled, p.rect, source);
        if (diff > 16)
            p.problem = QStringLiteral("the picture's content differs from the file (%1 per channel)").arg(diff, 0, 'f', 1);
    }
    return p.problem.isEmpty();
}

void report(const std::string &what, const std::vector<Sample> &samples)
{
    std::vector<double> ms, black;
    int missing = 0;
    for (const Sample &s : samples) {
        if (s.ms < 0) {
            ++missing;
            continue;
        }
        ms.push_back(s.ms);
        if (s.blackMs >= 0)
            black.push_back(s.blackMs);
    }
    if (ms.empty()) {
        std::printf("%-40s FAILED: no picture appeared\n", what.c_str());
        return;
    }
    std::printf("%-40s %7.1f ms  p90 %7.1f  (%6.1f .. %6.1f, %2zu)   black in %2zu", what.c_str(), bench::median(ms),
                bench::percentile(ms, 0.9), *std::min_element(ms.begin(), ms.end()),
                *std::max_element(ms.begin(), ms.end()), ms.size(), black.size());
    if (!black.empty())
        std::printf(" for %.1f ms", bench::median(black));
    if (missing)
        std::printf("   %d steps FAILED (picture never came)", missing);
    std::printf("\n");
}

double pairedRatio(const std::vector<Sample> &a, const std::vector<Sample> &b)
{
    std::vector<double> r;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i].ms > 0 && b[i].ms > 0)
            r.push_back(a[i].ms / b[i].ms);
    return bench::median(r);
}

} // namespace

int main(int argc, char **argv)
{
    bench::ScreenBenchOptions common;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (bench::takeScreenBenchOption(argc, argv, i, common))
            continue;
        if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
        positional.push_back(a);
    }
    const bench::XSession::Options &xo = common.x;
    const bool feh = common.feh;
    const auto &baselines = common.baselines;
    if (positional.empty()) {
        std::fprintf(stderr, "usage: %s <Lumerando> [rounds] [--baseline [NAME=]PATH] [--wm[=PROGRAM]] [--no-feh]\n", argv[0]);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString fehPath = QStandardPaths::findExecutable(QStringLiteral("feh"));
    if (feh && fehPath.isEmpty()) {
        std::fprintf(stderr, "feh is not installed: the comparison needs it (scripts/setup-deps.sh test installs it; "
                             "--no-feh leaves it out)\n");
        return 2;
    }
    const int rounds = positional.size() > 1 ? std::max(1, std::atoi(positional[1].c_str())) : 10;

    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath(QStringLiteral("Fotos"));
    std::vector<std::string> files;
    QImage source;
    for (int i = 0; i < kPictures; ++i) {
        const QImage img = bench::markedPicture(QSize(6000, 4000), kCentres[i], unsigned(i + 1));
        const QString path = tmp.filePath(QStringLiteral("Fotos/foto%1.jpg").arg(i));
        img.save(path, "JPEG", 90);
        files.push_back(path.toStdString());
        if (i == 0)
            source = img;
    }
    const auto disc = [&](const QString &viewer, const QString &name) {
        const QString folder = tmp.filePath(name);
        QDir().mkpath(folder);
        QFile::link(tmp.filePath(QStringLiteral("Fotos")), folder + QStringLiteral("/Fotos"));
        QFile::copy(viewer, folder + QStringLiteral("/Lumerando"));
        QFile(folder + QStringLiteral("/Lumerando")).setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);
        QFile dat(folder + QStringLiteral("/Lumerando.dat"));
        if (dat.open(QIODevice::WriteOnly))
            dat.write("[General]\r\nLabel=Bench\r\n\r\n[Images1]\r\nPath=Fotos\r\nAlias=Fotos\r\nMask=*.jpg\r\n");
        return (folder + QStringLiteral("/Lumerando")).toStdString();
    };

    std::vector<Program> programs;
    const auto add = [&](const std::string &name, bool decodesAhead, std::vector<std::string> args,
                         std::optional<int> areaTop) {
        Program p;
        p.name = name;
        p.decodesAhead = decodesAhead;
        p.argv = std::move(args);
        p.areaTop = areaTop;
        programs.push_back(std::move(p));
    };
    add("Lumerando", true, {disc(QFileInfo(QString::fromStdString(positional[0])).absoluteFilePath(), QStringLiteral("disc"))},
        std::nullopt);
    for (size_t i = 0; i < baselines.size(); ++i)
        add(baselines[i].first, true, {disc(baselines[i].second, QStringLiteral("baseline%1").arg(i))}, std::nullopt);
    if (feh) {
        std::vector<std::string> args{fehPath.toStdString(), "-F"};
        args.insert(args.end(), files.begin(), files.end());
        add("feh", false, args, 0);
    }

    bool good = true;
    for (Program &p : programs) {
        p.x = std::make_unique<bench::XSession>(xo);
        if (!p.x->ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(p.x->error()));
            return 2;
        }
        if (!startProgram(p, source)) {
            std::printf("%s: %s\n", p.name.c_str(), qPrintable(p.problem));
            good = false;
        }
    }
    std::printf("%d rounds of Right, Right, End, Home; 6000 x 4000 JPEGs fitted into 1920 x 1080; %s\n", rounds,
                qPrintable(programs.front().x->describe()));
    std::printf("machine before: %s\n", qPrintable(bench::machineLoad()));
    for (int r = 0; r < rounds && good; ++r)
        for (const Step &step : kRound)
            for (Program &p : programs) {
                for (const Program &q : programs)
                    bench::waitUntilIdle(q.pid, 100, 5000);
                const Sample s = press(p, step);
                (step.prepared && p.decodesAhead ? p.prepared : p.notPrepared).push_back(s);
                if (s.ms < 0) {
                    std::printf("%s: picture %d did not appear after %s\n", p.name.c_str(), step.to, step.key);
                    good = false;
                }
            }
    std::printf("machine after:  %s\n\n", qPrintable(bench::machineLoad()));
    std::printf("%-40s %s\n", "way", "key press to the picture on screen, median");
    for (const Program &p : programs) {
        if (!p.problem.isEmpty()) {
            std::printf("%-40s FAILED: %s\n", p.name.c_str(), qPrintable(p.problem));
            continue;
        }
        if (p.decodesAhead) {
            report(p.name + ", next picture prepared", p.prepared);
            report(p.name + ", not prepared", p.notPrepared);
        } else {
            report(p.name + ", decodes when asked", p.notPrepared);
        }
    }
    for (size_t i = 1; i <= baselines.size() && i < programs.size(); ++i)
        std::printf("%sratios of paired steps (median): Lumerando / %s  prepared %.2fx, not prepared %.2fx\n",
                    i == 1 ? "\n" : "", programs[i].name.c_str(), pairedRatio(programs[0].prepared, programs[i].prepared),
                    pairedRatio(programs[0].notPrepared, programs[i].notPrepared));
    for (Program &p : programs)
        bench::stop(p.pid);
    if (!good)
        std::printf("\nFAILED (see above)\n");
    return good ? 0 : 1;
}
