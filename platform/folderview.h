#pragma once

// One folder list in four view styles (large icons with picture thumbnails, small icons,
// list, details), sharing one model and one selection. As a file manager's list (the
// default) it has several entries selected at once, drag and drop between lists and with
// other programs, the file keys and a details header that sorts; a list to pick from turns
// those off. The view decides nothing about files: drops and key commands come out as
// signals.

#include <QAbstractItemView>
#include <QStackedWidget>
#include <QStringList>

class QItemSelectionModel;
class QListView;
class QTreeView;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

namespace lum {

class FolderListModel;

// The numbers are the ones the creator keeps for the run.
enum class FolderViewStyle { LargeIcons = 1, SmallIcons = 2, List = 3, Details = 4 };

class FolderView : public QStackedWidget {
    Q_OBJECT
public:
    // screenFactor scales the grid of the icon styles (platform/screen.h).
    explicit FolderView(QWidget *parent = nullptr, double screenFactor = 1.0);

    FolderListModel *model() const { return m_model; }
    QItemSelectionModel *selectionModel() const { return m_selection; }
    QListView *iconView() const { return m_icons; }
    QTreeView *detailsView() const { return m_details; }
    QAbstractItemView *currentView() const;

    // FolderListModel::setFolder, with nothing of the old folder selected.
    bool setFolder(const QString &folder, const QStringList &patterns = {});
    QString folder() const;
    // Whether a double click on a folder opens it in this list (otherwise it does nothing).
    void setNavigates(bool on) { m_navigates = on; }
    bool navigates() const { return m_navigates; }
    // Drag and drop and the file keys (Delete, Ctrl+C, Ctrl+X, Ctrl+V, Backspace, Alt+Up,
    // Alt+Enter, F5); on by default.
    void setFileCommands(bool on);
    // Both views; ExtendedSelection by default.
    void setSelectionMode(QAbstractItemView::SelectionMode mode);
    // Whether a click on a details column header sorts by it; on by default.
    void setSortable(bool on);

    // Small icons fill rows and the list fills columns, as desktop file lists do; the
    // current entry stays in sight.
    void setViewStyle(FolderViewStyle style);
    FolderViewStyle viewStyle() const { return m_style; }
    // The icon and thumbnail size of the large-icon style (64 unless set), scaled by the
    // screen factor.
    void setLargeIconSize(int size);

    QStringList selectedPaths() const;
    int selectedCount() const;
    void selectAll();
    // Selects the entries of these names (those that are listed), the first one current.
    void selectNames(const QStringList &names);
    // The first selected row, -1 without a selection.
    int currentRow() const;
    // Makes row current and the only selected one.
    void selectRow(int row);

    // What a drop of data at pos (in the current view's viewport) would go into: the folder
    // under the pointer when it is not itself dragged, else the listed folder.
    QString dropFolderAt(const QPoint &pos, const QStringList &dragged) const;

signals:
    void folderChanged(const QString &folder);  // after navigating into another folder
    void selectionChanged();
    void filled();                               // the list is complete (after every change)
    // Files were dropped onto this list; which action is meant is decided by the receiver
    // from the keys held and what the source allows.
    void filesDropped(const QStringList &paths, const QString &targetFolder, bool ctrl, bool shift, bool moveAllowed);
    void fileActivated(const QString &path);     // double click or Enter on a file
    void contextMenuRequested(const QPoint &globalPos);
    void deleteRequested();                      // Delete
    void clipboardRequested(bool cut);           // Ctrl+C, Ctrl+X
    void pasteRequested();                       // Ctrl+V
    void upRequested();                          // Backspace, Alt+Up
    void propertiesRequested();                  // Alt+Enter

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class FolderViewDnd;
    void activated(const QModelIndex &index);
    void updateGrid();
    int largeIconSize() const;
    void rememberSelection();
    void restoreSelection();
    bool dragMove(QAbstractItemView *view, QDragMoveEvent *event);
    void drop(QAbstractItemView *view, QDropEvent *event);
    void startDrag(QAbstractItemView *view);

    FolderListModel *m_model = nullptr;
    QItemSelectionModel *m_selection = nullptr;
    QListView *m_icons = nullptr;
    QTreeView *m_details = nullptr;
    double m_factor = 1.0;
    int m_largeIcon = 64;
    FolderViewStyle m_style = FolderViewStyle::Details;
    bool m_navigates = true;
    bool m_fileCommands = true;
    QStringList m_keptSelection;
    QString m_keptCurrent;
};

} // namespace lum
