// Copying a folder of pictures into a series folder through the file manager's copy path
// (the transfer on its worker, with the progress window and replace question ready), beside
// `cp -r` of the same folder on the same disc.
//
//   bench_filecopy [--size-mb N] [--runs R] [--dir FOLDER]
//
// Defaults: 2048 MB in files of 3 to 8 MB, 3 runs, in the temporary folder. Before every
// timed copy the disc is synced and, as root, the page cache dropped, so that neither side
// pays for the other's writing or its cache; both then read the pictures from the disc. The
// order of the two alternates from run to run. Prints each run and the medians.
#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "creator/transferdialog.h"
#include "platform/fileops.h"
#include "platform/folderlist.h"

namespace {

qint64 makePictures(const QString &folder, qint64 totalBytes)
{
    QDir().mkpath(folder);
    QByteArray block(8 << 20, Qt::Uninitialized);
    QRandomGenerator rng(20240501);
    rng.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
    qint64 written = 0;
    for (int i = 0; written < totalBytes; ++i) {
        const qint64 size = std::min<qint64>(totalBytes - written, (3 << 20) + rng.bounded(5 << 20));
        QFile f(folder + QStringLiteral("/IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly))
            return -1;
        // No two files alike, as no two photos are.
        block[0] = char(i);
        block[1] = char(i >> 8);
        f.write(block.constData(), size);
        written += size;
    }
    return written;
}

// Before every timed copy the disc is synced and, where allowed (root), the page cache
// dropped: otherwise whichever copy comes second in a round finds the cache filled by the
// first and pays for making room (on a virtual machine twice as much), whatever its code.
void sync()
{
    QProcess::execute(QStringLiteral("sync"), {});
    QFile drop(QStringLiteral("/proc/sys/vm/drop_caches"));
    if (drop.open(QIODevice::WriteOnly))
        drop.write("3\n");
}

double timeCp(const QString &source, const QString &target)
{
    QDir().mkpath(target);
    sync();
    QElapsedTimer t;
    t.start();
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), source, target});
    return t.nsecsElapsed() / 1e6;
}

double timeTransfer(const QString &source, const QString &target, lum::TransferResult *result)
{
    QDir().mkpath(target);
    sync();
    QElapsedTimer t;
    t.start();
    lum::TransferRunner runner(std::make_unique<lum::FileTransfer>(lum::TransferKind::Copy, QStringList{source}, target),
                               nullptr);
    QEventLoop loop;
    QObject::connect(&runner, &lum::TransferRunner::finished, &loop, &QEventLoop::quit);
    runner.start();
    loop.exec();
    const double ms = t.nsecsElapsed() / 1e6;
    *result = runner.result();
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qint64 sizeMb = 2048;
    int runs = 3;
    QString base = QDir::tempPath();
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--size-mb"))
            sizeMb = args.at(++i).toLongLong();
        else if (args.at(i) == QLatin1String("--runs"))
            runs = args.at(++i).toInt();
        else if (args.at(i) == QLatin1String("--dir"))
            base = args.at(++i);
    }
    QTemporaryDir work(base + QStringLiteral("/bench_filecopy-XXXXXX"));
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot make a folder in %s\n", qPrintable(base));
        return 1;
    }
    const QString source = work.filePath(QStringLiteral("Fotos"));
    const qint64 bytes = makePictures(source, sizeMb << 20);
    if (bytes < 0) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }
    const int files = int(QDir(source).entryList(QDir::Files).size());
    std::printf("%d pictures, %s, in %s\n", files, qPrintable(lum::folderSizeText(bytes)), qPrintable(work.path()));

    std::vector<double> cp, ours;
    for (int r = 0; r < runs; ++r) {
        const QString a = work.filePath(QStringLiteral("cp"));
        const QString b = work.filePath(QStringLiteral("Projekt"));
        QDir(a).removeRecursively();
        QDir(b).removeRecursively();
        lum::TransferResult result;
        double tc, to;
        if (r % 2 == 0) {
            tc = timeCp(source, a);
            to = timeTransfer(source, b, &result);
        } else {
            to = timeTransfer(source, b, &result);
            tc = timeCp(source, a);
        }
        if (result.outcome != lum::TransferResult::Completed || result.filesDone != files) {
            std::fprintf(stderr, "the copy did not complete (%d of %d files)\n", result.filesDone, files);
            return 1;
        }
        cp.push_back(tc);
        ours.push_back(to);
        std::printf("run %d: cp -r %.0f ms, file manager %.0f ms (%.2fx)\n", r + 1, tc, to, to / tc);
    }
    const double mc = median(cp), mo = median(ours);
    std::printf("median: cp -r %.0f ms (%.0f MB/s), file manager %.0f ms (%.0f MB/s), ratio %.2f\n", mc,
                double(bytes) / 1048576.0 / (mc / 1000.0), mo, double(bytes) / 1048576.0 / (mo / 1000.0), mo / mc);
    return 0;
}
