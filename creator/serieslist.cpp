/*
 * Counts the files in series folders and keeps the rows of a series list together with one
 * selected index. countSeriesFiles checks a folder name, resolves it to a native path and has
 * countFilesIn read it; refreshCounts does this for the whole list on several threads and writes
 * the results into the rows. Counts stay at kNoSeriesFolder after setEntries until refreshCounts
 * runs. The commands work in memory and keep m_selected at -1 or on an existing row.
 */
#include "creator/serieslist.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QHash>

#include "common/disclayout.h"
#include "common/projectfile.h"
#include "common/strings.h"
#include "creator/seriescheck.h"
#include "platform/winpath.h"

namespace lum {

namespace {

// One reading of the folder; the names come with their types, so only files are looked at.
int countFilesIn(const QByteArray &folder, bool projectRoot)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A missing folder gives -1, while a failure such as denied permission gives 0, which
    // fileCountText shows as "keine Dateien".
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? kNoSeriesFolder : 0;
    // On success the DIR owns fd and closedir closes it; after a failure fd is still ours to
    // close.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return 0;
    }
    int count = 0;
    while (const dirent *entry = ::readdir(dir)) {
        // Links and entries of unknown type pass this test and are settled by fstatat below, which
        // follows links: a link to a folder or a dangling link is not counted.
        if (entry->d_type == DT_DIR || entry->d_type == DT_FIFO || entry->d_type == DT_SOCK
            || entry->d_type == DT_CHR || entry->d_type == DT_BLK)
            continue;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat st;
        if (::fstatat(fd, entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
            continue;
        if (projectRoot && isReservedProjectFolder(QFile::decodeName(entry->d_name)))
            continue;
        ++count;
    }
    ::closedir(dir);
    return count;
}

QString relativeFolder(const QString &folder)
{
    return removeLeadingBackslash(removeProjectPrefix(folder));
}

} // namespace

int countSeriesFiles(const QString &projectFolder, const QString &folder)
{
    if (seriesFolderProblem(folder) != SeriesFolderProblem::None)
        return kNoSeriesFolder;
    const QString relative = relativeFolder(folder);
    const QString native = resolveWindowsPath(projectFolder, relative);
    const bool projectRoot = QDir::cleanPath(native) == QDir::cleanPath(projectFolder);
    return countFilesIn(QFile::encodeName(native), projectRoot);
}

QString fileCountText(int count)
{
    if (count < 0)
        return QStringLiteral("kein Ordner");
    if (count == 0)
        return QStringLiteral("keine Dateien");
    return QString::number(count);
}

void SeriesRows::setEntries(const SeriesList &entries)
{
    m_rows.clear();
    m_rows.reserve(entries.size());
    for (const SeriesEntry &e : entries)
        m_rows.append({e, kNoSeriesFolder});
    m_selected = -1;
}

SeriesList SeriesRows::entries() const
{
    SeriesList out;
    out.reserve(m_rows.size());
    for (const SeriesRow &r : m_rows)
        out.append(r.entry);
    return out;
}

QStringList SeriesRows::names() const
{
    QStringList out;
    for (const SeriesRow &r : m_rows)
        out << r.entry.name;
    return out;
}

void SeriesRows::select(int row)
{
    m_selected = row >= 0 && row < size() ? row : -1;
}

int SeriesRows::append(const SeriesRow &row)
{
    m_rows.append(row);
    return size() - 1;
}

void SeriesRows::replace(int row, const SeriesEntry &entry)
{
    if (row >= 0 && row < size())
        m_rows[row].entry = entry;
}

int SeriesRows::remove(int row)
{
    if (row < 0 || row >= size())
        return m_selected;
    m_rows.removeAt(row);
    // With three rows, removing row 2 leaves size 2 and selects row 1; removing the sole row ends
    // in select(-1), no selection.
    select(row < size() ? row : row - 1);
    return m_selected;
}

bool SeriesRows::moveUp()
{
    if (m_selected <= 0)
        return false;
    m_rows.move(m_selected, m_selected - 1);
    --m_selected;
    return true;
}

bool SeriesRows::moveDown()
{
    if (m_selected < 0 || m_selected >= size() - 1)
        return false;
    m_rows.move(m_selected, m_selected + 1);
    ++m_selected;
    return true;
}

QList<int> SeriesRows::refreshCounts(const QString &projectFolder)
{
    // Folder names are matched without regard to case, so are the shared ones: each folder
    // is read once.
    QHash<QString, int> slot;
    std::vector<QString> folders;
    std::vector<int> rowSlot(m_rows.size());
    for (int i = 0; i < size(); ++i) {
        // The prefix is removed before folding, so a folder written once in project notation and
        // once relative to the project gets the same key. The first spelling found is the one that
        // is read.
        const QString key = relativeFolder(m_rows[i].entry.folder).toCaseFolded();
        auto it = slot.constFind(key);
        if (it == slot.cend()) {
            it = slot.insert(key, int(folders.size()));
            folders.push_back(m_rows[i].entry.folder);
        }
        rowSlot[i] = *it;
    }

    // Reading a folder is mostly waiting for the file system to hand out sizes; the folders
    // are read side by side.
    std::vector<int> counts(folders.size(), kNoSeriesFolder);
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // The atomic increment hands every index to exactly one thread, so the threads write
        // different elements of counts and need no lock. The joins below must come before counts
        // is read.
        for (size_t f = next++; f < folders.size(); f = next++)
            counts[f] = countSeriesFiles(projectFolder, folders[f]);
    };
    // The calling thread works too, hence one helper fewer than folders or hardware threads: 3
    // folders on 8 threads give min(2, 7) = 2 helpers. hardware_concurrency may return 0, and
    // max(1u, ...) keeps the subtraction from wrapping. At most 7 helpers are started.
    const size_t helpers = std::min<size_t>(folders.size() > 0 ? folders.size() - 1 : 0,
                                            std::max(1u, std::thread::hardware_concurrency()) - 1);
    std::vector<std::thread> threads;
    threads.reserve(std::min<size_t>(helpers, 7));
    for (size_t t = 0; t < std::min<size_t>(helpers, 7); ++t)
        threads.emplace_back(work);
    work();
    for (std::thread &t : threads)
        t.join();

    QList<int> changed;
    for (int i = 0; i < size(); ++i) {
        const int count = counts[rowSlot[i]];
        if (m_rows[i].count != count) {
            m_rows[i].count = count;
            changed << i;
        }
    }
    return changed;
}

SeriesButtons SeriesRows::buttons() const
{
    SeriesButtons b;
    if (m_selected < 0)
        return b;
    b.edit = b.remove = b.files = true;
    b.up = m_selected > 0;
    b.down = m_selected < size() - 1;
    return b;
}

} // namespace lum
