#include "viewer/filelist.h"

#include <algorithm>
#include <vector>

#include <QCollator>
#include <QCollatorSortKey>

#include "platform/filesearch.h"
#include "platform/winpath.h"

namespace lum {

void sortFileList(QStringList &paths, const QLocale &locale)
{
    const QCollator collator = fileOrderCollator(locale);
    // One key per path keeps the collator out of the n log n comparisons.
    struct Item {
        QCollatorSortKey key;
        QString path;
    };
    std::vector<Item> items;
    items.reserve(size_t(paths.size()));
    for (const QString &p : std::as_const(paths))
        items.push_back({collator.sortKey(p), p});
    std::sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        const int c = a.key.compare(b.key);
        if (c != 0)
            return c < 0;
        return a.path < b.path;  // same under the collation, e.g. a.jpg and A.jpg: a fixed order
    });
    paths.clear();
    paths.reserve(qsizetype(items.size()));
    for (const Item &it : items) {
        if (paths.isEmpty() || paths.constLast() != it.path)
            paths.append(it.path);
    }
}

QStringList buildFileList(const QString &folder, const QString &mask, const QLocale &locale)
{
    const QString dir = withTrailingSlash(folder);
    QList<FoundFile> found = findFiles(dir, splitMask(mask));
    // An empty file is no picture: it never takes a position in the series.
    found.removeIf([](const FoundFile &f) { return f.size <= 0; });
    sortByName(found, locale);
    QStringList paths;
    paths.reserve(found.size());
    for (const FoundFile &f : std::as_const(found))
        paths.append(dir + f.name);
    return paths;
}

} // namespace lum
