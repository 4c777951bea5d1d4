// Listing a 20,000-file series folder and parsing a large profile file; beside each, what a
// plain Qt listing or a line-by-line QSettings-style read would cost. Also what a disc made
// to be slow costs: thousands of series, masks of a million patterns.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/masks.h"
#include "common/projectfile.h"
#include "platform/filesearch.h"
#include "platform/ini.h"

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        for (int i = 0; i < 20000; ++i) {
            const char *ext = (i % 4 == 0) ? ".txt" : ".JPG";
            QFile f(dir.filePath(QStringLiteral("Bild%1%2").arg(i, 5, 10, QLatin1Char('0')).arg(QLatin1String(ext))));
            if (f.open(QIODevice::WriteOnly))
                f.write("x");
        }
    }
    return dir;
}

void BM_findFiles(benchmark::State &state)
{
    const QString path = folder().path();
    for (auto _ : state) {
        const QList<lum::FoundFile> found = lum::findFiles(path, QStringLiteral("*.jpg"));
        benchmark::DoNotOptimize(found.size());
    }
}

void BM_qdirEntryInfoList(benchmark::State &state)
{
    const QString path = folder().path();
    for (auto _ : state) {
        QDir dir(path, QStringLiteral("*.jpg"), QDir::NoSort,
                 QDir::Files | QDir::Hidden | QDir::System);
        dir.setNameFilters({QStringLiteral("*.jpg")});
        const QFileInfoList list = dir.entryInfoList();
        qint64 total = 0;
        for (const QFileInfo &fi : list)
            total += fi.size();
        benchmark::DoNotOptimize(total);
    }
}

void BM_iniParse(benchmark::State &state)
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < (16 << 20); ++i)
        bytes += "[Images" + QByteArray::number(i) + "]\r\nPath=Bilder\\" + QByteArray::number(i)
                 + "\r\nAlias=Serie\r\nMask=*.jpg;*.png\r\n\r\n";
    for (auto _ : state) {
        const lum::IniFile ini = lum::IniFile::fromBytes(bytes);
        benchmark::DoNotOptimize(ini.hasSection(QStringLiteral("Images1")));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The whole catalogue of a Lumerando.dat with n numbered series: every series is three
// lookups by section name, so a scan of all headers per lookup grows with n squared (20,000
// series took over a minute); the index keeps it linear.
void BM_catalogueOfSections(benchmark::State &state)
{
    const int n = int(state.range(0));
    QByteArray bytes;
    for (int i = 1; i <= n; ++i)
        bytes += "[Images" + QByteArray::number(i) + "]\r\nPath=Bilder\r\nAlias=S" + QByteArray::number(i)
                 + "\r\nMask=*.jpg\r\n";
    for (auto _ : state) {
        const lum::ProjectConfig c = lum::projectConfigFrom(lum::IniFile::fromBytes(bytes));
        benchmark::DoNotOptimize(c.Images.size());
    }
    state.SetComplexityN(n);
}

// A mask as a disc may write it, listed against the 20,000-file folder: a million copies of
// one pattern, or 50,000 different ones; the bounds keep both to one short listing.
void BM_hostileMask(benchmark::State &state)
{
    const QString path = folder().path();
    QString mask;
    if (state.range(0) == 0) {
        mask = QStringLiteral("*") + QStringLiteral(";*").repeated(999'999);
    } else {
        for (int i = 0; i < 50'000; ++i)
            mask += QStringLiteral(";*.x%1").arg(i);
    }
    for (auto _ : state) {
        const QList<lum::FoundFile> found = lum::findFiles(path, lum::splitMask(mask));
        benchmark::DoNotOptimize(found.size());
    }
    state.SetLabel(state.range(0) == 0 ? "1,000,000 x \"*\"" : "50,000 different patterns");
}

} // namespace

BENCHMARK(BM_catalogueOfSections)->RangeMultiplier(10)->Range(200, 200'000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_hostileMask)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_findFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_qdirEntryInfoList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_iniParse)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
