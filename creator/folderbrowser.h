#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lum {

// The folder chooser of the creator: a tree of folders below a root (or of the home folder
// and the whole file system), only folders, hidden ones left out.
class FolderBrowser : public QDialog {
    Q_OBJECT
public:
    // rootFolder empty: the home folder and the file system root are the top entries.
    // startFolder, when not empty, is opened and selected.
    FolderBrowser(const QString &title, const QString &rootFolder, const QString &startFolder,
                  QWidget *parent = nullptr);

    // Shows the dialog modally; true when a folder was chosen.
    bool choose();
    // Native, without trailing '/' (except for the file system root).
    QString chosenFolder() const;
    // The folder of an entry of the tree.
    static QString folderOf(const QTreeWidgetItem *item);

    QLabel *lblAnweisung = nullptr;
    QTreeWidget *tvOrdner = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnAbbrechen = nullptr;

private:
    void tvOrdnerItemExpanded(QTreeWidgetItem *item);
    void tvOrdnerCurrentItemChanged();

    QTreeWidgetItem *addFolder(QTreeWidgetItem *parent, const QString &path, const QString &text);
    void fill(QTreeWidgetItem *item);
    void select(const QString &folder);
};

} // namespace lum
