/*
 * Runs the file manager window of the creator: an upper list that wanders through the file system
 * and a lower one that shows the folder of a series. Both lists report drops, clipboard keys,
 * deletion and menu requests to the same handlers, which get the list as an argument. Drops and
 * pastes end in startTransfer, which lets one transfer run at a time and refreshes the list when
 * it has finished. The folder combo is rebuilt from the upper list's folder, and the status line
 * from the lower list. View style and last folder are kept in Globals between openings.
 */
#include "creator/lmcDateien.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/messages.h"
#include "creator/creatorimages.h"
#include "creator/lmcGlobal.h"
#include "creator/properties.h"
#include "creator/seriescheck.h"
#include "creator/transferdialog.h"
#include "platform/dialogrunner.h"
#include "platform/fileops.h"
#include "platform/folderlist.h"
#include "platform/folderview.h"
#include "platform/screen.h"

namespace lum {

namespace {

// Has to be Qt::UserRole, because QComboBox::addItem stores its data argument there and
// fillFolderCombo passes the path that way.
constexpr int kPathRole = Qt::UserRole;
// Set only on the folders below a place; for the places themselves the missing value reads as 0,
// so they are not indented.
constexpr int kDepthRole = Qt::UserRole + 1;

// The open list of the folder combo shows the folders above the current one indented.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o = option;
        // A folder two levels below its place starts 28 pixels further right.
        o.rect.adjust(index.data(kDepthRole).toInt() * 14, 0, 0, 0);
        QStyledItemDelegate::paint(painter, o, index);
    }
};

// Tests whole path parts: "/media/a/x" is inside "/media/a", "/media/ab" is not. The root needs
// its own case, as adding a slash to it would give "//", which no clean path starts with.
bool isInside(const QString &path, const QString &base)
{
    return base == QLatin1String("/") ? path.startsWith(QLatin1Char('/'))
                                      : path == base || path.startsWith(base + QLatin1Char('/'));
}

// Volumes a user would look for: the root, and what is mounted from a device or the network
// (discs, sticks, other disks), not the system's own pseudo file systems.
QList<QStorageInfo> userVolumes()
{
    QList<QStorageInfo> out;
    for (const QStorageInfo &s : QStorageInfo::mountedVolumes()) {
        // The root is left out because fillFolderCombo adds it itself under a fixed name.
        if (!s.isValid() || !s.isReady() || s.rootPath() == QLatin1String("/"))
            continue;
        const QString device = QString::fromLocal8Bit(s.device());
        const QString root = s.rootPath();
        // Beside device nodes this accepts network sources, written like "//server/share" or
        // "server:/export". Pseudo file systems such as proc or tmpfs name no such source.
        const bool fromDevice = device.startsWith(QLatin1String("/dev/")) || device.startsWith(QLatin1String("//"))
                                || device.contains(QLatin1String(":/"));
        const bool systemPlace = root.startsWith(QLatin1String("/boot")) || root.startsWith(QLatin1String("/snap"))
                                 || root.startsWith(QLatin1String("/var")) || root.startsWith(QLatin1String("/sys"))
                                 || root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/dev"));
        if (fromDevice && !systemPlace)
            out << s;
    }
    return out;
}

} // namespace

TfrmDateien::TfrmDateien(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDateien"));
    setWindowTitle(QStringLiteral("Dateien verwalten"));
    // Designed at 96 pixels per inch, as the wizard: larger fonts get a larger dialog.
    const double factor = defaultScreenFactor();
    setFixedSize(scaledGap(692, factor), scaledGap(513, factor));

    lblSuchenIn = new QLabel(QStringLiteral("&Suchen in:"), this);
    lblSuchenIn->setObjectName(QStringLiteral("lblSuchenIn"));
    scOrdner = new QComboBox(this);
    scOrdner->setObjectName(QStringLiteral("scOrdner"));
    scOrdner->setMaxVisibleItems(20);
    // The combo does not take ownership of a delegate; the parent given here is what deletes it.
    scOrdner->setItemDelegate(new IndentDelegate(scOrdner));
    lblSuchenIn->setBuddy(scOrdner);

    tbNachOben = new QToolButton(this);
    tbNachOben->setObjectName(QStringLiteral("tbNachOben"));
    tbNachOben->setToolTip(QStringLiteral("Eine Ebene nach oben"));
    tbNachOben->setIcon(themedIcon("go-up", QStyle::SP_FileDialogToParent));
    tbNachOben->setAutoRaise(true);
    tbAnsicht = new QToolButton(this);
    tbAnsicht->setObjectName(QStringLiteral("tbAnsicht"));
    tbAnsicht->setToolTip(QStringLiteral("Menü Ansicht"));
    tbAnsicht->setIcon(themedIcon("view-list-details", QStyle::SP_FileDialogDetailedView));
    tbAnsicht->setAutoRaise(true);
    tbAnsicht->setPopupMode(QToolButton::InstantPopup);
    pmAnsicht = new QMenu(this);
    pmAnsicht->setObjectName(QStringLiteral("pmAnsicht"));
    m_viewGroup = new QActionGroup(this);
    m_viewGroup->setExclusive(true);
    // Makes one entry of the view menu. The style is copied into the inner lambda, as the entry is
    // clicked long after this call has returned.
    const auto viewItem = [&](const char *name, const QString &text, FolderViewStyle style) {
        QAction *a = pmAnsicht->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        m_viewGroup->addAction(a);
        // triggered comes from the user's choice only. pmAnsichtPopup checks entries by code,
        // which must not set the style again.
        connect(a, &QAction::triggered, this, [this, style] { miAnsichtClick(style); });
        return a;
    };
    miGrosseSymbole = viewItem("miGrosseSymbole", QStringLiteral("Große Symbole"), FolderViewStyle::LargeIcons);
    miKleineSymbole = viewItem("miKleineSymbole", QStringLiteral("Kleine Symbole"), FolderViewStyle::SmallIcons);
    miListe = viewItem("miListe", QStringLiteral("Liste"), FolderViewStyle::List);
    miDetails = viewItem("miDetails", QStringLiteral("Details"), FolderViewStyle::Details);
    tbAnsicht->setMenu(pmAnsicht);

    slDateien = new FolderView(this);
    slDateien->setObjectName(QStringLiteral("slDateien"));
    slAusgewaehlteDateien = new FolderView(this);
    slAusgewaehlteDateien->setObjectName(QStringLiteral("slAusgewaehlteDateien"));
    slAusgewaehlteDateien->setNavigates(false);
    slAusgewaehlteDateien->setMinimumHeight(70);
    spListen = new QSplitter(Qt::Vertical, this);
    spListen->setObjectName(QStringLiteral("spListen"));
    // Neither list can be dragged down to nothing, so source and target both stay in sight.
    spListen->setChildrenCollapsible(false);
    spListen->addWidget(slDateien);
    spListen->addWidget(slAusgewaehlteDateien);
    spListen->setStretchFactor(0, 3);
    spListen->setStretchFactor(1, 2);

    // One menu for both lists; m_popupList remembers which of them opened it.
    pmDateien = new QMenu(this);
    pmDateien->setObjectName(QStringLiteral("pmDateien"));
    miEinfuegen = pmDateien->addAction(QStringLiteral("&Einfügen"));
    miEinfuegen->setObjectName(QStringLiteral("miEinfuegen"));
    miAllesMarkieren = pmDateien->addAction(QStringLiteral("&Alles markieren"));
    miAllesMarkieren->setObjectName(QStringLiteral("miAllesMarkieren"));
    pmDateien->addSeparator();
    miEigenschaften = pmDateien->addAction(QStringLiteral("E&igenschaften"));
    miEigenschaften->setObjectName(QStringLiteral("miEigenschaften"));

    pnlStatuszeile = new QFrame(this);
    pnlStatuszeile->setObjectName(QStringLiteral("pnlStatuszeile"));
    pnlStatuszeile->setFrameShape(QFrame::Panel);
    pnlStatuszeile->setFrameShadow(QFrame::Sunken);
    lblStatuszeile = new QLabel(pnlStatuszeile);
    lblStatuszeile->setObjectName(QStringLiteral("lblStatuszeile"));
    // The text contains a folder notation, which must not be read as rich text if it happens to
    // look like markup.
    lblStatuszeile->setTextFormat(Qt::PlainText);
    auto *statusLayout = new QHBoxLayout(pnlStatuszeile);
    statusLayout->setContentsMargins(4, 2, 4, 2);
    statusLayout->addWidget(lblStatuszeile);

    imHilfe = new QLabel(this);
    imHilfe->setObjectName(QStringLiteral("imHilfe"));
    imHilfe->setPixmap(themedIcon("dialog-information", QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    lblHilfe01 = new QLabel(QStringLiteral("Verwenden Sie die aus dem Explorer bekannten Funktionen wie Drag&Drop, Kontextmenüs, etc., um dem unteren"), this);
    lblHilfe01->setObjectName(QStringLiteral("lblHilfe01"));
    lblHilfe01->setTextFormat(Qt::PlainText);
    lblHilfe02 = new QLabel(QStringLiteral("Ordner Dateien hinzuzufügen. Bitte beachten Sie, dass alle Dateien physikalisch auf dem Datenträger bewegt werden."), this);
    lblHilfe02->setObjectName(QStringLiteral("lblHilfe02"));
    lblHilfe02->setTextFormat(Qt::PlainText);
    // The lists keep their place when the help goes.
    for (QLabel *l : {imHilfe, lblHilfe01, lblHilfe02}) {
        QSizePolicy p = l->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        l->setSizePolicy(p);
    }
    for (QLabel *l : {lblHilfe01, lblHilfe02}) {
        QFont f = l->font();
        // 85 percent of the normal size: 10 points become 8.5.
        f.setPointSizeF(f.pointSizeF() * 0.85);
        l->setFont(f);
    }
    // Never shown by this code: the label holds the notation of the series folder, which
    // updateStatus reads back for the status line.
    lblOrdnerDarstellung = new QLabel(this);
    lblOrdnerDarstellung->setObjectName(QStringLiteral("lblOrdnerDarstellung"));
    lblOrdnerDarstellung->hide();
    btnSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
    btnSchliessen->setObjectName(QStringLiteral("btnSchliessen"));
    // Enter in a list opens the entry; it must not close the window.
    btnSchliessen->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(lblSuchenIn);
    top->addWidget(scOrdner, 1);
    top->addWidget(tbNachOben);
    top->addWidget(tbAnsicht);
    auto *helpText = new QVBoxLayout;
    helpText->setSpacing(0);
    helpText->addWidget(lblHilfe01);
    helpText->addWidget(lblHilfe02);
    auto *help = new QHBoxLayout;
    help->addWidget(imHilfe, 0, Qt::AlignTop);
    help->addLayout(helpText, 1);
    auto *status = new QHBoxLayout;
    status->addWidget(pnlStatuszeile, 1);
    status->addWidget(btnSchliessen);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(spListen, 1);
    layout->addLayout(status);
    layout->addLayout(help);

    // activated is sent for a choice by the user, not when fillFolderCombo sets the index.
    connect(scOrdner, &QComboBox::activated, this, &TfrmDateien::scOrdnerChange);
    connect(tbNachOben, &QToolButton::clicked, this, &TfrmDateien::tbNachObenClick);
    connect(pmAnsicht, &QMenu::aboutToShow, this, &TfrmDateien::pmAnsichtPopup);
    connect(miEinfuegen, &QAction::triggered, this, &TfrmDateien::miEinfuegenClick);
    connect(miAllesMarkieren, &QAction::triggered, this, &TfrmDateien::miAllesMarkierenClick);
    connect(miEigenschaften, &QAction::triggered, this, &TfrmDateien::miEigenschaftenClick);
    // reject leads to done, and so through FormClose, as closing by Escape or the close box does.
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::reject);
    connect(slDateien, &FolderView::folderChanged, this, &TfrmDateien::slDateienFolderChanged);
    connect(slAusgewaehlteDateien, &FolderView::filled, this, &TfrmDateien::slAusgewaehlteDateienFilled);
    connect(slAusgewaehlteDateien, &FolderView::selectionChanged, this, &TfrmDateien::slAusgewaehlteDateienSelectionChange);
    // Both lists get the same columns and handlers. The lambdas capture the list, so a handler
    // knows where the request came from.
    for (FolderView *list : {slDateien, slAusgewaehlteDateien}) {
        QTreeView *details = list->detailsView();
        details->header()->setSectionsMovable(false);
        details->header()->setStretchLastSection(false);
        details->setColumnWidth(FolderListModel::ColName, 240);
        details->setColumnWidth(FolderListModel::ColSize, 80);
        details->setColumnWidth(FolderListModel::ColType, 180);
        details->setColumnWidth(FolderListModel::ColModified, 120);
        connect(list, &FolderView::filesDropped, this,
                [this, list](const QStringList &paths, const QString &target, bool ctrl, bool shift, bool moveAllowed) {
                    listFilesDropped(list, paths, target, ctrl, shift, moveAllowed);
                });
        connect(list, &FolderView::contextMenuRequested, this, [this, list](const QPoint &pos) { pmDateienPopup(list, pos); });
        connect(list, &FolderView::deleteRequested, this, [this, list] { listDelete(list); });
        connect(list, &FolderView::clipboardRequested, this, [this, list](bool cut) { listClipboard(list, cut); });
        connect(list, &FolderView::pasteRequested, this, [this, list] { listPaste(list); });
        connect(list, &FolderView::propertiesRequested, this, [this, list] { listProperties(list); });
        connect(list, &FolderView::fileActivated, this, &TfrmDateien::listFileActivated);
        connect(list->model(), &FolderListModel::folderGone, this, [this, list] { listFolderGone(list); });
    }
    // Connected for the upper list only, since the lower one stays on the series folder.
    connect(slDateien, &FolderView::upRequested, this, &TfrmDateien::tbNachObenClick);
    updateStatus();
}

TfrmDateien::~TfrmDateien()
{
    // A transfer still running is cancelled and waited for by its runner.
    delete m_runner;
}

void TfrmDateien::setSeriesFolder(const QString &folder, const QString &notation)
{
    m_seriesFolder = QDir::cleanPath(folder);
    // Set before the folder, because updateStatus reads this text and also runs when the lower
    // list reports that it has been filled.
    lblOrdnerDarstellung->setText(notation);
    slAusgewaehlteDateien->setFolder(m_seriesFolder);
    updateStatus();
}

void TfrmDateien::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. The window must not jump back to the centre then.
    if (!event->spontaneous())
        FormShow();
}

void TfrmDateien::FormShow()
{
    if (const QScreen *screen = this->screen()) {
        // The frame with its title bar is centred, not just the contents; move takes the frame's
        // corner as well.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    const int kept = Globals.FileManagerViewStyle;
    // Only 1 to 4 are taken as a style. Any other kept number, such as 0 or 7, gives the details
    // view instead of an enum value without a meaning.
    const FolderViewStyle style = kept >= 1 && kept <= 4 ? FolderViewStyle(kept) : FolderViewStyle::Details;
    slDateien->setViewStyle(style);
    slAusgewaehlteDateien->setViewStyle(style);
    const QString last = Globals.FileManagerLastFolder;
    // Only the first showing picks a folder; a window shown again stays where it was. The last
    // folder may be gone by now, for instance with a removed disc, and the home folder then takes
    // its place.
    if (slDateien->folder().isEmpty()) {
        if (!last.isEmpty() && QFileInfo(last).isDir())
            showFolder(last);
        else
            showFolder(QDir::homePath());
    }
    // Comes after setViewStyle, since the style decides which view is the current one.
    slDateien->currentView()->setFocus();
}

// accept and reject both end here, so the settings are kept however the dialog is closed.
void TfrmDateien::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TfrmDateien::FormClose()
{
    Globals.FileManagerViewStyle = int(slDateien->viewStyle());
    Globals.FileManagerLastFolder = slDateien->folder();
    // Only asks the transfer to stop. The runner lives on until its finished signal, whose handler
    // in startTransfer clears m_runner, or until the destructor deletes it.
    if (m_runner)
        m_runner->cancel();
}

// Moves the upper list to a folder and returns whether that worked. On failure the list keeps its
// folder, and the user has been told.
bool TfrmDateien::showFolder(const QString &folderIn)
{
    const QString folder = QDir::cleanPath(folderIn);
    const QFileInfo fi(folder);
    // Listing a folder takes the read permission, reaching its entries the execute permission;
    // with only one of them the list would be of no use.
    if (!fi.isDir() || !fi.isReadable() || !fi.isExecutable()) {
        creatorError(QStringLiteral("Auf den Ordner \"%1\" kann nicht zugegriffen werden.").arg(folder));
        // The combo may already show the folder the user picked. Refilling puts it back to the one
        // still on display.
        fillFolderCombo();
        return false;
    }
    slDateien->setFolder(folder);
    fillFolderCombo();
    return true;
}

// Rebuilds the whole combo: first the fixed places and mounted volumes, then, below the one place
// that holds the current folder, the chain of folders down to it. The last entry of that chain is
// the selected one.
void TfrmDateien::fillFolderCombo()
{
    const QString current = slDateien->folder();
    const QString home = QDir::cleanPath(QDir::homePath());
    struct Place {
        QString path;
        QString text;
        QIcon icon;
    };
    QList<Place> bases;
    bases << Place{home, QStringLiteral("Persönlicher Ordner"), themedIcon("user-home", QStyle::SP_DirHomeIcon)};
    bases << Place{QStringLiteral("/"), QStringLiteral("Dateisystem"), themedIcon("drive-harddisk", QStyle::SP_DriveHDIcon)};
    for (const QStorageInfo &v : userVolumes()) {
        const QString name = v.displayName().isEmpty() ? v.rootPath() : v.displayName();
        // Optical drives appear as "/dev/sr0" and so on.
        const bool optical = QString::fromLocal8Bit(v.device()).contains(QLatin1String("/sr"));
        bases << Place{QDir::cleanPath(v.rootPath()), name,
                       optical ? themedIcon("media-optical", QStyle::SP_DriveCDIcon)
                               : themedIcon("drive-removable-media", QStyle::SP_DriveHDIcon)};
    }
    // The chain of the current folder goes below the most specific place that holds it.
    int owner = -1;
    // The longest matching path wins: "/media/disc/a" belongs to a volume mounted at
    // "/media/disc", not to "/". Of equal paths the first stays the owner, so home keeps its chain
    // even when it is a volume too.
    for (int i = 0; i < bases.size(); ++i)
        if (!current.isEmpty() && isInside(current, bases.at(i).path)
            && (owner < 0 || bases.at(i).path.size() > bases.at(owner).path.size()))
            owner = i;

    // Clearing and refilling changes the current index several times; nobody should hear of these
    // states in between.
    const QSignalBlocker block(scOrdner);
    scOrdner->clear();
    int currentIndex = -1;
    const QIcon folderIcon = themedIcon("folder", QStyle::SP_DirIcon);
    for (int i = 0; i < bases.size(); ++i) {
        const Place &b = bases.at(i);
        scOrdner->addItem(b.icon, b.text, b.path);
        if (b.path == current)
            currentIndex = scOrdner->count() - 1;
        // The chain is needed below the owner only, and not when the place itself is the current
        // folder.
        if (i != owner || current == b.path)
            continue;
        // The part below the place, without its leading slash. With home "/home/u" and current
        // "/home/u/pics/old" this is "pics/old", which adds "pics" at depth 1 with the path
        // "/home/u/pics" and "old" at depth 2 with the full path.
        const QString rest = b.path == QLatin1String("/") ? current.mid(1) : current.mid(b.path.size() + 1);
        // Starts empty for the root, as the loop puts a slash before each part and would otherwise
        // build "//home".
        QString path = b.path == QLatin1String("/") ? QString() : b.path;
        int depth = 1;
        for (const QString &part : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            path += QLatin1Char('/') + part;
            scOrdner->addItem(folderIcon, part, path);
            scOrdner->setItemData(scOrdner->count() - 1, depth, kDepthRole);
            ++depth;
        }
        currentIndex = scOrdner->count() - 1;
    }
    // Still -1, which means no selection, while the upper list has no folder.
    scOrdner->setCurrentIndex(currentIndex);
    tbNachOben->setEnabled(!current.isEmpty() && current != QLatin1String("/"));
}

void TfrmDateien::scOrdnerChange(int index)
{
    const QString path = scOrdner->itemData(index, kPathRole).toString();
    // Picking the folder already shown does nothing and so keeps the selection in the list.
    if (!path.isEmpty() && path != slDateien->folder())
        showFolder(path);
}

void TfrmDateien::tbNachObenClick()
{
    const QString current = slDateien->folder();
    if (current.isEmpty() || current == QLatin1String("/"))
        return;
    // Taken before the list moves. After the step up the folder just left is selected, so the user
    // sees where he came from.
    const QString name = QFileInfo(current).fileName();
    if (showFolder(QFileInfo(current).absolutePath()))
        slDateien->selectNames({name});
}

void TfrmDateien::pmAnsichtPopup()
{
    // The check mark is set anew each time the menu opens, because FormShow sets the style without
    // touching the menu.
    switch (slDateien->viewStyle()) {
    case FolderViewStyle::LargeIcons:
        miGrosseSymbole->setChecked(true);
        break;
    case FolderViewStyle::SmallIcons:
        miKleineSymbole->setChecked(true);
        break;
    case FolderViewStyle::List:
        miListe->setChecked(true);
        break;
    case FolderViewStyle::Details:
        miDetails->setChecked(true);
        break;
    }
}

void TfrmDateien::miAnsichtClick(FolderViewStyle style)
{
    setBusyCursor();
    // Both lists share one style, which is why FormClose needs to store only that of the upper
    // one.
    slDateien->setViewStyle(style);
    slAusgewaehlteDateien->setViewStyle(style);
}

void TfrmDateien::pmDateienPopup(FolderView *list, const QPoint &globalPos)
{
    // popup returns at once, and the chosen action arrives later without saying which list it
    // belongs to. The list is therefore kept here for the three menu handlers.
    m_popupList = list;
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    // Pasting is offered only when the clipboard holds files, not for text or pictures.
    miEinfuegen->setEnabled(clip && !offeredFiles(*clip).paths.isEmpty());
    miAllesMarkieren->setEnabled(list->model()->count() > 0);
    pmDateien->popup(globalPos);
}

void TfrmDateien::miEinfuegenClick()
{
    if (m_popupList)
        listPaste(m_popupList);
}

void TfrmDateien::miAllesMarkierenClick()
{
    if (m_popupList)
        m_popupList->selectAll();
}

void TfrmDateien::miEigenschaftenClick()
{
    if (m_popupList)
        listProperties(m_popupList);
}

void TfrmDateien::slDateienFolderChanged(const QString &)
{
    fillFolderCombo();
}

void TfrmDateien::slAusgewaehlteDateienFilled()
{
    updateStatus();
}

void TfrmDateien::slAusgewaehlteDateienSelectionChange()
{
    updateStatus();
}

void TfrmDateien::updateStatus()
{
    // The help lines show only while the series folder is empty; the first file that arrives hides
    // them, and removing the last brings them back.
    const int count = slAusgewaehlteDateien->model()->count();
    lblStatuszeile->setText(fileManagerStatusText(count, slAusgewaehlteDateien->selectedCount(), lblOrdnerDarstellung->text()));
    const bool help = count == 0;
    imHilfe->setVisible(help);
    lblHilfe01->setVisible(help);
    lblHilfe02->setVisible(help);
}

void TfrmDateien::listFilesDropped(FolderView *list, const QStringList &paths, const QString &target, bool ctrl,
                                   bool shift, bool moveAllowed)
{
    const TransferKind kind = dropKind(paths, target, ctrl, shift, moveAllowed);
    // Checked before anything is scheduled, so a drop without effect does not start a transfer.
    if (transferIsNoOp(kind, paths, target))
        return;
    // After the drag has ended: its source may still be inside its own drag loop.
    QTimer::singleShot(0, this, [this, kind, paths, target, list] { startTransfer(kind, paths, target, list, false); });
}

void TfrmDateien::listPaste(FolderView *list)
{
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    if (!clip)
        return;
    // Yields the paths together with the mark that tells cut from copied files; a cut becomes a
    // move, anything else a copy.
    const OfferedFiles offered = offeredFiles(*clip);
    if (offered.paths.isEmpty())
        return;
    const TransferKind kind = offered.cut ? TransferKind::Move : TransferKind::Copy;
    // Pasting goes to the folder of the list itself, whereas a drop names its own target.
    if (transferIsNoOp(kind, offered.paths, list->folder()))
        return;
    startTransfer(kind, offered.paths, list->folder(), list, offered.cut);
}

// Starts a transfer and returns without waiting for it. What depends on the result happens in the
// handler of finished; list is the view to refresh then, and fromCut says that the sources came
// from a cut on the clipboard.
void TfrmDateien::startTransfer(TransferKind kind, const QStringList &sources, const QString &target, FolderView *list,
                                bool fromCut)
{
    if (m_runner) {
        QApplication::beep();  // one at a time
        return;
    }
    auto *runner = new TransferRunner(std::make_unique<FileTransfer>(kind, sources, target), this, this);
    m_runner = runner;
    // The handler runs later, so the list is held by a pointer that turns null if the view is
    // deleted meanwhile.
    QPointer<FolderView> into(list);
    connect(runner, &TransferRunner::finished, this, [this, runner, into, fromCut, target] {
        const TransferResult &r = runner->result();
        // The user may have moved the list to another folder during the transfer. Refreshing and
        // selecting make sense only if it still shows the target; a drop onto a subfolder fails
        // this test as well.
        if (into && QDir::cleanPath(into->folder()) == QDir::cleanPath(target)) {
            // Refreshed first, as the new names must be in the model before they can be selected.
            into->model()->refresh();
            into->selectNames(r.placed);
        }
        // A cut is used up once its files have arrived, as in the desktop's file managers.
        if (fromCut && r.outcome == TransferResult::Completed && r.failures.isEmpty() && r.skipped == 0)
            QGuiApplication::clipboard()->clear();
        // This code runs inside a signal of the runner, which therefore must not be deleted on the
        // spot.
        runner->deleteLater();
        // Cleared before transferFinished goes out, so a receiver can start the next transfer
        // right away.
        m_runner = nullptr;
        emit transferFinished();
    });
    // Started only after the handler is connected, so its finished signal cannot be missed.
    runner->start();
}

void TfrmDateien::listDelete(FolderView *list)
{
    // The paths are fixed before the question, so what is deleted is what the question named, even
    // if the selection changes.
    const QStringList paths = list->selectedPaths();
    if (paths.isEmpty())
        return;
    const QString question = paths.size() == 1
                                 ? QStringLiteral("Soll \"%1\" in den Papierkorb verschoben werden?").arg(QFileInfo(paths.first()).fileName())
                                 : QStringLiteral("Sollen die %1 markierten Objekte in den Papierkorb verschoben werden?").arg(paths.size());
    if (!creatorQuestion(question))
        return;
    setBusyCursor();
    QStringList failed;
    // One failure does not stop the others; the paths that stayed are collected and reported
    // together.
    for (const QString &p : paths)
        if (!moveToTrash(p))
            failed << p;
    // Refreshed before the error box, so the list behind it already shows what is left.
    list->model()->refresh();
    if (!failed.isEmpty())
        creatorError(QStringLiteral("Folgende Objekte konnten nicht in den Papierkorb verschoben werden und bleiben unverändert erhalten:\n")
                     + failed.join(QLatin1Char('\n')));
}

void TfrmDateien::listClipboard(FolderView *list, bool cut)
{
    const QStringList paths = list->selectedPaths();
    if (paths.isEmpty())
        return;
    auto *data = new QMimeData;
    offerFiles(*data, paths, cut);
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

void TfrmDateien::listProperties(FolderView *list)
{
    QStringList paths = list->selectedPaths();
    // With nothing selected, the properties are those of the folder the list shows.
    if (paths.isEmpty())
        paths << list->folder();
    TfrmEigenschaften dialog(paths, this);
    runDialog(dialog);
}

void TfrmDateien::listFileActivated(const QString &path)
{
    shellOpenOrReport(path, Program::Creator);
}

void TfrmDateien::listFolderGone(FolderView *list)
{
    if (list != slDateien)
        return;  // the series list stays on its folder; it shows nothing while it is gone
    // The nearest folder above that still exists.
    QString folder = list->folder();
    // Climbs one level at a time: if the disc at "/media/disc" is gone, "/media/disc/a" leads to
    // "/media". The root ends the search in any case.
    while (!folder.isEmpty() && folder != QLatin1String("/") && !QFileInfo(folder).isDir())
        folder = QFileInfo(folder).absolutePath();
    // Put off until the model's folderGone signal has been dealt with, since showFolder gives the
    // same list a new folder. An empty path leads to the home folder.
    QTimer::singleShot(0, this, [this, folder] { showFolder(folder.isEmpty() ? QDir::homePath() : folder); });
}

} // namespace lum
