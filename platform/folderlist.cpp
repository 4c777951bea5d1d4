#include "platform/folderlist.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <QCollator>
#include <QCoreApplication>
#include <QCollatorSortKey>
#include <QDateTime>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLocale>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include "platform/fileops.h"
#include "platform/picture.h"

namespace lum {

namespace {

const QLocale &germanLocale()
{
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

QCollator &nameCollator()
{
    static QCollator collator = [] {
        QCollator c(germanLocale());
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator;
}

QMimeDatabase &mimeDatabase()
{
    static QMimeDatabase db;
    return db;
}

// Thumbnails come from one small pool, so that a folder of large pictures never takes
// every core from the window thread's neighbours.
QThreadPool &thumbnailPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(2);
        return p;
    }();
    return *pool;
}

constexpr qint64 kThumbnailMaxBytes = 64 << 20;
constexpr int kThumbnailQueueMax = 400;
constexpr int kIncrementalMax = 500;

} // namespace

QString folderSizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(std::max<qint64>(bytes, 0)) + QStringLiteral(" Bytes");
    return germanLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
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

FolderListModel::FolderListModel(QObject *parent) : QAbstractTableModel(parent)
{
    // Without a desktop that names its icon theme, the freedesktop default theme still has
    // the generic type icons.
    static const bool themeChecked = [] {
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(themeChecked);
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    // Long enough that a copy of many files re-reads the folder a few times a second, not
    // once a file.
    m_refreshTimer->setInterval(250);
    connect(m_refreshTimer, &QTimer::timeout, this, &FolderListModel::refresh);
}

FolderListModel::~FolderListModel()
{
    // No thumbnail may come back to a model that is gone.
    ++m_generation;
    m_thumbQueue.clear();
    thumbnailPool().waitForDone();
}

void FolderListModel::setWatching(bool on)
{
    m_watching = on;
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

bool FolderListModel::setFolder(const QString &folderIn)
{
    QString folder = QFileInfo(folderIn).absoluteFilePath();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    beginResetModel();
    ++m_generation;
    m_thumbs.clear();
    m_noThumb.clear();
    m_thumbQueue.clear();
    m_folder = folder;
    bool ok = false;
    m_entries = readFolder(&ok);
    sortEntries(m_entries);
    endResetModel();
    delete m_watcher;
    m_watcher = nullptr;
    setWatching(m_watching && ok);
    emit filled();
    return ok;
}

QList<FolderEntry> FolderListModel::readFolder(bool *ok) const
{
    QList<FolderEntry> out;
    *ok = false;
    const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return out;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return out;
    }
    *ok = true;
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
        if (entry.link) {
            struct stat target;
            if (::fstatat(fd, raw, &target, 0) == 0 && S_ISDIR(target.st_mode))
                entry.folder = true;
        }
        entry.folder = entry.folder || S_ISDIR(st.st_mode);
        entry.size = entry.folder ? 0 : qint64(st.st_size);
        entry.modified = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        out.append(entry);
    }
    ::closedir(dir);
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
    case ColType: {
        const auto type = [](const FolderEntry &e) {
            return e.folder ? QString() : mimeDatabase().mimeTypeForFile(e.name, QMimeDatabase::MatchExtension).comment();
        };
        c = nameCollator().compare(type(a), type(b));
        break;
    }
    default:
        break;
    }
    if (c == 0)
        c = nameCollator().compare(a.name, b.name);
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
    const QCollator &collator = nameCollator();
    std::vector<Item> items;
    items.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const FolderEntry &e = entries.at(i);
        const QString type = m_sortColumn == ColType && !e.folder
                                 ? mimeDatabase().mimeTypeForFile(e.name, QMimeDatabase::MatchExtension).comment()
                                 : QString();
        items.push_back({collator.sortKey(e.name), collator.sortKey(type), i});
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
    QList<FolderEntry> fresh = readFolder(&ok);
    if (!ok) {
        beginResetModel();
        m_entries.clear();
        endResetModel();
        emit folderGone();
        emit filled();
        return;
    }
    if (!m_watcher && m_watching)
        setWatching(true);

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
        if (e.size == f.size && e.modified == f.modified && e.folder == f.folder && e.link == f.link)
            continue;
        reorder = reorder || m_sortColumn == ColSize || m_sortColumn == ColModified || e.folder != f.folder;
        m_thumbs.remove(e.name);
        m_noThumb.remove(e.name);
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

QString FolderListModel::filePath(int row) const
{
    const QString &name = m_entries.at(row).name;
    return m_folder.endsWith(QLatin1Char('/')) ? m_folder + name : m_folder + QLatin1Char('/') + name;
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
    ++m_generation;
    m_thumbs.clear();
    m_noThumb.clear();
    m_thumbQueue.clear();
    if (count() > 0)
        emit dataChanged(index(0, 0), index(count() - 1, 0), {Qt::DecorationRole});
}

int FolderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int FolderListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString FolderListModel::typeFor(int row) const
{
    const FolderEntry &e = m_entries.at(row);
    if (e.folder)
        return QStringLiteral("Ordner");
    const QMimeType mime = mimeDatabase().mimeTypeForFile(e.name, QMimeDatabase::MatchExtension);
    if (mime.isDefault())
        return QStringLiteral("Datei");
    return mime.comment();
}

QIcon FolderListModel::iconFor(int row) const
{
    static QHash<QString, QIcon> cache;
    const FolderEntry &e = m_entries.at(row);
    const QMimeType mime = e.folder ? mimeDatabase().mimeTypeForName(QStringLiteral("inode/directory"))
                                    : mimeDatabase().mimeTypeForFile(e.name, QMimeDatabase::MatchExtension);
    auto it = cache.find(mime.name());
    if (it == cache.end()) {
        QIcon icon = QIcon::fromTheme(mime.iconName());
        if (icon.isNull())
            icon = QIcon::fromTheme(mime.genericIconName());
        if (icon.isNull()) {
            static QFileIconProvider provider;
            icon = provider.icon(e.folder ? QFileIconProvider::Folder : QFileIconProvider::File);
        }
        it = cache.insert(mime.name(), icon);
    }
    return *it;
}

void FolderListModel::requestThumbnail(int row) const
{
    const FolderEntry &e = m_entries.at(row);
    if (m_thumbQueue.contains(e.name))
        return;
    m_thumbQueue.append(e.name);
    if (m_thumbQueue.size() > kThumbnailQueueMax)
        m_thumbQueue.removeFirst();  // long scrolled past; asked again when seen again
    startThumbnails();
}

void FolderListModel::startThumbnails() const
{
    while (m_thumbRunning < 2 && !m_thumbQueue.isEmpty()) {
        // The newest request first: that is what is on screen now.
        const QString name = m_thumbQueue.takeLast();
        const int row = rowOf(name);
        if (row < 0)
            continue;
        ++m_thumbRunning;
        const QString path = filePath(row);
        const QSize size = m_thumbSize;
        const quint64 generation = m_generation;
        QPointer<FolderListModel> self(const_cast<FolderListModel *>(this));
        thumbnailPool().start([self, path, name, size, generation] {
            const PictureResult picture = readPicture(path, size);
            QMetaObject::invokeMethod(
                qApp, [self, generation, name, image = picture.image] {
                    if (self)
                        self->thumbnailDone(generation, name, image);
                },
                Qt::QueuedConnection);
        });
    }
}

void FolderListModel::thumbnailDone(quint64 generation, const QString &name, const QImage &image)
{
    --m_thumbRunning;
    if (generation == m_generation) {
        if (image.isNull()) {
            m_noThumb.insert(name);
        } else {
            // Square canvas, so that every item of the grid has the same shape.
            QImage canvas(m_thumbSize, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::transparent);
            QPainter(&canvas).drawImage((m_thumbSize.width() - image.width()) / 2,
                                        (m_thumbSize.height() - image.height()) / 2, image);
            m_thumbs.insert(name, QIcon(QPixmap::fromImage(canvas)));
        }
        const int row = rowOf(name);
        if (row >= 0)
            emit const_cast<FolderListModel *>(this)->dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole});
    }
    startThumbnails();
}

QVariant FolderListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const FolderEntry &e = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case ColName:
            return e.name;
        case ColSize:
            return e.folder ? QString() : folderSizeText(e.size);
        case ColType:
            return typeFor(index.row());
        case ColModified:
            return germanLocale().toString(QDateTime::fromMSecsSinceEpoch(e.modified), QStringLiteral("dd.MM.yyyy HH:mm"));
        }
        break;
    case Qt::DecorationRole:
        if (index.column() != ColName)
            break;
        if (m_thumbSize.isValid() && !e.folder && e.size <= kThumbnailMaxBytes && looksLikePicture(e.name)) {
            const auto it = m_thumbs.constFind(e.name);
            if (it != m_thumbs.constEnd())
                return *it;
            if (!m_noThumb.contains(e.name))
                requestThumbnail(index.row());
        }
        return iconFor(index.row());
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
