#include "platform/folderlist.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <QCollatorSortKey>
#include <QDateTime>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QLocale>
#include <QMimeData>
#include <QMimeDatabase>
#include <QSet>
#include <QTimer>

#include "platform/fileops.h"
#include "platform/filesearch.h"
#include "platform/thumbnails.h"

namespace lum {

namespace {

const QLocale &germanLocale()
{
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

QCollator naturalCollator()
{
    QCollator c(germanLocale());
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(true);
    return c;
}

QMimeDatabase &mimeDatabase()
{
    static QMimeDatabase db;
    return db;
}

QFileIconProvider &iconProvider()
{
    static QFileIconProvider provider;
    return provider;
}

qint64 msecs(const struct timespec &t)
{
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Larger files are not read for a thumbnail: one of them would keep a worker from the
// pictures on screen.
constexpr qint64 kThumbnailMaxBytes = 64 << 20;
constexpr int kIncrementalMax = 500;

} // namespace

QString shellDisplayName(const QString &name)
{
    QString shown = name;
    for (QChar &c : shown) {
        const char16_t u = c.unicode();
        if (u < 0x20)
            c = QChar(char16_t(0x2400 + u));
        else if (u == 0x7F)
            c = QChar(char16_t(0x2421));
        else if (u == 0x2028 || u == 0x2029 || (u >= 0x80 && u < 0xA0))
            c = QChar(char16_t(0xFFFD));  // line and paragraph separators, C1 controls
    }
    return shown;
}

QString folderSizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(std::max<qint64>(bytes, 0)) + QStringLiteral(" Bytes");
    return germanLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QString kilobyteSizeText(qint64 bytes)
{
    const qint64 kb = bytes <= 0 ? 0 : (bytes + 1023) / 1024;
    return germanLocale().toString(kb) + QStringLiteral(" KB");
}

bool looksLikePicture(const QString &name)
{
    static const QSet<QString> extensions = {
        QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jpe"), QStringLiteral("png"),
        QStringLiteral("bmp"), QStringLiteral("dib"), QStringLiteral("rle"), QStringLiteral("gif"),
        QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("tga"), QStringLiteral("pcx"),
        QStringLiteral("psd"), QStringLiteral("psp"), QStringLiteral("pspimage"), QStringLiteral("sgi"),
        QStringLiteral("rgb"), QStringLiteral("rla"), QStringLiteral("cut"), QStringLiteral("pcd"),
        QStringLiteral("cel"), QStringLiteral("pic"), QStringLiteral("pbm"), QStringLiteral("pgm"),
        QStringLiteral("ppm"), QStringLiteral("pnm"), QStringLiteral("webp"), QStringLiteral("ico"),
        QStringLiteral("wmf"), QStringLiteral("emf"), QStringLiteral("eps"),
    };
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && extensions.contains(name.mid(dot + 1).toLower());
}

FolderListModel::FolderListModel(QObject *parent) : QAbstractTableModel(parent), m_collator(naturalCollator())
{
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    // Long enough that a copy of many files re-reads the folder a few times a second, not
    // once a file.
    m_refreshTimer->setInterval(250);
    connect(m_refreshTimer, &QTimer::timeout, this, &FolderListModel::refresh);
    connect(&ThumbnailMaker::instance(), &ThumbnailMaker::ready, this, &FolderListModel::thumbnailReady);
}

FolderListModel::~FolderListModel()
{
    ThumbnailMaker::instance().dropPending(this);
}

void FolderListModel::setOptions(const FolderListOptions &options)
{
    m_options = options;
    m_collator = options.order == FolderOrder::Paging ? fileOrderCollator() : naturalCollator();
    if (!m_folder.isEmpty())
        list();
}

void FolderListModel::follow(bool on)
{
    if (!on) {
        delete m_watcher;
        m_watcher = nullptr;
    } else if (!m_folder.isEmpty() && !m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        m_watcher->addPath(m_folder);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderListModel::scheduleRefresh);
    }
}

void FolderListModel::scheduleRefresh()
{
    if (!m_refreshTimer->isActive())
        m_refreshTimer->start();
}

bool FolderListModel::setFolder(const QString &folderIn, const QStringList &patterns)
{
    QString folder = folderIn.isEmpty() ? QString() : QFileInfo(folderIn).absoluteFilePath();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    m_folder = folder;
    m_patterns = patterns;
    delete m_watcher;
    m_watcher = nullptr;
    return list();
}

bool FolderListModel::list()
{
    beginResetModel();
    ThumbnailMaker::instance().dropPending(this);
    bool ok = false;
    m_entries = m_patterns.isEmpty() ? readFolder(&ok) : readMatching(&ok);
    sortEntries(m_entries);
    endResetModel();
    follow(m_options.watching && ok);
    emit filled();
    return ok;
}

bool FolderListModel::listed(const FolderEntry &e) const
{
    if (e.folder)
        return m_options.folders;
    return m_options.emptyFiles || e.size > 0;
}

int FolderListModel::openFolder() const
{
    if (m_folder.isEmpty())
        return -1;
    return ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

QList<FolderEntry> FolderListModel::readFolder(bool *ok) const
{
    QList<FolderEntry> out;
    const int fd = openFolder();
    *ok = fd >= 0;
    if (fd < 0)
        return out;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        *ok = false;
        return out;
    }
    while (const dirent *e = ::readdir(dir)) {
        const char *raw = e->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        struct stat st;
        if (::fstatat(fd, raw, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        FolderEntry entry;
        entry.name = QFile::decodeName(raw);
        if (raw[0] == '.' && isTransferTemp(entry.name))
            continue;  // a file still being copied shows under its own name when it is whole
        entry.link = S_ISLNK(st.st_mode);
        entry.regular = S_ISREG(st.st_mode);
        if (entry.link) {
            struct stat target;
            if (::fstatat(fd, raw, &target, 0) == 0) {
                entry.folder = S_ISDIR(target.st_mode);
                entry.regular = S_ISREG(target.st_mode);
            }
        }
        entry.folder = entry.folder || S_ISDIR(st.st_mode);
        entry.size = entry.folder ? 0 : qint64(st.st_size);
        entry.modified = msecs(st.st_mtim);
        if (listed(entry))
            out.append(entry);
    }
    ::closedir(dir);
    return out;
}

QList<FolderEntry> FolderListModel::readMatching(bool *ok) const
{
    QList<FolderEntry> out;
    const int fd = openFolder();
    *ok = fd >= 0;
    if (fd < 0)
        return out;
    // The same search that gives the viewer the pictures of a series, so that a list of a
    // series holds exactly what the viewer pages through.
    const QList<FoundFile> found = findEntries(m_folder, m_patterns, m_options.folders);
    out.reserve(found.size());
    for (const FoundFile &f : found) {
        const QByteArray raw = QFile::encodeName(f.name);
        struct stat st;
        if (::fstatat(fd, raw.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // gone meanwhile
        FolderEntry entry;
        entry.name = f.name;
        entry.size = f.size;
        entry.folder = f.attributes & AttrDirectory;
        entry.regular = !entry.folder;
        entry.link = S_ISLNK(st.st_mode);
        if (entry.link && ::fstatat(fd, raw.constData(), &st, 0) != 0)
            continue;
        entry.modified = msecs(st.st_mtim);
        if (listed(entry))
            out.append(entry);
    }
    ::close(fd);
    return out;
}

bool FolderListModel::lessThan(const FolderEntry &a, const FolderEntry &b) const
{
    if (a.folder != b.folder)
        return a.folder;  // folders first, in either order
    int c = 0;
    switch (m_sortColumn) {
    case ColSize:
        c = a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
        break;
    case ColModified:
        c = a.modified < b.modified ? -1 : a.modified > b.modified ? 1 : 0;
        break;
    case ColType:
        c = m_collator.compare(typeText(a), typeText(b));
        break;
    default:
        break;
    }
    if (c == 0)
        c = m_collator.compare(a.name, b.name);
    if (c == 0)
        c = a.name < b.name ? -1 : a.name > b.name ? 1 : 0;
    return m_sortOrder == Qt::AscendingOrder ? c < 0 : c > 0;
}

void FolderListModel::sortEntries(QList<FolderEntry> &entries) const
{
    // One collation key per entry keeps the collator out of the n log n comparisons.
    struct Item {
        QCollatorSortKey name;
        QCollatorSortKey type;
        qsizetype index;
    };
    std::vector<Item> items;
    items.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const FolderEntry &e = entries.at(i);
        const QString type = m_sortColumn == ColType ? typeText(e) : QString();
        items.push_back({m_collator.sortKey(e.name), m_collator.sortKey(type), i});
    }
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    std::sort(items.begin(), items.end(), [&](const Item &x, const Item &y) {
        const FolderEntry &a = entries.at(x.index);
        const FolderEntry &b = entries.at(y.index);
        if (a.folder != b.folder)
            return a.folder;
        int c = 0;
        if (m_sortColumn == ColSize)
            c = a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
        else if (m_sortColumn == ColModified)
            c = a.modified < b.modified ? -1 : a.modified > b.modified ? 1 : 0;
        else if (m_sortColumn == ColType)
            c = x.type.compare(y.type);
        if (c == 0)
            c = x.name.compare(y.name);
        if (c == 0)
            c = a.name < b.name ? -1 : a.name > b.name ? 1 : 0;
        return ascending ? c < 0 : c > 0;
    });
    QList<FolderEntry> sorted;
    sorted.reserve(entries.size());
    for (const Item &it : items)
        sorted.append(std::move(entries[it.index]));
    entries = std::move(sorted);
}

void FolderListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList();
    QStringList names;
    for (const QModelIndex &i : persistent)
        names << (i.isValid() && i.row() < count() ? m_entries.at(i.row()).name : QString());
    m_sortColumn = column;
    m_sortOrder = order;
    sortEntries(m_entries);
    QHash<QString, int> rows;
    for (int r = 0; r < count(); ++r)
        rows.insert(m_entries.at(r).name, r);
    QModelIndexList moved;
    for (qsizetype i = 0; i < persistent.size(); ++i) {
        const auto it = rows.constFind(names.at(i));
        moved << (it == rows.constEnd() ? QModelIndex() : index(*it, persistent.at(i).column()));
    }
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void FolderListModel::refresh()
{
    if (m_folder.isEmpty())
        return;
    bool ok = false;
    QList<FolderEntry> fresh = m_patterns.isEmpty() ? readFolder(&ok) : readMatching(&ok);
    if (!ok) {
        beginResetModel();
        m_entries.clear();
        endResetModel();
        emit folderGone();
        emit filled();
        return;
    }
    if (!m_watcher && m_options.watching)
        follow(true);

    QHash<QString, qsizetype> freshByName;
    freshByName.reserve(fresh.size());
    for (qsizetype i = 0; i < fresh.size(); ++i)
        freshByName.insert(fresh.at(i).name, i);
    QSet<QString> oldNames;
    int removals = 0;
    for (const FolderEntry &e : std::as_const(m_entries)) {
        oldNames.insert(e.name);
        removals += freshByName.contains(e.name) ? 0 : 1;
    }
    int insertions = 0;
    for (const FolderEntry &e : std::as_const(fresh))
        insertions += oldNames.contains(e.name) ? 0 : 1;

    if (removals + insertions > kIncrementalMax) {
        beginResetModel();
        m_entries = std::move(fresh);
        sortEntries(m_entries);
        endResetModel();
        emit filled();
        return;
    }

    for (int row = count() - 1; row >= 0; --row) {
        if (freshByName.contains(m_entries.at(row).name))
            continue;
        int first = row;
        while (first > 0 && !freshByName.contains(m_entries.at(first - 1).name))
            --first;
        beginRemoveRows({}, first, row);
        m_entries.remove(first, row - first + 1);
        endRemoveRows();
        row = first;
    }
    bool reorder = false;
    for (int row = 0; row < count(); ++row) {
        FolderEntry &e = m_entries[row];
        const FolderEntry &f = fresh.at(freshByName.value(e.name));
        if (e.size == f.size && e.modified == f.modified && e.folder == f.folder && e.link == f.link
            && e.regular == f.regular)
            continue;
        reorder = reorder || m_sortColumn == ColSize || m_sortColumn == ColModified || e.folder != f.folder;
        e = f;
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    }
    for (const FolderEntry &f : std::as_const(fresh)) {
        if (oldNames.contains(f.name))
            continue;
        const auto at = std::lower_bound(m_entries.cbegin(), m_entries.cend(), f,
                                         [this](const FolderEntry &a, const FolderEntry &b) { return lessThan(a, b); });
        const int row = int(at - m_entries.cbegin());
        beginInsertRows({}, row, row);
        m_entries.insert(row, f);
        endInsertRows();
    }
    if (reorder)
        sort(m_sortColumn, m_sortOrder);
    emit filled();
}

QString FolderListModel::pathOf(const QString &name) const
{
    return m_folder.endsWith(QLatin1Char('/')) ? m_folder + name : m_folder + QLatin1Char('/') + name;
}

QString FolderListModel::filePath(int row) const
{
    return pathOf(m_entries.at(row).name);
}

int FolderListModel::rowOf(const QString &name) const
{
    for (int r = 0; r < count(); ++r)
        if (m_entries.at(r).name == name)
            return r;
    return -1;
}

void FolderListModel::setThumbnailSize(QSize size)
{
    if (size == m_thumbSize)
        return;
    m_thumbSize = size;
    ThumbnailMaker::instance().dropPending(this);
    if (count() > 0)
        emit dataChanged(index(0, 0), index(count() - 1, 0), {Qt::DecorationRole});
}

bool FolderListModel::wantsThumbnail(const FolderEntry &e) const
{
    return m_thumbSize.isValid() && e.regular && e.size > 0 && e.size <= kThumbnailMaxBytes
           && (m_options.thumbnailsOfAnyName || looksLikePicture(e.name));
}

void FolderListModel::thumbnailReady(const QString &path)
{
    if (!m_thumbSize.isValid() || m_folder.isEmpty())
        return;
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = cut == 0 ? QStringLiteral("/") : path.left(cut);
    if (cut < 0 || folder != m_folder)
        return;
    const int row = rowOf(path.mid(cut + 1));
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole});
}

int FolderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int FolderListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString FolderListModel::typeText(const FolderEntry &e) const
{
    if (m_options.look == FolderLook::Classic) {
        if (e.folder)
            return QStringLiteral("Dateiordner");
        return mimeDatabase().mimeTypeForFile(pathOf(e.name)).comment();
    }
    if (e.folder)
        return QStringLiteral("Ordner");
    const QMimeType mime = mimeDatabase().mimeTypeForFile(e.name, QMimeDatabase::MatchExtension);
    if (mime.isDefault())
        return QStringLiteral("Datei");
    return mime.comment();
}

QIcon FolderListModel::typeIcon(const FolderEntry &e) const
{
    if (m_options.look == FolderLook::Classic) {
        if (e.folder)
            return iconProvider().icon(QFileIconProvider::Folder);
        // One icon per extension: the provider is slow and the icon depends on the type only.
        static QHash<QString, QIcon> bySuffix;
        const QString suffix = QFileInfo(e.name).suffix().toLower();
        auto it = bySuffix.find(suffix);
        if (it == bySuffix.end())
            it = bySuffix.insert(suffix, iconProvider().icon(QFileInfo(pathOf(e.name))));
        return *it;
    }
    // Without a desktop that names its icon theme, the freedesktop default theme still has
    // the generic type icons.
    static const bool themeChecked = [] {
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(themeChecked);
    static QHash<QString, QIcon> byType;
    const QMimeType mime = e.folder ? mimeDatabase().mimeTypeForName(QStringLiteral("inode/directory"))
                                    : mimeDatabase().mimeTypeForFile(e.name, QMimeDatabase::MatchExtension);
    auto it = byType.find(mime.name());
    if (it == byType.end()) {
        QIcon icon = QIcon::fromTheme(mime.iconName());
        if (icon.isNull())
            icon = QIcon::fromTheme(mime.genericIconName());
        if (icon.isNull())
            icon = iconProvider().icon(e.folder ? QFileIconProvider::Folder : QFileIconProvider::File);
        it = byType.insert(mime.name(), icon);
    }
    return *it;
}

QVariant FolderListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const FolderEntry &e = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColName:
            return shellDisplayName(e.name);
        case ColSize:
            if (e.folder)
                return QString();
            return m_options.look == FolderLook::Classic ? kilobyteSizeText(e.size) : folderSizeText(e.size);
        case ColType:
            return typeText(e);
        case ColModified:
            return germanLocale().toString(QDateTime::fromMSecsSinceEpoch(e.modified), QStringLiteral("dd.MM.yyyy HH:mm"));
        }
        break;
    case Qt::EditRole:
        return index.column() == ColName ? QVariant(e.name) : data(index, Qt::DisplayRole);
    case Qt::DecorationRole:
        if (index.column() != ColName)
            break;
        if (wantsThumbnail(e)) {
            const QIcon thumb = ThumbnailMaker::instance().thumbnail({pathOf(e.name), e.size, e.modified}, m_thumbSize, this);
            if (!thumb.isNull())
                return thumb;
        }
        return typeIcon(e);
    case Qt::TextAlignmentRole:
        if (index.column() == ColSize)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case PathRole:
        return filePath(index.row());
    case FolderRole:
        return e.folder;
    default:
        break;
    }
    return {};
}

QVariant FolderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColName:
        return QStringLiteral("Name");
    case ColSize:
        return QStringLiteral("Größe");
    case ColType:
        return QStringLiteral("Typ");
    case ColModified:
        return QStringLiteral("Geändert am");
    }
    return {};
}

Qt::ItemFlags FolderListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.row() < count() && m_entries.at(index.row()).folder)
        f |= Qt::ItemIsDropEnabled;
    return f;
}

QStringList FolderListModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData *FolderListModel::mimeData(const QModelIndexList &indexes) const
{
    QStringList paths;
    QSet<int> rows;
    for (const QModelIndex &i : indexes) {
        if (i.isValid() && i.row() < count() && !rows.contains(i.row())) {
            rows.insert(i.row());
            paths << filePath(i.row());
        }
    }
    auto *data = new QMimeData;
    offerFiles(*data, paths, false);
    return data;
}

Qt::DropActions FolderListModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions FolderListModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

} // namespace lum
