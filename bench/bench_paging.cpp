// Paging through 24-megapixel JPEGs in the main window: the time from "Next" until the
// fitted picture is on screen, with the next picture prepared in the background while the
// current one is looked at, and without that (every picture decoded when asked for).
// Beside it, the bare decode at reduced scale and at full size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "platform/picture.h"
#include "viewer/fit.h"
#include "viewer/lmGlobal.h"
#include "viewer/lmMain.h"

namespace {

constexpr int kPictures = 6;
const QSize kPictureSize(6000, 4000);
const QSize kScreen(1920, 1080);

struct Disc {
    QTemporaryDir dir;
    lum::ViewerConfig config;
    bool ok = false;

    Disc()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Fotos"));
        for (int i = 0; i < kPictures; ++i) {
            // Gradients with noise: compresses and decodes like a photo, not like a flat area.
            QImage img(kPictureSize, QImage::Format_RGB32);
            QRandomGenerator rng(quint32(i + 1));
            for (int y = 0; y < img.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x) {
                    const int n = int(rng.bounded(48));
                    line[x] = qRgb((x * 255 / img.width() + n) & 255, (y * 255 / img.height() + n) & 255,
                                   (i * 40 + n) & 255);
                }
            }
            img.save(dir.filePath(QStringLiteral("Fotos/foto%1.jpg").arg(i)), "JPEG", 90);
        }
        QFile dat(dir.filePath(QStringLiteral("Lumerando.dat")));
        dat.open(QIODevice::WriteOnly);
        dat.write("[General]\r\nLabel=Bench\r\n\r\n[Images1]\r\nPath=Fotos\r\nAlias=Fotos\r\nMask=*.jpg\r\n");
        dat.close();
        ok = lum::loadViewerConfig(config, dir.path(), kScreen, 96.0);
    }
};

Disc &disc()
{
    static Disc d;
    return d;
}

void page(benchmark::State &state, bool prepared)
{
    if (!disc().ok) {
        state.SkipWithError("demo disc could not be made");
        return;
    }
    lum::TfrmMain w(disc().config);
    w.setGeometry(QRect(QPoint(0, 0), kScreen));
    w.show();
    QApplication::processEvents();
    w.pictureLoader().setEnabled(prepared);
    for (auto _ : state) {
        state.PauseTiming();
        if (w.pictureIndex() + 1 >= w.fileList().size()) {
            w.OpenSeries(0, QString());
            w.pictureLoader().clear();  // the first picture again must not come from the cache
            w.pictureLoader().setEnabled(prepared);
            if (prepared)
                w.pictureLoader().prepare(w.fileList().at(1),
                                       lum::deviceArea(w.pictureAreaRect().size(), w.devicePixelRatioF()));
        }
        // The user looks at the picture; the next one is prepared meanwhile.
        w.pictureLoader().waitForPrepared();
        QApplication::processEvents();
        state.ResumeTiming();

        w.Next();
        // Decoded on a worker: the picture is shown once its delivery has been handled.
        while (w.pictureLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(w.shownImage().constBits());
    }
    if (w.shownImage().isNull())
        state.SkipWithError("no picture shown: is the JPEG reader in place?");
    else
        state.SetLabel(QStringLiteral("%1x%2 shown").arg(w.shownImage().width()).arg(w.shownImage().height()).toStdString());
}

void BM_nextPrepared(benchmark::State &state)
{
    page(state, true);
}

void BM_nextWithoutPreparing(benchmark::State &state)
{
    page(state, false);
}

void BM_decodeFitted(benchmark::State &state)
{
    const QString path = disc().dir.filePath(QStringLiteral("Fotos/foto0.jpg"));
    for (auto _ : state) {
        const lum::PictureResult r = lum::readPicture(path, QSize(1920, 942));
        benchmark::DoNotOptimize(r.image.constBits());
    }
}

void BM_decodeFullSize(benchmark::State &state)
{
    const QString path = disc().dir.filePath(QStringLiteral("Fotos/foto0.jpg"));
    for (auto _ : state) {
        const lum::PictureResult r = lum::readPicture(path);
        benchmark::DoNotOptimize(r.image.constBits());
    }
}

} // namespace

BENCHMARK(BM_nextPrepared)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_nextWithoutPreparing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_decodeFitted)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_decodeFullSize)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
