#pragma once

// The contents of one folder as the programs' file lists show them: folders first, then
// files, with sizes, types, dates, icons of the file types and, on request, thumbnails of
// pictures made on a worker (platform/thumbnails.h). What is listed and in which order is
// chosen per list: every entry, as a file manager lists it, or only the names that match a
// pattern list, in the order the viewer pages through a series. The list can follow the
// folder on disk by itself.

#include <QAbstractTableModel>
#include <QCollator>
#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QFileSystemWatcher;
class QTimer;

namespace lum {

struct FolderEntry {
    QString name;
    qint64 size = 0;      // 0 for folders
    qint64 modified = 0;  // milliseconds since the epoch
    bool folder = false;  // also a link to a folder
    bool link = false;
    bool regular = false; // a plain file (or a link to one): something that can be read
};

enum class FolderOrder {
    // The order the viewer pages through a series in (filesearch.h's fileOrderCollator):
    // letters without regard to case under the user's locale, digits as characters
    // ("bild10" before "bild2").
    Paging,
    // As people read names: numbers as numbers ("Bild 2" before "Bild 10"), letters
    // without regard to case in German order.
    Natural,
};

enum class FolderLook {
    // Sizes in whole kilobytes rounded up ("1.235 KB"), folders typed "Dateiordner", a
    // file's type from its name and, where that leaves it open, its content.
    Classic,
    // Sizes as desktop file managers give them ("100 Bytes", "1,5 kB"), folders typed
    // "Ordner", a file's type from its extension ("Datei" when unknown), type icons from
    // the desktop's icon theme (Adwaita when the desktop names none).
    Desktop,
};

// What a list shows. The defaults are a file manager's.
struct FolderListOptions {
    FolderOrder order = FolderOrder::Natural;
    FolderLook look = FolderLook::Desktop;
    bool folders = true;     // folders listed, before the files
    bool emptyFiles = true;  // files of 0 bytes listed
    bool watching = true;    // changes on disk followed
    // Thumbnails tried for every listed file, not only for names that look like pictures
    // (a picture series says by its patterns which files are pictures).
    bool thumbnailsOfAnyName = false;
};

// A name as the lists show it: on one line, each control character (a newline, a tab) shown
// as its visible stand-in from the control pictures (U+2400 and following).
QString shellDisplayName(const QString &name);

class FolderListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColName, ColSize, ColType, ColModified, ColumnCount };
    // Extra data roles.
    enum Role { PathRole = Qt::UserRole + 1, FolderRole };

    explicit FolderListModel(QObject *parent = nullptr);
    ~FolderListModel() override;

    // Takes effect at once: a listed folder is listed again.
    void setOptions(const FolderListOptions &options);
    const FolderListOptions &options() const { return m_options; }

    // Lists folder: every entry, or with patterns only those whose names match one of them
    // (platform/filesearch.h: without regard to case; empty patterns match nothing; only
    // plain files and folders, links followed). Hidden entries are included. False (and an
    // empty list) when it is no readable folder; an empty folder name lists nothing.
    bool setFolder(const QString &folder, const QStringList &patterns = {});
    // The listed folder, without a trailing '/' (except the root).
    QString folder() const { return m_folder; }
    QStringList patterns() const { return m_patterns; }
    // Reads the folder again; rows that stayed keep their place in any selection.
    void refresh();

    int count() const { return int(m_entries.size()); }
    const FolderEntry &entry(int row) const { return m_entries.at(row); }
    // Folder + name as a native path.
    QString filePath(int row) const;
    // The row of name, -1 when it is not listed.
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
    // Folders stay first in either direction; equal values go by name.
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
    bool list();
    QString pathOf(const QString &name) const;
    void follow(bool on);
    void scheduleRefresh();
    int openFolder() const;
    QList<FolderEntry> readFolder(bool *ok) const;
    QList<FolderEntry> readMatching(bool *ok) const;
    bool listed(const FolderEntry &e) const;
    void sortEntries(QList<FolderEntry> &entries) const;
    bool lessThan(const FolderEntry &a, const FolderEntry &b) const;
    QString typeText(const FolderEntry &e) const;
    QIcon typeIcon(const FolderEntry &e) const;
    bool wantsThumbnail(const FolderEntry &e) const;
    void thumbnailReady(const QString &path);

    FolderListOptions m_options;
    QCollator m_collator;
    QString m_folder;
    QStringList m_patterns;
    QList<FolderEntry> m_entries;
    int m_sortColumn = ColName;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_refreshTimer = nullptr;
    QSize m_thumbSize;
};

// "0 Bytes", "512 Bytes", "1,2 kB", "3,4 MB": sizes as a file manager shows them.
QString folderSizeText(qint64 bytes);

// Kilobytes rounded up, "0 KB" for empty files, German digit grouping ("1.235 KB").
QString kilobyteSizeText(qint64 bytes);

// Whether the picture reader is worth asking for a thumbnail of a file of this name.
bool looksLikePicture(const QString &name);

} // namespace lum
