// The JPEG path against what a user would otherwise do, on one generated 24-megapixel JPEG
// (6000 x 4000, quality 90) in a file, fitted into 1920 x 1080:
//   ours       lum::readPicture with the fit, exactly as the viewer reads a picture
//   floor      libjpeg-turbo decode only from the file, at the same DCT scale, rows thrown away
//   setScaled  QImageReader on the file with setScaledSize
//   smooth     QImageReader::read() then QImage::scaled(Qt::SmoothTransformation)
// Every way reads the file itself, the way it would in real use, so the memory it needs for
// the file's bytes counts. Prints the medians of N runs (argument, default 7) of the wall time
// and of the processor time (all threads: a way that works on two threads looks faster on
// the clock than its processor time says), the peak memory of one run in a separate process,
// and the PSNR of ours and of setScaled against smooth.
//   bench_jpeg [RUNS]          the comparison
//   bench_jpeg --write FILE    only writes the generated JPEG (for bench_picture)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <thread>
#include <vector>


#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QFile>

#include <jpeglib.h>

#include "platform/picture.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
const QSize kArea(1920, 1080);

// Photo-like content: smooth shading, fine texture and hard edges, so that neither the
// encoder nor the scalers get an unrealistically easy picture.
QByteArray makeJpeg()
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char *mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = kWidth;
    c.image_height = kHeight;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(size_t(kWidth) * 3);
    uint32_t noise = 12345;
    while (c.next_scanline < c.image_height) {
        const int y = int(c.next_scanline);
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int n = int(noise >> 28) - 8;
            const bool edge = ((x / 250) + (y / 180)) % 5 == 0;
            const double s = std::sin(x / 90.0) * std::cos(y / 70.0);
            row[size_t(x) * 3 + 0] = (unsigned char)std::clamp(int(128 + 100 * s) + n + (edge ? 60 : 0), 0, 255);
            row[size_t(x) * 3 + 1] = (unsigned char)std::clamp(x * 255 / kWidth + n, 0, 255);
            row[size_t(x) * 3 + 2] = (unsigned char)std::clamp(y * 255 / kHeight + ((x ^ y) & 15) + n, 0, 255);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    QByteArray out(reinterpret_cast<const char *>(mem), qsizetype(size));
    free(mem);
    jpeg_destroy_compress(&c);
    return out;
}

// libjpeg-turbo alone: header, the same power-of-two scale our reader picks, BGRX rows into
// one reused buffer, the file read through stdio as it goes. Nothing faster can deliver a
// picture of at least the fitted size.
void decodeOnly(const QString &path, QSize fitted)
{
    FILE *in = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!in)
        return;
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, in);
    jpeg_read_header(&d, TRUE);
    int denom = 8;
    while (denom > 1 && (int(d.image_width + denom - 1) / denom < fitted.width()
                         || int(d.image_height + denom - 1) / denom < fitted.height()))
        denom /= 2;
    d.scale_num = 1;
    d.scale_denom = unsigned(denom);
    d.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&d);
    std::vector<unsigned char> rows(size_t(d.output_width) * 4 * 16);
    JSAMPROW ptr[16];
    for (int i = 0; i < 16; ++i)
        ptr[i] = rows.data() + size_t(d.output_width) * 4 * size_t(i);
    while (d.output_scanline < d.output_height)
        jpeg_read_scanlines(&d, ptr, JDIMENSION(std::min(16, d.rec_outbuf_height)));
    jpeg_abort_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::fclose(in);
}

QImage viaSetScaledSize(const QString &path, QSize fitted)
{
    QImageReader reader(path, "jpeg");
    reader.setScaledSize(fitted);
    return reader.read();
}

QImage viaSmoothScale(const QString &path, QSize fitted)
{
    QImageReader reader(path, "jpeg");
    const QImage full = reader.read();
    return full.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Peak resident memory added by one run, measured in a fresh process (this program started
// again with --measure WAY FILE) so the ways cannot reuse each other's freed pages and no
// fork happens under Qt's threads: its high-water mark after the run minus the one before.
double peakMiB(const char *self, int way, const QString &file)
{
    QProcess p;
    p.start(QString::fromLocal8Bit(self), {"--measure", QString::number(way), file});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "measuring way %d failed: %s\n", way, qPrintable(p.errorString()));
        return -1;
    }
    return p.readAllStandardOutput().trimmed().toDouble();
}

QString machineLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    const QList<QByteArray> parts = f.open(QIODevice::ReadOnly) ? f.readAll().split(' ') : QList<QByteArray>();
    const QByteArray load = parts.size() >= 3 ? parts[0] + ' ' + parts[1] + ' ' + parts[2] : QByteArray("?");
    return QStringLiteral("load %1, %2 cores").arg(QString::fromLatin1(load)).arg(std::thread::hardware_concurrency());
}

double statusKiB(const char *field)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toDouble();
    return -1;
}

double psnr(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double se = 0;
    for (int r = 0; r < x.height(); ++r) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(r));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(r));
        for (int c = 0; c < x.width(); ++c)
            for (int d : {qRed(p[c]) - qRed(q[c]), qGreen(p[c]) - qGreen(q[c]), qBlue(p[c]) - qBlue(q[c])})
                se += double(d) * d;
    }
    const double mse = se / (3.0 * x.width() * x.height());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Qt's default limit (256 MiB) is below a 24-megapixel picture at full size.
    QImageReader::setAllocationLimit(1024);
    const QSize fitted = lum::fittedSize(QSize(kWidth, kHeight), kArea);
    QImage ours, scaledSize, smooth;
    QString file;
    const std::function<void()> ways[4] = {
        [&] { ours = lum::readPicture(file, kArea).image; },
        [&] { decodeOnly(file, fitted); },
        [&] { scaledSize = viaSetScaledSize(file, fitted); },
        [&] { smooth = viaSmoothScale(file, fitted); },
    };

    if (argc == 4 && std::strcmp(argv[1], "--measure") == 0) {
        const int way = std::clamp(std::atoi(argv[2]), 0, 3);
        // The first use of a way loads its plugins and libraries: done on a small picture
        // first, so that only what the picture itself takes is counted.
        QTemporaryDir small;
        file = small.filePath("small.jpg");
        QImage(64, 48, QImage::Format_RGB32).save(file, "JPEG", 90);
        ways[way]();
        file = QString::fromLocal8Bit(argv[3]);
        if (!QFileInfo(file).isReadable())
            return 1;
        // getrusage's maximum survives exec (it would report the parent's), so the kernel's
        // per-process high-water mark is reset and read instead.
        const double before = statusKiB("VmRSS:");
        QFile clear("/proc/self/clear_refs");
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
            return 1;
        clear.close();
        ways[way]();
        std::printf("%.1f\n", (statusKiB("VmHWM:") - before) / 1024.0);
        return 0;
    }

    const QByteArray jpeg = makeJpeg();
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        QFile f(QString::fromLocal8Bit(argv[2]));
        return f.open(QIODevice::WriteOnly) && f.write(jpeg) == jpeg.size() ? 0 : 1;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    QTemporaryDir dir;
    file = dir.filePath("24mp.jpg");
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(jpeg) != jpeg.size())
            return 1;
    }
    std::printf("picture %dx%d, %.1f MiB JPEG (q90), fitted into %dx%d -> %dx%d, %d runs\n", kWidth, kHeight,
                jpeg.size() / 1048576.0, kArea.width(), kArea.height(), fitted.width(), fitted.height(), runs);

    const char *names[4] = {"ours (decode + fit)", "floor (libjpeg-turbo decode only)", "QImageReader setScaledSize",
                            "QImageReader read + scaled(Smooth)"};
    std::printf("machine before: %s\n", qPrintable(machineLoad()));
    // Runs take turns, so that a change in the machine's load hits every way alike.
    double ms[4], cpu[4], mem[4];
    std::vector<double> times[4], cpus[4];
    for (int i = 0; i < 4; ++i)
        ways[i]();  // warm-up, and the images for the PSNR
    for (int r = 0; r < runs; ++r)
        for (int i = 0; i < 4; ++i) {
            const double c0 = processCpuMs();
            const auto t0 = std::chrono::steady_clock::now();
            ways[i]();
            times[i].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            cpus[i].push_back(processCpuMs() - c0);
        }
    for (int i = 0; i < 4; ++i) {
        ms[i] = medianOf(times[i]);
        cpu[i] = medianOf(cpus[i]);
        mem[i] = peakMiB(argv[0], i, file);
    }
    std::printf("machine after:  %s\n", qPrintable(machineLoad()));
    std::printf("%-36s %10s %10s %12s\n", "way", "wall ms", "CPU ms", "peak MiB");
    std::fflush(stdout);
    for (int i = 0; i < 4; ++i)
        std::printf("%-36s %10.1f %10.1f %12.1f\n", names[i], ms[i], cpu[i], mem[i]);

    const double pOurs = psnr(ours, smooth), pScaled = psnr(scaledSize, smooth);
    std::printf("\nours / floor (wall)          %.3fx   (target <= 1.10)\n", ms[0] / ms[1]);
    std::printf("ours / floor (CPU)           %.3fx\n", cpu[0] / cpu[1]);
    std::printf("read+scaled / ours (wall)    %.2fx   (target >= 2)\n", ms[3] / ms[0]);
    std::printf("read+scaled / ours (CPU)     %.2fx\n", cpu[3] / cpu[0]);
    std::printf("read+scaled / ours (memory)  %.2fx   (target >= 4)\n", mem[3] / std::max(0.1, mem[0]));
    std::printf("PSNR ours vs read+scaled     %.2f dB (target >= 40)\n", pOurs);
    std::printf("PSNR setScaledSize vs same   %.2f dB\n", pScaled);
    std::printf("sizes: ours %dx%d, setScaledSize %dx%d, smooth %dx%d\n", ours.width(), ours.height(),
                scaledSize.width(), scaledSize.height(), smooth.width(), smooth.height());
    return 0;
}
