// A front/back page with two 24-megapixel pictures (6000 x 4000 JPEG, quality 90) printed
// into a PDF at 1200 dpi, against what a program would do without thinking about it:
//   ours    lum::printCoverPage: each picture read again from its file and stretched to the
//           printer's pixels of its label (5664 x 5664 and 7174 x 5569), one after the other
//   plain   QImage(path) of both pictures, then QPainter::drawImage into the same rectangles
//           (the PDF gets the full pictures; the printer driver does the scaling)
// Each run is a process of its own, so its peak memory is its own. Prints the median time
// of N runs (argument, default 3), the peak resident memory and the PDF's size.
//   bench_coverprint [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include "cover/covercanvas.h"
#include "cover/coverprint.h"
#include "cover/printerdevice.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

// Photo-like content: shading, fine texture and hard edges, so that the JPEG is of a
// realistic size and the scaler has work to do.
bool writePicture(const QString &path, int seed)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    uint32_t noise = 12345u + uint32_t(seed);
    for (int y = 0; y < kHeight; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int n = int(noise >> 27);
            const bool edge = ((x / 400) + (y / 300) + seed) % 2 == 0;
            line[x] = qRgb((x * 255 / kWidth + n) & 0xFF, (y * 255 / kHeight + (edge ? 60 : 0) + n) & 0xFF,
                           ((x + y) % 256 + n) & 0xFF);
        }
    }
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    return writer.write(image);
}

lum::PrintInput pageInput(const QString &front, const QString &back)
{
    lum::PrintInput in;
    in.front.path = front;
    in.back.path = back;
    return in;
}

double peakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

int runOnce(const QString &mode, const QString &front, const QString &back, const QString &pdf)
{
    const auto start = std::chrono::steady_clock::now();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    const lum::PrintInput in = pageInput(front, back);
    if (mode == "ours") {
        const lum::CoverPrintResult r = lum::printCoverPage(printer, lum::CoverPage::FrontBack, false, in);
        if (!r.ok || !r.pictureErrors.isEmpty())
            return 1;
    } else {
        // The same rectangles, from the same rule.
        const lum::DeviceFigures f = lum::prepareCoverPrinter(printer, QPageLayout::Portrait);
        lum::RecordingCanvas where(f);
        lum::renderCoverPage(lum::CoverPage::FrontBack, false, in, where);
        QPainter p(&printer);
        for (const auto &c : where.calls()) {
            if (c.op != lum::RecordingCanvas::Op::Picture)
                continue;
            const QImage image(c.picture);
            p.drawImage(QRect(c.rect.left, c.rect.top, c.rect.width(), c.rect.height()), image);
        }
        p.end();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.1f %.1f %lld\n", ms, peakMiB(), (long long)QFileInfo(pdf).size());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 6 && QByteArray(argv[1]) == "--run") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        QImageReader::setAllocationLimit(0);
        return runOnce(argv[2], argv[3], argv[4], argv[5]);
    }
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    const QString front = dir.filePath("front.jpg"), back = dir.filePath("back.jpg");
    if (!writePicture(front, 0) || !writePicture(back, 1)) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }
    std::printf("front/back page, two %d x %d JPEGs (%.1f and %.1f MiB), PDF at 1200 dpi, %d runs\n", kWidth,
                kHeight, QFileInfo(front).size() / 1048576.0, QFileInfo(back).size() / 1048576.0, runs);
    std::printf("%-7s %12s %14s %12s\n", "", "median ms", "peak RSS MiB", "PDF MiB");
    for (const char *mode : {"ours", "plain"}) {
        std::vector<double> times, peaks, sizes;
        for (int i = 0; i < runs; ++i) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {"--run", mode, front, back, dir.filePath(QString("%1.pdf").arg(mode))});
            child.waitForFinished(-1);
            double ms = 0, peak = 0;
            long long size = 0;
            if (child.exitCode() != 0
                || std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %lld", &ms, &peak, &size) != 3) {
                std::fprintf(stderr, "%s failed\n", mode);
                return 1;
            }
            times.push_back(ms);
            peaks.push_back(peak);
            sizes.push_back(size / 1048576.0);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-7s %12.0f %14.0f %12.1f\n", mode, times[times.size() / 2],
                    *std::max_element(peaks.begin(), peaks.end()), sizes.back());
    }
    return 0;
}
