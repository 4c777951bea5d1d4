#pragma once

// A folder's contents as a desktop file list shows them: a model of the entries that match a
// pattern list, and a view with the four styles large icons, small icons, list and details.
// The programs' dialogs that pick or manage files build on these two.

#include <QAbstractTableModel>
#include <QDateTime>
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

enum class ShellListContents { Files, FilesAndFolders };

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
    ListViewStyle viewStyle() const { return m_style; }

    // The first selected row, -1 without a selection.
    int currentRow() const;
    // Makes row current and the only selected one.
    void selectRow(int row);

private:
    void updateGrid();

    ShellListModel *m_model;
    double m_factor;
    ListViewStyle m_style = ListViewStyle::List;
    QListView *m_icons = nullptr;
    QTreeView *m_details = nullptr;
    QItemSelectionModel *m_selection = nullptr;
};

} // namespace lum
