/*
 * Shows a tree of folders that is read from disk one level at a time. An entry carries its path
 * and a flag that says whether its children have been added; expanding it calls fill, which adds
 * them once. The constructor connects the signals first and then adds the top entries, so that
 * expanding a lone root and opening the start folder already fill the tree. The chosen folder is
 * the path of the current entry, and OK depends on there being one.
 */
#include "creator/folderbrowser.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/dialogrunner.h"
#include "platform/screen.h"

namespace lum {

namespace {

constexpr int kPathRole = Qt::UserRole;
// True once fill has added the children of the entry.
constexpr int kFilledRole = Qt::UserRole + 1;

QString cleanFolder(const QString &path)
{
    // Gives paths one form, absolute and without "." or a trailing slash, as select compares them
    // as text.
    return QDir::cleanPath(QDir(path).absolutePath());
}

QDir::Filters folderFilter()
{
    return QDir::Dirs | QDir::NoDotAndDotDot;
}

bool hasSubfolders(const QString &path)
{
    return !QDir(path).entryList(folderFilter()).isEmpty();
}

} // namespace

FolderBrowser::FolderBrowser(const QString &title, const QString &rootFolder, const QString &startFolder,
                             QWidget *parent)
    : QDialog(parent ? parent : QApplication::activeWindow())
{
    setWindowTitle(QStringLiteral("Ordner suchen"));
    setModal(true);
    setWindowModality(Qt::ApplicationModal);
    const double factor = defaultScreenFactor();
    resize(scaledGap(340, factor), scaledGap(400, factor));

    lblAnweisung = new QLabel(title, this);
    lblAnweisung->setObjectName(QStringLiteral("lblAnweisung"));
    lblAnweisung->setWordWrap(true);
    tvOrdner = new QTreeWidget(this);
    tvOrdner->setObjectName(QStringLiteral("tvOrdner"));
    tvOrdner->setHeaderHidden(true);
    tvOrdner->setColumnCount(1);
    tvOrdner->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAbbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblAnweisung);
    layout->addWidget(tvOrdner, 1);
    layout->addLayout(buttons);

    connect(tvOrdner, &QTreeWidget::itemExpanded, this, &FolderBrowser::tvOrdnerItemExpanded);
    connect(tvOrdner, &QTreeWidget::currentItemChanged, this, &FolderBrowser::tvOrdnerCurrentItemChanged);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    if (!rootFolder.isEmpty()) {
        const QString root = cleanFolder(rootFolder);
        const QString name = QFileInfo(root).fileName();
        // The file system root has no file name, so its path serves as the text.
        addFolder(nullptr, root, name.isEmpty() ? root : name);
    } else {
        addFolder(nullptr, cleanFolder(QDir::homePath()), QStringLiteral("Persönlicher Ordner"));
        addFolder(nullptr, QStringLiteral("/"), QStringLiteral("Dateisystem"));
    }
    // With one root the user would otherwise face a single closed entry. The expansion signal
    // fills it.
    if (tvOrdner->topLevelItemCount() == 1)
        tvOrdner->topLevelItem(0)->setExpanded(true);
    if (!startFolder.isEmpty())
        select(cleanFolder(startFolder));
    // Sets the state of OK even when nothing was selected above and so no signal came.
    tvOrdnerCurrentItemChanged();
}

bool FolderBrowser::choose()
{
    // Accepting alone is not enough, since chosenFolder would be empty without a current entry.
    return runDialog(*this) == QDialog::Accepted && tvOrdner->currentItem();
}

QString FolderBrowser::chosenFolder() const
{
    return folderOf(tvOrdner->currentItem());
}

QString FolderBrowser::folderOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kPathRole).toString() : QString();
}

QTreeWidgetItem *FolderBrowser::addFolder(QTreeWidgetItem *parent, const QString &path, const QString &text)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvOrdner);
    item->setText(0, text);
    item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    item->setData(0, kPathRole, path);
    item->setData(0, kFilledRole, false);
    // Shows the expander without reading the folder's children yet.
    item->setChildIndicatorPolicy(hasSubfolders(path) ? QTreeWidgetItem::ShowIndicator
                                                      : QTreeWidgetItem::DontShowIndicator);
    return item;
}

void FolderBrowser::fill(QTreeWidgetItem *item)
{
    if (item->data(0, kFilledRole).toBool())
        return;
    // Marked before reading, so a folder is read once in the life of the dialog; folders made
    // later do not show up.
    item->setData(0, kFilledRole, true);
    const QString path = folderOf(item);
    QDir dir(path);
    const QStringList names = dir.entryList(folderFilter(), QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString &name : names)
        addFolder(item, dir.filePath(name), name);
    // The folder may have lost its subfolders since addFolder looked; the expander then goes.
    if (names.isEmpty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void FolderBrowser::select(const QString &folder)
{
    // The deepest top entry that holds the folder, then one level after the other.
    QTreeWidgetItem *best = nullptr;
    for (int i = 0; i < tvOrdner->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tvOrdner->topLevelItem(i);
        const QString path = folderOf(top);
        // The slash keeps "/home/ab" from counting as inside "/home/a". The root already ends in
        // one and must not get a second.
        const QString base = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
        // The longest path wins: for "/home/a/pics", the top entry "/home/a" beats "/".
        if ((folder == path || folder.startsWith(base)) && (!best || path.size() > folderOf(best).size()))
            best = top;
    }
    QTreeWidgetItem *item = best;
    while (item && folderOf(item) != folder) {
        // The children must exist before the loop below can look for the next step.
        fill(item);
        item->setExpanded(true);
        QTreeWidgetItem *next = nullptr;
        for (int i = 0; i < item->childCount(); ++i) {
            const QString child = folderOf(item->child(i));
            if (folder == child || folder.startsWith(child + QLatin1Char('/'))) {
                next = item->child(i);
                break;
            }
        }
        // Stays null when no child leads on, for instance because the path runs through a hidden
        // or missing folder. The walk then ends and nothing is selected, though the levels opened
        // so far stay open.
        item = next;
    }
    if (item) {
        tvOrdner->setCurrentItem(item);
        tvOrdner->scrollToItem(item);
    }
}

void FolderBrowser::tvOrdnerItemExpanded(QTreeWidgetItem *item)
{
    fill(item);
}

void FolderBrowser::tvOrdnerCurrentItemChanged()
{
    btnOK->setEnabled(tvOrdner->currentItem() != nullptr);
}

} // namespace lum
