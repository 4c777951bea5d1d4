// Listing a 20,000-file folder in the file manager's details view, beside the viewer's file
// list of the same folder (bench_filelist measures that one against the shell).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>

#include "bench/photofolder.h"
#include "platform/folderlist.h"
#include "platform/folderview.h"
#include "viewer/filelist.h"

namespace {

using lum::bench::folder;

void BM_viewerFileList(benchmark::State &state)
{
    const QString path = folder().path();
    qsizetype n = 0;
    for (auto _ : state) {
        n = lum::buildFileList(path, QStringLiteral("*.*")).size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["files"] = double(n);
}

lum::FolderListOptions unwatched()
{
    lum::FolderListOptions options;
    options.watching = false;
    return options;
}

void BM_folderModel(benchmark::State &state)
{
    const QString path = folder().path();
    lum::FolderListModel model;
    model.setOptions(unwatched());
    for (auto _ : state) {
        model.setFolder(path);
        benchmark::DoNotOptimize(model.count());
    }
    state.counters["files"] = double(model.count());
}

// What the user waits for: the list read, sorted, laid out and its first screen painted.
void BM_detailsView(benchmark::State &state)
{
    const QString path = folder().path();
    lum::FolderView view;
    view.resize(680, 420);
    view.setViewStyle(lum::FolderViewStyle::Details);
    view.model()->setOptions(unwatched());
    view.show();
    QImage target(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.setFolder(path);
        view.detailsView()->viewport()->render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.counters["files"] = double(view.model()->count());
}

} // namespace

BENCHMARK(BM_viewerFileList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_folderModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_detailsView)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
