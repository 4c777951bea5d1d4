#pragma once

// One folder list of a file manager in four view styles (large icons with picture
// thumbnails, small icons, list, details), sharing one model and one selection, with drag
// and drop between lists and with other programs. The view decides nothing about files:
// drops and key commands come out as signals.

#include <QStackedWidget>
#include <QStringList>

class QAbstractItemView;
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
    explicit FolderView(QWidget *parent = nullptr);

    FolderListModel *model() const { return m_model; }
    QItemSelectionModel *selectionModel() const { return m_selection; }
    QListView *iconView() const { return m_icons; }
    QTreeView *detailsView() const { return m_details; }
    QAbstractItemView *currentView() const;

    bool setFolder(const QString &folder);
    QString folder() const;
    // Whether a double click on a folder opens it in this list (otherwise it does nothing).
    void setNavigates(bool on) { m_navigates = on; }
    bool navigates() const { return m_navigates; }

    void setViewStyle(FolderViewStyle style);
    FolderViewStyle viewStyle() const { return m_style; }

    QStringList selectedPaths() const;
    int selectedCount() const;
    void selectAll();
    // Selects the entries of these names (those that are listed), the first one current.
    void selectNames(const QStringList &names);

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
    void rememberSelection();
    void restoreSelection();
    bool dragMove(QAbstractItemView *view, QDragMoveEvent *event);
    void drop(QAbstractItemView *view, QDropEvent *event);
    void startDrag(QAbstractItemView *view);

    FolderListModel *m_model = nullptr;
    QItemSelectionModel *m_selection = nullptr;
    QListView *m_icons = nullptr;
    QTreeView *m_details = nullptr;
    FolderViewStyle m_style = FolderViewStyle::Details;
    bool m_navigates = true;
    QStringList m_keptSelection;
    QString m_keptCurrent;
};

} // namespace lum
