#pragma once

// The folder the list benchmarks read: 20,000 photo-series names in mixed case, created in
// random order so that the directory order is not already sorted; one file in a hundred is
// empty and one in five is not a picture. Made once per program, removed at its end.

#include <algorithm>

#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

namespace lum::bench {

inline constexpr int kFiles = 20000;

inline QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        QList<int> order;
        for (int i = 0; i < kFiles; ++i)
            order << i;
        std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
        for (int i : order) {
            const QString ext = i % 5 == 0 ? QStringLiteral(".txt") : (i % 2 ? QStringLiteral(".JPG") : QStringLiteral(".jpg"));
            const QString stem = i % 3 ? QStringLiteral("Urlaub Bild ") : QStringLiteral("urlaub_bild_");
            QFile f(dir.filePath(stem + QString::number(i) + ext));
            if (f.open(QIODevice::WriteOnly) && i % 100 != 7)
                f.write("x");
        }
    }
    return dir;
}

} // namespace lum::bench
