// Building the sorted file list of a 20,000-file series, beside what a user would type in a
// shell for the same folder: find DIR -maxdepth 1 -type f -size +0 | sort -f
//
//   bench_filelist [benchmark options]   the list with one and with several patterns, sorting alone, find | sort
//   bench_filelist --masks [ROUNDS]      masks of one and of several patterns that list the same files, taking
//                                        turns (A B C, A B C, ...): medians and their ratio to the one pattern
//   bench_filelist --once MASK           lists the folder once with MASK (for callgrind's instruction counts)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>

#include "bench/photofolder.h"
#include "viewer/filelist.h"

namespace {

using lum::bench::folder;
using lum::bench::kFiles;

void BM_buildFileList_allFiles(benchmark::State &state)
{
    const QString path = folder().path();
    qsizetype n = 0;
    for (auto _ : state) {
        const QStringList list = lum::buildFileList(path, QStringLiteral("*.*"));
        n = list.size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["files"] = double(n);
}

void BM_buildFileList_onePattern(benchmark::State &state)
{
    const QString path = folder().path();
    qsizetype n = 0;
    for (auto _ : state) {
        const QStringList list = lum::buildFileList(path, QStringLiteral("*.jpg"));
        n = list.size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["files"] = double(n);
}

void BM_buildFileList_threePatterns(benchmark::State &state)
{
    const QString path = folder().path();
    qsizetype n = 0;
    for (auto _ : state) {
        const QStringList list = lum::buildFileList(path, QStringLiteral("*.jpg;*.JPG;*.jpeg"));
        n = list.size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["files"] = double(n);
}

void BM_sortOnly(benchmark::State &state)
{
    const QStringList listed = lum::buildFileList(folder().path(), QStringLiteral("*.*"));
    QStringList shuffled = listed;
    std::shuffle(shuffled.begin(), shuffled.end(), *QRandomGenerator::global());
    for (auto _ : state) {
        QStringList paths = shuffled;
        lum::sortFileList(paths);
        benchmark::DoNotOptimize(paths.size());
    }
}

void BM_findSortShell(benchmark::State &state)
{
    const QString path = folder().path();
    qsizetype n = 0;
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("find \"$1\" -maxdepth 1 -type f -size +0 | sort -f"),
                 QStringLiteral("sh"), path});
        p.waitForFinished(-1);
        n = p.readAllStandardOutput().count('\n');
        benchmark::DoNotOptimize(n);
    }
    state.counters["files"] = double(n);
}

} // namespace

BENCHMARK(BM_buildFileList_allFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_buildFileList_onePattern)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_buildFileList_threePatterns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sortOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_findSortShell)->Unit(benchmark::kMillisecond);

// The same files listed through masks of one and of several patterns.
int compareMasks(int rounds)
{
    const char *masks[] = {"*.jpg", "*.jpg;*.JPG;*.jpeg", "*.jpg;*.jpeg;*.jpe;*.jfif"};
    constexpr int kWays = int(std::size(masks));
    const QString path = folder().path();
    std::vector<double> ms[kWays];
    qsizetype counts[kWays] = {};
    for (int r = 0; r <= rounds; ++r)
        for (int i = 0; i < kWays; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            counts[i] = lum::buildFileList(path, QString::fromLatin1(masks[i])).size();
            if (r > 0)  // the first round only warms up
                ms[i].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    std::printf("%d files, %d rounds taking turns\n", kFiles, rounds);
    std::sort(ms[0].begin(), ms[0].end());
    const double one = ms[0][ms[0].size() / 2];
    for (int i = 0; i < kWays; ++i) {
        std::sort(ms[i].begin(), ms[i].end());
        const double m = ms[i][ms[i].size() / 2];
        std::printf("%-28s %6lld files  median %7.2f ms  (%.2f .. %.2f)  %.3fx\n", masks[i], (long long)counts[i], m,
                    ms[i].front(), ms[i].back(), m / one);
    }
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--masks") == 0)
        return compareMasks(argc >= 3 ? std::max(1, std::atoi(argv[2])) : 15);
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const QString path = folder().path();
        std::printf("%lld files\n", (long long)lum::buildFileList(path, QString::fromLocal8Bit(argv[2])).size());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
