#pragma once

// The contents of one folder as a desktop file manager lists them: folders first, then
// files, names compared the way people read them ("Bild 2" before "Bild 10"), hidden
// entries included, icons of the desktop's icon theme by file type and, on request,
// thumbnails of pictures made on a worker. The list follows the folder on disk by itself.

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

class QFileSystemWatcher;
class QTimer;

namespace lum {

struct FolderEntry {
    QString name;
    qint64 size = 0;
    qint64 modified = 0;  // milliseconds since the epoch
    bool folder = false;  // also a link to a folder
    bool link = false;
};

class FolderListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColName, ColSize, ColType, ColModified, ColumnCount };
    // Extra data roles.
    enum Role { PathRole = Qt::UserRole + 1, FolderRole };

    explicit FolderListModel(QObject *parent = nullptr);
    ~FolderListModel() override;

    // Lists folder; false (and an empty list) when it is no readable folder.
    bool setFolder(const QString &folder);
    QString folder() const { return m_folder; }
    // Reads the folder again; rows that stayed keep their place in any selection.
    void refresh();
    // Whether changes on disk are followed (on by default).
    void setWatching(bool on);

    int count() const { return int(m_entries.size()); }
    const FolderEntry &entry(int row) const { return m_entries.at(row); }
    QString filePath(int row) const;
    int rowOf(const QString &name) const;

    // Picture thumbnails of that size in place of the type icons; an invalid size turns
    // them off.
    void setThumbnailSize(QSize size);
    QSize thumbnailSize() const { return m_thumbSize; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

signals:
    // After every listing and every change followed from the disk.
    void filled();
    // The folder itself is gone or no longer readable.
    void folderGone();

private:
    void scheduleRefresh();
    QList<FolderEntry> readFolder(bool *ok) const;
    void sortEntries(QList<FolderEntry> &entries) const;
    bool lessThan(const FolderEntry &a, const FolderEntry &b) const;
    QIcon iconFor(int row) const;
    QString typeFor(int row) const;
    void requestThumbnail(int row) const;
    void startThumbnails() const;
    void thumbnailDone(quint64 generation, const QString &name, const QImage &image);

    QString m_folder;
    QList<FolderEntry> m_entries;
    int m_sortColumn = ColName;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_refreshTimer = nullptr;
    bool m_watching = true;

    QSize m_thumbSize;
    quint64 m_generation = 0;
    mutable QHash<QString, QIcon> m_thumbs;
    mutable QSet<QString> m_noThumb;
    mutable QStringList m_thumbQueue;
    mutable int m_thumbRunning = 0;
};

// "0 Bytes", "512 Bytes", "1,2 kB", "3,4 MB": sizes as the lists show them.
QString folderSizeText(qint64 bytes);

// Whether the picture reader is worth asking for a thumbnail of a file of this name.
bool looksLikePicture(const QString &name);

} // namespace lum
