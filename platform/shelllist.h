#pragma once

// A folder's contents as a desktop file list shows them: a model of the entries that match a
// pattern list, and a view with the four styles large icons, small icons, list and details.
// The programs' dialogs that pick or manage files build on these two.

#include <functional>

#include <QAbstractTableModel>
#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QStackedWidget>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QTreeView;

namespace lum {

struct ShellListEntry {
    QString name;
    qint64 size = 0;     // 0 for folders
    QDateTime modified;
    bool folder = false;
};

enum class ShellListContents {
    Files,
    FilesAndFolders,
    // Files of more than 0 bytes only: a picture series as the viewer pages through it.
    NonEmptyFiles,
};

// A name as the lists show it: on one line, each control character (a newline, a tab) shown
// as its visible stand-in from the control pictures (U+2400 and following).
QString shellDisplayName(const QString &name);

class ShellListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColName, ColSize, ColType, ColModified, ColumnCount };

    explicit ShellListModel(QObject *parent = nullptr);

    // Lists the entries of folder whose names match one of patterns (platform/filesearch.h:
    // matched without regard to case, hidden entries included, each entry once), ordered by
    // fileOrderCollator under the user's locale, folders before files. Folders only with
    // FilesAndFolders. A missing or empty folder lists nothing. Empty files are listed.
    void setSource(const QString &folder, const QStringList &patterns,
                   ShellListContents contents = ShellListContents::Files);
    // Lists the same folder and patterns again, for a folder that changed.
    void refresh();
    // The folder with its trailing '/'.
    QString folder() const { return m_folder; }

    int count() const { return static_cast<int>(m_entries.size()); }
    const ShellListEntry &entry(int row) const { return m_entries.at(row); }
    // Folder + name as a native path.
    QString fullPath(int row) const;

    // Icons that take the place of the type icons of the name column (picture thumbnails, for
    // one) wherever the function gives a non-null icon; an empty function restores the type
    // icons. Call iconChanged when the function's answer for a row changes.
    using IconOverride = std::function<QIcon(int row)>;
    void setIconOverride(IconOverride icons);
    void iconChanged(int row);
    // The row of name, -1 when it is not listed.
    int rowOf(const QString &name) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // Emitted after every setSource and refresh, when the list is complete.
    void filled();

private:
    QString m_folder;
    QStringList m_patterns;
    ShellListContents m_contents = ShellListContents::Files;
    QList<ShellListEntry> m_entries;
    IconOverride m_iconOverride;
};

// The size column's text: kilobytes rounded up, "0 KB" for empty files, German digit
// grouping ("1.235 KB").
QString shellSizeText(qint64 bytes);

enum class ListViewStyle { LargeIcons, SmallIcons, List, Details };

// One model in the four styles: the first three in an icon view, details in a tree view
// with the model's columns. Both views share one selection, so switching the style keeps
// what is selected. Single selection unless changed on both views.
class ShellListView : public QStackedWidget {
    Q_OBJECT
public:
    // screenFactor scales the grid of the icon styles (platform/screen.h).
    ShellListView(ShellListModel *model, double screenFactor, QWidget *parent = nullptr);

    ShellListModel *model() const { return m_model; }
    QListView *iconView() const { return m_icons; }
    QTreeView *detailsView() const { return m_details; }
    QAbstractItemView *currentView() const;
    QItemSelectionModel *selectionModel() const { return m_selection; }

    // Small icons fill rows and the list fills columns, as desktop file lists do; the
    // current entry stays in sight.
    void setViewStyle(ListViewStyle style);
    // The icon size of the large-icon style (the style's large icon size by default), for
    // thumbnails; scaled by the screen factor.
    void setLargeIconSize(int size);
    ListViewStyle viewStyle() const { return m_style; }

    // The first selected row, -1 without a selection.
    int currentRow() const;
    // Makes row current and the only selected one.
    void selectRow(int row);

private:
    void updateGrid();

    ShellListModel *m_model;
    double m_factor;
    int m_largeIcon = 0;
    ListViewStyle m_style = ListViewStyle::List;
    QListView *m_icons = nullptr;
    QTreeView *m_details = nullptr;
    QItemSelectionModel *m_selection = nullptr;
};

} // namespace lum
