/*
 * Shows one folder as an icon view or a details table, two pages of a stacked widget that share
 * one model and one selection model, so a change of style keeps the selection. Keys, drops and
 * activated files leave as signals for the owner to carry out, while entering a folder and F5 are
 * handled here. When the model resets, the selected names are remembered before and looked up
 * again after it. Drag and drop of both pages runs through the same handlers, which keep their
 * findings about the running drag in one shared cache.
 */
#include "platform/folderview.h"

#include <algorithm>

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMimeData>
#include <QStyle>
#include <QTreeView>

#include "platform/fileops.h"
#include "platform/folderlist.h"
#include "platform/screen.h"

namespace lum {

// The item views hand their drag and drop to the folder view that owns them.
class FolderViewDnd {
public:
    static bool dragMove(FolderView *v, QAbstractItemView *view, QDragMoveEvent *e) { return v->dragMove(view, e); }
    static void drop(FolderView *v, QAbstractItemView *view, QDropEvent *e) { v->drop(view, e); }
    static void startDrag(FolderView *v, QAbstractItemView *view) { v->startDrag(view); }
};

namespace {

// Takes the place of the item view's own drag and drop handling, which would offer drops to the
// model. Base is QListView or QTreeView; the base handler still runs for leave events.
template <class Base>
class DndView : public Base {
public:
    DndView(FolderView *owner, QWidget *parent) : Base(parent), m_owner(owner) {}

protected:
    void startDrag(Qt::DropActions) override { FolderViewDnd::startDrag(m_owner, this); }
    // An enter event is also a move event in Qt, so the same check decides both.
    void dragEnterEvent(QDragEnterEvent *e) override
    {
        if (!FolderViewDnd::dragMove(m_owner, this, e))
            e->ignore();
    }
    void dragMoveEvent(QDragMoveEvent *e) override
    {
        // The result can be dropped: dragMove has already accepted or ignored the event.
        FolderViewDnd::dragMove(m_owner, this, e);
        // Keeps the list scrolling when the pointer rests near its edge.
        Base::setState(QAbstractItemView::DraggingState);
    }
    void dragLeaveEvent(QDragLeaveEvent *e) override { Base::dragLeaveEvent(e); }
    void dropEvent(QDropEvent *e) override
    {
        FolderViewDnd::drop(m_owner, this, e);
        // Undoes the DraggingState of the last move, since the base class's dropEvent is not
        // called to do it.
        Base::setState(QAbstractItemView::NoState);
    }

private:
    FolderView *m_owner;
};

void prepare(QAbstractItemView *v)
{
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Matters for the icon view too, although it shows one column: the selection is shared, and
    // selectedRows() counts a row only when all its columns are selected.
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setDropIndicatorShown(false);
    v->setContextMenuPolicy(Qt::CustomContextMenu);
}

void allowDragAndDrop(QAbstractItemView *v, bool on)
{
    v->setDragDropMode(on ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
    v->setDragEnabled(on);
    v->setAcceptDrops(on);
    // A scroll area receives drag events at its viewport, so that flag has to change together with
    // the view's.
    v->viewport()->setAcceptDrops(on);
}

// Which of the dragged files lie on the drop folder's file system is asked once per drag
// and folder, not at every pointer move.
struct DragCache {
    // Serves only to recognise the drag by its address and is never dereferenced through the
    // cache.
    const QMimeData *data = nullptr;
    QString folder;
    QStringList paths;
    // True only when every dragged path lies on the folder's file system; a single one elsewhere
    // makes it false.
    bool sameFs = false;
    bool noMove = false;  // a move would leave everything where it is
};

// One cache for all folder views of the process, overwritten as soon as other mime data or another
// target folder turns up.
DragCache &dragCache()
{
    static DragCache cache;
    return cache;
}

} // namespace

FolderView::FolderView(QWidget *parent, double screenFactor)
    : QStackedWidget(parent), m_factor(screenFactor > 0 ? screenFactor : 1.0)
{
    m_model = new FolderListModel(this);
    m_icons = new DndView<QListView>(this, this);
    m_icons->setObjectName(QStringLiteral("lvSymbole"));
    m_icons->setModel(m_model);
    prepare(m_icons);
    m_icons->setMovement(QListView::Static);
    m_icons->setResizeMode(QListView::Adjust);
    m_icons->setWrapping(true);
    m_icons->setTextElideMode(Qt::ElideMiddle);
    m_icons->setLayoutMode(QListView::Batched);
    m_icons->setBatchSize(2000);
    m_details = new DndView<QTreeView>(this, this);
    m_details->setObjectName(QStringLiteral("tvDetails"));
    m_details->setModel(m_model);
    prepare(m_details);
    m_details->setRootIsDecorated(false);
    m_details->setItemsExpandable(false);
    m_details->setUniformRowHeights(true);
    m_details->setAllColumnsShowFocus(true);
    // Each view created its own selection model in setModel. The details view gets the icon view's
    // instead, and since setSelectionModel leaves the old one alive, it is deleted here.
    m_selection = m_icons->selectionModel();
    QItemSelectionModel *spare = m_details->selectionModel();
    m_details->setSelectionModel(m_selection);
    delete spare;
    addWidget(m_icons);
    addWidget(m_details);
    setFileCommands(true);
    setSortable(true);

    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(m_icons), static_cast<QAbstractItemView *>(m_details)}) {
        v->installEventFilter(this);
        connect(v, &QAbstractItemView::activated, this, &FolderView::activated);
        connect(v, &QWidget::customContextMenuRequested, this,
                [this, v](const QPoint &pos) { emit contextMenuRequested(v->viewport()->mapToGlobal(pos)); });
    }
    connect(m_selection, &QItemSelectionModel::selectionChanged, this, [this] { emit selectionChanged(); });
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &FolderView::rememberSelection);
    // Qt clears the selection on a reset through connections made in setModel. Slots run in the
    // order they were connected, so this one, connected later, restores into the emptied selection
    // instead of being wiped by it.
    connect(m_model, &QAbstractItemModel::modelReset, this, &FolderView::restoreSelection);
    // The icon grid depends on the longest name.
    connect(m_model, &FolderListModel::filled, this, [this] {
        // The details page has no grid, and setViewStyle computes it when an icon style is chosen.
        if (m_style != FolderViewStyle::Details)
            updateGrid();
        emit filled();
    });
    setViewStyle(FolderViewStyle::Details);
}

void FolderView::setFileCommands(bool on)
{
    // Kept because setViewStyle has to apply it again and eventFilter reads it at every key press.
    m_fileCommands = on;
    allowDragAndDrop(m_icons, on);
    allowDragAndDrop(m_details, on);
}

void FolderView::setSelectionMode(QAbstractItemView::SelectionMode mode)
{
    m_icons->setSelectionMode(mode);
    m_details->setSelectionMode(mode);
}

void FolderView::setSortable(bool on)
{
    // Turning sorting on sorts by the header's indicator, which starts out descending.
    const int column = m_model->sortColumn();
    // Both are read before sorting is switched on, because that sorts the model and would replace
    // the values to be kept.
    const Qt::SortOrder order = m_model->sortOrder();
    m_details->setSortingEnabled(on);
    if (on)
        m_details->sortByColumn(column, order);
}

QAbstractItemView *FolderView::currentView() const
{
    return m_style == FolderViewStyle::Details ? static_cast<QAbstractItemView *>(m_details) : m_icons;
}

bool FolderView::setFolder(const QString &folder, const QStringList &patterns)
{
    m_keptSelection.clear();
    m_keptCurrent.clear();
    // Nothing of the old folder is to be kept.
    disconnect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &FolderView::rememberSelection);
    // With the handler off, the reset finds no remembered names, so a "readme.txt" selected in the
    // old folder does not select its namesake in the new one.
    const bool ok = m_model->setFolder(folder, patterns);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &FolderView::rememberSelection);
    // Gives the keyboard a starting point without selecting anything: NoUpdate moves only the
    // current index.
    if (m_model->count() > 0)
        m_selection->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::NoUpdate);
    currentView()->scrollToTop();
    return ok;
}

QString FolderView::folder() const
{
    return m_model->folder();
}

void FolderView::setViewStyle(FolderViewStyle style)
{
    // Set first, because updateGrid and currentView below go by it.
    m_style = style;
    if (style == FolderViewStyle::Details) {
        m_model->setThumbnailSize(QSize());
        setCurrentWidget(m_details);
    } else {
        const bool large = style == FolderViewStyle::LargeIcons;
        m_icons->setViewMode(large ? QListView::IconMode : QListView::ListMode);
        m_icons->setFlow(style == FolderViewStyle::List ? QListView::TopToBottom : QListView::LeftToRight);
        m_icons->setWordWrap(large);
        // Rows of one line are all alike; names that wrap are not.
        m_icons->setUniformItemSizes(!large);
        // setViewMode resets these, and the movement takes drag and drop with it.
        m_icons->setMovement(QListView::Static);
        m_icons->setWrapping(true);
        m_icons->setResizeMode(QListView::Adjust);
        allowDragAndDrop(m_icons, m_fileCommands);
        const int icon = largeIconSize();
        m_model->setThumbnailSize(large ? QSize(icon, icon) : QSize());
        updateGrid();
        setCurrentWidget(m_icons);
    }
    // Each page scrolls on its own, so the one now shown is brought to the shared current entry.
    const QModelIndex current = m_selection->currentIndex();
    if (current.isValid())
        currentView()->scrollTo(current);
}

int FolderView::largeIconSize() const
{
    return scaledGap(m_largeIcon, m_factor);
}

void FolderView::setLargeIconSize(int size)
{
    // In the other styles the size is only stored; the next change to large icons picks it up.
    m_largeIcon = size;
    if (m_style == FolderViewStyle::LargeIcons)
        setViewStyle(m_style);
}

void FolderView::updateGrid()
{
    const auto gap = [this](int n) { return scaledGap(n, m_factor); };
    const QFontMetrics fm = m_icons->fontMetrics();
    if (m_style == FolderViewStyle::LargeIcons) {
        const int icon = largeIconSize();
        // Wide enough for the usual names on one line (a name that had to be broken
        // anywhere was drawn twice); longer ones wrap at their blanks.
        const int least = std::max(gap(75), icon + gap(24));
        // If gap left numbers unchanged, an icon of 96 would allow widths from 120 to 180, while
        // one of 200 would make both limits 224 and so fix the width.
        const int most = std::max(gap(180), icon + gap(24));
        int text = 0;
        // Stops measuring once a name reaches the upper limit, as longer ones cannot widen the
        // cell further.
        for (int i = 0; i < m_model->count() && text + gap(16) < most; ++i)
            text = std::max(text, fm.horizontalAdvance(shellDisplayName(m_model->entry(i).name)));
        m_icons->setIconSize(QSize(icon, icon));
        // The height has room for the icon and two lines of text.
        m_icons->setGridSize(QSize(std::clamp(text + gap(16), least, most), icon + 2 * fm.height() + gap(10)));
        return;
    }
    // One width for every entry, wide enough for the longest name (within reason).
    const int small = style()->pixelMetric(QStyle::PM_SmallIconSize);
    const int cap = gap(400);
    // Eight letters M are the least width, which also gives an empty folder a usable grid.
    int text = fm.horizontalAdvance(QLatin1Char('M')) * 8;
    for (int i = 0; i < m_model->count() && text < cap; ++i)
        text = std::max(text, fm.horizontalAdvance(shellDisplayName(m_model->entry(i).name)));
    // The name that ended the loop may exceed the cap: with a cap of 400, one of 650 is cut back
    // to 400 and elided in the middle.
    text = std::min(text, cap);
    m_icons->setIconSize(QSize(small, small));
    m_icons->setGridSize(QSize(small + text + gap(16), std::max(small, fm.height()) + gap(4)));
}

QStringList FolderView::selectedPaths() const
{
    QList<int> rows;
    for (const QModelIndex &i : m_selection->selectedRows())
        rows << i.row();
    // The selection model returns rows in no promised order; sorting gives the paths in list
    // order.
    std::sort(rows.begin(), rows.end());
    QStringList out;
    for (int r : rows)
        out << m_model->filePath(r);
    return out;
}

int FolderView::selectedCount() const
{
    return int(m_selection->selectedRows().size());
}

void FolderView::selectAll()
{
    currentView()->selectAll();
}

// Names that are not listed are skipped. When none is listed, the selection ends up empty and the
// current entry stays as it was.
void FolderView::selectNames(const QStringList &names)
{
    QItemSelection selection;
    QModelIndex first;
    for (const QString &n : names) {
        const int row = m_model->rowOf(n);
        if (row < 0)
            continue;
        const QModelIndex i = m_model->index(row, 0);
        if (!first.isValid())
            first = i;
        // Spans all columns, or selectedRows() would not count the row.
        selection.select(i, m_model->index(row, FolderListModel::ColumnCount - 1));
    }
    m_selection->select(selection, QItemSelectionModel::ClearAndSelect);
    if (first.isValid()) {
        // NoUpdate keeps the other names selected while the current index moves to the first one
        // found.
        m_selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        currentView()->scrollTo(first);
    }
}

// Goes by the selection and not by the current index: right after setFolder it gives -1 although
// row 0 is current. With several rows selected it gives the first one Qt reports, which need not
// be the topmost.
int FolderView::currentRow() const
{
    const QModelIndexList rows = m_selection->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void FolderView::selectRow(int row)
{
    m_selection->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Has to run while the old entries are still in place. Names are kept because row numbers may mean
// other files after the reset.
void FolderView::rememberSelection()
{
    m_keptSelection.clear();
    for (const QModelIndex &i : m_selection->selectedRows())
        m_keptSelection << m_model->entry(i.row()).name;
    const QModelIndex current = m_selection->currentIndex();
    m_keptCurrent = current.isValid() && current.row() < m_model->count() ? m_model->entry(current.row()).name : QString();
}

void FolderView::restoreSelection()
{
    if (!m_keptSelection.isEmpty())
        selectNames(m_keptSelection);
    // Comes after selectNames, which makes the first selected name current. If the remembered
    // entry is gone, that choice stands.
    const int row = m_keptCurrent.isEmpty() ? -1 : m_model->rowOf(m_keptCurrent);
    if (row >= 0)
        m_selection->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
    m_keptSelection.clear();
    m_keptCurrent.clear();
}

void FolderView::activated(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const FolderEntry &e = m_model->entry(index.row());
    // Copied before setFolder lists anew, since e refers into the list being replaced and must not
    // be read after that.
    const QString path = m_model->filePath(index.row());
    if (!e.folder) {
        emit fileActivated(path);
        return;
    }
    if (!m_navigates)
        return;
    if (setFolder(path))
        emit folderChanged(m_model->folder());
}

// A folder under the pointer is the target unless it is being dragged itself; over files, empty
// space or a dragged folder it is the listed folder. The position is in viewport coordinates.
QString FolderView::dropFolderAt(const QPoint &pos, const QStringList &dragged) const
{
    const QModelIndex i = currentView()->indexAt(pos);
    if (i.isValid() && m_model->entry(i.row()).folder) {
        const QString path = m_model->filePath(i.row());
        if (!dragged.contains(path))
            return path;
    }
    return m_model->folder();
}

// The event leaves here either accepted with its action set or ignored, and the result says which.
// On success the cache holds the paths and target that drop reads.
bool FolderView::dragMove(QAbstractItemView *view, QDragMoveEvent *e)
{
    Q_UNUSED(view);
    const QMimeData *data = e->mimeData();
    if (!data || m_model->folder().isEmpty()) {
        e->ignore();
        return false;
    }
    DragCache &cache = dragCache();
    if (cache.data != data) {
        cache = {};
        cache.data = data;
        cache.paths = offeredFiles(*data).paths;
    }
    if (cache.paths.isEmpty()) {
        e->ignore();
        return false;
    }
    const QString target = dropFolderAt(e->position().toPoint(), cache.paths);
    // A fresh cache has an empty folder name and the target is never empty here, so the first pass
    // always asks.
    if (cache.folder != target) {
        cache.folder = target;
        bool same = true;
        // After the first path on another file system the rest are no longer asked.
        for (const QString &p : std::as_const(cache.paths))
            same = same && sameFileSystem(p, target);
        cache.sameFs = same;
        cache.noMove = transferIsNoOp(TransferKind::Move, cache.paths, target);
    }
    // Read at every move, since keys can be pressed or released during the drag; the cached facts
    // do not depend on them.
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool moveAllowed = e->possibleActions() & Qt::MoveAction;
    const TransferKind kind = dropKind(cache.sameFs, mods & Qt::ControlModifier, mods & Qt::ShiftModifier, moveAllowed);
    const Qt::DropAction action = kind == TransferKind::Move ? Qt::MoveAction : Qt::CopyAction;
    // Only a move can be refused as pointless. A copy to the same place is still accepted if the
    // source offers copying.
    if ((kind == TransferKind::Move && cache.noMove) || !(e->possibleActions() & action)) {
        e->ignore();
        return false;
    }
    e->setDropAction(action);
    e->accept();
    return true;
}

void FolderView::drop(QAbstractItemView *view, QDropEvent *e)
{
    // Judges the drop anew at its final position and with the keys held now, which may differ from
    // the last move. This also refreshes the cache read below.
    QDragMoveEvent probe(e->position().toPoint(), e->possibleActions(), e->mimeData(), e->buttons(), e->modifiers());
    if (!dragMove(view, &probe)) {
        e->ignore();
        return;
    }
    // Copies are taken before the cache is emptied, and it is emptied before the signal, so
    // receivers meet no remains of this drag.
    const QStringList paths = dragCache().paths;
    const QString target = dragCache().folder;
    dragCache() = {};
    e->setDropAction(probe.dropAction());
    e->accept();
    const Qt::KeyboardModifiers mods = e->modifiers();
    emit filesDropped(paths, target, mods & Qt::ControlModifier, mods & Qt::ShiftModifier,
                      e->possibleActions() & Qt::MoveAction);
}

void FolderView::startDrag(QAbstractItemView *view)
{
    const QModelIndexList rows = m_selection->selectedRows();
    if (rows.isEmpty())
        return;
    auto *drag = new QDrag(view);
    drag->setMimeData(m_model->mimeData(rows));
    const QIcon icon = m_model->data(rows.first(), Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull())
        drag->setPixmap(icon.pixmap(32, 32));
    // The receiver does the work, as it does for drags between desktop file managers; this
    // list learns of the result through the folder on disk.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    // A cancelled drag never reaches drop. Without this reset, the mime data of a later drag could
    // get the same address and be taken for this one, with its old paths.
    dragCache() = {};
}

// Returning true keeps a handled key from the view, so Alt+Return asks for properties without also
// activating the entry. With file commands off, all keys go on to the view.
bool FolderView::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_fileCommands || event->type() != QEvent::KeyPress || (watched != m_icons && watched != m_details))
        return QStackedWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Keys of the number pad carry an extra modifier. Without removing it, Alt+Enter there would
    // fail the exact comparisons below, which also let Ctrl+Shift+C pass on unhandled.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const int k = key->key();
    if (k == Qt::Key_Delete && mods == Qt::NoModifier) {
        emit deleteRequested();
    } else if (mods == Qt::ControlModifier && (k == Qt::Key_C || k == Qt::Key_X)) {
        emit clipboardRequested(k == Qt::Key_X);
    } else if (mods == Qt::ControlModifier && k == Qt::Key_V) {
        emit pasteRequested();
    } else if ((k == Qt::Key_Backspace && mods == Qt::NoModifier) || (k == Qt::Key_Up && mods == Qt::AltModifier)) {
        emit upRequested();
    } else if ((k == Qt::Key_Return || k == Qt::Key_Enter) && mods == Qt::AltModifier) {
        emit propertiesRequested();
    } else if (k == Qt::Key_F5 && mods == Qt::NoModifier) {
        m_model->refresh();
    } else {
        return QStackedWidget::eventFilter(watched, event);
    }
    return true;
}

} // namespace lum
