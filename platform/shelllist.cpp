/*
 * Lists one folder's entries in a flat table model and shows them in an icon view or a tree view
 * stacked in one widget. Setting a source or refreshing rereads the folder, rebuilds the rows
 * inside a model reset and then emits a signal, on which the view measures the names again and
 * resizes its icon grid. Texts and icons are not stored with the rows but worked out when a view
 * asks for them. Both views work on the same model and selection model, so changing the style only
 * changes which of them is in front.
 */
#include "platform/shelllist.h"

#include <algorithm>

#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QItemSelectionModel>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QStyle>
#include <QTreeView>

#include "platform/filesearch.h"
#include "platform/screen.h"
#include "platform/winpath.h"

namespace lum {

namespace {

const QLocale &germanLocale()
{
    // Fixed to German whatever the user's locale, to match the German column titles and type
    // texts.
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

QFileIconProvider &iconProvider()
{
    // Built on first use, not during static initialisation, when no application object exists yet.
    static QFileIconProvider provider;
    return provider;
}

} // namespace

// Replaces one character by one, so the length stays: a tab (0x09) becomes U+2409. The result is
// for display only; rowOf and fullPath need the name as stored.
QString shellDisplayName(const QString &name)
{
    QString shown = name;
    for (QChar &c : shown) {
        const char16_t u = c.unicode();
        if (u < 0x20)
            c = QChar(char16_t(0x2400 + u));
        else if (u == 0x7F)
            c = QChar(char16_t(0x2421));
        else if (u == 0x2028 || u == 0x2029 || (u >= 0x80 && u < 0xA0))
            c = QChar(char16_t(0xFFFD));  // line and paragraph separators, C1 controls
    }
    return shown;
}

ShellListModel::ShellListModel(QObject *parent) : QAbstractTableModel(parent) {}

void ShellListModel::setIconOverride(IconOverride icons)
{
    m_iconOverride = std::move(icons);
    // An empty list has no last row to name in the signal, hence the check. Only the icon role is
    // announced, so the texts count as unchanged.
    if (count() > 0)
        emit dataChanged(index(0, ColName), index(count() - 1, ColName), {Qt::DecorationRole});
}

void ShellListModel::iconChanged(int row)
{
    if (row >= 0 && row < count())
        emit dataChanged(index(row, ColName), index(row, ColName), {Qt::DecorationRole});
}

// Compares the stored name exactly, case included, in a linear search.
int ShellListModel::rowOf(const QString &name) const
{
    for (int i = 0; i < count(); ++i)
        if (m_entries.at(i).name == name)
            return i;
    return -1;
}

void ShellListModel::setSource(const QString &folder, const QStringList &patterns, ShellListContents contents)
{
    // fullPath and refresh join folder and name without a separator, so the slash must be there
    // already.
    m_folder = withTrailingSlash(folder);
    m_patterns = patterns;
    m_contents = contents;
    refresh();
}

void ShellListModel::refresh()
{
    // The views drop their indexes and the selection on a reset, so a caller that wants to keep
    // the selected entry has to remember its name and look it up with rowOf afterwards.
    beginResetModel();
    m_entries.clear();
    QList<FoundFile> found;
    if (!m_folder.isEmpty())
        found = findEntries(m_folder, m_patterns, m_contents == ShellListContents::FilesAndFolders);
    sortByName(found);
    // Folders first, as desktop file lists show them; each group keeps the name order.
    std::stable_partition(found.begin(), found.end(), [](const FoundFile &f) { return f.attributes & AttrDirectory; });
    m_entries.reserve(found.size());
    for (const FoundFile &f : std::as_const(found)) {
        if (m_contents == ShellListContents::NonEmptyFiles && f.size <= 0)
            continue;
        ShellListEntry e;
        e.name = f.name;
        e.size = f.size;
        e.folder = f.attributes & AttrDirectory;
        // Read once per fill; a file changed later shows its old time and size until the next
        // refresh.
        e.modified = QFileInfo(m_folder + f.name).lastModified();
        m_entries.append(e);
    }
    endResetModel();
    // Comes after endResetModel, so that receivers such as updateGrid see the finished list.
    emit filled();
}

QString ShellListModel::fullPath(int row) const
{
    return m_folder + m_entries.at(row).name;
}

int ShellListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a table cell, and cells have no children; the tree view relies on this to
    // stay flat.
    return parent.isValid() ? 0 : count();
}

int ShellListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ShellListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const ShellListEntry &e = m_entries.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ColName:
            return shellDisplayName(e.name);
        case ColSize:
            return e.folder ? QString() : shellSizeText(e.size);
        case ColType: {
            if (e.folder)
                return QStringLiteral("Dateiordner");
            static QMimeDatabase db;
            return db.mimeTypeForFile(fullPath(index.row())).comment();
        }
        case ColModified:
            return germanLocale().toString(e.modified, QStringLiteral("dd.MM.yyyy HH:mm"));
        }
    } else if (role == Qt::DecorationRole && index.column() == ColName) {
        // The override is asked first, for folders too; a null icon falls through to the type
        // icon.
        if (m_iconOverride) {
            const QIcon icon = m_iconOverride(index.row());
            if (!icon.isNull())
                return icon;
        }
        if (e.folder)
            return iconProvider().icon(QFileIconProvider::Folder);
        // One icon per extension: the provider is slow and the icon depends on the type only.
        static QHash<QString, QIcon> cache;
        // "A.JPG" and "b.jpg" share the key "jpg", and the first file met supplies the icon for
        // all. The cache is static, so every model uses it.
        const QString suffix = QFileInfo(e.name).suffix().toLower();
        auto it = cache.find(suffix);
        if (it == cache.end())
            it = cache.insert(suffix, iconProvider().icon(QFileInfo(fullPath(index.row()))));
        return *it;
    } else if (role == Qt::TextAlignmentRole && index.column() == ColSize) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant ShellListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColName:
        return QStringLiteral("Name");
    case ColSize:
        return QStringLiteral("Größe");
    case ColType:
        return QStringLiteral("Typ");
    case ColModified:
        return QStringLiteral("Geändert am");
    }
    return {};
}

QString shellSizeText(qint64 bytes)
{
    // Adding 1023 rounds up: 1 and 1024 bytes give 1 KB, 1025 bytes give 2 KB.
    const qint64 kb = bytes <= 0 ? 0 : (bytes + 1023) / 1024;
    return germanLocale().toString(kb) + QStringLiteral(" KB");
}

ShellListView::ShellListView(ShellListModel *model, double screenFactor, QWidget *parent)
    : QStackedWidget(parent), m_model(model), m_factor(screenFactor > 0 ? screenFactor : 1.0)
{
    m_icons = new QListView(this);
    m_icons->setModel(m_model);
    m_icons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_icons->setSelectionMode(QAbstractItemView::SingleSelection);
    m_icons->setResizeMode(QListView::Adjust);
    m_icons->setMovement(QListView::Static);
    m_icons->setWrapping(true);
    m_details = new QTreeView(this);
    m_details->setModel(m_model);
    m_details->setRootIsDecorated(false);
    m_details->setItemsExpandable(false);
    m_details->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_details->setSelectionMode(QAbstractItemView::SingleSelection);
    m_details->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_details->setAllColumnsShowFocus(true);
    // setModel gives each view a selection model of its own, so sharing must come after both
    // calls; a later setModel on either view would end it.
    m_selection = m_icons->selectionModel();
    m_details->setSelectionModel(m_selection);
    addWidget(m_icons);
    addWidget(m_details);
    // The icon grid depends on the longest name.
    connect(m_model, &ShellListModel::filled, this, &ShellListView::updateGrid);
    setViewStyle(ListViewStyle::List);
}

QAbstractItemView *ShellListView::currentView() const
{
    return m_style == ListViewStyle::Details ? static_cast<QAbstractItemView *>(m_details) : m_icons;
}

void ShellListView::setViewStyle(ListViewStyle style)
{
    // Set first, because updateGrid and currentView choose by it.
    m_style = style;
    if (style != ListViewStyle::Details) {
        const bool large = style == ListViewStyle::LargeIcons;
        m_icons->setViewMode(large ? QListView::IconMode : QListView::ListMode);
        m_icons->setFlow(style == ListViewStyle::List ? QListView::TopToBottom : QListView::LeftToRight);
        m_icons->setWordWrap(large);
        // setViewMode resets these.
        m_icons->setMovement(QListView::Static);
        m_icons->setWrapping(true);
        m_icons->setResizeMode(QListView::Adjust);
        updateGrid();
    }
    setCurrentWidget(currentView());
    // Each view scrolls on its own, so the one brought to the front may be far from the current
    // entry.
    const QModelIndex current = m_selection->currentIndex();
    if (current.isValid())
        currentView()->scrollTo(current);
}

void ShellListView::updateGrid()
{
    const auto gap = [this](int n) { return scaledGap(n, m_factor); };
    const int small = style()->pixelMetric(QStyle::PM_SmallIconSize);
    const int large = style()->pixelMetric(QStyle::PM_LargeIconSize);
    const QFontMetrics fm = m_icons->fontMetrics();
    if (m_style == ListViewStyle::LargeIcons) {
        // Only a size set by setLargeIconSize is scaled; the style's own size is used as it is.
        const int icon = m_largeIcon > 0 ? gap(m_largeIcon) : large;
        // Wide enough for the usual names on one line (a name that had to be broken
        // anywhere was drawn twice); longer ones wrap at their blanks.
        int text = 0;
        for (int i = 0; i < m_model->count(); ++i)
            text = std::max(text, fm.horizontalAdvance(shellDisplayName(m_model->entry(i).name)));
        // At factor 1 with a 32 pixel icon the width stays within 75 to 180: a 100 pixel name
        // gives 116. A 200 pixel icon raises both limits to 224, so the lower never exceeds the
        // upper, which std::clamp requires.
        const int width = std::clamp(text + gap(16), std::max(gap(75), icon + gap(24)), std::max(gap(180), icon + gap(24)));
        m_icons->setIconSize(QSize(icon, icon));
        // Leaves room for two lines of text below the icon.
        m_icons->setGridSize(QSize(width, icon + 2 * fm.height() + gap(10)));
        return;
    }
    // One width for every entry, wide enough for the longest name.
    int text = fm.horizontalAdvance(QLatin1Char('M')) * 8;
    for (int i = 0; i < m_model->count(); ++i)
        text = std::max(text, fm.horizontalAdvance(shellDisplayName(m_model->entry(i).name)));
    // Keeps one very long name from widening every cell beyond 400 designed pixels plus icon and
    // gap.
    text = std::min(text, gap(400));
    m_icons->setIconSize(QSize(small, small));
    m_icons->setGridSize(QSize(small + text + gap(16), std::max(small, fm.height()) + gap(4)));
}

void ShellListView::setLargeIconSize(int size)
{
    // Zero or less returns to the style's size. In other styles the value waits until setViewStyle
    // next calls updateGrid.
    m_largeIcon = size;
    if (m_style == ListViewStyle::LargeIcons)
        updateGrid();
}

int ShellListView::currentRow() const
{
    // A selected row yields an index for each column, all with the same row, so the first is
    // enough.
    const QModelIndexList rows = m_selection->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ShellListView::selectRow(int row)
{
    // Selecting the whole row marks every column in the details and includes the name column,
    // which the icon view shows.
    m_selection->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace lum
