// Refreshing the file counts of both series lists, as the wizard does on every page entry and
// whenever it is activated again, beside what a user would otherwise run to count the same
// files: `find <folder> -maxdepth 1 -type f -size +0c` for every series folder, and Qt's own
// directory listing (QDir::entryInfoList with sizes).
//
//   bench_seriescounts [--series N] [--files F] [--runs R] [--dir FOLDER]
//
// Defaults: 20 series of 1000 files each (20,000 files; every 50th empty, every folder with
// two sub-folders of its own), 21 runs, in the temporary folder. The folders are read once
// before timing, so all sides find them in the cache, as a refresh after a page change does.
// Prints the median and the slowest run of each.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "creator/serieslist.h"

namespace {

struct Stats {
    double median = 0;
    double worst = 0;
};

Stats measure(int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int series = 20, files = 1000, runs = 21;
    QString base;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--series"))
            series = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--files"))
            files = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs"))
            runs = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--dir"))
            base = args[i + 1];
    }
    QTemporaryDir dir(base.isEmpty() ? QDir::tempPath() + QStringLiteral("/bench_seriescounts-XXXXXX")
                                     : base + QStringLiteral("/bench_seriescounts-XXXXXX"));
    const QString project = dir.path() + QLatin1Char('/');

    lum::SeriesRows rows;
    lum::SeriesList entries;
    QStringList folders;
    const QByteArray bytes(2000, 'x');
    for (int s = 0; s < series; ++s) {
        const QString name = QStringLiteral("Serie %1").arg(s + 1, 2, 10, QLatin1Char('0'));
        const QString folder = project + name;
        QDir().mkpath(folder + QStringLiteral("/Unterordner A"));
        QDir().mkpath(folder + QStringLiteral("/Unterordner B"));
        for (int f = 0; f < files; ++f) {
            QFile file(folder + QStringLiteral("/IMG_%1.JPG").arg(f, 5, 10, QLatin1Char('0')));
            if (!file.open(QIODevice::WriteOnly)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
                return 1;
            }
            if (f % 50 != 0)
                file.write(bytes.constData(), 1 + f % bytes.size());
        }
        entries.append({QStringLiteral("[Projekt]\\") + name, name, QStringLiteral("Alle Dateien")});
        folders << folder;
    }
    rows.setEntries(entries);
    rows.refreshCounts(project);  // warms the cache
    int total = 0;
    for (const lum::SeriesRow &r : rows.rows())
        total += r.count;
    std::printf("%d series, %d files (%d counted), %d runs, in %s\n", series, series * files, total, runs,
                qPrintable(dir.path()));

    const Stats ours = measure(runs, [&] {
        rows.setEntries(entries);  // every count is taken anew
        rows.refreshCounts(project);
    });
    const Stats qt = measure(runs, [&] {
        int n = 0;
        for (const QString &folder : folders)
            for (const QFileInfo &fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
                n += fi.size() > 0;
        if (n != total)
            std::fprintf(stderr, "QDir counted %d\n", n);
    });
    const Stats find = measure(std::max(3, runs / 3), [&] {
        QProcess p;
        QStringList a = folders;
        a << QStringLiteral("-maxdepth") << QStringLiteral("1") << QStringLiteral("-type") << QStringLiteral("f")
          << QStringLiteral("-size") << QStringLiteral("+0c");
        p.start(QStringLiteral("find"), a);
        p.waitForFinished(-1);
        if (p.readAllStandardOutput().count('\n') != total)
            std::fprintf(stderr, "find counted differently\n");
    });
    std::printf("refreshCounts (both lists):   median %7.2f ms, slowest %7.2f ms\n", ours.median, ours.worst);
    std::printf("QDir::entryInfoList:          median %7.2f ms, slowest %7.2f ms\n", qt.median, qt.worst);
    std::printf("find -maxdepth 1 -size +0c:   median %7.2f ms, slowest %7.2f ms\n", find.median, find.worst);
    return 0;
}
