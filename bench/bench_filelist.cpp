// Building the sorted file list of a 20,000-file series, beside what a user would type in a
// shell for the same folder: find DIR -maxdepth 1 -type f -size +0 | sort -f
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>

#include "bench/photofolder.h"
#include "viewer/filelist.h"

namespace {

using lum::bench::folder;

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
BENCHMARK(BM_buildFileList_threePatterns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sortOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_findSortShell)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
