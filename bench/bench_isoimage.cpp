// Writing the disc image of a 2 GB project: our writer beside `xorriso -as mkisofs` with the
// same content (Rock Ridge, Joliet with long names, a volume label) from the same folder to
// the same drive, runs interleaved, medians. Our writer returns when the image is on the disk
// (it replaces an earlier one only then); xorriso returns when it is in the page cache, so its
// time is shown both as it stands and with an fsync of its image.
// Usage: bench_isoimage [project folder] [runs per writer] [image folder]
// The images go to /var/tmp unless an image folder is given: one on a tmpfs (/dev/shm) takes
// the drive out and compares the two writers alone.
// Without a project folder (or with ""), a 2 GB project (20 series of 100 pictures of 1 MiB, a viewer runtime of
// small files) is made in /var/tmp and removed afterwards.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/isoimage.h"

namespace {

const QString label = QStringLiteral("Sommerferien 2023");

bool makeProject(const QString &root)
{
    quint64 state = 0x9e3779b97f4a7c15ull;
    QByteArray bytes(1 << 20, Qt::Uninitialized);
    auto fill = [&](qsizetype size) {
        bytes.resize(size);
        auto *words = reinterpret_cast<quint64 *>(bytes.data());
        for (qsizetype i = 0; i < size / 8; ++i) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            words[i] = state;
        }
    };
    auto write = [&](const QString &path, qsizetype size) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        fill(size);
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    for (int s = 1; s <= 20; ++s) {
        for (int i = 1; i <= 100; ++i) {
            if (!write(QStringLiteral("%1/Bilder/Serie %2/Urlaubsbild %3.jpg").arg(root).arg(s, 2, 10, QLatin1Char('0')).arg(i, 3, 10, QLatin1Char('0')), 1 << 20))
                return false;
        }
    }
    for (int i = 0; i < 300; ++i) {
        if (!write(QStringLiteral("%1/Lumerando-Laufzeit/lib/libteil%2.so").arg(root).arg(i), 4096 + 97 * i))
            return false;
    }
    return write(root + QStringLiteral("/Lumerando"), 800000) && write(root + QStringLiteral("/Lumerando.dat"), 2000);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 2 ? args.at(2).toInt() : 5;
    const QString xorriso = QStandardPaths::findExecutable(QStringLiteral("xorriso"));
    if (xorriso.isEmpty() || runs < 1) {
        std::fprintf(stderr, "needs xorriso (package xorriso) and at least one run\n");
        return 1;
    }

    QTemporaryDir work(QStringLiteral("/var/tmp/bench_isoimage-XXXXXX"));
    const bool given = args.size() > 1 && !args.at(1).isEmpty();
    const QString project = given ? QFileInfo(args.at(1)).absoluteFilePath() : work.filePath(QStringLiteral("Projekt"));
    if (!given) {
        std::printf("making a 2 GB project in %s ...\n", qPrintable(project));
        if (!makeProject(project)) {
            std::fprintf(stderr, "cannot make the project\n");
            return 1;
        }
    }
    const QString image = args.size() > 3 ? QDir(args.at(3)).filePath(QStringLiteral("bench_isoimage.iso"))
                                          : work.filePath(QStringLiteral("Projekt.iso"));

    std::vector<double> ours, theirs, theirsDurable;
    qint64 oursSize = 0, theirsSize = 0;
    auto runOurs = [&] {
        ::sync();
        QElapsedTimer t;
        t.start();
        lum::IsoImageWriter writer;
        writer.setVolumeLabel(label);
        if (writer.write(project, image) != lum::IsoImageWriter::Result::Written) {
            std::fprintf(stderr, "our writer failed: %s\n", qPrintable(writer.errorString()));
            return false;
        }
        ours.push_back(t.nsecsElapsed() / 1e6);
        oursSize = QFileInfo(image).size();
        QFile::remove(image);
        return true;
    };
    auto runTheirs = [&] {
        ::sync();
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(xorriso, {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-quiet"), QStringLiteral("-r"),
                          QStringLiteral("-J"), QStringLiteral("-joliet-long"), QStringLiteral("-V"), label,
                          QStringLiteral("-o"), image, project});
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            std::fprintf(stderr, "xorriso failed\n");
            return false;
        }
        theirs.push_back(t.nsecsElapsed() / 1e6);
        // Our writer returns only when the image is on the disk; the same for xorriso's image.
        const int fd = ::open(QFile::encodeName(image).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) {
            std::fprintf(stderr, "cannot flush xorriso's image\n");
            return false;
        }
        ::close(fd);
        theirsDurable.push_back(t.nsecsElapsed() / 1e6);
        theirsSize = QFileInfo(image).size();
        QFile::remove(image);
        return true;
    };
    // One run of each first to bring the project into the page cache the same way for both.
    if (!runOurs() || !runTheirs())
        return 1;
    ours.clear();
    theirs.clear();
    theirsDurable.clear();
    for (int i = 0; i < runs; ++i) {
        const bool ok = (i % 2 == 0) ? (runOurs() && runTheirs()) : (runTheirs() && runOurs());
        if (!ok)
            return 1;
    }

    auto report = [&](const char *name, const std::vector<double> &ms, qint64 size) {
        const double m = median(ms);
        std::printf("%-26s median %8.0f ms  (%.0f .. %.0f)  %6.0f MB/s  image %lld bytes\n", name, m,
                    *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()),
                    size / 1e6 / (m / 1000), static_cast<long long>(size));
    };
    std::printf("%d runs each, interleaved\n", runs);
    report("IsoImageWriter", ours, oursSize);
    report("xorriso -as mkisofs", theirs, theirsSize);
    report("xorriso, then fsync", theirsDurable, theirsSize);
    std::printf("ratio ours / xorriso: %.2f (on the disk both: %.2f)\n", median(ours) / median(theirs),
                median(ours) / median(theirsDurable));
    return 0;
}
