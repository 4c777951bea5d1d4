#include "platform/filesearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <QCollator>
#include <QCollatorSortKey>
#include <QFile>

namespace lum {

namespace {

char32_t foldChar(char32_t c)
{
    return QChar::toCaseFolded(c);
}

void foldInto(QStringView s, std::vector<char32_t> &out)
{
    out.clear();
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[i].unicode(), s[i + 1].unicode());
            ++i;
        }
        out.push_back(foldChar(c));
    }
}

std::vector<char32_t> foldedCodePoints(QStringView s)
{
    std::vector<char32_t> out;
    foldInto(s, out);
    return out;
}

// Most names on a disc are ASCII; folding them needs no decoding.
void foldRawInto(const char *raw, std::vector<char32_t> &out)
{
    out.clear();
    for (const char *p = raw; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x80) {
            foldInto(QFile::decodeName(raw), out);
            return;
        }
        out.push_back((c >= 'A' && c <= 'Z') ? char32_t(c + 32) : char32_t(c));
    }
}

// '*' any run, '?' exactly one character; iterative with one backtrack point, so it is
// linear-ish and never recursive.
bool globMatch(const std::vector<char32_t> &p, size_t pb, size_t pe,
               const std::vector<char32_t> &n, size_t nb, size_t ne)
{
    size_t pi = pb, ni = nb;
    size_t starP = size_t(-1), starN = 0;
    while (ni < ne) {
        if (pi < pe && (p[pi] == U'?' || (p[pi] != U'*' && p[pi] == n[ni]))) {
            ++pi;
            ++ni;
        } else if (pi < pe && p[pi] == U'*') {
            starP = pi++;
            starN = ni;
        } else if (starP != size_t(-1)) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < pe && p[pi] == U'*')
        ++pi;
    return pi == pe;
}

bool matchFolded(const std::vector<char32_t> &p, const std::vector<char32_t> &n)
{
    const size_t np = p.size();
    // "*.jpg" and the like, by far the most common patterns: the end of the name decides.
    if (np >= 1 && p[0] == U'*' && p[np - 1] != U'.'
        && std::none_of(p.begin() + 1, p.end(), [](char32_t c) { return c == U'*' || c == U'?'; }))
        return n.size() >= np - 1 && std::equal(p.begin() + 1, p.end(), n.end() - qsizetype(np - 1));
    if (np >= 2 && p[np - 2] == U'.' && p[np - 1] == U'*') {
        // A trailing ".*" also matches a name without extension ("*.*", "Bild*.*").
        if (globMatch(p, 0, np - 2, n, 0, n.size()))
            return true;
    } else if (np >= 1 && p[np - 1] == U'.') {
        // A trailing '.' asks for names without extension ("*.").
        size_t pe = np;
        while (pe > 0 && p[pe - 1] == U'.')
            --pe;
        if (pe > 0) {
            for (char32_t c : n) {
                if (c == U'.')
                    return false;
            }
            return globMatch(p, 0, pe, n, 0, n.size());
        }
    }
    return globMatch(p, 0, np, n, 0, n.size());
}

// Who we are, asked once per listing: a disc's files all belong to someone else.
struct Identity {
    uid_t uid = geteuid();
    gid_t gid = getegid();
    std::vector<gid_t> groups;

    Identity()
    {
        const int count = getgroups(0, nullptr);
        if (count > 0) {
            groups.resize(size_t(count));
            groups.resize(size_t(std::max(0, getgroups(count, groups.data()))));
        }
    }

    bool inGroup(gid_t g) const
    {
        return g == gid || std::find(groups.begin(), groups.end(), g) != groups.end();
    }

    // Windows' read-only flag is a property of the file, so it is taken from the permission
    // bits that apply to us (root included), not from what root could override.
    bool writeBitClear(const struct stat &st) const
    {
        if (st.st_uid == uid)
            return !(st.st_mode & S_IWUSR);
        if (inGroup(st.st_gid))
            return !(st.st_mode & S_IWGRP);
        return !(st.st_mode & S_IWOTH);
    }
};

} // namespace

bool matchesWildcard(const QString &pattern, const QString &name)
{
    return matchFolded(foldedCodePoints(pattern), foldedCodePoints(name));
}

QList<FoundFile> findEntries(const QString &folder, const QStringList &patterns, bool includeFolders)
{
    QList<FoundFile> result;
    // Which pattern matched does not matter, so their order does not either: sorting drops
    // the duplicates in n log n, however many a caller passes.
    std::vector<std::vector<char32_t>> folded;
    folded.reserve(size_t(patterns.size()));
    for (const QString &pattern : patterns) {
        if (!pattern.isEmpty())
            folded.push_back(foldedCodePoints(pattern));
    }
    std::sort(folded.begin(), folded.end());
    folded.erase(std::unique(folded.begin(), folded.end()), folded.end());
    if (folded.empty())
        return result;
    const QByteArray native = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    const int dirFd = open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return result;
    DIR *dir = fdopendir(dirFd);
    if (!dir) {
        close(dirFd);
        return result;
    }
    struct statvfs vfs;
    const bool readOnlyMount = fstatvfs(dirFd, &vfs) == 0 && (vfs.f_flag & ST_RDONLY);
    std::vector<char32_t> foldedName;
    const Identity us;
    const auto matchesAny = [&] {
        for (const std::vector<char32_t> &p : folded) {
            if (matchFolded(p, foldedName))
                return true;
        }
        return false;
    };

    while (const dirent *ent = readdir(dir)) {
        const char *raw = ent->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        if (ent->d_type == DT_DIR && !includeFolders)
            continue;
        foldRawInto(raw, foldedName);
        if (!matchesAny())
            continue;
        struct stat st;
        if (fstatat(dirFd, raw, &st, 0) != 0)
            continue;   // vanished, or a dangling link: nothing that could be opened
        const bool isDir = S_ISDIR(st.st_mode);
        // Pipes, sockets and devices are no files: opening a pipe would block the caller.
        if (!(S_ISREG(st.st_mode) || (isDir && includeFolders)))
            continue;
        FoundFile f;
        f.name = QFile::decodeName(raw);
        f.size = isDir ? 0 : qint64(st.st_size);
        if (isDir)
            f.attributes |= AttrDirectory;
        else
            f.attributes |= AttrArchive;
        if (readOnlyMount || us.writeBitClear(st))
            f.attributes |= AttrReadOnly;
        if (raw[0] == '.')
            f.attributes |= AttrHidden;
        result.append(f);
    }
    closedir(dir);
    return result;
}

QList<FoundFile> findEntries(const QString &folder, const QString &pattern, bool includeFolders)
{
    return findEntries(folder, QStringList{pattern}, includeFolders);
}

QList<FoundFile> findFiles(const QString &folder, const QStringList &patterns)
{
    return findEntries(folder, patterns, false);
}

QList<FoundFile> findFiles(const QString &folder, const QString &pattern)
{
    return findEntries(folder, QStringList{pattern}, false);
}

QCollator fileOrderCollator(const QLocale &locale)
{
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::German, QLocale::Germany) : locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);
    return collator;
}

void sortByName(QList<FoundFile> &entries, const QLocale &locale)
{
    const QCollator collator = fileOrderCollator(locale);
    // One key per name keeps the collator out of the n log n comparisons.
    struct Item {
        QCollatorSortKey key;
        qsizetype index;
    };
    std::vector<Item> items;
    items.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i)
        items.push_back({collator.sortKey(entries.at(i).name), i});
    std::sort(items.begin(), items.end(), [&entries](const Item &a, const Item &b) {
        const int c = a.key.compare(b.key);
        if (c != 0)
            return c < 0;
        return entries.at(a.index).name < entries.at(b.index).name;
    });
    QList<FoundFile> sorted;
    sorted.reserve(entries.size());
    for (const Item &it : items)
        sorted.append(std::move(entries[it.index]));
    entries = std::move(sorted);
}

} // namespace lum
